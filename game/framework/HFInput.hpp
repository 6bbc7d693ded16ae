// The polled view of the player's input: button states by button number, and the poll of every
// input device once a frame.
#pragma once

class HFInput
{
public:
    // The remote's buttons.
    enum eButtons
    {
        WPAD_LEFT = 82,
        WPAD_RIGHT = 83,
        WPAD_UP = 84,
        WPAD_DOWN = 85,
        WPAD_PLUS = 86,
        WPAD_2 = 87,
        WPAD_1 = 88,
        WPAD_B = 89,
        WPAD_A = 90,
        WPAD_MINUS = 91,
        WPAD_HOME = 92,
        WPAD_C = 93,
        WPAD_Z = 94
    };
    static constexpr int FIRST_BUTTON = WPAD_LEFT;
    static constexpr int BUTTON_COUNT = WPAD_Z - WPAD_LEFT + 1;

    // A press reads PRESSED for exactly one frame, then HELD; a release reads RELEASED for
    // exactly one frame, then UP.
    enum eButtonState
    {
        UP = 0,
        PRESSED = 1,
        HELD = 2,
        RELEASED = 3
    };

    // The state that follows the stored one when the source reads down or not.
    static eButtonState NextButtonState(eButtonState stored, bool down)
    {
        bool wasdown = stored == PRESSED || stored == HELD;
        if (down)
            return wasdown ? HELD : PRESSED;
        return wasdown ? RELEASED : UP;
    }
};
