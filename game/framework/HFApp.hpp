// The application of the game framework: exactly one exists, reachable through g_pApp. It holds
// the game speed, the pause flags and the running timers, and runs the game one mini-game at a
// time. The game's own application derives from it and makes the mini-game of each game state.
#pragma once
#include "engine/core/zt_xarray.hpp"
#include "engine/image/zt_font.hpp"
#include "game/framework/HFUtils.hpp"

class HFMiniGame;

class HFApp : public HFObject
{
public:
    HFApp();
    virtual ~HFApp();

    // Makes the mini-game of the current game state.
    virtual HFMiniGame* CreateMiniGame() = 0;
    virtual void AfterGameLoad() {}
    virtual void AfterGameInstall() {}
    virtual void AfterGameUninstall() {}
    virtual void LaunchMiniGame() {}
    virtual void Update() {}
    virtual void Render() {}

    void ChangeSpeed(float speed) { mGameSpeed = speed; }
    // Either pause flag pauses the game.
    bool IsPaused() const { return mIsSoftPaused != 0 || mIsHardPaused != 0; }

    zt_txarray* mTimers = nullptr; // HFTimer* cells, not owned: each timer registers itself
    float mGameSpeed = 1.0f;       // 0.0 while paused; set only through ChangeSpeed
    float mGUISpeed = 1.0f;        // time factor of widget animations
    int mQuit = 0;                 // the derived application's game loop ends when non-zero
    unsigned char mIsSoftPaused = 0; // asked for by the player
    unsigned char mIsHardPaused = 0; // imposed by the system (Balance Board messages)
    unsigned char mUseBalanceBoard = 0;
    zt_tfont* mErrorFont = nullptr; // the built-in "GUI_Font_2D" of the error and loading screens
};

extern HFApp* g_pApp;
