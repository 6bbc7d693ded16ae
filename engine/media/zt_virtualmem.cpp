/*
 * Carves a numeric address range into blocks by moving descriptors between a used and a free list,
 * without reading or writing at the addresses themselves. An allocation picks a free block, splits
 * any surplus off as a new free block and moves the chosen one to the used list; a release puts
 * the block back in address order and joins it with free neighbours. Both rely on the free list
 * staying sorted by address and on the address links covering the whole range. The script bindings
 * in the second half call the same functions and walk the same lists for their statistics.
 */
#include "engine/media/zt_virtualmem.hpp"

#include "engine/bind/zt_membind.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_memarray.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/script/zt_vektools.hpp"

#include <climits>

namespace {
constexpr const char kFile[] = "zt_virtualmem.cpp";
// The tag of the first free block.
constexpr const char kSelf[] = "zt_virtualmem";
constexpr int kSelfLine = 109;

// Stamps b with its id and requester. A long source name loses its beginning, since the end tells
// files apart better than a shared path: the 17 characters of "zt_virtualmem.cpp" are stored from
// index 2 as "_virtualmem.cpp".
void tag(zt_tvirtualmemblock* b, int id, const char* source, int line)
{
    const int length = zt_str_getsize(source);
    const int from = length > ZT_VIRTUALMEM_SOURCE - 1 ? length - (ZT_VIRTUALMEM_SOURCE - 1) : 0;
    // Runs over the full array, so a shorter name is padded with zeros and the last byte is a
    // terminator in either case.
    for (int i = 0; i < ZT_VIRTUALMEM_SOURCE; i++)
        b->source[i] = from + i < length ? source[from + i] : 0;
    b->id = id;
    b->line = line;
}

// Takes b out of the list that starts at head.
void unlink(zt_tvirtualmemblock*& head, zt_tvirtualmemblock* b)
{
    (b->previous != nullptr ? b->previous->next : head) = b->next;
    if (b->next != nullptr)
        b->next->previous = b->previous;
    // Only the list links are cleared; the address links stay, because b keeps its place in the
    // range whichever list it is in.
    b->previous = b->next = nullptr;
}

// Puts b into the list after previous (at the head for null).
void linkafter(zt_tvirtualmemblock*& head, zt_tvirtualmemblock* previous, zt_tvirtualmemblock* b)
{
    b->previous = previous;
    // Reads the old successor before the next statement overwrites the place it comes from.
    b->next = previous != nullptr ? previous->next : head;
    (previous != nullptr ? previous->next : head) = b;
    if (b->next != nullptr)
        b->next->previous = b;
}

// Compares pointers without dereferencing b, so b may be a descriptor that belongs to no list. The
// cost grows with the length of the list.
bool inlist(const zt_tvirtualmemblock* head, const zt_tvirtualmemblock* b)
{
    for (; head != nullptr; head = head->next)
        if (head == b)
            return true;
    return false;
}

// Scans the whole free list for the smallest block that holds size. The comparison is strict and
// the list is sorted by address, so among equal sizes the lowest address wins.
zt_tvirtualmemblock* bestfit(const zt_tvirtualmem* r, int64_t size)
{
    zt_tvirtualmemblock* best = nullptr;
    for (zt_tvirtualmemblock* b = r->free; b != nullptr; b = b->next)
        if (b->size >= size && (best == nullptr || b->size < best->size))
            best = b;
    return best;
}

// The free block that precedes b in address order, walking the address links outward in both
// directions: the first free block met going back, or the free-list predecessor of the first
// met going forward.
zt_tvirtualmemblock* freepredecessor(zt_tvirtualmemblock* b)
{
    zt_tvirtualmemblock* back = b->addressprevious;
    zt_tvirtualmemblock* forward = b->addressnext;
    // Stepping both ways at once bounds the walk by the distance to the nearest free block, not by
    // the length of the free list.
    while (back != nullptr || forward != nullptr) {
        if (back != nullptr && back->used == 0)
            return back;
        // No free block lies between b and forward, so forward's list predecessor is the last free
        // block below b, or null when there is none.
        if (forward != nullptr && forward->used == 0)
            return forward->previous;
        back = back != nullptr ? back->addressprevious : nullptr;
        forward = forward != nullptr ? forward->addressnext : nullptr;
    }
    return nullptr;
}

// Merges next, the address neighbour after b and in no list, into b and returns its
// descriptor to the pool.
void merge(zt_tvirtualmem* r, zt_tvirtualmemblock* b, zt_tvirtualmemblock* next)
{
    b->size += next->size;
    b->addressnext = next->addressnext;
    if (next->addressnext != nullptr)
        next->addressnext->addressprevious = b;
    // The descriptor can be handed out again from here on, so both the neighbours' address links
    // and the lists must have let go of next by now.
    zt_memarray_dealloc(r->descriptors, next);
}

// True when b starts exactly where a stops. b may be null, a may not.
bool ends(const zt_tvirtualmemblock* a, const zt_tvirtualmemblock* b)
{
    return b != nullptr && a->address + static_cast<uintptr_t>(a->size) == b->address;
}
} // namespace

zt_tvirtualmem* zt_virtualmem_new(uintptr_t base, int64_t size, int count)
{
    if (size < 1 || count < 1)
        return nullptr;
    auto* r = static_cast<zt_tvirtualmem*>(zt_mem_clearallocdebug(sizeof(zt_tvirtualmem), kFile, __LINE__));
    r->descriptors = r != nullptr ? zt_memarray_new(sizeof(zt_tvirtualmemblock), count) : nullptr;
    if (r == nullptr || r->descriptors == nullptr) {
        zt_mem_deallocdebug(r, kFile, __LINE__);
        return nullptr;
    }
    r->base = base;
    r->total = size;
    // The range begins as one free block. Its links, its used flag and the record's used list and
    // highest address are not set here: they rely on the cleared allocation.
    auto* first = static_cast<zt_tvirtualmemblock*>(zt_memarray_clearalloc(r->descriptors));
    first->address = base;
    first->size = size;
    tag(first, 0, kSelf, kSelfLine);
    r->free = first;
    r->idcounter = 1;
    return r;
}

void zt_virtualmem_free(zt_tvirtualmem* r)
{
    if (r == nullptr)
        return;
    // Takes the descriptors of blocks still in use along, so block pointers held by callers become
    // invalid. It comes first because the pointer to the pool is in the record.
    zt_memarray_free(r->descriptors);
    zt_mem_deallocdebug(r, kFile, __LINE__);
}

uintptr_t zt_virtualmem_allocdebug(zt_tvirtualmem* r, zt_tvirtualmemblock** block, int64_t size, const char* source,
                                   int line)
{
    *block = nullptr;
    if (r == nullptr || size <= 0 || size > r->total)
        return 0;
    // Rounds up to a multiple of 4: 5 becomes 8, while 8 stays 8.
    size = (size + 3) & ~int64_t{3};
    zt_tvirtualmemblock* b = bestfit(r, size);
    if (b == nullptr)
        return 0;
    // An exact fit needs no new descriptor, so it can succeed even with an empty pool. In a split
    // the descriptor is obtained before anything is changed, so a failure leaves the lists as they
    // were.
    if (b->size > size) {
        auto* rest = static_cast<zt_tvirtualmemblock*>(zt_memarray_clearalloc(r->descriptors));
        if (rest == nullptr)
            return 0;
        rest->address = b->address + static_cast<uintptr_t>(size);
        rest->size = b->size - size;
        // The remainder carries the tag of the request that split it and takes an id of its own.
        // In a new range a first request that splits gives id 1 to the remainder and id 2 to the
        // block returned.
        tag(rest, r->idcounter++, source, line);
        // Linked while b is still in the free list, so that the remainder inherits b's position
        // and the address order holds after b is unlinked.
        linkafter(r->free, b, rest);
        rest->addressprevious = b;
        rest->addressnext = b->addressnext;
        if (b->addressnext != nullptr)
            b->addressnext->addressprevious = rest;
        b->addressnext = rest;
    }
    unlink(r->free, b);
    linkafter(r->used, nullptr, b);
    b->used = 1;
    b->size = size;
    tag(b, r->idcounter++, source, line);
    // Records start addresses, not ends, and a release does not lower it.
    r->highest = b->address > r->highest ? b->address : r->highest;
    *block = b;
    return b->address;
}

void zt_virtualmem_deallocdebug(zt_tvirtualmem* r, zt_tvirtualmemblock* b, const char*, int)
{
    // The list search rejects a second release of a block and a block of another range before b is
    // changed.
    if (r == nullptr || b == nullptr || !inlist(r->used, b))
        return;
    unlink(r->used, b);
    b->used = 0;
    // Below the first free block, or with none free, b becomes the head and no search is needed.
    // Otherwise at least one free block lies below b, so the predecessor found in the other branch
    // is not null.
    if (r->free == nullptr || b->address < r->free->address) {
        linkafter(r->free, nullptr, b);
    } else {
        zt_tvirtualmemblock* predecessor = freepredecessor(b);
        if (ends(predecessor, b)) {
            merge(r, predecessor, b);
            // From here b is the enlarged block, already in the free list, so the check of the
            // following neighbour works the same in each case. Releasing 64..96 between free
            // blocks 0..64 and 96..128 first gives 0..96, then 0..128.
            b = predecessor;
        } else {
            linkafter(r->free, predecessor, b);
        }
    }
    if (zt_tvirtualmemblock* next = b->next; ends(b, next)) {
        // Must precede the merge, which expects a block in no list and gives its descriptor back.
        unlink(r->free, next);
        merge(r, b, next);
    }
}

// ---------------------------------------------------------------------------------------------
// Script bindings: the range first; blocks are written back into the variable of argument 1.
// Blocks allocated from a script are tagged with the script class and its current line.

namespace {
// The range in argument 0; the result can be null, which the bindings have to handle.
zt_tvirtualmem* range(int line) { return zt_vek_requiredargument<zt_tvirtualmem>(0, kFile, line); }

// Scripts receive int while sizes are 64-bit, so a larger value is reported as INT_MAX instead of
// wrapping.
int clampint(int64_t v) { return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v); }

// Folds take over the free blocks, then the used ones, telling it which kind it sees. The running
// value need not be a sum: the callers also count blocks or keep a maximum. A null range gives 0.
template <class F>
int sum(int line, F take)
{
    zt_tvirtualmem* r = range(line);
    int64_t total = 0;
    for (zt_tvirtualmemblock* b = r != nullptr ? r->free : nullptr; b != nullptr; b = b->next)
        total = take(total, b, false);
    for (zt_tvirtualmemblock* b = r != nullptr ? r->used : nullptr; b != nullptr; b = b->next)
        total = take(total, b, true);
    return clampint(total);
}

// The index-th used block, newest first.
zt_tvirtualmemblock* usedblock(int line)
{
    zt_tvirtualmem* r = range(line);
    zt_tvirtualmemblock* b = r != nullptr ? r->used : nullptr;
    for (int index = zt_vek_argumentint(1); b != nullptr && index > 0; index--)
        b = b->next;
    // A negative index skips the loop and would yield the newest block, so it is turned into null
    // here. An index past the end has already run into null.
    return zt_vek_argumentint(1) >= 0 ? b : nullptr;
}

uintptr_t allocate(zt_tvirtualmem* r, int64_t size)
{
    zt_tvirtualmemblock* block = nullptr;
    const zt_tmemscripttag where;
    const uintptr_t address = zt_virtualmem_allocdebug(r, &block, size, where.file, where.line);
    // Written on failure too, so the script's variable then holds null and not an earlier block.
    zt_vek_setargumentvoid(1, block);
    return address;
}

int zt_gvirtualmem_ginstall() { return zt_vek_ginstallbinding(zt_virtualmem_ginstall, kFile, __LINE__); }

void* zt_gvirtualmem_new()
{
    return zt_virtualmem_new(reinterpret_cast<uintptr_t>(zt_vek_argumentvoid(0)), zt_vek_argumentint(1),
                             zt_vek_argumentint(2));
}

int zt_gvirtualmem_free()
{
    zt_virtualmem_free(range(__LINE__));
    return 0;
}

void* zt_gvirtualmem_alloc()
{
    zt_tvirtualmem* r = range(__LINE__);
    return r != nullptr ? reinterpret_cast<void*>(allocate(r, zt_vek_argumentint(2))) : nullptr;
}

void* zt_gvirtualmem_allocalign()
{
    zt_tvirtualmem* r = range(__LINE__);
    const int64_t size = zt_vek_argumentint(2);
    const int64_t alignment = zt_vek_argumentint(3);
    if (r == nullptr)
        return nullptr;
    if (size == 0) {
        zt_vektools_error(kFile, __LINE__);
        return nullptr;
    }
    // The extra alignment bytes leave room to move the start up without passing the end of the
    // block.
    uintptr_t address = allocate(r, size + (alignment > 0 ? alignment : 0));
    // Rounds up by division, so the alignment need not be a power of two: 1004 aligned to 16 gives
    // 1019 / 16 = 63, times 16 = 1008. The block itself keeps its unaligned start.
    if (address != 0 && alignment >= 2)
        address = (address + static_cast<uintptr_t>(alignment) - 1) / static_cast<uintptr_t>(alignment) *
                  static_cast<uintptr_t>(alignment);
    return reinterpret_cast<void*>(address);
}

int zt_gvirtualmem_dealloc()
{
    zt_tvirtualmem* r = range(__LINE__);
    auto* b = zt_vek_requiredargument<zt_tvirtualmemblock>(1, kFile, __LINE__);
    if (r != nullptr && b != nullptr)
        zt_virtualmem_deallocdebug(r, b, kFile, __LINE__);
    return 0;
}

// The block's size: what a script would expect of the name.
int zt_gvirtualmem_getsize()
{
    zt_tvirtualmem* r = range(__LINE__);
    auto* b = zt_vek_requiredargument<zt_tvirtualmemblock>(1, kFile, __LINE__);
    // This is the size held, not the size asked for: a request of 5 reads 8, and an aligned block
    // includes its padding.
    return r != nullptr && b != nullptr ? clampint(b->size) : 0;
}

int zt_gvirtualmem_gettotal()
{
    zt_tvirtualmem* r = range(__LINE__);
    return r != nullptr ? clampint(r->total) : 0;
}

void* zt_gvirtualmem_getmaxused()
{
    zt_tvirtualmem* r = range(__LINE__);
    return r != nullptr ? reinterpret_cast<void*>(r->highest) : nullptr;
}

int zt_gvirtualmem_getfree()
{
    return sum(__LINE__, [](int64_t t, zt_tvirtualmemblock* b, bool used) { return used ? t : t + b->size; });
}

int zt_gvirtualmem_getused()
{
    return sum(__LINE__, [](int64_t t, zt_tvirtualmemblock* b, bool used) { return used ? t + b->size : t; });
}

int zt_gvirtualmem_getlargest()
{
    return sum(__LINE__,
               [](int64_t t, zt_tvirtualmemblock* b, bool used) { return !used && b->size > t ? b->size : t; });
}

int zt_gvirtualmem_getnbfreeblock()
{
    return sum(__LINE__, [](int64_t t, zt_tvirtualmemblock*, bool used) { return used ? t : t + 1; });
}

int zt_gvirtualmem_getnbusedblock()
{
    return sum(__LINE__, [](int64_t t, zt_tvirtualmemblock*, bool used) { return used ? t + 1 : t; });
}

int zt_gvirtualmem_getid()
{
    zt_tvirtualmemblock* b = usedblock(__LINE__);
    return b != nullptr ? b->id : -1;
}

int zt_gvirtualmem_getline()
{
    zt_tvirtualmemblock* b = usedblock(__LINE__);
    return b != nullptr ? b->line : -1;
}

// getfile(range, text, index): the block's index comes third here.
int zt_gvirtualmem_getfile()
{
    zt_tvirtualmem* r = range(__LINE__);
    auto* text = zt_vek_requiredargument<char>(1, kFile, __LINE__);
    zt_tvirtualmemblock* b = r != nullptr ? r->used : nullptr;
    const int index = zt_vek_argumentint(2);
    // Walks the list itself because usedblock takes its index from argument 1, which is the text
    // here.
    for (int i = index; b != nullptr && i > 0; i--)
        b = b->next;
    if (b == nullptr || text == nullptr || index < 0)
        return -1;
    // No capacity is passed, so text needs room for ZT_VIRTUALMEM_SOURCE characters, terminator
    // included.
    zt_str_copy(text, b->source);
    return 0;
}
} // namespace

int zt_virtualmem_ginstall(zt_tvek* vekclass)
{
    // The aligned and the plain release share one function, since a release goes by the block and
    // not by the address the script was given.
    static const zt_tvekbinding bindings[] = {
        {"zt_virtualmem_ginstall", zt_gvirtualmem_ginstall},
        {"zt_virtualmem_new", zt_gvirtualmem_new},
        {"zt_virtualmem_free", zt_gvirtualmem_free},
        {"zt_virtualmem_alloc", zt_gvirtualmem_alloc},
        {"zt_virtualmem_allocalign", zt_gvirtualmem_allocalign},
        {"zt_virtualmem_dealloc", zt_gvirtualmem_dealloc},
        {"zt_virtualmem_deallocalign", zt_gvirtualmem_dealloc},
        {"zt_virtualmem_getsize", zt_gvirtualmem_getsize},
        {"zt_virtualmem_gettotal", zt_gvirtualmem_gettotal},
        {"zt_virtualmem_getmaxused", zt_gvirtualmem_getmaxused},
        {"zt_virtualmem_getfree", zt_gvirtualmem_getfree},
        {"zt_virtualmem_getused", zt_gvirtualmem_getused},
        {"zt_virtualmem_getlargest", zt_gvirtualmem_getlargest},
        {"zt_virtualmem_getnbfreeblock", zt_gvirtualmem_getnbfreeblock},
        {"zt_virtualmem_getnbusedblock", zt_gvirtualmem_getnbusedblock},
        {"zt_virtualmem_getid", zt_gvirtualmem_getid},
        {"zt_virtualmem_getline", zt_gvirtualmem_getline},
        {"zt_virtualmem_getfile", zt_gvirtualmem_getfile},
    };
    zt_vek_registerbindings(vekclass, bindings);
    return 0;
}
