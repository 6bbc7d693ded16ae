/*
 * Hands out equal-size cells by popping pointers off a stack and takes them back by pushing them,
 * so neither step searches. A pool consists of three allocations: the record, the cells and the
 * stack. The boundary nbfree is what alloc and dealloc move; entries at or above it are stale.
 */
#include "engine/core/zt_memarray.hpp"

#include "engine/core/zt_dsp.hpp"
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_mem.hpp"

namespace {
constexpr const char kFile[] = "zt_memarray.cpp";

// Byte count of count items of size bytes; a product beyond 32 bits asks for the largest size,
// which the allocator refuses with its fatal report instead of handing out a short block.
unsigned int bytesfor(uint64_t size, int count)
{
    // The product is taken in 64 bits: 65536 cells of 65536 bytes give 4294967296, which would
    // wrap to 0 in 32 bits but becomes UINT32_MAX here.
    uint64_t n = size * static_cast<uint64_t>(count);
    return n > UINT32_MAX ? UINT32_MAX : static_cast<unsigned int>(n);
}
} // namespace

zt_tmemarray* zt_memarray_new(unsigned int cellsize, int count)
{
    // A negative count would become a huge factor in bytesfor; it makes an empty pool instead,
    // whose alloc returns null.
    if (count < 0)
        count = 0;
    auto* pool = static_cast<zt_tmemarray*>(zt_mem_clearallocdebug(sizeof(zt_tmemarray), kFile, __LINE__));
    pool->cellsize = cellsize;
    pool->count = count;
    pool->cells = static_cast<uint8_t*>(zt_mem_clearallocdebug(bytesfor(cellsize, count), kFile, __LINE__));
    pool->freestack = static_cast<void**>(zt_mem_allocdebug(bytesfor(sizeof(void*), count), kFile, __LINE__));
    zt_memarray_reinit(pool);
    return pool;
}

void zt_memarray_reinit(zt_tmemarray* pool)
{
    // Stacked in ascending order, so a pool of 3 hands out cells 2, 1, 0. Cell contents are left
    // as they are.
    for (int i = 0; i < pool->count; i++)
        pool->freestack[i] = pool->cells + static_cast<size_t>(i) * pool->cellsize;
    pool->nbfree = pool->count;
}

void zt_memarray_free(zt_tmemarray* pool)
{
    zt_mem_deallocdebug(pool->freestack, kFile, __LINE__);
    zt_mem_deallocdebug(pool->cells, kFile, __LINE__);
    zt_mem_deallocdebug(pool, kFile, __LINE__);
}

void* zt_memarray_alloc(zt_tmemarray* pool)
{
    if (pool->nbfree <= 0)
        return nullptr;
    return pool->freestack[--pool->nbfree];
}

void* zt_memarray_clearalloc(zt_tmemarray* pool)
{
    // A reused cell still holds its last user's bytes, so it is cleared at handout.
    void* cell = zt_memarray_alloc(pool);
    if (cell)
        zt_dsp_fill(cell, 0, static_cast<int>(pool->cellsize));
    return cell;
}

void zt_memarray_dealloc(zt_tmemarray* pool, void* cell)
{
    // A full stack means more cells came back than were handed out; another push would write past
    // freestack.
    if (pool->nbfree >= pool->count)
        zt_lowmem_error("Error found in zt_memarray_dealloc().", nullptr);
    pool->freestack[pool->nbfree++] = cell;
}

int zt_memarray_getnbtotalcell(zt_tmemarray* pool) { return pool->count; }
int zt_memarray_getnbusedcell(zt_tmemarray* pool) { return pool->count - pool->nbfree; }
int zt_memarray_getnbfreecell(zt_tmemarray* pool) { return pool->nbfree; }
