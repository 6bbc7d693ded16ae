// The finesse-pose exercise of a dance session. The camera closes in on the dancer; the player
// may first trace one of two dot figures, which earns a discipline or a finesse word; then, for
// each pose sequence of the node, performs its gestures with the remote, recognised by a motion
// interpreter against the finesse-pose gesture models, guided by the motion prompter and timed by
// a pie countdown. A sequence with at least one gesture recognised in time makes the dancer dance
// its animation and fills a success icon; the result goes into the session score as one entry.
#pragma once
#include <vector>

#include "engine/core/zt_string.hpp"
#include "engine/render3d/zt_vector2d.hpp"
#include "engine/render3d/zt_vector3d.hpp"
#include "game/framework/HNMotionInterpreter.hpp"
#include "game/framework/HNPicture.hpp"
#include "game/framework/HNTimer.hpp"
#include "game/gameplay/HSCountDown.hpp"
#include "game/gameplay/HSGamePlayBase.hpp"
#include "game/gameplay/HSGamePlayNodeRecognizer.hpp"
#include "game/gameplay/HSMotionPrompter.hpp"
#include "game/gameplay/HSTextFeedback.hpp"
#include "game/gameplay/HSTracingDots.hpp"

class HNEntity;
class HSTanzelineEntity;

enum RecognizerState
{
    RECOGNIZER_STATE_NONE = 0,
    RECOGNIZER_STATE_PLACE_CAMERA = 1,
    RECOGNIZER_STATE_DOTS = 2,
    RECOGNIZER_STATE_DOTS_RESULT = 3,
    RECOGNIZER_STATE_POSE = 4,
    RECOGNIZER_STATE_SEQUENCE_RESULT = 5,
    RECOGNIZER_STATE_END = 6,
};

class HSGamePlayRecognizer : public HSGamePlayBase
{
public:
    // Which figure of the dots phase was traced first.
    enum DotsResult
    {
        DOTS_SECOND_WON = 0,
        DOTS_FIRST_WON = 1,
        DOTS_NONE = 2,
    };

    // Hands the gestures of the interpreter to the gameplay.
    class MotionEventListener : public HNInputDevice::InputEventListener
    {
    public:
        explicit MotionEventListener(HSGamePlayRecognizer* owner) : mOwner(owner) {}
        void OnEvent(const HNInputDevice::InputEvent& event) override;

    private:
        HSGamePlayRecognizer* mOwner;
    };

    static constexpr const char* kModelFile = "./config/WiiMotion/WiiMotion_finessePose.mset";

    HSGamePlayRecognizer();
    ~HSGamePlayRecognizer() override;
    HSGamePlayRecognizer(const HSGamePlayRecognizer&) = delete;
    HSGamePlayRecognizer& operator=(const HSGamePlayRecognizer&) = delete;

    // 1 for a finesse-pose node with sequences in a session with a dancer, else 0.
    int Init(HSGamePlayNodeBase* node) override;
    void Activate() override;
    void Release() override;
    void UpdateLogic() override;
    void UpdateInput() override;
    void Render() override;
    void InitCursor() override;
    zt_vector3d GetFollowedCameraPosition() override { return zt_vector3d(-200.0f, -400.0f, -400.0f); }

    // Keeps the gesture the interpreter recognised, during the pose phase only.
    void OnMotionEvent(const HNMotionInterpreter::MotionEvent& event);
    bool IsNeededSuccessDone() const { return mSuccesses >= mSuccessCount; }
    // Whether the name is the current gesture's (without regard to case); never once the
    // sequence's gestures are all done.
    bool CompareTriggeredMotion(const zt_string& name);
    void IncrementCurrentMotion();
    void IncrementCurrentSequence();
    void InitSuccessFeedbackVector();
    void AddSuccessFeedback();
    void DisplayTextFeedbackLabel();
    void SetTimerStateDependIfAbilityIsUse();
    void FadeUI(bool fadeIn);
    HNPicture* GetEnablePictureUnderPosition(zt_vector2d pos);
    void UpdateFocus(HNPicture* picture);
    void ProcessPlayerAction();

    void ChangeRecognizerState(RecognizerState state);
    void EnterRecognizerState(RecognizerState state);
    void ExitRecognizerState(RecognizerState state);

    // The camera.
    void PreparePlaceCam();
    void PlaceCam(bool follow, bool place);
    bool IsCamInToleranceZone();
    zt_vector3d GetTargetCamPos();
    zt_vector3d GetCamPosFromHead();
    void PrepareCameraForAnimPhase();
    void PrepareCameraForMotionPromptPhase();

    RecognizerState mState = RECOGNIZER_STATE_NONE;
    float mDotsPhaseDuration = -1.0f; // seconds
    float mPosePhaseDuration = -1.0f; // seconds
    int mSuccessCount = 0;
    int mSuccesses = 0;
    DotsResult mDotsResult = DOTS_NONE;
    bool mCountDownStarted = false;
    bool mPausedForAbility = false;
    bool mPosePhaseBegun = false;
    bool mCameraPlaced = false;
    bool mProcessDotsPhase = false;
    std::vector<RecognizerMotionSequence> mSequences;
    size_t mCurrentSequence = 0;
    int mCurrentMotion = 0;
    int mRecognizedInSequence = 0;
    bool mMotionEventPending = false;
    zt_string mTriggeredMotion;
    HNTimer mPhaseTimer;
    HNTimer mMotionTimer; // time spent on the current gesture
    HSCountDown mCountDown;
    HSTextFeedback mTextFeedback;
    HSTracingDots mFirstFigure;
    HSTracingDots mSecondFigure;
    HNPicture* mFocusedFigure = nullptr; // the figure whose start dot has the pointer
    HSMotionPrompter mMotionPrompter;
    HNMotionInterpreter* mInterpreter = nullptr; // owned
    MotionEventListener mMotionListener;
    std::vector<HNPicture> mSuccessIcons;
    int mNextIcon = 0;
    HSTanzelineEntity* mTanzeline = nullptr; // the session's dancer, not owned
    zt_vector3d mCamDestination;
    zt_vector3d mSavedCamDestination;
    zt_vector3d mCamTarget;
    float mInitialSquaredDistance = 1.0f;
    int mSavedFov = 0;

private:
    HNEntity* Dancer() const;
    const RecognizerMotionSequence& Sequence() const { return mSequences[mCurrentSequence]; }
    bool IsSequenceDone() const { return mCurrentMotion >= Sequence().mMotionCount; }
    void ActivateCurrentModel();
    void ReleaseInterpreter();
    void EnterDots();
    void EnterDotsResult();
    void EnterPose();
    void EnterSequenceResult();
    void UpdateDots();
    void UpdateDotsResult();
    void UpdatePose();
    void ConsumeMotionEvent();
    void UpdateSequenceResult();
    void UpdateEnd();
    // Hands a new destination to the camera and measures the flight ahead.
    void SetCamDestination(zt_vector3d destination, float friction);
};
