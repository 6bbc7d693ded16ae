/*
 * Tests the screen bindings on a small mode of 16 by 8 pixels with 16 bits each. The fixture
 * clears the global screen state, inserts that mode, sets it and then registers the bindings.
 * Calls go by name through the argument slots; simple getters return their value, while the
 * colours of a pixel are written back into the slots. Drawing is checked by reading the screen,
 * either one pixel at a time or through a captured picture.
 */
#include "engine/core/zt_mem.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_screen.hpp"
#include "tests/support/zt_bindtest.hpp"
#include "tests/support/zt_picturetest.hpp"

#include <tuple>

namespace {

class ScreenBind : public ZtBindTest
{
protected:
    void SetUp() override
    {
        ZtBindTest::SetUp();
        // The screen state is global and outlasts a test, so it is emptied here; the mode inserted
        // next then gets index 0.
        ptr_tscreenbase = zt_tscreenbase{};
        zt_screen_insertmode(16, 8, 16, 3, &buffer1, &buffer2, "test");
        // The driver id is given as -1, yet the mode with driver 3 is picked, so -1 does not have
        // to match an id.
        zt_screen_setmode(16, 8, 16, -1, "");
        zt_screen_ginstall(nullptr);
    }
    void TearDown() override
    {
        // The screen was set up after the base fixture, so it is closed before the base teardown.
        zt_testscreen_close();
        ZtBindTest::TearDown();
    }
    // Their addresses are given to the mode as its two buffers. As members they last for the whole
    // test, so the pointers stay valid until the screen is closed.
    int buffer1 = 0, buffer2 = 0;
};

TEST_F(ScreenBind, PublishesItsBindings)
{
    // Removes the records made by SetUp, so the expected list is compared with a single install.
    zt_plugin_callbackfree();
    constexpr int I = ZT_VEK_TYPEINT, P = ZT_VEK_TYPEPOINTER;
    checkinstall(zt_screen_ginstall, {
                                         {"zt_screen_ginstall", I},        {"zt_screen_setmode", I},
                                         {"zt_screen_getcurrentmode", I},  {"zt_screen_flush", I},
                                         {"zt_screen_clear", I},           {"zt_screen_insertmode", I},
                                         {"zt_screen_freemode", I},        {"zt_screen_getnbmode", I},
                                         {"zt_screen_getmodesizex", I},    {"zt_screen_getmodesizey", I},
                                         {"zt_screen_getmodesize", I},     {"zt_screen_getmodebitpixel", I},
                                         {"zt_screen_getmodedriverid", I}, {"zt_screen_getmodebuffer1", P},
                                         {"zt_screen_getmodebuffer2", P},  {"zt_screen_getmodedrivername", P},
                                         {"zt_screen_getbuffer1", P},      {"zt_screen_setbuffer1", I},
                                         {"zt_screen_getbuffer2", P},      {"zt_screen_setbuffer2", I},
                                         {"zt_screen_getbuffer", P},       {"zt_screen_setbuffer", I},
                                         {"zt_screen_getsizex", I},        {"zt_screen_getsizey", I},
                                         {"zt_screen_getsize", I},         {"zt_screen_getbitpixel", I},
                                         {"zt_screen_setbitpixel", I},     {"zt_screen_getdriverid", I},
                                         {"zt_screen_getdrivername", P},   {"zt_screen_getpixel", I},
                                         {"zt_screen_capturebitmap", I},   {"zt_screen_drawpixel", I},
                                         {"zt_screen_drawline", I},        {"zt_screen_drawbox", I},
                                         {"zt_screen_drawbitmap", I},      {"zt_screen_drawbitmapblock", I},
                                         {"zt_screen_drawbitmapzoom", I},
                                     });
}

// The current mode's copy answers the script-only getters and setters; the table keeps its own.
TEST_F(ScreenBind, CurrentModeAndTable)
{
    EXPECT_EQ(runint("zt_screen_getcurrentmode"), 0);
    EXPECT_EQ(runint("zt_screen_getdriverid"), 3);
    EXPECT_STREQ(static_cast<char*>(runvoid("zt_screen_getdrivername")), "test");
    EXPECT_EQ(runvoid("zt_screen_getbuffer1"), &buffer1);
    int other = 0;
    args(static_cast<const void*>(&other));
    runint("zt_screen_setbuffer2");
    EXPECT_EQ(runvoid("zt_screen_getbuffer2"), &other);
    EXPECT_EQ(zt_screen_getmodebuffer2(0), &buffer2);
    args(24);
    runint("zt_screen_setbitpixel");
    EXPECT_EQ(runint("zt_screen_getbitpixel"), 24);
    EXPECT_EQ(zt_screen_getmodebitpixel(0), 16);
    // The size is in bytes: 16 * 8 pixels * 2 bytes = 256. Index 1 lies past the only mode and -1
    // before it, and both give 0 for size and driver.
    for (auto [index, size, id] : {std::tuple{0, 256, 3}, {1, 0, 0}, {-1, 0, 0}}) {
        args(index);
        EXPECT_EQ(runint("zt_screen_getmodesize"), size);
        EXPECT_EQ(runint("zt_screen_getmodedriverid"), id);
    }
    // Adds a mode to the table without setting it, so the count goes from 1 to 2.
    args(640, 480, 16, 7, static_cast<const void*>(nullptr), static_cast<const void*>(nullptr), "other");
    runint("zt_screen_insertmode");
    EXPECT_EQ(runint("zt_screen_getnbmode"), 2);
}

// Pixels come back through the arguments; pictures are checked before drawing.
TEST_F(ScreenBind, DrawingAndReading)
{
    // Draws a red line along y = 1 from x = 1 to x = 5; the checks below read pixels that lie on
    // it.
    args(1.0f, 1.0f, 5.0f, 1.0f, 255, 255, 0, 0, 0, 255, 255, 255, 255);
    runint("zt_screen_drawline");
    args(3, 1, 0, 0, 0);
    EXPECT_EQ(runint("zt_screen_getpixel"), 0);
    // Red comes back in slot 2 and green in slot 3. A 16-bit pixel keeps five bits of red: 255 >>
    // 3 = 31, and 31 << 3 = 248.
    EXPECT_EQ(zt_plugin_callbackgetintparameter(2), 248);
    EXPECT_EQ(zt_plugin_callbackgetintparameter(3), 0);
    // A null picture must lead to a report both when drawing and when capturing.
    const void* none = nullptr;
    args(0, 0, none, 0, 255, 255, 255, 255);
    runint("zt_screen_drawbitmap");
    EXPECT_TRUE(reported("zt_screen.cpp"));
    args(0, 0, none, 0, 0, 0, 0, 0);
    runint("zt_screen_capturebitmap");
    EXPECT_TRUE(reported("zt_screen.cpp"));
    zt_tbitmap* p = zt_bitmap_create("P", 2, 2, 24);
    args(1, 1, static_cast<const void*>(p), 0, 0, 0, 0, 0);
    EXPECT_EQ(runint("zt_screen_capturebitmap"), 0);
    int a, r, g, b;
    // The capture began at screen position 1,1, so pixel 1,0 of the picture is screen pixel 2,1,
    // which lies on the red line. Its red is 248 even at 24 bits, since the lower bits were lost
    // on the screen.
    zt_bitmap_getpixel(p, 1, 0, &a, &r, &g, &b);
    EXPECT_EQ(r, 248);
    // The test created the picture, so it also frees it.
    zt_bitmap_free(p);
}
} // namespace
