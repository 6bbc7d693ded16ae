// Memory primitives beside the C library: moves and fills of small (16, 64 B) and large (64 KB,
// 1 MB) blocks, and the buffer CRC beside a plain byte-wise CRC-32 loop.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/core/zt_dsp.hpp"
#include "engine/core/zt_sys.hpp"

namespace {

void sizes(benchmark::internal::Benchmark* bench)
{
    for (int size : {16, 64, 65536, 1048576})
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

// The same CRC one byte per table step.
uint32_t bytewise_crc(const uint8_t* bytes, int n)
{
    uint32_t crc = 0;
    for (int i = 0; i < n; i++)
        crc = zt_sys_getcrc(crc, bytes[i]);
    return crc;
}

template <bool ENGINE>
void crc(benchmark::State& state)
{
    int n = static_cast<int>(state.range(0));
    std::vector<uint8_t> buffer(static_cast<size_t>(n));
    for (size_t i = 0; i < buffer.size(); i++)
        buffer[i] = static_cast<uint8_t>(i * 31);
    for (auto _ : state)
        benchmark::DoNotOptimize(ENGINE ? zt_dsp_getcrc(buffer.data(), n) : bytewise_crc(buffer.data(), n));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * n);
}

BENCHMARK(move<true>)->Name("zt_dsp_move")->Apply(sizes);
BENCHMARK(move<false>)->Name("memmove")->Apply(sizes);
BENCHMARK(fill<true>)->Name("zt_dsp_fill")->Apply(sizes);
BENCHMARK(fill<false>)->Name("memset")->Apply(sizes);
BENCHMARK(crc<true>)->Name("zt_dsp_getcrc")->Arg(64)->Arg(65536);
BENCHMARK(crc<false>)->Name("bytewise_crc")->Arg(64)->Arg(65536);

} // namespace
