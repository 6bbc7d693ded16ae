// Level bases: the collections of models, actors, lights, pictures, paths, path-finding graphs
// and event boxes, and the editing tools on the lights.
#include <cstring>

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/level/zt_actor.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/level/zt_eventbox.hpp"
#include "engine/level/zt_light.hpp"
#include "engine/level/zt_model.hpp"
#include "engine/render3d/zt_eng3dangle.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "engine/world/zt_path.hpp"
#include "engine/world/zt_pathfind.hpp"

namespace {
// Keeps a level's collections in one zt_tbase and gives callers insert, delete, copy, free and
// lookup calls on them. Models, actors and lights are stored by value, so a cell's address is good
// only until its array changes; handles are dropped before such a change, and actors are linked
// again after a model edit. Pictures (inside materials), paths, path-finding graphs and event
// boxes are stored as pointers. Calls that add or remove cells of these collections go through
// zt_base_assertuninstalled before touching them. The light tools thin out the light array by
// merging neighbours, scale radii, or queue immediate lights in a separate list.
constexpr const char kFile[] = "zt_base";
constexpr float kInsertedLightRadius = 1000.0f;
constexpr int32_t kFullComponent = 255;
constexpr float kFarLight = 327680.0f; // lights at least this large or far apart are never merged
constexpr float kMinAttenuation = 1.0f;
constexpr float kMaxAttenuation = 8.0f;
constexpr float kPi = 3.14159f;

// Also rejects each index when count is 0, so callers need no separate test for an empty
// collection.
bool inrange(int32_t index, int32_t count) { return index >= 0 && index < count; }

// The result points into the array itself, so it must not be kept across an insert or delete on
// that array.
template <typename T>
T* indexed(int32_t count, T* cells, int32_t index)
{
    return inrange(index, count) ? &cells[index] : nullptr;
}

// The first match wins: with duplicate names, later cells can be reached only by index. As with
// indexed, the result points into the array.
template <typename T>
T* named(int32_t count, T* cells, const char* name)
{
    if (name == nullptr)
        return nullptr;
    for (int32_t i = 0; i < count; i++)
        if (zt_str_cmpcase(cells[i].name, name) == 0)
            return &cells[i];
    return nullptr;
}

// Position of the pointer in an array of pointers, -1 when it is not there.
template <typename T>
int32_t held(int32_t count, T* const* cells, const T* item)
{
    for (int32_t i = 0; i < count; i++)
        if (cells[i] == item)
            return i;
    return -1;
}

// The handles go first, while the array is still unchanged. The field is freed before the cell,
// since its pointer is lost with the cell. Later actors move down one index, so a loop that calls
// this must look at the same index again.
void removeactor(zt_tbase* base, int32_t index)
{
    zt_base_dropactorhandles(base);
    zt_field_free(base->actor[index].field);
    zt_array_deletecell(&base->nbactor, &base->actor, index, kFile, __LINE__);
}

// Same order as removeactor: handles, then the field, then the cell. References to lights taken
// before this call must not be used after it.
void removelight(zt_tbase* base, int32_t index)
{
    zt_base_droplighthandles(base);
    zt_field_free(base->light[index].field);
    zt_array_deletecell(&base->nblight, &base->light, index, kFile, __LINE__);
}

// ---------------------------------------------------------------------------------------------
// Merging lights.

bool sameflag(const zt_tbase* base, int32_t a, int32_t b) { return base->light[a].flag == base->light[b].flag; }

// Measured between the firstpos positions, not pos, so the result does not depend on where a light
// has been moved since.
float distance(const zt_tlight& a, const zt_tlight& b)
{
    const float dx = a.firstpos[0] - b.firstpos[0];
    const float dy = a.firstpos[1] - b.firstpos[1];
    const float dz = a.firstpos[2] - b.firstpos[2];
    return zt_eng3d_sqrt(dx * dx + dy * dy + dz * dz);
}

// Looks at the flags only and ignores distance. A light can therefore pass here and still get -1
// from nearestlight when its partners are too far away.
bool haspartner(const zt_tbase* base, int32_t j)
{
    for (int32_t k = 0; k < base->nblight; k++)
        if (k != j && sameflag(base, j, k))
            return true;
    return false;
}

// The smallest light below the far radius that has a partner of the same flags; -1 when none.
int32_t smallestlight(const zt_tbase* base)
{
    int32_t best = -1;
    for (int32_t j = 0; j < base->nblight; j++) {
        const float radius = base->light[j].radius;
        // The test best < 0 comes before the radius comparison so that light[-1] is never read.
        // The strict comparison keeps the lowest index among equal radii.
        if (radius < kFarLight && haspartner(base, j) && (best < 0 || radius < base->light[best].radius))
            best = j;
    }
    return best;
}

// The nearest other light of the same flags closer than the far distance; -1 when none.
int32_t nearestlight(const zt_tbase* base, int32_t j)
{
    int32_t best = -1;
    // Starting at the far distance makes it the limit as well: a light exactly that far away is
    // not taken, and best stays -1 if nothing is closer.
    float bestdistance = kFarLight;
    for (int32_t k = 0; k < base->nblight; k++) {
        if (k == j || !sameflag(base, j, k))
            continue;
        const float d = distance(base->light[j], base->light[k]);
        if (d < bestdistance) {
            best = k;
            bestdistance = d;
        }
    }
    return best;
}

// Grows with the cube of the radius, so a light of twice the radius weighs eight times as much in
// the colour mix.
float volume(float radius) { return 4.0f * kPi * radius * radius * radius / 3.0f; }

// Light k takes light j's colour by their volumes and a part of its radius; j goes.
void mergelight(zt_tbase* base, int32_t j, int32_t k, float attenuation)
{
    // Both references point into base->light, so the light may be removed only as the last step.
    // Light k keeps its own position and flags.
    const zt_tlight& from = base->light[j];
    zt_tlight& into = base->light[k];
    const float vj = volume(from.radius);
    const float vk = volume(into.radius);
    // Components 1 to 3 are mixed and color[0] is left alone. With radii 100 and 200 the volumes
    // stand at 1 to 8, so components 90 (from) and 180 (into) give (90 + 8 * 180) / 9, about 170.
    for (int c = 1; c < 4; c++) {
        const int32_t mixed = zt_str_floattoint((vj * static_cast<float>(from.color[c]) +
                                                 vk * static_cast<float>(into.color[c])) / (vj + vk));
        into.color[c] = mixed > kFullComponent ? kFullComponent : mixed;
    }
    // Attenuation 1 adds the whole radius of the merged light, 8 adds an eighth of it. Radii 100
    // into 200 with attenuation 2 give 250.
    into.radius += from.radius / attenuation;
    removelight(base, j);
}

// A light counts as dark when its radius is zero or negative, or when components 1 to 3 are all 0.
// color[0] has no say in it.
bool lightless(const zt_tlight& light)
{
    return light.radius <= 0.0f || (light.color[1] == 0 && light.color[2] == 0 && light.color[3] == 0);
}

// ---------------------------------------------------------------------------------------------
// Pictures.

zt_tbitmap* pictureof(const zt_tbase* base, int32_t index) { return base->bitmap[index]->bitmap; }

// A material may hold no picture, so each one is tested before its name is read. A null name
// matches nothing and gives -1.
int32_t pictureindex(const zt_tbase* base, const char* name)
{
    for (int32_t b = 0; b < base->nbbitmap; b++) {
        const zt_tbitmap* picture = pictureof(base, b);
        if (picture != nullptr && name != nullptr && zt_str_cmpcase(picture->name, name) == 0)
            return b;
    }
    return -1;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Models.

void zt_base_insertmodel(zt_tbase* base, const char* name)
{
    if (base == nullptr)
        return;
    zt_base_assertuninstalled(base, __LINE__);
    zt_base_dropmodelhandles(base);
    // Passing the current count as the index appends the model, so the indices that actors already
    // hold stay right.
    zt_tmodel* model = zt_array_insertcell(&base->nbmodel, &base->model, base->nbmodel, kFile, __LINE__);
    if (name != nullptr)
        zt_str_copy(model->name, name);
    // Actors hold pointers into the model array, and the insertion may have replaced that array.
    zt_base_relinkactors(base);
}

void zt_base_deletemodel(zt_tbase* base, int32_t index)
{
    if (base == nullptr || !inrange(index, base->nbmodel))
        return;
    zt_base_assertuninstalled(base, __LINE__);
    // Actors must be handled before the model goes, while their indices still refer to the old
    // numbering. Deleting model 2 removes the actors of model 2, turns index 3 into 2 and leaves
    // index 1 as it is. After a removal a does not advance, because the next actor has moved into
    // that place.
    int32_t a = 0;
    while (a < base->nbactor) {
        zt_tactor& actor = base->actor[a];
        if (actor.modelindex == index) {
            removeactor(base, a);
            continue;
        }
        if (actor.modelindex > index)
            actor.modelindex--;
        a++;
    }
    zt_base_freemodelcontent(base, &base->model[index]);
    zt_base_dropmodelhandles(base);
    zt_array_deletecell(&base->nbmodel, &base->model, index, kFile, __LINE__);
    // The models behind the deleted one have moved down, so each remaining actor's model pointer
    // has to be set again to go with its corrected index.
    zt_base_relinkactors(base);
}

int32_t zt_base_getnbmodel(zt_tbase* base) { return base != nullptr ? base->nbmodel : 0; }

zt_tmodel* zt_base_getindexedmodel(zt_tbase* base, int32_t index)
{
    return base != nullptr ? indexed(base->nbmodel, base->model, index) : nullptr;
}

zt_tmodel* zt_base_getnamedmodel(zt_tbase* base, const char* name)
{
    return base != nullptr ? named(base->nbmodel, base->model, name) : nullptr;
}

// Compares addresses, so the pointer must come from the current array. 0 means either the first
// model or no match, unlike zt_base_getactorindex, which gives -1 for a miss.
int32_t zt_base_getmodelindex(zt_tbase* base, const zt_tmodel* model)
{
    if (base == nullptr)
        return 0;
    for (int32_t m = 0; m < base->nbmodel; m++)
        if (&base->model[m] == model)
            return m;
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Actors.

void zt_base_insertactor(zt_tbase* base, const char* name, int32_t modelindex, float x, float y, float z, int32_t ax,
                         int32_t ay, int32_t az)
{
    // An actor needs an existing model, so a bad model index adds nothing at all.
    if (base == nullptr || !inrange(modelindex, base->nbmodel))
        return;
    zt_base_assertuninstalled(base, __LINE__);
    zt_base_dropactorhandles(base);
    zt_tactor* actor = zt_array_insertcell(&base->nbactor, &base->actor, base->nbactor, kFile, __LINE__);
    if (name != nullptr)
        zt_str_copy(actor->name, name);
    // The index and the pointer describe the same model and must change together.
    // zt_base_deletemodel relies on the index to find and renumber the actors.
    actor->modelindex = modelindex;
    actor->model = &base->model[modelindex];
    actor->firstpos[0] = x;
    actor->firstpos[1] = y;
    actor->firstpos[2] = z;
    actor->firstang[0] = ax;
    actor->firstang[1] = ay;
    actor->firstang[2] = az;
}

void zt_base_deleteactor(zt_tbase* base, int32_t index)
{
    if (base == nullptr || !inrange(index, base->nbactor))
        return;
    zt_base_assertuninstalled(base, __LINE__);
    removeactor(base, index);
}

void zt_base_copyactor(zt_tbase* base, int32_t index)
{
    if (base == nullptr || !inrange(index, base->nbactor))
        return;
    zt_base_assertuninstalled(base, __LINE__);
    zt_base_dropactorhandles(base);
    // The source is read through base->actor only after the insertion, because the insertion may
    // replace the array. Appending at the end leaves index pointing at the same actor.
    zt_tactor* copy = zt_array_insertcell(&base->nbactor, &base->actor, base->nbactor, kFile, __LINE__);
    *copy = base->actor[index];
    // The plain assignment left both actors with the same field pointer. The copy needs its own,
    // since removeactor frees the field of each actor it removes.
    copy->field = zt_field_copy(copy->field);
}

int32_t zt_base_getnbactor(zt_tbase* base) { return base != nullptr ? base->nbactor : 0; }

zt_tactor* zt_base_getindexedactor(zt_tbase* base, int32_t index)
{
    return base != nullptr ? indexed(base->nbactor, base->actor, index) : nullptr;
}

zt_tactor* zt_base_getnamedactor(zt_tbase* base, const char* name)
{
    return base != nullptr ? named(base->nbactor, base->actor, name) : nullptr;
}

int32_t zt_base_getactorindex(zt_tbase* base, const zt_tactor* actor)
{
    if (base == nullptr)
        return -1;
    for (int32_t a = 0; a < base->nbactor; a++)
        if (&base->actor[a] == actor)
            return a;
    return -1;
}

// ---------------------------------------------------------------------------------------------
// Lights.

void zt_base_insertlight(zt_tbase* base, const char* name)
{
    if (base == nullptr)
        return;
    zt_base_assertuninstalled(base, __LINE__);
    zt_base_droplighthandles(base);
    zt_tlight* light = zt_array_insertcell(&base->nblight, &base->light, base->nblight, kFile, __LINE__);
    if (name != nullptr)
        zt_str_copy(light->name, name);
    // A new light starts white at full strength with a radius of 1000, so it is not one of those
    // that zt_base_optimizelight drops as lightless.
    light->color[1] = kFullComponent;
    light->color[2] = kFullComponent;
    light->color[3] = kFullComponent;
    light->radius = kInsertedLightRadius;
}

void zt_base_deletelight(zt_tbase* base, int32_t index)
{
    if (base == nullptr || !inrange(index, base->nblight))
        return;
    zt_base_assertuninstalled(base, __LINE__);
    removelight(base, index);
}

void zt_base_freelight(zt_tbase* base)
{
    if (base == nullptr)
        return;
    zt_base_assertuninstalled(base, __LINE__);
    zt_base_droplighthandles(base);
    // The fields hang off the cells, so they have to be freed before the array that holds their
    // pointers.
    for (int32_t l = 0; l < base->nblight; l++)
        zt_field_free(base->light[l].field);
    zt_array_free(&base->nblight, &base->light, kFile, __LINE__);
}

int32_t zt_base_getnblight(zt_tbase* base) { return base != nullptr ? base->nblight : 0; }

zt_tlight* zt_base_getindexedlight(zt_tbase* base, int32_t index)
{
    return base != nullptr ? indexed(base->nblight, base->light, index) : nullptr;
}

zt_tlight* zt_base_getnamedlight(zt_tbase* base, const char* name)
{
    return base != nullptr ? named(base->nblight, base->light, name) : nullptr;
}

// Brings the number of lights down towards maxlights: lights that give no light are removed first,
// then the smallest light is merged into its nearest neighbour of the same flags until the count
// fits. The count can stay above maxlights when no such pair is found.
void zt_base_optimizelight(zt_tbase* base, int32_t maxlights, float attenuation)
{
    if (base == nullptr || maxlights < 0)
        return;
    zt_base_assertuninstalled(base, __LINE__);
    if (maxlights == 0) {
        zt_base_freelight(base);
        return;
    }
    // Written so that a NaN attenuation ends on the lower bound.
    attenuation = attenuation > kMaxAttenuation ? kMaxAttenuation : attenuation >= kMinAttenuation ? attenuation
                                                                                                 : kMinAttenuation;
    // Runs even when the count already fits. It also keeps zero radii out of mergelight, which
    // divides by the sum of two volumes.
    int32_t l = 0;
    while (l < base->nblight) {
        if (lightless(base->light[l]))
            removelight(base, l);
        else
            l++;
    }
    // Each merge removes exactly one light, so the loop ends. The choice is made afresh each
    // round, because a merge changes a radius and shifts indices.
    while (base->nblight > maxlights) {
        const int32_t j = smallestlight(base);
        const int32_t k = j >= 0 ? nearestlight(base, j) : -1;
        if (k < 0)
            return;
        mergelight(base, j, k, attenuation);
    }
}

// Changes only radii and moves no cells, so handles stay as they are. A factor of 0 leaves lights
// that zt_base_optimizelight will later remove as lightless.
void zt_base_scalelight(zt_tbase* base, float factor)
{
    if (base == nullptr)
        return;
    for (int32_t l = 0; l < base->nblight; l++)
        base->light[l].radius *= factor;
}

// Puts the light at the front of base->immediatelight and leaves the level's own light array
// alone. Nothing happens when that list does not exist or gives no cell.
void zt_base_launchimmediatelight(zt_tbase* base, zt_tlight* light, int32_t sector, float x, float y, float z,
                                  int32_t red, int32_t green, int32_t blue, float radius, uint32_t flags)
{
    if (base == nullptr || base->immediatelight == nullptr)
        return;
    auto* cell = static_cast<zt_tlight*>(zt_xarray_insertcellfirstdebug(base->immediatelight, kFile, __LINE__));
    if (cell == nullptr)
        return;
    // A given light is copied whole, and the sector, position, colour, radius and flags arguments
    // are then ignored.
    if (light != nullptr) {
        *cell = *light;
        return;
    }
    *cell = zt_tlight{};
    // The cell was just reset, so whatever is not set here keeps its default value. The position
    // goes into pos, not firstpos.
    cell->flag = flags;
    cell->pos[0] = x;
    cell->pos[1] = y;
    cell->pos[2] = z;
    cell->radius = radius;
    cell->color[1] = red;
    cell->color[2] = green;
    cell->color[3] = blue;
    cell->currentsector = sector;
}

// ---------------------------------------------------------------------------------------------
// Pictures.

void zt_base_insertbitmap(zt_tbase* base, zt_tbitmap* bitmap)
{
    if (base == nullptr || bitmap == nullptr)
        return;
    zt_base_assertuninstalled(base, __LINE__);
    const int32_t same = pictureindex(base, bitmap->name);
    if (same >= 0) {
        // Inserting the picture that is already held must stop here, or the next step would free
        // the very picture being inserted.
        if (pictureof(base, same) == bitmap)
            return;
        // Only the picture is replaced: the material and its index stay, so pointers to the
        // material remain good. The old pointer is cleared before zt_material3d_setbitmap so that
        // the call does not meet a freed picture.
        zt_bitmap_free(pictureof(base, same));
        base->bitmap[same]->bitmap = nullptr;
        zt_material3d_setbitmap(base->bitmap[same], bitmap);
        return;
    }
    // The material is made before the cell, so a failure here leaves the array without an empty
    // entry.
    zt_tmaterial3d* material = zt_material3d_new();
    if (material == nullptr)
        return;
    zt_material3d_setbitmap(material, bitmap);
    *zt_array_insertcell(&base->nbbitmap, &base->bitmap, base->nbbitmap, kFile, __LINE__) = material;
}

void zt_base_deletebitmap(zt_tbase* base, int32_t index)
{
    if (base == nullptr || !inrange(index, base->nbbitmap))
        return;
    zt_base_assertuninstalled(base, __LINE__);
    zt_material3d_free(base->bitmap[index]);
    zt_array_deletecell(&base->nbbitmap, &base->bitmap, index, kFile, __LINE__);
}

void zt_base_freebitmap(zt_tbase* base)
{
    if (base == nullptr)
        return;
    zt_base_assertuninstalled(base, __LINE__);
    for (int32_t b = 0; b < base->nbbitmap; b++)
        zt_material3d_free(base->bitmap[b]);
    zt_array_free(&base->nbbitmap, &base->bitmap, kFile, __LINE__);
}

int32_t zt_base_getnbbitmap(zt_tbase* base) { return base != nullptr ? base->nbbitmap : 0; }

zt_tbitmap* zt_base_getindexedbitmap(zt_tbase* base, int32_t index)
{
    return base != nullptr && inrange(index, base->nbbitmap) ? pictureof(base, index) : nullptr;
}

zt_tbitmap* zt_base_getnamedbitmap(zt_tbase* base, const char* name)
{
    const int32_t index = base != nullptr ? pictureindex(base, name) : -1;
    return index >= 0 ? pictureof(base, index) : nullptr;
}

int32_t zt_base_getbitmapindex(zt_tbase* base, const zt_tbitmap* bitmap)
{
    // Without the test for null, a null bitmap would match the first material that holds no
    // picture. 0 stands for a miss as well as for the first picture.
    if (base == nullptr || bitmap == nullptr)
        return 0;
    for (int32_t b = 0; b < base->nbbitmap; b++)
        if (pictureof(base, b) == bitmap)
            return b;
    return 0;
}

zt_tmaterial3d* zt_base_getindexedbitmapmaterial3d(zt_tbase* base, int32_t index)
{
    return base != nullptr && inrange(index, base->nbbitmap) ? base->bitmap[index] : nullptr;
}

zt_tmaterial3d* zt_base_getnamedbitmapmaterial3d(zt_tbase* base, const char* name)
{
    const int32_t index = base != nullptr ? pictureindex(base, name) : -1;
    return index >= 0 ? base->bitmap[index] : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Paths.

void zt_base_insertpath(zt_tbase* base, zt_tpath* path)
{
    if (base == nullptr || path == nullptr)
        return;
    zt_base_assertuninstalled(base, __LINE__);
    // Names are unique among paths inserted here: a path of the same name takes over the slot and
    // its index, and the old one is freed. Inserting the same path again must not free it, hence
    // the pointer test.
    for (int32_t p = 0; p < base->nbpath; p++) {
        if (zt_str_cmpcase(base->path[p]->name, path->name) != 0)
            continue;
        if (base->path[p] != path)
            zt_path_free(base->path[p]);
        base->path[p] = path;
        return;
    }
    *zt_array_insertcell(&base->nbpath, &base->path, base->nbpath, kFile, __LINE__) = path;
}

void zt_base_deletepath(zt_tbase* base, int32_t index)
{
    if (base == nullptr || !inrange(index, base->nbpath))
        return;
    zt_base_assertuninstalled(base, __LINE__);
    zt_path_free(base->path[index]);
    zt_array_deletecell(&base->nbpath, &base->path, index, kFile, __LINE__);
}

void zt_base_copypath(zt_tbase* base, int32_t index)
{
    if (base == nullptr || !inrange(index, base->nbpath))
        return;
    zt_base_assertuninstalled(base, __LINE__);
    // The copy is appended directly, because zt_base_insertpath would replace an entry of the same
    // name. If no copy can be made, the array stays as it was.
    if (zt_tpath* copy = zt_path_copy(base->path[index]))
        *zt_array_insertcell(&base->nbpath, &base->path, base->nbpath, kFile, __LINE__) = copy;
}

void zt_base_freepath(zt_tbase* base)
{
    if (base == nullptr)
        return;
    zt_base_assertuninstalled(base, __LINE__);
    for (int32_t p = 0; p < base->nbpath; p++)
        zt_path_free(base->path[p]);
    zt_array_free(&base->nbpath, &base->path, kFile, __LINE__);
}

int32_t zt_base_getnbpath(zt_tbase* base) { return base != nullptr ? base->nbpath : 0; }

zt_tpath* zt_base_getindexedpath(zt_tbase* base, int32_t index)
{
    return base != nullptr && inrange(index, base->nbpath) ? base->path[index] : nullptr;
}

zt_tpath* zt_base_getnamedpath(zt_tbase* base, const char* name)
{
    if (base == nullptr || name == nullptr)
        return nullptr;
    for (int32_t p = 0; p < base->nbpath; p++)
        if (zt_str_cmpcase(base->path[p]->name, name) == 0)
            return base->path[p];
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Path-finding graphs.

void zt_base_insertpathfind(zt_tbase* base, zt_tpathfind* graph)
{
    // Duplicates are recognised by pointer, not by name. Holding one graph twice would make
    // zt_base_freepathfind free it twice, while two graphs may share a name and the lookup by name
    // then returns the first.
    if (base == nullptr || graph == nullptr || held(base->nbpathfind, base->pathfind, graph) >= 0)
        return;
    zt_base_assertuninstalled(base, __LINE__);
    *zt_array_insertcell(&base->nbpathfind, &base->pathfind, base->nbpathfind, kFile, __LINE__) = graph;
}

void zt_base_deletepathfind(zt_tbase* base, int32_t index)
{
    if (base == nullptr || !inrange(index, base->nbpathfind))
        return;
    zt_base_assertuninstalled(base, __LINE__);
    zt_pathfind_free(base->pathfind[index]);
    zt_array_deletecell(&base->nbpathfind, &base->pathfind, index, kFile, __LINE__);
}

void zt_base_freepathfind(zt_tbase* base)
{
    if (base == nullptr)
        return;
    zt_base_assertuninstalled(base, __LINE__);
    for (int32_t p = 0; p < base->nbpathfind; p++)
        zt_pathfind_free(base->pathfind[p]);
    zt_array_free(&base->nbpathfind, &base->pathfind, kFile, __LINE__);
}

int32_t zt_base_getnbpathfind(zt_tbase* base) { return base != nullptr ? base->nbpathfind : 0; }

zt_tpathfind* zt_base_getindexedpathfind(zt_tbase* base, int32_t index)
{
    return base != nullptr && inrange(index, base->nbpathfind) ? base->pathfind[index] : nullptr;
}

zt_tpathfind* zt_base_getnamedpathfind(zt_tbase* base, const char* name)
{
    if (base == nullptr || name == nullptr)
        return nullptr;
    for (int32_t p = 0; p < base->nbpathfind; p++)
        if (zt_str_cmpcase(zt_pathfind_getname(base->pathfind[p]), name) == 0)
            return base->pathfind[p];
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Event boxes.

void zt_base_inserteventbox(zt_tbase* base, zt_teventbox* box)
{
    if (base == nullptr || box == nullptr)
        return;
    // The count is 0 while there is no event box array, so the search for the same box also works
    // before the first insertion.
    const int32_t count = zt_base_getnbeventbox(base);
    for (int32_t e = 0; e < count; e++)
        if (zt_base_getindexedeventbox(base, e) == box)
            return;
    zt_base_assertuninstalled(base, __LINE__);
    // The array is created on the first insertion. Its cells hold pointers to boxes, not the boxes
    // themselves.
    if (base->eventbox == nullptr)
        base->eventbox = zt_xarray_newarraydebug(sizeof(zt_teventbox*), kFile, __LINE__);
    if (base->eventbox == nullptr)
        return;
    if (auto* cell = static_cast<zt_teventbox**>(zt_xarray_insertcellenddebug(base->eventbox, kFile, __LINE__)))
        *cell = box;
}

void zt_base_deleteeventbox(zt_tbase* base, int32_t index)
{
    if (base == nullptr || !inrange(index, zt_base_getnbeventbox(base)))
        return;
    zt_base_assertuninstalled(base, __LINE__);
    // The box is reached through its cell, so it is freed before the cell is deleted.
    zt_eventbox_free(zt_base_getindexedeventbox(base, index));
    zt_xarray_deletecelldebug(base->eventbox, index, kFile, __LINE__);
}

void zt_base_freeeventbox(zt_tbase* base)
{
    if (base == nullptr || base->eventbox == nullptr)
        return;
    zt_base_assertuninstalled(base, __LINE__);
    const int32_t count = zt_base_getnbeventbox(base);
    for (int32_t e = 0; e < count; e++)
        zt_eventbox_free(zt_base_getindexedeventbox(base, e));
    zt_xarray_freedebug(base->eventbox, kFile, __LINE__);
    // Null marks the collection as empty: the count becomes 0 and the next insertion creates a new
    // array.
    base->eventbox = nullptr;
}

int32_t zt_base_getnbeventbox(zt_tbase* base)
{
    return base != nullptr && base->eventbox != nullptr ? zt_xarray_getnbcell(base->eventbox) : 0;
}

zt_teventbox* zt_base_getindexedeventbox(zt_tbase* base, int32_t index)
{
    if (base == nullptr || !inrange(index, zt_base_getnbeventbox(base)))
        return nullptr;
    // zt_xarray_getcell gives the address of the cell, and the cell holds a pointer, so one more
    // dereference is needed to reach the box.
    return *static_cast<zt_teventbox**>(zt_xarray_getcell(base->eventbox, index, 0));
}

zt_teventbox* zt_base_getnamedeventbox(zt_tbase* base, const char* name)
{
    if (name == nullptr)
        return nullptr;
    // A null base needs no test of its own, because the count is then 0 and the loop does not run.
    const int32_t count = zt_base_getnbeventbox(base);
    for (int32_t e = 0; e < count; e++) {
        zt_teventbox* box = zt_base_getindexedeventbox(base, e);
        if (box != nullptr && zt_str_cmpcase(box->name, name) == 0)
            return box;
    }
    return nullptr;
}
