// The home and the outfit shop played from the game's entry on the game's sample disc forced into
// their states, for a player whose save the test wrote through the profile manager: the wardrobe
// dresses her, the ballet book reads a story, the carousel turns and an outfit is bought and
// tried on. Each run reads none of the disc's data amiss, leaves its change in the save, and its
// recorded input replayed gives the same frames twice.
#include "tests/gameplay/zt_gamerun.hpp"

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/zt_driver.hpp"
#include "engine/platform/wii/host/host_disc.hpp"
#include "engine/platform/wii/host/host_nand.hpp"
#include "engine/platform/wii/host/host_os.hpp"
#include "game/career/HSExamDefines.hpp"
#include "game/career/HSTanzelleHome.hpp"
#include "game/career/HSVorlaneShop.hpp"
#include "game/framework/HFMiniGame.hpp"
#include "game/progress/HSProfileManager.hpp"

namespace {

// Retraces the runs take at most, and the span of the frames hashed.
constexpr uint32_t kLongestRun = 6000;
constexpr uint32_t kFrameSpan = 50;

// The console lines a run sent: none may tell of missing data.
std::string g_console;
void keepline(int, const char* text)
{
    g_console += text;
    g_console += '\n';
}

// The save of a player in slot 0 as prepare leaves her.
void writesave(const std::string& folder, const std::function<void(HSProfile&)>& prepare)
{
    zt_withprofiles(folder, [&](HSProfileManager& profiles) {
        HSProfile& player = *profiles.GetProfile(0);
        player.SetName(zt_string("Ab"));
        prepare(player);
        profiles.SaveAllProfiles();
    });
}

// Slot 0's player as the run's save holds her, checked.
void readsave(const std::string& folder, const std::function<void(const HSProfile&)>& check)
{
    zt_withprofiles(folder, [&](HSProfileManager& profiles) {
        profiles.LoadAllProfiles();
        check(*profiles.GetProfile(0));
    });
}

// A forced state starts with new profiles: once the game's profile manager is made, the save is
// loaded into it as the main menu loads it, before the state's mini-game is made.
zt_runcontroller loadsave()
{
    auto loaded = std::make_shared<bool>(false);
    return [loaded](uint32_t) {
        if (!*loaded && zt_singleton<HSProfileManager>::find() != nullptr) {
            zt_singleton<HSProfileManager>::find()->LoadAllProfiles();
            *loaded = true;
        }
        return std::vector<std::string>{};
    };
}

HSTanzelleHome* home() { return dynamic_cast<HSTanzelleHome*>(g_pMiniGame); }
HSVorlaneShop* shop() { return dynamic_cast<HSVorlaneShop*>(g_pMiniGame); }

zt_rungoal homestate(HSTanzelleHome::State state)
{
    return zt_whengoal([state] { return home() != nullptr && home()->mState == state; });
}
// The book standing still in the view (its page shown in the pages' view).
bool bookat(int view)
{
    return home() != nullptr && home()->mState == HSTanzelleHome::STATE_BALLET_BOOK &&
           home()->mBookState == HSTanzelleHome::BOOK_IDLE && home()->mBookView == view &&
           (view != HSTanzelleHome::BOOKVIEW_PAGES || home()->mBookPage.mState == BOOKPAGE_SHOWN);
}
zt_rungoal bookidle(int view)
{
    return zt_whengoal([view] { return bookat(view); });
}
// A pressed on each page as it shows, until the last one closes the book on the list; *pages
// counts the pages read.
zt_rungoal readpages(std::shared_ptr<int> pages)
{
    auto a = std::make_shared<zt_runbutton>("a");
    return [pages, a](uint32_t retrace, std::vector<std::string>& lines) {
        a->step(retrace, lines);
        if (!a->idle(retrace))
            return false;
        if (bookat(HSTanzelleHome::BOOKVIEW_STORIES))
            return true;
        if (bookat(HSTanzelleHome::BOOKVIEW_PAGES)) {
            a->press(retrace, lines);
            ++*pages;
        }
        return false;
    };
}
zt_rungoal shopstate(ShopState state)
{
    return zt_whengoal([state] { return shop() != nullptr && shop()->mShopState == state; });
}

// The dancer's home: her wardrobe holds the training tight, the training dress and the mermaid
// outfit, and her ballet book two stories and a pioneer, all new.
void homeplayer(HSProfile& player)
{
    player.mHelpSeen[HSTanzelleHome::kHomeHelp] = 1;
    player.mOutfitStatus[TrainingDress] = OUTFIT_OWNED;
    player.mOutfitStatus[Mermaid] = OUTFIT_OWNED;
    for (int story : {0, 2})
        player.mStoryUnlocked[story] = player.mStoryNew[story] = 1;
    player.mPioneerUnlocked[0] = player.mPioneerNew[0] = 1;
}

// The wardrobe: the training dress chosen and B; the book: the stories' list, the first story's
// pages read with A (the last closes the book), then B back to the chapters and B out.
std::vector<zt_rungoal> homevisit(std::shared_ptr<int> pages)
{
    std::vector<zt_rungoal> goals = zt_startupgoals();
    const std::vector<zt_rungoal> visit = {
        homestate(HSTanzelleHome::STATE_MAIN_MENU),
        zt_pressgoal("BWARDROD"),
        zt_whengoal([] {
            return home() != nullptr && home()->mState == HSTanzelleHome::STATE_WARDROBE &&
                   home()->mWardrobeState == HSTanzelleHome::WARDROBE_CHOOSING;
        }),
        zt_pressgoal("Suit8"),
        zt_waitgoal(30),
        zt_buttongoal("b"),
        homestate(HSTanzelleHome::STATE_MAIN_MENU),
        zt_pressgoal("BUTTONBO"),
        bookidle(HSTanzelleHome::BOOKVIEW_CHAPTER),
        zt_pressgoal("BBALSTOR"),
        bookidle(HSTanzelleHome::BOOKVIEW_STORIES),
        zt_pressgoal("BBALSTOR"),
        bookidle(HSTanzelleHome::BOOKVIEW_PAGES),
        readpages(pages),
        zt_buttongoal("b"),
        bookidle(HSTanzelleHome::BOOKVIEW_CHAPTER),
        zt_buttongoal("b"),
        homestate(HSTanzelleHome::STATE_MAIN_MENU),
    };
    goals.insert(goals.end(), visit.begin(), visit.end());
    return goals;
}

// The shop: 60 discipline and 60 finesse points; the training dress (20, 20) and the mermaid
// outfit (0, 50) on offer.
void shopplayer(HSProfile& player)
{
    player.mHelpSeen[BOTTOMZONEBAR_SHOP] = 1;
    player.mDisciplinePoints = 60.0f;
    player.mFinessePoints = 60.0f;
    player.mOutfitStatus[TrainingDress] = OUTFIT_IN_SHOP;
    player.mOutfitStatus[Mermaid] = OUTFIT_IN_SHOP;
}

// A on the welcome page (the pointer away from the arrows' places); the carousel turned to the
// mermaid outfit, bought, and tried on; B back to the outfits and to the welcome page.
std::vector<zt_rungoal> shopvisit()
{
    std::vector<zt_rungoal> goals = zt_startupgoals();
    const std::vector<zt_rungoal> visit = {
        shopstate(SHOPSTATE_MAIN),
        zt_linegoal("remote0 pointer 320 80"),
        zt_waitgoal(20),
        zt_buttongoal("a"),
        shopstate(SHOPSTATE_OUTFIT),
        zt_buttongoal("right"),
        shopstate(SHOPSTATE_OUTFIT),
        zt_pressgoal("try_button"),
        zt_whengoal([] {
            return shop() != nullptr && shop()->mShopState == SHOPSTATE_OUTFIT &&
                   HSProfileManager::find()->GetCurrentProfile()->mOutfitStatus[Mermaid] == OUTFIT_OWNED;
        }),
        zt_pressgoal("try_button"),
        shopstate(SHOPSTATE_TRY),
        zt_waitgoal(30),
        zt_buttongoal("b"),
        shopstate(SHOPSTATE_OUTFIT),
        zt_buttongoal("b"),
        shopstate(SHOPSTATE_MAIN),
    };
    goals.insert(goals.end(), visit.begin(), visit.end());
    return goals;
}

// One place's run: the disc forced into its state, the player's save, the input.
struct placerun
{
    int state;
    std::function<void(HSProfile&)> player;
};

// A run of its own, for the replays of a test's run.
class Replay : public ZtGameRunTest
{
public:
    void TestBody() override {}
};

class HomeShopRun : public ZtGameRunTest
{
protected:
    void SetUp() override
    {
        ZtGameRunTest::SetUp();
        g_console.clear();
        host_os_setsink(keepline);
    }
    void TearDown() override
    {
        host_os_setsink(nullptr);
        ZtGameRunTest::TearDown();
    }

    static void prepare(ZtGameRunTest& run, const placerun& place)
    {
        run.usedisc(ZT_GAME_DISC);
        run.forcestate(place.state, -1);
        writesave(run.folder, place.player);
        run.control(0, loadsave());
    }

    // The run played by the goals; it ends after the last.
    void play(const placerun& place, std::vector<zt_rungoal> goals)
    {
        prepare(*this, place);
        goals.push_back(endgoal());
        control(0, zt_goals(std::move(goals)));
        run(kLongestRun, kFrameSpan);
        EXPECT_EQ(events.find(std::to_string(kLongestRun) + " end"), std::string::npos) << "the visit did not end:\n"
                                                                                        << events;
        EXPECT_FALSE(frames.empty());
        for (const char* complaint : {"not found.", "Can't find string from ID", "Sound error detected!"})
            EXPECT_EQ(g_console.find(complaint), std::string::npos) << complaint << "\n" << g_console;
    }

    // The frames of the run's recorded input played again on the same save.
    std::string replay(const placerun& place) const
    {
        Replay again;
        again.SetUp();
        prepare(again, place);
        std::istringstream lines(events);
        uint32_t end = 0;
        for (std::string text; std::getline(lines, text);) {
            const size_t space = text.find(' ');
            const uint32_t retrace = static_cast<uint32_t>(std::stoul(text.substr(0, space)));
            if (text.substr(space + 1) == "end")
                end = retrace;
            else
                again.send(retrace, text.substr(space + 1));
        }
        again.run(end, kFrameSpan);
        const std::string shown = again.frames;
        again.TearDown();
        return shown;
    }
};

TEST_F(HomeShopRun, TheWardrobeDressesHerAndTheBookReadsAStory)
{
    const placerun place = {GAMESTATE_HOME, homeplayer};
    auto pages = std::make_shared<int>(0);
    play(place, homevisit(pages));
    EXPECT_GE(*pages, 2) << "the story's pages were turned";
    readsave(folder, [](const HSProfile& saved) {
        EXPECT_EQ(saved.mCurrentOutfit, TrainingDress);
        EXPECT_EQ(saved.mStoryNew[0], 0) << "the story read is no longer new";
        EXPECT_EQ(saved.mStoryNew[2], 1);
    });
    EXPECT_EQ(replay(place), frames);
    EXPECT_EQ(replay(place), frames);
}

TEST_F(HomeShopRun, TheCarouselTurnsAndAnOutfitIsBoughtAndTriedOn)
{
    const placerun place = {GAMESTATE_SHOP, shopplayer};
    play(place, shopvisit());
    readsave(folder, [](const HSProfile& saved) {
        EXPECT_EQ(saved.mOutfitStatus[Mermaid], OUTFIT_OWNED);
        EXPECT_EQ(saved.mOutfitStatus[TrainingDress], OUTFIT_IN_SHOP);
        EXPECT_EQ(saved.mDisciplinePoints, 60.0f) << "buying spends no points";
        EXPECT_EQ(saved.mFinessePoints, 60.0f);
    });
    EXPECT_EQ(replay(place), frames);
    EXPECT_EQ(replay(place), frames);
}

} // namespace
