// Script bindings of the memory module: allocations tagged with the script's position and the
// free-list switch.
#pragma once

#include "engine/core/zt_str.hpp"

struct zt_tvek;

// Allocation tag of a binding that allocates for the running script: the class name followed
// by ".vek" and the script's current line, so that leak reports name the script position
// (".vek" and line 0 while no script runs, as in plug-in calls).
struct zt_tmemscripttag
{
    zt_tmemscripttag();
    char file[ZT_STR_SIZE];
    int line = 0;
};

// Registers the script bindings of the module in the class (class 0: as plug-in callbacks).
int zt_mem_ginstall(zt_tvek* vekclass);
