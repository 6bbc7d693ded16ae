// The mini-game base: what Load makes of its configuration (level and loading picture names,
// field of view, saturation, ambient colour), the empty level that stands in for a missing one,
// the list files read in order, and the singletons of a mini-game's life.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/level/zt_base.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "tests/framework/zt_gametest.hpp"

namespace {

class HFMiniGameTest : public ZtGameTest
{
protected:
    void TearDown() override
    {
        if (game != nullptr) {
            game->Uninstall();
            delete game;
        }
        ZtGameTest::TearDown();
    }

    zt_testminigame* load(const std::string& configuration)
    {
        disc.write("game.cfg", configuration);
        game = new zt_testminigame;
        game->mConfigFile = "game.cfg";
        game->Load();
        return game;
    }

    static std::string key(const char* name, const char* value)
    {
        return std::string("\"") + name + "\", \"" + value + "\", \"\"\n";
    }

    zt_testminigame* game = nullptr;
};

TEST_F(HFMiniGameTest, TheConfigurationNamesTheLevelAndTheLoadingPicture)
{
    app->mLanguage = "ge";
    HFApp::m_bIsTitleLocalized = true;
    load(key("LevelFile", "levels/home.wld") + key("LoadingBitmap", "bitmaps/loadmenu") + key("Saturation", "0") +
         key("AmbiantRed", "12"));
    HFApp::m_bIsTitleLocalized = false;
    EXPECT_STREQ(game->mLevelFile.getstrbuffer(), "levels/home_wii.wld");
    EXPECT_STREQ(game->mLoadingBitmap.getstrbuffer(), "bitmaps/loadmenu_ge-US.pkd");
    EXPECT_EQ(game->mSaturation, 200) << "0 keeps the default";
    EXPECT_EQ(game->mFov, 0.0f) << "no Fov key";
    EXPECT_EQ(game->mAmbientRed, 12);
    ASSERT_NE(game->mBase, nullptr) << "a missing level is an empty one";
    EXPECT_NE(zt_base_getworld3d(game->mBase->getbaseclass()), nullptr);
    EXPECT_EQ(game->mCamera, nullptr) << "no directory: nothing more is loaded";
}

TEST_F(HFMiniGameTest, APictureNamedWithItsExtensionIsKeptAndSaturationMinusOneTurnsItOff)
{
    load(key("LoadingBitmap", "bitmaps/loadmenu.PKD") + key("Saturation", "-1") + key("Fov", "60"));
    EXPECT_STREQ(game->mLoadingBitmap.getstrbuffer(), "bitmaps/loadmenu.PKD");
    EXPECT_EQ(game->mSaturation, -1);
    EXPECT_EQ(game->mFov, 60.0f);
}

TEST_F(HFMiniGameTest, TheDirectorysListsAreReadInOrder)
{
    zt_file_createdirectory("menu");
    disc.write("menu/SpriteSets.cfg", key("SPRITESET_COUNT", "2") + key("SPRITESET_PATH", "sprites/") +
                                          key("SPRITESET_EXT", ".cfg") + key("1", "menu") + key("2", "icons"));
    load(key("Directory", "menu") + key("Fov", "90"));
    const std::vector<std::string>& messages = output().messagebox;
    auto at = [&](const std::string& text) {
        for (size_t i = 0; i < messages.size(); i++)
            if (messages[i].find(text) != std::string::npos)
                return int(i);
        return -1;
    };
    EXPECT_GE(at("sprites/menu.cfg"), 0);
    EXPECT_LT(at("sprites/menu.cfg"), at("sprites/icons.cfg"));
    EXPECT_LT(at("sprites/icons.cfg"), at("No font defined")) << "fonts after sprite sets";
    EXPECT_NE(game->mCamera, nullptr);
    EXPECT_EQ(zt_eng3d_getfov(), zt_eng3d_degtoang(90.0f));
}

TEST_F(HFMiniGameTest, AnEmptySpriteSetPathStopsTheLoad)
{
    zt_file_createdirectory("menu");
    disc.write("menu/SpriteSets.cfg", key("SPRITESET_COUNT", "1") + key("SPRITESET_PATH", "") + key("1", "menu"));
    load(key("Directory", "menu"));
    EXPECT_EQ(game->mCamera, nullptr);
}

TEST_F(HFMiniGameTest, AMiniGameMakesAndTakesDownItsSingletons)
{
    game = new zt_testminigame;
    EXPECT_EQ(g_pMiniGame, game);
    EXPECT_NE(zt_singleton<HFInput>::find(), nullptr);
    EXPECT_NE(zt_singleton<HFSoundManager>::find(), nullptr);
    EXPECT_NE(zt_singleton<HFLoadingScreen>::find(), nullptr);
    game->Uninstall();
    delete game;
    game = nullptr;
    EXPECT_EQ(g_pMiniGame, nullptr);
    EXPECT_EQ(zt_singleton<HFInput>::find(), nullptr);
    EXPECT_EQ(zt_singleton<HFSoundManager>::find(), nullptr);
    EXPECT_EQ(zt_singleton<HFLoadingScreen>::find(), nullptr);
}

} // namespace
