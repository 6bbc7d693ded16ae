/*
 * Grows the arrays of a class while its source is compiled and hands the compiler its next line.
 * Lines come from a stack of pending generated text first and from the document after that, and
 * are cleaned on the way unless a string block is being read raw. An instruction has to be
 * appended before its operands, since an operand joins the last instruction of the class. Operand
 * texts are interned in the symbol table of the class and the record keeps only their index.
 * Classification tries the name tables in a fixed order, so the first table that knows a name
 * decides.
 */
#include "engine/script/zt_vekrecord.hpp"

#include <algorithm>
#include <cstring>

#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_stringarray.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/files/zt_texteditor.hpp"
#include "engine/files/zt_vekline.hpp"
#include "engine/script/zt_vek.hpp"
#include "engine/script/zt_vekcompiler.hpp"
#include "engine/script/zt_veksubstitute.hpp"

namespace {

constexpr const char kFile[] = "zt_vekrecord.cpp";
// Instructions and labels are added in steps of this many records.
constexpr int kInstructionStep = 64;
// Bytes the pending-line stack first holds, and operand records the operand store of a class
// being compiled first holds; both double when full.
constexpr int kPendingStep = 16384;
constexpr int kOperandStep = 256;
constexpr int kMaxParameter = 511;
constexpr int kBlank = 32;
constexpr int kComma = 44;

void* reallocate(void* block, int64_t size)
{
    // Callers multiply count and record size in 64 bits, so the product cannot overflow an int
    // before it is narrowed here to the allocator's unsigned size.
    return zt_mem_reallocdebug(block, static_cast<unsigned int>(size), kFile, __LINE__);
}

void release(void* block) { zt_mem_deallocdebug(block, kFile, __LINE__); }

void releasetable(zt_tstringarray* table)
{
    if (table != nullptr)
        zt_stringarray_free(table);
}

void releaseoperands(zt_tvek* vekclass)
{
    // With a store, the operand pointers of the instructions point inside that one block, so
    // freeing them one by one would hand the allocator addresses it never gave out. Without a
    // store each instruction owns its own block.
    if (vekclass->operandstore != nullptr) {
        release(vekclass->operandstore);
        return;
    }
    for (int i = 0; i < vekclass->nbinstruction; i++)
        release(vekclass->instruction[i].operand);
}

bool startswith(const char* text, const char* prefix) { return zt_str_beginscase(text, prefix); }

bool isdigit(int c) { return c >= '0' && c <= '9'; }

bool has(zt_tstringarray* table, const char* name)
{
    return table != nullptr && zt_stringarray_getstringindex(table, name) >= 0;
}

// A name under classification with its case-folded crc, which all its table lookups share.
struct zt_tvekname
{
    const char* text;
    uint32_t crc;
};

bool has(zt_tstringarray* table, const zt_tvekname& name)
{
    // The crc must be the case-folded one of name.text, as classifybase computes it. A crc of any
    // other text would miss the entry.
    return zt_stringarray_getstringindexcrc(table, name.text, name.crc) >= 0;
}

// Separator code a parameter must have: a blank before the first, a comma before the others.
bool goodseparator(int code, int parameter) { return (code & 127) == (parameter == 1 ? kBlank : kComma); }

// Class of a variable or const type code: 0 int gives 1, 1 float 2, 2 pointer 3, others follow.
int typeclass(int type) { return type + 1; }

const char* const kSizeofNames[] = {
    "sizeof::var",    "sizeof::int8",  "sizeof::uint8",  "sizeof::int16",   "sizeof::uint16",  "sizeof::int32",
    "sizeof::uint32", "sizeof::int64", "sizeof::uint64", "sizeof::float32", "sizeof::float64", "sizeof::int",
    "sizeof::float",  "sizeof::long",  "sizeof::void",   "sizeof::string",  "sizeof::unicode",
};

bool isbasicsizeof(const char* name)
{
    for (const char* s : kSizeofNames)
        if (zt_str_cmpcase(name, s) == 0)
            return true;
    return false;
}

bool iskeyword(const zt_tvekname& name)
{
    // The name table answers by crc once it exists; until then the rows of the keyword table are
    // compared one after the other.
    if (ptr_tvekcontainer.keywordname != nullptr)
        return has(ptr_tvekcontainer.keywordname, name);
    for (const zt_tvekkeyword& k : ptr_tvekcompiler)
        if (zt_str_cmpcase(name.text, k.name) == 0)
            return true;
    return false;
}

// The loop ends before the terminating zero, which matters because strchr would find that zero in
// any set. "." and ":" are not in the set, so "a.b" and "x::y" are plain names here, while "-3"
// counts as an expression and callers that accept signed numbers test for them separately.
bool isexpression(const char* name)
{
    for (const char* c = name; *c != 0; c++)
        if (std::strchr("!%&()*+-/<=>[]^{|}~", *c) != nullptr)
            return true;
    return false;
}

// Classification of a variable-table entry: its type code plus 1; -1 when there is none.
int variableclass(zt_tvek* vekclass, const zt_tvekname& base, int withclass)
{
    zt_tstringarray* names = ptr_tvekcontainer.variablename;
    if (names == nullptr)
        return -1;
    // The bare name is tried with the crc already at hand. Only when that fails and withclass is
    // set is the class name put in front: in class "A" the name "x" becomes "A::x", whose crc has
    // to be computed afresh.
    int index = zt_stringarray_getstringindexcrc(names, base.text, base.crc);
    if (index < 0 && withclass != 0) {
        char qualified[ZT_STR_SIZE];
        zt_str_copy(qualified, vekclass->name);
        zt_str_append(qualified, "::");
        zt_str_append(qualified, base.text);
        index = zt_stringarray_getstringindex(names, qualified);
    }
    return index < 0 ? -1 : typeclass(ptr_tvekcontainer.variable[index].type);
}

// Member names of user types carry the member's type code as user value and its byte offset as
// user id; the latest member of a name counts.
int membertype(const char* member)
{
    return static_cast<int>(zt_stringarray_getuservalue(ptr_tvekcontainer.fieldname,
                                                        zt_vek_compilefind(ptr_tvekcontainer.fieldname, member)));
}

// A declared function whose code is elsewhere (another class, a native function) is a pointer.
bool isexternaldeclaration(const zt_tvekname& name)
{
    const int index = zt_vek_compilefindcrc(ptr_tvekcontainer.declarationname, name.text, name.crc);
    return index >= 0 && zt_vek_compiledeclaration(index)->kind != ZT_VEK_DECLAREFUNCTION;
}

// Classification of a local of the open function by its type text; -1 when none is named so or
// its type text is no type.
int localclass(const char* name)
{
    int count = 0;
    const zt_tveklocal* locals = zt_vek_compilelocals(&count);
    for (int i = 0; i < count; i++) {
        const zt_tveklocal* local = &locals[i];
        if (!zt_vek_compileislocal(*local, name))
            continue;
        // User types are asked first and give 4 plus their index, so type 0 answers 4. When the
        // type text of a matching local is no type at all, the loop goes on, and a later local of
        // the same name may still answer.
        const int type = zt_vek_compilegettype(local->type);
        if (type >= 0)
            return 4 + type;
        if (zt_str_cmpcase(local->type, "int") == 0)
            return 1;
        if (zt_str_cmpcase(local->type, "float") == 0)
            return 2;
        if (zt_str_cmpcase(local->type, "long") == 0 || zt_str_cmpcase(local->type, "void") == 0 ||
            zt_str_cmpcase(local->type, "string") == 0)
            return 3;
    }
    return -1;
}

// Turns a member's type code into the classes of zt_vek_compilecheckreference. Codes from 14 up
// are user types: 16 gives 6, a pointer to user type 2. Codes 2, 12 and 13 are the float members,
// 3 is the pointer, and the remaining ones, 64-bit integers included, count as int.
int memberclass(int code)
{
    if (code >= 14)
        return code - 10;
    if (code == 3)
        return 3;
    if (code == 2 || code == 12 || code == 13)
        return 2;
    return 1;
}

// Step 3 of the classification: what the base names.
int classifybase(zt_tvek* vekclass, const char* text, int withclass)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    const zt_tvekname base{text, zt_str_getcrccase(text)};
    // The order of these tests is the precedence of the names. A label comes first and counts as
    // an int, because its operand carries an instruction address.
    if (has(vekclass->labelname, base))
        return 1;
    if (isexternaldeclaration(base) || has(vekclass->stringlabelname, base) || has(vekclass->datalabelname, base) ||
        has(vekclass->bytelabelname, base))
        return 3;
    if (iskeyword(base))
        return 0;
    // Locals are asked before the variable table, so a local hides a variable of the same name.
    const int local = localclass(text);
    if (local >= 0)
        return local;
    const int variable = variableclass(vekclass, base, withclass);
    if (variable >= 0)
        return variable;
    if (startswith(text, "const::"))
        return 0;
    // A bare constant name is recognised only when withclass is set. Its type code is the user
    // value of its entry, so a float constant with code 1 answers 2.
    if (withclass != 0 && has(vek.constname, base))
        return typeclass(static_cast<int>(
            zt_stringarray_getuservalue(vek.constname, zt_vek_compilefindcrc(vek.constname, text, base.crc))));
    if (startswith(text, "string::") || zt_str_cmpcase(text, "this") == 0)
        return 3;
    if (isbasicsizeof(text) || has(vek.typesizename, base))
        return 1;
    if (has(vek.vektypename, base))
        return 3;
    if (has(vek.fieldname, base))
        return 1;
    return -1;
}

// A member access "base.member" names the base, with the member's type and offset when the
// member is known. Numbers, signed ones included, and "string::" literals stay whole.
void splitmember(char* text, zt_tvekoperand* operand)
{
    // For "pos.x", with x a member of type 2 at byte 4, the text becomes "pos" and the operand
    // gets field type 2 and offset 4.
    const int dot = zt_vek_compilefindchar(text, '.');
    if (zt_vek_isnumbertext(text) || startswith(text, "string::") || dot < 0)
        return;
    // The text is cut before the member is looked up, so an unknown member still leaves only the
    // base. The field type then stays 0 from the fresh record.
    text[dot] = 0;
    const char* member = text + dot + 1;
    zt_tstringarray* names = ptr_tvekcontainer.fieldname;
    const int index = zt_vek_compilefind(names, member);
    if (index < 0)
        return;
    const int code = static_cast<int>(zt_stringarray_getuservalue(names, index));
    // A member of a user type is held as a plain pointer; the operand does not record which user
    // type it was.
    operand->fieldtype = code >= ZT_VEK_FIELDUSERTYPE ? ZT_VEK_FIELDVOID : code;
    operand->fieldoffset = static_cast<int32_t>(zt_stringarray_getuserid(names, index));
}

// Operand i (field i + 1 of line), expanded; false when its text names nothing.
bool addoperand(zt_tvek* vekclass, const char* line, int i, int linenumber)
{
    // Field 0 of the line is the keyword, hence the i + 1 for operand i.
    char text[ZT_STR_SIZE];
    zt_vek_getfield(text, line, i + 1);
    const bool changed = zt_vek_compilecheckalldefine(vekclass, text) != 0;
    // A text that substitution changed is accepted without a reference check, but a remaining
    // operator character makes either kind undefined.
    const bool defined =
        !zt_vek_compileisexpression(text) && (changed || zt_vek_compilecheckreference(vekclass, text, 1) != -1);
    if (!defined) {
        char message[ZT_STR_SIZE];
        zt_str_copy(message, "Error: Argument undefined: ");
        zt_str_append(message, text);
        zt_vek_compileerror(message, linenumber, line);
    }
    // The operand is appended even after an error, so the instruction keeps its full count and the
    // positions of the operands after it.
    zt_vek_compileappendoperand(vekclass, text);
    return defined;
}

// Operand records in use in the store: up to the end of the last instruction's operands.
int storeused(const zt_tvek* vekclass)
{
    // No count is stored, so it is derived from the last instruction that has operands. If that
    // one starts at record 10 and has 3 operands, 13 records are in use. Instructions without
    // operands are passed over because their pointer is null.
    for (int i = vekclass->nbinstruction - 1; i >= 0; i--) {
        const zt_tvekinstruction& instruction = vekclass->instruction[i];
        if (instruction.nboperand > 0)
            return static_cast<int>(instruction.operand - vekclass->operandstore) + instruction.nboperand;
    }
    return 0;
}

// The operands of a class being compiled lie in its operand store from the start, in instruction
// order, so that a class of many instructions costs few allocations; the store doubles when full
// and the instructions' operand pointers move with it. The record after the last one in use
// becomes the next operand of instruction, the last instruction of the class.
zt_tvekoperand* newoperand(zt_tvek* vekclass, zt_tvekinstruction& instruction)
{
    zt_tvekoperand* store = vekclass->operandstore;
    const int used = storeused(vekclass);
    // The capacity is read back from the size of the allocated block. It runs 256, 512, 1024 and
    // so on.
    const int capacity = static_cast<int>(zt_lowmem_getsize(store) / ZT_VEK_OPERANDSIZE);
    if (used == capacity) {
        // The old address is kept as a number because the old pointer may no longer be used after
        // the reallocation. Each operand keeps its byte distance from the start of the block, so
        // subtracting the old start and adding the new one moves it correctly.
        const uintptr_t old = reinterpret_cast<uintptr_t>(store);
        store = static_cast<zt_tvekoperand*>(
            reallocate(store, int64_t{capacity > 0 ? 2 * capacity : kOperandStep} * ZT_VEK_OPERANDSIZE));
        const uintptr_t moved = reinterpret_cast<uintptr_t>(store);
        for (int i = 0; i < vekclass->nbinstruction; i++) {
            zt_tvekoperand*& operand = vekclass->instruction[i].operand;
            if (operand != nullptr)
                operand = reinterpret_cast<zt_tvekoperand*>(reinterpret_cast<uintptr_t>(operand) - old + moved);
        }
        vekclass->operandstore = store;
    }
    // The first operand fixes where the instruction's records start. Later ones follow without a
    // gap only because operands are added to the last instruction alone.
    if (instruction.operand == nullptr)
        instruction.operand = store + used;
    return store + used;
}

// Cleans a line in place: colons at the ends, comments, tabs; a lone colon outside quotes and
// comments ends the line and the rest is pushed as a pending line.
void cleanline(char* line)
{
    int size = zt_str_getsize(line);
    // A single colon at either end separates nothing and is dropped; otherwise the loop below
    // would treat it as a separator. A double colon belongs to a name and stays. The move of size
    // bytes takes the terminating zero along.
    if (size >= 1 && line[0] == ':' && line[1] != ':') {
        std::memmove(line, line + 1, static_cast<size_t>(size));
        size--;
    }
    if (size >= 2 && line[size - 1] == ':' && line[size - 2] != ':')
        line[--size] = 0;
    char out[ZT_STR_SIZE];
    int n = 0;
    int quote = 0;
    bool comment = false;
    for (int at = 0; line[at] != 0 && n < ZT_STR_MAXLENGTH; at++) {
        const int c = line[at];
        if (comment) {
            if (c == '*' && line[at + 1] == '/') {
                comment = false;
                at++;
            }
            continue;
        }
        // Inside quotes only the same quote character has a meaning, so a colon or semicolon in
        // "a;b:c" is ordinary text.
        if (quote != 0) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == ';' || (c == '/' && (line[at + 1] == '/' || line[at + 1] == '*'))) {
            comment = true;
            continue;
        } else if (c == ':' && line[at + 1] != ':' && (at == 0 || line[at - 1] != ':')) {
            // The rest is pushed uncleaned, since it passes through here again when it is popped.
            // "a : b : c" keeps "a " and pushes " b : c", and the next read keeps " b " and pushes
            // " c".
            zt_vek_compilepushmacroinstruction(line + at + 1);
            break;
        }
        out[n++] = static_cast<char>(c == '\t' ? ' ' : c);
    }
    out[n] = 0;
    // The result is built in a separate buffer so that the rest of the line is still intact when
    // it is pushed.
    zt_str_copy(line, out);
}

} // namespace

zt_tvek* zt_vek_newclass()
{
    // The zeroed record matters to the append functions: they allocate when a count is a multiple
    // of the step, which 0 is, and then pass on the null array pointer.
    zt_tvek* vekclass = static_cast<zt_tvek*>(zt_mem_clearallocdebug(sizeof(zt_tvek), kFile, __LINE__));
    vekclass->refcount = 1;
    zt_sys_getnametmp(vekclass->name);
    vekclass->labelname = zt_stringarray_new();
    vekclass->symbol = zt_stringarray_new();
    return vekclass;
}

void zt_vek_freeclass(zt_tvek* vekclass)
{
    if (vekclass == nullptr)
        return;
    // The operands go first, because finding them can require walking the instruction array that
    // is released next.
    releaseoperands(vekclass);
    release(vekclass->instruction);
    release(vekclass->variable);
    release(vekclass->label);
    release(vekclass->stringlabel);
    release(vekclass->stringpool);
    release(vekclass->datalabel);
    release(vekclass->data);
    release(vekclass->bytelabel);
    release(vekclass->bytepool);
    releasetable(vekclass->labelname);
    releasetable(vekclass->symbol);
    releasetable(vekclass->stringlabelname);
    releasetable(vekclass->datalabelname);
    releasetable(vekclass->bytelabelname);
    if (vekclass->sourcetext != nullptr)
        zt_winbox_texteditorfree(vekclass->sourcetext);
    release(vekclass);
}

int zt_vek_addlabel(zt_tvek* vekclass, const char* name)
{
    const int n = vekclass->nblabel;
    // The array is full exactly when the count is a multiple of 64, so no capacity is stored: it
    // grows at 0, 64, 128 and so on.
    if (n % kInstructionStep == 0)
        vekclass->label = static_cast<zt_tveklabel*>(
            reallocate(vekclass->label, int64_t{n + kInstructionStep} * int64_t{sizeof(zt_tveklabel)}));
    // The next instruction will get this index. A label after the last instruction therefore has
    // an address equal to the instruction count.
    vekclass->label[n].address = vekclass->nbinstruction;
    vekclass->label[n].line = ptr_tvekcontainer.linenumber;
    // Other code reads name i together with label i, so the table and the array have to grow in
    // step.
    zt_stringarray_insertstring(vekclass->labelname, name);
    vekclass->nblabel = n + 1;
    return n;
}

int zt_vek_compilecheckinstruction(const char* line, int n)
{
    char keyword[ZT_STR_SIZE];
    // A line without a keyword is refused here, because its parameter count of 0 would otherwise
    // pass for n equal to 0.
    if (zt_vek_getfield(keyword, line, 0) < 0)
        return -1;
    return zt_vek_compilegetnbparaminstruction(line) == n ? 0 : -1;
}

int zt_vek_compilegetnbparaminstruction(const char* line)
{
    int codes[kMaxParameter + 1];
    const int nbfield = zt_vek_getfieldcodes(line, codes, kMaxParameter + 1);
    int count = 0;
    // For "add a,b" there are three fields; the blank before a and the comma before b are accepted
    // and the count ends at 2. "add a b" fails at the second parameter and gives -1.
    for (; count + 1 < nbfield; count++)
        if (!goodseparator(codes[count + 1], count + 1))
            return -1;
    return count;
}

zt_tvekinstruction* zt_vek_compileappendinstruction(zt_tvek* vekclass, int opcode)
{
    const int n = vekclass->nbinstruction;
    if (n % kInstructionStep == 0)
        vekclass->instruction = static_cast<zt_tvekinstruction*>(
            reallocate(vekclass->instruction, int64_t{n + kInstructionStep} * ZT_VEK_INSTRUCTIONSIZE));
    zt_tvekinstruction& instruction = vekclass->instruction[n];
    // A grown array holds unset records. The reset gives a null operand pointer and a zero count,
    // both of which newoperand and storeused depend on.
    instruction = zt_tvekinstruction{};
    instruction.linenumber = ptr_tvekcontainer.linenumber;
    instruction.sourceline = ptr_tvekcontainer.sourceline;
    instruction.opcode = opcode;
    vekclass->nbinstruction = n + 1;
    // The address holds only until a later append moves the array.
    return &instruction;
}

void zt_vek_compileappendoperand(zt_tvek* vekclass, const char* text)
{
    zt_tvekinstruction& instruction = vekclass->instruction[vekclass->nbinstruction - 1];
    const int i = instruction.nboperand;
    // The record is taken before the count is raised, because storeused finds the free record from
    // the counts as they stand.
    zt_tvekoperand* operand = newoperand(vekclass, instruction);
    *operand = zt_tvekoperand{};
    instruction.nboperand = i + 1;
    char stored[ZT_STR_SIZE];
    zt_str_copy(stored, startswith(text, "const::") ? text + 7 : text);
    splitmember(stored, operand);
    operand->name = zt_vek_compileinternsymbol(vekclass->symbol, stored);
    // The entry remembers the operand that used it last; an earlier use of the same text is
    // overwritten.
    zt_stringarray_setuservalue(vekclass->symbol, operand->name, static_cast<uint32_t>(vekclass->nbinstruction - 1));
    zt_stringarray_setuserid(vekclass->symbol, operand->name, static_cast<uint32_t>(i));
}

int zt_vek_compileinternsymbol(zt_tstringarray* symbol, const char* text)
{
    return startswith(text, "string::") ? zt_stringarray_insertexactstring(symbol, text)
                                        : zt_stringarray_insertstring(symbol, text);
}

int zt_vek_compileaddinstruction(zt_tvek* vekclass, const char* line, int opcode, int nboperand, int linenumber)
{
    zt_vek_compileappendinstruction(vekclass, opcode);
    int result = 1;
    // The loop goes on after a failure, so every undefined argument of the line is reported in one
    // compilation.
    for (int i = 0; i < nboperand; i++)
        if (!addoperand(vekclass, line, i, linenumber))
            result = 0;
    return result;
}

bool zt_vek_isregister(const char* text)
{
    zt_tstringarray* names = ptr_tvekcontainer.variablename;
    const int index = names != nullptr ? zt_stringarray_getstringindex(names, text) : -1;
    return index >= 0 && index < ZT_VEK_NBREGISTERVARIABLE;
}

bool zt_vek_isnumbertext(const char* text)
{
    // One sign at most is skipped: "-3" and "~3" are numbers, while "-x" and ".5" are not.
    const bool sign = text[0] == '-' || text[0] == '+' || text[0] == '~';
    return isdigit(static_cast<unsigned char>(text[sign ? 1 : 0]));
}

bool zt_vek_compilehasoperator(const char* text) { return isexpression(text); }

bool zt_vek_compileisexpression(const char* text)
{
    return isexpression(text) && !zt_vek_isnumbertext(text) && !startswith(text, "string::");
}

int zt_vek_compilecheckreference(zt_tvek* vekclass, const char* name, int withclass)
{
    if (name[0] == 0)
        return 0;
    if (isdigit(name[0]))
        return zt_vek_compilefindchar(name, '.') >= 0 ? 2 : 1;
    // This test comes before the one for literals, so "string::a+b" answers 0 and "string::ab"
    // answers 3. A signed number such as "-3" also ends here with 0.
    if (isexpression(name))
        return 0;
    if (startswith(name, "string::"))
        return 3;
    char base[ZT_STR_SIZE];
    zt_str_copy(base, name);
    const int dot = zt_vek_compilefindchar(base, '.');
    if (dot >= 0)
        base[dot] = 0;
    const int kind = classifybase(vekclass, base, withclass);
    if (kind == -1 || dot < 0)
        return kind;
    // The member is read from name, since base was cut at the dot. It must be known before
    // membertype may use its index.
    if (!has(ptr_tvekcontainer.fieldname, name + dot + 1))
        return -1;
    return memberclass(membertype(name + dot + 1));
}

// Each entry is the text, its zero and then its length, so that a pop can find the start of the
// last entry from the top of the stack. "abc" takes 3 + 1 + 4 = 8 bytes. The text must not lie
// inside the stack itself, which may move when it grows.
void zt_vek_compilepushmacroinstruction(const char* text)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    const int32_t size = zt_str_getsize(text);
    const int32_t need = size + 1 + static_cast<int32_t>(sizeof(int32_t));
    if (vek.pendingsize + need > vek.pendingcapacity) {
        vek.pendingcapacity = std::max(2 * vek.pendingcapacity, vek.pendingcapacity + std::max(need, kPendingStep));
        vek.pendingline = static_cast<char*>(reallocate(vek.pendingline, vek.pendingcapacity));
    }
    char* at = vek.pendingline + vek.pendingsize;
    std::memcpy(at, text, static_cast<size_t>(size));
    at[size] = 0;
    // The length can land on any byte, so it is copied instead of written through an int pointer.
    std::memcpy(at + size + 1, &size, sizeof(size));
    vek.pendingsize += need;
    vek.nbpendingline++;
}

bool zt_vek_compilepoppendingline(char* line)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    if (vek.nbpendingline == 0)
        return false;
    int32_t size = 0;
    // The length behind the text tells how far to step back. The text is then copied out, because
    // the next push reuses its bytes.
    std::memcpy(&size, vek.pendingline + vek.pendingsize - sizeof(size), sizeof(size));
    vek.pendingsize -= size + 1 + static_cast<int32_t>(sizeof(size));
    zt_str_copy(line, vek.pendingline + vek.pendingsize);
    vek.nbpendingline--;
    return true;
}

void zt_vek_compilefreependinglines()
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    release(vek.pendingline);
    vek.pendingline = nullptr;
    vek.nbpendingline = vek.pendingsize = vek.pendingcapacity = 0;
}

int zt_vek_compilereadvirtualline(zt_ttexteditor* source, char* line, int* pos)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    int result = 0;
    if (zt_vek_compilepoppendingline(line)) {
        result = 1;
    } else if (vek.stringblocklevel > 0) {
        zt_str_clear(line);
        if (*pos < 0 || *pos >= zt_winbox_texteditorgetnbline(source))
            return -1;
        char* text = nullptr;
        zt_winbox_texteditorgetline(source, &text, nullptr, nullptr, (*pos)++);
        zt_str_copy(line, text);
        return 0;
    } else {
        result = zt_vek_readwbtexteditorline(source, line, pos);
    }
    // Pending lines are cleaned too, which is how a line with several statements comes out one
    // statement per call.
    cleanline(line);
    return result;
}
