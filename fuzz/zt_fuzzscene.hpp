// What the fuzz targets of scene chunks (scenes, and the skins, worlds and level bases that embed
// them) measure before a round trip: packed blocks may stand for far more data than the input holds, and saved copies of
// a large scene, in memory files that grow by moving, could outgrow the heaps, which ends in the
// fatal out-of-memory report by design.
#pragma once
#include <cstdint>

#include "engine/core/zt_xarray.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/scene3d/zt_geom.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "engine/scene3d/zt_obj3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/world/zt_skin.hpp"
#include "engine/world/zt_world3d.hpp"

// Saved scenes larger than this are only freed.
constexpr int64_t kZtFuzzSceneRoundTripBytes = 1 << 18;

// Bytes of the render geometry's vertices as saved.
inline int64_t zt_fuzzscene_geombytes(const zt_tgeom* geom)
{
    int64_t vertices = 0;
    for (int32_t i = 0; geom != nullptr && i < geom->nbmesh; i++)
        for (int32_t k = 0; k < geom->mesh[i].nbfacelist; k++) {
            const zt_tgeomfacelist& f = geom->mesh[i].facelist[k];
            vertices += int64_t(f.nbtriangle) + f.nbfan + f.nbstrip;
        }
    return int64_t(sizeof(zt_tgeomvertex)) * vertices;
}

// Bytes of a picture's pixels as saved; 0 for none.
inline int64_t zt_fuzzscene_picturebytes(const zt_tbitmap* bitmap)
{
    return bitmap != nullptr ? zt_bitmap_rawsize(bitmap->sizex, bitmap->sizey, bitmap->bitpixel) : 0;
}

// Bytes of the scene's records as saved (pictures, camera keys, meshes, render geometry); 0 for
// a null scene.
inline int64_t zt_fuzzscene_savedbytes(const zt_tscn3d* scene)
{
    if (scene == nullptr)
        return 0;
    int64_t bytes = 28 * int64_t(scene->nbcameraanim) + 4 * int64_t(scene->nbroot) + zt_fuzzscene_geombytes(scene->geom);
    for (int32_t i = 0; i < scene->nbmaterial; i++)
        bytes += zt_fuzzscene_picturebytes(scene->material[i].bitmap);
    for (int32_t i = 0; i < scene->nbobj3d; i++) {
        const zt_tobj3d& o = scene->obj3d[i];
        bytes += 12 * (int64_t(o.nbpoint) + o.nbnormal + o.nbmorphpoint + o.nbmorphnormal) + 52 * int64_t(o.nbface) +
                 44 * int64_t(o.nbpointface) + 28 * int64_t(o.nbquaternanim) + 4 * int64_t(o.nbchild);
    }
    return bytes;
}

// Bytes of the skin's scenes, welds and animations as saved; 0 for a null skin.
inline int64_t zt_fuzzscene_skinbytes(const zt_tskin* skin)
{
    if (skin == nullptr)
        return 0;
    int64_t bytes = 24 * int64_t(skin->nbanim);
    for (int32_t lod = 0; lod < ZT_SKIN_NBLOD; lod++) {
        bytes += zt_fuzzscene_savedbytes(skin->scn3d[lod]);
        for (int32_t i = 0; i < skin->nbweld[lod]; i++)
            bytes += 12 + 8 * int64_t(zt_xarray_getnbcell(skin->weld[lod][i].vertexlink));
    }
    return bytes;
}

// Bytes of the world's sector scenes as saved; 0 for a null world.
inline int64_t zt_fuzzscene_worldbytes(const zt_tworld3d* world)
{
    int64_t bytes = 0;
    for (int32_t s = 0; world != nullptr && s < world->nbsector; s++)
        bytes += zt_fuzzscene_savedbytes(world->sector[s].scn3d);
    return bytes;
}
