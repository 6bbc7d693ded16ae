// 3D entities: configuration and names, model loading, the actor, animations and their queue,
// stops, speed, mesh positions and release.
#include <gtest/gtest.h>

#include "engine/core/zt_str.hpp"
#include "tests/framework/zt_entitytest.hpp"

namespace {

class HFEntityTest : public ZtEntityTest
{};

// Counts the cells of the mini-game's own list, so it shows whether Create registered an entity
// and whether Release took it out again. An entity that got no model never shows up here.
int EntityCount(HFMiniGame* game) { return zt_xarray_getnbcell(game->mEntities); }

TEST_F(HFEntityTest, EachEntityHasItsOwnActorAndModel)
{
    // The configuration below asks for chars/npc.mdl, but the file on the disc is npc_wii.mdl. The
    // load therefore works only through the _wii form of the path, which is also what mModelPath
    // holds afterwards.
    WriteModel("chars/npc_wii.mdl", {{"walk", 4}});
    disc.write("npc.cfg", Line("Name", "Dancer") + Line("Model", "chars/npc.mdl") + Line("Model2", "chars/npc.mdl"));
    // The id counter is static and shared by the entities, so the test sets it to a known start.
    // The two creations take 7 and 8 and leave it at 9.
    HFEntity::mActorId = 7;
    HNEntity* first = HNEntity::Create("npc.cfg", nullptr, -1);
    // The index is written between the name and the id: "28" is index 2 followed by id 8, not the
    // number 28. With -1 nothing is put in between, which gives plain "Dancer7". The second
    // argument leaves no trace in the names.
    HNEntity* second = HNEntity::Create("npc.cfg", "unused", 2);
    EXPECT_TRUE(first->mActorName == "Dancer_HNEntity7");
    EXPECT_TRUE(first->mModelName == "Dancer7");
    EXPECT_TRUE(second->mActorName == "Dancer_HNEntity28");
    EXPECT_TRUE(second->mModelName == "Dancer28");
    EXPECT_TRUE(first->mModelPath == "chars/npc_wii.mdl");
    EXPECT_EQ(first->mAnimatedModel, 1);
    EXPECT_EQ(first->mAnimationCount, 1);
    EXPECT_EQ(HFEntity::mActorId, 9);
    EXPECT_EQ(HFEntity::m_pClassName, nullptr);
    EXPECT_NE(game->mBase->getnamedmodel("Dancer7"), nullptr);
    EXPECT_NE(game->mBase->getnamedmodel("Dancer28"), nullptr);
    EXPECT_NE(ActorRecord("Dancer_HNEntity7"), nullptr);
    EXPECT_NE(ActorRecord("Dancer_HNEntity28"), nullptr);
    EXPECT_EQ(EntityCount(game), 2);
    HNEntity::Release(second);
    ASSERT_EQ(EntityCount(game), 1) << "a released entity leaves the mini-game's list";
    // A count of 1 does not say which entity is left. The cells hold entity pointers, so the cell
    // is read as a pointer to a pointer and must give the first one.
    EXPECT_EQ(*static_cast<HFEntity**>(zt_xarray_getcell(game->mEntities, 0, 0)), first);
    HNEntity::Release(first);
    EXPECT_EQ(EntityCount(game), 0);
}

TEST_F(HFEntityTest, APathWithoutMdlIsLoadedAsASceneSkin)
{
    WriteScene("props/chair.scn");
    WriteConfiguration("Model", "props/chair.scn", Line("Collisions", "1"));
    HNEntity* entity = HNEntity::Create("dancer.cfg", nullptr, -1);
    EXPECT_TRUE(entity->mModelPath == "props/chair.scn");
    // The ending of the path decides: an .mdl file sets mAnimatedModel to 1, a scene leaves it at
    // 0. The scene still gets a named model with a skin, and an actor.
    EXPECT_EQ(entity->mAnimatedModel, 0);
    zt_model* model = game->mBase->getnamedmodel("Dancer0");
    ASSERT_NE(model, nullptr);
    ASSERT_NE(model->getskin(), nullptr);
    // The flag sits on the engine model behind the wrapper, so this checks that the configured 1
    // reached the engine and not just the entity's mCollisions.
    EXPECT_NE(model->getbaseclass()->flag & ZT_MODEL_FLAGDYNAMICCOLLISION, 0u);
    EXPECT_EQ(entity->mCollisions, 1);
    EXPECT_NE(ActorRecord("Dancer_HNEntity0"), nullptr);
    HNEntity::Release(entity);
}

TEST_F(HFEntityTest, CollisionsAreOffUnlessTheConfigurationSaysOne)
{
    for (const char* value : {"", "0", "2"}) {
        SCOPED_TRACE(value);
        WriteScene("chair.scn");
        // When value has no characters the Collisions line is left out altogether, and mCollisions
        // is then expected to be -1. Values 0 and 2 are kept as read, but neither may set the
        // flag: the test is for exactly 1, not for nonzero.
        WriteConfiguration("Model", "chair.scn", *value != 0 ? Line("Collisions", value) : "");
        HNEntity* entity = HNEntity::Create("dancer.cfg", nullptr, -1);
        EXPECT_EQ(entity->mCollisions, *value != 0 ? zt_str_dectoint(value) : -1);
        // The name is taken from the entity because each round creates a new one, and the id in
        // its name need not be 0 after the first round.
        zt_model* model = game->mBase->getnamedmodel(entity->mModelName.getstrbuffer());
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->getbaseclass()->flag & ZT_MODEL_FLAGDYNAMICCOLLISION, 0u);
        HNEntity::Release(entity);
    }
}

TEST_F(HFEntityTest, InitActorPlacesAndShowsTheActor)
{
    HNEntity* entity = Dancer();
    // Init takes the position and then three angles. The start values (firstpos, firstang) and the
    // current position are both checked, as the actor keeps them apart.
    entity->Init(zt_vector3d(1.0f, 2.0f, 3.0f), 10, 20, 30);
    zt_tactor* actor = ActorRecord("Dancer_HNEntity0");
    ASSERT_NE(actor, nullptr);
    EXPECT_EQ(actor->firstpos[0], 1.0f);
    EXPECT_EQ(actor->pos[2], 3.0f);
    EXPECT_EQ(actor->firstang[1], 20);
    EXPECT_EQ(entity->GetPosition(), zt_vector3d(1.0f, 2.0f, 3.0f));
    // Position and angles are plain members here, and writing them does not go through a setter.
    // Update is the step that carries them to the actor, so the checks come after it.
    entity->mPosition = zt_vector3d(5.0f, 6.0f, 7.0f);
    entity->mAngles[1] = 99;
    entity->Update();
    EXPECT_EQ(entity->GetPosition(), zt_vector3d(5.0f, 6.0f, 7.0f));
    EXPECT_EQ(actor->ang[1], 99);
    entity->SetVisible(false);
    EXPECT_EQ(zt_actor_getdisplaystate(actor), 0);
    entity->SetVisible(true);
    // A shown actor has some nonzero display state; the test does not tie it to one value, while
    // hidden is exactly 0.
    EXPECT_NE(zt_actor_getdisplaystate(actor), 0);
    HNEntity::Release(entity);
}

TEST_F(HFEntityTest, WithoutConfigurationOrLevelEveryOperationAnswersDefaults)
{
    disc.write("plain.cfg", Line("Name", "Plain") + Line("Model", "nothing.mdl"));
    struct Case
    {
        const char* configuration;
        bool level;
    } cases[] = {{"missing.cfg", true}, {"plain.cfg", false}, {"plain.cfg", true}};
    // Three ways to end up without a model: no configuration file, a configuration but no level,
    // and a level but a model file that was never written. The same calls must survive each of
    // them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.configuration);
        zt_base* base = game->mBase;
        // Taking the base away stands for having no level. It is saved first and put back only
        // after Release, so that creation, use and release run without it while the next round and
        // the fixture find it again.
        if (!c.level)
            game->mBase = nullptr;
        HNEntity* entity = HNEntity::Create(c.configuration, nullptr, -1);
        entity->InitActor();
        entity->Update();
        entity->Render();
        entity->PlayAnim("walk", true, true);
        entity->PlayAnim("walk", "jump");
        entity->StopAnim();
        entity->SetAnimCount(3);
        entity->Update();
        entity->SetVisible(true);
        // The position set here is (1, 1, 1), yet GetPosition answers the zero vector further
        // down, because there is no actor to hold it.
        entity->SetPosition(zt_vector3d(1.0f, 1.0f, 1.0f));
        entity->SetTimeFactor(2.0f);
        entity->SetAnimFrame("walk", 2.0f);
        entity->EnableDynamicCollisions(1);
        EXPECT_EQ(entity->AnimExists("walk"), 0);
        EXPECT_EQ(entity->GetCurrentFrame(), 0);
        EXPECT_EQ(entity->GetPosition(), zt_vector3d());
        EXPECT_EQ(entity->IsCurrentAnimFinished(), 0);
        EXPECT_EQ(entity->GetMeshPosition("head"), zt_vector3d());
        EXPECT_EQ(entity->mModel, nullptr);
        EXPECT_EQ(EntityCount(game), 0);
        HNEntity::Release(entity);
        game->mBase = base;
    }
    // Releasing a null entity is allowed and does nothing that the test could notice.
    HNEntity::Release(nullptr);
}

TEST_F(HFEntityTest, ALoopingAnimationStartsAgainAtItsEnd)
{
    HNEntity* entity = Dancer();
    zt_tactor* actor = ActorRecord("Dancer_HNEntity0");
    // The arguments after the name are looping and blending. Blending is off at the start, so a
    // blend flag seen after the Update can only come from the restart. In this model "jump" has
    // index 1 and "bow" index 2.
    entity->PlayAnim("jump", true, false);
    EXPECT_EQ(actor->currentanim, 1);
    EXPECT_EQ(actor->flag & ZT_ACTOR_FLAGBLENDANIM, 0u);
    // No time passes in the test, so it sets by hand the event that Update and
    // IsCurrentAnimFinished take as the end of the animation. Starting an animation sets it back
    // to 0, which is how a restart is recognised.
    actor->animevent = 4;
    entity->Update();
    EXPECT_EQ(actor->animevent, 0u) << "started again";
    EXPECT_NE(actor->flag & ZT_ACTOR_FLAGBLENDANIM, 0u) << "restarts blend";
    EXPECT_STREQ(entity->mCurrentAnimation, "jump");
    EXPECT_EQ(entity->IsCurrentAnimFinished(), 0);
    HNEntity::Release(entity);
}

TEST_F(HFEntityTest, AQueuedAnimationFollowsWithItsOwnLooping)
{
    HNEntity* entity = Dancer();
    zt_tactor* actor = ActorRecord("Dancer_HNEntity0");
    entity->PlayAnim("jump", false, true);
    // The queued name comes with its own looping flag. The running animation does not loop, so the
    // two flags differ and a mix-up would show once "bow" takes over.
    entity->PlayAnimAfterCurrentEnds("bow", true);
    entity->Update();
    EXPECT_EQ(actor->currentanim, 1) << "the first plays on until its end";
    actor->animevent = 4;
    EXPECT_EQ(entity->IsCurrentAnimFinished(), 1);
    entity->Update();
    EXPECT_EQ(actor->currentanim, 2);
    EXPECT_TRUE(entity->mLooping);
    // The queue is emptied as its animation starts. The next end event then finds nothing queued
    // and falls to the looping flag, which starts "bow" again.
    EXPECT_EQ(entity->mQueuedAnimation, nullptr);
    actor->animevent = 4;
    entity->Update();
    EXPECT_EQ(actor->currentanim, 2);
    EXPECT_EQ(actor->animevent, 0u) << "the queued one loops";
    HNEntity::Release(entity);
}

TEST_F(HFEntityTest, ANextAnimationIsPlayedOnceWithoutLoop)
{
    HNEntity* entity = Dancer();
    zt_tactor* actor = ActorRecord("Dancer_HNEntity0");
    // With two names the first plays now and the second is queued, both without looping.
    entity->PlayAnim("jump", "bow");
    EXPECT_EQ(entity->mAnimationIndex, 1);
    actor->animevent = 4;
    entity->Update();
    EXPECT_EQ(actor->currentanim, 2);
    EXPECT_FALSE(entity->mLooping);
    actor->animevent = 4;
    // At the second end there is neither a queue nor looping, so Update starts nothing and the
    // event stays at 4. A restart would have set it to 0.
    entity->Update();
    EXPECT_EQ(actor->animevent, 4u) << "nothing more queued";
    HNEntity::Release(entity);
}

TEST_F(HFEntityTest, AStopHoldsThePoseUntilTheTwoNameFormReleasesIt)
{
    HNEntity* entity = Dancer();
    zt_tactor* actor = ActorRecord("Dancer_HNEntity0");
    actor->animcount = 1234;
    // StopAnim keeps the counter of this moment, 1234, and Update writes it back over whatever the
    // actor has reached. Setting 5000 by hand stands for time going by.
    entity->StopAnim();
    actor->animcount = 5000;
    entity->Update();
    EXPECT_EQ(actor->animcount, 1234);
    // This form of PlayAnim selects the animation but does not lift the stop, so Update goes on
    // restoring 1234 for the new animation too.
    entity->PlayAnim("jump", true, true);
    EXPECT_EQ(actor->currentanim, 1) << "selected";
    actor->animcount = 5000;
    entity->Update();
    EXPECT_EQ(actor->animcount, 1234) << "but frozen";
    // The two-name form clears mStopped, even with no second name. After that Update leaves the
    // counter alone and 5000 stays.
    entity->PlayAnim("bow", nullptr);
    EXPECT_EQ(entity->mStopped, 0);
    actor->animcount = 5000;
    entity->Update();
    EXPECT_EQ(actor->animcount, 5000);
    HNEntity::Release(entity);
}

TEST_F(HFEntityTest, AnUnknownAnimationChangesOnlyTheQueueAndTheLooping)
{
    HNEntity* entity = Dancer();
    zt_tactor* actor = ActorRecord("Dancer_HNEntity0");
    entity->PlayAnim("jump", false, true);
    entity->PlayAnimAfterCurrentEnds("bow", true);
    // The looping flag is taken and the queue cleared although the name is not found. The running
    // animation keeps its index and name, so "jump", started without looping, will now loop.
    entity->PlayAnim("fly", true, true);
    EXPECT_EQ(actor->currentanim, 1);
    EXPECT_STREQ(entity->mCurrentAnimation, "jump");
    EXPECT_TRUE(entity->mLooping);
    EXPECT_EQ(entity->mQueuedAnimation, nullptr);
    EXPECT_FALSE(entity->mQueuedLooping);
    EXPECT_EQ(entity->AnimExists("fly"), 0);
    EXPECT_EQ(entity->AnimExists("bow"), 1);
    // Without a first name the second is not queued either. The queue was already empty, so
    // anything in it here would come from this call.
    entity->PlayAnim(nullptr, "bow");
    EXPECT_EQ(entity->mQueuedAnimation, nullptr);
    HNEntity::Release(entity);
}

TEST_F(HFEntityTest, TheTimeFactorScalesTheSceneSpeed)
{
    struct Case
    {
        // The speed is always worked out from the normal 1638: 2.0 gives 3276 and 0.5 gives 819.
        // The order matters, for 0.5 applied to the doubled speed would give 1638 instead.
        float factor;
        uint32_t speed;
    } cases[] = {{2.0f, 3276}, {0.5f, 819}, {1.0f, 1638}};
    HNEntity* entity = Dancer();
    zt_tscn3d* scene = zt_skin_getscn3d(zt_actor_getskin(ActorRecord("Dancer_HNEntity0")), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factor);
        entity->SetTimeFactor(c.factor);
        EXPECT_EQ(zt_scn3d_getquaternspeed(scene), c.speed);
        // Starting an animation must neither drop the factor nor apply it a second time, so the
        // speed is compared again.
        entity->PlayAnim("jump", false, true);
        EXPECT_EQ(zt_scn3d_getquaternspeed(scene), c.speed);
    }
    HNEntity::Release(entity);
}

// Counters and frames convert with truncation, so each change may lose part of a frame, but the
// pose stays where it was instead of jumping by the ratio of the speeds.
TEST_F(HFEntityTest, ChangingTheTimeFactorKeepsTheCurrentFrame)
{
    HNEntity* entity = Dancer();
    entity->PlayAnim("jump", nullptr);
    entity->SetTimeFactor(1.0f);
    entity->SetAnimFrame("jump", 2.5f);
    // Frame 2.5 reads back as 2, because the frame number is cut and not rounded.
    EXPECT_EQ(entity->GetCurrentFrame(), 2);
    for (float factor : {2.0f, 0.5f, 1.0f}) {
        SCOPED_TRACE(factor);
        // The frame is read anew in each round because losses may add up: 2 may become 1 and then
        // 0. Compared with the first value, a correct run could fail.
        const int frame = entity->GetCurrentFrame();
        entity->SetTimeFactor(factor);
        // Cutting can only lose, so the frame may drop by one but never grow.
        EXPECT_GE(entity->GetCurrentFrame(), frame - 1);
        EXPECT_LE(entity->GetCurrentFrame(), frame);
    }
    HNEntity::Release(entity);
}

TEST_F(HFEntityTest, ASceneSpeedOfZeroLeavesTheCounter)
{
    HNEntity* entity = Dancer();
    zt_tactor* actor = ActorRecord("Dancer_HNEntity0");
    entity->SetTimeFactor(0.0f);
    // The counter is written after the factor, so whatever SetTimeFactor did to it is overwritten
    // and the check concerns SetAnimFrame alone. At speed 0 no counter value stands for frame 1.
    actor->animcount = 77;
    entity->SetAnimFrame("jump", 1.0f);
    EXPECT_EQ(actor->animcount, 77);
    HNEntity::Release(entity);
}

TEST_F(HFEntityTest, APendingCounterIsAppliedAtTheNextUpdate)
{
    HNEntity* entity = Dancer();
    zt_tactor* actor = ActorRecord("Dancer_HNEntity0");
    // SetAnimCount only stores the value and marks it as pending. The actor gets it in the next
    // Update, which also clears the mark, so it is applied once.
    entity->SetAnimCount(4321);
    EXPECT_NE(actor->animcount, 4321);
    entity->Update();
    EXPECT_EQ(actor->animcount, 4321);
    EXPECT_FALSE(entity->mPending);
    HNEntity::Release(entity);
}

TEST_F(HFEntityTest, MeshPositionsAreTheFirstMatchingMeshPlusTheEntity)
{
    HNEntity* entity = Dancer();
    // Update is not called, so the actor does not yet have this position. The result must
    // therefore come from the entity's mPosition added to the mesh position.
    entity->mPosition = zt_vector3d(100.0f, 0.0f, 0.0f);
    zt_vector3d head;
    zt_obj3d_getpos(zt_scn3d_getindexedobj3d(zt_skin_getscn3d(zt_actor_getskin(ActorRecord("Dancer_HNEntity0")), 0), 1),
                    &head.x, &head.y, &head.z);
    head += entity->mPosition;
    // A part of the name is enough: "ea" finds "head", which is object 1 of the skin's scene.
    EXPECT_EQ(entity->GetMeshPosition("ea"), head);
    // Earlier messages are dropped so that the count of one below belongs to the failed search.
    // That search answers the plain zero vector, not the entity's position.
    output().messagebox.clear();
    EXPECT_EQ(entity->GetMeshPosition("tail"), zt_vector3d());
    ASSERT_EQ(output().messagebox.size(), 1u);
    EXPECT_EQ(output().messagebox.back(), " Mesh not find in getmeshPos ");
    struct Case
    {
        int offset;
        int heading;
        zt_vector3d move;
    } cases[] = {
        {ACTOR_OFFSET_FRONT, 0, {0.0f, 0.0f, 10.0f}},
        {ACTOR_OFFSET_BACK, 0, {0.0f, 0.0f, -10.0f}},
        {ACTOR_OFFSET_FRONT, 8192 + 4096, {0.0f, 0.0f, -10.0f}},
        {7, 0, {0.0f, 0.0f, 0.0f}},
    };
    // Front at heading 0 moves along +z, and heading 12288 turns that into -z, the same move as
    // back at 0. Offset 7 is none of the known directions and leaves the mesh position as it is.
    for (const Case& c : cases) {
        // Both inputs are packed into one number for the trace: the last five digits are the
        // heading, those before are the offset, so 700000 is offset 7 at heading 0.
        SCOPED_TRACE(c.offset * 100000 + c.heading);
        const zt_vector3d p = entity->GetPositionFromActor(ActorOffset(c.offset), 10.0f, "head", c.heading);
        EXPECT_NEAR(p.x, head.x + c.move.x, 1e-3f);
        EXPECT_NEAR(p.y, head.y + c.move.y, 1e-3f);
        EXPECT_NEAR(p.z, head.z + c.move.z, 1e-3f);
    }
    // Left and right are only required to be opposite in x, 10 away from the mesh and without a
    // move in z. Which of them is the positive side is left open.
    const zt_vector3d left = entity->GetPositionFromActor(ACTOR_OFFSET_LEFT, 10.0f, "head", 0);
    const zt_vector3d right = entity->GetPositionFromActor(ACTOR_OFFSET_RIGHT, 10.0f, "head", 0);
    EXPECT_NEAR(left.x - head.x, -(right.x - head.x), 1e-3f);
    EXPECT_NEAR(std::abs(left.x - head.x), 10.0f, 1e-3f);
    EXPECT_NEAR(left.z, head.z, 1e-3f);
    HNEntity::Release(entity);
}

TEST_F(HFEntityTest, ReleaseRemovesActorAndModelAndTheLastEmptiesTheList)
{
    HNEntity* first = Dancer();
    HNEntity* second = Dancer();
    ASSERT_NE(HFEntity::m_pModelArray, nullptr);
    // The model array is static and holds one record per entity, even though both entities use the
    // same configuration.
    EXPECT_EQ(zt_xarray_getnbcell(HFEntity::m_pModelArray), 2);
    HNEntity::Release(first);
    EXPECT_EQ(game->mBase->getnamedactor("Dancer_HNEntity0"), nullptr);
    EXPECT_EQ(game->mBase->getnamedmodel("Dancer0"), nullptr);
    EXPECT_EQ(zt_xarray_getnbcell(HFEntity::m_pModelArray), 1);
    // The base dropped its actor handles: the other entity still reaches its own actor.
    second->SetPosition(zt_vector3d(4.0f, 5.0f, 6.0f));
    EXPECT_EQ(second->GetPosition(), zt_vector3d(4.0f, 5.0f, 6.0f));
    second->PlayAnim("bow", true, true);
    EXPECT_EQ(ActorRecord("Dancer_HNEntity1")->currentanim, 2);
    HNEntity::Release(second);
    // The last release frees the shared array and sets its pointer back to null, and the base is
    // left without models or actors.
    EXPECT_EQ(HFEntity::m_pModelArray, nullptr);
    EXPECT_EQ(zt_base_getnbmodel(game->mBase->getbaseclass()), 0);
    EXPECT_EQ(zt_base_getnbactor(game->mBase->getbaseclass()), 0);
}

TEST_F(HFEntityTest, ReleasedWithoutItsLevelItDropsOnlyItsModelRecord)
{
    HNEntity* entity = Dancer();
    zt_base* base = game->mBase;
    // With the base gone, Release cannot reach the model and the actor. It must still remove the
    // entity's record from the static array, which outlives the level.
    game->mBase = nullptr;
    HNEntity::Release(entity);
    EXPECT_EQ(HFEntity::m_pModelArray, nullptr);
    // The base has to be back before the lookup, which then finds the model that Release could not
    // remove.
    game->mBase = base;
    EXPECT_NE(game->mBase->getnamedmodel("Dancer0"), nullptr) << "the level keeps its content";
}

} // namespace
