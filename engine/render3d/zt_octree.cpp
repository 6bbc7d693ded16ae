#include "engine/render3d/zt_octree.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <deque>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_quindralversion.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filechunck.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/script/zt_vekbindtemplates.hpp"

namespace {
constexpr const char kFile[] = "zt_octree.cpp";
constexpr int kErrorColour = 0x8000;
constexpr int kOldestVersion = 256;
// Files from this version on store three half sizes per node, older ones a single one.
constexpr int kThreeSizeVersion = 6224;
constexpr int kOldNodeBytes = 32;
constexpr int kNodeBytes = 40;
constexpr int kIndexBytes = 4;
// A build halves the largest half size while it stays at least the (positive) minimum size:
// a finite float falls below the smallest positive float in fewer halvings than this. Files
// with more levels are refused, which also bounds the depth of the walks.
constexpr int32_t kMaxLevel = 280;
constexpr float kEnlarge = 0.5f;
// A child no smaller than its parent within this length keeps its items with the parent.
constexpr float kSameSize = 0.5f;
constexpr int kCandidates = 24;
// The share of the magnitudes involved within which two lengths count as equal.
constexpr float kRoundoff = 1.0f / 65536.0f;

struct tbox
{
    float c[3];
    float h[3];
};

struct towner
{
    zt_toctreeinsert insert;
    void* owner;
};

float length3(const float* v) { return std::sqrt((v[0] * v[0] + v[1] * v[1]) + v[2] * v[2]); }

void setbox(zt_toctreenode& node, const tbox& box)
{
    node.x = box.c[0];
    node.y = box.c[1];
    node.z = box.c[2];
    node.sizex = box.h[0];
    node.sizey = box.h[1];
    node.sizez = box.h[2];
}

// Mode 0 of the owner's callback on a box, from item *index on: the item or null, with its reach
// per axis and the length of that reach.
void* search(const towner& w, const tbox& box, int32_t* index, float* reach, float* radius)
{
    std::copy(box.h, box.h + 3, reach);
    *radius = length3(box.h);
    return w.insert(&reach[0], &reach[1], &reach[2], radius, index, w.owner, ZT_OCTREE_SEARCH, box.c[0], box.c[1],
                    box.c[2]);
}

// Whether the item of that index is the first one the box holds from it on.
bool holds(const towner& w, const tbox& box, int32_t index, float* radius)
{
    float reach[3];
    int32_t found = index;
    return search(w, box, &found, reach, radius) != nullptr && found == index;
}

void appenditem(int32_t* count, zt_toctreeitem** items, int32_t index, void* item)
{
    if (zt_toctreeitem* entry = zt_array_insertcell(count, items, *count, kFile, __LINE__))
        *entry = {index, item};
}

void freenode(zt_toctreenode& node)
{
    zt_array_free(&node.nbchild, &node.child, kFile, __LINE__);
    zt_array_free(&node.nbinclude, &node.include, kFile, __LINE__);
}

// Frees every node's lists, each block once: the nodes of a built tree that split alike hold one
// block of items between them.
void freenodes(zt_toctree* octree)
{
    std::unordered_set<const zt_toctreeitem*> freed;
    for (int32_t n = 0; n < octree->nbnode; n++) {
        zt_toctreenode& node = octree->node[n];
        if (node.include != nullptr && !freed.insert(node.include).second) {
            node.include = nullptr;
            node.nbinclude = 0;
        }
        freenode(node);
    }
}

// Before node n's items change: a block that another node holds too is replaced by a copy of n's
// own.
void ownitems(zt_toctree* octree, int32_t n)
{
    zt_toctreenode& node = octree->node[n];
    if (node.include == nullptr)
        return;
    for (int32_t m = 0; m < octree->nbnode; m++)
        if (m != n && octree->node[m].include == node.include) {
            node.include = static_cast<zt_toctreeitem*>(zt_mem_copyallocdebug(
                node.include, unsigned(node.nbinclude) * unsigned(sizeof(zt_toctreeitem)), kFile, __LINE__));
            return;
        }
}

zt_toctree* newheader()
{
    return static_cast<zt_toctree*>(zt_mem_clearallocdebug(sizeof(zt_toctree), kFile, __LINE__));
}

void resolvechildren(zt_toctree* octree)
{
    for (int32_t n = 0; n < octree->nbnode; n++) {
        zt_toctreenode& node = octree->node[n];
        for (int32_t k = 0; k < node.nbchild; k++) {
            zt_toctreechild& child = node.child[k];
            child.node = child.index >= 0 && child.index < octree->nbnode ? &octree->node[child.index] : nullptr;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Building.

// How many times the largest half size halves while it stays at least the minimum size.
int32_t countlevels(const float* h, float minsize)
{
    float s = std::max(std::max(h[0], h[1]), h[2]);
    int32_t levels = 0;
    while (s >= minsize && levels < kMaxLevel) {
        s *= 0.5f;
        levels++;
    }
    return levels;
}

// A distinct node while the tree is built: nodes of the tree that split alike share one (see
// tsplit). The build keeps them and their lists on the host and makes the engine's blocks once
// the tree is done: the lists grow and shrink as items move down, and the engine's allocator,
// which looks for a freed block's neighbours among the blocks around it, would search long
// through the blocks of a large tree.
struct tnode
{
    int32_t level = 0;
    tbox box = {};
    float radius = 0.0f;
    std::vector<int32_t> child;
    std::vector<zt_toctreeitem> include;
    int32_t splitas = -1; // once its level is split: the node whose split it has (itself or one
                          // with the same box and items)
    int32_t lost = 0;     // items its children lost to rounding when it split
};

// The distinct nodes by index; node 0 is the root. Nodes keep their addresses as others are
// appended.
using tnodes = std::deque<tnode>;

// Calls the callback in mode 0 from item 0 on, then from the item after each answer, until it
// answers null; found gets every answer with its reach and radius. The callback's indices only
// grow, so the scan ends.
template <typename Found>
void scanitems(const towner& w, const tbox& box, Found found)
{
    for (int32_t from = 0;;) {
        int32_t index = from;
        float reach[3];
        float radius = 0.0f;
        void* item = search(w, box, &index, reach, &radius);
        if (item == nullptr || index < from)
            return;
        found(index, item, reach, radius);
        if (index == INT32_MAX)
            return;
        from = index + 1;
    }
}

// The root collects every item of its box; its half sizes shrink to the items' largest reach.
// Answers the reach of each item from the root's centre, three floats an item.
std::vector<float> collectroot(tnode& root, const towner& w)
{
    const float boxradius = length3(root.box.h);
    float reach[3] = {0.0f, 0.0f, 0.0f};
    std::vector<float> reaches;
    scanitems(w, root.box, [&](int32_t index, void* item, const float* r, float radius) {
        root.include.push_back({index, item});
        if (radius > root.radius)
            root.radius = std::min(radius, boxradius);
        for (int a = 0; a < 3; a++)
            reach[a] = std::max(reach[a], r[a]);
        reaches.insert(reaches.end(), r, r + 3);
    });
    for (int a = 0; a < 3; a++)
        root.box.h[a] = std::min(root.box.h[a], reach[a]);
    return reaches;
}

// How far two lengths computed from these magnitudes may differ and still count as equal: the
// owner's reach of an item and the one of the box it reports for it round differently.
float roundoff(float p, float c, float s, float h)
{
    return (((std::fabs(p) + std::fabs(c)) + std::fabs(s)) + std::fabs(h)) * kRoundoff;
}

// Whether an item's box may lie inside the box: its reach from the box centre, within rounding.
bool mayhold(const tbox& box, const tbox& item)
{
    for (int a = 0; a < 3; a++) {
        const float reach = std::fabs(item.c[a] - box.c[a]) + item.h[a];
        if (!(reach <= box.h[a] + roundoff(item.c[a], box.c[a], item.h[a], box.h[a])))
            return false;
    }
    return true;
}

// The boxes the owner reports for the root's items (position and size) by item index, in the
// root's order. The owner's search runs on past an item outside the box asked about, so a box
// passes over the items whose boxes cannot lie inside it without asking. The boxes are kept only
// when they give the reach the owner answered for every item from the root's centre, within
// rounding; otherwise there are none and every item is asked about.
struct titemboxes
{
    std::vector<int32_t> index;
    std::vector<tbox> box;
};

// Modes 1 and 2 of the owner's callback, asked with the node's centre: the item's position and
// size; false when the owner answers null.
bool itembox(const towner& w, const tnode& node, int32_t item, tbox* b)
{
    float radius = 0.0f;
    const float* c = node.box.c;
    int32_t index = item;
    if (w.insert(&b->c[0], &b->c[1], &b->c[2], &radius, &index, w.owner, ZT_OCTREE_POSITION, c[0], c[1], c[2]) ==
        nullptr)
        return false;
    index = item;
    return w.insert(&b->h[0], &b->h[1], &b->h[2], &radius, &index, w.owner, ZT_OCTREE_SIZE, c[0], c[1], c[2]) !=
           nullptr;
}

titemboxes itemboxes(const tnode& root, const towner& w, const std::vector<float>& reaches)
{
    titemboxes boxes;
    const float* centre = root.box.c;
    for (size_t k = 0; k < root.include.size(); k++) {
        tbox b;
        if (!itembox(w, root, root.include[k].index, &b))
            return {};
        for (int a = 0; a < 3; a++) {
            const float reach = std::fabs(b.c[a] - centre[a]) + b.h[a];
            if (!(std::fabs(reach - reaches[3 * k + size_t(a)]) <= roundoff(b.c[a], centre[a], b.h[a], reach)))
                return {};
        }
        boxes.index.push_back(root.include[k].index);
        boxes.box.push_back(b);
    }
    return boxes;
}

// The item boxes of the node's items, in the node's order; nulls without boxes.
std::vector<const tbox*> boxesof(const tnode& node, const titemboxes& boxes)
{
    std::vector<const tbox*> out(node.include.size(), nullptr);
    for (size_t k = 0; k < node.include.size() && !boxes.index.empty(); k++) {
        const auto at = std::lower_bound(boxes.index.begin(), boxes.index.end(), node.include[k].index);
        if (at != boxes.index.end() && *at == node.include[k].index)
            out[k] = &boxes.box[size_t(at - boxes.index.begin())];
    }
    return out;
}

// The 24 candidate boxes around a node: the 8 octants, the centred box, the 6 face-centred boxes
// and the 9 slabs.
void candidates(const tbox& n, tbox* out)
{
    tbox half = n;
    for (float& h : half.h)
        h *= 0.5f;
    int k = 0;
    for (int sx = -1; sx <= 1; sx += 2)
        for (int sy = -1; sy <= 1; sy += 2)
            for (int sz = -1; sz <= 1; sz += 2) {
                out[k] = half;
                const int sign[3] = {sx, sy, sz};
                for (int a = 0; a < 3; a++)
                    out[k].c[a] += static_cast<float>(sign[a]) * half.h[a];
                k++;
            }
    out[k++] = half;
    for (int a = 0; a < 3; a++)
        for (int sign = 1; sign >= -1; sign -= 2) {
            out[k] = half;
            out[k++].c[a] += static_cast<float>(sign) * half.h[a];
        }
    for (int a = 0; a < 3; a++)
        for (int sign = -1; sign <= 1; sign++) {
            out[k] = n;
            out[k].h[a] = half.h[a];
            out[k++].c[a] += static_cast<float>(sign) * half.h[a];
        }
}

// The parent's items that the box holds, in the parent's order. The parent lists its items by
// growing index and the callback answers the first item from an index on that the box holds, so
// one answer settles every parent item up to it: those before it lie outside, it lies inside.
// Items whose boxes cannot lie inside are not asked about.
void collect(const tnode& parent, const towner& w, const tbox& box, const std::vector<const tbox*>& boxes,
             std::vector<zt_toctreeitem>* held)
{
    held->clear();
    const std::vector<zt_toctreeitem>& items = parent.include;
    for (size_t k = 0; k < items.size();) {
        if (boxes[k] != nullptr && !mayhold(box, *boxes[k])) {
            k++;
            continue;
        }
        const int32_t from = items[k].index;
        int32_t found = from;
        float reach[3];
        float radius = 0.0f;
        if (search(w, box, &found, reach, &radius) == nullptr)
            return;
        if (found < from) { // an answer out of order settles only the item asked for
            k++;
            continue;
        }
        while (k < items.size() && items[k].index < found)
            k++;
        if (k < items.size() && items[k].index == found)
            held->push_back(items[k++]);
    }
}

// Every candidate box that holds items of node n becomes a child of it holding them.
void makechildren(tnodes& nodes, const towner& w, int32_t n, const titemboxes& rootboxes)
{
    tnode& node = nodes[size_t(n)];
    tbox boxes[kCandidates];
    candidates(node.box, boxes);
    const std::vector<const tbox*> parentboxes = boxesof(node, rootboxes);
    std::vector<zt_toctreeitem> held;
    for (const tbox& box : boxes) {
        collect(node, w, box, parentboxes, &held);
        if (held.empty())
            continue;
        node.child.push_back(int32_t(nodes.size()));
        nodes.push_back({node.level + 1, box, 0.0f, {}, held});
    }
}

// The node's box becomes the box spanning its items' position +- size, enlarged by 0.5.
void fit(tnode& node, const towner& w)
{
    float lo[3] = {INFINITY, INFINITY, INFINITY};
    float hi[3] = {-INFINITY, -INFINITY, -INFINITY};
    bool any = false;
    for (const zt_toctreeitem& item : node.include) {
        tbox b;
        if (!itembox(w, node, item.index, &b))
            continue;
        any = true;
        for (int a = 0; a < 3; a++) {
            lo[a] = std::min(lo[a], b.c[a] - b.h[a]);
            hi[a] = std::max(hi[a], b.c[a] + b.h[a]);
        }
    }
    if (!any)
        return;
    for (int a = 0; a < 3; a++) {
        node.box.c[a] = (lo[a] + hi[a]) * 0.5f;
        node.box.h[a] = (hi[a] - lo[a]) * 0.5f + kEnlarge;
    }
    node.radius = length3(node.box.h);
}

// Keeps the entries of a node's include list for which keep(position) holds.
template <typename Keep>
void filterincludes(tnode& node, Keep keep)
{
    size_t kept = 0;
    for (size_t k = 0; k < node.include.size(); k++)
        if (keep(k))
            node.include[kept++] = node.include[k];
    node.include.resize(kept);
}

// An item held by several children stays only in the smallest of them: the smaller radius, at
// equal radius the smaller reach the owner reports for the item in each box, and in all that
// tie. Children list their items in their parent's order, so one cursor per child finds them.
void share(tnodes& nodes, const towner& w, int32_t n, int32_t first, int32_t count)
{
    const auto child = [&](int32_t c) -> tnode& { return nodes[size_t(first + c)]; };
    std::vector<size_t> cursor(static_cast<size_t>(count), 0);
    std::vector<std::vector<char>> drop(static_cast<size_t>(count));
    for (int32_t c = 0; c < count; c++)
        drop[size_t(c)].assign(child(c).include.size(), 0);
    std::vector<int32_t> holders;
    std::vector<float> keys;
    for (const zt_toctreeitem& item : nodes[size_t(n)].include) {
        holders.clear();
        for (int32_t c = 0; c < count; c++) {
            const size_t at = cursor[size_t(c)];
            if (at < child(c).include.size() && child(c).include[at].index == item.index)
                holders.push_back(c);
        }
        if (holders.size() > 1) {
            float best = INFINITY;
            for (int32_t c : holders)
                best = std::min(best, child(c).radius);
            keys.assign(holders.size(), INFINITY);
            float bestreport = INFINITY;
            for (size_t h = 0; h < holders.size(); h++) {
                if (child(holders[h]).radius != best)
                    continue;
                holds(w, child(holders[h]).box, item.index, &keys[h]);
                bestreport = std::min(bestreport, keys[h]);
            }
            for (size_t h = 0; h < holders.size(); h++) {
                const bool smallest = child(holders[h]).radius == best && !(keys[h] > bestreport);
                drop[size_t(holders[h])][cursor[size_t(holders[h])]] = smallest ? 0 : 1;
            }
        }
        for (int32_t c : holders)
            cursor[size_t(c)]++;
    }
    for (int32_t c = 0; c < count; c++)
        filterincludes(child(c), [&](size_t k) { return drop[size_t(c)][k] == 0; });
}

// A child as large as its parent gives its items back; a smaller one takes them from the parent.
void movedown(tnodes& nodes, int32_t n, int32_t first, int32_t count)
{
    std::unordered_set<int32_t> moved;
    tnode& node = nodes[size_t(n)];
    for (int32_t c = first; c < first + count; c++) {
        tnode& child = nodes[size_t(c)];
        const float d[3] = {node.box.h[0] - child.box.h[0], node.box.h[1] - child.box.h[1],
                            node.box.h[2] - child.box.h[2]};
        if (length3(d) <= kSameSize) {
            child.include.clear();
            continue;
        }
        for (const zt_toctreeitem& item : child.include)
            moved.insert(item.index);
    }
    filterincludes(node, [&](size_t k) { return moved.count(node.include[k].index) == 0; });
}

void warnimprecision()
{
    zt_winbox_printcolorconsol("zt_octree_new() error: Float imprecision detected!", kErrorColour);
}

// The fitted boxes must still hold their items; rounding may have cut one off. Answers how many
// were.
int32_t checkchildren(const tnodes& nodes, const towner& w, int32_t first, int32_t count)
{
    int32_t lost = 0;
    for (int32_t c = first; c < first + count; c++) {
        const tnode& child = nodes[size_t(c)];
        float radius = 0.0f;
        for (const zt_toctreeitem& item : child.include)
            if (!holds(w, child.box, item.index, &radius)) {
                warnimprecision();
                lost++;
            }
    }
    return lost;
}

// Removes every node whose subtree holds no item, renumbering the child entries (their pointers
// are cleared). Children stand after their parents, so one pass from the last node decides.
void prune(zt_toctree* octree)
{
    const int32_t count = octree->nbnode;
    std::vector<int32_t> newindex(size_t(count), -1);
    for (int32_t n = count - 1; n >= 0; n--) {
        const zt_toctreenode& node = octree->node[n];
        bool empty = node.nbinclude == 0;
        for (int32_t k = 0; k < node.nbchild && empty; k++) {
            const int32_t c = node.child[k].index;
            empty = c > n && c < count && newindex[size_t(c)] < 0;
        }
        newindex[size_t(n)] = empty ? -1 : 0;
    }
    int32_t kept = 0;
    for (int32_t n = 0; n < count; n++) {
        if (newindex[size_t(n)] < 0) {
            freenode(octree->node[n]);
            continue;
        }
        newindex[size_t(n)] = kept;
        octree->node[kept++] = octree->node[n];
    }
    for (int32_t n = 0; n < kept; n++) {
        zt_toctreenode& node = octree->node[n];
        int32_t k2 = 0;
        for (int32_t k = 0; k < node.nbchild; k++) {
            const int32_t c = node.child[k].index;
            if (c >= 0 && c < count && newindex[size_t(c)] < 0)
                continue;
            const int32_t renumbered = c >= 0 && c < count ? newindex[size_t(c)] : c;
            node.child[k2++] = {renumbered, nullptr};
        }
        zt_array_deleteblock(&node.nbchild, &node.child, k2, node.nbchild - k2, kFile, __LINE__);
    }
    zt_array_deleteblock(&octree->nbnode, &octree->node, kept, count - kept, kFile, __LINE__);
}

// Removes the children of node n (from first on, the last nodes) that hold no item: no other
// node empties. n itself keeps each of its items that no kept child took, and every other node
// held an item or had a child when n was split (only a root without items holds none, and then
// the build finds no tree either way).
void prunechildren(tnodes& nodes, int32_t n, int32_t first)
{
    std::vector<int32_t> newindex(nodes.size() - size_t(first), -1);
    int32_t kept = first;
    for (size_t c = size_t(first); c < nodes.size(); c++) {
        if (nodes[c].include.empty())
            continue;
        newindex[c - size_t(first)] = kept;
        if (size_t(kept) != c)
            nodes[size_t(kept)] = std::move(nodes[c]);
        kept++;
    }
    nodes.resize(size_t(kept));
    std::vector<int32_t>& children = nodes[size_t(n)].child;
    size_t k2 = 0;
    for (int32_t c : children)
        if (newindex[size_t(c - first)] >= 0)
            children[k2++] = newindex[size_t(c - first)];
    children.resize(k2);
}

// Splits node n into the candidate boxes that hold items and settles which node keeps each
// item. Answers how many items the fitted children lost to rounding.
int32_t subdivide(tnodes& nodes, const towner& w, int32_t n, const titemboxes& rootboxes)
{
    const int32_t first = int32_t(nodes.size());
    makechildren(nodes, w, n, rootboxes);
    const int32_t count = int32_t(nodes.size()) - first;
    if (count == 0)
        return 0;
    for (int32_t c = first; c < first + count; c++)
        fit(nodes[size_t(c)], w);
    share(nodes, w, n, first, count);
    for (int32_t c = first; c < first + count; c++)
        fit(nodes[size_t(c)], w);
    movedown(nodes, n, first, count);
    const int32_t lost = checkchildren(nodes, w, first, count);
    prunechildren(nodes, n, first);
    return lost;
}

// A node's split depends only on its box and its items: nodes of one level that have the same
// ones split the same way. On flat geometry they abound: an item on the middle plane of its
// node stays in two sibling children whose fitted boxes are the same, and their subtrees repeat
// each other down to the last level. The tree's nodes are therefore kept as references to
// distinct nodes, and a node that has the box and items of one that split shares that one's
// outcome, its children included, without asking the owner again. The splits of a level are
// found by the bit patterns of the node's box and the run of its items before it split.
struct tsplit
{
    uint32_t box[6];
    size_t first;
    size_t count;
    int32_t node;
};

struct tsplits
{
    std::vector<int32_t> items; // the runs of items
    std::unordered_multimap<uint64_t, tsplit> byhash;
};

void boxbits(const tnode& node, uint32_t* bits)
{
    std::memcpy(bits, node.box.c, sizeof node.box.c);
    std::memcpy(bits + 3, node.box.h, sizeof node.box.h);
}

uint64_t splithash(const uint32_t* bits, const tnode& node)
{
    uint64_t hash = 14695981039346656037ull;
    const auto mix = [&hash](uint32_t word) { hash = (hash ^ word) * 1099511628211ull; };
    for (int k = 0; k < 6; k++)
        mix(bits[k]);
    for (const zt_toctreeitem& item : node.include)
        mix(uint32_t(item.index));
    return hash;
}

const tsplit* findsplit(const tsplits& splits, uint64_t hash, const uint32_t* bits, const tnode& node)
{
    const auto same = [&](const tsplit& s) {
        const auto items = splits.items.begin() + ptrdiff_t(s.first);
        return std::equal(bits, bits + 6, s.box) && s.count == node.include.size() &&
               std::equal(node.include.begin(), node.include.end(), items,
                          [](const zt_toctreeitem& item, int32_t index) { return item.index == index; });
    };
    const auto [first, last] = splits.byhash.equal_range(hash);
    for (auto at = first; at != last; ++at)
        if (same(at->second))
            return &at->second;
    return nullptr;
}

void warnlost(int32_t lost)
{
    for (int32_t k = 0; k < lost; k++)
        warnimprecision();
}

// Splits distinct node n, or (splits given) lets it share the split of an earlier node of its
// level with the same box and items, whose rounding losses are reported again.
void splitnode(tnodes& nodes, int32_t n, const towner& w, const titemboxes& rootboxes, tsplits* splits)
{
    tnode& node = nodes[size_t(n)];
    if (splits != nullptr) {
        tsplit made = {};
        boxbits(node, made.box);
        const uint64_t hash = splithash(made.box, node);
        if (const tsplit* found = findsplit(*splits, hash, made.box, node)) {
            node.splitas = found->node;
            warnlost(nodes[size_t(found->node)].lost);
            return;
        }
        made.first = splits->items.size();
        made.count = node.include.size();
        for (const zt_toctreeitem& item : node.include)
            splits->items.push_back(item.index);
        made.node = n;
        splits->byhash.emplace(hash, made);
    }
    node.lost = subdivide(nodes, w, n, rootboxes);
    node.splitas = n;
}

// Splits the tree's nodes of one level in order (distinct nodes, each entry becoming the node
// that split for it) and answers the next level's, the children of each in turn. A distinct node
// met again repeats its rounding losses. Without reuse every node of the tree is a distinct node
// of its own and splits.
std::vector<int32_t> splitlevel(tnodes& nodes, std::vector<int32_t>& level, const towner& w,
                                const titemboxes& rootboxes, bool reuse)
{
    tsplits splits;
    std::vector<int32_t> next;
    for (int32_t& n : level) {
        if (nodes[size_t(n)].splitas < 0)
            splitnode(nodes, n, w, rootboxes, reuse ? &splits : nullptr);
        else
            warnlost(nodes[size_t(nodes[size_t(n)].splitas)].lost);
        n = nodes[size_t(n)].splitas;
        const std::vector<int32_t>& children = nodes[size_t(n)].child;
        next.insert(next.end(), children.begin(), children.end());
    }
    return next;
}

// A list of the built tree in a block of its own size, null when empty. As a growable array a
// list would take 32 cells, and most nodes of a large tree hold one or two items;
// zt_octree_nodeinsertinclude adopts the block as a growable array before it inserts.
template <typename T>
void exactlist(int32_t* count, T** data, const std::vector<T>& from)
{
    *data =
        from.empty() ? nullptr : static_cast<T*>(zt_mem_allocdebug(unsigned(from.size() * sizeof(T)), kFile, __LINE__));
    *count = *data != nullptr ? int32_t(from.size()) : 0;
    if (*data != nullptr)
        std::copy(from.begin(), from.end(), *data);
}

// The tree as the engine's record, levels one after the other, each node's children numbered
// in turn after the node's level, their pointers resolved; each list in a block of its own, but
// the nodes made from one distinct node hold the first one's block of items. On flat geometry a
// distinct node stands for many nodes of the tree, and the copies of its items would be most of
// the tree's memory.
zt_toctree* publish(const tnodes& nodes, const std::vector<std::vector<int32_t>>& levels, int32_t count)
{
    zt_toctree* octree = newheader();
    octree->nblevel = int32_t(levels.size()) - 1;
    zt_array_create(&octree->nbnode, &octree->node, count, kFile, __LINE__);
    std::vector<zt_toctreechild> children;
    std::vector<const zt_toctreenode*> first(nodes.size(), nullptr); // by distinct node
    int32_t n = 0;
    int32_t next = 1;
    for (const std::vector<int32_t>& level : levels)
        for (int32_t d : level) {
            const tnode& from = nodes[size_t(d)];
            zt_toctreenode& node = octree->node[n++];
            node.level = from.level;
            setbox(node, from.box);
            node.radius = from.radius;
            children.clear();
            for (size_t k = 0; k < from.child.size(); k++, next++)
                children.push_back({next, &octree->node[next]});
            exactlist(&node.nbchild, &node.child, children);
            if (const zt_toctreenode* made = first[size_t(d)]) {
                node.nbinclude = made->nbinclude;
                node.include = made->include;
                continue;
            }
            exactlist(&node.nbinclude, &node.include, from.include);
            first[size_t(d)] = &node;
        }
    return octree;
}

// Items the owner keeps outside the tree: the callback is asked without box.
void collectexcludes(zt_toctree* octree, const towner& w)
{
    for (int32_t from = 0;;) {
        int32_t index = from;
        void* item = w.insert(nullptr, nullptr, nullptr, nullptr, &index, w.owner, ZT_OCTREE_SEARCH, 0.0f, 0.0f, 0.0f);
        if (item == nullptr || index < from)
            return;
        appenditem(&octree->nbexclude, &octree->exclude, index, item);
        if (index == INT32_MAX)
            return;
        from = index + 1;
    }
}

// An item in two nodes is handed twice to every walk that reaches both: reported, not fatal.
// Built trees hold indices the owner answered, from 0 to below its item count.
void checkdoubles(const zt_toctree* octree)
{
    int32_t last = -1;
    for (int32_t n = 0; n < octree->nbnode; n++)
        for (int32_t k = 0; k < octree->node[n].nbinclude; k++)
            last = std::max(last, octree->node[n].include[k].index);
    std::vector<bool> held(size_t(last) + 1, false);
    for (int32_t n = 0; n < octree->nbnode; n++)
        for (int32_t k = 0; k < octree->node[n].nbinclude; k++) {
            const auto index = size_t(octree->node[n].include[k].index);
            if (held[index]) {
                zt_winbox_printcolorconsol("Internal error, octree redondancies error!", kErrorColour);
                return;
            }
            held[index] = true;
        }
}

// ---------------------------------------------------------------------------------------------
// Walking.

// The visitor of the walks through the callback of zt_toctreewalk.
struct tcallback
{
    zt_toctreewalk* walk;

    int box(const zt_toctreenode& n) const
    {
        return walk->test(nullptr, walk->user, n.x, n.y, n.z, n.sizex, n.sizey, n.sizez, n.radius);
    }
    int item(const zt_toctreeitem& entry, const zt_toctreenode* n) const
    {
        if (n == nullptr)
            return walk->test(entry.item, walk->user, 0.0f, 0.0f, 0.0f, -1.0f, -1.0f, -1.0f, -1.0f);
        return walk->test(entry.item, walk->user, n->x, n->y, n->z, n->sizex, n->sizey, n->sizez, n->radius);
    }
};

// ---------------------------------------------------------------------------------------------
// Reading and writing OTRE.

// The int of the child tag of the open chunk; false when it is missing or too short.
bool readintchild(int handle, int end, const char* tag, int* value)
{
    if (zt_filechunck_openread(handle, end, tag, 0) < 0)
        return false;
    const bool held = zt_filechunck_getleft(handle) >= kIndexBytes;
    if (held)
        zt_filechunck_readint(handle, value);
    zt_filechunck_close(handle);
    return held;
}

bool readitems(int handle, int32_t count, int32_t* nbitem, zt_toctreeitem** items)
{
    zt_array_create(nbitem, items, count, kFile, __LINE__);
    if (count > 0 && *items == nullptr)
        return false;
    for (int32_t k = 0; k < count; k++)
        zt_filechunck_readint(handle, &(*items)[k].index);
    return true;
}

// Children must stand after their node and inside the node array, which keeps every walk finite.
bool readchildren(int handle, int32_t n, int32_t count, const zt_toctree* octree, zt_toctreenode& node)
{
    zt_array_create(&node.nbchild, &node.child, count, kFile, __LINE__);
    if (count > 0 && node.child == nullptr)
        return false;
    for (int32_t k = 0; k < count; k++) {
        int index = -1;
        zt_filechunck_readint(handle, &index);
        if (index <= n || index >= octree->nbnode)
            return false;
        node.child[k].index = index;
    }
    return true;
}

bool readnode(int handle, int version, zt_toctree* octree, int32_t n)
{
    zt_toctreenode& node = octree->node[n];
    float* fields[] = {&node.x, &node.y, &node.z, &node.sizex};
    zt_filechunck_readint(handle, &node.level);
    for (float* f : fields)
        zt_filechunck_readfloat(handle, f);
    if (version < kThreeSizeVersion) {
        node.sizey = node.sizex;
        node.sizez = node.sizex;
    } else {
        zt_filechunck_readfloat(handle, &node.sizey);
        zt_filechunck_readfloat(handle, &node.sizez);
    }
    zt_filechunck_readfloat(handle, &node.radius);
    int children = -1;
    int includes = -1;
    zt_filechunck_readint(handle, &children);
    zt_filechunck_readint(handle, &includes);
    if (node.level < 0 || node.level > octree->nblevel || children < 0 || includes < 0 ||
        (int64_t(children) + includes) * kIndexBytes > zt_filechunck_getleft(handle))
        return false;
    return readchildren(handle, n, children, octree, node) &&
           readitems(handle, includes, &node.nbinclude, &node.include);
}

// Every child stands one level below its node, so no walk goes deeper than the level count.
bool levelsfollow(const zt_toctree* octree)
{
    for (int32_t n = 0; n < octree->nbnode; n++) {
        const zt_toctreenode& node = octree->node[n];
        for (int32_t k = 0; k < node.nbchild; k++)
            if (octree->node[node.child[k].index].level != node.level + 1)
                return false;
    }
    return true;
}

bool readnodes(int handle, int end, int version, zt_toctree* octree)
{
    if (zt_filechunck_openread(handle, end, "NODE", 0) < 0)
        return false;
    int32_t count = 0;
    bool read = zt_filechunck_readcount(handle, version < kThreeSizeVersion ? kOldNodeBytes : kNodeBytes, &count);
    if (read) {
        zt_array_create(&octree->nbnode, &octree->node, count, kFile, __LINE__);
        read = count == 0 || octree->node != nullptr;
    }
    for (int32_t n = 0; read && n < count; n++)
        read = readnode(handle, version, octree, n);
    zt_filechunck_close(handle);
    return read && levelsfollow(octree);
}

bool readexcludes(int handle, int end, zt_toctree* octree)
{
    if (zt_filechunck_openread(handle, end, "EXCL", 0) < 0)
        return false;
    int32_t count = 0;
    const bool read = zt_filechunck_readcount(handle, kIndexBytes, &count) &&
                      readitems(handle, count, &octree->nbexclude, &octree->exclude);
    zt_filechunck_close(handle);
    return read;
}

// The content of the open OTRE chunk, or null.
zt_toctree* readoctree(int handle, int end)
{
    int version = 0;
    int levels = -1;
    if (!readintchild(handle, end, "VERS", &version) || version < kOldestVersion ||
        !readintchild(handle, end, "LEVL", &levels) || levels < 0 || levels > kMaxLevel)
        return nullptr;
    zt_toctree* octree = newheader();
    octree->nblevel = levels;
    if (readnodes(handle, end, version, octree) && readexcludes(handle, end, octree))
        return octree;
    zt_octree_free(octree);
    return nullptr;
}

void writeindices(int handle, int32_t count, const zt_toctreeitem* items)
{
    for (int32_t k = 0; k < count; k++)
        zt_filechunck_writeint(handle, items[k].index);
}

void writenode(int handle, const zt_toctreenode& node)
{
    zt_filechunck_writeint(handle, node.level);
    for (float f : {node.x, node.y, node.z, node.sizex, node.sizey, node.sizez, node.radius})
        zt_filechunck_writefloat(handle, f);
    zt_filechunck_writeint(handle, node.nbchild);
    zt_filechunck_writeint(handle, node.nbinclude);
    for (int32_t k = 0; k < node.nbchild; k++)
        zt_filechunck_writeint(handle, node.child[k].index);
    writeindices(handle, node.nbinclude, node.include);
}
} // namespace

zt_toctree* zt_octree_new(zt_toctreeinsert insert, void* owner, float x, float y, float z, float sizex, float sizey,
                          float sizez, float minsize)
{
    const float centre[3] = {x, y, z};
    const float half[3] = {sizex, sizey, sizez};
    return zt_octree_build(insert, owner, centre, half, minsize, true);
}

zt_toctree* zt_octree_build(zt_toctreeinsert insert, void* owner, const float* centre, const float* half, float minsize,
                            bool reuse)
{
    // A minimum size of 0 or less would never stop the halving.
    if (insert == nullptr || !(minsize > 0.0f))
        return nullptr;
    tnodes nodes(1);
    tnode& root = nodes[0];
    for (int a = 0; a < 3; a++) {
        root.box.c[a] = centre[a];
        root.box.h[a] = half[a] + kEnlarge;
        if (!std::isfinite(root.box.c[a]) || !std::isfinite(root.box.h[a]))
            return nullptr;
    }
    const int32_t levelcount = countlevels(root.box.h, minsize);
    if (levelcount < 2)
        return nullptr;
    const towner w = {insert, owner};
    const titemboxes rootboxes = itemboxes(root, w, collectroot(root, w));
    std::vector<std::vector<int32_t>> levels = {{0}};
    size_t count = 1;
    for (int32_t level = 0; level < levelcount; level++) {
        levels.push_back(splitlevel(nodes, levels.back(), w, rootboxes, reuse));
        count += levels.back().size();
    }
    if (count < 2 || count > size_t(INT32_MAX))
        return nullptr;
    zt_toctree* octree = publish(nodes, levels, int32_t(count));
    collectexcludes(octree, w);
    if (zt_sys_getdebugmode() != 0)
        checkdoubles(octree);
    return octree;
}

zt_toctree* zt_octree_loadchunck(int handle, int end, int start)
{
    if (zt_filechunck_openread(handle, end, "OTRE", start) < 0) {
        zt_winbox_printcolorconsol("zt_octree_loadchunck() error: [OTRE] not found!", kErrorColour);
        return nullptr;
    }
    zt_toctree* octree = readoctree(handle, end);
    zt_filechunck_close(handle);
    return octree;
}

void zt_octree_savechunck(const zt_toctree* octree, int handle)
{
    zt_filechunck_openwrite(handle, "OTRE");
    if (octree != nullptr) {
        zt_filechunck_writeintchunck(handle, "VERS", zt_quindral_getversion());
        zt_filechunck_writeintchunck(handle, "LEVL", octree->nblevel);
        zt_filechunck_openwrite(handle, "NODE");
        zt_filechunck_writeint(handle, octree->nbnode);
        for (int32_t n = 0; n < octree->nbnode; n++)
            writenode(handle, octree->node[n]);
        zt_filechunck_close(handle);
        zt_filechunck_openwrite(handle, "EXCL");
        zt_filechunck_writeint(handle, octree->nbexclude);
        writeindices(handle, octree->nbexclude, octree->exclude);
        zt_filechunck_close(handle);
    }
    zt_filechunck_close(handle);
}

void zt_octree_deleteall(zt_toctree* octree)
{
    if (octree == nullptr)
        return;
    freenodes(octree);
    zt_array_free(&octree->nbnode, &octree->node, kFile, __LINE__);
    zt_array_free(&octree->nbexclude, &octree->exclude, kFile, __LINE__);
    *octree = zt_toctree{};
}

void zt_octree_drop(zt_toctree* octree)
{
    if (octree == nullptr)
        return;
    if (octree->parentclass != nullptr && octree->parentclassdelete != nullptr)
        octree->parentclassdelete(octree->parentclass);
    zt_octree_deleteall(octree);
}

void zt_octree_free(zt_toctree* octree)
{
    if (octree == nullptr)
        return;
    zt_octree_drop(octree);
    zt_mem_deallocdebug(octree, kFile, __LINE__);
}

void zt_octree_optimize(zt_toctree* octree)
{
    if (octree != nullptr)
        prune(octree);
}

zt_toctree* zt_octree_copy(const zt_toctree* octree)
{
    if (octree == nullptr)
        return nullptr;
    zt_toctree* copy = newheader();
    copy->nblevel = octree->nblevel;
    zt_array_copy(&copy->nbnode, &copy->node, octree->nbnode, octree->node, kFile, __LINE__);
    for (int32_t n = 0; n < copy->nbnode; n++) {
        zt_toctreenode& node = copy->node[n];
        const zt_toctreenode& source = octree->node[n];
        zt_array_copy(&node.nbchild, &node.child, source.nbchild, source.child, kFile, __LINE__);
        zt_array_copy(&node.nbinclude, &node.include, source.nbinclude, source.include, kFile, __LINE__);
    }
    zt_array_copy(&copy->nbexclude, &copy->exclude, octree->nbexclude, octree->exclude, kFile, __LINE__);
    return copy;
}

void zt_octree_updatepointer(zt_toctree* octree, zt_toctreeupdate update, void* owner)
{
    if (octree == nullptr || update == nullptr)
        return;
    for (int32_t n = 0; n < octree->nbnode; n++) {
        zt_toctreenode& node = octree->node[n];
        for (int32_t k = 0; k < node.nbinclude; k++)
            node.include[k].item = update(node.include[k].index, owner);
    }
    for (int32_t k = 0; k < octree->nbexclude; k++)
        octree->exclude[k].item = update(octree->exclude[k].index, owner);
    resolvechildren(octree);
}

int zt_octree_test(zt_toctree* octree, zt_toctreetest test, void* user)
{
    if (test == nullptr)
        return 0;
    zt_toctreewalk walk = {octree, test, user};
    tcallback visitor = {&walk};
    return zt_octree_visit(octree, visitor);
}

int zt_octree_testnode(zt_toctreewalk* walk, const zt_toctreenode* node)
{
    tcallback visitor = {walk};
    return zt_octreewalk::testnode(visitor, node);
}

int zt_octree_fasttestnode(zt_toctreewalk* walk, const zt_toctreenode* node)
{
    tcallback visitor = {walk};
    return zt_octreewalk::fasttestnode(visitor, node);
}

void zt_octree_nodeinsertinclude(zt_toctree* octree, int32_t node, int32_t position)
{
    if (octree == nullptr || node < 0 || node >= octree->nbnode)
        return;
    zt_toctreenode& n = octree->node[node];
    if (position < 0 || position > n.nbinclude)
        return;
    ownitems(octree, node);
    // A built tree holds its lists in blocks of their own size.
    zt_array_aquiredebug(n.nbinclude, reinterpret_cast<void**>(&n.include), sizeof(zt_toctreeitem), kFile, __LINE__);
    zt_array_insertcell(&n.nbinclude, &n.include, position, kFile, __LINE__);
    resolvechildren(octree);
}

void zt_octree_nodedeleteinclude(zt_toctree* octree, int32_t node, int32_t position)
{
    if (octree == nullptr || node < 0 || node >= octree->nbnode)
        return;
    zt_toctreenode& n = octree->node[node];
    if (position < 0 || position >= n.nbinclude)
        return;
    ownitems(octree, node);
    zt_array_deletecell(&n.nbinclude, &n.include, position, kFile, __LINE__);
    resolvechildren(octree);
}

// ---------------------------------------------------------------------------------------------
// Script bindings.

namespace {
using namespace zt_vekbindtemplates;

zt_toctree* octreearg(int line) { return zt_vek_requiredargument<zt_toctree>(0, kFile, line); }

zt_toctreenode* nodeat(zt_toctree* octree, int32_t node)
{
    return node >= 0 && node < octree->nbnode ? &octree->node[node] : nullptr;
}

zt_toctreeitem* itemat(int32_t count, zt_toctreeitem* items, int32_t position)
{
    return position >= 0 && position < count ? &items[position] : nullptr;
}

// Writes an entry's index and pointer into arguments at and at + 1; zeros for none.
void outitem(const zt_toctreeitem* item, int at)
{
    zt_vek_setargumentint(at, item != nullptr ? item->index : 0);
    zt_vek_setargumentvoid(at + 1, item != nullptr ? item->item : nullptr);
}

void setitem(zt_toctreeitem* item, int at)
{
    if (item != nullptr)
        *item = {i(at), p<void>(at + 1)};
}

// Runs body on the octree of argument 0, or reports its absence; the binding answers 0.
template <typename Body>
int withoctree(int line, Body body)
{
    if (zt_toctree* octree = octreearg(line))
        body(octree);
    return 0;
}

template <typename Body>
int withnode(int line, Body body)
{
    return withoctree(line, [&](zt_toctree* octree) { body(nodeat(octree, i(1))); });
}

int zt_goctree_getnblevel()
{
    zt_toctree* octree = octreearg(__LINE__);
    return octree != nullptr ? octree->nblevel : 0;
}

int zt_goctree_getnbnode()
{
    zt_toctree* octree = octreearg(__LINE__);
    return octree != nullptr ? octree->nbnode : 0;
}

int zt_goctree_getnbexclude()
{
    zt_toctree* octree = octreearg(__LINE__);
    return octree != nullptr ? octree->nbexclude : 0;
}

void* zt_goctree_getparentclass()
{
    zt_toctree* octree = octreearg(__LINE__);
    return octree != nullptr ? octree->parentclass : nullptr;
}

int zt_goctree_setparentclass()
{
    return withoctree(__LINE__, [](zt_toctree* octree) {
        octree->parentclass = p<void>(1);
        octree->parentclassdelete = reinterpret_cast<void (*)(void*)>(p<void>(2));
    });
}

void* zt_goctree_new()
{
    return zt_octree_new(reinterpret_cast<zt_toctreeinsert>(p<void>(7)), p<void>(8), f(0), f(1), f(2), f(3), f(4), f(5),
                         f(6));
}

void* zt_goctree_load()
{
    const zt_tvekstringargument name(0);
    return zt_filechunck_loadfile(name.text, zt_octree_loadchunck);
}

int zt_goctree_save()
{
    const zt_tvekstringargument name(1);
    return zt_filechunck_savefile(name.text, [&](int handle) { zt_octree_savechunck(p<zt_toctree>(0), handle); });
}

void* zt_goctree_loadchunck() { return zt_octree_loadchunck(i(0), i(1), i(2)); }

int zt_goctree_savechunck()
{
    zt_octree_savechunck(p<zt_toctree>(0), i(1));
    return 0;
}

int zt_goctree_free() { return withoctree(__LINE__, zt_octree_free); }
int zt_goctree_deleteall() { return withoctree(__LINE__, zt_octree_deleteall); }
int zt_goctree_optimize() { return withoctree(__LINE__, zt_octree_optimize); }

void* zt_goctree_copy()
{
    zt_toctree* octree = octreearg(__LINE__);
    return octree != nullptr ? zt_octree_copy(octree) : nullptr;
}

int zt_goctree_updatepointer()
{
    return withoctree(__LINE__, [](zt_toctree* octree) {
        zt_octree_updatepointer(octree, reinterpret_cast<zt_toctreeupdate>(p<void>(1)), p<void>(2));
    });
}

int zt_goctree_test()
{
    zt_toctree* octree = octreearg(__LINE__);
    return octree != nullptr ? zt_octree_test(octree, reinterpret_cast<zt_toctreetest>(p<void>(1)), p<void>(2)) : 0;
}

int zt_goctree_nodegetlevel()
{
    int level = 0;
    withnode(__LINE__, [&](const zt_toctreenode* node) { level = node != nullptr ? node->level : 0; });
    return level;
}

int zt_goctree_nodegetpos()
{
    return withnode(__LINE__, [](const zt_toctreenode* node) {
        zt_vek_setargumentfloat(2, node != nullptr ? node->x : 0.0f);
        zt_vek_setargumentfloat(3, node != nullptr ? node->y : 0.0f);
        zt_vek_setargumentfloat(4, node != nullptr ? node->z : 0.0f);
    });
}

int zt_goctree_nodegetsize()
{
    return withnode(__LINE__, [](const zt_toctreenode* node) {
        zt_vek_setargumentfloat(2, node != nullptr ? node->sizex : 0.0f);
        zt_vek_setargumentfloat(3, node != nullptr ? node->sizey : 0.0f);
        zt_vek_setargumentfloat(4, node != nullptr ? node->sizez : 0.0f);
    });
}

float zt_goctree_nodegetsphere()
{
    float radius = 0.0f;
    withnode(__LINE__, [&](const zt_toctreenode* node) { radius = node != nullptr ? node->radius : 0.0f; });
    return radius;
}

int zt_goctree_insertexclude()
{
    return withoctree(__LINE__, [](zt_toctree* octree) {
        if (i(1) >= 0 && i(1) <= octree->nbexclude)
            zt_array_insertcell(&octree->nbexclude, &octree->exclude, i(1), kFile, __LINE__);
    });
}

int zt_goctree_deleteexclude()
{
    return withoctree(__LINE__, [](zt_toctree* octree) {
        zt_array_deletecell(&octree->nbexclude, &octree->exclude, i(1), kFile, __LINE__);
    });
}

int zt_goctree_getexclude()
{
    return withoctree(__LINE__,
                      [](zt_toctree* octree) { outitem(itemat(octree->nbexclude, octree->exclude, i(1)), 2); });
}

int zt_goctree_setexclude()
{
    return withoctree(__LINE__,
                      [](zt_toctree* octree) { setitem(itemat(octree->nbexclude, octree->exclude, i(1)), 2); });
}

int zt_goctree_nodegetnbinclude()
{
    int count = 0;
    withnode(__LINE__, [&](const zt_toctreenode* node) { count = node != nullptr ? node->nbinclude : 0; });
    return count;
}

int zt_goctree_nodeinsertinclude()
{
    return withoctree(__LINE__, [](zt_toctree* octree) { zt_octree_nodeinsertinclude(octree, i(1), i(2)); });
}

int zt_goctree_nodedeleteinclude()
{
    return withoctree(__LINE__, [](zt_toctree* octree) { zt_octree_nodedeleteinclude(octree, i(1), i(2)); });
}

int zt_goctree_nodegetinclude()
{
    return withnode(__LINE__, [](zt_toctreenode* node) {
        outitem(node != nullptr ? itemat(node->nbinclude, node->include, i(2)) : nullptr, 3);
    });
}

int zt_goctree_nodesetinclude()
{
    return withoctree(__LINE__, [](zt_toctree* octree) {
        zt_toctreenode* node = nodeat(octree, i(1));
        if (node == nullptr || itemat(node->nbinclude, node->include, i(2)) == nullptr)
            return;
        ownitems(octree, i(1));
        setitem(&node->include[i(2)], 3);
    });
}
} // namespace

int zt_goctree_ginstall() { return zt_vek_ginstallbinding(zt_octree_ginstall, kFile, __LINE__); }

int zt_octree_ginstall(zt_tvek* vekclass)
{
    static const zt_tvekbinding bindings[] = {
        {"zt_octree_ginstall", zt_goctree_ginstall},
        {"zt_octree_getparentclass", zt_goctree_getparentclass},
        {"zt_octree_setparentclass", zt_goctree_setparentclass},
        {"zt_octree_new", zt_goctree_new},
        {"zt_octree_load", zt_goctree_load},
        {"zt_octree_save", zt_goctree_save},
        {"zt_octree_loadchunck", zt_goctree_loadchunck},
        {"zt_octree_savechunck", zt_goctree_savechunck},
        {"zt_octree_free", zt_goctree_free},
        {"zt_octree_deleteall", zt_goctree_deleteall},
        {"zt_octree_optimize", zt_goctree_optimize},
        {"zt_octree_copy", zt_goctree_copy},
        {"zt_octree_updatepointer", zt_goctree_updatepointer},
        {"zt_octree_test", zt_goctree_test},
        {"zt_octree_getnblevel", zt_goctree_getnblevel},
        {"zt_octree_getnbnode", zt_goctree_getnbnode},
        {"zt_octree_nodegetlevel", zt_goctree_nodegetlevel},
        {"zt_octree_nodegetpos", zt_goctree_nodegetpos},
        {"zt_octree_nodegetsize", zt_goctree_nodegetsize},
        {"zt_octree_nodegetsphere", zt_goctree_nodegetsphere},
        {"zt_octree_getnbexclude", zt_goctree_getnbexclude},
        {"zt_octree_insertexclude", zt_goctree_insertexclude},
        {"zt_octree_deleteexclude", zt_goctree_deleteexclude},
        {"zt_octree_getexclude", zt_goctree_getexclude},
        {"zt_octree_setexclude", zt_goctree_setexclude},
        {"zt_octree_nodegetnbinclude", zt_goctree_nodegetnbinclude},
        {"zt_octree_nodeinsertinclude", zt_goctree_nodeinsertinclude},
        {"zt_octree_nodedeleteinclude", zt_goctree_nodedeleteinclude},
        {"zt_octree_nodegetinclude", zt_goctree_nodegetinclude},
        {"zt_octree_nodesetinclude", zt_goctree_nodesetinclude},
    };
    zt_vek_registerbindings(vekclass, bindings);
    return 0;
}
