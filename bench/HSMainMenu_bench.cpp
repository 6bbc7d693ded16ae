// One frame of the main menu on the game's sample disc, headless on the game's 640 x 528 screen,
// the platform, the engine and the application started as the game's entry starts them: the
// main page (its buttons, background and pointer, as a player who passed the title sees it) as
// the application's frame loop runs it (HFApp::RunFrame: the menu's update, the application's,
// the drawing and the flush that shows the frame). Counter: the share of the console's 16.7 ms
// frame that one frame takes here.
#include <benchmark/benchmark.h>

#include "bench/zt_gamebench.hpp"
#include "bench/zt_ratio.hpp"
#include "engine/platform/wii/host/host_vi.hpp"
#include "game/frontend/HSMainMenu.hpp"

namespace {

void mainmenu_frame(benchmark::State& state)
{
    HSTanzeline* app = zt_gamebench_start(ZT_GAMEDISC, "HSMainMenu_bench_nand");
    app->mTitlePassed = true;
    auto* menu = new HSMainMenu(HFMiniGame::PLAYERCONF_SINGLE);
    menu->mConfigFile = "./config/Menu/Config.cfg";
    zt_gamebench_launch(app, menu);
    for (auto _ : state)
        app->RunFrame(-1);
    // A screen left black (an error screen's end) showed nothing of the menu.
    if (host_vi_getshownframe() == nullptr)
        state.SkipWithError("the frames show nothing");
    zt_gamebench_uninstall(app, menu);
    zt_gamebench_frameshare(state);
}

} // namespace

BENCHMARK(mainmenu_frame)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    const int status = zt_ratiomain(argc, argv, [](zt_ratioreporter& r) { r.within("mainmenu_frame", kConsoleFrame); });
    zt_gamebench_release();
    return status;
}
