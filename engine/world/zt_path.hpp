// Key-framed paths: a named loop of keys, each a position and three angles, played back by a
// running count at a fixed speed. Level bases keep them and store them as "PT3D" chunks inside
// their base chunk; automata follow them; the level editor builds them by hand, imports them from
// a scene's camera animation, subdivides them and drops them onto the world's floor.
//
// Playback: count x speed (unsigned, modulo 2^32) is the position in keys as 16.16 fixed point:
// its high 16 bits select the key (modulo the key count), bits 8 to 15 the fraction toward the
// next key. The key after the last is the first.
//
// A null path makes every operation do nothing and answer 0.
#pragma once
#include <cstdint>

#include "engine/render3d/zt_eng3dquatern.hpp"

struct zt_tscn3d;
struct zt_tworld3d;
struct zt_tvek;

constexpr int ZT_PATH_NAMESIZE = 512;

// Keys are position-and-angle keys: x, y, z, then angle x, y, z as floats holding whole angle
// units (8192 a turn; kept in 0..8191 by the editing operations, playback may raise one by 8192),
// then a seventh float that paths carry and save but never use.
struct zt_tpath
{
    char name[ZT_PATH_NAMESIZE];
    void* parentclass;
    void (*parentclassfree)(void* parentclass);
    uint32_t speed; // 16.16 keys per count unit
    uint32_t count; // the playback position
    int32_t nbkey;
    zt_teng3dquatern* key; // growable array
};

// Records and files.
zt_tpath* zt_path_new();
// The PT3D chunk at the start of the file; null for a missing, empty or unreadable file.
zt_tpath* zt_path_load(const char* filename);
// The PT3D chunk found from start; null when it is missing (reported), has no "PACK" chunk or
// does not hold exactly its count of keys.
zt_tpath* zt_path_loadchunck(int handle, int end, int start);
// The file is replaced only once it is written whole: 0 when written, -1 when not.
int zt_path_save(zt_tpath* path, const char* filename);
// A null path is written as an empty PT3D chunk.
void zt_path_savechunck(zt_tpath* path, int handle);
// Frees the keys, deletes the handle through its free callback, frees the record.
void zt_path_free(zt_tpath* path);
// A copy with its own keys and without handle.
zt_tpath* zt_path_copy(const zt_tpath* path);

void* zt_path_getparentclass(const zt_tpath* path);
void zt_path_setparentclass(zt_tpath* path, void* parentclass, void (*parentclassfree)(void*));
// The name is the record itself (its first field); setname cuts at 511 characters.
char* zt_path_getname(zt_tpath* path);
void zt_path_setname(zt_tpath* path, const char* name);

// Editing.
// The keys become a copy of the scene's camera keys, each angle reduced to 0..8191.
void zt_path_importscn3d(zt_tpath* path, const zt_tscn3d* scene);
void zt_path_move(zt_tpath* path, float dx, float dy, float dz);
int32_t zt_path_getnbkey(const zt_tpath* path);
// A zeroed key at index 0..nbkey; other indices do nothing.
void zt_path_insertkey(zt_tpath* path, int32_t index);
// Index 0..nbkey - 1; other indices do nothing.
void zt_path_deletekey(zt_tpath* path, int32_t index);
// Zeros for an index outside the keys; angles truncated to integers.
void zt_path_getkey(const zt_tpath* path, int32_t index, float* x, float* y, float* z, int32_t* ax, int32_t* ay,
                    int32_t* az);
// Each angle stored as the float of (angle AND 8191); an index outside the keys does nothing.
void zt_path_setkey(zt_tpath* path, int32_t index, float x, float y, float z, int32_t ax, int32_t ay, int32_t az);
// Splits every segment at least 2 x step long at its midpoint, once per call.
void zt_path_tessellate(zt_tpath* path, float step);
// Drops every key onto the floor of the world: a vertical cylinder of radius 1 sweeps from 50
// above the key to 32768 below it through the faces matching the collision id, and a key it
// meets a face for takes the height where it stopped. Keys above no floor keep their height.
void zt_path_recaletofloor(zt_tpath* path, zt_tworld3d* world, uint32_t colid);

// Playback.
uint32_t zt_path_getanimationspeed(const zt_tpath* path);
void zt_path_setanimationspeed(zt_tpath* path, uint32_t speed);
// Counts of one run: (nbkey << 16) / speed looped, ((nbkey - 1) << 16) / speed else; 0 for
// speed 0.
uint32_t zt_path_getmaxcount(const zt_tpath* path, int32_t looped);
uint32_t zt_path_getcount(const zt_tpath* path);
void zt_path_setcount(zt_tpath* path, uint32_t count);
// The key interpolated at the count, angles the shorter way round (0..16383). The two keys used
// keep their angles as prepared for the interpolation. Nothing is written without keys.
void zt_path_getcurrentkey(zt_tpath* path, float* x, float* y, float* z, int32_t* ax, int32_t* ay, int32_t* az);

// Queries.
// Distance from the point to the nearest segment; the point becomes the nearest point and
// segment its index (the earlier one on a tie). A one-key path answers its key, segment 0; a
// path without keys leaves the point, segment 0 and answers 0.
float zt_path_getdistancefrompoint(const zt_tpath* path, float* x, float* y, float* z, int32_t* segment);

// Publishes the module's script bindings in the class (class 0: as plug-in callbacks); 0.
int zt_path_ginstall(zt_tvek* vekclass);
