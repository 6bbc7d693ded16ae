// Path-finding graphs: the next-hop table built by zt_pathfind_buildway on graphs of 100, 400 and
// 1,600 nodes (a square grid of nodes 100 apart with some jitter, linked both ways to their four
// neighbours and, in one cell of three, across a diagonal), beside the same table built by a
// textbook Dijkstra (binary heap) from every node; and the search of the nearest node to a point
// through the node octree beside the plain scan over every node.
//
// Counters: the mean length of the ways the engine's table gives, and its stretch (mean over the
// pairs of the engine's way length over the shortest way, 1.0 = always shortest).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <queue>
#include <vector>

#include "bench/zt_ratio.hpp"
#include "bench/zt_scn3dbench.hpp"
#include "engine/world/zt_pathfind.hpp"

namespace {

constexpr int kQueries = 1024;
constexpr float kSpacing = 100.0f;

uint32_t next(uint32_t& seed)
{
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
}

float jitter(uint32_t& seed) { return float(next(seed) % 4001) / 100.0f - 20.0f; }

zt_tpathfind* makegrid(int nodes, bool linked = true)
{
    zt_scn3dbench_start();
    zt_field_insertkey(zt_sys_getfield(), "quindral_octreedepth", "50", "int1");
    zt_sys_initrandom(1);
    const int side = int(std::lround(std::sqrt(double(nodes))));
    uint32_t seed = 99;
    zt_tpathfind* graph = zt_pathfind_new();
    for (int r = 0; r < side; r++)
        for (int c = 0; c < side; c++) {
            zt_pathfind_insertnode(graph);
            const int32_t i = graph->nbnode - 1;
            zt_pathfind_setnodepos(graph, i, float(c) * kSpacing + jitter(seed), 0.0f,
                                   float(r) * kSpacing + jitter(seed));
            zt_pathfind_setnoderadius(graph, i, 10.0f);
        }
    const auto both = [graph](int32_t a, int32_t b) {
        zt_pathfind_linknode(graph, a, b, 5.0f);
        zt_pathfind_linknode(graph, b, a, 5.0f);
    };
    for (int r = 0; r < side && linked; r++)
        for (int c = 0; c < side; c++) {
            const int32_t i = r * side + c;
            if (c + 1 < side)
                both(i, i + 1);
            if (r + 1 < side)
                both(i, i + side);
            if (c + 1 < side && r + 1 < side && next(seed) % 3 == 0)
                both(i, i + side + 1);
        }
    return graph;
}

// Shortest distances from s along the links: Dijkstra with a binary heap.
std::vector<float> dijkstra(const zt_tpathfind* graph, int32_t s, std::vector<int32_t>* first)
{
    using tentry = std::pair<float, int32_t>;
    std::vector<float> dist(size_t(graph->nbnode), INFINITY);
    first->assign(size_t(graph->nbnode), -1);
    std::priority_queue<tentry, std::vector<tentry>, std::greater<>> open;
    dist[size_t(s)] = 0.0f;
    open.push({0.0f, s});
    while (!open.empty()) {
        const auto [d, u] = open.top();
        open.pop();
        if (d > dist[size_t(u)])
            continue;
        const zt_tpathfindnode& node = graph->node[u];
        for (int32_t k = 0; k < node.nblink; k++) {
            const int32_t v = node.link[k].node;
            const zt_tpathfindnode& to = graph->node[v];
            const float w = std::sqrt((to.x - node.x) * (to.x - node.x) + (to.y - node.y) * (to.y - node.y) +
                                      (to.z - node.z) * (to.z - node.z));
            if (d + w < dist[size_t(v)]) {
                dist[size_t(v)] = d + w;
                (*first)[size_t(v)] = u == s ? v : (*first)[size_t(u)];
                open.push({d + w, v});
            }
        }
    }
    return dist;
}

// The way length the table gives from s to t (following its entries), 0 when there is none.
float waylength(const zt_tpathfind* graph, int32_t s, int32_t t)
{
    float length = 0.0f;
    for (int32_t at = s, steps = 0; at != t; steps++) {
        const zt_tpathfindway& w = graph->node[at].way[t];
        if (w.next < 0 || steps > graph->nbnode)
            return 0.0f;
        length += w.distance;
        at = w.next;
    }
    return length;
}

void engine_buildway(benchmark::State& state)
{
    zt_tpathfind* graph = makegrid(int(state.range(0)));
    for (auto _ : state)
        zt_pathfind_buildway(graph);
    double total = 0, stretch = 0;
    int64_t pairs = 0;
    std::vector<int32_t> first;
    for (int32_t s = 0; s < graph->nbnode; s++) {
        const std::vector<float> shortest = dijkstra(graph, s, &first);
        for (int32_t t = 0; t < graph->nbnode; t++) {
            const float length = t != s ? waylength(graph, s, t) : 0.0f;
            if (length <= 0.0f)
                continue;
            total += length;
            stretch += length / shortest[size_t(t)];
            pairs++;
        }
    }
    state.counters["meanway"] = pairs > 0 ? total / double(pairs) : 0.0;
    state.counters["stretch"] = pairs > 0 ? stretch / double(pairs) : 0.0;
    zt_pathfind_free(graph);
}

// The same next-hop table from a Dijkstra run at every node.
void dijkstra_buildway(benchmark::State& state)
{
    zt_tpathfind* graph = makegrid(int(state.range(0)));
    std::vector<std::vector<int32_t>> table(size_t(graph->nbnode));
    double total = 0;
    int64_t pairs = 0;
    for (auto _ : state) {
        total = 0;
        pairs = 0;
        for (int32_t s = 0; s < graph->nbnode; s++) {
            const std::vector<float> shortest = dijkstra(graph, s, &table[size_t(s)]);
            for (int32_t t = 0; t < graph->nbnode; t++)
                if (t != s && table[size_t(s)][size_t(t)] >= 0) {
                    total += shortest[size_t(t)];
                    pairs++;
                }
        }
        benchmark::DoNotOptimize(table.data());
    }
    state.counters["meanway"] = pairs > 0 ? total / double(pairs) : 0.0;
    zt_pathfind_free(graph);
}

// Nearest-node searches at query points spread over the grid (without links: only the octree
// matters); argument 1 through the octree, 0 by the plain scan.
void engine_findnode3d(benchmark::State& state)
{
    zt_tpathfind* graph = makegrid(1600, false);
    zt_pathfind_buildway(graph);
    if (state.range(0) == 0)
        zt_octree_drop(&graph->octree);
    uint32_t seed = 7;
    std::vector<float> points;
    for (int q = 0; q < kQueries; q++)
        for (int a = 0; a < 3; a++)
            points.push_back(a == 1 ? jitter(seed) : float(next(seed) % 4000));
    int64_t found = 0;
    for (auto _ : state)
        for (int q = 0; q < kQueries; q++) {
            float radius, distance;
            found += zt_pathfind_findnode3d(graph, nullptr, 0, &radius, &distance, points[size_t(3 * q)],
                                            points[size_t(3 * q + 1)], points[size_t(3 * q + 2)]);
        }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(int64_t(state.iterations()) * kQueries);
    zt_pathfind_free(graph);
}

} // namespace

BENCHMARK(engine_buildway)->Arg(100)->Arg(400)->Arg(1600)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(dijkstra_buildway)->Arg(100)->Arg(400)->Arg(1600)->Unit(benchmark::kMillisecond);
BENCHMARK(engine_findnode3d)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return zt_ratiomain(argc, argv, [](zt_ratioreporter& r) {
        for (const char* n : {"100", "400", "1600"})
            r.figure(std::string("engine_buildway/") + n + "/iterations:1", std::string("dijkstra_buildway/") + n);
        r.figure("engine_findnode3d/1", "engine_findnode3d/0");
    });
}
