// What the graph editor's files share among themselves: the lists the user chooses from, the
// property dialogs, the canvas tools of the popup menu and the frame that waiting loops show.
// Elements are passed by index, because appending to an array may move it.
#pragma once
#include "engine/editors/grapheditor/zt_grapheditor.hpp"

struct zt_twinboxmenu;

namespace zt_grapheditorwork {
// Lists: the entries in array order, shown sorted by text; the chosen array index, or -1 when
// cancelled or empty (then nothing is shown).
int choosebitmap(zt_tgrapheditor* graph, const char* title);
int chooseref(zt_tgrapheditor* graph);
int choosenode(zt_tgrapheditor* graph);
int chooselink(zt_tgrapheditornode* node);

// The property dialogs, each editing one element in place until its window is closed.
void propertygraph(zt_tgrapheditor* graph);
// Applies the references to the graph when it closes.
void propertyref(zt_tgrapheditor* graph, int ref);
void propertynode(zt_tgrapheditor* graph, int node);
void propertylink(zt_tgrapheditor* graph, int node, int link);
void propertyevent(zt_tgrapheditor* graph, int event);
// A copy of a reference's or element's field replacing what the element had (made before the old
// one is freed, so that an element may take its own).
void replacefield(zt_tfield** field, zt_tfield* from);

// The editor's screen: the graph and the menu bar, then the pointer on a shown frame.
struct tscreen
{
    zt_tgrapheditor* graph;
    zt_twinboxmenu* menu;
};
void drawframe(const tscreen& screen);
// Snaps a dragged node to the 8-pixel grid unless nodes are tiny.
void snapnode(zt_tgrapheditor* graph, int node);
// The first node whose box holds the canvas point, else -1.
int nodeat(zt_tgrapheditor* graph, int x, int y);

// The popup menu of the canvas tools, and the tool of its item id (a result of
// zt_winbox_rollmenu) run at the popup point (screen coordinates).
zt_twinboxmenu* createpopup();
void runtool(const tscreen& screen, int item, int x, int y);
} // namespace zt_grapheditorwork
