// The mini-game base: what its configuration file and data lists load, and the singletons that
// live for one mini-game.
#include <gtest/gtest.h>

#include <string>

#include "engine/level/zt_base.hpp"
#include "game/framework/HFApp.hpp"
#include "game/framework/HFCamera.hpp"
#include "game/framework/HFMiniGame.hpp"
#include "game/framework/HFScreenManager.hpp"
#include "game/framework/HFSpriteSetManager.hpp"
#include "tests/framework/zt_gametest.hpp"

namespace {

// Loads a mini-game from small configuration files written to the test disc and checks what ends
// up in its fields and in the singletons around it. The fixture makes one game per test and points
// it at config/game.cfg; a test writes its keys there through configure before it calls Load,
// which reads them. Load leaves a level in mBase and, when it runs to its end with a data
// directory, a camera, so a test that loads twice frees and clears these in between. Tear-down
// uninstalls and deletes the game the pointer holds, which must therefore be a live one.
class HFMiniGameTest : public ZtGameTest
{
protected:
    void SetUp() override
    {
        ZtGameTest::SetUp();
        zt_file_createdirectory("config");
        zt_file_createdirectory("game");
        game = new zt_testminigame;
        game->mConfigFile = "config/game.cfg";
    }
    void TearDown() override
    {
        game->Uninstall();
        delete game;
        // The flag is static and outlives the game, so a localized case would otherwise carry over
        // into later tests.
        HFApp::m_bIsTitleLocalized = false;
        ZtGameTest::TearDown();
    }
    void configure(const std::string& keys) { disc.write("config/game.cfg", keys); }

    zt_testminigame* game = nullptr;
};

TEST_F(HFMiniGameTest, LoadingPictureGetsTheLanguageSuffixUnlessItIsAPkd)
{
    struct tcase
    {
        const char* bitmap;
        bool localized;
        const char* loaded;
    };
    // With the language ge, a localized title gets _ge-US.pkd and any other _ge.pkd; a name that
    // already ends in .PKD, here in capitals, is kept as it is.
    for (const tcase& c : {tcase{"bitmaps/loadmenu", true, "bitmaps/loadmenu_ge-US.pkd"},
                           tcase{"bitmaps/loadmenu", false, "bitmaps/loadmenu_ge.pkd"},
                           tcase{"bitmaps/loadmenu.PKD", true, "bitmaps/loadmenu.PKD"}}) {
        SCOPED_TRACE(c.bitmap);
        app->mLanguage = "ge";
        HFApp::m_bIsTitleLocalized = c.localized;
        configure(std::string("\"LoadingBitmap\", \"") + c.bitmap + "\"\n");
        game->Load();
        EXPECT_STREQ(game->mLoadingBitmap.getstrbuffer(), c.loaded);
        game->mBase->free();
        // Load runs again in the next pass, so the freed level must not stay reachable through the
        // game.
        game->mBase = nullptr;
    }
}

TEST_F(HFMiniGameTest, MissingLevelGivesAnEmptyLevelWithAWorld)
{
    // The level file is never written to the disc, yet its name still gets the platform suffix
    // before the extension: home.wld becomes home_wii.wld.
    configure("\"LevelFile\", \"levels/home.wld\"\n\"Saturation\", \"0\"\n");
    game->Load();
    EXPECT_STREQ(game->mLevelFile.getstrbuffer(), "levels/home_wii.wld");
    ASSERT_NE(game->mBase, nullptr);
    EXPECT_NE(game->mBase->getworld3d(), nullptr);
    EXPECT_EQ(game->mFov, 0.0f) << "no Fov key";
    EXPECT_EQ(game->mSaturation, 200) << "a saturation of 0 keeps the default";
    EXPECT_EQ(game->mCamera, nullptr) << "no directory: the data files are skipped";
    game->Install();
    EXPECT_NE(zt_singleton<HFFont>::find(), nullptr) << "the application's install hook ran";
    game->Start();
}

TEST_F(HFMiniGameTest, SpriteSetsLoadInListOrderAndAnEmptyPathEndsTheLoad)
{
    zt_file_createdirectory("sprites");
    for (const char* set : {"sprites/menu.cfg", "sprites/icons.cfg"})
        disc.write(set, "\"SpriteCount\", \"1\", \"\"\n\"TextureSize\", \"256\", \"\"\n\"TextureName\", \"tex\", \"\"\n"
                        "\"SpriteName0\", \"star\", \"\"\n\"Sprite0\", \"0,0,16,16\", \"\"\n");
    configure("\"Directory\", \"game\"\n\"Saturation\", \"-1\"\n");
    // A set's file name is path, list entry and extension joined: sprites/, menu and .cfg give
    // sprites/menu.cfg. The entries are numbered from 1.
    disc.write("game/SpriteSets.cfg", "\"SPRITESET_COUNT\", \"2\"\n\"SPRITESET_PATH\", \"sprites/\"\n"
                                      "\"SPRITESET_EXT\", \".cfg\"\n\"1\", \"menu\"\n\"2\", \"icons\"\n");
    game->Load();
    EXPECT_EQ(game->mSaturation, -1);
    HFSpriteSetManager* sets = zt_singleton<HFSpriteSetManager>::getinstance();
    EXPECT_TRUE(sets->IsSpriteSetLoaded("sprites/menu.cfg"));
    EXPECT_TRUE(sets->IsSpriteSetLoaded("sprites/icons.cfg"));
    EXPECT_NE(game->mCamera, nullptr) << "the load went on to its end";

    game->mBase->free();
    game->mBase = nullptr;
    delete game->mCamera;
    // Cleared so that a null camera after the second Load shows that this load stopped before its
    // end.
    game->mCamera = nullptr;
    disc.write("game/SpriteSets.cfg", "\"SPRITESET_COUNT\", \"1\"\n\"SPRITESET_PATH\", \"\"\n\"1\", \"menu\"\n");
    game->Load();
    EXPECT_EQ(game->mCamera, nullptr);
}

TEST_F(HFMiniGameTest, DeletingTheGameReleasesItsSingletonsAndLeavesTheTextTable)
{
    EXPECT_EQ(g_pMiniGame, game);
    EXPECT_NE(zt_singleton<HFScreenManager>::find(), nullptr);
    EXPECT_NE(zt_singleton<HFInput>::find(), nullptr);
    game->Uninstall();
    delete game;
    game = new zt_testminigame; // for the tear-down
    game->Uninstall();
    delete game;
    EXPECT_EQ(g_pMiniGame, nullptr);
    EXPECT_EQ(zt_singleton<HFScreenManager>::find(), nullptr);
    EXPECT_EQ(zt_singleton<HFInput>::find(), nullptr);
    EXPECT_EQ(zt_singleton<HFSoundManager>::find(), nullptr);
    EXPECT_EQ(zt_singleton<HFLoadingScreen>::find(), nullptr);
    EXPECT_NE(zt_singleton<HFSubTitle>::find(), nullptr);
    // TearDown uninstalls and deletes the game, so it needs a live object in place of the one
    // deleted above.
    game = new zt_testminigame;
}

} // namespace
