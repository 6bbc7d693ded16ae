// The paint tool's screen: the full-screen view of the picture, the tool window with its
// previews and palette strip, and the frame loops its tools share.
#include "engine/core/zt_str.hpp"
#include "engine/editors/painttool/zt_skeno.hpp"
#include "engine/gui/zt_winboxfont.hpp"
#include "engine/gui/zt_winboxressource.hpp"
#include "engine/gui/zt_winboxwindow.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_bitmapconvert.hpp"
#include "engine/image/zt_bitmapdraw.hpp"
#include "engine/image/zt_bitmaptransform.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/platform/zt_mouse.hpp"

#include <algorithm>
#include <utility>

namespace {
constexpr const char* kRenderNames[ZT_SKENO_NBRENDER] = {
    "flat", "gour", "flatadd", "gouradd", "flatsub", "goursub", "flatbinary", "gourbinary", "flatalpha", "gouralpha"};

bool ticked(uint32_t mask) { return (ptr_tskeno->flag & mask) != 0; }

// Rewrites every pixel of the 32-bit copy for the unticked channel boxes: alpha alone shows
// as grey, otherwise an unticked colour channel is 0.
void maskchannels(zt_tbitmap* shown)
{
    const bool grey = ticked(ZT_SKENO_ALPHA) && !ticked(ZT_SKENO_RED | ZT_SKENO_GREEN | ZT_SKENO_BLUE);
    const int sx = zt_bitmap_getsizex(shown), sy = zt_bitmap_getsizey(shown);
    for (int y = 0; y < sy; y++)
        for (int x = 0; x < sx; x++) {
            int a, r, g, b;
            zt_bitmap_getpixel(shown, x, y, &a, &r, &g, &b);
            if (grey) {
                r = g = b = a;
            } else {
                r = ticked(ZT_SKENO_RED) ? r : 0;
                g = ticked(ZT_SKENO_GREEN) ? g : 0;
                b = ticked(ZT_SKENO_BLUE) ? b : 0;
            }
            zt_bitmap_drawpixel(shown, x, y, a, r, g, b, 0, 255, 255, 255, 255);
        }
}

// The picture itself when it shows as it is, else a 32-bit copy with the channels masked and
// magnified by the zoom (the caller frees it).
zt_tbitmap* shownpicture()
{
    zt_tbitmap* bitmap = ptr_tskeno->bitmap;
    const int zoom = zt_skeno_getzoom();
    const bool allchannels = (ptr_tskeno->flag & ZT_SKENO_CHANNELS) == ZT_SKENO_CHANNELS;
    if (zoom == 0 && allchannels)
        return bitmap;
    zt_tbitmap* shown = zt_bitmap_copy(bitmap);
    zt_bitmap_convert(shown, 32);
    if (!allchannels)
        maskchannels(shown);
    if (zoom > 0)
        zt_bitmap_changesize(shown, zt_bitmap_getsizex(bitmap) << zoom, zt_bitmap_getsizey(bitmap) << zoom);
    return shown;
}

// Pulls the view back inside the shown picture.
void clampview(int shownx, int showny)
{
    zt_tskeno* s = ptr_tskeno;
    s->viewx = std::max(std::min(s->viewx, shownx - zt_screen_getsizex()), 0);
    s->viewy = std::max(std::min(s->viewy, showny - zt_screen_getsizey()), 0);
}

void drawbar()
{
    const zt_tskeno* s = ptr_tskeno;
    const float px = static_cast<float>(zt_mouse_getposx()), py = static_cast<float>(zt_mouse_getposy());
    const float sx = static_cast<float>(zt_screen_getsizex()), sy = static_cast<float>(zt_screen_getsizey());
    zt_screen_drawline(0, py, sx, py, 255, s->red, s->green, s->blue, 0, 255, 255, 255, 255);
    zt_screen_drawline(px, 0, px, sy, 255, s->red, s->green, s->blue, 0, 255, 255, 255, 255);
}

// The brush centred on the pointer, magnified like the picture.
void drawbrush()
{
    zt_tbitmap* brush = ptr_tskeno->brush;
    const int zoom = zt_skeno_getzoom();
    zt_tbitmap* shown = brush;
    if (zoom > 0) {
        shown = zt_bitmap_copy(brush);
        zt_bitmap_changesize(shown, zt_bitmap_getsizex(brush) << zoom, zt_bitmap_getsizey(brush) << zoom);
    }
    zt_screen_drawbitmap(zt_mouse_getposx() - zt_bitmap_getsizex(shown) / 2,
                         zt_mouse_getposy() - zt_bitmap_getsizey(shown) / 2, shown, 0, 255, 255, 255, 255);
    if (shown != brush)
        zt_bitmap_free(shown);
}

// "X=" and " Y=" of the pointer in picture coordinates, on a black box at the top of the
// screen while the pointer is in its lower half, else at the bottom.
void drawcoordinate()
{
    char text[512] = "X=";
    zt_str_appenddec(text, zt_skeno_getmousex());
    zt_str_append(text, " Y=");
    zt_str_appenddec(text, zt_skeno_getmousey());
    const int cellx = zt_winbox_getfontsizex(2), celly = zt_winbox_getfontsizey(2);
    const int y = zt_mouse_getposy() > zt_screen_getsizey() / 2 ? 0 : zt_screen_getsizey() - celly;
    zt_screen_drawbox(0, y, zt_str_getsize(text) * cellx, celly, 255, 0, 0, 0, 0, 255, 255, 255, 255);
    zt_winbox_printfont(text, 0, y, 2, 0xFFFF);
}

void refreshfields()
{
    zt_tskeno* s = ptr_tskeno;
    zt_str_copy(s->name, s->bitmap->name);
    s->sizex = zt_bitmap_getsizex(s->bitmap);
    s->sizey = zt_bitmap_getsizey(s->bitmap);
    s->bitpixel = zt_bitmap_getbitpixel(s->bitmap);
    if (s->render >= 0 && s->render < ZT_SKENO_NBRENDER)
        zt_str_copy(s->rendername, kRenderNames[s->render]);
}

// A scaled copy of the picture drawn 2 pixels inside a box of the window.
void drawpreview(zt_tbitmap* bitmap, const char* box, int size)
{
    zt_twbwindow* w = ptr_tskeno->window;
    zt_tbitmap* preview = zt_bitmap_copy(bitmap);
    zt_bitmap_changesize(preview, size, size);
    zt_screen_drawbitmap(zt_winbox_windowgetrealposxressource(w, box) + 2,
                         zt_winbox_windowgetrealposyressource(w, box) + 2, preview, 0, 255, 255, 255, 255);
    zt_bitmap_free(preview);
}

// Each palette entry as an 8 x 8 box at its cell; the current one framed in white.
void drawpalette()
{
    const zt_tskeno* s = ptr_tskeno;
    zt_twbwindow* w = s->window;
    const int px = zt_winbox_windowgetrealposxressource(w, "Palette");
    const int py = zt_winbox_windowgetrealposyressource(w, "Palette");
    for (int n = 0; n < 256; n++) {
        int a, r, g, b;
        zt_bitmap_getpalette(s->bitmap, n, &a, &r, &g, &b);
        const int x = px + (n % 64 * 4 + 2) * 2, y = py + (n / 64 * 4 + 2) * 2;
        if (n != s->currentpalette) {
            zt_screen_drawbox(x, y, 8, 8, 255, r, g, b, 0, 255, 255, 255, 255);
            continue;
        }
        zt_screen_drawbox(x, y, 8, 8, 255, 255, 255, 255, 0, 255, 255, 255, 255);
        zt_screen_drawbox(x + 2, y + 2, 4, 4, 255, r, g, b, 0, 255, 255, 255, 255);
    }
}
} // namespace

int zt_skeno_getzoom() { return std::clamp(ptr_tskeno->zoom, 0, ZT_SKENO_ZOOMMAX); }

const char* zt_skeno_getrendername(int render)
{
    return render >= 0 && render < ZT_SKENO_NBRENDER ? kRenderNames[render] : "";
}

// Scripts may ask for the view before the tool has a picture: there is nothing to show then.
void zt_skeno_display()
{
    if (ptr_tskeno->bitmap == nullptr)
        return;
    const int savedmask = zt_bitmap_getglobalflag();
    zt_bitmap_setglobalflag(15);
    zt_tbitmap* shown = shownpicture();
    clampview(zt_bitmap_getsizex(shown), zt_bitmap_getsizey(shown));
    zt_screen_clear();
    zt_screen_drawbitmap(-ptr_tskeno->viewx, -ptr_tskeno->viewy, shown, 0, 255, 255, 255, 255);
    if (shown != ptr_tskeno->bitmap)
        zt_bitmap_free(shown);
    if (ticked(ZT_SKENO_DRAWBAR))
        drawbar();
    if (ptr_tskeno->brush != nullptr)
        drawbrush();
    if (ticked(ZT_SKENO_COORDINATE))
        drawcoordinate();
    zt_bitmap_setglobalflag(savedmask);
}

void zt_skeno_displaywindow()
{
    if (ptr_tskeno->bitmap == nullptr || ptr_tskeno->window == nullptr) {
        zt_skeno_display();
        return;
    }
    refreshfields();
    zt_skeno_display();
    zt_winbox_windowdisplay(ptr_tskeno->window);
    drawpreview(ptr_tskeno->bitmap, "Picture", 256);
    if (ptr_tskeno->brush != nullptr)
        drawpreview(ptr_tskeno->brush, "Brush", 128);
    drawpalette();
}

int zt_skeno_setchannelmask()
{
    const int saved = zt_bitmap_getglobalflag();
    zt_bitmap_setglobalflag((ticked(ZT_SKENO_ALPHA) ? 1 : 0) | (ticked(ZT_SKENO_RED) ? 2 : 0) |
                            (ticked(ZT_SKENO_GREEN) ? 4 : 0) | (ticked(ZT_SKENO_BLUE) ? 8 : 0));
    return saved;
}

void zt_skeno_waitbuttonup()
{
    while (zt_mouse_getleftbutton() != 0) {
        zt_skeno_display();
        zt_mouse_displaydynamic();
    }
}

void zt_skeno_previewline(int x1, int y1, int x2, int y2)
{
    const zt_tskeno* s = ptr_tskeno;
    zt_screen_drawline(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2), static_cast<float>(y2),
                       255, s->red, s->green, s->blue, 0, 255, 255, 255, 255);
}

int zt_skeno_selectrect(int* x1, int* y1, int* x2, int* y2)
{
    bool first = false;
    int screenx = 0, screeny = 0;
    for (;;) {
        zt_skeno_display();
        if (first) {
            const int px = zt_mouse_getposx(), py = zt_mouse_getposy();
            zt_skeno_previewline(screenx, screeny, px, screeny);
            zt_skeno_previewline(px, screeny, px, py);
            zt_skeno_previewline(px, py, screenx, py);
            zt_skeno_previewline(screenx, py, screenx, screeny);
        }
        zt_mouse_displaydynamic();
        if (zt_mouse_getrightbutton() == 1)
            return 0;
        if (zt_mouse_getleftbutton() != 1)
            continue;
        if (!first) {
            first = true;
            screenx = zt_mouse_getposx(), screeny = zt_mouse_getposy();
            *x1 = zt_skeno_getmousex(), *y1 = zt_skeno_getmousey();
            continue;
        }
        *x2 = zt_skeno_getmousex(), *y2 = zt_skeno_getmousey();
        if (*x2 < *x1)
            std::swap(*x1, *x2);
        if (*y2 < *y1)
            std::swap(*y1, *y2);
        return 1;
    }
}
