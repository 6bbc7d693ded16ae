// The next-hop table of path-finding graphs, its octree over the nodes, and the searches of the
// nearest node.
#include <cmath>
#include <vector>

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/world/zt_pathfind.hpp"

namespace {
constexpr const char kFile[] = "zt_pathfind";
constexpr const char kBuilding[] = "Building way...";
constexpr int kAttempts = 16;   // randomised walks per pair
constexpr int64_t kStepsPerNode = 8; // a walk gives up after 8 steps per node of the graph
constexpr float kHeightWeight = 4.0f; // the 2D search counts height differences twice

using zt_pathfindwork::nodeat;

float squared(float dx, float dy, float dz) { return dx * dx + dy * dy + dz * dz; }

float squareddistance(const zt_tpathfindnode& a, const zt_tpathfindnode& b)
{
    return squared(b.x - a.x, b.y - a.y, b.z - a.z);
}

// ---------------------------------------------------------------------------------------------
// Building the table.

// A walk: the entries {node, link radius, distance} of its steps, in order.
using tpath = std::vector<zt_tpathfindway>;

class tbuilder
{
public:
    explicit tbuilder(zt_tpathfind* graph)
        : mGraph(graph), mCount(graph->nbnode), mVisits(size_t(mCount), 0), mOnPath(size_t(mCount), 0)
    {
    }

    // The way from s towards t, unless it is known: the best of a few randomised greedy walks,
    // whose steps also give the nodes along it their way towards t.
    void findway(int32_t s, int32_t t)
    {
        // A node without links walks nowhere.
        if (s == t || known(s, t) || node(s).nblink == 0)
            return;
        // Each search starts with clear counters (a pair skipped leaves them to the next one).
        std::fill(mVisits.begin(), mVisits.end(), 0);
        tpath best;
        for (int attempt = 0; attempt < kAttempts; attempt++) {
            tpath walk;
            if (!greedywalk(s, t, walk))
                continue;
            if (best.empty() || length(walk, t) < length(best, t))
                best = walk;
            for (int32_t& visits : mVisits)
                visits = int32_t(zt_sys_getrandom() & 1);
        }
        if (best.empty())
            return;
        entry(s, t) = best[0];
        for (size_t i = 0; i + 1 < best.size(); i++)
            if (!known(best[i].next, t))
                entry(best[i].next, t) = best[i + 1];
    }

private:
    zt_tpathfindway& entry(int32_t from, int32_t to) const { return mGraph->node[from].way[to]; }
    bool known(int32_t from, int32_t to) const { return entry(from, to).next != -1; }
    const zt_tpathfindnode& node(int32_t index) const { return mGraph->node[index]; }

    // The link of the current node to follow: its target neither s nor on the walk, visited
    // least, then nearest to t, then first in link order; -1 when there is none.
    int32_t chooselink(int32_t current, int32_t s, int32_t t) const
    {
        const zt_tpathfindnode& from = node(current);
        int32_t chosen = -1;
        for (int32_t k = 0; k < from.nblink; k++) {
            const int32_t target = from.link[k].node;
            if (target == s || mOnPath[size_t(target)] != 0)
                continue;
            if (chosen < 0 || better(target, from.link[chosen].node, t))
                chosen = k;
        }
        return chosen;
    }

    bool better(int32_t a, int32_t b, int32_t t) const
    {
        if (mVisits[size_t(a)] != mVisits[size_t(b)])
            return mVisits[size_t(a)] < mVisits[size_t(b)];
        return squareddistance(node(a), node(t)) < squareddistance(node(b), node(t));
    }

    void unmark(const tpath& walk)
    {
        for (const zt_tpathfindway& step : walk)
            mOnPath[size_t(step.next)] = 0;
    }

    void clear(tpath& walk)
    {
        unmark(walk);
        walk.clear();
    }

    // A walk from s until it reaches t or a node whose way towards t is known; a dead end starts
    // it again from s. False when it takes too many steps.
    bool greedywalk(int32_t s, int32_t t, tpath& walk)
    {
        int32_t current = s;
        for (int64_t steps = 0; steps < kStepsPerNode * mCount; steps++) {
            const int32_t k = chooselink(current, s, t);
            // Stuck at s with nothing walked: every further step would find the same.
            if (k < 0 && walk.empty())
                return false;
            if (k < 0) {
                clear(walk);
                current = s;
                continue;
            }
            const zt_tpathfindlink& link = node(current).link[k];
            walk.push_back({link.node, link.radius, zt_pathfindwork::distance(node(current), node(link.node))});
            mOnPath[size_t(link.node)] = 1;
            mVisits[size_t(link.node)]++;
            if (link.node == t || known(link.node, t)) {
                unmark(walk);
                return true;
            }
            current = link.node;
        }
        clear(walk);
        return false;
    }

    // The walk's distances, then those of the known way from its last node on.
    float length(const tpath& walk, int32_t t) const
    {
        float total = 0.0f;
        for (const zt_tpathfindway& step : walk)
            total += step.distance;
        int32_t at = walk.back().next;
        for (int32_t guard = 0; guard < mCount && known(at, t); guard++) {
            total += entry(at, t).distance;
            at = entry(at, t).next;
        }
        return total;
    }

    zt_tpathfind* mGraph;
    int32_t mCount;
    std::vector<int32_t> mVisits;
    std::vector<char> mOnPath;
};

void createways(zt_tpathfind* graph)
{
    for (int32_t i = 0; i < graph->nbnode; i++) {
        zt_tpathfindnode& node = graph->node[i];
        zt_array_create(&node.nbway, &node.way, graph->nbnode, kFile, __LINE__);
        for (int32_t t = 0; t < node.nbway; t++)
            node.way[t] = {-1, 0.0f, 0.0f};
    }
}

// The box a node fills, its position +- its radius; false when that box is not made of finite
// numbers (a damaged file's node), which then lies in no box of the octree.
bool nodebox(const zt_tpathfindnode& node, float* low, float* high)
{
    const float at[3] = {node.x, node.y, node.z};
    for (int a = 0; a < 3; a++) {
        low[a] = at[a] - node.radius;
        high[a] = at[a] + node.radius;
        if (!std::isfinite(low[a]) || !std::isfinite(high[a]))
            return false;
    }
    return true;
}

// The octree over the nodes, in the box that holds every node with its radius. Centre and half
// sizes are taken from the halves of the bounds, which stay finite for any finite bounds.
void buildoctree(zt_tpathfind* graph)
{
    float low[3], high[3];
    bool any = false;
    for (int32_t i = 0; i < graph->nbnode; i++) {
        float nodelow[3], nodehigh[3];
        if (!nodebox(graph->node[i], nodelow, nodehigh))
            continue;
        for (int a = 0; a < 3; a++) {
            low[a] = any ? std::fmin(low[a], nodelow[a]) : nodelow[a];
            high[a] = any ? std::fmax(high[a], nodehigh[a]) : nodehigh[a];
        }
        any = true;
    }
    if (!any)
        return;
    const float depth = zt_field_getnamedkeyfloat(zt_sys_getfield(), "quindral_octreedepth", -1);
    zt_toctree* octree = zt_octree_new(zt_pathfind_insertoctreecallback, graph, low[0] / 2 + high[0] / 2,
                                       low[1] / 2 + high[1] / 2, low[2] / 2 + high[2] / 2, high[0] / 2 - low[0] / 2,
                                       high[1] / 2 - low[1] / 2, high[2] / 2 - low[2] / 2, depth);
    if (octree == nullptr)
        return;
    graph->octree = *octree;
    zt_mem_deallocdebug(octree, kFile, __LINE__);
}

// ---------------------------------------------------------------------------------------------
// Node searches.

// The state of the running search, read by the octree callbacks.
struct tsearch
{
    zt_tpathfind* graph;
    zt_tworld3d* world;
    uint32_t colid;
    float x, y, z;
    float distance; // 3D distance of the best node
    float weighted; // weighted squared distance of the best node (2D search)
    int32_t index;  // the best node, -1 for none
};
tsearch search;

// The node is seen from the point: nothing of the world lies between them at a quarter of the
// node's radius above both.
bool visible(const zt_tpathfindnode& node)
{
    const float lift = node.radius / 4;
    const float start[3] = {search.x, search.y - lift, search.z};
    float end[3] = {node.x, node.y - lift, node.z};
    return !zt_pathfindwork::sweep(search.world, search.colid, start, end, 0.0f);
}

float pointdistance(const zt_tpathfindnode& node)
{
    return std::sqrt(squared(node.x - search.x, node.y - search.y, node.z - search.z));
}

float weighteddistance(const zt_tpathfindnode& node)
{
    const float dy = node.y - search.y;
    const float dx = node.x - search.x;
    const float dz = node.z - search.z;
    return dx * dx + dz * dz + kHeightWeight * dy * dy;
}

// Boxes farther from the point than bound are skipped once a node was found.
int boxanswer(float x, float y, float z, float radius, float bound)
{
    if (search.index < 0)
        return 0;
    return std::sqrt(squared(x - search.x, y - search.y, z - search.z)) - radius <= bound ? 0 : -1;
}

void startsearch(zt_tpathfind* graph, zt_tworld3d* world, uint32_t colid, float x, float y, float z)
{
    search = {graph, world, colid, x, y, z, 0.0f, 0.0f, -1};
}

// The plain scan in index order, by the measure given: a later node replaces the best only when
// strictly nearer; the scan stops at a node that becomes the best with the point inside it.
template <typename Measure>
void scan(Measure measure)
{
    for (int32_t i = 0; i < search.graph->nbnode; i++) {
        const zt_tpathfindnode& node = search.graph->node[i];
        const float m = measure(node);
        if ((search.index >= 0 && !(m < search.weighted)) || !visible(node))
            continue;
        search.index = i;
        search.weighted = m;
        search.distance = pointdistance(node);
        if (search.distance < node.radius)
            return;
    }
}

// The search through the octree when there is one, else (or when it finds nothing) the scan.
template <typename Measure>
int32_t findnode(zt_tpathfind* graph, zt_tworld3d* world, uint32_t colid, float* radius, float* distance, float x,
                 float y, float z, zt_toctreetest test, Measure measure)
{
    *radius = 0.0f;
    *distance = 0.0f;
    if (graph == nullptr || graph->nbnode <= 0)
        return -1;
    startsearch(graph, world, colid, x, y, z);
    if (graph->octree.nbnode > 0)
        zt_octree_test(&graph->octree, test, nullptr);
    if (search.index < 0) {
        startsearch(graph, world, colid, x, y, z);
        scan(measure);
    }
    const zt_tpathfindnode* best = nodeat(graph, search.index);
    if (best == nullptr)
        return -1;
    *radius = best->radius;
    *distance = search.distance;
    return search.index;
}

// A node of the octree walk becomes the best when nearer by the measure and visible.
template <typename Measure>
int itemanswer(void* item, Measure measure)
{
    const auto& node = *static_cast<const zt_tpathfindnode*>(item);
    const float m = measure(node);
    if ((search.index < 0 || m < search.weighted) && visible(node)) {
        search.index = node.index;
        search.weighted = m;
        search.distance = pointdistance(node);
    }
    return 0;
}

float squaredpointdistance(const zt_tpathfindnode& node)
{
    return squared(node.x - search.x, node.y - search.y, node.z - search.z);
}
} // namespace

void zt_pathfind_buildway(zt_tpathfind* graph)
{
    if (graph == nullptr || graph->nbnode <= 0)
        return;
    zt_pathfindwork::progress progress(kBuilding);
    zt_pathfind_deleteway(graph);
    zt_pathfind_update(graph);
    createways(graph);
    tbuilder builder(graph);
    for (int32_t s = 0; s < graph->nbnode; s++) {
        progress.step(kBuilding, s, graph->nbnode);
        for (int32_t t = 0; t < graph->nbnode; t++)
            builder.findway(s, t);
    }
    buildoctree(graph);
    graph->flag |= ZT_PATHFIND_WAYBUILT;
    progress.full(kBuilding);
}

void zt_pathfind_deleteway(zt_tpathfind* graph)
{
    if (graph == nullptr)
        return;
    for (int32_t i = 0; i < graph->nbnode; i++)
        zt_array_free(&graph->node[i].nbway, &graph->node[i].way, kFile, __LINE__);
    zt_octree_drop(&graph->octree);
    graph->flag &= ~ZT_PATHFIND_WAYBUILT;
}

int32_t zt_pathfind_getnodeway(const zt_tpathfind* graph, int32_t from, int32_t to, int32_t* next, float* linkradius,
                               float* distance)
{
    *next = -1;
    *linkradius = 0.0f;
    *distance = 0.0f;
    const zt_tpathfindnode* node = nodeat(graph, from);
    if (node == nullptr || nodeat(graph, to) == nullptr || (graph->flag & ZT_PATHFIND_WAYBUILT) == 0 ||
        to >= node->nbway || node->way[to].next == -1)
        return -1;
    *next = node->way[to].next;
    *linkradius = node->way[to].linkradius;
    *distance = node->way[to].distance;
    return 0;
}

int32_t zt_pathfind_findnode3d(zt_tpathfind* graph, zt_tworld3d* world, uint32_t colid, float* radius, float* distance,
                               float x, float y, float z)
{
    return findnode(graph, world, colid, radius, distance, x, y, z, zt_pathfind_findnode3dcbk, squaredpointdistance);
}

int32_t zt_pathfind_findnode2d(zt_tpathfind* graph, zt_tworld3d* world, uint32_t colid, float* radius, float* distance,
                               float x, float y, float z)
{
    return findnode(graph, world, colid, radius, distance, x, y, z, zt_pathfind_findnode2dcbk, weighteddistance);
}

void* zt_pathfind_insertoctreecallback(float* a, float* b, float* c, float* d, int32_t* index, void* owner,
                                       int32_t mode, float x, float y, float z)
{
    const auto* graph = static_cast<const zt_tpathfind*>(owner);
    if (d == nullptr || index == nullptr || nodeat(graph, *index) == nullptr)
        return nullptr;
    if (mode == ZT_OCTREE_SEARCH) {
        for (int32_t i = *index; i < graph->nbnode; i++) {
            zt_tpathfindnode& node = graph->node[i];
            float low[3], high[3];
            if (!nodebox(node, low, high))
                continue;
            const float reach[3] = {std::fabs(node.x - x) + node.radius, std::fabs(node.y - y) + node.radius,
                                    std::fabs(node.z - z) + node.radius};
            // Asked this way round, a reach that is not a number lies outside too.
            if (!(reach[0] <= *a && reach[1] <= *b && reach[2] <= *c))
                continue;
            *a = reach[0];
            *b = reach[1];
            *c = reach[2];
            *index = i;
            *d = std::sqrt(squared(reach[0], reach[1], reach[2]));
            return &node;
        }
        return nullptr;
    }
    zt_tpathfindnode& node = graph->node[*index];
    if (mode == ZT_OCTREE_POSITION) {
        *a = node.x;
        *b = node.y;
        *c = node.z;
        return &node;
    }
    if (mode == ZT_OCTREE_SIZE) {
        *a = *b = *c = *d = node.radius;
        return &node;
    }
    return nullptr;
}

int zt_pathfind_findnode3dcbk(void* item, void*, float x, float y, float z, float, float, float, float radius)
{
    if (item == nullptr)
        return boxanswer(x, y, z, radius, search.distance);
    return itemanswer(item, pointdistance);
}

// A node nearer by the weighted measure than the best lies nearer than the square root of the
// best's weighted distance (which is never smaller than the best's own distance): boxes are
// skipped beyond that bound only.
int zt_pathfind_findnode2dcbk(void* item, void*, float x, float y, float z, float, float, float, float radius)
{
    if (item == nullptr)
        return boxanswer(x, y, z, radius, std::sqrt(search.weighted));
    return itemanswer(item, weighteddistance);
}
