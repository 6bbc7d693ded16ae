// A 2D particle: a picture with a life span and effects over that life (steady rotation,
// growth or shrinking, fading with age, a colour swinging between two colours). Its emitter
// creates, updates, draws and deletes it.
#pragma once
#include "game/framework/HNPicture.hpp"
#include "game/framework/ParticleDesc.hpp"

class HNParticle2dBase : public HNPicture
{
public:
    HNParticle2dBase() {}

    // Takes the description's effects, picks the sprite and the start colour, and centres the
    // particle on the point.
    virtual void Init(const ParticleDesc& desc, zt_vector2d point);
    // One frame: the effects of the time step, then the particle ages by it.
    virtual void Update();
    virtual void Render() { HNPicture::Render(); }
    void DoEffect(int dt);
    // The particle has lived its life.
    bool IsDead() const { return mAge >= mLife; }

private:
    void PickStartColor(const ParticleDesc& desc);
    void Rotation(int dt);
    void Scaling(int dt);
    void ColorCycle();

    int mLife = 0; // ms
    int mAge = 0;  // ms
    int mRotationMin = 0;
    int mRotationMax = 0;
    int mRotationSpeed = 0;
    float mScaleMin = 0.0f;
    float mScaleMax = 0.0f;
    float mScaleSpeed = 0.0f;
    float mRotationRemainder = 0.0f;
    bool mFadeWithAge = false;
    bool mShrinking = true;
    Color mCurrentColor;
    Color mTargetColor;
    Color mStartColor{0, 0, 0, 255};
    bool mCycleForward = true;
    bool mColorCycle = false;
    int mColorPeriod = 0; // ms
    int mColorTimer = 0;  // ms
};
