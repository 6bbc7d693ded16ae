// The debugger window, driven by scripted input at every stop of a script.
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/gui/zt_winboxfont.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/script/zt_vekclass.hpp"
#include "engine/script/zt_vekhash.hpp"
#include "engine/script/zt_vektools.hpp"
#include "tests/support/zt_guitest.hpp"
#include "tests/support/zt_scriptedinput.hpp"
#include "tests/support/zt_vekbuilder.hpp"

#include <cstring>
#include <string>
#include <vector>

namespace {
using readings = std::vector<zt_testreading>;

// What the selection hooks saw: the lines added, the titles shown, and the pixels of the stopped
// instruction's colour in each row of the disassembly while a selection was shown.
std::vector<std::string> g_lines;
std::vector<std::string> g_titles;
std::vector<std::vector<int>> g_highlight;
int g_choice = -1;

// The client origin of the centred debugger window (client 638 x 454 pixels).
int originx() { return (zt_screen_getsizex() - 638) / 2 + zt_bitmap_getsizex(ptr_twinbox.winborderleft); }
int originy()
{
    const int header = zt_bitmap_getsizey(ptr_twinbox.winbutton);
    return (zt_screen_getsizey() - 454 - header) / 2 + header;
}

// A pixel near the stopped instruction's colour (0xC400, red 24 and green 32 of 31 and 63): the
// glyphs are drawn through the font picture, which may round the channels.
bool current(uint16_t pixel)
{
    const int red = pixel >> 11, green = (pixel >> 5) & 63, blue = pixel & 31;
    return red >= 20 && green >= 24 && green <= 40 && blue <= 4;
}

std::vector<int> highlightrows()
{
    std::vector<int> rows(31);
    const auto* screen = static_cast<const uint16_t*>(zt_screen_getbuffer());
    const int left = originx() + 4 + 3, top = originy() + 22 + 3;
    for (int row = 0; row < 31; row++)
        for (int y = top + 12 * row; y < top + 12 * row + 12; y++)
            for (int x = left; x < left + 75 * 8 && x < zt_screen_getsizex(); x++)
                rows[static_cast<size_t>(row)] += current(screen[y * zt_screen_getsizex() + x]);
    return rows;
}

int addselect(zt_tvekcontainer*, zt_tplugin*)
{
    g_lines.emplace_back(static_cast<const char*>(zt_plugin_callbackgetvoidparameter(1)));
    return 0;
}

int selectline(zt_tvekcontainer*, zt_tplugin*)
{
    g_titles.emplace_back(static_cast<const char*>(zt_plugin_callbackgetvoidparameter(0)));
    g_highlight.push_back(highlightrows());
    zt_plugin_callbacksetintparameter(1, g_choice);
    return g_choice;
}

class DebuggerWindow : public ZtGuiTest
{
protected:
    void SetUp() override
    {
        ZtGuiTest::SetUp();
        zt_vek_install();
        zt_sys_setdebugmode(1);
        zt_vek_createregisters();
        zt_vek_createstacks(256, 256);
        g_lines.clear();
        g_titles.clear();
        g_highlight.clear();
        g_choice = -1;
    }
    void TearDown() override
    {
        ptr_tvekcontainer.nbclass = 0;
        ptr_tvekcontainer.vekclass = nullptr;
        zt_vek_uninstall();
        ZtGuiTest::TearDown();
    }

    // A script whose instruction 1 hands a null table to a binding, on source line 2; the
    // subroutine s sets $d3 to 4, then 5.
    zt_tvek* faulty(zt_vekbuilder& b)
    {
        b.add("mov $d1,1").add("callcfunction const::zt_hashtable_free,0").add("mov $d1,2").add("gosub const::s");
        b.add("mov $d2,3").add("end 0").label("s").add("mov $d3,4").add("mov $d3,5").add("ret");
        zt_tvek* vekclass = b.build();
        zt_str_copy(vekclass->name, "probe");
        b.bindnative(1, reinterpret_cast<void*>(zt_ghashtable_free), ZT_VEK_TYPEINT);
        registry[0] = vekclass;
        ptr_tvekcontainer.vekclass = registry;
        ptr_tvekcontainer.nbclass = 1;
        return vekclass;
    }
    // Runs the script over the readings; the registers d1, d2 and d3 at its end.
    std::vector<int> run(zt_tvek* vekclass, const readings& input)
    {
        zt_vekd(1).i = zt_vekd(2).i = zt_vekd(3).i = 0;
        zt_scriptedinput scripted(input);
        EXPECT_EQ(zt_vek_execute(vekclass, 0, 0, nullptr, 0.0f), 0);
        EXPECT_EQ(scripted.remaining(), 0);
        return {zt_vekd(1).i, zt_vekd(2).i, zt_vekd(3).i};
    }

    // A click at a point of the client: the pointer arrives, then the left button goes down.
    static readings click(int x, int y)
    {
        return {zt_testmove(originx() + x, originy() + y), zt_testpress(originx() + x, originy() + y)};
    }
    // The buttons along the bottom, at row 428 of the client.
    static readings button(const std::string& name)
    {
        const std::pair<const char*, int> buttons[] = {{"Run", 4},         {"Trace into", 42}, {"Trace over", 136},
                                                       {"Terminate", 230}, {"Memory", 316},    {"Consol", 378},
                                                       {"Registers", 440}};
        for (const auto& [text, x] : buttons)
            if (name == text)
                return click(x + 4, 428 + 5);
        return {};
    }
    // An entry of the "Debug" menu: its title, then the entry's row in the drop-down.
    static readings menu(int row)
    {
        readings r = click(10, 5);
        const readings entry = click(25, 16 + 10 + 12 * row + 5);
        r.insert(r.end(), entry.begin(), entry.end());
        return r;
    }
    static readings join(std::initializer_list<readings> parts)
    {
        readings all;
        for (const readings& p : parts)
            all.insert(all.end(), p.begin(), p.end());
        return all;
    }

    zt_tvek* registry[2] = {};
};

TEST_F(DebuggerWindow, TheButtonsStepAndRunTheScript)
{
    zt_vekbuilder b;
    zt_tvek* vekclass = faulty(b);
    pattern();
    const std::string before = screen();
    // Stopped before instruction 2: trace into stops at the gosub, trace over it stops after
    // the subroutine, run finishes.
    EXPECT_EQ(run(vekclass, join({button("Trace into"), button("Trace over"), button("Run")})),
              (std::vector<int>{2, 3, 5}));
    EXPECT_EQ(screen(), before);
    EXPECT_EQ(run(vekclass, button("Terminate")), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(screen(), before);
}

TEST_F(DebuggerWindow, QuitAndTheCloseBoxRunTheScriptOn)
{
    zt_vekbuilder b;
    zt_tvek* vekclass = faulty(b);
    EXPECT_EQ(run(vekclass, menu(2)), (std::vector<int>{2, 3, 5}));
    // The close box ends the frame's header on the right.
    const int closex = (zt_screen_getsizex() - 638) / 2 + 638 + 12 - 20;
    const int closey = originy() - zt_bitmap_getsizey(ptr_twinbox.winbutton) + 5;
    EXPECT_EQ(run(vekclass, {zt_testmove(closex, closey), zt_testpress(closex, closey)}), (std::vector<int>{2, 3, 5}));
}

TEST_F(DebuggerWindow, RegistersAndAnotherClass)
{
    zt_vekbuilder b;
    zt_tvek* vekclass = faulty(b);
    zt_vekbuilder ob;
    ob.add("nop").add("end 0");
    zt_tvek* other = ob.build();
    zt_str_copy(other->name, "other");
    registry[1] = other;
    ptr_tvekcontainer.nbclass = 2;
    hook("zt_winbox_addselectcb", addselect);
    hook("zt_winbox_selectcb", selectline);
    g_choice = 1;
    EXPECT_EQ(run(vekclass, join({button("Registers"), menu(0), button("Registers"), button("Run")})),
              (std::vector<int>{2, 3, 5}));
    EXPECT_EQ(g_titles, (std::vector<std::string>{"View registers", "Select class", "View registers"}));
    // The stopped instruction is row 15, the only one in its colour, until another class shows.
    ASSERT_EQ(g_highlight.size(), 3u);
    for (int row = 0; row < 31; row++)
        EXPECT_EQ(g_highlight[0][static_cast<size_t>(row)] > 0, row == 15) << row;
    for (int row = 0; row < 31; row++)
        EXPECT_EQ(g_highlight[2][static_cast<size_t>(row)], 0) << row;
    // One line per variable, then the classes.
    const int variables = zt_vek_getnbvariable();
    ASSERT_EQ(static_cast<int>(g_lines.size()), 2 * variables + 2);
    EXPECT_EQ(g_lines[static_cast<size_t>(variables)], "probe");
    EXPECT_EQ(g_lines[static_cast<size_t>(variables) + 1], "other");
    auto has = [](const std::string& line) {
        for (const std::string& l : g_lines)
            if (l == line)
                return true;
        return false;
    };
    EXPECT_TRUE(has("$d1=(int)1"));
}

TEST_F(DebuggerWindow, MemoryOpensTheMemoryEditorAndGoesOn)
{
    zt_vekbuilder b;
    zt_tvek* vekclass = faulty(b);
    // The memory editor, centred (client 598 x 376): its close box, and the grey of its second
    // byte column, which the debugger's window does not have.
    const int header = zt_bitmap_getsizey(ptr_twinbox.winbutton);
    const int closex = (zt_screen_getsizex() - 598) / 2 + 598 + 12 - 20;
    const int closey = (zt_screen_getsizey() - 376 - header) / 2 + 5;
    const int greyx = (zt_screen_getsizex() - 598) / 2 + zt_bitmap_getsizex(ptr_twinbox.winborderleft) + 4 + 2 +
                      2 * zt_winbox_getfontsizex(1);
    const int greyy = (zt_screen_getsizey() - 376 - header) / 2 + header + 30 + 3;
    const int grey = ((240 >> 3) << 11) | ((240 >> 2) << 5) | (240 >> 3);
    int shown = 0;
    zt_scriptedinput scripted(
        join({button("Memory"), {zt_testmove(closex, closey), zt_testpress(closex, closey)}, button("Run")}));
    scripted.onflush([&](int) {
        for (int y = greyy; y < greyy + 24; y++)
            shown += static_cast<const uint16_t*>(zt_screen_getbuffer())[y * zt_screen_getsizex() + greyx] == grey;
    });
    EXPECT_EQ(zt_vek_execute(vekclass, 0, 0, nullptr, 0.0f), 0);
    EXPECT_EQ(scripted.remaining(), 0);
    EXPECT_GT(shown, 0);
}

TEST_F(DebuggerWindow, InputThatRunsOutEndsTheRun)
{
    zt_vekbuilder b;
    zt_tvek* vekclass = faulty(b);
    zt_scriptedinput scripted(button("Consol"));
    EXPECT_THROW(zt_vek_execute(vekclass, 0, 0, nullptr, 0.0f), zt_testinputend);
}
} // namespace
