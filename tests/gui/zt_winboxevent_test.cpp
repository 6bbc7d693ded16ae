/*
 * Scripted pointer and key readings drive a window's blocking and non-blocking event steps, and
 * the tests compare what a step returns, the x and y it stores and what it leaves in the controls.
 * A press in the client stores client coordinates; -1 in x and y stands for the frame, the outside
 * or the menu band, and -2 for a drag. The base fixture creates one window for a test and kills it
 * afterwards. Derived fixtures choose flags or the menu before they call the base setup, because
 * it reads both while creating the window.
 */
#include "engine/gui/zt_winboxevent.hpp"
#include "engine/gui/zt_winboxmenu.hpp"
#include "engine/platform/zt_mouse.hpp"
#include "tests/support/zt_guitest.hpp"
#include "tests/support/zt_scriptedinput.hpp"

#include <cstring>
#include <vector>

namespace {
using readings = std::vector<zt_testreading>;

// A reading with no button held: placed after a press it lets the button go, with the pointer at
// this point by then.
zt_testreading release(int x, int y) { return zt_testmove(x, y); }

zt_testreading rightpress(int x, int y)
{
    zt_testreading r = zt_testmove(x, y);
    r.right = true;
    return r;
}

// A window of 150 x 100 layout units at (100, 80): client origin (106, 105), 302 x 202 pixels.
class EventTest : public ZtGuiTest
{
protected:
    void SetUp() override
    {
        ZtGuiTest::SetUp();
        if (withmenu) {
            menu = zt_winbox_createmenu();
            zt_winbox_addmenu(menu, "File", "Open");
            zt_winbox_addmenu(menu, "Edit", "Copy");
            zt_winbox_addmenu(menu, "Edit", "Paste");
        }
        w = zt_winbox_windowcreate("Events", client(150, 100, menu), menu, flags, 100, 80);
    }
    void TearDown() override
    {
        zt_winbox_windowkill(w);
        ZtGuiTest::TearDown();
    }
    // One blocking step over the scripted readings. Its wait presents a frame, which reads the
    // pointer arriving with the buttons up, then reads the press.
    int test(readings input)
    {
        // The script needs at least one reading, since input[0] is used without a check. The
        // parameter is a copy, so the added move stays out of the caller's list.
        input.insert(input.begin(), zt_testmove(input[0].x, input[0].y));
        zt_scriptedinput scripted(input);
        return zt_winbox_windowtest(w, &x, &y);
    }
    // One non-blocking step after the frame that reads the press, the buttons up before it.
    int testdynamic(const readings& input)
    {
        // Button state outlives a step, so a button still down from an earlier one would keep the
        // coming press from counting as new.
        zt_mouse_setleftbutton(0);
        zt_mouse_setrightbutton(0);
        // The script has to exist before the display call, which takes the first reading; later
        // ones, such as typed keys, are left for the step.
        zt_scriptedinput scripted(input);
        zt_mouse_displaydynamic();
        return zt_winbox_windowtestdynamic(w, &x, &y);
    }
    // Client pixels to screen pixels: cx(10) is 116 and cy(20) is 125, and a press there is
    // reported back as 10, 20.
    int cx(int client) const { return 106 + client; }
    int cy(int client) const { return 105 + client; }
    bool withmenu = false;
    zt_twinboxmenu* menu = nullptr;
    uint32_t flags = 0;
    zt_twbwindow* w = nullptr;
    // No step here is expected to store 99, so finding it afterwards shows that x or y was not
    // written.
    int x = 99, y = 99;
};

TEST_F(EventTest, PressesOnTheFrame)
{
    struct press
    {
        const char* where;
        int px, py;
        int result, x, y;
    };
    const press cases[] = {
        {"side border", 102, 150, 0, -1, -1},
        {"header's last row", 250, 80 + 24, 0, -1, -1},
        {"outside the window", 20, 20, 0, -1, -1},
        {"client", cx(10), cy(20), 0, 10, 20},
    };
    for (const press& c : cases) {
        x = y = 99;
        EXPECT_EQ(test({zt_testpress(c.px, c.py)}), c.result) << c.where;
        EXPECT_EQ(x, c.x) << c.where;
        EXPECT_EQ(y, c.y) << c.where;
    }
    x = y = 99;
    // The outer width is 314, the client's 302 plus 6 on both sides, so this press is at x 411, 3
    // pixels inside the right edge.
    EXPECT_EQ(test({zt_testpress(100 + 314 - 3, 85)}), -1) << "close button";
    EXPECT_EQ(x, 99) << "not written";
    EXPECT_EQ(zt_mouse_getleftbutton(), 2);
}

TEST_F(EventTest, SystemMenuClose)
{
    // The drop-down opens at the press; "Close" is its fifth row, 10 + 4 x 12 below.
    EXPECT_EQ(
        test({zt_testpress(105, 85), release(140, 85 + 10 + 4 * 12 + 3), zt_testpress(140, 85 + 10 + 4 * 12 + 3)}), -1);
    EXPECT_EQ(zt_mouse_getleftbutton(), 2);
}

TEST_F(EventTest, SystemMenuWithoutChoiceWaitsAgain)
{
    // The last press picks no row, so the step has to read on. By then the script is used up, and
    // the exception proves that the step did not return.
    zt_scriptedinput scripted(
        readings{zt_testmove(105, 85), zt_testpress(105, 85), release(400, 400), zt_testpress(400, 400)});
    EXPECT_THROW(zt_winbox_windowtest(w, &x, &y), zt_testinputend) << "a blocking step waits for more";
}

TEST_F(EventTest, DragMovesTheWindow)
{
    // The pointer travels from (200, 90) to (230, 100), so the window follows by 30 and 10, from
    // (100, 80) to (130, 90).
    EXPECT_EQ(test({zt_testpress(200, 90), zt_testpress(230, 100), release(230, 100)}), 0);
    EXPECT_EQ(x, -2);
    EXPECT_EQ(y, -2);
    EXPECT_EQ(w->posx, 130);
    EXPECT_EQ(w->posy, 90);
}

class LockedEventTest : public EventTest
{
protected:
    void SetUp() override
    {
        flags = zt_wbwindow_flaglockposx | zt_wbwindow_flaglockposy;
        EventTest::SetUp();
    }
};

TEST_F(LockedEventTest, RightPressWithBothLocks)
{
    zt_twbressource& box = addcontrol(w, zt_wbressource_box, 0, 0, 100, 100);
    // Starting at 1 lets the final check show two things: a right press does not fire the box, and
    // an older event is cleared.
    box.event = 1;
    // Holding the right button over 40 pixels still reports a drag, but the locks keep the window
    // at x 100.
    EXPECT_EQ(test({rightpress(cx(10), cy(10)), rightpress(cx(50), cy(50)), release(cx(50), cy(50))}), 0);
    EXPECT_EQ(x, -2);
    EXPECT_EQ(w->posx, 100);
    EXPECT_EQ(testdynamic({rightpress(cx(10), cy(12))}), 0);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 12);
    EXPECT_EQ(w->ressource[0].event, 0);
}

TEST_F(EventTest, CheckboxesToggle)
{
    struct toggle
    {
        uint32_t mask;
        int comp, before, after;
    };
    // With mask 0 the value swaps between comp and 0. With mask 6 those bits flip, so 2 (binary
    // 010) becomes 4 (100) although comp is 0.
    const toggle cases[] = {{0, 3, 3, 0}, {0, 3, 0, 3}, {6, 0, 2, 4}};
    for (const toggle& c : cases) {
        int32_t value = c.before;
        zt_twbressource& r = addcontrol(w, zt_wbressource_checkbox, 10, 10, 14, 14);
        r.mask = c.mask, r.comp = c.comp, r.ptrlong = &value;
        EXPECT_EQ(test({zt_testpress(cx(12), cy(12))}), 0);
        EXPECT_EQ(value, c.after) << c.mask << " " << c.before;
        // The checkbox points at this pass's local value, so it must leave the window before value
        // goes out of scope.
        w->nbressource = 0;
    }
}

TEST_F(EventTest, OverlappingControlsBothFire)
{
    addcontrol(w, zt_wbressource_box, 0, 0, 50, 50);
    addcontrol(w, zt_wbressource_text, 20, 20, 50, 12);
    addcontrol(w, zt_wbressource_text, 200, 20, 50, 12).event = 1;
    // The point lies in the box, 0 to 50 both ways, and in the first text, x 20 to 70 and y 20 to
    // 32. The text at x 200 is missed, and the event of 1 it was given must be reset.
    EXPECT_EQ(test({zt_testpress(cx(25), cy(25))}), 0);
    EXPECT_EQ(w->ressource[0].event, 1);
    EXPECT_EQ(w->ressource[1].event, 1);
    EXPECT_EQ(w->ressource[2].event, 0);
}

TEST_F(EventTest, IntegerInputIsClampedInBothSteps)
{
    int32_t value = 0;
    zt_twbressource& r = addcontrol(w, zt_wbressource_input, 10, 10, 8 * 6 + 6, 17);
    r.min = 0, r.max = 100, r.ptrlong = &value;
    const readings typing = {zt_testpress(cx(12), cy(12)), zt_testkey('2'), zt_testkey('5'), zt_testkey('0'),
                             zt_testkey(13)};
    EXPECT_EQ(test(typing), 0);
    EXPECT_EQ(value, 100);
    // Back to 0, so that the second check cannot pass on the first step's result.
    value = 0;
    EXPECT_EQ(testdynamic(typing), 0);
    EXPECT_EQ(value, 100);
}

TEST_F(EventTest, TextInputStoresAtMostItsLongestText)
{
    // nbchar 5: a buffer of 4 bytes, the longest text 3 characters.
    char buffer[9] = "ab\0\0\xEE\xEE\xEE\xEE";
    zt_twbressource& r = addcontrol(w, zt_wbressource_input, 10, 10, 8 * 5 + 6, 17);
    r.max = 3, r.ptrchar = buffer;
    readings typing = {zt_testpress(cx(12), cy(12))};
    // One z fits after "ab"; the other 599 must be dropped. The four EE bytes behind the text act
    // as a guard that shows any write past the terminator.
    for (int i = 0; i < 600; i++)
        typing.push_back(zt_testkey('z'));
    typing.push_back(zt_testkey(13));
    EXPECT_EQ(test(typing), 0);
    EXPECT_STREQ(buffer, "abz");
    EXPECT_EQ(std::memcmp(buffer + 4, "\xEE\xEE\xEE\xEE", 4), 0) << "nothing past the buffer";
}

TEST_F(EventTest, InputFieldsStayInsideTheClient)
{
    // Inputs of 40 characters whose fields reach past the client's right edge (302 pixels) and
    // past its bottom (202): the first is edited in a narrower field, the second not at all;
    // every pixel the edits drew outside the window would stay after it is killed.
    zt_winbox_windowkill(w);
    pattern();
    const std::string before = screen();
    w = zt_winbox_windowcreate("Events", client(150, 100), nullptr, 0, 100, 80);
    char wide[41] = "Pas";
    // Starting at x 250, the 326 pixels of this field would end at 576, far beyond the client's
    // 302.
    zt_twbressource& r = addcontrol(w, zt_wbressource_input, 250, 10, 8 * 40 + 6, 17);
    r.max = 38, r.ptrchar = wide;
    int32_t number = 7;
    // The field ends at 195 + 17 = 212, below the client's 202, so the typed 5 must leave number
    // at 7.
    zt_twbressource& low = addcontrol(w, zt_wbressource_input, 10, 195, 8 * 40 + 6, 17);
    low.min = 0, low.max = 100, low.ptrlong = &number;
    zt_winbox_windowdisplay(w);
    EXPECT_EQ(test({zt_testpress(cx(260), cy(15)), zt_testkey('e'), zt_testkey(13)}), 0);
    EXPECT_STREQ(wide, "Pase");
    EXPECT_EQ(test({zt_testpress(cx(20), cy(198)), zt_testkey('5'), zt_testkey(13)}), 0);
    EXPECT_EQ(number, 7);
    zt_winbox_windowkill(w);
    // TearDown kills w too; null keeps it from being handed a window that is already gone.
    w = nullptr;
    EXPECT_TRUE(screen() == before);
}

struct ScrollerCase
{
    const char* zone;
    // Pixels from the scroller's left edge; the test adds the control's own x of 10.
    int u;
    int before, after;
};

TEST_F(EventTest, ScrollerZonesInBothSteps)
{
    int32_t min = 0, max = 10, position = 0, output = 0;
    zt_twbressource& r = addcontrol(w, zt_wbressource_hscroller, 10, 10, 168, 20);
    // The page step is comp and the highest position is max - 1: a page down takes 5 to 2, and a
    // page up from 8 would give 11, which is cut to 9.
    r.comp = 3, r.ptrmin = &min, r.ptrmax = &max, r.ptrinertia = &position, r.ptrlong = &output;
    // The last case hits no zone, yet its position of 12 must come back as 9: a step also corrects
    // a position that is out of range.
    const ScrollerCase cases[] = {
        {"page up clamped", 130, 8, 9}, {"arrow down at the start", 10, 0, 0},
        {"page down", 30, 5, 2},        {"arrow up", 150, 5, 6},
        {"track start", 58, 7, 0},      {"track end", 108, 0, 9},
        {"between zones", 24, 12, 9},
    };
    for (const ScrollerCase& c : cases) {
        // The -7 lies outside the range and marks an untouched output: the blocking step
        // overwrites it, the non-blocking one leaves it.
        position = c.before, output = -7;
        EXPECT_EQ(test({zt_testpress(cx(10 + c.u), cy(20)), release(cx(10 + c.u), cy(20))}), 0);
        EXPECT_EQ(position, c.after) << c.zone;
        EXPECT_EQ(output, c.after) << c.zone;
        position = c.before, output = -7;
        EXPECT_EQ(testdynamic({zt_testpress(cx(10 + c.u), cy(20))}), 0);
        EXPECT_EQ(position, c.after) << c.zone << " (non-blocking)";
        EXPECT_EQ(output, -7) << "the output follows at the displays";
    }
    // Bounds across the whole int range.
    min = INT32_MIN, max = INT32_MAX, position = 0;
    EXPECT_EQ(test({zt_testpress(cx(10 + 108), cy(20)), release(cx(10 + 108), cy(20))}), 0);
    EXPECT_EQ(position, INT32_MAX - 1);
}

class MenuEventTest : public EventTest
{
protected:
    void SetUp() override
    {
        withmenu = true;
        EventTest::SetUp();
        ptr_twinbox.menupage = 0;
        ptr_twinbox.menunbperpage = 2;
    }
};

TEST_F(MenuEventTest, ChoosingFromTheMenuBar)
{
    // Title 1's slot starts at 5 + 59; its drop-down opens 16 below the client's top.
    const int left = cx(5 + 59), top = cy(12 + 4);
    // The release is 10 + 12 + 3 pixels below the drop-down's top, 3 pixels into its second row,
    // which is "Paste".
    EXPECT_EQ(test({zt_testpress(left + 10, cy(5)), release(left + 20, top + 10 + 12 + 3),
                    zt_testpress(left + 20, top + 10 + 12 + 3)}),
              258);
    EXPECT_EQ(x, -1);
    // This point is inside the client, but the menu band claims it, so x is -1 and not 250.
    EXPECT_EQ(testdynamic({zt_testpress(cx(250), cy(5))}), 0) << "the band beside the titles";
    EXPECT_EQ(x, -1);
}
} // namespace
