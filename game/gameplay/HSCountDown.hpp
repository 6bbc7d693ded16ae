// The pie countdown of timed exercises: a disc inside an outline that fills slice by slice as
// its own timer runs, each slice fading in over its share of the duration; in its last seconds
// the slices blink and a hurry-up sound loops, and a start sound may mark its start. The owner
// reads the time left from the timer and calls Update and Render once a frame.
#pragma once
#include <vector>

#include "engine/core/zt_string.hpp"
#include "engine/render3d/zt_vector2d.hpp"
#include "game/framework/HNPicture.hpp"
#include "game/framework/HNTimer.hpp"

class HSCountDown : public HFObject
{
public:
    HSCountDown(int pieceCount, const char* outlineSprite, const char* backgroundSprite, const char* pieceSprite);
    ~HSCountDown();
    HSCountDown(const HSCountDown&) = delete;
    HSCountDown& operator=(const HSCountDown&) = delete;

    void LoadSprites(const char* outline, const char* background, const char* piece);
    // Leaves the timer stopped at the full duration.
    void Init(float duration, bool hurryUp, float hurryUpThreshold);
    void Init(float duration, zt_vector2d centre, bool hurryUp, float hurryUpThreshold);
    void SetCenterPosition(zt_vector2d centre);
    zt_vector2d GetBackgroundSize();
    void InitPiecesOfTimerAngles();
    // Starts the timer (with the start sound), or only resumes it after a pause.
    void Start();
    void Pause();
    void Reset();
    // Continues a countdown from an elapsed time: the timer stopped there, the slices drawn.
    void SetStartTime(float elapsed);
    void Update();
    void Render();
    void SetBlink(bool on, float frequency);
    void ProcessBlink();
    void InitFade(bool fadeIn, float duration);
    void UseStartSound(bool on);
    void UseStartSound(bool on, zt_string name);

    HNPicture mOutline;
    HNPicture mBackground;
    zt_vector2d mCenter{0.0f, 0.0f};
    std::vector<HNPicture*> mPieces; // owned
    int mPieceCount;
    HNTimer mTimer;
    int mCurrentPiece = 0;
    float mPieceDuration = 0.0f; // seconds
    bool mBlinking = false;
    bool mPiecesShown = true;
    bool mHurryUpEnabled = true;
    bool mStartSoundEnabled = false;
    zt_string mStartSoundName;
    float mHurryUpThreshold = 2.5f;   // seconds left
    float mBlinkPeriod = 1.0f / 7.0f; // seconds
    float mLastBlinkToggle = 0.0f;    // timer seconds

private:
    void HideSlices();
    bool SliceDone(float elapsed, int index) const;
    // Alpha of slice index at an elapsed time: 0 before its share of the duration, 255 after.
    int SliceAlpha(float elapsed, int index) const;
    void FillSlices();
    void UpdateHurryUpSound();
    void StopHurryUpSound();
};
