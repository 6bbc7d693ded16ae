// Speed of the Vek virtual machine's run loop, in executed instructions per second, on an
// arithmetic class (int and float moves, adds, multiplies and subtractions) and on a jump class
// (gosub/ret, taken and untaken conditional jumps, goto), and the cost of one native call through
// "callcfunction" (net_ns_per_call: a run of the calling loop less a run of the same loop without
// the call, over the number of calls). Each class runs a loop of kPasses passes per
// zt_vek_execute; the figures come in debug mode 0 (the plain loop, the shipping configuration)
// and debug mode 1 (the debugger loop with the debugger idle).
//
// Beside Lua 5.4 (Debian's liblua5.4-dev, linked here only), the same programs written
// instruction for instruction run in one process, each Vek run followed by the Lua run of the
// same loop: a counting loop, float arithmetic, an int and float class, gosub/ret and jumps (Lua
// calls a local function where Vek makes a "gosub"), a script function calling a script function
// with one argument and a result, and a script calling a native with one argument and a result.
// Each benchmark gives the time of one pass in both, their ratio and the goal for the ratio;
// after the runs, each ratio is printed beside its goal, met or missed.
//
// The classes are compiled as the compiler's statements compile them: every instruction through
// the emission service, labels through the record service, then the end of compilation registers
// the class and resolves its names; native functions are bound by name through the binding
// interface afterwards.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_vekline.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/platform/wii/host/host_os.hpp"
#include "engine/script/zt_vek.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/script/zt_vekclass.hpp"
#include "engine/script/zt_vekcompiler.hpp"
#include "engine/script/zt_vekresolve.hpp"
#include "engine/shell/zt_quindral.hpp"

#include <lua.hpp>

namespace {

constexpr int kPasses = 10000;
const std::string kPassCount = std::to_string(kPasses);

// Anything printed during a benchmark is a script diagnostic: the figures would be wrong.
int printedlines = 0;
void countline(int, const char*) { printedlines++; }

void startengine(int debugmode)
{
    host_os_setsink(countline);
    printedlines = 0;
    zt_quindral_connect();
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

// One program in Vek and in Lua, instruction for instruction. The Vek class is head (code before
// "main"), then "main": $d1 = 0 and the loop bound in $d9, start, and a loop of body followed by
// the count ("add $d1,1", "iflow $d1,$d9,loop"). The Lua chunk takes the bound n and the native,
// runs start, then a loop of body followed by "i = i + 1" and "until i >= n", and answers i. The
// bound is a variable on both sides, as Lua would load a constant above 127 into a register on
// every pass.
struct twin
{
    std::vector<std::string> vekhead;
    std::vector<std::string> vekstart;
    std::vector<std::string> vekbody;
    const char* luastart;
    const char* luabody;
    double goal; // at most this many times Lua's time
};

std::vector<std::string> loopclass(const twin& program)
{
    std::vector<std::string> lines = program.vekhead;
    lines.insert(lines.end(), {"label main", "mov $d1,0", "mov $d9," + kPassCount});
    lines.insert(lines.end(), program.vekstart.begin(), program.vekstart.end());
    lines.push_back("label loop");
    lines.insert(lines.end(), program.vekbody.begin(), program.vekbody.end());
    lines.insert(lines.end(), {"add $d1,1", "iflow $d1,$d9,loop", "ret"});
    return lines;
}

std::string luachunk(const twin& program)
{
    return std::string("local n, native = ...\n") + program.luastart + "\nlocal i = 0\nrepeat\n" + program.luabody +
           "\ni = i + 1\nuntil i >= n\nreturn i\n";
}

// Counting and arithmetic loops, int and float, at most 1.2 times Lua's time; jumps at most twice.
constexpr double kArithmeticGoal = 1.2;
constexpr double kLoopGoal = 2.0;
constexpr double kCallGoal = 1.5;
constexpr double kNativeGoal = 1.0;

// Two instructions a pass: the add and the conditional jump back.
const twin kCount = {{}, {}, {}, "", "", kArithmeticGoal};

// Float moves, multiply and adds with constants and variables: 7 instructions a pass.
const twin kFloat = {{},
                     {"mov $f1,0.0", "mov $f2,1.0"},
                     {"mov $f3,$f2", "mul $f3,0.5", "add $f3,$f1", "mov $f2,$f3", "add $f1,0.25"},
                     "local x, y, t = 0.0, 1.0, 0.0",
                     "t = y\nt = t * 0.5\nt = t + x\ny = t\nx = x + 0.25",
                     kArithmeticGoal};

// Int and float moves, adds, multiplies and subtractions: 13 instructions a pass.
const twin kIntFloat = {{},
                        {"mov $d2,7", "mov $f1,0.0", "mov $f2,1.0"},
                        {"mov $d3,$d1", "add $d3,$d2", "mul $d3,3", "sub $d3,$d2", "mov $d2,$d3", "mov $f3,$f2",
                         "add $f3,1.5", "mul $f3,0.5", "sub $f3,$f1", "mov $f2,$f3", "add $f1,0.25"},
                        "local a, c, x, y, t = 7, 0, 0.0, 1.0, 0.0",
                        "c = i\nc = c + a\nc = c * 3\nc = c - a\na = c\nt = y\nt = t + 1.5\nt = t * 0.5\nt = t - x\n"
                        "y = t\nx = x + 0.25",
                        kArithmeticGoal};

// 7 instructions a pass, all but "add" jumps: gosub and ret, an untaken and a taken conditional
// jump, a goto and the loop's conditional jump back. Lua has no subroutine: it calls a local
// function without arguments.
const twin kJumps = {{"label sub", "ret"},
                     {},
                     {"gosub sub", "ifequ $d1,-1,loop", "ifnotequ $d1,-1,const::over", "nop", "label over",
                      "goto const::step", "nop", "label step"},
                     "local function sub() end",
                     "::top::\nsub()\nif i == -1 then goto top end\nif i ~= -1 then goto over end\n::over::\n"
                     "goto step\n::step::",
                     kLoopGoal};

// A function of the class called with one argument, which it takes from the data stack, and
// answering a result; the caller keeps the result.
const twin kCall = {{"label inc", "pop $d5", "add $d5,1", "return $d5"},
                    {},
                    {"callfunction const::inc,$d1", "mov $d3,$d0"},
                    "local c = 0\nlocal function inc(v)\nv = v + 1\nreturn v\nend",
                    "c = inc(i)",
                    kCallGoal};

// A native called with one argument, which it reads through the binding interface (Lua: from its
// stack), answering a result; the caller keeps the result.
const twin kNative = {
    {}, {}, {"callcfunction const::bench_native,$d1", "mov $d3,$d0"}, "local c = 0", "c = native(i)", kNativeGoal};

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

void arithmetic(benchmark::State& state) { runclass(state, loopclass(kIntFloat)); }
void jumps(benchmark::State& state) { runclass(state, loopclass(kJumps)); }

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
    zt_tvek* loop = compileclass("loop", loopclass(kCount));
    zt_tvek* caller = compileclass("caller", loopclass(twin{{}, {}, {call}, "", "", kNativeGoal}));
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

// Lua's twin of nativeargument.
int luanative(lua_State* lua)
{
    ++nbcall;
    lua_pushinteger(lua, lua_tointeger(lua, 1) + 1);
    return 1;
}

// One run of the Lua chunk kept in the registry at reference chunk; its answer, the passes made.
lua_Integer runlua(lua_State* lua, int chunk)
{
    lua_rawgeti(lua, LUA_REGISTRYINDEX, chunk);
    lua_pushinteger(lua, kPasses);
    lua_pushcfunction(lua, luanative);
    lua_call(lua, 2, 1);
    const lua_Integer passes = lua_tointeger(lua, -1);
    lua_pop(lua, 1);
    return passes;
}

// Each iteration runs the Vek class and then the Lua chunk, timing each, so that both see the
// same machine. The ratio is of the fastest run of each side, the one least disturbed on a
// shared machine.
void besidelua(benchmark::State& state, const twin& program)
{
    startengine(0);
    zt_tvek* vekclass = compileclass("twin", loopclass(program));
    const int address = zt_vek_getlabeladress(vekclass, "main");
    lua_State* lua = luaL_newstate();
    const std::string chunk = luachunk(program);
    if (vekclass == nullptr || luaL_loadbufferx(lua, chunk.data(), chunk.size(), "twin", "t") != LUA_OK) {
        state.SkipWithError("the programs did not compile");
        lua_close(lua);
        stopengine();
        return;
    }
    const int reference = luaL_ref(lua, LUA_REGISTRYINDEX);
    zt_vek_registerintfunction(vekclass, "bench_native", nativeargument);
    nbcall = 0;
    const bool vekran = run(vekclass, address) && zt_vek_getvariableint(3) == kPasses;
    const int vekcalls = nbcall;
    const bool luaran = runlua(lua, reference) == kPasses && nbcall == 2 * vekcalls;
    if (!vekran || !luaran) {
        state.SkipWithError("the programs did not run alike");
        lua_close(lua);
        stopengine();
        return;
    }
    using clock = std::chrono::steady_clock;
    clock::duration vekbest = clock::duration::max(), luabest = clock::duration::max();
    bool failed = false;
    for (auto _ : state) {
        const clock::time_point start = clock::now();
        failed |= !run(vekclass, address);
        const clock::time_point middle = clock::now();
        failed |= runlua(lua, reference) != kPasses;
        luabest = std::min(luabest, clock::now() - middle);
        vekbest = std::min(vekbest, middle - start);
    }
    if (failed)
        state.SkipWithError("a run failed");
    const double vekns = std::chrono::duration<double, std::nano>(vekbest).count() / kPasses;
    const double luans = std::chrono::duration<double, std::nano>(luabest).count() / kPasses;
    state.counters["vek_ns_per_pass"] = vekns;
    state.counters["lua_ns_per_pass"] = luans;
    state.counters["ratio"] = vekns / luans;
    state.counters["goal"] = program.goal;
    lua_close(lua);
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
BENCHMARK_CAPTURE(besidelua, count, kCount);
BENCHMARK_CAPTURE(besidelua, float, kFloat);
BENCHMARK_CAPTURE(besidelua, intfloat, kIntFloat);
BENCHMARK_CAPTURE(besidelua, jumps, kJumps);
BENCHMARK_CAPTURE(besidelua, call, kCall);
BENCHMARK_CAPTURE(besidelua, native, kNative);

namespace {
// The console reporter, keeping the best ratio of each program run beside Lua with its goal.
class besidereporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred || !run.counters.count("goal"))
                continue;
            const double ratio = run.counters.at("ratio").value;
            auto found = ratios.find(run.run_name.str());
            if (found == ratios.end() || ratio < found->second.first)
                ratios[run.run_name.str()] = {ratio, run.counters.at("goal").value};
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Each ratio of Vek's time to Lua's beside the most it may be.
    void print() const
    {
        for (const auto& [name, figures] : ratios)
            std::printf("%-60s %6.2f  (goal: at most %.2f) %s\n", (name + " / Lua time").c_str(), figures.first,
                        figures.second, figures.first <= figures.second ? "met" : "MISSED");
    }

private:
    std::map<std::string, std::pair<double, double>> ratios;
};
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    besidereporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    reporter.print();
    benchmark::Shutdown();
    return 0;
}
