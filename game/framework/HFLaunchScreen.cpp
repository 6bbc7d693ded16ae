/*
 * Shows one picture that fades in, stays and fades out, paced by the driver's timer.
 * LoadBackgrounds and CreateAndStartTimer come first; then Update is called once per iteration
 * until it answers 1. Both the end of the fade-out and the timer's callback set mIsFinished.
 */
#include "game/framework/HFLaunchScreen.hpp"

#include "engine/core/zt_driver.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_bitmaptransform.hpp"
#include "engine/image/zt_screen.hpp"
#include "game/framework/HFTimer.hpp"
#include "game/framework/HNUtils.hpp"

namespace {

constexpr float kDuration = 21.0f;
constexpr float kFade = 0.5f;
constexpr float kShown = 20.5f; // the fade-out starts here unless skipped before

// A picture loaded without a level, stretched to the screen; null when missing.
zt_tbitmap* fullscreen(const char* path)
{
    zt_tbitmap* picture = HFUtils::LoadBitmap(path, nullptr, 0);
    if (picture != nullptr)
        zt_bitmap_changesize(picture, zt_screen_getsizex(), zt_screen_getsizey());
    return picture;
}

} // namespace

HFLaunchScreen::~HFLaunchScreen()
{
    // Undoes the zt_driver_settimer call of CreateAndStartTimer.
    zt_driver_resettimer();
    delete mTimer;
    zt_bitmap_free(mStrapPicture);
    zt_bitmap_free(mSecondPicture);
}

void HFLaunchScreen::LoadBackgrounds(zt_string& language, zt_string& /*resolution*/)
{
    zt_string path("bitmaps/strapa_");
    path.append(language);
    path.append(".pkd");
    mStrapPicture = fullscreen(path.getstrbuffer());
}

int HFLaunchScreen::CreateAndStartTimer()
{
    if (mTimer != nullptr)
        return 0;
    zt_driver_settimer();
    mTimer = new HFTimer;
    mTimer->Init(kDuration, 0, 1, "LaunchTimer", 0, nullptr, nullptr, NintendoTimerEndCallback, nullptr);
    mTimer->mName = "LaunchTimer";
    mTimer->Start();
    return 1;
}

void NintendoTimerEndCallback(HFTimer*, void*)
{
    HFLaunchScreen* screen = zt_singleton<HFLaunchScreen>::getinstance();
    screen->mIsFinished = 1;
    // Only stopped here; the destructor deletes it.
    if (screen->mTimer != nullptr)
        screen->mTimer->Stop();
    zt_driver_resettimer();
}

int HFLaunchScreen::Update(int skip)
{
    // Frames held back after an error add nothing to the elapsed time.
    if (!HNUtils::IsPassedEnoughFramedAfterAnError())
        return mIsFinished;
    zt_screen_clear();
    if (mTimer != nullptr)
        mTimer->Update();
    const float frame = float(zt_driver_gettimer()) / 1000.0f;
    mTotalTime += frame;
    int alpha = -1;
    // Tested before the skip, so the fade-in always completes. After 0.25 s the alpha is 127.
    if (mTotalTime < kFade) {
        mFadeTime += frame;
        // Skip is read afresh in each call: before 20.5 s the caller must keep passing 1, or the
        // picture returns to full alpha.
        alpha = int(255.0f * mFadeTime / kFade);
    } else if (mTotalTime < kShown && skip != 1) {
        // Cleared so that the fade-out counts from zero.
        mFadeTime = 0.0f;
        alpha = 255;
    } else {
        mFadeTime += frame;
        if (mFadeTime <= kFade)
            alpha = int(255.0f * (kFade - mFadeTime) / kFade);
        else
            mIsFinished = 1;
    }
    // Alpha is still -1 once the fade-out is over, which leaves the screen cleared.
    if (alpha >= 0 && mStrapPicture != nullptr)
        zt_screen_drawbitmap(0, 0, mStrapPicture, 8, alpha, 255, 255, 255);
    zt_screen_flush();
    return mIsFinished;
}
