/*
 * Manages compiled Vek classes after compilation: reference-counted freeing, link groups that are
 * freed together, lookups, run-to breakpoints, and disassembly to text or to a listing file, with
 * script bindings at the end. The state is shared through ptr_tvekcontainer, which holds the class
 * registry, the variable table and the groups. Public frees count references down and end in
 * destroy, which must take the class out of every shared table before its record goes. Once a free
 * has destroyed classes, the variable table is dropped if no class remains, and references are set
 * again across the remaining ones. Variable indices and link numbers are plain positions, so a
 * removal renumbers the later ones.
 */
#include "engine/script/zt_vekclass.hpp"

#include <cstring>

#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_stringarray.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filereplace.hpp"
#include "engine/files/zt_texteditor.hpp"
#include "engine/script/zt_vek.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/script/zt_vekcompiler.hpp"
#include "engine/script/zt_vekresolve.hpp"

namespace {

constexpr const char kFile[] = "zt_vekclass.cpp";

// Listing layout: keyword column and source-comment column.
constexpr int kKeywordWidth = 21;
// Label lines are padded to this width before their source comment; instruction lines get theirs
// straight after the last operand.
constexpr int kLabelWidth = 57;
constexpr int kPrefixSize = 8; // "string::"

// These numbers are row positions in ptr_tvekcompiler, the table keyword reads names from, so they
// have to change whenever rows are inserted or moved there.
constexpr int kOpcodeCallFunction = 4;
constexpr int kOpcodeCallVekFunction = 5;
constexpr int kOpcodeGoto = 2;
constexpr int kOpcodeGosub = 3;
// Twelve opcodes in a row, 36 to 47, that carry their jump target in operand 2; isconsttarget
// tests them as a range, so they must stay contiguous.
constexpr int kOpcodeIfFirst = 36;
constexpr int kOpcodeIfLast = 47;
constexpr int kOpcodeCallCFunction = 77;

// Indexed directly by an operand's fieldtype, so the order has to follow the numbering of the
// field types. A type past the end gets no suffix, because appendfield stops at kNbFieldWord.
const char* const kFieldWords[] = {
    "",        ".int",   ".float",  ".longvoid", ".int8",   ".uint8",   ".int16",
    ".uint16", ".int32", ".uint32", ".int64",    ".uint64", ".float32", ".float64",
};
constexpr int kNbFieldWord = static_cast<int>(sizeof(kFieldWords) / sizeof(kFieldWords[0]));

void* reallocate(void* block, int64_t size)
{
    return zt_mem_reallocdebug(block, static_cast<unsigned int>(size), kFile, __LINE__);
}

void release(void* block) { zt_mem_deallocdebug(block, kFile, __LINE__); }

// ---------------------------------------------------------------- link groups

// Takes group link out of the list; its member array stays with the caller.
zt_tveklink detachlink(int link)
{
    // The group is copied out before the memmove overwrites its slot. Groups after it move down by
    // one, so with 4 groups, detaching 1 moves two entries and the old group 2 answers to 1. When
    // the last group goes, the array is released and the pointer nulled, which lets zt_vek_newlink
    // start again from a null block.
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    const zt_tveklink group = vek.link[link];
    std::memmove(&vek.link[link], &vek.link[link + 1],
                 sizeof(zt_tveklink) * static_cast<size_t>(vek.nblink - link - 1));
    if (--vek.nblink == 0) {
        release(vek.link);
        vek.link = nullptr;
    }
    return group;
}

// Removes every entry of vekclass from group; true when the group is empty afterwards.
bool removemember(zt_tveklink& group, const zt_tvek* vekclass)
{
    // Compacts in place: kept never runs ahead of i, so an entry is read before its slot is
    // reused, and the order survives. From {A, B, A}, removing A leaves {B} and kept is 1. A group
    // that was empty from the start also answers true.
    int kept = 0;
    for (int i = 0; i < group.nbclass; i++)
        if (group.vekclass[i] != vekclass)
            group.vekclass[kept++] = group.vekclass[i];
    group.nbclass = kept;
    return kept == 0;
}

// A freed class leaves every group that holds it, and groups left empty are deleted, so no
// group keeps a pointer to a freed class.
void unlinkeverywhere(const zt_tvek* vekclass)
{
    // After a deletion the next group has slid into the same position, so link advances only when
    // the group stays. Groups that were created but not yet filled are deleted by this pass too.
    int link = 0;
    while (link < ptr_tvekcontainer.nblink) {
        if (removemember(ptr_tvekcontainer.link[link], vekclass))
            zt_vek_deletelink(link);
        else
            link++;
    }
}

// ---------------------------------------------------------------- freeing

void lowerindices(int32_t* indices, int count, int removed)
{
    // Only indices above the removed one move: with 12 removed, 15 becomes 14 and 9 stays 9.
    for (int i = 0; i < count; i++)
        if (indices[i] > removed)
            indices[i]--;
}

// Names and values are parallel arrays addressed by the same index, so both must close the gap
// together. Callers then have to lower the indices held by classes, or those would point one
// variable too far.
void removevariable(int index)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    zt_stringarray_deletestring(vek.variablename, index);
    std::memmove(&vek.variable[index], &vek.variable[index + 1],
                 sizeof(zt_tvekvalue) * static_cast<size_t>(vek.nbvariable - index - 1));
    vek.nbvariable--;
}

// The class's variables leave the table one after the other; the later indices of this class
// and of every registered class move down with them.
void removeclassvariables(zt_tvek* vekclass)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    // Indices below ZT_VEK_NBREGISTERVARIABLE are the registers, which belong to no single class
    // and stay in the table.
    for (int i = 0; i < vekclass->nbvariable; i++) {
        const int index = vekclass->variable[i];
        if (index < ZT_VEK_NBREGISTERVARIABLE || index >= vek.nbvariable)
            continue;
        removevariable(index);
        // The rest of this class's own list is lowered separately because destroy has already
        // taken the class out of the registry, so the loop over registered classes doesn't reach
        // it. Without this step the next turn would remove the wrong variable: for own variables
        // 300 and 305, removing 300 turns 305 into 304 before it is read.
        lowerindices(vekclass->variable + i + 1, vekclass->nbvariable - i - 1, index);
        for (int c = 0; c < vek.nbclass; c++)
            lowerindices(vek.vekclass[c]->variable, vek.vekclass[c]->nbvariable, index);
    }
}

// A run-to breakpoint in a freed class would stop in whatever class later takes its place.
void forgetbreakpoint(const zt_tvek* vekclass)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    if (vek.debuggerclass != vekclass)
        return;
    // The mark belongs to the class pointer, so clearing the pointer is enough to forget it. The
    // state drops back to a plain run only from run-to; a trace asked for by zt_vek_setbreakpoint
    // stays in force.
    vek.debuggerclass = nullptr;
    if (vek.debuggerstate == ZT_VEK_DEBUGRUNTO)
        vek.debuggerstate = ZT_VEK_DEBUGRUN;
}

// Frees one class whatever its count: registry, variables, groups, references of other
// classes, wrapper and record.
void destroy(zt_tvek* vekclass)
{
    // The order matters: the registry comes first because removeclassvariables relies on the class
    // being out of it, and the record comes last because the steps between still read its variable
    // list, parent and parentdelete. Reference counts are not looked at here, so callers decide
    // beforehand. Setting the remaining classes' references again is also left to the callers, so
    // that a group needs it only once.
    zt_vek_deletecontainer(vekclass);
    removeclassvariables(vekclass);
    unlinkeverywhere(vekclass);
    zt_vek_unbindclass(vekclass);
    forgetbreakpoint(vekclass);
    if (vekclass->parent != nullptr && vekclass->parentdelete != nullptr)
        vekclass->parentdelete(vekclass->parent);
    zt_vek_freeclass(vekclass);
}

void freevariables()
{
    // The pointers and the count are reset together, so the table reads as empty afterwards and
    // index checks against nbvariable reject every index.
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    if (vek.variablename != nullptr)
        zt_stringarray_free(vek.variablename);
    release(vek.variable);
    vek.variablename = nullptr;
    vek.variable = nullptr;
    vek.nbvariable = 0;
}

void freevariablesifempty()
{
    if (ptr_tvekcontainer.nbclass == 0)
        freevariables();
}

// Drops one reference of a class that is still registered; frees it at 0.
void dropreference(zt_tvek* vekclass)
{
    // The pointer is looked up before it is read, because the class may already be gone: a class
    // listed twice in its group with a count of 1 is destroyed by the first entry, and the second
    // one ends here. The lookup compares addresses only and doesn't touch the record.
    if (zt_vek_getclassindex(vekclass) < 0)
        return;
    if (--vekclass->refcount <= 0)
        destroy(vekclass);
}

// ---------------------------------------------------------------- disassembly

const char* keyword(int opcode) { return opcode >= 0 && opcode < ZT_VEK_NBOPCODE ? ptr_tvekcompiler[opcode].name : ""; }

// Gives an empty string where the symbol table has no name, so the result can be appended or
// measured without a null test.
const char* symbolname(zt_tvek* vekclass, const zt_tvekoperand* operand)
{
    const char* text = zt_stringarray_getstring(vekclass->symbol, operand->name);
    return text != nullptr ? text : "";
}

// Writes the field access the way the source spells it: offset 8 with the word ".int" gives
// ".8.int". An operand without a field adds nothing.
void appendfield(char* text, const zt_tvekoperand* operand)
{
    if (operand->fieldtype <= ZT_VEK_FIELDNONE || operand->fieldtype >= kNbFieldWord)
        return;
    zt_str_append(text, ".");
    zt_str_appenddec(text, operand->fieldoffset);
    zt_str_append(text, kFieldWords[operand->fieldtype]);
}

// Shows the value the variable holds at the moment of the call, so the same instruction can
// disassemble differently during a run. Types other than int, float and pointer add nothing. A
// negative index is excluded by appendvalue before it gets here.
void appendvariablevalue(char* text, int index)
{
    if (index >= ptr_tvekcontainer.nbvariable)
        return;
    const zt_tvekvalue& value = ptr_tvekcontainer.variable[index];
    if (value.type == ZT_VEK_TYPEINT)
        zt_str_appenddec(text, value.value.i);
    else if (value.type == ZT_VEK_TYPEFLOAT)
        zt_str_appendfloat(text, value.value.f);
    else if (value.type == ZT_VEK_TYPEPOINTER)
        zt_str_appendlonghex(text, value.value.l);
}

// The last test is a range: every kind numbered at or below ZT_VEK_KINDVEKFUNCTION shows its
// integer. A new kind added under that number is shown as an integer as well.
bool showsint(int kind)
{
    return kind == ZT_VEK_KINDINT || kind == ZT_VEK_KINDLABEL || kind == ZT_VEK_KINDCLASSLABEL ||
           kind <= ZT_VEK_KINDVEKFUNCTION;
}

// The sign of kind separates two meanings: zero and above is an index into the variable table,
// below zero names a kind of constant whose value sits in the operand itself. Constants that are
// neither integers nor floats are printed as a hexadecimal pointer.
void appendvalue(char* text, const zt_tvekoperand* operand)
{
    if (operand->kind >= 0)
        appendvariablevalue(text, operand->kind);
    else if (showsint(operand->kind))
        zt_str_appenddec(text, operand->ivalue);
    else if (operand->kind == ZT_VEK_KINDFLOAT)
        zt_str_appendfloat(text, operand->fvalue);
    else
        zt_str_appendlonghex(text, reinterpret_cast<int64_t>(operand->pvalue));
}

// First label (in label order) standing at address, -1 when none.
int labelat(const zt_tvek* vekclass, int address)
{
    for (int i = 0; i < vekclass->nblabel; i++)
        if (vekclass->label[i].address == address)
            return i;
    return -1;
}

bool iscall(const zt_tvekinstruction& instruction)
{
    const int opcode = instruction.opcode;
    // The operand count is part of the test because describe reads operand 0 as the called
    // function without checking again.
    return instruction.nboperand > 0 &&
           (opcode == kOpcodeCallFunction || opcode == kOpcodeCallVekFunction || opcode == kOpcodeCallCFunction);
}

// what: the keyword, or the called function with its result kind; answers the first operand
// of the listed operands.
int describe(zt_tvek* vekclass, const zt_tvekinstruction& instruction, char* what)
{
    // A call to a function named f with an ivalue of 1 gives "f(1)" and the list then starts after
    // the function operand; any other instruction gives its keyword and lists from operand 0.
    // Calls of Vek functions start at 2, so their operand 1 is left out of the list.
    if (!iscall(instruction)) {
        zt_str_copy(what, keyword(instruction.opcode));
        return 0;
    }
    const zt_tvekoperand* function = &instruction.operand[0];
    zt_str_copy(what, symbolname(vekclass, function));
    appendfield(what, function);
    zt_str_append(what, "(");
    zt_str_appenddec(what, function->ivalue);
    zt_str_append(what, ")");
    return instruction.opcode == kOpcodeCallVekFunction ? 2 : 1;
}

void listoperands(zt_tvek* vekclass, const zt_tvekinstruction& instruction, int first, char* operands)
{
    // Each operand comes out as name, field and value, such as "x(5)", with commas only between
    // them. When first is at or past the operand count, as for a call without arguments, nothing
    // is added. The text is only appended to, so the caller clears it first.
    for (int i = first; i < instruction.nboperand; i++) {
        const zt_tvekoperand* operand = &instruction.operand[i];
        if (i > first)
            zt_str_append(operands, ",");
        zt_str_append(operands, symbolname(vekclass, operand));
        appendfield(operands, operand);
        zt_str_append(operands, "(");
        appendvalue(operands, operand);
        zt_str_append(operands, ")");
    }
}

// Line index of the source text, null when the document has no such line.
const char* sourcetextline(const zt_tvek* vekclass, int index)
{
    // The index counts from 0 while the stored source lines count from 1, so callers pass the line
    // minus 1. A stored line of 0 becomes -1 and is answered with null.
    if (vekclass->sourcetext == nullptr || index < 0 || index >= zt_winbox_texteditorgetnbline(vekclass->sourcetext))
        return nullptr;
    char* text = nullptr;
    zt_winbox_texteditorgetline(vekclass->sourcetext, &text, nullptr, nullptr, index);
    return text;
}

// True when the instruction at address starts a new line of the source text.
bool startsline(const zt_tvek* vekclass, int address)
{
    // One source line can give several instructions, and this keeps its text from being repeated
    // on each of them. The test for address 0 comes first so that the instruction at -1 is not
    // read.
    return vekclass->sourcetext != nullptr &&
           (address == 0 || vekclass->instruction[address].sourceline != vekclass->instruction[address - 1].sourceline);
}

// ---------------------------------------------------------------- listing file

void writeline(int handle, const char* text)
{
    static const char kLineFeed = 10;
    zt_file_write(handle, text, zt_str_getsize(text));
    zt_file_write(handle, &kLineFeed, 1);
}

void padto(char* text, int width)
{
    // Text already at or beyond the width is left whole: a long name pushes its comment to the
    // right and is not cut.
    while (zt_str_getsize(text) < width)
        zt_str_append(text, " ");
}

// " //" and the source line without its leading blanks.
void appendcomment(char* text, const zt_tvek* vekclass, int index)
{
    char line[ZT_STR_SIZE];
    const char* source = sourcetextline(vekclass, index);
    // A line that can't be found still yields the bare " //".
    zt_str_copy(line, source != nullptr ? source : "");
    zt_str_ltrim(line);
    zt_str_append(text, " //");
    zt_str_append(text, line);
}

const char* typeword(int type)
{
    switch (type) {
    case ZT_VEK_TYPEINT: return "int";
    case ZT_VEK_TYPEFLOAT: return "float";
    case ZT_VEK_TYPEPOINTER: return "void";
    default: return "";
    }
}

void writevariables(int handle, const zt_tvek* vekclass)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    for (int i = 0; i < vekclass->nbvariable; i++) {
        const int index = vekclass->variable[i];
        if (index < 0 || index >= vek.nbvariable)
            continue;
        char line[ZT_STR_SIZE];
        zt_str_copy(line, "dim ");
        zt_str_append(line, zt_stringarray_getstring(vek.variablename, index));
        zt_str_append(line, ",");
        zt_str_append(line, typeword(vek.variable[index].type));
        writeline(handle, line);
    }
}

void writelabels(int handle, zt_tvek* vekclass, int address)
{
    // Several labels can share an address, and each gets its own line, whereas labelat picks just
    // the first for the one-line view. The label and labelname arrays are parallel, so i addresses
    // both.
    for (int i = 0; i < vekclass->nblabel; i++) {
        if (vekclass->label[i].address != address)
            continue;
        char line[ZT_STR_SIZE];
        zt_str_copy(line, "label ");
        zt_str_append(line, zt_stringarray_getstring(vekclass->labelname, i));
        if (vekclass->sourcetext != nullptr) {
            padto(line, kLabelWidth);
            appendcomment(line, vekclass, vekclass->label[i].line - 1);
        }
        writeline(handle, line);
    }
}

// Jump targets are written as constants, so that the listing compiles again.
bool isconsttarget(int opcode, int operand)
{
    if (opcode == kOpcodeGoto || opcode == kOpcodeGosub)
        return true;
    return opcode >= kOpcodeIfFirst && opcode <= kOpcodeIfLast && operand == 2;
}

void appendlistedoperand(char* line, zt_tvek* vekclass, const zt_tvekinstruction& instruction, int i)
{
    const zt_tvekoperand* operand = &instruction.operand[i];
    const char* name = symbolname(vekclass, operand);
    if (isconsttarget(instruction.opcode, i))
        zt_str_append(line, "const::");
    // A symbol string::abc is listed as string::"abc". The size is tested first because the text
    // after the prefix is reached by pointer arithmetic on the name. The prefix is copied from the
    // name, not from the literal, so it keeps the spelling it had.
    if (zt_str_getsize(name) >= kPrefixSize && zt_str_findcase(name, "string::") == 0) {
        char prefix[ZT_STR_SIZE];
        zt_str_middle(prefix, name, 0, kPrefixSize);
        zt_str_append(line, prefix);
        zt_str_append(line, "\"");
        zt_str_append(line, name + kPrefixSize);
        zt_str_append(line, "\"");
    } else {
        zt_str_append(line, name);
    }
    appendfield(line, operand);
}

void writeinstruction(int handle, zt_tvek* vekclass, int address)
{
    const zt_tvekinstruction& instruction = vekclass->instruction[address];
    char line[ZT_STR_SIZE];
    // Two blanks set instructions apart from label lines. A keyword of four letters makes 6
    // characters, padto adds 15 to reach 21, and the extra blank keeps a keyword that fills the
    // column from running into its first operand.
    zt_str_copy(line, "  ");
    zt_str_append(line, keyword(instruction.opcode));
    padto(line, kKeywordWidth);
    zt_str_append(line, " ");
    for (int i = 0; i < instruction.nboperand; i++) {
        if (i > 0)
            zt_str_append(line, ",");
        appendlistedoperand(line, vekclass, instruction, i);
    }
    if (startsline(vekclass, address))
        appendcomment(line, vekclass, instruction.sourceline - 1);
    writeline(handle, line);
}

} // namespace

// Adds an empty group and answers its number. The number is a position: it holds only until a
// group with a lower number is deleted, which freeing classes can also do.
int zt_vek_newlink()
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    const int n = vek.nblink;
    vek.link = static_cast<zt_tveklink*>(reallocate(vek.link, int64_t{n + 1} * int64_t{sizeof(zt_tveklink)}));
    vek.link[n] = zt_tveklink{0, nullptr};
    vek.nblink = n + 1;
    return n;
}

// Adding takes no reference, although zt_vek_freelink later drops one per entry, so the group
// gives back a reference its owner already holds. The same class can be added twice and is then
// entered twice. A link number out of range is ignored.
void zt_vek_addlink(int link, zt_tvek* vekclass)
{
    if (link < 0 || link >= ptr_tvekcontainer.nblink)
        return;
    zt_tveklink& group = ptr_tvekcontainer.link[link];
    group.vekclass =
        static_cast<zt_tvek**>(reallocate(group.vekclass, int64_t{group.nbclass + 1} * int64_t{sizeof(zt_tvek*)}));
    group.vekclass[group.nbclass++] = vekclass;
}

// Deletes the group alone; its classes stay registered and keep their counts.
void zt_vek_deletelink(int link)
{
    if (link < 0 || link >= ptr_tvekcontainer.nblink)
        return;
    release(detachlink(link).vekclass);
}

// Answers the first group that holds the class, -1 for none, so a class in several groups is found
// through the lowest number.
int zt_vek_findlink(const zt_tvek* vekclass)
{
    const zt_tvekcontainer& vek = ptr_tvekcontainer;
    for (int link = 0; link < vek.nblink; link++)
        for (int i = 0; i < vek.link[link].nbclass; i++)
            if (vek.link[link].vekclass[i] == vekclass)
                return link;
    return -1;
}

void zt_vek_free(zt_tvek* vekclass)
{
    // A class with references left is only counted down. With a count of 2, the first call leaves
    // 1 and returns, and the second reaches 0 and destroys it.
    if (vekclass == nullptr || --vekclass->refcount > 0)
        return;
    destroy(vekclass);
    freevariablesifempty();
    zt_vek_compilesetreferenceall();
}

void zt_vek_freelink(zt_tvek* vekclass)
{
    const int link = zt_vek_findlink(vekclass);
    if (link < 0)
        return;
    // The group is detached before any class is dropped: destroy edits the groups through
    // unlinkeverywhere, and would otherwise shift or release the member array this loop is
    // walking. The array now belongs to this function, which releases it after the loop.
    const zt_tveklink group = detachlink(link);
    for (int i = 0; i < group.nbclass; i++)
        dropreference(group.vekclass[i]);
    release(group.vekclass);
    freevariablesifempty();
    zt_vek_compilesetreferenceall();
}

void zt_vek_freeall()
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    // Destroying from the end ignores the counts, and the loop ends because each destroy takes its
    // class out of the registry. Groups normally vanish along with their classes; the second loop
    // catches empty ones that remain when no class was registered.
    while (vek.nbclass > 0)
        destroy(vek.vekclass[vek.nbclass - 1]);
    while (vek.nblink > 0)
        zt_vek_deletelink(vek.nblink - 1);
    freevariables();
}

int zt_vek_getnbclass() { return ptr_tvekcontainer.nbclass; }

// Indices are registry positions and can change when a class is freed, so a walk that frees
// classes should not count upwards blindly.
zt_tvek* zt_vek_getindexedclass(int index)
{
    if (index < 0 || index >= ptr_tvekcontainer.nbclass)
        return nullptr;
    return ptr_tvekcontainer.vekclass[index];
}

// Walks the registry in order and answers the first class with the name, null when none has it.
zt_tvek* zt_vek_getnamedclass(const char* name)
{
    for (int i = 0; i < ptr_tvekcontainer.nbclass; i++)
        if (zt_str_cmpcase(ptr_tvekcontainer.vekclass[i]->name, name) == 0)
            return ptr_tvekcontainer.vekclass[i];
    return nullptr;
}

char* zt_vek_getclassname(zt_tvek* vekclass) { return vekclass != nullptr ? vekclass->name : nullptr; }

int zt_vek_getclassindex(const zt_tvek* vekclass)
{
    for (int i = 0; i < ptr_tvekcontainer.nbclass; i++)
        if (ptr_tvekcontainer.vekclass[i] == vekclass)
            return i;
    return -1;
}

// Each output is optional and may be null. When no class is registered or none is running, nothing
// is written at all, so callers must set their own defaults beforehand.
void zt_vek_getcurrentclass(char* name, zt_tvek** vekclass, int* address, int* line)
{
    const zt_tvekthread& thread = ptr_tvekthread;
    if (ptr_tvekcontainer.nbclass == 0 || thread.vekclass == nullptr)
        return;
    if (name != nullptr)
        zt_str_copy(name, thread.vekclass->name);
    if (vekclass != nullptr)
        *vekclass = thread.vekclass;
    if (address != nullptr)
        *address = thread.address;
    if (line != nullptr)
        *line = thread.instruction->linenumber;
}

int zt_vek_getnbadress(zt_tvek* vekclass) { return vekclass != nullptr ? vekclass->nbinstruction : 0; }

void* zt_vek_getparentclass(zt_tvek* vekclass) { return vekclass != nullptr ? vekclass->parent : nullptr; }

// parentdelete is called with parent when the class is destroyed, but not when only a reference is
// dropped. Replacing a wrapper doesn't call the previous one's function, and with either pointer
// null no call is made.
void zt_vek_setparentclass(zt_tvek* vekclass, void* parent, void (*parentdelete)(void* parent))
{
    if (vekclass == nullptr)
        return;
    vekclass->parent = parent;
    vekclass->parentdelete = parentdelete;
}

void zt_vek_setbreakpoint() { ptr_tvekcontainer.debuggerstate = ZT_VEK_DEBUGTRACEINTO; }

// There is a single run-to mark, so a second call replaces the first. An address outside the code
// changes nothing, including a mark already set.
void zt_vek_setuserbreakpoint(zt_tvek* vekclass, int address)
{
    if (vekclass == nullptr || address < 0 || address >= vekclass->nbinstruction)
        return;
    ptr_tvekcontainer.debuggerclass = vekclass;
    ptr_tvekcontainer.debuggermark = address;
    ptr_tvekcontainer.debuggerstate = ZT_VEK_DEBUGRUNTO;
}

int zt_vek_getlabeladress(zt_tvek* vekclass, const char* label)
{
    if (vekclass == nullptr || vekclass->labelname == nullptr)
        return -1;
    // The position of the name in labelname is also the position in label, and the bound on
    // nblabel guards the step from one array to the other. An unknown name gives -1, which is no
    // valid address.
    const int index = zt_stringarray_getstringindex(vekclass->labelname, label);
    if (index < 0 || index >= vekclass->nblabel)
        return -1;
    return vekclass->label[index].address;
}

int zt_vek_disassemble(zt_tvek* vekclass, int address, char* where, char* what, char* operands, char* source)
{
    // All four buffers are cleared first because the helpers append to them and some stay empty,
    // such as source when the instruction doesn't start a line. None of them may be null.
    zt_str_clear(where);
    zt_str_clear(what);
    zt_str_clear(operands);
    zt_str_clear(source);
    if (vekclass == nullptr || address < 0 || address >= vekclass->nbinstruction) {
        // Out of range, where still shows the requested address: 12 gives "12:0".
        zt_str_inttodec(where, address);
        zt_str_append(where, ":0");
        zt_str_copy(what, "(out of code)");
        return -1;
    }
    const zt_tvekinstruction& instruction = vekclass->instruction[address];
    zt_str_inttodec(where, address);
    zt_str_append(where, ":");
    zt_str_appenddec(where, instruction.linenumber);
    const int label = labelat(vekclass, address);
    if (label >= 0) {
        zt_str_append(where, " ");
        zt_str_append(where, zt_stringarray_getstring(vekclass->labelname, label));
    }
    // describe runs while the arguments are evaluated, so what is filled and the first operand
    // known before listoperands starts.
    listoperands(vekclass, instruction, describe(vekclass, instruction, what), operands);
    const char* line = startsline(vekclass, address) ? sourcetextline(vekclass, instruction.sourceline - 1) : nullptr;
    if (line != nullptr)
        zt_str_copy(source, line);
    return 0;
}

int zt_vek_disassembletofile(zt_tvek* vekclass, const char* filename)
{
    if (vekclass == nullptr)
        return -1;
    // Set to -1 beforehand, since the handle alone tells whether the file could be opened.
    int handle = -1;
    zt_filereplace_open(filename, &handle, false);
    if (handle == -1)
        return -1;
    char line[ZT_STR_SIZE];
    zt_str_copy(line, "class ");
    zt_str_append(line, vekclass->name);
    writeline(handle, line);
    writeline(handle, "");
    writevariables(handle, vekclass);
    // Labels are written ahead of the instruction at their address, so a jump to the label lands
    // on that instruction when the listing is compiled.
    for (int address = 0; address < vekclass->nbinstruction; address++) {
        writelabels(handle, vekclass, address);
        writeinstruction(handle, vekclass, address);
    }
    // The answer comes from closing, so a failure at that last step reaches the caller.
    return zt_filereplace_close(filename, handle);
}

// ---------------------------------------------------------------- script bindings

namespace {

// Argument index as a class; a null class is reported as the script's error.
zt_tvek* classargument(int index, int line) { return zt_vek_requiredargument<zt_tvek>(index, kFile, line); }

void copyout(void* buffer, const char* text)
{
    if (buffer != nullptr)
        zt_str_copy(static_cast<char*>(buffer), text);
}

} // namespace

int zt_gvek_free()
{
    if (zt_tvek* vekclass = classargument(0, __LINE__))
        zt_vek_free(vekclass);
    return 0;
}

int zt_gvek_freelink()
{
    if (zt_tvek* vekclass = classargument(0, __LINE__))
        zt_vek_freelink(vekclass);
    return 0;
}

int zt_gvek_freeall()
{
    zt_vek_freeall();
    return 0;
}

int zt_gvek_getnbclass() { return zt_vek_getnbclass(); }

void* zt_gvek_getindexedclass() { return zt_vek_getindexedclass(zt_vek_argumentint(0)); }

// The temporary string argument lives until the whole return expression is done, so its text stays
// valid during the lookup.
void* zt_gvek_getnamedclass() { return zt_vek_getnamedclass(zt_tvekstringargument(0).text); }

void* zt_gvek_getclassname()
{
    zt_tvek* vekclass = classargument(0, __LINE__);
    return vekclass != nullptr ? zt_vek_getclassname(vekclass) : nullptr;
}

// Outside a run the class, address and line written back are 0 and the name is left alone.
int zt_gvek_getcurrentclass()
{
    zt_tvek* vekclass = nullptr;
    int address = 0;
    int line = 0;
    zt_vek_getcurrentclass(static_cast<char*>(zt_vek_argumentvoid(0)), &vekclass, &address, &line);
    zt_vek_setargumentvoid(1, vekclass);
    zt_vek_setargumentint(2, address);
    zt_vek_setargumentint(3, line);
    return 0;
}

int zt_gvek_getnbadress()
{
    zt_tvek* vekclass = classargument(0, __LINE__);
    return vekclass != nullptr ? zt_vek_getnbadress(vekclass) : 0;
}

int zt_gvek_setuserbreakpoint()
{
    if (zt_tvek* vekclass = classargument(0, __LINE__))
        zt_vek_setuserbreakpoint(vekclass, zt_vek_argumentint(1));
    return 0;
}

int zt_gvek_setbreakpoint()
{
    zt_vek_setbreakpoint();
    return 0;
}

int zt_gvek_resetnbexecutedinstruction()
{
    zt_vek_resetnbexecutedinstruction();
    return 0;
}

int zt_gvek_getnbexecutedinstruction() { return zt_vek_getnbexecutedinstruction(); }

// The four texts go to the script's buffers; a null buffer is skipped.
int zt_gvek_disassemble()
{
    zt_tvek* vekclass = classargument(0, __LINE__);
    if (vekclass == nullptr)
        return 0;
    // The texts are built in local buffers because zt_vek_disassemble writes all four without a
    // null test, while a script may pass null for those it doesn't want. Arguments 2 to 5 receive
    // where, what, operands and source in that order.
    char texts[4][ZT_STR_SIZE];
    const int result = zt_vek_disassemble(vekclass, zt_vek_argumentint(1), texts[0], texts[1], texts[2], texts[3]);
    for (int i = 0; i < 4; i++)
        copyout(zt_vek_argumentvoid(2 + i), texts[i]);
    return result;
}

int zt_gvek_disassembletofile()
{
    zt_tvek* vekclass = classargument(0, __LINE__);
    const zt_tvekstringargument name(1);
    return vekclass != nullptr ? zt_vek_disassembletofile(vekclass, name.text) : -1;
}

int zt_gvek_getlabeladress()
{
    zt_tvek* vekclass = classargument(0, __LINE__);
    const zt_tvekstringargument label(1, zt_vek_getargumentstringonly);
    return vekclass != nullptr ? zt_vek_getlabeladress(vekclass, label.text) : 0;
}
