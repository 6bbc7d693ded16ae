/*
 * Exercises an allocator layer that records each block's address in a global list, so that one
 * call can free whatever is still outstanding. The list is itself a heap block and shows up in the
 * used-block counts. Releasing or resizing an address that is not listed is fatal.
 */
#include "engine/core/zt_memsecure.hpp"

#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/platform/wii/host/host_os.hpp"
#include "tests/support/zt_lowmem_walker.hpp"

#include <cstring>

namespace {
class MemsecureTest : public ZtLowmemTest
{
protected:
    void SetUp() override
    {
        ZtLowmemTest::SetUp();
        zt_memsecure_init();
    }
    // Undoes SetUp in reverse order, because tests such as the last one finish with blocks still
    // listed.
    void TearDown() override
    {
        zt_memsecure_init();
        ZtLowmemTest::TearDown();
    }
};

TEST_F(MemsecureTest, ReleasedSlotsStayAsZero)
{
    void* a = zt_memsecure_alloc(10);
    void* b = zt_memsecure_clearalloc(20);
    // The stored tag keeps the last 15 of the name's 16 characters, so the leading z is missing.
    EXPECT_EQ(zt_lowmem_getblockfile(0), std::string("zt_memsecure.cpp").substr(1));
    EXPECT_EQ(zt_memsecure_dealloc(a), 0);
    ASSERT_EQ(zt_memsecure_nballoc, 2);
    // Slots are not compacted: the count stays 2, and deallocall has to pass over the null entry.
    EXPECT_EQ(zt_memsecure_listalloc[0], nullptr);
    EXPECT_EQ(zt_memsecure_listalloc[1], b);
    EXPECT_EQ(zt_lowmem_getnbusedblock(), 2); // b and the list
    zt_memsecure_deallocall();
    EXPECT_EQ(zt_memsecure_nballoc, 0);
    EXPECT_EQ(zt_memsecure_listalloc, nullptr);
    EXPECT_EQ(zt_lowmem_getnbusedblock(), 0);
}

TEST_F(MemsecureTest, CopyTakesOneSlotAndIsFreedOnce)
{
    const char text[] = "tracked";
    char* copy = static_cast<char*>(zt_memsecure_copyalloc(text, sizeof(text)));
    EXPECT_STREQ(copy, text);
    // A second slot for the same address would make deallocall free the copy twice.
    EXPECT_EQ(zt_memsecure_nballoc, 1);
    zt_memsecure_deallocall();
    EXPECT_EQ(zt_lowmem_getnbusedblock(), 0);
    EXPECT_TRUE(zt_lowmem_walk());
}

TEST_F(MemsecureTest, ReallocMovesTheAddressToANewSlot)
{
    zt_mem_nofreelist();
    void* a = zt_memsecure_alloc(16);
    std::memset(a, 0x44, 16);
    uint8_t* b = static_cast<uint8_t*>(zt_memsecure_realloc(a, 64));
    ASSERT_NE(b, a);
    // Byte 15 is the last one of the old 16-byte block, so the whole content was carried over.
    EXPECT_EQ(b[15], 0x44);
    ASSERT_EQ(zt_memsecure_nballoc, 2);
    EXPECT_EQ(zt_memsecure_listalloc[0], nullptr);
    EXPECT_EQ(zt_memsecure_listalloc[1], b);
    zt_memsecure_deallocall();
    EXPECT_EQ(zt_lowmem_getnbusedblock(), 0);
}

TEST_F(MemsecureTest, ResetForgetsTheBlocks)
{
    zt_memsecure_alloc(10);
    zt_memsecure_alloc(10);
    zt_memsecure_reset();
    EXPECT_EQ(zt_memsecure_nballoc, 0);
    // Both 10-byte blocks stay allocated; only the list's own block is gone.
    EXPECT_EQ(zt_lowmem_getnbusedblock(), 2);
}

TEST_F(MemsecureTest, UntrackedReleasesAreFatal)
{
    EXPECT_THROW(zt_memsecure_dealloc(nullptr), host_exit);
    EXPECT_EQ(lasterror(), "Memsecure: Block not allocated!");
    EXPECT_THROW(zt_memsecure_deallocall(), host_exit);
    EXPECT_THROW(zt_memsecure_realloc(nullptr, 8), host_exit);

    // With one tracked block the list exists, so the next calls fail because the address is not
    // found, not because the list is empty.
    zt_memsecure_alloc(10);
    void* untracked = zt_mem_allocdebug(10, "test", 1);
    EXPECT_THROW(zt_memsecure_dealloc(untracked), host_exit);
    EXPECT_EQ(lasterror(), "Memsecure: Block not allocated!");
    EXPECT_THROW(zt_memsecure_realloc(untracked, 20), host_exit);
}
} // namespace
