// Worlds: the static geometry of a level. A world is a list of sectors, each one a scene with an
// octree over its mesh objects, the portals that lead into other sectors and the occluders that
// hide what lies behind them. Beside them the world keeps the material list (one picture per
// name, shared by every sector scene and every installed animated model), the camera, the state
// of the frame being drawn, a user pointer and a block of user data. World files hold one "WRLD"
// chunk whose "USER" chunk carries the level base.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/render3d/zt_octree.hpp"

struct zt_tscn3d;
struct zt_tobj3d;
struct zt_tmaterial3d;
struct zt_txarray;
struct zt_tskin;
struct zt_tvek;
class zt_material3d;

constexpr int ZT_WORLD3D_NAMESIZE = 512;

// Flag word of a world.
constexpr uint32_t ZT_WORLD3D_NOSTATICGEOM = 1;  // sector scenes installed without static geometry
constexpr uint32_t ZT_WORLD3D_NODYNAMICGEOM = 2; // sector scenes installed without dynamic geometry
constexpr uint32_t ZT_WORLD3D_MATERIALINSTALLED = 4;
constexpr uint32_t ZT_WORLD3D_INSTALLED = 8;

// Flag word of a sector, cleared at the start of every portal display.
constexpr uint32_t ZT_WORLD3D_SECTORREACHED = 1; // drawn, or lying behind a portal that was examined
constexpr uint32_t ZT_WORLD3D_SECTORDRAWN = 2;

// Flag word of a portal; not stored.
constexpr uint32_t ZT_WORLD3D_PORTALLOCKED = 1; // the display never passes it
constexpr uint32_t ZT_WORLD3D_PORTALPASSED = 2; // passed during the current frame

// Occluder types.
constexpr int32_t ZT_WORLD3D_OCCLUDERSPHERE = 0;
constexpr int32_t ZT_WORLD3D_OCCLUDERBOX = 1;

struct zt_tworld3dportal
{
    uint32_t flag;
    int32_t sector; // the sector it leads into
    int32_t obj3d;  // the doorway: a mesh object of the portal's own sector scene
};

// Only type, pos, radius and size are stored; the rest is recomputed every frame.
struct zt_tworld3doccluder
{
    int32_t type;
    float pos[3];          // centre, world space
    float radius;          // of the bounding sphere
    float size[3];         // half sizes of the box; a sphere carries its radius on all three
    uint32_t flag;         // bit 0: in use for the current frame
    float screensphere[4]; // screen x, screen y, depth, screen radius
    float screenbox[6];    // screen x min, max, screen y min, max, depth min, max (boxes)
};

struct zt_tworld3dsector
{
    uint32_t flag;
    zt_tscn3d* scn3d;  // owned; its name is the sector's name
    zt_toctree octree; // items: the mesh objects of scn3d; all zero when there is none
    int32_t nbportal;
    zt_tworld3dportal* portal; // growable array
    zt_txarray* occluder;      // cells of zt_tworld3doccluder; null when the sector has none
    float portalpos[3];        // sphere of the portal it was last entered through (world space)
    float portalradius;        // 0: seen without portal restriction
};

struct zt_tworld3d
{
    char name[ZT_WORLD3D_NAMESIZE];
    void* parentclass;
    void (*parentclassfree)(void* parentclass);
    uint32_t flag;
    int32_t nbmaterial3d;
    zt_tmaterial3d* material3d; // growable array, by value; owns the pictures
    int32_t currentsector;      // sector holding the camera, -1 in none
    int32_t nbsector;
    zt_tworld3dsector* sector; // growable array
    uint32_t displaytime;      // handed to every sector scene before it draws
    float camerapos[3];
    int32_t cameraang[3]; // 8192 units per turn, kept in 0..8191
    float matrix[9];      // camera matrix, three rows
    void* userptr;        // the level base keeps itself here
    int32_t userdatasize;
    void* userdata;       // owned
    int32_t displaycount; // nesting of startdisplay / enddisplay
    zt_txarray* skinlist; // installed level-of-detail scenes of animated models, newest first
};

// Reader and writer of the "USER" chunk (the level base's).
using zt_tworld3dreader = int (*)(zt_tworld3d* world, int file, int end, int start);
using zt_tworld3dwriter = void (*)(zt_tworld3d* world, int file);

// ---------------------------------------------------------------------------------------------
// Records and files.
zt_tworld3d* zt_world3d_new(const char* name);
zt_tworld3d* zt_world3d_load(const char* filename, zt_tworld3dreader reader);
zt_tworld3d* zt_world3d_loadchunck(int file, int end, int start, zt_tworld3dreader reader);
// 0 when the file is written, -1 when not (the old file stays).
int zt_world3d_save(zt_tworld3d* world, const char* filename, zt_tworld3dwriter writer);
int zt_world3d_savechunck(zt_tworld3d* world, int file, zt_tworld3dwriter writer);
void zt_world3d_free(zt_tworld3d* world);
zt_tworld3d* zt_world3d_createemptyworld3d();
void zt_world3d_check(zt_tworld3d* world);

// Accessors.
char* zt_world3d_getname(zt_tworld3d* world);
void* zt_world3d_getparentclass(zt_tworld3d* world);
void zt_world3d_setparentclass(zt_tworld3d* world, void* handle, void (*free)(void* handle));
void* zt_world3d_getuserptr(zt_tworld3d* world);
void zt_world3d_setuserptr(zt_tworld3d* world, void* pointer);
void zt_world3d_getuserdata(zt_tworld3d* world, int32_t* size, void** data);
void zt_world3d_setuserdata(zt_tworld3d* world, int32_t size, void* data);
void zt_world3d_freeuserdata(zt_tworld3d* world);
float* zt_world3d_getmatrix(zt_tworld3d* world);
int32_t zt_world3d_getcurrentsector(zt_tworld3d* world);

// Sectors, portals and occluders.
int32_t zt_world3d_getnbsector(zt_tworld3d* world);
zt_tworld3dsector* zt_world3d_getindexedsector(zt_tworld3d* world, int32_t index);
zt_tworld3dsector* zt_world3d_getnamedsector(zt_tworld3d* world, const char* name);
int32_t zt_world3d_getsectorindex(zt_tworld3d* world, const zt_tworld3dsector* sector);
zt_tscn3d* zt_world3d_getsectorscn3d(zt_tworld3dsector* sector);
int32_t zt_world3d_getnbportal(zt_tworld3d* world, int32_t sector);
zt_tobj3d* zt_world3d_getportalname(zt_tworld3d* world, int32_t sector, int32_t portal);
int32_t zt_world3d_getnboccluder(zt_tworld3d* world, int32_t sector);
int32_t zt_world3d_getoccludertype(zt_tworld3d* world, int32_t sector, int32_t k);
void zt_world3d_getoccluderpos(zt_tworld3d* world, int32_t sector, int32_t k, float* x, float* y, float* z);

// Materials.
int32_t zt_world3d_getnbmaterial3d(zt_tworld3d* world);
zt_tmaterial3d* zt_world3d_getindexedmaterial3d(zt_tworld3d* world, int32_t index);
zt_tmaterial3d* zt_world3d_getnamedmaterial3d(zt_tworld3d* world, const char* name);
int32_t zt_world3d_getmaterial3dindex(zt_tworld3d* world, const zt_tmaterial3d* material);
int32_t zt_world3d_insertmaterial3d(zt_tworld3d* world, zt_tmaterial3d* material);
void zt_world3d_sortmaterial3d(zt_tworld3d* world);

// Construction and installation.
zt_tworld3d* zt_world3d_build(const char* name, zt_tscn3d* scene);
zt_tscn3d* zt_world3d_converttoscn3d(zt_tworld3d* world);
void zt_world3d_updatescn3d(zt_tworld3d* world, zt_tscn3d* scene);
void zt_world3d_freescn3d(zt_tworld3d* world, zt_tscn3d* scene);
void zt_world3d_insertsector(zt_tworld3d* world, zt_tscn3d* scene);
void zt_world3d_deletesector(zt_tworld3d* world, int32_t index);
void zt_world3d_unlinksector(zt_tworld3dsector* sector, int32_t target);
void zt_world3d_insertoctree(zt_tworld3d* world);
void zt_world3d_deleteoctree(zt_tworld3d* world);
void zt_world3d_generategeom(zt_tworld3d* world, int32_t mode);
void zt_world3d_install(zt_tworld3d* world);
void zt_world3d_uninstall(zt_tworld3d* world);
void zt_world3d_installmaterial3d(zt_tworld3d* world);
void zt_world3d_uninstallmaterial3d(zt_tworld3d* world);
void zt_world3d_installskin(zt_tworld3d* world, zt_tskin* skin, int32_t lod);
void zt_world3d_uninstallskin(zt_tworld3d* world, zt_tskin* skin, int32_t lod);
void zt_world3d_addambient(zt_tworld3d* world, int32_t r, int32_t g, int32_t b, float x, float y, float z,
                           float radius);
void zt_world3d_addomni(zt_tworld3d* world, int32_t r, int32_t g, int32_t b, float x, float y, float z, float radius);

// Camera and display through portals.
void zt_world3d_setcamera(zt_tworld3d* world, int32_t ax, int32_t ay, int32_t az, float x, float y, float z);
int32_t zt_world3d_testsector(zt_tworld3d* world, int32_t hint, float x, float y, float z);
void zt_world3d_startdisplay(zt_tworld3d* world, uint32_t time);
void zt_world3d_enddisplay(zt_tworld3d* world, int32_t draw);
int32_t zt_world3d_issectorrendered(zt_tworld3d* world, int32_t sector);

// Visibility (0 hidden, 1 partly, 2 wholly visible) and collision queries.
int32_t zt_world3d_issphereboxvisible(zt_tworld3d* world, int32_t sector, float x, float y, float z, float radius,
                                      float sx, float sy, float sz);
int32_t zt_world3d_issectorlinked(zt_tworld3d* world, int32_t i, int32_t j);
// A vertical cylinder (a sphere) of radius moves from s to e; on contact e is corrected in place
// and n receives the contact normal (0, 0, 0 without contact); nonzero on contact.
int32_t zt_world3d_testcol3dcylinder(zt_tworld3d* world, uint32_t colid, float* ex, float* ey, float* ez, float* nx,
                                     float* ny, float* nz, float sx, float sy, float sz, float radius);
int32_t zt_world3d_testcol3dsphere(zt_tworld3d* world, uint32_t colid, float* ex, float* ey, float* ez, float* nx,
                                   float* ny, float* nz, float sx, float sy, float sz, float radius);
void zt_world3d_printstatus(zt_tworld3d* world);

// Script functions.
int zt_world3d_ginstall(zt_tvek* vekclass);

// ---------------------------------------------------------------------------------------------
// Display through portals and the parts of the visibility query.
//
// The portal walk of the frame being drawn: the world, the scene of the sector being drawn, the
// doorway being examined and the doorway of the camera sector through which the current branch
// of the walk started. One walk at a time.
extern zt_tworld3d* zt_world3d_portaltworld3d;
extern zt_tscn3d* zt_world3d_portaltscn3d;
extern zt_tobj3d* zt_world3d_portaltobj3d;
extern zt_tobj3d* zt_world3d_portalmaintobj3d;

// Draws sector `sector` of zt_world3d_portaltworld3d, entered from sector `from` (-1: the camera
// sector) through the doorway object `portalobj` of from's scene, and walks on through its
// portals.
void zt_world3d_displayportal(int32_t sector, int32_t from, zt_tobj3d* portalobj);
// The sector's occluders for the current frame: in use (flag bit 0) when seen through the
// sector's portal window between depth 1 and the far limit, with their screen circle and box.
void zt_world3d_updateoccluder(zt_tworld3d* world, int32_t sector);
// The portal-window part of zt_world3d_issphereboxvisible, and its occluder part.
int32_t zt_world3d_issphereboxsectorvisible(zt_tworld3d* world, int32_t sector, float x, float y, float z,
                                            float radius, float sx, float sy, float sz);
int32_t zt_world3d_issphereboxoccludervisible(zt_tworld3d* world, int32_t sector, float x, float y, float z,
                                              float radius, float sx, float sy, float sz);
// The world's camera matrix as a matrix record.
struct zt_teng3dmatrix;
zt_teng3dmatrix zt_world3d_cameramatrix(const zt_tworld3d* world);

// ---------------------------------------------------------------------------------------------
// Handle class: one pointer to the record. The record owns the handle (it deletes it when it is
// freed); deleting the handle never frees the record.
class zt_world3d
{
public:
    explicit zt_world3d(zt_tworld3d* world);
    // Forgets itself in its record when it is still the record's handle.
    ~zt_world3d();
    zt_world3d(const zt_world3d&) = delete;
    zt_world3d& operator=(const zt_world3d&) = delete;
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* handle);
    // The free callback of the records; null is ignored.
    static void deleteclass(void* handle);
    // A handle over a new empty world; null when none can be made.
    static zt_world3d* createemptyworld3d();
    zt_tworld3d* getbaseclass() const { return record; }
    float* getmatrix() const { return zt_world3d_getmatrix(record); }
    // The material's handle: the one it has, else a new one; null when there is no such material.
    zt_material3d* getnamedmaterial3d(const char* name) const;
    int32_t getmaterial3dindex(zt_material3d* material) const;

private:
    zt_tworld3d* record;
};

// ---------------------------------------------------------------------------------------------
// Sector links, octree callbacks and record look-ups shared by the module's files.
// Appends a portal (flag 0) towards target through the doorway object obj3d, unless the sector
// already has a portal towards target. Null is ignored.
void zt_world3d_linksector(zt_tworld3dsector* sector, int32_t target, int32_t obj3d);
// The portal or occluder record; null when the world, the sector or the record does not exist.
zt_tworld3dportal* zt_world3d_getportal(zt_tworld3d* world, int32_t sector, int32_t portal);
zt_tworld3doccluder* zt_world3d_getoccluder(zt_tworld3d* world, int32_t sector, int32_t k);
// Octree callbacks of a sector octree, whose items are the mesh objects of the sector scene (the
// owner): null for an index outside its objects.
void* zt_world3d_insertoctreecallback(float* x, float* y, float* z, float* radius, int32_t* index, void* scene,
                                      int32_t mode, float nodex, float nodey, float nodez);
void* zt_world3d_updateoctreecallback(int32_t index, void* scene);
// zt_scn3d_check of a sector scene of the world, which keeps the world's pictures whole.
void zt_world3d_checkscn3d(zt_tworld3d* world, zt_tscn3d* scene);
// The scene's materials take the pipeline handles of the world's materials of the same picture.
void zt_world3d_sharematerialhandles(const zt_tworld3d* world, zt_tscn3d* scene);
