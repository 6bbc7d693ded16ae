// Collision of cylinders and spheres against the faces of a scene's mesh objects, which keeps
// moving things (actors, keys dropped to the floor, light rays) out of the scenery.
//
// The cylinder sweeps the segment from a start A to the destination B with a radius R (a plain
// ray when R is 0): every face met shortens the segment to the contact, so the contact reported
// is the one nearest to A, and the destination then moves R away from that face along its
// normal. The sphere (centre C, radius R) stands still and is pushed out of every face and face
// edge it overlaps, one after another. Faces are fans of triangles (corners 0, k + 1, k + 2).
//
// Each query has three forms: dst reads the points as the last transformation placed them and
// tests every face; src reads the stored points plus the object's position (no rotation) and
// walks the object's face octree when it has one; portal first walks a world sector's octree
// whose items are the scene's mesh objects, then each object as src does.
//
// The caller's variables: the position (cylinder: B on entry, the corrected destination on
// return; sphere: C, then the resolved centre), the object index (-1 on entry tests every object,
// another index only that object and only the face given in the face index; receives the object
// met), the face index (receives the face met) and the normal (the contact normal). Without
// contact every variable keeps its entry value, except that the sphere's position holds C.
//
// The mask selects what is solid. 0: the objects that are not hidden and their faces drawn
// opaque on channel 0 (without ZT_OBJ3D_FACESORTED); the cylinder meets one-sided faces from both
// sides. Non-zero: the objects whose collision id shares a bit with it (hidden ones too) and all
// their faces; one-sided faces are met only from the front, the side their normal
// (V1 - V0) x (V2 - V1) points to. The sphere meets one-sided faces only from the front whatever
// the mask; two-sided faces are met from both sides. A segment that starts on a face's plane is
// not stopped by that face (rays cast from a face's own points pass it), and a centre on a face's
// plane is pushed only by the edges of the face within the radius: the inside test looks at the
// face from the start or the centre.
//
// A query that meets something answers 1 and fills ptr_teng3dcol3dinfo: type 5, the object and
// face indices, the normal and the contact point (the cylinder's before its move by R, the point
// of the sphere's surface touching the face); the other fields keep their values. A query that
// meets nothing answers 0 and leaves the record alone. A null scene, and object, face, corner or
// point indices outside their arrays, meet nothing. No query allocates memory; each keeps its
// state in its own call, so queries may run from inside one another's callbacks.
#pragma once
#include <cstdint>

struct zt_tscn3d;
struct zt_toctree;

int zt_scn3d_testcol3dcylinderdst(zt_tscn3d* scene, uint32_t mask, float* x, float* y, float* z, int32_t* object,
                                  int32_t* face, float* nx, float* ny, float* nz, float ax, float ay, float az,
                                  float radius);
int zt_scn3d_testcol3dcylindersrc(zt_tscn3d* scene, uint32_t mask, float* x, float* y, float* z, int32_t* object,
                                  int32_t* face, float* nx, float* ny, float* nz, float ax, float ay, float az,
                                  float radius);
// The dst sphere keeps its radius (0 never meets anything); the src and portal spheres take a
// radius below 1.0 as 1.0.
int zt_scn3d_testcol3dspheredst(zt_tscn3d* scene, uint32_t mask, float* x, float* y, float* z, int32_t* object,
                                int32_t* face, float* nx, float* ny, float* nz, float cx, float cy, float cz,
                                float radius);
int zt_scn3d_testcol3dspheresrc(zt_tscn3d* scene, uint32_t mask, float* x, float* y, float* z, int32_t* object,
                                int32_t* face, float* nx, float* ny, float* nz, float cx, float cy, float cz,
                                float radius);
// The sector octree's items are mesh objects of the scene. Without nodes, or with an object index
// other than -1, the plain src form answers.
int zt_scn3d_portaltestcol3dcylindersrc(zt_tscn3d* scene, zt_toctree* octree, uint32_t mask, float* x, float* y,
                                        float* z, int32_t* object, int32_t* face, float* nx, float* ny, float* nz,
                                        float ax, float ay, float az, float radius);
int zt_scn3d_portaltestcol3dspheresrc(zt_tscn3d* scene, zt_toctree* octree, uint32_t mask, float* x, float* y, float* z,
                                      int32_t* object, int32_t* face, float* nx, float* ny, float* nz, float cx,
                                      float cy, float cz, float radius);
