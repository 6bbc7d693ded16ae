/*
 * Exposes the tracked allocator to scripts. A wrapper takes its arguments from the script's
 * argument slots by position, calls the matching zt_memsecure function and hands back its result,
 * or 0 where that call returns nothing. The wrappers are local to this file and reach scripts
 * through the table in zt_memsecure_ginstall.
 */
#include "engine/bind/zt_memsecurebind.hpp"

#include "engine/core/zt_memsecure.hpp"
#include "engine/script/zt_vekbind.hpp"

namespace {

constexpr const char kFile[] = "zt_memsecure.cpp";

int zt_gmemsecure_ginstall() { return zt_vek_ginstallbinding(zt_memsecure_ginstall, kFile, __LINE__); }

int zt_gmemsecure_init()
{
    zt_memsecure_init();
    return 0;
}

int zt_gmemsecure_reset()
{
    zt_memsecure_reset();
    return 0;
}

void* zt_gmemsecure_alloc() { return zt_memsecure_alloc(zt_vek_argumentsize(0)); }

int zt_gmemsecure_dealloc() { return zt_memsecure_dealloc(zt_vek_argumentvoid(0)); }

void* zt_gmemsecure_clearalloc() { return zt_memsecure_clearalloc(zt_vek_argumentsize(0)); }

void* zt_gmemsecure_realloc() { return zt_memsecure_realloc(zt_vek_argumentvoid(0), zt_vek_argumentsize(1)); }

// A null source would be read from: it is reported instead (with no bytes to copy it is fine).
void* zt_gmemsecure_copyalloc()
{
    // Read first because the size decides whether a null source matters: with size 16 a null
    // source ends in a report and a null result, while with size 0 the same source goes on to the
    // allocation call.
    const unsigned int size = zt_vek_argumentsize(1);
    if (size != 0 && zt_vek_requiredargument(0, kFile, __LINE__) == nullptr)
        return nullptr;
    return zt_memsecure_copyalloc(zt_vek_argumentvoid(0), size);
}

int zt_gmemsecure_deallocall()
{
    zt_memsecure_deallocall();
    return 0;
}

} // namespace

int zt_memsecure_ginstall(zt_tvek* vekclass)
{
    // A wrapper without a row here is not published to scripts.
    static const zt_tvekbinding bindings[] = {
        {"zt_memsecure_ginstall", zt_gmemsecure_ginstall},     {"zt_memsecure_init", zt_gmemsecure_init},
        {"zt_memsecure_reset", zt_gmemsecure_reset},           {"zt_memsecure_alloc", zt_gmemsecure_alloc},
        {"zt_memsecure_dealloc", zt_gmemsecure_dealloc},       {"zt_memsecure_clearalloc", zt_gmemsecure_clearalloc},
        {"zt_memsecure_realloc", zt_gmemsecure_realloc},       {"zt_memsecure_copyalloc", zt_gmemsecure_copyalloc},
        {"zt_memsecure_deallocall", zt_gmemsecure_deallocall},
    };
    zt_vek_registerbindings(vekclass, bindings);
    return 0;
}
