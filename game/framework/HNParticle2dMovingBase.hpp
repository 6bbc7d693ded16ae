// A 2D particle thrown with an initial push that then flies under gravity (in one of four screen
// directions) and friction. The physics is shared with the moving emitter.
#pragma once
#include "game/framework/HNParticle2dBase.hpp"

class HNParticle2dMovingBase : public HNParticle2dBase
{
public:
    HNParticle2dMovingBase() {}

    void Init(const ParticleDesc& desc, zt_vector2d point) override;
    void Update() override;
    void Render() override { HNParticle2dBase::Render(); }

    // Velocity of the initial push: a random force along a random direction, over one frame.
    // Without mass there is no inertia to carry a velocity: it is zero rather than infinite.
    static zt_vector2d Throw(int directionMin, int directionMax, float forceMin, float forceMax, float mass);
    // Adds to the velocity what gravity (a force per unit of mass) and friction give it over one
    // frame; nothing without mass, for the reason above.
    static void ApplyForces(zt_vector2d& velocity, zt_vector2d gravity, float mass);

private:
    void PhysicsStep();
    zt_vector2d GravityVector() const;

    float mMass = 0.0f;
    int mGravityDirection = 3;
    float mGravity = 0.98f;
    zt_vector2d mVelocity{0.0f, 0.0f}; // screen units per update
};
