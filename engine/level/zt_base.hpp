// Level bases: the content database of one level. A base holds a world plus the models, actors,
// lights, shadow records, pictures (as materials), paths, path-finding graphs and event boxes
// placed in it, the level's own field and the packed compiled scripts that drive it. It is saved
// inside its world file: the world's "USER" chunk holds one "BASE" chunk, and the world's user
// pointer holds the base. Models, actors, lights and shadow records are held by value in growable
// arrays that move when they grow; the other records are held by pointer.
//
// A null base makes every operation do nothing and every getter answer 0 (null, 0.0) unless said
// otherwise. Operations meant for a base that is not installed report "Error, base is allready
// installed!" through the system assertion on an installed one, then go on.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

struct zt_tworld3d;
struct zt_tfield;
struct zt_tmodel;
struct zt_tactor;
struct zt_tlight;
struct zt_tmaterial3d;
struct zt_tbitmap;
struct zt_tpath;
struct zt_tpathfind;
struct zt_teventbox;
struct zt_tscn3d;
struct zt_tskin;
struct zt_txarray;
struct zt_tvek;

constexpr int ZT_BASE_NAMESIZE = 512;

// Flag word of a base.
constexpr uint32_t ZT_BASE_FLAGQUIT = 1;          // quit requested; cleared by the flush that reports it
constexpr uint32_t ZT_BASE_FLAGLOCK = 2;          // actor and projectile scripts, automata, animation stand still
constexpr uint32_t ZT_BASE_FLAGLOCKDISPLAY = 4;   // no dynamic content drawn, no immediate lights
constexpr uint32_t ZT_BASE_FLAGSHADOW = 8;        // shadows rendered
constexpr uint32_t ZT_BASE_FLAGAUTOMATDONE = 16;  // automata already run this frame
constexpr uint32_t ZT_BASE_FLAGFORCEDISPLAY = 32; // frame already drawn by force
constexpr uint32_t ZT_BASE_FLAGINSTALLED = 64;
constexpr uint32_t ZT_BASE_FLAGMANAGING = 128;

// A shadow record: a mesh object of a world sector that casts shadows from the shadow lights, or,
// with an empty object name, a sector-wide record that gives the sector's actors a shadow plane.
// Sector index, scene, object index and material index are resolved when the base starts.
struct zt_tbaseshadow
{
    char sectorname[ZT_BASE_NAMESIZE];
    char objname[ZT_BASE_NAMESIZE];
    char materialname[ZT_BASE_NAMESIZE];
    int32_t sectorindex;
    zt_tscn3d* scn3d; // the sector's scene, null when the record is not usable
    int32_t objindex; // -1 for none
    float pos[3];     // a point of the shadow plane
    int32_t ang[3];   // turn (0, -1, 0) into the plane's normal
    int32_t color[4]; // alpha, red, green, blue
    int32_t render;
    int32_t materialindex;
    float precision;
    float distancelod1; // from this camera distance the shadow falls on the plane
    float distancelod2; // from this camera distance there is no shadow
};

struct zt_tbase
{
    char name[ZT_BASE_NAMESIZE];
    uint32_t flag;
    int32_t quitcode; // returned once by the flush after a quit request
    void* parentclass;
    void (*parentclassfree)(void* parentclass);
    zt_tworld3d* world3d; // owned
    zt_tfield* field;     // owned, or null
    int32_t timer;        // level clock in milliseconds
    int32_t camerasector;
    float camerapos[3];
    int32_t cameraang[3]; // 8192 units per turn
    int32_t nbmodel;
    zt_tmodel* model; // growable arrays of records, owned
    int32_t nbactor;
    zt_tactor* actor;
    int32_t nblight;
    zt_tlight* light;
    int32_t nbshadow;
    zt_tbaseshadow* shadow;
    int32_t nbbitmap;
    zt_tmaterial3d** bitmap; // growable arrays of pointers, owned; one picture per material
    int32_t nbpath;
    zt_tpath** path;
    int32_t nbpathfind;
    zt_tpathfind** pathfind;
    zt_txarray* eventbox;       // cells of event box pointers; null until read or first inserted
    zt_txarray* projectile;     // actor records used as projectiles; installed bases only
    zt_txarray* projectilevar;  // cloned-variable buffers of projectiles
    zt_txarray* particle;       // particle cells
    zt_txarray* immediatelight; // light records launched for the current frame
    int32_t result;             // last result of the base class's "install" or "manage" label
    zt_tvek* link;              // the script classes loaded at install
    zt_tvek* baseclass;         // the class named "base", or null
    int32_t labelinstall;       // label addresses in baseclass, -1 when absent
    int32_t labeluninstall;
    int32_t labelmanage;
    int32_t labeldisplay2d;
    int32_t labeldisplay3d;
    int32_t labelmemorycardload;
    int32_t labelmemorycardsave;
    zt_txarray* message; // actor message cells
    int32_t vezsize;
    uint8_t* vez;       // packed compiled scripts, owned
    float distancelod1; // camera distances from which actors use skin levels 1 and 2
    float distancelod2;
    int32_t shadowplanecolor[4]; // alpha, red, green, blue
    int32_t shadowplanerender;
    int32_t shadowplanematerial;
    int32_t shadowcolor[4];
    int32_t shadowcollisionid;
    float shadowprecision;
    float shadowdistancelod1; // actor shadows on the world below, on a plane from here
    float shadowdistancelod2; // no actor shadow from here on
};

// ---------------------------------------------------------------------------------------------
// Records and files.
// A base holding a new empty world.
zt_tbase* zt_base_new();
// The base of a world file; null when the file has no world or the world no base.
zt_tbase* zt_base_load(const char* filename);
// Reader of the world's user chunk: reads the "BASE" chunk and makes the base the world's user
// pointer; 0, or -1 when there is no base chunk.
int zt_base_loadchunck(zt_tworld3d* world, int file, int end, int start);
// The base's world file with its BASE chunk; 0 when written, -1 when not (the old file stays).
int zt_base_save(zt_tbase* base, const char* filename);
// Writer of the world's user chunk: the "BASE" chunk of the base held as the world's user pointer.
void zt_base_savechunck(zt_tworld3d* world, int file);
// An installed base is uninstalled first.
void zt_base_free(zt_tbase* base);
// Repairs names and drops the actors whose model does not exist.
void zt_base_check(zt_tbase* base);
// Copies into base the content of other that base lacks.
void zt_base_merge(zt_tbase* base, zt_tbase* other);
void zt_base_setparentclass(zt_tbase* base, void* handle, void (*free)(void* handle));

// ---------------------------------------------------------------------------------------------
// Collections. Inserting, deleting or copying a model, actor or light first deletes the handles
// of every cell of that kind, since the cells may move. Look-ups by name ignore ASCII case and
// answer the first match; indices outside the range make an operation do nothing.
void zt_base_insertmodel(zt_tbase* base, const char* name);
// Deletes the model and its actors; the actors of later models follow their model's new index.
void zt_base_deletemodel(zt_tbase* base, int32_t index);
int32_t zt_base_getnbmodel(zt_tbase* base);
zt_tmodel* zt_base_getindexedmodel(zt_tbase* base, int32_t index);
zt_tmodel* zt_base_getnamedmodel(zt_tbase* base, const char* name);
// 0 also for a pointer that is no model cell of the base.
int32_t zt_base_getmodelindex(zt_tbase* base, const zt_tmodel* model);

// Nothing for a model index outside the base's models.
void zt_base_insertactor(zt_tbase* base, const char* name, int32_t modelindex, float x, float y, float z, int32_t ax,
                         int32_t ay, int32_t az);
void zt_base_deleteactor(zt_tbase* base, int32_t index);
// Appends a copy with its own copy of the field.
void zt_base_copyactor(zt_tbase* base, int32_t index);
int32_t zt_base_getnbactor(zt_tbase* base);
zt_tactor* zt_base_getindexedactor(zt_tbase* base, int32_t index);
zt_tactor* zt_base_getnamedactor(zt_tbase* base, const char* name);
// -1 for a pointer that is no actor cell of the base.
int32_t zt_base_getactorindex(zt_tbase* base, const zt_tactor* actor);

// A light with colour (0, 255, 255, 255) and radius 1000.0.
void zt_base_insertlight(zt_tbase* base, const char* name);
void zt_base_deletelight(zt_tbase* base, int32_t index);
void zt_base_freelight(zt_tbase* base);
int32_t zt_base_getnblight(zt_tbase* base);
zt_tlight* zt_base_getindexedlight(zt_tbase* base, int32_t index);
zt_tlight* zt_base_getnamedlight(zt_tbase* base, const char* name);
// Merges lights of the same flag word until at most maxlights remain.
void zt_base_optimizelight(zt_tbase* base, int32_t maxlights, float attenuation);
void zt_base_scalelight(zt_tbase* base, float factor);
// Adds one light to the current frame: a copy of light, or, without one, a light made of the
// other arguments. Nothing while the base is not installed.
void zt_base_launchimmediatelight(zt_tbase* base, zt_tlight* light, int32_t sector, float x, float y, float z,
                                  int32_t red, int32_t green, int32_t blue, float radius, uint32_t flags);

// The base takes the picture; a picture of the same name is replaced in its material.
void zt_base_insertbitmap(zt_tbase* base, zt_tbitmap* bitmap);
void zt_base_deletebitmap(zt_tbase* base, int32_t index);
void zt_base_freebitmap(zt_tbase* base);
int32_t zt_base_getnbbitmap(zt_tbase* base);
zt_tbitmap* zt_base_getindexedbitmap(zt_tbase* base, int32_t index);
zt_tbitmap* zt_base_getnamedbitmap(zt_tbase* base, const char* name);
// Index of the material holding the picture, 0 when none.
int32_t zt_base_getbitmapindex(zt_tbase* base, const zt_tbitmap* bitmap);
zt_tmaterial3d* zt_base_getindexedbitmapmaterial3d(zt_tbase* base, int32_t index);
zt_tmaterial3d* zt_base_getnamedbitmapmaterial3d(zt_tbase* base, const char* name);

// The base takes the path; a path of the same name is freed and replaced in its place.
void zt_base_insertpath(zt_tbase* base, zt_tpath* path);
void zt_base_deletepath(zt_tbase* base, int32_t index);
void zt_base_copypath(zt_tbase* base, int32_t index);
void zt_base_freepath(zt_tbase* base);
int32_t zt_base_getnbpath(zt_tbase* base);
zt_tpath* zt_base_getindexedpath(zt_tbase* base, int32_t index);
zt_tpath* zt_base_getnamedpath(zt_tbase* base, const char* name);

// The base takes the graph and appends it, whatever its name.
void zt_base_insertpathfind(zt_tbase* base, zt_tpathfind* graph);
void zt_base_deletepathfind(zt_tbase* base, int32_t index);
void zt_base_freepathfind(zt_tbase* base);
int32_t zt_base_getnbpathfind(zt_tbase* base);
zt_tpathfind* zt_base_getindexedpathfind(zt_tbase* base, int32_t index);
zt_tpathfind* zt_base_getnamedpathfind(zt_tbase* base, const char* name);

// The base takes the box; the list is made on the first insertion.
void zt_base_inserteventbox(zt_tbase* base, zt_teventbox* box);
void zt_base_deleteeventbox(zt_tbase* base, int32_t index);
// Frees every box and the list.
void zt_base_freeeventbox(zt_tbase* base);
int32_t zt_base_getnbeventbox(zt_tbase* base);
zt_teventbox* zt_base_getindexedeventbox(zt_tbase* base, int32_t index);
zt_teventbox* zt_base_getnamedeventbox(zt_tbase* base, const char* name);

// ---------------------------------------------------------------------------------------------
// Accessors and camera.
// The name is the record itself (its first field); setname cuts at 511 characters.
char* zt_base_getname(zt_tbase* base);
void zt_base_setname(zt_tbase* base, const char* name);
zt_tworld3d* zt_base_getworld3d(zt_tbase* base);
zt_tfield* zt_base_getfield(zt_tbase* base);
// The previous field is not freed.
void zt_base_setfield(zt_tbase* base, zt_tfield* field);
// The next flush answers the code once.
void zt_base_setflagquit(zt_tbase* base, int32_t code);
void zt_base_lock(zt_tbase* base);
void zt_base_unlock(zt_tbase* base);
int zt_base_getlock(zt_tbase* base);
void zt_base_lockdisplay(zt_tbase* base);
void zt_base_unlockdisplay(zt_tbase* base);
int zt_base_getlockdisplay(zt_tbase* base);
int32_t zt_base_getcamerasector(zt_tbase* base);
void zt_base_getcamerapos(zt_tbase* base, float* x, float* y, float* z);
void zt_base_setcamerapos(zt_tbase* base, float x, float y, float z);
void zt_base_getcameraang(zt_tbase* base, int32_t* ax, int32_t* ay, int32_t* az);
void zt_base_setcameraang(zt_tbase* base, int32_t ax, int32_t ay, int32_t az);
// Moves the camera by (dx, dy, dz) in its own frame.
void zt_base_movecamera(zt_tbase* base, float dx, float dy, float dz);
// Places the camera at (x, y, z) looking at (tx, ty, tz) with roll az; the angles x and y found
// are also written through ax and ay.
void zt_base_setcameratarget(zt_tbase* base, float x, float y, float z, float tx, float ty, float tz, int32_t* ax,
                             int32_t* ay, int32_t az);
// Places the camera at the given distance from the target (*x, *y, *z) along the direction of
// the angles, raised by height; the position is also written back through x, y and z.
void zt_base_setcamerafollow(zt_tbase* base, float* x, float* y, float* z, int32_t ax, int32_t ay, int32_t az,
                             float height, float distance);

// ---------------------------------------------------------------------------------------------
// World, script blob and content tools. World, blob and texture operations are meant for a base
// that is not installed.
// The base takes the world; the old one is freed, and the model skins are matched against the
// new one. Nothing for a null world or the world the base already has.
void zt_base_insertworld3d(zt_tbase* base, zt_tworld3d* world);
// The packed compiled scripts; null out-parameters are skipped.
void zt_base_getvez(zt_tbase* base, int32_t* size, void** data);
// The base takes the blob (an engine allocation, freed with the base); the blob it held before
// is not freed, so the caller takes it first with getvez.
void zt_base_setvez(zt_tbase* base, int32_t size, void* data);
// Reloads the pictures of the world's and the base's materials from files of the same names in
// the directory ("" for the bare names); a file that cannot be loaded leaves its picture.
void zt_base_importtexture(zt_tbase* base, const char* directory);
// Halves the frames of every model animation longer than minimum (and than 2 frames); the scenes
// of a skin with a halved animation play at half speed.
void zt_base_optimizeanim(zt_tbase* base, int32_t minimum);
// Stores every world and base picture raw, squares those wider than maxsize to maxsize, and
// reduces them to the colour count when it is below 256 (dithered when the system field's
// "quindral_dithering" says so).
void zt_base_optimizetexture(zt_tbase* base, int32_t maxsize, int32_t colours);
// Rebuilds the render geometry of the world and of every level of every model skin.
void zt_base_generategeom(zt_tbase* base, int32_t mode);

// ---------------------------------------------------------------------------------------------
// Helpers the module's files share.
// Reports "Error, base is allready installed!" when the base is installed (the caller goes on).
void zt_base_assertuninstalled(const zt_tbase* base, int line);
// Reports "Error, base is not installed!" when it is not (the caller goes on).
void zt_base_assertinstalled(const zt_tbase* base, int line);
// Deletes the handle of every model (actor, light) cell through its free callback and forgets
// it, since the cells are about to move.
void zt_base_dropmodelhandles(zt_tbase* base);
void zt_base_dropactorhandles(zt_tbase* base);
void zt_base_droplighthandles(zt_tbase* base);
// Points every actor at the model cell of its model index.
void zt_base_relinkactors(zt_tbase* base);
// Deletes the actors whose model index names no model of the base.
void zt_base_dropactorswithoutmodel(zt_tbase* base);
// Frees everything the base owns but its world; the record and its world stay.
void zt_base_freecontent(zt_tbase* base);
// Scene flags of a level of a model's skin: static geometry (2), or the welded form (6) when the
// level has welds, the model's geometry changes every frame or plain geometry is not allowed;
// plus the dynamic bit (8) of a model with dynamic geometry.
uint32_t zt_base_skinsceneflag(const zt_tmodel& model, const zt_tskin* skin, int32_t lod, bool plainallowed);
// Frees what a model cell owns (group animations, skin, handle, field); the cell stays.
void zt_base_freemodelcontent(zt_tbase* base, zt_tmodel* model);

// ---------------------------------------------------------------------------------------------
// Running level. Installing makes the base the running level (main_tbase): its scripts are
// loaded from the blob and bound, its world, pictures and skins installed, physics started and
// its run-time state made (zt_base_start), which runs the "install" passes of the scripts. The
// game then drives each frame with startmanage, its own drawing, endmanage and flush, until
// flush answers a quit code other than -1; uninstall undoes everything. A script label that
// answers non-zero is run again in the same frame with the next pass number, up to pass 256.
void zt_base_install(zt_tbase* base);
void zt_base_uninstall(zt_tbase* base);
// The level editor's edit mode, which the running level asks to run without its scripts while
// editing ("baseeditor_fastrendering"). The level editor stands above the level and hands its
// getter over when the shell connects the engine's pieces; without it the mode is 0 (the level
// runs as in the game) and the console says so once.
void zt_base_seteditmodegetter(int32_t (*geteditmode)());
// Stops the scripts and starts them again from the blob; the world and skins stay installed.
void zt_base_restart(zt_tbase* base);
void zt_base_start(zt_tbase* base);
void zt_base_stop(zt_tbase* base);
int32_t zt_base_isinstalled(zt_tbase* base);
int32_t zt_base_ismanaging(zt_tbase* base);
void zt_base_startmanage(zt_tbase* base);
void zt_base_endmanage(zt_tbase* base);
// startmanage, endmanage, then flush's answer.
int32_t zt_base_manage(zt_tbase* base);
// Presents the frame: -1 while the level runs, else the quit code, once.
int32_t zt_base_flush(zt_tbase* base);
// Physics, automata and player controllers of the actors; once a frame, the first call counts.
void zt_base_forcemanageautomat(zt_tbase* base);
// Animation counters and attached 3D sound of one actor or projectile.
void zt_base_manageactor(zt_tbase* base, zt_tactor* actor);
// Run "memorycardload" ("memorycardsave") of the base class and of the actors, the sequence pushed.
void zt_base_loadsequence(zt_tbase* base, void* sequence);
void zt_base_savesequence(zt_tbase* base, void* sequence);
// The run-time state an actor (or a new projectile) starts with: shown and blending, the model's
// collision cylinder, no link, message or sound, animation 0 from its start, at its placed
// position and angles standing on a floor below it. Class, physics, automaton and cloned
// variables are the caller's.
void zt_base_startactor(zt_tactor* actor, zt_tmodel* model);
// ---------------------------------------------------------------------------------------------
// Script labels. A run pushes the arguments in order, runs the label from its address and answers
// the script's int result; a null class or an absent label (-1) runs nothing, pushes nothing and
// answers 0.
struct zt_tlabelarg
{
    enum Kind
    {
        INT,
        FLOAT,
        VOID
    } kind;
    int32_t i = 0;
    float f = 0.0f;
    void* p = nullptr;
    static zt_tlabelarg integer(int32_t value) { return {INT, value, 0.0f, nullptr}; }
    static zt_tlabelarg real(float value) { return {FLOAT, 0, value, nullptr}; }
    static zt_tlabelarg pointer(void* value) { return {VOID, 0, 0.0f, value}; }
};
bool zt_base_haslabel(const zt_tvek* vekclass, int32_t label);
int32_t zt_base_runlabel(zt_tvek* vekclass, int32_t label, std::span<const zt_tlabelarg> arguments = {});
// The same for an actor's (projectile's) class, with the actor's cloned variables, when it has a
// buffer, loaded into the class before the run and saved back after it.
int32_t zt_base_runactorlabel(zt_tactor* actor, int32_t label, std::span<const zt_tlabelarg> arguments = {});
// ---------------------------------------------------------------------------------------------
// Particle list: the free-list of particle cells, made by the base's install (nothing when it
// exists) and freed with every particle at its stop.
void zt_base_newparticlelist(zt_tbase* base);
void zt_base_freeparticlelist(zt_tbase* base);

// ---------------------------------------------------------------------------------------------
// Display. A frame of the installed base is drawn between startdisplay (the base's lights launched
// as the frame's immediate lights, the world's display opened) and enddisplay (lights, shadows,
// actors, projectiles and particles drawn, then the world; the immediate lights are dropped). The
// lockdisplay bit leaves out every dynamic content, the world is still drawn. Both report a base
// that is not installed and go on.
void zt_base_startdisplay(zt_tbase* base);
// Reports "Error, zt_base::startdisplay() was not called!" and draws nothing after forcedisplay
// drew the frame already.
void zt_base_enddisplay(zt_tbase* base);
// Draws the frame at once (enddisplay); the frame's own enddisplay then draws nothing.
void zt_base_forcedisplay(zt_tbase* base);

// ---------------------------------------------------------------------------------------------
// Handle class: one pointer to the record. The record owns the handle (freeing the base deletes
// it); deleting the handle never frees the record. The handles it hands out for models, actors,
// lights and materials are made on first use; those of models, actors and lights are dropped
// whenever the base inserts, deletes or copies one of that kind, so they are fetched again.
class zt_world3d;
class zt_model;
class zt_actor;
class zt_light;
class zt_bitmap;
class zt_material3d;

class zt_base
{
public:
    explicit zt_base(zt_tbase* base);
    ~zt_base();
    zt_base(const zt_base&) = delete;
    zt_base& operator=(const zt_base&) = delete;
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* handle);
    // The free callback of the records; null is ignored.
    static void deleteclass(void* handle);
    // A handle over a new base; null when none can be made.
    static zt_base* newbase();
    // A handle over the base of a world file; null (and no handle) when there is none.
    static zt_base* load(const char* filename);
    zt_tbase* getbaseclass() const { return record; }
    // Frees the base, and with it this handle.
    void free() { zt_base_free(record); }
    void insertworld3d(zt_world3d* world);
    void getvez(int32_t* size, void** data) const { zt_base_getvez(record, size, data); }
    void setvez(int32_t size, void* data) { zt_base_setvez(record, size, data); }
    // The running level and its frame: startmanage, the game's drawing, endmanage, then flush
    // answers -1 while the level runs, else the quit code once.
    void install() { zt_base_install(record); }
    void uninstall() { zt_base_uninstall(record); }
    void startmanage() { zt_base_startmanage(record); }
    void endmanage() { zt_base_endmanage(record); }
    int32_t flush() { return zt_base_flush(record); }
    // The world's handle: the one it has, else a new one; null when the base has no world.
    zt_world3d* getworld3d() const;
    void setflagquit(int32_t code) { zt_base_setflagquit(record, code); }
    void lock() { zt_base_lock(record); }
    void unlock() { zt_base_unlock(record); }
    void getcamerapos(float* x, float* y, float* z) const { zt_base_getcamerapos(record, x, y, z); }
    void setcamerapos(float x, float y, float z) { zt_base_setcamerapos(record, x, y, z); }
    void getcameraang(int32_t* ax, int32_t* ay, int32_t* az) const { zt_base_getcameraang(record, ax, ay, az); }
    void setcameraang(int32_t ax, int32_t ay, int32_t az) { zt_base_setcameraang(record, ax, ay, az); }
    void setcamerafollow(float* x, float* y, float* z, int32_t ax, int32_t ay, int32_t az, float height, float distance)
    {
        zt_base_setcamerafollow(record, x, y, z, ax, ay, az, height, distance);
    }
    void insertmodel(const char* name) { zt_base_insertmodel(record, name); }
    void deletemodel(int32_t index) { zt_base_deletemodel(record, index); }
    // The handle of the model so named; null when there is none.
    zt_model* getnamedmodel(const char* name) const;
    int32_t getmodelindex(zt_model* model) const;
    void insertactor(const char* name, int32_t modelindex, float x, float y, float z, int32_t ax, int32_t ay,
                     int32_t az)
    {
        zt_base_insertactor(record, name, modelindex, x, y, z, ax, ay, az);
    }
    void deleteactor(int32_t index) { zt_base_deleteactor(record, index); }
    // The handle of the actor so named; null when there is none.
    zt_actor* getnamedactor(const char* name) const;
    int32_t getactorindex(zt_actor* actor) const;
    int32_t getnblight() const { return zt_base_getnblight(record); }
    // The handle of the light; null outside the base's lights.
    zt_light* getindexedlight(int32_t index) const;
    void insertbitmap(zt_bitmap* bitmap);
    int32_t getbitmapindex(zt_bitmap* bitmap) const;
    // The handle of the base material; null outside the base's materials.
    zt_material3d* getindexedbitmapmaterial3d(int32_t index) const;
    // A vertical cylinder of radius from s towards e, as zt_base_testcol3dcylinder: e is
    // corrected in place and n receives the normal of the last contact.
    int testcol3dcylinder(int collisionid, float sx, float sy, float sz, float radius, float* ex, float* ey, float* ez,
                          float* nx, float* ny, float* nz, int flags);

private:
    zt_tbase* record;
};

// ---------------------------------------------------------------------------------------------
// The installed base: the one running level, null when none. Its message free-list holds the
// cells of every actor's message queue; the actors' collision steps test its content.
extern zt_tbase* main_tbase;

// ---------------------------------------------------------------------------------------------
// Shadow records and shadow settings. A record is named by its sector and object names (case
// ignored); inserting or renaming keeps the earliest record of each pair and deletes the later
// ones. Insertion, deletion, freeing and changes of the material name or render mode report on an
// installed base, then go on; the other setters may be used at any time. Getters of a bad index
// answer 0 (0.0, null) and write 0 to their out-values; name outputs are left untouched.
// A record with the default settings: precision 3.0, shadow distances 512.0 and 1024.0.
void zt_base_insertshadow(zt_tbase* base, const char* sectorname, const char* objname);
void zt_base_deleteshadow(zt_tbase* base, int32_t index);
void zt_base_freeshadow(zt_tbase* base);
int32_t zt_base_getnbshadow(zt_tbase* base);
// Copies both names into 512-byte buffers.
void zt_base_getshadowname(zt_tbase* base, int32_t index, char* sectorname, char* objname);
void zt_base_setshadowname(zt_tbase* base, int32_t index, const char* sectorname, const char* objname);
// -1 when no record has both names.
int32_t zt_base_getshadowindex(zt_tbase* base, const char* sectorname, const char* objname);
char* zt_base_getshadowmaterialname(zt_tbase* base, int32_t index);
void zt_base_setshadowmaterialname(zt_tbase* base, int32_t index, const char* name);
int32_t zt_base_getshadowrender(zt_tbase* base, int32_t index);
void zt_base_setshadowrender(zt_tbase* base, int32_t index, int32_t render);
void zt_base_getshadowpos(zt_tbase* base, int32_t index, float* x, float* y, float* z);
void zt_base_setshadowpos(zt_tbase* base, int32_t index, float x, float y, float z);
void zt_base_getshadowang(zt_tbase* base, int32_t index, int32_t* ax, int32_t* ay, int32_t* az);
// Each angle is kept to a turn (its low 13 bits).
void zt_base_setshadowang(zt_tbase* base, int32_t index, int32_t ax, int32_t ay, int32_t az);
void zt_base_getshadowcolor(zt_tbase* base, int32_t index, int32_t* a, int32_t* r, int32_t* g, int32_t* b);
// Each component is kept to its low 8 bits.
void zt_base_setshadowcolor(zt_tbase* base, int32_t index, int32_t a, int32_t r, int32_t g, int32_t b);
float zt_base_getshadowdistancelod1(zt_tbase* base, int32_t index);
void zt_base_setshadowdistancelod1(zt_tbase* base, int32_t index, float distance);
float zt_base_getshadowdistancelod2(zt_tbase* base, int32_t index);
void zt_base_setshadowdistancelod2(zt_tbase* base, int32_t index, float distance);
// At the base's start: each record finds its sector, scene, object and material in the world. A
// record whose sector is missing keeps what it had; one naming a missing object loses its scene
// (the display ignores it); one with an empty object name keeps the scene with object index -1.
void zt_base_resolveshadows(zt_tbase* base);
// At install: the actors' level-of-detail distances and the base-wide shadow settings take their
// starting values.
void zt_base_resetshadowsettings(zt_tbase* base);
// Script bindings of the records (one per function above, same arguments; names and positions
// come back through the argument variables) and of the base-wide settings, which scripts read and
// write without checks. Each reports a null base with the module's source and answers 0 (0.0).
void* zt_gbase_getshadowmaterialname();
float zt_gbase_getshadowdistancelod1();
float zt_gbase_getshadowdistancelod2();
float zt_gbase_getdistancelod1();
float zt_gbase_getdistancelod2();
float zt_gbase_getglobalshadowprecision();
float zt_gbase_getglobalshadowdistancelod1();
float zt_gbase_getglobalshadowdistancelod2();
int zt_gbase_insertshadow();
int zt_gbase_deleteshadow();
int zt_gbase_freeshadow();
int zt_gbase_getnbshadow();
int zt_gbase_getshadowname();
int zt_gbase_setshadowname();
int zt_gbase_getshadowindex();
int zt_gbase_setshadowmaterialname();
int zt_gbase_getshadowrender();
int zt_gbase_setshadowrender();
int zt_gbase_getshadowpos();
int zt_gbase_setshadowpos();
int zt_gbase_getshadowang();
int zt_gbase_setshadowang();
int zt_gbase_getshadowcolor();
int zt_gbase_setshadowcolor();
int zt_gbase_setshadowdistancelod1();
int zt_gbase_setshadowdistancelod2();
int zt_gbase_setdistancelod1();
int zt_gbase_setdistancelod2();
int zt_gbase_getglobalshadowplanecolor();
int zt_gbase_setglobalshadowplanecolor();
int zt_gbase_getglobalshadowplanerender();
int zt_gbase_setglobalshadowplanerender();
int zt_gbase_getglobalshadowplanematerial();
int zt_gbase_setglobalshadowplanematerial();
int zt_gbase_getglobalshadowcolor();
int zt_gbase_setglobalshadowcolor();
int zt_gbase_getglobalshadowcollisionid();
int zt_gbase_setglobalshadowcollisionid();
int zt_gbase_setglobalshadowprecision();
int zt_gbase_setglobalshadowdistancelod1();
int zt_gbase_setglobalshadowdistancelod2();

// ---------------------------------------------------------------------------------------------
// Collision tests and status report.
// A vertical cylinder (a sphere) of radius moves from s to e, tested against the event boxes,
// then with flags bit 0 the world, then the actors sharing a bit of collisionid: with bit 1 as
// collision cylinders (the sphere test also as meshes), with bit 2 as meshes (cylinder test).
// e is corrected in place at every contact and n receives the normal of the last one (0, 0, 0
// without contact); ptr_teng3dcol3dinfo describes it. Nonzero on a contact with an event box, the
// world or an actor mesh; an actor cylinder only moves the end point.
int zt_base_testcol3dcylinder(zt_tbase* base, int collisionid, float* ex, float* ey, float* ez, float* nx, float* ny,
                              float* nz, int flags, float sx, float sy, float sz, float radius);
int zt_base_testcol3dsphere(zt_tbase* base, int collisionid, float* ex, float* ey, float* ez, float* nx, float* ny,
                            float* nz, int flags, float sx, float sy, float sz, float radius);
// Prints the base's statistics on the engine console.
void zt_base_printstatus(zt_tbase* base);
// The highest level of detail (2 down to 0) of the skin that has a scene; -1 when none.
int32_t zt_base_getcoarsestlod(const zt_tskin* skin);
// Shows the objects of the scene whose collision id shares a bit with collisionid and hides the
// others, keeping each one's visibility in its marker; unmask gives it back.
void zt_base_maskskinobjects(zt_tscn3d* scene, int collisionid);
void zt_base_unmaskskinobjects(zt_tscn3d* scene);

// ---------------------------------------------------------------------------------------------
// Script bindings: publishes the base's script functions (those of the shadow records and
// settings among them) into the class, or into the plug-in registry for a null class; 0.
int zt_base_ginstall(zt_tvek* vekclass);
