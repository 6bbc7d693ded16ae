// The row of gesture pictures of the finesse-pose gameplay: the gesture to perform now, large in
// the middle of the screen, and the following ones smaller to its right, each in a box. Leaving a
// gesture plays a transition: the finished gesture swells and fades, tinted by its outcome, the
// rest of the row shrinks away, shifts one place and grows back. The current gesture can blink.
#pragma once
#include <vector>

#include "game/framework/HNPicture.hpp"
#include "game/framework/HNTimer.hpp"
#include "game/gameplay/HSGamePlayNodeRecognizer.hpp"

class HSMotionPrompter : public HFObject
{
public:
    HSMotionPrompter();

    void LoadSequence(RecognizerMotionSequence sequence);
    void SetFinalPosToPatterns();
    void Render();
    void ProcessTransition();
    void SetSpareMotionsNewPos();
    void BlinkCurrentMotion(bool on, float frequency);
    void ProcessBlink();
    bool IsBlinking() const { return mBlinkTimer.mRunning != 0; }

    std::vector<HNPicture> mPatterns; // the current gesture first
    std::vector<HNPicture> mBoxes;    // box k frames pattern k + 1
    bool mPhase1;
    bool mPhase2;
    bool mPhase3;
    bool mMissed; // the gesture being left ran out of time
    bool mSoundPlayed;
    float mPhase2Start; // seconds of the transition clock
    float mPhase3Start;
    HNTimer mTransitionTimer;
    int mPendingTransitions;
    HNTimer mBlinkTimer;
    float mLastBlinkToggle; // seconds of the blink clock
    float mBlinkPeriod;

private:
    void StartTransition();
    void EndTransition();
    void ShowOutcome();
    void StepSwell(float clock);
    void StepShrink(float clock);
    void StepGrow(float clock);
    void ShapeSpares(float scale, int alpha);
};
