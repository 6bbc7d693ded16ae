// The window toolkit's state, install, standard colours and skins, and the engine console's
// ring of the last 500 printed lines (while the toolkit is installed). The shell's composition
// call plugs the toolkit's console window into the engine console (engine/core/zt_console), its
// fonts into the pictures' text and its heap graph into the allocator; before the install and
// after the uninstall each finds no ring, no fonts and no window, and does nothing.
#pragma once
#include "engine/core/zt_console.hpp"
#include "engine/core/zt_lowmem.hpp"
#include "engine/image/zt_bitmapdraw.hpp"

#include <cstdint>

constexpr int ZT_WINBOX_CONSOLNBLINE = 500;
constexpr int ZT_WINBOX_CONSOLLINESIZE = 70;

struct zt_tbitmap;

// A standard colour: the RGB565 value that the printers and the console take, and the channels
// that the drawing operations take.
struct zt_twinboxcolor
{
    int32_t value;
    int32_t alpha;
    int32_t red;
    int32_t green;
    int32_t blue;
};

struct zt_twinboxselect;

// The toolkit's state. The toolkit counts as installed while logo is loaded.
struct zt_twinbox
{
    zt_twinboxcolor color0, color1, color2, color3, color4;
    int32_t nbfont;
    zt_twinboxfont* font; // nbfont fonts, indexed from 0
    zt_tbitmap* logo;
    zt_tbitmap* winbackground;
    zt_tbitmap* mainmenu;
    zt_tbitmap* submenuselect;
    zt_tbitmap* icons;
    zt_tbitmap* winbutton;
    zt_tbitmap* winborderleft;
    zt_tbitmap* winborderright;
    zt_tbitmap* winborderbottom;
    zt_tbitmap* button;
    zt_tbitmap* hscroller;
    zt_tbitmap* hcursor;
    zt_tbitmap* vscroller;
    zt_tbitmap* vcursor;
    zt_tbitmap* colorpck;
    zt_tbitmap* progressbar;
    zt_tbitmap* checkbox;
    int32_t menupage;
    int32_t menunbperpage;
    char* consoltext;      // 500 lines of 70 bytes, line 499 the newest
    uint16_t* consolcolor; // one RGB565 colour per line
    int32_t consolscroll;
    char volume[512];
    char directory[512];
    int32_t nbselect;
    zt_twinboxselect* select;
    int32_t selectfirst;     // first line shown by the Selector, kept from one run to the next
    int32_t listselectfirst; // the same for the List selector
    int32_t nbtexteditorbuffer;
    char (*texteditorbuffer)[512];
    int32_t texteditorcursorx; // start cursor of the text editor window
    int32_t texteditorcursory;
    int32_t texteditorviewx;
    int32_t texteditorviewy;
    int32_t fielddepth;
};

extern zt_twinbox ptr_twinbox;

// The toolkit's pieces that lower modules draw with: the allocator's heap graph, and the
// toolkit's font of an index for the pictures' text (null outside the fonts loaded).
extern const zt_tlowmemgraph zt_winbox_heapgraph;
const zt_twinboxfont* zt_winbox_textfont(int index);

// 0 when installed; -1 when the logo picture is missing, and then nothing stays allocated.
int zt_winbox_install();
void zt_winbox_uninstall();
int zt_winbox_isinstalled();
int zt_winbox_getcolor0();
int zt_winbox_getcolor1();
int zt_winbox_getcolor2();
int zt_winbox_getcolor3();
int zt_winbox_getcolor4();
// A new 24 x 24 picture of icon n of the strip (20 per row), or null without the strip.
zt_tbitmap* zt_winbox_createicon(int n);
// The colour code (-1 code, -2 comment, -3 string, -4 character constant) at which the font
// printer goes on colouring text as Vek source from that position.
int zt_winbox_getsyntaxcolorfont(const char* text, int position);
// The parts of a colour code as drawing factors.
inline int zt_winbox_red(int colour) { return (colour >> 8) & 0xF8; }
inline int zt_winbox_green(int colour) { return (colour >> 3) & 0xFC; }
inline int zt_winbox_blue(int colour) { return (colour << 3) & 0xF8; }

// Draws the last 27 lines of the console ring full screen in white, without windows, and
// presents the frame: the display of fatal reports.
void zt_winbox_showdirectconsol();
// The same, then waits until a mouse button is pressed.
void zt_winbox_directconsol();

// Copies ring line index (at most 70 characters, zero-terminated) into out, which holds 71
// bytes, and returns its colour; an index outside the ring gives an empty line and colour 0.
int zt_winbox_getconsolline(unsigned int index, char* out);

struct zt_tvek;

// Publishes the toolkit's script bindings in the class (class 0: as plug-in callbacks).
int zt_winbox_ginstall(zt_tvek* vekclass);
int zt_gwinbox_ginstall();

class zt_winbox
{
public:
    static int printconsol(char* text) { return zt_winbox_printconsol(text); }
};
