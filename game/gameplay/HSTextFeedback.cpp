/*
 * Runs the feedback word as a chain of timed phases: growing, wobbling, holding, fading. One flag
 * marks the running phase, and each phase, when its time is up, clears its flag, sets the next one
 * and notes the start time on the shared clock mElapsed. StartFeedbackEffect resets clock and
 * flags; from then on Render advances the phases before it draws. The confetti emitters are
 * created once, at the end of the growth, and handed to the particle manager. The whole effect
 * takes at least 1550 ms, plus what each phase overruns its limit by within a frame.
 */
#include "game/gameplay/HSTextFeedback.hpp"

#include <cmath>

#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "game/framework/HFApp.hpp"
#include "game/framework/HNParticle2dEmitter.hpp"
#include "game/framework/HNParticle2dManager.hpp"

namespace {
constexpr float kLabelDepth = 10.0f;
constexpr float kConfettiDepth = 14.0f;
constexpr int kGrowTime = 400; // ms
constexpr int kWobbleTime = 250;
constexpr int kHoldTime = 500;
constexpr int kFadeTime = 400;
constexpr float kGrownSize = 1.6f;  // times the standard size
constexpr float kWobbleSize = 0.1f; // added at the wobble's peak
constexpr int kHalfTurn = 4096;     // engine angle units

struct tfeedback
{
    const char* mTextId;
    const char* mFont;
    Color mColour;
};

// Feedback values 1 to 6; Perfect's confetti take random colours instead of its white.
const tfeedback kFeedbacks[] = {
    {"FB_PERFE", "MusicalNoteTextMultiColorFeedbackFont", Color(255, 255, 255)},
    {"FB_EXELE", "MusicalNoteTextFeedbackFont", Color(248, 118, 253)},
    {"FB_GOOD_", "MusicalNoteTextFeedbackFont", Color(118, 250, 60)},
    {"FB_OKAY_", "MusicalNoteTextFeedbackFont", Color(255, 251, 112)},
    {"FB_DISCI", "MusicalNoteTextFeedbackFont", Color(84, 96, 243)},
    {"FB_FINES", "MusicalNoteTextFeedbackFont", Color(243, 139, 222)},
};

// The table is indexed by value - 1, so its rows must keep the order of the enum: FeedBack_Good
// (3) finds row 2, "FB_GOOD_". FeedBack_None and values above 6 give null.
const tfeedback* Find(FeedBackValue value)
{
    return value >= FeedBack_Perfect && value <= FeedBack_Finesse ? &kFeedbacks[value - 1] : nullptr;
}

// The share of a phase that has run, 0 to 1.
float Progress(int elapsed, int duration)
{
    float t = static_cast<float>(elapsed) / static_cast<float>(duration);
    // A frame rarely ends exactly on a phase's limit: 420 ms of a 400 ms phase would give 1.05.
    // The clamp makes the last step of a phase land on its exact final value.
    HFUtils::Clamp(t, 0.0f, 1.0f);
    return t;
}
} // namespace

HSTextFeedback::HSTextFeedback()
{
    SetName("Generic_textFeedback_label");
    SetZIndex(zt_driver_getznearlimit() + kLabelDepth);
}

int HSTextFeedback::StartFeedbackEffect(FeedBackValue value)
{
    mValue = value;
    InitFeedback(value);
    // Read after InitFeedback, which centres the label vertically; the rise is measured from this
    // height.
    mStartY = GetY();
    mActive = mGrowing = true;
    mFading = mWobbling = mHolding = mFinished = false;
    mElapsed = 0;
    return 1;
}

void HSTextFeedback::InitFeedback(FeedBackValue value)
{
    const tfeedback* feedback = Find(value);
    if (feedback == nullptr) {
        zt_driver_messagebox("HSTextFeedback::InitFeedback:\n unknow feedBack value.");
        return;
    }
    InitTextFeedbackLabel(feedback->mTextId, feedback->mColour, zt_string(feedback->mFont));
}

void HSTextFeedback::InitTextFeedbackLabel(const char* textId, Color colour, const zt_string& font)
{
    SetTextFromID(textId, 1, 0, -1.0f);
    SetColor(colour);
    SetFontName(font);
    HCenter();
    VCenter();
}

int HSTextFeedback::Render()
{
    if (!mActive)
        return 0;
    // The last fading step may clear mActive in this call; the label is still drawn once more,
    // with alpha 0.
    ProcessTexTFeedBackEffect();
    return HFLabel::Render();
}

void HSTextFeedback::ProcessTexTFeedBackEffect()
{
    // While the application is paused the clock stands still, so the phases compute the same size
    // and alpha again and the word stays on screen unchanged.
    if (!g_pApp->IsPaused())
        mElapsed += zt_str_floattoint(zt_driver_getftimer());
    if (mGrowing)
        ProcessGrowing();
    // Holding is tested before wobbling, so a hold that begins in this call is first processed in
    // the next one, whereas the wobble starts in the same call that ends the growth.
    if (mHolding)
        ProcessHolding();
    if (mFading)
        ProcessFading();
    if (mWobbling)
        ProcessWobbling();
}

void HSTextFeedback::InitParticleEmitters()
{
    ParticleEmitterDesc desc;
    LoadEmittersGenericData(desc);
    LoadParticlesGenericData(desc.mParticleDesc);
    SetParticlesColors(desc.mParticleDesc, mValue);
    const float w = GetWidth();
    const float h = GetHeight();
    // With 4096 units to a half turn and y pointing down, the left shower spreads over 135 to 315
    // degrees, centred up and to the left; the right one over -135 to 45 degrees, centred up and
    // to the right.
    InsertEmitter(desc, 0.1f * w, 0.5f * h, 3072, 7168);
    InsertEmitter(desc, 0.9f * w, 0.5f * h, -3072, 1024);
    // The centre shower is smaller and thrown upwards only.
    desc.mRate = 30.0f;
    desc.mSpawnRadiusMax = 0.6f * h;
    desc.mSpawnAngleMin = 4096;
    InsertEmitter(desc, 0.5f * w, 0.5f * h, 5120, 7168);
}

void HSTextFeedback::LoadParticlesGenericData(ParticleDesc& desc)
{
    desc.mKind = 1;
    desc.mMass = 0.25f;
    desc.mForceMin = 10.0f;
    desc.mForceMax = 20.0f;
    desc.mLife = 2.0f;
    desc.mScaleMin = 0.75f;
    desc.mScaleMax = 1.0f;
    desc.mFadeWithAge = true;
    desc.mRotationMin = 0;
    desc.mRotationMax = 8192;
    desc.mRotationSpeed = 4096;
    desc.mZOrder = zt_driver_getznearlimit() + kConfettiDepth;
    desc.mSprites.clear();
    for (const char* sprite : {"confetti1", "confetti2", "confetti3"})
        desc.mSprites.push_back({zt_string(sprite), 1.0f / 3.0f});
}

void HSTextFeedback::LoadEmittersGenericData(ParticleEmitterDesc& desc)
{
    desc.mName = "FeedbackEmitter";
    desc.mOneShot = true;
    desc.mRate = 75.0f;
    // The radii scale with the label's height, which is that of the fully grown word when
    // ProcessGrowing triggers the confetti.
    desc.mSpawnRadiusMin = 0.2f * GetHeight();
    desc.mSpawnRadiusMax = 0.7f * GetHeight();
    desc.mSpawnAngleMin = 0;
    desc.mSpawnAngleMax = 8192;
}

void HSTextFeedback::SetParticlesColors(ParticleDesc& desc, FeedBackValue value)
{
    const tfeedback* feedback = Find(value);
    if (feedback == nullptr) {
        zt_driver_messagebox("HSTextFeedback::InitParticleEmitters:\n unknow feedBack value.");
        return;
    }
    if (value == FeedBack_Perfect) {
        desc.mRandomStartColor = true;
        return;
    }
    desc.mStartColorFromList = true;
    desc.mStartColors = {{feedback->mColour, 0.75f}, {Color(), 0.25f}};
}

void HSTextFeedback::SetFeedbackSize(float factor)
{
    SetFontSize(STANDARD_FEEDBACK_FONT_SIZE * factor);
    // The width follows the characters, so that the word stays centred as it grows.
    AdaptWidthAndHeight();
    // Centred across only: VCenter here would undo the rise.
    HCenter();
}

void HSTextFeedback::ProcessGrowing()
{
    // The square root makes the word swell fast and then slow down. After 100 ms the progress is
    // 0.25 and s is 0.5, so the size factor is 1.3 and the word has risen 22.5 of its 45 units.
    const float s = std::sqrt(Progress(mElapsed, kGrowTime));
    SetFeedbackSize(1.0f + (kGrownSize - 1.0f) * s);
    MoveTo(GetX(), mStartY + FX_MOVE_UP_DIRECTION_VECTOR.y * s);
    if (mElapsed >= kGrowTime) {
        // Comes after the final size and position are set, because the emitters are placed from
        // the label's width, height and position. Clearing mGrowing next keeps the confetti from
        // being created again on the following frame.
        InitParticleEmitters();
        mGrowing = false;
        mWobbling = true;
        mWobbleStart = mElapsed;
    }
}

void HSTextFeedback::ProcessHolding()
{
    if (mElapsed - mHoldStart > kHoldTime) {
        mHolding = false;
        mFading = true;
        mFadeStart = mElapsed;
    }
}

void HSTextFeedback::ProcessFading()
{
    // The alpha falls in a straight line: 100 ms into the fade it is 255 * 0.75, about 191.
    int alpha = zt_str_floattoint(255.0f * (1.0f - Progress(mElapsed - mFadeStart, kFadeTime)));
    HFUtils::Clamp(alpha, 0, 255);
    SetAlpha(alpha);
    if (mElapsed - mFadeStart > kFadeTime) {
        mFading = mActive = false;
        mFinished = true;
    }
}

void HSTextFeedback::ProcessWobbling()
{
    // Half a sine wave over the phase: at 125 ms the angle is 2048, the sine 1 and the size factor
    // 1.7; at both ends the sine is 0 and the factor 1.6, so the size does not jump from the
    // growth or into the hold.
    const int angle = zt_str_floattoint(Progress(mElapsed - mWobbleStart, kWobbleTime) * kHalfTurn);
    SetFeedbackSize(kGrownSize + kWobbleSize * zt_eng3d::getfsin(angle));
    if (mElapsed - mWobbleStart > kWobbleTime) {
        mWobbling = false;
        mHolding = true;
        mHoldStart = mElapsed;
    }
}

void HSTextFeedback::InsertEmitter(ParticleEmitterDesc& desc, float dx, float dy, int directionMin, int directionMax)
{
    // Position and directions are overwritten on each call, so one description can serve several
    // emitters in turn.
    desc.mPosition = GetPosition() + zt_vector2d(dx, dy);
    desc.mParticleDesc.mDirectionMin = directionMin;
    desc.mParticleDesc.mDirectionMax = directionMax;
    auto* emitter = new HNParticle2dEmitter;
    emitter->Init(desc);
    zt_singleton<HNParticle2dManager>::getinstance()->InsertParticle2dEmitter(emitter);
}
