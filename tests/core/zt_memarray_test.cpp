/*
 * Exercises a pool that hands out equal cells from one storage area, from the highest address
 * down. Positions are compared as byte offsets from pool->cells, so results do not depend on where
 * the heap puts the pool. Misuse and impossible sizes must surface as a host_exit exception.
 */
#include "engine/core/zt_memarray.hpp"

#include "engine/core/zt_lowmem.hpp"
#include "engine/platform/wii/host/host_os.hpp"
#include "tests/support/zt_lowmem_walker.hpp"

#include <cstring>
#include <vector>

namespace {
using MemarrayTest = ZtLowmemTest;

// Takes n cells and leaves them taken; a null result is recorded as -1.
std::vector<long> offsets(zt_tmemarray* pool, int n)
{
    std::vector<long> out;
    for (int i = 0; i < n; i++) {
        void* cell = zt_memarray_alloc(pool);
        out.push_back(cell ? static_cast<uint8_t*>(cell) - pool->cells : -1);
    }
    return out;
}

TEST_F(MemarrayTest, HandsOutCellsFromTheTopAndTakesThemBack)
{
    zt_tmemarray* pool = zt_memarray_new(16, 3);
    EXPECT_EQ(zt_memarray_getnbtotalcell(pool), 3);
    EXPECT_EQ(offsets(pool, 4), (std::vector<long>{32, 16, 0, -1}));
    EXPECT_EQ(zt_memarray_getnbusedcell(pool), 3);
    EXPECT_EQ(zt_memarray_getnbfreecell(pool), 0);
    zt_memarray_dealloc(pool, pool->cells + 16);
    EXPECT_EQ(offsets(pool, 1), (std::vector<long>{16}));

    zt_memarray_dealloc(pool, pool->cells);
    zt_memarray_dealloc(pool, pool->cells + 32);
    // The cell at offset 16 is still out here, yet reinit makes all three available.
    zt_memarray_reinit(pool); // address order again, whatever came back before
    EXPECT_EQ(offsets(pool, 3), (std::vector<long>{32, 16, 0}));
    zt_memarray_free(pool);
    EXPECT_EQ(zt_lowmem_getnbusedblock(), 0);
}

TEST_F(MemarrayTest, CellsStartZeroedAndClearAllocZeroesAgain)
{
    zt_tmemarray* pool = zt_memarray_new(24, 2);
    uint8_t* cell = static_cast<uint8_t*>(zt_memarray_alloc(pool));
    EXPECT_EQ(std::memcmp(cell, std::vector<uint8_t>(24).data(), 24), 0);
    // Non-zero bytes ensure that zeros left from pool creation cannot satisfy the second
    // comparison if this cell comes back.
    std::memset(cell, 0x77, 24);
    zt_memarray_dealloc(pool, cell);
    cell = static_cast<uint8_t*>(zt_memarray_clearalloc(pool));
    EXPECT_EQ(std::memcmp(cell, std::vector<uint8_t>(24).data(), 24), 0);
    zt_memarray_free(pool);
}

TEST_F(MemarrayTest, ReturningToAFullPoolIsFatal)
{
    zt_tmemarray* pool = zt_memarray_new(16, 2);
    // Both cells of a new pool are free, so even a valid cell address is one return too many.
    EXPECT_THROW(zt_memarray_dealloc(pool, pool->cells), host_exit);
    EXPECT_EQ(lasterror(), "Error found in zt_memarray_dealloc().");
    EXPECT_EQ(lasterrorblock(), nullptr);
}

// Storage of more than 4 GB cannot be asked for in one block: the allocator refuses it rather
// than handing out a block cut to the low 32 bits of the size.
TEST_F(MemarrayTest, OversizedPoolIsRefused)
{
    // The product is 0x100010000 bytes; its low 32 bits are 0x10000, room for just one cell.
    EXPECT_THROW(zt_memarray_new(0x10000, 0x10001), host_exit);
    EXPECT_EQ(lasterror().rfind("Not enough memory, file:zt_memarray.cpp", 0), 0u);
}
} // namespace
