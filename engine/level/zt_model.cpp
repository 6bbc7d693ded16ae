// Models: the "MDEL" chunk and model files, the skin and animation edits that keep the group
// animations in step with the skin, the collision cylinder, the group animations and the
// handle class.
#include "engine/level/zt_model.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_plugin.hpp"
#include "engine/core/zt_quindralversion.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filechunck.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/gui/zt_winboxconsol.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/world/zt_skin.hpp"

namespace {
constexpr const char kFile[] = "zt_model";
constexpr const char kHandleFile[] = "zt_model_hpp";
constexpr int kColour = 0x8000;
constexpr int kIntBytes = 4;
// A chunk of this size has a header and no content; readrecord uses it to tell an empty record
// from one that failed.
constexpr int kEmptyChunck = ZT_FILECHUNCK_HEADER;

// Versions from which the layouts hold.
constexpr int kPackedNameVersion = 6227; // below: names are 512-byte fields
constexpr int kMassVersion = 6232;       // below: "CYLD" holds no mass

// The smallest packed string: its two 16-bit lengths.
constexpr int kPackedStringBytes = 4;

constexpr int32_t kMaxMass = 255;
constexpr float kCylinderMargin = 0.5f;
// The cylinder reaches both ways when the part above the origin is more than this share of the
// part below it.
constexpr float kMirrorShare = 0.25f;

// The one name test for groups, so that lookup, insertion and deletion agree on which names are
// the same.
bool samename(const char* a, const char* b) { return zt_str_cmpcase(a, b) == 0; }

// ---------------------------------------------------------------------------------------------
// Group animations.

int32_t* appendentry(zt_tgroupanim& group, int32_t anim)
{
    // Inserting at the current count appends. The call may replace the array, so pointers into it
    // taken earlier must not be used afterwards. The caller gets null when no cell was added.
    int32_t* entry = zt_array_insertcell(&group.nbanim, &group.anim, group.nbanim, kFile, __LINE__);
    if (entry != nullptr)
        *entry = anim;
    return entry;
}

void freegroups(int32_t* count, zt_tgroupanim** groups)
{
    // The entry arrays go first, because their addresses are lost with the group array.
    for (int32_t i = 0; i < *count; i++)
        zt_array_free(&(*groups)[i].nbanim, &(*groups)[i].anim, kFile, __LINE__);
    zt_array_free(count, groups, kFile, __LINE__);
}

void deletegroup(zt_tmodel* model, int32_t index)
{
    // The entry array is freed while the cell still names it. After the cell is deleted this
    // reference no longer stands for the same group.
    zt_tgroupanim& group = model->groupanim[index];
    zt_array_free(&group.nbanim, &group.anim, kFile, __LINE__);
    zt_array_deletecell(&model->nbgroupanim, &model->groupanim, index, kFile, __LINE__);
}

// Walks every entry of every group: keep answers false for an entry to remove and may change
// the entry it keeps; a group left without entries is removed. A removed entry or group is
// replaced by the next one at the same position, so none is skipped.
template <typename Keep>
void filtergroups(zt_tmodel* model, Keep keep)
{
    // With groups {2, 5} and {5} and a keep that refuses 5, the first becomes {2} and the second
    // is removed. A group that was empty beforehand goes too.
    for (int32_t i = 0; i < model->nbgroupanim;) {
        zt_tgroupanim& group = model->groupanim[i];
        for (int32_t k = 0; k < group.nbanim;) {
            if (keep(group.anim[k]))
                k++;
            else
                zt_array_deletecell(&group.nbanim, &group.anim, k, kFile, __LINE__);
        }
        if (group.nbanim == 0)
            deletegroup(model, i);
        else
            i++;
    }
}

// A deep copy of the groups: names, counts and index arrays.
void copygroups(const zt_tmodel* source, zt_tmodel* destination)
{
    // Copies the cells as they are, entry pointers included. The destination's old groups must be
    // freed before, as zt_model_cloneanim does.
    zt_array_copy(&destination->nbgroupanim, &destination->groupanim, source->nbgroupanim, source->groupanim, kFile,
                  __LINE__);
    for (int32_t i = 0; i < destination->nbgroupanim; i++) {
        zt_tgroupanim& group = destination->groupanim[i];
        // The cell copy brought along the source's array pointer. It is cleared before the entries
        // are copied, or both models would hold the same array.
        group.nbanim = 0;
        group.anim = nullptr;
        const zt_tgroupanim& from = source->groupanim[i];
        zt_array_copy(&group.nbanim, &group.anim, from.nbanim, from.anim, kFile, __LINE__);
    }
}

// The number of animations that group entries may name: the host's count when it serves the
// model's skin, else the skin's.
int32_t animcount(zt_tmodel* model)
{
    // The host is asked only when the model has a custom skin and a hook is installed; if either
    // is lacking, the skin's own count holds.
    if (model->customskin != nullptr)
        if (zt_tplugincallback* hook = zt_plugin_gethook(ZT_PLUGIN_SKIN_GETNBANIMCB)) {
            zt_plugin_callbacksetvoidparameter(0, model);
            return zt_plugin_callbackrunintfunction(hook);
        }
    return zt_skin_getnbanim(model->skin);
}

// True when the scene is one of the levels of the model's skin.
bool ownscene(const zt_tmodel* model, const zt_tscn3d* scene)
{
    // Compares by address. The callers use it to avoid freeing or rebuilding from a scene that the
    // skin still uses.
    for (int32_t lod = 0; lod < ZT_SKIN_NBLOD; lod++)
        if (scene != nullptr && zt_skin_getscn3d(model->skin, lod) == scene)
            return true;
    return false;
}

// Replaces the model's skin (and so its groups) by a new one that build makes from the scene,
// which it takes. A scene that the model's skin already holds is left alone; a scene that cannot
// be taken (no model, no world) is freed.
template <typename Build>
void replaceskin(zt_tbase* base, zt_tmodel* model, zt_tscn3d* scene, Build build)
{
    // Must come before the skin is deleted: deleting it frees its scenes, and the one passed in
    // could be among them.
    if (scene == nullptr || (model != nullptr && ownscene(model, scene)))
        return;
    zt_tworld3d* world = zt_base_getworld3d(base);
    if (model == nullptr || world == nullptr) {
        // The caller has handed the scene over, so it is freed here when nobody can take it.
        zt_scn3d_free(scene);
        return;
    }
    zt_model_deleteskin(base, model);
    model->skin = zt_skin_new();
    // Measured before build takes the scene, while it is still whole and in our hands.
    zt_model_autocol3dcylinder(model, scene);
    // With no new skin there is nothing to hold the scene, so it is freed; the model is then left
    // without a skin.
    if (model->skin != nullptr)
        build(world, model->skin, scene);
    else
        zt_scn3d_free(scene);
}

// ---------------------------------------------------------------------------------------------
// Reading.

struct treader
{
    int file;
    // Limit within the file, handed to each search for a sub-chunk.
    int end;
    // Stays 0 when "VERS" is absent or too short, which selects the oldest layouts.
    int version;
};

// The size counts the header, as the comparison with kEmptyChunck needs.
int chuncksize(int file) { return zt_filechunck_getcurrentend(file) - zt_filechunck_getcurrentstart(file); }

// All or nothing: the room for the whole list is checked first, so two values need 8 bytes and a
// short chunk leaves the targets untouched.
bool readints(int file, std::initializer_list<int32_t*> values)
{
    if (zt_filechunck_getleft(file) < int64_t(values.size()) * kIntBytes)
        return false;
    for (int32_t* value : values)
        zt_filechunck_readint(file, value);
    return true;
}

// Same rule as readints; a float in the file takes the same 4 bytes.
bool readfloats(int file, std::initializer_list<float*> values)
{
    if (zt_filechunck_getleft(file) < int64_t(values.size()) * kIntBytes)
        return false;
    for (float* value : values)
        zt_filechunck_readfloat(file, value);
    return true;
}

// The least room a name takes in the file. For a packed name this is just the two lengths; the
// text comes on top.
int namebytes(const treader& r) { return r.version < kPackedNameVersion ? ZT_STR_SIZE : kPackedStringBytes; }

bool readname(const treader& r, char* name)
{
    if (zt_filechunck_getleft(r.file) < namebytes(r))
        return false;
    if (r.version < kPackedNameVersion)
        zt_filechunck_readstring(r.file, name);
    else
        zt_filechunck_readpackedstring(r.file, name);
    // Ends the name inside its buffer whatever was read, so the buffer must have at least
    // ZT_MODEL_NAMESIZE characters.
    name[ZT_MODEL_NAMESIZE - 1] = 0;
    return true;
}

void report(const char* text)
{
    zt_winbox_printcolorconsol(text, kColour);
    zt_winbox_consol(-1, -1);
}

// Runs read inside the sub-chunk tag of the model chunk. An absent sub-chunk is no fault, unless
// the model chunk must have it: then its absence is reported.
template <typename Read>
bool readchild(const treader& r, const char* tag, Read read, bool required = false)
{
    // False means a failed read or a required sub-chunk that is absent. An absent optional one
    // answers true without running read, so the values already in the model stand.
    if (zt_filechunck_openread(r.file, r.end, tag, 0) < 0) {
        if (required) {
            char text[ZT_STR_SIZE] = "zt_base_loadchunk() error: [";
            zt_str_append(text, tag);
            zt_str_append(text, "] not found in [MDEL]!");
            report(text);
        }
        return !required;
    }
    // The result is kept until the sub-chunk is closed, so a failed read still leaves the file
    // back at the model chunk.
    const bool done = read();
    zt_filechunck_close(r.file);
    return done;
}

bool haschild(const treader& r, const char* tag, int* size)
{
    // Opens the sub-chunk just to measure it and closes it again, since the record's own loader
    // opens it by itself.
    if (zt_filechunck_openread(r.file, r.end, tag, 0) < 0)
        return false;
    *size = chuncksize(r.file);
    zt_filechunck_close(r.file);
    return true;
}

int readversion(const treader& r)
{
    int32_t version = 0;
    // The result is ignored on purpose of the default: a "VERS" that cannot be read leaves 0, the
    // same as none.
    readchild(r, "VERS", [&] { return readints(r.file, {&version}); });
    return version;
}

bool readgroups(const treader& r, zt_tmodel& model)
{
    int32_t count = 0;
    // Passes the least size of one group, its name and its entry count: 4 + 4 = 8 bytes with
    // packed names, 516 with 512-byte ones.
    if (!zt_filechunck_readcount(r.file, namebytes(r) + kIntBytes, &count))
        return false;
    zt_array_create(&model.nbgroupanim, &model.groupanim, count, kFile, __LINE__);
    // The creation gives no answer of its own; a count that differs from the one asked for means
    // it failed. Groups read so far stay in the model for zt_model_loadchunck to free.
    if (model.nbgroupanim != count)
        return false;
    for (int32_t i = 0; i < count; i++) {
        zt_tgroupanim& group = model.groupanim[i];
        int32_t entries = 0;
        if (!readname(r, group.name) || !zt_filechunck_readcount(r.file, kIntBytes, &entries))
            return false;
        zt_array_create(&group.nbanim, &group.anim, entries, kFile, __LINE__);
        if (group.nbanim != entries)
            return false;
        for (int32_t k = 0; k < entries; k++)
            zt_filechunck_readint(r.file, &group.anim[k]);
    }
    return true;
}

// A reader of a sub-record whose chunk holds more than its header but gives nothing has failed.
template <typename T, typename Load>
bool readrecord(const treader& r, const char* tag, T** record, Load load)
{
    int size = 0;
    // No sub-chunk is a valid state: the record pointer stays null and the model has no skin or
    // field.
    if (!haschild(r, tag, &size))
        return true;
    *record = load(r.file, r.end);
    // A null record passes only when the chunk has nothing beyond its header; with content, null
    // counts as a failure and the whole model is refused.
    return *record != nullptr || size <= kEmptyChunck;
}

// Everything after the name; false when the model cannot be read.
bool readbody(const treader& r, zt_tworld3d* world, zt_tmodel& model)
{
    // The flag word is unsigned but read through the signed reader; both have 32 bits, so the
    // pattern is kept.
    const auto flag = [&] { return readints(r.file, {reinterpret_cast<int32_t*>(&model.flag)}); };
    const auto light = [&] { return readints(r.file, {&model.dynamiclighttype}); };
    // Radius comes before height in the file. Below version 6232 the mass is not read and keeps
    // the value it had, 0 or that of the same-named model.
    const auto cylinder = [&] {
        return readfloats(r.file, {&model.colcylinderradius, &model.colcylinderheight}) &&
               (r.version < kMassVersion || readints(r.file, {&model.mass}));
    };
    if (!readchild(r, "FLAG", flag) || !readchild(r, "DYNL", light) || !readchild(r, "CYLD", cylinder))
        return false;
    // Binds the world so that the skin loader fits the file-and-end call that readrecord makes.
    const auto skin = [world](int file, int end) { return zt_skin_loadchunck(world, file, end, 0); };
    if (!readrecord<zt_tskin>(r, "SKIN", &model.skin, skin))
        return false;
    const auto groups = [&] { return readgroups(r, model); };
    if (!readchild(r, "GANI", groups, true))
        return false;
    const auto field = [](int file, int end) { return zt_field_loadchunck(file, end, 0); };
    return readrecord<zt_tfield>(r, "FIEL", &model.field, field);
}

// Puts a model read whole into the base: over the same-named model, whose skin, groups and
// field go, or into a new cell at the end of the model array.
zt_tmodel* place(zt_tbase* base, zt_tmodel* existing, const zt_tmodel& loaded)
{
    zt_tmodel* model = existing;
    if (model != nullptr) {
        // The old skin, groups and field must go before their pointers are overwritten below, or
        // nothing could free them any more.
        zt_base_freemodelcontent(base, model);
    } else {
        // The count before the insertion is the index of the new cell: with 3 models it is 3.
        // Finding no model there means the insertion failed.
        const int32_t count = zt_base_getnbmodel(base);
        zt_base_insertmodel(base, loaded.name);
        model = zt_base_getindexedmodel(base, count);
        if (model == nullptr)
            return nullptr;
    }
    // Copied member by member instead of as a whole record, so members not listed here, such as
    // the handle, keep what the cell has.
    zt_str_copy(model->name, loaded.name);
    model->flag = loaded.flag;
    model->dynamiclighttype = loaded.dynamiclighttype;
    model->colcylinderradius = loaded.colcylinderradius;
    model->colcylinderheight = loaded.colcylinderheight;
    model->mass = loaded.mass;
    // From here on the cell owns the skin, field and groups. The loaded record has the same
    // pointers and must not be freed after this.
    model->skin = loaded.skin;
    model->field = loaded.field;
    model->nbgroupanim = loaded.nbgroupanim;
    model->groupanim = loaded.groupanim;
    return model;
}

// ---------------------------------------------------------------------------------------------
// Writing.

void writegroups(int file, const zt_tmodel* model)
{
    // Must match readgroups step by step: group count, then name, entry count and entries for
    // each. It is written even with no groups, because the reader demands "GANI".
    zt_filechunck_openwrite(file, "GANI");
    zt_filechunck_writeint(file, model->nbgroupanim);
    for (int32_t i = 0; i < model->nbgroupanim; i++) {
        const zt_tgroupanim& group = model->groupanim[i];
        zt_filechunck_writepackedstring(file, group.name);
        zt_filechunck_writeint(file, group.nbanim);
        for (int32_t k = 0; k < group.nbanim; k++)
            zt_filechunck_writeint(file, group.anim[k]);
    }
    zt_filechunck_close(file);
}

void setflag(zt_tmodel* model, uint32_t bit, bool on)
{
    if (model == nullptr)
        return;
    if (on)
        model->flag |= bit;
    else
        model->flag &= ~bit;
}

int getflag(const zt_tmodel* model, uint32_t bit) { return model != nullptr && (model->flag & bit) != 0 ? 1 : 0; }
} // namespace

// ---------------------------------------------------------------------------------------------
// Files.

zt_tmodel* zt_model_load(zt_tbase* base, const char* filename)
{
    if (base == nullptr)
        return nullptr;
    int size = 0;
    // The size found here becomes the end of the search range, so the "MDEL" chunk may fill the
    // whole file.
    const int file = zt_filechunck_openfile(filename, &size);
    if (file < 0)
        return nullptr;
    zt_tmodel* model = zt_model_loadchunck(base, file, size, 0);
    zt_file_close(file);
    return model;
}

// The model is read whole before the base changes, so a model that fails to read leaves the
// base as it was, a same-named model included.
zt_tmodel* zt_model_loadchunck(zt_tbase* base, int file, int end, int start)
{
    if (base == nullptr)
        return nullptr;
    // Comes before the chunk is looked for, so handles taken earlier must be fetched anew even
    // after a load that fails. Placing a model may also move the array the handles point into.
    zt_base_dropmodelhandles(base);
    if (zt_filechunck_openread(file, end, "MDEL", start) < 0) {
        zt_winbox_printcolorconsol("zt_model_loadchunk() error: [MDEL] not found!", kColour);
        return nullptr;
    }
    // The reader is needed to find the version in the first place, so it starts with 0 and is
    // completed on the next line.
    treader r = {file, end, 0};
    r.version = readversion(r);
    zt_tworld3d* world = zt_base_getworld3d(base);
    zt_tmodel loaded = {};
    zt_tmodel* model = nullptr;
    const auto name = [&] { return readname(r, loaded.name); };
    // The name is read first, because it decides which model's values are the starting values for
    // the rest.
    if (readchild(r, "NAME", name, true)) {
        // A model of the same name keeps the values that the chunk leaves out.
        zt_tmodel* existing = zt_base_getnamedmodel(base, loaded.name);
        // The skin, groups and field are not taken over: a chunk without them gives a model
        // without them, even over a model that had them.
        if (existing != nullptr) {
            loaded.flag = existing->flag;
            loaded.dynamiclighttype = existing->dynamiclighttype;
            loaded.colcylinderradius = existing->colcylinderradius;
            loaded.colcylinderheight = existing->colcylinderheight;
            loaded.mass = existing->mass;
        }
        if (readbody(r, world, loaded))
            model = place(base, existing, loaded);
        // No model means the loaded parts were never handed to a cell, so they are still ours to
        // free. This covers a failed body and a failed insertion.
        if (model == nullptr)
            zt_base_freemodelcontent(base, &loaded);
    }
    zt_filechunck_close(file);
    return model;
}

int zt_model_save(zt_tmodel* model, const char* filename)
{
    if (model == nullptr)
        return -1;
    return zt_filechunck_savefile(filename, [&](int file) { zt_model_savechunck(model, file); });
}

int zt_model_savechunck(zt_tmodel* model, int file)
{
    if (model == nullptr)
        return 0;
    zt_filechunck_openwrite(file, "MDEL");
    // The reader picks its layout by this number, so the packed names and the mass below must go
    // with the current version. A change of layout needs a new limit in the reader too.
    zt_filechunck_writeintchunck(file, "VERS", zt_quindral_getversion());
    zt_filechunck_writepackedstringchunck(file, "NAME", model->name);
    zt_filechunck_writeintchunck(file, "FLAG", static_cast<int>(model->flag));
    zt_filechunck_writeintchunck(file, "DYNL", model->dynamiclighttype);
    zt_filechunck_openwrite(file, "CYLD");
    zt_filechunck_writefloat(file, model->colcylinderradius);
    zt_filechunck_writefloat(file, model->colcylinderheight);
    zt_filechunck_writeint(file, model->mass);
    zt_filechunck_close(file);
    zt_skin_savechunck(model->skin, file);
    writegroups(file, model);
    // A model without a field gets no "FIEL" chunk, which readrecord takes as no field.
    if (model->field != nullptr)
        zt_field_savechunck(model->field, file);
    zt_filechunck_close(file);
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Accessors.

void* zt_model_getparentclass(zt_tmodel* model) { return model != nullptr ? model->parentclass : nullptr; }

// Stores the pair without deleting a handle already there. The null test also covers a handle
// built around no model.
void zt_model_setparentclass(zt_tmodel* model, void* handle, void (*free)(void* handle))
{
    if (model == nullptr)
        return;
    model->parentclass = handle;
    model->parentclassfree = free;
}

zt_tfield* zt_model_getfield(zt_tmodel* model) { return model != nullptr ? model->field : nullptr; }

// A plain store: the previous field is not freed, and null takes the field away from the model.
void zt_model_setfield(zt_tmodel* model, zt_tfield* field)
{
    if (model != nullptr)
        model->field = field;
}

char* zt_model_getname(zt_tmodel* model) { return model != nullptr ? model->name : nullptr; }

void zt_model_setname(zt_tmodel* model, const char* name)
{
    if (model != nullptr && name != model->name)
        zt_str_copy(model->name, name);
}

zt_tskin* zt_model_getskin(zt_tmodel* model) { return model != nullptr ? model->skin : nullptr; }

int32_t zt_model_getdynamiclighttype(zt_tmodel* model) { return model != nullptr ? model->dynamiclighttype : 0; }

void zt_model_setdynamiclighttype(zt_tmodel* model, int32_t type)
{
    if (model != nullptr)
        model->dynamiclighttype = type;
}

void zt_model_setflagmirrorcolcylinder(zt_tmodel* model) { setflag(model, ZT_MODEL_FLAGMIRRORCOLCYLINDER, true); }
void zt_model_unsetflagmirrorcolcylinder(zt_tmodel* model) { setflag(model, ZT_MODEL_FLAGMIRRORCOLCYLINDER, false); }
int zt_model_getflagmirrorcolcylinder(zt_tmodel* model) { return getflag(model, ZT_MODEL_FLAGMIRRORCOLCYLINDER); }
void zt_model_setflagdynamiccollision(zt_tmodel* model) { setflag(model, ZT_MODEL_FLAGDYNAMICCOLLISION, true); }
void zt_model_unsetflagdynamiccollision(zt_tmodel* model) { setflag(model, ZT_MODEL_FLAGDYNAMICCOLLISION, false); }
int zt_model_getflagdynamiccollision(zt_tmodel* model) { return getflag(model, ZT_MODEL_FLAGDYNAMICCOLLISION); }
// Takes the switch as a number, any non-zero value being on, where the flags above have a set and
// an unset function.
void zt_model_setflagdynamicgeom(zt_tmodel* model, int on) { setflag(model, ZT_MODEL_FLAGDYNAMICGEOM, on != 0); }
int zt_model_getflagdynamicgeom(zt_tmodel* model) { return getflag(model, ZT_MODEL_FLAGDYNAMICGEOM); }
void zt_model_setflagnostaticgeom(zt_tmodel* model, int on) { setflag(model, ZT_MODEL_FLAGNOSTATICGEOM, on != 0); }
int zt_model_getflagnostaticgeom(zt_tmodel* model) { return getflag(model, ZT_MODEL_FLAGNOSTATICGEOM); }

int32_t zt_model_getmass(zt_tmodel* model) { return model != nullptr ? model->mass : 0; }

// Values outside the range go to its nearest end: -5 becomes 0, 300 becomes 255.
void zt_model_setmass(zt_tmodel* model, int32_t mass)
{
    if (model != nullptr)
        model->mass = std::clamp(mass, 0, kMaxMass);
}

// ---------------------------------------------------------------------------------------------
// Skin and animations.

void zt_model_insertskin(zt_tbase* base, zt_tmodel* model, zt_tscn3d* scene)
{
    replaceskin(base, model, scene, zt_skin_setscn3d);
}

void zt_model_insertskinlod(zt_tmodel* model, zt_tbase* base, zt_tscn3d* scene)
{
    // The lambda is there to put the arguments in the order that zt_skin_generatelod takes.
    replaceskin(base, model, scene, [](zt_tworld3d* world, zt_tskin* skin, zt_tscn3d* levels) {
        zt_skin_generatelod(skin, world, levels);
    });
}

void zt_model_deleteskin(zt_tbase* base, zt_tmodel* model)
{
    zt_tworld3d* world = zt_base_getworld3d(base);
    // Without a world nothing can be freed, so the model keeps its skin and groups.
    if (model == nullptr || world == nullptr)
        return;
    // The scenes go while the skin still names them, then the skin itself.
    zt_skin_freescn3d(world, model->skin);
    zt_skin_free(world, model->skin);
    model->skin = nullptr;
    // The group entries are indices into the animations of the skin just freed, so they mean
    // nothing any more.
    zt_model_freegroupanim(model);
}

void zt_model_insertanim(zt_tmodel* model, zt_tscn3d* scene, const char* name)
{
    // A scene that the skin holds must not reach the free at the end, or the skin would be left
    // with a dead pointer.
    if (model != nullptr && ownscene(model, scene))
        return;
    // The skin needs its scene at level 0 before it can take an animation. The scene passed in is
    // freed below in either case, so the caller must not use it again.
    if (model != nullptr && zt_skin_getscn3d(model->skin, 0) != nullptr)
        zt_skin_insertanim(model->skin, scene, name);
    zt_scn3d_free(scene);
}

void zt_model_replaceanim(zt_tmodel* model, zt_tscn3d* scene, int32_t index, const char* name)
{
    if (scene == nullptr || (model != nullptr && ownscene(model, scene)))
        return;
    if (model != nullptr)
        zt_skin_replaceanim(model->skin, index, scene, name);
    zt_scn3d_free(scene);
    // Run after the replacement, so that the entries are held against the number of animations the
    // model has now.
    if (model != nullptr)
        zt_model_checkgroupanim(model);
}

// Entries of the removed animation go, entries above it move down one; an index that removed
// no animation leaves the groups as they are.
void zt_model_deleteanim(zt_tmodel* model, int32_t index)
{
    if (model == nullptr)
        return;
    // The counts before and after show whether an animation was really removed; without this, a
    // bad index would shift the entries for nothing.
    const int32_t before = zt_skin_getnbanim(model->skin);
    zt_skin_deleteanim(model->skin, index);
    const int32_t after = zt_skin_getnbanim(model->skin);
    if (after == before)
        return;
    if (after == 0) {
        zt_model_freegroupanim(model);
        return;
    }
    // Deleting animation 2 turns the entries {1, 2, 4} into {1, 3}, so each remaining entry names
    // the same animation as before.
    filtergroups(model, [index](int32_t& entry) {
        if (entry == index)
            return false;
        if (entry > index)
            entry--;
        return true;
    });
    // Drops what still lies outside the valid range after the shift, for instance entries that
    // were too high already.
    zt_model_checkgroupanim(model);
}

void zt_model_cloneanim(zt_tmodel* source, zt_tmodel* destination)
{
    // A model cloned into itself must stop here: freeing the destination's groups below would
    // empty the source before it is copied.
    if (source == nullptr || destination == nullptr || source == destination)
        return;
    zt_skin_cloneanim(source->skin, destination->skin);
    zt_model_freegroupanim(destination);
    copygroups(source, destination);
}

// ---------------------------------------------------------------------------------------------
// Collision cylinder.

void zt_model_autocol3dcylinder(zt_tmodel* model, zt_tscn3d* scene)
{
    if (model == nullptr || scene == nullptr)
        return;
    float minx = 0.0f, maxx = 0.0f, miny = 0.0f, maxy = 0.0f, minz = 0.0f, maxz = 0.0f;
    zt_scn3d_calculatebox(scene, &minx, &maxx, &miny, &maxy, &minz, &maxz);
    // The greatest reach along one axis, not along the diagonal. A box from -3 to 2 in x and -1 to
    // 4 in z gives 4, stored as 4.5 with the margin.
    const float radius = std::max({0.0f, std::fabs(minx), std::fabs(maxx), std::fabs(minz), std::fabs(maxz)});
    const float height = std::max({0.0f, std::fabs(miny), std::fabs(maxy)});
    // With 2 below the origin the limit is 0.5: a top at 0.4 leaves the flag off, a top at 1 sets
    // it. A scene wholly at or above the origin sets it as well.
    const bool mirror = miny >= 0.0f || (maxy >= 0.0f && std::fabs(maxy) > kMirrorShare * std::fabs(miny));
    setflag(model, ZT_MODEL_FLAGMIRRORCOLCYLINDER, mirror);
    model->colcylinderradius = radius + kCylinderMargin;
    model->colcylinderheight = height + kCylinderMargin;
}

void zt_model_getcolcylinder(zt_tmodel* model, float* height, float* radius)
{
    // A null model leaves both out-values untouched, so the caller should set them beforehand.
    // Height comes first here, while the file has the radius first.
    if (model == nullptr)
        return;
    *height = model->colcylinderheight;
    *radius = model->colcylinderradius;
}

// Stores the values as given; the margin belongs to the automatic measurement alone.
void zt_model_setcolcylinder(zt_tmodel* model, float height, float radius)
{
    if (model == nullptr)
        return;
    model->colcylinderheight = height;
    model->colcylinderradius = radius;
}

// ---------------------------------------------------------------------------------------------
// Group animations.

void zt_model_insertgroupanim(zt_tmodel* model, const char* name, int32_t anim)
{
    // The upper limit is the host's count when it serves the skin, so an animation may be valid
    // here that the skin itself does not have.
    if (model == nullptr || name == nullptr || anim < 0 || anim >= animcount(model))
        return;
    const int32_t index = zt_model_getnamedgroupanim(model, name);
    if (index >= 0) {
        zt_tgroupanim& group = model->groupanim[index];
        // Reaching the end of the search means the animation is not in the group yet; one already
        // there is not added twice.
        if (std::find(group.anim, group.anim + group.nbanim, anim) == group.anim + group.nbanim)
            appendentry(group, anim);
        return;
    }
    zt_tgroupanim* group =
        zt_array_insertcell(&model->nbgroupanim, &model->groupanim, model->nbgroupanim, kFile, __LINE__);
    if (group == nullptr)
        return;
    zt_str_copy(group->name, name);
    // A group is not kept without entries. The new one was appended, so it is the last cell and
    // can be deleted by that index.
    if (appendentry(*group, anim) == nullptr)
        deletegroup(model, model->nbgroupanim - 1);
}

void zt_model_deletegroupanim(zt_tmodel* model, const char* name, int32_t anim)
{
    if (model == nullptr || name == nullptr)
        return;
    for (int32_t i = 0; i < model->nbgroupanim; i++) {
        zt_tgroupanim& group = model->groupanim[i];
        int32_t* entry = std::find(group.anim, group.anim + group.nbanim, anim);
        // Goes on past a same-named group that lacks the animation, so a later group of that name
        // can still match.
        if (!samename(group.name, name) || entry == group.anim + group.nbanim)
            continue;
        // The distance from the start of the array is the entry's index. One entry is removed per
        // call, then the search ends, since the cells may have moved.
        zt_array_deletecell(&group.nbanim, &group.anim, int32_t(entry - group.anim), kFile, __LINE__);
        if (group.nbanim == 0)
            deletegroup(model, i);
        return;
    }
}

void zt_model_freegroupanim(zt_tmodel* model)
{
    if (model != nullptr)
        freegroups(&model->nbgroupanim, &model->groupanim);
}

int32_t zt_model_getnbgroupanim(zt_tmodel* model) { return model != nullptr ? model->nbgroupanim : 0; }

// The pointer leads into the group array, so it holds only until a group is inserted or deleted.
zt_tgroupanim* zt_model_getindexedgroupanim(zt_tmodel* model, int32_t index)
{
    return model != nullptr && index >= 0 && index < model->nbgroupanim ? &model->groupanim[index] : nullptr;
}

int32_t zt_model_getnamedgroupanim(zt_tmodel* model, const char* name)
{
    // The null tests sit in the loop condition, so a null model or name runs no turn and answers
    // -1 like a name not found.
    for (int32_t i = 0; model != nullptr && name != nullptr && i < model->nbgroupanim; i++)
        if (samename(model->groupanim[i].name, name))
            return i;
    return -1;
}

char* zt_model_getgroupanimname(zt_tmodel* model, int32_t index)
{
    zt_tgroupanim* group = zt_model_getindexedgroupanim(model, index);
    return group != nullptr ? group->name : nullptr;
}

int32_t zt_model_getgroupanimnbanim(zt_tmodel* model, int32_t index)
{
    const zt_tgroupanim* group = zt_model_getindexedgroupanim(model, index);
    return group != nullptr ? group->nbanim : 0;
}

int32_t zt_model_getgroupanimindexanim(zt_tmodel* model, int32_t index, int32_t entry)
{
    const zt_tgroupanim* group = zt_model_getindexedgroupanim(model, index);
    // The 0 for a bad index is also a valid animation number; check zt_model_getgroupanimnbanim
    // first to tell them apart.
    return group != nullptr && entry >= 0 && entry < group->nbanim ? group->anim[entry] : 0;
}

int32_t zt_model_getrandomgroupanim(zt_tmodel* model, int32_t index)
{
    const zt_tgroupanim* group = zt_model_getindexedgroupanim(model, index);
    // An empty group must leave here, as the remainder below would divide by zero.
    if (group == nullptr || group->nbanim <= 0)
        return 0;
    const uint32_t r = zt_sys_getrandom() & 0x7FFFFFFFu;
    // Answers the animation number, not the position in the group: with 17 drawn and 5 entries,
    // position 2 is used and its entry returned.
    return group->anim[r % uint32_t(group->nbanim)];
}

void zt_model_checkgroupanim(zt_tmodel* model)
{
    if (model == nullptr)
        return;
    // Asked once before the walk, since removing group entries does not change the number of
    // animations. A count of 0 removes all groups.
    const int32_t count = animcount(model);
    filtergroups(model, [count](int32_t& entry) { return entry >= 0 && entry < count; });
}

// ---------------------------------------------------------------------------------------------
// Handle class.

zt_model::zt_model(zt_tmodel* model) : record(model) { zt_model_setparentclass(model, this, &zt_model::deleteclass); }

// A handle deleted by its user no longer answers for the record, which would otherwise delete
// it a second time.
zt_model::~zt_model()
{
    // The record is touched only if it still names this handle; a different handle set since then
    // stays in place.
    if (zt_model_getparentclass(record) == this)
        zt_model_setparentclass(record, nullptr, nullptr);
}

// Being noexcept, it may answer null, and the new expression then skips the constructor and yields
// null.
void* zt_model::operator new(size_t size) noexcept
{
    return zt_mem_clearallocdebug(static_cast<unsigned int>(size), kHandleFile, __LINE__);
}

void zt_model::operator delete(void* handle)
{
    if (handle != nullptr)
        zt_mem_deallocdebug(handle, kHandleFile, __LINE__);
}

// The cast is needed so that delete runs the destructor, which also clears the record's handle and
// callback.
void zt_model::deleteclass(void* handle) { delete static_cast<zt_model*>(handle); }

zt_model* zt_model::getmodel(zt_tmodel* model)
{
    if (model == nullptr)
        return nullptr;
    // The stored pointer is cast without a check, so a model's handle must be a zt_model and
    // nothing else.
    if (void* handle = zt_model_getparentclass(model))
        return static_cast<zt_model*>(handle);
    // The constructor registers the new handle in the record, so the next call finds it and
    // returns the same one.
    return new zt_model(model);
}

zt_skin* zt_model::getskin() const
{
    zt_tskin* skin = zt_model_getskin(record);
    if (skin == nullptr)
        return nullptr;
    // Reuses the handle the skin already has, so that one skin does not get a second handle on
    // each call.
    if (void* handle = zt_skin_getparentclass(skin))
        return static_cast<zt_skin*>(handle);
    return new zt_skin(skin);
}

zt_model* zt_model::load(zt_base* base, const char* filename)
{
    // A load that fails gives a null model, which getmodel turns into a null handle. Otherwise the
    // caller gets a handle that the record owns.
    return getmodel(zt_model_load(base != nullptr ? base->getbaseclass() : nullptr, filename));
}

void zt_model::insertskin(zt_base* base, zt_scn3d* scene)
{
    // Null handles are passed on as null records, so the checks in replaceskin decide: without a
    // base the scene record is freed, unless the skin already holds it.
    zt_model_insertskin(base != nullptr ? base->getbaseclass() : nullptr, record,
                        scene != nullptr ? scene->getbaseclass() : nullptr);
}
