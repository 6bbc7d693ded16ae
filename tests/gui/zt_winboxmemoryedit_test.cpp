/*
 * Tests the memory window in two ways: the row formatter is called directly and its text compared,
 * and the whole window is run on scripted readings that end with a click on its close button.
 * originx(), originy() and closewindow() work out positions from the screen size and the skin
 * pictures, so that clicks land on the window's controls. lastframe() turns a run into the hash of
 * its final frame, which lets two runs be compared without a stored picture.
 */
#include "engine/core/zt_mem.hpp"
#include "engine/gui/zt_winboxfont.hpp"
#include "engine/gui/zt_winboxmemoryedit.hpp"
#include "tests/support/zt_guitest.hpp"
#include "tests/support/zt_scriptedinput.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace {
using readings = std::vector<zt_testreading>;

// The centred window: client 598 x 376 pixels.
int originx() { return (zt_screen_getsizex() - 598) / 2 + zt_bitmap_getsizex(ptr_twinbox.winborderleft); }
// Top of the client area: the window is centred together with its header, whose height is then
// added again.
int originy()
{
    const int header = zt_bitmap_getsizey(ptr_twinbox.winbutton);
    return (zt_screen_getsizey() - 376 - header) / 2 + header;
}
readings closewindow()
{
    // The window is 598 pixels of client plus 12 of side borders wide, and the click goes 20
    // pixels inside its right edge. On a 640-pixel screen that is 21 + 610 - 20 = 611.
    const int x = (zt_screen_getsizex() - 598) / 2 + 598 + 12 - 20;
    const int y = originy() - zt_bitmap_getsizey(ptr_twinbox.winbutton) + 5;
    return {zt_testmove(x, y), zt_testpress(x, y)};
}

struct dumpline
{
    std::string hex, characters;
};

dumpline dumprow(const void* address, int offset, int length, int r)
{
    // A row is 32 bytes, so each text takes 64 characters and a terminator.
    char hex[512], characters[512];
    zt_winbox_memoryeditrow(address, offset, length, r, hex, characters);
    return {hex, characters};
}

std::string repeat(const std::string& s, int n)
{
    std::string all;
    for (int i = 0; i < n; i++)
        all += s;
    return all;
}

class MemoryEditTest : public ZtGuiTest
{
protected:
    void SetUp() override
    {
        ZtGuiTest::SetUp();
        zt_mouse_setleftbutton(0);
        block = static_cast<unsigned char*>(zt_mem_allocdebug(64, "test", 0));
        for (int i = 0; i < 64; i++)
            block[i] = static_cast<unsigned char>('A' + i % 26);
        // Bytes the formatter tells apart: a control byte, delete and a high byte become dots,
        // while the space stays a space.
        block[1] = 0, block[2] = 0x7F, block[3] = 0xFF, block[4] = ' ';
    }
    void TearDown() override
    {
        zt_mem_deallocdebug(block, "test", 0);
        ZtGuiTest::TearDown();
    }
    // The frame shown last before the window closed.
    uint64_t lastframe(const readings& input, const void* address)
    {
        zt_scriptedinput scripted(input);
        zt_winbox_memoryedit(address);
        // Readings left over would mean that the window closed before the script was through.
        EXPECT_EQ(scripted.remaining(), 0);
        return scripted.frames().empty() ? 0 : scripted.frames().back();
    }
    unsigned char* block = nullptr;
};

TEST_F(MemoryEditTest, RowsShowReadableBytesAndMarkTheRest)
{
    struct dump
    {
        const char* what;
        int offset, length, row;
        std::string hex, characters;
    };
    // Offset and length bound the readable bytes, and a row covers 32 bytes from 32 times its
    // number. With offset 34, bytes 32 and 33 of row 1 show as question marks and byte 34 is the
    // I. Rows 0 and 1 are exactly the 64 bytes allocated; a higher row with readable bytes would
    // run past the block.
    const dump cases[] = {
        {"whole row; control, delete and high bytes as dots", 0, 490, 0,
         "41007fff20464748494a4b4c4d4e4f505152535455565758595a414243444546",
         "A . . .   F G H I J K L M N O P Q R S T U V W X Y Z A B C D E F "},
        {"readable for five bytes", 0, 5, 0, "41007fff20" + repeat("??", 27), "A . . .   " + repeat("? ", 27)},
        {"readable from byte 34", 34, 490, 1, "????494a4b4c4d4e4f505152535455565758595a4142434445464748494a4b4c",
         "? ? I J K L M N O P Q R S T U V W X Y Z A B C D E F G H I J K L "},
        {"nothing readable", 0, 0, 13, repeat("??", 32), repeat("? ", 32)},
    };
    for (const dump& c : cases) {
        const dumpline got = dumprow(block, c.offset, c.length, c.row);
        EXPECT_EQ(got.hex, c.hex) << c.what;
        EXPECT_EQ(got.characters, c.characters) << c.what;
    }
}

TEST_F(MemoryEditTest, TypedAddressIsTakenAndShownInSixteenDigits)
{
    // The "Address" input at layout (1, 2); its 18 characters erased, then 4096 typed.
    const int ax = originx() + 2 + 20, ay = originy() + 4 + 5;
    // The second move lets the button go over the field before the keys arrive.
    readings typing = {zt_testmove(ax, ay), zt_testpress(ax, ay), zt_testmove(ax, ay)};
    for (char c : std::string(18, '\b') + "4096\r")
        typing.push_back(zt_testkey(static_cast<unsigned char>(c)));
    readings input = typing;
    for (const zt_testreading& r : closewindow())
        input.push_back(r);
    const uint64_t typed = lastframe(input, block);
    // The reference run: nothing is typed, and the window opens at 4096 directly.
    const uint64_t opened = lastframe(closewindow(), reinterpret_cast<const void*>(uintptr_t{4096}));
    EXPECT_EQ(typed, opened) << "the typed decimal address shows as the one opened there";
    // Also rules out that both hashes above are 0, the value for a run without frames.
    EXPECT_NE(lastframe(closewindow(), block), opened) << "the block's bytes show";
}

TEST_F(MemoryEditTest, OddByteColumnsAreShaded)
{
    std::vector<int> grey(2);
    zt_scriptedinput scripted(closewindow());
    scripted.onflush([&](int) {
        // Bands of byte columns 0 and 1, over the dump's height.
        const int w = zt_winbox_getfontsizex(1), left = originx() + 2 + 2, top = originy() + 30 + 3;
        // Level 240 in 5, 6 and 5 bits is 30, 60 and 30, or 0xF79E.
        const int value = ((240 >> 3) << 11) | ((240 >> 2) << 5) | (240 >> 3);
        // A byte takes two hex digits, so with 8-pixel characters a band is 16 pixels wide: band 0
        // starts at left, band 1 at left + 16.
        for (int band = 0; band < 2; band++) {
            // Restarted at each flush, so the counts that remain are those of the last frame.
            grey[static_cast<size_t>(band)] = 0;
            for (int y = top; y < top + 300; y++)
                for (int x = left + 2 * band * w; x < left + 2 * (band + 1) * w; x++)
                    grey[static_cast<size_t>(band)] += pixel(x, y) == value;
        }
    });
    zt_winbox_memoryedit(nullptr);
    EXPECT_EQ(grey[0], 0);
    EXPECT_GT(grey[1], 300 * 2 * zt_winbox_getfontsizex(1) / 2) << "most of the band, between the glyphs";
}
} // namespace
