// The game's application: the one HFApp of the program. The game is a sequence of mini-games,
// one at a time; a mini-game that ends names the game state that follows (SetMiniGame or
// SetExamMiniGame) and quits its level, and the application then makes the mini-game of that
// state (CreateMiniGame). Around every mini-game it makes and deletes the per-mini-game input and
// particle singletons, and every frame it drives the 2D particles and the dialog cutscene.
#pragma once
#include "engine/core/zt_singleton.hpp"
#include "game/framework/HFApp.hpp"

// The mini-game the application makes next.
enum GameState : int
{
    GAMESTATE_MAIN_MENU = 0,
    GAMESTATE_TRAINING_MENU = 1,
    GAMESTATE_TRAINING_LESSON = 2, // the stored session type and lesson
    GAMESTATE_TRAINING_RHYTHM = 3,
    GAMESTATE_TRAINING_BALANCE = 4,
    GAMESTATE_TRAINING_SPIN = 5,
    GAMESTATE_TRAINING_FINESSE_POSE = 6,
    GAMESTATE_SHOW_1 = 7,
    GAMESTATE_SHOW_2 = 8,
    GAMESTATE_SHOW_3 = 9,
    GAMESTATE_SHOW_4 = 10,
    GAMESTATE_SHOW_5 = 11,
    GAMESTATE_SHOW_6 = 12,
    GAMESTATE_FULL_EXAM = 13,
    GAMESTATE_PRACTICE_EXAM = 14,
    GAMESTATE_WORLD_MAP = 15,
    GAMESTATE_HOME = 16,
    GAMESTATE_SHOP = 17,
    GAMESTATE_CITATION = 18,
    GAMESTATE_NONE = 19, // the game loop stops instead of launching a mini-game
    GAMESTATE_CREDITS = 20
};

// The kind of a dance session.
enum SessionType : int
{
    SESSIONTYPE_RHYTHM = 0,
    SESSIONTYPE_BALANCE = 1,
    SESSIONTYPE_SPIN = 2,
    SESSIONTYPE_FINESSE_POSE = 3,
    SESSIONTYPE_SHOW = 5,
    SESSIONTYPE_NONE = 6
};

// The game of a practice exam; -1 names none.
enum ExamType : int
{
    EXAMTYPE_NONE = -1,
    EXAMTYPE_MEMORY = 0,
    EXAMTYPE_SCRAMBLED = 1,
    EXAMTYPE_PUZZLE = 2,
    EXAMTYPE_ASSOCIATION = 3
};

class HSTanzeline : public zt_singleton<HSTanzeline>, public HFApp
{
public:
    // Makes the profile manager, the input and the Balance Board singletons when absent.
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
