#include "engine/files/zt_fieldgraph.hpp"

namespace {
zt_tgrapheditor* noload(int, int, int) { return nullptr; }
int nosave(zt_tgrapheditor*, int) { return 0; }
void nofree(zt_tgrapheditor*) {}
zt_tgrapheditor* nocopy(zt_tgrapheditor*) { return nullptr; }

zt_tfieldgraphmodule g_module = {noload, nosave, nofree, nocopy};
} // namespace

void zt_field_setgraphmodule(const zt_tfieldgraphmodule& module) { g_module = module; }
const zt_tfieldgraphmodule& zt_field_getgraphmodule() { return g_module; }
