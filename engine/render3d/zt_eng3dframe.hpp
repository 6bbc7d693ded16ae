// The frame cycle of the 3D pipeline: a frame is opened, producers queue face records (with
// chains of point records from two fixed pools), opaque faces are drawn at once (the depth
// buffer orders them), blended faces wait in depth buckets and are drawn far to near when the
// outermost frame closes, and multi-channel faces of a back end that clips by itself go to
// multi-pass lists drawn one channel per pass.
#pragma once
#include <cstdint>

struct zt_teng3dface;
struct zt_teng3dpoint;

// Opens a frame; calls nest, only the outermost resets the lists and the pools.
void zt_eng3d_begin3d();
// Takes ownership of the face and its points: drawn now, or kept for later.
void zt_eng3d_addfacetowzlist(zt_teng3dface* face, int32_t depth);
// Drains multi-pass list 0.
void zt_eng3d_update3d();
// Closes a frame; the outermost close draws everything kept.
void zt_eng3d_end3d();
// Presents the frame (outside any open frame).
void zt_eng3d_flush();
// Clears the 3D frame: the software depth buffer, then the back end's clear.
void zt_eng3d_clearscreen();
// Sends one channel of one face through the render function table.
void zt_eng3d_draw3d(const zt_teng3dface* face, int channel);
// Sends one point to the table's vertex slot with the channel's texture coordinates, coloured as
// the channel's render mode says: the face's colour in the flat and mapped modes, the point's
// colour scaled by it (colour / 256) in the gouraud modes.
void zt_eng3d_vertex3d(const zt_teng3dface* face, int channel, const zt_teng3dpoint* point);
// Returns a face and its points to their pools.
void zt_eng3d_releaseface(zt_teng3dface* face);
// Free-cell checks of producers: false (and the pool marked to grow at the next frame) when the
// pools cannot give faces face cells and points point cells.
bool zt_eng3d_reservefaces(int faces, int points);
