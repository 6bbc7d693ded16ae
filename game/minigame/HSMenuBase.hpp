// The screen flow of a menu-like mini-game: each screen is entered through its enter effects,
// shown with its loop effects running, and left through its exit effects, after which the next
// screen is shown or the mini-game is left. Screen names are compared without regard to case.
// The menu owns its effects. Mixed into a mini-game, which calls Update from its own.
#pragma once
#include <vector>

#include "engine/core/zt_string.hpp"
#include "game/framework/HFTimer.hpp"
#include "game/framework/HNMenuEffect.hpp"

enum MenuState
{
    MENUSTATE_NONE = 0,
    MENUSTATE_ENTER = 1,
    MENUSTATE_LOOP = 2,
    MENUSTATE_EXIT = 3
};

class HSMenuBase
{
public:
    // The name that, as the next screen, leaves the mini-game instead.
    static constexpr const char* kLeaveMenu = "LeaveMenu";

    HSMenuBase() = default;
    // Stops the menu clock and deletes every effect.
    virtual ~HSMenuBase();
    HSMenuBase(const HSMenuBase&) = delete;
    HSMenuBase& operator=(const HSMenuBase&) = delete;

    // The step of the current phase.
    virtual void Update();
    // Names the next game state and quits the level.
    virtual void ExitToMiniGame() = 0;

    // The effect joins the list of its phase (1 enter, 2 loop, 3 exit) and belongs to the menu;
    // a null effect or another phase is ignored.
    void AddEffectToMenu(HNMenuEffect* effect);
    // Shows the screen at once, through its enter effects.
    void SetStartingScreen(zt_string name);
    // Leaves the current screen through its exit effects, then shows that one. Ignored while a
    // screen is being entered or left.
    void SetNextScreenAfterExitingEffect(zt_string name);
    // Leaves the current screen through its exit effects, then the mini-game. Ignored while a
    // screen is being entered or left.
    void LeaveForMiniGame();
    // The pointer's visibility from the next loop phase on.
    void SetCursorVisible(bool visible) { mCursorVisible = visible; }

    zt_string mCurrentScreen{"Invalid"};
    // The button block of a menu page: size and top-left corner.
    float mBlockHeight = 0.0f;
    float mBlockWidth = 0.0f;
    float mBlockLeft = 0.0f;
    float mBlockTop = 0.0f;
    std::vector<HNMenuEffect*> mEnterEffects; // owned
    std::vector<HNMenuEffect*> mLoopEffects;  // owned
    std::vector<HNMenuEffect*> mExitEffects;  // owned
    zt_string mNextScreen{"Invalid"};
    HFTimer mMenuTimer; // seconds since the enter or exit phase began
    MenuState mMenuState = MENUSTATE_NONE;
    bool mCursorVisible = false;

private:
    // Shows the screen named mNextScreen; nothing when there is no such screen.
    void ExitToNextScreen();
    void UpdateEnter();
    void UpdateLoop();
    void UpdateExit();
    // Updates the unfinished effects of the current screen; true when all of them were finished
    // before this frame.
    bool UpdateScreenEffects(std::vector<HNMenuEffect*>& effects);
    void SwitchMenuState(MenuState state);
    std::vector<HNMenuEffect*>* EffectsOf(int phase);
    // Starts the clock of an enter or exit phase.
    void StartMenuTimer();
};
