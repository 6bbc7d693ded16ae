// The balance and spin nodes: their zones read from a session file, the balance gauge's edge
// margins, and the nodes they refuse.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/zt_sys.hpp"
#include "game/gameplay/HSGamePlayNodeBalance.hpp"
#include "game/gameplay/HSGamePlayNodeSpin.hpp"
#include "tests/gameplay/zt_sessionfile.hpp"

namespace {

// The fixture writes a session whose second GamePlay entry is a balance or spin node, and the
// tests then call Init with index 2 on a fresh node to read it. The tests of accepted nodes
// compare the zones through GetZone, which counts from 0 while the keys count from 1. The refusal
// tests start from a valid key set, change it case by case, and check both the result of Init and
// the last message. The camera direction test needs no session and calls its setter directly.
class HSGamePlayNodeZonesTest : public ZtSessionTest
{
protected:
    // Node 2 of that kind with the keys after its prefix ("_Duration", ...).
    zt_tfield* node(const char* kind, const zt_sessionkeys& keys)
    {
        // The kind serves twice, as the value of GamePlay2 and as the prefix of the node's own
        // keys: "Balance" and "_Duration" give Balance2_Duration. A misspelt kind therefore
        // changes the prefix as well.
        zt_sessionkeys all = {{"GamePlay2", kind}, {"GamePlay2_InitTime", "7"}};
        for (const auto& [key, value] : keys)
            all.push_back({std::string(kind) + "2" + key, value});
        return session(all);
    }
};

TEST_F(HSGamePlayNodeZonesTest, BalanceZonesAndTheirPlaceOnTheGauge)
{
    // The success times are out of order on purpose (2.5, 1, 3, 4): the zones are expected in the
    // order of their keys, not sorted by time.
    node("Balance", {{"_Duration", "20"},
                     {"_SuccessCount", "4"},
                     {"_CameraDir", "1"},
                     {"_SuccessTime1", "2.5"},
                     {"_Size1", "Small"},
                     {"_AnglePosition1", "29"},
                     {"_SuccessTime2", "1"},
                     {"_Size2", "Large"},
                     {"_AnglePosition2", "-30"},
                     {"_SuccessTime3", "3"},
                     {"_Size3", "Medium"},
                     {"_AnglePosition3", "0"},
                     {"_SuccessTime4", "4"},
                     {"_Size4", "Medium"},
                     {"_AnglePosition4", "-20"}});
    HSGamePlayNodeBalance balance;
    ASSERT_EQ(balance.Init(field, 2), 1);
    EXPECT_EQ(balance.mType, GAMEPLAY_BALANCE);
    EXPECT_EQ(balance.mInitTime, 7.0f);
    EXPECT_EQ(balance.mDuration, 20.0f);
    EXPECT_EQ(balance.mSuccessCount, 4);
    EXPECT_TRUE(balance.mCameraDirection);
    // 29 degrees is 659 units, inside a small zone's margin of the end: moved 119 inward; -30
    // degrees (-682) is on the gauge and a large zone moves 347 inward; -20 degrees (-455) is
    // only within a medium zone's margin of 233 when below -449.
    const struct
    {
        float time;
        int size;
        int angle;
    } zones[] = {{2.5f, ZONE_SMALL, 659 - 119},
                 {1.0f, ZONE_LARGE, -682 + 347},
                 {3.0f, ZONE_MEDIUM, 0},
                 {4.0f, ZONE_MEDIUM, -455 + 233}};
    // Stops the test when zones are missing, because the loop dereferences what GetZone returns.
    ASSERT_EQ(balance.GetZoneCount(), 4);
    for (int k = 0; k < 4; k++) {
        SCOPED_TRACE(k + 1);
        EXPECT_EQ(balance.GetZone(k)->mSuccessTime, zones[k].time);
        EXPECT_EQ(balance.GetZone(k)->mSize, zones[k].size);
        EXPECT_EQ(balance.GetZone(k)->mAnglePosition, zones[k].angle);
    }
    EXPECT_TRUE(output().messagebox.empty());
}

TEST_F(HSGamePlayNodeZonesTest, RefusedBalanceNodes)
{
    const zt_sessionkeys good = {{"_Duration", "20"}, {"_SuccessCount", "2"},   {"_SuccessTime1", "1"},
                                 {"_Size1", "Small"}, {"_AnglePosition1", "0"}, {"_SuccessTime2", "1"},
                                 {"_Size2", "Large"}, {"_AnglePosition2", "0"}};
    // An empty message stands for a refusal without a message. The angle of -30.1 is just past the
    // -30 that the test before accepts. In the case without a first success time the message names
    // Size2, which proves that reading went on after the bad zone.
    const struct
    {
        const char* what;
        zt_sessionkeys changes;
        const char* message;
    } cases[] = {
        {"no duration", {{"_Duration", "0.0005"}}, "Duration for keep balance sequence invalid for Balance2"},
        {"no zones", {{"_SuccessCount", "0"}}, ""},
        {"a missing size", {{"_Size2", ""}}, ""},
        {"sizes are exact words", {{"_Size1", "small"}}, "Invalid size in : Balance2_Size1"},
        {"an angle beyond the gauge",
         {{"_AnglePosition2", "-30.1"}},
         "The angle is too high for: Balance2_AnglePosition2"},
        {"a zone without success time still reads the next zone",
         {{"_SuccessTime1", "0"}, {"_Size2", "Huge"}},
         "Invalid size in : Balance2_Size2"},
        {"a negative success time", {{"_SuccessTime2", "-1"}}, ""},
        {"a misspelt kind", {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty change list is the mark of the misspelt case. A new case without changes would
        // get the wrong kind too, so a case for the right kind has to change at least one key.
        node(c.changes.empty() ? "Balanse" : "Balance", with(good, c.changes));
        HSGamePlayNodeBalance balance;
        EXPECT_EQ(balance.Init(field, 2), 0);
        EXPECT_EQ(lastmessage(), c.message);
    }
}

// 1 and 2 choose the camera direction; any other value draws it, about half the time each way.
TEST_F(HSGamePlayNodeZonesTest, BalanceCameraDirection)
{
    HSGamePlayNodeBalance balance;
    balance.SetCameraDirection(1);
    EXPECT_TRUE(balance.mCameraDirection);
    // Follows a call that set the flag to true, so the false read next must come from this call.
    balance.SetCameraDirection(2);
    EXPECT_FALSE(balance.mCameraDirection);
    // Seeds the draws so that the count is the same on each run.
    zt_sys_initrandom(7);
    int set = 0;
    for (int i = 0; i < 400; i++) {
        // Alternates 3 and 0, 200 times each, to cover values on both sides of 1 and 2.
        balance.SetCameraDirection(i % 2 ? 0 : 3);
        set += balance.mCameraDirection ? 1 : 0;
    }
    // About 200 of 400 are expected. If one of the two values were fixed and just the other drawn,
    // the count would be near 100 or 300 and fall outside these limits.
    EXPECT_GT(set, 150);
    EXPECT_LT(set, 250);
}

TEST_F(HSGamePlayNodeZonesTest, SpinZones)
{
    // Positions are given from 1.0 and stored less 1: 1.0 becomes 0.0 and 1.75 becomes 0.75. This
    // keeps the top of the part apart from a key of 0, which the refusal test treats as no
    // position.
    node("Spin", {{"_GameTime", "15"},
                  {"_SuccessCount", "2"},
                  {"_SuccessTime1", "3"},
                  {"_Size1", "Large"},
                  {"_Position1", "1.0"},
                  {"_SuccessTime2", "2"},
                  {"_Size2", "Small"},
                  {"_Position2", "1.75"}});
    HSGamePlayNodeSpin spin;
    ASSERT_EQ(spin.Init(field, 2), 1);
    EXPECT_EQ(spin.mType, GAMEPLAY_SPIN);
    EXPECT_EQ(spin.mGameTime, 15.0f);
    EXPECT_EQ(spin.mSuccessCount, 2);
    ASSERT_EQ(spin.GetZoneCount(), 2);
    EXPECT_EQ(spin.GetZone(0)->mSuccessTime, 3.0f);
    EXPECT_EQ(spin.GetZone(0)->mSize, ZONE_LARGE);
    EXPECT_EQ(spin.GetZone(0)->mPosition, 0.0f) << "the very top of the gauge's middle part";
    EXPECT_EQ(spin.GetZone(1)->mSize, ZONE_SMALL);
    EXPECT_EQ(spin.GetZone(1)->mPosition, 0.75f);
}

TEST_F(HSGamePlayNodeZonesTest, RefusedSpinNodes)
{
    const zt_sessionkeys good = {{"_GameTime", "15"},
                                 {"_SuccessCount", "1"},
                                 {"_SuccessTime1", "3"},
                                 {"_Size1", "Medium"},
                                 {"_Position1", "1.5"}};
    const struct
    {
        const char* what;
        zt_sessionkeys changes;
        // The expected result is part of the case because one of them is accepted: without a game
        // time Init returns 1, whereas a game time of -1 gives 0.
        int result;
        const char* message;
    } cases[] = {
        {"a missing game time ends the exercise at once", {{"_GameTime", ""}}, 1, ""},
        {"a game time of -1", {{"_GameTime", "-1"}}, 0, ""},
        {"a count of -1", {{"_SuccessCount", "-1"}}, 0, ""},
        {"no zones", {{"_SuccessCount", "0"}}, 0, ""},
        {"a zone without success time", {{"_SuccessTime1", "0"}}, 0, ""},
        {"a zone without position", {{"_Position1", "0"}}, 0, ""},
        {"an unknown size", {{"_Size1", "Big"}}, 0, "Invalid size in : Spin2_Size1"},
        {"a missing size", {{"_Size1", ""}}, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Writes the session anew, so that one case's changes do not reach the next.
        node("Spin", with(good, c.changes));
        HSGamePlayNodeSpin spin;
        EXPECT_EQ(spin.Init(field, 2), c.result);
        EXPECT_EQ(lastmessage(), c.message);
    }
}

} // namespace
