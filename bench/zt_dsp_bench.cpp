// Memory primitives beside the C library and zlib: moves and fills of small (16, 64 B) and
// large (64 KB, 1 MB) blocks beside memmove and memset, and the buffer CRC beside zlib's crc32
// at 64 B, 4 KB and 1 MB. The throughput ratios are printed at the end beside their goals.
#include <zlib.h>

#include <cstring>
#include <vector>

#include "bench/zt_ratio.hpp"
#include "engine/core/zt_dsp.hpp"

namespace {

const int kMoveSizes[] = {16, 64, 65536, 1048576};
const int kCrcSizes[] = {64, 4096, 1048576};

void movesizes(benchmark::internal::Benchmark* bench)
{
    for (int size : kMoveSizes)
        bench->Arg(size);
}

void crcsizes(benchmark::internal::Benchmark* bench)
{
    for (int size : kCrcSizes)
        bench->Arg(size);
}

// Source and destination a few bytes apart inside one buffer: the destination is 4-byte aligned
// with the source, as most engine moves are.
template <bool ENGINE>
void move(benchmark::State& state)
{
    int n = static_cast<int>(state.range(0));
    std::vector<uint8_t> buffer(2 * static_cast<size_t>(n) + 64, 1);
    for (auto _ : state) {
        if (ENGINE)
            zt_dsp_move(buffer.data() + 4, buffer.data() + n + 32, n);
        else
            std::memmove(buffer.data() + n + 32, buffer.data() + 4, n);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * n);
}

template <bool ENGINE>
void fill(benchmark::State& state)
{
    int n = static_cast<int>(state.range(0));
    std::vector<uint8_t> buffer(static_cast<size_t>(n) + 8);
    for (auto _ : state) {
        if (ENGINE)
            zt_dsp_fill(buffer.data() + 1, 0x88, n);
        else
            std::memset(buffer.data() + 1, 0x88, n);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * n);
}

template <bool ENGINE>
void crc(benchmark::State& state)
{
    int n = static_cast<int>(state.range(0));
    std::vector<uint8_t> buffer(static_cast<size_t>(n));
    for (size_t i = 0; i < buffer.size(); i++)
        buffer[i] = static_cast<uint8_t>(i * 31);
    for (auto _ : state)
        benchmark::DoNotOptimize(ENGINE ? zt_dsp_getcrc(buffer.data(), n)
                                        : crc32(0, buffer.data(), static_cast<uInt>(n)));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * n);
}

BENCHMARK(move<true>)->Name("zt_dsp_move")->Apply(movesizes);
BENCHMARK(move<false>)->Name("memmove")->Apply(movesizes);
BENCHMARK(fill<true>)->Name("zt_dsp_fill")->Apply(movesizes);
BENCHMARK(fill<false>)->Name("memset")->Apply(movesizes);
BENCHMARK(crc<true>)->Name("zt_dsp_getcrc")->Apply(crcsizes);
BENCHMARK(crc<false>)->Name("zlib_crc32")->Apply(crcsizes);

} // namespace

int main(int argc, char** argv)
{
    return zt_ratiomain(argc, argv, [](zt_ratioreporter& ratios) {
        for (int size : kMoveSizes) {
            std::string arg = "/" + std::to_string(size);
            ratios.faster("zt_dsp_move" + arg, "memmove" + arg, 0.8);
            ratios.faster("zt_dsp_fill" + arg, "memset" + arg, 0.8);
        }
        for (int size : kCrcSizes) {
            std::string arg = "/" + std::to_string(size);
            ratios.faster("zt_dsp_getcrc" + arg, "zlib_crc32" + arg, 0.8);
        }
    });
}
