// Descriptions of 2D particles and of their emitters, filled in by gameplay and menu code and
// copied by the emitters (HNParticle2dEmitter).
#pragma once
#include <vector>

#include "engine/core/zt_string.hpp"
#include "engine/render3d/zt_vector2d.hpp"
#include "game/framework/Color.hpp"

// One candidate sprite of a particle and its weight in the random choice.
struct ParticleSpriteInfos
{
    zt_string mName;
    float mWeight = 0.0f;
};

// One candidate start colour of a particle and its weight in the random choice.
struct ParticleInitColorInfos
{
    Color mColor;
    float mWeight = 0.0f;
};

struct ParticleDesc
{
    ParticleDesc();

    int mKind = 0; // 1 moving particles, any other value plain ones
    std::vector<ParticleSpriteInfos> mSprites;
    std::vector<ParticleInitColorInfos> mStartColors;
    float mLife = 0.0f;   // seconds
    int mRotationMin = 0; // engine angle units
    int mRotationMax = 0;
    int mRotationSpeed = 0; // units per second
    bool mShrinking = false;
    float mScaleMin = 1.0f;
    float mScaleMax = 1.0f;
    float mScaleSpeed = 0.0f; // per second
    float mScalePeriod = 0.0f;
    bool mFadeWithAge = false;
    Color mTargetColor;
    float mColorPeriod = 1.0f; // seconds, one leg of the colour cycle
    bool mRandomStartColor = false;
    bool mStartColorFromList = false;
    bool mColorCycle = false;
    float mZOrder = 0.0f;
    float mMass = 0.0f;
    float mForceMin = 0.0f;
    float mForceMax = 0.0f;
    float mGravity = 0.98f;
    int mDirectionMin = 0; // engine angle units
    int mDirectionMax = 0;
    int mGravityDirection = 3; // 0 left, 1 right, 2 up, any other value down
};

// Emission modes of an emitter.
enum ParticleEmissionMode
{
    ParticleEmission_Pointer = 0, // follows the pointer, emits along its path
    ParticleEmission_Trail = 1,   // emits along its path
    ParticleEmission_Point = 2,   // and above: emits around its position
};

struct ParticleEmitterDesc
{
    zt_vector2d mPosition{0.0f, 0.0f};
    float mDuration = 0.0f; // seconds
    zt_string mName{"Invalid"};
    float mRate = 0.0f; // particles per second; a one-shot emitter's burst size
    float mSpawnRadiusMin = 0.0f;
    float mSpawnRadiusMax = 0.0f;
    int mSpawnAngleMin = 0; // engine angle units
    int mSpawnAngleMax = 0;
    float mTrailSpacing = 0.0f;
    bool mOneShot = false;
    ParticleDesc mParticleDesc;
    int mEmissionMode = ParticleEmission_Point;
    // Moving emitters only.
    float mMass = 0.0f;
    float mForceMin = 0.0f;
    float mForceMax = 0.0f;
    int mDirectionMin = 0;
    int mDirectionMax = 0;
};
