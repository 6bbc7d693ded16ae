#include "game/framework/HNWiimoteMouse.hpp"
#include "engine/platform/zt_keyboard.hpp"
#include "tests/framework/zt_inputtest.hpp"

#include <string>
#include <vector>

namespace {
std::string describe(const HNInputDevice::InputEvent& event)
{
    if (auto* move = dynamic_cast<const HNMouseInterface::MouseMoveEvent*>(&event))
        return "move " + std::to_string(move->mX) + " " + std::to_string(move->mY) + " " + std::to_string(move->mDX) +
               " " + std::to_string(move->mDY);
    if (auto* button = dynamic_cast<const HNMouseInterface::MouseButtonEvent*>(&event))
        return "button " + std::to_string(button->mButton) + " " + std::to_string(button->mState) + " at " +
               std::to_string(button->mX) + " " + std::to_string(button->mY);
    return "other";
}

class WiimoteMouseTest : public ZtInputTest
{
protected:
    void TearDown() override
    {
        zt_keyboard_uninstall();
        ZtInputTest::TearDown();
    }
    static HNWiimoteMouse& wiimotemouse()
    {
        return *dynamic_cast<HNWiimoteMouse*>(
            HNInputManager::getinstance()->GetDefaultDevice(HNInputDevice::Device::WIIMOTEMOUSE));
    }
    // Adds the listener after the first pointer event, which gives the position.
    void subscribe(zt_testlistener& added)
    {
        wiimotemouse().AddListener(added);
        frame();
        added.take();
    }
    // The events of a press of the button held for two frames, frame by frame.
    std::vector<std::string> pressandrelease(const char* button)
    {
        remote({(std::string("remote0 press ") + button).c_str()});
        frame();
        frame();
        remote({(std::string("remote0 release ") + button).c_str()});
        for (int i = 0; i < 3; i++)
            frame();
        return listener.take();
    }
    zt_testlistener listener{describe};
};

// With the keyboard installed the engine mouse leaves A and B alone: the remote alone reports.
TEST_F(WiimoteMouseTest, AAndBReachMenusAsMouseButtonsUnderTheRemotesNumbers)
{
    zt_keyboard_install();
    subscribe(listener);
    EXPECT_EQ(pressandrelease("a"), (std::vector<std::string>{"button 90 1 at 320 240", "button 90 2 at 320 240",
                                                              "button 90 3 at 320 240", "button 90 0 at 320 240"}));
    EXPECT_EQ(pressandrelease("b"), (std::vector<std::string>{"button 89 1 at 320 240", "button 89 2 at 320 240",
                                                              "button 89 3 at 320 240", "button 89 0 at 320 240"}));
    EXPECT_TRUE(pressandrelease("1").empty());
    EXPECT_EQ(wiimotemouse().GetButtonState(0), HFInput::UP);
    wiimotemouse().RemoveListener(listener);
}

// Without the keyboard the engine mouse mirrors A and B, and each change comes twice.
TEST_F(WiimoteMouseTest, TheRemoteAndTheMouseAreNotMerged)
{
    subscribe(listener);
    EXPECT_EQ(pressandrelease("b"),
              (std::vector<std::string>{"button 89 1 at 320 240", "button 89 1 at 320 240", "button 89 2 at 320 240",
                                        "button 89 2 at 320 240", "button 89 3 at 320 240", "button 89 3 at 320 240",
                                        "button 89 0 at 320 240", "button 89 0 at 320 240"}));
    wiimotemouse().RemoveListener(listener);
}

TEST_F(WiimoteMouseTest, ThePositionFollowsTheRemotesPointer)
{
    wiimotemouse().AddListener(listener);
    frame();
    int x = 0;
    int y = 0;
    wiimotemouse().GetPosition(x, y);
    EXPECT_EQ(x, 320);
    EXPECT_EQ(y, 240);
    EXPECT_EQ(listener.take(), std::vector<std::string>{"move 320 240 320 240"});
    frame();
    EXPECT_TRUE(listener.take().empty());
    wiimotemouse().RemoveListener(listener);
}

// Whether it follows the remote shows when the remote is replaced: a remote-as-mouse that still
// follows the old one does not take up the new one.
TEST_F(WiimoteMouseTest, ItFollowsTheRemoteFromItsFirstListenerToItsLast)
{
    zt_keyboard_install();
    zt_testlistener first{describe};
    zt_testlistener second{describe};
    auto replaceremote = [] {
        delete HNInputManager::getinstance()->GetDefaultDevice(HNInputDevice::Device::WIIMOTE);
    };
    subscribe(first);
    subscribe(second);
    wiimotemouse().RemoveListener(first);
    EXPECT_EQ(pressandrelease("a").size(), 0u);
    EXPECT_EQ(second.take().size(), 4u);

    wiimotemouse().RemoveListener(second);
    replaceremote();
    subscribe(listener);
    EXPECT_EQ(pressandrelease("a").size(), 4u);

    // Removing a listener that was never added keeps the others served.
    wiimotemouse().RemoveListener(first);
    EXPECT_EQ(pressandrelease("a").size(), 4u);

    // A listener added twice is gone once it is removed, and so is the subscription.
    wiimotemouse().RemoveListener(listener);
    subscribe(second);
    subscribe(second);
    wiimotemouse().RemoveListener(second);
    replaceremote();
    subscribe(listener);
    EXPECT_EQ(pressandrelease("a").size(), 4u);
    wiimotemouse().RemoveListener(listener);
}

TEST_F(WiimoteMouseTest, ADeletedRemoteAsMouseIsNoLongerCalled)
{
    zt_keyboard_install();
    subscribe(listener);
    delete &wiimotemouse();
    EXPECT_TRUE(pressandrelease("a").empty());
}
} // namespace
