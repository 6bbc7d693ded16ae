#include "engine/core/zt_driver.hpp"
#include "engine/platform/wii/host/host_os.hpp"
#include "engine/platform/wii/host/host_pad.hpp"
#include "engine/platform/wii/host/host_vi.hpp"
#include "engine/platform/wii/lqd2_wii.hpp"
#include "tests/support/zt_drivertest.hpp"
#include "tests/support/zt_soundchannels.hpp"

#include <vector>

namespace {
// The game's pad-error and clear-error callbacks; the remote comes back after reconnectafter
// calls.
std::vector<int> g_errors;
int g_clears;
int g_reconnectafter;

void paderror(int code)
{
    g_errors.push_back(code);
    if (static_cast<int>(g_errors.size()) == g_reconnectafter) {
        host_pad_getremote(0).connected = true;
        host_pad_getremote(0).nunchuk = true;
    }
}

void clearerror() { g_clears++; }

class PadErrorTest : public ZtDriverTest
{
protected:
    void SetUp() override
    {
        ZtDriverTest::SetUp();
        g_errors.clear();
        g_clears = 0;
        g_reconnectafter = 3;
        sound = &zt_testsoundhooks();
        sound->channel[0] = {1, 256, 0, 0};
        zt_driver_extsetint(zt_driverext_remotecount, 1);
        zt_driver_extsetvoid(zt_driverext_clearerrorcallback, reinterpret_cast<void*>(clearerror));
    }
    // Readings of remote 0 until one reports an error (-1), at most limit; the readings made.
    static int readuntilerror(int limit)
    {
        host_pad_status samples[ZT_LOWDRIVER_SAMPLES];
        for (int n = 1; n <= limit; n++)
            if (zt_lowdriver_checkpaderror(0, samples) < 0)
                return n;
        return limit + 1;
    }
    zt_testchannels* sound = nullptr;
};

TEST_F(PadErrorTest, ErrorsAreReportedOnceTheyHaveLastedTwoSeconds)
{
    struct errorcase
    {
        const char* name;
        bool connected;
        int nunchuks;
        int code;
    };
    // Readings of the fixed 30 ms step: the 67th passes 2,000 ms.
    const errorcase cases[] = {{"lost remote", false, 0, -1}, {"no Nunchuk", true, 1, -16}};
    for (const errorcase& c : cases) {
        g_errors.clear();
        zt_driver_extsetvoid(zt_driverext_paderrorcallback, reinterpret_cast<void*>(paderror));
        zt_driver_extsetint(zt_driverext_nunchukcount, c.nunchuks);
        host_pad_getremote(0).connected = c.connected;
        EXPECT_EQ(readuntilerror(100), 67) << c.name;
        EXPECT_EQ(g_errors, std::vector<int>{c.code}) << c.name;
        host_pad_init();
        readuntilerror(1);
    }
}

TEST_F(PadErrorTest, NoNunchukErrorDuringTheHomeMenuOrADiscCheck)
{
    zt_driver_extsetint(zt_driverext_nunchukcount, 1);
    for (int* busy : {&ptr_tlowdriverglobal.homestate, &ptr_tlowdriverglobal.dvdcheck}) {
        *busy = 1;
        EXPECT_EQ(readuntilerror(100), 101);
        *busy = 0;
    }
    // A remote beyond the game's remote count reports nothing either.
    zt_driver_extsetint(zt_driverext_remotecount, 0);
    EXPECT_EQ(readuntilerror(100), 101);
}

TEST_F(PadErrorTest, ReadingWaitsForTheRemoteWithTheGamesCallback)
{
    zt_driver_extsetvoid(zt_driverext_paderrorcallback, reinterpret_cast<void*>(paderror));
    zt_driver_extsetint(zt_driverext_nunchukcount, 1);
    host_pad_getremote(0).connected = true;
    host_pad_getremote(0).nunchuk = false;
    for (int i = 0; i < 67; i++)
        zt_lowdriver::readjoystick();
    // The 67th reading reports the missing Nunchuk and waits, the callback at each pass, until
    // the Nunchuk is back; the sound paused meanwhile plays again and the error is cleared.
    EXPECT_EQ(g_errors, std::vector<int>(3, -16));
    EXPECT_EQ(sound->channel[0].state, 1);
    EXPECT_EQ(g_clears, 1);
}

// Without a game callback the wait still moves on a retrace a pass and still obeys the reset
// and power buttons.
TEST_F(PadErrorTest, WaitWithoutCallbackWaitsRetracesAndChecksTheButtons)
{
    host_pad_getremote(0).connected = false;
    uint32_t start = host_vi_getretracecount();
    zt_testonretrace() = [=](uint32_t count) {
        if (count == start + 4)
            host_pad_getremote(0).connected = true;
    };
    for (int i = 0; i < 67; i++)
        zt_lowdriver::readjoystick();
    EXPECT_EQ(host_vi_getretracecount(), start + 4);
    EXPECT_EQ(sound->channel[0].state, 1);

    host_pad_getremote(0).connected = false;
    start = host_vi_getretracecount();
    zt_testonretrace() = [=](uint32_t count) {
        if (count == start + 2)
            host_os_pressreset();
    };
    try {
        for (int i = 0; i < 67; i++)
            zt_lowdriver::readjoystick();
        ADD_FAILURE();
    } catch (const host_exit& e) {
        EXPECT_EQ(e.code, HOST_EXIT_RESTART);
    }
    ptr_tlowdriverglobal.flags &= ~ZT_LOWDRIVER_RESETPENDING;
    ptr_tlowdriverglobal.paderrorrunning = 0;
}
} // namespace
