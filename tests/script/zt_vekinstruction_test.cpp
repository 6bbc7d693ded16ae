/*
 * Checks how script statements are turned into instructions, refused, or run. Good sources are
 * compiled and their listing is compared line by line; each wrong statement must give no class and
 * exactly three lines of output; a last program is run and its registers are read. The tables pair
 * a source with its expected result, so a new case is one more row.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/script/zt_vekclass.hpp"
#include "tests/support/zt_vekcompiletest.hpp"

namespace {

using Lines = std::vector<std::string>;
using VekInstruction = ZtVekCompileTest;

TEST_F(VekInstruction, StatementsBecomeOneInstructionEach)
{
    const struct
    {
        const char* source;
        // Not always a copy of the source: nop and ret drop their arguments, rem leaves nothing,
        // abs repeats its register as second operand, and blanks vanish even inside a string. In
        // function f,n the parameter lives in $d64, so return becomes a store to register 0 and a
        // jump to f@end, where $d64 is restored before ret.
        Lines listing;
    } cases[] = {
        {"add $d1,$d2", {"add $d1,$d2"}},
        {"add($d1,$d2)", {"add $d1,$d2"}},
        {"nop 1,2,3", {"nop"}},
        {"ret 5", {"ret"}},
        {"rem anything, at all", {}},
        {"label f\ncallfunction f,1,2", {"label f", "callfunction f,1,2"}},
        {"abs $d1", {"abs $d1,$d1"}},
        {"sqrt $f1", {"sqrt $f1,"}},
        {"return $d1", {"return $d1"}},
        {"mov $d1,-3\nmov $d2,+3\nmov $d3,~3", {"mov $d1,-3", "mov $d2,+3", "mov $d3,~3"}},
        {"pokeint $a1,0,$d2\npeekfloat32 $f1,$a1", {"pokeint $a1,0,$d2", "peekfloat32 $f1,$a1"}},
        {"mov $d1,string::a-b c", {"mov $d1,string::a-bc"}},
        {"declarefunction int,f,int,n\nfunction f,n\nreturn n\nendfunction",
         {"label f", "push $d64", "get $d64,1", "setreg 0,$d64", "goto f@end", "label f@end", "pop $d64", "pop 0",
          "ret"}},
        {"declarefunction int,f,nothing\nfunction f\nreturn 7\nendfunction",
         {"label f", "return 7", "label f@end", "ret"}},
    };
    for (const auto& c : cases) {
        zt_tvek* vekclass = compile(c.source);
        ASSERT_NE(vekclass, nullptr) << c.source;
        EXPECT_EQ(listing(vekclass), c.listing) << c.source;
        EXPECT_TRUE(printed().empty()) << c.source;
        zt_vek_free(vekclass);
    }
}

TEST_F(VekInstruction, WrongStatementsReportTheirFault)
{
    const struct
    {
        const char* line;
        // Must match the compiler's wording to the letter, spelling included.
        const char* message;
    } cases[] = {
        {"add $d1", "Error: 'add', invalid argument"},
        {"add $d1 $d2", "Error: 'add', invalid argument"},
        {"add $d1,$d2,$d3", "Error: 'add', invalid argument"},
        {"goto", "Error: 'goto', label does not exist"},
        {"gosub a,b", "Error: 'gosub', label does not exist"},
        {"breakpoint 1", "Error: 'breakpoint', invalid argument"},
        {"popstring 1", "Error: 'popstring', invalid argument"},
        {"pokeint $a1,0", "Error: 'pokeint', invalid argument"},
        {"return", "Error: 'return', invalid argument"},
        {"abs $d1,$d2", "Error: 'abs', invalid argument"},
        {"callfunction", "Error: 'callfunction', fonction does not exist"},
        {"callvekfunction $d1", "Error: 'callvekfunction', fonction does not exist"},
        {"callfunction,$d1", "Error: 'callfunction', ' ' not found"},
        {"callfunction ghost", "Error: 'callfunction' argument undefined: ghost"},
        {"callfunction $d1,a+1", "Error: 'callfunction' argument undefined: a+1"},
        {"mov $d1,ghost", "Error: Argument undefined: ghost"},
        {"mov $d1,$d2+1", "Error: Argument undefined: $d2+1"},
        {"return $d1*$d1", "Error: Argument undefined: $d1*$d1"},
        {"mov $d1,-$d2", "Error: Argument undefined: -$d2"},
    };
    for (const auto& c : cases) {
        // The leading nop moves the wrong statement to the second line, so the Line:2 expected
        // below shows that lines are really counted.
        EXPECT_EQ(compile(std::string("nop\n") + c.line), nullptr) << c.line;
        EXPECT_EQ(printed(), (Lines{c.message, "Line:2", c.line})) << c.line;
    }
}

TEST_F(VekInstruction, InstructionsRun)
{
    zt_tvek* vekclass = compile("mov $d1,-5\nabs $d1\nmov $d2,~3\nmov $d3,+4\n"
                                "mov $f1,-1.5\nmov $f2,16\nsqrt $f2\nmov $f3,-0.5\nend $d1");
    ASSERT_NE(vekclass, nullptr);
    // The argument of end is the program's result: -5 becomes 5 through abs.
    EXPECT_EQ(run(vekclass), 5);
    // Flipping every bit of 3 gives -4 in two's complement.
    EXPECT_EQ(zt_vekd(2).i, -4);
    EXPECT_EQ(zt_vekd(3).i, 4);
    // Exact comparison works because -1.5, 4 and -0.5 have exact binary forms.
    EXPECT_EQ(zt_vekf(1).f, -1.5f);
    EXPECT_EQ(zt_vekf(2).f, 4.0f);
    EXPECT_EQ(zt_vekf(3).f, -0.5f);
}

} // namespace
