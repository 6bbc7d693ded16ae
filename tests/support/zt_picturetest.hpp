// Pictures for tests: made from a colour function, read back and compared channel by channel.
#pragma once
#include <functional>

struct zt_tbitmap;

struct zt_argb
{
    int a, r, g, b;
    bool operator==(const zt_argb&) const = default;
};

// A picture whose pixel (x, y) is colour(x, y), drawn in blend mode 0 (an 8-bit picture takes
// the nearest palette entry, a 16-bit one the top bits).
zt_tbitmap* zt_testpicture(int width, int height, int bits, const std::function<zt_argb(int x, int y)>& colour);
zt_argb zt_testpixel(zt_tbitmap* picture, int x, int y);
// The largest difference of one channel between two pictures of the same size; alpha is
// compared when withalpha.
int zt_testmaxerror(zt_tbitmap* a, zt_tbitmap* b, bool withalpha);
