// One motion sample as the motion interpreter analyses it while the player moves: the recorded
// trace (32 smoothed samples) copied and normalised, then compared with 8 active gesture models
// of 8 examples each (64 comparisons of 16 points), read from a model-set file. A sample comes
// at most once a frame, so its time is printed beside a goal of 1% of the console's 16.7 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/zt_ratio.hpp"
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/platform/wii/host/host_os.hpp"
#include "engine/shell/zt_quindral.hpp"
#include "game/framework/HNMotionInterpreter.hpp"

namespace {

constexpr double kConsoleFrame = 1.0 / 60.0;
constexpr int kModels = 8;
constexpr int kExamples = 8;
constexpr int kTraceSamples = 32;

typedef HNGestureModel::Trace Trace;

void quiet(int, const char*) {}

// A wave over gravity along a mix of axes; each model its own mix, each example its own length
// and strength.
Trace wave(int model, int samples, float strength)
{
    Trace trace;
    for (int i = 0; i < samples; i++) {
        const float t = 6.2831853f * static_cast<float>(i) / static_cast<float>(samples);
        const float m = static_cast<float>(model);
        trace.emplace_back(strength * std::sin(t + m), strength * std::cos(t * 0.5f + m), 1.0f + std::sin(t * m));
    }
    return trace;
}

// An interpreter holding the 8 models, read from a model-set file.
HNMotionInterpreter* interpreter()
{
    static HNMotionInterpreter* loaded = [] {
        host_os_setsink(quiet);
        zt_quindral_connect();
        zt_lowmem_init(1 << 22);
        zt_sys_install();
        std::vector<HNGestureModel::Recording> set;
        for (int model = 0; model < kModels; model++) {
            std::vector<Trace> examples;
            for (int example = 0; example < kExamples; example++)
                examples.push_back(wave(model, 20 + 2 * example, 2.0f + 0.1f * static_cast<float>(example)));
            set.emplace_back("Gesture" + std::to_string(model), examples);
        }
        const std::vector<uint8_t> bytes = HNGestureModel::WriteModelSet(set);
        zt_filememory_directinstall("bench.mset", bytes.data(), static_cast<int>(bytes.size()));
        auto* made = new HNMotionInterpreter;
        made->LoadModelFile("bench.mset");
        zt_filememory_uninstall("bench.mset");
        return made;
    }();
    return loaded;
}

void BM_MotionSample(benchmark::State& state)
{
    HNMotionInterpreter* motion = interpreter();
    const Trace recorded = wave(3, kTraceSamples, 2.5f);
    for (auto _ : state) {
        Trace normalised = recorded;
        HNGestureModel::StretchGraph(normalised);
        benchmark::DoNotOptimize(motion->Analyze(normalised));
    }
    state.counters["models"] = static_cast<double>(motion->GetModelCount());
    state.counters["of 16.7 ms"] = benchmark::Counter(static_cast<double>(state.iterations()) * kConsoleFrame,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MotionSample);

} // namespace

int main(int argc, char** argv)
{
    return zt_ratiomain(argc, argv, [](zt_ratioreporter& r) { r.within("BM_MotionSample", kConsoleFrame / 100.0); });
}
