// Per-frame processing of a skin: the scene of one level is placed in the world (or hung on a
// mesh object of another skin), posed at the actor's counter, possibly blended with the pose at
// a second counter, transformed to the screen or into world space, its welded points pulled
// together, and drawn when the mode asks for it.
#include <cstdint>

#include "engine/core/zt_xarray.hpp"
#include "engine/files/zt_profile.hpp"
#include "engine/render3d/zt_eng3dmatrix.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/world/zt_skin.hpp"
#include "engine/world/zt_world3d.hpp"

namespace {
constexpr int32_t kModeScreenOnly = 3; // posed on the screen without blending; screen points not welded
constexpr int32_t kModeDrawTransformed = 7;

// What a mode does: placement on the skin's own position or on the attach object, transform to
// the screen or into world space, drawing.
struct tmode
{
    bool attached;
    bool screen;
    bool draw;
};

constexpr tmode kModes[] = {
    {false, false, false}, {false, true, false}, {false, true, true}, {false, true, false},
    {true, false, false},  {true, true, false},  {true, true, true},
};

// One call's placement: the world, the skin's position, angles and parent matrix, the attach
// scene and object.
struct tplacement
{
    const zt_tworld3d* world;
    float pos[3];
    int32_t angle[3];
    const zt_teng3dmatrix* parent;
    zt_tscn3d* attachscene;
    const zt_tobj3d* attachobj;
    bool screen;
};

// The scene at counter c, on the skin's own position.
void place(zt_tscn3d* scene, const tplacement& p, uint32_t counter)
{
    scene->count = counter;
    for (int a = 0; a < 3; a++)
        scene->camerapos[a] = (p.screen ? p.world->camerapos[a] : 0.0f) - p.pos[a];
    for (int k = 0; k < 9; k++)
        scene->cameramatrix.m[k] = p.world->matrix[k];
    zt_teng3dmatrix r;
    zt_eng3d_angletomatrixyzx(&r, p.angle[0], p.angle[1], p.angle[2]);
    if (p.parent != nullptr) {
        zt_teng3dmatrix parent = *p.parent;
        zt_eng3d_mulmatrix(&parent, &r, &scene->worldmatrix);
    } else {
        scene->worldmatrix = r;
    }
}

// The scene hung on the attach object: the attach scene is posed at the same counter, the scene
// follows the object's current position and, when the object has keys, its rotation.
void placeattached(zt_tscn3d* scene, const tplacement& p, uint32_t counter)
{
    place(p.attachscene, p, counter);
    zt_scn3d_updatematrix(p.attachscene);
    place(scene, p, counter);
    const zt_teng3dmatrix& m = scene->worldmatrix;
    const float* o = p.attachobj->pos;
    for (int a = 0; a < 3; a++)
        scene->camerapos[a] -= zt_eng3d_matrixrow(m, a, o[0], o[1], o[2]);
    if (p.attachobj->nbquaternanim != 0) {
        zt_teng3dmatrix rotation = p.attachobj->localmatrix;
        zt_eng3d_mulmatrix(&rotation, &m, &scene->worldmatrix);
    }
}

void placeby(zt_tscn3d* scene, const tmode& mode, const tplacement& p, uint32_t counter)
{
    if (mode.attached)
        placeattached(scene, p, counter);
    else
        place(scene, p, counter);
}

void transform(zt_tscn3d* scene, const tmode& mode)
{
    if (mode.screen)
        zt_scn3d_transform2d(scene);
    else
        zt_scn3d_transform3d(scene);
}

// Posed points of an object that a link may use.
bool inside(const zt_tobj3d& obj, int32_t point, const zt_tobj3dpoint* block, int32_t count)
{
    return block != nullptr && point >= 0 && point < count && point < obj.nbpoint;
}

// The pair of points a and b: both become their mean, or b a copy of a.
void join(zt_tobj3dpoint& a, zt_tobj3dpoint& b, bool mean)
{
    if (mean)
        a = {0.5f * (a.x + b.x), 0.5f * (a.y + b.y), 0.5f * (a.z + b.z)};
    b = a;
}

// One pass over every link of the level's welds, on the screen points (when posed on the
// screen), the transformed points and the transformed normals. Welds and links outside the
// scene are skipped.
void weldpass(zt_tskin* skin, int32_t lod, bool screen, bool mean)
{
    zt_tscn3d* scene = skin->scn3d[lod];
    for (int32_t w = 0; w < skin->nbweld[lod]; w++) {
        const zt_tskinweld& weld = skin->weld[lod][w];
        if (weld.srcobj3d < 0 || weld.srcobj3d >= scene->nbobj3d || weld.dstobj3d < 0 ||
            weld.dstobj3d >= scene->nbobj3d)
            continue;
        zt_tobj3d& a = scene->obj3d[weld.srcobj3d];
        zt_tobj3d& b = scene->obj3d[weld.dstobj3d];
        const bool screenpoints = screen && a.pointdst2d != nullptr && b.pointdst2d != nullptr;
        const int32_t count = zt_xarray_getnbcell(weld.vertexlink);
        // The skin makes its link arrays as plain arrays: the links lie in one block.
        const auto* links = static_cast<const zt_tskinvertexlink*>(zt_xarray_getptrcell(weld.vertexlink));
        for (int32_t k = 0; k < count; k++) {
            const int32_t s = links[k].src, d = links[k].dst;
            if (!inside(a, s, a.pointdst3d, a.nbpointdst) || !inside(b, d, b.pointdst3d, b.nbpointdst))
                continue;
            if (screenpoints)
                join(a.pointdst2d[s], b.pointdst2d[d], mean);
            join(a.pointdst3d[s], b.pointdst3d[d], mean);
            if (inside(a, s, a.normaldst, a.nbnormaldst) && inside(b, d, b.normaldst, b.nbnormaldst))
                join(a.normaldst[s], b.normaldst[d], mean);
        }
    }
}

// Welded points meet: averaged twice over all welds, then every destination point copies its
// source point.
void weldstage(zt_tskin* skin, int32_t lod, bool screen)
{
    zt_profile_beginelementtime(ZT_PROFILE_TRANSFORM);
    weldpass(skin, lod, screen, true);
    weldpass(skin, lod, screen, true);
    weldpass(skin, lod, screen, false);
    zt_profile_endelementtime(ZT_PROFILE_TRANSFORM);
}

// Without blending. True when nothing is left to do: the scene was drawn directly, or it is
// neither welded nor drawn.
bool pose(zt_tscn3d* scene, const tmode& mode, const tplacement& p, uint32_t counter, bool welded)
{
    placeby(scene, mode, p, counter);
    if (mode.draw && !welded && p.parent == nullptr) {
        zt_scn3d_display(scene);
        return true;
    }
    transform(scene, mode);
    return !mode.draw && !welded;
}

// With blending: the pose at the blend counter, then the pose at the counter weighed against it.
// In the attached modes the blend works from the counter itself, after the pose at the blend
// counter was transformed.
void poseblended(zt_tscn3d* scene, const tmode& mode, const tplacement& p, uint32_t counter, uint32_t blendcounter,
                 float blend)
{
    placeby(scene, mode, p, blendcounter);
    transform(scene, mode);
    uint32_t from = blendcounter;
    if (mode.attached) {
        placeattached(scene, p, counter);
        from = counter;
    } else {
        scene->count = counter;
    }
    if (mode.screen)
        zt_scn3d_blend2d(scene, from, blend, ZT_SCN3D_BLENDPOINTS);
    else
        zt_scn3d_blend3d(scene, from, blend, ZT_SCN3D_BLENDPOINTS);
}
} // namespace

void zt_skin_process(zt_tskin* skin, zt_tworld3d* world, int32_t lod, float x, float y, float z, int32_t ax,
                     int32_t ay, int32_t az, const zt_teng3dmatrix* parent, zt_tskin* attachskin, int32_t attachlod,
                     zt_tobj3d* attachobj, uint32_t counter, uint32_t blendcounter, float blend, int32_t mode)
{
    zt_tscn3d* scene = zt_skin_getscn3d(skin, lod);
    if (world == nullptr || scene == nullptr || mode < 0 || mode > kModeDrawTransformed)
        return;
    if (mode == kModeDrawTransformed) {
        zt_scn3d_displaytransform(scene);
        return;
    }
    const tmode& m = kModes[mode];
    tplacement p = {world, {x, y, z}, {ax, ay, az}, parent, zt_skin_getscn3d(attachskin, attachlod), attachobj,
                    m.screen};
    if (m.attached && (p.attachscene == nullptr || attachobj == nullptr))
        return;
    const bool welded = skin->nbweld[lod] > 0;
    if (blend >= 1.0f) {
        if (pose(scene, m, p, counter, welded))
            return;
    } else if (mode != kModeScreenOnly) {
        poseblended(scene, m, p, counter, blendcounter, blend);
    }
    weldstage(skin, lod, m.screen && mode != kModeScreenOnly);
    if (m.draw)
        zt_scn3d_displaytransform(scene);
}
