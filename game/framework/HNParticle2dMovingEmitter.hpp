// An emitter that flies itself: thrown with an initial push, it falls under gravity, so that
// the trail it leaves draws an arc.
#pragma once
#include "game/framework/HNParticle2dEmitter.hpp"

class HNParticle2dMovingEmitter : public HNParticle2dEmitter
{
public:
    HNParticle2dMovingEmitter() {}

    void Update() override;
    void Init(const ParticleEmitterDesc& desc) override;

private:
    void PhysicsStep();

    float mMass = 0.0f;
    zt_vector2d mVelocity{0.0f, 0.0f};
};
