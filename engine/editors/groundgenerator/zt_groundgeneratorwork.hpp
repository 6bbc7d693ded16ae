// The generator's first half, shared with its tests: the terrain scene as generated, before the
// scene importer converts it.
#pragma once

struct zt_tscn3d;

namespace zt_groundgeneratorwork {

// Textures, tiles and light markers of the state, repaired, with octrees and face flags cleared;
// the state must hold a height map. The caller owns the scene.
zt_tscn3d* build();

} // namespace zt_groundgeneratorwork
