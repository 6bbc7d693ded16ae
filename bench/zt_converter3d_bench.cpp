// The OBJ reader: a rolling terrain of 1,000, 10,000 and 100,000 triangles written as OBJ text
// (points, texture coordinates and faces of "v/t" corners) and read from a memory file into a
// scene importer, beside tinyobjloader's LoadObj reading the same text; and the whole import
// (reading, then the importer's conversion into a scene) of the two smaller terrains at
// optimisation levels 0 and 2, set by a companion TMV file; and the whole import of grids of 8 k,
// 32 k, 128 k and 256 k triangles, flat and rolling, with the program's options. Counters: bytes
// of OBJ text per second and triangles per second; for the grids also the peak memory of one
// import, whole and per triangle. Printed beside: the time per triangle of the larger grids over
// the 8 k one's (goal: at most 2 for the 128 k and 256 k grids), and the peak memory per triangle
// of the 256 k grids over the 32 k ones' (goal: at most 1). Then the whole import of one face line
// of 4 k, 10 k, 20 k and 40 k corners on few points (a square's over and over; a concave
// pentagon's over and over) and of a star of as many points, with the program's options; counter:
// corners per second, and printed beside the time per corner of the longer lines over the 4 k
// one's (goal: at most 2 for the 40 k lines).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "bench/zt_peak.hpp"
#include "bench/zt_ratio.hpp"
#include "bench/zt_scn3dbench.hpp"
#include "engine/editors/converters/zt_converter3d.hpp"
#include "engine/editors/sceneimporter/zt_importer3d.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/shell/zt_quindral.hpp"

#ifdef ZT_BENCH_TINYOBJLOADER
#include <tiny_obj_loader.h>
#endif

namespace {

constexpr const char kName[] = "bench.obj";
constexpr const char kCompanion[] = "bench.obj.tmv";

// The terrain sizes: 2 x cols x rows triangles.
struct tsize
{
    int cols;
    int rows;
};
constexpr tsize kSizes[] = {{25, 20}, {100, 50}, {250, 200}};

// The terrain as OBJ text: a "v" and a "vt" line per point, then an "f" line per triangle whose
// corners name both by the same 1-based index.
std::string objtext(const zt_scn3dbench_mesh& mesh, const tsize& size)
{
    std::string text;
    char line[128];
    for (size_t i = 0; i < mesh.position.size(); i += 3) {
        std::snprintf(line, sizeof line, "v %.6f %.6f %.6f\nvt %.6f %.6f\n", double(mesh.position[i]),
                      double(mesh.position[i + 1]), double(mesh.position[i + 2]), double(mesh.position[i]) / size.cols,
                      double(mesh.position[i + 2]) / size.rows);
        text += line;
    }
    for (size_t i = 0; i < mesh.index.size(); i += 3) {
        const unsigned a = mesh.index[i] + 1, b = mesh.index[i + 1] + 1, c = mesh.index[i + 2] + 1;
        std::snprintf(line, sizeof line, "f %u/%u %u/%u %u/%u\n", a, a, b, b, c, c);
        text += line;
    }
    return text;
}

// The terrain of size argument 0 as OBJ text, with its number of triangles.
std::string objtext(const benchmark::State& state, size_t* triangles)
{
    const tsize& size = kSizes[state.range(0)];
    const zt_scn3dbench_mesh mesh = zt_scn3dbench_terrain(size.cols, size.rows);
    *triangles = mesh.index.size() / 3;
    return objtext(mesh, size);
}

void count(benchmark::State& state, size_t bytes, size_t triangles)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(triangles));
}

void engine_read(benchmark::State& state)
{
    zt_scn3dbench_start();
    size_t triangles = 0;
    const std::string text = objtext(state, &triangles);
    zt_filememory_directinstall(kName, text.data(), int(text.size()));
    for (auto _ : state) {
        zt_timporter3d* importer = zt_converter3d_preimportobj(kName);
        if (importer == nullptr) {
            state.SkipWithError("the OBJ text did not read");
            break;
        }
        zt_importer3d_free(importer);
    }
    zt_filememory_uninstall(kName);
    count(state, text.size(), triangles);
}

// Times the conversion of the OBJ text installed as kName, once per iteration.
void importall(benchmark::State& state)
{
    for (auto _ : state) {
        zt_tscn3d* scene = zt_converter3d_importobj(kName);
        if (scene == nullptr) {
            state.SkipWithError("the OBJ text did not convert");
            break;
        }
        zt_scn3d_free(scene);
    }
}

// Reading and converting, at the optimisation level of argument 1.
void engine_import(benchmark::State& state)
{
    zt_scn3dbench_start();
    size_t triangles = 0;
    const std::string text = objtext(state, &triangles);
    const std::string settings = "tmv_start()\nscene_optimizationlevel(" + std::to_string(state.range(1)) + ")\n";
    zt_filememory_directinstall(kName, text.data(), int(text.size()));
    zt_filememory_directinstall(kCompanion, settings.data(), int(settings.size()));
    importall(state);
    zt_filememory_uninstall(kCompanion);
    zt_filememory_uninstall(kName);
    count(state, text.size(), triangles);
}

// The whole import of grids of 8,192, 32,768, 131,072 and 262,144 triangles, rolling (argument 1
// is 0) or flat (1), with no companion file: the importer takes the settings of the engine's
// options at their defaults, as the programs install them (welding, scale, polygons and octrees
// included). The time per triangle should stay about the same as the grid grows. An untimed
// import goes first: the first import of a grid reaches heap memory the process has not touched
// yet, whose first writes cost page faults. The short grids hid that cost in the benchmark's
// discarded trial run, while the single timed import of the largest carried it whole and looked
// slower.
constexpr tsize kGrids[] = {{64, 64}, {128, 128}, {256, 256}, {512, 256}};

// The grid of argument 0, flat or rolling by argument 1, installed as kName; its triangles, and
// the bytes of its text in *bytes.
size_t installgrid(int64_t grid, int64_t flat, size_t* bytes)
{
    zt_scn3dbench_start();
    zt_quindral_updateoption();
    const tsize& size = kGrids[grid];
    zt_scn3dbench_mesh mesh = zt_scn3dbench_terrain(size.cols, size.rows);
    for (size_t i = 1; flat != 0 && i < mesh.position.size(); i += 3)
        mesh.position[i] = 0.0f;
    const std::string text = objtext(mesh, size);
    zt_filememory_directinstall(kName, text.data(), int(text.size()));
    *bytes = text.size();
    return mesh.index.size() / 3;
}

// The peak of one import of a grid (see zt_peak.hpp), measured in this program started again
// with "--peak GRID FLAT".
int peakmain(const char* grid, const char* flat)
{
    const int g = std::atoi(grid), f = std::atoi(flat);
    if (g < 0 || g >= int(std::size(kGrids)) || (f != 0 && f != 1)) {
        std::fprintf(stderr, "--peak: no grid %s %s\n", grid, flat);
        return 2;
    }
    size_t bytes = 0;
    installgrid(g, f, &bytes);
    zt_peakprint([] { zt_scn3d_free(zt_converter3d_importobj(kName)); });
    return 0;
}

void engine_importgrid(benchmark::State& state)
{
    size_t bytes = 0;
    const size_t triangles = installgrid(state.range(0), state.range(1), &bytes);
    zt_scn3d_free(zt_converter3d_importobj(kName));
    importall(state);
    zt_filememory_uninstall(kName);
    count(state, bytes, triangles);
    const double peak = zt_peakof({std::to_string(state.range(0)), std::to_string(state.range(1))});
    if (peak < 0) {
        state.SkipWithError("the peak memory was not measured");
        return;
    }
    state.counters["peak"] = benchmark::Counter(peak, benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
    state.counters["peak/tri"] = peak / double(triangles);
}

// One face line of argument 1 corners of kLines: the square's four corners over and over (its fan
// covers it), the five corners of a concave pentagon over and over (the ear cutter splits it),
// or a star of as many points (the ear cutter again, on as many places as corners), its points a
// unit or more apart, well beyond the weld distance.
constexpr int kLines[] = {4000, 10000, 20000, 40000};

std::string facelinetext(int64_t shape, int corners)
{
    std::string text;
    char line[128];
    if (shape == 0)
        text = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n";
    if (shape == 1)
        text = "v 0 0 0\nv 4 0 0\nv 4 4 0\nv 2 1 0\nv 0 4 0\n";
    for (int k = 0; shape == 2 && k < corners; k++) {
        const double angle = 2 * 3.14159265358979 * k / corners, radius = (k % 2 == 0 ? 0.5 : 0.3) * corners;
        std::snprintf(line, sizeof line, "v %.6f %.6f 0\n", radius * std::cos(angle), radius * std::sin(angle));
        text += line;
    }
    text += "f";
    for (int k = 0; k < corners; k++)
        text += " " + std::to_string(1 + (shape == 2 ? k : k % (4 + int(shape))));
    return text + "\n";
}

void engine_importfaceline(benchmark::State& state)
{
    zt_scn3dbench_start();
    zt_quindral_updateoption();
    const int corners = kLines[state.range(1)];
    const std::string text = facelinetext(state.range(0), corners);
    zt_filememory_directinstall(kName, text.data(), int(text.size()));
    importall(state);
    zt_filememory_uninstall(kName);
    state.SetItemsProcessed(int64_t(state.iterations()) * corners);
}

#ifdef ZT_BENCH_TINYOBJLOADER
void tinyobjloader_read(benchmark::State& state)
{
    size_t triangles = 0;
    const std::string text = objtext(state, &triangles);
    for (auto _ : state) {
        std::istringstream in(text);
        tinyobj::attrib_t attrib;
        std::vector<tinyobj::shape_t> shapes;
        std::vector<tinyobj::material_t> materials;
        std::string warning, error;
        if (!tinyobj::LoadObj(&attrib, &shapes, &materials, &warning, &error, &in)) {
            state.SkipWithError("the OBJ text did not load");
            break;
        }
        benchmark::DoNotOptimize(shapes.data());
    }
    count(state, text.size(), triangles);
}
#endif

} // namespace

BENCHMARK(engine_read)->Arg(0)->Arg(1)->Arg(2);
BENCHMARK(engine_import)->Args({0, 0})->Args({0, 2})->Args({1, 0})->Args({1, 2})->Unit(benchmark::kMillisecond);
BENCHMARK(engine_importgrid)->ArgsProduct({{0, 1, 2, 3}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(engine_importfaceline)->ArgsProduct({{0, 1, 2}, {0, 1, 2, 3}})->Unit(benchmark::kMillisecond);
#ifdef ZT_BENCH_TINYOBJLOADER
BENCHMARK(tinyobjloader_read)->Arg(0)->Arg(1)->Arg(2);
#endif

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--peak") == 0)
        return peakmain(argv[2], argv[3]);
    return zt_ratiomain(argc, argv, [](zt_ratioreporter& r) {
        for (const char* size : {"0", "1", "2"})
            r.figure(std::string("engine_read/") + size, std::string("tinyobjloader_read/") + size);
        // The grids hold 1, 4, 16 and 32 times the triangles of the first.
        for (const char* flat : {"/0", "/1"}) {
            const std::string small = std::string("engine_importgrid/0") + flat;
            r.figureper(std::string("engine_importgrid/1") + flat, 4, small, 1);
            r.slowerper(std::string("engine_importgrid/2") + flat, 16, small, 1, 2.0);
            r.slowerper(std::string("engine_importgrid/3") + flat, 32, small, 1, 2.0);
            r.countermost(std::string("engine_importgrid/3") + flat, std::string("engine_importgrid/1") + flat,
                          "peak/tri", 1.0);
        }
        // The face lines hold 1, 2.5, 5 and 10 times the corners of the first.
        for (const char* shape : {"0", "1", "2"}) {
            const std::string line = std::string("engine_importfaceline/") + shape + "/";
            r.figureper(line + "1", 2.5, line + "0", 1);
            r.figureper(line + "2", 5, line + "0", 1);
            r.slowerper(line + "3", 10, line + "0", 1, 2.0);
        }
    });
}
