/*
 * Drives a tap note through its phases by the rhythm clock. Init loads the look and places the
 * layers, then Update compares the time with the limit of the current phase and either animates
 * the note or calls ChangeToProcess, which does the entry work of the next phase once and stores
 * it. OnEvent does not end the note itself: it records the press in mIsHit, which Update turns
 * into a win while scaling or in the late grace.
 */
#include "game/gameplay/HSMusicalNoteClassic.hpp"

#include "engine/core/zt_driver.hpp"
#include "game/framework/HFSpriteSetManager.hpp"

namespace {
constexpr float kOutlineDepth = 12.0f;
constexpr float kBodyDepth = 13.0f;

HFSprite* Sprite(const char* name) { return zt_singleton<HFSpriteSetManager>::getinstance()->GetSprite(name); }

} // namespace

HSMusicalNoteClassic::HSMusicalNoteClassic()
{
    // The base class receives pointers to this object's own sprite table and outline, so they hold
    // only as long as the note stays at its address.
    mSpriteTable = mSprites;
    mOutline = &mOutlinePicture;
}

void HSMusicalNoteClassic::Init(HSMusicalNoteClassicDesc& desc)
{
    LoadSprites(static_cast<MusicalNoteDuration>(desc.mDuration));
    HSMusicalNoteBase::Init(desc);
    // The outline lies one unit closer to the near limit than the body, 12 against 13.
    mOutlinePicture.SetZOrder(zt_driver_getznearlimit() + kOutlineDepth);
    SetZOrder(zt_driver_getznearlimit() + kBodyDepth);
}

// The note flies in with its disabled look, or grey while blocked.
void HSMusicalNoteClassic::LoadSprites(MusicalNoteDuration duration)
{
    LoadLook(duration, &mSprites[Sprite_Normal], &mSprites[Sprite_Disabled], &mSprites[Sprite_Focused],
             mOutlinePicture);
    mSprites[Sprite_Halo] = Sprite("NoteHalo");
    mSprites[Sprite_Lost] = Sprite("RedNote");
    mSprites[Sprite_Won] = Sprite("GreenNote");
    CheckBlockedState();
    if (!mBlocked)
        ShowSprite(Sprite_Disabled);
    // Recorded even while blocked, when the disabled sprite itself is not shown.
    mSpriteIndex = Sprite_Disabled;
    mOutlinePicture.SetSprite(mSprites[Sprite_Halo]);
}

void HSMusicalNoteClassic::OnEvent(PictureEvent event, float)
{
    // A blocked note ignores new presses, but one recorded before the block still counts in
    // Update.
    if (mBlocked)
        return;
    if (event == PictureEvent_PointerEntered)
        ShowSprite(Sprite_Focused);
    else if (event == PictureEvent_PointerLeft && IsEnable())
        ShowSprite(Sprite_Normal);
    else if (event == PictureEvent_APressed)
        mIsHit = true;
}

// Makes at most one phase change a call. With mEndOfMove 2 and mHitTime 4, the note moves until 2,
// installs until 3, scales until 4 and then enters the late grace.
void HSMusicalNoteClassic::Update(float time)
{
    switch (mCurrentProcess) {
    case CP_MovePhase:
        CheckBlockedState();
        if (time > mEndOfMove)
            ChangeToProcess(CP_InstallInGrid, -1.0f);
        else
            ProcessMovePhase(time);
        return;
    case CP_InstallInGrid:
        CheckBlockedState();
        if (time > mEndOfMove + 1.0f)
            ChangeToProcess(CP_Scaling, -1.0f);
        else
            ProcessInstallInGrid(time);
        return;
    case CP_Scaling:
        CheckBlockedState();
        // The clock is tested before the press: a press first seen after mHitTime passes through
        // CP_LateHit and wins on the next update, since mIsHit stays set.
        if (time > mHitTime)
            ChangeToProcess(CP_LateHit, -1.0f);
        else if (mIsHit)
            ChangeToProcess(CP_Winning, time);
        else
            ProcessOutlineScaling(time);
        return;
    case CP_LateHit:
        CheckBlockedState();
        if (time > mHitTime + kLateHit)
            ChangeToProcess(CP_Failing, -1.0f);
        else if (mIsHit)
            ChangeToProcess(CP_Winning, time);
        return;
    case CP_Winning:
        if (time > mWinTime + kFadeOutTime)
            ChangeToProcess(CP_Finished, -1.0f);
        else
            ProcessWinning(time);
        return;
    case CP_Failing:
        if (time > mHitTime + kLateHit + kFadeOutTime)
            ChangeToProcess(CP_Finished, -1.0f);
        else
            ProcessFailing(time);
        return;
    case CP_Finished:
        return;
    default:
        zt_driver_messagebox("HSMusicalNoteClassic::Update:\n wrong CurrentProcess value.");
    }
}

// An unknown phase returns before the assignment, so the current phase is kept. The time matters
// only to CP_Winning; the other changes pass -1.
void HSMusicalNoteClassic::ChangeToProcess(int process, float time)
{
    switch (process) {
    case CP_InstallInGrid:
        PrepareCPInstallInGrid();
        break;
    case CP_Scaling:
        PrepareCPScaling();
        break;
    case CP_LateHit:
        // The last shrinking step falls before mHitTime, so the exact final size is set here.
        mOutlinePicture.SetScale(1.0f);
        break;
    case CP_Winning:
        PrepareCPWinning(time);
        break;
    case CP_Failing:
        PrepareCPFailing();
        break;
    case CP_Finished:
        mIsFinished = true;
        break;
    default:
        zt_driver_messagebox("HSMusicalNoteClassic::ChangeToProcess:\n wrong Process value.");
        return;
    }
    mCurrentProcess = process;
}

void HSMusicalNoteClassic::Render()
{
    HNPicture::Render();
    if (mOutlineVisible)
        mOutlinePicture.Render();
    if (mFeedbackShown)
        mFeedbackLabel.Render();
}

void HSMusicalNoteClassic::PrepareCPInstallInGrid()
{
    // The last flight step may stop short of the cell, so the note is put exactly on it.
    SetCenterPosition(mFinalPosition);
    mOutlineVisible = true;
    InstallOutline(mOutlinePicture);
}

// From here the note can take the focus.
void HSMusicalNoteClassic::PrepareCPScaling()
{
    if (!mBlocked)
        ShowSprite(Sprite_Normal);
    mSpriteIndex = Sprite_Normal;
    mOutlinePicture.SetAlpha(255);
    SetAlpha(255);
    SetEnable(true);
}

void HSMusicalNoteClassic::PrepareCPWinning(float time)
{
    // Without a valid time mWinTime keeps its earlier value, -1 at first.
    if (HasTime(time, "HSMusicalNoteClassic::PrepareCPWinning:\n a currentTime value must be set in "
                      "ChangeToProcess(...) if nextProcess is CP_Winning."))
        mWinTime = time;
    // Once disabled, a pointer leaving the note cannot put the normal sprite over the green one.
    SetEnable(false);
    ProcessRating(time);
    ShowSprite(Sprite_Won);
    DisplayTextFeedbackLabel();
    InitExplosionParticleEffect();
    mOutlineVisible = false;
}

void HSMusicalNoteClassic::PrepareCPFailing()
{
    mRating = NoteRating_Fail;
    mOutlineVisible = false;
    SetEnable(false);
    // Update does not check the block while failing, so the red look is not turned grey again.
    mBlocked = false;
    ShowSprite(Sprite_Lost);
}

void HSMusicalNoteClassic::ProcessInstallInGrid(float time) { FadeInOutline(mOutlinePicture, time); }

void HSMusicalNoteClassic::ProcessOutlineScaling(float time) { ShrinkOutline(mOutlinePicture, time); }

void HSMusicalNoteClassic::ProcessWinning(float time) { RiseAndFade(mOutlinePicture, time, mWinTime); }

// The fade starts at the fixed end of the grace, the same origin Update uses for its limit,
// whatever frame noticed the miss.
void HSMusicalNoteClassic::ProcessFailing(float time) { SinkAndFade(time, mHitTime + kLateHit); }
