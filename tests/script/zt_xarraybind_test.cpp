/*
 * Runs the xarray module's script bindings through the plug-in registry and compares their results
 * with fixed values or the native functions. The first test checks the published table; the others
 * install the module, fill the parameter slots with args, then run bindings by name with the
 * runner for their result type. Slots filled once often serve several runs, so the order of args
 * and run calls matters.
 */
#include "engine/bind/zt_xarraybind.hpp"
#include "engine/core/zt_xarray.hpp"
#include "tests/support/zt_bindtest.hpp"

namespace {

using XArrayBind = ZtBindTest;

// Needs more than 32 bits: 68719476736 + 5. Cut to 32 bits it would read back as 5, so a binding
// that narrows longs or pointers fails the comparison.
constexpr int64_t kBigPointer = (int64_t{1} << 36) + 5;

// Gives 1 when the first int is greater and 0 otherwise, equal values included; it never answers
// negative.
int intgreater(void* a, void* b, void*) { return *static_cast<int*>(a) > *static_cast<int*>(b) ? 1 : 0; }

// The list is order-sensitive: checkinstall compares entry i with registry index i, so a binding
// added to the module's install goes at the same place here. A differing count fails before names
// are compared.
TEST_F(XArrayBind, InstallPublishesEveryBindingWithItsKind)
{
    const int i = ZT_VEK_TYPEINT;
    const int f = ZT_VEK_TYPEFLOAT;
    // Also covers 64-bit integer results, as for zt_xarray_getcelllong. Setters are listed as i
    // whatever they store, because the kind describes what the call returns.
    const int p = ZT_VEK_TYPEPOINTER;
    checkinstall(zt_xarray_ginstall, {
                                         {"zt_xarray_ginstall", i},
                                         {"zt_xarray_getparentclass", p},
                                         {"zt_xarray_setparentclass", i},
                                         {"zt_xarray_newarray", p},
                                         {"zt_xarray_newfreelist", p},
                                         {"zt_xarray_newdynamicfreelist", p},
                                         {"zt_xarray_getnbcell", i},
                                         {"zt_xarray_getptrcell", p},
                                         {"zt_xarray_getsize", i},
                                         {"zt_xarray_gettype", i},
                                         {"zt_xarray_incref", i},
                                         {"zt_xarray_getref", i},
                                         {"zt_xarray_purge", i},
                                         {"zt_xarray_deleteall", i},
                                         {"zt_xarray_insertblock", p},
                                         {"zt_xarray_insertcell", p},
                                         {"zt_xarray_insertcellfirst", p},
                                         {"zt_xarray_insertcellend", p},
                                         {"zt_xarray_insertlastcurrentcell", p},
                                         {"zt_xarray_insertnextcurrentcell", p},
                                         {"zt_xarray_insertxarray", p},
                                         {"zt_xarray_deleteblock", i},
                                         {"zt_xarray_deletecell", i},
                                         {"zt_xarray_deletecellfirst", i},
                                         {"zt_xarray_deletecellend", i},
                                         {"zt_xarray_deletecurrentcell", i},
                                         {"zt_xarray_copy", p},
                                         {"zt_xarray_sort", i},
                                         {"zt_xarray_bubblesort", i},
                                         {"zt_xarray_free", i},
                                         {"zt_xarray_getcell", p},
                                         {"zt_xarray_getcellfirst", p},
                                         {"zt_xarray_getcellend", p},
                                         {"zt_xarray_getcellindex", i},
                                         {"zt_xarray_getlastcell", p},
                                         {"zt_xarray_getnextcell", p},
                                         {"zt_xarray_currentcellincref", i},
                                         {"zt_xarray_currentcellgetref", i},
                                         {"zt_xarray_getcellint8", i},
                                         {"zt_xarray_setcellint8", i},
                                         {"zt_xarray_getcelluint8", i},
                                         {"zt_xarray_getcellint16", i},
                                         {"zt_xarray_setcellint16", i},
                                         {"zt_xarray_getcelluint16", i},
                                         {"zt_xarray_getcellint32", i},
                                         {"zt_xarray_setcellint32", i},
                                         {"zt_xarray_getcelluint32", i},
                                         {"zt_xarray_getcellint64", p},
                                         {"zt_xarray_setcellint64", i},
                                         {"zt_xarray_getcelluint64", p},
                                         {"zt_xarray_getcellfloat32", f},
                                         {"zt_xarray_setcellfloat32", i},
                                         {"zt_xarray_getcellfloat64", f},
                                         {"zt_xarray_setcellfloat64", i},
                                         {"zt_xarray_getcellint", i},
                                         {"zt_xarray_setcellint", i},
                                         {"zt_xarray_getcellfloat", f},
                                         {"zt_xarray_setcellfloat", i},
                                         {"zt_xarray_getcelllong", p},
                                         {"zt_xarray_setcelllong", i},
                                         {"zt_xarray_getcellvoid", p},
                                         {"zt_xarray_setcellvoid", i},
                                     });
}

TEST_F(XArrayBind, CellsWrittenAndReadByType)
{
    zt_xarray_ginstall(nullptr);
    // The furthest access below, eight bytes at offset 8, ends at byte 16.
    args(16);
    auto* array = static_cast<zt_txarray*>(runvoid("zt_xarray_newfreelist"));
    ASSERT_NE(array, nullptr);
    args(array, 0, 3);
    void* first = runvoid("zt_xarray_insertblock");
    EXPECT_EQ(zt_xarray_getnbcell(array), 3);
    // Slots hold array, cell, offset and value. -2 is stored in 16 bits as 0xFFFE, so the signed
    // getter returns -2 and the unsigned one 65536 - 2 = 65534.
    args(array, 1, 2, -2);
    EXPECT_EQ(runint("zt_xarray_setcellint16"), 0);
    args(array, 1, 2);
    EXPECT_EQ(runint("zt_xarray_getcellint16"), -2);
    EXPECT_EQ(runint("zt_xarray_getcelluint16"), 65534);
    // 1.5 is exact in both float and double, so the value can be compared for equality after its
    // trip through a 64-bit cell.
    args(array, 2, 4, 1.5f);
    EXPECT_EQ(runint("zt_xarray_setcellfloat64"), 0);
    args(array, 2, 4);
    EXPECT_EQ(runfloat("zt_xarray_getcellfloat64"), 1.5f);
    // An int64_t argument makes args pick the long slot setter. The same eight bytes are then read
    // back as a long and as a pointer.
    args(array, 0, 8, kBigPointer);
    EXPECT_EQ(runint("zt_xarray_setcelllong"), 0);
    args(array, 0, 8);
    EXPECT_EQ(runlong("zt_xarray_getcelllong"), kBigPointer);
    EXPECT_EQ(runvoid("zt_xarray_getcellvoid"), reinterpret_cast<void*>(kBigPointer));
    // Cell 7 lies past the three cells: the getter returns 0, and the last check of the test shows
    // that no error was reported for it.
    args(array, 7, 0);
    EXPECT_EQ(runint("zt_xarray_getcellint32"), 0);

    // These runs share two slots, the array and its first cell. The incref brings the cell's count
    // to 1 and getref reads it back unchanged. The delete that follows leaves three cells, whereas
    // deletecellfirst then brings the number to 2.
    args(array, first);
    EXPECT_EQ(runint("zt_xarray_currentcellincref"), 1);
    EXPECT_EQ(runint("zt_xarray_currentcellgetref"), 1);
    EXPECT_EQ(runvoid("zt_xarray_getnextcell"), zt_xarray_getcell(array, 1, 0));
    EXPECT_EQ(runint("zt_xarray_deletecurrentcell"), 0);
    EXPECT_EQ(zt_xarray_getnbcell(array), 3);
    args(array);
    EXPECT_EQ(runint("zt_xarray_deletecellfirst"), 0);
    EXPECT_EQ(zt_xarray_getnbcell(array), 2);
    EXPECT_EQ(runint("zt_xarray_free"), 0);
    EXPECT_FALSE(reported("zt_xarray.cpp"));
}

TEST_F(XArrayBind, SortTakesANativeComparison)
{
    zt_xarray_ginstall(nullptr);
    zt_txarray* array = zt_xarray_newarraydebug(4, __FILE__, __LINE__);
    for (int value : {3, 1, 2}) {
        // The number of cells is read before the insert, so it is the index the appended cell
        // gets: 0, 1, then 2.
        args(array, zt_xarray_getnbcell(array), 0, value);
        ASSERT_NE(runvoid("zt_xarray_insertcellend"), nullptr);
        EXPECT_EQ(runint("zt_xarray_setcellint"), 0);
    }
    int temporary = 0;
    args(array, reinterpret_cast<void*>(intgreater), &temporary, nullptr);
    EXPECT_EQ(runint("zt_xarray_sort"), 0);
    // 3, 1, 2 become 1, 2, 3, so the cell at index holds index + 1: answering 1 for "greater"
    // sorts in ascending order.
    for (int index = 0; index < 3; index++)
        EXPECT_EQ(zt_xarray_getcellint(array, index, 0), index + 1);
    zt_xarray_freedebug(array, __FILE__, __LINE__);
}

TEST_F(XArrayBind, NullArraysAreReportedWhereListed)
{
    zt_xarray_ginstall(nullptr);
    // zt_xarray_ginstall belongs here because running it as a binding on a null argument reports
    // an error, although the direct call above with null publishes the table without one.
    const char* const reporting[] = {"zt_xarray_gettype",
                                     "zt_xarray_incref",
                                     "zt_xarray_getref",
                                     "zt_xarray_purge",
                                     "zt_xarray_deleteall",
                                     "zt_xarray_deletecurrentcell",
                                     "zt_xarray_getcellindex",
                                     "zt_xarray_currentcellincref",
                                     "zt_xarray_currentcellgetref",
                                     "zt_xarray_setcelllong",
                                     "zt_xarray_ginstall"};
    for (const char* name : reporting) {
        args(nullptr, 0, 0, 0);
        EXPECT_EQ(runint(name), 0) << name;
        // The check also clears the output, so an error from one name cannot satisfy the check of
        // the next.
        EXPECT_TRUE(reported("zt_xarray.cpp")) << name;
    }
    const char* const silent[] = {"zt_xarray_getnbcell",   "zt_xarray_getsize", "zt_xarray_deletecell",
                                  "zt_xarray_getcellint8", "zt_xarray_free",    "zt_xarray_sort"};
    for (const char* name : silent) {
        args(nullptr, 0, 0, 0);
        EXPECT_EQ(runint(name), 0) << name;
        EXPECT_FALSE(reported("zt_xarray.cpp")) << name;
    }
    zt_txarray* array = zt_xarray_newarraydebug(4, __FILE__, __LINE__);
    // A valid array with a null cell: getlastcell reports it, while insertnextcurrentcell, run on
    // the same slots, accepts it and returns a cell. The reported call between them clears the
    // first error, which would otherwise fail the second check.
    args(array, nullptr);
    EXPECT_EQ(runvoid("zt_xarray_getlastcell"), nullptr);
    EXPECT_TRUE(reported("zt_xarray.cpp"));
    EXPECT_NE(runvoid("zt_xarray_insertnextcurrentcell"), nullptr);
    EXPECT_FALSE(reported("zt_xarray.cpp"));
    zt_xarray_freedebug(array, __FILE__, __LINE__);
}

} // namespace
