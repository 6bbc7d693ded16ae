// Scene files: a scene as one SCEN chunk, with its materials (pictures and settings), its mesh
// objects (hierarchy, points, normals, faces, corners, keys, morph frames, octree and property
// record), its root list and camera keys. The writer writes the current layout; the reader reads
// every layout from version 4096 on and converts the older ones. Arrays are stored as a count and
// one data block, crunched with the scene's PACK method; records are little-endian field by field.
#pragma once

struct zt_tscn3d;

// Repairs the scene (zt_scn3d_check) and writes it as a SCEN chunk at the file's position; an
// empty chunk for a null scene.
void zt_scn3d_savechunck(zt_tscn3d* scene, int handle);
// Writes the scene as it stands, for owners that have just repaired it their own way: the scenes
// of worlds and animated models share their pictures with the world, which the plain repair
// would free with the materials it drops.
void zt_scn3d_writechunck(const zt_tscn3d* scene, int handle);
// The scene of the first SCEN chunk from start (inside the innermost open chunk, else up to
// end), or null when it is missing, obsolete or not sound; nothing read is kept then. A scene
// older than version 6231 is repaired (zt_scn3d_check) once read.
zt_tscn3d* zt_scn3d_loadchunck(int handle, int end, int start);
