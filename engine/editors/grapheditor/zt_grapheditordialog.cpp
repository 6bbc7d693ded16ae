// The graph editor's lists and property dialogs. Every dialog's controls are bound to the fields
// of the record it edits, so what the user types or picks is stored at once; its buttons pick a
// picture, take properties from another element or run the field editor on the element's field.
#include "engine/editors/grapheditor/zt_grapheditorwork.hpp"

#include "engine/core/zt_str.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/gui/zt_winboxevent.hpp"
#include "engine/gui/zt_winboxfield.hpp"
#include "engine/gui/zt_winboxressource.hpp"
#include "engine/gui/zt_winboxselect.hpp"
#include "engine/gui/zt_winboxwindow.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/platform/zt_keyboard.hpp"

namespace zt_grapheditorwork {
namespace {
constexpr int kSorted = 1;
constexpr int kClosed = -1;
// This limit is handed to the input controls for names and types of references, nodes, links and
// events; the graph's own name has the shorter limit below.
constexpr int kNameChars = 64;
constexpr int kGraphNameChars = 32;
constexpr int kNumberChars = 5;
constexpr int kPositionMin = -65536;
// This is the upper bound for positions as well as sizes, so an event's position ranges from
// -65536 to 65535 and its size from 0 to 65535.
constexpr int kSizeMax = 65535;
// Rows of the dialogs, in layout units.
constexpr int kRow0 = 2;
constexpr int kRow1 = 14;
// Rows are 12 units apart, and a dialog's height is the start of the row after its last one: two
// rows need 14 + 12 = 26, three need 26 + 12 = 38.
constexpr int kRow2 = 26;

template <typename Name>
int choose(const char* title, int count, Name name)
{
    // Entries are queued in array order, and callers use the result directly as an index into that
    // same array. A list that skipped or reordered entries here would make them pick the wrong
    // element.
    for (int i = 0; i < count; i++)
        zt_winbox_addselect(0, name(i), 0);
    return zt_winbox_select(title, nullptr, nullptr, -1, -1, kSorted);
}

zt_twbwindow* dialog(const char* title, int sizex, int sizey)
{
    // The client bitmap has to exist first because the window is built around it. Whoever calls
    // this ends the window with zt_winbox_windowkill.
    zt_tbitmap* client = zt_winbox_windowcreatebitmap(title, sizex, sizey, nullptr, zt_winbox_getcolor1(),
                                                      zt_winbox_getcolor2(), zt_winbox_getcolor3());
    return zt_winbox_windowcreate(title, client, nullptr, 0, -1, -1);
}

void button(zt_twbwindow* window, const char* name, int x, int y)
{
    // The one string serves as both the control's identifier and its caption. pressed() looks the
    // button up by that identifier, so rewording a button means changing its test in the loop too.
    zt_winbox_windowcreatebuttonressource(window, name, name, nullptr, x, y, 0, 0, 0);
}

void color(zt_twbwindow* window, int x, int y, int32_t* c)
{
    // The control receives the addresses of the four components, so the array must stay in place
    // until the window is killed. Component 0 is alpha, followed by red, green and blue.
    zt_winbox_windowcreatecolorressource(window, "Color", "Color", x, y, &c[0], &c[1], &c[2], &c[3], 0);
}

bool pressed(zt_twbwindow* window, const char* name) { return zt_winbox_windowtestressource(window, name) != 0; }

// One step of the window: false once it was closed.
bool step(zt_twbwindow* window)
{
    int x = 0;
    int y = 0;
    return zt_winbox_windowtest(window, &x, &y) != kClosed;
}

// The field editor on an element's field. A field left with no key, graph or text is freed, so
// the element then has none; the next run starts on a new empty field.
void editfield(zt_tfield** field, const char* title)
{
    // The result goes back into the element's pointer below, so an element without a field can
    // gain one here and an emptied one can lose it.
    zt_tfield* edited = zt_winbox_field(*field, title, nullptr, -1, -1);
    // All three parts must be missing before the field is dropped; a field with no keys but with a
    // graph or a text is kept.
    if (edited != nullptr && zt_field_getnbkey(edited) == 0 && zt_field_getgrapheditor(edited) == nullptr &&
        zt_field_gettexteditor(edited) == nullptr) {
        zt_field_free(edited);
        edited = nullptr;
    }
    *field = edited;
}

void copycolor(int32_t* to, const int32_t* from)
{
    for (int i = 0; i < 4; i++)
        to[i] = from[i];
}

// The node and link dialogs share their name and type rows and the row of buttons after the
// colour, which stands first in the link's third row.
zt_twbwindow* elementdialog(char* name, char* type, int32_t* c, bool picture)
{
    zt_twbwindow* window = dialog("Property", 300, 38);
    zt_winbox_windowcreatecharinputressource(window, "Name", "Name", 2, kRow0, kNameChars, name, 0);
    zt_winbox_windowcreatecharinputressource(window, "Type", "Type", 2, kRow1, kNameChars, type, 0);
    int x = 2;
    if (picture) {
        // The picture button shifts the rest of the row by 40. With it the colour stands at 42 and
        // Import, Copy and Field at 82, 122 and 162; without it they stand at 2, 42, 82 and 122.
        button(window, "Bitmap", x, kRow2);
        x += 40;
    }
    color(window, x, kRow2, c);
    button(window, "Import", x + 40, kRow2);
    button(window, "Copy", x + 80, kRow2);
    button(window, "Field", x + 120, kRow2);
    return window;
}

void importref(zt_tgrapheditor* graph, char* type, int32_t* c, zt_tfield** field, int32_t* bitmap)
{
    // A negative choice leaves the element entirely as it was, since nothing has been written yet.
    const int r = chooseref(graph);
    if (r < 0)
        return;
    const zt_tgrapheditorref& ref = graph->ref[r];
    // The reference's name becomes the element's type, not its name. That type ties the element to
    // the reference when zt_grapheditor_updatereference runs on the dialog's next turn.
    zt_str_copy(type, ref.name);
    copycolor(c, ref.color);
    // Links carry no picture, so their dialog passes null here.
    if (bitmap != nullptr)
        *bitmap = ref.bitmap;
    replacefield(field, ref.field);
}
} // namespace

int choosebitmap(zt_tgrapheditor* graph, const char* title)
{
    return choose(title, graph->nbbitmap, [graph](int i) { return zt_bitmap_getname(graph->bitmaps[i]); });
}

int chooseref(zt_tgrapheditor* graph)
{
    return choose("Select reference", graph->nbref, [graph](int i) { return graph->ref[i].name; });
}

int choosenode(zt_tgrapheditor* graph)
{
    return choose("Select node", graph->nbnode, [graph](int i) { return graph->node[i].name; });
}

int chooselink(zt_tgrapheditornode* node)
{
    // The result counts within this node's links, so it means nothing without the node it came
    // from.
    return choose("Select link", node->nblink, [node](int i) { return node->link[i].name; });
}

void replacefield(zt_tfield** field, zt_tfield* from)
{
    // The copy is made before the old field is freed because both may be the same field, as when a
    // node is chosen as its own source. Freeing first would copy from released memory. The element
    // owns the copy, so later edits do not reach the source.
    zt_tfield* copy = zt_field_copy(from);
    zt_field_free(*field);
    *field = copy;
}

void propertygraph(zt_tgrapheditor* graph)
{
    zt_twbwindow* window = dialog("Property", 152, 42);
    zt_winbox_windowcreatecharinputressource(window, "Grapheditorname", "Name", 2, kRow0, kGraphNameChars, graph->name,
                                             0);
    color(window, 2, kRow1, graph->color);
    button(window, "Bitmap", 42, kRow1);
    // The checkbox is given the tiny-node flag and the whole flags word. The cast is needed
    // because the word is unsigned; C++ allows access through the signed type of the same size.
    zt_winbox_windowcreatecheckboxressource(window, "Tinynode", "Tinynode", 82, kRow1, ZT_GRAPHEDITOR_TINYNODE, 0,
                                            reinterpret_cast<int32_t*>(&graph->flags), 0);
    zt_winbox_windowcreatelineressource(window, "Line0", "", 1, kRow2, 149, 0);
    button(window, "Close", 122, kRow2 + 3);
    for (;;) {
        zt_keyboard_inkey();
        // The result is stored even when negative, and an index of -1 stands for no picture.
        if (pressed(window, "Bitmap"))
            graph->bitmap = choosebitmap(graph, "Select bitmap");
        if (pressed(window, "Close"))
            break;
        zt_winbox_windowdisplay(window);
        if (!step(window))
            break;
    }
    zt_winbox_windowkill(window);
}

void propertyref(zt_tgrapheditor* graph, int index)
{
    // This refers into the graph's array, as do the pointers given to the controls, so the array
    // must not be reallocated while the dialog is open.
    zt_tgrapheditorref& ref = graph->ref[index];
    zt_twbwindow* window = dialog("Property", 300, 26);
    zt_winbox_windowcreatecharinputressource(window, "Type", "Type", 2, kRow0, kNameChars, ref.name, 0);
    button(window, "Bitmap", 2, kRow1);
    color(window, 42, kRow1, ref.color);
    button(window, "Copy field", 82, kRow1);
    button(window, "Edit field", 142, kRow1);
    do {
        zt_winbox_windowdisplay(window);
        if (pressed(window, "Bitmap"))
            ref.bitmap = choosebitmap(graph, "Select bitmap");
        if (pressed(window, "Copy field")) {
            const int other = chooseref(graph);
            // Choosing the reference being edited would only replace its field with a copy of
            // itself, so it is skipped.
            if (other >= 0 && other != index)
                replacefield(&ref.field, graph->ref[other].field);
        }
        if (pressed(window, "Edit field"))
            editfield(&ref.field, "Edit field");
    } while (step(window));
    zt_winbox_windowkill(window);
    // Elements of this type take over the edited values here, once the dialog has closed, and not
    // while the user is still changing them.
    zt_grapheditor_updatereference(graph);
}

void propertynode(zt_tgrapheditor* graph, int index)
{
    zt_tgrapheditornode& node = graph->node[index];
    zt_twbwindow* window = elementdialog(node.name, node.type, node.color, true);
    do {
        // A node of a reference's type keeps that reference's colour, picture and keys.
        zt_grapheditor_updatereference(graph);
        zt_winbox_windowdisplay(window);
        // For a node whose type matches a reference, a picture picked here gives way to the
        // reference's at the start of the next turn.
        if (pressed(window, "Bitmap"))
            node.bitmap = choosebitmap(graph, "Select bitmap");
        if (pressed(window, "Import"))
            importref(graph, node.type, node.color, &node.field, &node.bitmap);
        if (pressed(window, "Copy")) {
            const int other = choosenode(graph);
            if (other >= 0) {
                const zt_tgrapheditornode& from = graph->node[other];
                // Type, colour, picture and field are taken over; the node keeps its own name,
                // position and links.
                zt_str_copy(node.type, from.type);
                copycolor(node.color, from.color);
                node.bitmap = from.bitmap;
                replacefield(&node.field, from.field);
            }
        }
        if (pressed(window, "Field"))
            editfield(&node.field, "Field");
    } while (step(window));
    zt_winbox_windowkill(window);
}

void propertylink(zt_tgrapheditor* graph, int nodeindex, int index)
{
    zt_tgrapheditorlink& link = graph->node[nodeindex].link[index];
    zt_twbwindow* window = elementdialog(link.name, link.type, link.color, false);
    do {
        zt_grapheditor_updatereference(graph);
        zt_winbox_windowdisplay(window);
        if (pressed(window, "Import"))
            importref(graph, link.type, link.color, &link.field, nullptr);
        if (pressed(window, "Copy")) {
            const int other = choosenode(graph);
            // The source is picked in two steps, node first and then one of its links. If no node
            // is chosen, k becomes -1 and the second list does not open.
            const int k = other >= 0 ? chooselink(&graph->node[other]) : -1;
            if (k >= 0) {
                const zt_tgrapheditorlink& from = graph->node[other].link[k];
                // The link's name and target stay untouched, so copying changes how it looks and
                // what it holds but not where it leads.
                zt_str_copy(link.type, from.type);
                copycolor(link.color, from.color);
                replacefield(&link.field, from.field);
            }
        }
        if (pressed(window, "Field"))
            editfield(&link.field, "Field");
    } while (step(window));
    zt_winbox_windowkill(window);
}

void propertyevent(zt_tgrapheditor* graph, int index)
{
    // The result is dereferenced at once, so index must name an existing event.
    zt_tgrapheditorevent& event = *zt_grapheditor_getindexedevent(graph, index);
    zt_twbwindow* window = dialog("Event property", 300, 38);
    zt_winbox_windowcreatecharinputressource(window, "Name", "Name", 2, kRow0, kNameChars, event.name, 0);
    color(window, 2, kRow1, event.color);
    zt_winbox_windowcreateintinputressource(window, "Posx", "Posx", 42, kRow1, kNumberChars, kPositionMin, kSizeMax,
                                            &event.x, 0);
    zt_winbox_windowcreateintinputressource(window, "Posy", "Posy", 102, kRow1, kNumberChars, kPositionMin, kSizeMax,
                                            &event.y, 0);
    zt_winbox_windowcreateintinputressource(window, "Sizex", "Sizex", 162, kRow1, kNumberChars, 0, kSizeMax,
                                            &event.sizex, 0);
    zt_winbox_windowcreateintinputressource(window, "Sizey", "Sizey", 222, kRow1, kNumberChars, 0, kSizeMax,
                                            &event.sizey, 0);
    zt_winbox_windowcreatelineressource(window, "Line0", "", 1, kRow2, 297, 0);
    button(window, "Bitmap", 2, kRow2 + 3);
    button(window, "Field", 42, kRow2 + 3);
    button(window, "Close", 270, kRow2 + 3);
    for (;;) {
        zt_keyboard_inkey();
        if (pressed(window, "Bitmap")) {
            event.bitmap = choosebitmap(graph, "Select bitmap");
            zt_tbitmap* picture = zt_grapheditor_getindexedbitmap(graph, event.bitmap);
            // A picked picture sets the event to the picture's own size, because the display
            // stretches the picture over the event's box. A 200 by 100 picture thus gives a 200 by
            // 100 box and is drawn unscaled. Sizes typed afterwards stand until another picture is
            // picked; without a picture the size is left alone.
            if (picture != nullptr) {
                event.sizex = zt_bitmap_getsizex(picture);
                event.sizey = zt_bitmap_getsizey(picture);
            }
        }
        if (pressed(window, "Field"))
            editfield(&event.field, "Field");
        // Leaving here skips the remaining display and window test, and both ways out of the loop
        // meet at the single windowkill below.
        if (pressed(window, "Close"))
            break;
        zt_winbox_windowdisplay(window);
        if (!step(window))
            break;
    }
    zt_winbox_windowkill(window);
}
} // namespace zt_grapheditorwork
