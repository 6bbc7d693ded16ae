/*
 * Checks the instructions that read and write raw memory, take addresses and cast values. Most
 * tests go through runone, which puts a buffer address in $a1, runs one line and leaves the
 * outcome in $d0, $f0 and $a0 or in the buffer itself. Peeks and casts are checked by those three
 * registers together, pokes by comparing bytes. The expected bytes are in little-endian order, and
 * pointers are taken to be 8 bytes wide.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/script/zt_vek.hpp"
#include "tests/support/zt_vekbuilder.hpp"

namespace {

using VekMemory = ZtVekTest;

// Runs one instruction followed by "ret" (which leaves the result registers alone), with $a1
// pointing at the buffer.
void runone(const std::string& line, void* buffer)
{
    zt_vekbuilder b;
    b.add(line.c_str()).add("ret");
    // Set on every call, so a line that uses $a1 needs a buffer passed in, while the other
    // registers keep what the test stored.
    zt_veka(1).l = reinterpret_cast<int64_t>(buffer);
    EXPECT_EQ(zt_vek_execute(b.build(), 0, 0, nullptr, 0.0f), 0) << line;
}

// d is the value expected in both $d0 and $a0, and f the value expected in $f0.
struct PeekCase
{
    const char* keyword;
    int offset;
    int d;
    float f;
};

TEST_F(VekMemory, PeeksSetAllThreeResultRegisters)
{
    // Layout: byte 0 is 0xFF, the int -5 is at 4, the float 2.75 at 8 and the double 0.5 at 16.
    unsigned char memory[32] = {};
    memory[0] = 0xFF;
    const int32_t minus = -5;
    std::memcpy(memory + 4, &minus, 4);
    const float f = 2.75f;
    std::memcpy(memory + 8, &f, 4);
    const double d = 0.5;
    std::memcpy(memory + 16, &d, 8);
    // peekint16 at 0 reads FF 00, which is 255, while peekint8 sees the sign bit and gives -1. The
    // low half of -5 is 0xFFFB, or 65531 unsigned. peekuint32 still gives -5, and so do the 64-bit
    // integer peeks, although the float's bytes follow directly: just four bytes count.
    const PeekCase cases[] = {
        {"peekint8", 0, -1, -1.0f},         {"peekuint8", 0, 255, 255.0f}, {"peekint16", 0, 255, 255.0f},
        {"peekuint16", 4, 65531, 65531.0f}, {"peekint32", 4, -5, -5.0f},   {"peekuint32", 4, -5, -5.0f},
        {"peekint64", 4, -5, -5.0f},        {"peekuint64", 4, -5, -5.0f},  {"peekint", 4, -5, -5.0f},
        {"peekfloat32", 8, 2, 2.75f},       {"peekfloat", 8, 2, 2.75f},    {"peekfloat64", 16, 0, 0.5f},
    };
    for (const PeekCase& c : cases) {
        runone(std::string(c.keyword) + " $a1," + std::to_string(c.offset), memory);
        EXPECT_EQ(zt_vekd(0).i, c.d) << c.keyword;
        EXPECT_EQ(zt_vekf(0).f, c.f) << c.keyword;
        EXPECT_EQ(zt_veka(0).l, c.d) << c.keyword;
    }
}

TEST_F(VekMemory, PointerPeeksMoveTheWholePointer)
{
    // The second slot holds the address of the array itself, a real pointer whose upper half
    // matters; it lies at offset 8.
    void* slots[2] = {nullptr, &slots};
    for (const char* keyword : {"peeklong", "peekvoid"}) {
        runone(std::string(keyword) + " $a1,8", slots);
        EXPECT_EQ(zt_veka(0).l, reinterpret_cast<int64_t>(&slots)) << keyword;
        // $d0 receives just the low 32 bits of the pointer.
        EXPECT_EQ(zt_vekd(0).i, static_cast<int32_t>(reinterpret_cast<intptr_t>(&slots))) << keyword;
    }
}

// Each result register reads the location anew: peeking $f0 itself, $f0 gets the int read first
// (0x3f800000, the bits of 1.0) converted, and $a0 reads those new bits.
TEST_F(VekMemory, PeeksReadTheLocationOncePerResultRegister)
{
    zt_vekbuilder b;
    // The address is moved to $a1 because the peek overwrites $a0. 0x3f800000 is 127 * 2^23, which
    // a float holds exactly, and the bits of that float are 0x4e7e0000.
    b.add("addressof $f0").add("mov $a1,$a0").add("mov $f0,1.0").add("peekint $a1,0").add("ret");
    EXPECT_EQ(zt_vek_execute(b.build(), 0, 0, nullptr, 0.0f), 0);
    EXPECT_EQ(zt_vekd(0).i, 0x3f800000);
    EXPECT_EQ(zt_vekf(0).f, 1065353216.0f);
    EXPECT_EQ(zt_veka(0).l, 0x4e7e0000);
}

TEST_F(VekMemory, NullBasePeeksZeroAndPokesNothing)
{
    // A value other than 0 beforehand shows that the peek really writes a zero.
    zt_vekd(0).i = 5;
    runone("peekint $a1,0", nullptr);
    EXPECT_EQ(zt_vekd(0).i, 0);
    EXPECT_EQ(zt_vekf(0).f, 0.0f);
    runone("pokeint $a1,0,3", nullptr);
}

// size counts the bytes compared from the start of the buffer. Where it exceeds the width written,
// the extra bytes prove that the neighbours stay 0.
struct PokeCase
{
    const char* line;
    int offset;
    int size;
    const char* bytes;
};

TEST_F(VekMemory, PokesWriteTheirWidth)
{
    // Values are cut to the width: 300 is 0x12C, so pokeint8 stores 0x2C. pokeint64 writes four
    // bytes, as the fifth stays 0 even for -2, whereas pokelong and pokevoid write eight.
    const PokeCase cases[] = {
        {"pokeint8 $a1,1,300", 1, 2, "\x00\x2C"},
        {"pokeint16 $a1,0,-1", 0, 3, "\xFF\xFF\x00"},
        {"pokeint32 $a1,0,258", 0, 5, "\x02\x01\x00\x00\x00"},
        {"pokeint $a1,0,-2", 0, 5, "\xFE\xFF\xFF\xFF\x00"},
        {"pokeint64 $a1,0,-2", 0, 5, "\xFE\xFF\xFF\xFF\x00"},
        {"pokefloat32 $a1,0,1.5", 0, 4, "\x00\x00\xC0\x3F"},
        {"pokefloat $a1,0,1", 0, 4, "\x00\x00\x80\x3F"},
        {"pokefloat64 $a1,0,0.5", 0, 8, "\x00\x00\x00\x00\x00\x00\xE0\x3F"},
        {"pokelong $a1,0,-1", 0, 8, "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF"},
        {"pokevoid $a1,0,-1", 0, 8, "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF"},
    };
    for (const PokeCase& c : cases) {
        unsigned char memory[16] = {};
        runone(c.line, memory);
        // The expected texts contain zero bytes, so they are compared by length and not as
        // strings.
        EXPECT_EQ(std::memcmp(memory, c.bytes, static_cast<size_t>(c.size)), 0) << c.line;
    }
}

TEST_F(VekMemory, Pokefloat64ReadsBackThroughPeekfloat64)
{
    double memory[2] = {};
    // Offset 8 is the second double of the array.
    runone("pokefloat64 $a1,8,0.5", memory);
    EXPECT_EQ(memory[1], 0.5);
    runone("peekfloat64 $a1,8", memory);
    EXPECT_EQ(zt_vekf(0).f, 0.5f);
}

TEST_F(VekMemory, AddressofAVariableLetsAPokeChangeIt)
{
    zt_vekd(7).i = 1;
    zt_vekbuilder b;
    // addressof leaves the address in $a0, which serves as the base of the poke. The second one
    // yields the literal's text, and "end $a0" keeps that pointer as the result.
    b.add("addressof $d7").add("pokeint $a0,0,99").add("addressof string::hi").add("end $a0");
    EXPECT_EQ(zt_vek_execute(b.build(), 0, 0, nullptr, 0.0f), 0);
    EXPECT_EQ(zt_vekd(7).i, 99);
    EXPECT_STREQ(reinterpret_cast<const char*>(zt_veka(0).l), "hi");
}

// Through a null record the address is the member's offset.
TEST_F(VekMemory, AddressofAFieldIsItsRecordPlusTheOffset)
{
    char record[16] = {};
    for (char* base : {record, static_cast<char*>(nullptr)}) {
        zt_veka(1).l = reinterpret_cast<int64_t>(base);
        zt_vekbuilder b;
        b.add("addressof $a1").add("end $a0");
        b.build();
        // Turns the operand $a1 into the field at offset 12 of the record that $a1 points to. It
        // is patched after the build, which only knows the plain register.
        b.setfield(0, 0, ZT_VEK_FIELDINT, 12);
        EXPECT_EQ(zt_vek_execute(b.vekclass, 0, 0, nullptr, 0.0f), 0);
        EXPECT_EQ(zt_veka(0).l, reinterpret_cast<int64_t>(base) + 12);
        EXPECT_EQ(zt_vekd(0).i, static_cast<int>(reinterpret_cast<int64_t>(base) + 12));
    }
}

struct CastCase
{
    const char* line;
    int d;
    float f;
    int64_t a;
};

TEST_F(VekMemory, CastsSetTheResultRegistersByTheirRule)
{
    zt_vekf(1).f = -7.5f;
    zt_veka(2).l = (int64_t{1} << 35) + 6;
    // casttofloat keeps the fraction in $f0, while casttoint and casttovoid cut -7.5 to -7 before
    // filling all three. casttolong keeps 2^35 + 6 whole in $a0, and the other two get the low 32
    // bits, 6. casttoint cuts $a0 to 6 as well.
    const CastCase cases[] = {
        {"casttofloat $f1", -7, -7.5f, -7},
        {"casttoint $f1", -7, -7.0f, -7},
        {"casttolong $a2", 6, 6.0f, (int64_t{1} << 35) + 6},
        {"casttovoid $f1", -7, -7.0f, -7},
        {"casttoint $a2", 6, 6.0f, 6},
    };
    for (const CastCase& c : cases) {
        // The null buffer replaces only $a1, so $f1 and $a2 keep their inputs from case to case.
        runone(c.line, nullptr);
        EXPECT_EQ(zt_vekd(0).i, c.d) << c.line;
        EXPECT_EQ(zt_vekf(0).f, c.f) << c.line;
        EXPECT_EQ(zt_veka(0).l, c.a) << c.line;
    }
}

} // namespace
