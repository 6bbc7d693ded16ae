// One frame of the world map scrolling on the game's sample disc, headless on the game's
// 640 x 528 screen, the platform, the engine and the application started as the game's entry
// starts them: once the map has faded in, the remote's pointer rests near the right edge of the
// screen, which scrolls the window across the map each frame, and moves to the left edge when
// the window stops at the map's side (and back), so that most frames scroll. The frame runs as
// the application's frame loop runs it (HFApp::RunFrame: the map's update with the scroll and
// the places' focus, the application's, the drawing and the flush that shows the frame).
// Counter: the share of the console's 16.7 ms frame that one frame takes here.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/zt_gamebench.hpp"
#include "bench/zt_ratio.hpp"
#include "engine/platform/wii/host/host_events.hpp"
#include "engine/platform/wii/host/host_vi.hpp"
#include "game/frontend/HSWorldMap.hpp"

namespace {

// Frames the map may take to fade in.
constexpr int kFadeFrames = 600;
// The pointer's pixels near the left and the right edge, half-way down.
constexpr int kLeftEdge = 4;
constexpr int kRightEdge = 636;
constexpr int kMiddle = 264;
// Frames without a scroll after which the pointer goes to the other edge: the pointer glides
// to where the remote points in about ten frames, and scrolls only once near the edge.
constexpr int kStillFrames = 20;

void pointat(int x, int y)
{
    const std::string line = "0 remote0 pointer " + std::to_string(x) + " " + std::to_string(y);
    host_event event{};
    std::string error;
    if (host_events_parseline(line.c_str(), &event, &error))
        host_events_applyone(event);
}

void worldmap_scrollframe(benchmark::State& state)
{
    HSTanzeline* app = zt_gamebench_start(ZT_GAMEDISC, "HSWorldMap_bench_nand");
    auto* map = new HSWorldMap(HFMiniGame::PLAYERCONF_SINGLE);
    map->mConfigFile = "config/WorldMap/Config.cfg";
    zt_gamebench_launch(app, map);
    for (int frame = 0; frame < kFadeFrames && map->mMapState != HSWorldMap::MAPSTATE_MAP; frame++)
        app->RunFrame(-1);
    HFSprite* window = map->mMapPicture.GetSprite();
    if (map->mMapState != HSWorldMap::MAPSTATE_MAP || window == nullptr) {
        state.SkipWithError("the map does not fade in");
        zt_gamebench_uninstall(app, map);
        return;
    }
    int edge = kRightEdge;
    pointat(edge, kMiddle);
    int64_t still = 0;
    int stillInARow = 0;
    for (auto _ : state) {
        const float before = window->GetX();
        app->RunFrame(-1);
        stillInARow = window->GetX() != before ? 0 : stillInARow + 1;
        still += stillInARow != 0 ? 1 : 0;
        // Still frames in a row mean that the window stands at the map's side.
        if (stillInARow == kStillFrames) {
            edge = edge == kRightEdge ? kLeftEdge : kRightEdge;
            pointat(edge, kMiddle);
            stillInARow = 0;
        }
    }
    // Only the turns stand still; more still frames than scrolling ones mean the map does not
    // scroll.
    if (still > state.iterations() / 2 + kStillFrames)
        state.SkipWithError("the map does not scroll");
    if (host_vi_getshownframe() == nullptr)
        state.SkipWithError("the frames show nothing");
    zt_gamebench_uninstall(app, map);
    zt_gamebench_frameshare(state);
}

} // namespace

BENCHMARK(worldmap_scrollframe)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    const int status =
        zt_ratiomain(argc, argv, [](zt_ratioreporter& r) { r.within("worldmap_scrollframe", kConsoleFrame); });
    zt_gamebench_release();
    return status;
}
