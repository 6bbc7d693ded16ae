/*
 * Runs the interactive drawing tools together with the strokes, fills and vertex maths behind
 * them. A tool enters runtool, which records the undo step, limits drawing to the ticked channels
 * and calls a shape function until it returns false. Shapes collect their clicks through
 * waitpoint, which redraws the view and a preview each frame. Previews work in screen coordinates
 * and the final drawing in picture coordinates, with curves and ellipses taking both from the same
 * vertex code. Fills first fix a reference colour and a distance limit, then walk outwards pixel
 * by pixel. Picture, brush, colour, render mode and precision come from the shared ptr_tskeno.
 */
#include "engine/editors/painttool/zt_skenodraw.hpp"

#include "engine/core/zt_str.hpp"
#include "engine/editors/painttool/zt_skeno.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/platform/zt_mouse.hpp"
#include "engine/render3d/zt_eng3dangle.hpp"
#include "engine/render3d/zt_eng3dvector.hpp"

#include <cmath>

namespace {

// A clicked point: where it was on the screen and in the picture.
struct tpoint
{
    // sx, sy serve the previews and px, py the picture; mixing them misplaces a shape as soon as
    // the view is zoomed or scrolled.
    int sx, sy, px, py;
};

tpoint pointer() { return {zt_mouse_getposx(), zt_mouse_getposy(), zt_skeno_getmousex(), zt_skeno_getmousey()}; }

// One frame of a waiting tool: the view, the preview at the pointer, the pointer.
template <class Preview>
void frame(Preview preview)
{
    // The display clears the screen, so the preview has to be drawn after it, and again in each
    // frame.
    zt_skeno_display();
    preview(pointer());
    zt_mouse_displaydynamic();
}

// Waits for a left press, previewing every frame; the point pressed, once the button is up
// again. False on a right-button press.
template <class Preview>
bool waitpoint(tpoint* point, Preview preview)
{
    for (;;) {
        frame(preview);
        // Tested before the left button, so a right press wins when both are down, and *point is
        // then left unset.
        if (zt_mouse_getrightbutton() == 1)
            return false;
        if (zt_mouse_getleftbutton() != 0) {
            *point = pointer();
            // The point is stored before this wait, so moving while the button is held does not
            // shift it. Without the wait, the same press would also count as the next point.
            zt_skeno_waitbuttonup();
            return true;
        }
    }
}

void nopreview(const tpoint&) {}

// The frame common to the tools: an undo step, the channel mask, the left button up; then
// shape after shape until the shape reports a right-button press; the mask is given back.
template <class Shape>
void runtool(Shape shape)
{
    // The undo step has to come before any drawing, since it covers the whole run.
    zt_skeno_recordundo();
    const int mask = zt_skeno_setchannelmask();
    // A button still down on entry would otherwise be taken as the first click in the picture.
    zt_skeno_waitbuttonup();
    while (shape()) {}
    // The mask is global, so a shape must leave by returning false; any other way out would keep
    // the tool's mask in force for later drawing.
    zt_bitmap_setglobalflag(mask);
}

// Picks two points, the second previewed from the first, and draws between them.
template <class Preview, class Draw>
void twopointtool(Preview preview, Draw draw)
{
    runtool([&] {
        // The second point is awaited only once the first is set, because the preview reads a. A
        // right press at either point ends the tool without drawing the unfinished shape.
        tpoint a, b;
        if (!waitpoint(&a, nopreview) || !waitpoint(&b, [&](const tpoint& p) { preview(a, p); }))
            return false;
        draw(a, b);
        return true;
    });
}

void previewline(const tpoint& a, const tpoint& b) { zt_skeno_previewline(a.sx, a.sy, b.sx, b.sy); }

// The corners of the rectangle spanned by two points, sorted.
struct trect
{
    int x0, y0, x1, y1;
};
trect sortrect(int ax, int ay, int bx, int by)
{
    // The points (10, 8) and (4, 20) give x0 = 4, y0 = 8, x1 = 10, y1 = 20, so the direction of
    // the drag does not matter.
    return {ax < bx ? ax : bx, ay < by ? ay : by, ax < bx ? bx : ax, ay < by ? by : ay};
}

void previewrect(const tpoint& a, const tpoint& b)
{
    const trect r = sortrect(a.sx, a.sy, b.sx, b.sy);
    zt_skeno_previewline(r.x0, r.y0, r.x0, r.y1);
    zt_skeno_previewline(r.x0, r.y1, r.x1, r.y1);
    zt_skeno_previewline(r.x1, r.y1, r.x1, r.y0);
    zt_skeno_previewline(r.x1, r.y0, r.x0, r.y0);
}

// The outline through the points, back to the first when closed: a preview on the screen or
// strokes into the picture.
template <class Line>
void outline(const float* xs, const float* ys, int count, bool closed, Line line)
{
    // Joins count points with count - 1 segments, plus one more when closed: 32 ellipse vertices
    // make 32 segments.
    for (int k = 1; k < count; k++)
        line(xs[k - 1], ys[k - 1], xs[k], ys[k]);
    if (closed)
        line(xs[count - 1], ys[count - 1], xs[0], ys[0]);
}

void screenline(float x1, float y1, float x2, float y2)
{
    // Has the same signature as zt_skeno_stroke, so ellipse and curve can take either one as their
    // line function.
    zt_skeno_previewline(zt_str_floattoint(x1), zt_str_floattoint(y1), zt_str_floattoint(x2), zt_str_floattoint(y2));
}

void ellipse(float cx, float cy, float rx, float ry, void (*line)(float, float, float, float))
{
    float xs[ZT_SKENO_POLYGON], ys[ZT_SKENO_POLYGON];
    zt_skeno_ellipsepoints(cx, cy, rx, ry, xs, ys);
    outline(xs, ys, ZT_SKENO_POLYGON, true, line);
}

float radius(int x1, int y1, int x2, int y2)
{
    // From (10, 10) to (13, 14) the differences are 3 and 4, so the radius is 5.
    const float dx = static_cast<float>(x2 - x1), dy = static_cast<float>(y2 - y1);
    return zt_eng3d_sqrt(dx * dx + dy * dy);
}

float distance(int a, int b) { return zt_eng3d_fabsolute(static_cast<float>(b - a)); }

void curve(const tpoint& a, float mx, float my, const tpoint& b, bool screen, void (*line)(float, float, float, float))
{
    // mx, my must be in the space that screen selects, as only a and b carry both kinds of
    // coordinates.
    float xs[ZT_SKENO_CURVE], ys[ZT_SKENO_CURVE];
    const auto f = [](int v) { return static_cast<float>(v); };
    if (screen)
        zt_skeno_curvepoints(f(a.sx), f(a.sy), mx, my, f(b.sx), f(b.sy), xs, ys);
    else
        zt_skeno_curvepoints(f(a.px), f(a.py), mx, my, f(b.px), f(b.py), xs, ys);
    outline(xs, ys, ZT_SKENO_CURVE - 1, false, line);
}

// Every frame the left button is down, runs the fill at the pointer's picture point.
void filltool(void (*fill)(int, int))
{
    runtool([&] {
        // The fill runs again in each frame while the button is held, and each run takes its
        // reference from the picture as the previous run left it.
        frame(nopreview);
        if (zt_mouse_getrightbutton() == 1)
            return false;
        if (zt_mouse_getleftbutton() != 0)
            fill(zt_skeno_getmousex(), zt_skeno_getmousey());
        return true;
    });
}

void colourat(int x, int y, int* c) { zt_bitmap_getpixel(ptr_tskeno->bitmap, x, y, &c[0], &c[1], &c[2], &c[3]); }

bool inside(int x, int y)
{
    // Guards the pixel reads of the fills, and is also what stops a walk at the picture's edge.
    const zt_tbitmap* b = ptr_tskeno->bitmap;
    return x >= 0 && y >= 0 && x < zt_bitmap_getsizex(b) && y < zt_bitmap_getsizey(b);
}

int squareddistance(const int* a, const int* b)
{
    // Alpha counts as much as each colour. The largest sum is 4 x 255 x 255 = 260100, which fits
    // an int.
    int sum = 0;
    for (int i = 0; i < 4; i++)
        sum += (a[i] - b[i]) * (a[i] - b[i]);
    return sum;
}

bool distancematches(int squared, int precision)
{
    // A squared distance of 10000 is d = 100, so v = 19 and the colours match at any precision up
    // to 236.
    int v = zt_str_floattoint(std::sqrt(static_cast<float>(squared)) * 100.0f / 510.0f);
    v = v < 0 ? 0 : v > 255 ? 255 : v;
    return 255 - v >= precision;
}

// The colour a fill matches against: the colour under its point, and the largest squared
// distance that matches at the precision (-1: none). The tolerance grows with the distance
// alone, so one search per fill spares a square root per pixel.
struct treference
{
    int c[4];
    int limit;
};

treference reference(int x, int y)
{
    treference r;
    colourat(x, y, r.c);
    // Binary search for the largest matching squared distance; it relies on distancematches never
    // turning true again as the distance grows. Precision 255 gives 26, 155 or less gives 260100,
    // and above 255 nothing matches, so -1 remains.
    int lo = -1, hi = 4 * 255 * 255;
    while (lo < hi) {
        // Rounding up keeps mid above lo, so the loop ends when the two are neighbours, and mid is
        // never negative for the square root.
        const int mid = lo + (hi - lo + 1) / 2;
        if (distancematches(mid, ptr_tskeno->precision))
            lo = mid;
        else
            hi = mid - 1;
    }
    r.limit = lo;
    return r;
}

bool matchesat(const treference& r, int x, int y)
{
    int c[4];
    colourat(x, y, c);
    return squareddistance(r.c, c) <= r.limit;
}

// From (x, y) by (dx, dy) while inside the picture and matching, each pixel drawn right after
// its test.
void walk(const treference& r, int x, int y, int dx, int dy)
{
    // A drawn pixel may no longer match, so no walk may start on a pixel that an earlier one has
    // drawn.
    const zt_tskeno& s = *ptr_tskeno;
    for (; inside(x, y) && matchesat(r, x, y); x += dx, y += dy)
        zt_bitmap_drawpixel(s.bitmap, x, y, s.alpha, s.red, s.green, s.blue, s.render, 255, 255, 255, 255);
}

void walkrow(const treference& r, int x, int y)
{
    walk(r, x, y, 1, 0);
    // Starts at x - 1 because the first walk has already drawn x.
    walk(r, x - 1, y, -1, 0);
}

// Rows from y by dy while the column pixel matches.
void fillrows(const treference& r, int x, int y, int dy)
{
    // The column pixel is tested here before walkrow draws it. Matching areas that no row reaches
    // directly from this column stay unfilled, unlike in a full flood fill.
    for (; inside(x, y) && matchesat(r, x, y); y += dy)
        walkrow(r, x, y);
}

} // namespace

void zt_skeno_stroke(float x1, float y1, float x2, float y2)
{
    // The argument orders differ: the colour follows the render mode for a brush, but precedes it
    // for a line.
    const zt_tskeno& s = *ptr_tskeno;
    if (s.brush != nullptr)
        zt_bitmap_drawbitmapline(s.bitmap, x1, y1, x2, y2, s.brush, s.render, s.alpha, s.red, s.green, s.blue);
    else
        zt_bitmap_drawline(s.bitmap, x1, y1, x2, y2, s.alpha, s.red, s.green, s.blue, s.render, 255, 255, 255, 255);
}

void zt_skeno_stamp(int x, int y)
{
    // Needs a brush, so callers check for one first. A 5-pixel-wide brush at x = 20 covers 18 to
    // 22, a 4-pixel one 18 to 21.
    const zt_tskeno& s = *ptr_tskeno;
    zt_bitmap_drawbitmap(s.bitmap, x - zt_bitmap_getsizex(s.brush) / 2, y - zt_bitmap_getsizey(s.brush) / 2, s.brush,
                         s.render, s.alpha, s.red, s.green, s.blue);
}

bool zt_skeno_colormatch(const int* reference, const int* pixel, int precision)
{
    // Shares distancematches with the limit search in reference, so both give the same answer for
    // the same colours.
    return distancematches(squareddistance(reference, pixel), precision);
}

void zt_skeno_fill(int x, int y)
{
    if (!inside(x, y))
        return;
    // Taken once before drawing, as the first walk changes the pixel under the point.
    const treference r = reference(x, y);
    fillrows(r, x, y, 1);
    fillrows(r, x, y - 1, -1);
}

void zt_skeno_fillrow(int x, int y)
{
    if (inside(x, y))
        walkrow(reference(x, y), x, y);
}

void zt_skeno_fillcolumn(int x, int y)
{
    if (!inside(x, y))
        return;
    const treference r = reference(x, y);
    walk(r, x, y, 0, 1);
    walk(r, x, y - 1, 0, -1);
}

void zt_skeno_ellipsepoints(float cx, float cy, float rx, float ry, float* xs, float* ys)
{
    // The step of 256 is tied to the 32 vertices: changing ZT_SKENO_POLYGON alone would change the
    // arc covered.
    for (int k = 0; k < ZT_SKENO_POLYGON; k++) {
        xs[k] = cx + rx * zt_eng3d_getfcos(256 * k);
        ys[k] = cy + ry * zt_eng3d_getfsin(256 * k);
    }
}

void zt_skeno_curvepoints(float ax, float ay, float mx, float my, float bx, float by, float* xs, float* ys)
{
    // The middle point is a key of the spline, not a distant control point. xs and ys must each
    // have room for ZT_SKENO_CURVE values.
    static const int32_t keys[3] = {0, 5, 9};
    const float x[3] = {ax, mx, bx}, y[3] = {ay, my, by};
    zt_eng3d_getspline(3, keys, x, ZT_SKENO_CURVE, xs);
    zt_eng3d_getspline(3, keys, y, ZT_SKENO_CURVE, ys);
}

void zt_skeno_drawpoint()
{
    // Kept outside the shape function so that the last point survives from frame to frame. State 1
    // starts a trail with a single point, and state 2 joins the last point to the current one,
    // leaving no gaps when the pointer moves fast.
    int lastx = 0, lasty = 0;
    runtool([&] {
        frame(nopreview);
        const int left = zt_mouse_getleftbutton();
        const int x = zt_skeno_getmousex(), y = zt_skeno_getmousey();
        if (left == 1 && ptr_tskeno->brush != nullptr)
            zt_skeno_stamp(x, y);
        else if (left == 1)
            zt_bitmap_drawpixel(ptr_tskeno->bitmap, x, y, ptr_tskeno->alpha, ptr_tskeno->red, ptr_tskeno->green,
                                ptr_tskeno->blue, ptr_tskeno->render, 255, 255, 255, 255);
        else if (left == 2)
            zt_skeno_stroke(static_cast<float>(lastx), static_cast<float>(lasty), static_cast<float>(x),
                            static_cast<float>(y));
        else
            return zt_mouse_getrightbutton() != 1;
        lastx = x, lasty = y;
        return true;
    });
}

void zt_skeno_drawline()
{
    twopointtool(previewline, [](const tpoint& a, const tpoint& b) {
        zt_skeno_stroke(static_cast<float>(a.px), static_cast<float>(a.py), static_cast<float>(b.px),
                        static_cast<float>(b.py));
    });
}

void zt_skeno_drawsquare()
{
    twopointtool(previewrect, [](const tpoint& a, const tpoint& b) {
        const trect r = sortrect(a.px, a.py, b.px, b.py);
        const float x0 = static_cast<float>(r.x0), y0 = static_cast<float>(r.y0);
        const float x1 = static_cast<float>(r.x1), y1 = static_cast<float>(r.y1);
        zt_skeno_stroke(x0, y0, x0, y1);
        zt_skeno_stroke(x0, y1, x1, y1);
        zt_skeno_stroke(x1, y1, x1, y0);
        zt_skeno_stroke(x1, y0, x0, y0);
    });
}

void zt_skeno_drawbox()
{
    twopointtool(previewrect, [](const tpoint& a, const tpoint& b) {
        const trect r = sortrect(a.px, a.py, b.px, b.py);
        const zt_tskeno& s = *ptr_tskeno;
        // Both corners belong to the box, hence the + 1: x from 4 to 10 is 7 pixels wide, and two
        // clicks on one point give a single pixel. The brush picture is not used here.
        zt_bitmap_drawbox(s.bitmap, r.x0, r.y0, r.x1 - r.x0 + 1, r.y1 - r.y0 + 1, s.alpha, s.red, s.green, s.blue,
                          s.render, 255, 255, 255, 255);
    });
}

void zt_skeno_drawcurve()
{
    runtool([] {
        // The ends a and b are picked first, then m, the point the curve bends through.
        tpoint a, b, m;
        if (!waitpoint(&a, nopreview) || !waitpoint(&b, [&](const tpoint& p) { previewline(a, p); }))
            return false;
        const auto bend = [&](const tpoint& p) {
            curve(a, static_cast<float>(p.sx), static_cast<float>(p.sy), b, true, screenline);
        };
        if (!waitpoint(&m, bend))
            return false;
        curve(a, static_cast<float>(m.px), static_cast<float>(m.py), b, false, zt_skeno_stroke);
        return true;
    });
}

void zt_skeno_drawcircle()
{
    twopointtool(
        [](const tpoint& c, const tpoint& p) {
            previewline(c, p);
            ellipse(static_cast<float>(c.sx), static_cast<float>(c.sy), radius(c.sx, c.sy, p.sx, p.sy),
                    radius(c.sx, c.sy, p.sx, p.sy), screenline);
        },
        [](const tpoint& c, const tpoint& b) {
            // The radius is measured again between the picture points, as the previewed one is in
            // screen pixels.
            const float r = radius(c.px, c.py, b.px, b.py);
            ellipse(static_cast<float>(c.px), static_cast<float>(c.py), r, r, zt_skeno_stroke);
        });
}

void zt_skeno_drawelipse()
{
    twopointtool(
        [](const tpoint& c, const tpoint& p) {
            previewline(c, p);
            ellipse(static_cast<float>(c.sx), static_cast<float>(c.sy), distance(c.sx, p.sx), distance(c.sy, p.sy),
                    screenline);
        },
        [](const tpoint& c, const tpoint& b) {
            // The second point is a corner of the box around the ellipse, not a point on it:
            // centre (50, 50) and point (80, 40) give radii 30 and 10.
            ellipse(static_cast<float>(c.px), static_cast<float>(c.py), distance(c.px, b.px), distance(c.py, b.py),
                    zt_skeno_stroke);
        });
}

void zt_skeno_drawfill() { filltool(zt_skeno_fill); }
void zt_skeno_drawfillh() { filltool(zt_skeno_fillrow); }
void zt_skeno_drawfillv() { filltool(zt_skeno_fillcolumn); }
