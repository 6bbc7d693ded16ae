/*
 * Turns the keys of a zt_tfield into a rhythm node's settings and a list of notes sorted by spawn
 * time. Both Init overloads end in LoadFields, which reads the node's texts, cameras, random
 * switches and ratio groups before the notes, because the draws made for a note use those switches
 * and ratios. Each note passes through ReadNote, which settles one property after another in a
 * single record carried from note to note. Words are matched through the tables below, and the
 * SetRandom methods replace a random property by a concrete one. A bad node-level key fails the
 * load, whereas a bad note is only left out.
 */
#include "game/gameplay/HSGamePlayNodeRhythm.hpp"

#include <algorithm>
#include <iterator>

#include "game/framework/HNUtils.hpp"

namespace {
// One entry of a word table. The value is a plain int so that the same lookup serves the enums as
// well as the 0/1 choices.
struct Word
{
    const char* word;
    int value;
};

// SECTION_CELL has no word: it is set by the code once grid coordinates have been read.
constexpr Word kSections[] = {{"Corner", SECTION_CORNER},
                              {"Middle", SECTION_MIDDLE},
                              {"FarMiddle", SECTION_FARMIDDLE},
                              {"Edge", SECTION_EDGE},
                              {"Random", SECTION_RANDOM}};
constexpr Word kSpawningPositions[] = {{"Top", SPAWN_TOP},
                                       {"TopRight", SPAWN_TOPRIGHT},
                                       {"TopLeft", SPAWN_TOPLEFT},
                                       {"Left", SPAWN_LEFT},
                                       {"Right", SPAWN_RIGHT},
                                       {"Bottom", SPAWN_BOTTOM},
                                       {"BottomLeft", SPAWN_BOTTOMLEFT},
                                       {"BottomRight", SPAWN_BOTTOMRIGHT},
                                       {"Random", SPAWN_RANDOM}};
// "Random" is accepted as a word here, but ReadNote replaces NOTE_RANDOM by a drawn type before
// the note is stored.
constexpr Word kNoteTypes[] = {
    {"Classic", NOTE_CLASSIC}, {"Exploding", NOTE_EXPLODING}, {"Tracing", NOTE_TRACING}, {"Random", NOTE_RANDOM}};
constexpr Word kDurations[] = {{"Noire", DURATION_NOIRE},
                               {"Croche", DURATION_CROCHE},
                               {"DoubleCroche", DURATION_DOUBLECROCHE},
                               {"Random", DURATION_RANDOM}};
// Naming a twirl here is the one way for a note to get it, since the draw does not offer them.
constexpr Word kTrajectories[] = {{"FadeIn", TRAJECTORY_FADEIN},           {"Straight", TRAJECTORY_STRAIGHT},
                                  {"DeadLeaf", TRAJECTORY_DEADLEAF},       {"StraightTwirl", TRAJECTORY_STRAIGHTTWIRL},
                                  {"InvertTwirl", TRAJECTORY_INVERTTWIRL}, {"Random", TRAJECTORY_RANDOM}};
constexpr Word kTracingForms[] = {
    {"Curve", TRACING_CURVE}, {"Reverse", TRACING_REVERSE}, {"Mountain", TRACING_MOUNTAIN}, {"Bubble", TRACING_BUBBLE}};
// The values are those of mTracingSide, which has no enum of its own.
constexpr Word kTracingSides[] = {{"Top", 0}, {"Bottom", 1}};
constexpr Word kEndChains[] = {{"True", 1}, {"False", 0}};

// The note flies for 2 s and lands 1 s before its hit window opens.
constexpr float kFlightTime = 2.0f;
constexpr float kLandingTime = 1.0f;
constexpr float kRatioTolerance = 0.001f;
// Columns run from 0 to 6 and rows from 0 to 4; the ranges noted for the grid fields in the header
// depend on these two sizes.
constexpr int kGridColumns = 7;
constexpr int kGridRows = 5;

// The value of the word (in any case); false for a word not in the table.
template <int N>
bool FindWord(const zt_string& text, const Word (&words)[N], int* value)
{
    // N is deduced from the table, so a word can be added to a table without a count to update.
    for (const Word& word : words)
        if (text == word.word) {
            *value = word.value;
            return true;
        }
    // *value is untouched here, so an unknown word does not overwrite what the caller had.
    return false;
}

// The hit window of a duration in seconds; 0 for no duration.
float HitWindow(int duration)
{
    // A longer window makes the note spawn earlier, see SetNoteTimes. The default also covers
    // DURATION_RANDOM, so the duration must have been drawn before this is called.
    switch (duration) {
    case DURATION_NOIRE: return 3.0f;
    case DURATION_CROCHE: return 2.0f;
    case DURATION_DOUBLECROCHE: return 1.0f;
    default: return 0.0f;
    }
}

// The first value whose cumulated ratio r = HFUtils::rand() is below; the last value takes the rest
// (its ratio is not read).
int DrawCumulative(const float* ratios, const int* values, int count)
{
    // Drawn once, outside the loop, so that each bound is compared with the same number.
    const float r = HFUtils::rand();
    float bound = 0.0f;
    // Stops before the last entry, which is why callers can put 0.0f in its place.
    for (int i = 0; i < count - 1; i++) {
        // With ratios 0.2, 0.3 and a last entry, the bounds are 0.2 and 0.5: r = 0.45 fails the
        // first test, passes the second and gives values[1]; r = 0.7 passes neither and gives
        // values[2].
        bound += ratios[i];
        if (r < bound)
            return values[i];
    }
    // Returning the last value here also absorbs a rounding gap when the ratios add up to slightly
    // less than 1.
    return values[count - 1];
}

bool InsideGrid(int x, int y) { return x >= 0 && x < kGridColumns && y >= 0 && y < kGridRows; }

// A note property named by a word: an empty text and a word not in the table fail with their
// messages, followed by the note's prefix.
template <int N>
int ReadWord(zt_tfield* field, const zt_string& note, const char* suffix, const Word (&words)[N], int* value,
             const char* emptyMessage, const char* unknownMessage)
{
    const zt_string text = HSGamePlayNodeBase::GetText(field, HSGamePlayNodeBase::MakeKey(note, suffix));
    // Tested before the lookup so that an empty text gets its own message instead of being
    // reported as an unknown word.
    if (text.getsize() == 0) {
        HSGamePlayNodeBase::Report(emptyMessage, note);
        return 0;
    }
    if (!FindWord(text, words, value)) {
        HSGamePlayNodeBase::Report(unknownMessage, note);
        return 0;
    }
    return 1;
}

// A property that may be left out: an empty text keeps the value, an unknown word fails with
// the message followed by that word.
template <int N>
int ReadOptionalWord(zt_tfield* field, const zt_string& note, const char* suffix, const Word (&words)[N], int* value,
                     const char* unknownMessage)
{
    const zt_string text = HSGamePlayNodeBase::GetText(field, HSGamePlayNodeBase::MakeKey(note, suffix));
    // The emptiness test comes first, so an omitted property succeeds without a lookup and *value
    // keeps what the caller put there, for a note usually the setting of the note before.
    if (text.getsize() == 0 || FindWord(text, words, value))
        return 1;
    HSGamePlayNodeBase::Report(unknownMessage, text);
    return 0;
}

// A grid cell given as two decimal texts: both are required and must lie inside the grid.
int ReadGridCell(zt_tfield* field, const zt_string& note, const char* xSuffix, const char* ySuffix, int* x, int* y)
{
    const zt_string xText = HSGamePlayNodeBase::GetText(field, HSGamePlayNodeBase::MakeKey(note, xSuffix));
    const zt_string yText = HSGamePlayNodeBase::GetText(field, HSGamePlayNodeBase::MakeKey(note, ySuffix));
    // Emptiness is tested on the texts, not on the numbers, because a written 0 is a valid column
    // or row.
    if (xText.getsize() == 0 || yText.getsize() == 0) {
        HSGamePlayNodeBase::Report("Final section and final grid position aren't defined for: ", note);
        return 0;
    }
    // Column 6 with row 4 is the last cell accepted; column 7 or row 5 is refused. Neither output
    // is written until both coordinates have passed, so a refused cell leaves the record's old one
    // whole.
    if (!InsideGrid(xText.dectoint(), yText.dectoint())) {
        HSGamePlayNodeBase::Report("Invalid grid position for: ", note);
        return 0;
    }
    *x = xText.dectoint();
    *y = yText.dectoint();
    return 1;
}

// A position that the file leaves at (0, 0, 0) takes the session's usual camera.
zt_vector3d ReadPosition(zt_tfield* field, const zt_string& prefix, const char* name, const zt_vector3d& usual)
{
    // The key is built in two steps: the position's name is joined to the prefix, then each axis
    // letter to the result.
    const zt_string key = HSGamePlayNodeBase::MakeKey(prefix, name);
    const zt_vector3d position(HSGamePlayNodeBase::GetFloat(field, HSGamePlayNodeBase::MakeKey(key, "X")),
                               HSGamePlayNodeBase::GetFloat(field, HSGamePlayNodeBase::MakeKey(key, "Y")),
                               HSGamePlayNodeBase::GetFloat(field, HSGamePlayNodeBase::MakeKey(key, "Z")));
    // All three coordinates must be 0 for the usual camera to be taken: (0, -100, 0) is kept as
    // given. The origin itself therefore cannot be chosen in the file.
    return position.x == 0.0f && position.y == 0.0f && position.z == 0.0f ? usual : position;
}

// The note record every note of a node starts from.
HSGamePlayNodeRhythm::HSRhythmNodeNoteDesc FirstNote()
{
    // The braces zero the record, so a first tracing note that names no side gets side 0, the top.
    // The chain flag is the exception: it starts as true and holds until a note says otherwise.
    HSGamePlayNodeRhythm::HSRhythmNodeNoteDesc note{};
    note.mEndChain = true;
    return note;
}
} // namespace

// The members start from the initial values in the header; the settings come with Init.
HSGamePlayNodeRhythm::HSGamePlayNodeRhythm() {}

HSGamePlayNodeRhythm::~HSGamePlayNodeRhythm() { mNoteDescs.clear(); }

// Does not go through the base class Init, so the base fields it needs are set by hand here
// instead of being read from the field.
int HSGamePlayNodeRhythm::Init(zt_tfield* field)
{
    mType = GAMEPLAY_RHYTHM;
    mPointerEmitter = false;
    mInitTime = -1.0f;
    return LoadFields(field, "MainRhythm");
}

int HSGamePlayNodeRhythm::Init(zt_tfield* field, int i)
{
    // The shared keys come first; if they are refused, no rhythm key is read.
    if (!HSGamePlayNodeBase::Init(field, i))
        return 0;
    return LoadFields(field, MakeKey("Rhythm", "", i));
}

// The order matters: the switches and ratios must be in place before SetNoteArray, whose draws use
// them. Returning early leaves the members read so far filled in, so a node whose load gave 0 is
// only partly set.
int HSGamePlayNodeRhythm::LoadFields(zt_tfield* field, zt_string prefix)
{
    mNoteCount = GetInt(field, MakeKey(prefix, "_Note_Count"));
    // A count of 0 is accepted and gives a node without notes.
    if (mNoteCount < 0) {
        // The prefix stands in the middle of this sentence, so the text is put together here and
        // Report gets an empty second part.
        zt_string message("Note count inside ");
        message.append(prefix);
        message.append(" is invalid!");
        Report(message.getstrbuffer(), "");
        return 0;
    }
    mAnimName = GetText(field, MakeKey(prefix, "_AnimName"));
    if (mAnimName.getsize() == 0) {
        Report("Anim name for rhythm sequence is invalid for ", prefix);
        return 0;
    }
    mPathName = GetText(field, MakeKey(prefix, "_PathName"));
    if (mPathName.getsize() == 0) {
        Report("Path name for rhythm sequence is invalid for ", prefix);
        return 0;
    }
    // Unlike the animation and the path, the sound may be empty: it is stored without a check.
    mSoundName = GetText(field, MakeKey(prefix, "_Sound"));
    ReadCameraPositions(field, prefix);
    // The chain stops at the first group that fails, so one load reports at most one faulty group.
    if (!SetRandomValue(field, prefix) || !SetTrajectoryTypeRandomRatio(field, prefix) ||
        !SetFinalPosRandomRatio(field, prefix) || !SetDurationRandomRatio(field, prefix) ||
        !SetSpawningPosRandomRatio(field, prefix) || !SetNoteTypeRandomRatio(field, prefix))
        return 0;
    // The result is not tested because refused notes are dropped inside and do not fail the node.
    SetNoteArray(field, prefix);
    return 1;
}

// Each of the two cameras has its own fallback, so a file can set one and leave the other at its
// usual place.
void HSGamePlayNodeRhythm::ReadCameraPositions(zt_tfield* field, const zt_string& prefix)
{
    mInitialCameraPosition = ReadPosition(field, prefix, "_InitialCameraPos", zt_vector3d(0.0f, -350.0f, -2500.0f));
    mFollowedCameraPosition = ReadPosition(field, prefix, "_FollowedCameraPos", zt_vector3d(10.0f, -125.0f, -550.0f));
}

// -1 in any of the five switches refuses the node.
int HSGamePlayNodeRhythm::SetRandomValue(zt_tfield* field, zt_string prefix)
{
    // Pairs each key with the member it fills and the message for its refusal, so that one loop
    // handles all the switches.
    const struct
    {
        const char* suffix;
        int* value;
        const char* message;
    } switches[] = {
        {"_AllSpawningPos_Random", &mAllSpawningPosRandom, "Random spawning value invalid for "},
        {"_AllFinalPos_Random", &mAllFinalPosRandom, "Random final pos value is invalid for "},
        {"_AllNoteDuration_Random", &mAllDurationRandom, "Random note duration value is invalid for "},
        {"_AllNoteType_Random", &mAllNoteTypeRandom, "Random note type value is invalid for "},
        {"_AllTrajectoryType_Random", &mAllTrajectoryRandom, nullptr},
    };
    for (const auto& entry : switches) {
        *entry.value = GetInt(field, MakeKey(prefix, entry.suffix));
        // Only -1 is refused. ReadNote tests the switches for being nonzero, so 1 and 2 both mean
        // that the property is drawn for every note.
        if (*entry.value != -1)
            continue;
        // The trajectory switch has no message, so its refusal is silent; the test keeps a null
        // pointer from reaching Report.
        if (entry.message)
            Report(entry.message, prefix);
        return 0;
    }
    return 1;
}

// A ratio of exactly 0 is neither stored nor counted. The ratios are fractions: the group must
// add up to 1 within 0.001, whether or not anything is drawn at random.
int HSGamePlayNodeRhythm::ReadRatios(zt_tfield* field, const zt_string& prefix, const Ratio* ratios, int count,
                                     const char* message)
{
    // Only what this call reads is summed. A group left entirely at 0 sums to 0 and is refused, so
    // each group must be filled in even if the node draws nothing from it.
    float sum = 0.0f;
    for (int i = 0; i < count; i++) {
        const float value = GetFloat(field, MakeKey(prefix, ratios[i].suffix));
        // The member keeps the value it had, which is 0 on a freshly built node.
        if (value == 0.0f)
            continue;
        *ratios[i].value = value;
        sum += value;
    }
    // Compared with a tolerance because fractions such as 0.1 have no exact float form. The
    // members have already been written by now, even when the group is refused.
    if (HNUtils::CompareFloatWithTolerance(sum, 1.0f, kRatioTolerance))
        return 1;
    Report(message, prefix);
    return 0;
}

// The dead leaf ratio counts towards the sum but is not used by the draw, which gives that flight
// whatever the other two leave. The twirls have no ratio.
int HSGamePlayNodeRhythm::SetTrajectoryTypeRandomRatio(zt_tfield* field, zt_string prefix)
{
    const Ratio ratios[] = {{"_TrajectoryType_FadeIn", &mTrajectoryRatioFadeIn},
                            {"_TrajectoryType_DeadLeaf", &mTrajectoryRatioDeadLeaf},
                            {"_TrajectoryType_Straight", &mTrajectoryRatioStraight}};
    return ReadRatios(field, prefix, ratios, std::size(ratios),
                      "The sum of trajectory type ratio is not equal to 100% for ");
}

// Middle is the section that takes the rest in the draw, so its ratio matters here only for the
// check of the sum.
int HSGamePlayNodeRhythm::SetFinalPosRandomRatio(zt_tfield* field, zt_string prefix)
{
    const Ratio ratios[] = {{"_FinalPos_Middle", &mFinalPosRatioMiddle},
                            {"_FinalPos_FarMiddle", &mFinalPosRatioFarMiddle},
                            {"_FinalPos_Corner", &mFinalPosRatioCorner},
                            {"_FinalPos_Edge", &mFinalPosRatioEdge}};
    return ReadRatios(field, prefix, ratios, std::size(ratios),
                      "The sum of final position ratio is not equal to 100% for ");
}

// Noire takes the rest in the draw; its own ratio serves the sum check.
int HSGamePlayNodeRhythm::SetDurationRandomRatio(zt_tfield* field, zt_string prefix)
{
    const Ratio ratios[] = {{"_NoteDuration_Noire", &mDurationRatioNoire},
                            {"_NoteDuration_Croche", &mDurationRatioCroche},
                            {"_NoteDuration_DoubleCroche", &mDurationRatioDoubleCroche}};
    return ReadRatios(field, prefix, ratios, std::size(ratios),
                      "The sum of note duration ratio is not equal to 100% for ");
}

// The ratios are per side, not per spawning position; corners such as TopLeft are reached through
// the sides they touch. Top takes the rest in the draw.
int HSGamePlayNodeRhythm::SetSpawningPosRandomRatio(zt_tfield* field, zt_string prefix)
{
    const Ratio ratios[] = {{"_SpawningPos_Left", &mSpawningRatioLeft},
                            {"_SpawningPos_Top", &mSpawningRatioTop},
                            {"_SpawningPos_Right", &mSpawningRatioRight},
                            {"_SpawningPos_Bottom", &mSpawningRatioBottom}};
    return ReadRatios(field, prefix, ratios, std::size(ratios),
                      "The sum of spawning pos ratio is not equal to 100% for ");
}

// Tracing takes the rest in the draw. The key says "Classical" whereas the word for a single note
// is "Classic".
int HSGamePlayNodeRhythm::SetNoteTypeRandomRatio(zt_tfield* field, zt_string prefix)
{
    const Ratio ratios[] = {{"_NoteType_Classical", &mNoteTypeRatioClassical},
                            {"_NoteType_Exploding", &mNoteTypeRatioExploding},
                            {"_NoteType_Tracing", &mNoteTypeRatioTracing}};
    return ReadRatios(field, prefix, ratios, std::size(ratios), "The sum of note type ratio is not equal to 100% for ");
}

// Every note starts from the record of the note before, so a note keeps whatever it does not
// set. A note that fails is left out. Notes of equal spawn times keep their file order, so that
// the same file always gives the same sequence.
int HSGamePlayNodeRhythm::SetNoteArray(zt_tfield* field, zt_string prefix)
{
    // One record serves the whole loop. A refused note also leaves in it the properties it had set
    // before failing, and the next note starts from those.
    HSRhythmNodeNoteDesc note = FirstNote();
    // Notes are numbered from 1 in the keys. mNoteCount stays the number given by the file, so it
    // can be larger than the size of mNoteDescs.
    for (int i = 1; i <= mNoteCount; i++)
        if (ReadNote(field, MakeKey(prefix, "_Note", i), note))
            mNoteDescs.push_back(note);
    // Sorting has to wait until all notes are read, because notes inherit from one another in file
    // order, not in time order.
    std::stable_sort(
        mNoteDescs.begin(), mNoteDescs.end(),
        [](const HSRhythmNodeNoteDesc& a, const HSRhythmNodeNoteDesc& b) { return a.mSpawnTime < b.mSpawnTime; });
    return 1;
}

// Each property is read unless it is drawn for every note, then drawn when it is random.
int HSGamePlayNodeRhythm::ReadNote(zt_tfield* field, const zt_string& prefix, HSRhythmNodeNoteDesc& note)
{
    // With the switch on, the note's own zone and cell keys are not read at all, so they can be
    // absent.
    if (!mAllFinalPosRandom && !SetNoteFinalPos(field, prefix, note))
        return 0;
    // Tested after the reading, so that a note's own "Random" word leads to a draw too and
    // SECTION_RANDOM does not remain in a stored note. The four properties below follow the same
    // pattern.
    if (mAllFinalPosRandom || note.mFinalSection == SECTION_RANDOM)
        SetRandomNoteFinalPosValue(note);
    if (!mAllSpawningPosRandom && !SetNoteSpawningPos(field, prefix, note))
        return 0;
    if (mAllSpawningPosRandom || note.mSpawningPos == SPAWN_RANDOM)
        SetRandomNoteSpawningValue(note);
    if (!mAllDurationRandom && !SetNoteDurationType(field, prefix, note))
        return 0;
    // The duration must be concrete before SetNoteTimes, which derives the spawn time from its hit
    // window.
    if (mAllDurationRandom || note.mDuration == DURATION_RANDOM)
        SetRandomNoteDurationValue(note);
    if (!mAllNoteTypeRandom && !SetNoteType(field, prefix, note))
        return 0;
    // The type must be settled before the last line, which decides by it whether the tracing keys
    // are read.
    if (mAllNoteTypeRandom || note.mNoteType == NOTE_RANDOM)
        SetRandomNoteTypeValue(note);
    if (!mAllTrajectoryRandom && !SetNoteTrajectoryType(field, prefix, note))
        return 0;
    if (mAllTrajectoryRandom || note.mTrajectory == TRAJECTORY_RANDOM)
        SetRandomNoteTrajectoryValue(note);
    if (!SetNoteTimes(field, prefix, note))
        return 0;
    // A note that is not a tracing one succeeds here without touching the tracing fields, which
    // keep the values of an earlier note for a later tracing note to inherit.
    return note.mNoteType != NOTE_TRACING || ReadTracing(field, prefix, note);
}

int HSGamePlayNodeRhythm::ReadTracing(zt_tfield* field, const zt_string& prefix, HSRhythmNodeNoteDesc& note)
{
    // Stops at the first step that fails, and the note is then left out.
    return SetTracingForm(field, prefix, note) && SetTracingSide(field, prefix, note) &&
           SetEndChain(field, prefix, note) && SetFinalLastNotePosition(field, prefix, note) &&
           SetTracingDuration(field, prefix, note);
}

// A named zone, or else a grid cell given by the file.
int HSGamePlayNodeRhythm::SetNoteFinalPos(zt_tfield* field, zt_string prefix, HSRhythmNodeNoteDesc& note)
{
    // The zone has priority: when it is given, the cell keys are not read and the record keeps its
    // earlier grid cell.
    const zt_string zone = GetText(field, MakeKey(prefix, "_FinalZone"));
    if (zone.getsize() != 0) {
        if (FindWord(zone, kSections, &note.mFinalSection))
            return 1;
        Report("Invalid section for note: ", prefix);
        return 0;
    }
    if (!ReadGridCell(field, prefix, "_FinalXGridPos", "_FinalYGridPos", &note.mFinalGridX, &note.mFinalGridY))
        return 0;
    // Set only once the cell has been accepted, so the section does not announce a cell that was
    // refused.
    note.mFinalSection = SECTION_CELL;
    return 1;
}

int HSGamePlayNodeRhythm::SetNoteSpawningPos(zt_tfield* field, zt_string prefix, HSRhythmNodeNoteDesc& note)
{
    return ReadWord(field, prefix, "_SpawningPos", kSpawningPositions, &note.mSpawningPos,
                    "Invalid spawning pos for note: ", "Spawning pos not recognized for note: ");
}

int HSGamePlayNodeRhythm::SetNoteType(zt_tfield* field, zt_string prefix, HSRhythmNodeNoteDesc& note)
{
    return ReadWord(field, prefix, "_Type", kNoteTypes, &note.mNoteType,
                    "Invalid note type for note: ", "Note type not recognized for note: ");
}

int HSGamePlayNodeRhythm::SetNoteDurationType(zt_tfield* field, zt_string prefix, HSRhythmNodeNoteDesc& note)
{
    return ReadWord(field, prefix, "_DurationType", kDurations, &note.mDuration,
                    "Invalid note duration for note: ", "Note duration not recognized for note: ");
}

int HSGamePlayNodeRhythm::SetNoteTrajectoryType(zt_tfield* field, zt_string prefix, HSRhythmNodeNoteDesc& note)
{
    if (!ReadWord(field, prefix, "_TrajectoryType", kTrajectories, &note.mTrajectory,
                  "Invalid note trajectory for note: ", "Note trajectory not recognized for note: "))
        return 0;
    // The centre is read for this flight alone; with any other, the record keeps the centre it
    // had.
    if (note.mTrajectory == TRAJECTORY_INVERTTWIRL) {
        note.mTwirlCenterX = GetInt(field, MakeKey(prefix, "_TwirlCenterXGrid"));
        note.mTwirlCenterY = GetInt(field, MakeKey(prefix, "_TwirlCenterYGrid"));
    }
    return 1;
}

// The note is spawned so that it flies, lands and waits its whole hit window before the perfect
// hit time.
int HSGamePlayNodeRhythm::SetNoteTimes(zt_tfield* field, zt_string prefix, HSRhythmNodeNoteDesc& note)
{
    // 0 cannot be used as a hit time, since it is taken to mean that none was given.
    const float hit = GetFloat(field, MakeKey(prefix, "_PerfectHitTime"));
    if (hit == 0.0f) {
        Report("Invalid perfect hit time (0 sec) for ", prefix);
        return 0;
    }
    // Relies on ReadNote having settled the duration first; a duration without a window is
    // refused.
    const float window = HitWindow(note.mDuration);
    if (window == 0.0f) {
        Report("Unrecognized note duration in structure ? For ", prefix);
        return 0;
    }
    // A Croche hit at 10 s spawns at 10 - 1 - 2 - 2 = 5 s, lands at 7 s, and its window opens at 8
    // s. The earliest possible hits are 6 s for a Noire, 5 s for a Croche and 4 s for a
    // DoubleCroche.
    const float spawn = hit - kLandingTime - kFlightTime - window;
    // A spawn at exactly 0 is accepted. A Croche hit at 4.5 s would spawn at -0.5 s and is
    // refused.
    if (spawn < 0.0f) {
        zt_string message("Hit time is too short for this note: ");
        message.append(prefix);
        message.append(". The evaluated spawning time is: ");
        message.append(spawn);
        Report(message.getstrbuffer(), "");
        return 0;
    }
    // Both times are written together after the checks, so a refused note leaves the earlier pair
    // in the record.
    note.mPerfectHitTime = hit;
    note.mSpawnTime = spawn;
    return 1;
}

// The form is required; a word that names no form is refused rather than silently keeping the
// form of an earlier note.
int HSGamePlayNodeRhythm::SetTracingForm(zt_tfield* field, zt_string prefix, HSRhythmNodeNoteDesc& note)
{
    // Unlike the side and the chain flag, an empty form fails the note. The message carries the
    // text that was read, not the note's prefix.
    const zt_string form = GetText(field, MakeKey(prefix, "_Form"));
    if (form.getsize() != 0 && FindWord(form, kTracingForms, &note.mTracingForm))
        return 1;
    Report("Note type not recognized for note: ", form);
    return 0;
}

// A note that names no side keeps the one in the record, so a run of tracing notes can name it
// once.
int HSGamePlayNodeRhythm::SetTracingSide(zt_tfield* field, zt_string prefix, HSRhythmNodeNoteDesc& note)
{
    return ReadOptionalWord(field, prefix, "_Side", kTracingSides, &note.mTracingSide,
                            "Note side not recognized for note: ");
}

int HSGamePlayNodeRhythm::SetEndChain(zt_tfield* field, zt_string prefix, HSRhythmNodeNoteDesc& note)
{
    // The lookup writes an int, so the flag goes through a local one. Starting it from the record
    // makes an omitted key keep the current setting.
    int endChain = note.mEndChain ? 1 : 0;
    if (!ReadOptionalWord(field, prefix, "_EndChain", kEndChains, &endChain, "Note endchain not recognized for note: "))
        return 0;
    note.mEndChain = endChain != 0;
    return 1;
}

// A tracing note starts on the record's final grid cell, whichever way the note gave it.
int HSGamePlayNodeRhythm::SetFinalLastNotePosition(zt_tfield* field, zt_string prefix, HSRhythmNodeNoteDesc& note)
{
    // The end cell is required for each tracing note and is not inherited.
    if (!ReadGridCell(field, prefix, "_FinalNoteXGridPos", "_FinalNoteYGridPos", &note.mFinalLastNoteGridX,
                      &note.mFinalLastNoteGridY))
        return 0;
    // Replaces a named or drawn section, so this step must come after the final position has been
    // settled. The start cell is then whatever mFinalGridX and mFinalGridY hold: this note's cell,
    // an earlier note's, or (0, 0) if none was read.
    note.mFinalSection = SECTION_CELL;
    return 1;
}

int HSGamePlayNodeRhythm::SetTracingDuration(zt_tfield* field, zt_string prefix, HSRhythmNodeNoteDesc& note)
{
    const zt_string duration = GetText(field, MakeKey(prefix, "_Duration"));
    // An omitted duration is reset to -1 rather than inherited, so the length of an earlier curve
    // does not carry over.
    note.mTracingDuration = duration.getsize() != 0 ? duration.dectofloat() : -1.0f;
    return 1;
}

void HSGamePlayNodeRhythm::SetRandomNoteFinalPosValue(HSRhythmNodeNoteDesc& note)
{
    // Ratios and values must stay in the same order. With Corner 0.1, Edge 0.2, FarMiddle 0.3 and
    // Middle 0.4, r = 0.25 falls below the second bound of 0.3 and gives Edge, while r = 0.7
    // passes 0.6 and gives Middle.
    const float ratios[] = {mFinalPosRatioCorner, mFinalPosRatioEdge, mFinalPosRatioFarMiddle, 0.0f};
    const int values[] = {SECTION_CORNER, SECTION_EDGE, SECTION_FARMIDDLE, SECTION_MIDDLE};
    note.mFinalSection = DrawCumulative(ratios, values, std::size(values));
}

// First the side, then one of its three positions with equal chances.
void HSGamePlayNodeRhythm::SetRandomNoteSpawningValue(HSRhythmNodeNoteDesc& note)
{
    // Each corner stands in two rows, so it can come from either side. With four sides of 0.25,
    // Bottom has a chance of 0.25 / 3, about 0.083, and BottomLeft twice that.
    static constexpr int kSidePositions[4][3] = {
        {SPAWN_BOTTOM, SPAWN_BOTTOMLEFT, SPAWN_BOTTOMRIGHT},
        {SPAWN_LEFT, SPAWN_BOTTOMLEFT, SPAWN_TOPLEFT},
        {SPAWN_RIGHT, SPAWN_BOTTOMRIGHT, SPAWN_TOPRIGHT},
        {SPAWN_TOP, SPAWN_TOPLEFT, SPAWN_TOPRIGHT},
    };
    // The order Bottom, Left, Right, Top must match the rows above, because the draw returns a row
    // index.
    const float ratios[] = {mSpawningRatioBottom, mSpawningRatioLeft, mSpawningRatioRight, 0.0f};
    const int sides[] = {0, 1, 2, 3};
    const int side = DrawCumulative(ratios, sides, std::size(sides));
    // The rows have three entries, so the second draw must give 0, 1 or 2.
    note.mSpawningPos = kSidePositions[side][HNUtils::Rand(0, 3)];
}

void HSGamePlayNodeRhythm::SetRandomNoteTypeValue(HSRhythmNodeNoteDesc& note)
{
    // The 0.0f stands for the tracing ratio, which the draw does not read: with Classical 0.5 and
    // Exploding 0.3, tracing gets the remaining 0.2.
    const float ratios[] = {mNoteTypeRatioClassical, mNoteTypeRatioExploding, 0.0f};
    const int values[] = {NOTE_CLASSIC, NOTE_EXPLODING, NOTE_TRACING};
    note.mNoteType = DrawCumulative(ratios, values, std::size(values));
}

void HSGamePlayNodeRhythm::SetRandomNoteDurationValue(HSRhythmNodeNoteDesc& note)
{
    // Noire is listed last and takes the rest, so its place in the two arrays differs from the
    // order in which the ratios are read.
    const float ratios[] = {mDurationRatioCroche, mDurationRatioDoubleCroche, 0.0f};
    const int values[] = {DURATION_CROCHE, DURATION_DOUBLECROCHE, DURATION_NOIRE};
    note.mDuration = DrawCumulative(ratios, values, std::size(values));
}

// The twirls are never drawn.
void HSGamePlayNodeRhythm::SetRandomNoteTrajectoryValue(HSRhythmNodeNoteDesc& note)
{
    // The dead leaf takes the rest: with FadeIn 0.6 and Straight 0.3, r = 0.95 passes both bounds
    // and gives it.
    const float ratios[] = {mTrajectoryRatioFadeIn, mTrajectoryRatioStraight, 0.0f};
    const int values[] = {TRAJECTORY_FADEIN, TRAJECTORY_STRAIGHT, TRAJECTORY_DEADLEAF};
    note.mTrajectory = DrawCumulative(ratios, values, std::size(values));
}
