// The fade of a menu page: at the enter phase the selected widgets fade in one after another, at
// the exit phase they fade out from the last back to the first. Each widget starts its fade a
// stagger after the one before; with equal durations every fade lasts the duration, otherwise
// the fades all end together at the start delay plus the duration.
#pragma once
#include <vector>

#include "engine/core/zt_string.hpp"
#include "game/framework/HNMenuEffect.hpp"

// The menus' parameters of a fade.
struct InitFadeEffectStruct
{
    int mPhase = 0;           // 1 fades in, 3 fades out
    float mStartDelay = 0.0f; // seconds from the phase's start to the first widget's fade
    float mDuration = 0.0f;   // seconds of a widget's fade
    float mStagger = 0.0f;    // seconds between the starts of two widgets
    bool mEqualDurations = false;
    int mExtra = 0;           // carried for the menus
    int mWidgetSelection = 0; // MenuEffectWidgets
    zt_string mName;          // the screen's name
};

class HNFadeEffect : public HNMenuEffect
{
public:
    HNFadeEffect(HFScreen* screen, InitFadeEffectStruct& init);
    ~HNFadeEffect() override = default;

    // Keeps the widgets' alphas; a fade in starts them at 0.
    void InitEffect() override;
    // Sets each started widget's alpha and waits for the next retrace of the video output.
    void Update(float seconds) override;
    // A fade out gives the widgets their alphas back; the kept alphas are dropped.
    void ResetEffect() override;

    bool mEqualDurations = false;
    float mStartDelay = 0.0f;
    float mDuration = 0.0f;
    float mStagger = 0.0f;
    std::vector<int> mSavedOutAlphas;
    std::vector<int> mSavedInAlphas;

private:
    // 0 to 1 through widget index's fade at that time; -1 before it starts. A fade without
    // length is complete at its start.
    float Ratio(int index, float seconds) const;
    void SaveAlphas(std::vector<int>& saved);
};
