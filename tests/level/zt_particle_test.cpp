// Particles: the emission block's setters, launching cells into a base's particle list (the
// random draws in their order, the spread, the direction), and the frame pass that moves, turns,
// colours, bounces, ages, kills and draws them, with the sprite's square read back from the
// immediate drawing's vertices.
#include <cmath>
#include <cstring>

#include "engine/core/zt_xarray.hpp"
#include "engine/level/zt_particle.hpp"
#include "engine/render3d/zt_render.hpp"
#include "tests/level/zt_basetest.hpp"
#include "tests/level/zt_modeltest.hpp"

namespace {

class Particle : public ZtBaseTest
{
protected:
    void SetUp() override
    {
        ZtBaseTest::SetUp();
        std::memset(&ptr_tparticleparam, 0, sizeof(ptr_tparticleparam));
        zt_particle_install();
        zt_base_newparticlelist(base);
        zt_sys_initrandom(1234);
        frame(0);
    }
    void TearDown() override
    {
        zt_base_freeparticlelist(base);
        zt_particle_uninstall();
        std::memset(&ptr_tparticleparam, 0, sizeof(ptr_tparticleparam));
        frame(0);
        ZtBaseTest::TearDown();
    }

    // The duration of the frames to come, in milliseconds.
    static void frame(int32_t ms)
    {
        ptr_tsys.forcedtimer = ms;
        ptr_tsys.forcedftimer = static_cast<float>(ms);
    }
    int count() const { return zt_xarray_getnbcell(base->particle); }
    zt_tparticle* first() const { return static_cast<zt_tparticle*>(zt_xarray_getcellfirst(base->particle, 0)); }
    // One display pass; the number of sprite vertices it drew.
    int display()
    {
        ptr_teng3d.nbfreevertex = 0;
        zt_particle_display(base);
        return ptr_teng3d.nbfreevertex;
    }
    // One still particle of the block at (x, y, z) with the given flags and life time.
    zt_tparticle* launchone(uint32_t flags, int32_t life, float x = 0.0f, float y = 0.0f, float z = 0.0f)
    {
        zt_particle_setflag(flags, life, 0.0f);
        zt_particle_setpos(-1, x, y, z);
        EXPECT_EQ(zt_particle_launch(base, 1), 0);
        return first();
    }
};

TEST_F(Particle, SettersFillTheBlock)
{
    zt_particle_setflag(ZT_PARTICLE_GRAVITY, -30, 0.5f);
    EXPECT_EQ(ptr_tparticleparam.lifecount, 0) << "a negative life time becomes 0";
    EXPECT_EQ(ptr_tparticleparam.maxspeed, 0.5f);

    zt_particle_setvector(3.0f, 0.0f, 4.0f);
    EXPECT_FLOAT_EQ(ptr_tparticleparam.vector[0], 0.6f);
    EXPECT_FLOAT_EQ(ptr_tparticleparam.vector[2], 0.8f);
    zt_particle_setvector(0.0f, 0.0f, 0.0f);
    EXPECT_EQ(ptr_tparticleparam.vector[0], 0.0f) << "a zero vector stays zero";

    zt_particle_setstartcolor(500, 0);
    EXPECT_EQ(ptr_tparticleparam.alphafade, 0.0f);
    EXPECT_FLOAT_EQ(ptr_tparticleparam.alphafadestep, 1.0f / 500.0f);
    EXPECT_EQ(ptr_tparticleparam.rgbfade, 1.0f);
    EXPECT_EQ(ptr_tparticleparam.rgbfadestep, 0.0f);

    // Colour and scale steps spread over the life time set before them.
    zt_particle_setcolor(255.0f, 0.0f, 100.0f, 50.0f, 0.0f, 200.0f, 100.0f, 250.0f);
    zt_particle_setscale(255.0f, 0.0f);
    for (float step : ptr_tparticleparam.colorstep)
        EXPECT_EQ(step, 0.0f) << "no life time, no change";
    EXPECT_EQ(ptr_tparticleparam.scalestep, 0.0f);
    zt_particle_setflag(0, 1000, 0.0f);
    EXPECT_EQ(ptr_tparticleparam.colorstep[0], 0.0f) << "a later life time changes nothing";

    zt_particle_setcolor(255.0f, 0.0f, 100.0f, 50.0f, 0.0f, 200.0f, 100.0f, 250.0f);
    zt_particle_setscale(255.0f, 0.0f);
    const float steps[4] = {-0.255f, 0.2f, 0.0f, 0.2f};
    for (int k = 0; k < 4; k++)
        EXPECT_FLOAT_EQ(ptr_tparticleparam.colorstep[k], steps[k]) << k;
    EXPECT_FLOAT_EQ(ptr_tparticleparam.scalestep, -0.255f);
    EXPECT_EQ(ptr_tparticleparam.color[0], 255.0f);
    EXPECT_EQ(ptr_tparticleparam.scale, 255.0f);
}

TEST_F(Particle, LaunchCountsAndFailures)
{
    EXPECT_EQ(zt_particle_launch(base, -1), -1);
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(zt_particle_launch(base, 0), 0);
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(zt_particle_launch(nullptr, 3), -1);
    EXPECT_EQ(zt_particle_launch(base, 3), 0);
    EXPECT_EQ(count(), 3);

    zt_base_freeparticlelist(base);
    EXPECT_EQ(base->particle, nullptr);
    EXPECT_EQ(zt_particle_launch(base, 1), -1) << "a base that is not installed has no list";
    // Making the list twice keeps the first and its particles.
    zt_base_newparticlelist(base);
    zt_txarray* list = base->particle;
    zt_particle_launch(base, 2);
    zt_base_newparticlelist(base);
    EXPECT_EQ(base->particle, list);
    EXPECT_EQ(count(), 2);
}

// The game's static methods reach the block and the base through their handles; a null model
// handle gives a sprite, a null base handle launches nothing.
TEST_F(Particle, StaticMethodsTakeHandles)
{
    zt_base_insertmodel(base, "spark");
    zt_model* model = zt_model::getmodel(zt_base_getindexedmodel(base, 0));
    zt_particle::setflag(ZT_PARTICLE_GRAVITY, 300, 2.0f);
    zt_particle::setinstance(model, 1, 2, 0.0f, 0.0f, 1.0f, 5.0f);
    EXPECT_EQ(ptr_tparticleparam.model, zt_base_getindexedmodel(base, 0));
    zt_particle::setpos(1.0f, 2.0f, 3.0f, 9);
    EXPECT_EQ(ptr_tparticleparam.sector, 9);
    EXPECT_EQ(ptr_tparticleparam.pos[2], 3.0f);
    zt_particle::setinstance(nullptr, 1, 2, 0.0f, 0.0f, 1.0f, 5.0f);
    EXPECT_EQ(ptr_tparticleparam.model, nullptr);

    zt_base* handle = new zt_base(base);
    EXPECT_EQ(zt_particle::launch(handle, 2), 0);
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(first()->lifecount, 300);
    EXPECT_EQ(zt_particle::launch(nullptr, 2), -1);
    EXPECT_EQ(count(), 2);
}

// Every field comes from the block; without random bits the particle sits exactly at the
// emitter when the emitter has no size.
TEST_F(Particle, LaunchCopiesTheBlock)
{
    zt_tmodel* model = reinterpret_cast<zt_tmodel*>(&ptr_tparticleparam);
    zt_particle_setflag(ZT_PARTICLE_COLLISION, 700, 2.0f);
    zt_particle_setinstance(model, 4, 13, 8.0f, 16.0f, 32.0f, 50.0f);
    zt_particle_setpos(6, 1.0f, 2.0f, 3.0f);
    zt_particle_setang(10.0f, 20.0f, 30.0f);
    zt_particle_setvector(0.0f, 0.0f, -5.0f);
    zt_particle_setrotation(1.0f, 2.0f, 3.0f);
    zt_particle_setglobalcolor(11, 22, 33);
    zt_particle_setstartcolor(100, 200);
    zt_particle_setcolor(200.0f, 10.0f, 20.0f, 30.0f, 200.0f, 10.0f, 20.0f, 30.0f);
    zt_particle_setscale(128.0f, 128.0f);
    zt_particle_setgravity(3.0f, 0.5f, 40.0f);
    ASSERT_EQ(zt_particle_launch(base, 1), 0);
    const zt_tparticle* p = first();
    EXPECT_EQ(p->flag, ZT_PARTICLE_COLLISION);
    EXPECT_EQ(p->lifecount, 700);
    EXPECT_EQ(p->sector, 6);
    EXPECT_EQ(p->model, model);
    EXPECT_EQ(p->material, 4);
    EXPECT_EQ(p->render, 13);
    EXPECT_EQ(p->coordmapsize, 32.0f);
    EXPECT_EQ(p->size, 50.0f);
    const float pos[3] = {1.0f, 2.0f, 3.0f};
    const float ang[3] = {10.0f, 20.0f, 30.0f};
    const float vector[3] = {0.0f, 0.0f, -2.0f};
    const float rotation[3] = {1.0f, 2.0f, 3.0f};
    for (int k = 0; k < 3; k++) {
        EXPECT_EQ(p->pos[k], pos[k]) << k;
        EXPECT_EQ(p->ang[k], ang[k]) << k;
        EXPECT_EQ(p->vector[k], vector[k]) << "direction times max speed " << k;
        EXPECT_EQ(p->rotation[k], rotation[k]) << k;
    }
    EXPECT_EQ(p->globalcolor[2], 33);
    EXPECT_FLOAT_EQ(p->alphafadestep, 0.01f);
    EXPECT_FLOAT_EQ(p->rgbfadestep, 0.005f);
    EXPECT_EQ(p->color[3], 30.0f);
    EXPECT_EQ(p->scale, 128.0f);
    EXPECT_EQ(p->ground, 40.0f);
    EXPECT_EQ(p->gravityspeed, 0.0f) << "no gravity curve without the gravity bit";
    EXPECT_EQ(p->count, 0);
    EXPECT_EQ(p->userpointer, nullptr);
}

// The random draws, in their order: position x, y, z; direction x, z (no y under gravity);
// the gravity share; angles x, y, z; rotations x, y, z; the scale.
TEST_F(Particle, LaunchDrawsRandomNumbersInOrder)
{
    const uint32_t flags = ZT_PARTICLE_GRAVITY | ZT_PARTICLE_RANDOMDIRECTION | ZT_PARTICLE_RANDOMANG |
                           ZT_PARTICLE_RANDOMROTATION | ZT_PARTICLE_RANDOMSCALE;
    zt_particle_setflag(flags, 0, 2.0f);
    zt_particle_setpos(-1, 100.0f, 200.0f, 300.0f);
    zt_particle_setemitersize(10.0f, 20.0f, 30.0f);
    zt_particle_setvector(1.0f, 0.0f, 0.0f);
    zt_particle_setscale(200.0f, 200.0f);
    zt_particle_setgravity(4.0f, 0.25f, 0.0f);

    zt_sys_initrandom(77);
    uint32_t r[14];
    for (uint32_t& value : r)
        value = zt_sys_getrandom();
    zt_sys_initrandom(77);
    ASSERT_EQ(zt_particle_launch(base, 1), 0);
    const zt_tparticle* p = first();

    const float emitter[3] = {10.0f, 20.0f, 30.0f};
    const float centre[3] = {100.0f, 200.0f, 300.0f};
    for (int k = 0; k < 3; k++) {
        const float spread = static_cast<float>(static_cast<int32_t>(r[k] & 0x1ffff) - 65536) / 65536.0f;
        EXPECT_EQ(p->pos[k], centre[k] + emitter[k] * spread) << k;
    }
    const auto jitter = [](uint32_t v) { return static_cast<float>(static_cast<int32_t>(v & 511) - 256) / 255.0f; };
    EXPECT_EQ(p->vector[0], (1.0f + jitter(r[3])) * 0.5f * 2.0f);
    EXPECT_EQ(p->vector[1], 0.0f) << "no upward launch under gravity";
    EXPECT_EQ(p->vector[2], (0.0f + jitter(r[4])) * 0.5f * 2.0f);
    const float u = static_cast<float>(r[5] & 65535) / 65535.0f;
    EXPECT_EQ(p->starty, p->pos[1]);
    EXPECT_EQ(p->gravityspeed, 4.0f * u);
    EXPECT_EQ(p->gravityfactor, 0.25f * (1.0f + u));
    for (int k = 0; k < 3; k++) {
        EXPECT_EQ(p->ang[k], static_cast<float>(r[6 + k] & 8191)) << k;
        EXPECT_EQ(p->rotation[k], static_cast<float>(static_cast<int32_t>(r[9 + k] & 7) - 4)) << k;
    }
    EXPECT_EQ(p->scale, 200.0f * static_cast<float>(r[12] & 255) / 255.0f);
    EXPECT_EQ(zt_sys_getrandom(), r[13]) << "no draw beyond the documented ones";
}

TEST_F(Particle, ParticlesLiveTheirLifeTime)
{
    frame(500);
    launchone(0, 1000);
    EXPECT_EQ(display(), 4);
    EXPECT_EQ(display(), 4) << "an age of exactly the life time is still alive";
    EXPECT_EQ(first()->count, 1000);
    EXPECT_EQ(display(), 0) << "not drawn in the frame it dies";
    EXPECT_EQ(count(), 0);

    launchone(0, 0);
    for (int n = 0; n < 10; n++)
        display();
    EXPECT_EQ(count(), 1) << "life time 0: never dies";
    EXPECT_EQ(first()->count, 5000);
}

// Deleting a particle mid-pass leaves the rest of the list walked.
TEST_F(Particle, DeadParticlesLeaveTheOthersMoving)
{
    frame(100);
    zt_particle_setvector(1.0f, 0.0f, 0.0f);
    launchone(0, 0);
    launchone(0, 50);
    launchone(0, 0);
    display();
    ASSERT_EQ(count(), 2);
    for (auto* p = first(); p != nullptr; p = static_cast<zt_tparticle*>(zt_xarray_getnextcell(base->particle, p)))
        EXPECT_EQ(p->count, 100);
}

TEST_F(Particle, MotionAndGravityCurve)
{
    frame(10);
    zt_particle_setvector(1.0f, 2.0f, 2.0f);
    zt_particle_setflag(0, 0, 3.0f);
    zt_particle_launch(base, 1);
    display();
    EXPECT_FLOAT_EQ(first()->pos[0], 10.0f);
    EXPECT_FLOAT_EQ(first()->pos[1], 20.0f);
    EXPECT_FLOAT_EQ(first()->pos[2], 20.0f);
    zt_xarray_deletealldebug(base->particle, "test", __LINE__);

    // Under gravity the height is starty + g (factor g - speed) + vy age, g the curve's time
    // before the frame.
    zt_tparticle* p = launchone(ZT_PARTICLE_GRAVITY, 0, 0.0f, 50.0f, 0.0f);
    p->gravityspeed = 2.0f;
    p->gravityfactor = 0.5f;
    p->vector[1] = 0.25f;
    const float expected[] = {50.0f, 50.0f + 10.0f * (5.0f - 2.0f) + 2.5f, 50.0f + 20.0f * (10.0f - 2.0f) + 5.0f};
    for (float y : expected) {
        display();
        EXPECT_FLOAT_EQ(p->pos[1], y);
    }
    EXPECT_EQ(p->gravitytime, 30);
}

TEST_F(Particle, CollisionBouncesOnTheGround)
{
    frame(10);
    zt_tparticle* p = launchone(ZT_PARTICLE_COLLISION | ZT_PARTICLE_GRAVITY, 0, 0.0f, 95.0f, 0.0f);
    p->ground = 100.0f;
    p->gravityfactor = 0.1f;
    p->gravityspeed = -6.0f;
    p->gravitytime = 20;
    p->vector[0] = 1.2f;
    p->vector[2] = -2.4f;
    display();
    EXPECT_EQ(p->pos[1], 100.0f);
    EXPECT_EQ(p->starty, 100.0f);
    EXPECT_EQ(p->gravitytime, 0);
    EXPECT_FLOAT_EQ(p->gravityspeed, 5.0f);
    EXPECT_FLOAT_EQ(p->vector[0], 1.0f);
    EXPECT_FLOAT_EQ(p->vector[2], -2.0f);

    // Without the bit the particle falls through.
    zt_tparticle* q = launchone(ZT_PARTICLE_GRAVITY, 0, 0.0f, 95.0f, 0.0f);
    q->ground = 100.0f;
    q->gravityfactor = 0.1f;
    q->gravitytime = 20;
    display();
    EXPECT_GT(q->pos[1], 100.0f);
}

TEST_F(Particle, AnglesWrapOrFollowTheCamera)
{
    frame(10);
    const struct
    {
        float start;
        float rotation;
        float after;
    } cases[] = {
        {0.0f, -0.55f, 8187.0f}, // -5.5 truncates to -5, wrapped
        {8190.0f, 0.35f, 1.0f},  // 8193.5 truncates to 8193
        {100.7f, 0.0f, 100.0f},  // truncated even without rotation
    };
    for (const auto& c : cases) {
        zt_tparticle* p = launchone(0, 0);
        p->ang[0] = c.start;
        p->rotation[0] = c.rotation;
        display();
        EXPECT_EQ(p->ang[0], c.after) << c.start << " + " << c.rotation;
        zt_xarray_deletealldebug(base->particle, "test", __LINE__);
    }

    zt_base_setcameraang(base, 10, 2000, 30);
    zt_tparticle* p = launchone(ZT_PARTICLE_LOCKANGY, 0);
    p->rotation[1] = 5.0f;
    for (int n = 0; n < 3; n++) {
        display();
        EXPECT_EQ(p->ang[1], 2000.0f);
    }
    EXPECT_EQ(p->ang[0], 0.0f) << "only the locked axis follows";
}

TEST_F(Particle, ColourFadesAndScaleClamp)
{
    frame(100);
    zt_particle_setstartcolor(500, 0);
    zt_particle_setflag(0, 0, 0.0f);
    zt_tparticle* p = launchone(0, 0);
    p->color[0] = 250.0f;
    p->colorstep[0] = 0.1f;
    p->color[1] = 5.0f;
    p->colorstep[1] = -0.1f;
    p->scale = 250.0f;
    p->scalestep = 1.0f;
    display();
    EXPECT_EQ(p->color[0], 255.0f);
    EXPECT_EQ(p->color[1], 0.0f);
    EXPECT_EQ(p->scale, 255.0f);
    EXPECT_FLOAT_EQ(p->alphafade, 0.2f);
    EXPECT_EQ(p->rgbfade, 1.0f);
    EXPECT_EQ(ptr_trenderdirect.shader[0].alpha, 51) << "alpha as drawn: 255 x 0.2";
    for (int n = 0; n < 4; n++)
        display();
    EXPECT_GE(p->alphafade, 1.0f - 1e-5f);
    display();
    display();
    EXPECT_EQ(p->alphafade, 1.0f);
    EXPECT_EQ(p->alphafadestep, 0.0f);
}

// A sprite of size 100 at scale 255 is a square of side 100 around its position, shaded with
// the particle's material, global colour and render mode, its vertices coloured by the fade.
TEST_F(Particle, SpriteSquare)
{
    frame(1);
    zt_particle_setinstance(nullptr, 3, 25, 10.0f, 20.0f, 64.0f, 100.0f);
    zt_particle_setglobalcolor(40, 50, 60);
    zt_particle_setstartcolor(0, 0);
    zt_particle_setcolor(200.0f, 100.0f, 120.0f, 140.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    zt_particle_setscale(255.0f, 255.0f);
    launchone(0, 0, 1000.0f, 2000.0f, 3000.0f);
    first()->rgbfade = 0.5f;
    ASSERT_EQ(display(), 4);
    const zt_trendershader& shader = ptr_trenderdirect.shader[0];
    EXPECT_EQ(shader.material, 3);
    EXPECT_EQ(shader.alpha, 200);
    EXPECT_EQ(shader.red, 40);
    EXPECT_EQ(shader.green, 50);
    EXPECT_EQ(shader.blue, 60);
    EXPECT_EQ(shader.mode, 25);
    EXPECT_EQ(ptr_trenderdirect.kind, zt_renderkind_onesided);
    const float corners[4][2] = {{-50, -50}, {50, -50}, {50, 50}, {-50, 50}};
    const float maps[4][2] = {{10, 20}, {74, 20}, {74, 84}, {10, 84}};
    for (int k = 0; k < 4; k++) {
        const zt_teng3dpoint& v = ptr_teng3d.clipb[k];
        EXPECT_NEAR(v.x, 1000.0f + corners[k][0], 1e-3f) << k;
        EXPECT_NEAR(v.y, 2000.0f + corners[k][1], 1e-3f) << k;
        EXPECT_NEAR(v.z, 3000.0f, 1e-3f) << k;
        EXPECT_EQ(v.u[0], maps[k][0]) << k;
        EXPECT_EQ(v.v[0], maps[k][1]) << k;
        EXPECT_EQ(v.red, 50.0f);
        EXPECT_EQ(v.green, 60.0f);
        EXPECT_EQ(v.blue, 70.0f);
    }

    // Scale 0: a square of side 0.
    first()->scale = 0.0f;
    display();
    for (int k = 0; k < 4; k++)
        EXPECT_EQ(ptr_teng3d.clipb[k].x, 1000.0f) << k;
}

// A particle shown as a model draws no sprite, and none at all for a model the host animates.
TEST_F(Particle, ModelParticlesDrawNoSprite)
{
    frame(10);
    zt_base_insertmodel(base, "spark");
    zt_tmodel* model = zt_base_getindexedmodel(base, 0);
    zt_particle_setinstance(model, 0, 25, 0.0f, 0.0f, 1.0f, 10.0f);
    launchone(0, 0);
    EXPECT_EQ(display(), 0);
    int host = 0;
    model->customskin = &host;
    EXPECT_EQ(display(), 0);
    model->customskin = nullptr;
    EXPECT_EQ(count(), 1);
}

} // namespace

namespace {

// Particles shown as a model: the model's skin is posed at the particle when its sector is
// drawn this frame (always for sector -1), never for a model whose skin the host serves.
class ParticleModel : public ZtModelTest
{
protected:
    void SetUp() override
    {
        ZtModelTest::SetUp();
        std::memset(&ptr_tparticleparam, 0, sizeof(ptr_tparticleparam));
        zt_particle_install();
        zt_base_newparticlelist(&base);
        ptr_tsys.forcedtimer = 10;
        ptr_tsys.forcedftimer = 10.0f;
        for (int k = 0; k < 4; k++)
            zt_world3d_insertsector(world, boxes({"wall"}));
        world->camerapos[0] = 100.0f;
        model = addmodel("spark");
        model->skin = skinof({"body"});
    }
    void TearDown() override
    {
        zt_base_freeparticlelist(&base);
        zt_particle_uninstall();
        std::memset(&ptr_tparticleparam, 0, sizeof(ptr_tparticleparam));
        ptr_tsys.forcedtimer = 0;
        ptr_tsys.forcedftimer = 0.0f;
        ZtModelTest::TearDown();
    }
    // One display pass; true when the particle's model was posed in it.
    bool posed()
    {
        zt_tscn3d* scene = model->skin->scn3d[0];
        scene->camerapos[0] = -1.0f;
        zt_particle_display(&base);
        return scene->camerapos[0] != -1.0f;
    }

    zt_tmodel* model = nullptr;
};

TEST_F(ParticleModel, DrawnWhenItsSectorIs)
{
    zt_particle_setinstance(model, 0, 25, 0.0f, 0.0f, 1.0f, 10.0f);
    const struct
    {
        int32_t sector;
        bool drawn;
        bool posed;
    } cases[] = {{3, true, true}, {3, false, false}, {-1, false, true}};
    for (const auto& c : cases) {
        zt_particle_setpos(c.sector, 0.0f, 0.0f, 0.0f);
        ASSERT_EQ(zt_particle_launch(&base, 1), 0);
        world->sector[3].flag = c.drawn ? ZT_WORLD3D_SECTORDRAWN : 0;
        EXPECT_EQ(posed(), c.posed) << c.sector << " drawn " << c.drawn;
        zt_xarray_deletealldebug(base.particle, "test", __LINE__);
    }

    zt_particle_launch(&base, 1);
    int host = 0;
    model->customskin = &host;
    EXPECT_FALSE(posed()) << "the host animates custom skins";
    model->customskin = nullptr;
}

} // namespace
