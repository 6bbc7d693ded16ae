// Projectiles: actor records taken from the installed base's projectile list, showing one of the
// base's models and driven by a script class through three labels. The base runs their "manage"
// label in its frame and gives the cells of deleted ones back at the end of the frame's passes.
#include "engine/core/zt_xarray.hpp"
#include "engine/level/zt_actor.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/level/zt_model.hpp"
#include "engine/level/zt_weapon.hpp"

namespace {
constexpr const char kFile[] = "zt_projectile";

void put(float* v, float x, float y, float z)
{
    v[0] = x;
    v[1] = y;
    v[2] = z;
}

void put(int32_t* v, int32_t x, int32_t y, int32_t z)
{
    v[0] = x;
    v[1] = y;
    v[2] = z;
}
} // namespace

// The new cell is zero-filled: no links, no automaton, no messages, no sound, the other labels 0.
zt_tactor* zt_projectile_create(int32_t modelindex, zt_tvek* vekclass, int32_t labelinstall, int32_t labeluninstall,
                                int32_t labelmanage, int32_t ax, int32_t ay, int32_t az, float x, float y, float z)
{
    zt_tbase* base = main_tbase;
    if (base == nullptr || base->projectile == nullptr || modelindex < 0 || modelindex >= base->nbmodel)
        return nullptr;
    auto* projectile = static_cast<zt_tactor*>(zt_xarray_insertcelldebug(base->projectile, 0, kFile, __LINE__));
    if (projectile == nullptr)
        return nullptr;
    projectile->flag = ZT_ACTOR_FLAGDISPLAY | ZT_ACTOR_FLAGBLENDANIM;
    projectile->vekclass = vekclass;
    projectile->labelinstall = labelinstall;
    projectile->labeluninstall = labeluninstall;
    projectile->labelmanage = labelmanage;
    projectile->modelindex = modelindex;
    projectile->model = &base->model[modelindex];
    projectile->colcylinderheight = projectile->model->colcylinderheight;
    projectile->colcylinderradius = projectile->model->colcylinderradius;
    put(projectile->firstpos, x, y, z);
    put(projectile->firstang, ax, ay, az);
    projectile->currentsector = -1;
    zt_actor_resetanimcount(projectile);
    put(projectile->lastpos, x, y, z);
    put(projectile->pos, x, y, z);
    put(projectile->colpos, x, y, z);
    put(projectile->ang, ax, ay, az);
    if (base->projectilevar != nullptr && vekclass != nullptr)
        projectile->clonedvar = zt_xarray_insertcelldebug(base->projectilevar, 0, kFile, __LINE__);
    const zt_tlabelarg arguments[] = {zt_tlabelarg::pointer(projectile)};
    zt_base_runactorlabel(projectile, labelinstall, arguments);
    return projectile;
}

// A projectile already marked deleted is not uninstalled a second time.
void zt_projectile_delete(zt_tactor* projectile)
{
    if (projectile == nullptr || (projectile->flag & ZT_ACTOR_FLAGDELETED) != 0)
        return;
    zt_base_runactorlabel(projectile, projectile->labeluninstall);
    projectile->flag |= ZT_ACTOR_FLAGDELETED;
}
