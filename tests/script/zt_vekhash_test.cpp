/*
 * Exercises a table of numbered buckets holding ordered pointer cells, first by direct calls and
 * then through script bindings that read their arguments from plug-in slots. The base fixture
 * reads a bucket back as a vector and measures low memory in use, so a test can compare contents
 * and also see whether nested tables were released. The binding fixture builds on it by installing
 * the plug-in callbacks and switching argument mode on around each test. Checks that must hold for
 * both bucket ranges loop over a small table of kinds.
 */
#include "engine/script/zt_vekhash.hpp"

#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_plugin.hpp"
#include "engine/script/zt_vek.hpp"
#include "tests/support/zt_testenv.hpp"

#include <vector>

namespace {

class HashTableTest : public ZtEngineTest
{
protected:
    // Only differences between two readings mean anything, since the environment may already hold
    // memory when a test starts. Tests take a baseline and expect the same figure later.
    static unsigned int used() { return zt_lowmem_gettotal() - zt_lowmem_getfree(); }

    // Pointers that name their insertion position, so that a cell read from the wrong place shows.
    static void* value(int n) { return reinterpret_cast<void*>(static_cast<uintptr_t>(0x1000 + n)); }

    // Reads through the public count and pointer calls, so one vector comparison checks the number
    // of cells, their values and their order together.
    static std::vector<void*> bucket(zt_thashtable* table, int bucket)
    {
        std::vector<void*> pointers;
        for (int i = 0; i < zt_hashtable_getnbcell(table, bucket); i++)
            pointers.push_back(zt_hashtable_getpointer(table, bucket, i));
        return pointers;
    }
};

struct KindRow
{
    zt_thashtable* (*create)();
    uint32_t kind;
    // Highest valid bucket index, one less than the number of buckets. It must agree with what
    // create builds, and it also labels the failing row in traces.
    int lastbucket;
};

const KindRow kKinds[] = {
    {zt_hashtable_new8, ZT_HASHTABLE_KIND8, 255},
    {zt_hashtable_new16, ZT_HASHTABLE_KIND16, 65535},
};

TEST_F(HashTableTest, BucketRangeFollowsTheKind)
{
    for (const KindRow& row : kKinds) {
        SCOPED_TRACE(row.lastbucket);
        zt_thashtable* table = row.create();
        EXPECT_EQ(table->kind, row.kind);
        // Samples the first, middle and last bucket: 0, 127 and 255 for the smaller kind, 0, 32767
        // and 65535 for the larger.
        for (int b : {0, row.lastbucket / 2, row.lastbucket})
            EXPECT_EQ(zt_hashtable_getnbcell(table, b), 0);
        // The last bucket takes cells; one past it and negative buckets take nothing.
        zt_hashtable_insertcell(table, row.lastbucket, value(1));
        zt_hashtable_insertcell(table, row.lastbucket + 1, value(2));
        zt_hashtable_insertcell(table, -1, value(3));
        // A wrapped or clamped index would show here. With 256 buckets, -1 masked to 8 bits
        // becomes 255 and would add value(3), while clamping 256 to 255 would add value(2).
        EXPECT_EQ(bucket(table, row.lastbucket), std::vector<void*>{value(1)});
        EXPECT_EQ(zt_hashtable_getnbcell(table, row.lastbucket + 1), 0);
        EXPECT_EQ(zt_hashtable_getnbcell(table, -1), 0);
        EXPECT_EQ(zt_hashtable_getpointer(table, row.lastbucket + 1, 0), nullptr);
        zt_hashtable_free(table);
    }
}

TEST_F(HashTableTest, CellsKeepInsertionOrderAndCloseGaps)
{
    zt_thashtable* table = zt_hashtable_new8();
    for (int n = 0; n < 3; n++)
        zt_hashtable_insertcell(table, 7, value(n));
    // The neighbouring bucket acts as a control: edits to bucket 7 must leave it alone.
    zt_hashtable_insertcell(table, 8, value(9));
    EXPECT_EQ(bucket(table, 7), (std::vector<void*>{value(0), value(1), value(2)}));

    zt_hashtable_deletecell(table, 7, 0);
    EXPECT_EQ(bucket(table, 7), (std::vector<void*>{value(1), value(2)}));
    // After the deletion value(2) sits at index 1, so this replaces value(2) and not value(1).
    zt_hashtable_setpointer(table, 7, 1, value(5));
    EXPECT_EQ(bucket(table, 7), (std::vector<void*>{value(1), value(5)}));
    EXPECT_EQ(bucket(table, 8), std::vector<void*>{value(9)});

    // Emptying a bucket drops its array; the next insertion starts a new one at index 0.
    zt_hashtable_deletecell(table, 7, 1);
    // Index 1 went first, so index 0 still names the remaining cell, value(1).
    zt_hashtable_deletecell(table, 7, 0);
    EXPECT_EQ(table->buckets[7], nullptr);
    zt_hashtable_insertcell(table, 7, value(6));
    EXPECT_EQ(bucket(table, 7), std::vector<void*>{value(6)});

    zt_hashtable_deleteallcell(table);
    for (int b : {7, 8}) {
        EXPECT_EQ(table->buckets[b], nullptr);
        EXPECT_EQ(zt_hashtable_getnbcell(table, b), 0);
    }
    // Clearing removes the cells but not the table, which must still accept insertions until it is
    // freed.
    zt_hashtable_insertcell(table, 8, value(7));
    EXPECT_EQ(bucket(table, 8), std::vector<void*>{value(7)});
    zt_hashtable_free(table);
}

// Every operation on a cell answers 0 and changes nothing for a bucket or index out of range.
TEST_F(HashTableTest, OutOfRangeCellsAnswerZero)
{
    struct Position
    {
        int bucket;
        int index;
    };
    // Bucket 7 holds one cell, so index 1 is the first invalid one, and bucket 8 is valid but
    // empty. The last entry is the smallest int, written as a subtraction because 2147483648 does
    // not fit an int.
    const Position bad[] = {{256, 0}, {-1, 0}, {7, -1}, {7, 1}, {7, 1000}, {8, 0}, {-2147483647 - 1, 0}};
    zt_thashtable* table = zt_hashtable_new8();
    zt_hashtable_insertcell(table, 7, value(1));
    zt_thashtable* child = zt_hashtable_inserthashtable(table, 7, 0);
    ASSERT_NE(child, nullptr);
    // Taken after the nested table exists, so a call that allocates before rejecting its position,
    // or frees the child by mistake, changes the figure.
    const unsigned int before = used();
    for (const Position& p : bad) {
        SCOPED_TRACE(testing::Message() << p.bucket << "," << p.index);
        EXPECT_EQ(zt_hashtable_getpointer(table, p.bucket, p.index), nullptr);
        EXPECT_EQ(zt_hashtable_gethashtable(table, p.bucket, p.index), nullptr);
        EXPECT_EQ(zt_hashtable_inserthashtable(table, p.bucket, p.index), nullptr);
        zt_hashtable_setpointer(table, p.bucket, p.index, value(2));
        zt_hashtable_deletehashtable(table, p.bucket, p.index);
        zt_hashtable_deletecell(table, p.bucket, p.index);
        EXPECT_EQ(bucket(table, 7), std::vector<void*>{value(1)});
        EXPECT_EQ(zt_hashtable_gethashtable(table, 7, 0), child);
        EXPECT_EQ(used(), before);
    }
    zt_hashtable_free(table);
}

TEST_F(HashTableTest, NullTableDoesNothing)
{
    // The calls without a result are checked only by returning normally.
    zt_hashtable_insertcell(nullptr, 0, value(1));
    zt_hashtable_deletecell(nullptr, 0, 0);
    zt_hashtable_deleteallcell(nullptr);
    zt_hashtable_setparentclass(nullptr, value(1), nullptr);
    zt_hashtable_free(nullptr);
    EXPECT_EQ(zt_hashtable_getnbcell(nullptr, 0), 0);
    EXPECT_EQ(zt_hashtable_getpointer(nullptr, 0, 0), nullptr);
    EXPECT_EQ(zt_hashtable_getparentclass(nullptr), nullptr);
    EXPECT_EQ(zt_hashtable_inserthashtable(nullptr, 0, 0), nullptr);
}

TEST_F(HashTableTest, NestedTablesAreOwnedByTheirCells)
{
    const unsigned int empty = used();
    for (const KindRow& row : kKinds) {
        SCOPED_TRACE(row.lastbucket);
        zt_thashtable* table = row.create();
        zt_hashtable_insertcell(table, 3, value(1));
        zt_hashtable_insertcell(table, 3, value(2));
        // Only the second cell gets a child, so the later deletion of cell 0 shows whether pointer
        // and child move together.
        zt_thashtable* child = zt_hashtable_inserthashtable(table, 3, 1);
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->kind, row.kind);
        EXPECT_EQ(zt_hashtable_gethashtable(table, 3, 1), child);
        EXPECT_EQ(zt_hashtable_gethashtable(table, 3, 0), nullptr);
        // For the 16-bit kind this is bucket 65535, which works only if the child has the parent's
        // full range.
        zt_hashtable_insertcell(child, row.lastbucket, value(3));
        EXPECT_EQ(zt_hashtable_getpointer(child, row.lastbucket, 0), value(3));

        // Deleting the cell before the nested one moves it to index 0, nested table included.
        zt_hashtable_deletecell(table, 3, 0);
        EXPECT_EQ(zt_hashtable_gethashtable(table, 3, 0), child);
        EXPECT_EQ(zt_hashtable_getpointer(table, 3, 0), value(2));
        // Freeing the parent frees the nested table and its buckets.
        zt_hashtable_free(table);
        EXPECT_EQ(used(), empty);
    }
}

TEST_F(HashTableTest, DeletingNestedTables)
{
    const unsigned int empty = used();
    zt_thashtable* table = zt_hashtable_new8();
    zt_hashtable_insertcell(table, 1, value(1));
    zt_hashtable_insertcell(table, 2, value(2));
    // A cell without a nested table only has its child word cleared.
    zt_hashtable_deletehashtable(table, 1, 0);
    EXPECT_EQ(zt_hashtable_getpointer(table, 1, 0), value(1));

    // Builds three levels, table to child to a table inside the child's cell 5. Deleting at the
    // top must release both lower ones; a leftover would surface in the final memory comparison.
    // The child pointer must not be used after that deletion.
    zt_thashtable* child = zt_hashtable_inserthashtable(table, 1, 0);
    zt_hashtable_insertcell(child, 5, value(5));
    zt_hashtable_inserthashtable(child, 5, 0);
    zt_hashtable_deletehashtable(table, 1, 0);
    EXPECT_EQ(zt_hashtable_gethashtable(table, 1, 0), nullptr);
    EXPECT_EQ(zt_hashtable_getpointer(table, 1, 0), value(1));

    // Deleting a cell and clearing all cells free the nested tables below them.
    zt_hashtable_inserthashtable(table, 1, 0);
    zt_hashtable_inserthashtable(table, 2, 0);
    zt_hashtable_deletecell(table, 1, 0);
    zt_hashtable_deleteallcell(table);
    zt_hashtable_free(table);
    EXPECT_EQ(used(), empty);
}

int gDeleteCount = 0;
void* gDeleted = nullptr;
// Records the call without releasing anything, which is why a test can pass the address of a local
// variable as the parent.
void countdelete(void* parent)
{
    gDeleteCount++;
    gDeleted = parent;
}

TEST_F(HashTableTest, FreeCallsTheDeleteClassOnce)
{
    int wrapper = 0;
    gDeleteCount = 0;
    gDeleted = nullptr;
    zt_thashtable* table = zt_hashtable_new8();
    EXPECT_EQ(zt_hashtable_getparentclass(table), nullptr);
    zt_hashtable_setparentclass(table, &wrapper, countdelete);
    EXPECT_EQ(zt_hashtable_getparentclass(table), &wrapper);
    zt_hashtable_free(table);
    EXPECT_EQ(gDeleteCount, 1);
    EXPECT_EQ(gDeleted, &wrapper);

    // Without a parent class the delete function is not called.
    table = zt_hashtable_new8();
    zt_hashtable_setparentclass(table, nullptr, countdelete);
    zt_hashtable_free(table);
    // The counter was not reset after the first table, so a second call would make it 2.
    EXPECT_EQ(gDeleteCount, 1);
}

// The bindings read their arguments from the plug-in slots while plugin-argument mode is on.
class HashTableBindingTest : public HashTableTest
{
protected:
    // The base environment comes up first, then the plug-in callbacks, then argument mode;
    // TearDown undoes these in reverse.
    void SetUp() override
    {
        HashTableTest::SetUp();
        zt_plugin_install();
        zt_vek_pluginargumentbegin();
    }
    void TearDown() override
    {
        zt_vek_pluginargumentend();
        // A reported error leaves the debugger in trace-into state, so it is put back to run
        // before the next test.
        ptr_tvekcontainer.debuggerstate = ZT_VEK_DEBUGRUN;
        zt_plugin_uninstall();
        HashTableTest::TearDown();
    }
    // Fills slot 0 with the table, slot 1 with the bucket and slot 2 with the index. The slots
    // keep their values between binding calls, so one call here can serve several bindings.
    static void arguments(void* table, int bucket, int index)
    {
        zt_plugin_callbacksetvoidparameter(0, table);
        zt_plugin_callbacksetintparameter(1, bucket);
        zt_plugin_callbacksetintparameter(2, index);
    }
};

TEST_F(HashTableBindingTest, BindingsReachTheTable)
{
    auto* table = static_cast<zt_thashtable*>(zt_ghashtable_new16());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->kind, ZT_HASHTABLE_KIND16);
    arguments(table, 65535, 0);
    // Insertion expects a pointer in slot 2 where the other cell bindings expect an index, so the
    // index is overwritten here and set again afterwards.
    zt_plugin_callbacksetvoidparameter(2, value(4));
    EXPECT_EQ(zt_ghashtable_insertcell(), 0);
    arguments(table, 65535, 0);
    EXPECT_EQ(zt_ghashtable_getnbcell(), 1);
    EXPECT_EQ(zt_ghashtable_getpointer(), value(4));
    void* child = zt_ghashtable_inserthashtable();
    EXPECT_EQ(zt_ghashtable_gethashtable(), child);
    arguments(table, 65535, 1);
    EXPECT_EQ(zt_ghashtable_getpointer(), nullptr);
    arguments(table, 0, 0);
    EXPECT_EQ(zt_ghashtable_free(), 0);
    // The lookup at index 1 was out of range, yet it must answer null without printing an error,
    // unlike a null table.
    EXPECT_TRUE(output().console.empty());
}

TEST_F(HashTableBindingTest, NullTableIsReported)
{
    using Binding = void (*)();
    // The lambdas hide the differing return types, so every binding fits one function pointer
    // type. Each also checks its own neutral result.
    const std::vector<std::pair<const char*, Binding>> bindings = {
        {"getnbcell", [] { EXPECT_EQ(zt_ghashtable_getnbcell(), 0); }},
        {"getpointer", [] { EXPECT_EQ(zt_ghashtable_getpointer(), nullptr); }},
        {"inserthashtable", [] { EXPECT_EQ(zt_ghashtable_inserthashtable(), nullptr); }},
        {"insertcell", [] { EXPECT_EQ(zt_ghashtable_insertcell(), 0); }},
        {"free", [] { EXPECT_EQ(zt_ghashtable_free(), 0); }},
        {"ginstall", [] { EXPECT_EQ(zt_ghashtable_ginstall(), 0); }},
    };
    for (const auto& [name, binding] : bindings) {
        SCOPED_TRACE(name);
        // Clearing the output and resetting the state on each pass ties the five lines and the
        // state change to this binding alone.
        output().clear();
        ptr_tvekcontainer.debuggerstate = ZT_VEK_DEBUGRUN;
        arguments(nullptr, 0, 0);
        binding();
        // Asserted because the following checks index into the lines, which would be out of bounds
        // if fewer were printed.
        ASSERT_EQ(output().console.size(), 5u);
        EXPECT_EQ(output().console[0], "Vek execution error detected:");
        EXPECT_EQ(output().console[3], "  Error C file:\"zt_hashtable\"");
        EXPECT_EQ(ptr_tvekcontainer.debuggerstate, ZT_VEK_DEBUGTRACEINTO);
    }
}

TEST_F(HashTableBindingTest, InstallPublishesTheBindings)
{
    EXPECT_EQ(zt_hashtable_ginstall(nullptr), 0);
    // The count is exact, so publishing or removing a binding means updating it.
    EXPECT_EQ(zt_plugin_callbackgetnbfunction(), 15);
    for (const char* name :
         {"zt_hashtable_ginstall", "zt_hashtable_getparentclass", "zt_hashtable_new8", "zt_hashtable_gethashtable"})
        EXPECT_NE(zt_plugin_callbackgetnamedfunction(name), nullptr) << name;
    // Checks that a name leads to the right function: the published name lacks the extra "g" of
    // the binding behind it.
    EXPECT_EQ(zt_plugin_callbackgetnamedfunction("zt_hashtable_getpointer")->function,
              reinterpret_cast<void*>(zt_ghashtable_getpointer));
}

} // namespace
