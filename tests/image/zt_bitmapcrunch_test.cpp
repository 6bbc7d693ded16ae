// Crunch levels: lossless packing, the codecs and compression methods 9 and 10 behind the
// lossy levels, the depths the coded levels leave, and stored data that does not decode.
#include "tests/support/zt_picturetest.hpp"

#include "engine/core/zt_mem.hpp"
#include "engine/files/zt_crunch.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_bitmapvq.hpp"

#include <cstring>
#include <string>
#include <vector>

namespace {
class Crunch : public ZtPictureTest
{
protected:
    static zt_tbitmap* stripes(int sizex, int sizey, int bits)
    {
        zt_tbitmap* b = zt_bitmap_create("s", sizex, sizey, bits);
        auto* p = static_cast<unsigned char*>(zt_bitmap_getpicture(b));
        for (int i = 0; i < zt_bitmap_getsize(b); i++)
            p[i] = static_cast<unsigned char>((i / 5) * 3);
        return b;
    }

    static zt_tbitmap* smooth(int w, int h, int bits)
    {
        return zt_testpicture(w, h, bits, [](int x, int y) {
            return zt_argb{255 - 3 * x, 100 + 4 * x, 60 + 5 * y, 30 + x + y};
        });
    }

    static std::string bytes(const zt_tbitmap* b)
    {
        return std::string(static_cast<const char*>(zt_bitmap_getpicture(b)),
                           static_cast<size_t>(zt_bitmap_getsize(b)));
    }
};

TEST_F(Crunch, LosslessLevelsPackOnceAndUnpackOnFirstAccess)
{
    for (int level = 1; level <= 5; level++) {
        zt_tbitmap* b = stripes(33, 9, 16);
        const std::string raw = bytes(b);
        zt_bitmap_crunch(b, level);
        const std::string packed = bytes(b);
        EXPECT_EQ(zt_bitmap_getcrunch(b), level);
        zt_bitmap_crunch(b, level);
        EXPECT_EQ(bytes(b), packed);
        zt_bitmap_getrawpixel(b, 0, 0);
        EXPECT_EQ(zt_bitmap_getcrunch(b), 0);
        EXPECT_EQ(zt_bitmap_getsize(b), 33 * 9 * 2);
        EXPECT_EQ(bytes(b), raw);
        zt_bitmap_free(b);
    }
}

TEST_F(Crunch, LevelsOutsideTheRangeChangeNothing)
{
    zt_tbitmap* b = stripes(4, 4, 8);
    for (int level : {-1, 11, 1000})
        zt_bitmap_crunch(b, level);
    EXPECT_EQ(zt_bitmap_getcrunch(b), 0);
    zt_bitmap_crunch(nullptr, 3);
    zt_bitmap_decrunch(nullptr);
    zt_bitmap_free(b);
}

struct depthcase
{
    int bits, level, want;
};

// The coded levels set the depth that their codec reports: 24 without alpha, 32 with; levels 9
// and 10 leave 16 bits.
TEST_F(Crunch, CodedLevelsSetTheirDepth)
{
    const depthcase cases[] = {{8, 6, 24}, {16, 7, 24}, {24, 8, 24}, {32, 9, 16}, {8, 10, 16}};
    for (const depthcase& c : cases) {
        zt_tbitmap* b = zt_bitmap_create("c", 5, 3, c.bits);
        zt_bitmap_crunch(b, c.level);
        EXPECT_EQ(zt_bitmap_getcrunch(b), c.level);
        EXPECT_EQ(zt_bitmap_getbitpixel(b), c.want) << c.bits << " at " << c.level;
        zt_bitmap_crunch(b, 0);
        EXPECT_EQ(zt_bitmap_getbitpixel(b), c.want);
        EXPECT_EQ(zt_bitmap_getsize(b), 5 * 3 * c.want / 8);
        zt_bitmap_free(b);
    }
    zt_tbitmap* alpha = zt_bitmap_create("a", 4, 4, 32);
    zt_bitmap_drawpixel(alpha, 1, 1, 77, 1, 2, 3, 0, 255, 255, 255, 255);
    zt_bitmap_crunch(alpha, 6);
    EXPECT_EQ(zt_bitmap_getbitpixel(alpha), 32);
    EXPECT_EQ(zt_bitmap_isalphapresent(alpha), 1);
    zt_bitmap_free(alpha);
}

// Stored data that does not unpack to the whole picture leaves it black, at level 0.
TEST_F(Crunch, DataThatDoesNotDecodeGivesABlackPicture)
{
    for (int level : {1, 3, 5, 6, 7, 8, 9, 10}) {
        zt_tbitmap* b = zt_bitmap_create("d", 6, 6, level >= 9 ? 16 : level >= 6 ? 24 : 32);
        zt_mem_deallocdebug(b->picture, "test", 0);
        b->picture = static_cast<unsigned char*>(zt_mem_copyallocdebug("\xFF\x01\x02", 3, "test", 0));
        b->size = 3;
        b->crunch = level;
        const int raw = 6 * 6 * b->bitpixel / 8;
        zt_bitmap_decrunch(b);
        EXPECT_EQ(zt_bitmap_getcrunch(b), 0);
        ASSERT_EQ(zt_bitmap_getsize(b), raw);
        EXPECT_EQ(bytes(b), std::string(static_cast<size_t>(raw), '\0')) << level;
        zt_bitmap_free(b);
    }
}

// A level that cannot hold the picture's depth decodes nothing.
TEST_F(Crunch, LevelOfTheWrongDepthDecodesNothing)
{
    zt_tbitmap* b = zt_bitmap_create("d", 4, 4, 8);
    b->crunch = 9;
    zt_bitmap_decrunch(b);
    EXPECT_EQ(zt_bitmap_getsize(b), 16);
    EXPECT_EQ(zt_bitmap_getcrunch(b), 0);
    zt_bitmap_free(b);
}
// Levels 6 to 8 code the pixels and keep 24 bits (32 with alpha); 9 and 10 keep 16 bits (and
// code whole 8 x 8 blocks only); each decrunches within its loss to a raw picture of that depth.
TEST_F(Crunch, LevelsRoundTripWithinTheirLoss)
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
TEST_F(Crunch, LevelsChooseTheirCodingFromThePicture)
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

// Level 8 does not store its block side, and at 256 x 128 pixels the streams of both sides have
// the same size: the side byte decides, so 2 x 2 blocks still decode. The picture holds 64
// distinct blocks, which the codebook keeps to their 16-bit precision.
TEST_F(Crunch, LevelEightTellsItsSideWhenBothSizesAgree)
{
    zt_tbitmap* source = zt_testpicture(256, 128, 24, [](int x, int y) {
        return zt_argb{255, (x / 2 % 8) * 32, (y / 2 % 8) * 32, 128};
    });
    ASSERT_EQ(zt_bitmap_getvqsize(source, 2), zt_bitmap_getvqsize(source, 4));
    zt_tbitmap* p = zt_bitmap_copy(source);
    zt_bitmap_crunch(p, 8);
    zt_bitmap_crunch(p, 0);
    EXPECT_LE(zt_testmaxerror(source, p, false), 8);
    zt_bitmap_free(source);
    zt_bitmap_free(p);
}

// Stored data cut short leaves a black picture of the raw size at level 0.
TEST_F(Crunch, DamagedDataDecodesToBlack)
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
TEST_F(Crunch, PictureFilesKeepLevelAndDepthTogether)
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
