// The game states and the request a mini-game makes when it ends: it names the state that
// follows, and the application makes that state's mini-game once this one has quit its level.
// The mini-games stand below the application, so the application plugs its switch in here when
// it is made; without it there is no application to make anything: a request does nothing and
// the console says so once.
#pragma once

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

class HSGameSwitch
{
public:
    // The application's answers to the two requests.
    struct Switch
    {
        void (*SetMiniGame)(GameState state, SessionType type, int number);
        void (*SetExamMiniGame)(GameState state, ExamType exam);
    };
    // Plugs the application's switch in, for every request from then on.
    static void SetSwitch(const Switch& application);

    // The state that follows the running mini-game, with the session type and number of a
    // training lesson.
    static void SetMiniGame(GameState state, SessionType type, int number);
    // The same for the exams, with the game of a practice exam.
    static void SetExamMiniGame(GameState state, ExamType exam);
};
