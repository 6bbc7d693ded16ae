/*
 * Saves the compiler's tables (defines, templates, constants, declarations, types, class types and
 * class uses) to a chunked file and loads them back by appending. Both directions work on the
 * shared ptr_tvekcontainer, and the writers begin at its marks such as firstdefine, leaving out
 * the entries before them. Loading notes the table sizes, reads through a zt_tvekheaderreader
 * whose good flag drops at the first fault, and on failure cuts the tables back to those sizes.
 * Types are read first because constants and parameters are checked against the type table. Each
 * writer and its reader must agree on the order of values.
 */
#include "engine/script/zt_vekheader.hpp"

#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_quindralversion.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_stringarray.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filechunck.hpp"
#include "engine/files/zt_filereplace.hpp"
#include "engine/script/zt_vek.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/script/zt_vekcompiler.hpp"
#include "engine/script/zt_vekdata.hpp"
#include "engine/script/zt_vekresolve.hpp"

namespace {

constexpr const char kFile[] = "zt_vekheader.cpp";

// Versions: the oldest read; before these, a field name is followed by a string, a type size by
// an int, and class types are not stored.
constexpr int kOldestVersion = 5715;
// The tests use less-than, so the limit itself already has the newer layout: version 5969 still
// has the extra string after a field name, 5970 does not.
constexpr int kFieldExtraVersion = 5970;
constexpr int kClassTypeVersion = 5971;
constexpr int kSizeExtraVersion = 5973;
// Bytes a string takes at least (its length and terminator), a declaration parameter.
constexpr int kStringBytes = 5;
// Two ints of 4 bytes each, type and usertype.
constexpr int kParamBytes = 8;
constexpr int kMaxParam = 255;
// 1,048,576 lines in one template, a cap on top of the check against the chunk's size.
constexpr int kMaxLine = 1 << 20;

void release(void* block) { zt_mem_deallocdebug(block, kFile, __LINE__); }

// ---------------------------------------------------------------- writing

void writetext(int file, const char* text)
{
    // The length counts the terminator: the text ab is stored as 3, then a, b and 0, seven bytes
    // in all. An empty string takes the five bytes of kStringBytes.
    const int n = zt_str_getsize(text) + 1;
    zt_filechunck_writeint(file, n);
    zt_filechunck_write(file, text, n);
}

// Entries from first to the end of a table of count entries.
int added(int count, int first) { return count > first ? count - first : 0; }

// Names and values sit in two parallel tables, so one index serves both. With 12 defines and
// firstdefine at 10, the count written is 2 and entries 10 and 11 follow. If the mark lies past
// the end, added gives 0 and the loop does not run either.
void writedefines(int file)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    const int count = zt_stringarray_getnbstring(vek.definename);
    zt_filechunck_writeint(file, added(count, vek.firstdefine));
    for (int i = vek.firstdefine; i < count; i++) {
        writetext(file, zt_stringarray_getstring(vek.definename, i));
        writetext(file, static_cast<const char*>(zt_xarray_getcell(vek.definevalue, i, 0)));
    }
}

void writetemplates(int file)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    zt_filechunck_writeint(file, added(vek.nbtemplate, vek.firsttemplate));
    for (int i = vek.firsttemplate; i < vek.nbtemplate; i++) {
        const zt_tvektemplate& t = vek.vektemplate[i];
        writetext(file, zt_stringarray_getstring(vek.templatename, i));
        writetext(file, t.text);
        zt_filechunck_writeint(file, t.nbparam);
        // Goes before the lines, because readtemplates sizes its line array from it.
        zt_filechunck_writeint(file, t.nbline);
        for (int k = 0; k < t.nbline; k++)
            writetext(file, t.line[k]);
    }
}

void writeconsts(int file)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    const int count = zt_stringarray_getnbstring(vek.constname);
    zt_filechunck_writeint(file, added(count, vek.firstconst));
    for (int i = vek.firstconst; i < count; i++) {
        writetext(file, zt_stringarray_getstring(vek.constname, i));
        // The user value holds the constant's type code. The cast back to uint32_t in readconsts
        // restores the same 32 bits.
        zt_filechunck_writeint(file, static_cast<int>(zt_stringarray_getuservalue(vek.constname, i)));
    }
}

void writedeclarations(int file)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    zt_filechunck_writeint(file, added(vek.nbdeclaration, vek.firstdeclaration));
    for (int i = vek.firstdeclaration; i < vek.nbdeclaration; i++) {
        const zt_tvekdeclaration& d = vek.declaration[i];
        zt_filechunck_writeint(file, d.kind);
        writetext(file, zt_stringarray_getstring(vek.declarationname, i));
        writetext(file, d.text);
        zt_filechunck_writeint(file, d.nbparam);
        for (int k = 0; k < d.nbparam; k++) {
            zt_filechunck_writeint(file, d.param[k].type);
            // Stored as the index the type has in the saving tables. Loading does not translate
            // it, so the types must land at the same indices there.
            zt_filechunck_writeint(file, d.param[k].usertype);
        }
    }
}

void writetypes(int file)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    const int count = zt_xarray_getnbcell(vek.type);
    zt_filechunck_writeint(file, added(count, vek.firsttype));
    for (int i = vek.firsttype; i < count; i++) {
        const zt_tvektype& t = *zt_vek_compiletyperecord(i);
        writetext(file, zt_stringarray_getstring(vek.vektypename, i));
        // No extra int follows the size and no extra string follows a field name, which is the
        // layout the reader expects from kSizeExtraVersion on.
        zt_filechunck_writeint(file, t.size);
        zt_filechunck_writeint(file, t.nbfield);
        for (int k = 0; k < t.nbfield; k++) {
            // The field holds an index into the shared fieldname table. The text is stored in its
            // place, as loading adds the field by name.
            writetext(file, zt_stringarray_getstring(vek.fieldname, t.field[k].name));
            zt_filechunck_writeint(file, t.field[k].type);
            zt_filechunck_writeint(file, t.field[k].size);
            zt_filechunck_writeint(file, t.field[k].offset);
        }
    }
}

void writeclasstypes(int file)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    const int count = zt_stringarray_getnbstring(vek.classtypename);
    zt_filechunck_writeint(file, added(count, vek.firstclasstype));
    for (int i = vek.firstclasstype; i < count; i++) {
        writetext(file, zt_stringarray_getstring(vek.classtypename, i));
        writetext(file, zt_stringarray_getstring(vek.classtypetype, i));
    }
}

void writeclassuses(int file)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    const int count = zt_stringarray_getnbstring(vek.classuse);
    zt_filechunck_writeint(file, added(count, vek.firstclassuse));
    for (int i = vek.firstclassuse; i < count; i++) {
        writetext(file, zt_stringarray_getstring(vek.classuse, i));
        // The user value is an index into classtypename, so loading needs the class types in place
        // before the class uses.
        zt_filechunck_writeint(file, static_cast<int>(zt_stringarray_getuservalue(vek.classuse, i)));
    }
}

void writechunck(int file, const char* tag, void (*write)(int))
{
    zt_filechunck_openwrite(file, tag);
    write(file);
    zt_filechunck_close(file);
}

// ---------------------------------------------------------------- reading

// Reads inside the innermost open chunk; every count, length and index is checked against the
// bytes the chunk still holds, and the first fault makes the whole file bad.
struct zt_tvekheaderreader
{
    int file;
    // The file's size, given as the end of each search for a child chunk.
    int limit;
    int version = 0;
    bool good = true;

    int left() const { return zt_filechunck_getcurrentend(file) - zt_file_getpos(file); }

    // Once good is false nothing more is read and 0 comes back, so a caller may read several
    // values in a row and test good once before using them.
    int integer()
    {
        int value = 0;
        if (good && left() >= 4)
            zt_filechunck_readint(file, &value);
        else
            good = false;
        return value;
    }

    // A count of entries that take at least least bytes each.
    int count(int least)
    {
        const int n = integer();
        // The 64-bit product cannot overflow, whatever number the file holds. For example, 1,000
        // entries of at least 17 bytes need 17,000 bytes, so with 500 bytes left the count is
        // refused before anything is allocated for it. A refused count is returned as 0, which
        // keeps loops over it from running.
        if (n < 0 || int64_t{n} * least > left())
            good = false;
        return good ? n : 0;
    }

    // A string: length with terminator from 1 to 512, the text, its terminator.
    void text(char* out)
    {
        // Set first, so that out is a valid empty string when the length is refused. The buffer
        // must hold ZT_STR_SIZE bytes.
        out[0] = 0;
        const int n = integer();
        if (!good || n < 1 || n > ZT_STR_SIZE || n > left()) {
            good = false;
            return;
        }
        zt_filechunck_read(file, out, n);
        if (out[n - 1] != 0)
            good = false;
        // Ends the text even when the file did not, because readtemplates copies a line before it
        // looks at good again.
        out[n - 1] = 0;
    }

    // A name: a string that is not empty.
    void name(char* out)
    {
        text(out);
        if (out[0] == 0)
            good = false;
    }

    // Can only lower good: a later condition that holds does not undo an earlier fault.
    void check(bool holds)
    {
        if (!holds)
            good = false;
    }

    // Opens the child chunk tag of the root; false when it is missing.
    bool open(const char* tag) { return good && zt_filechunck_openread(file, limit, tag, 0) >= 0; }
    void close() { zt_filechunck_close(file); }
};

// Table sizes before a file was read, to which a bad file is taken back.
struct zt_tvekheadermark
{
    int defines;
    int templates;
    int consts;
    int declarations;
    int types;
    int fields;
    int classtypes;
    int classuses;
};

// The values follow the member order of the struct. All of them are ints, so a swapped pair would
// still compile and make rollback cut the wrong tables.
zt_tvekheadermark mark()
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    return {zt_stringarray_getnbstring(vek.definename),
            vek.nbtemplate,
            zt_stringarray_getnbstring(vek.constname),
            vek.nbdeclaration,
            zt_xarray_getnbcell(vek.type),
            zt_stringarray_getnbstring(vek.fieldname),
            zt_stringarray_getnbstring(vek.classtypename),
            zt_stringarray_getnbstring(vek.classuse)};
}

// Deletes from the last entry down, so the indices of the entries that stay do not shift.
void truncate(zt_tstringarray* table, int count)
{
    for (int n = zt_stringarray_getnbstring(table); n > count; n--)
        zt_stringarray_deletestring(table, n - 1);
}

void truncate(zt_txarray* array, int count)
{
    const int n = zt_xarray_getnbcell(array);
    if (n > count)
        zt_xarray_deleteblockdebug(array, count, n - count, kFile, __LINE__);
}

// Releases the memory that entries own before the entries themselves go. Parallel tables are cut
// to the same count so that their indices keep matching, and entries below the marks are left
// alone.
void rollback(const zt_tvekheadermark& m)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    truncate(vek.definename, m.defines);
    truncate(vek.definevalue, m.defines);
    for (; vek.nbtemplate > m.templates; vek.nbtemplate--) {
        zt_tvektemplate& t = vek.vektemplate[vek.nbtemplate - 1];
        // nbline counts the lines stored so far, not the number the file announced, so a template
        // that broke off halfway gives back just the lines it has.
        for (int k = 0; k < t.nbline; k++)
            release(t.line[k]);
        release(t.line);
        release(t.text);
    }
    truncate(vek.templatename, m.templates);
    truncate(vek.constname, m.consts);
    for (; vek.nbdeclaration > m.declarations; vek.nbdeclaration--) {
        release(vek.declaration[vek.nbdeclaration - 1].text);
        release(vek.declaration[vek.nbdeclaration - 1].param);
    }
    truncate(vek.declarationname, m.declarations);
    // Must come before the type table is cut, since the records hold the pointers to the field
    // arrays.
    for (int i = m.types; i < zt_xarray_getnbcell(vek.type); i++)
        release(zt_vek_compiletyperecord(i)->field);
    truncate(vek.type, m.types);
    truncate(vek.vektypename, m.types);
    truncate(vek.typesizename, m.types);
    // The types share one table of field names, so it needs its own mark and cannot follow the
    // type count.
    truncate(vek.fieldname, m.fields);
    truncate(vek.classtypename, m.classtypes);
    truncate(vek.classtypetype, m.classtypes);
    truncate(vek.classuse, m.classuses);
}

int typecount() { return zt_xarray_getnbcell(ptr_tvekcontainer.type); }

// A type is added as soon as its own values check out, before its fields are read. A bad field
// therefore leaves a partial type behind, which rollback removes.
void readtypes(zt_tvekheaderreader& r)
{
    if (!r.open("TYPE"))
        return;
    // At least 5 bytes for the name and 8 for size and field count, 13 per type. The extra int of
    // older versions may be left out, as this is a lower bound.
    const int count = r.count(kStringBytes + 8);
    for (int i = 0; i < count && r.good; i++) {
        char name[ZT_STR_SIZE];
        r.name(name);
        const int size = r.integer();
        if (r.version < kSizeExtraVersion)
            r.integer();
        const int nbfield = r.count(kStringBytes + 12);
        r.check(size >= 0);
        if (!r.good)
            break;
        const int type = zt_vek_compileaddtype(name, size);
        for (int k = 0; k < nbfield && r.good; k++) {
            char field[ZT_STR_SIZE];
            char skipped[ZT_STR_SIZE];
            r.name(field);
            if (r.version < kFieldExtraVersion)
                r.text(skipped);
            const int code = r.integer();
            const int fieldsize = r.integer();
            const int offset = r.integer();
            // A field must lie inside its type: with size 12, offset 8 and field size 4 end at 12
            // and pass, while offset 10 ends at 14 and fails. The 64-bit sum keeps two large ints
            // from wrapping. The upper bound of code is left to checkfieldcodes.
            r.check(code >= ZT_VEK_FIELDINT && fieldsize >= 0 && offset >= 0 && int64_t{offset} + fieldsize <= size);
            if (r.good)
                zt_vek_compileaddfield(type, field, code, fieldsize, offset);
        }
    }
    // Also reached after a break, so that the root is the innermost open chunk again; faults must
    // leave the loop and not the function.
    r.close();
}

// Field codes of the types read may name any type the tables now hold.
void checkfieldcodes(zt_tvekheaderreader& r, int first)
{
    // A field may name a type that comes later in the file, so this check waits until readtypes is
    // done. With 10 types in the table, the highest code accepted is ZT_VEK_FIELDUSERTYPE + 9.
    for (int i = first; i < typecount() && r.good; i++) {
        const zt_tvektype& t = *zt_vek_compiletyperecord(i);
        for (int k = 0; k < t.nbfield; k++)
            r.check(t.field[k].type < ZT_VEK_FIELDUSERTYPE + typecount());
    }
}

void readclasstypes(zt_tvekheaderreader& r)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    // Without this chunk the class type tables stay as they were, and readclassuses checks its
    // indices against those.
    if (r.version < kClassTypeVersion || !r.open("CLST"))
        return;
    const int count = r.count(2 * kStringBytes);
    for (int i = 0; i < count && r.good; i++) {
        char name[ZT_STR_SIZE];
        char type[ZT_STR_SIZE];
        r.name(name);
        r.name(type);
        if (!r.good)
            break;
        zt_stringarray_insertstring(vek.classtypename, name);
        zt_stringarray_insertstring(vek.classtypetype, type);
    }
    r.close();
}

void readdefines(zt_tvekheaderreader& r)
{
    if (!r.open("DEFI"))
        return;
    const int count = r.count(2 * kStringBytes);
    for (int i = 0; i < count && r.good; i++) {
        char name[ZT_STR_SIZE];
        char value[ZT_STR_SIZE];
        r.name(name);
        // Read with text and not with name, because a define may have an empty value.
        r.text(value);
        if (r.good)
            zt_vek_compileadddefine(name, value);
    }
    r.close();
}

void readtemplates(zt_tvekheaderreader& r)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    if (!r.open("TMPL"))
        return;
    const int count = r.count(2 * kStringBytes + 8);
    for (int i = 0; i < count && r.good; i++) {
        char name[ZT_STR_SIZE];
        char text[ZT_STR_SIZE];
        r.name(name);
        r.text(text);
        const int nbparam = r.integer();
        const int nbline = r.count(kStringBytes);
        r.check(nbparam >= 0 && nbparam < ZT_STR_SIZE && nbline <= kMaxLine);
        if (!r.good)
            break;
        zt_tvektemplate* t = zt_vek_compilepushentry(vek.nbtemplate, vek.vektemplate);
        // The name goes in together with the entry, since templatename and vektemplate share one
        // index.
        zt_stringarray_insertstring(vek.templatename, name);
        t->text = zt_vek_compilecopytext(text);
        t->nbparam = nbparam;
        // One cell more than the lines need, so a template without lines still gets a block, and
        // the array ends in a null pointer.
        t->line = static_cast<char**>(zt_mem_clearallocdebug(
            static_cast<unsigned int>(sizeof(char*) * static_cast<size_t>(nbline + 1)), kFile, __LINE__));
        for (int k = 0; k < nbline && r.good; k++) {
            r.text(text);
            // Counting line by line keeps nbline true to what is stored. A line whose reading
            // failed is stored as well; it is a terminated string by then, and rollback releases
            // it.
            t->line[t->nbline++] = zt_vek_compilecopytext(text);
        }
    }
    r.close();
}

void readconsts(zt_tvekheaderreader& r)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    if (!r.open("CONS"))
        return;
    const int count = r.count(kStringBytes + 4);
    for (int i = 0; i < count && r.good; i++) {
        char name[ZT_STR_SIZE];
        r.name(name);
        const int code = r.integer();
        // typecount already includes the types of this file, because readroot calls readtypes
        // earlier.
        r.check(code >= 0 && code < ZT_VEK_CONSTUSERTYPE + typecount());
        if (r.good)
            zt_stringarray_setuservalue(vek.constname, zt_stringarray_insertstring(vek.constname, name),
                                        static_cast<uint32_t>(code));
    }
    r.close();
}

void readparams(zt_tvekheaderreader& r, zt_tvekdeclaration* d, int nbparam)
{
    d->param = static_cast<zt_tvekparam*>(zt_mem_clearallocdebug(
        static_cast<unsigned int>(sizeof(zt_tvekparam) * static_cast<size_t>(nbparam + 1)), kFile, __LINE__));
    for (int k = 0; k < nbparam && r.good; k++) {
        const int type = r.integer();
        const int usertype = r.integer();
        // -1 passes as the one value that is no type index; other negative numbers and indices at
        // or past the type count are faults.
        r.check(type >= ZT_VEK_PARAMINT && type <= ZT_VEK_PARAMPOINTER && usertype >= -1 && usertype < typecount());
        d->param[d->nbparam++] = zt_tvekparam{type, usertype};
    }
}

void readdeclarations(zt_tvekheaderreader& r)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    if (!r.open("FUNC"))
        return;
    const int count = r.count(4 + 2 * kStringBytes + 4);
    for (int i = 0; i < count && r.good; i++) {
        const int kind = r.integer();
        char name[ZT_STR_SIZE];
        char text[ZT_STR_SIZE];
        r.name(name);
        r.text(text);
        const int nbparam = r.count(kParamBytes);
        // Checked before the entry is pushed, so a bad kind or parameter count adds nothing to the
        // tables.
        r.check(kind >= ZT_VEK_DECLAREFUNCTION && kind <= ZT_VEK_DECLAREVEKEXTERNFUNCTION && nbparam <= kMaxParam);
        if (!r.good)
            break;
        zt_tvekdeclaration* d = zt_vek_compilepushentry(vek.nbdeclaration, vek.declaration);
        zt_stringarray_insertstring(vek.declarationname, name);
        d->kind = kind;
        d->text = zt_vek_compilecopytext(text);
        readparams(r, d, nbparam);
    }
    r.close();
}

void readclassuses(zt_tvekheaderreader& r)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    if (!r.open("CLSL"))
        return;
    const int count = r.count(kStringBytes + 4);
    for (int i = 0; i < count && r.good; i++) {
        char name[ZT_STR_SIZE];
        r.name(name);
        const int classtype = r.integer();
        // Depends on readclasstypes having run, since the class types it added are counted here.
        r.check(classtype >= 0 && classtype < zt_stringarray_getnbstring(vek.classtypename));
        if (r.good)
            zt_stringarray_setuservalue(vek.classuse, zt_stringarray_insertstring(vek.classuse, name),
                                        static_cast<uint32_t>(classtype));
    }
    r.close();
}

// A missing or too short VERS chunk gives 0, which readroot reports as a wrong version.
int readversion(zt_tvekheaderreader& r)
{
    if (!r.open("VERS"))
        return 0;
    const int version = r.integer();
    r.close();
    return version;
}

void loaderror(const char* text) { zt_vek_error("Internal error", text, 0); }

// The chunks of the root, types and class types first since the others refer to them.
bool readroot(zt_tvekheaderreader& r)
{
    r.version = readversion(r);
    if (r.version < kOldestVersion) {
        loaderror("zt_vek_loadprecompiledheader() error: wrong version found");
        return false;
    }
    const int firsttype = typecount();
    // After a fault the readers below return at once, because open tests good, so no checks are
    // needed between the calls and damage is reported once at the end. An absent table chunk
    // counts as an empty table and is not a fault.
    readtypes(r);
    checkfieldcodes(r, firsttype);
    readclasstypes(r);
    readdefines(r);
    readtemplates(r);
    readconsts(r);
    readdeclarations(r);
    readclassuses(r);
    if (!r.good)
        loaderror("zt_vek_loadprecompiledheader() error: damaged file");
    return r.good;
}

} // namespace

int zt_vek_saveprecompiledheader(const char* name)
{
    int file = -1;
    zt_filereplace_open(name, &file, false);
    if (file < 0)
        return 0;
    zt_filechunck_openwrite(file, "VPCH");
    zt_filechunck_openwrite(file, "VERS");
    // The version selects the layout the reader expects, so a change in what a writer stores needs
    // a new limit beside kSizeExtraVersion.
    zt_filechunck_writeint(file, zt_quindral_getversion());
    zt_filechunck_close(file);
    // The order here does not bind the reader, which looks chunks up by tag: TYPE is written after
    // FUNC but read right after VERS.
    writechunck(file, "DEFI", writedefines);
    writechunck(file, "TMPL", writetemplates);
    writechunck(file, "CONS", writeconsts);
    writechunck(file, "FUNC", writedeclarations);
    writechunck(file, "TYPE", writetypes);
    writechunck(file, "CLST", writeclasstypes);
    writechunck(file, "CLSL", writeclassuses);
    zt_filechunck_close(file);
    // Turns the result round: closing answers 0 on success, this function 1.
    return zt_filereplace_close(name, file) == 0 ? 1 : 0;
}

int zt_vek_loadprecompiledheader(const char* name)
{
    const int size = zt_file_getsize(name);
    int file = -1;
    // file stays at -1 when the size is not positive, so an empty file ends below with 0 and no
    // error report.
    if (size > 0)
        zt_file_open(name, &file, 1);
    if (file < 0)
        return 0;
    bool loaded = false;
    if (zt_filechunck_openread(file, size, "VPCH", 0) >= 0) {
        // The tables must exist before mark asks for their sizes, and the sizes must be noted
        // before readroot adds entries.
        zt_vek_compilecreatetables();
        const zt_tvekheadermark before = mark();
        zt_tvekheaderreader r{file, size};
        loaded = readroot(r);
        // Loading is all or nothing: entries added before the fault was met are taken out again.
        if (!loaded)
            rollback(before);
        zt_filechunck_close(file);
    }
    zt_file_close(file);
    return loaded ? 1 : 0;
}

// Takes the file name from argument 0 and passes on the 1 or 0 of the native function.
int zt_gvek_loadprecompiledheader()
{
    char name[ZT_VEK_ARGUMENTSTRINGSIZE];
    zt_vek_getargumentstring(0, name);
    return zt_vek_loadprecompiledheader(name);
}

int zt_gvek_saveprecompiledheader()
{
    char name[ZT_VEK_ARGUMENTSTRINGSIZE];
    zt_vek_getargumentstring(0, name);
    return zt_vek_saveprecompiledheader(name);
}
