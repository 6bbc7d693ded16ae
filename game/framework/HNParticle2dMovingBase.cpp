/*
 * Adds motion to the base particle: Init throws it with a random direction and force, and each
 * Update runs the base effects, then changes the velocity by gravity and friction and moves the
 * particle by it.
 */
#include "game/framework/HNParticle2dMovingBase.hpp"

#include "game/framework/HNUtils.hpp"

namespace {
// Negative so that the friction force points against the velocity.
constexpr float kFriction = -0.00042f;

float FrameSeconds() { return static_cast<float>(HNPicture::GetFrameStep()) / 1000.0f; }
} // namespace

zt_vector2d HNParticle2dMovingBase::Throw(int directionMin, int directionMax, float forceMin, float forceMax,
                                          float mass)
{
    const zt_vector2d direction =
        HNUtils::RotateVector2d(zt_vector2d(1.0f, 0.0f), HNUtils::Rand(directionMin, directionMax));
    const float force = HNUtils::Rand(forceMin, forceMax);
    // A particle without mass gets no throw, and ApplyForces skips it too, so it stays where it
    // was placed.
    if (mass == 0.0f)
        return zt_vector2d(0.0f, 0.0f);
    const float acceleration = force / mass;
    // The result is a distance per frame, since PhysicsStep moves by it unscaled: force 100, mass
    // 2 and a 20 ms frame give 1 unit.
    return direction * acceleration * FrameSeconds();
}

void HNParticle2dMovingBase::ApplyForces(zt_vector2d& velocity, zt_vector2d gravity, float mass)
{
    if (mass == 0.0f)
        return;
    const zt_vector2d friction = velocity * kFriction;
    // Mass cancels out of the gravity term but divides the friction, so heavier particles are
    // slowed less.
    velocity += (gravity * mass + friction) / mass * FrameSeconds();
}

void HNParticle2dMovingBase::Init(const ParticleDesc& desc, zt_vector2d point)
{
    HNParticle2dBase::Init(desc, point);
    mMass = desc.mMass;
    mVelocity = Throw(desc.mDirectionMin, desc.mDirectionMax, desc.mForceMin, desc.mForceMax, mMass);
    // The first step flies with the default gravity; the description's applies from then on.
    PhysicsStep();
    mGravityDirection = desc.mGravityDirection;
    mGravity = desc.mGravity;
}

void HNParticle2dMovingBase::Update()
{
    HNParticle2dBase::Update();
    PhysicsStep();
}

// The particle keeps drifting at its velocity while the game is paused.
void HNParticle2dMovingBase::PhysicsStep()
{
    ApplyForces(mVelocity, GravityVector(), mMass);
    Move(mVelocity);
}

zt_vector2d HNParticle2dMovingBase::GravityVector() const
{
    switch (mGravityDirection) {
    case 0: return zt_vector2d(-mGravity, 0.0f);
    case 1: return zt_vector2d(mGravity, 0.0f);
    case 2: return zt_vector2d(0.0f, -mGravity);
    default: return zt_vector2d(0.0f, mGravity);
    }
}
