// Depth conversion, texture formats, the script packers and colour reduction.
#include "tests/support/zt_bindtest.hpp"
#include "tests/support/zt_picturetest.hpp"

#include "engine/image/zt_bitmap.hpp"

#include <cstring>
#include <vector>

namespace {
// Pins the exact values that pictures hold after a change of depth or format. Each Convert test
// builds tiny pictures of its own, converts them in place, reads back single pixels, raw values or
// palette entries, and frees them. A conversion overwrites its input, so a test that needs the
// same start twice takes a copy first. The ConvertBind test reaches the packers through their
// script names instead: args loads the parameters, runint makes the call, and values handed back
// are read from the parameter slots.
class Convert : public ZtPictureTest
{};

TEST_F(Convert, DepthsNarrowAndWidenWithoutRounding)
{
    zt_tbitmap* b = zt_bitmap_create("c", 1, 1, 24);
    zt_bitmap_drawpixel(b, 0, 0, 255, 255, 255, 255, 0, 255, 255, 255, 255);
    zt_bitmap_convert(b, 16);
    zt_bitmap_convert(b, 24);
    // Sixteen bits keep 5, 6 and 5 bits of red, green and blue, and widening fills the lost low
    // bits with zeros: 255 becomes 31, then 31 * 8 = 248, while green becomes 63 * 4 = 252.
    EXPECT_EQ(zt_testpixel(b, 0, 0), (zt_argb{255, 248, 252, 248}));
    zt_bitmap_convert(b, 16);
    const int v = zt_bitmap_getrawpixel(b, 0, 0);
    // Going up to 32 bits and back must return the same raw value, since widening only appends
    // bits that narrowing drops again.
    zt_bitmap_convert(b, 32);
    zt_bitmap_convert(b, 16);
    EXPECT_EQ(zt_bitmap_getrawpixel(b, 0, 0), v);
    // 12 is not a depth that the conversion accepts, so the picture stays at 16 bits.
    zt_bitmap_convert(b, 12);
    EXPECT_EQ(zt_bitmap_getbitpixel(b), 16);
    zt_bitmap_free(b);

    // 8 bits to 16 takes the palette's stored copy, stale or not; to 24 drops alpha.
    zt_tbitmap* p = zt_bitmap_create("p", 1, 1, 8);
    zt_bitmap_setpalette(p, 0, 9, 255, 0, 0);
    // The 16-bit copies start after 256 entries of 4 bytes, at offset 1024, low byte first.
    // Writing 0x1234 there makes entry 0 disagree with its own red, so the result shows which of
    // the two was read.
    static_cast<unsigned char*>(zt_bitmap_getptrpalette(p))[1024] = 0x34;
    static_cast<unsigned char*>(zt_bitmap_getptrpalette(p))[1025] = 0x12;
    zt_tbitmap* q = zt_bitmap_copy(p);
    zt_bitmap_convert(p, 16);
    EXPECT_EQ(zt_bitmap_getrawpixel(p, 0, 0), 0x1234);
    zt_bitmap_convert(q, 32);
    EXPECT_EQ(zt_testpixel(q, 0, 0), (zt_argb{9, 255, 0, 0}));
    // The picture is packed before the next conversion, which therefore has to unpack it first and
    // leave it at level 0.
    zt_bitmap_crunch(q, 3);
    zt_bitmap_convert(q, 24);
    EXPECT_EQ(zt_testpixel(q, 0, 0), (zt_argb{255, 255, 0, 0}));
    EXPECT_EQ(zt_bitmap_getcrunch(q), 0);
    zt_bitmap_free(p);
    zt_bitmap_free(q);
}

TEST_F(Convert, TextureFormats)
{
    zt_tbitmap* b = zt_bitmap_create("t", 2, 1, 32);
    zt_bitmap_drawpixel(b, 0, 0, 255, 255, 255, 255, 0, 255, 255, 255, 255);
    zt_bitmap_drawpixel(b, 1, 0, 127, 0, 0, 0, 0, 255, 255, 255, 255);
    zt_tbitmap* c = zt_bitmap_copy(b);
    zt_bitmap_converttoargb16(b);
    EXPECT_EQ(zt_bitmap_getbitpixel(b), 16);
    EXPECT_EQ(zt_bitmap_getrawpixel(b, 0, 0), 0xFFFF);
    zt_bitmap_convertfromargb16(b);
    // Four bits a channel turn 255 into 15, and reading back gives 15 * 16 = 240, for alpha as
    // well.
    EXPECT_EQ(zt_testpixel(b, 0, 0), (zt_argb{240, 240, 240, 240}));
    zt_bitmap_converttoargb15(c);
    // One bit is left for alpha, so 127 clears it. A set bit reads back as 128, not 255.
    EXPECT_EQ(zt_bitmap_getrawpixel(c, 1, 0) & 0x8000, 0);
    zt_bitmap_convertfromargb15(c);
    EXPECT_EQ(zt_testpixel(c, 0, 0).a, 128);
    // Only 16-bit pictures are read back.
    zt_bitmap_convertfromargb15(c);
    EXPECT_EQ(zt_bitmap_getbitpixel(c), 32);
    zt_bitmap_free(b);
    zt_bitmap_free(c);
}

TEST_F(Convert, YuvConversions)
{
    int r, g, b;
    // Y runs from 16 for black to 235 for white, and 128 in U and V means no colour, so the two
    // ends must stretch to exactly 0 and 255.
    zt_bitmap_pixelconvertyuvtorgb(16, 128, 128, &r, &g, &b);
    EXPECT_EQ(std::vector<int>({r, g, b}), std::vector<int>({0, 0, 0}));
    zt_bitmap_pixelconvertyuvtorgb(235, 128, 128, &r, &g, &b);
    EXPECT_EQ(std::vector<int>({r, g, b}), std::vector<int>({255, 255, 255}));
}

TEST_F(Convert, Convert8ClustersAndLeavesUnusedEntriesGreen)
{
    zt_tbitmap* b = zt_bitmap_create("c", 4, 1, 24);
    const int colours[4][3] = {{255, 0, 0}, {0, 0, 255}, {255, 0, 0}, {10, 200, 30}};
    for (int x = 0; x < 4; x++)
        zt_bitmap_drawpixel(b, x, 0, 255, colours[x][0], colours[x][1], colours[x][2], 0, 255, 255, 255, 255);
    zt_bitmap_convert(b, 8);
    EXPECT_EQ(zt_bitmap_getbitpixel(b), 8);
    EXPECT_EQ(zt_bitmap_getrawpixel(b, 0, 0), zt_bitmap_getrawpixel(b, 2, 0));
    EXPECT_NE(zt_bitmap_getrawpixel(b, 0, 0), zt_bitmap_getrawpixel(b, 1, 0));
    int a, r, g, bl;
    zt_bitmap_getpalette(b, 200, &a, &r, &g, &bl);
    EXPECT_EQ((zt_argb{a, r, g, bl}), (zt_argb{0, 0, 135, 0}));
    // Clustering may shift a colour slightly, so only the step of 16 is compared: any green from
    // 192 to 207 passes.
    EXPECT_EQ(zt_testpixel(b, 3, 0).g / 16, 200 / 16);
    // Converting an 8-bit picture to 8 bits keeps its palette.
    zt_bitmap_setpalette(b, 200, 1, 2, 3, 4);
    zt_bitmap_convert(b, 8);
    zt_bitmap_getpalette(b, 200, &a, &r, &g, &bl);
    EXPECT_EQ(a, 1);
    zt_bitmap_free(b);
}

TEST_F(Convert, LimitColorKeepsPopularColoursExactly)
{
    // 130 pixels in three colours of distinct keys: not coarsened, each entry the exact colour.
    zt_tbitmap* b = zt_bitmap_create("l", 130, 1, 24);
    for (int x = 0; x < 130; x++) {
        // The colours get 100, 20 and 10 pixels. These distinct counts fix their order of
        // popularity, which puts the red of 200 in entry 0.
        const int c = x < 100 ? 0 : x < 120 ? 1 : 2;
        zt_bitmap_drawpixel(b, x, 0, 255, c == 0 ? 200 : 8, c == 1 ? 96 : 0, c == 2 ? 40 : 0, 0, 255, 255, 255, 255);
    }
    zt_bitmap_limitcolor(b, 4);
    EXPECT_EQ(zt_bitmap_getbitpixel(b), 8);
    EXPECT_EQ(zt_testpixel(b, 0, 0), (zt_argb{255, 200, 0, 0}));
    EXPECT_EQ(zt_testpixel(b, 110, 0), (zt_argb{255, 8, 96, 0}));
    EXPECT_EQ(zt_testpixel(b, 125, 0), (zt_argb{255, 8, 0, 40}));
    // The fourth entry takes the lowest unused key: black; entries from 4 on copy entry 0.
    int a, r, g, bl;
    zt_bitmap_getpalette(b, 3, &a, &r, &g, &bl);
    EXPECT_EQ((zt_argb{a, r, g, bl}), (zt_argb{255, 0, 0, 0}));
    zt_bitmap_getpalette(b, 77, &a, &r, &g, &bl);
    EXPECT_EQ((zt_argb{a, r, g, bl}), (zt_argb{255, 200, 0, 0}));
    zt_bitmap_free(b);

    zt_tbitmap* c = zt_bitmap_create("l", 3, 3, 24);
    // A limit of 300 is more than a palette can hold and leaves the picture alone, while 1 is
    // still accepted.
    zt_bitmap_limitcolor(c, 300);
    EXPECT_EQ(zt_bitmap_getbitpixel(c), 24);
    zt_bitmap_limitcolor(c, 1);
    EXPECT_EQ(zt_bitmap_getbitpixel(c), 8);
    zt_bitmap_free(c);
}

TEST_F(Convert, DitherAgainstItselfChangesNothing)
{
    zt_tbitmap* b = zt_bitmap_create("d", 8, 4, 8);
    for (int i = 0; i < 32; i++)
        zt_bitmap_setrawpixel(b, i % 8, i / 8, i * 7);
    zt_tbitmap* reference = zt_bitmap_copy(b);
    zt_bitmap_dither(b, reference);
    // Colours are compared rather than indexes, because two palette entries of the same colour
    // would be equally good matches.
    for (int i = 0; i < 32; i++)
        EXPECT_EQ(zt_testpixel(b, i % 8, i / 8), zt_testpixel(reference, i % 8, i / 8));
    zt_bitmap_free(b);
    zt_bitmap_free(reference);
}

TEST_F(Convert, CountsDistinctColours)
{
    zt_tbitmap* p = zt_bitmap_create("p", 2, 2, 8);
    // With a cleared palette the entries share one colour, so the four pixels count as one
    // whatever their indexes.
    std::memset(zt_bitmap_getptrpalette(p), 0, ZT_BITMAP_PALETTEBLOCK);
    EXPECT_EQ(zt_bitmap_getnbcolor(p), 1);
    zt_tbitmap* b = zt_bitmap_create("b", 3, 1, 32);
    // The two pixels not drawn keep their zeros and count as one colour beside this one.
    zt_bitmap_drawpixel(b, 1, 0, 200, 1, 2, 3, 0, 255, 255, 255, 255);
    EXPECT_EQ(zt_bitmap_getnbcolor(b), 2);
    zt_bitmap_free(p);
    zt_bitmap_free(b);
}

class ConvertBind : public ZtBindTest
{
protected:
    void SetUp() override
    {
        ZtBindTest::SetUp();
        zt_bitmap_ginstall(nullptr);
    }
};

TEST_F(ConvertBind, Packers)
{
    // The 15-bit form keeps five bits of green and sets the top bit: 0x07E0 becomes 0x03E0 +
    // 0x8000 = 0x83E0. The way back cannot restore the sixth green bit and gives 0x07C0.
    struct packer
    {
        const char* name;
        int argument, want;
    } cases[] = {{"zt_bitmap_pixelconvert16to15", 0xFFFF, 0xFFFF},
                 {"zt_bitmap_pixelconvert16to15", 0x07E0, 0x83E0},
                 {"zt_bitmap_pixelconvert15to16", 0x83E0, 0x07C0}};
    for (const packer& p : cases) {
        args(p.argument);
        EXPECT_EQ(runint(p.name), p.want) << p.name;
    }
    args(255, 255, 255);
    EXPECT_EQ(runint("zt_bitmap_pixelconvert24to16"), 0xFFFF);
    args(255, 255, 255);
    EXPECT_EQ(runint("zt_bitmap_pixelconvert24to16cpu"), 0xFFFF);
    // Y travels unmasked, U and V lose their low four bits.
    args(200, 0x37, 0x9B);
    const int packed = runint("zt_bitmap_pixelconvertyuv24to16");
    // The three zeros are slots that the call overwrites with Y, U and V. Slot 0 holds the packed
    // value, so the results are read from 1 to 3.
    args(packed, 0, 0, 0);
    EXPECT_EQ(runint("zt_bitmap_pixelconvertyuv16to24"), 0);
    EXPECT_EQ(zt_plugin_callbackgetintparameter(1), 200);
    EXPECT_EQ(zt_plugin_callbackgetintparameter(2), 0x30);
    EXPECT_EQ(zt_plugin_callbackgetintparameter(3), 0x90);
}
} // namespace
