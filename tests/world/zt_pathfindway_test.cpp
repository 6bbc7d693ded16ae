#include <cmath>
#include <queue>
#include <string>
#include <vector>

#include "engine/world/zt_pathfind.hpp"
#include "tests/world/zt_pathfindtest.hpp"

namespace {

struct tentry
{
    int32_t result;
    int32_t next;
    float radius;
    float distance;
};

class ZtPathfindWay : public ZtPathfindTest
{
protected:
    tentry way(int32_t from, int32_t to) const
    {
        tentry e{};
        e.result = zt_pathfind_getnodeway(graph, from, to, &e.next, &e.radius, &e.distance);
        return e;
    }

    float between(int32_t a, int32_t b) const
    {
        const zt_tpathfindnode& p = graph->node[a];
        const zt_tpathfindnode& q = graph->node[b];
        return std::sqrt((q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y) + (q.z - p.z) * (q.z - p.z));
    }

    // The nodes reachable from s along links.
    std::vector<bool> reachable(int32_t s) const
    {
        std::vector<bool> seen(size_t(graph->nbnode), false);
        std::queue<int32_t> open;
        open.push(s);
        seen[size_t(s)] = true;
        while (!open.empty()) {
            const zt_tpathfindnode& node = graph->node[open.front()];
            open.pop();
            for (int32_t k = 0; k < node.nblink; k++)
                if (!seen[size_t(node.link[k].node)]) {
                    seen[size_t(node.link[k].node)] = true;
                    open.push(node.link[k].node);
                }
        }
        return seen;
    }

    // Every entry follows a link of its node with that link's radius and length, and the chain
    // of entries towards t ends at t; a target gets an entry exactly when links lead to it.
    void checktable() const
    {
        const int32_t n = graph->nbnode;
        for (int32_t s = 0; s < n; s++) {
            const std::vector<bool> seen = reachable(s);
            for (int32_t t = 0; t < n; t++) {
                const tentry e = way(s, t);
                EXPECT_EQ(e.result == 0, s != t && seen[size_t(t)]) << s << " -> " << t;
                if (e.result != 0)
                    continue;
                const zt_tpathfindnode& node = graph->node[s];
                bool follows = false;
                for (int32_t k = 0; k < node.nblink; k++)
                    follows = follows || (node.link[k].node == e.next && node.link[k].radius == e.radius);
                EXPECT_TRUE(follows) << s << " -> " << t;
                EXPECT_FLOAT_EQ(e.distance, between(s, e.next));
                int32_t at = s;
                for (int32_t steps = 0; steps < n && at != t; steps++)
                    at = way(at, t).next;
                EXPECT_EQ(at, t) << s << " -> " << t << " does not arrive";
            }
        }
    }

    // A grid of side x side nodes 100 apart, linked both ways to their neighbours.
    void grid(int32_t side)
    {
        for (int32_t r = 0; r < side; r++)
            for (int32_t c = 0; c < side; c++) {
                const int32_t node = addnode(100.0f * float(c), 0.0f, 100.0f * float(r), 10.0f);
                if (c > 0)
                    linkboth(node, node - 1, 20.0f + float(node));
                if (r > 0)
                    linkboth(node, node - side, 30.0f + float(node));
            }
    }
};

// A -> B -> C one way: A's way to C goes by B, B's way to C was found on the same search, and
// C has no way back.
TEST_F(ZtPathfindWay, OneWayChainGivesItsWays)
{
    const int32_t a = addnode(0, 0, 0);
    const int32_t b = addnode(30, 0, 40);
    const int32_t c = addnode(30, 0, 100);
    zt_pathfind_linknode(graph, a, b, 7.0f);
    zt_pathfind_linknode(graph, b, c, 9.0f);
    zt_pathfind_buildway(graph);
    EXPECT_NE(graph->flag & ZT_PATHFIND_WAYBUILT, 0u);
    const tentry ac = way(a, c);
    EXPECT_EQ(ac.result, 0);
    EXPECT_EQ(ac.next, b);
    EXPECT_EQ(ac.radius, 7.0f);
    EXPECT_EQ(ac.distance, 50.0f);
    const tentry bc = way(b, c);
    EXPECT_EQ(bc.next, c);
    EXPECT_EQ(bc.radius, 9.0f);
    EXPECT_EQ(bc.distance, 60.0f);
    for (auto [from, to] : {std::pair{c, a}, {c, b}, {b, a}, {a, a}}) {
        const tentry none = way(from, to);
        EXPECT_EQ(none.result, -1);
        EXPECT_EQ(none.next, -1);
        EXPECT_EQ(none.radius, 0.0f);
        EXPECT_EQ(none.distance, 0.0f);
    }
    EXPECT_TRUE(output().printed("Building way..."));
}

TEST_F(ZtPathfindWay, TableFollowsPositionsOnlyWhenRebuilt)
{
    const int32_t a = addnode(0, 0, 0);
    const int32_t b = addnode(30, 0, 40);
    linkboth(a, b);
    zt_pathfind_buildway(graph);
    zt_pathfind_setnodepos(graph, b, 0, 0, 10);
    EXPECT_EQ(way(a, b).distance, 50.0f) << "kept until rebuilt";
    zt_pathfind_buildway(graph);
    EXPECT_EQ(way(a, b).distance, 10.0f);
    zt_pathfind_linknode(graph, a, b, 1.0f);
    EXPECT_EQ(way(a, b).result, -1) << "an edit drops the table";
    EXPECT_EQ(way(a, b).next, -1);
    for (int32_t bad : {-1, 2}) {
        zt_pathfind_buildway(graph);
        EXPECT_EQ(way(a, bad).result, -1);
        EXPECT_EQ(way(bad, a).result, -1);
    }
    int32_t next = 5;
    float radius = 1, distance = 1;
    EXPECT_EQ(zt_pathfind_getnodeway(nullptr, 0, 1, &next, &radius, &distance), -1);
    EXPECT_EQ(next, -1);
}

TEST_F(ZtPathfindWay, EmptyGraphKeepsItsFlag)
{
    graph->flag = 0x10;
    zt_pathfind_buildway(graph);
    zt_pathfind_buildway(nullptr);
    zt_pathfind_deleteway(nullptr);
    EXPECT_EQ(graph->flag, 0x10u);
    float radius = 1, distance = 1;
    EXPECT_EQ(zt_pathfind_findnode3d(graph, nullptr, 0, &radius, &distance, 0, 0, 0), -1);
    EXPECT_EQ(zt_pathfind_findnode2d(graph, nullptr, 0, &radius, &distance, 0, 0, 0), -1);
    EXPECT_EQ(radius, 0.0f);
    EXPECT_EQ(distance, 0.0f);
}

// Whatever the random walks choose, each table leads every pair that links connect to its
// target along links, on a grid and on a one-way ring with spokes.
TEST_F(ZtPathfindWay, TablesLeadToEveryReachableTarget)
{
    for (uint32_t seed : {1u, 77u, 4096u}) {
        SCOPED_TRACE(seed);
        zt_sys_initrandom(seed);
        zt_pathfind_free(graph);
        graph = zt_pathfind_new();
        grid(5);
        zt_pathfind_buildway(graph);
        checktable();
    }
    zt_pathfind_free(graph);
    graph = zt_pathfind_new();
    for (int32_t i = 0; i < 8; i++)
        addnode(100.0f * std::cos(float(i)), 0.0f, 100.0f * std::sin(float(i)));
    for (int32_t i = 0; i < 8; i++)
        zt_pathfind_linknode(graph, i, (i + 1) % 8, 5.0f);
    const int32_t hub = addnode(0, 0, 0);
    zt_pathfind_linknode(graph, hub, 3, 5.0f);
    const int32_t island = addnode(500, 0, 0);
    zt_pathfind_linknode(graph, island, hub, 5.0f);
    zt_pathfind_buildway(graph);
    checktable();
}

// The same seed gives the same table.
TEST_F(ZtPathfindWay, TablesRepeatWithTheSeed)
{
    grid(4);
    zt_pathfind_buildway(graph);
    const std::string first = save(graph);
    zt_sys_initrandom(12345);
    zt_pathfind_buildway(graph);
    EXPECT_EQ(save(graph), first);
}

// ---------------------------------------------------------------------------------------------
// Node searches.

// A point 10 above node A and 15 to the side of node B: the 3D search takes A, the 2D search,
// which counts heights twice, takes B (400 against 225). With and without the octree.
TEST_F(ZtPathfindWay, SearchesWeighHeightsAsTheyShould)
{
    setoctreedepth("1");
    const int32_t a = addnode(0, 10, 0);
    const int32_t b = addnode(15, 0, 0);
    for (bool built : {false, true}) {
        SCOPED_TRACE(built);
        if (built)
            zt_pathfind_buildway(graph);
        ASSERT_EQ(graph->octree.nbnode > 0, built);
        float radius = 0, distance = 0;
        EXPECT_EQ(zt_pathfind_findnode3d(graph, nullptr, 0, &radius, &distance, 0, 0, 0), a);
        EXPECT_EQ(radius, 1.0f);
        EXPECT_EQ(distance, 10.0f);
        EXPECT_EQ(zt_pathfind_findnode2d(graph, nullptr, 0, &radius, &distance, 0, 0, 0), b);
        EXPECT_EQ(distance, 15.0f);
    }
}

// A wall hides the nearest node: both searches take the nearest node seen from the point, with
// and without the octree; without a world no node is hidden.
TEST_F(ZtPathfindWay, NodesBehindAWallAreNotFound)
{
    setoctreedepth("1");
    zt_tworld3d* world = scenery(1e9f, 5.0f);
    const int32_t hidden = addnode(10, 0, 0, 4.0f);
    const int32_t seen = addnode(-20, 0, 0, 4.0f);
    for (bool built : {false, true}) {
        SCOPED_TRACE(built);
        if (built)
            zt_pathfind_buildway(graph);
        for (auto find : {zt_pathfind_findnode3d, zt_pathfind_findnode2d}) {
            float radius = 0, distance = 0;
            EXPECT_EQ(find(graph, nullptr, 3, &radius, &distance, 0, 0, 0), hidden);
            EXPECT_EQ(find(graph, world, 3, &radius, &distance, 0, 0, 0), seen);
            EXPECT_EQ(distance, 20.0f);
            EXPECT_EQ(zt_pathfindsceneryprobe().colid, 3u);
            EXPECT_EQ(zt_pathfindsceneryprobe().radius, 0.0f);
        }
    }
    // Nothing seen: none found.
    zt_pathfind_setnodepos(graph, seen, 20, 0, 0);
    float radius = 1, distance = 1;
    EXPECT_EQ(zt_pathfind_findnode3d(graph, world, 3, &radius, &distance, 0, 0, 0), -1);
    EXPECT_EQ(radius, 0.0f);
    EXPECT_EQ(distance, 0.0f);
}

// The scan stops at the first node that holds the point; the octree walk looks further.
TEST_F(ZtPathfindWay, PointInsideANodeStopsTheScan)
{
    setoctreedepth("1");
    addnode(0, 0, 0, 10.0f);
    const int32_t nearer = addnode(3, 0, 0, 1.0f);
    float radius = 0, distance = 0;
    EXPECT_EQ(zt_pathfind_findnode3d(graph, nullptr, 0, &radius, &distance, 2, 0, 0), 0);
    EXPECT_EQ(radius, 10.0f);
    EXPECT_EQ(distance, 2.0f);
    EXPECT_EQ(zt_pathfind_findnode2d(graph, nullptr, 0, &radius, &distance, 2, 0, 0), 0);
    zt_pathfind_buildway(graph);
    EXPECT_EQ(zt_pathfind_findnode3d(graph, nullptr, 0, &radius, &distance, 2, 0, 0), nearer);
    EXPECT_EQ(distance, 1.0f);
}

// On scattered nodes the octree searches find the node that a plain look at all of them finds
// nearest, by the 3D distance and by the weighted one.
TEST_F(ZtPathfindWay, OctreeSearchesFindTheNearestNode)
{
    setoctreedepth("8");
    for (int32_t i = 0; i < 200; i++)
        addnode(float(zt_sys_getsegmentrandom(-1000, 1000)), float(zt_sys_getsegmentrandom(-200, 200)),
                float(zt_sys_getsegmentrandom(-1000, 1000)), float(zt_sys_getsegmentrandom(1, 20)));
    zt_pathfind_buildway(graph);
    ASSERT_GT(graph->octree.nbnode, 1);
    struct tsearch
    {
        const char* what;
        decltype(&zt_pathfind_findnode3d) find;
        float height; // weight of the squared height difference
    } searches[] = {{"3d", zt_pathfind_findnode3d, 1.0f}, {"2d", zt_pathfind_findnode2d, 4.0f}};
    for (int q = 0; q < 100; q++) {
        const float p[3] = {float(zt_sys_getsegmentrandom(-1200, 1200)) + 0.5f,
                            float(zt_sys_getsegmentrandom(-300, 300)) + 0.25f,
                            float(zt_sys_getsegmentrandom(-1200, 1200)) + 0.75f};
        for (const tsearch& s : searches) {
            int32_t best = -1;
            float bestmeasure = 0;
            for (int32_t i = 0; i < graph->nbnode; i++) {
                const zt_tpathfindnode& n = graph->node[i];
                const float m = (n.x - p[0]) * (n.x - p[0]) + s.height * (n.y - p[1]) * (n.y - p[1]) +
                                (n.z - p[2]) * (n.z - p[2]);
                if (best < 0 || m < bestmeasure) {
                    best = i;
                    bestmeasure = m;
                }
            }
            float radius = 0, distance = 0;
            const zt_tpathfindnode& n = graph->node[best];
            EXPECT_EQ(s.find(graph, nullptr, 0, &radius, &distance, p[0], p[1], p[2]), best) << s.what << " " << q;
            EXPECT_FLOAT_EQ(distance, std::sqrt((n.x - p[0]) * (n.x - p[0]) + (n.y - p[1]) * (n.y - p[1]) +
                                                (n.z - p[2]) * (n.z - p[2])));
            EXPECT_EQ(radius, n.radius);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The octree and its callbacks.

TEST_F(ZtPathfindWay, OctreeIsBuiltOnlyWithADepth)
{
    grid(3);
    zt_pathfind_buildway(graph);
    EXPECT_NE(graph->flag & ZT_PATHFIND_WAYBUILT, 0u);
    EXPECT_EQ(graph->octree.nbnode, 0) << "no \"quindral_octreedepth\"";
    setoctreedepth("16");
    zt_pathfind_buildway(graph);
    EXPECT_GT(graph->octree.nbnode, 0);
    // Every node is in the tree, as its own record.
    std::vector<bool> seen(size_t(graph->nbnode), false);
    for (int32_t n = 0; n < graph->octree.nbnode; n++)
        for (int32_t k = 0; k < graph->octree.node[n].nbinclude; k++) {
            const zt_toctreeitem& item = graph->octree.node[n].include[k];
            EXPECT_EQ(item.item, &graph->node[item.index]);
            seen[size_t(item.index)] = true;
        }
    EXPECT_EQ(seen, std::vector<bool>(size_t(graph->nbnode), true));
    zt_pathfind_deleteway(graph);
    EXPECT_EQ(graph->octree.nbnode, 0);
    EXPECT_EQ(graph->flag & ZT_PATHFIND_WAYBUILT, 0u);
}

TEST_F(ZtPathfindWay, OctreeCallbacksAnswerNodesAndNullOutsideThem)
{
    addnode(10, 20, 30, 2.0f);
    addnode(-5, 0, 0, 1.0f);
    float a, b, c, d;
    int32_t index = 0;
    // Mode 0: the first node from index on inside the box, with its reach.
    a = b = c = 100.0f;
    EXPECT_EQ(zt_pathfind_insertoctreecallback(&a, &b, &c, &d, &index, graph, 0, 0, 0, 0), &graph->node[0]);
    EXPECT_EQ(a, 12.0f);
    EXPECT_EQ(b, 22.0f);
    EXPECT_EQ(c, 32.0f);
    EXPECT_FLOAT_EQ(d, std::sqrt(12.0f * 12.0f + 22.0f * 22.0f + 32.0f * 32.0f));
    a = b = c = 10.0f;
    index = 0;
    EXPECT_EQ(zt_pathfind_insertoctreecallback(&a, &b, &c, &d, &index, graph, 0, 0, 0, 0), &graph->node[1]);
    EXPECT_EQ(index, 1);
    a = b = c = 1.0f;
    index = 0;
    EXPECT_EQ(zt_pathfind_insertoctreecallback(&a, &b, &c, &d, &index, graph, 0, 0, 0, 0), nullptr);
    index = 0;
    EXPECT_EQ(zt_pathfind_insertoctreecallback(&a, &b, &c, &d, &index, graph, 1, 0, 0, 0), &graph->node[0]);
    EXPECT_EQ(a + b + c, 60.0f);
    EXPECT_EQ(zt_pathfind_insertoctreecallback(&a, &b, &c, &d, &index, graph, 2, 0, 0, 0), &graph->node[0]);
    EXPECT_EQ(a + b + c + d, 8.0f);
    EXPECT_EQ(zt_pathfind_insertoctreecallback(&a, &b, &c, &d, &index, graph, 3, 0, 0, 0), nullptr);
    EXPECT_EQ(zt_pathfind_insertoctreecallback(&a, &b, &c, nullptr, &index, graph, 1, 0, 0, 0), nullptr);
    for (int32_t outside : {-1, 2, 1 << 30}) {
        index = outside;
        for (int32_t mode : {0, 1, 2})
            EXPECT_EQ(zt_pathfind_insertoctreecallback(&a, &b, &c, &d, &index, graph, mode, 0, 0, 0), nullptr);
        EXPECT_EQ(zt_pathfind_updateoctreecallback(outside, graph), nullptr);
    }
    EXPECT_EQ(zt_pathfind_updateoctreecallback(1, graph), &graph->node[1]);
    EXPECT_EQ(zt_pathfind_updateoctreecallback(0, nullptr), nullptr);
}

} // namespace
