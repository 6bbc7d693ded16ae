// Free faces and sprites: polygons of up to 256 vertices that a caller collects one vertex at a
// time and hands over with their per-channel materials, colours and render modes, either in the
// 256 x 256 frame over the clipping rectangle with a depth, or in world space with a camera;
// and the material animation that the scene faces run on freshly built points.
#pragma once
#include <cstdint>

struct zt_teng3dface;
struct zt_teng3dmatrix;
struct zt_tmaterial3d;
struct zt_tvek;

// Options of zt_eng3d_renderface3d.
constexpr int32_t ZT_ENG3D_TWOSIDED = 1;
constexpr int32_t ZT_ENG3D_ORIENTED = 2;

// Appends a vertex (u and v: four floats each, channels 0 to 3; null gives zeros); a vertex
// beyond the 256th is ignored. The 3D form is the same.
void zt_eng3d_insertrenderface2d(const float* u, const float* v, float x, float y, float z, float red, float green,
                                 float blue);
void zt_eng3d_insertrenderface3d(const float* u, const float* v, float x, float y, float z, float red, float green,
                                 float blue);
void zt_eng3d_resetrenderface();
// The collected face with channels (1..4) of parallel arrays: material index into the loaded
// materials, alpha, red, green, blue and render mode. Null arrays draw nothing.
void zt_eng3d_renderface2d(int32_t channels, const int32_t* materials, const int32_t* alphas, const int32_t* reds,
                           const int32_t* greens, const int32_t* blues, const int32_t* modes);
void zt_eng3d_renderface3d(int32_t channels, const zt_teng3dmatrix* camera, const int32_t* materials,
                           const int32_t* alphas, const int32_t* reds, const int32_t* greens, const int32_t* blues,
                           const int32_t* modes, int32_t options, float cx, float cy, float cz);
// A screen-aligned textured quad centred on (x, y) in the 256-unit frame, at depth z.
void zt_eng3d_rendersprite(int32_t material, float x, float y, float z, float width, float height, int32_t alpha,
                           int32_t red, int32_t green, int32_t blue, int32_t mode);
// Rewrites u and v of channel c of every point of the face by the material's animation at frame.
void zt_eng3d_updatematerialanim(zt_teng3dface* face, const zt_tmaterial3d* material, int32_t frame, int32_t c);

int zt_eng3dface_ginstall(zt_tvek* vekclass);
