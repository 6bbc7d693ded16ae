/*
 * Checks the instructions that work on values: integer, float and pointer arithmetic, conversion
 * between registers, the data stack, register triples and scratch strings. A test stores inputs in
 * the registers, runs a short built program from its first instruction, then reads back the
 * registers, the container and the recorded console output. Registers, stacks and the debugger
 * state outlive a run, so loops reset what the next case depends on. An instruction that fails
 * with a diagnostic stops the run while zt_vek_execute still returns 0, so those tests look at a
 * marker register or an instruction count and at the printed text.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "engine/core/zt_sys.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/script/zt_vek.hpp"
#include "tests/support/zt_vekbuilder.hpp"

namespace {

using VekData = ZtVekTest;

// Runs one instruction followed by "end 0".
int runone(const std::string& line)
{
    zt_vekbuilder b;
    // The closing instruction writes 0 into $d0, $f0 and $a0, so lines run through here keep their
    // results in other registers.
    b.add(line.c_str()).add("end 0");
    return zt_vek_execute(b.build(), 0, 0, nullptr, 0.0f);
}

// x is loaded into $d1, which is also the destination, and y into $d2.
struct IntCase
{
    const char* op;
    int x, y, expect;
};

TEST_F(VekData, IntArithmeticWrapsAndGuardsDivision)
{
    // Results are cut to 32 bits: 65536 * 65536 is 2^32 and leaves 0. Dividing by zero gives 0,
    // and INT_MIN / -1 gives INT_MIN, which plain C++ leaves undefined. The shift rows agree with
    // a count taken modulo 64 and a 64-bit shift cut afterwards: 66 acts as 2, so 3 becomes 12,
    // while 33 moves the 1 out of the low half. abs takes its input from the second operand.
    const IntCase cases[] = {
        {"add", 5, 7, 12},
        {"add", INT_MAX, 1, INT_MIN},
        {"sub", INT_MIN, 1, INT_MAX},
        {"mul", 65536, 65536, 0},
        {"mul", -3, 4, -12},
        {"div", 7, -2, -3},
        {"mod", 7, -2, 1},
        {"mod", -7, 2, -1},
        {"div", 7, 0, 0},
        {"mod", 7, 0, 0},
        {"div", INT_MIN, -1, INT_MIN},
        {"mod", INT_MIN, -1, 0},
        {"or", 12, 3, 15},
        {"and", 12, 6, 4},
        {"xor", 12, 6, 10},
        {"sal", 1, 33, 0},
        {"sal", 1, 31, INT_MIN},
        {"sal", 3, 64 + 2, 12},
        {"sar", -8, 40, -1},
        {"sar", 8, 40, 0},
        {"sar", -8, 1, -4},
        {"abs", 0, -9, 9},
        {"abs", 0, INT_MIN, INT_MIN},
    };
    for (const IntCase& c : cases) {
        zt_vekd(1).i = c.x;
        zt_vekd(2).i = c.y;
        EXPECT_EQ(runone(std::string(c.op) + " $d1,$d2"), 0);
        EXPECT_EQ(zt_vekd(1).i, c.expect) << c.op << " " << c.x << "," << c.y;
    }
}

TEST_F(VekData, OneOperandIntMembers)
{
    // Flipping the bits of 5 gives -6. Negating INT_MIN wraps back to INT_MIN, because +2147483648
    // has no 32-bit form.
    const IntCase cases[] = {{"not", 0, 0, -1}, {"not", 5, 0, -6}, {"neg", 5, 0, -5}, {"neg", INT_MIN, 0, INT_MIN}};
    for (const IntCase& c : cases) {
        zt_vekd(1).i = c.x;
        EXPECT_EQ(runone(std::string(c.op) + " $d1"), 0);
        EXPECT_EQ(zt_vekd(1).i, c.expect) << c.op;
    }
}

// Holds the whole line, since one- and two-operand instructions are mixed; y goes into $f2 even
// when the line does not read it.
struct FloatCase
{
    const char* line;
    float x, y, expect;
};

TEST_F(VekData, FloatDestinationComputesInFloatOrViaInt)
{
    // mod, not, or, sal and sar cut their operands to int first: 7.9 mod 2.5 is 7 mod 2 = 1, and a
    // divisor of 0.5 becomes 0 and gives 0. The others stay in float. Dividing by 0.0 gives 0
    // instead of infinity, and the root of a negative number gives 0 instead of NaN.
    const FloatCase cases[] = {
        {"add $f1,$f2", 1.5f, 2.25f, 3.75f}, {"sub $f1,$f2", 1.5f, 2.25f, -0.75f}, {"mul $f1,$f2", 1.5f, -2.0f, -3.0f},
        {"div $f1,$f2", 1.0f, 4.0f, 0.25f},  {"div $f1,$f2", 1.0f, 0.0f, 0.0f},    {"mod $f1,$f2", 7.9f, 2.5f, 1.0f},
        {"mod $f1,$f2", 7.0f, 0.5f, 0.0f},   {"not $f1", 2.7f, 0.0f, -3.0f},       {"neg $f1", 2.5f, 0.0f, -2.5f},
        {"or $f1,$f2", 4.9f, 1.2f, 5.0f},    {"sal $f1,$f2", 1.5f, 3.0f, 8.0f},    {"sar $f1,$f2", -8.5f, 1.0f, -4.0f},
        {"abs $f1,$f2", 0.0f, -2.5f, 2.5f},  {"sqrt $f1", 6.25f, 0.0f, 2.5f},      {"sqrt $f1", -4.0f, 0.0f, 0.0f},
    };
    for (const FloatCase& c : cases) {
        zt_vekf(1).f = c.x;
        zt_vekf(2).f = c.y;
        EXPECT_EQ(runone(c.line), 0);
        EXPECT_FLOAT_EQ(zt_vekf(1).f, c.expect) << c.line;
    }
}

TEST_F(VekData, PointerDestinationComputesIn64Bits)
{
    // 2^40 + 8 needs more than 32 bits and more than a float's 24-bit mantissa, so the low 8
    // survives only in 64-bit integer arithmetic. Divided by 8 it is exactly 2^37 + 1.
    zt_veka(1).l = int64_t{1} << 40;
    zt_veka(2).l = 8;
    EXPECT_EQ(runone("add $a1,$a2"), 0);
    EXPECT_EQ(zt_veka(1).l, (int64_t{1} << 40) + 8);
    EXPECT_EQ(runone("div $a1,$a2"), 0);
    EXPECT_EQ(zt_veka(1).l, (int64_t{1} << 37) + 1);
    zt_veka(2).l = 0;
    EXPECT_EQ(runone("mod $a1,$a2"), 0);
    EXPECT_EQ(zt_veka(1).l, 0);
    zt_veka(1).l = -5;
    EXPECT_EQ(runone("abs $a1,$a1"), 0);
    EXPECT_EQ(zt_veka(1).l, 5);
}

TEST_F(VekData, SqrtAlwaysWritesThroughTheFloatSetter)
{
    // The root of 10 is about 3.16, and storing it in an int register cuts it to 3.
    zt_vekd(1).i = 10;
    EXPECT_EQ(runone("sqrt $d1"), 0);
    EXPECT_EQ(zt_vekd(1).i, 3);
}

TEST_F(VekData, MovAndXchgConvertToTheDestinationType)
{
    zt_vekf(2).f = 3.9f;
    EXPECT_EQ(runone("mov $d1,$f2"), 0);
    EXPECT_EQ(zt_vekd(1).i, 3);
    zt_vekd(2).i = 3;
    EXPECT_EQ(runone("mov $f1,$d2"), 0);
    EXPECT_EQ(zt_vekf(1).f, 3.0f);
    // An int destination takes the low 32 bits, so 2^33 + 7 arrives as 7. In the other direction
    // -2 is sign-extended to 64 bits.
    zt_veka(2).l = (int64_t{1} << 33) + 7;
    EXPECT_EQ(runone("mov $d1,$a2"), 0);
    EXPECT_EQ(zt_vekd(1).i, 7);
    EXPECT_EQ(runone("mov $a1,-2"), 0);
    EXPECT_EQ(zt_veka(1).l, -2);
    zt_vekd(1).i = 5;
    zt_vekf(1).f = 2.5f;
    // Both values must be read before either is written. $d1 receives 2.5 cut to 2, and $f1
    // receives the old 5.
    EXPECT_EQ(runone("xchg $d1,$f1"), 0);
    EXPECT_EQ(zt_vekd(1).i, 2);
    EXPECT_EQ(zt_vekf(1).f, 5.0f);
}

TEST_F(VekData, PushAndPopConvertByEntryType)
{
    zt_vekd(1).i = 3;
    zt_vekf(1).f = 2.5f;
    zt_veka(1).l = 9;
    zt_vekbuilder b;
    b.add("push $d1").add("push $f1").add("push $a1");
    // Entries come back in reverse order and convert from the type they were pushed with: the
    // pointer 9 to 9.0, the float 2.5 to 2, the int 3 to 3.0.
    b.add("pop $f2").add("pop $d2").add("pop $f3").add("end 0");
    EXPECT_EQ(zt_vek_execute(b.build(), 0, 0, nullptr, 0.0f), 0);
    EXPECT_EQ(zt_vekf(2).f, 9.0f);
    EXPECT_EQ(zt_vekd(2).i, 2);
    EXPECT_EQ(zt_vekf(3).f, 3.0f);
    EXPECT_EQ(ptr_tvekcontainer.stackdatapos, 0);
}

TEST_F(VekData, PopIntoLiteralDropsAndGetPutGetStackPointer)
{
    zt_vekbuilder b;
    b.add("push 1").add("push 2").add("push 3");
    // Dropping the 3 leaves 1 and 2. Indexes count down from the top, so 0 reads 2 and 1 reads 1;
    // the put replaces that lower entry with 7, and the depth reported is 2.
    b.add("pop 0").add("get $d1,0").add("get $d2,1").add("put 7,1").add("get $d3,1").add("getstackpointer $d4");
    b.add("end 0");
    EXPECT_EQ(zt_vek_execute(b.build(), 0, 0, nullptr, 0.0f), 0);
    EXPECT_EQ(zt_vekd(1).i, 2);
    EXPECT_EQ(zt_vekd(2).i, 1);
    EXPECT_EQ(zt_vekd(3).i, 7);
    EXPECT_EQ(zt_vekd(4).i, 2);
}

struct StackErrorCase
{
    const char* program;
    const char* message;
};

TEST_F(VekData, StackErrorsStopTheRunWithTheirDiagnostic)
{
    const StackErrorCase cases[] = {
        {"pop $d1", "Error: 'pop' stackdata empty"},
        {"popreg 1", "Error: 'popreg' stackdata empty"},
        {"get $d1,0", "Error: 'get' index out of range"},
        {"put $d1,-1", "Error: 'put' index out of range"},
    };
    // $d9 is the marker: it stays 0 if the run stopped before the second instruction.
    for (const StackErrorCase& c : cases) {
        output().clear();
        // The error of the previous case leaves this set, which would let the check at the end of
        // the loop pass without a new error.
        ptr_tvekcontainer.debuggerstate = 0;
        zt_vekbuilder b;
        b.add(c.program).add("mov $d9,1").add("end 0");
        zt_vekd(9).i = 0;
        EXPECT_EQ(zt_vek_execute(b.build(), 0, 0, nullptr, 0.0f), 0) << c.program;
        EXPECT_EQ(zt_vekd(9).i, 0) << c.program;
        ASSERT_GE(output().console.size(), 3u);
        EXPECT_EQ(output().console[0], c.message);
        EXPECT_EQ(output().console[1], "Line:1");
        EXPECT_EQ(output().console[2], b.vekclass->name);
        EXPECT_EQ(ptr_tvekcontainer.debuggerstate, ZT_VEK_DEBUGTRACEINTO);
    }
}

TEST_F(VekData, RegisterTriplesPushPopAndSet)
{
    zt_vekd(5).i = 11;
    zt_vekf(5).f = 1.25f;
    zt_veka(5).l = int64_t{1} << 40;
    zt_vekd(1).i = -4;
    zt_vekf(1).f = 0.5f;
    zt_veka(1).l = 77;
    zt_vekf(6).f = 2.75f;
    zt_vekbuilder b;
    // pushreg and popreg move $d, $f and $a of one number together. The register number is not
    // tied to the stacked values, so a triple pushed from 1 can be popped into 2. setreg converts
    // one value for each member: 2.75 gives 2, 2.75 and 2.
    b.add("pushreg 5").add("mov $d5,0").add("mov $a5,0").add("popreg 5");
    b.add("pushreg 1").add("popreg 2").add("setreg 3,$f6").add("end 0");
    EXPECT_EQ(zt_vek_execute(b.build(), 0, 0, nullptr, 0.0f), 0);
    EXPECT_EQ(zt_vekd(5).i, 11);
    EXPECT_EQ(zt_vekf(5).f, 1.25f);
    EXPECT_EQ(zt_veka(5).l, int64_t{1} << 40);
    EXPECT_EQ(zt_vekd(2).i, -4);
    EXPECT_EQ(zt_vekf(2).f, 0.5f);
    EXPECT_EQ(zt_veka(2).l, 77);
    EXPECT_EQ(zt_vekd(3).i, 2);
    EXPECT_EQ(zt_vekf(3).f, 2.75f);
    EXPECT_EQ(zt_veka(3).l, 2);
    EXPECT_EQ(ptr_tvekcontainer.stackdatapos, 0);
}

// Without the debugger a bad register number would re-run the same instruction for ever: the
// run stops with the diagnostic instead.
TEST_F(VekData, BadRegisterNumberStopsAPlainRun)
{
    const StackErrorCase cases[] = {
        {"pushreg 128", "Error: 'pushreg' register index not valid"},
        {"setreg -1,5", "Error: 'setreg' register index not valid"},
        {"popreg 200", "Error: 'popreg' register index not valid"},
    };
    for (const StackErrorCase& c : cases) {
        output().clear();
        zt_vekbuilder b;
        // The three pushes give popreg enough entries for a triple, so that it fails on its
        // register number and not on an empty stack.
        b.add("push 1").add("push 2").add("push 3").add(c.program).add("end 0");
        const uint32_t before = ptr_tvekcontainer.nbexecutedinstruction;
        EXPECT_EQ(zt_vek_execute(b.build(), 0, 0, nullptr, 0.0f), 0) << c.program;
        // Three pushes and the failing instruction make 4; the closing "end 0" must not run.
        EXPECT_EQ(ptr_tvekcontainer.nbexecutedinstruction - before, 4u) << c.program;
        EXPECT_EQ(output().console[0], c.message);
        EXPECT_EQ(ptr_tvekcontainer.debuggerstate, ZT_VEK_DEBUGTRACEINTO);
        ptr_tvekcontainer.stackdatapos = 0;
        ptr_tvekcontainer.debuggerstate = 0;
    }
}

TEST_F(VekData, PushGrowsAFullDataStackWithAWarningInDebugModeOnly)
{
    zt_vekbuilder b;
    b.add("push 1").add("push 2").add("end 0");
    b.build();
    for (int debug = 0; debug <= 1; debug++) {
        output().clear();
        zt_sys_setdebugmode(debug);
        // One slot is left: the first push fills it and the second has to grow the stack.
        ptr_tvekcontainer.stackdatapos = ptr_tvekcontainer.stackdatasize - 1;
        const int size = ptr_tvekcontainer.stackdatasize;
        EXPECT_EQ(zt_vek_execute(b.vekclass, 0, 0, nullptr, 0.0f), 0);
        EXPECT_EQ(ptr_tvekcontainer.stackdatasize, size + size / 4);
        EXPECT_EQ(output().printed("Warning: 'push' stackdata overflow"), debug == 1);
        // Index size exists only after the growth, and holds the second value pushed.
        EXPECT_EQ(ptr_tvekcontainer.stackdata[size].value.i, 2);
    }
    zt_sys_setdebugmode(0);
}

TEST_F(VekData, PushstringHandsOutZeroedBuffersNewestFirst)
{
    zt_vekbuilder b;
    // The third popstring finds no string left and must not make the run fail.
    b.add("pushstring $a1").add("pushstring $a2").add("popstring").add("popstring").add("popstring").add("end 0");
    EXPECT_EQ(zt_vek_execute(b.build(), 0, 0, nullptr, 0.0f), 0);
    EXPECT_NE(zt_veka(1).l, 0);
    EXPECT_NE(zt_veka(1).l, zt_veka(2).l);
    EXPECT_EQ(ptr_tvekthread.stringstack, nullptr);
}

TEST_F(VekData, ScratchStringLeftAtTheEndIsAnError)
{
    zt_vekbuilder b;
    b.add("pushstring $a1").add("pushstring $a2").add("popstring").add("end 0");
    // Unlike the stopped runs above, a forgotten scratch string makes the call return -1. The
    // remaining string is still released and the return stack emptied.
    EXPECT_EQ(zt_vek_execute(b.build(), 0, 0, nullptr, 0.0f), -1);
    EXPECT_EQ(output().console[0], "Error: zt_vek_execute() stringstack not empty");
    EXPECT_EQ(output().console[1], "Line:4");
    EXPECT_EQ(output().console[2], b.vekclass->name);
    EXPECT_EQ(ptr_tvekthread.stringstack, nullptr);
    EXPECT_EQ(ptr_tvekcontainer.stackpos, 0);
}

} // namespace
