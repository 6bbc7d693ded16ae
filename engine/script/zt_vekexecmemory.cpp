/*
 * Moves values between script operands and raw memory, and turns operands into addresses or other
 * types. A peek handler hands a typed reader to the shared template, which works out base plus
 * offset and puts what it reads into the result registers. A poke takes the opposite path,
 * fetching its third operand in the type the writer expects. Address-of and the casts leave memory
 * alone and set the result from a single operand. Every handler ends by returning
 * zt_vek_execadvance, so the run goes on with the next instruction.
 */
#include "engine/script/zt_vekexecmemory.hpp"

#include <cstdint>

#include "engine/core/zt_sys.hpp"
#include "engine/script/zt_vek.hpp"
#include "engine/script/zt_vekoperand.hpp"

namespace {

zt_tvekoperand* op(zt_tvekinstruction* instruction, int index) { return &instruction->operand[index]; }

// Peeks and pokes share one operand layout: 0 is the base pointer, 1 the offset and 2 the value to
// write, which a peek never touches.
void* base(zt_tvekinstruction* instruction) { return zt_vek_execgetparamvoid(op(instruction, 0)); }
int offset(zt_tvekinstruction* instruction) { return zt_vek_execgetparamint(op(instruction, 1)); }
zt_tvekoperand* value(zt_tvekinstruction* instruction) { return op(instruction, 2); }

// The location is read once for each result register, $d0 first, then $f0 and $a0, so a peek
// of one of the result registers themselves sees the writes made before each read.
template <class T>
int peek(zt_tvekinstruction* instruction, T (*read)(const void*, int), void (*set)(int, T))
{
    // Base and offset are fetched once, before the loop, because either operand may itself be a
    // result register. Fetched inside the loop, they could change after the first set and send the
    // later reads elsewhere.
    const void* address = base(instruction);
    const int at = offset(instruction);
    for (int k = 0; k < ZT_VEK_RESULTREGISTERS; k++)
        set(k, read(address, at));
    return zt_vek_execadvance();
}

// Both function pointers must agree on the value type, since the template deduces it from each of
// them. A reader returning another type needs an adapter such as readuint32.
int peekint(zt_tvekinstruction* instruction, int (*read)(const void*, int))
{
    return peek(instruction, read, zt_vek_execsetresultregisterint);
}

int peekfloat(zt_tvekinstruction* instruction, float (*read)(const void*, int))
{
    return peek(instruction, read, zt_vek_execsetresultregisterfloat);
}

int peeklong(zt_tvekinstruction* instruction, int64_t (*read)(const void*, int))
{
    return peek(instruction, read, zt_vek_execsetresultregisterlong);
}

int pokeint(zt_tvekinstruction* instruction, void (*write)(void*, int, int))
{
    // The three operands may be evaluated in any order, which does not matter because reading an
    // operand has no effect.
    write(base(instruction), offset(instruction), zt_vek_execgetparamint(value(instruction)));
    return zt_vek_execadvance();
}

int pokefloat(zt_tvekinstruction* instruction, void (*write)(void*, int, float))
{
    write(base(instruction), offset(instruction), zt_vek_execgetparamfloat(value(instruction)));
    return zt_vek_execadvance();
}

int pokelong(zt_tvekinstruction* instruction, void (*write)(void*, int, int64_t))
{
    write(base(instruction), offset(instruction), zt_vek_execgetparamlong(value(instruction)));
    return zt_vek_execadvance();
}

// Registers hold signed ints, so the upper half of the unsigned range turns negative: 3000000000
// is delivered as -1294967296. The bits are unchanged.
int readuint32(const void* b, int o) { return static_cast<int32_t>(zt_sys_getuint32(b, o)); }
int readint64(const void* b, int o) { return zt_vek_longtoint(zt_sys_getint64(b, o)); }
// The value is first reinterpreted as signed, so 2^64 - 1 is already -1 when it is narrowed to an
// int.
int readuint64(const void* b, int o) { return zt_vek_longtoint(static_cast<int64_t>(zt_sys_getuint64(b, o))); }
// Pointers travel through the script as 64-bit longs; writevoid makes the reverse conversion.
int64_t readvoid(const void* b, int o) { return reinterpret_cast<int64_t>(zt_sys_getvoid(b, o)); }
void writevoid(void* b, int o, int64_t v) { zt_sys_setvoid(b, o, reinterpret_cast<void*>(v)); }

} // namespace

int zt_vek_execpeekint8(zt_tvekinstruction* i) { return peekint(i, zt_sys_getint8); }
int zt_vek_execpeekuint8(zt_tvekinstruction* i) { return peekint(i, zt_sys_getuint8); }
int zt_vek_execpeekint16(zt_tvekinstruction* i) { return peekint(i, zt_sys_getint16); }
int zt_vek_execpeekuint16(zt_tvekinstruction* i) { return peekint(i, zt_sys_getuint16); }
int zt_vek_execpeekint32(zt_tvekinstruction* i) { return peekint(i, zt_sys_getint32); }
int zt_vek_execpeekuint32(zt_tvekinstruction* i) { return peekint(i, readuint32); }
// The result is narrowed to an int. A script that needs all 64 bits has to use the long peek.
int zt_vek_execpeekint64(zt_tvekinstruction* i) { return peekint(i, readint64); }
int zt_vek_execpeekuint64(zt_tvekinstruction* i) { return peekint(i, readuint64); }
int zt_vek_execpeekfloat32(zt_tvekinstruction* i) { return peekfloat(i, zt_sys_getfloat32); }
// The reader returns a float, so a 64-bit value reaches the registers with float precision.
int zt_vek_execpeekfloat64(zt_tvekinstruction* i) { return peekfloat(i, zt_sys_getfloat64); }
int zt_vek_execpeekint(zt_tvekinstruction* i) { return peekint(i, zt_sys_getint); }
int zt_vek_execpeekfloat(zt_tvekinstruction* i) { return peekfloat(i, zt_sys_getfloat); }
int zt_vek_execpeeklong(zt_tvekinstruction* i) { return peeklong(i, zt_sys_getlong); }
int zt_vek_execpeekvoid(zt_tvekinstruction* i) { return peeklong(i, readvoid); }

// The operand is passed as a full int; fitting it to the narrower width is left to the setter.
int zt_vek_execpokeint8(zt_tvekinstruction* i) { return pokeint(i, zt_sys_setint8); }
int zt_vek_execpokeint16(zt_tvekinstruction* i) { return pokeint(i, zt_sys_setint16); }
int zt_vek_execpokeint32(zt_tvekinstruction* i) { return pokeint(i, zt_sys_setint32); }
// Unlike the 64-bit peek, this takes the long path, so a value such as 2^40 is passed on whole.
int zt_vek_execpokeint64(zt_tvekinstruction* i) { return pokelong(i, zt_sys_setint64); }
int zt_vek_execpokefloat32(zt_tvekinstruction* i) { return pokefloat(i, zt_sys_setfloat32); }
int zt_vek_execpokefloat64(zt_tvekinstruction* i) { return pokefloat(i, zt_sys_setfloat64); }
int zt_vek_execpokeint(zt_tvekinstruction* i) { return pokeint(i, zt_sys_setint); }
int zt_vek_execpokefloat(zt_tvekinstruction* i) { return pokefloat(i, zt_sys_setfloat); }
int zt_vek_execpokelong(zt_tvekinstruction* i) { return pokelong(i, zt_sys_setlong); }
int zt_vek_execpokevoid(zt_tvekinstruction* i) { return pokelong(i, writevoid); }

// A member's address is its record's address plus the offset; any other operand gives its
// pointer form (a variable's slot, a literal's text, a label's instruction record).
int zt_vek_execaddressof(zt_tvekinstruction* instruction)
{
    zt_tvekoperand* operand = op(instruction, 0);
    void* address = zt_vek_execisfield(operand) != 0 ? zt_vek_execgetfieldaddress(operand) : operand->pvalue;
    zt_vek_execsetresultlong(reinterpret_cast<int64_t>(address));
    return zt_vek_execadvance();
}

int zt_vek_execcasttoint(zt_tvekinstruction* instruction)
{
    zt_vek_execsetresultint(zt_vek_execgetparamint(op(instruction, 0)));
    return zt_vek_execadvance();
}

int zt_vek_execcasttofloat(zt_tvekinstruction* instruction)
{
    zt_vek_execsetresultfloat(zt_vek_execgetparamfloat(op(instruction, 0)));
    return zt_vek_execadvance();
}

int zt_vek_execcasttolong(zt_tvekinstruction* instruction)
{
    zt_vek_execsetresultlong(zt_vek_execgetparamlong(op(instruction, 0)));
    return zt_vek_execadvance();
}

// Pointers and longs share one representation here, so the long cast serves both.
int zt_vek_execcasttovoid(zt_tvekinstruction* instruction) { return zt_vek_execcasttolong(instruction); }
