// The "GRPH" chunk: its writer and its reader. Children of GRPH: VERS, NAME, FLAG, BACK (alpha,
// red, green, blue, picture), then the lists REFR, NODE, BITM and EVEN, each a count followed by
// the chunks of its elements one element after the other. The reader finds each top-level child
// from the start of GRPH and each element's chunks by searching forward from where the last
// one ended. Files older than version 6227 hold the names and types of the graph, references,
// nodes and links as 512-byte fields.
#include "engine/editors/grapheditor/zt_grapheditor.hpp"

#include <initializer_list>

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_quindralversion.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/files/zt_filechunck.hpp"
#include "engine/files/zt_sysfield.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_bitmapcrunch.hpp"
#include "engine/image/zt_bitmappkd.hpp"

namespace {
constexpr const char kFile[] = "zt_grapheditorfile.cpp";
constexpr int kErrorColour = 0x8000;
constexpr int kPackedNameVersion = 6227;
constexpr int kIntBytes = 4;
// Graphs nest in fields, which nest in graphs: a file that nests them deeper than this has its
// deeper graphs skipped, so that a corrupt file cannot exhaust the stack.
constexpr int kMaxNesting = 16;
int gNesting = 0;

// What the reader of one graph knows: the file, the end of its readable area and the version.
struct treader
{
    int handle;
    int end;
    int version;
};

// A name as stored: a packed string, or in older files (unless always packed) a 512-byte field.
// A name the chunk cannot hold reads empty.
void readname(const treader& r, char* name, bool alwayspacked)
{
    zt_str_clear(name);
    if (!alwayspacked && r.version < kPackedNameVersion) {
        if (zt_filechunck_getleft(r.handle) >= ZT_STR_SIZE)
            zt_filechunck_readstring(r.handle, name);
    } else if (zt_filechunck_getleft(r.handle) >= kIntBytes) {
        zt_filechunck_readpackedstring(r.handle, name);
    }
}

// Opens the first chunk tag from *position on; the caller reads it, then ends it with endchild,
// which moves *position past it.
bool nextchild(const treader& r, const char* tag, int position)
{
    return zt_filechunck_openread(r.handle, r.end, tag, position) >= 0;
}

void endchild(const treader& r, int* position) { *position = zt_filechunck_close(r.handle); }

void namechild(const treader& r, const char* tag, int* position, char* name, bool alwayspacked = false)
{
    if (!nextchild(r, tag, *position))
        return;
    readname(r, name, alwayspacked);
    endchild(r, position);
}

void intschild(const treader& r, const char* tag, int* position, std::initializer_list<int32_t*> values)
{
    if (!nextchild(r, tag, *position))
        return;
    zt_filechunck_readboundedints(r.handle, values);
    endchild(r, position);
}

void colorchild(const treader& r, int* position, int32_t* color)
{
    intschild(r, "COLO", position, {&color[0], &color[1], &color[2], &color[3]});
}

zt_tfield* fieldchild(const treader& r, int* position)
{
    if (!nextchild(r, "FIEL", *position))
        return nullptr;
    int next = 0;
    endchild(r, &next);
    zt_tfield* field = zt_field_loadchunck(r.handle, r.end, *position);
    *position = next;
    return field;
}

// Opens the top-level list tag and reads its count, which must leave room for one chunk header
// per element; 0 when the list is missing, false when its count does not fit (the list is then
// closed again).
bool openlist(const treader& r, const char* tag, int32_t* count, bool* open)
{
    *count = 0;
    *open = nextchild(r, tag, 0);
    if (!*open)
        return true;
    if (zt_filechunck_readcount(r.handle, ZT_FILECHUNCK_HEADER, count))
        return true;
    zt_filechunck_close(r.handle);
    *open = false;
    return false;
}

// Reads the list tag: element(position) for each of its elements after the count.
template <typename Element>
bool readlist(const treader& r, const char* tag, Element element)
{
    int32_t count = 0;
    bool open = false;
    if (!openlist(r, tag, &count, &open))
        return false;
    if (!open)
        return true;
    int position = kIntBytes;
    element(count, &position);
    zt_filechunck_close(r.handle);
    return true;
}

void readref(const treader& r, zt_tgrapheditorref& ref, int* position)
{
    namechild(r, "TYPE", position, ref.name);
    colorchild(r, position, ref.color);
    intschild(r, "BITM", position, {&ref.bitmap});
    ref.field = fieldchild(r, position);
}

void readlink(const treader& r, zt_tgrapheditorlink& link, int* position)
{
    namechild(r, "NAME", position, link.name);
    namechild(r, "TYPE", position, link.type);
    colorchild(r, position, link.color);
    link.field = fieldchild(r, position);
    intschild(r, "TARG", position, {&link.target});
}

bool readlinks(const treader& r, zt_tgrapheditornode& node, int* position)
{
    if (!nextchild(r, "LINK", *position))
        return true;
    int32_t count = 0;
    const bool fits = zt_filechunck_readcount(r.handle, ZT_FILECHUNCK_HEADER, &count);
    zt_array_create(&node.nblink, &node.link, count, kFile, __LINE__);
    int inner = kIntBytes;
    for (int32_t k = 0; k < node.nblink; k++)
        readlink(r, node.link[k], &inner);
    endchild(r, position);
    return fits;
}

bool readnode(const treader& r, zt_tgrapheditornode& node, int* position)
{
    namechild(r, "NAME", position, node.name);
    namechild(r, "TYPE", position, node.type);
    intschild(r, "POSI", position, {&node.x, &node.y});
    colorchild(r, position, node.color);
    intschild(r, "BITM", position, {&node.bitmap});
    node.field = fieldchild(r, position);
    return readlinks(r, node, position);
}

void readevent(const treader& r, zt_tgrapheditorevent& event, int* position)
{
    namechild(r, "NAME", position, event.name, true);
    intschild(r, "PSIZ", position, {&event.x, &event.y, &event.sizex, &event.sizey});
    intschild(r, "SHAD", position, {&event.color[0], &event.color[1], &event.color[2], &event.color[3], &event.bitmap});
    event.field = fieldchild(r, position);
}

bool readrefs(const treader& r, zt_tgrapheditor* graph)
{
    return readlist(r, "REFR", [&](int32_t n, int* position) {
        zt_array_create(&graph->nbref, &graph->ref, n, kFile, __LINE__);
        for (int32_t i = 0; i < graph->nbref; i++)
            readref(r, graph->ref[i], position);
    });
}

bool readnodes(const treader& r, zt_tgrapheditor* graph)
{
    bool linksfit = true;
    const bool fits = readlist(r, "NODE", [&](int32_t n, int* position) {
        zt_array_create(&graph->nbnode, &graph->node, n, kFile, __LINE__);
        for (int32_t i = 0; i < graph->nbnode; i++)
            linksfit = readnode(r, graph->node[i], position) && linksfit;
    });
    return fits && linksfit;
}

// Pictures are held raw in memory. An entry without a readable picture is left null here and
// dropped once the indexes are checked.
bool readbitmaps(const treader& r, zt_tgrapheditor* graph)
{
    return readlist(r, "BITM", [&](int32_t n, int* position) {
        zt_array_create(&graph->nbbitmap, &graph->bitmaps, n, kFile, __LINE__);
        for (int32_t i = 0; i < graph->nbbitmap; i++) {
            if (!nextchild(r, "PKRD", *position))
                continue;
            int next = 0;
            endchild(r, &next);
            graph->bitmaps[i] = zt_bitmap_loadchunck(r.handle, r.end, *position);
            zt_bitmap_crunch(graph->bitmaps[i], 0);
            *position = next;
        }
    });
}

bool readevents(const treader& r, zt_tgrapheditor* graph)
{
    return readlist(r, "EVEN", [&](int32_t n, int* position) {
        if (n > 0)
            zt_xarray_insertblockdebug(graph->event, 0, n, kFile, __LINE__);
        for (int32_t i = 0; i < n; i++)
            readevent(r, *zt_grapheditor_getindexedevent(graph, i), position);
    });
}

// What the drawing and the editor rely on: every picture index names a picture or is -1, every
// picture exists and every link leads to a node.
void checkindexes(zt_tgrapheditor* graph)
{
    const auto check = [graph](int32_t* index) {
        if (*index < -1 || *index >= graph->nbbitmap)
            *index = -1;
    };
    check(&graph->bitmap);
    for (int32_t i = 0; i < graph->nbref; i++)
        check(&graph->ref[i].bitmap);
    for (int32_t i = 0; i < graph->nbnode; i++)
        check(&graph->node[i].bitmap);
    for (int i = 0; i < zt_grapheditor_getnbevent(graph); i++)
        check(&zt_grapheditor_getindexedevent(graph, i)->bitmap);
    for (int32_t i = graph->nbbitmap - 1; i >= 0; i--)
        if (graph->bitmaps[i] == nullptr)
            zt_grapheditor_deletebitmap(graph, i);
    for (int32_t i = 0; i < graph->nbnode; i++) {
        zt_tgrapheditornode& node = graph->node[i];
        for (int32_t k = node.nblink - 1; k >= 0; k--)
            if (node.link[k].target < 0 || node.link[k].target >= graph->nbnode)
                zt_grapheditor_nodedeletelink(&node, k);
    }
}

// The content of the open GRPH chunk, or 0 when it holds no graph.
zt_tgrapheditor* readgraph(treader& r)
{
    int position = 0;
    if (!nextchild(r, "VERS", position))
        return nullptr;
    r.version = zt_filechunck_readboundedint(r.handle);
    endchild(r, &position);
    zt_tgrapheditor* graph = zt_grapheditor_new();
    graph->bitmap = 0;
    for (int32_t& c : graph->color)
        c = 0;
    position = 0;
    namechild(r, "NAME", &position, graph->name);
    int32_t flags = 0;
    position = 0;
    intschild(r, "FLAG", &position, {&flags});
    graph->flags = static_cast<uint32_t>(flags);
    position = 0;
    intschild(r, "BACK", &position,
              {&graph->color[0], &graph->color[1], &graph->color[2], &graph->color[3], &graph->bitmap});
    const bool read = readrefs(r, graph) && readnodes(r, graph) && readbitmaps(r, graph) && readevents(r, graph);
    if (!read) {
        zt_grapheditor_free(graph);
        return nullptr;
    }
    checkindexes(graph);
    return graph;
}

// ---------------------------------------------------------------------------------------------
// Writing.

void writeints(int handle, const char* tag, std::initializer_list<int32_t> values)
{
    zt_filechunck_openwrite(handle, tag);
    for (int32_t value : values)
        zt_filechunck_writeint(handle, value);
    zt_filechunck_close(handle);
}

void writecolor(int handle, const int32_t* c) { writeints(handle, "COLO", {c[0], c[1], c[2], c[3]}); }

void writerefs(int handle, zt_tgrapheditor* graph)
{
    zt_filechunck_openwrite(handle, "REFR");
    zt_filechunck_writeint(handle, graph->nbref);
    for (int32_t i = 0; i < graph->nbref; i++) {
        const zt_tgrapheditorref& ref = graph->ref[i];
        zt_filechunck_writepackedstringchunck(handle, "TYPE", ref.name);
        writecolor(handle, ref.color);
        zt_filechunck_writeintchunck(handle, "BITM", ref.bitmap);
        zt_field_savechunck(ref.field, handle);
    }
    zt_filechunck_close(handle);
}

void writelinks(int handle, const zt_tgrapheditornode& node)
{
    zt_filechunck_openwrite(handle, "LINK");
    zt_filechunck_writeint(handle, node.nblink);
    for (int32_t k = 0; k < node.nblink; k++) {
        const zt_tgrapheditorlink& link = node.link[k];
        zt_filechunck_writepackedstringchunck(handle, "NAME", link.name);
        zt_filechunck_writepackedstringchunck(handle, "TYPE", link.type);
        writecolor(handle, link.color);
        zt_field_savechunck(link.field, handle);
        zt_filechunck_writeintchunck(handle, "TARG", link.target);
    }
    zt_filechunck_close(handle);
}

void writenodes(int handle, zt_tgrapheditor* graph)
{
    zt_filechunck_openwrite(handle, "NODE");
    zt_filechunck_writeint(handle, graph->nbnode);
    for (int32_t i = 0; i < graph->nbnode; i++) {
        const zt_tgrapheditornode& node = graph->node[i];
        zt_filechunck_writepackedstringchunck(handle, "NAME", node.name);
        zt_filechunck_writepackedstringchunck(handle, "TYPE", node.type);
        writeints(handle, "POSI", {node.x, node.y});
        writecolor(handle, node.color);
        zt_filechunck_writeintchunck(handle, "BITM", node.bitmap);
        zt_field_savechunck(node.field, handle);
        writelinks(handle, node);
    }
    zt_filechunck_close(handle);
}

// Each picture is stored at the configured pack level, and stays held that way in memory.
void writebitmaps(int handle, zt_tgrapheditor* graph)
{
    zt_filechunck_openwrite(handle, "BITM");
    zt_filechunck_writeint(handle, graph->nbbitmap);
    for (int32_t i = 0; i < graph->nbbitmap; i++) {
        zt_bitmap_crunch(graph->bitmaps[i], zt_sys_getpack());
        zt_bitmap_savechunck(graph->bitmaps[i], handle);
    }
    zt_filechunck_close(handle);
}

void writeevents(int handle, zt_tgrapheditor* graph)
{
    zt_filechunck_openwrite(handle, "EVEN");
    zt_filechunck_writeint(handle, zt_grapheditor_getnbevent(graph));
    for (int i = 0; i < zt_grapheditor_getnbevent(graph); i++) {
        const zt_tgrapheditorevent& event = *zt_grapheditor_getindexedevent(graph, i);
        zt_filechunck_writepackedstringchunck(handle, "NAME", event.name);
        writeints(handle, "PSIZ", {event.x, event.y, event.sizex, event.sizey});
        writeints(handle, "SHAD", {event.color[0], event.color[1], event.color[2], event.color[3], event.bitmap});
        zt_field_savechunck(event.field, handle);
    }
    zt_filechunck_close(handle);
}

void writegraph(int handle, zt_tgrapheditor* graph)
{
    zt_filechunck_writeintchunck(handle, "VERS", zt_quindral_getversion());
    zt_filechunck_writepackedstringchunck(handle, "NAME", graph->name);
    zt_filechunck_writeintchunck(handle, "FLAG", static_cast<int32_t>(graph->flags));
    writeints(handle, "BACK", {graph->color[0], graph->color[1], graph->color[2], graph->color[3], graph->bitmap});
    writerefs(handle, graph);
    writenodes(handle, graph);
    writebitmaps(handle, graph);
    writeevents(handle, graph);
}
} // namespace

int zt_grapheditor_savechunck(zt_tgrapheditor* graph, int handle)
{
    zt_filechunck_openwrite(handle, "GRPH");
    if (graph != nullptr)
        writegraph(handle, graph);
    return zt_filechunck_close(handle);
}

zt_tgrapheditor* zt_grapheditor_loadchunck(int handle, int end, int start)
{
    if (zt_filechunck_openread(handle, end, "GRPH", start) < 0) {
        zt_winbox_printcolorconsol("zt_grapheditor_loadchunck() error: [GRPH] not found!", kErrorColour);
        return nullptr;
    }
    treader r{handle, end, 0};
    zt_tgrapheditor* graph = nullptr;
    if (gNesting < kMaxNesting) {
        gNesting++;
        graph = readgraph(r);
        gNesting--;
    }
    zt_filechunck_close(handle);
    return graph;
}

zt_tgrapheditor* zt_grapheditor_load(const char* filename)
{
    return zt_filechunck_loadfile(filename, zt_grapheditor_loadchunck);
}

int zt_grapheditor_save(zt_tgrapheditor* graph, const char* filename)
{
    return zt_filechunck_savefile(filename, [graph](int handle) { zt_grapheditor_savechunck(graph, handle); });
}
