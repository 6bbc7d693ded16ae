#include "engine/render3d/zt_octree.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filechunck.hpp"
#include "engine/files/zt_filememory.hpp"
#include "tests/support/zt_chunckbytes.hpp"
#include "tests/support/zt_testenv.hpp"

namespace {
constexpr const char kFile[] = "zt_octree_test.cpp";

// An owner whose items are boxes: a centre and half extents.
struct tbox
{
    float c[3];
    float h[3];
};

struct towner
{
    std::vector<tbox> items;
    int calls = 0;
    float shift = 0.0f; // mode 1 reports the items' positions this far off along x
};

// The owner's callback: mode 0 finds the first item from *index on that lies inside the box and
// reports how far it reaches from the box centre.
void* insertbox(float* hx, float* hy, float* hz, float* radius, int32_t* index, void* owner, int32_t mode, float x,
                float y, float z)
{
    auto* o = static_cast<towner*>(owner);
    o->calls++;
    if (radius == nullptr || *index < 0)
        return nullptr;
    float* half[3] = {hx, hy, hz};
    const float centre[3] = {x, y, z};
    if (mode == ZT_OCTREE_SEARCH) {
        for (int32_t i = *index; i < int32_t(o->items.size()); i++) {
            const tbox& b = o->items[size_t(i)];
            float reach[3];
            bool inside = true;
            for (int a = 0; a < 3; a++) {
                reach[a] = std::fabs(b.c[a] - centre[a]) + b.h[a];
                inside = inside && reach[a] <= *half[a];
            }
            if (!inside)
                continue;
            for (int a = 0; a < 3; a++)
                *half[a] = reach[a];
            *radius = std::sqrt((reach[0] * reach[0] + reach[1] * reach[1]) + reach[2] * reach[2]);
            *index = i;
            return &o->items[size_t(i)];
        }
        return nullptr;
    }
    if (*index >= int32_t(o->items.size()))
        return nullptr;
    const tbox& b = o->items[size_t(*index)];
    for (int a = 0; a < 3; a++)
        *half[a] = mode == ZT_OCTREE_POSITION ? b.c[a] : b.h[a];
    if (mode == ZT_OCTREE_POSITION)
        *hx += o->shift;
    if (mode == ZT_OCTREE_SIZE)
        *radius = std::sqrt((b.h[0] * b.h[0] + b.h[1] * b.h[1]) + b.h[2] * b.h[2]);
    return &o->items[size_t(*index)];
}

void* updatebox(int32_t index, void* owner)
{
    auto* o = static_cast<towner*>(owner);
    return index >= 0 && index < int32_t(o->items.size()) ? &o->items[size_t(index)] : nullptr;
}

// A walk that records the items it is handed and answers each box test with a rule.
struct twalk
{
    const towner* owner = nullptr;
    std::vector<int> items;
    int boxes = 0;
    int (*boxanswer)(twalk&, float x, float y, float z, float hx) = nullptr;
    int itemanswer = 0;
};

int testwalk(void* item, void* user, float x, float y, float z, float hx, float, float, float)
{
    auto* w = static_cast<twalk*>(user);
    if (item == nullptr) {
        w->boxes++;
        return w->boxanswer != nullptr ? w->boxanswer(*w, x, y, z, hx) : 0;
    }
    w->items.push_back(int(static_cast<const tbox*>(item) - w->owner->items.data()));
    return w->itemanswer;
}

class ZtOctreeTest : public ZtEngineTest
{
protected:
    void SetUp() override
    {
        ZtEngineTest::SetUp();
        mBlocks = zt_lowmem_getnbusedblock();
    }

    void TearDown() override
    {
        zt_octree_free(octree);
        EXPECT_EQ(zt_lowmem_getnbusedblock(), mBlocks) << "blocks left allocated";
        ZtEngineTest::TearDown();
    }

    zt_toctree* build(float half, float minsize)
    {
        return zt_octree_new(insertbox, &owner, 0.0f, 0.0f, 0.0f, half, half, half, minsize);
    }

    // A grid of small boxes filling the cube of half size 10 around the origin.
    void grid(int n)
    {
        for (int i = 0; i < n; i++)
            for (int j = 0; j < n; j++)
                for (int k = 0; k < n; k++) {
                    const float step = 20.0f / float(n);
                    owner.items.push_back({{-10.0f + step * (float(i) + 0.5f), -10.0f + step * (float(j) + 0.5f),
                                            -10.0f + step * (float(k) + 0.5f)},
                                           {step * 0.3f, step * 0.2f, step * 0.1f}});
                }
    }

    // The structure every built or loaded tree keeps: children after their node and one level
    // below, resolved; every item in some node, inside that node's box; no empty leaf.
    void checktree(const zt_toctree* o) const
    {
        std::set<int32_t> held;
        for (int32_t n = 0; n < o->nbnode; n++) {
            const zt_toctreenode& node = o->node[n];
            EXPECT_TRUE(node.nbchild > 0 || node.nbinclude > 0) << "empty leaf " << n;
            EXPECT_LE(node.level, o->nblevel);
            for (int32_t k = 0; k < node.nbchild; k++) {
                const zt_toctreechild& child = node.child[k];
                ASSERT_GT(child.index, n);
                ASSERT_LT(child.index, o->nbnode);
                EXPECT_EQ(child.node, &o->node[child.index]);
                EXPECT_EQ(o->node[child.index].level, node.level + 1);
            }
            for (int32_t k = 0; k < node.nbinclude; k++) {
                const zt_toctreeitem& item = node.include[k];
                held.insert(item.index);
                EXPECT_EQ(item.item, &owner.items[size_t(item.index)]);
                const tbox& b = owner.items[size_t(item.index)];
                const float centre[3] = {node.x, node.y, node.z};
                const float half[3] = {node.sizex, node.sizey, node.sizez};
                for (int a = 0; a < 3; a++)
                    EXPECT_LE(std::fabs(b.c[a] - centre[a]) + b.h[a], half[a]) << "item " << item.index;
            }
        }
        EXPECT_EQ(held.size(), owner.items.size()) << "every item is held";
    }

    std::vector<int> walkall(twalk& w)
    {
        w.owner = &owner;
        zt_octree_test(octree, testwalk, &w);
        std::vector<int> sorted = w.items;
        std::sort(sorted.begin(), sorted.end());
        sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
        return sorted;
    }

    // The OTRE bytes of the octree.
    static std::string save(const zt_toctree* o)
    {
        zt_filememory_directcreate("otre");
        int handle = -1;
        zt_file_open("otre", &handle, 0);
        zt_octree_savechunck(o, handle);
        zt_file_close(handle);
        void* data = nullptr;
        int size = 0;
        zt_filememory_getbuffer("otre", &data, &size);
        std::string bytes(static_cast<const char*>(data), size_t(size));
        zt_filememory_uninstall("otre");
        return bytes;
    }

    static zt_toctree* load(const std::string& bytes)
    {
        zt_filememory_directinstall("otre", bytes.data(), int(bytes.size()));
        int handle = -1;
        zt_file_open("otre", &handle, 1);
        zt_toctree* o = zt_octree_loadchunck(handle, int(bytes.size()), 0);
        zt_file_close(handle);
        zt_filememory_uninstall("otre");
        return o;
    }

    towner owner;
    zt_toctree* octree = nullptr;

private:
    int mBlocks = 0;
};

TEST_F(ZtOctreeTest, LevelsCountTheHalvingsOfTheLargestSide)
{
    owner.items.push_back({{1.0f, 1.0f, 1.0f}, {0.5f, 0.5f, 0.5f}});
    octree = build(10.0f, 1.0f);
    ASSERT_NE(octree, nullptr);
    EXPECT_EQ(octree->nblevel, 4); // 10.5 halves to 5.25, 2.625, 1.3125, 0.656...
    zt_octree_free(octree);
    octree = build(10.0f, 8.0f);
    EXPECT_EQ(octree, nullptr) << "one level only";
}

// A minimum size of 0 or less (or none at all) would halve for ever: no octree, and the owner
// is never asked.
TEST_F(ZtOctreeTest, NoMinimumSizeBuildsNone)
{
    owner.items.push_back({{1.0f, 1.0f, 1.0f}, {0.5f, 0.5f, 0.5f}});
    for (float minsize : {0.0f, -1.0f, NAN}) {
        EXPECT_EQ(build(10.0f, minsize), nullptr) << minsize;
        EXPECT_EQ(build(INFINITY, 1.0f), nullptr);
    }
    EXPECT_EQ(owner.calls, 0);
}

TEST_F(ZtOctreeTest, EmptyBoxBuildsNone)
{
    EXPECT_EQ(build(10.0f, 1.0f), nullptr);
    owner.items.push_back({{50.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}});
    EXPECT_EQ(build(10.0f, 1.0f), nullptr) << "the only item lies outside";
}

// One item: the root shrinks to it, the candidate boxes holding it become children, the item
// moves down into the smallest ones, and the root keeps nothing.
TEST_F(ZtOctreeTest, SingleItemMovesIntoTheSmallestChildren)
{
    owner.items.push_back({{5.0f, 5.0f, 5.0f}, {0.25f, 0.25f, 0.25f}});
    octree = build(10.0f, 1.0f);
    ASSERT_NE(octree, nullptr);
    checktree(octree);
    const zt_toctreenode& root = octree->node[0];
    EXPECT_EQ(root.nbinclude, 0);
    EXPECT_EQ(root.sizex, 5.25f) << "shrunk to the item's reach";
    EXPECT_GT(root.nbchild, 0);
    float smallest = INFINITY;
    for (int32_t n = 1; n < octree->nbnode; n++)
        smallest = std::min(smallest, octree->node[n].radius);
    for (int32_t n = 1; n < octree->nbnode; n++) {
        if (octree->node[n].nbinclude > 0) {
            EXPECT_EQ(octree->node[n].radius, smallest);
        }
    }
    EXPECT_EQ(octree->nbexclude, 0);
}

// An item across the root's centre fits no octant: the centred box takes it; an item reaching
// over every candidate box stays in the root.
TEST_F(ZtOctreeTest, StraddlingItemsFitTheCentredBoxOrStay)
{
    owner.items.push_back({{0.5f, -0.5f, 0.0f}, {1.0f, 1.0f, 1.0f}});
    owner.items.push_back({{0.0f, 0.0f, 0.0f}, {9.0f, 9.0f, 9.0f}});
    octree = build(10.0f, 1.0f);
    ASSERT_NE(octree, nullptr);
    checktree(octree);
    const zt_toctreenode& root = octree->node[0];
    ASSERT_EQ(root.nbinclude, 1);
    EXPECT_EQ(root.include[0].index, 1);
}

TEST_F(ZtOctreeTest, GridBuildsAConsistentTree)
{
    grid(6);
    octree = build(10.0f, 1.0f);
    ASSERT_NE(octree, nullptr);
    EXPECT_GT(octree->nbnode, 8);
    checktree(octree);
    EXPECT_FALSE(output().printed("Float imprecision"));
}

// A doubled item is reported in debug mode; the build goes on and walks hand it over twice.
TEST_F(ZtOctreeTest, DoubledItemsAreReportedNotFatal)
{
    owner.items.push_back({{5.0f, 5.0f, 5.0f}, {0.25f, 0.25f, 0.25f}});
    zt_sys_setdebugmode(1);
    octree = build(10.0f, 1.0f);
    ASSERT_NE(octree, nullptr);
    int holders = 0;
    for (int32_t n = 0; n < octree->nbnode; n++)
        holders += octree->node[n].nbinclude;
    ASSERT_GT(holders, 1) << "the tied children keep the item";
    EXPECT_TRUE(output().printed("Internal error, octree redondancies error!"));
    twalk w;
    walkall(w);
    EXPECT_EQ(int(w.items.size()), holders);
}

// A terrain of 12 x 12 squares of 1 x 1, two items a square (as the two triangles of a cell),
// their heights a wave of that amplitude. Flat, every item lies on the middle plane of its node,
// where sibling children tie.
std::vector<tbox> terrain(float wave)
{
    std::vector<tbox> items;
    for (int i = 0; i < 12; i++)
        for (int j = 0; j < 12; j++) {
            const float height = wave * std::sin(0.7f * float(i)) * std::cos(0.4f * float(j));
            for (int twice = 0; twice < 2; twice++)
                items.push_back({{float(i) + 0.5f, height, float(j) + 0.5f}, {0.5f, wave * 0.25f, 0.5f}});
        }
    return items;
}

// Nodes of a level with the same box and items split alike: the build that lets them share the
// first one's split asks the owner less and makes the same tree, node for node and entry for
// entry, with the same reports in the same order (the rounding losses of a shared split are
// reported again for every node that has it).
TEST_F(ZtOctreeTest, SharedSplitsBuildTheSameTree)
{
    struct tcase
    {
        const char* what;
        std::vector<tbox> items;
        tbox box;
        float shift;
        bool shares;
    };
    const tbox grid = {{6.0f, 0.0f, 6.0f}, {6.0f, 0.0f, 6.0f}};
    const tbox rolling = {{6.0f, 0.0f, 6.0f}, {6.0f, 0.8f, 6.0f}};
    const tcase cases[] = {
        {"flat: tied siblings", terrain(0.0f), grid, 0.0f, true},
        {"rolling", terrain(0.8f), rolling, 0.0f, false},
        {"flat, positions off: fitted children lose items", terrain(0.0f), grid, 0.75f, true},
        {"two nodes of a level with the same box and not the same items",
         {{{10.5f, 0.0f, 5.5f}, {1.0f, 0.25f, 1.0f}},
          {{10.5f, 0.0f, 5.5f}, {1.0f, 0.25f, 0.5f}},
          {{14.5f, 0.25f, 8.5f}, {1.0f, 0.0f, 1.0f}},
          {{9.5f, 0.0f, 8.5f}, {1.0f, 0.25f, 0.5f}},
          {{13.5f, 0.0f, 6.5f}, {0.5f, 0.0f, 1.0f}},
          {{13.5f, 0.0f, 15.5f}, {0.5f, 0.0f, 0.5f}}},
         {{8.0f, 0.5f, 8.0f}, {8.5f, 1.0f, 8.5f}},
         0.0f,
         false},
    };
    zt_sys_setdebugmode(1);
    for (const tcase& c : cases) {
        owner = towner{};
        owner.items = c.items;
        owner.shift = c.shift;
        output().clear();
        zt_toctree* plain = zt_octree_build(insertbox, &owner, c.box.c, c.box.h, 0.5f, false);
        const int plaincalls = owner.calls;
        const std::vector<std::string> plainlines = output().console;
        owner.calls = 0;
        output().clear();
        octree = zt_octree_build(insertbox, &owner, c.box.c, c.box.h, 0.5f, true);
        ASSERT_NE(plain, nullptr) << c.what;
        ASSERT_NE(octree, nullptr) << c.what;
        EXPECT_EQ(save(octree), save(plain)) << c.what;
        ASSERT_EQ(octree->nbnode, plain->nbnode) << c.what;
        for (int32_t n = 0; n < octree->nbnode; n++) {
            const zt_toctreenode& a = octree->node[n];
            const zt_toctreenode& b = plain->node[n];
            for (int32_t k = 0; k < a.nbinclude; k++)
                EXPECT_EQ(a.include[k].item, b.include[k].item) << c.what << " node " << n;
            for (int32_t k = 0; k < a.nbchild; k++)
                EXPECT_EQ(a.child[k].node - octree->node, b.child[k].node - plain->node) << c.what << " node " << n;
        }
        EXPECT_EQ(output().console, plainlines) << c.what;
        EXPECT_EQ(output().printed("Float imprecision detected!"), c.shift != 0.0f) << c.what;
        if (c.shares) {
            EXPECT_TRUE(output().printed("Internal error, octree redondancies error!")) << c.what;
            EXPECT_LT(owner.calls, plaincalls) << c.what;
        }
        if (c.shift == 0.0f)
            checktree(octree);
        zt_octree_free(plain);
        zt_octree_free(octree);
        octree = nullptr;
    }
}

// How many nodes of the tree hold this block of items.
int holding(const zt_toctree* o, const zt_toctreeitem* block)
{
    int count = 0;
    for (int32_t n = 0; n < o->nbnode; n++)
        count += o->node[n].include == block ? 1 : 0;
    return count;
}

// The nodes whose items are the block's, the block's entries as they were.
void expectheld(const zt_toctree* o, const zt_toctreeitem* block, const std::vector<zt_toctreeitem>& held)
{
    for (int32_t n = 0; n < o->nbnode; n++) {
        if (o->node[n].include != block)
            continue;
        ASSERT_EQ(o->node[n].nbinclude, int32_t(held.size())) << "node " << n;
        for (size_t k = 0; k < held.size(); k++)
            EXPECT_EQ(block[k].index, held[k].index) << "node " << n;
    }
}

// The nodes of a flat terrain that split alike (tied siblings, and their subtrees) hold one
// block of their items between them. Inserting or deleting an entry gives the node a block of
// its own first and leaves the others' items as they were; freeing the tree frees every block
// once (the fixture counts the blocks left).
TEST_F(ZtOctreeTest, NodesThatSplitAlikeShareTheirItems)
{
    owner.items = terrain(0.0f);
    const tbox box = {{6.0f, 0.0f, 6.0f}, {6.0f, 0.0f, 6.0f}};
    octree = zt_octree_build(insertbox, &owner, box.c, box.h, 0.5f, true);
    ASSERT_NE(octree, nullptr);
    int32_t a = 0;
    while (a < octree->nbnode && (octree->node[a].nbinclude == 0 || holding(octree, octree->node[a].include) < 3))
        a++;
    ASSERT_LT(a, octree->nbnode) << "a block held by three nodes";
    const zt_toctreeitem* block = octree->node[a].include;
    const std::vector<zt_toctreeitem> held(block, block + octree->node[a].nbinclude);
    const int holders = holding(octree, block);

    zt_octree_nodedeleteinclude(octree, a, 0);
    EXPECT_EQ(octree->node[a].nbinclude, int32_t(held.size()) - 1);
    EXPECT_EQ(holding(octree, block), holders - 1);
    expectheld(octree, block, held);

    int32_t b = 0;
    while (octree->node[b].include != block)
        b++;
    zt_octree_nodeinsertinclude(octree, b, 0);
    EXPECT_EQ(octree->node[b].nbinclude, int32_t(held.size()) + 1);
    EXPECT_EQ(octree->node[b].include[1].index, held[0].index);
    EXPECT_EQ(holding(octree, block), holders - 2);
    expectheld(octree, block, held);
    zt_lowmem_checkalldebug(kFile, __LINE__);
}

// A built tree holds each list in a block of its own size; entries inserted into it find room.
TEST_F(ZtOctreeTest, BuiltListsTakeInsertedEntries)
{
    grid(3);
    octree = build(10.0f, 1.0f);
    ASSERT_NE(octree, nullptr);
    int32_t n = 0;
    while (n < octree->nbnode && octree->node[n].nbinclude == 0)
        n++;
    ASSERT_LT(n, octree->nbnode);
    const std::vector<zt_toctreeitem> held(octree->node[n].include,
                                           octree->node[n].include + octree->node[n].nbinclude);
    for (int k = 0; k < 40; k++)
        zt_octree_nodeinsertinclude(octree, n, 0);
    zt_lowmem_checkalldebug(kFile, __LINE__);
    const zt_toctreenode& node = octree->node[n];
    ASSERT_EQ(node.nbinclude, int32_t(held.size()) + 40);
    for (int32_t k = 0; k < 40; k++)
        EXPECT_EQ(node.include[k].index, 0);
    for (size_t k = 0; k < held.size(); k++)
        EXPECT_EQ(node.include[40 + k].item, held[k].item);
}

TEST_F(ZtOctreeTest, WalkHandsOverEveryItem)
{
    grid(4);
    octree = build(10.0f, 1.0f);
    ASSERT_NE(octree, nullptr);
    twalk w;
    EXPECT_EQ(walkall(w).size(), owner.items.size());
    EXPECT_GT(w.boxes, 0);
}

// Items of a walk as a sorted list, duplicates kept.
std::vector<int> sorted(std::vector<int> items)
{
    std::sort(items.begin(), items.end());
    return items;
}

// Accepting the root's first child hands over its whole subtree without box tests; a child
// marked hidden is left out with its subtree; an item's non-zero answer ends the walk with -1,
// an exclude item's with its own answer.
TEST_F(ZtOctreeTest, AnswersAndFlagsSteerTheWalk)
{
    grid(4);
    octree = build(10.0f, 1.0f);
    ASSERT_NE(octree, nullptr);
    zt_toctreenode& root = octree->node[0];
    ASSERT_GT(root.nbchild, 1);
    twalk first;
    first.owner = &owner;
    zt_toctreewalk state = {octree, testwalk, &first};
    EXPECT_EQ(zt_octree_fasttestnode(&state, root.child[0].node), 0);
    ASSERT_FALSE(first.items.empty());
    EXPECT_EQ(first.boxes, 0);
    twalk full;
    walkall(full);

    twalk accept;
    accept.boxanswer = [](twalk& w, float, float, float, float) { return w.boxes == 1 ? 1 : 2; };
    EXPECT_EQ(walkall(accept).size(), first.items.size() + size_t(root.nbinclude));
    EXPECT_EQ(accept.boxes, root.nbchild) << "no box test below the accepted child";
    std::vector<int> expected;
    for (int32_t k = 0; k < root.nbinclude; k++)
        expected.push_back(root.include[k].index);
    expected.insert(expected.end(), first.items.begin(), first.items.end());
    EXPECT_EQ(accept.items, expected);

    root.child[0].node->flag |= ZT_OCTREE_NODESKIP;
    twalk hidden;
    walkall(hidden);
    std::vector<int> rest = sorted(full.items);
    for (int item : first.items)
        rest.erase(std::find(rest.begin(), rest.end(), item));
    EXPECT_EQ(sorted(hidden.items), rest);
    root.child[0].node->flag = 0;

    twalk stop;
    stop.itemanswer = 5;
    stop.owner = &owner;
    EXPECT_EQ(zt_octree_test(octree, testwalk, &stop), -1);
    EXPECT_EQ(stop.items.size(), 1u);

    zt_toctreeitem* exclude = zt_array_insertcell(&octree->nbexclude, &octree->exclude, 0, kFile, __LINE__);
    *exclude = {3, &owner.items[3]};
    stop.items.clear();
    EXPECT_EQ(zt_octree_test(octree, testwalk, &stop), 5);
    EXPECT_EQ(stop.items, std::vector<int>{3});
}

// Entries whose item or node is missing (an index the owner does not have, a pointer not yet
// resolved) are passed over.
TEST_F(ZtOctreeTest, WalksSkipNullEntries)
{
    grid(4);
    octree = build(10.0f, 1.0f);
    ASSERT_NE(octree, nullptr);
    twalk first;
    first.owner = &owner;
    zt_toctreewalk state = {octree, testwalk, &first};
    zt_octree_fasttestnode(&state, octree->node[0].child[0].node);
    twalk full;
    walkall(full);
    octree->node[0].child[0].node = nullptr;
    zt_toctreeitem* exclude = zt_array_insertcell(&octree->nbexclude, &octree->exclude, 0, kFile, __LINE__);
    *exclude = {999, nullptr};
    // The last node that holds its block of items alone.
    int32_t n = octree->nbnode - 1;
    while (n > 0 && (octree->node[n].nbinclude == 0 || holding(octree, octree->node[n].include) != 1))
        n--;
    const zt_toctreenode& last = octree->node[n];
    ASSERT_GT(last.nbinclude, 0);
    const int lost = last.include[0].index;
    last.include[0].item = nullptr;
    twalk partial;
    walkall(partial);
    std::vector<int> rest = sorted(full.items);
    for (int item : first.items)
        rest.erase(std::find(rest.begin(), rest.end(), item));
    if (std::find(rest.begin(), rest.end(), lost) != rest.end())
        rest.erase(std::find(rest.begin(), rest.end(), lost));
    EXPECT_EQ(sorted(partial.items), rest);
}

TEST_F(ZtOctreeTest, EmptyOctreeWalksNothing)
{
    zt_toctree empty = {};
    twalk w;
    w.owner = &owner;
    EXPECT_EQ(zt_octree_test(&empty, testwalk, &w), 0);
    EXPECT_EQ(zt_octree_test(nullptr, testwalk, &w), 0);
    EXPECT_EQ(w.boxes + int(w.items.size()), 0);
}

// Builds the bytes of an OTRE chunk: version, level count, node records and excludes.
struct totre
{
    int version = 6400;
    int levels = 2;
    std::string nodes;
    int nodecount = 0;
    std::string excludes = zt_testle32(0);

    static std::string f32(float value)
    {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, 4);
        return zt_testle32(int32_t(bits));
    }

    totre& node(int level, float half, std::vector<int> children, std::vector<int> includes)
    {
        nodes += zt_testle32(level) + f32(1.0f) + f32(2.0f) + f32(3.0f) + f32(half);
        if (version >= 6224)
            nodes += f32(half + 1.0f) + f32(half + 2.0f);
        nodes += f32(9.0f) + zt_testle32(int(children.size())) + zt_testle32(int(includes.size()));
        for (int c : children)
            nodes += zt_testle32(c);
        for (int i : includes)
            nodes += zt_testle32(i);
        nodecount++;
        return *this;
    }

    std::string bytes() const
    {
        return zt_testchunck("OTRE", zt_testchunck("VERS", zt_testle32(version)) +
                                         zt_testchunck("LEVL", zt_testle32(levels)) +
                                         zt_testchunck("NODE", zt_testle32(nodecount) + nodes) +
                                         zt_testchunck("EXCL", excludes));
    }
};

TEST_F(ZtOctreeTest, OtreRoundTripsByteForByte)
{
    grid(4);
    octree = build(10.0f, 1.0f);
    ASSERT_NE(octree, nullptr);
    zt_toctreeitem* exclude = zt_array_insertcell(&octree->nbexclude, &octree->exclude, 0, kFile, __LINE__);
    *exclude = {7, &owner.items[7]};
    const std::string bytes = save(octree);
    EXPECT_EQ(bytes.substr(0, 4), "OTRE");
    EXPECT_EQ(zt_testreadle32(bytes, zt_testfindchunck(bytes, "VERS")), 6400);
    zt_toctree* loaded = load(bytes);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(save(loaded), bytes);
    ASSERT_EQ(loaded->nbnode, octree->nbnode);
    EXPECT_EQ(loaded->node[0].include == nullptr || loaded->node[0].include[0].item == nullptr, true)
        << "items stay unresolved";
    zt_octree_updatepointer(loaded, updatebox, &owner);
    checktree(loaded);
    EXPECT_EQ(loaded->exclude[0].item, &owner.items[7]);
    zt_octree_free(loaded);

    EXPECT_EQ(save(nullptr), zt_testchunck("OTRE", ""));
}

// Before version 6224 a node stores one half size, used on every axis.
TEST_F(ZtOctreeTest, OldNodesHaveEqualHalfSizes)
{
    totre old;
    old.version = 6000;
    old.node(0, 4.0f, {1}, {}).node(1, 2.0f, {}, {0, 1});
    octree = load(old.bytes());
    ASSERT_NE(octree, nullptr);
    ASSERT_EQ(octree->nbnode, 2);
    EXPECT_EQ(octree->node[1].sizex, 2.0f);
    EXPECT_EQ(octree->node[1].sizey, 2.0f);
    EXPECT_EQ(octree->node[1].sizez, 2.0f);
    EXPECT_EQ(octree->node[1].radius, 9.0f);
    EXPECT_EQ(octree->node[0].child[0].index, 1);
    EXPECT_EQ(octree->node[1].nbinclude, 2);

    totre current;
    current.node(0, 4.0f, {}, {3});
    zt_toctree* loaded = load(current.bytes());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->node[0].sizey, 5.0f);
    EXPECT_EQ(loaded->node[0].sizez, 6.0f);
    zt_octree_free(loaded);
}

// Every count, index and level comes from the file: a table that does not hold is refused, and
// nothing read before is kept.
TEST_F(ZtOctreeTest, CorruptOtreIsRefused)
{
    struct
    {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"version below 256", [] { totre t; t.version = 255; t.node(0, 1, {}, {}); return t.bytes(); }()},
        {"negative level count", [] { totre t; t.levels = -1; t.node(0, 1, {}, {}); return t.bytes(); }()},
        {"node count beyond the chunk", [] { totre t; t.node(0, 1, {}, {}); t.nodecount = 2; return t.bytes(); }()},
        {"negative node count", [] { totre t; t.nodecount = -1; return t.bytes(); }()},
        {"huge node count", [] { totre t; t.nodecount = 0x7FFFFFFF; return t.bytes(); }()},
        {"negative child count",
         [] {
             totre t;
             t.node(0, 1, {}, {});
             t.nodes.replace(32, 4, zt_testle32(-1));
             return t.bytes();
         }()},
        {"include count beyond the chunk",
         [] {
             totre t;
             t.node(0, 1, {}, {});
             t.nodes.replace(36, 4, zt_testle32(0x40000000));
             return t.bytes();
         }()},
        {"child before its node", [] { totre t; t.node(0, 1, {1}, {}).node(1, 1, {0}, {5}); return t.bytes(); }()},
        {"child standing before its node",
         [] { totre t; t.node(1, 1, {}, {5}).node(0, 1, {0}, {}); return t.bytes(); }()},
        {"child naming itself", [] { totre t; t.node(0, 1, {0}, {}); return t.bytes(); }()},
        {"child past the nodes", [] { totre t; t.node(0, 1, {2}, {}).node(1, 1, {}, {5}); return t.bytes(); }()},
        {"child not one level down", [] { totre t; t.node(0, 1, {1}, {}).node(2, 1, {}, {5}); return t.bytes(); }()},
        {"level above the level count", [] { totre t; t.node(3, 1, {}, {}); return t.bytes(); }()},
        {"negative exclude count",
         [] {
             totre t;
             t.node(0, 1, {}, {});
             t.excludes = zt_testle32(-2);
             return t.bytes();
         }()},
        {"exclude count beyond the chunk",
         [] {
             totre t;
             t.node(0, 1, {}, {});
             t.excludes = zt_testle32(3) + zt_testle32(1);
             return t.bytes();
         }()},
        {"no NODE", zt_testchunck("OTRE", zt_testchunck("VERS", zt_testle32(6400)) +
                                              zt_testchunck("LEVL", zt_testle32(2)) +
                                              zt_testchunck("EXCL", zt_testle32(0)))},
        {"no EXCL", zt_testchunck("OTRE", zt_testchunck("VERS", zt_testle32(6400)) +
                                              zt_testchunck("LEVL", zt_testle32(2)) +
                                              zt_testchunck("NODE", zt_testle32(0)))},
        {"no LEVL", zt_testchunck("OTRE", zt_testchunck("VERS", zt_testle32(6400)))},
        {"no VERS", zt_testchunck("OTRE", "")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(load(c.bytes), nullptr) << c.what;
    EXPECT_FALSE(output().printed("[OTRE] not found"));
    EXPECT_EQ(load(zt_testchunck("OTRX", "")), nullptr);
    EXPECT_TRUE(output().printed("zt_octree_loadchunck() error: [OTRE] not found!"));
}

TEST_F(ZtOctreeTest, CopyIsDeepAndUnresolved)
{
    grid(3);
    octree = build(10.0f, 1.0f);
    ASSERT_NE(octree, nullptr);
    octree->parentclass = &owner;
    zt_toctree* copy = zt_octree_copy(octree);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parentclass, nullptr);
    EXPECT_EQ(save(copy), save(octree));
    EXPECT_NE(copy->node, octree->node);
    EXPECT_NE(copy->node[0].child, octree->node[0].child);
    EXPECT_EQ(copy->node[0].child[0].node, octree->node[0].child[0].node) << "until updatepointer";
    zt_octree_updatepointer(copy, updatebox, &owner);
    checktree(copy);
    octree->parentclass = nullptr;
    zt_octree_free(copy);
    EXPECT_EQ(zt_octree_copy(nullptr), nullptr);
}

// Nodes left without children and includes go, their parents' child entries are renumbered.
TEST_F(ZtOctreeTest, OptimizeRemovesEmptyNodes)
{
    totre t;
    t.levels = 3;
    t.node(0, 8, {1, 2, 3}, {}).node(1, 4, {4}, {}).node(1, 4, {}, {7}).node(1, 4, {5}, {}).node(2, 2, {}, {})
        .node(2, 2, {}, {8});
    octree = load(t.bytes());
    ASSERT_NE(octree, nullptr);
    zt_octree_optimize(octree);
    ASSERT_EQ(octree->nbnode, 4); // nodes 1 and 4 held nothing
    ASSERT_EQ(octree->node[0].nbchild, 2);
    EXPECT_EQ(octree->node[0].child[0].index, 1);
    EXPECT_EQ(octree->node[0].child[1].index, 2);
    EXPECT_EQ(octree->node[2].child[0].index, 3);
    EXPECT_EQ(octree->node[3].include[0].index, 8);
    owner.items.resize(10);
    zt_octree_updatepointer(octree, updatebox, &owner);
    EXPECT_EQ(octree->node[2].child[0].node, &octree->node[3]);
}

TEST_F(ZtOctreeTest, IncludeEntriesAreInsertedAndDeletedInPlace)
{
    totre t;
    t.node(0, 8, {1}, {4}).node(1, 4, {}, {5, 6});
    octree = load(t.bytes());
    ASSERT_NE(octree, nullptr);
    zt_octree_nodeinsertinclude(octree, 1, 1);
    ASSERT_EQ(octree->node[1].nbinclude, 3);
    EXPECT_EQ(octree->node[1].include[1].index, 0);
    EXPECT_EQ(octree->node[1].include[2].index, 6);
    EXPECT_EQ(octree->node[0].child[0].node, &octree->node[1]) << "child pointers resolved";
    zt_octree_nodedeleteinclude(octree, 1, 0);
    EXPECT_EQ(octree->node[1].include[0].index, 0);
    for (int32_t bad : {-1, 2})
        zt_octree_nodeinsertinclude(octree, bad, 0);
    zt_octree_nodeinsertinclude(octree, 1, 3);
    zt_octree_nodedeleteinclude(octree, 1, 2);
    zt_octree_nodedeleteinclude(octree, 5, 0);
    EXPECT_EQ(octree->node[1].nbinclude, 2);
    EXPECT_EQ(octree->node[0].nbinclude, 1);
}

// A wrapper that counts its deletions and notes how many nodes its octree still had then.
struct twrapper
{
    const zt_toctree* octree = nullptr;
    int deleted = 0;
    int32_t nodes = -1;
};

void deletewrapper(void* wrapper)
{
    auto* w = static_cast<twrapper*>(wrapper);
    w->deleted++;
    w->nodes = w->octree->nbnode;
}

// Deleting everything clears the wrapper pair without calling it; dropping calls it first,
// while the octree is still whole.
TEST_F(ZtOctreeTest, DropCallsTheWrapperBeforeDeletingAll)
{
    grid(2);
    octree = build(10.0f, 1.0f);
    ASSERT_NE(octree, nullptr);
    const int32_t nodes = octree->nbnode;
    twrapper kept = {octree};
    octree->parentclass = &kept;
    octree->parentclassdelete = deletewrapper;
    zt_toctree* other = zt_octree_copy(octree);
    twrapper cleared = {other};
    other->parentclass = &cleared;
    other->parentclassdelete = deletewrapper;
    zt_octree_deleteall(other);
    EXPECT_EQ(cleared.deleted, 0);
    EXPECT_EQ(other->nbnode + other->nbexclude + other->nblevel, 0);
    EXPECT_EQ(other->parentclass, nullptr);
    zt_octree_free(other);
    zt_octree_drop(octree);
    EXPECT_EQ(kept.deleted, 1);
    EXPECT_EQ(kept.nodes, nodes);
    EXPECT_EQ(octree->node, nullptr);
    EXPECT_EQ(octree->parentclass, nullptr);
}
} // namespace
