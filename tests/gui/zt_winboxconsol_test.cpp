/*
 * Drives the on-screen console with scripted pointer and key readings and checks the lines it
 * holds, the pixels it presents and the back buffer it leaves behind. The fixture works out where
 * the centred client area lies, so tests can aim presses in client coordinates. Printed lines are
 * read back from the ring by index, the newest at the highest index. A one-frame showing puts the
 * old picture back before it returns, so its pixels are examined in a copy that a hook takes
 * during the flush.
 */
#include "engine/gui/zt_winboxconsol.hpp"

#include "engine/core/zt_str.hpp"
#include "engine/gui/zt_winboxfont.hpp"
#include "engine/platform/zt_mouse.hpp"
#include "tests/support/zt_guitest.hpp"
#include "tests/support/zt_scriptedinput.hpp"

#include <cstring>
#include <string>
#include <vector>

namespace {
using readings = std::vector<zt_testreading>;

// The back buffer at the last flush.
std::string g_shown;

int capture(zt_tvekcontainer*, zt_tplugin*)
{
    // The length is given in bytes, so zero bytes in the pixel data do not cut the copy short.
    g_shown.assign(static_cast<const char*>(zt_screen_getbuffer()), static_cast<size_t>(zt_screen_getsize()));
    return 0;
}

int consolemode(zt_tvekcontainer*, zt_tplugin*) { return 1; }

// The console window centred on the 640 x 528 screen: a client of 598 x 392 pixels.
class ConsolTest : public ZtGuiTest
{
protected:
    void SetUp() override
    {
        ZtGuiTest::SetUp();
        g_shown.clear();
        // Half the spare width places the window, and the left border leads on to the client: (640
        // - 598) / 2 = 21, plus the border's width.
        ox = (zt_screen_getsizex() - 598) / 2 + zt_bitmap_getsizex(ptr_twinbox.winborderleft);
        const int header = zt_bitmap_getsizey(ptr_twinbox.winbutton);
        // The header is part of the height being centred, then is added again to get below it.
        // With a header of 25 pixels this gives (528 - 392 - 25) / 2 + 25 = 80.
        oy = (zt_screen_getsizey() - 392 - header) / 2 + header;
    }
    static void printlines(int count)
    {
        for (int i = 0; i < count; i++)
            zt_winbox_printconsol(("line " + std::to_string(i)).c_str());
    }
    static std::string ringline(int index)
    {
        char line[ZT_WINBOX_CONSOLLINESIZE + 1];
        zt_winbox_getconsolline(static_cast<unsigned int>(index), line);
        return line;
    }
    // Pixels of the colour in text row i of the text area, in the frame shown.
    int inkinrow(int row, uint16_t colour) const
    {
        // Text starts 7 pixels inside the client on both axes and a row is 12 pixels high, so row
        // 2 starts at oy + 7 + 24. The scan is 70 columns of 8 pixels wide.
        const int left = ox + 4 + 3, top = oy + 4 + 3 + row * 12;
        int count = 0;
        for (int y = top; y < top + 12; y++)
            for (int x = left; x < left + 70 * 8; x++) {
                uint16_t p;
                // Screen rows follow each other without padding at two bytes a pixel. Copying the
                // bytes avoids reading a char buffer through a uint16_t pointer.
                std::memcpy(&p, g_shown.data() + 2 * (y * zt_screen_getsizex() + x), 2);
                count += p == colour;
            }
        return count;
    }
    // A reading of a key, the pointer resting in the text area.
    zt_testreading key(int code) const
    {
        zt_testreading r = zt_testkey(code);
        r.x = ox + 100, r.y = oy + 100;
        return r;
    }
    zt_testreading press(int x, int y) const { return zt_testpress(ox + x, oy + y); }
    zt_testreading release(int x, int y) const { return zt_testmove(ox + x, oy + y); }
    // The buttons' client points: Clear at (4, 366), Close at (544, 366).
    zt_testreading clear() const { return press(9, 371); }
    zt_testreading close() const { return press(549, 371); }

    int ox = 0, oy = 0;
};

TEST_F(ConsolTest, OneFrameShowsTheNewestLinesThenLeavesTheBackBuffer)
{
    printlines(30);
    hook("zt_driver_screenflush2dcb", capture);
    pattern();
    const std::string before = screen();
    // A stale position that the call has to replace: 500 ring lines less the 27 visible ones gives
    // 473.
    ptr_twinbox.consolscroll = 0;
    EXPECT_EQ(zt_winbox_showconsol(-1, -1), 0);
    EXPECT_EQ(ptr_twinbox.consolscroll, 473);
    // Stops the test if no flush was caught, since inkinrow would then read outside an empty
    // string.
    ASSERT_FALSE(g_shown.empty());
    // Ring lines 473 to 499, the last 27 printed, fill rows 0 to 26; row 27 is past the ring.
    for (int row = 0; row < 27; row++)
        EXPECT_GT(inkinrow(row, 0x0000), 0) << row;
    EXPECT_EQ(inkinrow(27, 0x0000), 0);
    EXPECT_EQ(screen(), before);
}

TEST_F(ConsolTest, ACommandIsEchoedBeforeItsOutputAndTheWindowClosesCleanly)
{
    pattern();
    const std::string before = screen();
    readings input;
    for (const char c : std::string("echo hi"))
        input.push_back(key(c));
    input.push_back(key(13));
    input.push_back(key(13)); // an empty command line does nothing
    input.push_back(close());
    {
        zt_scriptedinput scripted(input);
        EXPECT_EQ(zt_winbox_consol(-1, -1), 0);
        EXPECT_EQ(scripted.remaining(), 0);
    }
    // The echo and its output hold the two newest places. Had the empty command printed a line as
    // well, both would have moved down by one index.
    EXPECT_EQ(ringline(498), "> echo hi");
    EXPECT_EQ(ringline(499), "hi");
    EXPECT_EQ(screen(), before);
}

TEST_F(ConsolTest, ClearEmptiesTheTextAndKeepsTheColours)
{
    zt_winbox_printcolorconsol("red", 0xF800);
    zt_winbox_printconsol("plain");
    {
        // The button goes up between Clear and Close, so each is a press of its own.
        zt_scriptedinput scripted({release(9, 371), clear(), release(9, 371), close()});
        zt_winbox_consol(-1, -1);
    }
    char line[ZT_WINBOX_CONSOLLINESIZE + 1];
    for (int i = 0; i < ZT_WINBOX_CONSOLNBLINE; i++)
        ASSERT_EQ(ringline(i), "") << i;
    // "red" was printed into 499 and moved to 498 when "plain" followed, so this slot still
    // returns red's colour though its text is gone.
    EXPECT_EQ(zt_winbox_getconsolline(498, line), 0xF800);
    zt_winbox_printcolorconsol("after", 0x07E0);
    EXPECT_EQ(ringline(499), "after");
    EXPECT_EQ(zt_winbox_getconsolline(499, line), 0x07E0);
}

TEST_F(ConsolTest, TheCloseBoxEndsTheWindowAndTheScrollerMovesTheLines)
{
    pattern();
    const std::string before = screen();
    // Taking the border off ox gives the window's left edge; 598 + 12 is the outer width, and the
    // point lies 3 pixels inside the right edge.
    const int closebox = ox - zt_bitmap_getsizex(ptr_twinbox.winborderleft) + 598 + 12 - 3;
    // The scroller at (574, 4): its upper arrow zone moves the first line one up.
    zt_scriptedinput scripted({release(584, 10), press(584, 10), release(584, 10), zt_testpress(closebox, oy - 20)});
    EXPECT_EQ(zt_winbox_consol(-1, -1), 0);
    EXPECT_EQ(ptr_twinbox.consolscroll, 472);
    EXPECT_EQ(screen(), before);
}

TEST_F(ConsolTest, ConsoleModeAndMissingToolkitDrawNothing)
{
    pattern();
    const std::string before = screen();
    // The script is empty, so a window that opened and asked for input would end in
    // zt_testinputend instead of passing.
    zt_scriptedinput scripted;
    hook("zt_driver_isconsolemodecb", consolemode);
    EXPECT_EQ(zt_winbox_consol(-1, -1), 1);
    zt_winbox_uninstall();
    EXPECT_EQ(zt_winbox_consol(-1, -1), 0);
    EXPECT_EQ(zt_winbox_showconsol(-1, -1), 0);
    EXPECT_EQ(screen(), before);
    EXPECT_TRUE(scripted.frames().empty());
}

TEST_F(ConsolTest, InputThatRunsOutEndsTheRun)
{
    // The key is used up and nothing closes the window, so the next request for input throws
    // rather than looping for ever.
    zt_scriptedinput scripted({key('a')});
    EXPECT_THROW(zt_winbox_consol(-1, -1), zt_testinputend);
}

TEST_F(ConsolTest, TheFullScreenConsoleWaitsForAClick)
{
    printlines(3);
    {
        zt_scriptedinput scripted({zt_testmove(10, 10), zt_testmove(20, 20), zt_testpress(20, 20)});
        zt_winbox_directconsol();
        EXPECT_FALSE(scripted.frames().empty());
    }
    // With a move and no press the console asks for a further reading and throws, which shows that
    // movement alone does not end it.
    zt_scriptedinput scripted({zt_testmove(10, 10)});
    EXPECT_THROW(zt_winbox_directconsol(), zt_testinputend);
}
} // namespace
