// The home's room, camera and menus: the first visit's help, the menu sliding in and out, the
// camera's flights to the places and back, the exam menu and the way back to the world map.
#include "game/career/HSTanzelleHome.hpp"

#include <gtest/gtest.h>

#include "game/framework/HFCursor.hpp"
#include "game/framework/HFImage.hpp"
#include "game/framework/HFLabel.hpp"
#include "game/framework/HFScreen.hpp"
#include "tests/career/zt_hometest.hpp"

namespace {

class HSTanzelleHomeTest : public ZtHomeTest
{
protected:
    HFWidget* mainwidget(const char* name) const { return home->mMainScreen->GetWidgetByName(zt_string(name)); }
    std::string blabel() const { return dynamic_cast<HFLabel*>(mainwidget("buttonBLabel"))->mTextID.getstrbuffer(); }
    bool bshown() const { return mainwidget("BButton")->IsVisible() && mainwidget("buttonBLabel")->IsVisible(); }
    bool cameraat(const HSTanzelleHome::CameraPlace& place) const
    {
        const zt_vector3d& p = home->mCamera->mPosition;
        return p.x == place.position.x && p.y == place.position.y && p.z == place.position.z;
    }
};

// A first visit reads the four help texts with A, the pointer hidden meanwhile; the A prompt
// goes with the last one, the pointer comes back and the menu slides in. The help byte is set
// at once and reaches the save file when the home is uninstalled.
TEST_F(HSTanzelleHomeTest, TheFirstVisitReadsTheHelpBeforeTheMenuComesIn)
{
    profile()->SetName(zt_string("Odile"));
    make();
    EXPECT_EQ(profile()->mHelpSeen[HSTanzelleHome::kHomeHelp], 1);
    EXPECT_FALSE(HFCursor::getinstance()->IsVisible());
    HSBottomZoneText* box = home->mBottomBox;
    for (int text = 0; text < 4; text++) {
        ASSERT_TRUE(until([&] { return box->mState == BOTTOMZONE_SHOWN; })) << text;
        EXPECT_EQ(box->mCurrentText, unsigned(text));
        EXPECT_EQ(home->mState, HSTanzelleHome::STATE_MAIN_MENU_ENTERING);
        EXPECT_FALSE(bshown());
        EXPECT_TRUE(at(menubutton("BWARDROD"), -92.0f, 210.0f));
        EXPECT_TRUE(mainwidget("AButton")->IsVisible());
        release(HFInput::WPAD_A);
    }
    EXPECT_FALSE(mainwidget("AButton")->IsVisible());
    EXPECT_FALSE(mainwidget("buttonALabel")->IsVisible());
    EXPECT_TRUE(HFCursor::getinstance()->IsVisible());
    ASSERT_TRUE(untilstate(HSTanzelleHome::STATE_MAIN_MENU));
    EXPECT_TRUE(at(menubutton("BWARDROD"), 5.0f, 210.0f));
    EXPECT_TRUE(at(menubutton("BUTTONBO"), 169.0f, 210.0f));
    frame();
    EXPECT_TRUE(bshown());
    EXPECT_EQ(blabel(), "RTN_GAME");

    zt_endminigame(home);
    zt_singleton<HSProfileManager>::release();
    zt_singleton<HSProfileManager>::create()->LoadAllProfiles();
    EXPECT_EQ(profile()->mHelpSeen[HSTanzelleHome::kHomeHelp], 1);
}

// A later visit shows no help and no A prompt: the menu slides in at once; a menu button pressed
// while it slides does nothing.
TEST_F(HSTanzelleHomeTest, ALaterVisitSlidesTheMenuInAtOnce)
{
    seenhelp();
    make();
    EXPECT_EQ(home->mBottomBox->mState, BOTTOMZONE_HIDDEN);
    EXPECT_EQ(mainwidget("AButton"), nullptr);
    EXPECT_TRUE(home->mCursorVisible);
    frame();
    EXPECT_EQ(press(menubutton("BWARDROD")), 1);
    EXPECT_EQ(home->mState, HSTanzelleHome::STATE_MAIN_MENU_ENTERING);
    EXPECT_EQ(home->mPlace, HSTanzelleHome::PLACE_NONE);
    EXPECT_TRUE(untilstate(HSTanzelleHome::STATE_MAIN_MENU));
}

// The ballet-book button waits for a story or a pioneer.
TEST_F(HSTanzelleHomeTest, TheBookButtonNeedsAStoryOrAPioneer)
{
    seenhelp();
    make();
    EXPECT_FALSE(menubutton("BUTTONBO")->IsEnabled());
    zt_endminigame(home);
    profile()->mPioneerUnlocked[5] = 1;
    make();
    EXPECT_TRUE(menubutton("BUTTONBO")->IsEnabled());
}

// Each place is flown to from the main view and back: the menu slides out first, the camera
// stands exactly at the place and turns to its angles, the B prompt says "BUTTONB_" there; the
// way back ends at the main view with the menu in again.
TEST_F(HSTanzelleHomeTest, TheCameraFliesToEachPlaceAndBack)
{
    seenhelp();
    profile()->mStoryUnlocked[0] = 1;
    make();
    EXPECT_TRUE(cameraat(HSTanzelleHome::kMainView));
    EXPECT_EQ(home->mCamera->mMode, HFCamera::MODE_FIXED);
    EXPECT_EQ(home->mCamera->mLookAt, 0);
    const struct
    {
        const char* button;
        HSTanzelleHome::State state;
        HSTanzelleHome::Place place;
    } places[] = {{"BUTTONEX", HSTanzelleHome::STATE_EXAM_MENU, HSTanzelleHome::PLACE_EXAM_MENU},
                  {"BUTTONBO", HSTanzelleHome::STATE_BALLET_BOOK, HSTanzelleHome::PLACE_BALLET_BOOK},
                  {"BWARDROD", HSTanzelleHome::STATE_WARDROBE, HSTanzelleHome::PLACE_WARDROBE}};
    for (const auto& p : places) {
        SCOPED_TRACE(p.button);
        ASSERT_TRUE(untilstate(HSTanzelleHome::STATE_MAIN_MENU));
        press(menubutton(p.button));
        EXPECT_EQ(home->mState, HSTanzelleHome::STATE_MAIN_MENU_LEAVING);
        EXPECT_EQ(home->mPlace, p.place);
        ASSERT_TRUE(untilstate(HSTanzelleHome::STATE_CAMERA_TO_PLACE));
        EXPECT_FALSE(menubutton("BWARDROD")->mIsMoving);
        EXPECT_EQ(home->mCamera->mMode, HFCamera::MODE_FOLLOW_PROGRESSIVE);
        frame();
        EXPECT_FALSE(bshown());
        ASSERT_TRUE(untilstate(p.state));
        const HSTanzelleHome::CameraPlace& target = HSTanzelleHome::kPlaces[p.place];
        EXPECT_TRUE(cameraat(target));
        EXPECT_EQ(home->mCamera->mAngles[0], target.angleX);
        EXPECT_EQ(home->mCamera->mAngles[1], target.angleY);
        EXPECT_EQ(home->mCamera->mFollowDamping, 0.5f);
        EXPECT_EQ(home->mFrictionCounter, HSTanzelleHome::kFrictionCounterStart);
        if (p.state != HSTanzelleHome::STATE_WARDROBE) {
            EXPECT_TRUE(bshown());
            EXPECT_EQ(blabel(), "BUTTONB_");
        }
        // Leave at once where the place can be left.
        ASSERT_TRUE(until([&] {
            release(HFInput::WPAD_B);
            return home->mState == HSTanzelleHome::STATE_CAMERA_TO_MAIN_VIEW;
        }));
        ASSERT_TRUE(untilstate(HSTanzelleHome::STATE_MAIN_MENU_ENTERING));
        EXPECT_TRUE(cameraat(HSTanzelleHome::kMainView));
        EXPECT_EQ(home->mCamera->mAngles[0], HSTanzelleHome::kMainView.angleX);
        EXPECT_EQ(home->mCamera->mAngles[1], HSTanzelleHome::kMainView.angleY);
        EXPECT_EQ(blabel(), "RTN_GAME");
        EXPECT_TRUE(bshown());
    }
}

// Near its place the camera brakes: the friction grows by 0.01 a frame while the distance is
// below both the place's limit and the counter, which runs down by the place's step; it stays
// inside the place's range.
TEST_F(HSTanzelleHomeTest, TheCameraBrakesNearThePlace)
{
    seenhelp();
    make();
    gotoplace("BUTTONEX", HSTanzelleHome::STATE_CAMERA_TO_PLACE);
    HFCamera* camera = home->mCamera;
    const struct
    {
        HSTanzelleHome::State next;
        zt_vector3d offset;
        int counter;
        float friction;
        float expectedFriction;
        int expectedCounter;
    } cases[] = {
        {HSTanzelleHome::STATE_EXAM_MENU, {150.0f, 0.0f, 0.0f}, 400, 0.5f, 0.51f, 390},
        {HSTanzelleHome::STATE_EXAM_MENU, {250.0f, 0.0f, 0.0f}, 400, 0.5f, 0.5f, 400}, // beyond the limit
        {HSTanzelleHome::STATE_EXAM_MENU, {150.0f, 0.0f, 0.0f}, 150, 0.5f, 0.5f, 150}, // counter reached
        {HSTanzelleHome::STATE_EXAM_MENU, {10.0f, 0.0f, 0.0f}, 400, 1.2f, 1.2f, 390},  // at the top
        {HSTanzelleHome::STATE_WARDROBE, {140.0f, 0.0f, 0.0f}, 400, 0.5f, 0.51f, 391},
        {HSTanzelleHome::STATE_BALLET_BOOK, {0.0f, 290.0f, 0.0f}, 400, 1.6f, 1.5f, 390},
        {HSTanzelleHome::STATE_MAIN_MENU_ENTERING, {0.0f, 1.0f, 0.0f}, 400, 0.5f, 0.5f, 400},
    };
    for (const auto& c : cases) {
        home->mNextState = c.next;
        const int place = c.next == HSTanzelleHome::STATE_MAIN_MENU_ENTERING ? 0 : int(c.next);
        camera->mMode = HFCamera::MODE_FIXED;
        camera->mPosition = HSTanzelleHome::kPlaces[place].position + c.offset;
        camera->mFollowDamping = c.friction;
        home->mFrictionCounter = c.counter;
        frame();
        EXPECT_FLOAT_EQ(camera->mFollowDamping, c.expectedFriction) << int(c.next) << " " << c.offset.x;
        EXPECT_EQ(home->mFrictionCounter, c.expectedCounter) << int(c.next) << " " << c.offset.x;
    }
}

// The exam menu comes in with its help box; A does not turn that box, B takes the menu away at
// once and the box leaves when it waits for A.
TEST_F(HSTanzelleHomeTest, TheExamMenuKeepsItsHelpUntilItIsLeft)
{
    seenhelp();
    make();
    gotoplace("BUTTONEX", HSTanzelleHome::STATE_EXAM_MENU);
    HSBottomZoneText* box = home->mBottomBox;
    ASSERT_TRUE(until([&] { return home->mExamState == HSTanzelleHome::EXAMSTATE_CHOOSING; }));
    EXPECT_TRUE(at(home->mExamButtons[0], 10.0f, 60.0f));
    EXPECT_TRUE(at(home->mExamButtons[3], 10.0f, 129.0f));
    EXPECT_TRUE(home->mTitleBand.mArrived);
    EXPECT_NEAR(home->mTitleBand.GetTLCorner().x, 0.0f, 0.01f) << "the band spans the screen";
    EXPECT_NEAR(home->mTitleBand.GetBRCorner().x, 256.0f, 0.01f);
    ASSERT_TRUE(until([&] { return box->mState == BOTTOMZONE_SHOWN; }));
    const unsigned shown = box->mCurrentText;
    release(HFInput::WPAD_A);
    for (int i = 0; i < 5; i++)
        frame();
    EXPECT_EQ(box->mState, BOTTOMZONE_SHOWN);
    EXPECT_EQ(box->mCurrentText, shown);

    release(HFInput::WPAD_B);
    EXPECT_EQ(home->mExamState, HSTanzelleHome::EXAMSTATE_LEAVING);
    frame();
    EXPECT_EQ(box->mState, BOTTOMZONE_LEAVING);
    ASSERT_TRUE(untilstate(HSTanzelleHome::STATE_CAMERA_TO_MAIN_VIEW));
    EXPECT_EQ(home->mExamState, HSTanzelleHome::EXAMSTATE_ENTERING);
    EXPECT_TRUE(at(home->mExamButtons[0], -100.0f, 60.0f));
    EXPECT_TRUE(untilstate(HSTanzelleHome::STATE_MAIN_MENU));
}

// Each exam button fades the screen to white, then names the practice exam of its game and
// quits the level; a button pressed before the menu is in does nothing.
TEST_F(HSTanzelleHomeTest, AnExamButtonStartsItsPracticeExamAfterTheWhiteFade)
{
    const struct
    {
        int button;
        ExamType exam;
    } cases[] = {{0, EXAMTYPE_ASSOCIATION}, {1, EXAMTYPE_SCRAMBLED}, {2, EXAMTYPE_MEMORY}, {3, EXAMTYPE_PUZZLE}};
    seenhelp();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        application()->mGameState = GAMESTATE_HOME;
        make();
        gotoplace("BUTTONEX", HSTanzelleHome::STATE_EXAM_MENU);
        press(home->mExamButtons[c.button]);
        EXPECT_EQ(home->mExamState, HSTanzelleHome::EXAMSTATE_ENTERING);
        ASSERT_TRUE(until([&] { return home->mExamState == HSTanzelleHome::EXAMSTATE_CHOOSING; }));
        press(home->mExamButtons[c.button], HFEVENT_RELEASED);
        press(home->mExamButtons[c.button], HFEVENT_PRESSED, HFInput::WPAD_B);
        EXPECT_EQ(home->mExamState, HSTanzelleHome::EXAMSTATE_CHOOSING);
        press(home->mExamButtons[c.button]);
        EXPECT_EQ(home->mExamState, HSTanzelleHome::EXAMSTATE_CHOSEN);
        EXPECT_EQ(home->mChosenExam, c.exam);
        EXPECT_TRUE(home->mWhiteFade.mVisible);
        frame();
        EXPECT_FALSE(quit());
        ASSERT_TRUE(until([&] { return quit(); }, 20));
        EXPECT_EQ(application()->mGameState, GAMESTATE_PRACTICE_EXAM);
        EXPECT_EQ(application()->mExamType, c.exam);
        EXPECT_EQ(home->mWhiteFade.GetDisplayedAlpha(), 255);
        zt_endminigame(home);
    }
}

// B on the main menu leaves for the world map; B elsewhere in the menu's way does not.
TEST_F(HSTanzelleHomeTest, BOnTheMainMenuLeavesForTheWorldMap)
{
    seenhelp();
    application()->mGameState = GAMESTATE_HOME;
    make();
    release(HFInput::WPAD_B);
    EXPECT_FALSE(quit());
    ASSERT_TRUE(untilstate(HSTanzelleHome::STATE_MAIN_MENU));
    release(HFInput::WPAD_B);
    EXPECT_TRUE(quit());
    EXPECT_EQ(application()->mGameState, GAMESTATE_WORLD_MAP);

    // A destination beyond the game states is not started.
    application()->mGameState = GAMESTATE_HOME;
    home->mBase->getbaseclass()->flag &= ~ZT_BASE_FLAGQUIT;
    home->mDestination = GameState(21);
    home->ExitToMiniGame();
    EXPECT_FALSE(quit());
    EXPECT_EQ(application()->mGameState, GAMESTATE_HOME);
}

} // namespace
