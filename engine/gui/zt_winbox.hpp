// The engine console: every module prints its messages here. A printed text goes to the
// platform console, to the toolkit's ring of the last 500 lines (while the toolkit is
// installed) and, while the console log is on, to the end of "console.log".
#pragma once
#include <cstdint>

constexpr int ZT_WINBOX_CONSOLNBLINE = 500;
constexpr int ZT_WINBOX_CONSOLLINESIZE = 70;

struct zt_tbitmap;

// A toolkit font: a picture of the characters 32 to 127 in cells of sizex by sizey pixels, row
// by row, and the advance in pixels of each character code.
struct zt_twinboxfont
{
    zt_tbitmap* bitmap;
    int32_t sizex;
    int32_t sizey;
    int32_t type; // 0 fixed, 1 proportional
    unsigned char cellsize[128];
};

struct zt_twinbox
{
    char* consoltext;      // 500 lines of 70 bytes, line 499 the newest
    uint16_t* consolcolor; // one RGB565 colour per line
    int32_t editorcursorx; // start cursor of the text editor window
    int32_t editorcursory;
    int32_t nbfont;
    zt_twinboxfont* font; // nbfont fonts, indexed from 0
};

extern zt_twinbox ptr_twinbox;

void zt_winbox_install();
void zt_winbox_uninstall();

int zt_winbox_printconsol(const char* text);
int zt_winbox_printcolorconsol(const char* text, int colour);
void zt_winbox_printdirectconsol(const char* text, int colour);
// Draws the last lines of the console ring full screen, for fatal reports.
void zt_winbox_directconsol();

// Copies ring line index (at most 70 characters, zero-terminated) into out, which holds 71
// bytes, and returns its colour; an index outside the ring gives an empty line and colour 0.
int zt_winbox_getconsolline(unsigned int index, char* out);

class zt_winbox
{
public:
    static int printconsol(char* text) { return zt_winbox_printconsol(text); }
};
