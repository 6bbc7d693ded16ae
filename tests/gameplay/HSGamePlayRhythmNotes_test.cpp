// The rhythm game with every kind of note: the spawner makes each kind, a traced note that would
// run into a special gameplay is not kept and gives its cell back, an exploding note counts in no
// score, and the focus on a nervous particle is forgotten when the particle goes (or moves in its
// note's list) and when its note is deleted mid-explosion, the block counter with it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/gameplay/HSGamePlayRhythm.hpp"
#include "game/gameplay/HSMusicalNoteExploding.hpp"
#include "game/gameplay/HSMusicalNoteTracing.hpp"
#include "tests/gameplay/zt_explodingtest.hpp"

namespace {

class HSGamePlayRhythmNotesTest : public ZtExplodingTest
{
protected:
    void SetUp() override
    {
        ZtExplodingTest::SetUp();
        node = new HSGamePlayNodeRhythm;
        node->mType = GAMEPLAY_RHYTHM;
        node->mSoundName = "countdown_start";
        gameplay = new HSGamePlayRhythm;
        // Notes find their gameplay through the session.
        session()->mMainRhythm = gameplay;
    }
    void TearDown() override
    {
        session()->mMainRhythm = nullptr;
        delete gameplay;
        delete node;
        ZtExplodingTest::TearDown();
    }

    // A quarter note of that kind for cell (x, 2), fading in there, hit 5 s after its spawn; a
    // traced one ends on cell (x, 3).
    static HSGamePlayNodeRhythm::HSRhythmNodeNoteDesc note(int kind, float spawn, int x)
    {
        HSGamePlayNodeRhythm::HSRhythmNodeNoteDesc desc{};
        desc.mFinalSection = SECTION_CELL;
        desc.mFinalGridX = x;
        desc.mFinalGridY = 2;
        desc.mFinalLastNoteGridX = x;
        desc.mFinalLastNoteGridY = 3;
        desc.mTrajectory = TRAJECTORY_FADEIN;
        desc.mNoteType = kind;
        desc.mDuration = DURATION_NOIRE;
        desc.mSpawnTime = spawn;
        desc.mPerfectHitTime = spawn + 5.0f;
        desc.mTracingForm = TRACING_CURVE;
        desc.mTracingDuration = 4.0f;
        return desc;
    }
    void play(const std::vector<HSGamePlayNodeRhythm::HSRhythmNodeNoteDesc>& notes)
    {
        node->mNoteDescs = notes;
        ASSERT_EQ(gameplay->Init(node), 1);
    }
    // One frame of the rhythm game at that time of its clock, updated and drawn.
    void at(float time)
    {
        gameplay->mRhythmTimer.SetTime(time);
        gameplay->UpdateLogic();
        gameplay->Render();
    }
    // An exploding note on cell (3, 2) missed at 6.2 s: five particles thrown.
    HSMusicalNoteExploding* exploded()
    {
        play({note(NOTE_EXPLODING, 1.0f, 3)});
        for (float t : {1.0f, 2.5f, 3.5f, 6.1f, 6.2f})
            at(t);
        auto* exploding = dynamic_cast<HSMusicalNoteExploding*>(gameplay->mNotes.at(0));
        EXPECT_EQ(exploding->mParticles.size(), 5u);
        return exploding;
    }
    // Frames of 0.1 s from that time until the note has that many particles left; the time reached.
    float untilparticles(HSMusicalNoteExploding* exploding, size_t left, float t)
    {
        for (int frame = 0; frame < 30 && exploding->mParticles.size() > left; frame++)
            at(t += 0.1f);
        EXPECT_EQ(exploding->mParticles.size(), left);
        return t;
    }

    HSGamePlayNodeRhythm* node = nullptr;
    HSGamePlayRhythm* gameplay = nullptr;
};

TEST_F(HSGamePlayRhythmNotesTest, TheSpawnerMakesEachKindOfNote)
{
    play({});
    struct tcase
    {
        int kind;
        bool counts;
    };
    const tcase cases[] = {{NOTE_CLASSIC, true}, {NOTE_EXPLODING, false}, {NOTE_TRACING, true}};
    for (const tcase& c : cases) {
        HSGamePlayNodeRhythm::HSRhythmNodeNoteDesc desc = note(c.kind, 1.0f, 3);
        HSMusicalNoteBase* made = gameplay->mSpawner.GenerateNote(desc);
        ASSERT_NE(made, nullptr) << c.kind;
        EXPECT_EQ(dynamic_cast<HSMusicalNoteClassic*>(made) != nullptr, c.kind == NOTE_CLASSIC);
        EXPECT_EQ(dynamic_cast<HSMusicalNoteExploding*>(made) != nullptr, c.kind == NOTE_EXPLODING);
        EXPECT_EQ(made->mCountsInScore, c.counts) << c.kind;
        if (auto* tracing = dynamic_cast<HSMusicalNoteTracing*>(made)) {
            EXPECT_EQ(tracing->mCurve.mP3.y, gameplay->mGrid.GetGridSpecificPosition(3, 3).y);
            EXPECT_FLOAT_EQ(tracing->GetTracingDuration(), 4.0f);
        }
        EXPECT_FALSE(gameplay->mGrid.IsSquareAvailable(3, 2)) << c.kind;
        gameplay->DiscardNote(made);
        EXPECT_TRUE(gameplay->mGrid.IsSquareAvailable(3, 2)) << c.kind;
    }
    EXPECT_TRUE(output().messagebox.empty());
}

TEST_F(HSGamePlayRhythmNotesTest, ATracedNoteTooNearASpecialGameplayIsDroppedAndItsCellFreed)
{
    // A special gameplay is due at 30.0: a trace of 4 s spawned at 20.0 would end after 23.8.
    play({note(NOTE_TRACING, 20.0f, 3), note(NOTE_CLASSIC, 20.0f, 4), note(NOTE_TRACING, 20.0f, 5)});
    gameplay->mNoteDescs[2].mTracingDuration = 3.5f;
    session()->mNodes.push_back(new HSGamePlayNodeBase);
    session()->mNextNode = session()->mNodes.begin();
    gameplay->SetNextGameplayInitTime(30.0f);
    at(20.0f);
    ASSERT_EQ(gameplay->mNotes.size(), 2u);
    EXPECT_EQ(static_cast<int>(gameplay->mNotes[0]->mGridCell.x), 4);
    EXPECT_EQ(static_cast<int>(gameplay->mNotes[1]->mGridCell.x), 5);
    EXPECT_TRUE(gameplay->mGrid.IsSquareAvailable(3, 2));
    EXPECT_FALSE(gameplay->mGrid.IsSquareAvailable(4, 2) || gameplay->mGrid.IsSquareAvailable(5, 2));
    EXPECT_EQ(session()->mScore.mNoteCount, 2);
}

TEST_F(HSGamePlayRhythmNotesTest, AnExplodingNoteCountsInNoScore)
{
    HSMusicalNoteExploding* exploding = exploded();
    EXPECT_EQ(session()->mScore.mNoteCount, 0);
    for (HSExplodingNoteParticle& particle : exploding->mParticles)
        particle.mIsHit = true;
    float t = 6.2f;
    for (int frame = 0; frame < 100 && !gameplay->mNotes.empty(); frame++)
        at(t += 0.1f);
    EXPECT_TRUE(gameplay->mNotes.empty());
    EXPECT_EQ(session()->mScore.mFailCount, 0);
    EXPECT_EQ(session()->mBlockCounter, 0);
    EXPECT_TRUE(gameplay->mGrid.IsSquareAvailable(3, 2));
}

TEST_F(HSGamePlayRhythmNotesTest, TheFocusOnANervousParticleIsForgottenWhenTheParticleGoes)
{
    HSMusicalNoteExploding* exploding = exploded();
    // The pointer finds a particle through its note.
    HSExplodingNoteParticle* first = &exploding->mParticles[0];
    EXPECT_EQ(gameplay->GetEnablePictureUnderPosition(first->GetCenterPosition()), first);

    struct tcase
    {
        size_t focused, hit; // indexes among the particles left
    };
    // The hit particle itself, then the last one when an earlier one goes: its place in the list
    // moves, so its old address names another particle or none.
    const tcase cases[] = {{0, 0}, {3, 0}, {1, 0}};
    float t = 6.2f;
    size_t left = exploding->mParticles.size();
    for (const tcase& c : cases) {
        gameplay->UpdateFocus(&exploding->mParticles[c.focused]);
        exploding->mParticles[c.hit].OnEvent(PictureEvent_AHeld, t);
        t = untilparticles(exploding, --left, t);
        EXPECT_EQ(gameplay->mFocusedPicture, nullptr) << c.focused << " " << c.hit;
    }

    // An earlier particle going leaves a focus before it in place.
    gameplay->UpdateFocus(&exploding->mParticles[0]);
    exploding->mParticles[1].OnEvent(PictureEvent_AHeld, t);
    t = untilparticles(exploding, --left, t);
    EXPECT_EQ(gameplay->mFocusedPicture, &exploding->mParticles[0]);

    // Deleting the note mid-explosion forgets the focus on its particle and lowers the counter.
    EXPECT_EQ(session()->mBlockCounter, 1);
    gameplay->Reset();
    EXPECT_EQ(gameplay->mFocusedPicture, nullptr);
    EXPECT_EQ(session()->mBlockCounter, 0);
}

} // namespace
