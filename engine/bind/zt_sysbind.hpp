// Script bindings of the system module: its state, byte order, random numbers, temporary names
// and raw memory access.
#pragma once

struct zt_tvek;

// Registers the script bindings of the module in the class (class 0: as plug-in callbacks),
// among them the script-only fixed-point helpers: fixed16 holds 10 fraction bits in a value
// kept to 16 bits (sign-extended from bit 15), fixed32 holds 12 fraction bits in 32 bits.
int zt_sys_ginstall(zt_tvek* vekclass);
