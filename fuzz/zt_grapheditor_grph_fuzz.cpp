// Feeds arbitrary bytes to the graph file loader. A graph it accepts must hold only picture
// indexes and link targets that name something, must save, load and save again to the same
// bytes, and must survive copying, applying its references, reachability and node deletion.
#include "engine/editors/grapheditor/zt_grapheditor.hpp"
#include "fuzz/zt_fuzzoptions.hpp"

namespace {
// Loads a graph, checks its indexes, compares two successive saves and then edits a copy. A
// picture index may be -1 for none or lie below nbbitmap, so three pictures allow -1 to 2 and an
// empty list only -1. Link targets are stricter: they must name an existing node, with no value
// for none.
bool indexok(const zt_tgrapheditor* graph, int index) { return index >= -1 && index < graph->nbbitmap; }

void checkindexes(zt_tgrapheditor* graph)
{
    zt_fuzzmemory_check(indexok(graph, graph->bitmap));
    for (int i = 0; i < graph->nbref; i++)
        zt_fuzzmemory_check(indexok(graph, graph->ref[i].bitmap));
    for (int i = 0; i < graph->nbnode; i++) {
        zt_fuzzmemory_check(indexok(graph, graph->node[i].bitmap));
        for (int k = 0; k < graph->node[i].nblink; k++)
            zt_fuzzmemory_check(graph->node[i].link[k].target >= 0 && graph->node[i].link[k].target < graph->nbnode);
    }
    for (int i = 0; i < zt_grapheditor_getnbevent(graph); i++)
        zt_fuzzmemory_check(indexok(graph, zt_grapheditor_getindexedevent(graph, i)->bitmap));
    for (int i = 0; i < graph->nbbitmap; i++)
        zt_fuzzmemory_check(graph->bitmaps[i] != nullptr);
}

// Works on a copy, so the edits leave the caller's graph as it was for the caller to free.
void exercise(zt_tgrapheditor* graph)
{
    zt_tgrapheditor* copy = zt_grapheditor_copy(graph);
    zt_grapheditor_updatereference(copy);
    const int n = zt_grapheditor_getnbnode(copy);
    // An empty graph has no node to ask about or delete; with a single node, the first and the
    // last are the same one.
    if (n > 0) {
        zt_grapheditor_nodeisparent(copy, zt_grapheditor_getindexednode(copy, 0),
                                    zt_grapheditor_getindexednode(copy, n - 1));
        // n / 2 is in range for any n above 0: five nodes lose node 2, one node loses node 0.
        zt_grapheditor_deletenode(copy, n / 2);
    }
    if (zt_grapheditor_getnbbitmap(copy) > 0)
        zt_grapheditor_deletebitmap(copy, 0);
    zt_grapheditor_free(copy);
}

void save(zt_tgrapheditor* graph, const char* name)
{
    zt_filememory_directcreate(name);
    zt_grapheditor_save(graph, name);
}

void run(int)
{
    zt_tgrapheditor* graph = zt_grapheditor_load("graph.grp");
    if (graph == nullptr)
        return;
    // Checked before saving, so that a bad index is reported here and not met first by the writer
    // or the copy.
    checkindexes(graph);
    save(graph, "first.grp");
    zt_tgrapheditor* again = zt_grapheditor_load("first.grp");
    zt_fuzzmemory_check(again != nullptr);
    save(again, "second.grp");
    zt_fuzzmemory_check(zt_fuzzmemory_same("first.grp", "second.grp"));
    // Comes after the comparison and before again is freed, since the copy is made from it.
    exercise(again);
    zt_grapheditor_free(again);
    zt_grapheditor_free(graph);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return zt_fuzzoptions_run("graph.grp", data, size, run);
}
