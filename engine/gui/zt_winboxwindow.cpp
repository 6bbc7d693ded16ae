/*
 * Draws framed windows straight onto the 16-bit screen and keeps the pixels beneath each one, so
 * that it can be moved or removed. zt_winbox_windowcreatebitmap makes the client picture,
 * zt_winbox_windowcreate takes it over, saves the screen and lists the window in g_open; each
 * display restores the saved pixels, then paints frame, picture, menu titles and controls. Kill
 * restores the screen and frees everything the window owns. Skin pictures, colours and the menu
 * page come from the shared ptr_twinbox. The zt_gwinbox functions at the end read script arguments
 * and forward to these operations.
 */
#include "engine/gui/zt_winboxwindow.hpp"

#include "engine/core/zt_dsp.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/gui/zt_winboxfont.hpp"
#include "engine/gui/zt_winboxmenu.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/script/zt_vekbindtemplates.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {
constexpr const char kFile[] = "zt_winboxwindow.cpp";
// A menu adds 18 pixel rows to the client picture, 20 instead of 2 in the height. Its box covers
// rows 0 to 16 and the client's box starts at row 17.
constexpr int kMenuBand = 18;
// The windows made and not yet killed, oldest first.
std::vector<zt_twbwindow*> g_open;

// Bits above the low 16 are dropped. The bytes are placed one by one, so 0xF800 lies in memory as
// 00 F8 whatever the byte order of the machine.
uint16_t pixelword(int colour)
{
    // RGB565 values are stored little-endian in pictures and on the screen.
    const auto v = static_cast<uint16_t>(colour);
    uint16_t word;
    const unsigned char bytes[2] = {static_cast<unsigned char>(v & 0xFF), static_cast<unsigned char>(v >> 8)};
    std::memcpy(&word, bytes, 2);
    return word;
}

// Both ends are included, and an end before the start draws nothing. The picture must hold 16-bit
// pixels and the range must lie inside it, since neither is tested here.
void bevelrow(zt_tbitmap* b, int y, int from, int to, uint16_t word)
{
    for (int x = from; x <= to; x++)
        std::memcpy(zt_bitmap_pixeladdress(b, x, y), &word, 2);
}

// A raised box from row top to row bottom: light top row and left column, shadow bottom row and
// right column; the top-right and bottom-left corners keep the background.
void bevelbox(zt_tbitmap* b, int top, int bottom, uint16_t light, uint16_t shadow)
{
    const int w = zt_bitmap_getsizex(b);
    // With a width of 514 the light row covers columns 0 to 512 and the shadow row columns 1 to
    // 513, which is what leaves those two corners untouched.
    bevelrow(b, top, 0, w - 2, light);
    for (int y = top + 1; y < bottom; y++) {
        bevelrow(b, y, 0, 0, light);
        bevelrow(b, y, w - 1, w - 1, shadow);
    }
    bevelrow(b, bottom, 1, w - 1, shadow);
}

// Returns a new picture that belongs to the caller. A skin background is copied before it is
// altered, because other windows use it too, and converted to 16 bits, because the bevel then
// writes two-byte pixels into it. The name is used just for the plain face-coloured picture.
zt_tbitmap* clientbackground(const char* name, int w, int h, int colorface)
{
    if (ptr_twinbox.winbackground == nullptr) {
        zt_tbitmap* b = zt_bitmap_create(name, w, h, 16);
        const uint16_t face = pixelword(colorface);
        for (int y = 0; y < h; y++)
            bevelrow(b, y, 0, w - 1, face);
        return b;
    }
    zt_tbitmap* b = zt_bitmap_copy(ptr_twinbox.winbackground);
    zt_bitmap_convert(b, 16);
    zt_bitmap_crunch(b, 0);
    if (w > zt_bitmap_getsizex(b) || h > zt_bitmap_getsizey(b))
        zt_bitmap_changesize(b, w, h);
    else
        zt_bitmap_setsize(b, w, h);
    return b;
}

int fontwidth(int n) { return zt_winbox_getfontsizex(n); }
int fontheight(int n) { return zt_winbox_getfontsizey(n); }

void drawblock(zt_tbitmap* picture, int sx, int sy, int w, int h, int x, int y)
{
    zt_screen_drawbitmapblock(x, y, sx, sy, w, h, picture, 8, 255, 255, 255, 255);
}

// The header is built from one picture in three parts: its middle column is repeated across the
// width, then the left and right ends are drawn over it, so the ends must come last. With a
// picture 20 wide, the right end takes source columns 9 to 19 and lands on the frame's last 11
// columns.
void drawheader(const zt_twbwindow* win, int W)
{
    zt_tbitmap* p = ptr_twinbox.winbutton;
    const int pw = zt_bitmap_getsizex(p), ph = zt_bitmap_getsizey(p);
    for (int i = pw >> 1; i <= W - (pw >> 1); i++)
        drawblock(p, pw >> 1, 0, 1, ph, win->posx + i, win->posy);
    drawblock(p, 0, 0, pw >> 1, ph, win->posx, win->posy);
    drawblock(p, (pw >> 1) - 1, 0, (pw >> 1) + 1, ph, win->posx + W - 1 - (pw >> 1), win->posy);
    // A title is printed whole or left out. With a client 300 wide, a picture 20 wide and cells of
    // 8 the text must stay below 275 pixels: 34 characters (272) are shown, 35 (280) are not.
    if (fontwidth(1) * zt_str_getsize(win->name) < win->sizex - pw - 5)
        zt_winbox_printfontextended(win->name, win->posx + (pw >> 1) + 4,
                                    win->posy + (ph >> 1) + 3 - (fontheight(3) >> 1), 3, ptr_twinbox.color0.value,
                                    ptr_twinbox.color1.value, ptr_twinbox.color4.value, 16);
}

// The side pictures are stamped once per client row. The frame width counts the left border twice,
// so the right one must not be wider, or it would paint outside the saved area. The bottom edge
// repeats a middle column and adds its ends, as the header does.
void drawborders(const zt_twbwindow* win, int W)
{
    for (int r = 0; r < win->sizey; r++) {
        const int y = win->posy + win->headsizey + r;
        zt_screen_drawbitmap(win->posx, y, ptr_twinbox.winborderleft, 8, 255, 255, 255, 255);
        zt_screen_drawbitmap(win->posx + win->headsizex + win->sizex, y, ptr_twinbox.winborderright, 8, 255, 255, 255,
                             255);
    }
    zt_tbitmap* q = ptr_twinbox.winborderbottom;
    const int qw = zt_bitmap_getsizex(q), qh = zt_bitmap_getsizey(q);
    const int y0 = win->posy + win->headsizey + win->sizey;
    for (int i = qw >> 1; i <= W - (qw >> 1); i++)
        drawblock(q, qw >> 1, 0, 1, qh, win->posx + i, y0);
    drawblock(q, 0, 0, qw >> 1, qh, win->posx, y0);
    drawblock(q, qw >> 1, 0, qw >> 1, qh, win->posx + W - 1 - (qw >> 1), y0);
}

// The first characters of a title that fit in a room of that many cells, whose width no advance
// exceeds (the shadow takes one pixel more).
void cuttitle(const char* name, char* shown, int cells)
{
    const int count = std::clamp(cells, 0, std::min(zt_str_getsize(name), ZT_WINBOX_MENUTITLEMAX));
    std::copy_n(name, count, shown);
    shown[count] = 0;
}

// The titles of the window's menu page, cut at the client's edges: a long title or the last of
// a page would otherwise print over the frame and beyond the window, where nothing restores
// the screen. Without font 2 a title slot has no width: the page then
// holds one title.
void drawmenutitles(const zt_twbwindow* win)
{
    const int count = win->menu->nbtitle;
    int first = ptr_twinbox.menupage * ptr_twinbox.menunbperpage;
    // The page is shared state and can lie past the end when this menu has fewer titles. It steps
    // back one page per display; if first is still too high, last does not exceed it and no title
    // is drawn.
    if (first >= count) {
        ptr_twinbox.menupage = std::max(ptr_twinbox.menupage - 1, 0);
        first = ptr_twinbox.menupage * ptr_twinbox.menunbperpage;
    }
    const int w = fontwidth(2);
    const int slot = 7 * w + 3;
    // With a client 514 wide and cells of 8, (514 - 16) / 56 gives 8 titles on the page, each
    // starting 59 pixels after the one before.
    const int last = std::min(first + (w > 0 ? (win->sizex - 16) / (7 * w) : 1), count);
    const int left = win->posx + win->headsizex;
    for (int i = first; i < last; i++) {
        const char* name = win->menu->title[i].name;
        // Titles are centred in their slot, and one too long for that starts at the client's left
        // edge. In the eighth slot a title of 20 cells of 8 starts at left + 413 + 38 - 80 = left
        // + 371, which leaves (513 - 371) / 8 = 17 cells before the right edge.
        const int x = std::max(left + (i - first) * slot + (7 * w) / 2 + 10 - (zt_str_getsize(name) * w) / 2, left);
        char shown[ZT_WINBOX_MENUTITLEMAX + 1];
        cuttitle(name, shown, w > 0 ? (left + win->sizex - 1 - x) / w : 0);
        zt_winbox_printfontextended(shown, x, win->posy + win->headsizey + 4, 2, ptr_twinbox.color4.value,
                                    ptr_twinbox.color0.value, ptr_twinbox.color4.value, 8);
    }
}

// With a mask one common bit is enough: mask 6 and value 2 count as checked. A mask of 0 selects
// the comparison with comp instead. ptrlong must point to the value.
bool checked(const zt_twbressource& r)
{
    return r.mask != 0 ? (static_cast<uint32_t>(*r.ptrlong) & r.mask) != 0 : *r.ptrlong == r.comp;
}

void drawmark(zt_twbwindow* win, const zt_twbressource& r)
{
    const int at[5][2] = {{6, 6}, {10, 6}, {8, 8}, {6, 10}, {10, 10}};
    for (const auto& p : at)
        zt_winbox_windowdrawbox(win, r.posx + p[0], r.posy + p[1], 2, 2, 255, 255, 255, 255, 0, 255, 255, 255, 255);
}

// The input's text, in cells of 8 pixels, cut at the control's and the client's edges: the text
// of a control that reaches past the client would otherwise print beyond the window, where
// nothing restores the screen.
void drawinputtext(zt_twbwindow* win, const zt_twbressource& r)
{
    const int x = r.posx + 3, y = r.posy + 3;
    if (x < 0 || y < 0 || y + fontheight(1) > win->sizey)
        return;
    char text[512];
    if (r.ptrchar != nullptr)
        zt_str_copy(text, r.ptrchar);
    else
        zt_str_inttodec(text, *r.ptrlong);
    // The smaller of the two rooms counts. A control 103 wide has (103 - 6) / 8 = 12 cells, but if
    // its text starts at 450 in a client of 514, 8 remain. A negative room becomes 0. Numbers are
    // cut like text, so 12345 in 3 cells shows 123.
    const int room = std::clamp(std::min((r.sizex - 6) >> 3, (win->sizex - x) >> 3), 0, 511);
    if (zt_str_getsize(text) > room)
        text[room] = 0;
    if (r.type == zt_wbressource_charpasswordinput)
        zt_winbox_windowprintpassword(win, text, x, y, 1, 0);
    else
        zt_winbox_windowprint(win, text, x, y, 1, 0);
}

// The output moves a quarter of the way to the position and one step more, in 64 bits so that
// no bound value overflows.
void inertiastep(const zt_twbressource& r)
{
    const int64_t target = *r.ptrinertia;
    int64_t out = (target + 3 * static_cast<int64_t>(*r.ptrlong)) >> 2;
    if (out < target)
        out++;
    else if (out > target)
        out--;
    *r.ptrlong = static_cast<int32_t>(out);
}

void drawthumb(zt_twbwindow* win, const zt_twbressource& r)
{
    const int64_t min = *r.ptrmin, max = *r.ptrmax, at = *r.ptrinertia;
    // The upper bound is excluded, and a range with max not above min fails here too, which keeps
    // the division below from a zero divisor. The thumb follows the position, not the smoothed
    // output: 100 in a range of 0 to 200 gives t = 25, with t running from 0 to 49.
    if (at < min || at >= max)
        return;
    const int t = static_cast<int>((at - min) * 50 / (max - min));
    if (r.type == zt_wbressource_hscroller)
        zt_winbox_windowdrawbitmap(win, r.posx + t + 52, r.posy + 2, ptr_twinbox.hcursor, 0, 255, 255, 255, 255);
    else
        zt_winbox_windowdrawbitmap(win, r.posx + 2, r.posy + t + 52, ptr_twinbox.vcursor, 0, 255, 255, 255, 255);
}

void drawcontrol(zt_twbwindow* win, const zt_twbressource& r)
{
    switch (r.type) {
    case zt_wbressource_checkbox:
    case zt_wbressource_invcheckbox:
        // The plain checkbox shows its mark when checked, the inverse one when not; the comparison
        // covers both.
        if (checked(r) == (r.type == zt_wbressource_checkbox))
            drawmark(win, r);
        break;
    case zt_wbressource_input:
    case zt_wbressource_charpasswordinput: drawinputtext(win, r); break;
    case zt_wbressource_color:
        // This paints into the client picture, so the coordinates need no window offset, and the
        // colour reaches the screen when the picture is next displayed.
        zt_bitmap_drawbox(win->bitmap, r.posx + 2, r.posy + 2, r.sizex - 4, r.sizey - 4, ptr_twinbox.color4.alpha,
                          *r.ptrred, *r.ptrgreen, *r.ptrblue, 0, 255, 255, 255, 255);
        break;
    case zt_wbressource_hscroller:
    case zt_wbressource_vscroller:
        inertiastep(r);
        drawthumb(win, r);
        break;
    default: break;
    }
}

// Shifts a start below 0 to 0, moving the source start and shortening the length with it.
void clipstart(int& at, int& source, int& length)
{
    if (at < 0) {
        source -= at;
        length += at;
        at = 0;
    }
}
} // namespace

int zt_winbox_windowframewidth(const zt_twbwindow* window) { return window->sizex + 2 * window->headsizex; }

// Header and bottom border count even for a window without a header. The save buffer is sized from
// this value at creation and walked with it later, so the bottom picture must keep its height
// while windows are open.
int zt_winbox_windowframeheight(const zt_twbwindow* window)
{
    return window->headsizey + window->sizey + zt_bitmap_getsizey(ptr_twinbox.winborderbottom);
}

// Sizes are layout units of two pixels, plus a one-pixel bevel on each side: 256 x 128 gives 514 x
// 258, or 514 x 276 with a menu. The menu just changes the layout here and is not stored. The
// caller owns the result until a window takes it over.
zt_tbitmap* zt_winbox_windowcreatebitmap(const char* name, int sizex, int sizey, zt_twinboxmenu* menu, int colorshadow,
                                         int colorface, int colorlight)
{
    // Negative sizes would put the bevel outside the picture: they count as 0.
    const int64_t w = 2 * static_cast<int64_t>(std::max(sizex, 0)) + 2;
    const int64_t h = 2 * static_cast<int64_t>(std::max(sizey, 0)) + (menu != nullptr ? 20 : 2);
    // The sizes are computed in 64 bits so that doubling a huge value cannot wrap and slip through
    // this test.
    if (w > INT32_MAX || h > INT32_MAX || !zt_bitmap_isvalidsize(static_cast<int>(w), static_cast<int>(h), 16))
        return nullptr;
    zt_tbitmap* b = clientbackground(name, static_cast<int>(w), static_cast<int>(h), colorface);
    const uint16_t light = pixelword(colorlight), shadow = pixelword(colorshadow);
    if (menu == nullptr) {
        bevelbox(b, 0, static_cast<int>(h) - 1, light, shadow);
    } else {
        bevelbox(b, 0, kMenuBand - 2, light, shadow);
        bevelbox(b, kMenuBand - 1, static_cast<int>(h) - 1, light, shadow);
        for (int x = 0; x < w && ptr_twinbox.mainmenu != nullptr; x++)
            zt_bitmap_drawbitmap(b, x, 0, ptr_twinbox.mainmenu, 0, 255, 255, 255, 255);
    }
    zt_bitmap_crunch(b, 2);
    return b;
}

// On success the window takes over the bitmap and the menu, and the kill frees both; on a null
// result they remain with the caller. The control list is not set here and relies on the cleared
// allocation.
zt_twbwindow* zt_winbox_windowcreate(const char* name, zt_tbitmap* bitmap, zt_twinboxmenu* menu, uint32_t flags, int x,
                                     int y)
{
    if (!zt_winbox_isinstalled() || bitmap == nullptr)
        return nullptr;
    auto* win = static_cast<zt_twbwindow*>(zt_mem_clearallocdebug(sizeof(zt_twbwindow), kFile, __LINE__));
    zt_bitmap_crunch(bitmap, 0);
    win->headsizey = zt_bitmap_getsizey(ptr_twinbox.winbutton);
    // The pair -1, -1 means centred; a single -1 is an ordinary coordinate. On a 640 x 480 screen
    // a 514 x 258 bitmap under a header of 20 goes to 63, 101. The header height must be known by
    // now.
    if (x == -1 && y == -1) {
        x = (zt_screen_getsizex() - zt_bitmap_getsizex(bitmap)) >> 1;
        y = (zt_screen_getsizey() - zt_bitmap_getsizey(bitmap) - win->headsizey) >> 1;
    }
    zt_str_copy(win->name, name);
    win->flags = flags;
    win->posx = x;
    win->posy = y;
    win->headsizex = zt_bitmap_getsizex(ptr_twinbox.winborderleft);
    win->sizex = zt_bitmap_getsizex(bitmap);
    win->sizey = zt_bitmap_getsizey(bitmap);
    win->menu = menu;
    win->bitmap = bitmap;
    const int64_t pixels = static_cast<int64_t>(zt_winbox_windowframewidth(win)) * zt_winbox_windowframeheight(win);
    win->saveunder = static_cast<uint16_t*>(
        zt_mem_allocdebug(static_cast<unsigned int>(std::max<int64_t>(pixels, 1) * 2), kFile, __LINE__));
    // Position and sizes must be set and nothing of the window drawn yet, because this copy is
    // what later restores put back.
    zt_winbox_windowsaveunder(win, true);
    g_open.push_back(win);
    return win;
}

// The part of the frame that lies on the screen, packed from the buffer's first pixel in rows
// of W pixels; the copy never reaches beyond the W x H pixels of the buffer.
void zt_winbox_windowsaveunder(zt_twbwindow* window, bool save)
{
    auto* screen = static_cast<uint16_t*>(zt_screen_getbuffer());
    const int sw = zt_screen_getsizex(), sh = zt_screen_getsizey();
    const int W = zt_winbox_windowframewidth(window), H = zt_winbox_windowframeheight(window);
    const int x = window->posx, y = window->posy;
    if (screen == nullptr || x >= sw || y >= sh || x + static_cast<int64_t>(W) <= 0 || y + static_cast<int64_t>(H) <= 0)
        return;
    const int cw = static_cast<int>(std::clamp<int64_t>(std::min<int64_t>(x + int64_t{W}, sw) - std::max(x, 0), 0, W));
    const int ch = static_cast<int>(std::clamp<int64_t>(std::min<int64_t>(y + int64_t{H}, sh) - std::max(y, 0), 0, H));
    uint16_t* at = screen + static_cast<int64_t>(std::max(y, 0)) * sw + std::max(x, 0);
    uint16_t* buffer = window->saveunder;
    for (int row = 0; row < ch; row++, at += sw, buffer += W) {
        if (save)
            zt_dsp_move(at, buffer, 2 * cw);
        else
            zt_dsp_move(buffer, at, 2 * cw);
    }
}

// The screen is restored first, while position and buffer still exist, and the window record is
// freed after its parts because they are reached through it. Pointers the caller holds to the
// window, its bitmap or its menu are then dead.
void zt_winbox_windowkill(zt_twbwindow* window)
{
    if (!zt_winbox_isinstalled() || window == nullptr)
        return;
    zt_winbox_windowsaveunder(window, false);
    zt_mem_deallocdebug(window->ressource, kFile, __LINE__);
    zt_bitmap_free(window->bitmap);
    zt_winbox_freemenu(window->menu);
    zt_mem_deallocdebug(window->saveunder, kFile, __LINE__);
    zt_mem_deallocdebug(window, kFile, __LINE__);
    g_open.erase(std::remove(g_open.begin(), g_open.end(), window), g_open.end());
}

// Newest first, so that where windows overlap each restore uncovers the older one beneath. The
// toolkit must still be installed: otherwise the kill returns before removing the entry and the
// list would not get empty.
void zt_winbox_windowkillall()
{
    while (!g_open.empty())
        zt_winbox_windowkill(g_open.back());
}

// Drops the list without freeing memory or restoring the screen; a later kill of all windows no
// longer reaches these.
void zt_winbox_windowforgetall() { g_open.clear(); }

// The order matters: restore at the old place, move, then save what lies at the new one. The
// window is off the screen afterwards until it is displayed again.
void zt_winbox_windowsetpos(zt_twbwindow* window, int x, int y)
{
    if (window == nullptr)
        return;
    zt_winbox_windowsaveunder(window, false);
    window->posx = x;
    window->posy = y;
    zt_winbox_windowsaveunder(window, true);
}

int zt_winbox_windowgetposx(zt_twbwindow* window) { return window->posx; }
int zt_winbox_windowgetposy(zt_twbwindow* window) { return window->posy; }
int zt_winbox_windowgetheadsizex(zt_twbwindow* window) { return window->headsizex; }
int zt_winbox_windowgetheadsizey(zt_twbwindow* window) { return window->headsizey; }

// Restoring first lets the window be drawn over the background instead of over its own last
// picture. The client picture covers its whole area, so titles and controls must follow it.
// Without a header the frame is not drawn, but the client keeps its offset inside it.
void zt_winbox_windowdisplay(zt_twbwindow* window)
{
    if (!zt_winbox_isinstalled())
        return;
    zt_winbox_windowsaveunder(window, false);
    const int W = zt_winbox_windowframewidth(window);
    if ((window->flags & zt_wbwindow_flagnoheader) == 0) {
        drawheader(window, W);
        drawborders(window, W);
    }
    zt_screen_drawbitmap(window->posx + window->headsizex, window->posy + window->headsizey, window->bitmap, 0, 255,
                         255, 255, 255);
    if (window->menu != nullptr)
        drawmenutitles(window);
    for (int i = 0; i < window->nbressource; i++)
        drawcontrol(window, window->ressource[i]);
}

// Whatever the frame area shows at this moment becomes the background for later restores, the
// window's own picture included if it is on the screen.
void zt_winbox_windowrefresh(zt_twbwindow* window)
{
    if (zt_winbox_isinstalled() && window != nullptr)
        zt_winbox_windowsaveunder(window, true);
}

void zt_winbox_windowdrawpixel(zt_twbwindow* window, int x, int y, int alpha, int red, int green, int blue, int mode,
                               int alphafactor, int redfactor, int greenfactor, int bluefactor)
{
    if (!zt_winbox_isinstalled() || window == nullptr || x < 0 || x >= window->sizex || y < 0 || y >= window->sizey)
        return;
    zt_screen_drawpixel(window->posx + window->headsizex + x, window->posy + window->headsizey + y, alpha, red, green,
                        blue, mode, alphafactor, redfactor, greenfactor, bluefactor);
}

void zt_winbox_windowdrawline(zt_twbwindow* window, float x1, float y1, float x2, float y2, int alpha, int red,
                              int green, int blue, int mode, int alphafactor, int redfactor, int greenfactor,
                              int bluefactor)
{
    const auto ox = static_cast<float>(window->posx + window->headsizex);
    const auto oy = static_cast<float>(window->posy + window->headsizey);
    zt_screen_drawline(ox + x1, oy + y1, ox + x2, oy + y2, alpha, red, green, blue, mode, alphafactor, redfactor,
                       greenfactor, bluefactor);
}

// Negative sizes are allowed, since the corners are sorted first: x 10 and w -4 span 6 to 10. The
// corners are then cut at the client, so x 500 and w 20 in a client of 514 end at 513 and a width
// of 13 is passed on.
void zt_winbox_windowdrawbox(zt_twbwindow* window, int x, int y, int w, int h, int alpha, int red, int green, int blue,
                             int mode, int alphafactor, int redfactor, int greenfactor, int bluefactor)
{
    int x1 = std::min(x, x + w), x2 = std::max(x, x + w);
    int y1 = std::min(y, y + h), y2 = std::max(y, y + h);
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    if (x2 >= window->sizex)
        x2 = window->sizex - 1;
    if (y2 >= window->sizey)
        y2 = window->sizey - 1;
    if (x2 < x1 || y2 < y1)
        return;
    zt_screen_drawbox(window->posx + window->headsizex + x1, window->posy + window->headsizey + y1, x2 - x1, y2 - y1,
                      alpha, red, green, blue, mode, alphafactor, redfactor, greenfactor, bluefactor);
}

void zt_winbox_windowdrawbitmap(zt_twbwindow* window, int x, int y, zt_tbitmap* picture, int mode, int alphafactor,
                                int redfactor, int greenfactor, int bluefactor)
{
    zt_winbox_windowdrawbitmapblock(window, x, y, 0, 0, zt_bitmap_getsizex(picture), zt_bitmap_getsizey(picture),
                                    picture, mode, alphafactor, redfactor, greenfactor, bluefactor);
}

// The block is cut at the client's four edges: a part left of or above the client is skipped in
// the source too, so what is drawn stays where the caller put it.
void zt_winbox_windowdrawbitmapblock(zt_twbwindow* window, int x, int y, int sx, int sy, int w, int h,
                                     zt_tbitmap* picture, int mode, int alphafactor, int redfactor, int greenfactor,
                                     int bluefactor)
{
    if (window == nullptr || picture == nullptr)
        return;
    // A negative size means the block extends left or up: x 50 and w -20 become 30 and 20. The
    // source start is unchanged, so the picture is not mirrored.
    if (x > x + w) {
        x += w;
        w = -w;
    }
    if (y > y + h) {
        y += h;
        h = -h;
    }
    clipstart(x, sx, w);
    clipstart(y, sy, h);
    // After the left and top cuts the start is at least 0, so the excess on the right can simply
    // be taken off: x 500 and w 20 in a client of 514 leave 14.
    if (x + w >= window->sizex)
        w -= x + w - window->sizex;
    if (y + h >= window->sizey)
        h -= y + h - window->sizey;
    if (w <= 0 || h <= 0)
        return;
    zt_screen_drawbitmapblock(window->posx + window->headsizex + x, window->posy + window->headsizey + y, sx, sy, w, h,
                              picture, mode, alphafactor, redfactor, greenfactor, bluefactor);
}

// Text is placed relative to the client but not cut at its edges here, which is why drawinputtext
// shortens its text beforehand.
void zt_winbox_windowprint(zt_twbwindow* window, const char* text, int x, int y, int font, int colour)
{
    if (zt_winbox_isinstalled() && window != nullptr)
        zt_winbox_printfont(text, window->posx + window->headsizex + x, window->posy + window->headsizey + y, font,
                            colour);
}

void zt_winbox_windowprintpassword(zt_twbwindow* window, const char* text, int x, int y, int font, int colour)
{
    if (zt_winbox_isinstalled() && window != nullptr)
        zt_winbox_printpasswordfont(text, window->posx + window->headsizex + x, window->posy + window->headsizey + y,
                                    font, colour);
}

void zt_winbox_windowinput(zt_twbwindow* window, char* buffer, int length, int x, int y, int bgcolour, int font,
                           int colour)
{
    if (zt_winbox_isinstalled() && window != nullptr)
        zt_winbox_inputfont(buffer, length, window->posx + window->headsizex + x, window->posy + window->headsizey + y,
                            bgcolour, font, colour);
}

void zt_winbox_windowinputpassword(zt_twbwindow* window, char* buffer, int length, int x, int y, int bgcolour, int font,
                                   int colour)
{
    if (zt_winbox_isinstalled() && window != nullptr)
        zt_winbox_inputpasswordfont(buffer, length, window->posx + window->headsizex + x,
                                    window->posy + window->headsizey + y, bgcolour, font, colour);
}

// In pixels, like every other drawing operation of the client area.
void zt_winbox_windowgetpixel(zt_twbwindow* window, int x, int y, int* red, int* green, int* blue)
{
    *red = *green = *blue = 0;
    // The outputs are already 0 here, so a refused position reads as black and the script binding
    // has no unset values to hand back.
    if (!zt_winbox_isinstalled() || window == nullptr || x < 0 || x >= window->sizex || y < 0 || y >= window->sizey)
        return;
    zt_screen_getpixel(window->posx + window->headsizex + x, window->posy + window->headsizey + y, red, green, blue);
}

namespace {
using namespace zt_vekbindtemplates;
// The window is argument 0 of the bindings that use this. The line is passed in because __LINE__
// written here would name this helper instead of the binding that was called.
zt_twbwindow* windowargument(int line) { return zt_vek_requiredargument<zt_twbwindow>(0, kFile, line); }

// A window query of a script: 0 for a null window, which is reported.
int query(int line, int (*get)(const zt_twbwindow*))
{
    zt_twbwindow* w = windowargument(line);
    return w != nullptr ? get(w) : 0;
}

// The text of a print binding and the window's installed toolkit, tested before printing.
template <class F>
int printbinding(int line, F print)
{
    zt_twbwindow* w = windowargument(line);
    // The string argument is a temporary that lives until the call ends, so print must not keep
    // the pointer.
    if (w != nullptr && zt_winbox_isinstalled())
        print(w, zt_tvekstringargument(1).text);
    return 0;
}

template <class F>
int inputbinding(int line, F input)
{
    zt_twbwindow* w = windowargument(line);
    // The buffer is the script's own memory and is handed on as it is, without a copy. With a null
    // buffer nothing is read.
    auto* buffer = static_cast<char*>(zt_vek_argumentvoid(1));
    if (w != nullptr && buffer != nullptr && zt_winbox_isinstalled())
        input(w, buffer, i(2), i(3), i(4), i(5), i(6), i(7));
    return 0;
}
} // namespace

void* zt_gwinbox_windowcreatebitmap()
{
    return zt_winbox_windowcreatebitmap(zt_tvekstringargument(0).text, i(1), i(2),
                                        static_cast<zt_twinboxmenu*>(zt_vek_argumentvoid(3)), i(4), i(5), i(6));
}

// As with the direct call, a window that was made owns the bitmap and the menu from here on, so
// the script must not free them itself.
void* zt_gwinbox_windowcreate()
{
    return zt_winbox_windowcreate(zt_tvekstringargument(0).text, static_cast<zt_tbitmap*>(zt_vek_argumentvoid(1)),
                                  static_cast<zt_twinboxmenu*>(zt_vek_argumentvoid(2)), static_cast<uint32_t>(i(3)),
                                  i(4), i(5));
}

int zt_gwinbox_windowkill()
{
    zt_winbox_windowkill(windowargument(__LINE__));
    return 0;
}

int zt_gwinbox_windowsetpos()
{
    if (zt_twbwindow* w = windowargument(__LINE__))
        zt_winbox_windowsetpos(w, i(1), i(2));
    return 0;
}

int zt_gwinbox_windowgetposx()
{
    return query(__LINE__, [](const zt_twbwindow* w) { return w->posx; });
}
int zt_gwinbox_windowgetposy()
{
    return query(__LINE__, [](const zt_twbwindow* w) { return w->posy; });
}
int zt_gwinbox_windowgetheadsizex()
{
    return query(__LINE__, [](const zt_twbwindow* w) { return w->headsizex; });
}
int zt_gwinbox_windowgetheadsizey()
{
    return query(__LINE__, [](const zt_twbwindow* w) { return w->headsizey; });
}

// The client's left edge on the screen: a window at 63 with a border of 4 answers 67.
int zt_gwinbox_windowgetuserposx()
{
    return query(__LINE__, [](const zt_twbwindow* w) { return w->posx + w->headsizex; });
}

int zt_gwinbox_windowgetuserposy()
{
    return query(__LINE__, [](const zt_twbwindow* w) { return w->posy + w->headsizey; });
}

int zt_gwinbox_windowdisplay()
{
    if (zt_twbwindow* w = windowargument(__LINE__))
        zt_winbox_windowdisplay(w);
    return 0;
}

int zt_gwinbox_windowrefresh()
{
    zt_winbox_windowrefresh(windowargument(__LINE__));
    return 0;
}

int zt_gwinbox_windowgetpixel()
{
    zt_twbwindow* w = windowargument(__LINE__);
    if (w == nullptr)
        return 0;
    // These need no start values, because zt_winbox_windowgetpixel sets them to 0 before its own
    // tests. The colour goes back through arguments 3 to 5, since the return value is 0 in each
    // case.
    int red, green, blue;
    zt_winbox_windowgetpixel(w, i(1), i(2), &red, &green, &blue);
    zt_vek_setargumentint(3, red);
    zt_vek_setargumentint(4, green);
    zt_vek_setargumentint(5, blue);
    return 0;
}

int zt_gwinbox_windowdrawpixel()
{
    if (zt_twbwindow* w = windowargument(__LINE__))
        zt_winbox_windowdrawpixel(w, i(1), i(2), i(3), i(4), i(5), i(6), i(7), i(8), i(9), i(10), i(11));
    return 0;
}

int zt_gwinbox_windowdrawline()
{
    if (zt_twbwindow* w = windowargument(__LINE__))
        zt_winbox_windowdrawline(w, f(1), f(2), f(3), f(4), i(5), i(6), i(7), i(8), i(9), i(10), i(11), i(12), i(13));
    return 0;
}

int zt_gwinbox_windowdrawbox()
{
    if (zt_twbwindow* w = windowargument(__LINE__))
        zt_winbox_windowdrawbox(w, i(1), i(2), i(3), i(4), i(5), i(6), i(7), i(8), i(9), i(10), i(11), i(12), i(13));
    return 0;
}

int zt_gwinbox_windowdrawbitmap()
{
    if (zt_twbwindow* w = windowargument(__LINE__))
        zt_winbox_windowdrawbitmap(w, i(1), i(2), static_cast<zt_tbitmap*>(zt_vek_argumentvoid(3)), i(4), i(5), i(6),
                                   i(7), i(8));
    return 0;
}

int zt_gwinbox_windowdrawbitmapblock()
{
    if (zt_twbwindow* w = windowargument(__LINE__))
        zt_winbox_windowdrawbitmapblock(w, i(1), i(2), i(3), i(4), i(5), i(6),
                                        static_cast<zt_tbitmap*>(zt_vek_argumentvoid(7)), i(8), i(9), i(10), i(11),
                                        i(12));
    return 0;
}

int zt_gwinbox_windowprint()
{
    return printbinding(
        __LINE__, [](zt_twbwindow* w, const char* text) { zt_winbox_windowprint(w, text, i(2), i(3), i(4), i(5)); });
}

int zt_gwinbox_windowprintpassword()
{
    return printbinding(__LINE__, [](zt_twbwindow* w, const char* text) {
        zt_winbox_windowprintpassword(w, text, i(2), i(3), i(4), i(5));
    });
}

int zt_gwinbox_windowinput() { return inputbinding(__LINE__, zt_winbox_windowinput); }
int zt_gwinbox_windowinputpassword() { return inputbinding(__LINE__, zt_winbox_windowinputpassword); }
