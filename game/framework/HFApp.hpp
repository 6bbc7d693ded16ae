// The application of the game framework: exactly one exists, reachable through g_pApp. It owns
// the console language code, the running timers, the game speed, the two pause flags and the
// built-in error font, and runs the game one mini-game at a time (LaunchMiniGame). The game's
// own application derives from it and makes the mini-game of each game state.
#pragma once
#include "engine/core/zt_string.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/image/zt_font.hpp"
#include "game/framework/HFUtils.hpp"

class HFMiniGame;
class HFTimer;

class HFApp : public HFObject
{
public:
    // Made once, after the engine is installed and the screen mode set.
    HFApp();
    virtual ~HFApp();
    HFApp(const HFApp&) = delete;
    HFApp& operator=(const HFApp&) = delete;

    // Makes the mini-game of the current game state; it must always make one.
    virtual HFMiniGame* CreateMiniGame() = 0;
    virtual void AfterGameLoad() {}
    // Makes the font table, the debug printer, the effect manager and the input manager.
    virtual void AfterGameInstall();
    // Deletes the effect manager, the font table and the debug printer.
    virtual void AfterGameUninstall();
    // Runs one mini-game from its creation to its deletion.
    virtual void LaunchMiniGame();
    // Per frame: timers, sounds, input at real time, then the engine's frame duration at game
    // speed, widgets and effects.
    virtual void Update();
    virtual void Render();

    void ChangeSpeed(float speed) { mGameSpeed = speed; }
    // Either pause flag pauses the game.
    bool IsPaused() const { return mIsSoftPaused != 0 || mIsHardPaused != 0; }
    // The application's two-letter language code ("en", "ge", "sp", "it", "du" or "fr").
    static char* GetLanguage();

    // Save banner: written or checked at start-up, written when the front end saves; a save
    // error found goes to the console error screens.
    void CheckGameBanner();
    void CheckSaveBanner();
    void BannerErrorCheck();
    // Builds the error font from a picture and a font description held in memory; the old one
    // is freed.
    void InsertErrorFont(const char* name, const void* pictureData, int pictureSize, const void* cfgData,
                         int cfgSize);
    // Whether localized title pictures exist for the language ("config/LocalizationInfo.cfg").
    void SetTitleLocalization();
    // The start-up screens: the strap screen, then the two logos.
    void NintendoRecommandations();
    void DisplayPresentation();
    void CalculateFPS();

    zt_txarray* mTimers = nullptr; // HFTimer* cells, not owned: each timer registers itself
    float mGameSpeed = 1.0f;       // 0.0 while paused; set only through ChangeSpeed
    float mGUISpeed = 1.0f;        // time factor of widget animations
    int mQuit = 0;                 // the derived application's game loop ends when non-zero
    zt_tfont* mErrorFont = nullptr; // the built-in "GUI_Font_2D" of the error and loading screens
    zt_string mLanguage;
    HFTimer* mFPSTimer = nullptr;
    int mFPS = 0;
    int mFrameCount = 0;
    unsigned char mIsSoftPaused = 0; // asked for by the player
    unsigned char mIsHardPaused = 0; // imposed by the system (Balance Board messages)
    unsigned char mUseBalanceBoard = 0;

    static inline bool m_bIsTitleLocalized = false;

private:
    void InsertBuiltinErrorFont();
    int RunMiniGameFrames();
    void ForceGameSpeed();
};

extern HFApp* g_pApp;
