// Script bindings of the allocator: allocations tagged with the script's position, the heap
// queries and checks.
#pragma once

struct zt_tvek;

// Registers the script bindings of the allocator in the class (class 0: as plug-in callbacks).
int zt_lowmem_ginstall(zt_tvek* vekclass);
