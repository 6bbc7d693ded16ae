// Path-finding graphs of 100, 400 and 1,600 nodes: a square grid of nodes 100 units apart, each
// nudged off its place by a fixed pseudo-random amount, linked both ways to its right and lower
// neighbours, and one link in seven left out so that ways have to go round.
//
// - The next-hop table's build (zt_pathfind_buildway) beside a textbook Dijkstra (a binary heap,
//   one run per target over the reversed links) filling the same all-pairs next hops; the mean
//   length of the ways each table gives, walked hop by hop over every ordered pair, is a counter
//   of both (Dijkstra's is the shortest there is).
// - One way per query: the engine walks its table (zt_pathfind_getnodeway hop by hop) beside an
//   A* search (binary heap, straight-distance heuristic) finding the way from nothing. Counters:
//   hops and length per query.
// - The nearest node to a point (zt_pathfind_findnode3d) through the node octree beside the
//   engine's scan of every node (the same search on the graph without its octree).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <queue>
#include <string>
#include <utility>
#include <vector>

#include "bench/zt_ratio.hpp"
#include "bench/zt_scn3dbench.hpp"
#include "engine/world/zt_pathfind.hpp"

namespace {

constexpr float kSpacing = 100.0f;
constexpr int kQueries = 1024;
constexpr uint32_t kSeed = 12345;
constexpr float kInfinite = std::numeric_limits<float>::infinity();

// A fixed pseudo-random sequence.
class tsequence
{
public:
    // A value in [0, 1).
    float next()
    {
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1u << 24);
    }

private:
    uint32_t seed = kSeed;
};

// The graph's links as plain lists: the target and length of each outgoing link per node.
struct tlinks
{
    std::vector<std::vector<std::pair<int32_t, float>>> out;
    std::vector<float> x, y, z;
};

float distancebetween(const tlinks& g, int32_t a, int32_t b)
{
    const float dx = g.x[size_t(b)] - g.x[size_t(a)], dy = g.y[size_t(b)] - g.y[size_t(a)],
                dz = g.z[size_t(b)] - g.z[size_t(a)];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The engine started, its node octrees' cells no smaller than the grid's spacing.
void start()
{
    static bool started = [] {
        zt_scn3dbench_start();
        zt_field_insertkey(zt_sys_getfield(), "quindral_octreedepth", "100", "int1");
        return true;
    }();
    (void)started;
}

// The grid of side x side nodes as an engine graph (the octree's cells no smaller than the
// spacing) and as plain lists.
struct tgraph
{
    zt_tpathfind* graph = nullptr;
    tlinks links;

    explicit tgraph(int side)
    {
        start();
        graph = zt_pathfind_new();
        tsequence random;
        const int count = side * side;
        links.out.resize(size_t(count));
        for (int i = 0; i < count; i++) {
            zt_pathfind_insertnode(graph);
            const float x = float(i % side) * kSpacing + (random.next() - 0.5f) * 0.4f * kSpacing;
            const float z = float(i / side) * kSpacing + (random.next() - 0.5f) * 0.4f * kSpacing;
            const float y = (random.next() - 0.5f) * 0.2f * kSpacing;
            zt_pathfind_setnodepos(graph, i, x, y, z);
            zt_pathfind_setnoderadius(graph, i, 20.0f);
            links.x.push_back(x);
            links.y.push_back(y);
            links.z.push_back(z);
        }
        for (int i = 0; i < count; i++) {
            const int right = i % side + 1 < side ? i + 1 : -1;
            const int below = i + side < count ? i + side : -1;
            for (int to : {right, below})
                if (to >= 0 && random.next() >= 1.0f / 7.0f)
                    link(i, to);
        }
    }
    ~tgraph() { zt_pathfind_free(graph); }
    tgraph(const tgraph&) = delete;
    tgraph& operator=(const tgraph&) = delete;

    void link(int32_t a, int32_t b)
    {
        zt_pathfind_linknode(graph, a, b, 10.0f);
        zt_pathfind_linknode(graph, b, a, 10.0f);
        links.out[size_t(a)].push_back({b, distancebetween(links, a, b)});
        links.out[size_t(b)].push_back({a, distancebetween(links, b, a)});
    }

    // The table built as the engine builds it in a game: from a seeded random generator.
    void buildway()
    {
        zt_pathfind_deleteway(graph);
        zt_sys_initrandom(kSeed);
        zt_pathfind_buildway(graph);
    }
};

// The grid of side x side with its table built, made once per size for the queries.
const tgraph& builtgraph(int side)
{
    // The engine first: its memory outlives the graphs.
    start();
    static std::map<int, std::unique_ptr<tgraph>> graphs;
    std::unique_ptr<tgraph>& g = graphs[side];
    if (g == nullptr) {
        g = std::make_unique<tgraph>(side);
        g->buildway();
    }
    return *g;
}

// Next hops for every ordered pair, row by row: next[from * count + to], -1 where there is none.
using thops = std::vector<int32_t>;

using theap = std::priority_queue<std::pair<float, int32_t>, std::vector<std::pair<float, int32_t>>,
                                  std::greater<std::pair<float, int32_t>>>;

// Dijkstra from every target over the reversed links (the links here go both ways, so the
// reversed links are the links themselves): the node a shortest way leaves each node by.
thops dijkstra(const tlinks& g)
{
    const auto count = int32_t(g.out.size());
    thops next(size_t(count) * size_t(count), -1);
    std::vector<float> dist(size_t(count), kInfinite);
    for (int32_t t = 0; t < count; t++) {
        std::fill(dist.begin(), dist.end(), kInfinite);
        dist[size_t(t)] = 0.0f;
        theap heap;
        heap.push({0.0f, t});
        while (!heap.empty()) {
            const auto [d, u] = heap.top();
            heap.pop();
            if (d > dist[size_t(u)])
                continue;
            for (const auto& [v, length] : g.out[size_t(u)])
                if (d + length < dist[size_t(v)]) {
                    dist[size_t(v)] = d + length;
                    next[size_t(v) * size_t(count) + size_t(t)] = u;
                    heap.push({dist[size_t(v)], v});
                }
        }
    }
    return next;
}

// A* from s to t with the straight distance as its heuristic (which never shrinks along a link,
// so a node's first pop is final): the way's nodes after s and its length.
struct tastar
{
    std::vector<float> cost;
    std::vector<int32_t> from;
    std::vector<char> closed;
    std::vector<int32_t> way;
    float length = 0.0f;
};

void astar(const tlinks& g, int32_t s, int32_t t, tastar& a)
{
    std::fill(a.cost.begin(), a.cost.end(), kInfinite);
    std::fill(a.from.begin(), a.from.end(), -1);
    std::fill(a.closed.begin(), a.closed.end(), 0);
    a.cost[size_t(s)] = 0.0f;
    theap heap;
    heap.push({distancebetween(g, s, t), s});
    while (!heap.empty()) {
        const int32_t u = heap.top().second;
        heap.pop();
        if (u == t)
            break;
        if (a.closed[size_t(u)] != 0)
            continue;
        a.closed[size_t(u)] = 1;
        for (const auto& [v, length] : g.out[size_t(u)]) {
            const float c = a.cost[size_t(u)] + length;
            if (a.closed[size_t(v)] == 0 && c < a.cost[size_t(v)]) {
                a.cost[size_t(v)] = c;
                a.from[size_t(v)] = u;
                heap.push({c + distancebetween(g, v, t), v});
            }
        }
    }
    a.way.clear();
    for (int32_t n = t; n != s && a.from[size_t(n)] >= 0; n = a.from[size_t(n)])
        a.way.push_back(n);
    std::reverse(a.way.begin(), a.way.end());
    a.length = a.cost[size_t(t)];
}

// The engine's table as next hops.
thops enginehops(const zt_tpathfind* graph)
{
    const int32_t count = graph->nbnode;
    thops next(size_t(count) * size_t(count), -1);
    for (int32_t from = 0; from < count; from++)
        for (int32_t to = 0; to < count; to++) {
            float radius = 0, distance = 0;
            zt_pathfind_getnodeway(graph, from, to, &next[size_t(from) * size_t(count) + size_t(to)], &radius,
                                   &distance);
        }
    return next;
}

// The mean length of the ways the hops give over every ordered pair they join (a way that does
// not arrive within count hops is left out), and the share of the pairs joined.
std::pair<double, double> meanway(const tlinks& g, const thops& next)
{
    const auto count = int32_t(g.out.size());
    double total = 0;
    int64_t joined = 0;
    for (int32_t s = 0; s < count; s++)
        for (int32_t t = 0; t < count; t++) {
            if (s == t)
                continue;
            double length = 0;
            int32_t at = s;
            for (int32_t hops = 0; at != t && at >= 0 && hops < count; hops++) {
                const int32_t n = next[size_t(at) * size_t(count) + size_t(t)];
                if (n >= 0)
                    length += distancebetween(g, at, n);
                at = n;
            }
            if (at == t) {
                total += length;
                joined++;
            }
        }
    const double pairs = double(count) * double(count - 1);
    return {joined > 0 ? total / double(joined) : 0.0, double(joined) / pairs};
}

void waycounters(benchmark::State& state, const tlinks& g, const thops& next)
{
    const auto [length, joined] = meanway(g, next);
    state.counters["mean way"] = length;
    state.counters["pairs joined"] = joined;
    state.counters["nodes"] = double(g.out.size());
}

void engine_buildway(benchmark::State& state)
{
    tgraph g(int(state.range(0)));
    for (auto _ : state)
        g.buildway();
    waycounters(state, g.links, enginehops(g.graph));
}

void dijkstra_buildway(benchmark::State& state)
{
    tgraph g(int(state.range(0)));
    thops next;
    for (auto _ : state) {
        next = dijkstra(g.links);
        benchmark::DoNotOptimize(next.data());
    }
    waycounters(state, g.links, next);
}

// Query pairs of distinct nodes, a fixed sequence.
std::vector<std::pair<int32_t, int32_t>> querypairs(int32_t count)
{
    tsequence random;
    std::vector<std::pair<int32_t, int32_t>> pairs;
    while (pairs.size() < size_t(kQueries)) {
        const auto s = int32_t(random.next() * float(count));
        const auto t = int32_t(random.next() * float(count));
        if (s != t)
            pairs.push_back({s, t});
    }
    return pairs;
}

void queries(benchmark::State& state, int64_t hops, double length)
{
    const int64_t done = int64_t(state.iterations()) * kQueries;
    state.SetItemsProcessed(done);
    state.counters["hops/query"] = done > 0 ? double(hops) / double(done) : 0.0;
    state.counters["length/query"] = done > 0 ? length / double(done) : 0.0;
}

void engine_walk(benchmark::State& state)
{
    const tgraph& g = builtgraph(int(state.range(0)));
    const auto pairs = querypairs(g.graph->nbnode);
    std::vector<int32_t> way;
    int64_t hops = 0;
    double length = 0;
    for (auto _ : state)
        for (const auto& [s, t] : pairs) {
            way.clear();
            for (int32_t at = s; at != t && int32_t(way.size()) < g.graph->nbnode;) {
                float radius = 0, distance = 0;
                if (zt_pathfind_getnodeway(g.graph, at, t, &at, &radius, &distance) != 0)
                    break;
                way.push_back(at);
                length += distance;
            }
            hops += int64_t(way.size());
            benchmark::DoNotOptimize(way.data());
        }
    queries(state, hops, length);
}

void astar_walk(benchmark::State& state)
{
    const tgraph& g = builtgraph(int(state.range(0)));
    const auto pairs = querypairs(g.graph->nbnode);
    const auto count = size_t(g.graph->nbnode);
    tastar a{std::vector<float>(count), std::vector<int32_t>(count), std::vector<char>(count), {}, 0.0f};
    int64_t hops = 0;
    double length = 0;
    for (auto _ : state)
        for (const auto& [s, t] : pairs) {
            astar(g.links, s, t, a);
            hops += int64_t(a.way.size());
            length += a.length < kInfinite ? a.length : 0.0f;
            benchmark::DoNotOptimize(a.way.data());
        }
    queries(state, hops, length);
}

// Points spread over the grid and a little beyond it, a fixed sequence.
std::vector<float> querypoints(int side)
{
    tsequence random;
    std::vector<float> points;
    const float span = float(side + 1) * kSpacing;
    for (int i = 0; i < kQueries; i++)
        points.insert(points.end(), {random.next() * span - kSpacing, (random.next() - 0.5f) * kSpacing,
                                     random.next() * span - kSpacing});
    return points;
}

// Argument 2: 1 through the octree, 0 by the scan (on a copy of the graph without its octree).
void engine_findnode3d(benchmark::State& state)
{
    const auto side = int(state.range(0));
    zt_tpathfind* graph = zt_pathfind_copy(builtgraph(side).graph);
    if (state.range(1) == 0)
        zt_octree_deleteall(&graph->octree);
    else if (graph->octree.nbnode == 0)
        state.SkipWithError("no octree was built");
    const std::vector<float> points = querypoints(side);
    int64_t found = 0;
    for (auto _ : state)
        for (size_t i = 0; i < points.size(); i += 3) {
            float radius = 0, distance = 0;
            found +=
                zt_pathfind_findnode3d(graph, nullptr, 0, &radius, &distance, points[i], points[i + 1], points[i + 2]);
        }
    state.SetItemsProcessed(int64_t(state.iterations()) * kQueries);
    benchmark::DoNotOptimize(found);
    zt_pathfind_free(graph);
}

} // namespace

BENCHMARK(engine_buildway)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond);
BENCHMARK(dijkstra_buildway)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond);
BENCHMARK(engine_walk)->Arg(10)->Arg(20)->Arg(40);
BENCHMARK(astar_walk)->Arg(10)->Arg(20)->Arg(40);
BENCHMARK(engine_findnode3d)->ArgsProduct({{10, 20, 40}, {1, 0}});

int main(int argc, char** argv)
{
    return zt_ratiomain(argc, argv, [](zt_ratioreporter& r) {
        for (const std::string side : {"10", "20", "40"}) {
            r.figure("engine_buildway/" + side, "dijkstra_buildway/" + side);
            r.figure("engine_walk/" + side, "astar_walk/" + side);
            r.figure("engine_findnode3d/" + side + "/1", "engine_findnode3d/" + side + "/0");
        }
    });
}
