/*
 * Checks how control moves through a program: conditional jumps, subroutines, function calls
 * inside a class, calls into native code and into other classes, and the growth of the return and
 * data stacks. Programs are built from text, with labels resolved by name, and results are read
 * from registers after the run. Calls to native functions and other classes need a build first,
 * because pointers are then patched into operands by instruction and operand number. A bad target
 * ends a run with a diagnostic but a result of 0, so the tests compare the printed text and check
 * that the return stack is empty again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/zt_sys.hpp"
#include "engine/script/zt_vek.hpp"
#include "engine/script/zt_vekoperand.hpp"
#include "tests/support/zt_vekbuilder.hpp"

namespace {

using VekFlow = ZtVekTest;

// Starts at instruction 0 with 0 as the integer passed into $d0.
int run(zt_vekbuilder& b) { return zt_vek_execute(b.build(), 0, 0, nullptr, 0.0f); }

// a and b are operand texts, so a case can compare registers and literals alike; jumps says
// whether the label must be reached.
struct JumpCase
{
    const char* keyword;
    const char* a;
    const char* b;
    bool jumps;
};

// Each case runs: <keyword> a,b,const::yes / mov $d9,1 / end 0 / label yes / mov $d9,2 / end 0.
TEST_F(VekFlow, ConditionalJumpsCompareByTheFirstOperandsType)
{
    // The second operand is converted to the type of the first. "iflowequ $d1,2.9" compares 2 with
    // 2 and jumps, and "iflow $d1,$f1" does not jump because 2.5 becomes 2. NaN in $f4 satisfies
    // only the not-equal test here. $a1 is 2^40, whose low 32 bits are 0, so it exceeds 5 only
    // when compared in 64 bits. The bit tests cut 1.5 to 1 first.
    const JumpCase cases[] = {
        {"ifequ", "$d1", "2", true},       {"ifequ", "$d1", "3", false},     {"ifnotequ", "$d1", "3", true},
        {"ifgreat", "$f1", "2", true},     {"ifgreat", "$d1", "$f1", false}, {"ifgreatequ", "$d1", "2", true},
        {"iflow", "$d1", "$f1", false},    {"iflow", "$f2", "1", true},      {"iflowequ", "$d1", "2.9", true},
        {"ifand", "$f3", "1", true},       {"ifnotand", "$d1", "1", true},   {"ifor", "0", "0", false},
        {"ifor", "$d1", "0", true},        {"ifnotor", "0", "0", true},      {"ifxor", "$d1", "2", false},
        {"ifnotxor", "$d1", "2", true},    {"ifnotequ", "$f4", "$f4", true}, {"ifequ", "$f4", "$f4", false},
        {"ifgreatequ", "$f4", "0", false}, {"ifgreat", "$a1", "$a2", true},  {"iflow", "$a2", "$a1", true},
    };
    for (const JumpCase& c : cases) {
        zt_vekd(1).i = 2;
        zt_vekf(1).f = 2.5f;
        zt_vekf(2).f = -0.5f;
        zt_vekf(3).f = 1.5f;
        zt_vekf(4).f = std::nanf("");
        zt_veka(1).l = int64_t{1} << 40;
        zt_veka(2).l = 5;
        zt_vekbuilder b;
        const std::string line = std::string(c.keyword) + " " + c.a + "," + c.b + ",const::yes";
        b.add(line.c_str()).add("mov $d9,1").add("end 0").label("yes").add("mov $d9,2").add("end 0");
        EXPECT_EQ(run(b), 0) << line;
        // Both ways write $d9, 2 at the label and 1 on falling through, so a value left by the
        // previous case cannot hide a wrong turn.
        EXPECT_EQ(zt_vekd(9).i, c.jumps ? 2 : 1) << line;
    }
}

TEST_F(VekFlow, GosubRetResumesAfterTheCall)
{
    zt_vekbuilder b;
    // The return address is instruction 1, so 10 is added to the 5 set in the subroutine and "end
    // $d1" hands 15 to $d0.
    b.add("gosub const::sub").add("add $d1,10").add("end $d1").label("sub").add("mov $d1,5").add("ret");
    EXPECT_EQ(run(b), 0);
    EXPECT_EQ(zt_vekd(0).i, 15);
    EXPECT_EQ(ptr_tvekcontainer.stackpos, 0);
}

TEST_F(VekFlow, RetAtTheBottomStopsTheRunAndReturnSetsResults)
{
    zt_vekbuilder b;
    // With no caller on the stack, return ends the run after setting the result registers: 2.5
    // becomes 2 in $d0 and $a0 and stays 2.5 in $f0. A plain ret ends it the same way.
    b.add("return $f1");
    zt_vekf(1).f = 2.5f;
    EXPECT_EQ(run(b), 0);
    EXPECT_EQ(zt_vekd(0).i, 2);
    EXPECT_EQ(zt_vekf(0).f, 2.5f);
    EXPECT_EQ(zt_veka(0).l, 2);
    EXPECT_EQ(ptr_tvekcontainer.stackpos, 0);
    zt_vekbuilder r;
    r.add("ret");
    EXPECT_EQ(run(r), 0);
}

TEST_F(VekFlow, EndInsideASubroutineStopsAndKeepsTheStack)
{
    zt_vekbuilder b;
    // The end in the subroutine finishes the whole run, so "end 1" is never reached and the
    // pending return address is discarded.
    b.add("gosub const::sub").add("end 1").label("sub").add("end 5");
    EXPECT_EQ(run(b), 0);
    EXPECT_EQ(zt_vekd(0).i, 5);
    EXPECT_EQ(zt_vekf(0).f, 5.0f);
    EXPECT_EQ(zt_veka(0).l, 5);
    EXPECT_EQ(ptr_tvekcontainer.stackpos, 0);
}

TEST_F(VekFlow, CallfunctionPassesArgumentsOnTheDataStack)
{
    zt_vekbuilder b;
    // Arguments are pushed from left to right, so the function pops the last one first: 40 into
    // $d2, 2.5 into $f1 and 1 into $d1. The caller then ends with 1 + 40 = 41.
    b.add("callfunction const::f,1,2.5,$d3").add("end $d1").label("f");
    b.add("pop $d2").add("pop $f1").add("pop $d1").add("add $d1,$d2").add("return 0");
    zt_vekd(3).i = 40;
    EXPECT_EQ(run(b), 0);
    EXPECT_EQ(zt_vekd(0).i, 41);
    EXPECT_EQ(zt_vekf(1).f, 2.5f);
    EXPECT_EQ(ptr_tvekcontainer.stackdatapos, 0);
}

TEST_F(VekFlow, CallfunctionToABadAddressStopsWithItsArgumentsLeft)
{
    // The program has instructions 0 and 1, so these targets lie just before and just past it.
    for (const char* target : {"-1", "2"}) {
        output().clear();
        // The failed call leaves its arguments and the debugger state behind, so both are cleared
        // for the next target.
        ptr_tvekcontainer.stackdatapos = 0;
        ptr_tvekcontainer.debuggerstate = 0;
        zt_vekbuilder b;
        const std::string line = std::string("callfunction ") + target + ",7,8,9";
        b.add(line.c_str()).add("end 0");
        EXPECT_EQ(run(b), 0);
        // The arguments are pushed before the target is checked, so all three remain, with 9 on
        // top at index 2.
        EXPECT_EQ(ptr_tvekcontainer.stackdatapos, 3);
        EXPECT_EQ(ptr_tvekcontainer.stackdata[2].value.i, 9);
        EXPECT_EQ(output().console[0], "Error: 'callfunction' pointer to an invalid address");
        EXPECT_EQ(ptr_tvekcontainer.debuggerstate, ZT_VEK_DEBUGTRACEINTO);
    }
}

// Targets of jumps and returns are checked: a bad one stops the run instead of reading
// outside the instruction array.
TEST_F(VekFlow, BadJumpTargetsStopTheRun)
{
    // The "ifequ" program has three instructions, which makes 3 the first address past its end.
    // The "nop" program gets no "end", so it runs off the end of the code.
    const char* const programs[][2] = {
        {"goto 99", "Error: 'goto' pointer to an invalid address"},
        {"gosub -5", "Error: 'gosub' pointer to an invalid address"},
        {"ifequ 1,1,3", "Error: 'ifequ' pointer to an invalid address"},
        {"nop", "Error: zt_vek_execute() end of code reached"},
    };
    for (const auto& p : programs) {
        output().clear();
        zt_vekbuilder b;
        b.add(p[0]).add("mov $d9,1");
        if (std::string(p[0]) != "nop")
            b.add("end 0");
        zt_vekd(9).i = 0;
        EXPECT_EQ(run(b), 0) << p[0];
        ASSERT_FALSE(output().console.empty()) << p[0];
        EXPECT_EQ(output().console[0], p[1]);
        EXPECT_EQ(ptr_tvekcontainer.stackpos, 0);
    }
}

TEST_F(VekFlow, RetToABadPoppedAddressStops)
{
    // The "gosub" is the class's last instruction, so its return address lies past the code.
    zt_vekbuilder b;
    // Labels take no slot: goto is 0, ret is 1 and gosub is 2, so the return address is 3 in a
    // program of three instructions.
    b.add("goto const::g").label("s").add("ret").label("g").add("gosub const::s");
    EXPECT_EQ(run(b), 0);
    EXPECT_EQ(output().console[0], "Error: 'ret' pointer to an invalid address");
    EXPECT_EQ(ptr_tvekcontainer.stackpos, 0);
}

// Reads its two arguments from the calling instruction's operands 1 and 2.
int nativeint()
{
    // Operand 0 names the function, so arguments start at 1. This works only while the thread's
    // current instruction is still the calling one.
    zt_tvekoperand* args = ptr_tvekthread.instruction->operand;
    return zt_vek_execgetparamint(&args[1]) + zt_vek_execgetparamint(&args[2]);
}
float nativefloat() { return -1.5f; }
// 2^36 does not fit in 32 bits, so a result passed through an int would be lost.
void* nativepointer() { return reinterpret_cast<void*>(intptr_t{1} << 36); }

TEST_F(VekFlow, CallcfunctionSetsTheResultRegistersByResultType)
{
    zt_vekbuilder b;
    b.add("callcfunction const::f,3,4").add("mov $d1,$d0").add("callcfunction const::g").add("mov $f1,$f0");
    b.add("mov $d2,$d0").add("callcfunction const::h").add("callcfunction const::unbound").add("end $a0");
    b.build();
    // The first number is the position of the call in the built code: the calls are instructions
    // 0, 2, 5 and 6.
    b.bindnative(0, reinterpret_cast<void*>(nativeint), ZT_VEK_TYPEINT);
    b.bindnative(2, reinterpret_cast<void*>(nativefloat), ZT_VEK_TYPEFLOAT);
    b.bindnative(5, reinterpret_cast<void*>(nativepointer), ZT_VEK_TYPEPOINTER);
    // Calling a null function neither stops the run nor disturbs the registers: $a0 still holds
    // the 2^36 of the call before.
    b.bindnative(6, nullptr, ZT_VEK_TYPEINT);
    EXPECT_EQ(zt_vek_execute(b.vekclass, 0, 0, nullptr, 0.0f), 0);
    EXPECT_EQ(zt_vekd(1).i, 7);
    EXPECT_EQ(zt_vekf(1).f, -1.5f);
    // A float result also fills $d0, cut from -1.5 to -1.
    EXPECT_EQ(zt_vekd(2).i, -1);
    EXPECT_EQ(zt_veka(0).l, int64_t{1} << 36);
    EXPECT_EQ(zt_vekd(0).i, 0);
    EXPECT_EQ(ptr_tvekcontainer.stackpos, 0);
}

// Native functions take no parameters here, so the class and address to run, and the status that
// comes back, travel through these variables.
zt_tvek* innerclass = nullptr;
int inneraddress = 0;
int innerresult = 0;
int nativenested()
{
    // The 20 arrives in $d0 of the inner run. Registers are shared between runs, so the inner
    // result is read from $d0 afterwards.
    innerresult = zt_vek_execute(innerclass, inneraddress, 20, nullptr, 0.0f);
    return zt_vekd(0).i + 1;
}

// A native function that runs another class returns to the exact position of the outer run.
TEST_F(VekFlow, NestedRunFromANativeFunctionReturnsToTheOuterPosition)
{
    zt_vekbuilder inner;
    // The leading nop puts the entry at address 1, so starting at 0 by mistake would go unnoticed
    // less easily. The gosub makes the inner run use the return stack while the outer run is
    // waiting.
    inner.add("nop").label("entry").add("mul $d0,2").add("gosub const::s").add("return $d0").label("s").add("ret");
    inner.build();
    innerclass = inner.vekclass;
    inneraddress = inner.labeladdress("entry");
    zt_vekbuilder outer;
    outer.add("mov $d5,1").add("callcfunction const::n").add("mov $d6,$d0").add("add $d5,1").add("end $d6");
    outer.build();
    outer.bindnative(1, reinterpret_cast<void*>(nativenested), ZT_VEK_TYPEINT);
    EXPECT_EQ(zt_vek_execute(outer.vekclass, 0, 0, nullptr, 0.0f), 0);
    EXPECT_EQ(innerresult, 0);
    // The inner run doubles 20 to 40, the native function adds 1, and the outer run copies 41 into
    // $d6. $d5 reaches 2 if the outer code after the call runs exactly once.
    EXPECT_EQ(zt_vekd(6).i, 41);
    EXPECT_EQ(zt_vekd(5).i, 2);
    EXPECT_EQ(ptr_tvekcontainer.stackpos, 0);
    EXPECT_EQ(ptr_tvekthread.vekclass, nullptr);
}

TEST_F(VekFlow, CallvekfunctionRunsALabelOfAnotherClass)
{
    zt_vekbuilder other;
    other.add("end 0").label("f").add("pop $d7").add("pop $d8").add("mov $d0,$d7").add("ret");
    other.build();
    zt_vekbuilder b;
    b.add("callvekfunction 0,0,3,4").add("mov $d1,$d0").add("callvekfunction 0,0").add("mov $d2,$a0").add("end 0");
    b.build();
    // Operand 0 of the first call becomes the class and operand 1 the label address in it. The
    // second call keeps 0 as its class; the run goes on past it and reads 0 from $a0.
    b.setpointer(0, 0, ZT_VEK_KINDVEKCLASS, other.vekclass);
    b.operand(0, 1)->ivalue = other.labeladdress("f");
    zt_veka(0).l = 3;
    EXPECT_EQ(zt_vek_execute(b.vekclass, 0, 0, nullptr, 0.0f), 0);
    // The function pops 4 into $d7 and then 3 into $d8, and returns the 4 through $d0, which both
    // classes see.
    EXPECT_EQ(zt_vekd(1).i, 4);
    EXPECT_EQ(zt_vekd(8).i, 3);
    EXPECT_EQ(zt_vekd(2).i, 0);
    EXPECT_EQ(ptr_tvekcontainer.stackpos, 0);
    EXPECT_EQ(ptr_tvekcontainer.stackdatapos, 0);
}

TEST_F(VekFlow, CallvekfunctionToABadLabelStops)
{
    zt_vekbuilder other;
    other.add("end 0").build();
    zt_vekbuilder b;
    // The other class has a single instruction, so address 5 lies past its code.
    b.add("callvekfunction 0,5").add("end 0");
    b.build();
    b.setpointer(0, 0, ZT_VEK_KINDVEKCLASS, other.vekclass);
    EXPECT_EQ(zt_vek_execute(b.vekclass, 0, 0, nullptr, 0.0f), 0);
    EXPECT_EQ(output().console[0], "Error: 'callvekfunction' pointer to an invalid address");
    EXPECT_EQ(ptr_tvekcontainer.stackpos, 0);
}

// Both calls grow the data stack as soon as its depth plus their operand count reaches the
// capacity, by a quarter plus the operand count, with the warning in debug mode.
TEST_F(VekFlow, CallsGrowTheDataStackWhenDepthPlusOperandsReachesTheCapacity)
{
    zt_vekbuilder other;
    other.add("end 0").build();
    // Both lines have three operands, counting the target, so a depth of size - 3 just reaches the
    // capacity. A stack of 256 entries would grow to 256 + 64 + 3 = 323.
    const char* const cases[][2] = {
        {"callfunction const::f,7,8", "Warning: callfunction() stackdata overflow"},
        {"callvekfunction 0,0,8", "Warning: callvekfunction() stackdata overflow"},
    };
    zt_sys_setdebugmode(1);
    for (const auto& c : cases) {
        output().clear();
        zt_vekbuilder b;
        b.add(c[0]).add("end 0").label("f").add("end 0");
        b.build();
        // Only this call needs a class pointer; the other finds its label in its own class.
        if (std::string(c[0]).rfind("callvekfunction", 0) == 0)
            b.setpointer(0, 0, ZT_VEK_KINDVEKCLASS, other.vekclass);
        const int size = ptr_tvekcontainer.stackdatasize;
        ptr_tvekcontainer.stackdatapos = size - 3;
        EXPECT_EQ(zt_vek_execute(b.vekclass, 0, 0, nullptr, 0.0f), 0) << c[0];
        EXPECT_EQ(ptr_tvekcontainer.stackdatasize, size + size / 4 + 3) << c[0];
        EXPECT_TRUE(output().printed(c[1])) << c[0];
    }
    zt_sys_setdebugmode(0);
}

// A deep recursion grows both stacks many times: each growth warning is printed once per run
// (debug mode), and a new run warns again.
TEST_F(VekFlow, StackGrowthIsWarnedOncePerRun)
{
    zt_vekbuilder b;
    b.add("mov $d1,0").add("gosub const::down").add("end 0");
    // Each level adds a return address and a data entry until $d1 is 3000. Returning from a deeper
    // level falls through to "back", which pops one entry and returns, so both stacks unwind
    // evenly.
    b.label("down").add("add $d1,1").add("push $d1").add("ifequ $d1,3000,const::back").add("gosub const::down");
    b.label("back").add("pop $d2").add("ret");
    b.build();
    zt_sys_setdebugmode(1);
    for (int run = 0; run < 2; run++) {
        output().clear();
        EXPECT_EQ(zt_vek_execute(b.vekclass, 0, 0, nullptr, 0.0f), 0);
        EXPECT_EQ(zt_vekd(1).i, 3000);
        int stack = 0, data = 0;
        // Whole lines are counted, so a repeated warning within one run would raise the total
        // above 1.
        for (const std::string& line : output().console) {
            stack += line == "Warning: 'gosub' stack overflow" ? 1 : 0;
            data += line == "Warning: 'push' stackdata overflow" ? 1 : 0;
        }
        EXPECT_EQ(stack, 1) << run;
        EXPECT_EQ(data, 1) << run;
        // The stacks start small again, so that the next run grows them too.
        ptr_tvekcontainer.stacksize = ptr_tvekcontainer.stackdatasize = 256;
    }
    zt_sys_setdebugmode(0);
}

TEST_F(VekFlow, BreakpointSetsTraceInto)
{
    zt_vekbuilder b;
    b.add("breakpoint").add("end 0");
    // The breakpoint changes the debugger state, yet the run still returns 0.
    EXPECT_EQ(run(b), 0);
    EXPECT_EQ(ptr_tvekcontainer.debuggerstate, ZT_VEK_DEBUGTRACEINTO);
}

} // namespace
