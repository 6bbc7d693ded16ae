// The exam base: level pools filled by percentages, random picks without repeats, the help bar
// shown once per profile and kind of game with the countdown held until it closes, the countdown
// of each timer type, the end of a game (feedback, pause, success sound, finished) and the
// numbering of the games' screens.
#include "game/career/HSExam.hpp"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "tests/career/zt_examtest.hpp"

namespace {

// A game of a given kind that succeeds when told; it counts its deals.
class zt_testexam : public HSExam
{
public:
    zt_testexam(const char* firstHelp) : HSExam(1, "exam/Test/"), mFirstHelp(firstHelp) {}
    bool HasSucceeded() override { return mSucceeded; }
    std::vector<const char*> GetLocale() override { return {mFirstHelp}; }
    void CreateItems() override {}
    void ShuffleItems() override { mDeals++; }
    void UpdateInput() override {}
    bool ValidateAction() override { return false; }
    void LoadPositions(zt_string) override {}

    const char* mFirstHelp;
    bool mSucceeded = false;
    int mDeals = 0;
};

class HSExamTest : public ZtExamTest
{
protected:
    zt_testexam* make(const char* firstHelp, TimerType timer, float duration)
    {
        auto* exam = new zt_testexam(firstHelp);
        game.reset(exam);
        exam->mDuration = duration;
        exam->Init(timer);
        return exam;
    }
    // A pool file of two levels: level 1 with the percentages and values given, level 2 empty.
    void writepool(const std::string& path, const std::vector<int>& percentages, const std::vector<std::string>& values)
    {
        std::vector<std::pair<std::string, std::string>> keys = {{"NbOfLevels", "2"},
                                                                 {"NbOfElements", std::to_string(values.size())}};
        for (size_t k = 0; k < values.size(); k++) {
            keys.push_back({"Level1_Element" + std::to_string(k + 1), std::to_string(percentages[k])});
            keys.push_back({"Element" + std::to_string(k + 1), values[k]});
        }
        writefield(path, keys);
    }
};

struct PoolCase
{
    const char* name;
    std::vector<int> percentages;
    int level;
    int firstCount; // entries holding element 1's value; -1: the pool untouched
    const char* message;
};

// Percentages 50 and 30 give 70 of element 1 (20 from the fill) and 30 of element 2; 80 and 40
// stop at 100 entries; a level outside 1 .. NbOfLevels leaves the pool as it was.
TEST_F(HSExamTest, APoolLevelWritesEachValueByItsPercentage)
{
    const PoolCase cases[] = {
        {"under", {50, 30}, 1, 70, "Warning! Exam : total probabilities is under 100%"},
        {"over", {80, 40}, 1, 80, "ERROR! Exam : total probabilities is over 100%"},
        {"exact", {25, 75}, 1, 25, nullptr},
        {"level 0", {50, 50}, 0, -1, "Error! Exam : invalid diffulty level value"},
        {"level 3", {50, 50}, 3, -1, "Error! Exam : invalid diffulty level value"},
    };
    for (const PoolCase& c : cases) {
        SCOPED_TRACE(c.name);
        writepool("pool.cfg", c.percentages, {"7", "9"});
        output().clear();
        int pool[HSExam::kPoolSize];
        std::fill(pool, pool + HSExam::kPoolSize, -5);
        HSExam::CreatePoolArrayFromFile(pool, "pool.cfg", c.level);
        if (c.message != nullptr)
            EXPECT_EQ(output().messagebox, std::vector<std::string>{c.message});
        else
            EXPECT_TRUE(output().messagebox.empty());
        if (c.firstCount < 0) {
            EXPECT_EQ(std::count(pool, pool + HSExam::kPoolSize, -5), HSExam::kPoolSize);
            continue;
        }
        EXPECT_EQ(std::count(pool, pool + HSExam::kPoolSize, 7), c.firstCount);
        EXPECT_EQ(std::count(pool, pool + HSExam::kPoolSize, 9), HSExam::kPoolSize - c.firstCount);
        // Element 2 follows element 1's own entries.
        EXPECT_EQ(pool[std::min(c.percentages[0], 99)], c.percentages[0] < 100 ? 9 : 7);
    }
}

TEST_F(HSExamTest, AFloatPoolKeepsItsValues)
{
    writepool("times.cfg", {60, 40}, {"0.5", "1.25"});
    float pool[HSExam::kPoolSize];
    HSExam::CreatePoolArrayFromFile(pool, "times.cfg", 1);
    EXPECT_EQ(std::count(pool, pool + HSExam::kPoolSize, 0.5f), 60);
    EXPECT_EQ(std::count(pool, pool + HSExam::kPoolSize, 1.25f), 40);
}

TEST_F(HSExamTest, RandomPicksNeverRepeatAndTooManyAreRefused)
{
    for (int count = 0; count <= 12; count++) {
        std::vector<int> picks(12, -1);
        HSExam::FillRandArray(picks.data(), count, 12);
        const std::set<int> distinct(picks.begin(), picks.begin() + count);
        EXPECT_EQ(static_cast<int>(distinct.size()), count);
        for (int p : picks)
            EXPECT_TRUE(p >= 0 && p < 12);
    }
    EXPECT_TRUE(output().messagebox.empty());
    std::vector<int> picks(7, -1);
    HSExam::FillRandArray(picks.data(), 8, 7);
    EXPECT_EQ(output().messagebox, std::vector<std::string>{"ERROR FillRandArray : more items needed than available"});
    EXPECT_EQ(std::count(picks.begin(), picks.end(), -1), 7);
}

// The first memory game of a profile shows its help (pointer hidden, A hint shown); the next
// memory game does not; the scrambled game still shows its own once.
TEST_F(HSExamTest, EachKindOfGameShowsItsHelpOncePerProfile)
{
    struct Case
    {
        const char* firstHelp;
        int location;
        bool helpShown;
    };
    const Case cases[] = {{"BZBMG3_1", BOTTOMZONEBAR_MEMORY, true},
                          {"BZBMG3_1", BOTTOMZONEBAR_MEMORY, false},
                          {"BZBMG4_1", BOTTOMZONEBAR_SCRAMBLED, true},
                          {"BZBMG1_1", BOTTOMZONEBAR_ASSOCIATION, true},
                          {"BZBMG2_1", BOTTOMZONEBAR_PUZZLE, true},
                          {"BZBMG2_1", BOTTOMZONEBAR_PUZZLE, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstHelp);
        zt_testexam* exam = make(c.firstHelp, TIMERTYPE_NONE, 10.0f);
        exam->Start(-1.0f);
        EXPECT_EQ(exam->mBottomZoneText->mState != BOTTOMZONE_HIDDEN, c.helpShown);
        EXPECT_EQ(exam->mHelpAIcon->IsVisible() != 0, c.helpShown);
        EXPECT_EQ(HFCursor::getinstance()->IsVisible() != 0, !c.helpShown);
        EXPECT_EQ(profile()->mHelpSeen[c.location], 1);
        EXPECT_EQ(exam->mDeals, 1);
        const bool drag = c.location == BOTTOMZONEBAR_ASSOCIATION || c.location == BOTTOMZONEBAR_PUZZLE;
        EXPECT_EQ(HFCursor::getinstance()->mCentred, drag);
        EXPECT_EQ(std::string(HFCursor::getinstance()->GetSpriteName(CURSOR_NORMAL)),
                  drag ? "draghandNormal" : "handNormal");
    }
}

// With the help up the countdown waits; A on the help's last page closes it, shows the pointer
// and starts the countdown.
TEST_F(HSExamTest, TheCountdownStartsWhenTheHelpCloses)
{
    zt_testexam* exam = make("BZBMG3_1", TIMERTYPE_PER_GAME, 30.0f);
    exam->InitCountdown(-1.0f);
    exam->Start(-1.0f);
    ASSERT_TRUE(frames([&] { return exam->mBottomZoneText->mState == BOTTOMZONE_SHOWN; }));
    EXPECT_EQ(exam->mCountDown->mTimer.mRunning, 0);
    EXPECT_FALSE(exam->ExitBottomBar());
    EXPECT_EQ(exam->mCountDown->mTimer.mRunning, 1);
    EXPECT_EQ(exam->mHelpAIcon->IsVisible(), 0);
    EXPECT_EQ(HFCursor::getinstance()->IsVisible(), 1);
    ASSERT_TRUE(frames([&] { return exam->ExitBottomBar(); }));
}

struct TimerCase
{
    const char* name;
    TimerType timer;
    float sharedTime;
    float remaining;
};

// One countdown per game runs for the game's duration; a shared one continues from what the
// earlier games left.
TEST_F(HSExamTest, TheCountdownRunsTheGameOrTheSharedTime)
{
    seenallhelp();
    const TimerCase cases[] = {{"per game", TIMERTYPE_PER_GAME, -1.0f, 30.0f},
                               {"shared", TIMERTYPE_SHARED, 40.0f, 40.0f}};
    for (const TimerCase& c : cases) {
        SCOPED_TRACE(c.name);
        zt_testexam* exam = make("BZBMG3_1", c.timer, 30.0f);
        exam->InitCountdown(c.timer == TIMERTYPE_SHARED ? 70.0f : -1.0f);
        exam->Start(c.sharedTime);
        EXPECT_NEAR(exam->GetRemainingTime(), c.remaining, 1e-3f);
        EXPECT_EQ(exam->mCountDown->mTimer.mRunning, 1);
    }
}

// Without a timer only success ends the game; with one, the time running out does. Either way
// the success sound plays after 1.5 s and the game is finished once it has played.
TEST_F(HSExamTest, AGameEndsWithItsFeedbackAPauseAndTheSuccessSound)
{
    seenallhelp();
    zt_testexam* untimed = make("BZBMG3_1", TIMERTYPE_NONE, 0.5f);
    untimed->Start(-1.0f);
    EXPECT_EQ(untimed->mCountDown, nullptr);
    for (int i = 0; i < 20; i++)
        step();
    EXPECT_FALSE(untimed->mDone);
    untimed->mSucceeded = true;
    step();
    EXPECT_TRUE(untimed->mDone);
    EXPECT_EQ(untimed->mFeedbackPicture.GetSprite(), HFSpriteSetManager::getinstance()->GetSprite("smiley"));
    EXPECT_EQ(untimed->mEndDelay, HSExam::kEndDelay);

    zt_testexam* timed = make("BZBMG3_1", TIMERTYPE_PER_GAME, 0.5f);
    timed->InitCountdown(-1.0f);
    timed->Start(-1.0f);
    ASSERT_TRUE(frames([&] { return timed->mDone; }));
    EXPECT_EQ(timed->mFeedbackPicture.GetSprite(), HFSpriteSetManager::getinstance()->GetSprite("frowney"));
    for (int i = 0; i < 14; i++)
        step();
    EXPECT_FALSE(played("mg_minigame_success"));
    EXPECT_FALSE(timed->mFinished);
    ASSERT_TRUE(frames([&] { return played("mg_minigame_success"); }, 3));
    // Finished only once the sound has played out.
    for (int i = 0; i < 5; i++)
        step();
    EXPECT_FALSE(timed->mFinished);
    sounds()->StopSound("mg_minigame_success");
    ASSERT_TRUE(frames([&] { return timed->mFinished; }, 3));

    timed->Restart();
    EXPECT_FALSE(timed->mDone);
    EXPECT_FALSE(timed->mFinished);
    EXPECT_EQ(timed->mFeedbackPicture.GetSprite(), nullptr);
    EXPECT_EQ(timed->mEndDelay, -2147483647);
}

TEST_F(HSExamTest, EveryGameGetsAScreenOfItsOwnNumber)
{
    const int first = HSExam::mExamIDCounter;
    for (int i = 0; i < 3; i++) {
        zt_testexam* exam = make("BZBMG4_1", TIMERTYPE_NONE, 1.0f);
        EXPECT_EQ(std::string(exam->mScreen->GetName()), "Exam" + std::to_string(first + i));
        EXPECT_EQ(HFScreenManager::getinstance()->GetScreen(exam->mScreen->GetName()), exam->mScreen);
    }
}

TEST_F(HSExamTest, TheBackgroundNameComesFromTheLevelFile)
{
    std::filesystem::create_directories(disc.path() + "/exam/Test");
    writefield("exam/Test/Level.cfg", {{"Level1_bg_name", "ExamBG_03"}});
    zt_testexam exam("BZBMG3_1");
    EXPECT_EQ(exam.GetBGNameFromFile(), "ExamBG_03");
    EXPECT_EQ(exam.mBGName, "ExamBG_03");
    writefield("exam/Test/Level.cfg", {{"Level2_bg_name", "ExamBG_03"}});
    output().clear();
    EXPECT_EQ(exam.GetBGNameFromFile().getsize(), 0);
    EXPECT_EQ(output().messagebox,
              std::vector<std::string>{"Error! Exam : could not read the background name from file"});
}

} // namespace
