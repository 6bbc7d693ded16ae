// The name keyboard's data: its configuration values, the two key sets read from the key list
// file (small letters on its first line, capitals on its second), the name being typed, and the
// focus grid that the D-pad walks. The grid is a list of rows, each a list of keys with the
// number of columns they span; a row spans seven columns.
#pragma once
#include <vector>

#include "engine/core/zt_string.hpp"
#include "engine/render3d/zt_vector2d.hpp"

class HFButton;
class HFLabel;

// An entry index in a row, and the row.
struct VectorInt2d
{
    int x = 0;
    int y = 0;
};

enum NextFocusButtonDirection
{
    FOCUS_LEFT = 0,
    FOCUS_RIGHT = 1,
    FOCUS_DOWN = 2,
    FOCUS_UP = 3
};

struct FocusEntry
{
    HFButton* button; // on the keyboard page
    int width;        // columns spanned
};
using FocusGrid = std::vector<std::vector<FocusEntry>>;

// Columns spanned by the entries of the row up to entry x, at most a whole row; 0 for a row the
// grid lacks.
int GetXSize(const FocusGrid& grid, int row, int x);
// Where a D-pad move leads from position, savedRow being the row of the last focused key: a move
// off a row's end, above the first row or below the last stays put; Up and Down keep the column
// as far as the keys' widths allow. The result always names an entry of its row, or entry 0 of
// an empty row. An unknown direction is reported and moves nothing.
VectorInt2d MoveFocusPosition(const FocusGrid& grid, VectorInt2d position, int savedRow, int direction);

struct KeyboardStruct
{
    static constexpr int kKeysPerSet = 256;
    static constexpr int kBufferUnits = 512;
    // The typed name stops here whatever the configuration allows: the profile keeps names
    // of up to 127 characters.
    static constexpr int kTypedLineUnits = 127;
    enum SpecialKey
    {
        KEY_DELETE = 0,
        KEY_SHIFT = 1,
        KEY_VALID = 2,
        KEY_SPACE = 3
    };

    // Length and capitals 0, the name and both key sets empty.
    void Clear();
    // Fills the key sets from the two lines of the open key list file; a line of more than 256
    // characters keeps its first 256 keys.
    void ReadKeyList(int handle, int size);
    // The text a key of the set shows: its character and a terminator.
    const unsigned short* KeyText(int set, int key) const { return &mKeySets[set][2 * key]; }
    // Appends a character while the name is shorter than the maximum length, 256 and 127;
    // false when it is full.
    bool Append(unsigned short character);
    // Drops the last character; false when the name is empty.
    bool RemoveLast();
    // True when the text holds nothing but spaces up to its terminator.
    static bool IsArrayOfSpace(const unsigned short* text);

    zt_string mConfigPath;
    zt_string mUnused;
    zt_string mKeyFont;
    zt_string mFocusFont;
    zt_vector2d mKeyFontSize{16.0f, 20.0f};
    zt_vector2d mFocusFontSize{0.0f, 0.0f};
    int mKeyCounts[2] = {0, 0}; // small letters, capitals
    int mCapitals = 0;          // 1: the letter keys show the capitals
    HFLabel* mTextField = nullptr; // on the keyboard page
    int mMaxLength = 0;
    unsigned short mName[kBufferUnits] = {};
    unsigned short mKeySets[2][kBufferUnits] = {};
    int mLength = 0;
    zt_vector2d mKeySize{0.0f, 0.0f};
    zt_vector2d mKeyEffectSize{0.0f, 0.0f};
    zt_vector2d mKeyEffectDurations{0.0f, 0.0f};
    HFButton* mSpecialKeys[4] = {}; // on the keyboard page
};
