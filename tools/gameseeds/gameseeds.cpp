// Writes the seed corpus of the game's fuzz targets into the folder given (fuzz/corpus): gesture
// model sets as the recording tools ship them (a few models of several examples, an example
// without samples, a name given twice, an empty set), each checked to load whole before it is
// written, and the profile records of a save file (three new players; players with an 8-bit and
// a 16-bit name, progress, and a current location past the places; players whose places, outfit
// worn and last levels lie outside what they name). Run once; its output is checked in.
//
//     build/tools/gameseeds fuzz/corpus
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/platform/wii/host/host_os.hpp"
#include "engine/shell/zt_quindral.hpp"
#include "game/framework/HNGestureModel.hpp"
#include "game/framework/HNInputManager.hpp"
#include "game/framework/HNMotionInterpreter.hpp"
#include "game/progress/HSProfileManager.hpp"
#include "tools/common/toolargs.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {
typedef HNGestureModel::Trace Trace;

void quiet(int, const char*) {}

const ttool kTool = {"gameseeds",
                     "usage: gameseeds <corpus folder>",
                     "Writes the seed corpus of the game's fuzz targets into the corpus folder (fuzz/corpus):\n"
                     "gesture model sets and the profile records of a save file.",
                     "",
                     1,
                     1};

void require(bool condition, const std::string& what)
{
    if (!condition)
        tools_fail(what, TOOLS_FILESTATUS);
}

// An example of a swing along one axis: half a sine wave over gravity, a little longer and
// stronger from one example to the next, as players differ.
Trace swing(int axis, int example)
{
    const int samples = 16 + example;
    const float strength = 2.0f + 0.25f * static_cast<float>(example);
    Trace trace;
    for (int i = 0; i < samples; i++) {
        const float wave = strength * std::sin(3.14159265f * static_cast<float>(i) / static_cast<float>(samples - 1));
        trace.emplace_back(axis == 0 ? wave : 0.0f, axis == 1 ? wave : 0.0f, 1.0f + (axis == 2 ? wave : 0.0f));
    }
    return trace;
}

std::vector<Trace> swings(int axis, int count)
{
    std::vector<Trace> examples;
    for (int example = 0; example < count; example++)
        examples.push_back(swing(axis, example));
    return examples;
}

// Writes the set as the seed name, once the interpreter has read it whole into count models.
void put(const std::filesystem::path& folder, const char* name, const std::vector<HNGestureModel::Recording>& set,
         size_t count)
{
    const std::vector<uint8_t> bytes = HNGestureModel::WriteModelSet(set);
    zt_filememory_directinstall("seed.mset", bytes.data(), static_cast<int>(bytes.size()));
    auto* interpreter = new HNMotionInterpreter;
    require(interpreter->LoadModelFile("seed.mset") && interpreter->GetModelCount() == count,
            std::string(name) + " does not load");
    delete interpreter;
    zt_filememory_uninstall("seed.mset");
    tools_writefile(folder / name, bytes.data(), bytes.size());
}

void gesturesets(const std::filesystem::path& folder)
{
    tools_outputfolder(folder);
    put(folder, "empty", {}, 0);
    put(folder, "swings", {{"SwingX", swings(0, 8)}, {"LiftY", swings(1, 4)}, {"PushZ", swings(2, 5)}}, 3);
    std::vector<Trace> gaps = swings(1, 3);
    gaps.insert(gaps.begin() + 1, Trace{});
    put(folder, "empty_example_and_one_sample", {{"Gap", gaps}, {"Dot", {Trace{{0.5f, -0.5f, 1.0f}}}}}, 2);
    put(folder, "name_given_twice", {{"Twice", swings(0, 2)}, {"Twice", swings(2, 4)}}, 1);
}
void putprofiles(const std::filesystem::path& folder, const char* name, const HSProfileManager& manager)
{
    std::vector<unsigned char> bytes(HSProfileManager::kSaveSize);
    for (size_t slot = 0; slot < manager.mProfiles.size(); slot++)
        manager.mProfiles[slot]->WriteRecord(bytes.data() + slot * HSProfile::kRecordSize);
    tools_writefile(folder / name, bytes.data(), bytes.size());
}

void profilerecords(const std::filesystem::path& folder)
{
    tools_outputfolder(folder);
    HSProfileManager manager;
    putprofiles(folder, "new_players", manager);
    HSProfile& first = *manager.mProfiles[0];
    first.SetName("Odile");
    first.UnlockAll();
    first.mChapter = 4;
    first.mBestScores[LEVEL_RHYTHM_1] = 91.0f;
    first.SetCutSceneInfo(3, false, LOCATION_BRIDGE);
    HSProfile& last = *manager.mProfiles[2];
    const unsigned short wide[] = {0x00C9, 0x263A, 0};
    zt_string name;
    name.converttounicode();
    name.copy(wide);
    last.SetName(name);
    last.mCurrentLocation = static_cast<UnlockableLocation>(12);
    putprofiles(folder, "players", manager);

    HSProfile& middle = *manager.mProfiles[1];
    middle.SetName("Siegfried");
    middle.mCutsceneLocation = static_cast<UnlockableLocation>(-1);
    middle.mLastChosenPlace = static_cast<UnlockableLocation>(9);
    middle.mCurrentOutfit = BalletOutfitsCount;
    middle.mLastRhythmLesson = 13;
    middle.mLastBalanceLesson = 0;
    middle.mLastSpinLesson = 33;
    middle.mLastFinessePose = -1;
    middle.mLastShow = 0x7FFFFFFF;
    middle.mLastCutsceneId = 0x7FFFFFFF;
    middle.mExamsPassed = -1;
    putprofiles(folder, "indexes_past_their_tables", manager);
}

int run(const std::vector<std::string>& args)
{
    const std::filesystem::path corpus = tools_outputfolder(args[0]);
    host_os_setsink(quiet);
    zt_quindral_connect();
    zt_lowmem_init(1 << 22);
    zt_sys_install();
    gesturesets(corpus / "HNMotionInterpreter_mset_fuzz");
    HNInputManager::release();
    profilerecords(corpus / "HSProfileManager_load_fuzz");
    return 0;
}
} // namespace

int main(int argc, char** argv) { return tools_main(kTool, argc, argv, run); }
