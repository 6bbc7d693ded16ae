#include "game/framework/HFMiniGame.hpp"

#include "engine/level/zt_base.hpp"
#include "engine/world/zt_world3d.hpp"
#include "game/framework/HFCamera.hpp"

HFMiniGame* g_pMiniGame = nullptr;

namespace {
constexpr const char kFile[] = "HFMiniGame.cpp";
}

HFMiniGame::HFMiniGame()
{
    g_pMiniGame = this;
    mEntities = zt_xarray_newarraydebug(sizeof(void*), kFile, __LINE__);
}

HFMiniGame::~HFMiniGame()
{
    zt_xarray_freedebug(mEntities, kFile, __LINE__);
    if (g_pMiniGame == this)
        g_pMiniGame = nullptr;
    if (mBase != nullptr)
        mBase->free();
    delete mCamera;
}

int HFMiniGame::GetMaterialIndex(const char* name) const
{
    zt_world3d* world = mBase != nullptr ? mBase->getworld3d() : nullptr;
    if (world == nullptr)
        return 0;
    return world->getmaterial3dindex(world->getnamedmaterial3d(name));
}
