/*
 * Checks how script statements are split into symbols and expressions, translated into instruction
 * lines, and rewritten by the compiler's lexical step. The fixture compiles a small set of
 * declarations first, because operand types and call handling depend on them. The tests then
 * compare exact instruction text, so register numbers and label numbers are part of what is fixed.
 * Compiler state lives in the global ptr_tvekcontainer, and the tests set its temporaries, error
 * flag, label counter and stacks by hand where an expected result depends on them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/script/zt_vekcompiler.hpp"
#include "engine/script/zt_veklexical.hpp"
#include "engine/script/zt_veksubstitute.hpp"
#include "tests/support/zt_vekcompiletest.hpp"

namespace {

using Lines = std::vector<std::string>;

class VekLexical : public ZtVekCompileTest
{
protected:
    void SetUp() override
    {
        ZtVekCompileTest::SetUp();
        // The tests rely on these types: y is the float among int variables, and f is a script
        // function while g is extern, which changes the lines produced for a call. A failed ASSERT
        // in SetUp keeps the test body from running with a null vekclass.
        ASSERT_EQ(precompile("dim a,int\ndim b,int\ndim c,int\ndim x,int\ndim i,int\ndim y,float\ndim p,void\n"
                             "declarefunction int,f,int,u,int,v\ndeclareexternfunction float,g,int,u\n",
                             &vekclass),
                  1);
    }

    // The translator's own lines for a statement, wanted as its first symbol's type, and the
    // operand that holds the value.
    Lines translate(const char* statement, std::string* out = nullptr)
    {
        char first[ZT_STR_SIZE];
        zt_vek_lexicalgetsymbol(first, statement, 0);
        // The wanted type comes from the assignment target, so "y = ..." asks for a float. A first
        // symbol with no type gives a negative number, which is replaced by 0.
        const int type = zt_vek_gettype(vekclass, first);
        // Numbering restarts for each statement; without this the expected $d1 or $f1 would depend
        // on what was translated before.
        ptr_tvekcontainer.nexttemporary = 1;
        int count = 0;
        char* cells = nullptr;
        char result[ZT_STR_SIZE];
        zt_vek_lexicalprocess(vekclass, result, statement, type < 0 ? 0 : type, &count, &cells);
        Lines lines;
        // The lines lie in one block, each in a cell of ZT_STR_SIZE bytes, so line i starts at i *
        // ZT_STR_SIZE. They are copied out before the block is freed.
        for (int i = 0; i < count; i++)
            lines.push_back(cells + i * ZT_STR_SIZE);
        zt_array_freedebug(&count, reinterpret_cast<void**>(&cells), "zt_veklexical_test.cpp", __LINE__);
        if (out != nullptr)
            *out = result;
        return lines;
    }

    static std::string linereport() { return "Line:" + std::to_string(ptr_tvekcontainer.linenumber); }

    zt_tvek* vekclass = nullptr;
};

// Asks for item 0, 1, 2 and so on until the reader answers non-zero, so a reader that never does
// would loop forever. The failing call must also leave the output empty.
std::vector<std::string> items(int (*reader)(char*, const char*, int), const char* text)
{
    std::vector<std::string> found;
    char out[ZT_STR_SIZE];
    for (int n = 0; reader(out, text, n) == 0; n++)
        found.push_back(out);
    EXPECT_STREQ(out, "");
    return found;
}

TEST_F(VekLexical, SymbolsAndElements)
{
    EXPECT_EQ(items(zt_vek_lexicalgetsymbol, "  a.b=$d0+ \"x y\"*const::label@3 ; rest"),
              (Lines{"a.b", "=", "$d0", "+", "\"x y\"", "*", "const::label@3"}));
    EXPECT_EQ(items(zt_vek_lexicalgetsymbol, "-3.5/2 // c"), (Lines{"-", "3.5", "/", "2"}));
    // An opening comment mark ends the symbols, so b is not found even though the comment closes
    // before it.
    EXPECT_EQ(items(zt_vek_lexicalgetsymbol, "a /* c */ b"), (Lines{"a"}));
    EXPECT_EQ(items(zt_vek_lexicalgetsymbol, "'it''s' \"q\"\"q\""), (Lines{"'it''s'", "\"q\"\"q\""}));
    // A call becomes name{(arg),(arg)}, with each argument in its own brackets. A plain group
    // loses its outer pair only: (c - (d)) gives c-(d).
    EXPECT_EQ(items(zt_vek_lexicalgetexpression, "x = f(a, b+1) * (c - (d))"),
              (Lines{"x", "=", "f{(a),(b+1)}", "*", "c-(d)"}));
    EXPECT_EQ(items(zt_vek_lexicalgetexpression, "f() {a+b} y (z)"), (Lines{"f{()}", "a+b", "y{(z)}"}));
    EXPECT_EQ(ptr_tvekcontainer.error, 0);
    char out[ZT_STR_SIZE];
    // An unclosed bracket differs from running out of items: both end the read, but this one also
    // raises the error flag.
    EXPECT_EQ(zt_vek_lexicalgetexpression(out, "f(a, (b", 0), -1);
    EXPECT_EQ(ptr_tvekcontainer.error, 1);
}

// The second result is the operand holding the value. In an assignment the script function f is
// wrapped in pushreg 1 and popreg 1 to keep $d1, while the extern g is not. The undeclared h gets
// no move from $d0 or $f0, so its $d2 is read without having been written by these lines.
TEST_F(VekLexical, TranslatorWorkedExamples)
{
    // Operators apply from left to right with no precedence: with b = 1 and c = 2, "b + c * 2"
    // runs 1, 3, 6, not 5. Brackets take a further temporary, so "b + (c * 2)" gives 5. A float
    // first operand selects $f1 even for an int target, as in "a = y + 1", whereas "a = 1 + y"
    // stays in $d1.
    const struct
    {
        const char* statement;
        Lines lines;
        const char* out;
    } cases[] = {
        {"a = b + c * 2", {"mov $d1,b", "add $d1,c", "mul $d1,2", "mov a,$d1"}, "$d1"},
        {"x = -b", {"mov $d1,b", "neg $d1", "mov x,$d1"}, "$d1"},
        {"x += 2", {"mov $d1,2", "add x,$d1"}, "$d1"},
        {"y = b * 0.5", {"mov $f1,b", "mul $f1,0.5", "mov y,$f1"}, "$f1"},
        {"x = y - 1", {"mov $f1,y", "sub $f1,1", "mov x,$f1"}, "$f1"},
        {"x = f(a, b+1)",
         {"mov $d3,b", "add $d3,1", "pushreg 1", "f a,$d3", "popreg 1", "mov $d3,$d0", "mov $d1,$d3", "mov x,$d1"},
         "$d1"},
        {"if(a+1,==,b)", {"mov $d2,a", "add $d2,1", "if $d2,==,b"}, "$d1"},
        {"a = b + (c * 2)", {"mov $d1,b", "mov $d2,c", "mul $d2,2", "add $d1,$d2", "mov a,$d1"}, "$d1"},
        {"x <= 2", {"mov $d1,2", "sal x,$d1"}, "$d1"},
        {"x != b", {"mov $d1,b"}, "$d1"},
        {"a =", {"mov a,$d1"}, "$d1"},
        {"a = 1 + y", {"mov $d1,1", "add $d1,y", "mov a,$d1"}, "$d1"},
        {"a = y + 1", {"mov $f1,y", "add $f1,1", "mov a,$f1"}, "$f1"},
        {"x = g(a)", {"g a", "mov $f2,$f0", "mov $f1,$f2", "mov x,$f1"}, "$f1"},
        {"x = h(a)", {"h a", "mov $d1,$d2", "mov x,$d1"}, "$d1"},
        {"x = peekint(p)", {"peekint p", "mov $d2,$d0", "mov $d1,$d2", "mov x,$d1"}, "$d1"},
        {"f()", {"f ", "mov $d1,$d0"}, "$d1"},
        {"x = f (a, b)", {"pushreg 1", "f a,b", "popreg 1", "mov $d2,$d0", "mov $d1,$d2", "mov x,$d1"}, "$d1"},
        {"a = b ; comment", {"mov $d1,b", "mov a,$d1"}, "$d1"},
        {"(a+b)", {"mov $d1,a", "add $d1,b"}, "$d1"},
        {"{a+b}", {"mov $d1,a", "add $d1,b"}, "$d1"},
        {"a = b +", {"mov $d1,b"}, "$d1"},
    };
    for (const auto& c : cases) {
        std::string out;
        EXPECT_EQ(translate(c.statement, &out), c.lines) << c.statement;
        EXPECT_EQ(out, c.out) << c.statement;
        EXPECT_EQ(ptr_tvekcontainer.error, 0) << c.statement;
        // The flag is shared by all rows, so clearing it keeps one failing row from failing the
        // ones after it.
        ptr_tvekcontainer.error = 0;
    }
}

TEST_F(VekLexical, TranslationFaultsSetTheErrorFlag)
{
    // The condition must be written with commas, as in if(a,==,b). Here the first "=" is taken as
    // an assignment to a, and the second is reported as the faulty symbol.
    EXPECT_EQ(translate("if(a==b)"), (Lines{"mov a,$d2", "if $d2"}));
    EXPECT_EQ(printed(), (Lines{"Error: Using invalid type", linereport(), "="}));
    EXPECT_EQ(ptr_tvekcontainer.error, 1);
    ptr_tvekcontainer.error = 0;
    EXPECT_EQ(translate("a = b = c"), (Lines{"mov $d1,b", "mov a,$d1"}));
    EXPECT_EQ(ptr_tvekcontainer.error, 1);
    ptr_tvekcontainer.error = 0;
    // The lone sign raises the flag although the line matches that of "a =", which is accepted
    // without error.
    EXPECT_EQ(translate("a = -"), (Lines{"mov a,$d1"}));
    EXPECT_EQ(ptr_tvekcontainer.error, 1);
}

// The running sum holds $d1 and each bracketed group takes one more. So 62 groups use 1 + 62 = 63
// temporaries, and the 63rd group asks for one too many.
TEST_F(VekLexical, MoreThan63TemporariesIsAnError)
{
    std::string sum = "a = b";
    for (int i = 0; i < 62; i++)
        sum += "+(b+1)";
    translate(sum.c_str());
    EXPECT_EQ(ptr_tvekcontainer.error, 0);
    EXPECT_TRUE(printed().empty());
    translate((sum + "+(b+1)").c_str());
    EXPECT_EQ(ptr_tvekcontainer.error, 1);
    EXPECT_EQ(printed().front(), "Error: Too many temporary registers in expression");
}

// Unlike the bare translator, rewriting drops needless temporaries: "a = b" becomes one move
// instead of two, and a call result goes straight from $d0 to x. Constants are not folded, so "2 +
// 3" is still computed at run time. Lines already in instruction form pass unchanged.
TEST_F(VekLexical, RewritingWorkedExamples)
{
    const struct
    {
        const char* statement;
        Lines lines;
    } cases[] = {
        {"a = b", {"mov a,b"}},
        {"a = b + c * 2", {"mov $d1,b", "add $d1,c", "mul $d1,2", "mov a,$d1"}},
        {"x += 2", {"add x,2"}},
        {"x = -5", {"mov x,-5"}},
        {"y = -2.5", {"mov y,-2.50000"}},
        {"x >= 1", {"sar x,1"}},
        {"a = 2 + 3", {"mov $d1,2", "add $d1,3", "mov a,$d1"}},
        {"x = f(a, b+1)", {"mov $d3,b", "add $d3,1", "pushreg 1", "f a,$d3", "popreg 1", "mov x,$d0"}},
        {"f(a, 2)", {"f a,2", "mov $d1,$d0"}},
        // A constant move before a call keeps the call and its saved registers.
        {"x = 1 + f(b,c)", {"mov $d1,1", "pushreg 1", "f b,c", "popreg 1", "add $d1,$d0", "mov x,$d1"}},
        {"mov a,b", {"mov a,b"}},
        {"if a,==,b", {"if a,==,b"}},
        {"dim q,int", {"dim q,int"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rewrite(vekclass, c.statement), c.lines) << c.statement;
    char empty[ZT_STR_SIZE] = "";
    EXPECT_EQ(zt_vek_lexical(vekclass, empty), -1);
}

TEST_F(VekLexical, ForCaseElseifAndWhileForms)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    // A known start makes the label names predictable: the loop uses 8 for the step, 9 for the
    // test and 10 for the exit, and the counter moves on to 12.
    vek.nblabel = 8;
    EXPECT_EQ(rewrite(vekclass, "for(i,0,<,10,1)"),
              (Lines{"mov i,0", "goto const::label@9", "label label@8", "add i,1", "label label@9", "if i,<,10", "else",
                     "goto const::label@10", "endif"}));
    EXPECT_EQ(vek.nblabel, 12);
    ASSERT_EQ(vek.nbfor, 1);
    EXPECT_EQ(vek.forstack[0], 8);

    *zt_vek_compilepushentry(vek.nbif, vek.ifstack) = zt_tvekifblock{10, 11};
    // The pushed block supplies label 10 for the failed earlier branch and 11 for the end. The sum
    // a+1 has to follow label 10, since a failed earlier test jumps there and would otherwise skip
    // the computation.
    EXPECT_EQ(rewrite(vekclass, "elseif(a+1,==,b)"),
              (Lines{"goto const::label@11", "label label@10", "mov $d2,a", "add $d2,1", "elseif $d2,==,b"}));
    EXPECT_EQ(rewrite(vekclass, "while(a,<,b)"), (Lines{"label label@12", "while a,<,b"}));

    vek.select = zt_xarray_newarraydebug(sizeof(zt_tvekselect), "zt_veklexical_test.cpp", __LINE__);
    *static_cast<zt_tvekselect*>(zt_xarray_insertcellenddebug(vek.select, "zt_veklexical_test.cpp", __LINE__)) =
        zt_tvekselect{0, 0, 20};
    // Even the first case emits the jump to end label 20 and the endif. The value is compared with
    // $d127, and a computed case value is worked out after the endif, just before its own test.
    EXPECT_EQ(rewrite(vekclass, "case(5)"), (Lines{"goto const::label@20", "endif", "if $d127,==,5"}));
    EXPECT_EQ(rewrite(vekclass, "case(a+1)"),
              (Lines{"goto const::label@20", "endif", "mov $d2,a", "add $d2,1", "if $d127,==,$d2"}));
    EXPECT_EQ(static_cast<zt_tvekselect*>(zt_xarray_getcellend(vek.select, 0))->nbcase, 2);
    EXPECT_TRUE(printed().empty());
}

// These faults print a message, the line number and the statement, yet return 0 and leave the
// error flag clear, unlike the translation faults above.
TEST_F(VekLexical, ForAndCaseFormsReportTheirFaults)
{
    const struct
    {
        const char* statement;
        const char* message;
    } cases[] = {
        {"for(i,0,<,10)", "Error: 'for', invalid argument"},
        {"for(i,0,<,10,1,2)", "Error: 'for', invalid argument"},
        {"case(1,2)", "Error: 'case', invalid argument"},
        {"case(1)", "Error: 'case', without select"},
    };
    for (const auto& c : cases) {
        char line[ZT_STR_SIZE];
        zt_str_copy(line, c.statement);
        EXPECT_EQ(zt_vek_lexical(vekclass, line), 0) << c.statement;
        EXPECT_EQ(printed(), (Lines{c.message, linereport(), c.statement}));
        EXPECT_EQ(ptr_tvekcontainer.error, 0);
    }
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    // The select may be opened only after the loop, because its "case(1)" row needs there to be
    // none. The -1 in this entry is what leads to the "after default" message.
    vek.select = zt_xarray_newarraydebug(sizeof(zt_tvekselect), "zt_veklexical_test.cpp", __LINE__);
    *static_cast<zt_tvekselect*>(zt_xarray_insertcellenddebug(vek.select, "zt_veklexical_test.cpp", __LINE__)) =
        zt_tvekselect{-1, 0, 20};
    char line[ZT_STR_SIZE] = "case(x)";
    EXPECT_EQ(zt_vek_lexical(vekclass, line), 0);
    EXPECT_EQ(printed().front(), "Error: 'case', used after default");
}

// A call on a bound object becomes a function named after its class, with the object as first
// argument: "s->getx()" turns into "sprite_getx(s)". The unbound t, quoted text and a return line
// stay as they are, and "s->stop" without brackets loses the object.
TEST_F(VekLexical, MethodCallsOfBoundObjects)
{
    ASSERT_EQ(precompile("classtype sprite,spr\nuseclass s,sprite\n", &vekclass), 1);
    const struct
    {
        const char* line;
        const char* rewritten;
    } cases[] = {
        {"x = s->getx()", "x =sprite_getx(s)"},
        {"s ->move(1, 2)", "sprite_move(s,1, 2)"},
        {"  s->move( 1)", "  sprite_move(s ,1)"},
        {"a = s->f(1) + s->g()", "a =sprite_f(s,1) +sprite_g(s)"},
        {"obj.s->draw()", "sprite_draw(obj.s)"},
        {"return s->f()", "return s->f()"},
        {"print \"s->f()\"", "print \"s->f()\""},
        {"t->f()", "t->f()"},
        {"s->stop", "sprite_stop"},
    };
    for (const auto& c : cases) {
        // The line is rewritten in place and can grow, from 9 to 14 characters for "s->getx()", so
        // it needs a full-size writable buffer rather than the literal.
        char line[ZT_STR_SIZE];
        zt_str_copy(line, c.line);
        zt_vek_precompileclasstype(line);
        EXPECT_STREQ(line, c.rewritten) << c.line;
    }
}

} // namespace
