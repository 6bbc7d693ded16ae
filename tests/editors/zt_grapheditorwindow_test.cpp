// The graph editor driven by scripted input: the menu bar's commands, dragging and panning with
// the grid, and the canvas tools of the popup menu, with the Exit question answered by its hook.
#include "engine/editors/grapheditor/zt_grapheditor.hpp"

#include "engine/core/zt_lowmem.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/gui/zt_winboxwindow.hpp"
#include "tests/support/zt_guitest.hpp"
#include "tests/support/zt_scriptedinput.hpp"

#include <string>
#include <vector>

namespace {

using readings = std::vector<zt_testreading>;

// Menu bar titles sit in slots of 59 pixels from x 17; their rows are 12 high from y 28.
constexpr int kFile = 0;
constexpr int kRefernc = 1;
int titlex(int title) { return 17 + 59 * title + 10; }
int rowy(int row) { return 28 + 12 * row + 3; }

// The popup menu opened at (x, y): its rows are 12 high from y + 10.
constexpr int kCreateNode = 0;
constexpr int kSelectDelete = 2;
constexpr int kSelectCopy = 6;
constexpr int kProperty = 8;
constexpr int kLink = 10;
constexpr int kCreateEvent = 14;
constexpr int kEditEvent = 16;

void append(readings& to, const readings& more) { to.insert(to.end(), more.begin(), more.end()); }

// Picks the row of a title from the bar; the bar reads the input once more after the choice.
readings menu(int title, int row)
{
    return {zt_testpress(titlex(title), 8), zt_testmove(titlex(title), rowy(row)),
            zt_testpress(titlex(title), rowy(row)), zt_testmove(titlex(title), rowy(row))};
}

readings popup(int x, int y, int row)
{
    zt_testreading right = zt_testmove(x, y);
    right.right = true;
    return {right, zt_testmove(x + 20, y + 10 + 12 * row + 3), zt_testpress(x + 20, y + 10 + 12 * row + 3)};
}

// A press that closes a dialog of that size (its close button, right in its header), and the
// release, which the editor's main loop takes as the end of a drag.
readings closedialog(const char* title, int sizex, int sizey)
{
    zt_tbitmap* client = zt_winbox_windowcreatebitmap(title, sizex, sizey, nullptr, zt_winbox_getcolor1(),
                                                      zt_winbox_getcolor2(), zt_winbox_getcolor3());
    zt_twbwindow* window = zt_winbox_windowcreate(title, client, nullptr, 0, -1, -1);
    const int x = zt_winbox_windowgetposx(window) + zt_winbox_windowframewidth(window) - 3;
    const int y = zt_winbox_windowgetposy(window) + 5;
    zt_winbox_windowkill(window);
    return {zt_testmove(x, y), zt_testpress(x, y), zt_testmove(x, y)};
}

// A click on the control at layout (x, y) of a centred dialog of that size.
readings clickdialog(const char* title, int sizex, int sizey, int x, int y)
{
    zt_tbitmap* client = zt_winbox_windowcreatebitmap(title, sizex, sizey, nullptr, zt_winbox_getcolor1(),
                                                      zt_winbox_getcolor2(), zt_winbox_getcolor3());
    zt_twbwindow* window = zt_winbox_windowcreate(title, client, nullptr, 0, -1, -1);
    const int px = zt_winbox_windowgetposx(window) + zt_winbox_windowgetheadsizex(window) + 2 * x + 4;
    const int py = zt_winbox_windowgetposy(window) + zt_winbox_windowgetheadsizey(window) + 2 * y + 4;
    zt_winbox_windowkill(window);
    return {zt_testmove(px, py), zt_testpress(px, py), zt_testmove(px, py)};
}

// The field editor marks each field it is given with the order of its run.
int& fieldruns()
{
    static int runs = 0;
    return runs;
}

void* markfield(zt_tvekcontainer*, zt_tplugin*)
{
    auto* field = static_cast<zt_tfield*>(zt_plugin_callbackgetvoidparameter(0));
    zt_field_insertkey(field, "run", std::to_string(++fieldruns()).c_str(), "");
    return field;
}

std::vector<std::string>& asked()
{
    static std::vector<std::string> questions;
    return questions;
}

// The Exit question: Cancel (-1) once, then Ok.
int requesthook(zt_tvekcontainer*, zt_tplugin*)
{
    asked().push_back(static_cast<const char*>(zt_plugin_callbackgetvoidparameter(0)));
    return asked().size() == 1 ? -1 : 0;
}

class GraphWindow : public ZtGuiTest
{
protected:
    void SetUp() override
    {
        ZtGuiTest::SetUp();
        asked().clear();
        hook("zt_winbox_requestcb", requesthook);
        asked().push_back("");
    }
    // Runs the editor on graph with the readings, then File "Exit"; the graph it answers.
    zt_tgrapheditor* run(zt_tgrapheditor* graph, readings script)
    {
        append(script, menu(kFile, 6));
        zt_scriptedinput input(script);
        zt_tgrapheditor* result = nullptr;
        try {
            result = zt_grapheditor_launch(graph);
        } catch (const zt_testinputend&) {
            ADD_FAILURE() << "the editor did not end; readings left " << input.remaining();
        }
        EXPECT_EQ(input.remaining(), 0);
        return result;
    }
    static zt_tgrapheditor* nodes(int count, int spacing = 136)
    {
        zt_tgrapheditor* graph = zt_grapheditor_new();
        for (int i = 0; i < count; i++) {
            zt_grapheditor_insertnode(graph);
            zt_grapheditor_nodesetname(&graph->node[i], std::to_string(i).c_str());
            zt_grapheditor_nodesetpos(&graph->node[i], 8 + (i % 4) * spacing, 40 + (i / 4) * 80);
        }
        return graph;
    }
    static std::vector<std::string> names(const zt_tgrapheditor* graph)
    {
        std::vector<std::string> out;
        for (int i = 0; i < graph->nbnode; i++)
            out.push_back(graph->node[i].name);
        return out;
    }
};

TEST_F(GraphWindow, ExitAsksAndANullGraphIsANewOne)
{
    asked().clear();
    readings script = menu(kFile, 6);
    zt_tgrapheditor* graph = run(nullptr, script);
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->color[1], 255) << "a new white graph";
    EXPECT_EQ(asked(),
              (std::vector<std::string>{"Do you want to quit graph editor?", "Do you want to quit graph editor?"}));
    zt_grapheditor_free(graph);
}

TEST_F(GraphWindow, NewReplacesAndFreesTheGraph)
{
    const int blocks = zt_lowmem_getnbusedblock();
    zt_tgrapheditor* graph = nodes(3);
    zt_grapheditor_setname(graph, "old");
    zt_tgrapheditor* result = run(graph, menu(kFile, 0));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->nbnode, 0);
    EXPECT_STREQ(result->name, "");
    zt_grapheditor_free(result);
    EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks) << "the old graph was freed";
}

// A node dragged so that its corner ends at (13, 21) stands at (16, 24); with tiny nodes it
// stays at (13, 21). A press on empty canvas without motion snaps every node.
TEST_F(GraphWindow, DraggingSnapsToTheGrid)
{
    for (bool tiny : {false, true}) {
        SCOPED_TRACE(tiny);
        zt_tgrapheditor* graph = nodes(2);
        zt_grapheditor_settinynode(graph, tiny ? 1 : 0);
        zt_grapheditor_nodesetpos(&graph->node[0], 0, 0);
        zt_grapheditor_nodesetpos(&graph->node[1], 300, 300);
        // Pressed at canvas (2, 8), held while the pointer moves by (13, 21), released.
        graph = run(graph, {zt_testmove(2, 20), zt_testpress(2, 20), zt_testpress(15, 41), zt_testmove(15, 41)});
        ASSERT_NE(graph, nullptr);
        EXPECT_EQ(graph->node[0].x, tiny ? 13 : 16);
        EXPECT_EQ(graph->node[0].y, tiny ? 21 : 24);
        zt_grapheditor_free(graph);
    }
    zt_tgrapheditor* graph = nodes(1);
    zt_grapheditor_nodesetpos(&graph->node[0], 3, 5);
    graph = run(graph, {zt_testmove(500, 400), zt_testpress(500, 400), zt_testmove(500, 400)});
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->node[0].x, 0);
    EXPECT_EQ(graph->node[0].y, 8);
    zt_grapheditor_free(graph);
}

// Nodes 1 and 3 of five go; the links between the others keep their nodes.
TEST_F(GraphWindow, SelectAndDeleteRenumbersTheLinks)
{
    zt_tgrapheditor* graph = nodes(5);
    const int at[5][2] = {{8, 40}, {300, 40}, {8, 120}, {300, 120}, {8, 200}};
    for (int i = 0; i < 5; i++)
        zt_grapheditor_nodesetpos(&graph->node[i], at[i][0], at[i][1]);
    zt_grapheditor_nodeinsertlink(graph, &graph->node[0], 4);
    zt_grapheditor_nodeinsertlink(graph, &graph->node[4], 2);
    zt_grapheditor_nodeinsertlink(graph, &graph->node[2], 1);
    // A rectangle from screen (290, 48) to (440, 180) holds nodes 1 and 3 and no other.
    readings script = popup(290, 48, kSelectDelete);
    append(script, {zt_testmove(440, 180), zt_testpress(440, 180), zt_testmove(440, 180)});
    graph = run(graph, script);
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(names(graph), (std::vector<std::string>{"0", "2", "4"}));
    ASSERT_EQ(graph->node[0].nblink, 1);
    EXPECT_EQ(graph->node[0].link[0].target, 2);
    ASSERT_EQ(graph->node[2].nblink, 1);
    EXPECT_EQ(graph->node[2].link[0].target, 1);
    EXPECT_EQ(graph->node[1].nblink, 0);
    zt_grapheditor_free(graph);
}

// Copies of nodes 2 and 5 of six: the copy of node 5 becomes node 6, that of node 2 node 7,
// both without links, moved with the pointer and snapped.
TEST_F(GraphWindow, SelectAndCopyAppendsInReverseOrder)
{
    zt_tgrapheditor* graph = nodes(6, 140);
    zt_grapheditor_nodesetpos(&graph->node[2], 200, 200);
    zt_grapheditor_nodesetpos(&graph->node[5], 200, 260);
    zt_grapheditor_nodeinsertlink(graph, &graph->node[2], 0);
    readings script = popup(190, 200, kSelectCopy);
    append(script, {zt_testmove(340, 320), zt_testpress(340, 320), zt_testmove(343, 330), zt_testmove(346, 340),
                    zt_testpress(346, 340), zt_testmove(346, 340)});
    graph = run(graph, script);
    ASSERT_NE(graph, nullptr);
    ASSERT_EQ(graph->nbnode, 8);
    EXPECT_EQ(names(graph)[6], "5");
    EXPECT_EQ(names(graph)[7], "2");
    EXPECT_EQ(graph->node[7].nblink, 0);
    EXPECT_EQ(graph->node[2].nblink, 1);
    EXPECT_EQ(graph->node[7].x, 208) << "moved by 6 and snapped";
    EXPECT_EQ(graph->node[7].y, 224);
    EXPECT_EQ(graph->node[6].y, 280);
    zt_grapheditor_free(graph);
}

// A node made at screen (13, 33) stands at canvas (16, 24); its dialog is closed at once.
TEST_F(GraphWindow, CreateNodePlacesOnTheGridAndOpensItsDialog)
{
    zt_tgrapheditor* graph = nodes(0);
    readings script = popup(13, 33, kCreateNode);
    append(script, closedialog("Property", 300, 38));
    graph = run(graph, script);
    ASSERT_NE(graph, nullptr);
    ASSERT_EQ(graph->nbnode, 1);
    EXPECT_EQ(graph->node[0].x, 16);
    EXPECT_EQ(graph->node[0].y, 24);
    zt_grapheditor_free(graph);
}

// "Link" released over another node adds a dark green link and opens its dialog; released over
// the source it adds nothing.
TEST_F(GraphWindow, LinkingByDragging)
{
    zt_tgrapheditor* graph = nodes(2);
    readings script = popup(20, 60, kLink);
    append(script, {zt_testmove(30, 60), zt_testpress(30, 60), zt_testmove(30, 60)});
    append(script, popup(20, 60, kLink));
    append(script, {zt_testmove(160, 60), zt_testpress(160, 60)});
    append(script, closedialog("Property", 300, 38));
    graph = run(graph, script);
    ASSERT_NE(graph, nullptr);
    ASSERT_EQ(graph->node[0].nblink, 1);
    EXPECT_EQ(graph->node[0].link[0].target, 1);
    EXPECT_EQ(graph->node[0].link[0].color[2], 128);
    zt_grapheditor_free(graph);
}

// An event drawn up and to the left of the popup point ends with a positive size at the top-left
// corner.
TEST_F(GraphWindow, CreateEventNormalisesItsRectangle)
{
    zt_tgrapheditor* graph = nodes(0);
    readings script = popup(200, 100, kCreateEvent);
    append(script, {zt_testmove(150, 80), zt_testpress(150, 80)});
    append(script, closedialog("Event property", 300, 38));
    graph = run(graph, script);
    ASSERT_NE(graph, nullptr);
    ASSERT_EQ(zt_grapheditor_getnbevent(graph), 1);
    const zt_tgrapheditorevent& e = *zt_grapheditor_getindexedevent(graph, 0);
    EXPECT_EQ(e.x, 150);
    EXPECT_EQ(e.y, 68);
    EXPECT_EQ(e.sizex, 50);
    EXPECT_EQ(e.sizey, 20);
    zt_grapheditor_free(graph);
}

// "Edit event" takes both corners from two presses; the event keeps its name and colour.
TEST_F(GraphWindow, EditEventReplacesBothCorners)
{
    zt_tgrapheditor* graph = nodes(0);
    zt_grapheditor_insertevent(graph);
    zt_tgrapheditorevent* event = zt_grapheditor_getindexedevent(graph, 0);
    zt_grapheditor_eventsetname(event, "zone");
    zt_grapheditor_eventsetpos(event, 100, 100);
    zt_grapheditor_eventsetsize(event, 20, 20);
    readings script = popup(110, 122, kEditEvent);
    append(script,
           {zt_testmove(50, 62), zt_testpress(50, 62), zt_testmove(90, 92), zt_testpress(90, 92), zt_testmove(90, 92)});
    graph = run(graph, script);
    ASSERT_NE(graph, nullptr);
    const zt_tgrapheditorevent& e = *zt_grapheditor_getindexedevent(graph, 0);
    EXPECT_EQ(e.x, 50);
    EXPECT_EQ(e.y, 50);
    EXPECT_EQ(e.sizex, 40);
    EXPECT_EQ(e.sizey, 30);
    EXPECT_STREQ(e.name, "zone");
    EXPECT_EQ(e.color[2], 128);
    zt_grapheditor_free(graph);
}

// "Property" on the hit spot of two opposite links opens both link dialogs, that of the
// lower-numbered node first (each dialog's "Field" marks its link's field).
TEST_F(GraphWindow, PropertyOnOppositeLinksOpensBoth)
{
    fieldruns() = 0;
    hook("zt_winbox_fieldcb", markfield);
    zt_tgrapheditor* graph = nodes(2);
    zt_grapheditor_nodesetpos(&graph->node[1], 280, 40);
    zt_grapheditor_nodeinsertlink(graph, &graph->node[0], 1);
    zt_grapheditor_nodeinsertlink(graph, &graph->node[1], 0);
    // The hit spot: ((8 + 280) >> 1) + 64, ((40 + 40) >> 1) + 28.
    readings script = popup(208, 68, kProperty);
    for (int i = 0; i < 2; i++) {
        append(script, clickdialog("Property", 300, 38, 122, 26));
        append(script, closedialog("Property", 300, 38));
    }
    graph = run(graph, script);
    ASSERT_NE(graph, nullptr);
    EXPECT_STREQ(zt_field_getnamedkeyvalue(graph->node[0].link[0].field, "run"), "1");
    EXPECT_STREQ(zt_field_getnamedkeyvalue(graph->node[1].link[0].field, "run"), "2");
    EXPECT_EQ(zt_field_getnbkey(graph->node[0].field), 0) << "no node dialog";
    zt_grapheditor_free(graph);
}

// Refernc "Insert" appends a reference and opens its dialog.
TEST_F(GraphWindow, ReferenceInsertOpensItsDialog)
{
    zt_tgrapheditor* graph = nodes(0);
    readings script = menu(kRefernc, 0);
    append(script, closedialog("Property", 300, 26));
    graph = run(graph, script);
    ASSERT_NE(graph, nullptr);
    ASSERT_EQ(graph->nbref, 1);
    EXPECT_EQ(graph->ref[0].bitmap, -1);
    zt_grapheditor_free(graph);
}

} // namespace
