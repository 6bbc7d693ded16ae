// Scenes: the engine's unit of 3D content. A scene holds its materials, its mesh objects arranged
// in a hierarchy (a forest: every object is a root or listed by its parent), key-framed animation
// of the objects and the camera on one shared clock, a camera, and optionally the render geometry
// the hardware back end draws from. Installing a scene uploads its materials and geometry to the
// active 3D back end; the scene owns everything it points to except its wrapper.
#pragma once
#include <cstdint>

#include "engine/render3d/zt_eng3dmatrix.hpp"
#include "engine/render3d/zt_eng3dquatern.hpp"
#include "engine/scene3d/zt_obj3d.hpp"

struct zt_tfield;
struct zt_tgeom;
struct zt_tmaterial3d;

constexpr int ZT_SCN3D_NAMESIZE = 512;

// Flag word of a scene.
constexpr uint32_t ZT_SCN3D_WORLDMATRIX = 1;   // placed by the world matrix; object octrees not used for culling
constexpr uint32_t ZT_SCN3D_NOMATERIAL = 2;    // materials are not uploaded to the back end
constexpr uint32_t ZT_SCN3D_NOSTATICGEOM = 4;  // no static back-end geometry
constexpr uint32_t ZT_SCN3D_NODYNAMICGEOM = 8; // no dynamic back-end geometry

// Every track is sampled at t = count x its speed (32 bits, wrapping): key (t >> 16), blend
// fraction ((t >> 8) & 255) / 256.
struct zt_tscn3d
{
    char name[ZT_SCN3D_NAMESIZE];
    uint32_t flag;
    void* parentclass;
    void (*parentclassdelete)(void* parentclass);
    zt_tfield* field; // property record, owned, or 0
    int32_t nbmaxanim; // frames of the longest track
    uint32_t cameraspeed;  // 16.16 multipliers of the count
    uint32_t quaternspeed;
    uint32_t morphspeed;
    int32_t nbmaterial;
    zt_tmaterial3d* material; // growable array
    int32_t nbobj3d;
    zt_tobj3d* obj3d; // growable array; objects are addressed by index
    int32_t nbroot;
    int32_t* root; // objects without a parent, in file order
    int32_t nbcameraanim;
    zt_teng3dquatern* cameraanim;
    uint32_t previouscount; // the count at the end of the last display
    uint32_t count;         // the animation time shared by every track
    float camerapos[3];
    zt_teng3dmatrix cameramatrix;
    zt_teng3dmatrix worldmatrix; // applied to every object with ZT_SCN3D_WORLDMATRIX
    float envlightcolor[3];      // red, green, blue, 0 to 255
    zt_tgeom* geom;              // render geometry, owned, or 0
    void* staticgeom;            // back-end handles, 0 when none
    void* dynamicgeom;
};

// Lifecycle.
zt_tscn3d* zt_scn3d_new();
// The scene of the file's SCEN chunk, named after the file when it has no name; null when the
// file is missing or does not read.
zt_tscn3d* zt_scn3d_load(const char* filename);
void zt_scn3d_save(zt_tscn3d* scene, const char* filename);
// Frees the scene and everything it owns, calling the wrappers' delete callbacks; null is
// ignored. Callers uninstall the scene first.
void zt_scn3d_free(zt_tscn3d* scene);
// Uploads materials and back-end geometry and prepares the scene for display; uninstall removes
// them. Null is ignored.
void zt_scn3d_install(zt_tscn3d* scene);
void zt_scn3d_uninstall(zt_tscn3d* scene);
// Decides for every object whether it is drawn from static, dynamic or fast back-end geometry.
void zt_scn3d_checkgeom(zt_tscn3d* scene);
void* zt_scn3d_getparentclass(const zt_tscn3d* scene);
void zt_scn3d_setparentclass(zt_tscn3d* scene, void* parentclass, void (*parentclassdelete)(void*));
// Each component clamped to 0..255; a change marks every object for relighting.
void zt_scn3d_setenvlightcolor(zt_tscn3d* scene, float red, float green, float blue);

// Render geometry link (0 for none); setting 0 detaches.
zt_tgeom* zt_scn3d_getgeom(const zt_tscn3d* scene);
void zt_scn3d_setgeom(zt_tscn3d* scene, zt_tgeom* geom);

// After a draw: clears every object's reset and UV marks; an object whose run-time colours were
// written gets them back from the baked ones scaled by the environment colour, and the reset mark.
void zt_scn3d_resetlightuv(zt_tscn3d* scene);

// Octree update callback of the objects: the address of face index of the object, null outside
// its faces.
void* zt_scn3d_updateoctreecallback(int32_t index, void* obj);
