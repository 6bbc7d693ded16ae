// Windows of the toolkit: a skinned frame (header with title and two buttons, side and bottom
// borders) around a client area that is a 16-bit picture of its own. There is no window
// manager: each window keeps the screen pixels under its frame (its save-under) and puts them
// back when it moves or dies, so windows stack and are killed in the reverse order of their
// creation. Client sizes given to zt_winbox_windowcreatebitmap are layout units of two pixels;
// every other coordinate here is in pixels. The display draws the whole window again, the
// changing parts of its controls included; the drawing operations draw into the client area on
// the screen at the client origin.
#pragma once
#include <cstdint>

struct zt_tbitmap;
struct zt_twinboxmenu;

constexpr uint32_t zt_wbwindow_flagnone = 0;
constexpr uint32_t zt_wbwindow_flagnoheader = 1;
constexpr uint32_t zt_wbwindow_flaglockposx = 2;
constexpr uint32_t zt_wbwindow_flaglockposy = 4;

enum zt_wbressourcetype
{
    zt_wbressource_text,
    zt_wbressource_checkbox,
    zt_wbressource_invcheckbox,
    zt_wbressource_button,
    zt_wbressource_invisiblebutton,
    zt_wbressource_input,
    zt_wbressource_line,
    zt_wbressource_color,
    zt_wbressource_box,
    zt_wbressource_blackbox,
    zt_wbressource_whitebox,
    zt_wbressource_groupbox,
    zt_wbressource_hscroller,
    zt_wbressource_vscroller,
    zt_wbressource_simplebutton,
    zt_wbressource_charpasswordinput,
};

// A control of a window; the values it binds belong to the caller.
struct zt_twbressource
{
    int32_t type;
    int32_t event; // 1 once the event loop saw a press on it, until tested
    char name[512];
    char text[512];
    zt_tbitmap* bitmap;
    int32_t posx, posy;   // client pixels
    int32_t sizex, sizey; // pixels
    int32_t min, max;
    int32_t* ptrmin;
    int32_t* ptrmax;
    uint32_t mask;
    int32_t comp;
    int32_t* ptrlong;
    char* ptrchar;
    int32_t* ptrinertia;
    int32_t *ptralpha, *ptrred, *ptrgreen, *ptrblue;
    int32_t shortcut;
};

struct zt_twbwindow
{
    char name[512];
    uint32_t flags;
    int32_t posx, posy;   // top-left corner of the frame on the screen
    int32_t headsizex;    // side border width, the client's x offset in the frame
    int32_t headsizey;    // header height, the client's y offset in the frame
    int32_t sizex, sizey; // client size in pixels
    zt_twinboxmenu* menu; // owned, or null
    int32_t nbressource;
    zt_twbressource* ressource; // owned
    zt_tbitmap* bitmap;         // owned client picture, 16 bits, unpacked
    uint16_t* saveunder;        // W x H screen pixels under the frame
};

// A client picture of sizex x sizey layout units (2 sizex + 2 by 2 sizey + 2, 18 rows more for
// a menu band) on the background skin with a one-pixel bevel; packed until a window takes it.
zt_tbitmap* zt_winbox_windowcreatebitmap(const char* name, int sizex, int sizey, zt_twinboxmenu* menu, int colorshadow,
                                         int colorface, int colorlight);
// A window owning the bitmap and menu; x = y = -1 centres it. Null without the toolkit or bitmap.
zt_twbwindow* zt_winbox_windowcreate(const char* name, zt_tbitmap* bitmap, zt_twinboxmenu* menu, uint32_t flags, int x,
                                     int y);
void zt_winbox_windowkill(zt_twbwindow* window);
// Kills the windows still open, newest first: the toolkit's uninstall does, so that a run stopped
// while a window waited for input that cannot come leaves none behind.
void zt_winbox_windowkillall();
// Forgets the open windows without touching them: the toolkit's install starts with none (the
// memory of those of an earlier install may be gone).
void zt_winbox_windowforgetall();
void zt_winbox_windowsetpos(zt_twbwindow* window, int x, int y);
int zt_winbox_windowgetposx(zt_twbwindow* window);
int zt_winbox_windowgetposy(zt_twbwindow* window);
int zt_winbox_windowgetheadsizex(zt_twbwindow* window);
int zt_winbox_windowgetheadsizey(zt_twbwindow* window);
// Frame width and height.
int zt_winbox_windowframewidth(const zt_twbwindow* window);
int zt_winbox_windowframeheight(const zt_twbwindow* window);
// The save-under copy at the window's position: screen to buffer (save) or back (restore).
void zt_winbox_windowsaveunder(zt_twbwindow* window, bool save);

void zt_winbox_windowdisplay(zt_twbwindow* window);
void zt_winbox_windowrefresh(zt_twbwindow* window);

void zt_winbox_windowdrawpixel(zt_twbwindow* window, int x, int y, int alpha, int red, int green, int blue, int mode,
                               int alphafactor, int redfactor, int greenfactor, int bluefactor);
void zt_winbox_windowdrawline(zt_twbwindow* window, float x1, float y1, float x2, float y2, int alpha, int red,
                              int green, int blue, int mode, int alphafactor, int redfactor, int greenfactor,
                              int bluefactor);
void zt_winbox_windowdrawbox(zt_twbwindow* window, int x, int y, int w, int h, int alpha, int red, int green, int blue,
                             int mode, int alphafactor, int redfactor, int greenfactor, int bluefactor);
void zt_winbox_windowdrawbitmap(zt_twbwindow* window, int x, int y, zt_tbitmap* picture, int mode, int alphafactor,
                                int redfactor, int greenfactor, int bluefactor);
// A block of the picture, cut at the client's edges on all four sides.
void zt_winbox_windowdrawbitmapblock(zt_twbwindow* window, int x, int y, int sx, int sy, int w, int h,
                                     zt_tbitmap* picture, int mode, int alphafactor, int redfactor, int greenfactor,
                                     int bluefactor);
void zt_winbox_windowprint(zt_twbwindow* window, const char* text, int x, int y, int font, int colour);
void zt_winbox_windowprintpassword(zt_twbwindow* window, const char* text, int x, int y, int font, int colour);
void zt_winbox_windowinput(zt_twbwindow* window, char* buffer, int length, int x, int y, int bgcolour, int font,
                           int colour);
void zt_winbox_windowinputpassword(zt_twbwindow* window, char* buffer, int length, int x, int y, int bgcolour, int font,
                                   int colour);
// Channels of the client pixel (x, y); 0, 0, 0 outside the client or without a window.
void zt_winbox_windowgetpixel(zt_twbwindow* window, int x, int y, int* red, int* green, int* blue);

void* zt_gwinbox_windowcreatebitmap();
void* zt_gwinbox_windowcreate();
int zt_gwinbox_windowkill();
int zt_gwinbox_windowsetpos();
int zt_gwinbox_windowgetposx();
int zt_gwinbox_windowgetposy();
int zt_gwinbox_windowgetheadsizex();
int zt_gwinbox_windowgetheadsizey();
int zt_gwinbox_windowgetuserposx();
int zt_gwinbox_windowgetuserposy();
int zt_gwinbox_windowdisplay();
int zt_gwinbox_windowrefresh();
int zt_gwinbox_windowgetpixel();
int zt_gwinbox_windowdrawpixel();
int zt_gwinbox_windowdrawline();
int zt_gwinbox_windowdrawbox();
int zt_gwinbox_windowdrawbitmap();
int zt_gwinbox_windowdrawbitmapblock();
int zt_gwinbox_windowprint();
int zt_gwinbox_windowinput();
int zt_gwinbox_windowprintpassword();
int zt_gwinbox_windowinputpassword();
