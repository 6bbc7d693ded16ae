/*
 * Runs the text editor window as a loop of frames over one document until the user closes it or,
 * in select mode, points at a place in the text. Each frame repairs the cursor and view, draws the
 * lines, takes one key, sends it to a cursor move, a text edit or a menu command, and then reads
 * the pointer and the window. All of them share one run object, whose cursor may be left out of
 * range because the next frame repairs it before drawing. Commands can queue keys and cursor
 * positions, which are used up before the keyboard is read.
 */
#include "engine/gui/zt_winboxtexteditor.hpp"

#include "engine/core/zt_plugin.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/files/zt_texteditor.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/gui/zt_winboxdialog.hpp"
#include "engine/gui/zt_winboxevent.hpp"
#include "engine/gui/zt_winboxfont.hpp"
#include "engine/gui/zt_winboxmenu.hpp"
#include "engine/gui/zt_winboxressource.hpp"
#include "engine/gui/zt_winboxshell.hpp"
#include "engine/gui/zt_winboxtexteditorrun.hpp"
#include "engine/gui/zt_winboxwindow.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/platform/zt_keyboard.hpp"
#include "engine/platform/zt_mouse.hpp"
#include "engine/script/zt_vekbind.hpp"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {
constexpr const char kFile[] = "zt_winboxtexteditor.cpp";
// The cells of font 1, the toolkit's monospaced font.
constexpr int kCellx = 8;
constexpr int kCelly = 12;
// The lines a page key moves the cursor by, whatever the window's height; the vertical scroller
// gets the same number.
constexpr int kPage = 48;
// Lines above the view whose pictures may reach into it.
constexpr int kPictureReach = 342;
constexpr int kBlockText = 0xFFE0;
constexpr const char kSeparator[] = "--------------";
constexpr const char kQuit[] = "Do you want to quit Basic editor?";

// Only -1 asks for a width from the screen: 1024 pixels give (1024 - 60) >> 3 = 120 columns. Any
// other request is clamped too. The limit of 510 matters to drawtext, which copies up to columns +
// 1 characters and a terminator into 512 bytes.
int textcolumns(int columns)
{
    const int sw = zt_screen_getsizex();
    if (columns == -1)
        columns = sw < 640 ? (sw - 30) >> 2 : (sw - 60) >> 3;
    return std::clamp(columns, 48, 510);
}

// Works like textcolumns for the height: with -1, a screen 1024 by 768 gives (768 - 90) / 12 = 56
// rows.
int textrows(int rows)
{
    const int sw = zt_screen_getsizex(), sh = zt_screen_getsizey();
    if (rows == -1)
        rows = sw < 640 ? (sh - 60) / 6 : (sh - 90) / 12;
    return std::clamp(rows, 12, 65535);
}

using editor = zt_texteditorrun;

// The quit question of an editable run; true when the editor closes.
bool quit(editor& e) { return e.readonly || zt_winbox_request(kQuit, -1, -1) == 0; }
// Only sets the flag; frame tests it right after dispatch and ends the run there.
void exitcommand(editor& e) { e.closing = quit(e); }
void options(editor&) { zt_winbox_getshell().option(); }

// A menu entry: its key (0 for none), whether it acts in a read-only run, its command (none for
// a separator and for an entry that does nothing here), and whether in select mode it places
// the cursor that the pointer must then leave alone.
struct command
{
    const char* title;
    const char* entry;
    int key;
    // When false, a read-only run still takes the key or the pick but does nothing, since menutest
    // answers the entry without running it.
    bool readonly;
    void (*run)(editor&);
    // Without it, frame would put the cursor back under the pointer at once and the place just
    // found would be lost.
    bool placescursor = false;
};

// This one table builds the menu and binds the keys, so a new row is enough to offer and run a
// command. Apart from separators, a title and entry pair must be unique, because menutest finds
// the picked entry by those two texts.
const command kCommands[] = {
    {"File", "New", 0, false, zt_texteditorrun_new},
    {"File", "Set name", 0, false, zt_texteditorrun_setname},
    {"File", "Load F8", 135, false, zt_texteditorrun_load},
    {"File", "Save F9", 136, false, [](editor& run) { zt_texteditorrun_save(run); }},
    {"File", "Save as", 0, false, [](editor& run) { zt_texteditorrun_saveas(run); }},
    {"File", "Load buffer", 0, false, zt_texteditorrun_loadbuffer},
    {"File", "Save buffer", 0, false, [](editor& run) { zt_texteditorrun_savebuffer(run); }},
    {"File", kSeparator, 0, true, nullptr},
    {"File", "Options", 0, true, options},
    {"File", kSeparator, 0, true, nullptr},
    {"File", "Exit", 0, true, exitcommand},
    {"Edit", "Block F1", 128, true, zt_texteditorrun_block},
    {"Edit", "Cut F2", 129, false, zt_texteditorrun_cut},
    {"Edit", "Copy F3", 130, true, zt_texteditorrun_copy},
    {"Edit", "Paste F4", 131, false, zt_texteditorrun_paste},
    {"Edit", "Delete line F12", 139, false, zt_texteditorrun_deleteline},
    {"Edit", "Select all", 0, true, zt_texteditorrun_selectall},
    {"Find", "Find", 0, true, zt_texteditorrun_finddialog, true},
    {"Find", "Find next F6", 133, true, zt_texteditorrun_findnext, true},
    {"Find", "Replace", 0, false, zt_texteditorrun_replacedialog},
    {"Find", "Replace nxt F7", 134, false, zt_texteditorrun_replaceonce},
    {"Find", "Goto begin", 0, true, zt_texteditorrun_gotobegin, true},
    {"Find", "Goto end", 0, true, zt_texteditorrun_gotoend, true},
    {"Find", "Goto line", 0, true, zt_texteditorrun_gotoline, true},
    {"Format", "Indent", 0, false, zt_texteditorrun_indent},
    {"Format", "Unindent", 0, false, zt_texteditorrun_unindent},
    {"Format", "Uppercase", 0, false, zt_texteditorrun_uppercase},
    {"Format", "Lowercase", 0, false, zt_texteditorrun_lowercase},
    {"Format", kSeparator, 0, true, nullptr},
    {"Format", "Color", 0, false, zt_texteditorrun_color},
    {"Format", "Reset color", 0, false, zt_texteditorrun_resetcolor},
    {"Format", kSeparator, 0, true, nullptr},
    {"Format", "Set bitmap", 0, false, zt_texteditorrun_setbitmap},
    {"Format", "Reset bitmap", 0, false, zt_texteditorrun_resetbitmap},
    {"Format", kSeparator, 0, true, nullptr},
    {"Format", "Set password", 0, true, zt_texteditorrun_setpassword},
    {"Format", "Encrypt", 0, true, zt_texteditorrun_encrypt},
    {"Format", "Decrypt", 0, true, zt_texteditorrun_decrypt},
    {"Bitmap", "Insert", 0, false, zt_texteditorrun_insertbitmap},
    {"Bitmap", "Delete", 0, false, zt_texteditorrun_deletebitmap},
    {"Bitmap", "Edit", 0, false, zt_texteditorrun_editbitmap},
    {"Vek", "Goto function", 0, false, zt_texteditorrun_gotofunction},
    {"Vek", "Get tree", 0, false, zt_texteditorrun_gettree},
    {"Vek", "Compile F10", 137, false, zt_texteditorrun_compile},
    {"Vek", "Link", 0, false, zt_texteditorrun_link},
    {"Vek", "Run F5", 132, false, zt_texteditorrun_run},
    {"Plugin", "Load", 0, true, zt_texteditorrun_pluginload},
    {"Plugin", "Close", 0, true, zt_texteditorrun_pluginclose},
    {"Plugin", "Launch", 0, true, zt_texteditorrun_pluginlaunch},
};

bool separator(const command& c) { return zt_str_cmp(c.entry, kSeparator) == 0; }

zt_twinboxmenu* buildmenu()
{
    zt_twinboxmenu* menu = zt_winbox_createmenu();
    for (const command& c : kCommands)
        zt_winbox_addmenu(menu, c.title, c.entry);
    return menu;
}

// Lays the window out from the text size, four layout units to a column and six to a row. The
// controls keep pointers into e, so e must stay in place until the window is killed.
void openwindow(editor& e, const char* name, int x, int y)
{
    const int c = e.columns, r = e.rows;
    e.menu = buildmenu();
    zt_tbitmap* bitmap = zt_winbox_windowcreatebitmap(name, 4 * c + 23, 6 * r + 18, e.menu, zt_winbox_getcolor1(),
                                                      zt_winbox_getcolor2(), zt_winbox_getcolor3());
    zt_twbwindow* w = zt_winbox_windowcreate(name, bitmap, e.menu, 0, x, y);
    e.window = w;
    // With no window the menu is freed here, and the null e.window keeps the caller's loop from
    // running a frame.
    if (w == nullptr) {
        zt_winbox_freemenu(e.menu);
        return;
    }
    zt_winbox_windowcreatewhiteboxressource(w, "Editor", "", 2, 10, 4 * c + 6, 6 * r + 1, 0);
    // Both value pointers are the cursor's line, so dragging moves the cursor and placecursor then
    // brings the view after it. The horizontal scroller does the same with the column.
    zt_winbox_windowcreatevscrollerressource(w, "Editorvscroller", "", 4 * c + 12, 10, &e.zero, &e.nbline, kPage,
                                             &e.cursory, &e.cursory, 0);
    zt_winbox_windowcreatehscrollerressource(w, "Editorhscroller", "", 2, 6 * r + 16, &e.zero, &e.linerange, 5,
                                             &e.cursorx, &e.cursorx, 0);
    zt_winbox_windowcreatecharinputressource(w, "Info", "", 87, 6 * r + 16, 30, e.status, 0);
}

int length(editor& e, int index) { return zt_str_getsize(zt_texteditorrun_line(e, index)); }

// Brings the cursor into the document and the view around the cursor.
void placecursor(editor& e)
{
    // Needs at least one line, as a clamp to an upper bound of -1 would be undefined; prepare
    // inserts an empty line into an empty document first.
    e.cursory = std::clamp(e.cursory, 0, e.nbline - 1);
    const int size = length(e, e.cursory);
    e.cursorx = std::clamp(e.cursorx, 0, size);
    if (e.viewx > size)
        e.viewx = std::max(size - 2, 0);
    e.viewy = std::max(std::min(std::max(e.viewy, e.cursory - e.rows + 1), e.cursory), 0);
    // The same for columns: with 80 columns and the cursor at 100, a view at 0 moves to 20. The
    // cursor may stand one cell past the columns, which is why the band and the text are drawn
    // columns + 1 cells wide.
    e.viewx = std::max(std::min(e.viewx, e.cursorx), e.cursorx - e.columns);
    // Keeps the line's last two characters in view when the cursor is at its end. It cannot push
    // the cursor out on the right, as there are at least 48 columns.
    e.viewx = std::max(std::min(e.viewx, size - 2), 0);
    // The horizontal scroller's end is exclusive, so one more than the length lets the cursor
    // stand after the last character.
    e.linerange = size + 1;
    // The block's other end stays in the text too: indenting and unindenting keep the block
    // while they change the length of its lines.
    if (zt_texteditorrun_hasblock(e)) {
        e.anchory = std::clamp(e.anchory, 0, e.nbline - 1);
        e.anchorx = std::clamp(e.anchorx, 0, length(e, e.anchory));
    }
}

void writestatus(editor& e)
{
    char number[16];
    zt_str_copy(e.status, "Line: ");
    zt_str_inttodec(number, e.cursory + 1);
    zt_str_append(e.status, number);
    zt_str_append(e.status, " Col: ");
    zt_str_inttodec(number, e.cursorx + 1);
    zt_str_append(e.status, number);
    zt_str_append(e.status, e.insert ? " INS" : " OVR");
}

void screenbox(int x, int y, int w, int h, int red, int green, int blue)
{
    zt_screen_drawbox(x, y, w, h, 255, red, green, blue, 0, 255, 255, 255, 255);
}

// The cursor line's band and the blinking cursor, which shows for 17 of every 32 frames.
void drawcursorline(editor& e, int top)
{
    const zt_twinboxcolor &black = ptr_twinbox.color0, &light = ptr_twinbox.color4;
    const int band = (e.columns + 1) * kCellx, cell = e.ox + (e.cursorx - e.viewx) * kCellx;
    if (e.select)
        screenbox(e.ox, top, band, kCelly, black.red, black.green, black.blue);
    else
        screenbox(e.ox, top, band, kCelly, light.red - 16, light.green - 16, light.blue - 16);
    // Values 0 to 16 show the cursor and 17 to 31 hide it. frame sets 0 after a key or a click, so
    // the cursor stays visible for the next 16 draws while the user works.
    e.blink = (e.blink + 1) & 31;
    if (e.blink >= 17)
        return;
    // Select mode fills the whole cell, while editing draws a bar two pixels high at its foot.
    // Either way drawtext prints over it afterwards, so the character stays readable.
    if (e.select)
        screenbox(cell, top, kCellx, kCelly, ptr_twinbox.color2.red, ptr_twinbox.color2.green, ptr_twinbox.color2.blue);
    else
        screenbox(cell, top + kCelly - 2, kCellx, 2, black.red, black.green, black.blue);
}

// A line's picture from its row, centred when it fits the box, clipped to the text area; an
// unpacked copy is drawn, so the document keeps its pictures packed.
void drawpicture(editor& e, int index, int top)
{
    zt_tbitmap* held = zt_winbox_texteditorgetptrbitmap(e.document, zt_texteditorrun_attribute(e, index).bitmap);
    if (held == nullptr)
        return;
    zt_tbitmap* copy = zt_bitmap_copy(held);
    zt_bitmap_crunch(copy, 0);
    const int boxx = zt_winbox_windowgetsizexressource(e.window, "Editor");
    const int boxy = zt_winbox_windowgetsizeyressource(e.window, "Editor");
    const int sizex = zt_bitmap_getsizex(copy), sizey = zt_bitmap_getsizey(copy);
    // Scrolls with the text, eight pixels a column. In a box 646 pixels wide, a picture of 240
    // starts (640 - 240) / 2 = 200 pixels in; one wider than the box starts at the left edge.
    const int x = e.ox - e.viewx * kCellx + (sizex <= boxx - 6 ? ((boxx - 6) - sizex) / 2 : 0);
    const int right = e.ox + boxx - 7, bottom = e.oy + boxy - 7;
    // The parts hidden to the left and above are skipped in the source. A picture 100 pixels high,
    // on a line five rows above the view, has top = oy - 60, so sy is 60 and at most 40 rows are
    // drawn.
    const int sx = std::max(e.ox - x, 0), sy = std::max(e.oy - top, 0);
    const int w = std::min(x + sizex, right) - (x + sx), h = std::min(top + sizey, bottom) - (top + sy);
    // Nothing is left to draw when the picture lies wholly outside the text area, and the size is
    // then zero or negative.
    if (w > 0 && h > 0)
        zt_screen_drawbitmapblock(x + sx, top + sy, sx, sy, w, h, copy, 0, 255, 255, 255, 255);
    // The copy is made anew for each draw and must be freed each time; the document keeps the
    // original.
    zt_bitmap_free(copy);
}

bool inblock(const editor& e, int line, int column)
{
    if (!zt_texteditorrun_hasblock(e))
        return false;
    int x1, y1, x2, y2;
    zt_texteditorrun_blockbounds(e, &x1, &y1, &x2, &y2);
    const auto at = std::make_pair(line, column);
    return at >= std::make_pair(y1, x1) && at < std::make_pair(y2, x2);
}

// The visible part of a line as stretches inside and outside the block: the block's on black,
// the others in the line's colour or with syntax colouring from the stretch's first column.
void drawtext(editor& e, int index, int top)
{
    const char* text = zt_texteditorrun_line(e, index);
    // One character more than the columns, to match the cursor band. A view beyond the end of a
    // short line gives an empty loop.
    const int end = std::min(zt_str_getsize(text), e.viewx + e.columns + 1);
    int x1, y1, x2, y2;
    zt_texteditorrun_blockbounds(e, &x1, &y1, &x2, &y2);
    const bool touched = zt_texteditorrun_hasblock(e) && index >= y1 && index <= y2;
    const int32_t colour = zt_texteditorrun_attribute(e, index).color;
    for (int from = e.viewx; from < end;) {
        const bool marked = inblock(e, index, from);
        int to = from + 1;
        // Grows the stretch while its cells stay on the same side of the block. An 11 character
        // line with columns 2 to 4 marked gives the stretches 0 to 1, 2 to 4 and 5 to 10.
        while (to < end && inblock(e, index, to) == marked)
            to++;
        // Zero filled, so the copied characters are always followed by a terminator; a stretch has
        // at most 511 of them.
        char shown[512] = "";
        std::copy(text + from, text + to, shown);
        const int x = e.ox + (from - e.viewx) * kCellx;
        if (marked)
            screenbox(x, top, (to - from) * kCellx, kCelly, 0, 0, 0);
        // A colour of -1 means the line has none of its own; otherwise the low 16 bits are the
        // ink.
        int ink = colour == -1 ? zt_winbox_getsyntaxcolorfont(text, from) : colour & 0xFFFF;
        // The cursor line in select mode lies on a black band and needs the block's ink as well.
        // The cursor is one end of any block, so an untouched cursor line means there is no block.
        if (marked || (!touched && e.select && index == e.cursory))
            ink = kBlockText;
        zt_winbox_printfont(shown, x, top, 1, ink);
        from = to;
    }
}

// Draws from top to bottom, and on each line the picture, then the cursor band, then the text. A
// tall picture reaches down over later rows, whose text is drawn after it and so stays on top.
void drawlines(editor& e)
{
    for (int l = std::max(e.viewy - kPictureReach, 0); l < e.viewy; l++)
        drawpicture(e, l, e.oy + kCelly * (l - e.viewy));
    // The sum is taken in 64 bits so that it cannot overflow before it is limited to the number of
    // lines.
    const int last = static_cast<int>(std::min<int64_t>(static_cast<int64_t>(e.viewy) + e.rows, e.nbline));
    for (int l = e.viewy; l < last; l++) {
        const int top = e.oy + kCelly * (l - e.viewy);
        drawpicture(e, l, top);
        if (l == e.cursory)
            drawcursorline(e, top);
        drawtext(e, l, top);
    }
}

// The queue's next key, set-cursor commands applied on the way; else the keyboard's.
int nextkey(editor& e)
{
    while (!e.queue.empty()) {
        const int32_t key = e.queue.front();
        e.queue.erase(e.queue.begin());
        if (key != ZT_TEXTEDITORKEY_SETCURSOR)
            return key;
        e.cursorx = e.queue.size() > 0 ? e.queue[0] : e.cursorx;
        e.cursory = e.queue.size() > 1 ? e.queue[1] : e.cursory;
        e.queue.erase(e.queue.begin(), e.queue.begin() + std::min<size_t>(2, e.queue.size()));
    }
    return zt_keyboard_inkey();
}

// The keys that act by themselves; false for those that go to the menu tests.
bool cursorkey(editor& e, int key)
{
    switch (key) {
    case ZT_TEXTEDITORKEY_INSERT: e.insert = !e.insert; return true;
    case ZT_TEXTEDITORKEY_HOME: e.cursorx = 0; return true;
    case ZT_TEXTEDITORKEY_END: e.cursorx = length(e, e.cursory); return true;
    // The vertical moves may leave the document, and the column may exceed the new line's length;
    // placecursor corrects both in the next frame. Left and right stop at the ends of the line and
    // do not wrap.
    case ZT_TEXTEDITORKEY_UP: e.cursory--; return true;
    case ZT_TEXTEDITORKEY_DOWN: e.cursory++; return true;
    case ZT_TEXTEDITORKEY_LEFT: e.cursorx -= e.cursorx > 0 ? 1 : 0; return true;
    case ZT_TEXTEDITORKEY_RIGHT: e.cursorx += e.cursorx < length(e, e.cursory) ? 1 : 0; return true;
    case ZT_TEXTEDITORKEY_PAGEUP: e.cursory -= kPage; return true;
    case ZT_TEXTEDITORKEY_PAGEDOWN: e.cursory += kPage; return true;
    // Drops the block; an anchor line of -1 is what zt_texteditorrun_hasblock tests.
    case ZT_TEXTEDITORKEY_ESCAPE: e.anchorx = e.anchory = -1; return true;
    default: return false;
    }
}

// The keys that change the text, which a read-only run takes and ignores.
bool editkey(editor& e, int key)
{
    void (*action)(editor&) = nullptr;
    switch (key) {
    case ZT_TEXTEDITORKEY_DELETE: action = zt_texteditorrun_delete; break;
    case ZT_TEXTEDITORKEY_BACKSPACE: action = zt_texteditorrun_backspace; break;
    case ZT_TEXTEDITORKEY_TAB: action = zt_texteditorrun_tab; break;
    case ZT_TEXTEDITORKEY_ENTER: action = zt_texteditorrun_newline; break;
    default:
        // The characters 32 to 127 are typed; other keys go on to the menu commands.
        if (key < 32 || key > 127)
            return false;
        if (!e.readonly)
            zt_texteditorrun_type(e, key);
        return true;
    }
    // The action is always set here, since the default case has returned. A read-only run still
    // answers true, which keeps the key from the menu tests.
    if (!e.readonly)
        action(e);
    return true;
}

// The first menu entry picked in the last frame or bound to this key runs; null when none.
const command* menutest(editor& e, int key)
{
    // A pick and a key arriving in the same frame run only one command, the one that stands first
    // in the table.
    for (const command& c : kCommands) {
        if (separator(c))
            continue;
        const bool picked = e.menuselection != 0 && zt_winbox_getmenu(e.menu, c.title, c.entry) == e.menuselection;
        if (!picked && (c.key == 0 || c.key != key))
            continue;
        if (c.run != nullptr && (c.readonly || !e.readonly))
            c.run(e);
        return &c;
    }
    return nullptr;
}

const command* dispatch(editor& e, int key)
{
    // Keys from F1 up go straight to the menu table. Key 0 goes there too, because a menu pick
    // comes without a key.
    if (key != 0 && key < ZT_TEXTEDITORKEY_F1 && (cursorkey(e, key) || editkey(e, key)))
        return nullptr;
    return menutest(e, key);
}

// Puts the cursor on the cell under the pointer, as it is, even outside the document.
void pointcursor(editor& e)
{
    // The division drops the part of a cell: with ox 20, the pointer at 61 and the view at 10, 41
    // / 8 = 5 and the column is 15.
    e.cursorx = e.viewx + (zt_mouse_getposx() - e.ox) / kCellx;
    e.cursory = e.viewy + (zt_mouse_getposy() - e.oy) / kCelly;
}

// The order matters: the line count must be current before the cursor is clamped to it, and the
// status and the lines need the clamped cursor. The last frame's command may have changed any of
// these.
void prepare(editor& e)
{
    // While keys are queued the window itself is not displayed again, so a queued sequence does
    // not redraw it for each key.
    if (e.queue.empty())
        zt_winbox_windowdisplay(e.window);
    e.ox = zt_winbox_windowgetrealposxressource(e.window, "Editor") + 3;
    e.oy = zt_winbox_windowgetrealposyressource(e.window, "Editor") + 3;
    // Keeps the rule of at least one line, on which placecursor and the commands' use of the
    // cursor line depend.
    if (zt_winbox_texteditorgetnbline(e.document) == 0)
        zt_winbox_texteditorinsertline(e.document, "", -1, -1, -1);
    e.nbline = zt_winbox_texteditorgetnbline(e.document);
    placecursor(e);
    writestatus(e);
    drawlines(e);
}

// One frame; false when the editor closes.
bool frame(editor& e)
{
    prepare(e);
    const int key = nextkey(e);
    if (key != 0)
        e.blink = 0;
    const command* ran = dispatch(e, key);
    if (e.closing)
        return false;
    // A click in the text counts only when no menu entry was taken in this frame, so picking an
    // entry that lies over the text does not also move the cursor.
    if (ran == nullptr && zt_winbox_windowtestressource(e.window, "Editor")) {
        pointcursor(e);
        e.blink = 0;
        // Select mode ends on the click with result 1. The cursor stays as pointed at, since
        // placecursor does not run again.
        if (e.select) {
            e.result = 1;
            return false;
        }
    }
    // Leaves before the pointer can move the cursor. The pick must be cleared because the window
    // test that would replace it is skipped, and the same command would run again in the next
    // frame.
    if (e.select && ran != nullptr && ran->placescursor) {
        e.menuselection = 0;
        return true;
    }
    // In select mode the cursor follows the pointer in each frame, which also undoes a move made
    // with the cursor keys.
    if (e.select)
        pointcursor(e);
    // Queued keys are worked off first, without the mouse display and the window test; the old
    // pick is cleared for the same reason as above.
    if (!e.queue.empty()) {
        e.menuselection = 0;
        return true;
    }
    zt_mouse_displaydynamic();
    int x, y;
    // Gives the pick that the next frame's menutest handles: 0 for none, -1 when the window is to
    // close, which an editable run may still refuse.
    e.menuselection = zt_winbox_windowtestdynamic(e.window, &x, &y);
    return e.menuselection != -1 || !quit(e);
}
} // namespace

// Lets a command that waits for keys itself read the queue before the keyboard, just as the frame
// loop does.
int zt_texteditorrun_nextkey(zt_texteditorrun& run) { return nextkey(run); }
// Acts on a key at once, as a frame would, but with no drawing and no cursor repair before the
// next key.
void zt_texteditorrun_key(zt_texteditorrun& run, int key) { dispatch(run, key); }

// Never answers null: a line without text gives a shared empty string. That string has room for
// its terminator only, which is set again on each call because callers get a writable pointer.
char* zt_texteditorrun_line(zt_texteditorrun& run, int index)
{
    char* text = nullptr;
    zt_winbox_texteditorgetline(run.document, &text, nullptr, nullptr, index);
    static char none[1];
    none[0] = 0;
    return text != nullptr ? text : none;
}

// Refers into the document's own array, so writing through it changes the document. The index is
// not checked and must be that of an existing line.
zt_ttexteditorattribute& zt_texteditorrun_attribute(zt_texteditorrun& run, int index)
{
    return static_cast<zt_ttexteditorattribute*>(run.document->attribute)[index];
}

void zt_texteditorrun_queue(zt_texteditorrun& run, int32_t key) { run.queue.push_back(key); }

// The three values belong together in this order, column before line, as nextkey takes the two
// entries after the command for its numbers.
void zt_texteditorrun_queuecursor(zt_texteditorrun& run, int column, int line)
{
    run.queue.insert(run.queue.end(), {ZT_TEXTEDITORKEY_SETCURSOR, column, line});
}

// Only the anchor's line is tested. A block whose anchor equals the cursor exists but holds no
// character.
bool zt_texteditorrun_hasblock(const zt_texteditorrun& run) { return run.anchory != -1; }

void zt_texteditorrun_blockbounds(const zt_texteditorrun& run, int* x1, int* y1, int* x2, int* y2)
{
    auto a = std::make_pair(run.anchory, run.anchorx), c = std::make_pair(run.cursory, run.cursorx);
    if (c < a)
        std::swap(a, c);
    *y1 = a.first, *x1 = a.second, *y2 = c.first, *x2 = c.second;
}

void zt_texteditorrun_blocklines(const zt_texteditorrun& run, int* first, int* last)
{
    int x1, x2;
    zt_texteditorrun_blockbounds(run, &x1, first, &x2, last);
    if (*last > *first && x2 == 0)
        (*last)--;
}

int zt_winbox_texteditor(const char* name, zt_ttexteditor** document, int x, int y, int columns, int rows, int flags)
{
    // A call without a document opens nothing; it only resets the stored view.
    if (document == nullptr || *document == nullptr) {
        ptr_twinbox.texteditorviewx = 0;
        ptr_twinbox.texteditorviewy = 0;
        return 0;
    }
    int result;
    // The hook may put another document in its slot 1, which is handed back to the caller.
    if (zt_plugin_runhook(ZT_PLUGIN_WINBOX_TEXTEDITORCB, &result, name, *document, x, y, columns, rows, flags)) {
        *document = static_cast<zt_ttexteditor*>(zt_plugin_callbackgetvoidparameter(1));
        return result;
    }
    zt_winbox_texteditorcrunch(*document, 0);
    // The run opens at the start-up cursor, which callers set beforehand; the view follows it.
    ptr_twinbox.texteditorviewx = 0;
    ptr_twinbox.texteditorviewy = 0;
    const bool select = (flags & ZT_TEXTEDITOR_SELECT) != 0;
    editor e;
    e.document = *document;
    e.columns = textcolumns(columns);
    e.rows = textrows(rows);
    // Select mode implies read-only, so pointing at a line can neither change the text nor raise
    // the quit question.
    e.readonly = select || (flags & ZT_TEXTEDITOR_READONLY) != 0;
    e.select = select;
    openwindow(e, name, x, y);
    while (e.window != nullptr && frame(e)) {}
    // The controls point into e, so the window must go before e leaves scope.
    zt_winbox_windowkill(e.window);
    // Uses the run's document, not the caller's pointer, because commands get the run by reference
    // and may replace it.
    zt_winbox_texteditorcrunch(e.document, 2);
    *document = e.document;
    return e.result;
}

void zt_winbox_texteditorgetstartupcursor(int* x, int* y)
{
    *x = ptr_twinbox.texteditorcursorx;
    *y = ptr_twinbox.texteditorcursory;
}

// Call it before zt_winbox_texteditor. The values are stored unchecked, as the first frame brings
// the cursor into the document.
void zt_winbox_texteditorsetstartupcursor(int x, int y)
{
    ptr_twinbox.texteditorcursorx = x;
    ptr_twinbox.texteditorcursory = y;
}

int zt_gwinbox_texteditor()
{
    auto* document = zt_vek_requiredargument<zt_ttexteditor>(1, kFile, __LINE__);
    if (document == nullptr)
        return 0;
    // The temporary string argument lives until the end of this full expression, so it outlasts
    // the whole editor run.
    const int result =
        zt_winbox_texteditor(zt_tvekstringargument(0).text, &document, zt_vek_argumentint(2), zt_vek_argumentint(3),
                             zt_vek_argumentint(4), zt_vek_argumentint(5), zt_vek_argumentint(6));
    // The editor or a hook may have changed the pointer, so the script's argument is written back.
    zt_vek_setargumentvoid(1, document);
    return result;
}

int zt_gwinbox_texteditorgetstartupcursor()
{
    // The script form has no pointers to fill, so the two values go back through the arguments 0
    // and 1.
    int x = 0, y = 0;
    zt_winbox_texteditorgetstartupcursor(&x, &y);
    zt_vek_setargumentint(0, x);
    zt_vek_setargumentint(1, y);
    return 0;
}

int zt_gwinbox_texteditorsetstartupcursor()
{
    zt_winbox_texteditorsetstartupcursor(zt_vek_argumentint(0), zt_vek_argumentint(1));
    return 0;
}
