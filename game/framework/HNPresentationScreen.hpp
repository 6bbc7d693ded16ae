// The two logo screens shown after the strap screen: each logo fades in over 0.75 s, stays and
// fades out over the last 0.75 s of its 7 s timer.
#pragma once
#include "engine/core/zt_singleton.hpp"
#include "game/framework/HFUtils.hpp"

struct zt_tbitmap;
class HFTimer;

class HNPresentationScreen : public zt_singleton<HNPresentationScreen>, public HFObject
{
public:
    ~HNPresentationScreen() override;

    // "bitmaps/morvaste_logo.pkd" then "bitmaps/quarrow_logo.pkd", stretched to the screen.
    void LoadBackground();
    // Starts the 7 s logo timer and allows the HOME menu; 0 when it runs already.
    int CreateAndStartTimer();
    // The current logo's opacity from its timer.
    void UpdateDisplayStatus();
    // One iteration; answers whether the current logo has finished.
    int Update();
    void DisplayNextScreen();

    HFTimer* mTimer = nullptr;
    int mIsFinished = 0;
    float mAlpha = 0.0f;
    int mCurrentScreen = -1; // -1 until the pictures are loaded
    zt_tbitmap* mLogos[2] = {};
};

void LogoTimerEndCallback(HFTimer* timer, void* data);
