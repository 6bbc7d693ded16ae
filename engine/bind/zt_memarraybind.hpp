// Script bindings of the fixed-cell pools: the pool arrives as argument 0, a null one is
// reported.
#pragma once

struct zt_tvek;

// Registers the script bindings of the module in the class (class 0: as plug-in callbacks).
int zt_memarray_ginstall(zt_tvek* vekclass);
