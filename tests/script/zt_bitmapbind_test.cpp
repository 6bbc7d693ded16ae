/*
 * Checks the bindings of the picture codecs: the names they publish, access to the DCT working
 * block, and the handling of pictures and vector tables passed as pointers. The fixture installs
 * the bindings before each test, which then sets parameters, runs a binding by name and compares
 * the result with the native function or with the slots written back. The DCT block is shared by
 * the bindings and the native code, so a value written through one is seen through the other.
 */
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_bitmapdct.hpp"
#include "engine/image/zt_bitmapvq.hpp"
#include "tests/support/zt_bindtest.hpp"

#include <utility>

namespace {

class BitmapBind : public ZtBindTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first, then the bindings are installed on top of it.
        ZtBindTest::SetUp();
        zt_bitmap_ginstall(nullptr);
    }
};

TEST_F(BitmapBind, PublishesTheCodecBindings)
{
    // Drops what SetUp installed, so that the names found are those published by the install being
    // checked.
    zt_plugin_callbackfree();
    constexpr int I = ZT_VEK_TYPEINT, P = ZT_VEK_TYPEPOINTER;
    checkinstall(
        zt_bitmap_ginstall,
        {
            {"zt_bitmap_ginstall", I},        {"zt_bitmap_getzttcsize", I},       {"zt_bitmap_converttozttc", I},
            {"zt_bitmap_convertfromzttc", I}, {"zt_bitmap_readdctblock", I},      {"zt_bitmap_writedctblock", I},
            {"zt_bitmap_getdctbuffer", P},    {"zt_bitmap_blockconverttodct", I}, {"zt_bitmap_blockconvertfromdct", I},
            {"zt_bitmap_getdctsize", I},      {"zt_bitmap_converttodct", I},      {"zt_bitmap_convertfromdct", I},
            {"zt_bitmap_getvqsize", I},       {"zt_bitmap_converttovq", I},       {"zt_bitmap_convertfromvq", I},
            {"zt_bitmap_newvqtable", P},      {"zt_bitmap_freevqtable", I},       {"zt_bitmap_addvqblock", I},
            {"zt_bitmap_getvqnbblock", I},    {"zt_bitmap_getvqcolor", I},        {"zt_bitmap_setvqcolor", I},
            {"zt_bitmap_getvqindex", I},      {"zt_bitmap_generatevq", I},
        });
}

// The working block of the DCT is reached by (x, y) within 0..7 only.
TEST_F(BitmapBind, DctBlockElements)
{
    // Column 2, row 3 is element 2 + 8 * 3 = 26 of the block.
    args(2, 3, 77);
    EXPECT_EQ(runint("zt_bitmap_writedctblock"), 0);
    args(2, 3);
    EXPECT_EQ(runint("zt_bitmap_readdctblock"), 77);
    EXPECT_EQ(zt_bitmap_getdctbuffer()[2 + 8 * 3], 77);
    // Each coordinate needs its own check: (8, 0) would give index 8, which lies inside the block
    // but belongs to (0, 1). The other two give -1 and 64, just outside the 64 elements.
    for (auto [x, y] : {std::pair{8, 0}, {-1, 0}, {0, 8}}) {
        args(x, y, 5);
        // A refused write still returns 0, and the read that follows uses the same x and y and
        // gives 0.
        EXPECT_EQ(runint("zt_bitmap_writedctblock"), 0);
        EXPECT_EQ(runint("zt_bitmap_readdctblock"), 0);
    }
    EXPECT_EQ(runvoid("zt_bitmap_getdctbuffer"), zt_bitmap_getdctbuffer());
    // The refused writes must not have disturbed the element set at the start.
    EXPECT_EQ(zt_bitmap_getdctbuffer()[2 + 8 * 3], 77);
}

// Null pictures and tables are reported; getvqcolor writes its four results back.
TEST_F(BitmapBind, CodecBindingsCheckTheirObjects)
{
    const void* none = nullptr;
    for (auto [name, file] : {std::pair{"zt_bitmap_getzttcsize", "zt_bitmapzttc.cpp"},
                              {"zt_bitmap_converttodct", "zt_bitmapdct.cpp"},
                              {"zt_bitmap_getvqsize", "zt_bitmapvq.cpp"},
                              {"zt_bitmap_getvqnbblock", "zt_bitmapvq.cpp"},
                              {"zt_bitmap_generatevq", "zt_bitmapvq.cpp"}}) {
        // One parameter list serves all five functions, with null wherever an object is expected.
        args(none, 2, none);
        EXPECT_EQ(runint(name), 0);
        EXPECT_TRUE(reported(file)) << name;
    }
    zt_tbitmap* p = zt_bitmap_create("P", 5, 5, 24);
    args(static_cast<const void*>(p), 0);
    EXPECT_EQ(runint("zt_bitmap_getzttcsize"), 32);
    args(static_cast<const void*>(p), 0, none);
    EXPECT_EQ(runint("zt_bitmap_converttozttc"), 0);
    EXPECT_TRUE(reported("zt_bitmapzttc.cpp"));
    args(4);
    auto* t = static_cast<zt_tvqtable*>(runvoid("zt_bitmap_newvqtable"));
    ASSERT_NE(t, nullptr);
    args(static_cast<const void*>(t), 3);
    runint("zt_bitmap_addvqblock");
    // Slots 1 to 3 choose the element, block 2 being the last of the three just added; slots 4 to
    // 7 carry its components.
    args(static_cast<const void*>(t), 2, 3, 3, 9, 8, 7, 6);
    runint("zt_bitmap_setvqcolor");
    // The components go in as zeros, so the 9, 8, 7, 6 found afterwards in slots 4 to 7 must come
    // from the table.
    args(static_cast<const void*>(t), 2, 3, 3, 0, 0, 0, 0);
    EXPECT_EQ(runint("zt_bitmap_getvqcolor"), 0);
    for (int k = 0; k < 4; k++)
        EXPECT_EQ(zt_plugin_callbackgetintparameter(4 + k), 9 - k);
    args(static_cast<const void*>(t));
    EXPECT_EQ(runint("zt_bitmap_getvqnbblock"), 3);
    // The table was handed out by newvqtable and is released through its own binding, after the
    // last call that uses it.
    runint("zt_bitmap_freevqtable");
    zt_bitmap_free(p);
}
} // namespace
