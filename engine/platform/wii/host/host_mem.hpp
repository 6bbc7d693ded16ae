// Host stand-in for the console's expanded-heap library: a heap managed inside a caller's memory
// range (the driver builds one over the whole first arena). Blocks are handed out first fit,
// their data aligned to the alignment asked for and never less than 16 bytes, their sizes
// rounded up to 16; freed blocks merge with their free neighbours. The bookkeeping lives outside
// the range, so the whole range is usable.
#pragma once
#include <cstddef>

struct host_mem_heap;

constexpr size_t HOST_MEM_ALIGN = 16;

// A heap over size bytes at start; null when the range is too small to hold a block.
host_mem_heap* host_mem_createexpheap(void* start, size_t size);
void host_mem_destroyexpheap(host_mem_heap* heap);
// A block of size bytes whose address is a multiple of align (at least 16); null when no free
// range holds it or size is 0.
void* host_mem_allocfromexpheap(host_mem_heap* heap, size_t size, int align);
// Null and blocks of another heap are ignored.
void host_mem_freetoexpheap(host_mem_heap* heap, void* block);
// Grows or shrinks a block in place; the new usable size, or 0 when it cannot (the block is
// then unchanged).
size_t host_mem_resizeforblock(host_mem_heap* heap, void* block, size_t size);
// Usable size of a block (its size rounded up to 16); 0 for a pointer that is not a block.
size_t host_mem_getsizeforblock(host_mem_heap* heap, const void* block);
// The largest block that one allocation with this alignment could get now.
size_t host_mem_getallocatablesize(host_mem_heap* heap, int align);
// Total free bytes of the heap.
size_t host_mem_getfreesize(host_mem_heap* heap);
// The host's own allocation in the form the platform's start takes for a program's memory
// functions (the engine's heaps beyond the console's then come from the host); std::free frees.
void* host_mem_hostalloc(unsigned int size);
void* host_mem_hostrealloc(void* block, unsigned int size);
// Requests above limit bytes are refused by every heap (null, or no resize); 0 removes the cap.
// Tests use it to make the platform run out of memory.
void host_mem_setlimit(size_t limit);
