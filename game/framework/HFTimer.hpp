// Countdown timer of the game: counts down from a duration in seconds, calls its tick callback
// after every advance that does not end it and its end callback when it runs out, can loop, and
// stands still while the application is paused. Every timer registers itself with the
// application, which advances all of them once a frame; the array there only refers to them.
#pragma once
#include "engine/core/zt_string.hpp"
#include "game/framework/HFUtils.hpp"

class HFTimer;
typedef void (*HFTimerCallback)(HFTimer* timer, void* data);

class HFTimer : public HFObject
{
public:
    HFTimer();
    ~HFTimer();

    // Stops the timer and sets it to the full duration. The name and extra arguments are not
    // kept (callers that want a name assign mName).
    void Init(float duration, int loop, int useGameSpeed, const char* name, int extra, HFTimerCallback tick,
              void* tickData, HFTimerCallback end, void* endData);
    void Start();
    void Stop();
    void Reset();
    void Reset(float elapsed);
    void Restart();
    // Pauses or resumes a running timer; a stopped timer ignores it.
    void SetPaused(int paused);
    // Advances the timer by the last frame's duration.
    void Update();

    int mPaused;
    int mRunning;
    float mTimeLeft;
    float mElapsed;
    HFTimerCallback mTickCallback;
    void* mTickData;
    HFTimerCallback mEndCallback;
    void* mEndData;
    float mDuration;
    int mLoop;
    int mUseGameSpeed; // 1: every step is also multiplied by the game speed
    float mSpeedFactor;
    zt_string mName;

private:
    float GetStep() const;
    void RunOut();
};
