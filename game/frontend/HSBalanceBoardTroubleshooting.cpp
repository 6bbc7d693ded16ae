/*
 * Leads the user through a check of the Balance Board as a state machine: mUpdateLastStatus points
 * to the current step's function, which Update calls after refreshing the A button, the probe
 * result and the battery. The path runs from the intro through connecting, stepping off, zeroing
 * and stepping on to the corner check, and ends in EndUpdate with a message. The state is static,
 * since the steps and the library's callbacks are functions without an object; two instances would
 * share it. Start creates the widgets and enters the intro, and Stop hides them and idles the
 * machine.
 */
#include "game/frontend/HSBalanceBoardTroubleshooting.hpp"

#include "engine/core/zt_driver.hpp"
#include "engine/platform/wii/host/host_pad.hpp"
#include "game/framework/HFCursor.hpp"
#include "game/framework/HFImage.hpp"
#include "game/framework/HFInput.hpp"
#include "game/framework/HFLabel.hpp"
#include "game/framework/HFScreen.hpp"
#include "game/framework/HFScreenManager.hpp"
#include "game/framework/HFSoundManager.hpp"
#include "game/framework/HFSubTitle.hpp"
#include "game/framework/HNBalanceBoard.hpp"

using TS = HSBalanceBoardTroubleshooting;

// Indexed by TSMessageList, so the order must match that enumeration.
const char* const TS::TS_MESSAGES[14] = {"_DEFAULT", "TS_TITLE", "TS_INTRO", "TS_FLAT_", "TS_ON_IT",
                                         "TS_DOWN_", "TS_CHECK", "TS_IS_OK", "TS_ERROR", "TS_RETRY",
                                         "TS_POWER", "WBCM__01", "WBCM__02", "TS_STEP_"};
// One corner index serves these names, the positions, the pictures and the measured weights: 0 and
// 1 are on the right, 2 and 3 on the left.
const char* const TS::TS_CORNER[4] = {"TS_TOPRI", "TS_BOTRI", "TS_TOPLE", "TS_BOTLE"};
const zt_vector2d TS::TS_CORNER_POS[4] = {{165.0f, 70.0f}, {185.0f, 115.0f}, {75.0f, 100.0f}, {90.0f, 150.0f}};
const zt_vector2d TS::TS_CORNER_LBL_OFFSET = {10.0f, -5.0f};

TS::StatusFunction TS::mUpdateLastStatus = TS::IntroUpdate;
// Update clears this at its end, so it is still set in the next update only if the state changed
// outside Update, as from a callback. An A press seen in that update is ignored.
bool TS::mReUpdate = false;
int TS::mSameStatusCounter = 0;
// The same value as kFullBattery, so the battery does not count as low before it is read.
uint8_t TS::mBatteryLevel = 4;
int TS::mBatteryLevelTimer = 0;
int TS::mPadStatus = 0;
uint32_t TS::mControllerType = 0;
BalanceBoardData TS::mBalanceBoardData;
TS::TSMessageList TS::mCurrentDisplayedMessage = TS::TS_MSG_DEFAULT;
double TS::mZeroPoint[4] = {0.0, 0.0, 0.0, 0.0};
// Holds milliseconds in SettingZerosUpdate but frames in CheckUpdate; StepOnUpdate clears it
// between the two.
int TS::mZeroTimer = 0;
int TS::mSampleCount = 0;
bool TS::mWaitForCallback = false;
HFLabel* TS::mMessageLabel = nullptr;
float TS::mTimer = 0.0f;
float TS::mOverWeightTimer = 0.0f;
HNPicture TS::mCornerPicts[4];
HFImage* TS::mAButtonSprite = nullptr;
HFLabel* TS::mAButtonLabel = nullptr;
int TS::mRetryCounter = 0;
bool TS::mActionButton = false;

namespace {
host_pad_boardstatus g_status; // the board's status, read on channel 3

constexpr int kChannel = HOST_PAD_BOARDCHANNEL;
constexpr int kProbeBusy = -2;
constexpr int kCommandZeroSet = 0;
constexpr int kCommandStart = 170;
constexpr int kFullBattery = 4;
constexpr int kLowBatteryFrames = 30;
constexpr float kTimeOut = 10000.0f;   // ms in one step
constexpr int kRetries = 3;            // step-on time-outs until the check fails
constexpr int kZeroTime = 2000;        // ms of zero samples
constexpr float kStepOnTime = 2000.0f; // ms above the empty load before the check
constexpr int kCheckFrames = 150;
constexpr double kEmptyLoad = 2.0;     // kg, also the least load of a working corner
constexpr double kMaximumLoad = 150.0; // kg, refused

const char kScreen[] = "Troubleshoot";
const char kMenuFont[] = "MenuFont";
const char kMusic[] = "music_menu";
const char kSuccessMark[] = "successMark";
const char kFailMark[] = "failMark";
// Both depths are added to the platform's near limit.
constexpr float kMarkDepth = 13.0f;
constexpr float kHintDepth = 2.0f;
const zt_vector2d kHintPosition{230.0f, 221.0f};
const zt_vector2d kHintSize{13.3f, 16.15f};
constexpr float kHintGap = 2.0f;
constexpr float kCornerLabelWidth = 50.0f;
constexpr float kMessageWidth = 192.0f;
constexpr float kMessageHeight = 60.4f;
constexpr float kMessageY = 190.0f;

HFScreen* screen() { return HFScreenManager::getinstance()->GetScreen(kScreen); }
float frameMilliseconds() { return float(zt_driver::gettimer()); }
const Color kWhite(255, 255, 255, 255);
} // namespace

TS::HSBalanceBoardTroubleshooting()
{
    // The static state outlives an object, so a new one must reset what an earlier one left.
    mUpdateLastStatus = IntroUpdate;
    mReUpdate = false;
    mSameStatusCounter = 0;
    mBatteryLevel = kFullBattery;
    mBatteryLevelTimer = 0;
    mPadStatus = 0;
    mControllerType = 0;
    mCurrentDisplayedMessage = TS_MSG_DEFAULT;
    mMessageLabel = nullptr;
    mAButtonSprite = nullptr;
    mAButtonLabel = nullptr;
    mRetryCounter = 0;
    mActionButton = false;
    for (HNPicture& picture : mCornerPicts)
        picture = HNPicture();
    ResetBalanceBoard();
    // Registered last, because connectCallback writes to the state reset above.
    host_pad_setconnectcallback(kChannel, connectCallback);
}

TS::~HSBalanceBoardTroubleshooting()
{
    // The widgets were handed to the screen, so they are forgotten here, not deleted.
    mMessageLabel = nullptr;
    mAButtonSprite = nullptr;
    mAButtonLabel = nullptr;
    HNBalanceBoard::SetCallback();
    HNBalanceBoard::ResetBalanceBoardButDontDisconnect();
}

// ---- The page's calls ----

void TS::Start()
{
    CreateSprites();
    CreateCornerLabels();
    ResetBalanceBoard();
    ShowAHint(0);
    mUpdateLastStatus = IntroUpdate;
    PrintMessage(TS_MSG_INTRO);
    HFCursor::getinstance()->SetEnabled(false);
    HFSoundManager::getinstance()->StopSound(kMusic);
}

void TS::Update()
{
    mSameStatusCounter++;
    // This comes first so that the step judges fresh values. A step chosen during this call first
    // runs in the next one.
    UpdateIndicators();
    mUpdateLastStatus();
    mReUpdate = false;
}

void TS::Render()
{
    // The corner marks were not added to the screen as widgets, so they are drawn here.
    for (HNPicture& picture : mCornerPicts)
        if (picture.GetSprite() != nullptr)
            picture.Render();
}

void TS::Stop()
{
    if (mMessageLabel != nullptr)
        mMessageLabel->SetVisible(0);
    for (int corner = 0; corner < 4; corner++) {
        mCornerPicts[corner].mVisible = false;
        ShowCornerLabel(corner, 0);
    }
    ShowAHint(0);
    ResetBalanceBoard();
    // EndUpdate does nothing, so updates after Stop advance no step.
    mUpdateLastStatus = EndUpdate;
    HFCursor::getinstance()->SetEnabled(true);
    HFSoundManager::getinstance()->PlaySound(kMusic, 1, 0, 1.0f, 1, nullptr, 0.0f);
}

// ---- Machine ----

void TS::SetNextStatus(StatusFunction next)
{
    // The press is used up even when the state stays the same.
    mActionButton = false;
    if (next == mUpdateLastStatus)
        return;
    // Steps that wait for A show the hint again in their own update.
    ShowAHint(0);
    mReUpdate = true;
    mUpdateLastStatus = next;
    mSameStatusCounter = 0;
}

void TS::UpdateIndicators()
{
    mActionButton = HFInput::getinstance()->GetButtonState(HFInput::WPAD_A) == HFInput::PRESSED && !mReUpdate;
    // During the intro text the probe result and battery keep their old values; polling starts
    // once another message is shown.
    if (mCurrentDisplayedMessage == TS_MSG_INTRO)
        return;
    mPadStatus = host_pad_probe(kChannel, &mControllerType);
    HNBalanceBoard::ReadBattery(IsConnected(), mBatteryLevel, mBatteryLevelTimer, kLowBatteryFrames);
}

// Clears the measurement but not the state, the message or the retry counter, so a retry keeps its
// count of time-outs.
void TS::ResetBalanceBoard()
{
    mOverWeightTimer = 0.0f;
    mTimer = 0.0f;
    mWaitForCallback = false;
    mSampleCount = 0;
    mZeroTimer = 0;
    mBalanceBoardData.Init();
    ClearZeroPoints();
}

void TS::ClearZeroPoints()
{
    for (double& zero : mZeroPoint)
        zero = 0.0;
}

bool TS::IsConnected() { return mPadStatus == 0 && mControllerType == HOST_PAD_BOARD; }

// Used from InitializingUpdate on, where a probe that merely answers busy must not end the check.
bool TS::IsConnectedOrBusy()
{
    return (mPadStatus == 0 || mPadStatus == kProbeBusy) && mControllerType == HOST_PAD_BOARD;
}

bool TS::IsLowBattery() { return mBatteryLevelTimer >= kLowBatteryFrames && mBatteryLevel == 0; }

// The message stays on show, as EndUpdate does not leave by itself. If the check has already
// ended, a further call just replaces the text.
void TS::EndWith(TSMessageList message)
{
    PrintMessage(message);
    SetNextStatus(EndUpdate);
}

// Call this once per update, as it adds the frame's time. SetNextStatus does not reset mTimer, so
// it must be zeroed before a timed step is entered. With 16 ms frames, 625 of them make exactly
// 10000, which is still within the limit; the 626th times out.
bool TS::ElapsedAndTimedOut()
{
    mTimer += frameMilliseconds();
    return mTimer > kTimeOut;
}

int TS::ReadWeights(double weight[4], double& total, bool& corrected)
{
    // The status is read first because the weights and the correction both use it. The result is
    // the read's own code: callers take 0 as good and 1 as a reason to return to StepOffUpdate.
    // The total counts only when corrected is true.
    host_pad_boardreadstatus(&g_status);
    const int read = host_pad_boardread(g_status, weight);
    corrected = host_pad_boardcorrect(weight[0] + weight[1] + weight[2] + weight[3], &total, g_status) == 0;
    return read;
}

// ---- States ----

void TS::IntroUpdate()
{
    mTimer = 0.0f;
    mRetryCounter = 0;
    ShowAHint(1);
    if (!mActionButton)
        return;
    // Start shows TS_MSG_INTRO, so the first press brings TS_MSG_FLAT and the second leaves the
    // intro.
    if (mCurrentDisplayedMessage == TS_MSG_DEFAULT)
        PrintMessage(TS_MSG_INTRO);
    else if (mCurrentDisplayedMessage == TS_MSG_INTRO)
        PrintMessage(TS_MSG_FLAT);
    else
        SetNextStatus(NotConnectedUpdate);
}

void TS::NotConnectedUpdate()
{
    // This step has no time limit; it waits until the board is registered and answers the probe.
    if (!host_pad_boardisregistered() || !IsConnected()) {
        PrintMessage(TS_MSG_POWER);
    } else if (IsLowBattery()) {
        EndWith(TS_MSG_BATTERY);
    } else {
        mTimer = 0.0f;
        SetNextStatus(StepOffUpdate);
    }
}

void TS::StepOffUpdate()
{
    ShowAHint(1);
    // A lost board is no error yet: the step ignores A and waits for the board to return.
    if (!IsConnected())
        return;
    if (IsLowBattery()) {
        EndWith(TS_MSG_BATTERY);
    } else if (mActionButton) {
        mTimer = 0.0f;
        SetNextStatus(InitializingUpdate);
    } else {
        PrintMessage(TS_MSG_STEP);
    }
}

void TS::InitializingUpdate()
{
    ShowAHint(0);
    if (!IsConnectedOrBusy()) {
        EndWith(TS_MSG_ERROR);
        return;
    }
    if (IsLowBattery()) {
        EndWith(TS_MSG_BATTERY);
        return;
    }
    if (ElapsedAndTimedOut()) {
        EndWith(TS_MSG_ERROR);
        return;
    }
    double weight[4];
    double total = 0.0;
    bool corrected = false;
    const int read = ReadWeights(weight, total, corrected);
    // Zeroing needs calibration status 1, a good read and a corrected total together. Until then
    // the step tries again each frame within its time limit, while a read code of 1 sends the user
    // back to step off and press A again.
    if (host_pad_boardcalibrationstatus() == 1 && read == 0 && corrected) {
        // The flag is set after the send: the completion never comes inside the call.
        host_pad_boardcommand(kCommandZeroSet, ZeroSetStart);
        mWaitForCallback = true;
        mTimer = 0.0f;
        SetNextStatus(SettingZerosUpdate);
    } else if (read == 1) {
        mTimer = 0.0f;
        SetNextStatus(StepOffUpdate);
    } else {
        PrintMessage(TS_MSG_DOWN);
    }
}

void TS::SettingZerosUpdate()
{
    PrintMessage(TS_MSG_DOWN);
    if (!IsConnectedOrBusy()) {
        EndWith(TS_MSG_ERROR);
        return;
    }
    if (IsLowBattery()) {
        EndWith(TS_MSG_BATTERY);
        return;
    }
    // This also bounds the wait for the zero-set command, should its completion not arrive.
    if (ElapsedAndTimedOut()) {
        EndWith(TS_MSG_ERROR);
        return;
    }
    // Samples must wait for the completion callback, which clears the sums.
    if (mWaitForCallback)
        return;
    if (mZeroTimer >= kZeroTime) {
        // Time and count grow together below, so a full timer means at least one sample and the
        // divisor is not zero. With 16 ms frames, 125 good reads fill the 2000 ms; presses adding
        // up to 12750 then give a zero point of 102.
        for (double& zero : mZeroPoint)
            zero /= double(mSampleCount);
        if (host_pad_boardsetzero(mZeroPoint) != 0) {
            EndWith(TS_MSG_ERROR);
            return;
        }
        mTimer = 0.0f;
        SetNextStatus(StepOnUpdate);
        return;
    }
    double weight[4];
    double total = 0.0;
    bool corrected = false;
    const int read = ReadWeights(weight, total, corrected);
    if (read == 0) {
        // The sums take the raw presses from the status that ReadWeights has just refreshed, not
        // the weights.
        for (int i = 0; i < 4; i++)
            mZeroPoint[i] += double(g_status.press[i]);
        mZeroTimer += zt_driver::gettimer();
        mSampleCount++;
    } else if (read == 1) {
        // The callbacks of the next zero-set command clear the sums and the timer but not this
        // count.
        mSampleCount = 0;
        mTimer = 0.0f;
        SetNextStatus(StepOffUpdate);
    }
}

void TS::StepOnUpdate()
{
    if (!IsConnectedOrBusy()) {
        EndWith(TS_MSG_ERROR);
        return;
    }
    if (IsLowBattery()) {
        EndWith(TS_MSG_BATTERY);
        return;
    }
    if (ElapsedAndTimedOut()) {
        mTimer = 0.0f;
        // The first two time-outs lead to a retry, the third ends the check.
        if (++mRetryCounter >= kRetries) {
            EndWith(TS_MSG_ERROR);
        } else {
            PrintMessage(TS_MSG_RETRY);
            SetNextStatus(RetryStandbyUpdate);
        }
        return;
    }
    PrintMessage(TS_MSG_ON_IT);
    if (host_pad_boardcalibrationstatus() == 0)
        return;
    double weight[4];
    double total = 0.0;
    bool corrected = false;
    ReadWeights(weight, total, corrected);
    if (!corrected || total <= kEmptyLoad)
        return;
    // Frames above 2 kg add up; a lighter frame adds nothing but does not restart the count. More
    // than 2000 ms must be gathered before mTimer runs out.
    mOverWeightTimer += frameMilliseconds();
    if (mOverWeightTimer <= kStepOnTime)
        return;
    // Only the load of the frame that completes this time is judged, not an earlier peak.
    if (total >= kMaximumLoad) {
        EndWith(TS_MSG_OVERLOAD);
        return;
    }
    mOverWeightTimer = 0.0f;
    mTimer = 0.0f;
    // CheckUpdate counts frames from here; the 2000 or more left by zeroing would end its wait at
    // once.
    mZeroTimer = 0;
    SetNextStatus(CheckUpdate);
}

void TS::RetryStandbyUpdate()
{
    ShowAHint(1);
    if (!mActionButton)
        return;
    // The averaging starts from nothing again. No new zero-set command is sent, and with
    // mWaitForCallback false the sampling begins in the next update.
    ResetBalanceBoard();
    SetNextStatus(SettingZerosUpdate);
}

// Counts frames in the zero timer; the verdict after 150 of them.
void TS::CheckUpdate()
{
    if (!IsConnectedOrBusy()) {
        EndWith(TS_MSG_ERROR);
        return;
    }
    if (IsLowBattery()) {
        EndWith(TS_MSG_BATTERY);
        return;
    }
    if (++mZeroTimer < kCheckFrames) {
        PrintMessage(TS_MSG_CHECK);
        return;
    }
    // The counter has passed its limit by now, so each later update tries again until the
    // calibration status changes.
    if (host_pad_boardcalibrationstatus() == 0)
        return;
    double total = 0.0;
    bool corrected = false;
    ReadWeights(mBalanceBoardData.mWeight, total, corrected);
    if (corrected && total >= kMaximumLoad) {
        EndWith(TS_MSG_OVERLOAD);
        return;
    }
    bool failed = false;
    // Each corner is judged alone, whatever the total: 20, 18, 1.5 and 19 kg put the fail mark on
    // corner 2 and end in TS_MSG_ERROR. Exactly 2 kg passes.
    for (int corner = 0; corner < 4; corner++) {
        const bool fails = mBalanceBoardData.mWeight[corner] < kEmptyLoad;
        failed = failed || fails;
        mCornerPicts[corner].SetSprite(fails ? kFailMark : kSuccessMark);
        mCornerPicts[corner].mVisible = true;
        ShowCornerLabel(corner, 1);
    }
    EndWith(failed ? TS_MSG_ERROR : TS_MSG_IS_OK);
}

void TS::EndUpdate() {}

// ---- Widgets ----

template <class W>
W* TS::AddToScreen(W* widget)
{
    // Takes over the widget. Without the screen it is deleted and null is returned, so the
    // caller's member stays null and a later call can create it again.
    HFScreen* page = screen();
    if (page == nullptr) {
        delete widget;
        return nullptr;
    }
    page->AddWidget(widget);
    return widget;
}

void TS::ShowAHint(int visible)
{
    if (mAButtonSprite != nullptr)
        mAButtonSprite->SetVisible(visible);
    if (mAButtonLabel != nullptr)
        mAButtonLabel->SetVisible(visible);
}

void TS::ShowCornerLabel(int corner, int visible)
{
    // The corner labels are not kept in members, so they are looked up by name; a missing screen
    // or label is passed over.
    HFScreen* page = screen();
    HFWidget* label = page != nullptr ? page->GetWidgetByName(zt_string(TS_CORNER[corner])) : nullptr;
    if (label != nullptr)
        label->SetVisible(visible);
}

void TS::PrintMessage(TSMessageList message)
{
    mCurrentDisplayedMessage = message;
    const unsigned short* text = HFSubTitle::getinstance()->GetUnicodeFromID(TS_MESSAGES[message]);
    // One label serves all messages: the first call creates it, later ones replace its text.
    if (mMessageLabel != nullptr) {
        mMessageLabel->SetVisible(1);
        mMessageLabel->SetText(text, 1, 0, -1.0f);
        return;
    }
    HFLabelDesc desc;
    desc.mName = "TroubleshootLbl";
    desc.mFontName = kMenuFont;
    desc.mColor = kWhite;
    desc.mText = text;
    desc.mFontSize = {7.0f, 10.0f};
    desc.mAlignment = 0;
    desc.mWrap = 1;
    auto* label = new HFLabel;
    label->Create(&desc);
    label->SetWidth(kMessageWidth);
    label->SetHeight(kMessageHeight);
    // Centres the label on x = 131: 131 - 96 = 35 is its left edge.
    label->SetX(3.0f + 128.0f - kMessageWidth / 2.0f);
    label->SetY(kMessageY);
    label->SetVisible(1);
    mMessageLabel = AddToScreen(label);
}

void TS::CreateSprites()
{
    for (int corner = 0; corner < 4; corner++) {
        HNPicture& picture = mCornerPicts[corner];
        // A picture with a sprite was set up by an earlier Start and is kept.
        if (picture.GetSprite() != nullptr)
            continue;
        picture.SetSprite(kSuccessMark);
        picture.SetZOrder(kMarkDepth + zt_driver::getznearlimit());
        picture.SetCenterPosition(TS_CORNER_POS[corner]);
        picture.mVisible = false;
        picture.SetAlpha(255);
    }
    if (mAButtonSprite == nullptr) {
        HFImageDesc desc;
        desc.mName = "AButton";
        desc.mSpriteName = "AButton";
        desc.mPosition = {kHintPosition.x, kHintPosition.y, kHintDepth + zt_driver::getznearlimit()};
        desc.mSize = kHintSize;
        auto* image = new HFImage;
        image->Create(&desc);
        mAButtonSprite = AddToScreen(image);
    }
    // The label is placed relative to the image, so it needs the image first.
    if (mAButtonLabel == nullptr && mAButtonSprite != nullptr) {
        HFLabelDesc desc;
        desc.mName = "NEXT";
        desc.mTextID = "TS_FORWA";
        desc.mFontName = "TITLEFONT";
        desc.mColor = kWhite;
        desc.mFontSize = {9.0f, 12.0f};
        desc.mAlignment = 1;
        auto* label = new HFLabel;
        label->Create(&desc);
        label->AdaptWidthAndHeight();
        mAButtonLabel = AddToScreen(label);
        // With the image at x 230, a label 40 wide starts at 230 - 40 - 2 = 188. Vertically the
        // two centres are aligned.
        mAButtonLabel->SetX(mAButtonSprite->GetX() - label->GetWidth() - kHintGap);
        mAButtonLabel->SetY(mAButtonSprite->GetY() + mAButtonSprite->GetHeight() / 2.0f - label->GetHeight() / 2.0f);
    }
    ShowAHint(0);
}

void TS::CreateCornerLabels()
{
    HFScreen* page = screen();
    if (page == nullptr)
        return;
    for (int corner = 0; corner < 4; corner++) {
        // Labels from an earlier Start are kept, so no name appears twice on the screen.
        if (page->GetWidgetByName(zt_string(TS_CORNER[corner])) != nullptr)
            continue;
        HFLabelDesc desc;
        desc.mName = TS_CORNER[corner];
        desc.mTextID = TS_CORNER[corner];
        desc.mFontName = kMenuFont;
        desc.mColor = kWhite;
        desc.mFontSize = {8.0f, 12.0f};
        desc.mAlignment = 1;
        auto* label = new HFLabel;
        label->Create(&desc);
        if (label->GetWidth() > kCornerLabelWidth)
            label->SetWidth(kCornerLabelWidth);
        const zt_vector2d at = TS_CORNER_POS[corner];
        // Labels stand outside their marks: corner 0 starts at 165 + 10 = 175, while corner 2 with
        // a width of 50 starts at 75 - 10 - 50 = 15 and so ends 10 left of its mark's centre.
        const bool right = corner < 2;
        label->SetX(right ? at.x + TS_CORNER_LBL_OFFSET.x : at.x - TS_CORNER_LBL_OFFSET.x - label->GetWidth());
        label->SetY(at.y + TS_CORNER_LBL_OFFSET.y);
        label->SetVisible(0);
        page->AddWidget(label);
    }
}

// ---- Library callbacks ----

void TS::connectCallback(int channel, int reason)
{
    if (reason != 0)
        return;
    uint32_t type = 0;
    host_pad_probe(channel, &type);
    if (type != HOST_PAD_BOARD) {
        host_pad_disconnect(channel);
    } else {
        // Set here as well, because UpdateIndicators does not probe during the intro text.
        mControllerType = HOST_PAD_BOARD;
        if (host_pad_boardsetupcalibration() == 0)
            EndWith(TS_MSG_ERROR);
    }
    host_pad_setextensioncallback(channel, extensionCallback);
}

void TS::extensionCallback(int channel, int type)
{
    if (HNBalanceBoard::IsIgnoredExtension(type))
        return;
    if (type == int(HOST_PAD_BOARD)) {
        host_pad_setpointer(channel, false);
        host_pad_boardcommand(kCommandStart, nullptr);
    } else {
        // Any other extension that is not ignored ends the check, whatever step it is in.
        EndWith(TS_MSG_ERROR);
    }
}

void TS::ZeroSetStart(int, int)
{
    host_pad_boardreadstatus(&g_status);
    // Without a usable temperature the command is sent once more. Its completion goes to
    // ZeroSetStartSecondChance, which does not test again, so there is one repeat at most;
    // SettingZerosUpdate keeps waiting meanwhile.
    if (g_status.temp == HOST_PAD_BOARDNOTEMPERATURE || g_status.temp == INT8_MIN) {
        host_pad_boardcommand(kCommandZeroSet, ZeroSetStartSecondChance);
        return;
    }
    HNBalanceBoard::WaitMilliTime(200);
    mTimer = 0.0f;
    mZeroTimer = 0;
    ClearZeroPoints();
    // Released last, since SettingZerosUpdate samples as soon as this drops and needs empty sums.
    // With mTimer zeroed, sampling gets the full time limit.
    mWaitForCallback = false;
}

void TS::ZeroSetStartSecondChance(int, int)
{
    HNBalanceBoard::WaitMilliTime(200);
    mZeroTimer = 0;
    ClearZeroPoints();
    mTimer = 0.0f;
    mWaitForCallback = false;
}
