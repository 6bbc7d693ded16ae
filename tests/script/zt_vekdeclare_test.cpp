/*
 * The tests cover functions, calls, templates, class types and the class statement, mostly by the
 * instructions they produce. With a compilation left open by precompile, generated feeds one
 * statement and returns only what it added, with local names still in place. With compile, the
 * whole script is finished and listing shows names replaced by registers. Faults and warnings are
 * read from the printed lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/zt_stringarray.hpp"
#include "engine/script/zt_vekclass.hpp"
#include "engine/script/zt_vekcompiler.hpp"
#include "tests/support/zt_vekcompiletest.hpp"

namespace {

using Lines = std::vector<std::string>;
using VekDeclare = ZtVekCompileTest;

// The steps share one open compilation and depend on their order: a body must be closed before the
// next one opens, and each starts its register numbers again at 64.
TEST_F(VekDeclare, FunctionBodiesSaveTheirRegistersAndDropTheirArguments)
{
    ASSERT_EQ(precompile("declarefunction int,g,int,a,float,b\ndeclarefunction nothing,f,nothing"), 1);
    // Parameters take their names from the body and their types from the declaration. Arguments
    // are pushed left to right, and get counts down from the top of the stack: 0 and 1 are the two
    // saved registers, so y is at 2 and x at 3. A change to the number of saves shifts these
    // depths.
    EXPECT_EQ(generated("function g,x,y"), (Lines{"label g", "push $f64", "push $d64", "get y,2", "get x,3"}));
    // Registers come back in the reverse of the order they were saved. One pop 0 for each argument
    // then clears the stack, so the caller does not have to.
    EXPECT_EQ(generated("endfunction"), (Lines{"label g@end", "pop $d64", "pop $f64", "pop 0", "pop 0", "ret"}));
    EXPECT_EQ(generated("function f"), (Lines{"label f"}));
    EXPECT_EQ(generated("dim k,int"), (Lines{"push $d64"}));
    // A local string needs two things: a saved register for its address and a buffer on the string
    // stack. The epilogue releases the buffer first, then the register.
    EXPECT_EQ(generated("dim s,string"), (Lines{"push $a64", "pushstring s"}));
    EXPECT_EQ(generated("endfunction"), (Lines{"label f@end", "popstring", "pop $a64", "pop $d64", "ret"}));
    // Opening g again with other names gives the same code, which shows that the names and
    // registers of the earlier bodies were let go.
    EXPECT_EQ(generated("function g,p,q"), (Lines{"label g", "push $f64", "push $d64", "get q,2", "get p,3"}));
}

TEST_F(VekDeclare, LocalsNeverUsedAreReported)
{
    EXPECT_NE(compile("declarefunction int,f,int,p\nfunction f,p\ndim k,int\ndim s,string\ndim u,float\nu=1\n"
                      "endfunction"),
              nullptr);
    EXPECT_EQ(printed(), (Lines{"Warning: 'endfunction', local variable not used: k.", "Line:7", "endfunction",
                                "Warning: 'endfunction', local variable not used: s.", "Line:7", "endfunction"}));
}

TEST_F(VekDeclare, DeclarationsAndBodiesReportTheirFaults)
{
    const struct
    {
        // The text is an owned string here because one case is built at run time from 480 repeated
        // characters.
        std::string source;
        const char* message;
    } cases[] = {
        {"declarefunction int", "Error: 'declarefunction', invalid argument"},
        {"declareexternfunction int,mov,int,a", "Error: 'declareexternfunction', function_name error"},
        {"declareexternfunction int,e\ndeclareexternfunction int,e",
         "Error: 'declareexternfunction', function_name error"},
        {"declarevekfunction banana,f", "Error: 'declarevekfunction', invalid returntype error"},
        {"declarefunction int,f,int", "Error: 'declarefunction', param name not present error"},
        {"declarefunction int,f,banana,a", "Error: 'declarefunction', param type not valid."},
        {"declarevekexternfunction int,f,int,a,nothing", "Error: 'declarevekexternfunction', param typeerror"},
        {"declarefunction int,f,nothing\nfunction f\nfunction f", "Error: 'function', can not be used in a function"},
        {"function ghost", "Error: 'function', function not declared."},
        {"declarefunction int,f,int,a\nfunction f", "Error: 'function', invalid argument"},
        {"endfunction", "Error: 'endfunction', with no starting 'function'."},
        {"declarefunction int,f,nothing\nfunction f\nendfunction 1", "Error: 'endfunction', invalid argument."},
        {"declarefunction int,f,nothing\nfunction f\nif 1,==,1\nendfunction",
         "Error: 'endfunction', 'if' used without 'endif'"},
        {"declarefunction int,f,nothing\nfunction f\nfor $d1,0,>=,3,1\nendfunction",
         "Error: 'endfunction', 'for' used without 'next'."},
        {"declarefunction int,f,nothing\nfunction f\ndo\nendfunction",
         "Error: 'endfunction', 'do' used without 'loopwhile'."},
        {"label", "Error: 'label', invalid argument"},
        {"label a\nlabel a", "Error: 'label', label_name error"},
        {"label $d1", "Error: 'label', label_name error"},
        {"label while", "Error: 'label', label_name error"},
        {"label a+b", "Error: 'label', label_name error"},
        {"callcfunction", "Error: 'callcfunction', fonction_name not found"},
        {"callcfunction,$d1", "Error: 'callcfunction', ' ' not found"},
        {"callcfunction ghost", "Error: 'callcfunction', function not found."},
        {"ghost 1", "Error: Syntax error"},
        {"declareexternfunction int,draw,void,s,int,x\ndraw $a1", "Error: 'autofunction_name', invalid argument"},
        {"declarefunction int,f,int,a\nf ghost", "Error: Argument undefined: ghost"},
        {"declarefunction int,f,int,a\nf $d1+1", "Error: Argument undefined: $d1+1"},
        {"typedef h\ntypedef k\ndeclareexternfunction int,use,h,x\ndim v,k\nuse v",
         "Error: Argument type instruction does not match."},
        {"template t,a\nmov a,1\nendtemplate\nt 1,2", "Error: 'autofunction_name', template argument error"},
        {"template t,nothing\nt\nendtemplate\nt", "Error: 'autofunction_name', too many template uses"},
        // Each use of this template queues two more uses and a long line: its pending text
        // would reach a hundred megabytes before the count of uses stops it.
        {"template t,nothing\nt\nt\nrem " + std::string(480, '0') + "\nendtemplate\nt",
         "Error: 'autofunction_name', too many template uses"},
        {"classtype a", "Error: 'classtype', invalid argument"},
        {"useclass a", "Error: 'useclass', invalid argument"},
        {"useclass a,ghost", "Error: 'useclass', classtype not found"},
        {"{ 1", "Error: '{', invalid argument"},
        {"} 1", "Error: }', invalid argument"},
        {"}", "Error: '}', without '{'"},
        {"class", "Error: 'class', invalid argument"},
        {"class mygame\nclass MyGame", "Error: 'class', class allready defined."},
        {"include", "Error: 'include', invalid argument"},
        {"include a,b", "Error: 'include', invalid argument"},
    };
    // Each script goes in on its own, so a declaration in one case cannot help or upset the next.
    for (const auto& c : cases)
        expectfault(c.source.c_str(), c.message);
}

// The kind of declaration decides the instruction: an extern function gives callcfunction, a vek
// function callvekfunction and a plain one callfunction. The script ends with label f, since a
// call to a declared function without a body fails as an undefined label.
TEST_F(VekDeclare, CallsOfDeclaredFunctions)
{
    zt_tvek* c = compile("declareexternfunction int,drawsprite,void,s,int,x\n"
                         "declarevekfunction int,other::go,int,a\n"
                         "declarefunction int,f,int,a\n"
                         "dim ab,int\n"
                         "type rec,nothing\ndim size,int\ndim scale,float\nendtype\n"
                         "drawsprite $a1,10\n"
                         "other::go 5\n"
                         "f a b\n"
                         "f $a2.scale\n"
                         "drawsprite \"string::x.y\",-1.5\n"
                         "label f\nret\n");
    ASSERT_NE(c, nullptr);
    // Blanks inside an argument are dropped, so "a b" names the variable ab. In the quoted
    // argument, neither string:: nor the dot has a special meaning, and the text goes through
    // whole.
    EXPECT_EQ(listing(c),
              (Lines{"callcfunction drawsprite,$a1,10", "callvekfunction other::go,other::go,5", "callfunction f,ab",
                     "callfunction f,$a2", "callcfunction drawsprite,string::x.y,-1.5", "label f", "ret"}));
    // The listing shows only $a2 for $a2.scale, so the field is checked on the operand itself.
    // Operand 0 is the function and 1 its argument; scale follows the 4-byte size, hence offset 4.
    const zt_tvekoperand& scale = c->instruction[3].operand[1];
    EXPECT_EQ(scale.fieldtype, ZT_VEK_FIELDFLOAT);
    EXPECT_EQ(scale.fieldoffset, 4);
    // The details of the constant 10 hang on its entry in the symbol table, which the operand
    // reaches by its name index.
    EXPECT_EQ(zt_stringarray_getuservalue(c->symbol, c->instruction[0].operand[2].name), 0u);
    EXPECT_EQ(zt_stringarray_getuserid(c->symbol, c->instruction[0].operand[2].name), 2u);
}

// Expansion replaces parameters as text before the line is compiled.
TEST_F(VekDeclare, TemplatesExpandWithTheirArguments)
{
    zt_tvek* c = compile("template swap,a,b\nmov $d9,a\nmov a,b\nmov b,$d9\nendtemplate\n"
                         "template put$,$v\nmov $d$v,$v\ntemplate inner,nothing\nnop\nendtemplate\nendtemplate\n"
                         "template wrap,x\nadd x,1\nendtemplate\n"
                         "declarefunction int,wrap,int,a\n"
                         "swap $d1,$d2\nput$ 3\nwrap $d1\n");
    ASSERT_NE(c, nullptr);
    // With $v as 3, mov $d$v,$v becomes mov $d3,3, so a parameter is replaced even inside a longer
    // word. The template declared within put$ adds no instruction, and wrap expands as a template
    // although a function of that name is declared too.
    EXPECT_EQ(listing(c), (Lines{"mov $d9,$d1", "mov $d1,$d2", "mov $d2,$d9", "mov $d3,3", "add $d1,1"}));
}

// The classtype statement ties the prefix sprite to the type spr, so s->getx() is looked up as
// sprite_getx with s as its first argument.
TEST_F(VekDeclare, ClassTypesBindNamesToFlatFunctions)
{
    zt_tvek* c = compile("classtype sprite,spr\ntypedef spr\n"
                         "declareexternfunction int,sprite_getx,spr,s\n"
                         "declarefunction int,f,spr,p\n"
                         "dim s,spr\ndim x,int\n"
                         "x = s->getx()\n"
                         "{\n}\n"
                         "function f,p\nx = p->getx()\nreturn x\nendfunction\n");
    ASSERT_NE(c, nullptr);
    const Lines lines = listing(c);
    EXPECT_EQ(lines[0], "callcfunction sprite_getx,s");
    // The result of the call arrives in $d0 and is copied to x by a second instruction. The empty
    // braces add none.
    EXPECT_EQ(lines[1], "mov x,$d0");
    // Inside f the same call works on a parameter. Indexes 2 to 4 are the label, the save of $a64
    // and the load of p, so the call is at 5 and uses the register.
    EXPECT_EQ(lines[5], "callcfunction sprite_getx,$a64");
}

// The first class stays in memory through the test, because the clashes checked later need it
// there.
TEST_F(VekDeclare, ClassStatementNamesTheClass)
{
    zt_tvek* c = compile("class mygame\nmov $a1,mygame::self\n");
    ASSERT_NE(c, nullptr);
    EXPECT_STREQ(c->name, "mygame");
    EXPECT_EQ(run(c), 0);
    // The name followed by ::self stands for the address of the class itself, which the script
    // moves to $a1.
    EXPECT_EQ(zt_veka(1).l, reinterpret_cast<int64_t>(c));
    // Class names are compared without regard to case, also with classes left from earlier
    // compilations.
    EXPECT_EQ(compile("class MYGAME"), nullptr);
    EXPECT_EQ(printed().front(), "Error: 'class', an other class with same name allready in memory.");
    // The name passes through the defines first: other becomes mygame and meets the same clash,
    // and below title becomes hero.
    EXPECT_EQ(compile("define other,mygame\nclass other"), nullptr);
    EXPECT_EQ(printed().front(), "Error: 'class', an other class with same name allready in memory.");
    // An include of a file that does not exist does not make the compilation fail, so a class is
    // still returned.
    zt_tvek* named = compile("define title,hero\nclass title\ninclude \"missing.vek\"");
    ASSERT_NE(named, nullptr);
    EXPECT_STREQ(named->name, "hero");
}

} // namespace
