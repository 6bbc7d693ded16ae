// The notes: the rating by the time of the hit, the discipline ability's perfect hits, the
// classic note's life from its flight to its fade-out (missed or hit), its sprites under the
// pointer and while blocked, and the flights of the base.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/gameplay/zt_notetest.hpp"

namespace {

class HSMusicalNoteTest : public ZtNoteTest
{
protected:
    // A classic note made from the description and stepped through the times.
    static void run(HSMusicalNoteClassic& note, std::initializer_list<float> times)
    {
        for (float t : times)
            note.Update(t);
    }
};

TEST_F(HSMusicalNoteTest, AHitIsRatedByItsShareOfTheHitWindow)
{
    struct tcase
    {
        int duration;
        float time;
        NoteRating rating;
    };
    // Perfect from 0.91 of the window to the end of the late grace, excellent from 0.71, good from
    // 0.46, OK from the opening of the window; H = 10 s.
    const tcase cases[] = {
        {DURATION_NOIRE, 9.8f, NoteRating_Perfect},   {DURATION_NOIRE, 9.2f, NoteRating_Excellent},
        {DURATION_NOIRE, 9.0f, NoteRating_Good},      {DURATION_NOIRE, 8.4f, NoteRating_Good},
        {DURATION_NOIRE, 7.5f, NoteRating_OK},        {DURATION_NOIRE, 7.0f, NoteRating_OK},
        {DURATION_NOIRE, 10.1f, NoteRating_Perfect},  {DURATION_NOIRE, 10.15f, NoteRating_Perfect},
        {DURATION_NOIRE, 10.2f, NoteRating_Fail},     {DURATION_DOUBLECROCHE, 9.92f, NoteRating_Perfect},
        {DURATION_DOUBLECROCHE, 9.9f, NoteRating_Excellent}, {DURATION_DOUBLECROCHE, 10.15f, NoteRating_Perfect},
        {DURATION_CROCHE, 8.0f, NoteRating_OK},
    };
    for (const tcase& c : cases) {
        HSMusicalNoteBaseDesc desc = quarter();
        desc.mDuration = c.duration;
        HSMusicalNoteClassic note;
        note.Init(desc);
        note.ProcessRating(c.time);
        EXPECT_EQ(note.mRating, c.rating) << "duration " << c.duration << " hit at " << c.time;
    }

    // Before the window a hit leaves the rating as it was; the discipline ability makes every
    // hit perfect.
    HSMusicalNoteClassic note;
    HSMusicalNoteBaseDesc desc = quarter();
    note.Init(desc);
    note.mRating = NoteRating_Good;
    note.ProcessRating(6.5f);
    EXPECT_EQ(note.mRating, NoteRating_Good);
    session()->mDisciplineActive = true;
    note.ProcessRating(7.0f);
    EXPECT_EQ(note.mRating, NoteRating_Perfect);
}

TEST_F(HSMusicalNoteTest, AMissedNoteTurnsRedSinksAndFinishes)
{
    HSMusicalNoteClassic note;
    HSMusicalNoteBaseDesc desc = quarter();
    note.Init(desc);
    EXPECT_EQ(note.GetSprite(), sprite("PurpleNoteDisable")); // it flies in disabled
    run(note, {3.0f});
    EXPECT_FLOAT_EQ(note.GetCenterPosition().x, 50.0f);
    run(note, {6.1f});
    EXPECT_EQ(note.mCurrentProcess, HSMusicalNoteClassic::CP_InstallInGrid);
    EXPECT_TRUE(note.mOutlineVisible && !note.IsEnable());
    EXPECT_FLOAT_EQ(note.mOutlinePicture.GetScale(), 2.0f);
    run(note, {6.5f});
    EXPECT_EQ(note.mOutlinePicture.GetAlpha(), 127);
    run(note, {7.01f});
    EXPECT_TRUE(note.IsEnable());
    EXPECT_EQ(note.GetSprite(), sprite("PurpleNote"));
    run(note, {8.5f});
    EXPECT_FLOAT_EQ(note.mOutlinePicture.GetScale(), 1.5f);
    run(note, {10.0f});
    EXPECT_FLOAT_EQ(note.mOutlinePicture.GetScale(), 1.0f);
    run(note, {10.1f});
    EXPECT_EQ(note.mCurrentProcess, HSMusicalNoteClassic::CP_LateHit);
    run(note, {10.2f});
    EXPECT_EQ(note.mCurrentProcess, HSMusicalNoteClassic::CP_Failing);
    EXPECT_EQ(note.GetSprite(), sprite("RedNote"));
    EXPECT_TRUE(!note.IsEnable() && !note.mOutlineVisible && note.mRating == NoteRating_Fail);
    run(note, {11.15f});
    EXPECT_EQ(note.GetAlpha(), 0);
    EXPECT_NEAR(note.GetCenterPosition().y, 115.0f, 1e-3f);
    EXPECT_FALSE(note.mIsFinished);
    run(note, {11.2f});
    EXPECT_TRUE(note.mIsFinished && !note.mFeedbackShown);
    EXPECT_TRUE(output().messagebox.empty());
}

TEST_F(HSMusicalNoteTest, AHitNoteTurnsGreenShowsItsRatingAndRises)
{
    struct tcase
    {
        float hit; // the frame of the A press; the note is updated at the next frame
        float taken;
        NoteRating rating;
        const char* text;
    };
    const tcase cases[] = {{9.99f, 10.0f, NoteRating_Perfect, "FB_PERFE"},
                           {10.05f, 10.1f, NoteRating_Perfect, "FB_PERFE"},
                           {7.9f, 8.0f, NoteRating_OK, "FB_OKAY_"}};
    for (const tcase& c : cases) {
        zt_singleton<HNParticle2dManager>::release();
        HSMusicalNoteClassic note;
        HSMusicalNoteBaseDesc desc = quarter();
        note.Init(desc);
        run(note, {6.1f, 7.01f, c.hit});
        note.OnEvent(PictureEvent_APressed, c.hit);
        run(note, {c.taken});
        EXPECT_EQ(note.mCurrentProcess, HSMusicalNoteClassic::CP_Winning) << c.taken;
        EXPECT_EQ(note.mRating, c.rating) << c.taken;
        EXPECT_EQ(note.GetSprite(), sprite("GreenNote"));
        EXPECT_TRUE(note.mFeedbackShown && !note.IsEnable());
        EXPECT_EQ(std::string(note.mFeedbackLabel.mTextID.getstrbuffer()), c.text);
        run(note, {c.taken + 1.0f});
        EXPECT_EQ(note.GetAlpha(), 0);
        EXPECT_EQ(note.mFeedbackLabel.GetColor().alpha, 0);
        EXPECT_NEAR(note.GetCenterPosition().y, 85.0f, 1e-3f);
        run(note, {c.taken + 1.01f});
        EXPECT_TRUE(note.mIsFinished);
    }
}

TEST_F(HSMusicalNoteTest, ThePointerSwapsTheSpritesOfASettledNoteAndABlockedNoteIsDeaf)
{
    HSMusicalNoteClassic note;
    HSMusicalNoteBaseDesc desc = quarter();
    note.Init(desc);
    run(note, {6.1f, 7.01f});
    note.OnEvent(PictureEvent_PointerEntered, -1.0f);
    EXPECT_EQ(note.GetSprite(), sprite("PurpleNoteFocus"));
    note.OnEvent(PictureEvent_PointerLeft, -1.0f);
    EXPECT_EQ(note.GetSprite(), sprite("PurpleNote"));

    // Exploding-note particles on screen: grey and deaf, its own look back once they are gone.
    session()->mBlockCounter = 1;
    run(note, {7.5f});
    EXPECT_EQ(note.GetSprite(), sprite("GrayNote"));
    note.OnEvent(PictureEvent_APressed, 7.5f);
    EXPECT_FALSE(note.mIsHit);
    session()->mBlockCounter = 0;
    run(note, {7.6f});
    EXPECT_EQ(note.GetSprite(), sprite("PurpleNote"));

    // Won, it keeps its green sprite when the pointer leaves.
    note.OnEvent(PictureEvent_APressed, 7.6f);
    run(note, {7.7f});
    note.OnEvent(PictureEvent_PointerLeft, -1.0f);
    EXPECT_EQ(note.GetSprite(), sprite("GreenNote"));

    // A note made while particles are on screen is grey from the start, and flies in disabled
    // once they are gone; the discipline ability never blocks.
    session()->mBlockCounter = 1;
    HSMusicalNoteClassic grey;
    grey.Init(desc);
    EXPECT_EQ(grey.GetSprite(), sprite("GrayNote"));
    session()->mBlockCounter = 0;
    run(grey, {1.0f});
    EXPECT_EQ(grey.GetSprite(), sprite("PurpleNoteDisable"));
    session()->mBlockCounter = 1;
    session()->mDisciplineActive = true;
    run(grey, {1.1f});
    EXPECT_FALSE(grey.mBlocked);
}

TEST_F(HSMusicalNoteTest, EachFlightPlacesTheNoteAlongItsPath)
{
    struct tcase
    {
        int pattern;
        float time; // the flight runs from 0 to 6 s
        float x, y;
        float scale; // -1: not checked
        int alpha;
    };
    // The invert twirl grows to its cell by 0.9 of the flight, then swings about it at the size it
    // had. Dead leaf at 1/8 of the flight: 30 x 1.875 to the right of the line and 15 x 1.875 up.
    const tcase cases[] = {
        {Trajectory_Straight, 3.0f, 50.0f, 50.0f, 1.0f, 255},
        {Trajectory_FadeIn, 0.0f, 100.0f, 100.0f, 1.0f, 0},
        {Trajectory_FadeIn, 3.0f, 100.0f, 100.0f, 1.0f, 127},
        {Trajectory_FadeIn, 6.0f, 100.0f, 100.0f, 1.0f, 255},
        {Trajectory_DeadLeaf, 0.75f, 12.5f + 56.25f, 12.5f - 28.125f, 1.0f, 255},
        {Trajectory_DeadLeaf, 6.0f, 100.0f, 100.0f, 1.0f, 255},
        {Trajectory_InvertTwirl, 0.0f, 0.0f, 0.0f, 0.0f, 255},
        {Trajectory_InvertTwirl, 6.0f, 100.0f, 100.0f, -1.0f, 255},
        {Trajectory_StraightTwirl, 6.0f, 100.0f, 100.0f, 1.0f, 255},
    };
    for (const tcase& c : cases) {
        HSMusicalNoteClassic note;
        HSMusicalNoteBaseDesc desc = quarter(c.pattern);
        note.Init(desc);
        // The twirl turns into its spiral on the way.
        for (float t = 0.0f; t < c.time; t += 0.25f)
            note.ProcessMovePhase(t);
        note.ProcessMovePhase(c.time);
        const std::string at = std::to_string(c.pattern) + " at " + std::to_string(c.time);
        EXPECT_NEAR(note.GetCenterPosition().x, c.x, 0.05f) << at;
        EXPECT_NEAR(note.GetCenterPosition().y, c.y, 0.05f) << at;
        if (c.scale >= 0.0f) {
            EXPECT_NEAR(note.GetScale(), c.scale, 1e-4f) << at;
        }
        EXPECT_EQ(note.GetAlpha(), c.alpha) << at;
    }
    EXPECT_TRUE(output().messagebox.empty());

    // A note without a pattern stays where it is and says so.
    HSMusicalNoteClassic note;
    HSMusicalNoteBaseDesc desc = quarter(Trajectory_None);
    note.Init(desc);
    note.ProcessMovePhase(3.0f);
    EXPECT_NEAR(note.GetCenterPosition().x, 0.0f, 1e-4f);
    EXPECT_EQ(output().messagebox.size(), 2u);
}

} // namespace
