/*
 * Moves the keyboard focus over keys of unequal width and keeps the typed name and the key sets.
 * Moves are worked out in columns: GetXSize turns an entry index into the columns covered up to
 * it, and entryreaching turns a column count back into an entry of the target row. The texts live
 * in fixed buffers where a zero unit ends each one.
 */
#include "game/frontend/KeyboardStruct.hpp"

#include <algorithm>

#include "engine/core/zt_driver.hpp"
#include "engine/files/zt_vekline.hpp"

namespace {
// Columns of a focus row.
constexpr int kRowColumns = 7;

int lastentry(const FocusGrid& grid, int row)
{
    if (row < 0 || row >= int(grid.size()) || grid[row].empty())
        return 0;
    return int(grid[row].size()) - 1;
}

// The entry of the row whose columns, counted from the row's start, first reach the target;
// the row's last entry when none does.
int entryreaching(const FocusGrid& grid, int row, int x, int target)
{
    if (row < 0 || row >= int(grid.size()))
        return 0;
    const std::vector<FocusEntry>& entries = grid[row];
    int sum = 0;
    // The search goes no further than entry x. From the middle key of a 2, 3, 2 row up to a row of
    // seven single keys, x is 4 and the target 7; the sum only reaches 5, so entry 4 is taken.
    for (int i = 0; i <= x && i < int(entries.size()); i++) {
        sum += entries[i].width;
        if (sum >= target)
            return i;
    }
    return std::min(x, lastentry(grid, row));
}
} // namespace

int GetXSize(const FocusGrid& grid, int row, int x)
{
    if (row < 0 || row >= int(grid.size()))
        return 0;
    const std::vector<FocusEntry>& entries = grid[row];
    int sum = 0;
    for (int i = 0; i < int(entries.size()) && sum < kRowColumns && i <= x; i++)
        sum += entries[i].width;
    return sum;
}

VectorInt2d MoveFocusPosition(const FocusGrid& grid, VectorInt2d position, int savedRow, int direction)
{
    int x = position.x;
    int row = position.y;
    switch (direction) {
    // From entry 0 this gives -1, which is raised to 0 below, so the focus stays.
    case FOCUS_LEFT: x -= 1; break;
    // The columns covered so far serve as the next index: with single-column keys, entry 2 covers
    // 3 columns and leads to entry 3.
    case FOCUS_RIGHT: x = GetXSize(grid, row, x); break;
    case FOCUS_UP:
        if (row > 0) {
            row -= 1;
            x = GetXSize(grid, savedRow, x) - 1;
        }
        break;
    case FOCUS_DOWN:
        if (row < int(grid.size()) - 1) {
            row += 1;
            x = GetXSize(grid, savedRow, x) - 1;
        }
        break;
    default:
        zt_driver::messagebox(const_cast<char*>("Don t recognize the state direction in setnextfocusButton"));
        return position;
    }
    // The move lands on the entry that covers the column the focus came from.
    x = std::max(x, 0);
    return {entryreaching(grid, row, x, GetXSize(grid, savedRow, x)), row};
}

void KeyboardStruct::Clear()
{
    mLength = 0;
    mCapitals = 0;
    std::fill(std::begin(mName), std::end(mName), 0);
    for (unsigned short* set : mKeySets)
        std::fill(set, set + kBufferUnits, 0);
    mKeyCounts[0] = mKeyCounts[1] = 0;
}

void KeyboardStruct::ReadKeyList(int handle, int size)
{
    int position = 0;
    unsigned short line[kBufferUnits];
    for (int set = 0; set < 2; set++) {
        // The position runs on from the first line to the second. A failed read ends the load and
        // leaves the remaining sets and counts as they were.
        if (zt_vek_unicodereadrawline(handle, size, line, &position) != 0)
            return;
        int count = 0;
        while (count < kKeysPerSet && line[count] != 0) {
            mKeySets[set][2 * count] = line[count];
            // Each key takes two units, so 256 keys fill the 512 exactly and KeyText can return a
            // key as a finished string.
            mKeySets[set][2 * count + 1] = 0;
            count++;
        }
        mKeyCounts[set] = count;
    }
}

bool KeyboardStruct::Append(unsigned short character)
{
    // The maximum length starts at 0, so nothing can be typed until it is set.
    if (mLength >= kKeysPerSet || mLength >= mMaxLength || mLength >= kTypedLineUnits)
        return false;
    mName[mLength++] = character;
    mName[mLength] = 0;
    return true;
}

bool KeyboardStruct::RemoveLast()
{
    if (mLength <= 0)
        return false;
    mName[--mLength] = 0;
    return true;
}

bool KeyboardStruct::IsArrayOfSpace(const unsigned short* text)
{
    // An empty text counts as all spaces.
    for (int i = 0; i < kBufferUnits && text[i] != 0; i++)
        if (text[i] != ' ')
            return false;
    return true;
}
