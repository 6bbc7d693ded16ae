// The page generator's inline pictures (a tag between two "~" turned into spaces and a picture
// filed under its page and row), its pages turned back, and the text shown, hidden and faded
// page by page with its pictures.
#include "game/minigame/HSPageGenerator.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/framework/HFImage.hpp"
#include "tests/frontend/zt_textboxtest.hpp"

namespace {

class HSPageGeneratorTest : public ZtTextBoxTest
{
protected:
    // The widgets go before the screen does.
    void TearDown() override
    {
        box.Reset();
        box.mScreen = nullptr;
        ZtTextBoxTest::TearDown();
    }
    // A box of four 12-high lines of 8 x 12 characters, 3 spaces for a picture, at (20, 100).
    void build(float lineWidth)
    {
        box.mFontWidth = 8.0f;
        box.mFontHeight = 12.0f;
        box.mLinesPerPage = 4;
        box.mLineSpacing = 12;
        box.mIconSpaces = 3;
        box.mTextOffsetX = 11.0f;
        box.mTextOffsetY = 7.0f;
        box.mPosition.x = 20.0f;
        box.mPosition.y = 100.0f;
        box.mLineWidth = lineWidth;
        box.mScreen = screen;
        box.CreatePage();
    }
    // Lines 0, 1, ... of n one-word lines, each its own text.
    void lines(unsigned n)
    {
        box.mContinueLastLine = false;
        for (unsigned i = 0; i < n; i++)
            numbers.push_back(std::u16string(1, static_cast<char16_t>(u'0' + i)));
        for (const std::u16string& text : numbers)
            box.mRawTexts.push_back(U(text.c_str()));
        box.CreateProcessedUnicodeArray();
    }

    HSPageGenerator box;
    std::vector<std::u16string> numbers;
};

TEST_F(HSPageGeneratorTest, TagsBecomeSpacesAndPictures)
{
    const float unit = width(u"a");
    struct tcase
    {
        const char* what;
        std::vector<const char16_t*> texts;
        float lineWidth;
        std::vector<std::string> lines;
        std::vector<PageIcon> icons; // page, row, x
        size_t messages;
    };
    const tcase cases[] = {
        {"at the start of a line", {u"~DPA~ down"}, 20 * unit, {"    down "}, {{0, 0, nullptr, 31.0f}}, 0},
        {"after a word", {u"press ~DPA~ now"}, 20 * unit, {"press     now "}, {{0, 0, nullptr, 31.0f + 6 * unit}}, 0},
        // Without room for its spaces the tag moves to the next line, where it is placed.
        {"moved to the next line", {u"abcdef ~DPA~"}, 8 * unit, {"abcdef ", "    "}, {{0, 1, nullptr, 31.0f}}, 0},
        {"on the second page", {u"aaa bbb ccc ddd ~DPA~"}, 4 * unit, {"aaa ", "bbb ", "ccc ", "ddd ", "    "},
         {{1, 0, nullptr, 31.0f}}, 0},
        // A tag on the line that the previous text left open goes on that line.
        {"on a continued line", {u"one", u"~DPA~"}, 20 * unit, {"one     "}, {{0, 0, nullptr, 31.0f + 4 * unit}}, 0},
        {"an unknown tag keeps its room", {u"a ~XYZ~ b"}, 20 * unit, {"a     b "}, {}, 1},
        {"a lone mark is a word", {u"a ~ b"}, 20 * unit, {"a ~ b "}, {}, 0},
    };
    for (const tcase& c : cases) {
        SCOPED_TRACE(c.what);
        box.Reset();
        zt_testcapture().clear();
        build(c.lineWidth);
        const int before = screen->GetNbWidgets();
        EXPECT_EQ(wrap(box, c.texts), c.lines);
        ASSERT_EQ(box.mIcons.size(), c.icons.size());
        for (size_t i = 0; i < c.icons.size(); i++) {
            const PageIcon& icon = box.mIcons[i];
            EXPECT_EQ(icon.mPage, c.icons[i].mPage);
            EXPECT_EQ(icon.mLine, c.icons[i].mLine);
            EXPECT_FLOAT_EQ(icon.mX, c.icons[i].mX);
            EXPECT_FLOAT_EQ(icon.mImage->GetX(), c.icons[i].mX);
            EXPECT_FLOAT_EQ(icon.mImage->GetY(), 107.0f + 12.0f * static_cast<float>(icon.mLine));
            // As high as the font, as wide as the sprite's proportions make it.
            EXPECT_FLOAT_EQ(icon.mImage->GetHeight(), 12.0f);
            EXPECT_FLOAT_EQ(icon.mImage->GetWidth(), 24.0f);
            EXPECT_TRUE(icon.mImage->IsVisible());
        }
        EXPECT_EQ(screen->GetNbWidgets(), before + static_cast<int>(c.icons.size()));
        EXPECT_EQ(zt_testcapture().messagebox.size(), c.messages);
    }
}

// Without a screen there is no picture, and without a sprite of the tag neither; the text keeps
// its spaces all the same.
TEST_F(HSPageGeneratorTest, NoPictureWithoutScreenOrSprite)
{
    box.mIconSpaces = 3;
    box.mLinesPerPage = 4;
    box.mFontWidth = 8.0f;
    box.mFontHeight = 12.0f;
    box.mLineWidth = 200.0f;
    EXPECT_EQ(wrap(box, {u"~DPA~"}), (std::vector<std::string>{"    "}));
    EXPECT_TRUE(box.mIcons.empty());

    box.Reset();
    HFSpriteSetManager::release();
    build(200.0f);
    EXPECT_EQ(wrap(box, {u"~DPA~"}), (std::vector<std::string>{"    "}));
    EXPECT_TRUE(box.mIcons.empty());
}

// Ten lines at four a page show 0-3, 4-7 and 8-9; going back from the partial last page shows
// 4-7, then 0-3, and the first page stays.
TEST_F(HSPageGeneratorTest, PagesTurnForwardAndBack)
{
    build(2 * width(u"a"));
    lines(10);
    using L = std::vector<std::string>;
    box.UpdateLabelInLogicalPage();
    box.UpdateLabelInLogicalPage();
    box.UpdateLabelInLogicalPage();
    EXPECT_EQ(shown(box), (L{"8 ", "9 "}));
    const L back[] = {{"4 ", "5 ", "6 ", "7 "}, {"0 ", "1 ", "2 ", "3 "}, {"0 ", "1 ", "2 ", "3 "}};
    for (const L& page : back) {
        box.UpdateLabelInLogicalPageReverse();
        EXPECT_EQ(shown(box), page);
    }
    box.UpdateLabelInLogicalPage();
    EXPECT_EQ(shown(box), (L{"4 ", "5 ", "6 ", "7 "}));

    // From a full last page the step back is two pages.
    box.ClearDialogRelatedArrays();
    numbers.clear();
    lines(8);
    box.UpdateLabelInLogicalPage();
    box.UpdateLabelInLogicalPage();
    box.UpdateLabelInLogicalPageReverse();
    EXPECT_EQ(shown(box), (L{"0 ", "1 ", "2 ", "3 "}));
}

// Pictures follow the page they are filed under; showing, hiding and fading a page touch its
// labels in use and its pictures only, and fading everything leaves the background's visibility.
TEST_F(HSPageGeneratorTest, PagesShowHideAndFadeWithTheirPictures)
{
    build(2 * width(u"a"));
    box.mIconSpaces = 1;
    box.mContinueLastLine = false;
    wrap(box, {u"~DPA~", u"b", u"~DPA~", u"d", u"e", u"~DPA~"});
    ASSERT_EQ(box.mIcons.size(), 3u);
    HFImage* first = box.mIcons[0].mImage;
    HFImage* second = box.mIcons[1].mImage;
    HFImage* later = box.mIcons[2].mImage;
    box.UpdateLabelInLogicalPage();
    box.UpdateIconInLogicalPage(0);
    EXPECT_TRUE(first->IsVisible() && second->IsVisible());
    EXPECT_FALSE(later->IsVisible());

    box.HideAll(0);
    EXPECT_TRUE(shown(box).empty());
    EXPECT_FALSE(first->IsVisible() || second->IsVisible() || box.mBackground->IsVisible());
    box.DisplayAll(0);
    EXPECT_EQ(shown(box).size(), 4u);
    EXPECT_TRUE(first->IsVisible() && second->IsVisible() && box.mBackground->IsVisible());
    EXPECT_FALSE(later->IsVisible());

    box.HideAll(0);
    box.SetAlphaAll(0, 90);
    EXPECT_EQ(shown(box).size(), 4u);
    for (size_t i = 0; i < 4; i++)
        EXPECT_EQ(box.mLabels[i]->GetColor().alpha, 90);
    EXPECT_EQ(first->GetColor().alpha, 90);
    EXPECT_EQ(first->GetColor().red, 255);
    EXPECT_EQ(later->GetColor().alpha, 255);
    EXPECT_EQ(box.mBackground->GetColor().alpha, 90);
    EXPECT_FALSE(box.mBackground->IsVisible());

    box.UpdateLabelInLogicalPage();
    box.UpdateIconInLogicalPage(1);
    EXPECT_FALSE(first->IsVisible());
    EXPECT_TRUE(later->IsVisible());
    // The labels not in use stay hidden whatever happens to the page.
    box.DisplayText(1);
    EXPECT_EQ(shown(box).size(), 2u);
    EXPECT_FALSE(box.mLabels[2]->IsVisible());
}

// New text drops the pictures from the screen; a reset drops the labels and background too.
TEST_F(HSPageGeneratorTest, ClearingTakesThePicturesOffTheScreen)
{
    const int empty = screen->GetNbWidgets();
    build(200.0f);
    const int page = screen->GetNbWidgets();
    EXPECT_EQ(page, empty + 5);
    wrap(box, {u"~DPA~ and ~DPA~"});
    EXPECT_EQ(screen->GetNbWidgets(), page + 2);
    box.ClearDialogRelatedArrays();
    EXPECT_EQ(screen->GetNbWidgets(), page);
    EXPECT_TRUE(box.mIcons.empty());
    wrap(box, {u"~DPA~"});
    box.Reset();
    EXPECT_EQ(screen->GetNbWidgets(), empty);
    EXPECT_EQ(box.mScreen, screen);
}

} // namespace
