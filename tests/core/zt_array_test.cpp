/*
 * Exercises the growable array functions that work on a caller's count and data pointer rather
 * than on an object. The fixture holds one such pair. Tests grow, shrink, sort or adopt it, then
 * compare its contents, its capacity and the size of its block with worked expectations. Setup
 * records the number of allocator blocks in use and teardown frees the pair and compares again, so
 * a leaked block fails the test that caused it. A block tests allocate outside the pair has to be
 * released by the test itself.
 */
#include "engine/core/zt_array.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_sys.hpp"
#include "tests/support/zt_testenv.hpp"

namespace {

const char TAG[] = "zt_array_test";

class ArrayTest : public ZtEngineTest
{
protected:
    void SetUp() override
    {
        ZtEngineTest::SetUp();
        // Taken after the base setup, so that blocks allocated there belong to the baseline and
        // not to the array.
        blocks = zt_lowmem_getnbusedblock();
    }
    void TearDown() override
    {
        // The free comes before the comparison, and must also accept a pair that a test has
        // already emptied to 0 and null.
        zt_array_freedebug(&count, &data, TAG, __LINE__);
        EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks) << "the array leaked a block";
        ZtEngineTest::TearDown();
    }
    // Appends cells holding value until the array holds n.
    void growto(int n, int cellsize = 4)
    {
        // Inserting at index count appends, and the call raises count itself, so count - 1 is the
        // new cell's index and its value. Only the first four bytes are written, whatever the cell
        // size. If the array already holds n cells or more, nothing happens.
        while (count < n) {
            void* cell = zt_array_insertcelldebug(&count, &data, cellsize, count, TAG, __LINE__);
            ASSERT_NE(cell, nullptr);
            zt_sys_setint(cell, 0, count - 1);
        }
    }
    // Reads the cells as packed ints, so it fits only arrays with 4-byte cells.
    std::vector<int> ints() const
    {
        const int* cells = static_cast<const int*>(data);
        return std::vector<int>(cells, cells + count);
    }
    // The block holds exactly the capacity of count cells, up to the allocator's rounding.
    void expectcapacity(int cellsize, int capacity)
    {
        // Both bounds are needed: 31 cells of 8 bytes must give at least 248 bytes, but less than
        // 248 plus one alignment step, which shows that no further cells were reserved.
        unsigned int size = zt_lowmem_getsize(data);
        EXPECT_GE(size, unsigned(capacity * cellsize)) << "count " << count;
        EXPECT_LT(size, unsigned(capacity * cellsize) + ZT_LOWMEM_ALIGN) << "count " << count;
    }
    // Checks the bytes between the used cells and the capacity. With one cell of 8 bytes these are
    // bytes 8 to 247. Debug mode must be on before the allocation for the fill to be expected.
    bool spareisfill(int cellsize) const
    {
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        for (int i = count * cellsize; i < zt_array_getcapacity(count) * cellsize; ++i)
            if (bytes[i] != ZT_LOWMEM_FILL)
                return false;
        return true;
    }

    // The array calls rewrite count and data together; an array emptied by deletion has 0 and
    // null.
    int count = 0;
    void* data = nullptr;
    int blocks = 0;
};

// The capacity is count with its five low bits set, so it is derived from count and needs no field
// of its own: 32 becomes 63, and 63 stays 63.
TEST(ArrayCapacity, RoundsUpToFiveLowBitsSet)
{
    const std::pair<int, int> cases[] = {{1, 31}, {31, 31}, {32, 63}, {63, 63}, {64, 95}, {95, 95}, {96, 127}};
    for (auto [count, capacity] : cases)
        EXPECT_EQ(zt_array_getcapacity(count), capacity) << count;
}

TEST_F(ArrayTest, GrowthReallocatesOnlyWhenCrossingAMultipleOf32)
{
    const int cellsize = 8;
    ASSERT_NE(zt_array_insertcelldebug(&count, &data, cellsize, 0, TAG, __LINE__), nullptr);
    expectcapacity(cellsize, 31);
    // Cells 2 to 31 fit the block made for the first cell, so the pointer must not change until
    // the 32nd cell.
    void* first = data;
    growto(31, cellsize);
    EXPECT_EQ(data, first);
    expectcapacity(cellsize, 31);
    // The targets lie on both sides of each step: 32 to 63 share capacity 63, 64 to 95 share 95,
    // and 96 starts the next.
    for (int target : {32, 63, 64, 95, 96}) {
        growto(target, cellsize);
        expectcapacity(cellsize, zt_array_getcapacity(target));
    }
}

TEST_F(ArrayTest, ShrinkingReallocatesDownAndTheLastDeletionFreesTheBlock)
{
    // With 32 cells the capacity is 63, so deleting a single cell crosses back to 31 and must
    // shrink the block.
    growto(32);
    expectcapacity(4, 63);
    zt_array_deletecellenddebug(&count, &data, 4, TAG, __LINE__);
    EXPECT_EQ(count, 31);
    expectcapacity(4, 31);
    // Removes indices 0 to 29, which leaves only the cell that growto filled with 30.
    zt_array_deleteblockdebug(&count, &data, 4, 0, 30, TAG, __LINE__);
    EXPECT_EQ(ints(), std::vector<int>{30});
    zt_array_deletecelldebug(&count, &data, 4, 0, TAG, __LINE__);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(data, nullptr);
}

TEST_F(ArrayTest, DebugModeFillsSpareCellsAfterEveryAllocation)
{
    // Switched on before the first insertion, because the fill is expected from the allocation
    // onwards.
    zt_sys_setdebugmode(1);
    const int cellsize = 8;
    ASSERT_NE(zt_array_insertcelldebug(&count, &data, cellsize, 0, TAG, __LINE__), nullptr);
    EXPECT_TRUE(spareisfill(cellsize));
    EXPECT_EQ(zt_sys_getint(data, 0), 0) << "new cells are zero-filled";
    growto(32, cellsize);
    EXPECT_TRUE(spareisfill(cellsize));
    growto(64, cellsize);
    // Deleting 40 of 64 cells leaves 24, so the capacity falls from 95 to 31 and the spare cells
    // 24 to 30 must hold the fill, not leftovers of moved cells.
    zt_array_deleteblockdebug(&count, &data, cellsize, 10, 40, TAG, __LINE__);
    EXPECT_EQ(count, 24);
    EXPECT_TRUE(spareisfill(cellsize)) << "after shrinking";
    zt_array_freedebug(&count, &data, TAG, __LINE__);
    zt_array_createdebug(&count, &data, cellsize, 3, TAG, __LINE__);
    EXPECT_TRUE(spareisfill(cellsize)) << "after create";
}

TEST_F(ArrayTest, InsertionPlacesZeroCellsAndMovesTheRest)
{
    growto(3);
    // Three zero cells go in at index 1 and the old cells 1 and 2 move to indices 4 and 5.
    int* block = static_cast<int*>(zt_array_insertblockdebug(&count, &data, 4, 1, 3, TAG, __LINE__));
    ASSERT_EQ(block, static_cast<int*>(data) + 1);
    EXPECT_EQ(ints(), (std::vector<int>{0, 0, 0, 0, 1, 2}));
    // Marks the first inserted cell, so that the later insertion at the head can be seen to move
    // it from index 1 to 2.
    zt_sys_setint(block, 0, 7);
    int* end = static_cast<int*>(zt_array_insertcelldebug(&count, &data, 4, count, TAG, __LINE__));
    EXPECT_EQ(end, static_cast<int*>(data) + 6) << "index count appends";
    int* head = static_cast<int*>(zt_array_insertcelldebug(&count, &data, 4, 0, TAG, __LINE__));
    ASSERT_EQ(head, data);
    EXPECT_EQ(ints(), (std::vector<int>{0, 0, 7, 0, 0, 1, 2, 0}));
}

TEST_F(ArrayTest, InvalidInsertionsReturnZeroAndChangeNothing)
{
    growto(3);
    void* before = data;
    struct Case
    {
        int cellsize, index, n;
    };
    // In order: an index beyond the append position 3, a negative index, no cells, a negative
    // number of cells, and a cell size of zero and below zero.
    const Case cases[] = {{4, 4, 1}, {4, -1, 1}, {4, 0, 0}, {4, 0, -2}, {0, 0, 1}, {-4, 0, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(zt_array_insertblockdebug(&count, &data, c.cellsize, c.index, c.n, TAG, __LINE__), nullptr)
            << c.cellsize << " " << c.index << " " << c.n;
        EXPECT_EQ(count, 3);
        EXPECT_EQ(data, before);
    }
    EXPECT_EQ(zt_array_insertarraydebug(&count, &data, 4, 0, 1, nullptr, TAG, __LINE__), nullptr);
    EXPECT_EQ(ints(), (std::vector<int>{0, 1, 2}));

    // A block whose byte size would not fit the allocator's sizes is refused, not wrapped.
    int emptycount = 0;
    void* emptydata = nullptr;
    // One cell of 134,217,728 bytes would fit, but the capacity for one cell is 31, which makes
    // 4,160,749,568 bytes, more than a signed 32-bit size can hold.
    EXPECT_EQ(zt_array_insertblockdebug(&emptycount, &emptydata, 1 << 27, 0, 1, TAG, __LINE__), nullptr);
    EXPECT_EQ(emptycount, 0);
    EXPECT_EQ(emptydata, nullptr);
}

TEST_F(ArrayTest, InsertArrayCopiesTheSourceCells)
{
    growto(2);
    const int source[] = {10, 11, 12};
    void* first = zt_array_insertarraydebug(&count, &data, 4, 1, 3, source, TAG, __LINE__);
    EXPECT_EQ(first, static_cast<int*>(data) + 1);
    EXPECT_EQ(ints(), (std::vector<int>{0, 10, 11, 12, 1}));
}

TEST_F(ArrayTest, InvalidDeletionsChangeNothing)
{
    growto(5);
    struct Case
    {
        int cellsize, index, n;
    };
    // The first case starts inside the array but runs past its end, 3 + 3 against 5 cells, and is
    // refused whole rather than cut short. Index 5 equals count, which is valid for an insertion
    // but not for a deletion.
    const Case cases[] = {{4, 3, 3}, {4, -1, 1}, {4, 5, 1}, {4, 0, 0}, {0, 0, 1}};
    for (const Case& c : cases)
        zt_array_deleteblockdebug(&count, &data, c.cellsize, c.index, c.n, TAG, __LINE__);
    EXPECT_EQ(ints(), (std::vector<int>{0, 1, 2, 3, 4}));
    zt_array_deleteblockdebug(&count, &data, 4, 1, 3, TAG, __LINE__);
    EXPECT_EQ(ints(), (std::vector<int>{0, 4}));
}

TEST_F(ArrayTest, CellAddressesAndIndices)
{
    growto(8);
    uint8_t* base = static_cast<uint8_t*>(data);
    // Cell 5 starts at byte 20 and the offset within the cell adds 2. Index 8 yields null although
    // the block has room for 31 cells, since the limit is count and not capacity.
    EXPECT_EQ(zt_array_getcell(count, data, 4, 5, 2), base + 22);
    EXPECT_EQ(zt_array_getcell(count, data, 4, 8, 0), nullptr);
    EXPECT_EQ(zt_array_getcell(count, data, 4, -1, 0), nullptr);
    EXPECT_EQ(zt_array_getcell(count, nullptr, 4, 0, 0), nullptr);
    // An address inside a cell gives that cell's index: byte 23 / 4 is 5. Addresses before the
    // block, past the used cells, or null give 0, so a caller can't tell them from the first cell
    // by the result.
    const std::pair<const void*, int> cases[] = {{base, 0},      {base + 20, 5}, {base + 23, 5}, {base + 28, 7},
                                                 {base + 32, 0}, {base - 1, 0},  {nullptr, 0}};
    for (auto [cell, index] : cases)
        EXPECT_EQ(zt_array_getcellindex(count, data, 4, cell), index) << (static_cast<const uint8_t*>(cell) - base);
}

TEST_F(ArrayTest, AquireLeavesFullBlocksAndRoundsOthersUp)
{
    // 31 and 63 already equal their capacity, so the same block is kept. It never enters the
    // fixture's pair, so the test frees it.
    for (int exact : {31, 63}) {
        void* block = zt_mem_allocdebug(exact * 4, TAG, __LINE__);
        void* adopted = block;
        zt_array_aquiredebug(exact, &adopted, 4, TAG, __LINE__);
        EXPECT_EQ(adopted, block) << exact;
        zt_mem_deallocdebug(adopted, TAG, __LINE__);
    }
    zt_sys_setdebugmode(1);
    data = zt_mem_allocdebug(5 * 4, TAG, __LINE__);
    for (int i = 0; i < 5; ++i)
        zt_sys_setint(data, i * 4, 100 + i);
    zt_array_aquiredebug(5, &data, 4, TAG, __LINE__);
    // The call takes the count by value, so the fixture's count is set by hand; without it,
    // teardown and the checks below would see an empty array.
    count = 5;
    expectcapacity(4, 31);
    EXPECT_EQ(ints(), (std::vector<int>{100, 101, 102, 103, 104}));
    EXPECT_TRUE(spareisfill(4));

    int used = zt_lowmem_getnbusedblock();
    // A second pointer to the block that data still holds. Only this copy becomes null, and
    // teardown frees the block through data.
    void* adopted = data;
    zt_array_aquiredebug(0, &adopted, 4, TAG, __LINE__);
    EXPECT_EQ(adopted, nullptr);
    EXPECT_EQ(zt_lowmem_getnbusedblock(), used) << "a count of 0 frees nothing";
}

TEST_F(ArrayTest, CreateAndCopy)
{
    zt_array_createdebug(&count, &data, 4, 40, TAG, __LINE__);
    EXPECT_EQ(count, 40);
    expectcapacity(4, 63);
    EXPECT_EQ(ints(), std::vector<int>(40, 0));
    zt_array_freedebug(&count, &data, TAG, __LINE__);

    const int source[] = {5, 6, 7};
    zt_array_copydebug(&count, &data, 4, 3, source, TAG, __LINE__);
    EXPECT_EQ(ints(), (std::vector<int>{5, 6, 7}));
    expectcapacity(4, 31);
    zt_array_freedebug(&count, &data, TAG, __LINE__);

    // The pair starts with a count of 9 and the address of a local that is no array, so the test
    // shows that a refused copy or creation overwrites both stale values with 0 and null.
    int othercount = 9;
    void* otherdata = &othercount;
    zt_array_copydebug(&othercount, &otherdata, 4, 3, nullptr, TAG, __LINE__);
    EXPECT_EQ(othercount, 0);
    EXPECT_EQ(otherdata, nullptr);
    othercount = 9;
    otherdata = &othercount;
    zt_array_createdebug(&othercount, &otherdata, 0, 3, TAG, __LINE__);
    EXPECT_EQ(othercount, 0);
    EXPECT_EQ(otherdata, nullptr);
}

// The sorts compare key alone; tag records the original position and so tells equal keys apart.
struct Keyed
{
    int key;
    int tag;
};

// Returns nonzero only when a belongs strictly after b. Equal keys give 0, which lets a stable
// sort leave them in place. The user pointer counts the calls.
int keyafter(void* a, void* b, void* user)
{
    ++*static_cast<int*>(user);
    return static_cast<Keyed*>(a)->key > static_cast<Keyed*>(b)->key;
}

TEST_F(ArrayTest, InsertionSortIsStable)
{
    // Seventy cells share keys from 0 to 9, so ties are certain, and the fixed seed is there to
    // make a failure repeatable.
    std::vector<Keyed> cells;
    zt_sys_initrandom(3);
    for (int i = 0; i < 70; ++i)
        cells.push_back({zt_sys_getsegmentrandom(0, 9), i});
    zt_array_copydebug(&count, &data, sizeof(Keyed), int(cells.size()), cells.data(), TAG, __LINE__);
    Keyed temporary;
    int calls = 0;
    zt_array_sort(count, data, sizeof(Keyed), keyafter, &temporary, &calls);
    EXPECT_GT(calls, 0) << "the user argument is passed through";
    // The standard stable sort gives the reference order, with tags compared as well as keys.
    std::stable_sort(cells.begin(), cells.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
    const Keyed* sorted = static_cast<const Keyed*>(data);
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(sorted[i].key, cells[i].key) << i;
        EXPECT_EQ(sorted[i].tag, cells[i].tag) << i;
    }
}

TEST_F(ArrayTest, BothSortsOrderTheKeys)
{
    using Sort = void (*)(int, void*, int, zt_array_compare, void*, void*);
    // The casts give both functions one type for the list. Only keys are checked here, so this
    // test does not require the bubble sort to be stable.
    for (Sort sort : {Sort(zt_array_sort), Sort(zt_array_bubblesort)}) {
        const Keyed source[] = {{2, 0}, {2, 1}, {1, 2}, {3, 3}, {0, 4}};
        zt_array_copydebug(&count, &data, sizeof(Keyed), 5, source, TAG, __LINE__);
        Keyed temporary;
        int calls = 0;
        sort(count, data, sizeof(Keyed), keyafter, &temporary, &calls);
        const Keyed* sorted = static_cast<const Keyed*>(data);
        const int keys[] = {0, 1, 2, 2, 3};
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(sorted[i].key, keys[i]) << i;
        // Freed in each pass, so the second sort starts from an empty pair and the first copy is
        // not leaked.
        zt_array_freedebug(&count, &data, TAG, __LINE__);
    }
}

TEST_F(ArrayTest, InsertionSortKeepsEqualKeysInOrder)
{
    const Keyed source[] = {{2, 0}, {2, 1}, {1, 2}};
    zt_array_copydebug(&count, &data, sizeof(Keyed), 3, source, TAG, __LINE__);
    Keyed temporary;
    int calls = 0;
    zt_array_sort(count, data, sizeof(Keyed), keyafter, &temporary, &calls);
    const Keyed* sorted = static_cast<const Keyed*>(data);
    // The cell with key 1 moves to the front, and the two with key 2 follow with tags 0 and 1
    // still in order.
    EXPECT_EQ(sorted[0].tag, 2);
    EXPECT_EQ(sorted[1].tag, 0);
    EXPECT_EQ(sorted[2].tag, 1);
}

} // namespace
