#include "engine/core/zt_driver.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/media/zt_sound.hpp"
#include "engine/platform/wii/host/host_disc.hpp"
#include "engine/platform/wii/host/host_hbm.hpp"
#include "engine/platform/wii/host/host_os.hpp"
#include "engine/platform/wii/host/host_pad.hpp"
#include "engine/platform/wii/host/host_vi.hpp"
#include "engine/platform/wii/lqd2_wii.hpp"
#include "tests/support/zt_drivertest.hpp"
#include "tests/support/zt_soundchannels.hpp"

#include <vector>

namespace {
// The game's disc-error and clear-error callbacks: each error pass presents a frame, as the
// game's error screen does; the disc comes back after clearafter passes.
std::vector<int> g_codes;
int g_clears;
int g_clearafter;

void discerror(int code)
{
    g_codes.push_back(code);
    if (static_cast<int>(g_codes.size()) == g_clearafter)
        host_disc_setdrivestatus(0);
    zt_screen_flush();
}

void clearerror() { g_clears++; }

class ConsoleEventTest : public ZtDriverTest
{
protected:
    void SetUp() override
    {
        ZtDriverTest::SetUp();
        g_codes.clear();
        g_clears = 0;
        g_clearafter = 3;
        sound = &zt_testsoundhooks();
        zt_sound_init();
        sound->channel[0] = {1, 256, 100, 50};
        sound->channel[1] = {2, 128, 0, 0};
    }
    void TearDown() override
    {
        host_hbm_choose(-1);
        host_disc_setdrivestatus(0);
        host_pad_init();
        zt_sound_reset();
        ZtDriverTest::TearDown();
    }
    // HOME newly pressed on remote 0 and read: the menu runs until the scripted choice, made
    // after the number of retraces given.
    static void openhome(int choice, uint32_t after)
    {
        uint32_t start = host_vi_getretracecount();
        zt_testonretrace() = [=](uint32_t count) {
            if (count == start + after)
                host_hbm_choose(choice);
        };
        host_pad_getremote(0).hold = HOST_PAD_HOME;
        zt_lowdriver::readjoystick();
        host_pad_getremote(0).hold = 0;
    }
    zt_testchannels* sound = nullptr;
};

TEST_F(ConsoleEventTest, HomeMenuFadesTheSoundOutAndBackIn)
{
    openhome(0, 20);
    // Frames of the fixed 30 ms: the fade-out lowers the playing channel in steps of 64 until
    // 255 ms have passed (9 frames), then pauses it; after the menu it comes back over 256 ms
    // and ends at its old volume exactly.
    const std::vector<int> expected = {192, 128, 64, 0, 0, 0, 0, 0, 0, 0, 30, 60, 90, 120, 150, 180, 210, 240, 256};
    EXPECT_EQ(sound->volumes, expected);
    EXPECT_EQ(sound->channel[0].state, 1);
    EXPECT_EQ(sound->channel[0].pitch, 100);
    EXPECT_EQ(sound->channel[0].panning, 50);
    EXPECT_EQ(sound->channel[1].state, 2);
    EXPECT_EQ(sound->channel[1].volume, 128);
    // 20 frames of the menu (the choice scripted at the 20th retrace is taken by the next
    // calculation), then 9 black frames of the fade-in.
    const auto& frames = zt_testframes();
    ASSERT_EQ(frames.size(), 20u + 9u);
    for (size_t i = 0; i < 20; i++)
        EXPECT_EQ(frames[i].brightness, frames[0].brightness) << i;
    EXPECT_GT(frames[0].brightness, 0u);
    for (size_t i = 20; i < frames.size(); i++)
        EXPECT_EQ(frames[i].brightness, 0u) << i;
    EXPECT_EQ(ptr_tlowdriverglobal.homestate, 0);
    EXPECT_FALSE(host_hbm_getstate().created);
}

TEST_F(ConsoleEventTest, HomeMenuChoicesLeaveTheGame)
{
    struct choicecase
    {
        int choice;
        int status;
    };
    for (choicecase c : {choicecase{1, HOST_EXIT_RETURNTOMENU}, {2, HOST_EXIT_RESTART}, {3, HOST_EXIT_RESTART}}) {
        try {
            openhome(c.choice, 2);
            ADD_FAILURE() << c.choice;
        } catch (const host_exit& e) {
            EXPECT_EQ(e.code, c.status) << c.choice;
        }
        // The program would have ended: the next round starts from a released button.
        ptr_tlowdriverglobal.homestate = 0;
        host_pad_getremote(0).hold = 0;
        zt_lowdriver::readjoystick();
    }
}

// Remote 0's pointer at a pixel of the screen, as the remote reports it.
void pointat(int x, int y)
{
    host_pad_getremote(0).pos[0] = (static_cast<float>(x) + 0.5f) / 320.0f - 1.0f;
    host_pad_getremote(0).pos[1] = (static_cast<float>(y) + 0.5f) / 528.0f;
}

uint16_t rgb565(uint32_t argb)
{
    return static_cast<uint16_t>(((argb >> 8) & 0xF800) | ((argb >> 5) & 0x07E0) | ((argb >> 3) & 0x001F));
}

// The menu's frame: the game's frame of the moment it opened, dimmed to 3/8, under a bar, three
// buttons (the one under the pointer lit) and the pointer, whose tip is the pointed pixel.
TEST_F(ConsoleEventTest, HomeMenuDrawsItsBarButtonsAndPointerOverTheDimmedFrame)
{
    zt_screen_drawbox(0, 0, 640, 528, 255, 255, 255, 255, 0, 255, 255, 255, 255);
    zt_screen_drawbox(0, 500, 640, 28, 255, 0, 0, 255, 0, 255, 255, 255, 255);
    zt_screen_flush();
    host_hbm_button reset = host_hbm_getbutton(1);
    const int tipx = reset.x + reset.width / 2;
    const int tipy = reset.y + reset.height / 2;
    pointat(tipx, tipy);
    struct pixelcase
    {
        int x, y;
        uint32_t argb;
    };
    const host_hbm_button menu = host_hbm_getbutton(0);
    const pixelcase pixels[] = {
        {10, 300, 0xFF5D5E5D},                      // white (248, 252, 248) at 3/8
        {10, 510, 0xFF00005D},                      // blue at 3/8
        {320, 10, HOST_HBM_BAR},                    // the bar
        {menu.x + 4, menu.y + 4, HOST_HBM_BUTTON},  // a button
        {menu.x, menu.y, HOST_HBM_INK},             // its border
        {reset.x + 4, reset.y + 4, HOST_HBM_HOVER}, // the button under the pointer
        {tipx, tipy, HOST_HBM_INK},                 // the pointer's outline
        {tipx + 2, tipy + 6, HOST_HBM_POINTER},     // and its inside
    };
    std::vector<uint16_t> shown;
    const uint32_t start = host_vi_getretracecount();
    zt_testonretrace() = [&](uint32_t count) {
        if (count == start + 3)
            for (const pixelcase& p : pixels)
                shown.push_back(host_vi_getshownframe()[p.y * host_vi_getstride() + p.x]);
        if (count == start + 4)
            host_hbm_choose(0);
    };
    host_pad_getremote(0).hold = HOST_PAD_HOME;
    zt_lowdriver::readjoystick();
    host_pad_getremote(0).hold = 0;
    ASSERT_EQ(shown.size(), std::size(pixels));
    for (size_t i = 0; i < shown.size(); i++)
        EXPECT_EQ(shown[i], rgb565(pixels[i].argb)) << pixels[i].x << ", " << pixels[i].y;
    EXPECT_EQ(host_hbm_getstate().pointerx, tipx);
    EXPECT_EQ(host_hbm_getstate().pointery, tipy);
}

// A press of A with the pointer on a button makes the button's choice; off the buttons it does
// nothing, and the menu goes on.
TEST_F(ConsoleEventTest, PressingAOnAButtonMakesItsChoice)
{
    struct presscase
    {
        int button; // -1: beside the buttons
        int status; // -1: back in the game
    };
    for (presscase c : {presscase{0, HOST_EXIT_RETURNTOMENU}, {1, HOST_EXIT_RESTART}, {2, -1}, {-1, -1}}) {
        host_hbm_button b = host_hbm_getbutton(c.button < 0 ? 0 : c.button);
        pointat(c.button < 0 ? b.x - 8 : b.x + b.width / 2, b.y + b.height / 2);
        const uint32_t start = host_vi_getretracecount();
        zt_testonretrace() = [&](uint32_t count) {
            host_pad_getremote(0).hold = count == start + 3 ? HOST_PAD_A : 0;
            if (count == start + 6)
                host_hbm_choose(0);
        };
        int status = -1;
        try {
            host_pad_getremote(0).hold = HOST_PAD_HOME;
            zt_lowdriver::readjoystick();
        } catch (const host_exit& e) {
            status = e.code;
        }
        EXPECT_EQ(status, c.status) << c.button;
        // The press is read by the flip of the third menu frame, ahead of its fourth calculation;
        // the scripted choice closes the menu only where the press made none.
        EXPECT_EQ(host_hbm_getstate().frames, c.status < 0 && c.button < 0 ? 7 : 4) << c.button;
        ptr_tlowdriverglobal.homestate = 0;
        host_hbm_choose(-1);
        host_pad_getremote(0).hold = 0;
        zt_lowdriver::readjoystick();
    }
}

TEST_F(ConsoleEventTest, HomeOpensNothingWhileBlockedOrDuringADiscCheck)
{
    zt_driver_extsetint(zt_driverext_homemenuenable, 0);
    openhome(0, 1);
    zt_driver_extsetint(zt_driverext_homemenuenable, 1);
    ptr_tlowdriverglobal.dvdcheck = 1;
    openhome(0, 1);
    ptr_tlowdriverglobal.dvdcheck = 0;
    EXPECT_TRUE(zt_testframes().empty());
    EXPECT_FALSE(host_hbm_getstate().created);
    EXPECT_EQ(sound->channel[0].state, 1);
}

TEST_F(ConsoleEventTest, ResetDuringTheMenuBlacksItOut)
{
    uint32_t start = host_vi_getretracecount();
    zt_testonretrace() = [=](uint32_t count) {
        if (count == start + 3)
            host_os_pressreset();
        if (count == start + 6)
            host_hbm_choose(0);
    };
    host_pad_getremote(0).hold = HOST_PAD_HOME;
    zt_lowdriver::readjoystick();
    EXPECT_TRUE(host_hbm_getstate().blackout);
    EXPECT_EQ(ptr_tlowdriverglobal.flags & ZT_LOWDRIVER_RESETPENDING, 0u);
}

TEST_F(ConsoleEventTest, ButtonsWaitWhileResetHandlingIsOff)
{
    struct buttoncase
    {
        void (*press)();
        int status;
    };
    for (buttoncase c : {buttoncase{host_os_pressreset, HOST_EXIT_RESTART}, {host_os_presspower, HOST_EXIT_SHUTDOWN}}) {
        zt_driver_extsetint(zt_driverext_resethandling, 0);
        c.press();
        EXPECT_NO_THROW(zt_lowdriver::screenflush3d());
        zt_driver_extsetint(zt_driverext_resethandling, 1);
        try {
            zt_lowdriver::screenflush2d();
            ADD_FAILURE() << c.status;
        } catch (const host_exit& e) {
            EXPECT_EQ(e.code, c.status);
        }
        // The channels were paused and the screen went black first.
        EXPECT_EQ(sound->channel[0].state, 2);
        EXPECT_TRUE(host_vi_isblack());
        ptr_tlowdriverglobal.flags &= ~(ZT_LOWDRIVER_RESETPENDING | ZT_LOWDRIVER_POWERPENDING);
        host_vi_setblack(false);
        sound->channel[0].state = 1;
    }
}

TEST_F(ConsoleEventTest, NoDiscShowsTheRecoveringScreenForEightSeconds)
{
    struct disccase
    {
        int status;
        bool recovering;
    };
    for (disccase c : {disccase{4, true}, {6, false}, {11, false}}) {
        g_codes.clear();
        g_clears = 0;
        zt_driver_extsetvoid(zt_driverext_dvderrorcallback, reinterpret_cast<void*>(discerror));
        zt_driver_extsetvoid(zt_driverext_clearerrorcallback, reinterpret_cast<void*>(clearerror));
        host_disc_setdrivestatus(c.status);
        zt_lowdriver::checkdvderror();
        // Three passes of the error, then with no disc 8,000 ms of 20 ms frames recovering.
        std::vector<int> expected(3, c.status);
        if (c.recovering)
            expected.insert(expected.end(), 400, 2);
        EXPECT_EQ(g_codes, expected) << c.status;
        EXPECT_EQ(g_clears, 1) << c.status;
        EXPECT_EQ(sound->channel[0].state, 1) << c.status;
        EXPECT_EQ(sound->channel[1].state, 2) << c.status;
        EXPECT_EQ(ptr_tlowdriverglobal.dvdcheck, 0);
    }
    // The frame timer is back to its fixed step.
    EXPECT_EQ(ptr_tlowdriverglobal.timermode, 0);
}

TEST_F(ConsoleEventTest, FatalDiscErrorStopsForGood)
{
    zt_driver_extsetvoid(zt_driverext_dvderrorcallback, reinterpret_cast<void*>(discerror));
    host_disc_setdrivestatus(-1);
    try {
        zt_lowdriver::checkdvderror();
        ADD_FAILURE();
    } catch (const host_exit& e) {
        EXPECT_EQ(e.code, HOST_EXIT_HALT);
    }
    EXPECT_EQ(g_codes, std::vector<int>{-1});
    EXPECT_NE(ptr_tlowdriverglobal.flags & ZT_LOWDRIVER_INPUTFROZEN, 0u);
    EXPECT_EQ(sound->channel[0].state, 2);
    ptr_tlowdriverglobal.dvdcheck = 0;
    zt_driver_extsetint(zt_driverext_inputenable, 1);
}

// Without a game callback the wait still moves on a retrace a pass and still obeys the reset
// and power buttons.
TEST_F(ConsoleEventTest, DiscWaitWithoutCallbackWaitsRetracesAndChecksTheButtons)
{
    uint32_t start = host_vi_getretracecount();
    zt_testonretrace() = [=](uint32_t count) {
        if (count == start + 5)
            host_disc_setdrivestatus(0);
    };
    host_disc_setdrivestatus(6);
    zt_lowdriver::checkdvderror();
    EXPECT_EQ(host_vi_getretracecount(), start + 5);
    EXPECT_EQ(sound->channel[0].state, 1);

    start = host_vi_getretracecount();
    zt_testonretrace() = [=](uint32_t count) {
        if (count == start + 2)
            host_os_presspower();
    };
    host_disc_setdrivestatus(4);
    try {
        zt_lowdriver::checkdvderror();
        ADD_FAILURE();
    } catch (const host_exit& e) {
        EXPECT_EQ(e.code, HOST_EXIT_SHUTDOWN);
    }
    ptr_tlowdriverglobal.dvdcheck = 0;
    ptr_tlowdriverglobal.flags &= ~ZT_LOWDRIVER_POWERPENDING;
}
} // namespace
