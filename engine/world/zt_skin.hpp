// Animated models ("skins"): the drawable body of a level model. A skin holds up to three scenes,
// one per level of detail (0 the most detailed), the welds that glue neighbouring mesh objects of
// a level back together after they were animated, and a table of named animations that lie end
// to end in the key tracks of the level-0 scene. Skins live beside a world, which owns the
// pictures of their materials: scenes enter a skin through zt_world3d_updatescn3d and leave it
// through zt_world3d_freescn3d. Files hold a skin as one "SKIN" chunk.
#pragma once
#include <cstddef>
#include <cstdint>

struct zt_tscn3d;
struct zt_tobj3d;
struct zt_tworld3d;
struct zt_txarray;
struct zt_tvek;
struct zt_teng3dmatrix;
class zt_scn3d;

constexpr int ZT_SKIN_NBLOD = 3;
constexpr int ZT_SKIN_NAMESIZE = 512;

// Flag word of a skin.
constexpr uint32_t ZT_SKIN_CLONEANIM = 1; // key tracks and animation table taken from another skin

// Event flags of zt_skin_updateanim.
constexpr int ZT_SKIN_EVENTFRAME = 2; // the event frame was reached
constexpr int ZT_SKIN_EVENTEND = 4;   // the end was reached and the counter wrapped

// One point pair of a weld: the destination point follows the source point.
struct zt_tskinvertexlink
{
    int32_t src;
    int32_t dst;
};

// A destination mesh object whose points follow points of a source object of the same scene.
struct zt_tskinweld
{
    int32_t srcobj3d;
    int32_t dstobj3d;
    zt_txarray* vertexlink; // cells of zt_tskinvertexlink; null until the first link
};

// A named animation: frames start .. start + size - 1 of the level-0 key tracks.
struct zt_tskinanim
{
    char name[ZT_SKIN_NAMESIZE];
    int32_t blend;     // 0 to 3: how a switch to or from it blends
    int32_t blendanim; // the animation whose first frame a switch to it blends from; -1: the one playing
    int32_t start;     // the sum of the sizes of the animations before it
    int32_t size;
    int32_t event; // event frame, counted from start
};

struct zt_tskin
{
    void* parentclass;
    void (*parentclassfree)(void* parentclass);
    uint32_t flag;
    zt_tscn3d* scn3d[ZT_SKIN_NBLOD]; // owned; null where the level is absent
    int32_t nbweld[ZT_SKIN_NBLOD];
    zt_tskinweld* weld[ZT_SKIN_NBLOD]; // growable arrays
    int32_t nbanim;
    zt_tskinanim* anim; // growable array
};

// ---------------------------------------------------------------------------------------------
// Records and files. A null record, a level outside 0..2 or an index outside the table makes
// every operation do nothing and answer 0 (null) unless said otherwise.
zt_tskin* zt_skin_new();
// The skin of the first "SKIN" (else "WMDL") chunk from start; null for a null world, a missing
// or empty chunk. Scenes read are matched against the world's materials.
zt_tskin* zt_skin_loadchunck(zt_tworld3d* world, int file, int end, int start);
// Writes the "SKIN" chunk; an empty one for a null skin.
void zt_skin_savechunck(zt_tskin* skin, int file);
// Frees the skin and everything it owns, its scenes through the world; its handle is deleted.
void zt_skin_free(zt_tworld3d* world, zt_tskin* skin);
// A deep copy without handle.
zt_tskin* zt_skin_copy(const zt_tskin* skin);
// Repairs the scenes and holds every weld's object and point indices to its scene.
void zt_skin_check(zt_tskin* skin);
// Levels 1 and 2 borrow the level-0 key tracks and every level scene is installed in the world;
// uninstall gives the tracks back.
void zt_skin_install(zt_tworld3d* world, zt_tskin* skin);
void zt_skin_uninstall(zt_tworld3d* world, zt_tskin* skin);
// Builds the levels and welds of a skin without scene from one imported scene, which the skin
// takes (nothing, and the caller keeps the scene, when the skin already has a level-0 scene).
void zt_skin_setscn3d(zt_tworld3d* world, zt_tskin* skin, zt_tscn3d* scene);
// Frees the scenes, welds and animation table; the record and its handle stay.
void zt_skin_freescn3d(zt_tworld3d* world, zt_tskin* skin);
zt_tscn3d* zt_skin_getscn3d(const zt_tskin* skin, int32_t lod);
void* zt_skin_getparentclass(const zt_tskin* skin);
void zt_skin_setparentclass(zt_tskin* skin, void* handle, void (*free)(void* handle));

// ---------------------------------------------------------------------------------------------
// Levels of detail and welds.
// Makes levels 1 and 2 from a scene of level-0 objects by welding copies down to a half and a
// quarter of its faces, then assembles the skin from it (zt_skin_setscn3d). A scene that already
// names lower levels is assembled as it is. Without skin or world the scene is freed.
void zt_skin_generatelod(zt_tskin* skin, zt_tworld3d* world, zt_tscn3d* scene);
// Removes one level; the levels above move down. Removing level 0 hands its key tracks to the
// same-named objects of level 1.
void zt_skin_freelod(zt_tworld3d* world, zt_tskin* skin, int32_t lod);
// Welds to the object every other object of the level whose points lie within the welding size
// of its points; nothing when the object is already a weld destination. depth is not used.
void zt_skin_makeweld(zt_tskin* skin, int32_t lod, int32_t obj, int32_t depth);
// Removes every weld whose destination is the object.
void zt_skin_deleteweld(zt_tskin* skin, int32_t lod, int32_t obj);
int32_t zt_skin_getnbweld(const zt_tskin* skin, int32_t lod);

// ---------------------------------------------------------------------------------------------
// Animation table. Editing the frames needs a level-0 scene and is refused on a skin whose
// tracks are another skin's (ZT_SKIN_CLONEANIM).
// Appends the scene's frames at the end of the level-0 tracks as a new animation; the caller
// frees the scene.
void zt_skin_insertanim(zt_tskin* skin, zt_tscn3d* scene, const char* name);
void zt_skin_replaceanim(zt_tskin* skin, int32_t index, zt_tscn3d* scene, const char* name);
void zt_skin_deleteanim(zt_tskin* skin, int32_t index);
// Halves the frames of one animation of at least 3 frames.
void zt_skin_optimizeanim(zt_tskin* skin, int32_t index);
// Levels 1 and 2 borrow the key tracks of the same-named level-0 objects.
void zt_skin_clonelodanim(zt_tskin* skin);
// The destination drops its animations and borrows the source's level-0 key tracks and a copy of
// its animation table; uncloneanim gives the tracks back and drops the table.
void zt_skin_cloneanim(zt_tskin* source, zt_tskin* destination);
void zt_skin_uncloneanim(zt_tskin* skin);

// Counters: the level-0 scene's quaternion speed (its morph speed when that is 0) times the
// counter, shifted right by 16, is the frame.
// The counter at the animation's first frame.
uint32_t zt_skin_initanim(const zt_tskin* skin, int32_t index);
// Keeps the counter, already advanced by the caller, inside the animation; the event flags.
int zt_skin_updateanim(const zt_tskin* skin, int32_t index, uint32_t previous, uint32_t* counter);
// The starting blend factor of a switch (1.0: the new animation alone).
float zt_skin_initanimblend(const zt_tskin* skin, int32_t from, int32_t to);
// The animation a switch blends from: next's blendanim, else current; next for bad indices.
int32_t zt_skin_initanimblendanim(const zt_tskin* skin, int32_t current, int32_t next);

int32_t zt_skin_getnbanim(const zt_tskin* skin);
// The first animation so named, without regard to case; -1 when none.
int32_t zt_skin_getnamedanim(const zt_tskin* skin, const char* name);
char* zt_skin_getanimname(zt_tskin* skin, int32_t index);
void zt_skin_setanimname(zt_tskin* skin, int32_t index, const char* name);
int32_t zt_skin_getanimstart(const zt_tskin* skin, int32_t index);
int32_t zt_skin_getanimsize(const zt_tskin* skin, int32_t index);
int32_t zt_skin_getanimblend(const zt_tskin* skin, int32_t index);
void zt_skin_setanimblend(zt_tskin* skin, int32_t index, int32_t blend);
// -1 for a null skin or a bad index; the setter stores -1 for a value outside -1..nbanim - 1.
int32_t zt_skin_getanimblendanim(const zt_tskin* skin, int32_t index);
void zt_skin_setanimblendanim(zt_tskin* skin, int32_t index, int32_t blendanim);

// ---------------------------------------------------------------------------------------------
// Per-frame processing: poses the scene of one level for one actor and hands it to the pipeline.
// Modes: 0 world space, 1 screen, 2 screen and drawn, 3 screen without blending, all at the
// skin's own position; 4, 5, 6 the same three hung on the attach object of the attach skin's
// scene at the attach level; 7 draws the scene as last posed. A blend factor below 1.0 weighs the
// pose at the counter against the pose at the blend counter. The parent matrix may be null.
void zt_skin_process(zt_tskin* skin, zt_tworld3d* world, int32_t lod, float x, float y, float z, int32_t ax,
                     int32_t ay, int32_t az, const zt_teng3dmatrix* parent, zt_tskin* attachskin, int32_t attachlod,
                     zt_tobj3d* attachobj, uint32_t counter, uint32_t blendcounter, float blend, int32_t mode);

// Script functions.
int zt_skin_ginstall(zt_tvek* vekclass);

// Helpers the module's files share.
// Frees the welds of a level and their links.
void zt_skin_freeweld(zt_tskin* skin, int32_t lod);
// The objects of level 1 or 2 drop the key tracks they borrow from level-0 objects (nothing is
// freed), so that only level 0 frees them.
void zt_skin_dropborrowedanim(zt_tskin* skin, int32_t lod);
// Freeing level 0: each level-0 object hands its key tracks to the first same-named object of
// level 1 and keeps none; tracks of levels 1 and 2 borrowed from the rest are dropped.
void zt_skin_handanim(zt_tskin* skin);
// The level (0 to 2) that the prefix of an object name gives, kind receiving its role (0 "lvod",
// 1 "weld", 2 "mrph"); -1 for a name without such a prefix.
int32_t zt_skin_getprefixlod(const char* name, int32_t* kind);

// ---------------------------------------------------------------------------------------------
// Handle class: one pointer to the record. The record owns the handle (it deletes it when it is
// freed); deleting the handle never frees the record.
class zt_skin
{
public:
    explicit zt_skin(zt_tskin* skin);
    ~zt_skin();
    zt_skin(const zt_skin&) = delete;
    zt_skin& operator=(const zt_skin&) = delete;
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* handle);
    // The free callback of the records; null is ignored.
    static void deleteclass(void* handle);
    zt_tskin* getbaseclass() const { return record; }
    // The scene's handle: the one it has, else a new one; null when the level has no scene.
    zt_scn3d* getscn3d(int32_t lod) const;
    int32_t getnbanim() const { return zt_skin_getnbanim(record); }
    int32_t getnamedanim(const char* name) const { return zt_skin_getnamedanim(record, name); }
    char* getanimname(int32_t index) const { return zt_skin_getanimname(record, index); }
    int32_t getanimstart(int32_t index) const { return zt_skin_getanimstart(record, index); }
    int32_t getanimsize(int32_t index) const { return zt_skin_getanimsize(record, index); }
    int32_t getanimblendanim(int32_t index) const { return zt_skin_getanimblendanim(record, index); }

private:
    zt_tskin* record;
};
