/*
 * Runs the screen module's script bindings against a 4 by 3 test mode whose pixels live in
 * ordinary memory, so results can be checked directly. The fixture rebuilds the global screen
 * state for each test, and the tests load arguments with args and then run a binding by its name.
 * Some checks call the C functions instead, to compare the table of modes with the current mode,
 * which is a separate copy.
 */
#include "engine/image/zt_screen.hpp"
#include "tests/support/zt_bindtest.hpp"

#include <cstdint>
#include <vector>

namespace {
class ScreenBind : public ZtBindTest
{
protected:
    void SetUp() override
    {
        ZtBindTest::SetUp();
        // The screen state is global, so it is zeroed first; the mode inserted below then becomes
        // entry 0.
        ptr_tscreenbase = zt_tscreenbase{};
        pixels.assign(4 * 3, 0);
        zt_screen_insertmode(4, 3, 16, 7, &first, &second, "test");
        // Copies the entry by value, so later changes to the current mode do not reach the table.
        ptr_tscreenbase.current = ptr_tscreenbase.modes[0];
        zt_screen_setbuffer(pixels.data());
        zt_screen_ginstall(nullptr);
    }
    void TearDown() override
    {
        // The mode has to be freed before the state is zeroed, while the table can still be
        // reached through it.
        zt_screen_freemode();
        ptr_tscreenbase = zt_tscreenbase{};
        ZtBindTest::TearDown();
    }
    // The screen keeps a raw pointer to this storage, so it must not be resized after SetUp.
    std::vector<uint16_t> pixels;
    // Only the addresses of these two matter: they stand for the mode's buffers and are compared,
    // not drawn into.
    int first = 0;
    int second = 0;
};

TEST_F(ScreenBind, InstallPublishesTheScreensFunctions)
{
    const int i = ZT_VEK_TYPEINT;
    const int p = ZT_VEK_TYPEPOINTER;
    checkinstall(zt_screen_ginstall, {
                                         {"zt_screen_ginstall", i},        {"zt_screen_setmode", i},
                                         {"zt_screen_getcurrentmode", i},  {"zt_screen_flush", i},
                                         {"zt_screen_clear", i},           {"zt_screen_insertmode", i},
                                         {"zt_screen_freemode", i},        {"zt_screen_getnbmode", i},
                                         {"zt_screen_getmodesizex", i},    {"zt_screen_getmodesizey", i},
                                         {"zt_screen_getmodesize", i},     {"zt_screen_getmodebitpixel", i},
                                         {"zt_screen_getmodedriverid", i}, {"zt_screen_getmodebuffer1", p},
                                         {"zt_screen_getmodebuffer2", p},  {"zt_screen_getmodedrivername", p},
                                         {"zt_screen_getbuffer1", p},      {"zt_screen_setbuffer1", i},
                                         {"zt_screen_getbuffer2", p},      {"zt_screen_setbuffer2", i},
                                         {"zt_screen_getbuffer", p},       {"zt_screen_setbuffer", i},
                                         {"zt_screen_getsizex", i},        {"zt_screen_getsizey", i},
                                         {"zt_screen_getsize", i},         {"zt_screen_getbitpixel", i},
                                         {"zt_screen_setbitpixel", i},     {"zt_screen_getdriverid", i},
                                         {"zt_screen_getdrivername", p},   {"zt_screen_getpixel", i},
                                         {"zt_screen_capturebitmap", i},   {"zt_screen_drawpixel", i},
                                         {"zt_screen_drawbitmap", i},      {"zt_screen_drawbitmapblock", i},
                                     });
}

TEST_F(ScreenBind, ModeQueriesOfTheTableAndOfTheCurrentCopy)
{
    args(0);
    // 16 bits are 2 bytes per pixel, so 4 * 3 * 2 gives 24 bytes.
    EXPECT_EQ(runint("zt_screen_getmodesize"), 4 * 3 * 2);
    EXPECT_EQ(runint("zt_screen_getmodedriverid"), 7);
    // Only entry 0 exists, so index 1 gives a size of 0 and a null name, while the current mode
    // still answers 7.
    args(1);
    EXPECT_EQ(runint("zt_screen_getmodesize"), 0);
    EXPECT_EQ(runvoid("zt_screen_getmodedrivername"), nullptr);
    EXPECT_EQ(runint("zt_screen_getdriverid"), 7);
    // Buffers set on the current copy leave the table's entry as it was.
    int other = 0;
    args(static_cast<const void*>(&other));
    runint("zt_screen_setbuffer1");
    EXPECT_EQ(runvoid("zt_screen_getbuffer1"), &other);
    EXPECT_EQ(zt_screen_getmodebuffer1(0), &first);
    args(32);
    runint("zt_screen_setbitpixel");
    EXPECT_EQ(zt_screen_getbitpixel(), 32);
    EXPECT_EQ(zt_screen_getmodebitpixel(0), 16);
}

TEST_F(ScreenBind, PixelsAreDrawnAndReadThroughTheScriptsVariables)
{
    args(1, 2, 255, 255, 0, 255, 0, 255, 255, 255, 255);
    runint("zt_screen_drawpixel");
    // Row 2 of a 4-wide buffer starts at 8, so x = 1 is element 9; 0xF81F is 5-6-5 with red and
    // blue at 31 and green at 0.
    EXPECT_EQ(pixels[2 * 4 + 1], 0xF81F);
    int red = -1, green = -1, blue = -1;
    args(1, 2, static_cast<const void*>(&red), static_cast<const void*>(&green), static_cast<const void*>(&blue));
    runint("zt_screen_getpixel");
    // Five bits hold 255 as 31, and 31 * 8 reads back as 248.
    EXPECT_EQ(red, 248);
    EXPECT_EQ(green, 0);
    EXPECT_EQ(blue, 248);
    // Null variables are skipped.
    args(1, 2, static_cast<const void*>(nullptr), static_cast<const void*>(nullptr), static_cast<const void*>(&blue));
    EXPECT_EQ(runint("zt_screen_getpixel"), 0);
}

TEST_F(ScreenBind, PictureBindingsReportAMissingPicture)
{
    for (const char* name : {"zt_screen_capturebitmap", "zt_screen_drawbitmap", "zt_screen_drawbitmapblock"}) {
        // The arguments are loaded anew for each binding, with null in the third and last places.
        args(0, 0, static_cast<const void*>(nullptr), 0, 0, 0, static_cast<const void*>(nullptr));
        EXPECT_EQ(runint(name), 0) << name;
        EXPECT_TRUE(reported("zt_screen.cpp")) << name;
    }
}
} // namespace
