// The citation page: the quotation centred above the middle of the screen with its author
// right-aligned under it, the end after 15 s of unpaused time or on the release of A, and the
// world map named as the next game state.
#include "game/career/HSCitation.hpp"

#include "engine/core/zt_sys.hpp"
#include "engine/level/zt_base.hpp"
#include "game/framework/HFImage.hpp"
#include "game/framework/HFLabel.hpp"
#include "game/framework/HFScreen.hpp"
#include "game/framework/HFScreenManager.hpp"
#include "game/framework/HFSubTitle.hpp"
#include "game/framework/HNInputManager.hpp"
#include "tests/framework/zt_fonttest.hpp"
#include "tests/frontend/zt_frontendtest.hpp"

#include <utility>

namespace {

// Fixture for a page driven by hand: no game loop runs, so time passes only when a test calls
// Update, and input arrives only through click.
class HSCitationTest : public ZtFontTest
{
protected:
    void SetUp() override
    {
        ZtFontTest::SetUp();
        // The game's own application names the next game state.
        delete app;
        // Cleared at once, since the object it pointed to has just been deleted and HSTanzeline
        // takes its place as the application.
        app = nullptr;
        HSTanzeline::create();
        HFFont::create()->InsertFont("MenuFont");
        page = new HSCitation(HFMiniGame::PLAYERCONF_SINGLE);
        // The page needs a base object because ended and restart read and clear the quit flag
        // there.
        page->mBase = zt_base::newbase();
        zt_loadfrontendsprites(disc);
        // The timer is in milliseconds, so each Update counts as one second and the sums of
        // mElapsed stay exact.
        zt_sys_forcetimer(1000.0f);
    }
    void TearDown() override
    {
        // The page goes first, while the subtitles and the application still exist.
        // ADeletedPageNoLongerListens has already ended it by then, so this call must cope with a
        // second time.
        zt_endminigame(page);
        zt_singleton<HFSubTitle>::release();
        HSTanzeline::release();
        ZtFontTest::TearDown();
    }
    static HSTanzeline* application() { return HSTanzeline::getinstance(); }
    // An end takes both signs: the world map named as next state and the quit flag raised on the
    // page's base. One without the other does not count.
    bool ended() const
    {
        return application()->mGameState == GAMESTATE_WORLD_MAP &&
               (page->mBase->getbaseclass()->flag & ZT_BASE_FLAGQUIT) != 0;
    }
    // Back to a page that has not ended.
    void restart()
    {
        application()->mGameState = GAMESTATE_MAIN_MENU;
        page->mBase->getbaseclass()->flag &= ~ZT_BASE_FLAGQUIT;
    }
    static void pause(unsigned char soft, unsigned char hard)
    {
        application()->mIsSoftPaused = soft;
        application()->mIsHardPaused = hard;
    }
    // The event goes straight to the mouse device and its listeners, so a test can check the
    // result without an Update in between.
    static void click(int button, HFInput::eButtonState state)
    {
        HNInputDevice* mouse = HNInputManager::getinstance()->GetDefaultDevice(HNInputDevice::Device::WIIMOTEMOUSE);
        mouse->TriggerEvent(HNMouseInterface::MouseButtonEvent(*mouse, 0, 0, button, state));
    }

    HSCitation* page = nullptr;
};

// A quotation of several lines grows about y = 118; the author's text ends at x = 250 whatever
// its length; the A hint's text ends 5 units left of the A picture.
TEST_F(HSCitationTest, ThePageCentresTheQuotationAndRightAlignsTheAuthor)
{
    page->CreateGUIScreen();
    ASSERT_NE(page->mScreen, nullptr);
    EXPECT_EQ(HFScreenManager::getinstance()->GetScreen("CitationMain"), page->mScreen);
    EXPECT_EQ(HFScreenManager::getinstance()->mCurrentScreen, page->mScreen);
    EXPECT_EQ(page->mMenuState, MENUSTATE_ENTER);

    HFLabel* quote = page->mCitationLabel;
    EXPECT_EQ(quote->GetText(), HFSubTitle::getinstance()->GetUnicodeFromID("CITATION"));
    EXPECT_EQ(quote->GetWidth(), 250.0f);
    // With the width of 250 this puts the middle at 3 + 125 = 128.
    EXPECT_EQ(quote->GetX(), 3.0f);
    // The page leaves the font at the hint's size.
    HFFont::getinstance()->SetFontSize(zt_string("MenuFont"), 14.0f, 16.0f);
    EXPECT_EQ(quote->GetHeight(), HFFont::getinstance()->GetHeightText(zt_string("MenuFont"), quote->GetText(), 250));
    // Taller than two lines of 16, so the centring below is checked on a text that really wraps.
    EXPECT_GT(quote->GetHeight(), 2.0f * 16.0f);
    // The top edge depends on the height: 64 units high, for instance, would start at 118 - 32 =
    // 86.
    EXPECT_FLOAT_EQ(quote->GetY() + quote->GetHeight() / 2.0f, 118.0f);

    HFLabel* author = page->mAuthorLabel;
    EXPECT_EQ(author->GetText(), HFSubTitle::getinstance()->GetUnicodeFromID("CITAUTHO"));
    EXPECT_FLOAT_EQ(author->GetX() + author->GetWidth(), 250.0f);
    EXPECT_FLOAT_EQ(author->GetY(), quote->GetY() + quote->GetHeight() + 5.0f);
    // Finding both labels by name shows that they were added to the screen and not merely created.
    for (HFWidget* widget : {static_cast<HFWidget*>(quote), static_cast<HFWidget*>(author)})
        EXPECT_EQ(page->mScreen->GetWidgetByName(zt_string(widget->GetName())), widget);

    HFWidget* a = page->mScreen->GetWidgetByName(zt_string("AButton"));
    HFWidget* hint = page->mScreen->GetWidgetByName(zt_string("buttonALabel"));
    ASSERT_NE(dynamic_cast<HFImage*>(a), nullptr);
    ASSERT_NE(dynamic_cast<HFLabel*>(hint), nullptr);
    EXPECT_EQ(a->GetX(), 230.0f);
    EXPECT_EQ(a->GetY(), 231.0f);
    // The picture starts at 230, less the gap of 5.
    EXPECT_FLOAT_EQ(hint->GetX() + hint->GetWidth(), 225.0f);
    EXPECT_EQ(hint->IsVisible(), 0);
}

TEST_F(HSCitationTest, FifteenSecondsOfUnpausedTimeEndThePage)
{
    page->Start();
    for (int second = 0; second < 10; second++)
        page->Update();
    // Five seconds under each kind of pause. If either counted, the page would end before the last
    // stretch.
    for (auto [soft, hard] : {std::pair{1, 0}, std::pair{0, 1}}) {
        pause(soft, hard);
        for (int second = 0; second < 5; second++)
            page->Update();
    }
    pause(0, 0);
    for (int second = 0; second < 5; second++)
        page->Update();
    // 10 + 5 unpaused seconds make exactly 15, which is not yet the end; the next Update brings
    // it.
    EXPECT_FALSE(ended());
    EXPECT_EQ(page->mElapsed, 15.0f);
    page->Update();
    EXPECT_TRUE(ended());
    EXPECT_TRUE(page->mCursorVisible);
    EXPECT_EQ(application()->mSessionType, SESSIONTYPE_NONE);
    EXPECT_EQ(application()->mSessionNumber, -1);
}

TEST_F(HSCitationTest, OnlyTheReleaseOfAEndsThePageAndNotDuringAPause)
{
    struct Case
    {
        int button;
        HFInput::eButtonState state;
        unsigned char soft, hard;
        bool ends;
    };
    // Each of the first five cases differs from the last in one thing only: the button state, the
    // button or one pause flag.
    const Case cases[] = {
        {HFInput::WPAD_A, HFInput::PRESSED, 0, 0, false},  {HFInput::WPAD_A, HFInput::HELD, 0, 0, false},
        {HFInput::WPAD_B, HFInput::RELEASED, 0, 0, false}, {HFInput::WPAD_A, HFInput::RELEASED, 1, 0, false},
        {HFInput::WPAD_A, HFInput::RELEASED, 0, 1, false}, {HFInput::WPAD_A, HFInput::RELEASED, 0, 0, true},
    };
    for (const Case& c : cases) {
        // Clears any earlier end, so that each case is judged on its own click.
        restart();
        pause(c.soft, c.hard);
        click(c.button, c.state);
        EXPECT_EQ(ended(), c.ends) << c.button << " " << c.state << " " << int(c.soft) << int(c.hard);
    }
    pause(0, 0);
}

TEST_F(HSCitationTest, ADeletedPageNoLongerListens)
{
    zt_endminigame(page);
    click(HFInput::WPAD_A, HFInput::RELEASED);
    // Only the application can be asked, as the page is gone. The state is still the one it
    // started with, where a live listener would have named the world map.
    EXPECT_EQ(application()->mGameState, GAMESTATE_MAIN_MENU);
}

} // namespace
