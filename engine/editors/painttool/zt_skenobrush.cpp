/*
 * Makes, alters and places the brush, the picture that the drawing tools stamp in place of single
 * pixels. The brush lives in the global record, and a new one goes in through setbrush, which
 * frees the one before. The interactive tools wait for the button to be released, then draw frame
 * after frame until a press decides. Those that stamp into the picture record an undo step, set
 * the channel mask, take a rectangle with grab, and give the mask back at the end. Mirroring and
 * turning share redraw, which reads one picture while it writes another.
 */
#include "engine/editors/painttool/zt_skenobrush.hpp"

#include "engine/core/zt_str.hpp"
#include "engine/editors/painttool/zt_skeno.hpp"
#include "engine/editors/painttool/zt_skenodraw.hpp"
#include "engine/gui/zt_winboxdialog.hpp"
#include "engine/gui/zt_winboxfont.hpp"
#include "engine/gui/zt_winboxselectcolor.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/platform/zt_mouse.hpp"
#include "engine/render3d/zt_eng3dangle.hpp"

#include <cmath>

namespace {

constexpr int kQuarter = 2048; // a quarter turn in angle units

void setbrush(zt_tbitmap* brush)
{
    // The old brush is gone after this, so callers finish reading it first. Never pass the brush
    // already held: the record would keep a freed picture.
    zt_bitmap_free(ptr_tskeno->brush);
    ptr_tskeno->brush = brush;
}

// The radius asked for a new disc; Cancel keeps 1.
int askradius()
{
    int32_t r = 1;
    // The lower limit matters to the smooth disc, which divides by the radius. The upper one gives
    // a brush of 2048 by 2048 pixels.
    zt_winbox_modify("Brush radius", &r, 1, 1024, -1, -1);
    return r;
}

// One frame of an interactive brush tool: the view (with the brush at the pointer), the pointer.
void frame()
{
    zt_skeno_display();
    zt_mouse_displaydynamic();
}

// Picks the colour under the pointer: the brush colour, no brush, and the palette: the current
// entry takes the colour, or for an 8-bit picture the pixel's entry becomes the current one.
void pickpoint()
{
    zt_tskeno& s = *ptr_tskeno;
    const int x = zt_skeno_getmousex(), y = zt_skeno_getmousey();
    zt_bitmap_getpixel(s.bitmap, x, y, &s.alpha, &s.red, &s.green, &s.blue);
    setbrush(nullptr);
    // Without palette indices in the pixels, the picked colour is stored in the current entry, and
    // the choice of entry stays as it was.
    if (zt_bitmap_getbitpixel(s.bitmap) != 8) {
        zt_bitmap_setpalette(s.bitmap, s.currentpalette, s.alpha, s.red, s.green, s.blue);
        return;
    }
    // The history shifts from the oldest end, or a value would be lost. With old 2, last 3,
    // current 5 and a picked pixel of index 9, the result is old 3, last 5, current 9.
    s.oldpalette = s.lastpalette;
    s.lastpalette = s.currentpalette;
    s.currentpalette = zt_bitmap_getrawpixel(s.bitmap, x, y);
}

// A rectangle of the picture becomes the brush; false when the selection was cancelled.
bool grab()
{
    int x0, y0, x1, y1;
    if (!zt_skeno_selectrect(&x0, &y0, &x1, &y1))
        return false;
    // Both corners belong to the rectangle, hence the 1: columns 10 to 13 make a width of 4.
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    setbrush(zt_bitmap_create("brush", w, h, 32));
    zt_bitmap_drawbitmapblock(ptr_tskeno->brush, 0, 0, x0, y0, w, h, ptr_tskeno->bitmap, 0, 255, 255, 255, 255);
    return true;
}

// Waits for a left press and stamps the brush there; false on a right-button press.
bool placeonce()
{
    // Otherwise the press that set the second corner of the rectangle could also place the brush.
    zt_skeno_waitbuttonup();
    for (;;) {
        frame();
        if (zt_mouse_getrightbutton() == 1)
            return false;
        if (zt_mouse_getleftbutton() == 1) {
            zt_skeno_stamp(zt_skeno_getmousex(), zt_skeno_getmousey());
            return true;
        }
    }
}

// Every pixel of the brush drawn into the target at the place that place gives, with the render
// mode.
template <class Place>
void redraw(zt_tbitmap* target, zt_tbitmap* source, Place place)
{
    // Target and source must be two pictures, since a pixel already written could otherwise be
    // read again as source.
    for (int y = 0; y < zt_bitmap_getsizey(source); y++)
        for (int x = 0; x < zt_bitmap_getsizex(source); x++) {
            int a, r, g, b, tx, ty;
            zt_bitmap_getpixel(source, x, y, &a, &r, &g, &b);
            place(x, y, &tx, &ty);
            zt_bitmap_drawpixel(target, tx, ty, a, r, g, b, ptr_tskeno->render, 255, 255, 255, 255);
        }
}

template <class Place>
void mirror(Place place)
{
    if (ptr_tskeno->brush == nullptr)
        return;
    // The copy holds the old pixels while the brush is overwritten. In a row of four, column 0
    // lands on column 3 before column 3 has been read.
    zt_tbitmap* copy = zt_bitmap_copy(ptr_tskeno->brush);
    redraw(ptr_tskeno->brush, copy, place);
    zt_bitmap_free(copy);
}

// The three dialogs of a brush's size and depth, then resize (by canvas or by scaling) and
// depth conversion.
void resize(void (*change)(zt_tbitmap*, int, int))
{
    zt_tbitmap* brush = ptr_tskeno->brush;
    if (brush == nullptr)
        return;
    // The dialogs start from the present values. The brush is then changed in place, so the
    // record's pointer stays valid and setbrush is not needed.
    int32_t w = zt_bitmap_getsizex(brush), h = zt_bitmap_getsizey(brush), bits = zt_bitmap_getbitpixel(brush);
    zt_winbox_modify("Brush size x", &w, 1, 8192, -1, -1);
    zt_winbox_modify("Brush size y", &h, 1, 8192, -1, -1);
    zt_winbox_modify("Brush bit per pixel", &bits, 8, 32, -1, -1);
    change(brush, w, h);
    zt_bitmap_convert(brush, bits);
}

void textbrush(int font)
{
    char text[ZT_STR_SIZE] = "";
    zt_winbox_stringmodify("Enter text", text, -1, -1);
    const zt_tskeno& s = *ptr_tskeno;
    // One row of equal character cells: three characters in a font 8 pixels wide need 24 pixels.
    // Because s refers to the record, s.brush below is already this new picture.
    setbrush(zt_bitmap_create("Brush", zt_winbox_getfontsizex(font) * zt_str_getsize(text),
                              zt_winbox_getfontsizey(font), 32));
    zt_bitmap_drawtext(s.brush, 0, 0, text, font, 9, s.alpha, s.red, s.green, s.blue);
}

} // namespace

// The new disc belongs to the caller; the record's brush is not touched. Each angle gives one
// chord on either side of the centre, so a quarter turn fills the disc. For r = 10 and angle 1024,
// sine and cosine are about 0.707, and the chords run from about 2.9 to 17.1 at heights 2.9 and
// 17.1.
zt_tbitmap* zt_skeno_brushdisc(int r)
{
    const zt_tskeno& s = *ptr_tskeno;
    zt_tbitmap* brush = zt_bitmap_create("Brush", 2 * r, 2 * r, 32);
    const float centre = static_cast<float>(r);
    // At radius 1024 neighbouring angles move the chord by at most about 0.79 pixel, so no row is
    // skipped. A much larger radius would need finer steps.
    for (int a = 0; a < kQuarter; a++) {
        const float c = centre * zt_eng3d_getfcos(a), n = centre * zt_eng3d_getfsin(a);
        zt_bitmap_drawline(brush, centre + c, centre + n, centre - c, centre + n, s.alpha, s.red, s.green, s.blue, 0,
                           255, 255, 255, 255);
        zt_bitmap_drawline(brush, centre + c, centre - n, centre - c, centre - n, s.alpha, s.red, s.green, s.blue, 0,
                           255, 255, 255, 255);
    }
    return brush;
}

zt_tbitmap* zt_skeno_brushsmoothdisc(int r)
{
    const zt_tskeno& s = *ptr_tskeno;
    zt_tbitmap* brush = zt_bitmap_create("Brush", 2 * r, 2 * r, 32);
    const float radius = static_cast<float>(r);
    // The first pass fills the rows from the centre towards higher y, the second those towards
    // lower y.
    for (int pass = 0; pass < 2; pass++)
        for (int a = 0; a < kQuarter; a++) {
            const int sy = zt_str_floattoint(radius * zt_eng3d_getfsin(a));
            const int cx = zt_str_floattoint(radius * zt_eng3d_getfcos(a));
            const int y = pass == 0 ? r + sy : r - sy;
            for (int x = r - cx; x <= r + cx; x++) {
                const float dx = static_cast<float>(x - r), dy = static_cast<float>(y - r);
                // Opacity falls evenly from 255 at the centre to 0 at the radius. For r = 10, a
                // pixel 2 away gets 204, and a brush alpha of 255 becomes 255 * 204 >> 8 = 203.
                int v = zt_str_floattoint(255.0f * (radius - std::sqrt(dx * dx + dy * dy)) / radius);
                // Past the radius the formula turns negative, which would spoil the alpha.
                v = v < 0 ? 0 : v > 255 ? 255 : v;
                zt_bitmap_drawpixel(brush, x, y, (s.alpha * v) >> 8, s.red, s.green, s.blue, 0, 255, 255, 255, 255);
            }
        }
    return brush;
}

void zt_skeno_brushgetpoint()
{
    zt_skeno_waitbuttonup();
    for (;;) {
        frame();
        if (zt_mouse_getrightbutton() == 1)
            return;
        // Picking repeats in each frame while the button is held, and the tool stays open until
        // the right button is pressed.
        if (zt_mouse_getleftbutton() != 0)
            pickpoint();
    }
}

void zt_skeno_brushgetcolor()
{
    zt_tskeno& s = *ptr_tskeno;
    zt_winbox_selectcolor(&s.alpha, &s.red, &s.green, &s.blue);
    // Unlike pickpoint, this writes the palette entry at every depth and keeps the brush picture.
    zt_bitmap_setpalette(s.bitmap, s.currentpalette, s.alpha, s.red, s.green, s.blue);
}

void zt_skeno_brushcreate()
{
    const int r = askradius();
    // The disc takes the brush colour of this moment; a later change of colour does not repaint
    // it.
    setbrush(zt_skeno_brushdisc(r));
}

void zt_skeno_brushcreatesmooth()
{
    const int r = askradius();
    setbrush(zt_skeno_brushsmoothdisc(r));
}

void zt_skeno_brushmove()
{
    zt_skeno_recordundo();
    const int mask = zt_skeno_setchannelmask();
    // Each round drops the brush, so that none follows the pointer during the selection, then
    // takes a rectangle and places it once. Cancelling the selection leaves no brush; cancelling
    // the placement keeps the one just taken. All rounds share one undo step.
    do
        setbrush(nullptr);
    while (grab() && placeonce());
    zt_bitmap_setglobalflag(mask);
}

void zt_skeno_brushcopy()
{
    zt_skeno_recordundo();
    const int mask = zt_skeno_setchannelmask();
    setbrush(nullptr);
    if (grab()) {
        zt_skeno_waitbuttonup();
        // One rectangle, many stamps: holding the button stamps in every frame. A frame is drawn
        // before each test of the buttons.
        for (frame(); zt_mouse_getrightbutton() != 1; frame())
            if (zt_mouse_getleftbutton() != 0)
                zt_skeno_stamp(zt_skeno_getmousex(), zt_skeno_getmousey());
    }
    zt_bitmap_setglobalflag(mask);
}

void zt_skeno_brushmirrorh()
{
    const int w = zt_bitmap_getsizex(ptr_tskeno->brush);
    // With a width of 4, columns 0, 1, 2, 3 go to 3, 2, 1, 0.
    mirror([w](int x, int y, int* tx, int* ty) { *tx = w - 1 - x, *ty = y; });
}

void zt_skeno_brushmirrorv()
{
    const int h = zt_bitmap_getsizey(ptr_tskeno->brush);
    mirror([h](int x, int y, int* tx, int* ty) { *tx = x, *ty = h - 1 - y; });
}

void zt_skeno_brushrotate()
{
    zt_tbitmap* brush = ptr_tskeno->brush;
    if (brush == nullptr)
        return;
    const int h = zt_bitmap_getsizey(brush);
    zt_tbitmap* turned = zt_bitmap_create("Brush", h, zt_bitmap_getsizex(brush), zt_bitmap_getbitpixel(brush));
    // An 8-bit brush keeps its colours.
    zt_bitmap_setallpalette(turned, zt_bitmap_getptrpalette(brush));
    // A quarter turn clockwise, so width and height change places. In a brush 3 wide and 2 high,
    // the top right pixel (2, 0) goes to (1, 2), the bottom right of the turned one.
    redraw(turned, brush, [h](int x, int y, int* tx, int* ty) { *tx = h - 1 - y, *ty = x; });
    setbrush(turned);
}

void zt_skeno_brushsetsize() { resize(zt_bitmap_setsize); }
void zt_skeno_brushchangesize() { resize(zt_bitmap_changesize); }

void zt_skeno_brushsetsmalltext()
{
    zt_skeno_recordundo();
    textbrush(0);
}

// The font number selects both the characters and the cell size from which textbrush works out the
// brush.
void zt_skeno_brushsettext() { textbrush(1); }
