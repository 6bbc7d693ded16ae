// What the fuzz targets of scene chunks (scenes, and the skins that embed them) measure before a
// round trip: packed blocks may stand for far more data than the input holds, and saved copies of
// a large scene, in memory files that grow by moving, could outgrow the heaps, which ends in the
// fatal out-of-memory report by design.
#pragma once
#include <cstdint>

#include "engine/scene3d/zt_obj3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"

// Saved scenes larger than this are only freed.
constexpr int64_t kZtFuzzSceneRoundTripBytes = 1 << 18;

// Bytes of the records of the scene's meshes as saved; 0 for a null scene.
inline int64_t zt_fuzzscene_savedbytes(const zt_tscn3d* scene)
{
    int64_t bytes = 0;
    for (int32_t i = 0; scene != nullptr && i < scene->nbobj3d; i++) {
        const zt_tobj3d& o = scene->obj3d[i];
        bytes += 12 * (int64_t(o.nbpoint) + o.nbnormal + o.nbmorphpoint + o.nbmorphnormal) + 52 * int64_t(o.nbface) +
                 44 * int64_t(o.nbpointface) + 28 * int64_t(o.nbquaternanim) + 4 * int64_t(o.nbchild);
    }
    return bytes;
}
