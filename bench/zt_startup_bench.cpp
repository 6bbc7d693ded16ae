// Start-up cost of the programs as whole processes, beside lua5.4 running an empty chunk (Debian's
// lua5.4 package; its benchmark is skipped with a message when the program is missing): compil
// on an empty script, and the least headless run of quindral that starts the engine on the
// sample disc (a text-console run, without the splash, stopped after the three retraces of the
// driver's video start-up: the engine installs, runs the boot script and stops). Each iteration
// starts the program with an argument vector, its standard streams on /dev/null, and takes the
// CPU time the process used, user and system, from wait4: that is the benchmark's (manual) time.
// At the end, each program's time over lua5.4's beside the goal of one and a half times.
#include "bench/zt_ratio.hpp"
#include "bench/zt_spawn.hpp"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {
// A scratch folder for the run: compil's disc (the empty script) and quindral's internal memory.
const std::filesystem::path& scratch()
{
    static const std::filesystem::path folder = [] {
        std::filesystem::path p =
            std::filesystem::temp_directory_path() / ("zt_startup_bench." + std::to_string(getpid()));
        std::filesystem::create_directories(p);
        std::ofstream(p / "empty.vek") << "\n";
        return p;
    }();
    return folder;
}

void run(benchmark::State& state, const std::vector<std::string>& command)
{
    for (auto _ : state) {
        const zt_spawnrun used = zt_spawn(command, scratch().c_str());
        if (!used.ok) {
            state.SkipWithError(("could not run " + command[0]).c_str());
            break;
        }
        state.SetIterationTime(used.cpuseconds);
    }
}

bool lua_installed()
{
    for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"})
        if (access((std::string(dir) + "/lua5.4").c_str(), X_OK) == 0)
            return true;
    return false;
}

void BM_Lua(benchmark::State& state)
{
    if (!lua_installed()) {
        state.SkipWithError("lua5.4 is not installed (Debian's lua5.4): no anchor");
        return;
    }
    run(state, {"lua5.4", "-e", ""});
}

void BM_CompilEmptyScript(benchmark::State& state) { run(state, {ZT_COMPIL, "empty.vek"}); }

void BM_QuindralEngineStart(benchmark::State& state)
{
    run(state, {ZT_QUINDRAL, "--disc", ZT_SAMPLES "/disc", "--nand", (scratch() / "nand").string(), "--console",
                "--frames", "3"});
}

BENCHMARK(BM_Lua)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->Iterations(10);
BENCHMARK(BM_CompilEmptyScript)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->Iterations(10);
BENCHMARK(BM_QuindralEngineStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->Iterations(10);
} // namespace

int main(int argc, char** argv)
{
    const int status = zt_ratiomain(argc, argv, [](zt_ratioreporter& ratios) {
        for (const char* program : {"BM_CompilEmptyScript", "BM_QuindralEngineStart"}) {
            const std::string name = std::string(program) + "/iterations:10/repeats:5/manual_time";
            ratios.slower(name, "BM_Lua/iterations:10/repeats:5/manual_time", 1.5);
        }
    });
    std::filesystem::remove_all(scratch());
    return status;
}
