#include "game/framework/HFCamera.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "game/framework/HFApp.hpp"
#include "game/framework/HFMiniGame.hpp"

namespace {
int Trunc(float value) { return zt_str_floattoint(value); }

// The camera's frame step: a quarter of the last frame's milliseconds at the game speed.
float FrameStep() { return 0.25f * g_pApp->mGameSpeed * zt_driver::getftimer(); }

zt_base* LevelBase() { return g_pMiniGame != nullptr ? g_pMiniGame->mBase : nullptr; }

zt_vector3d Normalized(zt_vector3d v)
{
    v.BetterNormalize();
    return v;
}

// A value held to the range of its limit kind: 2 at most the maximum, 3 at least the minimum,
// 4 both; other kinds leave it.
template <typename T>
T Limited(T value, int kind, T minimum, T maximum)
{
    if ((kind == 2 || kind == 4) && value > maximum)
        value = maximum;
    if ((kind == 3 || kind == 4) && value < minimum)
        value = minimum;
    return value;
}

// Mode 5: the angle turns at its speed while the step stays short of the limit.
void RotateUpTo(int& angle, int speed, int limit, float seconds)
{
    const float turn = float(speed) * seconds;
    const float within = float(angle % 8192) + turn;
    if (speed < 0 ? within > float(limit) : within < float(limit))
        angle = Trunc(float(angle) + turn);
}
} // namespace

void HFCamera::InitPosition(const zt_vector3d& position, int angleX, int angleY, int angleZ)
{
    mPosition = position;
    mVelocity = zt_vector3d();
    mAngles[0] = angleX;
    mAngles[1] = angleY;
    mAngles[2] = angleZ;
    mFollowHeight = 0.0f;
    mFollowDistance = 0.0f;
    SetViewpoint(nullptr, 1);
    SetCameraPath(nullptr);
}

void HFCamera::SetViewpoint(const HFViewpoint* viewpoint, int sway)
{
    if (viewpoint == nullptr) {
        if (mViewpoint != nullptr) {
            zt_eng3d_setfov(mSavedFov);
            mMode = mSavedMode;
        }
        mViewpoint = nullptr;
        return;
    }
    if (mViewpoint == nullptr) {
        mSavedFov = zt_eng3d_getfov();
        mSavedMode = mMode;
    }
    mMode = MODE_FIXED;
    mPosition = viewpoint->mPosition;
    mAngles[0] = viewpoint->mAngleX;
    mAngles[1] = viewpoint->mAngleY;
    mAngles[2] = viewpoint->mAngleZ;
    zt_eng3d_setfov(viewpoint->mFov);
    mSway = sway;
    mViewpoint = viewpoint;
}

void HFCamera::SetCameraPath(HFCameraPath* path)
{
    if (path == nullptr) {
        if (mCameraPath != nullptr) {
            mMode = mSavedMode;
            mCameraPath->Stop();
        }
        mCameraPath = nullptr;
        return;
    }
    if (mCameraPath == nullptr)
        mSavedMode = mMode;
    mMode = MODE_PATH;
    mCameraPath = path;
}

void HFCamera::Update()
{
    Move();
    if (g_pMiniGame != nullptr)
        g_pMiniGame->mCameraPosition = mPosition;
    zt_vector3d position = mPosition;
    int angles[3] = {mAngles[0], mAngles[1], mAngles[2]};
    Shake(angles);
    if (mMode == MODE_FIXED && mSway != 0)
        Swayed(position, angles);
    if (g_pMiniGame != nullptr)
        std::copy(angles, angles + 3, g_pMiniGame->mCameraAngles);
    if (mLookAt != 0)
        LookAtTarget(angles);
    if (zt_base* base = LevelBase()) {
        base->setcameraang(angles[0], angles[1], angles[2]);
        base->setcamerapos(position.x, position.y, position.z);
    }
}

void HFCamera::Move()
{
    switch (mMode) {
    case MODE_FOLLOW_SMOOTH: UpdateFollow(1); break;
    case MODE_FOLLOW: UpdateFollow(0); break;
    case MODE_PATH: UpdateFollowPath(); break;
    case MODE_CONSTRAINT: UpdateConstraint(); break;
    case MODE_FOLLOW_ROTATE: UpdateFollowWithoutYOrientation(1); break;
    case MODE_FOLLOW_PROGRESSIVE: UpdateFollowProgressif(1); break;
    default: break;
    }
}

// The shake oscillates the three angles with a damped amplitude; below 0.1 it ends and adds
// nothing, though its phase has moved on.
void HFCamera::Shake(int angles[3])
{
    if (mShake == 0)
        return;
    const float step = FrameStep();
    mShakeAmplitude -= mShakeAmplitude * mShakeDamping * step;
    mShakePhase += mShakeAmplitude * mShakeFrequency * step;
    if (mShakeAmplitude < 0.1f) {
        mShake = 0;
        mShakeAmplitude = 0.0f;
        return;
    }
    const float a = 2.0f * mShakeAmplitude;
    angles[0] += Trunc(a * zt_eng3d::getfcos(Trunc(mShakePhase)));
    angles[1] += Trunc(a * zt_eng3d::getfsin(Trunc(mShakePhase + 1000.0f)));
    angles[2] += Trunc(a * zt_eng3d::getfcos(Trunc(mShakePhase + 500.0f)));
}

// The idle hand-held sway of a fixed camera: three slow sines on the angles and the position.
void HFCamera::Swayed(zt_vector3d& position, int angles[3])
{
    mSwayClock += 2.0f * FrameStep();
    const float a = zt_eng3d::getfsin(Trunc(1.1f * mSwayClock + 1000.0f));
    const float b = zt_eng3d::getfsin(Trunc(mSwayClock + 200.0f));
    const float c = zt_eng3d::getfsin(Trunc(0.8f * mSwayClock));
    angles[0] += Trunc(10.0f * a);
    angles[1] += Trunc(10.0f * b);
    angles[2] += Trunc(10.0f * c);
    position += zt_vector3d(3.0f * a, 3.0f * b, 3.0f * c);
}

// Pitch and yaw toward the look-at target from the stored position; a target with a positive y
// offset gives a negative pitch. A cosine rounded just above 1 has no arc cosine, and the
// engine's conversion makes that pitch 0, as it should be.
void HFCamera::LookAtTarget(int angles[3]) const
{
    const zt_vector3d d = mLookAtTarget - mPosition;
    const zt_vector3d h = Normalized(d);
    const zt_vector3d f = Normalized(zt_vector3d(d.x, 0.0f, d.z));
    const int pitch = zt_eng3d::radtoang(std::acos(h.GetScalarProduct(f)));
    angles[0] = h.y > 0.0f ? -pitch : pitch;
    angles[1] = HFUtils::ComputeYawAngle(f.x, f.z);
}

void HFCamera::UpdateAutomaticLinearRotation()
{
    if (mRotationTimeLeft == 0.0f)
        return;
    float k = FrameStep();
    if (mRotationTimeLeft != -1.0f) {
        k = std::min(k, mRotationTimeLeft);
        mRotationTimeLeft -= k;
    }
    for (int i = 0; i < 3; i++)
        mFollowAngles[i] += float(Trunc(mRotationRates[i] * k));
}

// The level base places its camera behind the followed point along the follow angles; that
// placement is where the follow modes want the camera.
void HFCamera::PlaceIdeal()
{
    UpdateAutomaticLinearRotation();
    zt_vector3d p = mFollowedPoint;
    if (zt_base* base = LevelBase())
        base->setcamerafollow(&p.x, &p.y, &p.z, Trunc(mFollowAngles[0]), Trunc(mFollowAngles[1]),
                              Trunc(mFollowAngles[2]), mFollowHeight, mFollowDistance);
    mIdealPosition = p;
}

// Smoothed, a spring toward the ideal position that never overshoots: a move longer than the gap,
// or pointing away from it, is replaced by the gap itself.
void HFCamera::FollowIdeal(bool smooth)
{
    const zt_vector3d d = mIdealPosition - mPosition;
    if (!smooth) {
        mPosition = mIdealPosition;
        return;
    }
    const zt_vector3d n = Normalized(d);
    mVelocity = n * 3.5f;
    mVelocity += d * mFollowStiffness - mVelocity * mFollowDamping;
    zt_vector3d move = mVelocity * FrameStep();
    if (move.GetScalarProduct(n) < 0.0f || move.Length() > d.Length())
        move = d;
    mPosition += move;
}

void HFCamera::UpdateFollowPosition(bool smooth)
{
    PlaceIdeal();
    FollowIdeal(smooth);
}

void HFCamera::UpdateFollow(int smooth)
{
    PlaceIdeal();
    if (zt_base* base = LevelBase())
        base->getcameraang(&mAngles[0], &mAngles[1], &mAngles[2]);
    FollowIdeal(smooth != 0);
}

void HFCamera::UpdateFollowWithoutYOrientation(int smooth)
{
    UpdateFollowPosition(smooth != 0);
    if (g_pApp->IsPaused())
        return;
    const float seconds = zt_driver::getftimer() / 1000.0f;
    RotateUpTo(mAngles[0], mRotationSpeedX, mPitchEnd, seconds);
    RotateUpTo(mAngles[1], mRotationSpeedY, mYawEnd, seconds);
}

// Pitch and yaw turn from their start values in step with the distance covered since the
// progress start, so the turn ends when the camera reaches its ideal position. A progress start
// on the ideal position counts as a finished turn.
void HFCamera::UpdateFollowProgressif(int smooth)
{
    UpdateFollowPosition(smooth != 0);
    if (g_pApp->IsPaused())
        return;
    const float whole = (mProgressStart - mIdealPosition).Length();
    const float progress = whole > 0.0f ? 1.0f - (mIdealPosition - mPosition).Length() / whole : 1.0f;
    const float pitchSpan = float(std::abs(mPitchEnd - mPitchStart)) * progress;
    if (mPitchDirection == 3)
        mAngles[0] = Trunc(float(mPitchStart) - pitchSpan);
    else if (mPitchDirection == 2)
        mAngles[0] = Trunc(float(mPitchStart) + pitchSpan);
    const float yawSpan = float(std::abs(mYawEnd - mYawStart)) * progress;
    if (mYawDirection == 1)
        mAngles[1] = Trunc(float(mYawStart) + yawSpan);
    else if (mYawDirection == 0)
        mAngles[1] = Trunc(float(mYawStart) - yawSpan);
}

void HFCamera::UpdateFollowPath()
{
    if (mCameraPath == nullptr)
        return;
    if (mCameraPath->ComputeStep(FrameStep()) == 0) {
        SetCameraPath(nullptr);
        return;
    }
    mPosition = mCameraPath->mPosition;
    for (int i = 0; i < 3; i++)
        mAngles[i] = Trunc(mCameraPath->mAngles[i]);
}

void HFCamera::UpdateConstraint()
{
    const float step = FrameStep();
    ConstrainPosition(step);
    ConstrainAngles(step);
}

void HFCamera::ConstrainPosition(float step)
{
    ConstraintDesc& c = mConstraint;
    const zt_vector3d entry = mPosition;
    if (c.mDistanceLimit != 0) {
        const zt_vector3d d = mLookAtTarget - c.mDesiredPosition;
        const float length = d.Length();
        if (length < c.mMinDistance)
            c.mDesiredPosition = mPosition - Normalized(d) * c.mMinDistance;
        else if (length > c.mMaxDistance)
            c.mDesiredPosition = mPosition + Normalized(d) * c.mMaxDistance;
    }
    const zt_vector3d v = c.mDesiredPosition - mPosition;
    const float gap = v.Length();
    if (gap > 0.0f) {
        if (c.mMovement == 2)
            mPosition = c.mDesiredPosition;
        else if (c.mMovement == 0)
            mPosition =
                gap <= c.mMinSpeed * step ? c.mDesiredPosition : mPosition + Normalized(v) * (c.mMinSpeed * step);
        else if (c.mMovement == 1)
            mPosition =
                gap <= c.mSnapDistance ? c.mDesiredPosition : mPosition + Normalized(v) * (GrowingSpeed(gap) * step);
    }
    float* axes[3] = {&mPosition.x, &mPosition.y, &mPosition.z};
    const float entries[3] = {entry.x, entry.y, entry.z};
    for (int i = 0; i < 3; i++) {
        const zt_vector2d& range = c.mPositionRange[i];
        *axes[i] = c.mPositionLimit[i] == 1 ? entries[i] : Limited(*axes[i], c.mPositionLimit[i], range.x, range.y);
    }
}

// Movement kind 1: from the minimum speed up to the maximum, reached at the full-speed distance.
float HFCamera::GrowingSpeed(float gap) const
{
    const ConstraintDesc& c = mConstraint;
    if (c.mFullSpeedDistance <= 0.0f)
        return c.mMaxSpeed;
    return std::min(c.mMinSpeed + (c.mMaxSpeed - c.mMinSpeed) * gap / c.mFullSpeedDistance, c.mMaxSpeed);
}

// Angle movement kind 1, in whole angle units.
int HFCamera::GrowingAngleSpeed(int gap) const
{
    const ConstraintDesc& c = mConstraint;
    if (c.mAngleFullSpeedDistance == 0)
        return c.mMaxAngleSpeed;
    const long long growth = (long long)(c.mMaxAngleSpeed - c.mMinAngleSpeed) * gap / c.mAngleFullSpeedDistance;
    return int(std::min<long long>(c.mMinAngleSpeed + growth, c.mMaxAngleSpeed));
}

// One angle toward its desired value by the angle movement kind; length is the size of the
// whole angle difference.
int HFCamera::ConstrainedAngle(int angle, int desired, float length, float step) const
{
    const ConstraintDesc& c = mConstraint;
    const int delta = desired - angle;
    const double square = double(delta) * double(delta);
    switch (c.mAngleMovement) {
    case 2: return desired;
    case 0: {
        const float reach = float(c.mMinAngleSpeed) * step;
        if (square <= double(reach) * double(reach))
            return desired;
        return angle + Trunc(reach * float(delta) / length);
    }
    case 1: {
        if (square <= double(c.mAngleSnapDistance) * double(c.mAngleSnapDistance))
            return desired;
        const int move = Trunc(float(GrowingAngleSpeed(std::abs(delta))) * step);
        return delta > 0 ? angle + move : angle - move;
    }
    default: return angle;
    }
}

// The angles move toward the desired ones; the limits then act on the desired angles, so they
// hold from the next frame on.
void HFCamera::ConstrainAngles(float step)
{
    ConstraintDesc& c = mConstraint;
    float sum = 0.0f;
    for (int i = 0; i < 3; i++) {
        const float delta = float(c.mDesiredAngles[i] - mAngles[i]);
        sum += delta * delta;
    }
    const float length = zt_driver::sqrt(sum);
    int moved[3] = {mAngles[0], mAngles[1], mAngles[2]};
    for (int i = 0; i < 3; i++)
        if (c.mDesiredAngles[i] != mAngles[i])
            moved[i] = ConstrainedAngle(mAngles[i], c.mDesiredAngles[i], length, step);
    for (int i = 0; i < 3; i++) {
        int& desired = c.mDesiredAngles[i];
        desired = c.mAngleLimit[i] == 1 ? moved[i]
                                        : Limited(desired, c.mAngleLimit[i], c.mAngleRange[i][0], c.mAngleRange[i][1]);
    }
    std::copy(moved, moved + 3, mAngles);
}
