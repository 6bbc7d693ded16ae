/*
 * Builds small node trees and checks how they hold together: the root owns the node records, while
 * links between parents and children form a hierarchy on top of them. The fixture takes the count
 * of used engine memory blocks, makes a root, and after the test frees that root and compares the
 * count, so a leaked block fails the test that caused it. The tests insert nodes first, since only
 * inserted nodes can be linked, and read the outcome through child lists, parent pointers and node
 * indexes.
 */
#include "engine/core/zt_treenode.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_sys.hpp"
#include "tests/support/zt_testenv.hpp"

namespace {

class TreeNodeTest : public ZtEngineTest
{
protected:
    void SetUp() override
    {
        ZtEngineTest::SetUp();
        // Taken before the root exists, so the root's own memory must be gone again at the
        // comparison in TearDown.
        blocks = zt_lowmem_getnbusedblock();
        root = zt_treenode_new();
    }
    void TearDown() override
    {
        zt_treenode_free(root);
        EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks) << "the tree leaked a block";
        ZtEngineTest::TearDown();
    }
    std::vector<zt_ttreenode*> children(zt_ttreenode* node)
    {
        std::vector<zt_ttreenode*> result;
        // A child entry is a cell with the node's address at offset 0, not the node itself, hence
        // the extra read.
        for (int i = 0; i < zt_treenode_getnbchild(node); ++i)
            result.push_back(static_cast<zt_ttreenode*>(zt_sys_getvoid(zt_treenode_getchild(node, i), 0)));
        return result;
    }

    int blocks = 0;
    zt_ttreenode* root = nullptr;
};

using Nodes = std::vector<zt_ttreenode*>;

TEST_F(TreeNodeTest, InsertedNodesBelongToTheRootWithoutBeingItsChildren)
{
    zt_ttreenode* a = zt_treenode_insertnode(root);
    zt_ttreenode* b = zt_treenode_insertnode(root);
    EXPECT_EQ(a->root, root);
    EXPECT_EQ(a->parent, root);
    EXPECT_EQ(a->type, 0);
    // Insertion sets the parent pointer but adds no child entry, so the child count stays 0 while
    // the node count is 2.
    EXPECT_EQ(zt_treenode_getnbchild(root), 0);
    EXPECT_EQ(zt_treenode_getnbnode(root), 2);
    EXPECT_EQ(zt_treenode_getindexednode(root, 1), b);
    EXPECT_EQ(zt_treenode_getindexednode(root, 2), nullptr);
    EXPECT_EQ(zt_treenode_getnodeindex(b), 1);
    // The root answers 0 just as its first node does, so index 0 alone does not tell them apart.
    EXPECT_EQ(zt_treenode_getnodeindex(root), 0);
    EXPECT_EQ(zt_treenode_isparent(root, a), 1);
    EXPECT_EQ(zt_treenode_isparent(a, a), 0);
    EXPECT_EQ(zt_treenode_isparent(a, b), 0);
    EXPECT_EQ(zt_treenode_isparent(nullptr, a), 0);
    EXPECT_EQ(zt_treenode_insertnode(a), nullptr) << "only a root holds nodes";
}

TEST_F(TreeNodeTest, LinkMovesANodeUnderItsNewParent)
{
    zt_ttreenode* a = zt_treenode_insertnode(root);
    zt_ttreenode* b = zt_treenode_insertnode(root);
    zt_ttreenode* c = zt_treenode_insertnode(root);
    zt_treenode_link(a, b);
    zt_treenode_link(a, c);
    EXPECT_EQ(children(a), (Nodes{b, c}));
    EXPECT_EQ(c->parent, a);
    EXPECT_EQ(zt_treenode_isparent(a, c), 1);
    // The whole chain of ancestors counts: root is reached from c through a.
    EXPECT_EQ(zt_treenode_isparent(root, c), 1);
    zt_treenode_link(b, c);
    EXPECT_EQ(children(a), Nodes{b}) << "the old parent gives the node up";
    EXPECT_EQ(children(b), Nodes{c});
    EXPECT_EQ(zt_treenode_isparent(a, c), 1);
}

TEST_F(TreeNodeTest, LinkRefusesCyclesAndOtherTrees)
{
    zt_ttreenode* a = zt_treenode_insertnode(root);
    zt_ttreenode* b = zt_treenode_insertnode(root);
    zt_treenode_link(a, b);
    // This would close the ring a, b, a, so it must change nothing.
    zt_treenode_link(b, a);
    zt_treenode_link(a, a);
    EXPECT_EQ(a->parent, root);
    EXPECT_EQ(children(a), Nodes{b});
    EXPECT_EQ(zt_treenode_getnbchild(b), 0);

    zt_ttreenode* other = zt_treenode_new();
    zt_ttreenode* stranger = zt_treenode_insertnode(other);
    zt_treenode_link(a, stranger);
    zt_treenode_link(stranger, b);
    zt_treenode_link(a, other);
    EXPECT_EQ(stranger->parent, other);
    EXPECT_EQ(children(a), Nodes{b});
    // TearDown frees only the fixture's root; a second tree must go here or the block count is
    // off.
    zt_treenode_free(other);
}

TEST_F(TreeNodeTest, UnlinkMovesANodeUnderTheRoot)
{
    zt_ttreenode* a = zt_treenode_insertnode(root);
    zt_ttreenode* b = zt_treenode_insertnode(root);
    // b already has the root as parent and gets no child entry. Only after a link under a does the
    // same call list it among the root's children.
    zt_treenode_unlink(b);
    EXPECT_EQ(zt_treenode_getnbchild(root), 0) << "a node under the root stays as it is";
    zt_treenode_link(a, b);
    zt_treenode_unlink(b);
    EXPECT_EQ(zt_treenode_getnbchild(a), 0);
    EXPECT_EQ(children(root), Nodes{b});
    EXPECT_EQ(b->parent, root);
    zt_treenode_link(root, b);
    EXPECT_EQ(children(root), Nodes{b}) << "linking never doubles an entry";
}

TEST_F(TreeNodeTest, FreeingANodeHandsItsChildrenToItsParent)
{
    zt_ttreenode* a = zt_treenode_insertnode(root);
    zt_ttreenode* b = zt_treenode_insertnode(root);
    zt_ttreenode* c = zt_treenode_insertnode(root);
    zt_ttreenode* d = zt_treenode_insertnode(root);
    zt_treenode_link(a, b);
    zt_treenode_link(b, c);
    zt_treenode_link(b, d);
    // c and d take the place of b under a, in their old order, and four nodes become three.
    zt_treenode_free(b);
    EXPECT_EQ(zt_treenode_getnbnode(root), 3);
    EXPECT_EQ(children(a), (Nodes{c, d}));
    EXPECT_EQ(c->parent, a);
    zt_treenode_deletenode(root, zt_treenode_getnodeindex(a));
    EXPECT_EQ(children(root), (Nodes{c, d}));
    EXPECT_EQ(zt_treenode_getnbnode(root), 2);
    // With two nodes left, index 5 is out of range and is ignored.
    zt_treenode_deletenode(root, 5);
    EXPECT_EQ(zt_treenode_getnbnode(root), 2);
    zt_treenode_free(c);
    zt_treenode_free(d);
    EXPECT_EQ(root->nodes, nullptr) << "the node array goes with the last node";
    EXPECT_EQ(root->children, nullptr);
}

std::vector<void*> g_deleted;

void recorddelete(void* wrapper) { g_deleted.push_back(wrapper); }

TEST_F(TreeNodeTest, FreeingARootFreesEveryNodeAndCallsItsDeleteClass)
{
    zt_ttreenode* tree = zt_treenode_new();
    zt_ttreenode* a = zt_treenode_insertnode(tree);
    zt_ttreenode* b = zt_treenode_insertnode(tree);
    zt_treenode_insertnode(tree);
    zt_treenode_link(a, b);
    // Only the address matters: it is what the delete function must receive, exactly once.
    int wrapper = 0;
    tree->parentclass = &wrapper;
    tree->deleteclass = recorddelete;
    g_deleted.clear();
    zt_treenode_free(tree);
    EXPECT_EQ(g_deleted, std::vector<void*>{&wrapper});
    zt_treenode_free(nullptr);
}

TEST_F(TreeNodeTest, NodesComeFromBlocksOfSixteen)
{
    zt_treenode_insertnode(root);
    // The first insertion has paid for the first group, so nodes 2 to 16 must cost nothing and the
    // 17th takes two more engine blocks.
    int afterfirst = zt_lowmem_getnbusedblock();
    for (int i = 1; i < 16; ++i)
        zt_treenode_insertnode(root);
    EXPECT_EQ(zt_lowmem_getnbusedblock(), afterfirst);
    zt_treenode_insertnode(root);
    EXPECT_EQ(zt_lowmem_getnbusedblock(), afterfirst + 2);
}

} // namespace
