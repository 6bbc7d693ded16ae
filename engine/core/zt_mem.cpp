#include "engine/core/zt_mem.hpp"

#include "engine/core/zt_lowmem.hpp"

zt_tmem ptr_tmem;

namespace {
void clearreserved()
{
    for (void*& word : ptr_tmem.reserved)
        word = nullptr;
}
} // namespace

void zt_mem_install() { clearreserved(); }

// No module leaves cell arrays in the reserved words yet: clearing them is all there is to do.
void zt_mem_uninstall() { clearreserved(); }

void* zt_mem_allocdebug(unsigned int size, const char* file, int line) { return zt_lowmem_allocdebug(size, file, line); }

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
