/*
 * Exposes the low-level allocator to scripts: heap setup, allocation, block and heap statistics,
 * and debugging callbacks. Allocating, freeing and checking bindings first build a
 * zt_tmemscripttag, so the allocator records the script's class and line instead of a position in
 * this file. Sizes are unsigned in the allocator but leave as int, the integer type bindings
 * return. Results that need more than one value are written back into the arguments.
 */
#include "engine/bind/zt_lowmembind.hpp"

#include <cstring>

#include "engine/bind/zt_membind.hpp"
#include "engine/core/zt_console.hpp"
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/script/zt_vekbind.hpp"

namespace {

// Used for reports about a bad argument, whereas allocations carry the file name held in the
// script tag.
constexpr const char kFile[] = "zt_lowmem.cpp";

// Keeps the bits and changes only the type. With 32-bit ints a size above 2147483647 turns
// negative: 3000000000 comes out as -1294967296.
int asint(unsigned int value) { return static_cast<int>(value); }

int zt_glowmem_ginstall() { return zt_vek_ginstallbinding(zt_lowmem_ginstall, kFile, __LINE__); }

int zt_glowmem_init()
{
    zt_lowmem_init(zt_vek_argumentsize(0));
    return 0;
}

int zt_glowmem_reset()
{
    zt_lowmem_reset();
    return 0;
}

int zt_glowmem_addcustomheap()
{
    // The script supplies the memory, address first and size second. It must stay valid while the
    // allocator uses it as a heap.
    zt_lowmem_addcustomheap(zt_vek_argumentvoid(0), zt_vek_argumentsize(1));
    return 0;
}

void* zt_glowmem_getprimaryheap() { return zt_lowmem_getprimaryheap(); }

int zt_glowmem_setprimaryheap()
{
    // The pointer is taken as a heap record without a check, so it should come from getprimaryheap
    // or from getheap's argument 1.
    zt_lowmem_setprimaryheap(static_cast<zt_tlowmemheap*>(zt_vek_argumentvoid(0)));
    return 0;
}

int zt_glowmem_checkall()
{
    const zt_tmemscripttag tag;
    // The debug form takes a file and line, so the check is attributed to the script line that
    // asked for it.
    zt_lowmem_checkalldebug(tag.file, tag.line);
    return 0;
}

void* zt_glowmem_alloc()
{
    // Built before the call so that it captures the position of the running script. It is a local
    // object, so tag.file is valid only until this binding returns.
    const zt_tmemscripttag tag;
    return zt_lowmem_allocdebug(zt_vek_argumentsize(0), tag.file, tag.line);
}

void* zt_glowmem_allocalign()
{
    const zt_tmemscripttag tag;
    // Size comes first and alignment second. Memory obtained here goes back through deallocalign,
    // not dealloc.
    return zt_lowmem_allocaligndebug(zt_vek_argumentsize(0), zt_vek_argumentint(1), tag.file, tag.line);
}

int zt_glowmem_dealloc()
{
    const zt_tmemscripttag tag;
    zt_lowmem_deallocdebug(zt_vek_argumentvoid(0), tag.file, tag.line);
    return 0;
}

int zt_glowmem_deallocalign()
{
    const zt_tmemscripttag tag;
    // Counterpart of allocalign and clearallocalign. Blocks from the plain allocation bindings go
    // to dealloc instead.
    zt_lowmem_deallocaligndebug(zt_vek_argumentvoid(0), tag.file, tag.line);
    return 0;
}

void* zt_glowmem_clearalloc()
{
    const zt_tmemscripttag tag;
    return zt_lowmem_clearallocdebug(zt_vek_argumentsize(0), tag.file, tag.line);
}

// Aligned allocation whose size bytes from the aligned address are zero-filled.
void* zt_glowmem_clearallocalign()
{
    const zt_tmemscripttag tag;
    // Kept in a variable because both the allocation and the clearing need the same byte count.
    const unsigned int size = zt_vek_argumentsize(0);
    void* memory = zt_lowmem_allocaligndebug(size, zt_vek_argumentint(1), tag.file, tag.line);
    // A failed allocation is returned as null without being written to.
    if (memory)
        std::memset(memory, 0, size);
    return memory;
}

void* zt_glowmem_realloc()
{
    const zt_tmemscripttag tag;
    // The old block is argument 0 and the new size argument 1. The script must continue with the
    // returned pointer, since the block may have moved.
    return zt_lowmem_reallocdebug(zt_vek_argumentvoid(0), zt_vek_argumentsize(1), tag.file, tag.line);
}

// A null source would be read from: it is reported instead (with no bytes to copy it is fine).
void* zt_glowmem_copyalloc()
{
    const unsigned int size = zt_vek_argumentsize(1);
    // The size is tested first, so the source is checked only when bytes will be read. Size 16
    // with a null source is reported and gives null, while size 0 with a null source goes on to
    // the allocation.
    if (size != 0 && zt_vek_requiredargument(0, kFile, __LINE__) == nullptr)
        return nullptr;
    const zt_tmemscripttag tag;
    return zt_lowmem_copyallocdebug(zt_vek_argumentvoid(0), size, tag.file, tag.line);
}

int zt_glowmem_getsize() { return asint(zt_lowmem_getsize(zt_vek_argumentvoid(0))); }
// For blocks from the aligned allocations; getsize is the one for plain blocks.
int zt_glowmem_getsizealign() { return asint(zt_lowmem_getsizealign(zt_vek_argumentvoid(0))); }
int zt_glowmem_getnbheap() { return zt_lowmem_getnbheap(); }

// Writes the heap's address and size into arguments 1 and 2; both 0 outside the heap table.
int zt_glowmem_getheap()
{
    zt_tlowmemheap* heap = zt_lowmem_getheap(zt_vek_argumentint(0));
    // Written even when there is no such heap, so a script never keeps the address of an earlier
    // query. A loop can run from 0 to getnbheap minus 1.
    zt_vek_setargumentvoid(1, heap);
    // The size is read only from an existing heap, as heap may be null at this point.
    zt_vek_setargumentint(2, heap ? asint(heap->size) : 0);
    return 0;
}

int zt_glowmem_gettotal() { return asint(zt_lowmem_gettotal()); }
int zt_glowmem_gettotalmax() { return asint(zt_lowmem_gettotalmax()); }
int zt_glowmem_getmaxused() { return asint(zt_lowmem_getmaxused()); }
int zt_glowmem_getfree() { return asint(zt_lowmem_getfree()); }
int zt_glowmem_getlargest() { return asint(zt_lowmem_getlargest()); }
int zt_glowmem_getused() { return asint(zt_lowmem_getused()); }
int zt_glowmem_getnbusedblock() { return zt_lowmem_getnbusedblock(); }
int zt_glowmem_getnbfreeblock() { return zt_lowmem_getnbfreeblock(); }
// This and the four block queries after it take a block index, not an address. Allocating or
// freeing between two of them can make the same index mean another block.
void* zt_glowmem_getblock() { return zt_lowmem_getblock(zt_vek_argumentint(0)); }
int zt_glowmem_getblocksize() { return asint(zt_lowmem_getblocksize(zt_vek_argumentint(0))); }
int zt_glowmem_getblockid() { return zt_lowmem_getblockid(zt_vek_argumentint(0)); }
void* zt_glowmem_getblockfile() { return zt_lowmem_getblockfile(zt_vek_argumentint(0)); }
int zt_glowmem_getblockline() { return zt_lowmem_getblockline(zt_vek_argumentint(0)); }

int zt_glowmem_printblock()
{
    zt_lowmem_printblock(zt_vek_argumentsize(0));
    return 0;
}

// From here to getheapnbfreeblock the queries mirror the totals above, but for the one heap whose
// index is argument 0.
int zt_glowmem_getheapmaxused() { return asint(zt_lowmem_getheapmaxused(zt_vek_argumentint(0))); }
int zt_glowmem_getheapfree() { return asint(zt_lowmem_getheapfree(zt_vek_argumentint(0))); }
int zt_glowmem_getheaplargest() { return asint(zt_lowmem_getheaplargest(zt_vek_argumentint(0))); }
int zt_glowmem_getheapused() { return asint(zt_lowmem_getheapused(zt_vek_argumentint(0))); }
int zt_glowmem_getheapnbusedblock() { return zt_lowmem_getheapnbusedblock(zt_vek_argumentint(0)); }
int zt_glowmem_getheapnbfreeblock() { return zt_lowmem_getheapnbfreeblock(zt_vek_argumentint(0)); }

// The callback addresses are native functions handed over as plain pointers.
int zt_glowmem_setidcallback()
{
    // The address must belong to a native function with the zt_lowmem_idcallback signature, as the
    // cast cannot check it. Argument 1 goes along as an unsigned value.
    zt_lowmem_setidcallback(reinterpret_cast<zt_lowmem_idcallback>(zt_vek_argumentvoid(0)), zt_vek_argumentsize(1));
    return 0;
}

// A ready-made id callback: names the watched block on the console and shows it full screen.
int zt_glowmem_idcallback()
{
    // Argument 0 is the block record itself, whose id field is read below, not the address of the
    // user's memory.
    auto* block = zt_vek_requiredargument<zt_tlowmemblock>(0, kFile, __LINE__);
    if (!block)
        return 0;
    char text[ZT_STR_SIZE];
    zt_str_copy(text, "Id address:");
    // The pointer is widened to 64 bits, so the same call prints addresses on 32-bit and 64-bit
    // builds.
    zt_str_appendlonghex(text, reinterpret_cast<int64_t>(block));
    zt_str_append(text, " Block id:");
    // Completes the line: a block with id 42 ends it with "Block id:42".
    zt_str_appendlongdec(text, block->id);
    zt_winbox_printconsol("Quindral Zt memory manager id callback:");
    zt_winbox_printconsol(text);
    zt_winbox_printconsol("Press OK to continue...");
    // Comes last, so the three lines are already in the console when it is shown.
    zt_console_directconsol();
    return 0;
}

int zt_glowmem_setcrccallback()
{
    // Same contract as setidcallback, but for the zt_lowmem_errorcallback signature and without a
    // second argument.
    zt_lowmem_setcrccallback(reinterpret_cast<zt_lowmem_errorcallback>(zt_vek_argumentvoid(0)));
    return 0;
}

int zt_glowmem_getfile()
{
    auto* destination = zt_vek_requiredargument<char>(0, kFile, __LINE__);
    // The text goes into the script's buffer, which must be large enough for it. A null buffer
    // gives -1 and the native function is not called.
    return destination ? zt_lowmem_getfile(destination, zt_vek_argumentint(1)) : -1;
}

int zt_glowmem_getline() { return zt_lowmem_getline(zt_vek_argumentint(0)); }

int zt_glowmem_printstatus()
{
    zt_lowmem_printstatus();
    return 0;
}

// Writes the clamped offset and length back into arguments 1 and 2.
int zt_glowmem_getvalidaddress()
{
    // The native function adjusts both values through int pointers, so they are copied into locals
    // first and written back afterwards.
    int offset = zt_vek_argumentint(1);
    int length = zt_vek_argumentint(2);
    zt_lowmem_getvalidaddress(zt_vek_argumentvoid(0), &offset, &length);
    zt_vek_setargumentint(1, offset);
    zt_vek_setargumentint(2, length);
    return 0;
}

int zt_glowmem_drawheap()
{
    zt_lowmem_drawheap();
    return 0;
}

} // namespace

int zt_lowmem_ginstall(zt_tvek* vekclass)
{
    // The names on the left are what scripts call. They match the native functions, while the
    // right side holds the wrappers above, so the two columns must be kept in step.
    static const zt_tvekbinding bindings[] = {
        {"zt_lowmem_ginstall", zt_glowmem_ginstall},
        {"zt_lowmem_init", zt_glowmem_init},
        {"zt_lowmem_reset", zt_glowmem_reset},
        {"zt_lowmem_addcustomheap", zt_glowmem_addcustomheap},
        {"zt_lowmem_getprimaryheap", zt_glowmem_getprimaryheap},
        {"zt_lowmem_setprimaryheap", zt_glowmem_setprimaryheap},
        {"zt_lowmem_checkall", zt_glowmem_checkall},
        {"zt_lowmem_alloc", zt_glowmem_alloc},
        {"zt_lowmem_allocalign", zt_glowmem_allocalign},
        {"zt_lowmem_dealloc", zt_glowmem_dealloc},
        {"zt_lowmem_deallocalign", zt_glowmem_deallocalign},
        {"zt_lowmem_clearalloc", zt_glowmem_clearalloc},
        {"zt_lowmem_clearallocalign", zt_glowmem_clearallocalign},
        {"zt_lowmem_realloc", zt_glowmem_realloc},
        {"zt_lowmem_copyalloc", zt_glowmem_copyalloc},
        {"zt_lowmem_getsize", zt_glowmem_getsize},
        {"zt_lowmem_getsizealign", zt_glowmem_getsizealign},
        {"zt_lowmem_getnbheap", zt_glowmem_getnbheap},
        {"zt_lowmem_getheap", zt_glowmem_getheap},
        {"zt_lowmem_gettotal", zt_glowmem_gettotal},
        {"zt_lowmem_gettotalmax", zt_glowmem_gettotalmax},
        {"zt_lowmem_getmaxused", zt_glowmem_getmaxused},
        {"zt_lowmem_getfree", zt_glowmem_getfree},
        {"zt_lowmem_getlargest", zt_glowmem_getlargest},
        {"zt_lowmem_getused", zt_glowmem_getused},
        {"zt_lowmem_getnbusedblock", zt_glowmem_getnbusedblock},
        {"zt_lowmem_getnbfreeblock", zt_glowmem_getnbfreeblock},
        {"zt_lowmem_getblock", zt_glowmem_getblock},
        {"zt_lowmem_getblocksize", zt_glowmem_getblocksize},
        {"zt_lowmem_getblockid", zt_glowmem_getblockid},
        {"zt_lowmem_getblockfile", zt_glowmem_getblockfile},
        {"zt_lowmem_getblockline", zt_glowmem_getblockline},
        {"zt_lowmem_printblock", zt_glowmem_printblock},
        {"zt_lowmem_getheapmaxused", zt_glowmem_getheapmaxused},
        {"zt_lowmem_getheapfree", zt_glowmem_getheapfree},
        {"zt_lowmem_getheaplargest", zt_glowmem_getheaplargest},
        {"zt_lowmem_getheapused", zt_glowmem_getheapused},
        {"zt_lowmem_getheapnbusedblock", zt_glowmem_getheapnbusedblock},
        {"zt_lowmem_getheapnbfreeblock", zt_glowmem_getheapnbfreeblock},
        {"zt_lowmem_setidcallback", zt_glowmem_setidcallback},
        {"zt_lowmem_idcallback", zt_glowmem_idcallback},
        {"zt_lowmem_setcrccallback", zt_glowmem_setcrccallback},
        {"zt_lowmem_getfile", zt_glowmem_getfile},
        {"zt_lowmem_getline", zt_glowmem_getline},
        {"zt_lowmem_printstatus", zt_glowmem_printstatus},
        {"zt_lowmem_getvalidaddress", zt_glowmem_getvalidaddress},
        {"zt_lowmem_drawheap", zt_glowmem_drawheap},
    };
    zt_vek_registerbindings(vekclass, bindings);
    return 0;
}
