// Cell arrays: one record and one interface over two storage kinds of fixed-size cells.
// - A plain array keeps its cells contiguous in one block that grows in steps of 32 cells
//   (the growable-array functions); index access is constant-time, cells move on insertion.
// - A free list carves cells from blocks of many cells and chains the cells in use in array
//   order: a cell keeps its address for its whole life, insertion and deletion next to a known
//   cell are constant-time, and a cell can carry a reference count that keeps it alive through
//   deletions. Emptied blocks stay for reuse until purged.
// A cell pointer is always the address of a cell's data. The record starts with the engine
// record header (wrapper object, wrapper delete callback): freeing the record frees its wrapper.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_list.hpp"
#include "engine/core/zt_mem.hpp"

constexpr int ZT_XARRAY_TYPEARRAY = 0;
constexpr int ZT_XARRAY_TYPEFREELIST = 2;

struct zt_txarray
{
    void* parentclass;          // wrapper object, or 0
    void (*deleteclass)(void*); // called with parentclass when the record is finally freed
    int32_t type;               // ZT_XARRAY_TYPEARRAY or ZT_XARRAY_TYPEFREELIST
    int32_t reserved;
    int32_t nbcell;
    void* data;            // plain array: the cell block, null while empty
    int32_t cellsize;      // free list: rounded up to a multiple of 4
    int32_t ref;           // the record goes when a free takes it below 0
    int32_t cellsperblock; // free list only
    zt_tlist* freeblocks;  // free list: blocks with no cell in use
    zt_tlist* usedblocks;  // free list: blocks with at least one cell in use
    zt_tlist* freecells;   // free list: cells not in use, most recently freed first
    zt_tlist* cells;       // free list: cells in use, in array order
};

zt_txarray* zt_xarray_newarraydebug(int cellsize, const char* file, int line);
zt_txarray* zt_xarray_newfreelistdebug(int cellsize, const char* file, int line);
// A free list with 16 cells per block, for arrays that stay small.
zt_txarray* zt_xarray_newdynamicfreelistdebug(int cellsize, const char* file, int line);
zt_txarray* zt_xarray_copydebug(zt_txarray* array, const char* file, int line);
void zt_xarray_setparentclass(zt_txarray* array, void* parentclass, void (*deleteclass)(void*));
void* zt_xarray_getparentclass(zt_txarray* array);

int zt_xarray_getnbcell(zt_txarray* array);
int zt_xarray_gettype(zt_txarray* array);
int zt_xarray_getsize(zt_txarray* array);
// Plain array: the cell block; free list: the first cell.
void* zt_xarray_getptrcell(zt_txarray* array);

// Reference counts: the record's own, and a free-list cell's (0 for a plain array).
int zt_xarray_incref(zt_txarray* array);
int zt_xarray_getref(zt_txarray* array);
int zt_xarray_currentcellincref(zt_txarray* array, void* cell);
int zt_xarray_currentcellgetref(zt_txarray* array, void* cell);

// Insertion returns the new zero-filled cell, or 0 when nothing was inserted.
void* zt_xarray_insertcelldebug(zt_txarray* array, int index, const char* file, int line);
void* zt_xarray_insertcellfirstdebug(zt_txarray* array, const char* file, int line);
void* zt_xarray_insertcellenddebug(zt_txarray* array, const char* file, int line);
// In front of / behind cell; a null cell inserts only into an empty array.
void* zt_xarray_insertlastcurrentcelldebug(zt_txarray* array, void* cell, const char* file, int line);
void* zt_xarray_insertnextcurrentcelldebug(zt_txarray* array, void* cell, const char* file, int line);
void* zt_xarray_insertblockdebug(zt_txarray* array, int index, int n, const char* file, int line);
// Inserts copies of all cells of source; returns the first new cell only when both are plain
// arrays of one cell size, else 0.
void* zt_xarray_insertxarraydebug(zt_txarray* array, int index, zt_txarray* source, const char* file, int line);

void zt_xarray_deletecurrentcelldebug(zt_txarray* array, void* cell, const char* file, int line);
void zt_xarray_deletecelldebug(zt_txarray* array, int index, const char* file, int line);
void zt_xarray_deletecellenddebug(zt_txarray* array, const char* file, int line);
void zt_xarray_deleteblockdebug(zt_txarray* array, int index, int n, const char* file, int line);
void zt_xarray_deletealldebug(zt_txarray* array, const char* file, int line);
// Gives the free list's blocks with no cell in use back to the allocator.
void zt_xarray_purgedebug(zt_txarray* array, const char* file, int line);
void zt_xarray_freedebug(zt_txarray* array, const char* file, int line);

void* zt_xarray_getcell(zt_txarray* array, int index, int offset);
void* zt_xarray_getcellfirst(zt_txarray* array, int offset);
void* zt_xarray_getcellend(zt_txarray* array, int offset);
// The cell's index; 0 also for an address that is not a cell of the array.
int zt_xarray_getcellindex(zt_txarray* array, void* cell);
void* zt_xarray_getlastcell(zt_txarray* array, void* cell);
void* zt_xarray_getnextcell(zt_txarray* array, void* cell);
int zt_xarray_getcellint(zt_txarray* array, int index, int offset);
void zt_xarray_setcellint(zt_txarray* array, int index, int offset, int value);
void* zt_xarray_getcellvoid(zt_txarray* array, int index, int offset);
void zt_xarray_setcellvoid(zt_txarray* array, int index, int offset, void* value);

// Stable insertion sort and unstable exchange sort; compare returns non-zero when a must
// come after b; temporary holds one cell. Free lists move cell contents, never cells.
void zt_xarray_sort(zt_txarray* array, zt_array_compare compare, void* temporary, void* user);
void zt_xarray_bubblesort(zt_txarray* array, zt_array_compare compare, void* temporary, void* user);

// Wrapper object of a cell array, one word: the record's handle. It lives in engine memory;
// deleting it frees only the wrapper, freeing the record (free()) deletes the wrapper too.
class zt_xarray
{
public:
    zt_xarray() {}
    ~zt_xarray() {}
    static void* operator new(std::size_t size)
    {
        return zt_mem_clearallocdebug(static_cast<unsigned int>(size), "zt_xarray.hpp", __LINE__);
    }
    static void operator delete(void* wrapper) { zt_mem_deallocdebug(wrapper, "zt_xarray.hpp", __LINE__); }

    int getnbcell() { return zt_xarray_getnbcell(handle); }
    int gettype() { return zt_xarray_gettype(handle); }
    void deleteall() { zt_xarray_deletealldebug(handle, "zt_xarray.hpp", __LINE__); }
    void* insertcellfirst() { return zt_xarray_insertcellfirstdebug(handle, "zt_xarray.hpp", __LINE__); }
    void* insertcellend() { return zt_xarray_insertcellenddebug(handle, "zt_xarray.hpp", __LINE__); }
    void deletecell(int index) { zt_xarray_deletecelldebug(handle, index, "zt_xarray.hpp", __LINE__); }
    void deletecurrentcell(void* cell) { zt_xarray_deletecurrentcelldebug(handle, cell, "zt_xarray.hpp", __LINE__); }
    void sort(zt_array_compare compare, void* temporary, void* user)
    {
        zt_xarray_sort(handle, compare, temporary, user);
    }
    // Frees the record; with a registered wrapper this object is deleted too.
    void free() { zt_xarray_freedebug(handle, "zt_xarray.hpp", __LINE__); }
    void* getcell(int index, int offset) { return zt_xarray_getcell(handle, index, offset); }
    void* getcellfirst(int offset) { return zt_xarray_getcellfirst(handle, offset); }
    void* getnextcell(void* cell) { return zt_xarray_getnextcell(handle, cell); }

protected:
    zt_txarray* handle = nullptr;
};

// Typed cell array: a plain array of cells the size of T whose record owns the wrapper.
// Neither newarray nor free touches the elements: owners destroy what the cells hold first.
template <class T>
class zt_xarraytemplate : public zt_xarray
{
public:
    static zt_xarraytemplate* newarray()
    {
        zt_xarraytemplate* wrapper = new zt_xarraytemplate;
        wrapper->handle = zt_xarray_newarraydebug(static_cast<int>(sizeof(T)), "zt_xarray.hpp", __LINE__);
        zt_xarray_setparentclass(wrapper->handle, wrapper, deleteclass);
        return wrapper;
    }
    static void deleteclass(void* wrapper) { delete static_cast<zt_xarraytemplate*>(wrapper); }
};
