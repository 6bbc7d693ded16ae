// The training menu, mini-game of game state 1: over the stretching dancer, whom the camera
// circles, a column of row buttons shows the lesson kinds that have an unlocked lesson and a
// TUTORIAL button; a kind gives way to its lessons with their medals, a lesson starts game state 2
// with that kind and number, and TUTORIAL opens the list of tutorials beside the tutorial page. B
// goes back one level, and from the kinds to the world map. It shows its help on the first visit,
// the cutscene that waits with priority, and the unlock messages of the walkthrough.
//
// The menu runs as a phase machine (mPhase): the menu itself (HSTraining.cpp), the kind and lesson
// rows (HSTrainingRows.cpp) and the tutorial list (HSTrainingTutorials.cpp).
#pragma once
#include <vector>

#include "engine/core/zt_string.hpp"
#include "game/framework/HFInput.hpp"
#include "game/framework/HFWidget.hpp"
#include "game/framework/HNInputDevice.hpp"
#include "game/framework/HNMouseInterface.hpp"
#include "game/framework/HNPicture.hpp"
#include "game/frontend/HSTanzeline.hpp"
#include "game/gameplay/HSTutorialScreen.hpp"
#include "game/minigame/HNAdvanceButton.hpp"
#include "game/minigame/HSBottomZoneText.hpp"
#include "game/minigame/HSGameState.hpp"
#include "game/minigame/HSMenuBase.hpp"
#include "game/minigame/HSTopZoneText.hpp"
#include "game/progress/HSProfile.hpp"

class HFScreen;
class HNEntity;
class HSTraining;
class HSUnlockMessage;

namespace Training {
// The menu's only sub-state: it switches the pointer's star trail on and lets the menu show the
// pointer.
class Briefing : public HSMiniGameState
{
public:
    explicit Briefing(HSTraining& training);
    void EnterMiniGameState() override;

    HSTraining& mTraining;
};
} // namespace Training

// Phases of the menu.
enum TrainingMenuPhase : int
{
    TRAININGMENU_START = 0, // rows slide in, after the waiting cutscene
    TRAININGMENU_LEAVE_FOR_LESSON = 2,
    TRAININGMENU_IDLE = 3,
    TRAININGMENU_SWITCH = 4, // kinds <-> lessons
    TRAININGMENU_ENTER_LESSONS = 5,
    TRAININGMENU_LEAVE_LESSONS = 6,
    TRAININGMENU_SCROLL_LESSONS = 7,
    TRAININGMENU_OPEN_TUTORIALS = 8,
    TRAININGMENU_ENTER_TUTORIALS = 9,
    TRAININGMENU_SCROLL_TUTORIALS = 10,
    TRAININGMENU_TUTORIALS = 11,
    TRAININGMENU_CLOSE_TUTORIALS = 12,
    TRAININGMENU_BACK_TO_KINDS = 13
};

// What the column shows.
enum TrainingMenuMode : int
{
    MENUMODE_KINDS = 0,
    MENUMODE_LESSONS = 1,
    MENUMODE_TUTORIALS = 2
};

class HSTraining : public HSGameState, public HSMenuBase
{
public:
    static constexpr int kKindCount = 4;        // rows of kinds
    static constexpr int kRowCount = 5;         // four visible rows and the parked one
    static constexpr int kTutorialCount = 7;    // tutorials 1 to 7
    static constexpr int kTutorialRowCount = 7; // six visible rows and the parked one
    static constexpr const char* BOTTOMBARLOCALE[8] = {"DLESSG_1", "DLESSG_2", "DLESSG_3", "DLESSG_4",
                                                       "DLESSG_5", "DLESSG_6", "DLESSG_7", "DLESSG_8"};
    static constexpr const char* OTHERLOCALES[7] = {"TUTORIAL", "NEWLABEL", "BZBTRAIN", "BZBRYTHM",
                                                    "BZBBALAN", "BZBSPIN_", "BZBFINES"};
    static constexpr const char* LESSONTYPEID[kKindCount] = {"RYTHMTRA", "BALANCET", "SPINTRAI", "FINESSET"};
    static constexpr const char* LESSONTYPENAME[kKindCount] = {"RhythmTraining", "BalanceTraining", "SpinTraining",
                                                               "FinessePoseTraining"};

    // A lesson other than -1 starts it at once, of the kind given.
    HSTraining(HFMiniGame::ePlayerConf conf, SessionType type, int lesson);
    ~HSTraining() override;

    // The level, the coming cutscenes and the stretching dancer.
    void Load() override;
    // The music, the briefing state, the pointer or the first visit's help, the camera and the
    // dancer's stretching.
    void Start() override;
    // The game's update unless paused, the menu flow, the camera, the labels' pulse, the phase,
    // the help, the cutscene's end and the unlock messages.
    void Update() override;
    void Render() override;
    int GetPausableMinigame() override { return 0; }
    // The two buttons of the pause page, which never shows: the menu cannot be paused.
    void CreatePauseMenu() override;
    void SetObjectMenuVisible(bool) override {}
    // The pause screen, the lessons page with every widget, the empty play page.
    void CreateGUIScreen() override;
    // Names the next game state with the current kind and lesson and quits the level; a state
    // above 20 does nothing.
    void ExitToMiniGame() override;

    // The dancer's model file of an outfit; an unknown outfit gets the training tight's.
    static zt_string GetCustomModelConfigFileName(BalletOutfits outfit);

    // Remote buttons: the help's pages, an unlock message's A, B back.
    void OnButtonEvent(const HNMouseInterface::MouseButtonEvent& event);
    void SetBButtonVisible(bool visible);
    void ChangeBButtonText(const char* textId);

    // Forwards the remote-mouse's button events to the menu.
    class ButtonEventListener : public HNInputDevice::InputEventListener
    {
    public:
        explicit ButtonEventListener(HSTraining& owner) : mOwner(&owner) {}
        void OnEvent(const HNInputDevice::InputEvent& event) override;

    private:
        HSTraining* mOwner;
    };

    // ---- Kind and lesson rows ----
    // Kinds with an unlocked lesson first, in kind order, then the others.
    void CheckAllTrainingAvailabilities();
    void CreateTrainingMenu();
    // The current kind with its level base and end; any other kind leaves them.
    void SetTrainingSessionType(SessionType kind);
    // The lessons unlocked of a kind; 0 for none.
    int GetUnlockedCount(SessionType kind) const;
    static bool HasNoLesson(int lastLevel);
    void SwitchButtonAndTitle();
    void ChangeAdvButtonLabel();
    void ChangeSingleAdvButtonLabel(int index);
    void AddMedalToAllAdvanceButtons();
    void AddMedalToAdvanceButton(int index, int lessonNumber);
    void AddMedalToAdvanceButton(int index, UnlockableLevel level);
    static const char* GetTrainingMedalSprite(Medal medal);
    void CheckAllForNew();
    void CheckForNew(SessionType kind, int index, int lastLevel, int levelBase);
    void AddNewLabelToButton(int index);
    void CheckAllForUnfinishedTrainingInRootMenu();
    void CheckForUnfinishedTraining();
    // The arrows of a lesson list, each frame of the idle phase.
    void UpdateLessonArrows();
    void RearrangeUp();
    void RearrangeDown();
    void Rearrange(bool forward);
    void MoveMenu();
    void MoveAdvanceButton(HNAdvanceButton* button, bool forward);
    void CheckTrainingLimit();
    bool CanGoOn(bool forward) const;
    void ResetMovingPosition();
    void FadeInOrOutButtonsAddon(bool in, float seconds);
    // True once the small faces and the up arrow have faded.
    bool FadeArrow();
    // B with a lesson list shown: back to the kinds.
    void BackToKinds();
    // The row button under a point of the lessons page; null for none.
    HNAdvanceButton* RowUnder(zt_vector2d point) const;
    static int OnSelectTrainingTypeButtonCallback(HFWidget* widget, HFEventType event, HFInput::eButtons button,
                                                  void* data);
    static int OnArrowsButtonCallback(HFWidget* widget, HFEventType event, HFInput::eButtons button, void* data);
    static int OnStartGameButtonCallBack(HFWidget* widget, HFEventType event, HFInput::eButtons button, void* data);

    // ---- Tutorial list ----
    void CreateTutorialMenu();
    void UpdateTutorialButtonAppearance();
    void ChangeTutorialButtonLabel();
    void ChangeSingleTutorialButtonLabel(int index);
    void CheckTutorialAvailabilities(int index);
    void RearrangeTutorialUp();
    void RearrangeTutorialDown();
    void RearrangeTutorial(bool forward);
    void MoveTutorialMenu();
    void MoveTutorialButton(HNAdvanceButton* button, bool forward);
    void CheckTutorialLimit();
    bool SlideTutoInOrOut(bool in);
    bool FadeTutoArrow();
    // The phases of the list, one frame each.
    void UpdateOpeningTutorials();
    void UpdateEnteringTutorials();
    void UpdateClosingTutorials();
    void UpdateBackToKinds();
    // B in the list: back to tutorial 0, or the list closes.
    void BackFromTutorials();
    static int OnTutorialButtonCallback(HFWidget* widget, HFEventType event, HFInput::eButtons button, void* data);
    static int OnSelectTutorialButtonCallback(HFWidget* widget, HFEventType event, HFInput::eButtons button,
                                              void* data);
    static int OnTutoArrowsButtonCallback(HFWidget* widget, HFEventType event, HFInput::eButtons button, void* data);

    // ---- Menu steps ----
    void CreateLessonsPage();
    void CreateStatePlayPage();
    void LoadTanzelineStretchingEntity();
    void CheckForCutscene();
    void ManageUnlockMessage();
    void MoveCamAroundTanzelleWithRightOffset();
    void UpdateButton();
    void EnterOrExitBottomBar();
    void FadeMiniFace(bool in, float seconds);
    bool ExitEverything();
    // A shown help starts leaving; an active one takes a step.
    void CloseHelp();
    // Every row and the top zone one step in or out; true when the first row and the band have
    // arrived.
    bool SlideAllInOrOut(bool in);
    // Shows the kind's help in the help zone.
    void InitTypeTrainingBottomBar(SessionType kind);
    // The help zone is entering, typing, shown or leaving.
    bool IsHelpActive() const;

    HFScreen* mPlayPage = nullptr;    // owned by the screen manager
    HFScreen* mLessonsPage = nullptr; // owned by the screen manager
    GameState mNextGameState = GAMESTATE_TRAINING_LESSON;
    int mMenuMode = MENUMODE_KINDS;
    SessionType mCurrentKind = SESSIONTYPE_NONE;
    int mLessonOffset = 0;
    int mLessonNumber = 1; // from 1
    SessionType mRowKinds[kKindCount] = {SessionType(-1), SessionType(-1), SessionType(-1), SessionType(-1)};
    int mTutorialOffset = 1;
    int mFirstLockedRow = 0; // first kind row without an unlocked lesson; 4 for none
    int mCameraAngle = 2048; // 8192 a turn
    float mLabelTime = 0.0f;
    int mLevelBase = LEVEL_NO_RHYTHM;
    int mLevelEnd = LEVEL_RHYTHM_12 + 1;
    HSTutorialScreen mTutorialScreen;
    HSTopZoneText mTopZone;
    HSBottomZoneText* mHelpZone = nullptr; // owned
    int mPhase = TRAININGMENU_START;
    ButtonEventListener mListener{*this};
    std::vector<HSUnlockMessage*> mUnlockMessages; // owned, the first one shown
    std::vector<HNAdvanceButton*> mRows;           // on the lessons page, in screen order
    std::vector<HNAdvanceButton*> mArrows;         // up, down
    std::vector<HNAdvanceButton*> mTutorialRows;   // on the lessons page, in screen order
    std::vector<HNAdvanceButton*> mTutorialArrows; // up, down
    HNAdvanceButton* mTutorialButton = nullptr;    // owned
    HNEntity* mDancer = nullptr;                   // owned
    bool mSwitchHalfDone = false;
    bool mKindsShown = true;
    bool mScrolledForward = true; // the parked row is the last one
    bool mUnlockMessageShown = false;
    HNPicture mTeacherFace;
    bool mStartWithLesson = false;
    HNPicture mTeacherSmallFace;
    HNPicture mHeroineSmallFace;
    bool mSmallFacesShown = false;
    int mStartMemory = 0; // engine low memory in use when the menu was made

    // The profile being played.
    static HSProfile* Profile();

private:
    void UpdatePhase();
    void UpdateStart();
    void UpdateIdle();
    void UpdateEnteringLessons();
    void UpdateLeavingLessons();
    void CreateTopZone();
    void CreateHelpZone();
    void CreateBButtonHint();
    void CreateAButtonHint();
    void CreatePictures();
    // The first pending message shown on the lessons page.
    void EnterFirstUnlockMessage();
    HNAdvanceButton* NewRow(const char* name, const char* const sprites[4], const char* font, zt_vector2d position,
                            zt_vector2d size, zt_vector2d labelSize, HFWidgetCallBack callback);
    HNAdvanceButton* NewArrow(const char* name, const char* const sprites[4], const char* font, zt_vector2d position,
                              float inX, HFWidgetCallBack callback);
    void PlaceRow(HNAdvanceButton* button, zt_vector2d position);
    // A B press in the idle phases.
    void OnBackPressed();
};
