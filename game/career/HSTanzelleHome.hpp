// The dancer's home: a 3D room seen by a camera that flies between places, with a 2D menu over it.
// The main menu offers three places: the wardrobe, where the dancer is dressed in any owned
// outfit; the ballet book, where the unlocked ballet stories and pioneers are read; and the exam
// menu, which starts a practice exam. Choosing a place slides the menu out and flies the camera
// there; leaving it flies the camera back and slides the menu in. B on the main menu returns to
// the world map. The home cannot be paused.
#pragma once
#include <vector>

#include "engine/render3d/zt_vector3d.hpp"
#include "game/framework/HFWidget.hpp"
#include "game/framework/HFWidgetDesc.hpp"
#include "game/framework/HNInputDevice.hpp"
#include "game/framework/HNMouseInterface.hpp"
#include "game/framework/HNPicture.hpp"
#include "game/minigame/HSBalletBookPage.hpp"
#include "game/minigame/HSGameState.hpp"
#include "game/minigame/HSGameSwitch.hpp"
#include "game/minigame/HSMenuBase.hpp"
#include "game/minigame/HSTopZoneText.hpp"
#include "game/progress/BalletOutfits.hpp"

class HFImage;
class HFLabel;
class HFScreen;
class HNAdvanceButton;
class HNEntity;
class HSBottomZoneText;
class HSProfile;

class HSTanzelleHome : public HSGameState, public HSMenuBase
{
public:
    enum State : int
    {
        STATE_WARDROBE = 0,
        STATE_BALLET_BOOK = 1,
        STATE_EXAM_MENU = 2,
        STATE_MAIN_MENU = 3,
        STATE_MAIN_MENU_ENTERING = 4,
        STATE_MAIN_MENU_LEAVING = 5,
        STATE_CAMERA_TO_PLACE = 6,
        STATE_CAMERA_TO_MAIN_VIEW = 7
    };
    // Where the camera goes.
    enum Place : int
    {
        PLACE_WARDROBE = 0,
        PLACE_BALLET_BOOK = 1,
        PLACE_EXAM_MENU = 2,
        PLACE_MAIN_VIEW = 3,
        PLACE_NONE = 4
    };
    enum ExamState : int
    {
        EXAMSTATE_ENTERING = 0,
        EXAMSTATE_CHOOSING = 1,
        EXAMSTATE_CHOSEN = 2,
        EXAMSTATE_STARTING = 3,
        EXAMSTATE_LEAVING = 4
    };
    enum WardrobeState : int
    {
        WARDROBE_FADING_IN = 0, // also while the wardrobe is not in use
        WARDROBE_CHOOSING = 1,
        WARDROBE_FADING_OUT = 2
    };
    enum BookState : int
    {
        BOOK_START = 0,
        BOOK_MENU_ENTERING = 1,
        BOOK_MENU_LEAVING = 2,
        BOOK_ARROWS_ENTERING = 3,
        BOOK_ARROWS_LEAVING = 4,
        BOOK_ALL_ENTERING = 5,
        BOOK_ALL_LEAVING = 6,
        BOOK_OPENING = 7,
        BOOK_CLOSING = 8,
        BOOK_PAGE_LEAVING = 9,
        BOOK_SCROLLING = 10,
        BOOK_VIEW_SWITCH = 11,
        BOOK_IDLE = 12
    };
    enum BookView : int
    {
        BOOKVIEW_CHAPTER = 0,
        BOOKVIEW_STORIES = 1,
        BOOKVIEW_PIONEERS = 2,
        BOOKVIEW_PAGES = 3
    };
    enum ScrollDirection : int
    {
        SCROLL_UP = 0,
        SCROLL_DOWN = 1
    };
    // A camera place: position and angles x (tilt) and y (turn).
    struct CameraPlace
    {
        zt_vector3d position;
        int angleX;
        int angleY;
    };
    static const CameraPlace kMainView;
    static const CameraPlace kPlaces[3]; // by Place: wardrobe, ballet book, exam menu
    static constexpr int kFrictionCounterStart = 400;
    // Units of the outfit name buffer, its end included.
    static constexpr int kOutfitNameUnits = 40;
    static constexpr int kExamButtonCount = 4;
    static constexpr int kBookEntryCount = 12; // stories, and pioneers
    static constexpr int kBookSlotCount = 4;   // list entries shown at once
    static constexpr int kBookLastOffset = 8;  // scroll offset that shows the last four entries
    static constexpr const char* kMusic = "music_home_vorlane";
    static constexpr int kFocusButton = 95; // the D-pad focus's press in the widget callbacks
    static constexpr int kHomeHelp = 0;     // the home's byte of the profile's help pages
    static constexpr const char* kNotInitialized = " outfit of the tanzelle is not initialize ";

    // allOutfits: every outfit has a wardrobe model and can be chosen, owned or not.
    HSTanzelleHome(HFMiniGame::ePlayerConf conf, bool allOutfits);
    // The widgets of the home, the listener, the room models, the music back to the world map's.
    ~HSTanzelleHome() override;

    // The framework's loading, a wardrobe model per owned outfit, the room models.
    void Load() override;
    // The camera at the main view, the models placed and animated, the home's music.
    void Start() override;
    // Saves the three profiles, then the framework's uninstall.
    void Uninstall() override;
    void Update() override;
    // The title band and the white fade over the book and the exam menu, the wardrobe buttons'
    // pictures in the wardrobe.
    void Render() override;
    void DisplayPause(bool) override {}
    int GetPausableMinigame() override { return 0; }
    void CreatePauseMenu() override {}
    void SetObjectMenuVisible(bool) override {}
    // The base's pause screen, the main page, the book, the exam menu and the wardrobe; the main
    // page is shown.
    void CreateGUIScreen() override;
    // Starts the destination's mini-game and quits the level; a destination of 21 or more does
    // nothing.
    void ExitToMiniGame() override;
    virtual void SwitchSoftPause() {}
    virtual void SwitchHardPause() {}

    // A and B released on the remote.
    void OnButtonEvent(const HNMouseInterface::MouseButtonEvent& event);
    // Widget callbacks (data: the home): A or the D-pad focus pressed; they return 1.
    static int OnButtonCallBack(HFWidget* widget, HFEventType event, HFInput::eButtons button, void* data);
    static int OnExamButtonCallBack(HFWidget* widget, HFEventType event, HFInput::eButtons button, void* data);
    static int OnWardrobeSelectionCallBack(HFWidget* widget, HFEventType event, HFInput::eButtons button, void* data);
    static int OnBookSelectionCallBack(HFWidget* widget, HFEventType event, HFInput::eButtons button, void* data);
    static int OnBookButtonCallBack(HFWidget* widget, HFEventType event, HFInput::eButtons button, void* data);
    static int OnBookArrowCallBack(HFWidget* widget, HFEventType event, HFInput::eButtons button, void* data);

    // The home state changes: the old one's exit, the new one's entry.
    void ChangeHomeState(State state);

    // ---- Wardrobe ----
    // "tanzellehome_" followed by the outfit's home suffix; the training tight's after a
    // developer message for a value outside the outfits.
    static zt_string GetCustomModelConfigFileName(BalletOutfits outfit);
    void CreateWardrobeGUI();
    void UpdateWardRobe();
    // Buttons 1 to 14 enabled by ownership (all with the all-outfits flag), or all disabled;
    // button 0, the training tight, is left as it is.
    void ActivateWardrobeButtons(bool enable);
    void FadeWardRobeButtons();
    // The outfit's model is shown in place of the visible one; an outfit without model changes
    // nothing.
    void ChangeCurrentVisibleEntity(BalletOutfits outfit);
    // The name label shows the current outfit's name, centred.
    void ChangeDressName();
    void CenterDressName();

    // ---- Ballet book ----
    void InitBookGUI();
    void UpdateBook();
    // The entry at that place of a list order; -1 past its end (a list of twelve entries has no
    // end marker) or before its start.
    static int BookEntry(const int* order, int position);
    // The list view, also while the pages of one of its entries are shown.
    int ListView() const;
    // The order of that list; null for the chapter view.
    const int* BookOrder() const;
    // The indices of the unlocked stories (pioneers) in increasing order, then -1.
    void BuildBalletStoriesOrder();
    void BuildBalletPioneersOrder();
    // The page IDs of the entry, up to the first one the text table lacks, into the book page.
    void BuildBookPage(int index);
    void ChangeBookState(BookState state);
    // The slot's NEW label by the view shown.
    void CheckForNew(int slot);
    void CheckAllForNew();

    // Forwards the remote-mouse's button events to the home.
    class ButtonEventListener : public HNInputDevice::InputEventListener
    {
    public:
        explicit ButtonEventListener(HSTanzelleHome& owner) : mOwner(&owner) {}
        void OnEvent(const HNInputDevice::InputEvent& event) override;

    private:
        HSTanzelleHome* mOwner;
    };

    HNEntity* mWardrobeModels[BalletOutfitsCount] = {}; // by outfit; null without model
    HNEntity* mVisibleWardrobeModel = nullptr;
    HNEntity* mLeftDoor = nullptr;
    HNEntity* mRightDoor = nullptr;
    HNEntity* mBook = nullptr;
    HNEntity* mSmallTanzelle = nullptr;
    State mState = STATE_MAIN_MENU_ENTERING;
    State mNextState = STATE_MAIN_MENU_ENTERING; // entered when the running transition ends
    unsigned short* mOutfitName = nullptr;       // owned, kOutfitNameUnits units
    HFLabel* mWardrobeNameLabel = nullptr;       // owned
    HFScreen* mMainScreen = nullptr;             // owned by the screen manager
    HFScreen* mWardrobeScreen = nullptr;         // owned by the screen manager
    GameState mDestination = GAMESTATE_WORLD_MAP;
    int mPlace = PLACE_NONE;
    float mLabelTimer = 0.0f;
    std::vector<HNAdvanceButton*> mMenuButtons; // owned
    ButtonEventListener mListener{*this};
    int mWardrobeState = WARDROBE_FADING_IN;
    BalletOutfits mCurrentOutfit = TrainingTight;
    std::vector<HNAdvanceButton*> mWardrobeButtons; // owned; each records its outfit
    HSBalletBookPage mBookPage;
    std::vector<HNAdvanceButton*> mBookButtons; // owned: four list slots and the extra one
    std::vector<HNAdvanceButton*> mBookArrows;  // owned: up, down
    int mBookView = BOOKVIEW_CHAPTER;
    int mSavedBookView = BOOKVIEW_CHAPTER; // the list whose pages are shown
    int mScrollDirection = SCROLL_DOWN;
    // With the scroll finished, book button k shows entry order[offset + k].
    int mScrollOffset = 0;
    BookState mBookState = BOOK_START;
    int mSwitchPhase = 0; // of the view switch: 0 sliding out, 1 sliding in
    int mStoryOrder[kBookEntryCount];
    int mPioneerOrder[kBookEntryCount];
    ExamState mExamState = EXAMSTATE_ENTERING;
    std::vector<HNAdvanceButton*> mExamButtons; // owned
    HNPicture mWhiteFade;
    ExamType mChosenExam = EXAMTYPE_NONE;
    HSTopZoneText mTitleBand;
    HSBottomZoneText* mBottomBox = nullptr; // owned
    bool mAllOutfits = false;
    int mFrictionCounter = kFrictionCounterStart;

private:
    void OnExitHomeState(State state);
    void OnEnterHomeState(State state);
    void UpdateHomeState();
    void UpdateMainMenuEntering();
    void UpdateMainMenuLeaving();
    void UpdateCameraToPlace();
    void UpdateCameraToMainView();
    // Moves the menu buttons in or out; true when the first two have stopped.
    bool SlideInOrOut(bool in);
    void OnAReleased();
    void OnBReleased();

    // ---- Shared by the places ----
    static float Near();
    static HSProfile* Profile();
    // A or the D-pad focus pressed on a widget: what every callback acts on.
    static bool IsPress(HFWidget* widget, HFEventType event, int button);
    // A white button on the screen with the click sound, calling back the home.
    HNAdvanceButton* NewButton(HFScreen* screen, HFButtonDesc& desc, HFWidgetCallBack callback);
    // A button in the style of the menus, named after its text.
    HNAdvanceButton* NewMenuButton(HFScreen* screen, const char* textId, zt_vector2d position, zt_vector2d size,
                                   HFWidgetCallBack callback);
    // A picture of the sprite of that name.
    static HFImage* NewImage(HFScreen* screen, const char* name, zt_vector2d position, zt_vector2d size);
    static HFLabel* NewLabel(HFScreen* screen, const char* name, const char* textId, zt_vector2d fontSize);
    // The B picture at the bottom left with its label after it.
    static HFImage* NewBPrompt(HFScreen* screen, const char* textId, HFLabel*& label);
    // The A picture at the bottom right with its "NEXT_MV_" label before it.
    static HFImage* NewAPrompt(HFScreen* screen, const char* imageName, const char* labelName, HFLabel*& label);

    // ---- Camera ----
    // The move of the camera to the place, or back from where it stands to the main view.
    void PrepareCamDependOnNextLocation();
    void InitCamMovement(const CameraPlace& to, int senseX, int senseY, const CameraPlace& from);
    void CameraDamping();
    void CameraFrictionUpdate(const zt_vector3d& target, int distanceLimit, int counterStep, float frictionStep,
                              float minFriction, float maxFriction);
    bool CameraAt(const CameraPlace& place) const;

    // ---- Main page ----
    void CreateMainPage();
    void CreateHelpBox();
    void CreateAPrompt();
    void SetBPromptVisible(bool visible);
    void SetBPromptText(const char* textId);
    // The next help text, or the box leaves and the pointer and the menu come back.
    void AdvanceHelpBox();

    // ---- Exam menu ----
    void InitExamMenu();
    void UpdateExam();
    void ChangeExamState(ExamState state);
    void EnterExamState(ExamState state);
    void ExitExamState(ExamState state);
    // Moves the exam buttons and the title band; true when the first button and the band have
    // stopped.
    bool SlideExamMenu(bool in);

    // ---- Ballet book ----
    HNAdvanceButton* NewBookArrow(const char* name, zt_vector2d position, const char* const sprites[4]);
    void InitTitleBand();
    void DeleteBookWidgets();
    void SetBookAButtonVisible(bool visible);
    void OnBookAReleased();
    void OnBookBReleased();
    void EnterBookState(BookState state);
    void ExitBookState(BookState state);
    void UpdateBookIdle();
    // Every book button gets the pulse time of the NEW labels.
    void UpdateBookButton();
    void SetBookArrowsEnabled(bool up, bool down);
    // Both arrows start fading in or out at speed 10.
    void FadeBookArrows(bool in);
    // One frame of the arrows' fade; true when it is over or the list needs no arrows.
    bool FadeArrows();
    // One frame of the book buttons' move and the title band's; true when all have stopped.
    bool SlideButton(bool in);
    bool EnterOrExitEverything(bool in);
    void SwitchMenu();
    void RelabelBookButtons();
    void ResetBookCallbackAndCheckNewAndChangeState();
    void FadeChapterAddons(bool in);
    void RemoveAllBookAddons();
    void AddNewLabelToButton(HNAdvanceButton* button);
    // The button shows the entry of the list view (nothing for -1).
    void ChangeSingleBookButtonLabel(HNAdvanceButton* button, int entry);
    bool IsEntryNew(int entry) const;
    bool FirstSlotShowsFirstEntry() const;
    void InitSlideButtonDown();
    void InitSlideButtonUp();
    void SwapBookButton();
    void MoveMenu();
    void ResetBookMovingPosition();

    // ---- Wardrobe ----
    void LoadWardrobeModels();
    void StartWardrobeModels();
    void PlaceWardrobeButtons();
    // B in the wardrobe: the buttons fade out and the outfit chosen is the one worn.
    void LeaveWardrobe();

    HFImage* mBImage = nullptr;     // on the main screen
    HFLabel* mBLabel = nullptr;     // on the main screen
    HFImage* mAImage = nullptr;     // on the main screen, first visit only
    HFLabel* mALabel = nullptr;     // on the main screen, first visit only
    HFImage* mBookAImage = nullptr; // on the main screen
    HFLabel* mBookALabel = nullptr; // on the main screen
    unsigned mMemoryAtStart = 0;    // engine low memory in use when the home was made
};
