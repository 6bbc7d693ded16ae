/*
 * Runs a modal loop in which one Editor value holds the design being edited, the live preview
 * built from it and the two menus. Each pass normalises the description, builds the preview again,
 * then reads the main menu and the mouse buttons. Edits go into the description and become visible
 * with the next rebuild, so a preview pointer must not be kept across one. Dragging, group moves
 * and the rubber band run inner loops that rebuild while they wait for a button. Handles are
 * located through the controls' screen positions, so hit tests need a built preview.
 */
#include "engine/gui/zt_winboxwbeditor.hpp"

#include "engine/core/zt_str.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/gui/zt_winboxdialog.hpp"
#include "engine/gui/zt_winboxevent.hpp"
#include "engine/gui/zt_winboxfileselect.hpp"
#include "engine/gui/zt_winboxmenu.hpp"
#include "engine/gui/zt_winboxressource.hpp"
#include "engine/gui/zt_winboxselect.hpp"
#include "engine/gui/zt_winboxshell.hpp"
#include "engine/gui/zt_winboxwbressource.hpp"
#include "engine/gui/zt_winboxwindow.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/platform/zt_keyboard.hpp"
#include "engine/platform/zt_mouse.hpp"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

namespace {
constexpr int kHandle = 8;
constexpr int kEscape = 27;

// mainmenu finds the entries again by these exact texts, so a text changed here must be changed
// there too. The dashes match no branch there.
const char* const kFileEntries[] = {"New",      "Load", "Save",           "Save as", "Property",
                                    "Move all", "Test", "--------------", "Exit"};
const char* const kPluginEntries[] = {"Load", "Close", "Launch"};
// Ids that popupmenu compares with the answer of zt_winbox_rollmenu. They count from 1 in the
// order of kPopupEntries, so both lists change together: "Move" is the fourth text and kMove is 4.
enum Popup
{
    kCreate = 1,
    kDelete,
    kSelectDelete,
    kMove,
    kSelectMove,
    kCopy,
    kSelectCopy,
    kProperty,
};
const char* const kPopupEntries[] = {"Create",        "Delete", "Select & delet", "Move",
                                     "Select & move", "Copy",   "Select & copy",  "Property"};

// The values the preview's controls are bound to, reset by every rebuild.
struct Values
{
    // Controls of a kind share one value: two text inputs both edit text, and a checkbox and an
    // integer input both bind value.
    char text[512];
    int32_t value, alpha, red, green, blue;
    int32_t min, max, scroll, inertia;
};

// State of one editor run. start clears it with memset, so its members must stay plain data;
// finish releases what it owns: the resource list, the two menus and the preview.
struct Editor
{
    zt_twbeditorwindow design;
    char filename[512];
    zt_twbwindow* preview;
    zt_twinboxmenu* menu;
    zt_twinboxmenu* popup;
    char type[512]; // the type name shown in the resource property dialog
    Values values;
};

int number(const char* text) { return zt_str_dectoint(text); }

// Adds a step to a position, held within the 32-bit range.
void nudge(int32_t* position, int step)
{
    *position = static_cast<int32_t>(std::clamp<int64_t>(int64_t{*position} + step, INT_MIN, INT_MAX));
}

// Where the preview's controls keep their values.
struct Bindings
{
    char* text;
    int32_t *value, *alpha, *red, *green, *blue, *min, *max, *scroll, *inertia;
};

// Builds the real control for a resource. The case numbers are rows of the type table in
// zt_winboxwbressource.cpp, so a new type needs its row there and its case here under the same
// number. A type outside the cases gets no control.
void addcontrol(zt_twbwindow* w, const zt_twbeditorressource& r, const Bindings& v)
{
    const char* n = r.name;
    const char* t = r.text;
    const int x = r.posx, y = r.posy, key = number(r.shortcut);
    const int sx = number(r.sizex), sy = number(r.sizey);
    switch (r.type) {
    case 0: zt_winbox_windowcreatetextressource(w, n, t, x, y, key); break;
    case 1: zt_winbox_windowcreatecheckboxressource(w, n, t, x, y, 0, 0, v.value, key); break;
    case 2: zt_winbox_windowcreateinvcheckboxressource(w, n, t, x, y, 0, 0, v.value, key); break;
    case 3: zt_winbox_windowcreatebuttonressource(w, n, t, nullptr, x, y, sx, sy, key); break;
    // An invisible button is shown as a box so that it can be seen and placed, 4 less than its
    // size each way: the default 16 by 16 gives 12 by 12.
    case 4: zt_winbox_windowcreateboxressource(w, n, t, x, y, sx - 4, sy - 4, key); break;
    case 5:
        zt_winbox_windowcreateintinputressource(w, n, t, x, y, sx, number(r.min), number(r.max), v.value, key);
        break;
    case 6: zt_winbox_windowcreatecharinputressource(w, n, t, x, y, sx, v.text, key); break;
    case 7: zt_winbox_windowcreatelineressource(w, n, t, x, y, sx, key); break;
    case 8: zt_winbox_windowcreatecolorressource(w, n, t, x, y, v.alpha, v.red, v.green, v.blue, key); break;
    case 9: zt_winbox_windowcreateboxressource(w, n, t, x, y, sx, sy, key); break;
    case 10: zt_winbox_windowcreateblackboxressource(w, n, t, x, y, sx, sy, key); break;
    case 11: zt_winbox_windowcreatewhiteboxressource(w, n, t, x, y, sx, sy, key); break;
    case 12: zt_winbox_windowcreategroupboxressource(w, n, t, x, y, sx, sy, key); break;
    case 13:
        // The limits come from the preview's own min and max, 0 and 256 after a rebuild; the
        // ptrmin and ptrmax texts are not read here.
        zt_winbox_windowcreatehscrollerressource(w, n, t, x, y, v.min, v.max, number(r.comp), v.scroll, v.inertia, key);
        break;
    case 14:
        zt_winbox_windowcreatevscrollerressource(w, n, t, x, y, v.min, v.max, number(r.comp), v.scroll, v.inertia, key);
        break;
    case 15: zt_winbox_windowcreatesimplebuttonressource(w, n, t, x, y, sx, sy, key); break;
    case 16: zt_winbox_windowcreatecharpasswordinputressource(w, n, t, x, y, sx, v.text, key); break;
    default: break;
    }
}

// The top-left corner of the resource's handle: its control's screen position, found by name.
int handlex(zt_twbwindow* preview, const zt_twbeditorressource& r)
{
    return zt_winbox_windowgetrealposxressource(preview, r.name);
}
int handley(zt_twbwindow* preview, const zt_twbeditorressource& r)
{
    return zt_winbox_windowgetrealposyressource(preview, r.name);
}

void drawhandle(int x, int y)
{
    const zt_twinboxcolor c1 = ptr_twinbox.color1, c2 = ptr_twinbox.color2, c3 = ptr_twinbox.color3;
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    zt_screen_drawbox(x, y, kHandle, kHandle, 255, c2.red, c2.green, c2.blue, 1, 255, 0, 255, 0);
    zt_screen_drawline(fx, fy, fx + 7, fy, 255, c3.red, c3.green, c3.blue, 1, 255, 0, 255, 0);
    zt_screen_drawline(fx, fy, fx, fy + 7, 255, c3.red, c3.green, c3.blue, 1, 255, 0, 255, 0);
    zt_screen_drawline(fx + 7, fy + 7, fx + 7, fy + 1, 255, c1.red, c1.green, c1.blue, 1, 255, 0, 255, 0);
    zt_screen_drawline(fx + 7, fy + 7, fx, fy + 7, 255, c1.red, c1.green, c1.blue, 1, 255, 0, 255, 0);
}

// Passes the address of e.preview, so the old window is killed and the pointer replaced, or left
// null when no window could be made.
void rebuild(Editor& e)
{
    Values& v = e.values;
    zt_winbox_windoweditordisplay(e.design.nbressource, e.design.ressource, &e.preview, e.design.windowname,
                                  e.design.sizex, e.design.sizey, e.design.menuname, e.design.flag, v.text, &v.value,
                                  &v.alpha, &v.red, &v.green, &v.blue, &v.min, &v.max, &v.scroll, &v.inertia);
}

// The resource whose handle holds the point, the last in the list winning; -1 when none.
int hittest(Editor& e, int px, int py)
{
    // Handles are drawn in list order, so the last one lies on top; searching from the end picks
    // the one the user sees.
    for (int i = e.design.nbressource - 1; i >= 0; i--) {
        // 64-bit, so that adding kHandle cannot overflow near the 32-bit limit. A handle at 100
        // holds pixels 100 to 107.
        const int64_t hx = handlex(e.preview, e.design.ressource[i]);
        const int64_t hy = handley(e.preview, e.design.ressource[i]);
        if (hx <= px && px < hx + kHandle && hy <= py && py < hy + kHandle)
            return i;
    }
    return -1;
}

// The pointer's movement since the last call, in layout units: each pixel step halved with its
// sign kept.
struct Motion
{
    int x = zt_mouse_getposx(), y = zt_mouse_getposy();
    void step(int* dx, int* dy)
    {
        const int nx = zt_mouse_getposx(), ny = zt_mouse_getposy();
        *dx = (nx - x) >> 1;
        *dy = (ny - y) >> 1;
        // The new position becomes the base, so the following call measures just what was added:
        // 100 to 106 gives 3, then 106 to 110 gives 2.
        x = nx, y = ny;
    }
};

// Moves the resources of the indexes with the pointer, one rebuilt and shown frame per step, until
// a new left press (at least one step).
void moveuntilpress(Editor& e, const std::vector<int>& indexes)
{
    Motion motion;
    do {
        int dx = 0, dy = 0;
        motion.step(&dx, &dy);
        for (auto it = indexes.rbegin(); it != indexes.rend(); ++it) {
            nudge(&e.design.ressource[*it].posx, dx);
            nudge(&e.design.ressource[*it].posy, dy);
        }
        rebuild(e);
        zt_screen_flush();
    } while (zt_mouse_getleftbutton() != 1);
}

// Follows the pointer while the left button is held, whereas moveuntilpress runs until the button
// is pressed. A button already released on entry leaves the resource where it is.
void drag(Editor& e, int index)
{
    Motion motion;
    while (zt_mouse_getleftbutton() != 0) {
        int dx = 0, dy = 0;
        motion.step(&dx, &dy);
        nudge(&e.design.ressource[index].posx, dx);
        nudge(&e.design.ressource[index].posy, dy);
        rebuild(e);
        zt_screen_flush();
    }
}

void bandline(int x1, int y1, int x2, int y2)
{
    const zt_twinboxcolor c = ptr_twinbox.color4;
    zt_screen_drawline(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2), static_cast<float>(y2),
                       255, c.red, c.green, c.blue, 0, 255, 255, 255, 255);
}

// The resources whose handles lie inside the rectangle drawn from the click point to the pointer
// of the next left press.
std::vector<int> rubberband(Editor& e, int x0, int y0)
{
    do {
        rebuild(e);
        const int px = zt_mouse_getposx(), py = zt_mouse_getposy();
        bandline(x0, y0, px, y0);
        bandline(x0, y0, x0, py);
        bandline(px, py, px, y0);
        bandline(px, py, x0, py);
        zt_mouse_displaydynamic();
    } while (zt_mouse_getleftbutton() != 1);
    const int64_t x1 = std::min(x0, zt_mouse_getposx()), x2 = std::max(x0, zt_mouse_getposx());
    const int64_t y1 = std::min(y0, zt_mouse_getposy()), y2 = std::max(y0, zt_mouse_getposy());
    std::vector<int> inside;
    for (int i = 0; i < e.design.nbressource; i++) {
        const int64_t hx = handlex(e.preview, e.design.ressource[i]);
        const int64_t hy = handley(e.preview, e.design.ressource[i]);
        // A handle counts when it is wholly inside, and the far edge is strict: one at x = 100
        // needs x2 to be 109 or more, since 108 < x2.
        if (x1 <= hx && hx + kHandle < x2 && y1 <= hy && hy + kHandle < y2)
            inside.push_back(i);
    }
    return inside;
}

// Shows the dialog until zt_winbox_windowtest answers -1, then kills it. Nothing is copied back,
// because the controls are bound to the caller's fields.
void rundialog(zt_twbwindow* w)
{
    int x = 0, y = 0;
    do
        zt_winbox_windowdisplay(w);
    while (zt_winbox_windowtest(w, &x, &y) != -1);
    zt_winbox_windowkill(w);
}

void windowproperty(Editor& e)
{
    zt_twbeditorwindow& d = e.design;
    zt_twbwindow* w = zt_winbox_dialogcreate("Property", 300, 97, -1, -1);
    if (w == nullptr)
        return;
    // 1024 is also the limit the loader clamps to; raising it here alone would let a saved size
    // come back smaller.
    zt_winbox_windowcreateintinputressource(w, "Size x", "Size x", 2, 2, 4, 16, 1024, &d.sizex, 0);
    zt_winbox_windowcreateintinputressource(w, "Size y", "Size y", 83, 2, 4, 0, 1024, &d.sizey, 0);
    // The three boxes share d.flag through the masks 1, 2 and 4, so no header together with a
    // locked y position is 1 + 4 = 5.
    zt_winbox_windowcreatecheckboxressource(w, "No header", "No header", 2, 14, 1, 0, &d.flag, 0);
    zt_winbox_windowcreatecheckboxressource(w, "Lock posx", "Lock posx", 2, 24, 2, 0, &d.flag, 0);
    zt_winbox_windowcreatecheckboxressource(w, "Lock posy", "Lock posy", 2, 34, 4, 0, &d.flag, 0);
    zt_winbox_windowcreatelineressource(w, "Line", "", 2, 45, 298, 0);
    zt_winbox_windowcreatecharinputressource(w, "Name", "Name", 2, 51, 64, d.windowname, 0);
    zt_winbox_windowcreatecharinputressource(w, "Window", "Window", 2, 63, 64, d.ptrwindowname, 0);
    zt_winbox_windowcreatecharinputressource(w, "Menu", "Menu", 2, 75, 64, d.menuname, 0);
    zt_winbox_windowcreatecharinputressource(w, "Bitmap", "Bitmap", 2, 86, 64, d.bitmapname, 0);
    rundialog(w);
}

// Lists the type names in table order, so that the answer can serve as the type number. A negative
// answer becomes 0, which keeps the type inside the table. Texts the new type does not use are
// emptied at the next editor pass.
void choosetype(Editor& e, zt_twbeditorressource& r)
{
    for (int type = 0; type < ZT_WBEDITOR_NBTYPE; type++)
        zt_winbox_addselect(type, zt_winbox_windoweditortypename(type), 0);
    e.type[0] = 0;
    int id = 0;
    r.type = std::max(zt_winbox_select("Select resource type", &id, e.type, -1, -1, 0), 0);
}

// Edits one resource in place: the input fields are bound to its own text buffers. Nothing in the
// loop may add or delete resources, since that could move the array under r and the fields.
void ressourceproperty(Editor& e, int index, const char* type)
{
    zt_twbwindow* w = zt_winbox_dialogcreate("Resource property", 300, 242, -1, -1);
    if (w == nullptr)
        return;
    zt_twbeditorressource& r = e.design.ressource[index];
    // The name field needs a writable buffer, and type is null for a number outside the table.
    // What is typed there is not read back; the type changes through the button.
    zt_str_copy(e.type, type != nullptr ? type : "");
    zt_winbox_windowcreatebuttonressource(w, "Type", "Type", nullptr, 2, 2, 0, 0, 0);
    zt_winbox_windowcreatecharinputressource(w, "Type name", "Type name", 25, 2, 58, e.type, 0);
    for (int p = 0; p < ZT_WBEDITOR_NBPROPERTY; p++) {
        const char* label = zt_winbox_windoweditorpropertylabel(p);
        // Rows are 12 apart: with 19 properties the last lies at 15 + 12 * 18 = 231, inside the
        // dialog's height of 242. More properties need a taller dialog.
        zt_winbox_windowcreatecharinputressource(w, label, label, 2, 15 + 12 * p, 64,
                                                 zt_winbox_windoweditorproperty(&r, p), 0);
    }
    int x = 0, y = 0;
    do {
        if (zt_winbox_windowtestressource(w, "Type"))
            choosetype(e, r);
        zt_winbox_windowdisplay(w);
    } while (zt_winbox_windowtest(w, &x, &y) != -1);
    zt_winbox_windowkill(w);
}

// Lets the user work the preview's controls until Escape or the window's closing answer. The
// window is left alive, because the next rebuild kills it and resets the values changed here.
void test(Editor& e)
{
    int x = 0, y = 0;
    do {
        if (zt_keyboard_inkey() == kEscape)
            return;
        zt_winbox_windowdisplay(e.preview);
    } while (zt_winbox_windowtest(e.preview, &x, &y) != -1);
}

void saveas(Editor& e)
{
    char name[512] = "";
    if (zt_winbox_fileselect("Save resource", "rsc", name, -1, -1) == 0 || name[0] == 0)
        return;
    zt_str_copy(e.filename, name);
    zt_winbox_windoweditorsave(&e.design, e.filename);
}

// No ".bak" copy, no save.
void save(Editor& e)
{
    // Without a name, or with a named file of size 0, there is nothing to back up, so the user is
    // asked for a name.
    if (e.filename[0] == 0 || zt_file_getsize(e.filename) == 0) {
        saveas(e);
        return;
    }
    if (zt_file_backupbeforesave(e.filename) == 0)
        zt_winbox_windoweditorsave(&e.design, e.filename);
}

void load(Editor& e)
{
    char name[512] = "";
    if (zt_winbox_fileselect("Load resource", "rsc", name, -1, -1) == 0 || name[0] == 0)
        return;
    zt_str_copy(e.filename, name);
    zt_winbox_windoweditorload(&e.design, e.filename);
}

void moveall(Editor& e)
{
    std::vector<int> all;
    for (int i = 0; i < e.design.nbressource; i++)
        all.push_back(i);
    moveuntilpress(e, all);
}

// Releases what the run owns; zt_winbox_windoweditornew is called for its freeing of the resource
// list. The caller must leave the loop at once, as the menus and the preview are gone.
void finish(Editor& e)
{
    zt_winbox_windoweditornew(&e.design);
    zt_winbox_freemenu(e.menu);
    zt_winbox_freemenu(e.popup);
    if (e.preview != nullptr)
        zt_winbox_windowkill(e.preview);
}

// Carries out a main-menu entry; true when the editor ends.
bool mainmenu(Editor& e, int id)
{
    // The id is looked up under its menu title, since "Load" stands in both the File and the
    // Plugin menu.
    auto is = [&](const char* title, const char* entry) { return id == zt_winbox_getmenu(e.menu, title, entry); };
    if (is("File", "New")) {
        zt_winbox_windoweditornew(&e.design);
        e.filename[0] = 0;
    } else if (is("File", "Load"))
        load(e);
    else if (is("File", "Save"))
        save(e);
    else if (is("File", "Save as"))
        saveas(e);
    else if (is("File", "Property"))
        windowproperty(e);
    else if (is("File", "Move all"))
        moveall(e);
    else if (is("File", "Test"))
        test(e);
    else if (is("File", "Exit") && zt_winbox_request("Do you want to quit window editor?", -1, -1) == 0) {
        finish(e);
        return true;
    } else if (is("Plugin", "Load"))
        zt_winbox_getshell().pluginload();
    else if (is("Plugin", "Close"))
        zt_winbox_getshell().pluginclose();
    else if (is("Plugin", "Launch"))
        zt_winbox_getshell().pluginlaunch("", nullptr, nullptr, nullptr);
    return false;
}

// Appends a copy of the resource and answers its index.
int copyressource(Editor& e, int index)
{
    // Copied to the stack first: the append reallocates the array, so a reference into it could
    // dangle before it is read.
    const zt_twbeditorressource copy = e.design.ressource[index];
    return zt_winbox_windoweditoraddressource(&e.design, copy);
}

// Adds a resource at the clicked point, zeroed apart from its position, and opens its dialog. Type
// 0 is "Text", hence the fixed name; empty properties get their defaults at the next editor pass.
void create(Editor& e, int x, int y)
{
    zt_twbeditorressource r{};
    r.posx = (x - zt_winbox_windowgetposx(e.preview) + zt_winbox_windowgetheadsizex(e.preview)) >> 1;
    r.posy = (y - zt_winbox_windowgetposy(e.preview) + zt_winbox_windowgetheadsizey(e.preview)) >> 1;
    ressourceproperty(e, zt_winbox_windoweditoraddressource(&e.design, r), "Text");
}

void deleteressources(Editor& e, const std::vector<int>& indexes)
{
    // Runs backwards over the ascending indexes that rubberband gives, because a deletion shifts
    // later resources down: for 2 and 5, deleting 2 first would move the other one to index 4.
    for (auto it = indexes.rbegin(); it != indexes.rend(); ++it)
        zt_winbox_windoweditordeleteressource(&e.design, *it);
}

void popupmenu(Editor& e)
{
    // Taken before the menu opens, since choosing an entry moves the pointer; the hit test and a
    // new resource use the point where the menu was called up.
    const int x = zt_mouse_getposx(), y = zt_mouse_getposy();
    const int entry = zt_winbox_rollmenu(e.popup, 0, x, y);
    const int hit = hittest(e, x, y);
    const bool onone = hit >= 0;
    switch (entry) {
    case kCreate: create(e, x, y); break;
    case kDelete:
        if (onone)
            zt_winbox_windoweditordeleteressource(&e.design, hit);
        break;
    case kSelectDelete: deleteressources(e, rubberband(e, x, y)); break;
    case kMove:
        if (onone)
            moveuntilpress(e, {hit});
        break;
    case kSelectMove: moveuntilpress(e, rubberband(e, x, y)); break;
    case kCopy:
        if (onone) {
            const int copy = copyressource(e, hit);
            moveuntilpress(e, {copy});
            ressourceproperty(e, copy, zt_winbox_windoweditortypename(e.design.ressource[copy].type));
        }
        break;
    case kSelectCopy: {
        const std::vector<int> inside = rubberband(e, x, y);
        std::vector<int> copies;
        // Appending leaves the originals' indexes valid. Going backwards reverses the order: in a
        // list of 5, originals 1 and 3 give the copy of 3 index 5 and that of 1 index 6.
        for (auto it = inside.rbegin(); it != inside.rend(); ++it)
            copies.push_back(copyressource(e, *it));
        moveuntilpress(e, copies);
        break;
    }
    case kProperty:
        if (onone)
            ressourceproperty(e, hit, zt_winbox_windoweditortypename(e.design.ressource[hit].type));
        break;
    default: break;
    }
}

void start(Editor& e)
{
    // Must come first: zt_winbox_windoweditornew frees design.ressource and rebuild kills a
    // preview that is not null, so neither pointer may hold leftover bytes.
    std::memset(&e, 0, sizeof(e));
    zt_winbox_windoweditornew(&e.design);
    e.menu = zt_winbox_createmenu();
    for (const char* entry : kFileEntries)
        zt_winbox_addmenu(e.menu, "File", entry);
    for (const char* entry : kPluginEntries)
        zt_winbox_addmenu(e.menu, "Plugin", entry);
    e.popup = zt_winbox_createmenu();
    for (const char* entry : kPopupEntries)
        zt_winbox_addmenu(e.popup, "Resource", entry);
}
} // namespace

void zt_winbox_windoweditordisplay(int nbressource, zt_twbeditorressource* ressource, zt_twbwindow** preview,
                                   const char* windowname, int sizex, int sizey, const char* menuname, int flag,
                                   char* text, int32_t* value, int32_t* alpha, int32_t* red, int32_t* green,
                                   int32_t* blue, int32_t* min, int32_t* max, int32_t* scroll, int32_t* inertia)
{
    text[0] = 0;
    *value = *alpha = *red = *green = *blue = *min = *scroll = *inertia = 0;
    *max = 256;
    if (*preview != nullptr)
        zt_winbox_windowkill(*preview);
    *preview = nullptr;
    zt_screen_clear();
    zt_twinboxmenu* menu = menuname[0] != 0 ? zt_winbox_createmenu() : nullptr;
    zt_tbitmap* client = zt_winbox_windowcreatebitmap(windowname, sizex, sizey, menu, zt_winbox_getcolor1(),
                                                      zt_winbox_getcolor2(), zt_winbox_getcolor3());
    zt_twbwindow* w = zt_winbox_windowcreate(windowname, client, menu, static_cast<uint32_t>(flag), -1, -1);
    // *preview is already null here, so a later call does not try to kill a window that is gone.
    if (w == nullptr) {
        zt_winbox_freemenu(menu);
        return;
    }
    *preview = w;
    const Bindings bindings = {text, value, alpha, red, green, blue, min, max, scroll, inertia};
    for (int i = 0; i < nbressource; i++)
        addcontrol(w, ressource[i], bindings);
    // The order matters: a handle's place is looked up from its control, so the controls come
    // first, and drawing the window after the handles would cover them.
    zt_winbox_windowdisplay(w);
    for (int i = 0; i < nbressource; i++)
        drawhandle(handlex(w, ressource[i]), handley(w, ressource[i]));
}

void zt_winbox_windoweditor()
{
    Editor e;
    start(e);
    for (;;) {
        // Done before the rebuild, because it gives unnamed resources the name "Name", by which
        // handles are found, and fills in the default sizes the controls are made with.
        zt_winbox_windoweditornormalise(&e.design);
        rebuild(e);
        const int id = zt_winbox_menu(e.menu);
        // finish has already released the menus and the preview, so nothing below may run.
        if (id != -1 && mainmenu(e, id))
            return;
        if (zt_mouse_getleftbutton() == 1) {
            const int hit = hittest(e, zt_mouse_getposx(), zt_mouse_getposy());
            if (hit >= 0)
                drag(e, hit);
        }
        if (zt_mouse_getrightbutton() == 1)
            popupmenu(e);
    }
}

int zt_gwinbox_windoweditor()
{
    zt_winbox_windoweditor();
    return 0;
}
