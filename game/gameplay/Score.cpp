/*
 * Collects how well the notes and focus events of a session went and turns them into two
 * percentages. Notes go into one counter per rating, while focus events are kept as entries in
 * three lists whose last element is the one in play. The final score weighs both by rating and
 * mixes them by a share that grows with the number of focus events; the running average only
 * compares successes with failures. Both percentages read the lists directly, so the six stored
 * sums play no part in them and are current only after UpdateFocusScores or an addition.
 */
#include "game/gameplay/Score.hpp"

#include "engine/core/zt_driver.hpp"

namespace {
// The bonus successes that make an empty score read 100 % and damp the first ratings.
constexpr int kAverageBonus = 10;

// The reference points into the vector, so it holds only until the list grows or is cleared; fetch
// it again after Reset or += instead of keeping it.
FocusScoreData& Current(std::vector<FocusScoreData>& scores)
{
    if (scores.empty())
        scores.push_back(FocusScoreData());
    return scores.back();
}

void Sum(const std::vector<FocusScoreData>& scores, int& achieved, int& target)
{
    achieved = target = 0;
    for (const FocusScoreData& entry : scores) {
        achieved += static_cast<int>(entry.mAchieved);
        target += static_cast<int>(entry.mTarget);
    }
}

void Append(std::vector<FocusScoreData>& to, const std::vector<FocusScoreData>& from)
{
    to.insert(to.end(), from.begin(), from.end());
}
} // namespace

const float Score::mRatio[5] = {0.25f, 0.65f, 0.775f, 0.9f, 1.2f};

Score::Score() { Reset(); }

void Score::Reset()
{
    // The counters have no initialisers and the constructor relies on this function, so a counter
    // added to the class must be cleared here too.
    mNoteCount = mPerfectCount = mExcellentCount = mGoodCount = mOkCount = mFailCount = 0;
    mBalanceAchieved = mBalanceTarget = mSpinAchieved = mSpinTarget = 0;
    mRecognizerAchieved = mRecognizerTarget = 0;
    mBalanceScores.clear();
    mSpinScores.clear();
    mRecognizerScores.clear();
}

void Score::AddNoteRating(NoteRating rating)
{
    // The rating is the index, so the order must follow the rating values from Fail up to Perfect.
    // mNoteCount is not raised here, yet CalculateFinalScore divides by it: whoever feeds the
    // ratings has to set it.
    int* counters[] = {&mFailCount, &mOkCount, &mGoodCount, &mExcellentCount, &mPerfectCount};
    if (rating < NoteRating_Fail || rating > NoteRating_Perfect) {
        zt_driver_messagebox("ERROR Score AddNoteRating: invalid note rating");
        return;
    }
    (*counters[rating])++;
}

FocusScoreData& Score::GetCurrentBalanceScore() { return Current(mBalanceScores); }

FocusScoreData& Score::GetCurrentSpinScore() { return Current(mSpinScores); }

FocusScoreData& Score::GetCurrentRecognizerScore() { return Current(mRecognizerScores); }

void Score::UpdateFocusScores()
{
    Sum(mBalanceScores, mBalanceAchieved, mBalanceTarget);
    Sum(mSpinScores, mSpinAchieved, mSpinTarget);
    Sum(mRecognizerScores, mRecognizerAchieved, mRecognizerTarget);
}

float Score::CalculateFocusScore() const
{
    float points = 0.0f;
    for (const auto* scores : {&mBalanceScores, &mSpinScores, &mRecognizerScores})
        for (const FocusScoreData& entry : *scores)
            points += mRatio[entry.GetRating()];
    return points;
}

float Score::GetFocusRatio(int focusEventCount) const
{
    if (mNoteCount == 0) {
        // Without notes the focus events make the whole score.
        if (focusEventCount > 0)
            return 100.0f;
        // Reported but not fatal: a count of 0 goes on to the table and gives a share of 0, so an
        // empty score ends at 0.
        zt_driver_messagebox("ERROR Score : no notes and no focus");
    }
    if (focusEventCount < 0) {
        zt_driver_messagebox("ERROR Score : invalid number of focus events");
        return 1.0f;
    }
    const float shares[] = {0.0f, 40.0f, 45.0f, 50.0f};
    // Three or more events use the last entry: 5 events still weigh 50 %, which leaves 50 % to the
    // notes.
    return shares[focusEventCount < 3 ? focusEventCount : 3];
}

float Score::CalculateFinalScore() const
{
    // Ten notes all rated Good and one Perfect focus event: the share is 40, the focus part 40 *
    // 1.2 / 1.2 = 40 and the note part 60 * 7.75 / 12 = 38.75, together 78.75. A failed note still
    // earns 0.25 / 1.2, about 21 % of a Perfect one.
    const int events = FocusEventCount();
    const float share = GetFocusRatio(events);
    const float perfect = mRatio[NoteRating_Perfect];
    float focusPart = 0.0f;
    if (events > 0)
        focusPart = share * (CalculateFocusScore() / (static_cast<float>(events) * perfect));
    float notePart = 0.0f;
    if (mNoteCount != 0)
        notePart = (100.0f - share) * (NotePoints() / (static_cast<float>(mNoteCount) * perfect));
    return focusPart + notePart;
}

float Score::CalculateAverage() const
{
    int achieved = 0;
    int target = 0;
    FocusTotals(achieved, target);
    // Five Perfect notes, one failed note and 3 of 4 focus targets give good = 5 + 3 + 10 = 18 and
    // bad = 1 + 1 = 2, so 90 %.
    const int good = mPerfectCount + mExcellentCount + mGoodCount + mOkCount + achieved + kAverageBonus;
    const int bad = mFailCount + target - achieved;
    // good + bad counts every note and every target at least once beside the bonus: never 0.
    return 100.0f * static_cast<float>(good) / static_cast<float>(good + bad);
}

Score& Score::operator+=(const Score& other)
{
    mNoteCount += other.mNoteCount;
    mPerfectCount += other.mPerfectCount;
    mExcellentCount += other.mExcellentCount;
    mGoodCount += other.mGoodCount;
    mOkCount += other.mOkCount;
    mFailCount += other.mFailCount;
    Append(mBalanceScores, other.mBalanceScores);
    Append(mSpinScores, other.mSpinScores);
    Append(mRecognizerScores, other.mRecognizerScores);
    // The sums are rebuilt from the joined lists instead of being added, so they come out right
    // even if those of either side were out of date.
    UpdateFocusScores();
    return *this;
}

int Score::FocusEventCount() const
{
    return static_cast<int>(mBalanceScores.size() + mSpinScores.size() + mRecognizerScores.size());
}

float Score::NotePoints() const
{
    return static_cast<float>(mFailCount) * mRatio[NoteRating_Fail] +
           static_cast<float>(mOkCount) * mRatio[NoteRating_OK] +
           static_cast<float>(mGoodCount) * mRatio[NoteRating_Good] +
           static_cast<float>(mExcellentCount) * mRatio[NoteRating_Excellent] +
           static_cast<float>(mPerfectCount) * mRatio[NoteRating_Perfect];
}

void Score::FocusTotals(int& achieved, int& target) const
{
    achieved = target = 0;
    for (const auto* scores : {&mBalanceScores, &mSpinScores, &mRecognizerScores}) {
        int a = 0;
        int t = 0;
        Sum(*scores, a, t);
        achieved += a;
        target += t;
    }
}
