/*
 * Draws debug primitives by writing single pixels into ptr_teng3d.screenbuffer. All drawing ends
 * in plot, which makes the final bounds test: circles, boxes and 3D lines are broken into calls of
 * zt_render_fastline2d, and text into one plot for each solid font texel. The 2D entry points add
 * the rectangle's corner to their coordinates; the 3D ones move a point into view space with
 * toview, project it, and either plot it directly or subtract the corner first, so that the 2D
 * routine can add it back. Projection, rectangle and text cursor are shared state in ptr_teng3d
 * and must be set before a call.
 */
#include "engine/render3d/zt_renderfast.hpp"

#include <utility>

#include "engine/core/zt_str.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/render3d/zt_eng3d.hpp"

namespace {
constexpr int kSegments = 32;
// Together with kSegments this covers 32 * 256 = 8192 angle units, so the two have to change
// together to keep the points spread over the same turn.
constexpr int kSegmentAngle = 256;
constexpr int kDebugFont = 2;
constexpr int kLineHeight = 12;

// Stores a pixel (little-endian RGB565) when it lies inside the clipping rectangle.
void plot(int32_t x, int32_t y, int32_t colour)
{
    const auto& e = ptr_teng3d;
    // Both ends of the rectangle are inclusive: pixels at xmax and ymax are drawn.
    if (e.screenbuffer == nullptr || x < e.xmin || x > e.xmax || y < e.ymin || y > e.ymax)
        return;
    // Guards the buffer itself in case the rectangle reaches beyond the screen. The cast turns a
    // negative coordinate into a huge one, so one comparison covers both sides.
    if (static_cast<uint32_t>(x) >= e.screenwidth || static_cast<uint32_t>(y) >= e.screenheight)
        return;
    const uint16_t value = static_cast<uint16_t>(colour);
    // Written byte by byte, so the low byte comes first whatever the byte order of the host.
    auto* pixel = reinterpret_cast<uint8_t*>(&e.screenbuffer[static_cast<size_t>(y) * e.screenwidth + x]);
    pixel[0] = static_cast<uint8_t>(value);
    pixel[1] = static_cast<uint8_t>(value >> 8);
}

struct tview
{
    float x;
    float y;
    float z;
};

// Subtracts the camera position before applying the matrix rows. Row 2 yields the depth that
// callers test and then divide by.
tview toview(float cx, float cy, float cz, const zt_teng3dmatrix& m, float x, float y, float z)
{
    const float dx = x - cx;
    const float dy = y - cy;
    const float dz = z - cz;
    return {zt_eng3d_matrixrow(m, 0, dx, dy, dz), zt_eng3d_matrixrow(m, 1, dx, dy, dz),
            zt_eng3d_matrixrow(m, 2, dx, dy, dz)};
}

// Screen position relative to the rectangle's corner.
float screenx(const tview& v) { return ptr_teng3d.centerx + v.x / (v.z * ptr_teng3d.projectionscale) - ptr_teng3d.fxmin; }
// Needs a nonzero v.z; callers reject or raise depths below 1 first. Taking off fymin cancels the
// one that the 2D routines add.
float screeny(const tview& v) { return ptr_teng3d.centery + v.y / (v.z * ptr_teng3d.projectionscale) - ptr_teng3d.fymin; }

// Moves (x1, y1) along the line to (x2, y2) until its coordinate on the axis is edge.
void moveto(float& x1, float& y1, float x2, float y2, bool onx, float edge)
{
    // The divisor is nonzero because callers move an end only when the two ends lie on different
    // sides of the edge. From (0, -10) to (100, 10) with y edge 0, x1 becomes 0 + 100 * 10 / 20 =
    // 50. The free coordinate is worked out first, as it needs the old value of the other.
    if (onx) {
        y1 = y1 + (y2 - y1) * (edge - x1) / (x2 - x1);
        x1 = edge;
    } else {
        x1 = x1 + (x2 - x1) * (edge - y1) / (y2 - y1);
        y1 = edge;
    }
}

// A sign of -1 mirrors each point through the centre, which starts the ring on the opposite side.
void circle(int32_t colour, float x, float y, float r, float sign)
{
    float px[kSegments];
    float py[kSegments];
    for (int k = 0; k < kSegments; k++) {
        px[k] = x + sign * r * zt_eng3d_getfcos(kSegmentAngle * k);
        py[k] = y + sign * r * zt_eng3d_getfsin(kSegmentAngle * k);
    }
    // The modulo joins point 31 back to point 0 and so closes the ring.
    for (int k = 0; k < kSegments; k++)
        zt_render_fastline2d(colour, px[k], py[k], px[(k + 1) % kSegments], py[(k + 1) % kSegments]);
}
} // namespace

void zt_render_fastpoint2d(int32_t colour, float x, float y)
{
    plot(zt_str_floattoint(x + ptr_teng3d.fxmin), zt_str_floattoint(y + ptr_teng3d.fymin), colour);
}

void zt_render_fastpoint3d(float cx, float cy, float cz, const zt_teng3dmatrix* matrix, float x, float y, float z,
                           int32_t colour)
{
    if (matrix == nullptr)
        return;
    const tview v = toview(cx, cy, cz, *matrix, x, y, z);
    // Written as a negated range so that a NaN depth, which fails both comparisons, is rejected
    // too.
    if (!(v.z >= 1.0f && v.z <= static_cast<float>(ZT_ENG3D_MAXZ)))
        return;
    const auto& e = ptr_teng3d;
    // The projected centre is already an absolute screen position, so the rectangle's corner is
    // not added here.
    plot(zt_str_floattoint(e.centerx + v.x / (v.z * e.projectionscale)),
         zt_str_floattoint(e.centery + v.y / (v.z * e.projectionscale)), colour);
}

void zt_render_fastline2d(int32_t colour, float x1, float y1, float x2, float y2)
{
    const auto& e = ptr_teng3d;
    const float left = e.fxmin;
    const float right = static_cast<float>(e.xmax);
    const float top = e.fymin;
    const float bottom = static_cast<float>(e.ymax);
    x1 += e.fxmin;
    y1 += e.fymin;
    x2 += e.fxmin;
    y2 += e.fymin;
    // With y1 <= y2, only the first end can need moving to the top edge and only the second to the
    // bottom one, and one comparison for each edge rejects lines wholly outside.
    if (y1 > y2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    if (y2 < top || y1 > bottom)
        return;
    if (y1 < top)
        moveto(x1, y1, x2, y2, false, top);
    if (y2 > bottom)
        moveto(x2, y2, x1, y1, false, bottom);
    // Tests the x values left by the vertical clipping, so a line that passes outside a corner is
    // dropped here.
    if (x1 < left) {
        if (x2 < left)
            return;
        moveto(x1, y1, x2, y2, true, left);
    } else if (x2 < left) {
        moveto(x2, y2, x1, y1, true, left);
    }
    if (x1 > right) {
        if (x2 > right)
            return;
        moveto(x1, y1, x2, y2, true, right);
    } else if (x2 > right) {
        moveto(x2, y2, x1, y1, true, right);
    }
    const float dx = x2 - x1;
    const float dy = y2 - y1;
    const float adx = dx < 0.0f ? -dx : dx;
    const float ady = dy < 0.0f ? -dy : dy;
    const int32_t n = zt_str_floattoint(adx > ady ? adx : ady);
    // The clipped ends lie inside, so n stays within the rectangle's size; each pixel is still
    // tested, as rounding may put the last ones a pixel out.
    if (n < 0 || n > 2 * (e.xmax - e.xmin + e.ymax - e.ymin + 2))
        return;
    // Dividing by n + 1 avoids a division by zero for a line of one pixel and stops one step short
    // of the end: from x = 10 to 14, n is 4 and the five samples are 10, 10.8, 11.6, 12.4 and
    // 13.2.
    const float sx = dx / static_cast<float>(n + 1);
    const float sy = dy / static_cast<float>(n + 1);
    float x = x1;
    float y = y1;
    for (int32_t i = 0; i <= n; i++) {
        plot(zt_str_floattoint(x), zt_str_floattoint(y), colour);
        x += sx;
        y += sy;
    }
}

void zt_render_fastline3d(float cx, float cy, float cz, const zt_teng3dmatrix* matrix, float x1, float y1, float z1,
                          float x2, float y2, float z2, int32_t colour)
{
    if (matrix == nullptr)
        return;
    tview a = toview(cx, cy, cz, *matrix, x1, y1, z1);
    tview b = toview(cx, cy, cz, *matrix, x2, y2, z2);
    if (a.z < 1.0f && b.z < 1.0f)
        return;
    // An end nearer than depth 1 keeps its x and y and only has its depth raised, so that screenx
    // and screeny never divide by zero or a negative depth.
    a.z = a.z < 1.0f ? 1.0f : a.z;
    b.z = b.z < 1.0f ? 1.0f : b.z;
    zt_render_fastline2d(colour, screenx(a), screeny(a), screenx(b), screeny(b));
}

void zt_render_fastsphere2d(int32_t colour, float x, float y, float radius) { circle(colour, x, y, radius, 1.0f); }

void zt_render_fastsphere3d(float cx, float cy, float cz, const zt_teng3dmatrix* matrix, float x, float y, float z,
                            float radius, int32_t colour)
{
    if (matrix == nullptr)
        return;
    const tview v = toview(cx, cy, cz, *matrix, x, y, z);
    if (!(v.z >= 1.0f && v.z <= ptr_teng3d.fzmax))
        return;
    // The radius shrinks with depth by the same divisor as the position, and the outline stays a
    // flat circle around the projected centre.
    circle(colour, screenx(v), screeny(v), radius / (v.z * ptr_teng3d.projectionscale), -1.0f);
}

void zt_render_fastbox2d(float x, float y, float w, float h, int32_t colour)
{
    zt_render_fastline2d(colour, x - w, y - h, x + w, y - h);
    zt_render_fastline2d(colour, x + w, y - h, x + w, y + h);
    zt_render_fastline2d(colour, x + w, y + h, x - w, y + h);
    zt_render_fastline2d(colour, x - w, y + h, x - w, y - h);
}

void zt_render_fastbox3d(float cx, float cy, float cz, const zt_teng3dmatrix* matrix, float x, float y, float z,
                         float halfx, float halfy, float halfz, int32_t colour)
{
    // Four closed loops of corner signs: the +z, +x, -x and -z faces.
    static const int8_t kLoops[4][5][3] = {
        {{-1, 1, 1}, {1, 1, 1}, {1, -1, 1}, {-1, -1, 1}, {-1, 1, 1}},
        {{1, 1, -1}, {1, 1, 1}, {1, -1, 1}, {1, -1, -1}, {1, 1, -1}},
        {{-1, 1, -1}, {-1, 1, 1}, {-1, -1, 1}, {-1, -1, -1}, {-1, 1, -1}},
        {{-1, 1, -1}, {1, 1, -1}, {1, -1, -1}, {-1, -1, -1}, {-1, 1, -1}},
    };
    // Each loop repeats its first corner as a fifth entry, so k + 1 stays in range. The loops
    // cover all twelve edges; the four shared between faces are drawn twice.
    for (const auto& loop : kLoops)
        for (int k = 0; k < 4; k++)
            zt_render_fastline3d(cx, cy, cz, matrix, x + loop[k][0] * halfx, y + loop[k][1] * halfy,
                                 z + loop[k][2] * halfz, x + loop[k + 1][0] * halfx, y + loop[k + 1][1] * halfy,
                                 z + loop[k + 1][2] * halfz, colour);
}

void zt_render_fastprint(const char* text, int32_t colour)
{
    const float length = static_cast<float>(zt_str_getsize(text));
    // Chosen so that the centring in zt_render_fastprint2d puts the text 2 pixels from the left:
    // ten characters give a centre of 42, and 42 - 4 * 10 = 2. The cursor moves down even if
    // nothing could be drawn.
    zt_render_fastprint2d(text, colour, 2.0f + 4.0f * length, 8.0f + static_cast<float>(ptr_teng3d.debugtextcursor));
    ptr_teng3d.debugtextcursor += kLineHeight;
}

void zt_render_fastprint2d(const char* text, int32_t colour, float x, float y)
{
    if (text == nullptr || ptr_twinbox.nbfont <= kDebugFont || ptr_twinbox.font == nullptr)
        return;
    const zt_twinboxfont& font = ptr_twinbox.font[kDebugFont];
    if (font.bitmap == nullptr || font.sizex < 1 || font.sizey < 1)
        return;
    // Widens the RGB565 colour to 8-bit channels with empty low bits: 0xFFFF gives 248, 252 and
    // 248.
    const int32_t red = (colour >> 8) & 0xF8;
    const int32_t green = (colour >> 3) & 0xFC;
    const int32_t blue = (colour << 3) & 0xF8;
    const int32_t length = zt_str_getsize(text);
    // Centring counts 8 pixels for each character, while the pen later advances by the glyph's own
    // cellsize.
    float pen = static_cast<float>(zt_str_floattoint(x) - 4 * length);
    const float top = static_cast<float>(zt_str_floattoint(y) - 6);
    // Zero when the bitmap is narrower than one glyph, which would make the cell division below
    // fail.
    const int32_t perrow = zt_bitmap_getsizex(font.bitmap) / font.sizex;
    if (perrow < 1)
        return;
    const auto& e = ptr_teng3d;
    for (int32_t i = 0; i < length; i++) {
        // The unsigned cast keeps bytes above 127 from turning negative; they and the control
        // codes are shown as a dot.
        int32_t c = static_cast<unsigned char>(text[i]);
        if (c < 32 || c > 127)
            c = '.';
        // Cells start at the space character. With 16 glyphs in a row, 'A' (65) is cell 33: column
        // 1, row 2.
        const int32_t cell = c - 32;
        const int32_t left = (cell % perrow) * font.sizex;
        const int32_t up = (cell / perrow) * font.sizey;
        for (int32_t r = 0; r < font.sizey; r++)
            for (int32_t k = 0; k < font.sizex; k++) {
                int alpha = 0;
                int pr = 0;
                int pg = 0;
                int pb = 0;
                zt_bitmap_getpixel(font.bitmap, left + k, up + r, &alpha, &pr, &pg, &pb);
                // Glyph texels are either drawn whole or skipped; there is no blending with the
                // background.
                if (alpha <= 192)
                    continue;
                // The product is shifted by 8, not divided by 255, so white on white comes out a
                // little darker: 255 * 248 >> 8 is 247, cut to 240.
                const int32_t value = ((((pr * red) >> 8) & 0xF8) << 8) | ((((pg * green) >> 8) & 0xFC) << 3) |
                                      (((pb * blue) >> 8) >> 3);
                plot(zt_str_floattoint(pen + static_cast<float>(k) + e.fxmin),
                     zt_str_floattoint(top + static_cast<float>(r) + e.fymin), value);
            }
        // The advance is looked up by character code, not by cell, and after the replacement by a
        // dot.
        pen += static_cast<float>(font.cellsize[c]);
    }
}

void zt_render_fastprint3d(float cx, float cy, float cz, const zt_teng3dmatrix* matrix, float x, float y, float z,
                           const char* text, int32_t colour)
{
    if (matrix == nullptr)
        return;
    const tview v = toview(cx, cy, cz, *matrix, x, y, z);
    // Only the near side is limited; distant text is drawn at its usual size.
    if (v.z < 1.0f)
        return;
    zt_render_fastprint2d(text, colour, screenx(v), screeny(v));
}
