/*
 * Calls the octree's script bindings by name and compares their results with the fields of the
 * zt_toctree behind them. Arguments are laid out with args, then a runner matching the binding's
 * return type makes the call; bindings that hand back several values write them over the same
 * parameters, which are read by position from 0. The fixture builds a fresh tree for each test
 * from insertitem, which offers a single static item. Walking that tree goes through countitems,
 * and a tree loaded from a file gets its item pointer back through updateitem.
 */
#include "engine/render3d/zt_octree.hpp"

#include "engine/files/zt_file.hpp"
#include "tests/support/zt_bindtest.hpp"
#include "tests/support/zt_testenv.hpp"

namespace {

// An owner of one item, a box of half size 1 around (3, 3, 3).
int item;

// One callback answers three questions, chosen by mode. A search tests the item against the box
// with centre x, y, z and half sizes hx, hy, hz; position mode writes the item's centre to those
// three pointers, and the remaining case writes its half size.
void* insertitem(float* hx, float* hy, float* hz, float* radius, int32_t* index, void*, int32_t mode, float x, float y,
                 float z)
{
    // Index 0 is the only item, so a request for a higher index ends the enumeration.
    if (radius == nullptr || *index > 0)
        return nullptr;
    const float c[3] = {x, y, z};
    float* h[3] = {hx, hy, hz};
    for (int a = 0; a < 3; a++) {
        // Distance from the box centre to the item's far side. From centre 0 it is 3 + 1 = 4,
        // which fits a half size of 8; from centre -4 it is 7 + 1 = 8, too far for a half size of
        // 4.
        const float reach = (c[a] > 3.0f ? c[a] - 3.0f : 3.0f - c[a]) + 1.0f;
        // The item must lie wholly inside the box on each axis. An accepted axis then shrinks to
        // its reach, so 8 becomes 4 in the example; axes handled before a refusal stay shrunk.
        if (mode == ZT_OCTREE_SEARCH && reach > *h[a])
            return nullptr;
        *h[a] = mode == ZT_OCTREE_SEARCH ? reach : mode == ZT_OCTREE_POSITION ? 3.0f : 1.0f;
    }
    *radius = 1.0f;
    *index = 0;
    return &item;
}

// Index 0 is what insertitem gave the item, so it maps back to the same address; other indices
// resolve to null.
void* updateitem(int32_t index, void*) { return index == 0 ? &item : nullptr; }

// The user pointer must address an int, which counts the calls that carry an item.
int countitems(void* found, void* user, float, float, float, float, float, float, float)
{
    if (found != nullptr)
        ++*static_cast<int*>(user);
    return 0;
}

class OctreeBind : public ZtBindTest
{
protected:
    // The base fixture is set up before any binding is run. A failed build leaves octree null, so
    // tests that read its fields assert on it first.
    void SetUp() override
    {
        ZtBindTest::SetUp();
        zt_octree_ginstall(nullptr);
        args(0.0f, 0.0f, 0.0f, 8.0f, 8.0f, 8.0f, 1.0f, reinterpret_cast<const void*>(insertitem),
             static_cast<const void*>(nullptr));
        octree = static_cast<zt_toctree*>(runvoid("zt_octree_new"));
    }
    // The octree goes before the base fixture is torn down, the reverse of SetUp.
    void TearDown() override
    {
        zt_octree_free(octree);
        ZtBindTest::TearDown();
    }
    zt_toctree* octree = nullptr;
    zt_testfolder disc;
};

TEST_F(OctreeBind, PublishesItsBindings)
{
    constexpr int I = ZT_VEK_TYPEINT;
    constexpr int F = ZT_VEK_TYPEFLOAT;
    constexpr int P = ZT_VEK_TYPEPOINTER;
    checkinstall(zt_octree_ginstall,
                 {{"zt_octree_ginstall", I},        {"zt_octree_getparentclass", P},    {"zt_octree_setparentclass", I},
                  {"zt_octree_new", P},             {"zt_octree_load", P},              {"zt_octree_save", I},
                  {"zt_octree_loadchunck", P},      {"zt_octree_savechunck", I},        {"zt_octree_free", I},
                  {"zt_octree_deleteall", I},       {"zt_octree_optimize", I},          {"zt_octree_copy", P},
                  {"zt_octree_updatepointer", I},   {"zt_octree_test", I},              {"zt_octree_getnblevel", I},
                  {"zt_octree_getnbnode", I},       {"zt_octree_nodegetlevel", I},      {"zt_octree_nodegetpos", I},
                  {"zt_octree_nodegetsize", I},     {"zt_octree_nodegetsphere", F},     {"zt_octree_getnbexclude", I},
                  {"zt_octree_insertexclude", I},   {"zt_octree_deleteexclude", I},     {"zt_octree_getexclude", I},
                  {"zt_octree_setexclude", I},      {"zt_octree_nodegetnbinclude", I},  {"zt_octree_nodeinsertinclude", I},
                  {"zt_octree_nodedeleteinclude", I}, {"zt_octree_nodegetinclude", I}, {"zt_octree_nodesetinclude", I}});
}

TEST_F(OctreeBind, ScriptsBuildReadAndWalkOctrees)
{
    ASSERT_NE(octree, nullptr);
    args(static_cast<const void*>(octree));
    EXPECT_EQ(runint("zt_octree_getnblevel"), octree->nblevel);
    EXPECT_EQ(runint("zt_octree_getnbnode"), octree->nbnode);
    const zt_toctreenode& last = octree->node[octree->nbnode - 1];
    // These arguments serve all the node calls below. Slots 2 to 4 are outputs, so the size in
    // slot 2 has to be read before nodegetpos overwrites it.
    args(static_cast<const void*>(octree), octree->nbnode - 1, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(runint("zt_octree_nodegetsize"), 0);
    EXPECT_EQ(zt_plugin_callbackgetfloatparameter(2), last.sizex);
    EXPECT_EQ(runint("zt_octree_nodegetpos"), 0);
    EXPECT_EQ(zt_plugin_callbackgetfloatparameter(3), last.y);
    EXPECT_EQ(runfloat("zt_octree_nodegetsphere"), last.radius);
    EXPECT_EQ(runint("zt_octree_nodegetlevel"), last.level);
    EXPECT_EQ(runint("zt_octree_nodegetnbinclude"), last.nbinclude);

    int found = 0;
    args(static_cast<const void*>(octree), reinterpret_cast<const void*>(countitems), static_cast<const void*>(&found));
    EXPECT_EQ(runint("zt_octree_test"), 0);
    EXPECT_GT(found, 0);

    // Excludes: an empty entry inserted, set, read back, deleted.
    args(static_cast<const void*>(octree), 0);
    EXPECT_EQ(runint("zt_octree_insertexclude"), 0);
    args(static_cast<const void*>(octree), 0, 5, static_cast<const void*>(&item));
    EXPECT_EQ(runint("zt_octree_setexclude"), 0);
    // Clears slots 2 and 3 so that the 5 and the item address can only come from the octree, not
    // from the preceding set call.
    args(static_cast<const void*>(octree), 0, 0, static_cast<const void*>(nullptr));
    EXPECT_EQ(runint("zt_octree_getexclude"), 0);
    EXPECT_EQ(zt_plugin_callbackgetintparameter(2), 5);
    EXPECT_EQ(zt_plugin_callbackgetvoidparameter(3), &item);
    args(static_cast<const void*>(octree), 0);
    EXPECT_EQ(runint("zt_octree_deleteexclude"), 0);
    EXPECT_EQ(octree->nbexclude, 0);

    // A saved file loads as an unresolved octree; updatepointer resolves it.
    args(static_cast<const void*>(octree), "tree.otr");
    EXPECT_EQ(runint("zt_octree_save"), 0);
    args("tree.otr");
    auto* loaded = static_cast<zt_toctree*>(runvoid("zt_octree_load"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->nbnode, octree->nbnode);
    args(static_cast<const void*>(loaded), reinterpret_cast<const void*>(updateitem), static_cast<const void*>(nullptr));
    EXPECT_EQ(runint("zt_octree_updatepointer"), 0);
    // The pointer is resolved through the saved index 0. The check needs the last node to hold an
    // entry.
    EXPECT_EQ(loaded->node[loaded->nbnode - 1].include[0].item, &item);
    args(static_cast<const void*>(loaded));
    // The loaded tree is separate from the fixture's, so TearDown does not free it.
    EXPECT_EQ(runint("zt_octree_free"), 0);
    args("missing.otr");
    EXPECT_EQ(runvoid("zt_octree_load"), nullptr);
}

// Node and entry indices outside the tree read zeros and write nothing.
TEST_F(OctreeBind, IndicesOutsideReadZeros)
{
    ASSERT_NE(octree, nullptr);
    // The two values just outside the valid range of 0 to nbnode - 1.
    for (int node : {-1, octree->nbnode}) {
        // The outputs start at 7 so that a zero proves the binding wrote it.
        args(static_cast<const void*>(octree), node, 7.0f, 7.0f, 7.0f);
        EXPECT_EQ(runint("zt_octree_nodegetpos"), 0);
        EXPECT_EQ(zt_plugin_callbackgetfloatparameter(2), 0.0f);
        EXPECT_EQ(zt_plugin_callbackgetfloatparameter(4), 0.0f);
        EXPECT_EQ(runfloat("zt_octree_nodegetsphere"), 0.0f);
        EXPECT_EQ(runint("zt_octree_nodegetnbinclude"), 0);
        // The same arguments serve the set and the get: 9 and the item address are first the
        // values to store, then the leftovers that the get must replace with 0 and null.
        args(static_cast<const void*>(octree), node, 0, 9, static_cast<const void*>(&item));
        EXPECT_EQ(runint("zt_octree_nodesetinclude"), 0);
        EXPECT_EQ(runint("zt_octree_nodegetinclude"), 0);
        EXPECT_EQ(zt_plugin_callbackgetintparameter(3), 0);
        EXPECT_EQ(zt_plugin_callbackgetvoidparameter(4), nullptr);
    }
    // Here the node is valid and only the entry index, 99, is out of range.
    args(static_cast<const void*>(octree), 0, 99, 9, static_cast<const void*>(&item));
    EXPECT_EQ(runint("zt_octree_nodesetinclude"), 0);
    // With no excludes present, position 3 is past the end for both setting and inserting, so the
    // count stays 0.
    args(static_cast<const void*>(octree), 3, 9, static_cast<const void*>(&item));
    EXPECT_EQ(runint("zt_octree_setexclude"), 0);
    EXPECT_EQ(runint("zt_octree_insertexclude"), 0);
    EXPECT_EQ(octree->nbexclude, 0);
    // A bad index is tolerated silently, unlike a null octree, which is reported.
    EXPECT_FALSE(reported("zt_octree.cpp"));
}

// Tied children of the built tree hold one block of the item between them: a script that sets
// one node's entry leaves the others' as they were.
TEST_F(OctreeBind, SettingAnEntryOfSharedItemsChangesOneNode)
{
    ASSERT_NE(octree, nullptr);
    // Counts the nodes whose include pointer is this very block; equal contents in another block
    // do not count.
    const auto holders = [this](const zt_toctreeitem* block) {
        int count = 0;
        for (int32_t n = 0; n < octree->nbnode; n++)
            count += octree->node[n].include == block ? 1 : 0;
        return count;
    };
    int32_t a = 0;
    // The bound is tested before the node is read, and nodes without entries are passed over
    // before their pointers are compared.
    while (a < octree->nbnode && (octree->node[a].nbinclude == 0 || holders(octree->node[a].include) < 2))
        a++;
    ASSERT_LT(a, octree->nbnode) << "a block held by two nodes";
    const zt_toctreeitem* block = octree->node[a].include;
    // Copied by value, since block points at the live entries and could not reveal a change to
    // itself.
    const zt_toctreeitem before = block[0];
    args(static_cast<const void*>(octree), a, 0, 9, static_cast<const void*>(nullptr));
    EXPECT_EQ(runint("zt_octree_nodesetinclude"), 0);
    EXPECT_EQ(octree->node[a].include[0].index, 9);
    EXPECT_EQ(octree->node[a].include[0].item, nullptr);
    // The node must have moved to a block of its own. The old one can still be read below because
    // at least one other node held it.
    EXPECT_NE(octree->node[a].include, block);
    EXPECT_EQ(block[0].index, before.index);
    EXPECT_EQ(block[0].item, before.item);
}

// Covers each return type: the loop takes bindings run as int, and the float and pointer ones
// follow with their own empty results.
TEST_F(OctreeBind, NullOctreesAreReported)
{
    for (const char* name : {"zt_octree_getnbnode", "zt_octree_nodegetpos", "zt_octree_free", "zt_octree_test",
                             "zt_octree_nodegetinclude", "zt_octree_setparentclass", "zt_octree_ginstall"}) {
        args(static_cast<const void*>(nullptr), 0, 0, 0, 0);
        EXPECT_EQ(runint(name), 0) << name;
        EXPECT_TRUE(reported("zt_octree.cpp")) << name;
    }
    args(static_cast<const void*>(nullptr), 0);
    EXPECT_EQ(runfloat("zt_octree_nodegetsphere"), 0.0f);
    EXPECT_TRUE(reported("zt_octree.cpp"));
    EXPECT_EQ(runvoid("zt_octree_copy"), nullptr);
    EXPECT_TRUE(reported("zt_octree.cpp"));
}
} // namespace
