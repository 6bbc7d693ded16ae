// Script bindings of path-finding graphs: each reads the graph from argument 0 (a null one is
// reported, but for the file functions), its further arguments by position, writes out-results
// back into the script's variables and answers an int, a float or a pointer.
#include "engine/script/zt_vekbind.hpp"
#include "engine/script/zt_vekbindtemplates.hpp"
#include "engine/world/zt_pathfind.hpp"

namespace {
using namespace zt_vekbindtemplates;

// Passed with a line number to each report of a missing argument, so that a message leads back to
// the binding that raised it.
constexpr const char kFile[] = "zt_pathfind";

// The caller hands in its own __LINE__, because the macro expands where it is written: taken in
// here, every report would name this one line. The result can still be null after the report, so
// each binding tests it before use.
zt_tpathfind* graphargument(int line) { return zt_vek_requiredargument<zt_tpathfind>(0, kFile, line); }
// The graph of the template bindings: a null one is reported at this line.
zt_tpathfind* graphrecord() { return graphargument(__LINE__); }

int zt_gpathfind_ginstall() { return zt_vek_ginstallbinding(zt_pathfind_ginstall, kFile, __LINE__); }

// Argument 2 is a raw address taken as a void (*)(void*) function, and nothing here checks it. It
// must have exactly that signature and stay callable for as long as the graph lives, since the
// graph deletes its handle through it.
int zt_gpathfind_setparentclass()
{
    if (zt_tpathfind* graph = graphargument(__LINE__))
        zt_pathfind_setparentclass(graph, zt_vek_argumentvoid(1),
                                   reinterpret_cast<void (*)(void*)>(zt_vek_argumentvoid(2)));
    // The answer is 0 with or without a graph: a script learns of a missing one from the report,
    // not from the result.
    return 0;
}

// The file functions take a null graph: it saves as an empty chunk.
int zt_gpathfind_save()
{
    // Argument 0 is read without the report that graphargument makes, so a null graph passes
    // straight through to the save.
    return zt_pathfind_save(zt_vek_argumentpointer<zt_tpathfind>(0), text(zt_tvekstringargument(1)));
}

int zt_gpathfind_savechunck()
{
    zt_pathfind_savechunck(zt_vek_argumentpointer<zt_tpathfind>(0), i(1));
    return 0;
}

void* zt_gpathfind_new() { return zt_pathfind_new(); }
void* zt_gpathfind_load() { return zt_pathfind_load(text(zt_tvekstringargument(0))); }
// The end comes before the start, in scripts as in the C++ function: handle, end, start.
void* zt_gpathfind_loadchunck() { return zt_pathfind_loadchunck(i(0), i(1), i(2)); }

void* zt_gpathfind_copy()
{
    zt_tpathfind* graph = graphargument(__LINE__);
    // The copy comes without the handle of its source, so a script that needs one has to set it
    // again with zt_pathfind_setparentclass.
    return graph != nullptr ? zt_pathfind_copy(graph) : nullptr;
}

int zt_gpathfind_setname()
{
    if (zt_tpathfind* graph = graphargument(__LINE__))
        zt_pathfind_setname(graph, text(zt_tvekstringargument(1)));
    return 0;
}

int zt_gpathfind_getnamednode()
{
    zt_tpathfind* graph = graphargument(__LINE__);
    // A null graph answers 0 after the report, while -1 means that the graph has no node of that
    // name.
    return graph != nullptr ? zt_pathfind_getnamednode(graph, text(zt_tvekstringargument(1))) : 0;
}

void* zt_gpathfind_getnodename()
{
    zt_tpathfind* graph = graphargument(__LINE__);
    return graph != nullptr ? zt_pathfind_getnodename(graph, i(1)) : nullptr;
}

int zt_gpathfind_setnodename()
{
    if (zt_tpathfind* graph = graphargument(__LINE__))
        zt_pathfind_setnodename(graph, i(1), text(zt_tvekstringargument(2)));
    return 0;
}

int zt_gpathfind_setnoderadius()
{
    if (zt_tpathfind* graph = graphargument(__LINE__))
        zt_pathfind_setnoderadius(graph, i(1), f(2));
    return 0;
}

// The position goes back into arguments 2, 3 and 4.
int zt_gpathfind_getnodepos()
{
    if (zt_tpathfind* graph = graphargument(__LINE__)) {
        float x = 0.0f, y = 0.0f, z = 0.0f;
        zt_pathfind_getnodepos(graph, i(1), &x, &y, &z);
        // A node index outside the graph writes zeros into the three variables; a null graph
        // leaves them as they were.
        zt_vek_setargumentfloats(2, {x, y, z});
    }
    return 0;
}

int zt_gpathfind_setnodepos()
{
    if (zt_tpathfind* graph = graphargument(__LINE__))
        zt_pathfind_setnodepos(graph, i(1), f(2), f(3), f(4));
    // A built table stays in place, with the distances measured when it was built, so it has to be
    // built again to follow the moved node.
    return 0;
}

int zt_gpathfind_linknode()
{
    // One call links one way only; a two-way passage takes a second call with the nodes swapped.
    // Either call drops a built table.
    if (zt_tpathfind* graph = graphargument(__LINE__))
        zt_pathfind_linknode(graph, i(1), i(2), f(3));
    return 0;
}

int zt_gpathfind_autolink()
{
    // Scripts give the radius before the collision id, the C++ function takes them the other way
    // round: (graph, world, 30.0, 4) becomes autolink(graph, world, 4, 30.0).
    if (zt_tpathfind* graph = graphargument(__LINE__))
        zt_pathfind_autolink(graph, p<zt_tworld3d>(1), u(3), f(2));
    return 0;
}

// The world is needed as well.
int zt_gpathfind_tessellate()
{
    // Both arguments are fetched before either is tested, so a call that lacks both gets both
    // reports.
    zt_tpathfind* graph = graphargument(__LINE__);
    auto* place = zt_vek_requiredargument<zt_tworld3d>(1, kFile, __LINE__);
    if (graph != nullptr && place != nullptr)
        zt_pathfind_tessellate(graph, place, u(2));
    return 0;
}

int zt_gpathfind_move()
{
    // Moving the graph drops its table, so ways have to be built again before
    // zt_pathfind_getnodeway can answer.
    if (zt_tpathfind* graph = graphargument(__LINE__))
        zt_pathfind_move(graph, f(1), f(2), f(3));
    return 0;
}

// Argument 2 is read by scripts' habit and not used.
int zt_gpathfind_recaletofloor()
{
    if (zt_tpathfind* graph = graphargument(__LINE__))
        zt_pathfind_recaletofloor(graph, p<zt_tworld3d>(1), u(3));
    return 0;
}

int zt_gpathfind_getwaypresent()
{
    zt_tpathfind* graph = graphargument(__LINE__);
    // The flag word can hold other bits, so the one bit is masked out and turned into exactly 1 or
    // 0.
    return graph != nullptr && (graph->flag & ZT_PATHFIND_WAYBUILT) != 0 ? 1 : 0;
}

// The entry goes back into arguments 3, 4 and 5.
int zt_gpathfind_getnodeway()
{
    zt_tpathfind* graph = graphargument(__LINE__);
    if (graph == nullptr)
        return 0;
    int32_t next = -1;
    float linkradius = 0.0f, distance = 0.0f;
    const int32_t result = zt_pathfind_getnodeway(graph, i(1), i(2), &next, &linkradius, &distance);
    // Written back whatever the result: when there is no way (-1), the script's variables receive
    // -1 and two zeros instead of keeping values from an earlier call.
    zt_vek_setargumentint(3, next);
    zt_vek_setargumentfloats(4, {linkradius, distance});
    return result;
}

// (graph, world, x, y, z, collision id): the node; its radius and distance go back into
// arguments 6 and 7.
template <auto find>
int findnode()
{
    zt_tpathfind* graph = graphargument(__LINE__);
    if (graph == nullptr)
        return 0;
    float radius = 0.0f, distance = 0.0f;
    // The script order differs from the C++ one: (graph, world, 10, 20, 30, 2) calls find(graph,
    // world, 2, &radius, &distance, 10, 20, 30). One body serves the 2D and 3D searches because
    // their signatures are identical. When no node is found, the answer is -1 and both variables
    // get zeros.
    const int32_t node = find(graph, p<zt_tworld3d>(1), u(5), &radius, &distance, f(2), f(3), f(4));
    zt_vek_setargumentfloats(6, {radius, distance});
    return node;
}
} // namespace

int zt_pathfind_ginstall(zt_tvek* vekclass)
{
    // The strings are the names scripts call, so renaming one breaks existing scripts. The wrapper
    // follows the return type of the C++ function: act for void, answer for an integer,
    // floatanswer for a float, pointer for an address. The trailing i entries stand for the
    // integer arguments after the graph. Functions that take floats or strings, write results back
    // or reorder arguments have a binding of their own above.
    static const zt_tvekbinding bindings[] = {
        {"zt_pathfind_ginstall", zt_gpathfind_ginstall},
        {"zt_pathfind_setparentclass", zt_gpathfind_setparentclass},
        {"zt_pathfind_save", zt_gpathfind_save},
        {"zt_pathfind_savechunck", zt_gpathfind_savechunck},
        {"zt_pathfind_free", act<graphrecord, zt_pathfind_free>},
        {"zt_pathfind_setname", zt_gpathfind_setname},
        {"zt_pathfind_getnbnode", answer<graphrecord, zt_pathfind_getnbnode>},
        {"zt_pathfind_insertnode", act<graphrecord, zt_pathfind_insertnode>},
        {"zt_pathfind_deletenode", act<graphrecord, zt_pathfind_deletenode, i>},
        {"zt_pathfind_getnamednode", zt_gpathfind_getnamednode},
        {"zt_pathfind_setnodename", zt_gpathfind_setnodename},
        {"zt_pathfind_getnodeid", answer<graphrecord, zt_pathfind_getnodeid, i>},
        {"zt_pathfind_setnodeid", act<graphrecord, zt_pathfind_setnodeid, i, i>},
        {"zt_pathfind_setnoderadius", zt_gpathfind_setnoderadius},
        {"zt_pathfind_getnodepos", zt_gpathfind_getnodepos},
        {"zt_pathfind_setnodepos", zt_gpathfind_setnodepos},
        {"zt_pathfind_getnodesector", answer<graphrecord, zt_pathfind_getnodesector, i>},
        {"zt_pathfind_setnodesector", act<graphrecord, zt_pathfind_setnodesector, i, i>},
        {"zt_pathfind_linknode", zt_gpathfind_linknode},
        {"zt_pathfind_unlinknode", act<graphrecord, zt_pathfind_unlinknode, i, i>},
        {"zt_pathfind_unlinkall", act<graphrecord, zt_pathfind_unlinkall>},
        {"zt_pathfind_autolink", zt_gpathfind_autolink},
        {"zt_pathfind_getnodenblink", answer<graphrecord, zt_pathfind_getnodenblink, i>},
        {"zt_pathfind_getnodelink", answer<graphrecord, zt_pathfind_getnodelink, i, i>},
        {"zt_pathfind_tessellate", zt_gpathfind_tessellate},
        {"zt_pathfind_move", zt_gpathfind_move},
        {"zt_pathfind_recaletofloor", zt_gpathfind_recaletofloor},
        {"zt_pathfind_cleanup", act<graphrecord, zt_pathfind_cleanup>},
        {"zt_pathfind_buildway", act<graphrecord, zt_pathfind_buildway>},
        {"zt_pathfind_deleteway", act<graphrecord, zt_pathfind_deleteway>},
        {"zt_pathfind_getwaypresent", zt_gpathfind_getwaypresent},
        {"zt_pathfind_getnodeway", zt_gpathfind_getnodeway},
        {"zt_pathfind_findnode3d", findnode<zt_pathfind_findnode3d>},
        {"zt_pathfind_findnode2d", findnode<zt_pathfind_findnode2d>},
        {"zt_pathfind_getnoderadius", floatanswer<graphrecord, zt_pathfind_getnoderadius, i>},
        {"zt_pathfind_getnodelinkradius", floatanswer<graphrecord, zt_pathfind_getnodelinkradius, i, i>},
        {"zt_pathfind_getparentclass", pointer<graphrecord, zt_pathfind_getparentclass>},
        {"zt_pathfind_new", zt_gpathfind_new},
        {"zt_pathfind_load", zt_gpathfind_load},
        {"zt_pathfind_loadchunck", zt_gpathfind_loadchunck},
        {"zt_pathfind_copy", zt_gpathfind_copy},
        {"zt_pathfind_getname", pointer<graphrecord, zt_pathfind_getname>},
        {"zt_pathfind_getnodename", zt_gpathfind_getnodename},
    };
    zt_vek_registerbindings(vekclass, bindings);
    return 0;
}
