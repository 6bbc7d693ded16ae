// The application: its language, error font and title localization, the save banner, the pause
// switching, the game speed's frame duration, the seed of its random numbers and the run of one
// mini-game from creation to deletion.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/platform/wii/host/host_events.hpp"
#include "engine/platform/wii/host/host_nand.hpp"
#include "engine/platform/wii/host/host_os.hpp"
#include "engine/platform/wii/host/host_pad.hpp"
#include "engine/platform/wii/host/host_sc.hpp"
#include "engine/platform/wii/host/host_vi.hpp"
#include "game/framework/HFApp.hpp"
#include "game/framework/HFMiniGame.hpp"
#include "game/framework/HFScreenManager.hpp"
#include "game/framework/HFUtils.hpp"
#include "game/framework/HNUtils.hpp"
#include "tests/framework/zt_gametest.hpp"

namespace {

using HFAppTest = ZtGameTest;

TEST_F(HFAppTest, LanguageCodeFollowsTheConsoleLanguage)
{
    const char* const expected[] = {"fr", "en", "ge", "fr", "sp", "it", "du", "fr", "fr", "fr"};
    for (int language = 0; language < 10; language++) {
        SCOPED_TRACE(language);
        host_sc_setlanguage(language);
        delete app;
        app = new zt_testapp;
        EXPECT_STREQ(HFApp::GetLanguage(), expected[language]);
        EXPECT_EQ(HFApp::GetLanguage(), HFApp::GetLanguage()) << "the same text every call";
    }
    host_sc_setlanguage(1);
}

// The game's random numbers come from the engine's generator, which the application seeds from
// the platform's clock: the host's clock is virtual, so a run that starts at the same time draws
// the same numbers, and a replayed event file plays the same game.
TEST_F(HFAppTest, RandomNumbersReplayFromTheSameStartTime)
{
    auto draws = [this](uint64_t start) {
        host_os_settime(start);
        delete app;
        app = new zt_testapp;
        std::vector<float> numbers;
        for (int k = 0; k < 8; k++)
            numbers.push_back(HFUtils::rand());
        return numbers;
    };
    const std::vector<float> first = draws(HOST_OS_TICKSPERSECOND);
    zt_sys_initrandom(12345);
    EXPECT_EQ(draws(HOST_OS_TICKSPERSECOND), first) << "whatever the generator held before";
    EXPECT_NE(draws(2 * HOST_OS_TICKSPERSECOND), first) << "another start time, another game";
}

TEST_F(HFAppTest, ErrorFontIsBuiltInAndARebuildReplacesIt)
{
    ASSERT_NE(app->mErrorFont, nullptr);
    EXPECT_GT(zt_font_getscreensizey(app->mErrorFont), 0.0f);
    const int fonts = zt_xarray_getnbcell(ptr_tglobalfont.fontlist);
    app->LaunchMiniGame(); // makes no mini-game, but builds the error font again
    EXPECT_NE(app->mErrorFont, nullptr);
    EXPECT_EQ(zt_xarray_getnbcell(ptr_tglobalfont.fontlist), fonts) << "the old font is freed";
}

TEST_F(HFAppTest, TitleLocalizationReadsTheKeyOfTheLanguage)
{
    zt_file_createdirectory("config");
    for (const auto& [text, localized] :
         std::vector<std::pair<std::string, bool>>{{"\"isTitleLocalized_en\", \"1\"\n", true},
                                                   {"\"isTitleLocalized_en\", \"0\"\n", false},
                                                   {"\"isTitleLocalized_fr\", \"1\"\n", false}}) {
        SCOPED_TRACE(text);
        disc.write("config/LocalizationInfo.cfg", text);
        app->SetTitleLocalization();
        EXPECT_EQ(HFApp::m_bIsTitleLocalized, localized);
    }
    HFApp::m_bIsTitleLocalized = false;
}

constexpr size_t kBannerPicture = 24576;
constexpr size_t kBannerIcon = 4608;

// The save banner's picture and its four icons on the disc, each filled with its own letter.
void writebannerfiles(const zt_testfolder& disc)
{
    std::filesystem::create_directories(disc.path() + "/wii");
    disc.write("wii/savebanner.raw", std::string(kBannerPicture, 'p'));
    for (int icon = 0; icon < 4; icon++)
        disc.write("wii/saveicon" + std::to_string(icon) + ".raw", std::string(kBannerIcon, char('a' + icon)));
}

// The save banner: the profiles' save writes it when none is stored and leaves a stored one;
// the application's start rewrites a stored banner that differs from the expected one.
TEST_F(HFAppTest, TheSaveBannerIsWrittenWhenMissingAndMendedWhenItDiffers)
{
    constexpr size_t kBanner = HOST_NAND_BANNERHEADER + kBannerPicture + 4 * kBannerIcon;
    writebannerfiles(disc);
    host_nand_setroot((disc.path() + "/nand").c_str());
    app->CheckSaveBanner();
    const std::string written = disc.read("nand/banner.bin");
    ASSERT_EQ(written.size(), kBanner);
    EXPECT_EQ(written.substr(0, 4), "WIBN");
    EXPECT_EQ(written.substr(HOST_NAND_BANNERHEADER, kBannerPicture), std::string(kBannerPicture, 'p'));
    EXPECT_EQ(written.substr(kBanner - kBannerIcon), std::string(kBannerIcon, 'd'));

    disc.write("nand/banner.bin", "WIBN, but not the game's");
    app->CheckSaveBanner();
    EXPECT_EQ(disc.read("nand/banner.bin"), "WIBN, but not the game's");
    app->CheckGameBanner();
    EXPECT_EQ(disc.read("nand/banner.bin"), written);
    host_nand_setroot("nand");
}

// A banner whose picture or an icon the disc lacks, or holds short, cannot be made: neither the
// save nor the start writes one, a stored banner stays as it is, and a missing file is named as
// the game names the files it misses.
TEST_F(HFAppTest, ABannerWithoutItsPictureOrAnIconIsNeitherWrittenNorMended)
{
    const struct
    {
        const char* file;
        size_t size; // what the disc holds of it
        const char* message;
    } cases[] = {
        {"wii/savebanner.raw", 0, "File 'wii/savebanner.raw' not found."},
        {"wii/saveicon2.raw", 0, "File 'wii/saveicon2.raw' not found."},
        {"wii/saveicon1.raw", 100, "zt_lowdriver save banner error: 'wii/saveicon1.raw' is too short!"},
    };
    host_nand_setroot((disc.path() + "/nand").c_str());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::filesystem::remove_all(disc.path() + "/nand");
        writebannerfiles(disc);
        std::filesystem::remove(disc.path() + "/" + c.file);
        if (c.size != 0)
            disc.write(c.file, std::string(c.size, 'x'));
        output().clear();
        app->CheckSaveBanner();
        EXPECT_FALSE(std::filesystem::exists(disc.path() + "/nand/banner.bin"));
        EXPECT_NE(std::find(output().messagebox.begin(), output().messagebox.end(), c.message),
                  output().messagebox.end());

        std::filesystem::create_directories(disc.path() + "/nand");
        disc.write("nand/banner.bin", "WIBN, the banner stored before");
        app->CheckGameBanner();
        app->CheckSaveBanner();
        EXPECT_EQ(disc.read("nand/banner.bin"), "WIBN, the banner stored before");
    }
    host_nand_setroot("nand");
}

// The pause switching: the flags, the level lock, the game speed and the pause display.
class HFAppPauseTest : public ZtGameTest
{
protected:
    void SetUp() override
    {
        ZtGameTest::SetUp();
        game = new zt_testminigame;
        game->mBase = zt_base::newbase();
    }
    void TearDown() override
    {
        game->Uninstall();
        delete game;
        ZtGameTest::TearDown();
    }
    bool locked() const { return (game->mBase->getbaseclass()->flag & ZT_BASE_FLAGLOCK) != 0; }

    zt_testminigame* game = nullptr;
};

TEST_F(HFAppPauseTest, HardPauseOverSoftPauseHidesTheDisplayWithoutUnlocking)
{
    HNUtils::SetPause(true, false);
    EXPECT_EQ(app->mIsSoftPaused, 1);
    EXPECT_TRUE(locked());
    EXPECT_EQ(app->mGameSpeed, 0.0f);
    HNUtils::SetPause(true, true);
    EXPECT_EQ(app->mIsHardPaused, 1);
    HNUtils::SetPause(true, false);
    EXPECT_EQ(game->shown, (std::vector<bool>{true, false})) << "a soft request under a hard pause is ignored";
    HNUtils::SetPause(false, true);
    EXPECT_TRUE(locked()) << "still soft-paused";
    EXPECT_EQ(app->mGameSpeed, 0.0f);
    EXPECT_EQ(game->shown, (std::vector<bool>{true, false, true}));
    HNUtils::SetPause(false, false);
    EXPECT_FALSE(locked());
    EXPECT_EQ(app->mGameSpeed, 1.0f);
    EXPECT_EQ(app->mIsSoftPaused, 0);
    EXPECT_EQ(game->shown, (std::vector<bool>{true, false, true, false}));
}

TEST_F(HFAppPauseTest, HardPauseAloneShowsNoDisplay)
{
    HNUtils::SetPause(true, true);
    EXPECT_TRUE(locked());
    HNUtils::SetPause(false, true);
    EXPECT_FALSE(locked());
    EXPECT_EQ(app->mGameSpeed, 1.0f);
    EXPECT_TRUE(game->shown.empty());
}

TEST_F(HFAppPauseTest, FinishedGamesRefuseEveryRequestAndUnpausableOnesSoftRequests)
{
    HNUtils::SwitchPauseState();
    EXPECT_EQ(app->mIsSoftPaused, 1);
    game->finished = 1;
    HNUtils::SwitchPauseState();
    EXPECT_EQ(app->mIsSoftPaused, 1) << "the pause in force stays";
    HNUtils::SetPause(true, true);
    EXPECT_EQ(app->mIsHardPaused, 0);

    game->finished = 0;
    HNUtils::SwitchPauseState();
    game->pausable = 0;
    HNUtils::SwitchPauseState();
    EXPECT_EQ(app->mIsSoftPaused, 0);
    HNUtils::SetPause(true, true);
    EXPECT_EQ(app->mIsHardPaused, 1);
    HNUtils::SetPause(false, true);
}

TEST_F(HFAppTest, GameSpeedScalesTheEngineFrame)
{
    zt_singleton<HFScreenManager>::create();
    zt_sys_forcetimer(0.0f);
    const int real = zt_driver_gettimer();
    ASSERT_GT(real, 0);
    app->ChangeSpeed(0.05f);
    app->Update();
    EXPECT_FLOAT_EQ(ptr_tsys.forcedftimer, 0.05f * float(real));
    EXPECT_FLOAT_EQ(zt_driver_getftimer(), 0.05f * float(real));
    app->ChangeSpeed(1.0f);
    app->Update();
    EXPECT_EQ(ptr_tsys.forcedftimer, 0.0f) << "the real duration";
    zt_singleton<HFScreenManager>::release();
}

// A mini-game whose level quits after a number of frames, recording the calls the application
// makes on it.
class tframegame : public zt_testminigame
{
public:
    tframegame(std::vector<std::string>& calls, int frames) : calls(calls), frames(frames) {}
    ~tframegame() override { calls.push_back("delete"); }
    void Load() override
    {
        calls.push_back("load");
        HFMiniGame::Load();
    }
    void Install() override
    {
        calls.push_back("install");
        HFMiniGame::Install();
    }
    void Start() override
    {
        calls.push_back("start");
        HFMiniGame::Start();
    }
    void Uninstall() override
    {
        calls.push_back("uninstall");
        HFMiniGame::Uninstall();
    }
    void Update() override
    {
        calls.push_back("update");
        if (--frames == 0)
            mBase->setflagquit(0);
    }

    std::vector<std::string>& calls;
    int frames;
};

class tframeapp : public zt_testapp
{
public:
    HFMiniGame* CreateMiniGame() override
    {
        calls.push_back("create");
        return new tframegame(calls, frames);
    }
    void AfterGameInstall() override
    {
        calls.push_back("afterinstall");
        HFApp::AfterGameInstall();
    }
    void AfterGameUninstall() override
    {
        calls.push_back("afteruninstall");
        HFApp::AfterGameUninstall();
    }

    std::vector<std::string> calls;
    int frames = 3;
};

TEST_F(HFAppTest, OneMiniGameRunsFromCreationToDeletionUntilItsLevelQuits)
{
    delete app;
    auto* frameapp = new tframeapp;
    app = frameapp;
    frameapp->LaunchMiniGame();
    EXPECT_EQ(frameapp->calls, (std::vector<std::string>{"create", "load", "install", "afterinstall", "start", "update",
                                                         "update", "update", "uninstall", "delete", "afteruninstall"}));
    EXPECT_EQ(g_pMiniGame, nullptr);
}

TEST_F(HFAppTest, AnErrorEndingDuringAFrameSkipsTheNextTwoAndDoesNotEndTheGame)
{
    HFWiiError::mIsComingFromAnError = true;
    EXPECT_FALSE(HNUtils::IsPassedEnoughFramedAfterAnError());
    EXPECT_TRUE(HNUtils::IsPassedEnoughFramedAfterAnError());
    EXPECT_FALSE(HFWiiError::mIsComingFromAnError);

    delete app;
    auto* frameapp = new tframeapp;
    app = frameapp;
    HFWiiError::mIsComingFromAnError = true; // the first frames are skipped
    frameapp->LaunchMiniGame();
    EXPECT_EQ(std::count(frameapp->calls.begin(), frameapp->calls.end(), "update"), 3);
}

} // namespace

namespace {

// The start-up screens' input: A released at the given retraces (pressed five before each), the
// retrace at which the screens ended kept.
class HFAppStartupTest : public ZtGameTest
{
protected:
    void TearDown() override
    {
        host_events_clear();
        host_pad_init();
        ZtGameTest::TearDown();
    }
    // Runs the screens with A released at those retraces (counted from the start) and answers
    // the seconds they lasted.
    template <class F>
    float run(F screens, std::vector<uint32_t> releases)
    {
        const uint32_t start = host_vi_getretracecount();
        zt_testonretrace() = [start, releases](uint32_t retrace) {
            for (uint32_t release : releases) {
                const char* line = retrace - start == release - 5 ? "0 remote0 press a"
                                   : retrace - start == release   ? "0 remote0 release a"
                                                                  : nullptr;
                host_event event{};
                std::string error;
                if (line != nullptr && host_events_parseline(line, &event, &error))
                    host_events_applyone(event);
            }
        };
        screens();
        zt_testonretrace() = nullptr;
        return float(host_vi_getretracecount() - start) / 60.0f;
    }
};

TEST_F(HFAppStartupTest, StrapScreenSkipsOnlyForAReleaseAfterOneAndAHalfSeconds)
{
    const float early = run([&] { app->NintendoRecommandations(); }, {30, 120});
    EXPECT_GT(early, 2.0f) << "the release at 0.5 s is ignored";
    EXPECT_LT(early, 3.0f) << "the release at 2 s skips: a 0.5 s fade-out follows";
    EXPECT_EQ(zt_singleton<HFLaunchScreen>::find(), nullptr);
}

TEST_F(HFAppStartupTest, EachLogoEndsForAReleaseAfterOneSecondOrAfterItsSevenSeconds)
{
    // Before the first mini-game the driver's frame timer takes the fixed 30 ms step a frame, so
    // a logo's 7 s last 234 frames (3.9 s of retraces). The release at frame 30 (0.9 s of the
    // logo) is ignored, the one at frame 90 ends the first logo; the second runs its 7 s.
    const float seconds = run([&] { app->DisplayPresentation(); }, {30, 90});
    EXPECT_GT(seconds, 1.5f + 3.8f);
    EXPECT_LT(seconds, 1.5f + 4.0f);
    EXPECT_EQ(zt_singleton<HNPresentationScreen>::find(), nullptr);
}

} // namespace
