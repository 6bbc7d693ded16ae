/*
 * Changes the palette of the picture held in ptr_tskeno, working on the entries that the tool's
 * palette indexes name or on the whole table. Colours are read through entry, computed as plain
 * integers and written through writeentry or writepalette, which choose between remapping and
 * plain writing by the tool's flag. Operations that would otherwise read entries they have already
 * overwritten read from a copy of the picture and free it at the end.
 */
#include "engine/editors/painttool/zt_skenopalette.hpp"

#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/editors/painttool/zt_skeno.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/gui/zt_winboxconsol.hpp"
#include "engine/gui/zt_winboxdialog.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/platform/zt_keyboard.hpp"
#include "engine/platform/zt_mouse.hpp"

#include <cmath>

namespace {

constexpr int kEscape = 27;

bool changepalette() { return (ptr_tskeno->flag & ZT_SKENO_CHANGEPALETTE) != 0; }

// Writes entry i of the picture the way the "Change palette" box says.
void writeentry(int i, int alpha, int red, int green, int blue)
{
    if (changepalette())
        zt_bitmap_changepalette(ptr_tskeno->bitmap, i, alpha, red, green, blue);
    else
        zt_bitmap_setpalette(ptr_tskeno->bitmap, i, alpha, red, green, blue);
}

// Gives the whole palette of source to the picture the same way.
void writepalette(const zt_tbitmap* source)
{
    if (changepalette())
        zt_bitmap_changeallpalette(ptr_tskeno->bitmap, zt_bitmap_getptrpalette(source));
    else
        zt_bitmap_setallpalette(ptr_tskeno->bitmap, zt_bitmap_getptrpalette(source));
}

// One palette entry as alpha, red, green, blue, the order in which the palette calls here take the
// channels.
struct tentry
{
    int c[4];
};

tentry entry(const zt_tbitmap* bitmap, int i)
{
    tentry e{};
    zt_bitmap_getpalette(bitmap, i, &e.c[0], &e.c[1], &e.c[2], &e.c[3]);
    return e;
}

int clampchannel(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

// The squared length of the four channels, alpha included, so among entries of equal alpha the
// colour alone decides. Comparing needs no root, and the largest value, 4 * 255 * 255 = 260100,
// fits an int.
int sortkey(const tentry& e) { return e.c[0] * e.c[0] + e.c[1] * e.c[1] + e.c[2] * e.c[2] + e.c[3] * e.c[3]; }

// Sets entries lo to hi to the reference entries with offset added to red, green and blue;
// through the box's way, or always without remapping.
void offsetrange(const zt_tbitmap* reference, int lo, int hi, int offset, bool bybox)
{
    // Reading from the reference keeps repeated calls from adding up: a channel clamped at one
    // offset gets its original value back when the offset returns to 0.
    for (int i = lo; i <= hi; i++) {
        const tentry e = entry(reference, i);
        const int r = clampchannel(e.c[1] + offset), g = clampchannel(e.c[2] + offset),
                  b = clampchannel(e.c[3] + offset);
        if (bybox)
            writeentry(i, e.c[0], r, g, b);
        else
            zt_bitmap_setpalette(ptr_tskeno->bitmap, i, e.c[0], r, g, b);
    }
}

bool dithering() { return zt_field_getnamedkeyint(zt_sys_getfield(), "quindral_dithering", -1) != 0; }

} // namespace

void zt_skeno_defaultcolor(int i, int* alpha, int* red, int* green, int* blue)
{
    // Entry 0x5B gives luminance 0x50 = 80, Cb 8 * 16 = 128 and Cr 3 * 64 = 192.
    zt_bitmap_pixelconvertyuvtorgb(i & 0xF0, (i & 0x0C) * 16, (i & 0x03) * 64, red, green, blue);
    *alpha = 255;
}

void zt_skeno_colorsimport()
{
    zt_skeno_recordundo();
    zt_tbitmap* source = zt_skeno_load();
    if (source == nullptr)
        return;
    zt_bitmap_crunch(source, 0);
    writepalette(source);
    zt_bitmap_free(source);
}

void zt_skeno_colorsdefault()
{
    zt_skeno_recordundo();
    for (int i = 0; i < ZT_BITMAP_PALETTEENTRIES; i++) {
        int a, r, g, b;
        zt_skeno_defaultcolor(i, &a, &r, &g, &b);
        writeentry(i, a, r, g, b);
    }
}

void zt_skeno_colorscopy()
{
    zt_skeno_recordundo();
    const tentry e = entry(ptr_tskeno->bitmap, ptr_tskeno->lastpalette);
    writeentry(ptr_tskeno->currentpalette, e.c[0], e.c[1], e.c[2], e.c[3]);
}

void zt_skeno_colorsgradient()
{
    zt_skeno_recordundo();
    const int a = ptr_tskeno->lastpalette, b = ptr_tskeno->currentpalette;
    // Equal or neighbouring entries have nothing between them, and equal ones would make the
    // divisor b - a zero.
    if (b - a < 2 && a - b < 2)
        return;
    const tentry start = entry(ptr_tskeno->bitmap, a), end = entry(ptr_tskeno->bitmap, b);
    float value[4], step[4];
    for (int c = 0; c < 4; c++) {
        value[c] = static_cast<float>(start.c[c]);
        // The step is the change per index upwards, so a walk downwards subtracts it. From entry
        // 10 with 100 to entry 6 with 180 it is 80 / -4 = -20, and entries 9, 8 and 7 get 120, 140
        // and 160. Entry b is not written, as it already holds the end colour.
        step[c] = static_cast<float>(end.c[c] - start.c[c]) / static_cast<float>(b - a);
    }
    const int direction = a < b ? 1 : -1;
    for (int i = a; i != b; i += direction) {
        writeentry(i, zt_str_floattoint(value[0]), zt_str_floattoint(value[1]), zt_str_floattoint(value[2]),
                   zt_str_floattoint(value[3]));
        for (int c = 0; c < 4; c++)
            value[c] = direction > 0 ? value[c] + step[c] : value[c] - step[c];
    }
}

void zt_skeno_colorsscan()
{
    char line[ZT_STR_SIZE];
    zt_str_copy(line, "Number of colors in picture:");
    zt_str_appenddec(line, zt_bitmap_getnbcolor(ptr_tskeno->bitmap));
    zt_winbox_printconsol(line);
    zt_winbox_consol(-1, -1);
}

void zt_skeno_colorsmonochrome()
{
    zt_skeno_recordundo();
    // Twice 255 squared, not three times: light colours saturate at 255.
    const float full = std::sqrt(130050.0f);
    for (int i = 0; i < ZT_BITMAP_PALETTEENTRIES; i++) {
        const tentry e = entry(ptr_tskeno->bitmap, i);
        const float length = std::sqrt(static_cast<float>(e.c[1] * e.c[1] + e.c[2] * e.c[2] + e.c[3] * e.c[3]));
        // A grey of 100 has the length 173.2 and becomes about 122; from 209 upwards the result
        // passes 255 and is clamped.
        const int grey = clampchannel(zt_str_floattoint(255.0f * length / full));
        writeentry(i, e.c[0], grey, grey, grey);
    }
}

void zt_skeno_colorsadjust()
{
    zt_skeno_recordundo();
    zt_tbitmap* reference = zt_bitmap_copy(ptr_tskeno->bitmap);
    const int last = ptr_tskeno->lastpalette, current = ptr_tskeno->currentpalette;
    const int lo = last < current ? last : current, hi = last < current ? current : last;
    int offset = 0, key;
    do {
        key = zt_keyboard_inkey();
        offset += zt_mouse_getdeltax();
        offset = offset < -255 ? -255 : offset > 255 ? 255 : offset;
        // The preview writes without remapping whatever the box says, so the pixels keep their
        // indexes while the mouse moves.
        offsetrange(reference, lo, hi, offset, false);
        zt_skeno_displaywindow();
        zt_screen_flush();
    } while (key != kEscape && zt_mouse_getrightbutton() != 1);
    // Esc writes the reference entries back with offset 0, again without remapping; the right
    // button writes the final offset the way the box says.
    offsetrange(reference, lo, hi, key == kEscape ? 0 : offset, key != kEscape);
    zt_bitmap_free(reference);
}

void zt_skeno_colorscopyblock()
{
    zt_skeno_recordundo();
    // The target may overlap the source block. Copying entries 10 to 13 to 12 overwrites entry 12
    // before it is read, so the colours come from the copy.
    zt_tbitmap* reference = zt_bitmap_copy(ptr_tskeno->bitmap);
    const int old = ptr_tskeno->oldpalette, last = ptr_tskeno->lastpalette;
    const int lo = old < last ? old : last, hi = old < last ? last : old;
    for (int i = lo; i <= hi; i++) {
        const tentry e = entry(reference, i);
        writeentry(ptr_tskeno->currentpalette + i - lo, e.c[0], e.c[1], e.c[2], e.c[3]);
    }
    zt_bitmap_free(reference);
}

void zt_skeno_colorsreduce()
{
    zt_skeno_recordundo();
    int32_t colours = 256;
    zt_winbox_modify("Number of colors", &colours, 2, 256, -1, -1);
    // The copy must be taken before the colours are limited, since dithering compares the reduced
    // picture with the original one.
    zt_tbitmap* reference = dithering() ? zt_bitmap_copy(ptr_tskeno->bitmap) : nullptr;
    zt_bitmap_limitcolor(ptr_tskeno->bitmap, colours);
    if (reference != nullptr)
        zt_bitmap_dither(ptr_tskeno->bitmap, reference);
    zt_bitmap_free(reference);
}

void zt_skeno_colorsorganize()
{
    zt_skeno_recordundo();
    zt_tbitmap* sorted = zt_bitmap_copy(ptr_tskeno->bitmap);
    tentry e[ZT_BITMAP_PALETTEENTRIES];
    for (int i = 0; i < ZT_BITMAP_PALETTEENTRIES; i++)
        e[i] = entry(sorted, i);
    // Each entry changes place with the first earlier one of a greater key, and its place is
    // scanned again from the start until no earlier entry is greater.
    for (int i = 0; i < ZT_BITMAP_PALETTEENTRIES; i++)
        for (int j = 0; j < i; j++)
            if (sortkey(e[j]) > sortkey(e[i])) {
                const tentry t = e[i];
                e[i] = e[j], e[j] = t;
                // The loop's increment turns -1 into 0, which restarts the scan. Keys 5, 9, 3
                // become 3, 9, 5 and then 3, 5, 9.
                j = -1;
            }
    for (int i = 0; i < ZT_BITMAP_PALETTEENTRIES; i++)
        zt_bitmap_setpalette(sorted, i, e[i].c[0], e[i].c[1], e[i].c[2], e[i].c[3]);
    writepalette(sorted);
    zt_bitmap_free(sorted);
}
