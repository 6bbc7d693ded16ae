// The engine's keyboard as an input device: one event for every change of a logical key.
#pragma once
#include "engine/platform/zt_keyboard.hpp"
#include "game/framework/HFInput.hpp"
#include "game/framework/HNInputDevice.hpp"

class HNKeyboard : public HNInputDevice
{
public:
    class KeyboardEvent : public InputEvent
    {
    public:
        KeyboardEvent(const HNInputDevice& device, int key, HFInput::eButtonState state)
            : InputEvent(device), mKey(key), mState(state)
        {
        }

        int mKey; // logical key 0..81
        HFInput::eButtonState mState;
    };

    HNKeyboard();
    void Service() override;

private:
    HFInput::eButtonState mKeyStates[ZT_KEYBOARD_LOGICALKEYS];
};
