// The path-finding module's script bindings: what zt_pathfind_ginstall publishes, null graphs
// reported, arguments read in the scripts' order and out-results written back, and a compiled
// script that walks a graph.
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/script/zt_vektools.hpp"
#include "engine/world/zt_pathfind.hpp"
#include "tests/support/zt_bindtest.hpp"
#include "tests/support/zt_testenv.hpp"
#include "tests/support/zt_vekcompiletest.hpp"

namespace {

// The published names after "zt_pathfind_", in order, and those answering a float or a pointer.
const char kNames[] =
    "ginstall setparentclass save savechunck free setname getnbnode insertnode deletenode getnamednode "
    "setnodename getnodeid setnodeid setnoderadius getnodepos setnodepos getnodesector setnodesector linknode "
    "unlinknode unlinkall autolink getnodenblink getnodelink tessellate move recaletofloor cleanup buildway "
    "deleteway getwaypresent getnodeway findnode3d findnode2d getnoderadius getnodelinkradius getparentclass new "
    "load loadchunck copy getname getnodename";
// A verb in neither set counts as an int function in kindof, so a new float or pointer function
// has to be entered here as well as in kNames.
const std::set<std::string> kFloats = {"getnoderadius", "getnodelinkradius"};
const std::set<std::string> kPointers = {"getparentclass", "new",     "load",       "loadchunck",
                                         "copy",           "getname", "getnodename"};

// Splits kNames at white space and keeps its order. The literals of kNames are joined without a
// separator, so each line but the last needs its trailing space, or two names would run together.
std::vector<std::string> verbs()
{
    std::istringstream in(kNames);
    std::vector<std::string> found;
    for (std::string word; in >> word;)
        found.push_back(word);
    return found;
}

std::string full(const std::string& verb) { return "zt_pathfind_" + verb; }

int kindof(const std::string& verb)
{
    if (kFloats.count(verb) != 0)
        return ZT_VEK_TYPEFLOAT;
    return kPointers.count(verb) != 0 ? ZT_VEK_TYPEPOINTER : ZT_VEK_TYPEINT;
}

// A null that already has pointer type, passed to args wherever a script would hand over a null
// graph or world.
const void* none() { return nullptr; }

class PathfindBind : public ZtBindTest
{
protected:
    // The block count is taken after the install and before the graph is made, so blocks the
    // install keeps are not taken for leaks, while the graph and whatever a test allocates must be
    // gone by TearDown.
    void SetUp() override
    {
        ZtBindTest::SetUp();
        zt_sys_initrandom(7);
        zt_pathfind_ginstall(nullptr);
        blocks = zt_lowmem_getnbusedblock();
        graph = zt_pathfind_new();
    }
    // Frees the graph before comparing the counts. A test must therefore leave graph itself alive,
    // and free each further graph it loads, copies or creates.
    void TearDown() override
    {
        zt_pathfind_free(graph);
        EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks) << "blocks left allocated";
        ZtBindTest::TearDown();
    }
    const void* g() const { return graph; }
    // Reads an argument back after a call, which is how out-results are seen. Slots count from 0,
    // so the graph is usually slot 0 and the first argument after it slot 1.
    static float outfloat(int slot) { return zt_plugin_callbackgetfloatparameter(slot); }
    static int outint(int slot) { return zt_plugin_callbackgetintparameter(slot); }

    zt_tpathfind* graph = nullptr;
    int blocks = 0;
};

TEST_F(PathfindBind, InstallPublishesEveryFunctionInOrder)
{
    std::vector<zt_bindname> names;
    std::vector<std::string> all = verbs();
    std::vector<std::string> fulls;
    for (const std::string& verb : all)
        fulls.push_back(full(verb));
    // Runs only once fulls is complete: names keeps bare c_str pointers, and a push_back that
    // moved the strings could leave them dangling.
    for (size_t i = 0; i < all.size(); i++)
        names.push_back({fulls[i].c_str(), kindof(all[i])});
    EXPECT_EQ(names.size(), 43u);
    checkinstall(zt_pathfind_ginstall, names);
}

// Scripts build a graph A -> B -> C, read it back, build the table and search it.
TEST_F(PathfindBind, ScriptsEditAndSearchGraphs)
{
    // Distances are easy to check by hand: A to B is 50 (30 and 40 at right angles), B to C is 60
    // along z.
    const float at[][3] = {{0, 0, 0}, {30, 0, 40}, {30, 0, 100}};
    for (int i = 0; i < 3; i++) {
        args(g());
        EXPECT_EQ(runint("zt_pathfind_insertnode"), 0);
        args(g(), i, at[i][0], at[i][1], at[i][2]);
        EXPECT_EQ(runint("zt_pathfind_setnodepos"), 0);
        args(g(), i, 2.0f);
        EXPECT_EQ(runint("zt_pathfind_setnoderadius"), 0);
    }
    args(g(), 1, "Bee");
    runint("zt_pathfind_setnodename");
    // The name was set as "Bee" and is looked up as "bee", so the search must ignore case, while
    // getnodename gives back the original spelling.
    args(g(), "bee");
    EXPECT_EQ(runint("zt_pathfind_getnamednode"), 1);
    args(g(), 1);
    EXPECT_STREQ(static_cast<const char*>(runvoid("zt_pathfind_getnodename")), "Bee");
    // Arguments stay in place between calls, so this reads the radius of node 1 with the list set
    // for getnodename.
    EXPECT_EQ(runfloat("zt_pathfind_getnoderadius"), 2.0f);
    args(g(), 2, 33);
    runint("zt_pathfind_setnodesector");
    args(g(), 2);
    EXPECT_EQ(runint("zt_pathfind_getnodesector"), 33);
    args(g(), 0, 1, 7.0f);
    runint("zt_pathfind_linknode");
    args(g(), 1, 2, 9.0f);
    runint("zt_pathfind_linknode");
    args(g(), 0, 0);
    EXPECT_EQ(runint("zt_pathfind_getnodelink"), 1);
    EXPECT_EQ(runfloat("zt_pathfind_getnodelinkradius"), 7.0f);
    // The -1 values differ from every coordinate of B, so a slot the binding failed to write would
    // show.
    args(g(), 1, -1.0f, -1.0f, -1.0f);
    EXPECT_EQ(runint("zt_pathfind_getnodepos"), 0);
    EXPECT_EQ(outfloat(2), 30.0f);
    EXPECT_EQ(outfloat(3), 0.0f);
    EXPECT_EQ(outfloat(4), 40.0f);

    args(g());
    EXPECT_EQ(runint("zt_pathfind_getwaypresent"), 0);
    runint("zt_pathfind_buildway");
    EXPECT_EQ(runint("zt_pathfind_getwaypresent"), 1);
    // From A to C the next node is B, with the radius 7 of the link A to B. The distance is 50,
    // the length of that first step, not the 110 of the whole way.
    args(g(), 0, 2, -5, -5.0f, -5.0f);
    EXPECT_EQ(runint("zt_pathfind_getnodeway"), 0);
    EXPECT_EQ(outint(3), 1);
    EXPECT_EQ(outfloat(4), 7.0f);
    EXPECT_EQ(outfloat(5), 50.0f);
    // Links run one way only. Nothing leads back from C, so both the result and the next node are
    // -1.
    args(g(), 2, 0, -5, -5.0f, -5.0f);
    EXPECT_EQ(runint("zt_pathfind_getnodeway"), -1);
    EXPECT_EQ(outint(3), -1);

    // The point comes before the collision id; radius and distance go into arguments 6 and 7.
    for (const char* name : {"zt_pathfind_findnode3d", "zt_pathfind_findnode2d"}) {
        // The point (30, 0, 90) lies 10 from C and 50 from B, so node 2 is found, with its own
        // radius 2 and the distance 10.
        args(g(), none(), 30.0f, 0.0f, 90.0f, 1, -1.0f, -1.0f);
        EXPECT_EQ(runint(name), 2) << name;
        EXPECT_EQ(outfloat(6), 2.0f);
        EXPECT_EQ(outfloat(7), 10.0f);
    }
    // Moves every node by the offset: C goes from z 100 to 103 and from y 0 to 2, the height the
    // floor check below expects to find unchanged.
    args(g(), 1.0f, 2.0f, 3.0f);
    runint("zt_pathfind_move");
    EXPECT_EQ(graph->node[2].z, 103.0f);
    args(g(), none(), 99.0f, 1);
    runint("zt_pathfind_recaletofloor");
    EXPECT_EQ(graph->node[2].y, 2.0f) << "no world, no floor";
    args(g(), 1);
    runint("zt_pathfind_deletenode");
    args(g());
    EXPECT_EQ(runint("zt_pathfind_getnbnode"), 2);
}

TEST_F(PathfindBind, ToolsTakeTheScriptsArgumentOrders)
{
    for (float x : {0.0f, 100.0f, 200.0f}) {
        zt_pathfind_insertnode(graph);
        zt_pathfind_setnodepos(graph, graph->nbnode - 1, x, 0, 0);
        zt_pathfind_setnoderadius(graph, graph->nbnode - 1, 1.0f);
    }
    // With a null world nothing blocks the links. The middle node gets one to each neighbour, 100
    // away on either side, and they carry the given radius 6. The cleanup after it must keep both.
    args(g(), none(), 6.0f, 1);
    EXPECT_EQ(runint("zt_pathfind_autolink"), 0);
    EXPECT_EQ(zt_pathfind_getnodenblink(graph, 1), 2);
    EXPECT_EQ(zt_pathfind_getnodelinkradius(graph, 1, 0), 6.0f);
    args(g());
    EXPECT_EQ(runint("zt_pathfind_cleanup"), 0);
    EXPECT_EQ(zt_pathfind_getnodenblink(graph, 1), 2);
    // Tessellation needs a world.
    args(g(), none(), 1);
    EXPECT_EQ(runint("zt_pathfind_tessellate"), 0);
    EXPECT_TRUE(reported("zt_pathfind"));
    EXPECT_EQ(zt_pathfind_getnbnode(graph), 3);
}

// The file functions, names and copies: a saved graph loads again through the scripts.
TEST_F(PathfindBind, FilesNamesAndCopies)
{
    zt_testfolder disc;
    zt_pathfind_insertnode(graph);
    args(g(), "Route");
    runint("zt_pathfind_setname");
    args(g());
    EXPECT_STREQ(static_cast<const char*>(runvoid("zt_pathfind_getname")), "Route");
    args(g(), "route.path");
    EXPECT_EQ(runint("zt_pathfind_save"), 0);
    args("route.path");
    auto* loaded = static_cast<zt_tpathfind*>(runvoid("zt_pathfind_load"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_STREQ(zt_pathfind_getname(loaded), "Route");
    args(static_cast<const void*>(loaded));
    auto* copy = static_cast<zt_tpathfind*>(runvoid("zt_pathfind_copy"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->nbnode, 1);
    int handle = 0;
    // The unary plus turns the lambda into a plain function pointer, which the cast needs. Freeing
    // the copy calls it with &handle, so handle going from 0 to 1 shows one call.
    args(static_cast<const void*>(copy), static_cast<const void*>(&handle),
         reinterpret_cast<const void*>(+[](void* h) { ++*static_cast<int*>(h); }));
    runint("zt_pathfind_setparentclass");
    args(static_cast<const void*>(copy));
    EXPECT_EQ(runvoid("zt_pathfind_getparentclass"), &handle);
    // Still uses the argument list holding copy; loaded is a separate graph and is freed on its
    // own below.
    EXPECT_EQ(runint("zt_pathfind_free"), 0);
    EXPECT_EQ(handle, 1);
    args(static_cast<const void*>(loaded));
    runint("zt_pathfind_free");
    args(none(), "empty.path");
    EXPECT_EQ(runint("zt_pathfind_save"), 0);
    EXPECT_FALSE(reported("zt_pathfind")) << "a null graph saves an empty chunk";
    // The chunk is its tag and a little-endian size of 8, which counts the header itself. The
    // explicit length 8 is needed because the string holds zero bytes.
    EXPECT_EQ(disc.read("empty.path"), std::string("PATH\x08\0\0\0", 8));
    args();
    auto* fresh = static_cast<zt_tpathfind*>(runvoid("zt_pathfind_new"));
    EXPECT_STREQ(zt_pathfind_getname(fresh), "Pathfind");
    zt_pathfind_free(fresh);
}

// Every binding that takes a graph reports a null one and answers 0 without writing its
// out-arguments; the file functions and new do not check.
TEST_F(PathfindBind, NullGraphsAreReported)
{
    const std::set<std::string> graphless = {"ginstall", "new", "load", "loadchunck", "save", "savechunck"};
    for (const std::string& verb : verbs()) {
        if (graphless.count(verb) != 0)
            continue;
        const std::string name = full(verb);
        // Slot 0 is the null graph, slots 1 and 2 are ints, and slots 3 to 7 hold -7, which the
        // loop below expects to find untouched. One list serves every verb, whatever number of
        // arguments it reads.
        args(none(), 0, 0, -7.0f, -7.0f, -7.0f, -7.0f, -7.0f);
        if (kindof(verb) == ZT_VEK_TYPEPOINTER)
            EXPECT_EQ(runvoid(name.c_str()), nullptr) << name;
        else if (kindof(verb) == ZT_VEK_TYPEFLOAT)
            EXPECT_EQ(runfloat(name.c_str()), 0.0f) << name;
        else
            EXPECT_EQ(runint(name.c_str()), 0) << name;
        EXPECT_TRUE(reported("zt_pathfind")) << name;
        for (int slot = 3; slot < 8; slot++)
            EXPECT_EQ(outfloat(slot), -7.0f) << name << " wrote " << slot;
    }
}

// A script compiled by the engine's toolchain knows the path-finding functions from the standard
// header, out-arguments included. noworld is never assigned: class variables start null.
class PathfindScript : public ZtVekCompileTest
{
protected:
    zt_testfolder disc;
};

// The script packs two answers into its result, next * 10 + found, and leaves the out-arguments in
// class variables, which the test reads after the run although the graph is freed by then.
const char kScript[] = R"(class routes
dim graph,zt_tpathfind
dim noworld,void
dim next,int
dim linkradius,float
dim distance,float
dim radius,float
dim found,int
label main
  graph = zt_pathfind_new()
  zt_pathfind_insertnode(graph)
  zt_pathfind_setnoderadius(graph, 0, 1.0)
  zt_pathfind_insertnode(graph)
  zt_pathfind_insertnode(graph)
  zt_pathfind_setnodepos(graph, 1, 30.0, 0.0, 40.0)
  zt_pathfind_setnodepos(graph, 2, 30.0, 0.0, 100.0)
  zt_pathfind_linknode(graph, 0, 1, 7.0)
  zt_pathfind_linknode(graph, 1, 2, 9.0)
  zt_pathfind_buildway(graph)
  zt_pathfind_getnodeway(graph, 0, 2, next, linkradius, distance)
  found = zt_pathfind_findnode3d(graph, noworld, 30.0, 0.0, 90.0, 1, radius, distance)
  zt_pathfind_free(graph)
  return(next * 10 + found)
)";

TEST_F(PathfindScript, ScriptsBuildAndWalkGraphs)
{
    zt_sys_initrandom(3);
    disc.write("routes.vek", kScript);
    zt_vektools_setflag(0);
    zt_tvek* vekclass = zt_vektools_loadvek("routes.vek");
    // Each line the compiler printed becomes a failure before the null check stops the test, so a
    // script that does not compile still shows its messages.
    for (const std::string& line : printed())
        ADD_FAILURE() << line;
    ASSERT_NE(vekclass, nullptr);
    EXPECT_EQ(run(vekclass, "main"), 1 * 10 + 2) << "the way to C by B, and C nearest";
    EXPECT_EQ(zt_vek_getvariablefloat(zt_vek_getnamedvariable(vekclass, "linkradius")), 7.0f);
    // The script sets a radius on node 0 only, so the 1 found for node 2 is the one insertnode
    // gave it.
    EXPECT_EQ(zt_vek_getvariablefloat(zt_vek_getnamedvariable(vekclass, "radius")), 1.0f);
    // Both calls write distance: getnodeway leaves 50 there, then findnode3d replaces it with the
    // 10 from the point to C.
    EXPECT_EQ(zt_vek_getvariablefloat(zt_vek_getnamedvariable(vekclass, "distance")), 10.0f);
    EXPECT_EQ(zt_vektools_getnberrorfound(), 0);
}
} // namespace
