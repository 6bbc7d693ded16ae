// Projected shadows on the software renderer (the game's 640 x 528 screen): a sphere of 324 faces
// hangs above a floor of 800 triangles (a grid of 20 x 20 cells of 10 units), lit from above by a
// point light, seen by a camera above the floor's near edge looking along it. One frame holds the
// shadow alone (begin, projection, end: the software back end rasterises as the frame closes):
// - onto the floor (zt_shadow3d_projectsrc), the floor without and with its face octree;
// - onto the floor's plane (zt_shadow3d_projectplanesrc);
// each as the share of the console's 16.7 ms frame. Counters: the pixels the shadow covered, the
// caster faces and triangles the projection tried.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/zt_ratio.hpp"
#include "bench/zt_renderbench.hpp"
#include "bench/zt_scn3dbench.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/files/zt_profile.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/render3d/zt_eng3dframe.hpp"
#include "engine/world/zt_shadow3d.hpp"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 528;
constexpr int kCells = 20;
constexpr float kCell = 10.0f;
constexpr int kSegments = 18;
constexpr int kGouraud = 7;
constexpr double kConsoleFrame = 1.0 / 60.0;
constexpr float kLight[3] = {20.0f, -300.0f, -20.0f}; // y grows downwards
constexpr float kLightRadius = 1000.0f;

std::vector<uint16_t>& screen()
{
    static std::vector<uint16_t> pixels(static_cast<size_t>(kWidth) * kHeight);
    return pixels;
}

// The engine with the pipeline on the screen, face octrees of cells no smaller than 20 units and
// dark half-transparent gouraud shadows over a light grey background, once for the program.
void install()
{
    static bool done = [] {
        zt_scn3dbench_start();
        zt_field_insertkey(zt_sys_getfield(), "quindral_octreedepth", "20", "int1");
        zt_renderbench_install(screen().data(), kWidth, kHeight, 8192);
        zt_eng3d_setclipping(0, kWidth - 1, 0, kHeight - 1, 4000);
        zt_eng3d_setbackgroundcolor(160, 160, 180);
        zt_shadow3d_setcolor(128, 0, 0, 0);
        zt_shadow3d_setrender(kGouraud);
        zt_shadow3d_setmaterial(0);
        return true;
    }();
    (void)done;
}

// The scene: the sphere (object 0, the caster) and the floor at height 0 around the origin.
zt_tscn3d* shadowscene(bool octree)
{
    install();
    zt_tscn3d* scene = zt_scn3d_new();
    zt_scn3d_insertmaterial3d(scene, zt_bitmap_create("floor", 8, 8, 16), 0);
    zt_scn3d_createsphere(scene, "caster", kSegments, 0, kGouraud, 255, 200, 200, 200, 0.0f, -40.0f, 0.0f, 30.0f);
    zt_scn3d_insertobj3d(scene, "floor", 0.0f, 0.0f, 0.0f);
    zt_tobj3d* floor = &scene->obj3d[scene->nbobj3d - 1];
    const float half = kCells * kCell / 2;
    for (int r = 0; r <= kCells; r++)
        for (int c = 0; c <= kCells; c++)
            zt_obj3d_insertpoint(floor, float(c) * kCell - half, 0.0f, float(r) * kCell - half);
    const auto at = [](int c, int r) { return int32_t(c + r * (kCells + 1)); };
    for (int r = 0; r < kCells; r++)
        for (int c = 0; c < kCells; c++) {
            zt_obj3d_insertface(floor, at(c, r), at(c + 1, r + 1), at(c, r + 1));
            zt_obj3d_insertface(floor, at(c, r), at(c + 1, r), at(c + 1, r + 1));
        }
    for (int32_t f = 0; f < floor->nbface; f++)
        zt_obj3d_setfacerender(floor, f, 0, kGouraud);
    zt_scn3d_check(scene);
    if (octree)
        zt_scn3d_insertoctree(scene);
    zt_scn3d_setcamera(scene, 0, 4096, 0, 0.0f, -60.0f, -200.0f);
    zt_scn3d_install(scene);
    return scene;
}

void freescene(zt_tscn3d* scene)
{
    zt_scn3d_uninstall(scene);
    zt_scn3d_free(scene);
}

// Pixels that differ from the first one of the buffer: what the shadow covered.
double covered(const std::vector<uint16_t>& pixels)
{
    double count = 0;
    for (uint16_t pixel : pixels)
        count += pixel != pixels.front() ? 1 : 0;
    return count;
}

template <typename Project>
void shadowframes(benchmark::State& state, zt_tscn3d* scene, Project project)
{
    const float* c = scene->camerapos;
    for (auto _ : state) {
        zt_eng3d_clearscreen();
        zt_eng3d_begin3d();
        project(c, &scene->cameramatrix);
        zt_eng3d_end3d();
        benchmark::DoNotOptimize(screen().data());
    }
    state.counters["covered"] = covered(screen());
    // One more frame under the profile: the caster faces and triangles the projection tried.
    zt_profile_install();
    ptr_tprofile.flags |= ZT_PROFILE_ENABLED;
    zt_eng3d_begin3d();
    project(c, &scene->cameramatrix);
    zt_eng3d_end3d();
    const auto* tried =
        static_cast<const zt_tprofileelement*>(zt_xarray_getcell(ptr_tprofile.elements, ZT_PROFILE_SHADOWPRIMITIVE, 0));
    state.counters["tried"] = tried != nullptr ? tried->value : 0;
    zt_profile_uninstall();
    state.counters["of 16.7 ms"] = benchmark::Counter(static_cast<double>(state.iterations()) * kConsoleFrame,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Argument: 1 with the floor's face octree, 0 without.
void shadow_objects(benchmark::State& state)
{
    zt_tscn3d* scene = shadowscene(state.range(0) != 0);
    if (state.range(0) != 0 && scene->obj3d[1].octree.nbnode == 0)
        state.SkipWithError("no octree was built");
    const zt_toctree& octree = scene->obj3d[1].octree;
    double held = octree.nbexclude;
    for (int32_t n = 0; n < octree.nbnode; n++)
        held += octree.node[n].nbinclude;
    state.counters["held"] = held;
    shadowframes(state, scene, [scene](const float* c, const zt_teng3dmatrix* m) {
        zt_shadow3d_projectsrc(c[0], c[1], c[2], m, 0, scene, kLight[0], kLight[1], kLight[2], kLightRadius);
    });
    freescene(scene);
}

void shadow_plane(benchmark::State& state)
{
    zt_tscn3d* scene = shadowscene(false);
    shadowframes(state, scene, [scene](const float* c, const zt_teng3dmatrix* m) {
        zt_shadow3d_projectplanesrc(c[0], c[1], c[2], m, 0, scene, 0.0f, 0.0f, 0.0f, 0.0f, -1.0f, 0.0f, kLight[0],
                                    kLight[1], kLight[2], kLightRadius);
    });
    freescene(scene);
}

} // namespace

BENCHMARK(shadow_objects)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(shadow_plane)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return zt_ratiomain(argc, argv, [](zt_ratioreporter& r) {
        r.within("shadow_objects/0", kConsoleFrame);
        r.within("shadow_objects/1", kConsoleFrame);
        r.within("shadow_plane", kConsoleFrame);
    });
}
