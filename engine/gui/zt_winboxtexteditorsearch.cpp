// The text editor's Find menu, the Format entries for line colours, line pictures and the
// password, and the Bitmap menu. Search and replace change nothing themselves: they place the
// cursor on the occurrence and queue the keys that select it and type the replacement, so the
// editing commands do the work as the frames replay them.
#include "engine/core/zt_str.hpp"
#include "engine/gui/zt_winboxdialog.hpp"
#include "engine/gui/zt_winboxeditors.hpp"
#include "engine/gui/zt_winboxevent.hpp"
#include "engine/gui/zt_winboxressource.hpp"
#include "engine/gui/zt_winboxselect.hpp"
#include "engine/gui/zt_winboxselectcolor.hpp"
#include "engine/gui/zt_winboxtexteditorrun.hpp"
#include "engine/gui/zt_winboxwindow.hpp"
#include "engine/image/zt_bitmap.hpp"

#include <algorithm>

namespace {
bool wordchar(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; }

// The offset of the find text in the searched text, or -1; with whole word an occurrence inside
// a word ends the search of the line. An empty find text matches where there is text. The
// character before an occurrence is looked at in the whole line, also when the occurrence
// starts the searched text: a search from inside a word does not take the word's tail for a
// whole word.
int findin(const zt_texteditorrun& run, const char* text, const char* start)
{
    if (run.find[0] == 0)
        return start[0] != 0 ? 0 : -1;
    const int at = run.matchcase ? zt_str_find(start, run.find) : zt_str_findcase(start, run.find);
    if (at < 0 || !run.wholeword)
        return at;
    const char* found = start + at;
    const bool before = found > text && wordchar(found[-1]);
    const bool after = found[zt_str_getsize(run.find)] != 0 && wordchar(found[zt_str_getsize(run.find)]);
    return before || after ? -1 : at;
}

// Gives the chosen line attribute to the cursor line, or to every block line.
template <class F>
void setlines(zt_texteditorrun& run, F set)
{
    int first = run.cursory, last = run.cursory;
    if (zt_texteditorrun_hasblock(run))
        zt_texteditorrun_blocklines(run, &first, &last);
    for (int y = first; y <= last; y++)
        set(zt_texteditorrun_attribute(run, y));
}

// The document's pictures offered by name, sorted; the chosen picture's index or -1.
int choosebitmap(zt_texteditorrun& run)
{
    for (int i = 0; i < zt_winbox_texteditorgetnbbitmap(run.document); i++)
        zt_winbox_addselect(0, zt_bitmap_getname(zt_winbox_texteditorgetptrbitmap(run.document, i)), 0);
    return zt_winbox_select("Select bitmap", nullptr, nullptr, -1, -1, 1);
}

zt_twbwindow* dialog(const char* name, int sizey)
{
    zt_tbitmap* client = zt_winbox_windowcreatebitmap(name, 264, sizey, nullptr, zt_winbox_getcolor1(),
                                                      zt_winbox_getcolor2(), zt_winbox_getcolor3());
    return zt_winbox_windowcreate(name, client, nullptr, 0, -1, -1);
}

// Shows the dialog until its action button (which runs the action), Cancel or its closing.
template <class F>
void rundialog(zt_twbwindow* w, const char* button, F action)
{
    int x, y;
    for (bool open = w != nullptr; open;) {
        zt_winbox_windowdisplay(w);
        open = zt_winbox_windowtest(w, &x, &y) != -1;
        if (open && zt_winbox_windowtestressource(w, button)) {
            action();
            open = false;
        }
        open = open && !zt_winbox_windowtestressource(w, "Cancel");
    }
    zt_winbox_windowkill(w);
}

void cipher(zt_texteditorrun& run, void (*apply)(zt_ttexteditor*, const char*))
{
    char password[512];
    zt_str_copy(password, run.password);
    zt_winbox_stringmodify("Password", password, -1, -1);
    apply(run.document, password);
}
} // namespace

bool zt_texteditorrun_search(zt_texteditorrun& run)
{
    const int count = zt_winbox_texteditorgetnbline(run.document);
    for (int y = std::max(run.cursory, 0); y < count; y++) {
        const char* text = zt_texteditorrun_line(run, y);
        const int start = y == run.cursory ? std::clamp(run.cursorx, 0, zt_str_getsize(text)) : 0;
        const int at = findin(run, text, text + start);
        if (at < 0)
            continue;
        run.anchorx = run.anchory = -1;
        run.cursorx = start + at;
        run.cursory = y;
        zt_texteditorrun_queuecursor(run, run.cursorx, y);
        zt_texteditorrun_queue(run, ZT_TEXTEDITORKEY_F1);
        for (int i = 0; run.find[i] != 0; i++)
            zt_texteditorrun_queue(run, ZT_TEXTEDITORKEY_RIGHT);
        return true;
    }
    return false;
}

void zt_texteditorrun_replaceonce(zt_texteditorrun& run)
{
    const bool overwrite = !run.insert;
    run.insert = true;
    if (zt_texteditorrun_search(run))
        for (int i = 0; run.replace[i] != 0; i++)
            zt_texteditorrun_queue(run, static_cast<unsigned char>(run.replace[i]));
    if (overwrite)
        zt_texteditorrun_queue(run, ZT_TEXTEDITORKEY_INSERT);
}

void zt_texteditorrun_finddialog(zt_texteditorrun& run)
{
    zt_twbwindow* w = dialog("Find", 53);
    zt_winbox_windowcreatecharinputressource(w, "Findstring", "", 2, 9, 64, run.find, 0);
    zt_winbox_windowcreatebuttonressource(w, "Find", "Find", nullptr, 2, 41, 0, 0, 0);
    zt_winbox_windowcreatebuttonressource(w, "Cancel", "Cancel", nullptr, 234, 41, 0, 0, 0);
    zt_winbox_windowcreatecheckboxressource(w, "Word only", "Word only", 2, 21, 0, 1, &run.wholeword, 0);
    zt_winbox_windowcreatetextressource(w, "Find by", "Find", 2, 2, 0);
    zt_winbox_windowcreatecheckboxressource(w, "Match case", "Match case", 2, 31, 0, 1, &run.matchcase, 0);
    rundialog(w, "Find", [&run] { zt_texteditorrun_search(run); });
}

void zt_texteditorrun_findnext(zt_texteditorrun& run)
{
    if (run.find[0] != 0)
        zt_texteditorrun_search(run);
    else
        zt_texteditorrun_finddialog(run);
}

void zt_texteditorrun_replacedialog(zt_texteditorrun& run)
{
    zt_twbwindow* w = dialog("Replace", 71);
    zt_winbox_windowcreatecharinputressource(w, "Findtext", "", 2, 8, 64, run.find, 0);
    zt_winbox_windowcreatebuttonressource(w, "Replace", "Replace", nullptr, 2, 59, 0, 0, 0);
    zt_winbox_windowcreatebuttonressource(w, "Cancel", "Cancel", nullptr, 234, 59, 0, 0, 0);
    zt_winbox_windowcreatecheckboxressource(w, "Word only", "Word only", 2, 39, 0, 1, &run.wholeword, 0);
    zt_winbox_windowcreatecharinputressource(w, "Replacestring", "", 2, 27, 64, run.replace, 0);
    zt_winbox_windowcreatetextressource(w, "Replace by", "Replace by", 2, 20, 0);
    zt_winbox_windowcreatetextressource(w, "Find by", "Find", 2, 2, 0);
    zt_winbox_windowcreatecheckboxressource(w, "Match case", "Match case", 2, 49, 0, 1, &run.matchcase, 0);
    rundialog(w, "Replace", [&run] { zt_texteditorrun_replaceonce(run); });
}

void zt_texteditorrun_gotobegin(zt_texteditorrun& run) { run.cursorx = run.cursory = 0; }

void zt_texteditorrun_gotoend(zt_texteditorrun& run)
{
    run.cursorx = 0;
    run.cursory = zt_winbox_texteditorgetnbline(run.document) - 1;
}

void zt_texteditorrun_gotoline(zt_texteditorrun& run)
{
    int32_t value = run.cursory + 1;
    zt_winbox_modify("Goto line", &value, 1, zt_winbox_texteditorgetnbline(run.document) + 1, -1, -1);
    if (value - 1 != run.cursory)
        run.cursorx = 0;
    run.cursory = value - 1;
}

// The dialog starts from the cursor line's colour, white for a line without one.
void zt_texteditorrun_color(zt_texteditorrun& run)
{
    const int32_t current = zt_texteditorrun_attribute(run, run.cursory).color;
    const int rgb = current == -1 ? 0xFFFF : current & 0xFFFF;
    int32_t alpha = 255, red = (rgb >> 8) & 0xF8, green = (rgb >> 3) & 0xFC, blue = (rgb << 3) & 0xF8;
    zt_winbox_selectcolor(&alpha, &red, &green, &blue);
    const int32_t colour = ((red & 0xF8) << 8) | ((green & 0xFC) << 3) | ((blue & 0xFF) >> 3);
    setlines(run, [colour](zt_ttexteditorattribute& a) { a.color = colour; });
}

void zt_texteditorrun_resetcolor(zt_texteditorrun& run)
{
    setlines(run, [](zt_ttexteditorattribute& a) { a.color = -1; });
}

void zt_texteditorrun_setbitmap(zt_texteditorrun& run)
{
    const int chosen = choosebitmap(run);
    if (chosen != -1)
        setlines(run, [chosen](zt_ttexteditorattribute& a) { a.bitmap = chosen; });
}

void zt_texteditorrun_resetbitmap(zt_texteditorrun& run)
{
    setlines(run, [](zt_ttexteditorattribute& a) { a.bitmap = -1; });
}

void zt_texteditorrun_setpassword(zt_texteditorrun& run) { zt_winbox_stringmodify("Password", run.password, -1, -1); }
void zt_texteditorrun_encrypt(zt_texteditorrun& run) { cipher(run, zt_winbox_texteditorencrypt); }
void zt_texteditorrun_decrypt(zt_texteditorrun& run) { cipher(run, zt_winbox_texteditordecrypt); }

// The document lets go of the picture without freeing it: the command frees it.
void zt_texteditorrun_deletebitmap(zt_texteditorrun& run)
{
    const int chosen = choosebitmap(run);
    if (chosen == -1)
        return;
    zt_tbitmap* picture = zt_winbox_texteditorgetptrbitmap(run.document, chosen);
    zt_winbox_texteditordeletebitmap(run.document, chosen);
    zt_bitmap_free(picture);
}

// The paint tool's picture chooser; nothing is inserted when it is cancelled.
void zt_texteditorrun_insertbitmap(zt_texteditorrun& run)
{
    if (zt_tbitmap* picture = zt_winbox_geteditors().loadbitmap())
        zt_winbox_texteditorinsertbitmap(run.document, picture);
}

void zt_texteditorrun_editbitmap(zt_texteditorrun& run)
{
    const int chosen = choosebitmap(run);
    if (chosen == -1)
        return;
    zt_tbitmap* edited = zt_winbox_geteditors().editbitmap(zt_bitmap_copy(zt_winbox_texteditorgetptrbitmap(run.document, chosen)));
    if (edited != nullptr)
        zt_winbox_texteditorinsertbitmap(run.document, edited);
}
