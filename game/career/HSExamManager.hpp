// The mini-game of the two exam game states: the full exam of a chapter, a sequence of exam games
// under one shared countdown whose success counts as a passed exam in the player's profile, and
// the practice exam, one exam game without a timer, started from the dancer's home, whose
// success earns bonus time for the next full exam. It loads the exam games, runs them one after
// another between a briefing page, transition pages and a debriefing page, decides the pass,
// writes it into the profile and returns to the world map or the home.
#pragma once
#include <memory>
#include <vector>

#include "game/career/HSExam.hpp"
#include "game/framework/HFButton.hpp"
#include "game/framework/HFInput.hpp"
#include "game/framework/HFWidget.hpp"
#include "game/minigame/HSGameState.hpp"
#include "game/minigame/HSGameSwitch.hpp"
#include "game/minigame/HSMenuBase.hpp"

class HFScreen;
class HSExamManager;

// The number n of a full exam's file "Exam_<n>.cfg"; -1 means the player's chapter.
using ExamLvl = int;

namespace ExamManager
{
// The exam's title page; A, once a second has passed, starts the first game.
class Briefing : public HSMiniGameState
{
public:
    static constexpr int kDelay = 1000; // milliseconds before A is taken

    explicit Briefing(HSExamManager& manager);
    void EnterMiniGameState() override;
    void UpdateInput() override;

    int mDelay = kDelay; // milliseconds

private:
    HSExamManager& mManager;
};

// The current exam game plays until it reports itself finished.
class StatePlay : public HSMiniGameState
{
public:
    explicit StatePlay(HSExamManager& manager);
    void EnterMiniGameState() override;
    void UpdateLogic() override;

private:
    HSExamManager& mManager;
};

// The page between two games; letting go of A starts the next one.
class Transition : public HSMiniGameState
{
public:
    explicit Transition(HSExamManager& manager);
    void EnterMiniGameState() override;
    void UpdateInput() override;

private:
    HSExamManager& mManager;
};

// The results of every game, the verdict, and the continue and retry buttons.
class Debriefing : public HSMiniGameState
{
public:
    explicit Debriefing(HSExamManager& manager);
    void EnterMiniGameState() override;

private:
    HSExamManager& mManager;
};
} // namespace ExamManager

class HSExamManager : public HSGameState, public HSMenuBase
{
public:
    enum eExamManagerScreenPage : int
    {
        PAGE_BRIEFING = 0,
        PAGE_TRANSITION = 2
    };

    // The pause buttons in mPauseButtons.
    static constexpr int kResumeButton = 0;
    static constexpr int kExitButton = 2;
    static constexpr int kMaxChapter = 6;
    // A won practice exam adds this much to the next full exam while the bonus is at most the
    // limit, so that it never exceeds 12 seconds.
    static constexpr float kBonusStep = 2.5f;
    static constexpr float kBonusLimit = 9.5f;

    // The full exam of that level (-1: the player's chapter).
    HSExamManager(HFMiniGame::ePlayerConf conf, ExamLvl level, TimerType timerType);
    // One practice game of that type and difficulty (-1: the player's chapter).
    HSExamManager(HFMiniGame::ePlayerConf conf, ExamType type, DifficultyLevel difficulty, TimerType timerType);
    // The exams go, the exam music stops and the world map's music goes on.
    ~HSExamManager() override;

    // The level, then the exam games; the first is the current one.
    void Load() override;
    // The games initialised and the briefing entered, with the exam music.
    void Start() override;
    // While the player's pause is up only the menu's step; the sub-state too unless the system
    // paused the game.
    void Update() override;
    void Render() override;
    // While a game is being played.
    int GetReturnInPauseAfterHomeMenu() override;
    void CreatePauseMenu() override;
    void SetObjectMenuVisible(bool visible) override;
    // The pause screen, then the briefing, transition and debriefing pages.
    void CreateGUIScreen() override;
    // Names the next game state and quits the level.
    void ExitToMiniGame() override;

    void LoadExamStandalone();
    void LoadFullExam();
    // A new exam game appended; nothing for an unknown type.
    void CreateExam(ExamType type, DifficultyLevel difficulty, int chapter);
    // The games' countdowns and the briefing; without any game the exam is left at once.
    void Init();
    void InitExams();
    // The type of exam i by what it is; -1 for none.
    ExamType GetExamType(int index) const;
    // The text ID of exam i's name; null for none.
    const char* GetExamNameID(int index) const;
    int GetCurrentExamID() const { return mCurrentExam; }
    HSExam* GetCurrentExam() const;
    void StartCurrentExam();
    void UpdatePlay();
    void DisplayResults();
    void UpdateLabelsTransition();
    void UpdateBonus();
    void DisplayBonusIcon();
    // The result into the profile (a passed full exam) and the exam left for its next state.
    void Quit();
    // Every game reset and the briefing again.
    void Restart();

    static int OnButtonPauseCallback(HFWidget* widget, HFEventType event, HFInput::eButtons button, void* data);
    static int OnButtonExitCallback(HFWidget* widget, HFEventType event, HFInput::eButtons button, void* data);
    static int OnButtonRetryCallback(HFWidget* widget, HFEventType event, HFInput::eButtons button, void* data);

    HFScreen* mBriefingScreen = nullptr;   // owned by the screen manager
    HFScreen* mTransitionScreen = nullptr; // owned by the screen manager
    HFScreen* mDebriefingScreen = nullptr; // owned by the screen manager
    GameState mNextGameState = GAMESTATE_MAIN_MENU;
    bool mStandalone;
    int mChapter;
    ExamLvl mExamLevel;
    ExamType mExamType;
    DifficultyLevel mDifficulty;
    TimerType mTimerType;
    float mSharedTime; // seconds
    std::vector<std::unique_ptr<HSExam>> mExams;
    int mCurrentExam = 0;
    bool mPointerAlphaAboveZero = true;
    HNPicture mBonusIcon;
    bool mSavedPointerVisible = false;
    bool mSavedPointerEnabled = false;
    bool mPassed = false;
    std::vector<std::vector<unsigned short>> mLabelTexts;

    static int mStartMemory; // engine memory in use when the manager was made

private:
    HSExamManager(HFMiniGame::ePlayerConf conf, bool standalone, ExamLvl level, ExamType type,
                  DifficultyLevel difficulty, TimerType timerType);
    // The durations of the games and, for a full exam, the profile's bonus time.
    float SumSharedTime() const;
    bool IsPassed(int succeeded) const;
    void AddResultIcons(int index);
    void AddDebriefingMessage();
    void RemoveDebriefingResults();
    void CreateBriefingPage(HFScreen*& page, const char* name, const char* background, eExamManagerScreenPage number);
    void CreateDebriefingPage();
    void CreateDynamicLabels(HFScreen& page, eExamManagerScreenPage number);
    void AddAButton(HFScreen& page);
    void InitPauseBackGround();
    void CreatePauseButton(int index, const char* name, const char* textId, HFWidgetCallBack callback);
    // A text kept for a label while the manager lives.
    const unsigned short* KeepText(std::vector<unsigned short> text);
    const unsigned short* PageCounterText();
};
