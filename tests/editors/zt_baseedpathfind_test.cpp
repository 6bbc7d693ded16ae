// The level editor's path-finding commands answered through the request stand-ins: graphs named
// (or not) on insertion, links made and removed by hand, new nodes at the placement point, the
// node delete list, the questions of the automatic tools and the way test's lists.
#include <string>
#include <vector>

#include "engine/world/zt_pathfind.hpp"
#include "tests/editors/zt_baseedpathtest.hpp"
#include "tests/support/zt_bindtest.hpp"

namespace {

using strings = std::vector<std::string>;

class BaseedPathfind : public ZtBaseedPathTest
{
protected:
    // A graph in the base with count nodes, node k at x = 100 k.
    zt_tpathfind* addgraph(const char* name, int count)
    {
        zt_tpathfind* graph = zt_pathfind_new();
        zt_pathfind_setname(graph, name);
        for (int k = 0; k < count; k++) {
            zt_pathfind_insertnode(graph);
            zt_pathfind_setnodepos(graph, k, 100.0f * float(k), 0.0f, 0.0f);
        }
        zt_base_insertpathfind(&base, graph);
        return graph;
    }
    // The targets of a node's links with their radii.
    static std::vector<std::pair<int, float>> links(zt_tpathfind* graph, int node)
    {
        std::vector<std::pair<int, float>> out;
        for (int i = 0; i < zt_pathfind_getnodenblink(graph, node); i++)
            out.emplace_back(zt_pathfind_getnodelink(graph, node, i), zt_pathfind_getnodelinkradius(graph, node, i));
        return out;
    }
};

// A cancelled name still appends a graph, with an empty name; the rename offers the name.
TEST_F(BaseedPathfind, GraphsAreNamedOnInsertion)
{
    zt_baseed_pathfindinsert(&base);
    asked().texts = {"walk", "stroll"};
    zt_baseed_pathfindinsert(&base);
    ASSERT_EQ(zt_base_getnbpathfind(&base), 2);
    EXPECT_STREQ(zt_pathfind_getname(zt_base_getindexedpathfind(&base, 0)), "");
    EXPECT_STREQ(zt_pathfind_getname(zt_base_getindexedpathfind(&base, 1)), "walk");
    asked().choices = {1};
    zt_baseed_pathfindrename(&base, -1);
    EXPECT_EQ(asked().titles, (strings{"Pathfind name", "Pathfind name", "Select pathfind", "Pathfind name"}));
    EXPECT_EQ(asked().offered.back(), "walk");
    EXPECT_STREQ(zt_pathfind_getname(zt_base_getindexedpathfind(&base, 1)), "stroll");
}

// Linking a node to itself links nothing and asks again; a second link between the same nodes
// keeps one link each way with the first radius; unlinking one way keeps the other.
TEST_F(BaseedPathfind, NodesAreLinkedAndUnlinkedByHand)
{
    zt_tpathfind* graph = addgraph("walk", 3);
    asked().choices = {0, 0, 0, 1, 1, 0};
    asked().numbers = {80, 90};
    zt_baseed_pathfindlinknode(&base, 0);
    EXPECT_EQ(asked().titles, (strings{"Select parent node", "Select target node to link", "Select parent node",
                                       "Select target node to link", "Link radius", "Select parent node",
                                       "Select target node to link", "Link radius", "Select parent node"}));
    using tlinks = std::vector<std::pair<int, float>>;
    EXPECT_EQ(links(graph, 0), (tlinks{{1, 80.0f}}));
    EXPECT_EQ(links(graph, 1), (tlinks{{0, 80.0f}}));
    EXPECT_TRUE(links(graph, 2).empty());

    zt_pathfind_linknode(graph, 1, 2, 10.0f);
    asked() = {};
    asked().choices = {1, 1};
    zt_baseed_pathfindunlinksinglenode(&base, 0);
    EXPECT_EQ(asked().shown[1], (strings{"node0", "node2"})) << "the parent's targets, in link order";
    EXPECT_EQ(links(graph, 1), (tlinks{{0, 80.0f}}));
    EXPECT_EQ(links(graph, 2), tlinks{});

    asked() = {};
    asked().choices = {1, 0};
    zt_baseed_pathfindunlinknode(&base, 0);
    EXPECT_TRUE(links(graph, 0).empty());
    EXPECT_TRUE(links(graph, 1).empty());
}

// A new node goes to the 3D cursor in cursor mode 1; nodes are deleted until the list is cancelled.
TEST_F(BaseedPathfind, NodesAreAddedAtTheCursorAndDeleted)
{
    twithoutdialogs quiet;
    zt_tpathfind* graph = addgraph("walk", 2);
    ptr_tbaseed.cursormode = 1;
    ptr_tbaseed.cursorpos[0] = 1.5f;
    ptr_tbaseed.cursorpos[1] = -2.0f;
    ptr_tbaseed.cursorpos[2] = 3.0f;
    zt_baseed_pathfindinsertnode(&base, 0);
    ASSERT_EQ(zt_pathfind_getnbnode(graph), 3);
    float x = 0, y = 0, z = 0;
    zt_pathfind_getnodepos(graph, 2, &x, &y, &z);
    EXPECT_EQ((std::vector<float>{x, y, z}), (std::vector<float>{1.5f, -2.0f, 3.0f}));
    EXPECT_STREQ(zt_pathfind_getnodename(graph, 2), "node2");

    asked().choices = {0, 1};
    zt_baseed_pathfinddeletenode(&base, 0);
    EXPECT_EQ(asked().shown, (std::vector<strings>{{"node0", "node1", "node2"}, {"node1", "node2"}, {"node1"}}));
    ASSERT_EQ(zt_pathfind_getnbnode(graph), 1);
    EXPECT_STREQ(zt_pathfind_getnodename(graph, 0), "node1");
}

// The automatic tools ask their radius (from 50) and collision id (from 1); the link radius
// reaches the graph as a float.
TEST_F(BaseedPathfind, AutomaticToolsAskTheirValues)
{
    zt_tpathfind* graph = addgraph("walk", 2);
    asked().numbers = {120, 0};
    zt_baseed_pathfindautolink(&base, 0);
    zt_baseed_pathfindtessellate(&base, 0);
    EXPECT_EQ(asked().titles, (strings{"Link radius", "Collision id", "Collision id"}));
    ASSERT_EQ(zt_pathfind_getnodenblink(graph, 0), 1) << "the nodes see each other in an empty world";
    EXPECT_FLOAT_EQ(zt_pathfind_getnodelinkradius(graph, 0, 0), 120.0f);
    zt_baseed_pathfindbuildway(&base, 0);
    EXPECT_NE(graph->flag & ZT_PATHFIND_WAYBUILT, 0u);
    zt_baseed_pathfindunlinkall(&base, 0);
    EXPECT_EQ(zt_pathfind_getnodenblink(graph, 0), 0);
}

// A graph of one node: the test cannot pick two different nodes and ends after the second list.
TEST_F(BaseedPathfind, TheTestOfOneNodeEndsAfterTheSecondList)
{
    addgraph("walk", 1);
    asked().choices = {0, 0};
    zt_baseed_pathfindtest(&base, 0);
    EXPECT_EQ(asked().titles, (strings{"Select parent node", "Select target node to link"}));
    EXPECT_EQ(zt_baseed_geteditmode(), 0) << "the view was uninstalled";
}

class BaseedPathfindBind : public ZtBindTest
{};

TEST_F(BaseedPathfindBind, NullBaseIsReported)
{
    zt_baseed_ginstall(nullptr);
    for (const char* name :
         {"zt_baseed_pathfindinsert", "zt_baseed_pathfindload", "zt_baseed_pathfindsave",
          "zt_baseed_pathfindnodeproperty", "zt_baseed_pathfindtest", "zt_baseed_pathfindbuildway"}) {
        args(0, 0);
        EXPECT_EQ(runint(name), 0);
        EXPECT_TRUE(reported("zt_baseed")) << name;
    }
}

} // namespace
