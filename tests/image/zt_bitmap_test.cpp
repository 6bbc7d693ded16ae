// The picture record: creation, raw and decoded pixels, palette operations, alpha tests,
// copies, merges and the wrapper.
#include "tests/support/zt_picturetest.hpp"

#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/image/zt_bitmap.hpp"

#include <cstring>

namespace {
// Exercises the zt_bitmap_ calls on small pictures made on the spot, reading results back through
// the getters or straight from the pixel and palette blocks. Expected values are written out by
// hand, so a change of rounding, byte order or tie-breaking shows up as a wrong number. The
// quantization setting and g_deleted belong to no single picture. The merge and wrapper tests
// compare the count of used memory blocks before and after, so what they create has to be released
// before that comparison.
class Bitmap : public ZtPictureTest
{};

struct createcase
{
    int sizex, sizey, bits;
    int wantx, wanty, wantbits;
};

TEST_F(Bitmap, CreateRoundsBitsRaisesSidesAndNamesAfterTheFile)
{
    // Sides below 1 become 1, and depths go up to the next of 8, 16, 24 and 32 with 32 as the
    // ceiling: 12 gives 16, 17 gives 24 and 100 gives 32.
    const createcase cases[] = {{0, -3, 12, 1, 1, 16}, {4, 2, 0, 4, 2, 8},   {3, 3, 25, 3, 3, 32},
                                {2, 5, 100, 2, 5, 32}, {7, 1, 24, 7, 1, 24}, {1, 1, 17, 1, 1, 24}};
    for (const createcase& c : cases) {
        zt_tbitmap* b = zt_bitmap_create("disc/pictures/tree.pkd", c.sizex, c.sizey, c.bits);
        ASSERT_NE(b, nullptr);
        EXPECT_STREQ(zt_bitmap_getname(b), "tree");
        EXPECT_EQ(zt_bitmap_getsizex(b), c.wantx);
        EXPECT_EQ(zt_bitmap_getsizey(b), c.wanty);
        EXPECT_EQ(zt_bitmap_getbitpixel(b), c.wantbits);
        // Rows carry no padding: 7 by 1 at 24 bits is 21 bytes, not 24.
        EXPECT_EQ(zt_bitmap_getsize(b), c.wantx * c.wanty * c.wantbits / 8);
        EXPECT_EQ(zt_bitmap_getcrunch(b), 0);
        zt_bitmap_free(b);
    }
}

TEST_F(Bitmap, CreateRefusesPicturesTooLargeToPack)
{
    // This asks for 1,073,741,824 bytes, a count a 32-bit int still holds, yet it must be refused.
    // In the next call the byte count, 4,294,967,294, no longer fits a signed 32-bit int.
    EXPECT_EQ(zt_bitmap_create("huge", 16384, 16384, 32), nullptr);
    EXPECT_EQ(zt_bitmap_create("huge", 2147483647, 2, 8), nullptr);
}

TEST_F(Bitmap, DefaultPaletteSpreadsTheThreeTwoThreeLevels)
{
    zt_tbitmap* b = zt_bitmap_create("p", 1, 1, 8);
    // An index holds three bits of red, two of green and three of blue, each spread over 0 to 255
    // and rounded down. Index 181 splits into levels 5, 2 and 5, which gives 182, 170, 182.
    const int reds[8] = {0, 36, 72, 109, 145, 182, 218, 255};
    const int greens[4] = {0, 85, 170, 255};
    for (int i = 0; i < 256; i++) {
        int a, r, g, bl;
        zt_bitmap_getpalette(b, i, &a, &r, &g, &bl);
        EXPECT_EQ(a, 0);
        EXPECT_EQ(r, reds[i >> 5]);
        EXPECT_EQ(g, greens[(i >> 3) & 3]);
        EXPECT_EQ(bl, reds[i & 7]);
        // Behind the 256 four-byte entries lies a 16-bit copy of each colour, low byte first, so
        // the copy of entry 3 starts at byte 1030. Both parts must agree.
        const unsigned char* copy = static_cast<unsigned char*>(zt_bitmap_getptrpalette(b)) + 1024 + 2 * i;
        EXPECT_EQ(copy[0] | copy[1] << 8, static_cast<int>(zt_bitmap_pixelconvert24to16(r, g, bl)));
    }
    zt_bitmap_free(b);
}

TEST_F(Bitmap, RawPixelsKeepTheirStoredBytes)
{
    zt_tbitmap* b16 = zt_bitmap_create("p", 2, 2, 16);
    zt_bitmap_setrawpixel(b16, 1, 1, 0xF800);
    const unsigned char* p = zt_bitmap_pixeladdress(b16, 1, 1);
    EXPECT_EQ(p[0], 0x00);
    EXPECT_EQ(p[1], 0xF8);
    int a, r, g, bl;
    zt_bitmap_getpixel(b16, 1, 1, &a, &r, &g, &bl);
    // Decoding shifts the 5-6-5 fields up and leaves the low bits 0, so full red is 31 * 8 = 248,
    // not 255, and full green is 63 * 4 = 252. Alpha reads as 255.
    EXPECT_EQ((zt_argb{a, r, g, bl}), (zt_argb{255, 248, 0, 0}));
    zt_bitmap_setrawpixel(b16, 0, 0, 0xFFFF);
    zt_bitmap_getpixel(b16, 0, 0, &a, &r, &g, &bl);
    EXPECT_EQ((zt_argb{a, r, g, bl}), (zt_argb{255, 248, 252, 248}));

    zt_tbitmap* b24 = zt_bitmap_create("p", 1, 1, 24);
    std::memcpy(zt_bitmap_getpicture(b24), "\x01\x02\x03", 3);
    // The three bytes are read low byte first, and the top byte, which a 24-bit pixel does not
    // store, is filled with FF.
    EXPECT_EQ(static_cast<uint32_t>(zt_bitmap_getrawpixel(b24, 0, 0)), 0xFF030201u);
    zt_tbitmap* b32 = zt_bitmap_create("p", 1, 1, 32);
    std::memcpy(zt_bitmap_getpicture(b32), "\x01\x02\x03\x04", 4);
    EXPECT_EQ(static_cast<uint32_t>(zt_bitmap_getrawpixel(b32, 0, 0)), 0x04030201u);
    // Writing back what was read leaves the pixel as it was.
    for (zt_tbitmap* b : {b16, b24, b32}) {
        std::vector<unsigned char> before(static_cast<unsigned char*>(zt_bitmap_getpicture(b)),
                                          static_cast<unsigned char*>(zt_bitmap_getpicture(b)) + zt_bitmap_getsize(b));
        // For the 24-bit picture the value written back carries that extra FF, which must not be
        // stored. The whole block is compared, so a changed neighbour fails too.
        zt_bitmap_setrawpixel(b, 0, 0, zt_bitmap_getrawpixel(b, 0, 0));
        EXPECT_EQ(0, std::memcmp(before.data(), zt_bitmap_getpicture(b), before.size()));
        zt_bitmap_free(b);
    }
}

TEST_F(Bitmap, DecodedPixelsClampCoordinatesRawPixelsDoNot)
{
    zt_tbitmap* b = zt_bitmap_create("p", 10, 10, 8);
    zt_bitmap_setrawpixel(b, 0, 9, 77);
    zt_bitmap_setpalette(b, 77, 1, 2, 3, 4);
    int a = 0, r = 0, g = 0, bl = 0;
    // In a 10 by 10 picture (-5, 1000) is clamped to (0, 9), the pixel given entry 77 above. The
    // raw read of the same point answers 0 instead.
    zt_bitmap_getpixel(b, -5, 1000, &a, &r, &g, &bl);
    EXPECT_EQ((zt_argb{a, r, g, bl}), (zt_argb{1, 2, 3, 4}));
    EXPECT_EQ(zt_bitmap_getrawpixel(b, -5, 1000), 0);
    zt_bitmap_setrawpixel(b, 10, 0, 5);
    zt_bitmap_free(b);
}

TEST_F(Bitmap, QuantizationIsHeldToItsRange)
{
    // Values out of range move to the nearer end and are not refused. The loop leaves the setting
    // at 64.
    const int cases[][2] = {{-7, 0}, {0, 0}, {33, 33}, {64, 64}, {65, 64}};
    for (const auto& c : cases) {
        zt_bitmap_setquantization(c[0]);
        EXPECT_EQ(zt_bitmap_getquantization(), c[1]);
    }
}

TEST_F(Bitmap, PaletteCallsIgnoreBadIndicesAndNullTables)
{
    zt_tbitmap* b = zt_bitmap_create("p", 1, 1, 8);
    std::vector<unsigned char> before(static_cast<unsigned char*>(zt_bitmap_getptrpalette(b)),
                                      static_cast<unsigned char*>(zt_bitmap_getptrpalette(b)) + ZT_BITMAP_PALETTEBLOCK);
    zt_bitmap_setpalette(b, 256, 1, 2, 3, 4);
    zt_bitmap_setpalette(b, -1, 1, 2, 3, 4);
    zt_bitmap_changepalette(b, 300, 1, 2, 3, 4);
    zt_bitmap_setallpalette(b, nullptr);
    zt_bitmap_changeallpalette(b, nullptr);
    int a = 9;
    // All four results share one variable, so a colour written through any of them would replace
    // the 9.
    zt_bitmap_getpalette(b, 256, &a, &a, &a, &a);
    EXPECT_EQ(a, 9);
    EXPECT_EQ(0, std::memcmp(before.data(), zt_bitmap_getptrpalette(b), before.size()));
    zt_bitmap_free(b);
}

// Entry 5 changed far from its old colour: its pixels move to the entry nearest to the old
// colour; changed to an equal colour they stay unless an earlier entry has that colour.
TEST_F(Bitmap, ChangePaletteMovesThePixelsOfTheEntry)
{
    zt_tbitmap* b = zt_bitmap_create("p", 2, 1, 8);
    for (int i = 0; i < 256; i++)
        zt_bitmap_setpalette(b, i, 255, i, i, i);
    // setpalette changes the table and leaves the pixels' indices alone. Entry 5 now equals entry
    // 100, which makes 100 the exact match once entry 5 turns blue.
    zt_bitmap_setpalette(b, 5, 255, 100, 100, 100);
    zt_bitmap_setrawpixel(b, 0, 0, 5);
    zt_bitmap_setrawpixel(b, 1, 0, 7);
    zt_bitmap_changepalette(b, 5, 255, 0, 0, 255);
    EXPECT_EQ(zt_bitmap_getrawpixel(b, 0, 0), 100);
    EXPECT_EQ(zt_bitmap_getrawpixel(b, 1, 0), 7);
    zt_bitmap_setrawpixel(b, 0, 0, 9);
    zt_bitmap_changepalette(b, 9, 255, 9, 9, 9);
    EXPECT_EQ(zt_bitmap_getrawpixel(b, 0, 0), 9);
    // Entries 2 and 9 now share a colour. The lowest matching index wins, so the pixel moves from
    // 9 to 2 although its colour stays the same.
    zt_bitmap_setpalette(b, 2, 255, 9, 9, 9);
    zt_bitmap_changepalette(b, 9, 255, 9, 9, 9);
    EXPECT_EQ(zt_bitmap_getrawpixel(b, 0, 0), 2);
    zt_bitmap_free(b);
}

TEST_F(Bitmap, ChangeAllPaletteMapsEveryPixelToTheNearestNewEntry)
{
    zt_tbitmap* b = zt_bitmap_create("p", 3, 1, 8);
    // Entries are stored as alpha, red, green, blue, and only red varies here, falling from 255 to
    // 0. The old red of 250 is met by entry 5; the old alpha of 0 is equally far from every entry.
    unsigned char entries[1024] = {};
    for (int i = 0; i < 256; i++)
        entries[i * 4] = 255, entries[i * 4 + 1] = static_cast<unsigned char>(255 - i);
    zt_bitmap_setpalette(b, 10, 0, 250, 0, 0);
    for (int x = 0; x < 3; x++)
        zt_bitmap_setrawpixel(b, x, 0, 10);
    zt_bitmap_changeallpalette(b, entries);
    EXPECT_EQ(zt_bitmap_getrawpixel(b, 0, 0), 5);
    // The same entries again change no pixel.
    zt_bitmap_setrawpixel(b, 1, 0, 200);
    zt_bitmap_changeallpalette(b, entries);
    EXPECT_EQ(zt_bitmap_getrawpixel(b, 1, 0), 200);
    zt_bitmap_free(b);
}

TEST_F(Bitmap, AlphaTests)
{
    zt_tbitmap* b8 = zt_bitmap_create("p", 1, 1, 8);
    struct palettecase
    {
        int first, second, rest;
        int want;
    } cases[] = {{255, 255, 255, 0}, {0, 0, 0, 0}, {255, 128, 255, 1}, {0, 255, 255, 1}};
    for (const auto& c : cases) {
        for (int i = 0; i < 256; i++)
            zt_bitmap_setpalette(b8, i, i == 0 ? c.first : i == 1 ? c.second : c.rest, 0, 0, 0);
        // A table with alpha 255 throughout, or 0 throughout, counts as having none; a single
        // differing entry is enough for 1.
        EXPECT_EQ(zt_bitmap_isalphapresent(b8), c.want);
        EXPECT_EQ(zt_bitmap_isalphapresentfast(b8), c.want);
    }
    zt_tbitmap* b24 = zt_bitmap_create("p", 1, 1, 24);
    EXPECT_EQ(zt_bitmap_isalphapresent(b24), 0);
    zt_tbitmap* b32 = zt_bitmap_create("p", 2, 1, 32);
    std::memset(zt_bitmap_getpicture(b32), 255, 8);
    EXPECT_EQ(zt_bitmap_isalphapresent(b32), 0);
    // The quick test answers 1 for a 32-bit picture even when both pixels are opaque, so its 1
    // means only that alpha is possible.
    EXPECT_EQ(zt_bitmap_isalphapresentfast(b32), 1);
    zt_bitmap_setrawpixel(b32, 1, 0, 0);
    EXPECT_EQ(zt_bitmap_isalphapresent(b32), 1);
    // At level 6 the depth says it without decoding.
    b32->crunch = 6;
    EXPECT_EQ(zt_bitmap_isalphapresent(b32), 1);
    // The level was set by hand over plain pixels, so it returns to 0 before the record is freed.
    b32->crunch = 0;
    for (zt_tbitmap* b : {b8, b24, b32})
        zt_bitmap_free(b);
}

int g_deleted = 0;
// Counts the call and frees nothing, which lets a test register a picture as its own wrapper.
void countdelete(void*) { g_deleted++; }

TEST_F(Bitmap, CopyHoldsItsOwnBlocksAndNoWrapper)
{
    zt_tbitmap* b = zt_bitmap_create("p", 4, 4, 16);
    zt_bitmap_setrawpixel(b, 3, 3, 0x1234);
    zt_bitmap_crunch(b, 3);
    zt_bitmap_setparentclass(b, b, countdelete);
    zt_tbitmap* c = zt_bitmap_copy(b);
    EXPECT_EQ(zt_bitmap_getparentclass(c), nullptr);
    EXPECT_EQ(zt_bitmap_getcrunch(c), 3);
    EXPECT_NE(zt_bitmap_getpicture(c), zt_bitmap_getpicture(b));
    // The copy stays packed at level 3, and a raw read still finds the pixel.
    EXPECT_EQ(zt_bitmap_getrawpixel(c, 3, 3), 0x1234);
    zt_bitmap_setparentclass(b, nullptr, nullptr);
    zt_bitmap_free(b);
    zt_bitmap_free(c);
    EXPECT_EQ(zt_bitmap_copy(nullptr), nullptr);
}

TEST_F(Bitmap, MergeTakesOverTheSourceAndDropsBothWrappers)
{
    // The counter is shared between tests, so it starts again from 0 here.
    g_deleted = 0;
    const int blocks = zt_lowmem_getnbusedblock();
    zt_tbitmap* destination = zt_bitmap_create("old", 2, 2, 8);
    zt_tbitmap* source = zt_bitmap_create("new", 3, 1, 24);
    zt_bitmap_setrawpixel(source, 2, 0, 0x00ABCDEF);
    zt_bitmap_setparentclass(destination, destination, countdelete);
    zt_bitmap_setparentclass(source, source, countdelete);
    // Kept to prove that merge hands over the block itself and does not copy the pixels.
    void* pixels = zt_bitmap_getpicture(source);
    zt_bitmap_merge(destination, source);
    EXPECT_EQ(g_deleted, 2);
    EXPECT_STREQ(zt_bitmap_getname(destination), "new");
    EXPECT_EQ(zt_bitmap_getpicture(destination), pixels);
    EXPECT_EQ(zt_bitmap_getparentclass(destination), nullptr);
    EXPECT_EQ(zt_bitmap_getpicture(source), nullptr);
    EXPECT_EQ(zt_bitmap_getptrpalette(source), nullptr);
    // Merge empties the source but leaves its record allocated. The caller still owes this
    // release, or the final block count would be off.
    zt_mem_deallocdebug(source, "test", 0);
    // A picture merged into itself stays as it is.
    zt_bitmap_merge(destination, destination);
    EXPECT_EQ(zt_bitmap_getsizex(destination), 3);
    zt_bitmap_free(destination);
    EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks);
}

TEST_F(Bitmap, WrapperIsFreedWithItsRecord)
{
    const int blocks = zt_lowmem_getnbusedblock();
    zt_bitmap* w = zt_bitmap::create("sprite", 4, 3, 16);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(zt_bitmap_getparentclass(w->getbaseclass()), w);
    w->changesize(8, 6);
    EXPECT_EQ(w->getsizex(), 8);
    w->setsize(2, 2);
    // The depth stays at 16 bits through both size changes: 2 * 2 * 2 = 8 bytes.
    EXPECT_EQ(w->getsize(), 8);
    // One call releases wrapper and record together, so w must not be used afterwards.
    w->free();
    EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks);
    EXPECT_EQ(zt_bitmap::load("missing.pkd"), nullptr);
}

TEST_F(Bitmap, NullRecordsAreIgnored)
{
    zt_bitmap_free(nullptr);
    EXPECT_EQ(zt_bitmap_getsizex(nullptr), 0);
    EXPECT_EQ(zt_bitmap_getname(nullptr), nullptr);
    EXPECT_EQ(zt_bitmap_getrawpixel(nullptr, 0, 0), 0);
    EXPECT_EQ(zt_bitmap_isalphapresent(nullptr), 0);
    zt_bitmap_merge(nullptr, nullptr);
    zt_bitmap_setname(nullptr, "x");
}
} // namespace
