// The texture editor over a base's world pictures, and one picture edited in the paint tool,
// driven by scripted input with their requests answered by host hooks.
#include <deque>
#include <string>
#include <vector>

#include "engine/editors/zt_baseed.hpp"
#include "engine/editors/zt_skeno.hpp"
#include "engine/gui/zt_winboxmenu.hpp"
#include "engine/gui/zt_winboxressource.hpp"
#include "engine/image/zt_bitmapconvert.hpp"
#include "engine/image/zt_bitmapdraw.hpp"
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
    int boxx, boxy, closex, closey;
};
layout texturewindow()
{
    zt_twinboxmenu* menu = zt_winbox_createmenu();
    zt_winbox_addmenu(menu, "File", "Exit");
    zt_tbitmap* client = zt_winbox_windowcreatebitmap("Texture editor", 289, 174, menu, zt_winbox_getcolor1(),
                                                      zt_winbox_getcolor2(), zt_winbox_getcolor3());
    zt_twbwindow* w = zt_winbox_windowcreate("Texture editor", client, menu, 0, -1, -1);
    zt_winbox_windowcreateboxressource(w, "Text0", "", 2, 10, 64, 64, 0);
    const layout l{zt_winbox_windowgetrealposxressource(w, "Text0"), zt_winbox_windowgetrealposyressource(w, "Text0"),
                   zt_winbox_windowgetposx(w) + zt_winbox_windowframewidth(w) - 3, zt_winbox_windowgetposy(w) + 5};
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

} // namespace
