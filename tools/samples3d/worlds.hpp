// The files of the worlds sample, written into the current disc folder "worlds/".
#pragma once

struct zt_tbitmap;
struct zt_tscn3d;

// Writes worlds/hall.wld (its font material takes the picture), worlds/dancer.skn,
// worlds/route.pt3d and worlds/hall.path.
void samples3d_writeworlds(zt_tbitmap* font);

// The faces of the scene are drawn in their baked colours, which start as the colours they were
// made with.
void samples3d_bakecolours(zt_tscn3d* scene);
