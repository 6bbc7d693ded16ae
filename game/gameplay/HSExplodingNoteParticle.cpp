#include "game/gameplay/HSExplodingNoteParticle.hpp"

#include "engine/core/zt_driver.hpp"
#include "game/framework/HFSoundManager.hpp"
#include "game/framework/HFSpriteSetManager.hpp"
#include "game/framework/HFUtils.hpp"
#include "game/framework/HNParticle2dManager.hpp"
#include "game/framework/HNParticle2dMovingEmitter.hpp"
#include "game/framework/HNUtils.hpp"

namespace {
constexpr int kTurn = 8192;      // engine angle units
constexpr int kSixthTurn = 1365; // half the fan of a burst
constexpr float kScreen = 256.0f;
const zt_vector2d kAimPoint{123.0f, 123.0f}; // the particles fly towards the middle of the screen
constexpr float kFadeOut = 0.5f;             // seconds of the fade after the burst
constexpr float kShortestLeg = 0.1f;         // seconds: the blinking's fastest leg
constexpr int kBlinkDepth = 155;             // how far the blink takes green and blue down
constexpr float kFireworksDepth = 14.0f;

// How fast the particles of a note leave by its rating: the worse the hit, the farther they go.
const float kSpeedFactors[] = {2.5f, 1.5f, 1.25f, 1.0f, 0.75f};

void PlaySound(const char* name)
{
    zt_singleton<HFSoundManager>::getinstance()->PlaySound(name, 0, 1, 1.0f, 0, nullptr, 0.0f);
}

// The emitter description of firework i (from 1), thrown into the sector from 1/12 of a turn
// before its direction to 1/12 after it.
ParticleEmitterDesc FireworkDesc(zt_vector2d position, int i, float rate)
{
    ParticleEmitterDesc desc;
    desc.mName = "movingEmitter";
    desc.mPosition = position;
    desc.mEmissionMode = ParticleEmission_Trail;
    desc.mOneShot = false;
    desc.mDuration = 0.35f;
    desc.mRate = rate;
    desc.mTrailSpacing = 3.0f;
    desc.mSpawnRadiusMin = 0.0f;
    desc.mSpawnRadiusMax = 2.5f;
    desc.mSpawnAngleMin = 0;
    desc.mSpawnAngleMax = kTurn;
    desc.mDirectionMin = HNUtils::Round(-kTurn / 12.0f * static_cast<float>(i - 1));
    desc.mDirectionMax = HNUtils::Round(-kTurn / 12.0f * static_cast<float>(i + 1));
    ParticleDesc& particle = desc.mParticleDesc;
    particle.mKind = 0;
    for (const char* sprite : {"explosion1", "explosion2", "explosion3", "explosion4"})
        particle.mSprites.push_back({zt_string(sprite), 0.25f});
    particle.mStartColors = {{Color(150, 0, 0), 0.6f}, {Color(255, 255, 100), 0.1f}, {Color(255, 100, 0), 0.3f}};
    particle.mStartColorFromList = true;
    particle.mTargetColor = Color(0, 0, 0);
    particle.mColorCycle = true;
    particle.mColorPeriod = 1.5f;
    particle.mLife = 1.5f;
    particle.mRotationMin = 0;
    particle.mRotationMax = kTurn;
    particle.mRotationSpeed = kTurn;
    particle.mScaleMin = 0.5f;
    particle.mScaleMax = 0.75f;
    particle.mScaleSpeed = 0.5f;
    particle.mScalePeriod = 1.5f;
    particle.mShrinking = true;
    particle.mFadeWithAge = true;
    particle.mGravity = 0.98f;
    particle.mGravityDirection = 3;
    particle.mZOrder = zt_driver_getznearlimit() + kFireworksDepth;
    return desc;
}
} // namespace

HSExplodingNoteParticle::HSExplodingNoteParticle(zt_vector2d position, int index, int count, float time,
                                                 NoteRating rating)
    : mLastTime(time), mStartTime(time), mExtraDelay(HNUtils::Rand(0.0f, kMaxExtraDelay)), mIndex(index),
      mCount(count)
{
    SetPosition(position);
    Init(rating);
}

void HSExplodingNoteParticle::Init(NoteRating rating)
{
    LoadSprites();
    ComputeFlight(rating);
}

void HSExplodingNoteParticle::LoadSprites()
{
    HFSpriteSetManager* sprites = zt_singleton<HFSpriteSetManager>::getinstance();
    mNormalSprite = sprites->GetSprite("ExplodingParticle");
    mFocusedSprite = sprites->GetSprite("ExplodingParticleFocus");
    SetSprite(mNormalSprite);
}

// The burst leaves in a fan two sixths of a turn wide, starting a sixth of a turn to one side of
// the direction towards the middle of the screen.
void HSExplodingNoteParticle::ComputeFlight(NoteRating rating)
{
    zt_vector2d d = kAimPoint - GetPosition();
    if (d.x == 0.0f && d.y == 0.0f)
        d = {0.0f, -1.0f};
    else
        d = d / d.Length();
    float factor = 1.0f;
    if (rating >= NoteRating_Fail && rating <= NoteRating_Perfect)
        factor = kSpeedFactors[rating];
    else
        zt_driver_messagebox("HSExplodingNoteParticle::Init:\n Note rating unknown!");
    const float speed = HNUtils::Rand(25.0f, 75.0f) * factor;
    // The count is never 0: a note throws particles only when it has some to throw.
    const int step = (2 * kSixthTurn) / (mCount > 0 ? mCount : 1);
    mFlight = HNUtils::RotateVector2d(HNUtils::RotateVector2d(d * speed, -kSixthTurn), step * mIndex);
    KeepFlightOnScreen();
}

// The flight never carries the particle past an edge of the screen.
void HSExplodingNoteParticle::KeepFlightOnScreen()
{
    const zt_vector2d c = GetCenterPosition();
    const float hw = GetWidth() * 0.5f;
    const float hh = GetHeight() * 0.5f;
    if (c.x + mFlight.x > kScreen - hw)
        mFlight.x = kScreen - hw - c.x;
    else if (c.x + mFlight.x < hw)
        mFlight.x = hw - c.x;
    if (c.y + mFlight.y > kScreen - hh)
        mFlight.y = kScreen - hh - c.y;
    else if (c.y + mFlight.y < hh)
        mFlight.y = hh - c.y;
}

void HSExplodingNoteParticle::Update(float time)
{
    const float dt = time - mLastTime;
    mLastTime = time;
    if (mIsHit) {
        if (!mExploding)
            Burst();
        else if (IsFadeFinished())
            mIsFinished = true;
    } else if (time < mStartTime + kFlightTime) {
        Fly(time, dt);
    } else if (time < mStartTime + kFlightTime + kBlinkTime + mExtraDelay) {
        Blink(time, dt);
    } else if (!mExploding) {
        Burst(); // timed out
    } else if (IsFadeFinished()) {
        mIsHit = true; // finished at the next update
    }
}

void HSExplodingNoteParticle::Burst()
{
    mExploding = true;
    InitFade(false, kFadeOut, -1, -1);
    Explode();
}

// Fast at first and slowing to a stop, so that it covers exactly its flight in the first second,
// turning from white to red.
void HSExplodingNoteParticle::Fly(float time, float dt)
{
    float u = time - mStartTime;
    HFUtils::Clamp(u, 0.0f, 1.0f);
    Move(mFlight * (dt * 2.0f * (1.0f - u)));
    Tint(HNUtils::Round(255.0f * u));
}

// Pulses between light red and white, each leg shorter than the last, down to a tenth of a second
// towards the end.
void HSExplodingNoteParticle::Blink(float time, float dt)
{
    float leg = 1.0f - (time - mStartTime) / (kFlightTime + kBlinkTime + mExtraDelay);
    HFUtils::Clamp(leg, kShortestLeg, 1.0f);
    mBlinkPhase += dt / leg;
    if (mBlinkPhase > 1.0f) {
        mBlinkPhase -= 1.0f;
        mBlinkLeg = !mBlinkLeg;
    }
    const float toward = mBlinkLeg ? mBlinkPhase : 1.0f - mBlinkPhase;
    Tint(HNUtils::Round(static_cast<float>(kBlinkDepth) * toward));
}

void HSExplodingNoteParticle::OnEvent(PictureEvent event, float)
{
    switch (event) {
    case PictureEvent_AReleased:
    case PictureEvent_AHeld:
        if (!mIsHit)
            PlaySound("mec_nervous_particles_wipe");
        mIsHit = true;
        return;
    case PictureEvent_PointerEntered:
        return SetSprite(mFocusedSprite);
    case PictureEvent_PointerLeft:
        return SetSprite(mNormalSprite);
    default:
        return;
    }
}

void HSExplodingNoteParticle::Explode()
{
    LaunchFireworks(GetCenterPosition(), 10, 25.0f, 5.0f, 120.0f, 500.0f);
    if (!mIsHit)
        PlaySound("mec_nervous_particles");
}

void HSExplodingNoteParticle::LaunchFireworks(zt_vector2d position, int count, float rate, float mass,
                                              float forceMin, float forceMax)
{
    HNParticle2dManager* manager = zt_singleton<HNParticle2dManager>::getinstance();
    for (int i = 1; i <= count; i++) {
        ParticleEmitterDesc desc = FireworkDesc(position, i, rate);
        desc.mMass = mass;
        desc.mForceMin = forceMin;
        desc.mForceMax = forceMax;
        auto* emitter = new HNParticle2dMovingEmitter;
        emitter->Init(desc);
        manager->InsertParticle2dEmitter(emitter);
    }
}
