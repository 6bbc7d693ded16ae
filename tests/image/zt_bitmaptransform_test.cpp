// Whole-picture transforms: canvas size, rescaling, smoothing, normal maps, shifts, flips and
// quarter turns.
#include "tests/support/zt_bindtest.hpp"
#include "tests/support/zt_picturetest.hpp"

#include "engine/image/zt_bitmap.hpp"

#include <vector>

namespace {
// Gives each pixel a recognisable value, so a test can tell from the result where a pixel came
// from. The transforms change the picture in place, and several tests apply one to the result of
// another.
class Transform : public ZtPictureTest
{
protected:
    // A 32-bit picture whose red channel numbers its pixels x + 10 y.
    static zt_tbitmap* numbered(int sizex, int sizey)
    {
        // Pixel (2, 1) holds 12. The numbers stay distinct while the width is at most 10, and fit
        // a channel while they do not pass 255.
        zt_tbitmap* b = zt_bitmap_create("n", sizex, sizey, 32);
        for (int y = 0; y < sizey; y++)
            for (int x = 0; x < sizex; x++)
                zt_bitmap_drawpixel(b, x, y, 255, x + 10 * y, 0, 0, 0, 255, 255, 255, 255);
        return b;
    }
    static int red(zt_tbitmap* b, int x, int y)
    {
        int a, r, g, bl;
        zt_bitmap_getpixel(b, x, y, &a, &r, &g, &bl);
        return r;
    }
    // Uses the picture's current width, so comparing a row also checks the width a transform left
    // behind.
    static std::vector<int> row(zt_tbitmap* b, int y)
    {
        std::vector<int> out;
        for (int x = 0; x < b->sizex; x++)
            out.push_back(red(b, x, y));
        return out;
    }
};

TEST_F(Transform, RescaleTakesNearestPixels)
{
    zt_tbitmap* b = numbered(4, 4);
    zt_bitmap_changesize(b, 2, 2);
    // The source column is x * old / new, rounded down: 4 to 2 picks columns 0 and 2, and 3 to 2
    // picks 0 and 1. Enlarging 4 to 8 repeats each pixel, and row 3 comes from source row 1.
    EXPECT_EQ(row(b, 0), std::vector<int>({0, 2}));
    EXPECT_EQ(row(b, 1), std::vector<int>({20, 22}));
    // A side of 0 leaves the picture at 2 x 2, even though the other side is valid.
    zt_bitmap_changesize(b, 0, 10);
    EXPECT_EQ(zt_bitmap_getsizex(b), 2);
    zt_bitmap_free(b);
    b = numbered(4, 4);
    zt_bitmap_changesize(b, 8, 8);
    EXPECT_EQ(row(b, 3), std::vector<int>({10, 10, 11, 11, 12, 12, 13, 13}));
    zt_bitmap_free(b);
    b = numbered(3, 1);
    zt_bitmap_changesize(b, 2, 1);
    EXPECT_EQ(row(b, 0), std::vector<int>({0, 1}));
    zt_bitmap_free(b);
}

TEST_F(Transform, CanvasSizeKeepsTheTopLeftAndIgnoresSidesBelowOne)
{
    zt_tbitmap* b = numbered(2, 2);
    zt_bitmap_setsize(b, 3, 3);
    EXPECT_EQ(row(b, 0), std::vector<int>({0, 1, 0}));
    EXPECT_EQ(row(b, 1), std::vector<int>({10, 11, 0}));
    EXPECT_EQ(row(b, 2), std::vector<int>({0, 0, 0}));
    zt_bitmap_setsize(b, 0, 5);
    // 70000 x 70000 is 4,900,000,000 pixels, more than 32 bits can count. The width check below
    // covers this call and the one before it.
    zt_bitmap_setsize(b, 70000, 70000);
    EXPECT_EQ(zt_bitmap_getsizex(b), 3);
    // The same size leaves a packed picture packed.
    zt_bitmap_crunch(b, 2);
    // Changing the canvas would need the raw pixels, so a level still at 2 shows that the call
    // returned without touching the data.
    zt_bitmap_setsize(b, 3, 3);
    EXPECT_EQ(zt_bitmap_getcrunch(b), 2);
    zt_bitmap_free(b);
}

TEST_F(Transform, SmoothingWeighsTheNeighboursAndObeysTheMask)
{
    zt_tbitmap* b = zt_bitmap_create("s", 3, 3, 24);
    zt_bitmap_drawpixel(b, 1, 1, 255, 255, 255, 255, 0, 255, 255, 255, 255);
    zt_bitmap_smooth(b);
    // A lone white pixel among black ones keeps about half its value, and 16 reaches the corner.
    // The flat picture further down must stay at 90, so the weights may not lose or add
    // brightness.
    EXPECT_EQ(red(b, 1, 1), 127);
    EXPECT_EQ(red(b, 0, 0), 16);
    zt_tbitmap* flat = zt_bitmap_create("f", 4, 4, 24);
    zt_bitmap_drawbox(flat, 0, 0, 4, 4, 255, 90, 90, 90, 0, 255, 255, 255, 255);
    zt_bitmap_smooth(flat);
    zt_bitmap_smoothmore(flat);
    EXPECT_EQ(red(flat, 2, 2), 90);
    zt_tbitmap* alpha = zt_bitmap_create("a", 3, 3, 32);
    zt_bitmap_drawpixel(alpha, 1, 1, 255, 255, 255, 255, 0, 255, 255, 255, 255);
    // 14 is 15 without its lowest bit. The low byte of each raw pixel then stays as drawn, 0 in
    // the corner and 255 in the middle. The mask is global, so it goes back to 15 for whatever
    // runs next.
    zt_bitmap_setglobalflag(14);
    zt_bitmap_smooth(alpha);
    zt_bitmap_setglobalflag(15);
    EXPECT_EQ(zt_bitmap_getrawpixel(alpha, 0, 0) & 0xFF, 0);
    EXPECT_EQ(zt_bitmap_getrawpixel(alpha, 1, 1) & 0xFF, 255);
    for (zt_tbitmap* p : {b, flat, alpha})
        zt_bitmap_free(p);
}

TEST_F(Transform, NormalMapsAndBack)
{
    zt_tbitmap* b = zt_bitmap_create("h", 3, 3, 24);
    zt_bitmap_drawbox(b, 0, 0, 3, 3, 255, 50, 60, 70, 0, 255, 255, 255, 255);
    zt_bitmap_heighttonormalmap(b);
    int a, r, g, bl;
    zt_bitmap_getpixel(b, 1, 1, &a, &r, &g, &bl);
    // A flat picture has no slope, so x and y sit at the midpoint 127 and z at its full 255.
    EXPECT_EQ(std::vector<int>({r, g, bl}), std::vector<int>({127, 127, 255}));
    zt_tbitmap* n = zt_bitmap_create("n", 2, 1, 24);
    zt_bitmap_drawpixel(n, 0, 0, 255, 0, 0, 255, 0, 255, 255, 255, 255);
    zt_bitmap_drawpixel(n, 1, 0, 255, 0, 0, 191, 0, 255, 255, 255, 255);
    zt_bitmap_normaltoheightmap(n);
    // Red and green are 0 in both pixels, so blue, 255 against 191, is the only channel that
    // differs.
    EXPECT_EQ(row(n, 0), std::vector<int>({252, 0}));
    zt_bitmap_free(b);
    zt_bitmap_free(n);
}

TEST_F(Transform, ShiftWrapsAround)
{
    zt_tbitmap* b = numbered(10, 1);
    zt_bitmap_shift(b, 13, 0);
    // 13 on a width of 10 acts as 3, so pixel 0 lands in column 3. A shift of -3 acts as 7; C++
    // gives a negative remainder there, which has to be brought back into range. A shift of 10
    // changes nothing.
    EXPECT_EQ(row(b, 0), std::vector<int>({7, 8, 9, 0, 1, 2, 3, 4, 5, 6}));
    zt_bitmap_shift(b, -3, 0);
    EXPECT_EQ(row(b, 0), std::vector<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    zt_bitmap_shift(b, -3, 0);
    EXPECT_EQ(row(b, 0), std::vector<int>({3, 4, 5, 6, 7, 8, 9, 0, 1, 2}));
    zt_bitmap_shift(b, 10, 0);
    EXPECT_EQ(row(b, 0), std::vector<int>({3, 4, 5, 6, 7, 8, 9, 0, 1, 2}));
    zt_bitmap_free(b);
    b = numbered(1, 3);
    zt_bitmap_shift(b, 0, 1);
    EXPECT_EQ(std::vector<int>({red(b, 0, 0), red(b, 0, 1), red(b, 0, 2)}), std::vector<int>({20, 0, 10}));
    zt_bitmap_free(b);
}

TEST_F(Transform, QuarterTurns)
{
    zt_tbitmap* b = numbered(4, 2);
    zt_bitmap_rotateleft(b);
    EXPECT_EQ(zt_bitmap_getsizex(b), 2);
    EXPECT_EQ(zt_bitmap_getsizey(b), 4);
    // Turning left brings the top right pixel, 3, to the top left; turning right brings the bottom
    // left one, 10. The sides change places.
    EXPECT_EQ(red(b, 0, 0), 3);
    zt_bitmap_free(b);
    b = numbered(4, 2);
    zt_bitmap_rotateright(b);
    EXPECT_EQ(red(b, 0, 0), 10);
    zt_bitmap_free(b);
}

// Adds nothing to its base; it exists so that these tests get the script-call helpers under their
// own name.
class TransformBind : public ZtBindTest
{};

// The flips exist as script functions only: hflip reverses the rows, vflip the columns.
TEST_F(TransformBind, FlipsReverseRowsAndColumns)
{
    zt_bitmap_ginstall(nullptr);
    zt_tbitmap* b = zt_bitmap_create("f", 2, 2, 8);
    // The marked pixel travels through both flips: (0, 0) to (0, 1) by hflip, then on to (1, 1) by
    // vflip.
    zt_bitmap_setrawpixel(b, 0, 0, 1);
    args(static_cast<void*>(b));
    EXPECT_EQ(runint("zt_bitmap_hflip"), 0);
    EXPECT_EQ(zt_bitmap_getrawpixel(b, 0, 1), 1);
    args(static_cast<void*>(b));
    runint("zt_bitmap_vflip");
    EXPECT_EQ(zt_bitmap_getrawpixel(b, 1, 1), 1);
    // The cast passes null as an ordinary pointer argument. The result is 0 on success as well, so
    // only the report tells a refused call apart.
    args(static_cast<void*>(nullptr));
    EXPECT_EQ(runint("zt_bitmap_hflip"), 0);
    EXPECT_TRUE(reported("zt_bitmap.cpp"));
    zt_bitmap_free(b);
}
} // namespace
