// The 3D effect store: the list file and its description files, the pictures preloaded into the
// level, the countdowns of armed effect data and spawning records with the bursts they launch
// into the level's particles, and the effect objects it keeps.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/level/zt_particle.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "engine/world/zt_world3d.hpp"
#include "game/framework/HFEffect.hpp"
#include "game/framework/HFEffectManager.hpp"
#include "tests/framework/zt_gametest.hpp"

namespace {

using Keys = std::vector<std::pair<const char*, const char*>>;

// Runs the effect store against a real level base with a particle list, a temporary disc and a
// fixed 10 ms frame. Description files written by the tests become two kinds of data: effect data,
// which launches when armed with a life or marked continuous, and descriptions, which spawning
// records refer to. Update counts the timers down, and the tests read the result from the number
// of particles and from the shared parameter block filled at a launch. Effect objects are a
// separate list that the manager updates, draws and deletes. The base and its particle list must
// exist before anything is loaded and must outlive the manager.
class HFEffectManagerTest : public ZtGameTest
{
protected:
    void SetUp() override
    {
        // The parent's setup comes first because the folder below is made on its disc. The
        // particle list needs the base it hangs on, so the base is created before it.
        ZtGameTest::SetUp();
        std::filesystem::create_directories(disc.path() + "/Fx");
        base = zt_base::newbase();
        zt_particle_install();
        zt_base_newparticlelist(base->getbaseclass());
        zt_sys_forcetimer(10.0f);
        manager = zt_singleton<HFEffectManager>::create();
    }
    void TearDown() override
    {
        // Teardown runs in the opposite order: the manager goes while the base and its particles
        // still exist, and the particle list is freed before the base that holds it.
        zt_singleton<HFEffectManager>::release();
        zt_sys_forcetimer(0.0f);
        zt_base_freeparticlelist(base->getbaseclass());
        zt_particle_uninstall();
        base->free();
        ZtGameTest::TearDown();
    }

    // Writes a description file through the engine's own field functions, one key and value per
    // pair. The field is only a helper for saving and is freed again here.
    static void writefield(const char* path, const Keys& keys)
    {
        zt_tfield* field = zt_field_new();
        for (const auto& [name, value] : keys)
            zt_field_insertkey(field, name, value, "");
        zt_field_save(field, path);
        zt_field_free(field);
    }
    // A world material whose picture has that name; its index in the world.
    int32_t addmaterial(const char* name)
    {
        zt_tworld3d* world = zt_base_getworld3d(base->getbaseclass());
        zt_tmaterial3d* material = zt_material3d_new();
        material->bitmap = zt_bitmap_create(name, 8, 8, 8);
        zt_world3d_insertmaterial3d(world, material);
        // The index is looked up by name after the insertion, the same value a launch is expected
        // to put into the parameter block.
        return zt_world3d_getmaterial3dindex(world, zt_world3d_getnamedmaterial3d(world, name));
    }
    // The level's list of the one effect "spark".
    void loadspark();
    // Counts the particles in the level. One launch of "spark" adds 3, so the total also tells how
    // many launches there were.
    int particles() const { return zt_xarray_getnbcell(base->getbaseclass()->particle); }
    int32_t pictures() const { return zt_base_getnbbitmap(base->getbaseclass()); }

    zt_base* base = nullptr;
    HFEffectManager* manager = nullptr;
};

// A period of 30 against 25 units per 10 ms frame gives a launch in every second frame: 30, 5,
// then -20. Some values do not arrive as written: a life count of 0 becomes 5000, and a gravity
// factor of "0,500" becomes 0.5.
const Keys kSpark = {{"emiterperiod", "30"},
                     {"collision", "1"},
                     {"gravity", "2"},
                     {"randomang", "1"},
                     {"logangz", "1"},
                     {"lifecount", "0"},
                     {"maxspeed", "1.5"},
                     {"material", "glow"},
                     {"render", "GMT"},
                     {"sizemap", "64"},
                     {"size", "12"},
                     {"rotation", "1,2,3"},
                     {"emitersize", "4,5,6"},
                     {"vector", "0,-1,0"},
                     {"globalcolor", "9,10,20,30"},
                     {"startcolortime", "100,200"},
                     {"startcolor", "255,1,2,3"},
                     {"endcolor", "0,4,5,6"},
                     {"startscale", "255"},
                     {"endscale", "128"},
                     {"gravityspeed", "7"},
                     {"gravityfactor", "0,500"},
                     {"gravityground", "0,0,80"},
                     {"nbparticle", "3"}};

// Writes both files before loading, since the list holds only the name "spark" and the manager
// finds Fx/spark.fld from it.
void HFEffectManagerTest::loadspark()
{
    disc.write("Particles.cfg", "\"PARTICLES_COUNT\", \"1\", \"\"\n\"1\", \"spark\", \"\"\n");
    writefield("Fx/spark.fld", kSpark);
    manager->LoadParticlesFromFile("Particles.cfg", base);
}

// The list names two effects but only spark has a file, so one load covers both the normal case
// and the missing one.
TEST_F(HFEffectManagerTest, ListLoadsEachEffectOnceAndPreloadsItsPicture)
{
    std::filesystem::create_directories(disc.path() + "/bitmaps");
    writepicture("bitmaps/glow.pkd", 8, 8, 255);
    disc.write("Particles.cfg", "\"PARTICLES_COUNT\", \"2\", \"\"\n\"1\", \"spark\", \"\"\n\"2\", \"smoke\", \"\"\n");
    writefield("Fx/spark.fld", kSpark);
    manager->LoadParticlesFromFile("Particles.cfg", base);
    // Effect data is found whatever the case of the path, and keeps the spelling it was first
    // loaded with.
    HFEffectManager::FxData* spark = manager->LoadParticle("FX/SPARK.FLD");
    ASSERT_NE(spark, nullptr);
    EXPECT_STREQ(spark->mName.getstrbuffer(), "Fx/spark.fld");
    EXPECT_EQ(spark->mTimer, 30.0f);
    EXPECT_EQ(spark->mPeriod, 30.0f);
    // Loading fills the timer but leaves the life at 0 and the continuous flag off, so the effect
    // does not launch until someone arms it.
    EXPECT_EQ(spark->mLife, 0.0f);
    EXPECT_EQ(spark->mContinuous, 0);
    EXPECT_EQ(zt_base_getnbbitmap(base->getbaseclass()), 1);
    EXPECT_NE(zt_base_getnamedbitmap(base->getbaseclass(), "glow"), nullptr);

    // The missing file gives no effect data but an empty description.
    EXPECT_EQ(manager->LoadParticle("Fx/smoke.fld"), nullptr);
    const HFEffectManager::Particle* smoke = manager->LoadNewParticle("smoke");
    EXPECT_EQ(smoke->mLifeCount, 5000);
    EXPECT_EQ(smoke->mFlags, 0);
    EXPECT_EQ(smoke->mRender, -1);
    EXPECT_EQ(smoke->mCount, 0);

    // The count is taken after the lookups above, so anything they created is included. Loading
    // the same list again must then allocate nothing and must return the same pointers, even for
    // the description whose file is missing.
    const int blocks = zt_lowmem_getnbusedblock();
    manager->LoadParticlesFromFile("Particles.cfg", base);
    EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks);
    EXPECT_EQ(manager->LoadParticle("Fx/spark.fld"), spark);
    EXPECT_EQ(manager->LoadNewParticle("smoke"), smoke);
}

// A count of 0 and a list without the count key both load nothing, although an entry and its file
// are there. The number of used memory blocks would rise if anything were kept.
TEST_F(HFEffectManagerTest, ListsWithoutEffectsLoadNothing)
{
    for (const char* list :
         {"\"PARTICLES_COUNT\", \"0\", \"\"\n\"1\", \"spark\", \"\"\n", "\"1\", \"spark\", \"\"\n"}) {
        disc.write("Particles.cfg", list);
        writefield("Fx/spark.fld", kSpark);
        const int blocks = zt_lowmem_getnbusedblock();
        manager->LoadParticlesFromFile("Particles.cfg", base);
        EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks) << list;
    }
    const int blocks = zt_lowmem_getnbusedblock();
    manager->LoadParticlesFromFile("", base);
    manager->LoadParticlesFromFile(nullptr, base);
    EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks);
    // A list that was not named is passed over quietly, with no message box.
    EXPECT_TRUE(output().messagebox.empty());
}

// Reads one file with many keys set, then one with few, to separate the values taken from the file
// from the defaults.
TEST_F(HFEffectManagerTest, DescriptionReadsEveryKey)
{
    writefield("Fx/spark.fld", kSpark);
    const HFEffectManager::Particle& p = *manager->LoadNewParticle("spark");
    // The description is held as const here while the string's accessor is not callable on a const
    // object, hence the cast.
    EXPECT_STREQ(const_cast<zt_string&>(p.mName).getstrbuffer(), "spark");
    EXPECT_EQ(p.mPeriod, 30.0f);
    EXPECT_EQ(p.mFlags, static_cast<int32_t>(ZT_PARTICLE_COLLISION | ZT_PARTICLE_GRAVITY | ZT_PARTICLE_RANDOMANG |
                                             ZT_PARTICLE_LOCKANGZ));
    // The file says 0 and the description holds 5000, the same value as for a missing file; a life
    // count of 700 is taken as it is.
    EXPECT_EQ(p.mLifeCount, 5000);
    EXPECT_EQ(p.mMaxSpeed, 1.5f);
    EXPECT_EQ(p.mRender, 20);
    EXPECT_EQ(p.mSizeMap, 64.0f);
    EXPECT_EQ(p.mSize, 12.0f);
    EXPECT_EQ(p.mRotation[2], 3.0f);
    EXPECT_EQ(p.mEmitterSize[1], 5.0f);
    EXPECT_EQ(p.mVector[1], -1.0f);
    EXPECT_EQ(p.mGlobalColor[0], 10); // column 0 is not a colour
    EXPECT_EQ(p.mGlobalColor[2], 30);
    EXPECT_EQ(p.mStartColorTime[1], 200);
    EXPECT_EQ(p.mStartColor[0], 255.0f);
    EXPECT_EQ(p.mEndColor[3], 6.0f);
    EXPECT_EQ(p.mStartScale, 255.0f);
    EXPECT_EQ(p.mEndScale, 128.0f);
    EXPECT_EQ(p.mGravitySpeed, 7.0f);
    EXPECT_EQ(p.mGravityFactor, 0.5f);
    EXPECT_EQ(p.mGravityGround, 80.0f);
    EXPECT_EQ(p.mCount, 3);
    // Only 1 sets the collision bit; any other non-zero value sets the others.
    writefield("Fx/bounce.fld", {{"collision", "2"}, {"randomvector", "-1"}, {"lifecount", "700"}});
    const HFEffectManager::Particle& q = *manager->LoadNewParticle("bounce");
    // A collision value of 2 leaves its bit clear, while -1 is enough for the random vector bit.
    EXPECT_EQ(q.mFlags, static_cast<int32_t>(ZT_PARTICLE_RANDOMVECTOR));
    EXPECT_EQ(q.mLifeCount, 700);
    // Names of descriptions compare exactly.
    EXPECT_NE(manager->LoadNewParticle("Spark"), &p);
}

// Follows one effect through arming, launching, dying, arming again and running continuously. The
// timer and life carry over between the steps, so an extra Update would shift the numbers after
// it.
TEST_F(HFEffectManagerTest, ArmedDataLaunchesWithTheValuesOfItsFileReadAgain)
{
    const int32_t glow = addmaterial("glow");
    // A launch whose material is not found uses index 0, so glow must have another index for the
    // check below to prove that it was found.
    ASSERT_GT(glow, 0);
    loadspark();
    HFEffectManager::FxData* spark = manager->LoadParticle("Fx/spark.fld");

    manager->Update(); // unarmed: nothing counts down
    EXPECT_EQ(spark->mTimer, 30.0f);
    spark->mLife = 60.0f;
    spark->mPosition = {1.0f, 2.0f, 3.0f};
    manager->Update(); // 10 ms: both count down by 25
    EXPECT_EQ(spark->mTimer, 5.0f);
    EXPECT_EQ(spark->mLife, 35.0f);
    EXPECT_EQ(particles(), 0);
    // The timer goes from 5 to -20, which launches and sets it back to the period of 30. The
    // overshoot of 20 is not carried over.
    manager->Update();
    EXPECT_EQ(particles(), 3);
    EXPECT_EQ(spark->mTimer, 30.0f);
    // A reference to the shared block, so it shows the values of the latest launch and must be
    // read before another one replaces them.
    const zt_tparticleparam& block = ptr_tparticleparam;
    EXPECT_EQ(block.material, glow);
    EXPECT_EQ(block.render, 20);
    EXPECT_EQ(block.lifecount, 5000);
    EXPECT_EQ(block.pos[0], 1.0f);
    EXPECT_EQ(block.pos[2], 3.0f);
    EXPECT_EQ(block.size, 12.0f);
    EXPECT_EQ(block.globalcolor[0], 10);
    EXPECT_EQ(block.gravityfactor, 0.5f);
    EXPECT_EQ(block.ground, 80.0f);

    // The file's values are read at each launch; a dead record is disarmed.
    zt_field_setnamedkeyvalue(spark->mField, "nbparticle", "5");
    manager->Update(); // life -15, timer 5
    // The life of -15 is noticed in this frame: it is put to 0 and the timer stays at 5, without a
    // launch.
    manager->Update();
    EXPECT_EQ(spark->mLife, 0.0f);
    EXPECT_EQ(spark->mTimer, 5.0f);
    spark->mLife = 100.0f;
    manager->Update(); // timer -20: launches
    EXPECT_EQ(particles(), 8);
    // With the life back at 0, whatever happens from here on comes from the continuous flag alone.
    spark->mLife = 0.0f;

    // Continuous data counts down at a tenth of the speed, and not at all in a pause.
    spark->mContinuous = 1;
    app->ChangeSpeed(0.0f);
    manager->Update();
    EXPECT_EQ(spark->mTimer, 30.0f);
    app->ChangeSpeed(1.0f);
    // A tenth of the speed is 2.5 per frame, so 12 frames bring the timer from 30 to exactly 0.
    // That is not yet a launch; the thirteenth frame takes it below zero and adds 5 particles.
    for (int frame = 0; frame < 12; frame++)
        manager->Update();
    EXPECT_EQ(spark->mTimer, 0.0f);
    EXPECT_EQ(particles(), 8);
    manager->Update();
    EXPECT_EQ(particles(), 13);
}

// Records keep a pointer to the followed position and read it at the launch, so that position must
// stay valid as long as the record lives.
TEST_F(HFEffectManagerTest, SpawningRecordsFollowTheirPositionAndGoWhenTheirLifeEnds)
{
    addmaterial("moss");
    const int32_t glow = addmaterial("glow");
    loadspark();
    HFEffectManager::Particle* spark = manager->LoadNewParticle("spark");
    zt_vector3d dancer{100.0f, 0.0f, 50.0f};
    ASSERT_NE(manager->AddSpawningParticle(spark, &dancer, {0.0f, -10.0f, 0.0f}, 50.0f, 0), nullptr);
    manager->Update(); // life 25, timer 5
    // The dancer moves between the two frames. An x of 200 instead of 100 shows that the position
    // is not the one from when the record was added.
    dancer.x = 200.0f;
    manager->Update(); // life 0, timer -20: launches where the dancer is now
    // The life reaches 0 in the same frame as the timer passes zero, and the launch still happens.
    // The given offset is added to the dancer, hence y = -10.
    EXPECT_EQ(particles(), 3);
    EXPECT_EQ(ptr_tparticleparam.pos[0], 200.0f);
    EXPECT_EQ(ptr_tparticleparam.pos[1], -10.0f);
    EXPECT_EQ(ptr_tparticleparam.material, glow);
    // The launch has found the material by its name and stored it in the description.
    EXPECT_NE(spark->mMaterial, nullptr);
    for (int frame = 0; frame < 4; frame++)
        manager->Update(); // dead: deleted, no more launches
    EXPECT_EQ(particles(), 3);

    // A continuous record stays; without a followed position its position is used as it is.
    manager->AddSpawningParticle(spark, nullptr, {7.0f, 8.0f, 9.0f}, 0.0f, 1);
    for (int frame = 0; frame < 6; frame++)
        manager->Update();
    EXPECT_EQ(particles(), 12); // launched in every second frame
    EXPECT_EQ(ptr_tparticleparam.pos[0], 7.0f);
    EXPECT_EQ(manager->AddSpawningParticle(nullptr, nullptr, {}, 1.0f, 0), nullptr);
}

// The level has a material, but not the one the effect names. The launch still goes ahead and uses
// index 0.
TEST_F(HFEffectManagerTest, MissingMaterialLaunchesWithMaterialZero)
{
    addmaterial("moss");
    loadspark();
    HFEffectManager::FxData* spark = manager->LoadParticle("Fx/spark.fld");
    spark->mLife = 100.0f;
    spark->mTimer = 0.0f;
    // A value other than the expected one is put in first, so the 0 below must have been written
    // by this launch.
    ptr_tparticleparam.material = 9;
    manager->Update();
    EXPECT_EQ(ptr_tparticleparam.material, 0);
}

// Counts its calls in a shared journal.
class tprobe : public HFEffect
{
public:
    // The journal is borrowed, not owned. The destructor writes to it as well, so it has to
    // outlive the probe.
    tprobe(std::string* journal, char id) : mJournal(journal), mId(id) {}
    ~tprobe() override { *mJournal += std::string("~") + mId; }
    void Update() override { *mJournal += std::string("u") + mId; }
    void Render() override { *mJournal += std::string("r") + mId; }

private:
    std::string* mJournal;
    char mId;
};

// Shows the order of the calls and who owns the objects: the manager deletes what it accepted,
// while a refused object stays with the caller.
TEST_F(HFEffectManagerTest, EffectObjectsAreUpdatedDrawnAndDeleted)
{
    std::string journal;
    auto* a = new tprobe(&journal, 'a');
    auto* b = new tprobe(&journal, 'b');
    auto* c = new tprobe(&journal, 'c');
    for (HFEffect* e : {static_cast<HFEffect*>(a), static_cast<HFEffect*>(b), static_cast<HFEffect*>(c)})
        EXPECT_EQ(manager->AddEffect(e), 1);
    EXPECT_EQ(manager->AddEffect(nullptr), 0);
    manager->Update();
    manager->Render();
    // Update goes through the whole list before Render does, both in the order in which the
    // objects were added.
    EXPECT_EQ(journal, "uaubucrarbrc");
    journal.clear();
    manager->DeleteEffect(b);
    // This object was never added and lives on the stack, so DeleteEffect must leave it alone. Its
    // own destructor runs at the end of the test, while the journal still exists.
    tprobe stranger(&journal, 's');
    manager->DeleteEffect(&stranger);
    manager->Update();
    EXPECT_EQ(journal, "~buauc");
    journal.clear();
    manager->DeleteAllEffects();
    EXPECT_EQ(journal, "~a~c");
    journal.clear();

    for (int k = 0; k < HFEffectManager::kMaxEffects; k++)
        EXPECT_EQ(manager->AddEffect(new tprobe(&journal, 'x')), 1);
    auto* extra = new tprobe(&journal, 'y');
    // The list is full, so the object is refused with 0 and has to be deleted here.
    EXPECT_EQ(manager->AddEffect(extra), 0);
    delete extra;
    journal.clear();
    // The probes write to the local journal as they die, so they must go before the test body
    // ends. Each writes two characters, "~x".
    zt_singleton<HFEffectManager>::release(); // deletes the listed effects
    EXPECT_EQ(journal.size(), 2u * HFEffectManager::kMaxEffects);
    // A new manager is created because TearDown releases one.
    manager = zt_singleton<HFEffectManager>::create();
}

} // namespace
