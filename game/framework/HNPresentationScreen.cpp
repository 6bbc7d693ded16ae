/*
 * Shows two full-screen logos in turn, the opacity of each taken from one timer that is restarted
 * between them. LoadBackground and CreateAndStartTimer come first; Update then runs once a frame
 * and advances the timer before it works out the alpha and draws. The timer's end callback raises
 * mIsFinished, which Update returns, and DisplayNextScreen clears it for the next logo.
 */
#include "game/framework/HNPresentationScreen.hpp"

#include "engine/core/zt_driver.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_bitmaptransform.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/platform/wii/lqd2_wii.hpp"
#include "game/framework/HFTimer.hpp"
#include "game/framework/HNUtils.hpp"

namespace {

constexpr float kDuration = 7.0f;
constexpr float kFade = 0.75f;

constexpr const char* kLogos[2] = {"bitmaps/morvaste_logo.pkd", "bitmaps/quarrow_logo.pkd"};

} // namespace

HNPresentationScreen::~HNPresentationScreen()
{
    for (zt_tbitmap*& logo : mLogos) {
        zt_bitmap_free(logo);
        logo = nullptr;
    }
    delete mTimer;
}

// A missing logo is skipped: its period still runs, on a black screen.
void HNPresentationScreen::LoadBackground()
{
    for (int i = 0; i < 2; i++) {
        mLogos[i] = HFUtils::LoadBitmap(kLogos[i], nullptr, 0);
        if (mLogos[i] != nullptr)
            zt_bitmap_changesize(mLogos[i], zt_screen_getsizex(), zt_screen_getsizey());
    }
    mCurrentScreen = 0;
}

int HNPresentationScreen::CreateAndStartTimer()
{
    if (mTimer != nullptr)
        return 0;
    mTimer = new HFTimer;
    mTimer->Init(kDuration, 0, 1, "LogoTimer", 0, nullptr, nullptr, LogoTimerEndCallback, nullptr);
    mTimer->mName = "LogoTimer";
    mTimer->Start();
    zt_driver_extsetint(zt_driverext_homemenuenable, 1);
    return 1;
}

// The screen is found through its singleton, as the data pointer is not used.
void LogoTimerEndCallback(HFTimer*, void*)
{
    HNPresentationScreen* screen = zt_singleton<HNPresentationScreen>::getinstance();
    if (screen->mTimer != nullptr)
        screen->mTimer->Stop();
    screen->mIsFinished = 1;
}

void HNPresentationScreen::UpdateDisplayStatus()
{
    const float t = mTimer != nullptr ? mTimer->mElapsed : 0.0f;
    if (t >= kDuration)
        return;
    // The two ramps mirror each other: 0.375 s gives 0.375 / 0.75 = 0.5, and so does 6.625 s.
    if (t < kFade)
        mAlpha = t / kFade;
    else if (t < kDuration - kFade)
        mAlpha = 1.0f;
    else
        mAlpha = (kDuration - t) / kFade;
}

int HNPresentationScreen::Update()
{
    // A skipped frame returns before the timer is updated or the logo drawn.
    if (!HNUtils::IsPassedEnoughFramedAfterAnError())
        return mIsFinished;
    zt_screen_clear();
    if (mTimer != nullptr)
        mTimer->Update();
    UpdateDisplayStatus();
    zt_tbitmap* logo = mCurrentScreen >= 0 && mCurrentScreen < 2 ? mLogos[mCurrentScreen] : nullptr;
    if (logo != nullptr)
        zt_screen_drawbitmap(0, 0, logo, 8, int(255.0f * mAlpha), 255, 255, 255);
    zt_screen_flush();
    return mIsFinished;
}

void HNPresentationScreen::DisplayNextScreen()
{
    // After the second logo the index becomes 2, which Update's range test turns into a frame
    // without a logo.
    mCurrentScreen++;
    if (mTimer != nullptr)
        mTimer->Restart();
    mIsFinished = 0;
}
