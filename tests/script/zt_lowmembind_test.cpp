/*
 * Exercises the low-level heap through its script bindings, with real blocks and the engine's own
 * heap data to compare against. Many results come back through the arguments, so the tests fill
 * these with values that can't be mistaken for an answer and then read the parameters again.
 * Blocks taken here are given back here, each by the release that matches its allocation. The last
 * test also runs a callback that prints to the console and waits for a click, which has to be
 * supplied beforehand.
 */
#include <cstring>

#include "engine/bind/zt_lowmembind.hpp"
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "tests/support/zt_bindtest.hpp"

namespace {

using LowMemBind = ZtBindTest;

TEST_F(LowMemBind, InstallPublishesEveryBindingWithItsKind)
{
    checkinstall(zt_lowmem_ginstall, {
                                         {"zt_lowmem_ginstall", ZT_VEK_TYPEINT},
                                         {"zt_lowmem_init", ZT_VEK_TYPEINT},
                                         {"zt_lowmem_reset", ZT_VEK_TYPEINT},
                                         {"zt_lowmem_addcustomheap", ZT_VEK_TYPEINT},
                                         {"zt_lowmem_getprimaryheap", ZT_VEK_TYPEPOINTER},
                                         {"zt_lowmem_setprimaryheap", ZT_VEK_TYPEINT},
                                         {"zt_lowmem_checkall", ZT_VEK_TYPEINT},
                                         {"zt_lowmem_alloc", ZT_VEK_TYPEPOINTER},
                                         {"zt_lowmem_allocalign", ZT_VEK_TYPEPOINTER},
                                         {"zt_lowmem_dealloc", ZT_VEK_TYPEINT},
                                         {"zt_lowmem_deallocalign", ZT_VEK_TYPEINT},
                                         {"zt_lowmem_clearalloc", ZT_VEK_TYPEPOINTER},
                                         {"zt_lowmem_clearallocalign", ZT_VEK_TYPEPOINTER},
                                         {"zt_lowmem_realloc", ZT_VEK_TYPEPOINTER},
                                         {"zt_lowmem_copyalloc", ZT_VEK_TYPEPOINTER},
                                         {"zt_lowmem_getsize", ZT_VEK_TYPEINT},
                                         {"zt_lowmem_getsizealign", ZT_VEK_TYPEINT},
                                         {"zt_lowmem_getnbheap", ZT_VEK_TYPEINT},
                                         {"zt_lowmem_getheap", ZT_VEK_TYPEINT},
                                         {"zt_lowmem_gettotal", ZT_VEK_TYPEINT},
                                         {"zt_lowmem_gettotalmax", ZT_VEK_TYPEINT},
                                         {"zt_lowmem_getmaxused", ZT_VEK_TYPEINT},
                                         {"zt_lowmem_getfree", ZT_VEK_TYPEINT},
                                         {"zt_lowmem_getlargest", ZT_VEK_TYPEINT},
                                         {"zt_lowmem_getused", ZT_VEK_TYPEINT},
                                         {"zt_lowmem_getnbusedblock", ZT_VEK_TYPEINT},
                                         {"zt_lowmem_getnbfreeblock", ZT_VEK_TYPEINT},
                                         {"zt_lowmem_getblock", ZT_VEK_TYPEPOINTER},
                                         {"zt_lowmem_getblocksize", ZT_VEK_TYPEINT},
                                         {"zt_lowmem_getblockid", ZT_VEK_TYPEINT},
                                         {"zt_lowmem_getblockfile", ZT_VEK_TYPEPOINTER},
                                         {"zt_lowmem_getblockline", ZT_VEK_TYPEINT},
                                         {"zt_lowmem_printblock", ZT_VEK_TYPEINT},
                                         {"zt_lowmem_getheapmaxused", ZT_VEK_TYPEINT},
                                         {"zt_lowmem_getheapfree", ZT_VEK_TYPEINT},
                                         {"zt_lowmem_getheaplargest", ZT_VEK_TYPEINT},
                                         {"zt_lowmem_getheapused", ZT_VEK_TYPEINT},
                                         {"zt_lowmem_getheapnbusedblock", ZT_VEK_TYPEINT},
                                         {"zt_lowmem_getheapnbfreeblock", ZT_VEK_TYPEINT},
                                         {"zt_lowmem_setidcallback", ZT_VEK_TYPEINT},
                                         {"zt_lowmem_idcallback", ZT_VEK_TYPEINT},
                                         {"zt_lowmem_setcrccallback", ZT_VEK_TYPEINT},
                                         {"zt_lowmem_getfile", ZT_VEK_TYPEINT},
                                         {"zt_lowmem_getline", ZT_VEK_TYPEINT},
                                         {"zt_lowmem_printstatus", ZT_VEK_TYPEINT},
                                         {"zt_lowmem_getvalidaddress", ZT_VEK_TYPEINT},
                                         {"zt_lowmem_drawheap", ZT_VEK_TYPEINT},
                                     });
}

TEST_F(LowMemBind, OutArgumentsAreWrittenBack)
{
    zt_lowmem_ginstall(nullptr);
    // Serves as a pointer that is neither null nor a heap, so both a found heap and a cleared
    // result differ from it.
    static int marker;
    // Parameter 0 is the heap index; the heap and its size are written over parameters 1 and 2.
    args(0, &marker, 5);
    EXPECT_EQ(runint("zt_lowmem_getheap"), 0);
    EXPECT_EQ(zt_plugin_callbackgetvoidparameter(1), zt_lowmem_getheap(0));
    EXPECT_EQ(zt_plugin_callbackgetintparameter(2), static_cast<int>(zt_lowmem_getheap(0)->size));
    // No heap has index 99. The binding still answers 0, but it overwrites both outputs with null
    // and 0, so a caller has to look at the pointer and not at the result.
    args(99, &marker, 5);
    EXPECT_EQ(runint("zt_lowmem_getheap"), 0);
    EXPECT_EQ(zt_plugin_callbackgetvoidparameter(1), nullptr);
    EXPECT_EQ(zt_plugin_callbackgetintparameter(2), 0);

    // The file name "probe" is given by hand so that it can be recognised when the block is asked
    // about below.
    void* block = zt_lowmem_allocdebug(32, "probe", 1);
    const int heapsize = static_cast<int>(zt_lowmem_getheap(0)->size);
    // Asks for 100 more than the heap holds. The second parameter is cut back to the heap size and
    // the third, sent as 10, returns as 0.
    args(block, heapsize + 100, 10);
    EXPECT_EQ(runint("zt_lowmem_getvalidaddress"), 0);
    EXPECT_EQ(zt_plugin_callbackgetintparameter(1), heapsize);
    EXPECT_EQ(zt_plugin_callbackgetintparameter(2), 0);

    // Filled beforehand so that the check proves the name was overwritten. The binding writes into
    // this buffer, hence the full ZT_STR_SIZE.
    char file[ZT_STR_SIZE] = "kept";
    args(file, 0);
    EXPECT_EQ(runint("zt_lowmem_getfile"), 0);
    EXPECT_STREQ(file, "probe");
    // Without a buffer the answer is -1, unlike the out-of-range heap index above, which gives 0.
    args(nullptr, 0);
    EXPECT_EQ(runint("zt_lowmem_getfile"), -1);
    EXPECT_TRUE(reported("zt_lowmem.cpp"));
    // Released only now, because zt_lowmem_getfile had to find the block still allocated.
    zt_lowmem_deallocdebug(block, __FILE__, __LINE__);
}

TEST_F(LowMemBind, AlignedClearAllocationAndIdCallback)
{
    zt_lowmem_ginstall(nullptr);
    zt_sys_setdebugmode(1);
    // Asks for 100 bytes on a 64-byte boundary; the checks below cover the address first and then
    // that all 100 bytes are zero.
    args(100, 64);
    auto* memory = static_cast<uint8_t*>(runvoid("zt_lowmem_clearallocalign"));
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(memory) % 64, 0u);
    const uint8_t zeros[100] = {};
    EXPECT_EQ(std::memcmp(memory, zeros, sizeof(zeros)), 0);
    // An aligned block goes back through the aligned release, not through zt_lowmem_dealloc.
    args(memory);
    EXPECT_EQ(runint("zt_lowmem_deallocalign"), 0);

    // The callback waits for a click on the full-screen console.
    zt_testclickatinput();
    // A header built on the stack will do, since the test only expects its address and id to be
    // printed. No heap block is involved.
    zt_tlowmemblock header{};
    header.id = 42;
    // Drops earlier output, so the lines found below must come from this callback.
    output().clear();
    args(&header);
    EXPECT_EQ(runint("zt_lowmem_idcallback"), 0);
    // The address changes from run to run, so the expected line is put together here, using the
    // engine's own hex formatting.
    char expected[ZT_STR_SIZE] = "Id address:";
    zt_str_appendlonghex(expected, reinterpret_cast<int64_t>(&header));
    zt_str_append(expected, " Block id:42");
    EXPECT_TRUE(output().printed("Quindral Zt memory manager id callback:"));
    EXPECT_TRUE(output().printed(expected));
    EXPECT_TRUE(output().printed("Press OK to continue..."));
    // A null header is reported and the answer is still 0. No second click is supplied for this
    // call.
    args(nullptr);
    EXPECT_EQ(runint("zt_lowmem_idcallback"), 0);
    EXPECT_TRUE(reported("zt_lowmem.cpp"));
    // Copying from null allocates nothing: the result is null and the fault is reported.
    args(nullptr, 8);
    EXPECT_EQ(runvoid("zt_lowmem_copyalloc"), nullptr);
    EXPECT_TRUE(reported("zt_lowmem.cpp"));
}

} // namespace
