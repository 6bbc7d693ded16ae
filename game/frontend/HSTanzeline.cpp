#include "game/frontend/HSTanzeline.hpp"

#include "engine/core/zt_driver.hpp"
#include "engine/files/zt_field.hpp"
#include "game/career/HSCitation.hpp"
#include "game/career/HSCredits.hpp"
#include "game/career/HSCutsceneManager.hpp"
#include "game/career/HSExamManager.hpp"
#include "game/career/HSTanzelleHome.hpp"
#include "game/career/HSVorlaneShop.hpp"
#include "game/framework/HFCursor.hpp"
#include "game/framework/HFInput.hpp"
#include "game/framework/HFWiiError.hpp"
#include "game/framework/HNBalanceBoard.hpp"
#include "game/framework/HNGameController.hpp"
#include "game/framework/HNInputManager.hpp"
#include "game/framework/HNParticle2dManager.hpp"
#include "game/frontend/HSMainMenu.hpp"
#include "game/frontend/HSTraining.hpp"
#include "game/frontend/HSWorldMap.hpp"
#include "game/gameplay/HSShow.hpp"
#include "game/gameplay/HSTrainingInGame.hpp"
#include "game/progress/HSProfileManager.hpp"
#include "game/progress/HSWalkthroughManager.hpp"

#include <cstdio>

namespace {
constexpr const char kDeveloperConfig[] = "config/Tanzelle.cfg";
constexpr int kCursorDamping = 4;

// What a switch makes the mini-game of: the stored session and exam, and the developer's forced
// lesson (or exam game) and level.
struct tswitch
{
    const HSTanzeline& app;
    int forcedLesson;
    int forcedLevel;
};

// The mini-games built so far, each with its configuration file (null: chosen by the session).
struct minigamemaker
{
    GameState state;
    HSMiniGameBase* (*make)(const tswitch&);
    const char* config;
};

constexpr const char kRhythmTrainingConfig[] = "config/DanceSessions/TrainingRhythm/Training.cfg";
constexpr const char kFocusTrainingConfig[] = "config/DanceSessions/TrainingFocus/Training.cfg";
constexpr const char kExamConfig[] = "config/MiniGames/Exam.cfg";

// A lesson of a kind forced by the developer: the forced lesson, or the first when none is.
int forcedorfirst(const tswitch& s) { return s.forcedLesson != -1 ? s.forcedLesson : 1; }

HSMiniGameBase* training(SessionType kind, int lesson)
{
    return new HSTrainingInGame(HFMiniGame::PLAYERCONF_SINGLE, kind, lesson);
}

HSMiniGameBase* makelesson(const tswitch& s) { return training(s.app.mSessionType, s.app.mSessionNumber); }
HSMiniGameBase* makerhythm(const tswitch& s) { return training(SESSIONTYPE_RHYTHM, forcedorfirst(s)); }
HSMiniGameBase* makebalance(const tswitch& s) { return training(SESSIONTYPE_BALANCE, forcedorfirst(s)); }
HSMiniGameBase* makespin(const tswitch& s) { return training(SESSIONTYPE_SPIN, forcedorfirst(s)); }
HSMiniGameBase* makefinesse(const tswitch& s) { return training(SESSIONTYPE_FINESSE_POSE, s.forcedLesson); }
HSMiniGameBase* makeshow(const tswitch& s)
{
    return new HSShow(HFMiniGame::PLAYERCONF_SINGLE, s.app.mGameState - GAMESTATE_SHOW_1 + 1);
}
HSMiniGameBase* makemainmenu(const tswitch&) { return new HSMainMenu(HFMiniGame::PLAYERCONF_SINGLE); }
HSMiniGameBase* makecitation(const tswitch&) { return new HSCitation(HFMiniGame::PLAYERCONF_SINGLE); }
HSMiniGameBase* makecredits(const tswitch&) { return new HSCredits(HFMiniGame::PLAYERCONF_SINGLE); }
HSMiniGameBase* maketrainingmenu(const tswitch&)
{
    return new HSTraining(HFMiniGame::PLAYERCONF_SINGLE, SESSIONTYPE_NONE, -1);
}
// In play a full exam is made with level -1, which the exam manager takes as the player's chapter.
HSMiniGameBase* makefullexam(const tswitch& s)
{
    return new HSExamManager(HFMiniGame::PLAYERCONF_SINGLE, s.forcedLesson, TIMERTYPE_SHARED);
}
// A practice exam plays the game the home chose at the player's level, or the developer's forced
// game and level.
HSMiniGameBase* makepracticeexam(const tswitch& s)
{
    if (s.forcedLesson != -1)
        return new HSExamManager(HFMiniGame::PLAYERCONF_SINGLE, static_cast<ExamType>(s.forcedLesson), s.forcedLevel,
                                 TIMERTYPE_NONE);
    return new HSExamManager(HFMiniGame::PLAYERCONF_SINGLE, s.app.mExamType, -1, TIMERTYPE_NONE);
}
HSMiniGameBase* makehome(const tswitch&) { return new HSTanzelleHome(HFMiniGame::PLAYERCONF_SINGLE, false); }
HSMiniGameBase* makeworldmap(const tswitch&) { return new HSWorldMap(HFMiniGame::PLAYERCONF_SINGLE); }
HSMiniGameBase* makeshop(const tswitch&) { return new HSVorlaneShop(HFMiniGame::PLAYERCONF_SINGLE); }

constexpr minigamemaker kMakers[] = {
    {GAMESTATE_MAIN_MENU, makemainmenu, "./config/Menu/Config.cfg"},
    {GAMESTATE_TRAINING_MENU, maketrainingmenu, "config/DanceSessions/Training/Training.cfg"},
    {GAMESTATE_TRAINING_LESSON, makelesson, nullptr},
    {GAMESTATE_TRAINING_RHYTHM, makerhythm, kRhythmTrainingConfig},
    {GAMESTATE_TRAINING_BALANCE, makebalance, kFocusTrainingConfig},
    {GAMESTATE_TRAINING_SPIN, makespin, kFocusTrainingConfig},
    {GAMESTATE_TRAINING_FINESSE_POSE, makefinesse, kFocusTrainingConfig},
    {GAMESTATE_SHOW_1, makeshow, "config/DanceSessions/Show_01/Show01.cfg"},
    {GAMESTATE_SHOW_2, makeshow, "config/DanceSessions/Show_02/Show02.cfg"},
    {GAMESTATE_SHOW_3, makeshow, "config/DanceSessions/Show_03/Show03.cfg"},
    {GAMESTATE_SHOW_4, makeshow, "config/DanceSessions/Show_04/Show04.cfg"},
    {GAMESTATE_SHOW_5, makeshow, "config/DanceSessions/Show_05/Show05.cfg"},
    {GAMESTATE_SHOW_6, makeshow, "config/DanceSessions/Show_06/Show06.cfg"},
    {GAMESTATE_FULL_EXAM, makefullexam, kExamConfig},
    {GAMESTATE_PRACTICE_EXAM, makepracticeexam, kExamConfig},
    {GAMESTATE_WORLD_MAP, makeworldmap, "config/WorldMap/Config.cfg"},
    {GAMESTATE_HOME, makehome, "config/Home/Config.cfg"},
    {GAMESTATE_SHOP, makeshop, "config/Vorlane/Config.cfg"},
    {GAMESTATE_CITATION, makecitation, "config/Citation/Config.cfg"},
    {GAMESTATE_CREDITS, makecredits, "config/Credits/Config.cfg"},
};

const minigamemaker* findmaker(int state)
{
    for (const minigamemaker& maker : kMakers)
        if (maker.state == state)
            return &maker;
    return nullptr;
}

void message(const char* text) { zt_driver::messagebox(const_cast<char*>(text)); }

// The configuration of a training lesson follows its kind: the rhythm lessons have their own.
const char* lessonconfig(SessionType kind)
{
    if (kind == SESSIONTYPE_RHYTHM)
        return kRhythmTrainingConfig;
    if (kind == SESSIONTYPE_BALANCE || kind == SESSIONTYPE_SPIN || kind == SESSIONTYPE_FINESSE_POSE)
        return kFocusTrainingConfig;
    message("HSTanzeline::CreateMiniGame():\n wrong training session type");
    return nullptr;
}

// The developer key "ForceGameState" replaces the state on every switch unless it is -1, and
// then "ForceLessonId" names the lesson (or exam game) and "ForceLevel" the exam's level; as a
// missing file or key reads 0, a disc without the key set to -1 always comes back to the main
// menu.
int forcedstate(int state, int& forcedLesson, int& forcedLevel)
{
    zt_tfield* field = HFUtils::CreateFieldFromFile(kDeveloperConfig);
    const int forced = HFUtils::GetIntFromField(field, "ForceGameState", -1);
    forcedLesson = forced != -1 ? HFUtils::GetIntFromField(field, "ForceLessonId", 0) : -1;
    forcedLevel = forced != -1 ? HFUtils::GetIntFromField(field, "ForceLevel", 0) : -1;
    zt_field_free(field);
    return forced != -1 ? forced : state;
}

// A forced state without a mini-game (none, or a value outside the states) ends the game loop
// with a console line that names it, and the game as one that could not go on: the framework's
// launch needs a mini-game, and a game that stopped silently would leave its player guessing.
HFMiniGame* nominigame(HSTanzeline& app, int state)
{
    std::fprintf(stderr, "game state %d: it has no mini-game\n", state);
    app.mQuit = 1;
    app.mNoMiniGame = true;
    return nullptr;
}

// A mini-game's request goes to the application; one made after the application went makes a
// new one, as every other use of the application does.
void setminigame(GameState state, SessionType type, int number)
{
    HSTanzeline::getinstance()->SetMiniGame(state, type, number);
}
void setexamminigame(GameState state, ExamType exam) { HSTanzeline::getinstance()->SetExamMiniGame(state, exam); }
} // namespace

HSTanzeline::HSTanzeline()
{
    zt_singleton<HSProfileManager>::create();
    zt_singleton<HFInput>::create();
    zt_singleton<HNBalanceBoard>::create();
    HSGameSwitch::SetSwitch({setminigame, setexamminigame});
}

// The input singletons go too, users before what they use: a game whose loop ends before any
// mini-game has deleted them would otherwise leave them, and the devices they made, behind.
HSTanzeline::~HSTanzeline()
{
    zt_singleton<HSProfileManager>::release();
    zt_singleton<HSWalkthroughManager>::release();
    zt_singleton<HNBalanceBoard>::release();
    zt_singleton<HFInput>::release();
    zt_singleton<HNInputManager>::release();
}

bool HSTanzeline::LaunchGame()
{
    mNoMiniGame = false;
    GameLoop();
    return !mNoMiniGame;
}

void HSTanzeline::GameLoop()
{
    while (mGameState != GAMESTATE_NONE && mQuit == 0)
        LaunchMiniGame();
}

HFMiniGame* HSTanzeline::CreateMiniGame()
{
    int forcedLesson = -1;
    int forcedLevel = -1;
    mGameState = static_cast<GameState>(forcedstate(mGameState, forcedLesson, forcedLevel));
    const minigamemaker* maker = findmaker(mGameState);
    if (maker == nullptr)
        return mMiniGame = nominigame(*this, mGameState);
    // The map and the home show every unlock the last session earned.
    if (mGameState == GAMESTATE_WORLD_MAP || mGameState == GAMESTATE_HOME)
        zt_singleton<HSWalkthroughManager>::getinstance()->UpdateAccessibleLevels(
            zt_singleton<HSProfileManager>::getinstance()->GetCurrentProfile());
    const char* config = maker->config != nullptr ? maker->config : lessonconfig(mSessionType);
    mMiniGame = maker->make(tswitch{*this, forcedLesson, forcedLevel});
    if (config != nullptr)
        mMiniGame->mConfigFile = config;
    return mMiniGame;
}

void HSTanzeline::SetMiniGame(GameState state, SessionType type, int number)
{
    if (state != GAMESTATE_TRAINING_LESSON) {
        mGameState = state;
    } else if (type != SESSIONTYPE_NONE && number != -1) {
        mGameState = state;
        mSessionType = type;
        mSessionNumber = number;
    } else {
        message("HSTanzeline::SetMiniGame:\n wrong sessionType or sessionNumber");
        mGameState = GAMESTATE_TRAINING_MENU;
    }
}

void HSTanzeline::SetExamMiniGame(GameState state, ExamType exam)
{
    if (state != GAMESTATE_PRACTICE_EXAM) {
        mGameState = state;
    } else if (exam != EXAMTYPE_NONE) {
        mGameState = state;
        mExamType = exam;
    } else {
        message("HSTanzeline::SetMiniGame:\n wrong examType");
        mGameState = GAMESTATE_HOME;
        mExamType = EXAMTYPE_NONE;
    }
}

void HSTanzeline::AfterGameInstall()
{
    HFApp::AfterGameInstall();
    zt_singleton<HNGameController>::create();
    zt_singleton<HNParticle2dManager>::create();
    zt_singleton<HNInputManager>::create();
    zt_singleton<HFCursor>::create()->SetDampingSensibility(kCursorDamping);
    // Every mini-game the application makes is one of the game's: its pause screen and its own
    // screens are built now that its level is installed.
    static_cast<HSMiniGameBase*>(mMiniGame)->CreateGUIScreen();
}

void HSTanzeline::AfterGameUninstall()
{
    HFApp::AfterGameUninstall();
    zt_singleton<HNGameController>::release();
    zt_singleton<HNParticle2dManager>::release();
    zt_singleton<HNInputManager>::release();
}

void HSTanzeline::Update()
{
    HFWiiError::mErrorValue = HFWiiError::ERROR_NONE;
    HFApp::Update();
    if (!IsPaused()) {
        zt_singleton<HNParticle2dManager>::getinstance()->Update();
        zt_singleton<HSCutsceneManager>::getinstance()->Update();
    }
}

// The dialog cutscene is drawn over the mini-game and its screens.
void HSTanzeline::Render()
{
    HFApp::Render();
    zt_singleton<HSCutsceneManager>::getinstance()->Render();
}
