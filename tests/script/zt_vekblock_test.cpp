/*
 * Checks the script compiler's block statements (if, select, for, while, do) from three sides.
 * compiled() gives the generated jumps and labels for comparison with worked listings, result()
 * runs a class and reads back one variable, and a table of wrong sources is matched with the
 * messages they produce. The listings depend on label numbers, so compiled() first moves the label
 * counter to a known value. Both helpers free the class they build before returning, so one test
 * can compile many sources in turn.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/script/zt_vekbind.hpp"
#include "engine/script/zt_vekclass.hpp"
#include "engine/script/zt_vekresolve.hpp"
#include "tests/support/zt_vekcompiletest.hpp"

namespace {

using Lines = std::vector<std::string>;

// Both helpers put declarations ahead of the caller's text, so the snippets can use a, b and i
// without declaring them; x exists only in compiled() and result only in result().
class VekBlock : public ZtVekCompileTest
{
protected:
    // Compiles the statements with the label counter first brought to first (by empty if blocks)
    // and gives the listing after that point, before jump optimisation.
    static Lines compiled(int first, const std::string& statements)
    {
        // The variables come first because the conditions below name them as operands.
        std::string source = "dim a,int\ndim b,int\ndim i,int\ndim x,int\n";
        // One empty if block uses up two labels, so the loop steps by two and first has to be
        // even. With first 10, five blocks take labels 0 to 9 and the statements start at
        // label@10; an odd 9 would also give five blocks and start at 10.
        for (int n = 0; n < first; n += 2)
            source += "if 1,==,1\nendif\n";
        // Stays null unless the precompilation hands a class back.
        zt_tvek* vekclass = nullptr;
        // The nop marks where the padding ends and the tested statements begin. Without it the
        // listing would also hold the padding's own jumps and labels.
        EXPECT_EQ(precompile(source + "nop\n" + statements, &vekclass), 1) << statements;
        // The lines are copied out as strings here, so they outlive the class freed on the next
        // line.
        const Lines all = listing(vekclass);
        zt_vek_free(zt_vek_finishprecompilation());
        Lines after;
        bool started = false;
        // The marker is looked for after the push, so the first nop itself is left out and the
        // listing starts with the line behind it.
        for (const std::string& line : all) {
            if (started)
                after.push_back(line);
            started = started || line == "nop";
        }
        return after;
    }

    // Runs the source's class and gives the int class variable named result.
    int result(const std::string& source)
    {
        // A source can add declarations of its own, as the float select below does with f.
        zt_tvek* vekclass = compile("dim result,int\ndim a,int\ndim b,int\ndim i,int\n" + source);
        EXPECT_NE(vekclass, nullptr) << source;
        // A class that does not compile has already failed the expectation above. The odd value
        // lets the caller's comparison fail as well, instead of a null class being run.
        if (vekclass == nullptr)
            return -999;
        run(vekclass);
        // Read before the free, because the class's variables leave the table together with it.
        const int value = variable(vekclass, "result").i;
        zt_vek_free(vekclass);
        return value;
    }
};

// A condition is compiled as its opposite, jumping past the branch when it does not hold: ==
// becomes ifnotequ and < becomes ifgreatequ.
TEST_F(VekBlock, ConditionalWorkedExamples)
{
    // label@11 is the common end and the other labels lead to the next branch. With x 3, ifnotequ
    // jumps to label@10, 3 is below 5, $d1 becomes 2 and the goto skips the else part. The last
    // branch needs no goto, since it falls through to the end.
    EXPECT_EQ(compiled(10, "if(x,==,1)\nmov $d1,1\nelseif(x,<,5)\nmov $d1,2\nelse\nmov $d1,3\nendif"),
              (Lines{"ifnotequ x,1,label@10", "mov $d1,1", "goto label@11", "label label@10", "ifgreatequ x,5,label@12",
                     "mov $d1,2", "goto label@11", "label label@12", "mov $d1,3", "label label@11"}));
    // Without an else the last test still needs a target, so label@12 stands beside the end label
    // and a value that matches nothing lands behind the block.
    EXPECT_EQ(compiled(10, "if(x,==,1)\nmov $d1,1\nelseif(x,<,5)\nmov $d1,2\nendif"),
              (Lines{"ifnotequ x,1,label@10", "mov $d1,1", "goto label@11", "label label@10", "ifgreatequ x,5,label@12",
                     "mov $d1,2", "label label@11", "label label@12"}));
    // Joined conditions are gathered in $d127, each taking two labels, and one final test decides.
    // With a 1 and b 3, the first sets $d127 to 1, the second jumps to label@22 and ands it with
    // 0, and ifequ then skips the body through label@24.
    EXPECT_EQ(compiled(20, "if(a,==,1,and,b,<,2)\nmov $d1,1\nendif"),
              (Lines{"ifnotequ a,1,label@20", "mov $d127,1", "goto label@21", "label label@20", "mov $d127,0",
                     "label label@21", "ifgreatequ b,2,label@22", "and $d127,1", "goto label@23", "label label@22",
                     "and $d127,0", "label label@23", "ifequ $d127,0,label@24", "mov $d1,1", "label label@25",
                     "label label@24"}));
}

TEST_F(VekBlock, SelectWorkedExample)
{
    // The selected value is copied to $d127 once and each case compares with that copy. label@20
    // is the end that finished cases jump to. With x 2, the first case fails to label@23, the
    // second matches and sets $d1 to 2. The default is a test that cannot fail, 1 against 1, so it
    // takes whatever reaches it.
    EXPECT_EQ(compiled(20, "select x\ncase 1\nmov $d1,1\ncase 2\nmov $d1,2\ndefault\nmov $d1,3\nendselect"),
              (Lines{"mov $d127,x",
                     "ifequ 0,0,label@21",
                     "goto label@20",
                     "label label@22",
                     "label label@21",
                     "ifnotequ $d127,1,label@23",
                     "mov $d1,1",
                     "goto label@20",
                     "label label@24",
                     "label label@23",
                     "ifnotequ $d127,2,label@25",
                     "mov $d1,2",
                     "goto label@20",
                     "label label@26",
                     "label label@25",
                     "ifnotequ 1,1,label@27",
                     "mov $d1,3",
                     "label label@28",
                     "label label@27",
                     "label label@20"}));
}

// Each loop keeps a label for leaving it and one for its next round. In the do listing break goes
// to label@41 behind the loop, and continue to label@42 just before the condition, so the
// condition is still tested.
TEST_F(VekBlock, LoopWorkedExamples)
{
    // The bare form names the condition that ends the loop, so >= 10 turns into iflow, which
    // enters the body. The first round jumps over add i,1 to label@9; later rounds come back
    // through label@8 and take the step first.
    EXPECT_EQ(compiled(8, "for i,0,>=,10,1\nmov $d1,1\nnext"),
              (Lines{"mov i,0", "goto label@9", "label label@8", "add i,1", "label label@9", "iflow i,10,label@12",
                     "goto label@10", "label label@13", "label label@12", "mov $d1,1", "label label@11", "goto label@8",
                     "label label@10"}));
    // The test stands at label@30, ahead of the body, so a body may run zero times. When a is not
    // below b, the path goes over label@33 to the exit at label@31.
    EXPECT_EQ(compiled(30, "while(a,<,b)\nmov $d1,1\nwend"),
              (Lines{"label label@30", "ifgreatequ a,b,label@33", "goto label@34", "label label@33", "goto label@31",
                     "label label@34", "mov $d1,1", "label label@32", "goto label@30", "label label@31"}));
    // The condition stands behind the body, so the body runs at least once. The failing test jumps
    // over the goto back to label@40.
    EXPECT_EQ(compiled(40, "do\nbreak\ncontinue\nloopwhile a,<,b"),
              (Lines{"label label@40", "goto label@41", "goto label@42", "label label@42", "ifgreatequ a,b,label@43",
                     "goto label@40", "label label@44", "label label@43", "label label@41"}));
}

// The same statements judged by their effect instead of their listing, in the parenthesised and
// the bare spelling.
TEST_F(VekBlock, BlocksRunAsWritten)
{
    EXPECT_EQ(result("a=3\nif(a,==,1)\nresult=10\nelseif(a,==,3)\nresult=30\nelse\nresult=99\nendif"), 30);
    EXPECT_EQ(result("a=7\nif a,==,1\nresult=10\nelseif a,==,3\nresult=30\nelse\nresult=99\nendif"), 99);
    EXPECT_EQ(result("a=1\nif a,==,1\nresult=10\nelseif a,==,3\nresult=30\nendif"), 10);
    EXPECT_EQ(result("a=3\nif a,==,1\nresult=10\nelseif a,==,3\nresult=30\nendif"), 30);
    EXPECT_EQ(result("a=2\nb=5\nif(a,==,1,or,b,==,5)\nresult=1\nendif"), 1);
    EXPECT_EQ(result("a=2\nb=5\nif(a,==,1,and,b,==,5)\nresult=1\nelse\nresult=2\nendif"), 2);
    // A bare elseif2 computes its own combined condition after the branch separation.
    EXPECT_EQ(result("a=0\nb=1\nif a,==,0\nresult=1\nelseif2 a,==,1,or,b,==,1\nresult=2\nendif"), 1);
    EXPECT_EQ(result("a=1\nb=0\nif a,==,0\nresult=1\nelseif2 a,==,1,or,b,==,1\nresult=2\nendif"), 2);
    // The parenthesised for names the condition to go on, the bare one below the condition to
    // stop. Both add 0 to 9, which is 45.
    EXPECT_EQ(result("for(i,0,<,10,1)\nresult+=i\nnext"), 45);
    EXPECT_EQ(result("for i,0,>=,10,1\nresult+=i\nnext"), 45);
    // Read as a stop condition, 0 < 10 holds at once, so the body does not run.
    EXPECT_EQ(result("for i,0,<,10,1\nresult+=1\nnext"), 0);
    // Rounds 0 to 4 count before the break at 5 leaves the loop.
    EXPECT_EQ(result("for(i,0,<,10,1)\nif(i,==,5)\nbreak\nendif\nresult+=1\nnext"), 5);
    // continue still takes the step: were it skipped, i would stay at 0 for good. Rounds 5 to 9
    // are the ones counted.
    EXPECT_EQ(result("for(i,0,<,10,1)\nif(i,<,5)\ncontinue\nendif\nresult+=1\nnext"), 5);
    EXPECT_EQ(result("a=0\nwhile(a,<,4)\na+=1\nresult+=10\nwend"), 40);
    EXPECT_EQ(result("a=0\nwhile a,<,4\na+=1\nresult+=10\nwend"), 40);
    EXPECT_EQ(result("a=0\nwhile(a,<,10)\na+=1\nif(a,>,3)\nbreak\nendif\nwend\nresult=a"), 4);
    EXPECT_EQ(result("a=0\ndo\na+=1\nloopwhile a,<,6\nresult=a"), 6);
    // continue in a do loop goes to the condition, not to the top. a 1 and 2 skip b; a 3, 4 and 5
    // raise it to 3, and at a 5 the sum a+1 is 6, which ends the loop.
    EXPECT_EQ(result("a=0\nb=0\ndo\na+=1\nif(a,<,3)\ncontinue\nendif\nb+=1\nloopwhile(a+1,<,6)\nresult=b"), 3);
    EXPECT_EQ(result("a=2\nselect a\ncase 1\nresult=10\ncase(1+1)\nresult=20\ndefault\nresult=30\nendselect"), 20);
    EXPECT_EQ(result("a=9\nselect a\ncase 1\nresult=10\ndefault\nresult=30\nendselect"), 30);
    // With no match and no default the select changes nothing, so the 5 set before it stays.
    EXPECT_EQ(result("a=9\nresult=5\nselect a\ncase 1\nresult=10\nendselect"), 5);
    // A float keeps its fraction when it is selected and compared.
    EXPECT_EQ(result("dim f,float\nf=2.5\nselect f\ncase 2.5\nresult=1\nendselect"), 1);
    // b is 2, which is also the value of the outer second case. The 12 shows that the outer case
    // 1, once done, jumps to its own end and does not test the later cases.
    EXPECT_EQ(result("a=1\nb=2\nselect a\ncase 1\nselect b\ncase 2\nresult=12\nendselect\ncase 2\nresult=99\n"
                     "endselect"),
              12);
}

// Some messages name a generated statement instead of the written one: an open case is reported as
// an open if_then, and a second else fails in the label it places. A select is no loop, so a break
// directly inside one is refused.
TEST_F(VekBlock, StatementsReportTheirFaults)
{
    const struct
    {
        const char* source;
        const char* message;
    } cases[] = {
        {"if $d1", "Error: 'if', invalid argument"},
        {"if $d1,==,1,and", "Error: 'if', invalid argument"},
        {"if $d1,==,1,and,$d1,==,2,or,$d2,==,1,and,$d1,==,1,and,$d1,==,1,and,$d1,==,1,and,$d1,==,1,and,$d1,==,1,"
         "and,$d1,==,1",
         "Error: 'if', invalid argument"},
        {"if $d1,=,1", "Error: 'if', invalid comparator."},
        {"if $d1,==,1\nelseif $d1,=,1", "Error: 'elseif', invalid comparator."},
        {"if5 $d1", "Error: 'if5', invalid argument"},
        {"ifequ_then $d1", "Error: 'ifequ_then', invalid argument"},
        {"elseif $d1,==,1", "Error: 'elseif', without if"},
        {"elseif3 $d1,==,1,or,$d1,==,2,or,$d1,==,3", "Error: 'elseif3', without if"},
        {"elseiflow_then $d1,5", "Error: 'elseiflow_then', without if"},
        {"if $d1,==,1\nelseifnotxor_then $d1", "Error: 'elseifnotxor_then', invalid argument"},
        {"else", "Error: 'else', without if"},
        {"if $d1,==,1\nelse 1", "Error: 'else', invalid argument"},
        {"endif", "Error: 'endif', without if"},
        {"if $d1,==,1\nelse\nelse", "Error: 'label', label_name error"},
        {"if $d1,==,1\nfor $d1,0,>=,3,1\nendif", "Error: 'endif', 'for' used without 'next'"},
        {"if $d1,==,1\nwhile $d1,<,3\nendif", "Error: 'endif', 'while' used without 'wend'"},
        {"if $d1,==,1\ndo\nendif", "Error: 'endif', 'do' used without 'loopwhile'"},
        {"if $d1,==,1", "Error: 'if_then' used without 'endif'"},
        {"select", "Error: 'select', invalid argument"},
        {"case 1", "Error: 'case', without select"},
        {"select 1\ncase", "Error: 'case', invalid argument"},
        {"select 1\ncase 1\ndefault\ncase 2", "Error: 'case', used after default"},
        {"default", "Error: 'default', without select"},
        {"select 1\ncase 1\ndefault 1", "Error: 'default', invalid argument"},
        {"select 1\ndefault", "Error: 'default', used without case"},
        {"select 1\ncase 1\ndefault\ndefault", "Error: 'default', allready used"},
        {"endselect", "Error: 'endselect', used without select"},
        {"select 1\nendselect", "Error: 'endselect', used without case"},
        {"select 1\ncase 1\nendselect 1", "Error: 'endselect', invalid argument"},
        {"select 1\ncase 1", "Error: 'if_then' used without 'endif'"},
        {"for $d1,0,<,10", "Error: 'for', invalid argument"},
        {"for $d1,0,<,10,1,2", "Error: 'for', invalid argument"},
        {"next", "Error: 'next', without for"},
        {"for $d1,0,>=,3,1\nnext 1", "Error: 'next', invalid argument"},
        {"for $d1,0,>=,3,1\nif $d1,==,1\nnext", "Error: 'next', 'if' used without 'endif'"},
        {"for $d1,0,>=,3,1\nwhile $d1,<,1\nnext", "Error: 'next', 'while' used without 'wend'"},
        {"for $d1,0,>=,3,1\ndo\nnext", "Error: 'next', 'do' used without 'loopwhile'"},
        {"while $d1,<", "Error: 'while', invalid argument"},
        {"while $d1,<,1,and,$d2", "Error: 'while', invalid argument"},
        {"wend", "Error: 'wend', without while"},
        {"while $d1,<,1\nwend 1", "Error: 'wend', invalid argument"},
        {"while $d1,<,1\nif $d1,==,1\nwend", "Error: 'wend', 'if' used without 'endif'"},
        {"while $d1,<,1\nfor $d1,0,>=,3,1\nwend", "Error: 'wend', 'for' used without 'next'"},
        {"while $d1,<,1\ndo\nwend", "Error: 'wend', 'do' used without 'loopwhile'"},
        {"do 1", "Error: 'do', invalid argument"},
        {"loopwhile $d1,<,1", "Error: 'loopwhile', without 'do'"},
        {"do\nloopwhile $d1", "Error: 'loopwhile', invalid argument"},
        {"do\nif $d1,==,1\nloopwhile $d1,<,1", "Error: 'loopwhile', 'if' used without 'endif'"},
        {"do\nfor $d1,0,>=,3,1\nloopwhile $d1,<,1", "Error: 'loopwhile', 'for' used without 'next'"},
        {"do\nwhile $d1,<,1\nloopwhile $d1,<,1", "Error: 'loopwhile', 'while' used without 'wend'"},
        {"break", "Error: 'break', without 'for', 'while' or 'do' loop"},
        {"select 1\ncase 1\nbreak", "Error: 'break', without 'for', 'while' or 'do' loop"},
        {"do\nbreak 1", "Error: 'break', invalid argument"},
        {"continue", "Error: 'continue', without 'for', 'while' or 'do' loop"},
        {"do\ncontinue 1", "Error: 'continue', invalid argument"},
        {"for $d1,0,>=,3,1", "Error: 'for' used without 'next'"},
        {"while $d1,<,3", "Error: 'while' used without 'wend'"},
        {"do", "Error: 'do' used without 'loopwhile'"},
    };
    for (const auto& c : cases)
        expectfault(c.source, c.message);
}

// Eight conditions make the longest expansion a statement has; a ninth is refused before any line
// is generated.
TEST_F(VekBlock, EightConditionsAreTheMost)
{
    // Joins count tests of a against 1 with and; the one at position failing is turned round to
    // !=, and 0 turns none. conditions(2, 2) gives a,==,1,and,a,!=,1, which is false for a 1.
    const auto conditions = [](int count, int failing) {
        std::string list;
        for (int j = 1; j <= count; j++)
            list += (j > 1 ? ",and,a," : "a,") + std::string(j == failing ? "!=" : "==") + ",1";
        return list;
    };
    // Tries no failing condition, then the fourth, then the eighth, so a result lost halfway or at
    // the end of the chain would show.
    for (int failing = 0; failing <= 8; failing += 4) {
        SCOPED_TRACE(failing);
        const int expected = failing == 0 ? 1 : 3;
        EXPECT_EQ(result("a=1\nif(" + conditions(8, failing) + ")\nresult=1\nelse\nresult=3\nendif"), expected);
        // The first branch is false by design, which leaves the choice to the long elseif.
        EXPECT_EQ(result("a=1\nif(a,==,0)\nresult=9\nelseif(" + conditions(8, failing) +
                         ")\nresult=1\nelse\nresult=3\nendif"),
                  expected);
        // The body sets a to 2 so the condition fails on the next test and the loop ends after one
        // round. If the body was not entered, result is still 0 and the last if makes it 3.
        EXPECT_EQ(
            result("a=1\nwhile(" + conditions(8, failing) + ")\nresult=1\na=2\nwend\nif(result,==,0)\nresult=3\nendif"),
            expected);
    }
    const struct
    {
        std::string source;
        const char* message;
    } refused[] = {
        {"if(a,==,1)\nelseif(" + conditions(9, 0) + ")", "Error: 'elseif', invalid argument"},
        {"while(" + conditions(9, 0) + ")", "Error: 'while', invalid argument"},
        {"do\nloopwhile(" + conditions(9, 0) + ")", "Error: 'loopwhile', invalid argument"},
    };
    // The sources name a, so its declaration goes in front of them.
    for (const auto& r : refused)
        expectfault(("dim a,int\n" + r.source).c_str(), r.message);
}

// Level i is entered only if result has reached i, and it then adds one. A single level that was
// skipped or jumped wrongly would stop the chain, so 100 shows that all levels were entered in
// order.
TEST_F(VekBlock, NestingHasNoFixedDepth)
{
    std::string source;
    for (int i = 0; i < 100; i++)
        source += "if(result,==," + std::to_string(i) + ")\nresult+=1\n";
    for (int i = 0; i < 100; i++)
        source += "endif\n";
    EXPECT_EQ(result(source), 100);
}

} // namespace
