// The paint tool's fill and smoothing of a 1024 x 1024 32-bit picture, beside the plain way on a
// pixel array: a scanline flood fill of one colour (4-connected, exact match) and a 3 x 3 blur
// with the same weights (the pixel 8 times, its neighbours once, edges clamped). The paint tool
// tests and writes every pixel through the picture module, with a colour distance (a square
// root) per tested pixel and the blend mode and channel mask per written one; the ratios show
// what that costs. Fill: the whole picture matches, so every pixel is filled; each run swaps the
// two colours so that the next run has the same work.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/zt_ratio.hpp"
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/editors/painttool/zt_skeno.hpp"
#include "engine/editors/painttool/zt_skenodraw.hpp"
#include "engine/editors/painttool/zt_skenofilter.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/platform/wii/host/host_os.hpp"
#include "engine/shell/zt_quindral.hpp"

namespace {
constexpr int kSide = 1024;

void quiet(int, const char*) {}

// The paint tool's state around a black 1024 x 1024 picture, all channels, blend mode 0.
void install()
{
    static bool done = [] {
        host_os_setsink(quiet);
        zt_quindral_connect();
        zt_lowmem_init(96 << 20);
        zt_sys_install();
        zt_bitmap_install();
        *ptr_tskeno = zt_tskeno{};
        ptr_tskeno->flag = ZT_SKENO_CHANNELS;
        ptr_tskeno->precision = 255;
        ptr_tskeno->alpha = 255;
        return true;
    }();
    (void)done;
}

void setpicture(zt_tbitmap* picture)
{
    zt_bitmap_free(ptr_tskeno->bitmap);
    ptr_tskeno->bitmap = picture;
}

// A picture of smooth gradients, where a blur has work in every channel.
zt_tbitmap* gradients()
{
    zt_tbitmap* b = zt_bitmap_create("gradients", kSide, kSide, 32);
    auto* p = static_cast<unsigned char*>(zt_bitmap_getpicture(b));
    for (int y = 0; y < kSide; y++)
        for (int x = 0; x < kSide; x++, p += 4) {
            p[0] = 255;
            p[1] = static_cast<unsigned char>(x);
            p[2] = static_cast<unsigned char>(y);
            p[3] = static_cast<unsigned char>(x ^ y);
        }
    return b;
}

void megapixels(benchmark::State& state)
{
    state.counters["Mpixel/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kSide * kSide / 1e6, benchmark::Counter::kIsRate);
}

void PaintFill(benchmark::State& state)
{
    install();
    setpicture(zt_bitmap_create("fill", kSide, kSide, 32));
    for (auto _ : state) {
        ptr_tskeno->red = 255 - ptr_tskeno->red;
        zt_skeno_fill(kSide / 2, kSide / 2);
    }
    megapixels(state);
    setpicture(nullptr);
}
BENCHMARK(PaintFill)->Unit(benchmark::kMillisecond);

// Fills the 4-connected area of the colour under (x, y) with colour, a span at a time.
void floodfill(std::vector<uint32_t>& pixels, int x, int y, uint32_t colour)
{
    const uint32_t target = pixels[static_cast<size_t>(y) * kSide + x];
    if (target == colour)
        return;
    std::vector<std::pair<int, int>> seeds{{x, y}};
    while (!seeds.empty()) {
        auto [sx, sy] = seeds.back();
        seeds.pop_back();
        uint32_t* row = &pixels[static_cast<size_t>(sy) * kSide];
        if (row[sx] != target)
            continue;
        int left = sx, right = sx;
        while (left > 0 && row[left - 1] == target)
            left--;
        while (right < kSide - 1 && row[right + 1] == target)
            right++;
        for (int i = left; i <= right; i++)
            row[i] = colour;
        for (int ny : {sy - 1, sy + 1}) {
            if (ny < 0 || ny >= kSide)
                continue;
            const uint32_t* next = &pixels[static_cast<size_t>(ny) * kSide];
            for (int i = left; i <= right; i++)
                if (next[i] == target && (i == left || next[i - 1] != target))
                    seeds.emplace_back(i, ny);
        }
    }
}

void FloodFill(benchmark::State& state)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(kSide) * kSide, 0xFF000000u);
    uint32_t colour = 0xFF0000FFu;
    for (auto _ : state) {
        colour ^= 0x000000FFu;
        floodfill(pixels, kSide / 2, kSide / 2, colour);
        benchmark::DoNotOptimize(pixels.data());
    }
    megapixels(state);
}
BENCHMARK(FloodFill)->Unit(benchmark::kMillisecond);

void PaintSmooth(benchmark::State& state)
{
    install();
    setpicture(gradients());
    for (auto _ : state)
        zt_skeno_filterblock(ZT_SKENO_FILTERSMOOTH, 0, 0, kSide - 1, kSide - 1, nullptr);
    megapixels(state);
    setpicture(nullptr);
}
BENCHMARK(PaintSmooth)->Unit(benchmark::kMillisecond);

// The same blur from a copy of the bytes, as the filter reads unfiltered neighbours.
void blur(std::vector<uint8_t>& pixels, std::vector<uint8_t>& source)
{
    source = pixels;
    const auto at = [&](int x, int y, int c) {
        x = x < 0 ? 0 : x > kSide - 1 ? kSide - 1 : x;
        y = y < 0 ? 0 : y > kSide - 1 ? kSide - 1 : y;
        return source[(static_cast<size_t>(y) * kSide + x) * 4 + c];
    };
    for (int y = 0; y < kSide; y++)
        for (int x = 0; x < kSide; x++)
            for (int c = 0; c < 4; c++) {
                int sum = 7 * at(x, y, c);
                for (int dy = -1; dy <= 1; dy++)
                    for (int dx = -1; dx <= 1; dx++)
                        sum += at(x + dx, y + dy, c);
                pixels[(static_cast<size_t>(y) * kSide + x) * 4 + c] = static_cast<uint8_t>(sum >> 4);
            }
}

void Blur(benchmark::State& state)
{
    zt_tbitmap* picture = (install(), gradients());
    const auto* bytes = static_cast<const uint8_t*>(zt_bitmap_getpicture(picture));
    std::vector<uint8_t> pixels(bytes, bytes + static_cast<size_t>(kSide) * kSide * 4), source;
    zt_bitmap_free(picture);
    for (auto _ : state) {
        blur(pixels, source);
        benchmark::DoNotOptimize(pixels.data());
    }
    megapixels(state);
}
BENCHMARK(Blur)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    return zt_ratiomain(argc, argv, [](zt_ratioreporter& r) {
        r.figure("PaintFill", "FloodFill");
        r.figure("PaintSmooth", "Blur");
    });
}
