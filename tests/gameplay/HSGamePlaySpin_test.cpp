// The spin exercise: a lesson played by circles of the remote, with its focus score, feedback
// and stop; the turn rate and the speed it drives, the stumble, the last turn before the stop,
// the input that counts, and the finesse hold of the countdown.
#include "game/gameplay/HSGamePlaySpin.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "tests/gameplay/zt_focustest.hpp"

namespace {

class HSGamePlaySpinTest : public ZtFocusTest
{
protected:
    void SetUp() override
    {
        ZtFocusTest::SetUp();
        session->mSessionType = SESSIONTYPE_SPIN;
        session->mSessionNumber = 1;
    }
    void TearDown() override
    {
        gameplay.reset();
        node.reset();
        ZtFocusTest::TearDown();
    }

    // Spin lesson 1: a medium zone halfway down the gauge, then one at its top.
    void start(float gameTime)
    {
        node.reset(ZtFocusTest::node<HSGamePlayNodeSpin>(
            "Spin", {{"Spin1_GameTime", std::to_string(gameTime)}, {"Spin1_SuccessCount", "2"},
                     {"Spin1_SuccessTime1", "0.5"}, {"Spin1_Size1", "Medium"}, {"Spin1_Position1", "1.5"},
                     {"Spin1_SuccessTime2", "0.5"}, {"Spin1_Size2", "Medium"}, {"Spin1_Position2", "1.05"}}));
        gameplay = std::make_unique<HSGamePlaySpin>();
        ASSERT_EQ(gameplay->Init(node.get()), 1);
        gameplay->Activate();
    }

    // Past the camera's placement, the pointer on the balance point and A pressed.
    void grab()
    {
        ASSERT_TRUE(frames(*gameplay, [&] { return gameplay->mState == HSGamePlaySpin::SPIN_STATE_WAIT_GRAB; }));
        HFCursor::getinstance()->ForcePosition(gameplay->mBalancePoint.GetCenterPosition());
        remote({"remote0 press a"});
        ASSERT_TRUE(frames(*gameplay, [&] { return gameplay->mState == HSGamePlaySpin::SPIN_STATE_SPINNING; }, 3));
    }

    // One circle drawn with the remote, as its interpreter reports it.
    void circle() { gameplay->mCircleInterpreter->TriggerEvent(HNCircleInterpreter::CircleEvent(*gameplay->mCircleInterpreter)); }

    // A player who circles fast while the speed is under the zone, at the zone's pace inside it
    // and not at all above it, until the first turn is won; then lets the time run out.
    void circleoneturn(int frame)
    {
        if (gameplay->mTurnsWon > 0)
            return;
        const float y = gameplay->mSpeedPointer.GetCenterPosition().y;
        if (y > gameplay->mLowerStopper.GetCenterPosition().y) {
            if (frame % 4 == 0)
                circle();
        } else if (y > gameplay->mUpperStopper.GetCenterPosition().y && frame % 32 == 0) {
            circle();
        }
    }

    std::unique_ptr<HSGamePlayNodeSpin> node;
    std::unique_ptr<HSGamePlaySpin> gameplay;
};

TEST_F(HSGamePlaySpinTest, ALessonByCirclesWinsOneTurnOfTwoAndStopsWhereItStarted)
{
    playrhythmmusic();
    start(8.0f);
    grab();
    EXPECT_TRUE(rhythmmusicpaused());
    int count = 0;
    EXPECT_TRUE(frames(*gameplay, [&] {
        circleoneturn(count++);
        if (gameplay->mState == HSGamePlaySpin::SPIN_STATE_TURN_WON || gameplay->mState == HSGamePlaySpin::SPIN_STATE_END)
            endanim();
        return gameplay->mIsFinished;
    }));
    EXPECT_EQ(gameplay->mTurnsWon, 1);
    EXPECT_EQ(gameplay->mTurnIcons[0].GetAlpha(), 255);
    EXPECT_EQ(gameplay->mTurnIcons[1].GetAlpha(), 100);
    EXPECT_EQ(gameplay->mTextFeedback.mValue, FeedBack_Good);
    EXPECT_EQ(dancer()->mAngles[1] % 8192, 0);
    ASSERT_EQ(session->mScore.mSpinScores.size(), 1u);
    EXPECT_EQ(session->mScore.mSpinScores[0].mTarget, 2u);
    EXPECT_EQ(session->mScore.mSpinScores[0].mAchieved, 1u);
    // In a lesson of four perfect notes.
    session->mScore.mNoteCount = session->mScore.mPerfectCount = 4;
    EXPECT_NEAR(session->mScore.CalculateFinalScore(), 85.83f, 0.005f);
}

TEST_F(HSGamePlaySpinTest, TurnsFeedTheRateThatDrivesTheSpeed)
{
    start(30.0f);
    grab();
    // While the speed is low every turn pushes two full samples into the ring of three.
    const struct
    {
        int turns;
        float rate, acceleration; // per second
    } cases[] = {{1, 10.0f / 3.0f, 800.0f * 2.0f / 3.0f}, {2, 5.0f, 800.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.turns);
        gameplay->mSamples[0] = gameplay->mSamples[1] = gameplay->mSamples[2] = 0.0f;
        gameplay->mSampleIndex = 0;
        for (int i = 0; i < c.turns; i++) {
            circle();
            gameplay->UpdateCircleInputSpeed();
        }
        EXPECT_FLOAT_EQ(gameplay->mInputRate, c.rate);
        gameplay->mSpeed = 0.0f;
        gameplay->RotateTanzeline();
        EXPECT_NEAR(gameplay->mSpeed, c.acceleration * kFrame / 1000.0f, 0.01f);
    }
}

TEST_F(HSGamePlaySpinTest, WithoutTurnsTheWaitingDancerStaysStill)
{
    start(30.0f);
    ASSERT_TRUE(frames(*gameplay, [&] { return gameplay->mState == HSGamePlaySpin::SPIN_STATE_WAIT_GRAB; }));
    for (int i = 0; i < 50; i++)
        frame(*gameplay);
    EXPECT_EQ(gameplay->mSpeed, 0.0f);
    EXPECT_EQ(gameplay->mState, HSGamePlaySpin::SPIN_STATE_WAIT_GRAB);
}

TEST_F(HSGamePlaySpinTest, OnlyASpeedThatReachedTheBandStumbles)
{
    start(30.0f);
    const struct
    {
        float peak;
        bool stumbles;
    } cases[] = {{700.0f, true}, {640.0f, false}, {3600.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.peak);
        gameplay->mBandReached = gameplay->mLetGo = false;
        gameplay->mSpeed = c.peak;
        gameplay->CheckFailureThreshold();
        gameplay->mSpeed = 499.0f;
        gameplay->CheckFailureThreshold();
        EXPECT_EQ(gameplay->mLetGo, c.stumbles);
        EXPECT_EQ(playing(dancer()) == "tnz_spin_fail", c.stumbles);
        dancer()->PlayAnim("tnz_spin_idle", true, false);
    }
}

TEST_F(HSGamePlaySpinTest, AFastSpinNearTheStopMakesOneMoreTurn)
{
    start(30.0f);
    const struct
    {
        float speed;
        int remaining;
        bool another;
    } cases[] = {{1600.0f, 500, true}, {1400.0f, 500, false}, {1600.0f, 700, false}};
    for (const auto& c : cases) {
        gameplay->mSpeed = c.speed;
        gameplay->mYaw = static_cast<float>(8192 - c.remaining);
        ASSERT_EQ(gameplay->RemainingTurn(), c.remaining);
        gameplay->DecideIfAnotherTurnNeeded();
        EXPECT_EQ(gameplay->mAnotherTurn, c.another) << c.speed << " " << c.remaining;
    }
}

TEST_F(HSGamePlaySpinTest, TurnsCountFromTheInputInUseWhileSpinning)
{
    start(30.0f);
    const struct
    {
        bool boardOption, byBoard;
        int state;
        bool counted;
    } cases[] = {{false, false, HSGamePlaySpin::SPIN_STATE_SPINNING, true},
                 {false, true, HSGamePlaySpin::SPIN_STATE_SPINNING, false},
                 {true, true, HSGamePlaySpin::SPIN_STATE_IN_ZONE, true},
                 {true, false, HSGamePlaySpin::SPIN_STATE_IN_ZONE, false},
                 {false, false, HSGamePlaySpin::SPIN_STATE_WAIT_GRAB, false}};
    for (const auto& c : cases) {
        app->mUseBalanceBoard = c.boardOption ? 1 : 0;
        gameplay->mState = c.state;
        gameplay->mTurnSeen = false;
        if (c.byBoard)
            HSGamePlaySpin::HulaHoopCallback(gameplay.get());
        else
            circle();
        EXPECT_EQ(gameplay->mTurnSeen, c.counted) << c.boardOption << c.byBoard << c.state;
    }
}

TEST_F(HSGamePlaySpinTest, FinesseHoldsTheCountdownWhileThePlayerSpins)
{
    start(30.0f);
    grab();
    const float before = gameplay->mBigCountDown.mTimer.GetTime();
    session->mFinesseActive = true;
    for (int i = 0; i < 20; i++)
        frame(*gameplay);
    EXPECT_TRUE(gameplay->mCountDownHeld);
    EXPECT_LE(gameplay->mBigCountDown.mTimer.GetTime(), before + kFrame / 1000.0f + 1e-5f);
    session->mFinesseActive = false;
    for (int i = 0; i < 10; i++)
        frame(*gameplay);
    EXPECT_FALSE(gameplay->mCountDownHeld);
    EXPECT_GT(gameplay->mBigCountDown.mTimer.GetTime(), before + 0.15f);
}

} // namespace
