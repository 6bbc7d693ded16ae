/*
 * Makes the extended arrays usable from scripts: a binding reads its numbered script arguments,
 * calls the native function and hands the result back. The array of argument 0 is fetched in one
 * of two ways: unchecked, leaving a null to the native function, or through the required helpers,
 * which report a null so that the binding can return 0 or null. Calls that take an allocation tag
 * mostly get it from a zt_tmemscripttag built on the spot. Typed cell access goes largely through
 * two templates that find the cell first and then apply the byte offset. Scripts reach the
 * functions by name through the table that zt_xarray_ginstall registers.
 */
#include "engine/bind/zt_xarraybind.hpp"

#include <cstdint>

#include "engine/bind/zt_membind.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/script/zt_vekbind.hpp"

namespace {

// Paired with __LINE__ when a null argument is reported, when the install binding is run, and as
// the allocation tag of the dynamic free list.
constexpr const char kFile[] = "zt_xarray.cpp";

// Makes no null check and no report of its own; bindings that need one call requiredarray instead.
zt_txarray* arrayargument() { return static_cast<zt_txarray*>(zt_vek_argumentvoid(0)); }

// Argument 0 as an array that must not be null; a null one is reported for the binding's line.
zt_txarray* requiredarray(int line) { return zt_vek_requiredargument<zt_txarray>(0, kFile, line); }

// Argument 1 as a cell of a required array; a null array or cell is reported.
void* requiredcell(int line, zt_txarray** array)
{
    *array = requiredarray(line);
    // A null array ends the check before argument 1 is looked at, so one bad call gives one
    // report. A non-null result also proves that *array is set, which is why the callers test the
    // cell alone.
    return *array ? zt_vek_requiredargument(1, kFile, line) : nullptr;
}

// Typed access to the cell at argument 1 of the array, at the byte offset of argument 2.
template <typename R, typename V>
R getcell(V (*get)(const void* base, int offset))
{
    // The cell is located with offset 0 because the accessor adds the byte offset itself:
    // arguments 1 = 2 and 2 = 8 read at byte 8 of cell 2. R is named by the caller and fixes the
    // type the script receives; V follows from the accessor.
    return static_cast<R>(get(zt_xarray_getcell(arrayargument(), zt_vek_argumentint(1), 0), zt_vek_argumentint(2)));
}

// Counterpart of getcell; the binding reads the value from argument 3 and passes it in. V is
// deduced from both the setter and the value, so the two types must match exactly or the call does
// not compile.
template <typename V>
int setcell(void (*set)(void* base, int offset, V value), V value)
{
    set(zt_xarray_getcell(arrayargument(), zt_vek_argumentint(1), 0), zt_vek_argumentint(2), value);
    // Setters have no result of their own; the 0 just satisfies the int signature of the binding.
    return 0;
}

// Lets a script run the installation itself: the helper receives zt_xarray_ginstall as a pointer,
// and the table which that function registers contains this binding too.
int zt_gxarray_ginstall() { return zt_vek_ginstallbinding(zt_xarray_ginstall, kFile, __LINE__); }

void* zt_gxarray_getparentclass() { return zt_xarray_getparentclass(arrayargument()); }

int zt_gxarray_setparentclass()
{
    // The script passes the address of native code as a plain pointer. It has to be a function
    // that takes one void* and returns nothing, because it is cast to that type without a check.
    auto deleteclass = reinterpret_cast<void (*)(void*)>(zt_vek_argumentvoid(2));
    zt_xarray_setparentclass(arrayargument(), zt_vek_argumentvoid(1), deleteclass);
    return 0;
}

void* zt_gxarray_newarray()
{
    // Built inside the binding and kept in a local, so that its file and line are there for the
    // whole of the allocating call.
    const zt_tmemscripttag tag;
    return zt_xarray_newarraydebug(zt_vek_argumentint(0), tag.file, tag.line);
}

void* zt_gxarray_newfreelist()
{
    const zt_tmemscripttag tag;
    return zt_xarray_newfreelistdebug(zt_vek_argumentint(0), tag.file, tag.line);
}

void* zt_gxarray_newdynamicfreelist()
{
    // Tagged with the position of this native line, unlike the two constructors above, which take
    // theirs from a zt_tmemscripttag.
    return zt_xarray_newdynamicfreelistdebug(zt_vek_argumentint(0), kFile, __LINE__);
}

int zt_gxarray_getnbcell() { return zt_xarray_getnbcell(arrayargument()); }
void* zt_gxarray_getptrcell() { return zt_xarray_getptrcell(arrayargument()); }
int zt_gxarray_getsize() { return zt_xarray_getsize(arrayargument()); }

int zt_gxarray_gettype()
{
    // __LINE__ has to be written in the binding itself: moved into a shared helper, it would give
    // the same line for every binding and the report would no longer tell which one got the null
    // array.
    zt_txarray* array = requiredarray(__LINE__);
    return array ? zt_xarray_gettype(array) : 0;
}

int zt_gxarray_incref()
{
    zt_txarray* array = requiredarray(__LINE__);
    // After a null report the script sees a reference count of 0.
    return array ? zt_xarray_incref(array) : 0;
}

int zt_gxarray_getref()
{
    zt_txarray* array = requiredarray(__LINE__);
    return array ? zt_xarray_getref(array) : 0;
}

int zt_gxarray_purge()
{
    // The tag is built after the check, so a null array costs a report and nothing else.
    if (zt_txarray* array = requiredarray(__LINE__)) {
        const zt_tmemscripttag tag;
        zt_xarray_purgedebug(array, tag.file, tag.line);
    }
    return 0;
}

int zt_gxarray_deleteall()
{
    if (zt_txarray* array = requiredarray(__LINE__)) {
        const zt_tmemscripttag tag;
        zt_xarray_deletealldebug(array, tag.file, tag.line);
    }
    return 0;
}

void* zt_gxarray_insertblock()
{
    const zt_tmemscripttag tag;
    // Arguments 1 and 2 are passed on in script order with no range check here; refusing a bad
    // value is left to the array function.
    return zt_xarray_insertblockdebug(arrayargument(), zt_vek_argumentint(1), zt_vek_argumentint(2), tag.file,
                                      tag.line);
}

void* zt_gxarray_insertcell()
{
    const zt_tmemscripttag tag;
    return zt_xarray_insertcelldebug(arrayargument(), zt_vek_argumentint(1), tag.file, tag.line);
}

void* zt_gxarray_insertcellfirst()
{
    const zt_tmemscripttag tag;
    return zt_xarray_insertcellfirstdebug(arrayargument(), tag.file, tag.line);
}

void* zt_gxarray_insertcellend()
{
    const zt_tmemscripttag tag;
    return zt_xarray_insertcellenddebug(arrayargument(), tag.file, tag.line);
}

// A null cell is valid here: it inserts into an empty array.
void* zt_gxarray_insertlastcurrentcell()
{
    zt_txarray* array = requiredarray(__LINE__);
    if (!array)
        return nullptr;
    const zt_tmemscripttag tag;
    // The cell is read with the unchecked getter on purpose: requiredcell would report a null cell
    // and skip the insertion.
    return zt_xarray_insertlastcurrentcelldebug(array, zt_vek_argumentvoid(1), tag.file, tag.line);
}

void* zt_gxarray_insertnextcurrentcell()
{
    // As in the binding above, the array alone is required and the cell goes through as it came,
    // null included.
    zt_txarray* array = requiredarray(__LINE__);
    if (!array)
        return nullptr;
    const zt_tmemscripttag tag;
    return zt_xarray_insertnextcurrentcelldebug(array, zt_vek_argumentvoid(1), tag.file, tag.line);
}

void* zt_gxarray_insertxarray()
{
    const zt_tmemscripttag tag;
    // Argument 2 is the address of a second array. It is cast without a check, so it must be one
    // that the array functions handed out, not the address of a cell.
    return zt_xarray_insertxarraydebug(arrayargument(), zt_vek_argumentint(1),
                                       static_cast<zt_txarray*>(zt_vek_argumentvoid(2)), tag.file, tag.line);
}

int zt_gxarray_deleteblock()
{
    const zt_tmemscripttag tag;
    zt_xarray_deleteblockdebug(arrayargument(), zt_vek_argumentint(1), zt_vek_argumentint(2), tag.file, tag.line);
    return 0;
}

int zt_gxarray_deletecell()
{
    const zt_tmemscripttag tag;
    zt_xarray_deletecelldebug(arrayargument(), zt_vek_argumentint(1), tag.file, tag.line);
    return 0;
}

int zt_gxarray_deletecellfirst()
{
    const zt_tmemscripttag tag;
    // Deleting the first cell is an ordinary deletion at the fixed index 0; the last cell has a
    // native function of its own, so the binding need not work out its index.
    zt_xarray_deletecelldebug(arrayargument(), 0, tag.file, tag.line);
    return 0;
}

int zt_gxarray_deletecellend()
{
    const zt_tmemscripttag tag;
    zt_xarray_deletecellenddebug(arrayargument(), tag.file, tag.line);
    return 0;
}

int zt_gxarray_deletecurrentcell()
{
    zt_txarray* array = nullptr;
    // Runs only when both array and cell are non-null; requiredcell has filled array by the time
    // the body uses it.
    if (void* cell = requiredcell(__LINE__, &array)) {
        const zt_tmemscripttag tag;
        zt_xarray_deletecurrentcelldebug(array, cell, tag.file, tag.line);
    }
    return 0;
}

void* zt_gxarray_copy()
{
    const zt_tmemscripttag tag;
    return zt_xarray_copydebug(arrayargument(), tag.file, tag.line);
}

// The comparison must be the address of a native function.
int sortbinding(void (*sort)(zt_txarray*, zt_array_compare, void*, void*))
{
    // The native function is called with two cell addresses and a user pointer, and returns
    // non-zero when the first cell must come after the second: for ascending numbers it returns a
    // > b. Arguments 2 and 3 are passed on in script order.
    sort(arrayargument(), reinterpret_cast<zt_array_compare>(zt_vek_argumentvoid(1)), zt_vek_argumentvoid(2),
         zt_vek_argumentvoid(3));
    return 0;
}

// Both sorts have the same signature, so the shared helper needs just the function to call.
int zt_gxarray_sort() { return sortbinding(zt_xarray_sort); }
int zt_gxarray_bubblesort() { return sortbinding(zt_xarray_bubblesort); }

int zt_gxarray_free()
{
    const zt_tmemscripttag tag;
    // The binding receives the address and not the script's variable, so a variable that held the
    // array keeps its old value after this call.
    zt_xarray_freedebug(arrayargument(), tag.file, tag.line);
    return 0;
}

// Argument 2 is a byte offset inside the cell, not a second index. The script gets a raw address.
void* zt_gxarray_getcell() { return zt_xarray_getcell(arrayargument(), zt_vek_argumentint(1), zt_vek_argumentint(2)); }
void* zt_gxarray_getcellfirst() { return zt_xarray_getcellfirst(arrayargument(), zt_vek_argumentint(1)); }
void* zt_gxarray_getcellend() { return zt_xarray_getcellend(arrayargument(), zt_vek_argumentint(1)); }

int zt_gxarray_getcellindex()
{
    zt_txarray* array = requiredarray(__LINE__);
    // A null array gives 0, which is also the index of the first cell, so a result of 0 alone does
    // not prove that the cell was found.
    return array ? zt_xarray_getcellindex(array, zt_vek_argumentvoid(1)) : 0;
}

void* zt_gxarray_getlastcell()
{
    zt_txarray* array = nullptr;
    // Kept as a statement of its own because it fills array: nested in the call below, it might
    // run after array had been read, since C++ leaves the order of arguments open.
    void* cell = requiredcell(__LINE__, &array);
    return cell ? zt_xarray_getlastcell(array, cell) : nullptr;
}

void* zt_gxarray_getnextcell()
{
    zt_txarray* array = nullptr;
    void* cell = requiredcell(__LINE__, &array);
    return cell ? zt_xarray_getnextcell(array, cell) : nullptr;
}

int zt_gxarray_currentcellincref()
{
    zt_txarray* array = nullptr;
    void* cell = requiredcell(__LINE__, &array);
    // Either null, array or cell, ends in the result 0 after its report.
    return cell ? zt_xarray_currentcellincref(array, cell) : 0;
}

int zt_gxarray_currentcellgetref()
{
    zt_txarray* array = nullptr;
    void* cell = requiredcell(__LINE__, &array);
    return cell ? zt_xarray_currentcellgetref(array, cell) : 0;
}

int zt_gxarray_getcellint8() { return getcell<int>(zt_sys_getint8); }
int zt_gxarray_setcellint8() { return setcell(zt_sys_setint8, zt_vek_argumentint(3)); }
// Unsigned reads have getters of their own, while the setters come in one form per width: the byte
// 0xFF is -1 read as signed and 255 read as unsigned, but the stored bits are the same.
int zt_gxarray_getcelluint8() { return getcell<int>(zt_sys_getuint8); }
int zt_gxarray_getcellint16() { return getcell<int>(zt_sys_getint16); }
int zt_gxarray_setcellint16() { return setcell(zt_sys_setint16, zt_vek_argumentint(3)); }
int zt_gxarray_getcelluint16() { return getcell<int>(zt_sys_getuint16); }
int zt_gxarray_getcellint32() { return getcell<int>(zt_sys_getint32); }
int zt_gxarray_setcellint32() { return setcell(zt_sys_setint32, zt_vek_argumentint(3)); }
// The result is a signed int, so a stored 4294967295 reaches the script as -1.
int zt_gxarray_getcelluint32() { return getcell<int>(zt_sys_getuint32); }
int64_t zt_gxarray_getcellint64() { return getcell<int64_t>(zt_sys_getint64); }
int zt_gxarray_setcellint64() { return setcell(zt_sys_setint64, zt_vek_argumentlong(3)); }
// Returned as a signed 64-bit value; contents of 2^63 and above show up as negative numbers.
int64_t zt_gxarray_getcelluint64() { return getcell<int64_t>(zt_sys_getuint64); }
float zt_gxarray_getcellfloat32() { return getcell<float>(zt_sys_getfloat32); }
int zt_gxarray_setcellfloat32() { return setcell(zt_sys_setfloat32, zt_vek_argumentfloat(3)); }
// Narrowed to float on the way to the script, which leaves about seven significant digits: a
// stored 16777217 arrives as 16777216.
float zt_gxarray_getcellfloat64() { return getcell<float>(zt_sys_getfloat64); }
int zt_gxarray_setcellfloat64() { return setcell(zt_sys_setfloat64, zt_vek_argumentfloat(3)); }
int zt_gxarray_getcellint()
{
    // Plain int cells use the array module's own accessor, which takes index and offset together,
    // instead of the getcell template.
    return zt_xarray_getcellint(arrayargument(), zt_vek_argumentint(1), zt_vek_argumentint(2));
}

int zt_gxarray_setcellint()
{
    zt_xarray_setcellint(arrayargument(), zt_vek_argumentint(1), zt_vek_argumentint(2), zt_vek_argumentint(3));
    return 0;
}

float zt_gxarray_getcellfloat() { return getcell<float>(zt_sys_getfloat); }
int zt_gxarray_setcellfloat() { return setcell(zt_sys_setfloat, zt_vek_argumentfloat(3)); }

// The checked pointer serves as the condition only; getcell fetches argument 0 again for the
// access itself.
int64_t zt_gxarray_getcelllong() { return requiredarray(__LINE__) ? getcell<int64_t>(zt_sys_getlong) : 0; }

// Argument 3 is read after the array has passed the check, since the conditional evaluates just
// the branch it takes.
int zt_gxarray_setcelllong() { return requiredarray(__LINE__) ? setcell(zt_sys_setlong, zt_vek_argumentlong(3)) : 0; }

void* zt_gxarray_getcellvoid()
{
    return zt_xarray_getcellvoid(arrayargument(), zt_vek_argumentint(1), zt_vek_argumentint(2));
}

int zt_gxarray_setcellvoid()
{
    zt_xarray_setcellvoid(arrayargument(), zt_vek_argumentint(1), zt_vek_argumentint(2), zt_vek_argumentvoid(3));
    return 0;
}

} // namespace

int zt_xarray_ginstall(zt_tvek* vekclass)
{
    // A binding that is missing from this table cannot be called by name from a script, since the
    // functions are local to this file. The entries are built from functions returning int, void*,
    // int64_t or float, so a changed return type changes the entry as well.
    static const zt_tvekbinding bindings[] = {
        {"zt_xarray_ginstall", zt_gxarray_ginstall},
        {"zt_xarray_getparentclass", zt_gxarray_getparentclass},
        {"zt_xarray_setparentclass", zt_gxarray_setparentclass},
        {"zt_xarray_newarray", zt_gxarray_newarray},
        {"zt_xarray_newfreelist", zt_gxarray_newfreelist},
        {"zt_xarray_newdynamicfreelist", zt_gxarray_newdynamicfreelist},
        {"zt_xarray_getnbcell", zt_gxarray_getnbcell},
        {"zt_xarray_getptrcell", zt_gxarray_getptrcell},
        {"zt_xarray_getsize", zt_gxarray_getsize},
        {"zt_xarray_gettype", zt_gxarray_gettype},
        {"zt_xarray_incref", zt_gxarray_incref},
        {"zt_xarray_getref", zt_gxarray_getref},
        {"zt_xarray_purge", zt_gxarray_purge},
        {"zt_xarray_deleteall", zt_gxarray_deleteall},
        {"zt_xarray_insertblock", zt_gxarray_insertblock},
        {"zt_xarray_insertcell", zt_gxarray_insertcell},
        {"zt_xarray_insertcellfirst", zt_gxarray_insertcellfirst},
        {"zt_xarray_insertcellend", zt_gxarray_insertcellend},
        {"zt_xarray_insertlastcurrentcell", zt_gxarray_insertlastcurrentcell},
        {"zt_xarray_insertnextcurrentcell", zt_gxarray_insertnextcurrentcell},
        {"zt_xarray_insertxarray", zt_gxarray_insertxarray},
        {"zt_xarray_deleteblock", zt_gxarray_deleteblock},
        {"zt_xarray_deletecell", zt_gxarray_deletecell},
        {"zt_xarray_deletecellfirst", zt_gxarray_deletecellfirst},
        {"zt_xarray_deletecellend", zt_gxarray_deletecellend},
        {"zt_xarray_deletecurrentcell", zt_gxarray_deletecurrentcell},
        {"zt_xarray_copy", zt_gxarray_copy},
        {"zt_xarray_sort", zt_gxarray_sort},
        {"zt_xarray_bubblesort", zt_gxarray_bubblesort},
        {"zt_xarray_free", zt_gxarray_free},
        {"zt_xarray_getcell", zt_gxarray_getcell},
        {"zt_xarray_getcellfirst", zt_gxarray_getcellfirst},
        {"zt_xarray_getcellend", zt_gxarray_getcellend},
        {"zt_xarray_getcellindex", zt_gxarray_getcellindex},
        {"zt_xarray_getlastcell", zt_gxarray_getlastcell},
        {"zt_xarray_getnextcell", zt_gxarray_getnextcell},
        {"zt_xarray_currentcellincref", zt_gxarray_currentcellincref},
        {"zt_xarray_currentcellgetref", zt_gxarray_currentcellgetref},
        {"zt_xarray_getcellint8", zt_gxarray_getcellint8},
        {"zt_xarray_setcellint8", zt_gxarray_setcellint8},
        {"zt_xarray_getcelluint8", zt_gxarray_getcelluint8},
        {"zt_xarray_getcellint16", zt_gxarray_getcellint16},
        {"zt_xarray_setcellint16", zt_gxarray_setcellint16},
        {"zt_xarray_getcelluint16", zt_gxarray_getcelluint16},
        {"zt_xarray_getcellint32", zt_gxarray_getcellint32},
        {"zt_xarray_setcellint32", zt_gxarray_setcellint32},
        {"zt_xarray_getcelluint32", zt_gxarray_getcelluint32},
        {"zt_xarray_getcellint64", zt_gxarray_getcellint64},
        {"zt_xarray_setcellint64", zt_gxarray_setcellint64},
        {"zt_xarray_getcelluint64", zt_gxarray_getcelluint64},
        {"zt_xarray_getcellfloat32", zt_gxarray_getcellfloat32},
        {"zt_xarray_setcellfloat32", zt_gxarray_setcellfloat32},
        {"zt_xarray_getcellfloat64", zt_gxarray_getcellfloat64},
        {"zt_xarray_setcellfloat64", zt_gxarray_setcellfloat64},
        {"zt_xarray_getcellint", zt_gxarray_getcellint},
        {"zt_xarray_setcellint", zt_gxarray_setcellint},
        {"zt_xarray_getcellfloat", zt_gxarray_getcellfloat},
        {"zt_xarray_setcellfloat", zt_gxarray_setcellfloat},
        {"zt_xarray_getcelllong", zt_gxarray_getcelllong},
        {"zt_xarray_setcelllong", zt_gxarray_setcelllong},
        {"zt_xarray_getcellvoid", zt_gxarray_getcellvoid},
        {"zt_xarray_setcellvoid", zt_gxarray_setcellvoid},
    };
    // No count is passed and the table has no end marker, so bindings must remain a real array
    // whose type carries its length.
    zt_vek_registerbindings(vekclass, bindings);
    return 0;
}
