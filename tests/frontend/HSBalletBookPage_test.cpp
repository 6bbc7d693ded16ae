// The ballet book page: its layout (ten lines in a 300-unit box centred on the screen, the page
// counter), its pages turned forward and back with the counter, another entry's text, and its
// sequence: the blue box grows from the middle, the text fades in, and on leaving the text fades
// out and the box shrinks away; everything stands still while the game is paused.
#include "game/minigame/HSBalletBookPage.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/zt_driver.hpp"
#include "game/framework/HFApp.hpp"
#include "tests/frontend/zt_textboxtest.hpp"

namespace {

class HSBalletBookPageTest : public ZtTextBoxTest
{
protected:
    void SetUp() override
    {
        ZtTextBoxTest::SetUp();
        page = new HSBalletBookPage;
    }
    void TearDown() override
    {
        delete page;
        g_pApp->mIsSoftPaused = 0;
        ZtTextBoxTest::TearDown();
    }
    // The page on the screen with one-word lines "0" to "<count - 1>", first page in the labels.
    void lines(int count)
    {
        page->mContinueLastLine = false;
        page->Init(screen, nullptr);
        words.clear();
        for (int i = 0; i < count; i++) {
            std::u16string word;
            for (char c : std::to_string(i))
                word += static_cast<char16_t>(c);
            words.push_back(word);
        }
        for (const std::u16string& word : words)
            page->mRawTexts.push_back(U(word.c_str()));
        page->CreateProcessedUnicodeArray();
        page->UpdateLabelInLogicalPage();
    }
    static std::vector<std::string> range(int first, int last)
    {
        std::vector<std::string> out;
        for (int i = first; i <= last; i++)
            out.push_back(std::to_string(i) + " ");
        return out;
    }
    std::vector<std::string> labels() const
    {
        std::vector<std::string> out;
        for (size_t i = 0; i < page->mLabels.size(); i++)
            if (page->mLabelInUse[i])
                out.push_back(Narrow(page->mLabels[i]->GetText()));
        return out;
    }
    std::string counter() const { return Narrow(page->mPageCounter->GetText()); }
    // Updates until the state is reached; the number of frames, -1 when not within 50.
    int framesuntil(BookPageState state)
    {
        for (int n = 1; n <= 50; n++) {
            page->Update();
            if (page->mState == state)
                return n;
        }
        return -1;
    }

    HSBalletBookPage* page = nullptr;
    std::vector<std::u16string> words;
};

TEST_F(HSBalletBookPageTest, TenLinesInABoxCentredOnTheScreen)
{
    const float near = zt_driver::getznearlimit();
    HSTextIdList* list = ids({"FB_PERFE", "FB_GOOD_"});
    page->Init(screen, list);
    HSPageGenerator::FreeTextIdList(list);

    ASSERT_EQ(page->mLabels.size(), 10u);
    for (unsigned i = 0; i < 10; i++) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(page->mLabels[i]->GetX(), -22.0f + 44.0f);
        EXPECT_FLOAT_EQ(page->mLabels[i]->GetY(), -22.0f + 40.0f + 20.0f * static_cast<float>(i));
        EXPECT_FLOAT_EQ(page->mLabels[i]->GetZIndex(), near + 3.0f);
        EXPECT_FALSE(page->mLabels[i]->IsVisible());
    }
    EXPECT_EQ(labels(), (std::vector<std::string>{"Perfect! Good! "}));
    EXPECT_FLOAT_EQ(page->mLineWidth, 216.0f);
    ASSERT_NE(page->mBackground, nullptr);
    EXPECT_FLOAT_EQ(page->mBackground->GetWidth(), 1.0f);
    EXPECT_FLOAT_EQ(page->mBackground->GetHeight(), 1.0f);
    EXPECT_FLOAT_EQ(page->mBackground->GetZIndex(), near + 4.0f);
    EXPECT_FALSE(page->mBackground->IsVisible());
    ASSERT_NE(page->mPageCounter, nullptr);
    EXPECT_EQ(screen->GetWidgetByName(zt_string("PageCounter")), page->mPageCounter);
    EXPECT_FALSE(page->mPageCounter->IsVisible());
    EXPECT_EQ(page->mFirstPageMark, 1);
    EXPECT_EQ(page->mPageNumber, 1);
    EXPECT_EQ(page->mPageIndex, 0u);
    EXPECT_EQ(page->mState, BOOKPAGE_HIDDEN);
}

// 25 lines make pages of 10, 10 and 5 lines; the counter follows the page turned to.
TEST_F(HSBalletBookPageTest, PagesTurnForwardAndBackWithTheCounter)
{
    lines(25);
    EXPECT_FALSE(page->GoToPreviousPage());
    EXPECT_EQ(labels(), range(0, 9));
    EXPECT_TRUE(page->GoToNextPage());
    EXPECT_EQ(labels(), range(10, 19));
    EXPECT_EQ(counter(), "2");
    EXPECT_TRUE(page->GoToNextPage());
    EXPECT_EQ(labels(), range(20, 24));
    EXPECT_EQ(counter(), "3");
    EXPECT_EQ(page->mPageIndex, 2u);
    EXPECT_FALSE(page->GoToNextPage());
    EXPECT_EQ(page->mPageNumber, 3);

    EXPECT_TRUE(page->GoToPreviousPage());
    EXPECT_EQ(labels(), range(10, 19));
    EXPECT_EQ(counter(), "2");
    EXPECT_TRUE(page->GoToPreviousPage());
    EXPECT_EQ(labels(), range(0, 9));
    EXPECT_EQ(counter(), "1");
    EXPECT_EQ(page->mPageIndex, 0u);
    EXPECT_FALSE(page->GoToPreviousPage());
    EXPECT_EQ(page->mPageNumber, 1);

    page->GoToNextPage();
    page->ResetPage();
    EXPECT_EQ(labels(), range(0, 9));
    EXPECT_EQ(page->mPageIndex, 0u);
    EXPECT_EQ(page->mPageNumber, 1);
    EXPECT_FALSE(page->mLabels[0]->IsVisible());
}

// A new entry starts at its first page, hidden, the counter off the screen while the page is
// hidden; an entry without text has no page to go to in either direction.
TEST_F(HSBalletBookPageTest, AnotherEntryStartsAtItsFirstPage)
{
    lines(25);
    page->GoToNextPage();
    HSTextIdList* list = ids({"FB_OKAY_"});
    page->UpdateWithNewText(list);
    HSPageGenerator::FreeTextIdList(list);
    EXPECT_EQ(labels(), (std::vector<std::string>{"OK "}));
    EXPECT_EQ(page->mPageIndex, 0u);
    EXPECT_EQ(page->mPageNumber, 2); // the owner resets it when it leaves the page
    EXPECT_FALSE(page->mLabels[0]->IsVisible());
    EXPECT_FLOAT_EQ(page->mPageCounter->GetY(), -20.0f);

    HSTextIdList* none = ids({});
    page->ResetPage();
    page->UpdateWithNewText(none);
    HSPageGenerator::FreeTextIdList(none);
    EXPECT_TRUE(labels().empty());
    EXPECT_FALSE(page->GoToNextPage());
    EXPECT_FALSE(page->GoToPreviousPage());
    EXPECT_EQ(page->mPageIndex, 0u);
    EXPECT_EQ(page->mPageNumber, 1);
}

// The box grows from 1 x 1 about the screen's middle in about 0.75 s, blue and never more than
// 100 opaque; the text and the counter then fade in. Leaving fades them out and shrinks the box
// back to 1 x 1, hidden.
TEST_F(HSBalletBookPageTest, TheBoxGrowsThenTheTextFadesInAndBothGoOnLeaving)
{
    lines(3);
    page->Enter();
    EXPECT_EQ(page->mState, BOOKPAGE_ENTERING);
    EXPECT_TRUE(page->mBackground->IsVisible());
    EXPECT_TRUE(page->mLabels[0]->IsVisible());
    EXPECT_EQ(page->mLabels[0]->GetColor().alpha, 0);

    page->Update(); // 100 ms: 40 units
    const Color colour = page->mBackground->GetColor();
    EXPECT_EQ(colour.red, 0);
    EXPECT_EQ(colour.green, 0);
    EXPECT_EQ(colour.blue, 255);
    EXPECT_EQ(colour.alpha, 40);
    EXPECT_FLOAT_EQ(page->mBackground->GetWidth(), 41.0f);
    EXPECT_FLOAT_EQ(page->mBackground->GetX(), (256.0f - 41.0f) / 2.0f);
    EXPECT_FLOAT_EQ(page->mBackground->GetY(), (256.0f - 41.0f) / 2.0f);
    EXPECT_FALSE(page->mScaledIn);

    int frames = 1;
    while (!page->mScaledIn && frames < 50) {
        page->Update();
        frames++;
        EXPECT_LE(page->mBackground->GetColor().alpha, 100);
    }
    EXPECT_EQ(frames, 9); // eight steps to full size, and the first of the text
    EXPECT_FLOAT_EQ(page->mBackground->GetWidth(), 300.0f);
    EXPECT_FLOAT_EQ(page->mBackground->GetX(), -22.0f); // centred, though the last step overshot
    EXPECT_FLOAT_EQ(page->mBackground->GetY(), -22.0f);
    EXPECT_EQ(page->mBackground->GetColor().alpha, 100);
    EXPECT_EQ(page->mLabels[0]->GetColor().alpha, 80); // 800 a second
    EXPECT_EQ(page->mPageCounter->GetColor().alpha, 80);
    EXPECT_TRUE(page->mPageCounter->IsVisible());
    EXPECT_EQ(counter(), "1");
    EXPECT_FLOAT_EQ(page->mPageCounter->GetY(), 231.0f);
    EXPECT_FLOAT_EQ(page->mPageCounter->GetX(), 128.0f - page->mPageCounter->GetWidth() / 2.0f);

    // 160, 240, 255, then the frame that finds it there, and the one that moves on.
    EXPECT_EQ(framesuntil(BOOKPAGE_SHOWN), 5);
    EXPECT_EQ(page->mLabels[0]->GetColor().alpha, 255);
    for (int n = 0; n < 10; n++)
        page->Update();
    EXPECT_EQ(page->mState, BOOKPAGE_SHOWN);

    page->Exit();
    EXPECT_FALSE(page->mScaledOut);
    page->Update();
    EXPECT_EQ(page->mLabels[0]->GetColor().alpha, 175);
    EXPECT_EQ(framesuntil(BOOKPAGE_HIDDEN), 3 + 1 + 8 + 1);
    EXPECT_TRUE(page->mScaledOut);
    EXPECT_FALSE(page->mBackground->IsVisible());
    EXPECT_FLOAT_EQ(page->mBackground->GetWidth(), 1.0f);
    EXPECT_FALSE(page->mPageCounter->IsVisible());
    EXPECT_FALSE(page->mLabels[0]->IsVisible());

    // The page can come back.
    page->Enter();
    EXPECT_EQ(framesuntil(BOOKPAGE_SHOWN), 8 + 4 + 1 + 1);
}

// Leaving in the very frame after the text has come in still fades and shrinks the box.
TEST_F(HSBalletBookPageTest, LeavingAsTheTextArrivesIsAWholeLeave)
{
    lines(3);
    page->Enter();
    while (page->mStepDone == 0 && page->mState == BOOKPAGE_ENTERING)
        page->Update();
    page->Exit();
    EXPECT_EQ(framesuntil(BOOKPAGE_HIDDEN), 4 + 1 + 8 + 1);
    EXPECT_TRUE(page->mScaledOut);
    EXPECT_FALSE(page->mBackground->IsVisible());
}

TEST_F(HSBalletBookPageTest, ThePauseHoldsTheBoxAndTheText)
{
    lines(3);
    page->Enter();
    page->Update();
    g_pApp->mIsSoftPaused = 1;
    for (int n = 0; n < 10; n++)
        page->Update();
    EXPECT_FLOAT_EQ(page->mBackground->GetWidth(), 41.0f);
    EXPECT_EQ(page->mBackground->GetColor().alpha, 40);
    g_pApp->mIsSoftPaused = 0;
    while (!page->mScaledIn)
        page->Update();
    const int alpha = page->mLabels[0]->GetColor().alpha;
    g_pApp->mIsSoftPaused = 1;
    for (int n = 0; n < 10; n++)
        page->Update();
    EXPECT_EQ(page->mLabels[0]->GetColor().alpha, alpha);
    EXPECT_EQ(page->mState, BOOKPAGE_ENTERING);
}

} // namespace
