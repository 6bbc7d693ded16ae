/*
 * Turns the state of the mouse into actions on one window. Both public tests take a snapshot of
 * the pointer and send a press through the same order: header buttons, dragging, the client's
 * bounds, the menu bar, then the controls. The blocking test repeats until a press gives a result,
 * while the dynamic one returns at once and also follows a held scroller track. The result is -1
 * for closing, a menu choice or 0; x and y get the place in the client, -1 outside it or -2 after
 * a drag.
 */
#include "engine/gui/zt_winboxevent.hpp"

#include "engine/core/zt_str.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/gui/zt_winboxconsol.hpp"
#include "engine/gui/zt_winboxdialog.hpp"
#include "engine/gui/zt_winboxfont.hpp"
#include "engine/gui/zt_winboxmenu.hpp"
#include "engine/gui/zt_winboxselectcolor.hpp"
#include "engine/gui/zt_winboxshell.hpp"
#include "engine/gui/zt_winboxwindow.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/platform/zt_mouse.hpp"
#include "engine/script/zt_vekbind.hpp"

#include <algorithm>
#include <cstring>

namespace {
constexpr const char kFile[] = "zt_winboxevent.cpp";

// A step that goes back to waiting (blocking) or ends with -1, -1 (non-blocking).
constexpr int kAgain = -3;

// The pointer is read once when the step is made, so all tests of one press judge the same point.
struct step
{
    zt_twbwindow* win;
    int* x;
    int* y;
    bool blocking;
    int px = zt_mouse_getposx();
    int py = zt_mouse_getposy();
    // The client's origin is computed on each call, so it follows a window that has been moved.
    int ox() const { return win->posx + win->headsizex; }
    int oy() const { return win->posy + win->headsizey; }
};

int headerwidth() { return zt_bitmap_getsizex(ptr_twinbox.winbutton); }
int headerheight() { return zt_bitmap_getsizey(ptr_twinbox.winbutton); }

// The far edges are excluded: a client 100 wide takes 0 to 99, unlike between(), which includes
// both ends.
bool inclient(const step& s)
{
    return s.px - s.ox() >= 0 && s.px - s.ox() < s.win->sizex && s.py - s.oy() >= 0 && s.py - s.oy() < s.win->sizey;
}

bool between(int v, int low, int high) { return v >= low && v <= high; }

void outside(const step& s)
{
    *s.x = -1;
    *s.y = -1;
}

// The system menu of the header's left button; -1 after "Close", else kAgain.
int systemmenu()
{
    zt_twinboxmenu* menu = zt_winbox_createmenu();
    for (const char* item : {"System", "Consol", "Options", "--------------", "Close"})
        zt_winbox_addmenu(menu, "Winbox", item);
    // This waits for the choice; a choice that matches no item below, such as the separator,
    // leaves kAgain.
    const int chosen = zt_winbox_rollsubmenu(&menu->title[0], zt_mouse_getposx(), zt_mouse_getposy());
    int result = kAgain;
    if (chosen == zt_winbox_getmenu(menu, "Winbox", "System"))
        zt_winbox_system();
    else if (chosen == zt_winbox_getmenu(menu, "Winbox", "Consol"))
        zt_winbox_consol(-1, -1);
    else if (chosen == zt_winbox_getmenu(menu, "Winbox", "Options"))
        zt_winbox_getshell().option();
    else if (chosen == zt_winbox_getmenu(menu, "Winbox", "Close")) {
        // State 2 is a button held down and 1 a new press, so the click that closed this window is
        // not taken as a press by the next one tested.
        zt_mouse_setleftbutton(2);
        result = -1;
    }
    zt_winbox_freemenu(menu);
    return result;
}

// Header buttons; 0 when the press is not on one.
int headerbuttons(const step& s)
{
    zt_twbwindow* w = s.win;
    // The bitmap carries the two buttons side by side, half its width each. With a frame of 200
    // and a bitmap of 32, the left button covers 0 to 16 and the right one 183 to 199.
    const int W = zt_winbox_windowframewidth(w), half = headerwidth() >> 1;
    if (!between(s.py, w->posy, w->posy + headerheight()))
        return 0;
    // The menu's kAgain is not 0, so the caller takes the press as dealt with.
    if (between(s.px, w->posx, w->posx + half))
        return systemmenu();
    if (between(s.px, w->posx + W - 1 - half, w->posx + W - 1)) {
        zt_mouse_setleftbutton(2);
        return -1;
    }
    return 0;
}

bool indragzone(const step& s)
{
    const zt_twbwindow* w = s.win;
    return (w->flags & zt_wbwindow_flagnoheader) == 0 && s.px > w->posx && s.px <= w->posx + w->sizex &&
           s.py > w->posy && s.py <= w->posy + w->headsizey - 2;
}

// Moves the window with the pointer until both buttons are up.
void drag(step& s)
{
    zt_twbwindow* w = s.win;
    // The distance from the window's corner to the grabbed point is kept, so the window does not
    // jump to the pointer.
    const int dx = s.px - w->posx, dy = s.py - w->posy;
    for (;;) {
        zt_mouse_displaydynamic();
        if (zt_mouse_getleftbutton() == 0 && zt_mouse_getrightbutton() == 0)
            break;
        // This call must come before the position changes and its counterpart after it, before the
        // window is drawn at the new place.
        zt_winbox_windowsaveunder(w, false);
        if ((w->flags & zt_wbwindow_flaglockposx) == 0)
            w->posx = zt_mouse_getposx() - dx;
        if ((w->flags & zt_wbwindow_flaglockposy) == 0)
            w->posy = zt_mouse_getposy() - dy;
        zt_winbox_windowsaveunder(w, true);
        zt_winbox_windowdisplay(w);
    }
    *s.x = -2;
    *s.y = -2;
}

// The menu bar of a window; kAgain when no choice was made.
int menubar(const step& s)
{
    const zt_twinboxmenu* menu = s.win->menu;
    const int room = zt_winbox_menutitlewidth(), slot = room + 3;
    const int first = ptr_twinbox.menupage * ptr_twinbox.menunbperpage;
    // A client 416 wide with titles of 100 has room for (416 - 16) / 100 = 4. The test of room
    // avoids a division by zero.
    const int last = std::min(first + (room > 0 ? (s.win->sizex - 16) / room : 1), menu->nbtitle);
    for (int i = first; i < last && room > 0; i++) {
        const int left = s.ox() + (i - first) * slot + 5;
        if (!between(s.px, left, left + room))
            continue;
        const int n = zt_winbox_rollsubmenu(&menu->title[i], left, s.oy() + zt_winbox_getfontsizey(2) + 4);
        if (n > 0) {
            outside(s);
            // i counts from the first title of the menu, not of the page: item 3 of title 2 gives
            // 515.
            return 256 * i + n;
        }
        return kAgain;
    }
    return kAgain;
}

void clampposition(const zt_twbressource& r)
{
    // The maximum itself is excluded: a range of 0 to 10 allows 0 to 9. The minimum is applied
    // last, so an empty range settles on it.
    if (*r.ptrinertia >= *r.ptrmax)
        *r.ptrinertia = *r.ptrmax - 1;
    if (*r.ptrinertia < *r.ptrmin)
        *r.ptrinertia = *r.ptrmin;
}

// The track's position for a pointer offset t along it, in 64 bits: 50 pixels span the range.
void trackposition(const zt_twbressource& r, int t)
{
    const int64_t range = static_cast<int64_t>(*r.ptrmax) - *r.ptrmin;
    // For a range of 0 to 100, offset 83 gives (83 - 58) * 100 / 50 = 50. Offsets below 58 or
    // above 108 fall outside the range and are clamped.
    const int64_t at = *r.ptrmin + (static_cast<int64_t>(t) - 58) * range / 50;
    *r.ptrinertia = static_cast<int32_t>(std::clamp<int64_t>(at, INT32_MIN, INT32_MAX));
    clampposition(r);
}

void moveposition(const zt_twbressource& r, int64_t delta)
{
    *r.ptrinertia = static_cast<int32_t>(std::clamp<int64_t>(*r.ptrinertia + delta, INT32_MIN, INT32_MAX));
}

// The scroller zone of (u, v) along the scroller: 0 arrow down, 1 page down, 2 track, 3 page
// up, 4 arrow up, -1 none. Across the scroller every zone spans 2 to 18.
int scrollerzone(const zt_twbressource& r, int u, int v, bool blocking)
{
    struct zone
    {
        int acrosslow, alonglow, alonghigh;
    };
    const bool horizontal = r.type == zt_wbressource_hscroller;
    // The gaps between zones do nothing: 30 along the scroller is a page down, 50 hits no zone.
    zone zones[5] = {{2, 2, 22}, {2, 26, 46}, {2, 52, horizontal ? 114 : 116}, {2, 120, 140}, {2, 144, 164}};
    if (!horizontal && blocking)
        zones[0].alonglow = 1;
    if (!horizontal && !blocking)
        zones[2].acrosslow = 1;
    const int along = horizontal ? u : v, across = horizontal ? v : u;
    for (int i = 0; i < 5; i++)
        if (between(across, zones[i].acrosslow, 18) && between(along, zones[i].alonglow, zones[i].alonghigh))
            return i;
    return -1;
}

void scroller(step& s, const zt_twbressource& r)
{
    const bool horizontal = r.type == zt_wbressource_hscroller;
    const int zone = scrollerzone(r, *s.x - r.posx, *s.y - r.posy, s.blocking);
    // comp is the page size; it is widened before the negation so that even the smallest int can
    // be negated.
    const int64_t deltas[5] = {-1, -static_cast<int64_t>(r.comp), 0, r.comp, 1};
    if (zone >= 0 && zone != 2)
        moveposition(r, deltas[zone]);
    else if (zone == 2 && !s.blocking)
        trackposition(r, horizontal ? *s.x - r.posx : *s.y - r.posy);
    else if (zone == 2)
        do {
            // The body runs once even if the button is already up, so a short click still moves
            // the position. The loop then follows the pointer until release.
            trackposition(r, horizontal ? *s.x - r.posx : *s.y - r.posy);
            zt_winbox_windowdisplay(s.win);
            zt_mouse_displaydynamic();
            *s.x = zt_mouse_getposx() - s.ox();
            *s.y = zt_mouse_getposy() - s.oy();
        } while (zt_mouse_getleftbutton() != 0);
    clampposition(r);
    // Only the blocking test copies the position into the bound value; the dynamic one moves the
    // position alone.
    if (s.blocking)
        *r.ptrlong = *r.ptrinertia;
}

// The visible length of an input's field (the line input shows length + 2 cells of 8 pixels),
// narrowed to the client; -2 when not even one cell fits. The field is drawn on the screen: a
// control that reaches past the client would otherwise have it drawn beyond the window, where
// nothing restores the screen.
int fieldlength(const zt_twbwindow* w, const zt_twbressource& r, int length)
{
    const int x = r.posx + 3, y = r.posy + 3;
    if (x < 0 || y < 0 || y + zt_winbox_getfontsizey(1) > w->sizey)
        return -2;
    // With 160 pixels left, 160 / 8 - 2 = 18 is the longest field. Eight pixels give -1, a single
    // cell, and fewer give -2.
    const int room = (w->sizex - x) / 8 - 2;
    return room < -1 ? -2 : std::min(length, room);
}

// Edits an input: the text of an integer, or a copy of the bound text. The line input edits a
// 512-byte buffer; at most max characters go back into the caller's buffer, which holds
// nbchar - 1 bytes.
void input(step& s, zt_twbressource& r)
{
    auto edit = r.type == zt_wbressource_charpasswordinput ? zt_winbox_windowinputpassword : zt_winbox_windowinput;
    const int max = std::clamp(r.max, 0, 511);
    // For an integer r.max is the largest value, not a length, so the field is measured from the
    // control: a width of 86 gives (86 - 6) / 8 - 2 = 8.
    const int field = fieldlength(s.win, r, r.ptrlong != nullptr ? (r.sizex - 6) / 8 - 2 : max);
    if (field == -2)
        return;
    char text[512] = "";
    if (r.ptrlong != nullptr) {
        zt_str_inttodec(text, *r.ptrlong);
        // The typed number is clamped afterwards; the upper bound is raised to at least r.min
        // because std::clamp requires ordered bounds.
        edit(s.win, text, field, r.posx + 3, r.posy + 3, 0xFFFF, 1, 0);
        *r.ptrlong = std::clamp(zt_str_dectoint(text), r.min, std::max(r.min, r.max));
        return;
    }
    std::strncpy(text, r.ptrchar, static_cast<size_t>(max));
    // strncpy writes no terminator when the source has max characters or more.
    text[max] = 0;
    edit(s.win, text, field, r.posx + 3, r.posy + 3, 0xFFFF, 1, 0);
    // The line editor may have let the text grow past max, so it is cut again before it goes back.
    const size_t length = std::min(std::strlen(text), static_cast<size_t>(max));
    std::memcpy(r.ptrchar, text, length);
    r.ptrchar[length] = 0;
}

void act(step& s, zt_twbressource& r)
{
    switch (r.type) {
    case zt_wbressource_checkbox:
    case zt_wbressource_invcheckbox:
        // A mask flips its bits and leaves the others: mask 4 turns 5 into 1. Without a mask the
        // value switches between comp and 0.
        if (r.mask != 0)
            *r.ptrlong = static_cast<int32_t>(static_cast<uint32_t>(*r.ptrlong) ^ r.mask);
        else
            *r.ptrlong = *r.ptrlong == r.comp ? 0 : r.comp;
        break;
    case zt_wbressource_input:
    case zt_wbressource_charpasswordinput: input(s, r); break;
    case zt_wbressource_color:
        zt_winbox_selectcolor(r.ptralpha, r.ptrred, r.ptrgreen, r.ptrblue);
        // The swatch is part of the client's bitmap, so the new colour has to be painted there to
        // show.
        zt_bitmap_drawbox(s.win->bitmap, r.posx + 2, r.posy + 2, r.sizex - 4, r.sizey - 4, ptr_twinbox.color4.alpha,
                          *r.ptrred, *r.ptrgreen, *r.ptrblue, 0, 255, 255, 255, 255);
        break;
    case zt_wbressource_hscroller:
    case zt_wbressource_vscroller: scroller(s, r); break;
    default: break;
    }
}

void controls(step& s)
{
    *s.x = s.px - s.ox();
    *s.y = s.py - s.oy();
    zt_twbwindow* w = s.win;
    // The loop does not stop at a hit, so that controls not pressed in this step lose their
    // earlier event.
    for (int i = 0; i < w->nbressource; i++) {
        zt_twbressource& r = w->ressource[i];
        // The button is read again for each control because act() can run a loop of its own that
        // lasts until the release.
        if (zt_mouse_getleftbutton() != 1 || !between(*s.x, r.posx, r.posx + r.sizex) ||
            !between(*s.y, r.posy, r.posy + r.sizey)) {
            r.event = 0;
            continue;
        }
        r.event = 1;
        act(s, r);
        if (s.blocking)
            zt_winbox_windowdisplay(w);
    }
}

// Steps 3 to 8 of a press: the result, or kAgain.
int answer(step& s)
{
    zt_twbwindow* w = s.win;
    const bool left = zt_mouse_getleftbutton() == 1;
    if ((w->flags & zt_wbwindow_flagnoheader) == 0 && left)
        if (const int header = headerbuttons(s))
            return header;
    const bool locked = (w->flags & (zt_wbwindow_flaglockposx | zt_wbwindow_flaglockposy)) ==
                        (zt_wbwindow_flaglockposx | zt_wbwindow_flaglockposy);
    // With both axes locked the blocking test still enters the drag, which waits for the release
    // without moving the window; the dynamic one goes on to the controls.
    if ((zt_mouse_getrightbutton() == 1 || indragzone(s)) && (s.blocking || !locked)) {
        drag(s);
        return 0;
    }
    if (!inclient(s)) {
        outside(s);
        return 0;
    }
    if (w->menu != nullptr && s.py <= s.oy() + zt_winbox_getfontsizey(2) + 2)
        return menubar(s);
    controls(s);
    return 0;
}

// A left press counts anywhere on the screen, a right one only over the client.
bool pressed(const step& s) { return zt_mouse_getleftbutton() == 1 || (zt_mouse_getrightbutton() == 1 && inclient(s)); }

// A held left button over a scroller's track goes on moving its position.
void helddrag(step& s)
{
    *s.x = s.px - s.ox();
    *s.y = s.py - s.oy();
    for (int i = 0; i < s.win->nbressource; i++) {
        const zt_twbressource& r = s.win->ressource[i];
        const int u = *s.x - r.posx, v = *s.y - r.posy;
        if (r.type == zt_wbressource_hscroller && between(u, 52, 114) && between(v, 2, 18))
            trackposition(r, u);
        if (r.type == zt_wbressource_vscroller && between(u, 2, 18) && between(v, 52, 116))
            trackposition(r, v);
    }
    // The position has moved, but the caller is told of no press.
    outside(s);
}
} // namespace

int zt_winbox_windowtest(zt_twbwindow* window, int* x, int* y)
{
    // Answering as if closed lets a caller's event loop end where no press could ever come.
    if (!zt_winbox_isinstalled())
        return -1;
    for (;;) {
        zt_mouse_display();
        // A new step on each round takes a fresh snapshot of the pointer.
        step s{window, x, y, true};
        if (!pressed(s))
            continue;
        const int result = answer(s);
        if (result != kAgain)
            return result;
    }
}

int zt_winbox_windowtestdynamic(zt_twbwindow* window, int* x, int* y)
{
    if (!zt_winbox_isinstalled())
        return -1;
    step s{window, x, y, false};
    if (pressed(s)) {
        const int result = answer(s);
        if (result != kAgain)
            return result;
        outside(s);
        return 0;
    }
    // A button held since an earlier step is no new press, so it reaches only the scroller tracks.
    if (zt_mouse_getleftbutton() == 2 && inclient(s)) {
        helddrag(s);
        return 0;
    }
    outside(s);
    return 0;
}

namespace {
int runstep(int line, int (*run)(zt_twbwindow*, int*, int*))
{
    auto* w = zt_vek_requiredargument<zt_twbwindow>(0, kFile, line);
    if (w == nullptr)
        return 0;
    int x = zt_vek_argumentint(1), y = zt_vek_argumentint(2);
    const int result = run(w, &x, &y);
    // After a close the script's two arguments keep their old values.
    if (result != -1) {
        zt_vek_setargumentint(1, x);
        zt_vek_setargumentint(2, y);
    }
    return result;
}
} // namespace

int zt_gwinbox_windowtest() { return runstep(__LINE__, zt_winbox_windowtest); }
int zt_gwinbox_windowtestdynamic() { return runstep(__LINE__, zt_winbox_windowtestdynamic); }
