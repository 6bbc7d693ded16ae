// The training menu, rhythm lesson 1 and show 6 played from the game's entry on copies of the
// game's sample disc forced into their states: the menu's first-visit help and its tutorial list,
// the lesson by the lesson sample's input to its gold medal and the lesson sample's frames, and
// the show to its ranking, none of them missing a file, a text or a sound; and the tutorial
// list's recorded input replayed to the same frames.
#include "tests/gameplay/zt_gamerun.hpp"

#include "engine/platform/wii/host/host_os.hpp"
#include "game/framework/HFApp.hpp"
#include "game/framework/HFSubTitle.hpp"
#include "game/frontend/HSTanzeline.hpp"
#include "game/frontend/HSTraining.hpp"
#include "game/progress/HSProfileManager.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

// Retraces a run may take at most: the lesson's and the show's rankings show well before.
constexpr uint32_t kLongestRun = 8000;
// Frames hashed: one in each span of that many retraces.
constexpr uint32_t kFrameSpan = 1000;
// The tutorial list's run: it has closed the list again by then.
constexpr uint32_t kMenuRun = 1300;
constexpr uint32_t kMenuFrameSpan = 50;
// The pages of the menu's first-visit help, and show 6's notes.
constexpr int kHelpPages = 8;
constexpr int kShowNotes = 30;

// What the run printed on the console and in message boxes.
std::string g_console;
void capture(int, const char* text)
{
    g_console += text;
    g_console += '\n';
}

HSTraining* menu() { return dynamic_cast<HSTraining*>(g_pMiniGame); }
HSProfile* profile()
{
    HSProfileManager* profiles = zt_singleton<HSProfileManager>::find();
    return profiles != nullptr ? profiles->GetCurrentProfile() : nullptr;
}

// The texts looked up and missing from the table so far in the run.
zt_runcontroller textwatch(std::shared_ptr<int> missing)
{
    return [missing](uint32_t) {
        if (HFSubTitle* table = zt_singleton<HFSubTitle>::find())
            *missing = std::max(*missing, table->mErrorMessages->getnbcell());
        return std::vector<std::string>{};
    };
}

class TrainingRun : public ZtGameRunTest
{
protected:
    void SetUp() override
    {
        ZtGameRunTest::SetUp();
        g_console.clear();
        host_os_setsink(capture);
        usedisc(ZT_GAME_DISC);
        control(0, textwatch(mMissingTexts));
    }
    void TearDown() override
    {
        host_os_setsink(nullptr);
        ZtGameRunTest::TearDown();
    }
    // No file, text or sound the run asked for was missing.
    void complete() const
    {
        for (const char* complaint : {"not found.", "Can't find string from ID", "Sound error detected!"})
            EXPECT_EQ(g_console.find(complaint), std::string::npos) << complaint << " in:\n" << g_console;
        EXPECT_EQ(*mMissingTexts, 0);
    }

    std::shared_ptr<int> mMissingTexts = std::make_shared<int>(0);
};

// The tutorial screen as a step of the list left it: its tutorial, page and whether the
// previous and next arrows show.
struct tutorialseen
{
    int tutorial = -1;
    int page = 0;
    bool previous = false;
    bool next = false;
};

zt_rungoal seegoal(std::shared_ptr<tutorialseen> seen)
{
    return [seen](uint32_t, std::vector<std::string>&) {
        const HSTutorialScreen& screen = menu()->mTutorialScreen;
        *seen = {screen.mTutorialId, screen.mConfigPage, screen.mPreviousButton->IsVisible() != 0,
                 screen.mNextButton->IsVisible() != 0};
        return true;
    };
}

// Every tutorial unlocked in the profile the game starts with, before the menu is made: the
// list's rows are enabled as a player who has met them all finds them.
zt_runcontroller tutorialsmet()
{
    return [](uint32_t) {
        if (HSProfile* current = profile())
            for (int id = 1; id <= HSTraining::kTutorialCount; id++)
                current->SetTutorialSeen(id);
        return std::vector<std::string>{};
    };
}

// The tutorial list: opened from the kinds, tutorial 1 chosen, paged forward and back, closed
// with B twice; the steps' views of the tutorial screen in order.
std::vector<zt_rungoal> tutoriallist(std::vector<std::shared_ptr<tutorialseen>>& seen)
{
    for (int i = 0; i < 5; i++)
        seen.push_back(std::make_shared<tutorialseen>());
    return {zt_pressgoal("TUTORIAL"),
            zt_trainingphasegoal(TRAININGMENU_TUTORIALS),
            zt_dumpgoal(),
            seegoal(seen[0]),
            zt_pressgoal("Tutorial0"),
            zt_waitgoal(20),
            zt_dumpgoal(),
            seegoal(seen[1]),
            zt_pressgoal("TUTO_NEXT_ARROW"),
            zt_waitgoal(20),
            zt_dumpgoal(),
            seegoal(seen[2]),
            zt_pressgoal("TUTO_BACK_ARROW"),
            zt_waitgoal(20),
            seegoal(seen[3]),
            zt_buttongoal("b"),
            zt_waitgoal(20),
            seegoal(seen[4]),
            zt_buttongoal("b"),
            zt_trainingphasegoal(TRAININGMENU_IDLE),
            zt_dumpgoal()};
}

// A run of its own beside the test's run, for a replay.
class MenuReplay : public ZtGameRunTest
{
public:
    void TestBody() override {}
};

// The lines of an event file sent at their retraces; the retrace of its end line.
uint32_t sendall(ZtGameRunTest& run, const std::string& events)
{
    std::istringstream lines(events);
    uint32_t end = 0;
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        uint32_t retrace = 0;
        std::string action;
        if (!(fields >> retrace) || !std::getline(fields >> std::ws, action))
            continue;
        if (action == "end")
            end = retrace;
        else
            run.send(retrace, action);
    }
    return end;
}

// The frames the dump lines pick when the recorded lines are sent again at their retraces on the
// game disc forced into the training menu, with the tutorials met, the run ending where the
// recording does.
std::string replay(const std::string& events)
{
    MenuReplay again;
    again.SetUp();
    again.usedisc(ZT_GAME_DISC);
    again.forcestate(GAMESTATE_TRAINING_MENU, -1);
    again.control(0, tutorialsmet());
    const uint32_t end = sendall(again, events);
    again.dumpsonly();
    again.run(end, kMenuFrameSpan);
    const std::string frames = again.frames;
    again.TearDown();
    return frames;
}

// The menu on a new profile: its help shows its eight pages, turned by A; then the tutorial list
// opens on its opening page, shows tutorial 1's two pages, and closes back to the kinds. The
// recorded input, replayed twice, shows the same frames.
TEST_F(TrainingRun, ItsHelpAndItsTutorialListShowTheirPagesAndReplay)
{
    auto pages = std::make_shared<int>(0);
    std::vector<std::shared_ptr<tutorialseen>> seen;
    std::vector<zt_rungoal> goals = zt_startupgoals();
    goals.push_back(zt_pagegoal("LessonsPage"));
    goals.push_back(zt_dumpgoal());
    goals.push_back(zt_traininghelpgoal(pages));
    for (zt_rungoal& goal : tutoriallist(seen))
        goals.push_back(goal);
    auto done = std::make_shared<bool>(false);
    goals.push_back([done](uint32_t, std::vector<std::string>&) { return *done = true; });
    forcestate(GAMESTATE_TRAINING_MENU, -1);
    control(0, tutorialsmet());
    control(0, zt_goals(goals));
    dumpsonly();
    run(kMenuRun, kMenuFrameSpan);
    complete();
    EXPECT_EQ(*pages, kHelpPages);
    ASSERT_TRUE(*done) << events;
    EXPECT_EQ(seen[0]->tutorial, 0);
    EXPECT_EQ(seen[1]->tutorial, 1);
    EXPECT_EQ(seen[1]->page, 1);
    EXPECT_FALSE(seen[1]->previous);
    EXPECT_TRUE(seen[1]->next);
    // The last page's next arrow hides in the menu.
    EXPECT_EQ(seen[2]->page, 2);
    EXPECT_TRUE(seen[2]->previous);
    EXPECT_FALSE(seen[2]->next);
    EXPECT_EQ(seen[3]->page, 1);
    EXPECT_EQ(seen[4]->tutorial, 0);
    EXPECT_EQ(std::count(frames.begin(), frames.end(), '\n'), 5);
    const std::string recorded = frames;
    EXPECT_EQ(replay(events), recorded);
    EXPECT_EQ(replay(events), recorded);
}

// The lesson's best score and medal as the profile holds them.
zt_runcontroller scorewatch(std::shared_ptr<float> best, std::shared_ptr<Medal> medal)
{
    return [best, medal](uint32_t) {
        if (HSProfile* current = profile()) {
            *best = current->GetBestScore(LEVEL_RHYTHM_1);
            *medal = current->GetMedalBaseOnLevelScore(LEVEL_RHYTHM_1);
        }
        return std::vector<std::string>{};
    };
}

std::string text(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream read;
    read << file.rdbuf();
    return read.str();
}

// Rhythm lesson 1 played by the lesson sample's input (its notes hit on their cells and times,
// its traces drawn) wins the lesson sample's score and its gold medal, and shows the lesson
// sample's checked-in frames: the game disc's lesson is the lesson disc's, note for note.
TEST_F(TrainingRun, RhythmLessonOneIsTheLessonSamplesToItsGoldMedal)
{
    const std::filesystem::path sample = ZT_LESSON_SAMPLE;
    auto best = std::make_shared<float>(0.0f);
    auto medal = std::make_shared<Medal>(MEDAL_NONE);
    forcestate(GAMESTATE_TRAINING_RHYTHM, 1);
    const uint32_t end = sendall(*this, text(sample / "events.txt"));
    ASSERT_GT(end, 0u) << sample;
    control(0, scorewatch(best, medal));
    run(end, 1);
    complete();
    EXPECT_NEAR(*best, 86.04f, 0.01f);
    EXPECT_EQ(*medal, MEDAL_GOLD);
    std::istringstream checked(text(sample / "frames.sha256"));
    int lines = 0;
    for (std::string line; std::getline(checked, line); lines++)
        EXPECT_NE(frames.find(line + "\n"), std::string::npos) << line;
    EXPECT_GT(lines, 0);
}

// The lesson sample's input moved to the retrace at which the rhythm starts, as a career plays
// the lesson, wins the same score and medal.
TEST_F(TrainingRun, TheLessonSampleMovedToTheRhythmsStartWinsTheSame)
{
    auto best = std::make_shared<float>(0.0f);
    auto medal = std::make_shared<Medal>(MEDAL_NONE);
    forcestate(GAMESTATE_TRAINING_RHYTHM, 1);
    std::vector<zt_rungoal> goals = zt_startupgoals();
    goals.insert(goals.end(),
                 {zt_waitgoal(50), zt_lessonsamplegoal(std::string(ZT_LESSON_SAMPLE) + "/events.txt"), endgoal()});
    control(0, zt_goals(goals));
    control(0, scorewatch(best, medal));
    run(kLongestRun, kFrameSpan);
    complete();
    EXPECT_NEAR(*best, 86.04f, 0.01f);
    EXPECT_EQ(*medal, MEDAL_GOLD);
}

// Show 6 with every note hit perfect ends on its ranking at 100.
TEST_F(TrainingRun, ShowSixPlayedThroughEndsOnItsRanking)
{
    forcestate(GAMESTATE_SHOW_6, -1);
    control(0, zt_noteplayer());
    stopon("Ranking");
    run(kLongestRun, kFrameSpan);
    EXPECT_EQ(result.page, "Ranking") << events;
    EXPECT_EQ(result.score.mNoteCount, kShowNotes);
    EXPECT_EQ(result.score.mPerfectCount, kShowNotes);
    EXPECT_NEAR(result.finalscore, 100.0f, 0.001f);
    complete();
}

} // namespace
