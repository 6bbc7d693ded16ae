// The main menu's Balance Board check (screen "Troubleshoot"): asks for the board to be placed
// flat and switched on, takes its zero points, asks the player to stand on it and then shows on
// a drawing of the board which corner sensors carry weight, with a verdict. One state step a
// frame; every failure ends the check with a message and leaves the page open. While the page
// is open it takes channel 3 over from the board driver and gives it back when deleted.
#pragma once
#include "engine/core/zt_singleton.hpp"
#include "engine/render3d/zt_vector2d.hpp"
#include "game/framework/BalanceBoardData.hpp"
#include "game/framework/HFUtils.hpp"
#include "game/framework/HNPicture.hpp"

#include <cstdint>

class HFImage;
class HFLabel;
class HFWidget;

class HSBalanceBoardTroubleshooting : public zt_singleton<HSBalanceBoardTroubleshooting>, public HFObject
{
public:
    typedef void (*StatusFunction)();

    // The page's messages, by number, as text IDs in TS_MESSAGES.
    enum TSMessageList
    {
        TS_MSG_DEFAULT = 0,
        TS_MSG_TITLE = 1,
        TS_MSG_INTRO = 2,
        TS_MSG_FLAT = 3,
        TS_MSG_ON_IT = 4,
        TS_MSG_DOWN = 5,
        TS_MSG_CHECK = 6,
        TS_MSG_IS_OK = 7,
        TS_MSG_ERROR = 8,
        TS_MSG_RETRY = 9,
        TS_MSG_POWER = 10,
        TS_MSG_OVERLOAD = 11,
        TS_MSG_BATTERY = 12,
        TS_MSG_STEP = 13
    };
    static const char* const TS_MESSAGES[14];
    // Text ID and widget name of each corner label, in sensor order.
    static const char* const TS_CORNER[4];
    // Centres of the corner marks in GUI units, and the offset of their labels.
    static const zt_vector2d TS_CORNER_POS[4];
    static const zt_vector2d TS_CORNER_LBL_OFFSET;

    // Clears the board data and the zero points and takes channel 3's connect callback.
    HSBalanceBoardTroubleshooting();
    // Forgets its widgets (the screen owns them) and hands channel 3 back to the board driver.
    ~HSBalanceBoardTroubleshooting() override;
    HSBalanceBoardTroubleshooting(const HSBalanceBoardTroubleshooting&) = delete;
    HSBalanceBoardTroubleshooting& operator=(const HSBalanceBoardTroubleshooting&) = delete;

    // The player opens the page: marks and labels made, the intro, the pointer off, the menu
    // music stopped.
    static void Start();
    // Every frame while the page is shown: one state step.
    static void Update();
    // Draws the corner marks.
    static void Render();
    // The player leaves the page: everything hidden, the check ended, pointer and music back.
    static void Stop();

    static void connectCallback(int channel, int reason);
    static void extensionCallback(int channel, int type);
    static void ZeroSetStart(int channel, int result);
    static void ZeroSetStartSecondChance(int channel, int result);

    // The states.
    static void IntroUpdate();
    static void NotConnectedUpdate();
    static void StepOffUpdate();
    static void InitializingUpdate();
    static void SettingZerosUpdate();
    static void StepOnUpdate();
    static void RetryStandbyUpdate();
    static void CheckUpdate();
    static void EndUpdate();

    static TSMessageList GetCurrentMessage() { return mCurrentDisplayedMessage; }

    static StatusFunction mUpdateLastStatus;
    static bool mReUpdate;
    static int mSameStatusCounter;
    static uint8_t mBatteryLevel;
    static int mBatteryLevelTimer;
    static int mPadStatus;
    static uint32_t mControllerType;
    static BalanceBoardData mBalanceBoardData;
    static TSMessageList mCurrentDisplayedMessage;
    static double mZeroPoint[4];
    static int mZeroTimer;
    static int mSampleCount;
    static bool mWaitForCallback;
    static HFLabel* mMessageLabel;  // owned by the screen
    static float mTimer;
    static float mOverWeightTimer;
    static HNPicture mCornerPicts[4];
    static HFImage* mAButtonSprite; // owned by the screen
    static HFLabel* mAButtonLabel;  // owned by the screen
    static int mRetryCounter;
    static bool mActionButton;

private:
    static void SetNextStatus(StatusFunction next);
    static void UpdateIndicators();
    static void ResetBalanceBoard();
    static void ClearZeroPoints();
    static bool IsConnected();
    static bool IsConnectedOrBusy();
    static bool IsLowBattery();
    // The message, then the end of the check.
    static void EndWith(TSMessageList message);
    // Adds the frame's duration to the step's time; true above 10 s.
    static bool ElapsedAndTimedOut();
    // Reads the board: the calibration library's answer, the weights and their corrected total
    // (false when the correction fails).
    static int ReadWeights(double weight[4], double& total, bool& corrected);
    static void ShowAHint(int visible);
    static void PrintMessage(TSMessageList message);
    static void CreateSprites();
    static void CreateCornerLabels();
    static void ShowCornerLabel(int corner, int visible);
    // Adds the widget to the page's screen; without the screen the widget is deleted (null).
    template <class W>
    static W* AddToScreen(W* widget);
};
