// Vocabulary of the Vek compiler: the keyword table, whose rows 0 to 77 are the machine
// instructions (opcode = row, with the virtual machine's handler) and rows 78 to 173 the
// statements, the records of the compile-time tables (declarations, locals, user types,
// templates, block stacks), and the services every statement compiler shares: the three-line
// error report, line building, pushing generated lines and the lookups of the tables.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/script/zt_vekrecord.hpp"

struct zt_tstringarray;

constexpr int ZT_VEK_NBKEYWORD = 174;
// Rows 0 to 77: machine instructions.
constexpr int ZT_VEK_NBOPCODE = 78;

// Registers: parameters and locals of a function body take 64 upward of each kind, the
// expression translator takes temporaries from 1 up to 63, and 127 is the scratch register of
// select blocks and combined conditions.
constexpr int ZT_VEK_FIRSTLOCALREGISTER = 64;
constexpr int ZT_VEK_LASTTEMPORARY = 63;
constexpr int ZT_VEK_SCRATCHREGISTER = 127;

// A keyword's compile function: 1 on success, 0 after printing its error.
using zt_vek_compilehandler = int (*)(zt_tvek* vekclass, char* line, int linenumber);

struct zt_tvekkeyword
{
    const char* name;
    int32_t opcode;
    zt_vek_compilehandler compile;
    zt_vek_executefunction execute; // the handler of a machine instruction; null for "rem" and statements
};

extern const zt_tvekkeyword ptr_tvekcompiler[ZT_VEK_NBKEYWORD];

// Rows of the keyword table the compiler refers to by number.
enum : int
{
    ZT_VEK_ROWGOTO = 2,
    ZT_VEK_ROWGOSUB = 3,
    ZT_VEK_ROWCALLFUNCTION = 4,
    ZT_VEK_ROWCALLVEKFUNCTION = 5,
    ZT_VEK_ROWEND = 11,
    ZT_VEK_ROWIFEQU = 36,
    ZT_VEK_ROWIFNOTXOR = 47,
    ZT_VEK_ROWCALLCFUNCTION = 77,
    ZT_VEK_ROWIF = 116,
    ZT_VEK_ROWIFEQUTHEN = 124,
    ZT_VEK_ROWELSEIF = 136,
    ZT_VEK_ROWELSEIFEQUTHEN = 144,
    ZT_VEK_ROWOPENBRACKET = 172,
    ZT_VEK_ROWCLOSEBRACKET = 173,
};

// The handler of an opcode, null for "rem" and for numbers outside 1 to 77.
zt_vek_executefunction zt_vek_compilegetexecute(int opcode);

// Function declarations: kind 0 declarefunction, 1 declarevekfunction, 2 declareexternfunction,
// 3 declarevekexternfunction. text is the declaring statement: its field 1 is the result type,
// field 2i+1 the type of parameter i (from 1) and field 2i+2 its name.
constexpr int ZT_VEK_DECLAREFUNCTION = 0;
constexpr int ZT_VEK_DECLAREVEKFUNCTION = 1;
constexpr int ZT_VEK_DECLAREEXTERNFUNCTION = 2;
constexpr int ZT_VEK_DECLAREVEKEXTERNFUNCTION = 3;
// Parameter types of a declaration.
constexpr int ZT_VEK_PARAMINT = 1;
constexpr int ZT_VEK_PARAMFLOAT = 2;
constexpr int ZT_VEK_PARAMPOINTER = 3;
// Field type code of a member that is itself a user record: this plus the type's index.
constexpr int ZT_VEK_FIELDUSERTYPE = 14;
// Const type code of a user type: this plus the type's index.
constexpr int ZT_VEK_CONSTUSERTYPE = 3;

struct zt_tvekparam
{
    int32_t type;     // ZT_VEK_PARAM*
    int32_t usertype; // index of the user type, -1 for the plain types
};

struct zt_tvekdeclaration
{
    int32_t kind;
    char* text;
    int32_t nbparam;
    zt_tvekparam* param;
};

// A parameter or local of the open function body; the placeholders of the caller's arguments
// are named "0" in register "0".
struct zt_tveklocal
{
    char name[ZT_STR_SIZE];
    char reg[ZT_STR_SIZE];
    char type[ZT_STR_SIZE]; // the type word as declared; a user type keeps its name
    int32_t usecount;       // replacements of the name by its register; -1 for string locals
};

// The locals of the open function body in table order (the table is a plain array, its cells one
// block); count is 0 outside a body.
zt_tveklocal* zt_vek_compilelocals(int* count);
// Whether a local's name is text, case ignored; the first characters are compared first, as
// most texts name no local.
inline bool zt_vek_compileislocal(const zt_tveklocal& local, const char* text)
{
    const auto fold = [](int c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
    return fold(local.name[0]) == fold(text[0]) && zt_str_cmpcase(local.name, text) == 0;
}

struct zt_tvekfield
{
    int32_t name;   // index in fieldname
    int32_t type;   // field type code
    int32_t size;   // bytes
    int32_t offset; // from the start of the record, without alignment
};

struct zt_tvektype
{
    int32_t size;
    int32_t nbfield;
    zt_tvekfield* field;
};

struct zt_tvektemplate
{
    char* text; // the template statement: its fields 2 and up name the parameters
    int32_t nbparam;
    int32_t nbline;
    char** line; // line 0: "template " + name; lines 1 and up: the body
};

struct zt_tvekifblock
{
    int32_t nextlabel; // where the failing test of the current branch lands
    int32_t endlabel;  // after the whole block
};

struct zt_tvekselect
{
    int32_t nbcase;    // cases so far; -1 from the default on
    int32_t valuetype; // 0 int, 1 float, 2 pointer
    int32_t endlabel;
};

// Kinds of reports: an error (the work failed), a warning (it goes on), a fatal report of the
// engine (a failed assertion, which ends the program outside console mode).
constexpr int ZT_VEK_PLACEERROR = 0;
constexpr int ZT_VEK_PLACEWARNING = 1;
constexpr int ZT_VEK_PLACEFATAL = 2;

// Where a report belongs, for a host that names it as compilers do: the file (null when it is
// not known: a command line, a running script) and the line there (0: none), what is wrong in
// the words of the statement as it was written, and the report's kind.
struct zt_tvekplace
{
    const char* file;
    int32_t line;
    const char* what;
    int32_t kind;
};
using zt_vek_placefunction = void (*)(const zt_tvekplace& place);
// The host's callback (null: none): every report of the compiler and of its source reader, every
// error that stops a running script and every failed assertion hands it the place before the
// report's lines are printed.
void zt_vek_setplacecallback(zt_vek_placefunction function);
void zt_vek_reportplace(const zt_tvekplace& place);
// A message without its lead: "Error: Syntax error" says "Syntax error".
const char* zt_vek_plainwords(const char* message);

struct zt_tveksourcemap;
// Where the lines of the text being compiled come from, set by whoever hands the compiler the
// text and kept until set again; null when nothing is known (a line is then only its number).
// A text line that starts a run of the map gets the file's own line number.
void zt_vek_compilesetsourcemap(const zt_tveksourcemap* map);
const zt_tveksourcemap* zt_vek_compilegetsourcemap();

// A line of the text being compiled: its place in the text and its line number.
struct zt_tvekopening
{
    int32_t sourceline;
    int32_t linenumber;
};
// The line being compiled.
zt_tvekopening zt_vek_compileopeningnow();

// A report of the compiler: the place of the line to the host (what: null for the message
// without its "Error: " or "Warning" lead), then in red the message, "Line:" + the line's
// number and text when it is not null.
void zt_vek_compilereport(const char* message, zt_tvekopening line, const char* text, const char* what);
// The same where the statement at fault was written elsewhere than at the line the console
// reports (a block left open, which the console reports where the source ended): the host is
// told where it was written, the console prints "Line:" + linenumber and text.
void zt_vek_compilereportfrom(const char* message, zt_tvekopening written, int linenumber, const char* text,
                              const char* what);
// Prints a compile error in red: the message, "Line:" + linenumber, the line; then sets the
// compiler's error flag, which stops the compilation.
void zt_vek_compileerror(const char* message, int linenumber, const char* line);
// The same for the statement written at opening, what telling the host what is wrong there.
void zt_vek_compileerrorat(const char* message, zt_tvekopening opening, const char* line, const char* what);
// The keyword of a row of the keyword table.
inline const char* zt_vek_compilekeyword(int row) { return ptr_tvekcompiler[row].name; }
// The report "Error: '" + the row's keyword + "', " + tail; answers 0 for the compile function
// to return.
int zt_vek_compilefail(int row, const char* tail, int linenumber, const char* line);

// A text built piece by piece within the 511-character limit of engine strings.
struct zt_tvektext
{
    char text[ZT_STR_SIZE] = {};
    zt_tvektext& operator<<(const char* piece)
    {
        zt_str_append(text, piece);
        return *this;
    }
    zt_tvektext& operator<<(int number)
    {
        zt_str_appenddec(text, number);
        return *this;
    }
};

// Generated lines listed in run order; they go onto the pending-line stack last first.
void zt_vek_compilepushlines(std::initializer_list<const char*> lines);
// "label label@" + number and "goto const::label@" + number.
zt_tvektext zt_vek_compilelabelline(int number);
zt_tvektext zt_vek_compilegotoline(int number);
// True when the class already holds the generated label "label@" + number.
bool zt_vek_compilehaslabel(zt_tvek* vekclass, int number);

// A heap copy of a text for the compile-time tables.
char* zt_vek_compilecopytext(const char* text);

// Index of the first character c in text, or of the first pair of characters c c, as zt_str_find
// finds "." or "::" (-1 when there is none), in one scan of the text.
int zt_vek_compilefindchar(const char* text, char c);
int zt_vek_compilefindpair(const char* text, char c);

// Field n of line after full substitution into out (a 512-byte buffer); the field's code.
int zt_vek_compilegetoperand(zt_tvek* vekclass, char* out, const char* line, int n);
// The latest entry of the name in a table (tables keep equal names in insertion chains); -1
// when the table is missing or the name absent.
int zt_vek_compilefind(zt_tstringarray* table, const char* name);
// The same for a name whose zt_str_getcrccase the caller already has.
int zt_vek_compilefindcrc(zt_tstringarray* table, const char* name, uint32_t crc);
// Index of the latest declaration, user type or class type of that name, -1 when none.
int zt_vek_compilegetdeclaration(const char* name);
int zt_vek_compilegettype(const char* name);
int zt_vek_compilegetclasstype(const char* name);
zt_tvekdeclaration* zt_vek_compiledeclaration(int index);
zt_tvektype* zt_vek_compiletyperecord(int index);
// Binds name to the class type whose type name is typeword, as useclass does; nothing when
// typeword names no class type.
void zt_vek_compilebindclasstype(const char* name, const char* typeword);

// Creates the compile-time tables that are missing; frees them all at the end of a compilation.
void zt_vek_compilecreatetables();
void zt_vek_compilefreetables();

// Entries a table or stack of the compiler state (count and array) grows by at a time.
constexpr int ZT_VEK_COMPILESTEP = 32;

// A table or stack of the compiler state grows by one zero-filled entry and answers it; pop
// removes the last entry and frees the array once it is empty.
template <class T>
T* zt_vek_compilepushentry(int32_t& count, T*& stack)
{
    if (count % ZT_VEK_COMPILESTEP == 0)
        stack = static_cast<T*>(zt_mem_reallocdebug(stack,
                                                    static_cast<unsigned int>(sizeof(T) * (count + ZT_VEK_COMPILESTEP)),
                                                    "zt_vekcompiler.hpp", __LINE__));
    stack[count] = T{};
    return &stack[count++];
}

template <class T>
void zt_vek_compilepopentry(int32_t& count, T*& stack)
{
    if (count > 0)
        count--;
    if (count == 0) {
        zt_mem_deallocdebug(stack, "zt_vekcompiler.hpp", __LINE__);
        stack = nullptr;
    }
}

template <class T>
void zt_vek_compilefreestack(int32_t& count, T*& stack)
{
    zt_mem_deallocdebug(stack, "zt_vekcompiler.hpp", __LINE__);
    stack = nullptr;
    count = 0;
}
