// The motion prompter: the row's layout, the three phases of a transition with its tint and
// sound, transitions played one after the other, blinking, and rows without gestures.
#include <gtest/gtest.h>

#include <string>

#include "game/framework/HNUtils.hpp"
#include "game/gameplay/HSMotionPrompter.hpp"
#include "tests/gameplay/zt_gameplaytest.hpp"

namespace {

class HSMotionPrompterTest : public ZtGameplayTest
{
protected:
    void SetUp() override
    {
        ZtGameplayTest::SetUp();
        addsprite("WiiMotionPattern_Up", 256.0f, 0.0f, 0.0f, 64.0f, 32.0f);
        addsprite("WiiMotionPattern_Circle", 256.0f, 0.0f, 0.0f, 40.0f, 40.0f);
        addsprite("WiiMotionPattern_Down", 256.0f, 0.0f, 0.0f, 80.0f, 20.0f);
        addsprite("WiiMotionPatternBox", 256.0f, 0.0f, 0.0f, 48.0f, 48.0f);
        output().clear();
    }

    static RecognizerMotionSequence sequence(std::initializer_list<const char*> names)
    {
        RecognizerMotionSequence s;
        for (const char* name : names)
            s.mMotions[s.mMotionCount++] = name;
        return s;
    }
    // One frame at that transition clock.
    static void at(HSMotionPrompter& prompter, float clock)
    {
        prompter.mTransitionTimer.SetTime(clock);
        prompter.Render();
    }
    // Frames of 50 ms until the transition timer stops; false when it still runs after 5 s.
    static bool playtransition(HSMotionPrompter& prompter)
    {
        prompter.Render();
        for (int i = 1; i <= 100 && prompter.mTransitionTimer.mRunning; i++)
            at(prompter, 0.05f * static_cast<float>(i));
        return !prompter.mTransitionTimer.mRunning;
    }
    static float width(float pixels) { return HNUtils::GetLqdSizeFromRealWidth(pixels); }
    static HFSprite* sprite(const char* name) { return HFSpriteSetManager::getinstance()->GetSprite(name); }
};

// Each pattern's centre lies half its width, a 10-pixel gap and half the next width from the
// one before; the spares and boxes at 0.45.
TEST_F(HSMotionPrompterTest, RowLayout)
{
    HSMotionPrompter prompter;
    prompter.LoadSequence(sequence({"Up", "Circle", "Down"}));
    ASSERT_EQ(prompter.mPatterns.size(), 3u);
    ASSERT_EQ(prompter.mBoxes.size(), 2u);
    const HNPicture* p = prompter.mPatterns.data();
    EXPECT_EQ(p[0].GetSprite(), sprite("WiiMotionPattern_Up"));
    EXPECT_EQ(p[2].GetSprite(), sprite("WiiMotionPattern_Down"));
    EXPECT_EQ(prompter.mBoxes[0].GetSprite(), sprite("WiiMotionPatternBox"));
    EXPECT_EQ(p[0].GetScale(), 1.0f);
    EXPECT_EQ(p[0].GetAlpha(), 255);
    EXPECT_FLOAT_EQ(p[0].GetCenterPosition().x, 128.0f);
    EXPECT_FLOAT_EQ(p[0].GetCenterPosition().y, 128.0f);
    const float x1 = 128.0f + width(64.0f) / 2 + width(10.0f) + 0.45f * width(40.0f) / 2;
    const float x2 = x1 + 0.45f * width(40.0f) / 2 + width(10.0f) + 0.45f * width(80.0f) / 2;
    EXPECT_NEAR(p[1].GetCenterPosition().x, x1, 1e-3);
    EXPECT_NEAR(p[2].GetCenterPosition().x, x2, 1e-3);
    for (int k = 0; k < 2; k++) {
        SCOPED_TRACE(k);
        EXPECT_FLOAT_EQ(p[k + 1].GetCenterPosition().y, 140.0f);
        EXPECT_FLOAT_EQ(p[k + 1].GetScale(), 0.45f);
        EXPECT_NEAR(prompter.mBoxes[k].GetCenterPosition().x, p[k + 1].GetCenterPosition().x, 1e-3);
        EXPECT_NEAR(prompter.mBoxes[k].GetCenterPosition().y, 140.0f, 1e-3);
        EXPECT_FLOAT_EQ(prompter.mBoxes[k].GetScale(), 0.45f);
    }
}

// A missed gesture swells red and fades while the rest of the row shrinks from t = 0.7, shifts
// one place and grows back.
TEST_F(HSMotionPrompterTest, TransitionPhases)
{
    HSMotionPrompter prompter;
    prompter.LoadSequence(sequence({"Up", "Circle", "Down"}));
    const zt_vector2d spare = prompter.mPatterns[1].GetCenterPosition();
    prompter.mMissed = true;
    prompter.mPendingTransitions = 1;
    prompter.Render();
    ASSERT_TRUE(prompter.mTransitionTimer.mRunning);
    EXPECT_TRUE(prompter.mPhase1);
    EXPECT_EQ(prompter.mPendingTransitions, 0);

    at(prompter, 0.15f);
    const HNPicture& finished = prompter.mPatterns[0];
    EXPECT_NEAR(finished.GetScale(), 1.1f, 1e-5);
    EXPECT_EQ(finished.GetAlpha(), 127);
    EXPECT_TRUE(played("mec_focus_bad"));
    EXPECT_FALSE(played("mec_focus_good"));
    EXPECT_FALSE(prompter.mMissed);
    EXPECT_FALSE(prompter.mPhase2);

    at(prompter, 0.24f);
    EXPECT_TRUE(prompter.mPhase2);
    EXPECT_EQ(prompter.mPhase2Start, 0.24f);
    at(prompter, 0.365f);
    EXPECT_FALSE(prompter.mPhase1);
    EXPECT_NEAR(prompter.mPatterns[1].GetScale(), 0.225f, 1e-5);
    EXPECT_EQ(prompter.mPatterns[2].GetAlpha(), 63);
    EXPECT_EQ(prompter.mBoxes[1].GetAlpha(), 63);
    at(prompter, 0.45f);
    EXPECT_EQ(prompter.mBoxes[0].GetAlpha(), 0) << "clamped, not negative";

    at(prompter, 0.5f);
    ASSERT_EQ(prompter.mPatterns.size(), 2u);
    ASSERT_EQ(prompter.mBoxes.size(), 1u);
    EXPECT_EQ(prompter.mPatterns[0].GetSprite(), sprite("WiiMotionPattern_Circle"));
    EXPECT_FLOAT_EQ(prompter.mPatterns[0].GetCenterPosition().x, 128.0f);
    EXPECT_FLOAT_EQ(prompter.mPatterns[0].GetCenterPosition().y, 128.0f);
    EXPECT_NEAR(prompter.mPatterns[1].GetCenterPosition().x, spare.x, 1e-3) << "in the place Circle left";
    EXPECT_NEAR(prompter.mBoxes[0].GetCenterPosition().x, spare.x, 1e-3);
    EXPECT_TRUE(prompter.mPhase3);

    at(prompter, 0.625f);
    EXPECT_NEAR(prompter.mPatterns[0].GetScale(), 0.5f, 1e-5);
    EXPECT_NEAR(prompter.mPatterns[1].GetScale(), 0.225f, 1e-5);
    EXPECT_EQ(prompter.mPatterns[0].GetAlpha(), 191);
    EXPECT_EQ(prompter.mBoxes[0].GetAlpha(), 191);

    at(prompter, 0.76f);
    EXPECT_FALSE(prompter.mTransitionTimer.mRunning);
    EXPECT_FALSE(prompter.mPhase3);
    EXPECT_EQ(prompter.mPatterns[0].GetScale(), 1.0f);
    EXPECT_EQ(prompter.mPatterns[0].GetAlpha(), 255);
    const float x1 = 128.0f + width(40.0f) / 2 + width(10.0f) + prompter.mPatterns[1].GetWidth() / 2;
    EXPECT_NEAR(prompter.mPatterns[1].GetCenterPosition().x, x1, 1e-3);
    EXPECT_NEAR(prompter.mBoxes[0].GetCenterPosition().x, x1, 1e-3);
}

// Two pending transitions play one after the other; the last gesture's leaves an empty row
// that draws nothing.
TEST_F(HSMotionPrompterTest, PendingTransitionsEmptyTheRow)
{
    HSMotionPrompter prompter;
    prompter.LoadSequence(sequence({"Up", "Circle"}));
    prompter.mPendingTransitions = 2;
    ASSERT_TRUE(playtransition(prompter));
    EXPECT_TRUE(played("mec_focus_good"));
    ASSERT_EQ(prompter.mPatterns.size(), 1u);
    EXPECT_TRUE(prompter.mBoxes.empty());
    EXPECT_EQ(prompter.mPendingTransitions, 1);
    ASSERT_TRUE(playtransition(prompter));
    EXPECT_TRUE(prompter.mPatterns.empty());
    EXPECT_EQ(prompter.mPendingTransitions, 0);
    EXPECT_FALSE(prompter.mPhase1 || prompter.mPhase2 || prompter.mPhase3);
    EXPECT_TRUE(drawn(prompter).vertices.empty());
}

// A frame long enough to pass the whole swell still shows the outcome and still ends the
// transition.
TEST_F(HSMotionPrompterTest, ALongFrameDoesNotStallTheTransition)
{
    HSMotionPrompter prompter;
    prompter.LoadSequence(sequence({"Up", "Circle"}));
    prompter.mMissed = true;
    prompter.mPendingTransitions = 1;
    prompter.Render();
    at(prompter, 0.4f);
    EXPECT_TRUE(played("mec_focus_bad"));
    EXPECT_TRUE(prompter.mPhase2);
    at(prompter, 2.0f);
    at(prompter, 4.0f);
    EXPECT_FALSE(prompter.mTransitionTimer.mRunning);
    ASSERT_EQ(prompter.mPatterns.size(), 1u);
    EXPECT_EQ(prompter.mPatterns[0].GetSprite(), sprite("WiiMotionPattern_Circle"));
}

// At 10 per second the current gesture switches between 255 and 127 every 0.1 s of blink clock;
// turning the blink off leaves it as it is.
TEST_F(HSMotionPrompterTest, Blink)
{
    HSMotionPrompter prompter;
    prompter.LoadSequence(sequence({"Up", "Circle"}));
    prompter.BlinkCurrentMotion(true, 10.0f);
    ASSERT_TRUE(prompter.IsBlinking());
    const struct
    {
        float clock;
        int alpha;
    } steps[] = {{0.01f, 127}, {0.05f, 127}, {0.12f, 255}, {0.2f, 255}, {0.23f, 127}, {0.5f, 255}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.clock);
        prompter.mBlinkTimer.SetTime(s.clock);
        prompter.Render();
        EXPECT_EQ(prompter.mPatterns[0].GetAlpha(), s.alpha);
        EXPECT_EQ(prompter.mPatterns[1].GetAlpha(), 255);
    }
    prompter.BlinkCurrentMotion(false, 10.0f);
    EXPECT_FALSE(prompter.IsBlinking());
    prompter.mBlinkTimer.SetTime(1.0f);
    prompter.Render();
    EXPECT_EQ(prompter.mPatterns[0].GetAlpha(), 255);
}

// A sequence without gestures gives no row: nothing is placed, drawn, blinked or animated, and a
// row emptied during a transition ends it.
TEST_F(HSMotionPrompterTest, SequenceWithoutGestures)
{
    HSMotionPrompter prompter;
    prompter.LoadSequence(RecognizerMotionSequence());
    EXPECT_TRUE(prompter.mPatterns.empty());
    EXPECT_TRUE(prompter.mBoxes.empty());
    prompter.mPendingTransitions = 1;
    prompter.BlinkCurrentMotion(true, 10.0f);
    prompter.mBlinkTimer.SetTime(0.5f);
    EXPECT_TRUE(drawn(prompter).vertices.empty());
    EXPECT_FALSE(prompter.mTransitionTimer.mRunning);
    EXPECT_EQ(prompter.mPendingTransitions, 1);

    prompter.LoadSequence(sequence({"Up"}));
    prompter.Render();
    ASSERT_TRUE(prompter.mTransitionTimer.mRunning);
    prompter.LoadSequence(RecognizerMotionSequence());
    at(prompter, 0.1f);
    EXPECT_FALSE(prompter.mTransitionTimer.mRunning);
    EXPECT_FALSE(prompter.mPhase1);
    EXPECT_FALSE(played("mec_focus_good"));
}

} // namespace
