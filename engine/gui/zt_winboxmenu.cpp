/*
 * Builds text menus, draws them as a paged bar with drop-downs and turns clicks into menu codes.
 * zt_winbox_addmenu grows the titles and entries, zt_winbox_drawmenu paints the bar, and
 * zt_winbox_menudynamic handles a click on it through zt_winbox_rollsubmenu, which keeps control
 * in its own loop until a mouse button is down. Drop-downs are drawn over a saved copy of the back
 * buffer that is put back afterwards. The page number and the titles per page live in ptr_twinbox,
 * so menus share them. The zt_gwinbox functions hand script arguments to these calls.
 */
#include "engine/gui/zt_winboxmenu.hpp"

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_dsp.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/gui/zt_winboxdialog.hpp"
#include "engine/gui/zt_winboxfont.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/platform/zt_mouse.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/script/zt_vekbindtemplates.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {
constexpr const char kFile[] = "zt_winboxmenu.cpp";
constexpr const char kSeparator[] = "--------------";
// The menus made and not yet freed, oldest first.
std::vector<zt_twinboxmenu*> g_made;

int findtitle(const zt_twinboxmenu* menu, const char* title)
{
    for (int i = 0; i < menu->nbtitle; i++)
        if (zt_str_cmpcase(menu->title[i].name, title) == 0)
            return i;
    return -1;
}

// Left edge of the first title slot, just right of the strip from x 0 to 15 whose click opens the
// system window.
constexpr int kBarLeft = 17;
// Drop-downs open at this y, and the click loop of the bar goes on while the pointer is at or
// above it.
constexpr int kBarZone = 18;

int cellw() { return zt_winbox_getfontsizex(2); }
int cellh() { return zt_winbox_getfontsizey(2); }
// Seven cells of text room and a gap of 3 pixels: 59 pixels for cells 8 wide. Drawing and
// hit-testing both put slot i of a page at i * slotwidth() + kBarLeft, so the two must change
// together.
int slotwidth() { return zt_winbox_menutitlewidth() + 3; }

// Titles per bar page for a width; without font 2 a slot has no text room and a page holds one
// title.
int perpage(int width)
{
    const int room = zt_winbox_menutitlewidth();
    return room > 0 ? std::max(width / room, 1) : 1;
}

void screenbox(int x, int y, int w, int h, int alpha, const zt_twinboxcolor& c, int mode, int alphafactor)
{
    zt_screen_drawbox(x, y, w, h, alpha, c.red, c.green, c.blue, mode, alphafactor, 255, 255, 255);
}

void cornerpixels(int x1, int x2, int y1, int y2, const zt_twinboxcolor& c)
{
    for (int y = y1; y <= y2; y++)
        for (int x = x1; x <= x2; x++)
            zt_screen_drawpixel(x, y, c.alpha, c.red, c.green, c.blue, 8, 128, 255, 255, 255);
}

// The row of the drop-down at (x, y) under the pointer, or -1.
int rowunderpointer(const zt_twinboxmenutitle* title, int x, int y)
{
    // Rows start 10 pixels below y, as zt_winbox_drawsubmenu paints them. With y = 18 and cells 16
    // high, a pointer at 60 gives (60 - 18 - 10) / 16 = row 2. The test on h also keeps the
    // division from a zero height. Separators count as rows, so a row is an index into
    // title->entry.
    const int px = zt_mouse_getposx(), py = zt_mouse_getposy(), h = cellh();
    if (h <= 0 || px < x + 10 || px > x + 14 * cellw() + 10 || py < y + 10)
        return -1;
    const int row = (py - y - 10) / h;
    return row < title->nbentry ? row : -1;
}

// A copy of the whole back buffer, and its return.
void* savescreen()
{
    // The caller owns the copy and must end with restorescreen(copy, true), which frees it.
    void* copy = zt_mem_allocdebug(static_cast<unsigned int>(zt_screen_getsize()), kFile, __LINE__);
    zt_dsp_move(zt_screen_getbuffer(), copy, zt_screen_getsize());
    return copy;
}

void restorescreen(void* copy, bool release)
{
    zt_dsp_move(copy, zt_screen_getbuffer(), zt_screen_getsize());
    if (release)
        zt_mem_deallocdebug(copy, kFile, __LINE__);
}

bool anybutton()
{
    return zt_mouse_getleftbutton() == 1 || zt_mouse_getmiddlebutton() == 1 || zt_mouse_getrightbutton() == 1;
}

// The first title of the bar's page, the page stepping back while it lies past the titles.
int firstshown(int count, bool wrap)
{
    // The two callers differ here: drawing steps back one page, the click handler returns to page
    // 0. With 5 titles a page and 8 titles, page 2 starts at 10, past the end, and becomes page 1
    // (first title 5) or page 0.
    if (ptr_twinbox.menupage * ptr_twinbox.menunbperpage >= count)
        ptr_twinbox.menupage = wrap ? 0 : std::max(ptr_twinbox.menupage - 1, 0);
    return ptr_twinbox.menupage * ptr_twinbox.menunbperpage;
}

int findentry(const zt_twinboxmenutitle& title, const char* entry)
{
    for (int i = 0; i < title.nbentry; i++)
        if (zt_str_cmpcase(title.entry[i], entry) == 0)
            return i;
    return -1;
}
} // namespace

zt_twinboxmenu* zt_winbox_createmenu()
{
    auto* menu = static_cast<zt_twinboxmenu*>(zt_mem_clearallocdebug(sizeof(zt_twinboxmenu), kFile, __LINE__));
    g_made.push_back(menu);
    return menu;
}

void zt_winbox_freemenu(zt_twinboxmenu* menu)
{
    if (menu == nullptr)
        return;
    // Freed from the inside out: the texts, then each entry array, then the titles, then the menu,
    // since each level holds the pointers to the next.
    for (int i = 0; i < menu->nbtitle; i++) {
        zt_twinboxmenutitle& t = menu->title[i];
        for (int e = 0; e < t.nbentry; e++)
            zt_mem_deallocdebug(t.entry[e], kFile, __LINE__);
        zt_array_freedebug(&t.nbentry, reinterpret_cast<void**>(&t.entry), kFile, __LINE__);
    }
    zt_array_freedebug(&menu->nbtitle, reinterpret_cast<void**>(&menu->title), kFile, __LINE__);
    zt_mem_deallocdebug(menu, kFile, __LINE__);
    // The pointer is only compared here, not followed, so this may come after the free.
    // zt_winbox_freeallmenu relies on this removal to reach an empty list and stop.
    g_made.erase(std::remove(g_made.begin(), g_made.end(), menu), g_made.end());
}

void zt_winbox_freeallmenu()
{
    while (!g_made.empty())
        zt_winbox_freemenu(g_made.back());
}

void zt_winbox_forgetallmenu() { g_made.clear(); }

void zt_winbox_addmenu(zt_twinboxmenu* menu, const char* title, const char* entry)
{
    if (menu == nullptr || title == nullptr || entry == nullptr)
        return;
    const int index = findtitle(menu, title);
    zt_twinboxmenutitle* t;
    if (index < 0) {
        // Inserted at the end, so codes already handed out keep their title index. The insertion
        // may move the array, so t holds only until the next title is added. The new cell has to
        // come zeroed, because nbentry and entry are not set here before the entry is inserted.
        t = static_cast<zt_twinboxmenutitle*>(
            zt_array_insertcelldebug(&menu->nbtitle, reinterpret_cast<void**>(&menu->title),
                                     sizeof(zt_twinboxmenutitle), menu->nbtitle, kFile, __LINE__));
        std::strncpy(t->name, title, ZT_WINBOX_MENUTITLEMAX);
        // strncpy writes no terminator when the title has 14 characters or more.
        t->name[ZT_WINBOX_MENUTITLEMAX] = 0;
    } else {
        t = &menu->title[index];
        if (std::strcmp(entry, kSeparator) != 0 && findentry(*t, entry) >= 0)
            return;
    }
    // The menu keeps its own copy of the text, so the caller's buffer may be reused;
    // zt_winbox_freemenu releases it.
    const size_t size = std::strlen(entry) + 1;
    auto* text = static_cast<char*>(zt_mem_allocdebug(static_cast<unsigned int>(size), kFile, __LINE__));
    std::memcpy(text, entry, size);
    auto** cell = static_cast<char**>(zt_array_insertcelldebug(&t->nbentry, reinterpret_cast<void**>(&t->entry),
                                                               sizeof(char*), t->nbentry, kFile, __LINE__));
    *cell = text;
}

int zt_winbox_getmenu(zt_twinboxmenu* menu, const char* title, const char* entry)
{
    if (menu == nullptr || title == nullptr)
        return -1;
    const int index = findtitle(menu, title);
    if (index < 0)
        return -1;
    const zt_twinboxmenutitle& t = menu->title[index];
    // A title is given a code of its own only when it has at least one entry to open.
    if (entry == nullptr || entry[0] == 0)
        return t.nbentry > 0 ? index * 256 : -1;
    const int found = findentry(t, entry);
    // Entry index 3 of title 2 gives 2 * 256 + 3 + 1 = 516. Title and entry can be told apart
    // again only while a title has at most 255 entries.
    return found < 0 ? -1 : index * 256 + found + 1;
}

int zt_winbox_menutitlewidth() { return 7 * cellw(); }

void zt_winbox_drawmenu(zt_twinboxmenu* menu)
{
    if (!zt_winbox_isinstalled() || menu == nullptr)
        return;
    const int width = zt_screen_getsizex();
    ptr_twinbox.menunbperpage = perpage(width - 16);
    // The skin bitmap is drawn once per pixel column to cover the whole width of the screen.
    for (int x = 0; x < width && ptr_twinbox.mainmenu != nullptr; x++)
        zt_screen_drawbitmap(x, 0, ptr_twinbox.mainmenu, 0, 255, 255, 255, 255);
    cornerpixels(2, 11, 4, 5, ptr_twinbox.color1);
    cornerpixels(2, 3, 5, 12, ptr_twinbox.color1);
    cornerpixels(11, 12, 5, 12, ptr_twinbox.color3);
    cornerpixels(3, 12, 12, 13, ptr_twinbox.color3);
    const int first = firstshown(menu->nbtitle, false);
    const int last = std::min(first + ptr_twinbox.menunbperpage, menu->nbtitle);
    const int room = zt_winbox_menutitlewidth();
    for (int i = first; i < last; i++) {
        const char* name = menu->title[i].name;
        // Centres the name in its slot: with cells 8 wide, a name of 4 characters in the first
        // slot starts at 0 + 28 + 17 - 16 = 29.
        zt_winbox_printfontextended(
            name, (i - first) * slotwidth() + room / 2 + kBarLeft - zt_str_getsize(name) * cellw() / 2, 4, 2,
            ptr_twinbox.color4.value, ptr_twinbox.color0.value, -1, 8);
    }
}

void zt_winbox_drawsubmenu(const zt_twinboxmenutitle* title, int x, int y)
{
    if (!zt_winbox_isinstalled() || title == nullptr)
        return;
    const int w = cellw(), h = cellh(), n = title->nbentry;
    const zt_twinboxcolor black = ptr_twinbox.color0;
    // Painting order matters: first the shadow, 6 pixels right and down, then the border box, then
    // the inside, one pixel smaller on each side.
    screenbox(x + 6, y + 7, 14 * w + 20, n * h + 20, 255, black, 8, 64);
    screenbox(x, y + 1, 14 * w + 20, n * h + 20, 255, ptr_twinbox.color1, 8, 128);
    screenbox(x + 1, y + 2, 14 * w + 18, n * h + 18, 255, black, 8, 128);
    const int hover = rowunderpointer(title, x, y);
    for (int k = 0; k < n; k++) {
        const int top = y + 10 + k * h;
        if (k == hover && ptr_twinbox.submenuselect != nullptr)
            for (int sx = x + 2; sx <= x + 14 * w + 17; sx++)
                zt_screen_drawbitmap(sx, top, ptr_twinbox.submenuselect, 0, 255, 255, 255, 255);
        const char* entry = title->entry[k];
        if (std::strcmp(entry, kSeparator) == 0) {
            screenbox(x + 9, top + w / 2, 14 * w + 2, 1, 255, ptr_twinbox.color1, 0, 255);
            screenbox(x + 9, top + w / 2 + 1, 14 * w + 2, 1, 255, ptr_twinbox.color3, 0, 255);
            continue;
        }
        char text[512];
        // The text is copied because a trailing '>' is cut off below, and the title must stay
        // unchanged.
        zt_str_copy(text, entry);
        const int size = zt_str_getsize(text);
        const bool child = size > 0 && text[size - 1] == '>';
        if (child)
            text[size - 1] = 0;
        zt_winbox_printfont(text, x + 10, top, 2, ptr_twinbox.color4.value);
        // The '>' goes at the cell column of its own index, so "Open>" has it 4 cells in.
        if (child)
            zt_winbox_printfont(">", x + 10 + (size - 1) * w, top, 2, ptr_twinbox.color4.value);
    }
}

int zt_winbox_rollsubmenu(const zt_twinboxmenutitle* title, int x, int y)
{
    if (!zt_winbox_isinstalled() || title == nullptr)
        return 0;
    void* saved = savescreen();
    do {
        // Each frame starts from the clean copy; otherwise the shadow and the old highlight would
        // pile up from frame to frame.
        restorescreen(saved, false);
        zt_winbox_drawsubmenu(title, x, y);
        zt_mouse_displaydynamic();
    } while (!anybutton());
    // The row is read before the screen is put back, and only for the left button; another button
    // closes the drop-down with 0.
    const int row = zt_mouse_getleftbutton() == 1 ? rowunderpointer(title, x, y) : -1;
    restorescreen(saved, true);
    return row + 1;
}

int zt_winbox_rollmenu(zt_twinboxmenu* menu, int code, int x, int y)
{
    // The sign has to be tested by itself: -1 / 256 is 0, which would open the first title. The
    // entry part of the code is ignored.
    if (menu == nullptr || code < 0 || code / 256 >= menu->nbtitle)
        return 0;
    return zt_winbox_rollsubmenu(&menu->title[code / 256], x, y);
}

// A code whose title does not exist (-1 from zt_winbox_getmenu, or past the titles) opens
// nothing and gives 0.
int zt_winbox_rollchildmenu(zt_twinboxmenu* menu, int code, zt_twinboxmenu* childmenu, int childcode)
{
    if (menu == nullptr || code < 0 || code / 256 >= menu->nbtitle)
        return 0;
    // Two copies are nested: the inner roll saves the screen with the parent drop-down on it and
    // restores that, then this copy takes the parent away too. The result is the child's entry
    // number alone, without a title part.
    void* saved = savescreen();
    const int title = code / 256;
    zt_winbox_drawsubmenu(&menu->title[title], title * slotwidth() + kBarLeft, kBarZone);
    const int result =
        zt_winbox_rollmenu(childmenu, childcode, (title + 2) * slotwidth() + kBarLeft, zt_mouse_getposy() - 12);
    restorescreen(saved, true);
    return result;
}

int zt_winbox_menudynamic(zt_twinboxmenu* menu)
{
    if (!zt_winbox_isinstalled() || menu == nullptr)
        return -1;
    ptr_twinbox.menunbperpage = perpage(zt_screen_getsizex() - 18);
    const int first = firstshown(menu->nbtitle, true);
    if (zt_mouse_getleftbutton() != 1)
        return -1;
    int result = -1;
    bool chosen = false;
    // The loop lets the user go from title to title. While the button is still down after the
    // first click, the roll ends after one frame with 0, the pointer being above the rows, and the
    // next pass opens it again. Once released, the drop-down stays until the next press: on a row
    // it chooses, on another title it opens that one, and below the bar it ends the loop with -1.
    if (zt_mouse_getposy() <= cellh() + 2)
        while (!chosen && zt_mouse_getposy() <= kBarZone) {
            const int px = zt_mouse_getposx();
            if (px >= 0 && px <= 15) {
                zt_winbox_system();
                return -1;
            }
            const int last = std::min(first + ptr_twinbox.menunbperpage, menu->nbtitle);
            for (int i = first; i < last; i++) {
                const int slot = (i - first) * slotwidth() + kBarLeft;
                // Without font 2 the text room is 0, and the first test keeps such a slot from
                // being hit on its left edge.
                if (zt_winbox_menutitlewidth() > 0 && px >= slot && px <= slot + zt_winbox_menutitlewidth()) {
                    const int n = zt_winbox_rollsubmenu(&menu->title[i], slot, kBarZone);
                    result = n != 0 ? i * 256 + n : -1;
                    chosen = n != 0;
                    break;
                }
            }
            zt_winbox_drawmenu(menu);
            zt_mouse_displaydynamic();
        }
    // A left click moves the bar on to the next page, the last being followed by page 0: 8 titles
    // at 5 a page go 0, 1, 0. A bar of one page stays at 0.
    ptr_twinbox.menupage++;
    if (ptr_twinbox.menupage * ptr_twinbox.menunbperpage >= menu->nbtitle)
        ptr_twinbox.menupage = 0;
    return result;
}

int zt_winbox_menu(zt_twinboxmenu* menu)
{
    if (!zt_winbox_isinstalled())
        return -1;
    zt_winbox_drawmenu(menu);
    zt_mouse_display();
    return zt_winbox_menudynamic(menu);
}

namespace {
zt_twinboxmenu* menuargument(int index, int line)
{
    // The line comes from the calling binding, so that a report can point at it.
    return zt_vek_requiredargument<zt_twinboxmenu>(index, kFile, line);
}
using namespace zt_vekbindtemplates;
} // namespace

void* zt_gwinbox_createmenu() { return zt_winbox_createmenu(); }

int zt_gwinbox_freemenu()
{
    zt_winbox_freemenu(menuargument(0, __LINE__));
    return 0;
}

int zt_gwinbox_addmenu()
{
    if (zt_twinboxmenu* menu = menuargument(0, __LINE__))
        zt_winbox_addmenu(menu, zt_tvekstringargument(1).text, zt_tvekstringargument(2).text);
    return 0;
}

int zt_gwinbox_getmenu()
{
    zt_twinboxmenu* menu = menuargument(0, __LINE__);
    return menu != nullptr ? zt_winbox_getmenu(menu, zt_tvekstringargument(1).text, zt_tvekstringargument(2).text) : 0;
}

int zt_gwinbox_drawmenu()
{
    if (zt_twinboxmenu* menu = menuargument(0, __LINE__))
        zt_winbox_drawmenu(menu);
    return 0;
}

int zt_gwinbox_rollchildmenu()
{
    zt_twinboxmenu* menu = menuargument(0, __LINE__);
    // The child menu is fetched without the required-argument check; a null one reaches
    // zt_winbox_rollmenu, which gives 0.
    return menu != nullptr
               ? zt_winbox_rollchildmenu(menu, i(1), static_cast<zt_twinboxmenu*>(zt_vek_argumentvoid(2)), i(3))
               : 0;
}

int zt_gwinbox_rollmenu()
{
    zt_twinboxmenu* menu = menuargument(0, __LINE__);
    return menu != nullptr ? zt_winbox_rollmenu(menu, i(1), i(2), i(3)) : 0;
}

int zt_gwinbox_menu()
{
    zt_twinboxmenu* menu = menuargument(0, __LINE__);
    return menu != nullptr ? zt_winbox_menu(menu) : 0;
}

int zt_gwinbox_menudynamic()
{
    zt_twinboxmenu* menu = menuargument(0, __LINE__);
    return menu != nullptr ? zt_winbox_menudynamic(menu) : 0;
}
