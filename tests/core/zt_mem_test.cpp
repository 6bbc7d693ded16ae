/*
 * Checks that a block carries the file name and line of the call that last allocated or moved it,
 * and that zt_mem_uninstall releases a cell array held in ptr_tmem.reserved only if it has no
 * cells.
 */
#include "engine/core/zt_mem.hpp"

#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_xarray.hpp"
#include "tests/support/zt_lowmem_walker.hpp"

namespace {
using MemTest = ZtLowmemTest;

TEST_F(MemTest, EntryPointsTagTheBlocks)
{
    const char text[] = "abc";
    void* a = zt_mem_allocdebug(8, "a.cpp", 1);
    void* b = zt_mem_clearallocdebug(8, "b.cpp", 2);
    void* c = zt_mem_copyallocdebug(text, sizeof(text), "c.cpp", 3);
    a = zt_mem_reallocdebug(a, 200, "d.cpp", 4);
    EXPECT_STREQ(zt_lowmem_getblockfile(0), "d.cpp"); // moved: a new block
    EXPECT_EQ(zt_lowmem_getblockline(1), 3);
    EXPECT_STREQ(static_cast<char*>(c), text);
    EXPECT_EQ(static_cast<uint8_t*>(b)[7], 0);
    zt_mem_deallocdebug(a, "e.cpp", 5);
    EXPECT_EQ(zt_lowmem_getnbusedblock(), 2);
}

TEST_F(MemTest, UninstallFreesOnlyEmptyCellArrays)
{
    zt_txarray* empty = zt_xarray_newarraydebug(4, "test", 1);
    zt_txarray* filled = zt_xarray_newarraydebug(4, "test", 2);
    zt_xarray_insertcellenddebug(filled, "test", 3);
    const int used = zt_lowmem_getnbusedblock();
    ptr_tmem.reserved[0] = empty;
    ptr_tmem.reserved[2] = filled;
    zt_mem_uninstall();
    EXPECT_EQ(ptr_tmem.reserved[0], nullptr);
    EXPECT_EQ(ptr_tmem.reserved[2], filled);
    EXPECT_LT(zt_lowmem_getnbusedblock(), used);
    // Installing clears the slot but leaves the array allocated, so the local pointer is still
    // needed to free it.
    zt_mem_install();
    EXPECT_EQ(ptr_tmem.reserved[2], nullptr);
    zt_xarray_freedebug(filled, "test", 4);
}
} // namespace
