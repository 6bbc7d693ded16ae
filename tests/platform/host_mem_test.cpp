#include "engine/platform/wii/host/host_mem.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// An aligned allocation leaves a gap in front of its block; freeing the block gives the gap back
// too, so a heap carved into aligned blocks and emptied again is whole.
TEST(HostMem, AlignedBlocksGiveTheirWholeRangeBack)
{
    alignas(16) static unsigned char arena[65536];
    host_mem_heap* heap = host_mem_createexpheap(arena, sizeof arena);
    const size_t whole = host_mem_getfreesize(heap);
    std::vector<void*> blocks;
    for (int i = 0; i < 8; i++) {
        void* block = host_mem_allocfromexpheap(heap, 100, 256);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 256, 0u);
        blocks.push_back(block);
    }
    for (void* block : blocks)
        host_mem_freetoexpheap(heap, block);
    EXPECT_EQ(host_mem_getfreesize(heap), whole);
    EXPECT_EQ(host_mem_getallocatablesize(heap, 16), whole);
    host_mem_destroyexpheap(heap);
}

} // namespace
