// The files of the worlds sample, written into the current disc folder "worlds/".
#pragma once

struct zt_tbitmap;

// Writes worlds/hall.wld (its font material takes the picture), worlds/dancer.skn,
// worlds/route.pt3d and worlds/hall.path.
void samples3d_writeworlds(zt_tbitmap* font);
