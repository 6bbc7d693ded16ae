/*
 * Checks the engine allocator's heaps against their own records and gives tests a fixture that
 * starts on a fresh allocator. zt_lowmem_walk hands the heaps to walkheap, which goes through the
 * physical chain first: that proves the headers sound and counts used and free blocks, and the
 * free list, index and used list are then measured against those counts. The first broken rule
 * ends the walk and comes back as a failure naming the place. Allocator reports reach g_error and
 * g_errorblock through recorderror, and start clears them.
 */
#include "tests/support/zt_lowmem_walker.hpp"

#include "engine/core/zt_dsp.hpp"
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/platform/wii/host/host_mem.hpp"
#include "engine/platform/wii/host/host_os.hpp"
#include "engine/platform/wii/lqd2_wii.hpp"
#include "engine/shell/zt_quindral.hpp"
#include "tests/support/zt_testenv.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {
using ::testing::AssertionFailure;
using ::testing::AssertionResult;
using ::testing::AssertionSuccess;

// Drops const so that one helper serves all the offset arithmetic, which must count bytes and not
// whole records.
uint8_t* bytes(const void* p) { return static_cast<uint8_t*>(const_cast<void*>(p)); }

std::string g_error;
zt_tlowmemblock* g_errorblock = nullptr;

// start hands this to the allocator as its report callback; a second report overwrites the first.
void recorderror(const char* message, zt_tlowmemblock* block)
{
    g_error = message;
    g_errorblock = block;
}

void capture(int stream, const char* text)
{
    auto& out = zt_testcapture();
    (stream == 2 ? out.messagebox : out.console).push_back(text);
}

// True when all n bytes hold the debug fill value.
bool filled(const uint8_t* p, uint32_t n)
{
    // Comparing in pieces of 4096 avoids a byte loop: for n = 5000 the pieces are 4096 and 904. A
    // range of 0 bytes counts as filled.
    static const std::vector<uint8_t> fill(4096, ZT_LOWMEM_FILL);
    for (uint32_t done = 0; done < n; done += static_cast<uint32_t>(fill.size())) {
        uint32_t part = std::min<uint32_t>(n - done, static_cast<uint32_t>(fill.size()));
        if (std::memcmp(p + done, fill.data(), part) != 0)
            return false;
    }
    return true;
}

// Taken by walktiles; the list and index walks use these as the exact lengths they must find.
struct HeapCount
{
    int nbused = 0;
    int nbfree = 0;
};

// Walks the physical chain of one heap.
AssertionResult walktiles(zt_tlowmemheap* heap, HeapCount& count)
{
    uint8_t* end = bytes(heap) + heap->size;
    uint8_t* written = zt_lowmem_unwritten(heap);
    zt_tlowmemblock* prev = nullptr;
    auto* b = reinterpret_cast<zt_tlowmemblock*>(bytes(heap) + ZT_LOWMEM_HEAPHEADER);
    for (; b; prev = b, b = b->physnext) {
        auto fail = [&](const char* what) {
            return AssertionFailure() << "block at heap offset " << (bytes(b) - bytes(heap)) << " size " << b->size
                                      << ": " << what;
        };
        // The header's own bounds come first, so that b->size is read only inside the heap. With a
        // size of at least one header, and the next block required to start at this one's end, the
        // walk moves strictly upward and cannot loop.
        if (bytes(b) + ZT_LOWMEM_BLOCKHEADER > end || bytes(b) + b->size > end || b->size < ZT_LOWMEM_BLOCKHEADER)
            return fail("outside the heap");
        if (zt_dsp_getcrc(b, ZT_LOWMEM_CRCSIZE) != b->crc)
            return fail("bad crc");
        if (b->physprev != prev)
            return fail("physical previous link broken");
        if (b->physnext && bytes(b->physnext) != bytes(b) + b->size)
            return fail("physical next is not at its end");
        if (!b->physnext && bytes(b) + b->size != end)
            return fail("last block does not reach the heap end");
        // The last block is exempt because it takes whatever remains up to the heap's end.
        if (b->physnext && b->size % ZT_LOWMEM_ALIGN != 0)
            return fail("size not a multiple of the alignment");
        if (b->used > 1)
            return fail("used flag neither 0 nor 1");
        if (b->used && bytes(b) + b->size - bytes(heap) > heap->highwater)
            return fail("used block ends above the high-water mark");
        if (!b->used && b->physnext && !b->physnext->used)
            return fail("two adjacent free blocks");
        // clean is an offset from the block's start, header included, so it can't be smaller than
        // the header.
        if (!b->used && (b->clean < ZT_LOWMEM_BLOCKHEADER || b->clean > b->size))
            return fail("clean mark outside the block's data");
        // The fill value is looked for from the clean mark to the block's end, cut off where the
        // unwritten tail begins. For a block at offset 1024 with size 512 and clean 64, and a tail
        // from offset 1280, the 192 bytes from 1088 to 1279 are compared.
        uint8_t* cleanstart = bytes(b) + b->clean;
        if (!b->used && cleanstart < written &&
            !filled(cleanstart, static_cast<uint32_t>(std::min(written, bytes(b) + b->size) - cleanstart)))
            return fail("byte after the clean mark without the fill value");
        // An unwritten tail must lie wholly inside one free last block, at or after its clean
        // mark; otherwise bytes that don't hold the fill value would pass for filled ones.
        if (written < end && !b->physnext && (b->used || cleanstart > written))
            return fail("never written bytes outside the clean part of a free last block");
        (b->used ? count.nbused : count.nbfree)++;
    }
    return AssertionSuccess();
}

AssertionResult walkfree(zt_tlowmemheap* heap, int expected)
{
    int n = 0;
    zt_tlowmemblock* prev = nullptr;
    for (zt_tlowmemblock* b = heap->freehead; b; prev = b, b = b->listnext, n++) {
        // n grows with each entry, so a list that loops back on itself stops here instead of
        // running forever.
        if (n > expected)
            return AssertionFailure() << "free list longer than the free blocks (loop?)";
        if (b->used || b->listprev != prev)
            return AssertionFailure() << "free list entry " << n << " used or badly linked";
        // Strictly rising addresses also rule out a block listed twice, so a matching count at the
        // end means none is missing.
        if (prev && prev >= b)
            return AssertionFailure() << "free list not sorted by address at entry " << n;
    }
    if (n != expected)
        return AssertionFailure() << "free list holds " << n << " of " << expected << " free blocks";
    return AssertionSuccess();
}

// The index of free blocks, in order: every free block once, by (size, address).
AssertionResult walkindex(zt_tlowmemheap* heap, uint32_t t, const zt_tlowmemblock*& prev, int& n, int expected)
{
    // Index links are offsets from the heap's start. 0 can stand for no link because the heap's
    // own header lies there.
    if (!t)
        return AssertionSuccess();
    if (t >= heap->size || n > expected)
        return AssertionFailure() << "index link outside the heap or a loop";
    auto* b = reinterpret_cast<zt_tlowmemblock*>(bytes(heap) + t);
    if (auto r = walkindex(heap, b->fitleft, prev, n, expected); !r)
        return r;
    if (b->used)
        return AssertionFailure() << "used block in the index";
    // Equal sizes fall back to the address, which must rise strictly, so the same block met twice
    // fails too.
    if (prev && (prev->size > b->size || (prev->size == b->size && prev >= b)))
        return AssertionFailure() << "index not ordered by size and address";
    // prev and n are references shared by the whole recursion, so each block is compared with its
    // predecessor in order and not with its parent.
    prev = b;
    n++;
    return walkindex(heap, b->fitright, prev, n, expected);
}

AssertionResult walkused(zt_tlowmemheap* heap, int expected)
{
    int n = 0;
    zt_tlowmemblock* prev = nullptr;
    for (zt_tlowmemblock* b = heap->usedhead; b; prev = b, b = b->listnext, n++) {
        if (n > expected)
            return AssertionFailure() << "used list longer than the used blocks (loop?)";
        if (!b->used || b->listprev != prev)
            return AssertionFailure() << "used list entry " << n << " free or badly linked";
        // Ids must fall strictly from the head on; two equal ids fail as well.
        if (prev && prev->id <= b->id)
            return AssertionFailure() << "used list not newest first at entry " << n;
        // The data behind the header has to be aligned, not the header itself.
        if (reinterpret_cast<uintptr_t>(bytes(b) + ZT_LOWMEM_BLOCKHEADER) % ZT_LOWMEM_ALIGN != 0)
            return AssertionFailure() << "used block data not aligned";
    }
    if (n != expected)
        return AssertionFailure() << "used list holds " << n << " of " << expected << " used blocks";
    return AssertionSuccess();
}

AssertionResult walkheap(zt_tlowmemheap* heap)
{
    if (reinterpret_cast<uintptr_t>(heap) % ZT_LOWMEM_ALIGN != 0)
        return AssertionFailure() << "heap not aligned";
    if (heap->highwater < ZT_LOWMEM_FIRSTMARK || heap->highwater > heap->size)
        return AssertionFailure() << "high-water mark " << heap->highwater << " outside the heap";
    HeapCount count;
    if (auto r = walktiles(heap, count); !r)
        return r;
    if (auto r = walkfree(heap, count.nbfree); !r)
        return r;
    const zt_tlowmemblock* prev = nullptr;
    int indexed = 0;
    if (auto r = walkindex(heap, heap->fitroot, prev, indexed, count.nbfree); !r)
        return r;
    // walkindex refuses surplus entries only, so an index that lacks blocks shows here.
    if (indexed != count.nbfree)
        return AssertionFailure() << "index holds " << indexed << " of " << count.nbfree << " free blocks";
    return walkused(heap, count.nbused);
}
} // namespace

uint8_t* zt_lowmem_unwritten(zt_tlowmemheap* heap)
{
    // The sum is taken in 64 bits so that a mark near the 32-bit maximum can't wrap round to a low
    // offset.
    return bytes(heap) + std::min<uint64_t>(heap->size, uint64_t{heap->highwater} + ZT_LOWMEM_BLOCKHEADER);
}

AssertionResult zt_lowmem_walk()
{
    const zt_tlowmem& s = ptr_tlowmem;
    if (!s.total)
        return s.nbheap == 0 ? AssertionSuccess() : AssertionFailure() << "heaps without a total";
    uint64_t total = 0;
    uint64_t marks = 0;
    // Having no primary heap is allowed; one that is set must turn up in the table.
    bool primaryfound = s.primary == nullptr;
    for (int i = 0; i < s.nbheap; i++) {
        zt_tlowmemheap* heap = s.heaps[i];
        if (auto r = walkheap(heap); !r)
            return r << " (heap " << i << ")";
        total += heap->size;
        marks += heap->highwater;
        primaryfound |= heap == s.primary;
        // Only the first heap and those flagged ZT_LOWMEM_CUSTOM may stay without used blocks.
        if (i > 0 && !heap->usedhead && !(heap->flags & ZT_LOWMEM_CUSTOM))
            return AssertionFailure() << "empty platform heap " << i << " kept";
    }
    if (total != s.total || s.totalmax < s.total)
        return AssertionFailure() << "total " << s.total << " against heap sizes " << total;
    // maxused is a peak, so it may exceed the present sum of the marks but never fall below it.
    if (s.maxused < marks)
        return AssertionFailure() << "max used " << s.maxused << " below the high-water sum " << marks;
    if (!primaryfound)
        return AssertionFailure() << "primary heap not in the table";
    return AssertionSuccess();
}

void ZtLowmemTest::SetUp()
{
    // Saved before start changes the mode, so that TearDown can put it back.
    mSavedMode = zt_sys_getdebugmode();
    host_os_setexitthrows(true);
    host_os_setinputcomes(false);
    // A click that an earlier test made come at every input reading ends here.
    ptr_tlowdriverglobal.inputcallback = nullptr;
    zt_quindral_connect();
    host_os_setsink(capture);
    start(1048576, 1);
}

void ZtLowmemTest::TearDown()
{
    zt_lowmem_reset();
    host_mem_setlimit(0);
    ptr_tmem.flags = 0;
    host_os_setsink(nullptr);
    zt_sys_setdebugmode(mSavedMode);
}

// Tests may call this again for another heap size or mode. The old heaps go before zt_lowmem_init
// makes the new one, and the reports and captured text are cleared last, so that a test sees
// nothing from the start-up.
void ZtLowmemTest::start(unsigned int size, int debugmode)
{
    zt_lowmem_reset();
    host_mem_setlimit(0);
    ptr_tmem.flags = 0;
    zt_lowmem_init(size);
    zt_sys_setdebugmode(debugmode);
    zt_lowmem_setcrccallback(recorderror);
    g_error.clear();
    g_errorblock = nullptr;
    zt_testcapture().clear();
}

const std::string& ZtLowmemTest::lasterror() { return g_error; }
zt_tlowmemblock* ZtLowmemTest::lasterrorblock() { return g_errorblock; }

// Valid only for a data pointer that the allocator gave out, as the header is found by stepping
// back a fixed distance.
zt_tlowmemblock* ZtLowmemTest::header(void* data)
{
    return reinterpret_cast<zt_tlowmemblock*>(bytes(data) - ZT_LOWMEM_BLOCKHEADER);
}
