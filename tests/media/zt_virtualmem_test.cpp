// The range allocator: its worked examples, descriptor limits, source tags, and a seeded walk
// of random allocations and releases checked against the allocator's invariants.
#include "tests/support/zt_testenv.hpp"

#include "engine/core/zt_memarray.hpp"
#include "engine/media/zt_virtualmem.hpp"

#include <random>
#include <set>
#include <vector>

namespace {
using VirtualMem = ZtEngineTest;

// Holds only address and size, so an expected free list can be written as plain numbers, without
// descriptor pointers, ids or tags.
struct blockshape
{
    uintptr_t address;
    int64_t size;
    bool operator==(const blockshape&) const = default;
};

// Follows the next links from the list's head, so the result shows the list's own order as well as
// its blocks.
std::vector<blockshape> freelist(const zt_tvirtualmem* r)
{
    std::vector<blockshape> out;
    for (zt_tvirtualmemblock* b = r->free; b != nullptr; b = b->next)
        out.push_back({b->address, b->size});
    return out;
}

// The invariants: the blocks tile the range in address order without gaps; every block is in
// exactly the list of its state, with working back links; the free list rises; no two free
// blocks touch; the descriptors in use are the blocks.
void check(const zt_tvirtualmem* r)
{
    // A failed insert means a block was met twice, within one list or across both.
    std::set<const zt_tvirtualmemblock*> inlists;
    for (int used = 0; used <= 1; used++) {
        const zt_tvirtualmemblock* previous = nullptr;
        for (zt_tvirtualmemblock* b = used ? r->used : r->free; b != nullptr; b = b->next) {
            ASSERT_EQ(b->used, used);
            ASSERT_EQ(b->previous, previous);
            ASSERT_TRUE(inlists.insert(b).second);
            // Only the free list is held to address order; the used list has its newest block
            // first.
            if (!used && previous != nullptr) {
                ASSERT_LT(previous->address, b->address);
            }
            previous = b;
        }
    }
    // The lists aren't a walk by address, so the start is found as the block with nothing before
    // it. Were there several, the walk would miss some blocks and the count below would differ.
    const zt_tvirtualmemblock* first = nullptr;
    for (const zt_tvirtualmemblock* b : inlists)
        if (b->addressprevious == nullptr)
            first = b;
    // The address where the next block must start. With blocks of 8, 4, 12 and 76 bytes from
    // 0x10000 it goes through 0x10008, 0x1000C and 0x10018 to 0x10064, which is the base plus 100.
    uintptr_t at = r->base;
    size_t count = 0;
    for (const zt_tvirtualmemblock* b = first; b != nullptr; b = b->addressnext, count++) {
        ASSERT_EQ(b->address, at);
        ASSERT_TRUE(b->addressnext == nullptr || b->addressnext->addressprevious == b);
        ASSERT_FALSE(b->used == 0 && b->addressnext != nullptr && b->addressnext->used == 0);
        at += static_cast<uintptr_t>(b->size);
    }
    ASSERT_EQ(at, r->base + static_cast<uintptr_t>(r->total));
    ASSERT_EQ(count, inlists.size());
    ASSERT_EQ(zt_memarray_getnbusedcell(r->descriptors), static_cast<int>(count));
}

TEST_F(VirtualMem, WorkedExamples)
{
    zt_tvirtualmem* r = zt_virtualmem_new(0x10000, 100, 16);
    zt_tvirtualmemblock *a = nullptr, *b = nullptr, *c = nullptr;
    EXPECT_EQ(zt_virtualmem_allocdebug(r, &a, 10, "t", 1), 0x10000u);
    // The request for 10 bytes is rounded up to 12, so the next block starts at 0x1000C.
    EXPECT_EQ(a->size, 12);
    EXPECT_EQ(zt_virtualmem_allocdebug(r, &b, 12, "t", 2), 0x1000Cu);
    EXPECT_EQ(freelist(r), (std::vector<blockshape>{{0x10018, 76}}));
    // Best fit takes the freed 12-byte block, not the larger one, and splits it.
    zt_virtualmem_deallocdebug(r, a, "t", 3);
    EXPECT_EQ(zt_virtualmem_allocdebug(r, &c, 8, "t", 4), 0x10000u);
    EXPECT_EQ(freelist(r), (std::vector<blockshape>{{0x10008, 4}, {0x10018, 76}}));
    check(r);
    // Freeing everything leaves one block over the whole range.
    zt_virtualmem_deallocdebug(r, b, "t", 5);
    // The release of b joined the 4 bytes before it and the 76 after it into 92 at 0x10008; the 8
    // bytes of c complete the 100.
    zt_virtualmem_deallocdebug(r, c, "t", 6);
    // A second release of the same block must change nothing.
    zt_virtualmem_deallocdebug(r, c, "t", 7);
    EXPECT_EQ(freelist(r), (std::vector<blockshape>{{0x10000, 100}}));
    // The highest address handed out, that of b, stays after the releases.
    EXPECT_EQ(r->highest, 0x1000Cu);
    check(r);
    zt_virtualmem_free(r);
}

TEST_F(VirtualMem, LimitsOfSizesAndDescriptors)
{
    EXPECT_EQ(zt_virtualmem_new(0, 0, 4), nullptr);
    EXPECT_EQ(zt_virtualmem_new(0, -8, 4), nullptr);
    EXPECT_EQ(zt_virtualmem_new(0, 100, 0), nullptr);
    // The free block over the whole range takes one of the two descriptors from the start. The
    // base isn't 0, so a result of 0 can only mean failure.
    zt_tvirtualmem* r = zt_virtualmem_new(0x4000, 100, 2);
    zt_tvirtualmemblock *a = nullptr, *b = nullptr;
    EXPECT_EQ(zt_virtualmem_allocdebug(r, &a, 0, "t", 1), 0u);
    EXPECT_EQ(zt_virtualmem_allocdebug(r, &a, -4, "t", 1), 0u);
    EXPECT_EQ(a, nullptr);
    EXPECT_NE(zt_virtualmem_allocdebug(r, &a, 20, "t", 1), 0u);
    // The split of the rest would need a third descriptor.
    EXPECT_EQ(zt_virtualmem_allocdebug(r, &b, 20, "t", 1), 0u);
    EXPECT_EQ(b, nullptr);
    EXPECT_NE(zt_virtualmem_allocdebug(r, &b, 80, "t", 1), 0u) << "an exact fit needs none";
    EXPECT_EQ(zt_virtualmem_allocdebug(r, &b, 4, "t", 1), 0u);
    check(r);
    zt_virtualmem_free(r);
}

TEST_F(VirtualMem, BlocksKeepTheEndOfTheirSourceName)
{
    // With a base of 0 the first block's address equals the failure result, so this test looks at
    // the descriptors and not at the returned addresses.
    zt_tvirtualmem* r = zt_virtualmem_new(0, 64, 4);
    zt_tvirtualmemblock *a = nullptr, *b = nullptr;
    zt_virtualmem_allocdebug(r, &a, 4, "a_rather_long_source_name.cpp", 77);
    zt_virtualmem_allocdebug(r, &b, 4, "zt_soundmixer", 5);
    // The last 15 characters are kept; the 13 of the other name fit whole.
    EXPECT_STREQ(a->source, "source_name.cpp");
    EXPECT_EQ(a->line, 77);
    EXPECT_STREQ(b->source, "zt_soundmixer");
    EXPECT_STREQ(r->free->source, "zt_soundmixer") << "the rest of a split takes the caller's tag";
    EXPECT_EQ(r->used, b) << "newest first";
    EXPECT_LT(a->id, b->id);
    zt_virtualmem_free(r);
}

TEST_F(VirtualMem, RandomWalkKeepsTheInvariants)
{
    std::mt19937 random(1234);
    // 4099 is no multiple of 4, so the range has an odd tail that must survive every split and
    // merge.
    zt_tvirtualmem* r = zt_virtualmem_new(0x100000, 4099, 24);
    std::vector<zt_tvirtualmemblock*> held;
    for (int step = 0; step < 3000; step++) {
        // Two draws in three allocate, so the range fills up and failed requests are part of the
        // walk; those return 0 and aren't held.
        if (held.empty() || random() % 3 != 0) {
            zt_tvirtualmemblock* b = nullptr;
            if (zt_virtualmem_allocdebug(r, &b, 1 + random() % 300, "walk", step) != 0)
                held.push_back(b);
        } else {
            const size_t k = random() % held.size();
            zt_virtualmem_deallocdebug(r, held[k], "walk", step);
            held.erase(held.begin() + static_cast<long>(k));
        }
        check(r);
        // A failed ASSERT in check returns only from check, so the walk has to stop here, naming
        // the step.
        if (HasFatalFailure())
            FAIL() << "step " << step;
    }
    for (zt_tvirtualmemblock* b : held)
        zt_virtualmem_deallocdebug(r, b, "walk", 0);
    EXPECT_EQ(freelist(r), (std::vector<blockshape>{{0x100000, 4099}}));
    zt_virtualmem_free(r);
}
} // namespace
