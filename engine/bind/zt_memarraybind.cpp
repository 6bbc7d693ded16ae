/*
 * Lets scripts create and use pools of equally sized cells. A script calls new to get a pool
 * pointer in argument 0, takes and returns cells with it, and ends with free. Pools and cells
 * travel through arguments, leaving the int result as a status: 0 when the call was carried out,
 * -1 when an argument was rejected. The parent-class accessors and the counters differ, giving
 * null or 0 for a null pool.
 */
#include "engine/bind/zt_memarraybind.hpp"

#include "engine/core/zt_memarray.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/script/zt_vektools.hpp"

namespace {

constexpr const char kFile[] = "zt_memarray.cpp";

// Argument 0 as a pool; a null pool is reported for the binding's line.
zt_tmemarray* poolargument(int line) { return zt_vek_requiredargument<zt_tmemarray>(0, kFile, line); }

int zt_gmemarray_ginstall() { return zt_vek_ginstallbinding(zt_memarray_ginstall, kFile, __LINE__); }

void* zt_gmemarray_getparentclass()
{
    // Read without the reporting check, so a null pool quietly gives null here and is ignored by
    // setparentclass.
    auto* pool = static_cast<zt_tmemarray*>(zt_vek_argumentvoid(0));
    return pool != nullptr ? pool->parentclass : nullptr;
}

int zt_gmemarray_setparentclass()
{
    auto* pool = static_cast<zt_tmemarray*>(zt_vek_argumentvoid(0));
    if (pool != nullptr) {
        pool->parentclass = zt_vek_argumentvoid(1);
        // Argument 2 must be the address of a native function taking one pointer. It is replaced
        // together with the parent, so a new parent never keeps the previous delete function.
        pool->deleteclass = reinterpret_cast<void (*)(void*)>(zt_vek_argumentvoid(2));
    }
    return 0;
}

// Writes the new pool into argument 0; a cell size below 1 writes 0 and is reported.
int zt_gmemarray_new()
{
    const int cellsize = zt_vek_argumentint(1);
    // Tested while still signed. Cast first, a cell size of -8 would become 4294967288 with 32-bit
    // ints and pass as a huge size.
    if (cellsize < 1) {
        zt_vek_setargumentvoid(0, nullptr);
        zt_vektools_error(kFile, __LINE__);
        return -1;
    }
    // Argument 2 is passed on as it is. The pool is found in argument 0, while the result 0 says
    // only that the cell size was accepted.
    zt_vek_setargumentvoid(0, zt_memarray_new(static_cast<unsigned int>(cellsize), zt_vek_argumentint(2)));
    return 0;
}

int zt_gmemarray_reinit()
{
    zt_tmemarray* pool = poolargument(__LINE__);
    if (pool == nullptr)
        return -1;
    zt_memarray_reinit(pool);
    return 0;
}

int zt_gmemarray_free()
{
    zt_tmemarray* pool = poolargument(__LINE__);
    if (pool == nullptr)
        return -1;
    // The script's variable is not cleared, so it still holds the old address and must not be used
    // as a pool again.
    zt_memarray_free(pool);
    return 0;
}

// Writes the cell taken by take (0 when none is free) into argument 1.
int allocbinding(int line, void* (*take)(zt_tmemarray*))
{
    zt_tmemarray* pool = poolargument(line);
    if (pool == nullptr)
        return -1;
    // Runs for a full pool too: argument 1 then becomes 0 and the result is still 0, so a script
    // tests the argument, not the result.
    zt_vek_setargumentvoid(1, take(pool));
    return 0;
}

// __LINE__ is expanded here and not in the helper, which lets a report tell alloc from clearalloc.
int zt_gmemarray_alloc() { return allocbinding(__LINE__, zt_memarray_alloc); }
int zt_gmemarray_clearalloc() { return allocbinding(__LINE__, zt_memarray_clearalloc); }

int zt_gmemarray_dealloc()
{
    zt_tmemarray* pool = poolargument(__LINE__);
    if (pool == nullptr)
        return -1;
    // Checked after the pool, so a call with both null reports only the pool. The cell must have
    // come from this same pool.
    void* cell = zt_vek_requiredargument(1, kFile, __LINE__);
    if (cell == nullptr)
        return -1;
    zt_memarray_dealloc(pool, cell);
    return 0;
}

int countbinding(int line, int (*count)(zt_tmemarray*))
{
    zt_tmemarray* pool = poolargument(line);
    // A null pool counts as 0 cells, the same answer a real pool can give; only the report tells
    // them apart.
    return pool != nullptr ? count(pool) : 0;
}

int zt_gmemarray_getnbtotalcell() { return countbinding(__LINE__, zt_memarray_getnbtotalcell); }
int zt_gmemarray_getnbusedcell() { return countbinding(__LINE__, zt_memarray_getnbusedcell); }
int zt_gmemarray_getnbfreecell() { return countbinding(__LINE__, zt_memarray_getnbfreecell); }

} // namespace

int zt_memarray_ginstall(zt_tvek* vekclass)
{
    // Maps script names to the wrappers. The helpers poolargument, allocbinding and countbinding
    // are not listed, as they need native parameters.
    static const zt_tvekbinding bindings[] = {
        {"zt_memarray_ginstall", zt_gmemarray_ginstall},
        {"zt_memarray_getparentclass", zt_gmemarray_getparentclass},
        {"zt_memarray_setparentclass", zt_gmemarray_setparentclass},
        {"zt_memarray_new", zt_gmemarray_new},
        {"zt_memarray_reinit", zt_gmemarray_reinit},
        {"zt_memarray_free", zt_gmemarray_free},
        {"zt_memarray_alloc", zt_gmemarray_alloc},
        {"zt_memarray_clearalloc", zt_gmemarray_clearalloc},
        {"zt_memarray_dealloc", zt_gmemarray_dealloc},
        {"zt_memarray_getnbtotalcell", zt_gmemarray_getnbtotalcell},
        {"zt_memarray_getnbusedcell", zt_gmemarray_getnbusedcell},
        {"zt_memarray_getnbfreecell", zt_gmemarray_getnbfreecell},
    };
    zt_vek_registerbindings(vekclass, bindings);
    return 0;
}
