// The Wii Remote seen as a mouse: it polls nothing, but follows the default remote and the
// default mouse while it has listeners, and raises again what they report as mouse events: the
// remote's pointer is the position, A and B (or the mouse's left and right buttons) are the
// buttons, reported under the remote's button numbers 90 and 89. The two sources are not merged.
#pragma once
#include "game/framework/HNMouse.hpp"
#include "game/framework/HNMouseInterface.hpp"
#include "game/framework/HNWiimote.hpp"

class HNWiimoteMouse : public HNMouseInterface
{
public:
    HNWiimoteMouse();
    ~HNWiimoteMouse() override;

    // The first listener makes it follow the remote and the mouse; once the last one is removed
    // it follows neither.
    void AddListener(InputEventListener& listener) override;
    void RemoveListener(InputEventListener& listener) override;
    // It keeps no button states: A and B reach listeners only as events.
    HFInput::eButtonState GetButtonState(int button) const override;
    void GetPosition(int& x, int& y) const override;

private:
    // Forwards the followed devices' pointer and button events to its owner.
    class WiimoteEventListener : public InputEventListener
    {
    public:
        explicit WiimoteEventListener(HNWiimoteMouse& owner) : mOwner(&owner) {}
        void OnEvent(const InputEvent& event) override;

    private:
        HNWiimoteMouse* mOwner;
    };

    void Follow();
    void Unfollow();
    void OnIREvent(const HNWiimote::IREvent& event);
    void OnButtonEvent(const HNWiimote::ButtonEvent& event);
    void OnButtonEvent(const MouseButtonEvent& event);

    int mX;
    int mY;
    WiimoteEventListener mWiimoteEventListener;
    HNWiimote* mWiimote;
    HNMouse* mMouse;
};
