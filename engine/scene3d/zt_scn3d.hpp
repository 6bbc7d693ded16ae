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
struct zt_tbitmap;
struct zt_tworld3d;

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
    zt_tfield* field;     // property record, owned, or 0
    int32_t nbmaxanim;    // frames of the longest track
    uint32_t cameraspeed; // 16.16 multipliers of the count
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
// 0 when the file is written, -1 when not (the old file stays).
int zt_scn3d_save(zt_tscn3d* scene, const char* filename);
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

// Repair after loading and editing: drops objects without faces or points and unused materials,
// gives a scene without materials the default one, holds face channels, material indices and
// sorted bits to what the scene has, makes or drops point normals as the object flags ask,
// renews bounds and pointers and the longest track. Null is ignored.
void zt_scn3d_check(zt_tscn3d* scene);
// Hierarchy. link makes child a child of parent, or a root for -1; refused for bad indices, a
// parent equal to the child or below it. unlink makes the object a root. isparent: 1 when b is a
// strict ancestor of a.
void zt_scn3d_linkobj3d(zt_tscn3d* scene, int32_t child, int32_t parent);
void zt_scn3d_unlinkobj3d(zt_tscn3d* scene, int32_t index);
int zt_scn3d_isparentobj3d(const zt_tscn3d* scene, int32_t a, int32_t b);

// Frames of the longest track: object keys, morph frames and camera keys. Null is ignored.
void zt_scn3d_updatenbmaxanim(zt_tscn3d* scene);
int32_t zt_scn3d_getnbmaxanim(const zt_tscn3d* scene);

// The shared count, the three raw speeds, and the frame counter of each speed: get answers
// (count x speed) >> 16, set writes count = (frame << 16) / speed (0 for speed 0), which moves
// all three tracks.
uint32_t zt_scn3d_getcount(const zt_tscn3d* scene);
void zt_scn3d_setcount(zt_tscn3d* scene, uint32_t count);
uint32_t zt_scn3d_getcameraspeed(const zt_tscn3d* scene);
void zt_scn3d_setcameraspeed(zt_tscn3d* scene, uint32_t speed);
uint32_t zt_scn3d_getquaternspeed(const zt_tscn3d* scene);
void zt_scn3d_setquaternspeed(zt_tscn3d* scene, uint32_t speed);
uint32_t zt_scn3d_getmorphspeed(const zt_tscn3d* scene);
void zt_scn3d_setmorphspeed(zt_tscn3d* scene, uint32_t speed);
uint32_t zt_scn3d_getcameracount(const zt_tscn3d* scene);
uint32_t zt_scn3d_getquaterncount(const zt_tscn3d* scene);
uint32_t zt_scn3d_getmorphcount(const zt_tscn3d* scene);
void zt_scn3d_setcameracount(zt_tscn3d* scene, uint32_t frame);
void zt_scn3d_setquaterncount(zt_tscn3d* scene, uint32_t frame);
void zt_scn3d_setmorphcount(zt_tscn3d* scene, uint32_t frame);

// Deletes frames first .. first + count - 1 from every object and the camera; a key array is
// changed only when the whole range lies inside it. Free drops every key and morph frame.
void zt_scn3d_deleteanim(zt_tscn3d* scene, int32_t first, int32_t count);
void zt_scn3d_freeanim(zt_tscn3d* scene);
// Halves the key rate and the speeds, keeping the playing time: neighbouring keys are averaged
// (object keys keep key 0). 0 for a null scene or fewer than 3 frames, else 1.
int zt_scn3d_optimizeanim(zt_tscn3d* scene);
// Inserts at frame the keys of every source object named like an object of the scene, and the
// source's camera keys; mismatches are reported on the console.
void zt_scn3d_insertanim(zt_tscn3d* scene, int32_t frame, const zt_tscn3d* source);
// Writes the scene's animation as a SCEN file: a copy whose every object is a small tetrahedron
// with the object's name, place, hierarchy and keys, without morph frames or materials. 0 when
// written, -1 when not (a null scene, a write that failed: the old file stays).
int zt_scn3d_exportanim(const zt_tscn3d* scene, const char* filename);

// Camera keys: position, then the three angles as floats and 0. Inserting takes an index in
// 0..count; deletecameraanim never deletes key 0. insertcameraanimangle and freecameraanim
// leave the longest track as it was.
int32_t zt_scn3d_getnbcameraanim(const zt_tscn3d* scene);
void zt_scn3d_insertcameraanim(zt_tscn3d* scene, int32_t index, const zt_tscn3d* source);
void zt_scn3d_insertcameraanimangle(zt_tscn3d* scene, int32_t index, int32_t ax, int32_t ay, int32_t az, float x,
                                    float y, float z);
// Zeros for an index outside the keys.
void zt_scn3d_getcameraanimangle(const zt_tscn3d* scene, int32_t index, float* x, float* y, float* z, int32_t* ax,
                                 int32_t* ay, int32_t* az);
void zt_scn3d_insertcameraanimarray(zt_tscn3d* scene, int32_t index, int32_t count, const zt_teng3dquatern* keys);
void zt_scn3d_deletecameraanim(zt_tscn3d* scene, int32_t index, int32_t count);
void zt_scn3d_freecameraanim(zt_tscn3d* scene);

// The camera: position and the rotation built from three angles of 8192 a turn (reduced to one
// turn); also handed to the static hardware geometry and shown in the profile.
void zt_scn3d_getcamera(const zt_tscn3d* scene, float* x, float* y, float* z);
void zt_scn3d_setcamera(zt_tscn3d* scene, int32_t ax, int32_t ay, int32_t az, float x, float y, float z);
zt_teng3dmatrix* zt_scn3d_getmatrix1(zt_tscn3d* scene);
zt_teng3dmatrix* zt_scn3d_getmatrix2(zt_tscn3d* scene);

// Record fields. The name is the scene itself (its first field).
char* zt_scn3d_getname(zt_tscn3d* scene);
// Cut to 511 characters.
void zt_scn3d_setname(zt_tscn3d* scene, const char* name);
uint32_t zt_scn3d_getflag(const zt_tscn3d* scene);
void zt_scn3d_setflag(zt_tscn3d* scene, uint32_t flag);
// The property record; the scene takes the new one (the old one stays its owner's).
void zt_scn3d_setfield(zt_tscn3d* scene, zt_tfield* field);

// Materials. Inserting takes the picture (freed at once for a null scene): a material whose
// picture has the same name gets it, else a new one is appended; the index of that material, 0
// for a null scene or picture. A material given its own picture again frees nothing.
int32_t zt_scn3d_insertmaterial3d(zt_tscn3d* scene, zt_tbitmap* picture, int compression);
// Faces on the deleted material and above move one down (not below 0).
void zt_scn3d_deletematerial3d(zt_tscn3d* scene, int32_t index);
// Takes the picture (freed when there is no such material) and frees the old one.
void zt_scn3d_replacematerial3d(zt_tscn3d* scene, zt_tbitmap* picture, int32_t index);
// Deletes every material no face channel names, except texture sequences.
void zt_scn3d_purgematerial3d(zt_tscn3d* scene);
int32_t zt_scn3d_getnbmaterial3d(const zt_tscn3d* scene);
zt_tmaterial3d* zt_scn3d_getindexedmaterial3d(zt_tscn3d* scene, int32_t index);
// The first material whose picture is named so, without regard to case; null when none.
zt_tmaterial3d* zt_scn3d_getnamedmaterial3d(zt_tscn3d* scene, const char* name);
// 0 when absent.
int32_t zt_scn3d_getmaterial3dindex(zt_tscn3d* scene, const zt_tmaterial3d* material);

// Objects. Inserting appends an empty root object; deleting hands its children to its parent and
// renumbers every index above it. Both release the wrappers of every object.
void zt_scn3d_insertobj3d(zt_tscn3d* scene, const char* name, float x, float y, float z);
void zt_scn3d_deleteobj3d(zt_tscn3d* scene, int32_t index);
// Appends to the object one face made of the polygon collected by zt_render_begin,
// zt_render_vertex and zt_render_mapchannel, with new points; the arrays hold the four channels'
// materials, colours and render modes. Channel count held to 1..4, effect channel 3 outside
// 0..3, smoothing group 1 outside 0..65535. Nothing for fewer than 3 vertices or a bad index.
void zt_scn3d_insertobj3dface(zt_tscn3d* scene, int32_t index, int32_t nbchannel, int32_t effectchannel,
                              int32_t smoothinggroup, const int32_t* material, const int32_t* alpha, const int32_t* red,
                              const int32_t* green, const int32_t* blue, const int32_t* render, int twosided);
// The same with one channel (its values in all four slots).
void zt_scn3d_insertobj3dsimpleface(zt_tscn3d* scene, int32_t index, int32_t effectchannel, int32_t smoothinggroup,
                                    int32_t material, int32_t alpha, int32_t red, int32_t green, int32_t blue,
                                    int32_t render, int twosided);
// As zt_scn3d_insertobj3dface without remaking the object's run-time blocks, for a caller that
// appends many faces and remakes them once (zt_obj3d_makepointer); true when a face was appended.
bool zt_scn3d_appendobj3dface(zt_tscn3d* scene, int32_t index, int32_t nbchannel, int32_t effectchannel,
                              int32_t smoothinggroup, const int32_t* material, const int32_t* alpha, const int32_t* red,
                              const int32_t* green, const int32_t* blue, const int32_t* render, int twosided);

// Bounds of the points of the shown objects plus their positions; zeros without any.
void zt_scn3d_calculatebox(const zt_tscn3d* scene, float* minx, float* maxx, float* miny, float* maxy, float* minz,
                           float* maxz);
void zt_scn3d_calculatesphere(const zt_tscn3d* scene, float* x, float* y, float* z, float* radius);

// Primitives, appended as new objects: a box of half sizes hx, hy, hz (8 points, 6 faces) and a
// sphere of segments x segments faces (at least 3), both centred on x, y, z and mapped.
void zt_scn3d_createbox(zt_tscn3d* scene, const char* name, int32_t material, int32_t render, int32_t alpha,
                        int32_t red, int32_t green, int32_t blue, float x, float y, float z, float hx, float hy,
                        float hz);
void zt_scn3d_createsphere(zt_tscn3d* scene, const char* name, int32_t segments, int32_t material, int32_t render,
                           int32_t alpha, int32_t red, int32_t green, int32_t blue, float x, float y, float z,
                           float radius);

// A deep copy without wrappers, render geometry or loaded textures; the back-end geometry
// handles stay the source's. Null for null.
zt_tscn3d* zt_scn3d_copy(const zt_tscn3d* scene);
// Snaps every pair of objects together, welds each and deletes the empty ones.
void zt_scn3d_weld(zt_tscn3d* scene);
// Scales the camera, its keys and every object.
void zt_scn3d_scale(zt_tscn3d* scene, float factor);
// Removes faces until at most target are left: each time the face with the shortest edges whose
// every edge borders a similar face is collapsed onto its centre. Nothing for a target below 2.
void zt_scn3d_optimizeface(zt_tscn3d* scene, int32_t target);
// 1 when every edge of the face is shared with another face of the object.
int zt_scn3d_optimizefaceisfaceoptimizable(const zt_tobj3d* obj, int32_t face);
// Prints the scene's name and counts on the console.
void zt_scn3d_printstatus(const zt_tscn3d* scene);

// Geometry operations of a whole scene. Every one ignores a null scene.
// Makes point normals for the objects whose flags need them and deletes the others'.
void zt_scn3d_rebuildnormal(zt_tscn3d* scene);
// Holds face material indices to the materials and turns render modes that blend with an alpha
// the colour or picture lacks into ones without it; reports the count of changes.
void zt_scn3d_cleanupfacematerial(zt_tscn3d* scene);
// Sorts the scene, then builds an octree of the faces of every object without keys or morph
// frames, with cells no smaller than the system field's "quindral_octreedepth".
void zt_scn3d_insertoctree(zt_tscn3d* scene);
// The octree insert callback of an object's faces (items are face indices).
void* zt_scn3d_insertoctreecallback(float* x, float* y, float* z, float* radius, int32_t* index, void* object,
                                    int32_t mode, float cx, float cy, float cz);
void zt_scn3d_deleteoctree(zt_tscn3d* scene);
// Splits every face of the objects without morph frames into fan triangles, then welds.
void zt_scn3d_trianglify(zt_tscn3d* scene);
// Merges neighbouring faces of equal shading into polygons of up to 256 corners, then welds; a
// polygon is kept only when its fan covers the faces merged once. Level 0 tries every edge of
// near-parallel faces; level 1 every edge of coplanar ones and may rotate a merged polygon's
// corners until its fan holds; other levels only first and last edges.
void zt_scn3d_ngonify(zt_tscn3d* scene, int32_t level);
// Splits a polygon of n corners (x, y and z each, 3 n numbers) into the n - 2 triangles that
// cover it once, three corner numbers each (3 (n - 2) numbers): its fan (0, k + 1, k + 2), as
// faces are drawn, when that does, else ears cut off it in its plane, after the corners that make
// no turn there (the repeat of a neighbour's place, the tip of a spike of no width) as triangles
// of no area. A polygon with no area keeps its fan.
void zt_scn3d_splitpolygon(const float* corners, int32_t n, int32_t* triangles);
// Sorts every object's faces, then the objects by their first face's channel-0 material and
// mode, renumbering the hierarchy; releases every object's wrapper.
void zt_scn3d_sortobj3d(zt_tscn3d* scene);
int zt_scn3d_sortobj3dcb(void* a, void* b, void* scene);
// Root list and object queries: -1 for a position outside the roots, a missing parent or child;
// getobj3dindex answers 0 for an object of another scene; index -1 stands for the root level.
int32_t zt_scn3d_getnbparentobj3d(const zt_tscn3d* scene);
int32_t zt_scn3d_getindexedparentobj3d(const zt_tscn3d* scene, int32_t position);
int32_t zt_scn3d_getnbobj3d(const zt_tscn3d* scene);
zt_tobj3d* zt_scn3d_getindexedobj3d(zt_tscn3d* scene, int32_t index);
// The first object so named, without regard to case.
zt_tobj3d* zt_scn3d_getnamedobj3d(zt_tscn3d* scene, const char* name);
int32_t zt_scn3d_getobj3dindex(zt_tscn3d* scene, const zt_tobj3d* obj);
int32_t zt_scn3d_getobj3dparent(const zt_tscn3d* scene, int32_t index);
int32_t zt_scn3d_getobj3dnbchild(const zt_tscn3d* scene, int32_t index);
// The n-th child (or root); 0 past the end of the list.
int32_t zt_scn3d_getobj3dchild(const zt_tscn3d* scene, int32_t index, int32_t n);
// Composes every child's keys with its ancestors', from the root down (a parent's last key
// serves past its end); the hierarchy stays.
void zt_scn3d_unhierarchyquatern(zt_tscn3d* scene);
void zt_scn3d_unhierarchyquaterncb(zt_tscn3d* scene, int32_t index);
// Appends copies of the source's objects (as roots where they were roots) and camera keys;
// faces are re-indexed to the scene's materials of the same picture name, added where missing.
// The source may be the scene itself.
void zt_scn3d_mergescn3d(zt_tscn3d* scene, const zt_tscn3d* source);
// Appends a deep copy of the object without children or wrapper, under the object's parent.
void zt_scn3d_copyobj3d(zt_tscn3d* scene, int32_t index);
// The object's arrays copied into dst; transformed blocks and wrapper cleared, scene link left
// for zt_obj3d_makepointer.
void zt_scn3d_copyobj3drecord(zt_tobj3d* dst, const zt_tobj3d* src);
// Splits the object into parts of faces whose centres lie within the distance of a seed face's,
// each but the last a copy named with "_exploded" and its number; nothing for a distance of 1
// or less.
void zt_scn3d_explodeobj3d(zt_tscn3d* scene, int32_t index, float distance);

// Display and transforms: bringing the camera and the objects to the scene's count, culling them
// and handing their faces to the pipeline; posing a scene without drawing it, blended between two
// times, and drawing what was posed.

// Blend flags: blend the camera, the object keys, the points and normals.
constexpr int32_t ZT_SCN3D_BLENDCAMERA = 1;
constexpr int32_t ZT_SCN3D_BLENDKEYS = 2;
constexpr int32_t ZT_SCN3D_BLENDPOINTS = 4;

// What the face callbacks know of the object being drawn: the clip bits (a subset of the
// object's left/right and top/bottom edge flags) decide between clipping and non-clipping
// submission; the portal display adds the world and the sector the scene stands for.
struct zt_tscn3ddisplay
{
    zt_tscn3d* scene;
    zt_tobj3d* obj;
    uint32_t clip;
    zt_tworld3d* world;
    int32_t sector;
};

// Draws the scene for the current frame (between the pipeline's begin and end of a 3D frame):
// camera and objects updated, objects culled by their bounding sphere and large static ones face
// by face through their octree, back-end geometry drawn in one call each. Nothing for a null
// scene or an empty clipping rectangle.
void zt_scn3d_display(zt_tscn3d* scene);
void zt_scn3d_displayobj3d(zt_tscn3d* scene, zt_tobj3d* obj);
// Octree walk callback (context: a zt_tscn3ddisplay). A face is culled or submitted (0); a null
// face tests the node (centre, half sizes, radius): -1 skips it, 1 accepts its subtree whole
// (inside the view's edges), 0 looks inside.
int zt_scn3d_displaycbk(void* face, void* context, float x, float y, float z, float sizex, float sizey, float sizez,
                        float radius);
// The steps of an object's display that other displays share: its matrices brought to the
// scene's count, in the transform time; an object whose sphere is in view marked so, then, unless
// hidden, transformed, mapped and its faces handed to the callback (the context's object); and
// the end of a scene's drawing: its dynamic (and, when asked, static) back-end geometry, the
// count that animated materials compare with, and the light reset.
void zt_scn3d_updateobj3dmatrixtimed(zt_tscn3d* scene, zt_tobj3d* obj);
void zt_scn3d_showobj3d(zt_tscn3ddisplay context, zt_toctreetest callback);
void zt_scn3d_finishdisplay(zt_tscn3d* scene, bool staticgeom);
// The camera from its keys at the scene's count (kept as set without keys); with
// ZT_SCN3D_BLENDCAMERA interpolated from its pose at count2 by the factor (0: count2, 1: count).
void zt_scn3d_updatecamera(zt_tscn3d* scene, uint32_t count2, float factor, int32_t flags);
// The object's keys sampled at the scene's count, or with ZT_SCN3D_BLENDKEYS blended from
// count2: the position and the (not re-orthonormalised) rotation. 0 without keys (position and
// rotation untouched), else 1.
int zt_scn3d_sampleobj3d(const zt_tscn3d* scene, const zt_tobj3d* obj, uint32_t count2, float factor, int32_t flags,
                         float* pos, zt_teng3dmatrix* rotation);
// Position and matrices of one object at the current count, keys absolute (the hierarchy plays no
// part); the blend form samples as zt_scn3d_sampleobj3d.
void zt_scn3d_updateobj3dmatrix(zt_tscn3d* scene, zt_tobj3d* obj);
void zt_scn3d_updateobj3dmatrixblend(zt_tscn3d* scene, zt_tobj3d* obj, uint32_t count2, float factor, int32_t flags);
// Camera and every object updated, nothing drawn.
void zt_scn3d_updatematrix(zt_tscn3d* scene);

// Poses without drawing. The 2d forms produce what display needs (camera space, projected points,
// rotated normals); the 3d forms produce points in world orientation relative to the camera
// position. Blends go from the pose at count2 (factor 0) to the pose at the count (factor 1) for
// the parts the flags name.
void zt_scn3d_transform2d(zt_tscn3d* scene);
void zt_scn3d_transform3d(zt_tscn3d* scene);
void zt_scn3d_transform3dobj3d(zt_tscn3d* scene, zt_tobj3d* obj);
void zt_scn3d_blend2d(zt_tscn3d* scene, uint32_t count2, float factor, int32_t flags);
void zt_scn3d_blend2dobj3d(zt_tscn3d* scene, zt_tobj3d* obj, uint32_t count2, float factor, int32_t flags);
void zt_scn3d_blend3d(zt_tscn3d* scene, uint32_t count2, float factor, int32_t flags);
void zt_scn3d_blend3dobj3d(zt_tscn3d* scene, zt_tobj3d* obj, uint32_t count2, float factor, int32_t flags);
// Draws the posed objects: every face through the clipping submission, dynamic geometry in one
// call; static geometry is not drawn here.
void zt_scn3d_displaytransform(zt_tscn3d* scene);
void zt_scn3d_displaytransformobj3d(zt_tscn3d* scene, zt_tobj3d* obj);

// ---------------------------------------------------------------------------------------------
// Baked vertex lighting. Every corner carries a baked colour and a run-time colour, the one
// drawn (zt_scn3d_resetlightuv above turns the baked colour into the run-time colour after each
// draw). The baking tools write the baked colours from ambient colours, omni lights (with or
// without ray-traced shadows) and radiosity; the run-time lights add to the run-time colours for
// one frame and mark the objects they reach. Omni lights stand in the space the last pose left
// the points in (world orientation, relative to the camera). Colours are ints 0 to 255; every
// sum is held to 0..255. A null scene does nothing and answers 0.

// The parameters of the culled run-time lights, shared with their octree callbacks: the lights
// are not re-entrant.
struct zt_tscn3daddomnicb
{
    zt_tscn3d* scn3d;
    float camerax;
    float cameray;
    float cameraz;
    const zt_teng3dmatrix* cameramatrix; // may be null
    int32_t red;
    int32_t green;
    int32_t blue;
    float x; // the light
    float y;
    float z;
    float radius;
    int32_t lit; // 1 once some object was lit
};
extern zt_tscn3daddomnicb ptr_tscn3daddomnicb;

// Zeroes both colours of every corner, alpha included.
void zt_scn3d_clearlight(zt_tscn3d* scene);
// Baked colour of every corner of every object plus the values (which may be negative), or times
// the factors truncated toward zero.
void zt_scn3d_addambient(zt_tscn3d* scene, int32_t red, int32_t green, int32_t blue);
void zt_scn3d_mulambient(zt_tscn3d* scene, float red, float green, float blue);
// Bakes an omni light on the posed points: colour x (1 - distance / radius) times the cosine
// between the corner normal and the light (halved instead for simple-light objects). Nothing
// for a radius below 0.1; 1 when some object's posed sphere reached the light.
int zt_scn3d_addomni(zt_tscn3d* scene, int32_t red, int32_t green, int32_t blue, float x, float y, float z,
                     float radius);
// The same, shaded by the face normal, and corners whose ray to the light meets an opaque face
// of a shown object farther than the welding size from them get nothing.
void zt_scn3d_addomniraytrace(zt_tscn3d* scene, int32_t red, int32_t green, int32_t blue, float x, float y, float z,
                              float radius);
// Radiosity: poses the scene at count 0 from the origin, then for each pass every fan triangle of
// the opaque faces of the shown objects, in order, bakes an omni light (ray-traced when asked)
// of its corners' mean baked colour times the energy, from its centre, of radius factor x the
// square root of twice its area; the energy halves after each pass. Emitters read the colours
// earlier ones raised. Smooths last.
void zt_scn3d_addradiosity(zt_tscn3d* scene, int32_t passes, int raytrace, float radiusfactor, float energy);
// Smooths the baked colours of every object (zt_obj3d_smoothlight).
void zt_scn3d_smoothlight(zt_tscn3d* scene);

// Run-time colours plus the values of every object, marking every object.
void zt_scn3d_addambientdst(zt_tscn3d* scene, int32_t red, int32_t green, int32_t blue);
// Run-time colours of the shown objects = baked x factor >> 8 (256 copies), marking them.
void zt_scn3d_mulambientdst(zt_tscn3d* scene, int32_t red, int32_t green, int32_t blue);
// An omni light on the posed points of the shown objects its sphere reaches: colour x
// (1 - distance / radius), times the cosine with the rotated point normal for objects that keep
// point normals (an object without a rotated normal for each point is lit as one without). 1 when
// some object was reached; nothing for a radius of 0 or less.
int zt_scn3d_addomnidst(zt_tscn3d* scene, int32_t red, int32_t green, int32_t blue, float x, float y, float z,
                        float radius);
// An omni light whose direction and attenuation are taken once at the reference point q and
// applied to every reached object; nothing when q lies outside the light.
int zt_scn3d_addparallelomnidst(zt_tscn3d* scene, int32_t red, int32_t green, int32_t blue, float qx, float qy,
                                float qz, float x, float y, float z, float radius);
// The lights of static world sectors: only the objects visible from the camera (the matrix may be
// null) whose stored sphere reaches the light, found through the sector's octree over the scene's
// objects when it has nodes, else among all objects. The omni light reads the stored points plus
// the position; the ambient light adds the colour. 1 when some object was lit.
int zt_scn3d_addomnistatic(zt_tscn3d* scene, zt_toctree* octree, const zt_teng3dmatrix* cameramatrix, int32_t red,
                           int32_t green, int32_t blue, float camerax, float cameray, float cameraz, float x, float y,
                           float z, float radius);
int zt_scn3d_addambientstatic(zt_tscn3d* scene, zt_toctree* octree, const zt_teng3dmatrix* cameramatrix, int32_t red,
                              int32_t green, int32_t blue, float camerax, float cameray, float cameraz, float x,
                              float y, float z, float radius);
// Their octree callbacks over ptr_tscn3daddomnicb: a node (null item) is entered (0) when its
// sphere and box are visible and the light reaches its box, else skipped (-1); an item, an object
// of the scene, is lit when visible and reached. 0 for every item.
int zt_scn3d_addomnistaticcbk(void* item, void* user, float x, float y, float z, float sizex, float sizey, float sizez,
                              float radius);
int zt_scn3d_addambientstaticcbk(void* item, void* user, float x, float y, float z, float sizex, float sizey,
                                 float sizez, float radius);

// Script bindings, mappings of a whole scene and the handle class

struct zt_tvek;

// Publishes the module's script bindings in the class (class 0: as plug-in callbacks); 0.
int zt_scn3d_ginstall(zt_tvek* vekclass);
// The face, cube or sphere mapping of every object, on every channel. Null is ignored.
void zt_scn3d_facemap(zt_tscn3d* scene);
void zt_scn3d_cubemap(zt_tscn3d* scene);
void zt_scn3d_spheremap(zt_tscn3d* scene);

// The handle class: one word, the record. The constructor registers the handle as the record's
// wrapper, so freeing the record deletes the handle; deleting the handle unlinks it and leaves
// the record alone. Handles come from the engine allocator: new answers null when it is full.
class zt_scn3d
{
public:
    explicit zt_scn3d(zt_tscn3d* record);
    ~zt_scn3d();
    zt_scn3d(const zt_scn3d&) = delete;
    zt_scn3d& operator=(const zt_scn3d&) = delete;
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* handle);
    // The delete callback of the records; null is ignored.
    static void deleteclass(void* handle);
    // A handle for the scene of the file; null when it does not load or no handle can be made.
    static zt_scn3d* load(const char* filename);
    zt_tscn3d* getbaseclass() const { return record; }
    int32_t getnbobj3d() const;
    // The object's handle: the one it has, else a new one; null outside the objects.
    zt_obj3d* getindexedobj3d(int32_t index) const;
    void addambient(int32_t red, int32_t green, int32_t blue) { zt_scn3d_addambient(record, red, green, blue); }
    uint32_t getquaternspeed() const { return zt_scn3d_getquaternspeed(record); }
    void setquaternspeed(uint32_t speed) { zt_scn3d_setquaternspeed(record, speed); }

private:
    zt_tscn3d* record;
};

// The camera matrix of the angles (8192 a turn, reduced to one turn), as zt_scn3d_setcamera
// builds it: row 2 is the viewing direction.
zt_teng3dmatrix zt_scn3d_cameramatrix(int32_t ax, int32_t ay, int32_t az);
// Shows a camera in the profile: "px=.. py=.. pz=.." (the position truncated) and "ax=.. ay=..
// az=..".
void zt_scn3d_profilecamera(int32_t ax, int32_t ay, int32_t az, float x, float y, float z);
