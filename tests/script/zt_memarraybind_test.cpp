/*
 * Follows a pool of fixed-size cells through its script bindings, from creation to release, and
 * then checks the answers given for null pools and bad sizes. New pools and cells are not returned
 * as results but written over a parameter, which the test reads back. The pool's own fields are
 * compared with what the bindings say.
 */
#include "engine/bind/zt_memarraybind.hpp"
#include "engine/core/zt_memarray.hpp"
#include "tests/support/zt_bindtest.hpp"

namespace {

using MemArrayBind = ZtBindTest;

TEST_F(MemArrayBind, InstallPublishesEveryBindingWithItsKind)
{
    checkinstall(zt_memarray_ginstall, {
                                           {"zt_memarray_ginstall", ZT_VEK_TYPEINT},
                                           {"zt_memarray_getparentclass", ZT_VEK_TYPEPOINTER},
                                           {"zt_memarray_setparentclass", ZT_VEK_TYPEINT},
                                           {"zt_memarray_new", ZT_VEK_TYPEINT},
                                           {"zt_memarray_reinit", ZT_VEK_TYPEINT},
                                           {"zt_memarray_free", ZT_VEK_TYPEINT},
                                           {"zt_memarray_alloc", ZT_VEK_TYPEINT},
                                           {"zt_memarray_clearalloc", ZT_VEK_TYPEINT},
                                           {"zt_memarray_dealloc", ZT_VEK_TYPEINT},
                                           {"zt_memarray_getnbtotalcell", ZT_VEK_TYPEINT},
                                           {"zt_memarray_getnbusedcell", ZT_VEK_TYPEINT},
                                           {"zt_memarray_getnbfreecell", ZT_VEK_TYPEINT},
                                       });
}

TEST_F(MemArrayBind, PoolLifeThroughTheBindings)
{
    zt_memarray_ginstall(nullptr);
    // Three cells of 16 bytes; the null in parameter 0 is replaced by the new pool.
    args(nullptr, 16, 3);
    EXPECT_EQ(runint("zt_memarray_new"), 0);
    auto* pool = static_cast<zt_tmemarray*>(zt_plugin_callbackgetvoidparameter(0));
    ASSERT_NE(pool, nullptr);
    args(pool, nullptr);
    EXPECT_EQ(runint("zt_memarray_alloc"), 0);
    void* cell = zt_plugin_callbackgetvoidparameter(1);
    // Offset 32 is 2 times 16, the third and last cell, so a fresh pool hands out its cells from
    // the end.
    EXPECT_EQ(cell, pool->cells + 32);
    args(pool);
    EXPECT_EQ(runint("zt_memarray_getnbusedcell"), 1);
    EXPECT_EQ(runint("zt_memarray_getnbfreecell"), 2);
    EXPECT_EQ(runint("zt_memarray_getnbtotalcell"), 3);
    static int wrapper;
    args(pool, &wrapper, nullptr);
    EXPECT_EQ(runint("zt_memarray_setparentclass"), 0);
    args(pool);
    EXPECT_EQ(runvoid("zt_memarray_getparentclass"), &wrapper);
    args(pool, cell);
    EXPECT_EQ(runint("zt_memarray_dealloc"), 0);
    // The real cell has just gone back, so all 3 are free. A null cell fails with -1 and must not
    // raise that count.
    args(pool, nullptr);
    EXPECT_EQ(runint("zt_memarray_dealloc"), -1);
    EXPECT_TRUE(reported("zt_memarray.cpp"));
    EXPECT_EQ(pool->nbfree, 3);
    args(pool);
    EXPECT_EQ(runint("zt_memarray_free"), 0);
    // Passes although a report was checked above: a successful reported call uses the report up.
    EXPECT_FALSE(reported("zt_memarray.cpp"));
}

TEST_F(MemArrayBind, NullPoolsAndEmptyCellsAreReported)
{
    zt_memarray_ginstall(nullptr);
    static int marker;
    // A cell size of 0 is refused, and the pointer sent in parameter 0 is replaced by null rather
    // than left in place.
    args(&marker, 0, 4);
    EXPECT_EQ(runint("zt_memarray_new"), -1);
    EXPECT_EQ(zt_plugin_callbackgetvoidparameter(0), nullptr);
    EXPECT_TRUE(reported("zt_memarray.cpp"));
    // Actions on a null pool fail with -1. The counts give 0, which is also a valid count, so only
    // the report tells them apart; ginstall gives 0 as well.
    const struct
    {
        const char* name;
        int result;
    } cases[] = {
        {"zt_memarray_reinit", -1},       {"zt_memarray_free", -1},         {"zt_memarray_alloc", -1},
        {"zt_memarray_clearalloc", -1},   {"zt_memarray_dealloc", -1},      {"zt_memarray_getnbtotalcell", 0},
        {"zt_memarray_getnbusedcell", 0}, {"zt_memarray_getnbfreecell", 0}, {"zt_memarray_ginstall", 0},
    };
    for (const auto& c : cases) {
        // The second argument is not null, so the report is due to the missing pool.
        args(nullptr, &marker);
        EXPECT_EQ(runint(c.name), c.result) << c.name;
        EXPECT_TRUE(reported("zt_memarray.cpp")) << c.name;
    }
    // Unlike the bindings in the table, the parent class pair accepts a null pool without a
    // report.
    args(nullptr);
    EXPECT_EQ(runvoid("zt_memarray_getparentclass"), nullptr);
    EXPECT_EQ(runint("zt_memarray_setparentclass"), 0);
    EXPECT_FALSE(reported("zt_memarray.cpp"));
}

} // namespace
