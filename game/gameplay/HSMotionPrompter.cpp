#include "game/gameplay/HSMotionPrompter.hpp"

#include <algorithm>
#include <cfloat>

#include "game/framework/HFSoundManager.hpp"
#include "game/framework/HNUtils.hpp"

namespace {
constexpr float kSpareScale = 0.45f;
constexpr float kCurrentX = 128.0f;
constexpr float kCurrentY = 128.0f;
constexpr float kSpareY = 140.0f;
constexpr float kGapPixels = 10.0f;
constexpr float kSwellTime = 0.3f; // phase 1
constexpr float kSwellGrowth = 0.2f;
constexpr float kShrinkFrom = 0.7f; // of phase 1, where phase 2 begins
constexpr float kShrinkTime = 0.25f;
constexpr float kGrowTime = 0.25f;
constexpr int kBlinkLowAlpha = 127;
// Until a frequency is given, the blink toggles twice a second.
constexpr float kDefaultBlinkPeriod = 0.5f;
const Color kMissedTint(255, 100, 100);
const Color kDoneTint(100, 255, 100);

int Alpha(float fraction) { return std::clamp(static_cast<int>(255.0f * fraction), 0, 255); }

void InitClock(HNTimer& timer, const char* name)
{
    timer.Init(FLT_MAX, 1, 0, name, 0, nullptr, nullptr, nullptr, nullptr);
    timer.mName = name;
}

HNPicture Picture(const zt_string& sprite)
{
    HNPicture picture;
    zt_string name(sprite);
    picture.SetSprite(name.getstrbuffer());
    picture.SetScale(kSpareScale);
    return picture;
}
} // namespace

HSMotionPrompter::HSMotionPrompter()
    : mPhase1(false), mPhase2(false), mPhase3(false), mMissed(false), mSoundPlayed(false), mPhase2Start(0.0f),
      mPhase3Start(0.0f), mPendingTransitions(0), mLastBlinkToggle(0.0f), mBlinkPeriod(kDefaultBlinkPeriod)
{
    InitClock(mTransitionTimer, "MotionPrompter_Transition");
    InitClock(mBlinkTimer, "MotionPrompter_Blink");
}

void HSMotionPrompter::LoadSequence(RecognizerMotionSequence sequence)
{
    mPatterns.clear();
    mBoxes.clear();
    for (int j = 0; j < sequence.mMotionCount; j++) {
        zt_string sprite("WiiMotionPattern_");
        sprite.append(sequence.mMotions[j]);
        mPatterns.push_back(Picture(sprite));
        if (j > 0)
            mBoxes.push_back(Picture("WiiMotionPatternBox"));
    }
    SetFinalPosToPatterns();
}

// A sequence without gestures leaves an empty row: there is nothing to place.
void HSMotionPrompter::SetFinalPosToPatterns()
{
    if (mPatterns.empty())
        return;
    mPatterns[0].SetScale(1.0f);
    mPatterns[0].SetAlpha(255);
    mPatterns[0].SetCenterPosition(zt_vector2d(kCurrentX, kCurrentY));
    const float gap = HNUtils::GetLqdSizeFromRealWidth(kGapPixels);
    for (size_t i = 1; i < mPatterns.size(); i++) {
        const HNPicture& previous = mPatterns[i - 1];
        const float x =
            previous.GetCenterPosition().x + previous.GetWidth() / 2.0f + gap + mPatterns[i].GetWidth() / 2.0f;
        mPatterns[i].SetCenterPosition(zt_vector2d(x, kSpareY));
    }
    for (size_t k = 0; k < mBoxes.size() && k + 1 < mPatterns.size(); k++)
        mBoxes[k].SetCenterPosition(mPatterns[k + 1].GetCenterPosition());
}

void HSMotionPrompter::Render()
{
    if (mTransitionTimer.mRunning)
        ProcessTransition();
    else if (mPendingTransitions > 0 && !mPatterns.empty())
        StartTransition();
    if (IsBlinking())
        ProcessBlink();
    for (HNPicture& pattern : mPatterns)
        pattern.Render();
    for (HNPicture& box : mBoxes)
        box.Render();
}

void HSMotionPrompter::StartTransition()
{
    mPendingTransitions--;
    mSoundPlayed = false;
    mPhase1 = true;
    mTransitionTimer.Start();
}

void HSMotionPrompter::EndTransition()
{
    mPhase1 = mPhase2 = mPhase3 = false;
    mTransitionTimer.Reset();
}

// A row emptied while the transition ran (a sequence without gestures loaded meanwhile) has
// nothing left to animate: the transition ends.
void HSMotionPrompter::ProcessTransition()
{
    if (mPatterns.empty()) {
        EndTransition();
        return;
    }
    const float clock = mTransitionTimer.GetTime();
    if (mPhase1)
        StepSwell(clock);
    if (mPhase2)
        StepShrink(clock);
    if (mPhase3)
        StepGrow(clock);
}

// Phase 1: the finished gesture swells and fades. Its outcome is shown at the first step even
// when a long frame has already passed the phase, and the shrinking of the row starts even then:
// a transition whose phase 2 never began would never end.
void HSMotionPrompter::StepSwell(float clock)
{
    const float t = clock / kSwellTime;
    if (!mSoundPlayed)
        ShowOutcome();
    if (t <= 1.0f) {
        mPatterns[0].SetScale(1.0f + kSwellGrowth * t);
        mPatterns[0].SetAlpha(static_cast<int>(255.0f * (1.0f - t)));
    }
    if (t > kShrinkFrom && !mPhase2) {
        mPhase2 = true;
        mPhase2Start = clock;
    }
    if (t > 1.0f)
        mPhase1 = false;
}

void HSMotionPrompter::ShowOutcome()
{
    const bool missed = mMissed;
    mMissed = false;
    mSoundPlayed = true;
    mPatterns[0].SetColors(missed ? kMissedTint : kDoneTint);
    zt_singleton<HFSoundManager>::getinstance()->PlaySound(missed ? "mec_focus_bad" : "mec_focus_good", 0, 1, 1.0f, 0,
                                                           nullptr, 0.0f);
}

// Phase 2: the rest of the row shrinks away, then shifts one place without the finished gesture.
void HSMotionPrompter::StepShrink(float clock)
{
    const float u = (clock - mPhase2Start) / kShrinkTime;
    if (u <= 1.0f) {
        ShapeSpares(kSpareScale * (1.0f - u), Alpha(1.0f - 1.5f * u));
        return;
    }
    SetSpareMotionsNewPos();
    mPatterns.erase(mPatterns.begin());
    if (!mBoxes.empty())
        mBoxes.pop_back();
    mPhase2 = false;
    if (mPatterns.empty()) {
        EndTransition();
        return;
    }
    mPhase3 = true;
    mPhase3Start = clock;
}

// Phase 3: the row grows back, the new current gesture to full size.
void HSMotionPrompter::StepGrow(float clock)
{
    const float v = (clock - mPhase3Start) / kGrowTime;
    if (v > 1.0f) {
        SetFinalPosToPatterns();
        EndTransition();
        return;
    }
    const int alpha = Alpha(1.5f * v);
    ShapeSpares(kSpareScale * v, alpha);
    mPatterns[0].SetScale(v);
    mPatterns[0].SetAlpha(alpha);
}

void HSMotionPrompter::ShapeSpares(float scale, int alpha)
{
    for (size_t i = 1; i < mPatterns.size(); i++) {
        mPatterns[i].SetScale(scale);
        mPatterns[i].SetAlpha(alpha);
    }
    for (HNPicture& box : mBoxes) {
        box.SetScale(scale);
        box.SetAlpha(alpha);
    }
}

// From the end of the row, so that each pattern takes the place its neighbour had before the move.
void HSMotionPrompter::SetSpareMotionsNewPos()
{
    for (size_t i = mPatterns.size(); i-- > 1;)
        mPatterns[i].SetCenterPosition(mPatterns[i - 1].GetCenterPosition());
}

// A frequency of 0 or less has no period: the blink keeps the one it had.
void HSMotionPrompter::BlinkCurrentMotion(bool on, float frequency)
{
    if (!on) {
        mBlinkTimer.Reset();
        return;
    }
    if (frequency > 0.0f)
        mBlinkPeriod = 1.0f / frequency;
    mBlinkTimer.Start();
    mLastBlinkToggle = mBlinkTimer.GetTime() - mBlinkPeriod;
}

void HSMotionPrompter::ProcessBlink()
{
    const float clock = mBlinkTimer.GetTime();
    if (clock <= mLastBlinkToggle + mBlinkPeriod || mPatterns.empty())
        return;
    mLastBlinkToggle = clock;
    mPatterns[0].SetAlpha(mPatterns[0].GetAlpha() == 255 ? kBlinkLowAlpha : 255);
}
