// Scene transforms: posing a scene at its count without drawing it, possibly cross-faded from its
// pose at a second count, and drawing what was posed. Animated models pose in world orientation
// (3d) to light the points, then project (2d) and draw.
#include "engine/files/zt_profile.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"

void zt_scn3d_blend2dobj3d(zt_tscn3d* scene, zt_tobj3d* obj, uint32_t count2, float factor, int32_t flags)
{
    if (scene == nullptr || obj == nullptr)
        return;
    zt_scn3d_updateobj3dmatrixblend(scene, obj, count2, factor, flags);
    obj->flag &= ~ZT_OBJ3D_DISPLAY;
    if (zt_obj3d_checksphere(scene, obj) != -1)
        obj->flag |= ZT_OBJ3D_INVIEW;
    else
        obj->flag &= ~ZT_OBJ3D_INVIEW;
    zt_obj3d_morph(scene, obj);
    if ((flags & ZT_SCN3D_BLENDPOINTS) != 0) {
        zt_obj3d_rotateblendpts2d(obj, factor);
        zt_obj3d_rotateblendnormpts(obj, factor);
    } else {
        zt_obj3d_rotatepts2d(obj);
        zt_obj3d_rotatenormpts(obj);
    }
}

void zt_scn3d_blend2d(zt_tscn3d* scene, uint32_t count2, float factor, int32_t flags)
{
    if (scene == nullptr)
        return;
    zt_profile_beginelementtime(ZT_PROFILE_TRANSFORM);
    zt_scn3d_updatecamera(scene, count2, factor, flags);
    for (int32_t i = scene->nbobj3d - 1; i >= 0; i--)
        zt_scn3d_blend2dobj3d(scene, &scene->obj3d[i], count2, factor, flags);
    zt_profile_endelementtime(ZT_PROFILE_TRANSFORM);
}

void zt_scn3d_transform2d(zt_tscn3d* scene) { zt_scn3d_blend2d(scene, 0, 0.0f, 0); }

// The 3d pose leaves the camera rotation out: posdst is the position relative to the camera in
// world orientation and matrix the object's world rotation.
void zt_scn3d_blend3dobj3d(zt_tscn3d* scene, zt_tobj3d* obj, uint32_t count2, float factor, int32_t flags)
{
    if (scene == nullptr || obj == nullptr)
        return;
    obj->time = scene->count;
    zt_teng3dmatrix r{};
    zt_eng3d_matrixsetidentity(&r);
    if (zt_scn3d_sampleobj3d(scene, obj, count2, factor, flags, obj->pos, &r) != 0)
        obj->localmatrix = r;
    float pos[3];
    if ((scene->flag & ZT_SCN3D_WORLDMATRIX) != 0) {
        const zt_teng3dmatrix& w = scene->worldmatrix;
        zt_eng3d_transform3d(&w, &obj->sphereposdst[0], &obj->sphereposdst[1], &obj->sphereposdst[2],
                             obj->spherepos[0], obj->spherepos[1], obj->spherepos[2]);
        zt_eng3d_transform3d(&w, &pos[0], &pos[1], &pos[2], obj->pos[0], obj->pos[1], obj->pos[2]);
        zt_eng3d_mulmatrix(&r, &w, &obj->matrix);
    } else {
        for (int a = 0; a < 3; a++) {
            obj->sphereposdst[a] = obj->spherepos[a];
            pos[a] = obj->pos[a];
        }
        obj->matrix = r;
    }
    for (int a = 0; a < 3; a++)
        obj->posdst[a] = pos[a] - scene->camerapos[a];
    zt_obj3d_morph(scene, obj);
    if ((flags & ZT_SCN3D_BLENDPOINTS) != 0)
        zt_obj3d_rotateblendpts3d(obj, factor);
    else
        zt_obj3d_rotatepts3d(obj);
}

void zt_scn3d_transform3dobj3d(zt_tscn3d* scene, zt_tobj3d* obj) { zt_scn3d_blend3dobj3d(scene, obj, 0, 0.0f, 0); }

void zt_scn3d_blend3d(zt_tscn3d* scene, uint32_t count2, float factor, int32_t flags)
{
    if (scene == nullptr)
        return;
    zt_profile_beginelementtime(ZT_PROFILE_TRANSFORM);
    for (int32_t i = scene->nbobj3d - 1; i >= 0; i--)
        zt_scn3d_blend3dobj3d(scene, &scene->obj3d[i], count2, factor, flags);
    zt_profile_endelementtime(ZT_PROFILE_TRANSFORM);
}

void zt_scn3d_transform3d(zt_tscn3d* scene) { zt_scn3d_blend3d(scene, 0, 0.0f, 0); }
