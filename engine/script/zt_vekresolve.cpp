/*
 * Binds the operands of the registered classes to constants, variables, code and data, and closes
 * a compilation. At its end the labels are optimised, the class joins the registry and every
 * registered class is resolved again, so that earlier classes can reach the new one. The first
 * pass over a class binds all its operands; later passes refresh variables and look for names in
 * classes registered since. Operands hold raw addresses into other classes, so a class has to be
 * unbound from the others before its memory goes. The rest publishes the module's functions to
 * scripts.
 */
#include "engine/script/zt_vekresolve.hpp"

#include <cstring>
#include <unordered_map>
#include <vector>

#include "engine/core/zt_console.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_stringarray.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/files/zt_texteditor.hpp"
#include "engine/script/zt_vek.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/script/zt_vekclass.hpp"
#include "engine/script/zt_vekclone.hpp"
#include "engine/script/zt_vekcompiler.hpp"
#include "engine/script/zt_vekdriver.hpp"
#include "engine/script/zt_vekfile.hpp"
#include "engine/script/zt_vekheader.hpp"
#include "engine/script/zt_veklexical.hpp"
#include "engine/script/zt_veklinebind.hpp"
#include "engine/script/zt_vekoperand.hpp"

namespace {

constexpr const char kFile[] = "zt_vekresolve.cpp";

// These two keyword rows have operands that resolvecall binds by its own rules instead of by the
// general order of steps.
constexpr int kOpcodeCallVekFunction = 5;
constexpr int kOpcodeCallCFunction = 77;
constexpr int kPrefixSize = 8;          // "string::"
constexpr int kGeneratedPrefixSize = 6; // "label@"
constexpr int kFirstLocalRegister = 64;

void* reallocate(void* block, int64_t size)
{
    return zt_mem_reallocdebug(block, static_cast<unsigned int>(size), kFile, __LINE__);
}

void release(void* block) { zt_mem_deallocdebug(block, kFile, __LINE__); }

// ---------------------------------------------------------------- operand values

// A pointer seen as an int keeps its low 32 bits.
int32_t lowbits(const void* pointer)
{
    // Narrowing the unsigned value cuts off the high half: 0x123456789 becomes 0x23456789. The
    // full address stays in pvalue.
    return static_cast<int32_t>(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer)));
}

// Sets all views of the value together, so no field keeps a remnant of an earlier binding.
// Clearing longfunction matters for an operand that was bound to a native before.
void setvalue(zt_tvekoperand* operand, int kind, int ivalue, void* pvalue)
{
    operand->kind = kind;
    operand->ivalue = ivalue;
    operand->fvalue = zt_vek_inttofloat(ivalue);
    operand->pvalue = pvalue;
    operand->longfunction = nullptr;
}

void setpointer(zt_tvekoperand* operand, int kind, void* pvalue) { setvalue(operand, kind, lowbits(pvalue), pvalue); }

// Unbound: the integer constant 0.
void unbind(zt_tvekoperand* operand) { setvalue(operand, ZT_VEK_KINDINT, 0, nullptr); }

// An unbound call operand of "callcfunction" or "callvekfunction".
void unbindcall(zt_tvekoperand* operand, int kind)
{
    operand->kind = kind;
    operand->ivalue = -1;
    operand->fvalue = -1.0f;
    // The null address is also the mark that resolvecall and bindvekfunction go by: a script call
    // is searched for again as long as it is null.
    operand->pvalue = nullptr;
    operand->longfunction = nullptr;
}

// Targets inside a class; null when the position lies outside the code or the table, so that
// nothing ever points past the end of a class.
zt_tvekinstruction* instructionat(zt_tvek* vekclass, int address)
{
    // An address equal to the instruction count, as a label at the very end has, is already
    // outside and gives null.
    return address >= 0 && address < vekclass->nbinstruction ? &vekclass->instruction[address] : nullptr;
}

char* stringat(zt_tvek* vekclass, int index)
{
    if (index < 0 || index >= vekclass->nbstringlabel)
        return nullptr;
    // The index and the offset behind it are checked separately, because a valid label entry can
    // still hold an offset beyond the pool.
    const int offset = vekclass->stringlabel[index];
    return offset >= 0 && offset < vekclass->stringpoolsize ? vekclass->stringpool + offset : nullptr;
}

int64_t* dataat(zt_tvek* vekclass, int index)
{
    if (index < 0 || index >= vekclass->nbdatalabel)
        return nullptr;
    // The label holds a cell number and not a byte offset: cell 3 lies 24 bytes into the data.
    const int cell = vekclass->datalabel[index];
    return cell >= 0 && cell < vekclass->nbdata ? vekclass->data + cell : nullptr;
}

char* byteat(zt_tvek* vekclass, int index)
{
    if (index < 0 || index >= vekclass->nbbytelabel)
        return nullptr;
    const int offset = vekclass->bytelabel[index];
    return offset >= 0 && offset < vekclass->bytepoolsize ? vekclass->bytepool + offset : nullptr;
}

int lookup(zt_tstringarray* table, const char* text)
{
    // Several tables of a class stay null until something fills them, so a missing table answers
    // the same as a missing name.
    return table != nullptr ? zt_stringarray_getstringindex(table, text) : -1;
}

// A label keeps its address even when it lies outside the code: the virtual machine checks the
// address of every jump and stops the run with its diagnostic.
void bindlabel(zt_tvekoperand* operand, int kind, zt_tvek* vekclass, int address)
{
    setvalue(operand, kind, address, instructionat(vekclass, address));
}

// ---------------------------------------------------------------- resolution context

struct resolution
{
    zt_tvek* vekclass;
    int index;  // registry index
    int link;   // first link group holding the class
    bool first; // names were never resolved
    bool final; // operand values were final before this pass
};

bool ingroup(int link, const zt_tvek* vekclass)
{
    if (link < 0)
        return false;
    const zt_tveklink& group = ptr_tvekcontainer.link[link];
    for (int i = 0; i < group.nbclass; i++)
        if (group.vekclass[i] == vekclass)
            return true;
    return false;
}

// The first pass searches every registered class; later passes only the classes registered
// since, outside the class's own group.
bool iscandidate(const resolution& r, int index)
{
    // The registry keeps the order of registration, so a higher index means a later class. For a
    // class at index 2 a later pass looks at 3 and above, since the first pass already searched
    // the others.
    return r.first || (index > r.index && !ingroup(r.link, ptr_tvekcontainer.vekclass[index]));
}

// The rest of text after candidate name + "::", null when text does not start so.
const char* qualifiedrest(const zt_tvek* candidate, const char* text)
{
    // The "::" is part of the compared prefix, so candidate "A" does not match "AB::run". For
    // "A::run" the answer is "run".
    char prefix[ZT_STR_SIZE];
    zt_str_copy(prefix, candidate->name);
    zt_str_append(prefix, "::");
    if (!zt_str_beginscase(text, prefix))
        return nullptr;
    return text + zt_str_getsize(prefix);
}

// ---------------------------------------------------------------- the steps

// Numbers, signed ones included ("-3", "+3", "~3"); the values of a final class stay as they are.
// A number with a "." is a float constant whatever its sign.
bool resolvenumber(const resolution& r, zt_tvekoperand* operand, const char* text)
{
    const bool number = zt_vek_isnumbertext(text);
    // The values are filled in even when the text is no number; the later steps then overwrite
    // them. In a final class they stay untouched.
    if (!r.final) {
        const int ivalue = zt_str_dectoint(text);
        const float fvalue = zt_str_dectofloat(text);
        const bool point = zt_vek_compilefindchar(text, '.') >= 0;
        operand->ivalue = ivalue;
        operand->fvalue = fvalue;
        operand->pvalue = reinterpret_cast<void*>(zt_str_dectolong(text));
        // "2.0" becomes a float because it has a point and starts with a digit, although its int
        // and float readings agree. "2" becomes an int.
        operand->kind = point && (number || ivalue != zt_str_floattoint(fvalue)) ? ZT_VEK_KINDFLOAT : ZT_VEK_KINDINT;
    }
    // A text that starts with "-" ends the search here even when no digit follows the sign, so it
    // is never looked up as a name.
    return number || text[0] == '-';
}

// Operand 1 of "callvekfunction": the first candidate class with the named label binds both
// operands.
void bindvekfunction(const resolution& r, zt_tvekinstruction& instruction, const char* text)
{
    for (int i = 0; i < ptr_tvekcontainer.nbclass; i++) {
        zt_tvek* candidate = ptr_tvekcontainer.vekclass[i];
        // On a first pass the class itself is among the candidates, so a call to its own label is
        // found here too.
        const char* rest = iscandidate(r, i) ? qualifiedrest(candidate, text) : nullptr;
        const int label = rest != nullptr ? lookup(candidate->labelname, rest) : -1;
        if (label < 0 || label >= candidate->nblabel)
            continue;
        // Both operands are set together and so come from the same class. When no class has the
        // label, both stay unbound and a later pass tries again.
        setpointer(&instruction.operand[0], ZT_VEK_KINDVEKCLASS, candidate);
        bindlabel(&instruction.operand[1], ZT_VEK_KINDVEKFUNCTION, candidate, candidate->label[label].address);
        return;
    }
}

// The call operands are bound here and nowhere else: a native function by registration, a
// script function by the class that holds its label.
bool resolvecall(const resolution& r, zt_tvekinstruction& instruction, int index, const char* text)
{
    zt_tvekoperand* operand = &instruction.operand[index];
    if (instruction.opcode == kOpcodeCallCFunction && index == 0) {
        // Only the first pass clears the operand. Clearing it later would throw away a native
        // function bound in the meantime.
        if (r.first)
            unbindcall(operand, ZT_VEK_KINDCFUNCTION);
        return true;
    }
    // Parameters that follow the call operands are ordinary ones and take the general steps.
    if (instruction.opcode != kOpcodeCallVekFunction || index > 1)
        return false;
    if (r.first)
        unbindcall(operand, index == 0 ? ZT_VEK_KINDVEKCLASS : ZT_VEK_KINDVEKFUNCTION);
    // Operand 0 must have been handled before this point, because binding operand 1 fills operand
    // 0 as well. The ascending loop in zt_vek_compilesetreference ensures it; in the opposite
    // order the first pass would wipe the class again.
    if (index == 1 && instruction.operand[1].pvalue == nullptr)
        bindvekfunction(r, instruction, text);
    // The answer is true even when nothing was bound, so that no later step treats the text as a
    // number or a variable.
    return true;
}

bool resolvelabel(const resolution& r, zt_tvekoperand* operand, const char* text)
{
    zt_tvek* vekclass = r.vekclass;
    // In a final class the address stored in ivalue decides and the name is not consulted. Only
    // the pointer is made again from it.
    if (r.final) {
        if (operand->kind != ZT_VEK_KINDLABEL)
            return false;
        operand->pvalue = instructionat(vekclass, operand->ivalue);
        return true;
    }
    const int label = lookup(vekclass->labelname, text);
    if (label < 0 || label >= vekclass->nblabel)
        return false;
    bindlabel(operand, ZT_VEK_KINDLABEL, vekclass, vekclass->label[label].address);
    return true;
}

// The characters after "string::" inside the symbol entry itself.
char* literal(char* text)
{
    // The address points into the symbol table, so the table must live as long as the operand and
    // must not be rebuilt after binding. A text shorter than the prefix yields the address of its
    // terminating zero.
    return zt_str_getsize(text) >= kPrefixSize ? text + kPrefixSize : text + zt_str_getsize(text);
}

// Own tables of a compiled class, found by the operand's text.
bool resolveowntext(zt_tvek* vekclass, zt_tvekoperand* operand, char* text)
{
    // The order of the tests is the precedence of the names. For the three label tables the index
    // goes into ivalue, which is what resolveownkind later needs to find the same entry.
    int index = -1;
    if (zt_str_beginscase(text, "string::"))
        setpointer(operand, ZT_VEK_KINDSTRING, literal(text));
    else if (zt_str_cmpcase(text, "this") == 0)
        setpointer(operand, ZT_VEK_KINDTHIS, vekclass);
    else if ((index = lookup(vekclass->stringlabelname, text)) >= 0)
        setvalue(operand, ZT_VEK_KINDSTRINGLABEL, index, stringat(vekclass, index));
    else if ((index = lookup(vekclass->datalabelname, text)) >= 0)
        setvalue(operand, ZT_VEK_KINDDATALABEL, index, dataat(vekclass, index));
    else if ((index = lookup(vekclass->bytelabelname, text)) >= 0)
        setvalue(operand, ZT_VEK_KINDBYTELABEL, index, byteat(vekclass, index));
    else
        return false;
    return true;
}

// Own tables of a loaded class: the stored kind and index decide.
bool resolveownkind(zt_tvek* vekclass, zt_tvekoperand* operand, char* text)
{
    // Addresses from an earlier run mean nothing now, so they are rebuilt from the index. For a
    // literal and "this" the index is unused: the address comes from the symbol text or from the
    // class itself.
    const int index = operand->ivalue;
    switch (operand->kind) {
    case ZT_VEK_KINDSTRING: setpointer(operand, ZT_VEK_KINDSTRING, literal(text)); return true;
    case ZT_VEK_KINDTHIS: setpointer(operand, ZT_VEK_KINDTHIS, vekclass); return true;
    case ZT_VEK_KINDSTRINGLABEL:
        setvalue(operand, ZT_VEK_KINDSTRINGLABEL, index, stringat(vekclass, index));
        return true;
    case ZT_VEK_KINDDATALABEL: setvalue(operand, ZT_VEK_KINDDATALABEL, index, dataat(vekclass, index)); return true;
    case ZT_VEK_KINDBYTELABEL: setvalue(operand, ZT_VEK_KINDBYTELABEL, index, byteat(vekclass, index)); return true;
    // Other kinds name something outside the class, and the caller goes on to variables and other
    // classes.
    default: return false;
    }
}

int findvariable(const zt_tvek* vekclass, const char* text)
{
    zt_tstringarray* names = ptr_tvekcontainer.variablename;
    if (names == nullptr)
        return -1;
    char qualified[ZT_STR_SIZE];
    zt_str_copy(qualified, vekclass->name);
    zt_str_append(qualified, "::");
    zt_str_append(qualified, text);
    // The qualified name comes first, so a variable of the class hides a general one with the same
    // bare name.
    const int index = zt_stringarray_getstringindex(names, qualified);
    return index >= 0 ? index : zt_stringarray_getstringindex(names, text);
}

void bindvariable(zt_tvekoperand* operand, int index)
{
    zt_tvekvalue& entry = ptr_tvekcontainer.variable[index];
    // Types above 2 are reduced to a plain pointer in the table itself, so every later reader of
    // the entry sees 2 as well.
    if (entry.type > ZT_VEK_TYPEPOINTER)
        entry.type = ZT_VEK_TYPEPOINTER;
    // A kind of 0 or above is the index of the variable, which is how later passes recognise a
    // variable operand.
    operand->kind = index;
    operand->ivalue = entry.type;
    operand->fvalue = zt_vek_inttofloat(index);
    // This address points into the variable array. Each pass binds variable operands again, which
    // keeps it right after the array has moved.
    operand->pvalue = &entry.value;
}

// A label, string, data or byte label of a candidate class; false when rest names none.
bool bindclasstable(zt_tvekoperand* operand, zt_tvek* candidate, const char* rest)
{
    int index = lookup(candidate->labelname, rest);
    // A label index is also checked against the label array. If it does not fit, the remaining
    // tables are still tried.
    if (index >= 0 && index < candidate->nblabel)
        bindlabel(operand, ZT_VEK_KINDCLASSLABEL, candidate, candidate->label[index].address);
    else if ((index = lookup(candidate->stringlabelname, rest)) >= 0)
        setvalue(operand, ZT_VEK_KINDCLASSSTRINGLABEL, index, stringat(candidate, index));
    else if ((index = lookup(candidate->datalabelname, rest)) >= 0)
        setvalue(operand, ZT_VEK_KINDCLASSDATALABEL, index, dataat(candidate, index));
    else if ((index = lookup(candidate->bytelabelname, rest)) >= 0)
        setvalue(operand, ZT_VEK_KINDCLASSBYTELABEL, index, byteat(candidate, index));
    else
        return false;
    return true;
}

void bindotherclass(const resolution& r, zt_tvekoperand* operand, const char* text)
{
    for (int i = 0; i < ptr_tvekcontainer.nbclass; i++) {
        if (!iscandidate(r, i))
            continue;
        zt_tvek* candidate = ptr_tvekcontainer.vekclass[i];
        // "class::Foo" binds the record of class Foo itself, while "Foo::run" is left to the
        // qualified lookup below. The first class in registry order that matches wins.
        if (zt_str_beginscase(text, "class::") && zt_str_cmpcase(text + 7, candidate->name) == 0) {
            setpointer(operand, ZT_VEK_KINDCLASS, candidate);
            return;
        }
        const char* rest = qualifiedrest(candidate, text);
        if (rest != nullptr && bindclasstable(operand, candidate, rest))
            return;
    }
}

void resolvevariable(const resolution& r, zt_tvekoperand* operand, const char* text)
{
    // For a compiled class the values hold what the number step read from a name, so they are
    // reset to the constant 0 before the search.
    if (r.first)
        unbind(operand);
    const int index = findvariable(r.vekclass, text);
    // A variable takes precedence over other classes on each pass, even when the operand was bound
    // to another class before.
    if (index >= 0) {
        bindvariable(operand, index);
        return;
    }
    // The variable it named is gone with its class.
    if (operand->kind >= 0)
        unbind(operand);
    // When no candidate matches, the operand keeps what it has: a binding to another class from an
    // earlier pass, or the constant 0.
    bindotherclass(r, operand, text);
}

// Literals, "this" and the class's own tables are bound once and for all by the first pass; a
// variable or class that appears later never captures them.
bool isowntable(int kind) { return kind <= ZT_VEK_KINDSTRING && kind >= ZT_VEK_KINDBYTELABEL; }

// Tries calls, numbers, labels, the class's own tables, variables and other classes, in that
// order. Each step answers whether it took the operand, and the first that did ends the search.
void resolveoperand(const resolution& r, zt_tvekinstruction& instruction, int index)
{
    zt_tvek* vekclass = r.vekclass;
    zt_tvekoperand* operand = &instruction.operand[index];
    char* text = zt_stringarray_getstring(vekclass->symbol, operand->name);
    char empty[1] = {0};
    if (text == nullptr)
        text = empty;
    // The call operands come first: a class or function operand written as a number must never
    // become a constant that the call would take for an address.
    if (resolvecall(r, instruction, index, text) || resolvenumber(r, operand, text) || resolvelabel(r, operand, text))
        return;
    if (!r.first && isowntable(operand->kind))
        return;
    // A class whose values were final before its first pass is bound by the kinds stored in its
    // operands; one that was just compiled is bound by its texts.
    if (r.first && (r.final ? resolveownkind(vekclass, operand, text) : resolveowntext(vekclass, operand, text)))
        return;
    resolvevariable(r, operand, text);
}

// ---------------------------------------------------------------- unbinding

bool within(const void* pointer, const void* base, int64_t size)
{
    // The addresses are compared as numbers, since ordering pointers into different blocks has no
    // defined result. The subtraction runs only when p is not below b, so it cannot wrap, and the
    // address just past the end is not inside.
    const uintptr_t p = reinterpret_cast<uintptr_t>(pointer);
    const uintptr_t b = reinterpret_cast<uintptr_t>(base);
    return base != nullptr && size > 0 && p >= b && p - b < static_cast<uintptr_t>(size);
}

// True when the operand refers to the class or into its code or data.
bool refersto(const zt_tvekoperand* operand, const zt_tvek* vekclass)
{
    const void* p = operand->pvalue;
    // Only kinds that can point into another class are looked at. A label bound to null matches
    // nothing, as it holds no address into the class.
    switch (operand->kind) {
    case ZT_VEK_KINDCLASS:
    case ZT_VEK_KINDVEKCLASS: return p == vekclass;
    case ZT_VEK_KINDCLASSLABEL:
    case ZT_VEK_KINDVEKFUNCTION:
        return within(p, vekclass->instruction, int64_t{vekclass->nbinstruction} * ZT_VEK_INSTRUCTIONSIZE);
    case ZT_VEK_KINDCLASSSTRINGLABEL: return within(p, vekclass->stringpool, vekclass->stringpoolsize);
    case ZT_VEK_KINDCLASSDATALABEL: return within(p, vekclass->data, int64_t{vekclass->nbdata} * 8);
    case ZT_VEK_KINDCLASSBYTELABEL: return within(p, vekclass->bytepool, vekclass->bytepoolsize);
    default: return false;
    }
}

void unbindreference(zt_tvekoperand* operand)
{
    // Call operands keep their kind and are only emptied, so the next pass can bind them to
    // another class. Other operands become the constant 0.
    if (operand->kind == ZT_VEK_KINDVEKCLASS || operand->kind == ZT_VEK_KINDVEKFUNCTION)
        unbindcall(operand, operand->kind);
    else
        unbind(operand);
}

// ---------------------------------------------------------------- optimisation

bool isgenerated(const char* name)
{
    return zt_str_getsize(name) >= kGeneratedPrefixSize && zt_str_beginscase(name, "label@");
}

// What becomes of each label: the index of the label it merges into (itself when it stays), or
// -1 when it is dropped. A generated label that no operand names is dropped; the generated
// labels that stand at one address merge into the first of them.
std::vector<int> labelfates(zt_tvek* vekclass)
{
    std::vector<int> fate(static_cast<size_t>(vekclass->nblabel));
    std::unordered_map<int, int> first;
    for (int i = 0; i < vekclass->nblabel; i++) {
        const char* name = zt_stringarray_getstring(vekclass->labelname, i);
        // Labels written in the script keep this value. They never enter the map below either, so
        // a generated label does not merge into one of them.
        fate[static_cast<size_t>(i)] = i;
        if (!isgenerated(name))
            continue;
        if (lookup(vekclass->symbol, name) < 0) {
            fate[static_cast<size_t>(i)] = -1;
            continue;
        }
        // emplace leaves an existing entry alone, so the first label at an address stays the
        // target. If labels 3 and 5 are both generated, named by an operand and at address 7, both
        // get fate 3.
        const auto found = first.emplace(vekclass->label[i].address, i);
        fate[static_cast<size_t>(i)] = found.first->second;
    }
    return fate;
}

void qualify(char* out, const zt_tvek* vekclass, const char* name)
{
    zt_str_copy(out, vekclass->name);
    zt_str_append(out, "::");
    zt_str_append(out, name);
}

// The name an operand text takes when the label it names merged into another: label B becomes
// A and class name + "::" + B becomes class name + "::" + A.
const char* mergedname(zt_tvek* vekclass, zt_tstringarray* merged, const char* text, char* out)
{
    // With "label@5" merged into "label@2" in class Foo, "label@5" gives "label@2" and
    // "Foo::label@5" gives "Foo::label@2". The answer may be text itself, a name inside the label
    // table or the buffer out, so it has to be used before the next call.
    int entry = lookup(merged, text);
    const char* rest = entry < 0 ? qualifiedrest(vekclass, text) : nullptr;
    if (rest != nullptr)
        entry = lookup(merged, rest);
    if (entry < 0)
        return text;
    // The user value is an index into the label table as it was before optimisation, so this must
    // run before keeplabels renumbers the labels.
    const char* kept =
        zt_stringarray_getstring(vekclass->labelname, static_cast<int>(zt_stringarray_getuservalue(merged, entry)));
    if (rest == nullptr)
        return kept;
    qualify(out, vekclass, kept);
    return out;
}

// The symbol table made again in the same order, with the names of merged labels replaced, so
// that every operand keeps its entry.
void renamesymbols(zt_tvek* vekclass, zt_tstringarray* merged)
{
    zt_tstringarray* old = vekclass->symbol;
    zt_tstringarray* renamed = zt_stringarray_new();
    char qualified[ZT_STR_SIZE];
    for (int i = 0; i < zt_stringarray_getnbstring(old); i++) {
        const int entry = zt_vek_compileinternsymbol(
            renamed, mergedname(vekclass, merged, zt_stringarray_getstring(old, i), qualified));
        // The instruction and operand numbers kept with each entry are carried over, since a new
        // entry does not have them.
        zt_stringarray_setuservalue(renamed, entry, zt_stringarray_getuservalue(old, i));
        zt_stringarray_setuserid(renamed, entry, zt_stringarray_getuserid(old, i));
    }
    // An unchanged text is passed on as a pointer into the old table, so the table can go only
    // after the last entry is copied.
    zt_stringarray_free(old);
    vekclass->symbol = renamed;
}

// The labels that stay, in their order.
void keeplabels(zt_tvek* vekclass, const std::vector<int>& fate)
{
    zt_tstringarray* names = zt_stringarray_new();
    int count = 0;
    for (int i = 0; i < vekclass->nblabel; i++) {
        if (fate[static_cast<size_t>(i)] != i)
            continue;
        // The write position never passes the read position, so the array can be closed up in
        // place. The names are inserted in the same order, which keeps name i and label i
        // together.
        vekclass->label[count++] = vekclass->label[i];
        zt_stringarray_insertstring(names, zt_stringarray_getstring(vekclass->labelname, i));
    }
    zt_stringarray_free(vekclass->labelname);
    vekclass->labelname = names;
    vekclass->nblabel = count;
}

// ---------------------------------------------------------------- end of compilation

void checkopentype()
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    if (vek.currenttype == -1)
        return;
    zt_vek_error("Error: 'type' used without 'endtype'", nullptr, vek.linenumber);
    vek.currenttype = -1;
    // The error flag makes zt_vek_finishprecompilation free the class and answer null.
    vek.error = 1;
}

void freesource()
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    if (vek.source != nullptr)
        zt_winbox_texteditorfree(vek.source);
    vek.source = nullptr;
}

void resetcompilestate()
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    vek.compileclass = nullptr;
    vek.sourcepos = vek.linenumber = vek.sourceline = 0;
    vek.ifdefskip = vek.ifdefskiplevel = vek.ifdeflevel = vek.stringblocklevel = 0;
    vek.firstdefine = vek.firstconst = vek.firsttemplate = vek.firstdeclaration = 0;
    vek.firsttype = vek.firstclasstype = vek.firstclassuse = 0;
    vek.enummode = vek.enumvalue = 0;
    // These two are indices where 0 is a valid entry, so -1 stands for none open.
    vek.currentfunction = vek.currenttype = -1;
    vek.functionreturned = 0;
    vek.nextdregister = vek.nextfregister = vek.nextaregister = kFirstLocalRegister;
    // The error flag is cleared here as well, so the outcome of a compilation has to be read
    // before this function runs.
    vek.nbstringlocal = vek.nexttemporary = vek.error = vek.nblabel = vek.bracketdepth = 0;
}

} // namespace

// Answers the finished class, or null when there was none or the compilation had errors. The
// temporary tables, the source and the compile state are cleared in each of these cases.
zt_tvek* zt_vek_finishprecompilation()
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    zt_tvek* vekclass = vek.compileclass;
    if (vekclass != nullptr) {
        // Optimising must come before binding: it can replace the symbol table, into which bound
        // literals point, and it renumbers the labels.
        zt_vek_optimize(vekclass);
        // Jumps of a compiled class must name their targets; a loaded one keeps its addresses.
        if (vek.error == 0 && (vekclass->flags & ZT_VEK_FLAGFINAL) == 0)
            zt_vek_compilecheckjumps(vekclass);
        // The class has to be in the registry before the references are set, because that pass
        // runs over the registry alone.
        zt_vek_addcontainer(vekclass);
        zt_vek_compilestockparam(vekclass);
        // After an error the other classes are not resolved again here, so none of them picks up
        // an address in a class that is about to be freed.
        if (vek.error == 0)
            zt_vek_compilesetreferenceall();
    }
    if (vekclass != nullptr)
        checkopentype();
    zt_vek_compilefreetables();
    freesource();
    zt_vek_compilefreependinglines();
    if (vekclass != nullptr) {
        // Each compiled class gets a link group of its own.
        zt_vek_addlink(zt_vek_newlink(), vekclass);
        if (vek.error != 0) {
            zt_vek_free(vekclass);
            vekclass = nullptr;
        }
    }
    // This comes last, since it clears the error flag tested just above.
    resetcompilestate();
    return vekclass;
}

void zt_vek_compilesetreference(zt_tvek* vekclass)
{
    if (vekclass == nullptr)
        return;
    // The flags are read once, so all operands of a pass see the same state. A freshly compiled
    // class is first and not final, one that arrives with final values is first and final, and
    // every later pass is final only.
    const resolution r{vekclass, zt_vek_getclassindex(vekclass), zt_vek_findlink(vekclass),
                       (vekclass->flags & ZT_VEK_FLAGRESOLVED) == 0, (vekclass->flags & ZT_VEK_FLAGFINAL) != 0};
    for (int i = 0; i < vekclass->nbinstruction; i++) {
        zt_tvekinstruction& instruction = vekclass->instruction[i];
        for (int k = 0; k < instruction.nboperand; k++)
            resolveoperand(r, instruction, k);
        // The handler is looked up on each pass. An opcode without one is reported, and the pass
        // still goes on with the remaining instructions.
        instruction.execute = zt_vek_compilegetexecute(instruction.opcode);
        if (instruction.execute == nullptr)
            zt_vek_error("Internal error", "In function zt_vek_compilesetreference(), error #0", 0);
    }
    // From here on constants keep their values and labels their stored addresses, whatever their
    // texts say.
    vekclass->flags |= ZT_VEK_FLAGFINAL | ZT_VEK_FLAGRESOLVED;
}

void zt_vek_compilesetreferenceall()
{
    // Classes resolved before are visited too, because variable addresses may have changed and a
    // new class may supply names they lacked.
    for (int i = 0; i < ptr_tvekcontainer.nbclass; i++)
        zt_vek_compilesetreference(ptr_tvekcontainer.vekclass[i]);
}

void zt_vek_optimize(zt_tvek* vekclass)
{
    if (vekclass == nullptr || vekclass->labelname == nullptr)
        return;
    // The fates use the old label indices, so the symbols are renamed first and the labels removed
    // last.
    const std::vector<int> fate = labelfates(vekclass);
    zt_tstringarray* merged = zt_stringarray_new();
    for (int i = 0; i < vekclass->nblabel; i++)
        if (fate[static_cast<size_t>(i)] >= 0 && fate[static_cast<size_t>(i)] != i)
            zt_stringarray_setuservalue(
                merged, zt_stringarray_insertstring(merged, zt_stringarray_getstring(vekclass->labelname, i)),
                static_cast<uint32_t>(fate[static_cast<size_t>(i)]));
    // Without a merged label the symbol table stays as it is.
    if (zt_stringarray_getnbstring(merged) > 0)
        renamesymbols(vekclass, merged);
    zt_stringarray_free(merged);
    keeplabels(vekclass, fate);
}

void zt_vek_addcontainer(zt_tvek* vekclass)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    const int n = vek.nbclass;
    vek.vekclass = static_cast<zt_tvek**>(reallocate(vek.vekclass, int64_t{n + 1} * int64_t{sizeof(zt_tvek*)}));
    // New classes go to the end. iscandidate relies on this order to tell later classes from
    // earlier ones.
    vek.vekclass[n] = vekclass;
    vek.nbclass = n + 1;
}

namespace {
// A stack left with entries when the last class goes: the report, then the console window (where
// the toolkit is installed) so that the developer sees it before the program goes on.
void stackleft(const char* message)
{
    zt_vek_error(message, "No classes", 0);
    zt_winbox_consol(-1, -1);
}
} // namespace

// Takes the class out of the registry without freeing it. When the registry is empty afterwards,
// the registry array and both stacks are released.
void zt_vek_deletecontainer(zt_tvek* vekclass)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    const int index = zt_vek_getclassindex(vekclass);
    if (index >= 0) {
        // The entries behind close the gap and keep their order. With four classes and index 1
        // removed, two pointers move.
        std::memmove(&vek.vekclass[index], &vek.vekclass[index + 1],
                     sizeof(zt_tvek*) * static_cast<size_t>(vek.nbclass - index - 1));
        vek.nbclass--;
    }
    // The stacks are shared by all classes, so they stay while one is left.
    if (vek.nbclass != 0)
        return;
    release(vek.vekclass);
    vek.vekclass = nullptr;
    // The positions are saved first because releasing the stack sets its position to 0, and the
    // report below would then find nothing left over.
    const int stackpos = vek.stackpos;
    const int stackdatapos = vek.stackdatapos;
    if (vek.stack != nullptr) {
        release(vek.stack);
        vek.stack = nullptr;
        vek.stacksize = vek.stackpos = 0;
    }
    if (vek.stackdata != nullptr) {
        if (stackdatapos != 0)
            stackleft("Error: zt_vek_deletecontainer() stackdata not empty");
        if (stackpos != 0)
            stackleft("Error: zt_vek_deletecontainer() stack not empty");
        release(vek.stackdata);
        vek.stackdata = nullptr;
        vek.stackdatasize = vek.stackdatapos = 0;
    }
}

// Must run while the class still has its arrays, since refersto compares addresses with their
// bounds.
void zt_vek_unbindclass(const zt_tvek* vekclass)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    for (int c = 0; c < vek.nbclass; c++) {
        zt_tvek* other = vek.vekclass[c];
        // The operands of the class itself are skipped, as they go away with it.
        if (other == vekclass)
            continue;
        for (int i = 0; i < other->nbinstruction; i++) {
            zt_tvekinstruction& instruction = other->instruction[i];
            for (int k = 0; k < instruction.nboperand; k++)
                if (refersto(&instruction.operand[k], vekclass))
                    unbindreference(&instruction.operand[k]);
        }
    }
}

int zt_vek_isnativeoperand(const zt_tvekinstruction* instruction, int operand)
{
    return instruction != nullptr && instruction->opcode == kOpcodeCallCFunction && operand == 0 ? 1 : 0;
}

int zt_vek_isconstoperand(const zt_tvekoperand* operand)
{
    // An operand whose name was not found holds the integer constant 0, so it answers 1 here as
    // well.
    return operand != nullptr && (operand->kind == ZT_VEK_KINDINT || operand->kind == ZT_VEK_KINDFLOAT) ? 1 : 0;
}

void zt_vek_error(const char* message, const char* text, int line)
{
    // The source line comes from the compile state, while the line number is the one the caller
    // gives.
    zt_vek_compilereport(message, {ptr_tvekcontainer.sourceline, line}, text, nullptr);
}

// ---------------------------------------------------------------- script bindings

namespace {

// Argument index as a class; a null class is reported as the script's error.
zt_tvek* classargument(int index, int line) { return zt_vek_requiredargument<zt_tvek>(index, kFile, line); }

// Each row pairs the name a script calls with its wrapper. The wrappers take no parameters; they
// fetch the script's arguments by index. The names are spelled as scripts use them, so correcting
// a spelling such as "loadchunck" would break those scripts.
const zt_tvekbinding kBindings[] = {
    // Pointer functions, then float, long and int functions, as the runtime publishes them.
    {"zt_vek_getparentclass", zt_gvek_getparentclass},
    {"zt_vek_finishprecompilation", zt_gvek_finishprecompilation},
    {"zt_vek_compile", zt_gvek_compile},
    {"zt_vek_load", zt_gvek_load},
    {"zt_vek_loadchunck", zt_gvek_loadchunck},
    {"zt_vek_getindexedclass", zt_gvek_getindexedclass},
    {"zt_vek_getnamedclass", zt_gvek_getnamedclass},
    {"zt_vek_getclassname", zt_gvek_getclassname},
    {"zt_vek_getvariablename", zt_gvek_getvariablename},
    {"zt_vek_getvariablevoid", zt_gvek_getvariablevoid},
    {"zt_vek_getvariablearesult", zt_gvek_getvariablearesult},
    {"zt_vek_getclonedvarvoid", zt_gvek_getclonedvarvoid},
    {"zt_vek_getvariablefloat", zt_gvek_getvariablefloat},
    {"zt_vek_getvariablefresult", zt_gvek_getvariablefresult},
    {"zt_vek_getclonedvarfloat", zt_gvek_getclonedvarfloat},
    {"zt_vek_getvariablelong", zt_gvek_getvariablelong},
    {"zt_vek_getvariablelresult", zt_gvek_getvariablelresult},
    {"zt_vek_getclonedvarlong", zt_gvek_getclonedvarlong},
    {"zt_vek_ginstall", zt_gvek_ginstall},
    {"zt_vek_install", zt_gvek_install},
    {"zt_vek_uninstall", zt_gvek_uninstall},
    {"zt_vek_setparentclass", zt_gvek_setparentclass},
    {"zt_vek_readrawline", zt_gvek_readrawline},
    {"zt_vek_unicodereadrawline", zt_gvek_unicodereadrawline},
    {"zt_vek_readvirtualrawline", zt_gvek_readvirtualrawline},
    {"zt_vek_unicodereadvirtualrawline", zt_gvek_unicodereadvirtualrawline},
    {"zt_vek_readwbtexteditorline", zt_gvek_readwbtexteditorline},
    {"zt_vek_readline", zt_gvek_readline},
    {"zt_vek_unicodereadline", zt_gvek_unicodereadline},
    {"zt_vek_readvirtualline", zt_gvek_readvirtualline},
    {"zt_vek_unicodereadvirtualline", zt_gvek_unicodereadvirtualline},
    {"zt_vek_getfield", zt_gvek_getfield},
    {"zt_vek_unicodegetfield", zt_gvek_unicodegetfield},
    {"zt_vek_lexicalgetsymbol", zt_gvek_lexicalgetsymbol},
    {"zt_vek_lexicalgetexpression", zt_gvek_lexicalgetexpression},
    {"zt_vek_precompile", zt_gvek_precompile},
    {"zt_vek_loadprecompiledheader", zt_gvek_loadprecompiledheader},
    {"zt_vek_saveprecompiledheader", zt_gvek_saveprecompiledheader},
    {"zt_vek_save", zt_gvek_save},
    {"zt_vek_savechunck", zt_gvek_savechunck},
    {"zt_vek_saveall", zt_gvek_saveall},
    {"zt_vek_saveallchunck", zt_gvek_saveallchunck},
    {"zt_vek_free", zt_gvek_free},
    {"zt_vek_freelink", zt_gvek_freelink},
    {"zt_vek_freeall", zt_gvek_freeall},
    {"zt_vek_getnbclass", zt_gvek_getnbclass},
    {"zt_vek_getcurrentclass", zt_gvek_getcurrentclass},
    {"zt_vek_getnbadress", zt_gvek_getnbadress},
    {"zt_vek_setuserbreakpoint", zt_gvek_setuserbreakpoint},
    {"zt_vek_setbreakpoint", zt_gvek_setbreakpoint},
    {"zt_vek_resetnbexecutedinstruction", zt_gvek_resetnbexecutedinstruction},
    {"zt_vek_getnbexecutedinstruction", zt_gvek_getnbexecutedinstruction},
    {"zt_vek_disassemble", zt_gvek_disassemble},
    {"zt_vek_disassembletofile", zt_gvek_disassembletofile},
    {"zt_vek_getlabeladress", zt_gvek_getlabeladress},
    {"zt_vek_registerintfunction", zt_gvek_registerintfunction},
    {"zt_vek_registerfloatfunction", zt_gvek_registerfloatfunction},
    {"zt_vek_registerlongfunction", zt_gvek_registerlongfunction},
    {"zt_vek_registervoidfunction", zt_gvek_registervoidfunction},
    {"zt_vek_modifyconstint", zt_gvek_modifyconstint},
    {"zt_vek_modifyconstfloat", zt_gvek_modifyconstfloat},
    {"zt_vek_modifyconstlong", zt_gvek_modifyconstlong},
    {"zt_vek_modifyconstvoid", zt_gvek_modifyconstvoid},
    {"zt_vek_getnbvariable", zt_gvek_getnbvariable},
    {"zt_vek_getnamedvariable", zt_gvek_getnamedvariable},
    {"zt_vek_getvariabletype", zt_gvek_getvariabletype},
    {"zt_vek_getindexedvariabletype", zt_gvek_getindexedvariabletype},
    {"zt_vek_getvariableint", zt_gvek_getvariableint},
    {"zt_vek_setvariableint", zt_gvek_setvariableint},
    {"zt_vek_setvariablefloat", zt_gvek_setvariablefloat},
    {"zt_vek_setvariablelong", zt_gvek_setvariablelong},
    {"zt_vek_setvariablevoid", zt_gvek_setvariablevoid},
    {"zt_vek_getvariabledresult", zt_gvek_getvariabledresult},
    {"zt_vek_getargumenttype", zt_gvek_getargumenttype},
    {"zt_vek_getargument", zt_gvek_getargument},
    {"zt_vek_getargumentstringonly", zt_gvek_getargumentstringonly},
    {"zt_vek_getargumentstring", zt_gvek_getargumentstring},
    {"zt_vek_getargumentint", zt_gvek_getargumentint},
    {"zt_vek_getargumentfloat", zt_gvek_getargumentfloat},
    {"zt_vek_getargumentlong", zt_gvek_getargumentlong},
    {"zt_vek_getargumentvoid", zt_gvek_getargumentvoid},
    {"zt_vek_setargument", zt_gvek_setargument},
    {"zt_vek_setargumentint", zt_gvek_setargumentint},
    {"zt_vek_setargumentfloat", zt_gvek_setargumentfloat},
    {"zt_vek_setargumentlong", zt_gvek_setargumentlong},
    {"zt_vek_setargumentvoid", zt_gvek_setargumentvoid},
    {"zt_vek_pluginargumentbegin", zt_gvek_pluginargumentbegin},
    {"zt_vek_pluginargumentend", zt_gvek_pluginargumentend},
    {"zt_vek_ispluginargument", zt_gvek_ispluginargument},
    {"zt_vek_getsizeclonedvar", zt_gvek_getsizeclonedvar},
    {"zt_vek_restoreclonedvar", zt_gvek_restoreclonedvar},
    {"zt_vek_restorenovoidclonedvar", zt_gvek_restorenovoidclonedvar},
    {"zt_vek_clonevar", zt_gvek_clonevar},
    {"zt_vek_getnbclonedvar", zt_gvek_getnbclonedvar},
    {"zt_vek_getnamedclonedvar", zt_gvek_getnamedclonedvar},
    {"zt_vek_getclonedvarint", zt_gvek_getclonedvarint},
    {"zt_vek_setclonedvarint", zt_gvek_setclonedvarint},
    {"zt_vek_setclonedvarfloat", zt_gvek_setclonedvarfloat},
    {"zt_vek_setclonedvarlong", zt_gvek_setclonedvarlong},
    {"zt_vek_setclonedvarvoid", zt_gvek_setclonedvarvoid},
    {"zt_vek_pushint", zt_gvek_pushint},
    {"zt_vek_pushfloat", zt_gvek_pushfloat},
    {"zt_vek_pushlong", zt_gvek_pushlong},
    {"zt_vek_pushvoid", zt_gvek_pushvoid},
    {"zt_vek_popint", zt_gvek_popint},
    {"zt_vek_popfloat", zt_gvek_popfloat},
    {"zt_vek_poplong", zt_gvek_poplong},
    {"zt_vek_popvoid", zt_gvek_popvoid},
    {"zt_vek_displaystatus", zt_gvek_displaystatus},
    {"zt_vek_execute", zt_gvek_execute},
};

} // namespace

// A function without a row in the table is not registered here, so a new wrapper needs its own
// row.
int zt_vek_ginstall(zt_tvek* vekclass) { return zt_vek_registerbindings(vekclass, kBindings); }

int zt_gvek_ginstall() { return zt_vek_ginstallbinding(zt_vek_ginstall, kFile, __LINE__); }

int zt_gvek_install()
{
    zt_vek_install();
    return 0;
}

// The module keeps its state until the classes are freed by their owners.
int zt_gvek_uninstall() { return 0; }

void* zt_gvek_getparentclass()
{
    // The line is passed from each wrapper so that a report about a null class points to the
    // function the script called. The wrapper then answers null without going further.
    zt_tvek* vekclass = classargument(0, __LINE__);
    return vekclass != nullptr ? zt_vek_getparentclass(vekclass) : nullptr;
}

int zt_gvek_setparentclass()
{
    zt_tvek* vekclass = classargument(0, __LINE__);
    // Argument 1 is the wrapper object and argument 2 the function that deletes it. Scripts pass
    // functions as plain pointers, hence the cast, and the function must really take one pointer
    // and return nothing.
    if (vekclass != nullptr)
        zt_vek_setparentclass(vekclass, zt_vek_argumentvoid(1),
                              reinterpret_cast<void (*)(void*)>(zt_vek_argumentvoid(2)));
    return 0;
}

void* zt_gvek_finishprecompilation() { return zt_vek_finishprecompilation(); }

// The temporary argument object lives until the whole expression is done, so its text is valid
// during the load.
void* zt_gvek_load() { return zt_vek_load(zt_tvekstringargument(0).text); }

void* zt_gvek_loadchunck()
{
    return zt_vek_loadchunck(zt_vek_argumentint(0), zt_vek_argumentint(1), zt_vek_argumentint(2));
}

int zt_gvek_save()
{
    zt_tvek* vekclass = classargument(0, __LINE__);
    // The name is a variable of its own so that its text lasts through the call. It is read before
    // the class is tested, so this happens for a null class as well.
    const zt_tvekstringargument name(1);
    return vekclass != nullptr ? zt_vek_save(vekclass, name.text) : 0;
}

int zt_gvek_savechunck()
{
    // A null class skips the write, and the script gets 0 either way.
    if (zt_tvek* vekclass = classargument(0, __LINE__))
        zt_vek_savechunck(vekclass, zt_vek_argumentint(1));
    return 0;
}

int zt_gvek_saveall() { return zt_vek_saveall(zt_tvekstringargument(0).text); }

int zt_gvek_saveallchunck()
{
    // The script gets 0 whatever happens during the write.
    zt_vek_saveallchunck(zt_vek_argumentint(0));
    return 0;
}
