// The 3D pipeline as the engine's tools install it: with the render_ options of the system field,
// which the engine shell keeps and lets the user edit.
#pragma once

// Installs the 3D pipeline with the caller's flags and the render_ options (wireframe, single
// channel, high quality, stored geometry, face pool, far clipping, field of view, background
// colour); the option "render_hardwarerender" can only take hardware rendering away.
int zt_quindral_installeng3d(int flags);
void zt_quindral_uninstalleng3d();
