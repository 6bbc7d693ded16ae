// The game's application: the one HFApp of the program. The game is a sequence of mini-games,
// one at a time; a mini-game that ends names the game state that follows (SetMiniGame or
// SetExamMiniGame) and quits its level, and the application then makes the mini-game of that
// state (CreateMiniGame). Around every mini-game it makes and deletes the per-mini-game input and
// particle singletons, and every frame it drives the 2D particles and the dialog cutscene.
#pragma once
#include "engine/core/zt_singleton.hpp"
#include "game/framework/HFApp.hpp"
#include "game/minigame/HSGameSwitch.hpp"

class HSTanzeline : public zt_singleton<HSTanzeline>, public HFApp
{
public:
    // Makes the profile manager, the input and the Balance Board singletons when absent, and
    // plugs the application's switch into the mini-games' requests.
    HSTanzeline();
    // Deletes the profile and walkthrough managers, the Balance Board and input singletons when
    // present, then the application.
    ~HSTanzeline() override;
    HSTanzeline(const HSTanzeline&) = delete;
    HSTanzeline& operator=(const HSTanzeline&) = delete;

    // Runs the game loop; false when it ended at a state without a mini-game, which the game
    // cannot go on from.
    bool LaunchGame();
    // One mini-game after another while the state is not GAMESTATE_NONE and the quit flag is
    // clear.
    void GameLoop();

    // Builds the mini-game of mGameState ("ForceGameState" of "config/Tanzelle.cfg" overrides
    // it on every call, "ForceLessonId" then names the lesson of states 3 to 6 or the exam game
    // of state 14, "ForceLevel" that game's level) with its configuration file; null, ending the
    // game loop, when the state has no mini-game (none, or a value outside the states).
    HFMiniGame* CreateMiniGame() override;
    // The state that follows the running mini-game; a training lesson needs a session type and
    // a number, else the training menu follows.
    void SetMiniGame(GameState state, SessionType type, int number);
    // The same for the exams: a practice exam needs an exam type, else the home follows.
    void SetExamMiniGame(GameState state, ExamType exam);

    // The framework's step, the per-mini-game input and particle singletons, the cursor, then
    // the new mini-game's pause and own screens.
    void AfterGameInstall() override;
    // The framework's step, then the per-mini-game singletons deleted.
    void AfterGameUninstall() override;
    // Clears the console error code, the framework's update, then the 2D particles and the
    // dialog cutscene unless paused.
    void Update() override;
    // The framework's drawing, then the dialog cutscene over it.
    void Render() override;

    GameState mGameState = GAMESTATE_MAIN_MENU;
    HFMiniGame* mMiniGame = nullptr;             // the mini-game made last
    SessionType mSessionType = SESSIONTYPE_NONE; // for GAMESTATE_TRAINING_LESSON
    int mSessionNumber = -1;                     // for GAMESTATE_TRAINING_LESSON
    ExamType mExamType = EXAMTYPE_NONE;          // for GAMESTATE_PRACTICE_EXAM
    bool mTitlePassed = false;                   // the main menu has shown its title page
    bool mNoMiniGame = false;                    // the last loop ended at a state without one
};
