/*
 * Holds a graph of named nodes with one-way links, together with a way table that has one entry
 * per pair of nodes and an octree over the nodes. Links and ways name nodes by their place in the
 * node array, so deleting a node renumbers the links that lead past it. Inserting, deleting,
 * linking, unlinking and moving the whole graph call zt_pathfind_deleteway first, and
 * zt_pathfind_buildway has to run again before ways can be used. Loading checks the room in the
 * chunk before it reads, then drops links and tables that do not fit the graph. The helpers in
 * zt_pathfindwork serve the module's other files as well.
 */
#include "engine/world/zt_pathfind.hpp"

#include <initializer_list>

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_dsp.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_quindralversion.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filechunck.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/gui/zt_winboxdialog.hpp"
#include "engine/render3d/zt_eng3ddistance.hpp"
#include "engine/world/zt_world3d.hpp"

namespace {
constexpr const char kFile[] = "zt_pathfind";
constexpr int kColour = 0x8000;
constexpr int kProgressFull = 256;
constexpr float kFirstRadius = 200.0f;
constexpr int32_t kFirstId = 1;
constexpr int kNameNumbers = 65536; // "node0" .. "node65535"
constexpr float kFloorDepth = 32768.0f;
constexpr float kFloorRadius = 1.0f;

// Versions at which the layout changed: the first version of the newer layout.
constexpr int kFullNameVersion = 2052;   // below: node names of 256 bytes
constexpr int kPackedNameVersion = 6227; // below: names in 512-byte fields
constexpr int kOctreeVersion = 257;      // below: no octree stored
constexpr int kIndexVersion = 258;       // below: no node index stored
constexpr int kOldNameBytes = 256;
constexpr int kIntBytes = 4;
constexpr int kLinkBytes = 8;
constexpr int kWayBytes = 12;
// Counted by both nodebytes and the room test in readnode, so it must match the numbers readnode
// reads after the optional index.
constexpr int kNodeInts = 6; // id, x, y, z, radius, sector

using zt_pathfindwork::nodeat;

// Frees what the node owns but not the node, which is a cell of the graph's array and goes with
// it.
void freenode(zt_tpathfindnode& node)
{
    zt_array_free(&node.nblink, &node.link, kFile, __LINE__);
    zt_array_free(&node.nbway, &node.way, kFile, __LINE__);
}

// ---------------------------------------------------------------------------------------------
// Names of new nodes.

bool nameused(const zt_tpathfind* graph, const char* name, int32_t except)
{
    // namenode writes its trial names straight into the node being named, so that node is skipped;
    // otherwise each trial would find itself and count as used.
    for (int32_t i = 0; i < graph->nbnode; i++)
        if (i != except && zt_str_cmpcase(graph->node[i].name, name) == 0)
            return true;
    return false;
}

// "node" followed by the first number no other node uses (the last one tried when all are).
void namenode(const zt_tpathfind* graph, int32_t index, char* name)
{
    // With node0 and node2 taken, node0 is tried first and node1 is kept. Each trial writes the
    // name afresh, so numbers do not pile up.
    for (int k = 0; k < kNameNumbers; k++) {
        zt_str_copy(name, "node");
        zt_str_appenddec(name, k);
        if (!nameused(graph, name, index))
            return;
    }
}

// ---------------------------------------------------------------------------------------------
// Reading.

// What the reader of one graph knows: the file, the end of its readable area and the version.
struct treader
{
    int handle;
    int end;
    int version;
};

void report(const char* text) { zt_winbox_printcolorconsol(text, kColour); }

// Leaves *value alone when fewer than four bytes remain, so a preset or zeroed field keeps its
// value.
bool readint(int handle, int32_t* value)
{
    if (zt_filechunck_getleft(handle) < kIntBytes)
        return false;
    zt_filechunck_readint(handle, value);
    return true;
}

bool readfloat(int handle, float* value)
{
    if (zt_filechunck_getleft(handle) < kIntBytes)
        return false;
    zt_filechunck_readfloat(handle, value);
    return true;
}

bool readintchild(const treader& r, const char* tag, int32_t* value)
{
    if (!zt_filechunck_openchild(r.handle, r.end, tag))
        return false;
    const bool read = readint(r.handle, value);
    zt_filechunck_close(r.handle);
    return read;
}

// A name as the version stored it: 256 raw bytes, a 512-byte field or a packed string.
bool readname(const treader& r, char* name, bool node)
{
    // Cleared first, so that a name that cannot be read is left empty.
    zt_str_clear(name);
    // The 256-byte form applies to node names only; a graph name of the same age is read as a
    // 512-byte field below.
    if (node && r.version < kFullNameVersion) {
        if (zt_filechunck_getleft(r.handle) < kOldNameBytes)
            return false;
        // Zeroed over its full length, so nothing is left over behind the shorter old name.
        zt_dsp_fill(name, 0, ZT_PATHFIND_NAMESIZE);
        zt_filechunck_read(r.handle, name, kOldNameBytes);
        return true;
    }
    if (r.version < kPackedNameVersion) {
        if (zt_filechunck_getleft(r.handle) < ZT_STR_SIZE)
            return false;
        zt_filechunck_readstring(r.handle, name);
        return true;
    }
    if (zt_filechunck_getleft(r.handle) < kIntBytes)
        return false;
    zt_filechunck_readpackedstring(r.handle, name);
    // The length of a packed string is not known beforehand, so only its first four bytes are
    // checked above. Afterwards the file position shows whether the string ran past the end of its
    // chunk.
    return zt_file_getpos(r.handle) <= zt_filechunck_getcurrentend(r.handle);
}

bool readlinks(int handle, zt_tpathfindnode& node)
{
    int32_t count = 0;
    // The record size is handed over so that the count can be judged by the room left, which is
    // why the loop ignores the results of its reads.
    if (!zt_filechunck_readcount(handle, kLinkBytes, &count))
        return false;
    zt_array_create(&node.nblink, &node.link, count, kFile, __LINE__);
    for (int32_t k = 0; k < count; k++) {
        readint(handle, &node.link[k].node);
        readfloat(handle, &node.link[k].radius);
    }
    return true;
}

bool readways(int handle, zt_tpathfindnode& node)
{
    int32_t count = 0;
    if (!zt_filechunck_readcount(handle, kWayBytes, &count))
        return false;
    zt_array_create(&node.nbway, &node.way, count, kFile, __LINE__);
    // The fields come in the order writenode writes them, and their 12 bytes are what kWayBytes
    // counts.
    for (int32_t k = 0; k < count; k++) {
        readint(handle, &node.way[k].next);
        readfloat(handle, &node.way[k].linkradius);
        readfloat(handle, &node.way[k].distance);
    }
    return true;
}

bool readnode(const treader& r, zt_tpathfindnode& node)
{
    if (!readname(r, node.name, true))
        return false;
    // The index takes 4 more bytes from version 258 on: 28 bytes must be left, 24 in older files.
    const int ints = kNodeInts + (r.version >= kIndexVersion ? 1 : 0);
    if (zt_filechunck_getleft(r.handle) < ints * kIntBytes)
        return false;
    // Read to keep the position right; zt_pathfind_update replaces the value at the end of
    // readgraph.
    if (r.version >= kIndexVersion)
        readint(r.handle, &node.index);
    readint(r.handle, &node.id);
    for (float* value : {&node.x, &node.y, &node.z, &node.radius})
        readfloat(r.handle, value);
    // Only negative radii are replaced; a stored 0 stays 0.
    if (node.radius < 0.0f)
        node.radius = kFirstRadius;
    readint(r.handle, &node.sector);
    // When the ways fail, the links already read stay in the node, and zt_pathfind_free releases
    // them with the graph.
    return readlinks(r.handle, node) && readways(r.handle, node);
}

// The smallest node record of the version: the name, the numbers and two empty counts.
int nodebytes(int version)
{
    // Must be a true minimum: too large a value would refuse good files, too small a one would let
    // a false count allocate too much. From version 6227 on it is 4 + 9 x 4 = 40 bytes; for
    // version 2000 it is 256 + 36 = 292.
    const int name = version < kFullNameVersion ? kOldNameBytes : version < kPackedNameVersion ? ZT_STR_SIZE : kIntBytes;
    return name + (kNodeInts + 2 + (version >= kIndexVersion ? 1 : 0)) * kIntBytes;
}

bool readnodes(const treader& r, zt_tpathfind* graph)
{
    int32_t count = 0;
    if (!zt_filechunck_readcount(r.handle, nodebytes(r.version), &count))
        return false;
    zt_array_create(&graph->nbnode, &graph->node, count, kFile, __LINE__);
    for (int32_t i = 0; i < count; i++)
        if (!readnode(r, graph->node[i]))
            return false;
    return true;
}

// Links that lead outside the graph are dropped.
void droplostlinks(zt_tpathfind* graph)
{
    for (int32_t i = 0; i < graph->nbnode; i++) {
        zt_tpathfindnode& node = graph->node[i];
        // Runs downward, so that deleting a link shifts only links that were already checked.
        for (int32_t k = node.nblink - 1; k >= 0; k--)
            if (node.link[k].node < 0 || node.link[k].node >= graph->nbnode)
                zt_array_deletecell(&node.nblink, &node.link, k, kFile, __LINE__);
    }
}

// A table is whole when it is marked built and every node has an entry per node, each leading
// nowhere (-1) or to a node of the graph.
bool tablewhole(const zt_tpathfind* graph)
{
    // Without the flag the table counts as missing, even if its entries are complete.
    if ((graph->flag & ZT_PATHFIND_WAYBUILT) == 0)
        return false;
    for (int32_t i = 0; i < graph->nbnode; i++) {
        const zt_tpathfindnode& node = graph->node[i];
        // A graph of three nodes needs three entries in each node, nine in all, with each next in
        // -1..2.
        if (node.nbway != graph->nbnode)
            return false;
        for (int32_t t = 0; t < node.nbway; t++)
            if (node.way[t].next < -1 || node.way[t].next >= graph->nbnode)
                return false;
    }
    return true;
}

void readoctree(const treader& r, zt_tpathfind* graph)
{
    zt_toctree* octree = zt_octree_loadchunck(r.handle, r.end, 0);
    // The graph then keeps the empty octree of its zeroed record.
    if (octree == nullptr)
        return;
    // The record is taken over by value with the arrays it points to, so only the outer record is
    // freed and its contents must not be.
    graph->octree = *octree;
    zt_mem_deallocdebug(octree, kFile, __LINE__);
    // Addresses cannot come from a file. The callback turns node indexes into addresses within
    // this graph, so the nodes have to be loaded before the octree.
    zt_octree_updatepointer(&graph->octree, zt_pathfind_updateoctreecallback, graph);
}

// The content of the open PATH chunk into the zeroed graph; false when it holds none.
bool readgraph(treader& r, zt_tpathfind* graph)
{
    // Both are required: the version decides the layout of everything after it. A missing "FLAG"
    // is accepted and leaves the flags at 0, which means no way table.
    if (!readintchild(r, "VERS", &r.version) || !zt_filechunck_openchild(r.handle, r.end, "NAME"))
        return false;
    const bool named = readname(r, graph->name, false);
    zt_filechunck_close(r.handle);
    if (!named)
        return false;
    int32_t flag = 0;
    if (readintchild(r, "FLAG", &flag))
        graph->flag = uint32_t(flag);
    if (!zt_filechunck_openchild(r.handle, r.end, "NODE")) {
        report("zt_pathfind_loadchunck() error: [NODE] not found in [PATH]!");
        return false;
    }
    const bool read = readnodes(r, graph);
    zt_filechunck_close(r.handle);
    if (!read)
        return false;
    // Comes before the rebuild below, so that zt_pathfind_buildway meets only links inside the
    // graph.
    droplostlinks(graph);
    if (r.version >= kOctreeVersion)
        readoctree(r, graph);
    // Graphs from before the stored octree rebuild what they lack; a table that does not hold
    // an entry per node for every node is dropped.
    const bool rebuild = r.version < kOctreeVersion && (graph->flag & ZT_PATHFIND_WAYBUILT) != 0;
    // rebuild was taken from the flag beforehand, so dropping the old table does not lose the
    // request for a new one. A built graph of version 256 is dropped and rebuilt; one of version
    // 300 with an incomplete table is dropped and stays without ways.
    if (rebuild || !tablewhole(graph))
        zt_pathfind_deleteway(graph);
    if (rebuild)
        zt_pathfind_buildway(graph);
    // Indexes name each node's own place, whatever the file said.
    zt_pathfind_update(graph);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Writing.

void writenode(int handle, const zt_tpathfindnode& node)
{
    // The order here is the record layout that readnode expects from version 6227 on, so a field
    // added on one side must be added on the other, and counted in nodebytes.
    zt_filechunck_writepackedstring(handle, node.name);
    zt_filechunck_writeint(handle, node.index);
    zt_filechunck_writeint(handle, node.id);
    for (float value : {node.x, node.y, node.z, node.radius})
        zt_filechunck_writefloat(handle, value);
    zt_filechunck_writeint(handle, node.sector);
    // The count comes first so that the reader can size its array; two links take 4 + 2 x 8 = 20
    // bytes.
    zt_filechunck_writeint(handle, node.nblink);
    for (int32_t k = 0; k < node.nblink; k++) {
        zt_filechunck_writeint(handle, node.link[k].node);
        zt_filechunck_writefloat(handle, node.link[k].radius);
    }
    zt_filechunck_writeint(handle, node.nbway);
    for (int32_t k = 0; k < node.nbway; k++) {
        zt_filechunck_writeint(handle, node.way[k].next);
        zt_filechunck_writefloat(handle, node.way[k].linkradius);
        zt_filechunck_writefloat(handle, node.way[k].distance);
    }
}

void writegraph(int handle, const zt_tpathfind* graph)
{
    // The nodes are written in the newest layout whatever this number is, so it must be at least
    // 6227, or the reader would take packed names for fixed fields.
    zt_filechunck_writeintchunck(handle, "VERS", zt_quindral_getversion());
    zt_filechunck_writepackedstringchunck(handle, "NAME", graph->name);
    zt_filechunck_writeintchunck(handle, "FLAG", int(graph->flag));
    zt_filechunck_openwrite(handle, "NODE");
    zt_filechunck_writeint(handle, graph->nbnode);
    for (int32_t i = 0; i < graph->nbnode; i++)
        writenode(handle, graph->node[i]);
    zt_filechunck_close(handle);
    // An octree goes along only with a table marked built; a graph whose ways were dropped hands
    // over null.
    const bool built = (graph->flag & ZT_PATHFIND_WAYBUILT) != 0 && graph->octree.nbnode > 0;
    zt_octree_savechunck(built ? &graph->octree : nullptr, handle);
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Shared by the module's files.

namespace zt_pathfindwork {
// The window lives as long as the object: the destructor takes it down on whatever path the work
// is left.
progress::progress(const char* consoleline) : mWindow(zt_winbox_installprogress(-1, -1))
{
    zt_winbox_printconsol(consoleline);
}

progress::~progress() { zt_winbox_uninstallprogress(mWindow); }

void progress::step(const char* text, int64_t done, int64_t total)
{
    // Runs from 0 to 256: 50 of 200 gives 64. The product is formed in 64 bits so that large
    // totals do not overflow, and a total of 0 shows an empty bar instead of dividing by zero.
    const int32_t value = total > 0 ? int32_t(done * kProgressFull / total) : 0;
    // An unchanged value draws nothing, so a tight loop can call this at each turn. A new text
    // also waits until the value changes.
    if (value == mValue)
        return;
    mValue = value;
    zt_winbox_progress(mWindow, text, 2, value);
}

// Draws without comparing, so the closing text appears even when the bar is already full.
void progress::full(const char* text)
{
    mValue = kProgressFull;
    zt_winbox_progress(mWindow, text, 2, kProgressFull);
}

// end goes in as the point to reach and comes back as the point where the cylinder stopped; true
// means a face was met. Without a world nothing is met and end stays as given. The normal is not
// passed on.
bool sweep(zt_tworld3d* world, uint32_t colid, const float start[3], float end[3], float radius)
{
    if (world == nullptr)
        return false;
    float normal[3] = {};
    return zt_world3d_testcol3dcylinder(world, colid, &end[0], &end[1], &end[2], &normal[0], &normal[1], &normal[2],
                                        start[0], start[1], start[2], radius) != 0;
}

float floory(zt_tworld3d* world, uint32_t colid, float x, float y, float z, float starty)
{
    // The starting height is separate from y so that a caller can begin above the point, while the
    // far end is measured from y itself. Without a floor the answer is the unchanged y.
    const float start[3] = {x, starty, z};
    float end[3] = {x, y + kFloorDepth, z};
    return sweep(world, colid, start, end, kFloorRadius) ? end[1] : y;
}

// Bounds are checked here, so callers may pass an index such as -1 and test for null. The graph is
// const but the node is not, because const covers the record and not the array it points to. The
// pointer holds until the node array changes.
zt_tpathfindnode* nodeat(const zt_tpathfind* graph, int32_t index)
{
    if (graph == nullptr || index < 0 || index >= graph->nbnode)
        return nullptr;
    return &graph->node[index];
}

float distance(const zt_tpathfindnode& a, const zt_tpathfindnode& b)
{
    return zt_eng3d_getdistpoint(a.x, a.y, a.z, b.x, b.y, b.z);
}
} // namespace zt_pathfindwork

// ---------------------------------------------------------------------------------------------
// Records and files.

zt_tpathfind* zt_pathfind_new()
{
    auto* graph = static_cast<zt_tpathfind*>(zt_mem_clearallocdebug(sizeof(zt_tpathfind), kFile, __LINE__));
    if (graph != nullptr)
        zt_str_copy(graph->name, "Pathfind");
    return graph;
}

zt_tpathfind* zt_pathfind_load(const char* filename)
{
    const int size = zt_file_getsize(filename);
    if (size <= 0)
        return nullptr;
    int handle = -1;
    zt_file_open(filename, &handle, 1);
    if (handle < 0)
        return nullptr;
    zt_tpathfind* graph = zt_pathfind_loadchunck(handle, size, 0);
    zt_file_close(handle);
    return graph;
}

zt_tpathfind* zt_pathfind_loadchunck(int handle, int end, int start)
{
    if (zt_filechunck_openread(handle, end, "PATH", start) < 0) {
        report("zt_pathfind_loadchunck() error: [PATH] not found!");
        return nullptr;
    }
    auto* graph = static_cast<zt_tpathfind*>(zt_mem_clearallocdebug(sizeof(zt_tpathfind), kFile, __LINE__));
    treader r = {handle, end, 0};
    // Freeing a half-read graph works because the counts and pointers that were not reached are
    // still zero from the clearing allocation.
    if (!readgraph(r, graph)) {
        zt_pathfind_free(graph);
        graph = nullptr;
    }
    zt_filechunck_close(handle);
    return graph;
}

int zt_pathfind_save(zt_tpathfind* graph, const char* filename)
{
    // A null graph is not refused here: the file is then written with an empty "PATH" chunk.
    return zt_filechunck_savefile(filename, [&](int handle) { zt_pathfind_savechunck(graph, handle); });
}

void zt_pathfind_savechunck(zt_tpathfind* graph, int handle)
{
    zt_filechunck_openwrite(handle, "PATH");
    if (graph != nullptr)
        writegraph(handle, graph);
    zt_filechunck_close(handle);
}

void zt_pathfind_free(zt_tpathfind* graph)
{
    if (graph == nullptr)
        return;
    zt_octree_drop(&graph->octree);
    // The links and ways of each node go before the array that holds the pointers to them, and the
    // record itself goes last.
    for (int32_t i = 0; i < graph->nbnode; i++)
        freenode(graph->node[i]);
    zt_array_free(&graph->nbnode, &graph->node, kFile, __LINE__);
    // The callback needs both parts: with a null handle it is not called.
    if (graph->parentclass != nullptr && graph->parentclassfree != nullptr)
        graph->parentclassfree(graph->parentclass);
    zt_mem_deallocdebug(graph, kFile, __LINE__);
}

zt_tpathfind* zt_pathfind_copy(const zt_tpathfind* graph)
{
    if (graph == nullptr)
        return nullptr;
    // The byte copy brings over the name, the flags and the counts, but also pointers that still
    // belong to the source. The lines below replace or clear them, or freeing the copy would
    // release the source's memory.
    auto* copy = static_cast<zt_tpathfind*>(zt_mem_copyallocdebug(graph, sizeof(zt_tpathfind), kFile, __LINE__));
    // The handle stays with the source alone, so it is released once.
    copy->parentclass = nullptr;
    copy->parentclassfree = nullptr;
    // Emptied first, so the copy is left without an octree when the source has none or the copying
    // gives null.
    copy->octree = zt_toctree{};
    zt_array_copy(&copy->nbnode, &copy->node, graph->nbnode, graph->node, kFile, __LINE__);
    // The copied nodes still point at the source's links and ways; here each node gets arrays of
    // its own.
    for (int32_t i = 0; i < copy->nbnode; i++) {
        zt_tpathfindnode& node = copy->node[i];
        zt_array_copy(&node.nblink, &node.link, node.nblink, graph->node[i].link, kFile, __LINE__);
        zt_array_copy(&node.nbway, &node.way, node.nbway, graph->node[i].way, kFile, __LINE__);
    }
    if (zt_toctree* octree = graph->octree.nbnode > 0 ? zt_octree_copy(&graph->octree) : nullptr) {
        copy->octree = *octree;
        zt_mem_deallocdebug(octree, kFile, __LINE__);
        // Redirects the copied octree from the source's nodes to those of the copy, whose array is
        // final by now.
        zt_octree_updatepointer(&copy->octree, zt_pathfind_updateoctreecallback, copy);
    }
    return copy;
}

// index repeats the node's place in the array, so inserting or deleting a node makes it stale
// until this has run.
void zt_pathfind_update(zt_tpathfind* graph)
{
    for (int32_t i = 0; graph != nullptr && i < graph->nbnode; i++)
        graph->node[i].index = i;
}

char* zt_pathfind_getname(zt_tpathfind* graph) { return graph != nullptr ? graph->name : nullptr; }

void zt_pathfind_setname(zt_tpathfind* graph, const char* name)
{
    if (graph != nullptr)
        zt_str_copy(graph->name, name);
}

void* zt_pathfind_getparentclass(zt_tpathfind* graph) { return graph != nullptr ? graph->parentclass : nullptr; }

// An earlier handle is replaced without being freed; zt_pathfind_free calls only the callback set
// last.
void zt_pathfind_setparentclass(zt_tpathfind* graph, void* handle, void (*free)(void* handle))
{
    if (graph == nullptr)
        return;
    graph->parentclass = handle;
    graph->parentclassfree = free;
}

// ---------------------------------------------------------------------------------------------
// Nodes and links.

int32_t zt_pathfind_getnbnode(const zt_tpathfind* graph) { return graph != nullptr ? graph->nbnode : 0; }

void zt_pathfind_insertnode(zt_tpathfind* graph)
{
    if (graph == nullptr)
        return;
    // A whole table has an entry per node in every node, so one more node would leave it
    // incomplete.
    zt_pathfind_deleteway(graph);
    const int32_t index = graph->nbnode;
    zt_tpathfindnode* node = zt_array_insertcell(&graph->nbnode, &graph->node, index, kFile, __LINE__);
    if (node == nullptr)
        return;
    zt_pathfind_update(graph);
    namenode(graph, index, node->name);
    // A new node takes the radius and id of the node before it. In an empty graph index - 1 is -1,
    // nodeat answers null, and radius 200 and id 1 are used.
    const zt_tpathfindnode* before = nodeat(graph, index - 1);
    node->radius = before != nullptr ? before->radius : kFirstRadius;
    node->id = before != nullptr ? before->id : kFirstId;
}

void zt_pathfind_deletenode(zt_tpathfind* graph, int32_t index)
{
    zt_tpathfindnode* gone = nodeat(graph, index);
    if (gone == nullptr)
        return;
    zt_pathfind_deleteway(graph);
    for (int32_t i = 0; i < graph->nbnode; i++) {
        zt_tpathfindnode& node = graph->node[i];
        // The node's own links need no renumbering, as they are freed below.
        if (i == index)
            continue;
        // Later nodes move down one place and the links follow them: when node 2 goes, a link to 5
        // becomes 4 and a link to 2 is removed. Running downward keeps a deletion from skipping
        // the next link.
        for (int32_t k = node.nblink - 1; k >= 0; k--) {
            if (node.link[k].node == index)
                zt_array_deletecell(&node.nblink, &node.link, k, kFile, __LINE__);
            else if (node.link[k].node > index)
                node.link[k].node--;
        }
    }
    // Has to come before the cell is deleted: afterwards the following nodes have moved down and
    // gone no longer names this node.
    freenode(*gone);
    zt_array_deletecell(&graph->nbnode, &graph->node, index, kFile, __LINE__);
    zt_pathfind_update(graph);
}

int32_t zt_pathfind_getnamednode(const zt_tpathfind* graph, const char* name)
{
    // The first match wins. Names can repeat, because zt_pathfind_setnodename does not compare
    // them with the other nodes.
    for (int32_t i = 0; graph != nullptr && name != nullptr && i < graph->nbnode; i++)
        if (zt_str_cmpcase(graph->node[i].name, name) == 0)
            return i;
    return -1;
}

char* zt_pathfind_getnodename(zt_tpathfind* graph, int32_t index)
{
    zt_tpathfindnode* node = nodeat(graph, index);
    return node != nullptr ? node->name : nullptr;
}

void zt_pathfind_setnodename(zt_tpathfind* graph, int32_t index, const char* name)
{
    if (zt_tpathfindnode* node = nodeat(graph, index))
        zt_str_copy(node->name, name);
}

int32_t zt_pathfind_getnodeid(const zt_tpathfind* graph, int32_t index)
{
    const zt_tpathfindnode* node = nodeat(graph, index);
    return node != nullptr ? node->id : 0;
}

void zt_pathfind_setnodeid(zt_tpathfind* graph, int32_t index, int32_t id)
{
    if (zt_tpathfindnode* node = nodeat(graph, index))
        node->id = id;
}

void zt_pathfind_getnodepos(const zt_tpathfind* graph, int32_t index, float* x, float* y, float* z)
{
    const zt_tpathfindnode* node = nodeat(graph, index);
    *x = node != nullptr ? node->x : 0.0f;
    *y = node != nullptr ? node->y : 0.0f;
    *z = node != nullptr ? node->z : 0.0f;
}

void zt_pathfind_setnodepos(zt_tpathfind* graph, int32_t index, float x, float y, float z)
{
    if (zt_tpathfindnode* node = nodeat(graph, index)) {
        node->x = x;
        node->y = y;
        node->z = z;
    }
}

float zt_pathfind_getnoderadius(const zt_tpathfind* graph, int32_t index)
{
    const zt_tpathfindnode* node = nodeat(graph, index);
    return node != nullptr ? node->radius : 0.0f;
}

void zt_pathfind_setnoderadius(zt_tpathfind* graph, int32_t index, float radius)
{
    if (zt_tpathfindnode* node = nodeat(graph, index))
        node->radius = radius;
}

int32_t zt_pathfind_getnodesector(const zt_tpathfind* graph, int32_t index)
{
    const zt_tpathfindnode* node = nodeat(graph, index);
    return node != nullptr ? node->sector : 0;
}

void zt_pathfind_setnodesector(zt_tpathfind* graph, int32_t index, int32_t sector)
{
    if (zt_tpathfindnode* node = nodeat(graph, index))
        node->sector = sector;
}

// Adds one direction only; the way back needs a second call with the ends swapped. Both indexes
// must name nodes, or nothing changes.
void zt_pathfind_linknode(zt_tpathfind* graph, int32_t from, int32_t to, float radius)
{
    zt_tpathfindnode* node = nodeat(graph, from);
    if (node == nullptr || nodeat(graph, to) == nullptr)
        return;
    // Dropped before the search for an existing link, so asking for a link that is already there
    // also costs the table.
    zt_pathfind_deleteway(graph);
    // An existing link keeps its old radius; to change it, unlink the two nodes and link them
    // again.
    for (int32_t k = 0; k < node->nblink; k++)
        if (node->link[k].node == to)
            return;
    zt_tpathfindlink* link = zt_array_insertcell(&node->nblink, &node->link, node->nblink, kFile, __LINE__);
    if (link != nullptr)
        *link = {to, radius};
    zt_pathfind_update(graph);
}

void zt_pathfind_unlinknode(zt_tpathfind* graph, int32_t from, int32_t to)
{
    zt_tpathfindnode* node = nodeat(graph, from);
    if (node == nullptr)
        return;
    zt_pathfind_deleteway(graph);
    for (int32_t k = 0; k < node->nblink; k++)
        if (node->link[k].node == to) {
            zt_array_deletecell(&node->nblink, &node->link, k, kFile, __LINE__);
            // zt_pathfind_linknode does not add a second link to the same node, so the first hit
            // ends the search.
            break;
        }
    zt_pathfind_update(graph);
}

void zt_pathfind_unlinkall(zt_tpathfind* graph)
{
    if (graph == nullptr)
        return;
    zt_pathfind_deleteway(graph);
    // The nodes stay, with their names, places and radii; only their link arrays are freed.
    for (int32_t i = 0; i < graph->nbnode; i++)
        zt_array_free(&graph->node[i].nblink, &graph->node[i].link, kFile, __LINE__);
    zt_pathfind_update(graph);
}

int32_t zt_pathfind_getnodenblink(const zt_tpathfind* graph, int32_t index)
{
    const zt_tpathfindnode* node = nodeat(graph, index);
    return node != nullptr ? node->nblink : 0;
}

int32_t zt_pathfind_getnodelink(const zt_tpathfind* graph, int32_t index, int32_t link)
{
    const zt_tpathfindnode* node = nodeat(graph, index);
    // A bad index answers 0, which is also the number of the first node, so callers should keep
    // link below zt_pathfind_getnodenblink.
    return node != nullptr && link >= 0 && link < node->nblink ? node->link[link].node : 0;
}

float zt_pathfind_getnodelinkradius(const zt_tpathfind* graph, int32_t index, int32_t link)
{
    const zt_tpathfindnode* node = nodeat(graph, index);
    return node != nullptr && link >= 0 && link < node->nblink ? node->link[link].radius : 0.0f;
}

void zt_pathfind_move(zt_tpathfind* graph, float dx, float dy, float dz)
{
    if (graph == nullptr)
        return;
    // A common shift leaves the distances between nodes as they were, but the table is dropped all
    // the same and has to be built again.
    zt_pathfind_deleteway(graph);
    for (int32_t i = 0; i < graph->nbnode; i++) {
        graph->node[i].x += dx;
        graph->node[i].y += dy;
        graph->node[i].z += dz;
    }
}

void zt_pathfind_recaletofloor(zt_tpathfind* graph, zt_tworld3d* world, uint32_t colid)
{
    if (graph == nullptr)
        return;
    zt_pathfind_deleteway(graph);
    for (int32_t i = 0; i < graph->nbnode; i++) {
        zt_tpathfindnode& node = graph->node[i];
        // The sweep starts one node radius above the node: at y 100 with radius 200 it runs from
        // -100 down to 32868. A node with no floor under it keeps its height, and so does every
        // node when the world is null.
        node.y = zt_pathfindwork::floory(world, colid, node.x, node.y, node.z, node.y - node.radius);
    }
}

// The untyped argument must be the graph that owns the octree. The address returned holds only
// while the node array stays in place, so the octree's pointers are set after the array is
// complete.
void* zt_pathfind_updateoctreecallback(int32_t index, void* graph)
{
    return nodeat(static_cast<const zt_tpathfind*>(graph), index);
}
