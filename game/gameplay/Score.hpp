// The result of one dance session: the rated notes and the focus events, and the final score
// from 0 to 100 made of both. A value type: its owners copy it and add scores together.
#pragma once
#include <vector>

#include "game/gameplay/FocusScoreData.hpp"
#include "game/gameplay/NoteRating.hpp"

class Score
{
public:
    Score();

    void Reset();
    void AddNoteRating(NoteRating rating);
    // The focus event in play of each kind: the last entry, a new {0, 0} one when there is none.
    FocusScoreData& GetCurrentBalanceScore();
    FocusScoreData& GetCurrentSpinScore();
    FocusScoreData& GetCurrentRecognizerScore();
    // Recomputes the six sums from the three lists.
    void UpdateFocusScores();
    // The weights of the focus events' ratings, summed.
    float CalculateFocusScore() const;
    // The share in percent of the focus events in the final score.
    float GetFocusRatio(int focusEventCount) const;
    float CalculateFinalScore() const;
    // The running success rate in percent; 100 for an empty score.
    float CalculateAverage() const;
    // Adds the other score's counters and appends its focus events, kind to kind.
    Score& operator+=(const Score& other);

    // Weight of each rating; the Perfect weight also scales the final score to 100.
    static const float mRatio[5];

    int mNoteCount;
    int mPerfectCount;
    int mExcellentCount;
    int mGoodCount;
    int mOkCount;
    int mFailCount;
    int mBalanceAchieved;
    int mBalanceTarget;
    int mSpinAchieved;
    int mSpinTarget;
    int mRecognizerAchieved;
    int mRecognizerTarget;
    std::vector<FocusScoreData> mBalanceScores;
    std::vector<FocusScoreData> mSpinScores;
    std::vector<FocusScoreData> mRecognizerScores;

private:
    int FocusEventCount() const;
    float NotePoints() const;
    // Sums of mAchieved and of mTarget over every focus event, as signed counts.
    void FocusTotals(int& achieved, int& target) const;
};
