/*
 * Turns polled readings into change events. Service refreshes the hardware object, then compares
 * new readings with the values kept from earlier calls. A changed value is stored before its event
 * is triggered, so a listener that asks the device for its buttons or dots during the event
 * already gets the new state.
 */
#include "game/framework/HNWiimote.hpp"

HNWiimote::HNWiimote() : mHardware(), mIRDots(), mWiimoteAccel(), mNunchuckAccel(), mAxisX(0.0f), mAxisY(0.0f)
{
    // The array has no initializer, and ServiceButtons reads each entry as the previous state.
    for (HFInput::eButtonState& state : mButtonStates)
        state = HFInput::UP;
}

void HNWiimote::Service()
{
    mHardware.Service();
    ServiceButtons();
    ServicePointer();
    ServiceAccel(mWiimoteAccel, mHardware.GetWiimoteAccel(), true);
    ServiceAxis();
    ServiceAccel(mNunchuckAccel, mHardware.GetNunchuckAccel(), false);
}

HFInput::eButtonState HNWiimote::GetButtonState(int index) const
{
    return index >= 0 && index < HFInput::BUTTON_COUNT ? mButtonStates[index] : HFInput::UP;
}

void HNWiimote::ServiceButtons()
{
    for (int index = 0; index < HFInput::BUTTON_COUNT; index++) {
        // The hardware takes the button's number, not its index: index 8 is 82 + 8 = 90.
        auto button = static_cast<HFInput::eButtons>(HFInput::FIRST_BUTTON + index);
        HFInput::eButtonState state = HFInput::NextButtonState(mButtonStates[index], mHardware.IsButtonPressed(button));
        if (state == mButtonStates[index])
            continue;
        mButtonStates[index] = state;
        TriggerEvent(ButtonEvent(*this, button, state));
    }
}

// One event carries all four dots when any valid dot moved; a dot that turns invalid only
// updates its flag.
void HNWiimote::ServicePointer()
{
    bool moved = false;
    for (int i = 0; i < IR_DOTS; i++) {
        IRDot read;
        mHardware.GetIRDot(i, read.mValid, read.mX, read.mY);
        IRDot& dot = mIRDots[i];
        dot.mValid = read.mValid;
        if (read.mValid && (read.mX != dot.mX || read.mY != dot.mY)) {
            dot.mX = read.mX;
            dot.mY = read.mY;
            moved = true;
        }
    }
    if (moved)
        TriggerEvent(IREvent(*this, mIRDots));
}

// The caller passes its own member as reported, which this method updates in place.
void HNWiimote::ServiceAccel(zt_vector3d& reported, const zt_vector3d& accel, bool fromWiimote)
{
    if (accel == reported)
        return;
    reported = accel;
    TriggerEvent(AccelEvent(*this, accel, fromWiimote));
}

void HNWiimote::ServiceAxis()
{
    float x = 0.0f;
    float y = 0.0f;
    mHardware.GetNunchuckAxis(x, y);
    // There is no dead zone: a change in either coordinate raises one event with both.
    if (x == mAxisX && y == mAxisY)
        return;
    mAxisX = x;
    mAxisY = y;
    TriggerEvent(AxisEvent(*this, x, y));
}
