// The engine's pointer as an input device: move events and the left (0) and right (1) buttons.
#pragma once
#include "game/framework/HNMouseInterface.hpp"

class HNMouse : public HNMouseInterface
{
public:
    HNMouse();
    void Service() override;
    HFInput::eButtonState GetButtonState(int button) const override;
    void GetPosition(int& x, int& y) const override;

private:
    void ServiceButton(int button, bool down);

    HFInput::eButtonState mButtonStates[2];
    int mX;
    int mY;
};
