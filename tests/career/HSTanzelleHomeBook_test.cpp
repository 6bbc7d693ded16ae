// The home's ballet book: the chapter view, the lists of unlocked stories and pioneers with their
// NEW labels, the window of four entries scrolled by the arrows, and the book opened on an entry
// and closed again.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/framework/HFLabel.hpp"
#include "game/framework/HFScreen.hpp"
#include "game/framework/HNEntity.hpp"
#include "tests/career/zt_hometest.hpp"
#include "tests/framework/zt_entitytest.hpp"

namespace {

constexpr unsigned kAnimationEnded = 4; // the actor's event when its animation has played to its end

class HSTanzelleHomeBookTest : public ZtHomeTest
{
protected:
    void SetUp() override
    {
        ZtHomeTest::SetUp();
        // A book whose animations end, so that it opens and closes.
        zt_writeanimatedmodel(disc, "config/Home/book_wii.mdl",
                              {{"bookopen", 3}, {"bookopenidle", 2}, {"bookclose", 3}, {"bookcloseidle", 2}});
        disc.write("config/Home/book.cfg", key("Name", "Book") + key("Model", "config/Home/book.mdl"));
    }
    // The home at the book, its chapter view in.
    void inbook()
    {
        seenhelp();
        make();
        ASSERT_NE(home->mBook->Actor(), nullptr);
        gotoplace("BUTTONBO", HSTanzelleHome::STATE_BALLET_BOOK);
        ASSERT_TRUE(idle());
    }
    // Frames until the book rests; the book's animations end as soon as they start (the level
    // that would play them does not run here).
    bool idle(int limit = 300)
    {
        return until(
            [&] {
                home->mBook->Actor()->getbaseclass()->animevent = kAnimationEnded;
                return home->mBookState == HSTanzelleHome::BOOK_IDLE;
            },
            limit);
    }
    HNAdvanceButton* slot(int k) const { return home->mBookButtons[k]; }
    HNAdvanceButton* up() const { return home->mBookArrows[0]; }
    HNAdvanceButton* down() const { return home->mBookArrows[1]; }
    std::string title() const
    {
        return dynamic_cast<HFLabel*>(home->mMainScreen->GetWidgetByName(zt_string("Title")))->mTextID.getstrbuffer();
    }
    static bool hasnew(const HNAdvanceButton* button) { return button->mLabelAddon != nullptr; }
    // The entries the visible list buttons show, in screen order.
    std::vector<int> shown() const
    {
        std::vector<const HNAdvanceButton*> visible;
        for (const HNAdvanceButton* button : home->mBookButtons)
            if (button->IsVisible())
                visible.push_back(button);
        std::sort(visible.begin(), visible.end(), [](auto* a, auto* b) { return a->GetY() < b->GetY(); });
        std::vector<int> entries;
        for (const HNAdvanceButton* button : visible)
            entries.push_back(button->mButtonIndex);
        return entries;
    }
    // An arrow pressed, then frames until the list rests.
    void scroll(HNAdvanceButton* arrow)
    {
        press(arrow);
        ASSERT_EQ(home->mBookState, HSTanzelleHome::BOOK_SCROLLING);
        ASSERT_TRUE(idle());
        frame();
    }
};

// Three stories and no pioneer: the list shows them in order with no arrows, an entry opens the
// book on its (missing, so empty) pages and clears its NEW label; the book closes with A on the
// last page, and B goes back to the chapter view and then out of the book.
TEST_F(HSTanzelleHomeBookTest, AShortListOpensAndClosesTheBookWithoutArrows)
{
    for (int story : {5, 0, 3}) {
        profile()->mStoryUnlocked[story] = 1;
        profile()->mStoryNew[story] = 1;
    }
    inbook();
    EXPECT_EQ(title(), "CLBALCHA");
    EXPECT_EQ(home->mBookView, HSTanzelleHome::BOOKVIEW_CHAPTER);
    EXPECT_TRUE(slot(0)->IsEnabled());
    EXPECT_FALSE(slot(1)->IsEnabled());
    EXPECT_TRUE(hasnew(slot(0)));
    EXPECT_FALSE(hasnew(slot(1)));

    press(slot(0));
    EXPECT_EQ(home->mBookState, HSTanzelleHome::BOOK_VIEW_SWITCH);
    press(slot(0));
    EXPECT_EQ(home->mBookView, HSTanzelleHome::BOOKVIEW_STORIES);
    ASSERT_TRUE(idle());
    EXPECT_EQ(title(), "CLBALSTO");
    EXPECT_EQ(shown(), (std::vector<int>{0, 3, 5}));
    EXPECT_EQ(std::string(slot(1)->mTextId.getstrbuffer()), "SHOWCIND");
    EXPECT_FALSE(slot(3)->IsVisible());
    for (int k = 0; k < 3; k++)
        EXPECT_TRUE(hasnew(slot(k))) << k;
    EXPECT_EQ(up()->GetAlpha(), 0);
    EXPECT_EQ(down()->GetAlpha(), 0);

    press(slot(1));
    EXPECT_EQ(profile()->mStoryNew[3], 0);
    EXPECT_EQ(profile()->mStoryNew[0], 1);
    EXPECT_EQ(home->mBookView, HSTanzelleHome::BOOKVIEW_PAGES);
    EXPECT_EQ(home->mSavedBookView, HSTanzelleHome::BOOKVIEW_STORIES);
    // Its pages are the texts of its IDs numbered from 1, up to the first the table lacks.
    EXPECT_EQ(home->mBookPage.mRawTexts.size(), 2u);
    ASSERT_TRUE(until([&] { return home->mBookState == HSTanzelleHome::BOOK_OPENING; }));
    EXPECT_TRUE(home->mMainScreen->GetWidgetByName(zt_string("buttonALabelBook"))->IsVisible());
    ASSERT_TRUE(idle());
    ASSERT_TRUE(until([&] { return home->mBookPage.mState == BOOKPAGE_SHOWN; }));

    release(HFInput::WPAD_A);
    EXPECT_EQ(home->mBookState, HSTanzelleHome::BOOK_PAGE_LEAVING);
    ASSERT_TRUE(idle());
    EXPECT_EQ(home->mBookView, HSTanzelleHome::BOOKVIEW_STORIES);
    EXPECT_EQ(up()->GetAlpha(), 0);
    EXPECT_FALSE(home->mMainScreen->GetWidgetByName(zt_string("buttonALabelBook"))->IsVisible());
    EXPECT_EQ(shown(), (std::vector<int>{0, 3, 5}));
    EXPECT_TRUE(hasnew(slot(0)));
    EXPECT_FALSE(hasnew(slot(1)));
    EXPECT_TRUE(hasnew(slot(2)));

    release(HFInput::WPAD_B);
    ASSERT_TRUE(idle());
    EXPECT_EQ(home->mBookView, HSTanzelleHome::BOOKVIEW_CHAPTER);
    EXPECT_EQ(title(), "CLBALCHA");
    EXPECT_EQ(std::string(slot(0)->mTextId.getstrbuffer()), "BBALSTOR");
    EXPECT_TRUE(hasnew(slot(0))); // stories 0 and 5 are still new
    release(HFInput::WPAD_B);
    ASSERT_TRUE(untilstate(HSTanzelleHome::STATE_CAMERA_TO_MAIN_VIEW));
    EXPECT_EQ(home->mBookState, HSTanzelleHome::BOOK_START);
    EXPECT_TRUE(untilstate(HSTanzelleHome::STATE_MAIN_MENU));
}

// Twelve pioneers: the window runs from offset 0 to 8 and back. At the bottom the down arrow is
// disabled and the hidden button below the list takes no entry and no NEW label from past the
// twelfth entry; at the top the up arrow is disabled.
TEST_F(HSTanzelleHomeBookTest, TwelveEntriesScrollFromTheTopToTheBottomAndBack)
{
    for (int pioneer = 0; pioneer < HSTanzelleHome::kBookEntryCount; pioneer++) {
        profile()->mPioneerUnlocked[pioneer] = 1;
        profile()->mPioneerNew[pioneer] = 1;
    }
    inbook();
    press(slot(1));
    ASSERT_TRUE(until([&] { return home->mBookState == HSTanzelleHome::BOOK_ARROWS_ENTERING; }));
    ASSERT_TRUE(idle());
    frame();
    EXPECT_EQ(up()->GetAlpha(), 255);
    EXPECT_FALSE(up()->IsEnabled());
    EXPECT_TRUE(down()->IsEnabled());
    EXPECT_EQ(shown(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(std::string(slot(0)->mTextId.getstrbuffer()), "PIOMIRDA");

    for (int offset = 1; offset <= HSTanzelleHome::kBookLastOffset; offset++) {
        scroll(down());
        EXPECT_EQ(home->mScrollOffset, offset);
        EXPECT_EQ(shown(), (std::vector<int>{offset, offset + 1, offset + 2, offset + 3}));
        EXPECT_TRUE(up()->IsEnabled());
    }
    EXPECT_FALSE(down()->IsEnabled());
    HNAdvanceButton* below = home->mBookButtons.back();
    EXPECT_FALSE(below->IsVisible());
    EXPECT_FALSE(hasnew(below));
    EXPECT_EQ(below->mButtonIndex, 7);
    for (int k = 0; k < 4; k++)
        EXPECT_TRUE(hasnew(slot(k))) << k;

    for (int first = 7; first >= 0; first--) {
        scroll(up());
        EXPECT_EQ(shown(), (std::vector<int>{first, first + 1, first + 2, first + 3}));
        EXPECT_EQ(home->mScrollOffset, first - 1);
        EXPECT_TRUE(down()->IsEnabled());
    }
    EXPECT_FALSE(up()->IsEnabled());

    // B at the top leaves the list through the arrows' fade.
    release(HFInput::WPAD_B);
    EXPECT_EQ(home->mBookState, HSTanzelleHome::BOOK_ARROWS_LEAVING);
    EXPECT_EQ(home->mScrollOffset, 0);
    ASSERT_TRUE(idle());
    EXPECT_EQ(home->mBookView, HSTanzelleHome::BOOKVIEW_CHAPTER);
    EXPECT_EQ(shown(), (std::vector<int>{0, 1}));
}

// The book's entry read with B from its first page closes it; every callback waits for the list
// to rest.
TEST_F(HSTanzelleHomeBookTest, TheBookActsOnlyWhileItsListRests)
{
    profile()->mStoryUnlocked[2] = 1;
    inbook();
    press(slot(0));
    ASSERT_EQ(home->mBookState, HSTanzelleHome::BOOK_VIEW_SWITCH);
    for (int i = 0; i < 3; i++) {
        press(slot(0));
        press(up());
        release(HFInput::WPAD_B);
        EXPECT_EQ(home->mBookState, HSTanzelleHome::BOOK_VIEW_SWITCH);
        frame();
    }
    ASSERT_TRUE(idle());
    EXPECT_EQ(shown(), (std::vector<int>{2}));
    press(slot(0), HFEVENT_ENTER);
    EXPECT_EQ(home->mBookView, HSTanzelleHome::BOOKVIEW_STORIES);
    press(slot(0));
    EXPECT_EQ(home->mBookState, HSTanzelleHome::BOOK_ALL_LEAVING);
    release(HFInput::WPAD_A);
    EXPECT_EQ(home->mBookState, HSTanzelleHome::BOOK_ALL_LEAVING);
    ASSERT_TRUE(idle());
    release(HFInput::WPAD_B);
    EXPECT_EQ(home->mBookState, HSTanzelleHome::BOOK_PAGE_LEAVING);
    ASSERT_TRUE(idle());
    EXPECT_EQ(home->mBookView, HSTanzelleHome::BOOKVIEW_STORIES);
    EXPECT_EQ(home->mBookPage.mPageNumber, 1);
}

} // namespace
