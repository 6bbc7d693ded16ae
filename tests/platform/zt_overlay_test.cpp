// The engine's on-screen reports reach the television: the heap graph and the profiling
// overlay's bars, drawn into the back buffer and shown by a 2D flip.
#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_lowmem.hpp"
#include "engine/files/zt_profile.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/platform/wii/host/host_os.hpp"
#include "engine/platform/wii/host/host_vi.hpp"
#include "engine/platform/wii/lqd2_wii.hpp"
#include "tests/support/zt_drivertest.hpp"
#include "tests/support/zt_lowmem_walker.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {
uint16_t rgb(int r, int g, int b) { return static_cast<uint16_t>((r & 0xF8) << 8 | (g & 0xFC) << 3 | b >> 3); }

class OverlayTest : public ZtDriverTest
{
protected:
    void SetUp() override
    {
        ZtDriverTest::SetUp();
        zt_driver_extsetint(zt_driverext_waitretrace, 0);
    }
    // Pixel (x, y) of the frame the television shows after a 2D flush.
    static uint16_t shown(int x, int y) { return host_vi_getshownframe()[y * host_vi_getstride() + x]; }
};

TEST_F(OverlayTest, HeapGraphInTheFrame)
{
    zt_lowmem_drawheap();
    zt_screen_flush();
    const int h = zt_screen_getsizey(), w = zt_screen_getsizex();
    EXPECT_EQ(shown(5, h - 274), rgb(255, 255, 255));
    EXPECT_EQ(shown(5, h - 273), rgb(128, 128, 128));
    EXPECT_EQ(shown(5, h - 258), rgb(98, 98, 98));
    EXPECT_EQ(shown(5, h - 257), 0);
    EXPECT_EQ(shown(w - 1, h - 256), rgb(64, 64, 64));
    // A column is a line from the bottom row up to its height, which stops short of the bottom
    // row itself: the first heap's blocks fill the first column in green.
    EXPECT_EQ(shown(0, h - 1), rgb(64, 64, 64));
    EXPECT_EQ(shown(0, h - 2), rgb(0, 128, 0));
    int columns = 0;
    for (int x = 0; x < w; x++)
        columns += shown(x, h - 2) != rgb(64, 64, 64);
    EXPECT_GT(columns, 0);
    EXPECT_LT(columns, w);
    EXPECT_EQ(shown(5, h - 275), 0);
}

// The heap graph counts the bytes that do not hold the fill value. The heaps' never written
// tails stand for it: they count nothing, whatever they hold.
TEST_F(OverlayTest, HeapGraphCountsTheNeverWrittenTailsAsFree)
{
    const int h = zt_screen_getsizey(), w = zt_screen_getsizex();
    std::vector<uint16_t> graphs[2];
    int run = 0;
    for (uint8_t tail : {uint8_t(ZT_LOWMEM_FILL), uint8_t(0x5A)}) {
        for (int i = 0; i < zt_lowmem_getnbheap(); i++) {
            zt_tlowmemheap* heap = zt_lowmem_getheap(i);
            uint8_t* unwritten = zt_lowmem_unwritten(heap);
            std::memset(unwritten, tail,
                        static_cast<size_t>(reinterpret_cast<uint8_t*>(heap) + heap->size - unwritten));
        }
        zt_lowmem_drawheap();
        zt_screen_flush();
        for (int y = h - 256; y < h; y++)
            for (int x = 0; x < w; x++)
                graphs[run].push_back(shown(x, y));
        run++;
    }
    EXPECT_TRUE(graphs[0] == graphs[1]);
    EXPECT_NE(std::count(graphs[0].begin(), graphs[0].end(), rgb(64, 64, 64)), 0); // columns with room
}

TEST_F(OverlayTest, ProfileBarsInTheFrame)
{
    zt_profile_install();
    zt_profile_enable();
    // Frames of 20 ms on the fast timer, half of each in the transform element; the figures
    // freeze once 256 ms of frames have passed.
    for (int frame = 0; frame < 9; frame++) {
        zt_profile_beginelementtime(ZT_PROFILE_TRANSFORM);
        host_os_settime(host_os_gettime() + 10 * HOST_OS_TICKSPERMILLISECOND);
        zt_profile_endelementtime(ZT_PROFILE_TRANSFORM);
        host_os_settime(host_os_gettime() + 10 * HOST_OS_TICKSPERMILLISECOND);
        zt_profile_clear();
    }
    zt_profile_display2d();
    zt_screen_flush();
    // The frame-time bar on the frame-rate line: 30 ms of 40 across, yellow at half alpha.
    const int fps = 2 + 12 * ZT_PROFILE_FPS, transform = 2 + 12 * ZT_PROFILE_TRANSFORM;
    EXPECT_EQ(shown(0, fps + 5), rgb(127, 127, 0));
    EXPECT_EQ(shown(479, fps + 9), rgb(127, 127, 0));
    EXPECT_EQ(shown(480, fps + 5), 0);
    EXPECT_EQ(shown(0, fps + 10), 0);
    // The transform element's share of the frame, green at a quarter alpha.
    EXPECT_EQ(shown(0, transform), rgb(0, 63, 0));
    EXPECT_EQ(shown(310, transform), rgb(0, 63, 0));
    EXPECT_EQ(shown(330, transform), 0);
    zt_profile_uninstall();
}
} // namespace
