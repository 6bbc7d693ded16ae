// The game played from its entry on the lesson disc: the focus lessons and the first show, their
// input recorded as event files for the engine shell's replay.
#include "tests/gameplay/zt_gamerun.hpp"

#include "game/framework/HFInput.hpp"
#include "game/framework/HNBalanceBoard.hpp"
#include "game/gameplay/HSGamePlayBalance.hpp"
#include "game/gameplay/HSGamePlayManager.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

namespace {

class GameRunTest : public ZtGameRunTest
{};

// Balance lesson 1 on the board: the board's lines, the ones sent as the balance asks for the
// board among them, are the run's event file, which ends at the run's end; the frames written
// are the first of each span (the replay by the shell compares them).
TEST_F(GameRunTest, SpinProbe)
{
    forcestate(5, 1);
    control(0, zt_spinplayer(1));
    control(0, zt_noteplayer());
    run(6000, 500);
    printf("page %s final %f notes %d perfect %d fail %d spin %d/%d\n", result.page.c_str(), result.finalscore, result.score.mNoteCount, result.score.mPerfectCount, result.score.mFailCount, result.score.mSpinAchieved, result.score.mSpinTarget);
}

TEST_F(GameRunTest, PoseProbe)
{
    forcestate(6, 1);
    control(0, zt_gestureplayer());
    control(0, zt_noteplayer());
    run(6000, 500);
    printf("page %s final %f notes %d perfect %d fail %d pose %d/%d\n", result.page.c_str(), result.finalscore, result.score.mNoteCount, result.score.mPerfectCount, result.score.mFailCount, result.score.mRecognizerAchieved, result.score.mRecognizerTarget);
}

TEST_F(GameRunTest, BalanceLessonOnTheBoardRecordsItsInput)
{
    forcestate(4, 1);
    send(0, "board connect");
    send(0, "board battery 4");
    control(0, zt_boardplayer());
    control(0, zt_noteplayer());
    run(6000, 500);
    printf("page %s final %f notes %d perfect %d fail %d balance %d/%d\n", result.page.c_str(), result.finalscore, result.score.mNoteCount, result.score.mPerfectCount, result.score.mFailCount, result.score.mBalanceAchieved, result.score.mBalanceTarget);
    EXPECT_EQ(events.rfind("2500 end\n1 board connect\n1 board battery 4\n", 0), 0u) << events;
    EXPECT_NE(events.find(" board weight 15 15 15 15\n"), std::string::npos) << events;
    for (const char* frame : {"frame-00002.png", "frame-00500.png", "frame-02000.png", "frame-02500.png"})
        EXPECT_TRUE(std::filesystem::exists(folder + "/frames/" + frame)) << frame;
}

} // namespace
