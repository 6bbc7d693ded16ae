// The memory game: its level and layout checks (levels beyond the poses or tints are invalid,
// a layout short of valid positions deals only the pairs that fit, no timer moves the cards
// left), the deal of pairs in shared poses and colours, and play: picking, the silent wrong pair
// turning back, the right pair staying up, and the win.
#include "game/career/HSMemory.hpp"

#include <set>
#include <string>
#include <vector>

#include "tests/career/zt_examtest.hpp"

namespace {

using Keys = std::vector<std::pair<std::string, std::string>>;

class HSMemoryTest : public ZtExamTest
{
protected:
    void SetUp() override
    {
        ZtExamTest::SetUp();
        seenallhelp();
    }
    void writelevel(const std::string& pairs, const std::string& colours, const std::string& duration = "30",
                    const std::string& layout = "Layout.cfg")
    {
        writefield("exam/Memory/Level.cfg", {{"Level1_bg_name", "ExamBG_01"},
                                             {"Level1_duration", duration},
                                             {"Level1_totalPairs", pairs},
                                             {"Level1_nbColors", colours},
                                             {"Level1_layout", layout}});
    }
    // Positions in a row 40 units apart from x = 70, or as given.
    void writelayout(int declared, const std::vector<zt_vector2d>& positions)
    {
        Keys keys = {{"NbPositions", std::to_string(declared)}};
        for (size_t i = 0; i < positions.size(); i++) {
            keys.push_back({"Position" + std::to_string(i) + "_X", std::to_string(positions[i].x)});
            keys.push_back({"Position" + std::to_string(i) + "_Y", std::to_string(positions[i].y)});
        }
        writefield("exam/Memory/Layout.cfg", keys);
    }
    static std::vector<zt_vector2d> row(int count)
    {
        std::vector<zt_vector2d> positions;
        for (int i = 0; i < count; i++)
            positions.push_back({70.0f + 40.0f * static_cast<float>(i % 4), 40.0f + 60.0f * static_cast<float>(i / 4)});
        return positions;
    }
    HSMemory* make(TimerType timer = TIMERTYPE_NONE)
    {
        auto* memory = new HSMemory(1, "exam");
        game.reset(memory);
        memory->Init(timer);
        return memory;
    }
    HSMemory* started(int pairs)
    {
        writelevel(std::to_string(pairs), "2");
        writelayout(2 * pairs, row(2 * pairs));
        HSMemory* memory = make();
        memory->Start(-1.0f);
        return memory;
    }
    HSMemory* memory() { return static_cast<HSMemory*>(game.get()); }
    void pick(int card) { click(memory()->mItems[card].mHome); }
    // The card of another pose than card's, and the card of the same pose.
    int other(int card)
    {
        for (size_t i = 0; i < memory()->mItems.size(); i++)
            if (memory()->mItems[i].mKey != memory()->mItems[card].mKey)
                return static_cast<int>(i);
        return -1;
    }
    int partner(int card) { return (card + memory()->mTotalPairs) % memory()->mItemCount; }
    bool facedown(int card)
    {
        return memory()->mItems[card].mSecondPicture.GetSprite() ==
               HFSpriteSetManager::getinstance()->GetSprite("squareBGBack");
    }
};

struct LevelCase
{
    const char* name;
    const char* pairs;
    const char* colours;
    const char* duration;
    const char* layout;
};

// Pairs beyond the twelve poses and colours beyond the seven tints cannot be dealt.
TEST_F(HSMemoryTest, LevelsBeyondThePosesOrTintsAreInvalid)
{
    writelayout(26, row(26));
    const LevelCase cases[] = {{"13 pairs", "13", "2", "30", "Layout.cfg"},  {"no pair", "0", "2", "30", "Layout.cfg"},
                               {"8 colours", "2", "8", "30", "Layout.cfg"}, {"no colour", "2", "0", "30", "Layout.cfg"},
                               {"no time", "2", "2", "0", "Layout.cfg"},     {"no layout", "2", "2", "30", ""}};
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(c.name);
        writelevel(c.pairs, c.colours, c.duration, c.layout);
        output().clear();
        HSMemory* memory = make();
        memory->Start(-1.0f);
        EXPECT_TRUE(messaged("ERROR! Exam MatchGame::Load invalid field"));
        EXPECT_FALSE(messaged("ERROR FillRandArray : more items needed than available"));
        EXPECT_TRUE(memory->mItems.empty());
        EXPECT_FALSE(memory->HasSucceeded());
    }
    writelevel("12", "7");
    output().clear();
    HSMemory* memory = make();
    memory->Start(-1.0f);
    EXPECT_EQ(memory->mItems.size(), 24u);
    EXPECT_FALSE(messaged("ERROR! Exam MatchGame::Load invalid field"));
}

struct LayoutCase
{
    const char* name;
    TimerType timer;
    int declared;
    std::vector<zt_vector2d> positions;
    int pairsDealt;
    const char* message;
};

// Three pairs asked: a layout with room for fewer cards deals only the pairs that fit.
TEST_F(HSMemoryTest, ALayoutShortOfPositionsDealsOnlyThePairsThatFit)
{
    const std::vector<zt_vector2d> six = row(6);
    std::vector<zt_vector2d> oneNegative = six;
    oneNegative[2].y = -1.0f;
    std::vector<zt_vector2d> nearLeft = six;
    nearLeft[0].x = 20.0f; // shifted left without a countdown, it falls off the screen
    const LayoutCase cases[] = {
        {"enough", TIMERTYPE_NONE, 6, six, 3, nullptr},
        {"more", TIMERTYPE_NONE, 8, row(8), 3,
         "WARNING Exam MatchGame LoadPosition: more positions than items, exceeding positions will not be loaded"},
        {"five declared", TIMERTYPE_NONE, 5, six, 2, "ERROR! Exam MatchGame LoadPosition: not enough positions"},
        {"one declared", TIMERTYPE_NONE, 1, six, 0, "ERROR! Exam MatchGame LoadPosition: not enough positions"},
        {"a negative one", TIMERTYPE_NONE, 6, oneNegative, 2, "Exam MatchGame LoadPosition: invalid position for Position2"},
        {"off the left", TIMERTYPE_NONE, 6, nearLeft, 2, "Exam MatchGame LoadPosition: invalid position for Position0"},
        {"on the left with a countdown", TIMERTYPE_PER_GAME, 6, nearLeft, 3, nullptr},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        writelevel("3", "3");
        writelayout(c.declared, c.positions);
        output().clear();
        HSMemory* memory = make(c.timer);
        memory->InitCountdown(-1.0f);
        memory->Start(-1.0f);
        if (c.message != nullptr) {
            EXPECT_TRUE(messaged(c.message));
        }
        EXPECT_FALSE(messaged("ERROR FillRandArray : more items needed than available"));
        EXPECT_EQ(memory->mTotalPairs, c.pairsDealt);
        EXPECT_EQ(memory->mPairsLeft, c.pairsDealt);
        ASSERT_EQ(memory->mItems.size(), static_cast<size_t>(2 * c.pairsDealt));
        std::set<std::pair<float, float>> homes;
        for (const GraphicItem& card : memory->mItems) {
            EXPECT_TRUE(card.mHome.x >= 0.0f && card.mHome.y >= 0.0f);
            homes.insert({card.mHome.x, card.mHome.y});
        }
        EXPECT_EQ(homes.size(), memory->mItems.size());
    }
}

TEST_F(HSMemoryTest, WithoutACountdownTheCardsSit30UnitsLeft)
{
    for (TimerType timer : {TIMERTYPE_NONE, TIMERTYPE_PER_GAME}) {
        writelevel("1", "1");
        writelayout(2, {{100.0f, 50.0f}, {140.0f, 50.0f}});
        HSMemory* memory = make(timer);
        const float shift = timer == TIMERTYPE_NONE ? 30.0f : 0.0f;
        ASSERT_EQ(memory->mPositions.size(), 2u);
        EXPECT_EQ(memory->mPositions[0].x, 100.0f - shift);
        EXPECT_EQ(memory->mPositions[1].x, 140.0f - shift);
        EXPECT_EQ(memory->mPositions[1].y, 50.0f);
    }
}

// Cards i and i + 6 share pose and colour; with 3 colours pairs 0 and 3, 1 and 4, 2 and 5 share
// one too; every pose differs; every card lies face down, ready, on a position of its own.
TEST_F(HSMemoryTest, TheDealMakesPairsOfOnePoseAndOneColour)
{
    writelevel("6", "3");
    writelayout(12, row(12));
    HSMemory* memory = make();
    for (int run = 0; run < 3; run++) {
        memory->Start(-1.0f);
        std::set<int> poses;
        for (int i = 0; i < 6; i++) {
            const GraphicItem& card = memory->mItems[i];
            const GraphicItem& pair = memory->mItems[i + 6];
            EXPECT_EQ(card.mKey, pair.mKey);
            EXPECT_EQ(card.mColor, pair.mColor);
            EXPECT_EQ(card.mColor, memory->mItems[(i + 3) % 6].mColor);
            EXPECT_EQ(card.mMainPicture.GetSprite(),
                      HFSpriteSetManager::getinstance()->GetSprite(
                          (std::string(PoseNames[card.mKey].mPrefix) + "Shadow").c_str()));
            poses.insert(card.mKey);
        }
        EXPECT_EQ(poses.size(), 6u);
        EXPECT_EQ(std::set<int>({memory->mItems[0].mColor, memory->mItems[1].mColor, memory->mItems[2].mColor}).size(),
                  3u);
        for (int i = 0; i < 12; i++) {
            EXPECT_TRUE(facedown(i));
            EXPECT_TRUE(memory->mItems[i].mFlag);
            EXPECT_FALSE(memory->mItems[i].mMainPicture.mVisible);
        }
        memory->Restart();
        EXPECT_FALSE(facedown(0));
    }
}

// Picking the first card again or a third card while a pair turns does nothing; a wrong pair
// turns back silently 400 ms after both cards have turned.
TEST_F(HSMemoryTest, AWrongPairTurnsBackSilentlyAfterAPause)
{
    started(3);
    const int first = 0;
    const int second = other(first);
    const int third = partner(first);
    pick(first);
    EXPECT_EQ(memory()->mFirstPick, first);
    pick(first);
    EXPECT_EQ(memory()->mSecondPick, -1);
    pick(second);
    EXPECT_TRUE(memory()->mPairComplete);
    pick(third);
    EXPECT_EQ(memory()->mItems[third].mFlipTimer, 0);
    EXPECT_TRUE(facedown(third));

    ASSERT_TRUE(frames([&] { return memory()->mWrongPairDelay > 0; }));
    EXPECT_FALSE(facedown(first));
    EXPECT_FALSE(facedown(second));
    EXPECT_FALSE(played("mg_invalid_action"));
    for (int i = 0; i < 3; i++)
        step();
    EXPECT_FALSE(memory()->mItems[first].mFlipTimer > 0);
    step();
    EXPECT_TRUE(memory()->mItems[first].mFlipTimer > 0);
    EXPECT_TRUE(memory()->mItems[second].mFlipTimer > 0);
    EXPECT_FALSE(memory()->mPairComplete);
    ASSERT_TRUE(frames([&] { return memory()->mItems[first].mFlag && memory()->mItems[second].mFlag; }));
    EXPECT_TRUE(facedown(first));
    EXPECT_TRUE(facedown(second));
    EXPECT_EQ(memory()->mPairsLeft, 3);
    EXPECT_FALSE(played("mg_invalid_action"));
}

// A right pair stays face up for good; the last pair wins the game.
TEST_F(HSMemoryTest, RightPairsStayUpAndTheLastOneWins)
{
    started(2);
    for (int pair = 0; pair < 2; pair++) {
        pick(pair);
        pick(partner(pair));
        ASSERT_TRUE(frames([&] { return memory()->mPairsLeft == 1 - pair; }));
        EXPECT_TRUE(played("mg_valid_action"));
        EXPECT_FALSE(memory()->mItems[pair].mFlag);
        pick(pair);
        EXPECT_EQ(memory()->mFirstPick, -1);
        EXPECT_FALSE(facedown(pair));
        EXPECT_FALSE(facedown(partner(pair)));
    }
    step();
    EXPECT_TRUE(memory()->mDone);
    EXPECT_EQ(memory()->mFeedbackPicture.GetSprite(), HFSpriteSetManager::getinstance()->GetSprite("smiley"));
}

} // namespace
