/*
 * Turns pointer presses into card picks for the pair game and turns a wrong pair back after a
 * wait. UpdateInput fills the two picks and raises mPairComplete, which blocks further picks until
 * the pair is settled. ProcessInvalidPair starts the wait, and Update counts it down before
 * running the pair game's own update.
 */
#include "game/career/HSMemory.hpp"

#include "engine/core/zt_driver.hpp"
#include "game/framework/HFCursor.hpp"
#include "game/framework/HFInput.hpp"
#include "game/framework/HNUtils.hpp"

namespace {
zt_string MemoryFolder(zt_string folder)
{
    folder.append("/Memory/");
    return folder;
}
} // namespace

HSMemory::HSMemory(DifficultyLevel difficulty, zt_string folder) : HSMatchGame(difficulty, MemoryFolder(folder)) {}

void HSMemory::Start(float sharedTime)
{
    for (GraphicItem& card : mItems) {
        card.Flip();
        card.mFlag = true;
    }
    HSExam::Start(sharedTime);
}

void HSMemory::Restart()
{
    HSMatchGame::Restart();
    mWrongPairDelay = -2147483647;
}

void HSMemory::Update()
{
    if (mWrongPairDelay > 0) {
        mWrongPairDelay -= zt_driver::gettimer();
        if (mWrongPairDelay < 1) {
            // FlipCard ignores a card whose flag is down, and ProcessInvalidPair left both down,
            // so they are raised first. The picks are still needed here, which is why ResetPair
            // comes last.
            mItems[mFirstPick].mFlag = true;
            mItems[mSecondPick].mFlag = true;
            FlipCard(mFirstPick);
            FlipCard(mSecondPick);
            mWrongPairDelay = 0;
            ResetPair();
        }
    }
    HSMatchGame::Update();
}

int HSMemory::GetCardUnderPointer()
{
    const zt_vector2d pointer = HFCursor::getinstance()->GetPosition();
    for (size_t i = 0; i < mItems.size(); i++)
        if (mItems[i].IsPositionInsidePicture(pointer))
            return static_cast<int>(i);
    return -1;
}

void HSMemory::UpdateInput()
{
    if (HNUtils::GetAButtonState() != HFInput::PRESSED || !ExitBottomBar())
        return;
    const int card = GetCardUnderPointer();
    if (card < 0 || !mItems[card].mFlag || mPairComplete)
        return;
    // The mID test keeps one card from serving as both halves of a pair.
    if (mFirstPick < 0)
        mFirstPick = card;
    else if (mItems[card].mID == mItems[mFirstPick].mID)
        return;
    else {
        mSecondPick = card;
        mPairComplete = true;
    }
    FlipCard(card);
}

void HSMemory::ProcessInvalidPair()
{
    mWrongPairDelay = kWrongPairDelay;
    mItems[mFirstPick].mFlag = false;
    mItems[mSecondPick].mFlag = false;
}

void HSMemory::FlipCard(int item)
{
    GraphicItem& card = mItems[item];
    if (!card.mFlag)
        return;
    card.mFlipTimer = GraphicItem::kFlipHalf;
    card.mFlipFirstHalf = true;
    card.mFlag = false;
}
