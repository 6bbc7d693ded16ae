// The bottom text box over the page generator: words wrapped to the line width in the box's
// font (continuing the previous text's last line or not, a line that ends exactly at the width,
// a word wider than a line hyphenated, shorter rows), pages of four lines, one text per page,
// the box sliding in and out with its background's fade, and the typewriter with its pictures.
#include "game/minigame/HSBottomZoneText.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/files/zt_localizer.hpp"
#include "game/framework/HFApp.hpp"
#include "game/framework/HFImage.hpp"
#include "game/minigame/HSTanzelineDefines.hpp"
#include "tests/frontend/zt_textboxtest.hpp"

namespace {

class HSBottomZoneTextTest : public ZtTextBoxTest
{
protected:
    void SetUp() override
    {
        ZtTextBoxTest::SetUp();
        box = new HSBottomZoneText;
    }
    void TearDown() override
    {
        delete box;
        ZtTextBoxTest::TearDown();
    }
    std::vector<std::string> wrap(const std::vector<const char16_t*>& texts) { return ZtTextBoxTest::wrap(*box, texts); }
    std::vector<std::string> shown() const { return ZtTextBoxTest::shown(*box); }
    // A new box with the texts laid out on its page, entered until it has left the entering
    // state: with the typewriter, the frame that ends the entering has typed once.
    void enter(const std::vector<const char16_t*>& texts, bool typewriter, float lineWidth = 234.0f)
    {
        delete box;
        box = new HSBottomZoneText;
        box->mLineWidth = lineWidth;
        box->Init(screen, nullptr, typewriter);
        wrap(texts);
        box->UpdateLabelInLogicalPage();
        box->UpdateIconInLogicalPage(0);
        box->HideText(0);
        box->Enter();
        for (int frame = 0; frame < 200 && box->mState == BOTTOMZONE_ENTERING; frame++)
            box->Update();
        ASSERT_NE(box->mState, BOTTOMZONE_ENTERING);
    }
    void frames(int n)
    {
        for (int i = 0; i < n; i++)
            box->Update();
    }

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

// The typewriter earns 20 characters a second by the whole milliseconds of each frame, types the
// whole part of its credit once the credit is above 1, and finishes a line (whole text, next
// line) when its remaining characters are no more than that.
TEST_F(HSBottomZoneTextTest, TheTypewriterTypesTwentyCharactersASecond)
{
    const float twelve = 12 * width(u"a");
    struct tcase
    {
        float frameMs;
        int steps; // typing steps, counting the one of the frame that ended the entering
        std::vector<std::string> lines;
    };
    const tcase cases[] = {
        {16.0f, 1, {}},
        {16.0f, 3, {}}, // 0.96 characters earned
        {16.0f, 4, {"H"}},
        {16.0f, 7, {"He"}},
        {100.0f, 1, {"He"}},
        {100.0f, 5, {"Hello worl"}},
        {100.0f, 6, {"Hello world "}}, // the last two characters are exactly the credit
        {100.0f, 7, {"Hello world ", "ag"}},
        {100.0f, 9, {"Hello world ", "again "}},
    };
    for (const tcase& c : cases) {
        SCOPED_TRACE(std::to_string(c.frameMs) + " ms x " + std::to_string(c.steps));
        zt_sys_forcetimer(c.frameMs);
        enter({u"Hello world again"}, true, twelve);
        EXPECT_EQ(box->mState, BOTTOMZONE_TYPING);
        frames(c.steps - 1);
        EXPECT_EQ(shown(), c.lines);
        EXPECT_EQ(box->mState, BOTTOMZONE_TYPING);
    }
}

// Once the last line is typed the buffer goes and the box is shown the frame after; without
// the typewriter it is shown straight after entering.
TEST_F(HSBottomZoneTextTest, AFullyTypedPageIsShown)
{
    enter({u"Hello world again"}, true, 12 * width(u"a"));
    frames(8);
    EXPECT_EQ(shown(), (std::vector<std::string>{"Hello world ", "again "}));
    EXPECT_NE(box->mTypingBuffer, nullptr);
    frames(1);
    EXPECT_EQ(box->mTypingBuffer, nullptr);
    EXPECT_TRUE(box->mStepDone);
    frames(1);
    EXPECT_EQ(box->mState, BOTTOMZONE_SHOWN);

    enter({u"Hello world again"}, false, 12 * width(u"a"));
    EXPECT_EQ(box->mState, BOTTOMZONE_SHOWN);
    EXPECT_EQ(shown(), (std::vector<std::string>{"Hello world ", "again "}));
    EXPECT_EQ(box->mTypingBuffer, nullptr);
}

// A tag's picture sits at the x of its place in the line and appears once the typed text is at
// least that wide (measured from the label's start: 5 characters for x 11 + 3 characters).
TEST_F(HSBottomZoneTextTest, APictureAppearsWhenTheTypingReachesIt)
{
    enter({u"ab ~DPA~ cd"}, true);
    ASSERT_EQ(box->mIcons.size(), 1u);
    HFImage* icon = box->mIcons[0].mImage;
    EXPECT_FLOAT_EQ(box->mIcons[0].mX, 11.0f + width(u"ab "));
    EXPECT_EQ(shown(), (std::vector<std::string>{"ab"}));
    EXPECT_FALSE(icon->IsVisible());
    frames(1);
    EXPECT_EQ(shown(), (std::vector<std::string>{"ab  "}));
    EXPECT_FALSE(icon->IsVisible());
    frames(1);
    EXPECT_EQ(shown(), (std::vector<std::string>{"ab    "}));
    EXPECT_TRUE(icon->IsVisible());
}

// CompleteTyping shows the whole page and its pictures at once; the box is shown the next frame,
// and a CompleteTyping while shown makes it leave.
TEST_F(HSBottomZoneTextTest, CompleteTypingShowsThePageAtOnce)
{
    enter({u"Hello ~DPA~ world again"}, true, 16 * width(u"a"));
    ASSERT_EQ(box->mIcons.size(), 1u);
    EXPECT_FALSE(box->mIcons[0].mImage->IsVisible());
    box->CompleteTyping();
    EXPECT_EQ(shown(), (std::vector<std::string>{"Hello     world ", "again "}));
    EXPECT_TRUE(box->mIcons[0].mImage->IsVisible());
    EXPECT_EQ(box->mTypingBuffer, nullptr);
    EXPECT_EQ(box->mTypedLine, 0u);
    EXPECT_EQ(box->mTypedChars, 0u);
    frames(1);
    EXPECT_EQ(box->mState, BOTTOMZONE_SHOWN);
    frames(3);
    EXPECT_EQ(box->mState, BOTTOMZONE_SHOWN);
    box->CompleteTyping();
    frames(1);
    EXPECT_EQ(box->mState, BOTTOMZONE_LEAVING);
}

// While the game is paused the typewriter earns nothing; a new page of a shown box is typed again.
TEST_F(HSBottomZoneTextTest, PausesAndNewPagesOfTheTypewriter)
{
    enter({u"1", u"2", u"3", u"4", u"5"}, true, 2 * width(u"a"));
    EXPECT_EQ(shown(), (std::vector<std::string>{"1 "}));
    g_pApp->mIsSoftPaused = 1;
    frames(5);
    EXPECT_EQ(shown(), (std::vector<std::string>{"1 "}));
    g_pApp->mIsSoftPaused = 0;
    frames(1);
    EXPECT_EQ(shown(), (std::vector<std::string>{"1 ", "2 "}));
    box->CompleteTyping();
    frames(1);
    ASSERT_EQ(box->mState, BOTTOMZONE_SHOWN);

    EXPECT_TRUE(box->GoToNextPage());
    EXPECT_EQ(box->mState, BOTTOMZONE_TYPING);
    EXPECT_EQ(shown(), (std::vector<std::string>{}));
    frames(1);
    EXPECT_EQ(shown(), (std::vector<std::string>{"5 "}));
}

// Each text of a one-text-per-page box is laid out from its first page, so its pictures show
// with it whichever text it is.
TEST_F(HSBottomZoneTextTest, PicturesOfALaterTextShow)
{
    HFSubTitle::getinstance();
    zt_localizer_setunicode(zt_localizer_getnamedid("FB_GOOD_"), U(u"press ~DPA~"));
    HSTextIdList* list = ids({"FB_PERFE", "FB_GOOD_"});
    box->mOneTextPerPage = true;
    box->Init(screen, list, false);
    HSPageGenerator::FreeTextIdList(list);
    box->Enter();
    for (int frame = 0; frame < 100 && box->mState != BOTTOMZONE_SHOWN; frame++)
        box->Update();
    EXPECT_TRUE(box->mIcons.empty());
    EXPECT_TRUE(box->GoToNextPage());
    EXPECT_EQ(shown(), (std::vector<std::string>{"press     "}));
    ASSERT_EQ(box->mIcons.size(), 1u);
    EXPECT_TRUE(box->mIcons[0].mImage->IsVisible());
}

} // namespace
