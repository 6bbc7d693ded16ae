/*
 * Creates, updates, draws and deletes the particles of one emitter. Each Update first decides by
 * emission mode, one-shot flag and elapsed time whether to emit, then updates the whole list, new
 * particles included. The number to create comes from an accumulator shared by the emission paths,
 * and the places come either from the emitter's position or from the path between its last two
 * positions. Path emission therefore needs SetEmitterPosition before each Update.
 */
#include "game/framework/HNParticle2dEmitter.hpp"

#include <climits>

#include "engine/core/zt_str.hpp"
#include "game/framework/HFCursor.hpp"
#include "game/framework/HNParticle2dMovingBase.hpp"
#include "game/framework/HNUtils.hpp"

namespace {
constexpr float kTolerance = 0.001f;
// Longest frame that counts for emission, so a slow frame does not throw a flood.
constexpr int kLongestStep = 30;
// Ceiling on the groups strung along one path; a longer path spreads its groups further apart
// instead of adding more.
constexpr float kMostSteps = 255.0f;
constexpr int kParticlesMoving = 1;

bool PointerIsShown()
{
    const zt_vector2d center = HFCursor::getinstance()->GetCenterPosition();
    return !(center.x == HFCursor::kNoPointer && center.y == HFCursor::kNoPointer);
}
} // namespace

HNParticle2dEmitter::~HNParticle2dEmitter() { RemoveParticle(); }

void HNParticle2dEmitter::Init(const ParticleEmitterDesc& desc)
{
    mPosition = desc.mPosition;
    // Both positions start equal, so path emission has nothing to fill until the emitter is moved.
    mPreviousPosition = desc.mPosition;
    mName = desc.mName;
    mEmissionMode = desc.mEmissionMode;
    mRate = desc.mRate;
    mSpawnRadiusMin = desc.mSpawnRadiusMin;
    mSpawnRadiusMax = desc.mSpawnRadiusMax;
    mSpawnAngleMin = desc.mSpawnAngleMin;
    mSpawnAngleMax = desc.mSpawnAngleMax;
    mTrailSpacing = desc.mTrailSpacing;
    mOneShot = desc.mOneShot;
    // A one-shot emitter never runs out of time: it ends when its burst has died.
    mDuration = mOneShot ? INT_MAX : zt_str_floattoint(desc.mDuration * 1000.0f);
    mParticleDesc = desc.mParticleDesc;
}

void HNParticle2dEmitter::Update()
{
    if (mEmissionMode == ParticleEmission_Pointer) {
        if (PointerIsShown())
            EmitParticle();
    } else if (mOneShot) {
        if (!mOneShotFired)
            EmitParticle();
    } else {
        // Time is added before the test, so a duration no longer than the first frame emits
        // nothing. Pointer and one-shot emitters do not advance this clock.
        mElapsed += HNPicture::GetFrameStep();
        if (mElapsed < mDuration)
            EmitParticle();
    }
    UpdateParticles();
}

// A particle gets its last update in the frame its age reaches its life and goes in the next.
void HNParticle2dEmitter::UpdateParticles()
{
    // Walks backward so that erasing an entry shifts only particles already handled.
    for (size_t i = mParticles.size(); i-- > 0;) {
        if (mParticles[i]->IsDead()) {
            delete mParticles[i];
            mParticles.erase(mParticles.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            mParticles[i]->Update();
        }
    }
}

void HNParticle2dEmitter::EmitParticle()
{
    for (const zt_vector2d& point : SpawnPoints()) {
        HNParticle2dBase* particle =
            mParticleDesc.mKind == kParticlesMoving ? new HNParticle2dMovingBase : new HNParticle2dBase;
        particle->Init(mParticleDesc, point);
        mParticles.push_back(particle);
    }
}

std::vector<zt_vector2d> HNParticle2dEmitter::SpawnPoints()
{
    int dt = HNPicture::GetFrameStep();
    // At a rate of 100, a 50 ms frame counts as 30 ms and owes 3 particles rather than 5.
    HFUtils::Clamp(dt, 0, kLongestStep);
    std::vector<zt_vector2d> points;
    if (mEmissionMode == ParticleEmission_Pointer || mEmissionMode == ParticleEmission_Trail)
        AlongPath(points, dt);
    else
        AtPosition(points, dt);
    return points;
}

// Points strung from the current position back toward the previous one, one group every trail
// spacing; nothing while the emitter rests.
void HNParticle2dEmitter::AlongPath(std::vector<zt_vector2d>& points, int dt)
{
    zt_vector2d path = mPreviousPosition - mPosition;
    // Leaving here also keeps the division below from meeting a zero length. A one-shot emitter at
    // rest has not fired yet and waits for its first movement.
    if (HNUtils::CompareVectorWithTolerance(path, zt_vector2d(0.0f, 0.0f), kTolerance)) {
        mEmissionAccumulator = 0.0f;
        return;
    }
    const float length = path.Length();
    path = path / length;
    float stepsWanted = length / mTrailSpacing;
    HFUtils::Clamp(stepsWanted, 1.0f, kMostSteps);
    const int steps = zt_str_floattoint(stepsWanted);
    const float seconds = static_cast<float>(dt) / 1000.0f;
    // A single step scales the debt by the distance, several steps owe the full amount per group.
    // With spacing 10, rate 100 and 20 ms, a path of 5 adds 1.0, while a path of 35 makes 3 groups
    // and adds 2.0, giving 6 particles from an empty accumulator.
    if (mOneShot)
        FireBurst();
    else if (steps == 1)
        mEmissionAccumulator += length / mTrailSpacing * mRate * seconds;
    else
        mEmissionAccumulator += mRate * seconds;
    const float stepLength = length / static_cast<float>(steps);
    const int owed = TakeOwed();
    // The first group sits on the current position and the last stops one step short of the
    // previous one, so that end point is not filled again.
    for (int i = 0; i < steps; i++)
        for (int k = 0; k < owed; k++)
            points.push_back(mPosition + path * stepLength * static_cast<float>(i) + SpawnOffset());
}

void HNParticle2dEmitter::AtPosition(std::vector<zt_vector2d>& points, int dt)
{
    if (mOneShot)
        FireBurst();
    else
        mEmissionAccumulator += mRate * static_cast<float>(dt) / 1000.0f;
    const int owed = TakeOwed();
    for (int k = 0; k < owed; k++)
        points.push_back(mPosition + SpawnOffset());
}

void HNParticle2dEmitter::FireBurst()
{
    // The rate is a plain count here, not a count per second: 20 releases 20 particles at once, or
    // 20 per group along a path.
    mEmissionAccumulator = mRate;
    mOneShotFired = true;
}

// Particles come out once more than one is owed; the fraction stays for the next frames.
int HNParticle2dEmitter::TakeOwed()
{
    if (mEmissionAccumulator <= 1.0f)
        return 0;
    // An accumulator of 2.7 releases 2 and keeps 0.7; exactly 1.0 still waits.
    const int owed = HFUtils::Floor(mEmissionAccumulator);
    mEmissionAccumulator -= static_cast<float>(owed);
    return owed;
}

// A point of the ring between the spawn radii, within the spawn sector.
zt_vector2d HNParticle2dEmitter::SpawnOffset() const
{
    const float radius = HNUtils::Rand(mSpawnRadiusMin, mSpawnRadiusMax);
    const int angle = HNUtils::Rand(mSpawnAngleMin, mSpawnAngleMax);
    return HNUtils::RotateVector2d(zt_vector2d(0.0f, radius), angle);
}

void HNParticle2dEmitter::Render()
{
    for (size_t i = mParticles.size(); i-- > 0;)
        mParticles[i]->Render();
}

void HNParticle2dEmitter::SetEmitterPosition(zt_vector2d position)
{
    // Without a new call the old path stays and is strung again; passing the same position twice
    // makes the path empty.
    mPreviousPosition = mPosition;
    mPosition = position;
}

bool HNParticle2dEmitter::IsFinished() const
{
    if (mEmissionMode == ParticleEmission_Pointer)
        return false;
    if (mOneShot && mOneShotFired)
        return mParticles.empty();
    // A one-shot emitter that has not fired also lands here, and its INT_MAX duration keeps it
    // alive.
    return mElapsed >= mDuration && mParticles.empty();
}

void HNParticle2dEmitter::RemoveParticle()
{
    for (size_t i = mParticles.size(); i-- > 0;)
        delete mParticles[i];
    mParticles.clear();
}
