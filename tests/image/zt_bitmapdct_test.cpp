#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_bitmapdct.hpp"
#include "tests/support/zt_picturetest.hpp"
#include "tests/support/zt_testenv.hpp"

#include <cstdint>
#include <vector>

namespace {
using Bytes = std::vector<unsigned char>;

class BitmapDctTest : public ZtPictureTest
{
protected:
    static void fill(int (*sample)(int x, int y))
    {
        for (int i = 0; i < ZT_BITMAP_DCTBLOCK; i++)
            zt_bitmap_getdctbuffer()[i] = sample(i % 8, i / 8);
    }
    Bytes encode(zt_tbitmap* p)
    {
        Bytes out(static_cast<size_t>(zt_bitmap_getdctsize(p)));
        zt_bitmap_converttodct(p, out.data());
        return out;
    }
};

// Flat blocks keep only their DC coefficient (64 for Y = 128, 117 for the largest Y, 235) and
// decode back exactly.
TEST_F(BitmapDctTest, FlatBlocksKeepOnlyTheirDc)
{
    for (int level : {128, 235}) {
        for (int i = 0; i < ZT_BITMAP_DCTBLOCK; i++)
            zt_bitmap_getdctbuffer()[i] = level;
        zt_bitmap_blockconverttodct(0);
        EXPECT_EQ(zt_bitmap_getdctbuffer()[0], level == 128 ? 64 : 117);
        for (int k = 1; k < ZT_BITMAP_DCTBLOCK; k++)
            EXPECT_EQ(zt_bitmap_getdctbuffer()[k], 0) << k;
    }
    for (int i = 0; i < ZT_BITMAP_DCTBLOCK; i++)
        zt_bitmap_getdctbuffer()[i] = i == 0 ? 64 : 0;
    zt_bitmap_blockconvertfromdct(0);
    for (int i = 0; i < ZT_BITMAP_DCTBLOCK; i++)
        EXPECT_EQ(zt_bitmap_getdctbuffer()[i], 128) << i;
}

// A smooth ramp survives the forward and inverse transforms within the truncations.
TEST_F(BitmapDctTest, SmoothBlocksSurviveBothTransforms)
{
    for (int table : {0, 1}) {
        fill([](int x, int y) { return 60 + 3 * x + 2 * y; });
        zt_bitmap_blockconverttodct(table);
        zt_bitmap_blockconvertfromdct(table);
        for (int i = 0; i < ZT_BITMAP_DCTBLOCK; i++)
            EXPECT_NEAR(zt_bitmap_getdctbuffer()[i], 60 + 3 * (i % 8) + 2 * (i / 8), 8) << i;
    }
}

// 40 bytes a block without alpha, 48 with it; a 9 x 9 picture has 2 x 2 blocks and decodes
// into its 81 pixels only. A 32-bit picture whose alpha is all 255 has no alpha blocks.
TEST_F(BitmapDctTest, StreamSizesAndRoundTrip)
{
    zt_tbitmap* rgb = zt_testpicture(9, 9, 24, [](int x, int y) { return zt_argb{255, 100 + 8 * x, 90 + 5 * y, 80}; });
    zt_tbitmap* opaque = zt_testpicture(9, 9, 32, [](int, int) { return zt_argb{255, 1, 2, 3}; });
    zt_tbitmap* alpha = zt_testpicture(9, 9, 32, [](int x, int) { return zt_argb{20 * x, 10, 20, 30}; });
    EXPECT_EQ(zt_bitmap_getdctsize(rgb), 160);
    EXPECT_EQ(zt_bitmap_getdctsize(opaque), 160);
    EXPECT_EQ(zt_bitmap_getdctsize(alpha), 192);
    EXPECT_EQ(zt_bitmap_getdctsize(nullptr), 0);
    Bytes stream(192);
    EXPECT_EQ(zt_bitmap_converttodct(opaque, stream.data()), 0);
    EXPECT_EQ(zt_bitmap_converttodct(alpha, stream.data()), 1);
    for (zt_tbitmap* source : {rgb, alpha}) {
        const int hasalpha = zt_bitmap_isalphapresent(source);
        zt_tbitmap* back = zt_bitmap_create("Back", 9, 9, 16);
        zt_bitmap_convertfromdct(back, encode(source).data(), hasalpha);
        EXPECT_EQ(zt_bitmap_getbitpixel(back), hasalpha ? 32 : 24);
        EXPECT_EQ(zt_bitmap_getsize(back), 81 * (hasalpha ? 4 : 3));
        EXPECT_LE(zt_testmaxerror(source, back, hasalpha != 0), 16);
        zt_bitmap_free(back);
    }
    for (zt_tbitmap* p : {rgb, opaque, alpha})
        zt_bitmap_free(p);
}

// With any quantization (1 to 64 alike) a block keeps 16 Y and 4 of each other plane; the
// stored size does not change.
TEST_F(BitmapDctTest, QuantizationClearsTheLastCoefficients)
{
    zt_tbitmap* noisy = zt_testpicture(8, 8, 32, [](int x, int y) {
        return zt_argb{(x * 37 + y * 11) % 256, (x * y * 29) % 256, (x * 71) % 256, (y * 53) % 256};
    });
    const Bytes plain = encode(noisy);
    int cleared = 0;
    for (int k = 16; k < 24; k++)
        cleared += plain[static_cast<size_t>(k)] == 0;
    EXPECT_LT(cleared, 8);
    for (int q : {1, 64}) {
        zt_bitmap_setquantization(q);
        const Bytes coarse = encode(noisy);
        ASSERT_EQ(coarse.size(), 48u);
        for (int k = 16; k < 24; k++)
            EXPECT_EQ(coarse[static_cast<size_t>(k)], 0) << k;
        for (int plane = 0; plane < 3; plane++)
            for (int k = 4; k < 8; k++)
                EXPECT_EQ(coarse[static_cast<size_t>(24 + 8 * plane + k)], 0);
        EXPECT_EQ(Bytes(coarse.begin(), coarse.begin() + 16), Bytes(plain.begin(), plain.begin() + 16));
    }
    zt_bitmap_free(noisy);
}
} // namespace
