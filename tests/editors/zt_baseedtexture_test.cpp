// The level editor's windows driven by scripted input, their requests answered by host hooks:
// the texture editor over a base's world pictures, one picture edited in the paint tool, and a
// project graph edited in the graph editor.
#include <deque>
#include <string>
#include <vector>

#include "engine/editors/grapheditor/zt_grapheditor.hpp"
#include "engine/editors/leveleditor/zt_baseed.hpp"
#include "engine/editors/painttool/zt_skeno.hpp"
#include "engine/gui/zt_winboxfont.hpp"
#include "engine/gui/zt_winboxmenu.hpp"
#include "engine/gui/zt_winboxressource.hpp"
#include "engine/image/zt_bitmapconvert.hpp"
#include "engine/image/zt_bitmapdraw.hpp"
#include "engine/image/zt_bitmapfile.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "engine/world/zt_world3d.hpp"
#include "tests/level/zt_basetest.hpp"
#include "tests/support/zt_guitest.hpp"
#include "tests/support/zt_scriptedinput.hpp"

namespace {

using readings = std::vector<zt_testreading>;
using names = std::vector<std::string>;

struct answers
{
    std::deque<int> requests; // Ok when none is left
    names asked;
    names lines;
    names titles;
    int select = -1;
    std::string file; // the file selector's answer
};
answers g_answers;

class BaseedTextureTest : public ZtBaseTestOn<ZtGuiTest>
{
protected:
    void SetUp() override
    {
        ZtBaseTestOn<ZtGuiTest>::SetUp();
        g_answers = answers{};
        zt_baseed_install();
        hook(
            "zt_winbox_requestcb", +[](zt_tvekcontainer*, zt_tplugin*) {
                g_answers.asked.push_back(static_cast<const char*>(zt_plugin_callbackgetvoidparameter(0)));
                if (g_answers.requests.empty())
                    return 0;
                const int answer = g_answers.requests.front();
                g_answers.requests.pop_front();
                return answer;
            });
        hook(
            "zt_winbox_addselectcb", +[](zt_tvekcontainer*, zt_tplugin*) {
                g_answers.lines.push_back(static_cast<const char*>(zt_plugin_callbackgetvoidparameter(1)));
                return 0;
            });
        hook(
            "zt_winbox_selectcb", +[](zt_tvekcontainer*, zt_tplugin*) {
                g_answers.titles.push_back(static_cast<const char*>(zt_plugin_callbackgetvoidparameter(0)));
                return g_answers.select;
            });
        hook(
            "zt_winbox_fileselectcb", +[](zt_tvekcontainer*, zt_tplugin*) {
                zt_str_copy(static_cast<char*>(zt_plugin_callbackgetvoidparameter(2)), g_answers.file.c_str());
                return g_answers.file.empty() ? 0 : 1;
            });
        // The progress window presents frames, which would take readings of the script.
        zt_plugin_callbackinsert(
            "zt_winbox_installprogresscb", +[](zt_tvekcontainer*, zt_tplugin*) -> void* { return nullptr; });
        hook(
            "zt_winbox_progresscb", +[](zt_tvekcontainer*, zt_tplugin*) { return 0; });
        hook(
            "zt_winbox_uninstallprogresscb", +[](zt_tvekcontainer*, zt_tplugin*) { return 0; });
        zt_mouse_setleftbutton(0);
        zt_mouse_setrightbutton(0);
    }

    void TearDown() override
    {
        zt_baseed_uninstall();
        zt_plugin_uninstall();
        zt_plugin_install();
        zt_plugin_callbackinsert("zt_winbox_consolcb", consolwindow);
        ZtBaseTestOn<ZtGuiTest>::TearDown();
    }

    // A world picture of 16 x 16 pixels in one colour.
    void addpicture(const char* name, int red, int green, int blue)
    {
        zt_tbitmap* picture = zt_bitmap_create(name, 16, 16, 24);
        zt_bitmap_drawbox(picture, 0, 0, 16, 16, 255, red, green, blue, 0, 255, 255, 255, 255);
        zt_tmaterial3d* material = zt_material3d_new();
        zt_material3d_setbitmap(material, picture);
        zt_world3d_insertmaterial3d(zt_base_getworld3d(base), material);
    }
    zt_tbitmap* picture(int index)
    {
        return zt_material3d_getbitmap(zt_world3d_getindexedmaterial3d(zt_base_getworld3d(base), index));
    }
    // A press and release on a point of the screen.
    static readings click(int x, int y) { return {zt_testmove(x, y), zt_testpress(x, y)}; }
};

// Where the editor's centred window puts its first box and its header's close button: a window
// made the same way.
struct layout
{
    int boxx, boxy, closex, closey, clientx, clienty;
};
layout texturewindow()
{
    zt_twinboxmenu* menu = zt_winbox_createmenu();
    zt_winbox_addmenu(menu, "File", "Exit");
    zt_tbitmap* client = zt_winbox_windowcreatebitmap("Texture editor", 289, 174, menu, zt_winbox_getcolor1(),
                                                      zt_winbox_getcolor2(), zt_winbox_getcolor3());
    zt_twbwindow* w = zt_winbox_windowcreate("Texture editor", client, menu, 0, -1, -1);
    zt_winbox_windowcreateboxressource(w, "Text0", "", 2, 10, 64, 64, 0);
    const layout l{zt_winbox_windowgetrealposxressource(w, "Text0"),
                   zt_winbox_windowgetrealposyressource(w, "Text0"),
                   zt_winbox_windowgetposx(w) + zt_winbox_windowframewidth(w) - 3,
                   zt_winbox_windowgetposy(w) + 5,
                   zt_winbox_windowgetposx(w) + zt_winbox_windowgetheadsizex(w),
                   zt_winbox_windowgetposy(w) + zt_winbox_windowgetheadsizey(w)};
    zt_winbox_windowkill(w);
    return l;
}

// Box k shows picture k (a new world's first is its "Nullpicture") scaled to 128 x 128 in 16
// bits; boxes stand 69 units (138 pixels) apart. The window closes from its header and leaves
// the pictures as they were.
TEST_F(BaseedTextureTest, TheWindowShowsTheWorldsPicturesInItsBoxes)
{
    addpicture("red", 255, 0, 0);
    addpicture("blue", 0, 0, 255);
    const layout l = texturewindow();
    zt_scriptedinput input(click(l.closex, l.closey));
    std::vector<int> seen;
    input.onflush([&](int) {
        if (seen.empty())
            seen = {pixel(l.boxx + 138 + 2, l.boxy + 2), pixel(l.boxx + 138 + 129, l.boxy + 129),
                    pixel(l.boxx + 276 + 60, l.boxy + 60), pixel(l.boxx + 414 + 60, l.boxy + 60)};
    });
    zt_baseed_textureeditor(base);
    EXPECT_EQ(input.remaining(), 0);
    ASSERT_EQ(seen.size(), 4u) << "a frame was shown";
    EXPECT_EQ(seen[0], static_cast<int>(zt_bitmap_pixelconvert24to16(255, 0, 0)));
    EXPECT_EQ(seen[1], static_cast<int>(zt_bitmap_pixelconvert24to16(255, 0, 0)));
    EXPECT_EQ(seen[2], static_cast<int>(zt_bitmap_pixelconvert24to16(0, 0, 255)));
    EXPECT_NE(seen[3], seen[2]) << "no fourth picture";
    EXPECT_STREQ(picture(1)->name, "red");
}

// Entry row of the window's "File" menu: the title on the bar at the client's top, then the row of
// the drop-down under it, and the release.
readings filemenu(const layout& l, int row)
{
    const int tx = l.clientx + 9, ty = l.clienty + 3;
    const int rx = l.clientx + 25;
    const int ry = l.clienty + zt_winbox_getfontsizey(2) + 4 + 10 + row * zt_winbox_getfontsizey(2) + 3;
    return {zt_testmove(tx, ty), zt_testpress(tx, ty), zt_testmove(rx, ry), zt_testpress(rx, ry), zt_testmove(rx, ry)};
}

constexpr int kImportAll = 0;
constexpr int kExportAll = 1;
constexpr int kStatistic = 2;
constexpr int kExit = 4;

// File "Export all" writes every world picture under its name and the chosen extension; "Import
// all" reads them back into the materials' own pictures and warns of a missing file; "Statistic"
// sums the pictures' memory (the 4-bit line adds 1024 per picture, the 8-bit line 64); "Exit"
// closes the window.
TEST_F(BaseedTextureTest, TheFileMenuExportsImportsAndCounts)
{
    zt_testfolder disc;
    addpicture("red", 255, 0, 0);
    addpicture("blue", 0, 0, 255);
    const layout l = texturewindow();
    readings input;
    for (int row : {kExportAll, kImportAll, kStatistic, kExit}) {
        const readings entry = filemenu(l, row);
        input.insert(input.end(), entry.begin(), entry.end());
    }
    input.pop_back();     // the window is gone before the last release is read
    g_answers.select = 2; // Targa
    g_answers.file = "any";
    zt_tbitmap* red = picture(1);
    {
        zt_scriptedinput scripted(input);
        EXPECT_NO_THROW(zt_baseed_textureeditor(base));
        EXPECT_EQ(scripted.remaining(), 0);
    }
    EXPECT_EQ(g_answers.titles, (names{"Select picture format to export", "Select picture format to import"}));
    EXPECT_EQ(g_answers.lines[2], "Tga - Targa file format");
    EXPECT_EQ(disc.read("red.tga").empty(), false);
    EXPECT_EQ(disc.read("Nullpicture.tga").empty(), false);
    EXPECT_EQ(picture(1), red) << "the material keeps its picture record";
    EXPECT_TRUE(output().printed("Importing textures..."));
    EXPECT_TRUE(output().printed("red.tga"));

    int64_t pixels = 0, count = 0;
    for (int i = 0; i < 3; i++, count++)
        pixels += int64_t{picture(i)->sizex} * picture(i)->sizey;
    EXPECT_TRUE(output().printed("Number of textures: 3"));
    EXPECT_TRUE(output().printed("Texture size 4 bits in video memory: " + std::to_string(pixels / 2 + 1024 * count)))
        << pixels;
    EXPECT_TRUE(output().printed("Texture size 8 bits in video memory: " + std::to_string(pixels + 64 * count)));
    EXPECT_TRUE(output().printed("Texture size 32 bits in video memory: " + std::to_string(pixels * 4)));
    EXPECT_EQ(consolwindows(), 1);
}

// A file that is not there leaves its picture and is named in the warning.
TEST_F(BaseedTextureTest, ImportWarnsOfMissingFiles)
{
    zt_testfolder disc;
    addpicture("red", 255, 0, 0);
    const layout l = texturewindow();
    readings input = filemenu(l, kImportAll);
    const readings exit = filemenu(l, kExit);
    input.insert(input.end(), exit.begin(), exit.end());
    g_answers.select = 0;
    g_answers.file = "any";
    const void* pixels = picture(1)->picture;
    {
        zt_scriptedinput scripted(input);
        zt_baseed_textureeditor(base);
    }
    EXPECT_TRUE(output().printed("Warning, texture not found: red.pkd"));
    EXPECT_EQ(picture(1)->picture, pixels);
}

TEST_F(BaseedTextureTest, NoWindowOpensWithoutABase)
{
    zt_scriptedinput none;
    EXPECT_NO_THROW(zt_baseed_textureeditor(nullptr));
    EXPECT_TRUE(none.frames().empty());
}

// The header's close button of the paint tool's centred window (315 x 208 units, a menu bar),
// and the release after it.
readings quitpainting()
{
    zt_twinboxmenu* menu = zt_winbox_createmenu();
    zt_winbox_addmenu(menu, "File", "Quit skeno");
    zt_tbitmap* client = zt_winbox_windowcreatebitmap("Skeno", 315, 208, menu, zt_winbox_getcolor1(),
                                                      zt_winbox_getcolor2(), zt_winbox_getcolor3());
    zt_twbwindow* w = zt_winbox_windowcreate("Skeno", client, menu, 0, -1, -1);
    const int x = zt_winbox_windowgetposx(w) + zt_winbox_windowframewidth(w) - 3;
    const int y = zt_winbox_windowgetposy(w) + 5;
    zt_winbox_windowkill(w);
    return {zt_testmove(x, y), zt_testpress(x, y)};
}

// The paint tool edits a copy; when it is closed (its quit question answered Ok), Ok to the save
// question moves the copy's pixels into the material's own picture record under its old name,
// any other answer drops the copy.
TEST_F(BaseedTextureTest, AnEditedPictureReplacesTheMaterialsOnOk)
{
    addpicture("wall", 255, 0, 0);
    addpicture("floor", 0, 255, 0);
    const readings quit = quitpainting();
    zt_tbitmap* floor = picture(2);
    const void* pixels = floor->picture;
    g_answers.select = 2;
    g_answers.requests = {0, -1};
    {
        zt_scriptedinput input(quit);
        zt_baseed_edittexture(base, -1);
    }
    EXPECT_EQ(g_answers.titles, names{"Select texture"});
    EXPECT_EQ(g_answers.lines, (names{"Nullpicture", "wall", "floor"}));
    ASSERT_EQ(g_answers.asked.size(), 2u);
    EXPECT_EQ(g_answers.asked[1], "Do you want to save your modifications?");
    EXPECT_EQ(floor->picture, pixels) << "not saved";

    g_answers.requests = {0, 0};
    {
        zt_scriptedinput input(quit);
        zt_baseed_edittexture(base, 2);
    }
    EXPECT_EQ(picture(2), floor) << "the material keeps its picture record";
    EXPECT_NE(floor->picture, pixels) << "saved";
    EXPECT_STREQ(floor->name, "floor");
    g_answers.asked.clear();
    zt_baseed_edittexture(base, 3);
    zt_baseed_edittexture(nullptr, 0);
    EXPECT_TRUE(g_answers.asked.empty());
}

// The graph editor's File "Exit": its bar title slot 0 from x 17, the row 6 of its drop-down
// (rows of 12 from y 28), the quit question answered Ok by the hook.
readings exitgraph()
{
    const int x = 17 + 10, y = 28 + 12 * 6 + 3;
    return {zt_testpress(x, 8), zt_testmove(x, y), zt_testpress(x, y), zt_testmove(x, y)};
}

// A graph the editor leaves with no reference and no node is removed from the project's list; a
// graph with a node stays.
TEST_F(BaseedTextureTest, AnEmptyGraphLeftInTheEditorIsRemoved)
{
    zt_baseed_insertgrapheditor();
    zt_baseed_insertgrapheditor();
    zt_tgrapheditor* kept = zt_baseed_getindexedgrapheditor(1);
    zt_grapheditor_insertnode(kept);
    {
        zt_scriptedinput input(exitgraph());
        zt_baseed_editgrapheditor(1);
    }
    ASSERT_EQ(zt_baseed_getnbgrapheditor(), 2);
    {
        zt_scriptedinput input(exitgraph());
        zt_baseed_editgrapheditor(0);
    }
    ASSERT_EQ(zt_baseed_getnbgrapheditor(), 1);
    EXPECT_EQ(zt_baseed_getindexedgrapheditor(0), kept);
    zt_baseed_deleteindexedgrapheditor(0);
}

} // namespace
