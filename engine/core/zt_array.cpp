/*
 * Implements growable arrays on a count and a block address that the caller owns; no state is kept
 * here. Insertion and deletion check their arguments first, so a refused call leaves the caller's
 * pair as it was, while create and copy reset it to empty before checking. Block sizes go through
 * one overflow-checked calculation, and insertion and deletion reallocate through a shared step
 * that acts only when the capacity changes. Cell addresses held by a caller can therefore become
 * stale after any change of the count. The sorts work in place and need a caller-supplied buffer
 * of one cell.
 */
#include "engine/core/zt_array.hpp"

#include <climits>
#include <cstddef>
#include <cstdint>

#include "engine/core/zt_dsp.hpp"
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_sys.hpp"

namespace {

// Bytes of the block that holds count cells, or 0 when it would not fit in an int: every byte
// count derived from it (moves, fills) then fits too.
unsigned int blocksize(int count, int cellsize)
{
    // Multiplied in 64 bits so that it cannot wrap: 2^30 cells of 4 bytes need 4294967420 bytes,
    // which 32 bits would turn into 124. A normal case is 40 cells of 4 bytes: capacity 63, 252
    // bytes.
    uint64_t size = uint64_t(unsigned(zt_array_getcapacity(count))) * unsigned(cellsize);
    return size <= uint64_t(INT_MAX) ? unsigned(size) : 0;
}

uint8_t* cellat(void* data, int cellsize, int index)
{
    // Widened before the multiplication, so the byte distance is not computed in int.
    return static_cast<uint8_t*>(data) + ptrdiff_t(index) * cellsize;
}

// In debug modes the cells between count and the capacity hold the debug fill.
void fillspare(void* data, int count, int cellsize)
{
    if (zt_sys_getdebugmode() != 0)
        zt_dsp_fill(cellat(data, cellsize, count), ZT_LOWMEM_FILL, (zt_array_getcapacity(count) - count) * cellsize);
}

// Gives the block of an array whose count changed from oldcount to count the capacity of the
// new count, when that differs.
void resize(int oldcount, int count, void** data, int cellsize, const char* file, int line)
{
    // Going from 31 to 32 cells changes the capacity from 31 to 63 and reallocates; going from 32
    // to 33 leaves the block alone.
    if (zt_array_getcapacity(oldcount) == zt_array_getcapacity(count))
        return;
    *data = zt_mem_reallocdebug(*data, blocksize(count, cellsize), file, line);
    fillspare(*data, count, cellsize);
}

void swapcells(uint8_t* a, uint8_t* b, int cellsize, void* temporary)
{
    // zt_dsp_move takes the source first and the destination second.
    zt_dsp_move(a, temporary, cellsize);
    zt_dsp_move(b, a, cellsize);
    zt_dsp_move(temporary, b, cellsize);
}

} // namespace

void zt_array_createdebug(int* count, void** data, int cellsize, int number, const char* file, int line)
{
    *count = 0;
    *data = nullptr;
    // The pair is already empty here, so a refused size leaves a valid empty array. An old block
    // is not freed: the caller must not pass a pair that still owns one.
    if (cellsize < 1 || number < 1 || blocksize(number, cellsize) == 0)
        return;
    *count = number;
    *data = zt_mem_clearallocdebug(blocksize(number, cellsize), file, line);
    fillspare(*data, number, cellsize);
}

void zt_array_aquiredebug(int count, void** data, int cellsize, const char* file, int line)
{
    if (count == 0) {
        *data = nullptr;
        return;
    }
    // The block is taken to hold exactly count cells. 40 cells are grown to room for 63; 31 or 63
    // cells already fill their capacity and stay put.
    if (count < 0 || cellsize < 1 || !*data || zt_array_getcapacity(count) == count || blocksize(count, cellsize) == 0)
        return;
    *data = zt_mem_reallocdebug(*data, blocksize(count, cellsize), file, line);
    fillspare(*data, count, cellsize);
}

void* zt_array_insertblockdebug(int* count, void** data, int cellsize, int index, int n, const char* file, int line)
{
    int oldcount = *count;
    // Comparing n with INT_MAX - oldcount keeps the sum in the next test from overflowing. An
    // index equal to the count is valid and appends.
    if (cellsize < 1 || n < 1 || index < 0 || index > oldcount || n > INT_MAX - oldcount ||
        blocksize(oldcount + n, cellsize) == 0)
        return nullptr;
    *count = oldcount + n;
    if (oldcount == 0) {
        *data = zt_mem_allocdebug(blocksize(*count, cellsize), file, line);
        fillspare(*data, *count, cellsize);
    } else {
        resize(oldcount, *count, data, cellsize, file, line);
    }
    // Computed after the resize, which may have moved the block. Inserting 2 cells at index 2 of 5
    // moves cells 2 to 4 up to 4 to 6 and then clears cells 2 and 3.
    uint8_t* first = cellat(*data, cellsize, index);
    if (index != oldcount)
        zt_dsp_move(first, cellat(*data, cellsize, index + n), (oldcount - index) * cellsize);
    zt_dsp_fill(first, 0, n * cellsize);
    return first;
}

void* zt_array_insertcelldebug(int* count, void** data, int cellsize, int index, const char* file, int line)
{
    return zt_array_insertblockdebug(count, data, cellsize, index, 1, file, line);
}

void* zt_array_insertarraydebug(int* count, void** data, int cellsize, int index, int n, const void* source,
                                const char* file, int line)
{
    if (!source)
        return nullptr;
    // The source must lie outside this array's block, because the insertion may move or shift that
    // block before the copy is made.
    void* first = zt_array_insertblockdebug(count, data, cellsize, index, n, file, line);
    if (first)
        zt_dsp_move(source, first, n * cellsize);
    return first;
}

void zt_array_deleteblockdebug(int* count, void** data, int cellsize, int index, int n, const char* file, int line)
{
    int oldcount = *count;
    // Written as a subtraction so that index + n cannot overflow; an index at or past the end
    // leaves no room for n and is refused too.
    if (oldcount <= 0 || index < 0 || n < 1 || cellsize < 1 || n > oldcount - index)
        return;
    // Removing every cell frees the block, since even a count of 0 would have a capacity of 31.
    if (n == oldcount) {
        zt_mem_deallocdebug(*data, file, line);
        *count = 0;
        *data = nullptr;
        return;
    }
    // The tail moves down before the block may shrink. Deleting 2 of 33 cells at index 0 moves 31
    // cells, then cuts the capacity from 63 to 31.
    if (index + n != oldcount)
        zt_dsp_move(cellat(*data, cellsize, index + n), cellat(*data, cellsize, index),
                    (oldcount - index - n) * cellsize);
    *count = oldcount - n;
    resize(oldcount, *count, data, cellsize, file, line);
}

void zt_array_deletecelldebug(int* count, void** data, int cellsize, int index, const char* file, int line)
{
    zt_array_deleteblockdebug(count, data, cellsize, index, 1, file, line);
}

void zt_array_deletecellenddebug(int* count, void** data, int cellsize, const char* file, int line)
{
    // On an empty array the index becomes -1 and the deletion is refused.
    zt_array_deleteblockdebug(count, data, cellsize, *count - 1, 1, file, line);
}

void zt_array_copydebug(int* count, void** data, int cellsize, int number, const void* source, const char* file,
                        int line)
{
    *count = 0;
    *data = nullptr;
    if (cellsize < 1 || number < 1 || !source || blocksize(number, cellsize) == 0)
        return;
    *count = number;
    *data = zt_mem_allocdebug(blocksize(number, cellsize), file, line);
    // The source must supply number full cells; they overwrite the new block, so it is not cleared
    // first.
    zt_dsp_move(source, *data, number * cellsize);
    fillspare(*data, number, cellsize);
}

void zt_array_freedebug(int* count, void** data, const char* file, int line)
{
    if (*count != 0 && *data)
        zt_mem_deallocdebug(*data, file, line);
    *count = 0;
    *data = nullptr;
}

void* zt_array_getcell(int count, void* data, int cellsize, int index, int offset)
{
    if (!data || cellsize < 1 || index < 0 || index >= count)
        return nullptr;
    // The offset is added as it is, without a comparison with the cell size.
    return cellat(data, cellsize, index) + offset;
}

int zt_array_getcellindex(int count, void* data, int cellsize, const void* cell)
{
    if (!data || cellsize < 1 || !cell)
        return 0;
    uintptr_t start = reinterpret_cast<uintptr_t>(data);
    uintptr_t address = reinterpret_cast<uintptr_t>(cell);
    if (address < start)
        return 0;
    // Rounds down, so an address inside a cell counts as that cell: with 12-byte cells, byte 30
    // gives index 2.
    uintptr_t index = (address - start) / unsigned(cellsize);
    return index < uintptr_t(count > 0 ? count : 0) ? int(index) : 0;
}

void zt_array_sort(int count, void* data, int cellsize, zt_array_compare compare, void* temporary, void* user)
{
    if (!data || cellsize < 1 || !compare || !temporary)
        return;
    for (int i = 1; i < count; ++i) {
        uint8_t* cell = cellat(data, cellsize, i);
        // A cell already in order is skipped without any copying.
        if (!compare(cellat(data, cellsize, i - 1), cell, user))
            continue;
        int place = i - 1;
        // Searches down the sorted part and stops at the first cell that need not follow this one,
        // which keeps equal cells in order.
        while (place > 0 && compare(cellat(data, cellsize, place - 1), cell, user))
            --place;
        // Saved first, because the shift overwrites its slot. With 1, 3, 5, 2 ascending, 2 is
        // saved, 3 and 5 move up one place, and 2 lands at index 1.
        zt_dsp_move(cell, temporary, cellsize);
        zt_dsp_move(cellat(data, cellsize, place), cellat(data, cellsize, place + 1), (i - place) * cellsize);
        zt_dsp_move(temporary, cellat(data, cellsize, place), cellsize);
    }
}

void zt_array_bubblesort(int count, void* data, int cellsize, zt_array_compare compare, void* temporary, void* user)
{
    if (!data || cellsize < 1 || !compare || !temporary)
        return;
    // After pass i, slot i holds its final cell: 3, 1, 2 becomes 1, 3, 2 and then 1, 2, 3.
    for (int i = 0; i < count - 1; ++i)
        for (int j = i + 1; j < count; ++j)
            if (compare(cellat(data, cellsize, i), cellat(data, cellsize, j), user))
                swapcells(cellat(data, cellsize, i), cellat(data, cellsize, j), cellsize, temporary);
}
