// Script bindings of the growable arrays: the count, the data address and the cell size arrive
// as arguments 0 to 2; the sorts compare through a label of a script class.
#pragma once

struct zt_tvek;

// Registers the script bindings of the module in the class (class 0: as plug-in callbacks).
// Every binding takes the count and the data address as arguments 0 and 1 and writes them back
// when it changes the array.
int zt_array_ginstall(zt_tvek* vekclass);
