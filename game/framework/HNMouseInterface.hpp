// The shape of a desktop mouse: a position and buttons, with move and button events in screen
// pixels.
#pragma once
#include "game/framework/HFInput.hpp"
#include "game/framework/HNInputDevice.hpp"

class HNMouseInterface : public HNInputDevice
{
public:
    // Carries the pointer position that goes with the event, so a listener need not ask the device
    // for it.
    class MouseEvent : public InputEvent
    {
    public:
        MouseEvent(const HNInputDevice& device, int x, int y) : InputEvent(device), mX(x), mY(y) {}

        int mX;
        int mY;
    };

    class MouseMoveEvent : public MouseEvent
    {
    public:
        MouseMoveEvent(const HNInputDevice& device, int x, int y, int dx, int dy)
            : MouseEvent(device, x, y), mDX(dx), mDY(dy)
        {
        }

        // New position minus the one before: HNMouse moving from x 100 to x 90 reports -10.
        int mDX;
        int mDY;
    };

    class MouseButtonEvent : public MouseEvent
    {
    public:
        MouseButtonEvent(const HNInputDevice& device, int x, int y, int button, HFInput::eButtonState state)
            : MouseEvent(device, x, y), mButton(button), mState(state)
        {
        }

        // HNMouse sends 0 for the left button and 1 for the right.
        int mButton;
        HFInput::eButtonState mState;
    };

    // HNMouse accepts a number outside its two buttons and answers UP.
    virtual HFInput::eButtonState GetButtonState(int button) const = 0;
    virtual void GetPosition(int& x, int& y) const = 0;
};
