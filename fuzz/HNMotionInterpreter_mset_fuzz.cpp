// The gesture model-set reader over arbitrary file contents: the models read whole are kept and
// can be matched, reading the same file again replaces each of them by a copy of the same name
// (the old ones freed at once), and deleting the interpreter returns every block it took.
#include "engine/core/zt_lowmem.hpp"
#include "fuzz/common/zt_fuzzmemory.hpp"
#include "game/framework/HNInputManager.hpp"
#include "game/framework/HNMotionInterpreter.hpp"

namespace {

// Every model record takes at least its name length and its example count.
constexpr int kLeastModelBytes = 5;

void run(int size)
{
    auto* interpreter = new HNMotionInterpreter;
    const bool whole = interpreter->LoadModelFile("fuzz.mset");
    const size_t count = interpreter->GetModelCount();
    zt_fuzzmemory_check(count <= static_cast<size_t>(size / kLeastModelBytes));
    zt_fuzzmemory_check(!whole || size >= 4);
    const int blocks = zt_lowmem_getnbusedblock();
    zt_fuzzmemory_check(interpreter->LoadModelFile("fuzz.mset") == whole);
    zt_fuzzmemory_check(interpreter->GetModelCount() == count);
    zt_fuzzmemory_check(zt_lowmem_getnbusedblock() == blocks);
    // Every example of every model is compared with a trace long enough to be matched.
    HNGestureModel::Trace trace;
    for (int i = 0; i < 24; i++)
        trace.emplace_back(static_cast<float>(i % 5), static_cast<float>(i % 3), static_cast<float>(i));
    HNGestureModel::StretchGraph(trace);
    interpreter->Analyze(trace);
    delete interpreter;
    HNInputManager::release();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 65536)
        return 0;
    return zt_fuzzmemory_run("fuzz.mset", data, size, run);
}
