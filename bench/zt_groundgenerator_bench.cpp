// Ground generation from height maps of 64 x 64 and 128 x 128 pixels (16 and 64 tiles, 8,192 and
// 32,768 triangles), without pictures or lights, up to the scene the importer converts: the
// tiles' faces added through the immediate polygon, the scene repair and the octrees. Beside it
// the same triangles built as an indexed array of grid points with their heights and texture
// coordinates, which is what the geometry comes to without a scene. Printed beside: the
// generator's time over the array's, and the larger map's cost over the smaller one's.
//
// The whole generation as ground.vek asks for it, from height maps of 64 x 64 to 512 x 512
// pixels (16 to 1,024 tiles): the tiles textured from a ground picture of checks, then the
// importer's conversion with the engine's options (the tiles welded together, their light
// smoothed, polygons, octrees). Counters: cells per second, and the peak memory of one generation
// (see zt_peak.hpp), whole and per cell. Printed beside: the time per cell of the larger maps over
// the 64 x 64 one's (goal: at most 2 for 256 x 256).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/zt_peak.hpp"
#include "bench/zt_ratio.hpp"
#include "bench/zt_scn3dbench.hpp"
#include "engine/editors/groundgenerator/zt_groundgenerator.hpp"
#include "engine/editors/groundgenerator/zt_groundgeneratorwork.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/shell/zt_quindral.hpp"

namespace {

// Rolling hills: the red + green + blue sum of a pixel runs over 0 to 765.
zt_tbitmap* hills(int side)
{
    zt_tbitmap* height = zt_bitmap_create("hills", side, side, 24);
    for (int y = 0; y < side; y++)
        for (int x = 0; x < side; x++) {
            const int level = (x * 7 + y * 13 + (x * y) % 31) & 0xFF;
            zt_bitmap_setrawpixel(height, x, y, int(0xFF000000u) | level | level << 8 | level << 16);
        }
    return height;
}

int sum(zt_tbitmap* bitmap, int x, int y)
{
    int a, r, g, b;
    zt_bitmap_getpixel(bitmap, x, y, &a, &r, &g, &b);
    return r + g + b;
}

void generate(benchmark::State& state)
{
    zt_scn3dbench_start();
    zt_groundgenerator_install();
    zt_groundgenerator_setbitmapheight(hills(int(state.range(0))));
    int64_t faces = 0;
    for (auto _ : state) {
        zt_tscn3d* scene = zt_groundgeneratorwork::build();
        faces = 0;
        for (int32_t i = 0; i < zt_scn3d_getnbobj3d(scene); i++)
            faces += zt_obj3d_getnbface(zt_scn3d_getindexedobj3d(scene, i));
        zt_scn3d_free(scene);
    }
    zt_groundgenerator_free();
    state.SetItemsProcessed(state.iterations() * faces);
    state.counters["faces"] = double(faces);
}

// The grid points (x, y, z, u, v) and the triangles' indices in the generator's order.
struct indexedground
{
    std::vector<float> point;
    std::vector<uint32_t> index;
};

indexedground indexed(zt_tbitmap* height, int side)
{
    indexedground g;
    const int row = side + 1;
    g.point.reserve(size_t(row) * row * 5);
    for (int q = 0; q <= side; q++)
        for (int p = 0; p <= side; p++)
            g.point.insert(g.point.end(), {float(p * 256), float(-4 * sum(height, p, q)), float(q * 256),
                                           float(255 * (p % 16) / 16), float(255 * (q % 16) / 16)});
    g.index.reserve(size_t(side) * side * 6);
    for (int ty = 0; ty < side / 16; ty++)
        for (int tx = 0; tx < side / 16; tx++)
            for (int j = 0; j < 16; j++)
                for (int i = 0; i < 16; i++) {
                    const uint32_t a = uint32_t((ty * 16 + j) * row + tx * 16 + i);
                    g.index.insert(g.index.end(),
                                   {a, a + 1, a + 1 + uint32_t(row), a, a + 1 + uint32_t(row), a + uint32_t(row)});
                }
    return g;
}

void array(benchmark::State& state)
{
    zt_scn3dbench_start();
    const int side = int(state.range(0));
    zt_tbitmap* height = hills(side);
    for (auto _ : state) {
        indexedground g = indexed(height, side);
        benchmark::DoNotOptimize(g.index.data());
        benchmark::DoNotOptimize(g.point.data());
    }
    zt_bitmap_free(height);
    state.SetItemsProcessed(state.iterations() * int64_t(side) * side * 2);
}

// The ground picture ground.vek makes: 64 x 64 pixels of green with brown checks, which the
// generator fits to 32 pixels per cell.
zt_tbitmap* checks()
{
    zt_tbitmap* ground = zt_bitmap_create("checks", 64, 64, 24);
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++) {
            const bool check = (x + (y & 8)) % 16 < 8;
            zt_bitmap_setrawpixel(ground, x, y, check ? 150 | 120 << 8 | 70 << 16 : 60 | 140 << 8 | 40 << 16);
        }
    return ground;
}

// The engine with its options, and the generator's state holding the hills and the checks.
void startwhole(int side)
{
    zt_scn3dbench_start();
    zt_quindral_updateoption();
    zt_groundgenerator_install();
    zt_groundgenerator_setbitmapheight(hills(side));
    zt_groundgenerator_setbitmapground(checks());
}

void whole(benchmark::State& state)
{
    const int side = int(state.range(0));
    startwhole(side);
    for (auto _ : state)
        zt_scn3d_free(zt_groundgenerator_generatescn3d());
    zt_groundgenerator_free();
    const double cells = double(side) * side;
    state.SetItemsProcessed(state.iterations() * int64_t(cells));
    const double peak = zt_peakof({std::to_string(side)});
    if (peak < 0) {
        state.SkipWithError("the peak memory was not measured");
        return;
    }
    state.counters["peak"] = benchmark::Counter(peak, benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
    state.counters["peak/cell"] = peak / cells;
}

// The peak of one whole generation, measured in this program started again with "--peak SIDE".
int peakmain(const char* side)
{
    const int s = std::atoi(side);
    if (s < 16 || s > 1024) {
        std::fprintf(stderr, "--peak: no height map of %s\n", side);
        return 2;
    }
    startwhole(s);
    zt_peakprint([] { zt_scn3d_free(zt_groundgenerator_generatescn3d()); });
    zt_groundgenerator_free();
    return 0;
}

} // namespace

BENCHMARK(generate)->Arg(64)->Arg(128)->Unit(benchmark::kMillisecond);
BENCHMARK(array)->Arg(64)->Arg(128)->Unit(benchmark::kMillisecond);
BENCHMARK(whole)->Arg(64)->Arg(128)->Arg(256)->Arg(512)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--peak") == 0)
        return peakmain(argv[2]);
    return zt_ratiomain(argc, argv, [](zt_ratioreporter& r) {
        r.figure("generate/64", "array/64");
        r.figure("generate/128", "array/128");
        r.figure("generate/128", "generate/64");
        r.figureper("whole/128", 4, "whole/64", 1);
        r.slowerper("whole/256", 16, "whole/64", 1, 2.0);
        r.figureper("whole/512", 64, "whole/64", 1);
    });
}
