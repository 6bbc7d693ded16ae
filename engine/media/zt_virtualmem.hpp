// Range allocator: hands out pieces of an address range it does not own (a memory pool, or any
// range of numbers), keeping its bookkeeping in a fixed pool of block descriptors. Allocation is
// best fit, sizes are rounded up to multiples of 4, freed neighbours are merged, and every
// block records the source name and line that asked for it, so that scripts can list who holds
// what.
//
// The blocks, in address order, tile the range without gaps; each is in the used list (newest
// first) or in the free list (increasing address); two free blocks are never address
// neighbours after a release. The descriptor count bounds the number of blocks, used and free.
#pragma once
#include <cstdint>

struct zt_tvek;
struct zt_tmemarray;

constexpr int ZT_VIRTUALMEM_SOURCE = 16;

struct zt_tvirtualmemblock
{
    zt_tvirtualmemblock* previous; // links of the used or free list
    zt_tvirtualmemblock* next;
    zt_tvirtualmemblock* addressprevious; // the neighbouring blocks of the range
    zt_tvirtualmemblock* addressnext;
    int32_t used;
    uintptr_t address;
    int64_t size;
    int32_t id;
    char source[ZT_VIRTUALMEM_SOURCE]; // the last 15 characters of the requesting source name
    int32_t line;
};

struct zt_tvirtualmem
{
    uintptr_t base;
    int64_t total;
    uintptr_t highest; // the largest start address given out so far
    int32_t idcounter;
    zt_tvirtualmemblock* used;
    zt_tvirtualmemblock* free;
    zt_tmemarray* descriptors;
};

// A range of size bytes from base with count descriptors; null for a size or count below 1.
zt_tvirtualmem* zt_virtualmem_new(uintptr_t base, int64_t size, int count);
// Frees the descriptors and the record; the range itself is not touched.
void zt_virtualmem_free(zt_tvirtualmem* range);
// The address of a new block of at least size bytes (its descriptor into *block), or 0 with a
// null *block when no free block is large enough or a split finds no descriptor.
uintptr_t zt_virtualmem_allocdebug(zt_tvirtualmem* range, zt_tvirtualmemblock** block, int64_t size, const char* source,
                                   int line);
// Returns a used block of the range; anything else is ignored.
void zt_virtualmem_deallocdebug(zt_tvirtualmem* range, zt_tvirtualmemblock* block, const char* source, int line);

int zt_virtualmem_ginstall(zt_tvek* vekclass);
