// Software textures: each material loaded into the software back end gets a copy of its texture
// in the texel format the span routines read, at a fixed power-of-two size; and the back buffer
// can be copied, scaled, into a pixel array or a dynamic material's texture.
#pragma once
#include <cstdint>

struct zt_tbitmap;
struct zt_tmaterial3d;

// Texture kinds: 8-bit paletted 256 x 256, 16-bit RGB565 and ARGB4444 512 x 512.
constexpr int32_t ZT_RENDER_TEXTURE8 = 0;
constexpr int32_t ZT_RENDER_TEXTURE16 = 3;
constexpr int32_t ZT_RENDER_TEXTURE12 = 4;

struct zt_trendertexture
{
    int32_t kind;
    zt_tbitmap* picture;
};

// The material's software texture when the span routines can read it (a picture of its kind's
// depth and size, raw), else null.
const zt_trendertexture* zt_render_gettexture(const zt_tmaterial3d* material);
// A software texture for each of the count materials (none in wireframe); 0.
int zt_render_loadmaterial(int32_t count, zt_tmaterial3d* materials);
// Frees them and clears the materials' handles.
int zt_render_unloadmaterial(int32_t count, zt_tmaterial3d* materials);
void zt_render_updatematerial(zt_tmaterial3d* material);
// The back buffer scaled into width x height 16-bit pixels, bottom row first.
void zt_render_screencapture(void* pixels, int32_t width, int32_t height);
// Into a dynamic material's 16-bit texture, with pipeline flag 8 only.
void zt_render_screentomaterial(zt_tmaterial3d* material);
