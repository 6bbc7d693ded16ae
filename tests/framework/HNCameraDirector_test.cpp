// The camera director: its action file, the time line, the three action kinds, the field of
// view easing and the pause.
#include <gtest/gtest.h>

#include <string>

#include "game/framework/HFApp.hpp"
#include "game/framework/HNCameraDirector.hpp"
#include "tests/framework/zt_cameratest.hpp"

namespace {

// Drives a director through a small script of timed actions and checks the camera, look-at target
// and field of view after single calls to Update. The fixture builds a fresh director on the
// shared test camera, and Load turns a list of actions into a config file on the test disc, which
// the director then reads back. Update takes the dancer's position and the present time, so the
// tests choose both freely instead of running a clock. Some tests write the director's fields
// directly to reach a state without a script.
class HNCameraDirectorTest : public ZtCameraTest
{
protected:
    void SetUp() override
    {
        ZtCameraTest::SetUp();
        // Must come before the director is built, because the constructor takes the field of view
        // in force as its first target. The loading test relies on this 800.
        zt_eng3d_setfov(800);
        director = new HNCameraDirector(camera);
        camera->mLookAt = 0;
        camera->mMode = HFCamera::MODE_FIXED;
    }

    void TearDown() override
    {
        delete director;
        ZtCameraTest::TearDown();
    }

    static std::string Line(const std::string& key, const std::string& value)
    {
        return "\"" + key + "\", \"" + value + "\", \"\"\n";
    }

    // One row of the script. Type 0 glides toward its position, 1 cuts straight to it and 2 leaves
    // the camera where it stands.
    struct Action
    {
        float time;
        int type;
        float x, y, z;
        int fov;
    };

    // Writes the actions under the key spellings of the file and loads them.
    void Load(std::initializer_list<Action> actions)
    {
        // The count row comes from the list itself, so it agrees with the rows that follow; the
        // test of bad counts therefore writes its file by hand.
        std::string text = Line("ActionCount", std::to_string(actions.size()));
        int i = 0;
        for (const Action& a : actions) {
            // Keys are numbered from 0: two actions give time0 and time1 under a count of 2.
            const std::string n = std::to_string(i++);
            // The keys mix upper and lower case, as in posX beside PosY. std::to_string writes
            // floats with six decimals, so 1.5 goes out as 1.500000 and values finer than that
            // would not survive the trip.
            text += Line("time" + n, std::to_string(a.time)) + Line("Type" + n, std::to_string(a.type)) +
                    Line("posX" + n, std::to_string(a.x)) + Line("PosY" + n, std::to_string(a.y)) +
                    Line("PosZ" + n, std::to_string(a.z)) + Line("fov" + n, std::to_string(a.fov));
        }
        disc.write("camera.cfg", text);
        director->LoadFromFile("camera.cfg");
    }

    HNCameraDirector* director = nullptr;
};

TEST_F(HNCameraDirectorTest, LoadsTheActionsOfItsFile)
{
    Load({{1.5f, 1, 10.0f, -20.0f, 30.0f, 700}, {4.0f, 2, -1.0f, -2.0f, -3.0f, 900}});
    ASSERT_EQ(director->mActionCount, 2);
    const HNCameraDirector::CameraAction* a = director->mActions[1];
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->mTime, 4.0f);
    EXPECT_EQ(a->mType, HNCameraDirector::TYPE_LOCKED);
    EXPECT_EQ(a->mPosition, zt_vector3d(-1.0f, -2.0f, -3.0f));
    EXPECT_EQ(a->mFov, 900);
    EXPECT_EQ(director->mActions[0]->mPosition, zt_vector3d(10.0f, -20.0f, 30.0f));
    // The slot after the last loaded action stays null.
    EXPECT_EQ(director->mActions[2], nullptr);
    EXPECT_TRUE(director->mFilePath == "camera.cfg");
    EXPECT_EQ(director->mTargetFov, 800) << "the field of view in force at construction";
}

// The table has 100 slots, so a count of 150 is cut to 100 and a negative one becomes 0.
TEST_F(HNCameraDirectorTest, ACountOutsideTheTableKeepsWhatFits)
{
    struct Case
    {
        const char* count;
        int kept;
    } cases[] = {{"150", 100}, {"-3", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        disc.write("many.cfg", Line("ActionCount", c.count) + Line("time99", "7"));
        director->LoadFromFile("many.cfg");
        EXPECT_EQ(director->mActionCount, c.kept);
    }
    // The file still holds the count of -3 here, so this load leaves no actions. The next one then
    // has to fill slot 99, the last valid index, anew.
    director->LoadFromFile("many.cfg");
    disc.write("many.cfg", Line("ActionCount", "150") + Line("time99", "7"));
    director->LoadFromFile("many.cfg");
    ASSERT_NE(director->mActions[99], nullptr);
    EXPECT_EQ(director->mActions[99]->mTime, 7.0f);
}

TEST_F(HNCameraDirectorTest, WithoutActionsItGlidesToTheOffsetItFound)
{
    director->LoadFromFile("");
    EXPECT_EQ(director->mActionCount, 0);
    camera->mPosition = zt_vector3d(0.0f, -100.0f, 300.0f);
    camera->mLookAtTarget = zt_vector3d(0.0f, -150.0f, 0.0f);
    director->Activate();
    EXPECT_EQ(camera->mMode, HFCamera::MODE_FIXED);
    // The offset is the camera position minus the look-at target: in height, -100 - (-150) = 50.
    EXPECT_EQ(director->mTargetOffset, zt_vector3d(0.0f, 50.0f, 300.0f));
    // The dancer moved 100 along x and stands 100 lower: the camera closes 1 % of the gap to its
    // offset, the look-at target 5 % of its gap to the dancer at height -150.
    director->Update(zt_vector3d(100.0f, 0.0f, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(camera->mPosition.x, 1.0f);
    // The goal height is the dancer's 0 plus the offset of 50. From -100 that is a gap of 150, and
    // 1 % of it is 1.5.
    EXPECT_FLOAT_EQ(camera->mPosition.y, -100.0f + 1.5f);
    EXPECT_FLOAT_EQ(camera->mPosition.z, 300.0f);
    EXPECT_FLOAT_EQ(camera->mLookAtTarget.x, 5.0f);
    EXPECT_FLOAT_EQ(camera->mLookAtTarget.y, -150.0f);
    EXPECT_EQ(BaseCameraPosition(), camera->mPosition);
}

TEST_F(HNCameraDirectorTest, AnActionIsReachedOnceItsTimeIsPast)
{
    Load({{2.0f, 1, 0.0f, 0.0f, 100.0f, 1000}});
    director->Update(zt_vector3d(), 2.0f);
    EXPECT_EQ(director->mNextAction, 0) << "an action at the present time is still to come";
    director->Update(zt_vector3d(), 2.01f);
    EXPECT_EQ(director->mNextAction, 1);
    // The waypoint is the index of the action reached, one behind the next action to wait for.
    EXPECT_EQ(director->mCurrentWaypoint, 0);
    EXPECT_EQ(camera->mPosition, zt_vector3d(0.0f, 0.0f, 100.0f)) << "a cut jumps";
    EXPECT_EQ(zt_eng3d_getfov(), 1000);
}

// Both times lie before 3.0. Had the cut at 1.0 been carried out on the way, the camera would have
// jumped to z 500 and the field of view to 1000.
TEST_F(HNCameraDirectorTest, OfActionsPassedInOneFrameTheLastWins)
{
    Load({{1.0f, 1, 0.0f, 0.0f, 500.0f, 1000}, {2.0f, 0, 0.0f, 0.0f, 100.0f, 900}});
    camera->mPosition = zt_vector3d(0.0f, 0.0f, 0.0f);
    director->Update(zt_vector3d(), 3.0f);
    EXPECT_EQ(director->mCurrentType, HNCameraDirector::TYPE_NORMAL);
    EXPECT_EQ(director->mNextAction, 2);
    EXPECT_EQ(director->mTargetFov, 900);
    EXPECT_FLOAT_EQ(camera->mPosition.z, 1.0f) << "the camera glides, it does not jump";
    // The gap from 800 to 900 is exactly 100, the smallest that still gives a whole step of 1.
    EXPECT_EQ(zt_eng3d_getfov(), 801);
}

// A step is 1 % of the gap in whole numbers: 200 gives 2, in either direction. A cut takes the
// target at once, even where the gap is large enough to ease.
TEST_F(HNCameraDirectorTest, TheFieldOfViewEasesUntilItsGapIsBelowAHundred)
{
    struct Case
    {
        int type;
        int current;
        int target;
        int after;
    } cases[] = {
        {0, 800, 1000, 802},  {0, 1000, 800, 998}, {0, 950, 1049, 950}, // 1 % of 99 truncates to 0
        {2, 800, 1000, 802},                                            // locked eases the same
        {1, 800, 1049, 1049},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type * 10000 + c.current);
        // No script is loaded, so no action replaces the type and target set here before Update
        // uses them.
        director->mCurrentType = c.type;
        director->mTargetFov = c.target;
        zt_eng3d_setfov(c.current);
        director->Update(zt_vector3d(), 0.0f);
        EXPECT_EQ(zt_eng3d_getfov(), c.after);
    }
}

TEST_F(HNCameraDirectorTest, ALockedCameraStaysWhereItIs)
{
    Load({{0.0f, 2, 0.0f, 0.0f, 500.0f, 800}});
    camera->mPosition = zt_vector3d(1.0f, 2.0f, 3.0f);
    director->Update(zt_vector3d(50.0f, 0.0f, 0.0f), 1.0f);
    EXPECT_EQ(camera->mPosition, zt_vector3d(1.0f, 2.0f, 3.0f));
    // Only the position is locked. The look-at target still closes 5 % of its gap to the dancer,
    // here 50 x 0.05 = 2.5.
    EXPECT_FLOAT_EQ(camera->mLookAtTarget.x, 2.5f);
}

TEST_F(HNCameraDirectorTest, ReactivatingGoesOnFromTheLastActionReached)
{
    Load({{1.0f, 2, 7.0f, 8.0f, 9.0f, 1200}, {5.0f, 1, 0.0f, 0.0f, 0.0f, 600}});
    director->Update(zt_vector3d(), 1.5f);
    // Spoils the offset, the target field of view and the mode, so that the values checked below
    // can only come from Activate reading the reached action again.
    director->mTargetOffset = zt_vector3d();
    director->mTargetFov = 0;
    camera->mMode = HFCamera::MODE_FOLLOW;
    director->Activate();
    EXPECT_EQ(camera->mMode, HFCamera::MODE_FIXED);
    EXPECT_EQ(director->mTargetOffset, zt_vector3d(7.0f, 8.0f, 9.0f));
    EXPECT_EQ(director->mTargetFov, 1200);
    EXPECT_EQ(director->mCurrentType, HNCameraDirector::TYPE_LOCKED);
    // Activate does not rewind the script: the action at 5.0 is still the next one.
    EXPECT_EQ(director->mNextAction, 1);
}

TEST_F(HNCameraDirectorTest, PausedItStillMovesButDoesNotSetTheEngineCamera)
{
    Load({{1.0f, 1, 0.0f, 0.0f, 100.0f, 800}});
    // A marker position that the script never uses; finding it unchanged shows that Update left
    // the engine camera alone.
    game->mBase->setcamerapos(-1.0f, -1.0f, -1.0f);
    app->mIsSoftPaused = 1;
    director->Update(zt_vector3d(), 2.0f);
    EXPECT_EQ(director->mNextAction, 1);
    EXPECT_EQ(camera->mPosition, zt_vector3d(0.0f, 0.0f, 100.0f));
    EXPECT_EQ(BaseCameraPosition(), zt_vector3d(-1.0f, -1.0f, -1.0f));
}

TEST_F(HNCameraDirectorTest, InDebugEachActionReachedSlowsTheGame)
{
    Load({{1.0f, 0, 0.0f, 0.0f, 0.0f, 800}});
    director->Update(zt_vector3d(), 2.0f);
    EXPECT_EQ(app->mGameSpeed, 1.0f);
    Load({{1.0f, 0, 0.0f, 0.0f, 0.0f, 800}, {3.0f, 0, 0.0f, 0.0f, 0.0f, 800}});
    director->mDebug = 1;
    director->Update(zt_vector3d(), 4.0f);
    // Two actions are passed in this one update, yet the speed is 0.05 and not 0.05 x 0.05: it is
    // set, not multiplied.
    EXPECT_EQ(app->mGameSpeed, 0.05f);
    HNCameraDirector empty(camera);
    empty.mDebug = 1;
    empty.Update(zt_vector3d(), 4.0f); // no action to show the type of
    EXPECT_EQ(empty.mNextAction, 0);
}

} // namespace
