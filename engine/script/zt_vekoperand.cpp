/*
 * Moves values in and out of any operand form when the inline paths of the header do not apply. A
 * read returns a plain constant's ready-made form directly; otherwise it fetches a member or
 * variable as a tagged zt_tvekvalue, and the valueto functions convert that to the asked type. A
 * write runs the other way: the value is tagged with its source type, and store converts it to the
 * type of the destination. Members of records are reached through fieldbase for both directions.
 * No state is kept between calls; everything comes from the operand and the memory it points to.
 */
#include "engine/script/zt_vekoperand.hpp"

#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"

namespace {

// Value type of each constant kind, indexed by minus the kind (kinds -1 to -17).
constexpr int kKindType[18] = {
    ZT_VEK_TYPEINT,     ZT_VEK_TYPEINT,     ZT_VEK_TYPEFLOAT,   ZT_VEK_TYPEPOINTER, ZT_VEK_TYPEINT,
    ZT_VEK_TYPEPOINTER, ZT_VEK_TYPEPOINTER, ZT_VEK_TYPEPOINTER, ZT_VEK_TYPEPOINTER, ZT_VEK_TYPEPOINTER,
    ZT_VEK_TYPEPOINTER, ZT_VEK_TYPEINT,     ZT_VEK_TYPEPOINTER, ZT_VEK_TYPEPOINTER, ZT_VEK_TYPEPOINTER,
    ZT_VEK_TYPEPOINTER, ZT_VEK_TYPEPOINTER, ZT_VEK_TYPEINT,
};
// Bounds the index into kKindType: kinds below it are answered before the lookup. It has to move
// together with the table. Entry 0 is filler, since kind 0 already counts as a variable.
constexpr int kLastKind = -17;

bool isfield(const zt_tvekoperand* operand) { return zt_vek_execisfield(operand) != 0; }

// Meaningful for variables (kind 0 and up); in a constant the same pvalue is the constant's
// pointer form, so callers look at kind as well.
zt_tvekslot* slotof(zt_tvekoperand* operand) { return static_cast<zt_tvekslot*>(operand->pvalue); }

int valuetoint(const zt_tvekvalue& v)
{
    switch (v.type) {
    case ZT_VEK_TYPEINT: return v.value.i;
    case ZT_VEK_TYPEFLOAT: return zt_vek_floattoint(v.value.f);
    case ZT_VEK_TYPEPOINTER: return zt_vek_longtoint(v.value.l);
    default: return 0;
    }
}

float valuetofloat(const zt_tvekvalue& v)
{
    switch (v.type) {
    case ZT_VEK_TYPEINT: return zt_vek_inttofloat(v.value.i);
    case ZT_VEK_TYPEFLOAT: return v.value.f;
    case ZT_VEK_TYPEPOINTER: return zt_vek_longtofloat(v.value.l);
    default: return 0.0f;
    }
}

// A float passes through a 32-bit int on the way, so 3e9f gives 2147483647 and not 3000000000.
int64_t valuetolong(const zt_tvekvalue& v)
{
    switch (v.type) {
    case ZT_VEK_TYPEINT: return zt_vek_inttolong(v.value.i);
    case ZT_VEK_TYPEFLOAT: return zt_vek_floattolong(v.value.f);
    case ZT_VEK_TYPEPOINTER: return v.value.l;
    default: return 0;
    }
}

// The record a member operand points into: a constant's pointer form, or the variable's value
// (a pointer variable's whole slot, an int or float variable's 32 bits sign-extended).
void* fieldbase(zt_tvekoperand* operand)
{
    // The sign of kind has to be tested before ivalue is used as a type: in a constant ivalue is
    // the int value, in a variable it is the type.
    if (operand->kind < 0)
        return operand->pvalue;
    const zt_tvekslot* slot = slotof(operand);
    if (slot == nullptr)
        return nullptr;
    if (operand->ivalue == ZT_VEK_TYPEPOINTER)
        return reinterpret_cast<void*>(slot->l);
    return reinterpret_cast<void*>(static_cast<intptr_t>(slot->i));
}

// The 64-bit and unsigned 32-bit members are read as 32-bit ints, as the accessors move 32 bits.
zt_tvekvalue readfield(zt_tvekoperand* operand)
{
    const void* base = fieldbase(operand);
    const int offset = operand->fieldoffset;
    switch (operand->fieldtype) {
    case ZT_VEK_FIELDINT: return zt_vek_makeint(zt_sys_getint(base, offset));
    case ZT_VEK_FIELDFLOAT: return zt_vek_makefloat(zt_sys_getfloat(base, offset));
    case ZT_VEK_FIELDVOID: return zt_vek_makelong(zt_sys_getlong(base, offset));
    case ZT_VEK_FIELDINT8: return zt_vek_makeint(zt_sys_getint8(base, offset));
    case ZT_VEK_FIELDUINT8: return zt_vek_makeint(zt_sys_getuint8(base, offset));
    case ZT_VEK_FIELDINT16: return zt_vek_makeint(zt_sys_getint16(base, offset));
    case ZT_VEK_FIELDUINT16: return zt_vek_makeint(zt_sys_getuint16(base, offset));
    case ZT_VEK_FIELDINT32: return zt_vek_makeint(zt_sys_getint32(base, offset));
    // The upper half of the unsigned range turns negative: 4294967295 reads as -1.
    case ZT_VEK_FIELDUINT32: return zt_vek_makeint(static_cast<int32_t>(zt_sys_getuint32(base, offset)));
    // Keeps the low 32 bits: a member holding 0x100000002 reads as 2.
    case ZT_VEK_FIELDINT64: return zt_vek_makeint(zt_vek_longtoint(zt_sys_getint64(base, offset)));
    case ZT_VEK_FIELDUINT64:
        return zt_vek_makeint(zt_vek_longtoint(static_cast<int64_t>(zt_sys_getuint64(base, offset))));
    case ZT_VEK_FIELDFLOAT32: return zt_vek_makefloat(zt_sys_getfloat32(base, offset));
    // ZT_VEK_FIELDFLOAT64 lands here, the one type left once isfield has passed; the double is
    // narrowed to float.
    default: return zt_vek_makefloat(zt_sys_getfloat64(base, offset));
    }
}

void writefield(zt_tvekoperand* operand, const zt_tvekvalue& v)
{
    void* base = fieldbase(operand);
    const int offset = operand->fieldoffset;
    switch (operand->fieldtype) {
    case ZT_VEK_FIELDINT: zt_sys_setint(base, offset, valuetoint(v)); break;
    case ZT_VEK_FIELDFLOAT: zt_sys_setfloat(base, offset, valuetofloat(v)); break;
    case ZT_VEK_FIELDVOID: zt_sys_setlong(base, offset, valuetolong(v)); break;
    case ZT_VEK_FIELDINT8:
    // Signed and unsigned members of one width share a setter, as the stored bits are the same.
    case ZT_VEK_FIELDUINT8: zt_sys_setint8(base, offset, valuetoint(v)); break;
    case ZT_VEK_FIELDINT16:
    case ZT_VEK_FIELDUINT16: zt_sys_setint16(base, offset, valuetoint(v)); break;
    case ZT_VEK_FIELDINT32:
    case ZT_VEK_FIELDUINT32: zt_sys_setint32(base, offset, valuetoint(v)); break;
    case ZT_VEK_FIELDINT64:
    // The value is cut to 32 bits and then sign-extended, so -1 sets all 64 bits and a pointer
    // 0x100000005 stores 5.
    case ZT_VEK_FIELDUINT64: zt_sys_setint64(base, offset, zt_vek_inttolong(valuetoint(v))); break;
    case ZT_VEK_FIELDFLOAT32: zt_sys_setfloat32(base, offset, valuetofloat(v)); break;
    default: zt_sys_setfloat64(base, offset, valuetofloat(v)); break;
    }
}

// A member or a variable as a typed value; a variable of an unknown type keeps that type and
// reads as 0.
zt_tvekvalue readvalue(zt_tvekoperand* operand)
{
    if (isfield(operand))
        return readfield(operand);
    // Plain constants must be filtered out by the caller, because ivalue is taken as a type here.
    // An unlinked variable keeps its type with a zeroed value.
    zt_tvekvalue v{};
    v.type = operand->ivalue;
    if (const zt_tvekslot* slot = slotof(operand))
        v.value = *slot;
    return v;
}

void store(zt_tvekoperand* operand, const zt_tvekvalue& v)
{
    // Tested before kind, since a member reached through a constant is writable although its kind
    // is negative.
    if (isfield(operand)) {
        writefield(operand, v);
        return;
    }
    zt_tvekslot* slot = slotof(operand);
    // Writes to a plain constant or an unlinked variable are dropped silently.
    if (operand->kind < 0 || slot == nullptr)
        return;
    switch (operand->ivalue) {
    case ZT_VEK_TYPEINT: slot->i = valuetoint(v); break;
    case ZT_VEK_TYPEFLOAT: slot->f = valuetofloat(v); break;
    case ZT_VEK_TYPEPOINTER: slot->l = valuetolong(v); break;
    default: break;
    }
}

// A member reached through a constant is excluded: its pvalue is the base of the record, not the
// value.
bool isconstant(const zt_tvekoperand* operand) { return operand->kind < 0 && !isfield(operand); }

} // namespace

int zt_vek_floattoint(float value) { return zt_str_floattoint(value); }
int64_t zt_vek_floattolong(float value) { return zt_vek_inttolong(zt_str_floattoint(value)); }

int zt_vek_execreadtype(zt_tvekoperand* operand)
{
    // The member's type wins over that of its base, and the grouping has to match the tags
    // readfield produces: integers of every width count as int.
    if (isfield(operand)) {
        switch (operand->fieldtype) {
        case ZT_VEK_FIELDFLOAT:
        case ZT_VEK_FIELDFLOAT32:
        case ZT_VEK_FIELDFLOAT64: return ZT_VEK_TYPEFLOAT;
        case ZT_VEK_FIELDVOID: return ZT_VEK_TYPEPOINTER;
        default: return ZT_VEK_TYPEINT;
        }
    }
    if (operand->kind >= 0)
        return operand->ivalue;
    if (operand->kind < kLastKind)
        return ZT_VEK_TYPEINT;
    // Kind -2, for example, picks entry 2, a float.
    return kKindType[-operand->kind];
}

int zt_vek_execreadint(zt_tvekoperand* operand)
{
    return isconstant(operand) ? operand->ivalue : valuetoint(readvalue(operand));
}

float zt_vek_execreadfloat(zt_tvekoperand* operand)
{
    return isconstant(operand) ? operand->fvalue : valuetofloat(readvalue(operand));
}

int64_t zt_vek_execreadlong(zt_tvekoperand* operand)
{
    return isconstant(operand) ? reinterpret_cast<int64_t>(operand->pvalue) : valuetolong(readvalue(operand));
}

void zt_vek_execwriteint(zt_tvekoperand* operand, int value) { store(operand, zt_vek_makeint(value)); }
// The conversion happens in store: 2.9f written to an int variable leaves 2.
void zt_vek_execwritefloat(zt_tvekoperand* operand, float value) { store(operand, zt_vek_makefloat(value)); }
void zt_vek_execwritelong(zt_tvekoperand* operand, int64_t value) { store(operand, zt_vek_makelong(value)); }

int zt_vek_execisfield(const zt_tvekoperand* operand)
{
    // Relies on the field type constants being contiguous from ZT_VEK_FIELDINT to
    // ZT_VEK_FIELDFLOAT64.
    return operand->fieldtype >= ZT_VEK_FIELDINT && operand->fieldtype <= ZT_VEK_FIELDFLOAT64 ? 1 : 0;
}

// Computed on integers, so that a null base gives the member's offset.
void* zt_vek_execgetfieldaddress(zt_tvekoperand* operand)
{
    const uintptr_t base = reinterpret_cast<uintptr_t>(fieldbase(operand));
    // The offset is sign-extended before the unsigned addition, so a negative one wraps to a
    // subtraction: base 0x1000 with offset -8 gives 0xFF8.
    return reinterpret_cast<void*>(base + static_cast<uintptr_t>(static_cast<intptr_t>(operand->fieldoffset)));
}
