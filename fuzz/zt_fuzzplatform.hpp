// Shared set-up of the fuzz targets over platform operations: the engine foundation with a quiet
// console and an empty plug-in registry, installed once per process, after which the target
// registers the hooks through which its input reaches the operations.
#pragma once
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_plugin.hpp"
#include "engine/platform/wii/host/host_os.hpp"

#include <cstdlib>

inline void zt_fuzzplatform_quiet(int, const char*) {}

inline void zt_fuzzplatform_check(bool condition)
{
    if (!condition)
        std::abort();
}

inline void zt_fuzzplatform_install(void (*hooks)())
{
    static bool installed = [hooks] {
        host_os_setsink(zt_fuzzplatform_quiet);
        zt_lowmem_init(1048576);
        zt_sys_install();
        zt_plugin_install();
        hooks();
        return true;
    }();
    (void)installed;
}
