// The graph model: new elements, node deletion with its link renumbering, the picture list and
// its index rules, colour and picture setters, references applied to nodes and links, copies
// and reachability.
#include "tests/editors/zt_grapheditortest.hpp"

#include "engine/core/zt_str.hpp"

namespace {

using ZtGraph = ZtGraphTest;

// Copies the four channels out of the raw array so that EXPECT_EQ compares values instead of
// pointers and prints them on failure. The array must hold at least four elements.
std::vector<int> colorof(const int32_t* c) { return {c[0], c[1], c[2], c[3]}; }

// Renders the keys in index order as "name=value", so one comparison covers their count, order and
// values. A field without keys gives an empty vector.
std::vector<std::string> keys(zt_tfield* field)
{
    std::vector<std::string> out;
    for (int i = 0; i < zt_field_getnbkey(field); i++)
        out.push_back(std::string(zt_field_getindexedkeyname(field, i)) + "=" + zt_field_getindexedkeyvalue(field, i));
    return out;
}

TEST_F(ZtGraph, NewElementsHaveTheirDefaults)
{
    EXPECT_EQ(colorof(graph->color), (std::vector<int>{255, 255, 255, 255}));
    EXPECT_EQ(zt_grapheditor_getbackgroundbitmap(graph), -1);
    EXPECT_EQ(zt_grapheditor_getglobalnodesizex(graph), 128);
    EXPECT_EQ(zt_grapheditor_getglobalnodesizey(graph), 32);
    // The value 7 reads back as 1, a plain flag. The same size getters that gave 128 x 32 above
    // now give 4 x 4, so callers need not ask for the tiny mode themselves.
    zt_grapheditor_settinynode(graph, 7);
    EXPECT_EQ(zt_grapheditor_istinynode(graph), 1);
    EXPECT_EQ(zt_grapheditor_getglobalnodesizex(graph), 4);
    EXPECT_EQ(zt_grapheditor_getglobalnodesizey(graph), 4);

    addnode("a");
    addnode("b");
    link(0, 1);
    zt_grapheditor_insertref(graph);
    zt_grapheditor_insertevent(graph);
    // Nodes start at all zero, unlike links and events, which start at 255, 0, 128, 0. A bitmap of
    // -1 means no picture, as picture indexes start at 0.
    EXPECT_EQ(colorof(node(0)->color), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(node(0)->bitmap, -1);
    EXPECT_NE(node(0)->field, nullptr);
    EXPECT_EQ(colorof(node(0)->link[0].color), (std::vector<int>{255, 0, 128, 0}));
    EXPECT_EQ(graph->ref[0].bitmap, -1);
    zt_tgrapheditorevent* event = zt_grapheditor_getindexedevent(graph, 0);
    EXPECT_EQ(colorof(event->color), (std::vector<int>{255, 0, 128, 0}));
    EXPECT_EQ(event->sizex, 8);
    EXPECT_EQ(event->sizey, 8);
    EXPECT_EQ(event->bitmap, -1);
}

TEST_F(ZtGraph, LinksOnlyToOtherNodesOfTheGraph)
{
    addnode("a");
    addnode("b");
    // With two nodes, the first three calls add nothing: 0 is the source itself, 2 is one past the
    // last index and -1 lies below the range.
    link(0, 0);
    link(0, 2);
    link(0, -1);
    link(0, 1);
    link(0, 1); // duplicates are allowed
    EXPECT_EQ(links(), (std::vector<std::string>{"0>1", "0>1"}));
}

// Node deletion: links to the deleted node go, higher targets move down.
TEST_F(ZtGraph, DeletingANodeRenumbersTheLinks)
{
    // One graph to build, the index to delete, and the "from>to" list expected afterwards, written
    // with the new numbers on both ends.
    struct tcase
    {
        int nodes;
        std::vector<std::pair<int, int>> links;
        int deleted;
        std::vector<std::string> left;
    } cases[] = {
        {5, {{0, 2}, {1, 2}, {2, 3}, {4, 3}}, 2, {"3>2"}},
        {3, {{0, 1}, {1, 2}, {2, 0}}, 0, {"0>1"}},
        {3, {{0, 1}, {1, 2}, {2, 0}}, 2, {"0>1"}},
        {3, {{0, 2}, {0, 1}, {0, 2}, {1, 0}}, 1, {"0>1", "0>1"}},
        {2, {{0, 1}}, 5, {"0>1"}},
        {2, {{0, 1}}, -1, {"0>1"}},
    };
    for (const tcase& c : cases) {
        SCOPED_TRACE(c.deleted);
        // All cases share the fixture's graph, so it is emptied first; node numbers then start at
        // 0 again and match the names given below.
        zt_grapheditor_freenode(graph);
        for (int n = 0; n < c.nodes; n++)
            addnode(std::to_string(n).c_str());
        for (auto [from, to] : c.links)
            link(from, to);
        // In the first case node 2 goes: 0>2 and 1>2 lose their target, 2>3 goes with its node,
        // and 4>3 becomes 3>2 because both ends lie above 2. In the fourth case node 1 goes, and
        // both 0>2 links become 0>1.
        zt_grapheditor_deletenode(graph, c.deleted);
        EXPECT_EQ(links(), c.left);
        // The count drops by one only for an index in range; 5 and -1 leave nodes and links as
        // they were.
        EXPECT_EQ(zt_grapheditor_getnbnode(graph), c.nodes - (c.deleted >= 0 && c.deleted < c.nodes ? 1 : 0));
    }
    // The last case deletes nothing, so its second node is still there under its own name.
    EXPECT_STREQ(node(1)->name, "1");
}

TEST_F(ZtGraph, LookupsAndIndexes)
{
    addnode("first");
    addnode("Second");
    link(0, 1);
    zt_grapheditor_linksetname(&node(0)->link[0], "edge");
    // Nodes and links are both found by name without regard to case.
    EXPECT_EQ(zt_grapheditor_getnamednode(graph, "SECOND"), node(1));
    EXPECT_EQ(zt_grapheditor_getnamednode(graph, "third"), nullptr);
    EXPECT_EQ(zt_grapheditor_getnodeindex(graph, node(1)), 1);
    zt_tgrapheditornode outside{};
    // A node outside the graph gives 0, the same answer as the first node, so the result does not
    // prove that a node belongs to the graph.
    EXPECT_EQ(zt_grapheditor_getnodeindex(graph, &outside), 0);
    EXPECT_EQ(zt_grapheditor_nodegetnamedlink(node(0), "EDGE"), &node(0)->link[0]);
    EXPECT_EQ(zt_grapheditor_getindexednode(graph, 2), nullptr);
    EXPECT_EQ(zt_grapheditor_getindexedref(graph, 0), nullptr);
    EXPECT_EQ(zt_grapheditor_getindexedevent(graph, 0), nullptr);
    EXPECT_EQ(zt_grapheditor_getnbnode(nullptr), 0);
    // A name keeps at most 511 characters; the remaining 89 of the 600 are dropped.
    std::string longname(600, 'x');
    zt_grapheditor_nodesetname(node(0), longname.c_str());
    EXPECT_EQ(std::string(node(0)->name), std::string(511, 'x'));
}

TEST_F(ZtGraph, PicturesReplaceByNameAndRenumberIndexes)
{
    zt_grapheditor_insertbitmap(graph, picture("a"));
    zt_grapheditor_insertbitmap(graph, picture("b"));
    zt_grapheditor_insertbitmap(graph, picture("c"));
    // "B" matches the stored "b" without regard to case and takes over its place at index 1. The
    // count stays 3 and the other pictures keep their indexes. The 9 is the pixel value looked for
    // further down.
    zt_tbitmap* replacement = picture("B", 9);
    zt_grapheditor_insertbitmap(graph, replacement);
    ASSERT_EQ(zt_grapheditor_getnbbitmap(graph), 3);
    EXPECT_EQ(zt_grapheditor_getindexedbitmap(graph, 1), replacement);
    EXPECT_EQ(zt_grapheditor_getnamedbitmap(graph, "c"), zt_grapheditor_getindexedbitmap(graph, 2));
    EXPECT_EQ(zt_grapheditor_getbitmapindex(graph, replacement), 1);

    // The graph's own picture handed back again stays as it is (it was freed, then stored).
    zt_grapheditor_insertbitmap(graph, replacement);
    zt_grapheditor_insertbitmap(graph, nullptr);
    ASSERT_EQ(zt_grapheditor_getnbbitmap(graph), 3);
    // Reading the pixel shows that the picture's memory is still valid after it was inserted a
    // second time.
    EXPECT_EQ(zt_bitmap_getrawpixel(zt_grapheditor_getindexedbitmap(graph, 1), 1, 1), 9);

    addnode("n");
    zt_grapheditor_insertref(graph);
    zt_grapheditor_insertevent(graph);
    // The indexes are spread around picture 1, which is deleted below: background and event lie
    // above it at 2 and move down to 1, the node uses it and falls back to -1, and the reference
    // lies below at 0 and stays.
    zt_grapheditor_setbackgroundbitmap(graph, 2);
    zt_grapheditor_nodesetbitmap(graph, node(0), 1);
    zt_grapheditor_refsetbitmap(graph, &graph->ref[0], 0);
    zt_grapheditor_eventsetbitmap(graph, zt_grapheditor_getindexedevent(graph, 0), 2);
    zt_grapheditor_deletebitmap(graph, 1);
    EXPECT_EQ(graph->bitmap, 1);
    EXPECT_EQ(node(0)->bitmap, -1);
    EXPECT_EQ(graph->ref[0].bitmap, 0);
    EXPECT_EQ(zt_grapheditor_getindexedevent(graph, 0)->bitmap, 1);
    zt_grapheditor_deletebitmap(graph, 5);
    EXPECT_EQ(zt_grapheditor_getnbbitmap(graph), 2);

    // With no pictures left, every remaining index has to return to -1.
    zt_grapheditor_freebitmap(graph);
    EXPECT_EQ(zt_grapheditor_getnbbitmap(graph), 0);
    EXPECT_EQ(graph->bitmap, -1);
    EXPECT_EQ(graph->ref[0].bitmap, -1);
    EXPECT_EQ(zt_grapheditor_getindexedevent(graph, 0)->bitmap, -1);
}

TEST_F(ZtGraph, SettersKeepClampOrRefuseValues)
{
    // Three pictures make 0 to 2 the valid indexes for the setters below.
    for (const char* name : {"a", "b", "c"})
        zt_grapheditor_insertbitmap(graph, picture(name));
    addnode("n");
    zt_grapheditor_insertevent(graph);
    zt_tgrapheditorevent* event = zt_grapheditor_getindexedevent(graph, 0);
    // Event colours are clamped to 0..255, so 300 becomes 255 and -5 becomes 0. Node colours are
    // stored exactly as given, out of range or not.
    zt_grapheditor_eventsetcolor(event, 300, -5, 128, 0);
    EXPECT_EQ(colorof(event->color), (std::vector<int>{255, 0, 128, 0}));
    zt_grapheditor_nodesetcolor(node(0), 300, -5, 1, 2);
    EXPECT_EQ(colorof(node(0)->color), (std::vector<int>{300, -5, 1, 2}));

    // The event setter clamps to the range from -1 to the last picture: 7 becomes 2 and -9 becomes
    // -1.
    zt_grapheditor_eventsetbitmap(graph, event, 7);
    EXPECT_EQ(event->bitmap, 2);
    zt_grapheditor_eventsetbitmap(graph, event, -9);
    EXPECT_EQ(event->bitmap, -1);
    zt_grapheditor_nodesetbitmap(graph, node(0), 1);
    // The node setter refuses an index that is too high and keeps the old one, here 1, where the
    // event setter would move to the last picture.
    zt_grapheditor_nodesetbitmap(graph, node(0), 7);
    EXPECT_EQ(node(0)->bitmap, 1);
    zt_grapheditor_setbackgroundbitmap(graph, -2);
    EXPECT_EQ(graph->bitmap, -1);

    zt_grapheditor_freebitmap(graph);
    // Without pictures the last index is -1, so clamping 7 ends at no picture.
    zt_grapheditor_eventsetbitmap(graph, event, 7);
    EXPECT_EQ(event->bitmap, -1);
}

TEST_F(ZtGraph, ReferencesGiveColourPictureAndKeys)
{
    zt_grapheditor_insertbitmap(graph, picture("p"));
    zt_grapheditor_insertref(graph);
    zt_tgrapheditorref* ref = &graph->ref[0];
    // "Door", "door" and "DOOR" count as one type, so this reference applies to both the node and
    // the link below.
    zt_grapheditor_refsettype(ref, "Door");
    zt_grapheditor_refsetcolor(ref, 1, 2, 3, 4);
    zt_grapheditor_refsetbitmap(graph, ref, 0);
    zt_field_insertkey(ref->field, "a", "ra", "");
    zt_field_insertkey(ref->field, "b", "rb", "");

    addnode("n");
    addnode("m");
    zt_grapheditor_nodesettype(node(0), "door");
    zt_field_insertkey(node(0)->field, "b", "nb", "");
    zt_field_insertkey(node(0)->field, "x", "nx", "");
    zt_field_insertkey(node(0)->field, "a", "na", "");
    link(0, 1);
    zt_grapheditor_linksettype(&node(0)->link[0], "DOOR");
    zt_field_insertkey(node(0)->link[0].field, "z", "1", "");
    zt_field_insertkey(node(0)->link[0].field, "a", "la", "");
    zt_field_insertkey(node(0)->link[0].field, "b", "lb", "");
    zt_field_insertkey(node(0)->link[0].field, "c", "lc", "");

    zt_grapheditor_updatereference(graph);
    // The reference decides which keys remain and in what order, so x goes and a comes before b.
    // Key a, at index 2 of the node's field, keeps "na", while b, at index 0, takes the
    // reference's "rb". In the link z holds index 0, so a and b both keep their own values.
    EXPECT_EQ(keys(node(0)->field), (std::vector<std::string>{"a=na", "b=rb"}));
    EXPECT_EQ(colorof(node(0)->color), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(node(0)->bitmap, 0);
    EXPECT_EQ(keys(node(0)->link[0].field), (std::vector<std::string>{"a=la", "b=lb"}));
    EXPECT_EQ(colorof(node(0)->link[0].color), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(colorof(node(1)->color), (std::vector<int>{0, 0, 0, 0})) << "another type";

    // A reference without a field empties the fields of its type.
    zt_field_free(ref->field);
    // The field has just been freed, so the reference must let go of it before the next update
    // reads it.
    zt_grapheditor_refsetfield(ref, nullptr);
    zt_grapheditor_updatereference(graph);
    EXPECT_TRUE(keys(node(0)->field).empty());
    EXPECT_TRUE(keys(node(0)->link[0].field).empty());

    zt_grapheditor_deleteref(graph, 0);
    EXPECT_EQ(zt_grapheditor_getnbref(graph), 0);
    EXPECT_EQ(colorof(node(0)->color), (std::vector<int>{1, 2, 3, 4})) << "kept";
}

TEST_F(ZtGraph, CopiesAreDeepAndHaveNoWrapper)
{
    int deleted = 0;
    // The callback gets the same pointer that is passed as parent class, so freeing the graph
    // raises the counter. The counter must outlive that free.
    zt_grapheditor_setparentclass(graph, &deleted, [](void* count) { ++*static_cast<int*>(count); });
    zt_grapheditor_setname(graph, "g");
    zt_grapheditor_insertbitmap(graph, picture("p", 5));
    addnode("a");
    addnode("b");
    link(0, 1);
    zt_field_insertkey(node(0)->link[0].field, "k", "v", "");
    zt_grapheditor_insertref(graph);
    zt_grapheditor_insertevent(graph);
    zt_grapheditor_eventsetname(zt_grapheditor_getindexedevent(graph, 0), "e");

    zt_tgrapheditor* copy = zt_grapheditor_copy(graph);
    EXPECT_EQ(zt_grapheditor_getparentclass(copy), nullptr);
    EXPECT_STREQ(zt_grapheditor_getname(copy), "g");
    ASSERT_EQ(zt_grapheditor_getnbnode(copy), 2);
    // Differing addresses at each level, together with equal contents, show that nothing is shared
    // between the two graphs.
    EXPECT_NE(copy->node, graph->node);
    EXPECT_NE(copy->node[0].link, graph->node[0].link);
    EXPECT_NE(copy->node[0].link[0].field, graph->node[0].link[0].field);
    EXPECT_STREQ(zt_field_getnamedkeyvalue(copy->node[0].link[0].field, "k"), "v");
    EXPECT_NE(copy->bitmaps[0], graph->bitmaps[0]);
    EXPECT_EQ(zt_bitmap_getrawpixel(copy->bitmaps[0], 1, 1), 5);
    EXPECT_STREQ(zt_grapheditor_eventgetname(zt_grapheditor_getindexedevent(copy, 0)), "e");
    EXPECT_NE(copy->ref[0].field, graph->ref[0].field);
    zt_grapheditor_free(copy);
    // The copy has no parent class, so freeing it does not run the callback.
    EXPECT_EQ(deleted, 0);

    zt_grapheditor_free(graph);
    // The fixture's member would otherwise point at the freed graph.
    graph = zt_grapheditor_new();
    EXPECT_EQ(deleted, 1);
}

TEST_F(ZtGraph, ReachabilityFollowsLinksAndEndsAtCycles)
{
    for (const char* name : {"A", "B", "C", "D"})
        addnode(name);
    // 0 and 1 form a cycle, 1 leads on to 2, and 3 has no link. The walk follows links from the
    // first node given towards the second, and it has to end although 0 and 1 lead back to each
    // other.
    link(0, 1);
    link(1, 0);
    link(1, 2);
    EXPECT_EQ(zt_grapheditor_nodeisparent(graph, node(0), node(1)), 1);
    EXPECT_EQ(zt_grapheditor_nodeisparent(graph, node(0), node(2)), 1);
    EXPECT_EQ(zt_grapheditor_nodeisparent(graph, node(0), node(0)), 0) << "no node is its own parent";
    EXPECT_EQ(zt_grapheditor_nodeisparent(graph, node(2), node(0)), 0);
    EXPECT_EQ(zt_grapheditor_nodeisparent(graph, node(0), node(3)), 0);
    EXPECT_EQ(zt_grapheditor_nodeisparent(graph, nullptr, node(3)), 0);

    // A stored target outside the nodes leads nowhere.
    link(2, 0);
    // Inserting a link refuses a target outside the graph, so a valid link is made first and its
    // target overwritten afterwards.
    zt_grapheditor_linksettargetnode(&node(2)->link[0], 99);
    link(2, 1);
    zt_grapheditor_linksettargetnode(&node(2)->link[1], -4);
    link(2, 3);
    // The path 0>1>2>3 uses the third link of node 2, so the walk must pass over the two bad
    // targets instead of stopping at them.
    EXPECT_EQ(zt_grapheditor_nodeisparent(graph, node(0), node(3)), 1);
}

TEST_F(ZtGraph, ReachabilityOverALongChain)
{
    // As long as the test heap holds: the walk keeps its own list of nodes to visit.
    const int n = 400;
    for (int i = 0; i < n; i++) {
        addnode("");
        // Each new node owns a field; freeing it saves heap for the long chain. The pointer is
        // cleared so that nothing frees or reads the field again.
        zt_field_free(node(i)->field);
        node(i)->field = nullptr;
    }
    // Links come after all nodes, since a target must already exist.
    for (int i = 0; i + 1 < n; i++)
        link(i, i + 1);
    EXPECT_EQ(zt_grapheditor_nodeisparent(graph, node(0), node(n - 1)), 1);
    EXPECT_EQ(zt_grapheditor_nodeisparent(graph, node(n - 1), node(0)), 0);
}

TEST_F(ZtGraph, EventsAndReferencesAreDeletedWithTheirFields)
{
    for (int i = 0; i < 3; i++) {
        zt_grapheditor_insertevent(graph);
        zt_grapheditor_insertref(graph);
    }
    zt_grapheditor_eventsetname(zt_grapheditor_getindexedevent(graph, 2), "last");
    // Removing event 0 moves "last" from index 2 to 1, where the lookup below finds it. Index 7 is
    // out of range and changes nothing.
    zt_grapheditor_deleteevent(graph, 0);
    zt_grapheditor_deleteevent(graph, 7);
    EXPECT_EQ(zt_grapheditor_getnbevent(graph), 2);
    EXPECT_EQ(zt_grapheditor_geteventindex(graph, zt_grapheditor_getnamedevent(graph, "LAST")), 1);
    zt_grapheditor_freeevent(graph);
    EXPECT_EQ(zt_grapheditor_getnbevent(graph), 0);
    zt_grapheditor_insertevent(graph);
    EXPECT_EQ(zt_grapheditor_getnbevent(graph), 1) << "the list stays";
    zt_grapheditor_deleteref(graph, 1);
    EXPECT_EQ(zt_grapheditor_getnbref(graph), 2);
    zt_grapheditor_freeref(graph);
    EXPECT_EQ(zt_grapheditor_getnbref(graph), 0);
}

} // namespace
