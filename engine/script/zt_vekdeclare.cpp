/*
 * Compiles declarations, function bodies, calls and template uses, along with label, class, class
 * type and bracket statements. Handlers split a line into fields, field 0 being the statement
 * word, and test them. They then add table entries, append an instruction with its operands, or
 * push new source lines to be compiled next. Pushed lines come back last first, so code that
 * pushes several builds them backwards. A body lives in the shared container: opening it fills the
 * local table and sets the current function, and closing it needs both to write the epilogue
 * before they are cleared.
 */
#include "engine/script/zt_vekdeclare.hpp"

#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_stringarray.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/files/zt_vekline.hpp"
#include "engine/script/zt_vek.hpp"
#include "engine/script/zt_vekclass.hpp"
#include "engine/script/zt_vekcompiler.hpp"
#include "engine/script/zt_vekdriver.hpp"
#include "engine/script/zt_vekinstruction.hpp"
#include "engine/script/zt_vekresolve.hpp"
#include "engine/script/zt_veksubstitute.hpp"

namespace {

constexpr const char kFile[] = "zt_vekdeclare.cpp";

constexpr int kRowDeclareFunction = 81;
constexpr int kRowFunction = 82;
constexpr int kRowEndFunction = 83;
constexpr int kRowDeclareVekFunction = 85;
constexpr int kRowLabel = 86;
constexpr int kRowDeclareExternFunction = 87;
constexpr int kRowDeclareVekExternFunction = 88;
constexpr int kRowClass = 114;
constexpr int kRowInclude = 115;
constexpr int kRowClassType = 170;
constexpr int kRowUseClass = 171;
// A declaration reads parameter fields up to 511, so at most 255 parameters.
constexpr int kMaxField = 512;
// Replacements of one template parameter in one line.
constexpr int kMaxReplacement = 512;
// The count covers nested uses as well, since an expanded line that names a template comes back
// through the same handler. Use 65536 still passes and the next one is refused.
constexpr int kMaxTemplateUse = 65536;
// Bytes of expanded lines waiting to be compiled: a template that uses itself more than once
// per line doubles its pending text with every use, long before the count of uses stops it.
constexpr int32_t kMaxPendingBytes = 4 * 1048576;

// Template uses caused by the source line being compiled.
int templateuses = 0;
// Where the open function body was written.
zt_tvekopening functionopening{};

bool startswith(const char* text, const char* prefix) { return zt_str_beginscase(text, prefix); }
bool is(const char* a, const char* b) { return zt_str_cmpcase(a, b) == 0; }

// Skips the seven characters of the prefix, so "const::int" becomes "int" and is then judged like
// the plain type word.
void dropconstprefix(char* text)
{
    if (startswith(text, "const::"))
        zt_str_copy(text, text + 7);
}

// ---------------------------------------------------------------- new names

bool isused(zt_tvek* vekclass, const char* name)
{
    return name[0] == 0 || (name[0] >= '0' && name[0] <= '9') || zt_vek_compilehasoperator(name) ||
           startswith(name, "string::") || startswith(name, "const::") ||
           zt_vek_compilecheckreference(vekclass, name, 1) != -1;
}

// ---------------------------------------------------------------- declarations

bool isbasictype(const char* word)
{
    return is(word, "int") || is(word, "float") || is(word, "long") || is(word, "void") || is(word, "string");
}

// Parameter entry of a type word after define substitution; false for a word that is no type.
bool parameterof(const char* word, zt_tvekparam* param)
{
    // -1 stands for no user type and turns off the type match in callargument. The last branch
    // overwrites it with a type index, or with a negative value when the word is unknown.
    param->usertype = -1;
    if (is(word, "const") || is(word, "int"))
        param->type = ZT_VEK_PARAMINT;
    else if (is(word, "float"))
        param->type = ZT_VEK_PARAMFLOAT;
    else if (is(word, "long") || is(word, "void") || is(word, "string"))
        param->type = ZT_VEK_PARAMPOINTER;
    else if ((param->usertype = zt_vek_compilegettype(word)) >= 0)
        param->type = ZT_VEK_PARAMPOINTER;
    else
        return false;
    return true;
}

// The entry and its name are added together because one index serves both arrays: the current
// function is kept as a declaration index and its name is read back with it. The line is copied
// since openparameters reads the parameter types from that text again when the body opens.
zt_tvekdeclaration* appenddeclaration(int kind, const char* line, const char* name)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    zt_tvekdeclaration* declaration = zt_vek_compilepushentry(vek.nbdeclaration, vek.declaration);
    declaration->kind = kind;
    declaration->text = zt_vek_compilecopytext(line);
    zt_stringarray_insertstring(vek.declarationname, name);
    return declaration;
}

// Grows the array by one cell for each parameter. The block can move, so a pointer into param must
// not be kept across this call.
void appendparameter(zt_tvekdeclaration* declaration, const zt_tvekparam& param)
{
    declaration->param = static_cast<zt_tvekparam*>(zt_mem_reallocdebug(
        declaration->param, static_cast<unsigned int>(sizeof(zt_tvekparam) * (declaration->nbparam + 1)), kFile,
        __LINE__));
    declaration->param[declaration->nbparam++] = param;
}

// Type and name pairs from field 3 on.
int readparameters(zt_tvek* vekclass, const char* line, int linenumber, int row, int index)
{
    // In a line with the fields int,add,int,a,float,b after its statement word, fields 3 and 4
    // give the first pair and 5 and 6 the second. The missing field 7 then ends the list as a
    // success.
    for (int k = 3; k < kMaxField; k += 2) {
        char type[ZT_STR_SIZE];
        if (zt_vek_getfield(type, line, k) < 0)
            return 1;
        // Defines are replaced before the prefix is dropped, so a define whose value starts with
        // "const::" is accepted too.
        zt_vek_compilecheckdefine(vekclass, type);
        dropconstprefix(type);
        if (is(type, "nothing")) {
            // As the first type word, "nothing" declares an empty parameter list.
            if (k == 3)
                return 1;
            zt_vek_compilefail(row, "param typeerror", linenumber, line);
        }
        char name[ZT_STR_SIZE];
        if (zt_vek_getfield(name, line, k + 1) < 0)
            return zt_vek_compilefail(row, "param name not present error", linenumber, line);
        zt_tvekparam param;
        if (!parameterof(type, &param))
            return zt_vek_compilefail(row, "param type not valid.", linenumber, line);
        appendparameter(zt_vek_compiledeclaration(index), param);
    }
    return 1;
}

// The name must pass as new before the entry is made. The entry is then appended before the result
// type and the parameters are tested, so a line refused at those tests leaves its name declared,
// with the parameters read up to that point.
int declare(zt_tvek* vekclass, const char* line, int linenumber, int row, int kind)
{
    char name[ZT_STR_SIZE];
    if (zt_vek_getfield(name, line, 2) < 0)
        return zt_vek_compilefail(row, "invalid argument", linenumber, line);
    if (!zt_vek_compilenewname(vekclass, name))
        return zt_vek_compilefail(row, "function_name error", linenumber, line);
    appenddeclaration(kind, line, name);
    const int index = ptr_tvekcontainer.nbdeclaration - 1;
    char result[ZT_STR_SIZE];
    zt_vek_compilegetoperand(vekclass, result, line, 1);
    if (!isbasictype(result) && !is(result, "nothing") && zt_vek_compilegettype(result) < 0)
        return zt_vek_compilefail(row, "invalid returntype error", linenumber, line);
    return readparameters(vekclass, line, linenumber, row, index);
}

// ---------------------------------------------------------------- function bodies

zt_tveklocal* insertlocal(const char* name, const char* reg, const char* type)
{
    zt_tveklocal* local =
        static_cast<zt_tveklocal*>(zt_xarray_insertcellfirstdebug(ptr_tvekcontainer.localtable, kFile, __LINE__));
    zt_str_copy(local->name, name);
    zt_str_copy(local->reg, reg);
    zt_str_copy(local->type, type);
    return local;
}

// Register of a parameter by its declared type: $f for float, $a for long, void, string and
// user types, $d otherwise.
zt_tvektext nextregister(zt_tvek* vekclass, const char* type)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    char word[ZT_STR_SIZE];
    // Substitution runs on a copy, because the caller stores the type as it was before this step
    // in the local. The counters only go up within a body; closebody sets them back.
    zt_str_copy(word, type);
    zt_vek_compilecheckalldefine(vekclass, word);
    zt_tvektext reg;
    if (is(word, "float"))
        reg << "$f" << vek.nextfregister++;
    else if (is(word, "long") || is(word, "void") || is(word, "string"))
        reg << "$a" << vek.nextaregister++;
    else
        reg << "$d" << vek.nextdregister++;
    return reg;
}

// The parameters of the body: cells in front of the local table, each in its own register.
void openparameters(zt_tvek* vekclass, const char* line, const zt_tvekdeclaration& declaration)
{
    for (int i = 1; i <= declaration.nbparam; i++) {
        char type[ZT_STR_SIZE];
        // Types come from the declaration and names from the function line. Parameter 2 has its
        // type in declaration field 5 and its name in field 3 of the function line, after the
        // function's own name in field 1.
        if (zt_vek_getfield(type, declaration.text, 2 * i + 1) < 0)
            zt_str_copy(type, "int");
        zt_vek_compilecheckdefine(vekclass, type);
        char name[ZT_STR_SIZE];
        zt_vek_getfield(name, line, i + 1);
        zt_vek_compilecheckdefine(vekclass, name);
        insertlocal(name, nextregister(vekclass, type).text, type);
        zt_vek_compilebindclasstype(name, type);
    }
    // These cells stand for the arguments the caller left on the data stack. The epilogue writes
    // one pop for each cell, so they take the n arguments off once the saved registers are back.
    // Their name "0" keeps them out of the unused-variable warning.
    for (int i = 0; i < declaration.nbparam; i++)
        insertlocal("0", "0", "int");
}

// Prologue: the label, the caller's registers saved from the last parameter's down, and the
// arguments fetched, parameter i from data-stack depth 2n - i.
void pushprologue(const char* name, int n)
{
    zt_txarray* table = ptr_tvekcontainer.localtable;
    // Cells 0 to n-1 are the "0" cells, and parameter i sits in cell 2n-i. For parameters a and b,
    // b is in cell 2 and a in cell 3. The compiled order is then: label, push b's register, push
    // a's register, get b from depth 2, get a from depth 3. This must run right after
    // openparameters, while these cell numbers hold.
    for (int i = 1; i <= n; i++) {
        const auto* param = static_cast<const zt_tveklocal*>(zt_xarray_getcell(table, n + n - i, 0));
        zt_tvektext get;
        get << "get " << param->name << "," << 2 * n - i;
        zt_vek_compilepushmacroinstruction(get.text);
    }
    // Pushed after the get lines and therefore compiled ahead of them: a get overwrites the
    // register, so the caller's value has to be saved first. These n pushes are also why the
    // arguments start at depth n.
    for (int i = 1; i <= n; i++) {
        const auto* param = static_cast<const zt_tveklocal*>(zt_xarray_getcell(table, n + n - i, 0));
        zt_tvektext push;
        push << "push " << param->reg;
        zt_vek_compilepushmacroinstruction(push.text);
    }
    zt_tvektext label;
    label << "label " << name;
    zt_vek_compilepushmacroinstruction(label.text);
}

// Blocks opened inside the body must be closed before its end.
bool checkopenblocks(int linenumber, const char* line)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    const char* tail = nullptr;
    if (vek.nbif > 0) {
        tail = "'if' used without 'endif'";
        zt_vek_compilefreestack(vek.nbif, vek.ifstack);
    } else if (vek.nbfor > 0) {
        tail = "'for' used without 'next'.";
        zt_vek_compilefreestack(vek.nbfor, vek.forstack);
    } else if (vek.nbwhile > 0) {
        tail = "'while' used without 'wend'.";
        zt_vek_compilefreestack(vek.nbwhile, vek.whilestack);
    } else if (vek.nbdo > 0) {
        tail = "'do' used without 'loopwhile'.";
        zt_vek_compilefreestack(vek.nbdo, vek.dostack);
    } else if (vek.select != nullptr) {
        tail = "'select' used without 'endselect'.";
        zt_xarray_freedebug(vek.select, kFile, __LINE__);
        vek.select = nullptr;
    }
    if (tail == nullptr)
        return true;
    zt_vek_compilefail(kRowEndFunction, tail, linenumber, line);
    return false;
}

// Epilogue, pushed last line first: ret, the pops in table order, the popstring lines, the
// end label. Locals never used are reported.
void pushepilogue(const char* name, int linenumber, const char* line)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    zt_vek_compilepushmacroinstruction("ret");
    const int count = zt_xarray_getnbcell(vek.localtable);
    // Pushing in table order makes the compiled pops run from the last cell to the first. With
    // parameters a and b alone that is a's register, b's register, then two pops of "0", the exact
    // reverse of what the caller and the prologue put on the stack.
    for (int i = 0; i < count; i++) {
        const auto* local = static_cast<const zt_tveklocal*>(zt_xarray_getcell(vek.localtable, i, 0));
        zt_tvektext pop;
        pop << "pop " << local->reg;
        zt_vek_compilepushmacroinstruction(pop.text);
        // Parameters are cells of the same table, so an unused parameter is reported as well. It
        // is a warning only and does not stop the function from closing.
        if (!is(local->name, "0") && local->usecount < 1) {
            zt_tvektext warning;
            warning << "Warning: 'endfunction', local variable not used: " << local->name << ".";
            zt_vek_error(warning.text, line, linenumber);
        }
    }
    for (int i = 0; i < vek.nbstringlocal; i++)
        zt_vek_compilepushmacroinstruction("popstring");
    zt_tvektext label;
    label << "label " << name << "@end";
    zt_vek_compilepushmacroinstruction(label.text);
}

// Must come after pushepilogue, which still reads the table, the string count and the function's
// name. Setting the current function to -1 is what allows the next body to open, and the null
// table makes that body allocate a new one.
void closebody()
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    zt_xarray_freedebug(vek.localtable, kFile, __LINE__);
    vek.localtable = nullptr;
    vek.nextdregister = vek.nextfregister = vek.nextaregister = ZT_VEK_FIRSTLOCALREGISTER;
    vek.nbstringlocal = 0;
    vek.currentfunction = -1;
    vek.functionreturned = 0;
}

// ---------------------------------------------------------------- calls

bool iswordchar(int c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// Next occurrence of formal in text from position from, case ignored; with wordonly only one
// that stands as a whole word. -1 when there is none.
int findformal(const char* text, int from, const char* formal, bool wordonly)
{
    const int size = zt_str_getsize(formal);
    for (;;) {
        const int found = zt_str_findcase(text + from, formal);
        if (found < 0)
            return -1;
        const int at = from + found;
        // The test for position 0 keeps the look at the character before inside the text. The
        // character after a match is at worst the terminating zero, which is no word character.
        // With formal "a" and text "ab,a", the match at 0 is refused because b follows, and the
        // search from 1 finds the one at 3.
        if (!wordonly || ((at == 0 || !iswordchar(text[at - 1])) && !iswordchar(text[at + size])))
            return at;
        from = at + 1;
    }
}

// Puts actual in place of each occurrence of formal, scanning on past each replacement so that
// an actual holding the formal is not replaced again.
void replaceformal(char* text, const char* formal, const char* actual)
{
    if (formal[0] == 0)
        return;
    // A formal holding "$" is replaced inside longer words too: "$r" with actual x turns "lab$r1"
    // into "labx1". A formal without it must stand as a whole word.
    const bool wordonly = zt_str_find(formal, "$") < 0;
    int from = 0;
    for (int n = 0; n < kMaxReplacement && from < zt_str_getsize(text); n++) {
        const int at = findformal(text, from, formal, wordonly);
        if (at < 0)
            return;
        zt_tvektext replaced;
        char head[ZT_STR_SIZE];
        zt_str_middle(head, text, 0, at);
        replaced << head << actual;
        // Measured before the rest of the text is added, so it points just behind the actual.
        // Replacing a by a+1 in "a,a" gives "a+1,a" with from at 3, then "a+1,a+1", and stops
        // there.
        from = zt_str_getsize(replaced.text);
        replaced << text + at + zt_str_getsize(formal);
        zt_str_copy(text, replaced.text);
    }
}

// What a line that starts with an unknown name is, for the host: a call when the statement as it
// was written calls the name (its source line holds the name followed by "("), else a statement
// the compiler does not know.
zt_tvektext unknownname(const char* name)
{
    zt_tvektext what;
    // The search uses the source line because the line being compiled is already split into fields
    // and need not show the bracket any more. With no source text at hand the name is called a
    // statement.
    const char* source = zt_vek_compilesourcetext(ptr_tvekcontainer.sourceline);
    const zt_tvektext call = zt_tvektext() << name << "(";
    if (source != nullptr && zt_str_findcase(source, call.text) >= 0)
        what << "unknown function '" << name << "'";
    else
        what << "unknown statement '" << name << "'";
    return what;
}

// Expands one use by pushing the template's lines with the formals replaced. Nothing is compiled
// here; the pushed lines go through the handlers later, and those that use templates are expanded
// in turn.
int usetemplate(const zt_tvektemplate& use, const char* line, int linenumber)
{
    if (zt_vek_compilegetnbparaminstruction(line) != use.nbparam) {
        zt_vek_compileerror("Error: 'autofunction_name', template argument error", linenumber, line);
        return 0;
    }
    // The pending size is tested before this use adds its lines, so a single expansion can still
    // carry it past the limit; the next use is then refused.
    if (++templateuses > kMaxTemplateUse || ptr_tvekcontainer.pendingsize > kMaxPendingBytes) {
        zt_vek_compileerror("Error: 'autofunction_name', too many template uses", linenumber, line);
        return 0;
    }
    for (int k = use.nbline - 1; k >= 1; k--) {
        char copy[ZT_STR_SIZE];
        zt_str_copy(copy, use.line[k]);
        for (int p = 0; p < use.nbparam; p++) {
            char formal[ZT_STR_SIZE];
            char actual[ZT_STR_SIZE];
            // Field 1 of the template's text is its name, so formals start at field 2 while
            // actuals start at field 1. For a template with fields swap,x,y used as "swap a,b", x
            // takes a and y takes b.
            zt_vek_getfield(formal, use.text, p + 2);
            zt_vek_getfield(actual, line, p + 1);
            replaceformal(copy, formal, actual);
        }
        zt_vek_compilepushmacroinstruction(copy);
    }
    return 1;
}

int callopcode(int kind)
{
    if (kind == ZT_VEK_DECLAREFUNCTION)
        return ZT_VEK_ROWCALLFUNCTION;
    if (kind == ZT_VEK_DECLAREVEKFUNCTION)
        return ZT_VEK_ROWCALLVEKFUNCTION;
    return ZT_VEK_ROWCALLCFUNCTION;
}

// Argument i of a call: checked against the declaration and appended; false after a report.
bool callargument(zt_tvek* vekclass, const char* line, int linenumber, const zt_tvekdeclaration& declaration, int i)
{
    // Kept as written for the error message, since text is changed by the substitutions below.
    char written[ZT_STR_SIZE];
    zt_vek_getfield(written, line, i);
    char text[ZT_STR_SIZE];
    zt_str_copy(text, written);
    zt_vek_compilecheckdefine(vekclass, text);
    const int reference = zt_vek_compilecheckreference(vekclass, text, 1);
    // Native functions read an expression or a bare word as its own text.
    const bool native = declaration.kind >= ZT_VEK_DECLAREEXTERNFUNCTION;
    bool good = true;
    if (reference == -1 || (!native && zt_vek_compileisexpression(text))) {
        zt_tvektext message;
        message << "Error: Argument undefined: " << written;
        zt_vek_compileerror(message.text, linenumber, line);
        good = false;
    }
    const int usertype = declaration.param[i - 1].usertype;
    // References from 4 up carry a user type index plus 4: 6 means user type 2 and fits only a
    // parameter with usertype 2. Lower references and parameters without a user type are not
    // compared.
    if (reference >= 4 && usertype != -1 && usertype != reference - 4) {
        zt_vek_compileerror("Error: Argument type instruction does not match.", linenumber, line);
        good = false;
    }
    zt_vek_compilecheckalldefine(vekclass, text);
    // Appended even after a report, so the instruction keeps one operand for each parameter.
    zt_vek_compileappendoperand(vekclass, text);
    return good;
}

// Appends the opcode, the function name and then the arguments; a function of the Vek kind takes
// its name twice. The argument count is tested first, so a wrong count appends nothing.
int call(zt_tvek* vekclass, const char* line, int linenumber, const char* name, const zt_tvekdeclaration& declaration)
{
    if (zt_vek_compilecheckinstruction(line, declaration.nbparam) < 0) {
        zt_vek_compileerror("Error: 'autofunction_name', invalid argument", linenumber, line);
        return 0;
    }
    zt_vek_compileappendinstruction(vekclass, callopcode(declaration.kind));
    zt_vek_compileappendoperand(vekclass, name);
    if (declaration.kind == ZT_VEK_DECLAREVEKFUNCTION)
        zt_vek_compileappendoperand(vekclass, name);
    int result = 1;
    // Goes on after a bad argument so that one compile reports all bad arguments of the call.
    for (int i = 1; i <= declaration.nbparam; i++)
        if (!callargument(vekclass, line, linenumber, declaration, i))
            result = 0;
    return result;
}

} // namespace

// On success the substituted text replaces the caller's name; on failure the name is left as it
// was. The two kinds of substitution must agree, ignoring case: a name that only the fuller one
// changes is refused.
bool zt_vek_compilenewname(zt_tvek* vekclass, char* name)
{
    char copy[ZT_STR_SIZE];
    zt_str_copy(copy, name);
    zt_vek_compilecheckdefine(vekclass, copy);
    if (isused(vekclass, copy))
        return false;
    char full[ZT_STR_SIZE];
    zt_str_copy(full, name);
    zt_vek_compilecheckalldefine(vekclass, full);
    if (!is(full, copy))
        return false;
    zt_str_copy(name, full);
    return true;
}

// Shared front part of statements that introduce a name in field 1. The buffer behind name needs
// room for ZT_STR_SIZE characters. A failure passes on the result of the report as a bool.
bool zt_vek_compilenamingstatement(zt_tvek* vekclass, const char* line, int linenumber, int row, int operands,
                                   const char* nametail, char* name)
{
    if (zt_vek_compilecheckinstruction(line, operands) < 0)
        return zt_vek_compilefail(row, "invalid argument", linenumber, line) != 0;
    zt_vek_getfield(name, line, 1);
    if (!zt_vek_compilenewname(vekclass, name))
        return zt_vek_compilefail(row, nametail, linenumber, line) != 0;
    return true;
}

int zt_vek_compilelabel(zt_tvek* vekclass, char* line, int linenumber)
{
    char name[ZT_STR_SIZE];
    if (!zt_vek_compilenamingstatement(vekclass, line, linenumber, kRowLabel, 1, "label_name error", name))
        return 0;
    zt_vek_addlabel(vekclass, name);
    return 1;
}

int zt_vek_compiledeclarefunction(zt_tvek* vekclass, char* line, int linenumber)
{
    return declare(vekclass, line, linenumber, kRowDeclareFunction, ZT_VEK_DECLAREFUNCTION);
}

int zt_vek_compiledeclarevekfunction(zt_tvek* vekclass, char* line, int linenumber)
{
    return declare(vekclass, line, linenumber, kRowDeclareVekFunction, ZT_VEK_DECLAREVEKFUNCTION);
}

int zt_vek_compiledeclareexternfunction(zt_tvek* vekclass, char* line, int linenumber)
{
    return declare(vekclass, line, linenumber, kRowDeclareExternFunction, ZT_VEK_DECLAREEXTERNFUNCTION);
}

int zt_vek_compiledeclarevekexternfunction(zt_tvek* vekclass, char* line, int linenumber)
{
    return declare(vekclass, line, linenumber, kRowDeclareVekExternFunction, ZT_VEK_DECLAREVEKEXTERNFUNCTION);
}

// Every test comes before the body is opened, so a refused line leaves no current function behind.
// The operand count is the declared parameters plus one for the name.
int zt_vek_compilefunction(zt_tvek* vekclass, char* line, int linenumber)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    if (vek.currentfunction != -1)
        return zt_vek_compilefail(kRowFunction, "can not be used in a function", linenumber, line);
    vek.functionreturned = 0;
    char name[ZT_STR_SIZE];
    zt_vek_compilegetoperand(vekclass, name, line, 1);
    const int index = zt_vek_compilegetdeclaration(name);
    if (index < 0)
        return zt_vek_compilefail(kRowFunction, "function not declared.", linenumber, line);
    const zt_tvekdeclaration& declaration = *zt_vek_compiledeclaration(index);
    if (zt_vek_compilecheckinstruction(line, declaration.nbparam + 1) < 0)
        return zt_vek_compilefail(kRowFunction, "invalid argument", linenumber, line);
    if (vek.localtable == nullptr)
        vek.localtable = zt_xarray_newarraydebug(sizeof(zt_tveklocal), kFile, __LINE__);
    openparameters(vekclass, line, declaration);
    vek.currentfunction = index;
    // Noted here so that a later message about this body can tell where it began.
    functionopening = zt_vek_compileopeningnow();
    pushprologue(name, declaration.nbparam);
    return 1;
}

int zt_vek_compileendfunction(zt_tvek*, char* line, int linenumber)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    if (zt_vek_compilecheckinstruction(line, 0) < 0)
        return zt_vek_compilefail(kRowEndFunction, "invalid argument.", linenumber, line);
    if (vek.currentfunction == -1)
        return zt_vek_compilefail(kRowEndFunction, "with no starting 'function'.", linenumber, line);
    if (!checkopenblocks(linenumber, line))
        return 0;
    pushepilogue(zt_stringarray_getstring(vek.declarationname, vek.currentfunction), linenumber, line);
    closebody();
    return 1;
}

int zt_vek_compilecallcfunction(zt_tvek* vekclass, char* line, int linenumber)
{
    return zt_vek_compilecalloperands(vekclass, line, linenumber, ZT_VEK_ROWCALLCFUNCTION, 1);
}

int zt_vek_compileclass(zt_tvek* vekclass, char* line, int linenumber)
{
    if (zt_vek_compilecheckinstruction(line, 1) < 0)
        return zt_vek_compilefail(kRowClass, "invalid argument", linenumber, line);
    char name[ZT_STR_SIZE];
    zt_vek_getfield(name, line, 1);
    // Looked up both as written and after substitution, so a define cannot hide a clash with a
    // loaded class.
    const bool loaded = zt_vek_getnamedclass(name) != nullptr;
    zt_vek_compilecheckalldefine(vekclass, name);
    if (loaded || zt_vek_getnamedclass(name) != nullptr)
        return zt_vek_compilefail(kRowClass, "an other class with same name allready in memory.", linenumber, line);
    if (is(vekclass->name, name))
        return zt_vek_compilefail(kRowClass, "class allready defined.", linenumber, line);
    zt_str_copy(vekclass->name, name);
    zt_tvektext self;
    // Class door yields the line "define door::self,this", which then goes through the ordinary
    // define handler.
    self << "define " << name << "::self,this";
    zt_vek_compilepushmacroinstruction(self.text);
    return 1;
}

// Checks the operand count and does nothing else; no file is opened by this handler.
int zt_vek_compileinclude(zt_tvek*, char* line, int linenumber)
{
    if (zt_vek_compilecheckinstruction(line, 1) < 0)
        return zt_vek_compilefail(kRowInclude, "invalid argument", linenumber, line);
    return 1;
}

// Takes lines whose first word is no built-in statement. Templates are searched before
// declarations, so a template wins over a function of the same name.
int zt_vek_compileautofunction(zt_tvek* vekclass, char* line, int linenumber)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    char name[ZT_STR_SIZE];
    zt_vek_compilegetoperand(vekclass, name, line, 0);
    const int use = zt_vek_compilefind(vek.templatename, name);
    if (use >= 0)
        return usetemplate(vek.vektemplate[use], line, linenumber);
    const int index = zt_vek_compilegetdeclaration(name);
    if (index < 0) {
        zt_vek_compileerrorat("Error: Syntax error", {ptr_tvekcontainer.sourceline, linenumber}, line,
                              unknownname(name).text);
        return 0;
    }
    return call(vekclass, line, linenumber, name, *zt_vek_compiledeclaration(index));
}

// Has to run for each new source line; otherwise the uses of earlier lines would add up to the
// limit.
void zt_vek_compileresettemplateuses() { templateuses = 0; }

// closebody does not clear this value, so after endfunction it still describes the last body
// opened.
zt_tvekopening zt_vek_compilefunctionopening() { return functionopening; }

int zt_vek_compileclasstype(zt_tvek* vekclass, char* line, int linenumber)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    if (zt_vek_compilecheckinstruction(line, 2) < 0)
        return zt_vek_compilefail(kRowClassType, "invalid argument", linenumber, line);
    char name[ZT_STR_SIZE];
    char type[ZT_STR_SIZE];
    zt_vek_getfield(name, line, 1);
    zt_vek_getfield(type, line, 2);
    zt_vek_compilecheckdefine(vekclass, name);
    zt_vek_compilecheckdefine(vekclass, type);
    // Name and type go into two arrays that are read by the same index, so they must be inserted
    // together.
    zt_stringarray_insertstring(vek.classtypename, name);
    zt_stringarray_insertstring(vek.classtypetype, type);
    return 1;
}

int zt_vek_compileuseclass(zt_tvek* vekclass, char* line, int linenumber)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    if (zt_vek_compilecheckinstruction(line, 2) < 0)
        return zt_vek_compilefail(kRowUseClass, "invalid argument", linenumber, line);
    char name[ZT_STR_SIZE];
    char classtype[ZT_STR_SIZE];
    zt_vek_getfield(name, line, 1);
    zt_vek_getfield(classtype, line, 2);
    zt_vek_compilecheckdefine(vekclass, classtype);
    const int index = zt_vek_compilegetclasstype(classtype);
    if (index < 0)
        return zt_vek_compilefail(kRowUseClass, "classtype not found", linenumber, line);
    zt_vek_compilecheckdefine(vekclass, name);
    // A name used before keeps its entry and only gets the new class type index, so the last
    // useclass for a name counts. The class type must already exist at that point.
    int entry = zt_stringarray_getstringindex(vek.classuse, name);
    if (entry < 0)
        entry = zt_stringarray_insertstring(vek.classuse, name);
    zt_stringarray_setuservalue(vek.classuse, entry, static_cast<uint32_t>(index));
    return 1;
}

int zt_vek_compilesymbol_openbracket(zt_tvek*, char* line, int linenumber)
{
    if (zt_vek_compilecheckinstruction(line, 0) < 0)
        return zt_vek_compilefail(ZT_VEK_ROWOPENBRACKET, "invalid argument", linenumber, line);
    ptr_tvekcontainer.bracketdepth++;
    return 1;
}

int zt_vek_compilesymbol_closebracket(zt_tvek*, char* line, int linenumber)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    if (zt_vek_compilecheckinstruction(line, 0) < 0) {
        zt_vek_compileerror("Error: }', invalid argument", linenumber, line);
        return 0;
    }
    // Refusing a closing bracket at depth 0 keeps the depth from going negative.
    if (vek.bracketdepth == 0)
        return zt_vek_compilefail(ZT_VEK_ROWCLOSEBRACKET, "without '{'", linenumber, line);
    vek.bracketdepth--;
    return 1;
}
