// Skin levels of detail and welds: assembling a skin from one imported scene whose object-name
// prefixes give each mesh its level and role, generating the two lower levels by welding copies
// of the most detailed one, removing a level, and the welds that keep neighbouring meshes of a
// level joined once they are animated.
#include <cstdint>

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/world/zt_skin.hpp"
#include "engine/world/zt_world3d.hpp"

namespace {
constexpr const char kFile[] = "zt_skin";
constexpr int kPrefixSize = 6;
constexpr const char* kPrefixes[3][ZT_SKIN_NBLOD] = {
    {"lvod0_", "lvod1_", "lvod2_"}, {"weld0_", "weld1_", "weld2_"}, {"mrph0_", "mrph1_", "mrph2_"}};
constexpr int32_t kWeldKind = 1;

bool validlod(int32_t lod) { return lod >= 0 && lod < ZT_SKIN_NBLOD; }

char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool hasprefix(const char* name, const char* prefix)
{
    for (int i = 0; i < kPrefixSize; i++)
        if (lower(name[i]) != prefix[i])
            return false;
    return true;
}

// The first object of the scene whose prefix gives one of the levels in mask (bit l: level l).
bool hasleveled(zt_tscn3d* scene, unsigned mask)
{
    for (int32_t i = 0; i < scene->nbobj3d; i++) {
        int32_t kind = 0;
        const int32_t lod = zt_skin_getprefixlod(scene->obj3d[i].name, &kind);
        if (lod >= 0 && (mask & (1u << lod)) != 0)
            return true;
    }
    return false;
}

// A copy of the scene with only the objects of one level; null when none is left.
zt_tscn3d* splitlevel(const zt_tscn3d* scene, int32_t lod)
{
    zt_tscn3d* copy = zt_scn3d_copy(scene);
    if (copy == nullptr)
        return nullptr;
    for (int32_t i = copy->nbobj3d - 1; i >= 0; i--) {
        int32_t kind = 0;
        if (zt_skin_getprefixlod(copy->obj3d[i].name, &kind) != lod)
            zt_scn3d_deleteobj3d(copy, i);
    }
    if (copy->nbobj3d > 0)
        return copy;
    zt_scn3d_free(copy);
    return nullptr;
}

// The welds of the level's weld objects, then every prefix of the level comes off its object's
// name; the level keeps no animation of its own.
void preparelevel(zt_tskin* skin, int32_t lod)
{
    zt_tscn3d* scene = skin->scn3d[lod];
    const int32_t depth = zt_field_getnamedkeyint(zt_sys_getfield(), "importer_skindepth", -1);
    for (int32_t i = 0; i < scene->nbobj3d; i++) {
        int32_t kind = 0;
        if (zt_skin_getprefixlod(scene->obj3d[i].name, &kind) == lod && kind == kWeldKind)
            zt_skin_makeweld(skin, lod, i, depth);
    }
    for (int32_t i = 0; i < scene->nbobj3d; i++) {
        int32_t kind = 0;
        if (zt_skin_getprefixlod(scene->obj3d[i].name, &kind) == lod)
            zt_obj3d_setname(&scene->obj3d[i], scene->obj3d[i].name + kPrefixSize);
    }
    zt_scn3d_freeanim(scene);
}

// Objects without a prefix become level-0 meshes ("lvod0_" in front of their names); the total
// of the faces of the level-0 meshes.
int32_t marklevel0(zt_tscn3d* scene)
{
    int32_t total = 0;
    for (int32_t i = 0; i < scene->nbobj3d; i++) {
        zt_tobj3d* obj = &scene->obj3d[i];
        int32_t kind = 0;
        const int32_t lod = zt_skin_getprefixlod(obj->name, &kind);
        if (lod > 0)
            continue;
        if (lod < 0) {
            char name[ZT_STR_SIZE] = "lvod0_";
            zt_str_append(name, obj->name);
            zt_obj3d_setname(obj, name);
        }
        total += zt_obj3d_getnbface(obj);
    }
    return total;
}

// A copy whose level-0 prefixes name the level instead.
zt_tscn3d* copylevel(const zt_tscn3d* scene, int32_t lod)
{
    zt_tscn3d* copy = zt_scn3d_copy(scene);
    for (int32_t i = 0; copy != nullptr && i < copy->nbobj3d; i++) {
        zt_tobj3d* obj = &copy->obj3d[i];
        int32_t kind = 0;
        if (zt_skin_getprefixlod(obj->name, &kind) != 0)
            continue;
        char name[ZT_STR_SIZE];
        zt_str_copy(name, kPrefixes[kind][lod]);
        zt_str_append(name, obj->name + kPrefixSize);
        zt_obj3d_setname(obj, name);
    }
    return copy;
}

int32_t nbface(const zt_tscn3d* scene)
{
    int32_t total = 0;
    for (int32_t i = 0; i < scene->nbobj3d; i++)
        total += zt_obj3d_getnbface(&scene->obj3d[i]);
    return total;
}

// Welds the scene with a growing welding size until it has at most target faces, or the welding
// size stops growing at its limit.
void reduce(zt_tscn3d* scene, int32_t target)
{
    float size = 0.0f;
    do {
        zt_scn3d_weld(scene);
        size = zt_eng3d_getweldingsize();
        zt_eng3d_setweldingsize(size + 1.0f);
    } while (nbface(scene) > target && zt_eng3d_getweldingsize() > size);
}

// The level scene posed at counter 0 in its own space.
void posealone(zt_tscn3d* scene)
{
    scene->count = 0;
    for (float& c : scene->camerapos)
        c = 0.0f;
    zt_eng3d_matrixsetidentity(&scene->cameramatrix);
    zt_eng3d_matrixsetidentity(&scene->worldmatrix);
    zt_scn3d_transform3d(scene);
}

bool isdestination(const zt_tskin* skin, int32_t lod, int32_t obj)
{
    for (int32_t i = 0; i < skin->nbweld[lod]; i++)
        if (skin->weld[lod][i].dstobj3d == obj)
            return true;
    return false;
}

bool hasweld(const zt_tskin* skin, int32_t lod, int32_t src, int32_t dst)
{
    for (int32_t i = 0; i < skin->nbweld[lod]; i++)
        if (skin->weld[lod][i].srcobj3d == src && skin->weld[lod][i].dstobj3d == dst)
            return true;
    return false;
}

float distance2(const zt_tobj3dpoint& a, const zt_tobj3dpoint& b)
{
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return (dx * dx + dy * dy) + dz * dz;
}

int32_t posedpoints(const zt_tobj3d& obj)
{
    if (obj.pointdst3d == nullptr)
        return 0;
    return obj.nbpoint < obj.nbpointdst ? obj.nbpoint : obj.nbpointdst;
}

// Links every point of the source close to a point of the destination; the weld goes in front
// of the level's welds on the first link.
void linkobjects(zt_tskin* skin, int32_t lod, int32_t src, int32_t dst, float limit)
{
    zt_tscn3d* scene = skin->scn3d[lod];
    const zt_tobj3d& a = scene->obj3d[src];
    const zt_tobj3d& b = scene->obj3d[dst];
    bool linked = false;
    for (int32_t p = 0; p < posedpoints(a); p++) {
        for (int32_t q = 0; q < posedpoints(b); q++) {
            if (distance2(a.pointdst3d[p], b.pointdst3d[q]) > limit)
                continue;
            if (!linked) {
                zt_tskinweld* weld = zt_array_insertcell(&skin->nbweld[lod], &skin->weld[lod], 0, kFile, __LINE__);
                if (weld == nullptr)
                    return;
                *weld = {src, dst, zt_xarray_newarraydebug(sizeof(zt_tskinvertexlink), kFile, __LINE__)};
                linked = true;
            }
            auto* link = static_cast<zt_tskinvertexlink*>(
                zt_xarray_insertcellenddebug(skin->weld[lod][0].vertexlink, kFile, __LINE__));
            if (link != nullptr)
                *link = {p, q};
        }
    }
}
} // namespace

int32_t zt_skin_getprefixlod(const char* name, int32_t* kind)
{
    for (int32_t k = 0; k < 3; k++)
        for (int32_t lod = 0; lod < ZT_SKIN_NBLOD; lod++)
            if (hasprefix(name, kPrefixes[k][lod])) {
                *kind = k;
                return lod;
            }
    return -1;
}

// Split copies that cannot be attached (a level 2 without level 1) are freed.
void zt_skin_setscn3d(zt_tworld3d* world, zt_tskin* skin, zt_tscn3d* scene)
{
    if (world == nullptr || skin == nullptr || skin->scn3d[0] != nullptr || scene == nullptr)
        return;
    if (!hasleveled(scene, 1u)) {
        skin->scn3d[0] = scene;
        zt_world3d_updatescn3d(world, scene);
        zt_scn3d_freeanim(scene);
        return;
    }
    zt_tscn3d* levels[ZT_SKIN_NBLOD];
    for (int32_t lod = 0; lod < ZT_SKIN_NBLOD; lod++)
        levels[lod] = splitlevel(scene, lod);
    if (levels[1] == nullptr && levels[2] != nullptr) {
        zt_scn3d_free(levels[2]);
        levels[2] = nullptr;
    }
    zt_scn3d_free(scene);
    for (int32_t lod = 0; lod < ZT_SKIN_NBLOD; lod++) {
        skin->scn3d[lod] = levels[lod];
        if (levels[lod] == nullptr)
            continue;
        zt_world3d_updatescn3d(world, levels[lod]);
        preparelevel(skin, lod);
    }
}

// Every object without a prefix is marked as a level-0 object first; a scene that names a lower
// level anywhere is then taken as already holding its levels.
void zt_skin_generatelod(zt_tskin* skin, zt_tworld3d* world, zt_tscn3d* scene)
{
    if (scene == nullptr)
        return;
    if (skin == nullptr || world == nullptr) {
        zt_scn3d_free(scene);
        return;
    }
    const int32_t total = marklevel0(scene);
    if (hasleveled(scene, 6u)) {
        zt_skin_setscn3d(world, skin, scene);
        return;
    }
    zt_tscn3d* copies[2] = {copylevel(scene, 1), copylevel(scene, 2)};
    const float weldingsize = zt_eng3d_getweldingsize();
    zt_eng3d_setweldingsize(1.0f);
    for (int32_t k = 0; k < 2; k++) {
        if (copies[k] == nullptr)
            continue;
        reduce(copies[k], total >> (k + 1));
        zt_scn3d_mergescn3d(scene, copies[k]);
        zt_scn3d_free(copies[k]);
    }
    zt_eng3d_setweldingsize(weldingsize);
    zt_skin_setscn3d(world, skin, scene);
}

void zt_skin_freelod(zt_tworld3d* world, zt_tskin* skin, int32_t lod)
{
    if (world == nullptr || skin == nullptr || skin->scn3d[0] == nullptr || !validlod(lod) ||
        skin->scn3d[lod] == nullptr)
        return;
    if (lod == 0 && skin->scn3d[1] == nullptr) {
        zt_skin_freescn3d(world, skin);
        return;
    }
    if (lod == 0)
        zt_skin_handanim(skin);
    else
        zt_skin_dropborrowedanim(skin, lod);
    zt_skin_freeweld(skin, lod);
    zt_world3d_freescn3d(world, skin->scn3d[lod]);
    for (int32_t l = lod; l + 1 < ZT_SKIN_NBLOD; l++) {
        skin->scn3d[l] = skin->scn3d[l + 1];
        skin->nbweld[l] = skin->nbweld[l + 1];
        skin->weld[l] = skin->weld[l + 1];
    }
    skin->scn3d[ZT_SKIN_NBLOD - 1] = nullptr;
    skin->nbweld[ZT_SKIN_NBLOD - 1] = 0;
    skin->weld[ZT_SKIN_NBLOD - 1] = nullptr;
}

void zt_skin_makeweld(zt_tskin* skin, int32_t lod, int32_t obj, int32_t /*depth*/)
{
    zt_tscn3d* scene = zt_skin_getscn3d(skin, lod);
    if (scene == nullptr || obj < 0 || obj >= scene->nbobj3d || isdestination(skin, lod, obj))
        return;
    posealone(scene);
    const float w = zt_eng3d_getweldingsize();
    const float limit = 3.0f * (w * w);
    for (int32_t j = 0; j < scene->nbobj3d; j++)
        if (j != obj && !hasweld(skin, lod, obj, j))
            linkobjects(skin, lod, j, obj, limit);
}

void zt_skin_deleteweld(zt_tskin* skin, int32_t lod, int32_t obj)
{
    if (zt_skin_getscn3d(skin, lod) == nullptr)
        return;
    for (int32_t i = 0; i < skin->nbweld[lod];) {
        if (skin->weld[lod][i].dstobj3d != obj) {
            i++;
            continue;
        }
        zt_xarray_freedebug(skin->weld[lod][i].vertexlink, kFile, __LINE__);
        zt_array_deletecell(&skin->nbweld[lod], &skin->weld[lod], i, kFile, __LINE__);
    }
}

int32_t zt_skin_getnbweld(const zt_tskin* skin, int32_t lod)
{
    return zt_skin_getscn3d(skin, lod) != nullptr ? skin->nbweld[lod] : 0;
}
