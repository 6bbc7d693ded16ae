// What writing the frames costs a run of the engine shell: the README's main job on the sample
// disc, run whole as a separate process without and with --dump (a PNG file per shown frame).
// The time of a run is the CPU time of its process, user and system, as its wait reports it
// (the machine may be shared: waiting for a processor is not the run's). Goal: the dump adds at
// most a quarter to the run.
#include <benchmark/benchmark.h>

#include "bench/zt_ratio.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {
const std::filesystem::path kScratch = std::filesystem::temp_directory_path() / "quindral_dump_bench";

double seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; }

// Runs quindral with the arguments, its output thrown away; the CPU time of the run, or a
// negative time when it could not start or did not end with status 0.
double cputime(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), ZT_QUINDRAL);
    std::vector<char*> argv;
    for (std::string& a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    int error = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    if (error != 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1.0;
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void run(benchmark::State& state, bool dump)
{
    std::filesystem::create_directories(kScratch);
    std::vector<std::string> arguments = {"--disc", ZT_SAMPLES "/disc", "--events", ZT_SAMPLES "/events.txt"};
    arguments.insert(arguments.end(), {"--nand", (kScratch / "nand").string()});
    if (dump)
        arguments.insert(arguments.end(), {"--dump", (kScratch / "frames").string()});
    for (auto _ : state) {
        double time = cputime(arguments);
        if (time < 0) {
            state.SkipWithError("quindral did not run to its end");
            break;
        }
        state.SetIterationTime(time);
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
