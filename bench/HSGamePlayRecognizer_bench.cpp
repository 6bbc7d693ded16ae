// Gesture recognition per remote sample, as the finesse-pose gameplay runs it: a motion
// interpreter bound to the remote, holding the five gesture models of the remote's motion curves
// (8 examples each), one model active, the one of the gesture the player is asked for. Each
// iteration plays every curve once (its gesture, then the remote settling at rest) through the
// remote's acceleration events, with the curve's model the active one; the interpreter keeps its
// state from one curve to the next, as over a session.
//
// Beside it, a textbook dynamic-time-warping nearest neighbour over the same 5 x 8 examples: per
// new sample the window of the last samples (as long as the longest example), normalised as the
// interpreter normalises its trace, is compared with every example through the full warping
// matrix, and the nearest example names the gesture.
//
// Counters: time per remote sample of each, and for the interpreter the gestures it recognised
// per curve played (1 when every curve is recognised once).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <deque>
#include <limits>
#include <string>
#include <vector>

#include "bench/zt_ratio.hpp"
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/platform/wii/host/host_motion.hpp"
#include "engine/platform/wii/host/host_os.hpp"
#include "engine/shell/zt_quindral.hpp"
#include "game/framework/HNMotionInterpreter.hpp"
#include "tools/common/motionset.hpp"

namespace {

typedef HNGestureModel::Trace Trace;

void quiet(int, const char*) {}

// The engine once for the program, then an interpreter holding the five models, all inactive.
HNMotionInterpreter* interpreter()
{
    static HNMotionInterpreter* loaded = [] {
        host_os_setsink(quiet);
        zt_quindral_connect();
        zt_lowmem_init(1 << 22);
        zt_sys_install();
        const std::string bytes = tools_motionset();
        zt_filememory_directinstall("bench.mset", bytes.data(), static_cast<int>(bytes.size()));
        auto* made = new HNMotionInterpreter;
        made->LoadModelFile("bench.mset");
        zt_filememory_uninstall("bench.mset");
        made->DeactivateAllModels();
        return made;
    }();
    return loaded;
}

// The samples of every curve as the game reads them from the remote (x and y turned about).
std::vector<Trace> curves()
{
    std::vector<Trace> all;
    for (int curve = 0; curve < host_motion_count(); curve++) {
        Trace played;
        for (int frame = 0; frame < host_motion_getlength(curve); frame++) {
            const host_motion_sample s = host_motion_getsample(curve, frame);
            played.emplace_back(-s[0], -s[1], s[2]);
        }
        all.push_back(played);
    }
    return all;
}

size_t samplecount(const std::vector<Trace>& all)
{
    size_t count = 0;
    for (const Trace& played : all)
        count += played.size();
    return count;
}

void perSample(benchmark::State& state, size_t samples)
{
    state.counters["per sample"] = benchmark::Counter(
        static_cast<double>(samples), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

class Heard : public HNInputDevice::InputEventListener
{
public:
    void OnEvent(const HNInputDevice::InputEvent& event) override
    {
        if (dynamic_cast<const HNMotionInterpreter::MotionEvent*>(&event) != nullptr)
            count++;
    }
    long count = 0;
};

void BM_Interpreter(benchmark::State& state)
{
    HNMotionInterpreter* motion = interpreter();
    const std::vector<Trace> all = curves();
    HNWiimote remote;
    motion->BindController(remote);
    Heard heard;
    motion->AddListener(heard);
    for (auto _ : state) {
        for (int curve = 0; curve < static_cast<int>(all.size()); curve++) {
            motion->DeactivateAllModels();
            motion->ActivateModel(host_motion_getname(curve));
            for (const zt_vector3d& accel : all[curve])
                remote.TriggerEvent(HNWiimote::AccelEvent(remote, accel, true));
        }
    }
    motion->RemoveListener(heard);
    motion->DeactivateAllModels();
    perSample(state, samplecount(all));
    state.counters["recognised per curve"] =
        static_cast<double>(heard.count) / (static_cast<double>(state.iterations()) * static_cast<double>(all.size()));
}
BENCHMARK(BM_Interpreter);

// The textbook warping distance: the full matrix of the cheapest alignments of every prefix of
// the one with every prefix of the other, each step costing the squared distance of its samples.
float warping(const Trace& a, const Trace& b, std::vector<float>& matrix)
{
    const size_t columns = b.size() + 1;
    matrix.assign((a.size() + 1) * columns, std::numeric_limits<float>::infinity());
    matrix[0] = 0.0f;
    for (size_t i = 1; i <= a.size(); i++)
        for (size_t j = 1; j <= b.size(); j++) {
            const float step = (a[i - 1] - b[j - 1]).SquareLength();
            const float before = std::min(
                {matrix[(i - 1) * columns + j], matrix[i * columns + j - 1], matrix[(i - 1) * columns + j - 1]});
            matrix[i * columns + j] = step + before;
        }
    return matrix.back();
}

struct Example
{
    int gesture;
    Trace trace;
};

void BM_Warping(benchmark::State& state)
{
    HNMotionInterpreter* motion = interpreter();
    const std::vector<Trace> all = curves();
    std::vector<Example> examples;
    size_t longest = 0;
    for (int curve = 0; curve < host_motion_count(); curve++)
        for (const Trace& trace : motion->GetModel(host_motion_getname(curve))->GetExamples()) {
            examples.push_back({curve, trace});
            longest = std::max(longest, trace.size());
        }
    // The window starts with the remote at rest, then always holds the last samples.
    std::deque<zt_vector3d> window(longest, zt_vector3d(0.0f, -1.0f, 0.0f));
    std::vector<float> matrix;
    for (auto _ : state) {
        for (const Trace& played : all)
            for (const zt_vector3d& accel : played) {
                window.pop_front();
                window.push_back(accel);
                Trace normalised(window.begin(), window.end());
                HNGestureModel::StretchGraph(normalised);
                float nearest = std::numeric_limits<float>::infinity();
                int gesture = -1;
                for (const Example& example : examples) {
                    const float distance = warping(normalised, example.trace, matrix);
                    if (distance < nearest) {
                        nearest = distance;
                        gesture = example.gesture;
                    }
                }
                benchmark::DoNotOptimize(gesture);
            }
    }
    perSample(state, samplecount(all));
}
BENCHMARK(BM_Warping)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return zt_ratiomain(argc, argv, [](zt_ratioreporter& r) { r.figure("BM_Warping", "BM_Interpreter"); });
}
