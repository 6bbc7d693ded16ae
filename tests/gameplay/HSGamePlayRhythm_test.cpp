// The rhythm game: notes spawned at their times, never within 6.2 s of the next special gameplay
// and passed over when they fell into that gap, finished notes rated and removed with their
// cells freed, the pointer focus and the A button handed to the notes, the focus forgotten with
// its note, and the pause of the clock and the music.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/framework/HFInput.hpp"
#include "game/framework/HNUtils.hpp"
#include "game/gameplay/HSGamePlayRhythm.hpp"
#include "tests/framework/zt_inputtest.hpp"
#include "tests/gameplay/zt_notetest.hpp"

namespace {

std::vector<std::string> g_events;

// A picture that logs the events it hears as its name and the code.
class tpicture : public HNPicture
{
public:
    explicit tpicture(const char* name) : mName(name) {}
    void OnEvent(PictureEvent event, float) override { g_events.push_back(mName + std::to_string(event)); }
    std::string mName;
};

// A note with a trace of the given length.
class ttracing : public HSMusicalNoteClassic
{
public:
    float GetTracingDuration() const override { return mTrace; }
    float mTrace = 0.0f;
};

class HSGamePlayRhythmTest : public ZtNoteTest
{
protected:
    void SetUp() override
    {
        ZtNoteTest::SetUp();
        g_events.clear();
        node = new HSGamePlayNodeRhythm;
        node->mType = GAMEPLAY_RHYTHM;
        node->mSoundName = "countdown_start";
        gameplay = new HSGamePlayRhythm;
    }
    void TearDown() override
    {
        delete gameplay;
        delete node;
        zt_testremote::reset();
        ZtNoteTest::TearDown();
    }

    // A classic quarter note for cell (x, 2), fading in there, hit 5 s after its spawn.
    static HSGamePlayNodeRhythm::HSRhythmNodeNoteDesc note(float spawn, int x)
    {
        return nodenote(NOTE_CLASSIC, spawn, x);
    }
    void play(const std::vector<HSGamePlayNodeRhythm::HSRhythmNodeNoteDesc>& notes)
    {
        node->mNoteDescs = notes;
        ASSERT_EQ(gameplay->Init(node), 1);
    }
    // One frame of the rhythm game at that time of its clock.
    void at(float time)
    {
        gameplay->mRhythmTimer.SetTime(time);
        gameplay->UpdateLogic();
    }
    // A special gameplay is still to come, due at that time.
    void specialdue(float time)
    {
        session()->mNodes.push_back(new HSGamePlayNodeBase);
        session()->mNextNode = session()->mNodes.begin();
        gameplay->SetNextGameplayInitTime(time);
    }
    // The last special gameplay is over.
    void nospecialleft()
    {
        session()->mNextNode = session()->mNodes.end();
        gameplay->SetNextGameplayInitTime(99999.0f);
    }
    std::vector<int> spawned() const
    {
        std::vector<int> columns;
        for (HSMusicalNoteBase* n : gameplay->mNotes)
            columns.push_back(static_cast<int>(n->mGridCell.x));
        return columns;
    }
    HSGamePlayNodeRhythm* node = nullptr;
    HSGamePlayRhythm* gameplay = nullptr;
};

TEST_F(HSGamePlayRhythmTest, NotesAreSpawnedAtTheirSpawnTimesInTheFilesOrder)
{
    play({note(2.0f, 1), note(1.0f, 0), note(2.0f, 2), note(4.0f, 3)});
    struct tcase
    {
        float time;
        std::vector<int> columns;
    };
    const tcase frames[] = {{0.5f, {}}, {1.0f, {0}}, {1.9f, {0}}, {2.0f, {0, 1, 2}}, {3.0f, {0, 1, 2}}};
    for (const tcase& f : frames) {
        at(f.time);
        EXPECT_EQ(spawned(), f.columns) << f.time;
    }
    EXPECT_EQ(session()->mScore.mNoteCount, 3);
    EXPECT_EQ(gameplay->mNextNoteIndex, 3);
}

TEST_F(HSGamePlayRhythmTest, NoNoteIsSpawnedWithinTheGapBeforeASpecialGameplay)
{
    // The special gameplay is due at 16.0: a note is spawned only while the clock is at most 9.8.
    struct tcase
    {
        float first, second;
        std::vector<int> columns; // after both frames
        int index;
    };
    const tcase cases[] = {
        {9.75f, 10.0f, {0}, 1}, // 9.7 on time; 10.0 would be after 9.8
        {9.8f, 9.9f, {0}, 1},
        {9.9f, 10.0f, {}, 0}, // 9.7 waits
    };
    for (const tcase& c : cases) {
        zt_singleton<HSGamePlayManager>::release();
        play({note(9.7f, 0), note(10.0f, 1)});
        specialdue(16.0f);
        at(c.first);
        at(c.second);
        EXPECT_EQ(spawned(), c.columns) << c.first;
        EXPECT_EQ(gameplay->mNextNoteIndex, c.index) << c.first;
        gameplay->Reset();
    }

    // Once the special gameplay is over, the notes that waited in its gap are passed over.
    nospecialleft();
    at(17.0f);
    EXPECT_EQ(spawned(), std::vector<int>{});
    EXPECT_EQ(gameplay->mNextNoteIndex, 2);

    // After the last special gameplay every note comes on time.
    gameplay->Reset();
    gameplay->mNextGameplayInitTime = 99999.0f;
    at(9.7f);
    at(10.0f);
    EXPECT_EQ(spawned(), (std::vector<int>{0, 1}));
}

TEST_F(HSGamePlayRhythmTest, ATracedNoteThatWouldRunIntoASpecialGameplayIsNotKeptAndFreesItsCell)
{
    play({});
    specialdue(30.0f);
    struct tcase
    {
        float trace;
        bool kept;
    };
    // Spawned at 20.0 before a special gameplay due at 30.0: the trace must end by 23.8.
    const tcase cases[] = {{4.0f, false}, {3.5f, true}, {3.8f, true}, {0.0f, true}};
    for (const tcase& c : cases) {
        ttracing traced;
        traced.mTrace = c.trace;
        EXPECT_EQ(gameplay->IsNoteKept(&traced, 20.0f), c.kept) << c.trace;
    }
    nospecialleft();
    ttracing traced;
    traced.mTrace = 4.0f;
    EXPECT_TRUE(gameplay->IsNoteKept(&traced, 20.0f));

    // A note that is not kept gives its cell back.
    auto* dropped = new ttracing;
    dropped->mGridCell = {3.0f, 2.0f};
    ASSERT_TRUE(gameplay->mGrid.AddMusicalNote({3, 2}));
    gameplay->DiscardNote(dropped);
    EXPECT_TRUE(gameplay->mGrid.IsSquareAvailable(3, 2));
    EXPECT_EQ(gameplay->mGrid.mFreeMiddle, 9);
}

TEST_F(HSGamePlayRhythmTest, NotesFinishingInOneFrameAreRatedAndRemovedTheOthersKeepTheirOrder)
{
    play({note(1.0f, 0), note(1.0f, 1), note(1.0f, 2), note(1.0f, 3)});
    at(1.0f);
    ASSERT_EQ(spawned(), (std::vector<int>{0, 1, 2, 3}));
    gameplay->mNotes[0]->mIsFinished = true;
    gameplay->mNotes[0]->mRating = NoteRating_Perfect;
    gameplay->mNotes[2]->mIsFinished = true;
    gameplay->mNotes[2]->mRating = NoteRating_Fail;
    at(1.1f);
    EXPECT_EQ(spawned(), (std::vector<int>{1, 3}));
    EXPECT_EQ(session()->mScore.mPerfectCount, 1);
    EXPECT_EQ(session()->mScore.mFailCount, 1);
    EXPECT_EQ(session()->mScore.mNoteCount, 4);
    EXPECT_TRUE(gameplay->mGrid.IsSquareAvailable(0, 2) && gameplay->mGrid.IsSquareAvailable(2, 2));
    EXPECT_FALSE(gameplay->mGrid.IsSquareAvailable(1, 2) || gameplay->mGrid.IsSquareAvailable(3, 2));
    EXPECT_EQ(gameplay->mGrid.mFreeMiddle, 8);
}

TEST_F(HSGamePlayRhythmTest, TheOldFocusHearsThePointerLeaveBeforeTheNewOneHearsItEnter)
{
    tpicture a("a"), b("b");
    struct tcase
    {
        HNPicture* under;
        std::vector<std::string> heard;
    };
    const tcase frames[] = {{&a, {"a0"}}, {&b, {"a1", "b0"}}, {&b, {}}, {nullptr, {"b1"}}, {nullptr, {}}};
    for (const tcase& f : frames) {
        g_events.clear();
        gameplay->UpdateFocus(f.under);
        EXPECT_EQ(g_events, f.heard);
        EXPECT_EQ(gameplay->mFocusedPicture, f.under);
    }

    // Only an enabled note takes the focus.
    play({note(1.0f, 3)});
    at(1.0f);
    const zt_vector2d cell = gameplay->mGrid.GetGridSpecificPosition(3, 2);
    at(2.5f); // settled
    EXPECT_EQ(gameplay->GetEnablePictureUnderPosition(cell), nullptr);
    at(3.01f); // its hit window is open
    EXPECT_EQ(gameplay->GetEnablePictureUnderPosition(cell), gameplay->mNotes[0]);
    EXPECT_EQ(gameplay->GetEnablePictureUnderPosition(cell + zt_vector2d(30.0f, 0.0f)), nullptr);
}

TEST_F(HSGamePlayRhythmTest, TheAButtonGoesToTheFocusedPictureOnly)
{
    tpicture a("a");
    zt_testremote::reset();
    HFInput::getinstance();
    gameplay->mRhythmTimer.SetTime(4.0f);

    // With no focus a press goes nowhere.
    zt_testremote::apply({"remote0 press a"});
    zt_testremote::frame();
    gameplay->ProcessPlayerAction();
    EXPECT_EQ(g_events, std::vector<std::string>{});

    // Pressed, held, released and up again, each read as the frame has it.
    gameplay->UpdateFocus(&a);
    const char* const codes[] = {"", "a4", "a3", "a2"}; // by button state 0 to 3
    std::vector<int> states;
    for (const char* line : {"", "", "remote0 release a", "", "", ""}) {
        if (*line)
            zt_testremote::apply({line});
        g_events.clear();
        states.push_back(HNUtils::GetAButtonState());
        gameplay->ProcessPlayerAction();
        EXPECT_EQ(g_events, states.back() ? std::vector<std::string>{codes[states.back()]} : std::vector<std::string>{})
            << "A state " << states.back();
        zt_testremote::frame();
    }
    for (int state : {1, 2, 3, 0})
        EXPECT_NE(std::find(states.begin(), states.end(), state), states.end()) << state;
}

TEST_F(HSGamePlayRhythmTest, TheFocusIsForgottenWithItsNote)
{
    play({note(1.0f, 3), note(1.0f, 4)});
    at(3.01f);
    ASSERT_EQ(gameplay->mNotes.size(), 2u);
    HSMusicalNoteBase* focused = gameplay->mNotes[0];
    gameplay->UpdateFocus(focused);
    focused->mIsFinished = true;
    at(3.1f);
    EXPECT_EQ(gameplay->mFocusedPicture, nullptr);
    g_events.clear();
    gameplay->UpdateFocus(nullptr); // nothing is told to the deleted note

    // Deleting every note (a restart) forgets a focus on any of them.
    gameplay->UpdateFocus(gameplay->mNotes[0]);
    gameplay->Reset();
    EXPECT_EQ(gameplay->mFocusedPicture, nullptr);
    EXPECT_TRUE(gameplay->mNotes.empty());
    EXPECT_EQ(gameplay->mGrid.mFreeMiddle, 9);

    // A note forgets a picture of its own before it removes it.
    tpicture particle("p");
    gameplay->UpdateFocus(&particle);
    gameplay->ForgetPicture(&particle);
    EXPECT_EQ(gameplay->mFocusedPicture, nullptr);
}

TEST_F(HSGamePlayRhythmTest, APauseStopsTheNotesTheClockAndTheMusic)
{
    play({note(1.0f, 3)});
    gameplay->Activate();
    EXPECT_TRUE(gameplay->mActivated && gameplay->mRhythmTimer.mRunning);
    EXPECT_TRUE(played("countdown_start"));
    gameplay->Pause(false);
    EXPECT_TRUE(gameplay->mPaused);
    EXPECT_EQ(gameplay->mRhythmTimer.mPaused, 1);
    EXPECT_EQ(sounds()->IsSoundPaused("countdown_start"), 1);
    at(2.0f);
    EXPECT_TRUE(gameplay->mNotes.empty());

    gameplay->Resume(false);
    EXPECT_FALSE(gameplay->mPaused);
    EXPECT_EQ(gameplay->mRhythmTimer.mPaused, 0);
    EXPECT_EQ(sounds()->IsSoundPaused("countdown_start"), 0);
    at(2.0f);
    EXPECT_EQ(gameplay->mNotes.size(), 1u);
}

} // namespace
