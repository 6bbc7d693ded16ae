/*
 * Drives the tree node functions through their script bindings, by name, as a script would reach
 * them. A test installs the bindings first; args() then sets the arguments, which stay in place
 * for the runint and runvoid calls that follow, until the next args(). The run helper has to match
 * the kind a binding is published with: runint for an int, runvoid for a pointer.
 */
#include "engine/bind/zt_treenodebind.hpp"
#include "engine/core/zt_treenode.hpp"
#include "tests/support/zt_bindtest.hpp"

namespace {

using TreeNodeBind = ZtBindTest;

// Counts the calls of deletewrapper. It has to be a global because that function is handed over as
// a bare address and can carry no state of its own.
int deleted = 0;
void deletewrapper(void*) { deleted++; }

TEST_F(TreeNodeBind, InstallPublishesEveryBindingWithItsKind)
{
    const int i = ZT_VEK_TYPEINT;
    const int p = ZT_VEK_TYPEPOINTER;
    checkinstall(zt_treenode_ginstall, {
                                           {"zt_treenode_ginstall", i},       {"zt_treenode_getparentclass", p},
                                           {"zt_treenode_setparentclass", i}, {"zt_treenode_new", p},
                                           {"zt_treenode_free", i},           {"zt_treenode_gettype", i},
                                           {"zt_treenode_settype", i},        {"zt_treenode_getpointer", p},
                                           {"zt_treenode_setpointer", i},     {"zt_treenode_insertnode", p},
                                           {"zt_treenode_deletenode", i},     {"zt_treenode_getnbnode", i},
                                           {"zt_treenode_getindexednode", p}, {"zt_treenode_getnodeindex", i},
                                           {"zt_treenode_getroot", p},        {"zt_treenode_getparent", p},
                                           {"zt_treenode_getnbchild", i},     {"zt_treenode_getchild", p},
                                           {"zt_treenode_isparent", i},       {"zt_treenode_link", i},
                                           {"zt_treenode_unlink", i},
                                       });
}

TEST_F(TreeNodeBind, TreeBuiltAndFreedThroughTheBindings)
{
    zt_treenode_ginstall(nullptr);
    auto* root = static_cast<zt_ttreenode*>(runvoid("zt_treenode_new"));
    args(root);
    void* first = runvoid("zt_treenode_insertnode");
    void* second = runvoid("zt_treenode_insertnode");
    EXPECT_EQ(runint("zt_treenode_getnbnode"), 2);
    // Nodes are indexed from 0 in the order of insertion, so index 1 is the second node;
    // zt_treenode_getnodeindex gives the same number back below.
    args(root, 1);
    EXPECT_EQ(runvoid("zt_treenode_getindexednode"), second);
    args(second);
    EXPECT_EQ(runvoid("zt_treenode_getroot"), root);
    EXPECT_EQ(runint("zt_treenode_getnodeindex"), 1);
    args(first, second);
    EXPECT_EQ(runint("zt_treenode_link"), 0);
    EXPECT_EQ(runint("zt_treenode_isparent"), 1);
    args(first, 0);
    // zt_treenode_getchild answers with the address of the slot that holds the child, not with the
    // child itself, hence the extra dereference.
    EXPECT_EQ(*static_cast<void**>(runvoid("zt_treenode_getchild")), second);
    args(second, -7);
    EXPECT_EQ(runint("zt_treenode_settype"), 0);
    args(second);
    EXPECT_EQ(runint("zt_treenode_gettype"), -7);
    static int wrapper;
    args(root, &wrapper, reinterpret_cast<void*>(deletewrapper));
    EXPECT_EQ(runint("zt_treenode_setparentclass"), 0);
    args(root);
    EXPECT_EQ(runvoid("zt_treenode_getparentclass"), &wrapper);
    // Reset just before the free, so a count of 1 proves that freeing the root called the
    // wrapper's delete function exactly once.
    deleted = 0;
    EXPECT_EQ(runint("zt_treenode_free"), 0);
    EXPECT_EQ(deleted, 1);
    EXPECT_FALSE(reported("zt_treenode.cpp"));
}

TEST_F(TreeNodeBind, NullFirstArgumentsAreReported)
{
    zt_treenode_ginstall(nullptr);
    const char* const names[] = {
        "zt_treenode_ginstall",     "zt_treenode_setparentclass", "zt_treenode_free",       "zt_treenode_gettype",
        "zt_treenode_settype",      "zt_treenode_setpointer",     "zt_treenode_deletenode", "zt_treenode_getnbnode",
        "zt_treenode_getnodeindex", "zt_treenode_getnbchild",     "zt_treenode_isparent",   "zt_treenode_link",
        "zt_treenode_unlink",
    };
    // A 0 is also what zt_treenode_link returns on success, so the return value alone proves
    // little here; the report naming zt_treenode.cpp shows that the null was caught.
    for (const char* name : names) {
        args(nullptr, 1);
        EXPECT_EQ(runint(name), 0) << name;
        EXPECT_TRUE(reported("zt_treenode.cpp")) << name;
    }
    // Pointer bindings answer a null node with nullptr and need runvoid. Together with the list
    // above this covers the installed names except zt_treenode_new, which takes no node.
    const char* const pointers[] = {"zt_treenode_getparentclass", "zt_treenode_getpointer", "zt_treenode_insertnode",
                                    "zt_treenode_getindexednode", "zt_treenode_getroot",    "zt_treenode_getparent",
                                    "zt_treenode_getchild"};
    for (const char* name : pointers) {
        args(nullptr, 0);
        EXPECT_EQ(runvoid(name), nullptr) << name;
        EXPECT_TRUE(reported("zt_treenode.cpp")) << name;
    }
}

} // namespace
