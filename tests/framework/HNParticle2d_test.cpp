/*
 * Steps particle emitters and single particles frame by frame and checks the counts, positions,
 * colours and effects that result. The clock is forced to a fixed frame length, so the expected
 * numbers follow from rate, duration and life by hand. Emitter tests adjust a description from
 * PointEmitter, pass it to Init on a probe and then call Update, often through Run; particle tests
 * do the same with a ParticleDesc and a bare particle. A description is filled before Init. The
 * clock and the pause are shared by all objects of a test, so changing either affects each object
 * updated afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_sysfield.hpp"
#include "game/framework/HFCursor.hpp"
#include "game/framework/HNParticle2dEmitter.hpp"
#include "game/framework/HNParticle2dMovingBase.hpp"
#include "game/framework/HNParticle2dMovingEmitter.hpp"
#include "tests/framework/zt_spritetest.hpp"

namespace {
// An emitter whose particles the test can see.
template <class Base>
class Probe : public Base
{
public:
    using Base::mParticles;
    // Base is a template parameter, so the using declaration is also what lets this body name
    // mParticles without writing this->.
    size_t count() const { return mParticles.size(); }
    // The index is not checked, so tests compare count() first. Read the particle before the next
    // Update, which may remove it once it has died.
    HNParticle2dBase* particle(size_t i) const { return mParticles[i]; }
};
using ProbeEmitter = Probe<HNParticle2dEmitter>;
using ProbeMovingEmitter = Probe<HNParticle2dMovingEmitter>;

// Particles of the sprite "Dot" (8 x 8 pixels), frames of 25 ms.
class HNParticle2dTest : public ZtSpriteTest
{
protected:
    void SetUp() override
    {
        ZtSpriteTest::SetUp();
        addsprite("Dot", 256.0f, 0.0f, 0.0f, 8.0f, 8.0f);
        addsprite("Ring", 256.0f, 8.0f, 0.0f, 8.0f, 8.0f);
        // Fixes the time step at 25 ms, so 40 updates make one second. Tests that reckon in tenths
        // of a second force 100 ms themselves before their first Update.
        zt_sys::forcetimer(25.0f);
    }

    // Rate is in particles per second, duration and life are in seconds. The emission mode, spawn
    // radius and one-shot flag keep their defaults, and tests that need others set them on the
    // returned copy before Init.
    static ParticleEmitterDesc PointEmitter(float rate, float duration, float life)
    {
        ParticleEmitterDesc desc;
        desc.mPosition = zt_vector2d(100.0f, 100.0f);
        desc.mName = "test";
        desc.mRate = rate;
        desc.mDuration = duration;
        desc.mParticleDesc.mSprites = {{zt_string("Dot"), 1.0f}};
        desc.mParticleDesc.mLife = life;
        return desc;
    }

    // A template because the two probe types share no base that exposes the particle list. Nothing
    // but Update is called, so the state between frames is the emitter's own.
    template <class E>
    static void Run(E& emitter, int frames)
    {
        for (int i = 0; i < frames; i++)
            emitter.Update();
    }
};

TEST_F(HNParticle2dTest, APointEmitterCarriesTheOwedFractionFromFrameToFrame)
{
    // Rate 10 at 25 ms a frame owes a quarter of a particle a frame: one comes out every fourth
    // frame once more than one is owed.
    ProbeEmitter emitter;
    emitter.Init(PointEmitter(10.0f, 1.0f, 10.0f));
    // The steps run on the same emitter and add up to frames 4, 5, 8, 9, 40 and 50. Particles come
    // in frames 5, 9, 13 and so on to 37, which makes nine. A tenth would be due in frame 41, but
    // the duration of 1 s ends with frame 40. Their life of 10 s keeps any from dying meanwhile.
    const struct
    {
        int frames;
        size_t particles;
    } steps[] = {{4, 0}, {1, 1}, {3, 1}, {1, 2}, {31, 9}, {10, 9}};
    for (const auto& step : steps) {
        Run(emitter, step.frames);
        EXPECT_EQ(emitter.count(), step.particles);
    }
    for (size_t i = 0; i < emitter.count(); i++)
        EXPECT_NEAR(emitter.particle(i)->GetCenterPosition().x, 100.0f, 1e-4f);
}

TEST_F(HNParticle2dTest, AnEmitterFinishesWhenItsTimeIsOverAndItsLastParticleHasDied)
{
    // The last particle comes out in frame 37 and lives 200 ms: it is updated until frame 44 and
    // removed in frame 45.
    ProbeEmitter emitter;
    emitter.Init(PointEmitter(10.0f, 1.0f, 0.2f));
    int frames = 0;
    // The cap of 100 frames turns an emitter that never finishes into a failed expectation instead
    // of an endless loop.
    while (!emitter.IsFinished() && frames < 100) {
        emitter.Update();
        frames++;
    }
    EXPECT_EQ(frames, 45);
    EXPECT_EQ(emitter.count(), 0u);
}

TEST_F(HNParticle2dTest, AOneShotEmitterThrowsItsWholeBurstAtOnce)
{
    // The rate is the size of the burst here, with the fraction dropped: 2.5 gives two. Exactly 1
    // gives none although 12 gives all twelve, so the condition of owing more than one applies to
    // the burst as a whole, not to each particle in turn.
    const struct
    {
        float rate;
        size_t burst;
    } cases[] = {{12.0f, 12}, {2.5f, 2}, {1.0f, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        ParticleEmitterDesc desc = PointEmitter(c.rate, 0.0f, 1.0f);
        desc.mOneShot = true;
        ProbeEmitter emitter;
        emitter.Init(desc);
        emitter.Update();
        EXPECT_EQ(emitter.count(), c.burst);
        // Eleven frames are 275 ms, well within the life of 1 s, so an unchanged count shows that
        // the burst is not repeated. An empty burst has nothing to wait for and is finished by
        // now.
        Run(emitter, 10);
        EXPECT_EQ(emitter.count(), c.burst);
        EXPECT_EQ(emitter.IsFinished(), c.burst == 0);
        // Brings the total to 51 frames, 1275 ms, past the particles' life and the frame that
        // removes them.
        Run(emitter, 40);
        EXPECT_TRUE(emitter.IsFinished());
    }
}

TEST_F(HNParticle2dTest, ATrailStringsItsParticlesAlongThePathItMoved)
{
    ParticleEmitterDesc desc = PointEmitter(50.0f, 10.0f, 10.0f);
    desc.mEmissionMode = ParticleEmission_Trail;
    desc.mTrailSpacing = 10.0f;
    ProbeEmitter emitter;
    emitter.Init(desc);
    Run(emitter, 5);
    EXPECT_EQ(emitter.count(), 0u) << "an emitter at rest emits nothing";
    // 30 units in a frame: three steps, each owed 50 x 25 ms = 1.25, so one particle a step.
    emitter.SetEmitterPosition(zt_vector2d(130.0f, 100.0f));
    emitter.Update();
    ASSERT_EQ(emitter.count(), 3u);
    // Particles are laid from the new position back towards the old one: 130, 120, 110. The
    // starting point 100 gets none.
    for (size_t i = 0; i < 3; i++)
        EXPECT_NEAR(emitter.particle(i)->GetCenterPosition().x, 130.0f - 10.0f * static_cast<float>(i), 1e-4f);
}

TEST_F(HNParticle2dTest, APointerEmitterEmitsOnlyWhileThePointerIsShown)
{
    ParticleEmitterDesc desc = PointEmitter(100.0f, 0.0f, 10.0f);
    desc.mEmissionMode = ParticleEmission_Pointer;
    desc.mTrailSpacing = 10.0f;
    // The cursor is a shared instance that outlives the pass, so its visibility is set before each
    // emitter is updated.
    for (int visible : {1, 0}) {
        SCOPED_TRACE(visible);
        HFCursor::getinstance()->SetVisible(visible);
        ProbeEmitter emitter;
        emitter.Init(desc);
        emitter.SetEmitterPosition(zt_vector2d(120.0f, 100.0f));
        // The count of four also shows that a step's remainder is not handed to the next one: the
        // half left by the first step would raise the second to 3 and the total to five.
        emitter.Update();
        // 20 units: two steps of 100 x 25 ms = 2.5 owed, two particles each.
        EXPECT_EQ(emitter.count(), visible == 1 ? 4u : 0u);
        // With the pointer hidden there is no particle to keep the emitter going, so in this mode
        // a duration of 0 does not end it.
        EXPECT_FALSE(emitter.IsFinished());
    }
}

TEST_F(HNParticle2dTest, SpawnPointsLieOnTheRing)
{
    ParticleEmitterDesc desc = PointEmitter(12.0f, 0.0f, 1.0f);
    desc.mOneShot = true;
    desc.mSpawnRadiusMin = 5.0f;
    desc.mSpawnRadiusMax = 10.0f;
    desc.mSpawnAngleMin = 0;
    // Angles are in engine units with 8192 to the full turn, so directions all round are allowed
    // and the distance from the centre is the thing to check.
    desc.mSpawnAngleMax = 8192;
    ProbeEmitter emitter;
    emitter.Init(desc);
    emitter.Update();
    ASSERT_EQ(emitter.count(), 12u);
    for (size_t i = 0; i < emitter.count(); i++) {
        const zt_vector2d c = emitter.particle(i)->GetCenterPosition();
        const float distance = std::hypot(c.x - 100.0f, c.y - 100.0f);
        EXPECT_GE(distance, 5.0f - 1e-3f);
        EXPECT_LE(distance, 10.0f + 1e-3f);
    }
}

TEST_F(HNParticle2dTest, APauseStopsTimeButNotTheBurst)
{
    ProbeEmitter timed;
    timed.Init(PointEmitter(100.0f, 1.0f, 0.1f));
    ParticleEmitterDesc burst = PointEmitter(3.0f, 0.0f, 0.1f);
    burst.mOneShot = true;
    ProbeEmitter oneShot;
    oneShot.Init(burst);
    pause(true);
    // 100 frames would be 2.5 s of running time, longer than the timed emitter's duration and far
    // longer than the life of either kind of particle.
    Run(timed, 100);
    Run(oneShot, 100);
    EXPECT_EQ(timed.count(), 0u);
    EXPECT_FALSE(timed.IsFinished());
    // The particles of the burst do not age while paused.
    EXPECT_EQ(oneShot.count(), 3u);
    pause(false);
    // A life of 100 ms takes four frames to use up, and the fifth removes the dead particles,
    // after which the emitter counts as finished.
    Run(oneShot, 5);
    EXPECT_TRUE(oneShot.IsFinished());
}

TEST_F(HNParticle2dTest, ThePicksFollowTheWeights)
{
    // The list is tried in order and the weights act as chances, not as shares of their sum: a
    // first weight of 1 takes every pick, so "Ring" is not reached even with an equal weight. A
    // weight of 0 is passed over, and when no entry is left the particle gets no sprite.
    const struct
    {
        std::vector<ParticleSpriteInfos> sprites;
        const char* expected;
    } cases[] = {
        {{{zt_string("Dot"), 1.0f}, {zt_string("Ring"), 1.0f}}, "Dot"},
        {{{zt_string("Dot"), 0.0f}, {zt_string("Ring"), 1.0f}}, "Ring"},
        {{{zt_string("Dot"), 0.0f}}, nullptr},
        {{}, nullptr},
    };
    for (const auto& c : cases) {
        ParticleDesc desc;
        desc.mSprites = c.sprites;
        desc.mLife = 0.1f;
        // The pick is random, so it is repeated to make a wrong choice likely to show up.
        for (int i = 0; i < 20; i++) {
            HNParticle2dBase particle;
            particle.Init(desc, zt_vector2d(50.0f, 60.0f));
            if (c.expected == nullptr) {
                // Without a sprite the particle is not placed nor drawn, and dies as the others.
                EXPECT_EQ(particle.GetSprite(), nullptr);
                EXPECT_TRUE(drawn(particle).vertices.empty());
                for (int k = 0; k < 4; k++)
                    particle.Update();
                EXPECT_TRUE(particle.IsDead());
            } else {
                ASSERT_NE(particle.GetSprite(), nullptr);
                EXPECT_TRUE(particle.GetSprite()->GetName() == c.expected);
                EXPECT_NEAR(particle.GetCenterPosition().x, 50.0f, 1e-4f);
            }
        }
    }
}

TEST_F(HNParticle2dTest, StartColoursComeFromTheListOrAtRandom)
{
    ParticleDesc desc;
    desc.mSprites = {{zt_string("Dot"), 1.0f}};
    desc.mStartColorFromList = true;
    desc.mStartColors = {{Color(1, 2, 3, 4), 1.0f}};
    HNParticle2dBase listed;
    listed.Init(desc, zt_vector2d(0.0f, 0.0f));
    // The list supplies red, green and blue only; the alpha of 4 is ignored and the particle
    // starts opaque.
    zt_drawnquad quad = drawn(listed);
    EXPECT_EQ((std::vector<int>{quad.red, quad.green, quad.blue, quad.alpha}), (std::vector<int>{1, 2, 3, 255}));

    // With a weight of 0 the only entry cannot be picked, and the colour falls back to opaque
    // black.
    desc.mStartColors = {{Color(1, 2, 3, 4), 0.0f}};
    HNParticle2dBase unreached;
    unreached.Init(desc, zt_vector2d(0.0f, 0.0f));
    quad = drawn(unreached);
    EXPECT_EQ((std::vector<int>{quad.red, quad.green, quad.blue, quad.alpha}), (std::vector<int>{0, 0, 0, 255}));

    desc.mStartColorFromList = false;
    desc.mRandomStartColor = true;
    // The channels stop at 254, one short of the full range, while the alpha is not random at all.
    for (int i = 0; i < 20; i++) {
        HNParticle2dBase random;
        random.Init(desc, zt_vector2d(0.0f, 0.0f));
        quad = drawn(random);
        for (int channel : {quad.red, quad.green, quad.blue}) {
            EXPECT_GE(channel, 0);
            EXPECT_LE(channel, 254);
        }
        EXPECT_EQ(quad.alpha, 255);
    }
}

TEST_F(HNParticle2dTest, RandomStartsNeedBothBoundsAwayFromTheirDefault)
{
    // One bound at its default is enough to switch the random start off. In the first row these
    // are the rotation minimum 0 and the scale maximum 1, in the last the rotation maximum 0 and
    // the scale minimum, since 1.0005 is close enough to 1 to count as the default.
    const struct
    {
        int rotationMin, rotationMax;
        float scaleMin, scaleMax;
        bool turned, scaled;
    } cases[] = {
        {0, 8192, 0.75f, 1.0f, false, false},
        {100, 200, 0.5f, 0.8f, true, true},
        {100, 0, 1.0005f, 2.0f, false, false},
    };
    for (const auto& c : cases) {
        ParticleDesc desc;
        desc.mSprites = {{zt_string("Dot"), 1.0f}};
        desc.mRotationMin = c.rotationMin;
        desc.mRotationMax = c.rotationMax;
        desc.mScaleMin = c.scaleMin;
        desc.mScaleMax = c.scaleMax;
        HNParticle2dBase particle;
        particle.Init(desc, zt_vector2d(0.0f, 0.0f));
        if (c.turned) {
            // The lower bound can be drawn, the upper one cannot. The scale below follows the same
            // rule.
            EXPECT_GE(particle.GetAngle(), c.rotationMin);
            EXPECT_LT(particle.GetAngle(), c.rotationMax);
        } else {
            EXPECT_EQ(particle.GetAngle(), 0);
        }
        if (c.scaled) {
            EXPECT_GE(particle.GetScale(), c.scaleMin);
            EXPECT_LT(particle.GetScale(), c.scaleMax);
        } else {
            EXPECT_EQ(particle.GetScale(), 1.0f);
        }
    }
}

TEST_F(HNParticle2dTest, EffectsRunOverTheLife)
{
    zt_sys::forcetimer(100.0f);
    ParticleDesc desc;
    desc.mSprites = {{zt_string("Dot"), 1.0f}};
    desc.mLife = 2.0f;
    desc.mFadeWithAge = true;
    desc.mRotationSpeed = 8192;
    desc.mScaleSpeed = 0.5f;
    desc.mShrinking = true;
    HNParticle2dBase particle;
    particle.Init(desc, zt_vector2d(0.0f, 0.0f));
    // Eleven updates: the fade reads the age before the last step, 1 s, half the life.
    for (int i = 0; i < 11; i++)
        particle.Update();
    // Half of 255 is 127.5, cut to 127.
    EXPECT_EQ(particle.GetAlpha(), 127);
    // Shrinking takes 0.5 a second off the scale, 0.05 a frame, which leaves 0.45 after eleven
    // frames.
    EXPECT_NEAR(particle.GetScale(), 1.0f - 11 * 0.05f, 1e-4f);
    // 8192 units a second are 819.2 a frame, 9011.2 in all. The angle runs on past the full turn
    // of 8192 without wrapping.
    EXPECT_NEAR(particle.GetAngle(), 9011, 1);
    // While paused the particle neither ages, turns, scales nor fades.
    pause(true);
    // The fade lags one step behind the age, so this first paused update may still bring the alpha
    // up to the age already reached. The values to be held are read after it.
    particle.Update();
    const int alpha = particle.GetAlpha();
    const int angle = particle.GetAngle();
    const float scale = particle.GetScale();
    for (int i = 0; i < 5; i++)
        particle.Update();
    EXPECT_EQ(particle.GetAlpha(), alpha);
    EXPECT_EQ(particle.GetAngle(), angle);
    EXPECT_EQ(particle.GetScale(), scale);
}

TEST_F(HNParticle2dTest, TheColourSwingsBetweenStartAndTarget)
{
    zt_sys::forcetimer(100.0f);
    ParticleDesc desc;
    desc.mSprites = {{zt_string("Dot"), 1.0f}};
    desc.mLife = 10.0f;
    desc.mStartColorFromList = true;
    desc.mStartColors = {{Color(0, 0, 0), 1.0f}};
    desc.mTargetColor = Color(255, 0, 0);
    desc.mColorCycle = true;
    HNParticle2dBase particle;
    particle.Init(desc, zt_vector2d(0.0f, 0.0f));
    // With the period left at its default, the way from start to target takes ten frames, so red
    // changes by 25.5 a frame: 127 after five, 255 after ten, then back through 229 to 0 after
    // twenty. Fractions are cut, and the swing starts over from there.
    const struct
    {
        int frames, red;
    } steps[] = {{5, 127}, {5, 255}, {1, 229}, {4, 127}, {5, 0}, {5, 127}};
    for (const auto& step : steps) {
        for (int i = 0; i < step.frames; i++)
            particle.Update();
        EXPECT_EQ(drawn(particle).red, step.red);
    }
}

TEST_F(HNParticle2dTest, AColourCycleWithoutPeriodKeepsTheStartColour)
{
    ParticleDesc desc;
    desc.mSprites = {{zt_string("Dot"), 1.0f}};
    desc.mLife = 10.0f;
    desc.mStartColorFromList = true;
    desc.mStartColors = {{Color(200, 100, 50), 1.0f}};
    desc.mTargetColor = Color(0, 0, 255);
    desc.mColorCycle = true;
    // A period of 0 gives no length to measure the swing against, so the particle must stay at its
    // start colour rather than jump to the target.
    desc.mColorPeriod = 0.0f;
    HNParticle2dBase particle;
    particle.Init(desc, zt_vector2d(0.0f, 0.0f));
    for (int i = 0; i < 3; i++) {
        particle.Update();
        const zt_drawnquad quad = drawn(particle);
        EXPECT_EQ((std::vector<int>{quad.red, quad.green, quad.blue}), (std::vector<int>{200, 100, 50}));
    }
}

// Moving particles of the given mass, force and gravity direction, pushed along +x.
ParticleDesc Moving(float mass, float force, int gravityDirection)
{
    ParticleDesc desc;
    desc.mKind = 1;
    desc.mSprites = {{zt_string("Dot"), 1.0f}};
    desc.mLife = 10.0f;
    desc.mMass = mass;
    // Equal bounds leave nothing to chance, so the expected distances can be exact.
    desc.mForceMin = force;
    desc.mForceMax = force;
    desc.mGravity = 1.0f;
    desc.mGravityDirection = gravityDirection;
    return desc;
}

TEST_F(HNParticle2dTest, GravityPullsAMovingParticleItsWay)
{
    // Along the gravity's axis the particle falls about 1.4 units in ten frames; across it, it
    // keeps only the drift of its first step, taken under the default downward gravity.
    const struct
    {
        int direction;
        float x, y;
    } cases[] = {{0, -1.375f, 0.245f}, {1, 1.375f, 0.245f}, {2, 0.0f, -1.13f}, {3, 0.0f, 1.62f}, {7, 0.0f, 1.62f}};
    // Directions 0 to 3 are left, right, up and down, and 7, outside that range, acts like 3. The
    // first step's drift of 0.245 downwards adds to the fall along the y axis: 1.375 + 0.245 =
    // 1.62 down, and -1.375 + 0.245 = -1.13 up.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.direction);
        HNParticle2dMovingBase particle;
        // No force, so gravity and the first step alone account for the movement.
        particle.Init(Moving(2.0f, 0.0f, c.direction), zt_vector2d(100.0f, 100.0f));
        const zt_vector2d start = particle.GetCenterPosition();
        for (int i = 0; i < 10; i++)
            particle.Update();
        const zt_vector2d moved = particle.GetCenterPosition() - start;
        EXPECT_NEAR(moved.x, c.x, 0.02f);
        EXPECT_NEAR(moved.y, c.y, 0.02f);
    }
}

TEST_F(HNParticle2dTest, AMovingParticleDriftsThroughAPause)
{
    HNParticle2dMovingBase particle;
    particle.Init(Moving(1.0f, 40.0f, 3), zt_vector2d(100.0f, 100.0f));
    particle.Update();
    const zt_vector2d before = particle.GetCenterPosition();
    pause(true);
    particle.Update();
    const zt_vector2d step = particle.GetCenterPosition() - before;
    EXPECT_GT(step.x, 0.5f);
    // Two paused updates cover twice the distance of one: the speed is kept, but force and gravity
    // add nothing to it during a pause.
    particle.Update();
    EXPECT_NEAR(particle.GetCenterPosition().x - before.x, 2.0f * step.x, 1e-3f);
}

TEST_F(HNParticle2dTest, AMassLessParticleStaysWhereItIsBorn)
{
    HNParticle2dMovingBase particle;
    // Without mass neither the force of 40 nor gravity has any effect, and the position must not
    // become infinite or undefined.
    particle.Init(Moving(0.0f, 40.0f, 3), zt_vector2d(100.0f, 100.0f));
    for (int i = 0; i < 5; i++)
        particle.Update();
    EXPECT_NEAR(particle.GetCenterPosition().x, 100.0f, 1e-4f);
    EXPECT_NEAR(particle.GetCenterPosition().y, 100.0f, 1e-4f);
}

TEST_F(HNParticle2dTest, AMovingEmitterFallsAndLeavesATrail)
{
    for (float mass : {1.0f, 0.0f}) {
        SCOPED_TRACE(mass);
        ParticleEmitterDesc desc = PointEmitter(100.0f, 10.0f, 10.0f);
        desc.mEmissionMode = ParticleEmission_Trail;
        // Each unit travelled is a step owed 100 x 25 ms = 2.5 particles, so the trail shows
        // directly whether the emitter itself moves.
        desc.mTrailSpacing = 1.0f;
        desc.mMass = mass;
        desc.mForceMin = 100.0f;
        desc.mForceMax = 100.0f;
        ProbeMovingEmitter emitter;
        emitter.Init(desc);
        Run(emitter, 20);
        if (mass == 0.0f) {
            EXPECT_EQ(emitter.count(), 0u) << "an emitter without mass does not move";
            // The comparisons below read the first and last particle and need a list that is not
            // empty.
            continue;
        }
        ASSERT_GT(emitter.count(), 10u);
        const zt_vector2d first = emitter.particle(0)->GetCenterPosition();
        const zt_vector2d last = emitter.particle(emitter.count() - 1)->GetCenterPosition();
        // Later particles are added at the end, so the last one lies further along the path: to
        // the right from the push, and lower down from gravity.
        EXPECT_GT(last.x, first.x);
        EXPECT_GT(last.y, first.y);
    }
}
} // namespace
