/*
 * Lets scripts call the native array functions. The script holds an array's count and data address
 * in its own arguments, so a binding copies them, calls the array function on the copies and,
 * where that function may change them, stores them back. Bindings that only look up, read, write
 * or sort cells skip the storing. The typed accessors share one cell lookup and differ in the
 * reader or writer they pass to it. Sorting runs a script label through a plain native callback,
 * which finds that label in two file-level variables set just before the sort starts. The table at
 * the end ties each binding to its script name.
 */
#include "engine/bind/zt_arraybind.hpp"

#include <cstdint>

#include "engine/bind/zt_membind.hpp"
#include "engine/core/zt_array.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/script/zt_vek.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/script/zt_vekclone.hpp"
#include "engine/script/zt_vektools.hpp"

namespace {

// Handed with a line number to the argument checks and the error report; the allocating calls
// instead get the file and line of the script tag.
constexpr const char kFile[] = "zt_array.cpp";

// Copies of the count and data of arguments 0 and 1 and the cell size of argument 2.
struct arrayarguments
{
    // The initializers read the arguments, so constructing the struct is what takes the copies;
    // later changes to the members stay local until writeback.
    int count = zt_vek_argumentint(0);
    void* data = zt_vek_argumentvoid(1);
    int cellsize = zt_vek_argumentint(2);

    // The cell size is left out because the array functions receive it by value and cannot change
    // it.
    void writeback() const
    {
        zt_vek_setargumentint(0, count);
        zt_vek_setargumentvoid(1, data);
    }
};

// Runs an allocating change on the copies with the script's tag, writes them back and
// returns the change's result.
template <typename Change>
auto change(Change body)
{
    // The copies are passed to the body by reference, so the array function can replace both count
    // and data through their addresses.
    arrayarguments a;
    const zt_tmemscripttag tag;
    // The result is held until the copies are stored, since the script needs the new count and
    // address as well as the result. It must have a type other than void, which is why bodies with
    // nothing to report return 0.
    auto result = body(a, tag.file, tag.line);
    a.writeback();
    return result;
}

// Script comparison of the running sort: the class and label address that compare two cells.
zt_tvek* zt_garray_processsor_ptrvek = nullptr;
// Belongs with the class above: sortbinding sets both, and the callback reads both for each
// comparison.
int zt_garray_processsor_adress = 0;

// Pushes the addresses of both cells and runs the script comparison; its $d0 is the answer.
int zt_garray_processsor(void* a, void* b, void*)
{
    // The push order decides which cell the label receives as first and which as second; swapping
    // the pushes would swap the operands of the comparison. The callback's third parameter is not
    // passed on to the script.
    zt_vek_pushvoid(a);
    zt_vek_pushvoid(b);
    zt_vek_execute(zt_garray_processsor_ptrvek, zt_garray_processsor_adress, 0, nullptr, 0.0f);
    return zt_vek_getvariabledresult();
}

// Shared body of both sorts, which differ only in the function passed in. The caller supplies the
// line so that a report points at the binding and not at this helper. Arguments 3 and 4 are the
// comparing class and label, 5 and 6 go to the sort as they are.
int sortbinding(int line, void (*sort)(int, void*, int, zt_array_compare, void*, void*))
{
    const arrayarguments a;
    auto* vekclass = zt_vek_requiredargument<zt_tvek>(3, kFile, line);
    if (!vekclass)
        return 0;
    // Set only after the class check, so a missing class leaves the earlier pair untouched and the
    // cells unsorted. Both must be in place before the sort, because the callback gets no class or
    // label from it.
    zt_garray_processsor_ptrvek = vekclass;
    zt_garray_processsor_adress = zt_vek_argumentint(4);
    sort(a.count, a.data, a.cellsize, zt_garray_processsor, zt_vek_argumentvoid(5), zt_vek_argumentvoid(6));
    return 0;
}

// The cell index of argument 3 at the byte offset of argument 4, read or written by type; the
// count and data are not written back.
void* typedcell()
{
    // The last value is 0 because getcell and setcell give argument 4 to the typed reader or
    // writer; passing it here too would apply the offset twice.
    const arrayarguments a;
    return zt_array_getcell(a.count, a.data, a.cellsize, zt_vek_argumentint(3), 0);
}

// R is the type the script receives and is named by the caller; V is deduced from the reader. The
// cast may narrow: an unsigned 32-bit 4294967295 returned as int arrives as -1.
template <typename R, typename V>
R getcell(V (*get)(const void* base, int offset))
{
    return static_cast<R>(get(typedcell(), zt_vek_argumentint(4)));
}

// V is deduced from both the writer and the value, so the two must agree exactly. A writer paired
// with an argument function of another type does not compile.
template <typename V>
int setcell(void (*set)(void* base, int offset, V value), V value)
{
    set(typedcell(), zt_vek_argumentint(4), value);
    return 0;
}

int zt_garray_ginstall() { return zt_vek_ginstallbinding(zt_array_ginstall, kFile, __LINE__); }

// A cell size or number below 1 is reported and nothing is written back.
int zt_garray_create()
{
    arrayarguments a;
    const int number = zt_vek_argumentint(3);
    // This exit is the reason change is not used here, as that always writes back. With cell size
    // 8 and number 0 the script gets -1 and keeps its old count and data.
    if (a.cellsize < 1 || number < 1) {
        zt_vektools_error(kFile, __LINE__);
        return -1;
    }
    const zt_tmemscripttag tag;
    zt_array_createdebug(&a.count, &a.data, a.cellsize, number, tag.file, tag.line);
    a.writeback();
    return 0;
}

int zt_garray_aquire()
{
    arrayarguments a;
    const zt_tmemscripttag tag;
    zt_array_aquiredebug(a.count, &a.data, a.cellsize, tag.file, tag.line);
    // Only the address is stored, because the count went in by value and cannot have changed.
    zt_vek_setargumentvoid(1, a.data);
    return 0;
}

void* zt_garray_insertcell()
{
    return change([](arrayarguments& a, const char* file, int line) {
        return zt_array_insertcelldebug(&a.count, &a.data, a.cellsize, zt_vek_argumentint(3), file, line);
    });
}

void* zt_garray_insertcellfirst()
{
    return change([](arrayarguments& a, const char* file, int line) {
        return zt_array_insertcelldebug(&a.count, &a.data, a.cellsize, 0, file, line);
    });
}

void* zt_garray_insertcellend()
{
    return change([](arrayarguments& a, const char* file, int line) {
        // The count before the insertion is the index one past the last cell: with 5 cells (0 to
        // 4) the new one goes to index 5.
        return zt_array_insertcelldebug(&a.count, &a.data, a.cellsize, a.count, file, line);
    });
}

void* zt_garray_insertblock()
{
    return change([](arrayarguments& a, const char* file, int line) {
        return zt_array_insertblockdebug(&a.count, &a.data, a.cellsize, zt_vek_argumentint(3), zt_vek_argumentint(4),
                                         file, line);
    });
}

void* zt_garray_insertarray()
{
    return change([](arrayarguments& a, const char* file, int line) {
        return zt_array_insertarraydebug(&a.count, &a.data, a.cellsize, zt_vek_argumentint(3), zt_vek_argumentint(4),
                                         zt_vek_argumentvoid(5), file, line);
    });
}

int zt_garray_deletecell()
{
    return change([](arrayarguments& a, const char* file, int line) {
        zt_array_deletecelldebug(&a.count, &a.data, a.cellsize, zt_vek_argumentint(3), file, line);
        return 0;
    });
}

int zt_garray_deletecellfirst()
{
    return change([](arrayarguments& a, const char* file, int line) {
        zt_array_deletecelldebug(&a.count, &a.data, a.cellsize, 0, file, line);
        return 0;
    });
}

int zt_garray_deletecellend()
{
    return change([](arrayarguments& a, const char* file, int line) {
        // Unlike deletion of the first cell, this uses a separate array function that takes no
        // index.
        zt_array_deletecellenddebug(&a.count, &a.data, a.cellsize, file, line);
        return 0;
    });
}

int zt_garray_deleteblock()
{
    return change([](arrayarguments& a, const char* file, int line) {
        zt_array_deleteblockdebug(&a.count, &a.data, a.cellsize, zt_vek_argumentint(3), zt_vek_argumentint(4), file,
                                  line);
        return 0;
    });
}

int zt_garray_copy()
{
    return change([](arrayarguments& a, const char* file, int line) {
        // Arguments 0 and 1 are the side that can change and be written back; arguments 3 and 4
        // are passed by value.
        zt_array_copydebug(&a.count, &a.data, a.cellsize, zt_vek_argumentint(3), zt_vek_argumentvoid(4), file, line);
        return 0;
    });
}

int zt_garray_sort() { return sortbinding(__LINE__, zt_array_sort); }
int zt_garray_bubblesort() { return sortbinding(__LINE__, zt_array_bubblesort); }

int zt_garray_free()
{
    return change([](arrayarguments& a, const char* file, int line) {
        // The write-back matters here too: without it the script would keep the count and address
        // from before the call.
        zt_array_freedebug(&a.count, &a.data, file, line);
        return 0;
    });
}

void* zt_garray_getcell()
{
    const arrayarguments a;
    return zt_array_getcell(a.count, a.data, a.cellsize, zt_vek_argumentint(3), zt_vek_argumentint(4));
}

// The index is implied, so the value that is argument 4 in the general form moves up to argument
// 3.
void* zt_garray_getcellfirst()
{
    const arrayarguments a;
    return zt_array_getcell(a.count, a.data, a.cellsize, 0, zt_vek_argumentint(3));
}

void* zt_garray_getcellend()
{
    const arrayarguments a;
    // With 5 cells this asks for index 4; for a count of 0 the index passed on is -1.
    return zt_array_getcell(a.count, a.data, a.cellsize, a.count - 1, zt_vek_argumentint(3));
}

// The reverse of the lookups above: argument 3 is a cell address and the result is its index.
int zt_garray_getcellindex()
{
    const arrayarguments a;
    return zt_array_getcellindex(a.count, a.data, a.cellsize, zt_vek_argumentvoid(3));
}

// In the accessors from here on, argument 3 is the cell index, 4 the byte offset and, for setters,
// 5 the value. The unsigned types have getters only.
int zt_garray_getcellint8() { return getcell<int>(zt_sys_getint8); }
int zt_garray_setcellint8() { return setcell(zt_sys_setint8, zt_vek_argumentint(5)); }
int zt_garray_getcelluint8() { return getcell<int>(zt_sys_getuint8); }
int zt_garray_getcellint16() { return getcell<int>(zt_sys_getint16); }
int zt_garray_setcellint16() { return setcell(zt_sys_setint16, zt_vek_argumentint(5)); }
int zt_garray_getcelluint16() { return getcell<int>(zt_sys_getuint16); }
int zt_garray_getcellint32() { return getcell<int>(zt_sys_getint32); }
int zt_garray_setcellint32() { return setcell(zt_sys_setint32, zt_vek_argumentint(5)); }
int zt_garray_getcelluint32() { return getcell<int>(zt_sys_getuint32); }
int64_t zt_garray_getcellint64() { return getcell<int64_t>(zt_sys_getint64); }
int zt_garray_setcellint64() { return setcell(zt_sys_setint64, zt_vek_argumentlong(5)); }
// The script receives a signed value, so an unsigned one with its top bit set arrives negative.
int64_t zt_garray_getcelluint64() { return getcell<int64_t>(zt_sys_getuint64); }
float zt_garray_getcellfloat32() { return getcell<float>(zt_sys_getfloat32); }
int zt_garray_setcellfloat32() { return setcell(zt_sys_setfloat32, zt_vek_argumentfloat(5)); }
// The result is narrowed to float, so a stored 16777217 reaches the script as 16777216.
float zt_garray_getcellfloat64() { return getcell<float>(zt_sys_getfloat64); }
int zt_garray_setcellfloat64() { return setcell(zt_sys_setfloat64, zt_vek_argumentfloat(5)); }
int zt_garray_getcellint() { return getcell<int>(zt_sys_getint); }
int zt_garray_setcellint() { return setcell(zt_sys_setint, zt_vek_argumentint(5)); }
float zt_garray_getcellfloat() { return getcell<float>(zt_sys_getfloat); }
int zt_garray_setcellfloat() { return setcell(zt_sys_setfloat, zt_vek_argumentfloat(5)); }
int64_t zt_garray_getcelllong() { return getcell<int64_t>(zt_sys_getlong); }
int zt_garray_setcelllong() { return setcell(zt_sys_setlong, zt_vek_argumentlong(5)); }
void* zt_garray_getcellvoid() { return getcell<void*>(zt_sys_getvoid); }
int zt_garray_setcellvoid() { return setcell(zt_sys_setvoid, zt_vek_argumentvoid(5)); }

} // namespace

int zt_array_ginstall(zt_tvek* vekclass)
{
    // A new binding needs an entry here as well as its function, or scripts cannot find it. The
    // functions return int, int64_t, float or void*, so the entry type has to accept each of these
    // signatures.
    static const zt_tvekbinding bindings[] = {
        {"zt_array_ginstall", zt_garray_ginstall},
        {"zt_array_create", zt_garray_create},
        {"zt_array_aquire", zt_garray_aquire},
        {"zt_array_insertcell", zt_garray_insertcell},
        {"zt_array_insertcellfirst", zt_garray_insertcellfirst},
        {"zt_array_insertcellend", zt_garray_insertcellend},
        {"zt_array_insertblock", zt_garray_insertblock},
        {"zt_array_insertarray", zt_garray_insertarray},
        {"zt_array_deletecell", zt_garray_deletecell},
        {"zt_array_deletecellfirst", zt_garray_deletecellfirst},
        {"zt_array_deletecellend", zt_garray_deletecellend},
        {"zt_array_deleteblock", zt_garray_deleteblock},
        {"zt_array_copy", zt_garray_copy},
        {"zt_array_sort", zt_garray_sort},
        {"zt_array_bubblesort", zt_garray_bubblesort},
        {"zt_array_free", zt_garray_free},
        {"zt_array_getcell", zt_garray_getcell},
        {"zt_array_getcellfirst", zt_garray_getcellfirst},
        {"zt_array_getcellend", zt_garray_getcellend},
        {"zt_array_getcellindex", zt_garray_getcellindex},
        {"zt_array_getcellint8", zt_garray_getcellint8},
        {"zt_array_setcellint8", zt_garray_setcellint8},
        {"zt_array_getcelluint8", zt_garray_getcelluint8},
        {"zt_array_getcellint16", zt_garray_getcellint16},
        {"zt_array_setcellint16", zt_garray_setcellint16},
        {"zt_array_getcelluint16", zt_garray_getcelluint16},
        {"zt_array_getcellint32", zt_garray_getcellint32},
        {"zt_array_setcellint32", zt_garray_setcellint32},
        {"zt_array_getcelluint32", zt_garray_getcelluint32},
        {"zt_array_getcellint64", zt_garray_getcellint64},
        {"zt_array_setcellint64", zt_garray_setcellint64},
        {"zt_array_getcelluint64", zt_garray_getcelluint64},
        {"zt_array_getcellfloat32", zt_garray_getcellfloat32},
        {"zt_array_setcellfloat32", zt_garray_setcellfloat32},
        {"zt_array_getcellfloat64", zt_garray_getcellfloat64},
        {"zt_array_setcellfloat64", zt_garray_setcellfloat64},
        {"zt_array_getcellint", zt_garray_getcellint},
        {"zt_array_setcellint", zt_garray_setcellint},
        {"zt_array_getcellfloat", zt_garray_getcellfloat},
        {"zt_array_setcellfloat", zt_garray_setcellfloat},
        {"zt_array_getcelllong", zt_garray_getcelllong},
        {"zt_array_setcelllong", zt_garray_setcelllong},
        {"zt_array_getcellvoid", zt_garray_getcellvoid},
        {"zt_array_setcellvoid", zt_garray_setcellvoid},
    };
    // Neither a length nor an end marker is given, so the length comes from the array's type; the
    // table must stay a real array and not decay to a pointer.
    zt_vek_registerbindings(vekclass, bindings);
    return 0;
}
