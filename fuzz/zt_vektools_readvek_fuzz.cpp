// The toolchain's source reader over arbitrary sources that include one another: the input is
// cut at its zero bytes into the memory files "f0.vek", "f1.vek", ... and "f0.vek" is read with
// its includes. The reader must give back a text of the size it reports, leave the sources'
// memory files as they were, close every file it opened and keep no block of its own.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/files/zt_plugin.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/platform/wii/host/host_os.hpp"
#include "engine/script/zt_vek.hpp"
#include "engine/script/zt_vektools.hpp"

namespace {

constexpr int kMaxFiles = 8;

void quiet(int, const char*) {}

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void install()
{
    static const bool installed = [] {
        host_os_setsink(quiet);
        zt_plugin_install();
        zt_lowmem_init(1048576);
        zt_sys_install();
        zt_file_setcachesize(8192);
        zt_winbox_install();
        zt_vek_install();
        zt_vektools_install();
        return true;
    }();
    (void)installed;
}

std::vector<std::string> cutfiles(const uint8_t* data, size_t size)
{
    std::vector<std::string> files(1);
    for (size_t i = 0; i < size; i++) {
        if (data[i] != 0)
            files.back() += static_cast<char>(data[i]);
        else if (files.size() < kMaxFiles)
            files.emplace_back();
    }
    return files;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 65536)
        return 0;
    install();
    const std::vector<std::string> files = cutfiles(data, size);
    std::vector<std::string> names;
    for (size_t i = 0; i < files.size(); i++) {
        names.push_back("f" + std::to_string(i) + ".vek");
        zt_filememory_directinstall(names.back().c_str(), files[i].data(), static_cast<int>(files[i].size()));
    }
    const int blocks = zt_lowmem_getnbusedblock();
    int textsize = -1;
    char* text = nullptr;
    zt_vektools_readvek("f0.vek", &textsize, &text);
    check((text == nullptr) == (textsize == 0));
    for (int i = 0; i < textsize; i++)
        check(text[i] != '\r');
    zt_mem_deallocdebug(text, __FILE__, __LINE__);
    check(ptr_tfileglobal.nbmemory == static_cast<int>(names.size()) && ptr_tfileglobal.nbhandle == 0);
    check(zt_lowmem_getnbusedblock() == blocks);
    for (const std::string& name : names)
        zt_filememory_uninstall(name.c_str());
    check(ptr_tfileglobal.nbmemory == 0);
    return 0;
}
