/*
 * Tests the memory tracker's script bindings by calling them by name, as a script would. Arguments
 * go in through args, results come back through runint or runvoid, and the tracker's own list and
 * counter show what the calls did. The fixture starts the tracker and then registers the bindings
 * before each test.
 */
#include "engine/bind/zt_memsecurebind.hpp"
#include "engine/core/zt_memsecure.hpp"
#include "tests/support/zt_bindtest.hpp"

namespace {

class MemSecureBind : public ZtBindTest
{
protected:
    void SetUp() override
    {
        ZtBindTest::SetUp();
        zt_memsecure_init();
        zt_memsecure_ginstall(nullptr);
    }
};

TEST_F(MemSecureBind, InstallPublishesEveryBindingWithItsKind)
{
    // SetUp has already registered these bindings, so the registry is emptied before the installer
    // is checked.
    zt_plugin_callbackfree();
    checkinstall(zt_memsecure_ginstall, {
                                            {"zt_memsecure_ginstall", ZT_VEK_TYPEINT},
                                            {"zt_memsecure_init", ZT_VEK_TYPEINT},
                                            {"zt_memsecure_reset", ZT_VEK_TYPEINT},
                                            {"zt_memsecure_alloc", ZT_VEK_TYPEPOINTER},
                                            {"zt_memsecure_dealloc", ZT_VEK_TYPEINT},
                                            {"zt_memsecure_clearalloc", ZT_VEK_TYPEPOINTER},
                                            {"zt_memsecure_realloc", ZT_VEK_TYPEPOINTER},
                                            {"zt_memsecure_copyalloc", ZT_VEK_TYPEPOINTER},
                                            {"zt_memsecure_deallocall", ZT_VEK_TYPEINT},
                                        });
}

TEST_F(MemSecureBind, TrackedBlocksThroughTheBindings)
{
    args(24);
    void* first = runvoid("zt_memsecure_clearalloc");
    args(first, 64);
    void* moved = runvoid("zt_memsecure_realloc");
    static const char text[] = "abc";
    args(text, 4);
    void* copy = runvoid("zt_memsecure_copyalloc");
    EXPECT_STREQ(static_cast<char*>(copy), "abc");
    ASSERT_EQ(zt_memsecure_nballoc, 3);
    // The cleared block had slot 0; resizing it to 64 bytes emptied that slot and took slot 1, and
    // the copy got slot 2. The counter is therefore 3 with only two live blocks.
    EXPECT_EQ(zt_memsecure_listalloc[0], nullptr);
    EXPECT_EQ(zt_memsecure_listalloc[1], moved);
    args(copy);
    EXPECT_EQ(runint("zt_memsecure_dealloc"), 0);
    EXPECT_EQ(zt_memsecure_listalloc[2], nullptr);
    EXPECT_EQ(runint("zt_memsecure_deallocall"), 0);
    EXPECT_EQ(zt_memsecure_nballoc, 0);

    // A null source must give null and a report, and may not use up a slot.
    args(nullptr, 4);
    EXPECT_EQ(runvoid("zt_memsecure_copyalloc"), nullptr);
    EXPECT_TRUE(reported("zt_memsecure.cpp"));
    EXPECT_EQ(zt_memsecure_nballoc, 0);
    args(nullptr);
    EXPECT_EQ(runint("zt_memsecure_ginstall"), 0);
    EXPECT_TRUE(reported("zt_memsecure.cpp"));
}

} // namespace
