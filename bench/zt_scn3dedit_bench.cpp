// Scene primitives: zt_scn3d_createsphere of 16, 64 and 256 segments (256, 4,096 and 65,536
// faces), each sphere welded, mapped and checked as scripts make them. The build is linear in
// its faces: the largest sphere, 256 times the faces of the smallest, may take at most 400 times
// its time (a build that remade the object's blocks or normals per face took 65,536 times).
// Counter: faces per second.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/zt_ratio.hpp"
#include "bench/zt_scn3dbench.hpp"

namespace {

void createsphere(benchmark::State& state)
{
    zt_scn3dbench_start();
    const int segments = int(state.range(0));
    for (auto _ : state) {
        zt_tscn3d* scene = zt_scn3d_new();
        zt_scn3d_createsphere(scene, "ball", segments, 0, 7, 255, 255, 255, 255, 0.0f, 0.0f, 0.0f, 10.0f);
        benchmark::DoNotOptimize(scene->obj3d);
        zt_scn3d_free(scene);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * segments * segments);
}

} // namespace

BENCHMARK(createsphere)->Arg(16)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return zt_ratiomain(argc, argv,
                        [](zt_ratioreporter& r) { r.slower("createsphere/256", "createsphere/16", 400.0); });
}
