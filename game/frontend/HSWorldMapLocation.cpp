/*
 * Keeps three pictures acting as one: the object's own picture, the hit area and the event marker
 * take each fade, scale step and shift together, so they stay aligned. SetLocationImage builds the
 * last two fully transparent and comes before the rest. SetEvent settles which event is held, and
 * RenderAll draws the pictures and then moves the marker's pulse according to that event.
 */
#include "game/frontend/HSWorldMapLocation.hpp"

#include "engine/core/zt_driver.hpp"
#include "game/framework/HFApp.hpp"
#include "game/framework/HFUtils.hpp"

namespace {
// Alpha units the marker's pulse moves per hundredth of a second.
constexpr float kPulseRate = 5.0f;

// Hundredths of a second of the last frame; none while the game is paused.
float hundredths() { return g_pApp->IsPaused() ? 0.0f : zt_driver::getftimer() * 100.0f / 1000.0f; }
} // namespace

void HSWorldMapLocation::SetLocationImage(zt_vector2d centre, zt_vector2d size)
{
    HNPicture area;
    area.SetSprite("whiteBack");
    area.ScaleToLqdSize(size.x, size.y, true);
    area.SetCenterPosition(centre);
    area.SetAlpha(0);
    mHitArea = area;

    HNPicture marker;
    marker.SetSprite("circleEvent");
    marker.SetCenterPosition(zt_vector2d(0.0f, 0.0f));
    marker.SetPosition(GetPosition());
    mEventMarker = marker;
    mEventMarker.SetAlpha(0);
}

void HSWorldMapLocation::SetEvent(CutsceneEvent event)
{
    if (event == EVENT_CLEAR_NEW || event == EVENT_NEW) {
        // The event that must be held for the request to count. With a cutscene waiting, EVENT_NEW
        // finds EVENT_CUTSCENE instead of EVENT_NONE and returns, leaving event and alpha
        // untouched.
        const CutsceneEvent from = event == EVENT_CLEAR_NEW ? EVENT_NEW : EVENT_NONE;
        if (mCutsceneEvent != from)
            return;
        mCutsceneEvent = event == EVENT_CLEAR_NEW ? EVENT_NONE : EVENT_NEW;
    } else {
        mCutsceneEvent = event;
    }
    // The pulse direction stays as it was. If the marker was falling, the next PulseMarker finds
    // the alpha at 0 and turns it upwards.
    mEventMarker.SetAlpha(0);
}

int HSWorldMapLocation::IsPositionInsidePicture(zt_vector2d point)
{
    return mEventMarker.IsPositionInsidePicture(point) || mHitArea.IsPositionInsidePicture(point) ? 1 : 0;
}

void HSWorldMapLocation::OnEvent(PictureEvent event, float)
{
    if (event == PictureEvent_PointerEntered)
        mHovered = true;
    else if (event == PictureEvent_PointerLeft)
        mHovered = false;
}

void HSWorldMapLocation::Fade(bool fadeIn, float time, float hitAreaTime)
{
    InitFade(fadeIn, time, -1, -1);
    mEventMarker.InitFade(fadeIn, time, -1, -1);
    mHitArea.InitFade(fadeIn, hitAreaTime == -1.0f ? time : hitAreaTime, -1, -1);
}

void HSWorldMapLocation::ScaleAll(float delta)
{
    for (HNPicture* picture : {static_cast<HNPicture*>(this), &mHitArea, &mEventMarker})
        picture->SetScale(picture->GetScale() + delta);
    // A shrink, or a delta of 0, also drops a zoom still pending.
    mZoomPending = delta > 0.0f;
}

void HSWorldMapLocation::MoveAllX(float dx)
{
    for (HNPicture* picture : {static_cast<HNPicture*>(this), &mHitArea, &mEventMarker})
        picture->MoveX(dx);
}

void HSWorldMapLocation::MoveAllY(float dy)
{
    for (HNPicture* picture : {static_cast<HNPicture*>(this), &mHitArea, &mEventMarker})
        picture->MoveY(dy);
}

void HSWorldMapLocation::RenderAll()
{
    const float t = hundredths();
    mEventMarker.Render();
    Render();
    mHitArea.Render();
    // Pulsing after drawing means the new alpha shows at the next call.
    if (mCutsceneEvent == EVENT_CUTSCENE || mCutsceneEvent == EVENT_NEW)
        PulseMarker(t);
    mZoomPending = false;
}

// The marker rises to opaque and falls back to transparent, turning once the next step would
// pass the end.
void HSWorldMapLocation::PulseMarker(float t)
{
    const int step = int(kPulseRate * t);
    float alpha = float(mEventMarker.GetAlpha() + (mMarkerFadingOut ? -step : step));
    HFUtils::Clamp(alpha, 0.0f, 255.0f);
    mEventMarker.SetAlpha(int(alpha));
    // With t = 2 the step is 10: a rise from 0 turns at 250, since 250 > 246, and the fall turns
    // at 10, since 10 < 11.
    if (!mMarkerFadingOut && int(alpha) > 256.0f - kPulseRate * t)
        mMarkerFadingOut = true;
    else if (mMarkerFadingOut && int(alpha) < kPulseRate * t + 1.0f)
        mMarkerFadingOut = false;
}
