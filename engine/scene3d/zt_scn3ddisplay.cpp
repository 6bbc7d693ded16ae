// Scene display: the camera and every object brought to the scene's count, objects culled by
// their bounding sphere and the faces of large static objects by their octree, each remaining
// face tested (facing, size, depth planes) and handed to the pipeline's clipping or non-clipping
// submission; objects that live in back-end geometry are drawn by the back end in one call.
#include <algorithm>

#include "engine/core/zt_str.hpp"
#include "engine/files/zt_profile.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/scene3d/zt_eng3dscene.hpp"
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

namespace {
// The screen box and depth range of a face's projected corners.
struct facebox
{
    float xmin;
    float xmax;
    float ymin;
    float ymax;
    float zmin;
    float zmax;
};

facebox boxof(const zt_tobj3d* obj, const zt_tobj3dface& face, const zt_tobj3dpointface* corners)
{
    const zt_tobj3dpoint& first = obj->pointdst2d[corners[0].point];
    facebox box{first.x, first.x, first.y, first.y, first.z, first.z};
    for (int k = 1; k < face.nbpointface; k++) {
        const zt_tobj3dpoint& p = obj->pointdst2d[corners[k].point];
        box = {std::min(box.xmin, p.x), std::max(box.xmax, p.x), std::min(box.ymin, p.y),
               std::max(box.ymax, p.y), std::min(box.zmin, p.z), std::max(box.zmax, p.z)};
    }
    return box;
}

// Some fan triangle (corner 0, corner i - 1, corner i) turns counter-clockwise on the screen, or
// the face is two-sided.
bool facing(const zt_tobj3d* obj, const zt_tobj3dface& face, const zt_tobj3dpointface* corners)
{
    if ((face.flag & ZT_OBJ3D_FACETWOSIDED) != 0)
        return true;
    const zt_tobj3dpoint& p0 = obj->pointdst2d[corners[0].point];
    for (int i = 2; i < face.nbpointface; i++) {
        const zt_tobj3dpoint& p1 = obj->pointdst2d[corners[i - 1].point];
        const zt_tobj3dpoint& p2 = obj->pointdst2d[corners[i].point];
        if ((p2.x - p0.x) * (p1.y - p0.y) - (p1.x - p0.x) * (p2.y - p0.y) > 0.0f)
            return true;
    }
    return false;
}

// Level-of-detail objects drop faces narrower or lower than one screen unit.
bool toosmall(const zt_tobj3d* obj, const facebox& box)
{
    constexpr float kSmallest = 1.0f;
    return (obj->flag & ZT_OBJ3D_LOD) != 0 && (box.xmax - box.xmin < kSmallest || box.ymax - box.ymin < kSmallest);
}

bool outsiderectangle(const facebox& box)
{
    return box.xmax < ptr_teng3d.fxmin || box.xmin > ptr_teng3d.fxmax || box.ymax < ptr_teng3d.fymin ||
           box.ymin > ptr_teng3d.fymax;
}

// A face inside the depth planes: the back end clips by itself, or the face lies inside the
// view's edges, or it is clipped on them.
void submitinside(zt_tobj3d* obj, zt_tobj3dface* face, uint32_t clip)
{
    if ((ptr_teng3d.flag & ZT_ENG3D_BACKENDCLIP) != 0)
        zt_eng3d_render4dnoclip(obj, face);
    else if (clip == 0)
        zt_eng3d_render3dnoclip(obj, face);
    else
        zt_eng3d_render3d(obj, face);
}

void submitcrossing(zt_tobj3d* obj, zt_tobj3dface* face)
{
    if ((ptr_teng3d.flag & ZT_ENG3D_BACKENDCLIP) != 0)
        zt_eng3d_render4d(obj, face);
    else
        zt_eng3d_render3d(obj, face);
}

constexpr float kNear = 1.0f;

// The face lies between the near and far planes.
bool indepth(const facebox& box) { return box.zmin >= kNear && box.zmax <= ptr_teng3d.fzmax; }

// A face between the near and far planes, of an object that lies between them.
void displayinside(zt_tobj3d* obj, zt_tobj3dface* face, const zt_tobj3dpointface* corners, uint32_t clip,
                   const facebox& box)
{
    if (!facing(obj, *face, corners) || toosmall(obj, box))
        return;
    face->depth = zt_str_floattoint(box.zmax);
    submitinside(obj, face, clip);
}

// The object crosses the near or far plane: the object's 0x2000 bit marks, for the pipeline,
// whether this face does. A face reaching the depth limit from inside is kept just before it.
void displaycrossing(zt_tobj3d* obj, zt_tobj3dface* face, const zt_tobj3dpointface* corners, uint32_t clip,
                     const facebox& box)
{
    obj->flag &= ~ZT_OBJ3D_CLIPZ;
    if (toosmall(obj, box) || box.zmax < kNear || box.zmin > ptr_teng3d.fzmax)
        return;
    if (box.zmin < kNear || box.zmax > ptr_teng3d.fzmax)
        obj->flag |= ZT_OBJ3D_CLIPZ;
    face->depth = zt_str_floattoint(box.zmax);
    if (face->depth >= ptr_teng3d.zmax && zt_str_floattoint(box.zmin) < ptr_teng3d.zmax)
        face->depth = ptr_teng3d.zmax - 1;
    if ((obj->flag & ZT_OBJ3D_CLIPZ) != 0)
        submitcrossing(obj, face);
    else if (facing(obj, *face, corners) && !outsiderectangle(box))
        submitinside(obj, face, clip);
}

// The camera position in the object's own space: view = matrix q + posdst, so the camera sits at
// q = -matrix^T posdst (the matrix is a rotation).
void objectcamera(const zt_tobj3d* obj, float* camera)
{
    const float* m = obj->matrix.m;
    const float* t = obj->posdst;
    for (int a = 0; a < 3; a++)
        camera[a] = -((m[a] * t[0] + m[3 + a] * t[1]) + m[6 + a] * t[2]);
}

// An octree node seen from the camera: -1 hidden; else the object's depth mark and the context's
// clip bits follow the node's box, which is accepted whole when it lies inside the view's edges.
int testnode(zt_tscn3ddisplay* context, float x, float y, float z, float sizex, float sizey, float sizez, float radius)
{
    zt_tobj3d* obj = context->obj;
    float camera[3];
    objectcamera(obj, camera);
    if ((zt_eng3d_checkspherevisibility(&obj->matrix, camera[0], camera[1], camera[2], x, y, z, radius) &
         ZT_ENG3D_VISIBLE) == 0)
        return -1;
    const int box =
        zt_eng3d_checkboxvisibility(&obj->matrix, camera[0], camera[1], camera[2], x, y, z, sizex, sizey, sizez);
    if ((box & ZT_ENG3D_VISIBLE) == 0)
        return -1;
    obj->flag = (obj->flag & ~ZT_OBJ3D_CLIPZ) | (uint32_t(box) & ZT_OBJ3D_CLIPZ);
    context->clip = uint32_t(box) & (ZT_OBJ3D_CLIPX | ZT_OBJ3D_CLIPY);
    return context->clip == 0 ? 1 : 0;
}

// Every face of the object, from the last to the first.
void displayfacelist(zt_tscn3ddisplay* context, zt_toctreetest callback)
{
    zt_tobj3d* obj = context->obj;
    for (int32_t i = obj->nbface - 1; i >= 0; i--)
        callback(&obj->face[i], context, 0, 0, 0, 0, 0, 0, 0);
}

// The faces of an object (the context's clip bits: the edges it crosses), through its octree
// when it has one that helps: an object of an unplaced scene that crosses the view's edges
// (nodes inside them are accepted whole).
void displayfaces(zt_tscn3ddisplay context, zt_toctreetest callback)
{
    if (context.obj->octree.nbnode > 0 && (context.scene->flag & ZT_SCN3D_WORLDMATRIX) == 0 && context.clip != 0) {
        context.clip = ZT_OBJ3D_CLIPX | ZT_OBJ3D_CLIPY;
        zt_octree_test(&context.obj->octree, callback, &context);
        return;
    }
    displayfacelist(&context, callback);
}

void drawgeom(int (*draw)(void*), uint32_t flag, void* handle)
{
    if ((ptr_teng3d.flag & flag) != 0 && handle != nullptr && draw != nullptr)
        draw(handle);
}

// The per-frame mappings and light the object's flags ask for.
void mapobj3d(zt_tscn3d* scene, zt_tobj3d* obj)
{
    if ((obj->flag & ZT_OBJ3D_ENVLIGHT) != 0)
        zt_obj3d_envlight(scene, obj);
    if ((obj->flag & ZT_OBJ3D_ENVMAP) != 0)
        zt_obj3d_envmap(scene, obj);
    if ((obj->flag & ZT_OBJ3D_REFMAP) != 0)
        zt_obj3d_refmap(scene, obj);
    if ((obj->flag & ZT_OBJ3D_ABSMAP) != 0)
        zt_obj3d_absmap(scene, obj);
    if ((obj->flag & ZT_OBJ3D_ANIMMATERIAL) != 0)
        zt_obj3d_animtexture(scene, obj);
}

// The depth mark of the whole object, kept around work that uses the bit face by face.
void restoreclipz(zt_tobj3d* obj, uint32_t remembered)
{
    obj->flag = (obj->flag & ~ZT_OBJ3D_CLIPZ) | remembered;
}
} // namespace

int zt_scn3d_displaycbk(void* item, void* user, float x, float y, float z, float sizex, float sizey, float sizez,
                        float radius)
{
    auto* context = static_cast<zt_tscn3ddisplay*>(user);
    if (item == nullptr)
        return testnode(context, x, y, z, sizex, sizey, sizez, radius);
    zt_tobj3d* obj = context->obj;
    auto* face = static_cast<zt_tobj3dface*>(item);
    const zt_tobj3dpointface* corners = zt_obj3d_getfacecorners(obj, face, obj->nbpointdst);
    if (corners == nullptr || obj->pointdst2d == nullptr || face->nbpointface < 3)
        return 0;
    const facebox box = boxof(obj, *face, corners);
    const uint32_t clipz = obj->flag & ZT_OBJ3D_CLIPZ;
    // A face leaving the depth range is clipped even when the object's sphere (stale, or an
    // octree node's box) said the object stays inside it.
    if (clipz == 0 && indepth(box)) {
        displayinside(obj, face, corners, context->clip, box);
        return 0;
    }
    displaycrossing(obj, face, corners, context->clip, box);
    restoreclipz(obj, clipz);
    return 0;
}

void zt_scn3d_finishdisplay(zt_tscn3d* scene, bool staticgeom)
{
    if (staticgeom)
        drawgeom(ptr_teng3d.render.drawstaticgeom, ZT_ENG3D_STATICGEOM, scene->staticgeom);
    drawgeom(ptr_teng3d.render.drawdynamicgeom, ZT_ENG3D_DYNAMICGEOM, scene->dynamicgeom);
    scene->previouscount = scene->count;
    zt_scn3d_resetlightuv(scene);
}

void zt_scn3d_updateobj3dmatrixtimed(zt_tscn3d* scene, zt_tobj3d* obj)
{
    zt_profile_beginelementtime(ZT_PROFILE_TRANSFORM);
    zt_scn3d_updateobj3dmatrix(scene, obj);
    zt_profile_endelementtime(ZT_PROFILE_TRANSFORM);
}

void zt_scn3d_showobj3d(zt_tscn3ddisplay context, zt_toctreetest callback)
{
    zt_tscn3d* scene = context.scene;
    zt_tobj3d* obj = context.obj;
    obj->flag |= ZT_OBJ3D_INVIEW;
    if ((obj->flag & ZT_OBJ3D_HIDE) != 0)
        return;
    if ((obj->flag & (ZT_OBJ3D_STATICGEOM | ZT_OBJ3D_DYNAMICLIGHT)) == ZT_OBJ3D_STATICGEOM) {
        obj->flag |= ZT_OBJ3D_DISPLAY;
        return;
    }
    const uint32_t clipz = obj->flag & ZT_OBJ3D_CLIPZ;
    zt_profile_beginelementtime(ZT_PROFILE_TRANSFORM);
    zt_obj3d_morph(scene, obj);
    zt_obj3d_rotatepts2d(obj);
    if (obj->nbnormal > 0)
        zt_obj3d_rotatenormpts(obj);
    mapobj3d(scene, obj);
    zt_profile_endelementtime(ZT_PROFILE_TRANSFORM);
    if ((obj->flag & ZT_OBJ3D_DYNAMICGEOM) != 0) {
        obj->flag |= ZT_OBJ3D_DISPLAY;
        restoreclipz(obj, clipz);
        return;
    }
    context.clip = obj->flag & (ZT_OBJ3D_CLIPX | ZT_OBJ3D_CLIPY);
    displayfaces(context, callback);
    restoreclipz(obj, clipz);
}

void zt_scn3d_displayobj3d(zt_tscn3d* scene, zt_tobj3d* obj)
{
    if (scene == nullptr || obj == nullptr)
        return;
    zt_scn3d_updateobj3dmatrixtimed(scene, obj);
    obj->flag &= ~ZT_OBJ3D_DISPLAY;
    if (zt_obj3d_checksphere(scene, obj) == -1) {
        obj->flag &= ~ZT_OBJ3D_INVIEW;
        return;
    }
    zt_scn3d_showobj3d({scene, obj, 0, nullptr, -1}, zt_scn3d_displaycbk);
}

// The whole frame's transform time is taken object by object: the face submission between them
// belongs to the pipeline's own timing.
void zt_scn3d_display(zt_tscn3d* scene)
{
    if (scene == nullptr || (ptr_teng3d.flag & ZT_ENG3D_CLIPPING) == 0)
        return;
    zt_profile_beginelementtime(ZT_PROFILE_TRANSFORM);
    zt_scn3d_updatecamera(scene, 0, 0.0f, 0);
    zt_profile_endelementtime(ZT_PROFILE_TRANSFORM);
    for (int32_t i = scene->nbobj3d - 1; i >= 0; i--)
        zt_scn3d_displayobj3d(scene, &scene->obj3d[i]);
    zt_scn3d_finishdisplay(scene, true);
}

void zt_scn3d_displaytransformobj3d(zt_tscn3d* scene, zt_tobj3d* obj)
{
    if (scene == nullptr || obj == nullptr || (obj->flag & ZT_OBJ3D_HIDE) != 0)
        return;
    mapobj3d(scene, obj);
    if ((obj->flag & ZT_OBJ3D_DYNAMICGEOM) != 0) {
        obj->flag |= ZT_OBJ3D_DISPLAY;
        return;
    }
    // Posed faces are always tested against the depth planes and submitted with clipping.
    const uint32_t clipz = obj->flag & ZT_OBJ3D_CLIPZ;
    obj->flag |= ZT_OBJ3D_CLIPZ;
    zt_tscn3ddisplay context{scene, obj, ZT_OBJ3D_CLIPX | ZT_OBJ3D_CLIPY, nullptr, -1};
    displayfacelist(&context, zt_scn3d_displaycbk);
    restoreclipz(obj, clipz);
}

void zt_scn3d_displaytransform(zt_tscn3d* scene)
{
    if (scene == nullptr || (ptr_teng3d.flag & ZT_ENG3D_CLIPPING) == 0)
        return;
    zt_profile_beginelementtime(ZT_PROFILE_TRANSFORM);
    for (int32_t i = scene->nbobj3d - 1; i >= 0; i--)
        zt_scn3d_displaytransformobj3d(scene, &scene->obj3d[i]);
    zt_profile_endelementtime(ZT_PROFILE_TRANSFORM);
    zt_scn3d_finishdisplay(scene, false);
}
