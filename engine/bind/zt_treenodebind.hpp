// Script bindings of the tree nodes: nodes arrive as pointers, a null one is reported.
#pragma once

struct zt_tvek;

// Registers the script bindings of the module in the class (class 0: as plug-in callbacks).
int zt_treenode_ginstall(zt_tvek* vekclass);
