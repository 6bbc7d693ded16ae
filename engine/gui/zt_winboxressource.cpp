#include "engine/gui/zt_winboxressource.hpp"

#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/gui/zt_winboxfont.hpp"
#include "engine/gui/zt_winboxwindow.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_bitmapdraw.hpp"

namespace {
constexpr const char kFile[] = "zt_winboxressource.cpp";
constexpr int kScrollerLength = 168;
constexpr int kScrollerWidth = 22;

// Appends a zeroed control of the type at 2x, 2y; the array grows by exactly one record.
zt_twbressource& append(zt_twbwindow* window, int type, const char* name, const char* text, int x, int y, int shortcut)
{
    window->ressource = static_cast<zt_twbressource*>(zt_mem_reallocdebug(
        window->ressource, static_cast<unsigned int>(sizeof(zt_twbressource) * (window->nbressource + 1)), kFile,
        __LINE__));
    zt_twbressource& r = window->ressource[window->nbressource++];
    r = zt_twbressource{};
    r.type = type;
    zt_str_copy(r.name, name != nullptr ? name : "");
    zt_str_copy(r.text, text != nullptr ? text : "");
    r.posx = 2 * x;
    r.posy = 2 * y;
    r.shortcut = shortcut;
    return r;
}

// A rectangle of the control's look, relative to its corner, in a standard colour.
void paint(zt_twbwindow* window, const zt_twbressource& r, int left, int top, int w, int h, const zt_twinboxcolor& c)
{
    zt_bitmap_drawbox(window->bitmap, r.posx + left, r.posy + top, w, h, c.alpha, c.red, c.green, c.blue, 0, 255, 255,
                      255, 255);
}

void sunkenfield(zt_twbwindow* window, const zt_twbressource& r, const zt_twinboxcolor& field)
{
    const int w = r.sizex, h = r.sizey;
    paint(window, r, 2, 2, w - 4, h - 4, field);
    paint(window, r, 0, 0, w, 1, ptr_twinbox.color1);
    paint(window, r, 0, 1, 1, h - 1, ptr_twinbox.color1);
    paint(window, r, 0, h - 1, w, 1, ptr_twinbox.color3);
    paint(window, r, w - 1, 1, 1, h - 1, ptr_twinbox.color3);
    paint(window, r, w - 1, 0, 1, 1, ptr_twinbox.color2);
    paint(window, r, 0, h - 1, 1, 1, ptr_twinbox.color2);
    paint(window, r, 1, 1, w - 2, 1, ptr_twinbox.color2);
    paint(window, r, 1, h - 2, w - 2, 1, ptr_twinbox.color2);
    paint(window, r, 1, 2, 1, h - 4, ptr_twinbox.color2);
    paint(window, r, w - 2, 2, 1, h - 4, ptr_twinbox.color2);
}

void skinblock(zt_twbwindow* window, const zt_twbressource& r, int x, int sx, int w, int h)
{
    zt_bitmap_drawbitmapblock(window->bitmap, r.posx + x, r.posy, sx, 0, w, h, ptr_twinbox.button, 8, 255, 255, 255,
                              255);
}

// Font 1's cell, 0 when the toolkit has fewer than two fonts.
int cellwidth() { return ptr_twinbox.nbfont >= 2 ? zt_winbox_getfontsizex(1) : 0; }
int cellheight() { return ptr_twinbox.nbfont >= 2 ? zt_winbox_getfontsizey(1) : 0; }

// The button skin stretched to the control's width: its halves at both ends, column 4 between.
void paintbutton(zt_twbwindow* window, const zt_twbressource& r)
{
    const int W = zt_bitmap_getsizex(ptr_twinbox.button), H = zt_bitmap_getsizey(ptr_twinbox.button);
    const int half = (W - 1) / 2;
    if (ptr_twinbox.button != nullptr) {
        skinblock(window, r, 0, 0, half, H);
        for (int i = 0; i < r.sizex - (W - 1); i++)
            skinblock(window, r, half + i, 4, 1, H);
        skinblock(window, r, r.sizex - (W - 1) + half, half + 1, half, H);
    }
    if (r.bitmap != nullptr)
        zt_bitmap_drawbitmap(window->bitmap, r.posx + 2, r.posy + 2, r.bitmap, 8, 255, 255, 255, 255);
    const zt_twinboxcolor& c = ptr_twinbox.color4;
    zt_bitmap_drawtext(window->bitmap, r.posx + half + 2, r.posy + H / 2 - cellheight() / 2, r.text, 1, 9, c.alpha,
                       c.red, c.green, c.blue);
}

void createscroller(zt_twbwindow* window, int type, const char* name, const char* text, int x, int y, int32_t* ptrmin,
                    int32_t* ptrmax, int comp, int32_t* ptrlong, int32_t* ptrinertia, int shortcut)
{
    if (window == nullptr || ptrmin == nullptr || ptrmax == nullptr || ptrlong == nullptr || ptrinertia == nullptr)
        return;
    zt_twbressource& r = append(window, type, name, text, x, y, shortcut);
    const bool horizontal = type == zt_wbressource_hscroller;
    r.sizex = horizontal ? kScrollerLength : kScrollerWidth;
    r.sizey = horizontal ? kScrollerWidth : kScrollerLength;
    r.ptrmin = ptrmin;
    r.ptrmax = ptrmax;
    r.comp = comp;
    r.ptrlong = ptrlong;
    r.ptrinertia = ptrinertia;
    zt_bitmap_drawbitmap(window->bitmap, r.posx, r.posy, horizontal ? ptr_twinbox.hscroller : ptr_twinbox.vscroller, 8,
                         255, 255, 255, 255);
}

zt_twbressource* find(zt_twbwindow* window, const char* name)
{
    for (int i = 0; window != nullptr && name != nullptr && i < window->nbressource; i++)
        if (zt_str_cmpcase(window->ressource[i].name, name) == 0)
            return &window->ressource[i];
    return nullptr;
}
} // namespace

void zt_winbox_windowcreatebuttonressource(zt_twbwindow* window, const char* name, const char* text, zt_tbitmap* bitmap,
                                           int x, int y, int sizex, int sizey, int shortcut)
{
    if (window == nullptr || (text == nullptr && bitmap == nullptr))
        return;
    zt_twbressource& r = append(window, zt_wbressource_button, name, text, x, y, shortcut);
    const int W = zt_bitmap_getsizex(ptr_twinbox.button);
    r.bitmap = bitmap;
    r.sizex = bitmap != nullptr ? W + 2 * sizex - 1 : W + zt_str_getsize(r.text) * cellwidth() + 3;
    r.sizey = bitmap != nullptr ? 2 * sizey + 8 : cellheight() + 8;
    paintbutton(window, r);
}

void zt_winbox_windowcreatelineressource(zt_twbwindow* window, const char* name, const char* text, int x, int y,
                                         int length, int shortcut)
{
    if (window == nullptr || length <= 0)
        return;
    zt_twbressource& r = append(window, zt_wbressource_line, name, text, x, y, shortcut);
    r.sizex = 2 * length;
    r.sizey = 4;
    paint(window, r, 0, 1, r.sizex, 1, ptr_twinbox.color1);
    paint(window, r, 0, 2, r.sizex, 1, ptr_twinbox.color3);
}

void zt_winbox_windowcreatewhiteboxressource(zt_twbwindow* window, const char* name, const char* text, int x, int y,
                                             int sizex, int sizey, int shortcut)
{
    if (window == nullptr)
        return;
    zt_twbressource& r = append(window, zt_wbressource_whitebox, name, text, x, y, shortcut);
    r.sizex = 2 * sizex + 4;
    r.sizey = 2 * sizey + 4;
    sunkenfield(window, r, ptr_twinbox.color4);
}

void zt_winbox_windowcreatehscrollerressource(zt_twbwindow* window, const char* name, const char* text, int x, int y,
                                              int32_t* ptrmin, int32_t* ptrmax, int comp, int32_t* ptrlong,
                                              int32_t* ptrinertia, int shortcut)
{
    createscroller(window, zt_wbressource_hscroller, name, text, x, y, ptrmin, ptrmax, comp, ptrlong, ptrinertia,
                   shortcut);
}

void zt_winbox_windowcreatevscrollerressource(zt_twbwindow* window, const char* name, const char* text, int x, int y,
                                              int32_t* ptrmin, int32_t* ptrmax, int comp, int32_t* ptrlong,
                                              int32_t* ptrinertia, int shortcut)
{
    createscroller(window, zt_wbressource_vscroller, name, text, x, y, ptrmin, ptrmax, comp, ptrlong, ptrinertia,
                   shortcut);
}

int zt_winbox_windowgetposxressource(zt_twbwindow* window, const char* name)
{
    const zt_twbressource* r = find(window, name);
    return r != nullptr ? r->posx : 0;
}

int zt_winbox_windowgetposyressource(zt_twbwindow* window, const char* name)
{
    const zt_twbressource* r = find(window, name);
    return r != nullptr ? r->posy : 0;
}

int zt_winbox_windowgetsizexressource(zt_twbwindow* window, const char* name)
{
    const zt_twbressource* r = find(window, name);
    return r != nullptr ? r->sizex : 0;
}

int zt_winbox_windowgetsizeyressource(zt_twbwindow* window, const char* name)
{
    const zt_twbressource* r = find(window, name);
    return r != nullptr ? r->sizey : 0;
}

int zt_winbox_windowgetrealposxressource(zt_twbwindow* window, const char* name)
{
    const zt_twbressource* r = find(window, name);
    return r != nullptr ? r->posx + window->posx + window->headsizex : 0;
}

int zt_winbox_windowgetrealposyressource(zt_twbwindow* window, const char* name)
{
    const zt_twbressource* r = find(window, name);
    return r != nullptr ? r->posy + window->posy + window->headsizey : 0;
}

int zt_winbox_windowtestressource(zt_twbwindow* window, const char* name)
{
    zt_twbressource* r = find(window, name);
    if (r == nullptr)
        return 0;
    const int event = r->event;
    r->event = 0;
    return event;
}
