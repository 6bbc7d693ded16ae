// Scene animation: the length of the longest track.
#include "engine/scene3d/zt_scn3d.hpp"

void zt_scn3d_updatenbmaxanim(zt_tscn3d* scene)
{
    if (scene == nullptr)
        return;
    uint32_t longest = 0;
    for (int32_t i = 0; i < scene->nbobj3d; i++) {
        const zt_tobj3d& obj = scene->obj3d[i];
        if (uint32_t(obj.nbquaternanim) > longest)
            longest = uint32_t(obj.nbquaternanim);
        if (uint32_t(obj.nbmorphanim) > longest)
            longest = uint32_t(obj.nbmorphanim);
    }
    if (scene->nbcameraanim != 0 && uint32_t(scene->nbcameraanim) > longest)
        longest = uint32_t(scene->nbcameraanim);
    scene->nbmaxanim = static_cast<int32_t>(longest);
}
