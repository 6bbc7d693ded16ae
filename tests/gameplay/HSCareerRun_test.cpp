// The game's sample run: a career played from the launcher on the game's sample disc by the
// scripted player. Its recorded input is the sample's event file and the frames its dump lines
// pick are the sample's frame hashes (samples/game/events.txt and frames.sha256, which the
// shell's run of the README plays): the test compares what it sent and saw with them, and with
// ZT_REWRITE_SAMPLE set writes them instead, with the save it leaves (save.sha256). The run
// plays on a copy of the late-game internal memory that the build writes (samples/game-nand),
// whose slot 1 it loads from the launcher.
#include "tests/gameplay/zt_gamerun.hpp"

#include "engine/platform/wii/host/host_os.hpp"
#include "engine/platform/wii/host/host_sha256.hpp"
#include "game/career/HSCredits.hpp"
#include "game/career/HSCutsceneManager.hpp"
#include "game/career/HSVorlaneShop.hpp"
#include "game/framework/HFMiniGame.hpp"
#include "game/frontend/HSTraining.hpp"
#include "game/frontend/HSWorldMap.hpp"
#include "game/minigame/HSBottomZoneText.hpp"
#include "game/progress/HSProfile.hpp"
#include "game/progress/HSProfileManager.hpp"
#include "tests/gameplay/zt_examplayer.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

// Retraces the run takes at most.
constexpr uint32_t kLongestRun = 30000;

// The event file's header.
constexpr const char kHeader[] =
    "# Input of the game's sample run (quindral --game on build/samples/game, with a copy of\n"
    "# build/samples/game-nand as its internal memory), written by the scripted player of\n"
    "# tests/gameplay/HSCareerRun_test.cpp. A skips the strap screen and the two logos and leaves the\n"
    "# title page; a new career in slot 0: \"New game\", the first slot, the name \"Ab\" typed on\n"
    "# the keyboard, no Balance Board, the citation page read; on the world map the first cutscene is\n"
    "# read and the dance school chosen; the training menu's help read, rhythm lesson 1 played as the\n"
    "# lesson sample plays it (86.04, gold), its ranking paged, the unlock boxes (lesson 2, exam 1)\n"
    "# closed; the dance school leads to exam 1, passed; the map paused, the main menu, slot 1 loaded\n"
    "# (chapter 6, 60 and 60 points); the outfit shop's help read, the training dress bought and\n"
    "# tried on; show 6 at the theatre, every note perfect; the ending: the park's and the final\n"
    "# cutscenes read, the citation left with A; the credits, A shortening the second page; the main\n"
    "# menu. The dump lines pick the frames of frames.sha256; save.sha256 holds the save it leaves.\n";

// The start: the strap screen and the two logos skipped, the title page left with A.
std::vector<zt_rungoal> launch()
{
    std::vector<zt_rungoal> goals = zt_startupgoals();
    goals.insert(goals.end(), {zt_pagegoal("TitleScreen"), zt_dumpgoal(), zt_waitgoal(30), zt_buttongoal("a")});
    return goals;
}

// A new career in the first slot: the name typed, no Balance Board; the citation page read.
std::vector<zt_rungoal> newcareer()
{
    return {zt_pressgoal("NEW_GAME"),
            zt_pressgoal("SLOT0"),
            zt_pagegoal("Keyboard"),
            zt_dumpgoal(),
            zt_typegoal(u"Ab"),
            zt_pagegoal("BalanceBoard"),
            zt_dumpgoal(),
            zt_pressgoal("BalanceBoardInactive"),
            zt_pagegoal("CitationMain"),
            zt_waitgoal(100),
            zt_dumpgoal(),
            zt_waitgoal(200),
            zt_buttongoal("a")};
}

// The first line of a cutscene shown whole.
zt_rungoal cutscenetext()
{
    return zt_whengoal([] {
        HSCutsceneManager* manager = HSCutsceneManager::find();
        return manager != nullptr && manager->mCurrentId != -1 && manager->mTextBox != nullptr &&
               manager->mTextBox->mState == BOTTOMZONE_SHOWN;
    });
}

// A place chosen on the world map and its page entered with A once shown.
std::vector<zt_rungoal> visit(int place, const char* page)
{
    return {zt_pagegoal("WorldMapMain"), zt_waitgoal(30), zt_placegoal(place),
            zt_pagegoal(page),           zt_waitgoal(30), zt_buttongoal("a")};
}

// The world map: the first cutscene read, the dance school chosen, its page shown and entered.
std::vector<zt_rungoal> firstday()
{
    return {cutscenetext(),
            zt_dumpgoal(),
            zt_cutscenegoal(),
            zt_pagegoal("WorldMapMain"),
            zt_waitgoal(60),
            zt_dumpgoal(),
            zt_placegoal(LOCATION_DANCE_SCHOOL),
            zt_pagegoal("DanceSchool"),
            zt_waitgoal(30),
            zt_dumpgoal(),
            zt_buttongoal("a")};
}

HSTraining* trainingmenu() { return dynamic_cast<HSTraining*>(g_pMiniGame); }

// The training menu: its help read on the first visit, the rhythm lessons chosen, and the first.
std::vector<zt_rungoal> training()
{
    return {zt_whengoal([] {
                return trainingmenu() != nullptr && trainingmenu()->mHelpZone != nullptr &&
                       trainingmenu()->mHelpZone->mState == BOTTOMZONE_SHOWN;
            }),
            zt_dumpgoal(),
            zt_traininghelpgoal(std::make_shared<int>(0)),
            zt_trainingphasegoal(TRAININGMENU_IDLE),
            zt_pressgoal("RhythmTraining"),
            zt_trainingphasegoal(TRAININGMENU_IDLE),
            zt_pressgoal("RhythmTraining")};
}

// Rhythm lesson 1 played as the lesson sample plays it (86.04, gold); the ranking paged with A
// until the training menu shows its unlock boxes, each closed with A; B back to the map from
// the lesson kinds.
std::vector<zt_rungoal> lesson()
{
    return {zt_lessonsamplegoal(std::string(ZT_LESSON_SAMPLE) + "/events.txt"),
            zt_waitgoal(60),
            zt_dumpgoal(),
            zt_pressuntilgoal(
                "a", [] { return trainingmenu() != nullptr; }, 50),
            zt_unlockboxgoal(),
            zt_dumpgoal(),
            zt_unlockboxesgoal(),
            zt_trainingphasegoal(TRAININGMENU_IDLE),
            zt_buttongoal("b")};
}

HSWorldMap* worldmap() { return dynamic_cast<HSWorldMap*>(g_pMiniGame); }

// The first exam, now open: the dance school's page leads to it, the exam player plays it to
// its debriefing, whose continue button leaves for the map.
std::vector<zt_rungoal> exam()
{
    auto result = std::make_shared<zt_examresult>();
    std::vector<zt_rungoal> goals = visit(LOCATION_DANCE_SCHOOL, "DanceSchool");
    goals.insert(goals.end(), {zt_whilegoal(zt_examplayer(result), [result] { return result->debriefed; }),
                               zt_waitgoal(60), zt_dumpgoal(), zt_pressgoal("ExamDebriefingContinueBtn")});
    return goals;
}

// The map standing still: its fade-in over and no unlock box shown.
zt_rungoal mapidle()
{
    return zt_whengoal([] {
        return worldmap() != nullptr && worldmap()->mMapState == HSWorldMap::MAPSTATE_MAP &&
               !worldmap()->mUnlockMessageShown && worldmap()->mUnlockMessages.empty();
    });
}

// The map's unlock boxes, if any, read; the map paused, the main menu chosen, and the late
// career of slot 1 loaded, without the board.
std::vector<zt_rungoal> loadslot()
{
    return {zt_whengoal([] { return worldmap() != nullptr && worldmap()->mMapState == HSWorldMap::MAPSTATE_MAP; }),
            zt_waitgoal(60),
            zt_unlockboxesgoal(),
            mapidle(),
            zt_waitgoal(30),
            zt_buttongoal("plus"),
            zt_pressgoal("MainMenu"),
            zt_pressuntilgoal(
                "a", [] { return zt_pageshown("Main"); }, 60),
            zt_pressgoal("LOADGAME"),
            zt_pressgoal("SLOT1"),
            zt_pagegoal("BalanceBoard"),
            zt_pressgoal("BalanceBoardInactive")};
}

HSVorlaneShop* shop() { return dynamic_cast<HSVorlaneShop*>(g_pMiniGame); }
zt_rungoal shopstate(ShopState state)
{
    return zt_whengoal([state] { return shop() != nullptr && shop()->mShopState == state; });
}

// The outfit shop: its welcome help paged with A, A on its welcome page (the pointer away from
// the arrows), the training dress
// at the carousel's front bought with the points and tried on; B back to the map.
std::vector<zt_rungoal> dress()
{
    std::vector<zt_rungoal> goals = visit(LOCATION_OUTFIT_SHOP, "VorlenShop");
    goals.insert(goals.end(), {zt_whengoal([] { return shop() != nullptr; }), zt_linegoal("remote0 pointer 320 80"),
                               zt_pressuntilgoal(
                                   "a", [] { return shop()->mShopState == SHOPSTATE_MAIN; }, 60),
                               zt_waitgoal(20), zt_buttongoal("a"), shopstate(SHOPSTATE_OUTFIT), zt_dumpgoal(),
                               zt_pressgoal("try_button"), zt_whengoal([] {
                                   return shop() != nullptr && shop()->mShopState == SHOPSTATE_OUTFIT &&
                                          HSProfileManager::find()->GetCurrentProfile()->mOutfitStatus[TrainingDress] ==
                                              OUTFIT_OWNED;
                               }),
                               zt_pressgoal("try_button"), shopstate(SHOPSTATE_TRY), zt_waitgoal(30), zt_dumpgoal(),
                               zt_pressuntilgoal(
                                   "b", [] { return worldmap() != nullptr; }, 80)});
    return goals;
}

// Show 6 at the theatre, every note hit perfect; its ranking paged back to the map.
std::vector<zt_rungoal> show()
{
    std::vector<zt_rungoal> goals = visit(LOCATION_THEATRE, "BroadwayTheater");
    goals.insert(goals.end(),
                 {zt_whilegoal(zt_noteplayer(), [] { return zt_pageshown("Ranking"); }), zt_waitgoal(60), zt_dumpgoal(),
                  zt_pressuntilgoal(
                      "a", [] { return worldmap() != nullptr; }, 50)});
    return goals;
}

HSCredits* credits() { return dynamic_cast<HSCredits*>(g_pMiniGame); }

// The ending, which the park's news starts: the park's and the final cutscenes read, the citation
// left with A; the credits, A during the second page's hold; the main menu's main page.
std::vector<zt_rungoal> ending()
{
    return {cutscenetext(),
            zt_dumpgoal(),
            zt_cutscenegoal(),
            cutscenetext(),
            zt_cutscenegoal(),
            zt_whengoal([] { return worldmap() != nullptr && worldmap()->mCitationTimer > -1.0e30f; }),
            zt_waitgoal(60),
            zt_dumpgoal(),
            zt_pressuntilgoal(
                "a", [] { return credits() != nullptr; }, 50),
            zt_whengoal([] { return credits() != nullptr && credits()->mCurrentElement == 1; }),
            zt_waitgoal(100),
            zt_dumpgoal(),
            zt_whengoal(
                [] { return credits() != nullptr && credits()->mCurrentElement == 2 && credits()->mHoldTimer >= 1; }),
            zt_buttongoal("a"),
            zt_pagegoal("Main"),
            zt_dumpgoal()};
}

std::string readfile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

class CareerRun : public ZtGameRunTest
{};

// The sample career from the launcher to the main menu after the credits, on the late-game
// internal memory: slot 0's new player wins gold on rhythm lesson 1 with the lesson sample's
// score and passes the first exam; slot 1's late player buys the training dress and passes show
// 6, which ends the story. Its input, frames and save are the sample's.
TEST_F(CareerRun, PlaysTheSampleCareer)
{
    usedisc(ZT_GAME_DISC);
    std::filesystem::copy(ZT_GAME_NAND, folder + "/nand",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    std::vector<zt_rungoal> goals;
    for (const auto& part :
         {launch(), newcareer(), firstday(), training(), lesson(), exam(), loadslot(), dress(), show(), ending()})
        goals.insert(goals.end(), part.begin(), part.end());
    goals.push_back(endgoal());
    control(0, zt_goals(goals));
    dumpsonly();
    run(kLongestRun, 1);
    EXPECT_EQ(result.page, "Main") << events;
    zt_withprofiles(folder, [](HSProfileManager& profiles) {
        profiles.LoadAllProfiles();
        const HSProfile& beginner = *profiles.GetProfile(0);
        EXPECT_NEAR(beginner.GetBestScore(LEVEL_RHYTHM_1), 86.04f, 0.01f);
        EXPECT_EQ(beginner.mExamsPassed, 1);
        const HSProfile& late = *profiles.GetProfile(1);
        EXPECT_EQ(late.mOutfitStatus[TrainingDress], OUTFIT_OWNED);
        EXPECT_EQ(late.mChapter, 7);
    });
    const std::string sample = ZT_GAME_SAMPLE;
    const std::string input = kHeader + events;
    const std::string save = readfile(folder + "/nand/QURN.sav");
    const std::string saved = host_sha256(reinterpret_cast<const uint8_t*>(save.data()), save.size()) + "  QURN.sav\n";
    if (std::getenv("ZT_REWRITE_SAMPLE") != nullptr) {
        std::ofstream(sample + "/events.txt", std::ios::binary | std::ios::trunc) << input;
        std::ofstream(sample + "/frames.sha256", std::ios::binary | std::ios::trunc) << frames;
        std::ofstream(sample + "/save.sha256", std::ios::binary | std::ios::trunc) << saved;
    }
    EXPECT_EQ(readfile(sample + "/events.txt"), input);
    EXPECT_EQ(readfile(sample + "/frames.sha256"), frames);
    EXPECT_EQ(readfile(sample + "/save.sha256"), saved);
}

// The console's lines of a run, kept by the sink.
std::string& console()
{
    static std::string lines;
    return lines;
}

void keepline(int, const char* text) { console() += std::string(text) + "\n"; }

// The late-game player of slot 1 loaded from the main menu: the world map, where show 6 waits at
// the theatre, whose page shows; no file, sprite, sound or text is missing on the way.
TEST_F(CareerRun, LoadsTheLateCareerOntoTheMap)
{
    usedisc(ZT_GAME_DISC);
    std::filesystem::copy(ZT_GAME_NAND, folder + "/nand",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    std::vector<zt_rungoal> goals = launch();
    for (const zt_rungoal& goal :
         {zt_pressgoal("LOADGAME"), zt_pressgoal("SLOT1"), zt_pagegoal("BalanceBoard"),
          zt_pressgoal("BalanceBoardInactive"), zt_pagegoal("WorldMapMain"), zt_waitgoal(60),
          zt_placegoal(LOCATION_THEATRE), zt_pagegoal("BroadwayTheater"), zt_waitgoal(30), endgoal()})
        goals.push_back(goal);
    control(0, zt_goals(goals));
    console().clear();
    host_os_setsink(keepline);
    run(kLongestRun, 60);
    host_os_setsink(nullptr);
    EXPECT_EQ(result.page, "BroadwayTheater") << events;
    for (const char* missing : {"not found.", "Can't find string from ID", "Sound error detected!"})
        EXPECT_EQ(console().find(missing), std::string::npos) << console();
}

} // namespace
