// Growable arrays over a pair of fields that the caller keeps in its own record: a cell count
// and the address of a block of fixed-size cells. The block holds count OR 31 cells (31, 63,
// 95, ...), so it is reallocated only when the count crosses a multiple of 32; in debug modes
// the spare cells hold the debug fill 0x88. data is null exactly when the array has no block.
// Allocating functions take the caller's file and line as the allocation tag.
#pragma once

// Returns non-zero when cell a must come after cell b.
using zt_array_compare = int (*)(void* a, void* b, void* user);

// Capacity in cells of the block that holds count cells.
constexpr int zt_array_getcapacity(int count) { return count | 31; }

void zt_array_createdebug(int* count, void** data, int cellsize, int number, const char* file, int line);
void zt_array_aquiredebug(int count, void** data, int cellsize, const char* file, int line);
void* zt_array_insertblockdebug(int* count, void** data, int cellsize, int index, int n, const char* file, int line);
void* zt_array_insertcelldebug(int* count, void** data, int cellsize, int index, const char* file, int line);
void* zt_array_insertarraydebug(int* count, void** data, int cellsize, int index, int n, const void* source,
                                const char* file, int line);
void zt_array_deleteblockdebug(int* count, void** data, int cellsize, int index, int n, const char* file, int line);
void zt_array_deletecelldebug(int* count, void** data, int cellsize, int index, const char* file, int line);
void zt_array_deletecellenddebug(int* count, void** data, int cellsize, const char* file, int line);
void zt_array_copydebug(int* count, void** data, int cellsize, int number, const void* source, const char* file,
                        int line);
void zt_array_freedebug(int* count, void** data, const char* file, int line);

// Typed forms over a record's count field and its typed block pointer, with the cell size of T.
template <typename T>
void zt_array_create(int* count, T** data, int number, const char* file, int line)
{
    zt_array_createdebug(count, reinterpret_cast<void**>(data), sizeof(T), number, file, line);
}
template <typename T>
T* zt_array_insertblock(int* count, T** data, int index, int n, const char* file, int line)
{
    return static_cast<T*>(zt_array_insertblockdebug(count, reinterpret_cast<void**>(data), sizeof(T), index, n, file,
                                                     line));
}
template <typename T>
T* zt_array_insertcell(int* count, T** data, int index, const char* file, int line)
{
    return zt_array_insertblock(count, data, index, 1, file, line);
}
template <typename T>
void zt_array_deleteblock(int* count, T** data, int index, int n, const char* file, int line)
{
    zt_array_deleteblockdebug(count, reinterpret_cast<void**>(data), sizeof(T), index, n, file, line);
}
template <typename T>
void zt_array_deletecell(int* count, T** data, int index, const char* file, int line)
{
    zt_array_deleteblock(count, data, index, 1, file, line);
}
template <typename T>
void zt_array_copy(int* count, T** data, int number, const T* source, const char* file, int line)
{
    zt_array_copydebug(count, reinterpret_cast<void**>(data), sizeof(T), number, source, file, line);
}
template <typename T>
void zt_array_free(int* count, T** data, const char* file, int line)
{
    zt_array_freedebug(count, reinterpret_cast<void**>(data), file, line);
}

void* zt_array_getcell(int count, void* data, int cellsize, int index, int offset);
// Index of the cell that holds address cell; 0 also for an address outside the array.
int zt_array_getcellindex(int count, void* data, int cellsize, const void* cell);

// Insertion sort: cells that compare as 0 keep their order. temporary holds one cell.
void zt_array_sort(int count, void* data, int cellsize, zt_array_compare compare, void* temporary, void* user);
// Exchange sort over every pair i < j; equal cells may change order.
void zt_array_bubblesort(int count, void* data, int cellsize, zt_array_compare compare, void* temporary, void* user);
