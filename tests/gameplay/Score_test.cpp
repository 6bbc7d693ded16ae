// The score of a dance session: note counters, focus events and their ratings, the final score
// made of both parts, the running success rate and the sum of two scores.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/gameplay/Score.hpp"
#include "tests/framework/zt_gametest.hpp"

namespace {

// Gives the tests the message box of the test output. Score reports bad input there, so a test can
// check the returned value and the reported error together.
class ScoreTest : public ZtGameTest
{
protected:
    // Returned by reference so that a test can clear the list between steps and then compare its
    // whole content.
    std::vector<std::string>& messages() { return output().messagebox; }
};

// A score of n notes rated r each.
void AddNotes(Score& score, int count, NoteRating rating)
{
    // AddNoteRating does not raise mNoteCount, so the count is raised here. Without it the final
    // score would be worked out as if the session had no notes.
    score.mNoteCount += count;
    for (int i = 0; i < count; i++)
        score.AddNoteRating(rating);
}

TEST_F(ScoreTest, FocusEventsAreRatedByTargetAndSuccesses)
{
    struct tcase
    {
        uint32_t target, achieved;
        NoteRating rating;
        bool invalid;
    };
    // Valid targets run from 1 to 5 with no more successes than the target. The invalid rows break
    // this in turn: 3 successes of 2, a target of 0, a target of 6 and the largest 32-bit target.
    // Each must rate as Fail.
    const tcase cases[] = {
        {1, 0, NoteRating_Fail, false},    {1, 1, NoteRating_Perfect, false},       {2, 1, NoteRating_Good, false},
        {2, 2, NoteRating_Perfect, false}, {3, 1, NoteRating_Good, false},          {3, 2, NoteRating_Excellent, false},
        {4, 1, NoteRating_OK, false},      {4, 2, NoteRating_Good, false},          {4, 3, NoteRating_Excellent, false},
        {5, 1, NoteRating_OK, false},      {5, 3, NoteRating_Excellent, false},     {5, 4, NoteRating_Excellent, false},
        {5, 5, NoteRating_Perfect, false}, {2, 3, NoteRating_Fail, true},           {0, 0, NoteRating_Fail, true},
        {6, 6, NoteRating_Fail, true},     {0xFFFFFFFFu, 1, NoteRating_Fail, true},
    };
    for (const tcase& c : cases) {
        // Messages pile up across cases, so without this a valid case after an invalid one would
        // see the earlier error.
        messages().clear();
        const FocusScoreData entry{c.target, c.achieved};
        EXPECT_EQ(entry.GetRating(), c.rating) << c.target << "/" << c.achieved;
        // Builds a list of one message for an invalid case and an empty list otherwise, so valid
        // cases are also checked for staying silent.
        const std::vector<std::string> expected(c.invalid ? 1 : 0, "Score GetRating : invalid case");
        EXPECT_EQ(messages(), expected) << c.target << "/" << c.achieved;
    }
}

TEST_F(ScoreTest, RatingsCountPerKindAndAnInvalidOneCountsNothing)
{
    Score score;
    for (NoteRating r : {NoteRating_Perfect, NoteRating_Perfect, NoteRating_Excellent, NoteRating_Good, NoteRating_OK,
                         NoteRating_Fail, NoteRating_Fail, NoteRating_Fail})
        score.AddNoteRating(r);
    // 5 and -1 lie just outside the rating values 0 to 4. Each must report one error and leave the
    // counters alone.
    score.AddNoteRating(static_cast<NoteRating>(5));
    score.AddNoteRating(static_cast<NoteRating>(-1));
    EXPECT_EQ(messages(), std::vector<std::string>(2, "ERROR Score AddNoteRating: invalid note rating"));
    // The last 0 is mNoteCount: eight valid ratings were added and it has not moved.
    EXPECT_EQ((std::vector<int>{score.mPerfectCount, score.mExcellentCount, score.mGoodCount, score.mOkCount,
                                score.mFailCount, score.mNoteCount}),
              (std::vector<int>{2, 1, 1, 1, 3, 0}));

    // Asking for the current event creates one, which gives Reset a list to empty.
    score.GetCurrentSpinScore().mTarget = 3;
    score.Reset();
    EXPECT_EQ(score.mPerfectCount + score.mFailCount, 0);
    EXPECT_TRUE(score.mSpinScores.empty());
}

TEST_F(ScoreTest, TheCurrentFocusEventIsTheLastOneOrANewEmptyOne)
{
    Score score;
    FocusScoreData& first = score.GetCurrentSpinScore();
    EXPECT_EQ(score.mSpinScores.size(), 1u);
    EXPECT_EQ(first.mTarget + first.mAchieved, 0u);
    first.mTarget = 4;
    // Comparing addresses proves that the getter hands out the stored element itself, not a copy,
    // and that a second call appends nothing.
    EXPECT_EQ(&score.GetCurrentSpinScore(), &score.mSpinScores.back());
    EXPECT_EQ(score.GetCurrentSpinScore().mTarget, 4u);
    // This may reallocate the list, so the reference taken above must not be used from here on.
    score.mSpinScores.push_back({2, 1});
    EXPECT_EQ(score.GetCurrentSpinScore().mTarget, 2u);
    EXPECT_EQ(score.mSpinScores.size(), 2u);
    // Each kind has its own list.
    score.GetCurrentBalanceScore().mAchieved = 1;
    score.GetCurrentRecognizerScore().mAchieved = 2;
    EXPECT_EQ(score.mBalanceScores.size(), 1u);
    EXPECT_EQ(score.mRecognizerScores.back().mAchieved, 2u);
}

TEST_F(ScoreTest, FocusShareGrowsWithTheNumberOfFocusEvents)
{
    Score score;
    score.mNoteCount = 10;
    // Indexed by the number of focus events: none gives 0 %, one 40 %, two 45 %, and three or more
    // stay at 50 %.
    const float shares[] = {0.0f, 40.0f, 45.0f, 50.0f, 50.0f, 50.0f};
    for (int n = 0; n < 6; n++)
        EXPECT_EQ(score.GetFocusRatio(n), shares[n]) << n;
    EXPECT_TRUE(messages().empty());
    // A negative count reports an error and yields 1, not 0.
    EXPECT_EQ(score.GetFocusRatio(-1), 1.0f);
    EXPECT_EQ(messages(), std::vector<std::string>{"ERROR Score : invalid number of focus events"});

    // Without notes the focus events are the whole score.
    score.mNoteCount = 0;
    messages().clear();
    EXPECT_EQ(score.GetFocusRatio(2), 100.0f);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(score.GetFocusRatio(0), 0.0f);
    EXPECT_EQ(messages(), std::vector<std::string>{"ERROR Score : no notes and no focus"});
}

// Worked examples of the final score: notes given as counts per rating (Fail .. Perfect) and
// notes never rated, focus events as {target, achieved} across the three kinds.
TEST_F(ScoreTest, FinalScoreWeighsNotesAndFocusEvents)
{
    struct tcase
    {
        const char* name;
        // Indexed by the numeric value of NoteRating, so the order of the enum matters.
        int counts[5];
        int unrated;
        std::vector<FocusScoreData> balance, spin, recognizer;
        float expected;
    };
    // The expected values weigh Fail 0.25, OK 0.65, Good 0.775, Excellent 0.9 and Perfect 1.2, and
    // divide by 1.2 per note or event. For one excellent focus event beside perfect notes, the
    // focus part is 40 * 0.9 / 1.2 = 30 and the notes add 60, which makes 90.
    const tcase cases[] = {
        {"ten perfect notes", {0, 0, 0, 0, 10}, 0, {}, {}, {}, 100.0f},
        {"ten failed notes", {10, 0, 0, 0, 0}, 0, {}, {}, {}, 0.25f / 1.2f * 100.0f},
        {"one of each rating", {1, 1, 1, 1, 1}, 0, {}, {}, {}, (0.25f + 0.65f + 0.775f + 0.9f + 1.2f) / 6.0f * 100.0f},
        {"unrated notes lower the note part", {0, 0, 0, 0, 5}, 5, {}, {}, {}, 50.0f},
        {"perfect notes, one excellent focus", {0, 0, 0, 0, 4}, 0, {}, {{3, 2}}, {}, 90.0f},
        {"two focus events: 45 %", {0, 0, 0, 0, 4}, 0, {{1, 0}}, {}, {{2, 2}}, 45.0f * (1.45f / 2.4f) + 55.0f},
        {"five focus events: 50 %",
         {0, 0, 0, 0, 2},
         0,
         {{1, 1}, {1, 1}},
         {{1, 1}},
         {{1, 1}, {1, 0}},
         50.0f * (4.0f * 1.2f + 0.25f) / 6.0f + 50.0f},
        {"focus only", {0, 0, 0, 0, 0}, 0, {{4, 1}, {5, 5}}, {}, {}, 100.0f * (0.65f + 1.2f) / 2.4f},
        {"nothing at all", {0, 0, 0, 0, 0}, 0, {}, {}, {}, 0.0f},
    };
    for (const tcase& c : cases) {
        Score score;
        for (int r = 0; r < 5; r++)
            AddNotes(score, c.counts[r], static_cast<NoteRating>(r));
        // Notes that were never rated add nothing to the sum but still enlarge the divisor: 5
        // perfect of 10 give 6 / 12, or 50 %.
        score.mNoteCount += c.unrated;
        score.mBalanceScores = c.balance;
        score.mSpinScores = c.spin;
        score.mRecognizerScores = c.recognizer;
        EXPECT_NEAR(score.CalculateFinalScore(), c.expected, 1e-3f) << c.name;
    }
}

// Compared without a tolerance: three focus events split the score 50 to 50, and rounding in
// either part must not move the sum off 100.
TEST_F(ScoreTest, OnlyPerfectEverywhereGivesExactlyAHundred)
{
    Score score;
    AddNotes(score, 37, NoteRating_Perfect);
    score.mBalanceScores = {{3, 3}, {5, 5}};
    score.mRecognizerScores = {{1, 1}};
    EXPECT_EQ(score.CalculateFinalScore(), 100.0f);
}

TEST_F(ScoreTest, AverageCountsSuccessesAgainstFailuresWithTenFreeSuccesses)
{
    // With nothing played, the ten free successes stand against no failures, hence 100 %.
    Score empty;
    EXPECT_EQ(empty.CalculateAverage(), 100.0f);

    Score score;
    AddNotes(score, 2, NoteRating_Good);
    AddNotes(score, 3, NoteRating_Fail);
    score.mSpinScores = {{5, 2}};
    score.mBalanceScores = {{2, 2}};
    // good = 2 + (2 + 2) + 10 = 16, bad = 3 + 3 = 6.
    EXPECT_FLOAT_EQ(score.CalculateAverage(), 100.0f * 16.0f / 22.0f);
}

TEST_F(ScoreTest, AddingAScoreAddsCountersAndAppendsFocusEventsInOrder)
{
    Score total;
    AddNotes(total, 3, NoteRating_Perfect);
    total.mBalanceScores = {{1, 1}, {2, 0}};
    Score session;
    AddNotes(session, 2, NoteRating_OK);
    session.mBalanceScores = {{3, 2}, {4, 4}};
    session.mSpinScores = {{5, 1}};

    total += session;
    EXPECT_EQ(total.mNoteCount, 5);
    EXPECT_EQ(total.mPerfectCount, 3);
    EXPECT_EQ(total.mOkCount, 2);
    // Stops the test here if the list is too short, since the loop below indexes four entries.
    ASSERT_EQ(total.mBalanceScores.size(), 4u);
    const uint32_t targets[] = {1, 2, 3, 4};
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(total.mBalanceScores[i].mTarget, targets[i]);
    // 1 + 2 + 3 + 4. The total's own events were put straight into its list, so the addition has
    // to sum the whole merged list and not just the added events.
    EXPECT_EQ(total.mBalanceTarget, 10);
    EXPECT_EQ(total.mBalanceAchieved, 7);
    EXPECT_EQ(total.mSpinTarget, 5);
    EXPECT_EQ(total.mSpinAchieved, 1);
    EXPECT_EQ(total.mRecognizerTarget, 0);
    // The added score is left as it was.
    EXPECT_EQ(session.mBalanceScores.size(), 2u);
    // The sums are stored in the left-hand score only. The session keeps 0 although its list holds
    // events.
    EXPECT_EQ(session.mBalanceTarget, 0);
}

} // namespace
