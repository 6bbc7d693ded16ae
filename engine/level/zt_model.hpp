// Models: the shared description that the actors of a level are instances of. A model holds a
// name, the animated model (skin) with its levels of detail and named animations, named groups of
// animations, a collision cylinder, a mass, a flag word, a dynamic light type and a user field.
// Models are cells of the level base's model array, so their addresses change whenever the base
// inserts, deletes or reads a model. Files hold a model as one "MDEL" chunk.
//
// A null model makes every operation do nothing; getters answer 0 (or null) and leave their
// out-parameters untouched, zt_model_getnamedgroupanim answers -1.
#pragma once
#include <cstddef>
#include <cstdint>

struct zt_tbase;
struct zt_tfield;
struct zt_tskin;
struct zt_tscn3d;
struct zt_tvek;

constexpr int ZT_MODEL_NAMESIZE = 512;

// Flag word of a model.
constexpr uint32_t ZT_MODEL_FLAGMIRRORCOLCYLINDER = 1; // the collision cylinder reaches both ways along y
constexpr uint32_t ZT_MODEL_FLAGCOLCYLINDER = 2;       // actors collide with the base tests as a cylinder
constexpr uint32_t ZT_MODEL_FLAGDYNAMICCOLLISION = 4;  // other actors collide with this model's meshes
constexpr uint32_t ZT_MODEL_FLAGDYNAMICGEOM = 8;
constexpr uint32_t ZT_MODEL_FLAGNOSTATICGEOM = 16;

// A named set of animation indices of the model's skin, from which an actor may pick one.
struct zt_tgroupanim
{
    char name[ZT_MODEL_NAMESIZE];
    int32_t nbanim;
    int32_t* anim; // owned
};

struct zt_tmodel
{
    char name[ZT_MODEL_NAMESIZE];
    void* parentclass;
    void (*parentclassfree)(void* parentclass);
    uint32_t flag;
    int32_t index;    // position in the base's model array; written at install
    zt_tfield* field; // owned, or null
    zt_tskin* skin;   // owned, or null
    void* customskin; // set by scripts: the host's skin hooks serve the animations
    int32_t nbgroupanim;
    zt_tgroupanim* groupanim; // growable array, owned
    float colcylinderheight;  // extent along y from the model's origin
    float colcylinderradius;
    int32_t mass; // 0..255
    int32_t dynamiclighttype;
};

// ---------------------------------------------------------------------------------------------
// Files.
zt_tmodel* zt_model_load(zt_tbase* base, const char* filename);
// Reads the first "MDEL" chunk from start into a model of the base (a model of the same name is
// reused, else one is appended); the model, or null.
zt_tmodel* zt_model_loadchunck(zt_tbase* base, int file, int end, int start);
// 0 when the file is written, -1 when not (the old file stays).
int zt_model_save(zt_tmodel* model, const char* filename);
int zt_model_savechunck(zt_tmodel* model, int file);

// ---------------------------------------------------------------------------------------------
// Accessors.
void* zt_model_getparentclass(zt_tmodel* model);
void zt_model_setparentclass(zt_tmodel* model, void* handle, void (*free)(void* handle));
zt_tfield* zt_model_getfield(zt_tmodel* model);
// The previous field is not freed.
void zt_model_setfield(zt_tmodel* model, zt_tfield* field);
// The name is the record itself (its first field); setname cuts at 511 characters.
char* zt_model_getname(zt_tmodel* model);
void zt_model_setname(zt_tmodel* model, const char* name);
zt_tskin* zt_model_getskin(zt_tmodel* model);
int32_t zt_model_getdynamiclighttype(zt_tmodel* model);
void zt_model_setdynamiclighttype(zt_tmodel* model, int32_t type);
void zt_model_setflagmirrorcolcylinder(zt_tmodel* model);
void zt_model_unsetflagmirrorcolcylinder(zt_tmodel* model);
int zt_model_getflagmirrorcolcylinder(zt_tmodel* model);
void zt_model_setflagdynamiccollision(zt_tmodel* model);
void zt_model_unsetflagdynamiccollision(zt_tmodel* model);
int zt_model_getflagdynamiccollision(zt_tmodel* model);
int32_t zt_model_getmass(zt_tmodel* model);
// Held to 0..255.
void zt_model_setmass(zt_tmodel* model, int32_t mass);

// ---------------------------------------------------------------------------------------------
// Skin and animations. Scenes handed in are taken: freed whenever they are not kept.
void zt_model_insertskin(zt_tbase* base, zt_tmodel* model, zt_tscn3d* scene);
void zt_model_insertskinlod(zt_tmodel* model, zt_tbase* base, zt_tscn3d* scene);
// Frees the skin and every group animation.
void zt_model_deleteskin(zt_tbase* base, zt_tmodel* model);
void zt_model_insertanim(zt_tmodel* model, zt_tscn3d* scene, const char* name);
void zt_model_cloneanim(zt_tmodel* source, zt_tmodel* destination);
void zt_model_replaceanim(zt_tmodel* model, zt_tscn3d* scene, int32_t index, const char* name);
void zt_model_deleteanim(zt_tmodel* model, int32_t index);

// ---------------------------------------------------------------------------------------------
// Collision cylinder.
// The cylinder that holds the scene's box, plus 0.5 each way; sets or clears the mirror bit.
void zt_model_autocol3dcylinder(zt_tmodel* model, zt_tscn3d* scene);
void zt_model_getcolcylinder(zt_tmodel* model, float* height, float* radius);
void zt_model_setcolcylinder(zt_tmodel* model, float height, float radius);

// ---------------------------------------------------------------------------------------------
// Group animations.
void zt_model_insertgroupanim(zt_tmodel* model, const char* name, int32_t anim);
void zt_model_deletegroupanim(zt_tmodel* model, const char* name, int32_t anim);
void zt_model_freegroupanim(zt_tmodel* model);
int32_t zt_model_getnbgroupanim(zt_tmodel* model);
zt_tgroupanim* zt_model_getindexedgroupanim(zt_tmodel* model, int32_t index);
int32_t zt_model_getnamedgroupanim(zt_tmodel* model, const char* name);
char* zt_model_getgroupanimname(zt_tmodel* model, int32_t index);
int32_t zt_model_getgroupanimnbanim(zt_tmodel* model, int32_t index);
int32_t zt_model_getgroupanimindexanim(zt_tmodel* model, int32_t index, int32_t entry);
int32_t zt_model_getrandomgroupanim(zt_tmodel* model, int32_t index);
// Drops every entry not below the animation count and every group left empty.
void zt_model_checkgroupanim(zt_tmodel* model);

// Script functions.
int zt_model_ginstall(zt_tvek* vekclass);

// ---------------------------------------------------------------------------------------------
// Handle class: one pointer to the record. The record owns the handle (it deletes it when the
// base drops its model handles or frees the model); deleting the handle never frees the record.
class zt_skin;
class zt_base;
class zt_scn3d;

class zt_model
{
public:
    explicit zt_model(zt_tmodel* model);
    ~zt_model();
    zt_model(const zt_model&) = delete;
    zt_model& operator=(const zt_model&) = delete;
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* handle);
    // The free callback of the records; null is ignored.
    static void deleteclass(void* handle);
    // The model's handle: the one it has, else a new one; null for a null model.
    static zt_model* getmodel(zt_tmodel* model);
    zt_tmodel* getbaseclass() const { return record; }
    // Loads a model file into the base; the model's handle, null when the load failed.
    static zt_model* load(zt_base* base, const char* filename);
    // The model takes the scene as its skin (see zt_model_insertskin).
    void insertskin(zt_base* base, zt_scn3d* scene);
    void setdynamiclighttype(int32_t type) { zt_model_setdynamiclighttype(record, type); }
    void setflagdynamiccollision() { zt_model_setflagdynamiccollision(record); }
    void unsetflagdynamiccollision() { zt_model_unsetflagdynamiccollision(record); }
    void setname(const char* name) { zt_model_setname(record, name); }
    void freegroupanim() { zt_model_freegroupanim(record); }
    // The skin's handle: the one it has, else a new one; null when the model has no skin.
    zt_skin* getskin() const;

private:
    zt_tmodel* record;
};
