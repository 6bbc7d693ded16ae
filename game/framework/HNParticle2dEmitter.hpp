// An emitter of 2D particles: it owns its particles, decides each frame how many to create and
// where (around its position, or strung along the path it moved since the last frame), updates
// and draws them, and deletes the dead ones. Emission is fractional: what is owed is carried
// from frame to frame.
#pragma once
#include <vector>

#include "engine/core/zt_string.hpp"
#include "engine/render3d/zt_vector2d.hpp"
#include "game/framework/HFUtils.hpp"
#include "game/framework/HNParticle2dBase.hpp"
#include "game/framework/ParticleDesc.hpp"

class HNParticle2dEmitter : public HFObject
{
public:
    HNParticle2dEmitter() {}
    virtual ~HNParticle2dEmitter();
    HNParticle2dEmitter(const HNParticle2dEmitter&) = delete;
    HNParticle2dEmitter& operator=(const HNParticle2dEmitter&) = delete;

    virtual void Update();
    // Draws the particles, the youngest first.
    virtual void Render();
    virtual void Init(const ParticleEmitterDesc& desc);
    virtual void EmitParticle();

    void SetEmitterPosition(zt_vector2d position);
    bool IsFinished() const;
    // Deletes every particle; the emitter goes on emitting.
    void RemoveParticle();
    zt_string GetEmitterName() const { return mName; }
    int GetEmissionMode() const { return mEmissionMode; }
    zt_vector2d GetEmitterPosition() const { return mPosition; }
    int GetParticleCount() const { return static_cast<int>(mParticles.size()); }

protected:
    std::vector<HNParticle2dBase*> mParticles; // oldest first

private:
    std::vector<zt_vector2d> SpawnPoints();
    void AlongPath(std::vector<zt_vector2d>& points, int dt);
    void AtPosition(std::vector<zt_vector2d>& points, int dt);
    // The particles owed this frame, taken off the accumulator.
    int TakeOwed();
    void FireBurst();
    zt_vector2d SpawnOffset() const;
    void UpdateParticles();

    bool mOneShot = false;
    bool mOneShotFired = false;
    int mDuration = 0; // ms
    int mElapsed = 0;  // ms
    zt_string mName{"InvalidEmitter"};
    float mRate = 0.0f;
    int mEmissionMode = 3;
    zt_vector2d mPosition{0.0f, 0.0f};
    zt_vector2d mPreviousPosition{0.0f, 0.0f};
    float mTrailSpacing = 0.0f;
    float mEmissionAccumulator = 0.0f;
    float mSpawnRadiusMin = 0.0f;
    float mSpawnRadiusMax = 0.0f;
    int mSpawnAngleMin = 0;
    int mSpawnAngleMax = 0;
    ParticleDesc mParticleDesc;
};
