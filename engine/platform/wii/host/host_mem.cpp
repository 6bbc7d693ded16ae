/*
 * Hands out pieces of an address range the caller owns, with all its records in two ordered maps
 * outside that range: free ranges by start, used blocks by data address. An allocation moves a
 * piece from the free map to the used one, a free moves it back, and a resize shifts the border
 * between a block and the free range behind it. Together the maps cover the heap without overlap,
 * and no two free ranges touch.
 */
#include "engine/platform/wii/host/host_mem.hpp"

#include <cstdint>
#include <cstdlib>
#include <map>

namespace {
size_t g_limit = 0;

// Compares the size asked for, before rounding: a limit of 20 lets a request for 20 bytes through,
// though it takes 32.
bool refused(size_t size) { return g_limit != 0 && size > g_limit; }

uintptr_t roundup(uintptr_t value, uintptr_t align) { return (value + align - 1) / align * align; }

uintptr_t alignment(int align)
{
    // Compared as int, before the cast, so that a negative align gives 16 instead of a huge
    // unsigned value.
    uintptr_t a = align > static_cast<int>(HOST_MEM_ALIGN) ? static_cast<uintptr_t>(align) : HOST_MEM_ALIGN;
    return roundup(a, HOST_MEM_ALIGN);
}

// A used block: the range it took from the free list (alignment padding included) and the
// usable size at its data address.
struct usedblock
{
    // Lies below the data address when alignment skipped bytes: a block of 32 aligned to 64 in a
    // range from 0x1010 has its data at 0x1040 and gives back 0x1010 to 0x1060.
    uintptr_t start;
    uintptr_t end;
    size_t size;
};
} // namespace

struct host_mem_heap
{
    uintptr_t start;
    uintptr_t end;
    std::map<uintptr_t, uintptr_t> free; // range start -> range end
    std::map<uintptr_t, usedblock> used; // data address -> block
};

namespace {
// Returns [start, end) to the free list, merged with the neighbouring free ranges.
void release(host_mem_heap* heap, uintptr_t start, uintptr_t end)
{
    if (start >= end)
        return;
    // The first free range behind the released one; the entry before it is the neighbour in front.
    auto next = heap->free.lower_bound(start);
    if (next != heap->free.end() && next->first == end) {
        end = next->second;
        next = heap->free.erase(next);
    }
    if (next != heap->free.begin()) {
        auto previous = std::prev(next);
        if (previous->second == start) {
            previous->second = end;
            return;
        }
    }
    heap->free.emplace(start, end);
}

// Takes [start, end) out of the free range that holds it.
void take(host_mem_heap* heap, std::map<uintptr_t, uintptr_t>::iterator range, uintptr_t start, uintptr_t end)
{
    // Both ends are copied first, as the erase invalidates the iterator.
    uintptr_t rangestart = range->first;
    uintptr_t rangeend = range->second;
    heap->free.erase(range);
    if (rangestart < start)
        heap->free.emplace(rangestart, start);
    if (end < rangeend)
        heap->free.emplace(end, rangeend);
}
} // namespace

host_mem_heap* host_mem_createexpheap(void* start, size_t size)
{
    // The start rounds up and the end down, so the heap stays inside the caller's range: 40 bytes
    // at 0x1008 give 0x1010 to 0x1030.
    uintptr_t first = roundup(reinterpret_cast<uintptr_t>(start), HOST_MEM_ALIGN);
    uintptr_t last = (reinterpret_cast<uintptr_t>(start) + size) / HOST_MEM_ALIGN * HOST_MEM_ALIGN;
    if (start == nullptr || last <= first)
        return nullptr;
    auto* heap = new host_mem_heap{first, last, {}, {}};
    heap->free.emplace(first, last);
    return heap;
}

void host_mem_destroyexpheap(host_mem_heap* heap) { delete heap; }

void* host_mem_allocfromexpheap(host_mem_heap* heap, size_t size, int align)
{
    if (heap == nullptr || size == 0 || refused(size))
        return nullptr;
    uintptr_t a = alignment(align);
    uintptr_t rounded = roundup(size, HOST_MEM_ALIGN);
    for (auto range = heap->free.begin(); range != heap->free.end(); ++range) {
        uintptr_t data = roundup(range->first, a);
        // The second test catches a huge size whose end wraps past the top of the address space.
        if (data + rounded > range->second || data + rounded < data)
            continue;
        // take erases the range: its start is kept first, so that the free gives it all back.
        const uintptr_t start = range->first;
        take(heap, range, start, data + rounded);
        heap->used.emplace(data, usedblock{start, data + rounded, rounded});
        return reinterpret_cast<void*>(data);
    }
    return nullptr;
}

void host_mem_freetoexpheap(host_mem_heap* heap, void* block)
{
    if (heap == nullptr)
        return;
    // Only an exact data address matches, so a pointer into a block's middle changes nothing.
    auto found = heap->used.find(reinterpret_cast<uintptr_t>(block));
    if (found == heap->used.end())
        return;
    usedblock b = found->second;
    heap->used.erase(found);
    release(heap, b.start, b.end);
}

size_t host_mem_resizeforblock(host_mem_heap* heap, void* block, size_t size)
{
    if (heap == nullptr || size == 0 || refused(size))
        return 0;
    auto found = heap->used.find(reinterpret_cast<uintptr_t>(block));
    if (found == heap->used.end())
        return 0;
    usedblock& b = found->second;
    uintptr_t newend = found->first + roundup(size, HOST_MEM_ALIGN);
    if (newend < b.end) {
        release(heap, newend, b.end);
    } else if (newend > b.end) {
        // Growth needs a free range starting right at the block's end; as free neighbours are
        // merged, that one range is all there is to gain.
        auto next = heap->free.find(b.end);
        if (next == heap->free.end() || next->second < newend)
            return 0;
        take(heap, next, b.end, newend);
    }
    b.end = newend;
    b.size = newend - found->first;
    return b.size;
}

size_t host_mem_getsizeforblock(host_mem_heap* heap, const void* block)
{
    if (heap == nullptr)
        return 0;
    auto found = heap->used.find(reinterpret_cast<uintptr_t>(block));
    return found == heap->used.end() ? 0 : found->second.size;
}

size_t host_mem_getallocatablesize(host_mem_heap* heap, int align)
{
    size_t best = 0;
    if (heap == nullptr)
        return 0;
    uintptr_t a = alignment(align);
    for (const auto& [start, end] : heap->free) {
        uintptr_t data = roundup(start, a);
        // Tested before subtracting: alignment can push data past the end, and the unsigned
        // difference would wrap.
        if (data < end && end - data > best)
            best = end - data;
    }
    return best;
}

// A sum over separate ranges, so one allocation of this size can still fail.
size_t host_mem_getfreesize(host_mem_heap* heap)
{
    size_t total = 0;
    if (heap != nullptr)
        for (const auto& [start, end] : heap->free)
            total += end - start;
    return total;
}

void host_mem_setlimit(size_t limit) { g_limit = limit; }

void* host_mem_hostalloc(unsigned int size) { return std::malloc(size); }

void* host_mem_hostrealloc(void* block, unsigned int size) { return std::realloc(block, size); }
