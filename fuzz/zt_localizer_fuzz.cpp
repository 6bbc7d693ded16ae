// The localizer's table loader over arbitrary file contents: load the bytes as a table file,
// look every entry up by its ID, queue and show subtitles, and check that uninstalling returns
// every block the localizer took.
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_localizer.hpp"
#include "engine/platform/wii/host/host_disc.hpp"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string g_folder;
int g_font;

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

void lookupall()
{
    for (int i = 0; i < zt_localizer_getnbid(); i++) {
        check(zt_localizer_getnamedid(zt_localizer_getidname(i)) <= i);
        check(zt_localizer_getunicode(i) != nullptr);
        zt_localizer_newsubtitle(&g_font, i, 0);
    }
    check(zt_localizer_getunicode(zt_localizer_getnbid()) == nullptr);
}

void showall()
{
    ptr_tlocalizer.subtitlefont = &g_font;
    for (int frame = 0; frame < 64 && zt_localizer_getcurrentsubtitle() >= 0; frame++)
        zt_localizer_displaysubtitle();
    ptr_tlocalizer.subtitlefont = nullptr;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    zt_lowmem_init(1048576);
    zt_sys_install();
    zt_sys_forcetimer(500.0f);
    std::string pattern = (std::filesystem::temp_directory_path() / "zt_localizer_fuzz_XXXXXX").string();
    g_folder = mkdtemp(pattern.data());
    host_disc_setroot(g_folder.c_str());
    std::atexit([] { std::filesystem::remove_all(g_folder); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 65536)
        return 0;
    std::ofstream(g_folder + "/locales.txt", std::ios::binary).write(reinterpret_cast<const char*>(data), size);
    int blocks = zt_lowmem_getnbusedblock();
    zt_localizer_install();
    zt_localizer_load("locales.txt");
    lookupall();
    showall();
    zt_localizer_uninstall();
    check(zt_lowmem_getnbusedblock() == blocks);
    return 0;
}
