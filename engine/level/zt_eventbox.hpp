// Event boxes: named volumes placed in a level, an oriented box or a sphere. A box whose
// collision id is 0 is a trigger that tells whether a movement enters it; a box with a non-zero
// id is solid for the collision masks it shares bits with and stops or pushes back moving
// cylinders and spheres. The level base keeps its boxes by pointer and saves each as an "EVTB"
// chunk; a box can also be saved to a file of its own.
//
// A null box makes every getter answer 0, 0.0, null or zeroes and every setter do nothing.
#pragma once
#include <cstdint>

struct zt_tfield;
struct zt_tvek;

constexpr int ZT_EVENTBOX_NAMESIZE = 512;

// Flag word of an event box; the other bits are kept as they are.
constexpr uint32_t ZT_EVENTBOX_FLAGENABLED = 1;

// Shapes.
constexpr int32_t ZT_EVENTBOX_TYPEBOX = 0;
constexpr int32_t ZT_EVENTBOX_TYPESPHERE = 1;

struct zt_teventbox
{
    char name[ZT_EVENTBOX_NAMESIZE];
    void* parentclass;
    void (*parentclassfree)(void* parentclass);
    uint32_t flag;
    zt_tfield* field; // owned, or null
    int32_t type;
    uint32_t collisionid; // 0: a trigger; else solid for the masks it shares bits with
    float firstpos[3];    // placed centre
    float pos[3];         // current centre
    float size[3];        // half extents along the box's own axes
    float radius;         // the sphere's radius, the box's bounding radius
    int32_t ang[3];       // orientation of the box shape, 8192 units per turn
    int32_t currentsector; // -1 when none
};

// ---------------------------------------------------------------------------------------------
// Records and files.
// A box named "No_name" with half extents (100, 100, 100).
zt_teventbox* zt_eventbox_new();
zt_teventbox* zt_eventbox_load(const char* filename);
// A new box read from the first "EVTB" chunk from start; null when there is none.
zt_teventbox* zt_eventbox_loadchunck(int file, int end, int start);
// 0 when the file is written, -1 when not (the old file stays).
int zt_eventbox_save(zt_teventbox* box, const char* filename);
// A null box is written as an empty "EVTB" chunk.
void zt_eventbox_savechunck(zt_teventbox* box, int file);
// Frees the field, deletes the handle through its free callback, frees the record.
void zt_eventbox_free(zt_teventbox* box);
// A copy without handle and with its own copy of the field.
zt_teventbox* zt_eventbox_copy(zt_teventbox* box);

// ---------------------------------------------------------------------------------------------
// Accessors.
void* zt_eventbox_getparentclass(zt_teventbox* box);
void zt_eventbox_setparentclass(zt_teventbox* box, void* handle, void (*free)(void* handle));
// The name is the record itself (its first field); setname cuts at 511 characters.
char* zt_eventbox_getname(zt_teventbox* box);
void zt_eventbox_setname(zt_teventbox* box, const char* name);
zt_tfield* zt_eventbox_getfield(zt_teventbox* box);
// The previous field is not freed; the box owns the new one.
void zt_eventbox_setfield(zt_teventbox* box, zt_tfield* field);
void zt_eventbox_enable(zt_teventbox* box);
void zt_eventbox_disable(zt_teventbox* box);
int zt_eventbox_isenabled(zt_teventbox* box);
void zt_eventbox_getfirstpos(zt_teventbox* box, float* x, float* y, float* z);
// Sets the placed and the current centre.
void zt_eventbox_setfirstpos(zt_teventbox* box, float x, float y, float z);
int32_t zt_eventbox_gettype(zt_teventbox* box);
void zt_eventbox_settype(zt_teventbox* box, int32_t type);
float zt_eventbox_getradius(zt_teventbox* box);
// Negative values become 0; the half extents follow the radius and the radius the half extents.
void zt_eventbox_setradius(zt_teventbox* box, float radius);
void zt_eventbox_getsize(zt_teventbox* box, float* x, float* y, float* z);
void zt_eventbox_setsize(zt_teventbox* box, float x, float y, float z);
void zt_eventbox_getang(zt_teventbox* box, int32_t* ax, int32_t* ay, int32_t* az);
void zt_eventbox_setang(zt_teventbox* box, int32_t ax, int32_t ay, int32_t az);
int32_t zt_eventbox_getcollisionid(zt_teventbox* box);
void zt_eventbox_setcollisionid(zt_teventbox* box, int32_t collisionid);

// ---------------------------------------------------------------------------------------------
// Tests.
// Trigger test of the segment from (fx, fy, fz) to (tx, ty, tz), sampled at steps inner points.
int zt_eventbox_test(zt_teventbox* box, float fx, float fy, float fz, float tx, float ty, float tz, int steps);
// A vertical cylinder of the given radius moving from (sx, sy, sz) to (*x, *y, *z); the end point
// is corrected in place and the normal written.
int zt_eventbox_testcol3dcylinder(zt_teventbox* box, int mask, float* x, float* y, float* z, float* nx, float* ny,
                                  float* nz, float sx, float sy, float sz, float radius);
// A sphere of the given radius at (cx, cy, cz); the pushed-out centre is written to (*x, *y, *z).
int zt_eventbox_testcol3dsphere(zt_teventbox* box, int mask, float* x, float* y, float* z, float* nx, float* ny,
                                float* nz, float cx, float cy, float cz, float radius);

// Script functions.
int zt_eventbox_ginstall(zt_tvek* vekclass);
