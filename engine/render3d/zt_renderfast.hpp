// Debug drawing straight into the 2D screen's back buffer, at the moment of the call, without
// faces, depth or the back end: points, lines, circles, box outlines and text. 2D coordinates are
// relative to the top-left corner of the 3D clipping rectangle; 3D positions are projected
// through a camera (its position and matrix) with the pipeline's projection. Every pixel written
// lies inside the clipping rectangle. Colours are RGB565 values.
#pragma once
#include <cstdint>

struct zt_teng3dmatrix;

void zt_render_fastpoint2d(int32_t colour, float x, float y);
void zt_render_fastpoint3d(float cx, float cy, float cz, const zt_teng3dmatrix* matrix, float x, float y, float z,
                           int32_t colour);
void zt_render_fastline2d(int32_t colour, float x1, float y1, float x2, float y2);
void zt_render_fastline3d(float cx, float cy, float cz, const zt_teng3dmatrix* matrix, float x1, float y1, float z1,
                          float x2, float y2, float z2, int32_t colour);
// A circle of 32 segments.
void zt_render_fastsphere2d(int32_t colour, float x, float y, float radius);
void zt_render_fastsphere3d(float cx, float cy, float cz, const zt_teng3dmatrix* matrix, float x, float y, float z,
                            float radius, int32_t colour);
// A rectangle outline around (x, y) with half sizes w and h.
void zt_render_fastbox2d(float x, float y, float w, float h, int32_t colour);
void zt_render_fastbox3d(float cx, float cy, float cz, const zt_teng3dmatrix* matrix, float x, float y, float z,
                         float halfx, float halfy, float halfz, int32_t colour);
// Text on the next debug line, centred on a point, centred on a projected point; drawn with the
// window toolkit's third font (nothing while fewer fonts are installed).
void zt_render_fastprint(const char* text, int32_t colour);
void zt_render_fastprint2d(const char* text, int32_t colour, float x, float y);
void zt_render_fastprint3d(float cx, float cy, float cz, const zt_teng3dmatrix* matrix, float x, float y, float z,
                           const char* text, int32_t colour);
