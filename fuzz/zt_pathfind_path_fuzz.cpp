// Feeds arbitrary bytes to the path-finding graph loader. A graph it accepts holds only links and
// table entries inside its nodes; it must save, load and save again to the same bytes, and
// small graphs survive building their table, walking it, the node searches, copying and the
// editing tools.
#include "engine/files/zt_file.hpp"
#include "engine/world/zt_pathfind.hpp"
#include "fuzz/zt_fuzzoptions.hpp"

namespace {
// Graphs larger than this are only loaded and saved: building the table takes the cube of the
// node count.
constexpr int32_t kExercisedNodes = 48;

zt_tpathfind* load(const char* name)
{
    const int size = zt_file_getsize(name);
    int handle = -1;
    zt_file_open(name, &handle, 1);
    if (handle < 0)
        return nullptr;
    zt_tpathfind* graph = zt_pathfind_loadchunck(handle, size, 0);
    zt_file_close(handle);
    return graph;
}

void save(zt_tpathfind* graph, const char* name)
{
    zt_filememory_directcreate(name);
    int handle = -1;
    zt_file_open(name, &handle, 0);
    zt_pathfind_savechunck(graph, handle);
    zt_file_close(handle);
}

// Every link and every entry of a built table leads to a node of the graph.
void checkgraph(const zt_tpathfind* graph)
{
    const bool built = (graph->flag & ZT_PATHFIND_WAYBUILT) != 0;
    for (int32_t i = 0; i < graph->nbnode; i++) {
        const zt_tpathfindnode& node = graph->node[i];
        zt_fuzzmemory_check(node.index == i);
        for (int32_t k = 0; k < node.nblink; k++)
            zt_fuzzmemory_check(node.link[k].node >= 0 && node.link[k].node < graph->nbnode);
        zt_fuzzmemory_check(node.nbway == (built ? graph->nbnode : 0));
        for (int32_t t = 0; t < node.nbway; t++)
            zt_fuzzmemory_check(node.way[t].next >= -1 && node.way[t].next < graph->nbnode);
    }
}

void searches(zt_tpathfind* graph)
{
    float radius, distance;
    for (int32_t i = 0; i < graph->nbnode; i++) {
        const zt_tpathfindnode& node = graph->node[i];
        const int32_t near3 = zt_pathfind_findnode3d(graph, nullptr, 0, &radius, &distance, node.x, node.y, node.z);
        const int32_t near2 = zt_pathfind_findnode2d(graph, nullptr, 0, &radius, &distance, node.x, node.y, node.z);
        zt_fuzzmemory_check(near3 >= -1 && near3 < graph->nbnode && near2 >= -1 && near2 < graph->nbnode);
        int32_t next;
        float linkradius;
        zt_pathfind_getnodeway(graph, i, (i + 1) % graph->nbnode, &next, &linkradius, &distance);
        zt_fuzzmemory_check(next >= -1 && next < graph->nbnode);
    }
}

void exercise(zt_tpathfind* graph)
{
    searches(graph);
    zt_tpathfind* copy = zt_pathfind_copy(graph);
    zt_pathfind_buildway(copy);
    checkgraph(copy);
    searches(copy);
    zt_pathfind_cleanup(copy);
    zt_pathfind_autolink(copy, nullptr, 0, 1.0f);
    zt_pathfind_deletenode(copy, 0);
    checkgraph(copy);
    zt_pathfind_free(copy);
}

void run(int)
{
    zt_tpathfind* graph = load("graph.path");
    if (graph == nullptr)
        return;
    checkgraph(graph);
    save(graph, "first.path");
    zt_tpathfind* again = load("first.path");
    zt_fuzzmemory_check(again != nullptr);
    save(again, "second.path");
    zt_fuzzmemory_check(zt_fuzzmemory_same("first.path", "second.path"));
    if (again->nbnode <= kExercisedNodes)
        exercise(again);
    zt_pathfind_free(again);
    zt_pathfind_free(graph);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return zt_fuzzoptions_run("graph.path", data, size, run);
}
