// Whole-picture operations, in place on the record (which keeps its pointer, name and wrapper)
// and leaving it raw: canvas size, rescaling, two smoothing filters, height map to normal map
// and back, cyclic shift, flips and quarter turns. Pixels are written with blend mode 0 and full
// factors, so the channel-write mask applies and 8-bit pictures store the nearest palette entry.
#pragma once

struct zt_tbitmap;

// New canvas size without scaling: the top-left overlap stays, new pixels are zero. Sizes
// below 1 are ignored.
void zt_bitmap_setsize(zt_tbitmap* bitmap, int sizex, int sizey);
// Rescales by nearest pixels (8.8 fixed-point steps); sizes below 1 are ignored.
void zt_bitmap_changesize(zt_tbitmap* bitmap, int sizex, int sizey);
// 3 x 3 smoothing (the pixel 8 times, its neighbours once) and 5 x 5 smoothing.
void zt_bitmap_smooth(zt_tbitmap* bitmap);
void zt_bitmap_smoothmore(zt_tbitmap* bitmap);
void zt_bitmap_heighttonormalmap(zt_tbitmap* bitmap);
void zt_bitmap_normaltoheightmap(zt_tbitmap* bitmap);
// Cyclic shift: a positive dx moves the content right, a positive dy down.
void zt_bitmap_shift(zt_tbitmap* bitmap, int dx, int dy);
void zt_bitmap_rotateleft(zt_tbitmap* bitmap);
void zt_bitmap_rotateright(zt_tbitmap* bitmap);

int zt_gbitmap_setsize();
int zt_gbitmap_changesize();
int zt_gbitmap_smooth();
int zt_gbitmap_smoothmore();
int zt_gbitmap_heighttonormalmap();
int zt_gbitmap_normaltoheightmap();
int zt_gbitmap_shift();
// Script functions only: reverse the row order, reverse the column order.
int zt_gbitmap_hflip();
int zt_gbitmap_vflip();
int zt_gbitmap_rotateleft();
int zt_gbitmap_rotateright();
