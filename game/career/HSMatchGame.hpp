// The pair-matching exam game: cards showing pose silhouettes, two per pose, laid out on the
// positions of a layout file, each pair tinted in one of a few colours. It judges a pair once
// both picked cards have turned; the memory game gives it its input.
#pragma once
#include <vector>

#include "game/career/HSExam.hpp"

class HSMatchGame : public HSExam
{
public:
    // A level deals at most one pair per pose and one colour per tint.
    static constexpr int kMaxPairs = POSE_COUNT;
    static constexpr int kMaxColors = POSECOLOR_COUNT;

    HSMatchGame(DifficultyLevel difficulty, zt_string folder);

    void Init(TimerType timerType) override;
    void Restart() override;
    void Update() override;
    bool HasSucceeded() override { return mPairsLeft == 0; }
    std::vector<const char*> GetLocale() override { return {"BZBMG3_1"}; }
    void CreateItems() override;
    void ShuffleItems() override;
    void UpdateInput() override {}
    bool ValidateAction() override;
    // The card centres of the layout file, one per card.
    void LoadPositions(zt_string layout) override;

    virtual void LoadConfigFile();
    virtual void ProcessValidPair();
    virtual void ProcessInvalidPair();

    void ResetPair();
    void LaunchPairEmitter();

    int mTotalPairs = -1;
    int mPairsLeft = -1;
    int mColorCount = -1;
    std::vector<zt_vector2d> mPositions;
    int mFirstPick = -1;
    int mSecondPick = -1;
    bool mPairComplete = false;

private:
    // Keeps only the pairs whose two cards have a position.
    void DealOnlyPairsThatFit();
    bool BothPicksTurned() const;
};
