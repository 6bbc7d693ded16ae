// A timer used as a settable time holder.
#pragma once
#include "game/framework/HFTimer.hpp"

class HNTimer : public HFTimer
{
public:
    // Sets the elapsed time only; the time left keeps its value.
    void SetTime(float seconds);
    float GetTime() const;
    float GetTimeLeft() const;
};
