/*
 * Records the blocks it allocates in a growing pointer list, so that they can be released
 * together. An allocation first appends an empty slot and then stores its block there; a release
 * finds the slot by linear search and empties it. The list comes from the same allocator as the
 * blocks and exists only while zt_memsecure_nballoc is above 0.
 */
#include "engine/core/zt_memsecure.hpp"

#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_mem.hpp"

int32_t zt_memsecure_nballoc = 0;
void** zt_memsecure_listalloc = nullptr;

namespace {
constexpr const char kFile[] = "zt_memsecure.cpp";

[[noreturn]] void notallocated() { zt_lowmem_error("Memsecure: Block not allocated!", nullptr); }

// Appends an empty slot to the list and returns its index.
int addslot(const char* file, int line)
{
    int count = zt_memsecure_nballoc + 1;
    unsigned int size = static_cast<unsigned int>(count * sizeof(void*));
    // The first slot has no list to resize, so it allocates one. Later growth may move the list,
    // which is why callers get an index and not a slot address.
    void* list = count == 1 ? zt_mem_allocdebug(size, file, line)
                            : zt_mem_reallocdebug(zt_memsecure_listalloc, size, file, line);
    zt_memsecure_listalloc = static_cast<void**>(list);
    zt_memsecure_listalloc[count - 1] = nullptr;
    zt_memsecure_nballoc = count;
    return count - 1;
}

// Index of the first slot that holds address; fatal when none does.
int slotof(const void* address)
{
    for (int i = 0; i < zt_memsecure_nballoc; i++)
        if (zt_memsecure_listalloc[i] == address)
            return i;
    notallocated();
}
} // namespace

void zt_memsecure_init()
{
    zt_memsecure_nballoc = 0;
    zt_memsecure_listalloc = nullptr;
}

void zt_memsecure_reset()
{
    // Frees the list alone, not the blocks it records; zt_memsecure_deallocall frees those before
    // it calls this.
    if (zt_memsecure_nballoc > 0)
        zt_mem_deallocdebug(zt_memsecure_listalloc, kFile, __LINE__);
    zt_memsecure_init();
}

void* zt_memsecure_alloc(unsigned int size)
{
    int slot = addslot(kFile, __LINE__);
    return zt_memsecure_listalloc[slot] = zt_mem_allocdebug(size, kFile, __LINE__);
}

void* zt_memsecure_clearalloc(unsigned int size)
{
    int slot = addslot(kFile, __LINE__);
    return zt_memsecure_listalloc[slot] = zt_mem_clearallocdebug(size, kFile, __LINE__);
}

void* zt_memsecure_copyalloc(const void* source, unsigned int size)
{
    int slot = addslot(kFile, __LINE__);
    return zt_memsecure_listalloc[slot] = zt_mem_copyallocdebug(source, size, kFile, __LINE__);
}

void* zt_memsecure_realloc(void* address, unsigned int size)
{
    return zt_memsecure_reallocdebug(address, size, kFile, __LINE__);
}

void* zt_memsecure_reallocdebug(void* address, unsigned int size, const char* file, int line)
{
    // An untracked address ends in the fatal report before anything is resized. The result goes
    // into a new slot: reallocating the only block of a one-slot list leaves a null, then the
    // block, and a count of 2.
    zt_memsecure_listalloc[slotof(address)] = nullptr;
    void* block = zt_mem_reallocdebug(address, size, file, line);
    int slot = addslot(file, line);
    return zt_memsecure_listalloc[slot] = block;
}

int zt_memsecure_dealloc(void* address)
{
    int slot = slotof(address);
    zt_mem_deallocdebug(address, kFile, __LINE__);
    zt_memsecure_listalloc[slot] = nullptr;
    return 0;
}

void zt_memsecure_deallocall()
{
    // Fatal when the list has no slots; a list whose blocks were all released passes and is simply
    // dropped.
    if (zt_memsecure_nballoc <= 0)
        notallocated();
    for (int i = 0; i < zt_memsecure_nballoc; i++)
        if (zt_memsecure_listalloc[i])
            zt_mem_deallocdebug(zt_memsecure_listalloc[i], kFile, __LINE__);
    zt_memsecure_reset();
}
