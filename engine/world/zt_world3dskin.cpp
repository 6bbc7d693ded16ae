// The world's list of installed animated-model scenes: a level scene of a skin is registered in
// the world's skin list (newest first), whose materials the world's material installation then
// serves (a scene installed after them takes their handles at once), and installed without
// materials of its own, like the sector scenes: the textures stay the world's, loaded and freed
// by it alone. Uninstalling leaves the scene in the list until the
// world is uninstalled.
#include "engine/core/zt_xarray.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/world/zt_skin.hpp"
#include "engine/world/zt_world3d.hpp"

namespace {
constexpr const char kFile[] = "zt_world3d";
} // namespace

void zt_world3d_installskin(zt_tworld3d* world, zt_tskin* skin, int32_t lod)
{
    zt_tscn3d* scene = zt_skin_getscn3d(skin, lod);
    if (world == nullptr || scene == nullptr)
        return;
    if (world->skinlist != nullptr && zt_xarray_insertcellfirstdebug(world->skinlist, kFile, __LINE__) != nullptr)
        zt_xarray_setcellvoid(world->skinlist, 0, 0, scene);
    zt_scn3d_setflag(scene, ZT_SCN3D_NOMATERIAL);
    zt_scn3d_install(scene);
    if ((world->flag & ZT_WORLD3D_MATERIALINSTALLED) != 0)
        zt_world3d_sharematerialhandles(world, scene);
}

void zt_world3d_uninstallskin(zt_tworld3d* world, zt_tskin* skin, int32_t lod)
{
    zt_tscn3d* scene = zt_skin_getscn3d(skin, lod);
    if (world == nullptr || scene == nullptr)
        return;
    zt_scn3d_uninstall(scene);
    zt_scn3d_setflag(scene, 0);
}
