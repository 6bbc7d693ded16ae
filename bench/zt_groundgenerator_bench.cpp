// Ground generation from height maps of 64 x 64 and 128 x 128 pixels (16 and 64 tiles, 8,192 and
// 32,768 triangles), without pictures or lights, up to the scene the importer converts: the
// tiles' faces added through the immediate polygon, the scene repair and the octrees. Beside it
// the same triangles built as an indexed array of grid points with their heights and texture
// coordinates, which is what the geometry comes to without a scene. Printed beside: the
// generator's time over the array's, and the larger map's cost over the smaller one's.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/zt_ratio.hpp"
#include "bench/zt_scn3dbench.hpp"
#include "engine/editors/groundgenerator/zt_groundgenerator.hpp"
#include "engine/editors/groundgenerator/zt_groundgeneratorwork.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/scene3d/zt_scn3d.hpp"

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

} // namespace

BENCHMARK(generate)->Arg(64)->Arg(128)->Unit(benchmark::kMillisecond);
BENCHMARK(array)->Arg(64)->Arg(128)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return zt_ratiomain(argc, argv, [](zt_ratioreporter& r) {
        r.figure("generate/64", "array/64");
        r.figure("generate/128", "array/128");
        r.figure("generate/128", "generate/64");
    });
}
