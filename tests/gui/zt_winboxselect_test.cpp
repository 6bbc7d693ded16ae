/*
 * Drives the list windows and the tree selector with scripted pointer input and checks what they
 * answer, what they write to the caller's id and text, and what they leave behind. Lines for the
 * list windows are first added to a global list, which a run then consumes, so the tests add them
 * again before each run. Scroll positions are global too and outlast a window. A second group
 * replaces the operations by hooks and checks which argument arrives in which slot. The tree tests
 * use a hook in place of the text editor to see each document shown, then repeat a run in the real
 * window.
 */
#include "engine/core/zt_lowmem.hpp"
#include "engine/files/zt_texteditor.hpp"
#include "engine/gui/zt_winboxselect.hpp"
#include "engine/gui/zt_winboxtexteditor.hpp"
#include "tests/support/zt_guitest.hpp"
#include "tests/support/zt_scriptedinput.hpp"

#include <string>
#include <utility>
#include <vector>

namespace {
using readings = std::vector<zt_testreading>;

// There is no ready-made reading for the middle button, so this starts from a plain move, which
// leaves the other buttons up.
zt_testreading middlepress(int x, int y)
{
    zt_testreading r = zt_testmove(x, y);
    r.middle = true;
    return r;
}

// A negative delta scrolls towards the end of the list: -3 moves it 12 lines down in the scroll
// test.
zt_testreading wheel(int x, int y, int delta)
{
    zt_testreading r = zt_testmove(x, y);
    r.wheel = delta;
    return r;
}

// A click: the pointer arrives with the buttons up, then the left button goes down.
void click(readings& input, int x, int y)
{
    input.push_back(zt_testmove(x, y));
    input.push_back(zt_testpress(x, y));
}

// Where the centred list windows put their rows and buttons on the 640 x 528 screen. The
// Selector's client (640 x 412 pixels) starts at (6, 70), its white box at (10, 86); the List
// selector's (356 x 194) at (148, 179), its box at (152, 183). Rows are 12 pixels from 3 below
// the box's top.
struct listgeometry
{
    int boxx, boxy;
    int closex, closey; // the header's close button
    // Any point well inside the row would do; 50 pixels keeps clear of the box's left edge.
    int rowx() const { return boxx + 50; }
    // This aims at the middle of the row, 6 of its 12 pixels down. Row 1 of the Selector is at 86
    // + 3 + 12 + 6 = 107.
    int rowy(int r) const { return boxy + 3 + 12 * r + 6; }
};
constexpr listgeometry kSelectorAt = {10, 86, 632, 50};
constexpr listgeometry kListAt = {152, 183, 500, 160};
// Screen coordinates of the button that accepts the input's text. They hold for the centred
// window, like the two tables above.
constexpr int kSelectButtonX = 590, kSelectButtonY = 462;

class SelectTest : public ZtGuiTest
{
protected:
    void SetUp() override
    {
        ZtGuiTest::SetUp();
        // The pending lines and both scroll positions are global, so a test could otherwise start
        // with what an earlier one left there.
        zt_winbox_freeselect();
        ptr_twinbox.selectfirst = ptr_twinbox.listselectfirst = 0;
    }
    // The third argument of addselect is the same for each line, because no test here looks at it.
    static void add(const std::vector<std::pair<int, const char*>>& lines)
    {
        for (const auto& [id, text] : lines)
            zt_winbox_addselect(id, text, 0xFFFF);
    }
    // The script lives for the length of one run. A position of -1, -1 asks for the centred
    // window, on which the click coordinates depend.
    int select(const readings& input, int flags = 0)
    {
        zt_scriptedinput scripted(input);
        return zt_winbox_select("Pick one", &id, text, -1, -1, flags);
    }
    int listselect(const readings& input, int flags = 0)
    {
        zt_scriptedinput scripted(input);
        return zt_winbox_listselect(&id, text, -1, -1, flags);
    }
    // Both start with values that no run is expected to produce by itself, so a test can tell a
    // result that was written from one left alone.
    int id = 99;
    char text[512] = "kept";
};

TEST_F(SelectTest, SortedListShowsTextOrderAndAnswersInsertionNumbers)
{
    struct row
    {
        int r;
        int index, id;
        const char* text;
    };
    // Row r on the screen must give the line that was added as number index. The texts come in as
    // b, a, c, so row 0 shows "a", which was added second and answers 1.
    const row rows[] = {{0, 1, 20, "a"}, {1, 0, 10, "b"}, {2, 2, 30, "c"}};
    for (const row& c : rows) {
        // The lines are added again in each round because the run before has emptied the list.
        add({{10, "b"}, {20, "a"}, {30, "c"}});
        readings input;
        click(input, kSelectorAt.rowx(), kSelectorAt.rowy(c.r));
        // The flag of 1 asks for the sorted list; the next test leaves it at 0.
        EXPECT_EQ(select(input, 1), c.index) << c.text;
        EXPECT_EQ(id, c.id) << c.text;
        EXPECT_STREQ(text, c.text);
        EXPECT_EQ(ptr_twinbox.nbselect, 0) << "a window consumes the list";
    }
    // With no readings in the script, a run that waited for input would end in an exception, so
    // the plain answer shows that no wait took place. The id is still set, to 0.
    EXPECT_EQ(select({}), -1) << "an empty list answers at once, without reading input";
    EXPECT_EQ(id, 0);
}

TEST_F(SelectTest, UnsortedListKeepsTheOrderOfAddition)
{
    add({{10, "b"}, {20, "a"}});
    readings input;
    // Row 0 is "b" here, the first line added, although "a" sorts before it.
    click(input, kSelectorAt.rowx(), kSelectorAt.rowy(0));
    EXPECT_EQ(select(input), 0);
    EXPECT_STREQ(text, "b");
}

TEST_F(SelectTest, SelectButtonAnswersTheInputsText)
{
    add({{10, "first"}, {20, "second"}});
    readings input;
    click(input, kSelectButtonX, kSelectButtonY);
    // The button answers -1, the same as closing the window. The text tells them apart: it is kept
    // here and emptied when the window is closed.
    std::strcpy(text, "typed");
    EXPECT_EQ(select(input), -1);
    EXPECT_EQ(id, 0);
    EXPECT_STREQ(text, "typed") << "the caller's text starts the input";
    EXPECT_EQ(ptr_twinbox.nbselect, 0);

    add({{10, "first"}, {20, "second"}});
    // The move comes first so that the pointer is over the row before the middle button goes down.
    // The middle press does not end the run, which is why the click on the button still follows.
    input = {zt_testmove(kSelectorAt.rowx(), kSelectorAt.rowy(1)),
             middlepress(kSelectorAt.rowx(), kSelectorAt.rowy(1))};
    click(input, kSelectButtonX, kSelectButtonY);
    EXPECT_EQ(select(input), -1);
    EXPECT_STREQ(text, "second") << "a middle press copies the row into the input";
}

TEST_F(SelectTest, ClosingEitherWindowEmptiesTheTextAndFreesTheList)
{
    struct window
    {
        const char* name;
        listgeometry at;
        bool list;
    };
    // One loop for both windows keeps their rules for closing the same; at supplies the position
    // of the close button and list picks the call.
    for (const window& w : {window{"Selector", kSelectorAt, false}, window{"List selector", kListAt, true}}) {
        add({{10, "one"}});
        readings input;
        click(input, w.at.closex, w.at.closey);
        // Both results are set again in each round, since the run before has already overwritten
        // them.
        std::strcpy(text, "kept");
        id = 99;
        EXPECT_EQ(w.list ? listselect(input) : select(input), -1) << w.name;
        EXPECT_EQ(id, 0) << w.name;
        EXPECT_STREQ(text, "") << w.name;
        EXPECT_EQ(ptr_twinbox.nbselect, 0) << w.name;
    }
}

TEST_F(SelectTest, ListSelectorChoosesARow)
{
    add({{10, "one"}, {20, "two"}});
    readings input;
    // Row 1 is at 183 + 3 + 12 + 6 = 204 on the screen, the second line added, so the answer is 1
    // with the id 20.
    click(input, kListAt.rowx(), kListAt.rowy(1));
    EXPECT_EQ(listselect(input), 1);
    EXPECT_EQ(id, 20);
    EXPECT_STREQ(text, "two");
}

TEST_F(SelectTest, EachWindowKeepsItsScrollPositionClampedToTheNextList)
{
    // Forty lines are more than enough to scroll 12 down without reaching the end, so nothing is
    // clamped in the first run.
    std::vector<std::pair<int, const char*>> many;
    for (int i = 0; i < 40; i++)
        many.emplace_back(i, "line");
    add(many);
    // The wheel moves the target 12 lines down; the inertia of the displays follows it.
    readings input = {zt_testmove(kSelectorAt.rowx(), kSelectorAt.rowy(0)),
                      wheel(kSelectorAt.rowx(), kSelectorAt.rowy(0), -3)};
    // The displayed position approaches its target over several frames. These idle readings give
    // it the time to arrive; a press made too early would hit a line before number 12.
    for (int i = 0; i < 8; i++)
        input.push_back(zt_testmove(kSelectorAt.rowx(), kSelectorAt.rowy(0)));
    // No arrival is needed before this press, as the pointer has been resting on the row with the
    // buttons up.
    input.push_back(zt_testpress(kSelectorAt.rowx(), kSelectorAt.rowy(0)));
    EXPECT_EQ(select(input), 12);
    EXPECT_EQ(ptr_twinbox.selectfirst, 12);

    // The stored position of 12 lies beyond a list of 5, so it is brought back to the last line,
    // number 4, and row 0 shows "e".
    add({{0, "a"}, {1, "b"}, {2, "c"}, {3, "d"}, {4, "e"}});
    input.clear();
    click(input, kSelectorAt.rowx(), kSelectorAt.rowy(0));
    EXPECT_EQ(select(input), 4) << "clamped to the last line";
    EXPECT_STREQ(text, "e");

    // With a shared position, the clamping would show "b" in row 0. The answer 0 shows that this
    // window still starts at the top.
    add({{0, "a"}, {1, "b"}});
    input.clear();
    click(input, kListAt.rowx(), kListAt.rowy(0));
    EXPECT_EQ(listselect(input), 0) << "the List selector keeps its own position";
}

// A run that ends while the list waits (input that runs out, or none that can come in compil)
// takes its window and the pending lines with it.
TEST_F(SelectTest, InputThatRunsOutEndsTheRun)
{
    readings input;
    add({{10, "one"}});
    click(input, kSelectorAt.rowx(), kSelectorAt.rowy(0));
    EXPECT_EQ(select(input), 0);
    // The baseline is taken after a complete run and before the next line is added. The
    // interrupted run therefore has to give back that line as well as its window to reach the same
    // number.
    const int blocks = zt_lowmem_getnbusedblock();
    add({{10, "one"}});
    // The one reading lies away from the rows and chooses nothing, so the next wait finds the
    // script empty and throws.
    EXPECT_THROW(select({zt_testmove(300, 500)}), zt_testinputend);
    EXPECT_EQ(ptr_twinbox.nbselect, 0);
    EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks) << "as after a run that ended with a choice";
}

TEST_F(SelectTest, WithoutTheToolkitTheListStays)
{
    add({{10, "one"}});
    zt_winbox_uninstall();
    EXPECT_EQ(zt_winbox_select("t", &id, text, -1, -1, 0), -1);
    EXPECT_EQ(zt_winbox_listselect(&id, text, -1, -1, 0), -1);
    EXPECT_EQ(ptr_twinbox.nbselect, 1);
    EXPECT_STREQ(text, "kept");
    // Neither call consumed the list, so the line is released here.
    zt_winbox_freeselect();
}

// The comparison answers 1 when the first text is not before the second, and 0 otherwise. Equal
// texts count as 1, as "Abc" and "aBC" show, and a text sorts before a longer one that starts with
// it.
TEST(SelectSort, OrdersByTextWithoutCase)
{
    struct pair
    {
        const char *a, *b;
        int after;
    };
    const pair cases[] = {{"b", "a", 1}, {"a", "b", 0}, {"Abc", "aBC", 1}, {"ab", "abc", 0}, {"abc", "ab", 1}};
    for (const pair& c : cases) {
        // The entries are zeroed and just their texts filled in, so the result can't come from an
        // id or from the order of addition.
        zt_twinboxselect a{}, b{};
        std::strcpy(a.text, c.a);
        std::strcpy(b.text, c.b);
        EXPECT_EQ(zt_winbox_sortselect(&a, &b, nullptr), c.after) << c.a << " " << c.b;
    }
}

// ---------------------------------------------------------------- hooks

std::vector<std::string> g_slots;

// Slots follow the order of the call's arguments: title, id, text, x, y, flags. Slot 1 is skipped
// when recording because it is an output, filled with 42 for the caller's id.
int selecthook(zt_tvekcontainer*, zt_tplugin*)
{
    g_slots = {static_cast<const char*>(zt_plugin_callbackgetvoidparameter(0)),
               static_cast<const char*>(zt_plugin_callbackgetvoidparameter(2)),
               std::to_string(zt_plugin_callbackgetintparameter(3)),
               std::to_string(zt_plugin_callbackgetintparameter(4)),
               std::to_string(zt_plugin_callbackgetintparameter(5))};
    zt_plugin_callbacksetintparameter(1, 42);
    return 7;
}

// Without a title, the arguments move down by one slot, and the id to be written is in slot 0.
int listselecthook(zt_tvekcontainer*, zt_tplugin*)
{
    g_slots = {static_cast<const char*>(zt_plugin_callbackgetvoidparameter(1)),
               std::to_string(zt_plugin_callbackgetintparameter(2)),
               std::to_string(zt_plugin_callbackgetintparameter(3)),
               std::to_string(zt_plugin_callbackgetintparameter(4))};
    zt_plugin_callbacksetintparameter(0, 43);
    return 8;
}

int addselecthook(zt_tvekcontainer*, zt_tplugin*)
{
    g_slots = {std::to_string(zt_plugin_callbackgetintparameter(0)),
               static_cast<const char*>(zt_plugin_callbackgetvoidparameter(1))};
    return 0;
}

// Its address is what counts: it stands for a tree owned by the host, and the hooks check that the
// same pointer comes back to them.
zt_twinboxtree g_hosttree;

// This hook answers with a pointer, unlike the others, which return an int.
void* createtreehook(zt_tvekcontainer*, zt_tplugin*) { return &g_hosttree; }

int addtreehook(zt_tvekcontainer*, zt_tplugin*)
{
    g_slots = {zt_plugin_callbackgetvoidparameter(0) == &g_hosttree ? "tree" : "other",
               std::to_string(zt_plugin_callbackgetintparameter(1)),
               static_cast<const char*>(zt_plugin_callbackgetvoidparameter(2)),
               std::to_string(zt_plugin_callbackgetintparameter(3))};
    return 5;
}

// The id is written through slot 2 here, since the tree and the title come before it.
int treeselecthook(zt_tvekcontainer*, zt_tplugin*)
{
    g_slots = {zt_plugin_callbackgetvoidparameter(0) == &g_hosttree ? "tree" : "other",
               static_cast<const char*>(zt_plugin_callbackgetvoidparameter(1)),
               static_cast<const char*>(zt_plugin_callbackgetvoidparameter(3)),
               std::to_string(zt_plugin_callbackgetintparameter(4)),
               std::to_string(zt_plugin_callbackgetintparameter(5))};
    zt_plugin_callbacksetintparameter(2, 44);
    return 9;
}

int closetreehook(zt_tvekcontainer*, zt_tplugin*)
{
    g_slots = {zt_plugin_callbackgetvoidparameter(0) == &g_hosttree ? "tree" : "other"};
    return 6;
}

using HookTest = SelectTest;

// The returned values and ids differ from hook to hook (7 with 42, 8 with 43, 9 with 44, then 5
// and 6), so a call that reached the wrong hook would be noticed.
TEST_F(HookTest, HooksTakeTheListAndTreeOperations)
{
    // Each hook replaces the whole recording, so it has to be compared before the next call is
    // made.
    g_slots.clear();
    zt_plugin_callbackinsert("zt_winbox_addselectcb", addselecthook);
    zt_plugin_callbackinsert("zt_winbox_selectcb", selecthook);
    zt_plugin_callbackinsert("zt_winbox_listselectcb", listselecthook);
    zt_plugin_callbackinsert("zt_winbox_createtreeselectcb", createtreehook);
    zt_plugin_callbackinsert("zt_winbox_addtreeselectcb", addtreehook);
    zt_plugin_callbackinsert("zt_winbox_treeselectcb", treeselecthook);
    zt_plugin_callbackinsert("zt_winbox_closetreeselectcb", closetreehook);

    zt_winbox_addselect(3, "line", 0x1234);
    EXPECT_EQ(g_slots, (std::vector<std::string>{"3", "line"}));
    EXPECT_EQ(ptr_twinbox.nbselect, 0) << "the list is not touched";

    // The hooks leave the text alone, which is why "in" is expected again in the recordings of the
    // two later selectors.
    std::strcpy(text, "in");
    EXPECT_EQ(zt_winbox_select("title", &id, text, 11, 12, 1), 7);
    EXPECT_EQ(g_slots, (std::vector<std::string>{"title", "in", "11", "12", "1"}));
    EXPECT_EQ(id, 42);
    EXPECT_EQ(zt_winbox_listselect(&id, text, 13, 14, 0), 8);
    EXPECT_EQ(g_slots, (std::vector<std::string>{"in", "13", "14", "0"}));
    EXPECT_EQ(id, 43);

    zt_twinboxtree* tree = zt_winbox_createtreeselect();
    EXPECT_EQ(tree, &g_hosttree);
    EXPECT_EQ(zt_winbox_addtreeselect(tree, 4, "node", -1), 5);
    EXPECT_EQ(g_slots, (std::vector<std::string>{"tree", "4", "node", "-1"}));
    EXPECT_EQ(zt_winbox_treeselect(tree, "Tree", &id, text, 15, 16), 9);
    EXPECT_EQ(g_slots, (std::vector<std::string>{"tree", "Tree", "in", "15", "16"}));
    EXPECT_EQ(id, 44);
    // Closing must reach the hook too, as the tree is a static object and not one that could be
    // freed.
    EXPECT_EQ(zt_winbox_closetreeselect(tree), 6);
    EXPECT_EQ(g_slots, (std::vector<std::string>{"tree"}));
}

// ---------------------------------------------------------------- tree selector

// A tree of root 1 "A", child 2 "B" of 1, child 3 "C" of 2.
class TreeTest : public ZtGuiTest
{
protected:
    void SetUp() override
    {
        ZtGuiTest::SetUp();
        tree = zt_winbox_createtreeselect();
        ASSERT_NE(tree, nullptr);
        // Adding answers the id that was passed. A parent has to be there before its children, and
        // -1 makes a root.
        EXPECT_EQ(zt_winbox_addtreeselect(tree, 1, "A", -1), 1);
        EXPECT_EQ(zt_winbox_addtreeselect(tree, 2, "B", 1), 2);
        EXPECT_EQ(zt_winbox_addtreeselect(tree, 3, "C", 2), 3);
    }
    // The tree is closed while the base fixture is still set up.
    void TearDown() override
    {
        zt_winbox_closetreeselect(tree);
        ZtGuiTest::TearDown();
    }
    zt_twinboxtree* tree = nullptr;
    int id = 99;
    char text[512] = "";
};

// The text editor replaced by a hook that records each document it is shown and points at the
// next cell of a script; a cell of -1, -1 leaves the window.
struct pointing
{
    // The cell with number n, as column and line, is the answer to the document with number n in
    // shown.
    std::vector<std::pair<int, int>> cells;
    std::vector<std::vector<std::string>> shown;
};
pointing g_pointing;

int pointhook(zt_tvekcontainer*, zt_tplugin*)
{
    // The editor's hook finds the document in slot 1.
    auto* document = static_cast<zt_ttexteditor*>(zt_plugin_callbackgetvoidparameter(1));
    std::vector<std::string> lines;
    for (int i = 0; i < zt_winbox_texteditorgetnbline(document); i++) {
        char* line = nullptr;
        zt_winbox_texteditorgetline(document, &line, nullptr, nullptr, i);
        lines.emplace_back(line);
    }
    // The document is recorded before the script is looked at, so the one on which the run is left
    // appears in shown as well.
    g_pointing.shown.push_back(lines);
    const size_t n = g_pointing.shown.size() - 1;
    // Running out of cells also leaves the window, so a selector that shows more documents than
    // expected ends instead of repeating forever.
    if (n >= g_pointing.cells.size() || g_pointing.cells[n].first < 0)
        return 0;
    // The selector learns the chosen place from the editor's startup cursor; returning 1 tells it
    // that there is one.
    zt_winbox_texteditorsetstartupcursor(g_pointing.cells[n].first, g_pointing.cells[n].second);
    return 1;
}

using lines = std::vector<std::string>;

TEST_F(TreeTest, MarkersOpenAndCloseBranchesAndTheTextChooses)
{
    // Each level indents by two columns. In "  + B" the marker is in column 2 and the text in
    // column 4, so the cell (4, 1) chooses B instead of opening it. The answer 1 is its place in
    // the tree, and 2 is its id.
    g_pointing = {{{0, 0}, {4, 1}}, {}};
    zt_plugin_callbackinsert("zt_winbox_texteditorcb", pointhook);
    EXPECT_EQ(zt_winbox_treeselect(tree, "Tree", &id, text, -1, -1), 1);
    EXPECT_EQ(id, 2);
    EXPECT_STREQ(text, "B");
    EXPECT_EQ(g_pointing.shown, (std::vector<lines>{{"+ A"}, {"- A", "  + B"}}));
}

TEST_F(TreeTest, ClosingABranchClosesTheBranchesInside)
{
    // Open A, open B, point below the lines, close A, open A, leave.
    g_pointing = {{{0, 0}, {2, 1}, {0, 7}, {0, 0}, {0, 0}, {-1, -1}}, {}};
    zt_plugin_callbackinsert("zt_winbox_texteditorcb", pointhook);
    EXPECT_EQ(zt_winbox_treeselect(tree, "Tree", &id, text, -1, -1), -1);
    EXPECT_EQ(id, 0);
    const std::vector<lines> expected = {
        {"+ A"}, {"- A", "  + B"}, {"- A", "  - B", "      C"}, {"- A", "  - B", "      C"}, {"+ A"}, {"- A", "  + B"}};
    EXPECT_EQ(g_pointing.shown, expected);
}

TEST_F(TreeTest, ChildrenGoUnderEveryNodeOfTheParentId)
{
    // Two nodes now share the id 2, so "D" is added under both and gives two nodes. With the
    // parent 77 nothing is added, yet the id is returned all the same, so the answer doesn't tell
    // whether a node was made.
    EXPECT_EQ(zt_winbox_addtreeselect(tree, 2, "B2", 1), 2);
    EXPECT_EQ(zt_winbox_addtreeselect(tree, 5, "D", 2), 5);
    EXPECT_EQ(zt_winbox_addtreeselect(tree, 6, "none", 77), 6) << "no parent: nothing added";
    struct node
    {
        int index, id, level;
        const char* text;
    };
    // Nodes stay in the order of addition and index repeats their place, while level is the depth
    // below the root. This is not the order on the screen: the "D" under B comes after "B2" here.
    const node expected[] = {{0, 1, 0, "A"},  {1, 2, 1, "B"}, {2, 3, 2, "C"},
                             {3, 2, 1, "B2"}, {4, 5, 2, "D"}, {5, 5, 2, "D"}};
    ASSERT_EQ(tree->nbnode, 6);
    for (int i = 0; i < 6; i++) {
        EXPECT_EQ(tree->node[i].index, expected[i].index);
        EXPECT_EQ(tree->node[i].id, expected[i].id);
        EXPECT_EQ(tree->node[i].level, expected[i].level);
        EXPECT_STREQ(tree->node[i].text, expected[i].text);
    }
}

TEST_F(TreeTest, EmptyTreeAndNoToolkit)
{
    zt_twinboxtree* empty = zt_winbox_createtreeselect();
    // An empty script makes any wait for input throw, so the answers below prove that no window
    // was run.
    zt_scriptedinput none;
    EXPECT_EQ(zt_winbox_treeselect(empty, "Tree", &id, text, -1, -1), -1) << "no window for an empty tree";
    EXPECT_EQ(zt_winbox_treeselect(nullptr, "Tree", &id, text, -1, -1), -1);
    EXPECT_EQ(zt_winbox_addtreeselect(nullptr, 1, "A", -1), -1);
    // This tree is closed while the toolkit is still installed.
    zt_winbox_closetreeselect(empty);
    zt_winbox_uninstall();
    EXPECT_EQ(zt_winbox_createtreeselect(), nullptr);
    EXPECT_EQ(zt_winbox_addtreeselect(tree, 1, "A", -1), -1);
    EXPECT_EQ(zt_winbox_treeselect(tree, "Tree", &id, text, -1, -1), -1);
    // The refused addition must leave the existing tree with its three nodes.
    EXPECT_EQ(tree->nbnode, 3);
    // The toolkit is installed again so that TearDown finds it when it closes the tree.
    ASSERT_EQ(zt_testwinbox_install(true), 0);
}

// The tree in the text editor window, centred: 48 columns and 36 rows make a client of 432 x 488
// pixels with its menu bar at (110, 32), whose text starts at (117, 55) in cells of 8 x 12.
constexpr int kTextX = 117, kTextY = 55;
int cellx(int column) { return kTextX + 8 * column + 2; }
int celly(int line) { return kTextY + 12 * line + 5; }

TEST_F(TreeTest, ScriptedRunInTheEditorWindow)
{
    readings input;
    click(input, cellx(0), celly(0)); // opens A
    click(input, cellx(0), celly(5)); // below the lines: the window opens again
    click(input, cellx(5), celly(1)); // on B's text
    zt_scriptedinput scripted(input);
    EXPECT_EQ(zt_winbox_treeselect(tree, "Tree", &id, text, -1, -1), 1);
    EXPECT_EQ(id, 2);
    EXPECT_STREQ(text, "B");
    // With no reading left over, each of the three clicks was used, so the run did not end on an
    // earlier one.
    EXPECT_EQ(scripted.remaining(), 0);
    // The open state is kept in the tree itself and is still there after the window has gone.
    EXPECT_EQ(tree->node[0].open, 1);
}

TEST_F(TreeTest, LeavingTheEditorWindowAnswersNothing)
{
    readings input;
    click(input, 535, 20); // the header's close button
    // Unlike the list windows, which empty the text when closed, the tree selector leaves it as it
    // was and sets just the id to 0.
    std::strcpy(text, "kept");
    zt_scriptedinput scripted(input);
    EXPECT_EQ(zt_winbox_treeselect(tree, "Tree", &id, text, -1, -1), -1);
    EXPECT_EQ(id, 0);
    EXPECT_STREQ(text, "kept");
}

TEST_F(TreeTest, InputThatRunsOutEndsTheRun)
{
    // The pointer arrives on A's marker but never presses, so the run is still waiting when the
    // script ends, and the exception has to pass through the selector to the caller.
    zt_scriptedinput scripted({zt_testmove(cellx(0), celly(0))});
    EXPECT_THROW(zt_winbox_treeselect(tree, "Tree", &id, text, -1, -1), zt_testinputend);
}
} // namespace
