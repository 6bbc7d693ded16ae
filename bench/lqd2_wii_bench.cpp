// The 2D flip of the 640 x 528 back buffer (RGB565 rows written into the embedded frame buffer,
// copied to an external frame buffer and shown), in frames per second, beside pixman
// compositing the same RGB565 picture into an 8-bit-per-channel image.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include "bench/zt_driverbench.hpp"
#include "bench/zt_ratio.hpp"
#include "engine/platform/wii/lqd2_wii.hpp"

#include <cstdint>
#include <vector>

namespace {
constexpr int kWidth = 640;
constexpr int kHeight = 528;

// A picture with every channel in use.
void fill(uint16_t* pixels)
{
    for (int i = 0; i < kWidth * kHeight; i++)
        pixels[i] = static_cast<uint16_t>(i * 2654435761u >> 16);
}

void BM_Flip2d(benchmark::State& state)
{
    zt_driverbench_start();
    fill(static_cast<uint16_t*>(zt_screen_getbuffer()));
    for (auto _ : state)
        zt_lowdriver::screenflush2d();
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Flip2d)->Unit(benchmark::kMillisecond);

void BM_PixmanRgb565ToArgb(benchmark::State& state)
{
    std::vector<uint16_t> source(kWidth * kHeight);
    std::vector<uint32_t> target(kWidth * kHeight);
    fill(source.data());
    pixman_image_t* from = pixman_image_create_bits(PIXMAN_r5g6b5, kWidth, kHeight,
                                                    reinterpret_cast<uint32_t*>(source.data()), kWidth * 2);
    pixman_image_t* to = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, target.data(), kWidth * 4);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_SRC, from, nullptr, to, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
        benchmark::DoNotOptimize(target.data());
    }
    pixman_image_unref(from);
    pixman_image_unref(to);
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PixmanRgb565ToArgb)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    return zt_ratiomain(argc, argv, [](zt_ratioreporter& r) { r.slower("BM_Flip2d", "BM_PixmanRgb565ToArgb", 1.0); });
}
