// The software back end's depth buffer: one 32-bit depth (512 x view depth, smaller is nearer)
// per back-buffer pixel. A span is tested as a whole and the runs of pixels that pass come back,
// so that the span routines fill only visible runs; opaque modes also write the depths.
#pragma once
#include <cstdint>

// A run of visible pixels, columns first .. last inclusive.
struct zt_trenderzbufscan
{
    int32_t first;
    int32_t last;
};

extern uint32_t* zt_render_zbuffer;
extern zt_trenderzbufscan* ptr_trenderzbufscan;

// Frees an earlier buffer, then (software back end only) allocates and resets one for the screen.
void zt_render_zbufferinstall();
void zt_render_zbufferuninstall();
void zt_render_zbufferreset();
// Sets both pointers to null without freeing.
void zt_render_zbufferclear();
// 512 / w as a depth: truncated, saturated to 0 .. 0xFFFFFFFF (a NaN is farthest).
inline uint32_t zt_render_depth(float value)
{
    if (!(value == value) || value >= 4294967296.0f)
        return 0xFFFFFFFFu;
    if (value < 0.0f)
        return 0;
    return static_cast<uint32_t>(value);
}

// Tests the pixels xa .. xb of row y with depths running from 512 / wa by the span's step; only
// the columns first .. last are tested (the others lie outside the clipping rectangle). The span
// form also writes the depth of every passing pixel. The number of runs.
int32_t zt_render_zbufferspan(int32_t xa, int32_t xb, int32_t first, int32_t last, int32_t y, float wa, float wb);
int32_t zt_render_zbufferspanreadonly(int32_t xa, int32_t xb, int32_t first, int32_t last, int32_t y, float wa,
                                      float wb);
