/*
 * Brings the Wii driver up on the host and records a fingerprint of the frames it shows. The video
 * host calls the two observers, which append to the shared frame list or pass the retrace count to
 * the test's own function.
 */
#include "tests/support/zt_drivertest.hpp"

#include "engine/core/zt_plugin.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/platform/wii/host/host_disc.hpp"
#include "engine/platform/wii/host/host_hbm.hpp"
#include "engine/platform/wii/host/host_vi.hpp"
#include "engine/platform/wii/lqd2_wii.hpp"
#include "engine/platform/zt_mouse.hpp"

namespace {
void recordframe(uint32_t) { zt_testframes().push_back(zt_testshownframe()); }

void retrace(uint32_t count)
{
    // Calling an empty std::function would throw, and it is empty until a test sets it.
    if (zt_testonretrace())
        zt_testonretrace()(count);
}
} // namespace

std::function<void(uint32_t)>& zt_testonretrace()
{
    static std::function<void(uint32_t)> observer;
    return observer;
}

std::vector<zt_testframe>& zt_testframes()
{
    static std::vector<zt_testframe> frames;
    return frames;
}

zt_testframe zt_testshownframe()
{
    zt_testframe shown{host_vi_getretracecount(), 0, 0};
    const uint16_t* frame = host_vi_getshownframe();
    if (frame == nullptr)
        return shown;
    // FNV-1a over the visible pixels.
    shown.hash = 14695981039346656037ull;
    for (int y = 0; y < host_vi_getheight(); y++)
        for (int x = 0; x < host_vi_getwidth(); x++) {
            uint16_t v = frame[y * host_vi_getstride() + x];
            shown.hash = (shown.hash ^ v) * 1099511628211ull;
            // Sums the 5-, 6- and 5-bit fields of a pixel: 0xFFFF adds 31 + 63 + 31 = 125.
            shown.brightness += (v >> 11) + ((v >> 5) & 63) + (v & 31);
        }
    return shown;
}

void ZtDriverTest::SetUp()
{
    ZtEngineTest::SetUp();
    zt_plugin_install();
    zt_testframes().clear();
    // The console's state outside the driver as a machine just switched on has it.
    host_hbm_delete();
    host_hbm_choose(-1);
    host_disc_setdrivestatus(0);
    ptr_tscreenbase = zt_tscreenbase{};
    zt_mouse_install();
    zt_lowdriver_start(-1, nullptr);
    zt_screen_setmode(640, 528, 16, -1, "");
    // Attached after the mode is set, so frames shown during start-up are not recorded.
    host_vi_setframeobserver(recordframe);
    zt_testonretrace() = nullptr;
    host_vi_setretraceobserver(retrace);
}

void ZtDriverTest::TearDown()
{
    // Detached before the driver stops, so stopping it cannot record frames or call into a
    // finished test.
    host_vi_setframeobserver(nullptr);
    host_vi_setretraceobserver(nullptr);
    zt_testonretrace() = nullptr;
    zt_lowdriver_stop(nullptr);
    zt_plugin_uninstall();
    zt_plugin_install();
    ZtEngineTest::TearDown();
}
