/*
 * Lets the user pick one entry from a list or from a tree. For a list, the caller fills the
 * pending array in ptr_twinbox and then runs a window over it; the run frees that array when it
 * ends, so it is filled again for the next one. A tree belongs to the caller instead: it is
 * created, filled, shown through the text editor as often as wanted and finally closed. List
 * entries and tree nodes share one record type, so both are stored by append and handed back by
 * deliver. The script bindings at the end wrap the same operations.
 */
#include "engine/gui/zt_winboxselect.hpp"

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_plugin.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/files/zt_texteditor.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/gui/zt_winboxdialog.hpp"
#include "engine/gui/zt_winboxevent.hpp"
#include "engine/gui/zt_winboxressource.hpp"
#include "engine/gui/zt_winboxtexteditor.hpp"
#include "engine/gui/zt_winboxwindow.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/platform/zt_mouse.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/script/zt_vekbindtemplates.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {
constexpr const char kFile[] = "zt_winboxselect.cpp";
constexpr int kRowHeight = 12;

// Adds a record at the end, so its index equals the count before the call: the fourth entry gets
// index 3. Count and array go in by address because the insertion updates them. If no cell comes
// back, the entry is left out and the caller is not told.
void append(int32_t* count, zt_twinboxselect** cells, int id, const char* text, int level, int colour)
{
    const int index = *count;
    auto* cell = static_cast<zt_twinboxselect*>(zt_array_insertcelldebug(
        count, reinterpret_cast<void**>(cells), sizeof(zt_twinboxselect), index, kFile, __LINE__));
    if (cell == nullptr)
        return;
    cell->index = index;
    cell->id = id;
    cell->level = level;
    cell->color = static_cast<uint32_t>(colour);
    zt_str_copy(cell->text, text);
}

// What a caller gets when nothing was chosen: id 0.
int unchosen(int* id)
{
    if (id != nullptr)
        *id = 0;
    return -1;
}

// The result is the position at which the entry was added, not the row it was shown on, because
// sorting moves the record together with its index. With "pear" then "apple" added and sorted,
// choosing the top row returns 1.
int deliver(const zt_twinboxselect& entry, int* id, char* text)
{
    if (id != nullptr)
        *id = entry.id;
    if (text != nullptr)
        zt_str_copy(text, entry.text);
    return entry.index;
}

// The layout of a list window, in layout units, and what it offers beyond the list.
struct listwindow
{
    const char* name;
    int sizex, sizey;
    int boxx, boxy, boxsizex, boxsizey;
    int vscrollerx, vscrollery;
    int hscrollerx, hscrollery;
    int rows, columns;
    int zone;      // width in pixels of a row's pointer zone and highlight
    bool selector; // caption, text input, "Select" button and the middle-button copy
    // Which member of ptr_twinbox keeps the scroll position, so that the two kinds of window each
    // remember their own.
    int32_t zt_twinbox::*first;
};

// The numbers depend on each other: 28 rows of 12 pixels fill the box height of 168 units (336
// pixels), and the zone of 558 pixels fits in its width of 280 units (560 pixels). Change rows,
// box size and zone together. The list selector follows the same rule with 13 rows in 78 units.
constexpr listwindow kSelector = {"Selector", 319, 205, 2,  8,  280, 168,  287,
                                  8,          2,   181, 28, 70, 558, true, &zt_twinbox::selectfirst};
constexpr listwindow kListSelector = {
    "List selector", 177, 96, 2, 2, 160, 78, 166, 2, 2, 85, 13, 40, 318, false, &zt_twinbox::listselectfirst};

// One run of a list window; the values that its controls bind live here as long as the window.
struct listrun
{
    // The controls hold the addresses of this object's members, so it must stay where it was built
    // until the window is killed; runlist keeps it as a local and passes it by reference.
    explicit listrun(const listwindow& l) : layout(l), first(ptr_twinbox.*l.first) {}
    // The window and the pending list go however the run ends: a run stopped while the list
    // waited for input that cannot come leaves through here too.
    ~listrun()
    {
        zt_winbox_windowkill(window);
        zt_winbox_freeselect();
    }
    const listwindow& layout;
    // Refers to the member of ptr_twinbox itself, so the scroll position outlives the run and the
    // next window of that kind starts from it.
    int32_t& first;
    zt_twbwindow* window = nullptr;
    int32_t zero = 0;
    // Taken once when the run starts, and bound as the vertical scroller's upper limit; the
    // pending list must therefore keep its size during the run.
    int32_t count = ptr_twinbox.nbselect;
    int32_t textrange = 512;
    // Where scrolling is heading: the scroller and the wheel change target, and first follows it.
    int32_t target = 0;
    int32_t shift = 0;
    int32_t shifttarget = 0;
    char working[512] = "";
};

void openlist(listrun& run, const char* title, int x, int y)
{
    const listwindow& l = run.layout;
    zt_tbitmap* bitmap = zt_winbox_windowcreatebitmap(l.name, l.sizex, l.sizey, nullptr, zt_winbox_getcolor1(),
                                                      zt_winbox_getcolor2(), zt_winbox_getcolor3());
    zt_twbwindow* w = zt_winbox_windowcreate(l.name, bitmap, nullptr, 0, x, y);
    run.window = w;
    zt_winbox_windowcreatewhiteboxressource(w, "Selector", "", l.boxx, l.boxy, l.boxsizex, l.boxsizey, 0);
    if (l.selector)
        zt_winbox_windowcreatebuttonressource(w, "Select", "Select", nullptr, 289, 193, 0, 0, 0);
    // With zero and count as limits, target stays within 0 and count - 1, so even the last entry
    // can be scrolled to the top row.
    zt_winbox_windowcreatevscrollerressource(w, "Vscroller", "", l.vscrollerx, l.vscrollery, &run.zero, &run.count, 8,
                                             &run.first, &run.target, 0);
    if (l.selector)
        zt_winbox_windowcreatecharinputressource(w, "Input", "", 2, 193, 70, run.working, 0);
    zt_winbox_windowcreatehscrollerressource(w, "Hscroller", "", l.hscrollerx, l.hscrollery, &run.zero, &run.textrange,
                                             8, &run.shift, &run.shifttarget, 0);
    if (l.selector)
        zt_winbox_windowcreatetextressource(w, "Text", title, 4, 2, 0);
}

// Prints the visible rows, the one under the pointer highlighted; the entry that a left press
// on its row chose, or null. On the Selector a middle press copies the row's text into the
// input.
const zt_twinboxselect* drawrows(listrun& run)
{
    const listwindow& l = run.layout;
    zt_twbwindow* w = run.window;
    // Two coordinate systems are in use: bx and by are on the screen, to compare with the mouse,
    // while left and top are client pixels for printing. Both get the same margin of 3 pixels, so
    // a row's pointer zone matches its text.
    const int bx = zt_winbox_windowgetrealposxressource(w, "Selector");
    const int by = zt_winbox_windowgetrealposyressource(w, "Selector");
    const int px = zt_mouse_getposx(), py = zt_mouse_getposy();
    const int left = zt_winbox_windowgetposxressource(w, "Selector") + 3;
    const int top = zt_winbox_windowgetposyressource(w, "Selector") + 3;
    for (int r = 0; r < l.rows && run.first + r < run.count; r++) {
        const zt_twinboxselect& entry = ptr_twinbox.select[run.first + r];
        char row[512] = "";
        const int length = zt_str_getsize(entry.text);
        // Copies the part of the text that the horizontal scroll leaves visible. With shift 10, 30
        // characters and 40 columns, 20 characters are copied; a shift at or past the end leaves
        // the row blank. At most 70 go into the zeroed buffer, so it stays terminated.
        if (run.shift >= 0 && run.shift < length)
            std::copy_n(entry.text + run.shift, std::min(length - run.shift, l.columns), row);
        // With by at 100, row 2 starts at 127 and takes pointer positions 127 to 138; 139 already
        // belongs to row 3, so neighbouring rows never both light up.
        const int rowtop = by + kRowHeight * r + 3;
        const bool hover = px >= bx + 3 && px < bx + 3 + l.zone && py >= rowtop && py < rowtop + kRowHeight;
        for (int i = 0; hover && i < l.zone && ptr_twinbox.submenuselect != nullptr; i++)
            zt_screen_drawbitmap(bx + 3 + i, rowtop, ptr_twinbox.submenuselect, 8, 255, 255, 255, 255);
        zt_winbox_windowprint(w, row, left, top + kRowHeight * r, 1, static_cast<int>(entry.color));
        if (hover && l.selector && zt_mouse_getmiddlebutton() == 1)
            zt_str_copy(run.working, entry.text);
        // The pointer leads into the pending array, so it must be used before that array is freed.
        // Returning here also leaves the rows below undrawn for this pass.
        if (hover && zt_mouse_getleftbutton() == 1)
            return &entry;
    }
    return nullptr;
}

// Needs a count of at least 1, which the callers ensure by turning away an empty list; otherwise
// the upper bound would lie below the lower one. With count 10, a value of 12 becomes 9 and -3
// becomes 0. The 64-bit parameter lets callers do their arithmetic without overflow.
int32_t clamped(int64_t value, int32_t count) { return static_cast<int32_t>(std::clamp<int64_t>(value, 0, count - 1)); }

// Runs a list window over the pending list, which is freed whatever the outcome.
int runlist(const listwindow& layout, const char* title, int* id, char* text, int x, int y, int flags)
{
    // Bit 0 of flags asks for sorting. It happens before the window opens, on the pending array
    // itself.
    if ((flags & 1) != 0) {
        zt_twinboxselect temporary;
        zt_array_sort(ptr_twinbox.nbselect, ptr_twinbox.select, sizeof(zt_twinboxselect), zt_winbox_sortselect,
                      &temporary, nullptr);
    }
    listrun run(layout);
    // The remembered position may come from a longer list, so it is brought into range before any
    // row is read. Setting target to the same value keeps the list from scrolling on opening.
    run.first = clamped(run.first, run.count);
    run.target = run.first;
    openlist(run, title, x, y);
    // The caller's text is the initial content of the input, so it is copied before being emptied.
    // From here on, a run that ends without a choice leaves the caller an empty text.
    if (text != nullptr) {
        zt_str_copy(run.working, text);
        text[0] = 0;
    }
    // drawrows takes only the value 1 as a press. Setting 2 keeps a click still in progress when
    // the window opens from choosing whatever row lies under the pointer.
    zt_mouse_setleftbutton(2);
    int result = unchosen(id);
    while (run.window != nullptr) {
        zt_winbox_windowdisplay(run.window);
        if (const zt_twinboxselect* chosen = drawrows(run)) {
            // Copies the entry out while the list still exists; the destructor of run frees it on
            // return.
            result = deliver(*chosen, id, text);
            break;
        }
        // Typed text is handed back with id 0 and result -1, since it need not match an entry.
        // This holds even when a middle press copied it from a row.
        if (layout.selector && zt_winbox_windowtestressource(run.window, "Select")) {
            if (text != nullptr)
                zt_str_copy(text, run.working);
            break;
        }
        // One wheel step moves four rows: from target 5, a delta of 2 gives -3, which is clamped
        // to 0.
        run.target = clamped(run.target - 4 * static_cast<int64_t>(zt_mouse_getdeltaz()), run.count);
        zt_mouse_displaydynamic();
        int px, py;
        if (zt_winbox_windowtestdynamic(run.window, &px, &py) == -1)
            break;
    }
    return result;
}

} // namespace

// Every operation asks its host hook first, as the toolkit's dialogs do: a host that replaces
// them needs no installed toolkit.
void zt_winbox_addselect(int id, const char* text, int colour)
{
    int result;
    // The hook is given the id and text but not the colour.
    if (!zt_plugin_runhook(ZT_PLUGIN_WINBOX_ADDSELECTCB, &result, id, text))
        append(&ptr_twinbox.nbselect, &ptr_twinbox.select, id, text, 0, colour);
}

void zt_winbox_freeselect()
{
    zt_array_freedebug(&ptr_twinbox.nbselect, reinterpret_cast<void**>(&ptr_twinbox.select), kFile, __LINE__);
}

int zt_winbox_sortselect(void* a, void* b, void*)
{
    // Gives 1 when a's text sorts after b's or equals it, and 0 when it comes before.
    return zt_str_cmpcase(static_cast<zt_twinboxselect*>(a)->text, static_cast<zt_twinboxselect*>(b)->text) >= 0;
}

int zt_winbox_select(const char* title, int* id, char* text, int x, int y, int flags)
{
    int result;
    // The 0 after the title holds the place of the id; the hook leaves its answer in that
    // parameter, hence the read of parameter 1. The list version passes no title, so its id is
    // parameter 0.
    if (zt_plugin_runhook(ZT_PLUGIN_WINBOX_SELECTCB, &result, title, 0, text, x, y, flags)) {
        if (id != nullptr)
            *id = zt_plugin_callbackgetintparameter(1);
        return result;
    }
    // Returning here leaves the caller's text as it was, unlike a window closed without a choice.
    if (!zt_winbox_isinstalled() || ptr_twinbox.nbselect == 0)
        return unchosen(id);
    return runlist(kSelector, title, id, text, x, y, flags);
}

int zt_winbox_listselect(int* id, char* text, int x, int y, int flags)
{
    int result;
    if (zt_plugin_runhook(ZT_PLUGIN_WINBOX_LISTSELECTCB, &result, 0, text, x, y, flags)) {
        if (id != nullptr)
            *id = zt_plugin_callbackgetintparameter(0);
        return result;
    }
    if (!zt_winbox_isinstalled() || ptr_twinbox.nbselect == 0)
        return unchosen(id);
    return runlist(kListSelector, "", id, text, x, y, flags);
}

// ---------------------------------------------------------------- tree selector

zt_twinboxtree* zt_winbox_createtreeselect()
{
    if (zt_tplugincallback* hook = zt_plugin_gethook(ZT_PLUGIN_WINBOX_CREATETREESELECTCB))
        return static_cast<zt_twinboxtree*>(zt_plugin_callbackrunvoidfunction(hook));
    if (!zt_winbox_isinstalled())
        return nullptr;
    // Cleared memory gives an empty tree: no nodes and a null array, ready for append.
    return static_cast<zt_twinboxtree*>(zt_mem_clearallocdebug(sizeof(zt_twinboxtree), kFile, __LINE__));
}

int zt_winbox_addtreeselect(zt_twinboxtree* tree, int id, const char* text, int parent)
{
    int result;
    if (zt_plugin_runhook(ZT_PLUGIN_WINBOX_ADDTREESELECTCB, &result, tree, id, text, parent))
        return result;
    if (!zt_winbox_isinstalled() || tree == nullptr)
        return -1;
    if (parent == -1) {
        append(&tree->nbnode, &tree->node, id, text, 0, 0);
        return id;
    }
    // Every node present before the call that holds the parent id gets a child.
    for (int i = 0, count = tree->nbnode; i < count; i++)
        if (tree->node[i].id == parent)
            append(&tree->nbnode, &tree->node, id, text, tree->node[i].level + 1, 0);
    return id;
}

namespace {
// The visible nodes in order: the roots, and every node whose parent (the nearest earlier node
// of smaller depth) is open.
std::vector<int> visiblenodes(const zt_twinboxtree* tree)
{
    std::vector<int> visible;
    std::vector<int> ancestors; // the nodes that may still be the parent of a later one
    for (int i = 0; i < tree->nbnode; i++) {
        const zt_twinboxselect& node = tree->node[i];
        // Drops the nodes that are not shallower than this one, leaving its parent last. For
        // depths 0, 1, 2, 1, the fourth node removes the third and second and finds the root.
        while (!ancestors.empty() && tree->node[ancestors.back()].level >= node.level)
            ancestors.pop_back();
        // Looking at the parent alone is enough because toggle closes all inner branches along
        // with the outer one, so no open node stays inside a closed one.
        if (node.level == 0 || (!ancestors.empty() && tree->node[ancestors.back()].open != 0))
            visible.push_back(i);
        ancestors.push_back(i);
    }
    return visible;
}

bool hasbranch(const zt_twinboxtree* tree, int n)
{
    // Nodes are stored depth first, so a first child can only be the very next node.
    return n + 1 < tree->nbnode && tree->node[n + 1].level > tree->node[n].level;
}

// Two spaces per level, the marker ("+" closed, "-" open, a space for a leaf), a space, the text.
void treeline(const zt_twinboxtree* tree, int n, char* line)
{
    const zt_twinboxselect& node = tree->node[n];
    line[0] = 0;
    for (int i = 0; i < node.level && zt_str_getsize(line) < 510; i++)
        zt_str_append(line, "  ");
    zt_str_append(line, !hasbranch(tree, n) ? "  " : node.open != 0 ? "- " : "+ ");
    zt_str_append(line, node.text);
}

// Writes one line for each visible node in the same order, which lets zt_winbox_treeselect turn a
// line number back into a node through the same vector.
zt_ttexteditor* treedocument(const zt_twinboxtree* tree, const std::vector<int>& visible)
{
    zt_ttexteditor* document = zt_winbox_texteditornew();
    char line[512];
    for (int n : visible) {
        treeline(tree, n, line);
        zt_winbox_texteditorinsertline(document, line, -1, -1, -1);
    }
    return document;
}

// Opens a closed branch; closes an open one with every branch inside it.
void toggle(zt_twinboxtree* tree, int n)
{
    zt_twinboxselect& node = tree->node[n];
    if (node.open == 0) {
        node.open = 1;
        return;
    }
    node.open = 0;
    // The descendants are the run of deeper nodes that follows; the first node of equal or smaller
    // depth ends it. Reopening the branch later shows only its direct children.
    for (int i = n + 1; i < tree->nbnode && tree->node[i].level > node.level; i++)
        tree->node[i].open = 0;
}
} // namespace

int zt_winbox_treeselect(zt_twinboxtree* tree, const char* title, int* id, char* text, int x, int y)
{
    int result;
    if (zt_plugin_runhook(ZT_PLUGIN_WINBOX_TREESELECTCB, &result, tree, title, 0, text, x, y)) {
        if (id != nullptr)
            *id = zt_plugin_callbackgetintparameter(2);
        return result;
    }
    if (!zt_winbox_isinstalled() || tree == nullptr || tree->nbnode == 0)
        return unchosen(id);
    // Done once, before the loop, so that the editor reopened after a toggle is not sent back to
    // the top.
    zt_winbox_texteditorsetstartupcursor(0, 0);
    for (;;) {
        const std::vector<int> visible = visiblenodes(tree);
        zt_ttexteditor* document = treedocument(tree, visible);
        const int answer = zt_winbox_texteditor(title, &document, x, y, 48, -1, 2);
        // The editor received the address of the pointer, so the document is freed through the
        // value it left there. A new one is built on each turn because a toggle changes the
        // visible lines.
        zt_winbox_texteditorfree(document);
        int column, line;
        zt_winbox_texteditorgetstartupcursor(&column, &line);
        if (answer != 1)
            return unchosen(id);
        // A position beyond the last node chooses nothing, and the tree is shown again.
        if (line < 0 || line >= static_cast<int>(visible.size()))
            continue;
        const int n = visible[static_cast<size_t>(line)];
        // The text starts after the indentation and the two-character marker. At depth 1 that is
        // column 4: a click there or further right chooses the node, while columns 0 to 3 open or
        // close it.
        if (column >= 2 * static_cast<int64_t>(tree->node[n].level) + 2)
            return deliver(tree->node[n], id, text);
        toggle(tree, n);
    }
}

int zt_winbox_closetreeselect(zt_twinboxtree* tree)
{
    int result;
    if (zt_plugin_runhook(ZT_PLUGIN_WINBOX_CLOSETREESELECTCB, &result, tree))
        return result;
    if (!zt_winbox_isinstalled() || tree == nullptr)
        return 0;
    // The nodes go first, since their pointer is stored in the tree. The caller's pointer is dead
    // afterwards.
    zt_array_freedebug(&tree->nbnode, reinterpret_cast<void**>(&tree->node), kFile, __LINE__);
    zt_mem_deallocdebug(tree, kFile, __LINE__);
    return 0;
}

// ---------------------------------------------------------------- script bindings

namespace {
using namespace zt_vekbindtemplates;
// A null result means that the script wants no text back; the functions that receive it test for
// that.
char* textargument(int index) { return static_cast<char*>(zt_vek_argumentvoid(index)); }
// The line comes from the calling binding, so what is passed on points to that binding and not to
// this helper.
zt_twinboxtree* treeargument(int line) { return zt_vek_requiredargument<zt_twinboxtree>(0, kFile, line); }

// Writes an entry's id, text and a third field into the arguments given; outside the array 0,
// an empty text and 0.
void writeentry(const zt_twinboxselect* entry, int idslot, int textslot, int otherslot, int other)
{
    zt_vek_setargumentint(idslot, entry != nullptr ? entry->id : 0);
    if (char* text = textargument(textslot))
        zt_str_copy(text, entry != nullptr ? entry->text : "");
    zt_vek_setargumentint(otherslot, entry != nullptr ? other : 0);
}

// Scripts may pass any index, so one out of range becomes null here, which writeentry turns into
// zeros and an empty text.
const zt_twinboxselect* cell(int count, zt_twinboxselect* cells, int index)
{
    return index >= 0 && index < count ? &cells[index] : nullptr;
}
} // namespace

int zt_gwinbox_addselect()
{
    zt_winbox_addselect(i(0), zt_tvekstringargument(1).text, i(2));
    return 0;
}

int zt_gwinbox_getnbselect() { return ptr_twinbox.nbselect; }

int zt_gwinbox_getselect()
{
    const zt_twinboxselect* entry = cell(ptr_twinbox.nbselect, ptr_twinbox.select, i(0));
    writeentry(entry, 1, 2, 3, entry != nullptr ? static_cast<int>(entry->color) : 0);
    return 0;
}

int zt_gwinbox_select()
{
    // The id is collected in a local and written to the script's argument after the run, so the
    // script gets 0 when nothing was chosen.
    int id = 0;
    const int result = zt_winbox_select(zt_tvekstringargument(0).text, &id, textargument(2), i(3), i(4), i(5));
    zt_vek_setargumentint(1, id);
    return result;
}

int zt_gwinbox_listselect()
{
    int id = 0;
    const int result = zt_winbox_listselect(&id, textargument(1), i(2), i(3), i(4));
    zt_vek_setargumentint(0, id);
    return result;
}

int zt_gwinbox_freeselect()
{
    zt_winbox_freeselect();
    return 0;
}

void* zt_gwinbox_createtreeselect() { return zt_winbox_createtreeselect(); }

int zt_gwinbox_addtreeselect()
{
    zt_twinboxtree* tree = treeargument(__LINE__);
    return tree != nullptr ? zt_winbox_addtreeselect(tree, i(1), zt_tvekstringargument(2).text, i(3)) : 0;
}

int zt_gwinbox_getnbtreeselect()
{
    const zt_twinboxtree* tree = treeargument(__LINE__);
    return tree != nullptr ? tree->nbnode : 0;
}

int zt_gwinbox_gettreeselect()
{
    zt_twinboxtree* tree = treeargument(__LINE__);
    if (tree == nullptr)
        return 0;
    const zt_twinboxselect* node = cell(tree->nbnode, tree->node, i(1));
    // Same layout as for the list, moved one argument on by the tree, with the depth in place of
    // the colour.
    writeentry(node, 2, 3, 4, node != nullptr ? node->level : 0);
    return 0;
}

int zt_gwinbox_treeselect()
{
    zt_twinboxtree* tree = treeargument(__LINE__);
    if (tree == nullptr)
        return 0;
    int id = 0;
    const int result = zt_winbox_treeselect(tree, zt_tvekstringargument(1).text, &id, textargument(3), i(4), i(5));
    zt_vek_setargumentint(2, id);
    return result;
}

int zt_gwinbox_closetreeselect()
{
    if (zt_twinboxtree* tree = treeargument(__LINE__))
        zt_winbox_closetreeselect(tree);
    return 0;
}
