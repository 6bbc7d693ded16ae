// Host stand-in for the console's expanded heap over the first memory arena: the memory that
// the Wii driver hands to the engine allocator. Backed by the C library; tests can cap the
// size of one request to make the platform refuse memory.
#pragma once
#include <cstddef>

void* host_mem_alloc(size_t size);
void* host_mem_realloc(void* memory, size_t size);
void host_mem_free(void* memory);

// Requests above limit bytes are refused (null); 0 removes the cap.
void host_mem_setlimit(size_t limit);
