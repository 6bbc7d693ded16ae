/*
 * Runs the 2D particle manager frame by frame and checks the star trail behind the pointer, the
 * list of inserted emitters, their removal and the effect of a pause. The expected star counts
 * follow from the fixed frame of 25 ms and from how far point() moves the cursor between two calls
 * of Update. An emitter the manager accepts belongs to it, so the tests delete none. Once an
 * Update may have finished an emitter, its pointer is only compared, not followed.
 */
#include <gtest/gtest.h>

#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_sysfield.hpp"
#include "game/framework/HFCursor.hpp"
#include "game/framework/HNParticle2dManager.hpp"
#include "tests/framework/zt_spritetest.hpp"

namespace {
// A manager whose emitters the test can see.
class ProbeManager : public HNParticle2dManager
{
public:
    using HNParticle2dManager::mEmitters;
    using HNParticle2dManager::mPointerEmitter;
};

// The star sprites of the trail, a visible cursor whose centre the test places, frames of 25 ms.
class HNParticle2dManagerTest : public ZtSpriteTest
{
protected:
    // The star trail draws on these two sprites, so they are added before a test constructs its
    // manager. The output is cleared last, so a test sees only the messages it causes itself.
    void SetUp() override
    {
        ZtSpriteTest::SetUp();
        addsprite("StarParticleEmpty", 256.0f, 0.0f, 0.0f, 8.0f, 8.0f);
        addsprite("StarParticleFull", 256.0f, 8.0f, 0.0f, 8.0f, 8.0f);
        zt_sys::forcetimer(25.0f);
        point(100.0f, 100.0f);
        output().clear();
    }
    // Places the cursor's centre; the cursor has no sprite, so its size is zero.
    static void point(float x, float y) { HFCursor::getinstance()->ForcePosition(zt_vector2d(x, y)); }
    // Reads through the pointer emitter without a check, so the manager must still have one.
    static int stars(ProbeManager& manager) { return manager.mPointerEmitter->GetParticleCount(); }
    // Builds an emitter on the heap that belongs to the caller until a manager accepts it. Its
    // particles live 0.1 s, which is 4 frames, and its duration of 1 s is 40 frames.
    static HNParticle2dEmitter* emitter(const char* name, int mode, bool oneShot, float rate)
    {
        ParticleEmitterDesc desc;
        desc.mName = name;
        desc.mEmissionMode = mode;
        desc.mOneShot = oneShot;
        desc.mRate = rate;
        desc.mDuration = 1.0f;
        desc.mParticleDesc.mLife = 0.1f;
        desc.mParticleDesc.mSprites = {{zt_string("StarParticleFull"), 1.0f}};
        HNParticle2dEmitter* e = new HNParticle2dEmitter;
        e->Init(desc);
        return e;
    }
};

TEST_F(HNParticle2dManagerTest, TheStarTrailFollowsTheMovingPointer)
{
    ProbeManager manager;
    ASSERT_NE(manager.mPointerEmitter, nullptr);
    EXPECT_TRUE(manager.mPointerEmitter->GetEmitterName() == "starEmitter");
    EXPECT_EQ(manager.mPointerEmitter->GetEmissionMode(), ParticleEmission_Pointer);
    // The first Update gives the trail its starting point at (100, 100); later stars depend on the
    // distance from there.
    manager.Update();
    EXPECT_EQ(stars(manager), 0) << "no stars while the pointer rests";
    // 50 units: five steps of 10, each owed 100 x 25 ms = 2.5 stars, two each.
    point(150.0f, 100.0f);
    manager.Update();
    EXPECT_EQ(stars(manager), 10);
    // Stars live half a second.
    for (int i = 0; i < 21; i++)
        manager.Update();
    // 21 frames of 25 ms are 525 ms, just past the half second a star lives, and the resting
    // pointer adds no new ones.
    EXPECT_EQ(stars(manager), 0);
}

TEST_F(HNParticle2dManagerTest, AStarTrailSwitchedOffLeavesNoStarsAndRestartsWhereThePointerIs)
{
    ProbeManager manager;
    manager.Update();
    manager.SetParticle2dPointerEmitterActive(false);
    // The pointer moves on while the trail is off. None of this distance may be made up for later.
    point(200.0f, 100.0f);
    manager.Update();
    point(250.0f, 150.0f);
    manager.Update();
    EXPECT_EQ(stars(manager), 0);
    manager.SetParticle2dPointerEmitterActive(true);
    // The first Update after switching on only takes the pointer's place as the new start.
    // Measuring from the old place would throw stars along the whole gap.
    manager.Update();
    EXPECT_EQ(stars(manager), 0);
    point(270.0f, 150.0f);
    manager.Update();
    // 20 units are two steps of 10 with two stars each.
    EXPECT_EQ(stars(manager), 4);
    // Clears the stars at once, without an Update. The emitter itself stays, since stars() still
    // reads it.
    manager.RemovePointerParticle();
    EXPECT_EQ(stars(manager), 0);
}

TEST_F(HNParticle2dManagerTest, AHiddenPointerThrowsNoStars)
{
    ProbeManager manager;
    manager.Update();
    HFCursor::getinstance()->SetVisible(0);
    // With a visible cursor these 100 units would be ten steps and give 20 stars.
    point(200.0f, 100.0f);
    manager.Update();
    manager.Update();
    EXPECT_EQ(stars(manager), 0);
}

TEST_F(HNParticle2dManagerTest, EmittersOfTheWrongKindAreRefusedAndStayWithTheCaller)
{
    ProbeManager manager;
    HNParticle2dEmitter* pointer = emitter("pointer", ParticleEmission_Pointer, false, 1.0f);
    // This local hides the fixture's point() for the rest of the test.
    HNParticle2dEmitter* point = emitter("point", ParticleEmission_Point, false, 1.0f);
    manager.InsertParticle2dEmitter(pointer);
    manager.SetParticle2dPointerEmitter(point);
    // Null is ignored by both calls without a message: the list below holds only the two
    // complaints about the wrong kind.
    manager.InsertParticle2dEmitter(nullptr);
    manager.SetParticle2dPointerEmitter(nullptr);
    EXPECT_TRUE(manager.mEmitters.empty());
    EXPECT_TRUE(manager.mPointerEmitter->GetEmitterName() == "starEmitter");
    const std::vector<std::string> expected = {
        "HNParticle2dManager: You have tried to insert a pointer type emitter, it is bad! Use "
        "SetParticle2dPointerEmitter() instead.",
        "HNParticle2dManager: You have tried to set a particle2d pointer with a emitter that isn't a pointer type "
        "emitter, it is bad! Use InsertParticle2dEmitter() instead.",
    };
    EXPECT_EQ(output().messagebox, expected);
    // Each goes where it belongs; the manager deletes them.
    manager.SetParticle2dPointerEmitter(pointer);
    manager.InsertParticle2dEmitter(point);
    EXPECT_EQ(manager.mPointerEmitter, pointer);
    ASSERT_EQ(manager.mEmitters.size(), 1u);
}

TEST_F(HNParticle2dManagerTest, FinishedEmittersAreDeleted)
{
    ProbeManager manager;
    HNParticle2dEmitter* burst = emitter("burst", ParticleEmission_Point, true, 3.0f);
    HNParticle2dEmitter* timed = emitter("timed", ParticleEmission_Point, false, 100.0f);
    manager.InsertParticle2dEmitter(burst);
    manager.InsertParticle2dEmitter(timed);
    // The burst's particles live 100 ms; the timed emitter emits for one second.
    for (int i = 0; i < 6; i++)
        manager.Update();
    // After 6 frames, 150 ms, the burst has emitted its particles and outlived their 100 ms, so it
    // is gone. The timed emitter is still within its second.
    EXPECT_EQ(manager.mEmitters, std::vector<HNParticle2dEmitter*>{timed});
    // 46 frames in all make 1150 ms, past the second of emitting plus the 100 ms that the last
    // particles live.
    for (int i = 0; i < 40; i++)
        manager.Update();
    EXPECT_TRUE(manager.mEmitters.empty());
}

TEST_F(HNParticle2dManagerTest, RemovalByNameTakesTheFirstOfThatName)
{
    ProbeManager manager;
    HNParticle2dEmitter* a = emitter("Spark", ParticleEmission_Point, false, 1.0f);
    HNParticle2dEmitter* b = emitter("glow", ParticleEmission_Point, false, 1.0f);
    HNParticle2dEmitter* c = emitter("spark", ParticleEmission_Point, false, 1.0f);
    for (HNParticle2dEmitter* e : {a, b, c})
        manager.InsertParticle2dEmitter(e);
    // Each step works on what the one before left. Names match without regard to case, so "SPARK"
    // takes the first emitter, "Spark", and leaves the later "spark" for the third step; "smoke"
    // matches nothing and removes nothing.
    const struct
    {
        const char* name;
        std::vector<HNParticle2dEmitter*> left;
    } steps[] = {
        {"SPARK", {b, c}},
        {"smoke", {b, c}},
        {"spark", {b}},
        {"Glow", {}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        manager.RemoveParticle2dEmitter(zt_string(step.name));
        EXPECT_EQ(manager.mEmitters, step.left);
    }
}

TEST_F(HNParticle2dManagerTest, APauseHidesEverythingWhileTheEmittersGoOn)
{
    ProbeManager manager;
    HNParticle2dEmitter* burst = emitter("burst", ParticleEmission_Point, true, 3.0f);
    manager.InsertParticle2dEmitter(burst);
    pause(true);
    manager.Update();
    // The one-shot emitter throws its three particles on this first Update although the game is
    // paused.
    EXPECT_EQ(burst->GetParticleCount(), 3);
    EXPECT_TRUE(drawn(manager).vertices.empty());
    pause(false);
    // No Update runs after the pause ends, so what is drawn here was emitted during it.
    EXPECT_EQ(drawn(manager).vertices.size(), 4u);
}
} // namespace
