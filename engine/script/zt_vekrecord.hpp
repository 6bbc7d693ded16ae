// Records of a compiled Vek class: the class, its instructions and their operands, the typed
// value of the variable table and the data stack, and the services that append instructions
// and operands while a class is compiled.
//
// Value slots: an int or a float sits in the first 4 bytes of the 8-byte slot; a long or a
// pointer ("long" and "void" of the scripts, both of type 2) fills all 8 bytes.
#pragma once
#include <cstddef>
#include <cstdint>

struct zt_tstringarray;
struct zt_ttexteditor;
struct zt_tvekinstruction;

// Value types of variables, data-stack entries and operands.
constexpr int ZT_VEK_TYPEINT = 0;
constexpr int ZT_VEK_TYPEFLOAT = 1;
constexpr int ZT_VEK_TYPEPOINTER = 2;

// Script-visible size of a value slot, of "long" and of "void".
constexpr int ZT_VEK_SLOTSIZE = 8;

// The widest member comes first: a value-initialised slot is then zero in all eight bytes, so a
// variable that a script never assigned reads as 0, 0.0 and null alike.
union zt_tvekslot
{
    int64_t l;
    int32_t i;
    float f;
};

struct zt_tvekvalue
{
    int32_t type; // ZT_VEK_TYPEINT, ZT_VEK_TYPEFLOAT or ZT_VEK_TYPEPOINTER
    zt_tvekslot value;
};
constexpr int ZT_VEK_VALUESIZE = static_cast<int>(sizeof(zt_tvekvalue));

// Operand kinds below 0 (0 and above: index of a variable-table entry).
constexpr int ZT_VEK_KINDINT = -1;    // integer constant
constexpr int ZT_VEK_KINDFLOAT = -2;  // float constant
constexpr int ZT_VEK_KINDLABEL = -4;  // label of this class
constexpr int ZT_VEK_KINDSTRING = -5; // "string::" literal
constexpr int ZT_VEK_KINDTHIS = -6;   // the class itself
constexpr int ZT_VEK_KINDDATALABEL = -7;
constexpr int ZT_VEK_KINDSTRINGLABEL = -8;
constexpr int ZT_VEK_KINDBYTELABEL = -9;
constexpr int ZT_VEK_KINDCLASS = -10;      // "class::" + name
constexpr int ZT_VEK_KINDCLASSLABEL = -11; // label of another class
constexpr int ZT_VEK_KINDCLASSSTRINGLABEL = -12;
constexpr int ZT_VEK_KINDCLASSDATALABEL = -13;
constexpr int ZT_VEK_KINDCLASSBYTELABEL = -14;
constexpr int ZT_VEK_KINDCFUNCTION = -15;   // native function of "callcfunction"
constexpr int ZT_VEK_KINDVEKCLASS = -16;    // class operand of "callvekfunction"
constexpr int ZT_VEK_KINDVEKFUNCTION = -17; // label operand of "callvekfunction"

// Field types of an operand that names a member of a record.
enum zt_tvekfieldtype : int
{
    ZT_VEK_FIELDNONE = 0,
    ZT_VEK_FIELDINT,
    ZT_VEK_FIELDFLOAT,
    ZT_VEK_FIELDVOID,
    ZT_VEK_FIELDINT8,
    ZT_VEK_FIELDUINT8,
    ZT_VEK_FIELDINT16,
    ZT_VEK_FIELDUINT16,
    ZT_VEK_FIELDINT32,
    ZT_VEK_FIELDUINT32,
    ZT_VEK_FIELDINT64,
    ZT_VEK_FIELDUINT64,
    ZT_VEK_FIELDFLOAT32,
    ZT_VEK_FIELDFLOAT64,
};

// Native functions bound to "callcfunction" operands, by result type.
using zt_vek_intfunction = int (*)();
using zt_vek_floatfunction = float (*)();
using zt_vek_voidfunction = void* (*)();
using zt_vek_longfunction = int64_t (*)();

struct zt_tvekoperand
{
    int32_t name;        // index of the operand's text in the class's symbol table
    int32_t kind;        // variable index (0 and above) or a ZT_VEK_KIND* code
    int32_t ivalue;      // constant: its int value; variable: its type; native: result type
    float fvalue;        // constant: its float value
    void* pvalue;        // constant: long value or address; variable: address of its slot;
                         // native: the function
    int32_t fieldtype;   // zt_tvekfieldtype
    int32_t fieldoffset; // byte offset of the member from the operand's value
    // A native of long result is also kept as what it is, so that it is called through its own
    // type; null for every other operand. Never written to a file.
    zt_vek_longfunction longfunction = nullptr;
};
constexpr int ZT_VEK_OPERANDSIZE = static_cast<int>(sizeof(zt_tvekoperand));

// An instruction handler answers 0 to go on with the instruction the thread record names,
// anything else to end the run.
using zt_vek_executefunction = int (*)(zt_tvekinstruction* instruction);

struct zt_tvekinstruction
{
    int32_t linenumber;             // source line shown in diagnostics
    int32_t sourceline;             // 1-based line of the class's debug copy of the source
    zt_vek_executefunction execute; // handler of the opcode, filled when the class is built
    int32_t opcode;                 // keyword-table row, 0 to 77
    int32_t nboperand;
    zt_tvekoperand* operand; // nboperand consecutive records, null when none
};
constexpr int ZT_VEK_INSTRUCTIONSIZE = static_cast<int>(sizeof(zt_tvekinstruction));

struct zt_tveklabel
{
    int32_t address; // index of the instruction the label stands before
    int32_t line;    // line number of the label's definition
};

// Class flags.
constexpr uint32_t ZT_VEK_FLAGFINAL = 1;      // operand values are final
constexpr uint32_t ZT_VEK_FLAGRESOLVED = 2;   // names were resolved once
constexpr uint32_t ZT_VEK_FLAGEMPTYCHUNK = 4; // the writer stores an empty class chunk

constexpr int ZT_VEK_NAMESIZE = 512;

struct zt_tvek
{
    uint32_t flags;
    void* parent; // wrapper object of the class, or null
    void (*parentdelete)(void* parent);
    char name[ZT_VEK_NAMESIZE];
    int32_t refcount;
    int32_t nbvariable;
    int32_t* variable; // variable-table index of each class variable
    int32_t nblabel;
    zt_tveklabel* label;
    zt_tstringarray* labelname;
    int32_t nbinstruction;
    zt_tvekinstruction* instruction;
    zt_tvekoperand* operandstore; // all operands in one block once the class is complete
    zt_tstringarray* symbol;      // operand texts; user value: instruction, user id: operand
    int32_t nbstringlabel;
    int32_t* stringlabel; // byte offsets in the string pool
    zt_tstringarray* stringlabelname;
    int32_t stringpoolsize;
    char* stringpool;
    int32_t nbdatalabel;
    int32_t* datalabel; // first data cell of each data label
    zt_tstringarray* datalabelname;
    int32_t nbdata;
    int64_t* data; // 8-byte data cells
    int32_t nbbytelabel;
    int32_t* bytelabel; // byte offsets in the byte pool
    zt_tstringarray* bytelabelname;
    int32_t bytepoolsize;
    char* bytepool;
    zt_ttexteditor* sourcetext; // debug copy of the source, or null
};

// A new class record: zeroed, reference count 1, temporary name "n" + counter, empty label and
// symbol tables. zt_vek_freeclass frees the record with everything it owns (not the wrapper,
// not its registry entry).
zt_tvek* zt_vek_newclass();
void zt_vek_freeclass(zt_tvek* vekclass);

// Appends a label standing before the next instruction, defined on the current line number;
// returns its index.
int zt_vek_addlabel(zt_tvek* vekclass, const char* name);

// Parameter counts of a statement line: 0 when the line has exactly n parameters (the first
// after a blank, the others after commas), -1 otherwise. getnbparam gives the count, 0 without
// a keyword, -1 for a wrong separator.
int zt_vek_compilecheckinstruction(const char* line, int n);
int zt_vek_compilegetnbparaminstruction(const char* line);

// Appends one instruction whose operands are the parameters of line, each expanded by full
// substitution; 1 on success, 0 when an operand was undefined (reported; the instruction is
// appended all the same). An operand is undefined when it names nothing, or when it holds an
// operator character and is neither a signed number nor a "string::" literal: an expression is
// no operand of a machine instruction.
int zt_vek_compileaddinstruction(zt_tvek* vekclass, const char* line, int opcode, int nboperand, int linenumber);
// Appends an instruction without operands (line numbers from the compiler state) and answers it;
// appendoperand adds one operand to the last instruction: a leading "const::" is dropped, a
// member access names its base with the member's type and offset, and the text is interned in
// the class's symbol table (zt_vek_compileinternsymbol).
zt_tvekinstruction* zt_vek_compileappendinstruction(zt_tvek* vekclass, int opcode);
void zt_vek_compileappendoperand(zt_tvek* vekclass, const char* text);
// Interns an operand text in a symbol table: a name joins the entries of the same name in any
// case, a "string::" literal only those spelled exactly alike, since its characters are the text
// that the script uses.
int zt_vek_compileinternsymbol(zt_tstringarray* symbol, const char* text);

// Classifies an operand text: 0 nothing to check (empty, expression, keyword), 1 int, 2 float,
// 3 pointer, 4 + t a pointer to user type t, -1 undefined.
int zt_vek_compilecheckreference(zt_tvek* vekclass, const char* name, int withclass);
// A register name: one of the first 384 entries of the variable table.
bool zt_vek_isregister(const char* text);
// A number, also with a sign "-", "+" or "~" in front of its first digit.
bool zt_vek_isnumbertext(const char* text);
// A text holding one of the operator characters ! % & ( ) * + - / < = > [ ] ^ { | } ~.
bool zt_vek_compilehasoperator(const char* text);
// An operand text holding an operator character that is neither a signed number nor a
// "string::" literal.
bool zt_vek_compileisexpression(const char* text);

// Pending generated lines: pushed last, compiled first. pop takes the last one into the 512-byte
// line buffer (false when none is left); free empties the stack at the end of a compilation.
void zt_vek_compilepushmacroinstruction(const char* text);
bool zt_vek_compilepoppendingline(char* line);
void zt_vek_compilefreependinglines();
// The next line to compile into the 512-byte line buffer: 1 a pending line, 0 a document line
// (*pos advanced), -1 the end of the document.
int zt_vek_compilereadvirtualline(zt_ttexteditor* source, char* line, int* pos);
