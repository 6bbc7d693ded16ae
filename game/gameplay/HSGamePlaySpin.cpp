/*
 * Runs the exercise in which the dancer spins and the player keeps her speed inside a zone of a
 * gauge. Turns reported by the remote or the balance board set a flag, UpdateInput turns them into
 * an averaged input rate, and RotateTanzeline makes that rate into speed, yaw and stumbles.
 * UpdateLogic drives a state machine from placing the camera through grabbing, spinning and won
 * turns to slowing down and the end. Init must have succeeded before Activate enters the first
 * state, because the states use the node, the dancer and the laid out gauge. Both methods share
 * mLetGo, mGrabbed and mState.
 */
#include "game/gameplay/HSGamePlaySpin.hpp"

#include <algorithm>
#include <cfloat>

#include "engine/core/zt_driver.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "game/framework/HFApp.hpp"
#include "game/framework/HFCamera.hpp"
#include "game/framework/HFCursor.hpp"
#include "game/framework/HNBalanceBoard.hpp"
#include "game/framework/HNEntity.hpp"
#include "game/framework/HNInputManager.hpp"
#include "game/framework/HNParticle2dManager.hpp"
#include "game/framework/HNUtils.hpp"
#include "game/framework/HNWiimote.hpp"
#include "game/gameplay/HSGamePlayBalance.hpp"
#include "game/gameplay/HSGamePlayManager.hpp"

namespace {
// Yaw is counted in 8192 units a turn, so 2048 is a quarter turn.
constexpr int kTurn = 8192;
constexpr float kMaxSpeed = 4096.0f;
constexpr float kKickStartSpeed = 500.0f; // below it every turn pushes two full samples
// The band is armed above 650 but the stumble comes below 500, so a speed wavering around one
// limit does not trip the dancer.
constexpr float kBandLow = 650.0f;        // the normal band, once reached, arms the stumble
constexpr float kBandHigh = 3550.0f;
constexpr float kStumbleLow = 500.0f;
constexpr float kYawPerSpeed = 6.0f; // yaw units a second per unit of speed
constexpr float kZoneFadeSeconds = 0.8f;
constexpr float kUiFadeSeconds = 1.5f;
constexpr float kHintSeconds = 14.0f;
constexpr float kCameraTolerance = 5.0f;
constexpr int kAButton = 90;

// Share of the acceleration kept while the speed is inside the zone, by zone size.
const float kZoneDamping[] = {0.25f, 0.4f, 0.6f};
const char* const kZoneSprite[] = {"SmallToleranceZone", "MediumToleranceZone", "LargeToleranceZone"};

// Any size outside the enumerators' range counts as large, which keeps the index inside the
// three-entry tables above.
int SizeIndex(int size) { return size >= ZONE_SMALL && size <= ZONE_LARGE ? size : ZONE_LARGE; }

HSGamePlayManager* Session() { return HSGamePlayManager::getinstance(); }

bool UsesBoard() { return g_pApp != nullptr && g_pApp->mUseBalanceBoard != 0; }

float Top(const HNPicture& p) { return p.GetPosition().y; }
float Bottom(const HNPicture& p) { return p.GetPosition().y + p.GetHeight(); }
float CentreY(const HNPicture& p) { return p.GetCenterPosition().y; }

const char* const kTrainingAnims[] = {"tnz_spin_pirouette", "tnz_spin_pirouette",  "tnz_spin_deboule",
                                      "tnz_spin_soutenu",   "tnz_spin_tourrenverse", "tnz_spin_gbattement",
                                      "tnz_spin_detourne",  "tnz_spin_fouetter"};

// The numbers in every row rise to 99; the row set goes to PickShowAnim together with a random
// draw.
const HSGamePlayBalance::AnimChoice kShowAnims[6][4] = {
    {{99, "tnz_balance_goodjob"}},
    {{50, "tnz_spin_pirouette"}, {99, "tnz_spin_good"}},
    {{40, "tnz_spin_deboule"}, {80, "tnz_spin_soutenu"}, {99, "tnz_spin_pirouette"}},
    {{55, "tnz_spin_tourrenverse"}, {75, "tnz_spin_good"}, {99, "tnz_spin_deboule"}},
    {{35, "tnz_spin_gbattement"}, {99, "tnz_spin_pirouette"}},
    {{40, "tnz_spin_fouetter"}, {60, "tnz_spin_deboule"}, {80, "tnz_spin_tourrenverse"}, {99, "tnz_spin_soutenu"}},
};

HNEntity* Dancer() { return HSGamePlayBalance::Dancer(); }
} // namespace

// Events of another type give a null cast and are ignored.
void HSGamePlaySpin::CircleEventListener::OnEvent(const HNInputDevice::InputEvent& event)
{
    if (const auto* circle = dynamic_cast<const HNCircleInterpreter::CircleEvent*>(&event))
        mOwner->OnCircleEvent(*circle);
}

HSGamePlaySpin::HSGamePlaySpin()
    : mMoveRepresentation(11, "SpinMove", zt_vector2d(10.0f, 180.0f), UPDATE_BACKWARD),
      mBigCountDown(45, "BigCountDownOutline", "BigCountDownBG", "BigCountDownPiece"),
      mLittleCountDown(8, "LittleCountDownOutline", "LittleCountDownBG", "LittleCountDownPiece"),
      mCircleListener(this)
{
}

HSGamePlaySpin::~HSGamePlaySpin() { ReleaseCircleInterpreter(); }

// Returns 0 when the base refuses the node, when it is no spin node or has no zones, or when there
// is no dancer. The later steps build on the earlier ones, so their order matters.
int HSGamePlaySpin::Init(HSGamePlayNodeBase* node)
{
    const int result = HSGamePlayBase::Init(node);
    if (result == 0)
        return 0;
    Session()->mScore.mSpinScores.push_back(FocusScoreData());
    // This timer is only a time base for the halo pulse, the zone's fade-in and the exit time. The
    // length of the exercise is measured by the timer of mBigCountDown.
    mSpinTimer.Init(FLT_MAX, 0, 1, "GamePlaySpin", 1, nullptr, nullptr, nullptr, nullptr);
    mSpinTimer.mName = "GamePlaySpin";
    mBalancePoint.SetSprite("BalancePoint");
    mHalo.SetSprite("BalancePointPulseHalo");
    mNode = dynamic_cast<HSGamePlayNodeSpin*>(node);
    // The gauge shows the first zone at once: a node without zones cannot be played.
    if (mNode == nullptr || mNode->GetZoneCount() == 0)
        return 0;
    mGameTime = mNode->mGameTime;
    // Set before InitTourSpriteVector, which passes the target on to build the icons.
    mTurnTarget = mNode->mSuccessCount;
    mPointerEmitter = mNode->mPointerEmitter;
    InitTourSpriteVector();
    mBigCountDown.Init(mGameTime, zt_vector2d(35.0f, 40.0f), true, 2.5f);
    mBigCountDown.UseStartSound(true);
    // Reset before InitToleranceZone and ReplaceToleranceZone, as both read the current zone
    // through Zone().
    mCurrentZone = 0;
    mTanzeline = Session()->mTanzeline;
    if (Dancer() == nullptr)
        return 0;
    InitGauge();
    InitToleranceZone();
    InitSpeedIndicator();
    mMoveRepresentation.Init();
    // Needs the gauge pieces placed and the stopper sprites set, since it computes with their
    // heights and positions.
    ReplaceToleranceZone();
    // A repeated Init would otherwise lose the earlier interpreter without deleting it.
    ReleaseCircleInterpreter();
    mCircleInterpreter = new HNCircleInterpreter();
    HNInputDevice* remote = HNInputManager::getinstance()->GetDefaultDevice(HNInputDevice::Device::WIIMOTE);
    // With another kind of device the interpreter still exists, but no controller is bound to it.
    if (auto* wiimote = dynamic_cast<HNWiimote*>(remote))
        mCircleInterpreter->BindController(*wiimote);
    mCircleInterpreter->AddListener(mCircleListener);
    return result;
}

void HSGamePlaySpin::Activate()
{
    HSGamePlayBase::Activate();
    HNParticle2dManager::getinstance()->SetParticle2dPointerEmitterActive(mPointerEmitter);
    // The exit actions of whatever state mState held run first, so the entry actions of the camera
    // state have the last word on animation and cursor.
    ChangeSpinState(SPIN_STATE_PLACE_CAMERA);
}

void HSGamePlaySpin::Release()
{
    HSGamePlayBase::Release();
    // Spinning leaves the cursor half transparent, so it is made opaque again for whatever
    // follows.
    HFCursor::getinstance()->SetAlpha(255);
    ReleaseCircleInterpreter();
}

// Called from Init, Release and the destructor. The null check and the reset to null make repeated
// calls harmless, and the listener is taken off before the interpreter goes.
void HSGamePlaySpin::ReleaseCircleInterpreter()
{
    if (mCircleInterpreter == nullptr)
        return;
    mCircleInterpreter->RemoveListener(mCircleListener);
    delete mCircleInterpreter;
    mCircleInterpreter = nullptr;
}

void HSGamePlaySpin::InitCursor() { SetGameplayCursor(1); }

// The board calls this with the pointer given to StartHulaHooping; each call stands for one turn.
void HSGamePlaySpin::HulaHoopCallback(void* user)
{
    if (user != nullptr)
        static_cast<HSGamePlaySpin*>(user)->CountTurn(true);
}

void HSGamePlaySpin::OnCircleEvent(const HNCircleInterpreter::CircleEvent&) { CountTurn(false); }

// Turns count only from the input in use, and only while the dancer spins.
void HSGamePlaySpin::CountTurn(bool byBoard)
{
    // A flag, not a counter: several turns arriving before UpdateCircleInputSpeed reads it count
    // as one.
    if (byBoard == UsesBoard() && (mState == SPIN_STATE_SPINNING || mState == SPIN_STATE_IN_ZONE))
        mTurnSeen = true;
}

void HSGamePlaySpin::UpdateInput()
{
    // The range test relies on the order of the SpinState enumerators, as do the other range tests
    // on mState.
    if (HNUtils::GetDownButtonState() == 1 && mState >= SPIN_STATE_WAIT_GRAB && mState <= SPIN_STATE_IN_ZONE)
        Session()->ActivateAbility(ABILITY_FINESSE);
    switch (mState) {
    case SPIN_STATE_TURN_WON:
    case SPIN_STATE_SLOWING:
    case SPIN_STATE_END:
    case SPIN_STATE_PLACE_CAMERA: break;
    case SPIN_STATE_SPINNING:
    case SPIN_STATE_IN_ZONE:
        UpdateSpinInput();
        // While a new zone fades in, neither the clocks nor the samples move, so mInputRate keeps
        // its last value. A turn seen meanwhile stays flagged and is taken when the fade ends.
        if (!mZoneFadingIn)
            UpdateCircleInputSpeed();
        break;
    case SPIN_STATE_WAIT_GRAB:
        if (mBalancePoint.IsPositionInsidePicture(HFCursor::getinstance()->GetPosition()) &&
            HNUtils::GetAButtonState() == 1) {
            // Only noted here; UpdateWaitGrab changes the state and clears the flag.
            mGrabbed = true;
            mButtonUsed = kAButton;
        }
        // No turns are accepted in this state, so this feeds zeros and lets the rate die away
        // after the dancer was let go.
        UpdateCircleInputSpeed();
        break;
    default: zt_driver_messagebox("HSGamePlaySpin::UpdateLogic():\n unknow SpinState."); break;
    }
}

void HSGamePlaySpin::UpdateSpinInput()
{
    if (mButtonUsed != kAButton) {
        zt_driver_messagebox("HSGamePlaySpin::UpdateSpinInput():\n unknow value for mCurrentButtonUsed.");
        mLetGo = true;
        return;
    }
    // States 0 and 3 both count as letting go; UpdateGeneralProcessSpin then sends the dancer back
    // to the grab state.
    const int a = HNUtils::GetAButtonState();
    if (a == 0 || a == 3)
        mLetGo = true;
}

// Turns the time between two turns into a sample. The clocks are in milliseconds and stand still
// during a pause, so a pause does not look like slow turning.
void HSGamePlaySpin::UpdateCircleInputSpeed()
{
    if (!HSGamePlayBalance::IsGamePaused()) {
        mSinceTurn += zt_driver_getftimer();
        mSinceSample += zt_driver_getftimer();
    }
    if (mTurnSeen) {
        const float rate = 1000.0f / mSinceTurn; // turns a second
        // Two samples of 5 among three slots give an average of at least 3.33, enough for the full
        // acceleration branch of RotateTanzeline. One turn thus gets a standing dancer moving.
        if (mSpeed < kKickStartSpeed) {
            PushNewSpeedSample(5.0f);
            PushNewSpeedSample(5.0f);
        } else {
            // A turn after 500 ms is a rate of 2, which gives a sample of 2.6 with the remote and
            // 6 with the board. Only the average is limited to 5.
            PushNewSpeedSample((UsesBoard() ? 3.0f : 1.3f) * rate);
        }
        mInputRate = GetAverageCircleInputBySec();
        mLastInterval = mSinceTurn;
        mSinceTurn = mSinceSample = 0.0f;
        mTurnSeen = false;
        return;
    }
    const bool spinning = mState == SPIN_STATE_SPINNING || mState == SPIN_STATE_IN_ZONE;
    // A player who stops turning feeds zeros.
    if (mSinceSample > (spinning ? 1.3f * mLastInterval : 100.0f)) {
        PushNewSpeedSample(0.0f);
        mSinceSample = 0.0f;
        mInputRate = GetAverageCircleInputBySec();
    }
}

// The three slots form a ring, so each new sample replaces the oldest.
void HSGamePlaySpin::PushNewSpeedSample(float sample)
{
    mSamples[mSampleIndex] = HelpPlayerWithHisSpeed(sample);
    mSampleIndex = (mSampleIndex + 1) % 3;
}

float HSGamePlaySpin::GetAverageCircleInputBySec()
{
    float average = (mSamples[0] + mSamples[1] + mSamples[2]) / 3.0f;
    HFUtils::Clamp(average, 0.0f, 5.0f);
    return average;
}

// Inside the zone, a sample is nudged so that the speed drifts back toward the zone's middle.
float HSGamePlaySpin::HelpPlayerWithHisSpeed(float sample)
{
    // Zeros pass unchanged so that a player who stops really slows down, and samples of 4 or more
    // keep their full push.
    if (mState != SPIN_STATE_IN_ZONE || sample <= 0.0f || sample >= 4.0f)
        return sample;
    const float span = CentreY(mUpperStopper) - CentreY(mLowerStopper);
    if (span == 0.0f)
        return sample;
    // 0 at the lower stopper and 1 at the upper one. Dividing by the signed span makes this hold
    // although y grows downward.
    const float q = (CentreY(mSpeedPointer) - CentreY(mLowerStopper)) / span;
    if (q >= 0.35f && q <= 0.65f)
        return sample;
    // A rate of 2 holds the speed. Low in the zone, at q 0.2, a sample of 1 becomes 2.5 and speeds
    // up; high in it, at q 0.8, a sample of 3 becomes 1.5 and slows down. The clamp keeps the
    // correction gentle.
    float nudged = q < 0.35f ? 2.5f * sample : 0.5f * sample;
    HFUtils::Clamp(nudged, 1.2f, 2.8f);
    return nudged;
}

// Changes the speed by the input rate, then checks for a stumble and turns the dancer. A rate of 2
// is neutral, and the squared terms make the response soft around it: 2.5 gives +100 a second, 3
// gives +480, 5 gives +800, while 1.5 gives -50 and 0 gives -850, or -1100 when nobody holds her.
void HSGamePlaySpin::RotateTanzeline()
{
    const float dt = HSGamePlayBalance::FrameSeconds();
    const float I = mInputRate;
    const float x = I - 2.0f;
    float a = 0.0f;
    if (x > 1.0f)
        a = 800.0f * (I / 5.0f) * dt;
    else if (x > 0.0f)
        a = 800.0f * x * x * (I / 5.0f) * dt;
    else if (x > -1.0f)
        a = -800.0f * x * x * (2.0f - I) * 0.5f * dt;
    else
        a = -(2.0f - I) * 0.5f * (mState == SPIN_STATE_WAIT_GRAB ? 1100.0f : 850.0f) * dt;
    // Inside the zone, gains and losses are both damped, most of all in a small zone, where +480 a
    // second becomes +120. The narrower the zone, the slower the speed leaves it.
    if ((mState == SPIN_STATE_SPINNING || mState == SPIN_STATE_IN_ZONE) && IsSpeedIndicatorInWantedZone())
        a *= kZoneDamping[SizeIndex(Zone().mSize)];
    mSpeed += a;
    HFUtils::Clamp(mSpeed, 0.0f, kMaxSpeed);
    CheckFailureThreshold();
    // At the top speed of 4096 this is 24576 units a second, or three turns. mYaw is not wrapped
    // here, which is why RemainingTurn takes remainders.
    mYaw += kYawPerSpeed * mSpeed * dt;
    SetDancerYaw(-static_cast<int>(mYaw));
}

void HSGamePlaySpin::SetDancerYaw(int yaw) { Dancer()->mAngles[1] = yaw; }

// A slow start does not count as a stumble: the limits apply only once the speed has been inside
// the band.
void HSGamePlaySpin::CheckFailureThreshold()
{
    if (!mBandReached)
        UpdateTargetZoneIndicator();
    else if (mSpeed < kStumbleLow || mSpeed > kBandHigh)
        SetSpinFailure("tnz_spin_fail");
}

void HSGamePlaySpin::UpdateTargetZoneIndicator()
{
    if (mSpeed > kBandLow && mSpeed < kBandHigh)
        mBandReached = true;
}

void HSGamePlaySpin::SetSpinFailure(const char* animation)
{
    // During spinning this takes effect at the next update, because UpdateGeneralProcessSpin reads
    // the flag before it rotates the dancer. The speed is left as it is.
    mLetGo = true;
    Dancer()->PlayAnim(animation, false, true);
    // The idle spin loops until the player takes the dancer up again.
    Dancer()->PlayAnimAfterCurrentEnds("tnz_spin_idle", true);
    // Disarmed so that the stumble fires once; the speed must enter the band again before another
    // one.
    mBandReached = false;
}

// Units left until the stop angle, from 0 to 8191. The second remainder is needed because % keeps
// the sign: with a yaw of 10000 and a stop angle of 0, d is -1808 and the result 6384.
int HSGamePlaySpin::RemainingTurn() const
{
    const int d = (mStopAngle % kTurn) - (static_cast<int>(mYaw) % kTurn);
    return ((d % kTurn) + kTurn) % kTurn;
}

// Carries the dancer round to mStopAngle. Before the last quarter turn she loses 425 of speed a
// second; within it the speed is kept, and a step that would pass the stop angle ends exactly on
// it.
void HSGamePlaySpin::DeccelerateExitRotationTanzeline()
{
    const float dt = HSGamePlayBalance::FrameSeconds();
    const int d = RemainingTurn();
    if (d < 2048) {
        float k = 1.0f - static_cast<float>(d) / 2048.0f;
        HFUtils::Clamp(k, 0.0f, 1.0f);
        mYaw += k * kYawPerSpeed * mSpeed * dt;
        // Past the stop angle the remaining turn wraps to almost a whole turn.
        if (RemainingTurn() > 2048)
            mYaw = static_cast<float>(mStopAngle);
    } else {
        mSpeed -= 425.0f * dt;
        mYaw += kYawPerSpeed * mSpeed * dt;
    }
    SetDancerYaw((-static_cast<int>(mYaw)) % kTurn);
}

// Stopping from a high speed so close to the stop angle would look abrupt: at 1500 the dancer
// covers 600 units in about 0.07 s. She then passes the angle once more before slowing down.
void HSGamePlaySpin::DecideIfAnotherTurnNeeded()
{
    const int d = RemainingTurn();
    mAnotherTurn = d < 600 && mSpeed > 1500.0f;
}

// Runs the exit actions, then the entry actions, and sets mState last, so code called from either
// still sees the old state. Callers that go on afterwards must read mState again.
void HSGamePlaySpin::ChangeSpinState(SpinState state)
{
    OnExitSpinState(static_cast<SpinState>(mState));
    EnterSpinState(state);
    mState = state;
}

void HSGamePlaySpin::EnterSpinState(SpinState state)
{
    HFCursor* cursor = HFCursor::getinstance();
    mAbilityClock = state >= SPIN_STATE_WAIT_GRAB && state <= SPIN_STATE_IN_ZONE;
    switch (state) {
    case SPIN_STATE_PLACE_CAMERA:
        Dancer()->PlayAnim("tnz_wait", false, false);
        PreparePlaceCam();
        mYaw = 0.0f;
        // With both angles at 0, the dancer ends the spin facing the way she started.
        mStopAngle = 0;
        FadeUI(true);
        cursor->SetVisible(0);
        mSpeedPointer.mVisible = false;
        break;
    case SPIN_STATE_WAIT_GRAB:
        // Only the first entry starts the clocks and places the balance point; coming back after a
        // stumble or a release keeps them running and in place.
        if (!mStarted) {
            mSpinTimer.Start();
            mBigCountDown.Start();
            PrepareBalancePoint(25.0f);
            mStarted = true;
        }
        cursor->SetAlpha(255);
        mPulseStart = mSpinTimer.GetTime();
        mHaloShown = true;
        break;
    case SPIN_STATE_IN_ZONE:
        // Starts the hold time afresh on each entry, so the time in the zone must be unbroken.
        // ReplaceToleranceZone comes after it because it moves the countdown to the height of the
        // zone.
        InitCountDown();
        ReplaceToleranceZone();
        [[fallthrough]];
    case SPIN_STATE_SPINNING:
        ForceCursorPositionOnBalancePoint();
        mSpeedPointer.mVisible = true;
        break;
    case SPIN_STATE_TURN_WON:
        mZoneFadingOut = true;
        // For the fade-out mFadeClock counts elapsed seconds from 0; leaving this state turns it
        // into the start time of the fade-in.
        mFadeClock = 0.0f;
        // The flourish does not use up playing time; the exit actions start the countdown again.
        mBigCountDown.Pause();
        Dancer()->PlayAnim(GetFocusAnimName(), false, true);
        Dancer()->PlayAnimAfterCurrentEnds("tnz_spin_idle", true);
        break;
    case SPIN_STATE_SLOWING:
        DisplayTextFeedbackLabel();
        mSpeedPointer.mVisible = false;
        mExitTime = mSpinTimer.GetTime();
        // Decided once, from the angle and speed at which the slowing begins.
        DecideIfAnotherTurnNeeded();
        break;
    case SPIN_STATE_END:
        FadeUI(false);
        Dancer()->PlayAnim("tnz_spin_endtowait", false, true);
        break;
    }
}

void HSGamePlaySpin::OnExitSpinState(SpinState state)
{
    switch (state) {
    case SPIN_STATE_PLACE_CAMERA:
        Dancer()->PlayAnim("tnz_spin_fromwait", false, true);
        Dancer()->PlayAnimAfterCurrentEnds("tnz_spin_idle", true);
        HFCursor::getinstance()->SetVisible(1);
        break;
    case SPIN_STATE_WAIT_GRAB: mHaloShown = false; break;
    case SPIN_STATE_IN_ZONE: mLittleCountDown.Reset(); break;
    case SPIN_STATE_TURN_WON:
        // From here mFadeClock holds a time of mSpinTimer, the form FadeInToleranceZone expects.
        mFadeClock = mSpinTimer.GetTime();
        mZoneFadingIn = true;
        mBigCountDown.Start();
        break;
    case SPIN_STATE_SLOWING:
        if (UsesBoard() && HNBalanceBoard::IsActive())
            HNBalanceBoard::ProcceedExit();
        break;
    case SPIN_STATE_END:
        mIsFinished = true;
        // Gives back the field of view that PreparePlaceCam saved.
        zt_eng3d_setfov(mSavedFov);
        break;
    default: break;
    }
}

void HSGamePlaySpin::UpdateLogic()
{
    HSGamePlayBalance::CheckIfRhythmIsPause();
    mMoveRepresentation.Update();
    UpdateAllFade();
    SetCountDownStateDependIfAbilityIsUse();
    switch (mState) {
    case SPIN_STATE_PLACE_CAMERA: UpdatePlaceCamera(); break;
    case SPIN_STATE_WAIT_GRAB: UpdateWaitGrab(); break;
    case SPIN_STATE_SPINNING: UpdateSpinning(false); break;
    case SPIN_STATE_IN_ZONE: UpdateSpinning(true); break;
    case SPIN_STATE_TURN_WON: UpdateTurnWon(); break;
    case SPIN_STATE_SLOWING: UpdateSlowing(); break;
    case SPIN_STATE_END: UpdateEnd(); break;
    default: zt_driver_messagebox("HSGamePlaySpin::UpdateLogic():\n unknow SpinState."); break;
    }
}

// Flies the camera first and then, with the balance board, waits until hula hooping is recognised
// before the player may grab.
void HSGamePlaySpin::UpdatePlaceCamera()
{
    if (!mCameraPlaced) {
        PlaceCam();
        return;
    }
    if (UsesBoard()) {
        if (!HNBalanceBoard::IsActive())
            HNBalanceBoard::StartHulaHooping(HulaHoopCallback, this);
        if (!HNBalanceBoard::IsHulaHooping())
            return;
    }
    ChangeSpinState(SPIN_STATE_WAIT_GRAB);
}

// The dancer goes on turning and losing speed while nobody holds her. The rest of the update still
// runs in the frame of the grab.
void HSGamePlaySpin::UpdateWaitGrab()
{
    if (mGrabbed) {
        mGrabbed = false;
        ChangeSpinState(SPIN_STATE_SPINNING);
    }
    UpdateSpeedIndicator();
    PulseBalancePoint(mSpinTimer.GetTime());
    RotateTanzeline();
    mBigCountDown.Update();
    CheckTime();
}

void HSGamePlaySpin::UpdateSpinning(bool inZone)
{
    UpdateGeneralProcessSpin();
    // Letting go has already changed the state; going on would let the zone test below overwrite
    // it.
    if (mState == SPIN_STATE_WAIT_GRAB)
        return;
    // The pointer must move first, because the zone test compares its position and not the speed
    // itself.
    UpdateSpeedIndicator();
    const bool nowInZone = IsSpeedIndicatorInWantedZone();
    if (nowInZone != inZone) {
        ChangeSpinState(nowInZone ? SPIN_STATE_IN_ZONE : SPIN_STATE_SPINNING);
    } else if (inZone) {
        mLittleCountDown.Update();
        if (mLittleCountDown.mTimer.GetTimeLeft() <= 0.0f)
            ProcessAfterSuccess();
    }
    // Also covers a turn won in this same frame: if the time is up as well, the slowing begins at
    // once and the turn stays counted.
    CheckTime();
}

void HSGamePlaySpin::UpdateGeneralProcessSpin()
{
    if (mLetGo) {
        HFCursor::getinstance()->SetAlpha(255);
        mLetGo = false;
        ChangeSpinState(SPIN_STATE_WAIT_GRAB);
        return;
    }
    ForceCursorPositionOnBalancePoint();
    RotateTanzeline();
    mBigCountDown.Update();
}

void HSGamePlaySpin::UpdateTurnWon()
{
    // The speed is held during the flourish and RotateTanzeline is not called, so she cannot
    // stumble here.
    mYaw += kYawPerSpeed * mSpeed * HSGamePlayBalance::FrameSeconds();
    SetDancerYaw(-static_cast<int>(mYaw));
    ForceCursorPositionOnBalancePoint();
    // A dancer without actor never reaches her idle spin: her flourish counts as over.
    if (HSGamePlayBalance::IsDancerPlaying("tnz_spin_idle") || Dancer()->mActor == nullptr) {
        if (mAllTurnsWon || mBigCountDown.mTimer.GetTime() >= mGameTime) {
            ChangeSpinState(SPIN_STATE_SLOWING);
            return;
        }
        // ProcessAfterSuccess has already advanced the zone index, but the pictures move only now,
        // so the old zone fades out where it stood.
        ReplaceToleranceZone();
        Dancer()->PlayAnim("tnz_spin_idle", false, false);
        ChangeSpinState(SPIN_STATE_SPINNING);
    }
    CheckTime();
}

void HSGamePlaySpin::UpdateSlowing()
{
    const int d = RemainingTurn();
    if (mAnotherTurn) {
        // More than 6500 units left means that the stop angle has just been passed, so the extra
        // turn has begun and the braking may follow.
        if (d > 6500)
            mAnotherTurn = false;
        RotateTanzeline();
        return;
    }
    DeccelerateExitRotationTanzeline();
    // The floor keeps her turning until she reaches the stop angle. Since d was read before this
    // step, the end state follows one update after the angle is reached.
    mSpeed = std::max(mSpeed, 1000.0f);
    if (d < 4)
        ChangeSpinState(SPIN_STATE_END);
}

void HSGamePlaySpin::UpdateEnd()
{
    if (!mEndAnimStarted && HSGamePlayBalance::IsDancerAnimDone()) {
        Dancer()->PlayAnim("tnz_wait", false, true);
        mEndAnimStarted = true;
    }
    if (!mEndAnimStarted || !mTextFeedback.mFinished || mIsFinished)
        return;
    // No state follows the end, so its exit actions are run directly; they set mIsFinished, which
    // keeps this from happening twice.
    OnExitSpinState(SPIN_STATE_END);
    PlayTransitionSound();
    // Until now mTarget has grown only with the turns won. With 3 of 5 turns won it goes from 3 to
    // 5, so the missed ones count.
    Session()->mScore.GetCurrentSpinScore().mTarget = static_cast<uint32_t>(mTurnTarget);
}

// Time is checked in the playing states; the exercise then slows down to its end.
void HSGamePlaySpin::CheckTime()
{
    const bool playing = mState >= SPIN_STATE_WAIT_GRAB && mState <= SPIN_STATE_TURN_WON;
    if (playing && mBigCountDown.mTimer.GetTime() >= mGameTime)
        ChangeSpinState(SPIN_STATE_SLOWING);
}

void HSGamePlaySpin::SetCountDownStateDependIfAbilityIsUse()
{
    const bool playing = mState >= SPIN_STATE_WAIT_GRAB && mState <= SPIN_STATE_IN_ZONE;
    HSGamePlayBalance::HoldCountDownForFinesse(mBigCountDown, mCountDownHeld, playing);
}

// Advances to the next zone, or stays on the last one when there are more turns than zones: 3
// zones and 5 turns give 0, 1, 2, 2, 2.
void HSGamePlaySpin::ProcessAfterSuccess()
{
    UpdateAfterATurn();
    if (mCurrentZone + 1 < mNode->GetZoneCount())
        mCurrentZone++;
    ChangeSpinState(SPIN_STATE_TURN_WON);
}

void HSGamePlaySpin::UpdateAfterATurn()
{
    HSGamePlayBalance::FillSuccessIcon(mTurnIcons, mNextIcon);
    mTurnsWon++;
    FocusScoreData& score = Session()->mScore.GetCurrentSpinScore();
    score.mTarget++;
    score.mAchieved++;
    // mNextIcon stops at the last icon once the target is reached, so it does not run past the
    // row.
    if (mTurnsWon < mTurnTarget)
        mNextIcon++;
    else
        mAllTurnsWon = true;
}

// Init refuses a node without zones and ProcessAfterSuccess keeps the index below the count, so
// there is a zone to refer to.
const HSGamePlayNodeSpin::ToleranceZoneDesc& HSGamePlaySpin::Zone() const { return *mNode->GetZone(mCurrentZone); }

void HSGamePlaySpin::UpdateAllFade()
{
    if (!mHintDismissed && mBigCountDown.mTimer.GetTime() > kHintSeconds) {
        mMoveRepresentation.ExitAndFadeOut();
        mHintDismissed = true;
    }
    // The fade-in goes first because both fades use mFadeClock in different ways and must not run
    // in the same update.
    if (mZoneFadingIn)
        FadeInToleranceZone();
    else if (mZoneFadingOut)
        FadeOutToleranceZone();
}

void HSGamePlaySpin::FadeInToleranceZone()
{
    const float t = mSpinTimer.GetTime();
    if (t > mFadeClock + kZoneFadeSeconds) {
        mZoneFadingIn = false;
        return;
    }
    float alpha = 255.0f * (t - mFadeClock) / kZoneFadeSeconds;
    HFUtils::Clamp(alpha, 0.0f, 255.0f);
    SetZoneAlpha(static_cast<int>(alpha));
}

void HSGamePlaySpin::FadeOutToleranceZone()
{
    mFadeClock += HSGamePlayBalance::FrameSeconds();
    if (mFadeClock > kZoneFadeSeconds) {
        mZoneFadingOut = false;
        return;
    }
    float alpha = 255.0f * mFadeClock / kZoneFadeSeconds;
    HFUtils::Clamp(alpha, 0.0f, 255.0f);
    SetZoneAlpha(static_cast<int>(255.0f - alpha));
}

void HSGamePlaySpin::SetZoneAlpha(int alpha)
{
    for (HNPicture* picture : {&mUpperStopper, &mLowerStopper, &mToleranceZone, &mSpeedPointer})
        picture->SetAlpha(alpha);
}

void HSGamePlaySpin::PreparePlaceCam()
{
    mFinalCamPos = ComputeFinalCamPos();
    mHeadPos = ComputeFollowedCamPos();
    // Read before the new value is set, or the old view could not be given back at the end.
    mSavedFov = zt_eng3d_getfov();
    zt_eng3d_setfov(700);
    if (HFCamera* camera = HSGamePlayBalance::Camera()) {
        camera->mFollowedPoint = mFinalCamPos;
        camera->mLookAt = 1;
        camera->mMode = HFCamera::MODE_FOLLOW_SMOOTH;
        camera->mFollowDamping = 0.2f;
        camera->mLookAtTarget = mHeadPos;
    }
}

// Called on each update until the camera has arrived. The goal is computed anew, as the dancer's
// position may change during the flight.
void HSGamePlaySpin::PlaceCam()
{
    HFCamera* camera = HSGamePlayBalance::Camera();
    if (camera == nullptr) {
        // Without a camera there is no flight to wait for.
        mCameraPlaced = true;
        return;
    }
    const zt_vector3d placed = ComputeFinalCamPos();
    const zt_vector3d d = placed - mFinalCamPos;
    // Compares squares to avoid a root. A shift of (3, 4, 0) gives 25, which is not above the
    // limit, so the goal stays; small movements do not disturb the flight.
    if (d.x * d.x + d.y * d.y + d.z * d.z > kCameraTolerance * kCameraTolerance) {
        mFinalCamPos = placed;
        camera->mFollowedPoint = placed;
    }
    mHeadPos = ComputeFollowedCamPos();
    camera->mLookAtTarget = mHeadPos;
    if (!HSGamePlayBalance::IsGamePaused())
        camera->Update();
    if (IsCamInToleranceZone())
        mCameraPlaced = true;
}

bool HSGamePlaySpin::IsCamInToleranceZone()
{
    HFCamera* camera = HSGamePlayBalance::Camera();
    return camera == nullptr || HNUtils::CompareVectorWithTolerance(camera->mPosition, mFinalCamPos, kCameraTolerance);
}

zt_vector3d HSGamePlaySpin::ComputeFinalCamPos()
{
    zt_vector3d position = mTanzeline->GetPositionFromTanzelleEntityWithYOffset(ACTOR_OFFSET_FRONT, 350.0f);
    position.y -= 200.0f;
    return position;
}

zt_vector3d HSGamePlaySpin::ComputeFollowedCamPos() { return Dancer()->GetMeshPosition("head"); }

// Maps the speed to a height on the gauge in two linear parts. At 500 both give half the height of
// the bottom piece, so the pointer does not jump; 3596 is the rest of the range up to 4096. A
// greater rise means a smaller y.
void HSGamePlaySpin::UpdateSpeedIndicator()
{
    const float hb = mBottomGauge.GetHeight();
    const float hm = mMiddleGauge.GetHeight();
    float rise = 0.0f;
    if (mSpeed < kKickStartSpeed)
        rise = (mSpeed / kKickStartSpeed) * hb * 0.5f;
    else
        rise = ((mSpeed - kKickStartSpeed) / 3596.0f) * (hm + hb / 1.3f) + hb * 0.5f;
    mSpeedPointer.SetPositionY(Top(mBottomGauge) + 3.0f - rise);
}

bool HSGamePlaySpin::IsSpeedIndicatorInWantedZone()
{
    const float y = CentreY(mSpeedPointer);
    // The stoppers are centred on the zone's edges, so their centres are its limits. A pointer
    // exactly on an edge is outside.
    const float upper = CentreY(mUpperStopper);
    const float lower = CentreY(mLowerStopper);
    return y > std::min(upper, lower) && y < std::max(upper, lower);
}

void HSGamePlaySpin::InitGauge()
{
    mTopGauge.SetSprite("TopSpinGauge");
    mMiddleGauge.SetSprite("MiddleGauge");
    mBottomGauge.SetSprite("BottomGauge");
    mTopGauge.SetCenterPosition(zt_vector2d(220.0f, 50.0f));
    mMiddleGauge.SetCenterPosition(zt_vector2d(220.0f, 0.0f));
    // SetCenterPosition gives the x, and this then replaces the y, stacking the piece directly
    // under the one above. Each piece therefore needs the previous one placed.
    mMiddleGauge.SetPositionY(Bottom(mTopGauge));
    mMiddleGauge.SetZOrder(zt_driver_getznearlimit() + 14.0f);
    mBottomGauge.SetCenterPosition(zt_vector2d(220.0f, 0.0f));
    mBottomGauge.SetPositionY(Bottom(mMiddleGauge));
}

void HSGamePlaySpin::InitToleranceZone()
{
    mUpperStopper.SetSprite("SpinGaugeStopper");
    mLowerStopper.SetSprite("SpinGaugeStopper");
    mToleranceZone.SetSprite(kZoneSprite[SizeIndex(Zone().mSize)]);
    mToleranceZone.SetZOrder(zt_driver_getznearlimit() + 12.5f);
    mUpperStopper.SetZOrder(zt_driver_getznearlimit() + 12.0f);
    mLowerStopper.SetZOrder(zt_driver_getznearlimit() + 12.0f);
}

void HSGamePlaySpin::InitSpeedIndicator()
{
    mSpeedPointer.SetSprite("SpinGaugePointer");
    mSpeedPointer.SetZOrder(zt_driver_getznearlimit() + 10.9f);
    // Takes its place from the gauge pieces, so InitGauge must have run.
    mSpeedPointer.SetCenterPosition(zt_vector2d(mMiddleGauge.GetCenterPosition().x, CentreY(mBottomGauge) - 12.0f));
    mSpeedPointer.Move(zt_vector2d(mSpeedPointer.GetHeight() / 1.7f, mMiddleGauge.GetWidth() * 0.5f));
}

void HSGamePlaySpin::ReplaceToleranceZone()
{
    const HSGamePlayNodeSpin::ToleranceZoneDesc& zone = Zone();
    mToleranceZone.SetSprite(kZoneSprite[SizeIndex(zone.mSize)]);
    const float x = mMiddleGauge.GetCenterPosition().x;
    const float stopper = mUpperStopper.GetHeight();
    const float zoneHeight = mToleranceZone.GetHeight();
    // mPosition is a share of the middle piece's height, measured from its top. With the top at
    // 100, a height of 200, a position of 0.25 and a stopper of 10, this gives 140, and the zone
    // itself begins at 145.
    float upperTop = Top(mMiddleGauge) + zone.mPosition * mMiddleGauge.GetHeight() - stopper;
    // The zone stays above the bottom of the gauge.
    if (upperTop + stopper * 0.5f + zoneHeight > Top(mBottomGauge))
        upperTop = Top(mBottomGauge) - (mLowerStopper.GetHeight() * 0.5f + zoneHeight);
    mUpperStopper.SetCenterPosition(zt_vector2d(x, 0.0f));
    mUpperStopper.SetPositionY(upperTop);
    mToleranceZone.SetCenterPosition(zt_vector2d(x, 0.0f));
    mToleranceZone.SetPositionY(upperTop + stopper * 0.5f);
    mLowerStopper.SetCenterPosition(zt_vector2d(x, 0.0f));
    // Centres the stopper on the zone's lower edge, as the upper one is centred on the upper edge;
    // the zone test and HelpPlayerWithHisSpeed measure between these centres.
    mLowerStopper.SetPositionY(Bottom(mToleranceZone) - mLowerStopper.GetHeight() * 0.5f);
    const float middle = CentreY(mUpperStopper) + (CentreY(mLowerStopper) - CentreY(mUpperStopper)) * 0.5f;
    mLittleCountDown.SetCenterPosition(zt_vector2d(mLittleCountDown.mCenter.x + 3.0f, middle));
}

void HSGamePlaySpin::InitCountDown()
{
    mLittleCountDown.Reset();
    mLittleCountDown.Init(Zone().mSuccessTime, zt_vector2d(200.0f, 50.0f), false, 2.5f);
    mLittleCountDown.Start();
}

void HSGamePlaySpin::ForceCursorPositionOnBalancePoint()
{
    HFCursor* cursor = HFCursor::getinstance();
    // ForcePosition takes the cursor's corner, so half its size is subtracted to bring its middle
    // onto the point.
    cursor->ForcePosition(mBalancePoint.GetCenterPosition() - cursor->GetDimension() * 0.5f);
    cursor->SetAlpha(150);
}

// Puts the point and its halo at a random place at most radius away from (128, 128).
void HSGamePlaySpin::PrepareBalancePoint(float radius)
{
    const float r = HNUtils::Rand(0.0f, radius);
    const int angle = HNUtils::Rand(0, kTurn);
    const zt_vector2d centre(128.0f + r * zt_eng3d_getfcos(angle), 128.0f + r * zt_eng3d_getfsin(angle));
    mBalancePoint.SetCenterPosition(centre);
    mHalo.SetCenterPosition(centre);
    mBalancePoint.SetZOrder(zt_driver_getznearlimit() + 13.0f);
    mHalo.SetZOrder(zt_driver_getznearlimit() + 14.0f);
}

void HSGamePlaySpin::PulseBalancePoint(float time)
{
    // Starting again after one second keeps p between 0 and 1. The halo grows from 0.3 to 2 times
    // its size while it fades out; halfway it has scale 1.15 and alpha 127.
    if (time > mPulseStart + 1.0f)
        mPulseStart = time;
    const float p = time - mPulseStart;
    mHalo.SetScale(1.7f * p + 0.3f);
    mHalo.SetAlpha(static_cast<int>(255.0f * (1.0f - p)));
}

void HSGamePlaySpin::FadeUI(bool in)
{
    for (HNPicture& icon : mTurnIcons)
        icon.InitFade(in, kUiFadeSeconds, -1, -1);
    mBigCountDown.InitFade(in, kUiFadeSeconds);
    for (HNPicture* picture :
         {&mMiddleGauge, &mTopGauge, &mBottomGauge, &mUpperStopper, &mLowerStopper, &mToleranceZone, &mBalancePoint})
        picture->InitFade(in, kUiFadeSeconds, -1, -1);
}

void HSGamePlaySpin::InitTourSpriteVector() { HSGamePlayBalance::InitSuccessIcons(mTurnIcons, mTurnTarget); }

void HSGamePlaySpin::DisplayTextFeedbackLabel()
{
    const FeedBackValue value = HSGamePlayBalance::GetFeedbackValue(mTurnsWon, mTurnTarget);
    if (value != FeedBack_None)
        mTextFeedback.StartFeedbackEffect(value);
}

const char* HSGamePlaySpin::GetFocusAnimName()
{
    return Session()->mSessionType == SESSIONTYPE_SHOW ? GetFocusShowAnimName() : GetFocusTrainingAnimName();
}

const char* HSGamePlaySpin::GetFocusTrainingAnimName()
{
    return HSGamePlayBalance::PickTrainingAnim(kTrainingAnims, Session()->mSessionNumber,
                                               "Spin GamePlay::GetTrainningAnimName() : invalid session number");
}

const char* HSGamePlaySpin::GetFocusShowAnimName()
{
    const int draw = HNUtils::Rand(0, 100);
    return HSGamePlayBalance::PickShowAnim(kShowAnims, Session()->mSessionNumber, draw,
                                           "Spin GamePlay::GetShowAnimName() : invalid session number");
}

void HSGamePlaySpin::Render()
{
    mBalancePoint.Render();
    if (mHaloShown)
        mHalo.Render();
    mBigCountDown.Render();
    for (HNPicture& icon : mTurnIcons)
        icon.Render();
    mTextFeedback.Render();
    // This countdown is set up on entering the zone and reset on leaving it, so it has something
    // to show only in this state.
    if (mState == SPIN_STATE_IN_ZONE)
        mLittleCountDown.Render();
    if (mState >= SPIN_STATE_SPINNING && mState <= SPIN_STATE_TURN_WON)
        mMoveRepresentation.Render();
    for (HNPicture* picture :
         {&mTopGauge, &mMiddleGauge, &mBottomGauge, &mUpperStopper, &mLowerStopper, &mToleranceZone, &mSpeedPointer})
        picture->Render();
}
