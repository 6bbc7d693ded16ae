// The game's application: the choices of the state switch, the developer key read again on
// every switch, and the game loop that ends at a state whose mini-game cannot be made.
#include "game/frontend/HSTanzeline.hpp"

#include "engine/level/zt_base.hpp"

#include "game/career/HSCitation.hpp"
#include "game/career/HSCredits.hpp"
#include "game/career/HSExamManager.hpp"
#include "game/career/HSTanzelleHome.hpp"
#include "game/career/HSVorlaneShop.hpp"
#include "game/framework/HFMiniGame.hpp"
#include "game/framework/HFScreen.hpp"
#include "game/framework/HFScreenManager.hpp"
#include "game/frontend/HSMainMenu.hpp"
#include "game/frontend/HSTraining.hpp"
#include "game/frontend/HSWorldMap.hpp"
#include "game/gameplay/HSShow.hpp"
#include "game/gameplay/HSTrainingInGame.hpp"
#include "game/progress/HSProfileManager.hpp"
#include "game/progress/HSWalkthroughManager.hpp"
#include "tests/frontend/zt_frontendtest.hpp"
#include "tests/frontend/zt_tanzelinetest.hpp"

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

using TanzelineTest = ZtTanzelineTest;

constexpr const char kWrongSession[] = "HSTanzeline::SetMiniGame:\n wrong sessionType or sessionNumber";
constexpr const char kWrongExam[] = "HSTanzeline::SetMiniGame:\n wrong examType";

template <class T> bool isa(HFMiniGame* game) { return dynamic_cast<T*>(game) != nullptr; }

bool warned(const zt_testoutput& out, const char* text)
{
    for (const std::string& box : out.messagebox)
        if (box == text)
            return true;
    return false;
}

// A training lesson needs both a session type and a number; without either the training menu
// follows and the stored session stays as it was. Other states never touch the session.
TEST_F(TanzelineTest, SetMiniGameStoresASessionOnlyForACompleteLesson)
{
    struct sessioncase
    {
        const char* name;
        GameState state;
        SessionType type;
        int number;
        GameState next;
        SessionType storedType;
        int storedNumber;
        bool warns;
    };
    const sessioncase cases[] = {
        {"lesson", GAMESTATE_TRAINING_LESSON, SESSIONTYPE_BALANCE, 3, GAMESTATE_TRAINING_LESSON, SESSIONTYPE_BALANCE, 3,
         false},
        {"lesson 0", GAMESTATE_TRAINING_LESSON, SESSIONTYPE_RHYTHM, 0, GAMESTATE_TRAINING_LESSON, SESSIONTYPE_RHYTHM, 0,
         false},
        {"no type", GAMESTATE_TRAINING_LESSON, SESSIONTYPE_NONE, 3, GAMESTATE_TRAINING_MENU, SESSIONTYPE_SPIN, 7, true},
        {"no number", GAMESTATE_TRAINING_LESSON, SESSIONTYPE_RHYTHM, -1, GAMESTATE_TRAINING_MENU, SESSIONTYPE_SPIN, 7,
         true},
        {"other state", GAMESTATE_WORLD_MAP, SESSIONTYPE_RHYTHM, 5, GAMESTATE_WORLD_MAP, SESSIONTYPE_SPIN, 7, false},
        {"none", GAMESTATE_NONE, SESSIONTYPE_NONE, -1, GAMESTATE_NONE, SESSIONTYPE_SPIN, 7, false},
    };
    for (const sessioncase& c : cases) {
        SCOPED_TRACE(c.name);
        tanzeline->mGameState = GAMESTATE_HOME;
        tanzeline->mSessionType = SESSIONTYPE_SPIN;
        tanzeline->mSessionNumber = 7;
        output().clear();
        tanzeline->SetMiniGame(c.state, c.type, c.number);
        EXPECT_EQ(tanzeline->mGameState, c.next);
        EXPECT_EQ(tanzeline->mSessionType, c.storedType);
        EXPECT_EQ(tanzeline->mSessionNumber, c.storedNumber);
        EXPECT_EQ(warned(output(), kWrongSession), c.warns);
    }
}

// The profile manager lives as long as the application, with its three new players; the
// walkthrough manager, made later on first use, goes with the application too.
TEST_F(TanzelineTest, TheApplicationOwnsTheProfileAndWalkthroughManagers)
{
    HSProfileManager* profiles = zt_singleton<HSProfileManager>::find();
    ASSERT_NE(profiles, nullptr);
    EXPECT_EQ(profiles->mProfiles.size(), 3u);
    EXPECT_EQ(profiles->GetCurrentProfile(), profiles->GetProfile(0));
    zt_singleton<HSWalkthroughManager>::getinstance();
    HSTanzeline::release();
    EXPECT_EQ(zt_singleton<HSProfileManager>::find(), nullptr);
    EXPECT_EQ(zt_singleton<HSWalkthroughManager>::find(), nullptr);
    tanzeline = HSTanzeline::create();
}

// The mini-games below the application ask for the next state through the game switch: their
// requests reach the application, also one made again after the first went.
TEST_F(TanzelineTest, TheMiniGamesRequestsReachTheApplication)
{
    for (bool remade : {false, true}) {
        SCOPED_TRACE(remade);
        if (remade) {
            HSTanzeline::release();
            tanzeline = HSTanzeline::create();
        }
        HSGameSwitch::SetMiniGame(GAMESTATE_TRAINING_LESSON, SESSIONTYPE_SPIN, 4);
        EXPECT_EQ(tanzeline->mGameState, GAMESTATE_TRAINING_LESSON);
        EXPECT_EQ(tanzeline->mSessionType, SESSIONTYPE_SPIN);
        EXPECT_EQ(tanzeline->mSessionNumber, 4);
        HSGameSwitch::SetExamMiniGame(GAMESTATE_PRACTICE_EXAM, EXAMTYPE_PUZZLE);
        EXPECT_EQ(tanzeline->mGameState, GAMESTATE_PRACTICE_EXAM);
        EXPECT_EQ(tanzeline->mExamType, EXAMTYPE_PUZZLE);
    }
}

// A request with no application's switch plugged in changes nothing and says so once, naming
// the setter and the application that calls it.
TEST_F(TanzelineTest, ARequestWithoutTheSwitchSaysSoOnce)
{
    HSGameSwitch::SetSwitch({});
    output().clear();
    HSGameSwitch::SetMiniGame(GAMESTATE_SHOP, SESSIONTYPE_NONE, 0);
    HSGameSwitch::SetExamMiniGame(GAMESTATE_PRACTICE_EXAM, EXAMTYPE_PUZZLE);
    EXPECT_NE(tanzeline->mGameState, GAMESTATE_SHOP);
    EXPECT_NE(tanzeline->mGameState, GAMESTATE_PRACTICE_EXAM);
    const auto notices = std::count_if(output().console.begin(), output().console.end(), [](const std::string& line) {
        return line == "HSGameSwitch::SetSwitch: nothing is plugged in here (the game's application, HSTanzeline, "
                       "plugs it in)";
    });
    EXPECT_EQ(notices, 1);
    HSTanzeline::release();
    tanzeline = HSTanzeline::create();
}

// A practice exam needs an exam type; without one the home follows and the exam type is
// cleared. Other states leave the exam type alone.
TEST_F(TanzelineTest, SetExamMiniGameStoresAnExamOnlyForAPracticeExam)
{
    struct examcase
    {
        const char* name;
        GameState state;
        ExamType exam;
        GameState next;
        ExamType stored;
        bool warns;
    };
    const examcase cases[] = {
        {"practice", GAMESTATE_PRACTICE_EXAM, EXAMTYPE_ASSOCIATION, GAMESTATE_PRACTICE_EXAM, EXAMTYPE_ASSOCIATION,
         false},
        {"memory", GAMESTATE_PRACTICE_EXAM, EXAMTYPE_MEMORY, GAMESTATE_PRACTICE_EXAM, EXAMTYPE_MEMORY, false},
        {"no exam", GAMESTATE_PRACTICE_EXAM, EXAMTYPE_NONE, GAMESTATE_HOME, EXAMTYPE_NONE, true},
        {"other state", GAMESTATE_WORLD_MAP, EXAMTYPE_PUZZLE, GAMESTATE_WORLD_MAP, EXAMTYPE_SCRAMBLED, false},
        {"other state without exam", GAMESTATE_SHOP, EXAMTYPE_NONE, GAMESTATE_SHOP, EXAMTYPE_SCRAMBLED, false},
    };
    for (const examcase& c : cases) {
        SCOPED_TRACE(c.name);
        tanzeline->mGameState = GAMESTATE_MAIN_MENU;
        tanzeline->mExamType = EXAMTYPE_SCRAMBLED;
        output().clear();
        tanzeline->SetExamMiniGame(c.state, c.exam);
        EXPECT_EQ(tanzeline->mGameState, c.next);
        EXPECT_EQ(tanzeline->mExamType, c.stored);
        EXPECT_EQ(warned(output(), kWrongExam), c.warns);
    }
}

// "ForceGameState" of the developer configuration is read at every switch: -1 follows the state
// the last mini-game named, any other value replaces it, and a missing file or key reads 0 (the
// main menu) after the framework's message. A file changed between two switches counts at the
// next one.
TEST_F(TanzelineTest, EverySwitchReadsTheForcedState)
{
    struct forcecase
    {
        const char* name;
        const char* config; // null: no file
        GameState named;
        int created;
    };
    const forcecase cases[] = {
        {"follows", "\"ForceGameState\", \"-1\", \"\"\n", GAMESTATE_WORLD_MAP, GAMESTATE_WORLD_MAP},
        {"forced", "\"ForceGameState\", \"17\", \"\"\n", GAMESTATE_WORLD_MAP, GAMESTATE_SHOP},
        {"forced again", "\"ForceGameState\", \"17\", \"\"\n", GAMESTATE_HOME, GAMESTATE_SHOP},
        {"follows after a change", "\"ForceGameState\", \"-1\", \"\"\n", GAMESTATE_HOME, GAMESTATE_HOME},
        {"no key", "\"ForceLevel\", \"2\", \"\"\n", GAMESTATE_CREDITS, GAMESTATE_MAIN_MENU},
        {"no file", nullptr, GAMESTATE_CREDITS, GAMESTATE_MAIN_MENU},
    };
    std::filesystem::create_directories(disc.path() + "/config");
    for (const forcecase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.config != nullptr)
            disc.write("config/Tanzelle.cfg", c.config);
        else
            std::filesystem::remove(disc.path() + "/config/Tanzelle.cfg");
        output().clear();
        tanzeline->SetMiniGame(c.named, SESSIONTYPE_NONE, -1);
        testing::internal::CaptureStderr();
        HFMiniGame* game = tanzeline->CreateMiniGame();
        testing::internal::GetCapturedStderr();
        // Of these states only the main menu has its mini-game.
        EXPECT_EQ(dynamic_cast<HSMainMenu*>(game) != nullptr, c.created == GAMESTATE_MAIN_MENU);
        EXPECT_EQ(tanzeline->mGameState, c.created);
        zt_endminigame(game);
        EXPECT_EQ(warned(output(), "File 'config/Tanzelle.cfg' not found."), c.config == nullptr);
    }
}

// States 2 to 6 make a training lesson: state 2 the stored session, with the configuration of
// its kind; states 3 to 6 the developer's forced lesson of their kind, the first lesson when
// none is forced (but for the finesse poses, which take the forced value as it is).
TEST_F(TanzelineTest, TrainingStatesMakeTheLessonOfTheirKind)
{
    struct lessoncase
    {
        const char* name;
        const char* forced; // "ForceGameState", then "ForceLessonId"
        const char* lesson;
        SessionType storedType;
        int storedNumber;
        SessionType kind;
        int number;
        const char* config;
    };
    const char* rhythm = "config/DanceSessions/TrainingRhythm/Training.cfg";
    const char* focus = "config/DanceSessions/TrainingFocus/Training.cfg";
    const lessoncase cases[] = {
        {"stored rhythm", "-1", "7", SESSIONTYPE_RHYTHM, 5, SESSIONTYPE_RHYTHM, 5, rhythm},
        {"stored balance", "-1", "7", SESSIONTYPE_BALANCE, 2, SESSIONTYPE_BALANCE, 2, focus},
        {"stored finesse", "-1", "7", SESSIONTYPE_FINESSE_POSE, 4, SESSIONTYPE_FINESSE_POSE, 4, focus},
        {"stored show", "-1", "7", SESSIONTYPE_SHOW, 1, SESSIONTYPE_SHOW, 1, ""},
        {"forced rhythm", "3", "3", SESSIONTYPE_SPIN, 2, SESSIONTYPE_RHYTHM, 3, rhythm},
        {"forced balance", "4", "3", SESSIONTYPE_SPIN, 2, SESSIONTYPE_BALANCE, 3, focus},
        {"forced spin, no lesson", "5", "-1", SESSIONTYPE_RHYTHM, 2, SESSIONTYPE_SPIN, 1, focus},
        {"forced finesse, no lesson", "6", "-1", SESSIONTYPE_RHYTHM, 2, SESSIONTYPE_FINESSE_POSE, -1, focus},
    };
    std::filesystem::create_directories(disc.path() + "/config");
    for (const lessoncase& c : cases) {
        SCOPED_TRACE(c.name);
        disc.write("config/Tanzelle.cfg", std::string("\"ForceGameState\", \"") + c.forced + "\", \"\"\n" +
                                              "\"ForceLessonId\", \"" + c.lesson + "\", \"\"\n");
        tanzeline->mGameState = GAMESTATE_TRAINING_LESSON;
        tanzeline->mSessionType = c.storedType;
        tanzeline->mSessionNumber = c.storedNumber;
        output().clear();
        HFMiniGame* game = tanzeline->CreateMiniGame();
        auto* lesson = dynamic_cast<HSTrainingInGame*>(game);
        ASSERT_NE(lesson, nullptr);
        EXPECT_EQ(lesson->mKind, c.kind);
        EXPECT_EQ(lesson->mLesson, c.number);
        EXPECT_STREQ(lesson->mConfigFile.getstrbuffer(), c.config);
        EXPECT_EQ(warned(output(), "HSTanzeline::CreateMiniGame():\n wrong training session type"), *c.config == 0);
        zt_endminigame(game);
    }
}

// States 7 to 12 make shows 1 to 6, each with its own configuration file.
TEST_F(TanzelineTest, ShowStatesMakeTheirShow)
{
    std::filesystem::create_directories(disc.path() + "/config");
    disc.write("config/Tanzelle.cfg", "\"ForceGameState\", \"-1\", \"\"\n");
    for (int n = 1; n <= 6; n++) {
        SCOPED_TRACE(n);
        tanzeline->mGameState = GameState(GAMESTATE_SHOW_1 + n - 1);
        HFMiniGame* game = tanzeline->CreateMiniGame();
        auto* show = dynamic_cast<HSShow*>(game);
        ASSERT_NE(show, nullptr);
        EXPECT_EQ(show->mShowNumber, n);
        const std::string number = "0" + std::to_string(n);
        EXPECT_EQ(std::string(game->mConfigFile.getstrbuffer()),
                  "config/DanceSessions/Show_" + number + "/Show" + number + ".cfg");
        zt_endminigame(game);
    }
}

// The menus, the map, the home, the shop, the citation page and the credits are each made with
// their configuration file.
TEST_F(TanzelineTest, ScreenStatesMakeTheirMiniGame)
{
    struct screencase
    {
        GameState state;
        bool (*made)(HFMiniGame*);
        const char* config;
    };
    const screencase cases[] = {
        {GAMESTATE_MAIN_MENU, isa<HSMainMenu>, "./config/Menu/Config.cfg"},
        {GAMESTATE_TRAINING_MENU, isa<HSTraining>, "config/DanceSessions/Training/Training.cfg"},
        {GAMESTATE_WORLD_MAP, isa<HSWorldMap>, "config/WorldMap/Config.cfg"},
        {GAMESTATE_HOME, isa<HSTanzelleHome>, "config/Home/Config.cfg"},
        {GAMESTATE_SHOP, isa<HSVorlaneShop>, "config/Vorlane/Config.cfg"},
        {GAMESTATE_CITATION, isa<HSCitation>, "config/Citation/Config.cfg"},
        {GAMESTATE_CREDITS, isa<HSCredits>, "config/Credits/Config.cfg"},
    };
    std::filesystem::create_directories(disc.path() + "/config");
    disc.write("config/Tanzelle.cfg", "\"ForceGameState\", \"-1\", \"\"\n");
    for (const screencase& c : cases) {
        SCOPED_TRACE(c.state);
        tanzeline->mGameState = c.state;
        HFMiniGame* game = tanzeline->CreateMiniGame();
        EXPECT_TRUE(c.made(game));
        EXPECT_STREQ(game->mConfigFile.getstrbuffer(), c.config);
        zt_endminigame(game);
    }
}

// A full exam takes the forced lesson as its level (-1 in play: the player's chapter, 1 for a new
// profile); a practice exam plays the game the home chose at the player's chapter, unless the
// developer forces a game ("ForceLessonId") and its level ("ForceLevel"). Only the full exam has
// the shared countdown.
TEST_F(TanzelineTest, ExamStatesMakeTheExamManager)
{
    struct examcase
    {
        const char* name;
        const char* forced; // the developer configuration
        GameState state;
        ExamLvl level;
        ExamType exam;
        DifficultyLevel difficulty;
        TimerType timer;
    };
    const std::string follow = "\"ForceGameState\", \"-1\", \"\"\n";
    const std::string practice = "\"ForceGameState\", \"14\", \"\"\n\"ForceLessonId\", \"2\", \"\"\n"
                                 "\"ForceLevel\", \"3\", \"\"\n";
    const std::string full = "\"ForceGameState\", \"13\", \"\"\n\"ForceLessonId\", \"4\", \"\"\n";
    const examcase cases[] = {
        {"full", follow.c_str(), GAMESTATE_FULL_EXAM, 1, EXAMTYPE_NONE, -1, TIMERTYPE_SHARED},
        {"practice", follow.c_str(), GAMESTATE_PRACTICE_EXAM, -1, EXAMTYPE_SCRAMBLED, 1, TIMERTYPE_NONE},
        {"forced practice", practice.c_str(), GAMESTATE_HOME, -1, ExamType(2), 3, TIMERTYPE_NONE},
        {"forced full", full.c_str(), GAMESTATE_HOME, 4, EXAMTYPE_NONE, -1, TIMERTYPE_SHARED},
    };
    std::filesystem::create_directories(disc.path() + "/config");
    tanzeline->SetExamMiniGame(GAMESTATE_PRACTICE_EXAM, EXAMTYPE_SCRAMBLED);
    for (const examcase& c : cases) {
        SCOPED_TRACE(c.name);
        disc.write("config/Tanzelle.cfg", c.forced);
        tanzeline->mGameState = c.state;
        auto* exam = dynamic_cast<HSExamManager*>(tanzeline->CreateMiniGame());
        ASSERT_NE(exam, nullptr);
        EXPECT_STREQ(exam->mConfigFile.getstrbuffer(), "config/MiniGames/Exam.cfg");
        if (c.exam == EXAMTYPE_NONE)
            EXPECT_EQ(exam->mExamLevel, c.level);
        else
            EXPECT_EQ(exam->mExamType, c.exam);
        EXPECT_EQ(exam->mDifficulty, c.difficulty);
        EXPECT_EQ(exam->mTimerType, c.timer);
        zt_endminigame(exam);
    }
}

// A forced value that names no mini-game ends the game loop after one line that says which, as a
// game that cannot go on; no mini-game is left behind. The state "none" ends the loop before
// anything is made, as a game that ended.
TEST_F(TanzelineTest, GameLoopEndsAtAStateWithoutMiniGame)
{
    struct loopcase
    {
        const char* name;
        const char* forced;
        GameState state;
        const char* line; // "": no line
    };
    const loopcase cases[] = {
        {"forced none", "19", GAMESTATE_HOME, "game state 19: it has no mini-game\n"},
        {"forced past the states", "21", GAMESTATE_HOME, "game state 21: it has no mini-game\n"},
        {"forced below the states", "-2", GAMESTATE_HOME, "game state -2: it has no mini-game\n"},
        {"none", "-1", GAMESTATE_NONE, ""},
    };
    std::filesystem::create_directories(disc.path() + "/config");
    for (const loopcase& c : cases) {
        SCOPED_TRACE(c.name);
        disc.write("config/Tanzelle.cfg", std::string("\"ForceGameState\", \"") + c.forced + "\", \"\"\n");
        tanzeline->mQuit = 0;
        tanzeline->mGameState = c.state;
        testing::internal::CaptureStderr();
        const bool ended = tanzeline->LaunchGame();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
        EXPECT_EQ(ended, *c.line == 0);
        EXPECT_EQ(tanzeline->mQuit, *c.line != 0 ? 1 : 0);
        EXPECT_EQ(tanzeline->mMiniGame, nullptr);
        EXPECT_EQ(g_pMiniGame, nullptr);
    }
}

// The citation page is made with its configuration file and shows its page once installed; the
// player's A ends it with the world map named, which the application then makes (here the test
// ends the game there, as no mini-game does).
TEST_F(TanzelineTest, CitationPageLeadsToTheWorldMap)
{
    std::filesystem::create_directories(disc.path() + "/config");
    disc.write("config/Tanzelle.cfg", "\"ForceGameState\", \"-1\", \"\"\n");
    tanzeline->mGameState = GAMESTATE_CITATION;
    bool shown = false, mapmade = false;
    std::string config;
    zt_testonretrace() = [&](uint32_t count) {
        HFMiniGame* game = tanzeline->mMiniGame;
        if (HSWorldMap* map = dynamic_cast<HSWorldMap*>(game)) {
            mapmade = true;
            tanzeline->SetMiniGame(GAMESTATE_NONE, SESSIONTYPE_NONE, -1);
            if (map->mBase != nullptr)
                map->mBase->setflagquit(0);
            return;
        }
        if (game != nullptr) {
            config = game->mConfigFile.getstrbuffer();
            HFScreen* current = HFScreenManager::getinstance()->mCurrentScreen;
            shown = shown || (current != nullptr && std::string(current->GetName()) == "CitationMain");
        }
        zt_pulsea(count);
    };
    tanzeline->LaunchGame();
    EXPECT_EQ(config, "config/Citation/Config.cfg");
    EXPECT_TRUE(shown);
    EXPECT_TRUE(mapmade);
    EXPECT_EQ(g_pMiniGame, nullptr);
}

} // namespace
