// The exams played from the game's entry on the game's sample disc, forced into a state: the
// practice exam of each of the four games and the career's first full exam, each played to a
// pass by the exam player without a line about missing data; each practice exam's recorded
// input, sent again in two runs of their own, shows the same frames.
#include "tests/gameplay/zt_gamerun.hpp"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/wii/host/host_os.hpp"
#include "game/career/HSExamManager.hpp"
#include "game/frontend/HSTanzeline.hpp"
#include "tests/gameplay/zt_examplayer.hpp"

namespace {

// Retraces a run may take at most: the debriefing page shows well before.
constexpr uint32_t kLongestRun = 20000;
// Frames hashed: one in each span of that many retraces.
constexpr uint32_t kFrameSpan = 200;
// The practice level played.
constexpr int kPracticeLevel = 1;
// The career's first exam.
constexpr int kFirstExam = 1;
constexpr size_t kFirstExamGames = 3;

// The lines the game sent to the console and its message boxes during the test.
std::vector<std::string> g_Lines;
void keepline(int, const char* text) { g_Lines.push_back(text); }

// The lines that tell of data the game did not find or could not read.
std::vector<std::string> missingdata()
{
    std::vector<std::string> found;
    for (const std::string& line : g_Lines)
        for (const char* sign : {"not found.", "Can't find string from ID", "Sound error detected!", "missing",
                                 "invalid", "ERROR", "Error"})
            if (line.find(sign) != std::string::npos) {
                found.push_back(line);
                break;
            }
    return found;
}

// A run of its own beside the test's run, for a replay.
class ExamReplay : public ZtGameRunTest
{
public:
    void TestBody() override {}
};

// The frames shown when the recorded lines are sent again at their retraces on the same forced
// disc, the run ending where the recording does.
std::string replay(const std::string& events, int state, int lesson, int level, uint32_t every)
{
    ExamReplay again;
    again.SetUp();
    again.usedisc(ZT_GAME_DISC);
    again.forcestate(state, lesson, level);
    std::istringstream lines(events);
    uint32_t end = 0;
    uint32_t retrace = 0;
    std::string line;
    while (lines >> retrace && std::getline(lines >> std::ws, line)) {
        if (line == "end")
            end = retrace;
        else
            again.send(retrace, line);
    }
    again.run(end, every);
    const std::string frames = again.frames;
    again.TearDown();
    return frames;
}

class ExamRun : public ZtGameRunTest
{
public:
    void SetUp() override
    {
        ZtGameRunTest::SetUp();
        g_Lines.clear();
        host_os_setsink(keepline);
    }
    void TearDown() override
    {
        host_os_setsink(nullptr);
        ZtGameRunTest::TearDown();
    }

protected:
    // The game forced into the state, played by the exam player to the debriefing page.
    std::shared_ptr<zt_examresult> play(int state, int lesson, int level)
    {
        usedisc(ZT_GAME_DISC);
        forcestate(state, lesson, level);
        auto result = std::make_shared<zt_examresult>();
        control(0, zt_goals(zt_startupgoals()));
        control(0, zt_examplayer(result));
        stopon("ExamManagerDebriefing");
        run(kLongestRun, kFrameSpan);
        return result;
    }
};

struct practice
{
    const char* name;
    ExamType game;
};

class PracticeExamRun : public ExamRun, public ::testing::WithParamInterface<practice>
{};

TEST_P(PracticeExamRun, IsPassedAndReplaysToTheSameFrames)
{
    const std::shared_ptr<zt_examresult> result = play(GAMESTATE_PRACTICE_EXAM, GetParam().game, kPracticeLevel);
    ASSERT_TRUE(result->debriefed) << events;
    EXPECT_TRUE(result->passed);
    EXPECT_EQ(result->succeeded, std::vector<bool>{true});
    EXPECT_EQ(missingdata(), std::vector<std::string>{});
    const std::string first = replay(events, GAMESTATE_PRACTICE_EXAM, GetParam().game, kPracticeLevel, kFrameSpan);
    EXPECT_EQ(first, frames);
    EXPECT_EQ(replay(events, GAMESTATE_PRACTICE_EXAM, GetParam().game, kPracticeLevel, kFrameSpan), first);
}

INSTANTIATE_TEST_SUITE_P(EachGame, PracticeExamRun,
                         ::testing::Values(practice{"Memory", EXAMTYPE_MEMORY},
                                           practice{"Scrambled", EXAMTYPE_SCRAMBLED},
                                           practice{"Puzzle", EXAMTYPE_PUZZLE},
                                           practice{"Association", EXAMTYPE_ASSOCIATION}),
                         [](const ::testing::TestParamInfo<practice>& info) { return std::string(info.param.name); });

TEST_F(ExamRun, TheFirstFullExamIsPassed)
{
    const std::shared_ptr<zt_examresult> result = play(GAMESTATE_FULL_EXAM, kFirstExam, -1);
    ASSERT_TRUE(result->debriefed) << events;
    EXPECT_TRUE(result->passed);
    EXPECT_EQ(result->succeeded, std::vector<bool>(kFirstExamGames, true));
    EXPECT_EQ(missingdata(), std::vector<std::string>{});
}

} // namespace
