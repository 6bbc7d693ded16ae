/*
 * Calls the array functions as a script would and checks what comes back. A test places parameters
 * with args(), runs a binding by name with runint() or runvoid(), and then reads the parameter
 * slots again, because count and base pointer return through the slots they came in. The sort test
 * instead builds a small script and executes it, so that the native sort calls a comparison
 * written in script. The tests that run bindings install them first, since the fixture is used
 * here without a SetUp of its own.
 */
#include "engine/bind/zt_arraybind.hpp"
#include "engine/core/zt_array.hpp"
#include "engine/core/zt_sys.hpp"
#include "tests/support/zt_bindtest.hpp"

namespace {

using ArrayBind = ZtBindTest;

// The kind paired with each name is that of its result. Integer cells of 64 bits and "long" cells
// are read through the pointer kind, narrower ones through the int kind, and both float widths
// through the float kind; the setters are int whatever they store.
TEST_F(ArrayBind, InstallPublishesEveryBindingWithItsKind)
{
    const int i = ZT_VEK_TYPEINT;
    const int f = ZT_VEK_TYPEFLOAT;
    const int p = ZT_VEK_TYPEPOINTER;
    checkinstall(zt_array_ginstall, {
                                        {"zt_array_ginstall", i},
                                        {"zt_array_create", i},
                                        {"zt_array_aquire", i},
                                        {"zt_array_insertcell", p},
                                        {"zt_array_insertcellfirst", p},
                                        {"zt_array_insertcellend", p},
                                        {"zt_array_insertblock", p},
                                        {"zt_array_insertarray", p},
                                        {"zt_array_deletecell", i},
                                        {"zt_array_deletecellfirst", i},
                                        {"zt_array_deletecellend", i},
                                        {"zt_array_deleteblock", i},
                                        {"zt_array_copy", i},
                                        {"zt_array_sort", i},
                                        {"zt_array_bubblesort", i},
                                        {"zt_array_free", i},
                                        {"zt_array_getcell", p},
                                        {"zt_array_getcellfirst", p},
                                        {"zt_array_getcellend", p},
                                        {"zt_array_getcellindex", i},
                                        {"zt_array_getcellint8", i},
                                        {"zt_array_setcellint8", i},
                                        {"zt_array_getcelluint8", i},
                                        {"zt_array_getcellint16", i},
                                        {"zt_array_setcellint16", i},
                                        {"zt_array_getcelluint16", i},
                                        {"zt_array_getcellint32", i},
                                        {"zt_array_setcellint32", i},
                                        {"zt_array_getcelluint32", i},
                                        {"zt_array_getcellint64", p},
                                        {"zt_array_setcellint64", i},
                                        {"zt_array_getcelluint64", p},
                                        {"zt_array_getcellfloat32", f},
                                        {"zt_array_setcellfloat32", i},
                                        {"zt_array_getcellfloat64", f},
                                        {"zt_array_setcellfloat64", i},
                                        {"zt_array_getcellint", i},
                                        {"zt_array_setcellint", i},
                                        {"zt_array_getcellfloat", f},
                                        {"zt_array_setcellfloat", i},
                                        {"zt_array_getcelllong", p},
                                        {"zt_array_setcelllong", i},
                                        {"zt_array_getcellvoid", p},
                                        {"zt_array_setcellvoid", i},
                                    });
}

// Slots 0 and 1 hold the cell count and the base pointer. After a call these helpers give what the
// binding left there, not what the test passed.
int count() { return zt_plugin_callbackgetintparameter(0); }
void* data() { return zt_plugin_callbackgetvoidparameter(1); }

TEST_F(ArrayBind, CountAndDataAreWrittenBack)
{
    zt_array_ginstall(nullptr);
    // Starts from an empty array: count 0, no data, cells of 8 bytes, one cell wanted.
    args(0, nullptr, 8, 1);
    EXPECT_EQ(runint("zt_array_create"), 0);
    EXPECT_EQ(count(), 1);
    ASSERT_NE(data(), nullptr);
    // The arguments are evaluated before args() runs, so the slots of the last call can be read
    // here while the new ones are being prepared. Passing them on matters, as an insertion may
    // move the block.
    args(count(), data(), 8);
    void* cell = runvoid("zt_array_insertcellend");
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(cell, static_cast<char*>(data()) + 8);
    // Cell 1, offset 4 within the cell: with cells of 8 bytes the value goes to byte 8 * 1 + 4 =
    // 12, the address getcellend must return below for the same offset.
    args(count(), data(), 8, 1, 4, -9);
    EXPECT_EQ(runint("zt_array_setcellint32"), 0);
    args(count(), data(), 8, 1, 4);
    EXPECT_EQ(runint("zt_array_getcellint32"), -9);
    EXPECT_EQ(count(), 2);
    args(count(), data(), 8, 4);
    EXPECT_EQ(runvoid("zt_array_getcellend"), static_cast<char*>(data()) + 12);
    // Removing cell 0 moves cell 1 down by 8 bytes, so the -9 written at byte 12 is then found at
    // byte 4.
    args(count(), data(), 8);
    EXPECT_EQ(runint("zt_array_deletecellfirst"), 0);
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(zt_sys_getint(data(), 4), -9);
    EXPECT_EQ(runint("zt_array_free"), 0);
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(data(), nullptr);
    EXPECT_FALSE(reported("zt_array.cpp"));

    // The marker only lends an address that can be recognised. A refused create returns -1 and
    // must leave both slots as passed, or the caller would lose the array it already holds.
    static int marker;
    args(5, &marker, 0, 3);
    EXPECT_EQ(runint("zt_array_create"), -1);
    EXPECT_TRUE(reported("zt_array.cpp"));
    EXPECT_EQ(count(), 5);
    EXPECT_EQ(data(), &marker);
}

TEST_F(ArrayBind, SortRunsTheScriptComparison)
{
    zt_array_ginstall(nullptr);
    int n = 0;
    void* cells = nullptr;
    // Created natively, so n becomes 3 and cells points to three cells of 4 bytes; the test owns
    // the block and frees it at the end.
    zt_array_createdebug(&n, &cells, 4, 3, __FILE__, __LINE__);
    const int values[] = {3, 1, 2};
    for (int index = 0; index < 3; index++)
        zt_sys_setint(cells, index * 4, values[index]);
    int temporary = 0;
    // The script has no instruction that loads its registers, so $d1, $a1 and $a2 are set here,
    // after the creation has given n and cells their values. Pointers travel as 64-bit integers.
    zt_vekd(1).i = n;
    zt_veka(1).l = reinterpret_cast<int64_t>(cells);
    zt_veka(2).l = reinterpret_cast<int64_t>(&temporary);
    zt_vekbuilder b;
    // The "end 0" after the call stops the main script before it runs on into the comparison that
    // follows it.
    b.add("callcfunction const::zt_array_sort,$d1,$a1,4,this,const::cmp,$a2,0").add("end 0");
    // The last value pushed is popped first, so $a6 is the second cell and $a5 the first. Each
    // peekint leaves its result in $d0, which is why the second cell's value is moved to $d6
    // before the first is read. The comparison ends with 1 if the first is greater, else 0: for 3
    // and 1 it gives 1, for 1 and 2 it gives 0.
    b.label("cmp").add("pop $a6").add("pop $a5").add("peekint $a6,0").add("mov $d6,$d0").add("peekint $a5,0");
    b.add("ifgreat $d0,$d6,const::after").add("end 0").label("after").add("end 1").build();
    zt_array_ginstall(b.vekclass);
    EXPECT_EQ(execute(b.vekclass), 0);
    for (int index = 0; index < 3; index++)
        EXPECT_EQ(zt_sys_getint(cells, index * 4), index + 1);
    zt_array_freedebug(&n, &cells, __FILE__, __LINE__);

    // With no cells and no script class the binding still returns 0, so only the report tells that
    // the call was refused.
    args(0, nullptr, 4, nullptr, 0, &temporary, nullptr);
    EXPECT_EQ(runint("zt_array_bubblesort"), 0);
    EXPECT_TRUE(reported("zt_array.cpp"));
}

} // namespace
