#include <string>
#include <vector>

#include "engine/world/zt_pathfind.hpp"
#include "tests/world/zt_pathfindtest.hpp"

namespace {

class ZtPathfindTool : public ZtPathfindTest
{
protected:
    std::vector<int32_t> links(int32_t node) const
    {
        std::vector<int32_t> out;
        for (int32_t k = 0; k < zt_pathfind_getnodenblink(graph, node); k++)
            out.push_back(zt_pathfind_getnodelink(graph, node, k));
        return out;
    }

    // All links of the graph as "from>to" texts.
    std::vector<std::string> alllinks() const
    {
        std::vector<std::string> out;
        for (int32_t i = 0; i < zt_pathfind_getnbnode(graph); i++)
            for (int32_t to : links(i))
                out.push_back(std::to_string(i) + ">" + std::to_string(to));
        return out;
    }
};

// Three nodes in a line, the middle one reaching over the line: the neighbours are linked, the
// outer pair is not.
TEST_F(ZtPathfindTool, AutolinkSkipsPairsANodeStandsBetween)
{
    addnode(0, 0, 0, 5.0f);
    addnode(100, 0, 3, 5.0f);
    addnode(200, 0, 0, 5.0f);
    zt_pathfind_buildway(graph);
    output().clear();
    zt_pathfind_autolink(graph, nullptr, 1, 12.0f);
    EXPECT_TRUE(output().printed("Pathfind autolink..."));
    EXPECT_EQ(alllinks(), (std::vector<std::string>{"0>1", "1>0", "1>2", "2>1"}));
    EXPECT_EQ(zt_pathfind_getnodelinkradius(graph, 2, 0), 12.0f);
    EXPECT_EQ(graph->flag & ZT_PATHFIND_WAYBUILT, 0u);

    // Linked pairs stay as they were; a graph of nodes that all see each other links all pairs.
    zt_pathfind_setnodepos(graph, 1, 100, 0, 300);
    zt_pathfind_autolink(graph, nullptr, 1, 20.0f);
    EXPECT_EQ(alllinks(), (std::vector<std::string>{"0>1", "0>2", "1>0", "1>2", "2>1", "2>0"}));
    EXPECT_EQ(zt_pathfind_getnodelinkradius(graph, 0, 0), 12.0f);
    zt_pathfind_autolink(nullptr, nullptr, 1, 20.0f);
}

// A wall between two nodes keeps them apart; the sweeps take the autolink radius.
TEST_F(ZtPathfindTool, AutolinkKeepsNodesBehindAWallApart)
{
    zt_tworld3d* world = scenery(1e9f, 10.0f);
    addnode(0, 0, 0);
    addnode(0, 0, 50);
    addnode(30, 0, 0);
    zt_pathfind_autolink(graph, world, 2, 3.0f);
    EXPECT_EQ(alllinks(), (std::vector<std::string>{"0>1", "1>0"}));
    EXPECT_EQ(zt_pathfindsceneryprobe().radius, 3.0f);
    EXPECT_EQ(zt_pathfindsceneryprobe().colid, 2u);
}

// The middle node of a split lands on the floor below the midpoint.
TEST_F(ZtPathfindTool, TessellationSetsNewNodesOnTheFloor)
{
    zt_tworld3d* world = scenery(40.0f, 1e9f);
    addnode(0, 0, 0, 10.0f);
    addnode(1000, 10, 0, 10.0f);
    linkboth(0, 1);
    zt_pathfind_tessellate(graph, world, 1);
    ASSERT_EQ(zt_pathfind_getnbnode(graph), 3);
    EXPECT_EQ(graph->node[2].x, 500.0f);
    EXPECT_EQ(graph->node[2].y, 40.0f);
    EXPECT_EQ(graph->node[1].y, 10.0f) << "the old nodes stay";
}

// Two nodes 1000 apart with radius 10 and a two-way link: one run puts a node in the middle,
// linked both ways to both; a second run splits both halves again (500 > 4 x 20).
TEST_F(ZtPathfindTool, TessellationSplitsLongTwoWayLinks)
{
    addnode(0, 0, 0, 10.0f);
    addnode(1000, 0, 0, 10.0f);
    zt_pathfind_setnodeid(graph, 0, 4);
    zt_pathfind_setnodesector(graph, 0, 6);
    zt_pathfind_setnodeid(graph, 1, 8);
    linkboth(0, 1, 7.0f);
    output().clear();
    zt_pathfind_tessellate(graph, nullptr, 1);
    EXPECT_TRUE(output().printed("Tesselating..."));
    ASSERT_EQ(zt_pathfind_getnbnode(graph), 3);
    float x, y, z;
    zt_pathfind_getnodepos(graph, 2, &x, &y, &z);
    EXPECT_EQ(x, 500.0f);
    EXPECT_EQ(y, 0.0f);
    EXPECT_EQ(zt_pathfind_getnoderadius(graph, 2), 10.0f);
    EXPECT_EQ(zt_pathfind_getnodeid(graph, 2), 4);
    EXPECT_EQ(zt_pathfind_getnodesector(graph, 2), 6);
    EXPECT_EQ(alllinks(), (std::vector<std::string>{"0>2", "1>2", "2>1", "2>0"}));
    EXPECT_EQ(zt_pathfind_getnodelinkradius(graph, 2, 1), 7.0f);

    zt_pathfind_tessellate(graph, nullptr, 1);
    ASSERT_EQ(zt_pathfind_getnbnode(graph), 5);
    for (int32_t i = 0; i < 3; i++)
        EXPECT_EQ(links(i).size(), i == 2 ? 2u : 1u) << i;
    zt_pathfind_getnodepos(graph, 3, &x, &y, &z);
    EXPECT_EQ(x, 250.0f);
    zt_pathfind_getnodepos(graph, 4, &x, &y, &z);
    EXPECT_EQ(x, 750.0f);
    for (int32_t i = 0; i < 5; i++)
        EXPECT_EQ(graph->node[i].index, i);
}

// A one-way link from a later to an earlier node is split beyond 1.5 radius sums; one from an
// earlier to a later node only beyond 4.
TEST_F(ZtPathfindTool, OneWayLinksSplitByTheirDirection)
{
    struct tcase
    {
        int32_t from;
        float length; // radius sum 20
        bool split;
    } cases[] = {{0, 50, false}, {0, 81, true}, {1, 31, true}, {1, 29, false}};
    for (const tcase& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " " + std::to_string(c.length));
        zt_pathfind_free(graph);
        graph = zt_pathfind_new();
        addnode(0, 0, 0, 10.0f);
        addnode(c.length, 0, 0, 10.0f);
        zt_pathfind_linknode(graph, c.from, 1 - c.from, 3.0f);
        zt_pathfind_tessellate(graph, nullptr, 0);
        if (!c.split) {
            EXPECT_EQ(zt_pathfind_getnbnode(graph), 2);
            continue;
        }
        ASSERT_EQ(zt_pathfind_getnbnode(graph), 3);
        EXPECT_EQ(links(c.from), std::vector<int32_t>{2});
        EXPECT_EQ(links(2), std::vector<int32_t>{1 - c.from});
        EXPECT_EQ(links(1 - c.from), std::vector<int32_t>{});
        EXPECT_EQ(zt_pathfind_getnodelinkradius(graph, 2, 0), 3.0f);
    }
}

// Two links crossing in an X away from every node: the longer goes, both ways. The same X with
// a node beside the crossing stays.
TEST_F(ZtPathfindTool, CleanupRemovesTheLongerOfCrossingLinks)
{
    for (bool nodebeside : {false, true}) {
        SCOPED_TRACE(nodebeside);
        zt_pathfind_free(graph);
        graph = zt_pathfind_new();
        addnode(0, 0, 0, 5.0f);
        addnode(200, 0, 200, 5.0f);
        addnode(150, 0, 0, 5.0f);
        addnode(0, 0, 150, 5.0f);
        linkboth(0, 1);
        linkboth(2, 3);
        if (nodebeside)
            addnode(75, 0, 89.5f, 10.0f); // 10.25 from both links, 14.5 from the crossing
        output().clear();
        zt_pathfind_cleanup(graph);
        EXPECT_TRUE(output().printed("Cleanup..."));
        if (nodebeside)
            EXPECT_EQ(alllinks(), (std::vector<std::string>{"0>1", "1>0", "2>3", "3>2"}));
        else
            EXPECT_EQ(alllinks(), (std::vector<std::string>{"2>3", "3>2"}));
    }
}

// A link through a third node's radius becomes two two-way links through that node, with the
// link's radius.
TEST_F(ZtPathfindTool, CleanupReroutesLinksThroughNodes)
{
    addnode(0, 0, 0, 5.0f);
    addnode(200, 0, 0, 5.0f);
    addnode(100, 0, 4, 5.0f);
    zt_pathfind_linknode(graph, 0, 1, 3.0f);
    zt_pathfind_buildway(graph);
    zt_pathfind_cleanup(graph);
    EXPECT_EQ(graph->flag & ZT_PATHFIND_WAYBUILT, 0u);
    EXPECT_EQ(alllinks(), (std::vector<std::string>{"0>2", "1>2", "2>0", "2>1"}));
    for (int32_t i = 0; i < 3; i++)
        for (int32_t k = 0; k < zt_pathfind_getnodenblink(graph, i); k++)
            EXPECT_EQ(zt_pathfind_getnodelinkradius(graph, i, k), 3.0f);
    zt_pathfind_cleanup(nullptr);
    zt_pathfind_tessellate(nullptr, nullptr, 0);
}

} // namespace
