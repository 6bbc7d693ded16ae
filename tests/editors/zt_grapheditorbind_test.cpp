// The graph module's script bindings: what zt_grapheditor_ginstall publishes, null objects
// reported (and the bindings that take null without a report), arguments in the scripts' order
// and the getters' values written back into the variables passed.
#include <set>
#include <string>
#include <vector>

#include "engine/core/zt_lowmem.hpp"
#include "engine/editors/grapheditor/zt_grapheditor.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "tests/support/zt_bindtest.hpp"
#include "tests/support/zt_testenv.hpp"

namespace {

// The published names after "zt_grapheditor_", in order, and those answering a pointer.
const char kNames[] =
    "ginstall setparentclass save savechunck free setname istinynode settinynode editorsave editorsaveas "
    "getbackgroundcolor setbackgroundcolor getbackgroundbitmap setbackgroundbitmap insertref deleteref freeref "
    "getnbref getrefindex refsettype refgetcolor refsetcolor refgetbitmap refsetbitmap refsetfield insertnode "
    "deletenode freenode getnbnode getnodeindex nodesetname nodesettype nodegetpos nodesetpos nodegetcolor "
    "nodesetcolor nodegetbitmap nodesetbitmap nodesetfield nodeinsertlink nodedeletelink nodefreelink "
    "nodegetnblink nodegetlinkindex nodeisparent linksetname linksettype linkgetcolor linksetcolor linksetfield "
    "linkgettargetnode linksettargetnode insertbitmap deletebitmap freebitmap getnbbitmap getbitmapindex "
    "insertevent deleteevent freeevent getnbevent geteventindex eventsetname eventgetpos eventsetpos "
    "eventgetsize eventsetsize eventgetcolor eventsetcolor eventgetbitmap eventsetbitmap eventsetfield "
    "getparentclass new load loadchunck copy getname launch editorload getindexedref getnamedref refgettype "
    "refgetfield getindexednode getnamednode nodegetname nodegettype nodegetfield nodegetindexedlink "
    "nodegetnamedlink linkgetname linkgettype linkgetfield getindexedbitmap getnamedbitmap getindexedevent "
    "getnamedevent eventgetname eventgetfield";
// These words repeat the tail of kNames from getparentclass on. A name found here is expected as
// ZT_VEK_TYPEPOINTER and one missing here as ZT_VEK_TYPEINT, so a binding that answers a pointer
// has to stand in both lists.
const char kPointers[] =
    "getparentclass new load loadchunck copy getname launch editorload getindexedref getnamedref refgettype "
    "refgetfield getindexednode getnamednode nodegetname nodegettype nodegetfield nodegetindexedlink "
    "nodegetnamedlink linkgetname linkgettype linkgetfield getindexedbitmap getnamedbitmap getindexedevent "
    "getnamedevent eventgetname eventgetfield";

// Gives null the type const void*, so that it is passed to args as an object and not as a number
// or a string.
const void* none() { return nullptr; }

class GraphBind : public ZtBindTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes up first, then the bindings. The block count is read after the
        // install and before the graph exists, so it leaves out what the install allocates and
        // TearDown measures only the graph and the test's own allocations.
        ZtBindTest::SetUp();
        zt_grapheditor_ginstall(nullptr);
        blocks = zt_lowmem_getnbusedblock();
        graph = zt_grapheditor_new();
    }
    void TearDown() override
    {
        // Freed before the count is compared. Whatever a test got from load, copy or new must be
        // freed by then too, or handed to the graph.
        zt_grapheditor_free(graph);
        EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks) << "blocks left allocated";
        ZtBindTest::TearDown();
    }
    const void* g() const { return graph; }
    // Slot 0 holds the object in these calls, so the values a getter writes back start at slot 1:
    // after nodegetpos(node, x, y), x is in out(1) and y in out(2).
    static int out(int slot) { return zt_plugin_callbackgetintparameter(slot); }

    zt_tgrapheditor* graph = nullptr;
    int blocks = 0;
};

TEST_F(GraphBind, InstallPublishesEveryFunctionInOrder)
{
    // The zt_bindname entries below keep c_str() pointers into these strings. The vector is
    // therefore filled completely before the first pointer is taken, as growing it could move the
    // strings, and it lives until checkinstall is done.
    std::vector<std::string> fulls;
    for (const std::string& verb : zt_bindwords(kNames))
        fulls.push_back("zt_grapheditor_" + verb);
    std::vector<zt_bindname> names;
    // "zt_grapheditor_" is 15 characters long, so substr(15) gives the bare word back:
    // "zt_grapheditor_load" becomes "load", which kPointers lists, and the entry expects a
    // pointer.
    for (const std::string& name : fulls)
        names.push_back(
            {name.c_str(), zt_bindlisted(kPointers, name.substr(15)) ? ZT_VEK_TYPEPOINTER : ZT_VEK_TYPEINT});
    EXPECT_EQ(names.size(), 100u);
    checkinstall(zt_grapheditor_ginstall, names);
}

// A null object (first or second) is reported and the operation is not run; a few bindings
// take null without a report.
TEST_F(GraphBind, NullObjectsAreReported)
{
    zt_grapheditor_insertnode(graph);
    zt_grapheditor_insertnode(graph);
    // Taken after both insertions, as the pointer is kept for the whole table; no row may add a
    // node, which the count after the loop confirms.
    const void* n0 = &graph->node[0];
    struct tcase
    {
        const char* name;
        std::vector<const void*> objects;
        bool reportedexpected;
    } cases[] = {
        {"zt_grapheditor_setname", {none()}, true},
        {"zt_grapheditor_insertnode", {none()}, true},
        {"zt_grapheditor_nodesetpos", {none()}, true},
        {"zt_grapheditor_nodeinsertlink", {g(), none()}, true},
        {"zt_grapheditor_getnodeindex", {g(), none()}, true},
        {"zt_grapheditor_insertbitmap", {g(), none()}, true},
        {"zt_grapheditor_eventsetbitmap", {g(), none()}, true},
        {"zt_grapheditor_editorsave", {none()}, true},
        {"zt_grapheditor_nodeisparent", {g(), n0, none()}, false},
        {"zt_grapheditor_geteventindex", {g(), none()}, false},
    };
    for (const tcase& c : cases) {
        SCOPED_TRACE(c.name);
        // The answer is dropped on purpose: the call is here so that a report from the row before
        // is not taken for one of this row.
        reported("zt_grapheditorbind.cpp");
        // The objects fill the first slots and ones fill up the rest to three, so each binding has
        // something to work with if it wrongly goes on past the null.
        if (c.objects.size() == 1)
            args(c.objects[0], 1, 1);
        else if (c.objects.size() == 2)
            args(c.objects[0], c.objects[1], 1);
        else
            args(c.objects[0], c.objects[1], c.objects[2]);
        // Rows with and without a report both answer 0, so only the next check tells the two kinds
        // apart.
        EXPECT_EQ(runint(c.name), 0);
        EXPECT_EQ(reported("zt_grapheditorbind.cpp"), c.reportedexpected);
    }
    // Still the two nodes from the start, and no link on node 0: the nodeinsertlink row had a
    // valid graph and target 1 but no source node.
    EXPECT_EQ(graph->nbnode, 2);
    EXPECT_EQ(graph->node[0].nblink, 0);
    // Bindings that answer a pointer run through runvoid instead of runint, so this one stands
    // outside the table.
    args(none());
    EXPECT_EQ(runvoid("zt_grapheditor_getindexednode"), nullptr);
    EXPECT_TRUE(reported("zt_grapheditorbind.cpp"));
}

TEST_F(GraphBind, ScriptsBuildAndReadGraphs)
{
    for (int i = 0; i < 3; i++) {
        args(g());
        runint("zt_grapheditor_insertnode");
    }
    args(g(), 1);
    auto* node = static_cast<zt_tgrapheditornode*>(runvoid("zt_grapheditor_getindexednode"));
    ASSERT_EQ(node, &graph->node[1]);
    args(static_cast<const void*>(node), "Kitchen");
    runint("zt_grapheditor_nodesetname");
    // The search by name ignores case, while nodegetname below still gives the spelling that was
    // stored.
    args(g(), "KITCHEN");
    EXPECT_EQ(runvoid("zt_grapheditor_getnamednode"), node);
    args(static_cast<const void*>(node));
    EXPECT_STREQ(static_cast<const char*>(runvoid("zt_grapheditor_nodegetname")), "Kitchen");
    args(static_cast<const void*>(node), 40, -8);
    runint("zt_grapheditor_nodesetpos");
    // The zeros are only there to be overwritten; reading 40 and -8 afterwards shows that the
    // getter wrote into its arguments and kept the sign.
    args(static_cast<const void*>(node), 0, 0);
    runint("zt_grapheditor_nodegetpos");
    EXPECT_EQ(out(1), 40);
    EXPECT_EQ(out(2), -8);
    args(static_cast<const void*>(node), 1, 2, 3, 4);
    runint("zt_grapheditor_nodesetcolor");
    args(static_cast<const void*>(node), 0, 0, 0, 0);
    runint("zt_grapheditor_nodegetcolor");
    EXPECT_EQ((std::vector<int>{out(1), out(2), out(3), out(4)}), (std::vector<int>{1, 2, 3, 4}));

    args(g(), static_cast<const void*>(node), 2);
    runint("zt_grapheditor_nodeinsertlink");
    // Target 1 is the node itself. The call adds nothing, so the count stays at the one link to
    // node 2.
    args(g(), static_cast<const void*>(node), 1);
    runint("zt_grapheditor_nodeinsertlink");
    args(static_cast<const void*>(node));
    EXPECT_EQ(runint("zt_grapheditor_nodegetnblink"), 1) << "no link to itself";
    args(g(), static_cast<const void*>(node), static_cast<const void*>(&graph->node[2]));
    EXPECT_EQ(runint("zt_grapheditor_nodeisparent"), 1);

    // The graph takes the picture over: the test never frees it, and the block count in TearDown
    // would show it if the graph did not.
    args(g(), static_cast<const void*>(zt_bitmap_create("pic", 3, 5, 16)));
    runint("zt_grapheditor_insertbitmap");
    args(g());
    runint("zt_grapheditor_insertevent");
    args(g(), 0);
    auto* event = static_cast<const void*>(runvoid("zt_grapheditor_getindexedevent"));
    // The graph has one picture, so index 9 is brought down to 0, the last valid one.
    args(g(), event, 9);
    runint("zt_grapheditor_eventsetbitmap");
    EXPECT_EQ(zt_grapheditor_getindexedevent(graph, 0)->bitmap, 0) << "clamped";
    // The result 8 is neither the 0 passed in nor the picture's width of 3, so setting the picture
    // left the event's width alone.
    args(event, 0, 0);
    runint("zt_grapheditor_eventgetsize");
    EXPECT_EQ(out(1), 8);
    // Removes the node that the variable node points to, so that pointer must not be used after
    // this call.
    args(g(), 1);
    runint("zt_grapheditor_deletenode");
    args(g());
    EXPECT_EQ(runint("zt_grapheditor_getnbnode"), 2);
}

TEST_F(GraphBind, FilesThroughTheScripts)
{
    zt_testfolder disc;
    zt_grapheditor_insertnode(graph);
    args(g(), "Plan");
    runint("zt_grapheditor_setname");
    args(g(), "plan.grp");
    runint("zt_grapheditor_save");
    args("plan.grp");
    auto* loaded = static_cast<zt_tgrapheditor*>(runvoid("zt_grapheditor_load"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_STREQ(zt_grapheditor_getname(loaded), "Plan");
    EXPECT_EQ(loaded->nbnode, 1);
    // The copy is a graph of its own: it and the loaded graph are each freed through the binding,
    // and the fixture's graph stays for TearDown.
    args(static_cast<const void*>(loaded));
    auto* copy = static_cast<zt_tgrapheditor*>(runvoid("zt_grapheditor_copy"));
    ASSERT_NE(copy, nullptr);
    args(static_cast<const void*>(copy));
    runint("zt_grapheditor_free");
    args(static_cast<const void*>(loaded));
    runint("zt_grapheditor_free");

    // A null graph is saved as the empty chunk, which loads as no graph.
    args(none(), "empty.grp");
    runint("zt_grapheditor_save");
    EXPECT_FALSE(reported("zt_grapheditorbind.cpp"));
    // The explicit length 8 is needed because the literal contains zero bytes; without it the
    // string would end after "GRPH\x08".
    EXPECT_EQ(disc.read("empty.grp"), std::string("GRPH\x08\0\0\0", 8));
    args("empty.grp");
    EXPECT_EQ(runvoid("zt_grapheditor_load"), nullptr);
}

} // namespace
