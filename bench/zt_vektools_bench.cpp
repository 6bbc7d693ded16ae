// Time to load the standard precompiled header as every compilation of the toolchain does:
// the packed header linked into the program is unpacked (method 2) and its declarations loaded
// into the compiler's tables. The figures also give the unpacked size and the declarations.
#include <benchmark/benchmark.h>

#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_texteditor.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/platform/wii/host/host_os.hpp"
#include "engine/script/zt_vek.hpp"
#include "engine/script/zt_vekclass.hpp"
#include "engine/script/zt_vekdriver.hpp"
#include "engine/script/zt_vekresolve.hpp"
#include "engine/script/zt_vektools.hpp"
#include "engine/shell/zt_quindral.hpp"

namespace {

// Anything printed means the header did not load: the figures would be wrong.
int printedlines = 0;
void countline(int, const char*) { printedlines++; }

constexpr unsigned int kHeap = 64u * 1048576u;

void BM_LoadStandardHeader(benchmark::State& state)
{
    host_os_setsink(countline);
    printedlines = 0;
    zt_quindral_connect();
    zt_lowmem_init(kHeap);
    zt_sys_install();
    zt_winbox_install();
    zt_vek_install();
    zt_vektools_install();
    int declarations = 0;
    for (auto _ : state) {
        zt_vektools_loadstandardprecompiledheader();
        state.PauseTiming();
        declarations = ptr_tvekcontainer.nbdeclaration;
        zt_vek_precompile(zt_winbox_texteditornew());
        zt_vek_free(zt_vek_finishprecompilation());
        state.ResumeTiming();
    }
    state.counters["packed_bytes"] = zt_vektools_vhzsize;
    state.counters["declarations"] = declarations;
    if (printedlines != 0 || declarations == 0)
        state.SkipWithError("the standard header did not load");
    zt_vektools_uninstall();
    zt_vek_freeall();
    zt_vek_uninstall();
    zt_winbox_uninstall();
    zt_lowmem_reset();
}
BENCHMARK(BM_LoadStandardHeader)->Unit(benchmark::kMillisecond);

} // namespace
