/*
 * Keeps arrays of fixed-size cells in two layouts behind one set of functions. A plain array
 * passes its count, data pointer and cell size to the zt_array routines; a free list carves blocks
 * into cells, each with a header that links it either into the cells in use or into the free
 * cells. Inserting takes a free header, making a block when none is left, and deleting gives it
 * back, so a free-list cell keeps its address while it lives and its block's memory stays until a
 * purge. The record's reference count includes one for each free-list cell in use plus that cell's
 * extra references, and the free function relies on this sum to decide whether the record itself
 * goes.
 */
#include "engine/core/zt_xarray.hpp"

#include <climits>
#include <cstddef>
#include <cstdint>

#include "engine/core/zt_dsp.hpp"
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_sys.hpp"

namespace {

constexpr const char kFile[] = "zt_xarray.cpp";

// A block of free-list cells; its node's pointer is the block itself.
struct zt_txarrayblock
{
    zt_tlist node;
    // Cells of this block in use: at 0 the block stands in freeblocks, above 0 in usedblocks.
    int32_t nbused;
    uint8_t* cells; // cellsperblock cells of ZT_XARRAY_CELLHEADER + stride bytes
};

// Header in front of every free-list cell's data; its node's pointer is the header itself and
// links the cell into either the free cells or the cells in use.
struct zt_txarraycell
{
    // Lets a deletion find the block's count from the cell alone.
    zt_txarrayblock* block;
    int32_t ref; // 0 when inserted; -1 once the cell has gone
    zt_tlist node;
};

constexpr int ZT_XARRAY_CELLHEADER = int(sizeof(zt_txarraycell));
// Cells of up to this size come 64 KB of data to a block, larger ones 32 to a block.
constexpr int ZT_XARRAY_BLOCKDATA = 65536;
// At this size the data rule gives 65536 / 2048 = 32 cells, the same as the fixed count, so the
// block length does not jump at the limit.
constexpr int ZT_XARRAY_LARGECELL = 2048;
constexpr int ZT_XARRAY_LARGEBLOCK = 32;
constexpr int ZT_XARRAY_DYNAMICBLOCK = 16;
// Largest free-list cell whose block size still fits in an int.
constexpr int ZT_XARRAY_MAXCELL = INT_MAX / ZT_XARRAY_LARGEBLOCK - 2 * ZT_XARRAY_CELLHEADER;

bool isfreelist(const zt_txarray* array) { return array->type == ZT_XARRAY_TYPEFREELIST; }

// Distance from one free-list cell header to the next: the data is padded so that every
// header stays aligned for its pointers.
int stride(const zt_txarray* array)
{
    // With an alignment of 8, a 12-byte cell takes 16 bytes behind its header. Only the spacing
    // grows; cellsize stays 12.
    constexpr int align = int(alignof(zt_txarraycell));
    return ZT_XARRAY_CELLHEADER + (array->cellsize + align - 1) / align * align;
}

uint8_t* celldata(zt_txarraycell* cell) { return reinterpret_cast<uint8_t*>(cell) + ZT_XARRAY_CELLHEADER; }

zt_txarraycell* nodecell(zt_tlist* node) { return static_cast<zt_txarraycell*>(zt_list_getpointer(node)); }

uint8_t* nodedata(zt_tlist* node) { return node ? celldata(nodecell(node)) : nullptr; }

// The header of a free-list cell in use, null for a null cell or one that has gone.
zt_txarraycell* livecell(void* cell)
{
    // The address must be the start of a free-list cell's data in a block that still stands,
    // because the header is read from the bytes just in front of it. A gone cell is recognised by
    // its -1 only until its block is purged.
    if (!cell)
        return nullptr;
    auto* header = reinterpret_cast<zt_txarraycell*>(static_cast<uint8_t*>(cell) - ZT_XARRAY_CELLHEADER);
    return header->ref >= 0 ? header : nullptr;
}

// Index of the plain-array cell that holds address cell, -1 when no cell holds it.
int plainindex(zt_txarray* array, void* cell)
{
    // The index found is only a candidate: it counts when the address lies inside that cell. With
    // 12-byte cells, an address 5 bytes into cell 2 gives 2, and one outside the array gives -1.
    int index = zt_array_getcellindex(array->nbcell, array->data, array->cellsize, cell);
    auto* start = static_cast<uint8_t*>(zt_array_getcell(array->nbcell, array->data, array->cellsize, index, 0));
    uintptr_t address = reinterpret_cast<uintptr_t>(cell);
    uintptr_t first = reinterpret_cast<uintptr_t>(start);
    // Compared as integers, since the address may belong to another object; testing address >=
    // first beforehand keeps the unsigned subtraction from wrapping.
    return start && address >= first && address - first < uintptr_t(array->cellsize) ? index : -1;
}

// Walks from the head, so the cost grows with index. An index past the end gives null, and so does
// -1, which the append path passes for an empty list.
zt_tlist* nodeat(zt_txarray* array, int index)
{
    if (index < 0)
        return nullptr;
    zt_tlist* node = array->cells;
    for (; node && index > 0; --index)
        node = zt_list_getnext(node);
    return node;
}

zt_txarray* newrecord(int type, int cellsize, const char* file, int line)
{
    // The cleared memory gives the record its starting state: no cells, empty lists and a
    // reference count of 0.
    auto* array = static_cast<zt_txarray*>(zt_mem_clearallocdebug(sizeof(zt_txarray), file, line));
    array->type = type;
    array->cellsize = cellsize;
    return array;
}

zt_txarray* newfreelist(int cellsize, int dynamic, const char* file, int line)
{
    // The upper limit leaves room for the header and for both roundings, so that cellsperblock
    // times the stride cannot overflow an int when a block is made.
    if (cellsize < 1 || cellsize > ZT_XARRAY_MAXCELL)
        return nullptr;
    // Free-list cells are widened to a multiple of 4, and that becomes the size the record
    // reports: 5 asked for gives 8.
    int rounded = (cellsize + 3) / 4 * 4;
    zt_txarray* array = newrecord(ZT_XARRAY_TYPEFREELIST, rounded, file, line);
    if (dynamic)
        array->cellsperblock = ZT_XARRAY_DYNAMICBLOCK;
    else
        array->cellsperblock = rounded <= ZT_XARRAY_LARGECELL ? ZT_XARRAY_BLOCKDATA / rounded : ZT_XARRAY_LARGEBLOCK;
    return array;
}

// Carves a new block into free cells; the block's last cell ends at the head of the free cells.
void makeblock(zt_txarray* array, const char* file, int line)
{
    auto* block = static_cast<zt_txarrayblock*>(zt_mem_clearallocdebug(sizeof(zt_txarrayblock), file, line));
    zt_list_setpointer(&block->node, block);
    // A new block has no cell in use, so it starts among the free blocks.
    zt_list_add(&array->freeblocks, &block->node);
    int size = stride(array);
    // This memory is not cleared; each cell's data is zeroed when the cell is inserted.
    block->cells = static_cast<uint8_t*>(zt_mem_allocdebug(unsigned(array->cellsperblock * size), file, line));
    for (int i = 0; i < array->cellsperblock; ++i) {
        auto* cell = reinterpret_cast<zt_txarraycell*>(block->cells + ptrdiff_t(i) * size);
        cell->block = block;
        // Marks the cell as gone, so livecell refuses it until takecell sets the count to 0.
        cell->ref = -1;
        zt_list_setpointer(&cell->node, cell);
        zt_list_add(&array->freecells, &cell->node);
    }
}

// Takes the most recently freed cell (making a block when none is free) and counts it in.
zt_txarraycell* takecell(zt_txarray* array, const char* file, int line)
{
    // After this there is a free cell to take. The cell returned is in no list, and the caller
    // must link it into the cells in use.
    if (!array->freecells)
        makeblock(array, file, line);
    zt_txarraycell* cell = nodecell(array->freecells);
    cell->ref = 0;
    array->nbcell++;
    array->ref++;
    zt_txarrayblock* block = cell->block;
    // The first cell in use moves the block to the used blocks, out of reach of a purge.
    if (++block->nbused == 1) {
        zt_list_delete(&array->freeblocks, &block->node);
        zt_list_add(&array->usedblocks, &block->node);
    }
    zt_list_delete(&array->freecells, &cell->node);
    return cell;
}

// Inserts a zero-filled cell in front of or behind neighbour, or at the front when neighbour
// is null.
void* freelistinsert(zt_txarray* array, zt_tlist* neighbour, bool behind, const char* file, int line)
{
    zt_txarraycell* cell = takecell(array, file, line);
    // Inserting in front can change the head of the list, so those calls get the address of
    // array->cells; inserting behind a neighbour cannot.
    if (!neighbour)
        zt_list_add(&array->cells, &cell->node);
    else if (behind)
        zt_list_addnext(neighbour, &cell->node);
    else
        zt_list_addlast(&array->cells, neighbour, &cell->node);
    // A reused cell still holds old data or the debug fill, and a new block's memory is uncleared,
    // hence the fill on every insertion.
    zt_dsp_fill(celldata(cell), 0, array->cellsize);
    return celldata(cell);
}

// One deletion attempt: the cell goes only when its reference count drops below 0.
void freelistattempt(zt_txarray* array, zt_txarraycell* cell)
{
    // A cell referenced once more than at insertion needs two attempts: the first takes ref from 1
    // to 0 and leaves it in place, the second takes it to -1. The record's count drops on both,
    // matching what insertion and the extra reference added.
    cell->ref--;
    array->ref--;
    if (cell->ref >= 0)
        return;
    // Only the data is overwritten; the header must survive, since its links and its -1 are still
    // used.
    if (zt_sys_getdebugmode() != 0)
        zt_dsp_fill(celldata(cell), ZT_LOWMEM_FILL, array->cellsize);
    array->nbcell--;
    zt_txarrayblock* block = cell->block;
    if (--block->nbused == 0) {
        zt_list_delete(&array->usedblocks, &block->node);
        zt_list_add(&array->freeblocks, &block->node);
    }
    // The header has a single node, so it must leave the cells in use before it can join the free
    // cells, where it becomes the next one taken.
    zt_list_delete(&array->cells, &cell->node);
    zt_list_add(&array->freecells, &cell->node);
}

// Returns the data of the frontmost new cell. The caller has checked that index lies in 0 to
// nbcell and that n is at least 1.
void* freelistinsertblock(zt_txarray* array, int index, int n, const char* file, int line)
{
    // In front of an existing cell the block is built backwards: for A B with index 1 and n 2, x
    // goes before B and then y before x, giving A y x B, so the last cell made is the first of the
    // block.
    if (index < array->nbcell) {
        zt_tlist* node = nodeat(array, index);
        void* cell = nullptr;
        for (int i = 0; i < n; ++i) {
            cell = freelistinsert(array, node, false, file, line);
            node = &livecell(cell)->node;
        }
        return cell;
    }
    // Appending builds forwards from the last cell. In an empty list node is null, which puts the
    // first cell at the front and the others behind it.
    zt_tlist* node = nodeat(array, array->nbcell - 1);
    void* first = nullptr;
    for (int i = 0; i < n; ++i) {
        void* cell = freelistinsert(array, node, true, file, line);
        node = &livecell(cell)->node;
        if (!first)
            first = cell;
    }
    return first;
}

void freelistdeleteblock(zt_txarray* array, int index, int n)
{
    zt_tlist* node = nodeat(array, index);
    for (int i = 0; i < n && node; ++i) {
        // The next node is read first because the attempt may relink this one into the free cells.
        // Cells kept by a reference still count towards n, so each cell in the range gets one
        // attempt.
        zt_tlist* next = zt_list_getnext(node);
        freelistattempt(array, nodecell(node));
        node = next;
    }
}

// Insertion sort in which a non-zero compare(a, b) means that a belongs behind b. Contents move
// between cells while headers stay, so a cell's address and reference count stay with its
// position, not with its data.
void freelistsort(zt_txarray* array, zt_array_compare compare, void* temporary, void* user)
{
    int size = array->cellsize;
    for (zt_tlist* node = zt_list_getnext(array->cells); node; node = zt_list_getnext(node)) {
        uint8_t* cell = nodedata(node);
        if (!compare(nodedata(zt_list_getlast(node)), cell, user))
            continue;
        zt_tlist* place = zt_list_getlast(node);
        // Goes back to the earliest cell that belongs behind this one. For 1 3 4 2, the 2 passes 4
        // and 3 and stops at the place of 3.
        while (zt_list_getlast(place) && compare(nodedata(zt_list_getlast(place)), cell, user))
            place = zt_list_getlast(place);
        zt_dsp_move(cell, temporary, size);
        // Shifts contents one cell towards the end, starting at node, so each source is read
        // before it is overwritten; in the example 4 and 3 move up and 2 then fills the gap.
        for (zt_tlist* at = node; at != place; at = zt_list_getlast(at))
            zt_dsp_move(nodedata(zt_list_getlast(at)), nodedata(at), size);
        zt_dsp_move(temporary, nodedata(place), size);
    }
}

// Compares each cell with all later ones and swaps at once, so cells that compare equal can change
// order: 2a 2b 1 becomes 1 2b 2a.
void freelistbubblesort(zt_txarray* array, zt_array_compare compare, void* temporary, void* user)
{
    int size = array->cellsize;
    for (zt_tlist* a = array->cells; a; a = zt_list_getnext(a))
        for (zt_tlist* b = zt_list_getnext(a); b; b = zt_list_getnext(b))
            if (compare(nodedata(a), nodedata(b), user)) {
                zt_dsp_move(nodedata(a), temporary, size);
                zt_dsp_move(nodedata(b), nodedata(a), size);
                zt_dsp_move(temporary, nodedata(b), size);
            }
}

// Inserts copies of the cells of another record at index, cell by cell.
void insertcopies(zt_txarray* array, int index, zt_txarray* source)
{
    // All the cells are inserted before any is filled. An empty source asks for 0 cells, gets null
    // and skips the loop.
    void* cell = zt_xarray_insertblockdebug(array, index, source->nbcell, kFile, __LINE__);
    // Only the bytes both sizes share are copied: an 8-byte source cell fills the first 8 bytes of
    // a 12-byte one, and in a free list the other 4 stay zero.
    int size = array->cellsize < source->cellsize ? array->cellsize : source->cellsize;
    for (void* from = zt_xarray_getcellfirst(source, 0); from && cell; from = zt_xarray_getnextcell(source, from)) {
        zt_dsp_move(from, cell, size);
        cell = zt_xarray_getnextcell(array, cell);
    }
}

} // namespace

zt_txarray* zt_xarray_newarraydebug(int cellsize, const char* file, int line)
{
    return cellsize < 1 ? nullptr : newrecord(ZT_XARRAY_TYPEARRAY, cellsize, file, line);
}

zt_txarray* zt_xarray_newfreelistdebug(int cellsize, const char* file, int line)
{
    return newfreelist(cellsize, 0, file, line);
}

zt_txarray* zt_xarray_newdynamicfreelistdebug(int cellsize, const char* file, int line)
{
    return newfreelist(cellsize, 1, file, line);
}

// The copy takes over cell contents and order only: it starts without a parent class, and without
// the extra references of the record or its cells.
zt_txarray* zt_xarray_copydebug(zt_txarray* array, const char* file, int line)
{
    if (!array)
        return nullptr;
    if (!isfreelist(array)) {
        zt_txarray* copy = newrecord(ZT_XARRAY_TYPEARRAY, array->cellsize, file, line);
        zt_array_copydebug(&copy->nbcell, &copy->data, array->cellsize, array->nbcell, array->data, file, line);
        return copy;
    }
    // Uses the ordinary block length even when the source is a dynamic free list.
    zt_txarray* copy = zt_xarray_newfreelistdebug(array->cellsize, file, line);
    zt_tlist* last = nullptr;
    for (zt_tlist* node = array->cells; node; node = zt_list_getnext(node)) {
        void* cell = freelistinsert(copy, last, true, file, line);
        zt_dsp_move(nodedata(node), cell, array->cellsize);
        last = &livecell(cell)->node;
    }
    return copy;
}

void zt_xarray_setparentclass(zt_txarray* array, void* parentclass, void (*deleteclass)(void*))
{
    if (!array)
        return;
    array->parentclass = parentclass;
    array->deleteclass = deleteclass;
}

void* zt_xarray_getparentclass(zt_txarray* array) { return array ? array->parentclass : nullptr; }

int zt_xarray_getnbcell(zt_txarray* array) { return array ? array->nbcell : 0; }

int zt_xarray_gettype(zt_txarray* array) { return array ? array->type : 0; }

int zt_xarray_getsize(zt_txarray* array) { return array ? array->cellsize : 0; }

// In a free list this is the data of the first cell alone. Its neighbours in memory need not be
// its neighbours in the list, so the others must be reached through getnextcell or by index.
void* zt_xarray_getptrcell(zt_txarray* array)
{
    if (!array)
        return nullptr;
    return isfreelist(array) ? nodedata(array->cells) : array->data;
}

// Each extra reference lets the record outlast one call of zt_xarray_freedebug, though that call
// still tries to delete the cells.
int zt_xarray_incref(zt_txarray* array) { return array ? ++array->ref : 0; }

int zt_xarray_getref(zt_txarray* array) { return array ? array->ref : 0; }

// Plain-array cells carry no count and give 0. The record's count rises along with the cell's
// because a deletion attempt lowers both.
int zt_xarray_currentcellincref(zt_txarray* array, void* cell)
{
    zt_txarraycell* header = array && isfreelist(array) ? livecell(cell) : nullptr;
    if (!header)
        return 0;
    array->ref++;
    return ++header->ref;
}

// A 0 is ambiguous: a live cell without extra references gives it, and so does a cell that has
// gone.
int zt_xarray_currentcellgetref(zt_txarray* array, void* cell)
{
    zt_txarraycell* header = array && isfreelist(array) ? livecell(cell) : nullptr;
    return header ? header->ref : 0;
}

void* zt_xarray_insertcelldebug(zt_txarray* array, int index, const char* file, int line)
{
    return zt_xarray_insertblockdebug(array, index, 1, file, line);
}

void* zt_xarray_insertcellfirstdebug(zt_txarray* array, const char* file, int line)
{
    return zt_xarray_insertblockdebug(array, 0, 1, file, line);
}

void* zt_xarray_insertcellenddebug(zt_txarray* array, const char* file, int line)
{
    return array ? zt_xarray_insertblockdebug(array, array->nbcell, 1, file, line) : nullptr;
}

void* zt_xarray_insertlastcurrentcelldebug(zt_txarray* array, void* cell, const char* file, int line)
{
    // A null cell is accepted only for an empty array, where it means the first insertion.
    if (!array || (!cell && array->nbcell != 0))
        return nullptr;
    if (!cell)
        return zt_xarray_insertblockdebug(array, 0, 1, file, line);
    // An address outside the array gives index -1, which the block insertion refuses.
    if (!isfreelist(array))
        return zt_xarray_insertblockdebug(array, plainindex(array, cell), 1, file, line);
    zt_txarraycell* header = livecell(cell);
    return header ? freelistinsert(array, &header->node, false, file, line) : nullptr;
}

void* zt_xarray_insertnextcurrentcelldebug(zt_txarray* array, void* cell, const char* file, int line)
{
    if (!array || (!cell && array->nbcell != 0))
        return nullptr;
    if (!cell)
        return zt_xarray_insertblockdebug(array, 0, 1, file, line);
    if (!isfreelist(array)) {
        int index = plainindex(array, cell);
        // Tested here because -1 + 1 would be 0, a valid index at the front.
        return index < 0 ? nullptr : zt_xarray_insertblockdebug(array, index + 1, 1, file, line);
    }
    zt_txarraycell* header = livecell(cell);
    return header ? freelistinsert(array, &header->node, true, file, line) : nullptr;
}

void* zt_xarray_insertblockdebug(zt_txarray* array, int index, int n, const char* file, int line)
{
    // An index equal to nbcell is allowed and appends.
    if (!array || index < 0 || index > array->nbcell || n < 1)
        return nullptr;
    if (!isfreelist(array))
        return zt_array_insertblockdebug(&array->nbcell, &array->data, array->cellsize, index, n, file, line);
    return n > INT_MAX - array->nbcell ? nullptr : freelistinsertblock(array, index, n, file, line);
}

void* zt_xarray_insertxarraydebug(zt_txarray* array, int index, zt_txarray* source, const char* file, int line)
{
    if (!array || !source || index < 0 || index > array->nbcell)
        return nullptr;
    if (source == array) {
        // The source would change under the copy: insert from a snapshot instead.
        zt_txarray* snapshot = zt_xarray_copydebug(source, file, line);
        // The snapshot is a different record, so this call cannot come back to this branch.
        void* first = zt_xarray_insertxarraydebug(array, index, snapshot, file, line);
        zt_xarray_freedebug(snapshot, file, line);
        return first;
    }
    // Only two plain arrays with equal cell sizes can be copied as one run. The cell-by-cell path
    // below returns null even after inserting, so null does not tell a caller that nothing was
    // added.
    if (!isfreelist(array) && !isfreelist(source) && array->cellsize == source->cellsize)
        return zt_array_insertarraydebug(&array->nbcell, &array->data, array->cellsize, index, source->nbcell,
                                         source->data, file, line);
    insertcopies(array, index, source);
    return nullptr;
}

void zt_xarray_deletecurrentcelldebug(zt_txarray* array, void* cell, const char* file, int line)
{
    if (!array || !cell)
        return;
    if (!isfreelist(array)) {
        int index = plainindex(array, cell);
        if (index >= 0)
            zt_array_deletecelldebug(&array->nbcell, &array->data, array->cellsize, index, file, line);
        return;
    }
    zt_txarraycell* header = livecell(cell);
    if (header)
        freelistattempt(array, header);
}

void zt_xarray_deletecelldebug(zt_txarray* array, int index, const char* file, int line)
{
    zt_xarray_deleteblockdebug(array, index, 1, file, line);
}

void zt_xarray_deletecellenddebug(zt_txarray* array, const char* file, int line)
{
    // In an empty array the index becomes -1, which the block deletion ignores.
    if (array)
        zt_xarray_deleteblockdebug(array, array->nbcell - 1, 1, file, line);
}

void zt_xarray_deleteblockdebug(zt_txarray* array, int index, int n, const char* file, int line)
{
    if (!array || index < 0 || n < 1)
        return;
    if (isfreelist(array))
        freelistdeleteblock(array, index, n);
    else
        zt_array_deleteblockdebug(&array->nbcell, &array->data, array->cellsize, index, n, file, line);
}

void zt_xarray_deletealldebug(zt_txarray* array, const char* file, int line)
{
    if (!array)
        return;
    // One attempt for each cell: cells with extra references stay, and the blocks are kept for
    // reuse.
    if (isfreelist(array))
        freelistdeleteblock(array, 0, array->nbcell);
    else
        zt_array_freedebug(&array->nbcell, &array->data, file, line);
}

void zt_xarray_purgedebug(zt_txarray* array, const char* file, int line)
{
    if (!array || !isfreelist(array))
        return;
    int size = stride(array);
    while (array->freeblocks) {
        auto* block = static_cast<zt_txarrayblock*>(zt_list_getpointer(array->freeblocks));
        for (int i = 0; i < array->cellsperblock; ++i) {
            auto* cell = reinterpret_cast<zt_txarraycell*>(block->cells + ptrdiff_t(i) * size);
            // Every cell of a free block stands in the free cells, so each is unlinked before the
            // memory goes; otherwise that list would point into released memory. A block with even
            // one cell in use is not touched.
            zt_list_delete(&array->freecells, &cell->node);
        }
        zt_list_delete(&array->freeblocks, &block->node);
        zt_mem_deallocdebug(block->cells, file, line);
        zt_mem_deallocdebug(block, file, line);
    }
}

void zt_xarray_freedebug(zt_txarray* array, const char* file, int line)
{
    if (!array)
        return;
    // The cells go first so that their blocks become free and the purge can release them.
    zt_xarray_deletealldebug(array, file, line);
    zt_xarray_purgedebug(array, file, line);
    if (--array->ref >= 0)
        return;
    if (array->parentclass && array->deleteclass)
        array->deleteclass(array->parentclass);
    zt_mem_deallocdebug(array, file, line);
}

void* zt_xarray_getcell(zt_txarray* array, int index, int offset)
{
    if (!array)
        return nullptr;
    if (!isfreelist(array))
        return zt_array_getcell(array->nbcell, array->data, array->cellsize, index, offset);
    uint8_t* cell = nodedata(nodeat(array, index));
    return cell ? cell + offset : nullptr;
}

void* zt_xarray_getcellfirst(zt_txarray* array, int offset) { return zt_xarray_getcell(array, 0, offset); }

void* zt_xarray_getcellend(zt_txarray* array, int offset)
{
    return array ? zt_xarray_getcell(array, array->nbcell - 1, offset) : nullptr;
}

// For a free list 0 means either the first cell or no match, so the result does not prove that the
// cell is there.
int zt_xarray_getcellindex(zt_txarray* array, void* cell)
{
    if (!array)
        return 0;
    if (!isfreelist(array))
        return zt_array_getcellindex(array->nbcell, array->data, array->cellsize, cell);
    int index = 0;
    for (zt_tlist* node = array->cells; node; node = zt_list_getnext(node), ++index)
        if (nodedata(node) == cell)
            return index;
    return 0;
}

void* zt_xarray_getlastcell(zt_txarray* array, void* cell)
{
    if (!array)
        return nullptr;
    if (!isfreelist(array)) {
        int index = plainindex(array, cell);
        // Index 0 has no cell before it and -1 is no cell at all; both give null.
        return index > 0 ? zt_xarray_getcell(array, index - 1, 0) : nullptr;
    }
    zt_txarraycell* header = livecell(cell);
    return header ? nodedata(zt_list_getlast(&header->node)) : nullptr;
}

// Stepping through a free list this way follows one link at a time, while fetching by index walks
// from the head on each call.
void* zt_xarray_getnextcell(zt_txarray* array, void* cell)
{
    if (!array)
        return nullptr;
    if (!isfreelist(array)) {
        int index = plainindex(array, cell);
        return index >= 0 ? zt_xarray_getcell(array, index + 1, 0) : nullptr;
    }
    zt_txarraycell* header = livecell(cell);
    return header ? nodedata(zt_list_getnext(&header->node)) : nullptr;
}

int zt_xarray_getcellint(zt_txarray* array, int index, int offset)
{
    // The offset goes to the memory access, not to getcell, so a missing cell stays a null base
    // and reads as 0. The three accessors below work the same way, and writes to a missing cell do
    // nothing.
    return zt_sys_getint(zt_xarray_getcell(array, index, 0), offset);
}

void zt_xarray_setcellint(zt_txarray* array, int index, int offset, int value)
{
    zt_sys_setint(zt_xarray_getcell(array, index, 0), offset, value);
}

void* zt_xarray_getcellvoid(zt_txarray* array, int index, int offset)
{
    return zt_sys_getvoid(zt_xarray_getcell(array, index, 0), offset);
}

void zt_xarray_setcellvoid(zt_txarray* array, int index, int offset, void* value)
{
    zt_sys_setvoid(zt_xarray_getcell(array, index, 0), offset, value);
}

// The temporary buffer must hold one whole cell of the record's cellsize, which for a free list is
// the rounded size: 8 bytes when 5 were asked for.
void zt_xarray_sort(zt_txarray* array, zt_array_compare compare, void* temporary, void* user)
{
    if (!array || !compare || !temporary)
        return;
    if (isfreelist(array))
        freelistsort(array, compare, temporary, user);
    else
        zt_array_sort(array->nbcell, array->data, array->cellsize, compare, temporary, user);
}

void zt_xarray_bubblesort(zt_txarray* array, zt_array_compare compare, void* temporary, void* user)
{
    if (!array || !compare || !temporary)
        return;
    if (isfreelist(array))
        freelistbubblesort(array, compare, temporary, user);
    else
        zt_array_bubblesort(array->nbcell, array->data, array->cellsize, compare, temporary, user);
}
