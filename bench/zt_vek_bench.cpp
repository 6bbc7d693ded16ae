// Speed of the Vek virtual machine's run loop, in executed instructions per second, on an
// arithmetic class (int and float moves, adds, multiplies and subtractions) and on a jump class
// (gosub/ret, taken and untaken conditional jumps, goto), and the cost of one native call through
// "callcfunction" (net_ns_per_call: a run of the calling loop less a run of the same loop without
// the call, over the number of calls). Each class runs a loop of kPasses passes per
// zt_vek_execute; the figures come in debug mode 0 (the plain loop, the shipping configuration)
// and debug mode 1 (the debugger loop with the debugger idle).
//
// The classes are compiled as the compiler's statements compile them: every instruction through
// the emission service, labels through the record service, then the end of compilation registers
// the class and resolves its names; native functions are bound by name through the binding
// interface afterwards.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/platform/wii/host/host_os.hpp"
#include "engine/script/zt_vek.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/script/zt_vekclass.hpp"
#include "engine/script/zt_vekcompiler.hpp"
#include "engine/script/zt_vekline.hpp"
#include "engine/script/zt_vekresolve.hpp"

namespace {

constexpr int kPasses = 1000;
const std::string kPassCount = std::to_string(kPasses);

// Anything printed during a benchmark is a script diagnostic: the figures would be wrong.
int printedlines = 0;
void countline(int, const char*) { printedlines++; }

void startengine(int debugmode)
{
    host_os_setinputenabled(false);
    host_os_setsink(countline);
    printedlines = 0;
    zt_lowmem_init(4 * 1048576);
    zt_sys_install();
    zt_winbox_install();
    zt_sys_setdebugmode(debugmode);
    zt_vek_install();
    zt_vek_createregisters();
    zt_vek_createstacks(256, 256);
}

void stopengine()
{
    zt_vek_freeall();
    zt_vek_uninstall();
    zt_winbox_uninstall();
    zt_lowmem_reset();
    host_os_setsink(nullptr);
}

// Row of the machine instruction that starts line, 0 ("rem") when there is none.
int opcodeof(const char* line)
{
    char keyword[ZT_STR_SIZE];
    if (zt_vek_getfield(keyword, line, 0) < 0)
        return 0;
    for (int row = 1; row < ZT_VEK_NBOPCODE; row++)
        if (zt_str_cmpcase(keyword, ptr_tvekcompiler[row].name) == 0)
            return row;
    return 0;
}

// Compiles one class from instruction lines and "label name" lines; null when a line was
// refused or the end of compilation failed.
zt_tvek* compileclass(const char* name, const std::vector<std::string>& lines)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    zt_tvek* vekclass = zt_vek_newclass();
    zt_str_copy(vekclass->name, name);
    // The state the compiler's driver opens a compilation with: the class, no open type.
    vek.compileclass = vekclass;
    vek.currenttype = -1;
    for (const std::string& line : lines) {
        vek.linenumber++;
        vek.sourceline = vek.linenumber;
        if (line.compare(0, 6, "label ") == 0) {
            zt_vek_addlabel(vekclass, line.c_str() + 6);
            continue;
        }
        const int opcode = opcodeof(line.c_str());
        const int n = zt_vek_compilegetnbparaminstruction(line.c_str());
        if (opcode == 0 || n < 0 ||
            zt_vek_compileaddinstruction(vekclass, line.c_str(), opcode, n, vek.linenumber) != 1)
            vek.error = 1;
    }
    return zt_vek_finishprecompilation();
}

// 16 instructions a pass, 2 of them the loop's own.
std::vector<std::string> arithmeticclass()
{
    return {"label main",   "mov $d1,0",
            "mov $d2,7",    "mov $f1,0.0",
            "mov $f2,1.0",  "label loop",
            "mov $d3,$d1",  "add $d3,$d2",
            "mul $d3,3",    "sub $d3,$d2",
            "mov $d2,$d3",  "mov $f3,$f2",
            "add $f3,1.5",  "mul $f3,0.5",
            "sub $f3,$f1",  "mov $f2,$f3",
            "add $f1,0.25", "mov $f4,$d3",
            "mov $d4,$f3",  "add $d4,$d3",
            "add $d1,1",    "iflow $d1," + kPassCount + ",loop",
            "ret"};
}

// 7 instructions a pass, all but "add" jumps: gosub and ret, an untaken and a taken
// conditional jump, a goto and the loop's conditional jump back.
std::vector<std::string> jumpclass()
{
    return {"label sub",
            "ret",
            "label main",
            "mov $d1,0",
            "label loop",
            "gosub sub",
            "ifequ $d1,-1,loop",
            "ifnotequ $d1,-1,const::over",
            "nop",
            "label over",
            "goto const::step",
            "nop",
            "label step",
            "add $d1,1",
            "iflow $d1," + kPassCount + ",loop",
            "ret"};
}

// The loop of the native-call classes, with body at the top of each pass.
std::vector<std::string> callclass(const char* body)
{
    std::vector<std::string> lines = {"label main", "mov $d1,0", "label loop"};
    if (body[0] != 0)
        lines.push_back(body);
    lines.push_back("add $d1,1");
    lines.push_back("iflow $d1," + kPassCount + ",loop");
    lines.push_back("ret");
    return lines;
}

// One run from the class's "main" label; false when it failed or printed a diagnostic.
bool run(zt_tvek* vekclass, int address)
{
    return zt_vek_execute(vekclass, address, 0, nullptr, 0.0f) == 0 && printedlines == 0;
}

// Runs the class over the benchmark loop and counts the instructions it executes.
void runclass(benchmark::State& state, const std::vector<std::string>& lines)
{
    startengine(static_cast<int>(state.range(0)));
    zt_tvek* vekclass = compileclass("bench", lines);
    const int address = zt_vek_getlabeladress(vekclass, "main");
    if (vekclass == nullptr || !run(vekclass, address) || zt_vek_getvariableint(3) != kPasses) {
        state.SkipWithError("the class did not compile or run");
        stopengine();
        return;
    }
    uint64_t executed = 0;
    bool failed = false;
    for (auto _ : state) {
        zt_vek_resetnbexecutedinstruction();
        failed |= !run(vekclass, address);
        executed += static_cast<uint32_t>(zt_vek_getnbexecutedinstruction());
    }
    if (failed)
        state.SkipWithError("a run failed");
    state.SetItemsProcessed(static_cast<int64_t>(executed));
    state.counters["instructions_per_run"] = static_cast<double>(executed) / static_cast<double>(state.iterations());
    stopengine();
}

void arithmetic(benchmark::State& state) { runclass(state, arithmeticclass()); }
void jumps(benchmark::State& state) { runclass(state, jumpclass()); }

// Trivial natives: one answers at once, the other reads its argument through the binding
// interface. Both count their calls so that a call that was skipped is noticed.
int nbcall = 0;
int nativenothing() { return ++nbcall; }
int nativeargument()
{
    ++nbcall;
    return zt_vek_argumentint(0) + 1;
}

// Processor time rather than wall time: the machine may be shared.
double cpuns(std::clock_t start) { return static_cast<double>(std::clock() - start) * 1e9 / CLOCKS_PER_SEC; }

// Processor time of one run, averaged over runs runs.
double runns(zt_tvek* vekclass, int address, int64_t runs)
{
    const std::clock_t start = std::clock();
    for (int64_t i = 0; i < runs; i++)
        run(vekclass, address);
    return cpuns(start) / static_cast<double>(runs);
}

// Native calls per second, and the net cost of one call: the time of a run less the time of a
// run of the same loop without the call, over the number of calls.
void nativecall(benchmark::State& state, const char* call, zt_vek_intfunction function)
{
    startengine(static_cast<int>(state.range(0)));
    zt_tvek* loop = compileclass("loop", callclass(""));
    zt_tvek* caller = compileclass("caller", callclass(call));
    const int loopaddress = zt_vek_getlabeladress(loop, "main");
    const int address = zt_vek_getlabeladress(caller, "main");
    nbcall = 0;
    if (loop == nullptr || caller == nullptr || zt_vek_registerintfunction(caller, "bench_native", function) != 0 ||
        !run(loop, loopaddress) || !run(caller, address) || nbcall != kPasses) {
        state.SkipWithError("the classes did not compile, bind or run");
        stopengine();
        return;
    }
    bool failed = false;
    const std::clock_t start = std::clock();
    for (auto _ : state)
        failed |= !run(caller, address);
    const double perrun = cpuns(start) / static_cast<double>(state.iterations());
    // The loop alone, as many runs right after, so that both see the same machine.
    const double baseline = runns(loop, loopaddress, state.iterations());
    if (failed)
        state.SkipWithError("a run failed");
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kPasses);
    state.counters["loop_ns_per_pass"] = baseline / kPasses;
    state.counters["net_ns_per_call"] = (perrun - baseline) / kPasses;
    stopengine();
}

} // namespace

BENCHMARK(arithmetic)->ArgName("debugmode")->Arg(0)->Arg(1);
BENCHMARK(jumps)->ArgName("debugmode")->Arg(0)->Arg(1);
BENCHMARK_CAPTURE(nativecall, noargument, "callcfunction const::bench_native", nativenothing)
    ->ArgName("debugmode")
    ->Arg(0)
    ->Arg(1);
BENCHMARK_CAPTURE(nativecall, oneargument, "callcfunction const::bench_native,$d1", nativeargument)
    ->ArgName("debugmode")
    ->Arg(0)
    ->Arg(1);
