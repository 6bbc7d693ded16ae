/*
 * Checks that the block and pixel bindings pass their parameters on in the order of the native
 * functions, using small buffers whose results can be worked out by hand. Each binding is run by
 * name after args() has set its parameters, and its effect is read from the destination buffer. A
 * table of calls with missing pointers then checks that they are reported. The fixture has no
 * SetUp here, so the tests that run bindings install them first.
 */
#include <cstring>
#include <vector>

#include "engine/bind/zt_dspbind.hpp"
#include "engine/core/zt_dsp.hpp"
#include "tests/support/zt_bindtest.hpp"

namespace {

using DspBind = ZtBindTest;

TEST_F(DspBind, InstallPublishesEveryBindingWithItsKind)
{
    checkinstall(zt_dsp_ginstall, {
                                      {"zt_dsp_ginstall", ZT_VEK_TYPEINT},
                                      {"zt_dsp_fill", ZT_VEK_TYPEINT},
                                      {"zt_dsp_fill64", ZT_VEK_TYPEINT},
                                      {"zt_dsp_move", ZT_VEK_TYPEINT},
                                      {"zt_dsp_move8", ZT_VEK_TYPEINT},
                                      {"zt_dsp_move16", ZT_VEK_TYPEINT},
                                      {"zt_dsp_move32", ZT_VEK_TYPEINT},
                                      {"zt_dsp_move64", ZT_VEK_TYPEINT},
                                      {"zt_dsp_getcrc", ZT_VEK_TYPEINT},
                                      {"zt_dsp_flush8to16", ZT_VEK_TYPEINT},
                                      {"zt_dsp_flushdouble16", ZT_VEK_TYPEINT},
                                      {"zt_dsp_flush16to8", ZT_VEK_TYPEINT},
                                      {"zt_dsp_flushdouble16to8", ZT_VEK_TYPEINT},
                                      {"zt_dsp_flush16to15", ZT_VEK_TYPEINT},
                                      {"zt_dsp_flushdouble16to15", ZT_VEK_TYPEINT},
                                      {"zt_dsp_flush16to24", ZT_VEK_TYPEINT},
                                      {"zt_dsp_flushdouble16to24", ZT_VEK_TYPEINT},
                                      {"zt_dsp_flush16to32", ZT_VEK_TYPEINT},
                                      {"zt_dsp_flushdouble16to32", ZT_VEK_TYPEINT},
                                      {"zt_dsp_flushblur16", ZT_VEK_TYPEINT},
                                      {"zt_dsp_boxdouble16", ZT_VEK_TYPEINT},
                                      {"zt_dsp_boxzoom16", ZT_VEK_TYPEINT},
                                      {"zt_dsp_invert16", ZT_VEK_TYPEINT},
                                      {"zt_dsp_boxdoubleinvert16", ZT_VEK_TYPEINT},
                                      {"zt_dsp_boxzoominvert16", ZT_VEK_TYPEINT},
                                  });
}

TEST_F(DspBind, BindingsTakeTheNativeArgumentOrder)
{
    zt_dsp_ginstall(nullptr);
    static const char abc[] = "abc";
    args(abc, 3);
    // The result comes back as a signed int; the cast is needed because this checksum has its top
    // bit set and would otherwise be negative.
    EXPECT_EQ(static_cast<uint32_t>(runint("zt_dsp_getcrc")), 0xCA6598D0u);

    unsigned char bytes[4] = {1, 1, 1, 1};
    // Only the low byte of 0x1234 is used, and the fourth byte keeps its 1, which shows that the
    // count of 3 is respected.
    args(bytes, 0x1234, 3);
    EXPECT_EQ(runint("zt_dsp_fill"), 0);
    EXPECT_EQ(std::memcmp(bytes, "\x34\x34\x34\x01", 4), 0);

    uint16_t src[4] = {0xFFFF, 1, 2, 0x1234};
    uint16_t dst[4] = {0, 0, 0, 0};
    args(src, dst, 1);
    EXPECT_EQ(runint("zt_dsp_flushblur16"), 0);
    // This is 0xFFFF with each channel of a 5-6-5 pixel halved and rounded down: 31 gives 15, 63
    // gives 31 and 31 gives 15.
    EXPECT_EQ(dst[0], 0x7BEF);
    // Source and target are both 2 x 2, so the zoom must copy the four pixels unchanged, also over
    // the value the blur left in dst[0].
    args(src, 2, 2, dst, 2, 2);
    EXPECT_EQ(runint("zt_dsp_boxzoom16"), 0);
    EXPECT_EQ(std::memcmp(src, dst, sizeof(src)), 0);
    args(src + 3, dst, 2);
    EXPECT_EQ(runint("zt_dsp_invert16"), 0);
    // The two bytes of the pixel 0x1234 change places.
    EXPECT_EQ(dst[0], 0x3412);

    // One entry for each 16-bit pixel value. The pixel src[2] has the value 2 and so picks
    // table[2]; its low three bytes are stored lowest first, giving EF CD AB, and the top byte is
    // dropped.
    std::vector<uint32_t> table(65536);
    table[2] = 0x00ABCDEF;
    unsigned char rgb[6] = {};
    args(src + 2, rgb, table.data(), 1);
    EXPECT_EQ(runint("zt_dsp_flush16to24"), 0);
    EXPECT_EQ(std::memcmp(rgb, "\xEF\xCD\xAB", 3), 0);
    EXPECT_FALSE(reported("zt_dsp.cpp"));
}

TEST_F(DspBind, NullBuffersAreReportedNotWrittenThrough)
{
    zt_dsp_ginstall(nullptr);
    uint16_t pixels[4] = {};
    // a, b and c fill the first three slots. Each row leaves at least one needed pointer null; for
    // zt_dsp_flush16to32 it is the colour table, while both pixel buffers are present.
    const struct
    {
        const char* name;
        const void* a;
        const void* b;
        const void* c;
    } cases[] = {
        {"zt_dsp_move", nullptr, pixels, nullptr},       {"zt_dsp_move16", pixels, nullptr, nullptr},
        {"zt_dsp_fill64", nullptr, nullptr, nullptr},    {"zt_dsp_getcrc", nullptr, nullptr, nullptr},
        {"zt_dsp_flush16to32", pixels, pixels, nullptr}, {"zt_dsp_boxdouble16", pixels, nullptr, nullptr},
        {"zt_dsp_ginstall", nullptr, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        args(c.a, c.b, c.c, 4);
        EXPECT_EQ(runint(c.name), 0) << c.name;
        EXPECT_TRUE(reported("zt_dsp.cpp")) << c.name;
    }
    // Tested apart from the table because its target is the fourth parameter, after the source and
    // its two sizes.
    args(pixels, 1, 1, nullptr, 1, 1);
    EXPECT_EQ(runint("zt_dsp_boxzoominvert16"), 0);
    EXPECT_TRUE(reported("zt_dsp.cpp"));
}

} // namespace
