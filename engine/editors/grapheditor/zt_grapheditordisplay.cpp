// Drawing a graph over the whole screen, and the editor's load, save and save-as commands with
// the one file name they remember. The canvas lies ZT_GRAPHEDITOR_CANVASY pixels down, under
// the editor's menu bar; nodes cover links, which cover events.
#include "engine/editors/grapheditor/zt_grapheditor.hpp"

#include "engine/core/zt_str.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/gui/zt_winboxfileselect.hpp"
#include "engine/gui/zt_winboxfont.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/render3d/zt_eng3dangle.hpp"

char ptr_tglobalgrapheditor[ZT_GRAPHEDITOR_NAMESIZE];

namespace {
constexpr int kOpaque = 255;
constexpr int kPlain = 0;
constexpr int kAlphaBox = 8;
constexpr int kTinted = 9;
constexpr int kFont = 0;
// Nodes with a picture are drawn at the full node size, also when nodes are tiny.
constexpr int kPictureSizeX = 128;
constexpr int kPictureSizeY = 32;
// Node labels: the name in the top band, the type in the white band under it, 30 characters.
constexpr int kLabelLength = 30;
constexpr int kNameY = 6;
constexpr int kTypeY = 20;
constexpr int kBandY = 17;
constexpr int kBandSizeX = 126;
constexpr int kBandSizeY = 14;
// The arrowhead and the link's name sit at the middle of a link between full-size nodes.
constexpr int kMiddleX = 64;
constexpr int kMiddleY = 28;
constexpr int kLinkNameX = 74;
constexpr float kBarb = 5.0f;

void box(int x, int y, int sizex, int sizey, const int32_t* c)
{
    zt_screen_drawbox(x, y, sizex, sizey, kOpaque, c[1], c[2], c[3], kPlain, kOpaque, kOpaque, kOpaque, kOpaque);
}

void line(float x1, float y1, float x2, float y2, const int32_t* c)
{
    zt_screen_drawline(x1, y1, x2, y2, kOpaque, c[1], c[2], c[3], kPlain, kOpaque, kOpaque, kOpaque, kOpaque);
}

// The whole picture scaled into the box, its colour multiplied by the factors.
void picture(zt_tbitmap* bitmap, int x, int y, int sizex, int sizey, int alpha, const int32_t* c)
{
    zt_screen_drawbitmapzoom(x, y, sizex, sizey, 0, 0, zt_bitmap_getsizex(bitmap), zt_bitmap_getsizey(bitmap), bitmap,
                             kTinted, alpha, c[1], c[2], c[3]);
}

void label(const char* text, int x, int y, int colour, int length)
{
    char cut[ZT_STR_SIZE];
    zt_str_copy(cut, text);
    if (length < ZT_STR_MAXLENGTH)
        cut[length] = 0;
    zt_winbox_printfont(cut, x, y, kFont, colour);
}

void drawbackground(zt_tgrapheditor* graph)
{
    box(0, 0, zt_screen_getsizex(), zt_screen_getsizey(), graph->color);
    zt_tbitmap* bitmap = zt_grapheditor_getindexedbitmap(graph, graph->bitmap);
    if (bitmap != nullptr)
        zt_screen_drawbitmap(0, ZT_GRAPHEDITOR_CANVASY, bitmap, kPlain, kOpaque, kOpaque, kOpaque, kOpaque);
}

void drawevent(zt_tgrapheditor* graph, const zt_tgrapheditorevent& e)
{
    const int y = e.y + ZT_GRAPHEDITOR_CANVASY;
    zt_tbitmap* bitmap = zt_grapheditor_getindexedbitmap(graph, e.bitmap);
    if (bitmap != nullptr)
        picture(bitmap, e.x, y, e.sizex, e.sizey, e.color[0], e.color);
    else
        zt_screen_drawbox(e.x, y, e.sizex, e.sizey, e.color[0], e.color[1], e.color[2], e.color[3], kAlphaBox, kOpaque,
                          kOpaque, kOpaque, kOpaque);
    label(e.name, e.x + (e.sizex >> 1), y + (e.sizey >> 1), zt_winbox_getcolor3(), ZT_STR_MAXLENGTH);
}

// Two barbs from the middle of the link, 45 degrees either side of the way back to the start,
// so that the head points at the end node; then the link's name beside it.
void drawarrow(const zt_tgrapheditornode& start, const zt_tgrapheditornode& end, const zt_tgrapheditorlink& link)
{
    float dx = float(start.x - end.x);
    float dy = float(start.y - end.y);
    const float length = zt_eng3d_fastsqrt(dx * dx + dy * dy);
    if (length != 0.0f) {
        dx /= length;
        dy /= length;
    }
    const int mx = (start.x + end.x) >> 1;
    const int my = (start.y + end.y) >> 1;
    const float x = float(mx + kMiddleX);
    const float y = float(my + kMiddleY);
    line(x, y, x + kBarb * (dx + dy), y + kBarb * (dy - dx), link.color);
    line(x, y, x + kBarb * (dx - dy), y + kBarb * (dy + dx), link.color);
    label(link.name, mx + kLinkNameX, my + kMiddleY, zt_winbox_getcolor0(), ZT_STR_MAXLENGTH);
}

// Links run between node centres; a link whose target is not a node is not drawn.
void drawlinks(zt_tgrapheditor* graph, const zt_tgrapheditornode& start)
{
    const int w = zt_grapheditor_getglobalnodesizex(graph) >> 1;
    const int h = (zt_grapheditor_getglobalnodesizey(graph) >> 1) + ZT_GRAPHEDITOR_CANVASY;
    for (int32_t k = 0; k < start.nblink; k++) {
        const zt_tgrapheditorlink& link = start.link[k];
        const zt_tgrapheditornode* end = zt_grapheditor_getindexednode(graph, link.target);
        if (end == nullptr)
            continue;
        line(float(start.x + w), float(start.y + h), float(end->x + w), float(end->y + h), link.color);
        if (zt_grapheditor_istinynode(graph) == 0)
            drawarrow(start, *end, link);
    }
}

void drawnode(zt_tgrapheditor* graph, const zt_tgrapheditornode& node)
{
    const int y = node.y + ZT_GRAPHEDITOR_CANVASY;
    const bool tiny = zt_grapheditor_istinynode(graph) != 0;
    zt_tbitmap* bitmap = zt_grapheditor_getindexedbitmap(graph, node.bitmap);
    if (bitmap != nullptr) {
        picture(bitmap, node.x, y, kPictureSizeX, kPictureSizeY, kOpaque, node.color);
    } else {
        box(node.x, y, zt_grapheditor_getglobalnodesizex(graph), zt_grapheditor_getglobalnodesizey(graph), node.color);
        if (!tiny) {
            const int32_t white[4] = {kOpaque, kOpaque, kOpaque, kOpaque};
            box(node.x + 1, y + kBandY, kBandSizeX, kBandSizeY, white);
        }
    }
    if (tiny)
        return;
    label(node.name, node.x + 2, y + kNameY, zt_winbox_getcolor4(), kLabelLength);
    label(node.type, node.x + 2, y + kTypeY, zt_winbox_getcolor0(), kLabelLength);
}
} // namespace

void zt_grapheditor_display(zt_tgrapheditor* graph)
{
    drawbackground(graph);
    for (int i = 0; i < zt_grapheditor_getnbevent(graph); i++)
        drawevent(graph, *zt_grapheditor_getindexedevent(graph, i));
    for (int32_t n = 0; n < graph->nbnode; n++)
        drawlinks(graph, graph->node[n]);
    for (int32_t n = 0; n < graph->nbnode; n++)
        drawnode(graph, graph->node[n]);
}

zt_tgrapheditor* zt_grapheditor_editorload()
{
    char name[ZT_STR_SIZE] = "";
    zt_winbox_fileselect("Load graph", "grp", name, -1, -1);
    if (name[0] == 0)
        return nullptr;
    zt_str_copy(ptr_tglobalgrapheditor, name);
    return zt_grapheditor_load(name);
}

int zt_grapheditor_editorsave(zt_tgrapheditor* graph)
{
    if (graph == nullptr)
        return -1;
    if (ptr_tglobalgrapheditor[0] == 0 || zt_file_getsize(ptr_tglobalgrapheditor) == 0)
        return zt_grapheditor_editorsaveas(graph);
    if (zt_file_backupbeforesave(ptr_tglobalgrapheditor) != 0)
        return -1;
    return zt_grapheditor_save(graph, ptr_tglobalgrapheditor);
}

int zt_grapheditor_editorsaveas(zt_tgrapheditor* graph)
{
    if (graph == nullptr)
        return -1;
    char name[ZT_STR_SIZE] = "";
    zt_winbox_fileselect("Save graph", "grp", name, -1, -1);
    if (name[0] == 0)
        return -1;
    const int answer = zt_grapheditor_save(graph, name);
    zt_str_copy(ptr_tglobalgrapheditor, name);
    return answer;
}
