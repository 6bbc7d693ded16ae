// The world builder's view hand-over on a 64 x 64 grid with one placed model per block and two
// textures: the install (materials, the bank model and its skin, 4,096 actors) and the uninstall
// that takes the model and its actors back, beside the anchor of the same 4,096 placements
// (model, position, angles) computed into a plain array, which is what the hand-over comes to
// without a level base. Printed beside: the hand-over's time over the array's.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/zt_ratio.hpp"
#include "bench/zt_scn3dbench.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/editors/worldbuilder/zt_wbuilder.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/scene3d/zt_scn3d.hpp"

namespace {
constexpr int kSide = 64;
constexpr float kBlockSize = 256.0f;

// The world builder in edition mode: a grid whose every block holds the bank's one model in slot
// 0, turned by its column, its floor at a level that follows the row.
void fill()
{
    zt_wbuilder_install();
    zt_twbuilder& w = ptr_twbuilder;
    w.flags = ZT_WBUILDER_EDITION;
    w.gridx = w.gridy = kSide;
    w.blocksize = kBlockSize;
    w.blocks = static_cast<zt_twbuilderblock*>(
        zt_mem_clearallocdebug(unsigned(kSide * kSide * sizeof(zt_twbuilderblock)), "zt_wbuilder_bench.cpp", 1));
    for (int i = 0; i < kSide * kSide; i++) {
        zt_twbuilderblock& b = w.blocks[i];
        b.floorlevel = (i / kSide) % 16;
        b.floortexture = i % 2;
        for (int32_t& m : b.slotmodel)
            m = -1;
        b.slotmodel[0] = 0;
        b.slotay[0] = (i % kSide) * 128;
    }
    zt_array_create(&w.nbbitmap, &w.bitmaps, 2, "zt_wbuilder_bench.cpp", 1);
    w.bitmaps[0] = zt_bitmap_create("stone", 32, 32, 16);
    w.bitmaps[1] = zt_bitmap_create("grass", 32, 32, 16);
    zt_array_create(&w.nbmodel, &w.models, 1, "zt_wbuilder_bench.cpp", 1);
    w.models[0] = zt_scn3d_new();
    zt_scn3d_createbox(w.models[0], "pillar", 0, 2, 255, 200, 200, 200, 0, -64, 0, 16, 64, 16);
}

void handover(benchmark::State& state)
{
    zt_scn3dbench_start();
    fill();
    zt_tbase* base = zt_base_new();
    for (auto _ : state) {
        zt_wbuilder_installdisplay(base);
        benchmark::DoNotOptimize(zt_base_getnbactor(base));
        zt_wbuilder_uninstalldisplay(base);
    }
    zt_base_free(base);
    zt_wbuilder_free();
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}

struct placement
{
    int32_t model;
    float pos[3];
    int32_t ang[3];
};

void array(benchmark::State& state)
{
    zt_scn3dbench_start();
    fill();
    const zt_twbuilder& w = ptr_twbuilder;
    for (auto _ : state) {
        std::vector<placement> placed;
        placed.reserve(size_t(kSide) * kSide);
        for (int y = 0; y < w.gridy; y++)
            for (int x = 0; x < w.gridx; x++) {
                const zt_twbuilderblock& b = w.blocks[x + w.gridx * y];
                for (int k = 0; k < ZT_WBUILDER_NBSLOT; k++)
                    if (b.slotmodel[k] >= 0)
                        placed.push_back({b.slotmodel[k],
                                          {float(x) * w.blocksize + float(w.pos[0] + b.slotdx[k]),
                                           float(w.pos[1] + b.slotdy[k]) - float(b.floorlevel) * w.blocksize * 0.125f,
                                           float(y) * w.blocksize + float(w.pos[2] + b.slotdz[k])},
                                          {b.slotax[k], b.slotay[k], b.slotaz[k]}});
            }
        benchmark::DoNotOptimize(placed.data());
    }
    zt_wbuilder_free();
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}

} // namespace

BENCHMARK(handover)->Unit(benchmark::kMillisecond);
BENCHMARK(array)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return zt_ratiomain(argc, argv, [](zt_ratioreporter& r) { r.figure("handover", "array"); });
}
