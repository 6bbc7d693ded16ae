#include "game/gameplay/HSMoveRepresentation.hpp"

#include <algorithm>
#include <cfloat>

#include "game/framework/HFApp.hpp"
#include "game/framework/HFSpriteSetManager.hpp"

namespace {
constexpr float kFadeTime = 0.4f;       // seconds of the fade-in and of the fade-out
constexpr float kFrameTime = 0.05f;     // seconds per frame in forwards and backwards play
constexpr float kCrossFadeLead = 0.01f; // the next cross-fade is set up this early
constexpr int kCrossFadeHundredths = 60;

// 255 x t / 0.4 truncated, at most 255: the alpha of a fade that has run t seconds.
int FadeAlpha(float t) { return std::min(255, static_cast<int>(255.0f * t / kFadeTime)); }

int PlayState(UpdateMethod method)
{
    if (method == UPDATE_CROSSFADE)
        return HSMoveRepresentation::STATE_CROSSFADE;
    return method == UPDATE_FORWARD ? HSMoveRepresentation::STATE_FORWARD : HSMoveRepresentation::STATE_BACKWARD;
}
} // namespace

HSMoveRepresentation::HSMoveRepresentation(int frameCount, const char* baseName, zt_vector2d position,
                                           UpdateMethod method)
    : mPlayState(PlayState(method)), mPosition(position), mBaseName(baseName), mFrameCount(frameCount)
{
    InitializeSprite();
}

void HSMoveRepresentation::InitializeSprite()
{
    mFrames.clear();
    for (int i = 1; i <= mFrameCount; i++) {
        zt_string name(mBaseName);
        name.append(i);
        mFrames.push_back(HFSpriteSetManager::getinstance()->GetSprite(name.getstrbuffer()));
    }
}

// Init also rewinds the state, so that a finished run can be played again with Init alone. A
// sequence of fewer than two frames wraps onto what it has (a single frame is its own next
// one) and an empty one shows nothing.
void HSMoveRepresentation::Init()
{
    mState = STATE_FADEIN;
    mFadeInStarted = false;
    mFrameCounter = 1;
    mCrossFadeCounter = 1;
    mTimer.Init(FLT_MAX, 1, 1, "MoveRepresentation", 1, nullptr, nullptr, nullptr, nullptr);
    mTimer.mName = "MoveRepresentation";
    for (HNPicture* picture : {&mPictureA, &mPictureB}) {
        picture->SetAlpha(0);
        picture->SetPosition(mPosition);
    }
    mCurrentFrame = 0;
    mPictureA.SetSprite(Frame(mCurrentFrame));
    StepFrame(1);
    mPictureB.SetSprite(Frame(mCurrentFrame));
}

void HSMoveRepresentation::ReInit(int frameCount, const char* baseName)
{
    mFrameCount = frameCount;
    mBaseName = baseName;
    InitializeSprite();
    Init();
}

void HSMoveRepresentation::Update()
{
    const float t = mTimer.GetTime();
    switch (mState) {
    case STATE_FADEIN: FadeIn(t); break;
    case STATE_FORWARD: UpdateMove(t, 1); break;
    case STATE_BACKWARD: UpdateMove(t, -1); break;
    case STATE_CROSSFADE: FadeBetweenSprite(t); break;
    default: FadeOut(t); break;
    }
}

void HSMoveRepresentation::ExitAndFadeOut()
{
    mState = STATE_FADEOUT;
    PrepareFadeOut();
    mTimer.Restart();
}

// Both pictures take the frame that shows most, so that the fade-out fades one picture.
void HSMoveRepresentation::PrepareFadeOut()
{
    if (mPictureA.GetAlpha() > mPictureB.GetAlpha())
        mPictureB.SetSprite(mPictureA.GetSprite());
    else
        mPictureA.SetSprite(mPictureB.GetSprite());
}

void HSMoveRepresentation::Render()
{
    if (g_pApp->mUseBalanceBoard)
        return;
    mPictureA.Render();
    mPictureB.Render();
}

HFSprite* HSMoveRepresentation::Frame(int index) const
{
    return index < static_cast<int>(mFrames.size()) ? mFrames[index] : nullptr;
}

void HSMoveRepresentation::StepFrame(int direction)
{
    const int count = static_cast<int>(mFrames.size());
    if (count > 0)
        mCurrentFrame = (mCurrentFrame + direction + count) % count;
}

// The first step only starts the clock, so that the fade begins on the frame the run is shown.
void HSMoveRepresentation::FadeIn(float t)
{
    if (!mFadeInStarted) {
        mFadeInStarted = true;
        mTimer.Start();
        return;
    }
    mPictureA.SetAlpha(FadeAlpha(t));
    if (t > kFadeTime) {
        mTimer.Restart();
        mState = mPlayState;
    }
}

// One frame per step at most: a late step lags behind instead of skipping frames.
void HSMoveRepresentation::UpdateMove(float t, int direction)
{
    if (t / kFrameTime <= static_cast<float>(mFrameCounter))
        return;
    mFrameCounter++;
    StepFrame(direction);
    mPictureA.SetSprite(Frame(mCurrentFrame));
}

// Once a second picture A takes the frame B was fading in and B takes the next one; each frame
// then fades into the next over the first 0.6 s of the second and is held for the rest. The two
// alphas always add up to 255.
void HSMoveRepresentation::FadeBetweenSprite(float t)
{
    if (t + kCrossFadeLead > static_cast<float>(mCrossFadeCounter)) {
        mCrossFadeCounter++;
        mPictureA.SetSprite(Frame(mCurrentFrame));
        mPictureA.SetAlpha(255);
        StepFrame(1);
        mPictureB.SetSprite(Frame(mCurrentFrame));
        mPictureB.SetAlpha(0);
    }
    const int h = static_cast<int>(100.0f * t) % 100;
    if (h < kCrossFadeHundredths) {
        mPictureA.SetAlpha(255 - 255 * h / kCrossFadeHundredths);
        mPictureB.SetAlpha(255 * h / kCrossFadeHundredths);
    }
}

void HSMoveRepresentation::FadeOut(float t)
{
    const int alpha = t < kFadeTime ? static_cast<int>(255.0f - 255.0f * t / kFadeTime) : 0;
    mPictureA.SetAlpha(alpha);
    mPictureB.SetAlpha(alpha);
}
