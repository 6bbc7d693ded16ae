// The save of the three player profiles (7,692 bytes in "QURN", the engine's save container in
// the console's save memory, then the save banner's check) and its load, beside the C library
// writing and reading the same number of bytes to and from a file in the same folder, each
// opened and closed every time. The game runs headless on its sample disc, the save memory in a
// scratch folder. Figures: the game's time over the C library's.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "bench/zt_gamebench.hpp"
#include "bench/zt_ratio.hpp"
#include "game/progress/HSProfileManager.hpp"

namespace {

HSProfileManager* profiles()
{
    zt_gamebench_start(ZT_GAMEDISC, "HSProfileManager_bench_nand");
    return zt_singleton<HSProfileManager>::getinstance();
}

// The C library's file beside the save, in the same folder.
std::string stdiofile() { return (zt_gamebench_current().nand / "stdio.bin").string(); }

void profiles_save(benchmark::State& state)
{
    HSProfileManager* manager = profiles();
    for (auto _ : state)
        manager->SaveAllProfiles();
    state.SetBytesProcessed(int64_t(state.iterations()) * HSProfileManager::kSaveSize);
}

void profiles_load(benchmark::State& state)
{
    HSProfileManager* manager = profiles();
    manager->SaveAllProfiles();
    for (auto _ : state)
        manager->LoadAllProfiles();
    state.SetBytesProcessed(int64_t(state.iterations()) * HSProfileManager::kSaveSize);
}

void stdio_save(benchmark::State& state)
{
    profiles();
    const std::vector<unsigned char> bytes(HSProfileManager::kSaveSize, 0x5a);
    const std::string name = stdiofile();
    for (auto _ : state) {
        FILE* file = std::fopen(name.c_str(), "wb");
        if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
            state.SkipWithError("the file does not write");
            break;
        }
        std::fclose(file);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * HSProfileManager::kSaveSize);
}

void stdio_load(benchmark::State& state)
{
    profiles();
    std::vector<unsigned char> bytes(HSProfileManager::kSaveSize, 0x5a);
    const std::string name = stdiofile();
    if (FILE* file = std::fopen(name.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    for (auto _ : state) {
        FILE* file = std::fopen(name.c_str(), "rb");
        if (file == nullptr || std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
            state.SkipWithError("the file does not read");
            break;
        }
        std::fclose(file);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * HSProfileManager::kSaveSize);
}

} // namespace

BENCHMARK(profiles_save)->Unit(benchmark::kMicrosecond);
BENCHMARK(stdio_save)->Unit(benchmark::kMicrosecond);
BENCHMARK(profiles_load)->Unit(benchmark::kMicrosecond);
BENCHMARK(stdio_load)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    const int status = zt_ratiomain(argc, argv, [](zt_ratioreporter& r) {
        r.figure("profiles_save", "stdio_save");
        r.figure("profiles_load", "stdio_load");
    });
    zt_gamebench_release();
    return status;
}
