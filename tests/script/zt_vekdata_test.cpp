/*
 * The tests compile short scripts and check what data, variable, define, enumeration, record and
 * template statements leave behind. Where the result is a class, compile runs to the end and its
 * pools, listing or execution are examined. Where the compiler's own tables matter, precompile
 * leaves the compilation open and the fixture's helpers look names up in ptr_tvekcontainer. Faulty
 * scripts are checked by the exact text they print.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/zt_stringarray.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/script/zt_vekclass.hpp"
#include "engine/script/zt_vekcompiler.hpp"
#include "tests/support/zt_vekcompiletest.hpp"

namespace {

using Lines = std::vector<std::string>;

// The helpers read tables shared by the whole compiler, not a class, so they describe the latest
// compilation and are called after precompile.
class VekStatementData : public ZtVekCompileTest
{
protected:
    // The value of a define of the compilation still open.
    static std::string define(const char* name)
    {
        // Names and values are parallel tables: the index found among the names is the row of the
        // value. A negative index means the name is absent, and it is turned into "(none)" so that
        // a test can expect a missing define.
        const int index = zt_vek_compilefind(ptr_tvekcontainer.definename, name);
        return index < 0 ? "(none)"
                         : static_cast<const char*>(zt_xarray_getcell(ptr_tvekcontainer.definevalue, index, 0));
    }

    // The name is first turned into a type code and the code into its record. The record is
    // dereferenced at once, so the name has to be a type the script has declared.
    static const zt_tvektype& type(const char* name) { return *zt_vek_compiletyperecord(zt_vek_compilegettype(name)); }

    // Each field name carries two numbers: its user id is the byte offset in the record and its
    // user value is the field's kind. The flag picks between them. The lookup uses the field name
    // alone, without its type, and the index is used unchecked, so the field must exist.
    static int field(const char* name, bool offset)
    {
        zt_tstringarray* names = ptr_tvekcontainer.fieldname;
        const int index = zt_vek_compilefind(names, name);
        return static_cast<int>(offset ? zt_stringarray_getuserid(names, index)
                                       : zt_stringarray_getuservalue(names, index));
    }
};

// One script fills the three stores of a class: numeric slots, the byte pool and the string pool.
// Each is checked for its size first, because the later lines index into it.
TEST_F(VekStatementData, DataSlotsHoldThirtyTwoBitValues)
{
    zt_tvek* c = compile("labeldata t\ndataint 1,-2,0x10,0b101\ndataint\ndatafloat 1.5\n"
                         "datalong 0x123456789\ndatavoid -1\n"
                         "labeldatabyte b\ndatabyte 255,256,-1\ndatastring \"hello, world\"\ndatastring string::x\n"
                         "conststring s,\"abc\"\nconststring u,\"de\"\n"
                         "peekint t,8\nend $d0\n");
    ASSERT_NE(c, nullptr);
    // Four values from the first dataint and one each from datafloat, datalong and datavoid make
    // seven. The dataint without arguments adds no slot.
    ASSERT_EQ(c->nbdata, 7);
    // Each value is cut to its low 32 bits and not sign-extended: -2 becomes 0xFFFFFFFE and
    // 0x123456789 loses its leading 1. The float is kept as its bit pattern, 0x3FC00000 for 1.5.
    const int64_t cells[] = {1, 0xFFFFFFFE, 16, 5, 0x3FC00000, 0x23456789, 0xFFFFFFFF};
    for (int i = 0; i < 7; i++)
        EXPECT_EQ(c->data[i], cells[i]) << i;
    // Three databyte values take one byte each, and each datastring takes a full 512-byte cell
    // whatever its length.
    ASSERT_EQ(c->bytepoolsize, 3 + 2 * 512);
    // Bytes wrap to eight bits, so 255, 256 and -1 are stored as FF, 00 and FF. The length is
    // given explicitly because the middle byte is null.
    EXPECT_EQ(std::string(c->bytepool, 3), std::string("\xFF\x00\xFF", 3));
    EXPECT_STREQ(c->bytepool + 3, "hello, world");
    // The string:: prefix marks bare text as a string and is not stored, which leaves "x".
    EXPECT_STREQ(c->bytepool + 3 + 512, "x");
    EXPECT_EQ(c->bytepool[3 + 511], 0);
    // Constant strings are packed with their terminators, unlike datastring cells: "abc" takes 4
    // bytes and "de" takes 3, so the second label is 4 and the total is 7.
    ASSERT_EQ(c->stringpoolsize, 7);
    EXPECT_EQ(c->stringlabel[0], 0);
    EXPECT_EQ(c->stringlabel[1], 4);
    EXPECT_EQ(std::string(c->stringpool, 7), std::string("abc\0de\0", 7));
    // The -2 is the second dataint value: offset 8 steps over one slot, and 0xFFFFFFFE comes back
    // as a signed number through $d0.
    EXPECT_EQ(run(c), -2);
}

// The same dim statement gives different storage by place. Outside a function it makes a class
// variable or, for a string, room in the pool; inside a function it takes a saved register.
TEST_F(VekStatementData, VariablesByPlace)
{
    zt_tvek* c = compile("class game\ntypedef mytype\ndim v,void\ndim t,string\ndim r,mytype\ndim n,int\n"
                         "declarefunction int,f,int,p\nfunction f,p\ndim i,int\ndim x,float\ndim s,string\n"
                         "dim i,int\nx=1.5\nmov s,i\nreturn p\nendfunction\n");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(ptr_tvekcontainer.variable[zt_vek_getnamedvariable(c, "v")].type, ZT_VEK_TYPEPOINTER);
    EXPECT_EQ(ptr_tvekcontainer.variable[zt_vek_getnamedvariable(c, "r")].type, ZT_VEK_CONSTUSERTYPE);
    EXPECT_EQ(ptr_tvekcontainer.variable[zt_vek_getnamedvariable(c, "n")].type, ZT_VEK_TYPEINT);
    // The name also resolves with its class in front, and class variables are numbered after the
    // register variables.
    EXPECT_GE(zt_vek_getnamedvariable(c, "game::n"), ZT_VEK_NBREGISTERVARIABLE);
    // Only v, r and n count as variables. The string t takes 512 bytes of the string pool instead,
    // and the locals of f live in registers.
    EXPECT_EQ(c->nbvariable, 3);
    EXPECT_EQ(c->stringpoolsize, 512);
    // Registers for locals start at 64 for each kind: p is $d64, i is $d65, x is $f64 and s is
    // $a64. The second i gets $d66 and hides the first, so mov s,i reads $d66. The epilogue
    // restores in reverse order, and pop 0 then drops the argument. The return becomes a jump to
    // f@end so that this cleanup is never skipped.
    EXPECT_EQ(listing(c),
              (Lines{"label f",         "push $d64", "get $d64,1",   "push $d65",     "push $f64",     "push $a64",
                     "pushstring $a64", "push $d66", "mov $f64,1.5", "mov $a64,$d66", "setreg 0,$d64", "goto f@end",
                     "label f@end",     "popstring", "pop $d66",     "pop $a64",      "pop $f64",      "pop $d65",
                     "pop $d64",        "pop 0",     "ret"}));
}

TEST_F(VekStatementData, DefinesConstsAndEnumerations)
{
    ASSERT_EQ(
        precompile("define N,10\ndefine M,N\nundefine N\nconst speed,float\nconst w,int\ntypedef h\n"
                   "const handle,h\nenum 0\ndim a,4\ndim b,8\ndim c,1\nendenum\nenum -5\ndim low,-3\ndim lower,1\n"
                   "endenum\n"),
        1);
    // A define's value is resolved when it is made, so M keeps 10 after N is removed.
    EXPECT_EQ(define("M"), "10");
    EXPECT_EQ(define("N"), "(none)");
    zt_tstringarray* consts = ptr_tvekcontainer.constname;
    // The user value of a constant's name is its type: 0 for int, 1 for float, and for a typedef
    // the type code added to ZT_VEK_CONSTUSERTYPE.
    EXPECT_EQ(zt_stringarray_getuservalue(consts, zt_vek_compilefind(consts, "speed")), 1u);
    EXPECT_EQ(zt_stringarray_getuservalue(consts, zt_vek_compilefind(consts, "w")), 0u);
    EXPECT_EQ(zt_stringarray_getuservalue(consts, zt_vek_compilefind(consts, "handle")),
              static_cast<uint32_t>(ZT_VEK_CONSTUSERTYPE + zt_vek_compilegettype("h")));
    // In an enum, the number after a name is the step to the next one, not its own value. From 0,
    // a is 0 and adds 4, b is 4 and adds 8, and c is 12.
    EXPECT_EQ(define("a"), "0");
    EXPECT_EQ(define("b"), "4");
    EXPECT_EQ(define("c"), "12");
    EXPECT_EQ(define("low"), "-5");
    EXPECT_EQ(define("lower"), "-8");
    // The running value has already taken the last step: -5 - 3 gives -8 for lower, and its step
    // of 1 leaves -7.
    EXPECT_EQ(ptr_tvekcontainer.enumvalue, -7);
}

// Fields are laid end to end without padding, and each also defines sizeof:: with its name.
TEST_F(VekStatementData, RecordTypes)
{
    ASSERT_EQ(precompile("type p,nothing\ndim x,int\ndim n,uint8\ndim s,string\nendtype\n"
                         "type q,p\ndim y,float\nendtype\ntype e,nothing\nendtype\ntypedef h\n"
                         "type holder,nothing\ndim f,h\ndim pad,3\ndim one,1\nendtype\n"),
              1);
    // The size is 4 for the int, 1 for the uint8 and 512 for the string, which puts s at the odd
    // offset 5.
    EXPECT_EQ(type("p").size, 517);
    EXPECT_EQ(field("x", true), 0);
    EXPECT_EQ(field("n", true), 4);
    EXPECT_EQ(field("s", true), 5);
    EXPECT_EQ(field("n", false), ZT_VEK_FIELDUINT8);
    EXPECT_EQ(define("sizeof::s"), "512");
    EXPECT_EQ(type("q").size, 521);
    // The inherited record becomes a first field named after the new type, so the 517 bytes of p
    // come before y and q ends at 521.
    EXPECT_EQ(field("q_@parent", true), 0);
    EXPECT_EQ(field("y", true), 517);
    EXPECT_EQ(define("sizeof::q_@parent"), "517");
    // A type with no fields still has size 8, the same as a typedef.
    EXPECT_EQ(type("e").size, 8);
    EXPECT_EQ(type("h").size, 8);
    EXPECT_EQ(field("f", false), ZT_VEK_FIELDUSERTYPE + zt_vek_compilegettype("h"));
    // A number in place of a type reserves that many bytes. The kind is only the nearest access
    // width, uint16 for 3 bytes and uint8 for 1, while the size stays exact: 8 + 3 + 1 gives 12.
    EXPECT_EQ(field("pad", false), ZT_VEK_FIELDUINT16);
    EXPECT_EQ(field("one", false), ZT_VEK_FIELDUINT8);
    EXPECT_EQ(type("holder").size, 12);
}

TEST_F(VekStatementData, TemplatesAreStoredWithTheirLines)
{
    ASSERT_EQ(precompile("template swap,a,b\nmov $d9,a\ntemplate inner,nothing\nnop\nendtemplate\nmov a,b\n"
                         "endtemplate\n"),
              1);
    // The inner template is kept as text of the outer one and is not declared yet, so only one is
    // recorded.
    ASSERT_EQ(ptr_tvekcontainer.nbtemplate, 1);
    const zt_tvektemplate& t = ptr_tvekcontainer.vektemplate[0];
    EXPECT_EQ(t.nbparam, 2);
    // The stored lines start with the header stripped of its parameters and stop before the
    // closing endtemplate. The inner endtemplate stays because nesting is counted.
    const Lines lines(t.line, t.line + t.nbline);
    EXPECT_EQ(lines, (Lines{"template swap", "mov $d9,a", "template inner,nothing", "nop", "endtemplate", "mov a,b"}));
    // The source has seven lines and an empty eighth after the last newline. The counter stands
    // one past it.
    EXPECT_EQ(ptr_tvekcontainer.linenumber, 9);
}

TEST_F(VekStatementData, StatementsReportTheirFaults)
{
    // The message has to match exactly, final full stop included. That matters for dim, whose
    // wording differs between an enum member and a variable or field. The two fields of 2000000000
    // bytes are each valid alone, but their sum of 4000000000 exceeds a 32-bit signed size, so the
    // second is refused.
    const struct
    {
        const char* source;
        const char* message;
    } cases[] = {
        {"conststring s", "Error: 'conststring', invalid argument"},
        {"conststring mov,\"a\"", "Error: 'conststring', string_name error"},
        {"labeldata", "Error: 'labeldata', invalid argument"},
        {"labeldata 1x", "Error: 'labeldata', data_name error"},
        {"labeldatabyte a,b", "Error: 'labeldatabyte', invalid argument"},
        {"labeldatabyte $d4", "Error: 'labeldatabyte', data_name error"},
        {"dataint,1", "Error: 'dataint', invalid argument"},
        {"datafloat,1", "Error: 'datafloat', invalid argument"},
        {"datalong ,1", "Error: 'datalong', invalid argument"},
        {"datavoid,1", "Error: 'datavoid', invalid argument"},
        {"databyte,1", "Error: 'databyte', invalid argument"},
        {"datastring a,b", "Error: 'datastring', invalid argument"},
        {"resetlinecounter", "Error: 'resetlinecounter', invalid argument"},
        {"group", "Error: 'group', invalid argument"},
        {"endgroup 1", "Error: 'endgroup', invalid argument"},
        {"endgroup", "Error: 'endgroup', without 'group'"},
        {"dim a", "Error: 'dim', invalid argument."},
        {"dim r,banana", "Error: 'dim', invalid argument 2, must be a valid type."},
        {"dim v,void\ndim v,void", "Error: 'dim', name error."},
        {"dim while,string", "Error: 'dim', name error."},
        {"declarefunction int,f,nothing\nfunction f\nreturn 1\ndim k,int",
         "Error: 'dim', must be used at the begining of a function."},
        {"declarefunction int,f,nothing\nfunction f\ndim 5x,int", "Error: 'dim', name error."},
        {"declarefunction int,f,nothing\nfunction f\ndim $d3,int", "Error: 'dim', name error."},
        {"declarefunction int,f,nothing\nfunction f\ndim a-b,int", "Error: 'dim', name error."},
        {"define a", "Error: 'define', invalid argument"},
        {"define 1,2", "Error: 'define', define_name error"},
        {"define a,1\ndefine a,2", "Error: 'define', define_name allready defined"},
        {"define a,b\ndefine b,c\ndefine a,d", "Error: 'define', define_name allready defined"},
        {"undefine", "Error: 'undefine', invalid argument"},
        {"undefine ghost", "Error: 'undefine', define_name not defined"},
        {"const a", "Error: 'const', invalid argument"},
        {"const a,int\nconst a,float", "Error: 'const', const_name error"},
        {"define a,1\nconst a,int", "Error: 'const', const_name allready defined"},
        {"const w,vector", "Error: 'const', const_type invalid"},
        {"enum", "Error: 'enum', invalid argument"},
        {"enum 0\nenum 1", "Error: 'enum', can not be used in an 'enum'"},
        {"endenum 1", "Error: 'endenum', invalid argument"},
        {"endenum", "Error: 'endenum', used without 'enum'"},
        {"enum 0\ndim mov,1", "Error: 'dim', name error"},
        {"define a,1\nenum 0\ndim a,1", "Error: 'dim' name allready defined"},
        {"typedef", "Error: 'typedef', invalid argument"},
        {"type t,nothing\ntypedef h", "Error: 'typedef', can not be used in an other 'type'."},
        {"typedef sizeof::int", "Error: 'typedef', type_name error"},
        {"type t", "Error: 'type', invalid argument"},
        {"type t,nothing\ntype u,nothing", "Error: 'type', can not be used in an other 'type'."},
        {"typedef h\ntype h,nothing", "Error: 'type', type_name error"},
        {"type t,ghost", "Error: 'type', inherited_name error"},
        {"endtype 1", "Error: 'endtype', invalid argument"},
        {"endtype", "Error: 'endtype', used without 'type'."},
        {"type t,nothing\ndim 2x,int", "Error: 'dim', name error."},
        {"type t,nothing\ndim x,banana", "Error: 'dim', invalid argument 2, must be a valid type."},
        {"type t,nothing\ndim x,0", "Error: 'dim', invalid argument 2, must be a valid type."},
        {"type t,nothing\ndim x,2000000000\ndim y,2000000000",
         "Error: 'dim', invalid argument 2, must be a valid type."},
        {"template t", "Error: 'template', invalid argument"},
        {"template t,a\nmov a,1", "Error: 'template', 'endtemplate' instruction missing"},
        {"template t,a\nendtemplate 1", "Error: 'endtemplate', invalid argument"},
        {"endtemplate", "Error: 'endtemplate', 'template' instruction missing"},
    };
    for (const auto& c : cases)
        expectfault(c.source, c.message);
}

TEST_F(VekStatementData, ResetLineCounterAndGroups)
{
    // The line holding resetlinecounter counts as 100 itself, so endgroup is 101 and the faulty
    // mov is reported at 102, not at 4.
    EXPECT_EQ(compile("group g\nresetlinecounter 100\nendgroup\nmov $d1,ghost"), nullptr);
    EXPECT_EQ(printed(), (Lines{"Error: Argument undefined: ghost", "Line:102", "mov $d1,ghost"}));
    // Two groups are opened and one closed, so one is still open at the end of the source and the
    // compilation fails.
    EXPECT_EQ(compile("group a\ngroup b\nendgroup\n"), nullptr);
    EXPECT_EQ(printed().front(), "Error: 'group' used without 'endgroup'");
}

} // namespace
