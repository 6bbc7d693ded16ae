// The localizer's table loader over arbitrary file contents: load the bytes as a table file,
// look every entry up by its ID, queue and show subtitles, and check that uninstalling returns
// every block the localizer took.
#include "engine/files/zt_localizer.hpp"
#include "fuzz/zt_fuzzmemory.hpp"

namespace {

int g_font;

void lookupall()
{
    for (int i = 0; i < zt_localizer_getnbid(); i++) {
        zt_fuzzmemory_check(zt_localizer_getnamedid(zt_localizer_getidname(i)) <= i);
        zt_fuzzmemory_check(zt_localizer_getunicode(i) != nullptr);
        zt_localizer_newsubtitle(&g_font, i, 0);
    }
    zt_fuzzmemory_check(zt_localizer_getunicode(zt_localizer_getnbid()) == nullptr);
}

void showall()
{
    ptr_tlocalizer.subtitlefont = &g_font;
    for (int frame = 0; frame < 64 && zt_localizer_getcurrentsubtitle() >= 0; frame++)
        zt_localizer_displaysubtitle();
    ptr_tlocalizer.subtitlefont = nullptr;
}

void run(int)
{
    zt_sys_forcetimer(500.0f);
    zt_localizer_install();
    zt_localizer_load("locales.txt");
    lookupall();
    showall();
    zt_localizer_uninstall();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 65536)
        return 0;
    return zt_fuzzmemory_run("locales.txt", data, size, run);
}
