#include "tools/gamedisc/lessonsessions.hpp"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/common/motionset.hpp"
#include "tools/gamedisc/discfiles.hpp"
#include "tools/gamedisc/lessonmodels.hpp"
#include "tools/gamedisc/lessonsounds.hpp"

namespace {
constexpr const char* kRhythm = "./config/GameSequence/Training/Rhythm/Rhythm01/";
constexpr const char* kBalance = "./config/GameSequence/Training/Balance/Balance01/";
constexpr const char* kSpin = "./config/GameSequence/Training/Spin/Spin01/";
constexpr const char* kFinesse = "./config/GameSequence/Training/FinessePose/FinessePose01/";
constexpr const char* kTraining = "./config/DanceSessions/Training/";
// The first bar whose downbeat a note is hit on: a quarter note needs 6 s from its spawn.
constexpr int kFirstNoteBar = 4;

struct tnote
{
    const char* type;
    int x, y; // the grid cell it lands on
    const char* spawning;
    const char* trajectory;
    int lastx, lasty; // tracing notes: the cell their curve ends on
    const char* form;
    const char* side;
};

// Note i is hit on the downbeat of bar kFirstNoteBar + i.
const std::vector<tnote> kRhythmNotes = {
    {"Classic", 3, 2, "Left", "FadeIn", 0, 0, "", ""},
    {"Classic", 1, 1, "Right", "Straight", 0, 0, "", ""},
    {"Classic", 5, 1, "Left", "Straight", 0, 0, "", ""},
    {"Tracing", 1, 3, "Bottom", "FadeIn", 5, 3, "Curve", "Top"},
    {"Classic", 3, 0, "Top", "FadeIn", 0, 0, "", ""},
    {"Classic", 0, 4, "Left", "FadeIn", 0, 0, "", ""},
    {"Exploding", 3, 2, "Bottom", "Straight", 0, 0, "", ""},
    {"Classic", 6, 4, "Right", "DeadLeaf", 0, 0, "", ""},
    {"Tracing", 2, 1, "Top", "FadeIn", 4, 1, "Mountain", "Bottom"},
    {"Classic", 6, 0, "TopRight", "Straight", 0, 0, "", ""},
    {"Classic", 0, 0, "TopLeft", "FadeIn", 0, 0, "", ""},
};

// The show and the focus lessons play only the tap notes, one to a bar: every note of theirs is
// played by a press at its time.
std::vector<tnote> ClassicNotes(size_t count)
{
    std::vector<tnote> notes;
    for (const tnote& note : kRhythmNotes)
        if (std::string(note.type) == "Classic" && notes.size() < count)
            notes.push_back(note);
    return notes;
}

const std::vector<tnote> kFocusNotes = ClassicNotes(4);

// A show: a tap note on every beat, 30 of them, coming from the left and the right in turn.
// Note i lands on cell (i mod 7, 3 i mod 5): the 30 cells all differ, so the notes in flight
// together never share one. A show fails once its notes' average falls below 30 %, which takes
// 24 missed notes: a show of fewer could not be failed.
std::vector<tnote> ShowNotes()
{
    constexpr int kCount = 30;
    std::vector<tnote> notes;
    for (int i = 0; i < kCount; i++)
        notes.push_back({"Classic", i % 7, 3 * i % 5, i % 2 == 0 ? "Left" : "Right", i % 2 == 0 ? "Straight" : "FadeIn",
                         0, 0, "", ""});
    return notes;
}

// The value to the thousandth, without trailing zeros: 8 for the downbeat of bar 4.
std::string decimal(float value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "%.3f", double(value));
    std::string text = buffer;
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.')
        text.pop_back();
    return text;
}

void note(tkeys& keys, const std::string& prefix, const tnote& n, float hit)
{
    keys.insert(keys.end(), {{prefix + "_Type", n.type},
                             {prefix + "_FinalXGridPos", std::to_string(n.x)},
                             {prefix + "_FinalYGridPos", std::to_string(n.y)},
                             {prefix + "_SpawningPos", n.spawning},
                             {prefix + "_DurationType", "Noire"},
                             {prefix + "_TrajectoryType", n.trajectory},
                             {prefix + "_PerfectHitTime", decimal(hit)}});
    if (std::string(n.type) != "Tracing")
        return;
    keys.insert(keys.end(), {{prefix + "_Form", n.form},
                             {prefix + "_Side", n.side},
                             {prefix + "_FinalNoteXGridPos", std::to_string(n.lastx)},
                             {prefix + "_FinalNoteYGridPos", std::to_string(n.lasty)},
                             {prefix + "_Duration", "2"}});
}

// The main rhythm: the dance, the tune, ratios that each sum to 1 (no note is drawn at random)
// and the notes, the first hit on the downbeat of bar kFirstNoteBar and the others that many
// beats apart.
tkeys mainrhythm(const std::vector<tnote>& notes, int beatsapart = 3)
{
    const std::string p = "MainRhythm";
    tkeys keys = {{"MainRhythm", "1"},
                  {p + "_Note_Count", std::to_string(notes.size())},
                  {p + "_AnimName", kLessonDance},
                  {p + "_PathName", kLessonPath},
                  {p + "_Sound", kTuneName},
                  {p + "_TrajectoryType_FadeIn", "0.5"},
                  {p + "_TrajectoryType_Straight", "0.5"},
                  {p + "_FinalPos_Middle", "1"},
                  {p + "_NoteDuration_Noire", "1"},
                  {p + "_SpawningPos_Left", "0.5"},
                  {p + "_SpawningPos_Right", "0.5"},
                  {p + "_NoteType_Classical", "1"}};
    for (size_t i = 0; i < notes.size(); i++)
        note(keys, p + "_Note" + std::to_string(i + 1), notes[i], lessonsounds_beat(kFirstNoteBar, beatsapart * int(i)));
    return keys;
}

// The session file of a folder, its keys after "TutorialId" (none shown) and the node count.
void session(const std::string& folder, const std::string& name, int nodes, const tkeys& more)
{
    tkeys keys = {{"TutorialId", "0"}, {"GamePlayCount", std::to_string(nodes)}};
    keys.insert(keys.end(), more.begin(), more.end());
    disc_writefield(folder + name + ".cfg", keys);
}

// The camera of the main rhythm: three levels, each a director file of three actions that
// glide round the dancer, nearer at each level.
void cameras(const std::string& folder)
{
    tkeys levels;
    for (int level = 1; level <= 3; level++) {
        const std::string file = folder + "cameralevel" + std::to_string(level) + ".cfg";
        levels.push_back({"MainRhythm_CameraLevel" + std::to_string(level), file});
        const float distance = 450.0f - 50.0f * float(level);
        const float offsets[3][3] = {{0, -120, -distance},
                                     {-distance * 0.5f, -150, -distance * 0.8f},
                                     {distance * 0.5f, -100, -distance * 0.9f}};
        tkeys actions = {{"ActionCount", "3"}};
        for (int i = 0; i < 3; i++) {
            const std::string n = std::to_string(i);
            actions.insert(actions.end(), {{"time" + n, decimal(float(i) * kTuneSeconds / 3.0f)},
                                           {"fov" + n, "1365"},
                                           {"posX" + n, decimal(offsets[i][0])},
                                           {"PosY" + n, decimal(offsets[i][1])},
                                           {"PosZ" + n, decimal(offsets[i][2])},
                                           {"Type" + n, i == 0 ? "1" : "0"}});
        }
        disc_writefield(file, actions);
    }
    disc_writefield(folder + "camera.cfg", levels);
}

void entity(const std::string& path, const char* name, const char* model)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    disc_writefield(path, {{"Name", name}, {"Model", model}});
}

// The dancer and her path dummy as a session folder names them: the training outfit the profile
// starts with (models/character_TrainingTight.cfg) and the path (models/path.cfg).
void dancer(const std::string& folder, const std::string& character, const std::string& path)
{
    lessonsessions_dancer(folder + character);
    entity(folder + path, "TanzelinePath", "models/path.mdl");
}

// A lesson folder: the session, the sound list, the camera and the dancer.
void lesson(const std::string& folder, const std::string& name, int nodes, const tkeys& more)
{
    std::filesystem::create_directories(folder);
    session(folder, name, nodes, more);
    disc_writefield(folder + "Sounds.cfg", {{"NumSounds", "1"},
                                            {"Name0", kTuneName},
                                            {"FileCount0", "1"},
                                            {"Filename0_0", std::string(kTuneName) + ".snd"},
                                            {"Volume0", "1.0"}});
    cameras(folder);
    dancer(folder, "models/character_TrainingTight.cfg", "models/path.cfg");
}

tkeys joined(tkeys a, const tkeys& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A node of that kind at time 0, first in the session.
tkeys node(const char* kind, const tkeys& own)
{
    return joined({{"GamePlay1", kind}, {"GamePlay1_InitTime", "0"}}, own);
}

void focuslessons()
{
    const tkeys rhythm = mainrhythm(kFocusNotes);
    lesson(kBalance, "Balance01", 1,
           joined(node("Balance", {{"Balance1_Duration", "20"},
                                   {"Balance1_SuccessCount", "2"},
                                   {"Balance1_SuccessTime1", "3"},
                                   {"Balance1_Size1", "Large"},
                                   {"Balance1_AnglePosition1", "0"},
                                   {"Balance1_SuccessTime2", "3"},
                                   {"Balance1_Size2", "Medium"},
                                   {"Balance1_AnglePosition2", "10"},
                                   {"Balance1_CameraDir", "1"}}),
                  rhythm));
    lesson(kSpin, "Spin01", 1,
           joined(node("Spin", {{"Spin1_GameTime", "20"},
                                {"Spin1_SuccessCount", "2"},
                                {"Spin1_SuccessTime1", "2"},
                                {"Spin1_Size1", "Large"},
                                {"Spin1_Position1", "1.5"},
                                {"Spin1_SuccessTime2", "2"},
                                {"Spin1_Size2", "Medium"},
                                {"Spin1_Position2", "1.25"}}),
                  rhythm));
    lesson(kFinesse, "FinessePose01", 1,
           joined(node("Recognizer", {{"Recognizer1_WiiMotionPhaseDuration", "20"},
                                      {"Recognizer1_SuccessCount", "2"},
                                      {"Recognizer1_Sequence1_Id", "1"},
                                      {"Recognizer1_Sequence2_Id", "2"}}),
                  rhythm));
}

// The finesse poses' sequences: an animation of the dancer and the gestures that call it; and
// the gesture models they name, one a motion curve of the host's remote.
void sequences()
{
    disc_writeraw("./config/WiiMotion/WiiMotion_finessePose.mset", tools_motionset());
    const std::vector<std::vector<const char*>> gestures = {{"swingup"}, {"swingleft", "swingright"}, {"circle"}};
    tkeys keys;
    for (size_t s = 0; s < gestures.size(); s++) {
        const std::string q = "Sequence" + std::to_string(s + 1);
        keys.push_back({q + "_AnimName", g_LessonPoses[s]});
        keys.push_back({q + "_MotionCount", std::to_string(gestures[s].size())});
        for (size_t j = 0; j < gestures[s].size(); j++)
            keys.push_back({q + "_Motion" + std::to_string(j + 1), gestures[s][j]});
    }
    disc_writefield("./config/WiiMotion/sequence_list.cfg", keys);
}

// The show: its session (in the game-sequence folder) and, in its dance-session folder, the
// dancer, her path and two partners dancing beside her; the curtains of every show.
void writeshow(int number)
{
    const std::string digits = lessonsessions_digits(number);
    const std::string sequence = "./config/GameSequence/Show" + digits + "/";
    const std::string folder = "./config/DanceSessions/Show_" + digits + "/";
    std::filesystem::create_directories(sequence);
    session(sequence, "Show" + digits, 0, mainrhythm(ShowNotes(), 1));
    cameras(sequence);
    dancer(folder, "character.cfg", "path.cfg");
    const std::string partner = folder + "partner.cfg";
    entity(partner, "Partner", "models/mannequin.mdl");
    disc_writefield(folder + "NPC.cfg", {{"CharFile1", partner},
                                         {"CharAnimName1", kLessonDance},
                                         {"OffsetX1", "-120"},
                                         {"OffsetY1", "60"},
                                         {"CharFile2", partner},
                                         {"CharAnimName2", kLessonDance},
                                         {"OffsetX2", "120"},
                                         {"OffsetY2", "60"}});
    entity("./config/DanceSessions/curtainsright.cfg", "CurtainRight", "models/curtainsright.mdl");
    entity("./config/DanceSessions/curtainsleft.cfg", "CurtainLeft", "models/curtainsleft.mdl");
}
} // namespace

std::string lessonsessions_digits(int number) { return (number < 10 ? "0" : "") + std::to_string(number); }

void lessonsessions_dancer(const std::string& path) { entity(path, "Tanzeline", "models/mannequin.mdl"); }

void lessonsessions_write(int show)
{
    lesson(kRhythm, "Rhythm01", 0, mainrhythm(kRhythmNotes));
    focuslessons();
    std::filesystem::create_directories(kTraining);
    dancer(kTraining, "character.cfg", "path.cfg");
    std::filesystem::create_directories("./config/WiiMotion");
    sequences();
    writeshow(show);
}
