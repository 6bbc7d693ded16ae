// The rhythm node: its node keys and their refusals, the notes with their readers and
// refusals, the random draws by the file's ratios, and the order of the notes by spawn time.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/zt_sys.hpp"
#include "game/gameplay/HSGamePlayNodeRhythm.hpp"
#include "tests/gameplay/zt_sessionfile.hpp"

namespace {

// A test builds a key list from basekeys and notekeys, hands it to the fixture's session, and runs
// Init on a fresh node with the fixture's field, so the session has to be written before Init is
// called. The results are then read straight from the node's members, its mNoteDescs, or the last
// message the fixture recorded. Refusals come at two levels: a bad node key makes Init return 0,
// while a bad note key leaves out that note and Init still returns 1. The random tests steer the
// draws with ratios, either by giving one value the whole share or by fixing the seed and
// counting.
typedef HSGamePlayNodeRhythm::HSRhythmNodeNoteDesc tnote;

// The keys a main rhythm needs besides its notes: names and ratio groups that add up to 1.
zt_sessionkeys basekeys(int notes)
{
    // With one member of each ratio group at 1.0 and the others absent, the sums come out at 1 as
    // they stand. A test that raises another member has to lower the one set here in the same
    // change, or Init refuses the node.
    return {{"MainRhythm_Note_Count", std::to_string(notes)},
            {"MainRhythm_AnimName", "tnz_dance1"},
            {"MainRhythm_PathName", "path_dance1"},
            {"MainRhythm_TrajectoryType_Straight", "1.0"},
            {"MainRhythm_FinalPos_Middle", "1.0"},
            {"MainRhythm_NoteDuration_Noire", "1.0"},
            {"MainRhythm_SpawningPos_Left", "1.0"},
            {"MainRhythm_NoteType_Classical", "1.0"}};
}

// Keys of note i: a classic quarter note from the left landing in the middle.
zt_sessionkeys notekeys(int i, const std::string& hit, const zt_sessionkeys& changes = {})
{
    // Notes are numbered from 1 in the keys, so i = 1 gives the prefix MainRhythm_Note1, while the
    // same note is read back from index 0 of mNoteDescs.
    const std::string q = "MainRhythm_Note" + std::to_string(i);
    // A map, so that a change replaces its default instead of adding a second key of the same
    // name. With a hit time of 10 these defaults give a spawn time of 4, because a quarter note
    // spawns 6 s before its hit.
    std::map<std::string, std::string> keys = {{"_FinalZone", "Middle"},      {"_SpawningPos", "Left"},
                                               {"_DurationType", "Noire"},    {"_Type", "Classic"},
                                               {"_TrajectoryType", "FadeIn"}, {"_PerfectHitTime", hit}};
    // Changes are applied after the defaults and win over them, the hit argument included: a
    // change of _PerfectHitTime to 5.5 overrides a hit of "10". An empty value blanks a default,
    // and a suffix without a default, such as _Form, is added.
    for (const auto& [key, value] : changes)
        keys[key] = value;
    // The map hands its keys out in alphabetical order, so a note's keys reach the session in that
    // order and not in the order written above.
    zt_sessionkeys result;
    for (const auto& [key, value] : keys)
        result.push_back({q + key, value});
    return result;
}

class HSGamePlayNodeRhythmTest : public ZtSessionTest
{};

TEST_F(HSGamePlayNodeRhythmTest, TheMainRhythmKeys)
{
    // The classical ratio goes down to 0.5 to make room for the exploding one: 0.5 + 0.5 + 0 still
    // adds up to 1. Left at the 1.0 of basekeys, the sum would be 1.5 and Init would refuse the
    // node.
    session(with(basekeys(0), {{"MainRhythm_Sound", "music_show1"},
                               {"MainRhythm_FollowedCameraPosX", "5"},
                               {"MainRhythm_NoteType_Classical", "0.5"},
                               {"MainRhythm_NoteType_Exploding", "0.5"},
                               {"MainRhythm_NoteType_Tracing", "0"},
                               {"MainRhythm_AllNoteType_Random", "1"}}));
    HSGamePlayNodeRhythm node;
    // Read before Init on purpose: a node that has not been initialised still answers with a name,
    // and the same getter gives the session's name further down.
    EXPECT_STREQ(node.GetAnimName().getstrbuffer(), "Invalid");
    ASSERT_EQ(node.Init(field), 1);
    EXPECT_EQ(node.mType, GAMEPLAY_RHYTHM);
    EXPECT_FALSE(node.mPointerEmitter);
    // The main rhythm is initialised without an index and its session holds no init time, which
    // leaves -1. A node of the list gets its time from its GamePlay entry, as the next test shows.
    EXPECT_EQ(node.mInitTime, -1.0f);
    EXPECT_STREQ(node.GetAnimName().getstrbuffer(), "tnz_dance1");
    EXPECT_STREQ(node.mPathName.getstrbuffer(), "path_dance1");
    EXPECT_STREQ(node.mSoundName.getstrbuffer(), "music_show1");
    // A camera position left at zero takes the usual one; one given in part is kept as given.
    EXPECT_EQ(node.mInitialCameraPosition.x, 0.0f);
    EXPECT_EQ(node.mInitialCameraPosition.y, -350.0f);
    EXPECT_EQ(node.mInitialCameraPosition.z, -2500.0f);
    EXPECT_EQ(node.mFollowedCameraPosition.x, 5.0f);
    EXPECT_EQ(node.mFollowedCameraPosition.y, 0.0f);
    EXPECT_EQ(node.mAllNoteTypeRandom, 1);
    EXPECT_EQ(node.mNoteTypeRatioClassical, 0.5f);
    EXPECT_EQ(node.mNoteTypeRatioExploding, 0.5f);
    EXPECT_EQ(node.mNoteTypeRatioTracing, 0.0f);
    EXPECT_EQ(node.mSpawningRatioLeft, 1.0f);
    EXPECT_TRUE(output().messagebox.empty());
}

TEST_F(HSGamePlayNodeRhythmTest, ARhythmNodeOfTheListReadsItsOwnPrefixAndMusic)
{
    // The GamePlay2 entry gives the kind, here in lower case, and the init time. Its sound key is
    // a decoy: the music has to come from Rhythm2_Sound, so a reader using the wrong prefix would
    // return "ignored".
    zt_sessionkeys keys = {{"GamePlay2", "rhythm"}, {"GamePlay2_InitTime", "4"}, {"GamePlay2_Sound", "ignored"}};
    // Swaps the prefix and keeps the rest of the key, underscore included: MainRhythm_AnimName
    // becomes Rhythm2_AnimName.
    for (const auto& [key, value] : basekeys(0))
        keys.push_back({"Rhythm2" + key.substr(std::string("MainRhythm").size()), value});
    keys.push_back({"Rhythm2_Sound", "music_node"});
    session(keys);
    HSGamePlayNodeRhythm node;
    ASSERT_EQ(node.Init(field, 2), 1);
    EXPECT_EQ(node.mInitTime, 4.0f);
    EXPECT_STREQ(node.mSoundName.getstrbuffer(), "music_node");
    // Just the kind changes and the Rhythm2 keys stay valid, so the refusal can come from nothing
    // but the misspelt word.
    session(with(keys, {{"GamePlay2", "Rythm"}}));
    HSGamePlayNodeRhythm misspelt;
    EXPECT_EQ(misspelt.Init(field, 2), 0);
}

TEST_F(HSGamePlayNodeRhythmTest, InvalidNodeKeysRefuseTheNode)
{
    // A case starts from keys that Init accepts and breaks one thing, so the message names the
    // check that fired. The ratio cases miss 1 from both sides: 0.5 + 0.4 = 0.9 is too low, 1.0 +
    // 0.5 too high, and 1.0 + 0.002 shows that the tolerance is smaller than 0.002. A left ratio
    // of 100 is refused because ratios are fractions, not percentages.
    const struct
    {
        zt_sessionkeys changes;
        // An empty string means that the node is refused without a message, as for the trajectory
        // switch of -1.
        const char* message;
    } cases[] = {
        {{{"MainRhythm_Note_Count", "-1"}}, "Note count inside MainRhythm is invalid!"},
        {{{"MainRhythm_AnimName", ""}}, "Anim name for rhythm sequence is invalid for MainRhythm"},
        {{{"MainRhythm_PathName", ""}}, "Path name for rhythm sequence is invalid for MainRhythm"},
        {{{"MainRhythm_AllSpawningPos_Random", "-1"}}, "Random spawning value invalid for MainRhythm"},
        {{{"MainRhythm_AllFinalPos_Random", "-1"}}, "Random final pos value is invalid for MainRhythm"},
        {{{"MainRhythm_AllNoteDuration_Random", "-1"}}, "Random note duration value is invalid for MainRhythm"},
        {{{"MainRhythm_AllNoteType_Random", "-1"}}, "Random note type value is invalid for MainRhythm"},
        {{{"MainRhythm_AllTrajectoryType_Random", "-1"}}, ""},
        {{{"MainRhythm_NoteType_Classical", "0.5"}, {"MainRhythm_NoteType_Exploding", "0.4"}},
         "The sum of note type ratio is not equal to 100% for MainRhythm"},
        {{{"MainRhythm_TrajectoryType_Straight", "0"}},
         "The sum of trajectory type ratio is not equal to 100% for MainRhythm"},
        {{{"MainRhythm_FinalPos_Edge", "0.5"}}, "The sum of final position ratio is not equal to 100% for MainRhythm"},
        {{{"MainRhythm_NoteDuration_Croche", "0.002"}},
         "The sum of note duration ratio is not equal to 100% for MainRhythm"},
        {{{"MainRhythm_SpawningPos_Left", "100"}}, "The sum of spawning pos ratio is not equal to 100% for MainRhythm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // The session is rebuilt for each case so that changes do not pile up. The silent case
        // comes after ones that report something, so a message left over from an earlier case
        // would make it fail.
        session(with(basekeys(0), c.changes));
        HSGamePlayNodeRhythm node;
        EXPECT_EQ(node.Init(field), 0);
        EXPECT_EQ(lastmessage(), c.message);
    }
}

// One note read from its keys: what the record holds, or the message that left it out.
TEST_F(HSGamePlayNodeRhythmTest, EachNoteKeyAndItsRefusals)
{
    // The kept notes come first and show the three spawn windows: a quarter note spawns 6 s before
    // its hit (10 to 4), a croche 5 s (10 to 5) and a double-croche 4 s (5.5 to 1.5). The quarter
    // note hit at 5.5 would spawn at -0.5 and is left out. The grid cases mark the limits: cell 6,
    // 4 is accepted and column 7 is not.
    const struct
    {
        const char* what;
        zt_sessionkeys changes;
        const char* message; // null: the note is kept
        // Filled by position, so the numbers follow the order in which the record declares its
        // members: side, section, trajectory, type, duration, hit time, spawn time, final cell,
        // twirl centre, tracing form and side, end chain, last cell, tracing duration. Reordering
        // the record's members shifts the meaning of these rows, sometimes without a compile
        // error.
        tnote expected;
    } cases[] = {
        {"a double-croche spawns 4 s before its hit",
         {{"_DurationType", "DoubleCroche"}, {"_PerfectHitTime", "5.5"}},
         nullptr,
         {4, 1, 1, 1, 3, 5.5f, 1.5f, 0, 0, 0, 0, 0, 0, true, 0, 0, 0.0f}},
        {"words in any case",
         {{"_DurationType", "croche"},
          {"_SpawningPos", "bottomright"},
          {"_Type", "EXPLODING"},
          {"_FinalZone", "farmiddle"},
          {"_TrajectoryType", "deadleaf"}},
         nullptr,
         {8, 2, 3, 2, 2, 10.0f, 5.0f, 0, 0, 0, 0, 0, 0, true, 0, 0, 0.0f}},
        {"a grid cell",
         {{"_FinalZone", ""}, {"_FinalXGridPos", "6"}, {"_FinalYGridPos", "4"}},
         nullptr,
         {4, 5, 1, 1, 1, 10.0f, 4.0f, 6, 4, 0, 0, 0, 0, true, 0, 0, 0.0f}},
        {"an inverted twirl reads its centre",
         {{"_TrajectoryType", "InvertTwirl"}, {"_TwirlCenterXGrid", "3"}, {"_TwirlCenterYGrid", "2"}},
         nullptr,
         {4, 1, 5, 1, 1, 10.0f, 4.0f, 0, 0, 3, 2, 0, 0, true, 0, 0, 0.0f}},
        {"a tracing note",
         {{"_Type", "Tracing"},
          {"_Form", "Bubble"},
          {"_Side", "Bottom"},
          {"_EndChain", "false"},
          {"_FinalNoteXGridPos", "2"},
          {"_FinalNoteYGridPos", "3"},
          {"_Duration", "2.5"}},
         nullptr,
         {4, 5, 1, 3, 1, 10.0f, 4.0f, 0, 0, 0, 0, 3, 1, false, 2, 3, 2.5f}},
        {"a tracing note without side, chain or duration",
         {{"_Type", "Tracing"}, {"_Form", "Mountain"}, {"_FinalNoteXGridPos", "0"}, {"_FinalNoteYGridPos", "0"}},
         nullptr,
         {4, 5, 1, 3, 1, 10.0f, 4.0f, 0, 0, 0, 0, 2, 0, true, 0, 0, -1.0f}},
        {"a quarter note hit at 5.5 s",
         {{"_PerfectHitTime", "5.5"}},
         "Hit time is too short for this note: MainRhythm_Note1. The evaluated spawning time is: -0.50000",
         {}},
        {"no hit time", {{"_PerfectHitTime", "0"}}, "Invalid perfect hit time (0 sec) for MainRhythm_Note1", {}},
        {"an unknown zone", {{"_FinalZone", "Centre"}}, "Invalid section for note: MainRhythm_Note1", {}},
        {"a cell outside the grid",
         {{"_FinalZone", ""}, {"_FinalXGridPos", "7"}, {"_FinalYGridPos", "0"}},
         "Invalid grid position for: MainRhythm_Note1",
         {}},
        {"half a cell",
         {{"_FinalZone", ""}, {"_FinalXGridPos", "1"}},
         "Final section and final grid position aren't defined for: MainRhythm_Note1",
         {}},
        {"no side", {{"_SpawningPos", ""}}, "Invalid spawning pos for note: MainRhythm_Note1", {}},
        {"an unknown side", {{"_SpawningPos", "Up"}}, "Spawning pos not recognized for note: MainRhythm_Note1", {}},
        {"no type", {{"_Type", ""}}, "Invalid note type for note: MainRhythm_Note1", {}},
        {"an unknown type", {{"_Type", "Plain"}}, "Note type not recognized for note: MainRhythm_Note1", {}},
        {"no duration", {{"_DurationType", ""}}, "Invalid note duration for note: MainRhythm_Note1", {}},
        {"an unknown duration",
         {{"_DurationType", "Blanche"}},
         "Note duration not recognized for note: MainRhythm_Note1",
         {}},
        {"no trajectory", {{"_TrajectoryType", ""}}, "Invalid note trajectory for note: MainRhythm_Note1", {}},
        {"an unknown trajectory",
         {{"_TrajectoryType", "Loop"}},
         "Note trajectory not recognized for note: MainRhythm_Note1",
         {}},
        {"a tracing note without form", {{"_Type", "Tracing"}}, "Note type not recognized for note: ", {}},
        {"a tracing note of an unknown form",
         {{"_Type", "Tracing"}, {"_Form", "Spiral"}},
         "Note type not recognized for note: Spiral",
         {}},
        {"an unknown tracing side",
         {{"_Type", "Tracing"}, {"_Form", "Curve"}, {"_Side", "Left"}},
         "Note side not recognized for note: Left",
         {}},
        {"an unknown end chain",
         {{"_Type", "Tracing"}, {"_Form", "Curve"}, {"_EndChain", "Maybe"}},
         "Note endchain not recognized for note: Maybe",
         {}},
        {"a tracing note without its end cell",
         {{"_Type", "Tracing"}, {"_Form", "Curve"}},
         "Final section and final grid position aren't defined for: MainRhythm_Note1",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The hit time of 10 leaves room for the longest window, so a case that does not set its
        // own hit time cannot fail on the spawn time by accident.
        session(basekeys(1) + notekeys(1, "10", c.changes));
        HSGamePlayNodeRhythm node;
        // Asserted for the refused notes as well: Init returns 1 and the note is merely absent
        // from the list.
        ASSERT_EQ(node.Init(field), 1) << "a failing note does not fail the node";
        // A null message turns into an empty string here, so a kept note must also have been read
        // without any complaint.
        EXPECT_EQ(lastmessage(), c.message ? c.message : "");
        // An ASSERT and not an EXPECT, because the first record is read below and does not exist
        // if the note was dropped.
        ASSERT_EQ(node.mNoteDescs.size(), c.message ? 0u : 1u);
        // A refused note has no record to compare, so the empty expected value of those cases is
        // never looked at.
        if (c.message)
            continue;
        const tnote& note = node.mNoteDescs[0];
        const tnote& e = c.expected;
        // The times compare exactly, without a tolerance, because the wholes and halves used in
        // the cases have exact float values.
        EXPECT_EQ(note.mSpawningPos, e.mSpawningPos);
        EXPECT_EQ(note.mFinalSection, e.mFinalSection);
        EXPECT_EQ(note.mTrajectory, e.mTrajectory);
        EXPECT_EQ(note.mNoteType, e.mNoteType);
        EXPECT_EQ(note.mDuration, e.mDuration);
        EXPECT_EQ(note.mPerfectHitTime, e.mPerfectHitTime);
        EXPECT_EQ(note.mSpawnTime, e.mSpawnTime);
        EXPECT_EQ(note.mFinalGridX, e.mFinalGridX);
        EXPECT_EQ(note.mFinalGridY, e.mFinalGridY);
        EXPECT_EQ(note.mTwirlCenterX, e.mTwirlCenterX);
        EXPECT_EQ(note.mTwirlCenterY, e.mTwirlCenterY);
        EXPECT_EQ(note.mTracingForm, e.mTracingForm);
        EXPECT_EQ(note.mTracingSide, e.mTracingSide);
        // True is what a note holds when it does not give the key, tracing or not. The case with
        // "false" is the one that proves the key is read.
        EXPECT_EQ(note.mEndChain, e.mEndChain);
        EXPECT_EQ(note.mFinalLastNoteGridX, e.mFinalLastNoteGridX);
        EXPECT_EQ(note.mFinalLastNoteGridY, e.mFinalLastNoteGridY);
        // A tracing note without a duration holds -1, whereas a note of another type that follows
        // no tracing note holds 0.
        EXPECT_EQ(note.mTracingDuration, e.mTracingDuration);
    }
}

// A note keeps what it does not set from the note before; a failed note is left out and the
// next one is read.
TEST_F(HSGamePlayNodeRhythmTest, NotesCarryOverWhatTheyDoNotSet)
{
    // The hit times rise from 10 to 13 and the notes are all quarter notes, so sorting by spawn
    // time leaves them in file order and the indexes below stay predictable. Note 1 sets the cell
    // 3, 1 that note 2 takes over, and note 3 fails on its type.
    session(basekeys(4) + notekeys(1, "10", {{"_FinalZone", ""}, {"_FinalXGridPos", "3"}, {"_FinalYGridPos", "1"}}) +
            notekeys(2, "11",
                     {{"_Type", "Tracing"},
                      {"_Form", "Reverse"},
                      {"_Side", "Bottom"},
                      {"_FinalNoteXGridPos", "5"},
                      {"_FinalNoteYGridPos", "2"}}) +
            notekeys(3, "12", {{"_Type", "Nothing"}}) + notekeys(4, "13", {{"_Type", "Classic"}}));
    HSGamePlayNodeRhythm node;
    ASSERT_EQ(node.Init(field), 1);
    // Three of the four notes remain. Stopping here when the count is wrong protects the reads of
    // index 1 and 2.
    ASSERT_EQ(node.mNoteDescs.size(), 3u);
    // The tracing note named a zone: it still starts on the cell of the note before.
    const tnote& tracing = node.mNoteDescs[1];
    EXPECT_EQ(tracing.mFinalSection, SECTION_CELL);
    EXPECT_EQ(tracing.mFinalGridX, 3);
    EXPECT_EQ(tracing.mFinalGridY, 1);
    EXPECT_EQ(tracing.mFinalLastNoteGridX, 5);
    // The classic note after it keeps the tracing fields, unused.
    const tnote& classic = node.mNoteDescs[2];
    EXPECT_EQ(classic.mPerfectHitTime, 13.0f);
    EXPECT_EQ(classic.mNoteType, NOTE_CLASSIC);
    EXPECT_EQ(classic.mTracingForm, TRACING_REVERSE);
    EXPECT_EQ(classic.mTracingSide, 1);
    EXPECT_EQ(classic.mFinalLastNoteGridY, 2);
}

// Notes come by spawn time; notes of equal spawn times keep their file order, which each note
// marks here in its twirl centre. Enough notes share each time for a sort that is not stable to
// show it.
TEST_F(HSGamePlayNodeRhythmTest, NotesAreSortedStablyBySpawnTime)
{
    // A multiple of three, so that each of the three spawn times is shared by exactly 20 notes.
    const int count = 60;
    // Indexed by i % 3. With the hit at 9 s, index 0 spawns at 9 - 6 = 3, index 1 at 9 - 5 = 4 and
    // index 2 at 9 - 4 = 5. Note 1 therefore spawns at 4 and note 3 at 3, which means that file
    // order is not yet sorted order.
    const char* durations[] = {"Noire", "Croche", "DoubleCroche"};
    zt_sessionkeys keys = basekeys(count);
    for (int i = 1; i <= count; i++) {
        // One hit time: the three hit windows give spawn times of 3, 4 and 5 s in turn.
        const int kind = i % 3;
        // The inverted twirl is needed for the mark, since it is the trajectory that reads a twirl
        // centre. The marks run up to 60, far past the last column of the landing grid, and the
        // size check below requires that all these notes are kept.
        keys = keys + notekeys(i, "9",
                               {{"_DurationType", durations[kind]},
                                {"_TrajectoryType", "InvertTwirl"},
                                {"_TwirlCenterXGrid", std::to_string(i)}});
    }
    session(keys);
    HSGamePlayNodeRhythm node;
    ASSERT_EQ(node.Init(field), 1);
    ASSERT_EQ(node.mNoteDescs.size(), size_t(count));
    EXPECT_EQ(node.mNoteDescs.front().mSpawnTime, 3.0f);
    EXPECT_EQ(node.mNoteDescs.back().mSpawnTime, 5.0f);
    // Comparing neighbours is enough: if no pair is out of order, the whole list is in order.
    for (int i = 1; i < count; i++) {
        const tnote& a = node.mNoteDescs[i - 1];
        const tnote& b = node.mNoteDescs[i];
        // Between equal spawn times the marks must rise strictly. A sort that is not stable could
        // put note 6 before note 3, both spawning at 3 s, and would be caught here.
        ASSERT_TRUE(a.mSpawnTime < b.mSpawnTime || (a.mSpawnTime == b.mSpawnTime && a.mTwirlCenterX < b.mTwirlCenterX))
            << "notes " << a.mTwirlCenterX << " and " << b.mTwirlCenterX;
    }
}

// A switch for all notes means the note's own key is never read, even a wrong one.
TEST_F(HSGamePlayNodeRhythmTest, AllRandomPropertiesIgnoreTheNotesKeys)
{
    // Giving one value the whole ratio makes a draw certain, so no seed is needed. Corner and
    // double-croche also differ from the usual Middle and Noire, which tells a drawn value from a
    // default one.
    session(with(basekeys(1), {{"MainRhythm_AllNoteType_Random", "1"},
                               {"MainRhythm_AllFinalPos_Random", "1"},
                               {"MainRhythm_AllSpawningPos_Random", "1"},
                               {"MainRhythm_AllNoteDuration_Random", "1"},
                               {"MainRhythm_AllTrajectoryType_Random", "1"},
                               {"MainRhythm_FinalPos_Middle", "0"},
                               {"MainRhythm_FinalPos_Corner", "1"},
                               {"MainRhythm_NoteDuration_Noire", "0"},
                               {"MainRhythm_NoteDuration_DoubleCroche", "1"}}) +
            notekeys(1, "10",
                     {{"_Type", "Bogus"},
                      {"_FinalZone", "Bogus"},
                      {"_SpawningPos", "Bogus"},
                      {"_DurationType", "Bogus"},
                      {"_TrajectoryType", "Bogus"}}));
    HSGamePlayNodeRhythm node;
    ASSERT_EQ(node.Init(field), 1);
    // Any of the "Bogus" words would leave the note out if it were read, so its presence already
    // shows that the five keys were skipped.
    ASSERT_EQ(node.mNoteDescs.size(), 1u);
    EXPECT_EQ(node.mNoteDescs[0].mNoteType, NOTE_CLASSIC);
    EXPECT_EQ(node.mNoteDescs[0].mFinalSection, SECTION_CORNER);
    EXPECT_EQ(node.mNoteDescs[0].mDuration, DURATION_DOUBLECROCHE);
    EXPECT_EQ(node.mNoteDescs[0].mTrajectory, TRAJECTORY_STRAIGHT);
    // The window follows the drawn duration: a double-croche hit at 10 spawns at 10 - 4 = 6. The
    // spawning side is not compared, because even a left ratio of 1 leaves a choice between three
    // positions.
    EXPECT_EQ(node.mNoteDescs[0].mSpawnTime, 6.0f);
    EXPECT_TRUE(output().messagebox.empty());
}

// Many notes drawn with a fixed seed: each value comes about as often as its ratio says, a value
// of ratio 0 and the twirls never, and a side's three positions alike.
TEST_F(HSGamePlayNodeRhythmTest, RandomDrawsFollowTheRatios)
{
    const int count = 1000;
    // The five groups each add up to 1 again. The values that basekeys sets to 1.0 are all lowered
    // here, for example Straight to 0.3 beside FadeIn 0.3 and DeadLeaf 0.4.
    zt_sessionkeys keys = with(basekeys(count), {{"MainRhythm_NoteType_Classical", "0.2"},
                                                 {"MainRhythm_NoteType_Exploding", "0.3"},
                                                 {"MainRhythm_NoteType_Tracing", "0.5"},
                                                 {"MainRhythm_FinalPos_Middle", "0.1"},
                                                 {"MainRhythm_FinalPos_FarMiddle", "0.2"},
                                                 {"MainRhythm_FinalPos_Edge", "0.3"},
                                                 {"MainRhythm_FinalPos_Corner", "0.4"},
                                                 {"MainRhythm_NoteDuration_Noire", "0.6"},
                                                 {"MainRhythm_NoteDuration_Croche", "0.4"},
                                                 {"MainRhythm_SpawningPos_Left", "0.25"},
                                                 {"MainRhythm_SpawningPos_Top", "0.75"},
                                                 {"MainRhythm_TrajectoryType_FadeIn", "0.3"},
                                                 {"MainRhythm_TrajectoryType_Straight", "0.3"},
                                                 {"MainRhythm_TrajectoryType_DeadLeaf", "0.4"},
                                                 {"MainRhythm_AllNoteType_Random", "1"}});
    for (int i = 1; i <= count; i++) {
        const std::string q = "MainRhythm_Note" + std::to_string(i);
        // The type is drawn through the switch for all notes, the other four properties through
        // the word Random in the note's own key, in either case of letters. The form and end cell
        // are given to every note because any of them may be drawn as tracing, and a tracing note
        // without them would be left out. A hit at 30 s leaves a positive spawn time whatever the
        // duration drawn.
        keys.insert(keys.end(), {{q + "_FinalZone", "Random"},
                                 {q + "_SpawningPos", "Random"},
                                 {q + "_DurationType", "Random"},
                                 {q + "_TrajectoryType", "random"},
                                 {q + "_PerfectHitTime", "30"},
                                 {q + "_Form", "Curve"},
                                 {q + "_FinalNoteXGridPos", "1"},
                                 {q + "_FinalNoteYGridPos", "1"}});
    }
    session(keys);
    // The draws happen inside Init, so the seed has to be set before it. A fixed seed makes the
    // counts below the same on each run.
    zt_sys_initrandom(20261214);
    HSGamePlayNodeRhythm node;
    ASSERT_EQ(node.Init(field), 1);
    // All notes must have been kept, since the shares below are worked out from the full count.
    ASSERT_EQ(node.mNoteDescs.size(), size_t(count));
    std::map<int, int> types, durations, trajectories, sides, sections;
    for (const tnote& note : node.mNoteDescs) {
        types[note.mNoteType]++;
        durations[note.mDuration]++;
        trajectories[note.mTrajectory]++;
        sides[note.mSpawningPos]++;
        if (note.mNoteType != NOTE_TRACING) // a tracing note lands on its given cell
            sections[note.mFinalSection]++;
    }
    // The tolerance is 5% of the total, not of the expected number: a share of 0.2 of 1000 notes
    // expects 200 and accepts 151 to 249.
    auto near = [&](int seen, double share, int total) { return std::abs(seen - share * total) < 0.05 * total; };
    EXPECT_TRUE(near(types[NOTE_CLASSIC], 0.2, count) && near(types[NOTE_EXPLODING], 0.3, count) &&
                near(types[NOTE_TRACING], 0.5, count));
    EXPECT_TRUE(near(durations[DURATION_NOIRE], 0.6, count) && near(durations[DURATION_CROCHE], 0.4, count));
    EXPECT_EQ(durations[DURATION_DOUBLECROCHE], 0);
    EXPECT_TRUE(near(trajectories[TRAJECTORY_FADEIN], 0.3, count) &&
                near(trajectories[TRAJECTORY_STRAIGHT], 0.3, count) &&
                near(trajectories[TRAJECTORY_DEADLEAF], 0.4, count));
    EXPECT_EQ(trajectories.size(), 3u) << "no twirl is drawn";
    // Tracing notes are not in the section counts, so the shares are taken of the others, about
    // 500 notes. The tolerance shrinks with them to about 25.
    const int placed = count - types[NOTE_TRACING];
    EXPECT_TRUE(near(sections[SECTION_MIDDLE], 0.1, placed) && near(sections[SECTION_FARMIDDLE], 0.2, placed) &&
                near(sections[SECTION_EDGE], 0.3, placed) && near(sections[SECTION_CORNER], 0.4, placed));
    // Left side: Left, BottomLeft, TopLeft; top side: Top, TopLeft, TopRight.
    EXPECT_EQ(sides.size(), 5u);
    // A side's ratio is split in three: 0.25 / 3 for a left position and 0.75 / 3 = 0.25 for a top
    // one. TopLeft gets both parts, about 333 of 1000 notes, against about 83 for Left.
    EXPECT_TRUE(near(sides[SPAWN_LEFT], 0.25 / 3, count) && near(sides[SPAWN_BOTTOMLEFT], 0.25 / 3, count) &&
                near(sides[SPAWN_TOPLEFT], 0.25 / 3 + 0.25, count) && near(sides[SPAWN_TOP], 0.25, count) &&
                near(sides[SPAWN_TOPRIGHT], 0.25, count));

    // The same seed draws the same session.
    zt_sys_initrandom(20261214);
    // The field still holds the same session, so with the seed set again the second Init has the
    // same input as the first.
    HSGamePlayNodeRhythm again;
    ASSERT_EQ(again.Init(field), 1);
    // Side and type are packed into one number so that a single assertion compares both. The types
    // stay far below 100, so two different pairs cannot give the same number.
    for (int i = 0; i < count; i++)
        ASSERT_EQ(again.mNoteDescs[i].mSpawningPos * 100 + again.mNoteDescs[i].mNoteType,
                  node.mNoteDescs[i].mSpawningPos * 100 + node.mNoteDescs[i].mNoteType);
}

} // namespace
