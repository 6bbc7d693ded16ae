// The desktop's loop driven by scripted mouse presses: console mode, the quit request, the
// renderer switch, the tree's "Zoom" button, node clicks that redraw only the tree, the name of
// the open world edited from its line, and what the desktop's end releases and saves.
#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/editors/leveleditor/zt_baseed.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/level/zt_actor.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/world/zt_world3d.hpp"
#include "tests/platform/zt_quindraldesktoptest.hpp"

#include <string>
#include <vector>

namespace {
using DesktopLoop = ZtDesktopTest;

TEST_F(DesktopLoop, ConsoleModeRunsTheScriptToolsAndBuildsNoMenu)
{
    hook(
        "zt_driver_isconsolemodecb", +[](zt_tvekcontainer*, zt_tplugin*) { return 1; });
    // The console's input has ended.
    hook(
        "zt_driver_inputconsolcb", +[](zt_tvekcontainer*, zt_tplugin*) { return -1; });
    zt_scriptedinput scripted; // any wait for input would end the test
    zt_quindral_main();
    EXPECT_EQ(ptr_tquindral.menubar, nullptr);
    EXPECT_EQ(ptr_tquindral.treewindow, nullptr);
    EXPECT_TRUE(output().printed("Quindral Zt compiler"));
    EXPECT_EQ(asked(), 0);
}

TEST_F(DesktopLoop, QuitAnsweredNoKeepsRunningAndTheEndReleasesAndSaves)
{
    zt_baseed_setptrbase(zt_base_new());
    zt_baseed_setptrworld3d(zt_world3d_new("Hall"));
    zt_baseed_setptrscn3d(zt_scn3d_new());
    for (char* name : {ptr_tbaseed.basename, ptr_tbaseed.world3dname, ptr_tbaseed.scn3dname})
        zt_str_copy(name, "named.bse");
    answers() = {-1, 0};
    bool running = false;
    atquit() = [&] { running = ptr_tquindral.menubar != nullptr && ptr_tquindral.treewindow != nullptr; };
    run(join({quit(), quit()}));
    EXPECT_EQ(asked(), 2);
    EXPECT_TRUE(running);
    EXPECT_EQ(ptr_tquindral.menubar, nullptr);
    EXPECT_EQ(ptr_tquindral.treewindow, nullptr);
    EXPECT_EQ(zt_baseed_getptrbase(), nullptr);
    EXPECT_EQ(zt_baseed_getptrworld3d(), nullptr);
    EXPECT_EQ(zt_baseed_getptrscn3d(), nullptr);
    for (const char* name : {ptr_tbaseed.basename, ptr_tbaseed.world3dname, ptr_tbaseed.scn3dname})
        EXPECT_STREQ(name, "");
    EXPECT_GT(zt_file_getsize("quindral.fld"), 0);
}

TEST_F(DesktopLoop, ChangeRenderSwitchesWireframeAndZbuffer)
{
    struct render
    {
        const char* before; // null: the key is missing
        const char* after;
    };
    const render cases[] = {
        {"zbuffer", "wireframe"}, {"WIREFRAME", "zbuffer"}, {"wireFrame", "zbuffer"},
        {"other", "wireframe"},   {nullptr, "wireframe"},
    };
    for (const render& c : cases) {
        zt_tfield* field = zt_sys_getfield();
        if (c.before != nullptr)
            zt_field_setnamedkeyvalue(field, "render_mode", c.before);
        else
            zt_field_deletekey(field, zt_field_getkeyindex(field, "render_mode"));
        run(join({bar(kView, kChangeRenderRow), quit()}));
        EXPECT_STREQ(zt_field_getnamedkeyvalue(zt_sys_getfield(), "render_mode"), c.after)
            << (c.before ? c.before : "none");
    }
}

TEST_F(DesktopLoop, ZoomWidensTheTreeAndMovesTheView)
{
    int x = 0, y = 0;
    control("Zoom", &x, &y);
    int left = 0, wide = 0;
    atquit() = [&] {
        left = ptr_tbaseed.viewleft;
        wide = ptr_tquindral.treewide;
    };
    EXPECT_EQ(ptr_tbaseed.viewleft, 184);
    run(join({{zt_testpress(x + 4, y + 4), zt_testmove(x + 4, y + 4)}, quit()}));
    EXPECT_EQ(left, 320);
    EXPECT_EQ(wide, 1);
    ptr_tquindral.treewide = 0;
}

TEST_F(DesktopLoop, NodeClickRedrawsOnlyTheTree)
{
    // The 3D view is drawn in the first pass and after a command, not after a node's flip.
    struct click
    {
        const char* what;
        readings input;
        int views;
        int basic;
    };
    const click cases[] = {
        {"node", treeline(1), 1, 1},
        {"node twice", join({treeline(1), treeline(1)}), 1, 0},
        {"command", bar(kView, kChangeRenderRow), 2, 0},
    };
    for (const click& c : cases) {
        views() = 0;
        ptr_tquindral.treeopen[ZT_QUINDRAL_TREEBASIC] = 0;
        int seen = -1;
        atquit() = [&] { seen = views(); };
        run(join({c.input, quit()}));
        EXPECT_EQ(seen, c.views) << c.what;
        EXPECT_EQ(ptr_tquindral.treeopen[ZT_QUINDRAL_TREEBASIC], c.basic) << c.what;
    }
}

TEST_F(DesktopLoop, WorldNameEditedFromItsLineAndItsContextMenu)
{
    hook(
        "zt_winbox_stringmodifycb", +[](zt_tvekcontainer*, zt_tplugin*) {
            char* text = static_cast<char*>(zt_plugin_callbackgetvoidparameter(1));
            zt_str_append(text, "+");
            return 0;
        });
    zt_baseed_setptrworld3d(zt_world3d_new("Hall"));
    ptr_tquindral.treeopen[ZT_QUINDRAL_TREEWORLDNAME] = 1;
    std::string name;
    atquit() = [&] { name = zt_world3d_getname(zt_baseed_getptrworld3d()); };
    // Line 21 is the world's name under "- World" and "  - Name"; its context menu has one
    // entry, "Rename", in the first row of the menu rolled out at the pointer.
    readings context = treeline(21, true);
    const int x = context[0].x, y = context[0].y;
    context.insert(context.begin() + 1, {zt_testmove(x + 20, y + 13), zt_testpress(x + 20, y + 13)});
    run(join({treeline(21), context, quit()}));
    EXPECT_EQ(name, "Hall++");
}
TEST_F(DesktopLoop, ContextMenuOfAnItemWorksOnThatItem)
{
    zt_tbase* base = zt_base_new();
    zt_base_insertmodel(base, "Tree");
    for (const char* name : {"First", "Second", "Third"})
        zt_base_insertactor(base, name, 0, 0.0f, 0.0f, 0.0f, 0, 0, 0);
    zt_baseed_setptrbase(base);
    ptr_tquindral.treeopen[ZT_QUINDRAL_TREEBASEACTOR] = 1;
    std::vector<std::string> actors;
    atquit() = [&] {
        for (int32_t i = 0; i < zt_base_getnbactor(base); i++)
            actors.emplace_back(zt_base_getindexedactor(base, i)->name);
    };
    // Lines 13 to 15 are the actors under "  - Actor"; "Delete" is the first entry of their menu.
    readings context = treeline(14, true);
    const int x = context[0].x, y = context[0].y;
    context.insert(context.begin() + 1, {zt_testmove(x + 20, y + 13), zt_testpress(x + 20, y + 13)});
    run(join({context, quit()}));
    EXPECT_EQ(actors, (std::vector<std::string>{"First", "Third"}));
}
} // namespace
