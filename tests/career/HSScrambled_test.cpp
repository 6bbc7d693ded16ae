// The scrambled game: waves made from the level's pools (their sizes, the collectable, misleading
// and normal items, entry points on the sides and corners), a wave that starts at once when its
// delay is not positive, clicks right and wrong with the goal growing opaque, sizes without a
// misleading percentage, and the end with the goal's picture and name.
#include "game/career/HSScrambled.hpp"

#include <set>
#include <string>
#include <vector>

#include "tests/career/zt_examtest.hpp"

namespace {

using Keys = std::vector<std::pair<std::string, std::string>>;

struct Level
{
    int collect = 3;
    int good = 100;
    int diagonal = 0;
    std::string delay = "0.1";
    std::string size = "1";
    std::vector<int> misleading = {0, 0, 0};
    std::string flight = "5";
};

class HSScrambledTest : public ZtExamTest
{
protected:
    void SetUp() override
    {
        ZtExamTest::SetUp();
        seenallhelp();
    }
    // A pool file whose level 1 is one value, every time.
    void writepool(const std::string& name, const std::string& value)
    {
        writefield("exam/Scrambled/" + name, {{"NbOfLevels", "1"},
                                              {"NbOfElements", "1"},
                                              {"Level1_Element1", "100"},
                                              {"Element1", value}});
    }
    HSScrambled* make(const Level& level, TimerType timer = TIMERTYPE_NONE)
    {
        writefield("exam/Scrambled/Level.cfg", {{"Level1_bg_name", "ExamBG_01"},
                                                {"Level1_duration", "60"},
                                                {"Level1_nbCollect", std::to_string(level.collect)},
                                                {"Level1_good_spawn_probability", std::to_string(level.good)},
                                                {"Level1_diagonal_probability", std::to_string(level.diagonal)},
                                                {"DelayLevelsFile", "Delay.cfg"},
                                                {"MoveSpeedLevelsFile", "Move.cfg"},
                                                {"RotationLevelsFile", "Spin.cfg"},
                                                {"MultispawnLevelsFile", "Size.cfg"},
                                                {"MisleadingLevelsFile", "Misleading.cfg"}});
        writepool("Delay.cfg", level.delay);
        writepool("Move.cfg", level.flight);
        writepool("Spin.cfg", "1");
        writepool("Size.cfg", level.size);
        Keys misleading = {{"NbOfElements", std::to_string(level.misleading.size())}};
        for (size_t k = 0; k < level.misleading.size(); k++)
            misleading.push_back({"Level1_Element" + std::to_string(k + 1), std::to_string(level.misleading[k])});
        writefield("exam/Scrambled/Misleading.cfg", misleading);
        auto* scrambled = new HSScrambled(1, "exam");
        game.reset(scrambled);
        scrambled->Init(timer);
        return scrambled;
    }
    HSScrambled* scrambled() { return static_cast<HSScrambled*>(game.get()); }
    const GraphicItem& goal() { return scrambled()->mItems[0]; }
    // The wave is gone: the next SpawnItems makes a new one.
    void clearwave()
    {
        for (size_t i = 1; i < scrambled()->mItems.size(); i++) {
            scrambled()->mItems[i].mFlag = false;
            scrambled()->mItems[i].mMainPicture.mVisible = false;
        }
    }
    // The first flying wave item of that kind; -1 for none.
    int flying(bool collectable)
    {
        for (size_t i = 1; i < scrambled()->mItems.size(); i++) {
            const GraphicItem& item = scrambled()->mItems[i];
            const bool right = item.mKey == goal().mKey && item.mColor == goal().mColor;
            if (item.mFlag && right == collectable)
                return static_cast<int>(i);
        }
        return -1;
    }
    void clickitem(int item) { click(scrambled()->mItems[item].mMainPicture.GetCenterPosition()); }
};

struct AlphaCase
{
    int collect;
    std::vector<int> alphas;
};

// Collecting 5 goes 60, 99, 138, 177, 216, 255 (step 39); collecting 7 ends at 60 + 7 x 27.
TEST_F(HSScrambledTest, RightClicksMakeTheGoalMoreOpaque)
{
    const AlphaCase cases[] = {{5, {60, 99, 138, 177, 216, 255}}, {7, {60, 87, 114, 141, 168, 195, 222, 249}}};
    for (const AlphaCase& c : cases) {
        SCOPED_TRACE(c.collect);
        Level level;
        level.collect = c.collect;
        make(level)->Start(-1.0f);
        std::vector<int> alphas = {goal().mMainPicture.GetAlpha()};
        for (int i = 0; i < c.collect; i++) {
            ASSERT_TRUE(frames([&] { return flying(true) > 0; }));
            clickitem(flying(true));
            alphas.push_back(goal().mMainPicture.GetAlpha());
            EXPECT_EQ(scrambled()->mLeftToCollect, c.collect - 1 - i);
        }
        EXPECT_EQ(alphas, c.alphas);
        EXPECT_TRUE(played("mg_valid_action"));
        EXPECT_FALSE(scrambled()->mDone);
        step();
        EXPECT_TRUE(scrambled()->mDone);
    }
}

struct DelayCase
{
    const char* delay;
    int framesBeforeFlight;
};

// A delay at or below 0 starts the wave at once; a positive one when it has run out.
TEST_F(HSScrambledTest, AWaveWithoutAPositiveDelayStartsAtOnce)
{
    const DelayCase cases[] = {{"0", 0}, {"-1", 0}, {"0.3", 3}};
    for (const DelayCase& c : cases) {
        SCOPED_TRACE(c.delay);
        Level level;
        level.delay = c.delay;
        make(level)->Start(-1.0f);
        step();
        ASSERT_EQ(scrambled()->mItems.size(), 2u);
        for (int i = 0; i < c.framesBeforeFlight; i++) {
            EXPECT_FALSE(scrambled()->mItems[1].mFlag);
            step();
        }
        EXPECT_TRUE(scrambled()->mItems[1].mFlag);
        const zt_vector2d before = scrambled()->mItems[1].mMainPicture.GetCenterPosition();
        step();
        const zt_vector2d after = scrambled()->mItems[1].mMainPicture.GetCenterPosition();
        EXPECT_TRUE(before.x != after.x || before.y != after.y);
    }
}

struct MisleadingCase
{
    std::vector<int> percentages;
    int size1, size2, size3;
};

// A wave size the misleading file gives no percentage for counts 0 %.
TEST_F(HSScrambledTest, ASizeWithoutMisleadingPercentageCountsZero)
{
    const MisleadingCase cases[] = {{{40, 50, 60}, 40, 50, 60}, {{40}, 40, 0, 0}, {{}, 0, 0, 0}};
    for (const MisleadingCase& c : cases) {
        Level level;
        level.misleading = c.percentages;
        HSScrambled* game = make(level);
        EXPECT_EQ(game->GetMisleadingPercentage(1), c.size1);
        EXPECT_EQ(game->GetMisleadingPercentage(2), c.size2);
        EXPECT_EQ(game->GetMisleadingPercentage(3), c.size3);
        EXPECT_EQ(game->GetMisleadingPercentage(0), 0);
    }
    // Waves of three with a one-entry file: one collectable and two items that are not.
    Level level;
    level.size = "3";
    level.misleading = {100};
    make(level)->Start(-1.0f);
    for (int wave = 0; wave < 30; wave++) {
        scrambled()->SpawnItems();
        ASSERT_EQ(scrambled()->mItems.size(), 4u);
        int collectable = 0;
        for (size_t i = 1; i < 4; i++)
            collectable += scrambled()->mItems[i].mKey == goal().mKey && scrambled()->mItems[i].mColor == goal().mColor;
        EXPECT_EQ(collectable, 1);
        clearwave();
    }
}

// Every wave of three holds one collectable item; misleading items have the goal's colour and
// never its pose, and two of them often share a pose; normal items share neither.
TEST_F(HSScrambledTest, WavesHoldOneCollectableAndMisleadingOrNormalItems)
{
    for (int misleading : {100, -1}) {
        SCOPED_TRACE(misleading);
        Level level;
        level.size = "3";
        level.misleading = {misleading, misleading, misleading};
        make(level)->Start(-1.0f);
        int shared = 0;
        for (int wave = 0; wave < 60; wave++) {
            scrambled()->SpawnItems();
            ASSERT_EQ(scrambled()->mItems.size(), 4u);
            const GraphicItem& first = scrambled()->mItems[1];
            EXPECT_TRUE(first.mKey == goal().mKey && first.mColor == goal().mColor);
            for (size_t i = 2; i < 4; i++) {
                const GraphicItem& item = scrambled()->mItems[i];
                EXPECT_NE(item.mKey, goal().mKey);
                if (misleading > 0)
                    EXPECT_EQ(item.mColor, goal().mColor);
                else
                    EXPECT_NE(item.mColor, goal().mColor);
            }
            shared += scrambled()->mItems[2].mKey == scrambled()->mItems[3].mKey;
            clearwave();
        }
        if (misleading > 0)
            EXPECT_GT(shared, 20);
        else
            EXPECT_EQ(shared, 0);
    }
}

TEST_F(HSScrambledTest, EntriesUseSidesOrCornersByTheDiagonalPercentageAndNeverRepeat)
{
    const HSScrambled::EntryPoint opposite[] = {HSScrambled::ENTRY_RIGHT,     HSScrambled::ENTRY_BOTTOM,
                                                HSScrambled::ENTRY_LEFT,      HSScrambled::ENTRY_TOP,
                                                HSScrambled::ENTRY_BOTTOM_RIGHT, HSScrambled::ENTRY_BOTTOM_LEFT,
                                                HSScrambled::ENTRY_TOP_LEFT,  HSScrambled::ENTRY_TOP_RIGHT};
    for (int e = 0; e < HSScrambled::ENTRY_COUNT; e++)
        EXPECT_EQ(HSScrambled::Opposite(static_cast<HSScrambled::EntryPoint>(e)), opposite[e]);

    for (int diagonal : {0, 100}) {
        SCOPED_TRACE(diagonal);
        Level level;
        level.size = "3";
        level.diagonal = diagonal;
        make(level)->Start(-1.0f);
        for (int wave = 0; wave < 20; wave++) {
            scrambled()->SpawnItems();
            std::vector<HSScrambled::EntryPoint> entries;
            scrambled()->CreateRandomEntryPointArray(entries);
            ASSERT_EQ(entries.size(), 3u);
            EXPECT_EQ(std::set<int>(entries.begin(), entries.end()).size(), 3u);
            for (HSScrambled::EntryPoint e : entries)
                EXPECT_EQ(e >= HSScrambled::ENTRY_TOP_LEFT, diagonal == 100);
            // Every item starts outside the screen and flies to the other side.
            for (size_t i = 1; i < 4; i++) {
                const GraphicItem& item = scrambled()->mItems[i];
                const bool outside = item.mHome.x < 0.0f || item.mHome.x > 256.0f || item.mHome.y < 0.0f ||
                                     item.mHome.y > 256.0f;
                EXPECT_TRUE(outside);
                EXPECT_LT((item.mHome.x - 128.0f) * (item.mTarget.x - 128.0f) +
                              (item.mHome.y - 128.0f) * (item.mTarget.y - 128.0f),
                          0.0f);
            }
            clearwave();
        }
    }
}

// A wrong click counts nothing, turns the item red and fades the whole wave; a click on empty
// space does nothing.
TEST_F(HSScrambledTest, AWrongClickTurnsTheItemRedAndEndsTheWave)
{
    Level level;
    level.good = 1;
    level.size = "2";
    make(level)->Start(-1.0f);
    ASSERT_TRUE(frames([&] { return flying(false) > 0; }));
    click({250.0f, 250.0f});
    EXPECT_GT(flying(false), 0);
    const int wrong = flying(false);
    clickitem(wrong);
    EXPECT_TRUE(played("mg_invalid_action"));
    EXPECT_EQ(scrambled()->mLeftToCollect, 3);
    EXPECT_EQ(goal().mMainPicture.GetAlpha(), HSScrambled::kGoalAlpha);
    const zt_drawnquad red = drawn(scrambled()->mItems[wrong].mMainPicture);
    EXPECT_EQ(red.red, 255);
    EXPECT_EQ(red.green, 0);
    EXPECT_EQ(red.blue, 0);
    EXPECT_EQ(flying(true), -1);
    EXPECT_EQ(flying(false), -1);
    // The next wave comes once the faded one is gone.
    ASSERT_TRUE(frames([&] { return flying(false) > 0 || flying(true) > 0; }));
    EXPECT_EQ(scrambled()->mItems[1].mID, 1);
}

TEST_F(HSScrambledTest, AnInvalidWaveSizeSpawnsNothing)
{
    Level level;
    level.size = "4";
    make(level)->Start(-1.0f);
    step();
    EXPECT_TRUE(messaged("ERROR Scrambled : invalid multispawn value"));
    EXPECT_EQ(scrambled()->mItems.size(), 1u);
}

// The last right click shows the goal's full picture and its name, which takes 1.6 s to appear;
// the time running out shows the frown.
TEST_F(HSScrambledTest, TheGameEndsWithTheGoalsPictureAndNameOrAFrown)
{
    Level level;
    level.collect = 1;
    make(level)->Start(-1.0f);
    ASSERT_TRUE(frames([&] { return flying(true) > 0; }));
    clickitem(flying(true));
    step();
    ASSERT_TRUE(scrambled()->mDone);
    const std::string full = std::string(PoseNames[goal().mKey].mPrefix) + "Full";
    EXPECT_EQ(scrambled()->mFinalPicture.GetSprite(), HFSpriteSetManager::getinstance()->GetSprite(full.c_str()));
    EXPECT_EQ(scrambled()->mFeedbackPicture.GetSprite(), nullptr);
    HFLabel* name = scrambled()->GetPoseName();
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->mTextID, PoseNames[goal().mKey].mTextID);
    // The fade's first 100 ms ran in the frame of the click's end.
    EXPECT_EQ(name->mColor.alpha, 15);
    for (int i = 0; i < 8; i++)
        step();
    EXPECT_EQ(name->mColor.alpha, 143);
    for (int i = 0; i < 7; i++)
        step();
    EXPECT_EQ(name->mColor.alpha, 255);

    scrambled()->Restart();
    EXPECT_EQ(scrambled()->GetPoseName(), nullptr);
    EXPECT_EQ(scrambled()->mItems.size(), 1u);
    EXPECT_EQ(scrambled()->mLeftToCollect, 1);

    HSScrambled* timed = make(Level(), TIMERTYPE_PER_GAME);
    timed->mDuration = 0.5f;
    timed->InitCountdown(-1.0f);
    timed->Start(-1.0f);
    ASSERT_TRUE(frames([&] { return timed->mDone; }));
    EXPECT_EQ(timed->mFeedbackPicture.GetSprite(), HFSpriteSetManager::getinstance()->GetSprite("frowney"));
    EXPECT_EQ(timed->GetPoseName(), nullptr);
}

} // namespace
