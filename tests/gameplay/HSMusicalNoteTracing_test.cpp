// The tracing note: the press on the note rates it by its time and starts the trace; holding A,
// the dots are collected strictly in order and the last one wins; letting go, straying 100 units
// from the line or running out of time fails it; the note blinks as its time runs out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/framework/HFCursor.hpp"
#include "game/framework/HNUtils.hpp"
#include "game/gameplay/HSMusicalNoteTracing.hpp"
#include "tests/gameplay/zt_explodingtest.hpp"

namespace {

class HSMusicalNoteTracingTest : public ZtExplodingTest
{
protected:
    // A quarter note (S 0, H 10, W 3) on (100, 100), to be traced along an arc to (160, 100) in
    // the given time.
    static HSMusicalNoteBaseDesc tracedesc(float duration)
    {
        HSMusicalNoteBaseDesc desc = quarter(Trajectory_FadeIn);
        desc.mNoteType = NOTE_TRACING;
        desc.mTracingEndPosition = {160.0f, 100.0f};
        desc.mTracingForm = TRACING_CURVE;
        desc.mTracingDuration = duration;
        return desc;
    }
    // The note with its hit window open.
    static void settle(HSMusicalNoteTracing& note, float duration = 10.0f)
    {
        HSMusicalNoteBaseDesc desc = tracedesc(duration);
        note.Init(desc);
        note.Update(6.1f);
        note.Update(7.01f);
        ASSERT_EQ(note.mCurrentProcess, HSMusicalNoteTracing::CP_Scaling);
    }
    static void point(zt_vector2d position) { HFCursor::getinstance()->ForcePosition(position); }
    // The A button pressed or released, read by frames until the change shows.
    static void button(const char* action)
    {
        zt_testremote::apply({(std::string("remote0 ") + action + " a").c_str()});
        const int edge = std::string(action) == "press" ? HFInput::PRESSED : HFInput::RELEASED;
        for (int i = 0; i < 3 && HNUtils::GetAButtonState() != edge; i++)
            zt_testremote::frame();
        ASSERT_EQ(HNUtils::GetAButtonState(), edge) << action;
    }
    // A pressed on the note at that time: the trace starts in that frame.
    static void press(HSMusicalNoteTracing& note, float time)
    {
        point(note.GetCenterPosition());
        button("press");
        note.OnEvent(PictureEvent_APressed, time);
        note.Update(time);
    }
    // One frame with A held and the pointer there.
    static void at(HSMusicalNoteTracing& note, float time, zt_vector2d pointer)
    {
        point(pointer);
        zt_testremote::frame();
        note.Update(time);
    }
    static zt_vector2d dot(const HSMusicalNoteTracing& note, size_t i)
    {
        return note.mCurve.mDots[i].GetCenterPosition();
    }
};

TEST_F(HSMusicalNoteTracingTest, ThePressOnTheNoteRatesItByItsTime)
{
    struct tcase
    {
        float press; // -1: never pressed
        NoteRating rating;
        int process;
    };
    // The rating counts 0.15 s of credit: f = (press - 7 + 0.15) / 3.
    const tcase cases[] = {
        {7.01f, NoteRating_OK, HSMusicalNoteTracing::CP_Tracing},
        {8.3f, NoteRating_Good, HSMusicalNoteTracing::CP_Tracing},
        {9.0f, NoteRating_Excellent, HSMusicalNoteTracing::CP_Tracing},
        {9.6f, NoteRating_Perfect, HSMusicalNoteTracing::CP_Tracing},
        {10.0f, NoteRating_Perfect, HSMusicalNoteTracing::CP_Tracing},
        {10.1f, NoteRating_Perfect, HSMusicalNoteTracing::CP_Tracing}, // late grace
        {-1.0f, NoteRating_Fail, HSMusicalNoteTracing::CP_Failing},
    };
    for (const tcase& c : cases) {
        HSMusicalNoteTracing note;
        settle(note);
        EXPECT_TRUE(note.IsEnable());
        if (c.press > 10.0f) {
            note.Update(10.05f);
            EXPECT_EQ(note.mCurrentProcess, HSMusicalNoteTracing::CP_LateHit);
        }
        if (c.press > 0.0f)
            press(note, c.press);
        else
            for (float t : {10.1f, 10.2f})
                note.Update(t);
        EXPECT_EQ(note.mCurrentProcess, c.process) << c.press;
        EXPECT_EQ(note.mRating, c.rating) << c.press;
        EXPECT_FALSE(note.IsEnable()) << c.press;
        if (c.press > 0.0f) {
            EXPECT_EQ(note.GetSprite(), sprite("PurpleNoteFocus")) << c.press;
            EXPECT_EQ(EmitterProbe::all().size(), 1u) << c.press; // its confetti
        } else {
            EXPECT_EQ(note.GetSprite(), sprite("RedNote"));
            EXPECT_TRUE(note.mFailed);
        }
        zt_singleton<HNParticle2dManager>::release();
    }
    EXPECT_TRUE(output().messagebox.empty());
}

TEST_F(HSMusicalNoteTracingTest, TheDotsAreCollectedInOrderAndTheLastOneWins)
{
    HSMusicalNoteTracing note;
    settle(note);
    press(note, 9.9f);
    ASSERT_GE(note.mCurve.mDots.size(), 3u);

    // The last dot first: nothing is taken.
    float t = 9.9f;
    at(note, t += 0.05f, dot(note, note.mCurve.mDots.size() - 1));
    EXPECT_EQ(note.mCurve.mCurrentDot, 0u);
    EXPECT_TRUE(note.mCurve.mDots.back().mVisible);
    // Then each in turn, one a frame.
    for (size_t i = 0; i < note.mCurve.mDots.size(); i++) {
        EXPECT_EQ(note.mCurrentProcess, HSMusicalNoteTracing::CP_Tracing) << i;
        at(note, t += 0.05f, dot(note, i));
        EXPECT_FALSE(note.mCurve.mDots[i].mVisible) << i;
        EXPECT_EQ(note.mCurve.mCurrentDot, i + 1);
    }
    EXPECT_EQ(note.mCurrentProcess, HSMusicalNoteTracing::CP_Winning);
    EXPECT_EQ(note.mRating, NoteRating_Perfect);
    EXPECT_EQ(note.GetSprite(), sprite("GreenNote"));
    EXPECT_EQ(note.mEndNode.GetSprite(), sprite("GreenNote"));
    EXPECT_TRUE(note.mFeedbackShown);
    EXPECT_EQ(std::string(note.mFeedbackLabel.mTextID.getstrbuffer()), "FB_PERFE");
    // It rises and fades with its end node over one second, then finishes.
    const float won = t;
    note.Update(won + 1.0f);
    EXPECT_EQ(note.GetAlpha(), 0);
    EXPECT_EQ(note.mEndNode.GetAlpha(), 0);
    EXPECT_NEAR(note.mEndNode.GetCenterPosition().y, 100.0f - 15.0f, 1e-3f);
    EXPECT_FALSE(note.mIsFinished);
    note.Update(won + 1.05f);
    EXPECT_TRUE(note.mIsFinished);
}

TEST_F(HSMusicalNoteTracingTest, LettingGoStrayingOrRunningOutOfTimeFailsTheTrace)
{
    struct tcase
    {
        const char* what;
        float away; // the pointer this far above the note, A held
        bool release;
        float after; // seconds after the press
        bool fails;
    };
    // The note sits at the start of the line to its first dot, which runs down to the right.
    const tcase cases[] = {
        {"near the line", 50.0f, false, 0.1f, false},
        {"just inside the tolerance", 99.9f, false, 0.1f, false},
        {"100 units away", 100.0f, false, 0.1f, true},
        {"A released on the line", 0.0f, true, 0.1f, true},
        {"out of time", 50.0f, false, 2.1f, true},
    };
    for (const tcase& c : cases) {
        zt_testremote::reset();
        HFInput::getinstance();
        HSMusicalNoteTracing note;
        settle(note, 2.0f);
        press(note, 9.0f);
        const size_t dots = note.mCurve.mDots.size();
        if (c.release)
            button("release");
        zt_vector2d pointer = note.mCurve.mP0 - zt_vector2d(0.0f, c.away);
        point(pointer);
        if (!c.release)
            zt_testremote::frame();
        note.Update(9.0f + c.after);
        EXPECT_EQ(note.mCurrentProcess, c.fails ? HSMusicalNoteTracing::CP_Failing : HSMusicalNoteTracing::CP_Tracing)
            << c.what;
        EXPECT_EQ(note.mFailed, c.fails) << c.what;
        EXPECT_EQ(note.mCurve.mDots.size(), dots);
        if (c.fails) {
            EXPECT_EQ(note.mRating, NoteRating_Fail) << c.what;
            EXPECT_EQ(note.GetSprite(), sprite("RedNote")) << c.what;
            EXPECT_EQ(drawn(note.mCurve.mDots[0]).green, 0) << c.what;
            // Red, it waits 0.15 s, then sinks and fades for a second.
            note.Update(9.0f + c.after + 1.15f);
            EXPECT_EQ(note.GetAlpha(), 0) << c.what;
            note.Update(9.0f + c.after + 1.2f);
            EXPECT_TRUE(note.mIsFinished) << c.what;
        } else {
            // The dot ahead turns from green to red as the pointer strays.
            const int red = static_cast<int>(255.0f * c.away / 100.0f);
            EXPECT_NEAR(drawn(note.mCurve.mDots[0]).red, red, 1) << c.what;
            EXPECT_NEAR(drawn(note.mCurve.mDots[0]).green, 255 - red, 1) << c.what;
        }
    }
}

TEST_F(HSMusicalNoteTracingTest, TheNoteBlinksAsItsTimeRunsOut)
{
    HSMusicalNoteTracing note;
    settle(note, 10.0f);
    press(note, 8.0f);
    struct tcase
    {
        float time; // 10 s of trace from 8.0
        int alpha;
        const char* sprite;
        int green;
    };
    const tcase frames[] = {
        {14.5f, 255, "PurpleNoteFocus", 255}, // 65 %
        {15.0f, 75, "PurpleNoteFocus", 125},  // 70 %: every fifth percent
        {15.25f, 255, "PurpleNoteFocus", 125},
        {17.0f, 50, "PurpleNote", 50}, // 90 %: every other percent
        {17.5f, 255, "PurpleNote", 50},
    };
    const zt_vector2d aside = note.mCurve.mP0 - zt_vector2d(0.0f, 50.0f);
    for (const tcase& f : frames) {
        at(note, f.time, aside);
        EXPECT_EQ(note.GetAlpha(), f.alpha) << f.time;
        EXPECT_EQ(note.mEndNode.GetAlpha(), f.alpha) << f.time;
        EXPECT_EQ(note.mCurve.mDots.back().GetAlpha(), f.alpha) << f.time;
        EXPECT_EQ(note.GetSprite(), sprite(f.sprite)) << f.time;
        EXPECT_EQ(drawn(static_cast<HNPicture&>(note)).green, f.green) << f.time;
    }
    // Reached just before the limit, the last dot still wins.
    float t = 17.5f;
    for (size_t i = 0; i < note.mCurve.mDots.size(); i++)
        at(note, t += 0.01f, dot(note, i));
    EXPECT_EQ(note.mCurrentProcess, HSMusicalNoteTracing::CP_Winning);
    EXPECT_EQ(note.GetSprite(), sprite("GreenNote"));
    EXPECT_EQ(drawn(static_cast<HNPicture&>(note)).green, 255);
}

} // namespace
