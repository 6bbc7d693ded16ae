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
} // namespace
