// Script bindings of the 8-bit text functions.
#pragma once

struct zt_tvek;

// Registers the script bindings of the module in the class (class 0: as plug-in callbacks).
// Buffers that a function writes arrive as pointers; texts it only reads arrive as strings.
int zt_str_ginstall(zt_tvek* vekclass);
