// Shared set-up of the loader fuzz targets whose loaders and writers read the engine's options:
// the foundation of zt_fuzzmemory with the system field that the engine's install makes in
// embedded mode, a new field given every option key at its default by the engine's own option
// update. Without it "quindral_pack" reads 0 and "quindral_octreedepth" is absent, so no target
// would pack with the method the program saves with, nor build the octrees that older files
// get at load.
#pragma once
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/shell/zt_quindral.hpp"
#include "fuzz/common/zt_fuzzmemory.hpp"

// Installs the foundation and the options on the first call.
inline void zt_fuzzoptions_install()
{
    static bool installed = [] {
        zt_fuzzmemory_install();
        zt_sys_setfield(zt_field_new());
        zt_quindral_updateoption();
        return true;
    }();
    (void)installed;
}

// zt_fuzzmemory_run with the options installed.
template <typename Body>
int zt_fuzzoptions_run(const char* name, const uint8_t* data, size_t size, Body body)
{
    zt_fuzzoptions_install();
    return zt_fuzzmemory_run(name, data, size, body);
}
