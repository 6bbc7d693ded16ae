/*
 * Polls each logical key and raises an event only when its state differs from the stored one,
 * which is updated before the listeners run.
 */
#include "game/framework/HNKeyboard.hpp"

HNKeyboard::HNKeyboard()
{
    for (HFInput::eButtonState& state : mKeyStates)
        state = HFInput::UP;
}

void HNKeyboard::Service()
{
    for (int key = 0; key < ZT_KEYBOARD_LOGICALKEYS; key++) {
        HFInput::eButtonState state = HFInput::NextButtonState(mKeyStates[key], zt_keyboard::getkey(key) != 0);
        if (state == mKeyStates[key])
            continue;
        mKeyStates[key] = state;
        TriggerEvent(KeyboardEvent(*this, key, state));
    }
}
