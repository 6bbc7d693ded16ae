// Fonts cut from arbitrary pictures with arbitrary cell layouts: an input is eight bytes of font
// parameters (first code, number of codes, cell width and height, cells per row, type, wrap
// width, alignment) and a .pkd picture file, read through a memory file. The font measures its
// glyphs, prints, wraps and measures a text into a picture and is freed again; every block must
// come back.
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_font.hpp"
#include "engine/platform/wii/host/host_os.hpp"

#include <climits>
#include <cstdint>
#include <cstdlib>

namespace {
void quiet(int, const char*) {}

void check(bool condition)
{
    if (!condition)
        std::abort();
}

constexpr char kText[] = "Glyphs of any font\\in lines of any width, 0123456789 ~\x7F\x80\xFF";
constexpr uint16_t kWide[] = {'A', ' ', 0x263A, '\\', 0xFFFF, 'z', 0};

void exercise(zt_tfont* font, const uint8_t* p)
{
    zt_tbitmap* target = zt_bitmap_create("Target", 64, 32, 32);
    ptr_tglobalfont.target = target;
    const int width = p[6] * 4 - 64, align = p[7] % 5;
    zt_font_strprint(font, kText, 255, 255, 255, 255, -8.5f, 3.0f);
    zt_font_strprintwrap(font, kText, 200, 10, 20, 30, width, align, 60.0f, -2.0f);
    zt_font_unicodeprintwrap(font, kWide, 200, 10, 20, 30, width, align, 0.0f, 0.0f);
    check(zt_font_strgettextsize(font, kText) >= 0);
    zt_font_strgetwrapnbline(font, kText, width);
    zt_font_unicodegetwrapnbline(font, kWide, width);
    ptr_tglobalfont.target = nullptr;
    zt_bitmap_free(target);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool installed = [] {
        host_os_setsink(quiet);
        zt_lowmem_init(1048576);
        zt_sys_install();
        zt_bitmap_install();
        zt_font_install();
        // The font list keeps the cells of its first font: make and free one before counting.
        zt_font_free(zt_font_new("First", zt_bitmap_create("First", 8, 8, 32), nullptr, "", 0, 1, 8, 8, 1, 0, 0, 0));
        return true;
    }();
    if (!installed || size < 8 || size > 65536)
        return 0;
    const int blocks = zt_lowmem_getnbusedblock();
    zt_filememory_directinstall("font.pkd", data + 8, static_cast<int>(size - 8));
    zt_tbitmap* picture = zt_bitmap_load("font.pkd");
    zt_filememory_uninstall("font.pkd");
    zt_file_error = 0;
    // Pictures and cells are kept small, so that a run measures few pixels.
    if (picture != nullptr && zt_bitmap_getsizex(picture) * zt_bitmap_getsizey(picture) <= 128 * 128) {
        zt_tfont* font = zt_font_new("Fuzz", picture, nullptr, "", data[0], data[1], data[2] % 33, data[3] % 33,
                                     data[4] % 17, data[5] % 5, 1.0f, 1.0f);
        if (font != nullptr) {
            exercise(font, data);
            zt_font_free(font);
        } else {
            zt_bitmap_free(picture);
        }
    } else {
        zt_bitmap_free(picture);
    }
    check(zt_lowmem_getnbusedblock() == blocks);
    return 0;
}
