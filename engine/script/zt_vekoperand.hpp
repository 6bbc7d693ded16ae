// Operand access of the Vek instructions: the type of an operand, typed getters and setters,
// and the filling of a data-stack entry. An operand is a variable, a constant (which carries its
// int, float and pointer forms at once), or a member of a record reached through either.
//
// Conversions: float to int, long or pointer truncates toward zero and saturates at the 32-bit
// limits (a NaN gives 0); an int becomes a pointer by sign extension and a pointer an int by its
// low 32 bits; a pointer becomes a float through its low 32 bits read as a signed int.
//
// The run loop's common operands, a constant and a linked variable of the asked type (neither
// naming a member), are reached inline; every other operand goes through the out-of-line readers
// and writers, which handle all operands alike.
#pragma once
#include <cstdint>
#include <type_traits>

#include "engine/script/zt_vekrecord.hpp"

// The shared conversions between the three value types.
inline float zt_vek_inttofloat(int value) { return static_cast<float>(value); }
inline int64_t zt_vek_inttolong(int value) { return static_cast<int64_t>(value); }
int zt_vek_floattoint(float value);
int64_t zt_vek_floattolong(float value);
inline int zt_vek_longtoint(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }
inline float zt_vek_longtofloat(int64_t value) { return zt_vek_inttofloat(zt_vek_longtoint(value)); }

// Any operand, out of line.
int zt_vek_execreadtype(zt_tvekoperand* operand);
int zt_vek_execreadint(zt_tvekoperand* operand);
float zt_vek_execreadfloat(zt_tvekoperand* operand);
int64_t zt_vek_execreadlong(zt_tvekoperand* operand);
void zt_vek_execwriteint(zt_tvekoperand* operand, int value);
void zt_vek_execwritefloat(zt_tvekoperand* operand, float value);
void zt_vek_execwritelong(zt_tvekoperand* operand, int64_t value);

// The slot of a variable of the given type that is not a member access; null for any other
// operand and for a variable whose slot is not linked.
inline zt_tvekslot* zt_vek_execplainslot(zt_tvekoperand* operand, int type)
{
    // The three conditions as one test, the run loop's most frequent.
    const uint32_t kindsign = static_cast<uint32_t>(operand->kind) >> 31;
    if ((static_cast<uint32_t>(operand->fieldtype) | static_cast<uint32_t>(operand->ivalue ^ type) | kindsign) != 0)
        return nullptr;
    return static_cast<zt_tvekslot*>(operand->pvalue);
}

// Reads the common operands inline: a constant, or a variable of the asked type (int, float or
// long), neither naming a member. False for every other operand, which the out-of-line reader
// takes.
template <class T>
inline bool zt_vek_execquickread(zt_tvekoperand* operand, T* value)
{
    constexpr bool isfloat = std::is_same_v<T, float>;
    constexpr bool islong = std::is_same_v<T, int64_t>;
    static_assert(isfloat || islong || std::is_same_v<T, int>);
    if (operand->fieldtype == ZT_VEK_FIELDNONE && operand->kind < 0) {
        if constexpr (isfloat)
            *value = operand->fvalue;
        else if constexpr (islong)
            *value = reinterpret_cast<int64_t>(operand->pvalue);
        else
            *value = operand->ivalue;
        return true;
    }
    constexpr int type = isfloat ? ZT_VEK_TYPEFLOAT : islong ? ZT_VEK_TYPEPOINTER : ZT_VEK_TYPEINT;
    const zt_tvekslot* slot = zt_vek_execplainslot(operand, type);
    if (slot == nullptr)
        return false;
    if constexpr (isfloat)
        *value = slot->f;
    else if constexpr (islong)
        *value = slot->l;
    else
        *value = slot->i;
    return true;
}

inline int zt_vek_execgetparamtype(zt_tvekoperand* operand)
{
    if (operand->fieldtype == ZT_VEK_FIELDNONE && operand->kind >= 0)
        return operand->ivalue;
    return zt_vek_execreadtype(operand);
}

inline int zt_vek_execgetparamint(zt_tvekoperand* operand)
{
    int value;
    return zt_vek_execquickread(operand, &value) ? value : zt_vek_execreadint(operand);
}

inline float zt_vek_execgetparamfloat(zt_tvekoperand* operand)
{
    float value;
    return zt_vek_execquickread(operand, &value) ? value : zt_vek_execreadfloat(operand);
}

inline int64_t zt_vek_execgetparamlong(zt_tvekoperand* operand)
{
    int64_t value;
    return zt_vek_execquickread(operand, &value) ? value : zt_vek_execreadlong(operand);
}

inline void* zt_vek_execgetparamvoid(zt_tvekoperand* operand)
{
    return reinterpret_cast<void*>(zt_vek_execgetparamlong(operand));
}

inline void zt_vek_execsetparamint(zt_tvekoperand* operand, int value)
{
    if (zt_tvekslot* slot = zt_vek_execplainslot(operand, ZT_VEK_TYPEINT))
        slot->i = value;
    else
        zt_vek_execwriteint(operand, value);
}

inline void zt_vek_execsetparamfloat(zt_tvekoperand* operand, float value)
{
    if (zt_tvekslot* slot = zt_vek_execplainslot(operand, ZT_VEK_TYPEFLOAT))
        slot->f = value;
    else
        zt_vek_execwritefloat(operand, value);
}

inline void zt_vek_execsetparamlong(zt_tvekoperand* operand, int64_t value)
{
    if (zt_tvekslot* slot = zt_vek_execplainslot(operand, ZT_VEK_TYPEPOINTER))
        slot->l = value;
    else
        zt_vek_execwritelong(operand, value);
}

inline void zt_vek_execsetparamvoid(zt_tvekoperand* operand, void* value)
{
    zt_vek_execsetparamlong(operand, reinterpret_cast<int64_t>(value));
}

// A value of each type; the bytes of the slot that the value does not use are 0.
inline zt_tvekvalue zt_vek_makeint(int value)
{
    zt_tvekvalue v{};
    v.type = ZT_VEK_TYPEINT;
    v.value.i = value;
    return v;
}

inline zt_tvekvalue zt_vek_makefloat(float value)
{
    zt_tvekvalue v{};
    v.type = ZT_VEK_TYPEFLOAT;
    v.value.f = value;
    return v;
}

inline zt_tvekvalue zt_vek_makelong(int64_t value)
{
    zt_tvekvalue v{};
    v.type = ZT_VEK_TYPEPOINTER;
    v.value.l = value;
    return v;
}

// Fills a data-stack entry with the operand's type and value; an operand of another type leaves
// it unchanged.
inline void zt_vek_execputstack(zt_tvekvalue* entry, zt_tvekoperand* operand)
{
    switch (zt_vek_execgetparamtype(operand)) {
    case ZT_VEK_TYPEINT: *entry = zt_vek_makeint(zt_vek_execgetparamint(operand)); break;
    case ZT_VEK_TYPEFLOAT: *entry = zt_vek_makefloat(zt_vek_execgetparamfloat(operand)); break;
    case ZT_VEK_TYPEPOINTER: *entry = zt_vek_makelong(zt_vek_execgetparamlong(operand)); break;
    default: break;
    }
}

// 1 when the operand names a member of a record (field types 1 to 13).
int zt_vek_execisfield(const zt_tvekoperand* operand);
// Address of a member operand: its base plus the member offset (a null base gives the offset).
void* zt_vek_execgetfieldaddress(zt_tvekoperand* operand);
