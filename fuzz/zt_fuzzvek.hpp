// Set-up of the script fuzz targets: the engine foundation and the Vek runtime, installed once
// per process; each input then runs through zt_fuzzmemory_run.
#pragma once
#include "engine/script/zt_vek.hpp"
#include "fuzz/zt_fuzzmemory.hpp"

inline void zt_fuzzvek_install()
{
    static bool installed = [] {
        zt_fuzzmemory_install();
        zt_vek_install();
        return true;
    }();
    (void)installed;
}
