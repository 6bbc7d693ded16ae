/*
 * Draws one world sector's scene by rejecting hidden parts at three levels: nodes of the sector's
 * octree, whole objects, then the nodes met while an object's faces are shown. A zt_tscn3ddisplay
 * carries the scene, world and sector down to the callbacks, and for faces the object too. The
 * callbacks share one answer code: -1 skips a node, 1 accepts it whole and 0 looks further into
 * it. Sector nodes are tested with their coordinates as given, while object and face bounds are
 * first turned into world space.
 */
#include "engine/world/zt_scn3dportal.hpp"

#include <cmath>

#include "engine/files/zt_profile.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/scene3d/zt_obj3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/world/zt_world3d.hpp"

namespace {
// A point of the object's own space in the world: absmatrix q + abspos.
void worldpoint(const zt_tobj3d* obj, float* out, float x, float y, float z)
{
    zt_eng3d_transform3d(&obj->absmatrix, &out[0], &out[1], &out[2], x, y, z);
    for (int a = 0; a < 3; a++)
        out[a] += obj->abspos[a];
}

// The world's half sizes of a box of the object's own space: those of the turned box's bounds.
void worldsize(const zt_tobj3d* obj, float* out, float sizex, float sizey, float sizez)
{
    const float* m = obj->absmatrix.m;
    // Absolute values keep the bounds from shrinking when terms have opposite signs. With a matrix
    // row (0, -1, 0) and half sizes (4, 1, 2), this axis gets 0 * 4 + 1 * 1 + 0 * 2 = 1.
    for (int a = 0; a < 3; a++)
        out[a] = (std::abs(m[3 * a]) * sizex + std::abs(m[3 * a + 1]) * sizey) + std::abs(m[3 * a + 2]) * sizez;
}

// The world's portal window and occluders over a sphere and box of the object's own space: -1
// when either hides them, 1 when both see them whole, else 0.
int testsector(const zt_tscn3ddisplay* context, float x, float y, float z, float sizex, float sizey, float sizez,
               float radius)
{
    float c[3], s[3];
    worldpoint(context->obj, c, x, y, z);
    worldsize(context->obj, s, sizex, sizey, sizez);
    const int window =
        zt_world3d_issphereboxsectorvisible(context->world, context->sector, c[0], c[1], c[2], radius, s[0], s[1], s[2]);
    // A closed window settles the answer, so the occluder query is spared.
    if (window == 0)
        return -1;
    const int occluders =
        zt_world3d_issphereboxoccludervisible(context->world, context->sector, c[0], c[1], c[2], radius, s[0], s[1], s[2]);
    if (occluders == 0)
        return -1;
    // The queries answer 2 for wholly visible: 2 and 2 give 1, while 2 and 1 give 0, so the
    // contents are still tested one by one.
    return window == 2 && occluders == 2 ? 1 : 0;
}

bool insideworld(const zt_tworld3d* world, int32_t sector)
{
    return world != nullptr && sector >= 0 && sector < world->nbsector;
}
} // namespace

int zt_scn3d_portaldisplaycbk(void* item, void* user, float x, float y, float z, float sizex, float sizey, float sizez,
                              float radius)
{
    // A face gets no portal test of its own; its nodes have already been through the one below.
    if (item != nullptr)
        return zt_scn3d_displaycbk(item, user, x, y, z, sizex, sizey, sizez, radius);
    auto* context = static_cast<zt_tscn3ddisplay*>(user);
    // The null item asks for the view's verdict on the node alone, with the bounds still in the
    // object's own space.
    const int view = zt_scn3d_displaycbk(nullptr, context, x, y, z, sizex, sizey, sizez, radius);
    if (view == -1)
        return -1;
    const int world = testsector(context, x, y, z, sizex, sizey, sizez, radius);
    if (world == -1)
        return -1;
    return view == 1 && world == 1 ? 1 : 0;
}

void zt_scn3d_portaldisplayobj3d(zt_tscn3d* scene, zt_tobj3d* obj, zt_tworld3d* world, int32_t sector)
{
    if (scene == nullptr || obj == nullptr || !insideworld(world, sector))
        return;
    // Has to come before the tests: testsector reads the object's absmatrix and abspos.
    zt_scn3d_updateobj3dmatrixtimed(scene, obj);
    if (zt_obj3d_checksphere(scene, obj) == -1)
        return;
    zt_tscn3ddisplay context{scene, obj, 0, world, sector};
    // Only a full rejection matters here; a partly hidden object goes on, and its face nodes are
    // tested again.
    if (testsector(&context, obj->spherepos[0], obj->spherepos[1], obj->spherepos[2], obj->size[0], obj->size[1],
                   obj->size[2], obj->sphere) == -1)
        return;
    zt_scn3d_showobj3d(context, zt_scn3d_portaldisplaycbk);
}

int zt_scn3d_portaldisplayobj3dcbk(void* item, void* user, float x, float y, float z, float sizex, float sizey,
                                   float sizez, float radius)
{
    auto* context = static_cast<zt_tscn3ddisplay*>(user);
    if (item != nullptr) {
        zt_scn3d_portaldisplayobj3d(context->scene, static_cast<zt_tobj3d*>(item), context->world, context->sector);
        return 0;
    }
    // Unlike the face callback, this passes the node's bounds on without the object transform,
    // since no object is involved yet.
    const int seen =
        zt_world3d_issphereboxvisible(context->world, context->sector, x, y, z, radius, sizex, sizey, sizez);
    // Turns the query's scale into the octree's: 0 becomes -1, 2 becomes 1 and the rest 0.
    return seen == 0 ? -1 : (seen == 2 ? 1 : 0);
}

void zt_scn3d_portaldisplay(zt_tscn3d* scene, zt_tworld3d* world, int32_t sector, float, float, float, float)
{
    if (scene == nullptr || !insideworld(world, sector) || (ptr_teng3d.flag & ZT_ENG3D_CLIPPING) == 0)
        return;
    zt_profile_beginelementtime(ZT_PROFILE_TRANSFORM);
    zt_scn3d_updatecamera(scene, 0, 0.0f, 0);
    zt_profile_endelementtime(ZT_PROFILE_TRANSFORM);
    // Cleared for the whole scene up front, because objects in skipped nodes are never visited and
    // would keep their old marks.
    for (int32_t i = 0; i < scene->nbobj3d; i++)
        scene->obj3d[i].flag &= ~(ZT_OBJ3D_INVIEW | ZT_OBJ3D_DISPLAY);
    zt_toctree* octree = &world->sector[sector].octree;
    // The object stays null here: each object drawn builds a context of its own for its faces.
    zt_tscn3ddisplay context{scene, nullptr, 0, world, sector};
    if (octree->nbnode > 0)
        zt_octree_test(octree, zt_scn3d_portaldisplayobj3dcbk, &context);
    else
        for (int32_t i = scene->nbobj3d - 1; i >= 0; i--)
            zt_scn3d_portaldisplayobj3d(scene, &scene->obj3d[i], world, sector);
    zt_scn3d_finishdisplay(scene, true);
}
