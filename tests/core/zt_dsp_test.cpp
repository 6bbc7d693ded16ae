/*
 * Checks the low-level memory and pixel routines: moves, fills, checksums, table conversions, and
 * scaling of 16-bit images. The moves, fills and checksums are run over many lengths and
 * alignments and compared with a plain reference such as memmove, memset or a byte-by-byte
 * checksum. The pixel routines are compared with small results worked out by hand. Many buffers
 * are larger than the range written and are compared whole, so a stray write beside the range
 * fails too.
 */
#include "engine/core/zt_dsp.hpp"
#include "engine/core/zt_sys.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <random>
#include <vector>

namespace {

using Mover = void (*)(const void*, void*, int);

// Pairs each mover with a name, so that a failure in a shared loop tells which one is at fault.
struct NamedMover
{
    const char* name;
    Mover move;
};

// These functions take the source first and the destination second, the reverse of memmove and
// memcpy.
const NamedMover kMovers[] = {
    {"move", zt_dsp_move}, {"move32", zt_dsp_move32}, {"move16", zt_dsp_move16}, {"move8", zt_dsp_move8}};

// Since 7 is odd, i * 7 + 3 takes 256 different values before it repeats, so neighbouring bytes
// differ and data moved to the wrong place shows up.
std::vector<uint8_t> pattern(size_t n)
{
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; i++)
        bytes[i] = static_cast<uint8_t>(i * 7 + 3);
    return bytes;
}

// Every mover over every overlap and alignment gives what memmove gives, including the ranges
// where dst lies just after src inside the source range.
TEST(DspMove, MatchesMemmoveForEveryOverlapAndAlignment)
{
    // The sizes sit on and beside powers of two, where a copy by wider units changes over to its
    // tail. The furthest byte written is 79 + 257 - 1 = 335, inside the 400-byte buffer.
    const int sizes[] = {0, 1, 2, 3, 4, 5, 7, 8, 15, 16, 17, 31, 32, 33, 63, 64, 65, 100, 257};
    for (const NamedMover& mover : kMovers)
        for (int n : sizes)
            for (int src = 0; src < 8; src++)
                for (int dst = 0; dst < 80; dst++) {
                    std::vector<uint8_t> expected = pattern(400), actual = expected;
                    std::memmove(expected.data() + dst, expected.data() + src, n);
                    mover.move(actual.data() + src, actual.data() + dst, n);
                    ASSERT_EQ(actual, expected) << mover.name << " n=" << n << " src=" << src << " dst=" << dst;
                }
}

TEST(DspMove, DisjointBuffersAtMixedAlignments)
{
    for (const NamedMover& mover : kMovers)
        for (int offset = 0; offset < 8; offset++) {
            std::vector<uint8_t> source = pattern(300), target(300, 0), expected(300, 0);
            // The source offset stays at 2 while the target offset runs from 0 to 7, so the two
            // are mostly aligned differently. At offset 7 the write ends at byte 297 of 300,
            // leaving a margin that must remain 0.
            std::memcpy(expected.data() + offset, source.data() + 2, 290);
            mover.move(source.data() + 2, target.data() + offset, 290);
            EXPECT_EQ(target, expected) << mover.name << " offset " << offset;
        }
}

TEST(DspMove, NegativeCountMovesNothing)
{
    std::vector<uint8_t> bytes = pattern(16), before = bytes;
    zt_dsp_move(bytes.data(), bytes.data() + 4, -5);
    EXPECT_EQ(bytes, before);
}

TEST(DspFill, StoresTheLowByteOverExactlyTheRange)
{
    for (int offset = 0; offset < 8; offset++)
        for (int n : {-1, 0, 1, 3, 4, 7, 8, 31, 32, 33, 64, 65, 130})
            for (auto fill : {zt_dsp_fill, zt_dsp_fill64}) {
                // The 0x55 bytes around the range act as guards: the longest fill ends at 7 + 130
                // = 137 of 160. The value 0x1234 must store 0x34, and a count of -1 or 0 must
                // change nothing.
                std::vector<uint8_t> bytes(160, 0x55), expected(160, 0x55);
                if (n > 0)
                    std::memset(expected.data() + offset, 0x34, n);
                fill(bytes.data() + offset, 0x1234, n);
                ASSERT_EQ(bytes, expected) << "offset " << offset << " n " << n;
            }
}

TEST(DspCrc, StandardValues)
{
    // A length of 0 or below gives 0, the same value the byte step starts from in the tests below.
    EXPECT_EQ(zt_dsp_getcrc("abc", 0), 0u);
    EXPECT_EQ(zt_dsp_getcrc("abc", 3), 0xCA6598D0u);
    EXPECT_EQ(zt_dsp::getcrc("abc", -1), 0u);
}

// The CRC folds whole 8-byte groups at once; every length and offset must match the byte step.
TEST(DspCrc, MatchesTheByteStepAtEveryLengthAndOffset)
{
    std::vector<uint8_t> bytes(64);
    for (size_t i = 0; i < bytes.size(); i++)
        bytes[i] = static_cast<uint8_t>(i * 37 + 11);
    // The bound n + offset <= 64 keeps every read inside the buffer while still reaching each
    // possible remainder after the 8-byte groups.
    for (int offset = 0; offset < 8; offset++)
        for (int n = 0; n + offset <= 64; n++) {
            uint32_t expected = 0;
            for (int i = 0; i < n; i++)
                expected = zt_sys_getcrc(expected, bytes[offset + i]);
            ASSERT_EQ(zt_dsp_getcrc(bytes.data() + offset, n), expected) << "offset " << offset << " n " << n;
        }
}

// Long buffers run in lanes joined at the end of each block: random lengths around and across
// the block sizes, at random offsets, must still match the byte step.
TEST(DspCrc, LanesMatchTheByteStepOnRandomLengthsAndOffsets)
{
    // The generator has a fixed seed, so a failing round comes back with the same bytes, offset
    // and length.
    std::mt19937 rng(1402);
    std::vector<uint8_t> bytes(9000);
    for (uint8_t& b : bytes)
        b = static_cast<uint8_t>(rng());
    for (int round = 0; round < 300; round++) {
        int offset = static_cast<int>(rng() % 16);
        // The length is at most 8983 and the offset at most 15, so the last read stays within the
        // 9000 bytes.
        int n = static_cast<int>(rng() % (bytes.size() - 16));
        uint32_t expected = 0;
        for (int i = 0; i < n; i++)
            expected = zt_sys_getcrc(expected, bytes[offset + i]);
        ASSERT_EQ(zt_dsp_getcrc(bytes.data() + offset, n), expected) << "offset " << offset << " n " << n;
    }
}

TEST(DspPixels, BlurBlendsHalfOfEachField)
{
    struct Case
    {
        uint16_t src, dst, expected;
    };
    // Full red onto itself gives 0xF000, since each side contributes 15 of 31 and the lowest bit
    // is lost: 15 + 15 = 30. Blue keeps its full 31, so the rounding is not the same in every
    // field.
    const Case cases[] = {{0xFFFF, 0x0000, 0x7BEF},
                          {0x0000, 0xFFFF, 0x7BEF},
                          {0xF800, 0xF800, 0xF000},
                          {0x07E0, 0x0000, 0x03E0},
                          {0x001F, 0x001F, 0x001F}};
    for (const Case& c : cases) {
        // The destination is both an input and the output, so each case works on a copy.
        uint16_t dst = c.dst;
        zt_dsp_flushblur16(&c.src, &dst, 1);
        EXPECT_EQ(dst, c.expected) << std::hex << c.src << " onto " << c.dst;
    }
}

TEST(DspPixels, TableConversions)
{
    const uint16_t src[2] = {1, 2};
    // The tables are indexed by the whole 16-bit pixel value, hence 65536 entries.
    std::vector<uint32_t> table32(65536, 0);
    table32[1] = 0xAABBCCDD;
    table32[2] = 0x00112233;
    std::vector<uint8_t> table8(65536, 0);
    table8[1] = 9;
    table8[2] = 8;

    uint8_t bytes24[12] = {};
    // The 24-bit output takes the three low bytes of an entry, lowest first: 0xAABBCCDD becomes DD
    // CC BB and the top byte is dropped.
    zt_dsp_flush16to24(src, bytes24, table32.data(), 2);
    EXPECT_EQ(0, std::memcmp(bytes24, "\xDD\xCC\xBB\x33\x22\x11", 6));
    zt_dsp_flushdouble16to24(src, bytes24, table32.data(), 2);
    EXPECT_EQ(0, std::memcmp(bytes24, "\xDD\xCC\xBB\xDD\xCC\xBB\x33\x22\x11\x33\x22\x11", 12));

    uint32_t out32[4] = {};
    zt_dsp_flushdouble16to32(src, out32, table32.data(), 2);
    EXPECT_EQ(out32[1], 0xAABBCCDDu);
    EXPECT_EQ(out32[3], 0x00112233u);
    // Writes over the doubled result: out32[1] held the repeat of the first pixel and must now
    // hold the second.
    zt_dsp_flush16to32(src, out32, table32.data(), 2);
    EXPECT_EQ(out32[1], 0x00112233u);

    uint16_t out16[4] = {};
    // Each output unit is the low 16 bits of the 32-bit table entry, so 0xAABBCCDD gives 0xCCDD.
    zt_dsp_flushdouble16to15(src, out16, table32.data(), 2);
    EXPECT_EQ(out16[0], 0xCCDD);
    EXPECT_EQ(out16[3], 0x2233);
    zt_dsp_flush16to15(src, out16, table32.data(), 1);
    EXPECT_EQ(out16[0], 0xCCDD);

    uint8_t out8[4] = {};
    zt_dsp_flushdouble16to8(src, out8, table8.data(), 2);
    EXPECT_EQ(0, std::memcmp(out8, "\x09\x09\x08\x08", 4));
    zt_dsp_flush16to8(src, out8, table8.data(), 2);
    EXPECT_EQ(0, std::memcmp(out8, "\x09\x08", 2));

    const uint8_t index[2] = {3, 0};
    uint16_t palette[256] = {};
    palette[3] = 0xBEEF;
    palette[0] = 0x1234;
    zt_dsp_flush8to16(index, out16, palette, 2);
    EXPECT_EQ(out16[0], 0xBEEF);
    EXPECT_EQ(out16[1], 0x1234);
    // This one uses no table; the pixels 1 and 2 are repeated unchanged as 1, 1, 2, 2.
    zt_dsp_flushdouble16(src, out16, 2);
    EXPECT_EQ(out16[1], 1);
    EXPECT_EQ(out16[2], 2);
}

TEST(DspPixels, ZeroCountsWriteNothing)
{
    uint16_t src[4] = {1, 2, 3, 4}, dst[8] = {};
    // Every entry is nonzero, so even one pixel converted by mistake would leave a mark in the
    // zeroed destination.
    std::vector<uint32_t> table(65536, 0xFFFFFFFF);
    zt_dsp_flushblur16(src, dst, 0);
    zt_dsp_flushdouble16to32(src, reinterpret_cast<uint32_t*>(dst), table.data(), -1);
    zt_dsp_boxdouble16(src, dst, 0, 2);
    zt_dsp_boxzoom16(src, 2, 2, dst, 0, 2);
    zt_dsp_boxzoom16(src, 2, 2, dst, 2, -1);
    // The count is in bytes, so 1 is less than one 16-bit unit and nothing is swapped.
    zt_dsp_invert16(src, dst, 1);
    for (uint16_t pixel : dst)
        EXPECT_EQ(pixel, 0);
}

// A single pixel has no neighbour to the right or below, so all four results repeat it.
TEST(DspBox, DoubleOfOnePixelFillsFour)
{
    const uint16_t src = 0x1234;
    uint16_t dst[4] = {};
    zt_dsp_boxdouble16(&src, dst, 1, 1);
    for (uint16_t pixel : dst)
        EXPECT_EQ(pixel, 0x1234);
}

TEST(DspBox, DoubleInterpolatesRowsAndDiagonals)
{
    const uint16_t src[4] = {0x0000, 0xFFFF, 0xF800, 0x001F}; // 2 x 2
    uint16_t dst[16] = {};
    zt_dsp_boxdouble16(src, dst, 2, 2);
    // The mask 0xF7DF clears the lowest red and green bits, so that halving the sum can't push a
    // bit into the field below. Averaging 0x0000 with 0xFFFF gives 0x7BEF.
    auto avg = [](uint16_t p, uint16_t q) { return static_cast<uint16_t>(((p & 0xF7DF) + (q & 0xF7DF)) >> 1); };
    // Even columns hold source pixels and odd ones the average with the right neighbour; the last
    // column has none and repeats its pixel.
    const uint16_t row0[4] = {0x0000, avg(0x0000, 0xFFFF), 0xFFFF, 0xFFFF};
    const uint16_t row2[4] = {0xF800, avg(0xF800, 0x001F), 0x001F, 0x001F};
    // The row between averages each pixel with the one below and to the right, not straight below,
    // except in the last column, where no such pixel exists.
    const uint16_t row1[4] = {avg(row0[0], row2[1]), avg(row0[1], row2[2]), avg(row0[2], row2[3]),
                              avg(row0[3], row2[3])};
    EXPECT_EQ(0, std::memcmp(dst, row0, 8));
    EXPECT_EQ(0, std::memcmp(dst + 4, row1, 8));
    EXPECT_EQ(0, std::memcmp(dst + 8, row2, 8));
    EXPECT_EQ(0, std::memcmp(dst + 12, row2, 8)) << "last row copies the row above";
}

TEST(DspBox, DoubleInvertRepeatsSwappedPixels)
{
    const uint16_t src[4] = {0x1234, 0xABCD, 0x00FF, 0xFF00};
    uint16_t dst[16] = {};
    zt_dsp_boxdoubleinvert16(src, dst, 2, 2);
    // Each pixel fills a 2 x 2 square with its bytes swapped, 0x1234 as 0x3412, and nothing is
    // averaged.
    const uint16_t expected[16] = {0x3412, 0x3412, 0xCDAB, 0xCDAB, 0x3412, 0x3412, 0xCDAB, 0xCDAB,
                                   0xFF00, 0xFF00, 0x00FF, 0x00FF, 0xFF00, 0xFF00, 0x00FF, 0x00FF};
    EXPECT_EQ(0, std::memcmp(dst, expected, sizeof(expected)));
}

TEST(DspBox, ZoomNearestNeighbour)
{
    uint16_t src[12];
    std::iota(src, src + 12, 100); // 4 x 3
    uint16_t same[12] = {};
    zt_dsp_boxzoom16(src, 4, 3, same, 4, 3);
    EXPECT_EQ(0, std::memcmp(same, src, sizeof(src)));

    uint16_t half[2] = {};
    // Scaling 4 x 3 to 2 x 1 takes columns 0 and 2 of row 0, hence 100 and 102.
    zt_dsp_boxzoom16(src, 4, 3, half, 2, 1);
    EXPECT_EQ(half[0], 100);
    EXPECT_EQ(half[1], 102);

    uint16_t twice[8 * 6] = {};
    zt_dsp_boxzoominvert16(src, 4, 3, twice, 8, 6);
    for (int y = 0; y < 6; y++)
        for (int x = 0; x < 8; x++) {
            // Each source pixel covers two columns and two rows: the point 5,3 reads row 1, column
            // 2, which holds 106. The expected value then has its bytes swapped.
            uint16_t pixel = src[(y / 2) * 4 + x / 2];
            ASSERT_EQ(twice[y * 8 + x], static_cast<uint16_t>((pixel >> 8) | (pixel << 8))) << x << "," << y;
        }
}

TEST(DspBox, InvertSwapsWholeUnitsOnly)
{
    uint8_t bytes[5] = {0x12, 0x34, 0x56, 0x78, 0x9A};
    uint8_t out[5] = {0, 0, 0, 0, 0xEE};
    uint16_t src[2], dst[3];
    std::memcpy(src, bytes, 4);
    // Three bytes hold one whole unit, and the odd byte is ignored. Only that unit is copied out
    // afterwards, as the rest of dst was never initialised.
    zt_dsp_invert16(src, dst, 3);
    std::memcpy(out, dst, 2);
    EXPECT_EQ(0, std::memcmp(out, "\x34\x12\x00\x00\xEE", 5));
    // Source and destination may be the same buffer; four bytes make two units, each swapped on
    // its own.
    zt_dsp_invert16(src, src, 4);
    EXPECT_EQ(0, std::memcmp(src, "\x34\x12\x78\x56", 4)) << "in place";
}

} // namespace
