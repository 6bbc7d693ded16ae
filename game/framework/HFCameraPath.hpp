// A closed camera path: one cubic Bezier segment from each control point to the next (the last
// one back to the first), the handles given by the points' tangents. The camera advances a path
// that its user has set up and started; the point and tangent arrays belong to that user.
#pragma once
#include "engine/render3d/zt_vector3d.hpp"
#include "game/framework/HFUtils.hpp"
#include "game/framework/HFViewpoint.hpp"

// (1-u)^3 p0 + 3u(1-u)^2 p1 + 3u^2(1-u) p2 + u^3 p3.
zt_vector3d ComputeBezierInterpolatedPoint(const zt_vector3d& p0, const zt_vector3d& p1, const zt_vector3d& p2,
                                           const zt_vector3d& p3, float u);

class HFCameraPath : public HFObject
{
public:
    // Tangents of one control point and the duration, in path time, of the segment it starts.
    struct Tangents
    {
        zt_vector3d mIn;
        zt_vector3d mOut;
        float mDuration = 0.0f;
    };

    HFViewpoint* mControlPoints = nullptr;
    int mCount = 0;
    float mElapsed = 0.0f;
    int mRunning = 0;
    HFViewpoint* mCurrentPoint = nullptr;
    Tangents* mCurrentTangents = nullptr;
    HFViewpoint* mNextPoint = nullptr;
    Tangents* mNextTangents = nullptr;
    Tangents* mTangents = nullptr;
    zt_vector3d mPosition;
    float mAngles[3] = {0.0f, 0.0f, 0.0f};
    float mAngularVelocity[3] = {0.0f, 0.0f, 0.0f};
    float mDurationScale = 1.0f;
    int mCurrentIndex = 0;
    int mNextIndex = 0;
    int mSavedFov = 0;
    const zt_vector3d* mLookAt = nullptr;
    zt_vector3d mFirstInnerControlPoint;
    zt_vector3d mSecondInnerControlPoint;
    float mSegmentEnd = 0.0f;
    float mSpeed = 1.0f;

    // Runs the path from its first point: the points and tangents (count of each) stay the
    // caller's; the field of view in force now is given back by Stop.
    void Start(HFViewpoint* points, Tangents* tangents, int count);
    // Advances by a frame step; 1 while running, 0 when not.
    int ComputeStep(float step);
    // Takes the segment holding the path time; its interpolation factor, 0 past the last one.
    float SetControlPoint(float pathTime);
    void Stop();

private:
    void TakeSegment(int index);
    void TurnTowardNextPoint(float u);
};
