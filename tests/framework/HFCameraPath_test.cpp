// Camera paths: the Bezier point, the segment scan, the eased turning and the camera's path mode.
#include <gtest/gtest.h>

#include "game/framework/HFCameraPath.hpp"
#include "tests/framework/zt_cameratest.hpp"

namespace {

// Holds a small closed path next to the camera of the base fixture. Tests either drive the path
// directly with times and steps or hand it to the camera and let Update advance it.
class HFCameraPathTest : public ZtCameraTest
{
protected:
    // A square of three points at x = 0, 100, 100 with segments of 10 units of path time; the
    // path time is the camera's frame step summed (1.0 a frame).
    void SetUp() override
    {
        ZtCameraTest::SetUp();
        points[1].mPosition = zt_vector3d(100.0f, 0.0f, 0.0f);
        // Only the middle point has a yaw, so turning shows on the first segment as a climb from 0
        // toward 1000.
        points[1].mAngleY = 1000;
        points[2].mPosition = zt_vector3d(100.0f, 0.0f, 100.0f);
        for (HFCameraPath::Tangents& t : tangents)
            t.mDuration = 10.0f;
        // At this scale a step of 5 given to ComputeStep moves the path time by 5, halfway along a
        // segment. A scale of 1.0 makes it a thousandth of that.
        path.mDurationScale = 0.001f;
        path.Start(points, tangents, 3);
    }

    // The path keeps pointers to these arrays and sees changes made after Start. They are declared
    // before it, so they are destroyed after it.
    HFViewpoint points[3];
    HFCameraPath::Tangents tangents[3];
    HFCameraPath path;
};

TEST(HFCameraPathBezier, InterpolatesTheFourPoints)
{
    // Only p3 has a z, so the z of the middle point shows the last weight alone: 8 / 8 = 1.
    const zt_vector3d p0(0.0f, 0.0f, 0.0f), p1(10.0f, 0.0f, 0.0f), p2(10.0f, 10.0f, 0.0f), p3(0.0f, 10.0f, 8.0f);
    struct Case
    {
        float u;
        zt_vector3d expected;
    } cases[] = {
        {0.0f, p0}, {1.0f, p3}, {0.5f, {7.5f, 5.0f, 1.0f}}, // (p0 + 3 p1 + 3 p2 + p3) / 8
    };
    for (const Case& c : cases) {
        const zt_vector3d p = ComputeBezierInterpolatedPoint(p0, p1, p2, p3, c.u);
        EXPECT_FLOAT_EQ(p.x, c.expected.x);
        EXPECT_FLOAT_EQ(p.y, c.expected.y);
        EXPECT_FLOAT_EQ(p.z, c.expected.z);
    }
}

TEST_F(HFCameraPathTest, SelectsTheSegmentOfThePathTime)
{
    // The rows share one path, so each starts from the segment the row before reached. 27.5 lies
    // 7.5 into the third segment, which gives 0.75, and 31 stays on that segment only because the
    // path was already there.
    struct Case
    {
        float time;
        int current;
        int next;
        float u;
    } cases[] = {
        {0.0f, 0, 1, 0.0f},  {5.0f, 0, 1, 0.5f},
        {15.0f, 1, 2, 0.5f}, {27.5f, 2, 0, 0.75f}, // the last segment closes the path
        {31.0f, 2, 0, 0.0f},                       // past the end: the last segment stays, at its start
        {40.0f, 2, 0, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        EXPECT_FLOAT_EQ(path.SetControlPoint(c.time), c.u);
        EXPECT_EQ(path.mCurrentIndex, c.current);
        EXPECT_EQ(path.mNextIndex, c.next);
        EXPECT_EQ(path.mCurrentPoint, &points[c.current]);
        EXPECT_EQ(path.mNextPoint, &points[c.next]);
    }
}

TEST_F(HFCameraPathTest, AJumpPastTheEndKeepsTheSegmentItStartedFrom)
{
    EXPECT_EQ(path.SetControlPoint(100.0f), 0.0f);
    EXPECT_EQ(path.mCurrentIndex, 0);
    EXPECT_EQ(path.mSegmentEnd, 10.0f);
    // The same jump again shows that a failed scan does not push the segment's end further each
    // time.
    EXPECT_EQ(path.SetControlPoint(100.0f), 0.0f);
    EXPECT_EQ(path.mSegmentEnd, 10.0f);
}

TEST_F(HFCameraPathTest, HandlesComeFromTheTangents)
{
    // The handles are offsets from their points: mOut is added to the point the segment leaves,
    // mIn to the one it reaches.
    tangents[0].mOut = zt_vector3d(0.0f, 0.0f, 30.0f);
    tangents[1].mIn = zt_vector3d(0.0f, 0.0f, -30.0f);
    path.SetControlPoint(5.0f);
    EXPECT_EQ(path.mFirstInnerControlPoint, zt_vector3d(0.0f, 0.0f, 30.0f));
    EXPECT_EQ(path.mSecondInnerControlPoint, zt_vector3d(100.0f, 0.0f, -30.0f));
    EXPECT_EQ(path.ComputeStep(5.0f), 1);
    // At the middle x is (3 * 100 + 100) / 8 = 50, and in z the two handles cancel: (3 * 30 - 3 *
    // 30) / 8 = 0.
    EXPECT_FLOAT_EQ(path.mPosition.x, 50.0f);
    EXPECT_FLOAT_EQ(path.mPosition.z, 0.0f);
}

TEST_F(HFCameraPathTest, TheCameraRunsThePathTurningTowardTheNextPoint)
{
    camera->mLookAt = 0;
    camera->mMode = HFCamera::MODE_FOLLOW;
    camera->SetCameraPath(&path);
    EXPECT_EQ(camera->mMode, HFCamera::MODE_PATH);
    path.mDurationScale = 1.0f; // the camera's step is 1.0: a thousandth of path time a frame
    path.mSpeed = 100.0f;       // ... a tenth at speed 100, so 100 frames a segment
    // 95 frames of 0.1 make 9.5 of the segment's 10, so the path is still on the first segment, at
    // 0.95.
    for (int frame = 1; frame <= 95; frame++)
        camera->Update();
    EXPECT_EQ(path.mCurrentIndex, 0);
    // With no tangents the inner points lie on the end points and the curve becomes 100 * u * u *
    // (3 - 2u), about 99.28 here. The tolerance takes up the rounding of 95 added steps.
    EXPECT_NEAR(camera->mPosition.x, 100.0f * 0.95f * 0.95f * (3.0f - 2.0f * 0.95f), 0.1f);
    EXPECT_EQ(camera->mAngles[1], int(path.mAngles[1]));
    EXPECT_NEAR(path.mAngles[1], 1000.0f, 10.0f) << "nearly turned to the next point's yaw";
    EXPECT_EQ(BaseCameraPosition(), camera->mPosition);
}

TEST_F(HFCameraPathTest, ALookAtPointSetsTheYaw)
{
    // The target is far off in height on purpose: the yaw uses only x and z, and the pitch has to
    // stay 0. From (50, 0, 0) the flat direction is (-50, 0, 100) before it is normalized.
    const zt_vector3d target(0.0f, -500.0f, 100.0f);
    path.mLookAt = &target;
    path.ComputeStep(5.0f);
    zt_vector3d flat = target - path.mPosition;
    flat.y = 0.0f;
    flat.BetterNormalize();
    EXPECT_EQ(path.mAngles[1], float(HFUtils::ComputeYawAngle(flat.x, flat.z)));
    EXPECT_EQ(path.mAngles[0], 0.0f);
}

TEST_F(HFCameraPathTest, AStoppedPathGivesTheCameraItsModeBack)
{
    zt_eng3d_setfov(800);
    // Started again so that the path remembers 800, the field of view it gives back on Stop. The
    // 1500 set afterwards is what Stop has to undo.
    path.Start(points, tangents, 3);
    zt_eng3d_setfov(1500);
    camera->mMode = HFCamera::MODE_FOLLOW_PROGRESSIVE;
    camera->SetCameraPath(&path);
    camera->Update();
    path.Stop();
    EXPECT_EQ(zt_eng3d_getfov(), 800);
    EXPECT_EQ(path.ComputeStep(1.0f), 0);
    // The camera notices the stopped path in its own Update, where it drops the path and returns
    // to the mode it had when SetCameraPath was called.
    camera->Update();
    EXPECT_EQ(camera->mMode, HFCamera::MODE_FOLLOW_PROGRESSIVE);
    EXPECT_EQ(camera->mCameraPath, nullptr);
}

TEST_F(HFCameraPathTest, LeavingThePathStopsIt)
{
    camera->mMode = HFCamera::MODE_FOLLOW;
    camera->SetCameraPath(&path);
    HFCameraPath other;
    camera->SetCameraPath(&other);
    EXPECT_EQ(path.mRunning, 1) << "a path replaced by another is its user's business";
    camera->InitPosition(zt_vector3d(), 0, 0, 0);
    // The mode from before the first path comes back. Replacing one path with another must not
    // record MODE_PATH as the mode to return to.
    EXPECT_EQ(camera->mMode, HFCamera::MODE_FOLLOW);
    EXPECT_EQ(other.mRunning, 0);
    EXPECT_EQ(other.mCurrentPoint, nullptr);
}

} // namespace
