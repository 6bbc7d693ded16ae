// Crunch levels 6 to 10: the codecs and compression methods 9 and 10 behind the picture's
// storage levels.
#include "engine/files/zt_crunch.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_bitmapvq.hpp"
#include "tests/support/zt_picturetest.hpp"
#include "tests/support/zt_testenv.hpp"

#include <vector>

namespace {
class BitmapCrunchTest : public ZtPictureTest
{
protected:
    static zt_tbitmap* smooth(int w, int h, int bits)
    {
        return zt_testpicture(w, h, bits, [](int x, int y) {
            return zt_argb{255 - 3 * x, 100 + 4 * x, 60 + 5 * y, 30 + x + y};
        });
    }
};

// Levels 6 to 8 code the pixels and keep 24 bits (32 with alpha); 9 and 10 keep 16 bits (and
// code whole 8 x 8 blocks only); each decrunches within its loss to a raw picture of that depth.
TEST_F(BitmapCrunchTest, LevelsRoundTripWithinTheirLoss)
{
    struct Case
    {
        int bits, level, coded, loss;
    } cases[] = {{32, 6, 32, 24}, {24, 6, 24, 24}, {8, 6, 24, 48},  {32, 7, 32, 16}, {16, 7, 24, 16},
                 {32, 8, 32, 32}, {24, 8, 24, 32}, {32, 9, 16, 24}, {24, 10, 16, 24}};
    for (const Case& c : cases) {
        zt_tbitmap* source = smooth(24, 16, c.bits);
        zt_tbitmap* p = zt_bitmap_copy(source);
        zt_bitmap_crunch(p, c.level);
        EXPECT_EQ(zt_bitmap_getcrunch(p), c.level);
        EXPECT_EQ(zt_bitmap_getbitpixel(p), c.coded) << c.level;
        zt_bitmap_crunch(p, c.level);
        zt_bitmap_crunch(p, 0);
        EXPECT_EQ(zt_bitmap_getcrunch(p), 0);
        EXPECT_EQ(zt_bitmap_getsize(p), 24 * 16 * c.coded / 8);
        EXPECT_LE(zt_testmaxerror(source, p, c.coded == 32), c.loss) << c.bits << " at " << c.level;
        zt_bitmap_free(source);
        zt_bitmap_free(p);
    }
}

// Level 8 codes 2 x 2 blocks with quantization 0 and 4 x 4 blocks with any other; decrunching
// finds which from the data. Level 6 goes straight to level 7 through the pixels.
TEST_F(BitmapCrunchTest, LevelsChooseTheirCodingFromThePicture)
{
    for (int quantization : {0, 9}) {
        zt_bitmap_setquantization(quantization);
        zt_tbitmap* p = smooth(9, 9, 24);
        zt_bitmap_crunch(p, 8);
        const int side = quantization != 0 ? 4 : 2;
        std::vector<unsigned char> data(static_cast<size_t>(zt_bitmap_getvqsize(p, side)));
        ASSERT_EQ(zt_crunch_unpackcheck(zt_bitmap_getpicture(p), zt_bitmap_getsize(p), data.data(),
                                        static_cast<int>(data.size()), 5),
                  0);
        EXPECT_EQ(data[0], side);
        zt_bitmap_crunch(p, 0);
        EXPECT_NE(zt_testpixel(p, 8, 8), (zt_argb{255, 0, 0, 0}));
        zt_bitmap_free(p);
    }
    zt_tbitmap* source = smooth(5, 3, 32);
    zt_tbitmap* p = zt_bitmap_copy(source);
    zt_bitmap_crunch(p, 6);
    zt_bitmap_crunch(p, 7);
    EXPECT_EQ(zt_bitmap_getcrunch(p), 7);
    zt_bitmap_crunch(p, 0);
    EXPECT_LE(zt_testmaxerror(source, p, true), 32);
    for (int level : {-1, 11}) {
        zt_bitmap_crunch(p, level);
        EXPECT_EQ(zt_bitmap_getcrunch(p), 0);
    }
    zt_bitmap_free(source);
    zt_bitmap_free(p);
}

// Stored data cut short leaves a black picture of the raw size at level 0.
TEST_F(BitmapCrunchTest, DamagedDataDecodesToBlack)
{
    for (int level = 6; level <= 10; level++) {
        zt_tbitmap* p = smooth(16, 16, 32);
        zt_bitmap_crunch(p, level);
        const int bits = zt_bitmap_getbitpixel(p);
        p->size /= 2;
        zt_bitmap_crunch(p, 0);
        EXPECT_EQ(zt_bitmap_getcrunch(p), 0);
        EXPECT_EQ(zt_bitmap_getsize(p), 16 * 16 * bits / 8);
        for (int i = 0; i < 16 * 16; i++)
            ASSERT_EQ(zt_testpixel(p, i % 16, i / 16), (zt_argb{bits == 32 ? 0 : 255, 0, 0, 0})) << level;
        zt_bitmap_free(p);
    }
}

// A picture file at a codec level must hold 24 or 32 bits, at level 9 or 10 16 bits.
TEST_F(BitmapCrunchTest, PictureFilesKeepLevelAndDepthTogether)
{
    zt_testfolder folder;
    struct Case
    {
        int bits, level, storedbits;
        bool loads;
    } cases[] = {{24, 7, 24, true}, {24, 9, 16, true}, {24, 6, 16, false}, {16, 9, 24, false}, {24, 11, 24, false}};
    for (const Case& c : cases) {
        zt_tbitmap* p = smooth(8, 8, c.bits);
        if (c.level <= 10)
            zt_bitmap_crunch(p, c.level);
        p->crunch = c.level;
        p->bitpixel = c.storedbits;
        zt_bitmap_save(p, "picture.pkd");
        zt_tbitmap* back = zt_bitmap_load("picture.pkd");
        EXPECT_EQ(back != nullptr, c.loads) << c.level << " at " << c.storedbits;
        if (back != nullptr) {
            zt_bitmap_crunch(back, 0);
            EXPECT_EQ(zt_bitmap_getsize(back), 64 * c.storedbits / 8);
        }
        zt_bitmap_free(back);
        p->crunch = 0;
        zt_bitmap_free(p);
    }
}
} // namespace
