// The other dancers of a show: the NPC file, their places, their loop paused and resumed with
// the special gameplays, the ends, dancers without actor and their release.
#include <gtest/gtest.h>

#include "game/gameplay/HSTanzelineNPCManager.hpp"
#include "tests/gameplay/zt_dancertest.hpp"

namespace {

// Runs HSTanzelineNPCManager on NPC files that each test writes to its disc. LoadNPCs turns the
// numbered entries into dancers, each with an entity registered in the level; their actors are
// started next, and PrepareAll and StartAll then set them dancing. The manager's other calls go
// through the same list, and the tests read their effect from the entities and the actor records.
// Places are applied by UpdateAll or ResetStartPos, not by the start. The dancers must be released
// before the base TearDown removes the level.
class HSTanzelineNPCManagerTest : public ZtDancerTest
{
protected:
    // Dancer n of the file: its character file, animation and offsets; empty texts are left out.
    static std::string Entry(int n, const std::string& character, const std::string& anim, const std::string& x = "",
                             const std::string& y = "")
    {
        // The number is appended to each key: Entry(1, "ballerina.cfg", "waltz", "-40", "12")
        // writes CharFile1, CharAnimName1, OffsetX1 and OffsetY1.
        const std::string number = std::to_string(n);
        std::string lines = Line("CharFile" + number, character);
        // An empty text leaves the whole line out, so the loader meets a missing key and not an
        // empty value.
        if (!anim.empty())
            lines += Line("CharAnimName" + number, anim);
        if (!x.empty())
            lines += Line("OffsetX" + number, x);
        if (!y.empty())
            lines += Line("OffsetY" + number, y);
        return lines;
    }

    // Two dancers of the file, loaded and started as the session starts them.
    void Show()
    {
        disc.write("NPC.cfg", Entry(1, "ballerina.cfg", "waltz", "-40", "12") + Entry(2, "ballerina.cfg", "waltz", "40", "5"));
        npcs.LoadNPCs("NPC.cfg");
        // The actors are started between loading and PrepareAll, which sets the collision
        // cylinders on them.
        for (HSTanzelineNPC* npc : npcs.mNPCs)
            StartActor(npc->mEntity);
        npcs.PrepareAll();
        npcs.StartAll();
    }

    // The dancers leave the level before it goes.
    void TearDown() override
    {
        // The manager is a member and outlives TearDown. Emptying its list here leaves its
        // destructor no dancer to release once the level is gone.
        npcs.ReleaseNPCs();
        ZtDancerTest::TearDown();
    }

    int Entities() const { return zt_xarray_getnbcell(game->mEntities); }

    HSTanzelineNPCManager npcs;
};

// Dancer 2 has no animation and is reported; the gap at 4 ends the list before dancer 5.
TEST_F(HSTanzelineNPCManagerTest, TheFileListsDancersUpToItsFirstGap)
{
    disc.write("NPC.cfg", Entry(1, "ballerina.cfg", "waltz", "3", "5") + Entry(2, "ballerina.cfg", "") +
                              Entry(3, "ballerina.cfg", "tnz_wait") + Entry(5, "ballerina.cfg", "waltz"));
    npcs.LoadNPCs("NPC.cfg");
    // Of the entries 1, 2, 3 and 5, only 1 and 3 are kept. The list has no hole for the refused
    // one, so index 1 below is the file's number 3.
    ASSERT_EQ(npcs.mNPCs.size(), 2u);
    EXPECT_EQ(output().messagebox,
              std::vector<std::string>{"NPCManager::LoadNPCs : a filename doesn't fit the character filename number 2"});
    EXPECT_TRUE(npcs.mNPCs[0]->mDanceAnim == "waltz");
    EXPECT_EQ(npcs.mNPCs[0]->mPosition, zt_vector3d(3.0f, 0.0f, 5.0f)) << "the file's Y is the stage's Z";
    EXPECT_TRUE(npcs.mNPCs[1]->mDanceAnim == "tnz_wait");
    // Entry 3 has no offsets, and each missing one counts as 0.
    EXPECT_EQ(npcs.mNPCs[1]->mPosition, zt_vector3d());
    // The refused entry 2 leaves no entity behind in the level.
    EXPECT_EQ(Entities(), 2);
}

TEST_F(HSTanzelineNPCManagerTest, AMissingFileLoadsNoDancer)
{
    npcs.LoadNPCs("NPC.cfg");
    EXPECT_TRUE(npcs.mNPCs.empty());
    EXPECT_EQ(output().messagebox, std::vector<std::string>{"File 'NPC.cfg' not found."});
    // With an empty list these calls have nothing to go through and must simply return.
    npcs.PrepareAll();
    npcs.StartAll();
    npcs.PauseAll();
    npcs.ResumeAll();
    npcs.WinAll();
    npcs.ReleaseNPCs();
    EXPECT_EQ(Entities(), 0);
}

TEST_F(HSTanzelineNPCManagerTest, DancersStandAtTheirPlacesLoopingTheirDance)
{
    // Set before Show, because StartAll copies the game speed into each dancer's time factor.
    app->ChangeSpeed(0.5f);
    Show();
    for (HSTanzelineNPC* npc : npcs.mNPCs) {
        zt_tactor* actor = Record(npc->mEntity);
        ASSERT_NE(actor, nullptr);
        EXPECT_EQ(actor->colcylinderheight, 7000.0f);
        EXPECT_EQ(actor->colcylinderradius, 40000.0f);
        EXPECT_EQ(Playing(npc->mEntity), "waltz");
        EXPECT_TRUE(npc->mEntity->mLooping);
        // The loop starts without blending, unlike the heroine's part, which sets this flag.
        EXPECT_EQ(actor->flag & ZT_ACTOR_FLAGBLENDANIM, 0u);
        EXPECT_EQ(npc->mEntity->mTimeFactor, 0.5f);
        EXPECT_EQ(npc->mEntity->GetPosition(), zt_vector3d()) << "placed by the first update";
    }
    npcs.UpdateAll();
    EXPECT_EQ(npcs.mNPCs[0]->mEntity->GetPosition(), zt_vector3d(-40.0f, 0.0f, 12.0f));
    EXPECT_EQ(npcs.mNPCs[1]->mEntity->GetPosition(), zt_vector3d(40.0f, 0.0f, 5.0f));
}

TEST_F(HSTanzelineNPCManagerTest, PausedDancersLeaveTheStageFrozenAndComeBackWhereTheyWere)
{
    app->ChangeSpeed(0.5f);
    Show();
    // A different count for each dancer shows that every one gets its own back.
    Record(npcs.mNPCs[0]->mEntity)->animcount = 1111;
    Record(npcs.mNPCs[1]->mEntity)->animcount = 2222;
    npcs.PauseAll();
    for (HSTanzelineNPC* npc : npcs.mNPCs) {
        EXPECT_EQ(zt_actor_getdisplaystate(Record(npc->mEntity)), 0);
        EXPECT_EQ(npc->mEntity->mTimeFactor, 0.0f);
        // Another animation and count are forced during the pause, so Resume has to restore both
        // and cannot pass by leaving things untouched.
        npc->mEntity->PlayAnim("tnz_wait", true, true);
        Record(npc->mEntity)->animcount = 9000;
    }
    npcs.ResumeAll();
    const int saved[] = {1111, 2222};
    for (size_t i = 0; i < npcs.mNPCs.size(); i++) {
        HNEntity* entity = npcs.mNPCs[i]->mEntity;
        // The animation and its count are read after one update, and the count must still be
        // exactly the saved one.
        entity->Update();
        EXPECT_NE(zt_actor_getdisplaystate(Record(entity)), 0);
        EXPECT_EQ(entity->mTimeFactor, 0.5f);
        EXPECT_EQ(Playing(entity), "waltz");
        EXPECT_TRUE(entity->mLooping);
        EXPECT_EQ(Record(entity)->animcount, saved[i]);
    }
}

TEST_F(HSTanzelineNPCManagerTest, TheEndsStopOrSalute)
{
    // The speed changes only after the dancers have started, so the 0.5 found after the salute
    // must have been taken up by the ends and not at the start.
    Show();
    app->ChangeSpeed(0.5f);
    npcs.StopAll();
    for (HSTanzelineNPC* npc : npcs.mNPCs) {
        EXPECT_EQ(Playing(npc->mEntity), "tnz_wait");
        EXPECT_TRUE(npc->mEntity->mLooping);
    }
    // Called on dancers already stopped: the salute replaces the idle loop, plays once and then
    // falls back to that same idle.
    npcs.WinAll();
    for (HSTanzelineNPC* npc : npcs.mNPCs) {
        EXPECT_EQ(Playing(npc->mEntity), "tnz_final_salut");
        EXPECT_FALSE(npc->mEntity->mLooping);
        EXPECT_STREQ(npc->mEntity->mQueuedAnimation, "tnz_wait");
        EXPECT_TRUE(npc->mEntity->mQueuedLooping);
        EXPECT_EQ(npc->mEntity->mTimeFactor, 0.5f);
    }
}

TEST_F(HSTanzelineNPCManagerTest, ResetStartPosPlacesTheDancersAndRestartsTheirLoop)
{
    Show();
    HNEntity* entity = npcs.mNPCs[0]->mEntity;
    zt_tactor* actor = Record(entity);
    // Moves the counter on and keeps the resulting value, to be told apart from the one after the
    // reset.
    const int danced = actor->animcount += 5000;
    npcs.ResetStartPos();
    const int restarted = actor->animcount;
    EXPECT_NE(restarted, danced);
    // The start of a loop is not assumed to be 0. Resetting the counter directly gives the
    // reference: if that changes nothing, ResetStartPos had already put it there.
    zt_actor_resetanimcount(actor);
    EXPECT_EQ(actor->animcount, restarted) << "the counter stands at the start of the loop";
    // No UpdateAll has run in this test, so the place comes from ResetStartPos itself.
    EXPECT_EQ(entity->GetPosition(), zt_vector3d(-40.0f, 0.0f, 12.0f));
}

// A dancer whose character file is missing has no actor: every call passes it by.
TEST_F(HSTanzelineNPCManagerTest, ADancerWithoutActorIsPassedBy)
{
    // The dancer without actor comes first, so a call that stopped at it would never reach the
    // second one.
    disc.write("NPC.cfg", Entry(1, "missing.cfg", "waltz", "1", "2") + Entry(2, "ballerina.cfg", "waltz", "3", "4"));
    npcs.LoadNPCs("NPC.cfg");
    // A missing character file does not drop the entry: the dancer is listed with an entity that
    // has no actor.
    ASSERT_EQ(npcs.mNPCs.size(), 2u);
    for (HSTanzelineNPC* npc : npcs.mNPCs)
        StartActor(npc->mEntity);
    npcs.PrepareAll();
    npcs.StartAll();
    npcs.UpdateAll();
    npcs.PauseAll();
    npcs.ResumeAll();
    npcs.ResetStartPos();
    npcs.StopAll();
    npcs.WinAll();
    EXPECT_EQ(npcs.mNPCs[0]->mEntity->Actor(), nullptr);
    // The second dancer has gone through the whole sequence and ends in the salute of the last
    // call.
    EXPECT_EQ(Playing(npcs.mNPCs[1]->mEntity), "tnz_final_salut");
    EXPECT_EQ(output().messagebox, std::vector<std::string>{"File 'missing.cfg' not found."});
}

TEST_F(HSTanzelineNPCManagerTest, ADancerWithoutEntityReportsInitAndPrepare)
{
    // Made directly, without the manager or a Create, so it has no entity.
    HSTanzelineNPC npc;
    npc.Init("waltz", 1.0f, 2.0f);
    npc.Prepare();
    npc.Start();
    npc.PauseWithTimeFactor();
    npc.ResumeWithTimeFactor();
    npc.UpdatePosition();
    npc.Stop();
    npc.WinSalut();
    // Only Init and Prepare report; the six calls after them return silently.
    EXPECT_EQ(output().messagebox,
              (std::vector<std::string>{
                  "HSTanzelineNPC::Init:\n mTanzeline or mPathDummy doesn't exist.\n HSTanzelineNPC::Create must be "
                  "call before",
                  "HSTanzelineNPC::Prepare:\n mTanzeline or mPathDummy doesn't exist.\n HSTanzelineNPC::Create must be "
                  "call before"}));
    // The refused Init stores neither the animation nor the place.
    EXPECT_TRUE(npc.mDanceAnim == "");
    EXPECT_EQ(npc.mPosition, zt_vector3d());
}

TEST_F(HSTanzelineNPCManagerTest, TheManagerReleasesTheDancersStillListed)
{
    {
        // ReleaseNPCs is deliberately not called: leaving the block destroys the manager, whose
        // destructor has to release the dancer.
        HSTanzelineNPCManager listed;
        disc.write("NPC.cfg", Entry(1, "ballerina.cfg", "waltz"));
        listed.LoadNPCs("NPC.cfg");
        ASSERT_EQ(Entities(), 1);
    }
    EXPECT_EQ(Entities(), 0);
    // The dancer must be gone from both places that knew it, the game's entity list and the
    // level's named actors.
    EXPECT_EQ(game->mBase->getnamedactor("Npc_HNEntity0"), nullptr);
}

} // namespace
