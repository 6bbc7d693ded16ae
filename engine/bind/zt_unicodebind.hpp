// Script bindings of the 16-bit text functions.
#pragma once

struct zt_tvek;

// Registers the script bindings of the module in the class (class 0: as plug-in callbacks).
// Script strings are 8-bit, so every 16-bit text arrives as the address of its buffer.
int zt_unicode_ginstall(zt_tvek* vekclass);
