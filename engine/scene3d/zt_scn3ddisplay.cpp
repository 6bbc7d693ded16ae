// Scene display: the camera and every object brought to the scene's count, objects culled by
// their bounding sphere and the faces of large static objects by their octree, each remaining
// face tested (facing, size, depth planes) and handed to the pipeline's clipping or non-clipping
// submission; objects that live in back-end geometry are drawn by the back end in one call.
#include "engine/core/zt_str.hpp"
#include "engine/files/zt_profile.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"

namespace {
// Both ends of a key track at t = count x speed: key (t >> 16) modulo the keys and the next one,
// wrapping to key 0; the fraction ((t >> 8) & 255) / 256.
struct keypair
{
    int32_t a;
    int32_t b;
    float fraction;
};

keypair findkeys(int32_t nbkey, uint32_t count, uint32_t speed)
{
    const uint32_t t = count * speed;
    const auto a = int32_t((t >> 16) % uint32_t(nbkey));
    return {a, a + 1 < nbkey ? a + 1 : 0, float((t >> 8) & 255) / 256.0f};
}

// The camera key at a count; the keys' angle fields are rewritten prepared by the interpolation.
zt_teng3dquatern samplecamera(zt_tscn3d* scene, uint32_t count)
{
    const keypair k = findkeys(scene->nbcameraanim, count, scene->cameraspeed);
    zt_teng3dquatern key{};
    zt_eng3d_interpolquaternposang(&scene->cameraanim[k.a], &scene->cameraanim[k.b], &key, k.fraction);
    return key;
}

zt_teng3dquatern sampleobj3d(const zt_tscn3d* scene, const zt_tobj3d* obj, uint32_t count)
{
    const keypair k = findkeys(obj->nbquaternanim, count, scene->quaternspeed);
    zt_teng3dquatern key{};
    zt_eng3d_interpolquatern(&obj->quaternanim[k.a], &obj->quaternanim[k.b], &key, k.fraction);
    return key;
}

zt_teng3dmatrix rotation(const zt_teng3dquatern& key)
{
    zt_teng3dmatrix m{};
    zt_eng3d_quaterntomatrix(&key, &m);
    return m;
}

float lerp(float a, float b, float f) { return a + f * (b - a); }

void transform(const zt_teng3dmatrix& m, float* out, const float* v)
{
    zt_eng3d_transform3d(&m, &out[0], &out[1], &out[2], v[0], v[1], v[2]);
}

zt_teng3dmatrix identity()
{
    zt_teng3dmatrix m{};
    zt_eng3d_matrixsetidentity(&m);
    return m;
}
} // namespace

void zt_scn3d_updatecamera(zt_tscn3d* scene, uint32_t count2, float factor, int32_t flags)
{
    if (scene == nullptr || scene->nbcameraanim <= 0)
        return;
    zt_teng3dquatern key = samplecamera(scene, scene->count);
    if ((flags & ZT_SCN3D_BLENDCAMERA) != 0) {
        zt_teng3dquatern from = samplecamera(scene, count2);
        zt_teng3dquatern to = key;
        zt_eng3d_interpolquaternposang(&from, &to, &key, factor);
    }
    zt_scn3d_setcamera(scene, zt_str_floattoint(key.rx), zt_str_floattoint(key.ry), zt_str_floattoint(key.rz), key.x,
                       key.y, key.z);
}

int zt_scn3d_sampleobj3d(const zt_tscn3d* scene, const zt_tobj3d* obj, uint32_t count2, float factor, int32_t flags,
                         float* pos, zt_teng3dmatrix* matrix)
{
    if (obj->nbquaternanim <= 0)
        return 0;
    const zt_teng3dquatern b = sampleobj3d(scene, obj, scene->count);
    const zt_teng3dmatrix rb = rotation(b);
    if ((flags & ZT_SCN3D_BLENDKEYS) == 0) {
        pos[0] = b.x;
        pos[1] = b.y;
        pos[2] = b.z;
        *matrix = rb;
        return 1;
    }
    const zt_teng3dquatern a = sampleobj3d(scene, obj, count2);
    const zt_teng3dmatrix ra = rotation(a);
    pos[0] = lerp(a.x, b.x, factor);
    pos[1] = lerp(a.y, b.y, factor);
    pos[2] = lerp(a.z, b.z, factor);
    for (int i = 0; i < 9; i++)
        matrix->m[i] = lerp(ra.m[i], rb.m[i], factor);
    return 1;
}

void zt_scn3d_updateobj3dmatrixblend(zt_tscn3d* scene, zt_tobj3d* obj, uint32_t count2, float factor, int32_t flags)
{
    if (scene == nullptr || obj == nullptr)
        return;
    obj->time = scene->count;
    zt_teng3dmatrix r = identity();
    if (zt_scn3d_sampleobj3d(scene, obj, count2, factor, flags, obj->pos, &r) != 0)
        obj->localmatrix = r;
    if ((scene->flag & ZT_SCN3D_WORLDMATRIX) != 0) {
        transform(scene->worldmatrix, obj->sphereposdst, obj->spherepos);
        transform(scene->worldmatrix, obj->abspos, obj->pos);
        zt_eng3d_mulmatrix(&r, &scene->worldmatrix, &obj->absmatrix);
    } else {
        for (int a = 0; a < 3; a++) {
            obj->sphereposdst[a] = obj->spherepos[a];
            obj->abspos[a] = obj->pos[a];
        }
        obj->absmatrix = r;
    }
    zt_eng3d_mulmatrix(&obj->absmatrix, &scene->cameramatrix, &obj->matrix);
    float relative[3];
    for (int a = 0; a < 3; a++)
        relative[a] = obj->abspos[a] - scene->camerapos[a];
    transform(scene->cameramatrix, obj->posdst, relative);
}

void zt_scn3d_updateobj3dmatrix(zt_tscn3d* scene, zt_tobj3d* obj)
{
    zt_scn3d_updateobj3dmatrixblend(scene, obj, 0, 0.0f, 0);
}

void zt_scn3d_updatematrix(zt_tscn3d* scene)
{
    if (scene == nullptr)
        return;
    zt_profile_beginelementtime(ZT_PROFILE_TRANSFORM);
    zt_scn3d_updatecamera(scene, 0, 0.0f, 0);
    for (int32_t i = scene->nbobj3d - 1; i >= 0; i--)
        zt_scn3d_updateobj3dmatrix(scene, &scene->obj3d[i]);
    zt_profile_endelementtime(ZT_PROFILE_TRANSFORM);
}
