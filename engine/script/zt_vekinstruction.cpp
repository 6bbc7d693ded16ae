/*
 * Compiles the machine-instruction statements of a script, turning one source line into one
 * appended instruction, or into replacement lines that are compiled in its place. Rows with a
 * fixed parameter count share one template, which reads its counts and error text from a table
 * indexed by opcode row. Rows that need more, such as a return that must restore registers or a
 * call with a variable operand list, have functions of their own. They share the compiler state in
 * ptr_tvekcontainer, where ret and return mark that the current function has returned. Counts are
 * checked before anything is emitted, except in calls, whose operands are checked while they are
 * appended.
 */
#include "engine/script/zt_vekinstruction.hpp"

#include "engine/core/zt_str.hpp"
#include "engine/core/zt_stringarray.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/files/zt_vekline.hpp"
#include "engine/script/zt_vek.hpp"
#include "engine/script/zt_vekcompiler.hpp"
#include "engine/script/zt_veksubstitute.hpp"

namespace {

// Parameters a row's statement must have and operands its instruction records: the operands
// beyond the parameters are empty (the integer constant 0).
struct zt_tvekinstructionform
{
    int8_t parameters;
    // Differs from parameters when the instruction has an operand the script does not write: sqrt
    // is {1, 2}, so "sqrt $f1" passes the check for one parameter and is recorded with two
    // operands, the second being 0.
    int8_t operands;
    // Goto and gosub use the label text here, so a jump written without its label is reported as a
    // label that does not exist.
    const char* tail; // of the message for a wrong count
};

constexpr const char* kInvalid = "invalid argument";
constexpr const char* kNoLabel = "label does not exist";

// Rows 0 to 76; the rows with a compile function of their own are never read here.
const zt_tvekinstructionform kForms[ZT_VEK_NBOPCODE - 1] = {
    {0, 0, kInvalid}, {0, 0, kInvalid}, {1, 1, kNoLabel},
    {1, 1, kNoLabel},                                     // rem nop goto gosub
    {0, 0, kInvalid}, {0, 0, kInvalid},                   // callfunction callvekfunction
    {1, 1, kInvalid}, {1, 1, kInvalid}, {2, 2, kInvalid}, // pushreg popreg setreg
    {1, 1, kInvalid}, {0, 0, kInvalid}, {1, 1, kInvalid},
    {0, 0, kInvalid}, // return ret end breakpoint
    {1, 1, kInvalid}, {1, 1, kInvalid}, {1, 1, kInvalid},
    {1, 1, kInvalid}, // getstackpointer push pop pushstring
    {0, 0, kInvalid}, // popstring
    {2, 2, kInvalid}, {2, 2, kInvalid}, {2, 2, kInvalid},
    {2, 2, kInvalid}, // get put mov xchg
    {1, 1, kInvalid}, {2, 2, kInvalid}, {2, 2, kInvalid},
    {2, 2, kInvalid}, // not or and xor
    {1, 1, kInvalid}, // neg
    {2, 2, kInvalid}, {2, 2, kInvalid}, {2, 2, kInvalid},
    {2, 2, kInvalid},                                     // add sub mul div
    {2, 2, kInvalid}, {1, 2, kInvalid}, {1, 2, kInvalid}, // mod abs sqrt
    {2, 2, kInvalid}, {2, 2, kInvalid},                   // sal sar
    {3, 3, kInvalid}, {3, 3, kInvalid}, {3, 3, kInvalid},
    {3, 3, kInvalid}, // ifequ ifnotequ ifgreat ifgreatequ
    {3, 3, kInvalid}, {3, 3, kInvalid}, {3, 3, kInvalid},
    {3, 3, kInvalid}, // iflow iflowequ ifor ifnotor
    {3, 3, kInvalid}, {3, 3, kInvalid}, {3, 3, kInvalid},
    {3, 3, kInvalid}, // ifand ifnotand ifxor ifnotxor
    {2, 2, kInvalid}, {2, 2, kInvalid}, {2, 2, kInvalid},
    {2, 2, kInvalid}, // peekint8 ... peekuint16
    {2, 2, kInvalid}, {2, 2, kInvalid}, {2, 2, kInvalid},
    {2, 2, kInvalid}, // peekint32 ... peekuint64
    {2, 2, kInvalid}, {2, 2, kInvalid}, {2, 2, kInvalid},
    {2, 2, kInvalid},                   // peekfloat32 ... peekfloat
    {2, 2, kInvalid}, {2, 2, kInvalid}, // peeklong peekvoid
    {3, 3, kInvalid}, {3, 3, kInvalid}, {3, 3, kInvalid},
    {3, 3, kInvalid}, // pokeint8 ... pokeint64
    {3, 3, kInvalid}, {3, 3, kInvalid}, {3, 3, kInvalid},
    {3, 3, kInvalid},                   // pokefloat32 ... pokefloat
    {3, 3, kInvalid}, {3, 3, kInvalid}, // pokelong pokevoid
    {1, 1, kInvalid}, {1, 1, kInvalid}, {1, 1, kInvalid},
    {1, 1, kInvalid}, // addressof casttoint casttofloat casttolong
    {1, 1, kInvalid}, // casttovoid
};

// These numbers are row positions in kForms counted from 0 and also the opcodes emitted, so
// inserting or moving a row means changing them together with the table and the instantiations
// below.
constexpr int kOpcodeReturn = 9;
constexpr int kOpcodeRet = 10;
constexpr int kOpcodeAbs = 32;
// Highest field number read for a call. Field 0 is the keyword, so operands are fields 1 to 511.
constexpr int kMaxField = 511;

// A function body whose entry saved registers (parameters or locals) must leave through its end
// label, where they are restored.
bool bodysavedregisters() { return zt_xarray_getnbcell(ptr_tvekcontainer.localtable) > 0; }

} // namespace

// The row is a template argument rather than a parameter, which gives each opcode a function of
// its own with the same signature as the handwritten ones.
template <int Row>
int zt_vek_compileinstruction(zt_tvek* vekclass, char* line, int linenumber)
{
    const zt_tvekinstructionform& form = kForms[Row];
    // The count is checked on the line as written, before anything is appended, so a statement
    // with a wrong count leaves no instruction behind.
    if (zt_vek_compilecheckinstruction(line, form.parameters) < 0)
        return zt_vek_compilefail(Row, form.tail, linenumber, line);
    return zt_vek_compileaddinstruction(vekclass, line, Row, form.operands, linenumber);
}

// One instantiation per row that the family serves.
template int zt_vek_compileinstruction<2>(zt_tvek*, char*, int);
template int zt_vek_compileinstruction<3>(zt_tvek*, char*, int);
// The template body is visible in this source file alone, so a row used elsewhere must be
// instantiated here or the program will not link. Rows 4 and 5 are skipped because the two call
// statements have their own functions.
template int zt_vek_compileinstruction<6>(zt_tvek*, char*, int);
template int zt_vek_compileinstruction<7>(zt_tvek*, char*, int);
template int zt_vek_compileinstruction<8>(zt_tvek*, char*, int);
// Rows 9 and 10, return and ret, are skipped for the same reason.
template int zt_vek_compileinstruction<11>(zt_tvek*, char*, int);
template int zt_vek_compileinstruction<12>(zt_tvek*, char*, int);
template int zt_vek_compileinstruction<13>(zt_tvek*, char*, int);
template int zt_vek_compileinstruction<14>(zt_tvek*, char*, int);
template int zt_vek_compileinstruction<15>(zt_tvek*, char*, int);
template int zt_vek_compileinstruction<16>(zt_tvek*, char*, int);
template int zt_vek_compileinstruction<17>(zt_tvek*, char*, int);
template int zt_vek_compileinstruction<18>(zt_tvek*, char*, int);
template int zt_vek_compileinstruction<19>(zt_tvek*, char*, int);
template int zt_vek_compileinstruction<20>(zt_tvek*, char*, int);
template int zt_vek_compileinstruction<21>(zt_tvek*, char*, int);
template int zt_vek_compileinstruction<22>(zt_tvek*, char*, int);
template int zt_vek_compileinstruction<23>(zt_tvek*, char*, int);
template int zt_vek_compileinstruction<24>(zt_tvek*, char*, int);
template int zt_vek_compileinstruction<25>(zt_tvek*, char*, int);
template int zt_vek_compileinstruction<26>(zt_tvek*, char*, int);
template int zt_vek_compileinstruction<27>(zt_tvek*, char*, int);
template int zt_vek_compileinstruction<28>(zt_tvek*, char*, int);
template int zt_vek_compileinstruction<29>(zt_tvek*, char*, int);
template int zt_vek_compileinstruction<30>(zt_tvek*, char*, int);
template int zt_vek_compileinstruction<31>(zt_tvek*, char*, int);
// Row 32, abs, is skipped: its operand has to be doubled first, which the table cannot express.
template int zt_vek_compileinstruction<33>(zt_tvek*, char*, int);
template int zt_vek_compileinstruction<34>(zt_tvek*, char*, int);
template int zt_vek_compileinstruction<35>(zt_tvek*, char*, int);
template int zt_vek_compileinstruction<36>(zt_tvek*, char*, int);
template int zt_vek_compileinstruction<37>(zt_tvek*, char*, int);
template int zt_vek_compileinstruction<38>(zt_tvek*, char*, int);
template int zt_vek_compileinstruction<39>(zt_tvek*, char*, int);
template int zt_vek_compileinstruction<40>(zt_tvek*, char*, int);
template int zt_vek_compileinstruction<41>(zt_tvek*, char*, int);
template int zt_vek_compileinstruction<42>(zt_tvek*, char*, int);
template int zt_vek_compileinstruction<43>(zt_tvek*, char*, int);
template int zt_vek_compileinstruction<44>(zt_tvek*, char*, int);
template int zt_vek_compileinstruction<45>(zt_tvek*, char*, int);
template int zt_vek_compileinstruction<46>(zt_tvek*, char*, int);
template int zt_vek_compileinstruction<47>(zt_tvek*, char*, int);
template int zt_vek_compileinstruction<48>(zt_tvek*, char*, int);
template int zt_vek_compileinstruction<49>(zt_tvek*, char*, int);
template int zt_vek_compileinstruction<50>(zt_tvek*, char*, int);
template int zt_vek_compileinstruction<51>(zt_tvek*, char*, int);
template int zt_vek_compileinstruction<52>(zt_tvek*, char*, int);
template int zt_vek_compileinstruction<53>(zt_tvek*, char*, int);
template int zt_vek_compileinstruction<54>(zt_tvek*, char*, int);
template int zt_vek_compileinstruction<55>(zt_tvek*, char*, int);
template int zt_vek_compileinstruction<56>(zt_tvek*, char*, int);
template int zt_vek_compileinstruction<57>(zt_tvek*, char*, int);
template int zt_vek_compileinstruction<58>(zt_tvek*, char*, int);
template int zt_vek_compileinstruction<59>(zt_tvek*, char*, int);
template int zt_vek_compileinstruction<60>(zt_tvek*, char*, int);
template int zt_vek_compileinstruction<61>(zt_tvek*, char*, int);
template int zt_vek_compileinstruction<62>(zt_tvek*, char*, int);
template int zt_vek_compileinstruction<63>(zt_tvek*, char*, int);
template int zt_vek_compileinstruction<64>(zt_tvek*, char*, int);
template int zt_vek_compileinstruction<65>(zt_tvek*, char*, int);
template int zt_vek_compileinstruction<66>(zt_tvek*, char*, int);
template int zt_vek_compileinstruction<67>(zt_tvek*, char*, int);
template int zt_vek_compileinstruction<68>(zt_tvek*, char*, int);
template int zt_vek_compileinstruction<69>(zt_tvek*, char*, int);
template int zt_vek_compileinstruction<70>(zt_tvek*, char*, int);
template int zt_vek_compileinstruction<71>(zt_tvek*, char*, int);
template int zt_vek_compileinstruction<72>(zt_tvek*, char*, int);
template int zt_vek_compileinstruction<73>(zt_tvek*, char*, int);
template int zt_vek_compileinstruction<74>(zt_tvek*, char*, int);
template int zt_vek_compileinstruction<75>(zt_tvek*, char*, int);
template int zt_vek_compileinstruction<76>(zt_tvek*, char*, int);

// Returns the same 1 as the functions that do emit, so a comment counts as a statement handled.
int zt_vek_compilerem(zt_tvek*, char*, int) { return 1; }

int zt_vek_compilenop(zt_tvek* vekclass, char*, int)
{
    // 1 is the row of nop. No operands follow it.
    zt_vek_compileappendinstruction(vekclass, 1);
    return 1;
}

int zt_vek_compileret(zt_tvek* vekclass, char*, int)
{
    // Only the lowest bit is set, so other bits of the flag keep their value.
    ptr_tvekcontainer.functionreturned |= 1;
    zt_vek_compileappendinstruction(vekclass, kOpcodeRet);
    return 1;
}

// Takes one of two routes. Without saved registers it emits the raw return instruction. Otherwise
// it rewrites itself as two simpler statements: in a function declared as foo with one local,
// "return 5" becomes "setreg 0,5" followed by "goto const::foo@end".
int zt_vek_compilereturn(zt_tvek* vekclass, char* line, int linenumber)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    // Checked before the flag is set, so a malformed return does not count as the function having
    // returned.
    if (zt_vek_compilecheckinstruction(line, 1) < 0)
        return zt_vek_compilefail(kOpcodeReturn, kInvalid, linenumber, line);
    vek.functionreturned |= 1;
    // A negative currentfunction means the line is outside a function body. It is tested first
    // because the register test and the name lookup below only matter inside one.
    if (vek.currentfunction < 0 || !bodysavedregisters())
        return zt_vek_compileaddinstruction(vekclass, line, kOpcodeReturn, 1, linenumber);
    char value[ZT_STR_SIZE];
    // The value is resolved to an operand first, since setreg takes a finished operand as its
    // second parameter.
    zt_vek_compilegetoperand(vekclass, value, line, 1);
    zt_tvektext result;
    result << "setreg 0," << value;
    zt_tvektext leave;
    leave << "goto const::" << zt_stringarray_getstring(vek.declarationname, vek.currentfunction) << "@end";
    // The order matters: the result must be in register 0 before the jump, as nothing after the
    // goto would run. Both lines are compiled as ordinary statements, through rows 8 and 2 of the
    // template.
    zt_vek_compilepushlines({result.text, leave.text});
    return 1;
}

// Builds a new line with the operand repeated and compiles that one: "abs $d1" becomes "abs
// $d1,$d1".
int zt_vek_compileabs(zt_tvek* vekclass, char* line, int linenumber)
{
    // One parameter is required here although two are recorded, so this must test the original
    // line and not the doubled one. An error also quotes the line as the script wrote it.
    if (zt_vek_compilecheckinstruction(line, 1) < 0)
        return zt_vek_compilefail(kOpcodeAbs, kInvalid, linenumber, line);
    char value[ZT_STR_SIZE];
    zt_vek_getfield(value, line, 1);
    zt_tvektext both;
    both << "abs " << value << "," << value;
    return zt_vek_compileaddinstruction(vekclass, both.text, kOpcodeAbs, 2, linenumber);
}

// Walks the fields after the keyword, and for each one expands defines, checks the reference,
// checks the separator and appends the operand. It returns 1 on success and 0 for an undefined
// argument of a script call; the other errors return what zt_vek_compilefail gives.
int zt_vek_compilecalloperands(zt_tvek* vekclass, const char* line, int linenumber, int row, int least)
{
    const bool native = row == ZT_VEK_ROWCALLCFUNCTION;
    // The opcode must precede its operands, so it is already recorded when a later field turns out
    // to be wrong.
    zt_vek_compileappendinstruction(vekclass, row);
    int count = 0;
    char field[ZT_STR_SIZE];
    for (int n = 1; n <= kMaxField; n++) {
        const int code = zt_vek_getfield(field, line, n);
        // A negative code means there is no field n, which is the normal end of the list.
        if (code < 0)
            break;
        // The define is expanded inside field itself, so the checks below and the appended operand
        // see the expanded text. A field that was changed skips the reference check.
        const bool changed = zt_vek_compilecheckalldefine(vekclass, field) != 0;
        const bool undefined = !changed && zt_vek_compilecheckreference(vekclass, field, 1) == -1;
        if (native && undefined)
            return zt_vek_compilefail(row, "function not found.", linenumber, line);
        // Script calls are stricter than native ones: a field that is still an expression is
        // refused too, even if a define was expanded in it.
        if (!native && (undefined || zt_vek_compileisexpression(field))) {
            zt_vek_compileerror((zt_tvektext() << "Error: 'callfunction' argument undefined: " << field).text,
                                linenumber, line);
            return 0;
        }
        // The low seven bits of code hold the separator found before the field. In "callfunction
        // f,1" field 1 must follow a blank and field 2 a comma. This comes after the reference
        // check, so an undefined name is reported first.
        if ((code & 127) != (n == 1 ? ' ' : ','))
            return zt_vek_compilefail(row, n == 1 ? "' ' not found" : "',' not found", linenumber, line);
        zt_vek_compileappendoperand(vekclass, field);
        count++;
    }
    // Catches lists that end too early: "callfunction" alone gives 0 operands where 1 is needed.
    if (count < least)
        return zt_vek_compilefail(row, native ? "fonction_name not found" : "fonction does not exist", linenumber,
                                  line);
    return 1;
}

int zt_vek_compilecallfunction(zt_tvek* vekclass, char* line, int linenumber)
{
    // Only the function is compulsory, so a call without arguments passes.
    return zt_vek_compilecalloperands(vekclass, line, linenumber, ZT_VEK_ROWCALLFUNCTION, 1);
}

int zt_vek_compilecallvekfunction(zt_tvek* vekclass, char* line, int linenumber)
{
    // The class and the function are both compulsory, so a line with the class alone gives 1
    // operand and fails.
    return zt_vek_compilecalloperands(vekclass, line, linenumber, ZT_VEK_ROWCALLVEKFUNCTION, 2);
}
