// The spin exercise of a dance session. The dancer turns on the spot; the player grabs the
// balance point with the pointer and A, then drives her turning speed by drawing circles with
// the remote (or by hula-hooping on the Balance Board). A vertical gauge shows the speed and
// the current speed zone; holding the speed inside the zone for the zone's time wins a turn.
// Too slow or too fast, once the normal band was reached, makes her stumble. When the game time
// is over she slows down and stops facing where she started. The main rhythm's music is held
// paused meanwhile.
#pragma once
#include <vector>

#include "engine/render3d/zt_vector2d.hpp"
#include "engine/render3d/zt_vector3d.hpp"
#include "game/framework/HNCircleInterpreter.hpp"
#include "game/framework/HNPicture.hpp"
#include "game/framework/HNTimer.hpp"
#include "game/gameplay/HSCountDown.hpp"
#include "game/gameplay/HSGamePlayBase.hpp"
#include "game/gameplay/HSGamePlayNodeSpin.hpp"
#include "game/gameplay/HSMoveRepresentation.hpp"
#include "game/gameplay/HSTextFeedback.hpp"

class HSTanzelineEntity;

class HSGamePlaySpin : public HSGamePlayBase
{
public:
    enum SpinState
    {
        SPIN_STATE_PLACE_CAMERA = 1, // camera placement, then waiting for the board
        SPIN_STATE_WAIT_GRAB = 2,    // waiting for the player to grab the balance point
        SPIN_STATE_SPINNING = 3,     // speed outside the zone
        SPIN_STATE_IN_ZONE = 4,      // speed inside the zone, the little countdown runs
        SPIN_STATE_TURN_WON = 5,     // flourish after a won turn
        SPIN_STATE_SLOWING = 6,      // game time over: slowing down to the stop angle
        SPIN_STATE_END = 7,          // end animation
    };

    // Hands the circles of the interpreter to the gameplay.
    class CircleEventListener : public HNInputDevice::InputEventListener
    {
    public:
        explicit CircleEventListener(HSGamePlaySpin* owner) : mOwner(owner) {}
        void OnEvent(const HNInputDevice::InputEvent& event) override;

    private:
        HSGamePlaySpin* mOwner;
    };

    HSGamePlaySpin();
    ~HSGamePlaySpin() override;
    HSGamePlaySpin(const HSGamePlaySpin&) = delete;
    HSGamePlaySpin& operator=(const HSGamePlaySpin&) = delete;

    // 1 for a spin node with at least one zone in a session with a dancer, else 0.
    int Init(HSGamePlayNodeBase* node) override;
    void Activate() override;
    void Release() override;
    void UpdateLogic() override;
    void UpdateInput() override;
    void Render() override;
    void InitCursor() override;
    zt_vector3d GetFollowedCameraPosition() override { return zt_vector3d(-200.0f, -400.0f, -400.0f); }

    // A turn of the board (user: the gameplay) or a circle of the remote, by the input in use.
    static void HulaHoopCallback(void* user);
    void OnCircleEvent(const HNCircleInterpreter::CircleEvent& event);

    void ChangeSpinState(SpinState state);
    void EnterSpinState(SpinState state);
    void OnExitSpinState(SpinState state);
    void UpdateAllFade();
    void SetCountDownStateDependIfAbilityIsUse();
    void ProcessAfterSuccess();
    void UpdateAfterATurn();
    void UpdateGeneralProcessSpin();
    void PlaceCam();
    void PreparePlaceCam();
    bool IsCamInToleranceZone();
    zt_vector3d ComputeFinalCamPos();
    zt_vector3d ComputeFollowedCamPos();
    void UpdateSpinInput();
    void UpdateCircleInputSpeed();
    void PushNewSpeedSample(float sample);
    float HelpPlayerWithHisSpeed(float sample);
    float GetAverageCircleInputBySec();
    void RotateTanzeline();
    void CheckFailureThreshold();
    void UpdateTargetZoneIndicator();
    void SetSpinFailure(const char* animation);
    void DeccelerateExitRotationTanzeline();
    void DecideIfAnotherTurnNeeded();
    void UpdateSpeedIndicator();
    bool IsSpeedIndicatorInWantedZone();
    void InitGauge();
    void InitSpeedIndicator();
    void InitToleranceZone();
    void ReplaceToleranceZone();
    void InitCountDown();
    void ForceCursorPositionOnBalancePoint();
    void PrepareBalancePoint(float radius);
    void PulseBalancePoint(float time);
    void FadeInToleranceZone();
    void FadeOutToleranceZone();
    void FadeUI(bool in);
    void InitTourSpriteVector();
    void DisplayTextFeedbackLabel();
    const char* GetFocusAnimName();
    const char* GetFocusShowAnimName();
    const char* GetFocusTrainingAnimName();
    // The turn still to make from the dancer's yaw to the stop angle, 0 .. 8191.
    int RemainingTurn() const;

    int mState = 0;
    HSTextFeedback mTextFeedback;
    std::vector<HNPicture> mTurnIcons;
    int mNextIcon = 0;
    bool mAnotherTurn = false;
    bool mCameraPlaced = false;
    bool mAllTurnsWon = false;
    bool mZoneFadingIn = false;
    bool mZoneFadingOut = false;
    bool mEndAnimStarted = false;
    bool mCountDownHeld = false;
    HSGamePlayNodeSpin* mNode = nullptr; // not owned; it outlives the gameplay
    int mCurrentZone = 0;                // index into the node's zones
    HSMoveRepresentation mMoveRepresentation;
    HSTanzelineEntity* mTanzeline = nullptr; // the session's dancer, not owned
    int mTurnTarget = 0;
    int mTurnsWon = 0;
    int mStopAngle = 0;
    int mSavedFov = 0;
    float mSpeed = 0.0f; // 0 .. 4096
    float mYaw = 0.0f;
    float mExitTime = 0.0f;  // spin-timer seconds
    float mFadeClock = 0.0f; // seconds
    float mGameTime = 0.0f;  // seconds
    bool mTurnSeen = false;
    float mInputRate = 0.0f;    // average of the speed samples, 0 .. 5
    float mSinceTurn = 0.0f;    // ms
    float mLastInterval = 0.0f; // ms
    float mSinceSample = 0.0f;  // ms
    float mSamples[3] = {0.0f, 0.0f, 0.0f};
    int mSampleIndex = 0;
    zt_vector3d mFinalCamPos;
    zt_vector3d mHeadPos;
    HNPicture mMiddleGauge;
    HNPicture mTopGauge;
    HNPicture mBottomGauge;
    HNPicture mUpperStopper;
    HNPicture mLowerStopper;
    HNPicture mToleranceZone;
    HNPicture mSpeedPointer;
    HNPicture mBalancePoint;
    HNPicture mHalo;
    bool mHaloShown = false;
    float mPulseStart = 0.0f;
    int mButtonUsed = 90; // the remote button that holds the spin: A
    bool mGrabbed = false;
    bool mLetGo = false;
    bool mHintDismissed = false;
    HNTimer mSpinTimer;
    bool mStarted = false;
    bool mBandReached = false;
    HSCountDown mBigCountDown;
    HSCountDown mLittleCountDown;
    HNCircleInterpreter* mCircleInterpreter = nullptr; // owned
    CircleEventListener mCircleListener;
    bool mPointerEmitter = false;

private:
    const HSGamePlayNodeSpin::ToleranceZoneDesc& Zone() const;
    void CountTurn(bool byBoard);
    void UpdatePlaceCamera();
    void UpdateWaitGrab();
    void UpdateSpinning(bool inZone);
    void UpdateTurnWon();
    void UpdateSlowing();
    void UpdateEnd();
    void CheckTime();
    void SetDancerYaw(int yaw);
    void SetZoneAlpha(int alpha);
    void ReleaseCircleInterpreter();
};
