/*
 * Fills the rows of the current triangle for the flat and gouraud modes and draws depth-tested
 * lines. Each public fill is one instance of a template over colour source and blend. For every
 * row it orders the two edges, clips the columns, asks the depth buffer for the visible runs and
 * then colours those runs. The runs come back in a shared global array that the next depth query
 * may overwrite, so each row's runs are used up before the following row is tested. Opaque gouraud
 * runs have their own path, which does eight pixels at once with SSE2 and must give the same
 * pixels as the single-pixel loop.
 */
#include "engine/render3d/zt_renderspan.hpp"

#include <cmath>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/zt_str.hpp"

namespace {
// Untextured source colour: the face's (flat) or interpolated across the span (gouraud).
enum tcolour : int
{
    kFlat,
    kGouraud,
};

struct tchannel
{
    int32_t value;
    int32_t step;
};

// Gouraud channel of a row: 16.16 values from side / w at both ends, stepped linearly.
tchannel gouraud(const zt_trenderrow& row, const float* side)
{
    // The edges carry colour times 65536 w, so dividing by w leaves the colour in 16.16. If red
    // goes from 0 to 255 with n = 255, the step is 65536, one level per pixel. Between the ends
    // the colour is linear on screen, with no perspective correction.
    const float left = side[row.left] / row.span->w[row.left];
    const float right = side[row.right] / row.span->w[row.right];
    return {zt_str_floattoint(left), zt_str_floattoint((right - left) / row.n)};
}

int32_t at(const tchannel& c, int32_t x, int32_t xa)
{
    // Measured from the unclipped left edge xa, so clipping or a hidden stretch does not shift the
    // shading. The arithmetic wraps, avoiding signed overflow.
    return zt_render_add(c.value, zt_render_mul(c.step, zt_render_distance(x, xa)));
}

// Hands each visible pixel of the row to draw with its dither column, which starts afresh at the
// first pixel of each visible run. Opaque modes write the depths of the visible pixels.
template <int Blend, class Draw>
void visible(const zt_trenderrow& row, Draw draw)
{
    // Blended modes test depth without writing it, so they do not hide what is drawn after them.
    const int32_t runs = zt_render_runs(row, Blend == zt_renderblend_opaque);
    for (int32_t k = 0; k < runs; k++) {
        const zt_trenderzbufscan run = ptr_trenderzbufscan[k];
        // A run starting at an odd x begins at column 2 and one at an even x at column 0; from x =
        // 5 the columns go 2, 3, 0, 1.
        int column = zt_render_dithercolumn(run.first);
        for (int32_t x = run.first; x <= run.last; x++) {
            draw(x, column);
            column = (column + 1) & 3;
        }
    }
}

#if defined(__SSE2__)
// A gouraud channel over eight pixels, x .. x + 7, in two halves of four, and its step from one
// eight to the next: wrapped in 32 bits like the single pixels' values.
struct tlanes
{
    __m128i low;
    __m128i high;
    __m128i step;
};

tlanes lanes(const tchannel& c, int32_t x, int32_t xa)
{
    // Each lane is computed from its own x rather than by repeated adding; with 32-bit wrapping
    // both agree, so the later steps of 8 match the scalar values exactly.
    int32_t v[8];
    for (int k = 0; k < 8; k++)
        v[k] = at(c, x + k, xa);
    return {_mm_setr_epi32(v[0], v[1], v[2], v[3]), _mm_setr_epi32(v[4], v[5], v[6], v[7]),
            _mm_set1_epi32(zt_render_mul(c.step, 8))};
}

// The integer part of the channel plus the dither, held to 0 .. 255 (saturation to 16 bits first
// keeps every 32-bit sum on its side), in eight 16-bit lanes; the lanes step on.
__m128i clamped(tlanes& c, __m128i dither)
{
    // The dither is added in 32 bits: in 16 bits, 32767 + 7 would turn negative and clamp to 0
    // instead of 255. A channel of 300 with dither 4 becomes 304 and ends as 255.
    const __m128i low = _mm_add_epi32(_mm_srai_epi32(c.low, 16), dither);
    const __m128i high = _mm_add_epi32(_mm_srai_epi32(c.high, 16), dither);
    c.low = _mm_add_epi32(c.low, c.step);
    c.high = _mm_add_epi32(c.high, c.step);
    return _mm_min_epi16(_mm_max_epi16(_mm_packs_epi32(low, high), _mm_setzero_si128()), _mm_set1_epi16(255));
}

__m128i dithers(const int32_t* d, int column)
{
    return _mm_setr_epi32(d[column], d[(column + 1) & 3], d[(column + 2) & 3], d[(column + 3) & 3]);
}

// Pixels x .. of an opaque gouraud run eight at a time (a whole number of dither periods, so the
// column is the same after); the first pixel left.
int32_t gouraudeights(uint16_t* line, int32_t x, int32_t last, const tchannel* rgb, int32_t xa, const int32_t* d1,
                      const int32_t* d2, int column)
{
    // Fewer than eight pixels are left to the caller's loop, before any lanes are set up.
    if (last - x < 7)
        return x;
    tlanes red = lanes(rgb[0], x, xa);
    tlanes green = lanes(rgb[1], x, xa);
    tlanes blue = lanes(rgb[2], x, xa);
    const __m128i dither1 = dithers(d1, column);
    const __m128i dither2 = dithers(d2, column);
    for (; last - x >= 7; x += 8) {
        // Red and blue share the first dither matrix and green takes the second, as in
        // zt_render_pixel. After masking, each channel fits its own RGB565 bits, so the three can
        // be joined with OR.
        const __m128i r = _mm_slli_epi16(_mm_and_si128(clamped(red, dither1), _mm_set1_epi16(0xF8)), 8);
        const __m128i g = _mm_slli_epi16(_mm_and_si128(clamped(green, dither2), _mm_set1_epi16(0xFC)), 3);
        const __m128i b = _mm_srli_epi16(clamped(blue, dither1), 3);
        // The store is unaligned because a run may begin at any pixel.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(line + x), _mm_or_si128(_mm_or_si128(r, g), b));
    }
    return x;
}
#endif

// An opaque gouraud run, eight pixels at a time where the host has the vector unit.
void gouraudrun(uint16_t* line, const zt_trenderzbufscan& run, const tchannel* rgb, int32_t xa, const int32_t* d1,
                const int32_t* d2)
{
    const int column = zt_render_dithercolumn(run.first);
    int32_t x = run.first;
#if defined(__SSE2__)
    x = gouraudeights(line, x, run.last, rgb, xa, d1, d2, column);
#endif
    // Finishes what the eights left, or the whole run without SSE2. Of 20 pixels the eights take
    // 16 and this loop 4, and c may restart at column because 16 is a multiple of the dither
    // period of 4.
    for (int c = column; x <= run.last; x++, c = (c + 1) & 3)
        zt_render_pixel<zt_renderblend_opaque>(line + x, at(rgb[0], x, xa) >> 16, at(rgb[1], x, xa) >> 16,
                                               at(rgb[2], x, xa) >> 16, 0, d1[c], d2[c]);
}

template <int Colour, int Blend>
void plain()
{
    const auto& p = ptr_trenderpolygon;
    const auto& e = ptr_teng3d;
    // Alpha 0 would leave the colours as they are, so the triangle is dropped before any row work.
    if (Blend == zt_renderblend_trans && p.alpha == 0)
        return;
    // The blend shifts by 8, so alpha 255 falls just short of the source: 255 over 0 would give
    // 254. The opaque routine gives the full colour, and it also writes depth, which the blended
    // one does not.
    if (Blend == zt_renderblend_trans && p.alpha == 255) {
        plain<Colour, zt_renderblend_opaque>();
        return;
    }
    const zt_trenderarea area = zt_render_area();
    const int32_t alpha = p.alpha;
    // Flat modes take one colour for the whole triangle from the fan's first vertex, so all
    // triangles of a polygon match.
    const int32_t flatr = zt_str_floattoint(p.first.r);
    const int32_t flatg = zt_str_floattoint(p.first.g);
    const int32_t flatb = zt_str_floattoint(p.first.b);
    for (int32_t y = p.firstrow; y < p.endrow; y++) {
        zt_trenderrow row;
        if (!zt_render_row(y, area, &row))
            continue;
        tchannel rgb[3] = {};
        if (Colour == kGouraud)
            for (int k = 0; k < 3; k++)
                rgb[k] = gouraud(row, k == 0 ? row.span->r : k == 1 ? row.span->g : row.span->b);
        uint16_t* line = e.screenbuffer + static_cast<size_t>(y) * e.screenwidth;
        const int32_t* d1 = zt_render_ditheringmatrix[0][y & 3];
        const int32_t* d2 = zt_render_ditheringmatrix[1][y & 3];
        if (Colour == kGouraud && Blend == zt_renderblend_opaque) {
            // The depths of the entire row are tested and written here before its pixels are
            // coloured.
            const int32_t runs = zt_render_runs(row, true);
            for (int32_t k = 0; k < runs; k++)
                gouraudrun(line, ptr_trenderzbufscan[k], rgb, row.xa, d1, d2);
            continue;
        }
        visible<Blend>(row, [&](int32_t x, int column) {
            if (Colour == kFlat)
                zt_render_pixel<Blend>(line + x, flatr, flatg, flatb, alpha, d1[column], d2[column]);
            else
                zt_render_pixel<Blend>(line + x, at(rgb[0], x, row.xa) >> 16, at(rgb[1], x, row.xa) >> 16,
                                       at(rgb[2], x, row.xa) >> 16, alpha, d1[column], d2[column]);
        });
    }
}

// A line end held inside the rectangle.
float inside(float value, float low, float high) { return value < low ? low : value >= high ? high - 1.0f : value; }
} // namespace

// Indexed by matrix, row & 3 and column. Red and blue add up to 7, below their 5-bit step of 8,
// and green up to 2, below its 6-bit step of 4. So red 100 is stored as 96 where the dither is 0
// and as 104 where it is 4.
const int32_t zt_render_ditheringmatrix[2][4][4] = {
    {{0, 4, 2, 6}, {6, 2, 4, 0}, {3, 7, 1, 5}, {5, 1, 7, 3}},
    {{0, 2, 1, 2}, {2, 1, 2, 0}, {1, 2, 0, 2}, {2, 0, 2, 1}},
};

bool zt_render_row(int32_t y, const zt_trenderarea& area, zt_trenderrow* row)
{
    const zt_trenderspan& s = ptr_teng3d.spanbuffer[y];
    row->y = y;
    row->span = &s;
    row->left = 0;
    row->right = 1;
    row->xa = zt_str_floattoint(s.x[0]);
    row->xb = zt_str_floattoint(s.x[1]);
    // Puts the smaller column on the left; left and right remember which side of the span it came
    // from, so depth and colour are read from the matching ends.
    if (row->xa > row->xb) {
        const int32_t swap = row->xa;
        row->xa = row->xb;
        row->xb = swap;
        row->left = 1;
        row->right = 0;
    }
    // Equal columns cover nothing, as xb itself is not drawn.
    if (row->xb <= row->xa)
        return false;
    row->n = static_cast<float>(static_cast<int64_t>(row->xb) - row->xa + 1);
    // Only first and last are clipped; xa, xb and n keep the full width so interpolation is
    // unaffected. With xa = -4, xb = 6 and a left limit of 0, pixels 0 to 5 are drawn and n is 11.
    row->first = row->xa > area.left ? row->xa : area.left;
    row->last = row->xb - 1 < area.right ? row->xb - 1 : area.right;
    return row->first <= row->last;
}

int32_t zt_render_runs(const zt_trenderrow& row, bool write)
{
    const float wa = row.span->w[row.left];
    const float wb = row.span->w[row.right];
    if (write)
        return zt_render_zbufferspan(row.xa, row.xb - 1, row.first, row.last, row.y, wa, wb);
    return zt_render_zbufferspanreadonly(row.xa, row.xb - 1, row.first, row.last, row.y, wa, wb);
}

void zt_render_flat16() { plain<kFlat, zt_renderblend_opaque>(); }
void zt_render_flattrans16() { plain<kFlat, zt_renderblend_trans>(); }
void zt_render_flatadd16() { plain<kFlat, zt_renderblend_add>(); }
void zt_render_flatsub16() { plain<kFlat, zt_renderblend_sub>(); }
void zt_render_flatmul16() { plain<kFlat, zt_renderblend_mul>(); }
void zt_render_gour16() { plain<kGouraud, zt_renderblend_opaque>(); }
void zt_render_gourtrans16() { plain<kGouraud, zt_renderblend_trans>(); }
void zt_render_gouradd16() { plain<kGouraud, zt_renderblend_add>(); }
void zt_render_goursub16() { plain<kGouraud, zt_renderblend_sub>(); }
void zt_render_gourmul16() { plain<kGouraud, zt_renderblend_mul>(); }

void zt_render_wire16(int32_t r, int32_t g, int32_t b, float x1, float y1, float w1, float x2, float y2, float w2)
{
    const auto& e = ptr_teng3d;
    const zt_trenderarea area = zt_render_area();
    if (zt_render_zbuffer == nullptr || e.screenbuffer == nullptr || area.left > area.right || area.top > area.bottom)
        return;
    // Infinities and NaN must go before the clamping, since NaN fails both comparisons in inside
    // and would reach the integer conversion.
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
        return;
    const uint32_t colour = static_cast<uint32_t>((r & 0xF8) << 8 | (g & 0xFC) << 3 | (b & 0xF8) >> 3);
    // Depth is taken as a multiple of 1 / w and stepped linearly along the line.
    float za = 512.0f / w1;
    float zb = 512.0f / w2;
    // Both ends are held inside the rectangle, so every visited pixel lies inside it.
    const float left = static_cast<float>(area.left);
    const float right = static_cast<float>(area.right) + 1.0f;
    const float top = static_cast<float>(area.top);
    const float bottom = static_cast<float>(area.bottom) + 1.0f;
    x1 = inside(x1, left, right);
    x2 = inside(x2, left, right);
    y1 = inside(y1, top, bottom);
    y2 = inside(y2, top, bottom);
    // Always walks down the screen, so a sloping edge visits the same pixels whichever end comes
    // first. The depths must swap along with the points.
    if (y1 > y2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
        std::swap(za, zb);
    }
    const float dx = std::fabs(x2 - x1);
    const float dy = std::fabs(y2 - y1);
    // One step per pixel of the longer extent: dx = 10 and dy = 4 give n = 10, eleven pixels and
    // steps of 10/11 and 4/11. Steps stay below one pixel, so there are no gaps, and a line of no
    // length still draws one pixel without dividing by zero.
    const int32_t n = zt_str_floattoint(dx > dy ? dx : dy);
    const float count = static_cast<float>(n + 1);
    const float sx = (x2 - x1) / count;
    const float sy = (y2 - y1) / count;
    const float sz = (zb - za) / count;
    float x = x1;
    float y = y1;
    float z = za;
    for (int32_t i = 0; i <= n; i++) {
        const int32_t column = zt_str_floattoint(x);
        const int32_t line = zt_str_floattoint(y);
        if (column >= area.left && column <= area.right && line >= area.top && line <= area.bottom) {
            const size_t index = static_cast<size_t>(line) * e.screenwidth + column;
            const uint32_t depth = zt_render_depth(z);
            // Smaller depths are nearer, and an equal one passes, so a line drawn later wins a
            // tie.
            if (depth <= zt_render_zbuffer[index]) {
                zt_render_zbuffer[index] = depth;
                zt_render_storepixel(e.screenbuffer + index, colour);
            }
        }
        x += sx;
        y += sy;
        z += sz;
    }
}
