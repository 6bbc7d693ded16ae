// Allocation entry points of the engine: every allocation carries its caller's source file and
// line, which the engine allocator keeps in the block header.
#pragma once
#include <cstdint>

#include "engine/core/zt_str.hpp"

struct zt_txarray;

struct zt_tmem
{
    uint32_t flags;          // bit 0: no free list, every reallocation moves the block
    zt_txarray* reserved[4]; // cleared by install; uninstall frees the empty cell arrays here
};

extern zt_tmem ptr_tmem;

constexpr uint32_t ZT_MEM_NOFREELIST = 1;

void zt_mem_install();
void zt_mem_uninstall();
void* zt_mem_allocdebug(unsigned int size, const char* file, int line);
void* zt_mem_clearallocdebug(unsigned int size, const char* file, int line);
void zt_mem_deallocdebug(void* address, const char* file, int line);
void* zt_mem_reallocdebug(void* address, unsigned int size, const char* file, int line);
void* zt_mem_copyallocdebug(const void* source, unsigned int size, const char* file, int line);
void zt_mem_nofreelist();

class zt_mem
{
public:
    static void nofreelist() { zt_mem_nofreelist(); }
    static void* alloc(unsigned int size) { return zt_mem_allocdebug(size, "zt_mem.hpp", __LINE__); }
    static void dealloc(void* address) { zt_mem_deallocdebug(address, "zt_mem.hpp", __LINE__); }
    static void* clearalloc(unsigned int size) { return zt_mem_clearallocdebug(size, "zt_mem.hpp", __LINE__); }
};
