#include "engine/render3d/zt_renderspan.hpp"

#include <cmath>
#include <utility>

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
    const float left = side[row.left] / row.span->w[row.left];
    const float right = side[row.right] / row.span->w[row.right];
    return {zt_str_floattoint(left), zt_str_floattoint((right - left) / row.n)};
}

int32_t at(const tchannel& c, int32_t x, int32_t xa)
{
    return zt_render_add(c.value, zt_render_mul(c.step, zt_render_distance(x, xa)));
}

// Hands each visible pixel of the row to draw with its dither column, which starts afresh at the
// first pixel of each visible run. Opaque modes test the depth, write it and draw in one pass.
template <int Blend, class Draw>
void visible(const zt_trenderrow& row, Draw draw)
{
    if (Blend != zt_renderblend_opaque) {
        const int32_t runs = zt_render_runs(row, false);
        for (int32_t k = 0; k < runs; k++) {
            const zt_trenderzbufscan run = ptr_trenderzbufscan[k];
            int column = zt_render_dithercolumn(run.first);
            for (int32_t x = run.first; x <= run.last; x++) {
                draw(x, column);
                column = (column + 1) & 3;
            }
        }
        return;
    }
    zt_trenderdepths d;
    if (!zt_render_zbufferdepths(row.xa, row.xb - 1, row.first, row.last, row.y, row.span->w[row.left],
                                 row.span->w[row.right], &d))
        return;
    // Held in registers: the depths are a chain of additions.
    uint32_t* entry = d.entry;
    float depth = d.depth;
    const float step = d.step;
    // Negative between runs.
    int column = -1;
    for (int32_t x = row.first; x <= row.last; x++) {
        const uint32_t value = zt_render_depth(depth);
        depth += step;
        if (value > entry[x]) {
            column = -1;
            continue;
        }
        entry[x] = value;
        if (column < 0)
            column = zt_render_dithercolumn(x);
        draw(x, column);
        column = (column + 1) & 3;
    }
}

template <int Colour, int Blend>
void plain()
{
    const auto& p = ptr_trenderpolygon;
    const auto& e = ptr_teng3d;
    if (Blend == zt_renderblend_trans && p.alpha == 0)
        return;
    if (Blend == zt_renderblend_trans && p.alpha == 255) {
        plain<Colour, zt_renderblend_opaque>();
        return;
    }
    const zt_trenderarea area = zt_render_area();
    const int32_t alpha = p.alpha;
    const int32_t flatr = zt_str_floattoint(p.first.r);
    const int32_t flatg = zt_str_floattoint(p.first.g);
    const int32_t flatb = zt_str_floattoint(p.first.b);
    for (int32_t y = p.firstrow; y < p.endrow; y++) {
        zt_trenderrow row;
        if (!zt_render_row(y, area, &row))
            continue;
        tchannel red{};
        tchannel green{};
        tchannel blue{};
        if (Colour == kGouraud) {
            red = gouraud(row, row.span->r);
            green = gouraud(row, row.span->g);
            blue = gouraud(row, row.span->b);
        }
        uint16_t* line = e.screenbuffer + static_cast<size_t>(y) * e.screenwidth;
        const int32_t* d1 = zt_render_ditheringmatrix[0][y & 3];
        const int32_t* d2 = zt_render_ditheringmatrix[1][y & 3];
        visible<Blend>(row, [&](int32_t x, int column) {
            if (Colour == kFlat)
                zt_render_pixel<Blend>(line + x, flatr, flatg, flatb, alpha, d1[column], d2[column]);
            else
                zt_render_pixel<Blend>(line + x, at(red, x, row.xa) >> 16, at(green, x, row.xa) >> 16,
                                       at(blue, x, row.xa) >> 16, alpha, d1[column], d2[column]);
        });
    }
}

// A line end held inside the rectangle.
float inside(float value, float low, float high) { return value < low ? low : value >= high ? high - 1.0f : value; }
} // namespace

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
    if (row->xa > row->xb) {
        const int32_t swap = row->xa;
        row->xa = row->xb;
        row->xb = swap;
        row->left = 1;
        row->right = 0;
    }
    if (row->xb <= row->xa)
        return false;
    row->n = static_cast<float>(static_cast<int64_t>(row->xb) - row->xa + 1);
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
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
        return;
    const uint32_t colour = static_cast<uint32_t>((r & 0xF8) << 8 | (g & 0xFC) << 3 | (b & 0xF8) >> 3);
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
    if (y1 > y2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
        std::swap(za, zb);
    }
    const float dx = std::fabs(x2 - x1);
    const float dy = std::fabs(y2 - y1);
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
