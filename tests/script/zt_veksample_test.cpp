/*
 * Compiles small scripts, runs them, saves the compiled classes and runs the reloaded ones,
 * expecting the same variable values both times. A run leaves its results in class variables,
 * which the tests read back by name, and printed lines are checked as well. Native functions have
 * to be bound to a class object before its script calls them: the first test does this by hand,
 * the others leave it to zt_vektools_loadvek. Between the two halves of a test all classes are
 * freed and the registers created again, so only the saved files carry over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/script/zt_vekbind.hpp"
#include "engine/script/zt_vekclass.hpp"
#include "engine/script/zt_vekfile.hpp"
#include "engine/script/zt_vektools.hpp"
#include "tests/support/zt_vekcompiletest.hpp"

namespace {

// A program that uses every kind of statement; each part leaves its result in a class variable.
const char kGame[] = R"(class game
include "nothing.vek" ; the source reader has followed it already
resetlinecounter 1
define LIMIT,10
define SCALE,2.5
ifdef LIMIT
define CHOSEN,1
elsedef
define CHOSEN,2
enddef
ifndef CHOSEN
define CHOSEN,3
enddef
const bonus,int
enum 0
dim FIRST,1
dim SECOND,4
endenum
typedef handle
type vec,nothing
dim vx,int
dim vy,float
endtype
type vec3,vec
dim vz,int16
endtype
template triple,t
mov $d9,t
add t,$d9
add t,$d9
endtemplate
classtype counter,handle
declareexternfunction int,twice,int,v
declareexternfunction int,counter_bump,handle,c,int,by
declarefunction int,square,int,n
declarefunction float,half,float,f
declarefunction int,sum,int,n
declarevekfunction int,helper::addten,int,v
conststring greeting,"Hello Vek"
labeldata table
dataint 5,-7,0x10
datafloat 1.5
datalong 123456
datavoid 0
labeldatabyte bytes
databyte 1,2,255
datastring "line one"
stringblock poem
roses; are: red
endstringblock
dim i_loop,int
dim r_w,int
dim r_expr,int
dim r_if,int
dim r_select,int
dim r_for,int
dim r_while,int
dim r_do,int
dim r_call,int
dim r_float,float
dim r_data,int
dim r_record,int
dim r_native,int
dim r_other,int
dim r_gosub,int
dim r_string,int
dim r_define,int
dim store,void
dim bigrecord,string
dim obj,handle
group parts
{
function square,n
  return(n * n)
endfunction
function half,f
  dim h,float
  h = f / 2
  return h
endfunction
function sum,n
  dim k,int
  dim total,int
  total = 0
  for(k,1,<=,n,1)
    total += k
  next
  return total
endfunction
}
endgroup
label main
  r_expr = 2 + 3 * 4
  triple r_expr
  if(r_expr,==,60)
    r_if = 1
  elseif(r_expr,>,60)
    r_if = 2
  else
    r_if = 3
  endif
  if(r_expr,==,60,and,CHOSEN,==,1)
    r_if += 10
  endif
  select r_expr
  case 59
    r_select = 1
  case(50+10)
    r_select = 2
  default
    r_select = 3
  endselect
  for i_loop,0,>=,5,1
    r_for += 1
  next
  while(r_w,<,6)
    r_w += 1
    if(r_w,==,3)
      continue
    endif
    r_while += r_w
  wend
  do
    r_do += 1
    if(r_do,==,4)
      break
    endif
  loopwhile r_do,<,100
  r_call = square(3) + sum(4)
  r_float = half(SCALE) * 2
  peekint32 table,16
  r_data = $d0
  peekuint8 bytes,2
  r_data += $d0
  mov $a1,bigrecord
  mov $a1.vz,-3
  mov $a1.vx,40
  r_record = $a1.vx + $a1.vz + sizeof::vec3 + vz
  r_native = twice(21)
  r_native = obj->bump(r_native)
  r_other = helper::addten(5)
  gosub const::sub_part
  peekuint8 greeting,4
  r_string = $d0
  r_define = FIRST + SECOND + LIMIT + bonus
  end 0
label sub_part
  r_gosub = 7
  ret
)";

// A second class, so that the game's declarevekfunction has something to reach: helper::addten(5)
// puts 15 into r_other.
const char kHelper[] = R"(class helper
declarefunction int,addten,int,v
function addten,v
  return(v + 10)
endfunction
)";

// Argument 0 is the first one the script passes, and the C return value becomes the value of the
// call: twice(21) gives 42, which the game then hands to bump.
int twice()
{
    int v = 0;
    zt_vek_getargumentint(0, &v);
    return 2 * v;
}

// Reads argument 1 because obj->bump(r_native) arrives as counter_bump with the object itself as
// argument 0. Passed 42, it returns 43.
int bump()
{
    int by = 0;
    zt_vek_getargumentint(1, &by);
    return by + 1;
}

class VekSample : public ZtVekCompileTest
{
protected:
    // The names must match the declareexternfunction lines of the game. A loaded class is a new
    // object, so it needs this again before it runs.
    static void bindnatives(zt_tvek* vekclass)
    {
        zt_vek_registerintfunction(vekclass, "twice", twice);
        zt_vek_registerintfunction(vekclass, "counter_bump", bump);
    }

    void expectresults(zt_tvek* game)
    {
        // Expressions go left to right with no operator precedence: 2 + 3 * 4 is 20, and the
        // triple template makes it 60. r_if takes 1 from the first branch and 10 from the compound
        // condition. The bare for names the condition that ends the loop, so i_loop runs from 0 to
        // 4 and r_for is 5. The for with parentheses in sum names the condition that keeps it
        // going, 1 to 4, which adds 10 to the 9 of square(3). r_while is 1 + 2 + 4 + 5 + 6, as
        // continue skips 3.
        const struct
        {
            const char* name;
            // A dataint item takes 8 bytes, so offset 16 of table is the third one, 0x10; with the
            // byte 255 added, r_data is 271. In vec3 the inherited vx and vy come first, which
            // puts vz at offset 8 and makes the size 10: 40 - 3 + 10 + 8 is 55. The numbers inside
            // the enum are steps, not values: FIRST is 0 and SECOND is 1, so with LIMIT at 10 and
            // bonus at 0, r_define is 11.
            int value;
        } ints[] = {
            {"r_expr", 60},  {"r_if", 11},   {"r_select", 2},   {"r_for", 5},     {"r_while", 18},
            {"r_do", 4},     {"r_call", 19}, {"r_data", 271},   {"r_record", 55}, {"r_native", 43},
            {"r_other", 15}, {"r_gosub", 7}, {"r_string", 'o'}, {"r_define", 11},
        };
        for (const auto& i : ints)
            EXPECT_EQ(variable(game, i.name).i, i.value) << i.name;
        // half(2.5) is 1.25 and doubling it gives 2.5 again, all exact in binary, so plain
        // equality is enough.
        EXPECT_EQ(variable(game, "r_float").f, 2.5f);
    }

    zt_testfolder disc;
};

TEST_F(VekSample, EveryStatementCompilesSavesLoadsAndRuns)
{
    zt_tvek* helper = compile(kHelper);
    ASSERT_NE(helper, nullptr);
    zt_tvek* game = compile(kGame);
    // Reported ahead of the null check, so that a failed compile shows its messages too. A good
    // compile prints nothing.
    for (const std::string& line : printed())
        ADD_FAILURE() << line;
    ASSERT_NE(game, nullptr);
    // Saved before the run: the file keeps the values of the class variables.
    ASSERT_EQ(zt_vek_save(helper, "helper.vex"), 0);
    ASSERT_EQ(zt_vek_save(game, "game.vex"), 0);
    bindnatives(game);
    run(game, "main");
    expectresults(game);

    // The old helper and game pointers are not used past this point. Both classes have to be back
    // before main runs, since r_other needs a call into helper.
    zt_vek_freeall();
    zt_vek_createregisters();
    ASSERT_NE(zt_vek_load("helper.vex"), nullptr);
    zt_tvek* loaded = zt_vek_load("game.vex");
    ASSERT_NE(loaded, nullptr);
    bindnatives(loaded);
    run(loaded, "main");
    expectresults(loaded);
    // The poem lies behind the 3 bytes of the databyte line and the 512 that datastring takes up.
    // Its semicolon survives because it starts no comment inside a stringblock.
    EXPECT_EQ(std::string(loaded->bytepool + 3 + 512), "roses; are: red");
}

// A boot script as the engine shell loads it: the source compiled, or its saved executable
// loaded, with the engine's functions bound by name.
TEST_F(VekSample, LoadVekCompilesOrLoadsAndBindsTheEngine)
{
    disc.write("boot.vek", "class boot\ndim r,int\n"
                           "label main\n  r = zt_eng3d_iabsolute(0 - 7)\n  end 1\n");
    EXPECT_EQ(zt_vektools_loadvek(nullptr), nullptr);
    EXPECT_EQ(zt_vektools_loadvek("missing.vek"), nullptr);
    zt_tvek* boot = zt_vektools_loadvek("boot.vek");
    ASSERT_NE(boot, nullptr);
    // Saved before the run, so the file does not already hold 7 in r: after loading, that value
    // has to come from running main.
    ASSERT_EQ(zt_vek_save(boot, "boot.vex"), 0);
    run(boot, "main");
    EXPECT_EQ(variable(boot, "r").i, 7);

    zt_vek_freeall();
    zt_vek_createregisters();
    zt_tvek* loaded = zt_vektools_loadvek("boot.vex");
    ASSERT_NE(loaded, nullptr);
    run(loaded, "main");
    EXPECT_EQ(variable(loaded, "r").i, 7);
}

// Names are matched without regard to case, but a string literal is text the script uses: two
// literals that differ only in case keep their own spellings, in the compiled class as in its
// saved executable. The nested if blocks end on generated labels that the jump optimisation
// merges, which rebuilds the operand names.
TEST_F(VekSample, LiteralsKeepTheirOwnCase)
{
    disc.write("casing.vek", "class casing\ndim found,int\ndim other,int\n"
                             "label main\n"
                             "  zt_vektools_print(string::\"abc\")\n"
                             "  zt_vektools_print(string::\"ABC\")\n"
                             "  if(found,==,0)\n"
                             "    if(other,==,0)\n"
                             "      FOUND = zt_str_find(string::\"xABCabc\", string::\"ABC\")\n"
                             "    endif\n"
                             "  endif\n"
                             "  Other = ZT_STR_FIND(string::\"xABCabc\", string::\"Abc\")\n"
                             "  end 0\n");
    const auto check = [&](zt_tvek* vekclass) {
        ASSERT_NE(vekclass, nullptr);
        // Discards lines left from earlier steps, so the comparison below sees just the two that
        // this run prints.
        printed();
        run(vekclass, "main");
        EXPECT_EQ(printed(), (std::vector<std::string>{"abc", "ABC"}));
        // ABC starts at index 1 of xABCabc, counted from 0. Had the literal taken the spelling of
        // the earlier abc, the result would be 4.
        EXPECT_EQ(variable(vekclass, "found").i, 1);
        // The search itself respects case, and Abc occurs nowhere in xABCabc, hence -1.
        EXPECT_EQ(variable(vekclass, "other").i, -1);
    };
    zt_tvek* compiled = zt_vektools_loadvek("casing.vek");
    for (const std::string& line : printed())
        ADD_FAILURE() << line;
    check(compiled);
    ASSERT_EQ(zt_vek_save(compiled, "casing.vex"), 0);

    zt_vek_freeall();
    zt_vek_createregisters();
    check(zt_vektools_loadvek("casing.vex"));
}

} // namespace
