// The finesse-pose exercise: sequences performed through the motion interpreter and their score
// entry, gestures given up, the pose phase running out, the finesse ability holding the clocks,
// the tracing-dots phase and its word, the nodes it refuses and the session that makes it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_sysfield.hpp"
#include "game/framework/HFCursor.hpp"
#include "game/framework/HNGestureModel.hpp"
#include "game/framework/HNInputManager.hpp"
#include "tests/framework/zt_inputtest.hpp"
#include "game/gameplay/HSGamePlayManager.hpp"
#include "game/gameplay/HSGamePlayNodeSpin.hpp"
#include "game/gameplay/HSGamePlayRecognizer.hpp"
#include "tests/gameplay/zt_dancertest.hpp"

namespace {

// A list of pairs rather than a map: entries are written to the file in this order, and a test can
// put one in front.
typedef std::vector<std::pair<std::string, std::string>> tkeys;

// Ramps along x over flat y = 0 and z = 1: the examples of the one gesture model, "Rise".
std::vector<HNGestureModel::Trace> Ramps()
{
    std::vector<HNGestureModel::Trace> examples;
    // Eight examples of 16 to 23 samples each, so the model sees the same movement at several
    // lengths.
    for (int n = 16; n < 24; n++) {
        HNGestureModel::Trace trace;
        for (int i = 0; i < n; i++)
            trace.emplace_back(static_cast<float>(i), 0.0f, 1.0f);
        examples.push_back(trace);
    }
    return examples;
}

// Owns the exercise and its node through raw pointers that TearDown deletes. The session is a
// singleton that SetUp creates and TearDown releases, so nothing carries over into the next test.
class RecognizerTest : public ZtDancerTest
{
protected:
    void SetUp() override
    {
        ZtDancerTest::SetUp();
        // Each frame then advances the clocks by 0.1 s, which is what turns the frame counts below
        // into seconds: 30 frames add 3.0 s.
        zt_sys::forcetimer(100.0f);
        zt_testremote::reset();
        // The tests read these names back through Playing(): waiting, the stumble after a failed
        // sequence, and the dance after a performed one.
        WriteModel("models/tanzelle_wii.mdl", {{"tnz_wait", 4}, {"tnz_spin_fail", 3}, {"dance", 6}});
        std::filesystem::create_directories(disc.path() + "/config/WiiMotion");
        const std::vector<uint8_t> set = HNGestureModel::WriteModelSet({{"Rise", Ramps()}});
        // The set is binary, so the string is built from the iterator pair: zero bytes inside it
        // are kept instead of ending the text.
        disc.write("config/WiiMotion/WiiMotion_finessePose.mset", std::string(set.begin(), set.end()));
        session = HSGamePlayManager::create();
        session->mTanzeline = new HSTanzelineEntity;
        session->mTanzeline->Create("character.cfg", "path.cfg");
        StartActor(session->mTanzeline->mTanzeline);
        StartActor(session->mTanzeline->mPathDummy);
        wiimote = dynamic_cast<HNWiimote*>(HNInputManager::getinstance()->GetDefaultDevice(HNInputDevice::Device::WIIMOTE));
        // Drops whatever the set-up reported, so a test starts with no messages.
        output().messagebox.clear();
    }

    void TearDown() override
    {
        // The exercise goes before the node it was initialised with, and both before the session.
        // Either pointer may still be null when a test never called Start, and deleting null does
        // nothing.
        delete gameplay;
        delete node;
        HSGamePlayManager::release();
        HFCursor::release();
        zt_testremote::reset();
        ZtDancerTest::TearDown();
    }

    // The sequence list ("Sequence<s>_Motion<j>" with "dance" as every animation) and node 1 with
    // one sequence per entry, read as the session reads them.
    static tkeys Keys(const std::vector<std::vector<std::string>>& sequences, float poseSeconds, const tkeys& more = {})
    {
        // The node index 1 appears in every key and must match the index given to Init. The
        // success count equals the number of sequences.
        tkeys keys = {{"GamePlay1", "Recognizer"},
                      {"Recognizer1_WiiMotionPhaseDuration", std::to_string(poseSeconds)},
                      {"Recognizer1_SuccessCount", std::to_string(sequences.size())}};
        for (size_t s = 0; s < sequences.size(); s++)
            keys.push_back({"Recognizer1_Sequence" + std::to_string(s + 1) + "_Id", std::to_string(s + 1)});
        // Extra keys come last, after the ones built here.
        keys.insert(keys.end(), more.begin(), more.end());
        return keys;
    }
    void List(const std::vector<std::vector<std::string>>& sequences)
    {
        // For {{"Rise"}, {"Rise", "Rise"}} the second sequence becomes Sequence2_MotionCount 2
        // with Sequence2_Motion1 and Sequence2_Motion2: numbering in the file starts at 1, while
        // the vectors start at 0.
        std::string text;
        for (size_t s = 0; s < sequences.size(); s++) {
            const std::string q = "Sequence" + std::to_string(s + 1);
            text += Line(q + "_AnimName", "dance") + Line(q + "_MotionCount", std::to_string(sequences[s].size()));
            for (size_t j = 0; j < sequences[s].size(); j++)
                text += Line(q + "_Motion" + std::to_string(j + 1), sequences[s][j]);
        }
        disc.write("config/WiiMotion/sequence_list.cfg", text);
    }
    void Session(const tkeys& keys)
    {
        std::string text;
        for (const auto& [key, value] : keys)
            text += Line(key, value);
        disc.write("session.cfg", text);
    }

    // A started exercise of the sequences, its camera placed.
    void Start(const std::vector<std::vector<std::string>>& sequences, float poseSeconds, const tkeys& more = {})
    {
        // Both files have to be on the disc before the node and the exercise are initialised
        // below.
        List(sequences);
        Session(Keys(sequences, poseSeconds, more));
        zt_tfield* field = HFUtils::CreateFieldFromFile("session.cfg");
        node = new HSGamePlayNodeRecognizer;
        // A failed ASSERT here leaves only Start, not the test that called it. Node and exercise
        // are members, so TearDown still deletes them.
        ASSERT_EQ(node->Init(field, 1), 1);
        zt_field_free(field);
        gameplay = new HSGamePlayRecognizer;
        ASSERT_EQ(gameplay->Init(node), 1);
        gameplay->Activate();
        // Returns on the first frame after the camera is placed, so a test begins in the dots
        // phase or the pose phase, depending on its keys.
        ASSERT_TRUE(Until([&] { return gameplay->mState != RECOGNIZER_STATE_PLACE_CAMERA; }));
    }

    // One frame of the session: timers, the exercise's input, logic and drawing, the dancer.
    void Frame()
    {
        // The timers move first, so that input, logic and drawing of one frame all see the same
        // time. The dancer comes last and takes up an animation that the logic has just started.
        for (HFTimer* timer : gametimers())
            timer->Update();
        gameplay->UpdateInput();
        gameplay->UpdateLogic();
        gameplay->Render();
        Dancer()->Update();
    }
    // Frames until the condition holds; false when it did not within the limit. The dancer's
    // animations end as soon as they are checked, so that a sequence's dance is soon over.
    template <class Condition>
    bool Until(Condition done, int limit = 600)
    {
        // The condition is tested before each frame, so no frame runs when it already holds. The
        // default limit of 600 frames is 60 s of game time.
        for (int i = 0; i < limit && !done(); i++) {
            if (zt_tactor* actor = Record(Dancer()))
                actor->animevent = 4;
            Frame();
        }
        // Asked once more, so that a condition met by the very last frame still counts.
        return done();
    }
    void Frames(int count)
    {
        // Unlike Until, this leaves the dancer's animation events alone.
        for (int i = 0; i < count; i++)
            Frame();
    }

    // The remote at rest, then swung along x: the interpreter recognises "Rise" on the 22nd
    // sample of the swing.
    void Swing()
    {
        // All samples are sent without a frame in between, so a test has to run one Frame after
        // Swing before it looks at the exercise.
        for (int i = 0; i < 30; i++)
            wiimote->TriggerEvent(HNWiimote::AccelEvent(*wiimote, {0.0f, 0.0f, 1.0f}, true));
        // x climbs by 0.5 per sample from 2.5 to 13.0, while y and z stay flat as in the examples
        // of the model.
        for (int i = 1; i <= 22; i++)
            wiimote->TriggerEvent(HNWiimote::AccelEvent(*wiimote, {2.0f + 0.5f * i, 0.0f, 1.0f}, true));
    }

    HNEntity* Dancer() { return session->mTanzeline->mTanzeline; }
    // No current animation reads as an empty string, since a std::string must not be built from
    // null.
    std::string Playing() { return Dancer()->mCurrentAnimation ? Dancer()->mCurrentAnimation : ""; }
    // Returns a copy of the latest entry, so it must be called again after more frames. There must
    // be at least one entry.
    FocusScoreData Entry() { return session->mScore.mRecognizerScores.back(); }

    HSGamePlayManager* session = nullptr;
    HNWiimote* wiimote = nullptr;
    HSGamePlayNodeRecognizer* node = nullptr;
    HSGamePlayRecognizer* gameplay = nullptr;
};

TEST_F(RecognizerTest, TwoSequencesPerformedScoreTwoOfTwo)
{
    Start({{"Rise"}, {"Rise", "Rise"}}, 60.0f);
    ASSERT_EQ(gameplay->mState, RECOGNIZER_STATE_POSE) << "no dots phase: the poses come at once";
    ASSERT_EQ(session->mScore.mRecognizerScores.size(), 1u);
    EXPECT_TRUE(gameplay->mAbilityClock);

    Swing();
    Frame();
    EXPECT_EQ(gameplay->mState, RECOGNIZER_STATE_SEQUENCE_RESULT);
    EXPECT_EQ(Playing(), "dance");
    EXPECT_FALSE(gameplay->mAbilityClock);
    // The target counts the sequences finished so far, not those planned: 1 here, although the
    // exercise has two.
    EXPECT_EQ(Entry().mTarget, 1u);
    EXPECT_EQ(Entry().mAchieved, 1u);
    ASSERT_TRUE(Until([&] { return gameplay->mState == RECOGNIZER_STATE_POSE; }));

    // The second sequence: two gestures.
    Swing();
    Frame();
    // The index counts from 0, so 1 means that the first gesture is done and the second is
    // awaited.
    EXPECT_EQ(gameplay->mCurrentMotion, 1);
    EXPECT_EQ(gameplay->mState, RECOGNIZER_STATE_POSE);
    Swing();
    Frame();
    EXPECT_EQ(gameplay->mState, RECOGNIZER_STATE_SEQUENCE_RESULT);
    ASSERT_TRUE(Until([&] { return gameplay->mIsFinished; }));

    EXPECT_EQ(gameplay->mState, RECOGNIZER_STATE_END);
    EXPECT_EQ(gameplay->mSuccesses, 2);
    EXPECT_EQ(Entry().mTarget, 2u);
    EXPECT_EQ(Entry().mAchieved, 2u);
    EXPECT_EQ(Entry().GetRating(), NoteRating_Perfect);
    EXPECT_EQ(gameplay->mTextFeedback.mValue, FeedBack_Perfect);
    EXPECT_FLOAT_EQ(session->mScore.CalculateFinalScore(), 100.0f);
    EXPECT_EQ(Playing(), "tnz_wait");
    // Releasing drops the interpreter at once. The exercise object itself is still deleted by
    // TearDown.
    gameplay->Release();
    EXPECT_EQ(gameplay->mInterpreter, nullptr);
}

TEST_F(RecognizerTest, GesturesLeftForEightSecondsAreGivenUp)
{
    // Only "Rise" has a model: the other gestures can only be given up.
    Start({{"Fall", "Rise", "Fall"}, {"Fall"}}, 60.0f);
    // 75 frames are 7.5 s: past the 6 s of the urging, short of the 8 s of giving up. The 10
    // frames that follow bring it to 8.5 s.
    Frames(75);
    EXPECT_EQ(gameplay->mCurrentMotion, 0);
    EXPECT_TRUE(gameplay->mMotionPrompter.IsBlinking()) << "urged after 6 s";
    Frames(10);
    EXPECT_EQ(gameplay->mCurrentMotion, 1);
    EXPECT_FALSE(gameplay->mMotionPrompter.IsBlinking());

    // The second gesture recognised is enough for the sequence, whose third is given up.
    Swing();
    Frame();
    EXPECT_EQ(gameplay->mCurrentMotion, 2);
    // The last "Fall" has no model, so this waits out its 8 s. The three gestures given up take
    // about 24 s together, well within the 60 s phase.
    ASSERT_TRUE(Until([&] { return gameplay->mState == RECOGNIZER_STATE_SEQUENCE_RESULT; }));
    EXPECT_EQ(Playing(), "dance");
    ASSERT_TRUE(Until([&] { return gameplay->mState == RECOGNIZER_STATE_POSE; }));

    // Nothing recognised: the dancer stumbles and only the target grows.
    ASSERT_TRUE(Until([&] { return gameplay->mState == RECOGNIZER_STATE_SEQUENCE_RESULT; }));
    EXPECT_EQ(Playing(), "tnz_spin_fail");
    ASSERT_TRUE(Until([&] { return gameplay->mIsFinished; }));
    EXPECT_EQ(Entry().mTarget, 2u);
    EXPECT_EQ(Entry().mAchieved, 1u);
    // One sequence of two earns Good, where two of two earned Perfect.
    EXPECT_EQ(gameplay->mTextFeedback.mValue, FeedBack_Good);
}

TEST_F(RecognizerTest, ThePosePhaseRunningOutEndsTheExerciseWithTheFullTarget)
{
    // With a phase of 5 s no gesture reaches its 8 s, so only the phase clock can end this
    // exercise.
    Start({{"Fall"}, {"Fall"}, {"Fall"}}, 5.0f);
    // 48 frames are 4.8 s, just inside the phase. The 5 frames allowed next reach 5.3 s and cross
    // its end.
    Frames(48);
    EXPECT_EQ(gameplay->mState, RECOGNIZER_STATE_POSE);
    // No word to wait for: the exercise ends at once.
    EXPECT_TRUE(Until([&] { return gameplay->mIsFinished; }, 5));
    EXPECT_EQ(gameplay->mState, RECOGNIZER_STATE_END);
    // The sequences never reached count as missed: the target jumps to all 3, though none was
    // finished.
    EXPECT_EQ(Entry().mTarget, 3u);
    EXPECT_EQ(Entry().mAchieved, 0u);
    EXPECT_TRUE(gameplay->mTextFeedback.mFinished);
}

TEST_F(RecognizerTest, TheFinesseAbilityHoldsTheCountdownAndThePhaseClockButNotTheGesture)
{
    Start({{"Fall"}}, 5.0f);
    Frames(10);
    session->mFinesseActive = true;
    // One frame lets the exercise notice the ability and hold its clocks before their times are
    // read.
    Frame();
    const float countdown = gameplay->mCountDown.mTimer.GetTime();
    const float phase = gameplay->mPhaseTimer.GetTime();
    const float motion = gameplay->mMotionTimer.GetTime();
    Frames(30);
    EXPECT_FLOAT_EQ(gameplay->mCountDown.mTimer.GetTime(), countdown);
    EXPECT_FLOAT_EQ(gameplay->mPhaseTimer.GetTime(), phase);
    // The gesture clock runs on for the full 30 frames, 3.0 s, staying below the 6 s at which the
    // player is urged.
    EXPECT_NEAR(gameplay->mMotionTimer.GetTime(), motion + 3.0f, 0.01f);
    EXPECT_EQ(gameplay->mState, RECOGNIZER_STATE_POSE) << "the 5 s of the pose phase stand still";

    session->mFinesseActive = false;
    Frames(2);
    EXPECT_GT(gameplay->mCountDown.mTimer.GetTime(), countdown);
    EXPECT_GT(gameplay->mPhaseTimer.GetTime(), phase);
    EXPECT_FALSE(gameplay->mPausedForAbility);
}

TEST_F(RecognizerTest, TheDotsPhaseAwardsTheWordOfTheFigureTracedFirst)
{
    // Added to the usual keys, these put a dots phase of 3 s before the poses.
    const tkeys dots = {{"Recognizer1_ProcessDotsPhase", "1"},
                        {"Recognizer1_DotsPhaseDuration", "3"},
                        {"Recognizer1_TracingCoupleID", "0"}};
    struct
    {
        const char* name;
        bool first, second;
        HSGamePlayRecognizer::DotsResult result;
        FeedBackValue word;
    } cases[] = {
        {"first figure", true, false, HSGamePlayRecognizer::DOTS_FIRST_WON, FeedBack_Discipline},
        {"second figure", false, true, HSGamePlayRecognizer::DOTS_SECOND_WON, FeedBack_Finesse},
        {"neither", false, false, HSGamePlayRecognizer::DOTS_NONE, FeedBack_None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds its own exercise. The pointers are cleared because Start may stop
        // before it assigns them again, and TearDown would then delete the old objects twice.
        delete gameplay;
        gameplay = nullptr;
        delete node;
        node = nullptr;
        Start({{"Rise"}}, 60.0f, dots);
        ASSERT_EQ(gameplay->mState, RECOGNIZER_STATE_DOTS);
        EXPECT_TRUE(gameplay->mAbilityClock);
        Frames(5);
        // The outcome is set by hand 0.5 s into the phase instead of being traced with the
        // pointer. With neither figure won, the wait below lasts until the 3 s are over.
        gameplay->mFirstFigure.mWon = c.first;
        gameplay->mSecondFigure.mWon = c.second;
        ASSERT_TRUE(Until([&] { return gameplay->mState == RECOGNIZER_STATE_DOTS_RESULT; }));
        EXPECT_EQ(gameplay->mDotsResult, c.result);
        EXPECT_EQ(gameplay->mTextFeedback.mValue, c.word);
        // Figures are marked failed only when nobody won: a single winner leaves the other one
        // unmarked.
        EXPECT_EQ(gameplay->mFirstFigure.mFailed, c.result == HSGamePlayRecognizer::DOTS_NONE);
        EXPECT_EQ(gameplay->mSecondFigure.mFailed, c.result == HSGamePlayRecognizer::DOTS_NONE);
        ASSERT_TRUE(Until([&] { return gameplay->mState == RECOGNIZER_STATE_POSE; }));
        EXPECT_TRUE(gameplay->mFirstFigure.mFinished && gameplay->mSecondFigure.mFinished);
    }
}

TEST_F(RecognizerTest, RefusesOtherNodesAndSessionsWithoutDancer)
{
    List({{"Rise"}});
    Session(Keys({{"Rise"}}, 10.0f));
    zt_tfield* field = HFUtils::CreateFieldFromFile("session.cfg");
    node = new HSGamePlayNodeRecognizer;
    ASSERT_EQ(node->Init(field, 1), 1);
    zt_field_free(field);

    HSGamePlayNodeSpin spin;
    // The type is set by hand because this node is never initialised from a field. It is refused
    // for being of another kind.
    spin.mType = GAMEPLAY_SPIN;
    HSGamePlayNodeRecognizer empty;
    // This one has the right type but was never read from a field, so it holds no sequences to
    // perform.
    empty.mType = GAMEPLAY_RECOGNIZER;
    // The casts give both pointers one type, which the braced list needs.
    for (HSGamePlayNodeBase* refused : {static_cast<HSGamePlayNodeBase*>(&spin), static_cast<HSGamePlayNodeBase*>(&empty)}) {
        HSGamePlayRecognizer recognizer;
        EXPECT_EQ(recognizer.Init(refused), 0);
    }

    HSTanzelineEntity* dancer = session->mTanzeline;
    session->mTanzeline = nullptr;
    HSGamePlayRecognizer recognizer;
    EXPECT_EQ(recognizer.Init(node), 0);
    // The same exercise is tried again with the dancer back: a refusal must not spoil a later
    // Init. Putting the dancer back also hands the session over complete to TearDown.
    session->mTanzeline = dancer;
    EXPECT_EQ(recognizer.Init(node), 1);
}

TEST_F(RecognizerTest, TheSessionPlaysFinessePoseNodesWithThisExercise)
{
    List({{"Rise"}});
    tkeys keys = Keys({{"Rise"}}, 10.0f);
    // The session needs the number of its nodes besides the keys of node 1.
    keys.insert(keys.begin(), {"GamePlayCount", "1"});
    Session(keys);
    zt_tfield* field = HFUtils::CreateFieldFromFile("session.cfg");
    // Here the session makes both node and exercise, so the fixture's own pointers stay null.
    session->CreateGamePlayNodes(field);
    zt_field_free(field);
    session->LoadNextGamePlayNode();
    // The cast gives null both for another kind of gameplay and for none at all, so either fails
    // the check.
    EXPECT_NE(dynamic_cast<HSGamePlayRecognizer*>(session->mCurrentGamePlay), nullptr);
}

} // namespace
