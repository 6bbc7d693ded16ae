/*
 * Compresses small pictures into a vector-quantized stream, decodes them again and checks both the
 * bytes and the pixels. The stream is a side byte, a codebook of 256 blocks with two bytes per
 * pixel, then one index byte for each block of the picture. Most tests go through encode, which
 * asks for the stream size, allocates it and converts; the decoder then fills a picture that the
 * test has created with the right size and depth. Two tests work beneath that level, on the block
 * error measure and on the tables of blocks from which a codebook is generated.
 */
#include "engine/files/zt_crunch.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_bitmapvq.hpp"
#include "tests/support/zt_picturetest.hpp"
#include "tests/support/zt_testenv.hpp"

#include <tuple>
#include <vector>

namespace {
using Bytes = std::vector<unsigned char>;

class BitmapVqTest : public ZtPictureTest
{
protected:
    // The buffer has exactly the size zt_bitmap_getvqsize reports, so that size and what the
    // encoder writes must agree. The encoder's return value, 1 for a codebook with alpha and 0
    // without, is handed out only when asked for.
    Bytes encode(zt_tbitmap* p, int side, int* alpha = nullptr)
    {
        Bytes out(static_cast<size_t>(zt_bitmap_getvqsize(p, side)));
        const int a = zt_bitmap_converttovq(p, side, out.data());
        if (alpha != nullptr)
            *alpha = a;
        return out;
    }
};

TEST_F(BitmapVqTest, SizesCountBlocksAndTheCodebook)
{
    zt_tbitmap* one = zt_bitmap_create("One", 1, 1, 24);
    zt_tbitmap* three = zt_bitmap_create("Three", 3, 3, 24);
    // Side 2 gives 1 + 256 * 4 * 2 = 2049 bytes before the indices, side 4 gives 1 + 256 * 16 * 2
    // = 8193, and a 1 x 1 picture adds one index. A 3 x 3 picture rounds up to 2 x 2 blocks, hence
    // four.
    EXPECT_EQ(zt_bitmap_getvqsize(one, 2), 2050);
    EXPECT_EQ(zt_bitmap_getvqsize(one, 4), 8194);
    EXPECT_EQ(zt_bitmap_getvqsize(one, 3), 0);
    EXPECT_EQ(zt_bitmap_getvqsize(three, 2), 4 + 2049);
    // An unsupported side has size 0, so the converter must not write even the side byte; the
    // marker 9 proves it.
    unsigned char untouched = 9;
    EXPECT_EQ(zt_bitmap_converttovq(one, 3, &untouched), 0);
    EXPECT_EQ(untouched, 9);
    zt_bitmap_free(one);
    zt_bitmap_free(three);
}

// One flat colour: entry 0 is that colour (big-endian RGB565), the rest stay zero, every index
// is 0; the decoder draws only the pixels inside a 3 x 3 picture.
TEST_F(BitmapVqTest, FlatPictureUsesEntryZero)
{
    zt_tbitmap* flat = zt_testpicture(3, 3, 24, [](int, int) { return zt_argb{255, 255, 0, 8}; });
    int alpha = -1;
    const Bytes stream = encode(flat, 2, &alpha);
    EXPECT_EQ(alpha, 0);
    EXPECT_EQ(stream[0], 2);
    // Red 255 keeps its top five bits and blue 8 becomes 1, giving 0xF801. The four pixels of
    // entry 0 fill bytes 1 to 8, the high byte of each first.
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(stream[static_cast<size_t>(1 + 2 * i)], 0xF8);
        EXPECT_EQ(stream[static_cast<size_t>(2 + 2 * i)], 0x01);
    }
    for (size_t i = 9; i < 2049; i++)
        ASSERT_EQ(stream[i], 0) << i;
    EXPECT_EQ(Bytes(stream.begin() + 2049, stream.end()), Bytes(4, 0));
    zt_tbitmap* back = zt_bitmap_create("Back", 3, 3, 24);
    zt_bitmap_convertfromvq(back, stream.data());
    // 27 bytes are 3 x 3 x 3: the picture is not enlarged to the 4 x 4 area its blocks cover.
    EXPECT_EQ(zt_bitmap_getsize(back), 27);
    EXPECT_EQ(zt_testpixel(back, 2, 2), (zt_argb{255, 248, 0, 8}));
    zt_bitmap_free(flat);
    zt_bitmap_free(back);
}

// Differences within one row cancel, in different rows or channels they add up.
TEST_F(BitmapVqTest, BlockErrorSumsRowsOfDifferences)
{
    zt_tvqblock grey = {}, samerow = {}, tworows = {};
    for (int slot = 0; slot < 4; slot++)
        for (int k = 0; k < 4; k++)
            grey.color[slot][k] = samerow.color[slot][k] = tworows.color[slot][k] = 100;
    // Slots 0 and 1 share the top row, so +10 and -10 sum to 0. Slots 0 and 2 lie in different
    // rows, so each of two rows adds 10 in each of four channels: 80. Exchanging the blocks only
    // changes signs, which the absolute values remove.
    for (int k = 0; k < 4; k++) {
        samerow.color[0][k] = 110;
        samerow.color[1][k] = 90;
        tworows.color[0][k] = 110;
        tworows.color[2][k] = 90;
    }
    EXPECT_EQ(zt_bitmap_generatevqgeterror(&grey, &samerow, 2), 0);
    EXPECT_EQ(zt_bitmap_generatevqgeterror(&grey, &tworows, 2), 80);
    EXPECT_EQ(zt_bitmap_generatevqgeterror(&tworows, &grey, 2), 80);
}

// Opaque 32-bit pictures get an RGB565 codebook and decode into 24 bits; pictures with alpha an
// ARGB4444 one whose channels come back in steps of 16.
TEST_F(BitmapVqTest, CodebookFormatFollowsAlpha)
{
    zt_tbitmap* opaque = zt_testpicture(4, 4, 32, [](int x, int) { return zt_argb{255, 255, 255, 60 * x}; });
    zt_tbitmap* alpha = zt_testpicture(4, 4, 32, [](int x, int) { return zt_argb{85 * x, 255, 17, 250}; });
    int flag = -1;
    const Bytes plain = encode(opaque, 2, &flag);
    EXPECT_EQ(flag, 0);
    const Bytes argb = encode(alpha, 2, &flag);
    EXPECT_EQ(flag, 1);
    zt_tbitmap* back24 = zt_bitmap_create("Back", 4, 4, 24);
    zt_tbitmap* back32 = zt_bitmap_create("Back", 4, 4, 32);
    zt_bitmap_convertfromvq(back24, plain.data());
    zt_bitmap_convertfromvq(back32, argb.data());
    EXPECT_EQ(zt_testpixel(back24, 0, 0), (zt_argb{255, 248, 252, 0}));
    // Four bits per channel turn 255 and 250 into 15 and 17 into 1, which come back as 240 and 16.
    // Alpha 85 * 3 = 255 also returns as 240, while 0 stays 0.
    EXPECT_EQ(zt_testpixel(back32, 3, 0), (zt_argb{240, 240, 16, 240}));
    EXPECT_EQ(zt_testpixel(back32, 0, 0), (zt_argb{0, 240, 16, 240}));
    // A side byte other than 2 or 4, or a picture of another depth, is left alone.
    Bytes bad = plain;
    bad[0] = 3;
    zt_tbitmap* back16 = zt_bitmap_create("Back", 4, 4, 16);
    zt_bitmap_convertfromvq(back16, plain.data());
    // back24 still holds the earlier decoding, so unchanged pixels show that the bad side byte
    // stopped the call before it drew.
    zt_bitmap_convertfromvq(back24, bad.data());
    EXPECT_EQ(zt_testpixel(back16, 0, 0), (zt_argb{255, 0, 0, 0}));
    EXPECT_EQ(zt_testpixel(back24, 0, 0), (zt_argb{255, 248, 252, 0}));
    for (zt_tbitmap* p : {opaque, alpha, back24, back32, back16})
        zt_bitmap_free(p);
}

// A picture of more distinct blocks than entries still decodes close to itself.
TEST_F(BitmapVqTest, PicturesRoundTripWithinTheirLoss)
{
    for (int side : {2, 4}) {
        // At side 2 there are 20 x 18 = 360 different blocks for 256 entries, so some have to
        // share one; at side 4 the 10 x 9 = 90 blocks fit.
        zt_tbitmap* source = zt_testpicture(40, 36, 24, [](int x, int y) { return zt_argb{255, 6 * x, 7 * y, 100}; });
        zt_tbitmap* back = zt_bitmap_create("Back", 40, 36, 24);
        zt_bitmap_convertfromvq(back, encode(source, side).data());
        EXPECT_LE(zt_testmaxerror(source, back, false), side == 2 ? 20 : 32) << side;
        zt_bitmap_free(source);
        zt_bitmap_free(back);
    }
}

TEST_F(BitmapVqTest, TablesIgnoreWhatLiesOutside)
{
    // An unsupported side falls back to 2.
    zt_tvqtable* t = zt_bitmap_newvqtable(3);
    EXPECT_EQ(t->side, 2u);
    zt_bitmap_addvqblock(t, 0);
    zt_bitmap_addvqblock(t, 2);
    // The argument is the number of blocks to add, so 0 adds none and 2 adds two. This amount on
    // top of them would pass ZT_CRUNCH_MAXSIZE, and the table keeps its 2.
    zt_bitmap_addvqblock(t, ZT_CRUNCH_MAXSIZE / static_cast<int>(sizeof(zt_tvqblock)));
    EXPECT_EQ(zt_bitmap_getvqnbblock(t), 2);
    zt_bitmap_setvqcolor(t, 1, 1, 1, 300, 2, 3, 4);
    zt_bitmap_setvqcolor(t, 2, 0, 0, 1, 1, 1, 1);
    zt_bitmap_setvqcolor(t, 0, 2, 0, 1, 1, 1, 1);
    int c[4];
    zt_bitmap_getvqcolor(t, 1, 1, 1, &c[0], &c[1], &c[2], &c[3]);
    // Channels are kept as bytes, so 300 comes back as 300 - 256 = 44.
    EXPECT_EQ((zt_argb{c[0], c[1], c[2], c[3]}), (zt_argb{44, 2, 3, 4}));
    for (auto [block, x, y] : {std::tuple{2, 0, 0}, {0, -1, 0}, {0, 0, 2}}) {
        zt_bitmap_getvqcolor(t, block, x, y, &c[0], &c[1], &c[2], &c[3]);
        // c holds values from the previous call, so the zeros prove that the getter writes its
        // outputs even for a place outside the table.
        EXPECT_EQ((zt_argb{c[0], c[1], c[2], c[3]}), (zt_argb{0, 0, 0, 0}));
    }
    EXPECT_EQ(zt_bitmap_getvqindex(t, 5), 0);
    EXPECT_EQ(zt_bitmap_getvqindex(nullptr, 0), 0);
    zt_tvqtable* codebook = zt_bitmap_newvqtable(2);
    zt_bitmap_generatevq(t, codebook);
    // The codebook has its full 256 entries even for two source blocks. Those blocks differ, so
    // each gets an entry of its own, in order.
    EXPECT_EQ(zt_bitmap_getvqnbblock(codebook), 256);
    EXPECT_EQ(zt_bitmap_getvqindex(t, 0), 0);
    EXPECT_EQ(zt_bitmap_getvqindex(t, 1), 1);
    zt_bitmap_freevqtable(t);
    zt_bitmap_freevqtable(codebook);
    zt_bitmap_freevqtable(nullptr);
}
} // namespace
