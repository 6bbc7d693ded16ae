// The GRPH chunk: its layout, byte-for-byte round trips alone and inside a field's chunk, older
// layouts, and damaged chunks, which fail cleanly or read with their indexes mended.
#include "tests/editors/zt_grapheditortest.hpp"

#include "engine/core/zt_str.hpp"
#include "engine/files/zt_crunch.hpp"

namespace {

using ZtGraphFile = ZtGraphTest;

// A chunk that holds one 32-bit number, low byte first. The stored size counts the 8-byte header
// as well, so intchunck("VERS", 6400) takes 12 bytes and its content is 00 19 00 00.
std::string intchunck(const char* tag, int value) { return zt_testchunck(tag, zt_testle32(value)); }

std::string ints(std::initializer_list<int> values)
{
    std::string bytes;
    for (int v : values)
        bytes += zt_testle32(v);
    return bytes;
}

// Builds a packed string as the file stores it: the unpacked length with its terminating zero,
// then the packed length, two bytes each with the low byte first, then the packed bytes. The high
// byte of the first length is written as 0, so content may have at most 254 characters.
std::string packedstring(const std::string& content)
{
    std::vector<unsigned char> packed(zt_crunch_getsize(static_cast<int>(content.size()) + 1));
    // Goes in as the number of bytes to pack, 5 for "zone" with its zero, and comes back as the
    // packed size. Only that many bytes of the buffer are appended.
    int stored = static_cast<int>(content.size()) + 1;
    zt_crunch_pack(content.c_str(), nullptr, packed.data(), 0, &stored, 3);
    std::string bytes;
    bytes.push_back(static_cast<char>(content.size() + 1));
    bytes.push_back(0);
    bytes.push_back(static_cast<char>(stored));
    bytes.push_back(static_cast<char>(stored >> 8));
    return bytes + std::string(packed.begin(), packed.begin() + stored);
}

// Copies the four components into a vector, which can be compared in one check and is printed
// whole on a mismatch.
std::vector<int> colorof(const int32_t* c) { return {c[0], c[1], c[2], c[3]}; }

// The older fixed-width name, padded with zeros to 512 bytes: "hall" is followed by 508 of them.
// Text longer than 512 would make the unsigned subtraction wrap.
std::string name512(const std::string& text) { return text + std::string(512 - text.size(), '\0'); }

// A graph with something in every part: two pictures, a reference, three nodes with links and
// fields, one of which holds a graph of its own, and an event.
void fill(zt_tgrapheditor* g)
{
    zt_grapheditor_setname(g, "plan");
    zt_grapheditor_settinynode(g, 1);
    zt_grapheditor_setbackgroundcolor(g, 1, 2, 3, 4);
    // Both pictures go in before anything refers to them by index, as the background, node 1 and
    // the event do below. The 4 given to "two" is the pixel value the round trip reads back.
    zt_grapheditor_insertbitmap(g, picture("one", 3));
    zt_grapheditor_insertbitmap(g, picture("two", 4));
    zt_grapheditor_setbackgroundbitmap(g, 1);
    zt_grapheditor_insertref(g);
    zt_grapheditor_refsettype(&g->ref[0], "door");
    zt_grapheditor_refsetcolor(&g->ref[0], 9, 8, 7, 6);
    zt_field_insertkey(g->ref[0].field, "open", "1", "bool");
    // A new node is appended, so nbnode - 1 is the one just inserted; the names end up as hall 0,
    // room 1, yard 2.
    for (const char* name : {"hall", "room", "yard"})
        zt_grapheditor_insertnode(g), zt_grapheditor_nodesetname(&g->node[g->nbnode - 1], name);
    zt_grapheditor_nodesettype(&g->node[1], "door");
    zt_grapheditor_nodesetpos(&g->node[1], -16, 40);
    zt_grapheditor_nodesetbitmap(g, &g->node[1], 0);
    // Node 0 links forward to 2 and node 2 back to 1, which links() lists as "0>2" and "2>1". Node
    // 1 stays without links.
    zt_grapheditor_nodeinsertlink(g, &g->node[0], 2);
    zt_grapheditor_nodeinsertlink(g, &g->node[2], 1);
    zt_grapheditor_linksetname(&g->node[2].link[0], "back");
    zt_grapheditor_linksettype(&g->node[2].link[0], "door");
    zt_field_insertkey(g->node[2].link[0].field, "weight", "3", "int1");
    zt_tgrapheditor* inner = zt_grapheditor_new();
    zt_grapheditor_setname(inner, "inner");
    zt_grapheditor_insertnode(inner);
    // The field takes the inner graph over, so it is not freed here; it goes with node 0's field.
    zt_field_setgrapheditor(g->node[0].field, inner);
    // Leaves one node without a field, to see that a null field survives a save. The pointer has
    // to be cleared after the free, or the graph would still hold the dead field.
    zt_field_free(g->node[2].field);
    g->node[2].field = nullptr;
    zt_grapheditor_insertevent(g);
    zt_tgrapheditorevent* event = zt_grapheditor_getindexedevent(g, 0);
    zt_grapheditor_eventsetname(event, "zone");
    zt_grapheditor_eventsetpos(event, 5, 6);
    zt_grapheditor_eventsetsize(event, 70, 80);
    zt_grapheditor_eventsetbitmap(g, event, 1);
}

TEST_F(ZtGraphFile, NullAndEmptyGraphs)
{
    EXPECT_EQ(save(nullptr), std::string("GRPH\x08\0\0\0", 8));
    // Drops earlier output, so the check after the load sees only what reading the empty chunk
    // prints.
    output().clear();
    EXPECT_EQ(load(save(nullptr)), nullptr);
    EXPECT_TRUE(output().console.empty()) << "an empty chunk reads back silently";

    // Written out by hand, so it fixes the order of the children and the defaults of a new graph:
    // a white background, picture -1 for none, and a zero count for each of the four lists.
    const std::string expected =
        zt_testchunck("GRPH", intchunck("VERS", 6400) + zt_testchunck("NAME", packedstring("")) + intchunck("FLAG", 0) +
                                  zt_testchunck("BACK", ints({255, 255, 255, 255, -1})) + intchunck("REFR", 0) +
                                  intchunck("NODE", 0) + intchunck("BITM", 0) + intchunck("EVEN", 0));
    EXPECT_EQ(save(graph), expected);
    zt_tgrapheditor* loaded = load(expected);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(zt_grapheditor_getnbnode(loaded), 0);
    EXPECT_EQ(zt_grapheditor_getnbevent(loaded), 0);
    EXPECT_EQ(loaded->bitmap, -1);
    zt_grapheditor_free(loaded);

    output().clear();
    // A well-formed chunk with the wrong tag gives null like the empty one does, but with a
    // message.
    EXPECT_EQ(load(zt_testchunck("HPRG", "")), nullptr);
    EXPECT_TRUE(output().printed("zt_grapheditor_loadchunck() error: [GRPH] not found!"));
}

TEST_F(ZtGraphFile, RoundTripsByteForByteAndKeepsEverything)
{
    fill(graph);
    const std::string bytes = save(graph);
    zt_tgrapheditor* loaded = load(bytes);
    ASSERT_NE(loaded, nullptr);
    // Equal bytes show that nothing saved was lost or changed by loading. The checks on single
    // members below are still needed, since something that save itself left out would be missing
    // from both files.
    EXPECT_EQ(save(loaded), bytes);

    EXPECT_STREQ(loaded->name, "plan");
    EXPECT_EQ(loaded->flags, 1u);
    EXPECT_EQ(loaded->bitmap, 1);
    EXPECT_EQ(loaded->color[3], 4);
    ASSERT_EQ(zt_grapheditor_getnbbitmap(loaded), 2);
    EXPECT_STREQ(zt_bitmap_getname(loaded->bitmaps[1]), "two");
    EXPECT_EQ(zt_bitmap_getcrunch(loaded->bitmaps[1]), 0);
    EXPECT_EQ(zt_bitmap_getrawpixel(loaded->bitmaps[1], 1, 1), 4);
    ASSERT_EQ(loaded->nbref, 1);
    EXPECT_STREQ(loaded->ref[0].name, "door");
    EXPECT_STREQ(zt_field_getnamedkeyvalue(loaded->ref[0].field, "open"), "1");
    ASSERT_EQ(loaded->nbnode, 3);
    EXPECT_EQ(loaded->node[1].x, -16);
    EXPECT_EQ(loaded->node[1].bitmap, 0);
    EXPECT_EQ(links(loaded), (std::vector<std::string>{"0>2", "2>1"}));
    EXPECT_STREQ(loaded->node[2].link[0].name, "back");
    EXPECT_EQ(loaded->node[2].link[0].target, 1);
    EXPECT_STREQ(zt_field_getnamedkeyvalue(loaded->node[2].link[0].field, "weight"), "3");
    EXPECT_EQ(loaded->node[2].field, nullptr);
    // The inner graph travels inside node 0's field, so this passes through the graph chunk a
    // second time, nested in the first.
    zt_tgrapheditor* inner = zt_field_getgrapheditor(loaded->node[0].field);
    ASSERT_NE(inner, nullptr);
    EXPECT_STREQ(inner->name, "inner");
    EXPECT_EQ(inner->nbnode, 1);
    zt_tgrapheditorevent* event = zt_grapheditor_getindexedevent(loaded, 0);
    ASSERT_NE(event, nullptr);
    EXPECT_STREQ(event->name, "zone");
    EXPECT_EQ(event->sizey, 80);
    EXPECT_EQ(event->bitmap, 1);
    zt_grapheditor_free(loaded);
}

TEST_F(ZtGraphFile, RoundTripsInsideAFieldAndGoesWithIt)
{
    fill(graph);
    zt_tfield* field = zt_field_new();
    zt_field_insertkey(field, "k", "v", "");
    zt_field_setgrapheditor(field, graph);
    // The field owns the filled graph from here on. The fixture gets a fresh one, so that freeing
    // the field and tearing down do not free the same graph twice.
    graph = zt_grapheditor_new();
    zt_filememory_directcreate("first.fld");
    zt_field_save(field, "first.fld");
    const std::string bytes = take("first.fld");
    EXPECT_NE(bytes.find("GRPH"), std::string::npos);

    // The bytes just saved are put back under the same name for the load and uninstalled once it
    // has finished.
    zt_filememory_directinstall("first.fld", bytes.data(), int(bytes.size()));
    zt_tfield* loaded = zt_field_load("first.fld");
    zt_filememory_uninstall("first.fld");
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(zt_field_getgrapheditor(loaded), nullptr);
    EXPECT_EQ(zt_field_getgrapheditor(loaded)->nbnode, 3);
    zt_filememory_directcreate("second.fld");
    zt_field_save(loaded, "second.fld");
    EXPECT_EQ(take("second.fld"), bytes);

    zt_tfield* copy = zt_field_copy(loaded);
    ASSERT_NE(zt_field_getgrapheditor(copy), nullptr);
    // The copy must have a graph of its own, because each field frees the one it holds.
    EXPECT_NE(zt_field_getgrapheditor(copy), zt_field_getgrapheditor(loaded));
    EXPECT_EQ(zt_field_getgrapheditor(copy)->nbnode, 3);
    // Emptying a field removes its graph along with its keys.
    zt_field_deleteall(copy);
    EXPECT_EQ(zt_field_getgrapheditor(copy), nullptr);
    zt_field_free(copy);
    zt_field_free(loaded);
    zt_field_free(field);
}

TEST_F(ZtGraphFile, OldNamesAndAnyChildOrderRead)
{
    // A node with names in the 512-byte form and an empty FIEL; the event below has a packed name,
    // so one file mixes both forms.
    const std::string node = zt_testchunck("NAME", name512("hall")) + zt_testchunck("TYPE", name512("room")) +
                             zt_testchunck("POSI", ints({8, 16})) + zt_testchunck("COLO", ints({1, 2, 3, 4})) +
                             intchunck("BITM", -1) + zt_testchunck("FIEL", "") + intchunck("LINK", 0);
    const std::string event = zt_testchunck("NAME", packedstring("zone")) + zt_testchunck("PSIZ", ints({1, 2, 3, 4})) +
                              zt_testchunck("SHAD", ints({5, 6, 7, 8, -1})) + zt_testchunck("FIEL", "");
    // The children stand out of their usual order, with VERS last, and REFR, BACK and BITM are
    // absent. VERS alone is indispensable: DamagedChunksFailCleanly expects a graph without it to
    // be refused.
    const std::string bytes =
        zt_testchunck("grph", zt_testchunck("EVEN", zt_testle32(1) + event) + zt_testchunck("NAME", name512("old")) +
                                  zt_testchunck("NODE", zt_testle32(1) + node) + intchunck("VERS", 6226));
    zt_tgrapheditor* loaded = load(bytes);
    ASSERT_NE(loaded, nullptr);
    EXPECT_STREQ(loaded->name, "old");
    ASSERT_EQ(loaded->nbnode, 1);
    EXPECT_STREQ(loaded->node[0].type, "room");
    EXPECT_EQ(loaded->node[0].y, 16);
    // Without BACK the colour reads as zeros, not as the white that a new graph starts with.
    EXPECT_EQ(colorof(loaded->color), (std::vector<int>{0, 0, 0, 0})) << "no BACK";
    EXPECT_EQ(loaded->bitmap, -1) << "no BACK, no picture";
    EXPECT_STREQ(zt_grapheditor_getindexedevent(loaded, 0)->name, "zone");
    zt_grapheditor_free(loaded);
}

// Stored picture indexes outside the pictures read -1, and links to missing nodes are dropped.
TEST_F(ZtGraphFile, StoredIndexesAreMended)
{
    zt_grapheditor_insertbitmap(graph, picture("one"));
    for (int i = 0; i < 3; i++)
        addnode("n");
    // Three links, 0>1, 0>2 and 1>2. The first and the last get bad targets below, 7 past the
    // three nodes and -1 before them, so only 0>2 is left after the load.
    link(0, 1);
    link(0, 2);
    link(1, 2);
    zt_grapheditor_insertref(graph);
    zt_grapheditor_insertevent(graph);
    zt_grapheditor_linksettargetnode(&node(0)->link[0], 7);
    zt_grapheditor_linksettargetnode(&node(1)->link[0], -1);
    // The members are written directly, since a setter may clamp the index. With one picture only
    // 0 is valid: 1 is just past the end, 5 far past it, and -2 lies below the -1 that means none.
    graph->bitmap = 1;
    node(0)->bitmap = -2;
    node(1)->bitmap = 0;
    graph->ref[0].bitmap = 5;
    zt_grapheditor_getindexedevent(graph, 0)->bitmap = 1;
    zt_tgrapheditor* loaded = load(save(graph));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->bitmap, -1);
    EXPECT_EQ(loaded->node[0].bitmap, -1);
    EXPECT_EQ(loaded->node[1].bitmap, 0);
    EXPECT_EQ(loaded->ref[0].bitmap, -1);
    EXPECT_EQ(zt_grapheditor_getindexedevent(loaded, 0)->bitmap, -1);
    EXPECT_EQ(links(loaded), (std::vector<std::string>{"0>2"}));
    zt_grapheditor_free(loaded);
}

// A picture entry that holds no picture is dropped; indexes that named it read -1 and those
// past it move down.
TEST_F(ZtGraphFile, PictureEntriesWithoutAPictureAreDropped)
{
    // This picture only serves to get its chunk as bytes: it is saved into a memory file and
    // freed, as it never enters a graph.
    zt_tbitmap* two = picture("two", 6);
    zt_filememory_directcreate("picture");
    int handle = -1;
    zt_file_open("picture", &handle, 0);
    zt_bitmap_savechunck(two, handle);
    zt_file_close(handle);
    zt_bitmap_free(two);
    // Names entry 0, the one without a picture, so it must read -1. The other children of a node
    // are left out.
    const std::string node = zt_testchunck("NAME", packedstring("n")) + intchunck("BITM", 0);
    // BACK names entry 1. Entry 0 is an empty PKRD and is dropped, so "two" moves from 1 to 0 and
    // the background index has to follow it. BACK and NODE stand before BITM here, ahead of the
    // pictures their indexes refer to.
    const std::string bytes =
        zt_testchunck("GRPH", intchunck("VERS", 6400) + zt_testchunck("BACK", ints({1, 2, 3, 4, 1})) +
                                  zt_testchunck("NODE", zt_testle32(1) + node) +
                                  zt_testchunck("BITM", zt_testle32(2) + zt_testchunck("PKRD", "") + take("picture")));
    zt_tgrapheditor* loaded = load(bytes);
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(zt_grapheditor_getnbbitmap(loaded), 1);
    EXPECT_STREQ(zt_bitmap_getname(loaded->bitmaps[0]), "two");
    EXPECT_EQ(loaded->bitmap, 0);
    EXPECT_EQ(loaded->node[0].bitmap, -1);
    zt_grapheditor_free(loaded);
}

TEST_F(ZtGraphFile, DamagedChunksFailCleanly)
{
    fill(graph);
    const std::string good = save(graph);
    // The content of the top-level child tag of GRPH; LINK is the last node's.
    auto content = [&](const char* tag) {
        // LINK lies inside the nodes, out of reach of the walk below. The last one in the file
        // belongs to node 2, which has one link; the 8 skips tag and size.
        if (std::string(tag) == "LINK")
            return good.rfind("LINK") + 8;
        // Starts behind the GRPH header and steps from child to child by the stored sizes, which
        // include the headers. A plain search for BITM could stop at one inside a node. The tag
        // has to exist at the top level, as the loop has no other end.
        size_t at = 8;
        while (good.compare(at, 4, tag) != 0)
            at += size_t(zt_testreadle32(good, at + 4));
        return at + 8;
    };
    // Overwrites only the leading 32-bit count, so the chunk sizes stay right and the count is the
    // only damage.
    auto patched = [&](const char* tag, int value) {
        std::string bytes = good;
        zt_testwritele32(bytes, content(tag), value);
        return bytes;
    };
    // zt_testfindchunck gives the start of the content, so the tag stands 8 bytes before it. The
    // new tag must have four letters too, or all that follows would shift.
    auto renamed = [&](const char* tag, const char* as) {
        std::string bytes = good;
        bytes.replace(zt_testfindchunck(bytes, tag) - 8, 4, as);
        return bytes;
    };
    // The counts are negative, somewhat too large, or huge. The huge ones also catch a size check
    // done in 32 bits: 1 << 30 entries of 4 bytes each would wrap to 0 and seem to fit.
    struct tcase
    {
        const char* what;
        std::string bytes;
    } refused[] = {
        {"no VERS", renamed("VERS", "SREV")},
        {"negative reference count", patched("REFR", -1)},
        {"reference count beyond the chunk", patched("REFR", 1000)},
        {"huge node count", patched("NODE", 0x7FFFFFFF)},
        {"link count beyond the chunk", patched("LINK", 400)},
        {"negative link count", patched("LINK", -2)},
        {"picture count beyond the chunk", patched("BITM", 1 << 30)},
        {"event count beyond the chunk", patched("EVEN", 77)},
    };
    for (const tcase& c : refused) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(load(c.bytes), nullptr);
    }
    // Every prefix of a file loads as null or as a graph, never past its bytes.
    for (size_t size = 0; size < good.size(); size += 5)
        zt_grapheditor_free(load(good.substr(0, size)));
}

} // namespace
