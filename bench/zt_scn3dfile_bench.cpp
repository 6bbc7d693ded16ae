// Scene files: saving and loading a scene of one terrain mesh of 1,000, 10,000 and 100,000
// triangles through memory files, with the data blocks stored plain (pack 0) and crunched
// (pack 5), beside tinyobjloader reading the same mesh written as OBJ text from memory. Counters:
// bytes of the file per second and triangles per second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "bench/zt_ratio.hpp"
#include "bench/zt_scn3dbench.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/files/zt_sysfield.hpp"
#include "engine/scene3d/zt_scn3dfile.hpp"

#ifdef ZT_BENCH_TINYOBJLOADER
#include <tiny_obj_loader.h>
#endif

namespace {

constexpr const char kName[] = "bench.scn";

// The terrain sizes: 2 x cols x rows triangles.
struct tsize
{
    int cols;
    int rows;
};
constexpr tsize kSizes[] = {{25, 20}, {100, 50}, {250, 200}};

zt_scn3dbench_mesh terrain(const benchmark::State& state)
{
    const tsize& size = kSizes[state.range(0)];
    return zt_scn3dbench_terrain(size.cols, size.rows);
}

// Saves the scene as the memory file kName; its size.
int save(zt_tscn3d* scene)
{
    zt_filememory_directcreate(kName);
    int handle = -1;
    zt_file_open(kName, &handle, 0);
    zt_scn3d_savechunck(scene, handle);
    zt_file_close(handle);
    return zt_file_getsize(kName);
}

void count(benchmark::State& state, int64_t bytes, size_t triangles)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(triangles));
}

void engine_save(benchmark::State& state)
{
    const zt_scn3dbench_mesh mesh = terrain(state);
    zt_tscn3d* scene = zt_scn3dbench_scene(mesh);
    zt_sys_setpack(int(state.range(1)));
    int bytes = 0;
    for (auto _ : state) {
        bytes = save(scene);
        zt_filememory_uninstall(kName);
    }
    count(state, bytes, mesh.index.size() / 3);
    zt_scn3d_free(scene);
}

void engine_load(benchmark::State& state)
{
    const zt_scn3dbench_mesh mesh = terrain(state);
    zt_tscn3d* scene = zt_scn3dbench_scene(mesh);
    zt_sys_setpack(int(state.range(1)));
    const int bytes = save(scene);
    zt_scn3d_free(scene);
    for (auto _ : state) {
        int handle = -1;
        zt_file_open(kName, &handle, 1);
        zt_tscn3d* loaded = zt_scn3d_loadchunck(handle, bytes, 0);
        zt_file_close(handle);
        if (loaded == nullptr) {
            state.SkipWithError("the scene did not load");
            break;
        }
        zt_scn3d_free(loaded);
    }
    zt_filememory_uninstall(kName);
    count(state, bytes, mesh.index.size() / 3);
}

#ifdef ZT_BENCH_TINYOBJLOADER
// The mesh as OBJ text: "v" lines, then "f" lines of 1-based indices.
std::string objtext(const zt_scn3dbench_mesh& mesh)
{
    std::string text;
    char line[96];
    for (size_t i = 0; i < mesh.position.size(); i += 3) {
        std::snprintf(line, sizeof line, "v %.6f %.6f %.6f\n", double(mesh.position[i]), double(mesh.position[i + 1]),
                      double(mesh.position[i + 2]));
        text += line;
    }
    for (size_t i = 0; i < mesh.index.size(); i += 3) {
        std::snprintf(line, sizeof line, "f %u %u %u\n", mesh.index[i] + 1, mesh.index[i + 1] + 1,
                      mesh.index[i + 2] + 1);
        text += line;
    }
    return text;
}

void tinyobjloader_load(benchmark::State& state)
{
    const zt_scn3dbench_mesh mesh = terrain(state);
    const std::string text = objtext(mesh);
    for (auto _ : state) {
        tinyobj::ObjReader reader;
        if (!reader.ParseFromString(text, "")) {
            state.SkipWithError("the OBJ text did not load");
            break;
        }
        benchmark::DoNotOptimize(reader.GetShapes().data());
    }
    count(state, int64_t(text.size()), mesh.index.size() / 3);
}
#endif

// Size index, pack level.
void sizes(benchmark::internal::Benchmark* b, bool packs)
{
    for (int size = 0; size < 3; size++)
        for (int pack : {0, 5})
            if (packs || pack == 0)
                b->Args({size, pack});
}

} // namespace

BENCHMARK(engine_save)->Apply([](benchmark::internal::Benchmark* b) { sizes(b, true); });
BENCHMARK(engine_load)->Apply([](benchmark::internal::Benchmark* b) { sizes(b, true); });
#ifdef ZT_BENCH_TINYOBJLOADER
BENCHMARK(tinyobjloader_load)->Apply([](benchmark::internal::Benchmark* b) { sizes(b, false); });
#endif

int main(int argc, char** argv)
{
    return zt_ratiomain(argc, argv, [](zt_ratioreporter& r) {
        for (const char* size : {"0", "1", "2"})
            for (const char* pack : {"0", "5"})
                r.figure(std::string("engine_load/") + size + "/" + pack,
                         std::string("tinyobjloader_load/") + size + "/0");
    });
}
