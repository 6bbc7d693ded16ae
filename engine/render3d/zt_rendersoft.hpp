// The software back end: draws the pipeline's faces into the 2D screen's 16-bit back buffer.
// Each face arrives as a shader call, a begin, one vertex per corner and an end; it is cut into
// a fan of triangles around its first vertex, and each triangle is rasterised as soon as its
// third vertex arrives: its edges are walked into the span buffer (one row per screen row) and
// the span routine of its render mode and texture fills the rows against the depth buffer.
// Nothing is drawn outside the clipping rectangle, whatever the vertices hold.
#pragma once
#include <cstdint>

#include "engine/render3d/zt_eng3d.hpp"

// A vertex as the pipeline sends it: screen x and y, w = 1 / depth, then colour and texture
// coordinates premultiplied by 65536 w (flat modes: the face colour 0..255).
struct zt_trendervertex
{
    float x;
    float y;
    float w;
    float r;
    float g;
    float b;
    float u;
    float v;
};

struct zt_trenderpolygon
{
    zt_tmaterial3d* material;
    int32_t alpha;
    int32_t mode;
    // Rows of the current triangle: firstrow .. endrow - 1.
    int32_t firstrow;
    int32_t endrow;
    int32_t nbvertex;
    zt_trendervertex first;
    zt_trendervertex previous;
};

extern zt_trenderpolygon ptr_trenderpolygon;
// Per render mode: 2 for the blended modes, which the pipeline sorts by depth; 0 for the opaque
// ones.
extern const int32_t zt_render_flag[ZT_ENG3D_RENDERMODES];
// The pipeline's flag word at the last material load: wireframe then still counts.
extern uint32_t zt_render_eng3dflag;

// The part of the back buffer the renderer may touch: the clipping rectangle within the buffers
// made at the pipeline's install (inclusive edges); empty when right < left or bottom < top.
struct zt_trenderarea
{
    int32_t left;
    int32_t right;
    int32_t top;
    int32_t bottom;
};
zt_trenderarea zt_render_area();

// The render function table's software column.
int zt_render_start();
void zt_render_stop();
void zt_render_polygonshader(void* material, int alpha, int mode, int twosided);
void zt_render_polygonbegin(int count);
int zt_render_polygonvertex(float x, float y, float w, float r, float g, float b, float u, float v);
int zt_render_polygonend();
int zt_render_flush();
void zt_render_clearscreen();
// Walks one edge into side 0 or 1 of the span buffer, rows start .. end - 1 (upwards edges are
// turned round); values are x, w, r, g, b, u, v.
void zt_render_polygonline(int32_t startrow, int32_t endrow, int side, const float* start, const float* end);
