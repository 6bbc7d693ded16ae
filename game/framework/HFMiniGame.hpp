// The running game state: every menu, lesson, show and page of the game derives from it. It owns
// the level base, the camera, the blob-shadow renderer and the 3D entity list, holds the paths
// read from its configuration file, and sets up the engine modules and framework singletons that
// live for one mini-game. The application drives it: Load, Install, Start, a frame loop of Update
// and Render, Uninstall, delete.
#pragma once
#include "engine/core/zt_string.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/render3d/zt_vector3d.hpp"
#include "game/framework/HFShadowManager.hpp"
#include "game/framework/HFUtils.hpp"

class zt_base;
class zt_vek;
class HFCamera;
class HFLabel;
class HFScreen;

class HFMiniGame : public HFObject
{
public:
    // Player configurations; the game always plays alone.
    enum ePlayerConf
    {
        PLAYERCONF_SINGLE = 0
    };

    // Installs the 3D pipeline, the keyboard, the real-time frame timer and sound, makes the input,
    // sound manager, loading screen and screen manager singletons, and becomes g_pMiniGame.
    explicit HFMiniGame(ePlayerConf conf = PLAYERCONF_SINGLE);
    // Deletes the pause screen and the per-mini-game singletons, frees the level and the camera,
    // and clears g_pMiniGame; the entities belong to their owners.
    virtual ~HFMiniGame();
    HFMiniGame(const HFMiniGame&) = delete;
    HFMiniGame& operator=(const HFMiniGame&) = delete;

    // Reads mConfigFile and loads the level and the data of mDirectory behind the loading screen.
    virtual void Load();
    // Installs the level, then the application's AfterGameInstall, then the saturation script.
    virtual void Install();
    // Ends the loading screen and starts the entities.
    virtual void Start();
    // Uninstalls the level and the engine modules of the mini-game.
    virtual void Uninstall();
    virtual void Update();
    virtual void Render();
    virtual int IsGameFinished() { return 0; }
    virtual void SetEndGameHUDVisible(unsigned char) {}
    virtual void CreateScreens() {}
    // Shows (true) or hides (false) the mini-game's pause display.
    virtual void DisplayPause(bool show) = 0;
    virtual int GetPausableMinigame() { return 1; }
    virtual int GetReturnInPauseAfterHomeMenu() { return 0; }

    // Index of the named material in the level's world; 0 without level, world or material.
    int GetMaterialIndex(const char* name) const;

    // The pause screen (owned; it owns its title label) and its title, made by the game's bases.
    HFScreen* mPauseScreen = nullptr;
    HFLabel* mPauseTitle = nullptr;
    zt_base* mBase = nullptr; // owned
    zt_string mLevelFile;     // "LevelFile"; after Load the level file's name
    zt_string mScriptFile;    // compiled scripts handed to the base
    zt_string mConfigFile;    // set by the creator before Load
    zt_string mShadowSprite;
    zt_string mDirectory; // data folder of the mini-game; empty skips every data file
    zt_string mLoadingBitmap;
    zt_vector3d mCameraPosition{0.0f, -100.0f, 1000.0f};
    int mCameraAngles[3] = {0, 0, 0}; // 8192 units a turn
    float mFov = 90.0f;               // degrees
    HFShadowManager mShadowManager;
    ePlayerConf mPlayerConf = PLAYERCONF_SINGLE;
    HFCamera* mCamera = nullptr; // owned
    zt_vek* mSaturateClass = nullptr;
    int mSaturateDisplayLabel = -1;
    int mSaturation = 200; // -1 turns the saturation script off
    int mAmbientRed = 0;
    int mAmbientGreen = 0;
    int mAmbientBlue = 0;
    zt_txarray* mEntities = nullptr; // HFEntity* cells, not owned

private:
    void ReadConfig();
    void LoadLevel();
    // The data files of mDirectory; false when a sprite-set file without path or extension ends
    // the load.
    bool LoadSpriteSets();
    void LoadFonts();
    void LoadBitmaps();
    void LoadScripts();
};

// The mini-game under construction or running; null between mini-games.
extern HFMiniGame* g_pMiniGame;
