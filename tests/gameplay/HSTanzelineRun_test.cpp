// The game's memory across mini-game switches, played from the game's entry on its sample disc:
// the application makes a mini-game at every switch, with its level, pages and per-mini-game
// singletons, and deletes it at the next, so the engine heaps hold as many blocks after many
// switches as after the first.
#include "tests/gameplay/zt_gamerun.hpp"

#include "engine/core/zt_lowmem.hpp"
#include "game/career/HSCredits.hpp"
#include "game/framework/HFMiniGame.hpp"

#include <iterator>
#include <memory>
#include <vector>

namespace {

// The citation page, which A leaves, and the credits, which end by themselves; the developer
// configuration, read at every switch, names the next state while the current one shows.
constexpr int kCitation = 18;
constexpr int kCredits = 20;
constexpr int kStates[] = {kCitation, kCredits, kCitation, kCredits, kCitation};
constexpr uint32_t kLongestRun = 8000;

HSCredits* credits() { return dynamic_cast<HSCredits*>(g_pMiniGame); }

// Reached once the state's mini-game shows its first page.
zt_rungoal shown(int state)
{
    if (state == kCitation)
        return zt_pagegoal("CitationMain");
    return zt_whengoal([] { return credits() != nullptr && credits()->mCurrentElement >= 1; });
}

// A cuts each page of the credits short while it holds.
zt_runcontroller creditsskipper()
{
    auto a = std::make_shared<zt_runbutton>("a");
    return [a](uint32_t retrace) {
        std::vector<std::string> lines;
        a->step(retrace, lines);
        if (credits() != nullptr && credits()->mHoldTimer >= 1 && a->idle(retrace))
            a->press(retrace, lines);
        return lines;
    };
}

// The state's mini-game left: the citation by A, the credits once they name the next state.
std::vector<zt_rungoal> leave(int state)
{
    if (state == kCitation)
        return {zt_buttongoal("a"), zt_whengoal([] { return !zt_pageshown("CitationMain"); })};
    return {zt_whilegoal(creditsskipper(),
                         [] { return credits() != nullptr && credits()->mNextGameState == GAMESTATE_MAIN_MENU; })};
}

class SwitchRun : public ZtGameRunTest
{};

// The citation and the credits one after the other, four switches: the blocks in use when a
// mini-game shows are the same at each of its visits. (The bytes in use are not compared: a block
// may take a free block a little larger than it asks for, so they follow the heaps' layout.)
TEST_F(SwitchRun, TheEngineHeapsHoldAsManyBlocksAfterEachSwitchOfTheSameMiniGame)
{
    usedisc(ZT_GAME_DISC);
    forcestate(kStates[0], -1);
    auto blocks = std::make_shared<std::vector<int>>();
    std::vector<zt_rungoal> goals = zt_startupgoals();
    for (size_t i = 0; i < std::size(kStates); i++) {
        const int next = i + 1 < std::size(kStates) ? kStates[i + 1] : kStates[0];
        goals.push_back(shown(kStates[i]));
        goals.push_back([this, blocks, next](uint32_t, std::vector<std::string>&) {
            blocks->push_back(zt_lowmem_getnbusedblock());
            forcestate(next, -1);
            return true;
        });
        for (const zt_rungoal& goal : leave(kStates[i]))
            goals.push_back(goal);
    }
    goals.push_back(endgoal());
    control(0, zt_goals(goals));
    run(kLongestRun, kLongestRun);
    ASSERT_EQ(blocks->size(), std::size(kStates)) << events;
    // Visits 0, 2 and 4 are the citation's, 1 and 3 the credits'.
    EXPECT_EQ((*blocks)[2], (*blocks)[0]);
    EXPECT_EQ((*blocks)[4], (*blocks)[0]);
    EXPECT_EQ((*blocks)[3], (*blocks)[1]);
    EXPECT_NE((*blocks)[1], (*blocks)[0]) << "the credits hold what the citation does not";
}

} // namespace
