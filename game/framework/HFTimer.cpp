#include "game/framework/HFTimer.hpp"

#include "engine/core/zt_driver.hpp"
#include "game/framework/HFApp.hpp"

namespace {
constexpr const char kFile[] = "HFTimer.cpp";

HFTimer* GetTimer(int index) { return *static_cast<HFTimer**>(zt_xarray_getcell(g_pApp->mTimers, index, 0)); }
} // namespace

HFTimer::HFTimer()
    : mPaused(0), mRunning(0), mTimeLeft(0.0f), mElapsed(0.0f), mTickCallback(nullptr), mTickData(nullptr),
      mEndCallback(nullptr), mEndData(nullptr), mDuration(0.0f), mLoop(0), mUseGameSpeed(0), mSpeedFactor(1.0f)
{
    // A timer made before the application exists is never advanced by it.
    if (g_pApp)
        *static_cast<HFTimer**>(zt_xarray_insertcellenddebug(g_pApp->mTimers, kFile, __LINE__)) = this;
}

HFTimer::~HFTimer()
{
    if (!g_pApp)
        return;
    for (int i = zt_xarray_getnbcell(g_pApp->mTimers) - 1; i >= 0; i--)
        if (GetTimer(i) == this)
            zt_xarray_deletecelldebug(g_pApp->mTimers, i, kFile, __LINE__);
}

void HFTimer::Init(float duration, int loop, int useGameSpeed, const char*, int, HFTimerCallback tick, void* tickData,
                   HFTimerCallback end, void* endData)
{
    Stop();
    mDuration = duration;
    mTimeLeft = duration;
    mElapsed = 0.0f;
    mLoop = loop;
    mUseGameSpeed = useGameSpeed;
    mTickCallback = tick;
    mTickData = tickData;
    mEndCallback = end;
    mEndData = endData;
}

void HFTimer::Start()
{
    mRunning = 1;
    mPaused = 0;
}

void HFTimer::Stop()
{
    mRunning = 0;
    mPaused = 0;
}

void HFTimer::Reset() { Reset(0.0f); }

void HFTimer::Reset(float elapsed)
{
    Stop();
    mElapsed = elapsed;
    mTimeLeft = mDuration - elapsed;
}

void HFTimer::Restart()
{
    Reset();
    Start();
}

void HFTimer::SetPaused(int paused)
{
    if (mRunning)
        mPaused = paused;
}

// Seconds of this frame: none while the application is paused; a timer that ignores the game
// speed still stands at game speed 0. The driver's frame duration already carries a game speed
// other than 0 and 1, so a timer that uses the game speed scales it a second time.
float HFTimer::GetStep() const
{
    const bool paused = g_pApp->IsPaused();
    const float frame = zt_driver::getftimer();
    if (mUseGameSpeed == 1)
        return paused ? 0.0f : mSpeedFactor * frame * g_pApp->mGameSpeed / 1000.0f;
    return paused || g_pApp->mGameSpeed == 0.0f ? 0.0f : mSpeedFactor * frame / 1000.0f;
}

// The timer ends exactly on its duration: a looping one starts again from the full duration
// (the overshoot is dropped), another one stops.
void HFTimer::RunOut()
{
    mTimeLeft = 0.0f;
    mElapsed = mDuration;
    if (mLoop == 1)
        Restart();
    else
        Stop();
}

void HFTimer::Update()
{
    if (!g_pApp || !mRunning || mPaused)
        return;
    const float step = GetStep();
    mTimeLeft -= step;
    mElapsed += step;
    // The callbacks come last: they may delete the timer.
    if (mTimeLeft <= 0.0f) {
        RunOut();
        if (mEndCallback)
            mEndCallback(this, mEndData);
    } else if (mTickCallback) {
        mTickCallback(this, mTickData);
    }
}
