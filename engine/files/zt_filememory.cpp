/*
 * Keeps named byte buffers in one array of the file module's shared state, where a buffer's index
 * is its position in creation order. Every new entry is appended at the end and gets its block
 * through the grow function, which is also how a written file gets longer. Adding or removing
 * entries changes the array, so a pointer into it should be fetched again by index afterwards.
 */
#include "engine/files/zt_filememory.hpp"

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_dsp.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/files/zt_file.hpp"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {
constexpr const char kFile[] = "zt_filememory.cpp";

// Appends a memory file named name with size zero-filled bytes (none for a size of 0 or less).
zt_tfilememory* memory_append(const char* name, int size)
{
    auto* file = static_cast<zt_tfilememory*>(zt_array_insertcelldebug(&ptr_tfileglobal.nbmemory,
                                                                       &ptr_tfileglobal.memory, sizeof(zt_tfilememory),
                                                                       ptr_tfileglobal.nbmemory, kFile, __LINE__));
    int length = zt_str_getsize(name);
    file->name = static_cast<char*>(zt_mem_allocdebug(length + 1, kFile, __LINE__));
    zt_dsp_move(name, file->name, length);
    file->name[length] = 0;
    // Needs the new cell to start zeroed, because growing reads its size, capacity and data.
    zt_filememory_grow(file, size);
    return file;
}
} // namespace

zt_tfilememory* zt_filememory_get(int index)
{
    if (index < 0 || index >= ptr_tfileglobal.nbmemory)
        return nullptr;
    return static_cast<zt_tfilememory*>(ptr_tfileglobal.memory) + index;
}

int zt_filememory_find(const char* name, bool newestfirst)
{
    int count = ptr_tfileglobal.nbmemory;
    for (int i = 0; i < count; i++) {
        int index = newestfirst ? count - 1 - i : i;
        if (zt_str_cmpcase(zt_filememory_get(index)->name, name) == 0)
            return index;
    }
    return -1;
}

void zt_filememory_grow(zt_tfilememory* file, int size)
{
    if (size <= file->size)
        return;
    if (size > file->capacity) {
        // Doubling is done in 64 bits and capped at INT_MAX, so it cannot overflow. With a
        // capacity of 100, a size of 101 gives 200 and a size of 500 gives 500.
        int64_t capacity = std::max<int64_t>(size, std::min<int64_t>(2 * int64_t(file->capacity), INT_MAX));
        file->data = zt_mem_reallocdebug(file->data, static_cast<unsigned>(capacity), kFile, __LINE__);
        file->capacity = static_cast<int32_t>(capacity);
    }
    // Clears from the old size, not the old capacity: growing from 100 to 150 bytes within a block
    // of 200 clears 50 bytes at offset 100.
    zt_dsp_fill(static_cast<uint8_t*>(file->data) + file->size, 0, size - file->size);
    file->size = size;
}

// The name and the list entry stay. Capacity must return to 0 with the pointer, or the next growth
// would skip the allocation and write through null.
void zt_filememory_empty(zt_tfilememory* file)
{
    if (file->data != nullptr)
        zt_mem_deallocdebug(file->data, kFile, __LINE__);
    file->data = nullptr;
    file->size = 0;
    file->capacity = 0;
}

// The open finds memory files first: installing a name that already is one copies the newest.
void zt_filememory_install(const char* name)
{
    int size = zt_file_getsize(name);
    if (size == 0)
        return;
    int handle = -1;
    zt_file_open(name, &handle, 1);
    if (zt_file_error != 0)
        return;
    // Appended only after the open, which would otherwise find this new zero-filled entry instead
    // of the source.
    zt_tfilememory* file = memory_append(name, size);
    zt_file_read(handle, file->data, size);
    zt_file_close(handle);
}

// Without data the memory file is empty.
void zt_filememory_directinstall(const char* name, const void* data, int size)
{
    if (name == nullptr)
        return;
    zt_tfilememory* file = memory_append(name, data ? size : 0);
    // Uses the entry's own size, which is 0 for null data or a negative size.
    zt_dsp_move(data, file->data, file->size);
}

void zt_filememory_directcreate(const char* name)
{
    if (name != nullptr)
        memory_append(name, 0);
}

void zt_filememory_getbuffer(const char* name, void** data, int* size)
{
    zt_tfilememory* file = zt_filememory_get(zt_filememory_find(name, false));
    *data = file ? file->data : nullptr;
    *size = file ? file->size : 0;
}

// Handles open on later memory files are told, so that they keep reading their own file.
void zt_filememory_uninstall(const char* name)
{
    int index = zt_filememory_find(name, false);
    zt_tfilememory* file = zt_filememory_get(index);
    if (file == nullptr)
        return;
    zt_mem_deallocdebug(file->name, kFile, __LINE__);
    zt_filememory_empty(file);
    zt_array_deletecelldebug(&ptr_tfileglobal.nbmemory, &ptr_tfileglobal.memory, sizeof(zt_tfilememory), index, kFile,
                             __LINE__);
    // Called after the deletion, when the entry that was at index + 1 already stands at index.
    zt_file_memoryremoved(index);
}
