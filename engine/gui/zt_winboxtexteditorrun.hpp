// The state of one text editor run and the commands that act on it, shared by the editor's files:
// the window, its frames and the dispatch of keys and menu entries (zt_winboxtexteditor.cpp),
// the editing commands (zt_winboxtexteditoredit.cpp), the File menu (zt_winboxtexteditorfile.cpp),
// search, goto, line attributes, pictures and password (zt_winboxtexteditorsearch.cpp) and the
// Vek and Plugin menus (zt_winboxtexteditorvek.cpp). Commands run inside one frame; those that
// need the frames after them (a selection, a replacement, typed text) put keys into the run's
// queue, which the frames replay one key at a time without redrawing.
#pragma once
#include "engine/files/zt_texteditor.hpp"
#include "engine/gui/zt_winbox.hpp"

#include <cstdint>
#include <vector>

struct zt_twbwindow;
struct zt_twinboxmenu;
struct zt_twinboxtree;

// Key codes of the keyboard that the editor acts on.
enum zt_texteditorkey : int32_t
{
    ZT_TEXTEDITORKEY_INSERT = 1,
    ZT_TEXTEDITORKEY_HOME = 2,
    ZT_TEXTEDITORKEY_END = 3,
    ZT_TEXTEDITORKEY_DELETE = 4,
    ZT_TEXTEDITORKEY_BACKSPACE = 8,
    ZT_TEXTEDITORKEY_TAB = 9,
    ZT_TEXTEDITORKEY_ENTER = 13,
    ZT_TEXTEDITORKEY_UP = 17,
    ZT_TEXTEDITORKEY_DOWN = 18,
    ZT_TEXTEDITORKEY_LEFT = 19,
    ZT_TEXTEDITORKEY_RIGHT = 20,
    ZT_TEXTEDITORKEY_PAGEUP = 22,
    ZT_TEXTEDITORKEY_PAGEDOWN = 23,
    ZT_TEXTEDITORKEY_ESCAPE = 27,
    ZT_TEXTEDITORKEY_F1 = 128,
    ZT_TEXTEDITORKEY_F12 = 139,
    // In the queue only: followed by a column and a line that the cursor takes at once.
    ZT_TEXTEDITORKEY_SETCURSOR = 0x10000
};

struct zt_texteditorrun
{
    zt_ttexteditor* document = nullptr;
    int columns = 0, rows = 0;
    bool readonly = false, select = false;
    zt_twbwindow* window = nullptr;
    zt_twinboxmenu* menu = nullptr;
    bool insert = true;
    int32_t anchorx = -1, anchory = -1; // the block's other end; line -1: no block
    std::vector<int32_t> queue;
    char filename[512] = "";
    char password[512] = "";
    char find[512] = "";
    char replace[512] = "";
    int32_t wholeword = 0, matchcase = 0;
    int blink = 0;
    int32_t menuselection = 0;
    int result = 0;
    bool closing = false;
    int32_t zero = 0;
    int32_t nbline = 0;    // the vertical scroller's range
    int32_t linerange = 0; // the horizontal scroller's: the cursor line's length + 1
    char status[512] = "";
    int ox = 0, oy = 0; // the text origin on the screen
    int32_t& cursorx = ptr_twinbox.texteditorcursorx;
    int32_t& cursory = ptr_twinbox.texteditorcursory;
    int32_t& viewx = ptr_twinbox.texteditorviewx;
    int32_t& viewy = ptr_twinbox.texteditorviewy;
};

// A frame's key: the queue's next one (set-cursor commands applied on the way), else the
// keyboard's; and what the key does: its own action, or the menu entry bound to it or picked in
// the last frame (the run's menu selection).
int zt_texteditorrun_nextkey(zt_texteditorrun& run);
void zt_texteditorrun_key(zt_texteditorrun& run, int key);

// The cell of a line and its attribute record; the document is unpacked during a run.
char* zt_texteditorrun_line(zt_texteditorrun& run, int index);
zt_ttexteditorattribute& zt_texteditorrun_attribute(zt_texteditorrun& run, int index);
void zt_texteditorrun_queue(zt_texteditorrun& run, int32_t key);
void zt_texteditorrun_queuecursor(zt_texteditorrun& run, int column, int line);
// Whether a block exists, and its earlier and later positions.
bool zt_texteditorrun_hasblock(const zt_texteditorrun& run);
void zt_texteditorrun_blockbounds(const zt_texteditorrun& run, int* x1, int* y1, int* x2, int* y2);
// The lines that indent and the line attribute commands change: first to last, inclusive.
void zt_texteditorrun_blocklines(const zt_texteditorrun& run, int* first, int* last);

// Editing (zt_winboxtexteditoredit.cpp). The clipboard: emptied, and a new empty line at its end.
void zt_texteditorrun_clearclipboard();
char* zt_texteditorrun_addclipboard();
void zt_texteditorrun_type(zt_texteditorrun& run, int c);
void zt_texteditorrun_newline(zt_texteditorrun& run);
void zt_texteditorrun_backspace(zt_texteditorrun& run);
void zt_texteditorrun_delete(zt_texteditorrun& run);
void zt_texteditorrun_tab(zt_texteditorrun& run);
void zt_texteditorrun_block(zt_texteditorrun& run);
void zt_texteditorrun_cut(zt_texteditorrun& run);
void zt_texteditorrun_copy(zt_texteditorrun& run);
void zt_texteditorrun_paste(zt_texteditorrun& run);
void zt_texteditorrun_deleteline(zt_texteditorrun& run);
void zt_texteditorrun_selectall(zt_texteditorrun& run);
void zt_texteditorrun_indent(zt_texteditorrun& run);
void zt_texteditorrun_unindent(zt_texteditorrun& run);
void zt_texteditorrun_uppercase(zt_texteditorrun& run);
void zt_texteditorrun_lowercase(zt_texteditorrun& run);

// File menu (zt_winboxtexteditorfile.cpp).
void zt_texteditorrun_new(zt_texteditorrun& run);
void zt_texteditorrun_setname(zt_texteditorrun& run);
void zt_texteditorrun_load(zt_texteditorrun& run);
// The saves answer 0 when the file was written, -1 when not (no name chosen, a write that failed:
// the console says why; the old file stays).
int zt_texteditorrun_save(zt_texteditorrun& run);
int zt_texteditorrun_saveas(zt_texteditorrun& run);
void zt_texteditorrun_loadbuffer(zt_texteditorrun& run);
int zt_texteditorrun_savebuffer(zt_texteditorrun& run);
// Reads a file into the clipboard, one clipboard line per text line.
void zt_texteditorrun_readclipboard(const char* name);

// Find and Format menus, Bitmap menu (zt_winboxtexteditorsearch.cpp).
// Selects the next occurrence of the find text through the queue; false when there is none.
bool zt_texteditorrun_search(zt_texteditorrun& run);
void zt_texteditorrun_replaceonce(zt_texteditorrun& run);
void zt_texteditorrun_finddialog(zt_texteditorrun& run);
void zt_texteditorrun_findnext(zt_texteditorrun& run);
void zt_texteditorrun_replacedialog(zt_texteditorrun& run);
void zt_texteditorrun_gotobegin(zt_texteditorrun& run);
void zt_texteditorrun_gotoend(zt_texteditorrun& run);
void zt_texteditorrun_gotoline(zt_texteditorrun& run);
void zt_texteditorrun_color(zt_texteditorrun& run);
void zt_texteditorrun_resetcolor(zt_texteditorrun& run);
void zt_texteditorrun_setbitmap(zt_texteditorrun& run);
void zt_texteditorrun_resetbitmap(zt_texteditorrun& run);
void zt_texteditorrun_setpassword(zt_texteditorrun& run);
void zt_texteditorrun_encrypt(zt_texteditorrun& run);
void zt_texteditorrun_decrypt(zt_texteditorrun& run);
void zt_texteditorrun_insertbitmap(zt_texteditorrun& run);
void zt_texteditorrun_deletebitmap(zt_texteditorrun& run);
void zt_texteditorrun_editbitmap(zt_texteditorrun& run);

// Vek and Plugin menus (zt_winboxtexteditorvek.cpp).
void zt_texteditorrun_gotofunction(zt_texteditorrun& run);
// Lets the user choose an item of the outline tree and types its text at the cursor; frees the
// tree.
void zt_texteditorrun_typetree(zt_texteditorrun& run, zt_twinboxtree* tree);
// The document's outline, chosen from and typed at the cursor.
void zt_texteditorrun_gettree(zt_texteditorrun& run);
void zt_texteditorrun_compile(zt_texteditorrun& run);
void zt_texteditorrun_link(zt_texteditorrun& run);
void zt_texteditorrun_run(zt_texteditorrun& run);
void zt_texteditorrun_pluginload(zt_texteditorrun& run);
void zt_texteditorrun_pluginclose(zt_texteditorrun& run);
void zt_texteditorrun_pluginlaunch(zt_texteditorrun& run);
