// Stand-ins for the world's scene functions that skins call, until the world module provides
// them: matching a scene against the world's materials leaves it as it is, and a scene leaves a
// skin by being freed.
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/world/zt_world3d.hpp"

void zt_world3d_updatescn3d(zt_tworld3d* /*world*/, zt_tscn3d* /*scene*/) {}

void zt_world3d_freescn3d(zt_tworld3d* /*world*/, zt_tscn3d* scene) { zt_scn3d_free(scene); }
