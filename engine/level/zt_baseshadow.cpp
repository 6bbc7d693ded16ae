// Level bases: the shadow records (static objects of the world that cast shadows, and sector-wide
// shadow planes for actors), their resolution against the world when the base starts, and the
// base-wide shadow and level-of-detail settings that every install resets.
#include <cstring>

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/world/zt_world3d.hpp"

namespace {
// The same name as in the install code, so both report to asserts and memory tracking under one
// label.
constexpr const char kFile[] = "zt_base";

// What an inserted record starts with.
constexpr float kRecordPrecision = 3.0f;
// These two values belong to a single record; the base-wide settings below have their own
// constants, even where the numbers agree.
constexpr float kRecordDistanceLod1 = 512.0f;
constexpr float kRecordDistanceLod2 = 1024.0f;

// The install values of the base-wide settings.
constexpr float kActorDistanceLod1 = 1024.0f;
constexpr float kActorDistanceLod2 = 2048.0f;
constexpr int32_t kPlaneColor[4] = {255, 0, 0, 0};
constexpr int32_t kPlaneRender = 2;
constexpr int32_t kShadowColor[4] = {255, 128, 128, 128};
constexpr int32_t kShadowCollisionId = 1;
constexpr float kShadowPrecision = 3.0f;
constexpr float kShadowDistanceLod1 = 512.0f;
constexpr float kShadowDistanceLod2 = 1024.0f;

constexpr int32_t kAngleMask = 0x1FFF; // 8192 units a turn
constexpr int32_t kComponentMask = 255;

// Lets the callers pass null for a name: it is stored and compared as an empty one.
const char* text(const char* name) { return name != nullptr ? name : ""; }

// The record of that index, null for a null base or a bad index.
zt_tbaseshadow* record(zt_tbase* base, int32_t index)
{
    // The setters and getters go through this check, so a bad index changes nothing and reads as
    // zero or null.
    if (base == nullptr || index < 0 || index >= base->nbshadow)
        return nullptr;
    return &base->shadow[index];
}

// Both names must match; the same object name in two sectors makes two different records.
bool samepair(const zt_tbaseshadow& a, const zt_tbaseshadow& b)
{
    return zt_str_cmpcase(a.sectorname, b.sectorname) == 0 && zt_str_cmpcase(a.objname, b.objname) == 0;
}

// Keeps the earliest record of each pair of names.
void removeduplicates(zt_tbase* base)
{
    for (int32_t i = 0; i < base->nbshadow; i++) {
        int32_t j = i + 1;
        while (j < base->nbshadow) {
            // After a deletion another record stands at j, so j moves on only when nothing was
            // deleted. With records A, B, A, A and i = 0, the cell at 2 is deleted twice in a row
            // and A, B remain.
            if (samepair(base->shadow[i], base->shadow[j]))
                zt_array_deletecell(&base->nbshadow, &base->shadow, j, kFile, __LINE__);
            else
                j++;
        }
    }
}

// Turns the names of a record into pointers and indices of the installed world. The names are what
// stays valid between runs, so this is repeated at each start.
void resolve(zt_tworld3d* world, zt_tbaseshadow& shadow)
{
    zt_tworld3dsector* sector = zt_world3d_getnamedsector(world, shadow.sectorname);
    if (sector == nullptr)
        return;
    shadow.scn3d = zt_world3d_getsectorscn3d(sector);
    shadow.sectorindex = zt_world3d_getsectorindex(world, sector);
    zt_tobj3d* obj = zt_scn3d_getnamedobj3d(shadow.scn3d, shadow.objname);
    // There are three outcomes. A found object gives its index. An empty object name means the
    // whole sector: the index is -1 and the scene is kept. A name that is not in the scene also
    // gives -1 but clears the scene, which tells it apart from the sector-wide case.
    if (obj != nullptr) {
        shadow.objindex = zt_scn3d_getobj3dindex(shadow.scn3d, obj);
    } else {
        shadow.objindex = -1;
        if (shadow.objname[0] != 0)
            shadow.scn3d = nullptr;
    }
    shadow.materialindex =
        zt_world3d_getmaterial3dindex(world, zt_world3d_getnamedmaterial3d(world, shadow.materialname));
}
} // namespace

// Appends a record with the default precision and distances and zero in the other fields. If the
// pair of names already exists, the new record is the later one and is removed again, so the
// existing record keeps its settings and the count stays the same.
void zt_base_insertshadow(zt_tbase* base, const char* sectorname, const char* objname)
{
    if (base == nullptr)
        return;
    zt_base_assertuninstalled(base, __LINE__);
    zt_tbaseshadow* shadow = zt_array_insertcell(&base->nbshadow, &base->shadow, base->nbshadow, kFile, __LINE__);
    std::memset(shadow, 0, sizeof *shadow);
    zt_str_copy(shadow->sectorname, text(sectorname));
    zt_str_copy(shadow->objname, text(objname));
    shadow->precision = kRecordPrecision;
    shadow->distancelod1 = kRecordDistanceLod1;
    shadow->distancelod2 = kRecordDistanceLod2;
    removeduplicates(base);
}

void zt_base_deleteshadow(zt_tbase* base, int32_t index)
{
    // The index is tested before the assert, so a bad index returns quietly even on an installed
    // base. After a deletion, indices held by the caller may refer to other records.
    if (record(base, index) == nullptr)
        return;
    zt_base_assertuninstalled(base, __LINE__);
    zt_array_deletecell(&base->nbshadow, &base->shadow, index, kFile, __LINE__);
}

void zt_base_freeshadow(zt_tbase* base)
{
    if (base == nullptr)
        return;
    zt_base_assertuninstalled(base, __LINE__);
    zt_array_free(&base->nbshadow, &base->shadow, kFile, __LINE__);
}

int32_t zt_base_getnbshadow(zt_tbase* base) { return base != nullptr ? base->nbshadow : 0; }

// Copies the names into the caller's buffers, which must be large enough for them. Either pointer
// may be null, and a bad index leaves both buffers as they were.
void zt_base_getshadowname(zt_tbase* base, int32_t index, char* sectorname, char* objname)
{
    const zt_tbaseshadow* shadow = record(base, index);
    if (shadow == nullptr)
        return;
    if (sectorname != nullptr)
        zt_str_copy(sectorname, shadow->sectorname);
    if (objname != nullptr)
        zt_str_copy(objname, shadow->objname);
}

void zt_base_setshadowname(zt_tbase* base, int32_t index, const char* sectorname, const char* objname)
{
    zt_tbaseshadow* shadow = record(base, index);
    if (shadow == nullptr)
        return;
    zt_str_copy(shadow->sectorname, text(sectorname));
    zt_str_copy(shadow->objname, text(objname));
    // The new names may equal those of another record, and then the later of the two is deleted.
    // Renaming record 2 to match record 0 removes record 2 itself, so the index may no longer
    // refer to the same record afterwards.
    removeduplicates(base);
}

// Answers the first matching index, or -1. Null names look for empty ones, which finds a
// sector-wide record when objname is null.
int32_t zt_base_getshadowindex(zt_tbase* base, const char* sectorname, const char* objname)
{
    if (base == nullptr)
        return -1;
    for (int32_t s = 0; s < base->nbshadow; s++)
        if (zt_str_cmpcase(base->shadow[s].sectorname, text(sectorname)) == 0 &&
            zt_str_cmpcase(base->shadow[s].objname, text(objname)) == 0)
            return s;
    return -1;
}

char* zt_base_getshadowmaterialname(zt_tbase* base, int32_t index)
{
    zt_tbaseshadow* shadow = record(base, index);
    // This points into the record itself, not to a copy. Inserting or deleting records can move
    // the array, so the pointer should not be kept across such calls.
    return shadow != nullptr ? shadow->materialname : nullptr;
}

void zt_base_setshadowmaterialname(zt_tbase* base, int32_t index, const char* name)
{
    zt_tbaseshadow* shadow = record(base, index);
    if (shadow == nullptr)
        return;
    // The name is turned into materialindex when the base starts, hence the demand that the base
    // is not installed.
    zt_base_assertuninstalled(base, __LINE__);
    zt_str_copy(shadow->materialname, text(name));
}

int32_t zt_base_getshadowrender(zt_tbase* base, int32_t index)
{
    const zt_tbaseshadow* shadow = record(base, index);
    return shadow != nullptr ? shadow->render : 0;
}

void zt_base_setshadowrender(zt_tbase* base, int32_t index, int32_t render)
{
    zt_tbaseshadow* shadow = record(base, index);
    if (shadow == nullptr)
        return;
    zt_base_assertuninstalled(base, __LINE__);
    shadow->render = render;
}

// Each output may be null. With a bad index the others receive 0, so the caller does not read
// uninitialised values.
void zt_base_getshadowpos(zt_tbase* base, int32_t index, float* x, float* y, float* z)
{
    const zt_tbaseshadow* shadow = record(base, index);
    float* out[3] = {x, y, z};
    for (int k = 0; k < 3; k++)
        if (out[k] != nullptr)
            *out[k] = shadow != nullptr ? shadow->pos[k] : 0.0f;
}

// The position plays no part in resolve(), and it is accepted whether or not the base is
// installed.
void zt_base_setshadowpos(zt_tbase* base, int32_t index, float x, float y, float z)
{
    if (zt_tbaseshadow* shadow = record(base, index)) {
        shadow->pos[0] = x;
        shadow->pos[1] = y;
        shadow->pos[2] = z;
    }
}

void zt_base_getshadowang(zt_tbase* base, int32_t index, int32_t* ax, int32_t* ay, int32_t* az)
{
    const zt_tbaseshadow* shadow = record(base, index);
    int32_t* out[3] = {ax, ay, az};
    for (int k = 0; k < 3; k++)
        if (out[k] != nullptr)
            *out[k] = shadow != nullptr ? shadow->ang[k] : 0;
}

void zt_base_setshadowang(zt_tbase* base, int32_t index, int32_t ax, int32_t ay, int32_t az)
{
    if (zt_tbaseshadow* shadow = record(base, index)) {
        // The mask wraps the angle into 0 to 8191: 9000 becomes 808, and -1 becomes 8191.
        shadow->ang[0] = ax & kAngleMask;
        shadow->ang[1] = ay & kAngleMask;
        shadow->ang[2] = az & kAngleMask;
    }
}

void zt_base_getshadowcolor(zt_tbase* base, int32_t index, int32_t* a, int32_t* r, int32_t* g, int32_t* b)
{
    const zt_tbaseshadow* shadow = record(base, index);
    int32_t* out[4] = {a, r, g, b};
    for (int k = 0; k < 4; k++)
        if (out[k] != nullptr)
            *out[k] = shadow != nullptr ? shadow->color[k] : 0;
}

void zt_base_setshadowcolor(zt_tbase* base, int32_t index, int32_t a, int32_t r, int32_t g, int32_t b)
{
    if (zt_tbaseshadow* shadow = record(base, index)) {
        // Keeps the low eight bits of each component, which wraps values instead of clamping them:
        // 300 becomes 44, not 255.
        shadow->color[0] = a & kComponentMask;
        shadow->color[1] = r & kComponentMask;
        shadow->color[2] = g & kComponentMask;
        shadow->color[3] = b & kComponentMask;
    }
}

float zt_base_getshadowdistancelod1(zt_tbase* base, int32_t index)
{
    const zt_tbaseshadow* shadow = record(base, index);
    return shadow != nullptr ? shadow->distancelod1 : 0.0f;
}

void zt_base_setshadowdistancelod1(zt_tbase* base, int32_t index, float distance)
{
    if (zt_tbaseshadow* shadow = record(base, index))
        shadow->distancelod1 = distance;
}

float zt_base_getshadowdistancelod2(zt_tbase* base, int32_t index)
{
    const zt_tbaseshadow* shadow = record(base, index);
    return shadow != nullptr ? shadow->distancelod2 : 0.0f;
}

void zt_base_setshadowdistancelod2(zt_tbase* base, int32_t index, float distance)
{
    if (zt_tbaseshadow* shadow = record(base, index))
        shadow->distancelod2 = distance;
}

// Called by zt_base_start, when the world is already installed, as the lookups go through its
// sectors, scenes and materials.
void zt_base_resolveshadows(zt_tbase* base)
{
    if (base == nullptr)
        return;
    for (int32_t s = 0; s < base->nbshadow; s++)
        resolve(base->world3d, base->shadow[s]);
}

// Restores the base-wide values at each start, before the install labels run. What a script
// changes in them therefore lasts until the next start. The individual records are not touched.
void zt_base_resetshadowsettings(zt_tbase* base)
{
    if (base == nullptr)
        return;
    base->distancelod1 = kActorDistanceLod1;
    base->distancelod2 = kActorDistanceLod2;
    // The copy is sized by the destination, so that array must not grow beyond the four integers
    // of the constant.
    std::memcpy(base->shadowplanecolor, kPlaneColor, sizeof base->shadowplanecolor);
    base->shadowplanerender = kPlaneRender;
    base->shadowplanematerial = 0;
    std::memcpy(base->shadowcolor, kShadowColor, sizeof base->shadowcolor);
    base->shadowcollisionid = kShadowCollisionId;
    base->shadowprecision = kShadowPrecision;
    base->shadowdistancelod1 = kShadowDistanceLod1;
    base->shadowdistancelod2 = kShadowDistanceLod2;
}
