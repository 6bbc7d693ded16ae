// The bottom text box over the page generator: words wrapped to the line width in the box's
// font (continuing the previous text's last line or not, a line that ends exactly at the width,
// a word wider than a line hyphenated, shorter rows), pages of four lines, one text per page,
// and the box sliding in and out with its background's fade.
#include "game/frontend/HSBottomZoneText.hpp"

#include <string>
#include <vector>

#include "engine/core/zt_sys.hpp"
#include "game/framework/HFApp.hpp"
#include "game/framework/HFFont.hpp"
#include "game/framework/HFScreen.hpp"
#include "game/framework/HFScreenManager.hpp"
#include "game/frontend/HSTanzelineDefines.hpp"
#include "tests/framework/zt_fonttest.hpp"

namespace {

const unsigned short* U(const char16_t* text)
{
    return reinterpret_cast<const unsigned short*>(text);
}

std::string Narrow(const unsigned short* text)
{
    std::string s;
    for (; text != nullptr && *text != 0; text++)
        s += static_cast<char>(*text);
    return s;
}

class HSBottomZoneTextTest : public ZtFontTest
{
protected:
    void SetUp() override
    {
        ZtFontTest::SetUp();
        HFFont::create()->InsertFont("MenuFont");
        screen = new HFScreen;
        HFScreenDesc desc;
        desc.mName = "BoxPage";
        screen->Create(&desc);
        zt_sys_forcetimer(100.0f);
        box = new HSBottomZoneText;
    }
    void TearDown() override
    {
        delete box;
        HFScreenManager::release();
        zt_sys_forcetimer(0.0f);
        ZtFontTest::TearDown();
    }
    // The width of a text in the box's font at the box's size.
    static float width(const char16_t* text)
    {
        HFFont::getinstance()->SetFontSize(zt_string("MenuFont"), 8.0f, 12.0f);
        return HFFont::getinstance()->GetUnicodeTextPixelSize(zt_string("MenuFont"), U(text));
    }
    std::vector<std::string> wrap(const std::vector<const char16_t*>& texts)
    {
        for (const char16_t* text : texts)
            box->mRawTexts.push_back(U(text));
        box->CreateProcessedUnicodeArray();
        std::vector<std::string> lines;
        for (unsigned short* line : box->mLines)
            lines.push_back(Narrow(line));
        return lines;
    }
    std::vector<std::string> shown() const
    {
        std::vector<std::string> lines;
        for (size_t i = 0; i < box->mLabels.size(); i++)
            if (box->mLabelInUse[i] && box->mLabels[i]->IsVisible())
                lines.push_back(Narrow(box->mLabels[i]->GetText()));
        return lines;
    }
    static HSTextIdList* ids(std::initializer_list<const char*> names)
    {
        HSTextIdList* list = HSPageGenerator::NewTextIdList();
        for (const char* name : names)
            HSPageGenerator::AddTextId(list, name);
        return list;
    }

    HFScreen* screen = nullptr;
    HSBottomZoneText* box = nullptr;
};

TEST_F(HSBottomZoneTextTest, WordsWrapAtTheLineWidth)
{
    ASSERT_GT(width(u"a"), 0.0f);
    struct tcase
    {
        const char* what;
        bool continueLastLine;
        float lineWidth;
        std::vector<const char16_t*> texts;
        std::vector<std::string> lines;
    };
    const float unit = width(u"a");
    const tcase cases[] = {
        {"two short texts continue one line", true, 40 * unit, {u"one", u"two"}, {"one two "}},
        {"without continuing, a line each", false, 40 * unit, {u"one", u"two"}, {"one ", "two "}},
        // The last word fits exactly; the space after it does not.
        {"a line that ends at the width keeps its word", true, 7 * unit, {u"abc def ghi"}, {"abc def", "ghi "}},
        {"a word wider than a line is hyphenated", true, 5 * unit, {u"abcdefghij"}, {"abcd-", "efgh-", "ij "}},
        // A continued line too short for the next text's first word leaves it to a new line.
        {"a continued line that is full", true, 6 * unit, {u"abcd", u"efgh"}, {"abcd ", "efgh "}},
    };
    for (const tcase& c : cases) {
        SCOPED_TRACE(c.what);
        delete box;
        box = new HSBottomZoneText;
        box->mContinueLastLine = c.continueLastLine;
        box->mLineWidth = c.lineWidth;
        EXPECT_EQ(wrap(c.texts), c.lines);
    }
}

TEST_F(HSBottomZoneTextTest, ShorterRowsWrapEarlierOnEveryPage)
{
    const float unit = width(u"a");
    box->mLinesPerPage = 2;
    box->mLineWidth = 20 * unit;
    box->AddIrregularRow(0, 4 * unit);
    box->AddIrregularRow(0, 19 * unit); // only the first entry of a row counts
    EXPECT_EQ(wrap({u"aa bb cc dd ee ff gg hh ii jj"}),
              (std::vector<std::string>{"aa ", "bb cc dd ee ff gg hh", "ii ", "jj "}));
}

TEST_F(HSBottomZoneTextTest, PagesShowFourLinesAtATime)
{
    box->mLineWidth = 2 * width(u"a");
    box->mContinueLastLine = false;
    box->Init(screen, nullptr, false);
    for (const char16_t* text : {u"0", u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9"})
        box->mRawTexts.push_back(U(text));
    box->CreateProcessedUnicodeArray();
    box->UpdateLabelInLogicalPage();
    EXPECT_EQ(shown(), (std::vector<std::string>{"0 ", "1 ", "2 ", "3 "}));
    EXPECT_TRUE(box->GoToNextPage());
    EXPECT_EQ(shown(), (std::vector<std::string>{"4 ", "5 ", "6 ", "7 "}));
    EXPECT_TRUE(box->GoToNextPage());
    EXPECT_EQ(shown(), (std::vector<std::string>{"8 ", "9 "}));
    EXPECT_FALSE(box->GoToNextPage());
    EXPECT_EQ(shown(), (std::vector<std::string>{"8 ", "9 "}));
}

// Each ID starts a page of its own; past the last one the box answers false from then on.
TEST_F(HSBottomZoneTextTest, OneTextPerPageTurnsTextByText)
{
    HSTextIdList* list = ids({"FB_PERFE", "FB_GOOD_", "FB_OKAY_"});
    box->mOneTextPerPage = true;
    box->Init(screen, list, false);
    HSPageGenerator::FreeTextIdList(list);
    box->DisplayText(0);
    EXPECT_EQ(shown(), (std::vector<std::string>{"Perfect! "}));
    EXPECT_TRUE(box->GoToNextPage());
    EXPECT_EQ(shown(), (std::vector<std::string>{"Good! "}));
    EXPECT_TRUE(box->GoToNextPage());
    EXPECT_EQ(shown(), (std::vector<std::string>{"OK "}));
    EXPECT_FALSE(box->GoToNextPage());
    EXPECT_FALSE(box->GoToNextPage());
}

// The box rises from below the screen with its text hidden, shows the page the frame after it
// arrives, never becomes fully opaque, stands still while paused, and goes back down on Exit.
TEST_F(HSBottomZoneTextTest, TheBoxSlidesInShowsItsPageAndLeaves)
{
    HSTextIdList* list = ids({"FB_PERFE"});
    box->Init(screen, list, false);
    HSPageGenerator::FreeTextIdList(list);
    box->Enter();
    EXPECT_EQ(box->mState, BOTTOMZONE_ENTERING);
    EXPECT_FLOAT_EQ(box->mPosition.y, BottomZoneTextBackgroundPosOutside.y);

    g_pApp->mIsSoftPaused = 1;
    box->Update();
    EXPECT_FLOAT_EQ(box->mPosition.y, BottomZoneTextBackgroundPosOutside.y);
    g_pApp->mIsSoftPaused = 0;

    box->Update();
    EXPECT_LT(box->mPosition.y, BottomZoneTextBackgroundPosOutside.y);
    EXPECT_TRUE(shown().empty());
    int frames = 0;
    while (!box->mStepDone && frames++ < 100)
        box->Update();
    ASSERT_TRUE(box->mStepDone);
    EXPECT_FLOAT_EQ(box->mPosition.y, BottomZoneTextBackgroundPosInside.y);
    EXPECT_EQ(box->mBackground->GetColor().alpha, 200);
    EXPECT_FLOAT_EQ(box->mBackground->GetY(), BottomZoneTextBackgroundPosInside.y);
    box->Update();
    EXPECT_EQ(box->mState, BOTTOMZONE_SHOWN);
    EXPECT_EQ(shown(), (std::vector<std::string>{"Perfect! "}));

    box->Exit();
    EXPECT_TRUE(shown().empty());
    for (frames = 0; box->mState != BOTTOMZONE_HIDDEN && frames < 100; frames++)
        box->Update();
    EXPECT_EQ(box->mState, BOTTOMZONE_HIDDEN);
    EXPECT_FLOAT_EQ(box->mPosition.y, BottomZoneTextBackgroundPosOutside.y);
    EXPECT_EQ(box->mBackground->GetColor().alpha, 0);
}

} // namespace
