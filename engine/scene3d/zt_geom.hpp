// Render geometry: the form in which the hardware back end reads a scene. Per mesh object that
// is drawn from back-end geometry it holds face lists that group the faces by render mode,
// material and alpha, each with ready-made vertices as a triangle list, triangle fans and
// triangle strips. Built from a scene, stored as a "GEOM" chunk inside scene files, and read
// through the getters below.
#pragma once
#include <cstdint>

struct zt_tmaterial3d;
struct zt_tobj3d;
struct zt_tscn3d;
struct zt_tvek;

// A vertex; also its 52-byte file layout (5 int32, 8 float).
struct zt_tgeomvertex
{
    int32_t flag;      // 0: first vertex of a primitive; 1: continues it
    int32_t face;      // face of the object
    int32_t pointface; // corner number within that face
    int32_t point;     // the object's point at that corner
    int32_t channel;   // material channel 0..3
    float x;           // relative to the object's position
    float y;
    float z;
    float r; // 0..255
    float g;
    float b;
    float u;
    float v;
};

// Faces of one render mode, material and alpha. Empty vertex arrays are null.
struct zt_tgeomfacelist
{
    int32_t render;
    int32_t nummaterial3d;
    zt_tmaterial3d* material3d; // resolved by zt_geom_updatescn3d
    float alpha;                // 0..255
    int32_t nbtriangle;
    zt_tgeomvertex* triangle; // growable arrays
    int32_t nbfan;
    zt_tgeomvertex* fan;
    int32_t nbstrip;
    zt_tgeomvertex* strip;
    int32_t triangleid; // free slots for the back end or scripts; saved
    int32_t fanid;
    int32_t stripid;
    void* trianglepointer; // the driver's handles; not saved
    void* fanpointer;
    void* strippointer;
};

struct zt_tgeommesh
{
    int32_t numobj3d;
    zt_tobj3d* obj3d; // resolved by zt_geom_updatescn3d
    int32_t nbface;   // after building in a strip mode, the number of primitives
    int32_t nbtriangle;
    int32_t nbfacelist;
    zt_tgeomfacelist* facelist; // growable array
};

struct zt_tgeom
{
    void* parentclass;
    void (*parentclassdelete)(void* parentclass);
    zt_tscn3d* scn3d;
    int32_t nbmesh;
    zt_tgeommesh* mesh; // growable array
};

// Modes of zt_geom_new.
constexpr int32_t ZT_GEOM_NONE = 0;
constexpr int32_t ZT_GEOM_TRIANGLE = 1;
constexpr int32_t ZT_GEOM_FAN = 2;
constexpr int32_t ZT_GEOM_STRIP = 3;
constexpr int32_t ZT_GEOM_FANSTRIP = 4;

// Builds the geometry of the scene's objects drawn from back-end geometry; null for a null scene
// or mode 0.
zt_tgeom* zt_geom_new(zt_tscn3d* scene, int32_t mode);
zt_tgeom* zt_geom_loadchunck(int handle, int end, int start);
void zt_geom_savechunck(const zt_tgeom* geom, int handle);
// Frees every vertex array, face-list array, mesh array and the record; null is ignored.
void zt_geom_free(zt_tgeom* geom);
// Binds the geometry to the scene's objects and materials; each mesh or face list whose index
// names nothing in the scene is bound to null, and the answer is then 0.
int zt_geom_updatescn3d(zt_tgeom* geom, zt_tscn3d* scene);
void zt_geom_freevertex(zt_tgeom* geom);
void zt_geom_meshfreevertex(zt_tgeommesh* mesh);

int32_t zt_geom_getnbmesh(const zt_tgeom* geom);
zt_tgeommesh* zt_geom_getindexedmesh(zt_tgeom* geom, int32_t index);
zt_tobj3d* zt_geom_meshgetobj3d(const zt_tgeommesh* mesh);
int32_t zt_geom_meshgetnbface(const zt_tgeommesh* mesh);
int32_t zt_geom_meshgetnbtriangle(const zt_tgeommesh* mesh);
int32_t zt_geom_meshgetnbfacelist(const zt_tgeommesh* mesh);
zt_tgeomfacelist* zt_geom_meshgetindexedfacelist(zt_tgeommesh* mesh, int32_t index);
// The next record of the same face-list array (no bound check).
zt_tgeomfacelist* zt_geom_getnextfacelist(zt_tgeomfacelist* facelist);

int32_t zt_geom_facelistgetrender(const zt_tgeomfacelist* facelist);
float zt_geom_facelistgetalpha(const zt_tgeomfacelist* facelist);
int32_t zt_geom_facelistgetnbtriangle(const zt_tgeomfacelist* facelist);
zt_tgeomvertex* zt_geom_facelistgetindexedtriangle(zt_tgeomfacelist* facelist, int32_t index);
int32_t zt_geom_facelistgetnbfan(const zt_tgeomfacelist* facelist);
zt_tgeomvertex* zt_geom_facelistgetindexedfan(zt_tgeomfacelist* facelist, int32_t index);
int32_t zt_geom_facelistgetnbstrip(const zt_tgeomfacelist* facelist);
zt_tgeomvertex* zt_geom_facelistgetindexedstrip(zt_tgeomfacelist* facelist, int32_t index);
// Vertex count of the primitive that starts at index; 0 when none starts there.
int32_t zt_geom_facelistgettriangleprimitivecount(const zt_tgeomfacelist* facelist, int32_t index);
int32_t zt_geom_facelistgetfanprimitivecount(const zt_tgeomfacelist* facelist, int32_t index);
int32_t zt_geom_facelistgetstripprimitivecount(const zt_tgeomfacelist* facelist, int32_t index);
void* zt_geom_facelistgettrianglepointer(const zt_tgeomfacelist* facelist);
void zt_geom_facelistsettrianglepointer(zt_tgeomfacelist* facelist, void* pointer);
// Selects the face list's render state in the back end.
void zt_geom_facelistshader(const zt_tgeomfacelist* facelist);

int32_t zt_geom_vertexgetflag(const zt_tgeomvertex* vertex);
int32_t zt_geom_vertexgetchannel(const zt_tgeomvertex* vertex);
void zt_geom_vertexgetpos(const zt_tgeomvertex* vertex, float* x, float* y, float* z);
void zt_geom_vertexgetcolor(const zt_tgeomvertex* vertex, float* r, float* g, float* b);
void zt_geom_vertexgetcoordmap(const zt_tgeomvertex* vertex, float* u, float* v);
// Addresses inside the mesh's object, so that the driver reads live data: the vertex's
// transformed point (three floats), its face's channel-0 colour and its corner's run-time colour
// (alpha, red, green, blue bytes), and its corner's texture coordinates (u of channels 0..3,
// then v). 0 for a null mesh or vertex, or indices outside the object.
float* zt_geom_vertexgetpospointer(const zt_tgeommesh* mesh, const zt_tgeomvertex* vertex);
uint8_t* zt_geom_vertexgetfacecolorpointer(const zt_tgeommesh* mesh, const zt_tgeomvertex* vertex);
uint8_t* zt_geom_vertexgetcolorpointer(const zt_tgeommesh* mesh, const zt_tgeomvertex* vertex);
float* zt_geom_vertexgetcoordmappointer(const zt_tgeommesh* mesh, const zt_tgeomvertex* vertex);

// Publishes the script bindings zt_geom_<verb> in the class (class 0: as plug-in callbacks).
int zt_geom_ginstall(zt_tvek* vekclass);
