// The ranking page: its rating and focus tables, the gauges of the player's points, the medal
// and requirement ribbons with their timing and stamp, the teacher's comment chosen by medal,
// the help pages of a player's first ranking, and A turning the pages and then leaving.
#include "game/gameplay/RankingScreen.hpp"

#include <string>
#include <vector>

#include "game/framework/HFScreenManager.hpp"
#include "game/framework/HFSpriteSetManager.hpp"
#include "game/progress/HSProfileManager.hpp"
#include "game/progress/HSWalkthroughManager.hpp"
#include "tests/framework/zt_inputtest.hpp"
#include "tests/gameplay/zt_gameplaytest.hpp"

namespace {

// The menu the ranking is built with; it is never left through here.
class zt_rankingmenu : public HSMenuBase
{
public:
    void ExitToMiniGame() override {}
};

class RankingScreenTest : public ZtGameplayTest
{
protected:
    void SetUp() override
    {
        ZtGameplayTest::SetUp();
        declaresound("rkg_reward_stamp");
        for (const char* sprite : {"rankingBG", "platinumMedalGood", "goldMedalGood", "silverMedalGood",
                                   "bronzeMedalGood", "PemraMiniFace", "LuselMiniFace", "stretchDiscipline",
                                   "stretchFinesse", "PemraFace", "whiteBack", "Pointer"})
            addsprite(sprite, 256.0f, 0.0f, 0.0f, 64.0f, 32.0f);
        zt_testremote::reset();
        // A still remote, read until the driver has settled on it.
        zt_testremote::apply({"remote0 pointer 320 240"});
        for (int i = 0; i < 8; i++)
            zt_lowdriver::readjoystick();
        HSProfileManager::release();
        HSWalkthroughManager::release();
        screen = new HFScreen;
        leaves.clear();
    }
    void TearDown() override
    {
        delete ranking;
        HFScreenManager::release();
        HSProfileManager::release();
        HSWalkthroughManager::release();
        zt_testremote::reset();
        ZtGameplayTest::TearDown();
    }

    static HSProfile* profile() { return HSProfileManager::getinstance()->GetCurrentProfile(); }
    static void leave(GameState next, void* owner) { static_cast<std::vector<GameState>*>(owner)->push_back(next); }

    void build(RankingType type)
    {
        ranking = new RankingScreen(type);
        ranking->CreateRankingPage(*screen, menu, "RHYTHM_1");
        ranking->SetLeaveCallBack(leave, &leaves);
    }
    void show(Medal medal, bool requirement, const Score& played = Score())
    {
        Score score = played;
        ranking->DisplayRanking(medal, LEVEL_RHYTHM_1, score, requirement);
    }
    // One frame of the remote, A held down from now on or up, then the page's frame. The remote's
    // release reaches the game one read later than its press.
    void frame(bool aDown)
    {
        zt_testremote::apply({aDown ? "remote0 press a" : "remote0 release a"});
        zt_testremote::frame();
        ranking->Update();
    }
    void pressA()
    {
        frame(true);
        for (int i = 0; i < 3; i++)
            frame(false);
    }
    // Frames without A until the ribbon has landed, and also the box has arrived when asked.
    int untilReady(bool boxShown = false)
    {
        int frames = 0;
        while ((!ranking->mInputReady || (boxShown && ranking->mTextBox->mState != BOTTOMZONE_SHOWN)) &&
               frames < 100) {
            frame(false);
            frames++;
        }
        return frames;
    }
    HFLabel* label(const char* name)
    {
        for (HFLabel* l : ranking->mLabels)
            if (zt_string(l->GetName()) == name)
                return l;
        return dynamic_cast<HFLabel*>(screen->GetWidgetByName(name));
    }
    std::string text(const char* name)
    {
        std::string s;
        for (const unsigned short* t = label(name)->GetText(); *t != 0; t++)
            s += static_cast<char>(*t);
        return s;
    }
    std::vector<std::string> textIds() const
    {
        std::vector<std::string> ids;
        for (int i = 0; i < ranking->mTextBox->mTextIds->getnbcell(); i++)
            ids.push_back(static_cast<zt_string*>(ranking->mTextBox->mTextIds->getcell(i, 0))->getstrbuffer());
        return ids;
    }

    HFScreen* screen = nullptr;
    zt_rankingmenu menu;
    RankingScreen* ranking = nullptr;
    std::vector<GameState> leaves;
};

TEST_F(RankingScreenTest, TablesShowTheCountsAndOnlyTheFocusKindsPlayed)
{
    struct tcase
    {
        const char* what;
        int balance[2], spin[2], recognizer[2];
        std::vector<std::pair<const char*, std::string>> rows; // count label, text, in row order
    };
    const tcase cases[] = {
        {"spin alone takes the first row", {0, 0}, {3, 4}, {0, 0}, {{"SpinCount", "3/4"}}},
        {"every kind", {1, 2}, {0, 5}, {7, 7}, {{"BalanceCount", "1/2"}, {"SpinCount", "0/5"}, {"RecognizerCount", "7/7"}}},
        {"balance and poses close up", {2, 2}, {0, 0}, {1, 3}, {{"BalanceCount", "2/2"}, {"RecognizerCount", "1/3"}}},
    };
    for (const tcase& c : cases) {
        SCOPED_TRACE(c.what);
        delete ranking;
        HFScreenManager::release();
        screen = new HFScreen;
        build(RANKINGTYPE_SHOW);
        Score score;
        score.mPerfectCount = 12, score.mExcellentCount = 5, score.mGoodCount = 0, score.mOkCount = 3;
        score.mFailCount = 101;
        score.mBalanceAchieved = c.balance[0], score.mBalanceTarget = c.balance[1];
        score.mSpinAchieved = c.spin[0], score.mSpinTarget = c.spin[1];
        score.mRecognizerAchieved = c.recognizer[0], score.mRecognizerTarget = c.recognizer[1];
        show(MEDAL_GOLD, false, score);

        const std::pair<const char*, const char*> rhythm[] = {{"PerfectCount", "12"}, {"ExcellentCount", "5"},
                                                              {"GoodCount", "0"},     {"OkCount", "3"},
                                                              {"FailCount", "101"}};
        const char* names[] = {"ScorePerfect", "ScoreExcellent", "ScoreGood", "ScoreOK", "ScoreFailed"};
        for (int r = 0; r < 5; r++) {
            EXPECT_EQ(text(rhythm[r].first), rhythm[r].second);
            EXPECT_FLOAT_EQ(label(rhythm[r].first)->GetY(), 15.0f * r + 45.0f);
            // The counts stand right-aligned at their column's end, past the end of their names.
            HFLabel* count = label(rhythm[r].first);
            EXPECT_FLOAT_EQ(count->GetX() + count->GetWidth(), 93.0f);
            EXPECT_LT(label(names[r])->GetX() + label(names[r])->GetWidth(), 93.0f - 10.0f) << names[r];
        }
        EXPECT_EQ(text("ScoreFailed"), "Missed");
        size_t r = 0;
        for (const char* name : {"BalanceCount", "SpinCount", "RecognizerCount"})
            if (r < c.rows.size() && std::string(c.rows[r].first) == name) {
                ASSERT_NE(screen->GetWidgetByName(name), nullptr) << name;
                EXPECT_EQ(text(name), c.rows[r].second);
                EXPECT_FLOAT_EQ(label(name)->GetY(), 15.0f * r + 45.0f);
                EXPECT_FLOAT_EQ(label(name)->GetX() + label(name)->GetWidth(), 227.0f);
                r++;
            }
            else
                EXPECT_EQ(screen->GetWidgetByName(name), nullptr) << name;
    }
}

// The title is as wide as the background shows and centred over it, its text too.
TEST_F(RankingScreenTest, TheTitleIsCentredOverTheBackground)
{
    build(RANKINGTYPE_TRAINING);
    show(MEDAL_GOLD, false);
    const float width = ranking->mBackground.GetWidth();
    ASSERT_GT(width, 0.0f);
    EXPECT_FLOAT_EQ(ranking->mTitle.GetWidth(), width);
    EXPECT_FLOAT_EQ(ranking->mTitle.GetX() + ranking->mTitle.GetWidth() / 2.0f, 128.0f);
}

// Points above 100 fill the gauge; no points still show a sliver of it.
TEST_F(RankingScreenTest, GaugesShowTheShareOfAHundredPoints)
{
    const float full = HFSpriteSetManager::getinstance()->GetSprite("stretchFinesse")->GetWidth();
    const struct
    {
        float points, fraction;
    } cases[] = {{250.0f, 1.0f}, {100.0f, 1.0f}, {50.0f, 0.5f}, {0.0f, 0.01f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.points);
        delete ranking;
        HFSpriteSetManager::release();
        addsprite("stretchFinesse", 256.0f, 0.0f, 0.0f, 64.0f, 32.0f);
        addsprite("stretchDiscipline", 256.0f, 0.0f, 0.0f, 64.0f, 32.0f);
        profile()->mFinessePoints = c.points;
        profile()->mDisciplinePoints = 100.0f - c.points;
        build(RANKINGTYPE_SHOW);
        show(MEDAL_BRONZE, false);
        EXPECT_FLOAT_EQ(ranking->mFinesseGauge.GetSprite()->GetWidth(), full * c.fraction);
    }
}

TEST_F(RankingScreenTest, MedalsChooseTheirRibbonAndTheComment)
{
    const struct
    {
        Medal medal;
        const char* sprite;
        const char* show;
        const char* lesson;
    } cases[] = {
        {MEDAL_PLATINUM, "platinumMedalGood", "SHOW_PLA", "TRAINPLA"},
        {MEDAL_GOLD, "goldMedalGood", "SHOW_GOL", "TRAINGOL"},
        {MEDAL_SILVER, "silverMedalGood", "SHOW_SIL", "TRAINSIL"},
        {MEDAL_BRONZE, "bronzeMedalGood", "SHOW_BRO", "TRAINBRO"},
        {MEDAL_NONE, nullptr, "SHOW_NON", "TRAINNON"},
        {static_cast<Medal>(9), nullptr, "SHOW_NON", "TRAINNON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.show);
        const char* sprite = RankingScreen::GetMedalSprite(c.medal);
        EXPECT_EQ(sprite == nullptr ? std::string() : sprite, c.sprite == nullptr ? std::string() : c.sprite);
        RankingScreen show(RANKINGTYPE_SHOW), lesson(RANKINGTYPE_TRAINING);
        show.mMedal = lesson.mMedal = c.medal;
        EXPECT_STREQ(show.GetMessageId(), c.show);
        EXPECT_STREQ(lesson.GetMessageId(), c.lesson);
    }
}

// A lesson whose level asks for gold: the gold ribbon and the teacher's face for 2000 ms, then
// they fade while the heroine's face appears, and the earned ribbon shrinks from 20 to 1 in
// 500 ms with the stamp. A does nothing before that.
TEST_F(RankingScreenTest, TheRequirementComesFirstThenTheRibbonLands)
{
    HSWalkthroughManager::getinstance()->mMedalRequirements[LEVEL_RHYTHM_1] = MEDAL_GOLD;
    profile()->mHelpSeen[7] = 1;
    build(RANKINGTYPE_TRAINING);
    show(MEDAL_SILVER, true);
    EXPECT_TRUE(ranking->mRequirementRibbon.mVisible);
    EXPECT_EQ(ranking->mRequirementRibbon.GetSprite(), HFSpriteSetManager::getinstance()->GetSprite("goldMedalGood"));
    EXPECT_TRUE(ranking->mPemraMiniFace.mVisible);
    EXPECT_FALSE(ranking->mLuselMiniFace.mVisible);
    EXPECT_FALSE(ranking->mMedalRibbon.mVisible);

    for (int i = 0; i < 19; i++)
        frame(i % 2 == 0);
    EXPECT_TRUE(leaves.empty());
    EXPECT_FALSE(ranking->mArrivalRunning);
    EXPECT_EQ(ranking->mRequirementTimer, 100);
    frame(false);
    EXPECT_EQ(ranking->mRequirementTimer, 0);
    EXPECT_TRUE(ranking->mArrivalRunning);
    EXPECT_TRUE(ranking->mMedalRibbon.mVisible);
    EXPECT_FALSE(ranking->mRequirementRibbon.IsFadeFinished());
    EXPECT_FALSE(ranking->mLuselMiniFace.IsFadeFinished());

    frame(false);
    EXPECT_FLOAT_EQ(ranking->mMedalRibbon.GetScale(), 1.0f + 19.0f * 0.8f);
    EXPECT_FALSE(played("rkg_reward_stamp"));
    EXPECT_EQ(untilReady(), 4);
    EXPECT_FLOAT_EQ(ranking->mMedalRibbon.GetScale(), 1.0f);
    EXPECT_TRUE(played("rkg_reward_stamp"));
}

// A show lands its ribbon at once, whatever the requirement flag says.
TEST_F(RankingScreenTest, AShowNeverShowsTheRequirement)
{
    HSWalkthroughManager::getinstance()->mMedalRequirements[LEVEL_RHYTHM_1] = MEDAL_GOLD;
    build(RANKINGTYPE_SHOW);
    show(MEDAL_GOLD, true);
    EXPECT_EQ(ranking->mRequirementRibbon.GetSprite(), nullptr);
    EXPECT_EQ(ranking->mPemraMiniFace.GetSprite(), nullptr);
    EXPECT_TRUE(ranking->mLuselMiniFace.mVisible);
    EXPECT_TRUE(ranking->mArrivalRunning);
    EXPECT_EQ(untilReady(), 5);
}

// A first ranking shows the three help pages before the comment; paging past the last one sets
// the help flag and leaves to the training menu. The next ranking shows the comment alone.
TEST_F(RankingScreenTest, HelpPagesComeFirstAndALeavesFromTheLastPage)
{
    build(RANKINGTYPE_TRAINING);
    show(MEDAL_GOLD, false);
    EXPECT_EQ(textIds(), (std::vector<std::string>{"RNKTUTO1", "RNKTUTO2", "RNKTUTO3", "TRAINGOL"}));
    untilReady(true);
    for (int page = 1; page < 4; page++) {
        pressA();
        EXPECT_EQ(ranking->mTextBox->mCurrentText, static_cast<unsigned>(page));
        EXPECT_EQ(profile()->mHelpSeen[7], 0);
    }
    EXPECT_TRUE(leaves.empty());
    pressA();
    EXPECT_EQ(profile()->mHelpSeen[7], 1);
    EXPECT_EQ(leaves, std::vector<GameState>{GAMESTATE_TRAINING_MENU});

    delete ranking;
    HFScreenManager::release();
    screen = new HFScreen;
    leaves.clear();
    build(RANKINGTYPE_SHOW);
    show(MEDAL_BRONZE, false);
    EXPECT_EQ(ranking->mTextBox->mTextIds->getnbcell(), 0); // a show's box takes its texts as one
    untilReady(true);
    pressA();
    EXPECT_EQ(leaves, std::vector<GameState>{GAMESTATE_WORLD_MAP});
}

// On the last page A leaves only once the box has arrived and shows its page.
TEST_F(RankingScreenTest, ALeavesOnlyFromAPageFullyShown)
{
    profile()->mHelpSeen[7] = 1;
    build(RANKINGTYPE_SHOW);
    show(MEDAL_BRONZE, false);
    ranking->mInputReady = true;
    ASSERT_EQ(ranking->mTextBox->mState, BOTTOMZONE_ENTERING);
    pressA();
    EXPECT_TRUE(leaves.empty());
    untilReady(true);
    pressA();
    EXPECT_EQ(leaves, std::vector<GameState>{GAMESTATE_WORLD_MAP});
}

} // namespace
