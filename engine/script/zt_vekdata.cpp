/*
 * Carries out the script instructions that declare things: data values and their labels, strings,
 * defines, constants, enums, record types, templates and dim. A handler checks the operand count,
 * reads its fields, then appends either to the class being compiled (string pool, byte pool, data
 * slots, label tables) or to the shared container ptr_tvekcontainer. Some lines open a mode that
 * steers later ones: enum sets enummode and type sets currenttype, and dim looks at both, and at
 * the current function, to decide what it declares. A label stores the current end of its pool, so
 * it has to come before the data it names. Handlers return 1 on success and report failures with
 * the line number and text.
 */
#include "engine/script/zt_vekdata.hpp"

#include <cstring>

#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_stringarray.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/files/zt_texteditor.hpp"
#include "engine/files/zt_vekline.hpp"
#include "engine/script/zt_vek.hpp"
#include "engine/script/zt_vekcompiler.hpp"
#include "engine/script/zt_vekdeclare.hpp"
#include "engine/script/zt_vekdriver.hpp"
#include "engine/script/zt_veksubstitute.hpp"

namespace {

constexpr const char kFile[] = "zt_vekdata.cpp";

// Row number of each instruction, handed to zt_vek_compilefail and zt_vek_compilenamingstatement
// together with the message. A handler must pass its own row, or the error is tied to another
// instruction.
constexpr int kRowResetLineCounter = 78;
constexpr int kRowGroup = 79;
constexpr int kRowEndGroup = 80;
constexpr int kRowDim = 84;
constexpr int kRowConstString = 89;
constexpr int kRowLabelData = 90;
constexpr int kRowDataInt = 91;
constexpr int kRowDataFloat = 92;
constexpr int kRowDataLong = 93;
constexpr int kRowDataVoid = 94;
constexpr int kRowLabelDataByte = 95;
constexpr int kRowDataByte = 96;
constexpr int kRowDataString = 97;
constexpr int kRowStringBlock = 98;
constexpr int kRowEndStringBlock = 99;
constexpr int kRowDefine = 100;
constexpr int kRowUndefine = 101;
constexpr int kRowConst = 102;
constexpr int kRowEnum = 103;
constexpr int kRowEndEnum = 104;
constexpr int kRowTypedef = 105;
constexpr int kRowType = 106;
constexpr int kRowEndType = 107;
constexpr int kRowTemplate = 108;
constexpr int kRowEndTemplate = 109;
constexpr int kRowIfdef = 110;
constexpr int kRowIfndef = 111;
constexpr int kRowElsedef = 112;
constexpr int kRowEnddef = 113;

// Upper bound on the values datavalues takes from one line.
constexpr int kMaxField = 511;
// Size of an opaque type and of a record without fields, of a class string and a text cell.
constexpr int kHandleSize = 8;
constexpr int kStringSize = ZT_STR_SIZE;

bool is(const char* a, const char* b) { return zt_str_cmpcase(a, b) == 0; }

// Resizes a block and tags the request with this file. The result replaces the caller's pointer,
// since the block may move; a null block starts a new one, as for the first line of a template.
void* grow(void* block, int64_t size)
{
    return zt_mem_reallocdebug(block, static_cast<unsigned int>(size), kFile, __LINE__);
}

// Appends n bytes (zeros when data is null) to a pool of the class.
void appendpool(char*& pool, int32_t& size, const void* data, int n)
{
    // The sum is widened to 64 bits first, so adding n to a large size does not overflow a signed
    // 32-bit value.
    pool = static_cast<char*>(grow(pool, int64_t{size} + n));
    if (data != nullptr)
        std::memcpy(pool + size, data, static_cast<size_t>(n));
    else
        std::memset(pool + size, 0, static_cast<size_t>(n));
    // The old size is the write offset, so it moves on only after the copy. With 10 bytes in the
    // pool and n = 3, bytes 10 to 12 are written and the size becomes 13.
    size += n;
}

// Appends a named position to one of the class's tables (string, data or byte labels).
void appendlabel(int32_t& count, int32_t*& table, zt_tstringarray*& names, const char* name, int value)
{
    // One position and one name are added per call, which keeps the two lists in step. The value
    // is an offset or index into a pool, not a pointer, so it stays valid when the pool is
    // reallocated.
    table = static_cast<int32_t*>(grow(table, int64_t{count + 1} * int64_t{sizeof(int32_t)}));
    table[count++] = value;
    // The name list is created with the first label, so it stays null for a class that declares
    // none of this kind.
    if (names == nullptr)
        names = zt_stringarray_new();
    zt_stringarray_insertstring(names, name);
}

bool isdefine(const char* name) { return zt_vek_compilefind(ptr_tvekcontainer.definename, name) >= 0; }

// ---------------------------------------------------------------- data slots

// A data slot holds a 32-bit value in its first 4 bytes, as compiled files store it.
int64_t slot(uint32_t value) { return static_cast<int64_t>(value); }

// The cast keeps the bit pattern of a negative number: -1 becomes 0xFFFFFFFF. As slot() widens an
// unsigned value, the upper half of the 8-byte slot is then zero, not a copy of the sign.
uint32_t intvalue(const char* text) { return static_cast<uint32_t>(zt_str_dectoint(text)); }
// A slot carries 32 bits even for long and void data, so a parsed value that needs more keeps its
// low 32 bits.
uint32_t longvalue(const char* text) { return static_cast<uint32_t>(zt_str_dectolong(text)); }
uint32_t floatvalue(const char* text)
{
    // The float's bits are copied rather than its value converted: 1.0 is stored as 0x3F800000,
    // where a cast to uint32_t would store 1. memcpy does this without breaking the aliasing
    // rules.
    const float value = zt_str_dectofloat(text);
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

// nbdata counts 8-byte slots, not bytes, and data labels use the same unit.
void appendslot(zt_tvek* vekclass, uint32_t value)
{
    vekclass->data = static_cast<int64_t*>(grow(vekclass->data, int64_t{vekclass->nbdata + 1} * 8));
    vekclass->data[vekclass->nbdata++] = slot(value);
}

void appendbyte(zt_tvek* vekclass, uint32_t value)
{
    // Keeps the low 8 bits, so 300 is stored as 44 and -1 as 255.
    const char byte = static_cast<char>(value & 0xFF);
    appendpool(vekclass->bytepool, vekclass->bytepoolsize, &byte, 1);
}

// The data family: every field converted and appended, then the count and separators checked.
int datavalues(zt_tvek* vekclass, const char* line, int linenumber, int row, uint32_t (*convert)(const char*),
               void (*append)(zt_tvek*, uint32_t))
{
    // Operands are numbered from 1, hence count + 1. The loop ends at the first operand that can't
    // be read, or at kMaxField, and convert and append decide the number format and the target
    // pool.
    int count = 0;
    char field[ZT_STR_SIZE];
    while (count < kMaxField && zt_vek_compilegetoperand(vekclass, field, line, count + 1) >= 0) {
        append(vekclass, convert(field));
        count++;
    }
    // The number of values is known only once they have been read, so this check comes last. A
    // line rejected here has already appended its values; the failure is reported, not rolled
    // back.
    if (zt_vek_compilecheckinstruction(line, count) < 0)
        return zt_vek_compilefail(row, "invalid argument", linenumber, line);
    return 1;
}

// ---------------------------------------------------------------- types

struct zt_tvekfieldword
{
    const char* word;
    int code;
    // Bytes the field takes in its record.
    int size;
};

// Built-in field words. long, void and string share one code and differ in size, so a string field
// takes 512 bytes in the record while a void field takes 8.
const zt_tvekfieldword kFieldWords[] = {
    {"int", ZT_VEK_FIELDINT, 4},       {"float", ZT_VEK_FIELDFLOAT, 4},     {"long", ZT_VEK_FIELDVOID, 8},
    {"void", ZT_VEK_FIELDVOID, 8},     {"string", ZT_VEK_FIELDVOID, 512},   {"int8", ZT_VEK_FIELDINT8, 1},
    {"uint8", ZT_VEK_FIELDUINT8, 1},   {"int16", ZT_VEK_FIELDINT16, 2},     {"uint16", ZT_VEK_FIELDUINT16, 2},
    {"int32", ZT_VEK_FIELDINT32, 4},   {"uint32", ZT_VEK_FIELDUINT32, 4},   {"int64", ZT_VEK_FIELDINT64, 8},
    {"uint64", ZT_VEK_FIELDUINT64, 8}, {"float32", ZT_VEK_FIELDFLOAT32, 4}, {"float64", ZT_VEK_FIELDFLOAT64, 8},
};

// Code and size of a field's type word; false for a word that is no field type. A decimal
// number n gives an n-byte field, which must hold at least one byte.
bool fieldtype(const char* word, int* code, int* size)
{
    // Built-in words are tried before user types, so a user type with the same name would not be
    // reached here.
    for (const zt_tvekfieldword& f : kFieldWords)
        if (is(word, f.word)) {
            *code = f.code;
            *size = f.size;
            return true;
        }
    // A field of a user type takes kHandleSize bytes whatever the size of that type: a 40-byte
    // record used as a field type adds 8 bytes, not 40. The code carries the type's index on top
    // of ZT_VEK_FIELDUSERTYPE.
    const int type = zt_vek_compilegettype(word);
    if (type >= 0) {
        *code = ZT_VEK_FIELDUSERTYPE + type;
        *size = kHandleSize;
        return true;
    }
    // Anything that doesn't start with a digit is no type at this point, which also turns away
    // negative sizes.
    if (word[0] < '0' || word[0] > '9')
        return false;
    *size = zt_str_dectoint(word);
    *code = *size <= 1 ? ZT_VEK_FIELDUINT8 : *size <= 3 ? ZT_VEK_FIELDUINT16 : ZT_VEK_FIELDINT;
    // The code is picked from the size but the size itself is kept: 1 gives a uint8 field, 3 a
    // uint16 field that spans 3 bytes, 12 an int field that spans 12. A size of 0 is refused here,
    // after both outputs were written, so callers must not use them when the result is false.
    return *size > 0;
}

void report(const char* message, int linenumber, const char* line) { zt_vek_compileerror(message, linenumber, line); }

// dim inside enum ... endenum: a define holding the running value, which then advances by the
// step.
int enumerationvalue(zt_tvek* vekclass, const char* line, int linenumber)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    char name[ZT_STR_SIZE];
    zt_vek_getfield(name, line, 1);
    if (isdefine(name)) {
        report("Error: 'dim' name allready defined", linenumber, line);
        return 0;
    }
    if (!zt_vek_compilenewname(vekclass, name))
        return zt_vek_compilefail(kRowDim, "name error", linenumber, line);
    // The define takes the running value before the step is added. After 'enum 10', 'dim A 5' and
    // 'dim B 1' define A as 10 and B as 15, and leave 16 for the next name.
    zt_tvektext value;
    value << vek.enumvalue;
    zt_vek_compileadddefine(name, value.text);
    char step[ZT_STR_SIZE];
    zt_vek_compilegetoperand(vekclass, step, line, 2);
    // Added as unsigned numbers so that passing the largest int wraps round instead of being
    // undefined behaviour: 2147483647 plus 1 gives -2147483648.
    vek.enumvalue =
        static_cast<int32_t>(static_cast<uint32_t>(vek.enumvalue) + static_cast<uint32_t>(zt_str_dectoint(step)));
    return 1;
}

// dim inside type ... endtype: a field at the record's current size. The record stays within
// 32 bits.
int recordfield(zt_tvek* vekclass, const char* line, int linenumber)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    char name[ZT_STR_SIZE];
    zt_vek_getfield(name, line, 1);
    if (!zt_vek_compilenewname(vekclass, name))
        return zt_vek_compilefail(kRowDim, "name error.", linenumber, line);
    char word[ZT_STR_SIZE];
    zt_vek_getfield(word, line, 2);
    // Defines are replaced in the type word first, so a define may stand for a type or for a byte
    // count.
    zt_vek_compilecheckdefine(vekclass, word);
    int code = 0;
    int size = 0;
    const zt_tvektype* record = zt_vek_compiletyperecord(vek.currenttype);
    // The new size is computed in 64 bits before anything is added, so a field that would push the
    // record past INT32_MAX is refused and the record is left as it was.
    if (!fieldtype(word, &code, &size) || int64_t{record->size} + size > INT32_MAX)
        return zt_vek_compilefail(kRowDim, "invalid argument 2, must be a valid type.", linenumber, line);
    // The size before the field is the field's offset, so the record grows only afterwards.
    // Nothing is padded for alignment: an int8 followed by an int puts the int at offset 1 and
    // makes the record 5 bytes.
    zt_vek_compileaddfield(vek.currenttype, name, code, size, record->size);
    zt_vek_compiletyperecord(vek.currenttype)->size += size;
    zt_vek_compilebindclasstype(name, word);
    // The field's size becomes a define that scripts can use: 'dim hp int' adds sizeof::hp with
    // the value 4.
    zt_tvektext sizename;
    sizename << "sizeof::" << name;
    zt_tvektext value;
    value << size;
    zt_vek_compileadddefine(sizename.text, value.text);
    return 1;
}

// dim inside a function body: a local in the next register of its kind, saved on entry.
int local(zt_tvek* vekclass, const char* line, int linenumber, const char* basic)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    char name[ZT_STR_SIZE];
    zt_vek_getfield(name, line, 1);
    // An empty name, one that starts with a digit, one that holds an operator or one that is a
    // register would be ambiguous in an expression, so none of them can name a local.
    if (name[0] == 0 || (name[0] >= '0' && name[0] <= '9') || zt_vek_compilehasoperator(name) ||
        zt_vek_isregister(name))
        return zt_vek_compilefail(kRowDim, "name error.", linenumber, line);
    zt_vek_compilecheckalldefine(vekclass, name);
    char type[ZT_STR_SIZE];
    zt_vek_getfield(type, line, 2);
    zt_vek_compilecheckdefine(vekclass, type);
    const bool text = is(basic, "string");
    // int locals take $d registers, float locals $f, and the rest, strings included, $a. The
    // counter moves on with each local: with nextdregister at 2, an int gets $d2 and the next one
    // $d3.
    zt_tvektext reg;
    if (is(basic, "int"))
        reg << "$d" << vek.nextdregister++;
    else if (is(basic, "float"))
        reg << "$f" << vek.nextfregister++;
    else
        reg << "$a" << vek.nextaregister++;
    if (vek.localtable == nullptr)
        vek.localtable = zt_xarray_newarraydebug(sizeof(zt_tveklocal), kFile, __LINE__);
    auto* cell = static_cast<zt_tveklocal*>(zt_xarray_insertcellenddebug(vek.localtable, kFile, __LINE__));
    zt_str_copy(cell->name, name);
    zt_str_copy(cell->reg, reg.text);
    // A string local is recorded as void, since its register is an $a one like that of a pointer.
    // A usecount of -1 sets it apart from other locals, which start at 0.
    zt_str_copy(cell->type, text ? "void" : type);
    cell->usecount = text ? -1 : 0;
    zt_tvektext push;
    push << "push " << reg.text;
    if (!text) {
        zt_vek_compilepushlines({push.text});
        return 1;
    }
    // A string needs a second line after the register is saved. 'dim s string' in $a1 yields 'push
    // $a1' followed by 'pushstring s', and nbstringlocal counts how many locals of this kind the
    // function has.
    vek.nbstringlocal++;
    zt_tvektext string;
    string << "pushstring " << name;
    zt_vek_compilepushlines({push.text, string.text});
    return 1;
}

// dim outside a body: a class string of 512 bytes in the string pool, or a class variable named
// class + "::" + name.
int classvariable(zt_tvek* vekclass, const char* line, int linenumber, const char* basic)
{
    char name[ZT_STR_SIZE];
    zt_vek_getfield(name, line, 1);
    if (is(basic, "string")) {
        if (!zt_vek_compilenewname(vekclass, name))
            return zt_vek_compilefail(kRowDim, "name error.", linenumber, line);
        // The label must be taken before the pool grows, as it is the offset where the string
        // starts. With 100 bytes in the pool the label is 100 and the pool ends at 612.
        appendlabel(vekclass->nbstringlabel, vekclass->stringlabel, vekclass->stringlabelname, name,
                    vekclass->stringpoolsize);
        // Null data fills the cell with zeros, so the string starts out empty.
        appendpool(vekclass->stringpool, vekclass->stringpoolsize, nullptr, kStringSize);
        return 1;
    }
    zt_vek_compilecheckdefine(vekclass, name);
    char qualified[ZT_STR_SIZE];
    // The class name in front keeps equal names in different classes apart: hp in class player is
    // registered as player::hp.
    zt_str_copy(qualified, (zt_tvektext() << vekclass->name << "::" << name).text);
    if (!zt_vek_compilenewname(vekclass, qualified))
        return zt_vek_compilefail(kRowDim, "name error.", linenumber, line);
    char word[ZT_STR_SIZE];
    zt_vek_getfield(word, line, 2);
    zt_vek_compilecheckdefine(vekclass, word);
    // The user type is looked up from the word as written, because basic has already been reduced
    // to one of the five basic words. Without a user type, long and void remain pointers.
    const int usertype = zt_vek_compilegettype(word);
    int type = ZT_VEK_TYPEPOINTER;
    if (usertype >= 0)
        type = ZT_VEK_CONSTUSERTYPE + usertype;
    else if (is(basic, "int"))
        type = ZT_VEK_TYPEINT;
    else if (is(basic, "float"))
        type = ZT_VEK_TYPEFLOAT;
    // zt_vek_addvariable yields an index, and the class keeps a list of these indexes for the
    // variables it declares.
    const int index = zt_vek_addvariable(qualified, type);
    vekclass->variable =
        static_cast<int32_t*>(grow(vekclass->variable, int64_t{vekclass->nbvariable + 1} * int64_t{sizeof(int32_t)}));
    vekclass->variable[vekclass->nbvariable++] = index;
    return 1;
}

// Code stored with a constant's name: 0 for int or a plain const, 1 for float, 2 for the
// pointer-like words, ZT_VEK_CONSTUSERTYPE plus the index for a user type, and -1 for an unknown
// word.
int constcode(const char* word)
{
    if (is(word, "const") || is(word, "int"))
        return 0;
    if (is(word, "float"))
        return 1;
    if (is(word, "long") || is(word, "void") || is(word, "string"))
        return 2;
    const int type = zt_vek_compilegettype(word);
    return type >= 0 ? ZT_VEK_CONSTUSERTYPE + type : -1;
}

// Lines of a template body up to its endtemplate, read from the source; 0 after an error.
int readtemplatebody(zt_tvek* vekclass, zt_tvektemplate* body, const char* line, int linenumber)
{
    // Depth starts at 1 for the template already open. A nested template raises it and is stored
    // whole, with its own endtemplate; the endtemplate that brings depth back to 0 ends the body
    // and is not stored.
    int depth = 1;
    char text[ZT_STR_SIZE];
    while (zt_vek_compilenextline(text) >= 0) {
        char word[ZT_STR_SIZE];
        zt_vek_compilegetoperand(vekclass, word, text, 0);
        if (is(word, "template"))
            depth++;
        if (is(word, "endtemplate")) {
            if (zt_vek_compilecheckinstruction(text, 0) < 0)
                return zt_vek_compilefail(kRowEndTemplate, "invalid argument", linenumber, text);
            if (--depth == 0)
                return 1;
        }
        body->line = static_cast<char**>(grow(body->line, int64_t{body->nbline + 1} * int64_t{sizeof(char*)}));
        body->line[body->nbline++] = zt_vek_compilecopytext(text);
    }
    // The source ran out before the body was closed. The error gives the line reached in the
    // container along with the text of the opening template line.
    return zt_vek_compilefail(kRowTemplate, "'endtemplate' instruction missing", ptr_tvekcontainer.linenumber, line);
}

} // namespace

// Adds a define as a name in one list and a value in another, matched by index. Whatever removes
// one must remove the other at the same index, as undefine does. Duplicates are not checked here,
// so callers that care look first.
void zt_vek_compileadddefine(const char* name, const char* value)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    zt_stringarray_insertstring(vek.definename, name);
    zt_str_copy(static_cast<char*>(zt_xarray_insertcellenddebug(vek.definevalue, kFile, __LINE__)), value);
}

int zt_vek_compileaddtype(const char* name, int size)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    // The number of cells before the insertion is the index of the new type. The record, its name
    // and its sizeof:: name are added together so that this index fits all three lists.
    const int index = zt_xarray_getnbcell(vek.type);
    static_cast<zt_tvektype*>(zt_xarray_insertcellenddebug(vek.type, kFile, __LINE__))->size = size;
    zt_stringarray_insertstring(vek.vektypename, name);
    zt_stringarray_insertstring(vek.typesizename, (zt_tvektext() << "sizeof::" << name).text);
    return index;
}

// Appends a field to a record without touching the record's size, so the caller must add the size
// itself, after passing the old one as the offset.
void zt_vek_compileaddfield(int type, const char* name, int code, int size, int offset)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    zt_tvektype* record = zt_vek_compiletyperecord(type);
    record->field =
        static_cast<zt_tvekfield*>(grow(record->field, int64_t{record->nbfield + 1} * int64_t{sizeof(zt_tvekfield)}));
    zt_tvekfield& field = record->field[record->nbfield++];
    field.name = zt_stringarray_insertstring(vek.fieldname, name);
    field.type = code;
    field.size = size;
    field.offset = offset;
    // Type code and offset are also attached to the name entry, so a lookup by name can get them
    // without going through the record.
    zt_stringarray_setuservalue(vek.fieldname, field.name, static_cast<uint32_t>(code));
    zt_stringarray_setuserid(vek.fieldname, field.name, static_cast<uint32_t>(offset));
}

int zt_vek_compileresetlinecounter(zt_tvek* vekclass, char* line, int linenumber)
{
    if (zt_vek_compilecheckinstruction(line, 1) < 0)
        return zt_vek_compilefail(kRowResetLineCounter, "invalid argument", linenumber, line);
    char number[ZT_STR_SIZE];
    zt_vek_compilegetoperand(vekclass, number, line, 1);
    // Overwrites the shared line counter, so lines read from here on are numbered from the given
    // value.
    ptr_tvekcontainer.linenumber = zt_str_dectoint(number);
    return 1;
}

int zt_vek_compilegroup(zt_tvek* vekclass, char* line, int linenumber)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    if (zt_vek_compilecheckinstruction(line, 1) < 0)
        return zt_vek_compilefail(kRowGroup, "invalid argument", linenumber, line);
    if (vek.grouplist == nullptr)
        vek.grouplist = zt_xarray_newarraydebug(ZT_STR_SIZE, kFile, __LINE__);
    // The new cell is filled in place. The list works as a stack: group adds at the end and
    // endgroup removes from the end, so nested groups close innermost first.
    zt_vek_compilegetoperand(vekclass, static_cast<char*>(zt_xarray_insertcellenddebug(vek.grouplist, kFile, __LINE__)),
                             line, 1);
    return 1;
}

int zt_vek_compileendgroup(zt_tvek*, char* line, int linenumber)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    if (zt_vek_compilecheckinstruction(line, 0) < 0)
        return zt_vek_compilefail(kRowEndGroup, "invalid argument", linenumber, line);
    if (zt_xarray_getnbcell(vek.grouplist) == 0)
        return zt_vek_compilefail(kRowEndGroup, "without 'group'", linenumber, line);
    zt_xarray_deletecellenddebug(vek.grouplist, kFile, __LINE__);
    return 1;
}

int zt_vek_compileconststring(zt_tvek* vekclass, char* line, int linenumber)
{
    char name[ZT_STR_SIZE];
    if (!zt_vek_compilenamingstatement(vekclass, line, linenumber, kRowConstString, 2, "string_name error", name))
        return 0;
    // As for a string variable, the label is taken first, while the pool size is still the start
    // of the text.
    appendlabel(vekclass->nbstringlabel, vekclass->stringlabel, vekclass->stringlabelname, name,
                vekclass->stringpoolsize);
    char text[ZT_STR_SIZE];
    zt_vek_compilegetoperand(vekclass, text, line, 2);
    // The extra byte keeps the terminator, so 'abc' takes 4 bytes. Unlike a string variable, a
    // constant string gets no spare room to grow into the rest of a 512-byte cell.
    appendpool(vekclass->stringpool, vekclass->stringpoolsize, text, zt_str_getsize(text) + 1);
    return 1;
}

int zt_vek_compilelabeldata(zt_tvek* vekclass, char* line, int linenumber)
{
    char name[ZT_STR_SIZE];
    if (!zt_vek_compilenamingstatement(vekclass, line, linenumber, kRowLabelData, 1, "data_name error", name))
        return 0;
    // The position counts slots: after three data values the label is 3, not 24.
    appendlabel(vekclass->nbdatalabel, vekclass->datalabel, vekclass->datalabelname, name, vekclass->nbdata);
    return 1;
}

int zt_vek_compilelabeldatabyte(zt_tvek* vekclass, char* line, int linenumber)
{
    char name[ZT_STR_SIZE];
    if (!zt_vek_compilenamingstatement(vekclass, line, linenumber, kRowLabelDataByte, 1, "data_name error", name))
        return 0;
    // The position counts bytes: after two byte values and one data string the label is 514.
    appendlabel(vekclass->nbbytelabel, vekclass->bytelabel, vekclass->bytelabelname, name, vekclass->bytepoolsize);
    return 1;
}

int zt_vek_compiledataint(zt_tvek* vekclass, char* line, int linenumber)
{
    return datavalues(vekclass, line, linenumber, kRowDataInt, intvalue, appendslot);
}

int zt_vek_compiledatafloat(zt_tvek* vekclass, char* line, int linenumber)
{
    return datavalues(vekclass, line, linenumber, kRowDataFloat, floatvalue, appendslot);
}

int zt_vek_compiledatalong(zt_tvek* vekclass, char* line, int linenumber)
{
    return datavalues(vekclass, line, linenumber, kRowDataLong, longvalue, appendslot);
}

int zt_vek_compiledatavoid(zt_tvek* vekclass, char* line, int linenumber)
{
    // void data shares its conversion and slot layout with long data; just the row for errors
    // differs.
    return datavalues(vekclass, line, linenumber, kRowDataVoid, longvalue, appendslot);
}

int zt_vek_compiledatabyte(zt_tvek* vekclass, char* line, int linenumber)
{
    return datavalues(vekclass, line, linenumber, kRowDataByte, intvalue, appendbyte);
}

int zt_vek_compiledatastring(zt_tvek* vekclass, char* line, int linenumber)
{
    if (zt_vek_compilecheckinstruction(line, 1) < 0)
        return zt_vek_compilefail(kRowDataString, "invalid argument", linenumber, line);
    char text[kStringSize];
    zt_vek_compilegetoperand(vekclass, text, line, 1);
    // Skips the 8 characters of a leading string:: so that the bare text is stored. The prefix
    // counts only at the very start.
    const char* start = zt_str_findcase(text, "string::") == 0 ? text + 8 : text;
    // The cell is zeroed and stored at full width, so bytes after the text are zero rather than
    // stack leftovers, and consecutive strings lie a fixed 512 bytes apart.
    char cell[kStringSize] = {};
    zt_str_copy(cell, start);
    appendpool(vekclass->bytepool, vekclass->bytepoolsize, cell, kStringSize);
    return 1;
}

// There is nothing to parse here: an instruction that gets as far as this handler is an error in
// itself. The same holds for endstringblock below.
int zt_vek_compilestringblock(zt_tvek*, char* line, int linenumber)
{
    return zt_vek_compilefail(kRowStringBlock, "internal error", linenumber, line);
}

int zt_vek_compileendstringblock(zt_tvek*, char* line, int linenumber)
{
    return zt_vek_compilefail(kRowEndStringBlock, "internal error", linenumber, line);
}

int zt_vek_compiledim(zt_tvek* vekclass, char* line, int linenumber)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    if (zt_vek_compilecheckinstruction(line, 2) < 0)
        return zt_vek_compilefail(kRowDim, "invalid argument.", linenumber, line);
    // Locals are numbered and saved on entry, so dim is refused once functionreturned is set. The
    // test comes before the enum and type branches and so covers them too while a function is
    // current.
    if (vek.currentfunction != -1 && vek.functionreturned != 0)
        return zt_vek_compilefail(kRowDim, "must be used at the begining of a function.", linenumber, line);
    // An open enum is tested before an open type, so with both open dim makes an enum value and
    // not a field. Both branches return here, as neither needs the basic type check below.
    if (vek.enummode != 0)
        return enumerationvalue(vekclass, line, linenumber);
    if (vek.currenttype != -1)
        return recordfield(vekclass, line, linenumber);
    char basic[ZT_STR_SIZE];
    // The operand as resolved must be one of five basic words, while the helpers read the raw
    // field again to learn which user type was written.
    zt_vek_compilegetoperand(vekclass, basic, line, 2);
    if (!is(basic, "int") && !is(basic, "float") && !is(basic, "long") && !is(basic, "void") && !is(basic, "string"))
        return zt_vek_compilefail(kRowDim, "invalid argument 2, must be a valid type.", linenumber, line);
    const int result = vek.currentfunction != -1 ? local(vekclass, line, linenumber, basic)
                                                 : classvariable(vekclass, line, linenumber, basic);
    // Names are bound to a type only after the declaration succeeded.
    if (result == 0)
        return 0;
    char name[ZT_STR_SIZE];
    char word[ZT_STR_SIZE];
    zt_vek_getfield(name, line, 1);
    zt_vek_getfield(word, line, 2);
    zt_vek_compilecheckdefine(vekclass, name);
    zt_vek_compilecheckdefine(vekclass, word);
    zt_vek_compilebindclasstype(name, word);
    return 1;
}

int zt_vek_compiledefine(zt_tvek* vekclass, char* line, int linenumber)
{
    if (zt_vek_compilecheckinstruction(line, 2) < 0)
        return zt_vek_compilefail(kRowDefine, "invalid argument", linenumber, line);
    char name[ZT_STR_SIZE];
    zt_vek_getfield(name, line, 1);
    if (isdefine(name))
        return zt_vek_compilefail(kRowDefine, "define_name allready defined", linenumber, line);
    if (!zt_vek_compilenewname(vekclass, name))
        return zt_vek_compilefail(kRowDefine, "define_name error", linenumber, line);
    // zt_vek_compilenewname was handed the same buffer, so the lookup is repeated on what the
    // buffer holds afterwards.
    if (isdefine(name))
        return zt_vek_compilefail(kRowDefine, "define_name allready defined", linenumber, line);
    char value[ZT_STR_SIZE];
    zt_vek_compilegetoperand(vekclass, value, line, 2);
    zt_vek_compileadddefine(name, value);
    return 1;
}

int zt_vek_compileundefine(zt_tvek*, char* line, int linenumber)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    if (zt_vek_compilecheckinstruction(line, 1) < 0)
        return zt_vek_compilefail(kRowUndefine, "invalid argument", linenumber, line);
    char name[ZT_STR_SIZE];
    // The field is read as written; resolving it as an operand could replace the name by the
    // define's value.
    zt_vek_getfield(name, line, 1);
    const int index = zt_vek_compilefind(vek.definename, name);
    if (index < 0)
        return zt_vek_compilefail(kRowUndefine, "define_name not defined", linenumber, line);
    // Both lists lose the same index. Removing just one would shift every later name onto a
    // neighbour's value.
    zt_stringarray_deletestring(vek.definename, index);
    zt_xarray_deletecelldebug(vek.definevalue, index, kFile, __LINE__);
    return 1;
}

int zt_vek_compileconst(zt_tvek* vekclass, char* line, int linenumber)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    if (zt_vek_compilecheckinstruction(line, 2) < 0)
        return zt_vek_compilefail(kRowConst, "invalid argument", linenumber, line);
    char name[ZT_STR_SIZE];
    zt_vek_compilegetoperand(vekclass, name, line, 1);
    if (zt_vek_compilefind(vek.constname, name) >= 0)
        return zt_vek_compilefail(kRowConst, "const_name error", linenumber, line);
    char raw[ZT_STR_SIZE];
    // Constants are matched by the resolved operand, but defines by the raw text, so the name is
    // read in both forms.
    zt_vek_getfield(raw, line, 1);
    if (isdefine(raw))
        return zt_vek_compilefail(kRowConst, "const_name allready defined", linenumber, line);
    const int entry = zt_stringarray_insertstring(vek.constname, name);
    char word[ZT_STR_SIZE];
    zt_vek_getfield(word, line, 2);
    zt_vek_compilecheckdefine(vekclass, word);
    zt_vek_compilechecklocal(vekclass, word);
    const int code = constcode(word);
    if (code < 0)
        return zt_vek_compilefail(kRowConst, "const_type invalid", linenumber, line);
    zt_stringarray_setuservalue(vek.constname, entry, static_cast<uint32_t>(code));
    return 1;
}

int zt_vek_compileenum(zt_tvek* vekclass, char* line, int linenumber)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    if (zt_vek_compilecheckinstruction(line, 1) < 0)
        return zt_vek_compilefail(kRowEnum, "invalid argument", linenumber, line);
    // There is one running value and one flag, so an enum inside another would overwrite the outer
    // count.
    if (vek.enummode != 0)
        return zt_vek_compilefail(kRowEnum, "can not be used in an 'enum'", linenumber, line);
    char start[ZT_STR_SIZE];
    zt_vek_compilegetoperand(vekclass, start, line, 1);
    vek.enumvalue = zt_str_dectoint(start);
    vek.enummode = 1;
    return 1;
}

int zt_vek_compileendenum(zt_tvek*, char* line, int linenumber)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    if (zt_vek_compilecheckinstruction(line, 0) < 0)
        return zt_vek_compilefail(kRowEndEnum, "invalid argument", linenumber, line);
    if (vek.enummode == 0)
        return zt_vek_compilefail(kRowEndEnum, "used without 'enum'", linenumber, line);
    // The running value can stay as it is, because the next enum sets its own start.
    vek.enummode = 0;
    return 1;
}

int zt_vek_compiletypedef(zt_tvek* vekclass, char* line, int linenumber)
{
    if (zt_vek_compilecheckinstruction(line, 1) < 0)
        return zt_vek_compilefail(kRowTypedef, "invalid argument", linenumber, line);
    if (ptr_tvekcontainer.currenttype != -1)
        return zt_vek_compilefail(kRowTypedef, "can not be used in an other 'type'.", linenumber, line);
    char name[ZT_STR_SIZE];
    zt_vek_getfield(name, line, 1);
    if (!zt_vek_compilenewname(vekclass, name))
        return zt_vek_compilefail(kRowTypedef, "type_name error", linenumber, line);
    // An opaque type has no fields, so it gets the size of a handle at once and needs no endtype.
    zt_vek_compileaddtype(name, kHandleSize);
    return 1;
}

int zt_vek_compiletype(zt_tvek* vekclass, char* line, int linenumber)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    if (zt_vek_compilecheckinstruction(line, 2) < 0)
        return zt_vek_compilefail(kRowType, "invalid argument", linenumber, line);
    if (vek.currenttype != -1)
        return zt_vek_compilefail(kRowType, "can not be used in an other 'type'.", linenumber, line);
    char name[ZT_STR_SIZE];
    zt_vek_getfield(name, line, 1);
    if (!zt_vek_compilenewname(vekclass, name))
        return zt_vek_compilefail(kRowType, "type_name error", linenumber, line);
    // The record starts at size 0 and becomes the current type, which sends the dim lines that
    // follow to recordfield until endtype.
    vek.currenttype = zt_vek_compileaddtype(name, 0);
    char parent[ZT_STR_SIZE];
    zt_vek_getfield(parent, line, 2);
    zt_vek_compilecheckdefine(vekclass, parent);
    // The word nothing means the record has no parent, and its first field then lands at offset 0.
    if (is(parent, "nothing"))
        return 1;
    const int base = zt_vek_compilegettype(parent);
    if (base < 0)
        return zt_vek_compilefail(kRowType, "inherited_name error", linenumber, line);
    const int size = zt_vek_compiletyperecord(base)->size;
    zt_tvektext field;
    field << name << "_@parent";
    // The parent is laid out as one field at offset 0 that spans its whole size, and the record
    // starts at that size. With a 24-byte parent, the first field of the new type is at offset 24.
    zt_vek_compileaddfield(vek.currenttype, field.text, ZT_VEK_FIELDVOID, size, 0);
    zt_vek_compiletyperecord(vek.currenttype)->size = size;
    zt_tvektext value;
    value << size;
    zt_vek_compileadddefine((zt_tvektext() << "sizeof::" << field.text).text, value.text);
    return 1;
}

int zt_vek_compileendtype(zt_tvek*, char* line, int linenumber)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    if (zt_vek_compilecheckinstruction(line, 0) < 0)
        return zt_vek_compilefail(kRowEndType, "invalid argument", linenumber, line);
    if (vek.currenttype == -1)
        return zt_vek_compilefail(kRowEndType, "used without 'type'.", linenumber, line);
    zt_tvektype* record = zt_vek_compiletyperecord(vek.currenttype);
    // A record without fields or parent would have size 0; it is given the size of an opaque type
    // instead.
    if (record->size == 0)
        record->size = kHandleSize;
    vek.currenttype = -1;
    return 1;
}

int zt_vek_compiletemplate(zt_tvek* vekclass, char* line, int linenumber)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    const int count = zt_vek_compilegetnbparaminstruction(line);
    // Two operands are the minimum: the name and at least one parameter, or the word nothing for a
    // template without parameters.
    if (count < 2)
        return zt_vek_compilefail(kRowTemplate, "invalid argument", linenumber, line);
    char name[ZT_STR_SIZE];
    char raw[ZT_STR_SIZE];
    char first[ZT_STR_SIZE];
    zt_vek_compilegetoperand(vekclass, name, line, 1);
    zt_vek_getfield(raw, line, 1);
    zt_vek_getfield(first, line, 2);
    zt_vek_compilecheckdefine(vekclass, first);
    zt_tvektemplate* body = zt_vek_compilepushentry(vek.nbtemplate, vek.vektemplate);
    body->text = zt_vek_compilecopytext(line);
    // The name is not a parameter: 'template T a b' counts 3 operands and gives 2 parameters. A
    // first parameter of nothing gives 0, whatever follows it.
    body->nbparam = is(first, "nothing") ? 0 : count - 1;
    zt_stringarray_insertstring(vek.templatename, name);
    zt_tvektext header;
    header << "template " << raw;
    body->line = static_cast<char**>(grow(nullptr, sizeof(char*)));
    body->line[0] = zt_vek_compilecopytext(header.text);
    body->nbline = 1;
    return readtemplatebody(vekclass, body, line, linenumber);
}

int zt_vek_compileendtemplate(zt_tvek*, char* line, int linenumber)
{
    // readtemplatebody consumes the endtemplate lines that belong to a template, so one that
    // arrives here has no template open.
    return zt_vek_compilefail(kRowEndTemplate, "'template' instruction missing", linenumber, line);
}

// Like the string block handlers, the four conditional handlers from here on do no work: reaching
// one of them is reported as an internal error under its own row.
int zt_vek_compileifdef(zt_tvek*, char* line, int linenumber)
{
    return zt_vek_compilefail(kRowIfdef, "internal error", linenumber, line);
}

int zt_vek_compileifndef(zt_tvek*, char* line, int linenumber)
{
    return zt_vek_compilefail(kRowIfndef, "internal error", linenumber, line);
}

int zt_vek_compileelsedef(zt_tvek*, char* line, int linenumber)
{
    return zt_vek_compilefail(kRowElsedef, "internal error", linenumber, line);
}

int zt_vek_compileenddef(zt_tvek*, char* line, int linenumber)
{
    return zt_vek_compilefail(kRowEnddef, "internal error", linenumber, line);
}
