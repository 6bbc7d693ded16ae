// Fonts cut from arbitrary pictures with arbitrary cell layouts: an input is eight bytes of font
// parameters (first code, number of codes, cell width and height, cells per row, type, wrap
// width, alignment) and a .pkd picture file, read as a memory file. The font measures its
// glyphs, prints, wraps and measures texts into a picture and is freed again.
#include "engine/font/zt_font.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "fuzz/common/zt_fuzzmemory.hpp"

namespace {
constexpr char kText[] = "Glyphs of any font\\in lines of any width, 0123456789 ~\x7F\x80\xFF";
constexpr uint16_t kWide[] = {'A', ' ', 0x263A, '\\', 0xFFFF, 'z', 0};
const uint8_t* g_parameters;

void exercise(zt_tfont* font)
{
    zt_tbitmap* target = zt_bitmap_create("Target", 64, 32, 32);
    ptr_tglobalfont.target = target;
    const int width = g_parameters[6] * 4 - 64, align = g_parameters[7] % 5;
    zt_font_strprint(font, kText, 255, 255, 255, 255, -8.5f, 3.0f);
    zt_font_strprintwrap(font, kText, 200, 10, 20, 30, width, align, 60.0f, -2.0f);
    zt_font_unicodeprintwrap(font, kWide, 200, 10, 20, 30, width, align, 0.0f, 0.0f);
    zt_fuzzmemory_check(zt_font_strgettextsize(font, kText) >= 0);
    zt_font_strgetwrapnbline(font, kText, width);
    zt_font_unicodegetwrapnbline(font, kWide, width);
    ptr_tglobalfont.target = nullptr;
    zt_bitmap_free(target);
}

// Pictures and cells are kept small, so that a run measures few pixels.
void run(int)
{
    const uint8_t* p = g_parameters;
    zt_tbitmap* picture = zt_bitmap_load("font.pkd");
    zt_tfont* font = nullptr;
    if (picture != nullptr && zt_bitmap_getsizex(picture) * zt_bitmap_getsizey(picture) <= 128 * 128)
        font = zt_font_new("Fuzz", picture, nullptr, "", p[0], p[1], p[2] % 33, p[3] % 33, p[4] % 17, p[5] % 5, 1.0f,
                           1.0f);
    if (font == nullptr) {
        zt_bitmap_free(picture);
        return;
    }
    exercise(font);
    zt_font_free(font);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool installed = [] {
        zt_fuzzmemory_install();
        zt_bitmap_install();
        zt_font_install();
        // The font list keeps the cells of its first font: make and free one before counting.
        zt_font_free(zt_font_new("First", zt_bitmap_create("First", 8, 8, 32), nullptr, "", 0, 1, 8, 8, 1, 0, 0, 0));
        return true;
    }();
    if (!installed || size < 8 || size > 65536)
        return 0;
    g_parameters = data;
    return zt_fuzzmemory_run("font.pkd", data + 8, size - 8, run);
}
