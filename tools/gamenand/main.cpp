// gamenand: writes the console's internal memory of a player late in the career, as the game
// leaves it, the same bytes every run:
//
//   gamenand <disc folder> <internal memory folder>
//
// The game's application starts on the game's sample disc with its internal memory in a new
// folder beside the one named, which writes the save banner; the career's walkthrough is read
// from the disc. Slot 0 stays empty. Slot 1's player plays her career through the profile's own
// operations, each scored session followed by the walkthrough's rules and a save as in the game:
// rhythm lessons 1 and 2 and balance lesson 1 at platinum, balance lessons 2 to 5 at silver and
// shows 1 to 5 at platinum, which brings her to chapter 6 with 60 discipline and 60 finesse
// points; then show 6 opens. A level that the disc's walkthrough does not open (it holds only
// the start of the career) is opened as its rules open it, with the profile's next-level
// operation. Every news the rules bring is taken as the world map takes it (its message shown,
// its cutscene played), the story stands just before the park's cutscene (the cutscenes between
// the first and it are not on the disc) and the training dress is on offer in the outfit shop.
// The new folder then takes the place of the one named. A run whose player ends anywhere else, or
// that shows a developer message, fails and leaves the folder named as it was; so does a disc
// folder without the game, and an internal-memory folder that is a file, is the disc folder, lies
// in it or holds it, or holds anything that is not an internal memory's (the user's own files),
// each refused before anything is made.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/zt_driver.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/platform/wii/host/host_disc.hpp"
#include "engine/platform/wii/host/host_nand.hpp"
#include "engine/platform/wii/host/host_os.hpp"
#include "engine/platform/wii/host/host_vi.hpp"
#include "engine/shell/zt_quindral.hpp"
#include "game/frontend/HSTanzeline.hpp"
#include "game/frontend/Main.hpp"
#include "game/progress/HSProfileManager.hpp"
#include "game/progress/HSWalkthroughManager.hpp"
#include "tools/common/toolargs.hpp"

namespace {
namespace fs = std::filesystem;

constexpr int kHeap = 0x100000;
constexpr int kPlayerSlot = 1;
constexpr float kPlatinum = 90.0f;
constexpr float kSilver = 70.0f;
// The cutscene the story reached just before the park's (29), which passing show 6 brings.
constexpr int kLastStoryCutscene = 28;
// Passes of the rules after which news that keeps coming is taken as a fault of the data.
constexpr int kMostPasses = 64;

const ttool kTool = {"gamenand",
                     "usage: gamenand <disc folder> <internal memory folder>",
                     "Writes the internal memory of a player late in the career (slot 1: chapter 6, show 6\n"
                     "open, 60 discipline and 60 finesse points, the training dress on offer) through the\n"
                     "game's profiles, on the game's sample disc.",
                     "",
                     2,
                     2};

// The engine's console lines, shown when the run fails, each once: the driver says a missing
// file's line three times at each save (twice on the console, once in its message box), which
// would repeat it hundreds of times in a career; the developer messages among them.
std::string g_console;
std::set<std::string> g_said;
std::vector<std::string> g_messages;

void keep(int stream, const char* text)
{
    if (g_said.insert(text).second) {
        g_console += text;
        g_console += '\n';
    }
    if (stream == 2)
        g_messages.push_back(text);
}

// A failure of the run, thrown through the game (from its frame observer too) to the run, which
// takes the game down before it ends the tool.
struct runfailed
{
    std::string what;
};

[[noreturn]] void fail(const std::string& what) { throw runfailed{what}; }

// A save that the internal memory refuses for good makes the game show the console's fatal error
// screen until the console is switched off: its first frame ends the run, saying why the save
// failed.
void fatalsavescreen(uint32_t)
{
    if (!GameMainSaveFailed())
        return;
    const std::string& failure = host_nand_getfailure();
    fail("the internal memory cannot be written: the game shows the console's fatal error screen" +
         (failure.empty() ? "" : ": " + failure));
}

// The platform, the engine and the game's application, as the game's entry starts them.
void startgame(const fs::path& disc, const fs::path& nand)
{
    host_os_setsink(keep);
    host_vi_setframeobserver(fatalsavescreen);
    host_disc_setroot(disc.c_str());
    host_nand_setroot(nand.c_str());
    zt_quindral_connect();
    zt_driver::setexternplugin(zt_driver_start(-1, nullptr, kHeap, nullptr, nullptr, nullptr, nullptr, nullptr));
    zt_quindral::install(zt_quindral_embeddedmode);
    zt_screen_setmode(640, 528, 16, -1, "");
    HSTanzeline::create();
}

void stopgame()
{
    HSTanzeline::release();
    zt_quindral::uninstall();
}

// A kind of level the player plays: its levels, the operation that opens the next one and the
// profile's last open level; its flag of a new lesson (-1: none).
struct tkind
{
    int first;
    int last;
    void (HSProfile::*opennext)();
    int32_t HSProfile::*lastopen;
    int newlesson;
};

constexpr tkind kKinds[] = {
    {LEVEL_RHYTHM_1, LEVEL_RHYTHM_12, &HSProfile::UnlockNextRythmLesson, &HSProfile::mLastRhythmLesson, 0},
    {LEVEL_BALANCE_1, LEVEL_BALANCE_8, &HSProfile::UnlockNextBalanceLesson, &HSProfile::mLastBalanceLesson, 1},
    {LEVEL_SHOW_1, LEVEL_SHOW_6, &HSProfile::UnlockNextShow, &HSProfile::mLastShow, -1},
};

const tkind& kindof(int level)
{
    for (const tkind& kind : kKinds)
        if (level >= kind.first && level <= kind.last)
            return kind;
    fail("no kind of level for " + std::to_string(level));
}

// Opens the level as the walkthrough's rules open it, when they have not.
void open(HSProfile& player, int level)
{
    const tkind& kind = kindof(level);
    while (player.*kind.lastopen < level)
        (player.*kind.opennext)();
}

// Every news of the rules taken as the world map takes it: each message shown, a waiting
// cutscene played; then the rules again, until they bring nothing.
void takenews(HSProfile& player)
{
    HSWalkthroughManager* walkthrough = zt_singleton<HSWalkthroughManager>::getinstance();
    for (int pass = 0; pass < kMostPasses; pass++) {
        if (walkthrough->IsUnlockMessageEmpty() && !player.IsCutSceneWaiting())
            return;
        while (!walkthrough->IsUnlockMessageEmpty())
            walkthrough->GetNextUnlockMessage();
        if (player.IsCutSceneWaiting())
            player.ResetCutSceneInfo();
        walkthrough->UpdateAccessibleLevels(&player);
    }
    fail("the walkthrough's rules keep bringing news");
}

// The session played from the place it is played at: the training menu clears the flag of its
// kind's newest lesson when that lesson is chosen; the score is recorded as the session's end
// records it (the rules run and the profiles are saved).
void play(HSProfile& player, int level, float score)
{
    open(player, level);
    const tkind& kind = kindof(level);
    if (kind.newlesson >= 0 && player.*kind.lastopen == level)
        player.mNewLesson[kind.newlesson] = 0;
    player.mLastChosenPlace = kind.newlesson >= 0 ? LOCATION_DANCE_SCHOOL : player.mCurrentLocation;
    player.SetScoreAndUpdateLocation(UnlockableLevel(level), score);
    takenews(player);
}

void playcareer(HSProfile& player)
{
    HSWalkthroughManager* walkthrough = HSWalkthroughManager::create();
    // A game started from the main menu runs the rules first.
    walkthrough->UpdateAccessibleLevels(&player);
    takenews(player);
    play(player, LEVEL_RHYTHM_1, kPlatinum);
    play(player, LEVEL_RHYTHM_1 + 1, kPlatinum);
    play(player, LEVEL_BALANCE_1, kPlatinum);
    for (int level = LEVEL_BALANCE_1 + 1; level <= LEVEL_BALANCE_1 + 4; level++)
        play(player, level, kSilver);
    for (int level = LEVEL_SHOW_1; level < LEVEL_SHOW_6; level++)
        play(player, level, kPlatinum);
    open(player, LEVEL_SHOW_6);
    // The story's cutscenes between the first and the park's are not on the sample disc: her story
    // stands where they would have left it, so that passing show 6 brings the park's cutscene and
    // the ending.
    player.mLastCutsceneId = kLastStoryCutscene;
    if (player.mOutfitStatus[TrainingDress] == OUTFIT_LOCKED)
        player.mOutfitStatus[TrainingDress] = OUTFIT_IN_SHOP;
}

// The player stands where the sample says, and one more pass of the rules brings nothing.
void check(HSProfile& player)
{
    const std::vector<std::pair<bool, const char*>> checks = {
        {player.mChapter == 6, "the player is not in chapter 6"},
        {player.mLastShow == LEVEL_SHOW_6, "show 6 is not the last show open"},
        {player.GetBestScore(LEVEL_SHOW_6) < 0.0f, "show 6 has a score"},
        {player.mDisciplinePoints == 60.0f && player.mFinessePoints == 60.0f, "the points are not 60 and 60"},
        {player.mOutfitStatus[TrainingDress] == OUTFIT_IN_SHOP, "the training dress is not on offer"},
        {!player.IsCutSceneWaiting(), "a cutscene waits"},
        {player.mLastCutsceneId == kLastStoryCutscene, "the story is not at the park's cutscene"},
    };
    for (const auto& [met, what] : checks)
        if (!met)
            fail(what);
    HSWalkthroughManager* walkthrough = zt_singleton<HSWalkthroughManager>::getinstance();
    walkthrough->UpdateAccessibleLevels(&player);
    if (!walkthrough->IsUnlockMessageEmpty() || player.IsCutSceneWaiting())
        fail("the walkthrough's rules still have news for the player");
    if (!g_messages.empty())
        fail("the game showed a developer message: " + g_messages.front());
}

// Whether one folder is the other or holds it.
bool overlap(const fs::path& a, const fs::path& b)
{
    const auto [x, y] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return x == a.end() || y == b.end();
}

// The disc folder, as the game's run takes it: one that holds no game is refused (status 2).
fs::path discfolder(const std::string& argument)
{
    tools_inputfolder(argument);
    const std::string problem = GameMainDiscProblem(argument);
    if (!problem.empty())
        tools_fail("the disc folder \"" + argument + "\" " + problem, TOOLS_USAGESTATUS);
    return fs::canonical(argument);
}

// Whether the file begins with the magic (an empty one is a file the internal memory has created
// and not yet written).
bool begins(const fs::path& file, const char (&magic)[5])
{
    std::ifstream in(file, std::ios::binary);
    char head[4] = {};
    in.read(head, sizeof head);
    return in.gcount() == 0 || (in.gcount() == 4 && std::equal(head, head + 4, magic));
}

// An entry of an internal memory as the game's saves leave it: the save banner ("banner.bin",
// "WIBN" first), save files ("NAME.sav", at most 8 characters before ".sav", "SAVE" first), and at
// the top the "tmp" folder the saves pass through, which holds the same.
bool nandentry(const fs::directory_entry& entry, bool top)
{
    std::error_code error;
    const std::string name = entry.path().filename().string();
    if (entry.is_symlink(error))
        return false;
    if (entry.is_directory(error))
        return top && name == "tmp";
    if (!entry.is_regular_file(error))
        return false;
    if (name == "banner.bin")
        return begins(entry.path(), "WIBN");
    const bool save = name.size() > 4 && name.size() <= 12 && name.compare(name.size() - 4, 4, ".sav") == 0;
    return save && begins(entry.path(), "SAVE");
}

// The first entry of the folder (or of its tmp folder) that an internal memory does not hold,
// "" when there is none: the folder is empty or an internal memory. A folder that cannot be listed
// ends the tool (status 1).
std::string strangeentry(const fs::path& folder, bool top = true)
{
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (!nandentry(entry, top))
            return entry.path().filename().string();
        if (entry.is_directory(error)) {
            const std::string inner = strangeentry(entry.path(), false);
            if (!inner.empty())
                return entry.path().filename().string() + "/" + inner;
        }
    }
    return "";
}

// The internal-memory folder that the run replaces whole, a symbolic link followed to the folder
// it names: a file is refused (status 1), and so is the disc folder, a folder inside it or one
// that holds it, whatever their spelling, and a folder that holds anything an internal memory
// does not (status 2): the run removes nothing it did not make.
fs::path nandfolder(const std::string& argument, const fs::path& disc)
{
    fs::path nand = fs::weakly_canonical(fs::absolute(argument));
    if (!nand.has_filename())
        nand = nand.parent_path();
    std::error_code error;
    if (fs::exists(nand, error) && !fs::is_directory(nand, error))
        tools_fail("cannot write into \"" + argument + "\": it is not a folder", TOOLS_FILESTATUS);
    if (overlap(nand, disc))
        tools_fail("the internal memory folder \"" + argument +
                       "\" is the disc folder, lies in it or holds it: it is replaced whole",
                   TOOLS_USAGESTATUS);
    const std::string strange = fs::is_directory(nand, error) ? strangeentry(nand) : "";
    if (!strange.empty())
        tools_fail("the internal memory folder \"" + argument + "\" holds \"" + strange +
                       "\", which is no internal memory's: it is replaced whole, so it must be missing, empty "
                       "or an internal memory",
                   TOOLS_USAGESTATUS);
    return nand;
}

int run(const std::vector<std::string>& args)
{
    const fs::path disc = discfolder(args[0]);
    const fs::path nand = nandfolder(args[1], disc);
    const fs::path made = tools_tempfolder(tools_outputfolder(nand.parent_path()) / nand.filename());
    startgame(disc, made);
    try {
        HSProfileManager* profiles = zt_singleton<HSProfileManager>::getinstance();
        profiles->SetCurrentProfile(kPlayerSlot);
        HSProfile& player = *profiles->GetCurrentProfile();
        player.SetName("Odette");
        playcareer(player);
        check(player);
        profiles->SaveAllProfiles();
    } catch (const runfailed& failure) {
        stopgame();
        std::fputs(g_console.c_str(), stderr);
        tools_fail(failure.what, TOOLS_FILESTATUS);
    }
    stopgame();
    tools_replacefolder(made, nand);
    return 0;
}
} // namespace

int main(int argc, char** argv) { return tools_main(kTool, argc, argv, run); }
