/*
 * Turns the seconds since the phase began into an alpha for each selected widget. InitEffect must
 * run first, because it records the alphas that Update scales; ResetEffect then ends the cycle and
 * empties those records. The saved lists run parallel to mWidgets, so an index in one is the same
 * widget in the other.
 */
#include "game/framework/HNFadeEffect.hpp"

#include "engine/core/zt_str.hpp"
#include "engine/platform/wii/host/host_vi.hpp"
#include "game/framework/HFWidget.hpp"

namespace {

constexpr int kFadeIn = 1;
constexpr int kFadeOut = 3;

} // namespace

HNFadeEffect::HNFadeEffect(HFScreen* screen, InitFadeEffectStruct& init)
{
    mPhase = init.mPhase;
    mEqualDurations = init.mEqualDurations;
    mStartDelay = init.mStartDelay;
    mDuration = init.mDuration;
    mStagger = init.mStagger;
    mExtra = init.mExtra;
    mWidgetSelection = init.mWidgetSelection;
    mName = init.mName;
    // Must come after mWidgetSelection is set, since the selection decides which widgets are
    // collected.
    InitWidgetOfEffect(screen);
}

void HNFadeEffect::SaveAlphas(std::vector<int>& saved)
{
    saved.clear();
    for (HFWidget* widget : mWidgets)
        saved.push_back(widget->GetColor().alpha);
}

void HNFadeEffect::InitEffect()
{
    if (mPhase == kFadeIn) {
        // Saved before the zeroing below; the other way round the fade would have only zeros to
        // rise to.
        SaveAlphas(mSavedInAlphas);
        for (HFWidget* widget : mWidgets)
            SetAlpha(widget, 0);
    } else if (mPhase == kFadeOut) {
        SaveAlphas(mSavedOutAlphas);
    }
}

float HNFadeEffect::Ratio(int index, float seconds) const
{
    const float start = mStartDelay + mStagger * static_cast<float>(index);
    if (seconds < start)
        return -1.0f;
    // With delay 1, stagger 0.5 and duration 2, widget 2 starts at 2. Equal durations end it at 4;
    // otherwise its length shrinks to 1 and it ends at 3, together with widget 0.
    const float length = mEqualDurations ? mDuration : mDuration - mStagger * static_cast<float>(index);
    if (length <= 0.0f)
        return 1.0f;
    const float ratio = (seconds - start) / length;
    return ratio < 0.0f ? 0.0f : ratio > 1.0f ? 1.0f : ratio;
}

void HNFadeEffect::Update(float seconds)
{
    const int count = static_cast<int>(mWidgets.size());
    const bool in = mPhase == kFadeIn;
    const std::vector<int>& saved = in ? mSavedInAlphas : mSavedOutAlphas;
    // Stays 1 only if no widget is below ratio 1, so an effect without widgets finishes on its
    // first update.
    int finished = 1;
    for (int i = 0; i < count; i++) {
        const float ratio = Ratio(i, seconds);
        if (ratio < 1.0f)
            finished = 0;
        // A fade out counts from the end: of 5 widgets, step 0 drives widget 4.
        const int target = in ? i : count - 1 - i;
        // Nothing to drive before the start, or without alphas kept for this phase.
        if (ratio < 0.0f || target >= static_cast<int>(saved.size()))
            continue;
        // A saved alpha of 200 at ratio 0.25 gives 50 fading in and 150 fading out.
        const float alpha = static_cast<float>(saved[target]) * (in ? ratio : 1.0f - ratio);
        SetAlpha(mWidgets[target], zt_str_floattoint(alpha));
    }
    mFinished = finished;
    host_vi_waitforretrace();
}

void HNFadeEffect::ResetEffect()
{
    // The restore has to precede the clearing of the lists below.
    if (mPhase == kFadeOut)
        for (size_t k = 0; k < mWidgets.size() && k < mSavedOutAlphas.size(); k++)
            SetAlpha(mWidgets[k], mSavedOutAlphas[k]);
    HNMenuEffect::ResetEffect();
    mSavedOutAlphas.clear();
    mSavedInAlphas.clear();
}
