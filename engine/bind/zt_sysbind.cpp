/*
 * Publishes the system functions to scripts: zt_sys_ginstall registers a table that pairs each
 * script name with a wrapper without parameters, and the wrapper fetches its own arguments by
 * position when it runs. Typed memory access, byte reversal and the temporary names pass through
 * small helpers that check argument 0 and report a null one with the line of the binding. Wrappers
 * around functions without a result answer 0. The fixed-point wrappers compute their results here,
 * mostly in unsigned arithmetic, so that an overflow wraps instead of being undefined.
 */
#include "engine/bind/zt_sysbind.hpp"

#include <cstdint>

#include "engine/bind/zt_membind.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_sysfield.hpp"
#include "engine/script/zt_vekbind.hpp"

namespace {

// Goes with __LINE__ into the argument checks. It names the module while the line counts in this
// source, so moving a binding changes the line that is reported.
constexpr const char kFile[] = "zt_sys.cpp";

// Argument 0 as the memory an operation reads or writes; a null one is reported.
void* baseargument(int line) { return zt_vek_requiredargument(0, kFile, line); }

// Typed read or write at argument 0 plus the byte offset of argument 1.
template <typename R, typename V>
R peek(int line, V (*get)(const void* base, int offset))
{
    // The offset is fetched only after the base has passed. A null base gives R{}, which is 0,
    // 0.0f or a null pointer, the same as a stored zero.
    const void* base = baseargument(line);
    return base ? static_cast<R>(get(base, zt_vek_argumentint(1))) : R{};
}

// V is deduced from both the setter and the value, so the two types must match exactly or the call
// does not compile. The callers fetch argument 2 before this runs, so it is read even when the
// base turns out to be null.
template <typename V>
int poke(int line, void (*set)(void* base, int offset, V value), V value)
{
    if (void* base = baseargument(line))
        set(base, zt_vek_argumentint(1), value);
    return 0;
}

// The writer is given no size, so the script must supply a buffer long enough for what it writes.
int tobuffer(int line, void (*write)(char*))
{
    if (void* buffer = baseargument(line))
        write(static_cast<char*>(buffer));
    return 0;
}

int reverse(int line, void (*invert)(void*, int))
{
    if (void* data = baseargument(line))
        invert(data, zt_vek_argumentint(1));
    return 0;
}

// Fixed-point arithmetic wraps like the console's registers: sums, products and shifts are
// computed in unsigned 32 bits.
uint32_t bits(int value) { return static_cast<uint32_t>(value); }
// Keeps the low 16 bits and extends the sign from bit 15: 40000 is 0x9C40 and comes out as 40000 -
// 65536 = -25536. As fixed16 that limits results to -32.0 up to just under 32.0.
int wrap16(uint32_t value) { return static_cast<int16_t>(static_cast<uint16_t>(value)); }

// Truncated integer quotient; a division by zero gives 0 and INT_MIN / -1 wraps to INT_MIN.
int quotient(int a, int b)
{
    if (b == 0)
        return 0;
    // INT_MIN / -1 does not fit an int and is undefined in C++, so the negation is done in
    // unsigned. Other values get their ordinary quotient: 7 gives 0xFFFFFFF9, which is -7.
    if (b == -1)
        return static_cast<int>(0u - bits(a));
    // Both operands of a fixed-point division carry the same scale, which cancels here: 2048 /
    // 1024 gives the plain integer 2, and the callers shift it back up by 10 or 12 bits.
    return a / b;
}

// The installer goes in as a pointer, which lets a script reach the registration below by name.
int zt_gsys_ginstall() { return zt_vek_ginstallbinding(zt_sys_ginstall, kFile, __LINE__); }

int zt_gsys_install()
{
    zt_sys_install();
    return 0;
}

int zt_gsys_uninstall()
{
    zt_sys_uninstall();
    return 0;
}

void* zt_gsys_getcommandline() { return zt_sys_getcommandline(); }

int zt_gsys_setcommandline()
{
    zt_sys_setcommandline(zt_tvekstringargument(0).text);
    return 0;
}

void* zt_gsys_getfield() { return zt_sys_getfield(); }

int zt_gsys_setfield()
{
    zt_sys_setfield(static_cast<zt_tfield*>(zt_vek_argumentvoid(0)));
    return 0;
}

int zt_gsys_getpack() { return zt_sys_getpack(); }

int zt_gsys_setpack()
{
    zt_sys_setpack(zt_vek_argumentint(0));
    return 0;
}

int zt_gsys_getdebugmode() { return zt_sys_getdebugmode(); }

int zt_gsys_setdebugmode()
{
    zt_sys_setdebugmode(zt_vek_argumentint(0));
    return 0;
}

int zt_gsys_enablelog()
{
    zt_sys_enablelog();
    return 0;
}

int zt_gsys_disablelog()
{
    zt_sys_disablelog();
    return 0;
}

int zt_gsys_islogenabled() { return zt_sys_islogenabled(); }

int zt_gsys_forcetimer()
{
    zt_sys_forcetimer(zt_vek_argumentfloat(0));
    return 0;
}

// The native callback of argument 2 is the address of a native function.
int zt_gsys_setprogressbar()
{
    // The address in argument 2 must belong to a function with the signature void(char*), since
    // calling it through another type is undefined.
    zt_sys_setprogressbar(static_cast<zt_tvek*>(zt_vek_argumentvoid(0)), zt_vek_argumentint(1),
                          reinterpret_cast<void (*)(char*)>(zt_vek_argumentvoid(2)));
    return 0;
}

int zt_gsys_launchprogressbar()
{
    zt_tvekstringargument text(0);
    zt_sys_launchprogressbar(text.text);
    return 0;
}

// The report names the script position: the running class followed by ".vek" and its line.
int zt_gsys_assert()
{
    // Both objects stay in scope until zt_sys_assert has returned, because its arguments are taken
    // from them.
    const zt_tvekstringargument message(0);
    const zt_tmemscripttag where;
    zt_sys_assert(message.text, where.file, where.line);
    return 0;
}

int zt_gsys_invertdata() { return reverse(__LINE__, zt_sys_invertdata); }
int zt_gsys_forceinvertdata() { return reverse(__LINE__, zt_sys_forceinvertdata); }

int zt_gsys_initrandom()
{
    // The seed is reinterpreted, not range-checked: -1 seeds with 0xFFFFFFFF.
    zt_sys_initrandom(bits(zt_vek_argumentint(0)));
    return 0;
}

int zt_gsys_getrandom() { return static_cast<int>(zt_sys_getrandom()); }
int zt_gsys_getsegmentrandom() { return zt_sys_getsegmentrandom(zt_vek_argumentint(0), zt_vek_argumentint(1)); }
int zt_gsys_getcrc()
{
    // Arguments and result pass as 32-bit patterns, so a checksum with bit 31 set is negative in
    // the script; compare it for equality, not by size.
    return static_cast<int>(zt_sys_getcrc(bits(zt_vek_argumentint(0)), bits(zt_vek_argumentint(1))));
}
int zt_gsys_getfiletmp() { return tobuffer(__LINE__, zt_sys_getfiletmp); }
int zt_gsys_getnametmp() { return tobuffer(__LINE__, zt_sys_getnametmp); }

int zt_gsys_getint8() { return peek<int>(__LINE__, zt_sys_getint8); }
int zt_gsys_getuint8() { return peek<int>(__LINE__, zt_sys_getuint8); }
int zt_gsys_getint16() { return peek<int>(__LINE__, zt_sys_getint16); }
int zt_gsys_getuint16() { return peek<int>(__LINE__, zt_sys_getuint16); }
int zt_gsys_getint32() { return peek<int>(__LINE__, zt_sys_getint32); }
// The bits are kept in a signed int, so 0xFFFFFFFF reads as -1. zt_gsys_getuint64 does the same in
// 64 bits.
int zt_gsys_getuint32() { return peek<int>(__LINE__, zt_sys_getuint32); }
int64_t zt_gsys_getint64() { return peek<int64_t>(__LINE__, zt_sys_getint64); }
int64_t zt_gsys_getuint64() { return peek<int64_t>(__LINE__, zt_sys_getuint64); }
float zt_gsys_getfloat32() { return peek<float>(__LINE__, zt_sys_getfloat32); }
float zt_gsys_getfloat64() { return peek<float>(__LINE__, zt_sys_getfloat64); }
int zt_gsys_getint() { return peek<int>(__LINE__, zt_sys_getint); }
float zt_gsys_getfloat() { return peek<float>(__LINE__, zt_sys_getfloat); }
int64_t zt_gsys_getlong() { return peek<int64_t>(__LINE__, zt_sys_getlong); }
void* zt_gsys_getvoid() { return peek<void*>(__LINE__, zt_sys_getvoid); }
int zt_gsys_setint8() { return poke(__LINE__, zt_sys_setint8, zt_vek_argumentint(2)); }
int zt_gsys_setint16() { return poke(__LINE__, zt_sys_setint16, zt_vek_argumentint(2)); }
int zt_gsys_setint32() { return poke(__LINE__, zt_sys_setint32, zt_vek_argumentint(2)); }
int zt_gsys_setint64() { return poke(__LINE__, zt_sys_setint64, zt_vek_argumentlong(2)); }
int zt_gsys_setfloat32() { return poke(__LINE__, zt_sys_setfloat32, zt_vek_argumentfloat(2)); }
// poke deduces one V for setter and value, so setfloat64 takes the type of the script's float
// argument, and the stored number has no more precision than that argument.
int zt_gsys_setfloat64() { return poke(__LINE__, zt_sys_setfloat64, zt_vek_argumentfloat(2)); }
int zt_gsys_setint() { return poke(__LINE__, zt_sys_setint, zt_vek_argumentint(2)); }
int zt_gsys_setfloat() { return poke(__LINE__, zt_sys_setfloat, zt_vek_argumentfloat(2)); }
int zt_gsys_setlong() { return poke(__LINE__, zt_sys_setlong, zt_vek_argumentlong(2)); }
int zt_gsys_setvoid() { return poke(__LINE__, zt_sys_setvoid, zt_vek_argumentvoid(2)); }

float zt_gsys_fabsolute() { return zt_sys_fabsolute(zt_vek_argumentfloat(0)); }
int zt_gsys_iabsolute() { return zt_sys_iabsolute(zt_vek_argumentint(0)); }

int zt_gsys_clearlog()
{
    zt_file_kill("console.log");
    return 0;
}

// The address arithmetic is done on the integer value, so a null base gives the offset.
void* zt_gsys_getaddress()
{
    const uintptr_t base = reinterpret_cast<uintptr_t>(zt_vek_argumentvoid(0));
    // The offset is sign-extended to pointer width before the unsigned addition, so a negative one
    // steps back on 64-bit targets too: base 0x1000 and offset -16 give 0xFF0.
    return reinterpret_cast<void*>(base + static_cast<uintptr_t>(static_cast<intptr_t>(zt_vek_argumentint(1))));
}

// fixed32 has two more fraction bits, hence the factor 4: 1.5 is 1536 in fixed16 and 6144 in
// fixed32.
int zt_gsys_fixed16tofixed32() { return static_cast<int>(bits(zt_vek_argumentint(0)) * 4u); }
// Drops the two extra fraction bits, then wraps to 16 bits: 40.0 is 163840, becomes 40960 and ends
// as -24576, which is -24.0.
int zt_gsys_fixed32tofixed16() { return wrap16(bits(zt_vek_argumentint(0) >> 2)); }
int zt_gsys_floattofixed16() { return wrap16(bits(zt_str_floattoint(1024.0f * zt_vek_argumentfloat(0)))); }
// 1/1024 is a power of two, so the scaling is exact. The argument is not wrapped first: 40960
// gives 40.0 here.
float zt_gsys_fixed16tofloat() { return static_cast<float>(zt_vek_argumentint(0)) * (1.0f / 1024.0f); }
// Whole numbers from -32 to 31 survive; 32 becomes 32768 and wraps to -32768, which is -32.0. The
// shift is unsigned because shifting a negative int left is undefined before C++20.
int zt_gsys_inttofixed16() { return wrap16(bits(zt_vek_argumentint(0)) << 10); }
// The arithmetic shift rounds down, not towards zero: -1536, which is -1.5, gives -2.
int zt_gsys_fixed16toint() { return zt_vek_argumentint(0) >> 10; }
int zt_gsys_fixed16add() { return wrap16(bits(zt_vek_argumentint(0)) + bits(zt_vek_argumentint(1))); }
int zt_gsys_fixed16sub() { return wrap16(bits(zt_vek_argumentint(0)) - bits(zt_vek_argumentint(1))); }
// Each factor gives up 5 of its 10 fraction bits first, so the product has 10 again: 1.5 * 2.0 is
// 48 * 64 = 3072, or 3.0. The price is precision: a factor from 0 to 31 counts as 0.
int zt_gsys_fixed16mul() { return wrap16(bits(zt_vek_argumentint(0) >> 5) * bits(zt_vek_argumentint(1) >> 5)); }
int zt_gsys_fixed16div() { return wrap16(bits(quotient(zt_vek_argumentint(0), zt_vek_argumentint(1))) << 10); }
int zt_gsys_floattofixed32() { return zt_str_floattoint(4096.0f * zt_vek_argumentfloat(0)); }
// A float holds 24 significant bits, so larger magnitudes are rounded: 16777217 converts as
// 16777216.
float zt_gsys_fixed32tofloat() { return static_cast<float>(zt_vek_argumentint(0)) / 4096.0f; }
int zt_gsys_inttofixed32() { return static_cast<int>(bits(zt_vek_argumentint(0)) << 12); }
int zt_gsys_fixed32toint() { return zt_vek_argumentint(0) >> 12; }
int zt_gsys_fixed32add() { return static_cast<int>(bits(zt_vek_argumentint(0)) + bits(zt_vek_argumentint(1))); }
int zt_gsys_fixed32sub() { return static_cast<int>(bits(zt_vek_argumentint(0)) - bits(zt_vek_argumentint(1))); }
int zt_gsys_fixed32mul()
{
    // Six bits off each factor leave 6 + 6 = 12 fraction bits in the product: 1.5 * 2.0 is 96 *
    // 128 = 12288, or 3.0. Products of 524288.0 and more do not fit and wrap.
    return static_cast<int>(bits(zt_vek_argumentint(0) >> 6) * bits(zt_vek_argumentint(1) >> 6));
}
int zt_gsys_fixed32div()
{
    return static_cast<int>(bits(quotient(zt_vek_argumentint(0), zt_vek_argumentint(1))) << 12);
}

} // namespace

int zt_sys_ginstall(zt_tvek* vekclass)
{
    // Static, so the rows stay in place after the return. Scripts know a function by its string,
    // so a new wrapper needs a row here too; the wrappers return int, int64_t, float or void*.
    static const zt_tvekbinding bindings[] = {
        {"zt_sys_ginstall", zt_gsys_ginstall},
        {"zt_sys_install", zt_gsys_install},
        {"zt_sys_uninstall", zt_gsys_uninstall},
        {"zt_sys_getcommandline", zt_gsys_getcommandline},
        {"zt_sys_setcommandline", zt_gsys_setcommandline},
        {"zt_sys_getfield", zt_gsys_getfield},
        {"zt_sys_setfield", zt_gsys_setfield},
        {"zt_sys_getpack", zt_gsys_getpack},
        {"zt_sys_setpack", zt_gsys_setpack},
        {"zt_sys_getdebugmode", zt_gsys_getdebugmode},
        {"zt_sys_setdebugmode", zt_gsys_setdebugmode},
        {"zt_sys_enablelog", zt_gsys_enablelog},
        {"zt_sys_disablelog", zt_gsys_disablelog},
        {"zt_sys_islogenabled", zt_gsys_islogenabled},
        {"zt_sys_forcetimer", zt_gsys_forcetimer},
        {"zt_sys_setprogressbar", zt_gsys_setprogressbar},
        {"zt_sys_launchprogressbar", zt_gsys_launchprogressbar},
        {"zt_sys_assert", zt_gsys_assert},
        {"zt_sys_invertdata", zt_gsys_invertdata},
        {"zt_sys_forceinvertdata", zt_gsys_forceinvertdata},
        {"zt_sys_initrandom", zt_gsys_initrandom},
        {"zt_sys_getrandom", zt_gsys_getrandom},
        {"zt_sys_getsegmentrandom", zt_gsys_getsegmentrandom},
        {"zt_sys_getcrc", zt_gsys_getcrc},
        {"zt_sys_getfiletmp", zt_gsys_getfiletmp},
        {"zt_sys_getnametmp", zt_gsys_getnametmp},
        {"zt_sys_getint8", zt_gsys_getint8},
        {"zt_sys_getuint8", zt_gsys_getuint8},
        {"zt_sys_getint16", zt_gsys_getint16},
        {"zt_sys_getuint16", zt_gsys_getuint16},
        {"zt_sys_getint32", zt_gsys_getint32},
        {"zt_sys_getuint32", zt_gsys_getuint32},
        {"zt_sys_getint64", zt_gsys_getint64},
        {"zt_sys_getuint64", zt_gsys_getuint64},
        {"zt_sys_getfloat32", zt_gsys_getfloat32},
        {"zt_sys_getfloat64", zt_gsys_getfloat64},
        {"zt_sys_getint", zt_gsys_getint},
        {"zt_sys_getfloat", zt_gsys_getfloat},
        {"zt_sys_getlong", zt_gsys_getlong},
        {"zt_sys_getvoid", zt_gsys_getvoid},
        {"zt_sys_setint8", zt_gsys_setint8},
        {"zt_sys_setint16", zt_gsys_setint16},
        {"zt_sys_setint32", zt_gsys_setint32},
        {"zt_sys_setint64", zt_gsys_setint64},
        {"zt_sys_setfloat32", zt_gsys_setfloat32},
        {"zt_sys_setfloat64", zt_gsys_setfloat64},
        {"zt_sys_setint", zt_gsys_setint},
        {"zt_sys_setfloat", zt_gsys_setfloat},
        {"zt_sys_setlong", zt_gsys_setlong},
        {"zt_sys_setvoid", zt_gsys_setvoid},
        {"zt_sys_fabsolute", zt_gsys_fabsolute},
        {"zt_sys_iabsolute", zt_gsys_iabsolute},
        {"zt_sys_clearlog", zt_gsys_clearlog},
        {"zt_sys_getaddress", zt_gsys_getaddress},
        {"zt_sys_fixed16tofixed32", zt_gsys_fixed16tofixed32},
        {"zt_sys_fixed32tofixed16", zt_gsys_fixed32tofixed16},
        {"zt_sys_floattofixed16", zt_gsys_floattofixed16},
        {"zt_sys_fixed16tofloat", zt_gsys_fixed16tofloat},
        {"zt_sys_inttofixed16", zt_gsys_inttofixed16},
        {"zt_sys_fixed16toint", zt_gsys_fixed16toint},
        {"zt_sys_fixed16add", zt_gsys_fixed16add},
        {"zt_sys_fixed16sub", zt_gsys_fixed16sub},
        {"zt_sys_fixed16mul", zt_gsys_fixed16mul},
        {"zt_sys_fixed16div", zt_gsys_fixed16div},
        {"zt_sys_floattofixed32", zt_gsys_floattofixed32},
        {"zt_sys_fixed32tofloat", zt_gsys_fixed32tofloat},
        {"zt_sys_inttofixed32", zt_gsys_inttofixed32},
        {"zt_sys_fixed32toint", zt_gsys_fixed32toint},
        {"zt_sys_fixed32add", zt_gsys_fixed32add},
        {"zt_sys_fixed32sub", zt_gsys_fixed32sub},
        {"zt_sys_fixed32mul", zt_gsys_fixed32mul},
        {"zt_sys_fixed32div", zt_gsys_fixed32div},
    };
    zt_vek_registerbindings(vekclass, bindings);
    return 0;
}
