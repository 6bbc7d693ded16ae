/*
 * Passes the graph module's function table from setter to getter through one file-local plug.
 */
#include "engine/files/zt_fieldgraph.hpp"

#include "engine/core/zt_plug.hpp"

namespace {
zt_plug<zt_tfieldgraphmodule> g_module("zt_field_setgraphmodule");
} // namespace

void zt_field_setgraphmodule(const zt_tfieldgraphmodule& module)
{
    // A null loadchunck unplugs the module even when the other pointers are set.
    g_module.settable(module.loadchunck != nullptr ? &module : nullptr);
}

const zt_tfieldgraphmodule* zt_field_getgraphmodule() { return g_module.get(); }
