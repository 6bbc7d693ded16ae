// The canvas tools of the graph editor's popup menu: each acts on what lies under the right
// click that opened the menu (the popup point), on a rectangle drawn from it, or on a new
// element placed there. Waiting loops redraw the screen once per input read and end at a fresh
// press of the left button.
#include "engine/editors/grapheditor/zt_grapheditorwork.hpp"

#include <algorithm>
#include <iterator>
#include <vector>

#include "engine/core/zt_str.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/gui/zt_winboxmenu.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/platform/zt_mouse.hpp"
#include "engine/render3d/zt_eng3dangle.hpp"

namespace zt_grapheditorwork {
namespace {
constexpr int kPressed = 1;
constexpr int kOpaque = 255;
constexpr int kGrid = 8;
// A link's hit spot is the middle of the link between full-size nodes, on the screen.
constexpr int kMiddleX = 64;
constexpr int kMiddleY = 28;
constexpr float kHitDistance = 10.0f;

int canvasy(int screeny) { return screeny - ZT_GRAPHEDITOR_CANVASY; }
bool fresh() { return zt_mouse_getleftbutton() == kPressed; }

// The canvas position v put on the grid: v + 4 with its three low bits cleared.
int ongrid(int v) { return int(uint32_t(v + kGrid / 2) & ~uint32_t(kGrid - 1)); }

// One frame: the graph, the menu bar, what overlay draws, then the pointer on the shown frame,
// which reads the next input.
template <typename Overlay>
void frame(const tscreen& screen, Overlay overlay)
{
    zt_grapheditor_display(screen.graph);
    zt_winbox_drawmenu(screen.menu);
    overlay();
    zt_mouse_displaydynamic();
}

// A line on the screen in the colour opposite to the background.
void opposite(const zt_tgrapheditor* graph, int x1, int y1, int x2, int y2)
{
    zt_screen_drawline(float(x1), float(y1), float(x2), float(y2), kOpaque, 255 - graph->color[1],
                       255 - graph->color[2], 255 - graph->color[3], 0, kOpaque, kOpaque, kOpaque, kOpaque);
}

// Adds the pointer's motion of every input read through move(dx, dy) until a fresh press.
template <typename Move>
void follow(const tscreen& screen, Move move)
{
    for (;;) {
        frame(screen, [] {});
        if (fresh())
            return;
        move(zt_mouse_getdeltax(), zt_mouse_getdeltay());
    }
}

struct trect
{
    int x0, y0, x1, y1; // screen coordinates, (x0, y0) the top-left corner
    // Whole box inside, the far edges strictly.
    bool holds(int x, int y, int sizex, int sizey) const
    {
        return x0 <= x && canvasy(y0) <= y && x + sizex < x1 && y + sizey < canvasy(y1);
    }
};

// A rectangle from the popup point to the pointer, shown as four lines until a fresh press.
trect selectrect(const tscreen& screen, int ax, int ay)
{
    for (;;) {
        const int mx = zt_mouse_getposx();
        const int my = zt_mouse_getposy();
        frame(screen, [&] {
            opposite(screen.graph, ax, ay, mx, ay);
            opposite(screen.graph, ax, ay, ax, my);
            opposite(screen.graph, mx, my, mx, ay);
            opposite(screen.graph, mx, my, ax, my);
        });
        if (fresh())
            break;
    }
    const int mx = zt_mouse_getposx();
    const int my = zt_mouse_getposy();
    return {std::min(ax, mx), std::min(ay, my), std::max(ax, mx), std::max(ay, my)};
}

std::vector<int> nodesin(zt_tgrapheditor* graph, const trect& r)
{
    std::vector<int> inside;
    const int w = zt_grapheditor_getglobalnodesizex(graph);
    const int h = zt_grapheditor_getglobalnodesizey(graph);
    for (int n = 0; n < graph->nbnode; n++)
        if (r.holds(graph->node[n].x, graph->node[n].y, w, h))
            inside.push_back(n);
    return inside;
}

void movenodes(const tscreen& screen, const std::vector<int>& nodes)
{
    zt_tgrapheditor* graph = screen.graph;
    follow(screen, [&](int dx, int dy) {
        for (int n : nodes) {
            graph->node[n].x += dx;
            graph->node[n].y += dy;
        }
    });
    for (int n : nodes)
        snapnode(graph, n);
}

bool onnode(zt_tgrapheditor* graph, int n, int x, int y)
{
    const zt_tgrapheditornode& node = graph->node[n];
    return node.x <= x && x < node.x + zt_grapheditor_getglobalnodesizex(graph) && node.y <= y &&
           y < node.y + zt_grapheditor_getglobalnodesizey(graph);
}

int eventat(zt_tgrapheditor* graph, int x, int y)
{
    for (int i = 0; i < zt_grapheditor_getnbevent(graph); i++) {
        const zt_tgrapheditorevent& e = *zt_grapheditor_getindexedevent(graph, i);
        if (e.x <= x && x < e.x + e.sizex && e.y <= y && y < e.y + e.sizey)
            return i;
    }
    return -1;
}

// Appends a copy of node n without links; the copy's index.
int copynode(zt_tgrapheditor* graph, int n)
{
    zt_grapheditor_insertnode(graph);
    const int copy = graph->nbnode - 1;
    zt_tgrapheditornode& to = graph->node[copy];
    const zt_tgrapheditornode& from = graph->node[n];
    zt_str_copy(to.name, from.name);
    zt_str_copy(to.type, from.type);
    to.x = from.x;
    to.y = from.y;
    for (int i = 0; i < 4; i++)
        to.color[i] = from.color[i];
    to.bitmap = from.bitmap;
    replacefield(&to.field, from.field);
    return copy;
}

// The event's size follows the pointer until a fresh press; then a negative size is turned into
// a positive one by moving the corner.
void drawevent(const tscreen& screen, int index)
{
    zt_tgrapheditor* g = screen.graph;
    for (;;) {
        frame(screen, [] {});
        zt_tgrapheditorevent& e = *zt_grapheditor_getindexedevent(g, index);
        e.sizex = zt_mouse_getposx() - e.x;
        e.sizey = canvasy(zt_mouse_getposy()) - e.y;
        if (fresh())
            break;
    }
    zt_tgrapheditorevent& e = *zt_grapheditor_getindexedevent(g, index);
    if (e.sizex < 0) {
        e.x += e.sizex;
        e.sizex = -e.sizex;
    }
    if (e.sizey < 0) {
        e.y += e.sizey;
        e.sizey = -e.sizey;
    }
}

void moveevents(const tscreen& screen, const std::vector<int>& events)
{
    follow(screen, [&](int dx, int dy) {
        for (int i : events) {
            zt_tgrapheditorevent& e = *zt_grapheditor_getindexedevent(screen.graph, i);
            e.x += dx;
            e.y += dy;
        }
    });
}

// ---------------------------------------------------------------------------------------------
// The tools, given the screen and the popup point (ax, ay) on the screen.

using ttool = void (*)(const tscreen&, int ax, int ay);

void createnode(const tscreen& s, int ax, int ay)
{
    zt_grapheditor_insertnode(s.graph);
    const int n = s.graph->nbnode - 1;
    s.graph->node[n].x = ongrid(ax);
    s.graph->node[n].y = ongrid(canvasy(ay));
    propertynode(s.graph, n);
}

void deletenode(const tscreen& s, int ax, int ay)
{
    zt_grapheditor_deletenode(s.graph, nodeat(s.graph, ax, canvasy(ay)));
}

void selectdelete(const tscreen& s, int ax, int ay)
{
    const std::vector<int> inside = nodesin(s.graph, selectrect(s, ax, ay));
    for (auto n = inside.rbegin(); n != inside.rend(); ++n)
        zt_grapheditor_deletenode(s.graph, *n);
}

void move(const tscreen& s, int ax, int ay)
{
    const int n = nodeat(s.graph, ax, canvasy(ay));
    if (n >= 0)
        movenodes(s, {n});
}

void selectmove(const tscreen& s, int ax, int ay) { movenodes(s, nodesin(s.graph, selectrect(s, ax, ay))); }

void copy(const tscreen& s, int ax, int ay)
{
    const int n = nodeat(s.graph, ax, canvasy(ay));
    if (n < 0)
        return;
    const int c = copynode(s.graph, n);
    movenodes(s, {c});
    propertynode(s.graph, c);
}

// The copies stand in the node array in the reverse order of the nodes they copy.
void selectcopy(const tscreen& s, int ax, int ay)
{
    std::vector<int> nodes = nodesin(s.graph, selectrect(s, ax, ay));
    for (auto n = nodes.rbegin(); n != nodes.rend(); ++n)
        *n = copynode(s.graph, *n);
    movenodes(s, nodes);
}

void copyref(const tscreen& s, int ax, int ay)
{
    const int n = nodeat(s.graph, ax, canvasy(ay));
    const int r = n >= 0 ? chooseref(s.graph) : -1;
    if (r < 0)
        return;
    zt_tgrapheditornode& node = s.graph->node[n];
    const zt_tgrapheditorref& ref = s.graph->ref[r];
    zt_str_copy(node.type, ref.name);
    for (int i = 0; i < 4; i++)
        node.color[i] = ref.color[i];
    node.bitmap = ref.bitmap;
    replacefield(&node.field, ref.field);
}

// The first link of a node whose hit spot lies within 10 pixels of the point, or -1.
int linkat(zt_tgrapheditor* graph, int n, int ax, int ay)
{
    const zt_tgrapheditornode& node = graph->node[n];
    for (int k = 0; k < node.nblink; k++) {
        const zt_tgrapheditornode* end = zt_grapheditor_getindexednode(graph, node.link[k].target);
        if (end == nullptr)
            continue;
        const float dx = float(ax - (((node.x + end->x) >> 1) + kMiddleX));
        const float dy = float(ay - (((node.y + end->y) >> 1) + kMiddleY));
        if (zt_eng3d_fastsqrt(dx * dx + dy * dy) <= kHitDistance)
            return k;
    }
    return -1;
}

// The node under the point gets its dialog; before it, every node's first link whose hit spot
// is near gets its own.
void property(const tscreen& s, int ax, int ay)
{
    for (int n = 0; n < s.graph->nbnode; n++) {
        if (onnode(s.graph, n, ax, canvasy(ay))) {
            propertynode(s.graph, n);
            return;
        }
        const int k = linkat(s.graph, n, ax, ay);
        if (k >= 0)
            propertylink(s.graph, n, k);
    }
}

void link(const tscreen& s, int ax, int ay)
{
    const int source = nodeat(s.graph, ax, canvasy(ay));
    if (source < 0)
        return;
    const int cx = s.graph->node[source].x + (zt_grapheditor_getglobalnodesizex(s.graph) >> 1);
    const int cy = s.graph->node[source].y + (zt_grapheditor_getglobalnodesizey(s.graph) >> 1) + ZT_GRAPHEDITOR_CANVASY;
    do {
        const int mx = zt_mouse_getposx();
        const int my = zt_mouse_getposy();
        frame(s, [&] { opposite(s.graph, cx, cy, mx, my); });
    } while (!fresh());
    for (int n = 0; n < s.graph->nbnode; n++) {
        if (n == source || !onnode(s.graph, n, zt_mouse_getposx(), canvasy(zt_mouse_getposy())))
            continue;
        zt_grapheditor_nodeinsertlink(s.graph, &s.graph->node[source], n);
        propertylink(s.graph, source, s.graph->node[source].nblink - 1);
        return;
    }
}

void unlink(const tscreen& s, int ax, int ay)
{
    const int n = nodeat(s.graph, ax, canvasy(ay));
    if (n >= 0)
        zt_grapheditor_nodedeletelink(&s.graph->node[n], chooselink(&s.graph->node[n]));
}

void linkproperty(const tscreen& s, int ax, int ay)
{
    const int n = nodeat(s.graph, ax, canvasy(ay));
    const int k = n >= 0 ? chooselink(&s.graph->node[n]) : -1;
    if (k >= 0)
        propertylink(s.graph, n, k);
}

void createevent(const tscreen& s, int ax, int ay)
{
    zt_grapheditor_insertevent(s.graph);
    const int e = zt_grapheditor_getnbevent(s.graph) - 1;
    zt_grapheditor_eventsetpos(zt_grapheditor_getindexedevent(s.graph, e), ax, canvasy(ay));
    drawevent(s, e);
    propertyevent(s.graph, e);
}

void deleteevent(const tscreen& s, int ax, int ay)
{
    zt_grapheditor_deleteevent(s.graph, eventat(s.graph, ax, canvasy(ay)));
}

void editevent(const tscreen& s, int ax, int ay)
{
    const int e = eventat(s.graph, ax, canvasy(ay));
    if (e < 0)
        return;
    do {
        zt_winbox_drawmenu(s.menu);
        zt_mouse_displaydynamic();
    } while (!fresh());
    zt_grapheditor_eventsetpos(zt_grapheditor_getindexedevent(s.graph, e), zt_mouse_getposx(),
                               canvasy(zt_mouse_getposy()));
    drawevent(s, e);
}

void moveevent(const tscreen& s, int ax, int ay)
{
    const int e = eventat(s.graph, ax, canvasy(ay));
    if (e >= 0)
        moveevents(s, {e});
}

void selectmoveevent(const tscreen& s, int ax, int ay)
{
    const trect r = selectrect(s, ax, ay);
    std::vector<int> inside;
    for (int i = 0; i < zt_grapheditor_getnbevent(s.graph); i++) {
        const zt_tgrapheditorevent& e = *zt_grapheditor_getindexedevent(s.graph, i);
        if (r.holds(e.x, e.y, e.sizex, e.sizey))
            inside.push_back(i);
    }
    moveevents(s, inside);
}

void copyevent(const tscreen& s, int ax, int ay)
{
    const int e = eventat(s.graph, ax, canvasy(ay));
    if (e < 0)
        return;
    zt_grapheditor_insertevent(s.graph);
    const int c = zt_grapheditor_getnbevent(s.graph) - 1;
    zt_tgrapheditorevent& to = *zt_grapheditor_getindexedevent(s.graph, c);
    const zt_tgrapheditorevent& from = *zt_grapheditor_getindexedevent(s.graph, e);
    zt_tfield* field = to.field;
    to = from;
    to.field = field;
    replacefield(&to.field, from.field);
    moveevents(s, {c});
    propertyevent(s.graph, c);
}

void eventproperty(const tscreen& s, int ax, int ay)
{
    const int e = eventat(s.graph, ax, canvasy(ay));
    if (e >= 0)
        propertyevent(s.graph, e);
}

struct titem
{
    const char* text;
    ttool tool; // null for a separator
};

constexpr const char kSeparator[] = "--------------";
const titem kItems[] = {
    {"Create node", createnode},
    {"Delete node", deletenode},
    {"Select & delet", selectdelete},
    {"Move", move},
    {"Select & move", selectmove},
    {"Copy", copy},
    {"Select & copy", selectcopy},
    {"Copy ref", copyref},
    {"Property", property},
    {kSeparator, nullptr},
    {"Link", link},
    {"Unlink", unlink},
    {"Link property", linkproperty},
    {kSeparator, nullptr},
    {"Create event", createevent},
    {"Delete event", deleteevent},
    {"Edit event", editevent},
    {"Move event", moveevent},
    {"Sel&move event", selectmoveevent},
    {"Copy event", copyevent},
    {"Event property", eventproperty},
};
} // namespace

void drawframe(const tscreen& screen)
{
    frame(screen, [] {});
}

void snapnode(zt_tgrapheditor* graph, int node)
{
    if (zt_grapheditor_istinynode(graph) != 0)
        return;
    graph->node[node].x = ongrid(graph->node[node].x);
    graph->node[node].y = ongrid(graph->node[node].y);
}

int nodeat(zt_tgrapheditor* graph, int x, int y)
{
    for (int n = 0; n < graph->nbnode; n++)
        if (onnode(graph, n, x, y))
            return n;
    return -1;
}

zt_twinboxmenu* createpopup()
{
    zt_twinboxmenu* popup = zt_winbox_createmenu();
    for (const titem& item : kItems)
        zt_winbox_addmenu(popup, "Grapheditor", item.text);
    return popup;
}

void runtool(const tscreen& screen, int item, int x, int y)
{
    if (item >= 1 && item <= int(std::size(kItems)) && kItems[item - 1].tool != nullptr)
        kItems[item - 1].tool(screen, x, y);
}
} // namespace zt_grapheditorwork
