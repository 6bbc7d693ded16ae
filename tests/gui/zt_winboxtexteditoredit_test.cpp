// The text editor's commands on a run without its window: keys given as the frames give them,
// and the queue that commands fill replayed as the frames replay it.
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/files/zt_sysfield.hpp"
#include "engine/files/zt_texteditor.hpp"
#include "engine/gui/zt_winboxselect.hpp"
#include "engine/gui/zt_winboxtexteditor.hpp"
#include "engine/gui/zt_winboxtexteditorrun.hpp"
#include "engine/script/zt_vek.hpp"
#include "engine/script/zt_vekclass.hpp"
#include "engine/script/zt_vektools.hpp"
#include "tests/support/zt_guitest.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace {
using lines = std::vector<std::string>;
// As an anchor this means that there is no block; the tests look at run.anchory to tell.
constexpr int kNone = -1;
// Keys of the menu entries bound to function keys.
constexpr int kBlock = 128, kCut = 129, kCopy = 130, kPaste = 131, kFindNext = 133, kReplaceNext = 134,
              kDeleteLine = 139;

// Holds a run without a window, so a test sets the cursor, the anchor and the mode directly and
// then gives keys or calls a command. Commands called directly may leave keys in the queue, which
// take effect only when replay() is called.
class RunTest : public ZtGuiTest
{
protected:
    void SetUp() override
    {
        ZtGuiTest::SetUp();
        run.document = zt_winbox_texteditornew();
    }
    void TearDown() override
    {
        // A load may have changed run.document, so the pointer is read from the run and not kept
        // from SetUp.
        zt_winbox_texteditorfree(run.document);
        ZtGuiTest::TearDown();
    }
    // Replaces the lines within the same document. The cursor, the block and the insert mode stay
    // as they were, so a test usually calls place() next.
    void open(const lines& text)
    {
        zt_winbox_texteditordeleteallline(run.document);
        for (const std::string& line : text)
            zt_winbox_texteditorinsertline(run.document, line.c_str(), -1, -1, -1);
    }
    // The cursor is one end of the block and the anchor the other, in either order. Without an
    // anchor, any block left from before is removed.
    void place(int x, int y, int anchorx = kNone, int anchory = kNone)
    {
        run.cursorx = x, run.cursory = y;
        run.anchorx = anchorx, run.anchory = anchory;
    }
    // The keys, each followed by the keys it queued, as the frames take them.
    void keys(const std::vector<int>& codes)
    {
        // The queue is emptied after each code, so the keys a command has queued act before the
        // next code does.
        for (int code : codes) {
            zt_texteditorrun_key(run, code);
            replay();
        }
    }
    void replay()
    {
        // The queue is looked at again after each key, because a replayed key may queue more.
        while (!run.queue.empty())
            zt_texteditorrun_key(run, zt_texteditorrun_nextkey(run));
    }
    lines text()
    {
        lines all;
        // Builds strings of its own, so the result stays valid when later commands change the
        // lines.
        for (int i = 0; i < zt_winbox_texteditorgetnbline(run.document); i++)
            all.emplace_back(zt_texteditorrun_line(run, i));
        return all;
    }
    static lines clipboard()
    {
        // The two pointers form a range over the entries in use, each copied into a string.
        return lines(ptr_twinbox.texteditorbuffer, ptr_twinbox.texteditorbuffer + ptr_twinbox.nbtexteditorbuffer);
    }
    static void setclipboard(const lines& text)
    {
        // Entries are appended, so the old ones have to go first.
        zt_texteditorrun_clearclipboard();
        for (const std::string& line : text)
            zt_str_copy(zt_texteditorrun_addclipboard(), line.c_str());
    }
    std::pair<int, int> cursor() const { return {run.cursorx, run.cursory}; }
    // Gives each line the colour 100 + its index and the picture of its index modulo count.
    void attribute(int pictures)
    {
        for (int i = 0; i < pictures; i++)
            zt_winbox_texteditorinsertbitmap(run.document,
                                             zt_bitmap_create(("p" + std::to_string(i)).c_str(), 2, 2, 16));
        for (int i = 0; i < zt_winbox_texteditorgetnbline(run.document); i++)
            zt_texteditorrun_attribute(run, i) = {100 + i, pictures > 0 ? i % pictures : -1};
    }
    std::pair<int, int> record(int line)
    {
        // Returned by value, so a record taken before an edit can still be compared after it.
        const zt_ttexteditorattribute& a = zt_texteditorrun_attribute(run, line);
        return {a.color, a.bitmap};
    }
    zt_texteditorrun run;
};

// One edit: the text, cursor, block and mode before it, the keys, then the text and the cursor
// expected after them.
struct editcase
{
    const char* what;
    lines before;
    int x, y, anchorx, anchory;
    bool insert;
    std::vector<int> keys;
    lines after;
    int endx, endy;
};

TEST_F(RunTest, EditingWorkedExamples)
{
    // The longest text a line holds. An 'a' typed in front leaves 'a' and 510 of the 'f', 511
    // characters again.
    const std::string full(511, 'f');
    // Two cases worth tracing. Enter at column 6 of "    if a then b" splits before the space,
    // drops that space and puts the four spaces of indentation in front of "a then b". A block
    // from (2, 1) to (1, 3) keeps "ab" of its first line and "yz" of its last, joined as "abyz".
    // Where a block ends at column 0, as in the first indent case, its last line is not indented.
    const editcase cases[] = {
        {"type in insert mode", {"abcdef"}, 3, 0, kNone, kNone, true, {'x'}, {"abcxdef"}, 4, 0},
        {"type in overwrite mode", {"abcdef"}, 3, 0, kNone, kNone, false, {'x'}, {"abcxef"}, 4, 0},
        {"overwrite at the end appends", {"ab"}, 2, 0, kNone, kNone, false, {'x'}, {"abx"}, 3, 0},
        {"typing replaces the block", {"abcdef"}, 3, 0, 1, 0, true, {'X'}, {"aXdef"}, 2, 0},
        {"a full line loses its last character",
         {full},
         0,
         0,
         kNone,
         kNone,
         true,
         {'a'},
         {"a" + full.substr(0, 510)},
         1,
         0},
        {"nothing is typed at column 511", {full}, 511, 0, kNone, kNone, true, {'a'}, {full}, 511, 0},
        {"enter keeps the indentation and skips spaces after the cursor",
         {"    if a then b"},
         6,
         0,
         kNone,
         kNone,
         true,
         {13},
         {"    if", "    a then b"},
         4,
         1},
        {"enter at column 0 moves the line down", {"  abc"}, 0, 0, kNone, kNone, true, {13}, {"", "  abc"}, 0, 1},
        {"enter deletes the block first", {"abcdef"}, 4, 0, 2, 0, true, {13}, {"ab", "ef"}, 0, 1},
        {"backspace removes the character before", {"abc"}, 2, 0, kNone, kNone, true, {8}, {"ac"}, 1, 0},
        {"backspace at column 0 joins", {"ab", "cd"}, 0, 1, kNone, kNone, true, {8}, {"abcd"}, 2, 0},
        {"backspace at the start does nothing", {"ab"}, 0, 0, kNone, kNone, true, {8}, {"ab"}, 0, 0},
        {"delete at the end joins", {"ab", "cd"}, 2, 0, kNone, kNone, true, {4}, {"abcd"}, 2, 0},
        {"delete at the end of the last line does nothing", {"ab"}, 2, 0, kNone, kNone, true, {4}, {"ab"}, 2, 0},
        {"tab inserts two spaces", {"ab"}, 1, 0, kNone, kNone, true, {9}, {"a  b"}, 3, 0},
        {"tab in overwrite mode does nothing", {"ab"}, 1, 0, kNone, kNone, false, {9}, {"ab"}, 1, 0},
        {"tab with a block indents its lines",
         {"0", "1", "2", "3", "4"},
         0,
         4,
         0,
         2,
         true,
         {9},
         {"0", "1", "  2", "  3", "4"},
         0,
         4},
        {"tab in overwrite mode unindents", {"   a", " b", "c"}, 1, 2, 0, 0, false, {9}, {" a", "b", "c"}, 1, 2},
        {"block deletion across lines",
         {"zero", "abcdef", "middle", "xyz"},
         1,
         3,
         2,
         1,
         true,
         {4},
         {"zero", "abyz"},
         2,
         1},
        {"block deletion with the anchor below",
         {"zero", "abcdef", "middle", "xyz"},
         2,
         1,
         1,
         3,
         true,
         {8},
         {"zero", "abyz"},
         2,
         1},
        {"delete line", {"a", "b", "c"}, 0, 1, kNone, kNone, true, {kDeleteLine}, {"a", "c"}, 0, 1},
        {"delete line keeps one empty line", {"abc"}, 1, 0, kNone, kNone, true, {kDeleteLine}, {""}, 1, 0},
        {"escape removes the block, F1 sets it", {"abc"}, 1, 0, kNone, kNone, true, {kBlock, 27, 'x'}, {"axbc"}, 2, 0},
    };
    for (const editcase& c : cases) {
        // Text, cursor, block and mode are all set again for each case, so that no case depends on
        // the one before.
        open(c.before);
        place(c.x, c.y, c.anchorx, c.anchory);
        run.insert = c.insert;
        keys(c.keys);
        EXPECT_EQ(text(), c.after) << c.what;
        EXPECT_EQ(cursor(), std::make_pair(c.endx, c.endy)) << c.what;
    }
}

TEST_F(RunTest, LinesKeepTheirAttributeRecords)
{
    open({"0", "1", "2", "3", "4", "5"});
    attribute(3);
    place(0, 1);
    keys({13});
    EXPECT_EQ(record(1), std::make_pair(101, 1)) << "the upper line keeps its record";
    EXPECT_EQ(record(2), std::make_pair(101, -1)) << "the colour carries over, the picture not";

    open({"0", "1", "2", "3", "4", "5"});
    attribute(3);
    place(0, 5);
    keys({8});
    EXPECT_EQ(record(4), std::make_pair(105, 2)) << "a join takes the lower line's record";

    open({"zero", "abcdef", "middle", "xyz"});
    attribute(3);
    place(1, 3, 2, 1);
    keys({kCut});
    EXPECT_EQ(record(0), std::make_pair(100, 0));
    EXPECT_EQ(record(1), std::make_pair(103, 0));

    lines sixteen;
    for (int i = 0; i < 16; i++)
        sixteen.push_back("line" + std::to_string(i));
    open(sixteen);
    attribute(0);
    place(0, 15, 0, 10);
    keys({kCut});
    ASSERT_EQ(zt_winbox_texteditorgetnbline(run.document), 11);
    for (int i = 0; i < 10; i++)
        EXPECT_EQ(record(i), std::make_pair(100 + i, -1)) << i;

    open({"abcd"});
    // Gives the line colour 100 and picture 0, so the (-1, -1) expected below can only come from
    // the paste.
    attribute(1);
    setclipboard({"XY"});
    place(2, 0);
    keys({kPaste});
    EXPECT_EQ(text(), lines{"abXYcd"});
    EXPECT_EQ(cursor(), std::make_pair(4, 0));
    EXPECT_EQ(record(0), std::make_pair(-1, -1)) << "the pasted line takes the moved text's record";
}

TEST_F(RunTest, ClipboardCutCopyPaste)
{
    open({"zero", "abcdef", "middle", "xyz"});
    place(1, 3, 2, 1);
    keys({kCut});
    EXPECT_EQ(text(), (lines{"zero", "abyz"}));
    EXPECT_EQ(clipboard(), (lines{"cdef", "middle", "x"}));
    EXPECT_EQ(cursor(), std::make_pair(2, 1));
    EXPECT_EQ(run.anchory, kNone);

    // The cursor is still where the cut left it, at (2, 1), so pasting restores the text and ends
    // at the block's old end, (1, 3).
    keys({kPaste});
    EXPECT_EQ(text(), (lines{"zero", "abcdef", "middle", "xyz"})) << "paste puts the cut text back";
    EXPECT_EQ(cursor(), std::make_pair(1, 3));

    // Anchor and cursor are at the same place: a block exists but holds nothing, and copying it
    // drops the three lines cut before.
    place(0, 0, 0, 0);
    keys({kCopy});
    EXPECT_TRUE(clipboard().empty()) << "an empty block empties the clipboard";

    setclipboard({""});
    place(0, 0);
    keys({kCopy});
    EXPECT_TRUE(clipboard().empty()) << "one empty line is no clipboard";

    open({"first", "", "last line"});
    place(2, 1);
    zt_texteditorrun_selectall(run);
    // The command was called directly and not through keys(), so its queued keys have to be
    // replayed before the copy.
    replay();
    keys({kCopy});
    EXPECT_EQ(clipboard(), (lines{"first", "", "last line"})) << "select all then copy";
    EXPECT_EQ(text(), (lines{"first", "", "last line"}));

    open({"abcd"});
    setclipboard({"1", "2", "3"});
    place(2, 0);
    // The first entry joins the text before the cursor and the last one the text after it. The
    // cursor ends behind the "3", before "cd".
    keys({kPaste});
    EXPECT_EQ(text(), (lines{"ab1", "2", "3cd"}));
    EXPECT_EQ(cursor(), std::make_pair(1, 2));
}

TEST_F(RunTest, IndentAndCase)
{
    open({"abc", "def", "ghi"});
    // The case commands change only the characters inside the block, from column 1 of the first
    // line to column 2 of the last, while indenting moves whole lines.
    place(2, 2, 1, 0);
    zt_texteditorrun_uppercase(run);
    EXPECT_EQ(text(), (lines{"aBC", "DEF", "GHi"}));
    zt_texteditorrun_lowercase(run);
    EXPECT_EQ(text(), (lines{"abc", "def", "ghi"}));
    zt_texteditorrun_indent(run);
    EXPECT_EQ(text(), (lines{"  abc", "  def", "  ghi"}));
    EXPECT_EQ(run.anchory, 0) << "the block stays";
    // Works on the same three lines only because the indent has left the block set.
    zt_texteditorrun_unindent(run);
    EXPECT_EQ(text(), (lines{"abc", "def", "ghi"}));
    place(1, 0);
    zt_texteditorrun_indent(run);
    zt_texteditorrun_uppercase(run);
    EXPECT_EQ(text(), (lines{"abc", "def", "ghi"})) << "nothing without a block";
}

// One search: the text, what to find and how, where the cursor starts, and the position expected
// after each key. When nothing is found, that position is the cursor's.
struct searchcase
{
    const char* what;
    lines document;
    const char* find;
    bool wholeword, matchcase;
    int x, y;
    std::vector<std::pair<int, int>> found; // the selection's start after each Find next
};

TEST_F(RunTest, FindNextSelectsTheNextOccurrence)
{
    // Whole-word search gives up the rest of a line once it meets the word inside another: in
    // "abcd abc" the match at column 0 is followed by 'd', so the next hit is (2, 1) and not (5,
    // 0).
    const searchcase cases[] = {
        {"walks left to right, then down, then stays",
         {"ab ab", "x", "ab"},
         "ab",
         false,
         false,
         0,
         0,
         {{0, 0}, {3, 0}, {0, 2}, {0, 2}}},
        {"starts at the cursor", {"ab xx ab"}, "ab", false, false, 1, 0, {{6, 0}}},
        {"letters in either case", {"xx AB"}, "ab", false, false, 0, 0, {{3, 0}}},
        {"match case", {"AB ab"}, "ab", false, true, 0, 0, {{3, 0}}},
        {"a word inside another ends the line", {"abcd abc", "x abc"}, "abc", true, false, 0, 0, {{2, 1}}},
        {"a word at the end of the line", {"x_abc", "y abc"}, "abc", true, false, 0, 0, {{2, 1}}},
        {"from inside a word its tail is no whole word", {"xabc abc", "abc"}, "abc", true, false, 1, 0, {{0, 1}}},
        {"after a found word the next one joined to it is none", {"abab", "ab"}, "ab", true, false, 2, 0, {{0, 1}}},
        {"nothing found leaves the cursor", {"abc"}, "zz", false, false, 1, 0, {{1, 0}}},
    };
    for (const searchcase& c : cases) {
        open(c.document);
        place(c.x, c.y);
        zt_str_copy(run.find, c.find);
        run.wholeword = c.wholeword, run.matchcase = c.matchcase;
        // The cursor is not placed again between the keys: each search goes on from the end of the
        // last match.
        for (const auto& [x, y] : c.found) {
            keys({kFindNext});
            // A match sets the anchor at its start and the cursor at its end. As place() removed
            // the block, an anchor here means that something was found.
            const bool found = run.anchory != kNone;
            EXPECT_EQ(found ? std::make_pair(run.anchorx, run.anchory) : cursor(), std::make_pair(x, y)) << c.what;
            if (found) {
                EXPECT_EQ(cursor(), std::make_pair(x + static_cast<int>(std::string(c.find).size()), y)) << c.what;
            }
        }
    }
}

TEST_F(RunTest, ReplaceNextTypesTheReplacement)
{
    open({"one two one", "two"});
    place(0, 0);
    zt_str_copy(run.find, "two");
    zt_str_copy(run.replace, "2");
    // The replacement is typed through the queue, so overwrite mode must neither eat the text
    // behind the match nor be lost afterwards.
    run.insert = false;
    keys({kReplaceNext});
    EXPECT_EQ(text(), (lines{"one 2 one", "two"}));
    EXPECT_FALSE(run.insert) << "overwrite comes back after the replay";
    keys({kReplaceNext, kReplaceNext});
    EXPECT_EQ(text(), (lines{"one 2 one", "2"}));

    zt_str_copy(run.replace, "");
    open({"a two b"});
    place(0, 0);
    keys({kReplaceNext});
    EXPECT_EQ(text(), lines{"a two b"}) << "an empty replacement selects";
    // The match in "a two b" is left selected, from column 2 to column 5.
    EXPECT_EQ(std::make_pair(run.anchorx, run.anchory), std::make_pair(2, 0));
    EXPECT_EQ(cursor(), std::make_pair(5, 0));

    zt_str_copy(run.find, "");
    zt_str_copy(run.replace, "ab");
    open({"", "xy"});
    place(0, 0);
    keys({kReplaceNext});
    EXPECT_EQ(text(), (lines{"", "abxy"})) << "an empty find text matches where there is text";
}

int32_t g_value;
int modifyhook(zt_tvekcontainer*, zt_tplugin*)
{
    // Parameter 1 is the number being edited; writing it has the effect of the user typing a new
    // value.
    zt_plugin_callbacksetintparameter(1, g_value);
    return 0;
}

int32_t g_colour[4], g_started[4];
int colourhook(zt_tvekcontainer*, zt_tplugin*)
{
    for (int i = 0; i < 4; i++) {
        auto* value = static_cast<int32_t*>(zt_plugin_callbackgetvoidparameter(i));
        // The value the dialog starts with has to be saved before the choice overwrites it.
        g_started[i] = *value;
        *value = g_colour[i];
    }
    return 0;
}

int g_choice;
int selecthook(zt_tvekcontainer*, zt_tplugin*) { return g_choice; }

TEST_F(RunTest, GotoLineColourAndPictures)
{
    hook("zt_winbox_modifycb", modifyhook);
    open({"a", "bb", "cc", "d"});
    place(1, 2);
    g_value = 1;
    zt_texteditorrun_gotoline(run);
    EXPECT_EQ(cursor(), std::make_pair(0, 0));
    place(1, 2);
    g_value = 3;
    zt_texteditorrun_gotoline(run);
    EXPECT_EQ(cursor(), std::make_pair(1, 2)) << "the same line keeps the column";

    hook("zt_winbox_selectcolorcb", colourhook);
    lines seven(7, "x");
    open(seven);
    zt_texteditorrun_attribute(run, 6).color = 0x07E0;
    place(0, 6, 0, 3);
    // The slots after the first are red, green and blue. Red 255 fills the top five bits, 0xF800,
    // and blue 8 becomes 8 / 8 = 1, so the lines get 0xF801.
    const int32_t red[4] = {255, 255, 0, 8};
    std::copy_n(red, 4, g_colour);
    zt_texteditorrun_color(run);
    // The six green bits of 0x07E0 are all set: 63 * 4 = 252, which is 0xFC.
    EXPECT_EQ(g_started[2], 0xFC) << "the dialog starts from the cursor line's colour";
    for (int line : {3, 4, 5})
        EXPECT_EQ(record(line).first, 0xF801) << line;
    EXPECT_EQ(record(2).first, -1);
    EXPECT_EQ(record(6).first, 0x07E0);
    zt_texteditorrun_resetcolor(run);
    for (int line : {3, 4, 5})
        EXPECT_EQ(record(line).first, -1) << line;

    hook("zt_winbox_selectcb", selecthook);
    open({"0", "1", "2", "3", "4", "5"});
    attribute(3);
    g_choice = 1;
    zt_texteditorrun_deletebitmap(run);
    EXPECT_EQ(zt_winbox_texteditorgetnbbitmap(run.document), 2);
    const std::pair<int, int> after[] = {{100, 0}, {101, -1}, {102, 1}, {103, 0}, {104, -1}, {105, 1}};
    for (int line = 0; line < 6; line++)
        EXPECT_EQ(record(line), after[line]) << line;
    place(0, 2);
    g_choice = 0;
    zt_texteditorrun_setbitmap(run);
    EXPECT_EQ(record(2).second, 0);
    zt_texteditorrun_resetbitmap(run);
    EXPECT_EQ(record(2).second, -1);
    g_choice = -1;
    zt_texteditorrun_setbitmap(run);
    EXPECT_EQ(record(2).second, -1) << "no choice changes nothing";
}

std::string g_typed;
int stringhook(zt_tvekcontainer*, zt_tplugin*)
{
    // Puts g_typed into the dialog's text buffer, in place of what a user would type.
    zt_str_copy(static_cast<char*>(zt_plugin_callbackgetvoidparameter(1)), g_typed.c_str());
    return 0;
}

std::string g_file;
int filehook(zt_tvekcontainer*, zt_tplugin*)
{
    zt_str_copy(static_cast<char*>(zt_plugin_callbackgetvoidparameter(2)), g_file.c_str());
    // An empty name answers 0, as a selector left without a choice; any other name answers 1.
    return g_file.empty() ? 0 : 1;
}

TEST_F(RunTest, PasswordRoundTrip)
{
    hook("zt_winbox_stringmodifycb", stringhook);
    // The empty line must survive the round trip too.
    const lines plain{"secret words 123", "", "~ and more"};
    open(plain);
    g_typed = "";
    zt_texteditorrun_encrypt(run);
    EXPECT_EQ(text(), plain) << "an empty password changes nothing";
    g_typed = "key";
    zt_texteditorrun_encrypt(run);
    EXPECT_NE(text(), plain);
    // Encrypt uses the password it asks for and does not store it; only the set password command
    // changes run.password.
    EXPECT_STREQ(run.password, "") << "the run's password stays";
    zt_texteditorrun_decrypt(run);
    EXPECT_EQ(text(), plain);

    // Saved enciphered under the run's password, read back deciphered by it.
    zt_testfolder disc;
    zt_file_setrootdirectory();
    hook("zt_winbox_fileselectcb", filehook);
    // The dialog hook still answers "key", so this stores the password used by the saves and loads
    // below.
    zt_texteditorrun_setpassword(run);
    EXPECT_STREQ(run.password, "key");
    for (const char* name : {"notes.etx", "notes.txt"}) {
        g_file = name;
        zt_texteditorrun_saveas(run);
        // Saving enciphers what goes to the file only; the editor's own lines must read the same
        // afterwards.
        EXPECT_EQ(text(), plain) << "the document stays plain in the editor";
        EXPECT_EQ(disc.read(name).find("secret"), std::string::npos) << name;
        zt_texteditorrun_load(run);
        EXPECT_EQ(text(), plain) << name;
        // A loaded document has to be unpacked, ready for editing.
        EXPECT_EQ(run.document->pack, 0);
    }
    // The file is still the last one saved in the loop, enciphered with "key".
    zt_str_copy(run.password, "");
    zt_texteditorrun_load(run);
    EXPECT_NE(text(), plain) << "without the password the text stays enciphered";
}

TEST_F(RunTest, ClipboardFiles)
{
    zt_testfolder disc;
    zt_file_setrootdirectory();
    hook("zt_winbox_fileselectcb", filehook);
    // Both kinds of line end, an empty line in the middle and a last line without an end: four
    // entries in all.
    disc.write("buffer.txt", "one\r\ntwo\n\nthree");
    g_file = "buffer.txt";
    zt_texteditorrun_loadbuffer(run);
    EXPECT_EQ(clipboard(), (lines{"one", "two", "", "three"}));
    g_file = "saved.txt";
    EXPECT_EQ(zt_texteditorrun_savebuffer(run), 0);
    // Saving writes a plain newline after each entry, the last one included, so the file differs
    // from the one loaded.
    EXPECT_EQ(disc.read("saved.txt"), "one\ntwo\n\nthree\n");
    // A name in a missing folder: nothing is written and the save answers so; so do the
    // document's saves.
    g_file = "missing/saved.txt";
    EXPECT_EQ(zt_texteditorrun_savebuffer(run), -1);
    EXPECT_EQ(zt_texteditorrun_saveas(run), -1);
    EXPECT_TRUE(output().printed("zt_filereplace() error: cannot write missing/saved.txt: "));
    // The hook now answers 0, and the four entries loaded above have to stay.
    g_file = "";
    zt_texteditorrun_loadbuffer(run);
    EXPECT_EQ(clipboard().size(), 4u) << "a selector left without a name does nothing";
}
} // namespace

namespace {
std::vector<std::string> g_offered;
int addselecthook(zt_tvekcontainer*, zt_tplugin*)
{
    // Keeps the entry texts in the order in which the command offers them.
    g_offered.emplace_back(static_cast<const char*>(zt_plugin_callbackgetvoidparameter(1)));
    return 0;
}

int treehook(zt_tvekcontainer*, zt_tplugin*)
{
    // A nested select-mode run moves the shared cursor and view cells.
    zt_winbox_texteditorsetstartupcursor(7, 9);
    ptr_twinbox.texteditorviewx = ptr_twinbox.texteditorviewy = 3;
    // The item is written even when the choice is -1, so only the answer tells the caller that it
    // was cancelled.
    zt_str_copy(static_cast<char*>(zt_plugin_callbackgetvoidparameter(3)), "item");
    return g_choice;
}

TEST_F(RunTest, GotoFunctionListsDeclaredFunctions)
{
    // The list is global and the hook only appends to it.
    g_offered.clear();
    hook("zt_winbox_addselectcb", addselecthook);
    hook("zt_winbox_selectcb", selecthook);
    // The keyword counts in either case but must be a whole word, which rules out "functions
    // third". The name ends at the comma, so "last,b,c" is offered as "last".
    open({"int x", "function first,a", "  x=1", "FUNCTION second", "functions third", "function last,b,c"});
    place(3, 2);
    g_choice = 1;
    zt_texteditorrun_gotofunction(run);
    EXPECT_EQ(g_offered, (lines{"first", "second", "last"}));
    EXPECT_EQ(cursor(), std::make_pair(0, 3));
    g_choice = -1;
    zt_texteditorrun_gotofunction(run);
    EXPECT_EQ(cursor(), std::make_pair(0, 3)) << "no choice, no move";
}

TEST_F(RunTest, AnOutlineItemIsTypedWhereTheCursorWas)
{
    hook("zt_winbox_treeselectcb", treehook);
    open({"ab", "cd"});
    for (int choice : {4, -1}) {
        place(1, 1);
        run.viewx = run.viewy = 0;
        g_choice = choice;
        zt_twinboxtree* tree = zt_winbox_createtreeselect();
        zt_winbox_addtreeselect(tree, 4, "item", -1);
        zt_texteditorrun_typetree(run, tree);
        // Checked before the replay: the item is still in the queue, and the cursor must be back
        // at (1, 1) despite the (7, 9) set by the hook.
        EXPECT_EQ(cursor(), std::make_pair(1, 1));
        EXPECT_EQ(std::make_pair(run.viewx, run.viewy), std::make_pair(0, 0));
        replay();
    }
    EXPECT_EQ(text(), (lines{"ab", "citemd"})) << "typed once: the cancelled choice types nothing";
}
} // namespace

namespace {
// Answers at once in place of the console window, so the commands need no input.
int consolhook(zt_tvekcontainer*, zt_tplugin*) { return 0; }

// Compile, Link and Run take the document from memory and leave no memory file behind.
class VekMenuTest : public RunTest
{
protected:
    void SetUp() override
    {
        RunTest::SetUp();
        zt_vek_install();
        zt_vektools_install();
        zt_file_setrootdirectory();
        hook("zt_winbox_consolcb", consolhook);
    }
    void TearDown() override
    {
        // Has to be checked first, while the state the commands left is still there and before
        // anything is uninstalled.
        EXPECT_EQ(ptr_tfileglobal.nbmemory, 0) << "memory files left installed";
        // Uninstalled in the reverse order of SetUp.
        zt_vektools_uninstall();
        zt_vek_uninstall();
        RunTest::TearDown();
    }
    // As a member it is built before SetUp runs, so the folder is there when the root directory is
    // set.
    zt_testfolder disc;
};

TEST_F(VekMenuTest, CompileLinkAndRunTheDocument)
{
    open({"class t", "dim a,int", "label main", "a = 3", "end 0"});
    // Cleared before each command, so that a message printed by an earlier one cannot satisfy a
    // check.
    output().clear();
    zt_texteditorrun_compile(run);
    EXPECT_TRUE(output().printed("Operations done."));
    output().clear();
    zt_texteditorrun_run(run);
    EXPECT_TRUE(output().printed("Executing..."));
    EXPECT_TRUE(output().printed("Operations done."));
    // Run loads the compiled class to execute it and must let go of it at the end.
    EXPECT_EQ(zt_vek_getnbclass(), 0) << "the class is released";

    hook("zt_winbox_fileselectcb", filehook);
    g_file = "out.vez";
    // Linking must leave the pack setting as it found it, so it is read before and compared after.
    const int pack = zt_sys_getpack();
    zt_texteditorrun_link(run);
    EXPECT_GT(zt_file_getsize("out.vez"), 0);
    EXPECT_EQ(zt_sys_getpack(), pack);

    open({"class t", "label main", "this is no statement"});
    output().clear();
    // The bad statement must stop Run at the compile step, before anything is executed.
    zt_texteditorrun_run(run);
    EXPECT_TRUE(output().printed("Errors found."));
    EXPECT_FALSE(output().printed("Executing..."));
    output().clear();
    g_file = "bad.vez";
    zt_texteditorrun_link(run);
    EXPECT_TRUE(output().printed("Errors found."));
    EXPECT_EQ(zt_file_getsize("bad.vez"), 0) << "nothing is linked";
}
} // namespace
