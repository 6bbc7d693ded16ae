// The files built into the game: every picture loads, the error font's characters sit in their
// cells and its description names the cell layout the font is drawn in.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/files/zt_filememory.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_bitmappkd.hpp"
#include "game/framework/HFBuiltins.hpp"
#include "tests/framework/zt_gametest.hpp"

namespace {

// The tests turn a built-in file's bytes into a bitmap through load and then read single pixels,
// because a wrong cell or a repeated frame shows only there.
class HFBuiltinsTest : public ZtGameTest
{
protected:
    // Returns nullptr for a name that is not built in. Otherwise the caller owns the bitmap and
    // frees it with zt_bitmap_free.
    static zt_tbitmap* load(const char* name)
    {
        const HFBuiltinFile* file = HFBuiltins::Find(name);
        if (file == nullptr)
            return nullptr;
        // The bytes are installed under the picture's own name because zt_bitmap_load takes a
        // name, not a pointer.
        zt_filememory_directinstall(name, file->data, file->size);
        zt_tbitmap* picture = zt_bitmap_load(name);
        zt_filememory_uninstall(name);
        return picture;
    }

    // The largest alpha in the font cell of a character.
    static int coverage(zt_tbitmap* font, int code)
    {
        // Cells start at the space and run sixteen to a row: 'A' is 65, so cell 33, column 1 of
        // row 2, with its corner at pixel (16, 32). Codes below 32 have no cell.
        const int cell = code - 32;
        int most = 0;
        for (int y = 0; y < 16; y++)
            for (int x = 0; x < 16; x++) {
                int a = 0, r = 0, g = 0, b = 0;
                zt_bitmap_getpixel(font, cell % 16 * 16 + x, cell / 16 * 16 + y, &a, &r, &g, &b);
                most = std::max(most, a);
            }
        return most;
    }
};

TEST_F(HFBuiltinsTest, ErrorFontHasEveryPrintedCharacterInItsCell)
{
    zt_tbitmap* font = load("GUI_Font_2D");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(zt_bitmap_getsizex(font), 256);
    EXPECT_EQ(zt_bitmap_getsizey(font), 256);
    EXPECT_EQ(coverage(font, ' '), 0);
    // The codes are ints because 0xe9 in a signed char would be negative and give a cell before
    // the first.
    for (int code : {int('A'), int('z'), int('0'), int('?'), 0xe9 /* e acute */, 0xdf /* sharp s */})
        EXPECT_GT(coverage(font, code), 200) << code;
    zt_bitmap_free(font);
    const HFBuiltinFile* description = HFBuiltins::Find("config/Font/GUI_Font_2D.cfg");
    ASSERT_NE(description, nullptr);
    const std::string text(reinterpret_cast<const char*>(description->data), size_t(description->size));
    for (const char* key : {"\"StartChar\", \"32\"", "\"NbChar\", \"224\"", "\"CharSizeX\", \"16\"", "\"NbCharX\", \"16\""})
        EXPECT_NE(text.find(key), std::string::npos) << key;
}

TEST_F(HFBuiltinsTest, DiscIconHasEightFramesThatDiffer)
{
    std::string previous;
    for (int frame = 0; frame < 8; frame++) {
        const std::string name = "SpinningCD" + std::to_string(frame);
        zt_tbitmap* icon = load(name.c_str());
        ASSERT_NE(icon, nullptr) << name;
        std::string pixels;
        for (int y = 0; y < zt_bitmap_getsizey(icon); y++)
            for (int x = 0; x < zt_bitmap_getsizex(icon); x++) {
                int a = 0, r = 0, g = 0, b = 0;
                zt_bitmap_getpixel(icon, x, y, &a, &r, &g, &b);
                // Colour hidden under a fully transparent pixel counts as 0, so frames must differ
                // in what can be seen.
                pixels += char(a ? r : 0);
            }
        // Only neighbours are compared. Frame 0 meets the empty string, so it passes once it has a
        // pixel.
        EXPECT_NE(pixels, previous) << name;
        previous = pixels;
        zt_bitmap_free(icon);
    }
    EXPECT_EQ(HFBuiltins::Find("SpinningCD8"), nullptr);
}

} // namespace
