#include "engine/editors/painttool/zt_skenofilter.hpp"

#include "engine/core/zt_str.hpp"
#include "engine/editors/painttool/zt_skeno.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/platform/zt_mouse.hpp"

#include <cmath>

namespace {

// What a pixel rule reads: the picture to read from (the unfiltered copy for Smooth), the
// reference colour of Replace color and the brush colour.
struct tsource
{
    zt_tbitmap* bitmap;
    const int* reference;
    int brush[4];
};

void read(zt_tbitmap* bitmap, int x, int y, int* c) { zt_bitmap_getpixel(bitmap, x, y, &c[0], &c[1], &c[2], &c[3]); }

// Each rule writes the new pixel of (x, y) into c and answers whether to write it.
bool smooth(const tsource& s, int x, int y, int* c)
{
    int sum[4] = {}, n[4];
    for (int dy = -1; dy <= 1; dy++)
        for (int dx = -1; dx <= 1; dx++) {
            read(s.bitmap, x + dx, y + dy, n);
            // The centre counts 8 times: once here and 7 times below.
            for (int i = 0; i < 4; i++)
                sum[i] += n[i];
        }
    read(s.bitmap, x, y, n);
    for (int i = 0; i < 4; i++)
        c[i] = (sum[i] + 7 * n[i]) >> 4;
    return true;
}

bool monochrome(const tsource& s, int x, int y, int* c)
{
    read(s.bitmap, x, y, c);
    const float length = std::sqrt(static_cast<float>(c[1] * c[1] + c[2] * c[2] + c[3] * c[3]));
    c[1] = c[2] = c[3] = zt_str_floattoint(255.0f * length / std::sqrt(3.0f * 255.0f * 255.0f));
    return true;
}

bool addcolor(const tsource& s, int x, int y, int* c)
{
    read(s.bitmap, x, y, c);
    for (int i = 1; i < 4; i++)
        c[i] = c[i] + s.brush[i] > 255 ? 255 : c[i] + s.brush[i];
    return true;
}

bool replacecolor(const tsource& s, int x, int y, int* c)
{
    read(s.bitmap, x, y, c);
    if (c[1] != s.reference[0] || c[2] != s.reference[1] || c[3] != s.reference[2])
        return false;
    for (int i = 0; i < 4; i++)
        c[i] = s.brush[i];
    return true;
}

bool rgbtoalpha(const tsource& s, int x, int y, int* c)
{
    read(s.bitmap, x, y, c);
    c[0] = (c[1] + c[2] + c[3]) / 3;
    return true;
}

bool alphatorgb(const tsource& s, int x, int y, int* c)
{
    read(s.bitmap, x, y, c);
    c[1] = c[2] = c[3] = c[0];
    return true;
}

bool (*const kRules[])(const tsource&, int, int, int*) = {smooth,       monochrome, addcolor,
                                                          replacecolor, rgbtoalpha, alphatorgb};

// Waits for a left press and reads the red, green, blue under the pointer; false on a
// right-button press.
bool pickreference(int* reference)
{
    zt_skeno_waitbuttonup();
    for (;;) {
        zt_skeno_display();
        zt_mouse_displaydynamic();
        if (zt_mouse_getrightbutton() == 1)
            return false;
        if (zt_mouse_getleftbutton() == 1) {
            int alpha;
            zt_bitmap_getpixel(ptr_tskeno->bitmap, zt_skeno_getmousex(), zt_skeno_getmousey(), &alpha, &reference[0],
                               &reference[1], &reference[2]);
            return true;
        }
    }
}

// The filters' frame: one undo step and the channel mask for rectangle after rectangle.
void filtertool(zt_tskenofilter filter)
{
    zt_skeno_recordundo();
    const int mask = zt_skeno_setchannelmask();
    int reference[3] = {};
    int x0, y0, x1, y1;
    while ((filter != ZT_SKENO_FILTERREPLACECOLOR || pickreference(reference)) &&
           zt_skeno_selectrect(&x0, &y0, &x1, &y1))
        zt_skeno_filterblock(filter, x0, y0, x1, y1, reference);
    zt_bitmap_setglobalflag(mask);
}

} // namespace

void zt_skeno_filterblock(zt_tskenofilter filter, int x0, int y0, int x1, int y1, const int* reference)
{
    const zt_tskeno& s = *ptr_tskeno;
    if (x0 == x1 && y0 == y1) {
        x0 = y0 = 0;
        x1 = zt_bitmap_getsizex(s.bitmap) - 1;
        y1 = zt_bitmap_getsizey(s.bitmap) - 1;
    }
    // Smooth reads its neighbours from the block's unfiltered pixels.
    zt_tbitmap* copy = filter == ZT_SKENO_FILTERSMOOTH ? zt_bitmap_copy(s.bitmap) : nullptr;
    const tsource source{copy != nullptr ? copy : s.bitmap, reference, {s.alpha, s.red, s.green, s.blue}};
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++) {
            int c[4];
            if (kRules[filter](source, x, y, c))
                zt_bitmap_drawpixel(s.bitmap, x, y, c[0], c[1], c[2], c[3], s.render, 255, 255, 255, 255);
        }
    zt_bitmap_free(copy);
}

void zt_skeno_filtersmooth() { filtertool(ZT_SKENO_FILTERSMOOTH); }
void zt_skeno_filtermonochrome() { filtertool(ZT_SKENO_FILTERMONOCHROME); }
void zt_skeno_filteraddcolor() { filtertool(ZT_SKENO_FILTERADDCOLOR); }
void zt_skeno_filterreplacecolor() { filtertool(ZT_SKENO_FILTERREPLACECOLOR); }
void zt_skeno_filterrgbtoalpha() { filtertool(ZT_SKENO_FILTERRGBTOALPHA); }
void zt_skeno_filteralphatorgb() { filtertool(ZT_SKENO_FILTERALPHATORGB); }
