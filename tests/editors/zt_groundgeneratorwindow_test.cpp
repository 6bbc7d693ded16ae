// The "World builder" window driven by scripted input: generating the level editor's scene, the
// options, a cancelled picture choice, saving and loading through the file selector (answered by
// a host hook), and what closing the window leaves.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/core/zt_lowmem.hpp"
#include "engine/editors/groundgenerator/zt_groundgenerator.hpp"
#include "engine/editors/leveleditor/zt_baseed.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/image/zt_bitmapdraw.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "tests/support/zt_guitest.hpp"
#include "tests/support/zt_scriptedinput.hpp"
#include "tests/support/zt_testenv.hpp"

namespace {
using readings = std::vector<zt_testreading>;

std::string g_file; // the file selector's answer
std::vector<std::string> g_titles;

int fileselect(zt_tvekcontainer*, zt_tplugin*)
{
    g_titles.emplace_back(static_cast<const char*>(zt_plugin_callbackgetvoidparameter(0)));
    zt_str_copy(static_cast<char*>(zt_plugin_callbackgetvoidparameter(2)), g_file.c_str());
    return g_file.empty() ? 0 : 1;
}

class GroundGeneratorWindowTest : public ZtGuiTest
{
protected:
    void SetUp() override
    {
        ZtGuiTest::SetUp();
        g_file.clear();
        g_titles.clear();
        hook("zt_winbox_fileselectcb", fileselect);
        zt_mouse_setleftbutton(0);
        zt_groundgenerator_install();
        measure();
    }
    void TearDown() override
    {
        zt_scn3d_free(zt_baseed_getptrscn3d());
        zt_baseed_setptrscn3d(nullptr);
        zt_groundgenerator_free();
        zt_groundgenerator_uninstall();
        ZtGuiTest::TearDown();
    }

    // Where the window's client and its close button lie: a centred window of the same size.
    void measure()
    {
        zt_twbwindow* w = zt_winbox_windowcreate("World builder", client(156, 104), nullptr, 0, -1, -1);
        mClientx = w->posx + w->headsizex;
        mClienty = w->posy + w->headsizey;
        mClosex = w->posx + zt_winbox_windowframewidth(w) - 3;
        mClosey = w->posy + 3;
        zt_winbox_windowkill(w);
    }
    // A press inside the control whose top-left corner is at (x, y) in layout units.
    readings click(int x, int y) const
    {
        const int px = mClientx + 2 * x + 6, py = mClienty + 2 * y + 5;
        return {zt_testmove(px, py), zt_testpress(px, py)};
    }
    // Runs the window over the clicks, then closes it; every reading must be used.
    void run(const std::vector<std::pair<int, int>>& controls) const
    {
        readings input;
        for (const auto& [x, y] : controls) {
            const readings c = click(x, y);
            input.insert(input.end(), c.begin(), c.end());
            // Generating shows progress windows, each display taking a reading; the window's
            // loop takes what they leave.
            if (std::pair{x, y} == kGenerate)
                input.insert(input.end(), kGenerating, zt_testmove(0, 0));
        }
        input.insert(input.end(), {zt_testmove(mClosex, mClosey), zt_testpress(mClosex, mClosey)});
        zt_scriptedinput scripted(input);
        zt_groundgenerator_launch();
        EXPECT_EQ(scripted.remaining(), 0);
    }
    static zt_tbitmap* height()
    {
        zt_tbitmap* b = zt_bitmap_create("height", 16, 16, 24);
        zt_bitmap_drawbox(b, 4, 4, 8, 8, 255, 100, 100, 100, 0, 255, 255, 255, 255);
        return b;
    }

    static constexpr std::pair<int, int> kHeightBitmap{4, 42}, kGenerate{1, 91}, kLoad{110, 91}, kSave{134, 91},
        kWorld{2, 75}, kLightning{112, 74};
    static constexpr size_t kGenerating = 400;
    int mClientx = 0, mClienty = 0, mClosex = 0, mClosey = 0;
    zt_testfolder mFolder;
};

// A run stopped while the window waits for input that cannot come (compil's) takes the window
// and the pictures with it, as closing the window does.
TEST_F(GroundGeneratorWindowTest, ARunStoppedWhileTheWindowWaitsFreesItsPictures)
{
    const int blocks = zt_lowmem_getnbusedblock();
    zt_groundgenerator_setbitmapheight(height());
    zt_groundgenerator_setbitmapground(zt_bitmap_create("ground", 16, 16, 24));
    ASSERT_NE(ptr_tgroundgenerator->ground, nullptr);
    {
        zt_scriptedinput none;
        EXPECT_THROW(zt_groundgenerator_launch(), zt_testinputend);
    }
    EXPECT_EQ(ptr_tgroundgenerator->height, nullptr);
    EXPECT_EQ(ptr_tgroundgenerator->ground, nullptr);
    EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks);
}

TEST_F(GroundGeneratorWindowTest, GenerateMakesTheEditorsSceneAndClosingKeepsOnlyTheOptions)
{
    zt_groundgenerator_setbitmapheight(height());
    run({kGenerate, kWorld});
    zt_tscn3d* scene = zt_baseed_getptrscn3d();
    ASSERT_NE(scene, nullptr);
    EXPECT_NE(zt_scn3d_getnamedobj3d(scene, "Groundgenerator_0"), nullptr);
    EXPECT_EQ(ptr_tgroundgenerator->flags, ZT_GROUNDGENERATOR_WORLD);
    EXPECT_EQ(ptr_tgroundgenerator->height, nullptr) << "the pictures do not outlive the window";

    // Without a height map Generate leaves the scene alone.
    run({kGenerate, kLightning, kWorld});
    EXPECT_EQ(zt_baseed_getptrscn3d(), scene);
    EXPECT_EQ(ptr_tgroundgenerator->flags, ZT_GROUNDGENERATOR_LIGHTNING);
}

TEST_F(GroundGeneratorWindowTest, ACancelledPictureChoiceRemovesThePicture)
{
    zt_groundgenerator_setbitmapheight(height());
    // The height map is gone before the window closes: Generate after the choice does nothing.
    run({kHeightBitmap, kGenerate});
    ASSERT_EQ(g_titles.size(), 1u);
    EXPECT_EQ(g_titles[0], "Select height bitmap");
    EXPECT_EQ(zt_baseed_getptrscn3d(), nullptr);
}

TEST_F(GroundGeneratorWindowTest, SaveAndLoadGoThroughTheFileSelector)
{
    zt_groundgenerator_setbitmapheight(height());
    ptr_tgroundgenerator->flags = ZT_GROUNDGENERATOR_LIGHTNING;
    g_file = "world.gnd";
    run({kSave});
    EXPECT_GT(zt_file_getsize("world.gnd"), 0);
    EXPECT_EQ(ptr_tgroundgenerator->height, nullptr);

    // Loading brings the height map back for Generate.
    ptr_tgroundgenerator->flags = 0;
    run({kLoad, kGenerate});
    EXPECT_EQ(g_titles, (std::vector<std::string>{"Save ground generator", "Load ground generator"}));
    EXPECT_EQ(ptr_tgroundgenerator->flags, ZT_GROUNDGENERATOR_LIGHTNING);
    ASSERT_NE(zt_baseed_getptrscn3d(), nullptr);
    EXPECT_NE(zt_scn3d_getnamedobj3d(zt_baseed_getptrscn3d(), "light_groundgenerator_0"), nullptr);
}

} // namespace
