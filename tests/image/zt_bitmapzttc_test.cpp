/*
 * Compresses pictures into blocks of 4 x 4 pixels and checks sizes, exact bytes and decoded
 * colours. Mode 0 stores 8 bytes a tile: two RGB565 end colours, low byte first, then a two-bit
 * index per pixel. Modes 1 and 2 put 8 bytes of alpha in front, and -1 lets the encoder choose.
 * The tests encode into a buffer of the reported size and pass the same mode to the decoder,
 * because the stream does not record it; the decoder also sets the depth of the target picture.
 */
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_bitmapzttc.hpp"
#include "tests/support/zt_picturetest.hpp"
#include "tests/support/zt_testenv.hpp"

#include <vector>

namespace {
using Bytes = std::vector<unsigned char>;

class BitmapZttcTest : public ZtPictureTest
{
protected:
    // Size and conversion get the same mode, so with -1 both have to reach the same choice or the
    // buffer would not fit. The mode actually used is returned through used, since a caller needs
    // it for decoding.
    Bytes encode(zt_tbitmap* p, int mode, int* used = nullptr)
    {
        Bytes out(static_cast<size_t>(zt_bitmap_getzttcsize(p, mode)));
        const int m = zt_bitmap_converttozttc(p, out.data(), mode);
        if (used != nullptr)
            *used = m;
        return out;
    }
    // The colour is captured by reference, which is enough because the picture is filled before
    // the call returns. The caller frees the picture.
    zt_tbitmap* flat(int w, int h, zt_argb c, int bits = 24)
    {
        return zt_testpicture(w, h, bits, [&](int, int) { return c; });
    }
};

TEST_F(BitmapZttcTest, SizesFollowTheTilesAndTheMode)
{
    zt_tbitmap* one = flat(1, 1, {255, 1, 2, 3});
    zt_tbitmap* five = flat(5, 5, {255, 1, 2, 3});
    zt_tbitmap* half = zt_testpicture(4, 4, 32, [](int x, int y) { return zt_argb{x + y == 0 ? 128 : 255, 9, 9, 9}; });
    struct Case
    {
        zt_tbitmap* picture;
        // A 5 x 5 picture takes 2 x 2 tiles, so 32 bytes in mode 0 and 64 with alpha. With -1, an
        // opaque picture costs 8 bytes a tile, while a single pixel of alpha 128 raises that to
        // 16. Unknown modes and a null picture have size 0.
        int mode, size;
    } cases[] = {{one, 0, 8},  {one, 1, 16}, {one, 2, 16}, {five, 0, 32},  {five, 2, 64},
                 {five, 3, 0}, {one, -2, 0}, {one, -1, 8}, {half, -1, 16}, {nullptr, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(zt_bitmap_getzttcsize(c.picture, c.mode), c.size) << c.mode;
    int used = -5;
    encode(half, -1, &used);
    EXPECT_EQ(used, 2);
    unsigned char untouched[16] = {7};
    EXPECT_EQ(zt_bitmap_converttozttc(one, untouched, 3), 0);
    EXPECT_EQ(untouched[0], 7);
    for (zt_tbitmap* p : {one, five, half})
        zt_bitmap_free(p);
}

// A flat tile raises green of the second end colour (exchanging the two) or, from 252 up,
// lowers it; either way it decodes to the flat colour's RGB565 value.
TEST_F(BitmapZttcTest, FlatTilesKeepTheirColour)
{
    struct Case
    {
        zt_argb colour;
        Bytes block;
    } cases[] = {{{255, 100, 100, 100}, {0x4C, 0x63, 0x2C, 0x63, 0x55, 0x55, 0x55, 0x55}},
                 {{255, 10, 252, 10}, {0xE1, 0x0F, 0xC1, 0x0F, 0x00, 0x00, 0x00, 0x00}}};
    for (const Case& c : cases) {
        zt_tbitmap* p = flat(3, 2, c.colour);
        const Bytes block = encode(p, 0);
        // Grey 100 is 0x632C. Raising green gives 0x634C, which goes first, so every index is 1
        // (0x55). Green 252 is already the maximum in 0x0FE1, so 0x0FC1 goes second and the
        // indices are 0. The first value must be the larger, or the decoder would take the
        // three-colour reading.
        EXPECT_EQ(block, c.block);
        zt_tbitmap* back = zt_bitmap_create("Back", 3, 2, 16);
        zt_bitmap_convertfromzttc(back, block.data(), 0);
        // Decoding without alpha turns the 16-bit target into a 24-bit one.
        EXPECT_EQ(zt_bitmap_getbitpixel(back), 24);
        const zt_argb expected = {255, c.colour.r & 0xF8, c.colour.g & 0xFC, c.colour.b & 0xF8};
        for (int i = 0; i < 6; i++)
            EXPECT_EQ(zt_testpixel(back, i % 3, i / 3), expected);
        zt_bitmap_free(p);
        zt_bitmap_free(back);
    }
}

// Alpha layouts: explicit nibbles (255 comes back as 240) and interpolated levels, the uniform
// tile taking the six-level branch.
TEST_F(BitmapZttcTest, AlphaModes)
{
    zt_tbitmap* opaque = flat(4, 4, {255, 40, 80, 120}, 32);
    const Bytes explicitalpha = encode(opaque, 1);
    EXPECT_EQ(Bytes(explicitalpha.begin(), explicitalpha.begin() + 8), Bytes(8, 0xFF));
    zt_tbitmap* back = zt_bitmap_create("Back", 4, 4, 24);
    zt_bitmap_convertfromzttc(back, explicitalpha.data(), 1);
    EXPECT_EQ(zt_bitmap_getbitpixel(back), 32);
    EXPECT_EQ(zt_testpixel(back, 3, 3).a, 240);

    zt_tbitmap* uniform = flat(4, 4, {77, 40, 80, 120}, 32);
    const Bytes interpolated = encode(uniform, 2);
    // Both end values are 77, so index 0 already gives the exact alpha for each pixel.
    EXPECT_EQ(Bytes(interpolated.begin(), interpolated.begin() + 8), (Bytes{77, 77, 0, 0, 0, 0, 0, 0}));
    zt_bitmap_convertfromzttc(back, interpolated.data(), 2);
    EXPECT_EQ(zt_testpixel(back, 2, 1).a, 77);

    // Alphas 0 and 255 over a row: the levels keep both ends exactly.
    zt_tbitmap* ramp = zt_testpicture(4, 4, 32, [](int x, int) { return zt_argb{x * 85, 0, 0, 0}; });
    zt_bitmap_convertfromzttc(back, encode(ramp, 2).data(), 2);
    for (int x = 0; x < 4; x++)
        EXPECT_NEAR(zt_testpixel(back, x, 0).a, x * 85, 19) << x;
    EXPECT_EQ(zt_testpixel(back, 0, 0).a, 0);
    EXPECT_EQ(zt_testpixel(back, 3, 0).a, 255);
    for (zt_tbitmap* p : {opaque, back, uniform, ramp})
        zt_bitmap_free(p);
}

// A block of another tool with colour0 <= colour1: index 2 is the average, index 3 black.
TEST_F(BitmapZttcTest, ThreeColourBlocksFromOtherTools)
{
    // 0xE4 is 11 10 01 00 in binary and is read from the low bits up, so each row uses indices 0,
    // 1, 2, 3 from left to right. The average of 0 and 248 is 124, that of 0 and 252 is 126.
    const Bytes block = {0x00, 0x00, 0xFF, 0xFF, 0xE4, 0xE4, 0xE4, 0xE4};
    zt_tbitmap* p = zt_bitmap_create("Block", 4, 4, 24);
    zt_bitmap_convertfromzttc(p, block.data(), 0);
    EXPECT_EQ(zt_testpixel(p, 0, 0), (zt_argb{255, 0, 0, 0}));
    EXPECT_EQ(zt_testpixel(p, 1, 0), (zt_argb{255, 248, 252, 248}));
    EXPECT_EQ(zt_testpixel(p, 2, 0), (zt_argb{255, 124, 126, 124}));
    EXPECT_EQ(zt_testpixel(p, 3, 0), (zt_argb{255, 0, 0, 0}));
    zt_bitmap_free(p);
}

// Pictures round-trip within the loss of the four-colour tiles; partial tiles draw only the
// pixels inside the picture.
TEST_F(BitmapZttcTest, PicturesRoundTripWithinTheirLoss)
{
    for (int mode : {0, 1, 2}) {
        zt_tbitmap* source = zt_testpicture(5, 7, 32, [](int x, int y) {
            return zt_argb{255 - 30 * y, 12 * x, 10 * y + 30, 200 - 6 * x};
        });
        zt_tbitmap* back = zt_bitmap_create("Back", 5, 7, 32);
        zt_bitmap_convertfromzttc(back, encode(source, mode).data(), mode);
        // The target starts at 32 bits, but mode 0 leaves it at 3 bytes a pixel, 105 in all,
        // against 140 in the other modes. Alpha is lost in mode 0, so it is compared only in modes
        // 1 and 2.
        EXPECT_EQ(zt_bitmap_getsize(back), 5 * 7 * (mode == 0 ? 3 : 4));
        EXPECT_LE(zt_testmaxerror(source, back, mode != 0), 24) << mode;
        zt_bitmap_free(source);
        zt_bitmap_free(back);
    }
}
} // namespace
