#include "game/gameplay/HSMusicalNoteTracing.hpp"

#include "engine/core/zt_driver.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "game/framework/HFCursor.hpp"
#include "game/framework/HFSpriteSetManager.hpp"
#include "game/framework/HNParticle2dManager.hpp"
#include "game/framework/HNUtils.hpp"
#include "game/gameplay/HSGamePlayManager.hpp"
#include "game/minigame/HSTanzelineDefines.hpp"

namespace {
constexpr float kOutlineDepth = 12.0f;
constexpr float kBodyDepth = 13.0f;
constexpr int kDotFadeStep = 10; // alpha steps between a dot and the next while they fade in
// Shares of the trace time, in percent, from which the note warns that the time runs out.
constexpr float kWarningFrom = 70.0f;
constexpr float kHurryFrom = 90.0f;
const Color kWhite(255, 255, 255);
const Color kBlockedDot(128, 128, 128);

HFSprite* Sprite(const char* name) { return zt_singleton<HFSpriteSetManager>::getinstance()->GetSprite(name); }

// A new colour that leaves the picture's alpha as it is.
void Tint(HNPicture& picture, Color tint)
{
    tint.alpha = picture.GetAlpha();
    picture.SetColors(tint);
}

void SetStarTrail(bool on) { zt_singleton<HNParticle2dManager>::getinstance()->SetParticle2dPointerEmitterActive(on); }
} // namespace

HSMusicalNoteTracing::HSMusicalNoteTracing()
{
    mSpriteTable = mSprites;
    mOutline = &mOutlinePicture;
}

// The note does not fly: it fades in on its cell with its dots and end node.
void HSMusicalNoteTracing::Init(HSMusicalNoteTracingDesc& desc)
{
    LoadSprites(static_cast<MusicalNoteDuration>(desc.mDuration));
    HSMusicalNoteBase::Init(desc);
    mEndChain = desc.mEndChain;
    mCurve.Init(desc.mFinalPosition, desc.mTracingEndPosition, desc.mTracingForm, desc.mTracingSide,
                desc.mTracingDuration);
    SetCenterPosition(mCurve.mP0);
    mEndNode.SetCenterPosition(mCurve.mP3);
    const float near = zt_driver_getznearlimit();
    SetZOrder(near + kBodyDepth);
    mEndNode.SetZOrder(near + kBodyDepth);
    for (HNPicture& dot : mCurve.mDots)
        dot.SetZOrder(near + kBodyDepth);
    mOutlinePicture.SetZOrder(near + kOutlineDepth);
    Tint(mEndNode, Color(130, 130, 130));
    // The dots are made after the sprites: a note made while blocked greys them too.
    if (mBlocked)
        TintDots(kBlockedDot);
    SetAlphaDotAndNote(0);
}

void HSMusicalNoteTracing::LoadSprites(MusicalNoteDuration duration)
{
    LoadLook(duration, &mSprites[Sprite_Normal], nullptr, &mSprites[Sprite_Focused], mOutlinePicture);
    mSprites[Sprite_Halo] = Sprite("NoteHalo");
    mSprites[Sprite_Lost] = Sprite("RedNote");
    mSprites[Sprite_Won] = Sprite("GreenNote");
    mSprites[Sprite_Dot] = Sprite("TracingDot");
    mSprites[Sprite_Warning] = Sprite("PurpleNote");
    mSprites[Sprite_WarningFocused] = Sprite("PurpleNoteFocus");
    CheckBlockedState();
    if (!mBlocked)
        ShowOnNoteAndEndNode(Sprite_Normal);
    mOutlinePicture.SetSprite(mSprites[Sprite_Halo]);
    mSpriteIndex = Sprite_Normal;
}

void HSMusicalNoteTracing::OnEvent(PictureEvent event, float)
{
    if (mBlocked || !IsEnable())
        return;
    if (event == PictureEvent_PointerEntered)
        SetSprite(mSprites[Sprite_Focused]);
    else if (event == PictureEvent_PointerLeft)
        SetSprite(mSprites[Sprite_Normal]);
    else if (event == PictureEvent_APressed)
        mTraceStarted = true;
}

void HSMusicalNoteTracing::Update(float time)
{
    switch (mCurrentProcess) {
    case CP_MovePhase:
        CheckBlockedState();
        if (time > mEndOfMove)
            return ChangeToProcess(CP_InstallInGrid, -1.0f);
        return ProcessMoveFadeIn(time);
    case CP_InstallInGrid:
        CheckBlockedState();
        if (time > mEndOfMove + 1.0f)
            return ChangeToProcess(CP_Scaling, -1.0f);
        return FadeInOutline(mOutlinePicture, time);
    case CP_Scaling:
        CheckBlockedState();
        if (time > mHitTime)
            return ChangeToProcess(CP_LateHit, -1.0f);
        if (!StartTrace(time))
            ShrinkOutline(mOutlinePicture, time);
        return;
    case CP_Tracing:
        if (time > mTraceStartTime + mCurve.mTracingDuration)
            return Fail(time);
        return ProcessTestTracing(time);
    case CP_LateHit:
        CheckBlockedState();
        if (time > mHitTime + kLateHit)
            return Fail(time);
        StartTrace(time);
        return;
    case CP_Winning:
        if (time > mWinTime + kFadeOutTime)
            return ChangeToProcess(CP_Finished, -1.0f);
        return ProcessWinning(time);
    case CP_Failing:
        if (time > mFailTime + kLateHit + kFadeOutTime)
            return ChangeToProcess(CP_Finished, -1.0f);
        return ProcessFailing(time);
    case CP_Finished:
        return;
    default:
        zt_driver_messagebox("HSMusicalNoteClassic::Update:\n wrong CurrentProcess value.");
    }
}

bool HSMusicalNoteTracing::StartTrace(float time)
{
    if (!mTraceStarted)
        return false;
    mTraceStartTime = time;
    ChangeToProcess(CP_Tracing, time);
    return true;
}

void HSMusicalNoteTracing::Fail(float time)
{
    ChangeToProcess(CP_Failing, time);
    mFailed = true;
}

void HSMusicalNoteTracing::ChangeToProcess(int process, float time)
{
    switch (process) {
    case CP_InstallInGrid:
        PrepareCPInstallInGrid();
        break;
    case CP_Scaling:
        PrepareCPScaling();
        break;
    case CP_Tracing:
        PrepareCPTracing(time);
        break;
    case CP_LateHit:
        mOutlineVisible = false;
        SetScale(1.0f);
        mEndNode.SetScale(1.0f);
        break;
    case CP_Winning:
        PrepareCPWinning(time);
        break;
    case CP_Failing:
        PrepareCPFailing(time);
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

void HSMusicalNoteTracing::PrepareCPInstallInGrid()
{
    mOutlineVisible = true;
    InstallOutline(mOutlinePicture);
}

// From here the note can take the focus.
void HSMusicalNoteTracing::PrepareCPScaling()
{
    mOutlinePicture.SetAlpha(255);
    SetAlpha(255);
    SetEnable(true);
}

// The trace no longer depends on the focus; the rating is that of the press that started it.
void HSMusicalNoteTracing::PrepareCPTracing(float time)
{
    mOutlineVisible = false;
    SetEnable(false);
    SetAlphaDotAndNote(255);
    TintDots(kWhite);
    TintNoteAndEndNode(kWhite);
    if (!mBlocked)
        ShowOnNoteAndEndNode(Sprite_Focused);
    mSpriteIndex = Sprite_Focused;
    ProcessRating(time);
    InitExplosionParticleEffect();
    SetStarTrail(true);
}

void HSMusicalNoteTracing::PrepareCPWinning(float time)
{
    if (HasTime(time, "HSMusicalNoteClassic::PrepareCPWinning:\n a currentTime value must be set in "
                      "ChangeToProcess(...) if nextProcess is CP_Winning."))
        mWinTime = time;
    ShowOnNoteAndEndNode(Sprite_Won);
    TintNoteAndEndNode(kWhite);
    DisplayTextFeedbackLabel();
    SetStarTrail(false);
}

void HSMusicalNoteTracing::PrepareCPFailing(float time)
{
    if (HasTime(time, "HSMusicalNoteClassic::PrepareCPFailing:\n a currentTime value must be set in "
                      "ChangeToProcess(...) if nextProcess is CP_Failing."))
        mFailTime = time;
    mRating = NoteRating_Fail;
    SetEnable(false);
    TintDots(Color(255, 0, 0));
    mBlocked = false;
    ShowOnNoteAndEndNode(Sprite_Lost);
    SetColors(Color(255, 255, 255, 255));
    mEndNode.SetColors(Color(255, 255, 255, 255));
    SetStarTrail(false);
}

void HSMusicalNoteTracing::ProcessMoveFadeIn(float time)
{
    SetAlphaDotAndNoteWithDotDelay(static_cast<int>(255.0f * MoveFraction(time)));
}

// Holding A with the pointer near the line collects the dot ahead when the pointer reaches it,
// one dot a frame at most; letting go of A or straying fails the note.
void HSMusicalNoteTracing::ProcessTestTracing(float time)
{
    if (!mTraceStarted)
        return;
    const int a = HNUtils::GetAButtonState();
    if (a != 1 && a != 2)
        return Fail(time);
    BlinkDotAndNodeToIndicateTimeLeft(time);
    const zt_vector2d pointer = zt_singleton<HFCursor>::getinstance()->GetCenterPosition();
    if (!IsInTolerenceZone(pointer)) {
        if (!mCurve.mDots.empty())
            Fail(time);
        return;
    }
    ChangeColorDependOnDistance(pointer);
    if (!IsInHitZone(pointer))
        return;
    mCurve.mDots[mCurve.mCurrentDot++].mVisible = false;
    if (!HasCurrentDot())
        ChangeToProcess(CP_Winning, time);
}

void HSMusicalNoteTracing::ProcessWinning(float time)
{
    float d;
    if (!FadeOutFraction(time, mWinTime, d))
        return;
    const int a = HNUtils::Round(255.0f * (1.0f - d));
    SetAlphaDotAndNote(a);
    FadeErrorLabel(a);
    MoveDotAndNote(-d);
}

// The fade begins 0.15 s after the failure.
void HSMusicalNoteTracing::ProcessFailing(float time)
{
    float d;
    if (!FadeOutFraction(time, mFailTime + kLateHit, d))
        return;
    const int a = HNUtils::Round(255.0f * (1.0f - d));
    SetAlphaDotAndNote(a);
    FadeErrorLabel(a);
    TranslateErrorLabel(d);
    MoveDotAndNote(d);
}

// Rated by when A was pressed on the note, with the late grace as credit; the trace itself only
// decides between keeping that rating and failing.
void HSMusicalNoteTracing::ProcessRating(float)
{
    if (mFailed)
        mRating = NoteRating_Fail;
    else if (mHitWindow > 0.0f)
        RateFraction((kLateHit + (mTraceStartTime - mEndOfMove - 1.0f)) / mHitWindow);
    if (zt_singleton<HSGamePlayManager>::getinstance()->mDisciplineActive)
        mRating = NoteRating_Perfect;
}

// The text of the rating, its left edge on the end node's centre.
void HSMusicalNoteTracing::DisplayTextFeedbackLabel()
{
    if (!InitFeedbackLabelForRating())
        return;
    const zt_vector2d node = mEndNode.GetPosition();
    mFeedbackLabel.MoveTo(node.x + mEndNode.GetWidth() * 0.5f, node.y + mEndNode.GetHeight() / 1.5f);
    mFeedbackShown = true;
}

void HSMusicalNoteTracing::TranslateErrorLabel(float fraction)
{
    const zt_vector2d node = mEndNode.GetPosition();
    mFeedbackLabel.MoveTo(node.x + GetWidth(),
                          node.y + 0.25f * GetHeight() + 0.5f * WIN_AND_LOST_NOTE_TRANSLATION.y * fraction);
}

void HSMusicalNoteTracing::SwitchBlockedState()
{
    HSMusicalNoteBase::SwitchBlockedState();
    mEndNode.SetSprite(GetSprite());
    TintDots(mBlocked ? kBlockedDot : kWhite);
}

void HSMusicalNoteTracing::SetAlphaDotAndNote(int alpha)
{
    SetAlpha(alpha);
    mEndNode.SetAlpha(alpha);
    for (HNPicture& dot : mCurve.mDots)
        dot.SetAlpha(alpha);
}

void HSMusicalNoteTracing::SetAlphaDotAndNoteWithDotDelay(int alpha)
{
    SetAlpha(alpha);
    mEndNode.SetAlpha(alpha);
    int dotAlpha = alpha;
    for (HNPicture& dot : mCurve.mDots) {
        dot.SetAlpha(dotAlpha < 1 ? 0 : dotAlpha);
        dotAlpha -= kDotFadeStep;
    }
}

void HSMusicalNoteTracing::MoveDotAndNote(float k)
{
    const zt_vector2d offset = WIN_AND_LOST_NOTE_TRANSLATION * k;
    SetCenterPosition(mCurve.mP0 + offset);
    mEndNode.SetCenterPosition(mCurve.mP3 + offset);
    for (size_t i = 0; i < mCurve.mDots.size(); i++)
        mCurve.mDots[i].SetCenterPosition(mCurve.mDotPositions[i] + offset);
}

// The segment runs from the dot reached last (the note itself before the first) to the dot ahead.
float HSMusicalNoteTracing::DistanceToCurrentSegment(zt_vector2d point) const
{
    const size_t current = mCurve.mCurrentDot;
    const zt_vector2d a = current == 0 ? GetCenterPosition() : mCurve.mDots[current - 1].GetCenterPosition();
    const zt_vector2d b = mCurve.mDots[current].GetCenterPosition();
    return zt_eng3d::getdistpointsegment(point.x, point.y, 0.0f, a.x, a.y, 0.0f, b.x, b.y, 0.0f);
}

// Without a dot ahead (none at all, or every one reached) there is no line to stay near.
bool HSMusicalNoteTracing::IsInTolerenceZone(zt_vector2d point) const
{
    return HasCurrentDot() && DistanceToCurrentSegment(point) < kTolerance;
}

// The dot ahead, grown by the margin on every side, its edges included.
bool HSMusicalNoteTracing::IsInHitZone(zt_vector2d point) const
{
    if (!HasCurrentDot())
        return false;
    const HNPicture& dot = mCurve.mDots[mCurve.mCurrentDot];
    const zt_vector2d corner = dot.GetPosition();
    const zt_vector2d margin = DotHalfToleranceOffset;
    return corner.x - margin.x <= point.x && point.x <= corner.x + dot.GetWidth() + margin.x &&
           corner.y - margin.y <= point.y && point.y <= corner.y + dot.GetHeight() + margin.y;
}

// Green on the line, red at the edge of the tolerance.
void HSMusicalNoteTracing::ChangeColorDependOnDistance(zt_vector2d point)
{
    if (mBlocked || !HasCurrentDot())
        return;
    float k = DistanceToCurrentSegment(point) / kTolerance;
    HFUtils::Clamp(k, 0.0f, 1.0f);
    const int c = static_cast<int>(255.0f * k);
    Tint(mCurve.mDots[mCurve.mCurrentDot], Color(c, 255 - c, 0));
}

// From 70 % of the trace time the note turns reddish and flickers every fifth percent; from 90 %
// redder, every other percent. A trace without time is at its end at once.
void HSMusicalNoteTracing::BlinkDotAndNodeToIndicateTimeLeft(float time)
{
    const float duration = mCurve.mTracingDuration;
    const float q = duration > 0.0f ? 100.0f * (time - mTraceStartTime) / duration : kHurryFrom;
    const int n = static_cast<int>(q);
    int alpha = 255;
    if (q >= kHurryFrom) {
        alpha = n % 2 == 0 ? 50 : 255;
        ShowOnNoteAndEndNode(Sprite_Warning);
        TintNoteAndEndNode(Color(255, 50, 50));
    } else if (q >= kWarningFrom) {
        alpha = n % 5 == 0 ? 75 : 255;
        if (!mBlocked) {
            ShowOnNoteAndEndNode(Sprite_WarningFocused);
            TintNoteAndEndNode(Color(255, 125, 125));
        }
    }
    SetAlphaDotAndNote(alpha);
}

void HSMusicalNoteTracing::ShowOnNoteAndEndNode(SpriteSlot slot)
{
    SetSprite(mSprites[slot]);
    mEndNode.SetSprite(mSprites[slot]);
}

void HSMusicalNoteTracing::TintNoteAndEndNode(Color tint)
{
    Tint(*this, tint);
    Tint(mEndNode, tint);
}

void HSMusicalNoteTracing::TintDots(Color tint)
{
    for (HNPicture& dot : mCurve.mDots)
        Tint(dot, tint);
}

void HSMusicalNoteTracing::Render()
{
    HNPicture::Render();
    for (HNPicture& dot : mCurve.mDots)
        dot.Render();
    if (mOutlineVisible)
        mOutlinePicture.Render();
    if (mFeedbackShown)
        mFeedbackLabel.Render();
    mEndNode.Render();
}
