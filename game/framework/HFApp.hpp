// The application of the game framework: exactly one exists, reachable through g_pApp. It holds
// the console language, the running timers, the game speed, the pause flags and the built-in
// error font, and runs the game one mini-game at a time (LaunchMiniGame: create, load, install,
// start, the frame loop until the level quits, uninstall, delete). The game's own application
// derives from it and makes the mini-game of each game state.
#pragma once
#include "engine/core/zt_string.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/font/zt_font.hpp"
#include "game/framework/HFUtils.hpp"

class HFMiniGame;
class HFTimer;

class HFApp : public HFObject
{
public:
    // Called once the engine is installed and the screen mode set: language, text table, error
    // font and error screens, title localization, frame counter, save banner.
    HFApp();
    virtual ~HFApp();
    HFApp(const HFApp&) = delete;
    HFApp& operator=(const HFApp&) = delete;

    // Makes the mini-game of the current game state (null when there is none to make).
    virtual HFMiniGame* CreateMiniGame() = 0;
    virtual void AfterGameLoad() {}
    // Makes the font table, the debug printer, the 3D effects and the input manager.
    virtual void AfterGameInstall();
    // Deletes the 3D effects, the font table and the debug printer.
    virtual void AfterGameUninstall();
    // Runs one mini-game from creation to deletion.
    virtual void LaunchMiniGame();
    // Takes a mini-game down as the end of its frame loop does: its uninstall, its deletion, then
    // AfterGameUninstall. A run ended from outside the game (the host's end of a run, the
    // console's ways out) ends the one it left this way too.
    void EndMiniGame(HFMiniGame* game);
    // Timers, sounds, input, the game speed's frame duration, widget input and 3D effects.
    virtual void Update();
    // The mini-game, debug texts and the current screen.
    virtual void Render();

    void ChangeSpeed(float speed) { mGameSpeed = speed; }
    // Either pause flag pauses the game.
    bool IsPaused() const { return mIsSoftPaused != 0 || mIsHardPaused != 0; }
    // The two-letter language code of the application ("getlanguage" of the scripts).
    static char* GetLanguage();

    // Save banner: checked at start-up, written before the first save; a memory error found
    // (by the last operation on the save memory) goes to the error screens.
    void CheckGameBanner();
    void CheckSaveBanner();
    static void BannerErrorCheck();
    // Builds the error font from a picture and a font description held in memory; the
    // application owns it and frees the one it replaces.
    void InsertErrorFont(const char* name, const void* pictureData, int pictureSize, const void* cfgData, int cfgSize);
    // Whether localized title pictures exist for the language ("config/LocalizationInfo.cfg").
    void SetTitleLocalization();
    // The start-up screens: strap screens, then the two logos.
    void NintendoRecommandations();
    void DisplayPresentation();
    // One frame of the running mini-game: the pause button, the frame skipped after an error
    // screen (the previous result kept), updates, drawing and the level's flush. Answers -1 while
    // the level runs, else its quit code.
    int RunFrame(int previous);
    // Counts frames; prints the frames of the last whole second.
    void CalculateFPS();

    zt_txarray* mTimers = nullptr;  // HFTimer* cells, not owned: each timer registers itself
    float mGameSpeed = 1.0f;        // 0.0 while paused; set only through ChangeSpeed
    float mGUISpeed = 1.0f;         // time factor of widget animations
    int mQuit = 0;                  // the derived application's game loop ends when non-zero
    zt_tfont* mErrorFont = nullptr; // the built-in "GUI_Font_2D" of the error and loading screens
    zt_string mLanguage;            // "en", "ge", "sp", "it", "du" or "fr"
    HFTimer* mFPSTimer = nullptr;   // owned
    int mFPS = 0;
    int mFrameCount = 0;
    unsigned char mIsSoftPaused = 0; // asked for by the player
    unsigned char mIsHardPaused = 0; // imposed by the system (Balance Board messages)
    unsigned char mUseBalanceBoard = 0;

    static inline bool m_bIsTitleLocalized = false;

private:
    // The built-in "GUI_Font_2D" as the error font.
    void InsertBuiltinErrorFont();
    // The frame loop of a started mini-game.
    void RunFrames();
    // The engine's frame duration: the real one, scaled by the game speed when it is not 1.
    void ForceGameSpeedTimer();
};

extern HFApp* g_pApp;
