/*
 * Checks what happens when a running script hits an error or a stop, and how scripts are loaded by
 * file name. The first fixture registers a hand-built class in the global container and runs it,
 * while a debugger hook notes each stop and replies from a prepared list. Tests then compare the
 * stops, the registers, the debugger state and the printed lines. The second fixture writes script
 * files to a test folder, loads them and runs their main label. Container, registers and callbacks
 * are global, so tests reset them around their runs.
 */
#include "engine/script/zt_vektools.hpp"

#include "engine/core/zt_plugin.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/script/zt_vekclass.hpp"
#include "engine/script/zt_vekfile.hpp"
#include "engine/script/zt_vekhash.hpp"
#include "tests/support/zt_vekbuilder.hpp"
#include "tests/support/zt_vekcompiletest.hpp"
#include "tests/support/zt_winboxskins.hpp"

#include <string>
#include <vector>

namespace {

// The scripted debugger hook: records every stop and answers from a list (then "run").
struct Stop
{
    void* vekclass;
    int address;
};
// The hook is a plain function and cannot reach the fixture, so it shares these lists with the
// tests. SetUp empties both.
std::vector<Stop> stops;
std::vector<int> answers;

int debuggerhook(zt_tvekcontainer*, zt_tplugin*)
{
    // The class and the address come through the plugin's callback parameters 0 and 1, not through
    // the hook's own arguments.
    stops.push_back({zt_plugin_callbackgetvoidparameter(0), zt_plugin_callbackgetintparameter(1)});
    // An exhausted list means run, so a script that stops more often than a test planned still
    // goes on to its end.
    if (answers.empty())
        return ZT_VEK_DEBUGGERRUN;
    const int answer = answers.front();
    answers.erase(answers.begin());
    return answer;
}

int consolemode(zt_tvekcontainer*, zt_tplugin*) { return 1; }

class VekTools : public ZtVekTest
{
protected:
    void SetUp() override
    {
        ZtVekTest::SetUp();
        zt_plugin_install();
        zt_sys_setdebugmode(1);
        stops.clear();
        answers.clear();
    }
    void TearDown() override
    {
        // The container points into the fixture's registry, and the class there belongs to a
        // builder local to the test. Both pointers must be gone from the container before the rest
        // of the teardown runs.
        ptr_tvekcontainer.nbclass = 0;
        ptr_tvekcontainer.vekclass = nullptr;
        zt_winbox_uninstall();
        zt_plugin_uninstall();
        // The plugin layer is installed again so that the base teardown finds it in place.
        zt_plugin_install();
        ZtVekTest::TearDown();
    }

    static void hook() { zt_plugin_callbackinsert(ZT_VEKTOOLS_DEBUGGERHOOK, debuggerhook); }

    // Registers the built class under the name "probe", as a loaded class would be.
    zt_tvek* registerclass(zt_vekbuilder& b)
    {
        zt_tvek* vekclass = b.build();
        zt_str_copy(vekclass->name, "probe");
        // The registry has a single slot, so a second call within one test replaces the earlier
        // class.
        registry[0] = vekclass;
        ptr_tvekcontainer.vekclass = registry;
        ptr_tvekcontainer.nbclass = 1;
        return vekclass;
    }

    // The lines printed from the first one that equals first.
    std::vector<std::string> printedfrom(const std::string& first)
    {
        // The result is empty when the line was not printed. Otherwise it runs to the end of the
        // output, so comparing its size also catches extra lines after the report.
        const std::vector<std::string>& console = output().console;
        for (size_t i = 0; i < console.size(); i++)
            if (console[i] == first)
                return std::vector<std::string>(console.begin() + static_cast<std::ptrdiff_t>(i), console.end());
        return {};
    }

    zt_tvek* registry[1] = {};
};

// ---------------------------------------------------------------------------------------------
// Error reporter

// A binding given a null table reports it: the script stops before its next instruction.
// Instruction 1 is the faulty call, on source line 2.
void buildfaulty(zt_vekbuilder& b)
{
    // Labels take no address, so the instructions count from 0: the faulty call is 1, the gosub 3,
    // the mov to $d2 4, the end 5, and the subroutine s covers 6 to 8. The expected stops in the
    // transition table are these addresses.
    b.add("mov $d1,1").add("callcfunction const::zt_hashtable_free,0").add("mov $d1,2").add("gosub const::s");
    b.add("mov $d2,3").add("end 0").label("s").add("mov $d3,4").add("mov $d3,5").add("ret");
}

TEST_F(VekTools, BindingErrorPrintsFiveLinesAndStopsBeforeTheNextInstruction)
{
    hook();
    zt_vekbuilder b;
    buildfaulty(b);
    zt_tvek* vekclass = registerclass(b);
    // The call at address 1 is bound directly to the hash table binding. Its argument 0 is the
    // null table that sets off the report.
    b.bindnative(1, reinterpret_cast<void*>(zt_ghashtable_free), ZT_VEK_TYPEINT);
    EXPECT_EQ(zt_vek_execute(vekclass, 0, 0, nullptr, 0.0f), 0);

    const std::vector<std::string> lines = printedfrom("Vek execution error detected:");
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1], "  Error VEK namespace:\"probe\"");
    EXPECT_EQ(lines[2], "  Error VEK line:2");
    EXPECT_EQ(lines[3], "  Error C file:\"zt_hashtable\"");
    EXPECT_EQ(lines[4].rfind("  Error C line:", 0), 0u);
    // The prefix is 15 characters long, so the number starts at offset 15. It is only checked to
    // be positive because it moves whenever the engine source is edited.
    EXPECT_GT(zt_str_dectoint(lines[4].c_str() + 15), 0);

    // One stop, before instruction 2; "run" then finishes the script.
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].vekclass, vekclass);
    EXPECT_EQ(stops[0].address, 2);
    EXPECT_EQ(zt_vekd(1).i, 2);
    EXPECT_EQ(zt_vekd(3).i, 5);
    EXPECT_EQ(ptr_tvekcontainer.debuggerstate, ZT_VEK_DEBUGRUN);
}

// The debugger's answers drive the runtime through its states after the reported error.
struct TransitionRow
{
    const char* name;
    // The answers are given in turn, one for each stop; once they run out, the hook says run.
    std::vector<int> answers;
    std::vector<int> stops;
    int d1, d2, d3; // registers at the end of the run
};

// An answer of 0 goes on to the next instruction, also into a gosub: 2, 3, 6, 7, 8. Stepping over
// at 3 runs the whole subroutine and stops at 4, while stepping over at 6 just moves on to 7. A
// positive address such as 7 runs until that instruction. Terminating skips the instruction of the
// stop: at 7, $d3 keeps the 4 set at 6.
const TransitionRow kTransitions[] = {
    {"run", {ZT_VEK_DEBUGGERRUN}, {2}, 2, 3, 5},
    {"trace into the subroutine", {0, 0, 0, 0}, {2, 3, 6, 7, 8}, 2, 3, 5},
    {"trace over the subroutine", {0, ZT_VEK_DEBUGGERSTEPOVER}, {2, 3, 4}, 2, 3, 5},
    {"trace over inside the subroutine returns to its caller", {0, 0, ZT_VEK_DEBUGGERSTEPOVER}, {2, 3, 6, 7}, 2, 3, 5},
    {"terminate at once", {ZT_VEK_DEBUGGERTERMINATE}, {2}, 1, 0, 0},
    {"terminate inside the subroutine", {0, 0, 0, ZT_VEK_DEBUGGERTERMINATE}, {2, 3, 6, 7}, 2, 0, 4},
    {"run to an address", {7}, {2, 7}, 2, 3, 5},
};

TEST_F(VekTools, DebuggerAnswersDriveTheScript)
{
    hook();
    for (const TransitionRow& row : kTransitions) {
        SCOPED_TRACE(row.name);
        zt_vekbuilder b;
        buildfaulty(b);
        zt_tvek* vekclass = registerclass(b);
        b.bindnative(1, reinterpret_cast<void*>(zt_ghashtable_free), ZT_VEK_TYPEINT);
        stops.clear();
        answers = row.answers;
        // Registers and debugger state outlive a run. Without this reset, a row that terminates
        // early would see the values of the row before it, such as $d2 at 3 instead of 0.
        zt_vekd(1).i = zt_vekd(2).i = zt_vekd(3).i = 0;
        ptr_tvekcontainer.debuggerstate = ZT_VEK_DEBUGRUN;
        EXPECT_EQ(zt_vek_execute(vekclass, 0, 0, nullptr, 0.0f), 0);
        std::vector<int> addresses;
        for (const Stop& stop : stops)
            addresses.push_back(stop.address);
        EXPECT_EQ(addresses, row.stops);
        EXPECT_EQ(zt_vekd(1).i, row.d1);
        EXPECT_EQ(zt_vekd(2).i, row.d2);
        EXPECT_EQ(zt_vekd(3).i, row.d3);
    }
}

TEST_F(VekTools, ErrorWithoutARunningScript)
{
    ptr_tvekcontainer.debuggerstate = ZT_VEK_DEBUGRUN;
    zt_vektools_error("zt_foo", 17);
    EXPECT_EQ(printedfrom("Vek execution error detected:"),
              (std::vector<std::string>{"Vek execution error detected:", "  Error VEK namespace:\"\"",
                                        "  Error VEK line:0", "  Error C file:\"zt_foo\"", "  Error C line:17"}));
    // Reporting an error switches the debugger to tracing. That state is what makes a running
    // script stop before its next instruction.
    EXPECT_EQ(ptr_tvekcontainer.debuggerstate, ZT_VEK_DEBUGTRACEINTO);
}

// ---------------------------------------------------------------------------------------------
// Debugger entry

TEST_F(VekTools, HookTakesEveryStop)
{
    hook();
    zt_plugin_callbackinsert("zt_driver_isconsolemodecb", consolemode);
    zt_vekbuilder b;
    b.add("nop").add("end 0");
    zt_tvek* vekclass = registerclass(b);
    // Console mode is on as well, so the empty output shows that the hook goes first and the
    // listing is skipped.
    answers = {12345, -3};
    output().clear();
    // The hook's answer comes back unchecked; nothing is printed.
    EXPECT_EQ(zt_vektools_debugger(vekclass, 1), 12345);
    EXPECT_EQ(zt_vektools_debugger(vekclass, 0), -3);
    ASSERT_EQ(stops.size(), 2u);
    EXPECT_EQ(stops[0].vekclass, vekclass);
    EXPECT_EQ(stops[0].address, 1);
    EXPECT_EQ(stops[1].address, 0);
    EXPECT_TRUE(output().console.empty());
}

// The colour of every ring line that holds the text, joined; the text must be in the ring.
std::string ringtext(int colour)
{
    std::string text;
    // One extra byte leaves room for the terminator of a full line.
    char line[ZT_WINBOX_CONSOLLINESIZE + 1];
    for (unsigned int i = 0; i < ZT_WINBOX_CONSOLNBLINE; i++)
        if (zt_winbox_getconsolline(i, line) == colour)
            text += line;
    return text;
}

struct ListingRow
{
    int address; // of the stop
    int line;    // of the 40 listed
    std::string text;
};

TEST_F(VekTools, ConsoleModeListsFortyInstructionsAndRunsOn)
{
    zt_plugin_callbackinsert("zt_driver_isconsolemodecb", consolemode);
    zt_vekbuilder b;
    b.add("nop").add("mov $d1,1").add("end 0");
    zt_tvek* vekclass = registerclass(b);
    const ListingRow rows[] = {
        // Locations shorter than 10 are padded to 11, instructions to 21 with the location.
        {1, 0, "-19:0" + std::string(7, ' ') + "(out of code) "},
        {1, 19, "0:1" + std::string(9, ' ') + "nop" + std::string(7, ' ')},
        {1, 39, "20:0" + std::string(8, ' ') + "(out of code) "},
        // A location of 10 characters is not padded.
        {-999980, 0, "-1000000:0 (out of code) "},
        {-999980, 1, "-999999:0" + std::string(3, ' ') + "(out of code) "},
    };
    for (const ListingRow& row : rows) {
        SCOPED_TRACE(row.text);
        output().clear();
        EXPECT_EQ(zt_vektools_debugger(vekclass, row.address), ZT_VEK_DEBUGGERRUN);
        ASSERT_GE(output().console.size(), 41u);
        EXPECT_EQ(output().console[0], "Breakpoint detected, disassembling:");
        // The listing is printed last, so its 40 lines are counted back from the end of the
        // output. The size check above keeps this from reaching before the start.
        const std::vector<std::string> listing(output().console.end() - 40, output().console.end());
        EXPECT_EQ(listing[static_cast<size_t>(row.line)], row.text);
    }
    // The stopped instruction is the 21st line, the only one in its colour.
    zt_winbox_uninstall();
    // Colours are kept in the window toolkit's console ring, not in the captured output, so this
    // part needs the toolkit set up afresh.
    zt_testwinbox_install(false);
    output().clear();
    zt_vektools_debugger(vekclass, 1);
    const std::vector<std::string> listing(output().console.end() - 40, output().console.end());
    EXPECT_EQ(listing[20].rfind("1:2         mov", 0), 0u);
    EXPECT_EQ(ringtext(ZT_VEKTOOLS_CURRENTCOLOR), listing[20]);
    EXPECT_EQ(ringtext(ZT_VEKTOOLS_NOTICECOLOR), "Breakpoint detected, disassembling:");
    EXPECT_TRUE(output().printed("Vek state informations"));
}

TEST_F(VekTools, WithoutHookOrConsoleTheScriptRunsOn)
{
    // Without the window toolkit there is no debugger window.
    zt_winbox_uninstall();
    zt_vekbuilder b;
    b.add("nop").add("end 0");
    zt_tvek* vekclass = registerclass(b);
    output().clear();
    EXPECT_EQ(zt_vektools_debugger(vekclass, 0), ZT_VEK_DEBUGGERRUN);
    EXPECT_EQ(output().console, std::vector<std::string>{"Breakpoint detected, calling debugger."});
}

// Scripts loaded by name: sources compiled, executables loaded, both bound to the engine's
// functions (the source calls one it only declares).
class VekToolsLoad : public ZtVekCompileTest
{
protected:
    zt_testfolder disc;
};

// The error count is 0 in a sound run, so main returns 40 only if the call reached the engine.
const char kBoot[] = R"(class boot
label main
  return(zt_vektools_getnberrorfound() + 40)
)";

TEST_F(VekToolsLoad, SourcesCompileAndExecutablesLoadBoundToTheEngine)
{
    disc.write("boot.VEK", kBoot);
    zt_vektools_setflag(0);
    zt_tvek* source = zt_vektools_loadvek("boot.VEK");
    for (const std::string& line : printed())
        ADD_FAILURE() << line;
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(run(source, "main"), 40);
    ASSERT_EQ(zt_vek_save(source, "boot.vex"), 0);
    // The source class is gone after this call and must not be used again. The registers are
    // created anew before the executable runs.
    zt_vek_freeall();
    zt_vek_createregisters();

    zt_tvek* executable = zt_vektools_loadvek("boot.vex");
    ASSERT_NE(executable, nullptr);
    EXPECT_EQ(run(executable, "main"), 40);
    EXPECT_EQ(zt_vektools_getnberrorfound(), 0);
}

TEST_F(VekToolsLoad, MissingEmptyAndFaultyScriptsGiveNothing)
{
    disc.write("empty.vek", "");
    disc.write("faulty.vek", "class faulty\nlabel main\n  nosuchstatement 1,2\n");
    disc.write("faulty.vex", "not an executable");
    // Each name fails in its own way: no file, no text, an unknown statement, or bytes that are no
    // executable. Clearing the script state after each one keeps a failed load from affecting the
    // next.
    for (const char* name : {"missing.vek", "missing.vex", "empty.vek", "faulty.vek", "faulty.vex"}) {
        EXPECT_EQ(zt_vektools_loadvek(name), nullptr) << name;
        zt_vek_freeall();
        zt_vek_createregisters();
    }
    EXPECT_EQ(zt_vektools_compile("missing.vek"), nullptr);
}

} // namespace
