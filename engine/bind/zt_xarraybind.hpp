// Script bindings of the extended arrays: the array arrives as argument 0; allocations are
// tagged with the script's position.
#pragma once

struct zt_tvek;

// Registers the script bindings of the module in the class (class 0: as plug-in callbacks).
int zt_xarray_ginstall(zt_tvek* vekclass);
