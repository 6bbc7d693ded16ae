/*
 * Supplies what the gameplays of a session have in common: Init copies the values out of a node,
 * Activate starts the transition sound, the pointer and the gameplay's own sound, and Release
 * stops that sound again. Init must run first, because the sound names and the kind that Activate
 * reads are filled there.
 */
#include "game/gameplay/HSGamePlayBase.hpp"

#include "game/framework/HFCursor.hpp"
#include "game/framework/HFSoundManager.hpp"
#include "game/framework/HNUtils.hpp"
#include "game/gameplay/HSGamePlayNodeBase.hpp"

namespace {
HFSoundManager* Sounds() { return zt_singleton<HFSoundManager>::getinstance(); }
} // namespace

HSGamePlayBase::HSGamePlayBase() : mType(GAMEPLAY_NONE), mInitTime(0.0f), mIsFinished(true), mAbilityClock(true) {}

HSGamePlayBase::~HSGamePlayBase() {}

int HSGamePlayBase::Init(HSGamePlayNodeBase* node)
{
    mIsFinished = false;
    mType = node ? node->mType : GAMEPLAY_NONE;
    // A null node was given this kind above, so the return also keeps the copies below from
    // reading through a null pointer.
    if (mType == GAMEPLAY_NONE)
        return 0;
    mInitTime = node->mInitTime;
    mSoundName = node->mSoundName;
    mTransitionSoundName = node->mTransitionSoundName;
    return 1;
}

void HSGamePlayBase::Activate()
{
    PlayTransitionSound();
    InitCursor();
    if (mSoundName.getsize() == 0)
        return;
    // The same 0 or 1 goes into two arguments of PlaySound: 0 for the rhythm game, 1 for the other
    // kinds.
    const int loop = mType == GAMEPLAY_RHYTHM ? 0 : 1;
    Sounds()->PlaySound(mSoundName.getstrbuffer(), loop, 1, 1.0f, loop, nullptr, 0.0f);
}

void HSGamePlayBase::Release()
{
    if (mSoundName.getsize() != 0)
        Sounds()->StopSound(mSoundName.getstrbuffer());
}

void HSGamePlayBase::PlayTransitionSound()
{
    if (mTransitionSoundName.getsize() == 0 || Sounds()->IsPlaying(mTransitionSoundName.getstrbuffer()))
        return;
    Sounds()->PlaySound(mTransitionSoundName.getstrbuffer(), 0, 1, 1.0f, 0, nullptr, 0.0f);
}

void HSGamePlayBase::SetGameplayCursor(int visible)
{
    const char* const hand = "GameplayRhythmCursor";
    HFCursor* cursor = HFCursor::getinstance();
    cursor->SetStateSprite(CURSOR_NORMAL, hand);
    cursor->SetStateSprite(CURSOR_FOCUS, hand);
    cursor->SetStateSprite(CURSOR_NORMAL2, hand);
    cursor->SetStateSprite(CURSOR_CLICKED, "GameplayRhythmCursorClick");
    cursor->SetDimension(HNUtils::GetLqdSizeFromSprite(hand));
    cursor->SetVisible(visible);
}
