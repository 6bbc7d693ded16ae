/*
 * Gives scripts the general memory manager and defines the tag that marks allocations with the
 * calling script's position. The tag's constructor asks the script engine for the current class
 * and line, and each allocating or freeing binding passes these to the debug variant of the native
 * call. The free-list bindings work on one flag in the shared ptr_tmem.
 */
#include "engine/bind/zt_membind.hpp"

#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/script/zt_vekclass.hpp"

zt_tmemscripttag::zt_tmemscripttag()
{
    // Starts from an empty string, so the append below has a valid end to write at even if no
    // class name is filled in.
    zt_str_clear(file);
    zt_vek_getcurrentclass(file, nullptr, nullptr, &line);
    // A class named Menu is recorded as "Menu.vek", which reads like a source file in the
    // allocator's listings.
    zt_str_append(file, ".vek");
}

namespace {

constexpr const char kFile[] = "zt_mem.cpp";

int zt_gmem_ginstall() { return zt_vek_ginstallbinding(zt_mem_ginstall, kFile, __LINE__); }

int zt_gmem_install()
{
    zt_mem_install();
    return 0;
}

int zt_gmem_uninstall()
{
    zt_mem_uninstall();
    return 0;
}

int zt_gmem_usefreelist()
{
    // Clears this one bit and leaves the other flags as they were.
    ptr_tmem.flags &= ~ZT_MEM_NOFREELIST;
    return 0;
}

int zt_gmem_nofreelist()
{
    zt_mem_nofreelist();
    return 0;
}

// 1 while every reallocation moves its block (the no-free-list flag is set).
int zt_gmem_isfreelistused() { return (ptr_tmem.flags & ZT_MEM_NOFREELIST) != 0 ? 1 : 0; }

void* zt_gmem_alloc()
{
    // Records where the script is now, so it must be built inside the binding and not kept between
    // calls.
    const zt_tmemscripttag tag;
    return zt_mem_allocdebug(zt_vek_argumentsize(0), tag.file, tag.line);
}

int zt_gmem_dealloc()
{
    const zt_tmemscripttag tag;
    zt_mem_deallocdebug(zt_vek_argumentvoid(0), tag.file, tag.line);
    return 0;
}

void* zt_gmem_clearalloc()
{
    const zt_tmemscripttag tag;
    return zt_mem_clearallocdebug(zt_vek_argumentsize(0), tag.file, tag.line);
}

void* zt_gmem_realloc()
{
    const zt_tmemscripttag tag;
    return zt_mem_reallocdebug(zt_vek_argumentvoid(0), zt_vek_argumentsize(1), tag.file, tag.line);
}

// A null source would be read from: it is reported instead (with no bytes to copy it is fine).
void* zt_gmem_copyalloc()
{
    const unsigned int size = zt_vek_argumentsize(1);
    // With size 0 the check is skipped by the short circuit, and a null source is passed on.
    if (size != 0 && zt_vek_requiredargument(0, kFile, __LINE__) == nullptr)
        return nullptr;
    const zt_tmemscripttag tag;
    return zt_mem_copyallocdebug(zt_vek_argumentvoid(0), size, tag.file, tag.line);
}

// Asks the low-level allocator directly; a size above the int range would come out negative.
int zt_gmem_getsize() { return static_cast<int>(zt_lowmem_getsize(zt_vek_argumentvoid(0))); }

} // namespace

int zt_mem_ginstall(zt_tvek* vekclass)
{
    // Two bindings share each row here, so check both halves when adding or removing one.
    static const zt_tvekbinding bindings[] = {
        {"zt_mem_ginstall", zt_gmem_ginstall},     {"zt_mem_install", zt_gmem_install},
        {"zt_mem_uninstall", zt_gmem_uninstall},   {"zt_mem_usefreelist", zt_gmem_usefreelist},
        {"zt_mem_nofreelist", zt_gmem_nofreelist}, {"zt_mem_isfreelistused", zt_gmem_isfreelistused},
        {"zt_mem_alloc", zt_gmem_alloc},           {"zt_mem_dealloc", zt_gmem_dealloc},
        {"zt_mem_clearalloc", zt_gmem_clearalloc}, {"zt_mem_realloc", zt_gmem_realloc},
        {"zt_mem_copyalloc", zt_gmem_copyalloc},   {"zt_mem_getsize", zt_gmem_getsize},
    };
    zt_vek_registerbindings(vekclass, bindings);
    return 0;
}
