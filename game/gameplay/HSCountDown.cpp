/*
 * Turns the elapsed time of one timer into the alphas of a ring of slices. Init sets the duration
 * and each slice's share of it, Start lets the timer run, and Update reads the timer to fill the
 * current slice before it deals with the hurry-up blink and sound. Render only draws what Update
 * left behind. Slices before mCurrentPiece are full, so the index moves forward only, until Reset
 * or Init takes it back to 0.
 */
#include "game/gameplay/HSCountDown.hpp"

#include "engine/core/zt_driver.hpp"
#include "game/framework/HFSoundManager.hpp"
#include "game/framework/HNUtils.hpp"

namespace {
// Added to the near limit, these depths place the slices between the outline and the background.
constexpr float kOutlineDepth = 12.0f;
constexpr float kPieceDepth = 13.0f;
constexpr float kBackgroundDepth = 14.0f;
constexpr int kAnglesPerTurn = 8192;
constexpr float kHurryUpBlinkFrequency = 7.0f;
constexpr float kStartSoundFade = 4200.0f; // milliseconds
constexpr const char kHurryUpSound[] = "countdown_hurry_up";
constexpr const char kStartSound[] = "countdown_start";

HFSoundManager* sounds() { return zt_singleton<HFSoundManager>::getinstance(); }

void PlayLooping(const char* name) { sounds()->PlaySound(name, 1, 1, 1.0f, 0, nullptr, 0.0f); }
} // namespace

HSCountDown::HSCountDown(int pieceCount, const char* outlineSprite, const char* backgroundSprite,
                         const char* pieceSprite)
    : mPieceCount(pieceCount)
{
    // A countdown without slices would divide its duration and its turn by 0: it gets one.
    if (mPieceCount < 1) {
        zt_driver_messagebox("HSCountDown: invalid piece count, one piece used");
        mPieceCount = 1;
    }
    // The pictures must exist before the two calls below: HideSlices indexes the first one and
    // LoadSprites gives each its sprite and depth.
    for (int i = 0; i < mPieceCount; i++)
        mPieces.push_back(new HNPicture);
    HideSlices();
    LoadSprites(outlineSprite, backgroundSprite, pieceSprite);
}

HSCountDown::~HSCountDown()
{
    for (HNPicture* piece : mPieces)
        delete piece;
    // The loop is played by the sound manager under its name, so it would go on after the
    // countdown is gone.
    StopHurryUpSound();
}

void HSCountDown::LoadSprites(const char* outline, const char* background, const char* piece)
{
    const float nearLimit = zt_driver_getznearlimit();
    mOutline.SetSprite(outline);
    mOutline.SetZOrder(nearLimit + kOutlineDepth);
    mBackground.SetSprite(background);
    mBackground.SetZOrder(nearLimit + kBackgroundDepth);
    for (HNPicture* slice : mPieces) {
        slice->SetSprite(piece);
        slice->SetZOrder(nearLimit + kPieceDepth);
    }
}

void HSCountDown::Init(float duration, bool hurryUp, float hurryUpThreshold)
{
    // The slices' alphas and the blink are left as they are; Reset is what clears them.
    InitPiecesOfTimerAngles();
    mTimer.Init(duration, 0, 1, "CountDown", 1, nullptr, nullptr, nullptr, nullptr);
    mCurrentPiece = 0;
    // A duration of 10 seconds over 8 slices gives each 1.25 seconds.
    mPieceDuration = duration / static_cast<float>(mPieceCount);
    mHurryUpEnabled = hurryUp;
    mHurryUpThreshold = hurryUpThreshold;
}

void HSCountDown::Init(float duration, zt_vector2d centre, bool hurryUp, float hurryUpThreshold)
{
    Init(duration, hurryUp, hurryUpThreshold);
    SetCenterPosition(centre);
}

void HSCountDown::SetCenterPosition(zt_vector2d centre)
{
    mCenter = centre;
    mOutline.SetCenterPosition(centre);
    mBackground.SetCenterPosition(centre);
    for (HNPicture* slice : mPieces)
        slice->SetCenterPosition(centre);
}

zt_vector2d HSCountDown::GetBackgroundSize()
{
    if (mBackground.GetSprite() == nullptr)
        return {0.0f, 0.0f};
    return {mBackground.GetWidth(), mBackground.GetHeight()};
}

void HSCountDown::InitPiecesOfTimerAngles()
{
    // Whole engine units: 8 slices are 1024 apart, at 0, -1024, -2048 and so on. With 3 slices the
    // step is 2730, which leaves 2 units of the turn over.
    const int step = kAnglesPerTurn / mPieceCount;
    for (int i = 0; i < mPieceCount; i++)
        mPieces[i]->SetAngle(-(i * step));
}

void HSCountDown::Start()
{
    // A resume returns before the start sound, which therefore marks real starts only.
    if (mTimer.mPaused) {
        mTimer.SetPaused(0);
        return;
    }
    mTimer.Start();
    if (mStartSoundEnabled) {
        // Played as a loop, the sound is ended by the fade, whatever its own length.
        PlayLooping(mStartSoundName.getstrbuffer());
        sounds()->FadeOutAndStop(mStartSoundName.getstrbuffer(), kStartSoundFade);
    }
}

void HSCountDown::Pause()
{
    mTimer.SetPaused(1);
    // Only the hurry-up loop is paused here. Start does not resume it; the next Update does,
    // through UpdateHurryUpSound.
    if (mBlinking)
        sounds()->SetSoundPaused(kHurryUpSound, 1);
}

void HSCountDown::Reset()
{
    mTimer.Reset();
    mCurrentPiece = 0;
    HideSlices();
    mPiecesShown = true;
    mBlinking = false;
    StopHurryUpSound();
}

void HSCountDown::SetStartTime(float elapsed)
{
    // The timer has to be set first, because SliceAlpha also looks at the time left. With slices
    // of 1.25 seconds and 3 seconds elapsed, slices 0 and 1 get 255, slice 2 gets 102, and slice 3
    // comes out at 0 and ends the loop.
    mTimer.Reset(elapsed);
    for (int i = 0; i < mPieceCount; i++) {
        const int alpha = SliceAlpha(elapsed, i);
        if (alpha < 1)
            break;
        mPieces[i]->mVisible = true;
        mPieces[i]->SetAlpha(alpha);
    }
}

void HSCountDown::Update()
{
    // A timer that has run out has stopped; the slices still catch up with its end, so that a
    // finished countdown shows a full disc.
    if (mTimer.mRunning || mTimer.GetTimeLeft() <= 0.0f)
        FillSlices();
    if (mHurryUpEnabled) {
        // The test on mBlinking lets SetBlink run once, as the threshold is crossed; repeated
        // calls would keep moving the toggle time.
        if (mTimer.GetTimeLeft() < mHurryUpThreshold && !mBlinking)
            SetBlink(true, kHurryUpBlinkFrequency);
        // While paused this must be skipped, or the sound that Pause has just halted would be
        // resumed at once.
        if (mBlinking && !mTimer.mPaused)
            UpdateHurryUpSound();
    }
    // A blink can be switched off in its hidden half, so the slices are shown again whenever none
    // is running.
    if (mBlinking)
        ProcessBlink();
    else
        mPiecesShown = true;
}

void HSCountDown::Render()
{
    mOutline.Render();
    mBackground.Render();
    if (!mPiecesShown)
        return;
    for (HNPicture* slice : mPieces)
        slice->Render();
}

void HSCountDown::SetBlink(bool on, float frequency)
{
    mBlinking = on;
    if (!on)
        return;
    // A frequency of 0 or less has no period: the blink keeps the one it had.
    if (frequency > 0.0f)
        mBlinkPeriod = 1.0f / frequency;
    // Dated one period back, the first toggle comes as soon as the timer moves on instead of a
    // full period later.
    mLastBlinkToggle = mTimer.GetTime() - mBlinkPeriod;
}

void HSCountDown::ProcessBlink()
{
    const float elapsed = mTimer.GetTime();
    // Measured in timer time, so the blink stands still whenever the timer does. A frequency of 7
    // means 7 toggles a second, or 3.5 full cycles of hidden and shown.
    if (elapsed > mLastBlinkToggle + mBlinkPeriod) {
        mPiecesShown = !mPiecesShown;
        mLastBlinkToggle = elapsed;
    }
}

void HSCountDown::InitFade(bool fadeIn, float duration)
{
    mOutline.InitFade(fadeIn, duration, -1, -1);
    mBackground.InitFade(fadeIn, duration, -1, -1);
    for (HNPicture* slice : mPieces)
        slice->InitFade(fadeIn, duration, -1, -1);
}

void HSCountDown::UseStartSound(bool on) { UseStartSound(on, on ? kStartSound : ""); }

void HSCountDown::UseStartSound(bool on, zt_string name)
{
    mStartSoundEnabled = on;
    mStartSoundName = name;
}

void HSCountDown::HideSlices()
{
    for (HNPicture* slice : mPieces) {
        slice->mVisible = false;
        slice->SetAlpha(0);
    }
    // The first slice is made visible here, still at alpha 0, because FillSlices reveals only the
    // slices after it.
    mPieces[0]->mVisible = true;
}

int HSCountDown::SliceAlpha(float elapsed, int index) const
{
    if (SliceDone(elapsed, index))
        return 255;
    // The share of this slice that has passed: at 3 seconds, slice 2 of 1.25 seconds gives (3 -
    // 2.5) / 1.25 = 0.4, an alpha of 102. Slices not yet begun come out negative and are clamped
    // to 0. SliceDone has already answered for a finished timer, so a zero duration does not reach
    // the division.
    float share = (elapsed - static_cast<float>(index) * mPieceDuration) / mPieceDuration;
    HFUtils::Clamp(share, 0.0f, 1.0f);
    return HNUtils::Round(255.0f * share);
}

// The timer's end fills every slice, whatever the rounding of the slices' shares; a countdown of
// no duration is full at once.
bool HSCountDown::SliceDone(float elapsed, int index) const
{
    return mTimer.GetTimeLeft() <= 0.0f || elapsed > static_cast<float>(index + 1) * mPieceDuration;
}

// At most one slice is completed per frame; the current one then shows its share so far.
void HSCountDown::FillSlices()
{
    const float elapsed = mTimer.GetTime();
    if (SliceDone(elapsed, mCurrentPiece)) {
        mPieces[mCurrentPiece]->SetAlpha(255);
        // The index stops at the last slice, which keeps the array access below in range after the
        // end.
        if (mCurrentPiece < mPieceCount - 1)
            mPieces[++mCurrentPiece]->mVisible = true;
    }
    mPieces[mCurrentPiece]->SetAlpha(SliceAlpha(elapsed, mCurrentPiece));
}

// The hurry-up loop follows the timer: resumed after a pause, started while time is left,
// stopped once it has run out.
void HSCountDown::UpdateHurryUpSound()
{
    if (mTimer.GetTimeLeft() <= 0.0f)
        StopHurryUpSound();
    else if (sounds()->IsSoundPaused(kHurryUpSound))
        sounds()->SetSoundPaused(kHurryUpSound, 0);
    else if (!sounds()->IsPlaying(kHurryUpSound))
        PlayLooping(kHurryUpSound);
}

void HSCountDown::StopHurryUpSound()
{
    // Both states are asked for, so that a loop left paused by Pause is stopped too.
    if (sounds()->IsPlaying(kHurryUpSound) || sounds()->IsSoundPaused(kHurryUpSound))
        sounds()->StopSound(kHurryUpSound);
}
