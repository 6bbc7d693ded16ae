// The game camera: follow modes, shake and sway, look-at, viewpoints, the constraint mode and
// what the camera hands to the level base and the mini-game.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/zt_str.hpp"
#include "game/framework/HFApp.hpp"
#include "tests/framework/zt_cameratest.hpp"

namespace {

// Sets the camera's mode and fields by hand, runs one or more frames, and compares the outcome
// with numbers worked out from the frame step. Where Update runs, the result can be read in the
// camera's own fields, in the position and angles the level base received, and in the mini-game's
// copy. These may differ, because shake, sway and look-at change what is handed over while the
// stored pose can stay as it was. The constraint and automatic rotation tests call their own
// update steps directly. Tables of cases reuse one camera, so a case has to reset whatever the
// previous one moved.
class HFCameraTest : public ZtCameraTest
{};

// Compares pitch, yaw and roll, in that order, as exact whole units. A full turn is 8192 units and
// nothing is wrapped here, so 8212 and 20 count as different although they point the same way.
void ExpectAngles(const int angles[3], int x, int y, int z)
{
    EXPECT_EQ(angles[0], x);
    EXPECT_EQ(angles[1], y);
    EXPECT_EQ(angles[2], z);
}

// Checks the follow mode that jumps to its ideal position in a single frame, and that the level
// base and the mini-game receive the same pose as the camera keeps.
TEST_F(HFCameraTest, ImmediateFollowStandsWhereTheBasePlacesItAndLooksItsWay)
{
    camera->mMode = HFCamera::MODE_FOLLOW;
    // With look-at on, pitch and yaw would be replaced by the direction to the target, and the
    // follow angles could not be read back below.
    camera->mLookAt = 0;
    camera->mFollowedPoint = zt_vector3d(100.0f, 0.0f, 0.0f);
    camera->mFollowAngles[1] = 2048.0f; // a quarter turn: behind along -x
    camera->mFollowDistance = 50.0f;
    camera->mFollowHeight = -20.0f;
    camera->Update();
    // The camera stands 50 units behind the point, so x is 100 - 50 = 50, and the height is added
    // to the point's y, 0 - 20 = -20. The tolerance below absorbs the rounding of the sine and
    // cosine.
    const zt_vector3d expected(50.0f, -20.0f, 0.0f);
    EXPECT_NEAR(camera->mPosition.x, expected.x, 1e-3f);
    EXPECT_NEAR(camera->mPosition.y, expected.y, 1e-3f);
    EXPECT_NEAR(camera->mPosition.z, expected.z, 1e-3f);
    EXPECT_EQ(BaseCameraPosition(), camera->mPosition);
    EXPECT_EQ(game->mCameraPosition, camera->mPosition);
    int angles[3];
    BaseCameraAngles(angles);
    ExpectAngles(angles, 0, 2048, 0);
    ExpectAngles(camera->mAngles, 0, 2048, 0);
    ExpectAngles(game->mCameraAngles, 0, 2048, 0);
}

// The smoothed follow pulls with a fresh velocity of 3.5 along the gap every frame, plus the
// spring, and never passes the ideal position.
TEST_F(HFCameraTest, SmoothedFollowClosesTheGapWithoutOvershooting)
{
    struct Case
    {
        float gap;
        float frameMs; // frame step = frameMs / 4
        float expectedX;
    } cases[] = {
        {100.0f, 4.0f, 3.5f + (100.0f * 0.001f - 3.5f * 0.1f)}, // one step of 3.25
        {100.0f, 8.0f, 2.0f * 3.25f},                           // the step doubles the move
        {1.0f, 4.0f, 1.0f},                                     // a longer move stops on the ideal
        {0.0f, 4.0f, 0.0f},                                     // no gap, no move
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        // The spring part is 100 x 0.001 - 3.5 x 0.1 = -0.25, so a 4 ms frame moves 3.25 and an 8
        // ms frame 6.5. With a gap of 1 the move would be about 3.15, which is cut to 1.
        zt_sys_forcetimer(c.frameMs);
        camera->mMode = HFCamera::MODE_FOLLOW_SMOOTH;
        // The start has to be put back for each case, since the gap is measured from where the
        // last frame left the camera.
        camera->mPosition = zt_vector3d();
        camera->mFollowedPoint = zt_vector3d(c.gap, 0.0f, 0.0f);
        camera->Update();
        EXPECT_NEAR(camera->mPosition.x, c.expectedX, 1e-4f);
        EXPECT_EQ(camera->mPosition.y, 0.0f);
        EXPECT_EQ(camera->mPosition.z, 0.0f);
    }
}

// A positive time counts down by the frame step and the last step is shortened to what is left; a
// negative time never runs out, and zero means no rotation.
TEST_F(HFCameraTest, AutomaticRotationRunsForItsTimeOrForEver)
{
    struct Case
    {
        float timeLeft;
        int frames;
        float expectedYaw;
        float expectedTimeLeft;
    } cases[] = {
        {2.5f, 5, 25.0f, 0.0f},   // 1 + 1 + 0.5 frame steps at 10 units each
        {-1.0f, 5, 50.0f, -1.0f}, // endless
        {0.0f, 5, 0.0f, 0.0f},    // none
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeLeft);
        camera->mFollowAngles[1] = 0.0f;
        camera->mRotationRates[1] = 10.0f;
        camera->mRotationTimeLeft = c.timeLeft;
        // With 2.5 the time goes 1.5, 0.5, 0, so the fourth and fifth frames must add nothing: 10
        // + 10 + 5 = 25.
        for (int i = 0; i < c.frames; i++)
            camera->UpdateAutomaticLinearRotation();
        EXPECT_EQ(camera->mFollowAngles[1], c.expectedYaw);
        EXPECT_EQ(camera->mRotationTimeLeft, c.expectedTimeLeft);
    }
}

// The cut goes toward zero on both sides: 2.9 gives 2 and -2.9 gives -2, where rounding down would
// give -3. A slow rate therefore loses its fraction in each frame.
TEST_F(HFCameraTest, RotationRateProductsAreTruncatedToWholeUnits)
{
    camera->mRotationRates[0] = 2.9f;
    camera->mRotationRates[2] = -2.9f;
    camera->mRotationTimeLeft = -1.0f;
    camera->UpdateAutomaticLinearRotation();
    EXPECT_EQ(camera->mFollowAngles[0], 2.0f);
    EXPECT_EQ(camera->mFollowAngles[2], -2.0f);
}

// Shake is added to the angles on their way to the level base. The stored angles stay at 100, 0,
// 0, otherwise the offsets would pile up from frame to frame.
TEST_F(HFCameraTest, ShakeTurnsTheHandedAnglesOnlyAndDiesAwayBelowATenth)
{
    camera->mMode = HFCamera::MODE_FIXED;
    camera->mLookAt = 0;
    camera->mAngles[0] = 100;
    camera->mShake = 1;
    camera->mShakeAmplitude = 100.0f;
    camera->Update();
    // 1 % of the amplitude lost per frame step, then the phase moves by amplitude x 30.
    EXPECT_FLOAT_EQ(camera->mShakeAmplitude, 99.0f);
    // The phase uses the amplitude after its loss: 99 x 30 = 2970, not 3000.
    EXPECT_FLOAT_EQ(camera->mShakePhase, 2970.0f);
    int angles[3];
    BaseCameraAngles(angles);
    // The swing is twice the amplitude, 2 x 99 = 198. Yaw reads the phase 1000 units further on
    // and roll 500 units further on, which keeps the three axes from moving in step.
    ExpectAngles(angles, 100 + zt_str_floattoint(198.0f * zt_eng3d::getfcos(2970)),
                 zt_str_floattoint(198.0f * zt_eng3d::getfsin(3970)),
                 zt_str_floattoint(198.0f * zt_eng3d::getfcos(3470)));
    ExpectAngles(camera->mAngles, 100, 0, 0);

    // One more frame leaves 0.1005 x 0.99 = 0.0995, just under the threshold, so the shake
    // switches itself off and the amplitude becomes exactly 0.
    camera->mShakeAmplitude = 0.1005f;
    camera->mShakePhase = 0.0f;
    camera->Update();
    EXPECT_EQ(camera->mShake, 0);
    EXPECT_EQ(camera->mShakeAmplitude, 0.0f);
    // The phase still moves in that last frame, by 0.0995 x 30 = 2.98, even though the angles
    // handed over are already unshaken.
    EXPECT_GT(camera->mShakePhase, 2.9f);
    BaseCameraAngles(angles);
    ExpectAngles(angles, 100, 0, 0);
}

// Sway needs both the flag given to SetViewpoint and the fixed mode; the test takes away one
// condition at a time.
TEST_F(HFCameraTest, SwayMovesOnlyAFixedCameraThatAskedForIt)
{
    HFViewpoint viewpoint;
    viewpoint.mPosition = zt_vector3d(10.0f, 20.0f, 30.0f);
    viewpoint.mAngleX = 1;
    viewpoint.mAngleY = 2;
    viewpoint.mAngleZ = 3;
    viewpoint.mFov = 700;
    camera->mLookAt = 0;
    camera->SetViewpoint(&viewpoint, 0);
    // Several frames are run because a sway that was wrongly active could be close to zero in one
    // of them.
    for (int i = 0; i < 3; i++) {
        camera->Update();
        EXPECT_EQ(BaseCameraPosition(), viewpoint.mPosition);
        int angles[3];
        BaseCameraAngles(angles);
        ExpectAngles(angles, 1, 2, 3);
    }

    camera->SetViewpoint(&viewpoint, 1);
    // The three still frames before leave nothing on the sway clock. From clock 2 the phases are
    // 1000 + 2, 200 + 2 and 2 / 2.
    camera->Update(); // clock 2: sines of 1002, 202 and 1
    const float a = zt_eng3d::getfsin(1002), b = zt_eng3d::getfsin(202), c = zt_eng3d::getfsin(1);
    const zt_vector3d swayed = BaseCameraPosition();
    // The position sways by up to 3 units per axis and the angles by up to 10, with the same three
    // sines.
    EXPECT_FLOAT_EQ(swayed.x, 10.0f + 3.0f * a);
    EXPECT_FLOAT_EQ(swayed.y, 20.0f + 3.0f * b);
    EXPECT_FLOAT_EQ(swayed.z, 30.0f + 3.0f * c);
    EXPECT_EQ(camera->mPosition, viewpoint.mPosition) << "the sway moves only the handed copy";
    int angles[3];
    BaseCameraAngles(angles);
    ExpectAngles(angles, 1 + zt_str_floattoint(10.0f * a), 2 + zt_str_floattoint(10.0f * b),
                 3 + zt_str_floattoint(10.0f * c));

    // The viewpoint and its sway flag are still set here, so the mode alone stops the sway.
    camera->mMode = 7; // no movement, and no sway outside mode 0
    camera->Update();
    EXPECT_EQ(BaseCameraPosition(), viewpoint.mPosition);
}

// Looking at the target replaces pitch and yaw; the engine's y points down, and a target with a
// positive y offset gives a negative pitch.
TEST_F(HFCameraTest, LookAtTurnsPitchAndYawTowardTheTarget)
{
    struct Case
    {
        zt_vector3d offset;
        int pitch;
    } cases[] = {
        {{0.0f, 0.0f, 100.0f}, 0}, {{0.0f, 100.0f, 100.0f}, -1024}, {{0.0f, -100.0f, 100.0f}, 1024},
        {{100.0f, 0.0f, 0.0f}, 0}, {{1.0f, 0.0f, 4.0f}, 0}, // the cosine rounds just above 1: no arc cosine, pitch 0
    };
    camera->mMode = HFCamera::MODE_FIXED;
    // A start away from the origin makes sure the direction is taken from the difference between
    // target and camera, not from the target's own coordinates.
    camera->mPosition = zt_vector3d(5.0f, 6.0f, 7.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset.x + c.offset.y * 10.0f + c.offset.z * 100.0f);
        camera->mLookAtTarget = camera->mPosition + c.offset;
        // Look-at has no say in the roll, so this value must come through unchanged.
        camera->mAngles[2] = 33;
        camera->Update();
        // Yaw depends on the horizontal direction alone, so y is dropped before normalizing. Pitch
        // may be one unit off from rounding: a target 100 across and 100 up or down is an eighth
        // of a turn, 1024.
        zt_vector3d flat(c.offset.x, 0.0f, c.offset.z);
        flat.BetterNormalize();
        int angles[3];
        BaseCameraAngles(angles);
        EXPECT_NEAR(angles[0], c.pitch, 1);
        EXPECT_EQ(angles[1], HFUtils::ComputeYawAngle(flat.x, flat.z));
        EXPECT_EQ(angles[2], 33);
    }
}

// Look-at overwrites the shaken pitch and yaw for the level base, so only the roll still shows the
// shake there.
TEST_F(HFCameraTest, ShakeUnderLookAtReachesTheRollAlone)
{
    camera->mMode = HFCamera::MODE_FIXED;
    camera->mLookAtTarget = zt_vector3d(0.0f, 0.0f, 100.0f);
    camera->mShake = 1;
    camera->mShakeAmplitude = 100.0f;
    camera->Update();
    int angles[3];
    BaseCameraAngles(angles);
    ExpectAngles(angles, 0, HFUtils::ComputeYawAngle(0.0f, 1.0f), zt_str_floattoint(198.0f * zt_eng3d::getfcos(3470)));
    // The two receivers differ here: the base gets pitch 0 from look-at, while the mini-game's
    // copy keeps the shaken pitch.
    EXPECT_NE(game->mCameraAngles[0], 0) << "the mini-game sees the shaken angles";
}

// The first viewpoint stores the mode and the field of view, and a null viewpoint restores them.
// Going straight from one viewpoint to another must not store again.
TEST_F(HFCameraTest, ViewpointsSaveTheStateOnceAndGiveItBack)
{
    zt_eng3d_setfov(900);
    camera->mMode = HFCamera::MODE_FOLLOW_PROGRESSIVE;
    HFViewpoint a, b;
    a.mFov = 600;
    a.mPosition = zt_vector3d(1.0f, 2.0f, 3.0f);
    b.mFov = 1200;
    b.mAngleY = 77;
    camera->SetViewpoint(&a, 0);
    EXPECT_EQ(camera->mMode, HFCamera::MODE_FIXED);
    EXPECT_EQ(zt_eng3d_getfov(), 600);
    EXPECT_EQ(camera->mPosition, a.mPosition);
    // If this call saved the state again, the null call below would bring back 600 and the fixed
    // mode instead of 900 and the progressive follow.
    camera->SetViewpoint(&b, 1);
    EXPECT_EQ(zt_eng3d_getfov(), 1200);
    EXPECT_EQ(camera->mAngles[1], 77);
    EXPECT_EQ(camera->mSway, 1);
    camera->SetViewpoint(nullptr, 0);
    EXPECT_EQ(camera->mMode, HFCamera::MODE_FOLLOW_PROGRESSIVE);
    EXPECT_EQ(zt_eng3d_getfov(), 900);
    EXPECT_EQ(camera->mViewpoint, nullptr);
    // The field of view is changed with no viewpoint active. A second null call must not write the
    // old 900 over it.
    zt_eng3d_setfov(1000);
    camera->SetViewpoint(nullptr, 0);
    EXPECT_EQ(zt_eng3d_getfov(), 1000) << "no viewpoint: nothing to give back";
}

// The mode expected afterwards is the one from before the viewpoint, since SetViewpoint had
// switched the camera to fixed. Velocity and follow distance go back to zero so the old movement
// does not carry on from the new place.
TEST_F(HFCameraTest, InitPositionLeavesViewpointAndPathButKeepsModeAndLookAt)
{
    HFViewpoint point;
    camera->mMode = HFCamera::MODE_FOLLOW;
    camera->SetViewpoint(&point, 0);
    camera->mLookAt = 0;
    camera->mVelocity = zt_vector3d(1.0f, 1.0f, 1.0f);
    camera->mFollowDistance = 9.0f;
    camera->InitPosition(zt_vector3d(4.0f, 5.0f, 6.0f), 7, 8, 9);
    EXPECT_EQ(camera->mViewpoint, nullptr);
    EXPECT_EQ(camera->mMode, HFCamera::MODE_FOLLOW);
    EXPECT_EQ(camera->mLookAt, 0);
    EXPECT_EQ(camera->mPosition, zt_vector3d(4.0f, 5.0f, 6.0f));
    EXPECT_EQ(camera->mVelocity, zt_vector3d());
    EXPECT_EQ(camera->mFollowDistance, 0.0f);
    ExpectAngles(camera->mAngles, 7, 8, 9);
}

// Mode 5 turns pitch and yaw at their speeds (units a second, 4 ms frames) while the next step
// stays short of the limit.
TEST_F(HFCameraTest, FollowWithRotationTurnsUpToItsLimits)
{
    struct Case
    {
        int speed;
        int limit;
        int start;
        // With limit 16 the first step reaches 14 and the next would give 18, so the angle stays
        // at 14 and does not close the last 2 units. Start 8200 counts as 8 within its turn, below
        // 100, but the stored angle is not wrapped.
        int expected; // after 3 frames
    } cases[] = {
        {0, 100, 10, 10},        // no speed, no turn
        {1000, 100, 10, 22},     // 4 units a frame
        {1000, 16, 10, 14},      // the second step would reach the limit
        {-1000, -100, 10, -2},   // turning down
        {1000, 100, 8200, 8212}, // the limit is read against the angle within its turn
    };
    camera->mLookAt = 0;
    camera->mMode = HFCamera::MODE_FOLLOW_ROTATE;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed * 1000 + c.limit);
        camera->mAngles[0] = c.start;
        camera->mAngles[1] = c.start;
        camera->mRotationSpeedX = c.speed;
        camera->mRotationSpeedY = c.speed;
        camera->mPitchEnd = c.limit;
        camera->mYawEnd = c.limit;
        for (int i = 0; i < 3; i++)
            camera->Update();
        EXPECT_EQ(camera->mAngles[0], c.expected);
        EXPECT_EQ(camera->mAngles[1], c.expected);
    }
    // The speeds and limits of the last case still allow another step, so only the pause can hold
    // the angle at 8212.
    app->mIsHardPaused = 1;
    camera->Update();
    EXPECT_EQ(camera->mAngles[0], 8212) << "paused, nothing turns";
}

// Mode 6 ties pitch and yaw to the share of the way covered from the progress start.
TEST_F(HFCameraTest, ProgressiveFollowTurnsWithTheDistanceCovered)
{
    // The size of the turn is the difference between start and end without its sign, 302 for pitch
    // and 606 for yaw. The direction decides the sign: 2 adds and 3 subtracts for pitch, 1 adds
    // and 0 subtracts for yaw.
    struct Case
    {
        int pitchDirection;
        int yawDirection;
        int pitch;
        int yaw;
    } cases[] = {
        {2, 1, 175, 1151}, // a quarter of the way: 302 x 0.25, 606 x 0.25
        {3, 0, 24, 848},   // 100 - 75.5 and 1000 - 151.5 truncated
        {4, 4, 5, 6},      // untouched
    };
    camera->mLookAt = 0;
    camera->mMode = HFCamera::MODE_FOLLOW_PROGRESSIVE;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pitchDirection);
        camera->mFollowedPoint = zt_vector3d(0.0f, 0.0f, 100.0f);
        camera->mProgressStart = zt_vector3d();
        camera->mPosition = zt_vector3d(0.0f, 0.0f, 21.75f); // 3.25 more to reach 25
        camera->mPitchStart = 100;
        camera->mPitchEnd = 402;
        camera->mYawStart = 1000;
        camera->mYawEnd = 394;
        camera->mPitchDirection = c.pitchDirection;
        camera->mYawDirection = c.yawDirection;
        // These values differ from the start angles, so the last case can show that direction 4
        // writes nothing at all.
        camera->mAngles[0] = 5;
        camera->mAngles[1] = 6;
        camera->Update();
        EXPECT_EQ(camera->mAngles[0], c.pitch);
        EXPECT_EQ(camera->mAngles[1], c.yaw);
    }
}

// The whole way has length zero here, so no share can be divided out of it. The turn counts as
// complete and the pitch lands on its end value.
TEST_F(HFCameraTest, ProgressiveFollowStartingOnItsIdealPositionHasFinishedItsTurn)
{
    camera->mLookAt = 0;
    camera->mMode = HFCamera::MODE_FOLLOW_PROGRESSIVE;
    camera->mFollowedPoint = zt_vector3d(0.0f, 0.0f, 100.0f);
    camera->mProgressStart = camera->mFollowedPoint;
    camera->mPosition = camera->mFollowedPoint;
    camera->mPitchDirection = 2;
    camera->mPitchEnd = 400;
    camera->Update();
    EXPECT_EQ(camera->mAngles[0], 400);
}

// Kind 2 jumps, kind 0 moves at the minimum speed, and kind 1 speeds up with the distance still to
// go, up to a maximum.
TEST_F(HFCameraTest, ConstraintMovesByItsMovementKind)
{
    struct Case
    {
        int movement;
        float minSpeed;
        float desiredX;
        float expectedX;
    } cases[] = {
        {2, 10.0f, 500.0f, 500.0f}, // immediate
        {0, 10.0f, 500.0f, 10.0f},  // constant minimum speed
        {0, 10.0f, 8.0f, 8.0f},     // within one step: arrives
        {1, 10.0f, 50.0f, 15.0f},   // 10 + 10 x 50 / 100
        {1, 10.0f, 500.0f, 20.0f},  // capped at the maximum
        {1, 10.0f, 0.5f, 0.5f},     // inside the snap distance
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.movement * 1000 + c.desiredX);
        // Each case measures one step from the origin. For kind 1 at 500 the formula gives 10 + 10
        // x 500 / 100 = 60, which the maximum cuts to 20.
        camera->mPosition = zt_vector3d();
        camera->mConstraint.mMovement = c.movement;
        camera->mConstraint.mMinSpeed = c.minSpeed;
        camera->mConstraint.mDesiredPosition = zt_vector3d(c.desiredX, 0.0f, 0.0f);
        camera->UpdateConstraint();
        EXPECT_FLOAT_EQ(camera->mPosition.x, c.expectedX);
    }
}

// The limits act per axis on the way to the desired position: x keeps its 1, y is raised from -50
// to -10, and z is lowered from 50 to 20.
TEST_F(HFCameraTest, ConstraintHoldsEachAxisToItsLimitKind)
{
    HFCamera::ConstraintDesc& c = camera->mConstraint;
    camera->mPosition = zt_vector3d(1.0f, 2.0f, 3.0f);
    c.mDesiredPosition = zt_vector3d(50.0f, -50.0f, 50.0f);
    c.mPositionLimit[0] = 1; // locked
    c.mPositionLimit[1] = 3; // at least -10
    c.mPositionLimit[2] = 4; // between 0 and 20
    c.mPositionRange[1] = zt_vector2d(-10.0f, 0.0f);
    c.mPositionRange[2] = zt_vector2d(0.0f, 20.0f);
    camera->UpdateConstraint();
    EXPECT_EQ(camera->mPosition, zt_vector3d(1.0f, -10.0f, 20.0f));
}

// The desired position is tested against the target's distance: z 0 is 200 away, above the maximum
// of 100, and z 195 is 5 away, below the minimum of 10.
TEST_F(HFCameraTest, ConstraintDistanceLimitMovesTheDesiredPosition)
{
    HFCamera::ConstraintDesc& c = camera->mConstraint;
    c.mDistanceLimit = 1;
    c.mMinDistance = 10.0f;
    c.mMaxDistance = 100.0f;
    camera->mLookAtTarget = zt_vector3d(0.0f, 0.0f, 200.0f);
    camera->mPosition = zt_vector3d(0.0f, 0.0f, 5.0f);
    c.mDesiredPosition = zt_vector3d();
    camera->UpdateConstraint();
    // The expected values equal the camera's previous z moved by the limit that applied: 5 + 100 =
    // 105 toward the target, then 105 - 10 = 95 away from it.
    EXPECT_EQ(camera->mPosition, zt_vector3d(0.0f, 0.0f, 105.0f));
    c.mDesiredPosition = zt_vector3d(0.0f, 0.0f, 195.0f);
    camera->UpdateConstraint();
    EXPECT_EQ(camera->mPosition, zt_vector3d(0.0f, 0.0f, 95.0f));
}

// Kind 0 treats the three differences as one vector: 300 and 400 have length 500, so a step of 50
// gives 30 and 40. Kind 1 works out a speed for each axis: 10 + 30 x 1000 / 300 = 110 is capped at
// 40.
TEST_F(HFCameraTest, ConstraintTurnsTheAnglesByTheirMovementKind)
{
    struct Case
    {
        int movement;
        int desired[3];
        int expected[3];
    } cases[] = {
        {2, {100, -200, 0}, {100, -200, 0}}, {0, {300, 400, 0}, {30, 40, 0}}, // 50 units along the difference
        {0, {30, -40, 0}, {30, -40, 0}},                                      // within one step
        {1, {100, -1000, 0}, {20, -40, 0}}, // 10 + 30 x 100 / 300 and capped 40, times the step
        {1, {3, 0, 0}, {3, 0, 0}},          // inside the snap distance
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.movement * 10000 + c.desired[0]);
        HFCamera::ConstraintDesc& d = camera->mConstraint;
        d.mAngleMovement = c.movement;
        d.mMinAngleSpeed = c.movement == 0 ? 50 : 10;
        d.mMaxAngleSpeed = 40;
        d.mAngleFullSpeedDistance = 300;
        d.mAngleSnapDistance = 5;
        std::copy(c.desired, c.desired + 3, d.mDesiredAngles);
        camera->mAngles[0] = camera->mAngles[1] = camera->mAngles[2] = 0;
        camera->UpdateConstraint();
        ExpectAngles(camera->mAngles, c.expected[0], c.expected[1], c.expected[2]);
    }
}

// The angles are moved first and the desired values limited afterwards, so a limit shows one frame
// late: pitch reaches 500, then the desired pitch drops to 100, and the second call applies it.
TEST_F(HFCameraTest, ConstraintAngleLimitsActOnTheDesiredAnglesForLaterFrames)
{
    HFCamera::ConstraintDesc& d = camera->mConstraint;
    d.mAngleMovement = 2;
    d.mDesiredAngles[0] = 500;
    d.mDesiredAngles[1] = 500;
    d.mAngleLimit[0] = 2;
    d.mAngleRange[0][1] = 100;
    d.mAngleLimit[1] = 1;
    camera->UpdateConstraint();
    ExpectAngles(camera->mAngles, 500, 500, 0);
    EXPECT_EQ(d.mDesiredAngles[0], 100);
    EXPECT_EQ(d.mDesiredAngles[1], 500);
    camera->UpdateConstraint();
    EXPECT_EQ(camera->mAngles[0], 100);
}

} // namespace
