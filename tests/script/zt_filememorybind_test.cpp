/*
 * Checks that scripts can add, look up and remove files held in memory. The calls go through the
 * argument list, and the global file record and the file size confirm their effect.
 */
#include "engine/files/zt_filememory.hpp"

#include <cstring>

#include "engine/bind/zt_filememorybind.hpp"
#include "engine/files/zt_file.hpp"
#include "tests/support/zt_bindtest.hpp"

namespace {

class FileMemoryBind : public ZtBindTest
{
protected:
    void TearDown() override
    {
        // Memory files sit in a global list, so any left over would alter the count that a later
        // test expects.
        while (ptr_tfileglobal.nbmemory > 0)
            zt_filememory_uninstall(zt_filememory_get(0)->name);
        ZtBindTest::TearDown();
    }
};

TEST_F(FileMemoryBind, PublishesItsBindings)
{
    checkinstall(zt_filememory_ginstall, {
                                             {"zt_filememory_ginstall", ZT_VEK_TYPEINT},
                                             {"zt_filememory_install", ZT_VEK_TYPEINT},
                                             {"zt_filememory_directinstall", ZT_VEK_TYPEINT},
                                             {"zt_filememory_directcreate", ZT_VEK_TYPEINT},
                                             {"zt_filememory_getbuffer", ZT_VEK_TYPEINT},
                                             {"zt_filememory_uninstall", ZT_VEK_TYPEINT},
                                         });
}

TEST_F(FileMemoryBind, BindingsReachTheMemoryFiles)
{
    zt_filememory_ginstall(nullptr);
    static const char bytes[] = "abcde";
    args("mem.bin", static_cast<const void*>(bytes), 5);
    EXPECT_EQ(runint("zt_filememory_directinstall"), 0);
    // The null and the 0 are places for the results: the buffer arrives in argument 1 and its size
    // in argument 2. The lookup ignores case.
    args("MEM.BIN", nullptr, 0);
    EXPECT_EQ(runint("zt_filememory_getbuffer"), 0);
    // The size is asserted first, so the comparison never reads 5 bytes from a shorter buffer.
    ASSERT_EQ(zt_plugin_callbackgetintparameter(2), 5);
    EXPECT_EQ(std::memcmp(zt_plugin_callbackgetvoidparameter(1), "abcde", 5), 0);

    args("new.bin");
    EXPECT_EQ(runint("zt_filememory_directcreate"), 0);
    EXPECT_EQ(ptr_tfileglobal.nbmemory, 2);
    args("mem.bin");
    EXPECT_EQ(runint("zt_filememory_uninstall"), 0);
    // Once uninstalled, the name no longer leads to any data and its size is 0.
    EXPECT_EQ(zt_file_getsize("mem.bin"), 0);

    args(static_cast<const void*>(nullptr));
    EXPECT_EQ(runint("zt_filememory_ginstall"), 0);
    EXPECT_TRUE(reported("zt_filememory.cpp"));
}

} // namespace
