// The scene importer's whole import: a generated rolling terrain of 16 x 16 and 32 x 32 cells
// (512 and 2,048 triangles) given face by face, as the readers give it, with one material and
// one light, converted at optimisation level 0 (no welding, light as ambient) and level 2
// (welding, ray-traced light, smoothing, polygons, octrees). Counters: faces given per second,
// and the faces and points of the scene made. The
// figures printed beside are the cost of level 2 over level 0 and of the larger terrain over the
// smaller one at each level. The scene's octrees, built over the unwelded triangles at level 0,
// take most of the time.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/zt_ratio.hpp"
#include "bench/zt_scn3dbench.hpp"
#include "engine/editors/sceneimporter/zt_importer3d.hpp"
#include "engine/shell/zt_quindral.hpp"

namespace {

zt_timporter3d* fill(const zt_scn3dbench_mesh& mesh, int level)
{
    zt_timporter3d* importer = zt_importer3d_new();
    zt_importer3d_scenesetname(importer, "terrain", "");
    zt_importer3d_scenesetoptimizationlevel(importer, level);
    zt_importer3d_materialinsert(importer, "gm_ground");
    zt_importer3d_materialinsertchannel(importer, nullptr, "", "gm", 255, 160, 140, 100);
    zt_importer3d_objinsert(importer, "ground", 0.0f, 0.0f, 0.0f);
    const float* p = mesh.position.data();
    for (size_t t = 0; t + 2 < mesh.index.size(); t += 3) {
        const float* a = p + 3 * mesh.index[t];
        const float* b = p + 3 * mesh.index[t + 1];
        const float* c = p + 3 * mesh.index[t + 2];
        zt_importer3d_faceinsert(importer, "gm_ground", a[0], a[1], a[2], b[0], b[1], b[2], c[0], c[1], c[2]);
        zt_importer3d_faceinsertchannel(importer, 0, 0, 0, 0, "", "gm", a[0] * 16, a[2] * 16, b[0] * 16, b[2] * 16,
                                        c[0] * 16, c[2] * 16);
    }
    zt_importer3d_lightinsert(importer, "sun", 255, 240, 200, 8.0f, 20.0f, 8.0f, 60.0f);
    return importer;
}

void import(benchmark::State& state)
{
    zt_scn3dbench_start();
    // The importer starts from the engine options' importer settings.
    zt_quindral_updateoption();
    const int level = int(state.range(0));
    const int cells = int(state.range(1));
    const zt_scn3dbench_mesh mesh = zt_scn3dbench_terrain(cells, cells);
    int32_t faces = 0, points = 0;
    for (auto _ : state) {
        zt_timporter3d* importer = fill(mesh, level);
        zt_tscn3d* scene = zt_importer3d_convert(importer);
        faces = points = 0;
        for (int32_t i = 0; i < zt_scn3d_getnbobj3d(scene); i++) {
            faces += zt_obj3d_getnbface(zt_scn3d_getindexedobj3d(scene, i));
            points += zt_obj3d_getnbpoint(zt_scn3d_getindexedobj3d(scene, i));
        }
        zt_scn3d_free(scene);
        zt_importer3d_free(importer);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(mesh.index.size() / 3));
    // What the conversion made: welding shares the points, polygons merge the triangles.
    state.counters["faces out"] = faces;
    state.counters["points out"] = points;
}

} // namespace

BENCHMARK(import)->Args({0, 16})->Args({2, 16})->Args({0, 32})->Args({2, 32})->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return zt_ratiomain(argc, argv, [](zt_ratioreporter& r) {
        r.figure("import/2/16", "import/0/16");
        r.figure("import/2/32", "import/0/32");
        r.figure("import/0/32", "import/0/16");
        r.figure("import/2/32", "import/2/16");
    });
}
