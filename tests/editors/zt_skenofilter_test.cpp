// The paint tool's filters: each pixel rule on worked examples, the smoothing's unfiltered
// neighbours and clamped edges, the whole picture for a one-pixel block, and the interactive
// frame (reference colour, rectangles, channel mask, one undo step).
#include "engine/editors/painttool/zt_skenofilter.hpp"
#include "tests/editors/zt_skenotoolstest.hpp"

#include <vector>

namespace {

// Exercises the paint tool's filters at two levels: direct calls on a block with given corners,
// and whole interactive operations driven by scripted clicks. Each test puts a picture, a brush
// colour or a channel mask into the shared tool state, runs a filter that changes the picture in
// place, and reads pixels back. A copy kept for comparison therefore has to be taken before the
// next filter or picture change.
class SkenoFilterTest : public ZtSkenoToolsTest
{
protected:
    // A picture of one row holding the pixels.
    static void row(const std::vector<zt_argb>& pixels)
    {
        setpicture(zt_testpicture(static_cast<int>(pixels.size()), 1, 32,
                                  [&](int x, int) { return pixels[static_cast<size_t>(x)]; }));
    }
    static std::vector<zt_argb> row()
    {
        std::vector<zt_argb> pixels;
        for (int x = 0; x < zt_bitmap_getsizex(ptr_tskeno->bitmap); x++)
            pixels.push_back(at(x, 0));
        return pixels;
    }
};

TEST_F(SkenoFilterTest, PixelRules)
{
    // Monochrome cuts the fraction: (200, 0, 0) gives 200 / 441.67 * 255 = 115.47, so 115, and
    // (10, 20, 30) gives 21.6, so 21. Smoothing weighs the pixel 8 and its eight neighbours 1
    // each, then divides by 16. A red of 160 at the left edge also stands in for its missing
    // neighbours, so it keeps 13 parts, 130, and gives the next pixel 3 parts, 30. Reading the
    // filtered 130 instead would give 24 there.
    const struct
    {
        const char* what;
        zt_tskenofilter filter;
        zt_argb brush;
        std::vector<zt_argb> before, after;
    } cases[] = {
        {"monochrome: length over the length of white, in single precision",
         ZT_SKENO_FILTERMONOCHROME,
         {},
         {{255, 200, 0, 0}, {7, 255, 255, 255}, {9, 0, 0, 0}, {1, 10, 20, 30}},
         {{255, 115, 115, 115}, {7, 255, 255, 255}, {9, 0, 0, 0}, {1, 21, 21, 21}}},
        {"add color: each colour channel held at 255, alpha kept",
         ZT_SKENO_FILTERADDCOLOR,
         {0, 10, 20, 30},
         {{255, 250, 100, 0}, {3, 0, 0, 0}},
         {{255, 255, 120, 30}, {3, 10, 20, 30}}},
        {"add white turns every colour white",
         ZT_SKENO_FILTERADDCOLOR,
         {255, 255, 255, 255},
         {{9, 10, 20, 30}, {200, 0, 0, 0}},
         {{9, 255, 255, 255}, {200, 255, 255, 255}}},
        {"replace color: the red, green and blue of the reference whatever the alpha; near colours stay",
         ZT_SKENO_FILTERREPLACECOLOR,
         {40, 1, 2, 3},
         {{0, 10, 20, 30}, {255, 10, 20, 31}, {128, 10, 20, 30}, {255, 11, 20, 30}},
         {{40, 1, 2, 3}, {255, 10, 20, 31}, {40, 1, 2, 3}, {255, 11, 20, 30}}},
        {"rgb to alpha: the mean, rounded down",
         ZT_SKENO_FILTERRGBTOALPHA,
         {},
         {{99, 10, 20, 31}, {0, 255, 255, 254}},
         {{20, 10, 20, 31}, {254, 255, 255, 254}}},
        {"alpha to rgb", ZT_SKENO_FILTERALPHATORGB, {}, {{77, 1, 2, 3}}, {{77, 77, 77, 77}}},
        {"smooth reads unfiltered neighbours, the edges clamped",
         ZT_SKENO_FILTERSMOOTH,
         {},
         {{255, 160, 0, 0}, {255, 0, 0, 0}, {255, 0, 0, 0}},
         {{255, 130, 0, 0}, {255, 30, 0, 0}, {255, 0, 0, 0}}},
        {"smooth leaves a uniform area as it is",
         ZT_SKENO_FILTERSMOOTH,
         {},
         {{17, 33, 65, 129}, {17, 33, 65, 129}},
         {{17, 33, 65, 129}, {17, 33, 65, 129}}},
    };
    // Matches the first pixel of the replace color case; the smoothing and alpha to rgb need no
    // reference and get a null one in the next tests.
    const int reference[3] = {10, 20, 30};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        row(c.before);
        setcolour(c.brush, 0);
        // Both corners belong to the block, hence the size less one.
        zt_skeno_filterblock(c.filter, 0, 0, static_cast<int>(c.before.size()) - 1, 0, reference);
        EXPECT_EQ(row(), c.after);
    }
}

TEST_F(SkenoFilterTest, SmoothOfAOnePixelWideColumnUsesThePixelForItsSides)
{
    const int reds[3] = {16, 32, 64};
    setpicture(zt_testpicture(1, 3, 32, [&](int, int y) { return zt_argb{255, reds[y], 0, 0}; }));
    zt_skeno_filterblock(ZT_SKENO_FILTERSMOOTH, 0, 0, 0, 2, nullptr);
    // The pixel weighs 8, its two missing sides repeat it, and the rows above and below weigh 3
    // each. The top row repeats itself upwards: (208 + 96) >> 4 = 19. The other two come to 35 and
    // 58.
    EXPECT_EQ(at(0, 0).r, (8 * 16 + 2 * 16 + 3 * 16 + 3 * 32) >> 4);
    EXPECT_EQ(at(0, 1).r, (8 * 32 + 2 * 32 + 3 * 16 + 3 * 64) >> 4);
    EXPECT_EQ(at(0, 2).r, (8 * 64 + 2 * 64 + 3 * 32 + 3 * 64) >> 4);
}

TEST_F(SkenoFilterTest, OnePixelBlockFiltersTheWholePictureAndOutsideIsHarmless)
{
    // Alpha changes with each column and differs from the other channels, so a pixel the filter
    // missed shows up.
    const auto ramp = [](int x, int y) { return zt_argb{x * 50, y * 60, x * y * 9, 200 - x * 30}; };
    setpicture(zt_testpicture(5, 4, 32, ramp));
    // Equal corners mean the whole picture, not the single pixel (3, 2).
    zt_skeno_filterblock(ZT_SKENO_FILTERALPHATORGB, 3, 2, 3, 2, nullptr);
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 5; x++)
            EXPECT_EQ(at(x, y), (zt_argb{x * 50, x * 50, x * 50, x * 50}));

    setpicture(zt_testpicture(5, 4, 32, ramp));
    zt_skeno_filterblock(ZT_SKENO_FILTERSMOOTH, 0, 0, 4, 3, nullptr);
    // setpicture frees the tool's current picture, so the first result must be copied before the
    // ramp is loaded again.
    zt_tbitmap* whole = zt_bitmap_copy(ptr_tskeno->bitmap);
    setpicture(zt_testpicture(5, 4, 32, ramp));
    zt_skeno_filterblock(ZT_SKENO_FILTERSMOOTH, -20, -20, 600, 500, nullptr);
    EXPECT_EQ(zt_testmaxerror(whole, ptr_tskeno->bitmap, true), 0) << "a block past the edges filters what lies inside";
    zt_bitmap_free(whole);
}

TEST_F(SkenoFilterTest, ReplaceColorTakesItsReferenceThenRectanglesUntilRightPress)
{
    // Both halves share one colour and differ in alpha only, which shows that the match ignores
    // alpha.
    setpicture(zt_testpicture(64, 64, 32, [](int x, int) {
        return x < 32 ? zt_argb{255, 5, 6, 7} : zt_argb{9, 5, 6, 7};
    }));
    zt_bitmap_drawpixel(ptr_tskeno->bitmap, 40, 20, 255, 5, 6, 8, 0, 255, 255, 255, 255);
    setcolour({255, 200, 0, 0}, 0);
    // The first click picks the reference (5, 6, 7) at (10, 10), and the next two are the corners
    // of the rectangle. The corners are inclusive: x = 50 is replaced, while x = 51 and y = 31 are
    // not.
    run(join({idle(0, 0, 2), click(10, 10), click(0, 0), click(50, 30), rightpress()}), zt_skeno_filterreplacecolor);
    EXPECT_EQ(at(10, 2), (zt_argb{255, 200, 0, 0}));
    EXPECT_EQ(at(50, 20), (zt_argb{255, 200, 0, 0})) << "whatever its alpha";
    EXPECT_EQ(at(40, 20), (zt_argb{255, 5, 6, 8})) << "a near colour stays";
    EXPECT_EQ(at(51, 20), (zt_argb{9, 5, 6, 7})) << "outside the rectangle";
    EXPECT_EQ(at(10, 31), (zt_argb{255, 5, 6, 7}));
}

TEST_F(SkenoFilterTest, OnlyAlphaTickedAlphaToRgbChangesNothingAndOneUndoStepCoversEveryRectangle)
{
    setpicture(zt_testpicture(64, 64, 32, [](int x, int y) { return zt_argb{x * 4, y, 2 * y, 3 * y}; }));
    zt_tbitmap* before = zt_bitmap_copy(ptr_tskeno->bitmap);
    // The filter's results go to red, green and blue, which this mask shuts off.
    ptr_tskeno->flag = ZT_SKENO_ALPHA;
    // Two clicks on the same point make a one-pixel block, so the whole picture is filtered and a
    // leak through the mask anywhere would be seen.
    run(join({idle(0, 0, 2), click(5, 5), click(5, 5), rightpress()}), zt_skeno_filteralphatorgb);
    EXPECT_EQ(zt_testmaxerror(before, ptr_tskeno->bitmap, true), 0);
    // The operation must put the global channel mask back to all four channels when it ends.
    EXPECT_EQ(zt_bitmap_getglobalflag(), 15);

    ptr_tskeno->flag = ZT_SKENO_CHANNELS;
    run(join({idle(0, 0, 2), click(0, 0), click(9, 9), click(20, 20), click(29, 29), rightpress()}),
        zt_skeno_filteralphatorgb);
    EXPECT_EQ(at(9, 9), (zt_argb{36, 36, 36, 36}));
    EXPECT_EQ(at(25, 25), (zt_argb{100, 100, 100, 100}));
    EXPECT_EQ(at(15, 15), (zt_argb{60, 15, 30, 45})) << "between the two rectangles";
    // The first run left the picture as it was, so the copy is still the right reference. An undo
    // step taken again at the second rectangle would already hold the first one's greys.
    EXPECT_EQ(zt_testmaxerror(before, ptr_tskeno->undobitmap, true), 0) << "the undo step precedes both";
    zt_bitmap_free(before);
}

} // namespace
