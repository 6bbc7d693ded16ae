/*
 * Checks the memory bindings both from a running script and by direct calls. The script test
 * builds a tiny class, runs it and reads the header in front of the block to see which script file
 * and line were recorded. The other test covers the free list switch, null arguments and copying.
 */
#include "engine/bind/zt_membind.hpp"
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "tests/support/zt_bindtest.hpp"

namespace {

using MemBind = ZtBindTest;

TEST_F(MemBind, InstallPublishesEveryBindingWithItsKind)
{
    checkinstall(zt_mem_ginstall, {
                                      {"zt_mem_ginstall", ZT_VEK_TYPEINT},
                                      {"zt_mem_install", ZT_VEK_TYPEINT},
                                      {"zt_mem_uninstall", ZT_VEK_TYPEINT},
                                      {"zt_mem_usefreelist", ZT_VEK_TYPEINT},
                                      {"zt_mem_nofreelist", ZT_VEK_TYPEINT},
                                      {"zt_mem_isfreelistused", ZT_VEK_TYPEINT},
                                      {"zt_mem_alloc", ZT_VEK_TYPEPOINTER},
                                      {"zt_mem_dealloc", ZT_VEK_TYPEINT},
                                      {"zt_mem_clearalloc", ZT_VEK_TYPEPOINTER},
                                      {"zt_mem_realloc", ZT_VEK_TYPEPOINTER},
                                      {"zt_mem_copyalloc", ZT_VEK_TYPEPOINTER},
                                      {"zt_mem_getsize", ZT_VEK_TYPEINT},
                                  });
}

TEST_F(MemBind, ScriptAllocationsCarryTheScriptPosition)
{
    zt_mem_ginstall(nullptr);
    zt_vekbuilder b;
    // The class name becomes the recorded file name, with ".vek" added.
    zt_str_copy(b.vekclass->name, "hero");
    b.add("mov $d5,1").add("callcfunction const::zt_mem_clearalloc,40").add("end $a0").build();
    zt_mem_ginstall(b.vekclass);
    EXPECT_EQ(execute(b.vekclass), 0);
    auto* block = static_cast<uint8_t*>(zt_vek_getvariablearesult());
    ASSERT_NE(block, nullptr);
    // The header lies ZT_LOWMEM_BLOCKHEADER bytes before the address the script receives.
    const auto* header = reinterpret_cast<const zt_tlowmemblock*>(block - ZT_LOWMEM_BLOCKHEADER);
    EXPECT_STREQ(header->file, "hero.vek");
    EXPECT_EQ(header->line, 2);
    // Index 39 is the last of the 40 bytes asked for, so clearing reached the end.
    EXPECT_EQ(block[39], 0);

    args(block);
    EXPECT_EQ(runint("zt_mem_getsize"), static_cast<int>(zt_lowmem_getsize(block)));
    // Growing may move the block, so the old pointer is replaced by the result. The size may come
    // out above 200, hence the check for at least that.
    args(block, 200);
    block = static_cast<uint8_t*>(runvoid("zt_mem_realloc"));
    EXPECT_GE(zt_lowmem_getsize(block), 200u);
    args(block);
    EXPECT_EQ(runint("zt_mem_dealloc"), 0);
}

TEST_F(MemBind, FreeListSwitchAndNullArguments)
{
    zt_mem_ginstall(nullptr);
    // The flags belong to the global ptr_tmem, so they are kept here and put back after the
    // switches for the sake of later tests.
    const uint32_t flags = ptr_tmem.flags;
    EXPECT_EQ(runint("zt_mem_nofreelist"), 0);
    EXPECT_EQ(runint("zt_mem_isfreelistused"), 1);
    EXPECT_EQ(runint("zt_mem_usefreelist"), 0);
    EXPECT_EQ(runint("zt_mem_isfreelistused"), 0);
    ptr_tmem.flags = flags;

    args(nullptr, 16);
    EXPECT_EQ(runvoid("zt_mem_copyalloc"), nullptr);
    EXPECT_TRUE(reported("zt_mem.cpp"));
    // As a binding, the installer reports a null class, although the direct call with nullptr at
    // the top of the test is the normal way to register.
    args(nullptr);
    EXPECT_EQ(runint("zt_mem_ginstall"), 0);
    EXPECT_TRUE(reported("zt_mem.cpp"));
    static const char text[] = "copied";
    // Seven bytes are the six letters and the closing zero, without which the copy could not be
    // compared as a string.
    args(text, 7);
    auto* copy = static_cast<char*>(runvoid("zt_mem_copyalloc"));
    EXPECT_STREQ(copy, "copied");
    zt_mem_deallocdebug(copy, __FILE__, __LINE__);
    EXPECT_FALSE(reported("zt_mem.cpp"));
}

} // namespace
