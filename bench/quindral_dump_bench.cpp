// What writing the frames costs a run of the engine shell: the README's main job on the sample
// disc, run whole as a separate process without and with --dump (a PNG file per shown frame).
// The time of a run is the CPU time of its process, user and system, as its wait reports it
// (the machine may be shared: waiting for a processor is not the run's). Goal: the dump adds at
// most a quarter to the run.
#include <benchmark/benchmark.h>

#include "bench/zt_ratio.hpp"
#include "bench/zt_spawn.hpp"

#include <filesystem>
#include <string>
#include <vector>

namespace {
const std::filesystem::path kScratch = std::filesystem::temp_directory_path() / "quindral_dump_bench";

void run(benchmark::State& state, bool dump)
{
    std::filesystem::create_directories(kScratch);
    std::vector<std::string> arguments = {ZT_QUINDRAL, "--disc", ZT_SAMPLES "/disc", "--events",
                                          ZT_SAMPLES "/events.txt"};
    arguments.insert(arguments.end(), {"--nand", (kScratch / "nand").string()});
    if (dump)
        arguments.insert(arguments.end(), {"--dump", (kScratch / "frames").string()});
    for (auto _ : state) {
        const zt_spawnrun used = zt_spawn(arguments);
        if (!used.ok) {
            state.SkipWithError("quindral did not run to its end");
            break;
        }
        state.SetIterationTime(used.cpuseconds);
    }
    std::filesystem::remove_all(kScratch);
}

void BM_QuindralRun(benchmark::State& state) { run(state, false); }
void BM_QuindralRunDump(benchmark::State& state) { run(state, true); }
BENCHMARK(BM_QuindralRun)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuindralRunDump)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    return zt_ratiomain(argc, argv, [](zt_ratioreporter& ratios) {
        ratios.slower("BM_QuindralRunDump/manual_time", "BM_QuindralRun/manual_time", 1.25);
    });
}
