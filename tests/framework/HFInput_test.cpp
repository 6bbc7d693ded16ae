/*
 * Drives the remote and pointer input through scripted remote commands and checks what game code
 * reads back. A test queues commands with remote(), lets frame() or an explicit poll carry them
 * through, then compares button states, console lines or pointer values. Button states are edges:
 * a press reads as PRESSED for one step and HELD after it, so the number of polls between a
 * command and its check matters. The input objects are singletons shared by the whole process,
 * which is why the fixture releases them after each test.
 */
#include "game/framework/HFInput.hpp"
#include "game/framework/HNGameController.hpp"
#include "game/framework/HNUtils.hpp"
#include "engine/platform/wii/host/host_pad.hpp"
#include "tests/framework/zt_inputtest.hpp"

#include <string>
#include <vector>

namespace {
class InputFrontEndTest : public ZtInputTest
{
protected:
    void SetUp() override
    {
        ZtInputTest::SetUp();
        // Cleared after the base set-up, so that the exact comparisons of console lines see only
        // what the test itself causes.
        zt_testcapture().clear();
    }
    void TearDown() override
    {
        HFInput::release();
        HNGameController::release();
        ZtInputTest::TearDown();
    }
    static HFInput& input() { return *HFInput::getinstance(); }
};

TEST_F(InputFrontEndTest, ButtonStatesAreTheRemotesAndUpForOtherNumbers)
{
    remote({"remote0 press down", "remote0 press a"});
    // This update comes before the first frame and must not use up the press: the state is still
    // expected to be PRESSED afterwards.
    input().Update();
    frame();
    EXPECT_EQ(input().GetButtonState(HFInput::WPAD_DOWN), HFInput::PRESSED);
    EXPECT_EQ(input().GetButtonState(HFInput::WPAD_A), HFInput::PRESSED);
    frame();
    EXPECT_EQ(input().GetButtonState(HFInput::WPAD_A), HFInput::HELD);
    EXPECT_EQ(input().GetButtonState(HFInput::WPAD_B), HFInput::UP);
    for (int other : {0, 81, 95, -90})
        EXPECT_EQ(input().GetButtonState(other), HFInput::UP) << other;
}

TEST_F(InputFrontEndTest, ButtonShortcutsReadTheirButtons)
{
    struct shortcut
    {
        const char* button;
        int (*state)();
    };
    const shortcut shortcuts[] = {{"a", HNUtils::GetAButtonState},
                                  {"b", HNUtils::GetBButtonState},
                                  {"down", HNUtils::GetDownButtonState},
                                  {"left", HNUtils::GetLeftButtonState},
                                  {"right", HNUtils::GetRightButtonState}};
    input();
    for (const shortcut& pressed : shortcuts) {
        remote({(std::string("remote0 press ") + pressed.button).c_str()});
        frame();
        // Every shortcut is read for each press, so two swapped buttons would show. Both loops
        // need references, because the expected state depends on comparing addresses within the
        // one array.
        for (const shortcut& read : shortcuts)
            EXPECT_EQ(read.state(), &read == &pressed ? HFInput::PRESSED : HFInput::UP)
                << pressed.button << " read as " << read.button;
        remote({(std::string("remote0 release ") + pressed.button).c_str()});
        // Lets the released button settle back to UP, which the next pass expects of every button
        // but its own.
        for (int i = 0; i < 3; i++)
            frame();
    }
}

// Each poll is one step of the button edges.
TEST_F(InputFrontEndTest, UpdatePollsEveryDevice)
{
    input();
    remote({"remote0 press right"});
    // The device is read once but polled twice, so the change from PRESSED to HELD comes from
    // Update alone.
    zt_lowdriver::readjoystick();
    input().Update();
    EXPECT_EQ(input().GetButtonState(HFInput::WPAD_RIGHT), HFInput::PRESSED);
    input().Update();
    EXPECT_EQ(input().GetButtonState(HFInput::WPAD_RIGHT), HFInput::HELD);
}

TEST_F(InputFrontEndTest, RemotesConnectingOnChannelsOneAndTwoAreRefused)
{
    input();
    remote({"remote1 connect", "remote2 connect", "remote3 connect"});
    // A running motor is set up first, so that the check below can tell that refusing the remote
    // also stops it.
    host_pad_getremote(1).motor = true;
    host_pad_retrace();
    EXPECT_EQ(zt_testcapture().console, (std::vector<std::string>{"Connection allowed only on channel 0.",
                                                                  "Connection allowed only on channel 0."}));
    EXPECT_FALSE(host_pad_getremote(1).connected);
    EXPECT_FALSE(host_pad_getremote(1).motor);
    EXPECT_FALSE(host_pad_getremote(2).connected);
    EXPECT_TRUE(host_pad_getremote(3).connected);

    // The refusals are dropped here, because the disconnections are reported only at the following
    // retrace.
    zt_testcapture().clear();
    host_pad_retrace();
    EXPECT_EQ(zt_testcapture().console,
              (std::vector<std::string>{"Channel1 is disconnected.\n", "Channel2 is disconnected.\n"}));
}

TEST_F(InputFrontEndTest, TheGameControllerGivesThePointerAndTheAcceleration)
{
    HNGameController& controller = *HNGameController::getinstance();
    remote({"remote0 pointer 320 240", "remote0 accel 0 0.5 -1"});
    frame();
    zt_vector2d position = controller.GetWiimoteAbsolutePosition();
    EXPECT_EQ(position.x, 320.0f);
    EXPECT_EQ(position.y, 240.0f);
    // The y axis changes sign on the way, 0.5 becoming -0.5, while x and z pass unchanged.
    EXPECT_EQ(controller.GetWiimoteAccel(), zt_vector3d(0.0f, -0.5f, -1.0f));
}
} // namespace
