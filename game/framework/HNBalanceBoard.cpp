/*
 * Runs the balance board as a state machine whose current state is a function pointer, called by
 * Update once a frame and again at once whenever a state hands over to another. A session goes
 * from connecting through stepping off, initialising, measuring the zero load and stepping on to
 * balancing or hula-hooping, with side states for a low battery and for errors. States print a
 * message when they need the player, which pauses the game, and Render draws it. All state is
 * static, because the controller library's callbacks also change it, restarting the connection or
 * ending the wait for the zero command.
 */
#include "game/framework/HNBalanceBoard.hpp"

#include "engine/core/zt_driver.hpp"
#include "engine/platform/wii/host/host_os.hpp"
#include "engine/platform/wii/host/host_pad.hpp"
#include "game/framework/HFApp.hpp"
#include "game/framework/HFCursor.hpp"
#include "game/framework/HFFont.hpp"
#include "game/framework/HFInput.hpp"
#include "game/framework/HFLabel.hpp"
#include "game/framework/HFSoundManager.hpp"
#include "game/framework/HFSubTitle.hpp"
#include "game/framework/HNUtils.hpp"

// The pointer is the whole state of the machine; besides the plain states it can hold
// ResetBalanceBoard, which then runs as a state of one pass.
HNBalanceBoard::StatusFunction HNBalanceBoard::mUpdateLastStatus = HNBalanceBoard::InitialStatusUpdate;
bool HNBalanceBoard::mReUpdate = false;
int HNBalanceBoard::mSameStatusCounter = 0;
uint8_t HNBalanceBoard::mBatteryLevel = 4;
int HNBalanceBoard::mBatteryLevelTimer = 0;
float HNBalanceBoard::mOverWeightTimer = 0.0f;
uint32_t HNBalanceBoard::mControllerType = 0;
BalanceBoardData HNBalanceBoard::mBalanceBoardData;
HNBalanceBoard::HulaHoopCallback HNBalanceBoard::mHulaHoopCallback = nullptr;
BalanceBoardMessage HNBalanceBoard::mCurrentDisplayedMessage = BB_MESSAGE_NONE;
double HNBalanceBoard::mZeroPoint[4] = {0.0, 0.0, 0.0, 0.0};
int HNBalanceBoard::mZeroTimer = 0;
int HNBalanceBoard::mSampleCount = 0;
bool HNBalanceBoard::mWaitForCallback = false;
bool HNBalanceBoard::mIsActive = false;
HFLabel* HNBalanceBoard::mMessageLabel = nullptr;
float HNBalanceBoard::mTimer = 0.0f;
int HNBalanceBoard::mCurrentUser = HNBalanceBoard::USER_NONE;
int HNBalanceBoard::mHulaHoopSensorCounter = 0;
int HNBalanceBoard::mCurrentHeaviestHulaHoopPos = 0;
void* HNBalanceBoard::mGameplay = nullptr;
int HNBalanceBoard::mCursorWasVisibityBeforeError = 0;
bool HNBalanceBoard::mSoundPaused = false;
bool HNBalanceBoard::mWaitingOnAButton = false;
bool HNBalanceBoard::mMsgNeedDelayTriggered = false;
bool HNBalanceBoard::mIsReupdating = false;

namespace {
// The controller library's status of the board, read on channel 3.
host_pad_boardstatus g_status;

constexpr int kChannel = HOST_PAD_BOARDCHANNEL;
constexpr int kProbeBusy = -2;
constexpr int kReasonConnected = 0;
constexpr int kCommandZeroSet = 0;
constexpr int kCommandStart = 170;
// Device types of the extension callback that say nothing about the board.
constexpr int kIgnoredTypes[] = {0, 1, 2, 251, 252, 255};

constexpr float kTimeOut = 10000.0f;    // ms in one set-up state
constexpr float kOverWeightDelay = 10000.0f;
constexpr float kStepOnTime = 2000.0f;  // ms above the empty load before the game goes on
constexpr int kZeroTime = 2000;         // ms of zero samples
constexpr double kEmptyLoad = 2.0;      // kg
constexpr double kMaximumLoad = 150.0;  // kg
constexpr int kLowBatteryFrames = 60;
constexpr int kLostBoardFrames = 3600;  // frames of low battery without a board before the error
constexpr double kHeavierShare = 0.6;
constexpr int kFullBattery = 4;

// Indexed by the message value, so the order of the texts has to follow the order of
// BalanceBoardMessage.
const char* const kMessageIDs[] = {"BB_TURNO", "BB_INIT", "BB_STEPO", "WBCM__02",
                                   "BB_SYNCH", "BB_ERROR", "WBCM__01", "TS_STEP_"};
const char kLabelName[] = "BB_MEssage";
const char kLabelFont[] = "MenuFont";
constexpr float kLabelFontWidth = 14.0f;
constexpr float kLabelFontHeight = 16.0f;
constexpr float kLabelWidth = 250.0f;
constexpr float kLabelRaise = 10.0f; // above the centre of the screen
constexpr float kGUICentre = 128.0f;

float FrameMilliseconds() { return float(zt_driver::gettimer()); }
} // namespace

// The board lives for the whole run; every member starts from its first value with it.
HNBalanceBoard::HNBalanceBoard()
{
    mReUpdate = false;
    mSameStatusCounter = 0;
    mBatteryLevel = kFullBattery;
    mBatteryLevelTimer = 0;
    mOverWeightTimer = 0.0f;
    mControllerType = 0;
    mHulaHoopCallback = nullptr;
    mCurrentDisplayedMessage = BB_MESSAGE_NONE;
    mZeroTimer = 0;
    mSampleCount = 0;
    mWaitForCallback = false;
    mIsActive = false;
    mMessageLabel = nullptr;
    mTimer = 0.0f;
    mCurrentUser = USER_NONE;
    mHulaHoopSensorCounter = 0;
    mCurrentHeaviestHulaHoopPos = 0;
    mGameplay = nullptr;
    mCursorWasVisibityBeforeError = 0;
    mSoundPaused = false;
    mWaitingOnAButton = false;
    mMsgNeedDelayTriggered = false;
    mIsReupdating = false;
    mBalanceBoardData.Init();
    ClearZeroPoints();
    // Registered here so that a board connecting before a game asks for it is already set up;
    // Update stays idle until Start.
    host_pad_setconnectcallback(kChannel, connectCallback);
    mUpdateLastStatus = InitialStatusUpdate;
}

// The board's state is class-wide: once the board is gone, the frame loop's static calls find it
// inactive, with no message and no label.
HNBalanceBoard::~HNBalanceBoard()
{
    // The label is created by the first message and owned here.
    delete mMessageLabel;
    mMessageLabel = nullptr;
    mIsActive = false;
    mCurrentDisplayedMessage = BB_MESSAGE_NONE;
}

// ---- Gameplays' calls ----

void HNBalanceBoard::Start(int user, int cursorVisibility)
{
    // The sounds stay paused for the whole set-up; the flag makes the first playing frame resume
    // them.
    HFSoundManager::getinstance()->PauseAllSounds(true);
    mSoundPaused = true;
    mCursorWasVisibityBeforeError = cursorVisibility;
    mCurrentUser = user;
    mIsActive = true;
    mTimer = 0.0f;
    // Assigned directly rather than through SetNextStatus, so that a new session starts from the
    // first state whatever state the last one ended in.
    mUpdateLastStatus = InitialStatusUpdate;
}

void HNBalanceBoard::StartBalancing() { Start(USER_BALANCING, 0); }

void HNBalanceBoard::StartHulaHooping(HulaHoopCallback callback, void* data)
{
    // Start comes first and the fields that only hula-hooping uses follow; data is handed back
    // untouched at each counted turn.
    Start(USER_HULAHOOPING, 1);
    mHulaHoopCallback = callback;
    mGameplay = data;
    mHulaHoopSensorCounter = 0;
    mCurrentHeaviestHulaHoopPos = 0;
}

// Only asks for the exit: the board remains active until StepOffExitUpdate has seen A.
void HNBalanceBoard::ProcceedExit() { SetNextStatus(StepOffExitUpdate); }

void HNBalanceBoard::Update()
{
    // A message lasts one frame, so a state has to print it again on every Update to keep it on
    // screen.
    mCurrentDisplayedMessage = BB_MESSAGE_NONE;
    // Only the soft pause stops the machine. The hard pause is the one its own messages set, and
    // stopping on it would leave the message up with nobody to end it.
    if (!mIsActive || g_pApp->mIsSoftPaused)
        return;
    // Counted once per Update and not once per pass, so it measures frames spent in the state.
    mSameStatusCounter++;
    // A change of state runs the new state in the same frame, so no frame passes without its
    // message. The loop ends with the first state that stays.
    do {
        mReUpdate = false;
        UpdateIndicators();
        mUpdateLastStatus();
        // Tells the next pass that its state was entered within this frame, with the buttons still
        // as the previous state saw them.
        mIsReupdating = mReUpdate;
    } while (mReUpdate);
}

void HNBalanceBoard::Render()
{
    if (mMessageLabel != nullptr && mCurrentDisplayedMessage < BB_MESSAGE_NONE)
        mMessageLabel->Render();
}

void HNBalanceBoard::GetLeftRightRatio(float& left, float& right)
{
    // Even halves are the answer when nobody is balancing or there is no load, which also keeps
    // the division below from a zero total.
    left = 0.5f;
    right = 0.5f;
    const BalanceBoardData& d = mBalanceBoardData;
    if (!IsBalancing() || d.mTotal == 0.0)
        return;
    // Sensors 2 and 3 make the left side, 0 and 1 the right. With 10, 20, 15 and 15 of a total of
    // 60, left is 0.5 and right is 0.5.
    left = HNUtils::Absolute(float((d.mWeight[2] + d.mWeight[3]) / d.mTotal));
    right = HNUtils::Absolute(float((d.mWeight[0] + d.mWeight[1]) / d.mTotal));
}

// The clearing shared by both resets.
void HNBalanceBoard::ClearSetUp()
{
    // The user, the callback and the active flag are left as they are, so that the set-up can
    // start over for the same game.
    mMsgNeedDelayTriggered = false;
    mOverWeightTimer = 0.0f;
    HNUtils::SetPause(false, true);
    mCurrentHeaviestHulaHoopPos = 0;
    mHulaHoopSensorCounter = 0;
    mTimer = 0.0f;
    mWaitForCallback = false;
    mWaitingOnAButton = false;
    mBalanceBoardData.Init();
    mSampleCount = 0;
    mZeroTimer = 0;
    ClearZeroPoints();
}

void HNBalanceBoard::ResetBalanceBoardButDontDisconnect()
{
    ClearSetUp();
    // Shows the pointer whatever the game asked for; the game's own setting is put back when play
    // begins.
    SetPointerVisible(1);
}

void HNBalanceBoard::SetCallback()
{
    host_pad_setconnectcallback(kChannel, connectCallback);
    SetNextStatus(InitialStatusUpdate);
}

// ---- Machine ----

void HNBalanceBoard::SetNextStatus(StatusFunction next)
{
    // Asking for the current state changes nothing: its timer and frame count run on, and no
    // further pass is requested.
    if (next == mUpdateLastStatus)
        return;
    mTimer = 0.0f;
    mUpdateLastStatus = next;
    mSameStatusCounter = 0;
    mReUpdate = true;
    // Set here as well as in Update, because a library callback may change the state between two
    // frames; the first pass of the next Update then still knows that the state is new.
    mIsReupdating = true;
}

void HNBalanceBoard::UpdateIndicators()
{
    ReadBattery(IsConnectedOrBusy(), mBatteryLevel, mBatteryLevelTimer, kLowBatteryFrames);
}

void HNBalanceBoard::ReadBattery(bool connected, uint8_t& level, int& emptyFrames, int limit)
{
    // Without a board the level counts as full and the count starts over, so a lost board does not
    // read as an empty battery.
    if (!connected) {
        level = kFullBattery;
        emptyFrames = 0;
        return;
    }
    // Only zeros in a row count, up to the limit; a single reading above zero starts the count
    // again.
    level = uint8_t(host_pad_getbattery(kChannel));
    if (level != 0)
        emptyFrames = 0;
    else if (emptyFrames < limit)
        emptyFrames++;
}

bool HNBalanceBoard::IsConnectedOrBusy()
{
    const int result = host_pad_probe(kChannel, &mControllerType);
    // A busy channel counts as connected, so that a passing busy answer does not throw the player
    // out of the game.
    return (result == 0 || result == kProbeBusy) && mControllerType == HOST_PAD_BOARD;
}

bool HNBalanceBoard::IsLowBattery() { return mBatteryLevelTimer >= kLowBatteryFrames && mBatteryLevel == 0; }

void HNBalanceBoard::ResetAndError()
{
    // The reset leaves the machine in NotConnectedUpdate, and the error state then replaces it, so
    // the order of the two calls decides which state remains.
    ResetBalanceBoard();
    SetNextStatus(ManageError);
}

void HNBalanceBoard::ClearZeroPoints()
{
    for (double& zero : mZeroPoint)
        zero = 0.0;
}

void HNBalanceBoard::ResetBalanceBoard()
{
    ClearSetUp();
    SetNextStatus(NotConnectedUpdate);
    DisconnectBalanceBoard();
    SetPointerVisible(mCursorWasVisibityBeforeError);
}

void HNBalanceBoard::DisconnectBalanceBoard()
{
    // Probes afresh and disconnects only a board, so another controller on the channel is left
    // alone.
    uint32_t type = 0;
    host_pad_probe(kChannel, &type);
    if (type == HOST_PAD_BOARD)
        host_pad_disconnect(kChannel);
}

void HNBalanceBoard::StopUsingBalanceBoard()
{
    mMsgNeedDelayTriggered = false;
    mOverWeightTimer = 0.0f;
    mCurrentUser = USER_NONE;
    // Called from StepOffExitUpdate, this ends the session but not the running Update. The pass
    // requested by the next line still runs InitialStatusUpdate, which lifts the pause and shows
    // the pointer; NotConnectedUpdate then returns at once because the board is inactive.
    mIsActive = false;
    SetNextStatus(InitialStatusUpdate);
    mGameplay = nullptr;
    mHulaHoopCallback = nullptr;
    mCurrentHeaviestHulaHoopPos = 0;
    mHulaHoopSensorCounter = 0;
    mTimer = 0.0f;
    mWaitForCallback = false;
    mSampleCount = 0;
    mZeroTimer = 0;
    mBalanceBoardData.Init();
    ClearZeroPoints();
}

bool HNBalanceBoard::ElapsedAndTimedOut()
{
    // Each call adds a frame's time, so a state must call this once a pass. SetNextStatus clears
    // the sum, which gives every set-up state its own ten seconds.
    mTimer += FrameMilliseconds();
    return mTimer > kTimeOut;
}

int HNBalanceBoard::ReadWeights(double weight[4])
{
    // The status is fetched first because the weights are computed from it; CorrectedTotal uses
    // the same copy afterwards.
    host_pad_boardreadstatus(&g_status);
    return host_pad_boardread(g_status, weight);
}

bool HNBalanceBoard::CorrectedTotal(const double weight[4], double& total)
{
    const double sum = weight[0] + weight[1] + weight[2] + weight[3];
    return host_pad_boardcorrect(sum, &total, g_status) == 0;
}

// ---- States ----

void HNBalanceBoard::InitialStatusUpdate()
{
    ResetBalanceBoardButDontDisconnect();
    SetNextStatus(NotConnectedUpdate);
}

void HNBalanceBoard::NotConnectedUpdate()
{
    if (!mIsActive)
        return;
    // An error stays up until it is answered, even when a callback has meanwhile moved the machine
    // from the error state to this one.
    if (mWaitingOnAButton) {
        PrintMessage(BB_MESSAGE_ERROR);
        return;
    }
    if (host_pad_boardisregistered() && IsConnectedOrBusy()) {
        SetNextStatus(StepOffEnterUpdate);
        return;
    }
    if (ElapsedAndTimedOut())
        ResetAndError();
    else
        PrintMessage(BB_MESSAGE_TURN_ON);
}

void HNBalanceBoard::StepOffEnterUpdate()
{
    if (ElapsedAndTimedOut()) {
        ResetAndError();
        return;
    }
    if (IsLowBattery()) {
        SetNextStatus(LowBatteryUpdate);
        return;
    }
    // The press that led here from another state would otherwise be read a second time and skip
    // this prompt.
    if (mIsReupdating)
        HFInput::getinstance()->Update();
    if (HFInput::getinstance()->GetButtonState(HFInput::WPAD_A) == HFInput::PRESSED)
        SetNextStatus(InitializingUpdate);
    else
        PrintMessage(BB_MESSAGE_STEP_OFF);
}

void HNBalanceBoard::InitializingUpdate()
{
    if (!mIsActive)
        return;
    if (!IsConnectedOrBusy()) {
        ResetAndError();
        return;
    }
    if (IsLowBattery()) {
        SetNextStatus(LowBatteryUpdate);
        return;
    }
    if (ElapsedAndTimedOut()) {
        ResetAndError();
        return;
    }
    host_pad_boardreadstatus(&g_status);
    // Until the calibration data is ready the state keeps its message, and the time limit above
    // ends the wait.
    if (host_pad_boardcalibrationstatus() == 1) {
        double weight[4];
        const int read = host_pad_boardread(g_status, weight);
        double total = 0.0;
        if (read == 0 && CorrectedTotal(weight, total)) {
            // The flag is set after the send: the completion never comes inside the call.
            host_pad_boardcommand(kCommandZeroSet, ZeroSetStart);
            mWaitForCallback = true;
            mZeroTimer = 0;
            ClearZeroPoints();
            // Clears what an earlier attempt left, so that the overload message can again grant
            // its extra time.
            mMsgNeedDelayTriggered = false;
            SetNextStatus(SettingZerosUpdate);
        } else if (read == 1) {
            // A read result of 1 sends the player back to the step-off prompt; returning here
            // keeps the init message from showing for that pass.
            mMsgNeedDelayTriggered = false;
            SetNextStatus(StepOffEnterUpdate);
            return;
        }
    }
    PrintMessage(BB_MESSAGE_INIT);
}

void HNBalanceBoard::SettingZerosUpdate()
{
    if (!mIsActive)
        return;
    PrintMessage(BB_MESSAGE_INIT);
    if (!IsConnectedOrBusy()) {
        ResetAndError();
        return;
    }
    if (IsLowBattery()) {
        SetNextStatus(LowBatteryUpdate);
        return;
    }
    // Tested before the wait below, so a completion that does not come ends in the error screen
    // instead of hanging the set-up.
    if (ElapsedAndTimedOut()) {
        ResetAndError();
        return;
    }
    // No samples are taken until the zero command has completed; its callback also restarts the
    // time limit.
    if (mWaitForCallback)
        return;
    if (mZeroTimer >= kZeroTime) {
        // The sums become averages. Time and sample count grow together, so the count is above
        // zero here: at 16 ms a frame, 2000 ms are reached after 125 samples.
        for (double& zero : mZeroPoint)
            zero /= double(mSampleCount);
        if (host_pad_boardsetzero(mZeroPoint) != 0) {
            ResetAndError();
            return;
        }
        mMsgNeedDelayTriggered = false;
        mOverWeightTimer = 0.0f;
        SetNextStatus(StepOnUpdate);
        return;
    }
    double weight[4];
    const int read = ReadWeights(weight);
    if (read == 0) {
        // The zero point is built from the raw sensor values of the status; the weights just read
        // only serve to show that the reading was good.
        for (int i = 0; i < 4; i++)
            mZeroPoint[i] += double(g_status.press[i]);
        mZeroTimer += zt_driver::gettimer();
        mSampleCount++;
    } else if (read == 1) {
        // The measurement is thrown away and has to begin again after the step-off prompt.
        mSampleCount = 0;
        mZeroTimer = 0;
        mMsgNeedDelayTriggered = false;
        SetNextStatus(StepOffEnterUpdate);
    }
}

void HNBalanceBoard::StepOnUpdate()
{
    if (!mIsActive)
        return;
    if (!IsConnectedOrBusy()) {
        ResetAndError();
        return;
    }
    if (IsLowBattery()) {
        SetNextStatus(LowBatteryUpdate);
        return;
    }
    if (ElapsedAndTimedOut()) {
        ResetAndError();
        return;
    }
    if (host_pad_boardcalibrationstatus() == 0) {
        PrintMessage(BB_MESSAGE_STEP_ON);
        return;
    }
    double weight[4];
    ReadWeights(weight);
    double total = 0.0;
    // The total is looked at only when the correction succeeded; otherwise the player is asked to
    // step on as if the board were empty.
    if (!CorrectedTotal(weight, total) || total <= kEmptyLoad) {
        PrintMessage(BB_MESSAGE_STEP_ON);
        return;
    }
    // Adds up the time with somebody on the board, and play waits until it passes two seconds. A
    // reading at or below 2 kg stops the sum without clearing it.
    mOverWeightTimer += FrameMilliseconds();
    if (mOverWeightTimer <= kStepOnTime) {
        PrintMessage(BB_MESSAGE_STEP_ON);
        return;
    }
    if (total > kMaximumLoad) {
        PrintMessage(BB_MESSAGE_OVERLOAD);
        // The first overload frame grants ten more seconds, and the flag keeps later frames from
        // granting them again. With the timer at 4000 it drops to -6000, so the time-out is 16
        // seconds away instead of 6.
        if (!mMsgNeedDelayTriggered) {
            mMsgNeedDelayTriggered = true;
            mTimer -= kOverWeightDelay;
        }
        return;
    }
    mMsgNeedDelayTriggered = false;
    mOverWeightTimer = 0.0f;
    // The game goes on in the state of the user that called Start, with the pause lifted and the
    // pointer as that game wanted it.
    SetNextStatus(mCurrentUser == USER_BALANCING ? BalancingUpdate : HulaHoopingUpdate);
    HNUtils::SetPause(false, true);
    SetPointerVisible(mCursorWasVisibityBeforeError);
}

// What balancing and hula-hooping share: the reading, the step off, the end of the hard pause.
void HNBalanceBoard::PlayingUpdate()
{
    // Losing the board or its calibration during play drops the whole set-up and shows the error.
    if (!IsConnectedOrBusy() || host_pad_boardcalibrationstatus() == 0) {
        ResetAndError();
        return;
    }
    if (IsLowBattery()) {
        SetNextStatus(LowBatteryUpdate);
        return;
    }
    // Reached on the first playing frame after Start; the flag keeps later frames from resuming
    // sounds that something else has paused.
    if (mSoundPaused) {
        mSoundPaused = false;
        ResumeSounds();
    }
    ReadWeights(mBalanceBoardData.mWeight);
    mBalanceBoardData.UpdateData();
    // Less than 2 kg means the player stepped off. With the battery level at zero the load is not
    // judged, and the low-battery count decides instead.
    if (float(mBalanceBoardData.mTotal) < float(kEmptyLoad) && mBatteryLevel > 0) {
        mOverWeightTimer = 0.0f;
        SetNextStatus(StepOnUpdate);
    } else if (g_pApp->mIsHardPaused) {
        HNUtils::SetPause(false, true);
        SetPointerVisible(mCursorWasVisibityBeforeError);
    }
}

void HNBalanceBoard::BalancingUpdate()
{
    if (mIsActive)
        PlayingUpdate();
}

void HNBalanceBoard::HulaHoopingUpdate()
{
    if (!mIsActive)
        return;
    PlayingUpdate();
    // PlayingUpdate may have left this state for an error, a low battery or a step off; a turn
    // counts only while play goes on.
    if (mUpdateLastStatus == HulaHoopingUpdate)
        TurnCounter();
}

void HNBalanceBoard::LowBatteryUpdate()
{
    if (!mIsActive)
        return;
    // The connection is tested first because a missing board reads as a full battery. A board that
    // recovers goes through the initialising and the zero measurement again.
    if (IsConnectedOrBusy()) {
        if (IsLowBattery())
            PrintMessage(BB_MESSAGE_BATTERY);
        else
            SetNextStatus(InitializingUpdate);
    } else if (mSameStatusCounter >= kLostBoardFrames) {
        // The count starts with this state and not with the loss of the board; 3600 frames are a
        // minute at 60 frames a second.
        ResetAndError();
    } else {
        PrintMessage(BB_MESSAGE_BATTERY);
    }
}

void HNBalanceBoard::ManageError()
{
    if (mIsActive)
        PrintMessage(BB_MESSAGE_ERROR);
}

void HNBalanceBoard::StepOffExitUpdate()
{
    const int a = HFInput::getinstance()->GetButtonState(HFInput::WPAD_A);
    double weight[4];
    if (ReadWeights(weight) == 1) {
        PrintMessage(BB_MESSAGE_STEP_OFF);
        return;
    }
    if (mIsReupdating)
        HFInput::getinstance()->Update();
    // The session ends only on A, and only on a pass whose weight reading did not answer 1.
    if (a == HFInput::PRESSED)
        StopUsingBalanceBoard();
    else
        PrintMessage(BB_MESSAGE_STEP_OFF);
}

// One turn per front-back-front (or back-front-back) cycle of the heavier half.
void HNBalanceBoard::TurnCounter()
{
    const BalanceBoardData& d = mBalanceBoardData;
    if (d.mTotal == 0.0)
        return;
    const double front = (d.mWeight[0] + d.mWeight[2]) / d.mTotal;
    const double back = (d.mWeight[1] + d.mWeight[3]) / d.mTotal;
    int heavier = mCurrentHeaviestHulaHoopPos;
    // A half must carry more than 0.6 of the load to become the heavier one; in between, the last
    // one stays, so swaying around the middle counts nothing.
    if (front > kHeavierShare)
        heavier = 0;
    else if (back > kHeavierShare)
        heavier = 1;
    if (heavier == mCurrentHeaviestHulaHoopPos)
        return;
    mCurrentHeaviestHulaHoopPos = heavier;
    // Two changes make a turn. From the front at the start, a back share of 0.7 is the first
    // change; a front share of 0.7 is the second, clears the count and calls the game.
    if (++mHulaHoopSensorCounter < 2)
        return;
    mHulaHoopSensorCounter = 0;
    if (mHulaHoopCallback)
        mHulaHoopCallback(mGameplay);
}

// ---- Messages ----

void HNBalanceBoard::PrintMessage(BalanceBoardMessage message)
{
    mCurrentDisplayedMessage = message;
    if (message >= BB_MESSAGE_NONE)
        return;
    const unsigned short* text = HFSubTitle::getinstance()->GetUnicodeFromID(kMessageIDs[message]);
    // The error is the one message that takes input, so its buttons are read each time it is
    // printed.
    if (message == BB_MESSAGE_ERROR) {
        mWaitingOnAButton = true;
        ManageInput(message);
    }
    // Pauses once, on the first message; the pointer is hidden until a reset or the start of play
    // sets it again.
    if (!g_pApp->mIsHardPaused) {
        HNUtils::SetPause(true, true);
        SetPointerVisible(0);
    }
    if (mMessageLabel == nullptr)
        CreateMessageLabel(text);
    else
        mMessageLabel->SetText(text, 1, 0, -1.0f);
}

void HNBalanceBoard::CreateMessageLabel(const unsigned short* text)
{
    HFLabelDesc desc;
    desc.mName = kLabelName;
    desc.mFontName = kLabelFont;
    desc.mColor = Color(255, 255, 255, 255);
    desc.mText = text;
    desc.mFontSize = zt_vector2d(kLabelFontWidth, kLabelFontHeight);
    desc.mAlignment = 1;
    desc.mWrap = 1;
    mMessageLabel = new HFLabel;
    mMessageLabel->Create(&desc);
    // The font gets its size before the text is measured, and the height depends on the wrap
    // width, so the position can only be set last.
    HFFont::getinstance()->SetFontSize(desc.mFontName, kLabelFontWidth, kLabelFontHeight);
    mMessageLabel->SetWidth(kLabelWidth);
    const float height = HFFont::getinstance()->GetHeightText(desc.mFontName, text, int(kLabelWidth));
    mMessageLabel->SetHeight(height);
    // Centres the box in interface units: x is 128 - 125 = 3, and a text 48 high gets y = 128 - 24
    // - 10 = 94.
    mMessageLabel->SetX(kGUICentre - kLabelWidth / 2.0f);
    mMessageLabel->SetY(kGUICentre - height / 2.0f - kLabelRaise);
}

void HNBalanceBoard::ManageInput(BalanceBoardMessage message)
{
    if (message != BB_MESSAGE_ERROR)
        return;
    const bool a = HFInput::getinstance()->GetButtonState(HFInput::WPAD_A) == HFInput::RELEASED;
    const bool b = HFInput::getinstance()->GetButtonState(HFInput::WPAD_B) == HFInput::RELEASED;
    // A alone tries the connection again and B alone gives up the board; when both or neither are
    // in the released state, the error stays.
    if (a && !b) {
        mWaitingOnAButton = false;
        SetNextStatus(NotConnectedUpdate);
    } else if (b && !a) {
        mWaitingOnAButton = false;
        mIsActive = false;
        g_pApp->mUseBalanceBoard = 0;
        // The reset runs as the next pass of the running Update, although the board is already
        // inactive: it lifts the pause and disconnects the board before the machine settles in
        // NotConnectedUpdate.
        SetNextStatus(ResetBalanceBoard);
        ResumeSounds();
    }
}

// ---- The application, the sounds, the pointer and the clock ----

void HNBalanceBoard::SetPointerVisible(int visible) { HFCursor::getinstance()->SetVisible(visible); }

void HNBalanceBoard::ResumeSounds() { HFSoundManager::getinstance()->PauseAllSounds(false); }

// A busy wait on the console's clock; on the host the clock moves only by what waits on it.
void HNBalanceBoard::WaitMilliTime(int milliseconds)
{
    const uint64_t end = host_os_gettime() + uint64_t(milliseconds) * HOST_OS_TICKSPERMILLISECOND;
    // The clock is read again after each sleep, so a sleep that ends early does not shorten the
    // wait.
    for (uint64_t now = host_os_gettime(); now < end; now = host_os_gettime())
        host_os_sleepticks(end - now);
}

// ---- Library callbacks ----

void HNBalanceBoard::connectCallback(int channel, int reason)
{
    if (reason != kReasonConnected)
        return;
    uint32_t type = 0;
    host_pad_probe(channel, &type);
    // A controller other than the board is turned away from this channel and its motor stopped.
    if (type != HOST_PAD_BOARD) {
        host_pad_disconnect(channel);
        host_pad_controlmotor(channel, false);
    } else if (host_pad_boardsetupcalibration() == 0) {
        ResetAndError();
    }
    host_pad_setextensioncallback(channel, extensionCallback);
}

bool HNBalanceBoard::IsIgnoredExtension(int type)
{
    for (int ignored : kIgnoredTypes)
        if (type == ignored)
            return true;
    return false;
}

void HNBalanceBoard::extensionCallback(int channel, int type)
{
    if (IsIgnoredExtension(type))
        return;
    // A board that reports itself is started and the set-up begins from the connection, even in
    // the middle of play. Another type is an error only while a game uses the board.
    if (type == int(HOST_PAD_BOARD)) {
        host_pad_setpointer(channel, false);
        host_pad_boardcommand(kCommandStart, nullptr);
        SetNextStatus(NotConnectedUpdate);
    } else if (mIsActive) {
        ResetAndError();
    }
}

void HNBalanceBoard::ZeroSetStart(int, int)
{
    host_pad_boardreadstatus(&g_status);
    // Without a temperature the zero command is sent once more. The second completion does not
    // check it again, so there are two sends at most.
    if (g_status.temp == HOST_PAD_BOARDNOTEMPERATURE || g_status.temp == INT8_MIN) {
        host_pad_boardcommand(kCommandZeroSet, ZeroSetStartSecondChance);
        return;
    }
    WaitMilliTime(200);
    // The time spent on the command does not count against the ten seconds. The flag is cleared
    // last, so that sampling starts from cleared sums.
    mTimer = 0.0f;
    mZeroTimer = 0;
    ClearZeroPoints();
    mWaitForCallback = false;
}

void HNBalanceBoard::ZeroSetStartSecondChance(int, int)
{
    // Accepts the result with or without a temperature and releases the wait in
    // SettingZerosUpdate.
    WaitMilliTime(200);
    mZeroTimer = 0;
    ClearZeroPoints();
    mTimer = 0.0f;
    mWaitForCallback = false;
}
