// Operand access of the Vek instructions: the type of an operand, typed getters and setters,
// and the filling of a data-stack entry. An operand is a variable, a constant (which carries its
// int, float and pointer forms at once), or a member of a record reached through either.
//
// Conversions: float to int, long or pointer truncates toward zero and saturates at the 32-bit
// limits (a NaN gives 0); an int becomes a pointer by sign extension and a pointer an int by its
// low 32 bits; a pointer becomes a float through its low 32 bits read as a signed int.
#pragma once
#include <cstdint>

#include "engine/script/zt_vekrecord.hpp"

int zt_vek_execgetparamtype(zt_tvekoperand* operand);
int zt_vek_execgetparamint(zt_tvekoperand* operand);
float zt_vek_execgetparamfloat(zt_tvekoperand* operand);
int64_t zt_vek_execgetparamlong(zt_tvekoperand* operand);
void* zt_vek_execgetparamvoid(zt_tvekoperand* operand);
void zt_vek_execsetparamint(zt_tvekoperand* operand, int value);
void zt_vek_execsetparamfloat(zt_tvekoperand* operand, float value);
void zt_vek_execsetparamlong(zt_tvekoperand* operand, int64_t value);
void zt_vek_execsetparamvoid(zt_tvekoperand* operand, void* value);
void zt_vek_execputstack(zt_tvekvalue* entry, zt_tvekoperand* operand);

// 1 when the operand names a member of a record (field types 1 to 13).
int zt_vek_execisfield(const zt_tvekoperand* operand);
// Address of a member operand: its base plus the member offset (a null base gives the offset).
void* zt_vek_execgetfieldaddress(zt_tvekoperand* operand);

// The shared conversions between the three value types.
float zt_vek_inttofloat(int value);
int64_t zt_vek_inttolong(int value);
int zt_vek_floattoint(float value);
int64_t zt_vek_floattolong(float value);
int zt_vek_longtoint(int64_t value);
float zt_vek_longtofloat(int64_t value);
