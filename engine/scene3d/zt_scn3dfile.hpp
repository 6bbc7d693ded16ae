// Scene files: a scene as one SCEN chunk, with its materials (pictures and settings), its mesh
// objects (hierarchy, points, normals, faces, corners, keys, morph frames, octree and property
// record), its root list and camera keys. The writer writes the current layout; the reader reads
// every layout from version 4096 on and converts the older ones. Arrays are stored as a count and
// one data block, crunched with the scene's PACK method; records are little-endian field by field.
#pragma once

struct zt_tscn3d;

// Writes the SCEN chunk at the file's position; an empty one for a null scene.
void zt_scn3d_savechunck(zt_tscn3d* scene, int handle);
// The scene of the first SCEN chunk from start (inside the innermost open chunk, else up to
// end), or null when it is missing, obsolete or not sound; nothing read is kept then.
zt_tscn3d* zt_scn3d_loadchunck(int handle, int end, int start);
