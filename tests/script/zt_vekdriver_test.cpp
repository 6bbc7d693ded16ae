/*
 * The tests follow a source through the whole compilation: lines are kept or skipped by
 * conditions, string blocks are gathered as text, labels are resolved at the end, and blocks still
 * open are reported. A failure gives a null class, with the reason in the printed lines.
 * Successful results are judged by the listing or the fields of the class. State left by one
 * compilation must not reach the next, and several tests run many in a row.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_texteditor.hpp"
#include "engine/script/zt_vekclass.hpp"
#include "engine/script/zt_vekdriver.hpp"
#include "engine/script/zt_vekresolve.hpp"
#include "tests/support/zt_vekcompiletest.hpp"

namespace {

using Lines = std::vector<std::string>;
using VekDriver = ZtVekCompileTest;

// An empty source and a missing document are different cases: the first compiles to a real class,
// the second gives no class at all.
TEST_F(VekDriver, EmptyAndMissingDocuments)
{
    zt_tvek* empty = compile("");
    ASSERT_NE(empty, nullptr);
    // One instruction exists even without source lines, and the count is asserted before that
    // instruction is read.
    ASSERT_EQ(empty->nbinstruction, 1);
    EXPECT_EQ(empty->instruction[0].opcode, 11);
    EXPECT_EQ(zt_vek_precompile(nullptr), 0);
    // After the refusal no class is left half built, so finishing has nothing to return and gives
    // null instead of an older class.
    EXPECT_EQ(ptr_tvekcontainer.compileclass, nullptr);
    EXPECT_EQ(zt_vek_finishprecompilation(), nullptr);
}

// Skipped text still has its nested conditions counted, so an inner elsedef or enddef does not act
// on the outer block. Comparisons use the values of defines. With V as 2, V,&&,1 is false because
// the operator works on bits: 2 and 1 share none. The test a,<>,A is false as well, so case does
// not make names differ.
TEST_F(VekDriver, ConditionalCompilation)
{
    const struct
    {
        const char* source;
        Lines listing;
    } cases[] = {
        {"ifdef X\nmov $d1,1\nifdef Y\nenddef\nmov $d1,2\nelsedef\nmov $d1,3\nenddef", {"mov $d1,3"}},
        {"define X,1\nIFDEF X\nmov $d1,1\nelsedef\nmov $d1,2\nenddef", {"mov $d1,1"}},
        {"define X,1\nundefine X\nifdef X\nmov $d1,1\nelsedef\nmov $d1,2\nenddef", {"mov $d1,2"}},
        {"ifndef X\nmov $d1,1\nenddef", {"mov $d1,1"}},
        {"ifdef 3,<,5\nmov $d1,1\nenddef\nifdef 5,<,3\nmov $d1,2\nenddef", {"mov $d1,1"}},
        {"define V,2\nifdef V,==,2\nmov $d1,1\nenddef\nifdef V,&&,1\nmov $d1,2\nenddef\nifdef a,<>,A\nmov $d1,3\n"
         "enddef",
         {"mov $d1,1"}},
        {"ifdef X\nifdef Y\nelsedef\nmov $d1,1\nenddef\nelsedef\nmov $d1,2\nenddef", {"mov $d1,2"}},
        {"define do_it,mov\ndo_it $d1,4", {"mov $d1,4"}},
    };
    for (const auto& c : cases) {
        zt_tvek* vekclass = compile(c.source);
        ASSERT_NE(vekclass, nullptr) << c.source;
        EXPECT_EQ(listing(vekclass), c.listing) << c.source;
        // Each class is freed before the next case, so the loop does not gather them in memory.
        zt_vek_free(vekclass);
    }
}

// Between the two markers nothing is interpreted: a semicolon starts no comment, an empty line
// still counts, and a nested block is kept with its own end line.
TEST_F(VekDriver, StringBlocksBecomeTextCells)
{
    zt_tvek* vekclass = compile("stringblock S\nA: b ; c\n\nsaid \"hi\"\nstringblock inner\nendstringblock\n"
                                "endstringblock\nmov $a1,S");
    ASSERT_NE(vekclass, nullptr);
    // Each of the five inner lines fills one 512-byte cell, so line i starts at i * 512.
    ASSERT_EQ(vekclass->bytepoolsize, 5 * 512);
    const Lines cells = {"A: b ; c", "", "said \"hi\"", "stringblock inner", "endstringblock"};
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(vekclass->bytepool + i * 512, cells[static_cast<size_t>(i)]) << i;
    // A line of doubled quotes is cut where its closing quote still fits.
    const std::string quotes(300, '"');
    zt_tvek* cut = compile("stringblock Q\n" + quotes + "\nendstringblock");
    ASSERT_NE(cut, nullptr);
    // Each quote is doubled while the line is built, so the 249 that remain stand for 498
    // characters of it.
    EXPECT_EQ(std::string(cut->bytepool), std::string(249, '"'));
}

// A report has three lines: the message, the line number and the text. For a label missing at the
// end, the text is rebuilt from the instruction, not copied from the source: goto const::nowhere
// shows as goto nowhere, and a bare f as callfunction f. The const:: prefix lets a name through
// the argument check, so that the later label check is the one to fail.
TEST_F(VekDriver, FaultsOfTheDriver)
{
    const struct
    {
        const char* source;
        Lines report;
    } cases[] = {
        {"ifdef 1,=,1", {"Error: 'ifdef', invalid argument", "Line:1", "ifdef 1,=,1"}},
        {"ifdef a,b", {"Error: 'ifdef', invalid argument", "Line:1", "ifdef a,b"}},
        {"ifndef", {"Error: 'ifndef', invalid argument", "Line:1", "ifndef"}},
        {"elsedef", {"Error: elsedef without ifdef / ifndef", "Line:1", "elsedef"}},
        {"ifdef X\nelsedef 1", {"Error: 'elsedef', invalid argument", "Line:2", "elsedef 1"}},
        {"enddef", {"Error: enddef without ifdef / ifndef", "Line:1", "enddef"}},
        {"stringblock", {"Error: 'stringblock', invalid argument", "Line:1", "stringblock"}},
        {"endstringblock", {"Error: 'endstringblock', used without stringblock", "Line:1", "endstringblock"}},
        {"frobnicate 1\nmov $d1,1", {"Error: Syntax error", "Line:1", "frobnicate 1"}},
        {"a = (1", {"Error: Lexical expression error found", "Line:1", "a = (1"}},
        {"goto nowhere", {"Error: Argument undefined: nowhere", "Line:1", "goto nowhere"}},
        {"goto const::nowhere", {"Error: Label undefined: nowhere", "Line:1", "goto nowhere"}},
        {"gosub const::label@3", {"Error: Label undefined: label@3", "Line:1", "gosub label@3"}},
        {"declarefunction int,f,nothing\nf", {"Error: Label undefined: f", "Line:2", "callfunction f"}},
        {"ifequ 1,1,const::nowhere", {"Error: Label undefined: nowhere", "Line:1", "ifequ nowhere"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(compile(c.source), nullptr) << c.source;
        const Lines lines = printed();
        // The size is asserted first because the next line copies three entries. Further lines may
        // follow them and are not compared.
        ASSERT_GE(lines.size(), 3u) << c.source;
        EXPECT_EQ(Lines(lines.begin(), lines.begin() + 3), c.report) << c.source;
    }
}

// Each open block is reported on the console where the source ended: the line past the last one
// and the line buffer that the last read left empty.
TEST_F(VekDriver, BlocksLeftOpenAtTheEnd)
{
    EXPECT_EQ(compile("{\ndeclarefunction int,f,nothing\nfunction f\nfor $d1,0,>=,3,1\nwhile $d1,<,1\ndo\ngroup g\n"
                      "enum 0\nmov $d1,1"),
              nullptr);
    EXPECT_EQ(printed(), (Lines{"Error: '{' used without '}'",
                                "Line:10",
                                "",
                                "Error: 'function' used without 'endfunction'",
                                "Line:10",
                                "",
                                "Error: 'for' used without 'next'",
                                "Line:10",
                                "",
                                "Error: 'while' used without 'wend'",
                                "Line:10",
                                "",
                                "Error: 'do' used without 'loopwhile'",
                                "Line:10",
                                "",
                                "Error: 'group' used without 'endgroup'",
                                "Line:10",
                                "",
                                "Error: 'enum' used without 'endenum'",
                                "Line:10",
                                ""}));
    // A case opens a hidden if_then inside its select, so one unclosed select gives two reports.
    EXPECT_EQ(compile("select $d1\ncase 1\nmov $d1,1"), nullptr);
    EXPECT_EQ(printed(), (Lines{"Error: 'if_then' used without 'endif'", "Line:4", "",
                                "Error: 'select' used without 'endselect'", "Line:4", ""}));
    EXPECT_EQ(compile("type t,nothing"), nullptr);
    // This report has no third line for the text, unlike those above.
    EXPECT_EQ(printed(), (Lines{"Error: 'type' used without 'endtype'", "Line:2"}));
    // A plain source compiles right after the failures, which shows that the counts of open blocks
    // start afresh.
    EXPECT_NE(compile("mov $d1,1"), nullptr);
}

TEST_F(VekDriver, DebugModeKeepsACopyOfTheSource)
{
    // The mode is set before compiling, since the copy of the source is made then.
    zt_sys_setdebugmode(1);
    zt_tvek* vekclass = compile("mov $d1,1\n\nmov $d2,2 ; note");
    ASSERT_NE(vekclass, nullptr);
    ASSERT_NE(vekclass->sourcetext, nullptr);
    EXPECT_EQ(zt_winbox_texteditorgetnbline(vekclass->sourcetext), 3);
    EXPECT_EQ(vekclass->instruction[1].sourceline, 3);
    EXPECT_EQ(vekclass->instruction[1].linenumber, 3);
    // The mode does not belong to the class, so it is switched off again by hand.
    zt_sys_setdebugmode(0);
}

} // namespace
