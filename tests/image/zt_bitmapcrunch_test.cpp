// Crunch levels: lossless packing, the depths the coded levels leave, and stored data that
// does not decode.
#include "tests/support/zt_bitmaptest.hpp"

#include "engine/core/zt_mem.hpp"
#include "engine/image/zt_bitmap.hpp"

#include <cstring>
#include <string>

namespace {
class Crunch : public ZtBitmapTest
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
} // namespace
