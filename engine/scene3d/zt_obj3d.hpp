// Mesh objects: one named piece of geometry of a scene, with its points, polygonal faces whose
// corners carry light colours and texture coordinates, optional point normals, position and
// rotation keys and morph frames, its place in the scene's hierarchy, lighting and mapping
// switches and the octree of its faces. Meshes live by value in their scene's object array and
// are addressed by index; pointers into them are refreshed by zt_obj3d_makepointer whenever the
// array moves. The record and the face corner lookup stand with the 3D pipeline, which reads
// meshes' faces.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render3d/zt_obj3drecord.hpp"

struct zt_tfield;
struct zt_tvek;
struct zt_tscn3d;

// Wrapper link.
void* zt_obj3d_getparentclass(const zt_tobj3d* obj);
void zt_obj3d_setparentclass(zt_tobj3d* obj, void* parentclass, void (*parentclassdelete)(void*));
// Sets the owning scene, remakes the transformed-data blocks for the current counts and refreshes
// the octree's item pointers. False, with no blocks made, when the heaps cannot hold them.
bool zt_obj3d_makepointer(zt_tobj3d* obj, zt_tscn3d* scene);
// Frees everything the object owns (octree, property record, every array and block) and deletes
// its wrapper; the record itself stays, emptied, in its scene's array.
void zt_obj3d_deleteall(zt_tobj3d* obj);

// Record fields. Getters answer 0 (or write zeros) for a null object where the engine's callers
// may pass one; the others require an object.
char* zt_obj3d_getname(zt_tobj3d* obj);
// Cut to 63 characters.
void zt_obj3d_setname(zt_tobj3d* obj, const char* name);
void zt_obj3d_getpos(const zt_tobj3d* obj, float* x, float* y, float* z);
float zt_obj3d_getsphere(const zt_tobj3d* obj);
void zt_obj3d_getspherepos(const zt_tobj3d* obj, float* x, float* y, float* z);
void zt_obj3d_getsize(const zt_tobj3d* obj, float* x, float* y, float* z);
void zt_obj3d_getposdst(const zt_tobj3d* obj, float* x, float* y, float* z);
float* zt_obj3d_getmatrix(zt_tobj3d* obj);
void zt_obj3d_getabspos(const zt_tobj3d* obj, float* x, float* y, float* z);
int32_t zt_obj3d_getcollisionid(const zt_tobj3d* obj);
void zt_obj3d_setcollisionid(zt_tobj3d* obj, int32_t id);
int32_t zt_obj3d_getzlimit(const zt_tobj3d* obj);
// A limit of 16 or less is stored as 0 (no limit).
void zt_obj3d_setzlimit(zt_tobj3d* obj, int32_t limit);
int zt_obj3d_getlod(const zt_tobj3d* obj);
void zt_obj3d_setlod(zt_tobj3d* obj, int on);

// Flags: 1 when set, else 0.
int zt_obj3d_isdisplay(const zt_tobj3d* obj);
int zt_obj3d_ishided(const zt_tobj3d* obj);
int zt_obj3d_issprite(const zt_tobj3d* obj);
int zt_obj3d_isstaticgeom(const zt_tobj3d* obj);
int zt_obj3d_isdynamicgeom(const zt_tobj3d* obj);
int zt_obj3d_isfastgeom(const zt_tobj3d* obj);
int zt_obj3d_isdynamiclightset(const zt_tobj3d* obj);
int zt_obj3d_isresetdynamiclightset(const zt_tobj3d* obj);
int zt_obj3d_isdynamicuvset(const zt_tobj3d* obj);
int zt_obj3d_getforcenormal(const zt_tobj3d* obj);
int zt_obj3d_getenvlight(const zt_tobj3d* obj);
int zt_obj3d_getenvmap(const zt_tobj3d* obj);
int zt_obj3d_getrefmap(const zt_tobj3d* obj);
int zt_obj3d_getabsmap(const zt_tobj3d* obj);
int zt_obj3d_getsmoothlight(const zt_tobj3d* obj);
int zt_obj3d_getsimplelight(const zt_tobj3d* obj);
int zt_obj3d_ismarker(const zt_tobj3d* obj);
void zt_obj3d_hide(zt_tobj3d* obj);
void zt_obj3d_unhide(zt_tobj3d* obj);
void zt_obj3d_setsprite(zt_tobj3d* obj);
void zt_obj3d_resetsprite(zt_tobj3d* obj);
// Sets the bit whatever the value (there is no unset).
void zt_obj3d_setforcenormal(zt_tobj3d* obj, int value);
void zt_obj3d_setenvlight(zt_tobj3d* obj);
void zt_obj3d_unsetenvlight(zt_tobj3d* obj);
void zt_obj3d_setenvmap(zt_tobj3d* obj);
void zt_obj3d_unsetenvmap(zt_tobj3d* obj);
void zt_obj3d_setrefmap(zt_tobj3d* obj);
void zt_obj3d_unsetrefmap(zt_tobj3d* obj);
void zt_obj3d_setabsmap(zt_tobj3d* obj);
void zt_obj3d_unsetabsmap(zt_tobj3d* obj);
void zt_obj3d_setsmoothlight(zt_tobj3d* obj);
void zt_obj3d_unsetsmoothlight(zt_tobj3d* obj);
void zt_obj3d_setsimplelight(zt_tobj3d* obj);
void zt_obj3d_unsetsimplelight(zt_tobj3d* obj);
void zt_obj3d_setmarker(zt_tobj3d* obj);
void zt_obj3d_resetmarker(zt_tobj3d* obj);
void zt_obj3d_setstaticgeom(zt_tobj3d* obj);
void zt_obj3d_unsetstaticgeom(zt_tobj3d* obj);
void zt_obj3d_setdynamicgeom(zt_tobj3d* obj);
void zt_obj3d_unsetdynamicgeom(zt_tobj3d* obj);
void zt_obj3d_setfastgeom(zt_tobj3d* obj);
void zt_obj3d_unsetfastgeom(zt_tobj3d* obj);

// Points, faces and corners. Bad face, corner, point or channel indices give 0 (zeros) or leave
// the record unchanged.
int32_t zt_obj3d_getnbpoint(const zt_tobj3d* obj);
int32_t zt_obj3d_getnbface(const zt_tobj3d* obj);
void zt_obj3d_getpointsrc3d(const zt_tobj3d* obj, int32_t point, float* x, float* y, float* z);
void zt_obj3d_getpointdst2d(const zt_tobj3d* obj, int32_t point, float* x, float* y, float* z);
// Sum over the faces of corners minus 2.
int32_t zt_obj3d_getnbtriangle(const zt_tobj3d* obj);
int32_t zt_obj3d_getfacerender(const zt_tobj3d* obj, int32_t face, int32_t channel);
// Mode 0..25; on channel 0 the face's sorted bit follows the mode's render flag.
void zt_obj3d_setfacerender(zt_tobj3d* obj, int32_t face, int32_t channel, int32_t mode);
int32_t zt_obj3d_getfacenbchannel(const zt_tobj3d* obj, int32_t face);
// Count 1..4; new channels start with the last old channel's texture coordinates.
void zt_obj3d_setfacenbchannel(zt_tobj3d* obj, int32_t face, int32_t count);
// A channel outside 0..3 stores 3.
void zt_obj3d_setfaceeffectchannel(zt_tobj3d* obj, int32_t face, int32_t channel);
// A group outside 0..65535 stores 1.
void zt_obj3d_setfacesmoothinggroup(zt_tobj3d* obj, int32_t face, int32_t group);
void zt_obj3d_getfacecolor(const zt_tobj3d* obj, int32_t face, int32_t channel, int32_t* alpha, int32_t* red,
                           int32_t* green, int32_t* blue);
void zt_obj3d_setfacecolor(zt_tobj3d* obj, int32_t face, int32_t channel, int32_t alpha, int32_t red, int32_t green,
                           int32_t blue);
int32_t zt_obj3d_getfacematerial(const zt_tobj3d* obj, int32_t face, int32_t channel);
void zt_obj3d_setfacematerial(zt_tobj3d* obj, int32_t face, int32_t channel, int32_t material);
uint32_t zt_obj3d_getfaceflag(const zt_tobj3d* obj, int32_t face);
void zt_obj3d_setfaceflag(zt_tobj3d* obj, int32_t face, uint32_t flag);
int32_t zt_obj3d_getnbpointface(const zt_tobj3d* obj, int32_t face);
int32_t zt_obj3d_getpointfaceindex(const zt_tobj3d* obj, int32_t face, int32_t corner);
// The corner's point plus pos.
void zt_obj3d_getpointface(const zt_tobj3d* obj, int32_t face, int32_t corner, float* x, float* y, float* z);
// The first corner of a face: zt_obj3d_getfacecorners, beside the record.
// Mean of the face's corners as zt_obj3d_getpointface gives them.
void zt_obj3d_getfacecenter(const zt_tobj3d* obj, int32_t face, float* x, float* y, float* z);
void zt_obj3d_getpointfacecoordmap(const zt_tobj3d* obj, int32_t face, int32_t channel, int32_t corner, float* u,
                                   float* v);
// u and v clamped to -65535..65535.
void zt_obj3d_setpointfacecoordmap(zt_tobj3d* obj, int32_t face, int32_t channel, int32_t corner, float u, float v);
void zt_obj3d_getpointfacecolor(const zt_tobj3d* obj, int32_t face, int32_t corner, int32_t* alpha, int32_t* red,
                                int32_t* green, int32_t* blue);
void zt_obj3d_setpointfacecolor(zt_tobj3d* obj, int32_t face, int32_t corner, int32_t alpha, int32_t red,
                                int32_t green, int32_t blue);

// Editing. Appends a point (normals and the transformed-data blocks are not extended); appends a
// triangle over three existing points with the defaults of a new face. Neither drops the octree.
void zt_obj3d_insertpoint(zt_tobj3d* obj, float x, float y, float z);
void zt_obj3d_insertface(zt_tobj3d* obj, int32_t point0, int32_t point1, int32_t point2);
// Deletes a point with every face using it, renumbering the corners above it and dropping it from
// the normals and morph frames.
void zt_obj3d_deletepoint(zt_tobj3d* obj, int32_t point);
// Deletes a face and its corners; the faces after them start lower.
void zt_obj3d_deleteface(zt_tobj3d* obj, int32_t face);
// Deletes one corner of a face; a face left with fewer than 3 corners stays until the next weld.
void zt_obj3d_deletefacepoint(zt_tobj3d* obj, int32_t face, int32_t corner);
// Removes the marked corners (cornergone, one entry a corner) and faces (facegone, one entry a
// face) at once: the corners left keep their order and each face left its first corner less the
// corners removed below it, as removing them one by one leaves them.
void zt_obj3d_removemarked(zt_tobj3d* obj, const std::vector<char>& cornergone, const std::vector<char>& facegone);
// Comparator of zt_obj3d_sortface: a goes after b by channel 0's material index, then its mode.
int zt_obj3d_sortfacecb(void* a, void* b, void* user);
// Stable sort of the faces by channel 0's material and render mode; corners stay where they are.
void zt_obj3d_sortface(zt_tobj3d* obj);
// Merges points closer than the welding size, drops unused points, repeated corners and faces of
// fewer than 3 corners until nothing changes; then rebuilds normals, blocks and bounds.
void zt_obj3d_weld(zt_tobj3d* obj);
// Moves every point of the other mesh lying close to a point of this one onto it.
void zt_obj3d_snapobj3d(zt_tobj3d* obj, zt_tobj3d* other);
// Snaps the objects of an array onto each other: zt_obj3d_snapobj3d(i, j) for every pair i < j in
// that order, leaving out the pairs that lie too far apart to have points close.
void zt_obj3d_snapobj3dlist(zt_tobj3d* obj3d, int32_t count);
// Scales position, bounds, points, key positions and morph points about the parent's origin.
void zt_obj3d_scale(zt_tobj3d* obj, float factor);
// Moves the pivot without moving the geometry; to the bounding box's centre, or its centre in x
// and z and its top in y.
void zt_obj3d_changepivot(zt_tobj3d* obj, float x, float y, float z);
void zt_obj3d_centerpivot(zt_tobj3d* obj);
void zt_obj3d_centerpivoty(zt_tobj3d* obj);
// Bounding sphere and box of the points and every morph frame.
void zt_obj3d_makesphere(zt_tobj3d* obj);
// The box of the points and morph points plus pos; zeros without points.
void zt_obj3d_calculatebox(const zt_tobj3d* obj, float* minx, float* maxx, float* miny, float* maxy, float* minz,
                           float* maxz);
// Averages the baked colours of the object's corners with the coincident corners of the scene's
// overlapping objects that share a smoothing group; only for meshes with a shading bit.
void zt_obj3d_smoothlight(zt_tscn3d* scene, zt_tobj3d* obj);
// 1 when the segment passes inside the closed mesh: an end, or with steps > 0 all steps samples
// between them, behind every face; steps -1 tests the second end only. Stored points plus pos, or
// the transformed points.
int zt_obj3d_testcol3dinsidesrc(const zt_tobj3d* obj, int32_t steps, float x1, float y1, float z1, float x2, float y2,
                                float z2);
int zt_obj3d_testcol3dinsidedst(const zt_tobj3d* obj, int32_t steps, float x1, float y1, float z1, float x2, float y2,
                                float z2);

// Normals. Point normals are the mean of the fan-triangle normals (c0, c(j-1), cj) of every corner
// on the point; for the stored points and for every morph frame.
void zt_obj3d_makenormpts(zt_tobj3d* obj);
// Frees the rotated normals, the morph normals and the normals.
void zt_obj3d_deletenormpts(zt_tobj3d* obj);
// Frees the rotated-normal block; zt_obj3d_makepointer makes it again.
void zt_obj3d_freenormaldst(zt_tobj3d* obj);
// The stored normal of the corner's point, else its smooth normal over every face when a shading
// bit is set, else the normal over this face; zeros for a bad face or corner.
void zt_obj3d_getnormalfacepoint(const zt_tobj3d* obj, int32_t face, int32_t corner, float* x, float* y, float* z);
// Mean of the corner normals; (0, -0.9999, 0) for a bad face.
void zt_obj3d_getnormalface(const zt_tobj3d* obj, int32_t face, float* x, float* y, float* z);

// Tool mappings, into channel 0..3 or, for any other channel, all four: planar per face in texel
// units, over the mesh's box (0 along an axis without extent), from the point normals.
void zt_obj3d_facemap(zt_tobj3d* obj, int32_t channel);
void zt_obj3d_cubemap(zt_tobj3d* obj, int32_t channel);
void zt_obj3d_spheremap(zt_tobj3d* obj, int32_t channel);
// Per-frame mappings, into each face's effect channel within its channels; meshes lacking one
// normal per point are left alone. Environment lighting writes the run-time colours from the
// rotated normals' depth and the scene's environment colour.
void zt_obj3d_envlight(zt_tscn3d* scene, zt_tobj3d* obj);
void zt_obj3d_envmap(zt_tscn3d* scene, zt_tobj3d* obj);
void zt_obj3d_refmap(zt_tscn3d* scene, zt_tobj3d* obj);
void zt_obj3d_absmap(zt_tscn3d* scene, zt_tobj3d* obj);
// Moves face channels on texture-sequence materials to their next material when the material's
// step changed between the scene's previous count and its count.
void zt_obj3d_animtexture(zt_tscn3d* scene, zt_tobj3d* obj);

// Transformation, run once per frame per drawn mesh. checksphere culls by the bounding sphere in
// camera space (-1 culled, 0 maybe visible) and marks the clipping edges it crosses; morph blends
// the two current morph frames into the points and normals. The transforms hand one job to the
// platform (sprite meshes only translate) and answer what it answers; blocks made for other
// counts are remade first.
int zt_obj3d_checksphere(zt_tscn3d* scene, zt_tobj3d* obj);
void zt_obj3d_morph(zt_tscn3d* scene, zt_tobj3d* obj);
int zt_obj3d_rotatepts2d(zt_tobj3d* obj);
int zt_obj3d_rotatepts3d(zt_tobj3d* obj);
int zt_obj3d_rotateblendpts2d(zt_tobj3d* obj, float factor);
int zt_obj3d_rotateblendpts3d(zt_tobj3d* obj, float factor);
int zt_obj3d_rotatenormpts(zt_tobj3d* obj);
int zt_obj3d_rotateblendnormpts(zt_tobj3d* obj, float factor);

// Position and rotation keys. Inserting and replacing keep neighbouring rotations in the same
// hemisphere; a bad index inserts, replaces or deletes nothing and reads an all-zero key.
void zt_obj3d_insertquaternanim(zt_tobj3d* obj, int32_t index, const zt_teng3dquatern* key);
int32_t zt_obj3d_getnbquaternanim(const zt_tobj3d* obj);
void zt_obj3d_getindexedquaternanim(const zt_tobj3d* obj, int32_t index, zt_teng3dquatern* key);
void zt_obj3d_setindexedquaternanim(zt_tobj3d* obj, int32_t index, const zt_teng3dquatern* key);
void zt_obj3d_deletequaternanim(zt_tobj3d* obj, int32_t index);
void zt_obj3d_freequaternanim(zt_tobj3d* obj);

// Morph frames: nbpoint points each, frame after frame (and their normals). Inserting the source's
// points as a frame answers -1 for a source of another point count or a frame index past the end;
// an object without points gains no frame. Inserting and changing frames rebuild the bounds and
// any normals.
int zt_obj3d_insertmorphanimobj3d(zt_tobj3d* obj, int32_t index, const zt_tobj3d* source);
// Inserts a frame of zero points.
void zt_obj3d_insertmorphanim(zt_tobj3d* obj, int32_t index);
int32_t zt_obj3d_getnbmorphanim(const zt_tobj3d* obj);
void zt_obj3d_getindexedmorphanim(const zt_tobj3d* obj, int32_t frame, int32_t point, float* x, float* y, float* z);
void zt_obj3d_setindexedmorphanim(zt_tobj3d* obj, int32_t frame, int32_t point, float x, float y, float z);
// Removes count frames from index where they all exist.
void zt_obj3d_deletemorphanim(zt_tobj3d* obj, int32_t index, int32_t count);
void zt_obj3d_freemorphanim(zt_tobj3d* obj);

// Keys and frames together, at the same index: the source's keys, and its frames when it has as
// many points.
void zt_obj3d_insertanim(zt_tobj3d* obj, int32_t index, const zt_tobj3d* source);
void zt_obj3d_deleteanim(zt_tobj3d* obj, int32_t index, int32_t count);
void zt_obj3d_freeanim(zt_tobj3d* obj);

// Publishes the module's script bindings in the class (class 0: as plug-in callbacks); 0.
int zt_obj3d_ginstall(zt_tvek* vekclass);

// The handle class: one word, the record. The constructor registers the handle as the record's
// wrapper, so freeing the record deletes the handle; deleting the handle unlinks it and leaves
// the record alone.
class zt_obj3d
{
public:
    explicit zt_obj3d(zt_tobj3d* record);
    ~zt_obj3d();
    zt_obj3d(const zt_obj3d&) = delete;
    zt_obj3d& operator=(const zt_obj3d&) = delete;
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* handle);
    // The delete callback of the records; null is ignored.
    static void deleteclass(void* handle);
    zt_tobj3d* getbaseclass() const { return record; }
    char* getname() const { return zt_obj3d_getname(record); }
    void getpos(float* x, float* y, float* z) const { zt_obj3d_getpos(record, x, y, z); }
    void getabspos(float* x, float* y, float* z) const { zt_obj3d_getabspos(record, x, y, z); }

private:
    zt_tobj3d* record;
};
