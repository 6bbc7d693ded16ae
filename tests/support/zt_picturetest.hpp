// Pictures for tests: made from a colour function, read back and compared channel by channel;
// glyph sheets for fonts; a 2D screen of a given size; a fixture that installs the picture
// module (channel mask 15) and resets its quantization around each test.
#pragma once
#include <functional>
#include <ostream>

#include "tests/support/zt_testenv.hpp"

struct zt_tbitmap;

struct zt_argb
{
    int a, r, g, b;
    bool operator==(const zt_argb&) const = default;
};
// How a failed comparison shows a colour.
inline void PrintTo(const zt_argb& c, std::ostream* os)
{
    *os << "{" << c.a << ", " << c.r << ", " << c.g << ", " << c.b << "}";
}

// A picture whose pixel (x, y) is colour(x, y), drawn in blend mode 0 (an 8-bit picture takes
// the nearest palette entry, a 16-bit one the top bits).
zt_tbitmap* zt_testpicture(int width, int height, int bits, const std::function<zt_argb(int x, int y)>& colour);
zt_argb zt_testpixel(zt_tbitmap* picture, int x, int y);
// The largest difference of one channel between two pictures of the same size; alpha is
// compared when withalpha.
int zt_testmaxerror(zt_tbitmap* a, zt_tbitmap* b, bool withalpha);

// A glyph sheet of 8 x 6 cells, 8 to a row, for the codes start to start + count - 1: the
// glyph of code c is white and opaque in columns 0 to c % 4 of its cell, transparent elsewhere.
zt_tbitmap* zt_testglyphs(int start, int count, int bits);

// Resets the texture cache of materials to the settings of a starting engine (no directory, no
// stored type, mip levels stored, memory cache off) and empties its memory.
void zt_testcachereset();

// Selects a 16-bit screen mode of width x height with a zero-filled back buffer, and frees it.
void zt_testscreen_open(int width, int height);
void zt_testscreen_close();

class ZtPictureTest : public ZtEngineTest
{
protected:
    void SetUp() override;
    void TearDown() override;
};
