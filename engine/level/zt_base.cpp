// Level bases: the record, freeing, checking and merging, the helpers the module's files share,
// and the accessors and camera.
#include "engine/level/zt_base.hpp"

#include <cstring>

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/level/zt_actor.hpp"
#include "engine/level/zt_eventbox.hpp"
#include "engine/level/zt_light.hpp"
#include "engine/level/zt_model.hpp"
#include "engine/render3d/zt_eng3dangle.hpp"
#include "engine/render3d/zt_eng3dvector.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "engine/world/zt_path.hpp"
#include "engine/world/zt_pathfind.hpp"
#include "engine/world/zt_skin.hpp"
#include "engine/world/zt_world3d.hpp"

// Manages the lifetime of a level base and combines two of them. A base is created zeroed around
// an empty world, filled through the shared helpers, and torn down content first, then world, then
// handle, then record. Since model, actor and light cells lie in arrays that move, code that grows
// one first drops the handles on its cells, and actors keep a model index from which their model
// pointer can be rebuilt. Merging runs kind by kind, models before actors, because actors are
// matched to models by name. The camera functions at the end work on the position and angles
// stored in the record.
zt_tbase* main_tbase = nullptr;

namespace {
constexpr const char kFile[] = "zt_base";

// Reads the flag word directly, so callers rule out null first.
bool installed(const zt_tbase* base) { return (base->flag & ZT_BASE_FLAGINSTALLED) != 0; }

// Works on any record with a parentclass and parentclassfree pair: models, actors, lights and the
// base itself. The callback runs only when both are set, but both are cleared either way, so a
// second call does nothing.
template <typename T>
void drophandle(T& cell)
{
    if (cell.parentclass != nullptr && cell.parentclassfree != nullptr)
        cell.parentclassfree(cell.parentclass);
    cell.parentclass = nullptr;
    cell.parentclassfree = nullptr;
}

template <typename T>
void drophandles(int32_t count, T* cells)
{
    for (int32_t i = 0; i < count; i++)
        drophandle(cells[i]);
}

// The other model's groups, names and index lists copied into the model (which has none).
void copygroups(zt_tmodel* model, const zt_tmodel& source)
{
    // With no groups to copy, the model's own group fields stay as the insertion left them.
    if (source.nbgroupanim == 0)
        return;
    zt_array_copy(&model->nbgroupanim, &model->groupanim, source.nbgroupanim, source.groupanim, kFile, __LINE__);
    for (int32_t g = 0; g < model->nbgroupanim; g++) {
        // The array copy brought over the source's anim pointers as well. Each is replaced here by
        // a copy of the list, so the two models do not share one; a group of 3 animations copies
        // 12 bytes.
        zt_tgroupanim& group = model->groupanim[g];
        const auto bytes = static_cast<unsigned int>(group.nbanim) * sizeof(int32_t);
        group.anim =
            group.nbanim > 0
                ? static_cast<int32_t*>(zt_mem_copyallocdebug(source.groupanim[g].anim, bytes, kFile, __LINE__))
                : nullptr;
        // Keeps the count in step with the list: a group whose list is empty or could not be
        // copied ends with 0 animations and a null pointer.
        if (group.anim == nullptr)
            group.nbanim = 0;
    }
}

// The merge tests against the growing array of the base, so when the other base holds two records
// of the same name, the second finds the first one's copy and is skipped.
template <typename T>
bool hasnamed(int32_t count, const T* cells, const char* name)
{
    for (int32_t i = 0; i < count; i++)
        if (zt_str_cmpcase(cells[i].name, name) == 0)
            return true;
    return false;
}

// Answers the first match, or -1, which mergeactors turns into model 0.
int32_t namedindex(const zt_tbase* base, const char* name)
{
    for (int32_t m = 0; m < base->nbmodel; m++)
        if (zt_str_cmpcase(base->model[m].name, name) == 0)
            return m;
    return -1;
}

// Appends a copy built part by part instead of assigning the whole record, so the source's skin
// and group pointers are not shared. The caller has already dropped the model handles, since the
// insertion may move the cells.
void mergemodel(zt_tbase* base, const zt_tmodel& source)
{
    zt_tmodel* model = zt_array_insertcell(&base->nbmodel, &base->model, base->nbmodel, kFile, __LINE__);
    zt_str_copy(model->name, source.name);
    model->flag = source.flag;
    // The insertion has already raised the count: with 3 models before, the new cell is at 3, the
    // count is 4 and the index becomes 3.
    model->index = base->nbmodel - 1;
    model->skin = zt_skin_copy(source.skin);
    if (model->skin != nullptr)
        for (zt_tscn3d* scene : model->skin->scn3d)
            if (scene != nullptr)
                zt_world3d_updatescn3d(base->world3d, scene);
    copygroups(model, source);
    model->colcylinderheight = source.colcylinderheight;
    model->colcylinderradius = source.colcylinderradius;
}

void mergemodels(zt_tbase* base, zt_tbase* other)
{
    zt_base_dropmodelhandles(base);
    for (int32_t m = 0; m < other->nbmodel; m++)
        if (!hasnamed(base->nbmodel, base->model, other->model[m].name))
            mergemodel(base, other->model[m]);
    // Growing the model array may have moved it, which leaves the model pointers of the actors
    // already in the base stale; they are rebuilt from the indices.
    zt_base_relinkactors(base);
}

// Relies on mergemodels having run: an actor's model is then found by name in this base, whatever
// index it had in the other one.
void mergeactors(zt_tbase* base, zt_tbase* other)
{
    zt_base_dropactorhandles(base);
    for (int32_t a = 0; a < other->nbactor; a++) {
        const zt_tactor& source = other->actor[a];
        if (hasnamed(base->nbactor, base->actor, source.name))
            continue;
        zt_tactor* actor = zt_array_insertcell(&base->nbactor, &base->actor, base->nbactor, kFile, __LINE__);
        *actor = source;
        // An index means something only within its own base, so it is translated through the
        // model's name. If the actor used model 2, "door", and this base has "door" at 5, the copy
        // gets 5. An index outside the other base's models, or a name not found, falls back to
        // model 0.
        const bool known = source.modelindex >= 0 && source.modelindex < other->nbmodel;
        const int32_t index = known ? namedindex(base, other->model[source.modelindex].name) : -1;
        actor->modelindex = index >= 0 ? index : 0;
        // Null only when the base has no models at all, where even the fallback index 0 names no
        // cell.
        actor->model = actor->modelindex < base->nbmodel ? &base->model[actor->modelindex] : nullptr;
        // The record assignment copied the source's field pointer. Without a copy of its own, both
        // bases would free the same field in freeactors.
        actor->field = zt_field_copy(source.field);
        // The handle belongs to the source's cell; if it were kept, each base would delete it
        // through drophandle.
        actor->parentclass = nullptr;
        actor->parentclassfree = nullptr;
    }
}

void mergelights(zt_tbase* base, zt_tbase* other)
{
    zt_base_droplighthandles(base);
    for (int32_t l = 0; l < other->nblight; l++) {
        const zt_tlight& source = other->light[l];
        if (hasnamed(base->nblight, base->light, source.name))
            continue;
        zt_tlight* light = zt_array_insertcell(&base->nblight, &base->light, base->nblight, kFile, __LINE__);
        *light = source;
        // As with actors, the field is duplicated and the handle left behind, so the two light
        // records share neither.
        light->field = zt_field_copy(source.field);
        light->parentclass = nullptr;
        light->parentclassfree = nullptr;
    }
}

// A shadow record is identified by sector and object together, so two records of one sector with
// different objects both count as distinct.
bool hasshadow(const zt_tbase* base, const zt_tbaseshadow& shadow)
{
    for (int32_t s = 0; s < base->nbshadow; s++)
        if (zt_str_cmpcase(base->shadow[s].sectorname, shadow.sectorname) == 0 &&
            zt_str_cmpcase(base->shadow[s].objname, shadow.objname) == 0)
            return true;
    return false;
}

void mergeshadows(zt_tbase* base, zt_tbase* other)
{
    for (int32_t s = 0; s < other->nbshadow; s++)
        if (!hasshadow(base, other->shadow[s]))
            *zt_array_insertcell(&base->nbshadow, &base->shadow, base->nbshadow, kFile, __LINE__) = other->shadow[s];
}

// The first material of the base whose picture is named like the material's, or null.
zt_tmaterial3d** samepicture(zt_tbase* base, const zt_tmaterial3d* material)
{
    // A material without a picture matches nothing, so mergebitmaps appends it.
    if (material->bitmap == nullptr)
        return nullptr;
    for (int32_t b = 0; b < base->nbbitmap; b++) {
        const zt_tbitmap* picture = base->bitmap[b]->bitmap;
        if (picture != nullptr && zt_str_cmpcase(picture->name, material->bitmap->name) == 0)
            return &base->bitmap[b];
    }
    return nullptr;
}

// Unlike the other kinds, a match does not keep the base's own record: the incoming material takes
// over its slot, so the indices of the base's materials do not change.
void mergebitmaps(zt_tbase* base, zt_tbase* other)
{
    for (int32_t b = 0; b < other->nbbitmap; b++) {
        zt_tmaterial3d* copy = zt_material3d_copy(other->bitmap[b]);
        // A failed copy is skipped before the old material is freed, so the base keeps what it
        // had.
        if (copy == nullptr)
            continue;
        if (zt_tmaterial3d** same = samepicture(base, other->bitmap[b])) {
            zt_material3d_free(*same);
            *same = copy;
        } else {
            *zt_array_insertcell(&base->nbbitmap, &base->bitmap, base->nbbitmap, kFile, __LINE__) = copy;
        }
    }
}

// Paths and graphs already named in the base are kept. The others are copied before a cell is
// inserted, so a failed copy leaves no null entry in the array.
void mergepaths(zt_tbase* base, zt_tbase* other)
{
    for (int32_t p = 0; p < other->nbpath; p++)
        if (zt_base_getnamedpath(base, other->path[p]->name) == nullptr)
            if (zt_tpath* copy = zt_path_copy(other->path[p]))
                *zt_array_insertcell(&base->nbpath, &base->path, base->nbpath, kFile, __LINE__) = copy;
    for (int32_t p = 0; p < other->nbpathfind; p++)
        if (zt_base_getnamedpathfind(base, zt_pathfind_getname(other->pathfind[p])) == nullptr)
            if (zt_tpathfind* copy = zt_pathfind_copy(other->pathfind[p]))
                *zt_array_insertcell(&base->nbpathfind, &base->pathfind, base->nbpathfind, kFile, __LINE__) = copy;
}

void mergeeventboxes(zt_tbase* base, zt_tbase* other)
{
    const int32_t count = zt_base_getnbeventbox(other);
    for (int32_t e = 0; e < count; e++) {
        zt_teventbox* box = zt_base_getindexedeventbox(other, e);
        if (box != nullptr && zt_base_getnamedeventbox(base, box->name) == nullptr)
            zt_base_inserteventbox(base, zt_eventbox_copy(box));
    }
}

// Frees what each cell owns before the array that holds the cells.
void freeactors(zt_tbase* base)
{
    for (int32_t a = 0; a < base->nbactor; a++) {
        drophandle(base->actor[a]);
        zt_field_free(base->actor[a].field);
    }
    zt_array_free(&base->nbactor, &base->actor, kFile, __LINE__);
}

void freemodels(zt_tbase* base)
{
    for (int32_t m = 0; m < base->nbmodel; m++)
        zt_base_freemodelcontent(base, &base->model[m]);
    zt_array_free(&base->nbmodel, &base->model, kFile, __LINE__);
}

void checkactors(zt_tbase* base)
{
    // Runs before the naming, so no work is spent on actors about to be deleted.
    zt_base_dropactorswithoutmodel(base);
    for (int32_t a = 0; a < base->nbactor; a++)
        if (base->actor[a].name[0] == 0)
            zt_str_copy(base->actor[a].name, "Null_actor");
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Helpers the module's files share.

void zt_base_assertuninstalled(const zt_tbase* base, int line)
{
    if (base != nullptr && installed(base))
        zt_sys_assert("Error, base is allready installed!", kFile, line);
}

// Unlike the check above, which lets null pass, this one reads the flag at once and needs a base.
void zt_base_assertinstalled(const zt_tbase* base, int line)
{
    if (!installed(base))
        zt_sys_assert("Error, base is not installed!", kFile, line);
}

void zt_base_dropmodelhandles(zt_tbase* base) { drophandles(base->nbmodel, base->model); }

void zt_base_dropactorhandles(zt_tbase* base) { drophandles(base->nbactor, base->actor); }

void zt_base_droplighthandles(zt_tbase* base) { drophandles(base->nblight, base->light); }

// The index is the lasting link and the pointer is derived from it, so this must follow whatever
// moves the model array. An index out of range gives a null model.
void zt_base_relinkactors(zt_tbase* base)
{
    for (int32_t a = 0; a < base->nbactor; a++) {
        zt_tactor& actor = base->actor[a];
        const bool known = actor.modelindex >= 0 && actor.modelindex < base->nbmodel;
        actor.model = known ? &base->model[actor.modelindex] : nullptr;
    }
}

void zt_base_dropactorswithoutmodel(zt_tbase* base)
{
    int32_t a = 0;
    // The position advances only when an actor is kept. With 2 models and actors using models 0, 9
    // and 1, the second is deleted, the third moves to position 1 and is tested there.
    while (a < base->nbactor) {
        const int32_t model = base->actor[a].modelindex;
        if (model < 0 || model >= base->nbmodel)
            zt_base_deleteactor(base, a); // the next actor moves into its place
        else
            a++;
    }
}

// The skin is released against the base's world, so the world must still exist. Skin, handle and
// field are nulled afterwards, so the cell holds no stale pointers to them.
void zt_base_freemodelcontent(zt_tbase* base, zt_tmodel* model)
{
    zt_model_freegroupanim(model);
    zt_skin_free(base->world3d, model->skin);
    model->skin = nullptr;
    drophandle(*model);
    zt_field_free(model->field);
    model->field = nullptr;
}

void zt_base_freecontent(zt_tbase* base)
{
    zt_mem_deallocdebug(base->vez, kFile, __LINE__);
    base->vez = nullptr;
    base->vezsize = 0;
    zt_base_freeeventbox(base);
    zt_base_freepathfind(base);
    zt_base_freepath(base);
    zt_base_freebitmap(base);
    zt_array_free(&base->nbshadow, &base->shadow, kFile, __LINE__);
    zt_base_freelight(base);
    // Actors go before models because their cells point at model cells.
    freeactors(base);
    freemodels(base);
    zt_field_free(base->field);
    base->field = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Records.

zt_tbase* zt_base_new()
{
    // The cleared allocation is what gives a new base its zero counts, null arrays and empty flag
    // word.
    auto* base = static_cast<zt_tbase*>(zt_mem_clearallocdebug(sizeof(zt_tbase), kFile, __LINE__));
    if (base == nullptr)
        return nullptr;
    base->world3d = zt_world3d_createemptyworld3d();
    // Ties the world back to its base; zt_base_free undoes this link.
    zt_world3d_setuserptr(base->world3d, base);
    return base;
}

void zt_base_free(zt_tbase* base)
{
    if (base == nullptr)
        return;
    if (installed(base))
        zt_base_uninstall(base);
    // Must precede freeing the world, which the release of the model skins still uses.
    zt_base_freecontent(base);
    // The link is cleared only if it still names this base, so a user pointer set to something
    // else is left alone.
    if (base->world3d != nullptr && zt_world3d_getuserptr(base->world3d) == base)
        zt_world3d_setuserptr(base->world3d, nullptr);
    zt_world3d_free(base->world3d);
    // Comes after the content and world are gone but before the record is freed, as the callback
    // and handle are read from the record.
    drophandle(*base);
    zt_mem_deallocdebug(base, kFile, __LINE__);
}

void zt_base_check(zt_tbase* base)
{
    if (base == nullptr)
        return;
    zt_base_assertuninstalled(base, __LINE__);
    zt_world3d_check(base->world3d);
    for (int32_t m = 0; m < base->nbmodel; m++) {
        zt_skin_check(base->model[m].skin);
        if (base->model[m].name[0] == 0)
            zt_str_copy(base->model[m].name, "Null_model");
    }
    checkactors(base);
}

// Merging a base into itself is refused; otherwise the loops would read from the same arrays they
// grow. The other base's content is only copied, so it keeps its own records and handles.
void zt_base_merge(zt_tbase* base, zt_tbase* other)
{
    if (base == nullptr || other == nullptr || base == other)
        return;
    zt_base_assertuninstalled(base, __LINE__);
    zt_base_assertuninstalled(other, __LINE__);
    mergemodels(base, other);
    mergeactors(base, other);
    mergelights(base, other);
    mergeshadows(base, other);
    mergebitmaps(base, other);
    mergepaths(base, other);
    mergeeventboxes(base, other);
}

// Stores the pair without calling anything. When the base is freed, drophandle passes handle to
// free, provided neither is null.
void zt_base_setparentclass(zt_tbase* base, void* handle, void (*free)(void* handle))
{
    if (base == nullptr)
        return;
    base->parentclass = handle;
    base->parentclassfree = free;
}

// ---------------------------------------------------------------------------------------------
// Accessors and camera.

char* zt_base_getname(zt_tbase* base) { return base != nullptr ? base->name : nullptr; }

void zt_base_setname(zt_tbase* base, const char* name)
{
    if (base == nullptr || name == nullptr)
        return;
    zt_base_assertuninstalled(base, __LINE__);
    zt_str_copy(base->name, name);
}

zt_tworld3d* zt_base_getworld3d(zt_tbase* base) { return base != nullptr ? base->world3d : nullptr; }

zt_tfield* zt_base_getfield(zt_tbase* base) { return base != nullptr ? base->field : nullptr; }

void zt_base_setfield(zt_tbase* base, zt_tfield* field)
{
    if (base == nullptr)
        return;
    zt_base_assertuninstalled(base, __LINE__);
    base->field = field;
}

// The request is carried by the flag, apart from the code, so a code of 0 can be told from no
// request.
void zt_base_setflagquit(zt_tbase* base, int32_t code)
{
    if (base == nullptr)
        return;
    base->quitcode = code;
    base->flag |= ZT_BASE_FLAGQUIT;
}

namespace {
// Changes one bit and leaves the others: an installed, locked base has 64 + 2 = 66, and clearing
// the lock bit gives 64.
void setbit(zt_tbase* base, uint32_t bit, bool on)
{
    if (base != nullptr)
        base->flag = on ? base->flag | bit : base->flag & ~bit;
}

// Reduces the masked bit to 1 or 0, so the display lock answers 1 and not its bit value 4.
int getbit(const zt_tbase* base, uint32_t bit) { return base != nullptr && (base->flag & bit) != 0 ? 1 : 0; }
} // namespace

void zt_base_lock(zt_tbase* base) { setbit(base, ZT_BASE_FLAGLOCK, true); }

void zt_base_unlock(zt_tbase* base) { setbit(base, ZT_BASE_FLAGLOCK, false); }

int zt_base_getlock(zt_tbase* base) { return getbit(base, ZT_BASE_FLAGLOCK); }

void zt_base_lockdisplay(zt_tbase* base) { setbit(base, ZT_BASE_FLAGLOCKDISPLAY, true); }

void zt_base_unlockdisplay(zt_tbase* base) { setbit(base, ZT_BASE_FLAGLOCKDISPLAY, false); }

int zt_base_getlockdisplay(zt_tbase* base) { return getbit(base, ZT_BASE_FLAGLOCKDISPLAY); }

int32_t zt_base_getcamerasector(zt_tbase* base) { return base != nullptr ? base->camerasector : 0; }

// Writes all three outputs even for a null base, so none of the pointers may be null.
void zt_base_getcamerapos(zt_tbase* base, float* x, float* y, float* z)
{
    *x = base != nullptr ? base->camerapos[0] : 0.0f;
    *y = base != nullptr ? base->camerapos[1] : 0.0f;
    *z = base != nullptr ? base->camerapos[2] : 0.0f;
}

void zt_base_setcamerapos(zt_tbase* base, float x, float y, float z)
{
    if (base == nullptr)
        return;
    base->camerapos[0] = x;
    base->camerapos[1] = y;
    base->camerapos[2] = z;
}

void zt_base_getcameraang(zt_tbase* base, int32_t* ax, int32_t* ay, int32_t* az)
{
    *ax = base != nullptr ? base->cameraang[0] : 0;
    *ay = base != nullptr ? base->cameraang[1] : 0;
    *az = base != nullptr ? base->cameraang[2] : 0;
}

void zt_base_setcameraang(zt_tbase* base, int32_t ax, int32_t ay, int32_t az)
{
    if (base == nullptr)
        return;
    base->cameraang[0] = ax;
    base->cameraang[1] = ay;
    base->cameraang[2] = az;
}

// Turns the step by the three camera angles and adds it to the position; the angles do not change.
// The camera looks along negative z at zero angles, and all axes are negated there: a step of (1,
// 2, 3) adds (-1, -2, -3). With the y angle at 2048, a quarter turn, a step of dz alone adds dz to
// x.
void zt_base_movecamera(zt_tbase* base, float dx, float dy, float dz)
{
    if (base == nullptr)
        return;
    // The six sines and cosines are taken once, as the three sums below share them: a for the x
    // angle, b for y, c for z.
    const float sa = zt_eng3d_getfsin(base->cameraang[0]);
    const float ca = zt_eng3d_getfcos(base->cameraang[0]);
    const float sb = zt_eng3d_getfsin(base->cameraang[1]);
    const float cb = zt_eng3d_getfcos(base->cameraang[1]);
    const float sc = zt_eng3d_getfsin(base->cameraang[2]);
    const float cc = zt_eng3d_getfcos(base->cameraang[2]);
    base->camerapos[0] += -(dx * cb * cc + dy * (sa * sb * cc + ca * sc) + dz * (sa * sc - ca * sb * cc));
    base->camerapos[1] += dx * cb * sc - dy * (ca * cc - sa * sb * sc) - dz * (sa * cc + ca * sb * sc);
    base->camerapos[2] += -dx * sb + dy * sa * cb - dz * ca * cb;
}

void zt_base_setcameratarget(zt_tbase* base, float x, float y, float z, float tx, float ty, float tz, int32_t* ax,
                             int32_t* ay, int32_t az)
{
    if (base == nullptr)
        return;
    zt_base_setcamerapos(base, x, y, z);
    // The angles are written through ax and ay and read back on the next line, so both pointers
    // must be valid. With a null base they are left untouched.
    zt_eng3d_vectortoangle(ax, ay, x, y, z, tx, ty, tz);
    zt_base_setcameraang(base, *ax, *ay, az);
}

// The pointers carry the target in and the camera position out, so a caller must set the target
// again before each call or the camera drifts away from it. For a target at the origin, height 2
// and distance 10, zero angles give (0, 2, 10), and a y angle of 2048 gives about (-10, 2, 0). The
// roll az is stored but does not affect the position.
void zt_base_setcamerafollow(zt_tbase* base, float* x, float* y, float* z, int32_t ax, int32_t ay, int32_t az,
                             float height, float distance)
{
    if (base == nullptr)
        return;
    zt_base_setcameraang(base, ax, ay, az);
    // Tilting shortens the horizontal part of the distance by this cosine while its sine goes into
    // the height. At an x angle of 1024, an eighth of a turn, a distance of 10 splits into about
    // 7.07 across and 7.07 up.
    const float cx = zt_eng3d_getfcos(ax);
    *x = *x - distance * zt_eng3d_getfsin(ay) * cx;
    *y = *y + height + distance * zt_eng3d_getfsin(ax);
    *z = *z + distance * zt_eng3d_getfcos(ay) * cx;
    zt_base_setcamerapos(base, *x, *y, *z);
}
