#include "engine/core/zt_mem.hpp"
#include "engine/font/zt_font.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_screen.hpp"
#include "tests/support/zt_picturetest.hpp"
#include "tests/support/zt_testenv.hpp"

#include <string>

namespace {
constexpr int W = 96, H = 40;

class FontPrintTest : public ZtEngineTest
{
protected:
    void SetUp() override
    {
        ZtEngineTest::SetUp();
        zt_testscreen_open(W, H);
        zt_font_install();
        upper = zt_font_new("Upper", zt_testglyphs(65, 26, 32), nullptr, "", 65, 26, 8, 6, 8, 0, 0, 0);
    }
    void TearDown() override
    {
        zt_font_uninstall();
        zt_testscreen_close();
        ZtEngineTest::TearDown();
    }
    // Row y of the screen from x 0, "#" where something was printed.
    static std::string row(int y, int width = 48)
    {
        std::string text;
        for (int x = 0; x < width; x++) {
            int r, g, b;
            zt_screen_getpixel(x, y, &r, &g, &b);
            text += r + g + b != 0 ? '#' : '.';
        }
        return text;
    }
    zt_tfont* upper = nullptr;
};

// Covered glyphs are blended with the print colour; a space or an uncovered code advances by the
// space width and draws nothing.
TEST_F(FontPrintTest, PrintsGlyphsAndBlanks)
{
    zt_font_strprint(upper, "AB CD", 255, 255, 255, 255, 0.0f, 0.0f);
    EXPECT_EQ(row(0), "##......###.............####....#...............");
    EXPECT_EQ(row(5), row(0));
    EXPECT_EQ(row(6), std::string(48, '.'));
    int r, g, b;
    zt_screen_getpixel(0, 0, &r, &g, &b);
    EXPECT_EQ(r + g + b, 248 + 252 + 248);
    zt_screen_clear();
    zt_font_strprint(upper, "A\nA", 255, 255, 0, 0, 2.7f, 1.0f);
    EXPECT_EQ(row(1), "..##..............##" + std::string(28, '.'));
    zt_screen_getpixel(2, 1, &r, &g, &b);
    EXPECT_EQ(r, 248);
    EXPECT_EQ(g, 0);
    const uint16_t wide[] = {'D', 0x100, 'D', 0};
    zt_screen_clear();
    zt_font_unicodeprint(upper, wide, 255, 255, 255, 255, 0, 0);
    EXPECT_EQ(row(0), "#...............#...............................");
    zt_font_strprint(nullptr, "A", 255, 255, 255, 255, 0, 0);
    zt_font_strprint(upper, "", 255, 255, 255, 255, 0, 0);
}

// Measuring adds each character's width and the symbol spacing truncated per character, while
// printing advances by the spacing itself.
TEST_F(FontPrintTest, MeasuringAndSymbolSpacing)
{
    EXPECT_EQ(zt_font_strgettextsize(upper, ""), 0);
    EXPECT_EQ(zt_font_strgettextsize(upper, "AB C"), 32);
    EXPECT_EQ(zt_font_strgettextsize(nullptr, "AB"), 0);
    zt_font_setsymbolspacing(1.5f);
    EXPECT_EQ(zt_font_strgettextsize(upper, "DDD"), 27);
    zt_font_strprint(upper, "DDDD", 255, 255, 255, 255, 0, 0);
    EXPECT_EQ(row(0, 32), "#........#.........#........#...");
    zt_font_setsymbolspacing(0.0f);
    std::string longtext(600, 'D');
    EXPECT_EQ(zt_font_strgettextsize(upper, longtext.c_str()), 512 * 8);
    zt_tfont* proportional = zt_font_new("P", zt_testglyphs(65, 26, 32), nullptr, "", 65, 26, 8, 6, 8, 1, 0, 0);
    EXPECT_EQ(zt_font_strgettextsize(proportional, "ABCD "), 4 + 5 + 6 + 3 + 4);
}

// With two effect cells the third and later characters keep the second cell's values; a
// disabled or missing table changes nothing.
TEST_F(FontPrintTest, EffectTable)
{
    zt_font_seteffecttablesize(2);
    zt_font_seteffecttablecell(0, 0.0f, 255, 255, 0, 0, 0.0f);
    zt_font_seteffecttablecell(1, 2.0f, 255, 0, 0, 255, 0.0f);
    zt_font_seteffecttablecell(2, 9.0f, 255, 0, 255, 0, 0.0f);
    EXPECT_EQ(zt_font_geteffecttablesize(), 2);
    zt_font_strprint(upper, "DDD", 255, 255, 255, 255, 0, 0);
    EXPECT_EQ(row(0, 24), "#.......#.......#.......");
    zt_screen_clear();
    zt_font_enableeffecttable();
    zt_font_strprint(upper, "DDD", 255, 255, 255, 255, 0, 0);
    int r, g, b;
    zt_screen_getpixel(0, 0, &r, &g, &b);
    EXPECT_EQ(r + g + b, 248);
    zt_screen_getpixel(8, 2, &r, &g, &b);
    EXPECT_EQ(b, 248);
    zt_screen_getpixel(16, 2, &r, &g, &b);
    EXPECT_EQ(b, 248);
    EXPECT_EQ(row(0, 24), "#.......................");
    zt_font_disableeffecttable();
    zt_font_seteffecttablesize(600);
    EXPECT_EQ(zt_font_geteffecttablesize(), 512);
    zt_font_seteffecttablesize(-1);
    EXPECT_EQ(zt_font_geteffecttablesize(), 0);
    zt_font_enableeffecttable();
    EXPECT_EQ(ptr_tglobalfont.effecttableenabled, 0);
}

// Words carry their trailing space; a line that overflows is ended before the word; the
// separator forces a break; lines are printed one cell height apart without their last space.
TEST_F(FontPrintTest, WrappingCountsLines)
{
    const int twowords = zt_font_strgettextsize(upper, "ABC DEF ");
    struct Case
    {
        const char* text;
        int width, lines;
    } cases[] = {{"", 100, 0},          {"ABC DEF GHI", twowords, 2}, {"ABC DEF GHI", 1000, 1},
                 {"ABC DEF GHI", 0, 3}, {"\\ABC", 1000, 2},           {"ABC\\", 1000, 1},
                 {"AB\\\\CD", 1000, 3}, {"ABCDEFGH", 8, 1},           {"A B", -1, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(zt_font_strgetwrapnbline(upper, c.text, c.width), c.lines) << c.text << " in " << c.width;
    EXPECT_EQ(zt_font_strgetwrapnbline(nullptr, "A", 10), 0);
    zt_font_strprintwrap(upper, "ABC DEF GHI", 255, 255, 255, 255, twowords, 0, 0.0f, 0.0f);
    EXPECT_EQ(row(0), "##......###.....####............#.......##......");
    EXPECT_EQ(row(6), "####....#.......##......" + std::string(24, '.'));
    EXPECT_EQ(row(12), std::string(48, '.'));
    const uint16_t wide[] = {'A', ' ', 'B', '\\', 'C', 0};
    EXPECT_EQ(zt_font_unicodegetwrapnbline(upper, wide, 1000), 2);
    // A word longer than the buffers is cut at 511 characters.
    std::string word(700, 'A');
    EXPECT_EQ(zt_font_strgetwrapnbline(upper, word.c_str(), 8), 1);
}

// Right-aligned lines end at x, centred ones are centred on x; a justified line widens its
// spaces, except the last line and a line ended by the separator.
TEST_F(FontPrintTest, Alignment)
{
    zt_font_strprintwrap(upper, "DD", 255, 255, 255, 255, 0, 2, 40.0f, 0.0f);
    EXPECT_EQ(row(0), "........................#.......#...............");
    zt_font_strprintwrap(upper, "DD", 255, 255, 255, 255, 0, 1, 40.0f, 6.0f);
    EXPECT_EQ(row(6), "................................#.......#.......");
    zt_font_strprintwrap(upper, "DD", 255, 255, 255, 255, 0, 7, 0.0f, 12.0f);
    EXPECT_EQ(row(12), std::string(48, '.'));
    zt_screen_clear();
    zt_font_strprintwrap(upper, "D D D DDDDDD D\\D D", 255, 255, 255, 255, 80, 3, 0.0f, 0.0f);
    const std::string cell = "#.......", gap(8, '.');
    EXPECT_EQ(row(0, 64), "#" + std::string(27, '.') + "#" + std::string(27, '.') + cell);
    EXPECT_EQ(row(6, 64), cell + cell + cell + cell + cell + cell + gap + cell);
    EXPECT_EQ(row(12, 64), cell + gap + cell + std::string(40, '.'));
    EXPECT_EQ(upper->spacesizex, 8);
}

// Printing goes into the target picture when one is set; points of the 3D renderer wait for
// the renderer.
TEST_F(FontPrintTest, PrintTargets)
{
    zt_tbitmap* target = zt_bitmap_create("Target", 16, 8, 32);
    ptr_tglobalfont.target = target;
    zt_font_strprint(upper, "B", 255, 0, 255, 0, 1.0f, 1.0f);
    EXPECT_EQ(zt_testpixel(target, 1, 1).g, 255);
    EXPECT_EQ(zt_testpixel(target, 3, 1).g, 255);
    EXPECT_EQ(zt_testpixel(target, 4, 1).g, 0);
    EXPECT_EQ(row(1), std::string(48, '.'));
    ptr_tglobalfont.target = reinterpret_cast<void*>(ZT_FONT_TARGETPOINTS);
    zt_font_strprint(upper, "B", 255, 0, 255, 0, 1.0f, 1.0f);
    EXPECT_EQ(row(1), std::string(48, '.'));
    ptr_tglobalfont.target = nullptr;
    zt_bitmap_free(target);
}
} // namespace
