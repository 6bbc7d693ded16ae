/*
 * Answers each query by asking the engine's joystick, mouse or driver again, and for HOME the
 * controller library. The methods keep no state between calls, so there is nothing for Service to
 * refresh. Their main work is mapping the game's button numbers and axes to those of the engine.
 */
#include "game/framework/HNWiimoteHardware.hpp"

#include "engine/core/zt_driver.hpp"
#include "engine/platform/wii/host/host_pad.hpp"
#include "engine/platform/wii/lqd2_wii.hpp"
#include "engine/platform/zt_joystick.hpp"
#include "engine/platform/zt_mouse.hpp"
#include "game/framework/HFInput.hpp"

namespace {
constexpr int kPad = 0;
// The cross, the Nunchuk's stick and its acceleration are each read as a separate stick of the
// same pad.
constexpr int kCross = 0;
constexpr int kNunchukStick = 2;
constexpr int kNunchukAccel = 3;
constexpr int kFullDeflection = 255;

// Engine buttons of pad 0 for PLUS, 2, 1, B, A and MINUS (buttons 86 to 91).
constexpr int kEngineButtons[] = {4, 3, 2, 1, 0, 5};
constexpr int kEngineC = 7;
constexpr int kEngineZ = 8;

bool enginebutton(int button) { return zt_joystick::getbutton(kPad, button) != 0; }

// HOME as the controller library reads it: a read without error with the HOME bit held.
bool homepressed()
{
    host_pad_corestatus status{};
    host_pad_coreread(kPad, &status);
    return status.err == 0 && (status.button & HOST_PAD_HOME) != 0;
}
} // namespace

bool HNWiimoteHardware::IsButtonPressed(int button) const
{
    // A direction counts only at full deflection, -255 for left and up and 255 for right and down;
    // anything between is not pressed.
    switch (button) {
    case HFInput::WPAD_LEFT: return zt_joystick::getdeltax(kPad, kCross) == -kFullDeflection;
    case HFInput::WPAD_RIGHT: return zt_joystick::getdeltax(kPad, kCross) == kFullDeflection;
    case HFInput::WPAD_UP: return zt_joystick::getdeltay(kPad, kCross) == -kFullDeflection;
    case HFInput::WPAD_DOWN: return zt_joystick::getdeltay(kPad, kCross) == kFullDeflection;
    case HFInput::WPAD_HOME: return homepressed();
    case HFInput::WPAD_C: return enginebutton(kEngineC);
    case HFInput::WPAD_Z: return enginebutton(kEngineZ);
    default:
        // The range check keeps the index within the six entries: button 90 gives index 90 - 86 =
        // 4, which is engine button 0.
        if (button >= HFInput::WPAD_PLUS && button <= HFInput::WPAD_MINUS)
            return enginebutton(kEngineButtons[button - HFInput::WPAD_PLUS]);
        return false;
    }
}

// The index is ignored, so all dots coincide and the midpoint taken by HNWiimoteMouse is the
// pointer itself.
void HNWiimoteHardware::GetIRDot(int, bool& valid, float& x, float& y) const
{
    valid = true;
    x = static_cast<float>(zt_mouse::getposx());
    y = static_cast<float>(zt_mouse::getposy());
}

zt_vector3d HNWiimoteHardware::GetWiimoteAccel() const
{
    auto* samples = static_cast<const host_pad_status*>(zt_driver::extgetvoid(zt_driverext_remotesamples0));
    if (samples == nullptr)
        return zt_vector3d();
    // Only the first sample is used: (0.1, -0.2, 1.0) becomes (-0.1, 0.2, 1.0).
    return zt_vector3d(-samples[0].acc[0], -samples[0].acc[1], samples[0].acc[2]);
}

zt_vector3d HNWiimoteHardware::GetNunchuckAccel() const
{
    // Unlike the remote's acceleration, these values are passed on with their signs unchanged.
    return zt_vector3d(static_cast<float>(zt_joystick::getdeltax(kPad, kNunchukAccel)),
                       static_cast<float>(zt_joystick::getdeltay(kPad, kNunchukAccel)),
                       static_cast<float>(zt_joystick::getdeltaz(kPad, kNunchukAccel)));
}

void HNWiimoteHardware::GetNunchuckAxis(float& x, float& y) const
{
    x = static_cast<float>(zt_joystick::getdeltax(kPad, kNunchukStick));
    y = static_cast<float>(zt_joystick::getdeltay(kPad, kNunchukStick));
}

void HNWiimoteHardware::Service() {}
