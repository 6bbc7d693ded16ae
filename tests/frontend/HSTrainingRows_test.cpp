// The training menu's column: which kinds show and where the TUTORIAL button sits, a kind's
// lessons with their medals, new and unfinished marks, the scrolling of a long list, the lesson
// started and the way back to the kinds.
#include "game/frontend/HSTraining.hpp"

#include "tests/frontend/zt_trainingtest.hpp"

namespace {

using HSTrainingRowsTest = ZtTrainingTest;

// Kinds with a lesson come first, in kind order; the TUTORIAL button takes the slot under them and
// shows only with a tutorial unlocked.
TEST_F(HSTrainingRowsTest, KindsWithLessonsComeFirst)
{
    struct kindcase
    {
        const char* name;
        int balance, spin, finesse;
        bool tutorial;
        SessionType kinds[4];
        int firstLocked;
    };
    const kindcase cases[] = {
        {"new profile",
         14,
         24,
         34,
         false,
         {SESSIONTYPE_RHYTHM, SESSIONTYPE_BALANCE, SESSIONTYPE_SPIN, SESSIONTYPE_FINESSE_POSE},
         1},
        {"rhythm and spin",
         14,
         25,
         34,
         true,
         {SESSIONTYPE_RHYTHM, SESSIONTYPE_SPIN, SESSIONTYPE_BALANCE, SESSIONTYPE_FINESSE_POSE},
         2},
        {"every kind",
         16,
         26,
         35,
         true,
         {SESSIONTYPE_RHYTHM, SESSIONTYPE_BALANCE, SESSIONTYPE_SPIN, SESSIONTYPE_FINESSE_POSE},
         4},
    };
    for (const kindcase& c : cases) {
        SCOPED_TRACE(c.name);
        remake();
        profile()->mLastBalanceLesson = c.balance;
        profile()->mLastSpinLesson = c.spin;
        profile()->mLastFinessePose = c.finesse;
        profile()->mTutorialUnlocked[2] = c.tutorial ? 1 : 0;
        openidle();
        for (int r = 0; r < 4; r++) {
            EXPECT_EQ(menu->mRowKinds[r], c.kinds[r]) << r;
            EXPECT_EQ(menu->mRows[r]->IsVisible() != 0, r < c.firstLocked) << r;
            EXPECT_EQ(menu->mRows[r]->mTextId, HSTraining::LESSONTYPEID[c.kinds[r]]) << r;
        }
        EXPECT_EQ(menu->mFirstLockedRow, c.firstLocked);
        EXPECT_FLOAT_EQ(menu->mTutorialButton->GetY(), 58.0f + 23.0f * c.firstLocked);
        EXPECT_FLOAT_EQ(menu->mTutorialButton->GetX(), 10.0f);
        EXPECT_EQ(menu->mTutorialButton->IsVisible() != 0, c.tutorial);
        EXPECT_EQ(menu->mTutorialButton->IsEnabled() != 0, c.tutorial);
    }
}

// Six rhythm lessons: the list shows four with their medals and fades its arrows in; it scrolls
// forward until the newest lesson is on the bottom row and back until the first is on top; the
// lesson chosen starts game state 2 with its kind and number.
TEST_F(HSTrainingRowsTest, ALongListScrollsAndStartsTheLessonChosen)
{
    profile()->mLastRhythmLesson = 6;
    profile()->mBestScores[1] = 80.0f;
    zt_singleton<HSWalkthroughManager>::getinstance()->mMedalRequirements[1] = MEDAL_BRONZE;
    openkind(0);
    EXPECT_EQ(menu->mCurrentKind, SESSIONTYPE_RHYTHM);
    EXPECT_FALSE(menu->mKindsShown);
    auto visible = [this]() {
        const int first = menu->mScrolledForward ? 0 : 1;
        return rowids({menu->mRows.begin() + first, menu->mRows.end()}, 4);
    };
    EXPECT_EQ(visible(), (std::vector<std::string>{"RHYTHM_1", "RHYTHM_2", "RHYTHM_3", "RHYTHM_4"}));
    EXPECT_EQ(menu->mRows[0]->mAddonPictures.size(), 2u); // gold won, bronze required
    EXPECT_EQ(menu->mArrows[0]->GetAlpha(), 255);
    frames(1);
    EXPECT_FALSE(menu->mArrows[0]->IsEnabled());
    EXPECT_TRUE(menu->mArrows[1]->IsEnabled());

    for (const char* last : {"RHYTHM_5", "RHYTHM_6"}) {
        press(menu->mArrows[1]);
        ASSERT_EQ(menu->mPhase, TRAININGMENU_SCROLL_LESSONS);
        ASSERT_TRUE(until(TRAININGMENU_IDLE));
        EXPECT_EQ(visible().back(), last);
    }
    frames(1);
    EXPECT_FALSE(menu->mArrows[1]->IsEnabled());
    press(menu->mArrows[1]);
    EXPECT_EQ(menu->mPhase, TRAININGMENU_IDLE);
    EXPECT_EQ(visible(), (std::vector<std::string>{"RHYTHM_3", "RHYTHM_4", "RHYTHM_5", "RHYTHM_6"}));

    for (const char* first : {"RHYTHM_2", "RHYTHM_1"}) {
        press(menu->mArrows[0]);
        ASSERT_EQ(menu->mPhase, TRAININGMENU_SCROLL_LESSONS);
        ASSERT_TRUE(until(TRAININGMENU_IDLE));
        EXPECT_EQ(visible().front(), first);
    }
    frames(1);
    EXPECT_FALSE(menu->mArrows[0]->IsEnabled());
    EXPECT_EQ(visible(), (std::vector<std::string>{"RHYTHM_1", "RHYTHM_2", "RHYTHM_3", "RHYTHM_4"}));

    press(menu->mRows[2]); // the second visible row: lesson 2
    EXPECT_EQ(menu->mPhase, TRAININGMENU_LEAVE_FOR_LESSON);
    for (int i = 0; i < 300 && !quitasked(); i++)
        frames(1);
    EXPECT_TRUE(quitasked());
    EXPECT_EQ(application()->mGameState, GAMESTATE_TRAINING_LESSON);
    EXPECT_EQ(application()->mSessionType, SESSIONTYPE_RHYTHM);
    EXPECT_EQ(application()->mSessionNumber, 2);
}

// Four lessons or fewer keep the arrows faded out; B goes back to the kinds, and B again to the
// world map.
TEST_F(HSTrainingRowsTest, BGoesBackToTheKinds)
{
    profile()->mLastSpinLesson = 28;
    openkind(1);
    EXPECT_EQ(menu->mCurrentKind, SESSIONTYPE_SPIN);
    EXPECT_EQ(rowids(menu->mRows, 4), (std::vector<std::string>{"SPIN___1", "SPIN___2", "SPIN___3", "SPIN___4"}));
    for (int i = 0; i < 4; i++)
        EXPECT_TRUE(menu->mRows[i]->IsVisible()) << i;
    EXPECT_FALSE(menu->mRows[4]->IsVisible());
    EXPECT_EQ(menu->mArrows[0]->GetAlpha(), 0);
    frames(1);
    EXPECT_FALSE(menu->mArrows[1]->IsEnabled());
    release(HFInput::WPAD_B);
    EXPECT_EQ(menu->mPhase, TRAININGMENU_LEAVE_LESSONS);
    ASSERT_TRUE(until(TRAININGMENU_IDLE));
    EXPECT_TRUE(menu->mKindsShown);
    EXPECT_EQ(menu->mLessonOffset, 0);
    EXPECT_EQ(rowids(menu->mRows, 3), (std::vector<std::string>{"RYTHMTRA", "SPINTRAI", "BALANCET"}));
    EXPECT_TRUE(menu->mRows[1]->IsVisible());
    EXPECT_FALSE(menu->mRows[2]->IsVisible());
    EXPECT_FALSE(quitasked());
    release(HFInput::WPAD_B);
    frames(3);
    EXPECT_EQ(application()->mGameState, GAMESTATE_WORLD_MAP);
}

// The newest lesson of a kind marked new carries the new label and the flashing frame; starting it
// clears the mark, starting an older one does not. A lesson short of its required medal flashes,
// one never played too when a medal is required; in the kinds, the kind of such a last lesson.
TEST_F(HSTrainingRowsTest, NewAndUnfinishedLessonsAreMarked)
{
    for (int started : {1, 3}) {
        SCOPED_TRACE(started);
        remake();
        profile()->mLastRhythmLesson = 3;
        profile()->mNewLesson[SESSIONTYPE_RHYTHM] = 1;
        profile()->mBestScores[1] = 70.0f; // silver
        profile()->mBestScores[2] = 80.0f; // gold
        Medal* required = zt_singleton<HSWalkthroughManager>::getinstance()->mMedalRequirements;
        required[1] = MEDAL_GOLD;
        required[2] = MEDAL_BRONZE;
        required[3] = MEDAL_BRONZE;
        openidle();
        EXPECT_NE(menu->mRows[0]->mLabelAddon, nullptr);
        EXPECT_NE(menu->mRows[0]->mFlashingSprite, nullptr);
        press(menu->mRows[0]);
        ASSERT_TRUE(until(TRAININGMENU_IDLE));
        EXPECT_EQ(menu->mRows[0]->mLabelAddon, nullptr);
        EXPECT_NE(menu->mRows[0]->mFlashingSprite, nullptr);
        EXPECT_EQ(menu->mRows[1]->mFlashingSprite, nullptr);
        EXPECT_NE(menu->mRows[2]->mLabelAddon, nullptr);
        EXPECT_NE(menu->mRows[2]->mFlashingSprite, nullptr);
        press(menu->mRows[started - 1]);
        EXPECT_EQ(menu->mLessonNumber, started);
        EXPECT_EQ(profile()->mNewLesson[SESSIONTYPE_RHYTHM], started == 3 ? 0 : 1);
    }
}

} // namespace
