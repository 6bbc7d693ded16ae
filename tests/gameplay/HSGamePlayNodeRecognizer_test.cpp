// The finesse-pose node: its phases and sequences read from a session file and the shared
// sequence list, the tracing figures of a couple, the nodes it refuses, and how a sequence copies.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/gameplay/HSGamePlayNodeRecognizer.hpp"
#include "tests/gameplay/zt_sessionfile.hpp"

namespace {

// Feeds the finesse-pose node with two files and checks what Init makes of them. The session file
// gives the phases, the number of sequences and their ids; the shared list under config/WiiMotion
// gives the animation and gestures for each id. The node() helper writes and loads the first file
// into field, sequencelist() writes the second, and both must run before Init for a test that
// wants gestures. Later tests change one key at a time or leave the list out, and the last one
// copies a sequence without any file.
class HSGamePlayNodeRecognizerTest : public ZtSessionTest
{
protected:
    void SetUp() override
    {
        ZtSessionTest::SetUp();
        // sequencelist() writes into this folder, so it must exist first. The list itself is not
        // written here, which lets a test run without one.
        std::filesystem::create_directories(disc.path() + "/config/WiiMotion");
    }

    // Node 3 with the keys after its prefix ("_SuccessCount", ...).
    zt_tfield* node(const zt_sessionkeys& keys)
    {
        zt_sessionkeys all = {{"GamePlay3", "Recognizer"}, {"GamePlay3_InitTime", "12"}};
        // The key "_SuccessCount" becomes "Recognizer3_SuccessCount", matching the node number 3
        // that the tests pass to Init.
        for (const auto& [key, value] : keys)
            all.push_back({"Recognizer3" + key, value});
        return session(all);
    }

    void sequencelist(const zt_sessionkeys& keys) { disc.write("config/WiiMotion/sequence_list.cfg", fieldtext(keys)); }

    // The gestures of a sequence, all three slots.
    static std::vector<std::string> motions(const RecognizerMotionSequence& sequence)
    {
        // Reads every slot and not just the counted ones, so that a gesture left behind an end of
        // sequence is noticed.
        std::vector<std::string> names;
        for (zt_string motion : sequence.mMotions)
            names.push_back(motion.getstrbuffer());
        return names;
    }

    // The number in a key is the place in the exercise, and the value is the id in the shared
    // list: the first sequence played is number 4, the second number 7.
    const zt_sessionkeys twoSequences = {
        {"_WiiMotionPhaseDuration", "20"}, {"_SuccessCount", "2"}, {"_Sequence1_Id", "4"}, {"_Sequence2_Id", "7"}};
    // Both entries disagree with their counts or slots on purpose: sequence 4 counts two gestures
    // but lists three, and sequence 7 counts five where a sequence has room for three.
    const zt_sessionkeys list = {{"Sequence4_AnimName", "Pose_Arabesque"},
                                 {"Sequence4_MotionCount", "2"},
                                 {"Sequence4_Motion1", "Up"},
                                 {"Sequence4_Motion2", "Circle"},
                                 {"Sequence4_Motion3", "Ignored"},
                                 {"Sequence7_AnimName", "Pose_Plie"},
                                 {"Sequence7_MotionCount", "5"},
                                 {"Sequence7_Motion1", "Left"},
                                 {"Sequence7_Motion2", "Right"},
                                 {"Sequence7_Motion3", "Down"},
                                 {"Sequence7_Motion4", "Up"},
                                 {"Sequence7_Motion5", "Up"}};
};

TEST_F(HSGamePlayNodeRecognizerTest, SequencesInExerciseOrderWithTheDotsPhase)
{
    sequencelist(list);
    // The keys of the dots phase are added to those of the playable node, which stay as they are.
    node(twoSequences +
         zt_sessionkeys{{"_ProcessDotsPhase", "1"}, {"_DotsPhaseDuration", "6.5"}, {"_TracingCoupleID", "3"}});
    HSGamePlayNodeRecognizer recognizer;
    ASSERT_EQ(recognizer.Init(field, 3), 1);
    EXPECT_EQ(recognizer.mType, GAMEPLAY_RECOGNIZER);
    EXPECT_EQ(recognizer.mInitTime, 12.0f);
    EXPECT_EQ(recognizer.mMotionPhaseDuration, 20.0f);
    EXPECT_EQ(recognizer.mSuccessCount, 2);
    EXPECT_TRUE(recognizer.mProcessDotsPhase);
    EXPECT_EQ(recognizer.mDotsPhaseDuration, 6.5f);
    // Couple 3 stands for figures 2 x 3 = 6 and 6 + 1 = 7.
    EXPECT_EQ(recognizer.mFirstFigure, 6);
    EXPECT_EQ(recognizer.mSecondFigure, 7);
    // Must stop the test on failure, because both sequences are taken by reference below.
    ASSERT_EQ(recognizer.mSequences.size(), 2u);
    const RecognizerMotionSequence& first = recognizer.mSequences[0];
    EXPECT_EQ(first.mMotionCount, 2);
    // The third gesture in the list lies beyond the count of 2, so it is not read and its slot
    // keeps the filler "no_motion".
    EXPECT_EQ(motions(first), (std::vector<std::string>{"Up", "Circle", "no_motion"}));
    EXPECT_TRUE(first.mAnimationName == "Pose_Arabesque");
    // Five gestures do not fit: the first three are kept, in order.
    const RecognizerMotionSequence& second = recognizer.mSequences[1];
    // The count is lowered from 5 to 3 along with the gestures, so it can be used as a bound on
    // the slots.
    EXPECT_EQ(second.mMotionCount, 3);
    EXPECT_EQ(motions(second), (std::vector<std::string>{"Left", "Right", "Down"}));
    EXPECT_TRUE(second.mAnimationName == "Pose_Plie");
    EXPECT_TRUE(output().messagebox.empty());
}

TEST_F(HSGamePlayNodeRecognizerTest, WithoutTheDotsPhaseThePosesStartAtOnce)
{
    sequencelist(list);
    // Only the value 1 turns the phase on; an empty value, 0 and even 2 leave it off.
    for (const char* value : {"", "0", "2"}) {
        SCOPED_TRACE(value);
        // The duration and the couple are still in the file, so the zero and the missing figures
        // below show that they are ignored when the phase is off.
        node(twoSequences +
             zt_sessionkeys{{"_ProcessDotsPhase", value}, {"_DotsPhaseDuration", "6.5"}, {"_TracingCoupleID", "3"}});
        HSGamePlayNodeRecognizer recognizer;
        ASSERT_EQ(recognizer.Init(field, 3), 1);
        EXPECT_FALSE(recognizer.mProcessDotsPhase);
        EXPECT_EQ(recognizer.mDotsPhaseDuration, 0.0f);
        EXPECT_EQ(recognizer.mFirstFigure, HSGamePlayNodeRecognizer::kNoFigure);
        EXPECT_EQ(recognizer.mSecondFigure, HSGamePlayNodeRecognizer::kNoFigure);
    }
}

TEST_F(HSGamePlayNodeRecognizerTest, FiguresOfACouple)
{
    const struct
    {
        // Couple 4 is the last one accepted and gives 2 x 4 = 8 and 9. A negative id, 5 and a very
        // large id all give -1 for both figures, so no figure outside 0 to 9 comes out.
        int couple, first, second;
    } cases[] = {{0, 0, 1}, {4, 8, 9}, {-1, -1, -1}, {5, -1, -1}, {1000000000, -1, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.couple);
        HSGamePlayNodeRecognizer recognizer;
        recognizer.SetDotsPatternsFromCoupleID(c.couple);
        EXPECT_EQ(recognizer.mFirstFigure, c.first);
        EXPECT_EQ(recognizer.mSecondFigure, c.second);
    }
}

TEST_F(HSGamePlayNodeRecognizerTest, RefusedNodes)
{
    // The list is complete, so a refusal can only come from the changed key of the node.
    sequencelist(list);
    const struct
    {
        const char* what;
        zt_sessionkeys changes;
    } cases[] = {
        {"no pose time", {{"_WiiMotionPhaseDuration", "0"}}},
        {"a missing pose time", {{"_WiiMotionPhaseDuration", ""}}},
        {"a negative pose time", {{"_WiiMotionPhaseDuration", "-3"}}},
        {"no sequence", {{"_SuccessCount", "0"}}},
        {"a missing count", {{"_SuccessCount", ""}}},
        {"a negative count", {{"_SuccessCount", "-2"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case changes one key of a node that is otherwise playable, which ties the refusal
        // to that key.
        node(with(twoSequences, c.changes));
        HSGamePlayNodeRecognizer recognizer;
        EXPECT_EQ(recognizer.Init(field, 3), 0);
        // A refused node is left without sequences, not with some of them read.
        EXPECT_TRUE(recognizer.mSequences.empty());
    }
    // The kind is misspelt while the other keys have the right prefix and usable values, so the
    // kind alone causes the refusal.
    session(
        {{"GamePlay3", "Recogniser"}, {"Recognizer3_WiiMotionPhaseDuration", "20"}, {"Recognizer3_SuccessCount", "1"}});
    HSGamePlayNodeRecognizer misspelt;
    EXPECT_EQ(misspelt.Init(field, 3), 0);
}

// A missing list, an unknown sequence or a negative count give sequences without gestures; the
// node stays playable and the gameplay shows no gesture for them.
TEST_F(HSGamePlayNodeRecognizerTest, SequencesWithoutGestures)
{
    // No list has been written in this test, so the ids 4 and 7 cannot be looked up.
    node(twoSequences);
    HSGamePlayNodeRecognizer unlisted;
    ASSERT_EQ(unlisted.Init(field, 3), 1);
    EXPECT_EQ(lastmessage(), "File './config/WiiMotion/sequence_list.cfg' not found.");
    // The number of sequences follows the session file and not the list: both entries exist, with
    // a count of 0.
    ASSERT_EQ(unlisted.mSequences.size(), 2u);
    for (const RecognizerMotionSequence& sequence : unlisted.mSequences) {
        EXPECT_EQ(sequence.mMotionCount, 0);
        EXPECT_EQ(motions(sequence), (std::vector<std::string>(3, "no_motion")));
        EXPECT_EQ(sequence.mAnimationName.getsize(), 0);
    }
    // The first sequence finds its entry, but the count of -2 is taken as 0, so the gesture listed
    // there is not used.
    sequencelist({{"Sequence4_MotionCount", "-2"}, {"Sequence4_Motion1", "Up"}});
    // Id 99 has no entry in the list, which makes the second sequence the unknown one.
    node(with(twoSequences, {{"_Sequence2_Id", "99"}}));
    HSGamePlayNodeRecognizer unknown;
    ASSERT_EQ(unknown.Init(field, 3), 1);
    ASSERT_EQ(unknown.mSequences.size(), 2u);
    for (const RecognizerMotionSequence& sequence : unknown.mSequences) {
        EXPECT_EQ(sequence.mMotionCount, 0);
        EXPECT_EQ(motions(sequence), (std::vector<std::string>(3, "no_motion")));
    }
}

// A copy holds only the gestures its count names, even from a sequence whose other slots were
// written or whose count does not fit the slots.
TEST_F(HSGamePlayNodeRecognizerTest, ACopyHoldsTheCountedGestures)
{
    RecognizerMotionSequence source;
    source.mMotionCount = 1;
    source.mMotions[0] = "Up";
    // Written behind the count of 1, so a copy that took all three slots would carry these over.
    source.mMotions[1] = "Stale";
    source.mMotions[2] = "Stale";
    source.mAnimationName = "Pose";
    RecognizerMotionSequence copy(source);
    EXPECT_EQ(copy.mMotionCount, 1);
    EXPECT_EQ(motions(copy), (std::vector<std::string>{"Up", "no_motion", "no_motion"}));
    EXPECT_TRUE(copy.mAnimationName == "Pose");
    // With a count above the three slots the copy is limited to 3. The slots marked "Stale" now
    // lie within the count and are copied as well.
    source.mMotionCount = 9;
    RecognizerMotionSequence assigned;
    // The assignment is checked apart from the copy constructor, since the two are separate
    // functions that must follow the same rule.
    assigned = source;
    EXPECT_EQ(assigned.mMotionCount, 3);
    EXPECT_EQ(motions(assigned), (std::vector<std::string>{"Up", "Stale", "Stale"}));
    source.mMotionCount = -1;
    // The target still holds three gestures from the assignment before. A count of -1 becomes 0,
    // and the old gestures must be replaced by the filler rather than left in place.
    assigned = source;
    EXPECT_EQ(assigned.mMotionCount, 0);
    EXPECT_EQ(motions(assigned), (std::vector<std::string>(3, "no_motion")));
}

} // namespace
