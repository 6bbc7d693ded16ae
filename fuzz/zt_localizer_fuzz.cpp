// The localizer's table loader over arbitrary file contents: load the bytes as a table file,
// look every entry up by its ID, queue and show subtitles, and check that uninstalling returns
// every block the localizer took.
#include "engine/files/zt_localizer.hpp"
#include "fuzz/zt_fuzzdisc.hpp"

namespace {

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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 65536)
        return 0;
    zt_fuzzdisc_put("locales.txt", data, size);
    zt_sys_forcetimer(500.0f);
    int blocks = zt_lowmem_getnbusedblock();
    zt_localizer_install();
    zt_localizer_load("locales.txt");
    lookupall();
    showall();
    zt_localizer_uninstall();
    zt_fuzzdisc_checkblocks(blocks);
    return 0;
}
