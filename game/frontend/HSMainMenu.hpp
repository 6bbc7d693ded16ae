// The main menu, mini-game of the first game state: the title screen, then pages built in code:
// continue a saved game, start a new one in one of three profile slots (a used slot is
// overwritten only after a confirmation, and the new player types a name on the keyboard page),
// say whether the Balance Board is used, and the options with the board's check. It loads the
// saved profiles as it loads, and leaves for the citation page (a new game) or the world map (a
// loaded one).
#pragma once
#include <vector>

#include "engine/core/zt_string.hpp"
#include "game/framework/HFWidget.hpp"
#include "game/framework/HNInputDevice.hpp"
#include "game/framework/HNMouseInterface.hpp"
#include "game/frontend/HSTanzeline.hpp"
#include "game/frontend/KeyboardStruct.hpp"
#include "game/minigame/HSMenuBase.hpp"
#include "game/minigame/HSMiniGameBase.hpp"

class HFButton;
class HFButtonDesc;
class HFLabel;
class HFScreen;
struct zt_tfield;

class HSMainMenu : public HSMenuBase, public HSMiniGameBase
{
public:
    enum Page
    {
        PAGE_TITLESCREEN = 0,
        PAGE_MAIN = 1,
        PAGE_SLOTSELECT = 2,
        PAGE_LOAD = 3,
        PAGE_CREDIT = 4, // named only: no page is built
        PAGE_OPTION = 5,
        PAGE_KEYBOARD = 6,
        PAGE_CONFIRMATION = 7,
        PAGE_BALANCEBOARD = 8,
        PAGE_TROUBLESHOOT = 9,
        PAGE_COUNT = 10
    };
    static const char* const PAGENAME[PAGE_COUNT];
    // A-button code of the widget callbacks for the key that holds the D-pad focus.
    static constexpr int kFocusButton = 95;
    static constexpr int kSlotCount = 3;

    // The slot chosen on the SlotSelect page.
    static inline int CHOOSENPROFIL = 0;
    // The engine's low-memory use when the menu was made.
    static inline int gStartMem = 0;

    // Listens to the default remote-mouse device for the title screen's A.
    explicit HSMainMenu(HFMiniGame::ePlayerConf conf);
    // The kept names, the board check, then the bases.
    ~HSMainMenu() override;

    // The framework's loading, the saved profiles (written back at once), the title sprites.
    void Load() override;
    // The menu music; the pointer shows once the title screen has been passed.
    void Start() override;
    // The pause screen, every page, and the first page: Main once the title has been passed.
    void CreateGUIScreen() override;
    void Update() override;
    // The board check's marks on its page.
    void Render() override;
    void DisplayPause(bool) override {}
    int GetPausableMinigame() override { return 0; }
    void CreatePauseMenu() override {}
    void SetObjectMenuVisible(bool) override {}
    // Names the chosen game state and quits the level.
    void ExitToMiniGame() override;
    // The named button of the named page shows the text (kept by pointer).
    virtual void ChangeButtonText(unsigned short* text, zt_string page, zt_string widget);
    virtual void SwitchSoftPause() {}
    virtual void SwitchHardPause() {}

    // Widget callbacks (data: the menu); each acts only on an A press on a widget and returns 1.
    static int OnButtonCallBack(HFWidget* widget, HFEventType event, HFInput::eButtons button, void* data);
    static int OnButtonLaunchGameCallBack(HFWidget* widget, HFEventType event, HFInput::eButtons button, void* data);
    static int OnBalanceBoardCallBack(HFWidget* widget, HFEventType event, HFInput::eButtons button, void* data);
    static int OnKeyPressedCallBack(HFWidget* widget, HFEventType event, HFInput::eButtons button, void* data);
    static int OnSpecialKeyPressedCallBack(HFWidget* widget, HFEventType event, HFInput::eButtons button, void* data);
    // A pressed on the title screen goes to Main.
    void OnButtonEvent(const HNMouseInterface::MouseButtonEvent& event);

    // ---- The keyboard page ----
    void SetKeyboardPage();
    void InitializeKeyboardStructAndConstuctPage(zt_tfield* field);
    // Pointer, A on the focused key, and the D-pad, once a frame on the page.
    void UpdateFocusButtonOnInput();
    void SetStateFocusButton();
    void SetNextFocusButton(NextFocusButtonDirection direction);
    void UpdatePositionInButtonArray();
    void DoCallBackOfFocusButton();
    // The focus on the first letter key.
    void ReplaceInitPositionFocusButton();
    // The letter keys show the set the capitals field selects.
    void ChangeKeyState();
    void HideAllKeys();
    void SetButtonValidateState(bool valid);
    // The text field centred under the title "Game" of that page.
    void CenterTextLabelProfil(zt_string page);

    // The slot's profile made new, current and saved.
    void DeleteAndInitializeProfil(int slot);
    // The button shows profile slot's name, and is sized for it.
    void SetButtonProfileTextAndResize(HFButton* button, int slot);
    // A button wider than its text needs keeps the block's width at its place; a wider text
    // widens it about the screen's centre.
    void ResizeButton(HFButton* button, const unsigned short* text);
    void ResizeAllSelectionAndSaveButtons();

    // Forwards the remote-mouse's button events to the menu.
    class ButtonEventListener : public HNInputDevice::InputEventListener
    {
    public:
        explicit ButtonEventListener(HSMainMenu& owner) : mOwner(&owner) {}
        void OnEvent(const HNInputDevice::InputEvent& event) override;

    private:
        HSMainMenu* mOwner;
    };

    float mTitleBlinkTime = 0.0f;
    FocusGrid mFocusGrid;
    VectorInt2d mFocusPosition{0, 1};
    VectorInt2d mSavedFocusPosition{0, 1};
    bool mPadFocusMode = true;
    bool mPointerOverKey = false;
    HFButton* mFocusedButton = nullptr; // on the keyboard page
    HFButton* mHoveredButton = nullptr; // on the keyboard page
    bool mNewGame = true;
    HFScreen* mPages[PAGE_COUNT] = {}; // owned by the screen manager
    int mKeyListFile = -1;
    KeyboardStruct* mKeyboard = nullptr; // owned
    GameState mNextGameState = GAMESTATE_MAIN_MENU;
    struct Slot
    {
        zt_string name;
        bool used = false;
    };
    Slot mSlots[kSlotCount] = {{"SLOT0"}, {"SLOT1"}, {"SLOT2"}};
    std::vector<unsigned short*> mKeptTexts; // owned
    bool mKeyboardNeedsSetup = true;
    bool mAutoCapital = false;
    ButtonEventListener mButtonEventListener{*this};

private:
    // Slots whose profile holds a player are used.
    void LoadProfilesFromMemoryCard();
    void LoadTitleSpriteSet();
    void BlinkTitle();
    // On the keyboard page: the first frame's capitals, then the focus.
    void UpdateKeyboardPage();

    // ---- Page builders ----
    HFScreen* NewPage(Page page);
    void SetBackground(HFScreen* page, const char* sprite);
    HFLabel* AddTitle(HFScreen* page, const char* name, const char* textID, float width);
    HFButton* AddButton(HFScreen* page, HFButtonDesc& desc, HFWidgetCallBack callback);
    HFButton* AddBackButton(HFScreen* page, HFWidgetCallBack callback);
    void AddFadeEffects(HFScreen* page);
    void SetTitleScreenPage();
    void SetMainPage();
    void SetSlotPage(Page page, HFWidgetCallBack callback);
    void SetOptionPage();
    void SetConfirmationPage();
    void SetBalanceBoardPage();
    void SetTroubleshootPage();
    // The keyboard's keys, read from its configuration.
    void ReadKeyboardConfig(zt_tfield* field);
    HFButton* AddKey(HFButtonDesc& desc, const char* name, const char* const sprites[4], zt_vector2d position,
                     zt_vector2d size, HFWidgetCallBack callback);
    void AddLetterKeys(zt_tfield* field, HFButtonDesc& style);
    void AddSpecialKeys(zt_tfield* field, HFButtonDesc& style);
    void AddTextField(zt_tfield* field);

    // ---- Callback steps ----
    void ChooseSlot(HFButton* button);
    void TypeKey(HFButton* key);
    void PressSpecialKey(HFButton* key);
    void ValidateName();
    HFButton* ButtonOf(Page page, const zt_string& name) const;
};
