// Editing tools of path-finding graphs: automatic linking of the nodes that see each other,
// tessellation of long links, and the clean-up of crossing links and of links through nodes.
#include <cmath>

#include "engine/render3d/zt_eng3ddistance.hpp"
#include "engine/world/zt_pathfind.hpp"

namespace {
constexpr const char kAutolinking[] = "Autolinking...";
constexpr const char kTessellating[] = "Tesselating...";
constexpr const char kCrossedLinks[] = "Check crossed links-links...";
constexpr const char kCrossedNodes[] = "Check crossed nodes-links...";
constexpr float kTwoWaySplit = 4.0f; // two-way links longer than 4 radius sums are split
constexpr float kOneWaySplit = 1.5f; // one-way links from a later node, longer than 1.5 sums

using zt_pathfindwork::distance;

const zt_tpathfindnode& at(const zt_tpathfind* graph, int32_t index) { return graph->node[index]; }

float segmentdistance(const zt_tpathfindnode& p, const zt_tpathfindnode& a, const zt_tpathfindnode& b)
{
    return zt_eng3d_getdistpointsegment(p.x, p.y, p.z, a.x, a.y, a.z, b.x, b.y, b.z);
}

// The position of the first link from -> to, -1 when there is none.
int32_t findlink(const zt_tpathfind* graph, int32_t from, int32_t to)
{
    const zt_tpathfindnode& node = at(graph, from);
    for (int32_t k = 0; k < node.nblink; k++)
        if (node.link[k].node == to)
            return k;
    return -1;
}

void unlinkboth(zt_tpathfind* graph, int32_t a, int32_t b)
{
    zt_pathfind_unlinknode(graph, a, b);
    zt_pathfind_unlinknode(graph, b, a);
}

void linkboth(zt_tpathfind* graph, int32_t a, int32_t b, float radius)
{
    zt_pathfind_linknode(graph, a, b, radius);
    zt_pathfind_linknode(graph, b, a, radius);
}

// ---------------------------------------------------------------------------------------------
// Automatic linking.

// Nodes i and j see each other: a cylinder of the radius swept both ways between them, a
// quarter of node i's radius above them, meets no wall.
bool seeeachother(const zt_tpathfind* graph, zt_tworld3d* world, uint32_t colid, int32_t i, int32_t j, float radius)
{
    const zt_tpathfindnode& a = at(graph, i);
    const zt_tpathfindnode& b = at(graph, j);
    const float lift = a.radius / 4;
    const float pa[3] = {a.x, a.y - lift, a.z};
    const float pb[3] = {b.x, b.y - lift, b.z};
    float end[3] = {pb[0], pb[1], pb[2]};
    if (zt_pathfindwork::sweep(world, colid, pa, end, radius))
        return false;
    end[0] = pa[0];
    end[1] = pa[1];
    end[2] = pa[2];
    return !zt_pathfindwork::sweep(world, colid, pb, end, radius);
}

// Some third node stands on the segment between nodes i and j.
bool blocked(const zt_tpathfind* graph, int32_t i, int32_t j)
{
    const zt_tpathfindnode& a = at(graph, i);
    const zt_tpathfindnode& b = at(graph, j);
    for (int32_t k = 0; k < graph->nbnode; k++) {
        if (k == i || k == j)
            continue;
        const zt_tpathfindnode& node = at(graph, k);
        const float d = segmentdistance(node, a, b);
        if (d <= node.radius + b.radius && d <= node.radius + a.radius)
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Tessellation.

// A new node in the middle of nodes a and b, on the floor below: a's id and sector, the mean
// radius. Its index.
int32_t insertmiddle(zt_tpathfind* graph, zt_tworld3d* world, uint32_t colid, int32_t a, int32_t b)
{
    zt_pathfind_insertnode(graph);
    const int32_t m = graph->nbnode - 1;
    zt_tpathfindnode& middle = graph->node[m];
    const zt_tpathfindnode& na = at(graph, a);
    const zt_tpathfindnode& nb = at(graph, b);
    middle.id = na.id;
    middle.sector = na.sector;
    middle.radius = (na.radius + nb.radius) / 2;
    middle.x = (na.x + nb.x) / 2;
    middle.y = (na.y + nb.y) / 2;
    middle.z = (na.z + nb.z) / 2;
    middle.y = zt_pathfindwork::floory(world, colid, middle.x, middle.y, middle.z, middle.y);
    return m;
}

// The link i -> j, and j -> i when it exists, pass through a new middle node.
void splittwoway(zt_tpathfind* graph, zt_tworld3d* world, uint32_t colid, int32_t i, int32_t j)
{
    const float radius = at(graph, i).link[findlink(graph, i, j)].radius;
    const int32_t m = insertmiddle(graph, world, colid, i, j);
    zt_pathfind_linknode(graph, i, m, radius);
    zt_pathfind_linknode(graph, m, j, radius);
    zt_pathfind_unlinknode(graph, i, j);
    const int32_t back = findlink(graph, j, i);
    if (back < 0)
        return;
    const float backradius = at(graph, j).link[back].radius;
    zt_pathfind_linknode(graph, j, m, backradius);
    zt_pathfind_linknode(graph, m, i, backradius);
    zt_pathfind_unlinknode(graph, j, i);
}

void splitoneway(zt_tpathfind* graph, zt_tworld3d* world, uint32_t colid, int32_t i, int32_t j)
{
    const float radius = at(graph, i).link[findlink(graph, i, j)].radius;
    const int32_t m = insertmiddle(graph, world, colid, i, j);
    zt_pathfind_linknode(graph, i, m, radius);
    zt_pathfind_linknode(graph, m, j, radius);
    unlinkboth(graph, i, j);
}

bool longer(const zt_tpathfind* graph, int32_t i, int32_t j, float factor)
{
    return distance(at(graph, i), at(graph, j)) > factor * (at(graph, i).radius + at(graph, j).radius);
}

// ---------------------------------------------------------------------------------------------
// Clean-up.

// Links A -> B and C -> D cross away from every node: the one to remove, both ways, as its two
// ends; false when they do not cross or cross on a node.
bool crossing(const zt_tpathfind* graph, int32_t a, int32_t b, int32_t c, int32_t d, int32_t* gone0, int32_t* gone1)
{
    const zt_tpathfindnode& na = at(graph, a);
    const zt_tpathfindnode& nb = at(graph, b);
    const zt_tpathfindnode& nc = at(graph, c);
    const zt_tpathfindnode& nd = at(graph, d);
    const float s = zt_eng3d_getdistsegment(na.x, na.y, na.z, nb.x, nb.y, nb.z, nc.x, nc.y, nc.z, nd.x, nd.y, nd.z);
    const float r = (na.radius + nb.radius + nc.radius + nd.radius) / 4;
    if (!(s < r + std::fabs(na.y - nb.y) + std::fabs(nc.y - nd.y)))
        return false;
    float p1[3] = {nb.x, nb.y, nb.z};
    float p2[3] = {nd.x, nd.y, nd.z};
    zt_eng3d_projectsegmenttosegment(&p1[0], &p1[1], &p1[2], &p2[0], &p2[1], &p2[2], na.x, na.y, na.z, nc.x, nc.y,
                                     nc.z);
    const float m[3] = {(p1[0] + p2[0]) / 2, (p1[1] + p2[1]) / 2, (p1[2] + p2[2]) / 2};
    for (int32_t e = 0; e < graph->nbnode; e++) {
        const zt_tpathfindnode& ne = at(graph, e);
        if (zt_eng3d_getdistpoint(m[0], m[1], m[2], ne.x, ne.y, ne.z) < ne.radius + r)
            return false;
    }
    const bool ablonger = !(distance(na, nb) < distance(nc, nd));
    *gone0 = ablonger ? a : c;
    *gone1 = ablonger ? b : d;
    return true;
}

// Removes the first crossing of link A -> B with a link of a later node; true when one went.
bool removecrossing(zt_tpathfind* graph, int32_t a, int32_t b)
{
    for (int32_t c = a + 1; c < graph->nbnode; c++) {
        if (c == b)
            continue;
        const zt_tpathfindnode& nc = at(graph, c);
        for (int32_t l = 0; l < nc.nblink; l++) {
            const int32_t d = nc.link[l].node;
            int32_t gone0 = -1, gone1 = -1;
            if (d == a || d == b || !crossing(graph, a, b, c, d, &gone0, &gone1))
                continue;
            unlinkboth(graph, gone0, gone1);
            return true;
        }
    }
    return false;
}

void removecrossedlinks(zt_tpathfind* graph, zt_pathfindwork::progress& progress)
{
    for (int32_t a = 0; a + 1 < graph->nbnode; a++) {
        progress.step(kCrossedLinks, a, graph->nbnode - 1);
        for (int32_t k = 0; k < at(graph, a).nblink; k++)
            if (removecrossing(graph, a, at(graph, a).link[k].node))
                k = -1; // A's links are looked at again from the first
    }
    progress.full(kCrossedLinks);
}

// A link through a node's radius becomes two two-way links through that node; the next nodes
// are tested against the link that then sits at the same place of A's list.
void reroutelinks(zt_tpathfind* graph, zt_pathfindwork::progress& progress)
{
    for (int32_t a = 0; a < graph->nbnode; a++) {
        progress.step(kCrossedNodes, a, graph->nbnode);
        for (int32_t k = 0; k < at(graph, a).nblink; k++)
            for (int32_t n = 0; n < graph->nbnode && k < at(graph, a).nblink; n++) {
                const zt_tpathfindlink link = at(graph, a).link[k];
                if (n == a || n == link.node ||
                    !(segmentdistance(at(graph, n), at(graph, a), at(graph, link.node)) < at(graph, n).radius))
                    continue;
                unlinkboth(graph, a, link.node);
                linkboth(graph, a, n, link.radius);
                linkboth(graph, n, link.node, link.radius);
            }
    }
    progress.full(kCrossedNodes);
}
} // namespace

void zt_pathfind_autolink(zt_tpathfind* graph, zt_tworld3d* world, uint32_t colid, float radius)
{
    if (graph == nullptr)
        return;
    zt_pathfindwork::progress progress("Pathfind autolink...");
    for (int32_t i = 0; i + 1 < graph->nbnode; i++) {
        progress.step(kAutolinking, i, graph->nbnode - 1);
        for (int32_t j = i + 1; j < graph->nbnode; j++)
            if (seeeachother(graph, world, colid, i, j, radius) && !blocked(graph, i, j))
                linkboth(graph, i, j, radius);
    }
    progress.full(kAutolinking);
}

void zt_pathfind_tessellate(zt_tpathfind* graph, zt_tworld3d* world, uint32_t colid)
{
    if (graph == nullptr)
        return;
    zt_pathfindwork::progress progress(kTessellating);
    zt_pathfind_deleteway(graph);
    const int32_t n = graph->nbnode;
    for (int32_t i = 0; i + 1 < n; i++) {
        progress.step(kTessellating, i, n);
        for (int32_t j = i + 1; j < n; j++)
            if (findlink(graph, i, j) >= 0 && longer(graph, i, j, kTwoWaySplit))
                splittwoway(graph, world, colid, i, j);
    }
    for (int32_t i = 1; i < n; i++)
        for (int32_t j = 0; j < i; j++)
            if (findlink(graph, i, j) >= 0 && findlink(graph, j, i) < 0 && longer(graph, i, j, kOneWaySplit))
                splitoneway(graph, world, colid, i, j);
    zt_pathfind_update(graph);
    progress.full(kTessellating);
}

void zt_pathfind_cleanup(zt_tpathfind* graph)
{
    if (graph == nullptr)
        return;
    zt_pathfindwork::progress progress("Cleanup...");
    zt_pathfind_deleteway(graph);
    removecrossedlinks(graph, progress);
    reroutelinks(graph, progress);
}
