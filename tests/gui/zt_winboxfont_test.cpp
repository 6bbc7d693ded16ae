/*
 * Checks the toolkit's fonts by measuring advances and by reading pixels back from the screen:
 * colours of highlighted source lines, password text, effects and underlines. columnfont() builds
 * a picture whose ink positions are known, so that proportional widths can be predicted, while
 * cellcolour() and inkspan() find ink in the 16-bit screen buffer. The later tests feed scripted
 * or queued keys to the blocking and the one-frame text inputs and compare the edited buffer.
 */
#include "engine/core/zt_lowmem.hpp"
#include "engine/gui/zt_winboxfont.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/platform/zt_keyboard.hpp"
#include "engine/platform/zt_mouse.hpp"
#include "tests/support/zt_guitest.hpp"
#include "tests/support/zt_scriptedinput.hpp"

#include <string>
#include <vector>

namespace {
using FontTest = ZtGuiTest;

constexpr int kMono = 1;
constexpr int kProportional = 2;

// The colour of the first inked pixel of 8 x 12 cell i of the row at top on a black screen; -1
// when the cell holds no ink.
int cellcolour(int i, int top)
{
    // Ink drawn in colour 0 cannot be told from a blank cell, as both give -1. A black character
    // therefore matches its black reference.
    for (int y = top; y < top + 12; y++)
        for (int x = i * 8; x < (i + 1) * 8; x++) {
            const int v = static_cast<const uint16_t*>(zt_screen_getbuffer())[y * zt_screen_getsizex() + x];
            if (v != 0)
                return v;
        }
    return -1;
}

// Columns of the screen's first rows that hold ink, as [first, last].
std::pair<int, int> inkspan(int rows)
{
    // Both stay -1 when the rows are blank. Columns are visited from left to right, so the last
    // one stored is the rightmost.
    int first = -1, last = -1;
    for (int x = 0; x < zt_screen_getsizex(); x++)
        for (int y = 0; y < rows; y++)
            if (static_cast<const uint16_t*>(zt_screen_getbuffer())[y * zt_screen_getsizex() + x] != 0) {
                if (first < 0)
                    first = x;
                last = x;
            }
    return {first, last};
}

// A font picture of 16 x 6 cells of 8 x 12 with one ink column in each cell: column (c mod 8)
// for character c, so the proportional advances run 3 to 8.
zt_tbitmap* columnfont()
{
    zt_tbitmap* b = zt_bitmap_create("columns", 128, 72, 32);
    // Cells start at character 32 and run 16 to a row: @ is 64, so it is cell 32, at x 0 and y 24,
    // with its ink in column 0. The space gets no ink, and its advance is then the full cell.
    for (int c = 33; c < 128; c++)
        zt_bitmap_drawbox(b, (c - 32) % 16 * 8 + c % 8, (c - 32) / 16 * 12, 1, 12, 255, 255, 255, 255, 0, 255, 255, 255,
                          255);
    return b;
}

TEST_F(FontTest, AdvancesOfFixedAndProportionalFonts)
{
    EXPECT_EQ(zt_winbox_getfontcellsize(kMono, 'W'), 8);
    EXPECT_EQ(zt_winbox_getfonttextsize(kMono, "abcde"), 40);
    EXPECT_EQ(zt_winbox_getfontcellsize(kProportional, ' '), 8);
    // The toolkit starts with fonts 0 to 3, so the new one gets index 4.
    const int index = zt_winbox_insertfont(columnfont(), 8, 12, 1);
    ASSERT_EQ(index, 4);
    struct advance
    {
        int character, width;
    };
    // Ink in column k advances k + 3, at most the cell width.
    const advance cases[] = {{'@', 3}, {'A', 4}, {'D', 7}, {'E', 8}, {'G', 8}, {' ', 8}, {200, 8}};
    // A is 65, inked at column 1, and advances 4. G is 71, inked at column 7: 7 + 3 is 10, cut to
    // the cell's 8.
    for (const advance& c : cases)
        EXPECT_EQ(zt_winbox_getfontcellsize(index, c.character), c.width) << c.character;
    // The tab and byte 0xC8 have no cell in the picture. Each measures as a dot, character 46,
    // inked at column 6 and so cut to 8.
    EXPECT_EQ(zt_winbox_getfonttextsize(index, "@\t\xC8"), 3 + 8 + 8) << "as dots";
    EXPECT_EQ(zt_winbox_getfonttextsize(9, "abc"), 0);
    EXPECT_EQ(zt_winbox_getfonttextsize(kMono, nullptr), 0);
    EXPECT_EQ(zt_winbox_insertfont(nullptr, 8, 12, 0), -1);
}

TEST_F(FontTest, NamesAndReplacement)
{
    EXPECT_EQ(zt_winbox_getnamedfont("FONT_QUINDRALBOLD"), 3);
    EXPECT_EQ(zt_winbox_getnamedfont("nothing"), -1);
    EXPECT_STREQ(zt_winbox_getfontname(0), "font_quindrallow");
    EXPECT_EQ(zt_winbox_getfontname(4), nullptr);
    // Counted before columnfont() allocates, so an equal count later means that one picture was
    // freed for each one made: the offered one when refused, the old one when replaced.
    const int blocks = zt_lowmem_getnbusedblock();
    // The last argument is the font's type. Type 0 does not fit the proportional font, so the font
    // stays as it was; type 1 below is accepted.
    zt_winbox_replacefont(columnfont(), 8, 12, kProportional, 0);
    EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks) << "the refused picture is freed";
    EXPECT_EQ(zt_winbox_getfonttype(kProportional), 1);
    zt_winbox_replacefont(columnfont(), 8, 12, kProportional, 1);
    EXPECT_EQ(zt_winbox_getfontcellsize(kProportional, '@'), 3);
    EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks);
}

TEST_F(FontTest, VekLineColours)
{
    struct line
    {
        const char* text;
        int start;
        std::vector<int> colours; // the plain colour of each character
    };
    // A negative start says what the text is already inside: -1 plain code, -2 a comment, -4 a
    // character literal. In the last line the first quote therefore closes a literal, c is plain
    // code, the next quote opens another literal, and the space and the double quote belong to
    // that one.
    const line lines[] = {
        {"a1+\"s\" // c", -1, {0, 0xF800, 0x1F, 0x1F, 0x410, 0x1F, 0x1F, 0x400, 0x400, 0x400, 0x400}},
        {"x*/y", -2, {0x400, 0x400, 0x400, 0}},
        {"'c' \"", -4, {0x1F, 0, 0x1F, 0x410, 0x410}},
    };
    for (const line& l : lines) {
        SCOPED_TRACE(l.text);
        zt_screen_clear();
        zt_winbox_printfont(l.text, 0, 0, kMono, l.start);
        // The reference row: the same characters printed one at a time in a plain colour, at y 20
        // so that the two 12-pixel rows do not overlap.
        for (size_t i = 0; i < l.colours.size(); i++) {
            const char one[2] = {l.text[i], 0};
            zt_winbox_printfont(one, 8 * static_cast<int>(i), 20, kMono, l.colours[i]);
        }
        for (int i = 0; i < static_cast<int>(l.colours.size()); i++)
            EXPECT_EQ(cellcolour(i, 0), cellcolour(i, 20)) << i;
    }
}

TEST_F(FontTest, PasswordAndEffects)
{
    zt_screen_clear();
    zt_winbox_printpasswordfont("secret", 0, 0, kMono, 0xFFFF);
    // Six characters of 8 pixels end at 48; ink at 40 or beyond shows that the sixth one is drawn.
    const auto span = inkspan(12);
    EXPECT_GE(span.first, 0);
    EXPECT_LT(span.second, 48);
    EXPECT_GE(span.second, 40);

    auto drawn = [](int flags) {
        zt_screen_clear();
        zt_winbox_printfontextended("Ab", 20, 20, kMono, 0xFFFF, 0x8410, 0x4208, flags);
        return zt_testscreenhash();
    };
    // Flag 2 takes precedence over 8 when both are set. The check after it shows that 8 alone
    // gives another picture.
    EXPECT_EQ(drawn(2 | 8), drawn(2));
    EXPECT_NE(drawn(2), drawn(8));
}

TEST_F(FontTest, FlagsWithoutStyleDrawNothingAndUnderlineIsOnePixel)
{
    zt_screen_clear();
    const uint64_t blank = zt_testscreenhash();
    zt_winbox_printfontextended("Ab", 20, 20, kMono, 0xFFFF, -1, -1, 32);
    EXPECT_EQ(zt_testscreenhash(), blank);
    // Bit 1 underlines. The line lies at y 20 + 12 + 1, is 16 pixels wide for two characters, and
    // leaves column 36 and row 34 black.
    zt_winbox_printfontextended("Ab", 20, 20, kMono, 0xFFFF, -1, -1, 1);
    for (int x = 20; x < 36; x++)
        EXPECT_EQ(pixel(x, 20 + 12 + 1), 0xFFFF) << x;
    EXPECT_EQ(pixel(36, 33), 0);
    EXPECT_EQ(pixel(20, 34), 0);
}

struct InputCase
{
    const char* name;
    std::string start;
    // Editing keys by code: 1 overwrite, 2 home, 4 delete at the cursor, 8 backspace, 19 left, 20
    // right. Both 13 and 27 end the input and keep the edits.
    std::vector<int> keys;
    std::string result;
};

TEST_F(FontTest, BlockingInputEditsInPlace)
{
    // 511 characters and the terminator fill the buffer. A key at the end is dropped, and one
    // inserted at the start pushes the last character out.
    const std::string full(511, 'x');
    const std::vector<InputCase> cases = {
        {"typing appends", "ab", {'c', 13}, "abc"},
        {"home then insert", "bc", {2, 'a', 13}, "abc"},
        {"overwrite", "abc", {2, 1, 'x', 27}, "xbc"},
        {"backspace and delete", "abcd", {19, 8, 2, 4, 13}, "bd"},
        {"cursor stops at the ends", "ab", {20, 20, 'c', 2, 19, 'z', 13}, "zabc"},
        {"full buffer at the end", full, {'y', 13}, full},
        {"full buffer in the middle", full, {2, 'y', 13}, "y" + std::string(510, 'x')},
    };
    // In abcd the left key puts the cursor before d, backspace removes c, and home with delete
    // removes a, leaving bd. Overwrite does not last into later calls: z is inserted before a in
    // the case that follows.
    for (const InputCase& c : cases) {
        SCOPED_TRACE(c.name);
        char buffer[512] = {};
        c.start.copy(buffer, c.start.size());
        std::vector<zt_testreading> readings;
        for (int key : c.keys)
            readings.push_back(zt_testkey(key));
        zt_scriptedinput input(readings);
        // The 20 does not limit the text, which keeps its 511 characters in the full-buffer cases.
        zt_winbox_inputfont(buffer, 20, 10, 10, 0xFFFF, kMono, 0);
        EXPECT_EQ(std::string(buffer), c.result);
    }
}

TEST_F(FontTest, BlockingInputEndsOnAClickAndWhenInputRunsOut)
{
    char buffer[512] = "abc";
    {
        // The inner block ends this scripted input before the second one is made.
        zt_scriptedinput input(std::vector<zt_testreading>{zt_testkey('d'), zt_testpress(0, 0)});
        zt_winbox_inputfont(buffer, 20, 10, 10, 0xFFFF, kMono, 0);
        EXPECT_STREQ(buffer, "abcd");
    }
    zt_scriptedinput input(std::vector<zt_testreading>{zt_testkey('e')});
    // A key changes the buffer as soon as it is handled, so the e survives the exception.
    EXPECT_THROW(zt_winbox_inputfont(buffer, 20, 10, 10, 0xFFFF, kMono, 0), zt_testinputend);
    EXPECT_STREQ(buffer, "abcde");
}

TEST_F(FontTest, OneFrameInput)
{
    char buffer[512] = "ab";
    zt_scriptedinput input;
    // Each call handles the key queued before it and returns at once. Here 13 gives 1, while 27,
    // which ends the blocking input, gives 0.
    zt_keyboard_outkey('c');
    EXPECT_EQ(zt_winbox_inputfontdynamic(buffer, 10, 0, 0, 0xFFFF, kMono, 0), 0);
    zt_keyboard_outkey(8);
    EXPECT_EQ(zt_winbox_inputfontdynamic(buffer, 10, 0, 0, 0xFFFF, kMono, 0), 0);
    zt_keyboard_outkey(8);
    EXPECT_EQ(zt_winbox_inputfontdynamic(buffer, 10, 0, 0, 0xFFFF, kMono, 0), 0);
    EXPECT_STREQ(buffer, "a");
    zt_keyboard_outkey(27);
    EXPECT_EQ(zt_winbox_inputfontdynamic(buffer, 10, 0, 0, 0xFFFF, kMono, 0), 0);
    zt_keyboard_outkey(13);
    EXPECT_EQ(zt_winbox_inputfontdynamic(buffer, 10, 0, 0, 0xFFFF, kMono, 0), 1);
    EXPECT_EQ(zt_winbox_inputfontdynamic(buffer, 10, 0, 0, 0xFFFF, kMono, 0), 0);
    EXPECT_EQ(zt_winbox_inputfontdynamic(buffer, 10, 0, 0, 0xFFFF, 9, 0), 0);
}

TEST_F(FontTest, LengthBelowMinusOneCountsAsMinusOne)
{
    char buffer[512] = "";
    zt_scriptedinput input;
    auto field = [&](int length) {
        // Redrawing the same background before each call leaves the field as the one thing that
        // can change the hash.
        pattern();
        zt_winbox_inputfontdynamic(buffer, length, 100, 100, 0xFFFF, kMono, 0);
        return zt_testscreenhash();
    };
    EXPECT_EQ(field(-7), field(-1));
    EXPECT_EQ(field(-1000000), field(-1));
    EXPECT_NE(field(0), field(-1));
}
} // namespace
