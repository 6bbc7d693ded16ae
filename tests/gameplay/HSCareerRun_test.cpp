// The game's sample run: a career played from the launcher on the game's sample disc by the
// scripted player. Its recorded input is the sample's event file and the frames its dump lines
// pick are the sample's frame hashes (samples/game/events.txt and frames.sha256, which the
// shell's run of the README plays): the test compares what it sent and saw with them, and with
// ZT_REWRITE_SAMPLE set writes them instead. The late-game internal memory that the build writes
// (samples/game-nand) is loaded from the launcher too.
#include "tests/gameplay/zt_gamerun.hpp"

#include "engine/platform/wii/host/host_os.hpp"
#include "game/career/HSCutsceneManager.hpp"
#include "game/frontend/HSBottomZoneText.hpp"
#include "game/frontend/HSProfile.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Retraces the run takes at most.
constexpr uint32_t kLongestRun = 3600;

// The event file's header.
constexpr const char kHeader[] =
    "# Input of the game's sample run (quindral --game on build/samples/game), written by the\n"
    "# scripted player of tests/gameplay/HSCareerRun_test.cpp: a new career from the launcher. A\n"
    "# skips the strap screen and the two logos and leaves the title page; \"New game\", the first\n"
    "# slot, the name \"Ab\" typed on the keyboard, no Balance Board; the citation page read; the\n"
    "# world map, where the first cutscene is read and the dance school is chosen. The dump lines pick the frames of\n"
    "# frames.sha256.\n";

// The start: the strap screen and the two logos skipped with A, the title page left with A.
std::vector<zt_rungoal> launch()
{
    return {zt_waitgoal(100),           zt_buttongoal("a"), zt_waitgoal(80), zt_buttongoal("a"),
            zt_waitgoal(80),            zt_buttongoal("a"), zt_pagegoal("TitleScreen"), zt_dumpgoal(),
            zt_waitgoal(30),            zt_buttongoal("a")};
}

// A new career in the first slot: the name typed, no Balance Board; the citation page read.
std::vector<zt_rungoal> newcareer()
{
    return {zt_pressgoal("NEW_GAME"),    zt_pressgoal("SLOT0"),    zt_pagegoal("Keyboard"),
            zt_dumpgoal(),               zt_typegoal(u"Ab"),       zt_pagegoal("BalanceBoard"),
            zt_dumpgoal(),               zt_pressgoal("BalanceBoardInactive"),
            zt_pagegoal("CitationMain"), zt_waitgoal(100),         zt_dumpgoal(),
            zt_waitgoal(200),            zt_buttongoal("a")};
}

// The first line of a cutscene shown whole.
zt_rungoal cutscenetext()
{
    return [](uint32_t, std::vector<std::string>&) {
        HSCutsceneManager* manager = HSCutsceneManager::find();
        return manager != nullptr && manager->mCurrentId != -1 && manager->mTextBox != nullptr &&
               manager->mTextBox->mState == BOTTOMZONE_SHOWN;
    };
}

// The world map: the first cutscene read, the dance school chosen, its page shown.
std::vector<zt_rungoal> map()
{
    return {cutscenetext(), zt_dumpgoal(), zt_cutscenegoal(), zt_pagegoal("WorldMapMain"), zt_waitgoal(60), zt_dumpgoal(), zt_placegoal(LOCATION_DANCE_SCHOOL),
            zt_pagegoal("DanceSchool"), zt_waitgoal(30), zt_dumpgoal()};
}

std::string readfile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

class CareerRun : public ZtGameRunTest
{};

TEST_F(CareerRun, PlaysTheSampleCareer)
{
    usedisc(ZT_GAME_DISC);
    std::vector<zt_rungoal> goals;
    for (const auto& part : {launch(), newcareer(), map()})
        goals.insert(goals.end(), part.begin(), part.end());
    goals.push_back(endgoal());
    control(0, zt_goals(goals));
    dumpsonly();
    run(kLongestRun, 1);
    EXPECT_EQ(result.page, "DanceSchool") << events;
    const std::string sample = ZT_GAME_SAMPLE;
    const std::string input = kHeader + events;
    if (std::getenv("ZT_REWRITE_SAMPLE") != nullptr) {
        std::ofstream(sample + "/events.txt", std::ios::binary | std::ios::trunc) << input;
        std::ofstream(sample + "/frames.sha256", std::ios::binary | std::ios::trunc) << frames;
    }
    EXPECT_EQ(readfile(sample + "/events.txt"), input);
    EXPECT_EQ(readfile(sample + "/frames.sha256"), frames);
}

// The console's lines of a run, kept by the sink.
std::string& console()
{
    static std::string lines;
    return lines;
}

void keepline(int, const char* text) { console() += std::string(text) + "\n"; }

// The late-game player of slot 1 loaded from the main menu: the world map, where show 6 waits at
// the theatre, whose page shows; no file, sprite, sound or text is missing on the way.
TEST_F(CareerRun, LoadsTheLateCareerOntoTheMap)
{
    usedisc(ZT_GAME_DISC);
    std::filesystem::copy(ZT_GAME_NAND, folder + "/nand",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    std::vector<zt_rungoal> goals = launch();
    for (const zt_rungoal& goal :
         {zt_pressgoal("LOADGAME"), zt_pressgoal("SLOT1"), zt_pagegoal("BalanceBoard"),
          zt_pressgoal("BalanceBoardInactive"), zt_pagegoal("WorldMapMain"), zt_waitgoal(60),
          zt_placegoal(LOCATION_THEATRE), zt_pagegoal("BroadwayTheater"), zt_waitgoal(30), endgoal()})
        goals.push_back(goal);
    control(0, zt_goals(goals));
    console().clear();
    host_os_setsink(keepline);
    run(kLongestRun, 60);
    host_os_setsink(nullptr);
    EXPECT_EQ(result.page, "BroadwayTheater") << events;
    for (const char* missing : {"not found.", "Can't find string from ID", "Sound error detected!"})
        EXPECT_EQ(console().find(missing), std::string::npos) << console();
}

} // namespace
