/*
 * Gives scripts the memory, checksum and 16-bit pixel routines of the zt_dsp module. The one-line
 * bindings choose a native function and pass it to a shared helper that fits its parameter list.
 * The helper checks the pointers in order, reads the ints and makes the call. Only the checksum
 * returns a value of its own; the others answer 0, even when a null pointer kept the call from
 * being made. zt_dsp_ginstall registers the table of names.
 */
#include "engine/bind/zt_dspbind.hpp"

#include "engine/core/zt_dsp.hpp"
#include "engine/script/zt_vekbind.hpp"

namespace {

// Goes into each null report with the line of the binding. The line is a parameter of the helpers
// because __LINE__ inside them would be the same for every caller.
constexpr const char kFile[] = "zt_dsp.cpp";

// The native functions trust their pointers: a script's null buffer is reported instead of
// being written through, and the binding stops at the first one.
int fillbinding(int line, void (*fill)(void*, int, int))
{
    // The counts are read only once the destination is known to be present.
    if (void* dst = zt_vek_requiredargument(0, kFile, line))
        fill(dst, zt_vek_argumentint(1), zt_vek_argumentint(2));
    return 0;
}

// Operations from the buffer of argument 0 into the buffer of argument 1 over a count.
template <typename S, typename D>
int transfer(int line, void (*operation)(const S*, D*, int))
{
    // S and D are deduced from the native function, so the pointers get the element types it
    // expects without a cast in the binding.
    const S* src = zt_vek_requiredargument<const S>(0, kFile, line);
    // A null source makes the destination null too, without looking at argument 1. A script that
    // passes two nulls thus gets one report, for argument 0.
    D* dst = src ? zt_vek_requiredargument<D>(1, kFile, line) : nullptr;
    if (dst)
        operation(src, dst, zt_vek_argumentint(2));
    return 0;
}

// Table conversions: source, destination, table, pixel count.
template <typename S, typename D, typename T>
int convert(int line, void (*operation)(const S*, D*, const T*, int))
{
    const S* src = zt_vek_requiredargument<const S>(0, kFile, line);
    D* dst = src ? zt_vek_requiredargument<D>(1, kFile, line) : nullptr;
    // The table is the last link of the chain. If it is non-null, source and destination are as
    // well, so one test is enough before the call.
    const T* table = dst ? zt_vek_requiredargument<const T>(2, kFile, line) : nullptr;
    if (table)
        operation(src, dst, table, zt_vek_argumentint(3));
    return 0;
}

// The doubling routines take two ints, in arguments 2 and 3, where the plain transfers take one
// count.
int boxdouble(int line, void (*operation)(const uint16_t*, uint16_t*, int, int))
{
    const auto* src = zt_vek_requiredargument<const uint16_t>(0, kFile, line);
    auto* dst = src ? zt_vek_requiredargument<uint16_t>(1, kFile, line) : nullptr;
    if (dst)
        operation(src, dst, zt_vek_argumentint(2), zt_vek_argumentint(3));
    return 0;
}

int boxzoom(int line, void (*operation)(const uint16_t*, int, int, uint16_t*, int, int))
{
    const auto* src = zt_vek_requiredargument<const uint16_t>(0, kFile, line);
    // The destination is argument 3, not 1, because the two ints that belong to the source come
    // between the buffers.
    auto* dst = src ? zt_vek_requiredargument<uint16_t>(3, kFile, line) : nullptr;
    if (dst)
        operation(src, zt_vek_argumentint(1), zt_vek_argumentint(2), dst, zt_vek_argumentint(4), zt_vek_argumentint(5));
    return 0;
}

int zt_gdsp_ginstall() { return zt_vek_ginstallbinding(zt_dsp_ginstall, kFile, __LINE__); }

int zt_gdsp_fill() { return fillbinding(__LINE__, zt_dsp_fill); }
int zt_gdsp_fill64() { return fillbinding(__LINE__, zt_dsp_fill64); }
int zt_gdsp_move() { return transfer(__LINE__, zt_dsp_move); }
int zt_gdsp_move8() { return transfer(__LINE__, zt_dsp_move8); }
int zt_gdsp_move16() { return transfer(__LINE__, zt_dsp_move16); }
int zt_gdsp_move32() { return transfer(__LINE__, zt_dsp_move32); }
// Runs the same native function as zt_gdsp_move, so both script names do the same work.
int zt_gdsp_move64() { return transfer(__LINE__, zt_dsp_move); }

int zt_gdsp_getcrc()
{
    const void* buffer = zt_vek_requiredargument<const void>(0, kFile, __LINE__);
    // A null buffer gives 0, which a checksum may also be, so the script cannot tell the two apart
    // by the result.
    return buffer ? static_cast<int>(zt_dsp_getcrc(buffer, zt_vek_argumentint(1))) : 0;
}

int zt_gdsp_flush8to16() { return convert(__LINE__, zt_dsp_flush8to16); }
// Needs no table, unlike the conversions around it, so it goes through the transfer helper with
// its count in argument 2.
int zt_gdsp_flushdouble16() { return transfer(__LINE__, zt_dsp_flushdouble16); }
int zt_gdsp_flush16to8() { return convert(__LINE__, zt_dsp_flush16to8); }
int zt_gdsp_flushdouble16to8() { return convert(__LINE__, zt_dsp_flushdouble16to8); }
int zt_gdsp_flush16to15() { return convert(__LINE__, zt_dsp_flush16to15); }
int zt_gdsp_flushdouble16to15() { return convert(__LINE__, zt_dsp_flushdouble16to15); }
int zt_gdsp_flush16to24() { return convert(__LINE__, zt_dsp_flush16to24); }
int zt_gdsp_flushdouble16to24() { return convert(__LINE__, zt_dsp_flushdouble16to24); }
int zt_gdsp_flush16to32() { return convert(__LINE__, zt_dsp_flush16to32); }
int zt_gdsp_flushdouble16to32() { return convert(__LINE__, zt_dsp_flushdouble16to32); }
int zt_gdsp_flushblur16() { return transfer(__LINE__, zt_dsp_flushblur16); }
int zt_gdsp_boxdouble16() { return boxdouble(__LINE__, zt_dsp_boxdouble16); }
int zt_gdsp_boxzoom16() { return boxzoom(__LINE__, zt_dsp_boxzoom16); }
int zt_gdsp_invert16() { return transfer(__LINE__, zt_dsp_invert16); }
int zt_gdsp_boxdoubleinvert16() { return boxdouble(__LINE__, zt_dsp_boxdoubleinvert16); }
int zt_gdsp_boxzoominvert16() { return boxzoom(__LINE__, zt_dsp_boxzoominvert16); }

} // namespace

int zt_dsp_ginstall(zt_tvek* vekclass)
{
    // Static, so the entries outlive the call. Both a one-line binding and an entry here are
    // needed to add a routine.
    static const zt_tvekbinding bindings[] = {
        {"zt_dsp_ginstall", zt_gdsp_ginstall},
        {"zt_dsp_fill", zt_gdsp_fill},
        {"zt_dsp_fill64", zt_gdsp_fill64},
        {"zt_dsp_move", zt_gdsp_move},
        {"zt_dsp_move8", zt_gdsp_move8},
        {"zt_dsp_move16", zt_gdsp_move16},
        {"zt_dsp_move32", zt_gdsp_move32},
        {"zt_dsp_move64", zt_gdsp_move64},
        {"zt_dsp_getcrc", zt_gdsp_getcrc},
        {"zt_dsp_flush8to16", zt_gdsp_flush8to16},
        {"zt_dsp_flushdouble16", zt_gdsp_flushdouble16},
        {"zt_dsp_flush16to8", zt_gdsp_flush16to8},
        {"zt_dsp_flushdouble16to8", zt_gdsp_flushdouble16to8},
        {"zt_dsp_flush16to15", zt_gdsp_flush16to15},
        {"zt_dsp_flushdouble16to15", zt_gdsp_flushdouble16to15},
        {"zt_dsp_flush16to24", zt_gdsp_flush16to24},
        {"zt_dsp_flushdouble16to24", zt_gdsp_flushdouble16to24},
        {"zt_dsp_flush16to32", zt_gdsp_flush16to32},
        {"zt_dsp_flushdouble16to32", zt_gdsp_flushdouble16to32},
        {"zt_dsp_flushblur16", zt_gdsp_flushblur16},
        {"zt_dsp_boxdouble16", zt_gdsp_boxdouble16},
        {"zt_dsp_boxzoom16", zt_gdsp_boxzoom16},
        {"zt_dsp_invert16", zt_gdsp_invert16},
        {"zt_dsp_boxdoubleinvert16", zt_gdsp_boxdoubleinvert16},
        {"zt_dsp_boxzoominvert16", zt_gdsp_boxzoominvert16},
    };
    zt_vek_registerbindings(vekclass, bindings);
    return 0;
}
