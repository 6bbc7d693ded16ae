/*
 * Runs a memory game in which the player finds pairs of cards showing the same pose. Init reads
 * the level's numbers and the card positions, then builds one card for each half of a pair;
 * ShuffleItems deals poses, colours and places to them. Update acts on a completed pick: two equal
 * poses lower the count of pairs left, anything else just clears the picks. Both picks are indices
 * into mItems, with -1 for none, and mPairComplete may be set only while both are valid.
 */
#include "game/career/HSMatchGame.hpp"

#include <algorithm>
#include <string>

#include "engine/core/zt_driver.hpp"
#include "game/framework/HFUtils.hpp"

namespace {
constexpr float kNoCountdownShift = 30.0f; // without a countdown on screen the cards move left
constexpr float kFaceScale = 0.8f;
constexpr float kPoseScale = 0.4f;

// The pose indexes PoseNames directly, without a range check, so it has to be a valid entry.
zt_string Shadow(int pose) { return zt_string((std::string(PoseNames[pose].mPrefix) + "Shadow").c_str()); }
} // namespace

HSMatchGame::HSMatchGame(DifficultyLevel difficulty, zt_string folder) : HSExam(difficulty, folder) {}

void HSMatchGame::Init(TimerType timerType)
{
    // The layout is read with the timer type known.
    mTimerType = timerType;
    // The card count comes from the configuration, so this precedes CreateItems.
    LoadConfigFile();
    CreateItems();
    HSExam::Init(timerType);
}

void HSMatchGame::LoadConfigFile()
{
    zt_tfield* field = HFUtils::CreateFieldFromFile(LevelFile().getstrbuffer());
    GetElementValueFromFile(mDuration, field, LevelKey("duration").getstrbuffer());
    GetElementValueFromFile(mTotalPairs, field, LevelKey("totalPairs").getstrbuffer());
    GetElementValueFromFile(mColorCount, field, LevelKey("nbColors").getstrbuffer());
    const char* layout = HFUtils::GetStringFromField(field, LevelKey("layout").getstrbuffer());
    // Pairs beyond the poses and colours beyond the tints cannot be dealt.
    const bool pairsValid = mTotalPairs > 0 && mTotalPairs <= kMaxPairs;
    // Fewer colours than pairs is fine, because ShuffleItems reuses them in turn.
    const bool colorsValid = mColorCount > 0 && mColorCount <= kMaxColors;
    if (mDuration > 0.0f && pairsValid && colorsValid && layout != nullptr && layout[0] != '\0') {
        mPairsLeft = mTotalPairs;
        mItemCount = 2 * mTotalPairs;
        LoadPositions(layout);
        DealOnlyPairsThatFit();
    }
    else
        zt_driver_messagebox("ERROR! Exam MatchGame::Load invalid field");
    zt_field_free(field);
}

// A layout short of valid positions would leave cards nowhere: the game plays the pairs that
// have a place for both their cards.
void HSMatchGame::DealOnlyPairsThatFit()
{
    // Rounds down to whole pairs: with 6 pairs wanted and 11 valid positions, 5 pairs and 10 cards
    // are dealt and one position stays spare. Below two positions nothing is dealt.
    const int positions = static_cast<int>(mPositions.size());
    if (positions >= mItemCount)
        return;
    zt_driver_messagebox("WARNING Exam MatchGame LoadPosition: only the pairs that fit the positions are dealt");
    mTotalPairs = positions / 2;
    mPairsLeft = mTotalPairs;
    mItemCount = 2 * mTotalPairs;
}

void HSMatchGame::LoadPositions(zt_string layout)
{
    zt_tfield* field = HFUtils::CreateFieldFromFile(FolderFile(layout.getstrbuffer()).getstrbuffer());
    const int declared = HFUtils::GetIntFromField(field, "NbPositions", -1);
    if (declared < mItemCount)
        zt_driver_messagebox("ERROR! Exam MatchGame LoadPosition: not enough positions");
    else if (declared > mItemCount)
        zt_driver_messagebox(
            "WARNING Exam MatchGame LoadPosition: more positions than items, exceeding positions will not be loaded");
    // A missing count reads as -1, so the loop is skipped and no position is stored.
    const int count = std::min(declared, mItemCount);
    for (int i = 0; i < count; i++) {
        const std::string key = "Position" + std::to_string(i);
        zt_vector2d position(HFUtils::GetFloatFromField(field, (key + "_X").c_str(), -1),
                             HFUtils::GetFloatFromField(field, (key + "_Y").c_str(), -1));
        if (mTimerType == TIMERTYPE_NONE)
            position.x -= kNoCountdownShift;
        // The test follows the shift, so without a countdown an x of 20 becomes -10 and is
        // rejected. A missing coordinate reads as -1 and is rejected too. Rejected entries leave
        // no gap, so mPositions can end up shorter than the count.
        if (position.x < 0.0f || position.y < 0.0f)
            zt_driver_messagebox(
                ("Exam MatchGame LoadPosition: invalid position for Position" + std::to_string(i)).c_str());
        else
            mPositions.push_back(position);
    }
    zt_field_free(field);
}

void HSMatchGame::CreateItems()
{
    for (int i = 0; i < mItemCount; i++) {
        GraphicItem card;
        // The pose is only a placeholder until ShuffleItems sets the real sprite.
        card.InitGraphic(Shadow(POSE_ARABESQUE), "squareBGFront");
        card.SetVisible(true);
        card.mID = i;
        card.mFlag = false;
        card.mSecondPicture.SetScale(kFaceScale);
        card.mMainPicture.SetScale(kPoseScale);
        mItems.push_back(std::move(card));
    }
}

// Cards i and i + total pairs form a pair: same pose, same colour.
void HSMatchGame::ShuffleItems()
{
    // Also keeps the modulo by mTotalPairs below from dividing by zero when no pair fits.
    if (mItemCount <= 0)
        return;
    std::vector<int> poses(kMaxPairs);
    std::vector<int> slots(std::max(mPositions.size(), size_t{1}));
    std::vector<int> colors(kMaxColors);
    FillRandArray(poses.data(), mTotalPairs, kMaxPairs);
    FillRandArray(slots.data(), mItemCount, static_cast<int>(mPositions.size()));
    FillRandArray(colors.data(), mColorCount, kMaxColors);
    for (int i = 0; i < mItemCount; i++) {
        GraphicItem& card = mItems[i];
        // With 6 pairs and 4 colours, cards 5 and 11 both give pair 5, so they share poses[5] and
        // colors[1].
        const int pair = i % mTotalPairs;
        card.mKey = poses[pair];
        card.mMainPicture.SetSprite(Shadow(card.mKey).getstrbuffer());
        card.mHome = mPositions[slots[i]];
        card.SetPosition(card.mHome);
        card.mColor = colors[pair % mColorCount];
        card.mMainPicture.SetColors(PoseColors[card.mColor]);
    }
}

bool HSMatchGame::ValidateAction()
{
    // Only the pose decides; the colour is not compared.
    return mFirstPick >= 0 && mSecondPick >= 0 && mItems[mFirstPick].mKey == mItems[mSecondPick].mKey;
}

void HSMatchGame::ResetPair()
{
    mFirstPick = -1;
    mSecondPick = -1;
    mPairComplete = false;
}

void HSMatchGame::LaunchPairEmitter()
{
    LaunchExplosionAt(mItems[mFirstPick].mHome);
    LaunchExplosionAt(mItems[mSecondPick].mHome);
}

bool HSMatchGame::BothPicksTurned() const { return mItems[mFirstPick].mFlag && mItems[mSecondPick].mFlag; }

void HSMatchGame::Update()
{
    HSExam::Update();
    // mPairComplete is tested first because BothPicksTurned indexes mItems with the picks, which
    // are -1 after ResetPair.
    if (mPairComplete && BothPicksTurned() && !mDone) {
        if (ValidateAction())
            ProcessValidPair();
        else
            ProcessInvalidPair();
    }
}

// A matched pair stays face up and can no longer be picked.
void HSMatchGame::ProcessValidPair()
{
    // Needs both picks, so it has to run before ResetPair clears them.
    LaunchPairEmitter();
    PlayValidActionSound();
    mItems[mFirstPick].mFlag = false;
    mItems[mSecondPick].mFlag = false;
    ResetPair();
    mPairsLeft--;
}

void HSMatchGame::ProcessInvalidPair()
{
    // The number of pairs left is unchanged, so a wrong pick costs no pair.
    PlayInvalidActionSound();
    ResetPair();
}

void HSMatchGame::Restart()
{
    HSExam::Restart();
    // Uses the total as DealOnlyPairsThatFit may have lowered it, so the count still matches the
    // cards that exist.
    mPairsLeft = mTotalPairs;
    ResetPair();
    for (GraphicItem& card : mItems)
        card.mSecondPicture.SetSprite("squareBGFront");
}
