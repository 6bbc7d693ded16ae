/*
 * Runs a modal loop over one record: each pass draws the window, paints the visible keys on top of
 * it, then lets a row click, one control and one child arrow act in turn. The window's inputs,
 * scroller and colour control work directly on the members of one state struct. Actions copy those
 * members into the record, and the end of the pass reloads them from the selected key, so the
 * record is the master copy and an edit that is not stored in its own pass is lost. Child records
 * are edited by calling the same entry point again, with a depth count that the nested levels
 * share.
 */
#include "engine/gui/zt_winboxfield.hpp"

#include "engine/core/zt_plugin.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_texteditor.hpp"
#include "engine/files/zt_vekline.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/gui/zt_winboxdialog.hpp"
#include "engine/gui/zt_winboxeditors.hpp"
#include "engine/gui/zt_winboxevent.hpp"
#include "engine/gui/zt_winboxfileselect.hpp"
#include "engine/gui/zt_winboxfont.hpp"
#include "engine/gui/zt_winboxressource.hpp"
#include "engine/gui/zt_winboxselect.hpp"
#include "engine/gui/zt_winboxselectcolor.hpp"
#include "engine/gui/zt_winboxtexteditor.hpp"
#include "engine/gui/zt_winboxwindow.hpp"
#include "engine/image/zt_bitmapdraw.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/platform/zt_mouse.hpp"
#include "engine/script/zt_vekbind.hpp"

#include <algorithm>
#include <cstdint>

namespace {
// The key list: 28 rows of 12 pixels, names left of the column line at 280 pixels, values right.
constexpr int kRows = 28;
// Controls are placed in units of two pixels: the list box is created 168 high, which holds 28
// rows of 12 pixels, 336 in all. Changing the row height therefore also means changing the box,
// the arrow spacing and the grid lines.
constexpr int kRowHeight = 12;
constexpr int kValueColumn = 280;
// The hover band is 12 pixels wider than the band that takes clicks, so a pointer in that strip
// lights the row but a press there does nothing.
constexpr int kHoverWidth = 570;
constexpr int kClickWidth = 558;
constexpr int kNameWidth = 34;
constexpr int kRowLength = 69;

// One invocation's state; nested editors have their own.
struct fieldeditor
{
    // Loading a file replaces this pointer and frees the old record, so code after an action must
    // read it from here and not keep a copy.
    zt_tfield* field;
    const char* title;
    zt_twinboxtree* tree;
    int x, y;
    zt_twbwindow* window = nullptr;
    // Index of a key in the record, not of a row on the screen; -1 when no key is selected.
    int32_t selected = -1;
    // The scroller is given the addresses of these four, so the struct must stay in place for as
    // long as the window exists.
    int32_t top = 0, position = 0, minimum = 0, maximum = 0;
    // Texts of the selected key, edited in place by the three input controls and refilled at the
    // end of each pass.
    char key[512] = "", value[512] = "", control[512] = "";
    int32_t alpha = 255, red = 0, green = 0, blue = 0;
    // File name last chosen for loading or saving; "Save" writes there without asking again.
    char lastname[512] = "";
    char line[512] = "";
};

struct button
{
    // The name is what the action chain looks up, so it must match the string tested there; the
    // text is only the label.
    const char* name;
    const char* text;
    int x, y;
};

constexpr button kButtons[] = {
    {"Clear all", "Clear all", 112, 224},
    {"Insert new", "Insert new", 2, 224},
    {"Delete current", "Delete current", 49, 224},
    {"Move up", " Move up ", 242, 176},
    {"Move down", "Move down", 242, 189},
    {"Tree selection", "Tree selection", 245, 215},
    {"Edit graph", " Edit graph", 191, 215},
    {"Edit text", " Edit text ", 191, 202},
    {"Child field", "Child field", 191, 176},
    {"Load", "Load", 285, 176},
    {"Save", "Save", 285, 189},
    {"Save as", "Save as", 273, 202},
    {"Id", "Id", 191, 189},
    {"Text edition", "Text edition", 2, 211},
};

void childname(char* out, const char* prefix, int i)
{
    zt_str_copy(out, prefix);
    zt_str_appenddec(out, i);
}

void createcontrols(fieldeditor& e)
{
    zt_twbwindow* w = e.window;
    zt_winbox_windowcreatewhiteboxressource(w, "Field", "", 2, 2, 280, 168, 0);
    zt_winbox_windowcreatevscrollerressource(w, "Scroller", "", 296, 2, &e.minimum, &e.maximum, 8, &e.top, &e.position,
                                             0);
    zt_winbox_windowcreatecharinputressource(w, "Key", "Key", 2, 175, 32, e.key, 0);
    zt_winbox_windowcreatecharinputressource(w, "Value", "Value", 2, 187, 32, e.value, 0);
    zt_winbox_windowcreatecharinputressource(w, "Control", "Control", 2, 199, 32, e.control, 0);
    for (const button& b : kButtons)
        zt_winbox_windowcreatebuttonressource(w, b.name, b.text, nullptr, b.x, b.y, 0, 0, 0);
    // One arrow per row: a step of 6 units is 12 pixels, the row height, so arrow i stays beside
    // row i. The button and its ">" text need different names, "Child7" and "Childtext7" for row
    // 7.
    for (int i = 0; i < kRows; i++) {
        char name[512];
        childname(name, "Child", i);
        zt_winbox_windowcreatesimplebuttonressource(w, name, "", 287, 4 + 6 * i, 4, 4, 0);
        childname(name, "Childtext", i);
        zt_winbox_windowcreatetextressource(w, name, ">", 289, 4 + 6 * i, 0);
    }
    zt_winbox_windowcreatecolorressource(w, "Color", "Col", 206, 189, &e.alpha, &e.red, &e.green, &e.blue, 0);
}

// The row lines and the column line, drawn once into the client picture.
void drawgrid(zt_twbwindow* w)
{
    const zt_twinboxcolor& c = ptr_twinbox.color3;
    // These positions are relative to the client picture, unlike the real positions used for the
    // row texts, which are on the screen.
    const int left = zt_winbox_windowgetposxressource(w, "Field");
    const int top = zt_winbox_windowgetposyressource(w, "Field");
    for (int i = 1; i < kRows; i++)
        zt_bitmap_drawbox(w->bitmap, left + 2, top + kRowHeight * i + 1, 560, 1, c.alpha, c.red, c.green, c.blue, 0,
                          255, 255, 255, 255);
    zt_bitmap_drawbox(w->bitmap, left + kValueColumn, top + 2, 1, 336, c.alpha, c.red, c.green, c.blue, 0, 255, 255,
                      255, 255);
}

bool open(fieldeditor& e)
{
    zt_tbitmap* client = zt_winbox_windowcreatebitmap("Field editor", 307, 236, nullptr, zt_winbox_getcolor1(),
                                                      zt_winbox_getcolor2(), zt_winbox_getcolor3());
    e.window = zt_winbox_windowcreate("Field editor", client, nullptr, zt_wbwindow_flagnone, e.x, e.y);
    if (e.window == nullptr)
        return false;
    // The controls come first because the grid asks the window where "Field" lies.
    createcontrols(e);
    drawgrid(e.window);
    return true;
}

int nbkey(const fieldeditor& e) { return zt_field_getnbkey(e.field); }

// The row's text: the name cut to 34 characters and padded to 35, then the value, 69 in all.
void rowtext(char* out, zt_tfield* field, int k)
{
    zt_str_middle(out, zt_field_getindexedkeyname(field, k), 0, kNameWidth);
    // Padding puts the value at character 35 whatever the name's length: a name of 5 characters
    // gets 30 spaces.
    while (zt_str_getsize(out) < kNameWidth + 1)
        zt_str_appendchar(out, ' ');
    zt_str_append(out, zt_field_getindexedkeyvalue(field, k));
    // The smaller of the two lengths keeps the terminator inside the text when the row is shorter
    // than 69 characters.
    out[std::min(zt_str_getsize(out), kRowLength)] = 0;
}

struct rowplace
{
    int left, top; // the row's text origin on the screen
    int boxleft;   // the list box's left on the screen
};

rowplace place(const fieldeditor& e, int i)
{
    // Worked out anew on each call, so the rows follow the window when it is dragged. Row 3 starts
    // 3 pixels right of the box's left edge and 12 x 3 + 2 = 38 below its top.
    const int bx = zt_winbox_windowgetrealposxressource(e.window, "Field");
    const int by = zt_winbox_windowgetrealposyressource(e.window, "Field");
    return {bx + 3, by + kRowHeight * i + 2, bx};
}

bool inband(const rowplace& r, int width)
{
    // Left and top edges count as inside, right and bottom do not, so two neighbouring rows never
    // both claim the pointer.
    const int px = zt_mouse_getposx(), py = zt_mouse_getposy();
    return px >= r.left && px < r.left + width && py >= r.top && py < r.top + kRowHeight;
}

void drawrow(const fieldeditor& e, int i)
{
    // Turns the screen row into a key index; the caller has checked that the key exists.
    const int k = e.top + i;
    const rowplace r = place(e, i);
    char text[512];
    rowtext(text, e.field, k);
    int colour = zt_winbox_getcolor0();
    if (inband(r, kHoverWidth)) {
        // Lays the bitmap once per pixel across the click width. The tests in the loop header
        // leave the bar out while the button is held or when no bitmap is loaded. Hovering is
        // tested before selection, so the selected row loses its box and colour while the pointer
        // is on it.
        for (int j = 0; zt_mouse_getleftbutton() == 0 && ptr_twinbox.submenuselect != nullptr && j < kClickWidth; j++)
            zt_screen_drawbitmap(r.left + j, r.top, ptr_twinbox.submenuselect, 8, 255, 255, 255, 255);
    } else if (k == e.selected) {
        const zt_twinboxcolor& c = ptr_twinbox.color2;
        zt_screen_drawbox(r.left, r.top, kClickWidth, kRowHeight - 1, c.alpha, c.red, c.green, c.blue, 0, 255, 255, 255,
                          255);
        colour = zt_winbox_getcolor4();
    }
    zt_winbox_printfont(text, r.left, r.top, 1, colour);
}

void drawrows(const fieldeditor& e)
{
    for (int i = 0; i < kRows && e.top + i < nbkey(e); i++)
        drawrow(e, i);
}

void loadbuffers(fieldeditor& e, int k)
{
    zt_str_copy(e.key, zt_field_getindexedkeyname(e.field, k));
    zt_str_copy(e.value, zt_field_getindexedkeyvalue(e.field, k));
    zt_str_copy(e.control, zt_field_getindexedkeycontrol(e.field, k));
}

void input(char* buffer, int x, int y)
{
    zt_winbox_inputfont(buffer, 32, x, y, zt_winbox_getcolor4(), 1, zt_winbox_getcolor0());
}

// The number of choices of a "list" control: its fields 1, 2, ... up to the first absent one.
int nbchoice(const char* control)
{
    // Field 0 is the kind itself, so counting starts at 1: "list,on,off" gives 2.
    char field[512];
    int n = 0;
    while (zt_vek_getfield(field, control, n + 1) != -1)
        n++;
    return n;
}

void editlist(fieldeditor& e)
{
    const int n = nbchoice(e.control);
    char first[512], second[512];
    zt_vek_getfield(first, e.control, 1);
    // Two choices switch without opening a selector. With "list,on,off" the value "on" becomes
    // "off", and any other value becomes "on", the first choice.
    if (n == 2) {
        zt_vek_getfield(second, e.control, 2);
        zt_str_copy(e.value, zt_str_cmpcase(e.value, first) == 0 ? second : first);
        return;
    }
    char choice[512];
    for (int i = 1; i <= n; i++) {
        zt_vek_getfield(choice, e.control, i);
        zt_winbox_addselect(0, choice, 0);
    }
    // The selector is skipped when the list is empty. Its answer counts from 0 while the choices
    // start at field 1, so answer 2 reads field 3; a negative answer keeps the value.
    const int chosen = n > 0 ? zt_winbox_select("Select", nullptr, nullptr, -1, -1, 0) : -1;
    if (chosen >= 0)
        zt_vek_getfield(e.value, e.control, chosen + 1);
}

void editcolor(fieldeditor& e)
{
    int32_t parts[4];
    char field[512];
    for (int i = 0; i < 4; i++) {
        zt_vek_getfield(field, e.value, i);
        parts[i] = zt_str_dectoint(field);
    }
    zt_winbox_selectcolor(&parts[0], &parts[1], &parts[2], &parts[3]);
    // The text is rebuilt from the four numbers, joined by commas, whatever happened in the
    // selector.
    zt_str_clear(e.value);
    for (int i = 0; i < 4; i++) {
        if (i > 0)
            zt_str_append(e.value, ",");
        zt_str_appenddec(e.value, parts[i]);
    }
}

void editid(fieldeditor& e)
{
    uint32_t id = static_cast<uint32_t>(zt_str_dectoint(e.value));
    zt_winbox_idmodify(e.key, &id, -1, -1);
    zt_str_inttohex(e.value, static_cast<int>(id));
}

// A click on the value of the selected key k edits it by its control's kind.
void editvalue(fieldeditor& e, const rowplace& r)
{
    // Stays empty when the control text names no kind, which leads to free text input. For "bool",
    // "0" becomes "1" and any other text becomes "0".
    char kind[512] = "";
    zt_vek_getfield(kind, e.control, 0);
    if (zt_str_cmpcase(kind, "bool") == 0)
        zt_str_copy(e.value, zt_str_cmp(e.value, "0") == 0 ? "1" : "0");
    else if (zt_str_cmpcase(kind, "list") == 0)
        editlist(e);
    else if (zt_str_cmpcase(kind, "color") == 0)
        editcolor(e);
    else if (zt_str_cmpcase(kind, "id") == 0)
        editid(e);
    else
        input(e.value, r.boxleft + 283, r.top);
}

void editrow(fieldeditor& e, int k, const rowplace& r)
{
    // Starts from the key's stored texts, since only one of the three is edited below and the
    // rename writes all three back.
    loadbuffers(e, k);
    if (zt_mouse_getposx() < r.boxleft + kValueColumn)
        input(e.key, r.left, r.top);
    else
        editvalue(e, r);
    zt_field_renamekey(e.field, k, e.key, e.value, e.control);
}

// A press on a row selects its key; a press on the selected row edits it.
void clickrows(fieldeditor& e)
{
    // Only the state 1 counts as a press; the value 2 set when the window opens is ignored here.
    if (zt_mouse_getleftbutton() != 1)
        return;
    for (int i = 0; i < kRows && e.top + i < nbkey(e); i++) {
        const rowplace r = place(e, i);
        if (!inband(r, kClickWidth))
            continue;
        if (e.top + i != e.selected) {
            e.selected = e.top + i;
            continue;
        }
        editrow(e, e.selected, r);
        return;
    }
}

// Reads the event flag that the window test at the end of the previous pass recorded for this
// control.
bool tested(const fieldeditor& e, const char* name) { return zt_winbox_windowtestressource(e.window, name) != 0; }

void load(fieldeditor& e)
{
    char name[512] = "";
    zt_winbox_fileselect("Load field", "fld", name, -1, -1);
    if (name[0] == 0)
        return;
    zt_str_copy(e.lastname, name);
    zt_tfield* loaded = zt_field_load(name);
    if (loaded == nullptr)
        return;
    // The old record is freed only once the new one is in hand, so a cancelled or failed load
    // leaves the edited record as it was. A selection beyond the new record's last key is dropped
    // by the refresh later in the pass.
    zt_field_free(e.field);
    e.field = loaded;
}

void saveas(fieldeditor& e)
{
    char name[512] = "";
    zt_winbox_fileselect("Save field", "fld", name, -1, -1);
    if (name[0] == 0)
        return;
    zt_str_copy(e.lastname, name);
    zt_field_save(e.field, name);
}

void save(fieldeditor& e)
{
    // Falls back to asking for a name when none was chosen yet or when the size of that file reads
    // as 0.
    if (e.lastname[0] != 0 && zt_file_getsize(e.lastname) != 0)
        zt_field_save(e.field, e.lastname);
    else
        saveas(e);
}

void textedition(fieldeditor& e)
{
    // The document is a temporary text copy of the record: it is edited, read back into the record
    // and freed here. The editor takes the pointer's address, so the later calls must use the
    // variable as the editor left it.
    zt_ttexteditor* document = zt_field_exporttotexteditor(e.field);
    zt_winbox_texteditor("Field text edition", &document, -1, -1, -1, -1, 0);
    zt_field_importfromtexteditor(e.field, document);
    zt_winbox_texteditorfree(document);
}

void edittext(fieldeditor& e)
{
    zt_ttexteditor* document = zt_field_gettexteditor(e.field);
    if (document == nullptr)
        document = zt_winbox_texteditornew();
    zt_winbox_texteditor("Text", &document, -1, -1, -1, -1, 0);
    // A document left without lines and bitmaps is freed and null is attached instead, so that an
    // empty text does not make the record count as having content.
    if (zt_winbox_texteditorgetnbline(document) == 0 && zt_winbox_texteditorgetnbbitmap(document) == 0) {
        zt_winbox_texteditorfree(document);
        document = nullptr;
    }
    zt_field_settexteditor(e.field, document);
}

// The record's graph (or a new one) in the graph editor, which frees a graph that comes back
// empty rather than attach it.
void editgraph(fieldeditor& e)
{
    zt_field_setgrapheditor(e.field, zt_winbox_geteditors().editgraph(zt_field_getgrapheditor(e.field)));
}

void treeselection(fieldeditor& e)
{
    // The chosen line replaces the value only; the key name and control go back as they stand in
    // the buffers.
    if (zt_winbox_treeselect(e.tree, "Tree selection", nullptr, e.line, -1, -1) != -1)
        zt_field_renamekey(e.field, e.selected, e.key, e.line, e.control);
}

bool isempty(zt_tfield* field)
{
    // Keys, graph and text all have to be absent: a child without keys that still holds a text is
    // kept.
    return zt_field_getnbkey(field) == 0 && zt_field_getgrapheditor(field) == nullptr &&
           zt_field_gettexteditor(field) == nullptr;
}

void openchild(fieldeditor& e, int k)
{
    // Opens a nested editor on the key's child, or on a new record when it has none. The answer is
    // stored, not the pointer passed in, because a load inside the nested editor may have replaced
    // the record. An empty result is freed and null stored, so merely looking into a key leaves no
    // child behind.
    zt_tfield* child = zt_field_getindexedkeyfield(e.field, k);
    child = zt_winbox_field(child != nullptr ? child : zt_field_new(), e.title, e.tree, e.x, e.y);
    if (isempty(child)) {
        zt_field_free(child);
        child = nullptr;
    }
    zt_field_setindexedkeyfield(e.field, k, child);
}

// The later part of the chain of actions: the key's place, child, id and colour, the text.
void keyaction(fieldeditor& e)
{
    const int last = nbkey(e) - 1;
    if (tested(e, "Move up")) {
        // The call gets the old index and the selection then follows the key: with 3 selected, key
        // 3 moves up and 2 becomes selected. The first key cannot move up, nor the last one down.
        if (e.selected > 0)
            zt_field_moveindexedkeyup(e.field, e.selected--);
    } else if (tested(e, "Move down")) {
        if (e.selected >= 0 && e.selected < last)
            zt_field_moveindexedkeydown(e.field, e.selected++);
    } else if (tested(e, "Child field")) {
        if (e.selected >= 0)
            openchild(e, e.selected);
    } else if (tested(e, "Id")) {
        if (e.selected >= 0) {
            auto id = static_cast<uint32_t>(zt_field_getindexedkeyid(e.field, e.selected));
            zt_winbox_idmodify("Select id", &id, -1, -1);
            zt_field_setindexedkeyid(e.field, e.selected, static_cast<int>(id));
        }
    } else if (tested(e, "Color")) {
        // The colour control has already written its choice into these members; it must reach the
        // key now, before the refresh reads the key's stored colour over it.
        if (e.selected >= 0)
            zt_field_setindexedkeycolor(e.field, e.selected, e.alpha, e.red, e.green, e.blue);
    } else if (tested(e, "Edit text")) {
        edittext(e);
    } else if (tested(e, "Edit graph")) {
        editgraph(e);
    } else if (tested(e, "Tree selection")) {
        if (e.selected >= 0 && e.tree != nullptr)
            treeselection(e);
    }
}

// The first control that reports an event acts, in this order.
void action(fieldeditor& e)
{
    // Typed text is stored in the same pass, since the refresh that follows would overwrite the
    // buffers with the old texts. Without a selected key the typing is dropped there.
    if (tested(e, "Key") || tested(e, "Value") || tested(e, "Control")) {
        if (e.selected >= 0)
            zt_field_renamekey(e.field, e.selected, e.key, e.value, e.control);
    } else if (tested(e, "Insert new")) {
        e.selected = zt_field_insertkey(e.field, "null", "", "");
    } else if (tested(e, "Delete current")) {
        // Selects the key before the deleted one; deleting key 0 gives -1, no selection.
        if (e.selected >= 0)
            zt_field_deletekey(e.field, e.selected--);
    } else if (tested(e, "Clear all")) {
        zt_field_deleteall(e.field);
        e.selected = -1;
    } else if (tested(e, "Load")) {
        load(e);
    } else if (tested(e, "Save")) {
        save(e);
    } else if (tested(e, "Text edition")) {
        textedition(e);
    } else if (tested(e, "Save as")) {
        saveas(e);
    } else {
        keyaction(e);
    }
}

void childbuttons(fieldeditor& e)
{
    for (int i = 0; i < kRows; i++) {
        char name[512];
        childname(name, "Child", i);
        if (!tested(e, name))
            continue;
        // Arrows exist for all 28 rows, so one beside an empty row is ignored. With the list
        // scrolled to 10, arrow 4 opens the child of key 14.
        if (e.top + i < nbkey(e))
            openchild(e, e.top + i);
        return;
    }
}

void refresh(fieldeditor& e)
{
    // Any action may have changed the number of keys, so the selection is checked here before the
    // next pass draws it. An index out of range becomes -1, with empty texts and the starting
    // colour 255, 0, 0, 0.
    if (e.selected >= 0 && e.selected < nbkey(e)) {
        loadbuffers(e, e.selected);
        zt_field_getindexedkeycolor(e.field, e.selected, &e.alpha, &e.red, &e.green, &e.blue);
        return;
    }
    e.selected = -1;
    zt_str_clear(e.key);
    zt_str_clear(e.value);
    zt_str_clear(e.control);
    e.alpha = 255, e.red = 0, e.green = 0, e.blue = 0;
}

void scroll(fieldeditor& e)
{
    e.maximum = nbkey(e);
    e.position -= 4 * zt_mouse_getdeltaz();
    // The lower bound is applied last so that an empty record gives 0 and not -1. With 10 keys a
    // position of 12 becomes 9, the last key.
    e.position = std::max(std::min(e.position, e.maximum - 1), 0);
}

// True while the window stays open: closing asks first in the outermost editor only.
bool staysopen(fieldeditor& e)
{
    int x, y;
    zt_mouse_displaydynamic();
    if (zt_winbox_windowtestdynamic(e.window, &x, &y) != -1)
        return true;
    // A nested editor closes at once, because the depth test fails before the question is asked.
    // In the outermost one an answer of 0 closes and any other keeps the window open.
    return ptr_twinbox.fielddepth <= 1 && zt_winbox_request("Do you want to quit field editor?", -1, -1) != 0;
}

void run(fieldeditor& e)
{
    // Set before the window opens so that the scroller is created with the real number of keys.
    e.maximum = nbkey(e);
    if (!open(e))
        return;
    // The state 2 is neither released nor pressed for the rows, so the press that led here does
    // not also select a key.
    zt_mouse_setleftbutton(2);
    do {
        // The order matters: the rows go straight to the screen and would be covered if the window
        // were drawn after them, and the refresh must follow everything that changes the record.
        zt_winbox_windowdisplay(e.window);
        drawrows(e);
        clickrows(e);
        action(e);
        childbuttons(e);
        refresh(e);
        scroll(e);
    } while (staysopen(e));
    zt_winbox_windowkill(e.window);
}
} // namespace

zt_tfield* zt_winbox_field(zt_tfield* field, const char* title, zt_twinboxtree* tree, int x, int y)
{
    if (!zt_winbox_isinstalled())
        return field;
    // Done before the hook is looked up, so a hook also receives a record when the caller passed
    // none.
    if (field == nullptr)
        field = zt_field_new();
    zt_tplugincallback* hook = zt_plugin_gethook(ZT_PLUGIN_WINBOX_FIELDCB);
    if (hook != nullptr) {
        zt_plugin_callbacksetvoidparameter(0, field);
        zt_plugin_callbacksetvoidparameter(1, const_cast<char*>(title));
        zt_plugin_callbacksetvoidparameter(2, tree);
        zt_plugin_callbacksetintparameter(3, x);
        zt_plugin_callbacksetintparameter(4, y);
        return static_cast<zt_tfield*>(zt_plugin_callbackrunvoidfunction(hook));
    }
    // Counts the editors open on top of each other, which decides whether closing asks first. The
    // early returns above leave it untouched, and it must drop again after the loop.
    ptr_twinbox.fielddepth++;
    fieldeditor e{field, title, tree, x, y};
    run(e);
    ptr_twinbox.fielddepth--;
    // Not the parameter, which a load may have freed. If the window could not be created, this is
    // still the record that was passed in or made above.
    return e.field;
}

void* zt_gwinbox_field()
{
    // The temporary that holds the title lives until the whole call expression ends, so its text
    // stays valid while the editor runs.
    return zt_winbox_field(zt_vek_argumentpointer<zt_tfield>(0), zt_tvekstringargument(1).text,
                           zt_vek_argumentpointer<zt_twinboxtree>(2), zt_vek_argumentint(3), zt_vek_argumentint(4));
}
