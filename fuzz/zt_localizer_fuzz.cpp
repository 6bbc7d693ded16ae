// The localizer's table loader over arbitrary file contents: load the bytes as a table file,
// look every entry up by its ID, queue and show subtitles, and check that uninstalling returns
// every block the localizer took.
#include "engine/files/zt_localizer.hpp"
#include "engine/font/zt_font.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "fuzz/common/zt_fuzzmemory.hpp"

namespace {

int g_actor;

void lookupall()
{
    for (int i = 0; i < zt_localizer_getnbid(); i++) {
        zt_fuzzmemory_check(zt_localizer_getnamedid(zt_localizer_getidname(i)) <= i);
        zt_fuzzmemory_check(zt_localizer_getunicode(i) != nullptr);
        zt_localizer_newsubtitle(&g_actor, i, 0);
    }
    zt_fuzzmemory_check(zt_localizer_getunicode(zt_localizer_getnbid()) == nullptr);
}

// The subtitle font, made once: glyphs of 8 x 8 for the codes 32 to 127. Without a screen the
// printer draws nothing but still wraps and measures every subtitle.
zt_tfont* subtitlefont()
{
    static zt_tfont* font = [] {
        zt_font_install();
        return zt_font_new("Subtitle", zt_bitmap_create("Glyphs", 128, 48, 32), nullptr, "", 32, 96, 8, 8, 16, 0, 0, 0);
    }();
    return font;
}

void showall()
{
    ptr_tlocalizer.subtitlefont = subtitlefont();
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
    zt_fuzzmemory_install();
    subtitlefont();
    return zt_fuzzmemory_run("locales.txt", data, size, run);
}
