// The window's tilt and Balance Board keys: the event lines they make, each applied as the
// window applies it, so that the board's state that decides the next key is the one the lines
// left behind.
#include "engine/platform/wii/host/host_windowinput.hpp"

#include "engine/platform/wii/host/host_events.hpp"
#include "engine/platform/wii/host/host_pad.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {
using key = host_windowkey;

// A key going down (true) or up.
struct stroke
{
    key which;
    bool down;
};

// Keys that go down and up in turn, and the lines they must make.
struct scenario
{
    const char* what;
    std::vector<stroke> strokes;
    std::vector<std::string> lines;
};

class HostWindowInput : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host_pad_init();
        host_events_clear();
        input = host_windowinput{};
    }
    void TearDown() override
    {
        host_events_clear();
        host_pad_init();
    }

    // Applies a line as the window does; every line the window makes must read as an event.
    static void apply(const std::string& line)
    {
        host_event event{};
        std::string error;
        ASSERT_TRUE(host_events_parseline(("0 " + line).c_str(), &event, &error)) << line << ": " << error;
        host_events_applyone(event);
    }
    // The lines that the strokes make, in order, each applied before the next stroke.
    std::vector<std::string> keys(const std::vector<stroke>& strokes)
    {
        std::vector<std::string> lines;
        for (const stroke& s : strokes) {
            std::string line = host_windowinput_key(&input, s.which, s.down, host_pad_getboard());
            if (!line.empty()) {
                apply(line);
                lines.push_back(line);
            }
        }
        return lines;
    }
    std::string move(int x, int y, int dx, int dy)
    {
        std::string line = host_windowinput_motion(&input, x, y, dx, dy);
        if (!line.empty())
            apply(line);
        return line;
    }
    static void setweights(float w0, float w1, float w2, float w3)
    {
        host_pad_board& board = host_pad_getboard();
        board.weight[0] = w0;
        board.weight[1] = w1;
        board.weight[2] = w2;
        board.weight[3] = w3;
    }

    host_windowinput input{};
};

TEST_F(HostWindowInput, TheBoardKeysConnectStepOnAndLeanThroughEventLines)
{
    const stroke S{key::step, true}, s{key::step, false};
    const stroke I{key::front, true}, i{key::front, false}, J{key::left, true}, j{key::left, false};
    const stroke K{key::back, true}, k{key::back, false}, L{key::right, true}, l{key::right, false};
    const stroke O{key::board, true}, o{key::board, false};
    const scenario scenarios[] = {
        {"O switches the board on and off, on the key going down",
         {O, o, O, o, O},
         {"board connect", "board disconnect", "board connect"}},
        {"S steps on evenly and off again", {S, s, S, s}, {"board weight 15 15 15 15", "board weight 0 0 0 0"}},
        {"each lean loads its two sensors and comes back even when released",
         {S, I, i, J, j, K, k, L, l},
         {"board weight 15 15 15 15", "board weight 24 6 24 6", "board weight 15 15 15 15", "board weight 6 6 24 24",
          "board weight 15 15 15 15", "board weight 6 24 6 24", "board weight 15 15 15 15", "board weight 24 24 6 6",
          "board weight 15 15 15 15"}},
        {"two leans together load one corner; releasing one keeps the other",
         {S, I, J, i, j},
         {"board weight 15 15 15 15", "board weight 24 6 24 6", "board weight 9.6 2.4 38.4 9.6",
          "board weight 6 6 24 24", "board weight 15 15 15 15"}},
        {"opposite leans cancel",
         {S, J, L},
         {"board weight 15 15 15 15", "board weight 6 6 24 24", "board weight 15 15 15 15"}},
        {"a lean with nobody on moves nothing, but the player steps on leaning",
         {K, L, S, l},
         {"board weight 9.6 38.4 2.4 9.6", "board weight 6 24 6 24"}},
        {"a key already held, or released twice, makes no line",
         {S, I, I, i, i},
         {"board weight 15 15 15 15", "board weight 24 6 24 6", "board weight 15 15 15 15"}},
    };
    for (const scenario& c : scenarios) {
        SetUp();
        EXPECT_EQ(keys(c.strokes), c.lines) << c.what;
    }
}

TEST_F(HostWindowInput, TheBoardKeysFollowTheBoardAsTheEventFileLeftIt)
{
    // Connected and loaded by the event file: O disconnects, a lean moves the load the board
    // carries (80 kg, not the window's 60), S steps that load off.
    apply("board connect");
    apply("board weight 30 10 30 10");
    EXPECT_EQ(keys({{key::board, true}}), std::vector<std::string>{"board disconnect"});
    EXPECT_EQ(keys({{key::right, true}}), std::vector<std::string>{"board weight 32 32 8 8"});
    EXPECT_EQ(keys({{key::step, true}}), std::vector<std::string>{"board weight 0 0 0 0"});
    // A load the board does not count as someone standing (2 kg and under) is stepped on.
    setweights(0.5f, 0.5f, 0.5f, 0.5f);
    EXPECT_EQ(keys({{key::step, true}}), std::vector<std::string>{"board weight 24 24 6 6"});
    const host_pad_board& board = host_pad_getboard();
    EXPECT_FLOAT_EQ(board.weight[0] + board.weight[1] + board.weight[2] + board.weight[3], HOST_WINDOW_PLAYERKG);
}

TEST_F(HostWindowInput, QAndEHoldTheRemoteRolledAndTheFunctionKeysPlayTheCurves)
{
    const stroke Q{key::rollleft, true}, q{key::rollleft, false}, E{key::rollright, true}, e{key::rollright, false};
    const scenario scenarios[] = {
        {"Q rolls left, E right, each back to rest when released",
         {Q, q, E, e},
         {"remote0 accel 0.6 0.8 0", "remote0 accel 0 1 0", "remote0 accel -0.6 0.8 0", "remote0 accel 0 1 0"}},
        {"both held cancel; releasing one keeps the other",
         {Q, E, q, e},
         {"remote0 accel 0.6 0.8 0", "remote0 accel 0 1 0", "remote0 accel -0.6 0.8 0", "remote0 accel 0 1 0"}},
        {"a key already held, or released twice, makes no line",
         {Q, Q, q, q},
         {"remote0 accel 0.6 0.8 0", "remote0 accel 0 1 0"}},
        {"the function keys play a curve as they go down",
         {{key::swingup, true},
          {key::swingup, false},
          {key::swingdown, true},
          {key::swingleft, true},
          {key::swingright, true},
          {key::circle, true}},
         {"remote0 motion swingup", "remote0 motion swingdown", "remote0 motion swingleft", "remote0 motion swingright",
          "remote0 motion circle"}},
    };
    for (const scenario& c : scenarios) {
        SetUp();
        EXPECT_EQ(keys(c.strokes), c.lines) << c.what;
    }
    // A roll reads on the game's side as a lean of the board does: the remote's sideways reading
    // is the difference of the board's shares.
    SetUp();
    keys({E});
    EXPECT_FLOAT_EQ(-host_pad_getremote(0).acc[0], HOST_WINDOW_LEANSHARE - (1.0f - HOST_WINDOW_LEANSHARE));
    // Ctrl's tilt leaves a held roll alone.
    EXPECT_EQ(keys({{key::tilt, true}, {key::tilt, false}, e}), std::vector<std::string>{"remote0 accel 0 1 0"});
}

TEST_F(HostWindowInput, CtrlTurnsMouseMotionIntoATiltOfRemoteZero)
{
    EXPECT_EQ(move(100, 50, 3, -2), "mouse move 100 50");
    const float pointer[2] = {host_pad_getremote(0).pos[0], host_pad_getremote(0).pos[1]};
    EXPECT_EQ(move(100, 50, 0, 0), "") << "a motion of nothing moves nothing";
    EXPECT_EQ(keys({{key::tilt, true}}), std::vector<std::string>{});
    // Travel since Ctrl went down, in steps: 60 pixels are 30 degrees, 180 a quarter turn, and
    // travel past a quarter turn is not kept, so the way back answers at once.
    struct step
    {
        int dx, dy;
        const char* line;
    };
    const step steps[] = {
        {60, 0, "remote0 accel -0.5 0.866 0"},
        {120, 0, "remote0 accel -1 0 0"},
        {500, 0, ""},
        {-20, 0, "remote0 accel -0.985 0.174 0"},
        {-160, 60, "remote0 accel 0 0.866 0.5"},
        {-60, -120, "remote0 accel 0.433 0.75 -0.5"},
        {0, -500, "remote0 accel 0 0 -1"},
    };
    for (const step& s : steps)
        EXPECT_EQ(move(400, 300, s.dx, s.dy), s.line) << s.dx << " " << s.dy;
    EXPECT_FLOAT_EQ(host_pad_getremote(0).acc[2], -1.0f);
    EXPECT_EQ(host_pad_getremote(0).pos[0], pointer[0]) << "the pointer stays while the remote tilts";
    EXPECT_EQ(host_pad_getremote(0).pos[1], pointer[1]);
    // The other Ctrl going down during the hold keeps the tilt; the first release ends it at rest.
    EXPECT_EQ(keys({{key::tilt, true}, {key::tilt, false}, {key::tilt, false}}),
              std::vector<std::string>{"remote0 accel 0 1 0"});
    EXPECT_EQ(move(400, 300, 60, 0), "mouse move 400 300");
    // A new hold starts from rest, and one without motion leaves the acceleration as it was.
    keys({{key::tilt, true}});
    EXPECT_EQ(move(400, 300, 60, 0), "remote0 accel -0.5 0.866 0");
    keys({{key::tilt, false}, {key::tilt, true}});
    apply("remote0 accel 0.2 0.3 0.4");
    EXPECT_EQ(keys({{key::tilt, false}}), std::vector<std::string>{});
    EXPECT_FLOAT_EQ(host_pad_getremote(0).acc[0], 0.2f);
}

TEST_F(HostWindowInput, EveryTiltCarriesOneG)
{
    keys({{key::tilt, true}});
    for (int dx = -7; dx <= 7; dx++)
        for (int dy = -7; dy <= 7; dy++) {
            move(0, 0, 29 * dx, 23 * dy);
            const float* acc = host_pad_getremote(0).acc;
            EXPECT_NEAR(std::sqrt(acc[0] * acc[0] + acc[1] * acc[1] + acc[2] * acc[2]), 1.0f, 0.002f)
                << input.tiltx << " " << input.tilty;
            EXPECT_GE(acc[1], 0.0f) << "a tilt stops at a quarter turn";
        }
}
} // namespace
