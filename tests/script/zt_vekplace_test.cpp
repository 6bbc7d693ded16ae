// Places of the compiler's reports: the file and its own line where the statement was written,
// through includes, long lines, rewritten statements and blocks left open, as a host that names
// them (compil) receives them; and the line numbers the reports print.
#include "engine/script/zt_vekcompiler.hpp"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/platform/wii/host/host_os.hpp"
#include "engine/script/zt_vekclass.hpp"
#include "engine/script/zt_veksource.hpp"
#include "engine/script/zt_vektools.hpp"
#include "tests/support/zt_vekcompiletest.hpp"

namespace {

using Lines = std::vector<std::string>;

// The places handed to the host, as "file:line: what" ("-" for no file), warnings marked.
Lines& places()
{
    static Lines lines;
    return lines;
}

void collect(const zt_tvekplace& place)
{
    const char* kinds[] = {"", "warning: ", "fatal: "};
    places().push_back(std::string(place.file != nullptr ? place.file : "-") + ":" + std::to_string(place.line) + ": " +
                       kinds[place.kind] + place.what);
}

void quiet(const char*) {}

class VekPlace : public ZtVekCompileTest
{
protected:
    void SetUp() override
    {
        ZtVekCompileTest::SetUp();
        zt_vektools_install();
        places().clear();
        zt_vek_setplacecallback(collect);
    }
    void TearDown() override
    {
        zt_vek_setplacecallback(nullptr);
        zt_vektools_uninstall();
        ZtVekCompileTest::TearDown();
    }

    // The "Line:" lines of the reports printed since the last call.
    Lines numbers()
    {
        Lines found;
        for (const std::string& line : printed())
            if (line.rfind("Line:", 0) == 0)
                found.push_back(line);
        return found;
    }

    // The lines of the compiler's reports printed since the last call: from the first message on,
    // without the toolchain's closing line.
    Lines reportlines()
    {
        const Lines lines = printed();
        auto first = std::find_if(lines.begin(), lines.end(),
                                  [](const std::string& line) { return line.rfind("Error: ", 0) == 0; });
        return Lines(first, lines.end());
    }

    zt_testfolder disc;
};

const char kHead[] = "class t\ndim a,int\ndeclarefunction int,twice,int,n\n";

struct PlaceCase
{
    const char* what;
    std::vector<std::pair<const char*, std::string>> files; // the first one is compiled
    Lines places;
    Lines numbers;
};

TEST_F(VekPlace, ReportsNameTheFileAndTheLineWhereTheStatementWasWritten)
{
    const std::string blanks(600, ' ');
    const PlaceCase cases[] = {
        {"a call of a function that is not declared names it",
         {{"call.vek", std::string(kHead) + "label main\na = frobnicate(3)\nend 0\n"}},
         {"call.vek:5: unknown function 'frobnicate'"},
         {"Line:5"}},
        {"a line that is no statement",
         {{"word.vek", std::string(kHead) + "label main\nthis is no statement\n"}},
         {"word.vek:5: unknown statement 'this'"},
         {"Line:5"}},
        {"an expression that cannot be read",
         {{"expr.vek", std::string(kHead) + "label main\na = (1 + * 2\n"}},
         {"expr.vek:5: Lexical expression error found"},
         {"Line:5"}},
        {"an error in an included file counts that file's lines",
         {{"main.vek", std::string(kHead) + "include part.vek\nlabel main\nend 0\n"},
          {"part.vek", "// part\ndim b,int\nthis is wrong\n"}},
         {"part.vek:3: unknown statement 'this'"},
         {"Line:3"}},
        {"lines after an include count the including file's own lines",
         {{"after.vek", std::string(kHead) + "include part.vek\nlabel main\nwrong here\n"},
          {"part.vek", "dim b,int\ndim c,int\n"}},
         {"after.vek:6: unknown statement 'wrong'"},
         {"Line:6"}},
        {"a line longer than 511 bytes, read in pieces, is one line of its file",
         {{"long.vek", std::string(kHead) + "// " + blanks + "\nlabel main\nwrong here\n"}},
         {"long.vek:6: unknown statement 'wrong'"},
         {"Line:6"}},
        {"an include that is not found is a warning at its line",
         {{"none.vek", std::string(kHead) + "include absent.vek\nlabel main\nend 0\n"}},
         {"none.vek:4: warning: include file not found: absent.vek"},
         {}},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [name, text] : c.files)
            disc.write(name, text);
        places().clear();
        printed();
        zt_tvek* vekclass = zt_vektools_compile(c.files[0].first);
        EXPECT_EQ(places(), c.places);
        EXPECT_EQ(numbers(), c.numbers);
        EXPECT_EQ(vekclass == nullptr, !c.numbers.empty());
        zt_vek_freeall();
        zt_vek_createregisters();
    }
}

struct OpenBlockCase
{
    const char* what;
    const char* body; // the lines from line 5 on, after kHead and "label main"
    Lines places;     // what the host is told: where each block was opened
    Lines console;    // the engine console's report lines
};

// A block left open at the end of the source: the engine console reports it where the source
// ended (the line past the last one, and the line buffer the read left empty; the text read from
// the file ends with a line feed, so its last line is an empty one), the host where the block was
// opened (the file's last line for the kinds that do not keep it), and both in the same words,
// report for report.
TEST_F(VekPlace, BlocksLeftOpenAreReportedWhereTheyWereOpened)
{
    const OpenBlockCase cases[] = {
        {"an if",
         "if(a,==,1)\na = 2\nend 0",
         {"open.vek:5: 'if_then' used without 'endif'"},
         {"Error: 'if_then' used without 'endif'", "Line:9", ""}},
        {"an if of two conditions, whose own inner blocks are closed",
         "if(a,==,1,and,a,<,3)\na = 2",
         {"open.vek:5: 'if_then' used without 'endif'"},
         {"Error: 'if_then' used without 'endif'", "Line:8", ""}},
        {"two ifs: the innermost is named",
         "if(a,==,1)\nif(a,==,2)\na = 2",
         {"open.vek:6: 'if_then' used without 'endif'"},
         {"Error: 'if_then' used without 'endif'", "Line:9", ""}},
        {"a select whose case is open",
         "select a\ncase 1\na = 2",
         {"open.vek:6: 'if_then' used without 'endif'", "open.vek:5: 'select' used without 'endselect'"},
         {"Error: 'if_then' used without 'endif'", "Line:9", "", "Error: 'select' used without 'endselect'", "Line:9",
          ""}},
        {"a select whose default is open",
         "select a\ncase 1\na = 2\ndefault\na = 3",
         {"open.vek:8: 'if_then' used without 'endif'", "open.vek:5: 'select' used without 'endselect'"},
         {"Error: 'if_then' used without 'endif'", "Line:11", "", "Error: 'select' used without 'endselect'", "Line:11",
          ""}},
        {"a select without a case",
         "a = 1\nselect a",
         {"open.vek:6: 'if_then' used without 'endif'", "open.vek:6: 'select' used without 'endselect'"},
         {"Error: 'if_then' used without 'endif'", "Line:8", "", "Error: 'select' used without 'endselect'", "Line:8",
          ""}},
        {"a for",
         "a = 1\nfor a,0,>=,3,1\na = 2",
         {"open.vek:6: 'for' used without 'next'"},
         {"Error: 'for' used without 'next'", "Line:9", ""}},
        {"a for of the expression form",
         "a = 1\na = 2\nfor(a,0,<,3,1)\na = 3",
         {"open.vek:7: 'for' used without 'next'"},
         {"Error: 'for' used without 'next'", "Line:10", ""}},
        {"a while",
         "a = 1\nwhile(a,<,3)\na = 2",
         {"open.vek:6: 'while' used without 'wend'"},
         {"Error: 'while' used without 'wend'", "Line:9", ""}},
        {"a do",
         "a = 1\ndo\na = 2",
         {"open.vek:6: 'do' used without 'loopwhile'"},
         {"Error: 'do' used without 'loopwhile'", "Line:9", ""}},
        {"a function",
         "end 0\nfunction twice,n\nreturn n",
         {"open.vek:6: 'function' used without 'endfunction'"},
         {"Error: 'function' used without 'endfunction'", "Line:9", ""}},
        {"a bracket", "{\na = 1", {"open.vek:6: '{' used without '}'"}, {"Error: '{' used without '}'", "Line:8", ""}},
        {"a group",
         "group g\ndataint 1",
         {"open.vek:6: 'group' used without 'endgroup'"},
         {"Error: 'group' used without 'endgroup'", "Line:8", ""}},
        {"an enum",
         "enum 0\ndim first,1",
         {"open.vek:6: 'enum' used without 'endenum'"},
         {"Error: 'enum' used without 'endenum'", "Line:8", ""}},
        {"a type, reported when the compilation is finished",
         "type u,nothing\ndim x,int",
         {"open.vek:6: 'type' used without 'endtype'"},
         {"Error: 'type' used without 'endtype'", "Line:8"}},
        {"several blocks: the driver's order, each at its own opening",
         "for a,0,>=,3,1\nif(a,==,1)\ndo",
         {"open.vek:6: 'if_then' used without 'endif'", "open.vek:5: 'for' used without 'next'",
          "open.vek:7: 'do' used without 'loopwhile'"},
         {"Error: 'if_then' used without 'endif'", "Line:9", "", "Error: 'for' used without 'next'", "Line:9", "",
          "Error: 'do' used without 'loopwhile'", "Line:9", ""}},
    };
    for (const OpenBlockCase& c : cases) {
        SCOPED_TRACE(c.what);
        disc.write("open.vek", std::string(kHead) + "label main\n" + c.body);
        places().clear();
        printed();
        EXPECT_EQ(zt_vektools_compile("open.vek"), nullptr);
        EXPECT_EQ(places(), c.places);
        EXPECT_EQ(reportlines(), c.console);
        zt_vek_freeall();
        zt_vek_createregisters();
    }
}

// A build collects several files into one text: each report still names its own file.
TEST_F(VekPlace, ABuildOfSeveralFilesNamesEachOne)
{
    disc.write("first.vek", std::string(kHead) + "label main\nend 0\n");
    disc.write("second.vek", "dim b,int\nwrong here\n");
    zt_vektools_includevek("first.vek");
    zt_vektools_includevek("second.vek");
    zt_vektools_compilevek("out.vex");
    EXPECT_EQ(places(), (Lines{"second.vek:2: unknown statement 'wrong'"}));
    EXPECT_EQ(numbers(), (Lines{"Line:2"}));
    EXPECT_EQ(zt_vektools_getnberrorfound(), 1);
}

// The command shell's lines have no file.
TEST_F(VekPlace, ACommandLineHasNoFile)
{
    EXPECT_EQ(zt_vektools_command("frobnicate 1"), -1);
    EXPECT_EQ(places(), (Lines{"-:1: unknown statement 'frobnicate'"}));
}

// Errors of a running script and failed assertions reach the host too: the line of the running
// instruction (its file is not known at run time), the assertion as a fatal report.
TEST_F(VekPlace, RunErrorsAndAssertionsAreReported)
{
    disc.write("run.vek", "class run\nlabel main\npop $d1\nend 0\n");
    zt_tvek* vekclass = zt_vektools_compile("run.vek");
    ASSERT_NE(vekclass, nullptr);
    run(vekclass, "main");
    EXPECT_EQ(places(), (Lines{"-:3: 'pop' stackdata empty"}));
    places().clear();
    // In debug mode, outside console mode, the assertion waits for a click and ends the program.
    zt_sys_setdebugmode(1);
    zt_testclickatinput();
    EXPECT_THROW(zt_sys_assert("checked", "probe.cpp", 12), host_exit);
    zt_sys_setdebugmode(0);
    EXPECT_EQ(places(), (Lines{"-:0: fatal: failed assertion: checked (probe.cpp, line 12)"}));
}

TEST_F(VekPlace, TheSourceMapFollowsIncludesAndLongLines)
{
    disc.write("m.vek", "a\ninclude p.vek\nb ; " + std::string(600, 'b') + "\nc");
    disc.write("p.vek", "p1\np2\n");
    zt_tveksourcemap map;
    int size = 0;
    char* text = nullptr;
    zt_vek_readsource("m.vek", &size, &text, quiet, &map);
    zt_mem_deallocdebug(text, "zt_vekplace_test.cpp", __LINE__);
    // Text lines: a, include, p1, p2, b (without its comment), c.
    const struct
    {
        int line;
        const char* file;
        int fileline;
    } expected[] = {{1, "m.vek", 1}, {2, "m.vek", 2}, {3, "p.vek", 1},
                    {4, "p.vek", 2}, {5, "m.vek", 3}, {6, "m.vek", 4}};
    for (const auto& e : expected) {
        const zt_tveksourcerun* run = map.find(e.line);
        ASSERT_NE(run, nullptr) << e.line;
        EXPECT_STREQ(run->file, e.file) << e.line;
        EXPECT_EQ(run->fileline + e.line - run->first, e.fileline) << e.line;
    }
    EXPECT_EQ(map.lines(), 6);
}

// A line that the compiler cannot be handed is a compile error at its place, in an included file
// too, and nothing compiles: the script gives no class, the build counts the error.
TEST_F(VekPlace, ARefusedLineIsAnErrorAtItsPlace)
{
    const std::string what = "line too long: more than 511 characters without its comment and the blanks around fields";
    disc.write("long.vek",
               std::string(kHead) + "label main\nzt_str_copy(a, \"" + std::string(600, 'x') + "\")\nend 0\n");
    disc.write("nul.vek", std::string("class t\n\0\n", 10));
    disc.write("withlong.vek", "class w\ninclude \"long.vek\"\n");
    const int blocks = zt_lowmem_getnbusedblock();
    EXPECT_EQ(zt_vektools_compile("long.vek"), nullptr);
    EXPECT_EQ(zt_vektools_compile("nul.vek"), nullptr);
    EXPECT_EQ(zt_vektools_compile("withlong.vek"), nullptr);
    EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks);
    EXPECT_EQ(places(),
              (Lines{"long.vek:5: " + what, "nul.vek:2: the line holds a NUL character", "long.vek:5: " + what}));
    places().clear();
    zt_vektools_includevek("withlong.vek");
    EXPECT_EQ(places(), (Lines{"long.vek:5: " + what}));
    EXPECT_EQ(zt_vektools_getnberrorfound(), 1);
    zt_vektools_compilevek("out.vex");
    EXPECT_FALSE(std::filesystem::exists(disc.path() + "/out.vex"));
}

} // namespace
