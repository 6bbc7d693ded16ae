// Span routines of the untextured render modes (flat and gouraud, opaque or blended by alpha,
// addition, subtraction or multiplication), the depth-tested outline, and what every span
// routine shares: the row loop, the RGB565 pixel stored low byte first, the ordered dither and
// the blends. Each routine fills the rows of the current triangle (ptr_trenderpolygon) from the
// span buffer, only over the visible runs of each row and only inside the clipping rectangle.
#pragma once
#include <bit>
#include <cstdint>
#include <cstring>

#include "engine/render3d/zt_rendersoft.hpp"
#include "engine/render3d/zt_renderzbuffer.hpp"

extern const int32_t zt_render_ditheringmatrix[2][4][4];

enum zt_trenderblend : int
{
    zt_renderblend_opaque,
    zt_renderblend_trans,
    zt_renderblend_add,
    zt_renderblend_sub,
    zt_renderblend_mul,
    zt_renderblend_binary,
    zt_renderblend_alpha,
};

// The pixel's bytes low first: one 16-bit access where the host stores that way.
inline void zt_render_storepixel(uint16_t* pixel, uint32_t value)
{
    if constexpr (std::endian::native == std::endian::little) {
        const auto narrow = static_cast<uint16_t>(value);
        std::memcpy(pixel, &narrow, sizeof narrow);
    } else {
        auto* bytes = reinterpret_cast<uint8_t*>(pixel);
        bytes[0] = static_cast<uint8_t>(value);
        bytes[1] = static_cast<uint8_t>(value >> 8);
    }
}

inline uint32_t zt_render_loadpixel(const uint16_t* pixel)
{
    if constexpr (std::endian::native == std::endian::little) {
        uint16_t value;
        std::memcpy(&value, pixel, sizeof value);
        return value;
    } else {
        const auto* bytes = reinterpret_cast<const uint8_t*>(pixel);
        return bytes[0] | static_cast<uint32_t>(bytes[1]) << 8;
    }
}

// 32-bit products and sums as the console computed them: wrapped.
inline int32_t zt_render_mul(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
inline int32_t zt_render_add(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// b - a between two columns, wrapped, and as a float.
inline int32_t zt_render_distance(int32_t b, int32_t a)
{
    return static_cast<int32_t>(static_cast<uint32_t>(b) - static_cast<uint32_t>(a));
}
inline float zt_render_fdistance(int32_t b, int32_t a) { return static_cast<float>(static_cast<int64_t>(b) - a); }

inline int32_t zt_render_clamp255(int32_t value) { return value < 0 ? 0 : value > 255 ? 255 : value; }

// One channel blended onto the decoded destination channel, before the dither.
template <int Blend>
inline int32_t zt_render_blend(int32_t src, int32_t dst, int32_t alpha)
{
    switch (Blend) {
    case zt_renderblend_trans:
    case zt_renderblend_alpha: return dst + (zt_render_mul(src - dst, alpha) >> 8);
    case zt_renderblend_add: return dst + src;
    case zt_renderblend_sub: return dst - src;
    case zt_renderblend_mul: return zt_render_mul(src, dst) >> 7;
    default: return src;
    }
}

// Blends, dithers, clamps and stores one pixel of source channels.
template <int Blend>
inline void zt_render_pixel(uint16_t* pixel, int32_t r, int32_t g, int32_t b, int32_t alpha, int32_t d1, int32_t d2)
{
    int32_t dr = 0;
    int32_t dg = 0;
    int32_t db = 0;
    if (Blend != zt_renderblend_opaque && Blend != zt_renderblend_binary) {
        const uint32_t value = zt_render_loadpixel(pixel);
        dr = static_cast<int32_t>(value >> 11) << 3;
        dg = static_cast<int32_t>((value >> 5) & 63) << 2;
        db = static_cast<int32_t>(value & 31) << 3;
    }
    r = zt_render_clamp255(zt_render_blend<Blend>(r, dr, alpha) + d1);
    g = zt_render_clamp255(zt_render_blend<Blend>(g, dg, alpha) + d2);
    b = zt_render_clamp255(zt_render_blend<Blend>(b, db, alpha) + d1);
    zt_render_storepixel(pixel, static_cast<uint32_t>((r & 0xF8) << 8 | (g & 0xFC) << 3 | b >> 3));
}

// One row of the current triangle as the span routines see it: the left and right edges, the
// covered pixels xa .. xb - 1 and the part of them inside the clipping rectangle.
struct zt_trenderrow
{
    int32_t y;
    int32_t xa;
    int32_t xb;
    int left;
    int right;
    int32_t first;
    int32_t last;
    // xb - xa + 1: the divisor of every step along the span.
    float n;
    const zt_trenderspan* span;
};

// The row y, or false when it covers no pixel inside the rectangle.
bool zt_render_row(int32_t y, const zt_trenderarea& area, zt_trenderrow* row);
// The visible runs of the row, tested (and written when Write) against the depth buffer.
int32_t zt_render_runs(const zt_trenderrow& row, bool write);
// Dither column of a run's first pixel.
inline int zt_render_dithercolumn(int32_t x) { return static_cast<int>((2u * static_cast<uint32_t>(x)) & 3u); }

void zt_render_flat16();
void zt_render_flattrans16();
void zt_render_flatadd16();
void zt_render_flatsub16();
void zt_render_flatmul16();
void zt_render_gour16();
void zt_render_gourtrans16();
void zt_render_gouradd16();
void zt_render_goursub16();
void zt_render_gourmul16();
// A depth-tested line of one colour (masked to RGB565, no dither).
void zt_render_wire16(int32_t r, int32_t g, int32_t b, float x1, float y1, float w1, float x2, float y2, float w2);
