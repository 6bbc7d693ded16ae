#include "engine/scene3d/zt_geom.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_quindralversion.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filechunck.hpp"
#include "engine/files/zt_sysfield.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "engine/scene3d/zt_obj3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"

namespace {
constexpr const char kFile[] = "zt_geom.cpp";
constexpr int kErrorColour = 0x8000;
constexpr int kIntBytes = 4;
constexpr int kVertexBytes = 52;              // 5 int32 and 8 floats
constexpr int kMeshBytes = 4 * kIntBytes;     // the smallest mesh: its four ints
constexpr int kFaceListBytes = 9 * kIntBytes; // the smallest face list: no vertices
constexpr float kColourUnit = 0.00390625f;    // corner colours scale face colours by 1/256
constexpr int kWireMode = 1;

using tvertices = std::vector<zt_tgeomvertex>;

// ---------------------------------------------------------------------------------------------
// Building.

bool gouraudmode(int mode) { return (mode >= 7 && mode <= 11) || (mode >= 19 && mode <= 25); }

bool equal(const zt_tgeomvertex& a, const zt_tgeomvertex& b, float weld)
{
    const float x[8] = {a.x, a.y, a.z, a.r, a.g, a.b, a.u, a.v};
    const float y[8] = {b.x, b.y, b.z, b.r, b.g, b.b, b.u, b.v};
    for (int i = 0; i < 8; i++)
        if (!(std::fabs(x[i] - y[i]) < weld))
            return false;
    return true;
}

struct ttriangle
{
    zt_tgeomvertex v[3];
};

template <class T>
T rotated(const T& t, int r)
{
    return {{t.v[r], t.v[(r + 1) % 3], t.v[(r + 2) % 3]}};
}

template <class T>
void setflags(T& t)
{
    t.v[0].flag = 0;
    t.v[1].flag = 1;
    t.v[2].flag = 1;
}

// Welded vertices differ by less than the welding size on each axis. Cells four times that size
// put two of them in the same cell or in the neighbouring one on the side of the cell each lies
// nearer to. Vertices too far out for an int64 cell, or of no size, can only weld to identical
// positions: they share the clamped cell.
struct tcell
{
    int64_t k[3];
    int64_t side[3]; // -1 or +1: the neighbour on that axis
};

constexpr double kFarCell = 4611686018427387904.0; // 2^62

tcell cellof(const zt_tgeomvertex& v, float weld)
{
    const float p[3] = {v.x, v.y, v.z};
    const double size = 4.0 * double(weld);
    tcell cell{};
    for (int a = 0; a < 3; a++) {
        double q = double(p[a]) / size;
        q = q > kFarCell ? kFarCell : (q > -kFarCell ? q : -kFarCell);
        const double low = std::floor(q);
        cell.k[a] = int64_t(low);
        cell.side[a] = q - low < 0.5 ? -1 : 1;
    }
    return cell;
}

// The key of the cell itself (m = 0) or of one of its seven neighbours on its near sides.
uint64_t cellkey(const tcell& c, int m)
{
    const int64_t x = c.k[0] + ((m & 1) != 0 ? c.side[0] : 0);
    const int64_t y = c.k[1] + ((m & 2) != 0 ? c.side[1] : 0);
    const int64_t z = c.k[2] + ((m & 4) != 0 ? c.side[2] : 0);
    const uint64_t h =
        uint64_t(x) * 0x9E3779B97F4A7C15ull ^ uint64_t(y) * 0xC2B2AE3D27D4EB4Full ^ uint64_t(z) * 0x165667B19E3779F9ull;
    return h ^ (h >> 29);
}

// The distinct vertices of a cell are chained from the bucket its key falls in; cells sharing a
// bucket share its chain, which only adds vertices to look at.
struct tcelltable
{
    std::vector<int32_t> head; // per bucket: the last distinct vertex entered, -1 for none
};

int32_t& cellhead(tcelltable& t, uint64_t key) { return t.head[size_t(key) & (t.head.size() - 1)]; }

// The distinct vertices (by the bits of their eight floats) of the object being built, each
// linked once, when it first comes, to the others it welds to. The strips then find their
// neighbours through these links, with no search of space per triangle. A vertex is looked up
// first as the last one met at the same point, then in its cell.
struct tlink
{
    int32_t to;
    int32_t next;
};

struct tdistinct
{
    std::vector<zt_tgeomvertex> vertex;
    std::vector<int32_t> welds;    // per vertex: its first link, -1 for none
    std::vector<uint8_t> self;     // per vertex: whether it welds to itself (a size, and no float NaN or infinite)
    std::vector<int32_t> cellnext; // per vertex: the next vertex entered in the same cell
    std::vector<tlink> link;
    std::vector<int32_t> atpoint; // per point of the object: the last distinct vertex met there
    tcelltable cells;
};

bool same(const zt_tgeomvertex& a, const zt_tgeomvertex& b)
{
    static_assert(offsetof(zt_tgeomvertex, v) - offsetof(zt_tgeomvertex, x) == 7 * sizeof(float));
    return std::memcmp(&a.x, &b.x, 8 * sizeof(float)) == 0;
}

void addlink(tdistinct& d, int32_t from, int32_t to)
{
    d.link.push_back({to, d.welds[size_t(from)]});
    d.welds[size_t(from)] = int32_t(d.link.size()) - 1;
}

// Links a new vertex to every one it welds to in its cell and the seven neighbours, each bucket
// looked at once.
int32_t newdistinct(tdistinct& d, const zt_tgeomvertex& v, const tcell& c, float weld)
{
    const int32_t id = int32_t(d.vertex.size());
    d.vertex.push_back(v);
    d.welds.push_back(-1);
    d.self.push_back(equal(v, v, weld) ? 1 : 0);
    const int32_t* seen[8];
    for (int m = 0; m < 8; m++) {
        const int32_t* head = &cellhead(d.cells, cellkey(c, m));
        seen[m] = head;
        if (std::find(seen, seen + m, head) != seen + m)
            continue;
        for (int32_t i = *head; i >= 0; i = d.cellnext[size_t(i)])
            if (equal(d.vertex[size_t(i)], v, weld)) {
                addlink(d, id, i);
                addlink(d, i, id);
            }
    }
    int32_t& head = cellhead(d.cells, cellkey(c, 0));
    d.cellnext.push_back(head);
    head = id;
    return id;
}

int32_t distinct(tdistinct& d, const zt_tgeomvertex& v, float weld)
{
    int32_t& last = d.atpoint[size_t(v.point)];
    if (last >= 0 && same(d.vertex[size_t(last)], v))
        return last;
    const tcell c = cellof(v, weld);
    for (int32_t i = cellhead(d.cells, cellkey(c, 0)); i >= 0; i = d.cellnext[size_t(i)])
        if (same(d.vertex[size_t(i)], v))
            return last = i;
    return last = newdistinct(d, v, c, weld);
}

// Strips of the open face list while they are built. Each strip keeps its vertices in a chain of
// the shared store and its ends in its own slot; slots stand in array order, a strip joined into
// another leaves its slot empty, and the last slot always holds a strip. Three indices lead from
// a distinct vertex to the strips with a vertex there: every vertex of the three-vertex strips,
// the first and the last vertex of every strip. Each slot owns five nodes, one per place it can
// hold in the indices (its first vertex, its last, and the three of a lone strip); a node moves
// to the list of another distinct vertex only when the strip's vertex in that place changes. The
// distinct vertices outlive a face list.
//
// A corner keeps the integers of its vertex and its distinct vertex, whose eight floats have the
// same bits as its own: the store stays small enough to be walked from the cache.
struct tcorner
{
    int32_t flag;
    int32_t face;
    int32_t pointface;
    int32_t point;
    int32_t channel;
    int32_t id; // its distinct vertex
};

struct tcornertriangle
{
    tcorner v[3];
};

// A strip vertex in the strips' shared store, linked to its neighbours in the strip, so that
// strips grow and join without moving their vertices.
struct tstripvertex
{
    tcorner v;
    int32_t prev;
    int32_t next;
};

struct tstrip
{
    int32_t first = -1; // in the store
    int32_t last = -1;
    int32_t size = 0; // 0: the strip was joined into another
};

enum tindex
{
    kstart,
    kend,
    klone
};

constexpr int kNodes = 5; // per slot: start, end, and the three vertices of a lone strip

struct tnode
{
    int32_t id = -1; // the distinct vertex whose list holds it; -1 for none
    int32_t prev = -1;
    int32_t next = -1;
};

struct tstrips
{
    std::vector<tstrip> slot;
    std::vector<tstripvertex> vertex;
    std::vector<tnode> node; // kNodes per slot
    tdistinct distinct;
    std::vector<std::array<int32_t, 3>> head; // per distinct vertex: the first node of each index
    std::vector<int32_t> found;               // the answer of near()
    float weld = 0.0f;
};

const tcorner& at(const tstrips& s, int32_t vertex) { return s.vertex[size_t(vertex)].v; }
int32_t nextof(const tstrips& s, int32_t vertex) { return s.vertex[size_t(vertex)].next; }
int32_t prevof(const tstrips& s, int32_t vertex) { return s.vertex[size_t(vertex)].prev; }

tcorner cornerof(const zt_tgeomvertex& v, int32_t id) { return {v.flag, v.face, v.pointface, v.point, v.channel, id}; }

zt_tgeomvertex vertexof(const tstrips& s, const tcorner& c)
{
    zt_tgeomvertex v = s.distinct.vertex[size_t(c.id)];
    v.flag = c.flag;
    v.face = c.face;
    v.pointface = c.pointface;
    v.point = c.point;
    v.channel = c.channel;
    return v;
}

void chain(tstrips& s, int32_t from, int32_t to)
{
    s.vertex[size_t(from)].next = to;
    s.vertex[size_t(to)].prev = from;
}

// A new vertex of the store, after that one (or first, for -1).
int32_t addvertex(tstrips& s, const tcorner& c, int32_t after)
{
    const int32_t id = int32_t(s.vertex.size());
    s.vertex.push_back({c, -1, -1});
    if (after >= 0)
        chain(s, after, id);
    return id;
}

// Whether two strip vertices weld: the same distinct vertex as it welds to itself, two others
// when linked.
bool welded(const tstrips& s, const tcorner& a, const tcorner& b)
{
    if (a.id == b.id)
        return s.distinct.self[size_t(a.id)] != 0;
    for (int32_t l = s.distinct.welds[size_t(a.id)]; l >= 0; l = s.distinct.link[size_t(l)].next)
        if (s.distinct.link[size_t(l)].to == b.id)
            return true;
    return false;
}

tindex indexof(int32_t node) { return node % kNodes < 2 ? tindex(node % kNodes) : klone; }

void unlink(tstrips& s, int32_t node)
{
    tnode& n = s.node[size_t(node)];
    if (n.prev >= 0)
        s.node[size_t(n.prev)].next = n.next;
    else
        s.head[size_t(n.id)][indexof(node)] = n.next;
    if (n.next >= 0)
        s.node[size_t(n.next)].prev = n.prev;
    n = tnode{};
}

void link(tstrips& s, int32_t node, int32_t id)
{
    if (s.head.size() <= size_t(id))
        s.head.resize(s.distinct.vertex.size(), {-1, -1, -1});
    int32_t& head = s.head[size_t(id)][indexof(node)];
    s.node[size_t(node)] = {id, -1, head};
    if (head >= 0)
        s.node[size_t(head)].prev = node;
    head = node;
}

// Puts the node in the list of that distinct vertex (or in none, for -1).
void place(tstrips& s, int32_t node, int32_t id)
{
    if (s.node[size_t(node)].id == id)
        return;
    if (s.node[size_t(node)].id >= 0)
        unlink(s, node);
    if (id >= 0)
        link(s, node, id);
}

// Brings the indices up to date with the strip of that slot.
void enterstrip(tstrips& s, int32_t slot)
{
    const tstrip& strip = s.slot[size_t(slot)];
    const bool lone = strip.size == 3;
    const int32_t ids[kNodes] = {strip.size != 0 ? at(s, strip.first).id : -1,
                                 strip.size != 0 ? at(s, strip.last).id : -1, lone ? at(s, strip.first).id : -1,
                                 lone ? at(s, nextof(s, strip.first)).id : -1, lone ? at(s, strip.last).id : -1};
    if (s.node.size() < size_t(slot + 1) * kNodes)
        s.node.resize(size_t(slot + 1) * kNodes);
    for (int k = 0; k < kNodes; k++)
        place(s, slot * kNodes + k, ids[k]);
}

// Adds the slots of the index's entries for the distinct vertex.
void collect(tstrips& s, tindex index, int32_t id)
{
    if (s.head.size() <= size_t(id))
        return;
    for (int32_t n = s.head[size_t(id)][index]; n >= 0; n = s.node[size_t(n)].next)
        s.found.push_back(n / kNodes);
}

// Slots, in array order, of the strips the index has at any of the vertices or at a vertex welded
// to one: every strip with a vertex welded to one of them is among them.
const std::vector<int32_t>& near(tstrips& s, tindex index, const tcorner* const* v, int n)
{
    s.found.clear();
    for (int i = 0; i < n; i++) {
        collect(s, index, v[i]->id);
        for (int32_t l = s.distinct.welds[size_t(v[i]->id)]; l >= 0; l = s.distinct.link[size_t(l)].next)
            collect(s, index, s.distinct.link[size_t(l)].to);
    }
    std::sort(s.found.begin(), s.found.end());
    s.found.erase(std::unique(s.found.begin(), s.found.end()), s.found.end());
    return s.found;
}

const std::vector<int32_t>& neartriangle(tstrips& s, tindex index, const tcornertriangle& t)
{
    const tcorner* const v[3] = {&t.v[0], &t.v[1], &t.v[2]};
    return near(s, index, v, 3);
}

// The lone strip of that slot, whose vertices stand in those places, becomes the strip n, last.
void pairwith(tstrips& s, int32_t slot, const int32_t* places, tcornertriangle n, tcorner last, int32_t channel)
{
    setflags(n);
    last.flag = 1;
    last.channel = channel;
    for (int k = 0; k < 3; k++)
        s.vertex[size_t(places[k])].v = n.v[k];
    tstrip& strip = s.slot[size_t(slot)];
    strip.last = addvertex(s, last, strip.last);
    strip.size = 4;
    enterstrip(s, slot);
}

// A lone triangle of the strips that shares an edge with the new one becomes a strip of four:
// with the old one turned by ro and the new one by rt, the new one's second and third vertices
// weld to the old one's second and first.
int32_t pair(tstrips& s, const tcornertriangle& t, int32_t channel)
{
    for (const int32_t slot : neartriangle(s, klone, t)) {
        const tstrip& strip = s.slot[size_t(slot)];
        if (strip.size != 3)
            continue;
        const int32_t places[3] = {strip.first, nextof(s, strip.first), strip.last};
        for (int ro = 0; ro < 3; ro++)
            for (int rt = 0; rt < 3; rt++)
                if (welded(s, t.v[(rt + 1) % 3], at(s, places[(ro + 1) % 3])) &&
                    welded(s, t.v[(rt + 2) % 3], at(s, places[ro]))) {
                    pairwith(s, slot, places, rotated(t, rt), at(s, places[(ro + 2) % 3]), channel);
                    return slot;
                }
    }
    return -1;
}

// The new triangle continues a strip that ends on one of its edges, in the strip's winding.
// The last strip of the array is never continued.
int32_t append(tstrips& s, const tcornertriangle& t)
{
    const int32_t last = int32_t(s.slot.size()) - 1;
    for (const int32_t slot : neartriangle(s, kend, t)) {
        tstrip& strip = s.slot[size_t(slot)];
        if (slot == last || strip.size < 2)
            continue;
        const tcorner& p = at(s, prevof(s, strip.last));
        const tcorner& q = at(s, strip.last);
        const bool odd = strip.size % 2 == 1;
        for (int r = 0; r < 3; r++) {
            const tcorner& a = t.v[r];
            const tcorner& b = t.v[(r + 1) % 3];
            if (odd ? welded(s, a, q) && welded(s, b, p) : welded(s, a, p) && welded(s, b, q)) {
                tcorner c = t.v[(r + 2) % 3];
                c.flag = 1;
                strip.last = addvertex(s, c, strip.last);
                strip.size++;
                enterstrip(s, slot);
                return slot;
            }
        }
    }
    return -1;
}

// Whether strip b starts with the last two vertices of strip a.
bool continues(const tstrips& s, const tstrip& a, const tstrip& b)
{
    return a.size >= 2 && b.size >= 2 && welded(s, at(s, b.first), at(s, prevof(s, a.last))) &&
           welded(s, at(s, nextof(s, b.first)), at(s, a.last));
}

// One strip S ending on (P, Q) and a strip T starting with them become one strip where T stood;
// answers that slot. T's first two vertices take the place of (P, Q) when S has an even count
// (only T's first changes its flag: every strip starts with a 0 and goes on with 1s), else
// they are dropped.
int32_t join(tstrips& s, int32_t from, int32_t to)
{
    const tstrip a = s.slot[size_t(from)];
    const tstrip b = s.slot[size_t(to)];
    if (a.size % 2 == 0) {
        chain(s, prevof(s, prevof(s, a.last)), b.first);
        s.vertex[size_t(b.first)].v.flag = 1;
    } else {
        chain(s, a.last, nextof(s, nextof(s, b.first)));
    }
    s.slot[size_t(to)] = {a.first, b.last, a.size + b.size - 2};
    s.slot[size_t(from)] = tstrip{};
    enterstrip(s, from);
    while (s.slot.back().size == 0)
        s.slot.pop_back();
    enterstrip(s, to);
    return to;
}

// Joins strips until no strip ends where another starts, scanning them in array order and
// joining the first pair found each time. Before a triangle is added no pair joins, and a join
// changes one strip only, so every pair that joins involves the last changed strip x.
void joinall(tstrips& s, int32_t x)
{
    for (;;) {
        const tstrip strip = s.slot[size_t(x)];
        int32_t before = -1; // the first strip that x continues
        const tcorner* const head[1] = {&at(s, nextof(s, strip.first))};
        for (const int32_t slot : near(s, kend, head, 1))
            if (slot != x && continues(s, s.slot[size_t(slot)], strip)) {
                before = slot;
                break;
            }
        int32_t after = -1; // the first strip that continues x
        const tcorner* const tail[1] = {&at(s, prevof(s, strip.last))};
        if (before < 0 || before > x)
            for (const int32_t slot : near(s, kstart, tail, 1))
                if (slot != x && continues(s, strip, s.slot[size_t(slot)])) {
                    after = slot;
                    break;
                }
        if (after >= 0)
            x = join(s, x, after);
        else if (before >= 0)
            x = join(s, before, x);
        else
            return;
    }
}

void stripadd(tstrips& s, ttriangle t, int32_t channel)
{
    setflags(t);
    tcornertriangle c;
    for (int i = 0; i < 3; i++)
        c.v[i] = cornerof(t.v[i], distinct(s.distinct, t.v[i], s.weld));
    int32_t x = pair(s, c, channel);
    if (x < 0)
        x = append(s, c);
    if (x < 0) {
        x = int32_t(s.slot.size());
        const int32_t first = addvertex(s, c.v[0], -1);
        addvertex(s, c.v[1], first);
        s.slot.push_back({first, addvertex(s, c.v[2], first + 1), 3});
        enterstrip(s, x);
    }
    joinall(s, x);
}

// Hands every vertex of the strip to out, in order.
template <typename Out>
void eachvertex(const tstrips& s, const tstrip& strip, Out out)
{
    for (int32_t v = strip.size != 0 ? strip.first : -1; v >= 0; v = nextof(s, v)) {
        out(vertexof(s, at(s, v)));
        if (v == strip.last)
            break;
    }
}

bool lone(const tstrip& strip, bool lonestrips) { return lonestrips && strip.size == 3; }

// The lone three-vertex strips go to the triangle list when asked: they draw as well from there.
// Answers the number of vertices of the other strips.
int32_t flushlone(const tstrips& s, tvertices& triangle, bool lonestrips)
{
    int32_t count = 0;
    for (const tstrip& strip : s.slot) {
        if (lone(strip, lonestrips))
            eachvertex(s, strip, [&triangle](const zt_tgeomvertex& v) { triangle.push_back(v); });
        else
            count += strip.size;
    }
    return count;
}

// The other strips in array order, written straight into the face list's strip array of that
// many vertices.
void keepstrips(const tstrips& s, bool lonestrips, int32_t count, int32_t* nbstrip, zt_tgeomvertex** array)
{
    zt_array_create(nbstrip, array, count, kFile, __LINE__);
    zt_tgeomvertex* out = *array;
    zt_tgeomvertex* const end = out != nullptr ? out + *nbstrip : nullptr;
    for (const tstrip& strip : s.slot)
        if (!lone(strip, lonestrips))
            eachvertex(s, strip, [&out, end](const zt_tgeomvertex& v) {
                if (out != end)
                    *out++ = v;
            });
}

// Empties the strips; every distinct vertex that had an index entry has none left.
void clearstrips(tstrips& s)
{
    for (const tnode& n : s.node)
        if (n.id >= 0)
            s.head[size_t(n.id)] = {-1, -1, -1};
    s.slot.clear();
    s.vertex.clear();
    s.node.clear();
}

// Empties the strips and the distinct vertices for a new object, keeping their storage. The cell
// table has two buckets for each point.
void restart(tstrips& s, const zt_tobj3d& obj, float weld)
{
    s.slot.clear();
    s.vertex.clear();
    s.node.clear();
    s.head.clear();
    s.weld = weld;
    tdistinct& d = s.distinct;
    d.vertex.clear();
    d.welds.clear();
    d.self.clear();
    d.cellnext.clear();
    d.link.clear();
    d.atpoint.assign(size_t(std::max(obj.nbpoint, 0)), -1);
    size_t cells = 64;
    while (cells < 2 * size_t(std::max(obj.nbpoint, 0)))
        cells *= 2;
    d.cells.head.assign(cells, -1);
}

// The face list being filled: its triangles and fans stay in vectors until it is closed, its
// strips in the strips.
struct topenlist
{
    int32_t index = -1; // in the mesh's face-list array; -1 for none
    int32_t render = -1;
    int32_t material = -1;
    float alpha = -1.0f;
    tvertices triangle;
    tvertices fan;
};

// The working storage of the builds, kept from one build to the next: a build reuses the memory
// the last one grew instead of asking the system for it again.
struct tscratch
{
    topenlist list;
    tstrips strips; // of the open list, with the distinct vertices of the object
};

tscratch& scratch()
{
    static tscratch s;
    return s;
}

struct tbuild
{
    zt_tscn3d* scene;
    int32_t mode;
    float weld;
    bool wire;
    const zt_tobj3d* obj;
    zt_tgeommesh* mesh;
    topenlist& list;
    tstrips& strips;
};

void clearlist(topenlist& list)
{
    list.index = -1;
    list.triangle.clear();
    list.fan.clear();
}

void keep(const tvertices& from, int32_t* count, zt_tgeomvertex** array)
{
    zt_array_copy(count, array, int(from.size()), from.empty() ? nullptr : from.data(), kFile, __LINE__);
}

// Hands the open list's vertices to its record; empty arrays stay null.
void closelist(tbuild& b, bool lonestrips)
{
    topenlist& list = b.list;
    if (list.index >= 0) {
        const int32_t strips = flushlone(b.strips, list.triangle, lonestrips);
        zt_tgeomfacelist& f = b.mesh->facelist[list.index];
        keep(list.triangle, &f.nbtriangle, &f.triangle);
        keep(list.fan, &f.nbfan, &f.fan);
        keepstrips(b.strips, lonestrips, strips, &f.nbstrip, &f.strip);
        clearstrips(b.strips);
    }
    clearlist(list);
}

zt_tmaterial3d* materialat(const zt_tscn3d* scene, int64_t index)
{
    return scene != nullptr && index >= 0 && index < scene->nbmaterial ? &scene->material[index] : nullptr;
}

zt_tobj3d* objectat(const zt_tscn3d* scene, int64_t index)
{
    return scene != nullptr && index >= 0 && index < scene->nbobj3d ? &scene->obj3d[index] : nullptr;
}

// Continues the open list when the face's key for channel c is its key, else opens a new one.
bool selectlist(tbuild& b, const zt_tobj3dface& face, int c)
{
    topenlist& open = b.list;
    const int32_t render = face.render[c];
    const int32_t material = int32_t(face.material[c]);
    const float alpha = float(face.color[c][0]);
    if (open.index >= 0 && open.render == render && open.material == material && open.alpha == alpha)
        return true;
    closelist(b, true);
    zt_tgeommesh* mesh = b.mesh;
    zt_tgeomfacelist* f = zt_array_insertcell(&mesh->nbfacelist, &mesh->facelist, mesh->nbfacelist, kFile, __LINE__);
    if (f == nullptr)
        return false;
    f->render = b.wire ? kWireMode : render;
    f->nummaterial3d = material;
    f->material3d = materialat(b.scene, face.material[c]);
    f->alpha = alpha;
    open.index = mesh->nbfacelist - 1;
    open.render = f->render;
    open.material = material;
    open.alpha = alpha;
    return true;
}

// Faces whose corners and points all lie in the object.
bool readable(const zt_tobj3d& obj, const zt_tobj3dface& face)
{
    if (face.nbpointface < 3 || uint64_t(face.firstpointface) + face.nbpointface > uint64_t(obj.nbpointface))
        return false;
    for (uint32_t k = 0; k < face.nbpointface; k++)
        if (obj.pointface[face.firstpointface + k].point >= uint32_t(obj.nbpoint))
            return false;
    return true;
}

// Colour component i (1..3) of the face for channel c, scaled by the corner's in Gouraud modes.
float cornercolour(const zt_tobj3dface& face, const zt_tobj3dpointface& corner, int c, int i, bool gouraud)
{
    const float colour = float(face.color[c][i]);
    return gouraud ? colour * float(corner.color[i]) * kColourUnit : colour;
}

zt_tgeomvertex cornervertex(const tbuild& b, int32_t f, int32_t k, int c, bool wire)
{
    const zt_tobj3dface& face = b.obj->face[f];
    const zt_tobj3dpointface& corner = b.obj->pointface[face.firstpointface + uint32_t(k)];
    const zt_tobj3dpoint& p = b.obj->pointsrc3d[corner.point];
    zt_tgeomvertex v{};
    v.face = f;
    v.pointface = k;
    v.point = int32_t(corner.point);
    v.channel = c;
    v.x = p.x;
    v.y = p.y;
    v.z = p.z;
    const bool gouraud = !wire && gouraudmode(face.render[c]);
    v.r = cornercolour(face, corner, c, 1, gouraud);
    v.g = cornercolour(face, corner, c, 2, gouraud);
    v.b = cornercolour(face, corner, c, 3, gouraud);
    if (!wire) {
        v.u = corner.u[c];
        v.v = corner.v[c];
    }
    return v;
}

ttriangle cornertriangle(const tbuild& b, int32_t f, int32_t k, int c, bool wire)
{
    ttriangle t = {
        {cornervertex(b, f, 0, c, wire), cornervertex(b, f, k - 1, c, wire), cornervertex(b, f, k, c, wire)}};
    setflags(t);
    return t;
}

void addtriangles(const tbuild& b, tvertices& to, int32_t f, int corners, int c, bool wire)
{
    for (int k = 2; k < corners; k++) {
        const ttriangle t = cornertriangle(b, f, k, c, wire);
        to.insert(to.end(), t.v, t.v + 3);
    }
}

void addfan(const tbuild& b, tvertices& to, int32_t f, int corners, int c)
{
    for (int k = 0; k < corners; k++) {
        zt_tgeomvertex v = cornervertex(b, f, k, c, false);
        v.flag = k == 0 ? 0 : 1;
        to.push_back(v);
    }
}

void addstrips(tbuild& b, int32_t f, int corners, int c)
{
    for (int k = 2; k < corners; k++)
        stripadd(b.strips, cornertriangle(b, f, k, c, false), c);
}

void addface(tbuild& b, int32_t f, int c)
{
    const zt_tobj3dface& face = b.obj->face[f];
    const int corners = face.nbpointface;
    b.mesh->nbtriangle += corners - 2;
    if (!selectlist(b, face, c))
        return;
    if (b.mesh->facelist[b.list.index].render == kWireMode) {
        addtriangles(b, b.list.triangle, f, corners, c, true);
        return;
    }
    const bool fan = b.mode == ZT_GEOM_FAN || (b.mode == ZT_GEOM_FANSTRIP && corners > 4);
    if (b.mode == ZT_GEOM_TRIANGLE || (b.mode == ZT_GEOM_FAN && corners == 3))
        addtriangles(b, b.list.triangle, f, corners, c, false);
    else if (fan)
        addfan(b, b.list.fan, f, corners, c);
    else if (b.mode == ZT_GEOM_STRIP || b.mode == ZT_GEOM_FANSTRIP)
        addstrips(b, f, corners, c);
}

void buildmesh(tbuild& b, int32_t index)
{
    const zt_tobj3d& obj = b.scene->obj3d[index];
    b.obj = &obj;
    if (b.mode == ZT_GEOM_STRIP || b.mode == ZT_GEOM_FANSTRIP)
        restart(b.strips, obj, b.weld);
    // The first channel's pass finds how many channels any face has, so that the faces are not
    // read again for channels none of them has.
    int channels = 1;
    for (int c = 0; c < channels; c++)
        for (int32_t f = 0; f < obj.nbface; f++) {
            const zt_tobj3dface& face = obj.face[f];
            channels = std::max(channels, std::min(int(face.nbchannel), ZT_OBJ3D_CHANNELS));
            if (c < face.nbchannel && readable(obj, face))
                addface(b, f, c);
        }
    closelist(b, false);
}

int32_t countprimitives(const zt_tgeommesh& mesh)
{
    int32_t count = 0;
    const auto starts = [&count](const zt_tgeomvertex* v, int32_t n) {
        for (int32_t i = 0; i < n; i++)
            count += v[i].flag == 0 ? 1 : 0;
    };
    for (int32_t i = 0; i < mesh.nbfacelist; i++) {
        const zt_tgeomfacelist& f = mesh.facelist[i];
        starts(f.triangle, f.nbtriangle);
        starts(f.fan, f.nbfan);
        starts(f.strip, f.nbstrip);
    }
    return count;
}

zt_tgeom* newheader(zt_tscn3d* scene)
{
    auto* geom = static_cast<zt_tgeom*>(zt_mem_clearallocdebug(sizeof(zt_tgeom), kFile, __LINE__));
    if (geom != nullptr)
        geom->scn3d = scene;
    return geom;
}

// ---------------------------------------------------------------------------------------------
// Reading and writing GEOM.

bool readint(int handle, int32_t* value)
{
    if (zt_filechunck_getleft(handle) < kIntBytes)
        return false;
    int v = 0;
    zt_filechunck_readint(handle, &v);
    *value = v;
    return true;
}

bool readfloat(int handle, float* value)
{
    if (zt_filechunck_getleft(handle) < kIntBytes)
        return false;
    zt_filechunck_readfloat(handle, value);
    return true;
}

float floatat(const uint8_t* p)
{
    const uint32_t bits = zt_sys_readle32(p);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

bool readvertices(int handle, int32_t* count, zt_tgeomvertex** array)
{
    int32_t n = 0;
    if (!zt_filechunck_readcount(handle, kVertexBytes, &n))
        return false;
    if (n == 0)
        return true;
    std::vector<uint8_t> bytes(size_t(n) * kVertexBytes);
    zt_filechunck_read(handle, bytes.data(), int(bytes.size()));
    zt_array_create(count, array, n, kFile, __LINE__);
    if (*array == nullptr)
        return false;
    for (int32_t i = 0; i < n; i++) {
        const uint8_t* p = bytes.data() + size_t(i) * kVertexBytes;
        zt_tgeomvertex& v = (*array)[i];
        int32_t* ints[5] = {&v.flag, &v.face, &v.pointface, &v.point, &v.channel};
        for (int k = 0; k < 5; k++)
            *ints[k] = int32_t(zt_sys_readle32(p + 4 * k));
        float* floats[8] = {&v.x, &v.y, &v.z, &v.r, &v.g, &v.b, &v.u, &v.v};
        for (int k = 0; k < 8; k++)
            *floats[k] = floatat(p + 20 + 4 * k);
    }
    return true;
}

bool readfacelist(int handle, zt_tgeomfacelist& f)
{
    return readint(handle, &f.render) && readint(handle, &f.nummaterial3d) && readfloat(handle, &f.alpha) &&
           readvertices(handle, &f.nbtriangle, &f.triangle) && readvertices(handle, &f.nbfan, &f.fan) &&
           readvertices(handle, &f.nbstrip, &f.strip) && readint(handle, &f.triangleid) && readint(handle, &f.fanid) &&
           readint(handle, &f.stripid);
}

bool readmesh(int handle, zt_tgeommesh& mesh)
{
    int32_t lists = 0;
    if (!readint(handle, &mesh.numobj3d) || !readint(handle, &mesh.nbface) || !readint(handle, &mesh.nbtriangle) ||
        !zt_filechunck_readcount(handle, kFaceListBytes, &lists))
        return false;
    zt_array_create(&mesh.nbfacelist, &mesh.facelist, lists, kFile, __LINE__);
    if (lists > 0 && mesh.facelist == nullptr)
        return false;
    for (int32_t i = 0; i < lists; i++)
        if (!readfacelist(handle, mesh.facelist[i]))
            return false;
    return true;
}

bool readmeshes(int handle, int end, zt_tgeom* geom)
{
    if (zt_filechunck_openread(handle, end, "MESH", 0) < 0)
        return true;
    int32_t count = 0;
    bool read = zt_filechunck_readcount(handle, kMeshBytes, &count);
    if (read) {
        zt_array_create(&geom->nbmesh, &geom->mesh, count, kFile, __LINE__);
        read = count == 0 || geom->mesh != nullptr;
    }
    for (int32_t i = 0; read && i < count; i++)
        read = readmesh(handle, geom->mesh[i]);
    zt_filechunck_close(handle);
    return read;
}

// The content of the open GEOM chunk, or null.
zt_tgeom* readgeom(int handle, int end)
{
    if (zt_filechunck_openread(handle, end, "VERS", 0) >= 0)
        zt_filechunck_close(handle);
    if (zt_filechunck_openread(handle, end, "PACK", 0) < 0)
        return nullptr;
    zt_filechunck_close(handle);
    zt_tgeom* geom = newheader(nullptr);
    if (geom != nullptr && !readmeshes(handle, end, geom)) {
        zt_geom_free(geom);
        return nullptr;
    }
    return geom;
}

void writevertices(int handle, int32_t count, const zt_tgeomvertex* array)
{
    zt_filechunck_writeint(handle, count);
    std::vector<uint8_t> bytes(size_t(count) * kVertexBytes);
    for (int32_t i = 0; i < count; i++) {
        uint8_t* p = bytes.data() + size_t(i) * kVertexBytes;
        const zt_tgeomvertex& v = array[i];
        const int32_t ints[5] = {v.flag, v.face, v.pointface, v.point, v.channel};
        for (int k = 0; k < 5; k++)
            zt_sys_writele32(p + 4 * k, uint32_t(ints[k]));
        const float floats[8] = {v.x, v.y, v.z, v.r, v.g, v.b, v.u, v.v};
        for (int k = 0; k < 8; k++) {
            uint32_t bits;
            std::memcpy(&bits, &floats[k], sizeof bits);
            zt_sys_writele32(p + 20 + 4 * k, bits);
        }
    }
    if (count > 0)
        zt_filechunck_write(handle, bytes.data(), int(bytes.size()));
}

void writefacelist(int handle, const zt_tgeomfacelist& f)
{
    zt_filechunck_writeint(handle, f.render);
    zt_filechunck_writeint(handle, f.nummaterial3d);
    zt_filechunck_writefloat(handle, f.alpha);
    writevertices(handle, f.nbtriangle, f.triangle);
    writevertices(handle, f.nbfan, f.fan);
    writevertices(handle, f.nbstrip, f.strip);
    zt_filechunck_writeint(handle, f.triangleid);
    zt_filechunck_writeint(handle, f.fanid);
    zt_filechunck_writeint(handle, f.stripid);
}

void writemesh(int handle, const zt_tgeommesh& mesh)
{
    for (int32_t value : {mesh.numobj3d, mesh.nbface, mesh.nbtriangle, mesh.nbfacelist})
        zt_filechunck_writeint(handle, value);
    for (int32_t i = 0; i < mesh.nbfacelist; i++)
        writefacelist(handle, mesh.facelist[i]);
}

// ---------------------------------------------------------------------------------------------
// Vertices and the object data they come from.

int32_t arraycount(const zt_tgeomfacelist* facelist, int32_t zt_tgeomfacelist::*count)
{
    return facelist != nullptr ? facelist->*count : 0;
}

zt_tgeomvertex* arraycell(zt_tgeomfacelist* facelist, int32_t zt_tgeomfacelist::*count,
                          zt_tgeomvertex* zt_tgeomfacelist::*array, int32_t index)
{
    if (facelist == nullptr || index < 0 || index >= facelist->*count)
        return nullptr;
    return &(facelist->*array)[index];
}

int32_t primitivecount(const zt_tgeomvertex* array, int32_t count, int32_t index)
{
    if (array == nullptr || index < 0 || index >= count || array[index].flag != 0)
        return 0;
    int32_t n = 1;
    while (index + n < count && array[index + n].flag == 1)
        n++;
    return n;
}

// The corner record of the vertex in its mesh's object, or null when it lies outside.
zt_tobj3dpointface* cornerof(const zt_tgeommesh* mesh, const zt_tgeomvertex* vertex)
{
    if (mesh == nullptr || vertex == nullptr || mesh->obj3d == nullptr)
        return nullptr;
    const zt_tobj3d* obj = mesh->obj3d;
    if (vertex->face < 0 || vertex->face >= obj->nbface)
        return nullptr;
    const zt_tobj3dface& face = obj->face[vertex->face];
    if (vertex->pointface < 0 || vertex->pointface >= face.nbpointface)
        return nullptr;
    const uint64_t corner = uint64_t(face.firstpointface) + uint64_t(vertex->pointface);
    return corner < uint64_t(obj->nbpointface) ? &obj->pointface[corner] : nullptr;
}
} // namespace

zt_tgeom* zt_geom_new(zt_tscn3d* scene, int32_t mode)
{
    if (scene == nullptr || mode == ZT_GEOM_NONE)
        return nullptr;
    zt_tgeom* geom = newheader(scene);
    if (geom == nullptr)
        return nullptr;
    tbuild b = {
        scene,   mode,           zt_eng3d_getweldingsize(), (zt_eng3d_getflag() & ZT_ENG3D_WIREFRAME) != 0, nullptr,
        nullptr, scratch().list, scratch().strips};
    clearlist(b.list);
    for (int32_t i = 0; i < scene->nbobj3d; i++) {
        zt_tobj3d& obj = scene->obj3d[i];
        if (zt_obj3d_isstaticgeom(&obj) == 0 && zt_obj3d_isdynamicgeom(&obj) == 0)
            continue;
        b.mesh = zt_array_insertcell(&geom->nbmesh, &geom->mesh, geom->nbmesh, kFile, __LINE__);
        if (b.mesh == nullptr)
            break;
        b.mesh->numobj3d = i;
        b.mesh->obj3d = &obj;
        b.mesh->nbface = obj.nbface;
        buildmesh(b, i);
    }
    if (mode == ZT_GEOM_STRIP || mode == ZT_GEOM_FANSTRIP)
        for (int32_t i = 0; i < geom->nbmesh; i++)
            geom->mesh[i].nbface = countprimitives(geom->mesh[i]);
    return geom;
}

zt_tgeom* zt_geom_loadchunck(int handle, int end, int start)
{
    if (zt_filechunck_openread(handle, end, "GEOM", start) < 0) {
        zt_winbox_printcolorconsol("zt_geom_loadchunck() error: [GEOM] not found!", kErrorColour);
        return nullptr;
    }
    zt_tgeom* geom = readgeom(handle, end);
    zt_filechunck_close(handle);
    return geom;
}

void zt_geom_savechunck(const zt_tgeom* geom, int handle)
{
    zt_filechunck_openwrite(handle, "GEOM");
    if (geom != nullptr) {
        zt_filechunck_writeintchunck(handle, "VERS", zt_quindral_getversion());
        zt_filechunck_writeintchunck(handle, "PACK", zt_sys_getpack());
        zt_filechunck_openwrite(handle, "MESH");
        zt_filechunck_writeint(handle, geom->nbmesh);
        for (int32_t i = 0; i < geom->nbmesh; i++)
            writemesh(handle, geom->mesh[i]);
        zt_filechunck_close(handle);
    }
    zt_filechunck_close(handle);
}

void zt_geom_meshfreevertex(zt_tgeommesh* mesh)
{
    for (int32_t i = 0; i < mesh->nbfacelist; i++) {
        zt_tgeomfacelist* facelist = &mesh->facelist[i];
        zt_array_free(&facelist->nbtriangle, &facelist->triangle, kFile, __LINE__);
        zt_array_free(&facelist->nbfan, &facelist->fan, kFile, __LINE__);
        zt_array_free(&facelist->nbstrip, &facelist->strip, kFile, __LINE__);
    }
}

void zt_geom_freevertex(zt_tgeom* geom)
{
    if (geom == nullptr)
        return;
    for (int32_t i = 0; i < geom->nbmesh; i++)
        zt_geom_meshfreevertex(&geom->mesh[i]);
}

void zt_geom_free(zt_tgeom* geom)
{
    if (geom == nullptr)
        return;
    for (int32_t i = 0; i < geom->nbmesh; i++) {
        zt_tgeommesh* mesh = &geom->mesh[i];
        zt_geom_meshfreevertex(mesh);
        zt_array_free(&mesh->nbfacelist, &mesh->facelist, kFile, __LINE__);
    }
    zt_array_free(&geom->nbmesh, &geom->mesh, kFile, __LINE__);
    zt_mem_deallocdebug(geom, kFile, __LINE__);
}

// Every mesh and face list is bound, so that none keeps an address of an earlier binding; one
// that names nothing in the scene is bound to null and the answer is 0.
int zt_geom_updatescn3d(zt_tgeom* geom, zt_tscn3d* scene)
{
    if (geom == nullptr || scene == nullptr)
        return 0;
    geom->scn3d = scene;
    int found = 1;
    for (int32_t i = 0; i < geom->nbmesh; i++) {
        zt_tgeommesh& mesh = geom->mesh[i];
        mesh.obj3d = objectat(scene, mesh.numobj3d);
        found = mesh.obj3d != nullptr ? found : 0;
        for (int32_t k = 0; k < mesh.nbfacelist; k++) {
            zt_tgeomfacelist& f = mesh.facelist[k];
            f.material3d = materialat(scene, f.nummaterial3d);
            found = f.material3d != nullptr ? found : 0;
        }
    }
    return found;
}

int32_t zt_geom_getnbmesh(const zt_tgeom* geom) { return geom != nullptr ? geom->nbmesh : 0; }

zt_tgeommesh* zt_geom_getindexedmesh(zt_tgeom* geom, int32_t index)
{
    return geom != nullptr && index >= 0 && index < geom->nbmesh ? &geom->mesh[index] : nullptr;
}

zt_tobj3d* zt_geom_meshgetobj3d(const zt_tgeommesh* mesh) { return mesh != nullptr ? mesh->obj3d : nullptr; }
int32_t zt_geom_meshgetnbface(const zt_tgeommesh* mesh) { return mesh != nullptr ? mesh->nbface : 0; }
int32_t zt_geom_meshgetnbtriangle(const zt_tgeommesh* mesh) { return mesh != nullptr ? mesh->nbtriangle : 0; }
int32_t zt_geom_meshgetnbfacelist(const zt_tgeommesh* mesh) { return mesh != nullptr ? mesh->nbfacelist : 0; }

zt_tgeomfacelist* zt_geom_meshgetindexedfacelist(zt_tgeommesh* mesh, int32_t index)
{
    return mesh != nullptr && index >= 0 && index < mesh->nbfacelist ? &mesh->facelist[index] : nullptr;
}

zt_tgeomfacelist* zt_geom_getnextfacelist(zt_tgeomfacelist* facelist) { return facelist + 1; }

int32_t zt_geom_facelistgetrender(const zt_tgeomfacelist* facelist)
{
    return facelist != nullptr ? facelist->render : 0;
}

float zt_geom_facelistgetalpha(const zt_tgeomfacelist* facelist)
{
    return facelist != nullptr ? facelist->alpha : 0.0f;
}

int32_t zt_geom_facelistgetnbtriangle(const zt_tgeomfacelist* facelist)
{
    return arraycount(facelist, &zt_tgeomfacelist::nbtriangle);
}

zt_tgeomvertex* zt_geom_facelistgetindexedtriangle(zt_tgeomfacelist* facelist, int32_t index)
{
    return arraycell(facelist, &zt_tgeomfacelist::nbtriangle, &zt_tgeomfacelist::triangle, index);
}

int32_t zt_geom_facelistgetnbfan(const zt_tgeomfacelist* facelist)
{
    return arraycount(facelist, &zt_tgeomfacelist::nbfan);
}

zt_tgeomvertex* zt_geom_facelistgetindexedfan(zt_tgeomfacelist* facelist, int32_t index)
{
    return arraycell(facelist, &zt_tgeomfacelist::nbfan, &zt_tgeomfacelist::fan, index);
}

int32_t zt_geom_facelistgetnbstrip(const zt_tgeomfacelist* facelist)
{
    return arraycount(facelist, &zt_tgeomfacelist::nbstrip);
}

zt_tgeomvertex* zt_geom_facelistgetindexedstrip(zt_tgeomfacelist* facelist, int32_t index)
{
    return arraycell(facelist, &zt_tgeomfacelist::nbstrip, &zt_tgeomfacelist::strip, index);
}

int32_t zt_geom_facelistgettriangleprimitivecount(const zt_tgeomfacelist* facelist, int32_t index)
{
    return facelist != nullptr ? primitivecount(facelist->triangle, facelist->nbtriangle, index) : 0;
}

int32_t zt_geom_facelistgetfanprimitivecount(const zt_tgeomfacelist* facelist, int32_t index)
{
    return facelist != nullptr ? primitivecount(facelist->fan, facelist->nbfan, index) : 0;
}

int32_t zt_geom_facelistgetstripprimitivecount(const zt_tgeomfacelist* facelist, int32_t index)
{
    return facelist != nullptr ? primitivecount(facelist->strip, facelist->nbstrip, index) : 0;
}

void* zt_geom_facelistgettrianglepointer(const zt_tgeomfacelist* facelist)
{
    return facelist != nullptr ? facelist->trianglepointer : nullptr;
}

void zt_geom_facelistsettrianglepointer(zt_tgeomfacelist* facelist, void* pointer)
{
    if (facelist != nullptr)
        facelist->trianglepointer = pointer;
}

void zt_geom_facelistshader(const zt_tgeomfacelist* facelist)
{
    if (facelist != nullptr)
        zt_driver_render3dshader(facelist->material3d, zt_str_floattoint(facelist->alpha), facelist->render, 0);
}

int32_t zt_geom_vertexgetflag(const zt_tgeomvertex* vertex) { return vertex != nullptr ? vertex->flag : 0; }
int32_t zt_geom_vertexgetchannel(const zt_tgeomvertex* vertex) { return vertex != nullptr ? vertex->channel : 0; }

namespace {
void copythree(const zt_tgeomvertex* vertex, const float zt_tgeomvertex::*const fields[3], float* out[3])
{
    for (int i = 0; i < 3; i++)
        if (out[i] != nullptr)
            *out[i] = vertex != nullptr ? vertex->*fields[i] : 0.0f;
}
} // namespace

void zt_geom_vertexgetpos(const zt_tgeomvertex* vertex, float* x, float* y, float* z)
{
    static const float zt_tgeomvertex::*const fields[3] = {&zt_tgeomvertex::x, &zt_tgeomvertex::y, &zt_tgeomvertex::z};
    float* out[3] = {x, y, z};
    copythree(vertex, fields, out);
}

void zt_geom_vertexgetcolor(const zt_tgeomvertex* vertex, float* r, float* g, float* b)
{
    static const float zt_tgeomvertex::*const fields[3] = {&zt_tgeomvertex::r, &zt_tgeomvertex::g, &zt_tgeomvertex::b};
    float* out[3] = {r, g, b};
    copythree(vertex, fields, out);
}

void zt_geom_vertexgetcoordmap(const zt_tgeomvertex* vertex, float* u, float* v)
{
    if (u != nullptr)
        *u = vertex != nullptr ? vertex->u : 0.0f;
    if (v != nullptr)
        *v = vertex != nullptr ? vertex->v : 0.0f;
}

float* zt_geom_vertexgetpospointer(const zt_tgeommesh* mesh, const zt_tgeomvertex* vertex)
{
    if (cornerof(mesh, vertex) == nullptr)
        return nullptr;
    const zt_tobj3d* obj = mesh->obj3d;
    if (obj->pointdst3d == nullptr || vertex->point < 0 || vertex->point >= obj->nbpointdst)
        return nullptr;
    return &obj->pointdst3d[vertex->point].x;
}

uint8_t* zt_geom_vertexgetfacecolorpointer(const zt_tgeommesh* mesh, const zt_tgeomvertex* vertex)
{
    return cornerof(mesh, vertex) != nullptr ? mesh->obj3d->face[vertex->face].color[0] : nullptr;
}

uint8_t* zt_geom_vertexgetcolorpointer(const zt_tgeommesh* mesh, const zt_tgeomvertex* vertex)
{
    zt_tobj3dpointface* corner = cornerof(mesh, vertex);
    return corner != nullptr ? corner->colordst : nullptr;
}

float* zt_geom_vertexgetcoordmappointer(const zt_tgeommesh* mesh, const zt_tgeomvertex* vertex)
{
    zt_tobj3dpointface* corner = cornerof(mesh, vertex);
    return corner != nullptr ? corner->u : nullptr;
}
