/*
 * Scripted clicks and keys at fixed screen points run the record editor, and the tests check the
 * record it hands back. Small helpers build the readings of one action, and join strings them into
 * a session, to which the fixture's edit adds the closing press. Hooks take the place of the
 * dialogs and answer from globals or by writing through the callback parameters. The editor can
 * return another record than the one it was given, so the fixture stores the answer in field after
 * a run and frees whatever is there at teardown.
 */
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/editors/grapheditor/zt_grapheditor.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/files/zt_texteditor.hpp"
#include "engine/gui/zt_winboxevent.hpp"
#include "engine/gui/zt_winboxfield.hpp"
#include "engine/gui/zt_winboxselect.hpp"
#include "engine/platform/zt_mouse.hpp"
#include "tests/support/zt_guitest.hpp"
#include "tests/support/zt_scriptedinput.hpp"

#include <string>
#include <vector>

namespace {
using readings = std::vector<zt_testreading>;

// The editor at (0, 0): its client at (6, 25), the key list's box at (10, 29), row i's text at
// (13, 31 + 12 i), names left of x 290, values right of it; the close button at (625, 5).
int rowy(int i) { return 31 + 12 * i + 5; }
// One point on either side of x 290, so a click reaches the name or the value of a row.
constexpr int kNameX = 100, kValueX = 400;

// The parts are played in the order given, so a click that selects a row has to come before the
// button that acts on it.
readings join(std::initializer_list<readings> parts)
{
    readings all;
    for (const readings& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// A press and its release at a screen point.
readings click(int x, int y) { return {zt_testmove(x, y), zt_testpress(x, y), zt_testmove(x, y)}; }
// A press on the control at layout (x, y).
readings button(int x, int y) { return click(6 + 2 * x + 3, 25 + 2 * y + 3); }
// Layout units count double and 3 pixels move the point inside the control: (2, 224) becomes (6 +
// 4 + 3, 25 + 448 + 3), which is (13, 476).
readings insertnew() { return button(2, 224); }
readings deletecurrent() { return button(49, 224); }
readings moveup() { return button(242, 176); }
readings movedown() { return button(242, 189); }
readings childfield() { return button(191, 176); }
readings edittext() { return button(191, 202); }
readings textedition() { return button(2, 211); }
readings save() { return button(285, 189); }
readings load() { return button(285, 176); }
readings treeselection() { return button(245, 215); }
readings editgraph() { return button(191, 215); }
// The graph editor's File "Exit" (row 6 of its first title); the question is answered by the hook.
readings exitgraph()
{
    // The last reading has the button up, so the press on "Exit" is not still held when the record
    // editor takes over again.
    return {zt_testpress(27, 8), zt_testmove(27, 103), zt_testpress(27, 103), zt_testmove(27, 103)};
}
// The y equals rowy(i), 36 for row 0 and 48 for row 1, so the button is level with its row's text.
readings childbutton(int i) { return click(583, 36 + 12 * i); }
// The press alone closes the editor. No release is scripted here; a click that follows begins with
// a buttons-up move of its own.
readings closewindow() { return {zt_testmove(625, 5), zt_testpress(625, 5)}; }
// Backspace and Enter travel as ordinary character codes: "\b\b640\r" erases two characters, types
// three and confirms. The cast keeps characters above 127 from turning negative where char is
// signed.
readings keys(const std::string& text)
{
    readings r;
    for (char c : text)
        r.push_back(zt_testkey(static_cast<unsigned char>(c)));
    return r;
}
// Buttons-up readings away from the controls used here, which give the editor more frames before
// the next action or check.
readings idle(int n) { return readings(static_cast<size_t>(n), zt_testmove(630, 520)); }

// The hooks are plain functions without captures, so counts and answers pass through these
// globals, and SetUp resets them because they outlive a test.
int g_requests;
// 0 accepts the question and lets the editor close; -1 cancels it.
int g_requestanswer;
// An index into the offered entries, or -1 for no choice, which leaves the value as it was.
int g_selectanswer;
int g_fileselects;
std::string g_filename;
std::vector<std::string> g_choices;

int request(zt_tvekcontainer*, zt_tplugin*)
{
    g_requests++;
    return g_requestanswer;
}

int select(zt_tvekcontainer*, zt_tplugin*)
{
    // The texts are copied into strings first, because the list is freed before the hook returns.
    for (int i = 0; i < ptr_twinbox.nbselect; i++)
        g_choices.emplace_back(ptr_twinbox.select[i].text);
    zt_winbox_freeselect();
    return g_selectanswer;
}

int fileselect(zt_tvekcontainer*, zt_tplugin*)
{
    g_fileselects++;
    // The chosen name goes back through the third parameter. An empty g_filename is written as
    // well, and the answer 0 then says that no file was picked.
    zt_str_copy(static_cast<char*>(zt_plugin_callbackgetvoidparameter(2)), g_filename.c_str());
    return g_filename.empty() ? 0 : 1;
}

class FieldEditorTest : public ZtGuiTest
{
protected:
    void SetUp() override
    {
        ZtGuiTest::SetUp();
        g_requests = 0, g_requestanswer = 0, g_selectanswer = -1, g_fileselects = 0;
        g_filename.clear();
        g_choices.clear();
        // Each test starts at the outermost depth, and edit checks that the editor has brought the
        // depth back to 0.
        ptr_twinbox.fielddepth = 0;
        hook("zt_winbox_requestcb", request);
        hook("zt_winbox_selectcb", select);
        hook("zt_winbox_fileselectcb", fileselect);
        zt_mouse_setleftbutton(0);
        field = zt_field_new();
    }
    void TearDown() override
    {
        zt_field_free(field);
        ZtGuiTest::TearDown();
    }
    // Runs the editor on field over the readings, then closes it; field becomes what it answers.
    void edit(const readings& input, zt_twinboxtree* tree = nullptr)
    {
        zt_scriptedinput scripted(join({input, closewindow()}));
        // The editor may answer with a different record, after a load or when field was null, so
        // the old pointer must not be kept.
        field = zt_winbox_field(field, "Test", tree, 0, 0);
        // Readings left over would mean that the editor closed early and that later clicks of the
        // session never took effect.
        EXPECT_EQ(scripted.remaining(), 0);
        EXPECT_EQ(ptr_twinbox.fielddepth, 0);
    }
    std::string names() const
    {
        std::string all;
        for (int i = 0; i < zt_field_getnbkey(field); i++)
            all += std::string(i > 0 ? "," : "") + zt_field_getindexedkeyname(field, i);
        return all;
    }
    std::string value(int k) const { return zt_field_getindexedkeyvalue(field, k); }
    zt_tfield* field = nullptr;
};

TEST_F(FieldEditorTest, SecondClickOnAValueEditsItByItsControlKind)
{
    hook(
        "zt_winbox_idmodifycb", +[](zt_tvekcontainer*, zt_tplugin*) {
            // The value 0x10 becomes 0x10 * 16 + 10 = 0x10a, stored as 0x0000010a. The result
            // depends on the old value, so it shows that the editor passed that in and wrote the
            // answer back.
            zt_plugin_callbacksetintparameter(1, zt_plugin_callbackgetintparameter(1) * 16 + 10);
            return 0;
        });
    hook(
        "zt_winbox_selectcolorcb", +[](zt_tvekcontainer*, zt_tplugin*) {
            // The four parameters point to the colour's components, which are changed in place:
            // 200,10,20,30 comes back as 201,11,21,31.
            for (int i = 0; i < 4; i++)
                *static_cast<int32_t*>(zt_plugin_callbackgetvoidparameter(i)) += 1;
            return 0;
        });
    struct edit
    {
        const char* control;
        const char* before;
        int chosen; // the Select list's answer
        const char* after;
        // The entries the Select hook saw; empty means that the list was never opened.
        std::vector<std::string> offered;
    };
    // A list of two entries swaps without asking, while lists of three or of one go through
    // Select, and a list with no entries opens nothing. For "list,only" the old value x is not an
    // entry, and answer 0 replaces it.
    const edit cases[] = {
        {"bool", "0", -1, "1", {}},
        {"BOOL", "1", -1, "0", {}},
        {"list,a,b", "a", -1, "b", {}},
        {"list,a,b", "b", -1, "a", {}},
        {"list,a,b,c", "a", 2, "c", {"a", "b", "c"}},
        {"list,a,b,c", "b", -1, "b", {"a", "b", "c"}},
        {"list,only", "x", 0, "only", {"only"}},
        {"list", "", 0, "", {}},
        {"id", "0x10", -1, "0x0000010a", {}},
        {"color", "200,10,20,30", -1, "201,11,21,31", {}},
    };
    for (const edit& c : cases) {
        zt_field_deleteall(field);
        zt_field_insertkey(field, "k", c.before, c.control);
        g_selectanswer = c.chosen;
        g_choices.clear();
        // The local struct edit hides the method of the same name, hence this->. The first click
        // selects row 0 and the second one edits its value.
        this->edit(join({click(kValueX, rowy(0)), click(kValueX, rowy(0))}));
        EXPECT_EQ(value(0), c.after) << c.control << " " << c.before;
        EXPECT_EQ(g_choices, c.offered) << c.control << " " << c.before;
        // The control text decides how a value is edited, so changing the value must leave it
        // alone.
        EXPECT_STREQ(zt_field_getindexedkeycontrol(field, 0), c.control);
    }
}

TEST_F(FieldEditorTest, FirstClickSelectsSecondEditsNameOrTextInPlace)
{
    // The backspaces typed below match these texts, four for "null" and two for "12", so the new
    // text replaces the old one and is not added to it.
    zt_field_insertkey(field, "null", "", "");
    zt_field_insertkey(field, "speed", "12", "int1");
    // Row 0 selected, then its name typed over; row 1 selected, then its value typed over.
    edit(join({click(kNameX, rowy(0)), click(kNameX, rowy(0)), keys("\b\b\b\bwidth\r"), idle(2),
               click(kValueX, rowy(1)), click(kValueX, rowy(1)), keys("\b\b640\r"), idle(2)}));
    EXPECT_EQ(names(), "width,speed");
    EXPECT_EQ(value(1), "640");
    EXPECT_EQ(g_requests, 1) << "the outermost editor asks before closing";
}

TEST_F(FieldEditorTest, InputsAndColourBoxWriteTheSelectedKey)
{
    hook(
        "zt_winbox_selectcolorcb", +[](zt_tvekcontainer*, zt_tplugin*) {
            for (int i = 0; i < 4; i++)
                *static_cast<int32_t*>(zt_plugin_callbackgetvoidparameter(i)) = 10 * (i + 1);
            return 0;
        });
    struct input
    {
        const char* what;
        // Layout y of the input; the x is 40 for all three.
        int y;
        const char* name;
        const char* value;
        const char* control;
    };
    // One backspace and a y replace the last character: k and v become y, and ctl becomes cty. The
    // two texts that the input does not own must stay as they were.
    const input cases[] = {
        {"Key", 175, "y", "v", "ctl"},
        {"Value", 187, "k", "y", "ctl"},
        {"Control", 199, "k", "v", "cty"},
    };
    for (const input& c : cases) {
        zt_field_deleteall(field);
        zt_field_insertkey(field, "k", "v", "ctl");
        // Without a selection the typed text goes nowhere.
        edit(join({button(40, c.y), keys("\bx\r"), idle(2)}));
        EXPECT_STREQ(zt_field_getindexedkeyname(field, 0), "k") << c.what;
        // Row 0 is selected before the same input is used, so this time the typing must reach the
        // key.
        edit(join({click(kNameX, rowy(0)), button(40, c.y), keys("\by\r"), idle(2)}));
        EXPECT_STREQ(zt_field_getindexedkeyname(field, 0), c.name) << c.what;
        EXPECT_EQ(value(0), c.value) << c.what;
        EXPECT_STREQ(zt_field_getindexedkeycontrol(field, 0), c.control) << c.what;
    }
    // The colour box opens the picker on the key's colour and stores what it gives back.
    edit(join({click(kNameX, rowy(0)), button(210, 190), idle(2)}));
    int colour[4];
    zt_field_getindexedkeycolor(field, 0, &colour[0], &colour[1], &colour[2], &colour[3]);
    EXPECT_EQ(std::vector<int>(colour, colour + 4), (std::vector<int>{10, 20, 30, 40}));
}

TEST_F(FieldEditorTest, KeyButtonsKeepTheSelectionOnTheKey)
{
    for (const char* name : {"a", "b", "c"})
        zt_field_insertkey(field, name, "", "");
    struct step
    {
        const char* what;
        readings input;
        // The order of the names after the run. The record is kept between runs, so this is also
        // the order the next run starts from.
        const char* after;
    };
    // Each run starts with no selection.
    const step steps[] = {
        {"move up key 1", join({click(kNameX, rowy(1)), moveup()}), "b,a,c"},
        {"move up on key 0 does nothing", join({click(kNameX, rowy(0)), moveup()}), "b,a,c"},
        {"move down twice to the end", join({click(kNameX, rowy(0)), movedown(), movedown()}), "a,c,b"},
        {"move down on the last key does nothing", join({click(kNameX, rowy(2)), movedown()}), "a,c,b"},
        {"insert new selects the new key", join({insertnew(), moveup()}), "a,c,null,b"},
        {"delete current moves the selection up", join({click(kNameX, rowy(3)), deletecurrent(), deletecurrent()}),
         "a,c"},
        {"delete on key 0 leaves no selection", join({click(kNameX, rowy(0)), deletecurrent(), deletecurrent()}), "c"},
        {"nothing selected: the buttons do nothing", join({moveup(), movedown(), deletecurrent()}), "c"},
    };
    // The selection follows the key and not the row: in b,a,c the selected b moves down twice and
    // gives a,c,b. A new key goes to the end and is selected, so one move up gives a,c,null,b.
    // Deleting twice from row 3 then removes b and null, while deleting twice from row 0 removes
    // just a, since nothing is selected after the first.
    for (const step& s : steps) {
        edit(s.input);
        EXPECT_EQ(names(), s.after) << s.what;
    }
}

TEST_F(FieldEditorTest, ChildRecordsOpenNestedAndComeBackEmptyAsNone)
{
    zt_field_insertkey(field, "parent", "", "");
    zt_field_insertkey(field, "other", "", "");
    // The child of key 1 through its row button: one key inserted in the nested editor, which
    // closes without asking.
    edit(join({childbutton(1), insertnew(), closewindow()}));
    // Two editors were closed but one question was asked: the first closing press ends the nested
    // editor, and the one added by edit ends the outer one.
    EXPECT_EQ(g_requests, 1);
    zt_tfield* child = zt_field_getindexedkeyfield(field, 1);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(zt_field_getnbkey(child), 1);
    // The new child must hang on key 1 alone, the row whose button was pressed.
    EXPECT_EQ(zt_field_getindexedkeyfield(field, 0), nullptr);
    // Through "Child field" on the selected key: its child opened again, its key deleted.
    edit(join({click(kNameX, rowy(1)), childfield(), click(kNameX, rowy(0)), deletecurrent(), closewindow()}));
    EXPECT_EQ(zt_field_getindexedkeyfield(field, 1), nullptr) << "an empty child is dropped";
    // A child opened and closed untouched leaves no child either.
    edit(join({childbutton(0), closewindow()}));
    EXPECT_EQ(zt_field_getindexedkeyfield(field, 0), nullptr);
}

TEST_F(FieldEditorTest, CancelledQuestionKeepsTheEditorOpen)
{
    g_requestanswer = -1;
    hook(
        "zt_winbox_requestcb", +[](zt_tvekcontainer*, zt_tplugin*) {
            // The second question is answered Ok.
            return g_requests++ == 0 ? -1 : 0;
        });
    // The first close is refused, so the insert still finds an open editor. The close added by
    // edit raises the second question, which is accepted.
    edit(join({closewindow(), insertnew()}));
    EXPECT_EQ(g_requests, 2);
    EXPECT_EQ(names(), "null") << "the editor went on after Cancel";
}

TEST_F(FieldEditorTest, SaveAsksOnceThenReusesTheNameAndLoadReplacesTheRecord)
{
    zt_testfolder disc;
    zt_field_insertkey(field, "width", "640", "int1");
    g_filename = "options.fld";
    // The key inserted between the two saves shows that the second one wrote the file again,
    // because the later load brings back "width,null".
    edit(join({save(), insertnew(), save()}));
    EXPECT_EQ(g_fileselects, 1) << "the second Save reuses the name";
    const std::string saved = disc.read("options.fld");
    EXPECT_FALSE(saved.empty());
    // With the old record gone and field null, the keys checked after the load can only have come
    // from the file.
    zt_field_free(field);
    field = nullptr;
    // From nothing: a new record, replaced by the loaded one.
    g_fileselects = 0;
    edit(load());
    EXPECT_EQ(names(), "width,null");
    EXPECT_EQ(value(0), "640");
    // A file selector left empty loads nothing.
    g_filename.clear();
    // A load would replace the record, so an unchanged pointer shows that none took place.
    zt_tfield* before = field;
    edit(load());
    EXPECT_EQ(field, before);
}

TEST_F(FieldEditorTest, TextButtonsAttachDocumentsOrRebuildTheKeys)
{
    hook(
        "zt_winbox_texteditorcb", +[](zt_tvekcontainer*, zt_tplugin*) {
            auto* document = static_cast<zt_ttexteditor*>(zt_plugin_callbackgetvoidparameter(1));
            const std::string title = static_cast<const char*>(zt_plugin_callbackgetvoidparameter(0));
            // One hook serves both buttons and tells them apart by the title. For "Field text
            // edition" the document holds the keys as text, so a line appended at its end becomes
            // a further key. For the other button the first call adds a line and the next one
            // empties the document.
            if (title == "Field text edition") {
                zt_winbox_texteditorinsertline(document, "added(\"1\",\"bool\")", -1, -1,
                                               zt_winbox_texteditorgetnbline(document));
            } else if (zt_winbox_texteditorgetnbline(document) == 0) {
                zt_winbox_texteditorinsertline(document, "notes", -1, -1, 0);
            } else {
                zt_winbox_texteditordeleteallline(document);
            }
            return 0;
        });
    zt_field_insertkey(field, "width", "640", "int1");
    // The id starts at something other than 0, so that the final check can tell that it was lost.
    zt_field_setindexedkeyid(field, 0, 7);
    edit(edittext());
    ASSERT_NE(zt_field_gettexteditor(field), nullptr);
    EXPECT_EQ(zt_winbox_texteditorgetnbline(zt_field_gettexteditor(field)), 1);
    edit(edittext());
    EXPECT_EQ(zt_field_gettexteditor(field), nullptr) << "a document left empty is dropped";
    edit(textedition());
    EXPECT_EQ(names(), "width,added");
    EXPECT_EQ(value(1), "1");
    EXPECT_EQ(zt_field_getindexedkeyid(field, 0), 0) << "ids do not survive the rebuild";
}

// "Edit graph" runs the graph editor on the record's graph, or on a new one; a graph that comes
// back empty is freed rather than attached, one with a node stays attached.
TEST_F(FieldEditorTest, EditGraphAttachesOnlyAGraphWithContent)
{
    // Counted before the editor runs, so a graph that was created and not freed would show as a
    // higher count afterwards.
    const int blocks = zt_lowmem_getnbusedblock();
    edit(join({editgraph(), exitgraph(), idle(2)}));
    EXPECT_EQ(zt_field_getgrapheditor(field), nullptr);
    EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks) << "the new empty graph was freed";

    // This graph is attached before the run, so the button must work on it and not on a new one;
    // the node that is still there afterwards confirms it.
    zt_tgrapheditor* graph = zt_grapheditor_new();
    zt_grapheditor_insertnode(graph);
    zt_field_setgrapheditor(field, graph);
    edit(join({editgraph(), exitgraph(), idle(2)}));
    ASSERT_NE(zt_field_getgrapheditor(field), nullptr);
    EXPECT_EQ(zt_grapheditor_getnbnode(zt_field_getgrapheditor(field)), 1);
}

TEST_F(FieldEditorTest, TreeSelectionWritesTheChosenTextIntoTheValue)
{
    zt_twinboxtree* tree = zt_winbox_createtreeselect();
    zt_winbox_addtreeselect(tree, 0, "Base actor", -1);
    hook(
        "zt_winbox_treeselectcb", +[](zt_tvekcontainer*, zt_tplugin*) {
            // The chosen text goes back through the fourth parameter, and the editor copies it
            // into the selected key's value.
            zt_str_copy(static_cast<char*>(zt_plugin_callbackgetvoidparameter(3)), "hero");
            return 0;
        });
    zt_field_insertkey(field, "actor", "", "");
    // The hook offers "hero" in this run too, but without a selected key the text has nowhere to
    // go.
    edit(treeselection(), tree);
    EXPECT_EQ(value(0), "") << "nothing selected";
    edit(join({click(kNameX, rowy(0)), treeselection()}), tree);
    EXPECT_EQ(value(0), "hero");
    // The editor only borrows the tree: both runs used the same one, and it is closed here.
    zt_winbox_closetreeselect(tree);
}

TEST_F(FieldEditorTest, WheelScrollsFourKeysANotchAndStopsAtTheLastKey)
{
    // With bool keys a second click flips the value, which reveals the key that lies under row 0.
    for (int i = 0; i < 40; i++)
        zt_field_insertkey(field, ("k" + std::to_string(i)).c_str(), "0", "bool");
    struct scroll
    {
        int notches;
        // One notch moves the list by 4 keys. Twenty would make 80, past the end of the 40 keys,
        // so key 39 is the last that can reach row 0.
        int toggled; // the key under row 0 once the list followed the wheel
    };
    for (const scroll& s : {scroll{0, 0}, scroll{1, 4}, scroll{20, 39}}) {
        readings input = idle(1);
        for (int n = 0; n < s.notches; n++) {
            input.push_back(zt_testmove(300, 200));
            input.back().wheel = -1;
        }
        // The list takes some frames to follow the wheel; without the idle readings the clicks
        // could land on a key that is still passing row 0.
        input = join({input, idle(6), click(kValueX, rowy(0)), click(kValueX, rowy(0))});
        // The record is kept between the runs, so the value toggled by the last one has to go back
        // to 0 while the names stay.
        for (int k = 0; k < 40; k++)
            zt_field_renamekey(field, k, zt_field_getindexedkeyname(field, k), "0", "bool");
        edit(input);
        for (int k = 0; k < 40; k++)
            EXPECT_EQ(value(k), k == s.toggled ? "1" : "0") << s.notches << " notches, key " << k;
    }
}

TEST_F(FieldEditorTest, SelectedRowShowsTheSelectionBar)
{
    zt_field_insertkey(field, "a", "", "");
    zt_field_insertkey(field, "b", "", "");
    std::vector<int> bar, plain;
    // The script is built here and not by edit, because the flush callback must be set before the
    // editor starts; the closing press therefore has to be added by hand.
    zt_scriptedinput scripted(join({click(kNameX, rowy(1)), idle(3), closewindow()}));
    scripted.onflush([&](int) {
        // The values are empty, so no text covers x 560 and the pixel shows the row's background.
        bar.push_back(pixel(560, rowy(1)));
        plain.push_back(pixel(560, rowy(0)));
    });
    field = zt_winbox_field(field, "Test", nullptr, 0, 0);
    // With fewer than two samples the unsigned size() - 2 would wrap around and index far outside
    // the vector.
    ASSERT_GE(bar.size(), 2u);
    EXPECT_EQ(bar[bar.size() - 2], zt_winbox_getcolor2()) << "the pointer away from the selected row";
    EXPECT_NE(plain[plain.size() - 2], zt_winbox_getcolor2());
}

TEST_F(FieldEditorTest, HookAndMissingToolkitAnswerWithoutAWindow)
{
    hook(
        "zt_winbox_fieldcb", +[](zt_tvekcontainer*, zt_tplugin*) -> void* {
            // The hook writes the title and the first position argument into keys, so the caller
            // can read from the record what was passed.
            auto* given = static_cast<zt_tfield*>(zt_plugin_callbackgetvoidparameter(0));
            zt_field_insertkey(given, static_cast<const char*>(zt_plugin_callbackgetvoidparameter(1)), "", "");
            zt_field_insertkey(given, "x", std::to_string(zt_plugin_callbackgetintparameter(3)).c_str(), "");
            return given;
        });
    zt_tfield* made = zt_winbox_field(nullptr, "Title", nullptr, 12, 34);
    ASSERT_NE(made, nullptr) << "0 becomes a new record before the hook";
    EXPECT_STREQ(zt_field_getindexedkeyname(made, 0), "Title");
    EXPECT_STREQ(zt_field_getindexedkeyvalue(made, 1), "12");
    zt_field_free(made);
    // Once the toolkit is gone the hook is not asked either: null stays null, with no new record
    // made for it, and a given record comes back as the same pointer.
    zt_winbox_uninstall();
    EXPECT_EQ(zt_winbox_field(nullptr, "Title", nullptr, -1, -1), nullptr);
    EXPECT_EQ(zt_winbox_field(field, "Title", nullptr, -1, -1), field);
}

TEST_F(FieldEditorTest, SystemMenuOptionsOpensTheEngineOptions)
{
    // Static, so that the lambda can reach it without a capture, which a plain function pointer
    // could not carry. It is cleared because it would keep its text if the test ran again.
    static std::string title;
    title.clear();
    hook(
        "zt_winbox_fieldcb", +[](zt_tvekcontainer*, zt_tplugin*) -> void* {
            title = static_cast<const char*>(zt_plugin_callbackgetvoidparameter(1));
            return zt_plugin_callbackgetvoidparameter(0);
        });
    // Any window's system button: its drop-down opens at the press; "Options" is its third row.
    zt_twbwindow* w = zt_winbox_windowcreate("Any", zt_winbox_windowcreatebitmap("Any", 150, 100, nullptr, 0, 0, 0),
                                             nullptr, 0, 100, 80);
    // The sum is 122, which is 3 pixels into the third row.
    const int row = 85 + 10 + 2 * 12 + 3;
    {
        // Choosing "Options" does not end the blocking step, so a press outside the window, at
        // (20, 20), follows to make it return 0.
        zt_scriptedinput scripted({zt_testmove(105, 85), zt_testpress(105, 85), zt_testmove(140, row),
                                   zt_testpress(140, row), zt_testmove(20, 20), zt_testpress(20, 20)});
        int x, y;
        EXPECT_EQ(zt_winbox_windowtest(w, &x, &y), 0);
    }
    zt_winbox_windowkill(w);
    EXPECT_EQ(title, "Quindral options");
    ASSERT_NE(zt_sys_getfield(), nullptr);
    // The options record stays registered with the engine after the call, so it is freed and the
    // pointer reset, or later code would find a record that no longer exists.
    zt_field_free(zt_sys_getfield());
    zt_sys_setfield(nullptr);
}
} // namespace
