#include "engine/platform/wii/host/host_mem.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// Blocks whose alignment leaves padding in front of them give the padding back when freed, and
// the heap's bookkeeping stays sound through it (AddressSanitizer watches its records).
TEST(HostMem, AlignedBlocksGiveTheirPaddingBack)
{
    std::vector<unsigned char> arena(4096 + 64);
    host_mem_heap* heap = host_mem_createexpheap(arena.data() + 16, 4096);
    ASSERT_NE(heap, nullptr);
    const size_t whole = host_mem_getfreesize(heap);
    void* small = host_mem_allocfromexpheap(heap, 16, 16);
    void* aligned = host_mem_allocfromexpheap(heap, 100, 256);
    ASSERT_NE(small, nullptr);
    ASSERT_NE(aligned, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(aligned) % 256, 0u);
    EXPECT_EQ(host_mem_getsizeforblock(heap, aligned), 112u);
    host_mem_freetoexpheap(heap, aligned);
    host_mem_freetoexpheap(heap, small);
    EXPECT_EQ(host_mem_getfreesize(heap), whole);
    EXPECT_EQ(host_mem_getallocatablesize(heap, 16), whole);
    host_mem_destroyexpheap(heap);
}
