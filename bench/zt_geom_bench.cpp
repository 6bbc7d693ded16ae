// Render geometry in strips: the geometry build of a scene in strip mode (face lists, vertices
// and the strip builder) on terrain meshes of 2,000 and 20,000 triangles, beside
// meshopt_stripify turning the same index list into strips with restart indices. The build in
// triangle mode (the same face lists and vertices without strips) is given as the share of the
// build that is not the strip builder. Counters: triangles per second and the vertices sent per
// triangle (engine: strip vertices plus the triangles left in lists; meshoptimizer: the strip
// indices with their restarts).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/zt_ratio.hpp"
#include "bench/zt_scn3dbench.hpp"
#include "engine/scene3d/zt_geom.hpp"

#ifdef ZT_BENCH_MESHOPTIMIZER
#include <meshoptimizer.h>
#endif

namespace {

// The terrain sizes: 2 x cols x rows triangles.
struct tsize
{
    int cols;
    int rows;
};
constexpr tsize kSizes[] = {{50, 20}, {100, 100}};

zt_scn3dbench_mesh terrain(const benchmark::State& state)
{
    const tsize& size = kSizes[state.range(0)];
    return zt_scn3dbench_terrain(size.cols, size.rows);
}

void countvertices(benchmark::State& state, size_t triangles, int64_t vertices)
{
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(triangles));
    state.counters["vertices/triangle"] = double(vertices) / double(triangles);
}

// Vertices the geometry sends: every strip and list vertex of every face list.
int64_t geomvertices(zt_tgeom* geom)
{
    int64_t vertices = 0;
    for (int32_t m = 0; m < zt_geom_getnbmesh(geom); m++) {
        zt_tgeommesh* mesh = zt_geom_getindexedmesh(geom, m);
        for (int32_t k = 0; k < zt_geom_meshgetnbfacelist(mesh); k++) {
            const zt_tgeomfacelist* f = zt_geom_meshgetindexedfacelist(mesh, k);
            vertices += zt_geom_facelistgetnbtriangle(f) + zt_geom_facelistgetnbfan(f) + zt_geom_facelistgetnbstrip(f);
        }
    }
    return vertices;
}

template <int32_t MODE>
void engine_geom(benchmark::State& state)
{
    const zt_scn3dbench_mesh mesh = terrain(state);
    zt_tscn3d* scene = zt_scn3dbench_scene(mesh);
    zt_obj3d_setstaticgeom(&scene->obj3d[0]);
    int64_t vertices = 0;
    for (auto _ : state) {
        zt_tgeom* geom = zt_geom_new(scene, MODE);
        vertices = geomvertices(geom);
        zt_geom_free(geom);
    }
    countvertices(state, mesh.index.size() / 3, vertices);
    zt_scn3d_free(scene);
}

#ifdef ZT_BENCH_MESHOPTIMIZER
void meshopt_strip(benchmark::State& state)
{
    const zt_scn3dbench_mesh mesh = terrain(state);
    const size_t points = mesh.position.size() / 3;
    std::vector<unsigned int> strip(meshopt_stripifyBound(mesh.index.size()));
    size_t size = 0;
    for (auto _ : state) {
        size = meshopt_stripify(strip.data(), mesh.index.data(), mesh.index.size(), points, ~0u);
        benchmark::DoNotOptimize(strip.data());
    }
    countvertices(state, mesh.index.size() / 3, int64_t(size));
}
#endif

} // namespace

// Argument: the terrain size (0: 2,000 triangles, 1: 20,000).
BENCHMARK(engine_geom<ZT_GEOM_STRIP>)->Name("engine_strip")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(engine_geom<ZT_GEOM_TRIANGLE>)->Name("engine_triangle")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
#ifdef ZT_BENCH_MESHOPTIMIZER
BENCHMARK(meshopt_strip)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
#endif

int main(int argc, char** argv)
{
    return zt_ratiomain(argc, argv, [](zt_ratioreporter& r) {
        for (const char* size : {"/0", "/1"}) {
            r.slower(std::string("engine_strip") + size, std::string("meshopt_strip") + size, 20);
            r.figure(std::string("engine_triangle") + size, std::string("meshopt_strip") + size);
        }
    });
}
