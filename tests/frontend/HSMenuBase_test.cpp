// The menu flow: screens entered through their enter effects, shown with the loop effects
// running, left through their exit effects to the next screen or out of the mini-game; unknown
// screens, requests made while a screen is being entered or left, and the pointer's visibility.
#include "game/minigame/HSMenuBase.hpp"

#include "engine/core/zt_sys.hpp"
#include "tests/framework/zt_screentest.hpp"
#include "tests/frontend/zt_frontendtest.hpp"

#include <string>

namespace {

// Runs a real HSMenuBase one frame at a time: the subclass turns leaving the menu into a counter,
// and recording effects write their init, update, reset and delete calls into one journal string
// that the fixture owns. A test starts the menu with SetStartingScreen, moves it on with frame(),
// then compares the menu's state, the screen the manager shows and the journal. Since frame()
// empties the journal first, whatever a request writes between frames must be checked before the
// next frame.
class zt_testmenu : public HSMenuBase
{
public:
    void ExitToMiniGame() override { mExits++; }

    int mExits = 0;
};

class HSMenuBaseTest : public ZtScreenTest
{
protected:
    void SetUp() override
    {
        ZtScreenTest::SetUp();
        zt_sys_forcetimer(100.0f);
        for (const char* name : {"Main", "Options"}) {
            HFScreenDesc desc;
            desc.mName = name;
            (new HFScreen)->Create(&desc);
        }
        menu = new zt_testmenu;
    }
    void TearDown() override
    {
        // The effects a menu owns write to the journal as they are deleted, so the menu has to go
        // while the fixture's string still lives.
        delete menu;
        zt_sys_forcetimer(0.0f);
        ZtScreenTest::TearDown();
    }
    // The menu takes the effect over only for the enter, loop and exit phases; with another phase
    // the caller must delete the returned pointer.
    zt_recordingeffect* effect(const char* label, const char* screen, int phase, int updates)
    {
        auto* made = new zt_recordingeffect(&journal, label, screen, phase, updates);
        menu->AddEffectToMenu(made);
        return made;
    }
    // One frame of the menu: its clock, then its update; the journal of the frame.
    std::string frame()
    {
        journal.clear();
        menu->mMenuTimer.Update();
        menu->Update();
        return journal;
    }
    static HFScreen* shown() { return manager().mCurrentScreen; }
    static HFScreen* screen(const char* name) { return manager().GetScreen(name); }
    // The menu on "Main" in its loop phase.
    void showmain()
    {
        // One frame reaches the loop only if "Main" has no enter effects. The assertion below ends
        // this helper alone, not the test that called it.
        menu->SetStartingScreen(zt_string("Main"));
        frame();
        ASSERT_EQ(menu->mMenuState, MENUSTATE_LOOP);
    }

    zt_testmenu* menu = nullptr;
    std::string journal;
};

TEST_F(HSMenuBaseTest, ScreensWithoutEffectsPassEachPhaseInOneUpdate)
{
    menu->SetStartingScreen(zt_string("Main"));
    EXPECT_EQ(menu->mMenuState, MENUSTATE_ENTER);
    EXPECT_EQ(shown(), screen("Main"));
    EXPECT_TRUE(screen("Main")->IsDisplayed());
    frame();
    EXPECT_EQ(menu->mMenuState, MENUSTATE_LOOP);

    // The request only starts the exit phase; "Main" stays shown until the next update finds no
    // exit effect to wait for.
    menu->SetNextScreenAfterExitingEffect(zt_string("Options"));
    EXPECT_EQ(menu->mMenuState, MENUSTATE_EXIT);
    EXPECT_EQ(shown(), screen("Main"));
    frame();
    EXPECT_EQ(menu->mMenuState, MENUSTATE_ENTER);
    EXPECT_STREQ(menu->mCurrentScreen.getstrbuffer(), "Options");
    EXPECT_FALSE(screen("Main")->IsDisplayed());
    EXPECT_EQ(shown(), screen("Options"));
    frame();
    EXPECT_EQ(menu->mMenuState, MENUSTATE_LOOP);

    // Leaving for another mini-game: the exit runs again each frame until the level quits.
    menu->LeaveForMiniGame();
    frame();
    EXPECT_EQ(menu->mExits, 1);
    frame();
    EXPECT_EQ(menu->mExits, 2);
    EXPECT_EQ(menu->mMenuState, MENUSTATE_EXIT);
}

// Flags are read before the frame's updates: the loop begins the frame after the last effect
// finishes. Effects get the clock's seconds; another screen's effects stand still.
TEST_F(HSMenuBaseTest, EnterEffectsOfTheShownScreenRunUntilAllAreFinished)
{
    // Screen names match whatever their case. "quick" finishes in frame 1 and gets no update in
    // frame 2, but is reset only in frame 3, together with "slow".
    effect("quick", "main", MENUSTATE_ENTER, 1);
    effect("slow", "MAIN", MENUSTATE_ENTER, 2);
    effect("other", "Options", MENUSTATE_ENTER, 1);
    journal.clear();
    menu->SetStartingScreen(zt_string("Main"));
    EXPECT_EQ(journal, "init quick init slow ");
    EXPECT_EQ(frame(), "update quick 0.1 update slow 0.1 ");
    EXPECT_EQ(frame(), "update slow 0.2 ");
    EXPECT_EQ(menu->mMenuState, MENUSTATE_ENTER);
    EXPECT_EQ(frame(), "reset quick reset slow ");
    EXPECT_EQ(menu->mMenuState, MENUSTATE_LOOP);
}

TEST_F(HSMenuBaseTest, LoopEffectsOfEveryScreenRunWithoutTime)
{
    effect("mine", "Main", MENUSTATE_LOOP, 100);
    effect("theirs", "Options", MENUSTATE_LOOP, 100);
    menu->SetStartingScreen(zt_string("Main"));
    EXPECT_EQ(frame(), "init mine ");
    EXPECT_EQ(frame(), "update mine 0 update theirs 0 ");
    menu->LeaveForMiniGame();
    // The two updates are left over from the last frame; the request itself adds only the reset,
    // and only for the shown screen's effect.
    EXPECT_EQ(journal, "update mine 0 update theirs 0 reset mine ");
}

TEST_F(HSMenuBaseTest, ExitEffectsEndInTheNextScreenOrLeaveTheMenuWhateverTheCase)
{
    struct Case
    {
        const char* next;
        int exits;
        const char* screen;
    };
    for (const Case& c : {Case{"Options", 0, "Options"}, Case{"leavemenu", 1, "Main"}, Case{"LEAVEMENU", 1, "Main"}}) {
        SCOPED_TRACE(c.next);
        // A new menu for each case starts the exit count at 0 and leaves no "fade" from the case
        // before.
        delete menu;
        menu = new zt_testmenu;
        effect("fade", "Main", MENUSTATE_EXIT, 2);
        showmain();
        journal.clear();
        menu->SetNextScreenAfterExitingEffect(zt_string(c.next));
        EXPECT_EQ(journal, "init fade ");
        EXPECT_EQ(frame(), "update fade 0.1 ");
        // With two updates to run, "fade" finishes in this second frame, so the menu moves on or
        // leaves only in the third.
        frame();
        EXPECT_EQ(menu->mExits, 0);
        frame();
        EXPECT_EQ(menu->mExits, c.exits);
        EXPECT_EQ(shown(), screen(c.screen));
    }
}

TEST_F(HSMenuBaseTest, AnUnknownScreenChangesNothing)
{
    menu->SetStartingScreen(zt_string("Nowhere"));
    EXPECT_EQ(menu->mMenuState, MENUSTATE_NONE);
    EXPECT_STREQ(menu->mCurrentScreen.getstrbuffer(), "Invalid");
    EXPECT_EQ(shown(), nullptr);

    showmain();
    // Unlike an unknown starting screen, an unknown next screen does start the exit phase, which
    // then never ends in the three frames tried.
    menu->SetNextScreenAfterExitingEffect(zt_string("Nowhere"));
    for (int i = 0; i < 3; i++)
        frame();
    EXPECT_EQ(menu->mMenuState, MENUSTATE_EXIT);
    EXPECT_EQ(shown(), screen("Main"));
    EXPECT_TRUE(screen("Main")->IsDisplayed());
    EXPECT_EQ(menu->mExits, 0);
}

TEST_F(HSMenuBaseTest, RequestsWhileAScreenIsEnteredOrLeftAreIgnored)
{
    // A thousand updates keep both phases from finishing during the test.
    effect("in", "Main", MENUSTATE_ENTER, 1000);
    effect("out", "Options", MENUSTATE_EXIT, 1000);
    menu->SetStartingScreen(zt_string("Main"));
    menu->LeaveForMiniGame();
    menu->SetNextScreenAfterExitingEffect(zt_string("Options"));
    EXPECT_EQ(menu->mMenuState, MENUSTATE_ENTER);
    EXPECT_STREQ(menu->mNextScreen.getstrbuffer(), "Main");

    // A starting screen is taken even while "Main" is still being entered. "Options" has no enter
    // effect, so one frame brings it to its loop, where the next request is accepted and the one
    // after it ignored.
    menu->SetStartingScreen(zt_string("Options"));
    frame();
    menu->SetNextScreenAfterExitingEffect(zt_string("Main"));
    menu->LeaveForMiniGame();
    EXPECT_EQ(menu->mMenuState, MENUSTATE_EXIT);
    EXPECT_STREQ(menu->mNextScreen.getstrbuffer(), "Main");
}

TEST_F(HSMenuBaseTest, ThePointerShowsOnlyInTheLoopPhaseAsAsked)
{
    HFCursor* cursor = HFCursor::getinstance();
    menu->SetCursorVisible(true);
    menu->SetStartingScreen(zt_string("Main"));
    EXPECT_EQ(cursor->IsVisible(), 0);
    frame();
    EXPECT_EQ(cursor->IsVisible(), 1);
    // The wish is kept for the next loop phase and leaves the pointer as it is in the current one.
    menu->SetCursorVisible(false);
    EXPECT_EQ(cursor->IsVisible(), 1);
    menu->SetNextScreenAfterExitingEffect(zt_string("Options"));
    EXPECT_EQ(cursor->IsVisible(), 0);
    // The first frame ends the exit and enters "Options", the second begins its loop, where the
    // pointer now stays hidden.
    frame();
    frame();
    EXPECT_EQ(cursor->IsVisible(), 0);
}

TEST_F(HSMenuBaseTest, TheMenuOwnsTheEffectsOfTheThreePhasesOnly)
{
    zt_recordingeffect* refused[] = {effect("0", "Main", MENUSTATE_NONE, 1), effect("4", "Main", 4, 1)};
    for (int phase : {MENUSTATE_ENTER, MENUSTATE_LOOP, MENUSTATE_EXIT})
        effect(std::to_string(phase).c_str(), "Main", phase, 1);
    menu->AddEffectToMenu(nullptr);
    delete menu;
    // TearDown deletes the menu again, which is harmless only on null.
    menu = nullptr;
    EXPECT_EQ(journal, "delete 1 delete 2 delete 3 ");
    for (zt_recordingeffect* kept : refused)
        delete kept;
}

} // namespace
