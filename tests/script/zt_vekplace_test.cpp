// Places of the compiler's reports: the file and its own line where the statement was written,
// through includes, long lines, rewritten statements and blocks left open, as a host that names
// them (compil) receives them; and the line numbers the reports print.
#include "engine/script/zt_vekcompiler.hpp"

#include <string>
#include <vector>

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
        {"an if left open, in a file of eight lines, is reported where it was written",
         {{"if.vek", std::string(kHead) + "label main\nif(a,==,1)\na = 2\nend 0\n"}},
         {"if.vek:5: 'if' used without 'endif'"},
         {"Line:5"}},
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
        {"a function left open",
         {{"fn.vek", std::string(kHead) + "label main\nend 0\nfunction twice,n\nreturn n\n"}},
         {"fn.vek:6: 'function' used without 'endfunction'"},
         {"Line:6"}},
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

TEST_F(VekPlace, TheSourceMapFollowsIncludesAndPieces)
{
    disc.write("m.vek", "a\ninclude p.vek\n" + std::string(600, 'b') + "\nc");
    disc.write("p.vek", "p1\np2\n");
    zt_tveksourcemap map;
    int size = 0;
    char* text = nullptr;
    zt_vek_readsource("m.vek", &size, &text, quiet, &map);
    zt_mem_deallocdebug(text, "zt_vekplace_test.cpp", __LINE__);
    // Text lines: a, include, p1, p2, b (2 pieces), c.
    const struct
    {
        int line;
        const char* file;
        int fileline;
    } expected[] = {{1, "m.vek", 1}, {2, "m.vek", 2}, {3, "p.vek", 1}, {4, "p.vek", 2},
                    {5, "m.vek", 3}, {6, "m.vek", 3}, {7, "m.vek", 4}};
    for (const auto& e : expected) {
        const zt_tveksourcerun* run = map.find(e.line);
        ASSERT_NE(run, nullptr) << e.line;
        EXPECT_STREQ(run->file, e.file) << e.line;
        EXPECT_EQ(run->fileline + e.line - run->first, e.fileline) << e.line;
    }
    EXPECT_EQ(map.lines(), 7);
}

} // namespace
