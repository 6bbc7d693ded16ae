/*
 * Moves a dot in straight hops from one point of an ellipse to the next. SetNextMove picks the
 * target, then each Update advances mProgress from 0 towards 1, and the point reached becomes the
 * next origin. Init must come first, as it sets the first origin and the time that steps are
 * measured from.
 */
#include "game/gameplay/HSExplodingNoteInsideParticle.hpp"

#include "engine/core/zt_driver.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "game/framework/HNUtils.hpp"

namespace {
constexpr int kQuarterTurn = 2048;
constexpr int kHalfTurn = 4096;
// A sixteenth of the 8192-unit turn, 22.5 degrees.
constexpr int kEighth = 512;
constexpr float kDepth = 12.0f;
} // namespace

// Left and right of the centre, above and below, never twice in a row on the same point.
const int HSExplodingNoteInsideParticle::cyclePositions[kCycleLength] = {
    kEighth,  kHalfTurn + kEighth, -kEighth, kHalfTurn - kEighth, kHalfTurn + kQuarterTurn,
    kEighth,  kHalfTurn - kEighth, -kEighth, kQuarterTurn,        kHalfTurn + kQuarterTurn};

HSExplodingNoteInsideParticle::HSExplodingNoteInsideParticle()
    : mHalfWidth(HNUtils::GetLqdSizeFromRealWidth(5.0f)), mHalfHeight(HNUtils::GetLqdSizeFromRealHeight(2.0f))
{
    SetZOrder(zt_driver_getznearlimit() + kDepth);
}

void HSExplodingNoteInsideParticle::Init(float time)
{
    mLastTime = time;
    mOrigin = GetRandomPosOnEllipse();
    mOffset = mOrigin;
}

void HSExplodingNoteInsideParticle::Update(float time, float speed)
{
    // Choosing a target takes an update of its own, so the dot rests for one update between hops.
    if (mMoving)
        UpdatePosInsideEllispe(time - mLastTime, speed);
    else
        SetNextMove();
    mLastTime = time;
}

void HSExplodingNoteInsideParticle::Render(zt_vector2d centre)
{
    SetCenterPosition(centre + mOffset);
    HNPicture::Render();
}

void HSExplodingNoteInsideParticle::UpdatePosInsideEllispe(float dt, float speed)
{
    mProgress += speed * dt;
    // Any overshoot is dropped and the dot lands exactly on its target. At 5 hops a second and
    // steps of 0.1 seconds, a hop takes two updates.
    if (mProgress >= 1.0f) {
        mOffset = mTarget;
        mOrigin = mTarget;
        mMoving = false;
    } else {
        mOffset = mOrigin + mHop * mProgress;
    }
}

void HSExplodingNoteInsideParticle::SetNextMove()
{
    mProgress = 0.0f;
    mMoving = true;
    mTarget = GetRandomPosOnEllipse();
    mHop = mTarget - mOrigin;
}

zt_vector2d HSExplodingNoteInsideParticle::GetRandomPosOnEllipse()
{
    const int a = GetNextPositionFactor();
    const float s = GetScale();
    return {s * mHalfWidth * zt_eng3d::getfcos(a), s * mHalfHeight * zt_eng3d::getfsin(a)};
}

int HSExplodingNoteInsideParticle::GetNextPositionFactor()
{
    // Advanced before it is read, so the first point is entry 1; entry 0 follows entry 9.
    mCycleIndex = (mCycleIndex + 1) % kCycleLength;
    return cyclePositions[mCycleIndex];
}
