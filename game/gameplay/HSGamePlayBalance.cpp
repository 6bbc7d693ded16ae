#include "game/gameplay/HSGamePlayBalance.hpp"

#include <cmath>
#include <cstring>

#include "engine/core/zt_driver.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "game/framework/HFApp.hpp"
#include "game/framework/HFCamera.hpp"
#include "game/framework/HFCursor.hpp"
#include "game/framework/HFMiniGame.hpp"
#include "game/framework/HFSoundManager.hpp"
#include "game/framework/HNBalanceBoard.hpp"
#include "game/framework/HNEntity.hpp"
#include "game/framework/HNGameController.hpp"
#include "game/framework/HNParticle2dManager.hpp"
#include "game/framework/HNUtils.hpp"
#include "game/gameplay/HSGamePlayManager.hpp"
#include "game/gameplay/HSGamePlayRhythm.hpp"

namespace {
// Layout of the gauge (screen units): the pivot about which gauge and pointer turn, and their
// unturned centres.
const zt_vector2d SUCCESS_SPRITE_INITIAL_POS{230.0f, 230.0f};
const zt_vector2d tanzelleRotationPivot{128.0f, 226.0f};
const zt_vector2d cursorCenter2dPosition{128.0f, 80.0f};
const zt_vector2d gaugeCenter2dPosition{128.0f, 90.0f};

constexpr int kMaxLean = 1365;   // 60 degrees each way
constexpr int kGaugeRange = 682; // the gauge shows the lean at half its angle
constexpr float kGaugeRatio = float(kGaugeRange) / float(kMaxLean);
constexpr float kGravityTorque = 73.5f; // 9.8 x 7.5
constexpr float kImpulsePeriod = 0.5f;  // seconds between random pushes
constexpr int kSoftLimit = 456;         // lean units from the zone centre where the pull starts
constexpr float kFadeSeconds = 1.5f;
constexpr float kCameraTolerance = 5.0f;
constexpr float kHintSeconds = 14.0f; // the move hint leaves after that much exercise time

// Half-widths on the gauge, random push factors and gauge sprites, by zone size.
const int kZoneHalfWidth[] = {114, 228, 342};
const float kZonePush[] = {0.25f, 0.75f, 1.0f};
const char* const kGaugeSprite[] = {"BalanceGauge10degree", "BalanceGauge20degree", "BalanceGauge30degree"};

// Any size outside the three known ones is taken as a large zone, like the node's margins.
int SizeIndex(int size) { return size >= ZONE_SMALL && size <= ZONE_LARGE ? size : ZONE_LARGE; }

float SquaredDistance(const zt_vector3d& a, const zt_vector3d& b)
{
    const zt_vector3d d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

HSGamePlayManager* Session() { return HSGamePlayManager::getinstance(); }

const char* const kTrainingAnims[] = {"tnz_balance_arabesque",      "tnz_balance_arabesque",
                                      "tnz_balance_attitude_devant", "tnz_balance_demi_arabesque",
                                      "tnz_balance_cambre",          "tnz_balance_retire",
                                      "tnz_balance_arabesque_penche", "tnz_balance_degage"};

// Poses of each show: a draw of 0 .. 99 takes the first choice whose bound it does not pass.
const HSGamePlayBalance::AnimChoice kShowAnims[6][4] = {
    {{30, "tnz_balance_goodjob"}, {99, "tnz_balance_arabesque"}},
    {{65, "tnz_balance_attitude_devant"}, {99, "tnz_balance_arabesque"}},
    {{35, "tnz_balance_attitude_devant"}, {99, "tnz_balance_demi_arabesque"}},
    {{40, "tnz_balance_cambre"}, {75, "tnz_balance_retire"}, {99, "tnz_balance_arabesque"}},
    {{50, "tnz_balance_arabesque_penche"}, {75, "tnz_balance_attitude_devant"}, {99, "tnz_balance_demi_arabesque"}},
    {{30, "tnz_balance_arabesque_penche"}, {60, "tnz_balance_degage"}, {80, "tnz_balance_cambre"},
     {99, "tnz_balance_retire"}},
};
} // namespace

HSGamePlayBalance::HSGamePlayBalance()
    : mMoveRepresentation(5, "Left", zt_vector2d(10.0f, 180.0f), UPDATE_CROSSFADE),
      mBigCountDown(45, "BigCountDownOutline", "BigCountDownBG", "BigCountDownPiece"),
      mLittleCountDown(8, "LittleCountDownOutline", "LittleCountDownBG", "LittleCountDownPiece")
{
}

HSGamePlayBalance::~HSGamePlayBalance() = default;

int HSGamePlayBalance::Init(HSGamePlayNodeBase* node)
{
    const int result = HSGamePlayBase::Init(node);
    if (result == 0) {
        mMoveRepresentation.Init();
        return 0;
    }
    Session()->mScore.mBalanceScores.push_back(FocusScoreData());
    auto* balance = dynamic_cast<HSGamePlayNodeBalance*>(node);
    // The exercise moves the dancer every frame: a session without her cannot play it.
    if (balance == nullptr || Dancer() == nullptr)
        return 0;
    mZones.clear();
    for (int i = 0; i < balance->GetZoneCount(); i++)
        mZones.push_back(*balance->GetZone(i));
    mSuccessTarget = static_cast<int>(mZones.size());
    mBigCountDown.Init(balance->mDuration, zt_vector2d(35.0f, 40.0f), true, 2.5f);
    mBigCountDown.UseStartSound(true);
    InitSuccessSpriteVector();
    mPointer.SetSprite("BalanceGaugePointer");
    mPointer.SetZOrder(zt_driver_getznearlimit() + 12.0f);
    mPointerEmitter = balance->mPointerEmitter;
    mMoveRepresentation.Init();
    return result;
}

void HSGamePlayBalance::Activate()
{
    HSGamePlayBase::Activate();
    HNParticle2dManager::getinstance()->SetParticle2dPointerEmitterActive(mPointerEmitter);
    mFacing = Dancer()->GetMeshPosition("head").x >= 1.0f;
    SetInitialCamPosition();
    mStateDone = false;
    EnterNewState(BALANCE_STATE_INTRO);
}

void HSGamePlayBalance::Release() { HSGamePlayBase::Release(); }

void HSGamePlayBalance::UpdateLogic()
{
    switch (mState) {
    case BALANCE_STATE_INTRO: UpdateIntro(); break;
    case BALANCE_STATE_MAIN: UpdateMain(); break;
    case BALANCE_STATE_OUTRO: UpdateOutro(); break;
    default: zt_driver_messagebox("HSGamePlayBalance: invalid current balance state!"); break;
    }
}

void HSGamePlayBalance::UpdateInput()
{
    if (mState == BALANCE_STATE_MAIN && !mSuccessPlaying)
        ReadPlayerTilt();
    if (HNUtils::GetDownButtonState() == 1 && mState == BALANCE_STATE_MAIN && !IsDancerPlaying(mFocusAnim))
        Session()->ActivateAbility(ABILITY_FINESSE);
}

void HSGamePlayBalance::ReadPlayerTilt()
{
    float x = 0.0f;
    if (HNBalanceBoard::IsBalancing()) {
        float left = 0.0f;
        float right = 0.0f;
        HNBalanceBoard::GetLeftRightRatio(left, right);
        x = 0.95f * (right - left);
    } else {
        x = HNGameController::getinstance()->GetWiimoteAccel().x;
        HFUtils::Clamp(x, -0.95f, 0.95f);
    }
    float tilt = 150.0f * HFUtils::Scale(-0.95f, 0.95f, -1.0f, 1.0f, x);
    if (!mFacing)
        tilt = -tilt;
    mTilt = (tilt + mPreviousTilt) * 0.5f;
    mPreviousTilt = mTilt;
}

void HSGamePlayBalance::Render()
{
    DisplayUI();
    mMoveRepresentation.Render();
    mBigCountDown.Render();
}

void HSGamePlayBalance::DisplayUI()
{
    if (mInSweetSpot)
        mLittleCountDown.Render();
    for (HNPicture& icon : mSuccessIcons)
        icon.Render();
    mGauge.Render();
    mTextFeedback.Render();
    mPointer.Render();
}

void HSGamePlayBalance::InitCursor() { HFCursor::getinstance()->SetVisible(0); }

void HSGamePlayBalance::EnterNewState(BalanceState state)
{
    mStateDone = false;
    if (state == BALANCE_STATE_INTRO)
        InitIntro();
    else if (state == BALANCE_STATE_MAIN)
        InitMain();
    else if (state == BALANCE_STATE_OUTRO)
        InitOutro();
    mState = state;
}

void HSGamePlayBalance::InitIntro()
{
    InitGauge();
    FadeUI(true);
    Dancer()->PlayAnim("tnz_balance_waittopose", false, false);
    mSavedFov = zt_eng3d_getfov();
    zt_eng3d_setfov(875);
    if (HFCamera* camera = Camera()) {
        camera->mPosition = mCameraStart;
        camera->mFollowedPoint = mFollowedPoint;
        camera->mLookAtTarget = mLookAtTarget;
        camera->mLookAt = 1;
        camera->mMode = HFCamera::MODE_FOLLOW_SMOOTH;
        camera->mFollowDamping = 0.2f;
    }
}

void HSGamePlayBalance::InitMain()
{
    mImpulse = 0.0f;
    mBigCountDown.Start();
    mLeaningBelow = false;
}

void HSGamePlayBalance::InitOutro()
{
    FadeUI(false);
    Dancer()->PlayAnim("tnz_balance_posetowait", false, true);
    Dancer()->mAngles[0] = 0;
    if (g_pApp->mUseBalanceBoard && HNBalanceBoard::IsActive())
        HNBalanceBoard::ProcceedExit();
}

void HSGamePlayBalance::UpdateIntro()
{
    ManageCam();
    if (!mStateDone)
        return;
    if (g_pApp->mUseBalanceBoard) {
        if (!HNBalanceBoard::IsActive())
            HNBalanceBoard::StartBalancing();
        if (!HNBalanceBoard::IsBalancing())
            return;
    }
    EnterNewState(BALANCE_STATE_MAIN);
}

void HSGamePlayBalance::UpdateMain()
{
    ManageCam();
    mMoveRepresentation.Update();
    SetCountDownStateDependIfAbilityIsUse();
    if (!mHintDismissed && mBigCountDown.mTimer.GetTime() > kHintSeconds) {
        mMoveRepresentation.ExitAndFadeOut();
        mHintDismissed = true;
    }
    if (!mSuccessPlaying) {
        CheckIfRhythmIsPause();
        UpdateBalance();
        UpdateBalanceCursor();
        UpdateAnim();
        ManageSweetSpot();
        mBigCountDown.Update();
        if (mInSweetSpot)
            mLittleCountDown.Update();
    } else if (IsDancerAnimDone()) {
        FinishSuccess();
    }
    if (mBigCountDown.mTimer.GetTimeLeft() <= 0.0f || mZones.empty()) {
        if (!mSuccessPlaying)
            EnterNewState(BALANCE_STATE_OUTRO);
        if (!mFeedbackShown) {
            DisplayTextFeedbackLabel();
            mFeedbackShown = true;
        }
    }
}

void HSGamePlayBalance::UpdateOutro()
{
    ManageCam();
    if (!mStateDone || !mTextFeedback.mFinished || mIsFinished)
        return;
    mIsFinished = true;
    zt_eng3d_setfov(mSavedFov);
    Session()->mScore.GetCurrentBalanceScore().mTarget = static_cast<uint32_t>(mSuccessTarget);
}

void HSGamePlayBalance::ManageCam()
{
    HFCamera* camera = Camera();
    if (mState == BALANCE_STATE_INTRO && camera != nullptr) {
        const zt_vector3d followed = ComputeFollowedCamPos();
        if (SquaredDistance(followed, mFollowedPoint) > kCameraTolerance * kCameraTolerance) {
            mFollowedPoint = followed;
            camera->mFollowedPoint = followed;
        }
        mLookAtTarget = ComputeTargetCamPos();
        camera->mLookAtTarget = mLookAtTarget;
        if (HNUtils::CompareVectorWithTolerance(camera->mPosition, camera->mFollowedPoint, kCameraTolerance))
            mStateDone = true;
    } else if (mState == BALANCE_STATE_INTRO) {
        // Without a camera there is no flight to wait for.
        mStateDone = true;
    } else if (mState == BALANCE_STATE_OUTRO) {
        mStateDone = true;
        PlayTransitionSound();
    }
    if (camera != nullptr && !IsGamePaused())
        camera->Update();
}

void HSGamePlayBalance::SetInitialCamPosition()
{
    mFollowedPoint = ComputeFollowedCamPos();
    if (HFCamera* camera = Camera())
        mCameraStart = camera->mPosition;
    mLookAtTarget = ComputeTargetCamPos();
}

zt_vector3d HSGamePlayBalance::ComputeFollowedCamPos()
{
    const ActorOffset side = mFacing ? ACTOR_OFFSET_RIGHT : ACTOR_OFFSET_LEFT;
    zt_vector3d position = Session()->mTanzeline->GetPositionFromTanzelleEntityWithYOffset(side, 450.0f);
    position.y += 110.0f;
    return position;
}

zt_vector3d HSGamePlayBalance::ComputeTargetCamPos() { return Dancer()->GetMeshPosition("head"); }

void HSGamePlayBalance::UpdateBalance()
{
    if (mZones.empty())
        return;
    const HSGamePlayNodeBalance::ToleranceZoneDesc& zone = mZones.front();
    const float dt = FrameSeconds();
    mImpulseClock += dt;
    if (mImpulseClock > kImpulsePeriod) {
        mImpulseClock -= kImpulsePeriod;
        mImpulse = 75.0f * HNUtils::Rand(-1.0f, 1.0f);
    }
    const float k = kZonePush[SizeIndex(zone.mSize)];
    const float lean = static_cast<float>(mLean);
    mTorque = kGravityTorque * std::tan(zt_eng3d_angtorad(mLean));
    const float distance = std::fabs(lean - static_cast<float>(zone.mAnglePosition)) / float(kMaxLean);
    mTorque += dt * mImpulse * k + dt * 2.5f * 7.5f * (lean / float(kMaxLean)) * k +
               mTilt * dt * (1.0f + 2.5f * (1.0f - distance) * dt);
    mLean = zt_eng3d_radtoang(std::atan(mTorque / kGravityTorque));
    HFUtils::Clamp(mLean, -kMaxLean, kMaxLean);
    UpdateMoveHint();
    PullLeanTowardZone();
    mLean = static_cast<int>(static_cast<float>(mLean + mPreviousLean) * 0.5f);
    mPreviousLean = mLean;
    Dancer()->mAngles[0] = HFUtils::Scale(-kMaxLean, kMaxLean, -kGaugeRange, kGaugeRange, -mLean);
}

// The hint shows the weight shift that brings the lean back over the zone's line.
void HSGamePlayBalance::UpdateMoveHint()
{
    const int line = 2 * mZones.front().mAnglePosition;
    if (mLean < line && !mLeaningBelow) {
        if (mFacing)
            mMoveRepresentation.ReInit(6, "Right");
        else
            mMoveRepresentation.ReInit(5, "Left");
        mLeaningBelow = true;
    } else if (mLean >= line && mLeaningBelow) {
        if (mFacing)
            mMoveRepresentation.ReInit(5, "Left");
        else
            mMoveRepresentation.ReInit(6, "Right");
        mLeaningBelow = false;
    }
}

// A lean far from the zone is pulled back a little each frame, more the farther it is.
void HSGamePlayBalance::PullLeanTowardZone()
{
    const int centre = ZoneCentreLean();
    const int above = mLean - centre;
    if (above > kSoftLimit)
        mLean -= static_cast<int>(5.0f * (1.0f - float(kSoftLimit) / float(above)));
    else if (-above > kSoftLimit)
        mLean += static_cast<int>(5.0f * (1.0f - float(kSoftLimit) / float(-above)));
}

int HSGamePlayBalance::ZoneCentreLean() const
{
    return static_cast<int>(static_cast<float>(mZones.front().mAnglePosition) / kGaugeRatio);
}

int HSGamePlayBalance::ZoneHalfWidthLean() const
{
    return static_cast<int>(static_cast<float>(kZoneHalfWidth[SizeIndex(mZones.front().mSize)]) / kGaugeRatio);
}

void HSGamePlayBalance::UpdateBalanceCursor()
{
    if (mZones.empty())
        return;
    const int gaugeAngle = static_cast<int>(static_cast<float>(mLean) * kGaugeRange / kMaxLean);
    const zt_vector2d offset = gaugeCenter2dPosition - tanzelleRotationPivot;
    mPointer.SetCenterPosition(tanzelleRotationPivot + TurnAboutPivot(offset, gaugeAngle, mPointer));
    const int alpha = PointerAlpha(gaugeAngle);
    mPointer.SetAlpha(alpha < 0 ? 0 : alpha);
    mPointer.mVisible = alpha >= 0;
}

// The pointer is opaque inside the zone, fades toward the zone's edges inside the margin and
// fades out over the margin outside; -1 far outside, where it is hidden.
int HSGamePlayBalance::PointerAlpha(int g) const
{
    const HSGamePlayNodeBalance::ToleranceZoneDesc& zone = mZones.front();
    const int w = kZoneHalfWidth[SizeIndex(zone.mSize)];
    const int lo = zone.mAnglePosition - w;
    const int hi = zone.mAnglePosition + w;
    const int m = static_cast<int>(0.1f * kGaugeRange);
    if (g >= lo && g <= hi) {
        const bool nearLow = lo < g && g <= lo + m;
        const bool nearHigh = hi - m <= g && g < hi;
        if (nearLow == nearHigh)
            return 255;
        const int d = nearLow ? (lo + m) - g : g - (hi - m);
        return static_cast<int>(255.0f * (1.0f - 0.5f * float(d) / float(m)));
    }
    if (g < lo - m || g > hi + m)
        return -1;
    const int d = g < lo ? g - (lo - m) : (hi + m) - g;
    return static_cast<int>(255.0f * 0.5f * float(d) / float(m));
}

zt_vector2d HSGamePlayBalance::TurnAboutPivot(zt_vector2d offset, int angle, HNPicture& picture) const
{
    picture.SetAngle(mFacing ? -angle : angle);
    return HNUtils::RotateVector2d(offset, mFacing ? angle : -angle);
}

void HSGamePlayBalance::UpdateAnim()
{
    constexpr float A = 682.5f;
    constexpr float B = 341.25f;
    const float L = static_cast<float>(mLean);
    const char* name = nullptr;
    if (L > -B && L < B)
        name = "tnz_balance_middle";
    else if (L > -(A + B) && L < -B)
        name = "tnz_balance_back15";
    else if (L > -1360.0f && L <= -(A + B))
        name = "tnz_balance_back30";
    else if (L <= -1360.0f)
        name = "tnz_balance_back30idle";
    else if (L > B && L < A + B)
        name = "tnz_balance_front15";
    else if (L > A + B && L < 1360.0f)
        name = "tnz_balance_front30";
    else if (L >= 1360.0f)
        name = "tnz_balance_front30idle";
    if (name != nullptr)
        ApplyLeanAnim(name);
}

void HSGamePlayBalance::ApplyLeanAnim(const char* name)
{
    if (!IsDancerPlaying(name))
        Dancer()->PlayAnim(name, true, true);
}

void HSGamePlayBalance::ManageSweetSpot()
{
    if (mZones.empty())
        return;
    const int centre = ZoneCentreLean();
    const int half = ZoneHalfWidthLean();
    const bool inside = mLean >= centre - half && mLean <= centre + half;
    if (inside && !mInSweetSpot) {
        mInSweetSpot = true;
        mLittleCountDown.Start();
        mLittleCountDown.mPiecesShown = true;
    } else if (inside) {
        if (mLittleCountDown.mTimer.GetTimeLeft() <= 0.0f)
            StartSuccess();
    } else if (mInSweetSpot) {
        mInSweetSpot = false;
        mLittleCountDown.Reset();
        mLittleCountDown.mPiecesShown = true;
    }
}

void HSGamePlayBalance::StartSuccess()
{
    mAbilityClock = false;
    mBigCountDown.Pause();
    mLittleCountDown.Reset();
    SetFocusAnimName();
    Dancer()->PlayAnim(mFocusAnim, false, false);
    mSuccesses++;
    mSuccessPlaying = true;
    FillSuccessIcon(mSuccessIcons, mNextIcon++);
    FocusScoreData& score = Session()->mScore.GetCurrentBalanceScore();
    score.mTarget++;
    score.mAchieved++;
    Dancer()->mAngles[0] = 0;
    FadeGauge(false);
    mInSweetSpot = false;
    mLean = mPreviousLean = 0;
    mTorque = 0.0f;
    mZones.erase(mZones.begin());
}

void HSGamePlayBalance::FinishSuccess()
{
    mAbilityClock = true;
    mPointer.mVisible = false;
    mBigCountDown.Start();
    mSuccessPlaying = false;
    if (mBigCountDown.mTimer.GetTimeLeft() > 0.0f && !mZones.empty()) {
        InitGauge();
        mLittleCountDown.Init(mZones.front().mSuccessTime, false, 2.5f);
        FadeGauge(true);
    }
}

void HSGamePlayBalance::SetFocusAnimName()
{
    mFocusAnim = "";
    if (Session()->mSessionType == SESSIONTYPE_SHOW)
        mFocusAnim = GetFocusShowAnimName();
    else
        mFocusAnim = GetFocusTrainingAnimName();
}

const char* HSGamePlayBalance::GetFocusTrainingAnimName()
{
    return PickTrainingAnim(kTrainingAnims, Session()->mSessionNumber,
                            "Balance GamePlay::GetTrainningAnimName() : invalid session number");
}

const char* HSGamePlayBalance::GetFocusShowAnimName()
{
    const int draw = HNUtils::Rand(0, 100);
    return PickShowAnim(kShowAnims, Session()->mSessionNumber, draw,
                        "Balance GamePlay::GetShowAnimName() : invalid session number");
}

const char* HSGamePlayBalance::PickTrainingAnim(const char* const (&anims)[8], int lesson, const char* message)
{
    if (lesson >= 1 && lesson <= 8)
        return anims[lesson - 1];
    zt_driver_messagebox(message);
    return "tnz_balance_goodjob";
}

const char* HSGamePlayBalance::PickShowAnim(const AnimChoice (&shows)[6][4], int show, int draw, const char* message)
{
    if (show >= 1 && show <= 6)
        for (const AnimChoice& choice : shows[show - 1])
            if (choice.mName != nullptr && draw <= choice.mMaxDraw)
                return choice.mName;
    zt_driver_messagebox(message);
    return "tnz_balance_goodjob";
}

void HSGamePlayBalance::InitGauge()
{
    if (mZones.empty())
        return;
    const HSGamePlayNodeBalance::ToleranceZoneDesc& zone = mZones.front();
    mGauge.SetSprite(kGaugeSprite[SizeIndex(zone.mSize)]);
    const zt_vector2d offset = cursorCenter2dPosition - tanzelleRotationPivot;
    mGauge.SetCenterPosition(tanzelleRotationPivot + TurnAboutPivot(offset, zone.mAnglePosition, mGauge));
    mGauge.SetZOrder(zt_driver_getznearlimit() + 14.0f);
    const zt_vector2d background = mLittleCountDown.GetBackgroundSize();
    const zt_vector2d beside((mGauge.GetWidth() + background.x) * 0.5f - 5.0f,
                             (-mGauge.GetHeight() - background.y) * 0.5f + 15.0f);
    HNPicture turned;
    mLittleCountDown.SetCenterPosition(mGauge.GetCenterPosition() + TurnAboutPivot(beside, zone.mAnglePosition, turned));
    mLittleCountDown.Init(zone.mSuccessTime, false, 2.5f);
}

void HSGamePlayBalance::InitSuccessSpriteVector() { InitSuccessIcons(mSuccessIcons, mSuccessTarget); }

void HSGamePlayBalance::InitSuccessIcons(std::vector<HNPicture>& icons, int count)
{
    icons.assign(count > 0 ? count : 0, HNPicture());
    zt_vector2d centre = SUCCESS_SPRITE_INITIAL_POS;
    for (HNPicture& icon : icons) {
        icon.SetSprite("littleTanzelineEmpty");
        icon.SetAlpha(100);
        if (count > 4)
            icon.SetScale(0.7f);
        icon.SetCenterPosition(centre);
        centre.x -= icon.GetWidth() + 5.0f;
    }
}

void HSGamePlayBalance::FillSuccessIcon(std::vector<HNPicture>& icons, int index)
{
    if (index < 0 || index >= static_cast<int>(icons.size()))
        return;
    icons[index].SetAlpha(255);
    icons[index].SetSprite("littleTanzelineFull");
}

void HSGamePlayBalance::FadeGauge(bool in)
{
    mGauge.InitFade(in, kFadeSeconds, -1, -1);
    if (mInSweetSpot)
        mPointer.InitFade(in, kFadeSeconds, -1, -1);
}

void HSGamePlayBalance::FadeUI(bool in)
{
    for (HNPicture& icon : mSuccessIcons)
        icon.InitFade(in, kFadeSeconds, -1, -1);
    mBigCountDown.InitFade(in, kFadeSeconds);
    if (!mZones.empty())
        mGauge.InitFade(in, kFadeSeconds, -1, -1);
}

void HSGamePlayBalance::DisplayTextFeedbackLabel()
{
    const FeedBackValue value = GetFeedbackValue(mSuccesses, mSuccessTarget);
    if (value != FeedBack_None)
        mTextFeedback.StartFeedbackEffect(value);
}

FeedBackValue HSGamePlayBalance::GetFeedbackValue(int won, int target)
{
    if (target <= 0)
        return FeedBack_None;
    const float q = static_cast<float>(won) / static_cast<float>(target);
    if (q > 0.9f)
        return FeedBack_Perfect;
    if (q > 0.7f)
        return FeedBack_Excellent;
    if (q > 0.3f)
        return FeedBack_Good;
    if (q > 0.05f)
        return FeedBack_OK;
    return FeedBack_None;
}

void HSGamePlayBalance::SetCountDownStateDependIfAbilityIsUse()
{
    HoldCountDownForFinesse(mBigCountDown, mCountDownHeld, true);
}

void HSGamePlayBalance::HoldCountDownForFinesse(HSCountDown& countdown, bool& held, bool holdAllowed)
{
    if (Session()->mFinesseActive) {
        if (holdAllowed) {
            countdown.Pause();
            held = true;
        }
    } else if (held) {
        countdown.Start();
        held = false;
    }
}

void HSGamePlayBalance::CheckIfRhythmIsPause()
{
    HSGamePlayRhythm* rhythm = Session()->mMainRhythm;
    if (rhythm == nullptr || rhythm->mMusicName.getsize() == 0)
        return;
    HFSoundManager* sounds = HFSoundManager::getinstance();
    const char* music = rhythm->mMusicName.getstrbuffer();
    if (!sounds->IsSoundPaused(music))
        sounds->SetSoundPaused(music, 1);
}

bool HSGamePlayBalance::IsGamePaused() { return g_pApp != nullptr && g_pApp->IsPaused(); }

float HSGamePlayBalance::FrameSeconds()
{
    return IsGamePaused() ? 0.0f : static_cast<float>(zt_driver_gettimer()) / 1000.0f;
}

HFCamera* HSGamePlayBalance::Camera() { return g_pMiniGame != nullptr ? g_pMiniGame->mCamera : nullptr; }

HNEntity* HSGamePlayBalance::Dancer()
{
    HSTanzelineEntity* dancer = Session()->mTanzeline;
    return dancer != nullptr ? dancer->mTanzeline : nullptr;
}

bool HSGamePlayBalance::IsDancerPlaying(const char* name)
{
    const char* current = Dancer()->mCurrentAnimation;
    return current != nullptr && name != nullptr && std::strcmp(current, name) == 0;
}

bool HSGamePlayBalance::IsDancerAnimDone() { return Dancer()->mActor == nullptr || Dancer()->IsCurrentAnimFinished(); }
