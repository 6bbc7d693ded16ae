#include "engine/script/zt_vekfile.hpp"

#include <cstdint>

#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_quindralversion.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_stringarray.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filechunck.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/files/zt_filereplace.hpp"
#include "engine/files/zt_packfile.hpp"
#include "engine/files/zt_stringarrayfile.hpp"
#include "engine/files/zt_texteditor.hpp"
#include "engine/script/zt_vek.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/script/zt_vekclass.hpp"
#include "engine/script/zt_vekcompiler.hpp"
#include "engine/script/zt_vekresolve.hpp"

namespace {

constexpr const char kFile[] = "zt_vekfile.cpp";
const char* const kInfo = "Quindral Zt engine, Vek script executable";

// Oldest version read, and the first that stores the class name packed.
constexpr int kOldestVersion = 6226;
constexpr int kPackedNameVersion = 6227;
// Bytes in the file of an instruction without its operands, of an operand, and the least that
// a name entry, a label, a named table entry and a class variable take.
constexpr int kInstructionBytes = 16;
constexpr int kOperandBytes = 28;
constexpr int kNameBytes = 5;
constexpr int kLabelBytes = kNameBytes + 8;
constexpr int kTableBytes = kNameBytes + 4;
constexpr int kVariableBytes = kNameBytes + 4;
// Largest stack capacity a file may ask for.
constexpr int kMaxStack = 1 << 20;
// Method that packs the debug copy of the source.
constexpr int kSourcePack = 2;
// Largest single allocation the reader makes for one table.
constexpr uint64_t kMaxBlock = INT32_MAX;

// Operands the handler of each opcode reads by position: an instruction with fewer would make
// its handler read past its operands.
constexpr int8_t kMinOperand[ZT_VEK_NBOPCODE] = {
    0,                                        // rem
    0, 1, 1, 1, 2,                            // nop goto gosub callfunction callvekfunction
    1, 1, 2, 1, 0, 1, 0,                      // pushreg popreg setreg return ret end breakpoint
    1, 1, 1, 1, 0, 2, 2,                      // getstackpointer push pop pushstring popstring get put
    2, 2, 1, 2, 2, 2, 1,                      // mov xchg not or and xor neg
    2, 2, 2, 2, 2, 2, 1, 2, 2,                // add sub mul div mod abs sqrt sal sar
    3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3,       // ifequ ... ifnotxor
    2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, // peekint8 ... peekvoid
    3, 3, 3, 3, 3, 3, 3, 3, 3, 3,             // pokeint8 ... pokevoid
    1, 1, 1, 1, 1, 1,                         // addressof casttoint casttofloat casttolong casttovoid callcfunction
};
constexpr int kOpcodeCallVek = 5;
constexpr int kOpcodeCallC = 77;
// The one kind code between -1 and -17 that names nothing.
constexpr int kUnusedKind = -3;

bool inside(int value, int count) { return value >= 0 && value < count; }

void* allocate(uint64_t size) { return zt_mem_clearallocdebug(static_cast<unsigned int>(size), kFile, __LINE__); }
void release(void* block) { zt_mem_deallocdebug(block, kFile, __LINE__); }

// ---------------------------------------------------------------------------------------------
// Writer

void writename(int file, const char* text)
{
    const int n = zt_str_getsize(text) + 1;
    zt_filechunck_writeint(file, n);
    zt_filechunck_write(file, text, n);
}

void writelabels(const zt_tvek* vekclass, int file)
{
    zt_filechunck_writeintchunck(file, "NLAB", vekclass->nblabel);
    zt_filechunck_openwrite(file, "LABE");
    for (int i = 0; i < vekclass->nblabel; i++) {
        zt_filechunck_writeint(file, vekclass->label[i].address);
        writename(file, zt_stringarray_getstring(vekclass->labelname, i));
        zt_filechunck_writeint(file, vekclass->label[i].line);
    }
    zt_filechunck_close(file);
}

// Operands whose value is the low bits of an address: the loader binds them anew.
bool addressbound(int kind)
{
    return kind == ZT_VEK_KINDSTRING || kind == ZT_VEK_KINDTHIS || kind == ZT_VEK_KINDCLASS ||
           kind == ZT_VEK_KINDVEKCLASS;
}

// A number's pointer form keeps its low 32 bits, as a pointer converted to int does. Any other
// operand's pointer, and the value of one bound to an address, are written as 0: the loader
// binds them anew, and the same class always saves to the same bytes.
void writeoperand(const zt_tvekoperand& operand, int file)
{
    const bool constant = operand.kind == ZT_VEK_KINDINT || operand.kind == ZT_VEK_KINDFLOAT;
    const bool address = addressbound(operand.kind);
    const uintptr_t pointer = constant ? reinterpret_cast<uintptr_t>(operand.pvalue) : 0;
    zt_filechunck_writeint(file, operand.name);
    zt_filechunck_writeint(file, operand.kind);
    zt_filechunck_writeint(file, address ? 0 : operand.ivalue);
    zt_filechunck_writefloat(file, address ? 0.0f : operand.fvalue);
    zt_filechunck_writeint(file, static_cast<int32_t>(pointer));
    zt_filechunck_writeint(file, operand.fieldtype);
    zt_filechunck_writeint(file, operand.fieldoffset);
}

void writeinstructions(const zt_tvek* vekclass, int file)
{
    zt_filechunck_writeintchunck(file, "NKWD", vekclass->nbinstruction);
    zt_filechunck_openwrite(file, "KYWD");
    for (int i = 0; i < vekclass->nbinstruction; i++) {
        const zt_tvekinstruction& instruction = vekclass->instruction[i];
        zt_filechunck_writeint(file, instruction.linenumber);
        zt_filechunck_writeint(file, instruction.sourceline);
        zt_filechunck_writeint(file, instruction.opcode);
        zt_filechunck_writeint(file, instruction.nboperand);
        for (int k = 0; k < instruction.nboperand; k++)
            writeoperand(instruction.operand[k], file);
    }
    zt_filechunck_close(file);
    zt_filechunck_openwrite(file, "KYWT");
    zt_stringarray_savechunck(vekclass->symbol, file);
    zt_filechunck_close(file);
}

// A count chunk and a chunk of named entries, each a name and a 32-bit value.
void writetable(int file, const char* counttag, const char* tabletag, int count, const int32_t* value,
                zt_tstringarray* names)
{
    zt_filechunck_writeintchunck(file, counttag, count);
    zt_filechunck_openwrite(file, tabletag);
    for (int i = 0; i < count; i++) {
        writename(file, zt_stringarray_getstring(names, i));
        zt_filechunck_writeint(file, value[i]);
    }
    zt_filechunck_close(file);
}

void writepool(int file, const char* sizetag, const char* pooltag, int size, const char* pool)
{
    zt_filechunck_writeintchunck(file, sizetag, size);
    zt_filechunck_openwrite(file, pooltag);
    zt_filechunck_write(file, pool, size);
    zt_filechunck_close(file);
}

// Data cells keep their first (low) 32 bits.
void writedata(const zt_tvek* vekclass, int file)
{
    writetable(file, "NTAB", "TABL", vekclass->nbdatalabel, vekclass->datalabel, vekclass->datalabelname);
    zt_filechunck_writeintchunck(file, "NDAT", vekclass->nbdata);
    zt_filechunck_openwrite(file, "DATA");
    for (int i = 0; i < vekclass->nbdata; i++)
        zt_filechunck_writeint(file, static_cast<int32_t>(static_cast<uint64_t>(vekclass->data[i])));
    zt_filechunck_close(file);
}

void writevariables(const zt_tvek* vekclass, int file)
{
    const zt_tvekcontainer& vek = ptr_tvekcontainer;
    zt_filechunck_writeintchunck(file, "NVAR", vekclass->nbvariable);
    zt_filechunck_openwrite(file, "VARB");
    for (int i = 0; i < vekclass->nbvariable; i++) {
        const int index = vekclass->variable[i];
        const zt_tvekvalue& variable = vek.variable[index];
        writename(file, zt_stringarray_getstring(vek.variablename, index));
        zt_filechunck_writeint(file, variable.type);
        if (variable.type == ZT_VEK_TYPEINT)
            zt_filechunck_writeint(file, variable.value.i);
        else if (variable.type == ZT_VEK_TYPEFLOAT)
            zt_filechunck_writefloat(file, variable.value.f);
        else if (variable.type == ZT_VEK_TYPEPOINTER)
            zt_filechunck_writeint(file, static_cast<int32_t>(static_cast<uint64_t>(variable.value.l)));
    }
    zt_filechunck_close(file);
}

void writesource(const zt_tvek* vekclass, int file)
{
    zt_filechunck_openwrite(file, "GSRC");
    if (vekclass->sourcetext != nullptr) {
        zt_winbox_texteditorcrunch(vekclass->sourcetext, kSourcePack);
        zt_winbox_texteditorsavechunck(vekclass->sourcetext, file);
    }
    zt_filechunck_close(file);
    zt_filechunck_openwrite(file, "INFO");
    zt_filechunck_write(file, kInfo, zt_str_getsize(kInfo));
    zt_filechunck_close(file);
}

void writeclass(const zt_tvek* vekclass, int file)
{
    zt_filechunck_writeintchunck(file, "VERS", zt_quindral_getversion());
    zt_filechunck_openwrite(file, "CLAS");
    zt_filechunck_writepackedstring(file, vekclass->name);
    zt_filechunck_close(file);
    zt_filechunck_writeintchunck(file, "NSTK", ptr_tvekcontainer.stacksize);
    zt_filechunck_writeintchunck(file, "NSTK", ptr_tvekcontainer.stackdatasize);
    writelabels(vekclass, file);
    writeinstructions(vekclass, file);
    writetable(file, "NTBS", "TABS", vekclass->nbstringlabel, vekclass->stringlabel, vekclass->stringlabelname);
    writepool(file, "NDTS", "DATS", vekclass->stringpoolsize, vekclass->stringpool);
    writedata(vekclass, file);
    writetable(file, "NTBB", "TABB", vekclass->nbbytelabel, vekclass->bytelabel, vekclass->bytelabelname);
    writepool(file, "NDTB", "DATB", vekclass->bytepoolsize, vekclass->bytepool);
    writevariables(vekclass, file);
    writesource(vekclass, file);
}

// ---------------------------------------------------------------------------------------------
// Reader. Every read is checked against the bytes left in its chunk; the first fault names the
// chunk and stops the reading of the class.

struct loadstate
{
    int file;
    int limit; // end handed to zt_vek_loadchunck
    int version;
    int left;          // unread bytes of the open chunk
    const char* tag;   // the open chunk
    const char* fault; // chunk at fault, null while all is well
    bool missing;      // the chunk at fault was not found
    int stacksize;     // capacities asked for by the file
    int stackdatasize;
    int nbvariable; // class variables, appended to the variable table once all is read
    zt_tstringarray* variablename;
    zt_tvekvalue* variable;
};

void fail(loadstate& s, const char* tag)
{
    if (s.fault == nullptr)
        s.fault = tag;
}

bool opensub(loadstate& s, const char* tag, int start)
{
    if (s.fault != nullptr)
        return false;
    if (zt_filechunck_openread(s.file, s.limit, tag, start) < 0) {
        s.fault = tag;
        s.missing = true;
        return false;
    }
    s.tag = tag;
    s.left = zt_filechunck_getcurrentend(s.file) - zt_file_getpos(s.file);
    return true;
}

int closesub(loadstate& s) { return zt_filechunck_close(s.file); }

bool take(loadstate& s, int n)
{
    if (s.fault != nullptr)
        return false;
    if (n < 0 || n > s.left) {
        fail(s, s.tag);
        return false;
    }
    s.left -= n;
    return true;
}

void readint(loadstate& s, int* value)
{
    *value = 0;
    if (take(s, 4))
        zt_filechunck_readint(s.file, value);
}

void readfloat(loadstate& s, float* value)
{
    *value = 0.0f;
    if (take(s, 4))
        zt_filechunck_readfloat(s.file, value);
}

void readbytes(loadstate& s, void* buffer, int size)
{
    if (take(s, size))
        zt_filechunck_read(s.file, buffer, size);
}

// A name entry: its length with the terminator (1 to 512), then the text and its zero.
void readname(loadstate& s, char* name)
{
    int n = 0;
    name[0] = 0;
    readint(s, &n);
    if (s.fault == nullptr && (n < 1 || n > ZT_STR_SIZE))
        fail(s, s.tag);
    readbytes(s, name, n);
    if (s.fault == nullptr && name[n - 1] != 0)
        fail(s, s.tag);
    if (s.fault != nullptr)
        name[0] = 0;
}

// A chunk that holds one int.
void readintchunck(loadstate& s, const char* tag, int start, int* value, int* next)
{
    *value = 0;
    if (!opensub(s, tag, start))
        return;
    readint(s, value);
    *next = closesub(s);
}

// Reads the count chunk, then opens the data chunk, whose bytes must hold count entries of at
// least unit bytes. False (nothing left open) on a fault.
bool opencounted(loadstate& s, const char* counttag, const char* datatag, int unit, int* count)
{
    int next = 0;
    readintchunck(s, counttag, 0, count, &next);
    if (!opensub(s, datatag, 0))
        return false;
    if (*count < 0 || *count > s.left / unit) {
        fail(s, counttag);
        closesub(s);
        return false;
    }
    return true;
}

// A zeroed block of count entries of size bytes; null for 0 entries.
void* allocatecount(loadstate& s, int count, size_t size)
{
    const uint64_t bytes = uint64_t(count) * size;
    if (bytes > kMaxBlock) {
        fail(s, s.tag);
        return nullptr;
    }
    return allocate(bytes);
}

zt_tstringarray* newnames(zt_tstringarray* names) { return names != nullptr ? names : zt_stringarray_new(); }

void readclassname(loadstate& s, zt_tvek* vekclass)
{
    if (!opensub(s, "CLAS", 0))
        return;
    if (s.version < kPackedNameVersion) {
        if (take(s, ZT_STR_SIZE))
            zt_filechunck_readstring(s.file, vekclass->name);
    } else {
        take(s, zt_filechunck_readpackedstring(s.file, vekclass->name));
    }
    closesub(s);
}

// The two "NSTK" chunks in file order: the return stack, then the data stack.
void readstacks(loadstate& s)
{
    int next = 0;
    readintchunck(s, "NSTK", 0, &s.stacksize, &next);
    if (s.fault != nullptr)
        return;
    readintchunck(s, "NSTK", next, &s.stackdatasize, &next);
    if (s.fault != nullptr && s.missing)
        s.fault = "NSTD";
    if (s.fault == nullptr && !(inside(s.stacksize, kMaxStack + 1) && inside(s.stackdatasize, kMaxStack + 1)))
        fail(s, "NSTK");
}

void readlabels(loadstate& s, zt_tvek* vekclass)
{
    int count = 0;
    if (!opencounted(s, "NLAB", "LABE", kLabelBytes, &count))
        return;
    vekclass->label = static_cast<zt_tveklabel*>(allocatecount(s, count, sizeof(zt_tveklabel)));
    vekclass->labelname = newnames(vekclass->labelname);
    char name[ZT_STR_SIZE];
    for (int i = 0; i < count && s.fault == nullptr; i++) {
        readint(s, &vekclass->label[i].address);
        readname(s, name);
        readint(s, &vekclass->label[i].line);
        zt_stringarray_insertstring(vekclass->labelname, name);
        vekclass->nblabel = i + 1;
    }
    closesub(s);
}

// Constants keep their pointer form (the 32 bits of the file, sign-extended); every other
// pointer form is an address that name resolution computes again.
void readoperand(loadstate& s, zt_tvekoperand* operand)
{
    int pvalue = 0;
    readint(s, &operand->name);
    readint(s, &operand->kind);
    readint(s, &operand->ivalue);
    readfloat(s, &operand->fvalue);
    readint(s, &pvalue);
    readint(s, &operand->fieldtype);
    readint(s, &operand->fieldoffset);
    const bool constant = operand->kind == ZT_VEK_KINDINT || operand->kind == ZT_VEK_KINDFLOAT;
    operand->pvalue = constant ? reinterpret_cast<void*>(static_cast<intptr_t>(pvalue)) : nullptr;
    operand->longfunction = nullptr;
}

void readinstruction(loadstate& s, zt_tvekinstruction* instruction)
{
    readint(s, &instruction->linenumber);
    readint(s, &instruction->sourceline);
    readint(s, &instruction->opcode);
    int count = 0;
    readint(s, &count);
    if (s.fault == nullptr && (count < 0 || count > s.left / kOperandBytes))
        fail(s, s.tag);
    if (s.fault != nullptr)
        return;
    instruction->operand = static_cast<zt_tvekoperand*>(allocatecount(s, count, sizeof(zt_tvekoperand)));
    instruction->nboperand = count;
    for (int k = 0; k < count; k++)
        readoperand(s, &instruction->operand[k]);
}

void readinstructions(loadstate& s, zt_tvek* vekclass)
{
    int count = 0;
    if (!opencounted(s, "NKWD", "KYWD", kInstructionBytes, &count))
        return;
    vekclass->instruction = static_cast<zt_tvekinstruction*>(allocatecount(s, count, sizeof(zt_tvekinstruction)));
    for (int i = 0; i < count && s.fault == nullptr; i++) {
        vekclass->nbinstruction = i + 1;
        readinstruction(s, &vekclass->instruction[i]);
    }
    closesub(s);
}

// "KYWT", when present, replaces the empty operand name table of the new class.
void readsymbols(loadstate& s, zt_tvek* vekclass)
{
    if (s.fault != nullptr || zt_filechunck_openread(s.file, s.limit, "KYWT", 0) < 0)
        return;
    zt_tstringarray* symbol = zt_stringarray_loadchunck(s.file, s.limit, 0);
    closesub(s);
    if (symbol == nullptr) {
        fail(s, "KYWT");
        return;
    }
    zt_stringarray_free(vekclass->symbol);
    vekclass->symbol = symbol;
}

// Named entries: a name and a 32-bit value each.
void readtable(loadstate& s, const char* counttag, const char* tabletag, int32_t** value, zt_tstringarray** names,
               int32_t* count)
{
    int n = 0;
    if (!opencounted(s, counttag, tabletag, kTableBytes, &n))
        return;
    *value = static_cast<int32_t*>(allocatecount(s, n, sizeof(int32_t)));
    *names = newnames(*names);
    char name[ZT_STR_SIZE];
    for (int i = 0; i < n && s.fault == nullptr; i++) {
        readname(s, name);
        readint(s, &(*value)[i]);
        zt_stringarray_insertstring(*names, name);
        *count = i + 1;
    }
    closesub(s);
}

void readpool(loadstate& s, const char* sizetag, const char* pooltag, char** pool, int32_t* size)
{
    int n = 0;
    if (!opencounted(s, sizetag, pooltag, 1, &n))
        return;
    *pool = static_cast<char*>(allocatecount(s, n, 1));
    readbytes(s, *pool, n);
    *size = n;
    closesub(s);
}

// Each cell holds the 32 bits of the file in its low half and zeros above.
void readdata(loadstate& s, zt_tvek* vekclass)
{
    int count = 0;
    if (!opencounted(s, "NDAT", "DATA", 4, &count))
        return;
    vekclass->data = static_cast<int64_t*>(allocatecount(s, count, sizeof(int64_t)));
    for (int i = 0; i < count && s.fault == nullptr; i++) {
        int cell = 0;
        readint(s, &cell);
        vekclass->data[i] = static_cast<int64_t>(static_cast<uint32_t>(cell));
        vekclass->nbdata = i + 1;
    }
    closesub(s);
}

// Class variables are staged: they join the variable table only once the whole class is sound.
void readvariable(loadstate& s, zt_tvekvalue* variable)
{
    readint(s, &variable->type);
    if (variable->type == ZT_VEK_TYPEINT)
        readint(s, &variable->value.i);
    else if (variable->type == ZT_VEK_TYPEFLOAT)
        readfloat(s, &variable->value.f);
    else if (variable->type == ZT_VEK_TYPEPOINTER) {
        int value = 0;
        readint(s, &value);
        variable->value.l = value;
    } else if (variable->type < 0)
        fail(s, s.tag);
}

void readvariables(loadstate& s)
{
    int count = 0;
    if (!opencounted(s, "NVAR", "VARB", kVariableBytes, &count))
        return;
    s.variable = static_cast<zt_tvekvalue*>(allocatecount(s, count, sizeof(zt_tvekvalue)));
    s.variablename = zt_stringarray_new();
    char name[ZT_STR_SIZE];
    for (int i = 0; i < count && s.fault == nullptr; i++) {
        readname(s, name);
        readvariable(s, &s.variable[i]);
        zt_stringarray_insertstring(s.variablename, name);
        s.nbvariable = i + 1;
    }
    closesub(s);
}

// "GSRC", when present, may hold the debug copy of the source; an empty one is dropped. A class
// saved without a copy has an empty "GSRC", which is no error.
void readsource(loadstate& s, zt_tvek* vekclass)
{
    if (s.fault != nullptr || zt_filechunck_openread(s.file, s.limit, "GSRC", 0) < 0)
        return;
    const bool empty = zt_filechunck_getcurrentend(s.file) <= zt_file_getpos(s.file);
    zt_ttexteditor* source = empty ? nullptr : zt_winbox_texteditorloadchunck(s.file, s.limit, 0);
    closesub(s);
    if (source != nullptr && zt_winbox_texteditorgetnbline(source) == 0) {
        zt_winbox_texteditorfree(source);
        source = nullptr;
    }
    vekclass->sourcetext = source;
}

// ---------------------------------------------------------------------------------------------
// Checks of a class read whole: every index points into its table.

bool isnumbertext(const char* text) { return (text[0] >= '0' && text[0] <= '9') || text[0] == '-'; }

bool validlabels(const zt_tvek* vekclass)
{
    for (int i = 0; i < vekclass->nblabel; i++)
        if (!inside(vekclass->label[i].address, vekclass->nbinstruction + 1))
            return false;
    return true;
}

// Native binders reach operands through the user value (instruction) and id (operand).
bool validsymbols(zt_tvek* vekclass)
{
    const int count = zt_stringarray_getnbstring(vekclass->symbol);
    for (int i = 0; i < count; i++) {
        const uint32_t instruction = zt_stringarray_getuservalue(vekclass->symbol, i);
        if (instruction >= uint32_t(vekclass->nbinstruction) ||
            zt_stringarray_getuserid(vekclass->symbol, i) >= uint32_t(vekclass->instruction[instruction].nboperand))
            return false;
    }
    return true;
}

// String labels start a zero-terminated text inside the pool; data and byte labels may stand
// at the end of their pool.
bool validtables(const zt_tvek* vekclass)
{
    const zt_tvek& c = *vekclass;
    if (c.nbstringlabel > 0 && (c.stringpoolsize == 0 || c.stringpool[c.stringpoolsize - 1] != 0))
        return false;
    for (int i = 0; i < c.nbstringlabel; i++)
        if (!inside(c.stringlabel[i], c.stringpoolsize))
            return false;
    for (int i = 0; i < c.nbdatalabel; i++)
        if (!inside(c.datalabel[i], c.nbdata + 1))
            return false;
    for (int i = 0; i < c.nbbytelabel; i++)
        if (!inside(c.bytelabel[i], c.bytepoolsize + 1))
            return false;
    return true;
}

// The kind must be one name resolution knows, and a table kind's index must lie in its table.
bool validkind(const zt_tvek* vekclass, const zt_tvekoperand& operand, const char* text)
{
    const int kind = operand.kind;
    if (isnumbertext(text))
        return kind == ZT_VEK_KINDINT || kind == ZT_VEK_KINDFLOAT;
    switch (kind) {
    case ZT_VEK_KINDLABEL: return inside(operand.ivalue, vekclass->nbinstruction + 1);
    case ZT_VEK_KINDSTRING: return zt_str_findcase(text, "string::") == 0;
    case ZT_VEK_KINDDATALABEL: return inside(operand.ivalue, vekclass->nbdatalabel);
    case ZT_VEK_KINDSTRINGLABEL: return inside(operand.ivalue, vekclass->nbstringlabel);
    case ZT_VEK_KINDBYTELABEL: return inside(operand.ivalue, vekclass->nbbytelabel);
    default: return kind >= ZT_VEK_KINDVEKFUNCTION && kind != kUnusedKind;
    }
}

// The called function of "callcfunction" and the called class of "callvekfunction" are bound
// by name, never taken from the file.
bool validcall(const zt_tvekinstruction& instruction, int index, const zt_tvekoperand& operand)
{
    if (index != 0)
        return true;
    if (instruction.opcode == kOpcodeCallC)
        return operand.kind == ZT_VEK_KINDCFUNCTION;
    if (instruction.opcode == kOpcodeCallVek)
        return operand.kind == ZT_VEK_KINDVEKCLASS;
    return true;
}

bool validoperand(zt_tvek* vekclass, const zt_tvekinstruction& instruction, int index)
{
    const zt_tvekoperand& operand = instruction.operand[index];
    // An empty operand (the second of "sqrt", an empty literal) has no entry in the table and is
    // the integer constant 0.
    if (operand.name == -1 && (operand.kind != ZT_VEK_KINDINT || operand.ivalue != 0))
        return false;
    if (operand.name != -1 && !inside(operand.name, zt_stringarray_getnbstring(vekclass->symbol)))
        return false;
    const char* text = operand.name == -1 ? "" : zt_stringarray_getstring(vekclass->symbol, operand.name);
    return validkind(vekclass, operand, text) && validcall(instruction, index, operand) &&
           operand.fieldtype >= ZT_VEK_FIELDNONE && operand.fieldtype <= ZT_VEK_FIELDFLOAT64 &&
           operand.fieldoffset >= 0;
}

bool validinstructions(zt_tvek* vekclass)
{
    for (int i = 0; i < vekclass->nbinstruction; i++) {
        const zt_tvekinstruction& instruction = vekclass->instruction[i];
        if (zt_vek_compilegetexecute(instruction.opcode) == nullptr ||
            instruction.nboperand < kMinOperand[instruction.opcode])
            return false;
        for (int k = 0; k < instruction.nboperand; k++)
            if (!validoperand(vekclass, instruction, k))
                return false;
    }
    return true;
}

void validate(loadstate& s, zt_tvek* vekclass)
{
    if (s.fault != nullptr)
        return;
    if (!validinstructions(vekclass))
        fail(s, "KYWD");
    else if (!validlabels(vekclass))
        fail(s, "LABE");
    else if (!validsymbols(vekclass))
        fail(s, "KYWT");
    else if (!validtables(vekclass))
        fail(s, "TABS");
}

// ---------------------------------------------------------------------------------------------
// One class chunk.

void report(const char* text, const char* tag, const char* tail)
{
    char message[ZT_STR_SIZE];
    zt_str_copy(message, "zt_vek_loadchunck() error: ");
    zt_str_append(message, text);
    zt_str_append(message, tag);
    zt_str_append(message, tail);
    zt_vek_error("Internal error", message, 0);
}

void reportfault(const loadstate& s) { report("[", s.fault, s.missing ? "] not found!" : "] not valid!"); }

void freestaged(loadstate& s)
{
    release(s.variable);
    if (s.variablename != nullptr)
        zt_stringarray_free(s.variablename);
    s.variable = nullptr;
    s.variablename = nullptr;
    s.nbvariable = 0;
}

void readbody(loadstate& s, zt_tvek* vekclass)
{
    readstacks(s);
    readlabels(s, vekclass);
    readinstructions(s, vekclass);
    readsymbols(s, vekclass);
    readtable(s, "NTBS", "TABS", &vekclass->stringlabel, &vekclass->stringlabelname, &vekclass->nbstringlabel);
    readpool(s, "NDTS", "DATS", &vekclass->stringpool, &vekclass->stringpoolsize);
    readtable(s, "NTAB", "TABL", &vekclass->datalabel, &vekclass->datalabelname, &vekclass->nbdatalabel);
    readdata(s, vekclass);
    readtable(s, "NTBB", "TABB", &vekclass->bytelabel, &vekclass->bytelabelname, &vekclass->nbbytelabel);
    readpool(s, "NDTB", "DATB", &vekclass->bytepool, &vekclass->bytepoolsize);
    readvariables(s);
    readsource(s, vekclass);
    validate(s, vekclass);
}

// A sound class joins the runtime: the stacks grow (keeping what they hold, for a script may be
// running), its variables join the variable table, and the class is registered.
void commit(loadstate& s, zt_tvek* vekclass)
{
    zt_vek_createstacks(s.stacksize, s.stackdatasize);
    vekclass->variable = static_cast<int32_t*>(allocatecount(s, s.nbvariable, sizeof(int32_t)));
    for (int i = 0; i < s.nbvariable; i++) {
        const int index = zt_vek_addvariable(zt_stringarray_getstring(s.variablename, i), s.variable[i].type);
        ptr_tvekcontainer.variable[index].value = s.variable[i].value;
        vekclass->variable[i] = index;
    }
    vekclass->nbvariable = s.nbvariable;
    zt_vek_addcontainer(vekclass);
    zt_vek_compilestockparam(vekclass);
    vekclass->flags |= ZT_VEK_FLAGFINAL;
}

// Reads the open class chunk. *vekclass receives the class read or found registered; the
// result is false when the reading of the file must stop.
bool readclass(int file, int limit, zt_tvek** vekclass)
{
    *vekclass = nullptr;
    // An empty class chunk (a null class, or one kept out of files) is passed over rather than
    // taken for a damaged one, so that the classes saved after it by saveall still load.
    if (zt_filechunck_getcurrentend(file) - zt_filechunck_getcurrentstart(file) == ZT_FILECHUNCK_HEADER)
        return true;
    loadstate s{file, limit, 0, 0, nullptr, nullptr, false, 0, 0, 0, nullptr, nullptr};
    int next = 0;
    readintchunck(s, "VERS", 0, &s.version, &next);
    if (s.fault != nullptr) {
        reportfault(s);
        return false;
    }
    zt_tvek* read = zt_vek_newclass();
    readclassname(s, read);
    zt_tvek* known = s.fault == nullptr ? zt_vek_getnamedclass(read->name) : nullptr;
    if (known != nullptr) {
        zt_vek_freeclass(read);
        known->refcount++;
        *vekclass = known;
        return true;
    }
    if (s.fault == nullptr && (s.version < kOldestVersion || s.version > zt_quindral_getversion())) {
        report("wrong version found, class: ", read->name, "");
        zt_vek_freeclass(read);
        return true;
    }
    readbody(s, read);
    if (s.fault != nullptr) {
        reportfault(s);
        freestaged(s);
        zt_vek_freeclass(read);
        return false;
    }
    commit(s, read);
    freestaged(s);
    *vekclass = read;
    return true;
}

// Frees the variable table that this load made when no class is left to use it.
void dropvariables()
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    release(vek.variable);
    zt_stringarray_free(vek.variablename);
    vek.variable = nullptr;
    vek.variablename = nullptr;
    vek.nbvariable = 0;
}

zt_tvek* loadfile(const char* name)
{
    const int size = zt_file_getsize(name);
    if (size <= 0)
        return nullptr;
    int file = -1;
    zt_file_open(name, &file, 1);
    if (file < 0)
        return nullptr;
    zt_tvek* vekclass = zt_vek_loadchunck(file, size, 0);
    zt_file_close(file);
    return vekclass;
}

// A single-file package: its content is loaded as an executable from a memory file.
zt_tvek* loadpackage(const char* name)
{
    void* data = nullptr;
    int size = 0;
    zt_packfile_load(name, nullptr, &data, &size);
    if (data == nullptr)
        return nullptr;
    char temporary[ZT_STR_SIZE];
    zt_sys_getfiletmp(temporary);
    zt_filememory_directinstall(temporary, data, size);
    release(data);
    zt_tvek* vekclass = loadfile(temporary);
    zt_filememory_uninstall(temporary);
    return vekclass;
}

} // namespace

zt_tvek* zt_vek_loadchunck(int file, int end, int start)
{
    const bool madevariables = ptr_tvekcontainer.nbvariable == 0;
    zt_vek_createregisters();
    const int link = zt_vek_newlink();
    zt_tvek* first = nullptr;
    int position = start;
    bool more = true;
    while (more && zt_filechunck_openread(file, end, "VEKX", position) >= 0) {
        zt_tvek* vekclass = nullptr;
        more = readclass(file, end, &vekclass);
        position = zt_filechunck_close(file);
        if (vekclass == nullptr)
            continue;
        zt_vek_addlink(link, vekclass);
        if (first == nullptr)
            first = vekclass;
    }
    if (zt_vek_getnbclass() == 0 && madevariables)
        dropvariables();
    if (first != nullptr)
        zt_vek_compilesetreferenceall();
    else
        zt_vek_deletelink(link);
    return first;
}

void zt_vek_savechunck(zt_tvek* vekclass, int file)
{
    zt_filechunck_openwrite(file, "VEKX");
    if (vekclass != nullptr && (vekclass->flags & ZT_VEK_FLAGEMPTYCHUNK) == 0)
        writeclass(vekclass, file);
    zt_filechunck_close(file);
}

zt_tvek* zt_vek_load(const char* name)
{
    if (zt_file_getsize(name) <= 0)
        return nullptr;
    zt_tvek* vekclass = loadfile(name);
    return vekclass != nullptr ? vekclass : loadpackage(name);
}

namespace {

// Writes a new file through a temporary one that replaces name once complete.
template <typename Write>
int writefile(const char* name, Write write)
{
    int file = -1;
    zt_filereplace_open(name, &file, false);
    if (file < 0)
        return -1;
    write(file);
    return zt_filereplace_close(name, file);
}

} // namespace

int zt_vek_save(zt_tvek* vekclass, const char* name)
{
    return writefile(name, [vekclass](int file) { zt_vek_savechunck(vekclass, file); });
}

void zt_vek_saveallchunck(int file)
{
    for (int i = 0; i < zt_vek_getnbclass(); i++)
        zt_vek_savechunck(zt_vek_getindexedclass(i), file);
}

int zt_vek_saveall(const char* name) { return writefile(name, zt_vek_saveallchunck); }
