// Pointer state: position, movement, clipping box, three buttons, the idle counter and the
// software cursor (a cursor picture, or the built-in arrow) that the modal waits draw over the
// 2D screen. On the console the pointer of Wii Remote 0 drives it.
#pragma once
#include <cstdint>

struct zt_tbitmap;
struct zt_tvek;

constexpr int ZT_MOUSE_ARROWWIDTH = 8;
constexpr int ZT_MOUSE_ARROWHEIGHT = 12;
constexpr int ZT_MOUSE_ARROWCELLS = ZT_MOUSE_ARROWWIDTH * ZT_MOUSE_ARROWHEIGHT;
constexpr int ZT_MOUSE_ZMAX = 32767;

struct zt_tmouse
{
    int32_t posx, posy, posz;
    int32_t deltax, deltay, deltaz;
    int32_t clipxmin, clipymin, clipxmax, clipymax, clipzmin, clipzmax;
    int32_t left, middle, right;
    int32_t idle;
    int32_t cursordrawtype;
    int32_t cursoroffsetx, cursoroffsety;
    zt_tbitmap* cursorbitmap;
    zt_tbitmap* capturebitmap;
    // The screen's replace count when the cursor was drawn (zt_tscreenbase): the save-under is
    // put back only onto the picture it was taken from.
    uint32_t capturescreen;
};

extern zt_tmouse ptr_tmouse;
// The arrow: 96 cells of RGB565 colours (0 transparent), then 96 cells that keep the pixels
// under it while it is drawn.
extern uint32_t zt_mouse_arrow[2 * ZT_MOUSE_ARROWCELLS];

void zt_mouse_install();
void zt_mouse_uninstall();
void zt_mouse_setclipping(int xmin, int xmax, int ymin, int ymax, int zmin, int zmax);
void zt_mouse_resetclipping();
int zt_mouse_getclippingxmin();
int zt_mouse_getclippingxmax();
int zt_mouse_getclippingymin();
int zt_mouse_getclippingymax();
int zt_mouse_getposx();
int zt_mouse_getposy();
void zt_mouse_setposx(int value);
void zt_mouse_setposy(int value);
int zt_mouse_getdeltax();
int zt_mouse_getdeltay();
int zt_mouse_getdeltaz();
void zt_mouse_setdeltax(int value);
void zt_mouse_setdeltay(int value);
void zt_mouse_setdeltaz(int value);
int zt_mouse_getleftbutton();
int zt_mouse_getmiddlebutton();
int zt_mouse_getrightbutton();
void zt_mouse_setleftbutton(int value);
void zt_mouse_setmiddlebutton(int value);
void zt_mouse_setrightbutton(int value);
int zt_mouse_getbutton(int button);
void zt_mouse_setbutton(int button, int value);
void zt_mouse_resetpower();
void zt_mouse_display();
void zt_mouse_displaydynamic();
void zt_mouse_setcursorbitmap(zt_tbitmap* bitmap, int drawtype);
zt_tbitmap* zt_mouse_getcursorbitmap();
void zt_mouse_setarrow(int x, int y);
void zt_mouse_resetarrow(int x, int y);

int zt_mouse_ginstall(zt_tvek* vekclass);
int zt_gmouse_ginstall();

class zt_mouse
{
public:
    static int getclippingxmin() { return zt_mouse_getclippingxmin(); }
    static int getclippingxmax() { return zt_mouse_getclippingxmax(); }
    static int getclippingymin() { return zt_mouse_getclippingymin(); }
    static int getclippingymax() { return zt_mouse_getclippingymax(); }
    static int getposx() { return zt_mouse_getposx(); }
    static void setposx(int value) { zt_mouse_setposx(value); }
    static int getposy() { return zt_mouse_getposy(); }
    static void setposy(int value) { zt_mouse_setposy(value); }
    static void setdeltax(int value) { zt_mouse_setdeltax(value); }
    static void setdeltay(int value) { zt_mouse_setdeltay(value); }
    static int getleftbutton() { return zt_mouse_getleftbutton(); }
    static void setleftbutton(int value) { zt_mouse_setleftbutton(value); }
    static void setmiddlebutton(int value) { zt_mouse_setmiddlebutton(value); }
    static int getrightbutton() { return zt_mouse_getrightbutton(); }
    static void setrightbutton(int value) { zt_mouse_setrightbutton(value); }
};
