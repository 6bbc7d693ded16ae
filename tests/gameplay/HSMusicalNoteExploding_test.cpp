// The exploding note and its particles: hit on the release of A, the nervous particles a hit
// throws by its rating, the fireworks, the block counter held while particles are on screen and
// given back once, also by a note deleted mid-explosion, the particles' fan, flight, blinking and
// bursts, and the exclamation dot's cycle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/gameplay/HSMusicalNoteExploding.hpp"
#include "tests/gameplay/zt_explodingtest.hpp"

namespace {

class HSMusicalNoteExplodingTest : public ZtExplodingTest
{
protected:
    // A quarter note (S 0, H 10, W 3) whose hit window is open.
    static void settle(HSMusicalNoteExploding& note)
    {
        HSMusicalNoteBaseDesc desc = quarter();
        desc.mNoteType = NOTE_EXPLODING;
        note.Init(desc);
        note.Update(6.1f);
        note.Update(7.01f);
        ASSERT_EQ(note.mCurrentProcess, HSMusicalNoteExploding::CP_Scaling);
    }
    // A released on the note at that time, or a miss for a negative time.
    static void hitat(HSMusicalNoteExploding& note, float time)
    {
        if (time < 0.0f) {
            note.Update(10.1f);
            note.Update(10.2f);
            return;
        }
        note.OnEvent(PictureEvent_AReleased, time);
        note.Update(time);
    }
    // Frames of 0.1 s, each updated and drawn (a burst's fade runs with the drawn frames), while
    // the condition holds and at most until that time; the time reached.
    template <class Condition>
    static float runwhile(HSMusicalNoteExploding& note, float from, float until, Condition condition)
    {
        float t = from;
        while (t < until && condition()) {
            t += 0.1f;
            note.Update(t);
            note.Render();
        }
        return t;
    }
};

TEST_F(HSMusicalNoteExplodingTest, AHitThrowsNervousParticlesByItsRating)
{
    struct tcase
    {
        float hit; // -1: missed
        bool discipline;
        NoteRating rating;
        size_t particles;
        const char* sound;
    };
    const tcase cases[] = {
        {9.8f, false, NoteRating_Perfect, 0, "mec_note_nervous_perfect"},
        {9.2f, false, NoteRating_Excellent, 2, "mec_note_nervous"},
        {9.0f, false, NoteRating_Good, 3, "mec_note_nervous"},
        {7.5f, false, NoteRating_OK, 4, "mec_note_nervous"},
        {-1.0f, false, NoteRating_Fail, 5, "mec_note_nervous"},
        {-1.0f, true, NoteRating_Fail, 0, "mec_note_nervous"},
        {7.5f, true, NoteRating_Perfect, 0, "mec_note_nervous_perfect"},
    };
    for (const tcase& c : cases) {
        zt_singleton<HSGamePlayManager>::release();
        forgetsounds();
        for (const char* name : {"mec_note_nervous", "mec_note_nervous_perfect"})
            declaresound(name);
        session()->mDisciplineActive = c.discipline;
        HSMusicalNoteExploding note;
        settle(note);
        hitat(note, c.hit);
        const std::string at = std::to_string(c.hit) + (c.discipline ? " with discipline" : "");
        EXPECT_EQ(note.mCurrentProcess,
                  c.hit < 0.0f ? HSMusicalNoteExploding::CP_Failing : HSMusicalNoteExploding::CP_Winning)
            << at;
        EXPECT_EQ(note.mRating, c.rating) << at;
        EXPECT_EQ(note.mParticles.size(), c.particles) << at;
        EXPECT_EQ(session()->mBlockCounter, c.particles > 0 ? 1 : 0) << at;
        EXPECT_TRUE(played(c.sound)) << at;
        // It counts in no score and shows no text.
        EXPECT_FALSE(note.mCountsInScore || note.mFeedbackShown) << at;
        EXPECT_FALSE(note.mInsideParticleVisible || note.IsEnable()) << at;
    }
    EXPECT_TRUE(output().messagebox.empty());
}

TEST_F(HSMusicalNoteExplodingTest, ItIsHitOnTheReleaseOfAAndExplodesInFireworks)
{
    HSMusicalNoteExploding note;
    settle(note);
    note.OnEvent(PictureEvent_APressed, 8.0f);
    note.OnEvent(PictureEvent_AHeld, 8.0f);
    note.Update(8.0f);
    EXPECT_EQ(note.mCurrentProcess, HSMusicalNoteExploding::CP_Scaling);
    EXPECT_TRUE(EmitterProbe::all().empty());

    hitat(note, 8.1f);
    EXPECT_EQ(note.mCurrentProcess, HSMusicalNoteExploding::CP_Winning);
    EXPECT_FLOAT_EQ(note.mExplosionTime, 8.1f);
    // 22 moving emitters from the note's centre, each into its own sector, stepping by 1/12 turn.
    const auto& emitters = EmitterProbe::all();
    ASSERT_EQ(emitters.size(), 22u);
    const zt_vector2d origin = note.GetCenterPosition() + note.mOutlineOffset;
    for (size_t i = 0; i < emitters.size(); i++) {
        EXPECT_EQ(std::string(emitters[i]->GetEmitterName().getstrbuffer()), "movingEmitter");
        EXPECT_EQ(emitters[i]->GetEmissionMode(), ParticleEmission_Trail);
        // Thrown at its first step into the sector of 1/12 turn either side of -i/12 turn.
        float off = angleof(emitters[i]->GetEmitterPosition() - origin) + 8192.0f / 12.0f * static_cast<float>(i + 1);
        off = std::remainder(off, 8192.0f);
        EXPECT_LE(std::fabs(off), 8192.0f / 12.0f + 20.0f) << i;
    }
    EXPECT_EQ(note.GetSprite(), sprite("YellowNote"));
}

TEST_F(HSMusicalNoteExplodingTest, ItsParticlesBlockTheOtherNotesUntilTheLastIsGone)
{
    HSMusicalNoteExploding note;
    settle(note);
    hitat(note, -1.0f);
    ASSERT_EQ(note.mParticles.size(), 5u);
    ASSERT_EQ(session()->mBlockCounter, 1);
    HSMusicalNoteClassic other;
    HSMusicalNoteBaseDesc desc = quarter();
    desc.mHitTime = 30.0f;
    other.Init(desc);
    EXPECT_TRUE(other.mBlocked);

    // Hitting every particle clears them once their bursts have faded; the counter drops once.
    float t = runwhile(note, 10.2f, 11.0f, [] { return true; });
    for (HSExplodingNoteParticle& particle : note.mParticles)
        particle.OnEvent(PictureEvent_AHeld, t);
    t = runwhile(note, t, 20.0f, [&] { return !note.mParticles.empty(); });
    EXPECT_LT(t, 12.0f);
    EXPECT_EQ(session()->mBlockCounter, 0);
    other.Update(t);
    EXPECT_FALSE(other.mBlocked);
    EXPECT_FALSE(note.mIsFinished);
    t = runwhile(note, t, 20.0f, [&] { return !note.mIsFinished; });
    EXPECT_NEAR(t, 10.2f + 6.6f, 0.05f); // the first frame of the ending
    EXPECT_EQ(session()->mBlockCounter, 0);
    EXPECT_TRUE(played("mec_nervous_particles_wipe"));
    EXPECT_FALSE(played("mec_nervous_particles"));
}

TEST_F(HSMusicalNoteExplodingTest, TheBlockCounterIsGivenBackOnceAndNeverGoesBelowZero)
{
    // Two notes exploding together raise it to 2; unhit particles time out and burst by themselves.
    HSMusicalNoteExploding first, second;
    settle(first);
    settle(second);
    hitat(first, -1.0f);
    hitat(second, 9.0f);
    EXPECT_EQ(session()->mBlockCounter, 2);
    float t = 10.2f;
    while (t < 20.0f && !(first.mIsFinished && second.mIsFinished)) {
        t += 0.1f;
        for (HSMusicalNoteExploding* note : {&first, &second}) {
            note->Update(t);
            note->Render();
        }
        EXPECT_GE(session()->mBlockCounter, 0);
    }
    EXPECT_TRUE(first.mIsFinished && second.mIsFinished);
    EXPECT_LT(t, 10.2f + 7.25f + 0.8f);
    EXPECT_EQ(session()->mBlockCounter, 0);
    EXPECT_TRUE(played("mec_nervous_particles"));

    // A note deleted mid-explosion gives the counter back...
    auto* deleted = new HSMusicalNoteExploding;
    settle(*deleted);
    hitat(*deleted, -1.0f);
    EXPECT_EQ(session()->mBlockCounter, 1);
    delete deleted;
    EXPECT_EQ(session()->mBlockCounter, 0);

    // ...but not below 0 when the session has reset the counter meanwhile.
    deleted = new HSMusicalNoteExploding;
    settle(*deleted);
    hitat(*deleted, -1.0f);
    session()->mBlockCounter = 0;
    delete deleted;
    EXPECT_EQ(session()->mBlockCounter, 0);
}

TEST_F(HSMusicalNoteExplodingTest, ParticlesFanOutTowardsTheMiddleAndStayOnTheScreen)
{
    // From (23, 123) the middle of the screen lies straight to the right.
    struct tcase
    {
        int count;
        std::vector<float> angles;
    };
    const tcase cases[] = {{5, {-1365, -819, -273, 273, 819}}, {2, {-1365, 0}}, {1, {-1365}}};
    for (const tcase& c : cases)
        for (int i = 0; i < c.count; i++) {
            HSExplodingNoteParticle particle({23.0f, 123.0f}, i, c.count, 0.0f, NoteRating_Excellent);
            EXPECT_NEAR(angleof(particle.mFlight), c.angles[static_cast<size_t>(i)], 2.0f) << c.count << " " << i;
            const float speed = particle.mFlight.Length();
            EXPECT_TRUE(speed >= 25.0f - 1e-3f && speed <= 75.0f + 1e-3f) << speed;
        }

    // The first of a burst from a top corner would leave the screen: its flight is cut at the edge.
    struct tedge
    {
        zt_vector2d corner;
        bool cutX, cutY;
    };
    const tedge edges[] = {{{0.0f, 0.0f}, false, true}, {{216.0f, 0.0f}, true, false}};
    for (const tedge& e : edges) {
        HSExplodingNoteParticle particle(e.corner, 0, 5, 0.0f, NoteRating_Fail);
        const zt_vector2d c = particle.GetCenterPosition();
        if (e.cutY) {
            EXPECT_FLOAT_EQ(c.y + particle.mFlight.y, particle.GetHeight() * 0.5f);
        }
        if (e.cutX) {
            EXPECT_FLOAT_EQ(c.x + particle.mFlight.x, 256.0f - particle.GetWidth() * 0.5f);
        }
    }
    EXPECT_TRUE(output().messagebox.empty());
}

TEST_F(HSMusicalNoteExplodingTest, AParticleBlinksFasterAndFasterThenBurstsByItself)
{
    HSExplodingNoteParticle particle({23.0f, 123.0f}, 0, 1, 0.0f, NoteRating_Fail);
    std::vector<float> flips;
    bool leg = particle.mBlinkLeg;
    float t = 0.0f;
    while (!particle.mExploding && t < 8.0f) {
        t += 0.01f;
        particle.Update(t);
        if (particle.mBlinkLeg != leg) {
            flips.push_back(t);
            leg = particle.mBlinkLeg;
        }
    }
    // White turning red in flight, blinking from the end of the first second.
    ASSERT_GE(flips.size(), 4u);
    EXPECT_GT(flips[0], 1.0f + 0.7f);
    EXPECT_LT(flips[0], 1.0f + 0.9f);
    for (size_t i = 2; i < flips.size(); i++)
        EXPECT_LE(flips[i] - flips[i - 1], flips[i - 1] - flips[i - 2] + 0.02f) << i;
    EXPECT_NEAR(flips.back() - flips[flips.size() - 2], 0.1f, 0.02f);
    // It bursts by itself 6.5 s plus its own delay after the throw, with its sound.
    EXPECT_NEAR(t, 6.5f + particle.mExtraDelay, 0.011f);
    EXPECT_TRUE(particle.mExtraDelay >= 0.0f && particle.mExtraDelay <= 0.75f);
    EXPECT_TRUE(played("mec_nervous_particles"));
    EXPECT_EQ(EmitterProbe::all().size(), 10u);
    EXPECT_FALSE(particle.mIsFinished);
}

TEST_F(HSMusicalNoteExplodingTest, AHitParticleBurstsAtOnceWithOneWipeAndFinishesAfterItsFade)
{
    HSExplodingNoteParticle particle({23.0f, 123.0f}, 0, 1, 0.0f, NoteRating_Fail);
    particle.Update(0.3f);
    const zt_vector2d stopped = particle.GetPosition();
    particle.OnEvent(PictureEvent_PointerEntered, -1.0f);
    EXPECT_EQ(particle.GetSprite(), sprite("ExplodingParticleFocus"));
    particle.OnEvent(PictureEvent_AReleased, 0.3f);
    EXPECT_TRUE(played("mec_nervous_particles_wipe"));
    forgetsounds();
    declaresound("mec_nervous_particles_wipe");
    declaresound("mec_nervous_particles");
    particle.OnEvent(PictureEvent_AHeld, 0.4f); // already hit: no second wipe
    EXPECT_FALSE(played("mec_nervous_particles_wipe"));
    particle.Update(0.4f);
    EXPECT_TRUE(particle.mExploding);
    EXPECT_EQ(particle.GetPosition().x, stopped.x);
    EXPECT_EQ(EmitterProbe::all().size(), 10u);
    float t = 0.4f;
    for (int frame = 0; frame < 20 && !particle.mIsFinished; frame++) {
        particle.Render();
        particle.Update(t += 0.1f);
    }
    EXPECT_TRUE(particle.mIsFinished);
    EXPECT_LE(t, 1.0f + 1e-3f);
    EXPECT_FALSE(played("mec_nervous_particles"));
}

TEST_F(HSMusicalNoteExplodingTest, TheExclamationDotHopsAroundTheCycleOfItsEllipse)
{
    HSExplodingNoteInsideParticle dot;
    std::vector<int> angles;
    for (int i = 0; i < 11; i++)
        angles.push_back(dot.GetNextPositionFactor());
    EXPECT_EQ(angles, (std::vector<int>{4608, -512, 3584, 6144, 512, 3584, -512, 2048, 6144, 512, 4608}));

    // At scale 0 it sits on the note's centre; at 0.8 within 0.8 of its half axes.
    dot.SetScale(0.0f);
    dot.Init(0.0f);
    EXPECT_EQ(dot.mOffset.x, 0.0f);
    dot.SetScale(0.8f);
    for (float t = 0.1f; t < 2.0f; t += 0.1f) {
        dot.Update(t, 3.0f);
        EXPECT_LE(std::fabs(dot.mOffset.x), 0.8f * dot.mHalfWidth + 1e-4f);
        EXPECT_LE(std::fabs(dot.mOffset.y), 0.8f * dot.mHalfHeight + 1e-4f);
    }
}

} // namespace
