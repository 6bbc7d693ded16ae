// Script bindings of the intrusive lists: nodes and heads arrive as pointers, a null one is
// reported and the call does nothing.
#pragma once

struct zt_tvek;

// Registers the script bindings of the module in the class (class 0: as plug-in callbacks).
int zt_list_ginstall(zt_tvek* vekclass);
