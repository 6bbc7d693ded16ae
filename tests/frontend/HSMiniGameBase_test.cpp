// The mini-game base: its pause screen and title, the pointer's look saved when the pause
// display opens and given back when it closes, and the pointer kept visible while paused.
#include "game/minigame/HSMiniGameBase.hpp"

#include "game/framework/HFLabel.hpp"
#include "game/framework/HFScreen.hpp"
#include "game/framework/HFScreenManager.hpp"
#include "game/framework/HFSubTitle.hpp"
#include "game/framework/HNUtils.hpp"
#include "tests/framework/zt_fonttest.hpp"
#include "tests/frontend/zt_frontendtest.hpp"

#include <string>

namespace {

class zt_testminigame : public HSMiniGameBase
{
public:
    zt_testminigame() : HSMiniGameBase(PLAYERCONF_SINGLE) {}
    void Load() override {}
    void Start() override {}
    void Render() override {}
    void CreatePauseMenu() override { mJournal += "menu "; }
    void SetObjectMenuVisible(bool visible) override { mJournal += visible ? "shown " : "hidden "; }

    std::string mJournal;
};

// The managers' goings, in order.
std::string& managerjournal()
{
    static std::string journal;
    return journal;
}

// A manager that lives for one mini-game, as the game's own name their release when made.
template <char Name>
class zt_testmanager : public zt_singleton<zt_testmanager<Name>>
{
public:
    zt_testmanager() { HSMiniGameBase::AddManagerRelease(zt_singleton<zt_testmanager>::release); }
    ~zt_testmanager() override { managerjournal() += Name; }
};

class HSMiniGameBaseTest : public ZtFontTest
{
protected:
    void SetUp() override
    {
        ZtFontTest::SetUp();
        HFFont::create()->InsertFont("MenuFont");
        game = new zt_testminigame;
        zt_loadfrontendsprites(disc);
    }
    void TearDown() override
    {
        zt_endminigame(game);
        zt_singleton<HFSubTitle>::release();
        ZtFontTest::TearDown();
    }
    static HFCursor* cursor() { return HFCursor::getinstance(); }
    // A look of the pointer other than the standard one in every saved part.
    static void customcursor(int visible)
    {
        cursor()->SetVisible(visible);
        cursor()->SetEnabled(false);
        for (int state = 0; state < HFCursor::kStateCount; state++)
            cursor()->SetStateSprite(static_cast<CURSOR_STATE>(state), "Hand");
        cursor()->mCentred = true;
        cursor()->SetAlpha(100);
        cursor()->SetDimension({1.0f, 2.0f});
    }

    zt_testminigame* game = nullptr;
};

TEST_F(HSMiniGameBaseTest, ThePauseScreenHoldsTheCentredTitle)
{
    game->CreateGUIScreen();
    HFScreen* pause = HFScreenManager::getinstance()->GetScreen("Game_HUD_Pause");
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(game->mPauseScreen, pause);
    auto* title = dynamic_cast<HFLabel*>(pause->GetWidgetByName(zt_string("Pause")));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(game->mPauseTitle, title);
    EXPECT_EQ(title->GetText(), HFSubTitle::getinstance()->GetUnicodeFromID("PAUSE___"));
    EXPECT_GT(title->GetWidth(), 0.0f);
    EXPECT_FLOAT_EQ(title->GetX() + title->GetWidth() / 2.0f, 128.0f);
    EXPECT_EQ(title->GetY(), 80.0f);
    EXPECT_EQ(title->GetZIndex(), zt_driver::getznearlimit());
    EXPECT_EQ(title->GetCurrentCharSize().x, 18.0f);
    EXPECT_EQ(game->mJournal, "menu ");
}

// The pause shows the standard pointer sized to its sprite; closing it gives back the look from
// before, hidden or shown, and forgets the saved one.
TEST_F(HSMiniGameBaseTest, ThePauseDisplayKeepsThePointersLookAroundIt)
{
    const zt_vector2d pointerSize = HNUtils::GetLqdSizeFromSprite("Pointer");
    const zt_vector2d handSize = HNUtils::GetLqdSizeFromSprite("Hand");
    ASSERT_NE(pointerSize.x, handSize.x);
    for (int visible : {0, 1}) {
        SCOPED_TRACE(visible);
        customcursor(visible);
        game->mJournal.clear();
        game->DisplayPause(true);
        EXPECT_EQ(cursor()->IsVisible(), 1);
        EXPECT_TRUE(cursor()->IsEnabled());
        EXPECT_STREQ(cursor()->GetSpriteName(CURSOR_NORMAL), "Pointer");
        EXPECT_STREQ(cursor()->GetSpriteName(CURSOR_FOCUS), "PointerFocus");
        EXPECT_STREQ(cursor()->GetSpriteName(CURSOR_NORMAL2), "Pointer");
        EXPECT_STREQ(cursor()->GetSpriteName(CURSOR_CLICKED), "PointerClicked");
        EXPECT_FALSE(cursor()->mCentred);
        EXPECT_EQ(cursor()->GetAlpha(), 255);
        EXPECT_EQ(cursor()->GetDimension().x, pointerSize.x);
        EXPECT_EQ(cursor()->GetDimension().y, pointerSize.y);

        game->DisplayPause(false);
        EXPECT_EQ(cursor()->IsVisible(), visible);
        EXPECT_FALSE(cursor()->IsEnabled());
        for (int state = 0; state < HFCursor::kStateCount; state++)
            EXPECT_STREQ(cursor()->GetSpriteName(static_cast<CURSOR_STATE>(state)), "Hand");
        EXPECT_TRUE(cursor()->mCentred);
        EXPECT_EQ(cursor()->GetAlpha(), 100);
        EXPECT_EQ(cursor()->GetDimension().x, handSize.x);
        EXPECT_EQ(game->mJournal, "shown hidden ");
        EXPECT_FALSE(game->mSavedCursorVisible);
        EXPECT_STREQ(game->mSavedCursorSprites[CURSOR_CLICKED].getstrbuffer(), "PointerClicked");
        EXPECT_EQ(game->mSavedCursorAlpha, 255);
    }
}

TEST_F(HSMiniGameBaseTest, ClosingThePauseLeavesTheTitleToThePauseScreen)
{
    game->CreateGUIScreen();
    HFWidget* title = game->mPauseTitle;
    game->DisplayPause(true);
    game->DisplayPause(false);
    EXPECT_EQ(game->mPauseTitle, nullptr);
    EXPECT_EQ(game->mPauseScreen->GetWidgetByName(zt_string("Pause")), title);
}

TEST_F(HSMiniGameBaseTest, ThePointerStaysVisibleWhileEitherPauseHolds)
{
    struct Case
    {
        unsigned char soft, hard;
        int visible;
    };
    for (const Case& c : {Case{0, 0, 0}, Case{1, 0, 1}, Case{0, 1, 1}}) {
        app->mIsSoftPaused = c.soft;
        app->mIsHardPaused = c.hard;
        cursor()->SetVisible(0);
        game->Update();
        EXPECT_EQ(cursor()->IsVisible(), c.visible) << int(c.soft) << int(c.hard);
    }
    app->mIsSoftPaused = app->mIsHardPaused = 0;
}

// Every mini-game that goes releases the managers made since the last one went, in the order
// they were first made (here b before a, whatever the order they are made in later).
TEST_F(HSMiniGameBaseTest, AMiniGameThatGoesTakesTheManagersMadeForIt)
{
    struct Case
    {
        const char* made;
        const char* gone;
    };
    for (const Case& c : {Case{"ba", "ba"}, Case{"", ""}, Case{"a", "a"}, Case{"ab", "ba"}}) {
        SCOPED_TRACE(c.made);
        for (const char* name = c.made; *name != 0; name++) {
            if (*name == 'a')
                zt_testmanager<'a'>::create();
            else
                zt_testmanager<'b'>::create();
        }
        managerjournal().clear();
        delete new zt_testminigame;
        EXPECT_EQ(managerjournal(), c.gone);
        EXPECT_EQ(zt_testmanager<'a'>::find(), nullptr);
        EXPECT_EQ(zt_testmanager<'b'>::find(), nullptr);
    }
}

} // namespace
