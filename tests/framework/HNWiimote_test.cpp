/*
 * Checks how the remote device turns controller state into button, pointer, acceleration and stick
 * events. The tests feed it text commands, run frames, and compare the events, written out as
 * lines, with an expected list. Taking the listener's lines also empties it, so each check sees
 * just what was raised since the one before. The frame count between command and check matters,
 * because button states advance frame by frame.
 */
#include "game/framework/HNWiimote.hpp"
#include "tests/framework/zt_inputtest.hpp"

#include <sstream>
#include <string>
#include <vector>

namespace {
std::string describe(const HNInputDevice::InputEvent& event)
{
    std::ostringstream line;
    if (auto* button = dynamic_cast<const HNWiimote::ButtonEvent*>(&event)) {
        line << "button " << button->mButton << " " << button->mState;
    } else if (auto* ir = dynamic_cast<const HNWiimote::IREvent*>(&event)) {
        line << "ir";
        for (const HNWiimote::IRDot& dot : ir->mDots)
            line << " " << dot.mValid << ":" << dot.mX << "," << dot.mY;
    } else if (auto* accel = dynamic_cast<const HNWiimote::AccelEvent*>(&event)) {
        // One event type serves both sources, so the prefix tells the remote's acceleration from
        // the Nunchuk's.
        line << (accel->mFromWiimote ? "accel " : "naccel ") << accel->mAccel.x << " " << accel->mAccel.y << " "
             << accel->mAccel.z;
    } else if (auto* axis = dynamic_cast<const HNWiimote::AxisEvent*>(&event)) {
        line << "axis " << axis->mX << " " << axis->mY;
    }
    return line.str();
}

class WiimoteTest : public ZtInputTest
{
protected:
    void SetUp() override
    {
        ZtInputTest::SetUp();
        // The pointer where a still remote leaves it, so that the first frame raises no move.
        remote({"remote0 pointer 320 240"});
        for (int i = 0; i < 8; i++)
            frame();
        wiimote = new HNWiimote;
        // The new device's first update runs before the listener is added, so what it raises then
        // stays out of the tests' lists.
        frame();
        wiimote->AddListener(listener);
    }
    void TearDown() override
    {
        // The device goes before the base fixture's teardown; the listener, a fixture member,
        // outlives it.
        delete wiimote;
        ZtInputTest::TearDown();
    }
    // The states of a button over the frames, one line of events per frame.
    HNWiimote* wiimote = nullptr;
    zt_testlistener listener{describe};
};

// Gives an empty string for other events, which the listener leaves out of its list: attaching the
// Nunchuk raises stick and acceleration events, yet the button test expects four button lines
// alone.
std::string buttonsonly(const HNInputDevice::InputEvent& event)
{
    return dynamic_cast<const HNWiimote::ButtonEvent*>(&event) ? describe(event) : "";
}

// The engine keeps a released button non-zero for one frame (its released state), which the
// remote reads as still down: those buttons come up one frame after the cross, HOME, which is
// read from the controller library.
TEST_F(WiimoteTest, ButtonsReadPressedAndReleasedForOneFrameEach)
{
    struct buttoncase
    {
        const char* name;
        HFInput::eButtons button;
        bool engine;
    };
    const buttoncase buttons[] = {{"left", HFInput::WPAD_LEFT, false}, {"right", HFInput::WPAD_RIGHT, false},
                                  {"up", HFInput::WPAD_UP, false},     {"down", HFInput::WPAD_DOWN, false},
                                  {"plus", HFInput::WPAD_PLUS, true},  {"2", HFInput::WPAD_2, true},
                                  {"1", HFInput::WPAD_1, true},        {"b", HFInput::WPAD_B, true},
                                  {"a", HFInput::WPAD_A, true},        {"minus", HFInput::WPAD_MINUS, true},
                                  {"home", HFInput::WPAD_HOME, false}, {"c", HFInput::WPAD_C, true},
                                  {"z", HFInput::WPAD_Z, true}};
    zt_testlistener buttonlistener{buttonsonly};
    wiimote->RemoveListener(listener);
    wiimote->AddListener(buttonlistener);
    // C and Z sit on the Nunchuk, so it must be attached before their turn in the table.
    remote({"remote0 nunchuk attach"});
    frame();
    for (const buttoncase& b : buttons) {
        // GetButtonState counts from FIRST_BUTTON, while the events carry the full button value.
        int index = b.button - HFInput::FIRST_BUTTON;
        std::string press = std::string("remote0 press ") + b.name;
        std::string release = std::string("remote0 release ") + b.name;
        std::vector<int> states;
        remote({press.c_str()});
        for (int i = 0; i < 3; i++) {
            frame();
            states.push_back(wiimote->GetButtonState(index));
        }
        remote({release.c_str()});
        for (int i = 0; i < 3; i++) {
            frame();
            states.push_back(wiimote->GetButtonState(index));
        }
        // The states are 1 pressed, 2 held, 3 released and 0 up. The release comes before the
        // fourth frame: a button read through the engine still gives 2 there, then 3 and 0, while
        // the others give 3 at once and then 0.
        std::vector<int> expected = b.engine ? std::vector<int>{1, 2, 2, 2, 3, 0} : std::vector<int>{1, 2, 2, 3, 0, 0};
        EXPECT_EQ(states, expected) << b.name;
        // Events mark changes of state, so a button held for two or three frames gives a single
        // "2" and both kinds of button give the same four lines.
        std::string events = "button " + std::to_string(b.button) + " ";
        EXPECT_EQ(buttonlistener.take(),
                  (std::vector<std::string>{events + "1", events + "2", events + "3", events + "0"}))
            << b.name;
    }
    // The listener is local to this test and the device lives until TearDown, so it must be taken
    // off here.
    wiimote->RemoveListener(buttonlistener);
}

// A press seen for one frame goes from 1 straight to 3, with no held state between, and reaches 0
// on the next frame.
TEST_F(WiimoteTest, APressOfOneFrameGoesUpAgainAfterItsRelease)
{
    remote({"remote0 press left"});
    frame();
    remote({"remote0 release left"});
    frame();
    frame();
    EXPECT_EQ(listener.take(), (std::vector<std::string>{"button 82 1", "ir 1:319,240 1:319,240 1:319,240 1:319,240",
                                                         "button 82 3", "button 82 0"}));
    // Indices just below and just past the button range read as up.
    EXPECT_EQ(wiimote->GetButtonState(-1), HFInput::UP);
    EXPECT_EQ(wiimote->GetButtonState(HFInput::BUTTON_COUNT), HFInput::UP);
}

// A HOME read that fails counts as up, whatever the remote holds.
TEST_F(WiimoteTest, HomeReadWithAnErrorIsNotPressed)
{
    remote({"remote0 press home", "remote0 error -4"});
    frame();
    EXPECT_EQ(wiimote->GetButtonState(HFInput::WPAD_HOME - HFInput::FIRST_BUTTON), HFInput::UP);
}

TEST_F(WiimoteTest, OnePointerEventPerFrameOfMovementWithAllFourDotsOnThePointer)
{
    frame();
    EXPECT_TRUE(listener.take().empty());
    remote({"remote0 pointer 400 100"});
    frame();
    frame();
    // Two frames ran but the pointer moved once, so the second frame adds no event.
    EXPECT_EQ(listener.take(), (std::vector<std::string>{"ir 1:400,100 1:400,100 1:400,100 1:400,100"}));
    for (const HNWiimote::IRDot& dot : wiimote->GetIRDots()) {
        EXPECT_TRUE(dot.mValid);
        EXPECT_EQ(dot.mX, 400.0f);
        EXPECT_EQ(dot.mY, 100.0f);
    }
}

TEST_F(WiimoteTest, AccelerationsAndTheNunchukStickAreReportedWhenTheyChange)
{
    remote({"remote0 accel 0.5 -1 0.25"});
    frame();
    frame();
    // X and y change sign and z does not: 0.5, -1, 0.25 becomes -0.5, 1, 0.25. The second frame
    // brings no change and so no event.
    EXPECT_EQ(listener.take(), (std::vector<std::string>{"accel -0.5 1 0.25"}));
    EXPECT_EQ(wiimote->GetWiimoteAccel(), zt_vector3d(-0.5f, 1.0f, 0.25f));

    // Without a Nunchuk the engine reports zeros, which raise nothing.
    remote({"remote0 stick 1 -1", "remote0 naccel 1 0 0"});
    frame();
    EXPECT_TRUE(listener.take().empty());

    // The engine's Nunchuk axes: stick 2 for the stick, stick 3 for the change of acceleration.
    remote({"remote0 nunchuk attach"});
    frame();
    // The stick and acceleration set before the Nunchuk was attached show up now. Stick 1, -1
    // reads 255, 255, so y is flipped, and the step of 1 in x arrives as 127 in y.
    EXPECT_EQ(listener.take(), (std::vector<std::string>{"axis 255 255", "naccel 0 127 0"}));
    EXPECT_EQ(wiimote->GetNunchuckAccel(), zt_vector3d(0.0f, 127.0f, 0.0f));
    frame();
    // The acceleration has held still since the last frame, so its change falls back to zero,
    // which is itself reported. The stick has not moved and raises nothing.
    EXPECT_EQ(listener.take(), (std::vector<std::string>{"naccel 0 0 0"}));
}
} // namespace
