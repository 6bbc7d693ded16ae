#include "game/frontend/HSTanzeline.hpp"

#include "engine/files/zt_field.hpp"
#include "engine/platform/zt_driver.hpp"
#include "game/career/HSCitation.hpp"
#include "game/framework/HFCursor.hpp"
#include "game/framework/HFInput.hpp"
#include "game/framework/HFWiiError.hpp"
#include "game/framework/HNBalanceBoard.hpp"
#include "game/framework/HNGameController.hpp"
#include "game/framework/HNInputManager.hpp"
#include "game/framework/HNParticle2dManager.hpp"
#include "game/frontend/HSProfileManager.hpp"
#include "game/frontend/HSWalkthroughManager.hpp"

#include <cstdio>

namespace {
constexpr const char kDeveloperConfig[] = "config/Tanzelle.cfg";
constexpr int kCursorDamping = 4;

// What each game state is called in the console lines about it.
constexpr const char* kStateNames[] = {"main menu",
                                       "training menu",
                                       "training lesson",
                                       "rhythm training",
                                       "balance training",
                                       "spin training",
                                       "finesse pose training",
                                       "show 1",
                                       "show 2",
                                       "show 3",
                                       "show 4",
                                       "show 5",
                                       "show 6",
                                       "full exam",
                                       "practice exam",
                                       "world map",
                                       "home",
                                       "shop",
                                       "citation page",
                                       "none",
                                       "credits"};
constexpr int kStateCount = static_cast<int>(sizeof(kStateNames) / sizeof(kStateNames[0]));

// The mini-games built so far, each with its configuration file.
struct minigamemaker
{
    GameState state;
    HSMiniGameBase* (*make)();
    const char* config;
};

HSMiniGameBase* makecitation() { return new HSCitation(HFMiniGame::PLAYERCONF_SINGLE); }

constexpr minigamemaker kMakers[] = {
    {GAMESTATE_CITATION, makecitation, "config/Citation/Config.cfg"},
};

const minigamemaker* findmaker(int state)
{
    for (const minigamemaker& maker : kMakers)
        if (maker.state == state)
            return &maker;
    return nullptr;
}

void message(const char* text) { zt_driver::messagebox(const_cast<char*>(text)); }

// The developer key "ForceGameState" replaces the state on every switch unless it is -1; as a
// missing file or key reads 0, a disc without the key set to -1 always comes back to the main
// menu.
int forcedstate(int state)
{
    zt_tfield* field = HFUtils::CreateFieldFromFile(kDeveloperConfig);
    const int forced = HFUtils::GetIntFromField(field, "ForceGameState", -1);
    zt_field_free(field);
    return forced != -1 ? forced : state;
}

// A state whose mini-game cannot be made ends the game loop with a console line that names it:
// the framework's launch needs a mini-game, and a game that stopped silently would leave its
// player guessing. A forced value outside the states has no name to give.
HFMiniGame* nominigame(HSTanzeline& app, int state)
{
    if (state == GAMESTATE_NONE || state < 0 || state >= kStateCount)
        std::fprintf(stderr, "game state %d: it has no mini-game\n", state);
    else
        std::fprintf(stderr, "game state %d (%s): its mini-game is not built\n", state, kStateNames[state]);
    app.mQuit = 1;
    return nullptr;
}
} // namespace

HSTanzeline::HSTanzeline()
{
    zt_singleton<HSProfileManager>::create();
    zt_singleton<HFInput>::create();
    zt_singleton<HNBalanceBoard>::create();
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

void HSTanzeline::LaunchGame() { GameLoop(); }

void HSTanzeline::GameLoop()
{
    while (mGameState != GAMESTATE_NONE && mQuit == 0)
        LaunchMiniGame();
}

HFMiniGame* HSTanzeline::CreateMiniGame()
{
    mGameState = static_cast<GameState>(forcedstate(mGameState));
    const minigamemaker* maker = findmaker(mGameState);
    if (maker == nullptr)
        return mMiniGame = nominigame(*this, mGameState);
    mMiniGame = maker->make();
    mMiniGame->mConfigFile = maker->config;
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
    if (!IsPaused())
        zt_singleton<HNParticle2dManager>::getinstance()->Update();
}

// The dialog cutscenes are drawn over the mini-game and its screens once they exist.
void HSTanzeline::Render() { HFApp::Render(); }
