// The rating text feedback: the word by feedback value, its phases (swell and rise, wobble, hold,
// fade) stepped by the frame time, standing still while the game is paused, and the three
// confetti showers coloured by the value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_sysfield.hpp"
#include "game/framework/HFApp.hpp"
#include "game/framework/HNParticle2dEmitter.hpp"
#include "game/framework/HNParticle2dManager.hpp"
#include "game/gameplay/HSTextFeedback.hpp"
#include "tests/gameplay/zt_gameplaytest.hpp"

namespace {
constexpr float kS = 22.5f; // the standard character height

// Reads the emitters the particle manager holds.
struct zt_emitterprobe : HNParticle2dManager
{
    // The pointer to member is named through the derived class, which gives access to a member the
    // base does not offer publicly. Its type still belongs to the base, so it applies to a plain
    // HNParticle2dManager without a cast. The result is a reference to the manager's own list, so
    // emitters added later show up in it.
    static std::vector<HNParticle2dEmitter*>& of(HNParticle2dManager& manager)
    {
        return manager.*(&zt_emitterprobe::mEmitters);
    }
};

class HSTextFeedbackTest : public ZtGameplayTest
{
protected:
    // Renders (and so advances) the feedback over frames of the given milliseconds.
    static void frames(HSTextFeedback& feedback, int count, float milliseconds)
    {
        // The frame time has to be forced before the loop, because Render takes no time argument
        // and steps the effect by the timer's value.
        zt_sys::forcetimer(milliseconds);
        for (int i = 0; i < count; i++)
            feedback.Render();
    }
    // The list belongs to the one shared manager, so the counts of three in the tests hold only if
    // it starts each test without emitters.
    static std::vector<HNParticle2dEmitter*>& emitters()
    {
        return zt_emitterprobe::of(*zt_singleton<HNParticle2dManager>::getinstance());
    }
};

TEST_F(HSTextFeedbackTest, EachValueShowsItsWordInItsColourAndFont)
{
    struct tcase
    {
        FeedBackValue value;
        const char* id;
        const char* font;
        Color colour;
    };
    const tcase cases[] = {
        {FeedBack_Perfect, "FB_PERFE", "MusicalNoteTextMultiColorFeedbackFont", Color(255, 255, 255)},
        {FeedBack_Excellent, "FB_EXELE", "MusicalNoteTextFeedbackFont", Color(248, 118, 253)},
        {FeedBack_Good, "FB_GOOD_", "MusicalNoteTextFeedbackFont", Color(118, 250, 60)},
        {FeedBack_OK, "FB_OKAY_", "MusicalNoteTextFeedbackFont", Color(255, 251, 112)},
        {FeedBack_Discipline, "FB_DISCI", "MusicalNoteTextFeedbackFont", Color(84, 96, 243)},
        {FeedBack_Finesse, "FB_FINES", "MusicalNoteTextFeedbackFont", Color(243, 139, 222)},
    };
    for (const tcase& c : cases) {
        HSTextFeedback feedback;
        EXPECT_EQ(feedback.StartFeedbackEffect(c.value), 1);
        EXPECT_EQ(std::string(feedback.mTextID.getstrbuffer()), c.id);
        EXPECT_EQ(std::string(feedback.GetFontName()), c.font);
        const Color colour = feedback.GetColor();
        // Comparing the four channels as one vector makes a failure print the whole colour. The
        // 255 requires the word to be opaque from the start, while it is still growing.
        EXPECT_EQ((std::vector<int>{colour.red, colour.green, colour.blue, colour.alpha}),
                  (std::vector<int>{c.colour.red, c.colour.green, c.colour.blue, 255}))
            << c.id;
        EXPECT_TRUE(feedback.mActive && feedback.mGrowing && !feedback.mFinished);
    }
    EXPECT_TRUE(output().messagebox.empty());

    // An unknown value keeps the word that was there.
    HSTextFeedback feedback;
    feedback.StartFeedbackEffect(FeedBack_Good);
    // The cast makes a value outside the table above. It is started on the same object, so the
    // word left by FeedBack_Good can be seen to survive.
    feedback.StartFeedbackEffect(static_cast<FeedBackValue>(7));
    EXPECT_EQ(std::string(feedback.mTextID.getstrbuffer()), "FB_GOOD_");
    EXPECT_EQ(output().messagebox, std::vector<std::string>{"HSTextFeedback::InitFeedback:\n unknow feedBack value."});
}

TEST_F(HSTextFeedbackTest, TheWordSwellsRisesWobblesHoldsAndFades)
{
    HSTextFeedback feedback;
    feedback.StartFeedbackEffect(FeedBack_Excellent);
    const float startY = feedback.GetY();
    // The swell lasts 400 ms and follows the square root of the elapsed share: 100/400 gives 0.5,
    // so the size is 1 + 0.5 x 0.6 = 1.3 and the rise is 0.5 x 45 = 22.5.
    frames(feedback, 1, 100.0f); // sqrt(1/4): half way
    EXPECT_FLOAT_EQ(feedback.GetCurrentCharSize().y, 1.3f * kS);
    EXPECT_FLOAT_EQ(feedback.GetY(), startY - 22.5f);
    // The word widens as it swells, so its x must be worked out again from the current width to
    // stay centred on the 256-unit screen.
    EXPECT_FLOAT_EQ(feedback.GetX(), (256.0f - feedback.GetWidth()) * 0.5f);
    // The frame that reaches exactly 400 ms already sets the wobble going and creates the
    // emitters; no further frame is needed.
    frames(feedback, 3, 100.0f); // 400 ms: full size, confetti, wobble
    EXPECT_FLOAT_EQ(feedback.GetCurrentCharSize().y, 1.6f * kS);
    EXPECT_FLOAT_EQ(feedback.GetY(), startY - 45.0f);
    EXPECT_TRUE(feedback.mWobbling);
    EXPECT_EQ(emitters().size(), 3u);

    frames(feedback, 1, 125.0f); // the wobble's middle: its peak
    EXPECT_NEAR(feedback.GetCurrentCharSize().y, 1.7f * kS, 1e-3f);
    frames(feedback, 1, 125.0f);
    EXPECT_NEAR(feedback.GetCurrentCharSize().y, 1.6f * kS, 1e-3f);
    frames(feedback, 1, 10.0f); // past 250 ms: holding
    EXPECT_TRUE(feedback.mHolding && !feedback.mWobbling);
    // These frames add up to exactly 500 ms and the word still holds. The 10 ms frame that began
    // the hold is therefore not counted in it, and the limit must be passed, not just reached.
    frames(feedback, 5, 100.0f);
    EXPECT_TRUE(feedback.mHolding);
    EXPECT_EQ(feedback.GetColor().alpha, 255);
    frames(feedback, 1, 10.0f); // past 500 ms: fading
    EXPECT_TRUE(feedback.mFading);
    frames(feedback, 1, 100.0f);
    // The fade takes 400 ms: after 100 ms 255 x 0.75 = 191.25, cut to 191.
    EXPECT_EQ(feedback.GetColor().alpha, 191); // 255 x 3/4
    frames(feedback, 3, 100.0f);
    EXPECT_EQ(feedback.GetColor().alpha, 0);
    // Alpha 0 at exactly 400 ms does not end the effect; the next frame, past the limit, clears
    // mActive and sets mFinished.
    EXPECT_TRUE(feedback.mActive);
    frames(feedback, 1, 10.0f);
    EXPECT_TRUE(!feedback.mActive && feedback.mFinished);
    // An idle feedback does not move on.
    const int elapsed = feedback.mElapsed;
    frames(feedback, 2, 100.0f);
    EXPECT_EQ(feedback.mElapsed, elapsed);
}

TEST_F(HSTextFeedbackTest, APausedGameHoldsTheEffect)
{
    HSTextFeedback feedback;
    feedback.StartFeedbackEffect(FeedBack_OK);
    frames(feedback, 1, 100.0f);
    g_pApp->mIsSoftPaused = 1;
    // Render is still called during the pause, so the word stays on screen, but its 500 ms must
    // not count: they would carry the effect beyond the 400 ms swell.
    frames(feedback, 5, 100.0f);
    EXPECT_EQ(feedback.mElapsed, 100);
    EXPECT_FLOAT_EQ(feedback.GetCurrentCharSize().y, 1.3f * kS);
    g_pApp->mIsSoftPaused = 0;
    frames(feedback, 1, 100.0f);
    // The effect resumes from 100 ms and adds just the new frame, without catching up on the
    // paused time.
    EXPECT_EQ(feedback.mElapsed, 200);
}

TEST_F(HSTextFeedbackTest, ConfettiTakeTheValuesColours)
{
    HSTextFeedback feedback;
    ParticleDesc perfect;
    // The colours depend on the value passed in, so no effect has to be started first.
    feedback.SetParticlesColors(perfect, FeedBack_Perfect);
    EXPECT_TRUE(perfect.mRandomStartColor);
    EXPECT_TRUE(perfect.mStartColors.empty());

    ParticleDesc good;
    feedback.SetParticlesColors(good, FeedBack_Good);
    EXPECT_TRUE(good.mStartColorFromList && !good.mRandomStartColor);
    ASSERT_EQ(good.mStartColors.size(), 2u);
    EXPECT_EQ(good.mStartColors[0].mColor.green, 250);
    // 0.75 and 0.25 are exact in binary, so the weights can be compared without a tolerance.
    EXPECT_EQ(good.mStartColors[0].mWeight, 0.75f);
    EXPECT_EQ(good.mStartColors[1].mColor.blue, 255);
    EXPECT_EQ(good.mStartColors[1].mWeight, 0.25f);

    ParticleDesc none;
    // A value without confetti colours leaves the description as it was constructed. The single
    // message expected below also shows that the two earlier calls reported nothing.
    feedback.SetParticlesColors(none, FeedBack_None);
    EXPECT_TRUE(!none.mStartColorFromList && !none.mRandomStartColor && none.mStartColors.empty());
    EXPECT_EQ(output().messagebox,
              std::vector<std::string>{"HSTextFeedback::InitParticleEmitters:\n unknow feedBack value."});
}

TEST_F(HSTextFeedbackTest, ThreeBurstsLeaveTheWordAtItsLeftRightAndCentre)
{
    HSTextFeedback feedback;
    feedback.StartFeedbackEffect(FeedBack_Finesse);
    // Round sizes set by hand make the expected points easy to check: 10 %, 90 % and 50 % of 40
    // give 4, 36 and 20, and half of 10 gives 5.
    feedback.SetWidth(40.0f);
    feedback.SetHeight(10.0f);
    feedback.InitParticleEmitters();
    // An assertion that stops the test, since the loops below index three emitters.
    ASSERT_EQ(emitters().size(), 3u);
    const float x = feedback.GetX();
    const float y = feedback.GetY();
    const float xs[] = {x + 4.0f, x + 36.0f, x + 20.0f};
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(std::string(emitters()[i]->GetEmitterName().getstrbuffer()), "FeedbackEmitter");
        EXPECT_FLOAT_EQ(emitters()[i]->GetEmitterPosition().x, xs[i]) << i;
        EXPECT_FLOAT_EQ(emitters()[i]->GetEmitterPosition().y, y + 5.0f) << i;
    }
    // Each burst fires on its first update: 75, 75 and 30 confetti.
    zt_sys::forcetimer(10.0f);
    // Same order as the positions above: the left and right bursts have 75 each, the centre one
    // 30.
    const int counts[] = {75, 75, 30};
    for (int i = 0; i < 3; i++) {
        emitters()[i]->Update();
        EXPECT_EQ(emitters()[i]->GetParticleCount(), counts[i]) << i;
    }
}

} // namespace
