// Small reads through the file layer: 4-byte reads of a 1 MB disc file with the start-up
// read-ahead cache (8192 bytes) beside the same reads with the cache off, and from a memory
// file. Counters: platform reads per 4-byte read, from the disc stand-in's read count.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/platform/wii/host/host_disc.hpp"
#include "engine/shell/zt_quindral.hpp"

namespace {

constexpr int kFileSize = 1 << 20;

// The engine foundation and a scratch disc holding "data.bin", set up once for the program and
// removed at its end.
struct bench_disc
{
    std::string folder;

    bench_disc()
    {
        zt_quindral_connect();
        zt_lowmem_init(1048576);
        zt_sys_install();
        std::string pattern = (std::filesystem::temp_directory_path() / "zt_file_bench_XXXXXX").string();
        folder = mkdtemp(pattern.data());
        host_disc_setroot(folder.c_str());
        std::string bytes(kFileSize, 0);
        for (int i = 0; i < kFileSize; i++)
            bytes[static_cast<size_t>(i)] = static_cast<char>(i * 7);
        std::ofstream(folder + "/data.bin", std::ios::binary) << bytes;
    }

    ~bench_disc()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

void prepare() { static bench_disc disc; }

// Reads 4 bytes at a time, going back to the start at the end of the file.
void readsmall(benchmark::State& state, const char* name)
{
    int handle = -1;
    zt_file_open(name, &handle, 1);
    if (zt_file_error != 0) {
        state.SkipWithError("open failed");
        return;
    }
    uint32_t reads = host_disc_getreadcount();
    int value = 0;
    for (auto _ : state) {
        if (zt_file_read(handle, &value, 4) != 4) {
            zt_file_seek(handle, 0, 0);
            zt_file_read(handle, &value, 4);
        }
        benchmark::DoNotOptimize(value);
    }
    zt_file_close(handle);
    double perread = static_cast<double>(host_disc_getreadcount() - reads) / static_cast<double>(state.iterations());
    state.counters["platform_reads_per_read"] = perread;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 4);
}

void BM_SmallReadCached(benchmark::State& state)
{
    prepare();
    zt_file_setcachesize(8192);
    readsmall(state, "data.bin");
}

void BM_SmallReadUncached(benchmark::State& state)
{
    prepare();
    zt_file_setcachesize(0);
    readsmall(state, "data.bin");
    zt_file_setcachesize(8192);
}

void BM_SmallReadMemoryFile(benchmark::State& state)
{
    prepare();
    zt_filememory_install("data.bin");
    readsmall(state, "data.bin");
    zt_filememory_uninstall("data.bin");
}

BENCHMARK(BM_SmallReadCached);
BENCHMARK(BM_SmallReadUncached);
BENCHMARK(BM_SmallReadMemoryFile);

} // namespace
