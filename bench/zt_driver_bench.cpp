// Dispatch of a platform operation: calls per second without a hook (one load and one test
// before the Wii driver's function), with a hook registered (arguments through the parameter
// slots, the runner in plug-in argument mode), and of the Wii driver's function called directly.
#include <benchmark/benchmark.h>

#include "bench/zt_driverbench.hpp"
#include "engine/core/zt_plugin.hpp"
#include "engine/platform/wii/lqd2_wii.hpp"

namespace {
int fillhook(zt_tvekcontainer*, zt_tplugin*) { return zt_plugin_callbackgetintparameter(2); }

void BM_DispatchWithoutHook(benchmark::State& state)
{
    zt_driverbench_start();
    for (auto _ : state)
        benchmark::DoNotOptimize(zt_driver_dspfill(nullptr, 0, 0));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DispatchWithoutHook);

void BM_DispatchWithHook(benchmark::State& state)
{
    zt_driverbench_start();
    zt_tplugincallback* hook = zt_plugin_callbackinsert("zt_driver_dspfillcb", fillhook);
    for (auto _ : state)
        benchmark::DoNotOptimize(zt_driver_dspfill(nullptr, 0, 0));
    zt_plugin_callbackdelete(hook);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DispatchWithHook);

void BM_DriverFunctionDirectly(benchmark::State& state)
{
    zt_driverbench_start();
    for (auto _ : state)
        benchmark::DoNotOptimize(zt_lowdriver_dspfill(nullptr, 0, 0));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DriverFunctionDirectly);
} // namespace
