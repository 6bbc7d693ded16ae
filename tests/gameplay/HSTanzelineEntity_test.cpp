// The heroine on stage: preparation, the rhythm part's start, pause and resume around a special
// gameplay, the end animations, the camera points beside her, and entities without actor.
#include <gtest/gtest.h>

#include <functional>

#include "tests/gameplay/zt_dancertest.hpp"

namespace {

// Drives HSTanzelineEntity, a pair made of the dancing heroine and a path model whose head mesh
// marks where the camera looks. Stage() brings both to readiness in the order the code needs:
// Create makes the entities, StartActor gives them actors, Init stores the animations, marker and
// offset, and Prepare stands them idle. The tests then call the session steps and read the results
// from two sides, the entity's own fields and the actor's record. The application's game speed is
// shared state that several steps copy into the entities' time factor. The base fixture owns the
// level, so both entities must be released before its TearDown.
class HSTanzelineEntityTest : public ZtDancerTest
{
protected:
    // Created, started as the mini-game starts its entities, and prepared for a rhythm part.
    void Stage(const char* character = "character.cfg", const char* path = "path.cfg")
    {
        // The order matters: Init and Prepare called before Create only report a message and store
        // nothing.
        stage.Create(character, path);
        StartActor(stage.mTanzeline);
        StartActor(stage.mPathDummy);
        stage.Init("dance", "path_run", "head", 30.0f, -20.0f);
        stage.Prepare();
    }

    // The entities leave the level before it goes.
    void TearDown() override
    {
        // The stage member is destroyed after TearDown, and its destructor releases the entities
        // it still points to. Clearing both pointers keeps it from releasing them a second time,
        // when the level is already gone.
        HNEntity::Release(stage.mTanzeline);
        HNEntity::Release(stage.mPathDummy);
        stage.mTanzeline = stage.mPathDummy = nullptr;
        ZtDancerTest::TearDown();
    }

    HSTanzelineEntity stage;
};

TEST_F(HSTanzelineEntityTest, PrepareStandsBothAtTheOriginIdleWithTheirCylinders)
{
    // Stage() is not used here, because the state has to be disturbed between the actors' start
    // and Prepare: the path is hidden and the dancer is moved and turned. Init of the pair is left
    // out too, which Prepare accepts without a message.
    stage.Create("character.cfg", "path.cfg");
    StartActor(stage.mTanzeline);
    StartActor(stage.mPathDummy);
    stage.mPathDummy->SetVisible(false);
    stage.mTanzeline->Init(zt_vector3d(9.0f, 9.0f, 9.0f), 1, 2, 3);
    stage.Prepare();
    struct Case
    {
        HNEntity* entity;
        const char* anim;
        float height, radius;
    } cases[] = {{stage.mTanzeline, "tnz_wait", 7000.0f, 40000.0f}, {stage.mPathDummy, "path_idle", 5000.0f, 20000.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.anim);
        zt_tactor* actor = Record(c.entity);
        ASSERT_NE(actor, nullptr);
        EXPECT_EQ(c.entity->GetPosition(), zt_vector3d());
        // The OR of the three angles is 0 only when each of them is 0, so one check covers the
        // dancer's 1, 2 and 3 being undone.
        EXPECT_EQ(actor->ang[0] | actor->ang[1] | actor->ang[2], 0);
        EXPECT_EQ(Playing(c.entity), c.anim);
        EXPECT_TRUE(c.entity->mLooping);
        EXPECT_EQ(actor->colcylinderheight, c.height);
        EXPECT_EQ(actor->colcylinderradius, c.radius);
        // The path was hidden above, so a nonzero state shows that Prepare makes it visible again.
        EXPECT_NE(zt_actor_getdisplaystate(actor), 0);
    }
    EXPECT_TRUE(output().messagebox.empty());
}

// The dancer dances once and waits; the path crosses the stage once and rests; both at the
// application's game speed, or at 1 without an application.
TEST_F(HSTanzelineEntityTest, StartPlaysThePartOnceThenTheIdleLoopsAtTheGameSpeed)
{
    Stage();
    struct Case
    {
        bool application;
        float speed;
    } cases[] = {{true, 0.5f}, {false, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        // The application stays at 0.5 in both rounds. The second round still expects 1, since
        // Start then finds no application to ask.
        app->ChangeSpeed(0.5f);
        HFApp* running = g_pApp;
        if (!c.application)
            g_pApp = nullptr;
        stage.Start();
        // Restored straight after Start, so that the null pointer is seen by that call alone.
        g_pApp = running;
        EXPECT_EQ(Playing(stage.mTanzeline), "dance");
        EXPECT_EQ(Playing(stage.mPathDummy), "path_run");
        for (HNEntity* entity : {stage.mTanzeline, stage.mPathDummy}) {
            EXPECT_FALSE(entity->mLooping);
            EXPECT_TRUE(entity->mQueuedLooping);
            EXPECT_EQ(entity->mTimeFactor, c.speed);
            // Start blends from the idle into the part. Resume must not, as its test checks with
            // the same flag.
            EXPECT_NE(Record(entity)->flag & ZT_ACTOR_FLAGBLENDANIM, 0u);
        }
        EXPECT_STREQ(stage.mTanzeline->mQueuedAnimation, "tnz_wait");
        EXPECT_STREQ(stage.mPathDummy->mQueuedAnimation, "path_idle");
    }
}

TEST_F(HSTanzelineEntityTest, ResumeGoesOnAtTheSavedCountersFacingTheAudience)
{
    Stage();
    stage.Start();
    zt_tactor* dancer = Record(stage.mTanzeline);
    zt_tactor* path = Record(stage.mPathDummy);
    // Two different counts, so that a Resume that swapped the dancer's and the path's would be
    // noticed.
    dancer->animcount = 1234;
    path->animcount = 567;
    stage.Pause();
    EXPECT_EQ(Playing(stage.mTanzeline), "dance") << "the animations run on";
    // The special gameplay plays its own animations and turns the dancer.
    stage.mTanzeline->PlayAnim("tnz_happy", true, true);
    stage.mPathDummy->PlayAnim("path_idle", true, true);
    stage.mTanzeline->mAngles[1] = 2048;
    stage.mTanzeline->Update();
    // Overwritten after Pause, so the 1234 and 567 expected below can only come from what Pause
    // saved.
    dancer->animcount = 9000;
    path->animcount = 9000;

    stage.Resume();
    EXPECT_EQ(dancer->ang[0] | dancer->ang[1] | dancer->ang[2], 0);
    // The turn is held twice, in the entity's mAngles and in the actor's ang. Both are checked,
    // and the actor's again after an update, because a 2048 left in the entity could come back
    // from there.
    EXPECT_EQ(stage.mTanzeline->mAngles[1], 0);
    stage.mTanzeline->Update();
    stage.mPathDummy->Update();
    EXPECT_EQ(Playing(stage.mTanzeline), "dance");
    EXPECT_EQ(Playing(stage.mPathDummy), "path_run");
    EXPECT_EQ(dancer->animcount, 1234);
    EXPECT_EQ(path->animcount, 567);
    EXPECT_EQ(dancer->flag & ZT_ACTOR_FLAGBLENDANIM, 0u) << "the dancer jumps back without blending";
    EXPECT_STREQ(stage.mTanzeline->mQueuedAnimation, "tnz_wait");
    EXPECT_EQ(dancer->ang[1], 0);
}

TEST_F(HSTanzelineEntityTest, UpdatePositionPutsTheDancerAtTheStageOffset)
{
    Stage();
    stage.Start();
    // The path is moved far from the offset to show that the dancer's place does not depend on it:
    // she ends at x 30, z -20, the values given to Init, and not at 130 and 80.
    stage.mPathDummy->SetPosition(zt_vector3d(100.0f, 5.0f, 100.0f));
    stage.mPathDummy->Update();
    stage.UpdatePosition();
    EXPECT_EQ(stage.mTanzeline->GetPosition(), zt_vector3d(30.0f, 0.0f, -20.0f));
}

TEST_F(HSTanzelineEntityTest, TheEndsPlayTheirAnimationThenWait)
{
    Stage();
    app->ChangeSpeed(0.5f);
    // Fail works the other way round from the two wins: the idle plays once and the fail animation
    // is queued behind it. Stop loops the idle, so nothing is queued. With the application at 0.5,
    // Fail is the one that ends at the game speed, while the others end at 1.
    struct Case
    {
        const char* name;
        std::function<void()> end;
        const char* playing;
        bool looping;
        const char* queued;
        float speed;
    } cases[] = {
        {"Stop", [&] { stage.Stop(); }, "tnz_wait", true, nullptr, 1.0f},
        {"Fail", [&] { stage.Fail(); }, "tnz_wait", false, "tnz_fail", 0.5f},
        {"WinSalut", [&] { stage.WinSalut(); }, "tnz_final_salut", false, "tnz_wait", 1.0f},
        {"WinHappy", [&] { stage.WinHappy(); }, "tnz_happy", false, "tnz_wait", 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round begins from a looping dance at speed 1, so no case inherits the animation,
        // queue or speed of the one before.
        stage.mTanzeline->SetTimeFactor(1.0f);
        stage.mTanzeline->PlayAnim("dance", true, true);
        c.end();
        EXPECT_EQ(Playing(stage.mTanzeline), c.playing);
        EXPECT_EQ(stage.mTanzeline->mLooping, c.looping);
        EXPECT_EQ(Record(stage.mTanzeline)->flag & ZT_ACTOR_FLAGBLENDANIM, 0u);
        if (c.queued != nullptr)
            EXPECT_STREQ(stage.mTanzeline->mQueuedAnimation, c.queued);
        else
            EXPECT_EQ(stage.mTanzeline->mQueuedAnimation, nullptr);
        EXPECT_EQ(stage.mTanzeline->mTimeFactor, c.speed);
    }
}

// The head mesh stands at (0, -10, 2) in the path model, placed at (5, 7, 1).
TEST_F(HSTanzelineEntityTest, CameraPointsStandBesideTheMarkerAtAFixedHeight)
{
    Stage();
    stage.mPathDummy->Init(zt_vector3d(5.0f, 7.0f, 1.0f), 0, 0, 0);
    // The marker stands at (0 + 5, -10 + 7, 2 + 1) = (5, -3, 3). The height is then replaced by
    // -150, and the side moves one axis by the distance: 0 adds to x (15), 1 takes from x (-5), 2
    // takes from z (-7), 3 adds to z (13). A side outside these four gives the zero vector,
    // without even the fixed height.
    struct Case
    {
        int side;
        float distance;
        zt_vector3d expected;
    } cases[] = {
        {0, 10.0f, zt_vector3d(15.0f, -150.0f, 3.0f)}, {1, 10.0f, zt_vector3d(-5.0f, -150.0f, 3.0f)},
        {2, 10.0f, zt_vector3d(5.0f, -150.0f, -7.0f)}, {3, 10.0f, zt_vector3d(5.0f, -150.0f, 13.0f)},
        {2, 400.0f, zt_vector3d(5.0f, -150.0f, -397.0f)}, {7, 10.0f, zt_vector3d()},
        {-1, 10.0f, zt_vector3d()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        // The cast lets the table pass 7 and -1, which are outside the four sides tested above.
        EXPECT_EQ(stage.GetPositionFromTanzelleEntityWithYOffset(ActorOffset(c.side), c.distance), c.expected);
    }
    EXPECT_TRUE(stage.GetDummyMeshName() == "head");
    EXPECT_TRUE(output().messagebox.empty());
}

TEST_F(HSTanzelineEntityTest, BeforeCreateInitAndPrepareReportAndTheRestDoNothing)
{
    stage.Init("dance", "path_run", "head", 1.0f, 2.0f);
    stage.Prepare();
    EXPECT_EQ(output().messagebox,
              (std::vector<std::string>{"HSTanzelineEntity::Init:\n mTanzeline or mPathDummy doesn't exist.\n "
                                        "HSTanzelineEntity::Create must be call before",
                                        "HSTanzelineEntity::Prepare:\n mTanzeline or mPathDummy doesn't exist.\n "
                                        "HSTanzelineEntity::Create must be call before"}));
    // The refused Init must not store part of its arguments: the names stay empty and the offset
    // stays zero.
    EXPECT_TRUE(stage.mDanceAnim == "");
    EXPECT_TRUE(stage.GetDummyMeshName() == "");
    EXPECT_EQ(stage.mStageOffset, zt_vector3d());
    stage.Start();
    stage.UpdatePosition();
    stage.Pause();
    stage.Resume();
    stage.Stop();
    stage.Fail();
    stage.WinSalut();
    stage.WinHappy();
    // Without a path model the marker counts as standing at the origin, so the front point is
    // still computed: z is 0 - 10 and the height is -150.
    EXPECT_EQ(stage.GetPositionFromTanzelleEntityWithYOffset(ACTOR_OFFSET_FRONT, 10.0f),
              zt_vector3d(0.0f, -150.0f, -10.0f));
    // Still the two messages of Init and Prepare: the eight steps and the camera point after them
    // stay silent.
    EXPECT_EQ(output().messagebox.size(), 2u);
}

// A missing character or path file leaves that entity without actor: the session goes on with
// the other one.
TEST_F(HSTanzelineEntityTest, AnEntityWithoutActorIsSkipped)
{
    struct Case
    {
        const char* character;
        const char* path;
    } cases[] = {{"missing.cfg", "path.cfg"}, {"character.cfg", "missing.cfg"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.character);
        // Cleared in each round, as the check below compares the whole list with a single message.
        output().messagebox.clear();
        {
            // A local pair instead of the fixture's, so that its destructor runs at the end of
            // this block and the entity count can be checked after it.
            HSTanzelineEntity entity;
            entity.Create(c.character, c.path);
            StartActor(entity.mTanzeline);
            StartActor(entity.mPathDummy);
            entity.Init("dance", "path_run", "head", 30.0f, -20.0f);
            entity.Prepare();
            entity.Start();
            entity.UpdatePosition();
            entity.Pause();
            entity.Resume();
            entity.mTanzeline->Update();
            entity.mPathDummy->Update();
            entity.Fail();
            entity.WinSalut();
            // One round lacks the dancer and the other the path; the entity that has an actor is
            // the one to inspect.
            HNEntity* present = entity.mTanzeline->Actor() != nullptr ? entity.mTanzeline : entity.mPathDummy;
            ASSERT_NE(present->Actor(), nullptr);
            // Only compared with 0, because the height depends on which entity is left: 7000 for
            // the dancer, 5000 for the path.
            EXPECT_NE(Record(present)->colcylinderheight, 0.0f) << "the other one is prepared";
            EXPECT_EQ(output().messagebox, std::vector<std::string>{"File 'missing.cfg' not found."});
        }
        // The destructor takes both entities out of the level, the one without actor included.
        EXPECT_EQ(zt_xarray_getnbcell(game->mEntities), 0);
    }
}

} // namespace
