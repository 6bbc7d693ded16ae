// The base of every game state: menus, lessons, shows, the map and the rest derive from it. A
// mini-game owns its level, the camera, the blob-shadow renderer and the 3D entity list, and
// holds the paths read from its configuration file. The application makes one mini-game at a
// time and drives it through Load, Install, Start, the frames (Update, Render), Uninstall and
// deletion; the constructor sets up the engine modules and framework singletons of a mini-game
// and the destructor takes them down again.
#pragma once
#include "engine/core/zt_string.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/render3d/zt_vector3d.hpp"
#include "game/framework/HFShadowManager.hpp"
#include "game/framework/HFUtils.hpp"

class zt_base;
class HFCamera;
struct zt_tvek;

class HFMiniGame : public HFObject
{
public:
    // Player configurations: the game always passes 0, the framework only keeps it.
    enum ePlayerConf
    {
        PLAYERCONF_DEFAULT = 0
    };

    explicit HFMiniGame(ePlayerConf conf = PLAYERCONF_DEFAULT);
    virtual ~HFMiniGame();
    HFMiniGame(const HFMiniGame&) = delete;
    HFMiniGame& operator=(const HFMiniGame&) = delete;

    // Reads the configuration file and loads the level with its sprite sets, font pictures,
    // pictures, scripts, sounds, effects and shadow sprite, behind the loading screen.
    virtual void Load();
    // Installs the level, then the application's per-mini-game objects and the saturation script.
    virtual void Install();
    // Ends the loading screen and starts the entities.
    virtual void Start();
    // Uninstalls the level and takes the mini-game's engine modules down.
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

    zt_base* mBase = nullptr; // owned; null until Load
    zt_string mLevelFile;     // "LevelFile"; after Load the full level file name
    zt_string mScriptFile;
    zt_string mConfigFile; // set by the creator before Load
    zt_string mShadowSprite;
    zt_string mDirectory;
    zt_string mLoadingBitmap;
    zt_vector3d mCameraPosition{0.0f, -100.0f, 1000.0f};
    int mCameraAngles[3] = {0, 0, 0}; // 8192 units a turn
    float mFov = 90.0f;               // degrees
    HFShadowManager mShadowManager;
    ePlayerConf mPlayerConf = PLAYERCONF_DEFAULT;
    HFCamera* mCamera = nullptr; // owned
    zt_tvek* mSaturateClass = nullptr;
    int mSaturateDisplayLabel = -1;
    int mSaturation = 200; // -1 turns the saturation script off
    int mAmbientRed = 0;
    int mAmbientGreen = 0;
    int mAmbientBlue = 0;
    zt_txarray* mEntities = nullptr; // HFEntity* cells, not owned

private:
    void ReadConfiguration();
    void LoadLevel();
    void LoadDirectory();
    void LoadScript();
    void SetUpSaturation();
};

// The mini-game under construction or running; null between mini-games.
extern HFMiniGame* g_pMiniGame;
