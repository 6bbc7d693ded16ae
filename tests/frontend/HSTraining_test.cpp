// The training menu's frame: the first visit's help and its A hint, B back to the world map, the
// camera's turn, the end of a cutscene, the unlock messages, the exits and the dancer's model.
#include "game/frontend/HSTraining.hpp"

#include <filesystem>

#include "game/career/HSCutsceneManager.hpp"
#include "game/framework/HNEntity.hpp"
#include "game/frontend/HSUnlockMessage.hpp"
#include "tests/frontend/zt_trainingtest.hpp"

namespace {

using HSTrainingTest = ZtTrainingTest;

// The first visit: the help's eight pages, the pointer hidden, the A picture shown with its label
// hidden; B does nothing while the help is open; A turns the pages and, after the last, the pointer
// and the B hint come and the A hint goes. The help is marked seen.
TEST_F(HSTrainingTest, TheFirstVisitShowsTheHelpPageByPage)
{
    open(false);
    EXPECT_EQ(profile()->mHelpSeen[1], 1);
    EXPECT_NE(menu->mHelpZone->mState, BOTTOMZONE_HIDDEN);
    EXPECT_FALSE(HFCursor::getinstance()->IsVisible());
    ASSERT_NE(widget("AButton"), nullptr);
    EXPECT_TRUE(widget("AButton")->IsVisible());
    EXPECT_FALSE(widget("buttonALabel")->IsVisible());
    for (int i = 0; i < 400 && menu->mHelpZone->mState != BOTTOMZONE_SHOWN; i++)
        frames(1);
    ASSERT_TRUE(until(TRAININGMENU_IDLE));
    EXPECT_FALSE(widget("BButton")->IsVisible());
    release(HFInput::WPAD_B);
    frames(5);
    EXPECT_FALSE(quitasked());
    EXPECT_EQ(application()->mGameState, GAMESTATE_MAIN_MENU);

    for (int page = 1; page < 8; page++) {
        release(HFInput::WPAD_A);
        EXPECT_EQ(menu->mHelpZone->mState, BOTTOMZONE_SHOWN) << page;
    }
    release(HFInput::WPAD_A);
    EXPECT_EQ(menu->mHelpZone->mState, BOTTOMZONE_LEAVING);
    EXPECT_TRUE(HFCursor::getinstance()->IsVisible());
    EXPECT_FALSE(widget("AButton")->IsVisible());
    EXPECT_TRUE(widget("BButton")->IsVisible());
    EXPECT_TRUE(widget("buttonBLabel")->IsVisible());
}

// A later visit shows no help and no A hint, and the pointer at once; B in the kinds leads to the
// world map once the menu's exit has run.
TEST_F(HSTrainingTest, BInTheKindsLeavesForTheWorldMap)
{
    openidle();
    EXPECT_EQ(menu->mHelpZone->mState, BOTTOMZONE_HIDDEN);
    EXPECT_EQ(widget("AButton"), nullptr);
    EXPECT_TRUE(HFCursor::getinstance()->IsVisible());
    EXPECT_TRUE(widget("BButton")->IsVisible());
    release(HFInput::WPAD_B);
    frames(3);
    EXPECT_TRUE(quitasked());
    EXPECT_EQ(application()->mGameState, GAMESTATE_WORLD_MAP);
}

// The title band spans the screen's width, 0 to 256 across, in and out.
TEST_F(HSTrainingTest, TheTitleBandSpansTheScreen)
{
    open();
    EXPECT_NEAR(menu->mTopZone.GetTLCorner().x, 0.0f, 0.01f);
    EXPECT_NEAR(menu->mTopZone.GetBRCorner().x, 256.0f, 0.01f);
    ASSERT_TRUE(until(TRAININGMENU_IDLE));
    EXPECT_NEAR(menu->mTopZone.GetPosition().y, 1.0f, 0.01f);
    EXPECT_NEAR(menu->mTopZone.GetTLCorner().x, 0.0f, 0.01f);
    EXPECT_NEAR(menu->mTopZone.GetBRCorner().x, 256.0f, 0.01f);
}

// B is heard only in the idle phase; the pause refuses this menu.
TEST_F(HSTrainingTest, BIsIgnoredWhileTheRowsSlideIn)
{
    open();
    EXPECT_EQ(menu->GetPausableMinigame(), 0);
    ASSERT_EQ(menu->mPhase, TRAININGMENU_START);
    release(HFInput::WPAD_B);
    ASSERT_TRUE(until(TRAININGMENU_IDLE));
    frames(3);
    EXPECT_FALSE(quitasked());
}

// The camera turns by 125 units a second of frame time and wraps past a whole turn; while a
// cutscene runs at the start it stays at 2,048. A cutscene that ends saves the profiles once.
TEST_F(HSTrainingTest, TheCameraTurnsAndACutsceneEndSaves)
{
    open();
    menu->mCameraAngle = 8186;
    frames(1);
    EXPECT_EQ(menu->mCameraAngle, 8192);
    frames(1);
    EXPECT_EQ(menu->mCameraAngle, 0);

    HSCutsceneManager* cutscenes = zt_singleton<HSCutsceneManager>::getinstance();
    cutscenes->mCurrentId = 3;
    frames(2);
    EXPECT_EQ(menu->mCameraAngle, 2048);
    EXPECT_EQ(menu->mPhase, TRAININGMENU_START);

    EXPECT_EQ(disc.read("nand/QURN.sav"), "");
    cutscenes->mFinished = true;
    frames(1);
    const std::string saved = disc.read("nand/QURN.sav");
    EXPECT_NE(saved, "");
    EXPECT_FALSE(cutscenes->mFinished);
    EXPECT_EQ(cutscenes->mCurrentId, -1);
}

// A waiting cutscene with priority starts on the lessons page; one without does not.
TEST_F(HSTrainingTest, APriorityCutsceneStartsAtTheStart)
{
    for (bool priority : {false, true}) {
        SCOPED_TRACE(priority);
        HSCutsceneManager* cutscenes = zt_singleton<HSCutsceneManager>::getinstance();
        cutscenes->Reset();
        menu->mPhase = TRAININGMENU_START;
        profile()->SetCutSceneInfo(4, priority, LOCATION_DANCE_SCHOOL);
        if (menu->mLessonsPage == nullptr)
            open();
        menu->CheckForCutscene();
        EXPECT_EQ(cutscenes->mScreen, priority ? menu->mLessonsPage : nullptr);
    }
}

// The walkthrough's messages become boxes shown one after the other; while one shows B does
// nothing and A closes it once it waits.
TEST_F(HSTrainingTest, UnlockMessagesShowOneAfterTheOther)
{
    openidle();
    HSWalkthroughManager* walkthrough = zt_singleton<HSWalkthroughManager>::getinstance();
    walkthrough->mMessages.push_back({MESSAGE_LESSONS, LOCATION_NONE, 2});
    walkthrough->mMessages.push_back({MESSAGE_EXAM, LOCATION_NONE, 0});
    frames(1);
    EXPECT_TRUE(walkthrough->IsUnlockMessageEmpty());
    ASSERT_EQ(menu->mUnlockMessages.size(), 2u);
    EXPECT_TRUE(menu->mUnlockMessageShown);
    EXPECT_EQ(menu->mUnlockMessages[0]->mState, UNLOCKMESSAGE_SLIDING_IN);
    EXPECT_EQ(menu->mUnlockMessages[1]->mState, UNLOCKMESSAGE_IDLE);
    for (int i = 0; i < 100 && !menu->mUnlockMessages[0]->mWaitingForPlayer; i++)
        frames(1);
    release(HFInput::WPAD_B);
    frames(3);
    EXPECT_FALSE(quitasked());
    // A message queued meanwhile waits its turn; the box shown goes on waiting.
    walkthrough->mMessages.push_back({MESSAGE_SHOW, LOCATION_NONE, 0});
    frames(1);
    ASSERT_EQ(menu->mUnlockMessages.size(), 3u);
    EXPECT_EQ(menu->mUnlockMessages[0]->mState, UNLOCKMESSAGE_WAITING);
    for (size_t left = 3; left > 0; left--) {
        for (int i = 0; i < 100 && !menu->mUnlockMessages[0]->mWaitingForPlayer; i++)
            frames(1);
        release(HFInput::WPAD_A);
        for (int i = 0; i < 100 && menu->mUnlockMessages.size() == left; i++)
            frames(1);
        ASSERT_EQ(menu->mUnlockMessages.size(), left - 1);
    }
    EXPECT_FALSE(menu->mUnlockMessageShown);
    release(HFInput::WPAD_B);
    frames(3);
    EXPECT_TRUE(quitasked());
}

// The dancer's model follows the outfit worn; an unknown outfit is reported and gets the tight's.
TEST_F(HSTrainingTest, TheDancerModelFollowsTheOutfit)
{
    EXPECT_STREQ(HSTraining::GetCustomModelConfigFileName(TrainingTight).getstrbuffer(), "character_TrainingTight.cfg");
    EXPECT_STREQ(HSTraining::GetCustomModelConfigFileName(Gothic).getstrbuffer(), "character_Gothic.cfg");
    output().clear();
    EXPECT_STREQ(HSTraining::GetCustomModelConfigFileName(BalletOutfits(15)).getstrbuffer(),
                 "character_TrainingTight.cfg");
    ASSERT_EQ(output().messagebox.size(), 1u);
    EXPECT_EQ(output().messagebox[0],
              "HSTraining::GetCustomModelConfigFileName:\n\t unknow custom outfit value, set trainingTight as default");
}

// Loading makes the dancer from the models folder of the menu's data folder, in the outfit worn.
TEST_F(HSTrainingTest, LoadMakesTheDancerInTheOutfitWorn)
{
    std::filesystem::create_directories(disc.path() + "/config/DanceSessions/Training/models");
    disc.write("config/DanceSessions/Training/Training.cfg", key("Directory", "config/DanceSessions/Training"));
    profile()->mCurrentOutfit = Gothic;
    zt_endminigame(menu);
    menu = new HSTraining(HFMiniGame::PLAYERCONF_SINGLE, SESSIONTYPE_NONE, -1);
    menu->mConfigFile = "config/DanceSessions/Training/Training.cfg";
    menu->Load();
    ASSERT_NE(menu->mDancer, nullptr);
    EXPECT_STREQ(menu->mDancer->mConfigurationPath.getstrbuffer(),
                 "config/DanceSessions/Training/models/character_Gothic.cfg");
}

// A state above 20 leaves the level running; a menu made with a lesson leaves for it at once.
TEST_F(HSTrainingTest, ExitsNameTheLessonOrNothing)
{
    menu->mNextGameState = GameState(21);
    menu->ExitToMiniGame();
    EXPECT_FALSE(quitasked());
    EXPECT_EQ(application()->mGameState, GAMESTATE_MAIN_MENU);

    remake(SESSIONTYPE_BALANCE, 2);
    open();
    EXPECT_EQ(menu->mPhase, TRAININGMENU_LEAVE_FOR_LESSON);
    for (int i = 0; i < 200 && !quitasked(); i++)
        frames(1);
    EXPECT_TRUE(quitasked());
    EXPECT_EQ(application()->mGameState, GAMESTATE_TRAINING_LESSON);
    EXPECT_EQ(application()->mSessionType, SESSIONTYPE_BALANCE);
    EXPECT_EQ(application()->mSessionNumber, 2);
}

} // namespace
