// The font table: font descriptions, building the fonts of a font list on the level's glyph
// materials, lookups, sizes, measuring and printing in screen units.
#include <gtest/gtest.h>

#include "engine/core/zt_lowmem.hpp"
#include "game/framework/HFDebug.hpp"
#include "game/framework/HFFont.hpp"
#include "tests/framework/zt_fonttest.hpp"

namespace {

using HFFontTest = ZtFontTest;

// Texts are 16-bit characters ended by a 0, the form that the measuring and printing calls take.
const unsigned short kAB[] = {'A', 'B', 0};
const unsigned short kEmpty[] = {0};
const unsigned short kASpaceB[] = {'A', ' ', 'B', 0};

TEST_F(HFFontTest, FontDescriptionReadsEveryKeyAndMissingKeysGiveZero)
{
    disc.write("full.cfg", description(33, 95, 24, 20, "6.5", "7.25", 10, 1));
    disc.write("part.cfg", key("NbChar", "12") + key("ScreenSizeY", "3.5"));
    FontConfigData data{};
    ASSERT_EQ(HFUtils::LoadFontData(&data, "full.cfg"), 1);
    EXPECT_EQ(data.StartChar, 33);
    EXPECT_EQ(data.NbChar, 95);
    EXPECT_EQ(data.CharSizeX, 24);
    EXPECT_EQ(data.CharSizeY, 20);
    EXPECT_EQ(data.ScreenSizeX, 6.5f);
    EXPECT_EQ(data.ScreenSizeY, 7.25f);
    EXPECT_EQ(data.NbCharX, 10);
    EXPECT_EQ(data.Proportional, 1);
    // The record still holds the values of full.cfg. The zeros below therefore show that a key
    // missing from the file overwrites its field rather than leaving it.
    ASSERT_EQ(HFUtils::LoadFontData(&data, "part.cfg"), 1);
    EXPECT_EQ(data.StartChar, 0);
    EXPECT_EQ(data.NbChar, 12);
    EXPECT_EQ(data.ScreenSizeX, 0.0f);
    EXPECT_EQ(data.ScreenSizeY, 3.5f);
    EXPECT_EQ(data.Proportional, 0);
}

TEST_F(HFFontTest, MissingFontDescriptionIsReportedAndLeavesTheRecord)
{
    // Each field starts with a nonzero value, so any write by the failed load would show.
    FontConfigData data{7, 8, 9, 10, 1.5f, 2.5f, 11, 1};
    EXPECT_EQ(HFUtils::LoadFontData(&data, "config/Font/Nothing.cfg"), 0);
    ASSERT_EQ(output().messagebox.size(), 1u);
    EXPECT_EQ(output().messagebox[0], "File 'config/Font/Nothing.cfg' not found.");
    EXPECT_EQ(data.StartChar, 7);
    EXPECT_EQ(data.ScreenSizeY, 2.5f);
    EXPECT_EQ(data.Proportional, 1);
}

// Fonts take the positions of the list; one without description or without glyph material
// takes none, so the next one moves down.
TEST_F(HFFontTest, FontListGivesIndicesToTheFontsThatCouldBeBuilt)
{
    // Lost has a description but no glyph material in the level, while Absent has no description
    // at all. These are the two ways for a font to fail.
    disc.write("config/Font/Lost.cfg", description(32, 96, 16, 16, "4", "5", 16, 0));
    disc.write("Fonts.cfg", key("FONT_COUNT", "4") + key("1", "SmallFont") + key("2", "Absent") + key("3", "Lost") +
                                key("4", "MenuFont"));
    HFFont* fonts = zt_singleton<HFFont>::create();
    fonts->LoadFontsFromFile("Fonts.cfg");
    // The whole list of messages is compared: Absent is reported, Lost is skipped in silence.
    EXPECT_EQ(output().messagebox, std::vector<std::string>{"File 'config/Font/Absent.cfg' not found."});
    EXPECT_EQ(fonts->GetFontIndex(zt_string("SmallFont")), 0);
    // MenuFont is the fourth name in the file but gets index 1, since the two failed fonts take no
    // place. Upper and lower case make no difference to the lookup.
    EXPECT_EQ(fonts->GetFontIndex(zt_string("menufont")), 1);
    EXPECT_EQ(fonts->GetFontIndex(zt_string("MENUFONT")), 1);
    EXPECT_EQ(fonts->GetFontIndex(zt_string("Absent")), -1);
    EXPECT_EQ(fonts->GetFontIndex(zt_string("Lost")), -1);
    EXPECT_EQ(fonts->InsertFont("Lost"), 0);
    // InsertFont answers 1 for success and 0 for failure, not an index. Inserting a font that is
    // already there succeeds and leaves its index at 1.
    EXPECT_EQ(fonts->InsertFont("MenuFont"), 1);
    EXPECT_EQ(fonts->GetFontIndex(zt_string("MenuFont")), 1);
    const zt_vector2d size = fonts->GetDefaultScreenCharSize(0);
    EXPECT_EQ(size.x, 2.0f);
    EXPECT_EQ(size.y, 3.0f);
}

TEST_F(HFFontTest, EmptyFontListIsReportedOnce)
{
    disc.write("Fonts.cfg", key("FONT_COUNT", "0"));
    HFFont* fonts = zt_singleton<HFFont>::create();
    fonts->LoadFontsFromFile("Fonts.cfg");
    // Comparing with a list of one string also proves that the message came just once.
    EXPECT_EQ(output().messagebox, std::vector<std::string>{"No font defined"});
    EXPECT_EQ(fonts->GetFontIndex(zt_string("MenuFont")), -1);
}

// The file layer keeps what it read cached, so the blocks are counted from the second round.
TEST_F(HFFontTest, DeletingTheTableFreesItsFonts)
{
    // Fonts may exist before the test, so later counts are compared with this start value rather
    // than with 0.
    const int fontcount = zt_font_getnbfont();
    int blocks = 0;
    for (int round = 0; round < 3; round++) {
        // The first round fills the file cache. From here two more rounds run, and a block lost in
        // either of them would make the last count larger than this one.
        if (round == 1)
            blocks = zt_lowmem_getnbusedblock();
        HFFont* fonts = zt_singleton<HFFont>::create();
        EXPECT_EQ(fonts->InsertFont("MenuFont"), 1);
        EXPECT_EQ(fonts->InsertFont("SmallFont"), 1);
        EXPECT_EQ(zt_font_getnbfont(), fontcount + 2);
        zt_singleton<HFFont>::release();
        EXPECT_EQ(zt_font_getnbfont(), fontcount);
    }
    EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks);
}

// Sizes are screen units: MenuFont's 16-pixel cells are 4 units wide until resized.
TEST_F(HFFontTest, FontSizeChangesMeasuresUntilTheDefaultIsBack)
{
    HFFont* fonts = zt_singleton<HFFont>::create();
    fonts->InsertFont("MenuFont");
    // Two characters of 4 units give a width of 8, and a single line is 5 high. After the resize
    // to 6 by 7 the same text measures 12 and 7.
    EXPECT_EQ(fonts->GetUnicodeTextPixelSize(0, kAB), 8.0f);
    EXPECT_EQ(fonts->GetHeightText(0, kAB, 100), 5.0f);
    fonts->SetFontSize(0, 6.0f, 7.0f);
    EXPECT_EQ(fonts->GetUnicodeTextPixelSize(0, kAB), 12.0f);
    EXPECT_EQ(fonts->GetUnicodeTextPixelSize(zt_string("menufont"), kAB), 12.0f);
    EXPECT_EQ(fonts->GetHeightText(zt_string("MenuFont"), kAB, 100), 7.0f);
    fonts->SetFontSize(zt_string("MENUFONT"), 2.0f, 3.0f);
    EXPECT_EQ(fonts->GetUnicodeTextPixelSize(0, kAB), 4.0f);
    // Going back to the default means the size from the font's description, not the size before
    // the last change, which was 6 by 7.
    fonts->SetDefaultFontSize(0);
    EXPECT_EQ(fonts->GetUnicodeTextPixelSize(0, kAB), 8.0f);
    EXPECT_EQ(fonts->GetHeightText(0, kAB, 100), 5.0f);
}

// Words keep their trailing space: at 24 units (96 pixels) "AB AB " fills the first line.
TEST_F(HFFontTest, HeightCountsTheWrappedLines)
{
    HFFont* fonts = zt_singleton<HFFont>::create();
    fonts->InsertFont("MenuFont");
    const unsigned short words[] = {'A', 'B', ' ', 'A', 'B', ' ', 'A', 0};
    // At 24 units six characters of 4 fit, so "A" goes to a second line: 2 x 5 = 10. At 12 units
    // the lines are "AB ", "AB " and "A", giving 15. The whole text is 28 units wide and stays on
    // one line at 100.
    EXPECT_EQ(fonts->GetHeightText(0, words, 24), 10.0f);
    EXPECT_EQ(fonts->GetHeightText(0, words, 12), 15.0f);
    EXPECT_EQ(fonts->GetHeightText(0, words, 100), 5.0f);
    EXPECT_EQ(fonts->GetHeightText(0, kEmpty, 100), 0.0f);
    EXPECT_EQ(fonts->GetUnicodeTextPixelSize(0, kEmpty), 0.0f);
    EXPECT_EQ(fonts->GetUnicodeTextPixelSize(0, nullptr), 0.0f);
}

TEST_F(HFFontTest, IndexOutsideTheTableIsIgnored)
{
    HFFont* fonts = zt_singleton<HFFont>::create();
    fonts->InsertFont("MenuFont");
    // Below the table, just past its single font, and far outside.
    for (int index : {-1, 1, 7}) {
        SCOPED_TRACE(index);
        const zt_vector2d size = fonts->GetDefaultScreenCharSize(index);
        EXPECT_EQ(size.x, 0.0f);
        EXPECT_EQ(size.y, 0.0f);
        EXPECT_EQ(fonts->GetUnicodeTextPixelSize(index, kAB), 0.0f);
        EXPECT_EQ(fonts->GetHeightText(index, kAB, 100), 0.0f);
        fonts->SetFontSize(index, 9.0f, 9.0f);
        fonts->SetDefaultFontSize(index);
        fonts->SetDepth(index, 55.0f);
        // The depth is a global of the font engine, so a call with a wrong index must return
        // before writing it.
        EXPECT_NE(ptr_tglobalfont.depth, 55.0f);
        // The vertex count is cleared first, so that 0 afterwards means this print drew nothing.
        forgetglyphs();
        fonts->PrintUnicode(kAB, 10.0f, 20.0f, Color(), index, 100.0f, HFFont::ALIGN_LEFT);
        EXPECT_EQ(ptr_teng3d.nbfreevertex, 0);
    }
    // The font in the table still has its 4-unit width, so none of the resizes with a wrong index
    // landed on it.
    EXPECT_EQ(fonts->GetUnicodeTextPixelSize(0, kAB), 8.0f);
    fonts->SetDepth(0, 55.0f);
    EXPECT_EQ(ptr_tglobalfont.depth, 55.0f);
    // These two settings take no font index and go straight to the engine's global font state.
    fonts->SetItalicOffset(1.5f);
    fonts->SetSymbolSpacing(2.0f);
    EXPECT_EQ(ptr_tglobalfont.italicoffset, 1.5f);
    EXPECT_EQ(ptr_tglobalfont.symbolspacing, 2.0f);
}

// The print lands at the position in the colour on the font's material; the width in screen
// units is rounded to font pixels: 11.9 units are 47.6 pixels, 48 after rounding, enough for
// the 16-pixel cells of "A B" on one line (47 would not be).
TEST_F(HFFontTest, PrintingWrapsAtTheWidthRoundedToFontPixels)
{
    HFFont* fonts = zt_singleton<HFFont>::create();
    // SmallFont goes in first so that MenuFont has index 1. Printing with the material of the
    // first font would then be noticed.
    fonts->InsertFont("SmallFont");
    fonts->InsertFont("MenuFont");
    const int material = zt_font_getnamedfont("MenuFont")->materialindex;
    struct Case
    {
        float width;
        HFFont::AlignType align;
        float x, y; // of the B
    } cases[] = {
        {11.9f, HFFont::ALIGN_LEFT, 18.0f, 20.0f},
        {11.8f, HFFont::ALIGN_LEFT, 10.0f, 25.0f},
        {100.0f, HFFont::ALIGN_RIGHT, 10.0f - 4.0f, 20.0f},
        {100.0f, HFFont::ALIGN_CENTER, 10.0f + 2.0f, 20.0f},
    };
    // The text starts at x 10 and B is its third cell, so on one line it stands at 18. At 11.8
    // units, 47.2 pixels become 47, too few, and B wraps to x 10 and y 25. The text is 12 units
    // wide: right-aligned it starts at -2 with B at 6, centred it starts at 4 with B at 12.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        forgetglyphs();
        fonts->PrintUnicode(kASpaceB, 10.0f, 20.0f, Color(10, 20, 30, 40), 1, c.width, c.align);
        EXPECT_EQ(lastglyphx(), c.x);
        EXPECT_EQ(lastglyphy(), c.y);
        EXPECT_EQ(lastshading().material, material);
        EXPECT_EQ(lastshading().alpha, 40);
        EXPECT_EQ(lastshading().red, 10);
        EXPECT_EQ(lastshading().green, 20);
        EXPECT_EQ(lastshading().blue, 30);
    }
}

TEST_F(HFFontTest, DebugPrinterShowsNothing)
{
    HFDebug* debug = zt_singleton<HFDebug>::create();
    debug->Print("%d FPS", 60);
    debug->PrintTime(1.5f, "%s", "frame");
    // Update runs before the checks so that a text kept for later, as with PrintTime, would have
    // had its chance to appear.
    debug->Update();
    EXPECT_TRUE(output().console.empty());
    EXPECT_TRUE(output().messagebox.empty());
    zt_singleton<HFDebug>::release();
}

} // namespace
