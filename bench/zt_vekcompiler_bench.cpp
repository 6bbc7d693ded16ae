// Speed of the Vek compiler in source lines per second, on a generated source of 100,000 lines
// (functions with parameters and locals, expressions, if/elseif/else, for, while and select
// blocks), compiled from a text document to a registered class; beside it, Lua 5.4 loading the
// same program written in Lua (luaL_loadbuffer: parsing and code generation only, what
// "luac5.4 -p" does). And the time to load a precompiled header of the standard header's shape
// (904 defines, 4,007 declarations, 60 opaque types, 73 class types).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/files/zt_texteditor.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/platform/wii/host/host_os.hpp"
#include "engine/script/zt_vek.hpp"
#include "engine/script/zt_vekclass.hpp"
#include "engine/script/zt_vekdriver.hpp"
#include "engine/script/zt_vekheader.hpp"
#include "engine/script/zt_vekresolve.hpp"

#include <lua.hpp>

#include "bench/zt_ratio.hpp"
#include "engine/shell/zt_quindral.hpp"

namespace {

constexpr int kLines = 100000;

// Anything printed while compiling is a compile error: the figures would be wrong.
int printedlines = 0;
void countline(int, const char*) { printedlines++; }

// Memory for the compilation of the large source: a 100,000-line document alone takes 51 MB of
// lines, more than the console's first arena that the engine's own heap comes from.
constexpr unsigned int kArena = 768u * 1048576u;

void startengine()
{
    static std::vector<char> arena(kArena);
    host_os_setsink(countline);
    printedlines = 0;
    zt_quindral_connect();
    zt_lowmem_init(1048576);
    zt_lowmem_addcustomheap(arena.data(), kArena);
    zt_sys_install();
    zt_sys_setdebugmode(0);
    zt_winbox_install();
    zt_vek_install();
}

void stopengine()
{
    zt_vek_freeall();
    zt_vek_uninstall();
    zt_winbox_uninstall();
    zt_lowmem_reset();
}

// One function of the program in Vek; its lines, with n in place of #.
const char* const kVekUnit[] = {
    "declarefunction int,f#,int,a,int,b",
    "function f#,a,b",
    "dim i,int",
    "dim s,int",
    "dim t,float",
    "s = a + b * 2 - (a - b)",
    "t = s * 0.5 + 1.25",
    "if(s,>,100)",
    "s = s - 100",
    "elseif(s,<,-100)",
    "s = s + 100",
    "else",
    "s = s * 2",
    "endif",
    "for(i,0,<,b,1)",
    "s += i * 3",
    "next",
    "while(s,>,1000)",
    "s = s / 2",
    "wend",
    "select(s % 4)",
    "case 0",
    "s += 1",
    "case 1",
    "s += 2",
    "default",
    "s += 3",
    "endselect",
    "total = total + f#(s, 2)",
    "return s",
    "endfunction",
};

// The same function in Lua, line for line.
const char* const kLuaUnit[] = {
    "-- f#",
    "function f#(a, b)",
    "local i",
    "local s",
    "local t",
    "s = a + b * 2 - (a - b)",
    "t = s * 0.5 + 1.25",
    "if s > 100 then",
    "s = s - 100",
    "elseif s < -100 then",
    "s = s + 100",
    "else",
    "s = s * 2",
    "end",
    "for i = 0, b - 1 do",
    "s = s + i * 3",
    "end",
    "while s > 1000 do",
    "s = s // 2",
    "end",
    "local m = s % 4",
    "if m == 0 then",
    "s = s + 1",
    "elseif m == 1 then",
    "s = s + 2",
    "else",
    "s = s + 3",
    "end",
    "total = total + f#(s, 2)",
    "return s",
    "end",
};

// kLines lines: a global, then as many functions as fit, then single statements.
template <int N>
std::string program(const char* const (&unit)[N], const char* first, const char* filler)
{
    std::string text = std::string(first) + "\n";
    int lines = 1;
    for (int n = 0; lines + N <= kLines; n++, lines += N)
        for (const char* line : unit) {
            std::string l = line;
            for (size_t at = l.find('#'); at != std::string::npos; at = l.find('#'))
                l.replace(at, 1, std::to_string(n));
            text += l + "\n";
        }
    for (; lines < kLines; lines++)
        text += std::string(filler) + "\n";
    return text;
}

void BM_CompileVek(benchmark::State& state)
{
    const std::string source = program(kVekUnit, "dim total,int", "total += 1");
    startengine();
    for (auto _ : state) {
        zt_vek_precompile(zt_winbox_texteditorcreatefrombuffer(source.data(), static_cast<int>(source.size())));
        zt_tvek* vekclass = zt_vek_finishprecompilation();
        benchmark::DoNotOptimize(vekclass);
        zt_vek_free(vekclass);
    }
    state.counters["lines_per_second"] = benchmark::Counter(
        static_cast<double>(kLines) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    if (printedlines != 0)
        state.SkipWithError("the generated source did not compile");
    stopengine();
}
BENCHMARK(BM_CompileVek)->Unit(benchmark::kMillisecond);

void BM_LoadLuaTwin(benchmark::State& state)
{
    const std::string source = program(kLuaUnit, "total = 0", "total = total + 1");
    lua_State* lua = luaL_newstate();
    for (auto _ : state) {
        if (luaL_loadbufferx(lua, source.data(), source.size(), "twin", "t") != LUA_OK)
            state.SkipWithError(lua_tostring(lua, -1));
        lua_pop(lua, 1);
    }
    lua_close(lua);
    state.counters["lines_per_second"] = benchmark::Counter(
        static_cast<double>(kLines) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LoadLuaTwin)->Unit(benchmark::kMillisecond);

// A header of the standard header's shape, made by compiling its declarations.
std::string standardshape()
{
    std::string text;
    for (int i = 0; i < 60; i++)
        text += "typedef type" + std::to_string(i) + "\n";
    for (int i = 0; i < 73; i++)
        text += "classtype class" + std::to_string(i) + ",type" + std::to_string(i % 60) + "\n";
    for (int i = 0; i < 904; i++)
        text += "define ZT_CONSTANT_" + std::to_string(i) + "," + std::to_string(i * 7) + "\n";
    for (int i = 0; i < 4007; i++)
        text += std::string(i < 18 ? "declarevekexternfunction" : "declareexternfunction") + " int,zt_module_verb" +
                std::to_string(i) + ",type" + std::to_string(i % 60) + ",object,int,x,float,y,pvoid,z\n";
    return text;
}

void BM_LoadStandardShapedHeader(benchmark::State& state)
{
    startengine();
    const std::string declarations = standardshape();
    zt_filememory_directcreate("standard.vph");
    zt_vek_precompile(zt_winbox_texteditorcreatefrombuffer(declarations.data(), static_cast<int>(declarations.size())));
    zt_vek_saveprecompiledheader("standard.vph");
    zt_vek_free(zt_vek_finishprecompilation());
    for (auto _ : state) {
        benchmark::DoNotOptimize(zt_vek_loadprecompiledheader("standard.vph"));
        state.PauseTiming();
        zt_vek_precompile(zt_winbox_texteditornew());
        zt_vek_free(zt_vek_finishprecompilation());
        state.ResumeTiming();
    }
    zt_filememory_uninstall("standard.vph");
    if (printedlines != 0)
        state.SkipWithError("the header did not compile or load");
    stopengine();
}
BENCHMARK(BM_LoadStandardShapedHeader)->Unit(benchmark::kMillisecond);

} // namespace

// Both compile the same number of lines: the time ratio is the ratio of lines per second.
int main(int argc, char** argv)
{
    return zt_ratiomain(argc, argv, [](zt_ratioreporter& r) { r.faster("BM_CompileVek", "BM_LoadLuaTwin", 0.1); });
}
