// The dialog cutscenes and the credits played from the game's entry on its sample disc: the
// career's first cutscene shown at once by the world map as the profile's waiting one and read to
// its end with A; the ending, from the park's cutscene through the final one (each read to its
// end) and the citation to the credits; the credits forced and played to their end, A
// shortening a page, and their recorded input replayed to the same frames. No run prints a line
// of missing data.
#include "tests/gameplay/zt_gamerun.hpp"

#include "engine/platform/wii/host/host_os.hpp"
#include "game/career/HSCredits.hpp"
#include "game/career/HSCutsceneManager.hpp"
#include "game/framework/HFMiniGame.hpp"
#include "game/frontend/HSUnlockMessage.hpp"
#include "game/frontend/HSWorldMap.hpp"
#include "game/minigame/HSBottomZoneText.hpp"
#include "game/progress/HSProfileManager.hpp"
#include "game/progress/HSWalkthroughManager.hpp"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kLongestRun = 6000;
constexpr int kWorldMap = 15;
constexpr int kCredits = 20;

// The lines a screen prints when the disc lacks what it names.
constexpr const char* kMissingData[] = {
    "not found.",  "Can't find string from ID",    "Sound error detected!", "Bitmap not loaded",
    "can be read", "not found in cutscene manager"};

std::vector<std::string>& console()
{
    static std::vector<std::string> lines;
    return lines;
}

void keepline(int, const char* text) { console().push_back(text); }

// A run on a copy of the game's sample disc whose console and message boxes are kept.
class DiscRun : public ZtGameRunTest
{
public:
    void SetUp() override
    {
        ZtGameRunTest::SetUp();
        usedisc(ZT_GAME_DISC);
        console().clear();
        host_os_setsink(keepline);
    }
    void TearDown() override
    {
        host_os_setsink(nullptr);
        ZtGameRunTest::TearDown();
    }
    void TestBody() override {}

    static void expectnomissingdata()
    {
        for (const std::string& line : console())
            for (const char* missing : kMissingData)
                EXPECT_EQ(line.find(missing), std::string::npos) << line;
    }
};

// ---- Cutscenes ----

// The profile as the goal sets it, as soon as the profiles exist: before the map loads its
// cutscenes. The walkthrough is read from the disc as the main menu reads it when a game starts,
// which a forced state skips.
zt_rungoal career(std::function<void(HSProfile&)> set)
{
    return [set](uint32_t, std::vector<std::string>&) {
        HSProfileManager* profiles = zt_singleton<HSProfileManager>::find();
        if (profiles == nullptr || profiles->GetCurrentProfile() == nullptr)
            return false;
        HSWalkthroughManager::create();
        set(*profiles->GetCurrentProfile());
        return true;
    };
}

// What the run saw of the story: the cutscenes played in turn, the furthest line each reached
// (its count once its outro had begun), whether the map showed the citation to its end and then
// named the credits.
struct storywatch
{
    std::vector<int> played;
    std::map<int, int> furthest;
    bool citation = false;
    bool credits = false;
};

zt_runcontroller watcher(std::shared_ptr<storywatch> seen)
{
    return [seen](uint32_t) {
        HSCutsceneManager* manager = HSCutsceneManager::find();
        if (manager != nullptr && manager->mCurrentId != -1) {
            if (seen->played.empty() || seen->played.back() != manager->mCurrentId)
                seen->played.push_back(manager->mCurrentId);
            int& furthest = seen->furthest.try_emplace(manager->mCurrentId, -1).first->second;
            furthest = std::max(furthest, manager->mCurrentLineIndex);
        }
        if (auto* map = dynamic_cast<HSWorldMap*>(g_pMiniGame)) {
            seen->citation = seen->citation || map->mCitationDone;
            seen->credits = seen->credits || map->mNextGameState == GAMESTATE_CREDITS;
        }
        return std::vector<std::string>{};
    };
}

// Reached once that many cutscenes have played and none plays any more.
zt_rungoal cutscenesover(std::shared_ptr<storywatch> seen, size_t count)
{
    return [seen, count](uint32_t, std::vector<std::string>&) {
        return seen->played.size() == count && HSCutsceneManager::find()->mCurrentId == -1;
    };
}

zt_rungoal citationshown(std::shared_ptr<storywatch> seen)
{
    return [seen](uint32_t, std::vector<std::string>&) { return seen->citation; };
}

using StoryRun = DiscRun;

// The career's first cutscene, waiting to be shown at once, starts over the map's fade-in; the
// reader takes it through every line to its outro, after which the profile waits for none.
TEST_F(StoryRun, TheMapShowsTheFirstCutsceneAtOnceToItsEnd)
{
    auto seen = std::make_shared<storywatch>();
    auto waits = std::make_shared<bool>(true);
    forcestate(kWorldMap, -1);
    control(0, zt_goals({career([](HSProfile& profile) {
                profile.mLastCutsceneId = 1;
                profile.SetCutSceneInfo(1, true, LOCATION_DANCE_SCHOOL);
            })}));
    std::vector<zt_rungoal> goals = zt_startupgoals();
    goals.insert(goals.end(), {cutscenesover(seen, 1),
                               [waits](uint32_t, std::vector<std::string>&) {
                                   *waits =
                                       zt_singleton<HSProfileManager>::find()->GetCurrentProfile()->IsCutSceneWaiting();
                                   return true;
                               },
                               zt_waitgoal(30), endgoal()});
    control(0, zt_goals(goals));
    control(0, watcher(seen));
    control(0, zt_cutscenereader());
    run(kLongestRun, 500);
    EXPECT_EQ(seen->played, std::vector<int>{1}) << events;
    EXPECT_EQ(seen->furthest[1], 7);
    EXPECT_FALSE(*waits);
    expectnomissingdata();
}

// At chapter 7 with cutscene 28 the last reached, the park's cutscene comes due and its message,
// alone, starts the ending: the map takes the player to the park and plays it, then the final
// cutscene, each through every line, and the citation, after which A leads to the credits.
TEST_F(StoryRun, TheEndingPlaysTheParkAndTheFinalCutsceneThenTheCitationBeforeTheCredits)
{
    auto seen = std::make_shared<storywatch>();
    forcestate(kWorldMap, -1);
    control(0, zt_goals({career([](HSProfile& profile) {
                profile.mChapter = 7;
                profile.mLastCutsceneId = 28;
            })}));
    std::vector<zt_rungoal> goals = zt_startupgoals();
    goals.insert(goals.end(), {citationshown(seen), zt_buttongoal("a"), zt_waitgoal(10), endgoal()});
    control(0, zt_goals(goals));
    control(0, watcher(seen));
    control(0, zt_unlockboxcloser());
    control(0, zt_cutscenereader());
    run(kLongestRun, 500);
    EXPECT_EQ(seen->played, (std::vector<int>{29, 30})) << events;
    EXPECT_EQ(seen->furthest, (std::map<int, int>{{29, 8}, {30, 8}}));
    EXPECT_TRUE(seen->citation);
    EXPECT_TRUE(seen->credits);
    expectnomissingdata();
}

// ---- Credits ----

// The retraces at which the credits showed each page and named the main menu; A is pressed while
// the second page holds.
struct creditswatch
{
    std::vector<uint32_t> pages;
    uint32_t ended = 0;
};

zt_runcontroller creditsplayer(std::shared_ptr<creditswatch> seen)
{
    auto a = std::make_shared<zt_runbutton>("a");
    return [seen, a](uint32_t retrace) {
        std::vector<std::string> lines;
        a->step(retrace, lines);
        auto* credits = dynamic_cast<HSCredits*>(g_pMiniGame);
        if (credits == nullptr || seen->ended != 0)
            return lines;
        if (credits->mCurrentElement > seen->pages.size())
            seen->pages.push_back(retrace);
        if (credits->mCurrentElement == 2 && credits->mHoldTimer >= 1 && !a->pressed())
            a->press(retrace, lines);
        if (credits->mNextGameState == GAMESTATE_MAIN_MENU)
            seen->ended = retrace;
        return lines;
    };
}

zt_rungoal creditsended(std::shared_ptr<creditswatch> seen)
{
    return [seen](uint32_t, std::vector<std::string>&) { return seen->ended != 0; };
}

// The recorded run's input, line by line with its retrace; its end line gives the run's end.
void replay(const std::string& events, ZtGameRunTest& run)
{
    std::istringstream lines(events);
    uint32_t retrace = 0;
    std::string line;
    while (lines >> retrace && std::getline(lines >> std::ws, line))
        if (line != "end")
            run.send(retrace, line);
    run.run(retrace, 50);
}

using CreditsRun = DiscRun;

// The credits forced: three pages of 5 s, the second cut short by A during its hold, and then the
// main menu named. The run's recorded input, replayed twice, shows the same frames.
TEST_F(CreditsRun, PlayToTheMainMenuAndReplayToTheSameFrames)
{
    auto seen = std::make_shared<creditswatch>();
    forcestate(kCredits, -1);
    std::vector<zt_rungoal> goals = zt_startupgoals();
    goals.insert(goals.end(), {creditsended(seen), zt_waitgoal(30), endgoal()});
    control(0, zt_goals(goals));
    control(0, creditsplayer(seen));
    run(kLongestRun, 50);
    ASSERT_EQ(seen->pages.size(), 3u) << events;
    ASSERT_NE(seen->ended, 0u);
    const uint32_t first = seen->pages[1] - seen->pages[0];
    const uint32_t second = seen->pages[2] - seen->pages[1];
    const uint32_t third = seen->ended - seen->pages[2];
    EXPECT_NEAR(double(third), double(first), 2.0);
    // A during the hold starts the fade-out at once: most of the 2 s hold is cut.
    EXPECT_LT(second, first - first / 4);
    expectnomissingdata();

    for (int i = 0; i < 2; i++) {
        SCOPED_TRACE("replay " + std::to_string(i + 1));
        DiscRun again;
        again.SetUp();
        again.forcestate(kCredits, -1);
        replay(events, again);
        EXPECT_EQ(again.frames, frames);
        EXPECT_EQ(again.events, events);
        again.TearDown();
    }
}

} // namespace
