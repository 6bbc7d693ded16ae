// The game's sample run: a career played from the launcher on the game's sample disc by the
// scripted player, whose recorded input is the sample's event file (samples/game/events.txt).
#include "tests/gameplay/zt_gamerun.hpp"

#include "game/frontend/HSProfile.hpp"

#include <string>

namespace {

// Retraces the run takes at most.
constexpr uint32_t kLongestRun = 3600;
// Frames hashed: one in each span of that many retraces.
constexpr uint32_t kFrameSpan = 100;

// The start: the strap screen and the two logos skipped with A, the title page left with A.
std::vector<zt_rungoal> launch()
{
    return {zt_waitgoal(100),           zt_buttongoal("a"), zt_waitgoal(80), zt_buttongoal("a"),
            zt_waitgoal(80),            zt_buttongoal("a"), zt_pagegoal("TitleScreen"), zt_waitgoal(30),
            zt_buttongoal("a")};
}

// A new career in the first slot: the name typed, no Balance Board; the citation page read.
std::vector<zt_rungoal> newcareer()
{
    return {zt_pressgoal("NEW_GAME"),  zt_pressgoal("SLOT0"), zt_typegoal(u"Ab"), zt_pressgoal("BalanceBoardInactive"),
            zt_pagegoal("CitationMain"),   zt_waitgoal(300),      zt_buttongoal("a")};
}

class CareerRun : public ZtGameRunTest
{};

TEST_F(CareerRun, PlaysTheSampleCareer)
{
    usedisc(ZT_GAME_DISC);
    std::vector<zt_rungoal> goals = launch();
    for (zt_rungoal& goal : newcareer())
        goals.push_back(goal);
    goals.push_back(zt_placegoal(LOCATION_DANCE_SCHOOL));
    control(0, zt_goals(goals));
    stopon("DanceSchool");
    run(kLongestRun, kFrameSpan);
    EXPECT_EQ(result.page, "DanceSchool") << events;
}

} // namespace
