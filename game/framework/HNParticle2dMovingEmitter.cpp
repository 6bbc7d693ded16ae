#include "game/framework/HNParticle2dMovingEmitter.hpp"

#include "game/framework/HNParticle2dMovingBase.hpp"

namespace {
// The emitter always falls down the screen, whatever its particles' gravity.
constexpr float kGravity = 0.98f;
} // namespace

void HNParticle2dMovingEmitter::Init(const ParticleEmitterDesc& desc)
{
    HNParticle2dEmitter::Init(desc);
    mMass = desc.mMass;
    mVelocity =
        HNParticle2dMovingBase::Throw(desc.mDirectionMin, desc.mDirectionMax, desc.mForceMin, desc.mForceMax, mMass);
    PhysicsStep();
}

void HNParticle2dMovingEmitter::Update()
{
    HNParticle2dEmitter::Update();
    PhysicsStep();
}

// The emitter keeps drifting at its velocity while the game is paused.
void HNParticle2dMovingEmitter::PhysicsStep()
{
    HNParticle2dMovingBase::ApplyForces(mVelocity, zt_vector2d(0.0f, kGravity), mMass);
    SetEmitterPosition(GetEmitterPosition() + mVelocity);
}
