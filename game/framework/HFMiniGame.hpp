// The running game state: it owns the level base, the camera, the blob-shadow renderer and the
// 3D entity list, and holds the camera placement and the ambient colour of its entities. This is the part of the mini-game
// that the camera, the entities and the shadows stand on; loading and the frame hooks come with
// the rest of the class.
#pragma once
#include "engine/core/zt_xarray.hpp"
#include "engine/render3d/zt_vector3d.hpp"
#include "game/framework/HFShadowManager.hpp"
#include "game/framework/HFUtils.hpp"

class zt_base;
class HFCamera;

class HFMiniGame : public HFObject
{
public:
    // Makes this mini-game the running one (g_pMiniGame).
    HFMiniGame();
    // Frees the level and the camera, and clears g_pMiniGame; the entities belong to their owners.
    virtual ~HFMiniGame();
    HFMiniGame(const HFMiniGame&) = delete;
    HFMiniGame& operator=(const HFMiniGame&) = delete;

    // Index of the named material in the level's world; 0 without level, world or material.
    int GetMaterialIndex(const char* name) const;

    zt_base* mBase = nullptr; // owned
    zt_vector3d mCameraPosition{0.0f, -100.0f, 1000.0f};
    int mCameraAngles[3] = {0, 0, 0}; // 8192 units a turn
    HFShadowManager mShadowManager;
    HFCamera* mCamera = nullptr; // owned
    int mAmbientRed = 0;
    int mAmbientGreen = 0;
    int mAmbientBlue = 0;
    zt_txarray* mEntities = nullptr; // HFEntity* cells, not owned
};

// The mini-game under construction or running; null between mini-games.
extern HFMiniGame* g_pMiniGame;
