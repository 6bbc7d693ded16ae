/*
 * Runs the engine's cell array through its operations in its three kinds: a plain array with
 * adjacent cells, and two free lists that link cells taken from blocks. Helpers make and fill an
 * array and read it back, and reading also cross-checks the walks forwards, backwards and by
 * index. Tests with a Kind parameter repeat one body for the three kinds; the others cover what is
 * special to free lists, to the plain array and to the typed template. The fixture stores the
 * count of used memory blocks at the start, and a test that wants the leak check calls
 * expectnoleak after its last free.
 */
#include "engine/core/zt_xarray.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/zt_dsp.hpp"
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_sys.hpp"
#include "tests/support/zt_testenv.hpp"

namespace {

const char TAG[] = "zt_xarray_test";

// The values serve as indexes into the names in kindname, so the two orders must stay the same.
enum class Kind
{
    array,
    freelist,
    dynamic
};

zt_txarray* make(Kind kind, int cellsize)
{
    switch (kind) {
    case Kind::array: return zt_xarray_newarraydebug(cellsize, TAG, __LINE__);
    case Kind::freelist: return zt_xarray_newfreelistdebug(cellsize, TAG, __LINE__);
    // Stands for Kind::dynamic; a kind added to the enum without a case here would also become a
    // dynamic free list.
    default: return zt_xarray_newdynamicfreelistdebug(cellsize, TAG, __LINE__);
    }
}

// Walks the cells forwards by pointer, checks the walk by index and backwards, and returns
// the first int of every cell.
std::vector<int> ints(zt_txarray* array)
{
    std::vector<int> values;
    std::vector<void*> cells;
    // Stepping past the final cell gives null, which ends the walk; an empty array gives null at
    // once.
    for (void* cell = zt_xarray_getcellfirst(array, 0); cell; cell = zt_xarray_getnextcell(array, cell)) {
        cells.push_back(cell);
        values.push_back(zt_sys_getint(cell, 0));
    }
    // If the links skip or repeat a cell, the number collected no longer fits the stored count.
    EXPECT_EQ(int(cells.size()), zt_xarray_getnbcell(array));
    for (int i = 0; i < int(cells.size()); ++i) {
        EXPECT_EQ(zt_xarray_getcell(array, i, 0), cells[i]) << i;
        EXPECT_EQ(zt_xarray_getcellindex(array, cells[i]), i) << i;
    }
    std::vector<void*> backwards;
    // getlastcell steps to the cell before the given one. Inserting at the front restores forward
    // order, so both lists can be compared directly.
    for (void* cell = zt_xarray_getcellend(array, 0); cell; cell = zt_xarray_getlastcell(array, cell))
        backwards.insert(backwards.begin(), cell);
    EXPECT_EQ(backwards, cells);
    return values;
}

// Needs an array that is not null and cells with room for an int. The returned pointer may go
// stale at the next insertion in a plain array.
void* append(zt_txarray* array, int value)
{
    void* cell = zt_xarray_insertcellenddebug(array, TAG, __LINE__);
    zt_sys_setint(cell, 0, value);
    return cell;
}

zt_txarray* filled(Kind kind, std::vector<int> values, int cellsize = 8)
{
    zt_txarray* array = make(kind, cellsize);
    for (int value : values)
        append(array, value);
    return array;
}

class XarrayTest : public ZtEngineTest
{
protected:
    void SetUp() override
    {
        ZtEngineTest::SetUp();
        // Taken after the base set-up, so blocks the engine itself holds by then do not count as
        // leaks.
        blocks = zt_lowmem_getnbusedblock();
    }
    // Holds only once the test has freed all its arrays, so it belongs at the very end.
    void expectnoleak() { EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks); }
    int blocks = 0;
};

class XarrayKinds : public XarrayTest, public ::testing::WithParamInterface<Kind>
{
protected:
    // The leading :: is needed because this member hides the free function of the same name and
    // would otherwise call itself.
    zt_txarray* make(int cellsize = 8) { return ::make(GetParam(), cellsize); }
    zt_txarray* filled(std::vector<int> values, int cellsize = 8) { return ::filled(GetParam(), values, cellsize); }
    // Separates the plain array from both free lists where their results differ.
    bool plain() const { return GetParam() == Kind::array; }
};

// The test framework appends this to the test name, so each name must be unique and hold only
// letters, digits or underscores.
std::string kindname(const ::testing::TestParamInfo<Kind>& info)
{
    const char* names[] = {"Array", "FreeList", "DynamicFreeList"};
    return names[int(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Storage, XarrayKinds, ::testing::Values(Kind::array, Kind::freelist, Kind::dynamic), kindname);

TEST_P(XarrayKinds, InsertionByIndexAndNextToACell)
{
    zt_txarray* array = make();
    // Both free lists report the same type, so the type does not tell a dynamic one from the
    // other.
    EXPECT_EQ(zt_xarray_gettype(array), plain() ? ZT_XARRAY_TYPEARRAY : ZT_XARRAY_TYPEFREELIST);
    // A null neighbour is accepted only while the array is empty; further down the same call on a
    // filled array returns null.
    zt_sys_setint(zt_xarray_insertlastcurrentcelldebug(array, nullptr, TAG, __LINE__), 0, 5);
    zt_sys_setint(zt_xarray_insertcellfirstdebug(array, TAG, __LINE__), 0, 1);
    append(array, 9);
    // The array holds 1, 5, 9 at this point, so index 2 puts 7 in front of 9.
    zt_sys_setint(zt_xarray_insertcelldebug(array, 2, TAG, __LINE__), 0, 7);
    EXPECT_EQ(ints(array), (std::vector<int>{1, 5, 7, 9}));

    void* seven = zt_xarray_getcell(array, 2, 0);
    zt_sys_setint(zt_xarray_insertlastcurrentcelldebug(array, seven, TAG, __LINE__), 0, 6);
    // The insertion pushed 7 from index 2 to 3, and a plain array moves its contents, so the old
    // pointer may no longer refer to it.
    seven = zt_xarray_getcell(array, 3, 0);
    zt_sys_setint(zt_xarray_insertnextcurrentcelldebug(array, seven, TAG, __LINE__), 0, 8);
    zt_sys_setint(zt_xarray_insertnextcurrentcelldebug(array, zt_xarray_getcellend(array, 0), TAG, __LINE__), 0, 10);
    EXPECT_EQ(ints(array), (std::vector<int>{1, 5, 6, 7, 8, 9, 10}));

    // Seven cells are in, so 8 lies beyond even the place behind the last one. This and the
    // following refusals must leave the count at 7.
    EXPECT_EQ(zt_xarray_insertcelldebug(array, 8, TAG, __LINE__), nullptr);
    EXPECT_EQ(zt_xarray_insertcelldebug(array, -1, TAG, __LINE__), nullptr);
    EXPECT_EQ(zt_xarray_insertlastcurrentcelldebug(array, nullptr, TAG, __LINE__), nullptr);
    EXPECT_EQ(zt_xarray_insertnextcurrentcelldebug(array, nullptr, TAG, __LINE__), nullptr);
    EXPECT_EQ(zt_xarray_insertblockdebug(array, 0, 0, TAG, __LINE__), nullptr);
    EXPECT_EQ(zt_xarray_getnbcell(array), 7);
    EXPECT_EQ(zt_xarray_getnbcell(nullptr), 0);
    EXPECT_EQ(zt_xarray_insertcellenddebug(nullptr, TAG, __LINE__), nullptr);
    zt_xarray_freedebug(array, TAG, __LINE__);
    expectnoleak();
}

TEST_P(XarrayKinds, NewCellsAreZeroFilled)
{
    zt_txarray* array = make(24);
    for (int i = 0; i < 3; ++i) {
        void* cell = zt_xarray_insertcellfirstdebug(array, TAG, __LINE__);
        // Dirties the cells before they are deleted. A free list keeps its emptied blocks, so the
        // next insertion can get this very memory and has to clear it.
        zt_dsp_fill(cell, 0x5a, 24);
    }
    zt_xarray_deletealldebug(array, TAG, __LINE__);
    const uint8_t* cell = static_cast<const uint8_t*>(zt_xarray_insertcellenddebug(array, TAG, __LINE__));
    EXPECT_EQ(std::vector<uint8_t>(cell, cell + 24), std::vector<uint8_t>(24, 0));
    zt_xarray_freedebug(array, TAG, __LINE__);
}

TEST_P(XarrayKinds, BlockInsertionReturnsTheCellAtIndex)
{
    zt_txarray* array = filled({0, 1});
    // An index equal to the count is allowed and appends the block.
    void* cell = zt_xarray_insertblockdebug(array, 2, 3, TAG, __LINE__);
    EXPECT_EQ(zt_xarray_getnbcell(array), 5);
    EXPECT_EQ(cell, zt_xarray_getcell(array, 2, 0));
    for (int i = 2; i < 5; ++i)
        zt_sys_setint(zt_xarray_getcell(array, i, 0), 0, 10 + i);
    // The two new cells take indexes 1 and 2 and push the old value 1 to index 3; nothing is
    // written to them, so they read as 0.
    cell = zt_xarray_insertblockdebug(array, 1, 2, TAG, __LINE__);
    EXPECT_EQ(cell, zt_xarray_getcell(array, 1, 0));
    EXPECT_EQ(ints(array), (std::vector<int>{0, 0, 0, 1, 12, 13, 14}));
    zt_xarray_freedebug(array, TAG, __LINE__);
}

TEST_P(XarrayKinds, DeletionByIndexCellAndBlock)
{
    zt_txarray* array = filled({0, 1, 2, 3, 4, 5, 6, 7});
    zt_xarray_deletecelldebug(array, 0, TAG, __LINE__);
    zt_xarray_deletecellenddebug(array, TAG, __LINE__);
    // After the first and the last cell have gone the array holds 1 to 6, so index 2 is the value
    // 3.
    zt_xarray_deletecurrentcelldebug(array, zt_xarray_getcell(array, 2, 0), TAG, __LINE__);
    EXPECT_EQ(ints(array), (std::vector<int>{1, 2, 4, 5, 6}));
    // Starts at index 1 and takes two cells, the values 2 and 4.
    zt_xarray_deleteblockdebug(array, 1, 2, TAG, __LINE__);
    EXPECT_EQ(ints(array), (std::vector<int>{1, 5, 6}));

    // With three cells, index 3 is just past the end. This and the next three calls must do
    // nothing.
    zt_xarray_deletecelldebug(array, 3, TAG, __LINE__);
    zt_xarray_deletecelldebug(array, -1, TAG, __LINE__);
    zt_xarray_deleteblockdebug(array, 0, 0, TAG, __LINE__);
    zt_xarray_deletecurrentcelldebug(array, nullptr, TAG, __LINE__);
    EXPECT_EQ(ints(array), (std::vector<int>{1, 5, 6}));

    zt_xarray_deletealldebug(array, TAG, __LINE__);
    EXPECT_EQ(zt_xarray_getnbcell(array), 0);
    EXPECT_EQ(zt_xarray_getcellfirst(array, 0), nullptr);
    EXPECT_EQ(zt_xarray_getptrcell(array), nullptr);
    zt_xarray_freedebug(array, TAG, __LINE__);
    expectnoleak();
}

TEST_P(XarrayKinds, CellQueriesAnswerZeroOutsideTheArray)
{
    zt_txarray* array = filled({4, 5, 6});
    int outside = 0;
    EXPECT_EQ(zt_xarray_getcellindex(array, zt_xarray_getcellfirst(array, 0)), 0);
    // A foreign address gets the same answer as the first cell, so 0 does not prove that a cell
    // belongs to the array.
    EXPECT_EQ(zt_xarray_getcellindex(array, &outside), 0);
    EXPECT_EQ(zt_xarray_getlastcell(array, zt_xarray_getcellfirst(array, 0)), nullptr);
    EXPECT_EQ(zt_xarray_getnextcell(array, zt_xarray_getcellend(array, 0)), nullptr);
    EXPECT_EQ(zt_xarray_getcell(array, 3, 0), nullptr);
    EXPECT_EQ(zt_xarray_getcell(array, -1, 0), nullptr);
    EXPECT_EQ(zt_xarray_getptrcell(array), zt_xarray_getcellfirst(array, 0));
    // The third argument is a byte offset within the cell.
    EXPECT_EQ(static_cast<uint8_t*>(zt_xarray_getcell(array, 1, 4)),
              static_cast<uint8_t*>(zt_xarray_getcell(array, 1, 0)) + 4);
    if (plain()) {
        EXPECT_EQ(zt_xarray_getnextcell(array, &outside), nullptr);
        // A foreign pointer must be neither deleted nor used as a place to insert, so the count
        // stays at 3.
        zt_xarray_deletecurrentcelldebug(array, &outside, TAG, __LINE__);
        EXPECT_EQ(zt_xarray_insertlastcurrentcelldebug(array, &outside, TAG, __LINE__), nullptr);
        EXPECT_EQ(zt_xarray_getnbcell(array), 3);
    }
    zt_xarray_freedebug(array, TAG, __LINE__);
}

TEST_P(XarrayKinds, TypedCellAccess)
{
    // Leaves room for an int at offset 4 and an eight-byte pointer at offset 8.
    zt_txarray* array = make(16);
    append(array, 0);
    append(array, 0);
    zt_xarray_setcellint(array, 1, 4, -42);
    zt_xarray_setcellvoid(array, 1, 8, array);
    EXPECT_EQ(zt_xarray_getcellint(array, 1, 4), -42);
    EXPECT_EQ(zt_xarray_getcellvoid(array, 1, 8), array);
    // There is no cell 2: the write is dropped and the read gives 0, the same as a stored 0 would.
    zt_xarray_setcellint(array, 2, 0, 1);
    EXPECT_EQ(zt_xarray_getcellint(array, 2, 0), 0);
    EXPECT_EQ(zt_xarray_getcellvoid(nullptr, 0, 0), nullptr);
    EXPECT_EQ(zt_xarray_getcellint(array, 0, 4), 0);
    zt_xarray_freedebug(array, TAG, __LINE__);
}

// The sort sees only key; tag records the order of insertion and so shows whether equal keys
// changed places.
struct Keyed
{
    int key;
    int tag;
};

// Nonzero means that a belongs behind b. Equal keys give 0, so they give the sort no cause to
// exchange them, which the stable order depends on.
int keyafter(void* a, void* b, void*) { return static_cast<Keyed*>(a)->key > static_cast<Keyed*>(b)->key; }

std::vector<Keyed> keyed(zt_txarray* array)
{
    std::vector<Keyed> cells;
    for (void* cell = zt_xarray_getcellfirst(array, 0); cell; cell = zt_xarray_getnextcell(array, cell))
        cells.push_back(*static_cast<Keyed*>(cell));
    return cells;
}

TEST_P(XarrayKinds, SortsOrderTheCellsAndTheInsertionSortIsStable)
{
    for (auto sort : {zt_xarray_sort, zt_xarray_bubblesort}) {
        zt_txarray* array = filled({3, 1, 2});
        // Scratch room for the sort; its two ints match the 8 bytes of a cell here.
        Keyed temporary;
        sort(array, keyafter, &temporary, nullptr);
        EXPECT_EQ(ints(array), (std::vector<int>{1, 2, 3}));
        zt_xarray_freedebug(array, TAG, __LINE__);
    }
    zt_txarray* array = make(sizeof(Keyed));
    std::vector<Keyed> expected;
    // A fixed start value makes the sequence the same in each run. Fifty keys between 0 and 6 must
    // repeat, and without equal keys stability could not be seen.
    zt_sys_initrandom(11);
    for (int i = 0; i < 50; ++i) {
        Keyed value = {zt_sys_getsegmentrandom(0, 6), i};
        *static_cast<Keyed*>(zt_xarray_insertcellenddebug(array, TAG, __LINE__)) = value;
        expected.push_back(value);
    }
    Keyed temporary;
    zt_xarray_sort(array, keyafter, &temporary, nullptr);
    // The standard stable sort supplies the reference order, including the order of tags under
    // equal keys.
    std::stable_sort(expected.begin(), expected.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
    std::vector<Keyed> sorted = keyed(array);
    // Stops the test on a mismatch, because the loop below indexes both lists by the same number.
    ASSERT_EQ(sorted.size(), expected.size());
    for (size_t i = 0; i < sorted.size(); ++i)
        EXPECT_TRUE(sorted[i].key == expected[i].key && sorted[i].tag == expected[i].tag) << i;
    zt_xarray_freedebug(array, TAG, __LINE__);
}

TEST_P(XarrayKinds, CopyKeepsKindAndOrderButNotHeaderOrReferences)
{
    zt_txarray* array = filled({7, 8, 9});
    zt_xarray_setparentclass(array, array, nullptr);
    // Gives the source an extra reference, which the copy must not take over. It is also why the
    // source is freed twice at the end.
    zt_xarray_incref(array);
    zt_txarray* copy = zt_xarray_copydebug(array, TAG, __LINE__);
    EXPECT_EQ(zt_xarray_gettype(copy), zt_xarray_gettype(array));
    EXPECT_EQ(zt_xarray_getsize(copy), zt_xarray_getsize(array));
    EXPECT_EQ(zt_xarray_getparentclass(copy), nullptr);
    EXPECT_EQ(ints(copy), (std::vector<int>{7, 8, 9}));
    // A free list adds one reference for each cell it holds, so three copied cells make 3 while a
    // plain array has 0.
    EXPECT_EQ(zt_xarray_getref(copy), plain() ? 0 : 3) << "a free list counts its cells";
    zt_xarray_freedebug(copy, TAG, __LINE__);
    zt_xarray_deletealldebug(array, TAG, __LINE__);
    copy = zt_xarray_copydebug(array, TAG, __LINE__);
    EXPECT_EQ(zt_xarray_getnbcell(copy), 0);
    EXPECT_EQ(zt_xarray_copydebug(nullptr, TAG, __LINE__), nullptr);
    zt_xarray_freedebug(copy, TAG, __LINE__);
    zt_xarray_setparentclass(array, nullptr, nullptr);
    zt_xarray_freedebug(array, TAG, __LINE__);
    zt_xarray_freedebug(array, TAG, __LINE__);
    expectnoleak();
}

TEST_P(XarrayKinds, InsertXarrayCopiesEveryKindOfSource)
{
    for (Kind sourcekind : {Kind::array, Kind::freelist}) {
        zt_txarray* array = filled({1, 2});
        zt_txarray* source = ::filled(sourcekind, {7, 8, 9});
        void* first = zt_xarray_insertxarraydebug(array, 1, source, TAG, __LINE__);
        bool fast = plain() && sourcekind == Kind::array;
        // Only from plain array to plain array does the call return the first new cell. The other
        // pairs return null although the cells are copied, so null is no sign of failure there.
        EXPECT_EQ(first, fast ? zt_xarray_getcell(array, 1, 0) : nullptr);
        EXPECT_EQ(ints(array), (std::vector<int>{1, 7, 8, 9, 2}));
        // Five cells are in, so index 6 is out of range and nothing is copied.
        EXPECT_EQ(zt_xarray_insertxarraydebug(array, 6, source, TAG, __LINE__), nullptr);
        EXPECT_EQ(zt_xarray_getnbcell(array), 5);
        zt_xarray_freedebug(source, TAG, __LINE__);
        zt_xarray_freedebug(array, TAG, __LINE__);
    }
    expectnoleak();
}

TEST_P(XarrayKinds, InsertXarrayOfItselfInsertsASnapshot)
{
    zt_txarray* array = filled({1, 2, 3});
    // The values 1, 2, 3 must be taken as they were before the call; reading on while inserting
    // would meet the new cells.
    zt_xarray_insertxarraydebug(array, 1, array, TAG, __LINE__);
    EXPECT_EQ(ints(array), (std::vector<int>{1, 1, 2, 3, 2, 3}));
    zt_xarray_freedebug(array, TAG, __LINE__);
    expectnoleak();
}

TEST_P(XarrayKinds, InsertXarrayCopiesOnlyTheSmallerCellSize)
{
    zt_txarray* array = make(16);
    // The source cell has 4 bytes and the target cell 16, so copying by the target's size would
    // read past the source.
    zt_txarray* source = ::filled(Kind::array, {0x01020304}, 4);
    zt_xarray_insertxarraydebug(array, 0, source, TAG, __LINE__);
    EXPECT_EQ(zt_xarray_getcellint(array, 0, 0), 0x01020304);
    EXPECT_EQ(zt_xarray_getcellint(array, 0, 4), 0) << "bytes beyond the source cell stay zero";
    zt_xarray_freedebug(source, TAG, __LINE__);
    zt_xarray_freedebug(array, TAG, __LINE__);
}

std::vector<void*> g_deleted;

void recorddelete(void* wrapper) { g_deleted.push_back(wrapper); }

TEST_P(XarrayKinds, FreeHonoursTheRecordReferenceCount)
{
    zt_txarray* array = filled({1, 2, 3});
    int wrapper = 0;
    zt_xarray_setparentclass(array, &wrapper, recorddelete);
    // The list is shared by the tests that run in the same process, so it has to be emptied before
    // use.
    g_deleted.clear();
    // Free lists count their cells, so the starting value depends on the kind and only the
    // difference can be tested.
    int before = zt_xarray_getref(array);
    EXPECT_EQ(zt_xarray_incref(array), before + 1);
    // Uses up the extra reference: the cells are removed but the record stays, and the delete
    // function must wait for the next free.
    zt_xarray_freedebug(array, TAG, __LINE__);
    EXPECT_EQ(zt_xarray_getnbcell(array), 0) << "the cells go even when the record stays";
    EXPECT_TRUE(g_deleted.empty());
    zt_xarray_freedebug(array, TAG, __LINE__);
    EXPECT_EQ(g_deleted, std::vector<void*>{&wrapper});
    expectnoleak();
}

// Free-list behaviour.

TEST_F(XarrayTest, FreeListGeometry)
{
    struct Case
    {
        int cellsize, rounded, perblock;
    };
    // Sizes are rounded up to a multiple of 4, and the cells per block fit 65536 divided by the
    // rounded size, but at least 32. For 100 that is 655; for 3000 it would be 21, so 32 applies.
    const Case cases[] = {{5, 8, 8192},     {1, 4, 16384},    {3000, 3000, 32}, {2048, 2048, 32},
                          {2047, 2048, 32}, {2049, 2052, 32}, {100, 100, 655}};
    for (const Case& c : cases) {
        zt_txarray* array = zt_xarray_newfreelistdebug(c.cellsize, TAG, __LINE__);
        EXPECT_EQ(zt_xarray_getsize(array), c.rounded) << c.cellsize;
        EXPECT_EQ(array->cellsperblock, c.perblock) << c.cellsize;
        zt_xarray_freedebug(array, TAG, __LINE__);
        array = zt_xarray_newdynamicfreelistdebug(c.cellsize, TAG, __LINE__);
        // The dynamic kind has 16 cells per block whatever the cell size.
        EXPECT_EQ(array->cellsperblock, 16) << c.cellsize;
        zt_xarray_freedebug(array, TAG, __LINE__);
    }
    // A size of zero or below gives no array at all, so there is nothing to free.
    for (int bad : {0, -4})
        for (Kind kind : {Kind::array, Kind::freelist, Kind::dynamic})
            EXPECT_EQ(make(kind, bad), nullptr) << bad;
    expectnoleak();
}

TEST_F(XarrayTest, FreeListCarvesBlocksAndHandsOutTheirLastCellFirst)
{
    zt_txarray* array = zt_xarray_newdynamicfreelistdebug(8, TAG, __LINE__);
    // The one block is the array's own record.
    EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks + 1) << "no block before the first insertion";
    std::vector<uint8_t*> cells;
    for (int i = 0; i < 16; ++i)
        cells.push_back(static_cast<uint8_t*>(append(array, i)));
    EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks + 3) << "one block header and one cell storage";
    // Only the distances are compared, because the step between cells may be larger than the 8
    // bytes asked for.
    for (int i = 1; i < 16; ++i)
        EXPECT_EQ(cells[i - 1] - cells[i], cells[0] - cells[1]) << "each cell comes just below the last";
    EXPECT_GT(cells[0], cells[1]);
    // The first block is used up by 16 cells, so the 17th brings another header and another
    // storage.
    append(array, 16);
    EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks + 5);
    zt_xarray_freedebug(array, TAG, __LINE__);
    expectnoleak();
}

TEST_F(XarrayTest, FreeListCellsNeverMoveAndFreedCellsAreReusedFirst)
{
    zt_txarray* array = filled(Kind::freelist, {0, 1, 2, 3});
    void* two = zt_xarray_getcell(array, 2, 0);
    // A cell added in front and one deleted at index 1 cancel out, so the value 2 is at index 2
    // again and must still have its old address.
    zt_xarray_insertcellfirstdebug(array, TAG, __LINE__);
    zt_xarray_deletecelldebug(array, 1, TAG, __LINE__);
    EXPECT_EQ(zt_xarray_getcell(array, 2, 0), two);
    EXPECT_EQ(zt_sys_getint(two, 0), 2);
    void* one = zt_xarray_getcell(array, 1, 0);
    zt_xarray_deletecurrentcelldebug(array, one, TAG, __LINE__);
    // The place in the list and the place in memory are independent: the freed cell is handed out
    // again even though the new one goes to the end.
    EXPECT_EQ(zt_xarray_insertcellenddebug(array, TAG, __LINE__), one);
    zt_xarray_freedebug(array, TAG, __LINE__);
}

TEST_F(XarrayTest, FreeListCellReferenceKeepsTheCellThroughOneAttempt)
{
    zt_txarray* array = filled(Kind::freelist, {0, 1, 2});
    void* one = zt_xarray_getcell(array, 1, 0);
    EXPECT_EQ(zt_xarray_currentcellincref(array, one), 1);
    // Three cells and the one extra cell reference make 4.
    EXPECT_EQ(zt_xarray_getref(array), 4);
    // The attempt uses up the reference instead of the cell, so the values stay and the cell's
    // count falls back to 0. The next deletion then removes it.
    zt_xarray_deletecelldebug(array, 1, TAG, __LINE__);
    EXPECT_EQ(ints(array), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(zt_xarray_currentcellgetref(array, one), 0);
    zt_xarray_deletealldebug(array, TAG, __LINE__);
    EXPECT_EQ(zt_xarray_getnbcell(array), 0);
    EXPECT_EQ(zt_xarray_getref(array), 0);

    zt_txarray* plain = filled(Kind::array, {0});
    // A plain array keeps no references for single cells, so the call reports 0.
    EXPECT_EQ(zt_xarray_currentcellincref(plain, zt_xarray_getcellfirst(plain, 0)), 0);
    zt_xarray_freedebug(plain, TAG, __LINE__);
    zt_xarray_freedebug(array, TAG, __LINE__);
    expectnoleak();
}

TEST_F(XarrayTest, FreeListIgnoresACellThatHasAlreadyGone)
{
    zt_txarray* array = filled(Kind::freelist, {0, 1, 2});
    void* one = zt_xarray_getcell(array, 1, 0);
    zt_xarray_deletecurrentcelldebug(array, one, TAG, __LINE__);
    // The pointer still leads into the list's block, but the cell is no longer in use. Counting
    // this deletion again would bring the references below the two cells that remain.
    zt_xarray_deletecurrentcelldebug(array, one, TAG, __LINE__);
    EXPECT_EQ(zt_xarray_getnextcell(array, one), nullptr);
    EXPECT_EQ(zt_xarray_insertnextcurrentcelldebug(array, one, TAG, __LINE__), nullptr);
    EXPECT_EQ(ints(array), (std::vector<int>{0, 2}));
    EXPECT_EQ(zt_xarray_getref(array), 2);
    zt_xarray_freedebug(array, TAG, __LINE__);
}

TEST_F(XarrayTest, FreeListKeepsEmptiedBlocksUntilPurged)
{
    zt_txarray* array = zt_xarray_newdynamicfreelistdebug(8, TAG, __LINE__);
    // Sixteen cells fill the first block and one opens a second, which with the record makes 5
    // engine blocks.
    for (int i = 0; i < 17; ++i)
        append(array, i);
    EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks + 5);
    // Empties the first block only; the purge may return its header and storage, while the second
    // still holds a cell.
    zt_xarray_deleteblockdebug(array, 0, 16, TAG, __LINE__);
    zt_xarray_purgedebug(array, TAG, __LINE__);
    EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks + 3) << "the block of the first 16 cells is given back";
    zt_xarray_deletealldebug(array, TAG, __LINE__);
    EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks + 3) << "an emptied block stays for reuse";
    append(array, 1);
    EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks + 3);
    zt_xarray_deletealldebug(array, TAG, __LINE__);
    // With no cell left the purge returns the last block too, and the insertion after it shows
    // that the list can start afresh.
    zt_xarray_purgedebug(array, TAG, __LINE__);
    EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks + 1);
    append(array, 2);
    EXPECT_EQ(ints(array), std::vector<int>{2});
    zt_xarray_freedebug(array, TAG, __LINE__);
    expectnoleak();
}

TEST_F(XarrayTest, FreeListFillsGoneCellsInDebugMode)
{
    zt_sys_setdebugmode(1);
    zt_txarray* array = filled(Kind::freelist, {0x12345678, 2}, 12);
    // The address is kept from before the deletion; it can still be read because the emptied
    // cell's block is not given back.
    const uint8_t* cell = static_cast<const uint8_t*>(zt_xarray_getcellfirst(array, 0));
    zt_xarray_deletecelldebug(array, 0, TAG, __LINE__);
    EXPECT_EQ(std::vector<uint8_t>(cell, cell + 12), std::vector<uint8_t>(12, ZT_LOWMEM_FILL));
    zt_xarray_freedebug(array, TAG, __LINE__);
}

TEST_F(XarrayTest, FreeListSortMovesContentsNotCells)
{
    zt_txarray* array = filled(Kind::freelist, {3, 1, 2});
    void* first = zt_xarray_getcellfirst(array, 0);
    zt_xarray_currentcellincref(array, first);
    Keyed temporary;
    zt_xarray_sort(array, keyafter, &temporary, nullptr);
    // The cell stays first and only its value changes from 3 to 1, so pointers held across a sort
    // see other contents.
    EXPECT_EQ(zt_xarray_getcellfirst(array, 0), first);
    EXPECT_EQ(zt_sys_getint(first, 0), 1);
    EXPECT_EQ(zt_xarray_currentcellgetref(array, first), 1) << "the reference stays with the position";
    zt_xarray_freedebug(array, TAG, __LINE__);
    // The cell reference taken above makes this second free necessary.
    zt_xarray_freedebug(array, TAG, __LINE__);
    expectnoleak();
}

TEST_F(XarrayTest, PlainArrayGrowsInStepsOf32Cells)
{
    zt_sys_setdebugmode(1);
    zt_txarray* array = zt_xarray_newarraydebug(8, TAG, __LINE__);
    append(array, 0);
    // The first 8-byte cell reserves at least 248 bytes, enough for 31 cells. The upper bound
    // leaves room for rounding up to the alignment.
    EXPECT_GE(zt_lowmem_getsize(array->data), 248u);
    EXPECT_LT(zt_lowmem_getsize(array->data), 248u + ZT_LOWMEM_ALIGN);
    // Offset 8 is the start of the second cell, which has not been inserted and so has not been
    // cleared yet.
    EXPECT_EQ(zt_sys_getint(array->data, 8), int(0x88888888)) << "spare cells hold the debug fill";
    zt_xarray_freedebug(array, TAG, __LINE__);
}

// The typed template and the wrapper class.

struct Thing
{
    int value;
};

TEST_F(XarrayTest, TemplateFreesTheRecordAndItsWrapperButNotTheElements)
{
    zt_xarraytemplate<Thing*>* things = zt_xarraytemplate<Thing*>::newarray();
    EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks + 2) << "the wrapper and the record live in engine memory";
    EXPECT_EQ(things->gettype(), ZT_XARRAY_TYPEARRAY);
    std::vector<Thing*> owned;
    for (int i = 0; i < 3; ++i) {
        // The elements come from engine memory so that the block count shows whether freeing the
        // array touched them.
        owned.push_back(static_cast<Thing*>(zt_mem_clearallocdebug(sizeof(Thing), TAG, __LINE__)));
        owned.back()->value = i;
        *static_cast<Thing**>(things->insertcellend()) = owned.back();
    }
    *static_cast<Thing**>(things->insertcellfirst()) = nullptr;
    // Removes the null just put in front, which shifts the three elements back to indexes 0 to 2.
    things->deletecell(0);
    EXPECT_EQ(things->getnbcell(), 3);
    EXPECT_EQ(*static_cast<Thing**>(things->getcell(1, 0)), owned[1]);
    EXPECT_EQ(things->getnextcell(things->getcellfirst(0)), things->getcell(1, 0));
    // Only the stored pointer goes; the element itself is still read and freed in the last loop.
    things->deletecurrentcell(things->getcell(1, 0));
    EXPECT_EQ(things->getnbcell(), 2);
    things->free();
    // The wrapper and the record are gone, and one block for each of the three elements remains.
    EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks + 3) << "only the elements are left";
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(owned[i]->value, i);
        zt_mem_deallocdebug(owned[i], TAG, __LINE__);
    }
    expectnoleak();
}

TEST_F(XarrayTest, TemplateCellsHaveTheSizeOfTheirType)
{
    struct Wide
    {
        char bytes[1028];
    };
    zt_xarraytemplate<Wide>* wide = zt_xarraytemplate<Wide>::newarray();
    uint8_t* a = static_cast<uint8_t*>(wide->insertcellend());
    uint8_t* b = static_cast<uint8_t*>(wide->insertcellend());
    // The distance comes out right only if the second insertion did not move the array, since a
    // was taken before it.
    EXPECT_EQ(b - a, 1028);
    wide->deleteall();
    EXPECT_EQ(wide->getnbcell(), 0);
    wide->free();
    expectnoleak();
}

TEST_F(XarrayTest, DeletingAWrapperLeavesTheRecord)
{
    zt_xarraytemplate<int>* wrapper = zt_xarraytemplate<int>::newarray();
    // Must come before the insertion below, which allocates cell storage and would make that the
    // newest block.
    zt_txarray* record = static_cast<zt_txarray*>(zt_lowmem_getblock(0));
    // Stops here on a mismatch, as the rest would treat some other block as the record.
    ASSERT_EQ(zt_xarray_getparentclass(record), wrapper) << "the newest block is the record";
    EXPECT_EQ(zt_xarray_getsize(record), int(sizeof(int)));
    *static_cast<int*>(wrapper->insertcellend()) = 5;
    // Destroys the wrapper alone, so the record and the 5 in its cell can still be read.
    zt_xarraytemplate<int>::deleteclass(wrapper);
    EXPECT_EQ(zt_xarray_getcellint(record, 0, 0), 5);
    // The record still holds the address of the deleted wrapper. Clearing it and the delete
    // function keeps the free below from deleting the wrapper a second time.
    zt_xarray_setparentclass(record, nullptr, nullptr);
    zt_xarray_freedebug(record, TAG, __LINE__);
    expectnoleak();
}

} // namespace
