/*
 * Moves single picture pixels in and out as alpha, red, green, blue ints and picks the palette
 * index that an 8-bit write stores.
 */
#include "engine/image/zt_bitmapblend.hpp"

#include "engine/image/zt_bitmap.hpp"

bool zt_bitmap_readcolor(const zt_tbitmap* b, int x, int y, int* c)
{
    if (!zt_bitmap_isdepth(b->bitpixel))
        return false;
    zt_bitmap_readcolorat(b->palette, zt_bitmap_pixeladdress(b, x, y), b->bitpixel, c);
    return true;
}

void zt_bitmap_writecolor(zt_tbitmap* b, int x, int y, const int* c)
{
    if (zt_bitmap_isdepth(b->bitpixel))
        zt_bitmap_writecolorat(b, zt_bitmap_pixeladdress(b, x, y), b->bitpixel, c);
}

int zt_bitmap_nearestcolor(const zt_tbitmap* b, const int* c)
{
    int best = 0;
    int bestdistance = 0x7FFFFFFF;
    for (int i = 0; i < ZT_BITMAP_PALETTEENTRIES; i++) {
        const unsigned char* e = b->palette + i * 4;
        int distance = 0;
        for (int k = 0; k < 4; k++)
            distance += (c[k] - e[k]) * (c[k] - e[k]);
        // With channels in 0..255 the sum is at most 4 × 255 × 255 = 260100, so entry 0 replaces
        // the start value; the strict comparison keeps the lower index on a tie.
        if (distance < bestdistance) {
            bestdistance = distance;
            best = i;
        }
    }
    return best;
}
