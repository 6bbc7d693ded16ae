/*
 * Checks the compiler of the script language step by step, from the keyword table to reading
 * source lines. Texts are fed to single compiler functions, and the tests compare the returned
 * codes, the instructions stored in a class and the console lines printed for errors. Line
 * numbers, pending lines, the member table and the string block level live in the shared
 * ptr_tvekcontainer, so tests that set a member table or block level put it back before they end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/zt_stringarray.hpp"
#include "engine/files/zt_texteditor.hpp"
#include "engine/script/zt_vek.hpp"
#include "engine/script/zt_vekcompiler.hpp"
#include "tests/support/zt_vekbuilder.hpp"

namespace {

using VekCompiler = ZtVekTest;

TEST_F(VekCompiler, KeywordTableRowsOpcodesAndHandlers)
{
    for (int row = 0; row < ZT_VEK_NBKEYWORD; row++) {
        // Row and opcode agree except for three rows that are rotated: row 78 has opcode 80, row
        // 79 has 78 and row 80 has 79. An opcode therefore cannot serve as a row index there. Just
        // rows 1 to 77 have a handler to run.
        const int expected = row == 78 ? 80 : row == 79 ? 78 : row == 80 ? 79 : row;
        EXPECT_EQ(ptr_tvekcompiler[row].opcode, expected) << row;
        EXPECT_EQ(ptr_tvekcompiler[row].execute != nullptr, row >= 1 && row <= 77) << row;
    }
    EXPECT_STREQ(ptr_tvekcompiler[0].name, "rem");
    EXPECT_STREQ(ptr_tvekcompiler[77].name, "callcfunction");
    EXPECT_STREQ(ptr_tvekcompiler[78].name, "resetlinecounter");
    EXPECT_STREQ(ptr_tvekcompiler[79].name, "group");
    EXPECT_STREQ(ptr_tvekcompiler[80].name, "endgroup");
    EXPECT_STREQ(ptr_tvekcompiler[172].name, "{");
    EXPECT_STREQ(ptr_tvekcompiler[173].name, "}");
    // Opcodes without a handler, and a negative one, give null, so a caller has to test the result
    // before calling it.
    EXPECT_EQ(zt_vek_compilegetexecute(0), nullptr);
    EXPECT_EQ(zt_vek_compilegetexecute(78), nullptr);
    EXPECT_EQ(zt_vek_compilegetexecute(-1), nullptr);
}

TEST_F(VekCompiler, ErrorIsThreeRedLines)
{
    zt_vek_compileerror("Error: 'add', invalid argument", 12, "add $d1");
    // The size is asserted because the next lines index the console. Besides printing, the call
    // raises the error flag of the container.
    ASSERT_EQ(output().console.size(), 3u);
    EXPECT_EQ(output().console[0], "Error: 'add', invalid argument");
    EXPECT_EQ(output().console[1], "Line:12");
    EXPECT_EQ(output().console[2], "add $d1");
    EXPECT_EQ(ptr_tvekcontainer.error, 1);
}

TEST_F(VekCompiler, ParameterCounts)
{
    // The number is the result when two parameters are wanted: 0 for a match, -1 otherwise.
    // Parameters are counted by commas, so "add $d1 $d2" has one, and brackets around the list
    // make no difference.
    const std::pair<const char*, int> lines[] = {
        {"add $d1", -1},    {"add $d1 $d2", -1}, {"add $d1,$d2,$d3", -1},
        {"add $d1,$d2", 0}, {"add($d1,$d2)", 0}, {"", -1},
    };
    for (const auto& l : lines)
        EXPECT_EQ(zt_vek_compilecheckinstruction(l.first, 2), l.second) << l.first;
    EXPECT_EQ(zt_vek_compilegetnbparaminstruction("mov a,b"), 2);
    EXPECT_EQ(zt_vek_compilegetnbparaminstruction("ret"), 0);
    EXPECT_EQ(zt_vek_compilegetnbparaminstruction(""), 0);
    // A comma right behind the keyword, with no space before it, is an error, while a comma at the
    // very start counts as no parameters.
    EXPECT_EQ(zt_vek_compilegetnbparaminstruction("add,$d1"), -1);
    EXPECT_EQ(zt_vek_compilegetnbparaminstruction(",add $d1"), 0);
}

// The one-scan searches find what zt_str_find finds, up to the 511 characters a text may have.
TEST_F(VekCompiler, CharacterSearchesFindWhatTheStringSearchFinds)
{
    std::string longest(ZT_STR_SIZE, 'x');
    // The two colons lie on either side of the length limit: the first is the last character
    // allowed, the second is just past it. This checks that both searches treat a pair cut by the
    // limit alike.
    longest[ZT_STR_MAXLENGTH - 1] = ':';
    longest[ZT_STR_MAXLENGTH] = ':'; // no terminator among the first 511 characters
    std::string lastdot(ZT_STR_MAXLENGTH, 'x');
    lastdot.back() = '.';
    const std::string texts[] = {"",    ".",  "a.b", "ab.", "a.b.c",          "::",    "a::b", "a:b::c",
                                 ":::", "a:", "x::", "a:b", "sprite::draw.x", lastdot, longest};
    for (const std::string& text : texts) {
        // The expected position comes from zt_str_find itself, so the test ties the two searches
        // together instead of fixing positions by hand.
        EXPECT_EQ(zt_vek_compilefindchar(text.c_str(), '.'), zt_str_find(text.c_str(), ".")) << text;
        EXPECT_EQ(zt_vek_compilefindpair(text.c_str(), ':'), zt_str_find(text.c_str(), "::")) << text;
    }
}

TEST_F(VekCompiler, CheckReferenceClassifiesOperandTexts)
{
    zt_vek_addvariable("speed", ZT_VEK_TYPEFLOAT);
    zt_vekbuilder b;
    b.label("start");
    // Registered with the class name in front, yet found below as plain "count" when the last
    // argument is 1. With 0 the same text is unknown and gives -1.
    zt_vek_addvariable((std::string(b.vekclass->name) + "::count").c_str(), ZT_VEK_TYPEINT);
    // The codes are 1 for an int, 2 for a float, 3 for a pointer or string and -1 for an unknown
    // name. Texts such as an expression, a keyword or a const:: name give 0, and a label counts as
    // an int.
    const std::pair<const char*, int> names[] = {
        {"", 0},      {"1.5", 2},      {"15", 1},         {"a+1", 0},  {"-3", 0},           {"nothing", -1},
        {"start", 1}, {"$d4", 1},      {"$f4", 2},        {"$a4", 3},  {"speed", 2},        {"count", 1},
        {"mov", 0},   {"const::x", 0}, {"string::hi", 3}, {"this", 3}, {"sizeof::long", 1}, {"speed.x", -1},
    };
    for (const auto& n : names)
        EXPECT_EQ(zt_vek_compilecheckreference(b.vekclass, n.first, 1), n.second) << n.first;
    EXPECT_EQ(zt_vek_compilecheckreference(b.vekclass, "count", 0), -1);
}

TEST_F(VekCompiler, AddInstructionInternsOperandsAndReportsUndefinedOnes)
{
    zt_vekbuilder b;
    ptr_tvekcontainer.linenumber = 7;
    ptr_tvekcontainer.sourceline = 9;
    EXPECT_EQ(zt_vek_compileaddinstruction(b.vekclass, "mov $d1,const::label@7", 20, 2, 7), 1);
    EXPECT_TRUE(output().console.empty());
    EXPECT_EQ(zt_vek_compileaddinstruction(b.vekclass, "mov $d1,ghost", 20, 2, 8), 0);
    ASSERT_EQ(output().console.size(), 3u);
    EXPECT_EQ(output().console[0], "Error: Argument undefined: ghost");
    EXPECT_EQ(output().console[1], "Line:8");
    EXPECT_EQ(output().console[2], "mov $d1,ghost");
    // The instruction with the undefined operand is stored all the same, so a return of 0 does not
    // mean that nothing was added.
    ASSERT_EQ(b.vekclass->nbinstruction, 2);
    const zt_tvekinstruction& first = b.vekclass->instruction[0];
    EXPECT_EQ(first.linenumber, 7);
    EXPECT_EQ(first.sourceline, 9);
    EXPECT_EQ(first.opcode, 20);
    EXPECT_EQ(first.nboperand, 2);
    zt_tstringarray* symbol = b.vekclass->symbol;
    // The const:: prefix is dropped before the text is put in the symbol table.
    EXPECT_STREQ(zt_stringarray_getstring(symbol, first.operand[1].name), "label@7");
    const zt_tvekoperand& ghost = b.vekclass->instruction[1].operand[1];
    EXPECT_STREQ(zt_stringarray_getstring(symbol, ghost.name), "ghost");
    EXPECT_EQ(zt_stringarray_getuservalue(symbol, ghost.name), 1u);
    EXPECT_EQ(zt_stringarray_getuserid(symbol, ghost.name), 1u);
    EXPECT_EQ(zt_vek_compileaddinstruction(b.vekclass, "ret", 10, 0, 9), 1);
    // Without operands the pointer stays null, so nboperand has to be checked before operand is
    // read.
    EXPECT_EQ(b.vekclass->instruction[2].operand, nullptr);
}

TEST_F(VekCompiler, MemberAccessNamesTheBaseWithTheMembersTypeAndOffset)
{
    // The member table maps a name to its type, kept as user value, and to its byte offset, kept
    // as user id. Here x is a float at offset 12.
    ptr_tvekcontainer.fieldname = zt_stringarray_new();
    const int x = zt_stringarray_insertstring(ptr_tvekcontainer.fieldname, "x");
    zt_stringarray_setuservalue(ptr_tvekcontainer.fieldname, x, ZT_VEK_FIELDFLOAT);
    zt_stringarray_setuserid(ptr_tvekcontainer.fieldname, x, 12);
    const int next = zt_stringarray_insertstring(ptr_tvekcontainer.fieldname, "next");
    // The value 15 comes out of the compile as ZT_VEK_FIELDVOID, and the reference check below
    // returns 5 for it, against 2 for the float member.
    zt_stringarray_setuservalue(ptr_tvekcontainer.fieldname, next, 15);
    zt_vekbuilder b;
    zt_vek_compileaddinstruction(b.vekclass, "mov $f1,$a2.x", 20, 2, 1);
    zt_vek_compileaddinstruction(b.vekclass, "mov $a1,$a2.next", 20, 2, 1);
    // The table has no y, so the call returns 0. The operand still names the base $a2, but its
    // field type stays 0.
    EXPECT_EQ(zt_vek_compileaddinstruction(b.vekclass, "mov $f1,$a2.y", 20, 2, 1), 0);
    const zt_tvekoperand& px = b.vekclass->instruction[0].operand[1];
    EXPECT_STREQ(zt_stringarray_getstring(b.vekclass->symbol, px.name), "$a2");
    EXPECT_EQ(px.fieldtype, ZT_VEK_FIELDFLOAT);
    EXPECT_EQ(px.fieldoffset, 12);
    EXPECT_EQ(b.vekclass->instruction[1].operand[1].fieldtype, ZT_VEK_FIELDVOID);
    const zt_tvekoperand& py = b.vekclass->instruction[2].operand[1];
    EXPECT_STREQ(zt_stringarray_getstring(b.vekclass->symbol, py.name), "$a2");
    EXPECT_EQ(py.fieldtype, 0);
    EXPECT_EQ(zt_vek_compilecheckreference(b.vekclass, "$a2.x", 1), 2);
    EXPECT_EQ(zt_vek_compilecheckreference(b.vekclass, "$a2.next", 1), 5);
    // The container is global, so the pointer is cleared after the free to keep later code off the
    // released table.
    zt_stringarray_free(ptr_tvekcontainer.fieldname);
    ptr_tvekcontainer.fieldname = nullptr;
}

// Collects lines until the reader returns a negative number; both 0 and 1 mean that a line was
// delivered. pos carries the reading position from call to call and must start at 0.
std::vector<std::string> readall(zt_ttexteditor* document)
{
    std::vector<std::string> lines;
    char line[512];
    int pos = 0;
    while (zt_vek_compilereadvirtualline(document, line, &pos) >= 0)
        lines.push_back(line);
    return lines;
}

TEST_F(VekCompiler, VirtualLinesSplitAtColonsAndDropComments)
{
    // A single colon splits, so "a: b" gives "a" and " b" with its space kept, but "::" and a
    // colon inside quotes do not. A colon at either end adds no empty line. Comments vanish while
    // the blanks around them stay, as in "c  d ", and a tab becomes a space.
    const char text[] = "a: b\nx::y\nprint \"p:q\"\nmov a,b ; note\nadd\ta,b\nlabel:\n:go\nc /* x */ d // e";
    zt_ttexteditor* document = zt_winbox_texteditorcreatefrombuffer(text, static_cast<int>(sizeof(text) - 1));
    const std::vector<std::string> expected = {"a",       " b",    "x::y", "print \"p:q\"", "mov a,b ",
                                               "add a,b", "label", "go",   "c  d "};
    EXPECT_EQ(readall(document), expected);
    zt_winbox_texteditorfree(document);
}

TEST_F(VekCompiler, PendingLinesComeBackLastPushedFirst)
{
    zt_ttexteditor* document = zt_winbox_texteditornew();
    // Pending lines form a stack, so the lines of a macro must be pushed in reverse to be read in
    // order. The document is empty, which means that a, b and c can come from the stack alone.
    zt_vek_compilepushmacroinstruction("c");
    zt_vek_compilepushmacroinstruction("b");
    zt_vek_compilepushmacroinstruction("a");
    char line[512];
    int pos = 0;
    EXPECT_EQ(zt_vek_compilereadvirtualline(document, line, &pos), 1);
    EXPECT_STREQ(line, "a");
    EXPECT_EQ(readall(document), (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(ptr_tvekcontainer.nbpendingline, 0);
    zt_winbox_texteditorfree(document);
}

TEST_F(VekCompiler, StringBlockLinesAreReadRaw)
{
    const char text[] = "a ; b: c";
    zt_ttexteditor* document = zt_winbox_texteditorcreatefrombuffer(text, static_cast<int>(sizeof(text) - 1));
    // Inside a string block the colon and the semicolon are plain text, so the line is neither
    // split nor cut.
    ptr_tvekcontainer.stringblocklevel = 1;
    char line[512];
    int pos = 0;
    EXPECT_EQ(zt_vek_compilereadvirtualline(document, line, &pos), 0);
    EXPECT_STREQ(line, "a ; b: c");
    EXPECT_EQ(zt_vek_compilereadvirtualline(document, line, &pos), -1);
    // At the end of the text the buffer is emptied too, so no old line is left in it.
    EXPECT_STREQ(line, "");
    ptr_tvekcontainer.stringblocklevel = 0;
    zt_winbox_texteditorfree(document);
}

} // namespace
