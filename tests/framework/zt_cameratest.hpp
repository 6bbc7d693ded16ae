// Fixture of the camera tests: a running mini-game with an empty level base (not installed), a frame of 4 ms at
// game speed 1 (so the camera's frame step is 1.0), and the field of view given back and the
// debug printer released afterwards.
#pragma once
#include "engine/core/zt_sys.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "game/framework/HFCamera.hpp"
#include "game/framework/HFDebug.hpp"
#include "game/framework/HFMiniGame.hpp"
#include "tests/framework/zt_gametest.hpp"

class ZtCameraTest : public ZtGameTest
{
protected:
    void SetUp() override
    {
        ZtGameTest::SetUp();
        mFov = zt_eng3d_getfov();
        zt_sys_forcetimer(4.0f);
        game = new zt_testminigame;
        game->mBase = zt_base::newbase();
        camera = new HFCamera;
        game->mCamera = camera;
    }

    void TearDown() override
    {
        game->Uninstall();
        delete game;
        HFDebug::release();
        zt_sys_forcetimer(0.0f);
        zt_eng3d_setfov(mFov);
        ZtGameTest::TearDown();
    }

    zt_vector3d BaseCameraPosition() const
    {
        zt_vector3d p;
        game->mBase->getcamerapos(&p.x, &p.y, &p.z);
        return p;
    }

    void BaseCameraAngles(int angles[3]) const { game->mBase->getcameraang(&angles[0], &angles[1], &angles[2]); }

    HFMiniGame* game = nullptr;
    HFCamera* camera = nullptr;

private:
    int mFov = 0;
};
