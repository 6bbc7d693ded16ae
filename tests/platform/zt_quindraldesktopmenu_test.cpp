// The desktop's commands reached through its menus and its tree: the base closed from the File
// menu, the cursor mode switched twice, a path saved and a link removed from the Edit submenus
// and from a graph's context menu, the 3D cursor moved by a press in the view, the lists sorted
// before a redraw, the project closed at the end, and a project named on the command line that
// opens the desktop with its first level.
#include "engine/core/zt_str.hpp"
#include "engine/editors/leveleditor/zt_baseed.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/level/zt_actor.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/shell/zt_quindraldesktopwork.hpp"
#include "engine/world/zt_path.hpp"
#include "engine/world/zt_pathfind.hpp"
#include "tests/platform/zt_quindraldesktoptest.hpp"

#include <array>
#include <string>
#include <vector>

namespace {
using DesktopMenu = ZtDesktopTest;
using strings = std::vector<std::string>;

// Rows and entries are counted from 0, from the top of each menu.
constexpr int kPathRow = 7, kPathSave = 5;
constexpr int kPathfindRow = 6, kPathfindUnlinkSingle = 12;
constexpr int kGraphUnlinkSingle = 8; // in a graph line's context menu
constexpr int kFirstGraphLine = 19;   // under "  - Pathfind", with Project, Base, World, Scene open
constexpr const char kSaveProject[] = "Do you want to save your project and level?";

// The texts of the tree's item lines (every line that is no node).
strings itemlines()
{
    strings items;
    zt_quindral_walktree([&](const zt_tquindraltreeline& line) {
        if (line.kind != zt_tquindraltreekind::node)
            items.emplace_back(line.text);
        return false;
    });
    return items;
}

// Returned by value, so a test can keep the position and compare it after the cursor has moved on.
std::array<float, 3> cursor() { return {ptr_tbaseed.cursorpos[0], ptr_tbaseed.cursorpos[1], ptr_tbaseed.cursorpos[2]}; }

void setcursor(float x, float y, float z)
{
    ptr_tbaseed.cursorpos[0] = x;
    ptr_tbaseed.cursorpos[1] = y;
    ptr_tbaseed.cursorpos[2] = z;
}

TEST_F(DesktopMenu, CloseBaseLeavesNoBaseAndNoBaseLines)
{
    zt_tbase* base = zt_base_new();
    zt_base_setname(base, "Level");
    zt_base_insertmodel(base, "Tree");
    zt_baseed_setptrbase(base);
    zt_str_copy(ptr_tbaseed.basename, "level.bse");
    for (int node : {ZT_QUINDRAL_TREEBASENAME, ZT_QUINDRAL_TREEBASEMODEL})
        ptr_tquindral.treeopen[node] = 1;
    // Declines the first quit request and accepts the second, so one run of the desktop is
    // observed both before and after the menu command.
    answers() = {-1, 0};
    std::vector<strings> items;
    std::vector<zt_tbase*> bases;
    atquit() = [&] {
        items.push_back(itemlines());
        bases.push_back(zt_baseed_getptrbase());
    };
    // The two entries expected below also show that closing the base asks no question, as each
    // request would add one.
    run(join({quit(), bar(kFile, kCloseBaseRow), quit()}));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0], (strings{"    Level", "    Tree, lod=0, anim=0)"}));
    // Just the address is compared; the base itself is gone by now.
    EXPECT_EQ(bases[0], base);
    EXPECT_TRUE(items[1].empty());
    EXPECT_EQ(bases[1], nullptr);
    EXPECT_STREQ(ptr_tbaseed.basename, "");
}

TEST_F(DesktopMenu, ChangeCursorTwiceComesBackAndPutsTheCursorAtTheOriginEachTime)
{
    const int before = zt_baseed_getcursormode();
    setcursor(5.0f, 6.0f, 7.0f);
    answers() = {-1, 0};
    std::vector<int> modes;
    std::vector<std::array<float, 3>> cursors;
    atquit() = [&] {
        modes.push_back(zt_baseed_getcursormode());
        cursors.push_back(cursor());
        // Moves the cursor off the origin again after it is recorded. Otherwise the second change
        // of mode would find it there already and the check would prove nothing.
        setcursor(8.0f, 9.0f, 10.0f);
    };
    run(join({bar(kView, kChangeCursorRow), quit(), bar(kView, kChangeCursorRow), quit()}));
    EXPECT_EQ(modes, (std::vector<int>{before ^ 1, before}));
    const std::array<float, 3> origin{0.0f, 0.0f, 0.0f};
    EXPECT_EQ(cursors, (std::vector<std::array<float, 3>>{origin, origin}));
}

TEST_F(DesktopMenu, PressInTheViewMovesTheCursorInCursorModeAndRedraws)
{
    struct press
    {
        int mode;
        bool moved;
        int views; // the 3D view's draws before the quit request
    };
    for (const press& c : {press{1, true, 2}, press{0, false, 1}}) {
        // A new base for each round, because the desktop frees the one it holds when it ends.
        zt_baseed_setptrbase(zt_base_new());
        zt_baseed_setcursormode(c.mode);
        setcursor(1000.0f, 2000.0f, 3000.0f);
        // SetUp clears this counter once per test, not once per round.
        views() = 0;
        int seen = -1;
        std::array<float, 3> at{};
        atquit() = [&] {
            seen = views();
            at = cursor();
        };
        // Near the bottom right corner, away from the menu bar at the top and the tree at the
        // left.
        const int x = zt_screen_getsizex() - 100, y = zt_screen_getsizey() - 100;
        run(join({{zt_testpress(x, y), zt_testmove(x, y)}, quit()}));
        EXPECT_EQ(at != (std::array<float, 3>{1000.0f, 2000.0f, 3000.0f}), c.moved) << c.mode;
        // One draw comes without any move of the cursor; the moved cursor adds the second.
        EXPECT_EQ(seen, c.views) << c.mode;
    }
}

TEST_F(DesktopMenu, ListsAreSortedBeforeTheyAreDrawn)
{
    zt_tbase* base = zt_base_new();
    zt_base_insertmodel(base, "Tree");
    for (const char* name : {"Zoe", "Adam", "Mia"})
        zt_base_insertactor(base, name, 0, 0.0f, 0.0f, 0.0f, 0, 0, 0);
    zt_baseed_setptrbase(base);
    // The model node stays closed, so the actors are the only item lines.
    ptr_tquindral.treeopen[ZT_QUINDRAL_TREEBASEACTOR] = 1;
    strings items;
    atquit() = [&] { items = itemlines(); };
    run(quit());
    EXPECT_EQ(items, (strings{"    Adam(Tree)", "    Mia(Tree)", "    Zoe(Tree)"}));
}

TEST_F(DesktopMenu, PathSubmenuSavesTheChosenPath)
{
    zt_tbase* base = zt_base_new();
    for (const char* name : {"first", "second"}) {
        zt_tpath* path = zt_path_new();
        zt_path_setname(path, name);
        for (int k = 0; k < 3; k++)
            zt_path_insertkey(path, k);
        zt_base_insertpath(base, path);
    }
    zt_baseed_setptrbase(base);
    // Index 1 picks "second". Both paths have three keys, so it is the name in the loaded file
    // that tells which one was saved.
    lists().choices = {1};
    lists().files = {"route.pth"};
    run(join({submenu(kEdit, kPathRow, kPathSave), quit()}));
    EXPECT_EQ(lists().titles, (strings{"Select path"}));
    EXPECT_EQ(lists().shown, (std::vector<strings>{{"first", "second"}}));
    zt_tpath* saved = zt_path_load("route.pth");
    ASSERT_NE(saved, nullptr);
    EXPECT_STREQ(zt_path_getname(saved), "second");
    EXPECT_EQ(zt_path_getnbkey(saved), 3);
    // The loaded copy belongs to the test; the two paths in the base go with the desktop.
    zt_path_free(saved);
}

TEST_F(DesktopMenu, UnlinkSingleRemovesOneLinkOfTheChosenGraph)
{
    // Two graphs of three nodes linked both ways along 0-1-2; node 1 links to 0, then to 2.
    using links = std::vector<std::vector<int32_t>>;
    // Entry n holds the targets of node n's links, in link order.
    const links whole{{1}, {0, 2}, {1}};
    struct way
    {
        const char* what;
        readings input;
        std::vector<int> choices;
    };
    // The submenu asks for graph, node and link, and index 1 each time means graph "b", node 1 and
    // its link to node 2. The context menu is opened on the line of "b", so the graph is already
    // known and two choices are enough.
    const way ways[] = {
        {"submenu", submenu(kEdit, kPathfindRow, kPathfindUnlinkSingle), {1, 1, 1}},
        {"context menu", context(kFirstGraphLine + 1, kGraphUnlinkSingle), {1, 1}},
    };
    for (const way& w : ways) {
        zt_tbase* base = zt_base_new();
        for (const char* name : {"a", "b"}) {
            zt_tpathfind* graph = zt_pathfind_new();
            zt_pathfind_setname(graph, name);
            for (int k = 0; k < 3; k++)
                zt_pathfind_insertnode(graph);
            for (auto [from, to] : {std::pair{0, 1}, {1, 0}, {1, 2}, {2, 1}})
                zt_pathfind_linknode(graph, from, to, 10.0f);
            zt_base_insertpathfind(base, graph);
        }
        zt_baseed_setptrbase(base);
        ptr_tquindral.treeopen[ZT_QUINDRAL_TREEBASEPATHFIND] = 1;
        // Forgets the lists of the first way, so the second is checked against its own.
        lists() = tlists{};
        lists().choices = w.choices;
        std::vector<links> graphs;
        // The links are copied out during the quit request, because the base and its graphs are
        // freed before run returns.
        atquit() = [&] {
            for (int g = 0; g < 2; g++) {
                zt_tpathfind* graph = zt_base_getindexedpathfind(base, g);
                links nodes(3);
                for (int n = 0; n < 3; n++)
                    for (int k = 0; k < zt_pathfind_getnodenblink(graph, n); k++)
                        nodes[n].push_back(zt_pathfind_getnodelink(graph, n, k));
                graphs.push_back(nodes);
            }
        };
        run(join({w.input, quit()}));
        ASSERT_EQ(graphs.size(), 2u) << w.what;
        EXPECT_EQ(graphs[0], whole) << w.what;
        // One direction goes: node 1 loses its link to 2, while node 2 keeps its link to 1.
        EXPECT_EQ(graphs[1], (links{{1}, {0}, {1}})) << w.what;
        // After the removal the node list comes up once more; the choices have run out by then,
        // which counts as a cancel and ends the command.
        EXPECT_EQ(lists().shown.back(), (strings{"node0", "node1", "node2"})) << w.what << ": asked again";
    }
}

TEST_F(DesktopMenu, TheEndClosesTheProjectAfterAskingToSaveIt)
{
    ptr_tbaseed.projectfield = zt_field_new();
    zt_field_insertkey(ptr_tbaseed.projectfield, "level0", "level.bse", "string");
    // Yes to quitting, then no to saving.
    answers() = {0, -1};
    run(quit());
    EXPECT_EQ(lists().requests, (strings{"Do you want to quit Quindral?", kSaveProject}));
    EXPECT_EQ(ptr_tbaseed.projectfield, nullptr);
    // A size of 0 stands for a file that was not written.
    EXPECT_EQ(zt_file_getsize("level.bse"), 0) << "not saved";
}

TEST_F(DesktopMenu, ProjectOnTheCommandLineOpensTheDesktopWithItsFirstLevel)
{
    zt_file_createdirectory("game");
    zt_tbase* level = zt_base_new();
    zt_base_setname(level, "Stage");
    zt_base_insertmodel(level, "Tree");
    zt_base_save(level, "game/stage.bse");
    zt_base_free(level);
    ptr_tbaseed.projectfield = zt_field_new();
    zt_field_insertkey(ptr_tbaseed.projectfield, "level0", "stage.bse", "string");
    // This level is listed in the project but has no file; the test never opens it.
    zt_field_insertkey(ptr_tbaseed.projectfield, "level1", "other.bse", "string");
    ASSERT_EQ(zt_baseed_saveproject("game/demo.prj"), 0);
    // Drops the project from memory, so what the desktop shows must come from the saved file.
    zt_baseed_freeproject();

    zt_sys_setcommandline("game/demo.prj");
    lists().choices = {0};
    answers() = {0, -1};
    ptr_tquindral.treeopen[ZT_QUINDRAL_TREEBASENAME] = 1;
    std::string line = "unset", project, folder;
    strings items;
    // Runs for both requests, and the second run overwrites the first. The values checked below
    // are therefore those at the question about saving, when the project and its level are still
    // open.
    atquit() = [&] {
        line = zt_sys_getcommandline();
        items = itemlines();
        project = ptr_tbaseed.projectname;
        folder = ptr_tbaseed.workingdir;
    };
    run(quit());
    // The desktop empties the command line once it has taken the project from it.
    EXPECT_EQ(line, "");
    EXPECT_EQ(lists().titles, (strings{"Select level"}));
    EXPECT_EQ(lists().shown, (std::vector<strings>{{"stage.bse", "other.bse"}}));
    EXPECT_EQ(items, (strings{"    Stage"}));
    EXPECT_EQ(project, "demo.prj");
    // Just the folder's last four characters are compared, whatever path leads up to it.
    EXPECT_EQ(folder.substr(folder.size() - 4), "game") << folder;
    EXPECT_EQ(lists().requests, (strings{"Do you want to quit Quindral?", kSaveProject}));
}
} // namespace
