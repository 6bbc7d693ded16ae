// Drawing a graph (pixels of the back buffer) and the editor's load, save and save-as commands
// through a file selector answered by its host hook.
#include "engine/editors/grapheditor/zt_grapheditor.hpp"

#include "engine/core/zt_str.hpp"
#include "engine/files/zt_file.hpp"
#include "tests/support/zt_guitest.hpp"

#include <string>

namespace {

int rgb(int r, int g, int b) { return ((r & 0xF8) << 8) | ((g & 0xFC) << 3) | (b >> 3); }

class GraphDisplay : public ZtGuiTest
{
protected:
    void SetUp() override
    {
        ZtGuiTest::SetUp();
        graph = zt_grapheditor_new();
        zt_grapheditor_setbackgroundcolor(graph, 255, 0, 0, 255);
    }
    void TearDown() override
    {
        zt_grapheditor_free(graph);
        ZtGuiTest::TearDown();
    }
    zt_tgrapheditornode* addnode(int x, int y, int red, int green, int blue)
    {
        zt_grapheditor_insertnode(graph);
        zt_tgrapheditornode* node = &graph->node[graph->nbnode - 1];
        zt_grapheditor_nodesetpos(node, x, y);
        zt_grapheditor_nodesetcolor(node, 0, red, green, blue);
        return node;
    }
    zt_tgrapheditor* graph = nullptr;
};

TEST_F(GraphDisplay, NodesLinksAndEventsInTheirLayers)
{
    const int blue = rgb(0, 0, 255);
    const int red = rgb(255, 0, 0);
    const int green = rgb(0, 128, 0);
    addnode(100, 100, 255, 0, 0);
    addnode(400, 100, 255, 0, 0);
    zt_grapheditor_nodeinsertlink(graph, &graph->node[0], 1);
    zt_grapheditor_insertevent(graph);
    zt_tgrapheditorevent* event = zt_grapheditor_getindexedevent(graph, 0);
    zt_grapheditor_eventsetpos(event, 20, 300);
    zt_grapheditor_eventsetsize(event, 40, 40);
    zt_grapheditor_eventsetcolor(event, 255, 255, 255, 255);
    pattern();
    zt_grapheditor_display(graph);
    EXPECT_EQ(pixel(0, 0), blue) << "background over the whole screen";
    EXPECT_EQ(pixel(639, 527), blue);
    EXPECT_EQ(pixel(100, 112), red) << "node box, 12 pixels down";
    EXPECT_EQ(pixel(227, 143), red);
    EXPECT_EQ(pixel(228, 112), blue);
    EXPECT_EQ(pixel(101, 129), rgb(255, 255, 255)) << "band under the name";
    EXPECT_EQ(pixel(300, 128), green) << "link between the centres";
    EXPECT_EQ(pixel(21, 313), rgb(255, 255, 255)) << "event";
    EXPECT_EQ(pixel(61, 313), blue);

    // Tiny nodes: 4 x 4 boxes, links between their centres, no text or arrowhead.
    zt_grapheditor_settinynode(graph, 1);
    zt_grapheditor_display(graph);
    EXPECT_EQ(pixel(103, 115), red);
    EXPECT_EQ(pixel(104, 114), green) << "link from the centre (102, 114)";
    EXPECT_EQ(pixel(102, 114), red) << "nodes cover links";
    EXPECT_EQ(pixel(300, 114), green);
    EXPECT_EQ(pixel(101, 129), blue);
}

// A picture of a node is drawn at the full node size even with tiny nodes; stored indexes and
// targets that name nothing are drawn as nothing.
TEST_F(GraphDisplay, PicturesAndBadIndexes)
{
    zt_tbitmap* picture = zt_bitmap_create("p", 2, 2, 32);
    for (int x = 0; x < 2; x++)
        for (int y = 0; y < 2; y++)
            zt_bitmap_setrawpixel(picture, x, y, 0x00FF00FF); // opaque green
    zt_grapheditor_insertbitmap(graph, picture);
    zt_grapheditor_settinynode(graph, 1);
    zt_tgrapheditornode* node = addnode(10, 10, 255, 255, 255);
    zt_grapheditor_nodesetbitmap(graph, node, 0);
    addnode(200, 200, 255, 0, 0);
    zt_grapheditor_nodeinsertlink(graph, &graph->node[1], 0);
    zt_grapheditor_linksettargetnode(&graph->node[1].link[0], 9);
    zt_grapheditor_display(graph);
    EXPECT_EQ(pixel(137, 53), rgb(0, 255, 0)) << "128 x 32 although nodes are tiny";
    EXPECT_EQ(pixel(138, 22), rgb(0, 0, 255));
}

// The file selector's hook answers with the name in chosen(); an empty name cancels.
std::string& chosen()
{
    static std::string name;
    return name;
}

int fileselecthook(zt_tvekcontainer*, zt_tplugin*)
{
    zt_str_copy(static_cast<char*>(zt_plugin_callbackgetvoidparameter(2)), chosen().c_str());
    return chosen().empty() ? 0 : 1;
}

TEST_F(GraphDisplay, EditorFileCommandsRememberTheNameAndKeepBackups)
{
    zt_testfolder disc;
    hook("zt_winbox_fileselectcb", fileselecthook);
    ptr_tglobalgrapheditor[0] = 0;
    chosen() = "";
    EXPECT_EQ(zt_grapheditor_editorload(), nullptr) << "cancelled";
    EXPECT_STREQ(ptr_tglobalgrapheditor, "");

    // With no current name, save asks for one.
    chosen() = "plan.grp";
    zt_grapheditor_setname(graph, "first");
    zt_grapheditor_editorsave(graph);
    EXPECT_STREQ(ptr_tglobalgrapheditor, "plan.grp");
    const std::string first = disc.read("plan.grp");
    EXPECT_EQ(first.substr(0, 4), "GRPH");

    chosen() = "elsewhere.grp";
    zt_grapheditor_setname(graph, "second");
    zt_grapheditor_editorsave(graph);
    EXPECT_EQ(disc.read("plan.grp.bak"), first);
    EXPECT_EQ(zt_file_getsize("elsewhere.grp"), 0) << "saved under the current name";
    // No backup, no save.
    const std::string second = disc.read("plan.grp");
    ASSERT_TRUE(disc.blockbackup("plan.grp"));
    zt_grapheditor_setname(graph, "third");
    EXPECT_EQ(zt_grapheditor_editorsave(graph), -1);
    EXPECT_EQ(disc.read("plan.grp"), second);
    EXPECT_TRUE(output().printed("zt_file_backup() error: not saved, no backup of \"plan.grp\""));

    chosen() = "plan.grp";
    zt_tgrapheditor* loaded = zt_grapheditor_editorload();
    ASSERT_NE(loaded, nullptr);
    EXPECT_STREQ(zt_grapheditor_getname(loaded), "second");
    zt_grapheditor_free(loaded);

    // A missing file loads nothing but its name becomes current; saving then asks again.
    chosen() = "missing.grp";
    EXPECT_EQ(zt_grapheditor_editorload(), nullptr);
    EXPECT_STREQ(ptr_tglobalgrapheditor, "missing.grp");
    chosen() = "other.grp";
    zt_grapheditor_editorsave(graph);
    EXPECT_STREQ(ptr_tglobalgrapheditor, "other.grp");
    EXPECT_NE(zt_file_getsize("other.grp"), 0);
}

} // namespace
