// Projected shadows: real-time shadows of mesh objects cast from a point light, drawn into the
// open 3D frame. One global settings record (precision, receiver mask, colour, material, render
// mode) serves four projections: onto the faces of other mesh objects (each receiver triangle
// that faces the light clipped to the outline of each caster triangle seen from the light, and
// queued as a face tinted by the shadow colour over the receiver's own texture), or onto one
// infinite plane (each caster face projected and drawn as an immediate polygon with the shadow
// material). The src forms take the caster from a scene's mesh objects as stored; the dst forms
// take every shown object of a caster scene as the frame's transformation left it (an animated
// model). Receivers are always used as stored. Nothing is allocated.
#pragma once
#include <cstdint>

struct zt_teng3dmatrix;
struct zt_tobj3d;
struct zt_tscn3d;
struct zt_tvek;

// Precision is accepted from 0.0 up to, not including, this.
constexpr float ZT_SHADOW3D_MAXPRECISION = 32768.0f;

// Face flag: the face takes no part in shadows, as caster or receiver.
constexpr uint32_t ZT_SHADOW3D_FACENOSHADOW = 2;

struct zt_tshadow3d
{
    float precision;      // every shadow vertex is pushed this far off its surface, along its normal
    uint32_t collisionid; // receivers share a bit with it; 0 lets every object receive
    int32_t color[4];     // alpha, red, green, blue, each 0..255
    int32_t material;     // pipeline material index of the plane shadows
    int32_t render;       // render mode of the shadow faces
};

// The settings, zero at program start.
extern zt_tshadow3d ptr_tshadow3d;

void zt_shadow3d_setprecision(float precision);
void zt_shadow3d_setcollisionid(uint32_t collisionid);
void zt_shadow3d_setmaterial(int32_t material);
void zt_shadow3d_setrender(int32_t render);
// Each component clamped to 0..255.
void zt_shadow3d_setcolor(int32_t alpha, int32_t red, int32_t green, int32_t blue);

// Every projection takes the camera (position and view matrix) first, and the light (position
// and radius) last.
// The shadow of the scene's object number object onto the scene's other objects; nothing for a
// number outside the objects.
void zt_shadow3d_projectsrc(float camx, float camy, float camz, const zt_teng3dmatrix* matrix, int32_t object,
                            zt_tscn3d* scene, float lx, float ly, float lz, float radius);
// The shadow of every shown object of the caster scene onto the objects of the receiver scene.
void zt_shadow3d_projectdst(float camx, float camy, float camz, const zt_teng3dmatrix* matrix, zt_tscn3d* caster,
                            zt_tscn3d* receiver, float lx, float ly, float lz, float radius);
// The shadow of one object onto the plane through (px, py, pz) with normal (nx, ny, nz).
void zt_shadow3d_projectplanesrc(float camx, float camy, float camz, const zt_teng3dmatrix* matrix, int32_t object,
                                 zt_tscn3d* scene, float px, float py, float pz, float nx, float ny, float nz, float lx,
                                 float ly, float lz, float radius);
// The same for every shown object of a caster scene.
void zt_shadow3d_projectplanedst(float camx, float camy, float camz, const zt_teng3dmatrix* matrix, zt_tscn3d* caster,
                                 float px, float py, float pz, float nx, float ny, float nz, float lx, float ly,
                                 float lz, float radius);

// Octree walk callbacks of the receiver projections (context: the projection's own record). A
// null item tests the node (centre, half sizes, radius): 0 looks inside, -1 skips it; a receiver
// face is shadowed and answers 0.
int zt_shadow3d_projectsrccbk(void* item, void* context, float x, float y, float z, float sizex, float sizey,
                              float sizez, float radius);
int zt_shadow3d_projectdstcbk(void* item, void* context, float x, float y, float z, float sizex, float sizey,
                              float sizez, float radius);

// Publishes the module's script bindings in the class (class 0: as plug-in callbacks); 0.
int zt_shadow3d_ginstall(zt_tvek* vekclass);
