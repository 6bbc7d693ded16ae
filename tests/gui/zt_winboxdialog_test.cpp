/*
 * Runs the modal dialogs, editors, progress bar, system window and video mode selector against
 * scripted input, checking the values they return and the screen they leave. Helpers turn layout
 * units into screen points and build lists of readings, which join strings together into one
 * script per case. The fixture's run plays a script through one dialog and demands that every
 * reading was used and that the screen is unchanged. Hooks replace dialogs or record their
 * arguments in namespace-level variables, which SetUp clears before each test.
 */
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/gui/zt_winboxdialog.hpp"
#include "engine/platform/zt_mouse.hpp"
#include "tests/support/zt_guitest.hpp"
#include "tests/support/zt_scriptedinput.hpp"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {
using readings = std::vector<zt_testreading>;

// Dialogs at (20, 30): the client origin is (26, 55); controls sit at twice their layout units.
constexpr int kX = 20, kY = 30;
// The extra 3 pixels put the point inside the control instead of on its corner: layout 256 gives
// 26 + 512 + 3 = 541.
int cx(int layout) { return 26 + 2 * layout + 3; }
int cy(int layout) { return 55 + 2 * layout + 3; }

// A press on a control at layout (x, y), the buttons up before it.
readings click(int x, int y) { return {zt_testmove(cx(x), cy(y)), zt_testpress(cx(x), cy(y))}; }

// A press on the close button of a window of w layout units at (kX, kY).
readings closebutton(int w) { return {zt_testmove(0, 0), zt_testpress(kX + 2 * w + 2 + 12 - 10, kY + 10)}; }

readings keys(const std::string& text)
{
    readings r;
    for (char c : text)
        r.push_back(zt_testkey(static_cast<unsigned char>(c)));
    return r;
}

readings join(std::initializer_list<readings> parts)
{
    readings all;
    for (const readings& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

std::string lastconsolline()
{
    char line[ZT_WINBOX_CONSOLLINESIZE + 1];
    zt_winbox_getconsolline(ZT_WINBOX_CONSOLNBLINE - 1, line);
    return line;
}

int g_hookcalls;
// Indexed by the hook's parameter number, so g_slots[3] holds what a hook found in its slot 3. The
// hooks are lambdas without captures, which is why their results go to globals.
int g_slots[6];
void* g_pointer;

int consolemode(zt_tvekcontainer*, zt_tplugin*) { return 1; }

class DialogTest : public ZtGuiTest
{
protected:
    void SetUp() override
    {
        ZtGuiTest::SetUp();
        g_hookcalls = 0;
        std::memset(g_slots, 0, sizeof(g_slots));
        g_pointer = nullptr;
        // Scripts here mostly end on a press, so the button is put up in case an earlier test left
        // it down.
        zt_mouse_setleftbutton(0);
        pattern();
        // Taken after pattern(), so that run compares against the picture the dialog was opened
        // over.
        before = screen();
    }
    // Runs the dialog over the readings; true when it used them all and the screen under its
    // window came back byte for byte.
    bool run(const readings& input, const std::function<void()>& dialog)
    {
        // An empty script also proves that the dialog did not wait, because asking for input with
        // none left throws zt_testinputend.
        zt_scriptedinput scripted(input);
        dialog();
        return scripted.remaining() == 0 && screen() == before;
    }
    std::string before;
};

TEST_F(DialogTest, RequestAnswersOkOrCancelOnly)
{
    struct answer
    {
        const char* what;
        readings input;
        int result;
        const char* printed;
    };
    // The third case needs the Ok press after the close button: closing does not answer the
    // request, which goes on waiting.
    const answer cases[] = {
        {"Ok", click(2, 60), 0, "Ok."},
        {"Cancel", click(256, 60), -1, "Cancel."},
        {"closing, then Ok", join({closebutton(286), click(2, 60)}), 0, "Ok."},
    };
    for (const answer& c : cases) {
        // 99 is neither answer, so a result that was not assigned cannot pass for one.
        int result = 99;
        EXPECT_TRUE(run(c.input, [&] { result = zt_winbox_request("Save the level?", kX, kY); })) << c.what;
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(lastconsolline(), c.printed) << c.what;
        char line[ZT_WINBOX_CONSOLLINESIZE + 1];
        // The question is printed before the answer, so it sits one place above the newest line.
        zt_winbox_getconsolline(ZT_WINBOX_CONSOLNBLINE - 2, line);
        EXPECT_STREQ(line, "Save the level?") << "the message shows through the console";
        // The scroll position leaves the eight newest lines on show: 500 - 8 = 492.
        EXPECT_EQ(ptr_twinbox.consolscroll, ZT_WINBOX_CONSOLNBLINE - 8);
    }
}

TEST_F(DialogTest, RequestWithoutWindowAnswersOk)
{
    // Inserted directly, not through hook(), because the test needs the handle to take it out
    // again halfway.
    zt_tplugincallback* console = zt_plugin_callbackinsert("zt_driver_isconsolemodecb", consolemode);
    EXPECT_TRUE(run({}, [] { EXPECT_EQ(zt_winbox_request("Quit?", -1, -1), 0); }));
    EXPECT_EQ(lastconsolline(), "Ok.");
    EXPECT_FALSE(output().printed("Quit?")) << "console mode prints Ok. alone";
    zt_plugin_callbackdelete(console);
    zt_winbox_uninstall();
    // Without this the "Ok." of the first request would satisfy the last check.
    output().clear();
    EXPECT_TRUE(run({}, [] { EXPECT_EQ(zt_winbox_request("Quit?", -1, -1), 0); })) << "no toolkit: no wait";
    EXPECT_TRUE(output().printed("Ok."));
}

TEST_F(DialogTest, HooksTakeTheDialogsArguments)
{
    hook(
        "zt_winbox_requestcb", +[](zt_tvekcontainer*, zt_tplugin*) {
            g_pointer = zt_plugin_callbackgetvoidparameter(0);
            g_slots[1] = zt_plugin_callbackgetintparameter(1);
            g_slots[2] = zt_plugin_callbackgetintparameter(2);
            // A non-zero result from the hook becomes the answer of zt_winbox_request, and no
            // window opens.
            return 7;
        });
    hook(
        "zt_winbox_modifycb", +[](zt_tvekcontainer*, zt_tplugin*) {
            g_slots[3] = zt_plugin_callbackgetintparameter(3);
            // Slot 1 carries the edited value both ways: 4 goes in, 5 is written back and reaches
            // the caller's variable.
            zt_plugin_callbacksetintparameter(1, zt_plugin_callbackgetintparameter(1) + 1);
            return 0;
        });
    hook(
        "zt_winbox_floatmodifycb", +[](zt_tvekcontainer*, zt_tplugin*) {
            // Slot 3 is the maximum, though the function takes it as its sixth argument after x
            // and y: 1.25 * 2 gives the 2.5 checked below.
            zt_plugin_callbacksetfloatparameter(1, zt_plugin_callbackgetfloatparameter(3) * 2);
            return 0;
        });
    hook(
        "zt_winbox_installprogresscb", +[](zt_tvekcontainer*, zt_tplugin*) -> void* { return &g_hookcalls; });
    hook(
        "zt_winbox_systemcb", +[](zt_tvekcontainer*, zt_tplugin*) { return ++g_hookcalls; });
    const char text[] = "Go?";
    int32_t value = 4;
    float f = 0;
    EXPECT_TRUE(run({}, [&] {
        EXPECT_EQ(zt_winbox_request(text, 11, 12), 7);
        EXPECT_EQ(zt_winbox_modify("Count", &value, 0, 9, 1, 2), 5);
        zt_winbox_floatmodify("Scale", &f, 1, 2, 0.5f, 1.25f);
        EXPECT_EQ(zt_winbox_installprogress(0, 0), static_cast<void*>(&g_hookcalls));
        // The hook returns 1 here yet the call gives 0, so its result is not passed on.
        EXPECT_EQ(zt_winbox_system(), 0);
    }));
    // Compares addresses, not text: the hook must receive the caller's own pointer.
    EXPECT_EQ(g_pointer, text);
    EXPECT_EQ(g_slots[1], 11);
    EXPECT_EQ(g_slots[2], 12);
    EXPECT_EQ(g_slots[3], 9) << "modify's slot 3 is max";
    EXPECT_EQ(value, 5);
    EXPECT_EQ(f, 2.5f);
    EXPECT_EQ(g_hookcalls, 1);
}

TEST_F(DialogTest, InputThatRunsOutEndsTheRun)
{
    // The press lands at (629, 658), on no button, so the request keeps waiting until the script
    // is empty.
    zt_scriptedinput scripted(click(300, 300));
    EXPECT_THROW(zt_winbox_request("Wait", kX, kY), zt_testinputend);
}

// The bar's row above the percentage text, in client pixels of the progress window.
constexpr int kBarRow = 33;

struct ProgressCase
{
    int value;
    int barlength; // pixels from client x 26
    const char* percent;
};

TEST_F(DialogTest, ProgressBarAndPercentage)
{
    zt_twbwindow* w = zt_winbox_installprogress(kX, kY);
    ASSERT_NE(w, nullptr);
    // 256 is the full value and 512 pixels the full bar, so 128 fills 256. 300 is held to the full
    // bar and -5 to none. All cases share one window, so -5 coming after 300 also checks that a
    // longer bar is wiped.
    const ProgressCase cases[] = {{128, 256, "50"}, {300, 512, "100"}, {-5, 0, "0"}, {1, 1, "0"}, {256, 512, "100"}};
    // Shows the window with no bar yet, so that the row read next is a baseline. Comparing with it
    // finds the bar without knowing its colours.
    zt_winbox_windowdisplay(w);
    std::vector<int> empty;
    for (int x = 0; x < 560; x++)
        empty.push_back(pixel(26 + x, 55 + kBarRow));
    for (const ProgressCase& c : cases) {
        // One reading goes with one presented frame: a second frame would throw, and none would
        // leave the reading over.
        zt_scriptedinput scripted({zt_testmove(0, 0)});
        zt_winbox_progress(w, "Loading", 0, c.value);
        EXPECT_EQ(scripted.remaining(), 0) << "one frame presented";
        int first = -1, last = -1;
        for (int x = 0; x < 560; x++)
            if (pixel(26 + x, 55 + kBarRow) != empty[x]) {
                first = first < 0 ? x : first;
                last = x;
            }
        // The bar starts 26 pixels into the client, or first stays at -1 if nothing changed.
        EXPECT_EQ(first, c.barlength > 0 ? 26 : -1) << c.value;
        EXPECT_EQ(first < 0 ? 0 : last - first + 1, c.barlength) << c.value;
    }
    zt_winbox_uninstallprogress(w);
    EXPECT_EQ(screen(), before);
}

TEST_F(DialogTest, ProgressInConsoleModePrintsThePercentage)
{
    hook("zt_driver_isconsolemodecb", consolemode);
    const struct
    {
        int value;
        const char* line;
    } cases[] = {
        {64, "25 per cent - Loading"}, {256, "100 per cent - Loading"}, {INT32_MAX, "838860799 per cent - Loading"}};
    // The percentage is value * 100 / 256, rounded down: 64 gives 25. It is not held to 100 here,
    // and INT32_MAX * 100 does not fit in 32 bits, so the last case fails if the product is formed
    // in an int.
    for (const auto& c : cases) {
        zt_winbox_progress(nullptr, "Loading", 0, c.value);
        EXPECT_EQ(lastconsolline(), c.line);
    }
}

// Integer, text and bit-field editors at (kX, kY), driven by scripted presses and keys.
TEST_F(DialogTest, IntegerEditorKeepsOkAndClosingButNotCancel)
{
    // 250 is above the maximum of 100, so the cases that keep the input end at 100, while Cancel
    // gives back the starting 7.
    const readings typed = join({click(2, 2), keys("250\r")});
    struct run_
    {
        const char* what;
        readings input;
        int32_t result;
    } cases[] = {
        {"typed and Ok, clamped to max", join({typed, click(3, 14)}), 100},
        {"typed and Cancel", join({typed, click(106, 14)}), 7},
        {"typed and closed", join({typed, closebutton(136)}), 100},
    };
    for (const auto& c : cases) {
        int32_t value = 7;
        EXPECT_TRUE(run(c.input, [&] { zt_winbox_modify("Count", &value, 0, 100, kX, kY); })) << c.what;
        EXPECT_EQ(value, c.result) << c.what;
    }
}

TEST_F(DialogTest, FloatEditorClampsWhatIsTyped)
{
    // Home, delete what stands there, type 3: the input shows 1 at once, and closing keeps it.
    readings input = join({click(2, 1), {zt_testkey(2)}});
    // Twenty deletes are more than the printed value needs, so the test does not depend on how
    // many digits 0.5 is shown with.
    for (int i = 0; i < 20; i++)
        input.push_back(zt_testkey(4));
    input = join({input, keys("3\r"), closebutton(136)});
    float value = 0.5f;
    EXPECT_TRUE(run(input, [&] { zt_winbox_floatmodify("ignored", &value, kX, kY, 0.0f, 1.0f); }));
    EXPECT_EQ(value, 1.0f);
}

TEST_F(DialogTest, TextEditorsCancelRestoresButStaysOpen)
{
    using editor = void (*)(const char*, char*, int, int);
    // The typed text goes in after what is there, so "hello" becomes "helloabc". The "\r" is the
    // Enter key that ends the typing.
    const readings typed = join({click(2, 2), keys("abc\r")});
    struct run_
    {
        const char* what;
        readings input;
        const char* result;
    } cases[] = {
        {"typed and Ok", join({typed, click(2, 14)}), "helloabc"},
        {"typed, Cancel, Ok", join({typed, click(234, 14), click(2, 14)}), "hello"},
        {"typed and closed", join({typed, closebutton(264)}), "helloabc"},
    };
    // Both editors have the same signature and must behave alike, so one table serves for both.
    for (editor edit : {zt_winbox_stringmodify, zt_winbox_passwordmodify})
        for (const auto& c : cases) {
            // Filled afresh for each case, since the editors write into the caller's buffer.
            char text[512] = "hello";
            EXPECT_TRUE(run(c.input, [&] { edit("Name", text, kX, kY); })) << c.what;
            EXPECT_STREQ(text, c.result) << c.what;
        }
}

TEST_F(DialogTest, BitFieldEditor)
{
    const readings ok = click(1, 89), cancel = click(100, 89), none = click(22, 89), all = click(45, 89),
                   invert = click(64, 89);
    struct run_
    {
        const char* what;
        readings input;
        uint32_t result;
    } cases[] = {
        {"Invert", join({invert, ok}), 0xFFFFFFFAu},
        {"All, then Cancel", join({all, cancel, ok}), 5},
        {"None", join({none, ok}), 0},
        {"bit 1 clicked", join({click(2 + 32, 2), ok}), 7},
        {"bit 31 clicked, then closed", join({click(2 + 96, 2 + 70), closebutton(130)}), 0x80000005u},
    };
    for (const auto& c : cases) {
        uint32_t value = 5;
        EXPECT_TRUE(run(c.input, [&] { zt_winbox_idmodify("Flags", &value, kX, kY); })) << c.what;
        EXPECT_EQ(value, c.result) << c.what;
    }
}

TEST_F(DialogTest, EditorsWithoutToolkitKeepTheirValues)
{
    zt_winbox_uninstall();
    int32_t value = 3;
    uint32_t bits = 5;
    float f = 0.25f;
    char text[512] = "kept";
    // No readings are supplied, so each call has to return at once without asking for input.
    EXPECT_TRUE(run({}, [&] {
        zt_winbox_modify("Count", &value, 0, 9, -1, -1);
        zt_winbox_idmodify("Flags", &bits, -1, -1);
        zt_winbox_floatmodify("Scale", &f, -1, -1, 0, 1);
        zt_winbox_stringmodify("Name", text, -1, -1);
        zt_winbox_system();
        EXPECT_EQ(zt_winbox_installprogress(-1, -1), nullptr);
    }));
    EXPECT_EQ(value, 3);
    EXPECT_EQ(bits, 5u);
    EXPECT_EQ(f, 0.25f);
    EXPECT_STREQ(text, "kept");
}

// The system window, centred: a client of 514 x 464 pixels at (69, 44).
int sx(int layout) { return 69 + 2 * layout + 3; }
int sy(int layout) { return 44 + 2 * layout + 3; }
readings systemclick(int x, int y) { return {zt_testmove(sx(x), sy(y)), zt_testpress(sx(x), sy(y))}; }

TEST_F(DialogTest, SystemWindowToConsoleAndBack)
{
    hook(
        "zt_winbox_consolcb", +[](zt_tvekcontainer*, zt_tplugin*) {
            g_slots[0] = zt_plugin_callbackgetintparameter(0);
            return ++g_hookcalls;
        });
    // The first click opens the console, which the hook stands in for, and the second ends the
    // system window.
    zt_scriptedinput scripted(join({systemclick(226, 219), systemclick(2, 219)}));
    std::vector<int> opened;
    // The "Freememory" gauge starts inside its black box at client (6, 304): white for the part
    // of the memory that is free, black beyond.
    scripted.onflush([&](int frame) {
        opened.push_back(g_hookcalls);
        // Read during the flush so that the figures match the frame being checked.
        const uint64_t total = zt_lowmem_gettotal(), used = total - zt_lowmem_getfree();
        // The gauge is 250 units of two pixels, and the used share is converted to whole units
        // before it is taken off. With half the memory used, 2 * (250 - 125) leaves 250 white
        // pixels.
        const int white = 2 * (250 - zt_str_floattoint(250.0f * static_cast<float>(used) / static_cast<float>(total)));
        EXPECT_EQ(pixel(69 + 6, 44 + 304), 0xFFFF) << frame;
        EXPECT_EQ(pixel(69 + 6 + white - 1, 44 + 304), 0xFFFF) << frame;
        EXPECT_EQ(pixel(69 + 6 + white, 44 + 304), 0x0000) << frame;
    });
    zt_winbox_system();
    EXPECT_EQ(scripted.remaining(), 0);
    EXPECT_EQ(g_hookcalls, 1) << "the console window ran once";
    EXPECT_EQ(g_slots[0], -1) << "centred";
    // Each showing presents two frames: the pointer moved onto the button, then pressed.
    EXPECT_EQ(opened, (std::vector<int>{0, 0, 1, 1})) << "the window shown before the console and again after it";
    EXPECT_EQ(screen(), before);
}

TEST_F(DialogTest, ScreenSelectorListsTheModes)
{
    // Static so that the hook can reach it without a capture; it outlives the test, so it is
    // cleared before use.
    static std::vector<std::string> lines;
    lines.clear();
    hook(
        "zt_winbox_addselectcb", +[](zt_tvekcontainer*, zt_tplugin*) {
            lines.push_back(static_cast<const char*>(zt_plugin_callbackgetvoidparameter(1)));
            return 0;
        });
    hook(
        "zt_winbox_selectcb", +[](zt_tvekcontainer*, zt_tplugin*) {
            // Returning 0 from this hook ends the selection without a window, so the test needs no
            // scripted input.
            g_slots[5] = zt_plugin_callbackgetintparameter(5);
            g_pointer = zt_plugin_callbackgetvoidparameter(0);
            return 0;
        });
    EXPECT_EQ(zt_winbox_screenselect(-1, -1), 0);
    // Stops before lines[0] is read if the hook did not receive one line for each mode.
    ASSERT_EQ(static_cast<int>(lines.size()), zt_screen_getnbmode());
    std::string first = std::to_string(zt_screen_getmodesizex(0)) + " * " + std::to_string(zt_screen_getmodesizey(0)) +
                        " * " + std::to_string(zt_screen_getmodebitpixel(0)) + " " + zt_screen_getmodedrivername(0);
    EXPECT_EQ(lines[0], first);
    EXPECT_EQ(g_slots[5], 1) << "sorted by text";
    EXPECT_STREQ(static_cast<const char*>(g_pointer), "Select video mode");
}
} // namespace
