// The engine allocator on a game-like trace (many small blocks, a few large ones, frees in
// random order, some reallocations), in debug modes 0, 1 and 2, with the 1 MB heap of the
// platform start alone and with a 64 MB arena added as the platform start does, beside the C
// library's malloc/free/realloc on the same trace. The ratios to the C library are printed at
// the end beside the goal of debug mode 0.
#include "bench/zt_ratio.hpp"
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/shell/zt_quindral.hpp"

#include <cstdlib>
#include <random>
#include <vector>

namespace {
enum Kind : uint8_t
{
    ALLOC,
    FREE,
    REALLOC
};

struct Op
{
    Kind kind;
    uint32_t slot;
    uint32_t size;
};

constexpr uint32_t SLOTS = 2048;
constexpr int OPS = 60000;

// 16 bytes to 64 KB, most requests small.
uint32_t tracesize(std::mt19937& rng)
{
    uint32_t r = rng() % 100;
    if (r < 60)
        return 16 + rng() % 240;
    if (r < 90)
        return 256 + rng() % 3840;
    if (r < 99)
        return 4096 + rng() % 12288;
    return 16384 + rng() % 49153;
}

std::vector<Op> maketrace()
{
    std::mt19937 rng(20240607);
    std::vector<Op> ops;
    std::vector<uint32_t> live, idle;
    for (uint32_t s = SLOTS; s-- > 0;)
        idle.push_back(s);
    for (int i = 0; i < OPS; i++) {
        // Allocations lead while fewer than half the slots are live, frees lead after.
        uint32_t r = rng() % 100;
        if (live.empty() || (!idle.empty() && r < (live.size() < SLOTS / 2 ? 55u : 40u))) {
            uint32_t slot = idle.back();
            idle.pop_back();
            live.push_back(slot);
            ops.push_back({ALLOC, slot, tracesize(rng)});
            continue;
        }
        size_t at = rng() % live.size();
        if (r < 88) {
            ops.push_back({FREE, live[at], 0});
            idle.push_back(live[at]);
            live[at] = live.back();
            live.pop_back();
        } else {
            ops.push_back({REALLOC, live[at], tracesize(rng)});
        }
    }
    for (uint32_t slot : live)
        ops.push_back({FREE, slot, 0});
    return ops;
}

const std::vector<Op>& trace()
{
    static const std::vector<Op> ops = maketrace();
    return ops;
}

template <class Alloc, class Free, class Realloc>
void replay(Alloc alloc, Free free, Realloc realloc)
{
    static void* slots[SLOTS];
    for (const Op& op : trace()) {
        switch (op.kind) {
        case ALLOC:
            slots[op.slot] = alloc(op.size);
            static_cast<char*>(slots[op.slot])[0] = 1;
            break;
        case FREE: free(slots[op.slot]); break;
        case REALLOC: slots[op.slot] = realloc(slots[op.slot], op.size); break;
        }
        benchmark::DoNotOptimize(slots[op.slot]);
    }
}

constexpr unsigned int HEAP = 1048576;
constexpr unsigned int ARENA = 64u << 20;

// range(0): debug mode; range(1): 1 to add the 64 MB arena.
void BM_lowmem(benchmark::State& state)
{
    std::vector<unsigned char> arena(state.range(1) ? ARENA : 0);
    zt_quindral_connect();
    zt_lowmem_init(HEAP);
    zt_lowmem_addcustomheap(arena.data(), static_cast<unsigned int>(arena.size()));
    zt_sys_setdebugmode(static_cast<int>(state.range(0)));
    for (auto _ : state)
        replay([](uint32_t n) { return zt_lowmem_allocdebug(n, "bench", 1); },
               [](void* p) { zt_lowmem_deallocdebug(p, "bench", 2); },
               [](void* p, uint32_t n) { return zt_lowmem_reallocdebug(p, n, "bench", 3); });
    zt_lowmem_reset();
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(trace().size()));
}

void BM_malloc(benchmark::State& state)
{
    for (auto _ : state)
        replay([](uint32_t n) { return std::malloc(n); }, [](void* p) { std::free(p); },
               [](void* p, uint32_t n) { return std::realloc(p, n); });
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(trace().size()));
}

BENCHMARK(BM_lowmem)->ArgsProduct({{0, 1, 2}, {0, 1}})->ArgNames({"mode", "arena"})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_malloc)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    return zt_ratiomain(argc, argv, [](zt_ratioreporter& ratios) {
        std::printf("trace: %zu operations\n", trace().size());
        for (const char* arena : {"0", "1"})
            ratios.slower(std::string("BM_lowmem/mode:0/arena:") + arena, "BM_malloc", 3.0);
        for (const char* arena : {"0", "1"})
            for (const char* mode : {"1", "2"})
                ratios.figure(std::string("BM_lowmem/mode:") + mode + "/arena:" + arena, "BM_malloc");
    });
}
