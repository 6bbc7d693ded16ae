#include "engine/core/zt_lowmem.hpp"

#include "engine/core/zt_console.hpp"
#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_dsp.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_plug.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"

#include <cstring>

zt_tlowmem ptr_tlowmem;

namespace {
constexpr const char kFile[] = "zt_lowmem.cpp";
constexpr int FILETAIL = 15;
// Largest block size a request may take: a new heap of that block plus the slack must still
// have a 32-bit size.
constexpr uint64_t MAXNEED = UINT32_MAX - ZT_LOWMEM_HEAPHEADER - ZT_LOWMEM_HEAPSLACK;
constexpr uint32_t CHUNK = 1u << 30; // fills and moves go to zt_dsp in int-sized pieces

// --- small helpers -------------------------------------------------------------------------

bool checking() { return zt_sys_getdebugmode() != 0; }
bool exhaustive() { return zt_sys_getdebugmode() == 2; }

uint8_t* bytes(const void* p) { return static_cast<uint8_t*>(const_cast<void*>(p)); }
zt_tlowmemblock* at(const void* p, uint32_t offset) { return reinterpret_cast<zt_tlowmemblock*>(bytes(p) + offset); }
uint8_t* dataof(zt_tlowmemblock* block) { return bytes(block) + ZT_LOWMEM_BLOCKHEADER; }
zt_tlowmemblock* blockof(const void* address)
{
    return reinterpret_cast<zt_tlowmemblock*>(bytes(address) - ZT_LOWMEM_BLOCKHEADER);
}
zt_tlowmemblock* endof(zt_tlowmemblock* block) { return at(block, block->size); }
uint32_t offsetin(zt_tlowmemheap* heap, const void* p) { return static_cast<uint32_t>(bytes(p) - bytes(heap)); }
zt_tlowmemblock* firstblock(zt_tlowmemheap* heap) { return at(heap, ZT_LOWMEM_HEAPHEADER); }

void fill(void* dst, int value, uint32_t n)
{
    for (uint32_t done = 0; done < n; done += CHUNK)
        zt_dsp_fill(bytes(dst) + done, value, static_cast<int>(n - done < CHUNK ? n - done : CHUNK));
}

void copy(const void* src, void* dst, uint32_t n)
{
    for (uint32_t done = 0; done < n; done += CHUNK)
        zt_dsp_move(bytes(src) + done, bytes(dst) + done, static_cast<int>(n - done < CHUNK ? n - done : CHUNK));
}

const char* tail(const char* file)
{
    if (!file)
        return "";
    size_t n = std::strlen(file);
    return n > FILETAIL ? file + n - FILETAIL : file;
}

uint32_t crcof(zt_tlowmemblock* block) { return zt_dsp_getcrc(block, ZT_LOWMEM_CRCSIZE); }
// A header written whole (a new block, a block made used) gets its CRC computed whole.
void seal(zt_tlowmemblock* block) { block->crc = crcof(block); }

// The CRC is linear: changing the header bytes changes the CRC by the CRC of the change alone.
// Row p gives the contribution of a byte at position p of the covered bytes, so a changed
// field updates the CRC with one table step per byte instead of a pass over the header. The
// rows are made by the compiler (the engine's CRC-32, reflected polynomial 0xEDB88320, as
// zt_sys_getcrc steps it): read-only bytes of the program, not 64 KB written at every start.
struct crcpositions
{
    uint32_t row[ZT_LOWMEM_CRCSIZE][256];
};

constexpr uint32_t crcstep(uint32_t crc, uint32_t byte)
{
    crc ^= byte;
    for (int bit = 0; bit < 8; bit++)
        crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    return crc;
}

constexpr crcpositions make_crcpositions()
{
    crcpositions t{};
    for (uint32_t v = 0; v < 256; v++) {
        t.row[ZT_LOWMEM_CRCSIZE - 1][v] = crcstep(0, v);
        for (int p = ZT_LOWMEM_CRCSIZE - 1; p > 0; p--)
            t.row[p - 1][v] = crcstep(t.row[p][v], 0);
    }
    return t;
}

constexpr crcpositions g_crcposition = make_crcpositions();

// Writes the N (at most 8) bytes of value at field, a part of a sealed header, and brings the
// header's CRC up to date. A value written again changes nothing: the tag of a call that
// allocates over and over, for one, costs no table reads. The steps over the bytes are a fixed
// count, unrolled, so that no branch depends on how many bytes changed.
template <size_t N>
void putbytes(zt_tlowmemblock* block, void* field, const void* value)
{
    uint64_t before = 0;
    uint64_t after = 0;
    std::memcpy(&before, field, N);
    std::memcpy(&after, value, N);
    std::memcpy(field, value, N);
    uint64_t change = before ^ after;
    if (change == 0)
        return;
    const uint32_t(*rows)[256] = g_crcposition.row + (bytes(field) - bytes(block));
    uint32_t crc = block->crc;
#pragma GCC unroll 8
    for (size_t i = 0; i < N; i++)
        crc ^= rows[i][(change >> (8 * i)) & 255];
    block->crc = crc;
}

template <auto FIELD, class T>
void put(zt_tlowmemblock* block, T value)
{
    putbytes<sizeof(T)>(block, &(block->*FIELD), &value);
}

void setlistprev(zt_tlowmemblock* b, zt_tlowmemblock* v) { put<&zt_tlowmemblock::listprev>(b, v); }
void setlistnext(zt_tlowmemblock* b, zt_tlowmemblock* v) { put<&zt_tlowmemblock::listnext>(b, v); }
void setphysprev(zt_tlowmemblock* b, zt_tlowmemblock* v) { put<&zt_tlowmemblock::physprev>(b, v); }
void setphysnext(zt_tlowmemblock* b, zt_tlowmemblock* v) { put<&zt_tlowmemblock::physnext>(b, v); }
void setsize(zt_tlowmemblock* b, uint32_t v) { put<&zt_tlowmemblock::size>(b, v); }
void setused(zt_tlowmemblock* b, uint32_t v) { put<&zt_tlowmemblock::used>(b, v); }
void setid(zt_tlowmemblock* b, uint32_t v) { put<&zt_tlowmemblock::id>(b, v); }

// The tag of the allocating call, written like any other field.
void settag(zt_tlowmemblock* block, const char* file, int line)
{
    char tag[sizeof(block->file)] = {};
    const char* text = tail(file);
    std::memcpy(tag, text, std::strlen(text));
    for (size_t half = 0; half < sizeof(tag); half += sizeof(uint64_t))
        putbytes<sizeof(uint64_t)>(block, block->file + half, tag + half);
    put<&zt_tlowmemblock::line>(block, static_cast<int32_t>(line));
}

// --- fatal reports -------------------------------------------------------------------------

[[noreturn]] void failtagged(const char* prefix, const char* file, int line, zt_tlowmemblock* block)
{
    char text[512];
    zt_str_copy(text, prefix);
    zt_str_append(text, ", file:");
    zt_str_append(text, tail(file));
    zt_str_append(text, ", line:");
    zt_str_appenddec(text, line);
    zt_lowmem_error(text, block);
}

[[noreturn]] void nomemory(const char* file, int line) { failtagged("Not enough memory", file, line, nullptr); }

[[noreturn]] void nomemory(const char* file, int line, uint64_t needed)
{
    char text[512];
    zt_str_copy(text, "Not enough memory, file:");
    zt_str_append(text, tail(file));
    zt_str_append(text, ", line:");
    zt_str_appenddec(text, line);
    zt_str_append(text, ", needed:");
    zt_str_appendlongdec(text, static_cast<int64_t>(needed));
    zt_lowmem_error(text, nullptr);
}

[[noreturn]] void unknownblock(const char* prefix, const void* address)
{
    char text[512];
    zt_str_copy(text, prefix);
    zt_str_appendlonghex(text, static_cast<int64_t>(reinterpret_cast<uintptr_t>(address)));
    zt_lowmem_error(text, nullptr);
}

void verify(zt_tlowmemblock* block, const char* file, int line)
{
    if (crcof(block) != block->crc)
        failtagged("Crc check failled", file, line, block);
}

// Checks a header the operation touches (debug modes 1 and 2).
void check(zt_tlowmemblock* block, const char* file, int line)
{
    if (block && checking())
        verify(block, file, line);
}

// --- index of free blocks ---------------------------------------------------------------------
// Every free block of a heap is also in a search tree ordered by (size, address), so that the
// best fit (the smallest block that holds the need, the lowest address among equal sizes) is
// the leftmost block of at least the need: the block a walk of the whole free list keeps. The
// tree is a treap whose priorities are a hash of the block offsets; its links live outside the
// CRC-covered header bytes, so keeping it leaves every header and its CRC as before.

zt_tlowmemblock* fitnode(zt_tlowmemheap* heap, uint32_t offset) { return at(heap, offset); }

// The order of the index as one number: the size above the offset from the heap start, which
// orders blocks of a heap as their addresses do. One comparison of two such keys decides a
// step, and the step's link is chosen without a branch.
uint64_t fitkey(uint32_t size, uint32_t offset) { return uint64_t{size} << 32 | offset; }
uint64_t fitkeyof(zt_tlowmemheap* heap, uint32_t offset) { return fitkey(fitnode(heap, offset)->size, offset); }

uint32_t fitrank(uint32_t offset)
{
    uint32_t h = offset;
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    return h ^ (h >> 16);
}

// The link of node t down which a search for key goes on.
uint32_t* fitchild(zt_tlowmemheap* heap, uint32_t t, uint64_t key)
{
    zt_tlowmemblock* n = fitnode(heap, t);
    return key < fitkeyof(heap, t) ? &n->fitleft : &n->fitright;
}

// Joins two trees whose blocks all order a before b.
uint32_t fitjoin(zt_tlowmemheap* heap, uint32_t a, uint32_t b)
{
    uint32_t joined = 0;
    uint32_t* link = &joined;
    while (a && b) {
        const bool upper = fitrank(a) > fitrank(b);
        const uint32_t top = upper ? a : b;
        zt_tlowmemblock* n = fitnode(heap, top);
        *link = top;
        link = upper ? &n->fitright : &n->fitleft;
        a = upper ? *link : a;
        b = upper ? b : *link;
    }
    *link = a | b;
    return joined;
}

void indexfree(zt_tlowmemheap* heap, zt_tlowmemblock* block)
{
    const uint32_t offset = offsetin(heap, block);
    const uint32_t rank = fitrank(offset);
    const uint64_t key = fitkey(block->size, offset);
    uint32_t* link = &heap->fitroot;
    while (*link && fitrank(*link) >= rank)
        link = fitchild(heap, *link, key);
    // The subtree found splits into the blocks ordered before the block (its left subtree) and
    // the others (its right subtree).
    uint32_t* before = &block->fitleft;
    uint32_t* after = &block->fitright;
    for (uint32_t t = *link; t;) {
        zt_tlowmemblock* n = fitnode(heap, t);
        const bool lower = fitkeyof(heap, t) < key;
        *(lower ? before : after) = t;
        uint32_t* down = lower ? &n->fitright : &n->fitleft;
        before = lower ? down : before;
        after = lower ? after : down;
        t = *down;
    }
    *before = *after = 0;
    *link = offset;
}

// Removes the block that link points at. The block's own links stay as they were.
void unindexat(zt_tlowmemheap* heap, uint32_t* link)
{
    zt_tlowmemblock* block = fitnode(heap, *link);
    *link = fitjoin(heap, block->fitleft, block->fitright);
}

// Removes the block, whose size and place are still those it was indexed with.
void unindexfree(zt_tlowmemheap* heap, zt_tlowmemblock* block)
{
    const uint32_t offset = offsetin(heap, block);
    const uint64_t key = fitkey(block->size, offset);
    uint32_t* link = &heap->fitroot;
    while (*link && *link != offset)
        link = fitchild(heap, *link, key);
    if (*link)
        unindexat(heap, link);
}

// Where a free block's known fill begins once its start moves up by shift bytes (a split or a
// header moved up): the fill never reaches into its header.
uint32_t cleanafter(const zt_tlowmemblock* block, uint32_t shift)
{
    return block->clean >= shift + ZT_LOWMEM_BLOCKHEADER ? block->clean - shift : ZT_LOWMEM_BLOCKHEADER;
}

// --- heaps -----------------------------------------------------------------------------------

// Index of the heap with start < address < start + size, or -1.
int findheap(const void* address)
{
    uintptr_t a = reinterpret_cast<uintptr_t>(address);
    for (int i = 0; i < ptr_tlowmem.nbheap; i++) {
        uintptr_t start = reinterpret_cast<uintptr_t>(ptr_tlowmem.heaps[i]);
        if (start < a && a < start + ptr_tlowmem.heaps[i]->size)
            return i;
    }
    return -1;
}

void updatemaxused()
{
    uint32_t sum = 0;
    for (int i = 0; i < ptr_tlowmem.nbheap; i++)
        sum += ptr_tlowmem.heaps[i]->highwater;
    if (sum > ptr_tlowmem.maxused)
        ptr_tlowmem.maxused = sum;
}

// --- the unwritten tail ----------------------------------------------------------------------
// A heap is not filled when it is made. Its bytes from one block header past its high-water
// mark on have never been written since: they hold the fill value for every reader by this
// rule alone, and all lie after the clean mark of the heap's last block, which is free. They
// get their fill as the mark reaches them, or just before something reads them.

uint32_t writtenend(const zt_tlowmemheap* heap)
{
    return heap->size - heap->highwater > ZT_LOWMEM_BLOCKHEADER ? heap->highwater + ZT_LOWMEM_BLOCKHEADER : heap->size;
}

// Gives the never written bytes of [from, to) their fill.
void settle(zt_tlowmemheap* heap, uint64_t from, uint64_t to)
{
    const uint32_t written = writtenend(heap);
    if (from < written)
        from = written;
    if (to > heap->size)
        to = heap->size;
    if (from < to)
        fill(bytes(heap) + from, ZT_LOWMEM_FILL, static_cast<uint32_t>(to - from));
}

// Index of the heap that holds a caller's address, or -1. An address that is no block's may
// point into the unwritten tail: the header in front of it gets its fill first, so that the
// checks and reports read it as they always have.
int heapof(const void* address)
{
    const int index = findheap(address);
    if (index >= 0) {
        zt_tlowmemheap* heap = ptr_tlowmem.heaps[index];
        const uint32_t offset = offsetin(heap, address);
        settle(heap, offset > ZT_LOWMEM_BLOCKHEADER ? offset - ZT_LOWMEM_BLOCKHEADER : 0u, offset);
    }
    return index;
}

// Called before the bytes up to end and the header that may follow them are written or handed
// out.
void raisemark(zt_tlowmemheap* heap, uint32_t end)
{
    if (end > heap->highwater) {
        settle(heap, 0, uint64_t{end} + ZT_LOWMEM_BLOCKHEADER);
        heap->highwater = end;
    }
    updatemaxused();
}

// Resizes the heap table to count entries; null when the platform refuses.
bool resizetable(int count)
{
    void* table = zt_driver_memrealloc(ptr_tlowmem.heaps, static_cast<unsigned int>(count * sizeof(zt_tlowmemheap*)));
    if (!table)
        return false;
    ptr_tlowmem.heaps = static_cast<zt_tlowmemheap**>(table);
    return true;
}

void growtable(const char* file, int line)
{
    int count = ptr_tlowmem.nbheap + 1;
    if (!resizetable(count))
        nomemory(file, line, static_cast<uint64_t>(count) * sizeof(zt_tlowmemheap*));
}

// Turns memory of size bytes into a heap with one free block and appends it to the table,
// whose room the caller has made.
zt_tlowmemheap* appendheap(void* memory, uint32_t size, uint32_t flags)
{
    // Both headers are written whole below; the header's worth of bytes above them is the
    // only fill the new heap gets now.
    const uint32_t above = size - ZT_LOWMEM_FIRSTMARK;
    fill(bytes(memory) + ZT_LOWMEM_FIRSTMARK, ZT_LOWMEM_FILL,
         above < ZT_LOWMEM_BLOCKHEADER ? above : ZT_LOWMEM_BLOCKHEADER);
    auto* heap = static_cast<zt_tlowmemheap*>(memory);
    heap->flags = flags;
    heap->size = size;
    heap->highwater = ZT_LOWMEM_FIRSTMARK;
    heap->usedhead = nullptr;
    heap->fitroot = 0;
    ptr_tlowmem.heaps[ptr_tlowmem.nbheap++] = heap;
    ptr_tlowmem.total += size;
    if (ptr_tlowmem.total > ptr_tlowmem.totalmax)
        ptr_tlowmem.totalmax = ptr_tlowmem.total;
    updatemaxused();
    zt_tlowmemblock* block = firstblock(heap);
    block->listprev = block->listnext = block->physprev = block->physnext = nullptr;
    block->size = size - ZT_LOWMEM_HEAPHEADER;
    block->used = 0;
    block->id = ptr_tlowmem.nextid++;
    settag(block, kFile, 0);
    seal(block);
    block->clean = ZT_LOWMEM_BLOCKHEADER;
    heap->freehead = block;
    indexfree(heap, block);
    return heap;
}

// Size of the smallest heap that holds a block of need bytes: what a new heap falls back to.
uint64_t smallestheap(uint32_t need) { return uint64_t{need} + ZT_LOWMEM_HEAPHEADER + ZT_LOWMEM_HEAPSLACK; }

// A platform heap for a request that fits in no heap.
zt_tlowmemheap* newheap(uint32_t need, const char* file, int line)
{
    growtable(file, line);
    uint64_t size = ptr_tlowmem.growsize;
    if (size < static_cast<uint64_t>(need) + ZT_LOWMEM_HEAPHEADER)
        size = need / 2 + static_cast<uint64_t>(need) + ZT_LOWMEM_GROWEXTRA + ZT_LOWMEM_HEAPHEADER;
    void* memory = size <= UINT32_MAX ? zt_driver_memalloc(static_cast<uint32_t>(size)) : nullptr;
    if (!memory) {
        size = smallestheap(need);
        memory = zt_driver_memalloc(static_cast<uint32_t>(size));
        if (!memory)
            nomemory(file, line, size);
    }
    return appendheap(memory, static_cast<uint32_t>(size), 0);
}

// Returns an empty platform heap (never heap 0, never a custom heap) to the platform.
void releaseifempty(int index, const char* file, int line)
{
    zt_tlowmemheap* heap = ptr_tlowmem.heaps[index];
    if (index == 0 || heap->usedhead || (heap->flags & ZT_LOWMEM_CUSTOM))
        return;
    if (ptr_tlowmem.primary == heap)
        ptr_tlowmem.primary = nullptr;
    ptr_tlowmem.total -= heap->size;
    zt_driver_memdealloc(heap);
    ptr_tlowmem.nbheap--;
    for (int i = index; i < ptr_tlowmem.nbheap; i++)
        ptr_tlowmem.heaps[i] = ptr_tlowmem.heaps[i + 1];
    if (!resizetable(ptr_tlowmem.nbheap))
        nomemory(file, line);
}

// --- lists -----------------------------------------------------------------------------------

void linkphys(zt_tlowmemblock* block, zt_tlowmemblock* next)
{
    setphysnext(block, next);
    if (next)
        setphysprev(next, block);
}

// Points the list neighbours of block (or the list head) at block, after it moved or took the
// place of another block.
void repoint(zt_tlowmemblock*& head, zt_tlowmemblock* block)
{
    if (block->listprev)
        setlistnext(block->listprev, block);
    else
        head = block;
    if (block->listnext)
        setlistprev(block->listnext, block);
}

void unlink(zt_tlowmemblock*& head, zt_tlowmemblock* block)
{
    if (block->listprev)
        setlistnext(block->listprev, block->listnext);
    else
        head = block->listnext;
    if (block->listnext)
        setlistprev(block->listnext, block->listprev);
}

// The free block in front of block in address order: searched outwards along the physical
// links, alternately upwards and downwards. The caller knows a free block lies below.
zt_tlowmemblock* freepredecessor(zt_tlowmemblock* block)
{
    zt_tlowmemblock* up = block->physnext;
    zt_tlowmemblock* down = block->physprev;
    for (;;) {
        if (up) {
            if (!up->used)
                return up->listprev;
            up = up->physnext;
        }
        if (down) {
            if (!down->used)
                return down;
            down = down->physprev;
        }
    }
}

// Block absorbs above, the free block that starts where it ends; neither is in the index. Only
// the fill of above's data stays known: above's header now lies inside block's data.
void absorb(zt_tlowmemblock* block, zt_tlowmemblock* above)
{
    block->clean = block->size + above->clean;
    setsize(block, block->size + above->size);
    linkphys(block, above->physnext);
}

// Merges block with the physically adjacent block above it, which is its list next.
void mergenext(zt_tlowmemheap* heap, zt_tlowmemblock* block)
{
    zt_tlowmemblock* next = block->listnext;
    unindexfree(heap, next);
    absorb(block, next);
    setlistnext(block, next->listnext);
    if (block->listnext)
        setlistprev(block->listnext, block);
}

// Puts a block whose used flag is already clear into the free list and the index, merging it
// with free neighbours. Its clean mark tells what of its data holds the fill value.
void insertfree(zt_tlowmemheap* heap, zt_tlowmemblock* block, const char* file, int line)
{
    setlistprev(block, nullptr);
    setlistnext(block, nullptr);
    zt_tlowmemblock* head = heap->freehead;
    if (head) {
        check(head, file, line);
        check(head->listnext, file, line);
    }
    if (!head || head > block) {
        setlistnext(block, head);
        if (head)
            setlistprev(head, block);
        heap->freehead = block;
    } else {
        zt_tlowmemblock* pred = freepredecessor(block);
        if (endof(pred) == block) {
            unindexfree(heap, pred);
            absorb(pred, block);
            block = pred;
        } else {
            setlistprev(block, pred);
            setlistnext(block, pred->listnext);
            repoint(heap->freehead, block);
        }
    }
    if (block->listnext && endof(block) == block->listnext)
        mergenext(heap, block);
    indexfree(heap, block);
}

// Walks the heap's used list (checking each header) for block.
bool inusedlist(zt_tlowmemheap* heap, zt_tlowmemblock* block, const char* file, int line)
{
    for (zt_tlowmemblock* b = heap->usedhead; b; b = b->listnext) {
        check(b, file, line);
        if (b == block)
            return true;
    }
    return false;
}

// --- allocation ------------------------------------------------------------------------------

// Block size of a request: data plus header, rounded to the alignment.
uint64_t blocksize(uint64_t size)
{
    return (size + ZT_LOWMEM_BLOCKHEADER + ZT_LOWMEM_ALIGN - 1) & ~uint64_t(ZT_LOWMEM_ALIGN - 1);
}

// The block size of a request. Requests too large for any heap are fatal here rather than
// wrapping around to a small block.
uint32_t needof(uint64_t size, const char* file, int line)
{
    uint64_t need = blocksize(size);
    if (need > MAXNEED)
        nomemory(file, line, size);
    return static_cast<uint32_t>(need);
}

// Whether the platform gives size bytes now: they are taken and given straight back.
bool platformgives(uint64_t size)
{
    void* memory = size <= UINT32_MAX ? zt_driver_memalloc(static_cast<uint32_t>(size)) : nullptr;
    if (memory)
        zt_driver_memdealloc(memory);
    return memory != nullptr;
}

void* platformalloc(unsigned int size, const char* file, int line)
{
    if (size == 0)
        return nullptr;
    void* memory = zt_driver_memalloc(size);
    if (!memory)
        nomemory(file, line, size);
    fill(memory, ZT_LOWMEM_FILL, size);
    return memory;
}

// Smallest free block of the heap that holds need bytes; the lowest address wins a tie: the
// leftmost block of the index that is large enough. The answer is the link that points at it,
// from which the block is taken out of the index without a second search.
uint32_t* bestfit(zt_tlowmemheap* heap, uint32_t need)
{
    uint32_t* best = nullptr;
    for (uint32_t* link = &heap->fitroot; *link;) {
        zt_tlowmemblock* n = fitnode(heap, *link);
        const bool fits = n->size >= need;
        best = fits ? link : best;
        link = fits ? &n->fitleft : &n->fitright;
    }
    return best;
}

uint32_t* findfit(uint32_t need, zt_tlowmemheap** found)
{
    zt_tlowmemheap* primary = ptr_tlowmem.primary;
    if (primary) {
        *found = primary;
        if (uint32_t* link = bestfit(primary, need))
            return link;
    }
    for (int i = 0; i < ptr_tlowmem.nbheap; i++) {
        *found = ptr_tlowmem.heaps[i];
        if (*found == primary)
            continue;
        if (uint32_t* link = bestfit(*found, need))
            return link;
    }
    return nullptr;
}

// Takes need bytes from the front of the free block that the index link points at, leaving
// the rest free in its place, or takes the whole block when the rest could not hold more than a
// header.
void takefree(zt_tlowmemheap* heap, uint32_t* link, uint32_t need, const char* file, int line)
{
    zt_tlowmemblock* found = fitnode(heap, *link);
    unindexat(heap, link);
    const bool whole = found->size <= need + ZT_LOWMEM_BLOCKHEADER;
    raisemark(heap, offsetin(heap, found) + (whole ? found->size : need));
    if (whole) {
        unlink(heap->freehead, found);
        return;
    }
    // The rest starts as a copy of the found header (the same list links, physical next and
    // used flag) with its CRC, and changes from there.
    zt_tlowmemblock* rest = at(found, need);
    std::memcpy(rest, found, offsetof(zt_tlowmemblock, crc) + sizeof(found->crc));
    setphysprev(rest, found);
    setsize(rest, found->size - need);
    setid(rest, ptr_tlowmem.nextid++);
    settag(rest, file, line);
    rest->clean = cleanafter(found, need);
    repoint(heap->freehead, rest);
    if (rest->physnext)
        setphysprev(rest->physnext, rest);
    setphysnext(found, rest);
    setsize(found, need);
    indexfree(heap, rest);
}

void pushused(zt_tlowmemheap* heap, zt_tlowmemblock* block, const char* file, int line)
{
    zt_tlowmemblock* head = heap->usedhead;
    check(head, file, line);
    setused(block, 1);
    setlistprev(block, nullptr);
    setlistnext(block, head);
    if (head)
        setlistprev(head, block);
    heap->usedhead = block;
    setid(block, ptr_tlowmem.nextid++);
    settag(block, file, line);
}

void watch(zt_tlowmemblock* block)
{
    if (ptr_tlowmem.idcallback && block->id == ptr_tlowmem.watchedid)
        ptr_tlowmem.idcallback(block);
}

// --- reallocation ----------------------------------------------------------------------------

void* moveblock(void* address, unsigned int size, const char* file, int line)
{
    uint32_t old = blockof(address)->size - ZT_LOWMEM_BLOCKHEADER;
    void* moved = zt_lowmem_allocdebug(size, file, line);
    copy(address, moved, old < size ? old : size);
    zt_lowmem_deallocdebug(address, file, line);
    return moved;
}

void shrink(zt_tlowmemheap* heap, zt_tlowmemblock* block, uint32_t need, const char* file, int line)
{
    uint32_t d = block->size - need;
    zt_tlowmemblock* next = block->physnext;
    zt_tlowmemblock* rest = at(block, need);
    if (next && !next->used) {
        // The free block above moves down and takes the released bytes. Its whole data is to
        // hold the fill value: only the part in front of its clean mark needs the fill.
        check(next, file, line);
        unindexfree(heap, next);
        zt_dsp_move(next, rest, ZT_LOWMEM_BLOCKHEADER);
        setsize(rest, rest->size + d);
        fill(dataof(rest), ZT_LOWMEM_FILL, rest->clean + d - ZT_LOWMEM_BLOCKHEADER);
        rest->clean = ZT_LOWMEM_BLOCKHEADER;
        linkphys(rest, rest->physnext);
        repoint(heap->freehead, rest);
        setsize(block, need);
        setphysnext(block, rest);
        indexfree(heap, rest);
        return;
    }
    if (d < ZT_LOWMEM_MINBLOCK)
        return;
    rest->listprev = rest->listnext = nullptr;
    rest->physprev = block;
    rest->physnext = next;
    rest->size = d;
    rest->used = 0;
    rest->id = ptr_tlowmem.nextid++;
    settag(rest, file, line);
    seal(rest);
    fill(dataof(rest), ZT_LOWMEM_FILL, d - ZT_LOWMEM_BLOCKHEADER);
    rest->clean = ZT_LOWMEM_BLOCKHEADER;
    if (next)
        setphysprev(next, rest);
    setsize(block, need);
    setphysnext(block, rest);
    insertfree(heap, rest, file, line);
}

// Grows the block into the free block above it; false when that block cannot give enough.
bool grow(zt_tlowmemheap* heap, zt_tlowmemblock* block, uint32_t need, const char* file, int line)
{
    uint32_t g = need - block->size;
    zt_tlowmemblock* next = block->physnext;
    if (!next || next->used || next->size <= g)
        return false;
    check(next, file, line);
    unindexfree(heap, next);
    if (next->size - g >= ZT_LOWMEM_MINBLOCK) {
        // Move the free block's header up first: the fill below covers where it lay.
        zt_tlowmemblock* moved = at(block, need);
        raisemark(heap, offsetin(heap, moved) + ZT_LOWMEM_BLOCKHEADER);
        zt_dsp_move(next, moved, ZT_LOWMEM_BLOCKHEADER);
        fill(next, ZT_LOWMEM_FILL, g);
        setsize(moved, moved->size - g);
        moved->clean = cleanafter(moved, g);
        linkphys(moved, moved->physnext);
        repoint(heap->freehead, moved);
        indexfree(heap, moved);
        setsize(block, need);
        setphysnext(block, moved);
    } else {
        raisemark(heap, offsetin(heap, endof(next)));
        unlink(heap->freehead, next);
        setsize(block, block->size + next->size);
        linkphys(block, next->physnext);
    }
    watch(block);
    return true;
}

// --- statistics ------------------------------------------------------------------------------

struct zt_tlowmemsums
{
    uint32_t free = 0;
    uint32_t largest = 0;
    uint32_t used = 0;
    int nbused = 0;
    int nbfree = 0;
};

// Full check in debug mode 2 before a query.
void startquery()
{
    if (exhaustive())
        zt_lowmem_checkalldebug(kFile, __LINE__);
}

void addsums(zt_tlowmemheap* heap, zt_tlowmemsums& sums)
{
    for (zt_tlowmemblock* b = heap->freehead; b; b = b->listnext) {
        check(b, kFile, __LINE__);
        sums.free += b->size;
        if (b->size > sums.largest)
            sums.largest = b->size;
        sums.nbfree++;
    }
    for (zt_tlowmemblock* b = heap->usedhead; b; b = b->listnext) {
        check(b, kFile, __LINE__);
        sums.used += b->size + ZT_LOWMEM_BLOCKHEADER;
        sums.nbused++;
    }
}

zt_tlowmemsums allsums()
{
    zt_tlowmemsums sums;
    startquery();
    for (int i = 0; i < ptr_tlowmem.nbheap; i++)
        addsums(ptr_tlowmem.heaps[i], sums);
    return sums;
}

bool validheap(int index) { return index >= 0 && index < ptr_tlowmem.nbheap; }

zt_tlowmemsums heapsums(int index)
{
    zt_tlowmemsums sums;
    startquery();
    addsums(ptr_tlowmem.heaps[index], sums);
    return sums;
}

uint32_t databytes(uint32_t size) { return size > ZT_LOWMEM_BLOCKHEADER ? size - ZT_LOWMEM_BLOCKHEADER : 0; }

// The used block of that enumeration index, or null.
zt_tlowmemblock* usedblock(int index)
{
    if (!ptr_tlowmem.total || index < 0)
        return nullptr;
    startquery();
    for (int i = 0; i < ptr_tlowmem.nbheap; i++)
        for (zt_tlowmemblock* b = ptr_tlowmem.heaps[i]->usedhead; b; b = b->listnext) {
            check(b, kFile, __LINE__);
            if (index-- == 0)
                return b;
        }
    return nullptr;
}

// The fatal report's lines are red, the colour of the engine's errors, so that a text console
// can show them as errors.
constexpr int kReportColour = 0xF800;

void printvalue(const char* label, uint32_t value, int colour = 0)
{
    char text[512];
    zt_str_copy(text, label);
    zt_str_appendlongdec(text, value);
    zt_winbox_printcolorconsol(text, colour);
}

void printcrashline(zt_tlowmemblock* block)
{
    char text[512];
    zt_str_copy(text, "Crash address:");
    zt_str_appendlonghex(text, static_cast<int64_t>(reinterpret_cast<uintptr_t>(block)));
    // Only a header inside a heap is read: the address of an unknown block may point anywhere.
    if (block && findheap(block) >= 0) {
        block->file[sizeof(block->file) - 1] = 0;
        zt_str_append(text, " Block id:");
        zt_str_appendlongdec(text, block->id);
        zt_str_append(text, " File:");
        zt_str_append(text, block->file);
        zt_str_append(text, " Line:");
        zt_str_appenddec(text, block->line);
    }
    zt_winbox_printdirectconsol(text, kReportColour);
    zt_driver_messagebox(text);
}

void printdirectvalue(const char* label, uint32_t value)
{
    char text[512];
    zt_str_copy(text, label);
    zt_str_appendlongdec(text, value);
    zt_winbox_printdirectconsol(text, kReportColour);
}
} // namespace

// --- life cycle ------------------------------------------------------------------------------

void zt_lowmem_init(unsigned int size)
{
    ptr_tlowmem = zt_tlowmem{};
    if (size == 0)
        return;
    // A heap holds at least its header and the header of its one free block.
    if (size < ZT_LOWMEM_FIRSTMARK)
        size = ZT_LOWMEM_FIRSTMARK;
    void* memory = zt_driver_memalloc(size);
    while (!memory && size - size / 8 > 1024) {
        size -= size / 8;
        memory = zt_driver_memalloc(size);
    }
    if (!memory)
        nomemory(kFile, __LINE__);
    ptr_tlowmem.growsize = size;
    if (!resizetable(1))
        nomemory(kFile, __LINE__);
    appendheap(memory, size, 0);
    zt_mem_install();
}

void zt_lowmem_reset()
{
    zt_mem_uninstall();
    for (int i = 0; i < ptr_tlowmem.nbheap; i++)
        if (!(ptr_tlowmem.heaps[i]->flags & ZT_LOWMEM_CUSTOM))
            zt_driver_memdealloc(ptr_tlowmem.heaps[i]);
    if (ptr_tlowmem.heaps)
        zt_driver_memdealloc(ptr_tlowmem.heaps);
    ptr_tlowmem = zt_tlowmem{};
}

void zt_lowmem_addcustomheap(void* memory, unsigned int size)
{
    if (!ptr_tlowmem.total || !memory || size == 0)
        return;
    // The heap starts at the first aligned byte so that block data stays aligned; memory too
    // small for a heap header and one block header is left alone.
    uint32_t skip = static_cast<uint32_t>(-reinterpret_cast<uintptr_t>(memory) & (ZT_LOWMEM_ALIGN - 1));
    if (size < skip || size - skip < ZT_LOWMEM_FIRSTMARK)
        return;
    growtable(kFile, __LINE__);
    appendheap(bytes(memory) + skip, size - skip, ZT_LOWMEM_CUSTOM);
}

zt_tlowmemheap* zt_lowmem_getprimaryheap() { return ptr_tlowmem.primary; }

void zt_lowmem_setprimaryheap(zt_tlowmemheap* heap)
{
    ptr_tlowmem.primary = heap;
    if (!ptr_tlowmem.total)
        zt_lowmem_error("Error found in zt_lowmem_setprimaryheap(), heap not initialized", nullptr);
    if (!heap)
        return;
    for (int i = 0; i < ptr_tlowmem.nbheap; i++)
        if (ptr_tlowmem.heaps[i] == heap)
            return;
    zt_lowmem_error("Error found in zt_lowmem_setprimaryheap(), unknow heap used", nullptr);
}

void zt_lowmem_setidcallback(zt_lowmem_idcallback callback, unsigned int id)
{
    if (!ptr_tlowmem.total)
        return;
    ptr_tlowmem.idcallback = callback;
    ptr_tlowmem.watchedid = id;
}

void zt_lowmem_setcrccallback(zt_lowmem_errorcallback callback) { ptr_tlowmem.errorcallback = callback; }

// --- allocation entry points -----------------------------------------------------------------

namespace {
// A used block of size bytes, its data not yet filled; null for size 0. clean receives the
// offset in its data from which its bytes hold the debug fill already (the free block's clean
// mark), up to the data's end.
zt_tlowmemblock* takeblock(unsigned int size, const char* file, int line, uint32_t* clean)
{
    if (exhaustive())
        zt_lowmem_checkalldebug(file, line);
    if (size == 0)
        return nullptr;
    uint32_t need = needof(size, file, line);
    zt_tlowmemheap* heap = nullptr;
    uint32_t* link = findfit(need, &heap);
    if (!link) {
        heap = newheap(need, file, line);
        link = &heap->fitroot;
    }
    zt_tlowmemblock* block = fitnode(heap, *link);
    check(block, file, line);
    const uint32_t mark = block->clean;
    takefree(heap, link, need, file, line);
    pushused(heap, block, file, line);
    watch(block);
    *clean = (mark < block->size ? mark : block->size) - ZT_LOWMEM_BLOCKHEADER;
    return block;
}

// In debug modes the data of a new block from byte `from` on holds the debug fill: the bytes up
// to its clean offset get it, those after hold it already.
void filldebug(zt_tlowmemblock* block, uint32_t from, uint32_t clean)
{
    if (checking() && from < clean)
        fill(dataof(block) + from, ZT_LOWMEM_FILL, clean - from);
}
} // namespace

void* zt_lowmem_allocdebug(unsigned int size, const char* file, int line)
{
    if (!ptr_tlowmem.total)
        return platformalloc(size, file, line);
    uint32_t clean = 0;
    zt_tlowmemblock* block = takeblock(size, file, line, &clean);
    if (!block)
        return nullptr;
    filldebug(block, 0, clean);
    return dataof(block);
}

// The allocation's own road: a free block of a heap (the primary first), else a new platform
// heap, of which the smallest that holds the block is asked for.
bool zt_lowmem_canalloc(int64_t size)
{
    if (size <= 0)
        return size == 0;
    if (!ptr_tlowmem.total)
        return platformgives(static_cast<uint64_t>(size));
    const uint64_t need = blocksize(static_cast<uint64_t>(size));
    if (need > MAXNEED)
        return false;
    zt_tlowmemheap* heap = nullptr;
    const auto block = static_cast<uint32_t>(need);
    return findfit(block, &heap) != nullptr || platformgives(smallestheap(block));
}

// A free block that holds the whole series serves each request in turn: a request that takes
// from it leaves the rest of the series room. Else the platform must give, in one piece, the
// largest heaps the requests could add: the default size, or half as much again as the request
// and the growth margin.
bool zt_lowmem_canallocseries(int64_t total, int count)
{
    if (total < 0 || count < 0)
        return false;
    if (total == 0 || count == 0)
        return total == 0;
    const uint64_t need = static_cast<uint64_t>(total) + uint64_t(count) * (ZT_LOWMEM_BLOCKHEADER + ZT_LOWMEM_ALIGN);
    if (!ptr_tlowmem.total)
        return platformgives(need);
    if (need > MAXNEED)
        return false;
    zt_tlowmemheap* heap = nullptr;
    if (findfit(static_cast<uint32_t>(need), &heap) != nullptr)
        return true;
    const uint64_t perheap =
        uint64_t{ptr_tlowmem.growsize} + ZT_LOWMEM_GROWEXTRA + ZT_LOWMEM_HEAPHEADER + ZT_LOWMEM_HEAPSLACK;
    return platformgives(need + need / 2 + uint64_t(count) * perheap);
}

// The debug fill goes only past the zeroed bytes.
void* zt_lowmem_clearallocdebug(unsigned int size, const char* file, int line)
{
    if (!ptr_tlowmem.total) {
        void* memory = platformalloc(size, file, line);
        if (memory)
            fill(memory, 0, size);
        return memory;
    }
    uint32_t clean = 0;
    zt_tlowmemblock* block = takeblock(size, file, line, &clean);
    if (!block)
        return nullptr;
    fill(dataof(block), 0, size);
    filldebug(block, size, clean);
    return dataof(block);
}

void* zt_lowmem_copyallocdebug(const void* source, unsigned int size, const char* file, int line)
{
    void* memory = zt_lowmem_allocdebug(size, file, line);
    if (memory)
        copy(source, memory, size);
    return memory;
}

void* zt_lowmem_allocaligndebug(unsigned int size, int align, const char* file, int line)
{
    if (align < 1)
        return nullptr;
    uint64_t total = uint64_t(size) + uint32_t(align);
    if (total > UINT32_MAX)
        nomemory(file, line, total);
    uint8_t* p = static_cast<uint8_t*>(zt_lowmem_allocdebug(static_cast<uint32_t>(total), file, line));
    if (!p)
        return nullptr;
    // One 0x00 byte, then 0xFF up to the next multiple of align: the aligned free finds the
    // block again by stepping back over the 0xFF bytes.
    *p++ = 0x00;
    while (reinterpret_cast<uintptr_t>(p) % uint32_t(align) != 0)
        *p++ = 0xFF;
    return p;
}

namespace {
// Data address of the block under an aligned allocation.
void* alignedbase(const void* address)
{
    const uint8_t* p = bytes(address) - 1;
    while (*p == 0xFF)
        p--;
    return bytes(p);
}
} // namespace

void zt_lowmem_deallocaligndebug(void* address, const char* file, int line)
{
    if (!address)
        return;
    if (ptr_tlowmem.total && heapof(address) < 0)
        zt_lowmem_error("Could not deallocate unknow block!", static_cast<zt_tlowmemblock*>(address));
    zt_lowmem_deallocdebug(alignedbase(address), file, line);
}

void zt_lowmem_deallocdebug(void* address, const char* file, int line)
{
    if (!ptr_tlowmem.total) {
        zt_driver_memdealloc(address);
        return;
    }
    if (exhaustive())
        zt_lowmem_checkalldebug(file, line);
    if (!address)
        return;
    int index = heapof(address);
    if (index < 0)
        unknownblock("Could not deallocate unknow block: ", address);
    zt_tlowmemheap* heap = ptr_tlowmem.heaps[index];
    zt_tlowmemblock* block = blockof(address);
    if (exhaustive() && !inusedlist(heap, block, file, line))
        unknownblock("Could not deallocate unknow block: ", block);
    if (checking()) {
        // The header is checked before its size is trusted for the fill.
        verify(block, file, line);
        check(block->listprev, file, line);
        check(block->listnext, file, line);
        fill(address, ZT_LOWMEM_FILL, block->size - ZT_LOWMEM_BLOCKHEADER);
    }
    unlink(heap->usedhead, block);
    setused(block, 0);
    // In debug modes 1 and 2 the data was just filled.
    block->clean = checking() ? ZT_LOWMEM_BLOCKHEADER : block->size;
    insertfree(heap, block, file, line);
    releaseifempty(index, file, line);
}

void* zt_lowmem_reallocdebug(void* address, unsigned int size, const char* file, int line)
{
    if (!ptr_tlowmem.total) {
        void* memory = zt_driver_memrealloc(address, size);
        if (size != 0 && !memory)
            nomemory(file, line);
        return memory;
    }
    if (size == 0) {
        zt_lowmem_deallocdebug(address, file, line);
        return nullptr;
    }
    if (!address)
        return zt_lowmem_allocdebug(size, file, line);
    if (exhaustive())
        zt_lowmem_checkalldebug(file, line);
    int index = heapof(address);
    if (index < 0)
        unknownblock("Could not reallocate unknow block: ", address);
    if (ptr_tmem.flags & ZT_MEM_NOFREELIST)
        return moveblock(address, size, file, line);
    zt_tlowmemheap* heap = ptr_tlowmem.heaps[index];
    zt_tlowmemblock* block = blockof(address);
    uint32_t need = needof(size, file, line);
    if (exhaustive() && !inusedlist(heap, block, file, line))
        unknownblock("Could not reallocate unknow block: ", address);
    check(block, file, line);
    if (need == block->size)
        return address;
    if (need < block->size) {
        shrink(heap, block, need, file, line);
        return address;
    }
    if (grow(heap, block, need, file, line))
        return address;
    return moveblock(address, size, file, line);
}

unsigned int zt_lowmem_getsize(const void* address)
{
    if (!address || !ptr_tlowmem.total)
        return 0;
    if (checking() && heapof(address) < 0)
        return 0;
    return blockof(address)->size - ZT_LOWMEM_BLOCKHEADER;
}

unsigned int zt_lowmem_getsizealign(const void* address)
{
    if (!address || !ptr_tlowmem.total)
        return 0;
    if (checking() && heapof(address) < 0)
        return 0;
    return zt_lowmem_getsize(alignedbase(address));
}

void zt_lowmem_checkalldebug(const char* file, int line)
{
    for (int i = 0; i < ptr_tlowmem.nbheap; i++) {
        for (zt_tlowmemblock* b = ptr_tlowmem.heaps[i]->freehead; b; b = b->listnext)
            verify(b, file, line);
        for (zt_tlowmemblock* b = ptr_tlowmem.heaps[i]->usedhead; b; b = b->listnext)
            verify(b, file, line);
    }
}

void zt_lowmem_error(const char* message, zt_tlowmemblock* block)
{
    zt_sys_setfatalreport();
    if (ptr_tlowmem.errorcallback) {
        ptr_tlowmem.errorcallback(message, block);
        zt_driver_fatalexit();
    }
    zt_winbox_printdirectconsol("Quindral Zt memory manager error:", kReportColour);
    zt_winbox_printdirectconsol(message, kReportColour);
    printcrashline(block);
    zt_winbox_printdirectconsol("Memory status:", kReportColour);
    printvalue("Heap:    ", static_cast<uint32_t>(ptr_tlowmem.nbheap), kReportColour);
    printdirectvalue("Total: ", ptr_tlowmem.total);
    printdirectvalue("Max used: ", ptr_tlowmem.maxused);
    if (zt_driver_isconsolemode() == 0) {
        zt_winbox_printdirectconsol("Click to quit program...", kReportColour);
        zt_console_directconsol();
    }
    zt_driver_fatalexit();
}

// --- statistics ------------------------------------------------------------------------------

int zt_lowmem_getnbheap() { return ptr_tlowmem.nbheap; }
zt_tlowmemheap* zt_lowmem_getheap(int index) { return validheap(index) ? ptr_tlowmem.heaps[index] : nullptr; }
unsigned int zt_lowmem_gettotal() { return ptr_tlowmem.total ? ptr_tlowmem.total : ZT_LOWMEM_NOTINIT; }
unsigned int zt_lowmem_gettotalmax() { return ptr_tlowmem.total ? ptr_tlowmem.totalmax : ZT_LOWMEM_NOTINIT; }
unsigned int zt_lowmem_getmaxused() { return ptr_tlowmem.maxused; }
unsigned int zt_lowmem_getfree() { return ptr_tlowmem.total ? allsums().free : ZT_LOWMEM_NOTINIT; }
unsigned int zt_lowmem_getlargest() { return ptr_tlowmem.total ? databytes(allsums().largest) : ZT_LOWMEM_NOTINIT; }
unsigned int zt_lowmem_getused() { return ptr_tlowmem.total ? allsums().used : 0; }
int zt_lowmem_getnbusedblock() { return ptr_tlowmem.total ? allsums().nbused : 0; }
int zt_lowmem_getnbfreeblock() { return ptr_tlowmem.total ? allsums().nbfree : 0; }

unsigned int zt_lowmem_getheapmaxused(int index) { return validheap(index) ? ptr_tlowmem.heaps[index]->highwater : 0; }

unsigned int zt_lowmem_getheapfree(int index)
{
    if (!ptr_tlowmem.total)
        return ZT_LOWMEM_NOTINIT;
    return validheap(index) ? heapsums(index).free : 0;
}

unsigned int zt_lowmem_getheaplargest(int index)
{
    if (!ptr_tlowmem.total)
        return ZT_LOWMEM_NOTINIT;
    return validheap(index) ? databytes(heapsums(index).largest) : 0;
}

unsigned int zt_lowmem_getheapused(int index) { return validheap(index) ? heapsums(index).used : 0; }
int zt_lowmem_getheapnbusedblock(int index) { return validheap(index) ? heapsums(index).nbused : 0; }
int zt_lowmem_getheapnbfreeblock(int index) { return validheap(index) ? heapsums(index).nbfree : 0; }

// --- enumeration -----------------------------------------------------------------------------

void* zt_lowmem_getblock(int index)
{
    zt_tlowmemblock* block = usedblock(index);
    return block ? dataof(block) : nullptr;
}

unsigned int zt_lowmem_getblocksize(int index)
{
    zt_tlowmemblock* block = usedblock(index);
    return block ? block->size : 0;
}

int zt_lowmem_getblockid(int index)
{
    zt_tlowmemblock* block = usedblock(index);
    return block ? static_cast<int>(block->id) : -1;
}

char* zt_lowmem_getblockfile(int index)
{
    zt_tlowmemblock* block = usedblock(index);
    return block ? block->file : nullptr;
}

int zt_lowmem_getblockline(int index)
{
    zt_tlowmemblock* block = usedblock(index);
    return block ? block->line : 0;
}

int zt_lowmem_getfile(char* destination, int index)
{
    if (!ptr_tlowmem.total) {
        zt_str_clear(destination);
        return -1;
    }
    zt_tlowmemblock* block = usedblock(index);
    if (!block)
        return -1;
    zt_str_copy(destination, block->file);
    return 0;
}

int zt_lowmem_getline(int index)
{
    zt_tlowmemblock* block = usedblock(index);
    return block ? block->line : -1;
}

// --- reports ---------------------------------------------------------------------------------

void zt_lowmem_printblock(unsigned int minimumsize)
{
    if (!ptr_tlowmem.total)
        return;
    startquery();
    zt_winbox_printconsol("");
    zt_winbox_printconsol("Quindral Zt memory manager used blocks:");
    int index = 0;
    for (int i = 0; i < ptr_tlowmem.nbheap; i++)
        for (zt_tlowmemblock* b = ptr_tlowmem.heaps[i]->usedhead; b; b = b->listnext, index++) {
            check(b, kFile, __LINE__);
            if (b->size < minimumsize)
                continue;
            char text[512];
            zt_str_copy(text, "Block number:");
            zt_str_appenddec(text, index);
            zt_str_append(text, " id:");
            zt_str_appendlongdec(text, b->id);
            zt_str_append(text, " size:");
            zt_str_appendlongdec(text, b->size);
            zt_str_append(text, " file:");
            zt_str_append(text, b->file);
            zt_str_append(text, " line:");
            zt_str_appenddec(text, b->line);
            zt_winbox_printconsol(text);
        }
}

void zt_lowmem_printstatus()
{
    uint32_t total = zt_lowmem_gettotal();
    uint32_t free = zt_lowmem_getfree();
    zt_winbox_printconsol("");
    zt_winbox_printconsol("Memory status");
    zt_winbox_printconsol("-------------");
    printvalue("Nbheap:      ", static_cast<uint32_t>(zt_lowmem_getnbheap()));
    printvalue("Total:       ", total);
    printvalue("Current:     ", total - free);
    printvalue("Max used:    ", zt_lowmem_getmaxused());
    printvalue("Free:        ", free);
    printvalue("Largest:     ", zt_lowmem_getlargest());
    printvalue("Used blocks: ", static_cast<uint32_t>(zt_lowmem_getnbusedblock()));
    printvalue("Free blocks: ", static_cast<uint32_t>(zt_lowmem_getnbfreeblock()));
}

namespace {
zt_plug<zt_tlowmemgraph> g_graph("zt_lowmem_setgraph");

// The heap graph's walk over the heaps in table order, one running offset across them. Column
// c covers the offsets from c * percolumn on; it is drawn, in the colour of the heap that holds
// the first byte of the next column, once the walk reaches that byte. The last column of the
// walk is not drawn.
struct graphwalk
{
    const zt_tlowmemgraph* graph;
    uint32_t percolumn;
    uint32_t column = 0;
    uint32_t count = 0;

    void reach(uint32_t offset, int heap)
    {
        for (; column < offset / percolumn; column++, count = 0)
            graph->column(static_cast<int>(column), count, percolumn, heap);
    }

    // Counts the bytes [from, to) of the heap, as running offsets, column by column.
    void add(uint32_t from, uint32_t to, int heap)
    {
        while (from < to) {
            reach(from, heap);
            const uint64_t next = (uint64_t{column} + 1) * percolumn;
            const uint32_t end = next < to ? static_cast<uint32_t>(next) : to;
            count += end - from;
            from = end;
        }
    }
};

// A column counts the bytes in use as the allocator's records place them, not what the bytes
// hold: headers, and the data of freed blocks that absorbed a neighbour's header, hold host
// addresses, which would make the graph of one run differ from the next. In use are the heap
// header, every block header and the data of used blocks; the data of free blocks, and with it
// the never written tail, is free whatever it still holds.
void graphheap(graphwalk& walk, uint32_t base, int index)
{
    zt_tlowmemheap* heap = ptr_tlowmem.heaps[index];
    walk.add(base, base + ZT_LOWMEM_HEAPHEADER, index);
    for (zt_tlowmemblock* b = firstblock(heap); b; b = b->physnext) {
        check(b, kFile, __LINE__);
        const uint32_t start = base + offsetin(heap, b);
        walk.add(start, start + (b->used ? b->size : ZT_LOWMEM_BLOCKHEADER), index);
    }
    walk.reach(base + heap->size - 1, index);
}
} // namespace

void zt_lowmem_setgraph(const zt_tlowmemgraph* graph) { g_graph.settable(graph); }

// The heaps in columns of total / width bytes, each as high as its share of bytes in use.
void zt_lowmem_drawheap()
{
    if (ptr_tlowmem.total == 0)
        return;
    if (exhaustive())
        zt_lowmem_checkalldebug(kFile, __LINE__);
    const zt_tlowmemgraph* graph = g_graph.get();
    if (graph == nullptr)
        return;
    graph->frame();
    const int width = graph->width();
    graphwalk walk{graph, width > 0 ? ptr_tlowmem.total / static_cast<uint32_t>(width) : 0};
    if (walk.percolumn == 0)
        return;
    uint32_t base = 0;
    for (int heap = 0; heap < ptr_tlowmem.nbheap; heap++) {
        graphheap(walk, base, heap);
        base += ptr_tlowmem.heaps[heap]->size;
    }
}

void zt_lowmem_getvalidaddress(const void* address, int* offset, int* length)
{
    if (exhaustive())
        zt_lowmem_checkalldebug(kFile, __LINE__);
    int index = ptr_tlowmem.total && address ? findheap(address) : -1;
    if (index < 0) {
        *offset = *length = 0;
        return;
    }
    // A window never starts below the address nor reaches past the heap's size.
    int64_t size = ptr_tlowmem.heaps[index]->size;
    int64_t off = *offset < 0 ? 0 : *offset;
    int64_t len = *length < 0 ? 0 : *length;
    if (off > size)
        off = size;
    if (off + len > size)
        len = size - off;
    *offset = static_cast<int>(off);
    *length = static_cast<int>(len);
    // The caller reads the window next.
    const uint64_t start = offsetin(ptr_tlowmem.heaps[index], address) + static_cast<uint64_t>(off);
    settle(ptr_tlowmem.heaps[index], start, start + static_cast<uint64_t>(len));
}
