#include "tests/support/zt_picturetest.hpp"

#include "engine/image/zt_bitmap.hpp"

#include <cstdlib>

zt_tbitmap* zt_testpicture(int width, int height, int bits, const std::function<zt_argb(int x, int y)>& colour)
{
    zt_tbitmap* p = zt_bitmap_create("Test", width, height, bits);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            const zt_argb c = colour(x, y);
            zt_bitmap_drawpixel(p, x, y, c.a, c.r, c.g, c.b, 0, 255, 255, 255, 255);
        }
    return p;
}

zt_argb zt_testpixel(zt_tbitmap* picture, int x, int y)
{
    zt_argb c = {};
    zt_bitmap_getpixel(picture, x, y, &c.a, &c.r, &c.g, &c.b);
    return c;
}

int zt_testmaxerror(zt_tbitmap* a, zt_tbitmap* b, bool withalpha)
{
    int worst = 0;
    for (int y = 0; y < zt_bitmap_getsizey(a); y++)
        for (int x = 0; x < zt_bitmap_getsizex(a); x++) {
            const zt_argb p = zt_testpixel(a, x, y), q = zt_testpixel(b, x, y);
            const int d[4] = {withalpha ? std::abs(p.a - q.a) : 0, std::abs(p.r - q.r), std::abs(p.g - q.g),
                              std::abs(p.b - q.b)};
            for (int v : d)
                worst = v > worst ? v : worst;
        }
    return worst;
}
