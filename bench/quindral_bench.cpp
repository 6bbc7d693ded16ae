// One headless frame of the engine shell on the sample disc, as quindral runs its main loop:
// the engine installed (standalone, without the splash), then each frame one step of the
// pointer's non-blocking wait (draw the cursor, flip, read the remotes, restore). Counter: the
// share of the console's 16.7 ms frame that one frame takes here.
#include <benchmark/benchmark.h>

#include "bench/zt_driverbench.hpp"
#include "engine/platform/wii/host/host_disc.hpp"
#include "engine/platform/wii/host/host_nand.hpp"
#include "engine/shell/zt_quindral.hpp"

#include <cstdint>
#include <filesystem>

namespace {
constexpr double kConsoleFrame = 1.0 / 60.0;

void BM_QuindralFrame(benchmark::State& state)
{
    zt_driverbench_start();
    host_disc_setroot(ZT_SAMPLES "/disc");
    // The sample's boot script saves a record: in a scratch folder, not beside the program.
    std::filesystem::path nand = std::filesystem::temp_directory_path() / "quindral_bench_nand";
    host_nand_setroot(nand.c_str());
    uint32_t swapped = static_cast<uint32_t>(zt_quindral_embeddedmode);
    zt_quindral_install(static_cast<int>(swapped >> 16 | swapped << 16));
    for (auto _ : state)
        zt_mouse_displaydynamic();
    zt_quindral_uninstall();
    std::filesystem::remove_all(nand);
    state.counters["of 16.7 ms"] = benchmark::Counter(static_cast<double>(state.iterations()) * kConsoleFrame,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_QuindralFrame)->Unit(benchmark::kMillisecond);
} // namespace
