// The ability stars: tinted by the ability that runs (discipline over finesse), emitting for the
// ability's duration at the player's level, started once with the looping sound, and stopped with
// the sound as soon as the session manager leaves its playing states or the abilities end.
#include "game/gameplay/HSAbilityParticle.hpp"

#include <filesystem>
#include <string>

#include "game/framework/HNParticle2dManager.hpp"
#include "game/gameplay/HSGamePlayManager.hpp"
#include "game/progress/HSProfileManager.hpp"
#include "tests/gameplay/zt_gameplaytest.hpp"

namespace {

// The particle manager as the instance, its emitters in sight.
class zt_probeparticles : public HNParticle2dManager
{
public:
    using HNParticle2dManager::mEmitters;
    static zt_probeparticles* install()
    {
        HNParticle2dManager::release();
        auto* probe = new zt_probeparticles;
        instance = probe;
        return probe;
    }
};

class HSAbilityParticleTest : public ZtGameplayTest
{
protected:
    void SetUp() override
    {
        ZtGameplayTest::SetUp();
        resetsounds();
        addsprite("StarParticleEmpty", 256.0f, 0.0f, 0.0f, 8.0f, 8.0f);
        HSProfileManager::release();
        HSGamePlayManager::release();
        particles = zt_probeparticles::install();
        stars = new HSAbilityParticle;
        stars->Init();
    }
    void TearDown() override
    {
        delete stars;
        HSGamePlayManager::release();
        HSProfileManager::release();
        ZtGameplayTest::TearDown();
    }
    static HSGamePlayManager* manager() { return HSGamePlayManager::getinstance(); }
    void set(GamePlayManager_state state, bool discipline, bool finesse)
    {
        manager()->mState = state;
        manager()->mDisciplineActive = discipline;
        manager()->mFinesseActive = finesse;
        stars->Update();
    }
    // A sound manager that has played nothing yet, the abilities' sound declared.
    void resetsounds()
    {
        forgetsounds();
        declaresound("mec_abilties");
    }
    bool looping() { return played("mec_abilties") && sound("mec_abilties")->mLoop != 0; }

    zt_probeparticles* particles = nullptr;
    HSAbilityParticle* stars = nullptr;
};

TEST_F(HSAbilityParticleTest, StarsRunOnlyWhileAnAbilityRunsInPlay)
{
    const Color blue(0, 100, 255), violet(200, 0, 200), white;
    struct tcase
    {
        const char* what;
        GamePlayManager_state state;
        bool discipline, finesse, running;
        Color first; // the colour of weight 0.4
    };
    const tcase cases[] = {
        {"discipline in the main rhythm", GAMEPLAY_STATE_MAIN_RHYTHM, true, false, true, blue},
        {"finesse in a special gameplay", GAMEPLAY_STATE_SPECIAL, false, true, true, violet},
        {"both: discipline wins", GAMEPLAY_STATE_MAIN_RHYTHM, true, true, true, blue},
        {"during the tutorial", GAMEPLAY_STATE_TUTORIAL, true, false, false, white},
        {"in the outro", GAMEPLAY_STATE_OUTRO, false, true, false, white},
        {"no ability", GAMEPLAY_STATE_MAIN_RHYTHM, false, false, false, white},
    };
    for (const tcase& c : cases) {
        SCOPED_TRACE(c.what);
        set(GAMEPLAY_STATE_NONE, false, false);
        resetsounds();
        set(c.state, c.discipline, c.finesse);
        EXPECT_EQ(stars->mEffectRunning, c.running);
        EXPECT_EQ(particles->mEmitters.size(), c.running ? 64u : 0u);
        EXPECT_EQ(looping(), c.running);
        if (!c.running)
            continue;
        for (ParticleEmitterDesc* edge : {stars->mUpEmitters[3], stars->mRightEmitters[15]}) {
            const auto& colours = edge->mParticleDesc.mStartColors;
            ASSERT_EQ(colours.size(), 4u);
            EXPECT_EQ(colours[0].mColor.red, c.first.red);
            EXPECT_EQ(colours[0].mColor.blue, c.first.blue);
            EXPECT_FLOAT_EQ(colours[0].mWeight, 0.4f);
            EXPECT_EQ(colours[3].mColor.green, 255); // white last
        }
    }
}

// The emitters stop by themselves when the ability's time at the player's level is over.
TEST_F(HSAbilityParticleTest, EmittersLastAsLongAsTheAbilityAtThePlayersLevel)
{
    HSProfile* player = HSProfileManager::getinstance()->GetCurrentProfile();
    player->mDisciplineLevel = 2;
    player->mFinesseLevel = 3;
    set(GAMEPLAY_STATE_MAIN_RHYTHM, false, true);
    EXPECT_FLOAT_EQ(stars->mDownEmitters[0]->mDuration, 5.5f);
    set(GAMEPLAY_STATE_MAIN_RHYTHM, false, false);
    set(GAMEPLAY_STATE_MAIN_RHYTHM, true, false);
    EXPECT_FLOAT_EQ(stars->mLeftEmitters[7]->mDuration, manager()->GetDisciplineAbilityDuration(2));
    EXPECT_GT(stars->mLeftEmitters[7]->mDuration, 0.0f);
}

// Finesse coming on while discipline runs does not start the stars again; when the manager
// leaves play the stars and the sound go at once.
TEST_F(HSAbilityParticleTest, AnotherAbilityDoesNotRestartAndLeavingPlayStops)
{
    set(GAMEPLAY_STATE_MAIN_RHYTHM, true, false);
    ASSERT_EQ(particles->mEmitters.size(), 64u);
    HNParticle2dEmitter* first = particles->mEmitters.front();
    resetsounds();
    set(GAMEPLAY_STATE_SPECIAL, true, true);
    EXPECT_EQ(particles->mEmitters.size(), 64u);
    EXPECT_EQ(particles->mEmitters.front(), first);
    EXPECT_FALSE(played("mec_abilties"));

    set(GAMEPLAY_STATE_MAIN_RHYTHM, true, false);
    sounds()->PlaySound("mec_abilties", 1, 1, 1.0f, 0, nullptr, 0.0f);
    ASSERT_TRUE(sounds()->IsPlaying("mec_abilties"));
    set(GAMEPLAY_STATE_FAIL_OUTRO, true, false);
    EXPECT_FALSE(stars->mEffectRunning);
    EXPECT_TRUE(particles->mEmitters.empty());
    EXPECT_FALSE(sounds()->IsPlaying("mec_abilties"));
}

} // namespace
