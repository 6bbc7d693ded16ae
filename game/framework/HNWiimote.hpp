// The Wii Remote on channel 0, with its optional Nunchuk, as an input device: once a frame it
// samples the buttons, the pointer, the accelerations and the Nunchuk stick, and raises an event
// for every change, in that order.
#pragma once
#include "engine/render3d/zt_vector3d.hpp"
#include "game/framework/HFInput.hpp"
#include "game/framework/HNInputDevice.hpp"
#include "game/framework/HNWiimoteHardware.hpp"

class HNWiimote : public HNInputDevice
{
public:
    static constexpr int IR_DOTS = 4;

    // One pointer dot in screen pixels.
    struct IRDot
    {
        bool mValid = false;
        float mX = 0.0f;
        float mY = 0.0f;
    };
    using IRDots = IRDot[IR_DOTS];

    class ButtonEvent : public InputEvent
    {
    public:
        ButtonEvent(const HNWiimote& device, HFInput::eButtons button, HFInput::eButtonState state)
            : InputEvent(device), mButton(button), mState(state)
        {
        }

        HFInput::eButtons mButton;
        HFInput::eButtonState mState;
    };

    class IREvent : public InputEvent
    {
    public:
        IREvent(const HNWiimote& device, const IRDots& dots) : InputEvent(device), mDots(dots) {}

        const IRDots& mDots;
    };

    class AccelEvent : public InputEvent
    {
    public:
        AccelEvent(const HNWiimote& device, const zt_vector3d& accel, bool fromWiimote)
            : InputEvent(device), mAccel(accel), mFromWiimote(fromWiimote)
        {
        }

        zt_vector3d mAccel;
        bool mFromWiimote; // false: the Nunchuk's
    };

    // The Nunchuk stick.
    class AxisEvent : public InputEvent
    {
    public:
        AxisEvent(const HNWiimote& device, float x, float y) : InputEvent(device), mX(x), mY(y) {}

        float mX;
        float mY;
    };

    HNWiimote();
    void Service() override;

    // The state of the button at that index (the HFInput::eButtons value less 82); up for an
    // index out of range.
    HFInput::eButtonState GetButtonState(int index) const;
    const IRDots& GetIRDots() const { return mIRDots; }
    // The current readings, not the last reported ones.
    zt_vector3d GetWiimoteAccel() const { return mHardware.GetWiimoteAccel(); }
    zt_vector3d GetNunchuckAccel() const { return mHardware.GetNunchuckAccel(); }
    bool IsConnected() const { return true; }

private:
    void ServiceButtons();
    void ServicePointer();
    void ServiceAccel(zt_vector3d& reported, const zt_vector3d& accel, bool fromWiimote);
    void ServiceAxis();

    HNWiimoteHardware mHardware;
    HFInput::eButtonState mButtonStates[HFInput::BUTTON_COUNT];
    IRDots mIRDots;
    zt_vector3d mWiimoteAccel;
    zt_vector3d mNunchuckAccel;
    float mAxisX;
    float mAxisY;
};
