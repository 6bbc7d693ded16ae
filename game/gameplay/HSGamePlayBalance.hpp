// The balance exercise of a dance session. The dancer stands on one leg and leans; the player
// keeps her lean inside the tolerance zone of a gauge by shifting weight on the Balance Board or
// by tilting the remote. Holding the lean inside the zone for the zone's time scores a success:
// the dancer strikes a pose, an icon fills and the next zone comes up, until the big countdown
// runs out or every zone is won. The main rhythm's music is held paused meanwhile.
//
// The pieces that the spin exercise shares with it (success icons, the feedback rating, the
// frame step, the finesse hold of the countdown, the camera and the dancer) are its static
// helpers.
#pragma once
#include <vector>

#include "engine/core/zt_string.hpp"
#include "engine/render3d/zt_vector2d.hpp"
#include "engine/render3d/zt_vector3d.hpp"
#include "game/framework/HNPicture.hpp"
#include "game/gameplay/HSCountDown.hpp"
#include "game/gameplay/HSGamePlayBase.hpp"
#include "game/gameplay/HSGamePlayNodeBalance.hpp"
#include "game/gameplay/HSMoveRepresentation.hpp"
#include "game/gameplay/HSTextFeedback.hpp"

class HFCamera;
class HNEntity;

class HSGamePlayBalance : public HSGamePlayBase
{
public:
    enum BalanceState
    {
        BALANCE_STATE_INTRO = 1,
        BALANCE_STATE_MAIN = 2,
        BALANCE_STATE_OUTRO = 3,
    };

    HSGamePlayBalance();
    ~HSGamePlayBalance() override;
    HSGamePlayBalance(const HSGamePlayBalance&) = delete;
    HSGamePlayBalance& operator=(const HSGamePlayBalance&) = delete;

    // 1 for a balance node of a session with a dancer, else 0.
    int Init(HSGamePlayNodeBase* node) override;
    void Activate() override;
    void Release() override;
    void UpdateLogic() override;
    void UpdateInput() override;
    void Render() override;
    void InitCursor() override;
    zt_vector3d GetFollowedCameraPosition() override { return mCameraStart; }

    void EnterNewState(BalanceState state);
    void InitIntro();
    void InitMain();
    void InitOutro();
    void UpdateIntro();
    void UpdateMain();
    void UpdateOutro();
    void ManageCam();
    void SetInitialCamPosition();
    zt_vector3d ComputeFollowedCamPos();
    zt_vector3d ComputeTargetCamPos();
    void UpdateBalance();
    void UpdateBalanceCursor();
    void UpdateAnim();
    void ManageSweetSpot();
    void InitGauge();
    void InitSuccessSpriteVector();
    void FadeGauge(bool in);
    void FadeUI(bool in);
    void StartSuccess();
    void FinishSuccess();
    void DisplayTextFeedbackLabel();
    void SetFocusAnimName();
    const char* GetFocusShowAnimName();
    const char* GetFocusTrainingAnimName();
    void SetCountDownStateDependIfAbilityIsUse();
    void DisplayUI();
    // Holds the main rhythm's music paused while the exercise runs.
    static void CheckIfRhythmIsPause();

    // Helpers shared with the spin exercise.
    // One pose of a show: taken by a draw of 0 .. 99 not above the bound (first match wins).
    struct AnimChoice
    {
        int mMaxDraw;
        const char* mName;
    };
    // The pose of lesson 1 .. 8, or the good-job pose after the message.
    static const char* PickTrainingAnim(const char* const (&anims)[8], int lesson, const char* message);
    // The pose of show 1 .. 6 for the draw, or the good-job pose after the message.
    static const char* PickShowAnim(const AnimChoice (&shows)[6][4], int show, int draw, const char* message);
    // One empty icon per success, right to left from the first icon's place, smaller above 4.
    static void InitSuccessIcons(std::vector<HNPicture>& icons, int count);
    // Fills the icon that the next success earns.
    static void FillSuccessIcon(std::vector<HNPicture>& icons, int index);
    // The rating word of won out of target successes; none for a poor share or no target.
    static FeedBackValue GetFeedbackValue(int won, int target);
    // The last frame in seconds; 0 while the game is paused.
    static float FrameSeconds();
    static bool IsGamePaused();
    // Holds the countdown while the finesse ability runs (when holding is allowed) and starts
    // it again once the ability is over.
    static void HoldCountDownForFinesse(HSCountDown& countdown, bool& held, bool holdAllowed);
    // The mini-game's camera; null without one.
    static HFCamera* Camera();
    // The session's dancer entity; null without one.
    static HNEntity* Dancer();
    // True when the dancer's current animation has that name.
    static bool IsDancerPlaying(const char* name);
    // True once the dancer's animation has ended. A dancer without actor plays nothing, so her
    // animations count as ended at once and cannot hold the exercise up.
    static bool IsDancerAnimDone();

    HSMoveRepresentation mMoveRepresentation;
    int mState = 0;
    bool mStateDone = false;
    bool mInSweetSpot = false;
    bool mSuccessPlaying = false;
    bool mHintDismissed = false;
    bool mFeedbackShown = false;
    bool mLeaningBelow = false;
    bool mCountDownHeld = false;
    HSTextFeedback mTextFeedback;
    zt_vector3d mCameraStart;
    zt_vector3d mFollowedPoint;
    zt_vector3d mLookAtTarget;
    // The current success pose. A name from the pose tables: the dancer keeps the name's
    // pointer as her current animation, also after the gameplay is gone.
    const char* mFocusAnim = "";
    float mTilt = 0.0f; // -150 .. 150
    float mPreviousTilt = 0.0f;
    float mTorque = 0.0f;
    float mImpulse = 0.0f;
    float mImpulseClock = 0.0f; // seconds
    int mLean = 0;              // -1365 .. 1365
    int mPreviousLean = 0;
    HSCountDown mBigCountDown;
    HSCountDown mLittleCountDown;
    int mSavedFov = 0;
    std::vector<HNPicture> mSuccessIcons;
    int mNextIcon = 0; // index of the icon the next success fills
    int mSuccessTarget = 0;
    int mSuccesses = 0;
    HNPicture mGauge;
    HNPicture mPointer;
    bool mPointerEmitter = false;
    bool mFacing = false;
    std::vector<HSGamePlayNodeBalance::ToleranceZoneDesc> mZones; // the first is the current zone

private:
    // The current zone's centre and half-width in lean units.
    int ZoneCentreLean() const;
    int ZoneHalfWidthLean() const;
    // Turns a gauge offset about the rotation pivot by the angle, as the dancer faces.
    zt_vector2d TurnAboutPivot(zt_vector2d offset, int angle, HNPicture& picture) const;
    void ReadPlayerTilt();
    void UpdateMoveHint();
    void PullLeanTowardZone();
    void ApplyLeanAnim(const char* name);
    int PointerAlpha(int gaugeAngle) const;
};
