/*
 * Forwards each allocation request unchanged to the engine allocator, so that the file and line in
 * the block header are the caller's, and holds the shared ptr_tmem.
 */
#include "engine/core/zt_mem.hpp"

#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_xarray.hpp"

zt_tmem ptr_tmem;

namespace {
constexpr const char kFile[] = "zt_mem.cpp";
} // namespace

void zt_mem_install()
{
    // Resets only these pointers; a ZT_MEM_NOFREELIST bit set earlier stays in flags.
    for (zt_txarray*& word : ptr_tmem.reserved)
        word = nullptr;
}

void zt_mem_uninstall()
{
    // An array that still has cells stays allocated and keeps its slot, so a later call can free
    // it once it is empty.
    for (zt_txarray*& word : ptr_tmem.reserved)
        if (word && zt_xarray_getnbcell(word) == 0) {
            zt_xarray_freedebug(word, kFile, __LINE__);
            word = nullptr;
        }
}

void* zt_mem_allocdebug(unsigned int size, const char* file, int line)
{
    return zt_lowmem_allocdebug(size, file, line);
}

void* zt_mem_clearallocdebug(unsigned int size, const char* file, int line)
{
    return zt_lowmem_clearallocdebug(size, file, line);
}

void zt_mem_deallocdebug(void* address, const char* file, int line) { zt_lowmem_deallocdebug(address, file, line); }

void* zt_mem_reallocdebug(void* address, unsigned int size, const char* file, int line)
{
    return zt_lowmem_reallocdebug(address, size, file, line);
}

void* zt_mem_copyallocdebug(const void* source, unsigned int size, const char* file, int line)
{
    return zt_lowmem_copyallocdebug(source, size, file, line);
}

void zt_mem_nofreelist() { ptr_tmem.flags |= ZT_MEM_NOFREELIST; }
