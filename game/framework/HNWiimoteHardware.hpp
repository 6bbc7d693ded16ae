// Reads the remote on channel 0 from what the engine's Wii driver stored for it: the joystick
// pad 0, the pointer and the raw samples on the driver's extension channel. Only the HOME button
// is read from the controller library, as the driver keeps no state of its own for it.
#pragma once
#include "engine/render3d/zt_vector3d.hpp"
#include "game/framework/HFUtils.hpp"

class HNWiimoteHardware : public HFObject
{
public:
    // Whether the button (HFInput::eButtons) is down; false for any other value.
    bool IsButtonPressed(int button) const;
    // Every dot sits on the engine pointer, in screen pixels.
    void GetIRDot(int index, bool& valid, float& x, float& y) const;
    // The remote's acceleration in g, x and y turned to the game's axes.
    zt_vector3d GetWiimoteAccel() const;
    zt_vector3d GetNunchuckAccel() const;
    void GetNunchuckAxis(float& x, float& y) const;
    void Service();
};
