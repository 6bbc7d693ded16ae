/*
 * Polls the engine's pointer in Service and turns each difference from the stored state into an
 * event. The getters answer from that stored state, so their results change only when Service
 * runs.
 */
#include "game/framework/HNMouse.hpp"

#include "engine/platform/zt_mouse.hpp"

HNMouse::HNMouse() : mButtonStates{HFInput::UP, HFInput::UP}, mX(zt_mouse::getposx()), mY(zt_mouse::getposy()) {}

void HNMouse::Service()
{
    int x = zt_mouse::getposx();
    int y = zt_mouse::getposy();
    if (x != mX || y != mY) {
        int dx = x - mX;
        int dy = y - mY;
        // Stored before the move event and the button polls, so the button events of the same call
        // carry the new position.
        mX = x;
        mY = y;
        TriggerEvent(MouseMoveEvent(*this, x, y, dx, dy));
    }
    ServiceButton(0, zt_mouse::getleftbutton() != 0);
    ServiceButton(1, zt_mouse::getrightbutton() != 0);
}

void HNMouse::ServiceButton(int button, bool down)
{
    HFInput::eButtonState state = HFInput::NextButtonState(mButtonStates[button], down);
    if (state == mButtonStates[button])
        return;
    mButtonStates[button] = state;
    TriggerEvent(MouseButtonEvent(*this, mX, mY, button, state));
}

// Buttons other than 0 and 1 are never down.
HFInput::eButtonState HNMouse::GetButtonState(int button) const
{
    return button == 0 || button == 1 ? mButtonStates[button] : HFInput::UP;
}

void HNMouse::GetPosition(int& x, int& y) const
{
    x = mX;
    y = mY;
}
