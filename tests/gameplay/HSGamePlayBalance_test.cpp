// The balance exercise: a lesson played on the Balance Board and with the remote, its focus
// score and feedback, the lean's pointer and animations, the finesse hold of the countdown, and
// a dancer without actor.
#include "game/gameplay/HSGamePlayBalance.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "game/gameplay/HSGamePlayNodeSpin.hpp"
#include "tests/gameplay/zt_focustest.hpp"

namespace {

// Plays the balance exercise frame by frame on a fixture that owns one lesson node and one
// exercise. A test calls start() to build and activate both, then steps frames until the main
// state, feeding in board weights or remote tilt. It then reads the exercise's fields and the
// score kept in the shared session. Board runs also need setupboard() between start() and the
// first weight, and play() carries them to the end. Tests of the pointer and the poses skip the
// input and set the lean by hand.
class HSGamePlayBalanceTest : public ZtFocusTest
{
protected:
    // The base set-up has to run first, because the session is written to straight after it.
    void SetUp() override
    {
        ZtFocusTest::SetUp();
        session->mSessionType = SESSIONTYPE_BALANCE;
        session->mSessionNumber = 1;
    }
    // The exercise holds a pointer to the node it was initialised with, so it goes before the
    // node, and both go before the base takes down the session around them.
    void TearDown() override
    {
        gameplay.reset();
        node.reset();
        ZtFocusTest::TearDown();
    }

    // Balance lesson 1: two large zones in the middle of the gauge, each held for the time.
    void start(float successTime, float duration)
    {
        // The configuration takes text, so 0.3 becomes "0.300000"; both zones share this one
        // value.
        const std::string t = std::to_string(successTime);
        node.reset(ZtFocusTest::node<HSGamePlayNodeBalance>(
            "Balance", {{"Balance1_Duration", std::to_string(duration)}, {"Balance1_SuccessCount", "2"},
                        {"Balance1_SuccessTime1", t}, {"Balance1_Size1", "Large"}, {"Balance1_AnglePosition1", "0"},
                        {"Balance1_SuccessTime2", t}, {"Balance1_Size2", "Large"}, {"Balance1_AnglePosition2", "0"},
                        {"Balance1_CameraDir", "1"}}));
        gameplay = std::make_unique<HSGamePlayBalance>();
        // A fatal assertion needs a void function, so a refused Init leaves here before Activate
        // without returning a result to the caller.
        ASSERT_EQ(gameplay->Init(node.get()), 1);
        gameplay->Activate();
    }

    // Plays until the exercise is finished, ending each pose as the dancer's actor would; at
    // the end the player steps off the board and presses A, as its message asks.
    bool play()
    {
        // Counts only the frames that show the step-off message, so A is pressed on the first of
        // them, released on the second, and so on. Each press is then a fresh one; a button merely
        // held down would give a single press.
        int count = 0;
        return frames(*gameplay, [&] {
            if (gameplay->mSuccessPlaying)
                endanim();
            if (HNBalanceBoard::GetCurrentBalanceBoardMessage() == BB_MESSAGE_STEP_OFF) {
                board(0.0f, 0.0f);
                remote({count++ % 2 == 0 ? "remote0 press a" : "remote0 release a"});
            }
            return gameplay->mIsFinished;
        });
    }

    // The board's set-up walk once the exercise has started the board: on, A, zero setting.
    void setupboard()
    {
        // The board must be active before it is connected, and A is held over one full frame so
        // that the exercise sees the press before the release. The walk ends with the board
        // waiting for the player to step on, so the caller puts the weight on next.
        ASSERT_TRUE(frames(*gameplay, [] { return HNBalanceBoard::IsActive(); }));
        remote({"board connect"});
        frame(*gameplay);
        frame(*gameplay);
        remote({"remote0 press a"});
        frame(*gameplay);
        remote({"remote0 release a"});
        ASSERT_TRUE(frames(*gameplay, [] { return HNBalanceBoard::mUpdateLastStatus == HNBalanceBoard::StepOnUpdate; }));
    }

    std::unique_ptr<HSGamePlayNodeBalance> node;
    std::unique_ptr<HSGamePlayBalance> gameplay;
};

TEST_F(HSGamePlayBalanceTest, ALessonOnTheBoardWinsItsZonesByTheWeightOnEachFoot)
{
    // Balanced feet hold the lean in the middle zones; the whole weight on one foot tips the
    // dancer out of them before their time.
    const struct
    {
        float left, right, successTime;
        int successes;
        FeedBackValue feedback;
        // Winning neither zone still leaves a score: 100 x 0.25 / 1.2, about 20.8, although the
        // feedback word is none.
        float finalScore;
    } cases[] = {{30.0f, 30.0f, 0.3f, 2, FeedBack_Perfect, 100.0f}, {60.0f, 0.0f, 3.0f, 0, FeedBack_None, 100.0f * 0.25f / 1.2f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        // Init adds an entry to the session's score, so without this reset the second case would
        // find two entries where one is expected.
        session->mScore.Reset();
        // The board is released and created anew so that the second case goes through the whole
        // set-up again instead of starting from the first case's finished board.
        HNBalanceBoard::release();
        host_pad_init();
        HNBalanceBoard::create();
        app->mUseBalanceBoard = 1;
        start(c.successTime, 4.0f);
        setupboard();
        // Even weight brings both cases into the main state alike; the weight under test is
        // applied only after that.
        board(30.0f, 30.0f);
        ASSERT_TRUE(frames(*gameplay, [&] { return gameplay->mState == HSGamePlayBalance::BALANCE_STATE_MAIN; }));
        EXPECT_TRUE(HNBalanceBoard::IsBalancing());
        board(c.left, c.right);
        EXPECT_TRUE(play());
        EXPECT_EQ(gameplay->mSuccesses, c.successes);
        EXPECT_EQ(gameplay->mTextFeedback.mValue, c.feedback);
        ASSERT_EQ(session->mScore.mBalanceScores.size(), 1u);
        EXPECT_EQ(session->mScore.mBalanceScores[0].mTarget, 2u);
        EXPECT_EQ(session->mScore.mBalanceScores[0].mAchieved, static_cast<uint32_t>(c.successes));
        EXPECT_FLOAT_EQ(session->mScore.CalculateFinalScore(), c.finalScore);
        EXPECT_EQ(gameplay->mSuccessIcons[0].GetAlpha(), c.successes > 0 ? 255 : 100);
    }
}

TEST_F(HSGamePlayBalanceTest, TheRemoteTiltsTheDancerTowardItsSide)
{
    // A remote tilted to one side leans the dancer that way, the other side the other way; the
    // tilt follows the remote's sideways tilt, smoothed over the frames.
    float tilts[2] = {0.0f, 0.0f};
    int leans[2] = {0, 0};
    for (int side = 0; side < 2; side++) {
        // The 5 s hold and 10 s lesson leave ample time, so no zone is won and the lesson does not
        // end while the tilt settles.
        start(5.0f, 10.0f);
        ASSERT_TRUE(frames(*gameplay, [&] { return gameplay->mState == HSGamePlayBalance::BALANCE_STATE_MAIN; }));
        remote({side == 0 ? "remote0 accel 0.8 0 1" : "remote0 accel -0.8 0 1"});
        // The tilt is smoothed, so it needs several frames to come within 0.1 of its final value,
        // 150 x 0.8 / 0.95, about 126.3.
        for (int i = 0; i < 12; i++)
            frame(*gameplay);
        tilts[side] = gameplay->mTilt;
        leans[side] = gameplay->mLean;
    }
    EXPECT_NEAR(tilts[0], -tilts[1], 0.1f);
    EXPECT_NEAR(std::fabs(tilts[0]), 150.0f * 0.8f / 0.95f, 0.1f);
    // A negative product proves opposite signs and also that neither lean is zero; the next check
    // ties the sign of the lean to that of the tilt.
    EXPECT_LT(leans[0] * leans[1], 0);
    EXPECT_GT(tilts[0] * static_cast<float>(leans[0]), 0.0f);
}

TEST_F(HSGamePlayBalanceTest, APauseFreezesTheBalanceAndTheCameraButNotTheRhythmMusic)
{
    playrhythmmusic();
    start(5.0f, 10.0f);
    EXPECT_FALSE(rhythmmusicpaused());
    ASSERT_TRUE(frames(*gameplay, [&] { return gameplay->mState == HSGamePlayBalance::BALANCE_STATE_MAIN; }));
    remote({"remote0 accel 0.8 0 1"});
    frame(*gameplay);
    frame(*gameplay);
    const int lean = gameplay->mLean;
    const float clock = gameplay->mImpulseClock;
    // The origin serves as a marker: a camera update would overwrite it, so finding it intact
    // after ten paused frames shows that the camera stood still, and losing it on the first frame
    // after the pause shows that it moves again.
    camera->mPosition = zt_vector3d(0.0f, 0.0f, 0.0f);
    app->mIsSoftPaused = 1;
    for (int i = 0; i < 10; i++)
        frame(*gameplay);
    EXPECT_EQ(gameplay->mLean, lean);
    EXPECT_EQ(gameplay->mImpulseClock, clock);
    EXPECT_EQ(camera->mPosition, zt_vector3d(0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(rhythmmusicpaused());
    app->mIsSoftPaused = 0;
    frame(*gameplay);
    EXPECT_NE(gameplay->mLean, lean);
    EXPECT_FALSE(camera->mPosition == zt_vector3d(0.0f, 0.0f, 0.0f));
}

TEST_F(HSGamePlayBalanceTest, ThePointerFadesOnlyInsideTheMarginOfTheZoneEdges)
{
    start(1.0f, 10.0f);
    // Large zone at 0: edges at -342 and 342 on the gauge, a margin of 68.
    const struct
    {
        int lean, alpha;
        bool visible;
    } cases[] = {{0, 255, true},   {685, 255, true},  {-685, 255, true}, {601, 206, true},
                 {761, 56, true},  {-761, 56, true},  {841, 0, false},   {-1365, 0, false}};
    for (const auto& c : cases) {
        // The lean is set directly and only the cursor is updated, since a whole frame could
        // compute a new lean from the input.
        gameplay->mLean = c.lean;
        gameplay->UpdateBalanceCursor();
        EXPECT_EQ(gameplay->mPointer.GetAlpha(), c.alpha) << c.lean;
        EXPECT_EQ(gameplay->mPointer.mVisible, c.visible) << c.lean;
    }
}

TEST_F(HSGamePlayBalanceTest, TheDancerTakesThePoseOfHerLean)
{
    start(1.0f, 10.0f);
    // Negative leans take the back poses and positive ones the front poses. The idle poses belong
    // to the far ends: 1100 still plays the 30 degree move, 1360 its idle. The exact switching
    // points between the listed leans are not pinned down here.
    const struct
    {
        int lean;
        const char* animation;
    } cases[] = {{0, "tnz_balance_middle"},       {-500, "tnz_balance_back15"},
                 {-1100, "tnz_balance_back30"},   {-1365, "tnz_balance_back30idle"},
                 {500, "tnz_balance_front15"},    {1100, "tnz_balance_front30"},
                 {1360, "tnz_balance_front30idle"}};
    for (const auto& c : cases) {
        gameplay->mLean = c.lean;
        gameplay->UpdateAnim();
        EXPECT_EQ(playing(dancer()), c.animation) << c.lean;
        EXPECT_TRUE(dancer()->mLooping);
    }
}

TEST_F(HSGamePlayBalanceTest, FinesseHoldsTheCountdownAndItsEndStartsItAgain)
{
    start(5.0f, 10.0f);
    ASSERT_TRUE(frames(*gameplay, [&] { return gameplay->mState == HSGamePlayBalance::BALANCE_STATE_MAIN; }));
    frame(*gameplay);
    const float before = gameplay->mBigCountDown.mTimer.GetTime();
    session->mFinesseActive = true;
    for (int i = 0; i < 20; i++)
        frame(*gameplay);
    EXPECT_TRUE(gameplay->mCountDownHeld);
    // Of the 20 frames only one reaches the timer, as the hold lets the first frame's time
    // through; kFrame is in milliseconds and the timer in seconds.
    EXPECT_FLOAT_EQ(gameplay->mBigCountDown.mTimer.GetTime(), before + kFrame / 1000.0f);
    session->mFinesseActive = false;
    for (int i = 0; i < 10; i++)
        frame(*gameplay);
    EXPECT_FALSE(gameplay->mCountDownHeld);
    // The ten frames after the hold must bring the timer more than 0.15 s past the first reading,
    // which a countdown still held at one frame's gain would not reach.
    EXPECT_GT(gameplay->mBigCountDown.mTimer.GetTime(), before + 0.15f);
}

TEST_F(HSGamePlayBalanceTest, ADancerWithoutActorDoesNotHoldTheExerciseUp)
{
    // The configuration names a model that this test does not write, which leaves the new dancer
    // with a null actor; the assertion below makes sure of that before the lesson starts.
    disc.write("character.cfg", Line("Name", "Tanzelle") + Line("Model", "models/missing.mdl"));
    delete session->mTanzeline;
    session->mTanzeline = new HSTanzelineEntity;
    session->mTanzeline->Create("character.cfg", "path.cfg");
    ASSERT_EQ(dancer()->mActor, nullptr);
    start(0.3f, 4.0f);
    // Plain frames are used instead of play(), because play() would end the success poses itself
    // and hide an exercise stuck waiting for an actor's animation.
    EXPECT_TRUE(frames(*gameplay, [&] { return gameplay->mIsFinished; }));
    EXPECT_EQ(gameplay->mSuccesses, 2);
}

TEST_F(HSGamePlayBalanceTest, OnlyABalanceNodeOfASessionWithADancerIsPlayed)
{
    HSGamePlayNodeSpin spin;
    spin.mType = GAMEPLAY_SPIN;
    HSGamePlayBalance onSpin;
    EXPECT_EQ(onSpin.Init(&spin), 0);
    start(1.0f, 4.0f);
    delete session->mTanzeline;
    // The pointer is cleared after the delete so that the next Init sees a session without a
    // dancer rather than a dangling one.
    session->mTanzeline = nullptr;
    HSGamePlayBalance withoutDancer;
    EXPECT_EQ(withoutDancer.Init(node.get()), 0);
    // Each initialised exercise has its entry in the score, played or not.
    EXPECT_EQ(session->mScore.mBalanceScores.size(), 3u);
}

// The function is static and works from its two numbers, so no fixture or session is needed.
TEST(HSGamePlayBalanceFeedback, TheShareOfSuccessesGivesTheWord)
{
    // The word follows the share, not the count: one success is good out of 2 but only OK out of
    // 10. A target of 0 gives none, so an empty lesson has a defined result.
    const struct
    {
        int won, target;
        FeedBackValue value;
    } cases[] = {{2, 2, FeedBack_Perfect}, {3, 4, FeedBack_Excellent}, {1, 2, FeedBack_Good},
                 {1, 10, FeedBack_OK},     {0, 2, FeedBack_None},      {0, 0, FeedBack_None}};
    for (const auto& c : cases)
        EXPECT_EQ(HSGamePlayBalance::GetFeedbackValue(c.won, c.target), c.value) << c.won << "/" << c.target;
}

} // namespace
