/*
 * Turns a stream of vertices into pixels, with one global polygon record carrying the state
 * between calls. The shader call fixes material, alpha and mode, begin resets the vertex count,
 * and from the third vertex on each new one completes a triangle that is filled at once. Filling
 * picks a span routine, walks the three edges into the shared span buffer and lets the routine
 * read those rows back, so a triangle must be finished before the next one starts. In wire mode
 * the vertices draw outline segments instead, and the end call closes the loop. Rows and columns
 * are limited by one common area computation.
 */
#include "engine/render3d/zt_rendersoft.hpp"

#include <cmath>

#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_dsp.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/files/zt_profile.hpp"
#include "engine/render3d/zt_renderfast.hpp"
#include "engine/render3d/zt_rendermap.hpp"
#include "engine/render3d/zt_renderspan.hpp"
#include "engine/render3d/zt_rendertexture.hpp"

namespace {
constexpr int kWire = 1;
constexpr int kFirstMapped = 12;

using routine = void (*)();

// Untextured routines by render mode 2 to 11.
const routine kPlain[10] = {zt_render_flat16, zt_render_flattrans16, zt_render_flatadd16, zt_render_flatsub16,
                            zt_render_flatmul16, zt_render_gour16, zt_render_gourtrans16, zt_render_gouradd16,
                            zt_render_goursub16, zt_render_gourmul16};

// Wireframe holds if either the current flag word or the one saved in zt_render_eng3dflag asks for
// it.
bool wireframe() { return ((ptr_teng3d.flag | zt_render_eng3dflag) & ZT_ENG3D_WIREFRAME) != 0; }

zt_trendervertex vertex(float x, float y, float w, float r, float g, float b, float u, float v)
{
    return {x, y, w, r, g, b, u, v};
}

// The routine of the render mode and the material's texture; null draws nothing.
routine choose()
{
    const auto& p = ptr_trenderpolygon;
    const int mode = p.mode;
    // Modes 2 to 11 index the table directly, so mode 7 takes entry 5, the opaque gouraud fill.
    // Modes 0 and 1 and anything past the last mode give null.
    if (mode >= 2 && mode < kFirstMapped)
        return kPlain[mode - 2];
    if (mode < kFirstMapped || mode >= ZT_ENG3D_RENDERMODES)
        return nullptr;
    const zt_trendertexture* texture = zt_render_gettexture(p.material);
    return texture != nullptr ? zt_render_mapspan(mode, texture->kind) : nullptr;
}

int32_t row(float y) { return zt_str_floattoint(y); }

// Checked before the coordinates are converted to integers, which is undefined for infinities and
// NaN. Colours and texture coordinates are not tested.
bool finite(const zt_trendervertex& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.w); }

// Edges going down the screen fill side 0 and edges going up fill side 1. A closed triangle
// crosses each of its rows once each way, so both sides of every row get written. Which side is
// the left one depends on the winding and is settled later, per row.
void edge(const zt_trendervertex& a, const zt_trendervertex& b)
{
    const int32_t ra = row(a.y);
    const int32_t rb = row(b.y);
    const float start[7] = {a.x, a.w, a.r, a.g, a.b, a.u, a.v};
    const float end[7] = {b.x, b.w, b.r, b.g, b.b, b.u, b.v};
    zt_render_polygonline(ra, rb, ra > rb ? 1 : 0, start, end);
    auto& p = ptr_trenderpolygon;
    // Looking at the start vertex alone is enough, because the three calls start from each vertex
    // once. For rows 10, 20 and 15 the result is firstrow 10 and endrow 20, with row 20 itself not
    // drawn.
    if (ra < p.firstrow)
        p.firstrow = ra;
    if (ra > p.endrow)
        p.endrow = ra;
}

void triangle(const zt_trendervertex& a, const zt_trendervertex& b, const zt_trendervertex& c)
{
    auto& p = ptr_trenderpolygon;
    const routine fill = choose();
    if (fill == nullptr || !finite(a) || !finite(b) || !finite(c) || ptr_teng3d.spanbuffer == nullptr)
        return;
    // The extremes make the first edge replace both bounds whatever its row.
    p.firstrow = 0x7FFFFFFF;
    p.endrow = static_cast<int32_t>(0x80000000u);
    edge(a, b);
    edge(b, c);
    edge(c, a);
    const zt_trenderarea area = zt_render_area();
    // Must match the row limits in zt_render_polygonline: a row outside them was not written for
    // this triangle and would still hold an older one's edges.
    if (p.firstrow < area.top)
        p.firstrow = area.top;
    if (p.endrow > area.bottom + 1)
        p.endrow = area.bottom + 1;
    if (p.firstrow < p.endrow)
        fill();
}

// An outline segment: white without depth test in wireframe, else depth-tested in a colour.
void segment(const zt_trendervertex& a, const zt_trendervertex& b, const zt_trendervertex& colour)
{
    const auto& e = ptr_teng3d;
    // The 2D line takes coordinates relative to the clipping rectangle, while the depth-tested one
    // takes screen coordinates.
    if (wireframe())
        zt_render_fastline2d(0xFFFF, a.x - e.fxmin, a.y - e.fymin, b.x - e.fxmin, b.y - e.fymin);
    else
        zt_render_wire16(zt_str_floattoint(colour.r), zt_str_floattoint(colour.g), zt_str_floattoint(colour.b), a.x,
                         a.y, a.w, b.x, b.y, b.w);
}
} // namespace

zt_trenderpolygon ptr_trenderpolygon = {};
uint32_t zt_render_eng3dflag = 0;

// The zeros stand at 2 and 7, the opaque flat and gouraud fills, and at 12, 17, 19 and 24 among
// the textured modes.
const int32_t zt_render_flag[ZT_ENG3D_RENDERMODES] = {2, 2, 0, 2, 2, 2, 2, 0, 2, 2, 2, 2, 0,
                                                      2, 2, 2, 2, 0, 2, 0, 2, 2, 2, 2, 0, 2};

zt_trenderarea zt_render_area()
{
    const auto& e = ptr_teng3d;
    zt_trenderarea area{e.xmin < 0 ? 0 : e.xmin, e.xmax, e.ymin < 0 ? 0 : e.ymin, e.ymax};
    const int32_t width = static_cast<int32_t>(e.screenwidth);
    int32_t height = static_cast<int32_t>(e.screenheight);
    // Rows index the span buffer as well as the screen, so the smaller of the two heights counts.
    if (e.spanrows < height)
        height = e.spanrows;
    if (area.right > width - 1)
        area.right = width - 1;
    if (area.bottom > height - 1)
        area.bottom = height - 1;
    return area;
}

int zt_render_start() { return 0; }

void zt_render_stop() {}

// Must run before the vertices, since they read the mode stored here. Wireframe replaces the
// requested mode, whatever it is.
void zt_render_polygonshader(void* material, int alpha, int mode, int)
{
    auto& p = ptr_trenderpolygon;
    p.material = static_cast<zt_tmaterial3d*>(material);
    p.alpha = alpha;
    p.mode = wireframe() ? kWire : zt_eng3d_rendermode(mode);
}

void zt_render_polygonbegin(int) { ptr_trenderpolygon.nbvertex = 0; }

// Four vertices 0 to 3 give the triangles 0-1-2 and 0-2-3, so only the first and the latest vertex
// need keeping. In wire mode each vertex after the first draws the segment leading to it, in its
// own colour.
int zt_render_polygonvertex(float x, float y, float w, float r, float g, float b, float u, float v)
{
    auto& p = ptr_trenderpolygon;
    const zt_trendervertex current = vertex(x, y, w, r, g, b, u, v);
    if (p.nbvertex == 0) {
        p.first = current;
    } else if (p.nbvertex == 1) {
        p.previous = current;
        if (p.mode == kWire)
            segment(p.first, current, current);
    } else {
        if (p.mode == kWire)
            segment(p.previous, current, current);
        else
            triangle(p.first, p.previous, current);
        p.previous = current;
    }
    p.nbvertex++;
    return 0;
}

int zt_render_polygonend()
{
    const auto& p = ptr_trenderpolygon;
    // Only the outline has work left here, the segment from the last vertex back to the first;
    // filled triangles are already drawn.
    if (p.mode == kWire && p.nbvertex >= 2)
        segment(p.previous, p.first, p.first);
    return 0;
}

void zt_render_polygonline(int32_t startrow, int32_t endrow, int side, const float* start, const float* end)
{
    if (endrow < startrow) {
        const int32_t swap = startrow;
        startrow = endrow;
        endrow = swap;
        const float* other = start;
        start = end;
        end = other;
    }
    // Widened to 64 bits because the difference of two extreme rows overflows 32. An edge within
    // one row writes nothing.
    const int64_t rows = static_cast<int64_t>(endrow) - startrow;
    if (rows <= 0)
        return;
    const zt_trenderarea area = zt_render_area();
    const int32_t top = startrow > area.top ? startrow : area.top;
    const int32_t bottom = endrow < area.bottom + 1 ? endrow : area.bottom + 1;
    if (top >= bottom)
        return;
    float value[7];
    float step[7];
    // Rows cut off above the area still count in the interpolation: an edge starting at row -3
    // with top 0 begins at start + 3 steps.
    const float skipped = static_cast<float>(static_cast<int64_t>(top) - startrow);
    for (int k = 0; k < 7; k++) {
        // Dividing by rows + 1 keeps the walk short of the end value: over rows 10 to 20 the step
        // is an eleventh of the difference, and the last row written, 19, holds start + 9 steps.
        step[k] = (end[k] - start[k]) / static_cast<float>(rows + 1);
        value[k] = top == startrow ? start[k] : start[k] + step[k] * skipped;
    }
    for (int32_t y = top; y < bottom; y++) {
        zt_trenderspan& s = ptr_teng3d.spanbuffer[y];
        s.x[side] = value[0];
        s.w[side] = value[1];
        s.r[side] = value[2];
        s.g[side] = value[3];
        s.b[side] = value[4];
        s.u[side] = value[5];
        s.v[side] = value[6];
        for (int k = 0; k < 7; k++)
            value[k] += step[k];
    }
}

int zt_render_flush() { return zt_driver_screenflush2d(); }

void zt_render_clearscreen()
{
    const auto& e = ptr_teng3d;
    zt_profile_beginelementtime(ZT_PROFILE_FLUSH);
    const zt_trenderarea area = zt_render_area();
    // Clears only when the clipping flag is set. An area with no rows needs no test, as the loop
    // then does not run.
    if ((e.flag & ZT_ENG3D_CLIPPING) != 0 && e.screenbuffer != nullptr && area.left <= area.right) {
        int32_t red = 0;
        int32_t green = 0;
        int32_t blue = 0;
        zt_eng3d_getbackgroundcolor(&red, &green, &blue);
        // Packs to RGB565: red 255, green 128, blue 0 gives 0xFC00.
        const uint16_t colour = static_cast<uint16_t>((red & 0xF8) << 8 | (green & 0xFC) << 3 | blue >> 3);
        for (int32_t y = area.top; y <= area.bottom; y++) {
            uint16_t* line = e.screenbuffer + static_cast<size_t>(y) * e.screenwidth;
            // Black and white have two equal bytes, so a byte fill over twice the pixel count
            // works; other colours are stored pixel by pixel.
            if (colour == 0x0000 || colour == 0xFFFF)
                zt_dsp_fill(line + area.left, colour & 0xFF, (area.right - area.left + 1) * 2);
            else
                for (int32_t x = area.left; x <= area.right; x++)
                    zt_render_storepixel(line + x, colour);
        }
    }
    zt_profile_endelementtime(ZT_PROFILE_FLUSH);
}
