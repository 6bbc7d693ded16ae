// Path-finding graphs: named waypoints placed in a level, each with a user id, a position, a
// radius and one-way links to other nodes (each link with a radius of its own). Automata walk
// them through a next-hop table that gives, for every ordered pair of nodes, the node to walk to
// next, and find their way onto the graph through a search of the nearest (visible) node, which
// an octree over the nodes speeds up. The table and the octree describe one exact node set:
// every edit that adds or removes nodes or links, or moves the whole graph, drops them first.
// Graphs are stored as "PATH" chunks, inside level bases and as files of their own.
#pragma once
#include <cstdint>

#include "engine/render3d/zt_octree.hpp"

struct zt_tvek;
struct zt_tworld3d;

constexpr int ZT_PATHFIND_NAMESIZE = 512;

// Flag bit: the next-hop table and the node octree are built. Other bits are kept as they are.
constexpr uint32_t ZT_PATHFIND_WAYBUILT = 1;

struct zt_tpathfindlink
{
    int32_t node; // target node index
    float radius;
};

// One entry of a node's row of the next-hop table, towards one target node.
struct zt_tpathfindway
{
    int32_t next;     // the node to walk to, -1 when no way is known
    float linkradius; // radius of the link to next
    float distance;   // straight distance to next
};

struct zt_tpathfindnode
{
    char name[ZT_PATHFIND_NAMESIZE]; // compared without regard to ASCII case
    int32_t id;                      // free for scripts and the editor
    int32_t index;                   // the node's own position in the graph's array
    float x;                         // y grows towards the floor
    float y;
    float z;
    float radius;
    int32_t sector; // kept for scripts; copied onto the nodes tessellation inserts
    int32_t nblink;
    zt_tpathfindlink* link; // growable array: the outgoing links
    int32_t nbway;
    zt_tpathfindway* way; // growable array: nbnode entries while the table is built, else none
};

struct zt_tpathfind
{
    char name[ZT_PATHFIND_NAMESIZE];
    uint32_t flag;
    void* parentclass; // the handle object, deleted through parentclassfree with the graph
    void (*parentclassfree)(void* parentclass);
    int32_t nbnode;
    zt_tpathfindnode* node; // growable array
    zt_toctree octree;      // items: the node records; empty while the table is not built
};

// ---------------------------------------------------------------------------------------------
// Records and files. Every function but getnbnode and insertnode takes a null graph; node and
// link indexes outside their arrays give the empty answer (0, 0.0, null or -1).
zt_tpathfind* zt_pathfind_new();
zt_tpathfind* zt_pathfind_load(const char* filename);
// Reads the first "PATH" chunk from start; null when it is missing or does not hold a graph.
zt_tpathfind* zt_pathfind_loadchunck(int handle, int end, int start);
// The new file replaces the old one only once it is written whole: 0 when written, -1 when
// not.
int zt_pathfind_save(zt_tpathfind* graph, const char* filename);
// A null graph writes an empty "PATH" chunk.
void zt_pathfind_savechunck(zt_tpathfind* graph, int handle);
void zt_pathfind_free(zt_tpathfind* graph);
// A deep copy without handle; its octree holds the copy's own nodes.
zt_tpathfind* zt_pathfind_copy(const zt_tpathfind* graph);
// Renumbers the index of every node.
void zt_pathfind_update(zt_tpathfind* graph);
char* zt_pathfind_getname(zt_tpathfind* graph);
void zt_pathfind_setname(zt_tpathfind* graph, const char* name);
void* zt_pathfind_getparentclass(zt_tpathfind* graph);
void zt_pathfind_setparentclass(zt_tpathfind* graph, void* handle, void (*free)(void* handle));

// Nodes and links. Position, radius, id, name and sector setters keep the table as it is.
int32_t zt_pathfind_getnbnode(const zt_tpathfind* graph);
// Appends a node named "node<k>" with the first k no other node uses, with the radius and id of
// the node before it (200.0 and 1 for the first node).
void zt_pathfind_insertnode(zt_tpathfind* graph);
// Deletes the node, the links leading to it, and renumbers the links beyond it.
void zt_pathfind_deletenode(zt_tpathfind* graph, int32_t node);
// The first node of that name (case ignored), else -1.
int32_t zt_pathfind_getnamednode(const zt_tpathfind* graph, const char* name);
char* zt_pathfind_getnodename(zt_tpathfind* graph, int32_t node);
void zt_pathfind_setnodename(zt_tpathfind* graph, int32_t node, const char* name);
int32_t zt_pathfind_getnodeid(const zt_tpathfind* graph, int32_t node);
void zt_pathfind_setnodeid(zt_tpathfind* graph, int32_t node, int32_t id);
void zt_pathfind_getnodepos(const zt_tpathfind* graph, int32_t node, float* x, float* y, float* z);
void zt_pathfind_setnodepos(zt_tpathfind* graph, int32_t node, float x, float y, float z);
float zt_pathfind_getnoderadius(const zt_tpathfind* graph, int32_t node);
void zt_pathfind_setnoderadius(zt_tpathfind* graph, int32_t node, float radius);
int32_t zt_pathfind_getnodesector(const zt_tpathfind* graph, int32_t node);
void zt_pathfind_setnodesector(zt_tpathfind* graph, int32_t node, int32_t sector);
// Adds the one-way link from -> to unless it exists; drops the table in any case.
void zt_pathfind_linknode(zt_tpathfind* graph, int32_t from, int32_t to, float radius);
// Removes the first link from -> to.
void zt_pathfind_unlinknode(zt_tpathfind* graph, int32_t from, int32_t to);
void zt_pathfind_unlinkall(zt_tpathfind* graph);
int32_t zt_pathfind_getnodenblink(const zt_tpathfind* graph, int32_t node);
int32_t zt_pathfind_getnodelink(const zt_tpathfind* graph, int32_t node, int32_t link);
float zt_pathfind_getnodelinkradius(const zt_tpathfind* graph, int32_t node, int32_t link);
void zt_pathfind_move(zt_tpathfind* graph, float dx, float dy, float dz);
// Every node drops onto the floor of the world below it, where a floor is found.
void zt_pathfind_recaletofloor(zt_tpathfind* graph, zt_tworld3d* world, uint32_t colid);
// The octree's item resolver: the address of node index, null outside the nodes.
void* zt_pathfind_updateoctreecallback(int32_t index, void* graph);

// ---------------------------------------------------------------------------------------------
// Next-hop table and node search.
// Fills the table for every ordered pair (the best of a few randomised greedy walks, reusing
// ways already found) and builds the node octree; nothing for a graph without nodes.
void zt_pathfind_buildway(zt_tpathfind* graph);
// Drops the table and the octree and clears ZT_PATHFIND_WAYBUILT.
void zt_pathfind_deleteway(zt_tpathfind* graph);
// 0 and the entry of from towards to; -1 with next -1 and zeros when there is none.
int32_t zt_pathfind_getnodeway(const zt_tpathfind* graph, int32_t from, int32_t to, int32_t* next, float* linkradius,
                               float* distance);
// The nearest node to the point that a world (when given) does not hide from it: its index, its
// radius and distance; -1 with zeros when there is none. The 2D search weighs height
// differences twice. The two searches share one state: they must not be nested.
int32_t zt_pathfind_findnode3d(zt_tpathfind* graph, zt_tworld3d* world, uint32_t colid, float* radius, float* distance,
                               float x, float y, float z);
int32_t zt_pathfind_findnode2d(zt_tpathfind* graph, zt_tworld3d* world, uint32_t colid, float* radius, float* distance,
                               float x, float y, float z);
// Octree callbacks over the nodes (see zt_toctreeinsert and zt_toctreetest).
void* zt_pathfind_insertoctreecallback(float* a, float* b, float* c, float* d, int32_t* index, void* graph,
                                       int32_t mode, float x, float y, float z);
int zt_pathfind_findnode3dcbk(void* item, void* user, float x, float y, float z, float sizex, float sizey, float sizez,
                              float radius);
int zt_pathfind_findnode2dcbk(void* item, void* user, float x, float y, float z, float sizex, float sizey, float sizez,
                              float radius);

// ---------------------------------------------------------------------------------------------
// Editing tools.
// Links both ways every pair of nodes that see each other through the world (a cylinder of the
// radius swept between them) and that no third node stands between.
void zt_pathfind_autolink(zt_tpathfind* graph, zt_tworld3d* world, uint32_t colid, float radius);
// Splits long links by a node in their middle, set on the floor.
void zt_pathfind_tessellate(zt_tpathfind* graph, zt_tworld3d* world, uint32_t colid);
// Removes the longer of two crossing links and reroutes links that pass through a node.
void zt_pathfind_cleanup(zt_tpathfind* graph);

// Publishes the script bindings zt_pathfind_<verb> in the class (class 0: as plug-in callbacks).
int zt_pathfind_ginstall(zt_tvek* vekclass);

// ---------------------------------------------------------------------------------------------
// Shared by the module's own files.
struct zt_twbwindow;

namespace zt_pathfindwork {
// The progress window of a long operation: opened with a line on the engine console, shown at
// 256 * done / total whenever that value changes, closed with the object.
class progress
{
public:
    explicit progress(const char* consoleline);
    ~progress();
    progress(const progress&) = delete;
    progress& operator=(const progress&) = delete;
    void step(const char* text, int64_t done, int64_t total);
    void full(const char* text);

private:
    zt_twbwindow* mWindow;
    int32_t mValue = -1;
};

// A vertical cylinder of radius swept through the world from start towards end: true on
// contact, end then corrected to where it stopped. A null world never stops it.
bool sweep(zt_tworld3d* world, uint32_t colid, const float start[3], float end[3], float radius);
// The height of the floor found by a cylinder of radius 1 swept down (towards larger y) from the
// start height; y itself when there is none.
float floory(zt_tworld3d* world, uint32_t colid, float x, float y, float z, float starty);
// The node at index, null outside the nodes.
zt_tpathfindnode* nodeat(const zt_tpathfind* graph, int32_t index);
float distance(const zt_tpathfindnode& a, const zt_tpathfindnode& b);
} // namespace zt_pathfindwork
