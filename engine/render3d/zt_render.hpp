// Immediate drawing: any part of the engine or the game draws one polygon of up to 256 vertices
// into the current 3D frame without building a mesh. The caller sets a camera and the shading of
// up to four channels, opens a polygon of a kind, adds vertices each followed by its texture
// coordinates channel by channel, and closes it; closing transforms, culls, clips and projects
// it and queues it as one face of the frame. Screen polygons (kind 0) take x and y in units of
// 256 across the clipping rectangle; world polygons take world coordinates. The module also holds
// the software renderer, the host's 3D back end (zt_rendersoft and the modules after it).
#pragma once
#include <cstdint>

#include "engine/render3d/zt_eng3d.hpp"

struct zt_tvek;

enum zt_trenderkind : int
{
    zt_renderkind_screen = 0,
    zt_renderkind_onesided = 1,
    zt_renderkind_twosided = 2,
    zt_renderkind_camera = 3,
};

// One shader slot: material index, alpha, red, green, blue, render mode.
struct zt_trendershader
{
    int32_t material;
    int32_t alpha;
    int32_t red;
    int32_t green;
    int32_t blue;
    int32_t mode;
};

struct zt_trenderdirect
{
    int32_t kind;
    float camerax;
    float cameray;
    float cameraz;
    zt_teng3dmatrix matrix;
    zt_trendershader shader[ZT_ENG3D_CHANNELS];
    int32_t channel;
    int32_t nbchannel;
};

extern zt_trenderdirect ptr_trenderdirect;

// Copies the matrix (a null one leaves the last matrix).
void zt_render_camera(float x, float y, float z, const zt_teng3dmatrix* matrix);
// Slots outside 0..3 are ignored.
void zt_render_shader(int32_t slot, int32_t material, int32_t alpha, int32_t red, int32_t green, int32_t blue,
                      int32_t mode);
void zt_render_begin(int32_t kind);
// A vertex beyond the 256th is ignored; a new vertex starts with zero texture coordinates.
void zt_render_vertex(float x, float y, float z, float red, float green, float blue);
// Texture coordinates of the current channel of the last vertex; ignored before the first
// vertex and after the fourth channel.
void zt_render_mapchannel(float u, float v);
void zt_render_end();
void zt_render_abort();
// Free the software depth buffer a pipeline install left and clear its pointers; the engine
// install and uninstall call them.
void zt_render_install();
void zt_render_uninstall();

int zt_render_ginstall(zt_tvek* vekclass);

class zt_render
{
public:
    static void camera(float x, float y, float z, zt_teng3dmatrix* matrix) { zt_render_camera(x, y, z, matrix); }
    static void shader(int slot, int material, int alpha, int red, int green, int blue, int mode)
    {
        zt_render_shader(slot, material, alpha, red, green, blue, mode);
    }
    static void begin(int kind) { zt_render_begin(kind); }
    static void vertex(float x, float y, float z, float red, float green, float blue)
    {
        zt_render_vertex(x, y, z, red, green, blue);
    }
    static void mapchannel(float u, float v) { zt_render_mapchannel(u, v); }
    static void end() { zt_render_end(); }
};
