// One place of the world map: the circle picture (the location itself), an invisible hit area over
// the place's drawing on the map and an event marker under the circle that pulses while something
// waits at the place. The world map moves, scales and fades its locations with the map picture,
// asks them whether the pointer is over them and tells them of hover; a location takes no
// decision itself, it keeps its flags and its event.
#pragma once
#include "engine/render3d/zt_vector2d.hpp"
#include "game/framework/HNPicture.hpp"

class HSWorldMapLocation : public HNPicture
{
public:
    enum CutsceneEvent : int
    {
        EVENT_NONE = 0,     // nothing waits here; the marker is invisible
        EVENT_CUTSCENE = 1, // a cutscene waits here
        EVENT_NEW = 2,      // the latest unlocked thing waits here
        EVENT_CLEAR_NEW = 3 // asks to clear EVENT_NEW
    };

    HSWorldMapLocation() = default;

    // The hit area: a transparent rectangle of that size (screen units) centred there. The
    // marker: transparent, its top-left on the circle's, so the circle must be placed first.
    void SetLocationImage(zt_vector2d centre, zt_vector2d size);
    void SetEnable(bool enabled) { mEnabled = enabled; }
    bool IsEnabled() const { return mEnabled; }
    // A cutscene or nothing replaces any event; EVENT_NEW only replaces nothing, EVENT_CLEAR_NEW
    // only clears EVENT_NEW. A change restarts the marker's pulse from transparent.
    void SetEvent(CutsceneEvent event);
    CutsceneEvent GetEvent() const { return mCutsceneEvent; }

    // Inside the marker or the hit area; the circle itself does not count.
    int IsPositionInsidePicture(zt_vector2d point) override;
    // The pointer entering or leaving sets or clears the hover; other events mean nothing here.
    void OnEvent(PictureEvent event, float value) override;

    // The circle and the marker fade in or out over time, the hit area over hitAreaTime (time
    // when -1).
    void Fade(bool fadeIn, float time, float hitAreaTime = -1.0f);
    // Adds delta to the scale of the three pictures; a growing scale marks a zoom as pending.
    void ScaleAll(float delta);
    void MoveAllX(float dx);
    void MoveAllY(float dy);
    // Draws the marker, the circle and the hit area, pulses the marker while an event waits
    // (500 alpha units a second, still while the game is paused) and clears the pending zoom.
    void RenderAll();

    HNPicture mHitArea;
    HNPicture mEventMarker;
    bool mEnabled = true;
    bool mHovered = false;
    bool mZoomPending = false;
    int mIndex = 0; // the place, an UnlockableLocation from 0 to 8
    CutsceneEvent mCutsceneEvent = EVENT_NONE;
    bool mMarkerFadingOut = false; // direction of the marker's pulse

private:
    void PulseMarker(float t);
};
