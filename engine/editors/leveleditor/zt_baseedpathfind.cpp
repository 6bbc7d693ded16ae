// The level editor's commands on a base's path-finding graphs: graphs made, deleted, loaded,
// saved and renamed; nodes added at the placement point, deleted, linked and unlinked by hand;
// the graph module's automatic tools; the graph and node property dialogs with their move mode;
// and the way between two nodes drawn in the 3D view.
#include "engine/editors/leveleditor/zt_baseed.hpp"
#include "engine/editors/leveleditor/zt_baseedbind.hpp"
#include "engine/editors/leveleditor/zt_baseedpathwork.hpp"

#include "engine/core/zt_str.hpp"
#include "engine/gui/zt_winboxdialog.hpp"
#include "engine/image/zt_bitmapconvert.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/media/zt_soundplay.hpp"
#include "engine/platform/zt_keyboard.hpp"
#include "engine/platform/zt_mouse.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/render3d/zt_eng3dmatrix.hpp"
#include "engine/render3d/zt_eng3doption.hpp"
#include "engine/render3d/zt_eng3dvector.hpp"
#include "engine/render3d/zt_renderfast.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/world/zt_pathfind.hpp"

using namespace zt_baseedbind;
using namespace zt_baseedpathwork;

namespace {
constexpr int kLinkRadius = 50;
// Passed to the dialog as its upper limit; the lower limit there is 1, so the range offered leaves
// out a link of zero radius.
constexpr int kLinkRadiusMax = 32767;
constexpr uint32_t kToolCollisionId = 1;
constexpr int kGraphNameChars = 40;
constexpr int kNodeNameChars = 64;
constexpr int kNodeRadiusMax = 32768;
// The two position limits each stop one short of the int32_t range, which runs from -2147483648 to
// 2147483647.
constexpr int kPositionMin = -2147483647;
constexpr int kPositionMax = 2147483646;
// In these angle units a full turn is 8192. drawstep uses the quarter turn, with both signs, to
// swing a direction sideways.
constexpr int32_t kQuarterTurn = 2048;

// The dialogs keep the index and call this again after an edit, so that they go on with the graph
// the base holds at that index now.
zt_tpathfind* graphat(zt_tbase* base, int32_t index) { return zt_base_getindexedpathfind(base, index); }

// The graph a command works on, picked from "Select pathfind" for kAsk; null for none.
zt_tpathfind* pickgraph(zt_tbase* base, int32_t* index)
{
    // Without a base there is nothing to list, so no dialog opens and the caller's index stays as
    // it was.
    if (base == nullptr)
        return nullptr;
    *index = pick(*index, "Select pathfind", zt_base_getnbpathfind(base),
                  [base](int i) { return zt_pathfind_getname(graphat(base, i)); });
    // The choice is also written back through index, because callers such as delete and the
    // property dialogs go on to use the number and not only the pointer.
    return graphat(base, *index);
}

// Gives the node's index, or a negative number when the list is cancelled; the callers test for
// that before they touch the graph.
int choosenode(zt_tpathfind* graph, const char* title)
{
    // The count and names are read from the graph at each call, so a loop that edits the graph and
    // asks again shows its present nodes.
    return choose(title, zt_pathfind_getnbnode(graph), [graph](int i) { return zt_pathfind_getnodename(graph, i); });
}

// The node's links by the names of their targets; the chosen link's target node, or -1.
int chooselinktarget(zt_tpathfind* graph, int32_t node, const char* title)
{
    // A row here is a link slot of the node, not a node number: if slot 0 leads to node 7, row 0
    // shows the name of node 7.
    const int link = choose(title, zt_pathfind_getnodenblink(graph, node), [graph, node](int i) {
        return zt_pathfind_getnodename(graph, zt_pathfind_getnodelink(graph, node, i));
    });
    // Turns the chosen slot into the node it leads to, since the unlink calls want two node
    // numbers. With slot 0 leading to node 7, the result is 7.
    return link < 0 ? -1 : zt_pathfind_getnodelink(graph, node, link);
}

// "Link radius", starting at 50 each time (a cancel keeps 50).
float askradius()
{
    int32_t radius = kLinkRadius;
    // The dialog's result isn't looked at, so a caller gets a radius in either case and goes on to
    // make its links.
    zt_winbox_modify("Link radius", &radius, 1, kLinkRadiusMax, kCentred, kCentred);
    return static_cast<float>(radius);
}

// "Collision id", starting at 1.
uint32_t askcollisionid()
{
    uint32_t id = kToolCollisionId;
    zt_winbox_idmodify("Collision id", &id, kCentred, kCentred);
    return id;
}

// A link has a direction, so a two-way connection takes two calls, here with the same radius for
// both. The callers keep a and b different.
void linkboth(zt_tpathfind* graph, int32_t a, int32_t b, float radius)
{
    zt_pathfind_linknode(graph, a, b, radius);
    zt_pathfind_linknode(graph, b, a, radius);
}

// Both directions are asked for without first looking whether b has a link back to a.
void unlinkboth(zt_tpathfind* graph, int32_t a, int32_t b)
{
    zt_pathfind_unlinknode(graph, a, b);
    zt_pathfind_unlinknode(graph, b, a);
}

// One pair of nodes linked by hand; false once a list is cancelled.
bool linkonepair(zt_tpathfind* graph)
{
    const int parent = choosenode(graph, "Select parent node");
    if (parent < 0)
        return false;
    const int target = choosenode(graph, "Select target node to link");
    if (target < 0)
        return false;
    // Choosing the parent itself makes no link and asks for no radius, but still returns true, so
    // the caller's loop offers the lists again.
    if (target != parent)
        linkboth(graph, parent, target, askradius());
    return true;
}

// One link removed by hand (both ways when asked); false once a list is cancelled.
bool unlinkone(zt_tpathfind* graph, bool both)
{
    const int parent = choosenode(graph, "Select parent node to unlink");
    if (parent < 0)
        return false;
    // Lists the parent's own links rather than all nodes, so the pair handed on below is one that
    // is linked at least from parent to target.
    const int target = chooselinktarget(graph, parent, "Select target node to unlink");
    if (target < 0)
        return false;
    if (both)
        unlinkboth(graph, parent, target);
    else
        zt_pathfind_unlinknode(graph, parent, target);
    return true;
}

void nodeposition(zt_tpathfind* graph, int32_t node, float p[3])
{
    // Zeroed first, so that p holds defined numbers whatever the call below writes.
    p[0] = p[1] = p[2] = 0.0f;
    zt_pathfind_getnodepos(graph, node, &p[0], &p[1], &p[2]);
}

// Moves the whole graph so that its node 0 lands on point.
void movegraphto(zt_tpathfind* graph, const float point[3])
{
    float p[3];
    nodeposition(graph, 0, p);
    // The offset is the target minus node 0's present place, and the whole graph shifts by it,
    // keeping its shape. With node 0 at (100, 0, 50) and point (300, 20, 50), the move is (200,
    // 20, 0).
    zt_pathfind_move(graph, point[0] - p[0], point[1] - p[1], point[2] - p[2]);
}

// ------------------------------------------------------------------ graph dialog

void draggraph(void* object, int axis, int delta)
{
    // Callback for dragmode, which hands back the graph as object. The offset is zero but for the
    // dragged axis: axis 2 with delta -5 moves the graph by (0, 0, -5).
    float d[3] = {};
    d[axis] = static_cast<float>(delta);
    zt_pathfind_move(static_cast<zt_tpathfind*>(object), d[0], d[1], d[2]);
}

// Handles at most one button a pass. True means that a button was pressed, not that the graph
// moved, and tells the dialog to redraw and look the graph up again.
bool graphbuttons(zt_twbwindow* w, zt_tbase* base, zt_tpathfind* graph, int32_t axes)
{
    float point[3];
    if (pressed(w, "Move"))
        dragmode(base, w, axes, draggraph, graph);
    else if (pressed(w, "Goto camera"))
        movegraphto(graph, ptr_tbaseed.camerapos);
    else if (pressed(w, "Find floor"))
        zt_pathfind_recaletofloor(graph, zt_base_getworld3d(base), 0);
    else if (pressed(w, "Cursor cast")) {
        // The point is used only when the cast succeeds; otherwise the graph stays where it is.
        if (cursorcast(base, point))
            movegraphto(graph, point);
    } else if (pressed(w, "Locate")) {
        // Node 0 stands for the whole graph here, as it does in movegraphto, so Locate goes to the
        // same point that the other buttons place.
        nodeposition(graph, 0, point);
        locate(base, point);
    } else
        return false;
    return true;
}

void graphdialog(zt_tbase* base, int32_t index)
{
    zt_twbwindow* w = dialog("Pathfind property", 203, 36);
    if (w == nullptr)
        return;
    zt_tpathfind* graph = graphat(base, index);
    char name[kGraphNameChars];
    copytext(name, zt_pathfind_getname(graph), kGraphNameChars - 1);
    // The three axis boxes edit this mask and Move passes it to dragmode, so it has to live as
    // long as the window.
    int32_t axes = kAllAxes;
    // The window works on the local name buffer. The graph gets the text only when the loop below
    // sees the field pressed; nothing is written after the loop.
    text(w, "Name", 2, 2, kGraphNameChars, name);
    axisboxes(w, {2, 61, 114}, {14, 14, 14}, &axes);
    button(w, "Move", 2, 24);
    button(w, "Goto camera", 24, 24);
    button(w, "Find floor", 75, 24);
    button(w, "Cursor cast", 122, 24);
    button(w, "Locate", 173, 24);
    do {
        zt_keyboard_inkey();
        zt_winbox_windowdisplay(w);
        if (pressed(w, "Name"))
            zt_pathfind_setname(graph, name);
        if (graphbuttons(w, base, graph, axes)) {
            redraw(w);
            // Looked up anew after a button has run, so the next pass doesn't lean on the earlier
            // pointer.
            graph = graphat(base, index);
        }
    } while (step(w));
    zt_winbox_windowkill(w);
}

// ------------------------------------------------------------------ node dialog

struct tnodevalues
{
    // The graph and node say what is edited. The other fields are working copies whose addresses
    // the controls hold, so this struct must stay in place until the window is killed.
    zt_tpathfind* graph;
    int32_t node;
    char name[kNodeNameChars];
    uint32_t id;
    // The dialog edits whole numbers while the graph keeps floats, so radius and pos are converted
    // in both directions.
    int32_t radius;
    int32_t pos[3];
    int32_t axes;
};

// The graph takes a position only as a whole, so the other two coordinates are read and put back
// unrounded. Setting axis 1 to 25 on a node at (10.5, 20.25, 30) gives (10.5, 25, 30).
void setcoordinate(tnodevalues& v, int axis, float value)
{
    float p[3];
    nodeposition(v.graph, v.node, p);
    p[axis] = value;
    zt_pathfind_setnodepos(v.graph, v.node, p[0], p[1], p[2]);
}

void dragnode(void* object, int axis, int delta)
{
    // For a node, dragmode carries the dialog's values as object, not the graph as in draggraph.
    auto& v = *static_cast<tnodevalues*>(object);
    float p[3];
    nodeposition(v.graph, v.node, p);
    // Adds to the float in the graph and not to the whole number in v.pos, so a drag keeps the
    // fraction: 12.5 with delta -3 becomes 9.5.
    setcoordinate(v, axis, p[axis] + static_cast<float>(delta));
}

void refreshposition(tnodevalues& v)
{
    // Overwrites the numbers behind the position fields. It must run after nodefields, or a
    // coordinate just typed would be replaced by the old one before it reached the graph.
    float p[3];
    nodeposition(v.graph, v.node, p);
    for (int k = 0; k < 3; k++)
        v.pos[k] = zt_str_floattoint(p[k]);
}

void nodecontrols(zt_twbwindow* w, tnodevalues& v)
{
    text(w, "Name", 2, 2, kNodeNameChars, v.name);
    zt_winbox_windowcreatelineressource(w, "Line", "Line", 2, 14, 298, 0);
    button(w, "Id", 2, 19);
    number(w, "Radius", 74, 20, 10, 0, kNodeRadiusMax, &v.radius);
    // These names are also how nodefields asks for the controls, so both lists must match, in the
    // order x, y, z.
    const char* pos[3] = {"Posx", "Posy", "Posz"};
    // The rows lie 12 apart, at 32, 44 and 56, the same heights as the axis boxes placed beside
    // them.
    for (int k = 0; k < 3; k++)
        number(w, pos[k], 2, 32 + 12 * k, 10, kPositionMin, kPositionMax, &v.pos[k]);
    axisboxes(w, {74, 74, 74}, {32, 44, 56}, &v.axes);
    button(w, "Move", 2, 68);
    button(w, "Goto camera", 25, 68);
    button(w, "Find floor", 77, 68);
    button(w, "Cursor cast", 124, 68);
    button(w, "Locate", 175, 68);
    // The first string, without the blanks, is the name nodebuttons asks for; the second differs
    // from it only by its padding.
    zt_winbox_windowcreatebuttonressource(w, "Link", " Link ", nullptr, 270, 19, 0, 0, 0);
    button(w, "Unlink", 270, 32);
}

// "Link": this node linked both ways to the targets chosen, until the list is cancelled.
void linkfromnode(tnodevalues& v)
{
    // The radius is asked again for each target. Choosing the node itself is passed over without a
    // question, and the list opens again.
    for (int target = choosenode(v.graph, "Select target node to link"); target >= 0;
         target = choosenode(v.graph, "Select target node to link"))
        if (target != v.node)
            linkboth(v.graph, v.node, target, askradius());
}

void unlinkfromnode(tnodevalues& v)
{
    // The list is read again after each removal, so a link slot number from before the change
    // isn't used after it.
    for (int target = chooselinktarget(v.graph, v.node, "Select target node to unlink"); target >= 0;
         target = chooselinktarget(v.graph, v.node, "Select target node to unlink"))
        unlinkboth(v.graph, v.node, target);
}

// The controls that edit the node's values; true when one did.
bool nodefields(zt_twbwindow* w, tnodevalues& v)
{
    // Each control is tested on its own, so one pass can write several fields, unlike the
    // either-or chain in nodebuttons.
    bool changed = false;
    if (pressed(w, "Name")) {
        zt_pathfind_setnodename(v.graph, v.node, v.name);
        changed = true;
    }
    if (pressed(w, "Id")) {
        zt_winbox_idmodify("Node Id", &v.id, kCentred, kCentred);
        // The dialog edits an unsigned id while the graph stores a signed one. The casts keep the
        // bits: 4294967295 is stored as -1 and shows as 4294967295 when the dialog opens again.
        zt_pathfind_setnodeid(v.graph, v.node, static_cast<int32_t>(v.id));
        changed = true;
    }
    if (pressed(w, "Radius")) {
        zt_pathfind_setnoderadius(v.graph, v.node, static_cast<float>(v.radius));
        changed = true;
    }
    const char* pos[3] = {"Posx", "Posy", "Posz"};
    for (int k = 0; k < 3; k++)
        if (pressed(w, pos[k])) {
            // Only the axis whose field was pressed is written, so the fractions of the other two
            // survive.
            setcoordinate(v, k, static_cast<float>(v.pos[k]));
            changed = true;
        }
    return changed;
}

// The buttons that move the node or the camera; true when one did.
bool nodebuttons(zt_twbwindow* w, zt_tbase* base, tnodevalues& v)
{
    float point[3];
    // Starts as the node's own position, which Find floor searches from and Locate goes to.
    nodeposition(v.graph, v.node, point);
    if (pressed(w, "Move"))
        dragmode(base, w, v.axes, dragnode, &v);
    else if (pressed(w, "Goto camera")) {
        // Brings the editor's camera position up to date before it is read below.
        zt_baseed_aquirecamera(base);
        const float* p = ptr_tbaseed.camerapos;
        zt_pathfind_setnodepos(v.graph, v.node, p[0], p[1], p[2]);
    } else if (pressed(w, "Find floor")) {
        // The height found replaces point[1], and only that coordinate is written: the node moves
        // up or down while x and z stay.
        if (findfloor(base, point, &point[1]))
            setcoordinate(v, 1, point[1]);
    } else if (pressed(w, "Cursor cast")) {
        if (cursorcast(base, point))
            zt_pathfind_setnodepos(v.graph, v.node, point[0], point[1], point[2]);
    } else if (pressed(w, "Locate"))
        locate(base, point);
    else if (pressed(w, "Link"))
        linkfromnode(v);
    else
        return false;
    // Reached even when a floor search or a cast found nothing; the dialog then just redraws once
    // more.
    return true;
}

void nodedialog(zt_tbase* base, int32_t index, int32_t node)
{
    zt_twbwindow* w = dialog("Node property", 300, 80);
    if (w == nullptr)
        return;
    zt_baseed_aquirecamera(base);
    // The name, id and radius start empty and are filled from the graph below, before the controls
    // that show them are made.
    tnodevalues v{graphat(base, index), node, "", 0, 0, {}, kAllAxes};
    copytext(v.name, zt_pathfind_getnodename(v.graph, node), kNodeNameChars - 1);
    v.id = static_cast<uint32_t>(zt_pathfind_getnodeid(v.graph, node));
    // The radius becomes a whole number here and is written back on closing, so a fractional
    // radius is whole once the dialog has been closed.
    v.radius = zt_str_floattoint(zt_pathfind_getnoderadius(v.graph, node));
    nodecontrols(w, v);
    // The edits of the last step are written before the position is read back.
    do {
        zt_keyboard_inkey();
        // Kept in a variable so that the fields are written before the buttons act: a typed
        // coordinate is in the graph before Find floor or Move starts from it.
        const bool changed = nodefields(w, v);
        // nodebuttons stands on the left because || skips its right side once the left is true.
        // The other way round, an edited field would keep a button press from being handled in
        // that pass.
        if (nodebuttons(w, base, v) || changed) {
            redraw(w);
            v.graph = graphat(base, index);
        }
        if (pressed(w, "Unlink"))
            unlinkfromnode(v);
        // Runs before the window is displayed, so the fields show where a button or drag has just
        // put the node.
        refreshposition(v);
        zt_winbox_windowdisplay(w);
    } while (step(w));
    zt_winbox_windowkill(w);
    // Name, radius and id are written once more, so that text or numbers whose field was never
    // seen pressed still reach the node. The position needs no such step, as v.pos has just been
    // read from the graph.
    zt_pathfind_setnodename(v.graph, node, v.name);
    zt_pathfind_setnoderadius(v.graph, node, static_cast<float>(v.radius));
    zt_pathfind_setnodeid(v.graph, node, static_cast<int32_t>(v.id));
}

// ------------------------------------------------------------------ the way between two nodes

struct tcamera
{
    // Read once in showway. The position goes into each draw call, while the angles serve only to
    // build the view matrix.
    float pos[3];
    int32_t ang[3];
};

// One step of a way, from node p to node n, in red: both nodes' spheres and four lines from
// around p, at the link's radius across the way, to n.
void drawstep(const tcamera& c, zt_tpathfind* graph, int32_t p, int32_t n, float width, int32_t colour)
{
    float a[3];
    float b[3];
    nodeposition(graph, p, a);
    nodeposition(graph, n, b);
    const zt_teng3dmatrix* view = ptr_tbaseed.viewmatrix;
    zt_render_fastsphere3d(c.pos[0], c.pos[1], c.pos[2], view, a[0], a[1], a[2], zt_pathfind_getnoderadius(graph, p),
                           colour);
    zt_render_fastsphere3d(c.pos[0], c.pos[1], c.pos[2], view, b[0], b[1], b[2], zt_pathfind_getnoderadius(graph, n),
                           colour);
    float d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    // Reduced to length 1, so that the multiplication by width below sets how far the lines start
    // from p, whatever the distance between the nodes.
    zt_eng3d_normalizevector(&d[0], &d[1], &d[2]);
    const int32_t turns[4][2] = {{0, kQuarterTurn}, {0, -kQuarterTurn}, {kQuarterTurn, 0}, {-kQuarterTurn, 0}};
    for (const auto& turn : turns) {
        float o[3];
        // This shared matrix is refilled for each of the four turns. It must be a different one
        // from the view matrix, which the line call below still needs.
        zt_eng3d_angletomatrixyzx(ptr_tbaseed.auxmatrix, turn[0], turn[1], 0);
        zt_eng3d_transform3d(ptr_tbaseed.auxmatrix, &o[0], &o[1], &o[2], d[0] * width, d[1] * width, d[2] * width);
        // Only the start is offset. The four lines run together at n, which shows the direction of
        // the step.
        zt_render_fastline3d(c.pos[0], c.pos[1], c.pos[2], view, a[0] + o[0], a[1] + o[1], a[2] + o[2], b[0], b[1],
                             b[2], colour);
    }
}

// The way the graph's table gives from one node to the other, step by step until the lookup
// fails; a table that loops stops after as many steps as there are nodes.
void drawway(const tcamera& c, zt_tpathfind* graph, int32_t from, int32_t to)
{
    const auto red = static_cast<int32_t>(zt_bitmap_pixelconvert24to16(255, 0, 0));
    int32_t current = from;
    // For a way 0, 2, 3 the first pass draws 0 to 2, the second 2 to 3, and the loop ends as
    // current equals to. With three nodes, at most three steps are drawn.
    for (int32_t steps = 0; current != to && steps < zt_pathfind_getnbnode(graph); steps++) {
        int32_t next = -1;
        float width = 0.0f;
        float distance = 0.0f;
        // A nonzero result or a negative next node ends the way; the steps drawn so far stay in
        // the picture.
        if (zt_pathfind_getnodeway(graph, current, to, &next, &width, &distance) != 0 || next < 0)
            return;
        drawstep(c, graph, current, next, width, red);
        current = next;
    }
}

// Shows the picture until a pass reads no key with the right button just pressed, or Escape.
void waitright()
{
    do
        zt_screen_flush();
    while (!(zt_keyboard_inkey() == 0 && zt_mouse_getrightbutton() == 1) &&
           !zt_baseed_escape(zt_keyboard_getlastkey()));
}

void showway(zt_tbase* base, zt_tpathfind* graph, int32_t from)
{
    // The engine, sound and display are set up in this order and taken down in reverse at the end.
    zt_quindral_installeng3d(0);
    zt_sound_init();
    zt_baseed_installdisplay(base);
    tcamera c{};
    zt_base_getcamerapos(base, &c.pos[0], &c.pos[1], &c.pos[2]);
    zt_base_getcameraang(base, &c.ang[0], &c.ang[1], &c.ang[2]);
    const int to = choosenode(graph, "Select target node to link");
    // A cancelled list, or the starting node itself, skips the drawing but still falls through to
    // the clean-up below. An early return here would leave the display and engine installed.
    if (to >= 0 && to != from) {
        // The scene is drawn first, so that the way lies over it. Both are finished before
        // waitright begins to flush the screen.
        zt_baseed_display(base);
        // drawstep projects through this shared matrix, so it has to be set from the camera's
        // angles before drawway runs.
        zt_eng3d_angletomatrixxzy(ptr_tbaseed.viewmatrix, c.ang[0], c.ang[1], c.ang[2]);
        drawway(c, graph, from, to);
        waitright();
    }
    zt_baseed_uninstalldisplay(base);
    zt_sound_reset();
    zt_eng3d_uninstall();
}
} // namespace

void zt_baseed_pathfindinsert(zt_tbase* base)
{
    if (base == nullptr)
        return;
    char name[kNameSize] = "";
    // The result isn't looked at: a graph is made and inserted whatever way the dialog closes,
    // with the text then in name.
    zt_winbox_stringmodify("Pathfind name", name, kCentred, kCentred);
    zt_tpathfind* graph = zt_pathfind_new();
    zt_pathfind_setname(graph, name);
    zt_base_insertpathfind(base, graph);
}

void zt_baseed_pathfinddelete(zt_tbase* base, int32_t index)
{
    // pickgraph replaces an index of kAsk with the chosen one, so the delete below gets a real
    // position in the base.
    if (pickgraph(base, &index) != nullptr)
        zt_base_deletepathfind(base, index);
}

void zt_baseed_pathfindload(zt_tbase* base, const char* filename)
{
    char name[kNameSize];
    if (base == nullptr || !zt_baseed_askfile(filename, "Load pathfind", "pfd", name))
        return;
    // A failed load gives null, and the base is left unchanged.
    if (zt_tpathfind* graph = zt_pathfind_load(name))
        zt_base_insertpathfind(base, graph);
}

// Gives the result of the save itself, or -1 when no graph was picked or no file name was given.
int zt_baseed_pathfindsave(zt_tbase* base, int32_t index, const char* filename)
{
    zt_tpathfind* graph = pickgraph(base, &index);
    char name[kNameSize];
    if (graph != nullptr && zt_baseed_askfile(filename, "Save pathfind", "pfd", name))
        return zt_pathfind_save(graph, name);
    return -1;
}

void zt_baseed_pathfindrename(zt_tbase* base, int32_t index)
{
    zt_tpathfind* graph = pickgraph(base, &index);
    if (graph == nullptr)
        return;
    char name[kNameSize];
    // The dialog starts from the present name, so text left unedited is set again as it was.
    copytext(name, zt_pathfind_getname(graph), kNameSize);
    zt_winbox_stringmodify("Pathfind name", name, kCentred, kCentred);
    zt_pathfind_setname(graph, name);
}

void zt_baseed_pathfindproperty(zt_tbase* base, int32_t index)
{
    if (pickgraph(base, &index) != nullptr)
        graphdialog(base, index);
}

void zt_baseed_pathfindinsertnode(zt_tbase* base, int32_t index)
{
    zt_tpathfind* graph = pickgraph(base, &index);
    if (graph == nullptr)
        return;
    zt_pathfind_insertnode(graph);
    // Takes the new node to be the last one: with four nodes before, the count is now 5 and the
    // new index 4.
    const int32_t node = zt_pathfind_getnbnode(graph) - 1;
    float p[3];
    placementpoint(base, p);
    zt_pathfind_setnodepos(graph, node, p[0], p[1], p[2]);
    // Comes last because the dialog reads the node's values and position from the graph when it
    // opens.
    nodedialog(base, index, node);
}

void zt_baseed_pathfinddeletenode(zt_tbase* base, int32_t index)
{
    zt_tpathfind* graph = pickgraph(base, &index);
    if (graph == nullptr)
        return;
    // The list comes back after each delete until it is cancelled, and it is built anew, so a node
    // number from before a delete isn't used again.
    for (int node = choosenode(graph, "Select node to delete"); node >= 0;
         node = choosenode(graph, "Select node to delete"))
        zt_pathfind_deletenode(graph, node);
}

void zt_baseed_pathfindnodeproperty(zt_tbase* base, int32_t index, int32_t node)
{
    zt_tpathfind* graph = pickgraph(base, &index);
    if (graph == nullptr)
        return;
    if (node == kAsk)
        node = choosenode(graph, "Select node");
    // Covers a cancelled list, which gives a negative number, and a number passed in that is out
    // of range: a graph of five nodes accepts 0 to 4.
    if (node >= 0 && node < zt_pathfind_getnbnode(graph))
        nodedialog(base, index, node);
}

void zt_baseed_pathfindlinknode(zt_tbase* base, int32_t index)
{
    // The work is in the condition; pairs are asked for until one of the lists is cancelled.
    if (zt_tpathfind* graph = pickgraph(base, &index))
        while (linkonepair(graph)) {}
}

void zt_baseed_pathfindunlinksinglenode(zt_tbase* base, int32_t index)
{
    // Removes one direction only: taking away the link from 2 to 5 leaves one from 5 to 2 in
    // place.
    if (zt_tpathfind* graph = pickgraph(base, &index))
        while (unlinkone(graph, false)) {}
}

void zt_baseed_pathfindunlinknode(zt_tbase* base, int32_t index)
{
    // Same loop as the single form, but the link back from the target is removed too.
    if (zt_tpathfind* graph = pickgraph(base, &index))
        while (unlinkone(graph, true)) {}
}

void zt_baseed_pathfindunlinkall(zt_tbase* base, int32_t index)
{
    // Acts on the whole graph at once, with no question after the graph is picked.
    if (zt_tpathfind* graph = pickgraph(base, &index))
        zt_pathfind_unlinkall(graph);
}

void zt_baseed_pathfindtest(zt_tbase* base, int32_t index)
{
    zt_tpathfind* graph = pickgraph(base, &index);
    if (graph == nullptr)
        return;
    // The start is chosen before the 3D display is installed, so a cancel here has nothing to
    // undo.
    const int from = choosenode(graph, "Select parent node");
    if (from >= 0)
        showway(base, graph, from);
}

void zt_baseed_pathfindtessellate(zt_tbase* base, int32_t index)
{
    // The collision id is asked for only once a graph is there, as the arguments are evaluated
    // inside the if.
    if (zt_tpathfind* graph = pickgraph(base, &index))
        zt_pathfind_tessellate(graph, zt_base_getworld3d(base), askcollisionid());
}

void zt_baseed_pathfindautolink(zt_tbase* base, int32_t index)
{
    zt_tpathfind* graph = pickgraph(base, &index);
    if (graph == nullptr)
        return;
    // Asked in a statement of its own to fix the order of the dialogs. C++ leaves the order of
    // evaluating arguments open, so two questions inside the call could appear either way round.
    const float radius = askradius();
    zt_pathfind_autolink(graph, zt_base_getworld3d(base), askcollisionid(), radius);
}

void zt_baseed_pathfindcleanup(zt_tbase* base, int32_t index)
{
    if (zt_tpathfind* graph = pickgraph(base, &index))
        zt_pathfind_cleanup(graph);
}

void zt_baseed_pathfindbuildway(zt_tbase* base, int32_t index)
{
    if (zt_tpathfind* graph = pickgraph(base, &index))
        zt_pathfind_buildway(graph);
}

// Script bindings: the base, then the indices and the file name in the commands' order.
int zt_gbaseed_pathfindinsert() { return onbase<zt_baseed_pathfindinsert>(__LINE__); }
// Each binding passes its own __LINE__, so the number tells which binding made the call; keep it
// here and don't move it into a shared helper.
int zt_gbaseed_pathfinddelete() { return onindex<zt_baseed_pathfinddelete>(__LINE__); }
int zt_gbaseed_pathfindrename() { return onindex<zt_baseed_pathfindrename>(__LINE__); }
int zt_gbaseed_pathfindproperty() { return onindex<zt_baseed_pathfindproperty>(__LINE__); }
int zt_gbaseed_pathfindinsertnode() { return onindex<zt_baseed_pathfindinsertnode>(__LINE__); }
int zt_gbaseed_pathfinddeletenode() { return onindex<zt_baseed_pathfinddeletenode>(__LINE__); }
int zt_gbaseed_pathfindlinknode() { return onindex<zt_baseed_pathfindlinknode>(__LINE__); }
int zt_gbaseed_pathfindunlinksinglenode() { return onindex<zt_baseed_pathfindunlinksinglenode>(__LINE__); }
int zt_gbaseed_pathfindunlinknode() { return onindex<zt_baseed_pathfindunlinknode>(__LINE__); }
int zt_gbaseed_pathfindunlinkall() { return onindex<zt_baseed_pathfindunlinkall>(__LINE__); }
int zt_gbaseed_pathfindtest() { return onindex<zt_baseed_pathfindtest>(__LINE__); }
int zt_gbaseed_pathfindtessellate() { return onindex<zt_baseed_pathfindtessellate>(__LINE__); }
int zt_gbaseed_pathfindautolink() { return onindex<zt_baseed_pathfindautolink>(__LINE__); }
int zt_gbaseed_pathfindcleanup() { return onindex<zt_baseed_pathfindcleanup>(__LINE__); }
int zt_gbaseed_pathfindbuildway() { return onindex<zt_baseed_pathfindbuildway>(__LINE__); }

int zt_gbaseed_pathfindload() { return onfile<zt_baseed_pathfindload>(__LINE__); }

int zt_gbaseed_pathfindsave() { return onindexfile<zt_baseed_pathfindsave>(__LINE__); }

int zt_gbaseed_pathfindnodeproperty()
{
    // Written out because this command takes two numbers after the base: argument 1 is the graph's
    // index and argument 2 the node. Either can be kAsk to bring up its list.
    if (auto* base = basearg(__LINE__))
        zt_baseed_pathfindnodeproperty(base, zt_vek_argumentint(1), zt_vek_argumentint(2));
    // The script gets 0 whether or not a base was found.
    return 0;
}
