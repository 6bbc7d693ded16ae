// The health-and-safety strap screen shown first at start-up: the strap picture of the console's
// language fades in over 0.5 s, stays until 20.5 s or a skip, then fades out over 0.5 s; a 21 s
// timer ends it in any case.
#pragma once
#include "engine/core/zt_singleton.hpp"
#include "engine/core/zt_string.hpp"
#include "game/framework/HFUtils.hpp"

struct zt_tbitmap;
class HFTimer;

class HFLaunchScreen : public zt_singleton<HFLaunchScreen>, public HFObject
{
public:
    ~HFLaunchScreen() override;

    // "bitmaps/strapa_" + language + ".pkd", stretched to the screen; the resolution is not used.
    void LoadBackgrounds(zt_string& language, zt_string& resolution);
    // Starts the 21 s timer, measuring real time; 0 when it runs already.
    int CreateAndStartTimer();
    // One iteration; skip 1 starts the fade-out. Answers whether the screen has finished.
    int Update(int skip);

    zt_tbitmap* mStrapPicture = nullptr;
    zt_tbitmap* mSecondPicture = nullptr; // never loaded
    float mTotalTime = 0.0f;              // seconds
    HFTimer* mTimer = nullptr;
    float mFadeTime = 0.0f; // seconds
    int mIsFinished = 0;
};

void NintendoTimerEndCallback(HFTimer* timer, void* data);
