// The record of a mesh object of a scene: its points, polygonal faces whose corners carry light
// colours and texture coordinates, optional point normals, position and rotation keys and morph
// frames, its place in the scene's hierarchy, lighting and mapping switches and the octree of its
// faces; and the checked lookup of a face's corners. The 3D pipeline reads meshes through this
// header; the scene module holds the rest of the mesh's operations.
#pragma once
#include <cstdint>

#include "engine/render3d/zt_eng3dmatrix.hpp"
#include "engine/render3d/zt_eng3dquatern.hpp"
#include "engine/render3d/zt_octree.hpp"

struct zt_tfield;
struct zt_tscn3d;

constexpr int ZT_OBJ3D_NAMESIZE = 64;
constexpr int ZT_OBJ3D_CHANNELS = 4;

// Flag word of a mesh.
constexpr uint32_t ZT_OBJ3D_SPRITE = 0x1;       // points translated only, never rotated
constexpr uint32_t ZT_OBJ3D_HIDE = 0x2;         // not drawn
constexpr uint32_t ZT_OBJ3D_FORCENORMAL = 0x4;
constexpr uint32_t ZT_OBJ3D_ENVLIGHT = 0x8;     // environment lighting
constexpr uint32_t ZT_OBJ3D_ENVMAP = 0x10;      // environment mapping
constexpr uint32_t ZT_OBJ3D_REFMAP = 0x20;      // reflection mapping
constexpr uint32_t ZT_OBJ3D_ABSMAP = 0x40;      // absolute mapping
constexpr uint32_t ZT_OBJ3D_SMOOTHLIGHT = 0x80;
constexpr uint32_t ZT_OBJ3D_SIMPLELIGHT = 0x100;
constexpr uint32_t ZT_OBJ3D_LOD = 0x200;        // culled when drawn smaller than 4 pixels
constexpr uint32_t ZT_OBJ3D_ANIMMATERIAL = 0x400; // some face uses a material that flips to a next one
constexpr uint32_t ZT_OBJ3D_CLIPX = 0x800;      // the bounding sphere crosses the left or right edge
constexpr uint32_t ZT_OBJ3D_CLIPY = 0x1000;     // ... the top or bottom edge
constexpr uint32_t ZT_OBJ3D_CLIPZ = 0x2000;     // ... the near or the far plane
constexpr uint32_t ZT_OBJ3D_INVIEW = 0x4000;    // in view this frame
constexpr uint32_t ZT_OBJ3D_DISPLAY = 0x8000;   // displayed this frame
constexpr uint32_t ZT_OBJ3D_DYNAMICLIGHT = 0x10000;      // run-time colours written this frame
constexpr uint32_t ZT_OBJ3D_RESETDYNAMICLIGHT = 0x20000; // run-time colours restored by the last reset
constexpr uint32_t ZT_OBJ3D_DYNAMICUV = 0x40000;         // texture coordinates written this frame
constexpr uint32_t ZT_OBJ3D_STATICGEOM = 0x80000;        // drawn from static back-end geometry
constexpr uint32_t ZT_OBJ3D_DYNAMICGEOM = 0x100000;      // drawn from dynamic back-end geometry
constexpr uint32_t ZT_OBJ3D_FASTGEOM = 0x200000;
constexpr uint32_t ZT_OBJ3D_MARKER = 0x80000000u; // copy of the hidden bit during collision queries
// Meshes with any of these get smoothed normals at corners and may have their baked colours
// smoothed.
constexpr uint32_t ZT_OBJ3D_SHADINGMASK = 0x1FC;

// Face flag word; other bits are stored and not interpreted.
constexpr uint32_t ZT_OBJ3D_FACETWOSIDED = 0x1;
constexpr uint32_t ZT_OBJ3D_FACESORTED = 0x2; // the render flag of channel 0's mode

// A point, or a normal: three floats.
struct zt_tobj3dpoint
{
    float x;
    float y;
    float z;
};

// A polygon of nbpointface consecutive corners from firstpointface, with up to four material
// channels.
struct zt_tobj3dface
{
    uint32_t flag;
    uint16_t nbpointface;
    uint8_t nbchannel;     // 1 to 4
    uint8_t effectchannel; // channel the environment, reflection and absolute mappings write
    uint16_t smoothinggroup;
    uint8_t render[ZT_OBJ3D_CHANNELS];   // render mode 0..25 per channel
    uint8_t color[ZT_OBJ3D_CHANNELS][4]; // alpha, red, green, blue per channel
    int32_t depth;                       // depth key in the current frame; not saved
    uint32_t firstpointface;
    uint32_t material[ZT_OBJ3D_CHANNELS]; // index in the scene's material array per channel
};

// A corner: the point it names, its baked and run-time colours (alpha, red, green, blue) and its
// texture coordinates per channel (0 to 255 spans the texture once).
struct zt_tobj3dpointface
{
    uint32_t point;
    uint8_t color[4];
    uint8_t colordst[4];
    float u[ZT_OBJ3D_CHANNELS];
    float v[ZT_OBJ3D_CHANNELS];
};

// Arrays with a count are engine growable arrays; pointdst3d, pointdst2d and normaldst are plain
// blocks remade by zt_obj3d_makepointer, which records the counts they were made for.
struct zt_tobj3d
{
    char name[ZT_OBJ3D_NAMESIZE];
    uint32_t flag;
    void* parentclass;
    void (*parentclassdelete)(void* parentclass);
    zt_tfield* field; // property record, owned, or 0
    zt_tscn3d* scn3d; // owning scene
    int32_t parent;   // index in the scene's objects, -1 for a root
    int32_t nbchild;
    int32_t* child;
    int32_t collisionid;
    int32_t zlimit; // 0: no limit
    float pos[3];       // origin (pivot) in the parent's space
    float spherepos[3]; // bounding-sphere centre, relative to pos
    float sphere;       // bounding-sphere radius
    float size[3];      // half extents of the bounding box, each plus 0.5
    float sphereposdst[3];
    uint32_t time; // the scene's count at the last matrix update
    float posdst[3];
    int32_t nbpoint;
    zt_tobj3dpoint* pointsrc3d;
    int32_t nbpointdst; // points pointdst3d and pointdst2d were made for
    zt_tobj3dpoint* pointdst3d;
    zt_tobj3dpoint* pointdst2d;
    int32_t nbnormal; // 0 or nbpoint
    zt_tobj3dpoint* normalsrc;
    int32_t nbnormaldst; // normals normaldst was made for
    zt_tobj3dpoint* normaldst;
    int32_t nbface;
    zt_tobj3dface* face;
    int32_t nbpointface;
    zt_tobj3dpointface* pointface;
    int32_t nbquaternanim;
    zt_teng3dquatern* quaternanim;
    int32_t nbmorphanim; // nbmorphpoint / nbpoint
    int32_t nbmorphpoint;
    zt_tobj3dpoint* morphpoint; // point i of frame k at k * nbpoint + i
    int32_t nbmorphnormal;
    zt_tobj3dpoint* morphnormal;
    zt_teng3dmatrix localmatrix;
    zt_teng3dmatrix matrix;
    float abspos[3];
    zt_teng3dmatrix absmatrix;
    zt_toctree octree;
};

// The first corner of a face of the object when its corners lie inside the corner array and each
// names a point below nbpoint (the count of the point block the caller reads), else null:
// readers of a face's points go through it so that bad indices meet nothing.
const zt_tobj3dpointface* zt_obj3d_getfacecorners(const zt_tobj3d* obj, const zt_tobj3dface* face, int32_t nbpoint);
