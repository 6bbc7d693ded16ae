// Level files as the engine shell writes them, shared by the generators that make levels.
#pragma once

struct zt_tbase;
struct zt_tscn3d;

// The faces of the scene are drawn in their baked colours, which start as the colours they were
// made with.
void tools_bakecolours(zt_tscn3d* scene);

// Saves the base under path as the engine shell saves a level it loaded, and frees it (a file
// that cannot be written whole ends the tool, status 1).
void tools_savelevel(zt_tbase* base, const char* path);
