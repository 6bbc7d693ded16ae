/*
 * Drives the desktop keyboard and mouse devices by writing the platform layer's global input
 * state, calling Service and reading the events back as text. Each Service compares that state
 * with what the device held before, so a test sets the input first and then services once for each
 * step it wants. A key or button runs through states 1 and 2 while down, then 3 and 0 once let go,
 * with an event for each change and silence afterwards.
 */
#include "game/framework/HNKeyboard.hpp"
#include "game/framework/HNMouse.hpp"
#include "engine/platform/zt_keyboard.hpp"
#include "engine/platform/zt_mouse.hpp"
#include "tests/framework/zt_inputtest.hpp"

#include <string>
#include <vector>

namespace {
// Turns an event into one line of text by trying each event class in turn. An event of some other
// class becomes "other", so it shows up in a comparison instead of being lost.
std::string describe(const HNInputDevice::InputEvent& event)
{
    if (auto* key = dynamic_cast<const HNKeyboard::KeyboardEvent*>(&event))
        return "key " + std::to_string(key->mKey) + " " + std::to_string(key->mState);
    if (auto* move = dynamic_cast<const HNMouseInterface::MouseMoveEvent*>(&event))
        return "move " + std::to_string(move->mX) + " " + std::to_string(move->mY) + " " + std::to_string(move->mDX) +
               " " + std::to_string(move->mDY);
    if (auto* button = dynamic_cast<const HNMouseInterface::MouseButtonEvent*>(&event))
        return "button " + std::to_string(button->mButton) + " " + std::to_string(button->mState) + " at " +
               std::to_string(button->mX) + " " + std::to_string(button->mY);
    return "other";
}

class DesktopDeviceTest : public ZtInputTest
{
protected:
    void SetUp() override
    {
        ZtInputTest::SetUp();
        // Every logical key on a scan code of its own, all up.
        ptr_tkeyboard = zt_tkeyboard{};
        // Shifting by one keeps the scan code different from the logical key, so code that mixed
        // up the two would report the wrong key.
        for (int key = 0; key < ZT_KEYBOARD_LOGICALKEYS; key++)
            zt_keyboard_settranslation(key, key + 1);
        // The position is set before a test constructs its mouse, so the first Service sees no
        // movement from (100, 50).
        zt_mouse_setposx(100);
        zt_mouse_setposy(50);
        zt_mouse_setleftbutton(0);
        zt_mouse_setrightbutton(0);
    }
    void TearDown() override
    {
        // The table is global, so keys left down here would reach whatever runs next.
        ptr_tkeyboard = zt_tkeyboard{};
        ZtInputTest::TearDown();
    }
    static void setkey(int key, int state) { ptr_tkeyboard.table[key + 1] = static_cast<int8_t>(state); }
    zt_testlistener listener{describe};
};

TEST_F(DesktopDeviceTest, KeyboardRaisesAnEventForEveryChangeOfAKey)
{
    HNKeyboard keyboard;
    keyboard.AddListener(listener);
    // Key 81 goes down before key 3, yet events come in ascending key order. The raw values 1 and
    // 2 both count as down.
    setkey(81, 1);
    setkey(3, 2);
    keyboard.Service();
    keyboard.Service();
    // Key 3 reports 3 on the next Service and 0 on the one after; the last Service is silent. Key
    // 81 stays in state 2 and adds nothing.
    setkey(3, 0);
    keyboard.Service();
    keyboard.Service();
    keyboard.Service();
    EXPECT_EQ(listener.take(),
              (std::vector<std::string>{"key 3 1", "key 81 1", "key 3 2", "key 81 2", "key 3 3", "key 3 0"}));
}

TEST_F(DesktopDeviceTest, MouseRaisesMovesAndButtonChangesAtTheStoredPosition)
{
    HNMouse mouse;
    mouse.AddListener(listener);
    mouse.Service();
    EXPECT_TRUE(listener.take().empty());

    zt_mouse_setposx(130);
    zt_mouse_setposy(40);
    zt_mouse_setleftbutton(1);
    // The move comes first, with deltas 130 - 100 = 30 and 40 - 50 = -10, so the button event of
    // the same Service already carries the new position.
    mouse.Service();
    zt_mouse_setrightbutton(1);
    mouse.Service();
    zt_mouse_setleftbutton(0);
    zt_mouse_setrightbutton(0);
    // The right button was down for a single Service, so it goes from 1 straight to 3 without
    // passing through 2.
    mouse.Service();
    mouse.Service();
    EXPECT_EQ(listener.take(), (std::vector<std::string>{"move 130 40 30 -10", "button 0 1 at 130 40",
                                                         "button 0 2 at 130 40", "button 1 1 at 130 40",
                                                         "button 0 3 at 130 40", "button 1 3 at 130 40",
                                                         "button 0 0 at 130 40", "button 1 0 at 130 40"}));
    int x = 0;
    int y = 0;
    mouse.GetPosition(x, y);
    EXPECT_EQ(x, 130);
    EXPECT_EQ(y, 40);
}

TEST_F(DesktopDeviceTest, MouseButtonStatesFollowTheEdges)
{
    HNMouse mouse;
    zt_mouse_setrightbutton(1);
    mouse.Service();
    EXPECT_EQ(mouse.GetButtonState(1), HFInput::PRESSED);
    mouse.Service();
    EXPECT_EQ(mouse.GetButtonState(1), HFInput::HELD);
    EXPECT_EQ(mouse.GetButtonState(0), HFInput::UP);
    // Button numbers outside 0 and 1 answer UP.
    for (int other : {-1, 2})
        EXPECT_EQ(mouse.GetButtonState(other), HFInput::UP) << other;
}
} // namespace
