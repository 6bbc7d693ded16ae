// The one 3D camera of a mini-game. Its owner sets the public state (mode, followed point,
// look-at target, follow angles, distance and height, rotation rates, constraint description)
// and calls Update once a frame: the camera moves by its mode, adds shake and sway, turns to its
// look-at target and hands the final placement to the running mini-game's level base.
// Positions are world units, angles engine units (8192 to a turn); most motion uses the frame
// step s = 0.25 x game speed x last frame duration in milliseconds.
#pragma once
#include "engine/render3d/zt_vector2d.hpp"
#include "engine/render3d/zt_vector3d.hpp"
#include "game/framework/HFCameraPath.hpp"
#include "game/framework/HFUtils.hpp"
#include "game/framework/HFViewpoint.hpp"

class HFCamera : public HFObject
{
public:
    // Movement modes (values of mMode); any other value moves nothing.
    enum
    {
        MODE_FIXED = 0,
        MODE_FOLLOW_SMOOTH = 1,
        MODE_FOLLOW = 2,
        MODE_PATH = 3,
        MODE_CONSTRAINT = 4,
        MODE_FOLLOW_ROTATE = 5,
        MODE_FOLLOW_PROGRESSIVE = 6
    };

    // Limits of the constraint mode. Limit kinds, per axis or angle: 0 free, 1 locked, 2 at most
    // the maximum, 3 at least the minimum, 4 between both. Movement kinds: 0 constant speed,
    // 1 speed growing with the distance, 2 immediate.
    class ConstraintDesc
    {
    public:
        int mPositionLimit[3] = {0, 0, 0};
        zt_vector2d mPositionRange[3] = {{0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}};
        float mMinDistance = 0.0f;
        float mMaxDistance = 0.0f;
        float mMinSpeed = 10.0f;
        float mMaxSpeed = 20.0f;
        int mMovement = 2;
        float mFullSpeedDistance = 100.0f;
        int mAngleLimit[3] = {0, 0, 0};
        int mAngleRange[3][2] = {{0, 0}, {0, 0}, {0, 0}};
        zt_vector2d mUnused1{120.0f, 120.0f};
        zt_vector2d mUnused2{136.0f, 136.0f};
        int mMinAngleSpeed = 0;
        int mMaxAngleSpeed = 0;
        int mAngleMovement = 0;
        int mAngleFullSpeedDistance = 0;
        int mDistanceLimit = 0;
        zt_vector3d mDesiredPosition;
        int mDesiredAngles[3] = {0, 0, 0};
        int mUnused3 = 1;
        float mSnapDistance = 1.0f;
        int mAngleSnapDistance = 0;
    };

    float mShakeAmplitude = 0.0f;
    float mShakePhase = 0.0f;
    int mShake = 0;
    float mShakeDamping = 0.01f;
    float mShakeFrequency = 30.0f;
    zt_vector3d mVelocity;
    int mMode = MODE_FOLLOW_SMOOTH;
    zt_vector3d mPosition;
    zt_vector3d mFollowedPoint;
    zt_vector3d mIdealPosition;
    zt_vector3d mLookAtTarget;
    int mAngles[3] = {0, 0, 0};
    float mFollowAngles[3] = {0.0f, 0.0f, 0.0f};
    float mRotationRates[3] = {0.0f, 0.0f, 0.0f};
    float mFollowHeight = 0.0f;
    float mFollowDistance = 0.0f;
    float mRotationTimeLeft = 0.0f; // frame-step units; 0 none, -1 endless
    int mLookAt = 1;
    int mSavedFov = 0;
    int mSway = 0;
    float mSwayClock = 0.0f;
    int mSavedMode = 0;
    const HFViewpoint* mViewpoint = nullptr;
    HFCameraPath* mCameraPath = nullptr;
    ConstraintDesc mConstraint;
    int mRotationSpeedX = 0; // mode 5: angle units per second
    int mRotationSpeedY = 0;
    int mYawEnd = 0;
    int mPitchEnd = 0;
    zt_vector3d mProgressStart;
    int mPitchDirection = 4; // mode 6: 2 grows, 3 shrinks, other values leave pitch alone
    int mYawDirection = 4;   // mode 6: 1 grows, 0 shrinks, other values leave yaw alone
    int mYawStart = 0;
    int mPitchStart = 0;
    float mFollowDamping = 0.1f;
    float mFollowStiffness = 0.001f;

    HFCamera() = default;

    // Places the camera and leaves any viewpoint or path; mode and look-at stay as they are.
    void InitPosition(const zt_vector3d& position, int angleX, int angleY, int angleZ);
    // A viewpoint holds the camera still (mode 0) at its placement and field of view; null gives
    // back the mode and field of view from before the first viewpoint.
    void SetViewpoint(const HFViewpoint* viewpoint, int sway);
    // A path runs in mode 3; null gives back the mode from before and stops the old path.
    void SetCameraPath(HFCameraPath* path);
    void Update();

    void UpdateFollow(int smooth);
    void UpdateFollowPosition(bool smooth);
    void UpdateFollowWithoutYOrientation(int smooth);
    void UpdateFollowProgressif(int smooth);
    void UpdateFollowPath();
    void UpdateConstraint();
    void UpdateAutomaticLinearRotation();

private:
    void Move();
    void PlaceIdeal();
    void FollowIdeal(bool smooth);
    void Shake(int angles[3]);
    void Swayed(zt_vector3d& position, int angles[3]);
    void LookAtTarget(int angles[3]) const;
    void ConstrainPosition(float step);
    void ConstrainAngles(float step);
    float GrowingSpeed(float gap) const;
    int GrowingAngleSpeed(int gap) const;
    int ConstrainedAngle(int angle, int desired, float length, float step) const;
};
