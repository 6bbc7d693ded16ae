/*
 * Runs small scripts, assembled line by line with zt_vekbuilder, through zt_vek_execute and checks
 * the state they leave behind: registers, stacks, instruction counter, console output and debugger
 * stops. The engine state lives in the globals ptr_tvekcontainer and ptr_tvekthread, so a test
 * that bends it also puts it back. Addresses are instruction indexes from 0, and labels take none.
 * A return of 0 means that the run was carried out, even if it stopped on a script error; -1 means
 * that it was refused or ended with a broken stack.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/zt_plugin.hpp"
#include "engine/core/zt_stringarray.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/script/zt_vek.hpp"
#include "tests/support/zt_vekbuilder.hpp"

namespace {

using VekRun = ZtVekTest;

TEST_F(VekRun, RegistersAreTheFirst384Variables)
{
    EXPECT_EQ(ptr_tvekcontainer.nbvariable, ZT_VEK_NBREGISTERVARIABLE);
    // The three kinds are interleaved, so register n sits at 3n for $d, 3n + 1 for $f and 3n + 2
    // for $a: $d1 is 3 and $a127 is 3 * 127 + 2 = 383.
    const char* const names[][2] = {{"$d0", "0"}, {"$f0", "1"}, {"$a0", "2"}, {"$d1", "3"}, {"$a127", "383"}};
    for (const auto& n : names)
        EXPECT_EQ(zt_stringarray_getstringindex(ptr_tvekcontainer.variablename, n[0]), std::atoi(n[1]));
    EXPECT_EQ(ptr_tvekcontainer.variable[383].type, ZT_VEK_TYPEPOINTER);
    // A second call must add nothing, or the fixed register indexes would no longer match the
    // table.
    zt_vek_createregisters();
    EXPECT_EQ(ptr_tvekcontainer.nbvariable, ZT_VEK_NBREGISTERVARIABLE);
}

TEST_F(VekRun, RefusesANullClassOrAnAddressOutsideIt)
{
    zt_vekbuilder b;
    b.add("end 1");
    b.build();
    // A marker in $d0: since arguments are passed in that register, finding 42 afterwards shows
    // that the refusal came before anything was written.
    zt_vekd(0).i = 42;
    EXPECT_EQ(zt_vek_execute(nullptr, 0, 1, nullptr, 0.0f), -1);
    // The class holds a single instruction, so 0 is its only valid address and 1 is already
    // outside.
    EXPECT_EQ(zt_vek_execute(b.vekclass, 1, 1, nullptr, 0.0f), -1);
    EXPECT_EQ(zt_vek_execute(b.vekclass, -1, 1, nullptr, 0.0f), -1);
    EXPECT_EQ(zt_vekd(0).i, 42);
    EXPECT_EQ(ptr_tvekcontainer.stackpos, 0);
    EXPECT_TRUE(output().console.empty());
}

TEST_F(VekRun, ArgumentsArriveInTheResultRegisters)
{
    zt_vekbuilder b;
    // The arguments are copied to registers of number 1 first, because "end 5" writes its value to
    // $d0, $f0 and $a0 alike, each in its own type.
    b.add("mov $d1,$d0").add("mov $f1,$f0").add("mov $a1,$a0").add("end 5");
    int object = 0;
    EXPECT_EQ(zt_vek_execute(b.build(), 0, -3, &object, 1.5f), 0);
    EXPECT_EQ(zt_vekd(1).i, -3);
    EXPECT_EQ(zt_vekf(1).f, 1.5f);
    EXPECT_EQ(zt_veka(1).l, reinterpret_cast<int64_t>(&object));
    EXPECT_EQ(zt_vekd(0).i, 5);
    EXPECT_EQ(zt_vekf(0).f, 5.0f);
    EXPECT_EQ(zt_veka(0).l, 5);
    EXPECT_EQ(ptr_tvekcontainer.stackpos, 0);
    EXPECT_EQ(ptr_tvekthread.vekclass, nullptr);
}

TEST_F(VekRun, CounterCountsEveryHandlerCall)
{
    zt_vekbuilder b;
    b.add("nop").add("gosub const::s").add("end 0").label("s").add("ret");
    zt_vek_resetnbexecutedinstruction();
    EXPECT_EQ(zt_vek_execute(b.build(), 0, 0, nullptr, 0.0f), 0);
    // The four are nop, gosub, ret and end; the label itself is not an instruction.
    EXPECT_EQ(zt_vek_getnbexecutedinstruction(), 4);
}

// The plain loop runs the common forms of the hottest instructions itself: one at the end of
// the code, or jumping outside it, writes once and stops with its handler's diagnostic; an
// uncommon form (a float source for an int) goes to its handler; each counts once.
TEST_F(VekRun, InlineInstructionsStopAndCountAsTheirHandlers)
{
    const struct
    {
        std::vector<const char*> lines;
        const char* message;
        int d9;
        // Includes the instruction that stopped the run: the failing goto counts as the second
        // after the mov.
        int executed;
    } cases[] = {
        {{"mov $d9,2", "add $d9,3"}, "Error: zt_vek_execute() end of code reached", 5, 2},
        {{"mov $d9,3", "mul $d9,$d9"}, "Error: zt_vek_execute() end of code reached", 9, 2},
        {{"mov $d9,2"}, "Error: zt_vek_execute() end of code reached", 2, 1},
        {{"mov $d9,2", "iflow $d9,2,0"}, "Error: zt_vek_execute() end of code reached", 2, 2},
        {{"mov $d9,2", "iflow $d9,3,9", "end 0"}, "Error: 'iflow' pointer to an invalid address", 2, 2},
        {{"mov $d9,2", "goto -1", "end 0"}, "Error: 'goto' pointer to an invalid address", 2, 2},
        {{"mov $f9,1.5", "sub $f9,0.25", "mov $d9,$f9"}, "Error: zt_vek_execute() end of code reached", 1, 3},
    };
    for (const auto& c : cases) {
        // The message is looked up as the first console line, so the output of the previous case
        // must be gone.
        output().clear();
        zt_vekbuilder b;
        for (const char* line : c.lines)
            b.add(line);
        zt_vek_resetnbexecutedinstruction();
        EXPECT_EQ(zt_vek_execute(b.build(), 0, 0, nullptr, 0.0f), 0) << c.lines.back();
        EXPECT_EQ(zt_vekd(9).i, c.d9) << c.lines.back();
        ASSERT_FALSE(output().console.empty()) << c.lines.back();
        EXPECT_EQ(output().console[0], c.message);
        EXPECT_EQ(zt_vek_getnbexecutedinstruction(), c.executed) << c.lines.back();
        // Keeps a debugger state left by the error from changing how the next case runs.
        ptr_tvekcontainer.debuggerstate = 0;
    }
}

// Written by a native function that is bound as a plain address and so cannot capture a local. The
// start value of -1 tells "never called" from a real count.
int countseen = -1;

// A native called after inline instructions sees the counter and its own address as the loop
// left them.
TEST_F(VekRun, NativeSeesTheCountOfInlineInstructions)
{
    zt_vekbuilder b;
    // The add and the iflow run three times, with $d1 at 1, 2 and 3. With the first mov that makes
    // 7, and the call is counted before the native starts, so it sees 8; the mov and the end bring
    // the total to 10.
    b.add("mov $d1,0").label("loop").add("add $d1,1").add("iflow $d1,3,const::loop");
    b.add("callcfunction const::see").add("mov $d2,$d0").add("end 0");
    b.build();
    // The 3 is the address of the callcfunction line, and the unary plus turns the lambda into a
    // function pointer that can be cast to void*.
    b.bindnative(3, reinterpret_cast<void*>(+[]() -> int {
                     countseen = zt_vek_getnbexecutedinstruction();
                     return ptr_tvekthread.address;
                 }),
                 ZT_VEK_TYPEINT);
    zt_vek_resetnbexecutedinstruction();
    EXPECT_EQ(zt_vek_execute(b.vekclass, 0, 0, nullptr, 0.0f), 0);
    EXPECT_EQ(countseen, 8);
    EXPECT_EQ(zt_vekd(2).i, 3);
    EXPECT_EQ(zt_vek_getnbexecutedinstruction(), 10);
}

TEST_F(VekRun, ExecuteKeepsOneDataStackEntryFree)
{
    zt_vekbuilder b;
    b.add("end 0");
    b.build();
    for (int debug = 0; debug <= 1; debug++) {
        output().clear();
        zt_sys_setdebugmode(debug);
        // Marks the data stack as full. It is set again on each pass because the pass before has
        // enlarged the stack.
        ptr_tvekcontainer.stackdatapos = ptr_tvekcontainer.stackdatasize;
        const int size = ptr_tvekcontainer.stackdatasize;
        EXPECT_EQ(zt_vek_execute(b.vekclass, 0, 0, nullptr, 0.0f), 0);
        // The stack grows by a quarter, so 256 entries would become 320. The growth happens in
        // both modes; only the warning depends on debug mode.
        EXPECT_EQ(ptr_tvekcontainer.stackdatasize, size + size / 4);
        EXPECT_EQ(output().printed("Warning: zt_vek_pushexecute() stackdata overflow"), debug == 1);
        if (debug == 1) {
            EXPECT_EQ(output().console[1], "Line:0");
        }
    }
    ptr_tvekcontainer.stackdatapos = 0;
}

TEST_F(VekRun, EmptyReturnStackAtTheEndIsAnError)
{
    // A native function that empties the return stack under the run leaves the end step
    // nothing to drop.
    zt_vekbuilder b;
    b.add("callcfunction const::clear").add("end 0");
    b.build();
    b.bindnative(0, reinterpret_cast<void*>(+[]() -> int {
                     ptr_tvekcontainer.stackpos = 0;
                     return 0;
                 }),
                 ZT_VEK_TYPEINT);
    EXPECT_EQ(zt_vek_execute(b.vekclass, 0, 0, nullptr, 0.0f), -1);
    EXPECT_TRUE(output().printed("Error: zt_vek_execute() stackdata empty"));
    // The current class must be cleared on this failing path too, or later argument reads would
    // believe that a script is still running.
    EXPECT_EQ(ptr_tvekthread.vekclass, nullptr);
}

int8_t flaginside = -1;

TEST_F(VekRun, PluginArgumentFlagIsClearedDuringARunAndRestored)
{
    zt_vekbuilder b;
    b.add("callcfunction const::f").add("end 0");
    b.build();
    b.bindnative(0, reinterpret_cast<void*>(+[]() -> int {
                     flaginside = ptr_tvekcontainer.pluginargument;
                     return 0;
                 }),
                 ZT_VEK_TYPEINT);
    // With the flag set, argument reads go to the plug-in slots instead of the script's operands.
    // A run started from a plug-in therefore has to drop it for its own natives and set it again
    // for the caller.
    zt_vek_pluginargumentbegin();
    EXPECT_EQ(zt_vek_execute(b.vekclass, 0, 0, nullptr, 0.0f), 0);
    EXPECT_EQ(flaginside, 0);
    EXPECT_EQ(zt_vek_ispluginargument(), 1);
    zt_vek_pluginargumentend();
}

// The debugger is reached through the host hook; it records every stop and answers from a
// script of answers (then "run").
std::vector<int> stops;
std::vector<int> answers;
// Integer parameter 1 is the address at which the run stopped. An answer of 0 goes on to the next
// stop, and a positive one such as 2 runs to that address.
int debuggerhook(zt_tvekcontainer*, zt_tplugin*)
{
    stops.push_back(zt_plugin_callbackgetintparameter(1));
    zt_vekd(0).i = 999; // the run must not see the debugger's use of the registers
    if (answers.empty())
        return ZT_VEK_DEBUGGERRUN;
    const int answer = answers.front();
    answers.erase(answers.begin());
    return answer;
}

// Puts the hook in place of a debugger window and turns debug mode on. The stops and answers are
// globals, so they are emptied before each test. Uninstalling and reinstalling the plug-in
// registry afterwards drops the hook, which would otherwise stay for later tests.
class VekDebugger : public ZtVekTest
{
protected:
    void SetUp() override
    {
        ZtVekTest::SetUp();
        zt_plugin_install();
        zt_plugin_callbackinsert("zt_vektools_debuggercb", debuggerhook);
        zt_sys_setdebugmode(1);
        stops.clear();
        answers.clear();
    }
    void TearDown() override
    {
        zt_plugin_uninstall();
        zt_plugin_install();
        ZtVekTest::TearDown();
    }
};

TEST_F(VekDebugger, TraceIntoStopsBeforeEveryInstructionAndKeepsRegisters)
{
    zt_vekbuilder b;
    b.add("mov $d1,1").add("mov $d2,$d0").add("end 0");
    ptr_tvekcontainer.debuggerstate = ZT_VEK_DEBUGTRACEINTO;
    answers = {0, 0, 0, 0};
    EXPECT_EQ(zt_vek_execute(b.build(), 0, 7, nullptr, 0.0f), 0);
    // The end instruction at address 2 is reported twice, which is why four answers are supplied
    // for three instructions.
    EXPECT_EQ(stops, (std::vector<int>{0, 1, 2, 2}));
    // $d0 still held the argument 7 at address 1, although the hook had written 999 there at both
    // stops before.
    EXPECT_EQ(zt_vekd(2).i, 7);
    EXPECT_EQ(zt_vekd(0).i, 0);
}

TEST_F(VekDebugger, StepOverRunsTheWholeSubroutine)
{
    zt_vekbuilder b;
    b.add("gosub const::s").add("end 0").label("s").add("nop").add("nop").add("ret");
    ptr_tvekcontainer.debuggerstate = ZT_VEK_DEBUGTRACEINTO;
    answers = {ZT_VEK_DEBUGGERSTEPOVER, ZT_VEK_DEBUGGERRUN};
    EXPECT_EQ(zt_vek_execute(b.build(), 0, 0, nullptr, 0.0f), 0);
    // The subroutine occupies addresses 2 to 4. None of them shows up: the step from the gosub at
    // 0 stops next at 1, after the ret.
    EXPECT_EQ(stops, (std::vector<int>{0, 1}));
    EXPECT_EQ(ptr_tvekcontainer.debuggerstate, ZT_VEK_DEBUGRUN);
}

TEST_F(VekDebugger, TerminateEndsTheRunBeforeTheInstruction)
{
    zt_vekbuilder b;
    b.add("mov $d1,1").add("mov $d1,2").add("end 0");
    zt_vekd(1).i = 0;
    ptr_tvekcontainer.debuggerstate = ZT_VEK_DEBUGTRACEINTO;
    answers = {0, ZT_VEK_DEBUGGERTERMINATE};
    EXPECT_EQ(zt_vek_execute(b.build(), 0, 0, nullptr, 0.0f), 0);
    // The second stop is before address 1, so the second mov never ran, and the return stack is
    // still unwound to 0.
    EXPECT_EQ(zt_vekd(1).i, 1);
    EXPECT_EQ(ptr_tvekcontainer.debuggerstate, ZT_VEK_DEBUGRUN);
    EXPECT_EQ(ptr_tvekcontainer.stackpos, 0);
}

TEST_F(VekDebugger, RunToAnAddressStopsThereAlsoInALaterRun)
{
    zt_vekbuilder b;
    b.add("nop").add("nop").add("nop").add("end 0");
    b.build();
    ptr_tvekcontainer.debuggerstate = ZT_VEK_DEBUGTRACEINTO;
    answers = {2};
    EXPECT_EQ(zt_vek_execute(b.vekclass, 0, 0, nullptr, 0.0f), 0);
    EXPECT_EQ(stops, (std::vector<int>{0, 2}));
    stops.clear();
    // The target can also be set before a run: the class and the address together name it, and the
    // run stops there without stopping at address 0 first.
    ptr_tvekcontainer.debuggerstate = ZT_VEK_DEBUGRUNTO;
    ptr_tvekcontainer.debuggerclass = b.vekclass;
    ptr_tvekcontainer.debuggermark = 1;
    EXPECT_EQ(zt_vek_execute(b.vekclass, 0, 0, nullptr, 0.0f), 0);
    EXPECT_EQ(stops, (std::vector<int>{1}));
}

TEST_F(VekDebugger, AHandlerErrorEntersTheDebuggerAtTheFaultyInstruction)
{
    zt_vekbuilder b;
    // The data stack is empty, so the pop fails. No tracing was asked for, so the single stop
    // comes from the error, and it names address 1, not the next instruction.
    b.add("nop").add("pop $d1").add("end 0");
    EXPECT_EQ(zt_vek_execute(b.build(), 0, 0, nullptr, 0.0f), 0);
    EXPECT_EQ(stops, (std::vector<int>{1}));
}

// Under the debugger a bad register number stops before the same instruction again, so the
// user can terminate there.
TEST_F(VekDebugger, BadRegisterStaysOnTheInstructionUnderTheDebugger)
{
    zt_vekbuilder b;
    b.add("setreg 300,1").add("end 0");
    answers = {ZT_VEK_DEBUGGERTERMINATE};
    EXPECT_EQ(zt_vek_execute(b.build(), 0, 0, nullptr, 0.0f), 0);
    EXPECT_EQ(stops, (std::vector<int>{0}));
    EXPECT_TRUE(output().printed("Error: 'setreg' register index not valid"));
}

TEST_F(VekDebugger, WithoutAHookTheRunGoesOn)
{
    // Reinstalling the registry removes the hook that SetUp inserted.
    zt_plugin_uninstall();
    zt_plugin_install();
    // Without the window toolkit there is no debugger window either.
    zt_winbox_uninstall();
    zt_vekbuilder b;
    // With nobody to answer, the breakpoint must not hang or end the run: the mov after it still
    // executes and the state returns to running.
    b.add("breakpoint").add("mov $d1,3").add("end 0");
    EXPECT_EQ(zt_vek_execute(b.build(), 0, 0, nullptr, 0.0f), 0);
    EXPECT_EQ(zt_vekd(1).i, 3);
    EXPECT_EQ(ptr_tvekcontainer.debuggerstate, ZT_VEK_DEBUGRUN);
}

} // namespace
