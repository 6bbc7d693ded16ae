/*
 * Keeps the pointer's state in ptr_tmouse and draws a software cursor over the screen. Setters
 * store position, movement and buttons, with position held inside the clipping box; most getters
 * also reset the idle counter when they read something non-zero. To show the cursor,
 * zt_mouse_setarrow saves the pixels beneath it and draws, the screen is flushed, and
 * zt_mouse_resetarrow puts the pixels back, so the two must be called in pairs with the same
 * position. zt_mouse_display repeats this until a button is pressed, while zt_mouse_displaydynamic
 * does it once per call and slows down when the user is idle. The clipping box is empty until it
 * is set, so zt_mouse_setclipping or zt_mouse_resetclipping must run before positions can move
 * away from 0.
 */
#include "engine/platform/zt_mouse.hpp"

#include "engine/core/zt_driver.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/platform/zt_keyboard.hpp"
#include "engine/script/zt_vekbind.hpp"

zt_tmouse ptr_tmouse;

namespace {
constexpr const char kFile[] = "zt_mouse.cpp";
// The arrow's outline. It is 1 and not 0 because a 0 cell is transparent; drawcell turns it into
// red 0, green 0, blue 8, which is nearly black.
constexpr uint32_t o = 0x0001;
// The arrow's filling: drawcell masks it to 248, 252, 248, the brightest colour a cell can give.
constexpr uint32_t w = 0xFFFFFFFFu;
// Compared with the sum of zt_driver_gettimer results, so it is in that timer's units.
constexpr int kIdleWait = 500;
// Upper limit on input reads in one idle call of zt_mouse_displaydynamic.
constexpr int kPolls = 70;

int clamp(int value, int low, int high) { return value < low ? low : value > high ? high : value; }

// Lets a getter report activity and return its value in one expression; the value passes through
// unchanged.
int active(int value)
{
    if (value != 0)
        ptr_tmouse.idle = 0;
    return value;
}

// Swaps in place, so callers may give the two ends of a range in either order.
void order(int& a, int& b)
{
    if (a > b) {
        int held = a;
        a = b;
        b = held;
    }
}

// The area the arrow covers at its corner, cut at the right and bottom edges of the screen.
void arrowarea(int x, int y, int* width, int* height)
{
    *width = ZT_MOUSE_ARROWWIDTH;
    *height = ZT_MOUSE_ARROWHEIGHT;
    // On a screen 640 wide, x = 635 leaves 5 columns. If x lies beyond the right edge the width is
    // zero or negative, and the loops that use it do not run.
    if (x >= zt_screen_getsizex() - ZT_MOUSE_ARROWWIDTH)
        *width = zt_screen_getsizex() - x;
    if (y >= zt_screen_getsizey() - ZT_MOUSE_ARROWHEIGHT)
        *height = zt_screen_getsizey() - y;
}

// Unpacks a 5-6-5 colour to the top bits of each channel and leaves the low bits 0. Packing in
// zt_mouse_setarrow drops those same bits, so a colour that already has only 5, 6 and 5
// significant bits survives being saved and put back unchanged.
void drawcell(int x, int y, uint32_t cell)
{
    int red = static_cast<int>((cell >> 8) & 0xF8);
    int green = static_cast<int>((cell >> 3) & 0xFC);
    int blue = static_cast<int>((cell << 3) & 0xF8);
    zt_screen_drawpixel(x, y, 255, red, green, blue, 0, 255, 255, 255, 255);
}

// True for any non-zero state, held or released ones included, where buttonpressed below accepts
// only state 1, a fresh press.
bool buttondown() { return ptr_tmouse.left != 0 || ptr_tmouse.middle != 0 || ptr_tmouse.right != 0; }
bool buttonpressed() { return ptr_tmouse.left == 1 || ptr_tmouse.middle == 1 || ptr_tmouse.right == 1; }

// Looks at the next key without using it up: zt_keyboard_inkey consumes it and zt_keyboard_outkey
// puts it back in the one-key buffer. The read still has its side effects, so the last key is
// updated and a non-zero key resets the idle counter.
int peekkey()
{
    int key = zt_keyboard_inkey();
    zt_keyboard_outkey(key);
    return key;
}

// Makes a script handler from any setter that takes one int, with the setter fixed at compile
// time; the binding table at the end names the instances.
template <void (*set)(int)>
int setter()
{
    set(zt_vek_argumentint(0));
    return 0;
}

int zt_gmouse_install()
{
    zt_mouse_install();
    return 0;
}
int zt_gmouse_uninstall()
{
    zt_mouse_uninstall();
    return 0;
}
int zt_gmouse_setclipping()
{
    zt_mouse_setclipping(zt_vek_argumentint(0), zt_vek_argumentint(1), zt_vek_argumentint(2), zt_vek_argumentint(3),
                         zt_vek_argumentint(4), zt_vek_argumentint(5));
    return 0;
}
int zt_gmouse_resetclipping()
{
    zt_mouse_resetclipping();
    return 0;
}
int zt_gmouse_getclippingxmin() { return zt_mouse_getclippingxmin(); }
int zt_gmouse_getclippingxmax() { return zt_mouse_getclippingxmax(); }
int zt_gmouse_getclippingymin() { return zt_mouse_getclippingymin(); }
int zt_gmouse_getclippingymax() { return zt_mouse_getclippingymax(); }
int zt_gmouse_getclippingzmin() { return ptr_tmouse.clipzmin; }
int zt_gmouse_getclippingzmax() { return ptr_tmouse.clipzmax; }
int zt_gmouse_getposx() { return zt_mouse_getposx(); }
int zt_gmouse_getposy() { return zt_mouse_getposy(); }
int zt_gmouse_getposz() { return ptr_tmouse.posz; }
// Matches the signature setter expects, so scripts can set z under the same clipping rule as x and
// y.
void setposz(int value) { ptr_tmouse.posz = clamp(value, ptr_tmouse.clipzmin, ptr_tmouse.clipzmax); }
// The script's read of the x movement counts as activity, as the other getters do.
int zt_gmouse_getdeltax() { return active(zt_mouse_getdeltax()); }
int zt_gmouse_getdeltay() { return zt_mouse_getdeltay(); }
int zt_gmouse_getdeltaz() { return zt_mouse_getdeltaz(); }
int zt_gmouse_getleftbutton() { return zt_mouse_getleftbutton(); }
int zt_gmouse_getmiddlebutton() { return zt_mouse_getmiddlebutton(); }
int zt_gmouse_getrightbutton() { return zt_mouse_getrightbutton(); }
int zt_gmouse_getbutton() { return zt_mouse_getbutton(zt_vek_argumentint(0)); }
int zt_gmouse_setbutton()
{
    zt_mouse_setbutton(zt_vek_argumentint(0), zt_vek_argumentint(1));
    return 0;
}
int zt_gmouse_display()
{
    zt_mouse_display();
    return 0;
}
int zt_gmouse_displaydynamic()
{
    zt_mouse_displaydynamic();
    return 0;
}
int zt_gmouse_resetpower()
{
    zt_mouse_resetpower();
    return 0;
}
int zt_gmouse_setcursorbitmap()
{
    zt_mouse_setcursorbitmap(static_cast<zt_tbitmap*>(zt_vek_argumentvoid(0)), zt_vek_argumentint(1));
    return 0;
}
void* zt_gmouse_getcursorbitmap() { return zt_mouse_getcursorbitmap(); }
int zt_gmouse_getcursordrawtype() { return ptr_tmouse.cursordrawtype; }
// Returns two values by writing them back into the script's arguments 0 and 1; the result itself
// is always 0.
int zt_gmouse_getcursoroffset()
{
    zt_vek_setargumentint(0, ptr_tmouse.cursoroffsetx);
    zt_vek_setargumentint(1, ptr_tmouse.cursoroffsety);
    return 0;
}
int zt_gmouse_setcursoroffset()
{
    ptr_tmouse.cursoroffsetx = zt_vek_argumentint(0);
    ptr_tmouse.cursoroffsety = zt_vek_argumentint(1);
    return 0;
}
} // namespace

// Not const, because the second half is rewritten each time the arrow is drawn. Only the 96
// picture cells are listed here; the rest start at 0.
uint32_t zt_mouse_arrow[2 * ZT_MOUSE_ARROWCELLS] = {
    o, 0, 0, 0, 0, 0, 0, 0, //
    o, o, 0, 0, 0, 0, 0, 0, //
    o, w, o, 0, 0, 0, 0, 0, //
    o, w, w, o, 0, 0, 0, 0, //
    o, w, w, w, o, 0, 0, 0, //
    o, w, w, w, w, o, 0, 0, //
    o, w, w, w, w, w, o, 0, //
    o, w, w, w, w, w, w, o, //
    o, w, w, w, w, w, o, 0, //
    o, w, o, o, o, w, o, 0, //
    o, o, 0, 0, o, w, w, o, //
    0, 0, 0, 0, 0, o, o, 0, //
};

// Zeroes the clipping box as well, so zt_mouse_setposx and zt_mouse_setposy clamp to 0 until a box
// is set.
void zt_mouse_install() { ptr_tmouse = zt_tmouse{}; }

void zt_mouse_uninstall()
{
    // The capture bitmap is created by this module and freed here. The cursor bitmap is only
    // forgotten, so releasing it remains the caller's job.
    zt_bitmap_free(ptr_tmouse.capturebitmap);
    ptr_tmouse = zt_tmouse{};
}

void zt_mouse_setclipping(int xmin, int xmax, int ymin, int ymax, int zmin, int zmax)
{
    // Sorting comes before clamping, so each minimum ends up no greater than its maximum. On a
    // screen 640 wide, x limits of 700 and 100 become 100..639. The current position is not moved
    // into the new box; that happens at the next position set.
    order(xmin, xmax);
    order(ymin, ymax);
    order(zmin, zmax);
    int width = zt_screen_getsizex();
    int height = zt_screen_getsizey();
    ptr_tmouse.clipxmin = clamp(xmin, 0, width - 1);
    ptr_tmouse.clipxmax = clamp(xmax, 0, width - 1);
    ptr_tmouse.clipymin = clamp(ymin, 0, height - 1);
    ptr_tmouse.clipymax = clamp(ymax, 0, height - 1);
    ptr_tmouse.clipzmin = clamp(zmin, 0, ZT_MOUSE_ZMAX);
    ptr_tmouse.clipzmax = clamp(zmax, 0, ZT_MOUSE_ZMAX);
}

// Does more than open the box to the full screen: position, movement and button states are zeroed
// too. The idle counter and the cursor's picture and offset stay as they are.
void zt_mouse_resetclipping()
{
    zt_tmouse& m = ptr_tmouse;
    m.posx = m.posy = m.posz = 0;
    m.deltax = m.deltay = m.deltaz = 0;
    m.left = m.middle = m.right = 0;
    m.clipxmin = m.clipymin = m.clipzmin = 0;
    m.clipxmax = zt_screen_getsizex() - 1;
    m.clipymax = zt_screen_getsizey() - 1;
    m.clipzmax = ZT_MOUSE_ZMAX;
}

int zt_mouse_getclippingxmin() { return ptr_tmouse.clipxmin; }
int zt_mouse_getclippingxmax() { return ptr_tmouse.clipxmax; }
int zt_mouse_getclippingymin() { return ptr_tmouse.clipymin; }
int zt_mouse_getclippingymax() { return ptr_tmouse.clipymax; }
int zt_mouse_getposx() { return ptr_tmouse.posx; }
int zt_mouse_getposy() { return ptr_tmouse.posy; }
// Both limits are inclusive, so the pointer can rest on the last column of the box.
void zt_mouse_setposx(int value) { ptr_tmouse.posx = clamp(value, ptr_tmouse.clipxmin, ptr_tmouse.clipxmax); }
void zt_mouse_setposy(int value) { ptr_tmouse.posy = clamp(value, ptr_tmouse.clipymin, ptr_tmouse.clipymax); }
// Returns the x movement without touching the idle counter, unlike the y and z getters below; C++
// code can therefore read it without marking the user active.
int zt_mouse_getdeltax() { return ptr_tmouse.deltax; }
int zt_mouse_getdeltay() { return active(ptr_tmouse.deltay); }
int zt_mouse_getdeltaz() { return active(ptr_tmouse.deltaz); }
void zt_mouse_setdeltax(int value) { ptr_tmouse.deltax = value; }
void zt_mouse_setdeltay(int value) { ptr_tmouse.deltay = value; }
void zt_mouse_setdeltaz(int value) { ptr_tmouse.deltaz = value; }
int zt_mouse_getleftbutton() { return active(ptr_tmouse.left); }
int zt_mouse_getmiddlebutton() { return active(ptr_tmouse.middle); }
int zt_mouse_getrightbutton() { return active(ptr_tmouse.right); }
void zt_mouse_setleftbutton(int value) { ptr_tmouse.left = value; }
void zt_mouse_setmiddlebutton(int value) { ptr_tmouse.middle = value; }
void zt_mouse_setrightbutton(int value) { ptr_tmouse.right = value; }

int zt_mouse_getbutton(int button)
{
    // The order is y, x, z, so that button / 2 picks the axis: 0 and 1 are y, 2 and 3 are x, 4 and
    // 5 are z. Even numbers read the negative direction and odd ones the positive. With deltay at
    // -12, button 0 gives 12 and button 1 gives 0.
    const int32_t delta[3] = {ptr_tmouse.deltay, ptr_tmouse.deltax, ptr_tmouse.deltaz};
    if (button >= 0 && button <= 5) {
        int32_t value = delta[button / 2];
        int magnitude = button % 2 == 0 ? (value < 0 ? -value : 0) : (value > 0 ? value : 0);
        // The x pair skips active, in line with zt_mouse_getdeltax.
        return button == 2 || button == 3 ? magnitude : active(magnitude);
    }
    const int32_t state[3] = {ptr_tmouse.left, ptr_tmouse.middle, ptr_tmouse.right};
    // Buttons 6..8 are left, middle and right. Any non-zero state reads as 255, the same for a
    // fresh press and a held button.
    if (button >= 6 && button <= 8)
        return active(state[button - 6] != 0 ? 255 : 0);
    return 0;
}

void zt_mouse_setbutton(int button, int value)
{
    int32_t* delta[3] = {&ptr_tmouse.deltay, &ptr_tmouse.deltax, &ptr_tmouse.deltaz};
    int32_t* state[3] = {&ptr_tmouse.left, &ptr_tmouse.middle, &ptr_tmouse.right};
    // Two numbers share each movement, so the later store replaces the earlier one: 10 in button 0
    // makes deltay -10, and 0 in button 1 then clears it. For 6..8 the value plays no part: an
    // idle button becomes 1, pressed, and a further call makes it 2, held. Going back to 0 takes
    // zt_mouse_setleftbutton and its siblings.
    if (button >= 0 && button <= 5)
        *delta[button / 2] = button % 2 == 0 ? -value : value;
    else if (button >= 6 && button <= 8)
        *state[button - 6] = *state[button - 6] == 0 ? 1 : 2;
}

void zt_mouse_resetpower() { ptr_tmouse.idle = 0; }

// Selects the picture for the cursor, or the built-in arrow when bitmap is null. The pointer is
// kept, not a copy, so the bitmap must stay alive while it is the cursor.
void zt_mouse_setcursorbitmap(zt_tbitmap* bitmap, int drawtype)
{
    zt_bitmap_crunch(bitmap, 0);
    ptr_tmouse.cursorbitmap = bitmap;
    ptr_tmouse.cursordrawtype = drawtype;
    zt_bitmap_free(ptr_tmouse.capturebitmap);
    // Without this, a null bitmap would leave the pointer to freed memory in place, and the next
    // call or zt_mouse_uninstall would free it again.
    ptr_tmouse.capturebitmap = nullptr;
    // The size is read after zt_bitmap_crunch, so the capture matches the picture in the form that
    // will be drawn.
    if (bitmap != nullptr)
        ptr_tmouse.capturebitmap =
            zt_bitmap_create("Capture", zt_bitmap_getsizex(bitmap), zt_bitmap_getsizey(bitmap), 16);
}

zt_tbitmap* zt_mouse_getcursorbitmap() { return ptr_tmouse.cursorbitmap; }

void zt_mouse_setarrow(int x, int y)
{
    // The offset shifts the picture so that the chosen point inside it, and not its corner, lies
    // on the pointer's position.
    x -= ptr_tmouse.cursoroffsetx;
    y -= ptr_tmouse.cursoroffsety;
    // Remembers which picture the saved pixels come from; zt_mouse_resetarrow compares this count
    // before it puts them back.
    ptr_tmouse.capturescreen = ptr_tscreenbase.replacecount;
    if (ptr_tmouse.cursorbitmap != nullptr) {
        // Capture must come before drawing, or the cursor itself would be saved as background.
        zt_screen_capturebitmap(x, y, ptr_tmouse.capturebitmap);
        zt_screen_drawbitmap(x, y, ptr_tmouse.cursorbitmap, ptr_tmouse.cursordrawtype, 255, 255, 255, 255);
        return;
    }
    int width = 0;
    int height = 0;
    arrowarea(x, y, &width, &height);
    // Each pixel is read before its own cell is drawn. Pixels under transparent cells are saved as
    // well, so the restore can simply redraw the whole rectangle.
    for (int row = 0; row < height; row++)
        for (int column = 0; column < width; column++) {
            int red = 0, green = 0, blue = 0;
            zt_screen_getpixel(x + column, y + row, &red, &green, &blue);
            int cell = row * ZT_MOUSE_ARROWWIDTH + column;
            // Packs the pixel as 5-6-5: 255, 128, 64 becomes 63488 + 1024 + 8 = 64520, which
            // drawcell turns back into 248, 128, 64.
            zt_mouse_arrow[ZT_MOUSE_ARROWCELLS + cell] =
                static_cast<uint32_t>((red & 0xF8) << 8 | (green & 0xFC) << 3 | blue >> 3);
            if (zt_mouse_arrow[cell] != 0)
                drawcell(x + column, y + row, zt_mouse_arrow[cell]);
        }
}

// A frame flip may run a console interruption (the HOME menu) that clears the screen while the
// cursor is drawn: the pixels saved under it then belong to a picture that is gone, and putting
// them back would leave a block of it on the new one.
void zt_mouse_resetarrow(int x, int y)
{
    if (ptr_tmouse.capturescreen != ptr_tscreenbase.replacecount)
        return;
    // The same shift as in zt_mouse_setarrow, so the cursor offset must not change between the two
    // calls.
    x -= ptr_tmouse.cursoroffsetx;
    y -= ptr_tmouse.cursoroffsety;
    if (ptr_tmouse.cursorbitmap != nullptr) {
        // Draw type 0 and not the cursor's own type, since this is background going back and not
        // the cursor picture.
        zt_screen_drawbitmap(x, y, ptr_tmouse.capturebitmap, 0, 255, 255, 255, 255);
        return;
    }
    int width = 0;
    int height = 0;
    arrowarea(x, y, &width, &height);
    // No test for 0 here: in the saved half a 0 is a black pixel that has to be restored, not a
    // transparent one.
    for (int row = 0; row < height; row++)
        for (int column = 0; column < width; column++)
            drawcell(x + column, y + row, zt_mouse_arrow[ZT_MOUSE_ARROWCELLS + row * ZT_MOUSE_ARROWWIDTH + column]);
}

// Blocks until a button is freshly pressed. Each pass draws the cursor at one position and shows
// it, then waits for a move or a press; a move alone starts another pass at the new position. A
// button already held when the call begins does not end it.
void zt_mouse_display()
{
    do {
        int x = ptr_tmouse.posx;
        int y = ptr_tmouse.posy;
        zt_mouse_setarrow(x, y);
        ptr_tmouse.idle = 0;
        zt_screen_flush();
        // The flip reads the remotes too: a press it saw is answered before a read turns it
        // into a held button, which the wait would never see (a click made while the pointer
        // still glides).
        while (ptr_tmouse.posx == x && ptr_tmouse.posy == y && !buttonpressed())
            zt_driver_readinput();
        // Uses the x and y the cursor was drawn at; ptr_tmouse may hold a newer position by now.
        zt_mouse_resetarrow(x, y);
    } while (!buttonpressed());
}

// Shows the cursor for one frame and returns, for loops that do their own work between calls.
// While the user is active it returns straight after the flush; after a long enough quiet spell it
// spends the time reading input instead.
void zt_mouse_displaydynamic()
{
    int x = ptr_tmouse.posx;
    int y = ptr_tmouse.posy;
    zt_mouse_setarrow(x, y);
    zt_screen_flush();
    zt_mouse_resetarrow(x, y);
    // Compares with the position from before the flush, so movement read during the flip counts
    // too. The key is checked last and only when pointer and buttons show nothing, because peekkey
    // has side effects.
    auto happened = [&] { return ptr_tmouse.posx != x || ptr_tmouse.posy != y || buttondown() || peekkey() != 0; };
    if (happened()) {
        ptr_tmouse.idle = 0;
        return;
    }
    // Quiet time adds up over calls: at 490, a timer result of 20 gives 510, and the next quiet
    // call goes on to the polling loop.
    if (ptr_tmouse.idle < kIdleWait) {
        ptr_tmouse.idle += zt_driver_gettimer();
        return;
    }
    // Ends at the first move, button or key so the caller can respond promptly; otherwise it gives
    // up after 70 reads, so the caller's loop still advances.
    for (int poll = 0; poll < kPolls; poll++) {
        zt_driver_readinput();
        if (happened())
            return;
    }
}

int zt_gmouse_ginstall() { return zt_vek_ginstallbinding(zt_mouse_ginstall, kFile, __LINE__); }

int zt_mouse_ginstall(zt_tvek* vekclass)
{
    // Plain one-value setters are bound through setter; the rest have their own wrappers, either
    // because they take another number of arguments or return a value.
    static const zt_tvekbinding bindings[] = {
        {"zt_mouse_ginstall", zt_gmouse_ginstall},
        {"zt_mouse_install", zt_gmouse_install},
        {"zt_mouse_uninstall", zt_gmouse_uninstall},
        {"zt_mouse_setclipping", zt_gmouse_setclipping},
        {"zt_mouse_resetclipping", zt_gmouse_resetclipping},
        {"zt_mouse_getclippingxmin", zt_gmouse_getclippingxmin},
        {"zt_mouse_getclippingxmax", zt_gmouse_getclippingxmax},
        {"zt_mouse_getclippingymin", zt_gmouse_getclippingymin},
        {"zt_mouse_getclippingymax", zt_gmouse_getclippingymax},
        {"zt_mouse_getclippingzmin", zt_gmouse_getclippingzmin},
        {"zt_mouse_getclippingzmax", zt_gmouse_getclippingzmax},
        {"zt_mouse_getposx", zt_gmouse_getposx},
        {"zt_mouse_setposx", setter<zt_mouse_setposx>},
        {"zt_mouse_getposy", zt_gmouse_getposy},
        {"zt_mouse_setposy", setter<zt_mouse_setposy>},
        {"zt_mouse_getposz", zt_gmouse_getposz},
        {"zt_mouse_setposz", setter<setposz>},
        {"zt_mouse_getdeltax", zt_gmouse_getdeltax},
        {"zt_mouse_setdeltax", setter<zt_mouse_setdeltax>},
        {"zt_mouse_getdeltay", zt_gmouse_getdeltay},
        {"zt_mouse_setdeltay", setter<zt_mouse_setdeltay>},
        {"zt_mouse_getdeltaz", zt_gmouse_getdeltaz},
        {"zt_mouse_setdeltaz", setter<zt_mouse_setdeltaz>},
        {"zt_mouse_getleftbutton", zt_gmouse_getleftbutton},
        {"zt_mouse_setleftbutton", setter<zt_mouse_setleftbutton>},
        {"zt_mouse_getmiddlebutton", zt_gmouse_getmiddlebutton},
        {"zt_mouse_setmiddlebutton", setter<zt_mouse_setmiddlebutton>},
        {"zt_mouse_getrightbutton", zt_gmouse_getrightbutton},
        {"zt_mouse_setrightbutton", setter<zt_mouse_setrightbutton>},
        {"zt_mouse_getbutton", zt_gmouse_getbutton},
        {"zt_mouse_setbutton", zt_gmouse_setbutton},
        {"zt_mouse_display", zt_gmouse_display},
        {"zt_mouse_displaydynamic", zt_gmouse_displaydynamic},
        {"zt_mouse_resetpower", zt_gmouse_resetpower},
        {"zt_mouse_setcursorbitmap", zt_gmouse_setcursorbitmap},
        {"zt_mouse_getcursorbitmap", zt_gmouse_getcursorbitmap},
        {"zt_mouse_getcursordrawtype", zt_gmouse_getcursordrawtype},
        {"zt_mouse_getcursoroffset", zt_gmouse_getcursoroffset},
        {"zt_mouse_setcursoroffset", zt_gmouse_setcursoroffset},
    };
    return zt_vek_registerbindings(vekclass, bindings);
}
