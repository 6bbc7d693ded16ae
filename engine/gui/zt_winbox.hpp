// The engine console: every module prints its messages here. A printed text goes to the
// platform console, to the toolkit's ring of the last 500 lines (while the toolkit is
// installed) and, while the console log is on, to the end of "console.log".
#pragma once
#include <cstdint>

struct zt_tfield;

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
// Shows the console lines for a moment, so that progress is visible during long operations;
// runs the console window until the user closes it (x = y = -1: the default place).
void zt_winbox_showconsol(int x, int y);
void zt_winbox_consol(int x, int y);

// Prints a text with toolkit font font at (x, y) of the 2D screen. The toolkit's fonts come
// with its skins; a font it has not installed prints nothing.
void zt_winbox_printfont(const char* text, int x, int y, int font, int colour);

// Dialogs. A host replaces each by registering a hook under its name followed by "cb"; the hook
// gets the arguments in the parameter slots and its int result is the dialog's. The toolkit's
// windows come with its skins: until then a dialog without a hook shows nothing and answers as
// one the user cancelled, but for the request, which answers as in console mode (Ok).
// File selector: name receives the chosen file, or stays empty. Hook slots: 0 title, 1 filter,
// 2 name buffer, 3 x, 4 y.
int zt_winbox_fileselect(const char* title, const char* filter, char* name, int x, int y);
// Adds a line to the pending selection list (hook slots 0 id, 1 text).
void zt_winbox_addselect(int id, const char* text, int colour);
// Selector over the pending list: the chosen line's index, or -1; the line's id and text go
// to id and text when given. Hook slots 0 title, 2 text, 3 x, 4 y, 5 flags; id from int slot 1.
int zt_winbox_select(const char* title, int* id, char* text, int x, int y, int flags);
// The same as a list. Hook slots 1 text, 2 x, 3 y, 4 flags; id from int slot 0.
int zt_winbox_listselect(int* id, char* text, int x, int y, int flags);
// Question box: 0 for Ok, -1 for Cancel. Hook slots 0 text, 1 x, 2 y.
int zt_winbox_request(const char* text, int x, int y);
// Console window over the screen until the user closes it. Hook slots 0 x, 1 y.
void zt_winbox_consol(int x, int y);
// Field editor: the edited field. Hook slots 0 field, 1 title, 2 tree, 3 x, 4 y, run for a
// pointer.
zt_tfield* zt_winbox_field(zt_tfield* field, const char* title, void* tree, int x, int y);

// Copies ring line index (at most 70 characters, zero-terminated) into out, which holds 71
// bytes, and returns its colour; an index outside the ring gives an empty line and colour 0.
int zt_winbox_getconsolline(unsigned int index, char* out);

class zt_winbox
{
public:
    static int printconsol(char* text) { return zt_winbox_printconsol(text); }
};
