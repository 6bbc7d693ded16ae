/*
 * Moves a camera along a closed chain of cubic Bezier curves and turns it on the way. Start stores
 * the caller's arrays and takes segment 0. Each ComputeStep then turns elapsed time into path
 * time, lets SetControlPoint pick the segment and its factor u, and evaluates the curve there. The
 * arrays are read at every step, so they must stay valid until Stop.
 */
#include "game/framework/HFCameraPath.hpp"

#include "engine/core/zt_str.hpp"
#include "engine/render3d/zt_eng3d.hpp"

zt_vector3d ComputeBezierInterpolatedPoint(const zt_vector3d& p0, const zt_vector3d& p1, const zt_vector3d& p2,
                                           const zt_vector3d& p3, float u)
{
    const float v = 1.0f - u;
    // The weights add up to 1; at u = 0.5 they are 0.125, 0.375, 0.375 and 0.125.
    return p0 * (v * v * v) + p1 * (3.0f * u * v * v) + p2 * (3.0f * u * u * v) + p3 * (u * u * u);
}

void HFCameraPath::Start(HFViewpoint* points, Tangents* tangents, int count)
{
    mControlPoints = points;
    mTangents = tangents;
    mCount = count;
    mElapsed = 0.0f;
    // Saved before the early return, so that Stop has a value to restore even for an empty path.
    mSavedFov = zt_eng3d_getfov();
    mRunning = 0;
    if (count <= 0)
        return;
    // SetControlPoint derives a segment's start as its end minus its duration, so this puts the
    // start of segment 0 at path time 0.
    mSegmentEnd = tangents[0].mDuration;
    TakeSegment(0);
    mPosition = points[0].mPosition;
    mAngles[0] = float(points[0].mAngleX);
    mAngles[1] = float(points[0].mAngleY);
    mAngles[2] = float(points[0].mAngleZ);
    for (float& velocity : mAngularVelocity)
        velocity = 0.0f;
    mRunning = 1;
}

int HFCameraPath::ComputeStep(float step)
{
    if (mRunning == 0)
        return 0;
    mElapsed += step;
    const float u = SetControlPoint(mElapsed * mSpeed / (1000.0f * mDurationScale));
    mPosition = ComputeBezierInterpolatedPoint(mCurrentPoint->mPosition, mFirstInnerControlPoint,
                                               mSecondInnerControlPoint, mNextPoint->mPosition, u);
    if (mLookAt != nullptr) {
        zt_vector3d toward = *mLookAt - mPosition;
        toward.y = 0.0f;
        toward.BetterNormalize();
        mAngles[1] = float(HFUtils::ComputeYawAngle(toward.x, toward.z));
    } else {
        TurnTowardNextPoint(u);
    }
    return 1;
}

// The angles run at their eased velocity; until the segment is nearly done the velocity is
// drawn, more strongly as the segment goes on, toward the rate that reaches the next point's
// angles at the segment's end.
void HFCameraPath::TurnTowardNextPoint(float u)
{
    for (int i = 0; i < 3; i++)
        mAngles[i] += mAngularVelocity[i];
    // Near the end timeLeft goes to 0 and the rate would grow without limit, so the velocity is
    // left as it is.
    if (u >= 0.99f)
        return;
    const int next[3] = {mNextPoint->mAngleX, mNextPoint->mAngleY, mNextPoint->mAngleZ};
    const float timeLeft = (1.0f - u) * mCurrentTangents->mDuration;
    for (int i = 0; i < 3; i++) {
        const int turn = HFUtils::SmallestAngleBetween2Angles(zt_str_floattoint(mAngles[i]), next[i]);
        const float rate = float(turn) / timeLeft;
        // With u = 0.5, a duration of 4 and a turn of 30, the rate is 15 and a velocity of 0
        // becomes 3.75.
        mAngularVelocity[i] += (rate - mAngularVelocity[i]) * (u * u);
    }
}

// The scan goes on from the current segment; past the last segment nothing changes, so the
// camera stays at the start of the last segment taken.
float HFCameraPath::SetControlPoint(float pathTime)
{
    int index = mCurrentIndex;
    float end = mSegmentEnd;
    float start = end - mTangents[index].mDuration;
    while (index < mCount) {
        if (pathTime < end) {
            mSegmentEnd = end;
            TakeSegment(index);
            // With durations 2 and 3, path time 2.5 falls in segment 1 and gives (2.5 - 2) / 3,
            // about 0.17.
            return (pathTime - start) / mTangents[index].mDuration;
        }
        start = end;
        index++;
        if (index < mCount)
            end += mTangents[index].mDuration;
    }
    return 0.0f;
}

void HFCameraPath::TakeSegment(int index)
{
    mCurrentIndex = index;
    mNextIndex = index + 1 < mCount ? index + 1 : 0;
    mCurrentPoint = &mControlPoints[mCurrentIndex];
    mCurrentTangents = &mTangents[mCurrentIndex];
    mNextPoint = &mControlPoints[mNextIndex];
    mNextTangents = &mTangents[mNextIndex];
    mFirstInnerControlPoint = mCurrentPoint->mPosition + mCurrentTangents->mOut;
    mSecondInnerControlPoint = mNextPoint->mPosition + mNextTangents->mIn;
}

void HFCameraPath::Stop()
{
    mRunning = 0;
    mCurrentPoint = nullptr;
    mNextPoint = nullptr;
    zt_eng3d_setfov(mSavedFov);
}
