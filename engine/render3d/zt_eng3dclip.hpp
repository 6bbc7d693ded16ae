// Clipping and projection of one polygon into a face of the frame, shared by the immediate
// drawing front end, the free faces and the scene faces. A polygon is transformed into the view,
// clipped against the near (depth 1) and far (z max) planes with its values divided by depth,
// so that every later interpolation is linear on screen; its depth key is taken, it may be
// culled by its winding, then it is clipped against the clipping rectangle and its points are
// built as the back end wants them. The clippers work in the two clip buffers of the pipeline
// state and never allocate.
#pragma once
#include <cstdint>

#include "engine/render3d/zt_eng3d.hpp"

struct zt_tmaterial3d;

// Shading of the face's channels.
struct zt_teng3dshade
{
    int32_t nbchannel;
    zt_tmaterial3d* material[ZT_ENG3D_CHANNELS];
    int32_t alpha[ZT_ENG3D_CHANNELS];
    int32_t red[ZT_ENG3D_CHANNELS];
    int32_t green[ZT_ENG3D_CHANNELS];
    int32_t blue[ZT_ENG3D_CHANNELS];
    int32_t mode[ZT_ENG3D_CHANNELS];
};

// A polygon to close: vertices in the 256 x 256 frame over the clipping rectangle with their
// depth (screen), or in world coordinates seen from a camera (M (v - camera)), or already turned
// to the camera's axes (v - M camera).
struct zt_teng3dpolygon
{
    const zt_teng3dpoint* vertex;
    int32_t count;
    bool screen;
    bool oriented;
    // Dropped when no fan triangle of its clipped outline faces the viewer.
    bool cull;
    zt_teng3dmatrix matrix;
    float camerax;
    float cameray;
    float cameraz;
    zt_teng3dshade shade;
};

// A vertex in the view: its screen position and depth, its camera-space x and y (for crossings
// found in the view), and its colour and texture coordinates scaled by 65536.
struct zt_teng3dview
{
    zt_teng3dpoint p;
    float X;
    float Y;
};

// The screen box of the vertices written by a clipper.
struct zt_teng3dbox
{
    float xmin = 0.0f;
    float xmax = 0.0f;
    float ymin = 0.0f;
    float ymax = 0.0f;
    bool empty = true;

    void add(float x, float y)
    {
        if (empty || x < xmin)
            xmin = x;
        if (empty || x > xmax)
            xmax = x;
        if (empty || y < ymin)
            ymin = y;
        if (empty || y > ymax)
            ymax = y;
        empty = false;
    }
};

// Builds and queues the face (nothing when the rectangle is empty, a pool is short, the polygon
// has fewer than 3 vertices, lies outside the view, faces away when culled, or would overflow a
// clip buffer or its reserve of count + 6 points).
void zt_eng3d_renderpolygon(const zt_teng3dpolygon& polygon);

// Near (depth 1) and far (z max) planes in one pass over the closed polygon, into clip buffer A:
// a vertex between them is written divided by its depth (z = 1 / depth), a crossed plane adds
// the crossing, interpolated on screen (screen) or in the view and projected. The vertices
// written, or -1 when clip buffer A would overflow; *box gets their screen box.
int32_t zt_eng3d_clipdepth(const zt_teng3dview* view, int32_t count, bool screen, zt_teng3dbox* box);
// The screen-space clip of a polygon already divided by depth (x, y screen pixels, z = 1 /
// depth, the other values premultiplied): against x >= x min and x <= x max + 1 when clipx,
// then y likewise, starting in clip buffer A. The result's vertex count, or -1 when a buffer
// would overflow; *out points at the buffer that holds the result.
int32_t zt_eng3d_cliprectangle(int32_t count, bool clipx, bool clipy, zt_teng3dpoint** out);
// Whether a polygon's screen box lies outside the rectangle (true: drop it), and on which axes
// it crosses the edges.
bool zt_eng3d_rejectrectangle(float xmin, float xmax, float ymin, float ymax, bool* clipx, bool* clipy);
// A point record from the pool (the caller has reserved it), chained after last.
zt_teng3dpoint* zt_eng3d_chainpoint(zt_teng3dpoint*& first, zt_teng3dpoint*& last);
// Point records, chained from the point pool (the caller has reserved them), of a polygon clipped
// on screen. With flag 64 they go back into view space: depth Z = 1 / z, x and y unprojected at
// Z, colour and texture coordinates multiplied by Z x valuescale (the free faces keep their
// values scaled by 65536 with 1, the scene faces get plain values back with 1 / 65536).
zt_teng3dpoint* zt_eng3d_clippedpoints(const zt_teng3dpoint* vertex, int32_t count, float valuescale);
// Any fan triangle of the outline turning the viewer's way (its cross product below 0).
bool zt_eng3d_facesviewer(const zt_teng3dpoint* vertex, int32_t count);
