/*
 * Passes on the events of two other devices as its own. Both devices report to one inner listener,
 * whose OnEvent picks a handler by the event's type; the handlers update the position or raise a
 * button event at the last known position. Null device pointers mark that nothing is followed.
 */
#include "game/framework/HNWiimoteMouse.hpp"

#include "engine/core/zt_str.hpp"
#include "game/framework/HNInputManager.hpp"

// The inner listener only stores the address of this object, which is not fully built yet.
HNWiimoteMouse::HNWiimoteMouse() : mX(0), mY(0), mWiimoteEventListener(*this), mWiimote(nullptr), mMouse(nullptr) {}

HNWiimoteMouse::~HNWiimoteMouse() { Unfollow(); }

void HNWiimoteMouse::AddListener(InputEventListener& listener)
{
    HNMouseInterface::AddListener(listener);
    // This keeps the inner listener from being added twice. If neither device was found, the next
    // added listener tries again.
    if (mWiimote == nullptr && mMouse == nullptr)
        Follow();
}

void HNWiimoteMouse::RemoveListener(InputEventListener& listener)
{
    HNMouseInterface::RemoveListener(listener);
    if (GetListenerCount() == 0)
        Unfollow();
}

HFInput::eButtonState HNWiimoteMouse::GetButtonState(int) const { return HFInput::UP; }

void HNWiimoteMouse::GetPosition(int& x, int& y) const
{
    x = mX;
    y = mY;
}

void HNWiimoteMouse::Follow()
{
    HNInputManager* manager = HNInputManager::getinstance();
    mWiimote = dynamic_cast<HNWiimote*>(manager->GetDefaultDevice(Device::WIIMOTE));
    mMouse = dynamic_cast<HNMouse*>(manager->GetDefaultDevice(Device::MOUSE));
    if (mWiimote)
        mWiimote->AddListener(mWiimoteEventListener);
    if (mMouse)
        mMouse->AddListener(mWiimoteEventListener);
}

// A followed device that was deleted in the meantime is no longer the manager's default, and
// is left alone.
void HNWiimoteMouse::Unfollow()
{
    HNInputManager* manager = HNInputManager::getinstance();
    if (mMouse && manager->FindDefaultDevice(Device::MOUSE) == mMouse)
        mMouse->RemoveListener(mWiimoteEventListener);
    if (mWiimote && manager->FindDefaultDevice(Device::WIIMOTE) == mWiimote)
        mWiimote->RemoveListener(mWiimoteEventListener);
    mMouse = nullptr;
    mWiimote = nullptr;
}

void HNWiimoteMouse::WiimoteEventListener::OnEvent(const InputEvent& event)
{
    // Events of other types are dropped, so the position changes only through the remote's
    // pointer.
    if (auto* ir = dynamic_cast<const HNWiimote::IREvent*>(&event))
        mOwner->OnIREvent(*ir);
    else if (auto* button = dynamic_cast<const HNWiimote::ButtonEvent*>(&event))
        mOwner->OnButtonEvent(*button);
    else if (auto* mousebutton = dynamic_cast<const MouseButtonEvent*>(&event))
        mOwner->OnButtonEvent(*mousebutton);
}

// The position is the midpoint of the first two pointer dots, truncated.
void HNWiimoteMouse::OnIREvent(const HNWiimote::IREvent& event)
{
    // Dots at x 100 and 103 give 101.5, hence 101.
    int x = zt_str_floattoint(0.5f * (event.mDots[0].mX + event.mDots[1].mX));
    int y = zt_str_floattoint(0.5f * (event.mDots[0].mY + event.mDots[1].mY));
    if (x == mX && y == mY)
        return;
    // The differences need the old position, so they are taken before it is overwritten.
    int dx = x - mX;
    int dy = y - mY;
    mX = x;
    mY = y;
    TriggerEvent(MouseMoveEvent(*this, x, y, dx, dy));
}

void HNWiimoteMouse::OnButtonEvent(const HNWiimote::ButtonEvent& event)
{
    if (event.mButton == HFInput::WPAD_A || event.mButton == HFInput::WPAD_B)
        TriggerEvent(MouseButtonEvent(*this, mX, mY, event.mButton, event.mState));
}

void HNWiimoteMouse::OnButtonEvent(const MouseButtonEvent& event)
{
    // Button 0 becomes A and any other number B. The position sent along is the remote's, not the
    // mouse's.
    int button = event.mButton == 0 ? HFInput::WPAD_A : HFInput::WPAD_B;
    TriggerEvent(MouseButtonEvent(*this, mX, mY, button, event.mState));
}
