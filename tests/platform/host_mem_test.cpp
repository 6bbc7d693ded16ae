#include "engine/platform/wii/host/host_mem.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A freed block gives back every byte it took, its alignment gap included, so that a heap
// serves the same requests again and again (the allocator's tests start over on it many times).
TEST(HostMem, FreedBlocksGiveBackAllTheirBytes)
{
    alignas(16) static unsigned char arena[4096 + 8];
    host_mem_heap* heap = host_mem_createexpheap(arena + 8, 4096);
    ASSERT_NE(heap, nullptr);
    const size_t empty = host_mem_getfreesize(heap);
    for (int round = 0; round < 100; round++) {
        void* odd = host_mem_allocfromexpheap(heap, 24, 4);
        void* aligned = host_mem_allocfromexpheap(heap, 1000, 64);
        ASSERT_NE(odd, nullptr) << round;
        ASSERT_NE(aligned, nullptr) << round;
        host_mem_freetoexpheap(heap, aligned);
        host_mem_freetoexpheap(heap, odd);
        ASSERT_EQ(host_mem_getfreesize(heap), empty) << round;
    }
    host_mem_destroyexpheap(heap);
}

} // namespace
