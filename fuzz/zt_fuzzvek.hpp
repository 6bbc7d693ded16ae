// Set-up of the script fuzz targets: the engine foundation and the Vek runtime, installed once
// per process; each input then runs through zt_fuzzmemory_run. The engine's heap gets an arena
// as large as the game's heaps, since a compilation may take more than the first arena holds
// (a template that uses itself keeps up to 65,536 lines pending) and running out of memory ends
// the program.
#pragma once
#include <cstdlib>

#include "engine/core/zt_lowmem.hpp"
#include "engine/script/zt_vek.hpp"
#include "engine/shell/zt_quindral.hpp"
#include "fuzz/common/zt_fuzzmemory.hpp"

constexpr unsigned int ZT_FUZZVEK_ARENA = 128u * 1048576u;

inline void zt_fuzzvek_install()
{
    static void* arena = [] {
        zt_fuzzmemory_install();
        void* memory = std::malloc(ZT_FUZZVEK_ARENA);
        zt_lowmem_addcustomheap(memory, ZT_FUZZVEK_ARENA);
        zt_quindral_connect();
        zt_vek_install();
        return memory;
    }();
    (void)arena;
}
