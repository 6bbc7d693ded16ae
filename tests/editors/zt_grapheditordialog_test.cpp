// The graph editor's property dialogs driven by scripted presses on their buttons, with the
// lists and the field editor answered by their hooks.
#include "engine/editors/grapheditor/zt_grapheditorwork.hpp"

#include "engine/files/zt_field.hpp"
#include "engine/gui/zt_winboxwindow.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "tests/support/zt_guitest.hpp"
#include "tests/support/zt_scriptedinput.hpp"

#include <string>
#include <vector>

namespace {

using readings = std::vector<zt_testreading>;
using namespace zt_grapheditorwork;

struct tlists
{
    std::vector<std::string> entries; // added since the last list was shown
    std::vector<std::string> titles;  // lists shown
    std::vector<int> answers;         // what the lists answer, in turn
};

tlists& lists()
{
    static tlists state;
    return state;
}

int addselecthook(zt_tvekcontainer*, zt_tplugin*)
{
    lists().entries.push_back(static_cast<const char*>(zt_plugin_callbackgetvoidparameter(1)));
    return 0;
}

int selecthook(zt_tvekcontainer*, zt_tplugin*)
{
    tlists& l = lists();
    l.titles.push_back(static_cast<const char*>(zt_plugin_callbackgetvoidparameter(0)));
    const bool empty = l.entries.empty();
    l.entries.clear();
    if (empty || l.answers.empty())
        return -1;
    const int answer = l.answers.front();
    l.answers.erase(l.answers.begin());
    return answer;
}

// The field editor hands back the field it was given, emptied.
void* fieldhook(zt_tvekcontainer*, zt_tplugin*)
{
    auto* field = static_cast<zt_tfield*>(zt_plugin_callbackgetvoidparameter(0));
    zt_field_deleteall(field);
    return field;
}

class GraphDialog : public ZtGuiTest
{
protected:
    void SetUp() override
    {
        ZtGuiTest::SetUp();
        lists() = tlists{};
        hook("zt_winbox_addselectcb", addselecthook);
        hook("zt_winbox_selectcb", selecthook);
        graph = zt_grapheditor_new();
    }
    void TearDown() override
    {
        zt_grapheditor_free(graph);
        ZtGuiTest::TearDown();
    }
    // Screen point of layout position (x, y) in the client of a centred dialog of that size,
    // a few pixels inside the control there.
    static zt_testreading at(const char* title, int sizex, int sizey, int x, int y, bool press)
    {
        zt_tbitmap* client = zt_winbox_windowcreatebitmap(title, sizex, sizey, nullptr, zt_winbox_getcolor1(),
                                                          zt_winbox_getcolor2(), zt_winbox_getcolor3());
        zt_twbwindow* window = zt_winbox_windowcreate(title, client, nullptr, 0, -1, -1);
        const int px = zt_winbox_windowgetposx(window) + zt_winbox_windowgetheadsizex(window) + 2 * x + 4;
        const int py = zt_winbox_windowgetposy(window) + zt_winbox_windowgetheadsizey(window) + 2 * y + 4;
        const int closex = zt_winbox_windowgetposx(window) + zt_winbox_windowframewidth(window) - 3;
        const int closey = zt_winbox_windowgetposy(window) + 5;
        zt_winbox_windowkill(window);
        if (x < 0)
            return press ? zt_testpress(closex, closey) : zt_testmove(closex, closey);
        return press ? zt_testpress(px, py) : zt_testmove(px, py);
    }
    // A click on the control at layout (x, y), or on the close button for x -1.
    static readings click(const char* title, int sizex, int sizey, int x, int y)
    {
        return {at(title, sizex, sizey, x, y, false), at(title, sizex, sizey, x, y, true),
                at(title, sizex, sizey, x, y, false)};
    }
    static void run(readings script, void (*dialog)())
    {
        zt_scriptedinput input(script);
        try {
            dialog();
        } catch (const zt_testinputend&) {
            ADD_FAILURE() << "the dialog did not close";
        }
    }
    static zt_tgrapheditor* graph;
};
zt_tgrapheditor* GraphDialog::graph = nullptr;

readings concat(std::initializer_list<readings> parts)
{
    readings all;
    for (const readings& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// "Bitmap" of a graph without pictures stores -1 without a list; choosing a 64 x 48 picture in
// the event dialog takes its size, and a cancelled list removes the picture but keeps the size.
TEST_F(GraphDialog, EventPictureTakesItsSize)
{
    zt_grapheditor_insertevent(graph);
    zt_grapheditor_getindexedevent(graph, 0)->bitmap = 0;
    const readings bitmap = click("Event property", 300, 38, 2, 29);
    const readings close = click("Event property", 300, 38, -1, 0);
    run(concat({bitmap, close}), [] { propertyevent(graph, 0); });
    EXPECT_EQ(zt_grapheditor_getindexedevent(graph, 0)->bitmap, -1);
    EXPECT_TRUE(lists().titles.empty() || lists().titles == std::vector<std::string>{"Select bitmap"});

    zt_grapheditor_insertbitmap(graph, zt_bitmap_create("small", 2, 2, 16));
    zt_grapheditor_insertbitmap(graph, zt_bitmap_create("wide", 64, 48, 16));
    lists().answers = {1};
    run(concat({bitmap, close}), [] { propertyevent(graph, 0); });
    const zt_tgrapheditorevent& e = *zt_grapheditor_getindexedevent(graph, 0);
    EXPECT_EQ(e.bitmap, 1);
    EXPECT_EQ(e.sizex, 64);
    EXPECT_EQ(e.sizey, 48);
    run(concat({bitmap, close}), [] { propertyevent(graph, 0); });
    EXPECT_EQ(e.bitmap, -1);
    EXPECT_EQ(e.sizex, 64);
}

// "Import" gives the node the reference's name as type, its colour, picture and a copy of its
// field; the node keeps its name, and the next pass keeps the reference's colour.
TEST_F(GraphDialog, NodeImportsAReference)
{
    zt_grapheditor_insertbitmap(graph, zt_bitmap_create("a", 2, 2, 16));
    zt_grapheditor_insertbitmap(graph, zt_bitmap_create("b", 2, 2, 16));
    zt_grapheditor_insertref(graph);
    zt_tgrapheditorref& ref = graph->ref[0];
    zt_grapheditor_refsettype(&ref, "door");
    zt_grapheditor_refsetcolor(&ref, 255, 0, 0, 255);
    zt_grapheditor_refsetbitmap(graph, &ref, 1);
    zt_field_insertkey(ref.field, "open", "1", "bool");
    zt_grapheditor_insertnode(graph);
    zt_grapheditor_nodesetname(&graph->node[0], "hall");
    lists().answers = {0};
    // The row of buttons: "Bitmap" at 2, the colour at 42, "Import" at 82.
    run(concat({click("Property", 300, 38, 82, 26), click("Property", 300, 38, -1, 0)}),
        [] { propertynode(graph, 0); });
    const zt_tgrapheditornode& node = graph->node[0];
    EXPECT_STREQ(node.name, "hall");
    EXPECT_STREQ(node.type, "door");
    EXPECT_EQ(node.color[0], 255);
    EXPECT_EQ(node.color[3], 255);
    EXPECT_EQ(node.bitmap, 1);
    ASSERT_NE(node.field, ref.field);
    EXPECT_STREQ(zt_field_getnamedkeyvalue(node.field, "open"), "1");
    EXPECT_EQ(lists().titles, std::vector<std::string>{"Select reference"});
}

// A field left empty by the field editor is freed: the element has no field afterwards.
TEST_F(GraphDialog, AnEmptiedFieldIsDropped)
{
    hook("zt_winbox_fieldcb", fieldhook);
    zt_grapheditor_insertevent(graph);
    zt_field_insertkey(zt_grapheditor_getindexedevent(graph, 0)->field, "k", "v", "");
    run(concat({click("Event property", 300, 38, 42, 29), click("Event property", 300, 38, -1, 0)}),
        [] { propertyevent(graph, 0); });
    EXPECT_EQ(zt_grapheditor_getindexedevent(graph, 0)->field, nullptr);
}

// "Copy field" choosing the reference itself changes nothing.
TEST_F(GraphDialog, ReferenceCopyFieldOfItself)
{
    zt_grapheditor_insertref(graph);
    zt_field_insertkey(graph->ref[0].field, "k", "v", "");
    zt_tfield* field = graph->ref[0].field;
    lists().answers = {0};
    run(concat({click("Property", 300, 26, 82, 14), click("Property", 300, 26, -1, 0)}), [] { propertyref(graph, 0); });
    EXPECT_EQ(graph->ref[0].field, field);
    EXPECT_EQ(lists().titles, std::vector<std::string>{"Select reference"});
}

} // namespace
