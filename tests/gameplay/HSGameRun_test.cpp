// The game played from its entry on the lesson disc: the focus lessons and the first show, their
// input recorded as event files for the engine shell's replay.
#include "tests/gameplay/zt_gamerun.hpp"

#include "game/framework/HFApp.hpp"
#include "game/framework/HNBalanceBoard.hpp"
#include "game/gameplay/HSGamePlayBalance.hpp"
#include "game/gameplay/HSGamePlayManager.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// The board's weights that lean the dancer toward the current zone's line: a share of the
// weight on the right in proportion to the lean still missing, sent when it changes.
zt_runcontroller balancer()
{
    auto sent = std::make_shared<std::string>();
    return [sent](uint32_t) -> std::vector<std::string> {
        HSGamePlayManager* session = zt_singleton<HSGamePlayManager>::getinstance();
        auto* balance = session ? dynamic_cast<HSGamePlayBalance*>(session->mCurrentGamePlay) : nullptr;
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

TEST_F(GameRunTest, Probe)
{
    forcestate(4, 1);
    send(0, "board connect");
    control(0, balancer());
    run(5000, 500);
    printf("%s", events.substr(0, 2000).c_str());
    printf("save %zu\n", savefile().size());
}

} // namespace
