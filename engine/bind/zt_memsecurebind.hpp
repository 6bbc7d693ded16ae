// Script bindings of the tracked allocations.
#pragma once

struct zt_tvek;

// Registers the script bindings of the module in the class (class 0: as plug-in callbacks).
int zt_memsecure_ginstall(zt_tvek* vekclass);
