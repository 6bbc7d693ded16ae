/*
 * Reads and writes the clock fields inherited from HFTimer directly.
 */
#include "game/framework/HNTimer.hpp"

void HNTimer::SetTime(float seconds) { mElapsed = seconds; }

float HNTimer::GetTime() const { return mElapsed; }

float HNTimer::GetTimeLeft() const { return mTimeLeft; }
