/*
 * Plays scripted pointer and key readings into the text editor window and checks what comes out:
 * the return value, the cursor, the document and the drawn pixels. The fixture's document goes in
 * by address, so a run can hand back another one through the same pointer. The startup cursor
 * works both ways: it sets where a run opens and afterwards tells where it ended. Hooks registered
 * under callback names answer in place of the dialogs and talk to the tests through globals, which
 * have to be filled before the run. A script has to end its run by a click, since one that runs
 * dry throws.
 */
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_texteditor.hpp"
#include "engine/gui/zt_winboxtexteditor.hpp"
#include "engine/image/zt_bitmapdraw.hpp"
#include "tests/support/zt_guitest.hpp"
#include "tests/support/zt_scriptedinput.hpp"

#include <string>
#include <vector>

namespace {
using readings = std::vector<zt_testreading>;

// One click costs two readings: the pointer arrives first, then the button goes down at the same
// place.
void click(readings& input, int x, int y)
{
    input.push_back(zt_testmove(x, y));
    input.push_back(zt_testpress(x, y));
}

// The editor window at (0, 0): its client starts at (6, 25), below it the menu bar, the text at
// (13, 48) in cells of 8 x 12, and the header's close button ends at the frame's last column, 8 columns + 59.
constexpr int kTextX = 13, kTextY = 48;
// The small offsets put the point inside the cell: column 3 gives 13 + 24 + 2 = 39, in a cell that
// spans 37 to 44.
int cellx(int column) { return kTextX + 8 * column + 2; }
int celly(int line) { return kTextY + 12 * line + 5; }
// Twelve pixels left of the frame's last column: 72 columns give 576 + 59 - 12 = 623. The argument
// has to be the width the window really gets, not the one asked for.
int closex(int columns) { return 8 * columns + 59 - 12; }

class EditorTest : public ZtGuiTest
{
protected:
    void SetUp() override
    {
        ZtGuiTest::SetUp();
        document = zt_winbox_texteditornew();
        for (const char* line : {"first", "second line", "third"})
            zt_winbox_texteditorinsertline(document, line, -1, -1, -1);
        // The startup cursor is not part of the document, so it is set here to open each test's
        // first run at the first cell.
        zt_winbox_texteditorsetstartupcursor(0, 0);
    }
    void TearDown() override
    {
        // Frees whatever the pointer holds by now, which after a load or a hook is the document
        // handed back. A test that swaps the pointer has to deal with the first document itself.
        zt_winbox_texteditorfree(document);
        ZtGuiTest::TearDown();
    }
    int run(const readings& input, int flags, int columns = -1, int rows = -1)
    {
        zt_scriptedinput scripted(input);
        // The window has to be at (0, 0), because cellx, celly and closex count from there.
        return zt_winbox_texteditor("Text", &document, 0, 0, columns, rows, flags);
    }
    static std::pair<int, int> cursor()
    {
        int x, y;
        zt_winbox_texteditorgetstartupcursor(&x, &y);
        return {x, y};
    }
    zt_ttexteditor* document = nullptr;
};

// A run stopped while the editor waits for input that cannot come (a tool's window in compil)
// leaves its window open: the toolkit's uninstall kills it, its picture, controls and menu with
// it; the document is its caller's to free.
TEST_F(EditorTest, WindowOfARunStoppedWhileItWaitsGoesWithTheToolkit)
{
    // With no readings at all, the run is cut off by the exception at its first wait for input.
    EXPECT_ANY_THROW(run({}, 0));
    zt_winbox_uninstall();
    // The allocator keeps the last 15 characters of each block's file.
    const std::string window = "inboxwindow.cpp", menu = "_winboxmenu.cpp", controls = "oxressource.cpp";
    // The fixture's document is still allocated here, so the scan looks for blocks of certain
    // files instead of expecting none at all.
    for (int i = 0; i < zt_lowmem_getnbusedblock(); i++) {
        const std::string file = zt_lowmem_getblockfile(i);
        EXPECT_TRUE(file != window && file != menu && file != controls) << file << " line " << zt_lowmem_getline(i);
    }
}

TEST_F(EditorTest, StartupCursorKeepsWhatWasSet)
{
    // The position lies far outside the three lines: setting it does not clamp it, only opening a
    // document does.
    zt_winbox_texteditorsetstartupcursor(12, 34);
    EXPECT_EQ(cursor(), std::make_pair(12, 34));
}

TEST_F(EditorTest, WithoutADocumentNoWindowOpens)
{
    // Values other than 0, so that the zeros checked at the end must come from the calls.
    ptr_twinbox.texteditorviewx = ptr_twinbox.texteditorviewy = 5;
    zt_ttexteditor* none = nullptr;
    zt_scriptedinput scripted;
    // Both forms of "no document" are covered: no address at all, and the address of a null
    // pointer.
    EXPECT_EQ(zt_winbox_texteditor("Text", nullptr, 0, 0, -1, -1, 0), 0);
    EXPECT_EQ(zt_winbox_texteditor("Text", &none, 0, 0, -1, -1, 0), 0);
    EXPECT_EQ(ptr_twinbox.texteditorviewx, 0);
    EXPECT_EQ(ptr_twinbox.texteditorviewy, 0);
}

TEST_F(EditorTest, SelectModeAnswersTheClickedCellAsItIs)
{
    struct point
    {
        int column, line;
    };
    // The last point is past both the longest line and the last one, and still comes back
    // unclamped.
    for (const point& p : {point{3, 1}, point{0, 0}, point{20, 10}}) {
        readings input;
        click(input, cellx(p.column), celly(p.line));
        zt_ttexteditor* before = document;
        EXPECT_EQ(run(input, ZT_TEXTEDITOR_SELECT), 1);
        EXPECT_EQ(cursor(), std::make_pair(p.column, p.line)) << "beyond the document too";
        EXPECT_EQ(document, before);
        EXPECT_EQ(document->pack, 2) << "the document comes back packed";
    }
}

TEST_F(EditorTest, OpensAtTheStartupCursorBroughtIntoTheDocument)
{
    struct start
    {
        int x, y, endx, endy;
    };
    const start cases[] = {{3, 1, 3, 1}, {99, 99, 5, 2}, {-4, -2, 0, 0}, {20, 0, 5, 0}};
    for (const start& c : cases) {
        zt_winbox_texteditorsetstartupcursor(c.x, c.y);
        readings input;
        click(input, closex(72), 5);
        // Read-only, because closing an editable run asks a question first; here one click on the
        // close button is enough.
        EXPECT_EQ(run(input, ZT_TEXTEDITOR_READONLY), 0);
        EXPECT_EQ(cursor(), std::make_pair(c.endx, c.endy)) << c.x << ", " << c.y;
    }
}

TEST_F(EditorTest, TextAreaSizes)
{
    // The close button finds the frame's width; a press just below the text box misses it and a
    // press on its last row answers that row.
    struct size
    {
        int columns, rows, textcolumns, textrows;
    };
    // A size of -1 gives the default of 72 x 36, a size that is too small is raised to 48 x 12,
    // and 60 x 20 is taken as it is.
    const size cases[] = {{-1, -1, 72, 36}, {10, 5, 48, 12}, {60, 20, 60, 20}};
    for (const size& c : cases) {
        readings input;
        click(input, closex(c.textcolumns), 5);
        // If the width were another one, the click would miss the close button, the script would
        // run out and the run would throw.
        EXPECT_NO_THROW(EXPECT_EQ(run(input, ZT_TEXTEDITOR_READONLY, c.columns, c.rows), 0)) << c.columns;
        input.clear();
        // For 12 rows this is y = 198, while the text ends at 192; the next click is at 185, in
        // row 11. Were the first press taken as text, the run would end there with the wrong row.
        click(input, cellx(1), kTextY - 3 + 12 * c.textrows + 6 + 3);
        click(input, cellx(1), celly(c.textrows - 1));
        EXPECT_NO_THROW(EXPECT_EQ(run(input, ZT_TEXTEDITOR_SELECT, c.columns, c.rows), 1)) << c.rows;
        EXPECT_EQ(cursor().second, c.textrows - 1) << c.rows;
    }
}

std::vector<std::string> g_asked;
std::vector<int> g_answers;

int requesthook(zt_tvekcontainer*, zt_tplugin*)
{
    // The question is copied into a string, so it can be compared after the run has ended.
    g_asked.emplace_back(static_cast<const char*>(zt_plugin_callbackgetvoidparameter(0)));
    // Takes the answers in order. There must be one for each question, since front() on an empty
    // vector is undefined.
    const int answer = g_answers.front();
    g_answers.erase(g_answers.begin());
    return answer;
}

TEST_F(EditorTest, ClosingAnEditableRunAsksFirst)
{
    g_asked.clear();
    // The first answer keeps the window open and the second lets it close, which is why two clicks
    // follow.
    g_answers = {-1, 0};
    zt_plugin_callbackinsert("zt_winbox_requestcb", requesthook);
    readings input;
    click(input, closex(72), 5);
    click(input, closex(72), 5);
    EXPECT_EQ(run(input, 0), 0);
    EXPECT_EQ(g_asked, (std::vector<std::string>(2, "Do you want to quit Basic editor?")));
}

zt_ttexteditor* g_replacement;
std::vector<std::string> g_slots;

int editorhook(zt_tvekcontainer*, zt_tplugin*)
{
    g_slots = {static_cast<const char*>(zt_plugin_callbackgetvoidparameter(0))};
    // Slots 2 to 6 hold the position, the size and the flags; slot 1 is the document, read here
    // and then overwritten.
    for (int slot = 2; slot <= 6; slot++)
        g_slots.push_back(std::to_string(zt_plugin_callbackgetintparameter(slot)));
    auto* document = static_cast<zt_ttexteditor*>(zt_plugin_callbackgetvoidparameter(1));
    g_slots.push_back(std::to_string(zt_winbox_texteditorgetnbline(document)));
    zt_plugin_callbacksetvoidparameter(1, g_replacement);
    // The hook's result becomes the result of zt_winbox_texteditor itself.
    return 3;
}

TEST_F(EditorTest, HookRunsInsteadAndHandsBackTheDocument)
{
    g_replacement = zt_winbox_texteditornew();
    zt_plugin_callbackinsert("zt_winbox_texteditorcb", editorhook);
    zt_ttexteditor* original = document;
    EXPECT_EQ(zt_winbox_texteditor("Named", &document, 1, 2, 3, 4, 5), 3);
    // The last "3" is the line count of the fixture's document, which proves that the hook
    // received that document.
    EXPECT_EQ(g_slots, (std::vector<std::string>{"Named", "1", "2", "3", "4", "5", "3"}));
    EXPECT_EQ(document, g_replacement);
    // The fixture now holds the replacement and frees it in TearDown, so the first document has to
    // be freed here.
    zt_winbox_texteditorfree(original);
}

std::vector<std::string> lines(zt_ttexteditor* document)
{
    std::vector<std::string> all;
    for (int i = 0; i < zt_winbox_texteditorgetnbline(document); i++) {
        char* text = nullptr;
        // The colour and the picture are not wanted, so their outputs are null.
        zt_winbox_texteditorgetline(document, &text, nullptr, nullptr, i);
        all.emplace_back(text);
    }
    return all;
}

// Each key in a reading of its own, as many pointer readings after them, then the window
// closed: the keys type one a frame before the close comes.
readings typing(const std::vector<int>& keys)
{
    readings input;
    for (int key : keys)
        input.push_back(zt_testkey(key));
    // Sixteen keys therefore make 16 + 16 + 2 = 34 readings. The close position is that of the
    // default width, so this serves only runs of 72 columns.
    for (size_t i = 0; i < keys.size(); i++)
        input.push_back(zt_testmove(300, 300));
    click(input, closex(72), 5);
    return input;
}

TEST_F(EditorTest, KeysEditTheDocument)
{
    g_answers = {0};
    zt_plugin_callbackinsert("zt_winbox_requestcb", requesthook);
    // Down, End, Enter and "new" on a new line; F1, Left twice and Cut F2 take "ew"; F11 does
    // nothing; Up twice and F12 delete the first line; Home and Paste F4 put "ew" in front.
    const std::vector<int> keys = {18, 3, 13, 'n', 'e', 'w', 128, 19, 19, 129, 138, 17, 17, 139, 2, 131};
    EXPECT_EQ(run(typing(keys), 0), 0);
    EXPECT_EQ(lines(document), (std::vector<std::string>{"ewsecond line", "n", "third"}));
    EXPECT_EQ(cursor(), std::make_pair(2, 0));
}

TEST_F(EditorTest, ReadOnlyRunsIgnoreEditing)
{
    // F1 at (0, 0) and End still make a block over "first", as moving and selecting are allowed.
    // Cut, delete line and paste in between must change nothing before Copy takes the block.
    const std::vector<int> keys = {'x', 13, 8, 4, 9, 128, 3, 129, 139, 131, 130};
    EXPECT_EQ(run(typing(keys), ZT_TEXTEDITOR_READONLY), 0);
    EXPECT_EQ(lines(document), (std::vector<std::string>{"first", "second line", "third"}));
    EXPECT_EQ(ptr_twinbox.nbtexteditorbuffer, 1) << "Copy F3 works";
    EXPECT_STREQ(ptr_twinbox.texteditorbuffer[0], "first");
}

TEST_F(EditorTest, BlockAndPicturesAreDrawn)
{
    // A red picture on line 1, centred in the 588-pixel box, and a block over "fir" on line 0.
    zt_tbitmap* red = zt_bitmap_create("red", 8, 8, 16);
    zt_bitmap_drawbox(red, 0, 0, 8, 8, 255, 255, 0, 0, 0, 255, 255, 255, 255);
    zt_winbox_texteditorsetline(document, "", -1, zt_winbox_texteditorinsertbitmap(document, red), 1);
    std::vector<int> seen;
    // The input is made here and not through run(), because the flush callback has to be attached
    // before the window opens.
    zt_scriptedinput scripted(typing({128, 20, 20, 20}));
    scripted.onflush([&seen](int) {
        // Overwritten at each flush, so the last frame's pixels remain. The picture starts at (588
        // - 8) / 2 = 290 in the box, x = 300 on the screen, and is sampled at its middle. The
        // block ends at x = 36, so 36 is in it and 38 is past it.
        seen = {pixel(kTextX + 287 + 4, kTextY + 12 + 4), pixel(kTextX + 3 * 8 - 1, kTextY),
                pixel(kTextX + 3 * 8 + 1, kTextY)};
    });
    seen.clear();
    g_answers = {0};
    zt_plugin_callbackinsert("zt_winbox_requestcb", requesthook);
    EXPECT_EQ(zt_winbox_texteditor("Text", &document, 0, 0, -1, -1, 0), 0);
    ASSERT_EQ(seen.size(), 3u);
    // Full red in the 16-bit format, where red has the top five bits.
    EXPECT_EQ(seen[0], 0xF800) << "the picture";
    EXPECT_EQ(seen[1], 0) << "the block's black box";
    EXPECT_NE(seen[2], 0) << "the cursor line's band after the block";
}

int loadhook(zt_tvekcontainer*, zt_tplugin*)
{
    zt_str_copy(static_cast<char*>(zt_plugin_callbackgetvoidparameter(2)), "other.etx");
    return 1;
}

TEST_F(EditorTest, LoadF8HandsTheNewDocumentToTheCaller)
{
    zt_testfolder disc;
    zt_file_setrootdirectory();
    zt_ttexteditor* other = zt_winbox_texteditornew();
    // The colour is there to show that a load brings back a line's attributes along with its text.
    zt_winbox_texteditorinsertline(other, "loaded", 0x1234, -1, -1);
    zt_winbox_texteditorsave(other, "other.etx");
    zt_winbox_texteditorfree(other);
    zt_plugin_callbackinsert("zt_winbox_fileselectcb", loadhook);
    EXPECT_EQ(run(typing({135}), ZT_TEXTEDITOR_READONLY), 0);
    EXPECT_EQ(lines(document), (std::vector<std::string>{"first", "second line", "third"})) << "read-only: no load";
    g_answers = {0};
    zt_plugin_callbackinsert("zt_winbox_requestcb", requesthook);
    EXPECT_EQ(run(typing({135}), 0), 0);
    EXPECT_EQ(document->pack, 2);
    EXPECT_EQ(lines(document), std::vector<std::string>{"loaded"});
    int colour = 0;
    // The text output may be null when only the colour is wanted.
    zt_winbox_texteditorgetline(document, nullptr, &colour, nullptr, 0);
    EXPECT_EQ(colour, 0x1234);
}

TEST_F(EditorTest, InputThatRunsOutEndsTheRun)
{
    // A move without a press does not end a select-mode run, and the exception passes through the
    // editor to its caller.
    EXPECT_THROW(run({zt_testmove(100, 100)}, ZT_TEXTEDITOR_SELECT), zt_testinputend);
}
} // namespace
