// The application: its language code, its error font, the pause switch, the title localization
// and one whole mini-game run from creation to deletion.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/zt_lowmem.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/platform/wii/host/host_sc.hpp"
#include "game/framework/HFBuiltins.hpp"
#include "game/framework/HNUtils.hpp"
#include "tests/framework/zt_gametest.hpp"

namespace {

class HFAppTest : public ZtGameTest
{
protected:
    void TearDown() override
    {
        delete game;
        host_sc_setlanguage(1);
        ZtGameTest::TearDown();
    }

    // A running mini-game over an empty level, for the pause switch.
    zt_testminigame* running()
    {
        game = new zt_testminigame;
        game->mBase = zt_base::newbase();
        return game;
    }

    zt_testminigame* game = nullptr;
};

TEST_F(HFAppTest, TheLanguageCodeFollowsTheConsoleLanguage)
{
    delete app;
    const char* codes[] = {"fr", "en", "ge", "fr", "sp", "it", "du", "fr", "fr"};
    for (int language = 0; language < 9; language++) {
        host_sc_setlanguage(language);
        app = new zt_testapp;
        EXPECT_STREQ(HFApp::GetLanguage(), codes[language]) << language;
        delete app;
    }
    app = new zt_testapp;
}

TEST_F(HFAppTest, TheErrorFontIsBuiltInAndARebuildFreesTheOldOne)
{
    ASSERT_NE(app->mErrorFont, nullptr);
    EXPECT_STREQ(app->mErrorFont->name, "GUI_Font_2D");
    EXPECT_EQ(app->mErrorFont->charsizex, 16);
    EXPECT_EQ(app->mErrorFont->startchar, 32);
    EXPECT_EQ(app->mErrorFont->nbchar, 224);
    const int blocks = zt_lowmem_getnbusedblock();
    const HFBuiltinFile* picture = HFBuiltins::Find("GUI_Font_2D");
    const HFBuiltinFile* description = HFBuiltins::Find("config/Font/GUI_Font_2D.cfg");
    for (int rebuild = 0; rebuild < 3; rebuild++)
        app->InsertErrorFont("GUI_Font_2D", picture->data, picture->size, description->data, description->size);
    EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks);
}

// (soft on) -> (soft + hard: display hidden) -> (soft: shown again) -> (none); the level stays
// locked until the last pause ends.
TEST_F(HFAppTest, APauseImposedOnAPlayersPauseHidesItsDisplayUntilItEnds)
{
    zt_testminigame* minigame = running();
    const struct
    {
        bool pause, hard;
        unsigned char soft, imposed;
        float speed;
    } steps[] = {{true, false, 1, 0, 0.0f}, {true, true, 1, 1, 0.0f}, {true, false, 1, 1, 0.0f},
                 {false, true, 1, 0, 0.0f}, {false, false, 0, 0, 1.0f}, {true, true, 0, 1, 0.0f},
                 {true, false, 0, 1, 0.0f}, {false, true, 0, 0, 1.0f}};
    for (const auto& s : steps) {
        HNUtils::SetPause(s.pause, s.hard);
        EXPECT_EQ(app->mIsSoftPaused, s.soft) << s.pause << s.hard;
        EXPECT_EQ(app->mIsHardPaused, s.imposed) << s.pause << s.hard;
        EXPECT_EQ(app->mGameSpeed, s.speed) << s.pause << s.hard;
        EXPECT_EQ((minigame->mBase->getbaseclass()->flag & ZT_BASE_FLAGLOCK) != 0, s.speed == 0.0f);
    }
    EXPECT_EQ(minigame->mPauseDisplays, (std::vector<bool>{true, false, true, false}));
}

TEST_F(HFAppTest, FinishedAndUnpausableMiniGamesRefuseRequests)
{
    zt_testminigame* minigame = running();
    HNUtils::SwitchPauseState();
    EXPECT_EQ(app->mIsSoftPaused, 1);
    minigame->mFinished = 1;
    HNUtils::SwitchPauseState();
    EXPECT_EQ(app->mIsSoftPaused, 1) << "a finished mini-game keeps the pause in force";
    minigame->mFinished = 0;
    HNUtils::SwitchPauseState();
    EXPECT_EQ(app->mIsSoftPaused, 0);
    minigame->mPausable = 0;
    HNUtils::SwitchPauseState();
    EXPECT_EQ(app->mIsSoftPaused, 0) << "not pausable: soft requests refused";
    HNUtils::SetPause(true, true);
    EXPECT_EQ(app->mIsHardPaused, 1) << "hard ones still hold";
}

TEST_F(HFAppTest, TitlesAreLocalizedWhereTheConfigurationSaysSo)
{
    zt_file_createdirectory("config");
    disc.write("config/LocalizationInfo.cfg", "\"isTitleLocalized_en\", \"1\", \"\"\n\"isTitleLocalized_fr\", \"0\", \"\"\n");
    host_sc_setlanguage(1);
    delete app;
    app = new zt_testapp;
    EXPECT_TRUE(HFApp::m_bIsTitleLocalized);
    host_sc_setlanguage(3);
    app->mLanguage = "fr";
    app->SetTitleLocalization();
    EXPECT_FALSE(HFApp::m_bIsTitleLocalized);
}

// A mini-game whose level quits after a number of frames.
class zt_quittingminigame : public zt_testminigame
{
public:
    void Update() override
    {
        zt_testminigame::Update();
        if (++mFrames == mQuitAt)
            mBase->setflagquit(7);
    }
    int mFrames = 0;
    int mQuitAt = 5;
};

class zt_quittingapp : public zt_testapp
{
public:
    HFMiniGame* CreateMiniGame() override
    {
        mMade = new zt_quittingminigame;
        mMade->mConfigFile = "game.cfg";
        return mMade;
    }
    void AfterGameInstall() override
    {
        HFApp::AfterGameInstall();
        mFontsDuringGame = zt_singleton<HFFont>::find() != nullptr;
    }
    zt_quittingminigame* mMade = nullptr;
    bool mFontsDuringGame = false;
};

TEST_F(HFAppTest, AMiniGameRunsFromCreationToDeletionUntilItsLevelQuits)
{
    disc.write("game.cfg", "\"LoadingBitmap\", \"none.pkd\", \"\"\n");
    delete app;
    auto* quitting = new zt_quittingapp;
    app = quitting;
    int frames = 0;
    zt_testonretrace() = [&](uint32_t) { frames++; };
    app->LaunchMiniGame();
    EXPECT_TRUE(quitting->mFontsDuringGame);
    EXPECT_EQ(g_pMiniGame, nullptr) << "deleted";
    EXPECT_EQ(zt_singleton<HFFont>::find(), nullptr) << "the per-mini-game objects went with it";
    EXPECT_EQ(zt_singleton<HFInput>::find(), nullptr);
    EXPECT_GE(frames, 5);
}

} // namespace
