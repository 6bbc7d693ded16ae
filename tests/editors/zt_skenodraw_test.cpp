// The paint tool's drawing tools: the fills' colour tolerance and their column-bounded regions,
// and the interactive shapes driven by scripted presses, checked on the picture's pixels.
#include "engine/editors/painttool/zt_skenodraw.hpp"
#include "tests/editors/zt_skenotoolstest.hpp"

#include <string>
#include <utility>

namespace {

// Checks which pixels the paint tool's fills, lines, squares, boxes, points, circles, ellipses and
// curves change. The fills are called directly with a point, while the interactive tools receive a
// scripted list of mouse readings through run, ending in a right press. Both work on the shared
// ptr_tskeno, so a test first sets the colour, precision, channel flag or brush it needs, then
// reads pixels back with at. Where a whole picture must match, the test copies the bitmap
// beforehand and frees that copy itself.
class SkenoDrawTest : public ZtSkenoToolsTest
{};

// The rows fit v = d * 100 / 510 cut to a whole number, where d is the straight-line distance over
// four channels and 510 is the largest possible one, sqrt(4 * 255 * 255). A pixel matches while v
// <= 255 - precision. At precision 168 the limit is 87, so v = 86 passes; at 170 the limit is 85
// and the same pair fails.
TEST(SkenoColorMatch, DistanceOverFiveHundredTenAgainstPrecision)
{
    const struct
    {
        // Alpha stands first and weighs as much as a colour: the farthest pair needs all four
        // channels to differ by 255.
        int reference[4], pixel[4];
        int precision;
        bool match;
    } cases[] = {
        {{255, 10, 10, 10}, {255, 10, 10, 10}, 255, true},  // the reference itself
        {{255, 10, 10, 10}, {255, 15, 10, 10}, 255, true},  // d = 5: v = 0
        {{255, 10, 10, 10}, {255, 15, 11, 10}, 255, true},  // d = 5.099, just below 5.1
        {{255, 10, 10, 10}, {255, 15, 11, 11}, 255, false}, // d = 5.196: v = 1
        {{255, 10, 10, 10}, {255, 16, 10, 10}, 254, true},  // d = 6: v = 1
        {{255, 0, 0, 0}, {0, 255, 255, 255}, 155, true},    // the farthest colour: v = 100
        {{255, 0, 0, 0}, {0, 255, 255, 255}, 156, false},
        {{0, 0, 0, 0}, {255, 255, 255, 0}, 168, true}, // d = 441.7: v = 86
        {{0, 0, 0, 0}, {255, 255, 255, 0}, 170, false},
        {{255, 0, 0, 0}, {0, 255, 255, 255}, 0, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zt_skeno_colormatch(c.reference, c.pixel, c.precision), c.match)
            << c.pixel[0] << "," << c.pixel[1] << "," << c.pixel[2] << "," << c.pixel[3] << " at " << c.precision;
}

// Fills of a 6 x 6 picture drawn from a map ('.' the ground (255, 10, 10, 10), 'n' a near
// colour one channel 3 away, 'f' a colour 6 away, '#' transparent white) at (2, 1); the
// expected map marks the filled pixels 'F'.
TEST_F(SkenoDrawTest, FillsFollowTheClickedColumnAndThePrecision)
{
    enum kind
    {
        FILL,
        ROW,
        COLUMN
    };
    // The full fill takes the unbroken run of matching pixels through the click in column 2, then
    // widens each of those rows to the left and right. A region joined to the click only by way of
    // another column is therefore left alone, as row 5 is in the first case.
    const struct
    {
        const char* what;
        kind fill;
        int precision;
        // Adjacent literals join into one string of 36 characters, so pixel (x, y) is character y
        // * 6 + x. A row with a missing character would shift all the rows after it.
        const char* map;
        const char* filled;
    } cases[] = {
        {"column changes at row y + 3: only rows above, the same colour below is not reached", FILL, 255,
         "......"
         "......"
         "......"
         "......"
         "..#..."
         "......",
         "FFFFFF"
         "FFFFFF"
         "FFFFFF"
         "FFFFFF"
         "......"
         "......"},
        {"a row stops at its first non-matching pixel each way", FILL, 255,
         "......"
         ".#..#."
         "......"
         "#....#"
         "..#..."
         "......",
         "FFFFFF"
         "..FF.."
         "FFFFFF"
         ".FFFF."
         "......"
         "......"},
        {"near colours within the tolerance are filled, far ones stop", FILL, 255,
         "......"
         "n.n.f."
         "..n..."
         "..f..."
         "......"
         "......",
         "FFFFFF"
         "FFFF.."
         "FFFFFF"
         "......"
         "......"
         "......"},
        {"precision 0 fills the whole picture", FILL, 0,
         "#....."
         "..#..."
         "......"
         "..#..."
         "..#..."
         ".....#",
         "FFFFFF"
         "FFFFFF"
         "FFFFFF"
         "FFFFFF"
         "FFFFFF"
         "FFFFFF"},
        {"precision 155 still matches the farthest colour", FILL, 155,
         "......"
         "......"
         "..#..."
         "......"
         "......"
         "......",
         "FFFFFF"
         "FFFFFF"
         "FFFFFF"
         "FFFFFF"
         "FFFFFF"
         "FFFFFF"},
        {"the row only, both ways from the point", ROW, 255,
         "......"
         "#....#"
         "......"
         "......"
         "......"
         "......",
         "......"
         ".FFFF."
         "......"
         "......"
         "......"
         "......"},
        {"the column only, both ways from the point", COLUMN, 255,
         "..#..."
         "......"
         "......"
         "..f..."
         "......"
         "......",
         "......"
         "..F..."
         "..F..."
         "......"
         "......"
         "......"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string map = c.map;
        setpicture(zt_testpicture(6, 6, 32, [&](int x, int y) {
            switch (map[static_cast<size_t>(y * 6 + x)]) {
            case 'n': return zt_argb{255, 10, 13, 10};
            // In the near-colour case the clicked pixel is itself an 'n', so this one lies at d =
            // sqrt(3 * 3 + 6 * 6) = 6.7. That gives v = 1, over the limit of 0 at precision 255.
            case 'f': return zt_argb{255, 10, 10, 16};
            // Against the ground d is sqrt(255 * 255 + 3 * 245 * 245), about 495, so v = 97. That
            // stops a fill at precision 255, where the limit is 0, but not at 155, where it is
            // 100.
            case '#': return zt_argb{0, 255, 255, 255};
            default: return zt_argb{255, 10, 10, 10};
            }
        }));
        // Taken before the fill, so that each pixel left out can be compared with its own old
        // value and not just with the ground colour.
        zt_tbitmap* before = zt_bitmap_copy(ptr_tskeno->bitmap);
        setcolour({255, 200, 100, 0}, 0);
        ptr_tskeno->precision = c.precision;
        (c.fill == FILL ? zt_skeno_fill : c.fill == ROW ? zt_skeno_fillrow : zt_skeno_fillcolumn)(2, 1);
        std::string filled;
        for (int y = 0; y < 6; y++)
            for (int x = 0; x < 6; x++) {
                const zt_argb p = at(x, y);
                // The fill colour occurs in none of the maps, so 'F' can't be mistaken for an old
                // pixel. A '?' marks a pixel that changed to something other than the fill colour,
                // and matches no expected map.
                filled += p == zt_argb{255, 200, 100, 0} ? 'F' : p == zt_testpixel(before, x, y) ? '.' : '?';
            }
        EXPECT_EQ(filled, c.filled);
        zt_bitmap_free(before);
    }
}

TEST_F(SkenoDrawTest, FillsAtTheEdgesAndOutsideThePicture)
{
    setcolour({255, 200, 100, 0}, 0);
    // The picture is 64 pixels wide and one colour here, so the row fill has to stop at the
    // borders, x = 0 and x = 63, without running on into row 6.
    zt_skeno_fillrow(0, 5);
    EXPECT_EQ(at(0, 5), (zt_argb{255, 200, 100, 0}));
    EXPECT_EQ(at(63, 5), (zt_argb{255, 200, 100, 0}));
    EXPECT_EQ(at(0, 6), (zt_argb{255, 0, 0, 0}));
    // Copied after the row fill, so the comparison covers only the three calls below. They try one
    // step past the right edge, the left edge and the bottom.
    zt_tbitmap* before = zt_bitmap_copy(ptr_tskeno->bitmap);
    zt_skeno_fill(64, 3);
    zt_skeno_fillcolumn(-1, 3);
    zt_skeno_fill(3, 64);
    EXPECT_EQ(zt_testmaxerror(before, ptr_tskeno->bitmap, true), 0) << "a point outside fills nothing";
    zt_bitmap_free(before);
}

TEST_F(SkenoDrawTest, FillToolFillsWhileTheButtonIsDownWithTheTickedChannels)
{
    setcolour({128, 200, 100, 50}, 0);
    // With red alone ticked, the brush's alpha 128, green 100 and blue 50 must not arrive: the
    // pixel keeps alpha 255 and gets only red 200.
    ptr_tskeno->flag = ZT_SKENO_RED;
    // A known mask set beforehand shows that the tool puts back the caller's value after narrowing
    // it for its own drawing.
    zt_bitmap_setglobalflag(15);
    run(join({idle(0, 0, 2), click(10, 10), rightpress()}), zt_skeno_drawfill);
    EXPECT_EQ(at(40, 40), (zt_argb{255, 200, 0, 0})) << "only red was written";
    EXPECT_EQ(zt_bitmap_getglobalflag(), 15) << "the channel mask comes back";
    ASSERT_NE(ptr_tskeno->undobitmap, nullptr);
    EXPECT_EQ(zt_testpixel(ptr_tskeno->undobitmap, 40, 40), (zt_argb{255, 0, 0, 0}));
}

// The picture module's line stops one step short of its second end.
TEST_F(SkenoDrawTest, LineDrawsBetweenTwoPressesAndStartsOver)
{
    setcolour({255, 0, 255, 0}, 0);
    // The idle readings at (30, 25) lie off the line, so a mark left by the moving pointer would
    // show in column 30. The second pair of clicks checks that a finished line leaves no start
    // point behind for the next one.
    run(join({idle(0, 0, 2), click(10, 20), idle(30, 25, 3), click(40, 20), click(5, 50), click(5, 60), rightpress()}),
        zt_skeno_drawline);
    for (int x = 10; x < 40; x++)
        EXPECT_EQ(at(x, 20), (zt_argb{255, 0, 255, 0})) << x;
    EXPECT_EQ(at(9, 20), (zt_argb{255, 0, 0, 0}));
    EXPECT_EQ(at(5, 55), (zt_argb{255, 0, 255, 0})) << "the second line";
    for (int y = 21; y < 64; y++)
        EXPECT_EQ(at(30, y), (zt_argb{255, 0, 0, 0})) << "the pointer between the presses draws nothing";
}

// The four strokes run down the left side, along the bottom, up the right side and back along
// the top from the sorted corners, so that an additive mode shows where they overlap.
TEST_F(SkenoDrawTest, SquareStrokesItsSidesInOrderFromTheSortedCorners)
{
    setcolour({255, 60, 0, 0}, 2);
    zt_tbitmap* expected = zt_bitmap_copy(ptr_tskeno->bitmap);
    run(join({idle(0, 0, 2), click(30, 40), click(10, 20), rightpress()}), zt_skeno_drawsquare);
    // zt_skeno_stroke draws on ptr_tskeno->bitmap, so the untouched copy is swapped in to take the
    // four reference strokes. The second swap puts the tool's result back, which leaves the
    // reference in expected to be compared and freed.
    std::swap(expected, ptr_tskeno->bitmap);
    zt_skeno_stroke(10, 20, 10, 40);
    zt_skeno_stroke(10, 40, 30, 40);
    zt_skeno_stroke(30, 40, 30, 20);
    zt_skeno_stroke(30, 20, 10, 20);
    std::swap(expected, ptr_tskeno->bitmap);
    EXPECT_EQ(zt_testmaxerror(expected, ptr_tskeno->bitmap, true), 0);
    EXPECT_GT(at(10, 20).r, at(20, 20).r) << "a corner drawn twice is brighter";
    EXPECT_EQ(at(20, 20).r, 60);
    EXPECT_EQ(at(20, 30).r, 0) << "the outline only";
    zt_bitmap_free(expected);
}

TEST_F(SkenoDrawTest, BoxFillsInTheBrushColourWhateverTheBrush)
{
    setcolour({255, 0, 0, 255}, 0);
    // A white 3 x 3 brush would show at once if the box used it, either as white pixels or as a
    // rim outside the corners.
    ptr_tskeno->brush = zt_testpicture(3, 3, 32, [](int, int) { return zt_argb{255, 255, 255, 255}; });
    run(join({idle(0, 0, 2), click(20, 12), click(11, 15), rightpress()}), zt_skeno_drawbox);
    // The loops go two pixels beyond the box on each side. The corners are clicked as top right
    // and bottom left, yet the filled area is x 11 to 20 and y 12 to 15, both ends included.
    for (int y = 10; y <= 17; y++)
        for (int x = 9; x <= 22; x++) {
            const bool inside = x >= 11 && x <= 20 && y >= 12 && y <= 15;
            const zt_argb expected = inside ? zt_argb{255, 0, 0, 255} : zt_argb{255, 0, 0, 0};
            EXPECT_EQ(at(x, y), expected) << x << "," << y;
        }
}

TEST_F(SkenoDrawTest, PointKeepsDrawingWhileHeldStill)
{
    // Red 10 in the additive mode turns the pixel into a counter: four readings with the button
    // down give 4 * 10 = 40, and the released reading adds nothing.
    setcolour({255, 10, 0, 0}, 2);
    readings input = join({idle(0, 0, 2)});
    for (int i = 0; i < 4; i++)
        input.push_back(zt_testpress(25, 25));
    input.push_back(zt_testmove(25, 25));
    run(join({input, rightpress()}), zt_skeno_drawpoint);
    EXPECT_EQ(at(25, 25).r, 40) << "the press and three held frames";
}

TEST_F(SkenoDrawTest, PointStampsTheBrushCentredOnThePress)
{
    setcolour({255, 255, 255, 255}, 0);
    // Half the brush size is taken off the press: 30 - 4 / 2 = 28 and 30 - 2 / 2 = 29, so the
    // stamp covers x 28 to 31 and y 29 to 30. The green of the brush arrives, not the white brush
    // colour.
    ptr_tskeno->brush = zt_testpicture(4, 2, 32, [](int, int) { return zt_argb{255, 0, 90, 0}; });
    run(join({idle(0, 0, 2), click(30, 30), rightpress()}), zt_skeno_drawpoint);
    EXPECT_EQ(at(28, 29), (zt_argb{255, 0, 90, 0}));
    EXPECT_EQ(at(31, 30), (zt_argb{255, 0, 90, 0}));
    EXPECT_EQ(at(27, 29), (zt_argb{255, 0, 0, 0}));
    EXPECT_EQ(at(32, 30), (zt_argb{255, 0, 0, 0}));
}

TEST_F(SkenoDrawTest, CircleAndEllipseRadiiFromTheSecondPoint)
{
    setcolour({255, 255, 0, 0}, 0);
    // The second point straight below the centre: the radius is the vertical distance.
    run(join({idle(0, 0, 2), click(30, 30), click(30, 40), rightpress()}), zt_skeno_drawcircle);
    // The lowest point is checked at y = 39 here and y = 41 below, which leaves y = 40 open.
    for (auto [x, y] : {std::pair{40, 30}, {30, 39}, {20, 30}, {30, 20}})
        EXPECT_EQ(at(x, y).r, 255) << x << "," << y;
    for (auto [x, y] : {std::pair{41, 30}, {30, 41}, {19, 30}, {30, 19}, {30, 30}, {30, 35}})
        EXPECT_EQ(at(x, y).r, 0) << x << "," << y << ": neither outside nor on the radius";

    // The red circle is still in the picture, so the ellipse is drawn in green and only that
    // channel is read. Its radii are the two distances taken apart: 42 - 30 = 12 across and 35 -
    // 30 = 5 down.
    setcolour({255, 0, 255, 0}, 0);
    run(join({idle(0, 0, 2), click(30, 30), click(42, 35), rightpress()}), zt_skeno_drawelipse);
    for (auto [x, y] : {std::pair{42, 30}, {30, 34}, {18, 30}, {30, 25}})
        EXPECT_EQ(at(x, y).g, 255) << x << "," << y;
    for (auto [x, y] : {std::pair{43, 30}, {30, 36}, {17, 30}, {30, 24}})
        EXPECT_EQ(at(x, y).g, 0) << x << "," << y;
}

TEST_F(SkenoDrawTest, StraightCurveStopsShortOfItsEnd)
{
    setcolour({255, 255, 0, 0}, 0);
    // The two ends are clicked first and the bend last, while zt_skeno_curvepoints below takes the
    // bend between the ends.
    run(join({idle(0, 0, 2), click(10, 20), click(50, 20), click(30, 20), rightpress()}), zt_skeno_drawcurve);
    float xs[ZT_SKENO_CURVE], ys[ZT_SKENO_CURVE];
    zt_skeno_curvepoints(10, 20, 30, 20, 50, 20, xs, ys);
    ASSERT_LT(xs[8], 49.0f) << "the last sample joined";
    EXPECT_EQ(at(10, 20).r, 255);
    EXPECT_EQ(at(30, 20).r, 255);
    // The samples are floats, so the checks keep one pixel away from xs[8] on either side and
    // don't depend on how it is rounded.
    EXPECT_EQ(at(static_cast<int>(xs[8]) - 1, 20).r, 255);
    for (int x = static_cast<int>(xs[8]) + 1; x < 64; x++)
        EXPECT_EQ(at(x, 20).r, 0) << "short of B, at " << x;
    for (int x = 0; x < 64; x++)
        EXPECT_EQ(at(x, 19).r + at(x, 21).r, 0) << "straight, at " << x;
}

TEST_F(SkenoDrawTest, RightPressBeforeTheSecondPointDrawsNothing)
{
    setcolour({255, 255, 0, 0}, 0);
    run(join({idle(0, 0, 2), click(10, 10), idle(20, 20, 2), rightpress()}), zt_skeno_drawline);
    // A line from (10, 10) to the pointer at (20, 20) would lie on this diagonal.
    for (int i = 0; i < 64; i++)
        EXPECT_EQ(at(i, i).r, 0);
    EXPECT_NE(ptr_tskeno->undobitmap, nullptr) << "the undo step is taken first";
}

} // namespace
