// Cloned-variable blocks as the level base uses them every frame: for each of 1,000 objects
// sharing one class, restore the object's block into the class variables, then clone them back.
// The class has 8, 32 or 128 variables of mixed types; the blocks are packed one after another.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/shell/zt_quindral.hpp"
#include "engine/script/zt_vek.hpp"
#include "engine/script/zt_vekclone.hpp"

namespace {

constexpr int kObjects = 1000;

// A class named "bench" with count class variables after the registers, registered alone.
zt_tvek* makeclass(int count)
{
    zt_quindral_connect();
    zt_lowmem_init(4 * 1048576);
    zt_sys_setdebugmode(0);
    zt_vek_install();
    zt_vek_createregisters();
    zt_tvek* vekclass = zt_vek_newclass();
    zt_str_copy(vekclass->name, "bench");
    vekclass->nbvariable = count;
    vekclass->variable =
        static_cast<int32_t*>(zt_mem_allocdebug(static_cast<unsigned int>(count) * 4u, __FILE__, __LINE__));
    for (int i = 0; i < count; i++) {
        const std::string name = "bench::v" + std::to_string(i);
        vekclass->variable[i] = zt_vek_addvariable(name.c_str(), i % 3);
    }
    static zt_tvek* registry[1];
    registry[0] = vekclass;
    ptr_tvekcontainer.vekclass = registry;
    ptr_tvekcontainer.nbclass = 1;
    return vekclass;
}

void release(zt_tvek* vekclass)
{
    ptr_tvekcontainer.nbclass = 0;
    ptr_tvekcontainer.vekclass = nullptr;
    zt_vek_freeclass(vekclass);
    zt_vek_uninstall();
    zt_lowmem_reset();
}

void restoreandclone(benchmark::State& state)
{
    zt_tvek* vekclass = makeclass(static_cast<int>(state.range(0)));
    const int size = zt_vek_getsizeclonedvar(vekclass);
    std::vector<char> blocks(static_cast<size_t>(size) * kObjects);
    for (int k = 0; k < kObjects; k++)
        zt_vek_clonevar(vekclass, blocks.data() + static_cast<size_t>(k) * size);
    for (auto _ : state) {
        for (int k = 0; k < kObjects; k++) {
            char* block = blocks.data() + static_cast<size_t>(k) * size;
            zt_vek_restoreclonedvar(vekclass, block);
            ptr_tvekcontainer.variable[vekclass->variable[0]].value.i++;
            zt_vek_clonevar(vekclass, block);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kObjects);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kObjects * size * 2);
    release(vekclass);
}

} // namespace

BENCHMARK(restoreandclone)->Arg(8)->Arg(32)->Arg(128);
