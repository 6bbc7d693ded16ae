#include "engine/gui/zt_winboxtexteditor.hpp"

#include "engine/core/zt_str.hpp"
#include "engine/core/zt_texteditor.hpp"
#include "engine/files/zt_plugin.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/gui/zt_winboxdialog.hpp"
#include "engine/gui/zt_winboxevent.hpp"
#include "engine/gui/zt_winboxfont.hpp"
#include "engine/gui/zt_winboxressource.hpp"
#include "engine/gui/zt_winboxwindow.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/platform/zt_keyboard.hpp"
#include "engine/platform/zt_mouse.hpp"
#include "engine/script/zt_vekbind.hpp"

#include <algorithm>
#include <cstdint>

namespace {
constexpr const char kFile[] = "zt_winboxtexteditor.cpp";
// The cells of font 1, the toolkit's monospaced font.
constexpr int kCellx = 8;
constexpr int kCelly = 12;
// The window has no menu bar: its controls sit higher by the menu band's 18 pixels.
constexpr int kBand = 9;

int textcolumns(int columns)
{
    const int sw = zt_screen_getsizex();
    if (columns == -1)
        columns = sw < 640 ? (sw - 30) >> 2 : (sw - 60) >> 3;
    return std::clamp(columns, 48, 510);
}

int textrows(int rows)
{
    const int sw = zt_screen_getsizex(), sh = zt_screen_getsizey();
    if (rows == -1)
        rows = sw < 640 ? (sh - 60) / 6 : (sh - 90) / 12;
    return std::clamp(rows, 12, 65535);
}

struct editor
{
    zt_ttexteditor* document;
    int columns, rows;
    bool readonly, select;
    zt_twbwindow* window = nullptr;
    bool insert = true;
    int blink = 0;
    int result = 0;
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

void openwindow(editor& e, const char* name, int x, int y)
{
    const int c = e.columns, r = e.rows;
    zt_tbitmap* bitmap = zt_winbox_windowcreatebitmap(name, 4 * c + 23, 6 * r + 18, nullptr, zt_winbox_getcolor1(),
                                                      zt_winbox_getcolor2(), zt_winbox_getcolor3());
    zt_twbwindow* w = zt_winbox_windowcreate(name, bitmap, nullptr, 0, x, y);
    e.window = w;
    zt_winbox_windowcreatewhiteboxressource(w, "Editor", "", 2, 10 - kBand, 4 * c + 6, 6 * r + 1, 0);
    zt_winbox_windowcreatevscrollerressource(w, "Editorvscroller", "", 4 * c + 12, 10 - kBand, &e.zero, &e.nbline, 48,
                                             &e.cursory, &e.cursory, 0);
    zt_winbox_windowcreatehscrollerressource(w, "Editorhscroller", "", 2, 6 * r + 16 - kBand, &e.zero, &e.linerange, 5,
                                             &e.cursorx, &e.cursorx, 0);
    zt_winbox_windowcreatecharinputressource(w, "Info", "", 87, 6 * r + 16 - kBand, 30, e.status, 0);
}

const char* line(const editor& e, int index)
{
    char* text = nullptr;
    zt_winbox_texteditorgetline(e.document, &text, nullptr, nullptr, index);
    return text != nullptr ? text : "";
}

// Brings the cursor into the document and the view around the cursor.
void placecursor(editor& e)
{
    e.cursory = std::clamp(e.cursory, 0, e.nbline - 1);
    const int length = zt_str_getsize(line(e, e.cursory));
    e.cursorx = std::clamp(e.cursorx, 0, length);
    if (e.viewx > length)
        e.viewx = std::max(length - 2, 0);
    e.viewy = std::max(std::min(std::max(e.viewy, e.cursory - e.rows + 1), e.cursory), 0);
    e.viewx = std::max(std::min(e.viewx, e.cursorx), e.cursorx - e.columns);
    e.viewx = std::max(std::min(e.viewx, length - 2), 0);
    e.linerange = length + 1;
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
    e.blink = (e.blink + 1) & 31;
    if (e.blink >= 17)
        return;
    if (e.select)
        screenbox(cell, top, kCellx, kCelly, ptr_twinbox.color2.red, ptr_twinbox.color2.green, ptr_twinbox.color2.blue);
    else
        screenbox(cell, top + kCelly - 2, kCellx, 2, black.red, black.green, black.blue);
}

void drawlines(editor& e)
{
    const int last = static_cast<int>(std::min<int64_t>(static_cast<int64_t>(e.viewy) + e.rows, e.nbline));
    for (int l = e.viewy; l < last; l++) {
        const int top = e.oy + kCelly * (l - e.viewy);
        if (l == e.cursory)
            drawcursorline(e, top);
        char* text = nullptr;
        int colour = -1;
        zt_winbox_texteditorgetline(e.document, &text, &colour, nullptr, l);
        const int length = text != nullptr ? zt_str_getsize(text) : 0;
        if (length <= e.viewx)
            continue;
        char shown[512] = "";
        std::copy_n(text + e.viewx, std::min(length - e.viewx, e.columns + 1), shown);
        if (e.select && l == e.cursory)
            colour = 0xFFE0;
        else if (colour == -1)
            colour = zt_winbox_getsyntaxcolorfont(text, e.viewx);
        else
            colour &= 0xFFFF;
        zt_winbox_printfont(shown, e.ox, top, 1, colour);
    }
}

// Puts the cursor on the cell under the pointer, as it is, even outside the document.
void pointcursor(editor& e)
{
    e.cursorx = e.viewx + (zt_mouse_getposx() - e.ox) / kCellx;
    e.cursory = e.viewy + (zt_mouse_getposy() - e.oy) / kCelly;
}

// One frame; false when the editor closes.
bool frame(editor& e)
{
    zt_winbox_windowdisplay(e.window);
    e.ox = zt_winbox_windowgetrealposxressource(e.window, "Editor") + 3;
    e.oy = zt_winbox_windowgetrealposyressource(e.window, "Editor") + 3;
    if (zt_winbox_texteditorgetnbline(e.document) == 0)
        zt_winbox_texteditorinsertline(e.document, "", -1, -1, -1);
    e.nbline = zt_winbox_texteditorgetnbline(e.document);
    placecursor(e);
    writestatus(e);
    drawlines(e);
    if (zt_keyboard_inkey() != 0)
        e.blink = 0;
    if (zt_winbox_windowtestressource(e.window, "Editor")) {
        pointcursor(e);
        e.blink = 0;
        if (e.select) {
            e.result = 1;
            return false;
        }
    }
    if (e.select)
        pointcursor(e);
    zt_mouse_displaydynamic();
    int x, y;
    if (zt_winbox_windowtestdynamic(e.window, &x, &y) != -1)
        return true;
    return !e.readonly && zt_winbox_request("Do you want to quit Basic editor?", -1, -1) != 0;
}
} // namespace

int zt_winbox_texteditor(const char* name, zt_ttexteditor** document, int x, int y, int columns, int rows, int flags)
{
    if (document == nullptr || *document == nullptr) {
        ptr_twinbox.texteditorviewx = 0;
        ptr_twinbox.texteditorviewy = 0;
        return 0;
    }
    int result;
    if (zt_plugin_runhook(ZT_PLUGIN_WINBOX_TEXTEDITORCB, &result, name, *document, x, y, columns, rows, flags)) {
        *document = static_cast<zt_ttexteditor*>(zt_plugin_callbackgetvoidparameter(1));
        return result;
    }
    zt_winbox_texteditorcrunch(*document, 0);
    // The run opens at the start-up cursor, which callers set beforehand; the view follows it.
    ptr_twinbox.texteditorviewx = 0;
    ptr_twinbox.texteditorviewy = 0;
    const bool select = (flags & ZT_TEXTEDITOR_SELECT) != 0;
    editor e{*document, textcolumns(columns), textrows(rows), select || (flags & ZT_TEXTEDITOR_READONLY) != 0, select};
    openwindow(e, name, x, y);
    while (e.window != nullptr && frame(e)) {}
    zt_winbox_windowkill(e.window);
    zt_winbox_texteditorcrunch(e.document, 2);
    *document = e.document;
    return e.result;
}

int zt_gwinbox_texteditor()
{
    auto* document = zt_vek_requiredargument<zt_ttexteditor>(1, kFile, __LINE__);
    if (document == nullptr)
        return 0;
    const int result =
        zt_winbox_texteditor(zt_tvekstringargument(0).text, &document, zt_vek_argumentint(2), zt_vek_argumentint(3),
                             zt_vek_argumentint(4), zt_vek_argumentint(5), zt_vek_argumentint(6));
    zt_vek_setargumentvoid(1, document);
    return result;
}
