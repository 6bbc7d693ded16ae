#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/platform/wii/host/host_hbm.hpp"
#include "engine/platform/wii/host/host_pad.hpp"
#include "engine/platform/wii/host/host_vi.hpp"
#include "engine/platform/zt_mouse.hpp"
#include "tests/support/zt_drivertest.hpp"

#include <stdexcept>

namespace {
using MouseTest = ZtDriverTest;

// A press that the frame flip at the start of the modal wait reads ends the wait: the reads
// after it see the button held, never newly pressed.
TEST_F(MouseTest, DisplayAnswersAPressReadByTheFlip)
{
    host_pad_getremote(0).hold = HOST_PAD_A;
    const uint32_t start = host_vi_getretracecount();
    zt_testonretrace() = [start](uint32_t count) {
        if (count > start + 60)
            throw std::runtime_error("the modal wait missed the press");
    };
    EXPECT_NO_THROW(zt_mouse_display());
    EXPECT_EQ(zt_mouse_getleftbutton(), 1);
    host_pad_getremote(0).hold = 0;
}

// Selecting the screen mode again brings the mouse back to the origin with its clipping over the
// whole screen, whatever clipping and position the program had set.
TEST_F(MouseTest, ASelectedModeResetsTheClippingToItsSize)
{
    zt_mouse_setclipping(10, 20, 30, 40, 1, 5);
    ptr_tmouse.posx = 15;
    ptr_tmouse.posy = 35;
    zt_screen_setmode(640, 528, 16, -1, "");
    EXPECT_EQ(zt_mouse_getclippingxmin(), 0);
    EXPECT_EQ(zt_mouse_getclippingymin(), 0);
    EXPECT_EQ(zt_mouse_getclippingxmax(), zt_screen_getsizex() - 1);
    EXPECT_EQ(zt_mouse_getclippingymax(), zt_screen_getsizey() - 1);
    EXPECT_EQ(zt_mouse_getposx(), 0);
    EXPECT_EQ(zt_mouse_getposy(), 0);
}

int litpixels()
{
    int lit = 0;
    for (int y = 0; y < zt_screen_getsizey(); y++)
        for (int x = 0; x < zt_screen_getsizex(); x++) {
            int red = 0, green = 0, blue = 0;
            zt_screen_getpixel(x, y, &red, &green, &blue);
            lit += red + green + blue != 0;
        }
    return lit;
}

// HOME pressed while a wait step shows the pointer: the menu runs inside the step's flip and
// closes on a cleared screen. What lay under the pointer belonged to the picture before the
// menu, and none of it comes back, with the built-in arrow or with a cursor picture.
TEST_F(MouseTest, ThePointerLeavesNothingOnTheScreenTheHomeMenuCleared)
{
    zt_tbitmap* cursor = zt_bitmap_create("Cursor", 16, 16, 16);
    for (zt_tbitmap* picture : {static_cast<zt_tbitmap*>(nullptr), cursor}) {
        zt_mouse_setcursorbitmap(picture, 0);
        zt_screen_drawbox(0, 0, 640, 528, 255, 200, 100, 50, 0, 255, 255, 255, 255);
        ptr_tmouse.posx = 320;
        ptr_tmouse.posy = 264;
        host_pad_getremote(0).hold = HOST_PAD_HOME;
        const uint32_t start = host_vi_getretracecount();
        zt_testonretrace() = [start](uint32_t count) {
            if (count == start + 3) {
                host_pad_getremote(0).hold = 0;
                host_hbm_choose(0);
            }
            if (count > start + 60)
                throw std::runtime_error("the HOME menu did not close");
        };
        zt_mouse_displaydynamic();
        EXPECT_GT(host_hbm_getstate().frames, 0);
        EXPECT_EQ(litpixels(), 0) << (picture != nullptr ? "cursor picture" : "arrow");
    }
    zt_mouse_setcursorbitmap(nullptr, 0);
    zt_bitmap_free(cursor);
}
} // namespace
