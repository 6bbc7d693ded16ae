// Shared set-up of the fuzz targets over platform operations: the engine foundation of the
// loader targets with an empty plug-in registry, installed once per process, after which the
// target registers the hooks through which its input reaches the operations.
#pragma once
#include "engine/core/zt_plugin.hpp"
#include "fuzz/common/zt_fuzzmemory.hpp"

inline void zt_fuzzplatform_install(void (*hooks)())
{
    static bool installed = [hooks] {
        zt_fuzzmemory_install();
        zt_plugin_install();
        hooks();
        return true;
    }();
    (void)installed;
}
