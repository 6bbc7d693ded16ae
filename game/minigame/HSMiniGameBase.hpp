// Base of every mini-game of the game: the pause screen with its title, the pointer's look saved
// when the pause display opens and put back when it closes, and the operations the application
// calls once the mini-game is installed (CreateGUIScreen builds the pause screen and the
// mini-game's own screens); the pause buttons' look and the B hint the mini-games share.
#pragma once
#include "engine/core/zt_string.hpp"
#include "game/framework/HFButton.hpp"
#include "game/framework/HFCursor.hpp"
#include "game/framework/HFMiniGame.hpp"
#include "game/framework/HNPicture.hpp"

class HFScreen;

class HSMiniGameBase : public HFMiniGame
{
public:
    static constexpr int kPauseButtonCount = 3;
    // The pause buttons' text sizes: at rest, and under the pointer or the focus.
    static inline const zt_vector2d kPauseFontSize{12.0f, 14.0f};
    static inline const zt_vector2d kPauseFocusFontSize{13.0f, 15.0f};

    explicit HSMiniGameBase(HFMiniGame::ePlayerConf conf);
    // The managers that live for one mini-game (the dialog cutscenes, the dance session) go with
    // the mini-game that used them.
    ~HSMiniGameBase() override;
    // A manager that lives for one mini-game names its release when it is made: every mini-game
    // that goes then calls the releases named so far, in the order first named (the release of a
    // manager not made again since does nothing).
    static void AddManagerRelease(void (*release)());

    void Load() override = 0;
    void Start() override = 0;
    // The entities; while the game is paused the pointer is kept visible.
    void Update() override;
    void Render() override = 0;
    // Opens the pause display with the standard pointer, or closes it and gives the pointer its
    // look from before the pause.
    void DisplayPause(bool show) override;
    // Fills the pause picture and buttons.
    virtual void CreatePauseMenu() = 0;
    virtual void SetObjectMenuVisible(bool visible) = 0;
    // The pause screen "Game_HUD_Pause" with its title, then CreatePauseMenu. Overrides call it
    // first and then build their own screens.
    virtual void CreateGUIScreen();
    // Visible, enabled, the standard sprites, not centred, opaque, sized to its sprite.
    virtual void SetToDefaultCursor();

    // A pause button's description: that text in "MenuFont" at the rest size, white.
    static HFButtonDesc PauseButtonDesc(const char* name, const char* textId);
    // A pause button's focus look: the larger text when the pointer or the focus enters it, the
    // rest size when it leaves; other events change nothing.
    static void ShowPauseButtonFocus(HFButton* button, HFEventType event);

    // The B picture at the bottom left of the screen with the label of that text after it, both
    // just in front of the near limit.
    static void AddBButtonHint(HFScreen* screen, const char* textId);

    // The saved look becomes the standard one, hidden (the saved enabled flag stays).
    void ResetCursor();
    void StorePreviousCursor();
    void SetToPreviousCursor();
    // The pointer takes the size of its normal state's sprite.
    void AdjustCursorDimensions();

    HNPicture mPauseBackground;                // filled by CreatePauseMenu
    HFButton mPauseButtons[kPauseButtonCount]; // filled by CreatePauseMenu
    zt_string mSavedCursorSprites[HFCursor::kStateCount];
    bool mSavedCursorCentred = false;
    bool mSavedCursorVisible = false;
    bool mSavedCursorEnabled = true;
    int mSavedCursorAlpha = 255;
};
