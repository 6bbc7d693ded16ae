// The move representation: fade-in, the frame order of each update method, the cross-fade, the
// fade-out of whichever frame shows most, replaying and switching sequences, short sequences,
// and drawing only without the Balance Board.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_sysfield.hpp"
#include "game/gameplay/HSMoveRepresentation.hpp"
#include "tests/gameplay/zt_gameplaytest.hpp"

namespace {

class HSMoveRepresentationTest : public ZtGameplayTest
{
protected:
    void SetUp() override
    {
        ZtGameplayTest::SetUp();
        // Frames of 1/16 s: the timer's times stay exact in binary.
        zt_sys::forcetimer(62.5f);
        for (int i = 1; i <= 11; i++)
            addsprite("SpinMove" + std::to_string(i), 256.0f, 0.0f, 0.0f, 16.0f, 16.0f);
        for (int i = 1; i <= 6; i++)
            addsprite("Right" + std::to_string(i), 256.0f, 0.0f, 0.0f, 16.0f, 16.0f);
        for (int i = 1; i <= 5; i++)
            addsprite("Left" + std::to_string(i), 256.0f, 0.0f, 0.0f, 16.0f, 16.0f);
        output().clear();
    }

    // One frame of the owner: the application advances the timer, then the owner updates.
    static void frame(HSMoveRepresentation& move)
    {
        move.mTimer.Update();
        move.Update();
    }
    // Frames until the fade-in is over.
    static void fadein(HSMoveRepresentation& move)
    {
        for (int i = 0; i < 100 && move.mState == HSMoveRepresentation::STATE_FADEIN; i++)
            frame(move);
        ASSERT_NE(move.mState, HSMoveRepresentation::STATE_FADEIN);
    }
    // One step at that time of the play clock.
    static void at(HSMoveRepresentation& move, float t)
    {
        move.mTimer.SetTime(t);
        move.Update();
    }
    // The number of the frame a picture shows (1 for the first), 0 for none.
    static int shown(const HSMoveRepresentation& move, const HNPicture& picture)
    {
        for (size_t i = 0; i < move.mFrames.size(); i++)
            if (picture.GetSprite() != nullptr && move.mFrames[i] == picture.GetSprite())
                return static_cast<int>(i) + 1;
        return 0;
    }
    static HSMoveRepresentation* make(int count, const char* name, UpdateMethod method)
    {
        auto* move = new HSMoveRepresentation(count, name, zt_vector2d(10.0f, 20.0f), method);
        move->Init();
        return move;
    }
};

// The fade-in shows frame 1 and starts its clock on its first step; past 0.4 s the play clock
// starts from 0.
TEST_F(HSMoveRepresentationTest, FadeIn)
{
    HSMoveRepresentation* move = make(5, "Left", UPDATE_CROSSFADE);
    EXPECT_EQ(shown(*move, move->mPictureA), 1);
    EXPECT_EQ(shown(*move, move->mPictureB), 2);
    EXPECT_EQ(move->mPictureA.GetAlpha(), 0);
    EXPECT_FLOAT_EQ(move->mPictureA.GetPosition().x, 10.0f);
    EXPECT_FLOAT_EQ(move->mPictureB.GetPosition().y, 20.0f);
    frame(*move);
    EXPECT_TRUE(move->mFadeInStarted);
    EXPECT_TRUE(move->mTimer.mRunning);
    EXPECT_EQ(move->mTimer.GetTime(), 0.0f);
    EXPECT_EQ(move->mPictureA.GetAlpha(), 0);
    const struct
    {
        float t;
        int alpha;
        int state;
    } steps[] = {{0.1f, 63, HSMoveRepresentation::STATE_FADEIN},
                 {0.25f, 159, HSMoveRepresentation::STATE_FADEIN},
                 {0.4f, 255, HSMoveRepresentation::STATE_FADEIN},
                 {0.45f, 255, HSMoveRepresentation::STATE_CROSSFADE}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.t);
        at(*move, s.t);
        EXPECT_EQ(move->mPictureA.GetAlpha(), s.alpha);
        EXPECT_EQ(move->mPictureB.GetAlpha(), 0);
        EXPECT_EQ(move->mState, s.state);
    }
    EXPECT_EQ(move->mTimer.GetTime(), 0.0f);
    EXPECT_TRUE(move->mTimer.mRunning);
    delete move;
}

// Frame order after the fade-in, one step a frame of 1/16 s: each step shows one frame more, so
// the shown frame lags behind the 20 per second of the clock instead of skipping. Backwards play
// starts by going back onto frame 1; forwards play, which starts from the frame a cross-fade
// would fade in, goes on from frame 3.
TEST_F(HSMoveRepresentationTest, FrameOrderByUpdateMethod)
{
    const struct
    {
        UpdateMethod method;
        int state;
        std::vector<int> frames;
    } cases[] = {
        {UPDATE_BACKWARD, HSMoveRepresentation::STATE_BACKWARD, {1, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 11, 10}},
        {static_cast<UpdateMethod>(7), HSMoveRepresentation::STATE_BACKWARD, {1, 11, 10}},
        {UPDATE_FORWARD, HSMoveRepresentation::STATE_FORWARD, {3, 4, 5, 6, 7, 8, 9, 10, 11, 1, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        HSMoveRepresentation* move = make(11, "SpinMove", c.method);
        fadein(*move);
        EXPECT_EQ(move->mState, c.state);
        EXPECT_EQ(shown(*move, move->mPictureA), 1);
        std::vector<int> frames;
        for (size_t i = 0; i < c.frames.size(); i++) {
            frame(*move);
            frames.push_back(shown(*move, move->mPictureA));
        }
        EXPECT_EQ(frames, c.frames);
        delete move;
    }
    // A step sooner than 0.05 s after the last frame change shows no new frame.
    HSMoveRepresentation* move = make(11, "SpinMove", UPDATE_BACKWARD);
    fadein(*move);
    for (float t : {0.03f, 0.05f})
        at(*move, t);
    EXPECT_EQ(move->mCurrentFrame, 1);
    at(*move, 0.051f);
    EXPECT_EQ(move->mCurrentFrame, 0);
    at(*move, 0.099f);
    EXPECT_EQ(move->mCurrentFrame, 0);
    delete move;
}

// Frame 1 fades into 2 during the first 0.6 s, is held, and from the next second 2 fades into 3;
// a late step moves on by one frame only.
TEST_F(HSMoveRepresentationTest, CrossFade)
{
    HSMoveRepresentation* move = make(5, "Left", UPDATE_CROSSFADE);
    fadein(*move);
    const struct
    {
        float t;
        int a, alphaA, b, alphaB;
    } steps[] = {{0.0f, 1, 255, 2, 0},    {0.25f, 1, 149, 2, 106}, {0.5f, 1, 43, 2, 212},   {0.75f, 1, 43, 2, 212},
                 {0.995f, 2, 255, 3, 0},  {1.25f, 2, 149, 3, 106}, {1.75f, 2, 149, 3, 106}, {4.25f, 3, 149, 4, 106},
                 {4.25f, 4, 149, 5, 106}, {4.25f, 5, 149, 1, 106}, {4.25f, 5, 149, 1, 106}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.t);
        at(*move, s.t);
        EXPECT_EQ(shown(*move, move->mPictureA), s.a);
        EXPECT_EQ(move->mPictureA.GetAlpha(), s.alphaA);
        EXPECT_EQ(shown(*move, move->mPictureB), s.b);
        EXPECT_EQ(move->mPictureB.GetAlpha(), s.alphaB);
    }
    delete move;
}

// The fade-out fades the frame that showed most (picture B's on equal alphas) from 255 to 0
// over 0.4 s on a clock started afresh.
TEST_F(HSMoveRepresentationTest, FadeOutKeepsTheFrameThatShowsMost)
{
    const struct
    {
        float t;
        int frame;
    } cases[] = {{0.25f, 1}, {0.5f, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        HSMoveRepresentation* move = make(5, "Left", UPDATE_CROSSFADE);
        fadein(*move);
        at(*move, c.t);
        move->ExitAndFadeOut();
        EXPECT_EQ(move->mState, HSMoveRepresentation::STATE_FADEOUT);
        EXPECT_EQ(move->mTimer.GetTime(), 0.0f);
        EXPECT_TRUE(move->mTimer.mRunning);
        EXPECT_EQ(shown(*move, move->mPictureA), c.frame);
        EXPECT_EQ(shown(*move, move->mPictureB), c.frame);
        for (const auto& [t, alpha] :
             std::vector<std::pair<float, int>>{{0.1f, 191}, {0.3f, 63}, {0.4f, 0}, {2.0f, 0}}) {
            at(*move, t);
            EXPECT_EQ(move->mPictureA.GetAlpha(), alpha) << t;
            EXPECT_EQ(move->mPictureB.GetAlpha(), alpha) << t;
        }
        delete move;
    }
    HSMoveRepresentation* move = make(5, "Left", UPDATE_CROSSFADE);
    move->mPictureA.SetAlpha(100);
    move->mPictureB.SetAlpha(100);
    move->PrepareFadeOut();
    EXPECT_EQ(shown(*move, move->mPictureA), 2);
    delete move;
}

// Init plays a finished run again from its fade-in; ReInit switches to another sequence and a
// missing frame sprite leaves a gap in it.
TEST_F(HSMoveRepresentationTest, ReplayAndSwitchSequence)
{
    HSMoveRepresentation* move = make(5, "Left", UPDATE_CROSSFADE);
    fadein(*move);
    at(*move, 1.25f);
    move->ExitAndFadeOut();
    at(*move, 1.0f);
    move->Init();
    EXPECT_EQ(move->mState, HSMoveRepresentation::STATE_FADEIN);
    EXPECT_FALSE(move->mFadeInStarted);
    EXPECT_EQ(move->mCrossFadeCounter, 1);
    EXPECT_EQ(shown(*move, move->mPictureA), 1);
    EXPECT_EQ(shown(*move, move->mPictureB), 2);
    fadein(*move);
    EXPECT_EQ(move->mState, HSMoveRepresentation::STATE_CROSSFADE);
    at(*move, 0.25f);
    EXPECT_EQ(shown(*move, move->mPictureA), 1);

    move->ReInit(6, "Right");
    ASSERT_EQ(move->mFrames.size(), 6u);
    EXPECT_EQ(move->mFrames[5], HFSpriteSetManager::getinstance()->GetSprite("Right6"));
    EXPECT_EQ(move->mState, HSMoveRepresentation::STATE_FADEIN);
    EXPECT_EQ(move->mPictureA.GetSprite(), HFSpriteSetManager::getinstance()->GetSprite("Right1"));
    EXPECT_EQ(move->mPictureA.GetAlpha(), 0);

    move->ReInit(7, "Right");
    EXPECT_EQ(move->mFrames[6], nullptr);
    delete move;
}

// A sequence of one frame shows that frame on both pictures and keeps it; an empty one shows
// nothing; neither reads past its frames.
TEST_F(HSMoveRepresentationTest, SequencesOfFewerThanTwoFrames)
{
    for (UpdateMethod method : {UPDATE_CROSSFADE, UPDATE_FORWARD, UPDATE_BACKWARD}) {
        SCOPED_TRACE(method);
        HSMoveRepresentation* one = make(1, "Left", method);
        EXPECT_EQ(shown(*one, one->mPictureA), 1);
        EXPECT_EQ(shown(*one, one->mPictureB), 1);
        fadein(*one);
        for (float t : {0.1f, 1.0f, 2.5f})
            at(*one, t);
        EXPECT_EQ(shown(*one, one->mPictureA), 1);
        delete one;

        HSMoveRepresentation* none = make(0, "Left", method);
        fadein(*none);
        for (float t : {0.1f, 1.0f, 2.5f})
            at(*none, t);
        none->ExitAndFadeOut();
        EXPECT_EQ(none->mPictureA.GetSprite(), nullptr);
        EXPECT_TRUE(drawn(*none).vertices.empty());
        delete none;
    }
}

// With the Balance-Board setting on nothing is drawn, while the animation still advances.
TEST_F(HSMoveRepresentationTest, NotDrawnWithTheBalanceBoard)
{
    HSMoveRepresentation* move = make(11, "SpinMove", UPDATE_BACKWARD);
    fadein(*move);
    EXPECT_FALSE(drawn(*move).vertices.empty());
    g_pApp->mUseBalanceBoard = 1;
    frame(*move);
    EXPECT_TRUE(drawn(*move).vertices.empty());
    frame(*move);
    EXPECT_EQ(shown(*move, move->mPictureA), 11);
    g_pApp->mUseBalanceBoard = 0;
    delete move;
}

} // namespace
