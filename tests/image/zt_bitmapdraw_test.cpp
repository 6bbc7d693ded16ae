// Blend modes and drawing into pictures: the factor rule, the per-mode formulas, the mask, the
// palette match, and the clipping of every primitive.
#include "tests/support/zt_picturetest.hpp"

#include "engine/core/zt_mem.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/image/zt_bitmap.hpp"

#include <cmath>
#include <limits>
#include <vector>

namespace {
// Pins the integer results of blending and drawing, mostly on pictures of one pixel or one row,
// where a whole result fits in a short list. Colours are passed as alpha, red, green and blue,
// then comes the mode, then four factors for which 255 means full strength. The expected values
// count on new pictures starting as zeros. Many tests draw in mode 2, which adds, so that a
// pixel's value tells how often it was hit. The channel mask and the font table are global, and
// the tests that change them set them again before they end.
class Draw : public ZtPictureTest
{
protected:
    // The red channel of a one-row 32-bit picture.
    static std::vector<int> reds(zt_tbitmap* b)
    {
        std::vector<int> out;
        for (int x = 0; x < b->sizex; x++)
            out.push_back(zt_testpixel(b, x, 0).r);
        return out;
    }
};

TEST_F(Draw, FactorRule)
{
    // Input is clamped to 0 to 255, and the top of the range is raised by one: 192 stays, 193
    // gives 194 and 255 gives 256. A full factor then survives a division by 256 without loss.
    const int cases[][2] = {{-1, 0}, {0, 0}, {192, 192}, {193, 194}, {255, 256}, {1000, 256}};
    for (const auto& c : cases)
        EXPECT_EQ(zt_bitmap_blendfactor(c[0]), c[1]) << c[0];
    // Full factors make modulation exact.
    for (int s = 0; s < 256; s += 17) {
        EXPECT_EQ(zt_bitmap_blendchannel(1, s, 40, 256, 0), zt_bitmap_blendchannel(0, s, 40, 256, 0));
        EXPECT_EQ(zt_bitmap_blendchannel(3, s, 40, 256, 0), zt_bitmap_blendchannel(2, s, 40, 256, 0));
    }
}

TEST_F(Draw, ChannelFormulas)
{
    struct blendcase
    {
        // Results are held within 0 to 255 and fractions are dropped. In mode 2, 100 + 200 gives
        // 255. In mode 8 with weight 201, (100 * 201 + 11 * 55) / 256 is 80.9 and gives 80. The
        // three mode 8 rows are the red, green and blue of the next test.
        int mode, s, d, f, w, want;
    } cases[] = {{2, 100, 200, 256, 0, 255}, {4, 100, 50, 256, 0, 0},  {5, 100, 50, 128, 0, 0},
                 {3, 100, 50, 128, 0, 100},  {1, 200, 9, 128, 0, 100}, {8, 100, 11, 0, 201, 80},
                 {8, 50, 213, 0, 201, 85},   {8, 25, 51, 0, 201, 30},  {9, 200, 0, 128, 256, 100}};
    for (const blendcase& c : cases)
        EXPECT_EQ(zt_bitmap_blendchannel(c.mode, c.s, c.d, c.f, c.w), c.want) << c.mode << " " << c.s;
}

TEST_F(Draw, PixelAlphaBlendExample)
{
    zt_tbitmap* b = zt_bitmap_create("p", 1, 1, 32);
    zt_bitmap_drawpixel(b, 0, 0, 255, 11, 213, 51, 0, 255, 255, 255, 255);
    zt_bitmap_drawpixel(b, 0, 0, 200, 100, 50, 25, 8, 255, 255, 255, 255);
    // Alpha 200 becomes the weight 201 by the factor rule, and the stored alpha equals that
    // weight, not the 200 passed in.
    EXPECT_EQ(zt_testpixel(b, 0, 0), (zt_argb{201, 80, 85, 30}));
    zt_bitmap_free(b);
}

TEST_F(Draw, PixelClipsClampsAndFallsBackToCopy)
{
    zt_tbitmap* b = zt_bitmap_create("p", 2, 2, 32);
    zt_bitmap_drawpixel(b, 2, 0, 255, 1, 1, 1, 0, 255, 255, 255, 255);
    zt_bitmap_drawpixel(b, 0, -1, 255, 1, 1, 1, 0, 255, 255, 255, 255);
    // All 16 bytes are scanned because an unclipped write at x = 2 would land on the first pixel
    // of the next row, not outside the picture.
    for (int i = 0; i < 16; i++)
        EXPECT_EQ(static_cast<unsigned char*>(zt_bitmap_getpicture(b))[i], 0);
    // Mode 12 has no formula, so the colour is copied as it is: the zero factors are ignored and
    // alpha 300 is clamped to 255.
    zt_bitmap_drawpixel(b, 1, 1, 300, 7, 8, 9, 12, 0, 0, 0, 0);
    EXPECT_EQ(zt_testpixel(b, 1, 1), (zt_argb{255, 7, 8, 9}));
    zt_bitmap_free(b);
}

TEST_F(Draw, MaskLimitsOnlyThePixelPrimitive)
{
    zt_tbitmap* b = zt_bitmap_create("p", 1, 1, 32);
    zt_bitmap_drawpixel(b, 0, 0, 10, 20, 30, 40, 0, 255, 255, 255, 255);
    // Mask 2 lets only red through, so the other three channels keep their old values; mask 0
    // below blocks all four.
    zt_bitmap_setglobalflag(2);
    zt_bitmap_drawpixel(b, 0, 0, 99, 99, 99, 99, 0, 255, 255, 255, 255);
    EXPECT_EQ(zt_testpixel(b, 0, 0), (zt_argb{10, 99, 30, 40}));
    zt_bitmap_setglobalflag(0);
    zt_bitmap_drawpixel(b, 0, 0, 1, 1, 1, 1, 0, 255, 255, 255, 255);
    EXPECT_EQ(zt_testpixel(b, 0, 0), (zt_argb{10, 99, 30, 40}));
    // A box ignores the mask: it writes all four channels although the mask is still 0.
    zt_bitmap_drawbox(b, 0, 0, 1, 1, 1, 2, 3, 4, 0, 255, 255, 255, 255);
    EXPECT_EQ(zt_testpixel(b, 0, 0), (zt_argb{1, 2, 3, 4}));
    zt_bitmap_setglobalflag(15);
    zt_bitmap_free(b);
}

TEST_F(Draw, EightBitPicturesTakeTheFirstNearestEntry)
{
    zt_tbitmap* b = zt_bitmap_create("p", 1, 1, 8);
    for (int i = 0; i < 256; i++)
        zt_bitmap_setpalette(b, i, 255, 255, 255, 255);
    zt_bitmap_setpalette(b, 40, 255, 10, 10, 10);
    // Entry 30 is set after entry 40, so the match below can only come from the lower index, not
    // from the order in which the entries were written.
    zt_bitmap_setpalette(b, 30, 255, 10, 10, 10);
    zt_bitmap_setrawpixel(b, 0, 0, 40);
    // Alpha 127 in mode 6 leaves the index, even though entry 30 has the same colour.
    zt_bitmap_drawpixel(b, 0, 0, 127, 10, 10, 10, 6, 255, 255, 255, 255);
    EXPECT_EQ(zt_bitmap_getrawpixel(b, 0, 0), 40);
    zt_bitmap_drawpixel(b, 0, 0, 128, 10, 10, 10, 6, 255, 255, 255, 255);
    EXPECT_EQ(zt_bitmap_getrawpixel(b, 0, 0), 30);
    zt_bitmap_free(b);
}

TEST_F(Draw, SixteenBitPixelsSurviveACopyUnchanged)
{
    zt_tbitmap* b = zt_bitmap_create("p", 1, 1, 16);
    // The step is odd, so the low bits vary as well as the high ones and each colour field takes
    // many values.
    for (int v = 0; v < 65536; v += 251) {
        zt_bitmap_setrawpixel(b, 0, 0, v);
        const zt_argb c = zt_testpixel(b, 0, 0);
        zt_bitmap_drawpixel(b, 0, 0, c.a, c.r, c.g, c.b, 0, 255, 255, 255, 255);
        EXPECT_EQ(zt_bitmap_getrawpixel(b, 0, 0), v);
    }
    zt_bitmap_free(b);
}

TEST_F(Draw, LinesPlaceTheirPointsAndClip)
{
    zt_tbitmap* b = zt_bitmap_create("p", 6, 1, 32);
    // A line of length 4 places five points 4/5 apart from its start. They fall at 0, 0.8, 1.6,
    // 2.4 and 3.2, which cut to 0, 0, 1, 2 and 3: column 0 is hit twice and the end is not
    // reached.
    zt_bitmap_drawline(b, 0, 0, 4, 0, 255, 10, 0, 0, 2, 255, 255, 255, 255);
    EXPECT_EQ(reds(b), std::vector<int>({20, 10, 10, 10, 0, 0}));
    zt_tbitmap* c = zt_bitmap_create("p", 6, 1, 32);
    // From the other end the points are 4, 3.2, 2.4, 1.6 and 0.8, so each column from 0 to 4 is
    // hit once. Swapping the ends of a line therefore changes its pixels.
    zt_bitmap_drawline(c, 4, 0, 0, 0, 255, 10, 0, 0, 2, 255, 255, 255, 255);
    EXPECT_EQ(reds(c), std::vector<int>({10, 10, 10, 10, 10, 0}));
    zt_tbitmap* d = zt_bitmap_create("p", 6, 1, 32);
    zt_bitmap_drawline(d, 3, 0, 3, 0, 255, 10, 0, 0, 2, 255, 255, 255, 255);
    zt_bitmap_drawline(d, -9, 0, -1, 0, 255, 10, 0, 0, 2, 255, 255, 255, 255);
    const float inf = std::numeric_limits<float>::infinity();
    zt_bitmap_drawline(d, 0, 0, inf, 0, 255, 10, 0, 0, 2, 255, 255, 255, 255);
    zt_bitmap_drawline(d, NAN, 0, 2, 0, 255, 10, 0, 0, 2, 255, 255, 255, 255);
    zt_bitmap_drawline(d, -1e30f, -1e30f, 1e30f, 1e30f, 255, 10, 0, 0, 2, 255, 255, 255, 255);
    // Exactly 10 means that the line without length drew its one point, and that none of the four
    // lines after it touched this column, whether off the picture, infinite, not a number or huge.
    EXPECT_EQ(reds(d)[3], 10);
    for (zt_tbitmap* p : {b, c, d})
        zt_bitmap_free(p);
}

TEST_F(Draw, LongLinesStayInsideThePicture)
{
    zt_tbitmap* b = zt_bitmap_create("p", 7, 5, 16);
    const float ends[][4] = {{-100, -50, 200, 80}, {3, -1000, 3, 1000}, {-1e9f, 2, 1e9f, 3}, {6.9f, 4.9f, 0, 0}};
    for (const auto& e : ends)
        zt_bitmap_drawline(b, e[0], e[1], e[2], e[3], 255, 255, 255, 255, 0, 255, 255, 255, 255);
    // Only the vertical line at x = 3 crosses this pixel. It starts 1000 rows above the picture,
    // so clipping must drop the outside part without losing the visible one.
    EXPECT_EQ(zt_bitmap_getrawpixel(b, 3, 0), 0xFFFF);
    zt_bitmap_free(b);
}

TEST_F(Draw, BoxesOrderTheirCornersAndExcludeTheFarEdges)
{
    zt_tbitmap* b = zt_bitmap_create("p", 8, 1, 32);
    // The third and fourth numbers are sizes and may be negative: 5 with -3 spans 2 to 5, and
    // without the far edge that paints columns 2, 3 and 4.
    zt_bitmap_drawbox(b, 5, 0, -3, 1, 255, 9, 0, 0, 0, 255, 255, 255, 255);
    EXPECT_EQ(reds(b), std::vector<int>({0, 0, 9, 9, 9, 0, 0, 0}));
    zt_bitmap_drawbox(b, 0, 0, 0, 1, 255, 50, 0, 0, 0, 255, 255, 255, 255);
    // 2147483600 + 1000 does not fit an int. The sum must not wrap round into the picture, nor may
    // the one below at the negative end.
    zt_bitmap_drawbox(b, 2147483600, 0, 1000, 1, 255, 50, 0, 0, 0, 255, 255, 255, 255);
    zt_bitmap_drawbox(b, -2147483600, 0, -1000, 1, 255, 50, 0, 0, 0, 255, 255, 255, 255);
    EXPECT_EQ(reds(b), std::vector<int>({0, 0, 9, 9, 9, 0, 0, 0}));
    zt_bitmap_free(b);
}

TEST_F(Draw, BlocksClipAtBothPictures)
{
    zt_tbitmap* source = zt_bitmap_create("s", 8, 1, 32);
    // Each source pixel holds its column plus one, so a value names the column it came from and 0
    // means that nothing was drawn.
    for (int x = 0; x < 8; x++)
        zt_bitmap_drawpixel(source, x, 0, 255, x + 1, 0, 0, 0, 255, 255, 255, 255);
    zt_tbitmap* b = zt_bitmap_create("d", 10, 1, 32);
    // The source rectangle starts at -5, so the first five columns have nothing to copy and source
    // column 0 lands on column 5.
    zt_bitmap_drawbitmapblock(b, 0, 0, -5, 0, 10, 1, source, 0, 255, 255, 255, 255);
    EXPECT_EQ(reds(b), std::vector<int>({0, 0, 0, 0, 0, 1, 2, 3, 4, 5}));
    zt_tbitmap* c = zt_bitmap_create("d", 3, 1, 32);
    // Here the target starts at -2, so source columns 0 and 1 are cut off and column 2, which
    // holds 3, comes first.
    zt_bitmap_drawbitmapblock(c, -2, 0, 0, 0, 8, 1, source, 0, 255, 255, 255, 255);
    EXPECT_EQ(reds(c), std::vector<int>({3, 4, 5}));
    for (zt_tbitmap* p : {source, b, c})
        zt_bitmap_free(p);
}

TEST_F(Draw, BlockDepthsAndAlpha)
{
    zt_tbitmap* source = zt_bitmap_create("s", 1, 1, 8);
    zt_bitmap_setpalette(source, 0, 77, 1, 2, 3);
    zt_tbitmap* b = zt_bitmap_create("d", 1, 1, 32);
    zt_bitmap_drawbitmap(b, 0, 0, source, 0, 255, 255, 255, 255);
    EXPECT_EQ(zt_testpixel(b, 0, 0), (zt_argb{77, 1, 2, 3}));
    // A 24-bit source counts as opaque: mode 6 draws it.
    zt_tbitmap* opaque = zt_bitmap_create("s", 1, 1, 24);
    zt_bitmap_drawbitmap(b, 0, 0, opaque, 6, 255, 255, 255, 255);
    EXPECT_EQ(zt_testpixel(b, 0, 0), (zt_argb{255, 0, 0, 0}));
    // Mode 8 of the block weighs by the source alpha alone and stores the mean alpha.
    zt_bitmap_setpalette(source, 0, 128, 200, 200, 200);
    // Alpha 128 weighs 200 down to 200 * 128 / 256 = 100 over the black left by the last draw. The
    // zero factors have no effect, and the alpha is (128 + 255) / 2, cut to 191.
    zt_bitmap_drawbitmap(b, 0, 0, source, 8, 0, 0, 0, 0);
    EXPECT_EQ(zt_testpixel(b, 0, 0), (zt_argb{191, 100, 100, 100}));
    for (zt_tbitmap* p : {source, b, opaque})
        zt_bitmap_free(p);
}

TEST_F(Draw, ZoomRepeatsSamplesAndNeverLeavesTheSource)
{
    zt_tbitmap* source = zt_bitmap_create("s", 4, 4, 32);
    // The value x * 10 + y encodes both coordinates, so a swapped axis shows up too.
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 4; x++)
            zt_bitmap_drawpixel(source, x, y, 255, x * 10 + y, 0, 0, 0, 255, 255, 255, 255);
    zt_tbitmap* b = zt_bitmap_create("d", 8, 8, 32);
    // Each source pixel covers 2 x 2 target pixels: target (5, 3) reads source (2, 1), which holds
    // 21.
    zt_bitmap_drawbitmapzoom(b, 0, 0, 8, 8, 0, 0, 4, 4, source, 0, 255, 255, 255, 255);
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++)
            EXPECT_EQ(zt_testpixel(b, x, y).r, (x / 2) * 10 + y / 2);
    // Clipped on every side, with odd steps: samples hold the source's edge.
    zt_tbitmap* c = zt_bitmap_create("d", 5, 5, 32);
    zt_bitmap_drawbitmapzoom(c, -3, -2, 11, 9, -1, -1, 7, 6, source, 2, 255, 255, 255, 255);
    // Mode 0 overwrites what the additive call left. The rectangle starts at the last source
    // pixel, (3, 3), so the corner reads 33. The call after it has no width and must draw nothing,
    // or the corner would become 0.
    zt_bitmap_drawbitmapzoom(c, 0, 0, 5, 5, 3, 3, 1000, 1000, source, 0, 255, 255, 255, 255);
    zt_bitmap_drawbitmapzoom(c, 0, 0, 0, 5, 0, 0, 4, 4, source, 0, 255, 255, 255, 255);
    EXPECT_EQ(zt_testpixel(c, 0, 0).r, 33);
    for (zt_tbitmap* p : {source, b, c})
        zt_bitmap_free(p);
}

TEST_F(Draw, BrushStampsAlongTheLine)
{
    zt_tbitmap* brush = zt_bitmap_create("brush", 8, 8, 32);
    // The brush holds red 1 and is stamped in mode 2, so each pixel counts the stamps that covered
    // it.
    zt_bitmap_drawbox(brush, 0, 0, 8, 8, 255, 1, 0, 0, 0, 255, 255, 255, 255);
    zt_tbitmap* b = zt_bitmap_create("d", 40, 8, 32);
    zt_bitmap_drawbitmapline(b, 0, 4, 30, 4, brush, 2, 255, 255, 255, 255);
    // 11 stamps 30/11 apart at x = 0, 2, 5, 8, ..., 27, centred: the first two are cut at the
    // left edge (4 and 6 columns), the other nine cover 8 columns each.
    EXPECT_EQ(zt_testpixel(b, 0, 4).r, 2);
    int total = 0;
    for (int x = 0; x < 40; x++)
        total += zt_testpixel(b, x, 4).r;
    EXPECT_EQ(total, 4 + 6 + 9 * 8);
    // The last stamp, at x = 27, covers columns 23 to 30, so 31 is the first column left
    // untouched.
    EXPECT_EQ(zt_testpixel(b, 31, 4).r, 0);
    zt_bitmap_drawbitmapline(b, 0, 4, 30, 4, nullptr, 2, 255, 255, 255, 255);
    zt_bitmap_free(brush);
    zt_bitmap_free(b);
}

TEST_F(Draw, TextDrawsCellsAndReplacesControlCharacters)
{
    // The sheet has 6 rows of 16 cells, each 4 x 6 pixels, for the codes 32 to 127. 'A' is 65, so
    // its cell is number 33: column 1 of row 2.
    zt_tbitmap* glyphs = zt_bitmap_create("font", 16 * 4, 6 * 6, 32);
    // Each glyph's cell holds its code in red at its top-left pixel.
    for (int g = 0; g < 96; g++)
        zt_bitmap_drawpixel(glyphs, (g % 16) * 4, (g / 16) * 6, 255, g + 32, 0, 0, 0, 255, 255, 255, 255);
    zt_twinboxfont font{glyphs, 4, 6, 0, {}};
    // The advance of 5 is one more than the cell width, so the second character starts at x = 5,
    // not at 4.
    for (int c = 0; c < 128; c++)
        font.cellsize[c] = 5;
    ptr_twinbox.font = &font;
    ptr_twinbox.nbfont = 1;
    zt_tbitmap* b = zt_bitmap_create("d", 12, 6, 32);
    zt_bitmap_drawtext(b, 0, 0, "A\n", 0, 0, 255, 255, 255, 255);
    EXPECT_EQ(zt_testpixel(b, 0, 0).r, 'A');
    EXPECT_EQ(zt_testpixel(b, 5, 0).r, '.');
    // Font 1 does not exist while nbfont is 1, so nothing is drawn and the 'A' stays.
    zt_bitmap_drawtext(b, 0, 0, "Z", 1, 0, 255, 255, 255, 255);
    EXPECT_EQ(zt_testpixel(b, 0, 0).r, 'A');
    // The font is a local variable, so the global pointer to it must be cleared before the test
    // returns.
    ptr_twinbox.font = nullptr;
    ptr_twinbox.nbfont = 0;
    zt_bitmap_free(glyphs);
    zt_bitmap_free(b);
}

TEST_F(Draw, DrawingUnpacksPackedPictures)
{
    zt_tbitmap* b = zt_bitmap_create("d", 4, 4, 16);
    zt_tbitmap* s = zt_bitmap_create("s", 4, 4, 16);
    zt_bitmap_crunch(b, 2);
    zt_bitmap_crunch(s, 4);
    zt_bitmap_drawbitmap(b, 0, 0, s, 0, 255, 255, 255, 255);
    EXPECT_EQ(zt_bitmap_getcrunch(b), 0);
    // The source is unpacked in place as well, so drawing from a picture changes its stored form.
    EXPECT_EQ(zt_bitmap_getcrunch(s), 0);
    zt_bitmap_free(b);
    zt_bitmap_free(s);
}
} // namespace
