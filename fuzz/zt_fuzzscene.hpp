// What the fuzz targets of scene chunks (scenes, and the skins that embed them) measure before a
// round trip: packed blocks may stand for far more data than the input holds, and saved copies of
// a large scene, in memory files that grow by moving, could outgrow the heaps, which ends in the
// fatal out-of-memory report by design.
#pragma once
#include <cstdint>

#include "engine/image/zt_bitmap.hpp"
#include "engine/scene3d/zt_geom.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "engine/scene3d/zt_obj3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"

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

// Bytes of the scene's records as saved (pictures, camera keys, meshes, render geometry); 0 for
// a null scene.
inline int64_t zt_fuzzscene_savedbytes(const zt_tscn3d* scene)
{
    if (scene == nullptr)
        return 0;
    int64_t bytes = 28 * int64_t(scene->nbcameraanim) + 4 * int64_t(scene->nbroot) + zt_fuzzscene_geombytes(scene->geom);
    for (int32_t i = 0; i < scene->nbmaterial; i++)
        if (const zt_tbitmap* bitmap = scene->material[i].bitmap)
            bytes += zt_bitmap_rawsize(bitmap->sizex, bitmap->sizey, bitmap->bitpixel);
    for (int32_t i = 0; i < scene->nbobj3d; i++) {
        const zt_tobj3d& o = scene->obj3d[i];
        bytes += 12 * (int64_t(o.nbpoint) + o.nbnormal + o.nbmorphpoint + o.nbmorphnormal) + 52 * int64_t(o.nbface) +
                 44 * int64_t(o.nbpointface) + 28 * int64_t(o.nbquaternanim) + 4 * int64_t(o.nbchild);
    }
    return bytes;
}
