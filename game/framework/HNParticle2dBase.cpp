#include "game/framework/HNParticle2dBase.hpp"

#include "engine/core/zt_str.hpp"
#include "game/framework/HNUtils.hpp"

namespace {
constexpr float kTolerance = 0.001f;

// The first entry at which the running sum of the weights reaches q, or null.
template <class T>
const T* WeightedChoice(const std::vector<T>& entries, float q)
{
    float sum = 0.0f;
    for (const T& entry : entries) {
        sum += entry.mWeight;
        if (sum >= q)
            return &entry;
    }
    return nullptr;
}

// One channel of start + (target - start) x t, truncated.
int Blend(int start, int target, float t)
{
    return zt_str_floattoint(static_cast<float>(start) + static_cast<float>(target - start) * t);
}
} // namespace

void HNParticle2dBase::Init(const ParticleDesc& desc, zt_vector2d point)
{
    mFadeWithAge = desc.mFadeWithAge;
    mShrinking = desc.mShrinking;
    mLife = zt_str_floattoint(desc.mLife * 1000.0f);
    mRotationMin = desc.mRotationMin;
    mRotationMax = desc.mRotationMax;
    mRotationSpeed = desc.mRotationSpeed;
    mScaleMin = desc.mScaleMin;
    mScaleMax = desc.mScaleMax;
    mScaleSpeed = desc.mScaleSpeed;
    mTargetColor = desc.mTargetColor;
    mColorPeriod = zt_str_floattoint(desc.mColorPeriod * 1000.0f);
    mColorCycle = desc.mColorCycle;
    SetZOrder(desc.mZOrder);
    // The sprite and the start colour are drawn in this order, each from its own number.
    const ParticleSpriteInfos* sprite = WeightedChoice(desc.mSprites, HFUtils::rand());
    PickStartColor(desc);
    zt_string name;
    if (sprite != nullptr)
        name = sprite->mName;
    SetSprite(name.getstrbuffer());
    if (GetSprite() == nullptr)
        return;
    SetCenterPosition(point);
    // A range with a bound at its neutral value gives no random start.
    if (mRotationMin != 0 && mRotationMax != 0)
        Rotate(HNUtils::Rand(mRotationMin, mRotationMax));
    if (!HNUtils::CompareFloatWithTolerance(mScaleMin, 1.0f, kTolerance) &&
        !HNUtils::CompareFloatWithTolerance(mScaleMax, 1.0f, kTolerance))
        SetScale(HNUtils::Rand(mScaleMin, mScaleMax));
}

void HNParticle2dBase::PickStartColor(const ParticleDesc& desc)
{
    const float q = HFUtils::rand();
    if (desc.mRandomStartColor) {
        const int blue = HNUtils::Rand(0, 255);
        const int green = HNUtils::Rand(0, 255);
        const int red = HNUtils::Rand(0, 255);
        mStartColor = Color(red, green, blue);
        SetColors(mStartColor);
    } else if (desc.mStartColorFromList) {
        // No entry reached leaves the start colour black.
        if (const ParticleInitColorInfos* entry = WeightedChoice(desc.mStartColors, q))
            mStartColor = Color(entry->mColor.red, entry->mColor.green, entry->mColor.blue);
        SetColors(mStartColor);
    }
}

void HNParticle2dBase::Update()
{
    const int dt = HNPicture::GetFrameStep();
    DoEffect(dt);
    mAge += dt;
}

void HNParticle2dBase::DoEffect(int dt)
{
    Rotation(dt);
    Scaling(dt);
    // Alpha falls from 255 at birth to 0 at the end of the life.
    if (mFadeWithAge && mLife > 0)
        SetAlpha(zt_str_floattoint(255.0f * (1.0f - static_cast<float>(mAge) / static_cast<float>(mLife))));
    if (mColorCycle)
        ColorCycle();
}

// Rotation owed below one unit is carried to the next frames; only positive speeds turn.
void HNParticle2dBase::Rotation(int dt)
{
    if (mRotationSpeed == 0)
        return;
    mRotationRemainder += static_cast<float>(mRotationSpeed) * static_cast<float>(dt) / 1000.0f;
    if (mRotationRemainder > 1.0f) {
        const int whole = HFUtils::Floor(mRotationRemainder);
        Rotate(whole);
        mRotationRemainder -= static_cast<float>(whole);
    }
}

void HNParticle2dBase::Scaling(int dt)
{
    if (HNUtils::CompareFloatWithTolerance(mScaleSpeed, 0.0f, kTolerance))
        return;
    const float change = mScaleSpeed * static_cast<float>(dt) / 1000.0f;
    SetScale(mShrinking ? GetScale() - change : GetScale() + change);
}

// The colour runs from the start to the target colour over one period and back over the next.
void HNParticle2dBase::ColorCycle()
{
    // A leg of no duration has no colour between its ends: the particle keeps its colour rather
    // than flip every frame.
    if (mColorPeriod <= 0)
        return;
    mColorTimer += HNPicture::GetFrameStep();
    if (mColorTimer > mColorPeriod) {
        mColorTimer -= mColorPeriod;
        mCycleForward = !mCycleForward;
    }
    const float along = static_cast<float>(mColorTimer) / static_cast<float>(mColorPeriod);
    const float t = mCycleForward ? along : 1.0f - along;
    mCurrentColor = Color(Blend(mStartColor.red, mTargetColor.red, t), Blend(mStartColor.green, mTargetColor.green, t),
                          Blend(mStartColor.blue, mTargetColor.blue, t), GetAlpha());
    SetColors(mCurrentColor);
}
