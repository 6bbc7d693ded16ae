// The game played from its entry on the lesson disc: the focus lessons and the first show, their
// input recorded as event files for the engine shell's replay.
#include "tests/gameplay/zt_gamerun.hpp"

#include "game/framework/HNBalanceBoard.hpp"
#include "game/gameplay/HSGamePlayBalance.hpp"
#include "game/gameplay/HSGamePlayManager.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// Retraces the board stays empty once the balance asks for it, so that it finds its zero.
constexpr int kZeroRetraces = 150;

// The board's weights that lean the dancer toward the current zone's line: empty until the
// board has found its zero, then a share of the weight on the right in proportion to the lean
// still missing, sent when it changes.
zt_runcontroller balancer()
{
    auto sent = std::make_shared<std::string>();
    auto empty = std::make_shared<int>(0);
    return [sent, empty](uint32_t) -> std::vector<std::string> {
        HSGamePlayManager* session = zt_singleton<HSGamePlayManager>::getinstance();
        auto* balance = session ? dynamic_cast<HSGamePlayBalance*>(session->mCurrentGamePlay) : nullptr;
        if (balance == nullptr || !HNBalanceBoard::IsActive() || ++*empty < kZeroRetraces)
            return {};
        float shift = 0.0f;
        if (balance != nullptr && balance->mState == HSGamePlayBalance::BALANCE_STATE_MAIN && !balance->mZones.empty()) {
            const float target = float(balance->mZones.front().mAnglePosition) * 1365.0f / 682.0f;
            shift = std::clamp((target - float(balance->mLean)) / 400.0f, -0.9f, 0.9f);
            if (!balance->mFacing)
                shift = -shift;
        }
        const int right = static_cast<int>(std::lround(15.0f * (1.0f + shift / 0.95f)));
        const std::string line = "board weight " + std::to_string(right) + " " + std::to_string(right) + " " +
                                 std::to_string(30 - right) + " " + std::to_string(30 - right);
        if (line == *sent)
            return {};
        *sent = line;
        return {line};
    };
}

class GameRunTest : public ZtGameRunTest
{};

// Balance lesson 1 on the board: the board's lines, the ones sent as the balance asks for the
// board among them, are the run's event file, which ends at the run's end; the frames written
// are the first of each span (the replay by the shell compares them).
TEST_F(GameRunTest, BalanceLessonOnTheBoardRecordsItsInput)
{
    forcestate(4, 1);
    send(0, "board connect");
    send(0, "board battery 4");
    control(0, balancer());
    run(2500, 500);
    EXPECT_EQ(events.rfind("2500 end\n1 board connect\n1 board battery 4\n", 0), 0u) << events;
    EXPECT_NE(events.find(" board weight 15 15 15 15\n"), std::string::npos) << events;
    for (const char* frame : {"frame-00002.png", "frame-00500.png", "frame-02000.png", "frame-02500.png"})
        EXPECT_TRUE(std::filesystem::exists(folder + "/frames/" + frame)) << frame;
}

} // namespace
