// The graph editor: the graph drawn over the whole screen under a menu bar of document commands,
// nodes dragged with the left button (or the whole graph, from empty canvas), and the canvas
// tools on a popup menu under the right button. There is no undo and nothing is saved on exit.
#include "engine/editors/grapheditor/zt_grapheditorwork.hpp"

#include "engine/editors/painttool/zt_skeno.hpp"
#include "engine/gui/zt_winboxdialog.hpp"
#include "engine/gui/zt_winboxmenu.hpp"
#include "engine/gui/zt_winboxshell.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/platform/zt_mouse.hpp"

using namespace zt_grapheditorwork;

namespace {
constexpr int kPressed = 1;
constexpr int kNone = -1;

// A menu bar command; it may replace the graph.
struct tcommand
{
    const char* title;
    const char* item;
    void (*run)(zt_tgrapheditor*& graph);
};

void filenew(zt_tgrapheditor*& graph)
{
    ptr_tglobalgrapheditor[0] = 0;
    zt_grapheditor_free(graph);
    graph = zt_grapheditor_new();
}

// A load that gives no graph leaves a new empty one: the old graph is gone either way.
void fileload(zt_tgrapheditor*& graph)
{
    zt_grapheditor_free(graph);
    graph = zt_grapheditor_editorload();
    if (graph == nullptr)
        graph = zt_grapheditor_new();
}

void refinsert(zt_tgrapheditor*& graph)
{
    zt_grapheditor_insertref(graph);
    propertyref(graph, graph->nbref - 1);
}

void refdelete(zt_tgrapheditor*& graph)
{
    while (graph->nbref > 0) {
        const int r = chooseref(graph);
        if (r < 0)
            return;
        zt_grapheditor_deleteref(graph, r);
    }
}

void refcopy(zt_tgrapheditor*& graph)
{
    const int r = chooseref(graph);
    if (r < 0)
        return;
    zt_grapheditor_insertref(graph);
    zt_tgrapheditorref& copy = graph->ref[graph->nbref - 1];
    const zt_tgrapheditorref& from = graph->ref[r];
    zt_tfield* field = copy.field;
    copy = from;
    copy.field = field;
    replacefield(&copy.field, from.field);
    propertyref(graph, graph->nbref - 1);
}

void refproperty(zt_tgrapheditor*& graph)
{
    const int r = chooseref(graph);
    if (r >= 0)
        propertyref(graph, r);
}

void bitmapdelete(zt_tgrapheditor*& graph)
{
    for (int b = choosebitmap(graph, "Select bitmap to delete"); b >= 0;
         b = choosebitmap(graph, "Select bitmap to delete"))
        zt_grapheditor_deletebitmap(graph, b);
}

// The paint tool edits a copy; the picture it hands back takes the place of the old one at the
// end of the list (or of a picture with its name), and what showed the old one shows none.
void bitmapedit(zt_tgrapheditor*& graph)
{
    for (int b = choosebitmap(graph, "Select bitmap"); b >= 0; b = choosebitmap(graph, "Select bitmap")) {
        zt_tbitmap* edited = zt_skeno_main(zt_bitmap_copy(graph->bitmaps[b]));
        zt_grapheditor_deletebitmap(graph, b);
        zt_grapheditor_insertbitmap(graph, edited);
    }
}

const tcommand kCommands[] = {
    {"File", "New", filenew},
    {"File", "Load", fileload},
    {"File", "Save", [](zt_tgrapheditor*& g) { zt_grapheditor_editorsave(g); }},
    {"File", "Save as", [](zt_tgrapheditor*& g) { zt_grapheditor_editorsaveas(g); }},
    {"File", "Property", [](zt_tgrapheditor*& g) { propertygraph(g); }},
    {"File", "--------------", nullptr},
    {"File", "Exit", nullptr},
    {"Refernc", "Insert", refinsert},
    {"Refernc", "Delete", refdelete},
    {"Refernc", "Copy", refcopy},
    {"Refernc", "Free all", [](zt_tgrapheditor*& g) { zt_grapheditor_freeref(g); }},
    {"Refernc", "Property", refproperty},
    {"Bitmap", "Insert", [](zt_tgrapheditor*& g) { zt_grapheditor_insertbitmap(g, zt_skeno_load()); }},
    {"Bitmap", "Delete", bitmapdelete},
    {"Bitmap", "Edit", bitmapedit},
    {"Plugin", "Load", [](zt_tgrapheditor*&) { zt_winbox_getshell().pluginload(); }},
    {"Plugin", "Close", [](zt_tgrapheditor*&) { zt_winbox_getshell().pluginclose(); }},
    {"Plugin", "Launch", [](zt_tgrapheditor*&) { zt_winbox_getshell().pluginlaunch("", nullptr, nullptr, nullptr); }},
};

zt_twinboxmenu* createmenu()
{
    zt_twinboxmenu* menu = zt_winbox_createmenu();
    for (const tcommand& command : kCommands)
        zt_winbox_addmenu(menu, command.title, command.item);
    return menu;
}

// Runs the command picked in the menu bar; false when the user confirmed File "Exit".
bool runcommand(zt_twinboxmenu* menu, int picked, zt_tgrapheditor*& graph)
{
    if (picked == zt_winbox_getmenu(menu, "File", "Exit"))
        return zt_winbox_request("Do you want to quit graph editor?", -1, -1) != 0;
    for (const tcommand& command : kCommands)
        if (command.run != nullptr && picked == zt_winbox_getmenu(menu, command.title, command.item))
            command.run(graph);
    return true;
}

// While the left button is held, the node under the press (or every node, from empty canvas)
// moves with the pointer; then the moved nodes are put on the grid.
void drag(const tscreen& screen)
{
    zt_tgrapheditor* graph = screen.graph;
    const int node = nodeat(graph, zt_mouse_getposx(), zt_mouse_getposy() - ZT_GRAPHEDITOR_CANVASY);
    const int first = node >= 0 ? node : 0;
    const int last = node >= 0 ? node + 1 : graph->nbnode;
    while (zt_mouse_getleftbutton() != 0) {
        for (int n = first; n < last; n++) {
            graph->node[n].x += zt_mouse_getdeltax();
            graph->node[n].y += zt_mouse_getdeltay();
        }
        drawframe(screen);
    }
    for (int n = first; n < last; n++)
        snapnode(graph, n);
}
} // namespace

zt_tgrapheditor* zt_grapheditor_launch(zt_tgrapheditor* graph)
{
    ptr_tglobalgrapheditor[0] = 0;
    if (graph == nullptr)
        graph = zt_grapheditor_new();
    zt_twinboxmenu* menu = createmenu();
    zt_twinboxmenu* popup = createpopup();
    for (;;) {
        zt_grapheditor_display(graph);
        zt_winbox_drawmenu(menu);
        const int picked = zt_winbox_menu(menu);
        if (picked != kNone && !runcommand(menu, picked, graph))
            break;
        if (zt_mouse_getleftbutton() == kPressed)
            drag({graph, menu});
        if (zt_mouse_getrightbutton() == kPressed) {
            const int x = zt_mouse_getposx();
            const int y = zt_mouse_getposy();
            runtool({graph, menu}, zt_winbox_rollmenu(popup, 0, x, y), x, y);
        }
    }
    zt_winbox_freemenu(popup);
    zt_winbox_freemenu(menu);
    return graph;
}

zt_tgrapheditor* zt_grapheditor_editfield(zt_tgrapheditor* graph)
{
    graph = zt_grapheditor_launch(graph != nullptr ? graph : zt_grapheditor_new());
    if (zt_grapheditor_getnbnode(graph) == 0 && zt_grapheditor_getnbbitmap(graph) == 0 &&
        zt_grapheditor_getnbref(graph) == 0) {
        zt_grapheditor_free(graph);
        return nullptr;
    }
    return graph;
}
