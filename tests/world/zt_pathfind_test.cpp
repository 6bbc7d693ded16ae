/*
 * Exercises the path graph through its public functions: editing nodes and links, building the
 * table of ways with its octree, copying, and reading and writing the PATH chunk. Small helpers
 * assemble chunks of older layouts by hand, because the writer emits only the newest one, and the
 * fixture's load turns such bytes into graphs. Many tests rest on one rule: changing links or
 * moving nodes drops the built table and clears ZT_PATHFIND_WAYBUILT, so ways must be built again
 * afterwards. Saved bytes serve as the comparison of whole graphs, which shows that a refused call
 * changed nothing or that a copy is complete.
 */
#include "engine/world/zt_pathfind.hpp"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/shell/zt_quindral.hpp"
#include "tests/support/zt_chunckbytes.hpp"
#include "tests/world/zt_pathfindtest.hpp"

namespace {

// Copies the bits instead of converting the value, so NaN and the infinities reach the file
// unchanged; 1.0f becomes the bytes 00 00 80 3F.
std::string fl(float value)
{
    int32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return zt_testle32(bits);
}

// A text in a fixed field of size bytes, as older files hold names.
std::string field(const char* text, size_t size)
{
    // The text must be shorter than size: then the replacement keeps the length and leaves at
    // least one zero after it. A longer text would make the field grow and shift everything that
    // follows.
    std::string bytes(size, '\0');
    bytes.replace(0, std::strlen(text), text);
    return bytes;
}

// What one record of an older file holds, written out by oldnode. Tests fill it with values a
// loader has to correct, such as wrong indexes, a negative radius or links to nodes that do not
// exist.
struct tnode
{
    const char* name;
    int32_t index;
    int32_t id;
    float x, y, z, radius;
    int32_t sector;
    std::vector<std::pair<int32_t, float>> links;
    // One row of the table of ways. A whole row has an entry for each node of the graph, with next
    // at -1 where there is no way.
    std::vector<zt_tpathfindway> ways;
};

// A node record of an older version: the name in 256 bytes below 2052, else in 512; the index
// from 258 on.
std::string oldnode(int version, const tnode& n)
{
    // The record's length depends on the version. At 256 a node with one link and no ways takes
    // 256 bytes of name, 24 for id, position, radius and sector, 4 + 8 for the links and 4 for the
    // way count, 296 in all.
    std::string bytes = field(n.name, version < 2052 ? 256 : 512);
    if (version >= 258)
        bytes += zt_testle32(n.index);
    bytes += zt_testle32(n.id) + fl(n.x) + fl(n.y) + fl(n.z) + fl(n.radius) + zt_testle32(n.sector);
    bytes += zt_testle32(int32_t(n.links.size()));
    for (const auto& [target, radius] : n.links)
        bytes += zt_testle32(target) + fl(radius);
    bytes += zt_testle32(int32_t(n.ways.size()));
    for (const zt_tpathfindway& w : n.ways)
        bytes += zt_testle32(w.next) + fl(w.linkradius) + fl(w.distance);
    return bytes;
}

// A PATH chunk of an older version (names in 512-byte fields), with an empty octree from 257 on.
std::string oldgraph(int version, uint32_t flag, const std::vector<tnode>& nodes)
{
    // The node count leads the NODE chunk, and the records follow without separators, so a reader
    // must know each field's size for the version to find the next record.
    std::string records = zt_testle32(int32_t(nodes.size()));
    for (const tnode& n : nodes)
        records += oldnode(version, n);
    std::string content = zt_testchunck("VERS", zt_testle32(version)) + zt_testchunck("NAME", field("old", 512)) +
                          zt_testchunck("FLAG", zt_testle32(int32_t(flag))) + zt_testchunck("NODE", records);
    // The empty chunk matters even without content: from 257 on the octree is expected in the
    // file, and the table is not built again on load.
    if (version >= 257)
        content += zt_testchunck("OTRE", "");
    return zt_testchunck("PATH", content);
}

std::vector<int32_t> links(const zt_tpathfind* g, int32_t node)
{
    // Targets come in stored order, so comparing the result also checks that removing a link keeps
    // the order of the others.
    std::vector<int32_t> out;
    for (int32_t k = 0; k < zt_pathfind_getnodenblink(g, node); k++)
        out.push_back(zt_pathfind_getnodelink(g, node, k));
    return out;
}

class ZtPathfind : public ZtPathfindTest
{
protected:
    // A -> B -> C, one way, and C -> D both ways.
    void chain()
    {
        // A reaches every node, while C and D reach only each other, so the table has pairs with a
        // way and pairs without. The link radii 4, 6 and 8 differ so that a mixed-up link shows.
        const float at[][3] = {{0, 0, 0}, {30, 0, 0}, {30, 0, 40}, {0, 5, 40}};
        for (const auto& p : at)
            addnode(p[0], p[1], p[2], 10.0f);
        zt_pathfind_linknode(graph, 0, 1, 4.0f);
        zt_pathfind_linknode(graph, 1, 2, 6.0f);
        linkboth(2, 3, 8.0f);
        const char* names[] = {"A", "B", "C", "D"};
        for (int32_t i = 0; i < 4; i++)
            zt_pathfind_setnodename(graph, i, names[i]);
        // A distinct id on C and a distinct sector on D, so the round trip can tell that each
        // value returns to its own node.
        zt_pathfind_setnodeid(graph, 2, 77);
        zt_pathfind_setnodesector(graph, 3, 5);
    }
};

TEST_F(ZtPathfind, NewNodesTakeFreeNamesAndTheirPredecessorsRadiusAndId)
{
    EXPECT_STREQ(zt_pathfind_getname(graph), "Pathfind");
    zt_pathfind_insertnode(graph);
    EXPECT_STREQ(zt_pathfind_getnodename(graph, 0), "node0");
    // The first node has no predecessor and takes the defaults, radius 200 and id 1. The second
    // copies the changed 35 and 9, but neither a position nor links.
    EXPECT_EQ(zt_pathfind_getnoderadius(graph, 0), 200.0f);
    EXPECT_EQ(zt_pathfind_getnodeid(graph, 0), 1);
    zt_pathfind_setnoderadius(graph, 0, 35.0f);
    zt_pathfind_setnodeid(graph, 0, 9);
    zt_pathfind_insertnode(graph);
    EXPECT_STREQ(zt_pathfind_getnodename(graph, 1), "node1");
    EXPECT_EQ(zt_pathfind_getnoderadius(graph, 1), 35.0f);
    EXPECT_EQ(zt_pathfind_getnodeid(graph, 1), 9);
    float x = 1, y = 1, z = 1;
    zt_pathfind_getnodepos(graph, 1, &x, &y, &z);
    EXPECT_EQ(x + y + z, 0.0f);
    EXPECT_EQ(zt_pathfind_getnodenblink(graph, 1), 0);

    // Names compare without case: "NODE0" keeps the number 0 taken; freed numbers are reused.
    zt_pathfind_setnodename(graph, 0, "NODE0");
    // Now 0 and 2 are taken, so the third node gets the lowest free number, 1, and is called
    // "node1" although its index is 2. A default name says nothing about a node's index.
    zt_pathfind_setnodename(graph, 1, "node2");
    zt_pathfind_insertnode(graph);
    EXPECT_STREQ(zt_pathfind_getnodename(graph, 2), "node1");
    EXPECT_EQ(zt_pathfind_getnamednode(graph, "Node2"), 1);
    EXPECT_EQ(zt_pathfind_getnamednode(graph, "node0"), 0);
    EXPECT_EQ(zt_pathfind_getnamednode(graph, "node3"), -1);
    for (int32_t i = 0; i < 3; i++)
        EXPECT_EQ(graph->node[i].index, i);
}

TEST_F(ZtPathfind, NamesAreCutAt511Characters)
{
    zt_pathfind_insertnode(graph);
    const std::string longname(600, 'n');
    zt_pathfind_setname(graph, longname.c_str());
    zt_pathfind_setnodename(graph, 0, longname.c_str());
    // 511 characters and the terminating zero fill 512 bytes, the size of the fixed name fields in
    // files.
    EXPECT_EQ(std::strlen(zt_pathfind_getname(graph)), 511u);
    EXPECT_EQ(std::strlen(zt_pathfind_getnodename(graph, 0)), 511u);
}

// Indexes outside the nodes and links, and a null graph, give the empty answers and change
// nothing.
TEST_F(ZtPathfind, OutOfRangeAccessGivesEmptyAnswers)
{
    chain();
    const std::string before = save(graph);
    // Each call runs on the real graph and on a null one, with an index below the range, one just
    // past its four nodes and one far beyond. The calls that change something come after the
    // getters, and the saved bytes are compared once all have run.
    for (zt_tpathfind* g : {graph, static_cast<zt_tpathfind*>(nullptr)})
        for (int32_t node : {-1, 4, 1 << 30}) {
            EXPECT_EQ(zt_pathfind_getnodename(g, node), nullptr);
            EXPECT_EQ(zt_pathfind_getnodeid(g, node), 0);
            EXPECT_EQ(zt_pathfind_getnoderadius(g, node), 0.0f);
            EXPECT_EQ(zt_pathfind_getnodesector(g, node), 0);
            EXPECT_EQ(zt_pathfind_getnodenblink(g, node), 0);
            float x = 1, y = 1, z = 1;
            zt_pathfind_getnodepos(g, node, &x, &y, &z);
            EXPECT_EQ(x, 0.0f);
            EXPECT_EQ(y, 0.0f);
            EXPECT_EQ(z, 0.0f);
            zt_pathfind_setnodename(g, node, "x");
            zt_pathfind_setnodeid(g, node, 3);
            zt_pathfind_setnodepos(g, node, 1, 2, 3);
            zt_pathfind_setnoderadius(g, node, 3);
            zt_pathfind_setnodesector(g, node, 3);
            zt_pathfind_deletenode(g, node);
            zt_pathfind_unlinknode(g, node, 0);
            zt_pathfind_linknode(g, node, 0, 1.0f);
            zt_pathfind_linknode(g, 0, node, 1.0f); // a target outside the nodes is refused
        }
    // A has a single link, so 1 is already past the end. The empty answer 0 is also a valid node
    // index, so a caller has to check the link count rather than the answer.
    for (int32_t link : {-1, 1}) {
        EXPECT_EQ(zt_pathfind_getnodelink(graph, 0, link), 0);
        EXPECT_EQ(zt_pathfind_getnodelinkradius(graph, 0, link), 0.0f);
    }
    EXPECT_EQ(save(graph), before);
    EXPECT_EQ(zt_pathfind_getnbnode(nullptr), 0);
    EXPECT_EQ(zt_pathfind_getname(nullptr), nullptr);
    EXPECT_EQ(zt_pathfind_getnamednode(nullptr, "A"), -1);
    EXPECT_EQ(zt_pathfind_copy(nullptr), nullptr);
}

TEST_F(ZtPathfind, LinkingTwiceKeepsOneLinkAndDropsTheTable)
{
    chain();
    zt_pathfind_buildway(graph);
    ASSERT_NE(graph->flag & ZT_PATHFIND_WAYBUILT, 0u);
    // Linking the same pair again keeps the radius 4 and adds no second link, yet it still drops
    // the table: the call alone is enough.
    zt_pathfind_linknode(graph, 0, 1, 99.0f);
    EXPECT_EQ(links(graph, 0), std::vector<int32_t>{1});
    EXPECT_EQ(zt_pathfind_getnodelinkradius(graph, 0, 0), 4.0f) << "the first link stays as it was";
    EXPECT_EQ(graph->flag & ZT_PATHFIND_WAYBUILT, 0u);
    EXPECT_EQ(graph->node[0].nbway, 0);
    EXPECT_EQ(graph->octree.nbnode, 0);

    zt_pathfind_linknode(graph, 0, 2, 1.0f);
    zt_pathfind_linknode(graph, 0, 3, 2.0f);
    // Removing the middle one of the targets 1, 2, 3 closes the gap, and the radii move with their
    // targets: link 1 now leads to node 3 and has its radius 2.
    zt_pathfind_unlinknode(graph, 0, 2);
    EXPECT_EQ(links(graph, 0), (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(zt_pathfind_getnodelinkradius(graph, 0, 1), 2.0f);
    zt_pathfind_unlinkall(graph);
    for (int32_t i = 0; i < 4; i++)
        EXPECT_EQ(zt_pathfind_getnodenblink(graph, i), 0);
}

TEST_F(ZtPathfind, DeletingANodeRemovesLinksToItAndRenumbersTheOthers)
{
    for (int i = 0; i < 5; i++)
        addnode(float(i), 0, 0);
    // Links every node to every other, with both ends coded into the radius: the link from 3 to 0
    // has radius 30. After the renumbering this tells which link an entry used to be.
    for (int32_t from = 0; from < 5; from++)
        for (int32_t to = 0; to < 5; to++)
            if (from != to)
                zt_pathfind_linknode(graph, from, to, float(10 * from + to));
    zt_pathfind_buildway(graph);
    // Nodes 3 and 4 become 2 and 3. Node 0 linked to 1, 2, 3, 4: the link to 2 goes and the
    // targets above it drop by one, which gives 1, 2, 3 again with other meanings. Without that
    // step the links would point one node too far.
    zt_pathfind_deletenode(graph, 2);
    ASSERT_EQ(zt_pathfind_getnbnode(graph), 4);
    EXPECT_EQ(graph->flag & ZT_PATHFIND_WAYBUILT, 0u);
    EXPECT_STREQ(zt_pathfind_getnodename(graph, 2), "node3");
    EXPECT_EQ(links(graph, 0), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(links(graph, 3), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(zt_pathfind_getnodelinkradius(graph, 0, 2), 4.0f) << "the link to the former node 4";
    EXPECT_EQ(zt_pathfind_getnodelinkradius(graph, 2, 0), 30.0f);
    for (int32_t i = 0; i < 4; i++)
        EXPECT_EQ(graph->node[i].index, i);
}

TEST_F(ZtPathfind, MovingDropsTheTableAndShiftsEveryNode)
{
    chain();
    zt_pathfind_buildway(graph);
    zt_pathfind_move(graph, 1.0f, -2.0f, 3.0f);
    EXPECT_EQ(graph->flag & ZT_PATHFIND_WAYBUILT, 0u);
    // Every coordinate is a small whole number that a float holds exactly, so the results can be
    // compared without a tolerance. D, for example, goes from (0, 5, 40) to (1, 3, 43).
    const float expected[][3] = {{1, -2, 3}, {31, -2, 3}, {31, -2, 43}, {1, 3, 43}};
    for (int32_t i = 0; i < 4; i++) {
        float x, y, z;
        zt_pathfind_getnodepos(graph, i, &x, &y, &z);
        EXPECT_EQ(x, expected[i][0]) << i;
        EXPECT_EQ(y, expected[i][1]) << i;
        EXPECT_EQ(z, expected[i][2]) << i;
    }
}

// Every node drops from a radius above it onto the floor below, the last one too; a node
// deeper than its radius below the floor stays.
TEST_F(ZtPathfind, RecaleToFloorSetsTheNodesOnTheFloor)
{
    zt_tworld3d* world = scenery(100.0f, 1e9f);
    // Pairs of a start height and the height expected, with y growing downwards and the floor at
    // 100. A search begins one radius above the node: from 95 it begins at 85 and finds the floor,
    // from 150 it begins at 140, already past it, so that node stays.
    const float heights[][2] = {{0, 100}, {95, 100}, {150, 150}, {20, 100}};
    for (const auto& h : heights)
        addnode(0, h[0], 0, 10.0f);
    zt_pathfind_recaletofloor(graph, world, 6);
    for (int32_t i = 0; i < 4; i++)
        EXPECT_EQ(graph->node[i].y, heights[i][1]) << i;
    // The scenery is asked once per node, with the mask handed in, and with a radius of 1 that is
    // not the nodes' own 10.
    EXPECT_EQ(zt_pathfindsceneryprobe().calls, 4);
    EXPECT_EQ(zt_pathfindsceneryprobe().colid, 6u);
    EXPECT_EQ(zt_pathfindsceneryprobe().radius, 1.0f);
}

// Without a world nothing is found below the nodes: they stay, but the table goes.
TEST_F(ZtPathfind, RecaleToFloorWithoutWorldKeepsTheNodes)
{
    chain();
    zt_pathfind_buildway(graph);
    zt_pathfind_recaletofloor(graph, nullptr, 1);
    EXPECT_EQ(graph->flag & ZT_PATHFIND_WAYBUILT, 0u);
    EXPECT_EQ(graph->node[3].y, 5.0f);
}

TEST_F(ZtPathfind, CopiesAreDeepAndOwnTheirOctree)
{
    // The depth has to be set before the table is built, since without it buildway makes no octree
    // and the loop over the octree's items below would check nothing.
    setoctreedepth("1");
    chain();
    zt_pathfind_buildway(graph);
    ASSERT_GT(graph->octree.nbnode, 0);
    int handle = 0;
    // The release function counts its calls in handle, which shows later that the copy's end
    // releases nothing and the graph's end releases the handle once.
    zt_pathfind_setparentclass(graph, &handle, [](void* h) { ++*static_cast<int*>(h); });
    zt_tpathfind* copy = zt_pathfind_copy(graph);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(zt_pathfind_getparentclass(copy), nullptr);
    EXPECT_EQ(save(copy), save(graph));
    EXPECT_NE(copy->node[0].link, graph->node[0].link);
    EXPECT_NE(copy->node[0].way, graph->node[0].way);
    // Octree items are pointers to nodes, so a copy has to aim them at its own node array. Items
    // still aimed at the original would dangle once that graph is freed.
    for (int32_t n = 0; n < copy->octree.nbnode; n++)
        for (int32_t k = 0; k < copy->octree.node[n].nbinclude; k++) {
            const auto* item = static_cast<const zt_tpathfindnode*>(copy->octree.node[n].include[k].item);
            EXPECT_EQ(item, &copy->node[copy->octree.node[n].include[k].index]);
        }
    // Changes the original while the copy lives: a shared link array would lose the copy's link as
    // well.
    zt_pathfind_unlinkall(graph);
    EXPECT_EQ(links(copy, 0), std::vector<int32_t>{1});
    zt_pathfind_free(copy);
    EXPECT_EQ(handle, 0) << "the copy has no handle to free";
    zt_pathfind_free(graph);
    // The member must not keep pointing at the freed graph.
    graph = nullptr;
    EXPECT_EQ(handle, 1) << "freeing the graph frees its handle";
}

// ---------------------------------------------------------------------------------------------
// The PATH chunk.

TEST_F(ZtPathfind, PathRoundTripsByteForByteWithAndWithoutTable)
{
    setoctreedepth("1");
    chain();
    graph->flag |= 0x40; // other bits travel unchanged
    // The first pass saves the graph without a table, the second the same graph after building
    // one, so both forms of the file are covered.
    for (bool built : {false, true}) {
        if (built)
            zt_pathfind_buildway(graph);
        const std::string bytes = save(graph);
        zt_tpathfind* loaded = load(bytes);
        ASSERT_NE(loaded, nullptr) << built;
        EXPECT_EQ(save(loaded), bytes) << built;
        EXPECT_EQ(loaded->flag, graph->flag);
        EXPECT_STREQ(zt_pathfind_getnodename(loaded, 2), "C");
        EXPECT_EQ(zt_pathfind_getnodeid(loaded, 2), 77);
        EXPECT_EQ(zt_pathfind_getnodesector(loaded, 3), 5);
        EXPECT_EQ(zt_pathfind_getnodelinkradius(loaded, 1, 0), 6.0f);
        EXPECT_EQ(loaded->octree.nbnode > 0, built);
        // The table comes with the file: the same entries, without building again.
        for (int32_t s = 0; s < 4; s++)
            for (int32_t t = 0; t < 4; t++) {
                int32_t n1, n2;
                float r1, r2, d1, d2;
                EXPECT_EQ(zt_pathfind_getnodeway(loaded, s, t, &n1, &r1, &d1),
                          zt_pathfind_getnodeway(graph, s, t, &n2, &r2, &d2));
                EXPECT_EQ(n1, n2);
                EXPECT_EQ(d1, d2);
            }
        zt_pathfind_free(loaded);
    }
    // A null graph is written as an empty PATH chunk, which the loader in turn refuses with null.
    const std::string empty = save(nullptr);
    EXPECT_EQ(empty, zt_testchunck("PATH", ""));
}

TEST_F(ZtPathfind, WriterEmitsTheNewestLayout)
{
    chain();
    const std::string bytes = save(graph);
    EXPECT_EQ(bytes.substr(0, 4), "PATH");
    const size_t vers = zt_testfindchunck(bytes, "VERS");
    EXPECT_EQ(zt_testreadle32(bytes, vers), zt_quindral_getversion());
    const size_t node = zt_testfindchunck(bytes, "NODE");
    EXPECT_EQ(zt_testreadle32(bytes, node), 4);
    // The search starts at NODE, so this also fixes the order of the two chunks; OTRE is written
    // even though no table was built here.
    EXPECT_NE(zt_testfindchunck(bytes, "OTRE", node), std::string::npos);
}

// Older layouts: names in fixed fields (256 bytes below 2052), no indexes below 258 and no
// octree below 257, where a marked table is built again on load.
TEST_F(ZtPathfind, OlderLayoutsLoad)
{
    setoctreedepth("1");
    // The stored indexes 7 and 9 do not match the positions 0 and 1 and must be replaced on load.
    // The radius -5 is replaced by the default 200, while 0 counts as valid and stays.
    const std::vector<tnode> nodes = {
        {"first", 7, 3, 0, 0, 0, -5.0f, 2, {{1, 4.0f}}, {}},
        {"second", 9, 4, 50, 0, 0, 0.0f, 0, {{0, 6.0f}}, {}},
    };
    // The versions stand on both sides of the limits: 256 has neither index nor octree, 257 has
    // the octree chunk but no index, 2051 is the last with 256-byte names, and 6226 has the long
    // ones.
    for (int version : {256, 257, 2051, 6226}) {
        SCOPED_TRACE(version);
        zt_tpathfind* old = load(oldgraph(version, ZT_PATHFIND_WAYBUILT, nodes));
        ASSERT_NE(old, nullptr);
        EXPECT_STREQ(zt_pathfind_getname(old), "old");
        EXPECT_STREQ(zt_pathfind_getnodename(old, 1), "second");
        EXPECT_EQ(zt_pathfind_getnodeid(old, 0), 3);
        EXPECT_EQ(zt_pathfind_getnoderadius(old, 0), 200.0f) << "a negative radius";
        EXPECT_EQ(zt_pathfind_getnoderadius(old, 1), 0.0f);
        EXPECT_EQ(zt_pathfind_getnodesector(old, 0), 2);
        EXPECT_EQ(old->node[0].index, 0);
        EXPECT_EQ(old->node[1].index, 1);
        int32_t next = 0;
        float radius = 0, distance = 0;
        // The flag claims a table, but the records hold no ways. Only version 256 builds it on
        // load, giving distance 50 and the link's radius 4; from 257 on the incomplete table is
        // dropped and the query answers -1.
        const bool rebuilt = version < 257;
        EXPECT_EQ(zt_pathfind_getnodeway(old, 0, 1, &next, &radius, &distance), rebuilt ? 0 : -1);
        EXPECT_EQ(next, rebuilt ? 1 : -1);
        EXPECT_EQ(radius, rebuilt ? 4.0f : 0.0f);
        EXPECT_EQ(distance, rebuilt ? 50.0f : 0.0f);
        EXPECT_EQ(old->octree.nbnode > 0, rebuilt);
        zt_pathfind_free(old);
    }
}

TEST_F(ZtPathfind, OldGraphWithoutOctreeDepthBuildsNoOctree)
{
    const std::vector<tnode> nodes = {{"a", 0, 1, 0, 0, 0, 1, 0, {{1, 1.0f}}, {}}, {"b", 0, 1, 9, 0, 0, 1, 0, {}, {}}};
    zt_tpathfind* old = load(oldgraph(256, ZT_PATHFIND_WAYBUILT, nodes));
    ASSERT_NE(old, nullptr);
    EXPECT_NE(old->flag & ZT_PATHFIND_WAYBUILT, 0u);
    EXPECT_EQ(old->octree.nbnode, 0);
    float radius, distance;
    // The point at x = 8 is 1 away from b and 8 from a. Without an octree the search falls back to
    // going through the nodes and still finds the nearer one.
    EXPECT_EQ(zt_pathfind_findnode3d(old, nullptr, 0, &radius, &distance, 8, 0, 0), 1) << "found by the scan";
    zt_pathfind_free(old);
}

// A node whose extents are not finite numbers lies in no box of the octree: an old graph that
// holds one builds its table and the octree of its other nodes on load, and the searches find
// those.
TEST_F(ZtPathfind, NodesWithoutFiniteExtentsStayOutOfTheOctree)
{
    setoctreedepth("1");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Node b takes each set of values in turn. In the last case position and radius are finite,
    // but their sum of 6e38 exceeds the largest float, so it is the extents that must be checked,
    // not only the stored fields.
    const struct tcase
    {
        const char* what;
        float x, y, z, radius;
    } cases[] = {
        {"height not a number", 1e6f, nan, 0, 25},
        {"radius not a number", 100, 0, 0, nan},
        {"infinite position", -inf, 0, 0, 25},
        {"infinite radius", 100, 0, 0, inf},
        {"extents beyond the floats", 3e38f, 0, 0, 3e38f},
    };
    for (const tcase& c : cases) {
        SCOPED_TRACE(c.what);
        // The only way from a to c leads through b, so the query below shows that b stays in the
        // table of ways even when the octree leaves it out.
        const std::vector<tnode> nodes = {
            {"a", 0, 1, 0, 0, 0, 25, 0, {{1, 10.0f}}, {}},
            {"b", 0, 1, c.x, c.y, c.z, c.radius, 0, {{0, 10.0f}, {2, 10.0f}}, {}},
            {"c", 0, 1, 0, 0, 300, 25, 0, {{1, 10.0f}}, {}},
        };
        zt_tpathfind* g = load(oldgraph(256, ZT_PATHFIND_WAYBUILT, nodes));
        ASSERT_NE(g, nullptr);
        int32_t next;
        float radius, distance;
        EXPECT_EQ(zt_pathfind_getnodeway(g, 0, 2, &next, &radius, &distance), 0);
        EXPECT_EQ(next, 1);
        ASSERT_GT(g->octree.nbnode, 0);
        // Gathers the items of all octree nodes. Sorted, they must be exactly 0 and 2: each finite
        // node once, and b nowhere.
        std::vector<int32_t> items;
        for (int32_t n = 0; n < g->octree.nbnode; n++)
            for (int32_t k = 0; k < g->octree.node[n].nbinclude; k++)
                items.push_back(g->octree.node[n].include[k].index);
        std::sort(items.begin(), items.end());
        EXPECT_EQ(items, (std::vector<int32_t>{0, 2}));
        // The point is 10 away from c and 290 from a; the 2D query after it has these distances
        // the other way round.
        EXPECT_EQ(zt_pathfind_findnode3d(g, nullptr, 0, &radius, &distance, 0, 0, 290), 2);
        EXPECT_EQ(zt_pathfind_findnode2d(g, nullptr, 0, &radius, &distance, 0, 0, 10), 0);
        zt_pathfind_free(g);
    }
}

// What a damaged file loads as: links to missing nodes go, a table that does not hold an entry
// per node for every node is dropped, stored indexes are renumbered.
TEST_F(ZtPathfind, DamagedTablesAndLinksAreMended)
{
    const float d = 10.0f;
    // The entry of a node towards itself: no next node, so -1 is a legal value of next in a whole
    // table, while -2 is not.
    const zt_tpathfindway none = {-1, 0, 0};
    struct tcase
    {
        const char* what;
        std::vector<zt_tpathfindway> ways0;
        std::vector<zt_tpathfindway> ways1;
        bool table;
    } cases[] = {
        {"whole table", {none, {1, 2, d}}, {{0, 2, d}, none}, true},
        {"short row", {none}, {{0, 2, d}, none}, false},
        {"long row", {none, {1, 2, d}, none}, {{0, 2, d}, none}, false},
        {"next beyond the nodes", {none, {2, 2, d}}, {{0, 2, d}, none}, false},
        {"next below -1", {none, {-2, 2, d}}, {{0, 2, d}, none}, false},
        {"no rows", {}, {}, false},
    };
    for (const tcase& c : cases) {
        SCOPED_TRACE(c.what);
        // With two nodes, target 2 is just past the end and -1 below it, so only the link to 1
        // survives. Both records store index 5, which has to become 0 and 1.
        const std::vector<tnode> nodes = {
            {"a", 5, 1, 0, 0, 0, 1, 0, {{1, 2.0f}, {2, 3.0f}, {-1, 3.0f}}, c.ways0},
            {"b", 5, 1, 10, 0, 0, 1, 0, {{0, 2.0f}}, c.ways1},
        };
        zt_tpathfind* g = load(oldgraph(6226, ZT_PATHFIND_WAYBUILT, nodes));
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(links(g, 0), std::vector<int32_t>{1});
        EXPECT_EQ(g->node[0].index, 0);
        EXPECT_EQ(g->node[1].index, 1);
        EXPECT_EQ((g->flag & ZT_PATHFIND_WAYBUILT) != 0, c.table);
        // The table is kept or dropped as a whole: one damaged row in a empties the row of b too
        // and clears the flag, so a search never works on half a table.
        EXPECT_EQ(g->node[0].nbway, c.table ? 2 : 0);
        EXPECT_EQ(g->node[1].nbway, c.table ? 2 : 0);
        int32_t next;
        float radius, distance;
        EXPECT_EQ(zt_pathfind_getnodeway(g, 0, 1, &next, &radius, &distance), c.table ? 0 : -1);
        zt_pathfind_free(g);
    }
}

// Missing chunks, counts the chunk cannot hold and cut records: null, with the reader's
// message where it has one, and nothing left allocated.
TEST_F(ZtPathfind, CorruptChunksAreRefused)
{
    chain();
    // Built first so that the saved records hold rows of ways and the way count can be damaged as
    // well.
    zt_pathfind_buildway(graph);
    const std::string good = save(graph);
    const size_t node = zt_testfindchunck(good, "NODE");
    // After the count, node A's packed name (two 16-bit sizes and the stored bytes), then
    // index, id, position, radius and sector.
    const size_t stored = size_t(zt_testreadle32(good, node + 4)) >> 16;
    // Read as one little-endian word, the second of the two name sizes is the upper half, hence
    // the shift by 16 above. The sum skips the node count, the sizes, the stored name and seven
    // 4-byte fields, and so lands on A's link count.
    const size_t firstlinks = node + 4 + 4 + stored + 4 * 7;
    auto patched = [&](size_t at, int32_t value) {
        std::string bytes = good;
        zt_testwritele32(bytes, at, value);
        return bytes;
    };
    // An offset from zt_testfindchunck points at the content, 8 bytes after the tag. The new tag
    // has four characters too, so no size or later offset changes.
    auto renamed = [&](const char* tag, const char* as) {
        std::string bytes = good;
        bytes.replace(zt_testfindchunck(bytes, tag) - 8, 4, as);
        return bytes;
    };
    // Confirms the computed offset before it is used: if the record's layout changed, the patches
    // below would hit other bytes and prove nothing.
    ASSERT_EQ(zt_testreadle32(good, firstlinks), 1) << "A has one link";
    // A null message means that none is checked. The way count lies after A's link count (4 bytes)
    // and its one link (8 bytes), which gives the offset firstlinks + 4 + 8.
    struct tcase
    {
        const char* what;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"no PATH", zt_testchunck("HTAP", good.substr(8)), "zt_pathfind_loadchunck() error: [PATH] not found!"},
        {"no VERS", renamed("VERS", "SREV"), nullptr},
        {"no NAME", renamed("NAME", "EMAN"), nullptr},
        {"no NODE", renamed("NODE", "EDON"), "zt_pathfind_loadchunck() error: [NODE] not found in [PATH]!"},
        {"negative node count", patched(node, -1), nullptr},
        {"node count beyond the chunk", patched(node, 5), nullptr},
        {"huge node count", patched(node, 0x7FFFFFFF), nullptr},
        {"link count beyond the chunk", patched(firstlinks, 1000), nullptr},
        {"negative link count", patched(firstlinks, -3), nullptr},
        {"way count beyond the chunk", patched(firstlinks + 4 + 8, 1 << 28), nullptr},
        {"empty PATH", zt_testchunck("PATH", ""), nullptr},
        {"cut VERS", zt_testchunck("PATH", zt_testchunck("VERS", "ab")), nullptr},
    };
    for (const tcase& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so a message printed by an earlier one cannot pass for this
        // one's.
        output().clear();
        EXPECT_EQ(load(c.bytes), nullptr);
        if (c.message != nullptr) {
            EXPECT_TRUE(output().printed(c.message));
        }
    }
    // A cut file: every prefix loads as null or as a graph, never past its bytes.
    for (size_t size = 0; size < good.size(); size += 7)
        zt_pathfind_free(load(good.substr(0, size)));
}

TEST_F(ZtPathfind, FilesAreSavedWholeAndLoaded)
{
    zt_testfolder disc;
    chain();
    EXPECT_EQ(zt_pathfind_load("graph.path"), nullptr) << "no file";
    zt_pathfind_save(graph, "graph.path");
    // The file holds the chunk's bytes and nothing else, so a graph saved to disc and one written
    // by the fixture's save are interchangeable.
    EXPECT_EQ(disc.read("graph.path"), save(graph));
    zt_tpathfind* loaded = zt_pathfind_load("graph.path");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(zt_pathfind_getnamednode(loaded, "d"), 3);
    zt_pathfind_free(loaded);
    // A file that exists but has no bytes is answered like a missing one, with null.
    disc.write("empty.path", "");
    EXPECT_EQ(zt_pathfind_load("empty.path"), nullptr);
}

} // namespace
