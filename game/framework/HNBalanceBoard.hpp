// The Balance Board driver of the balance and spin gameplays. The board is the controller on
// channel 3, read directly through the controller library and its calibration library. Once a
// gameplay starts it (balancing, or hula-hooping with a turn callback), a state machine stepped
// once a frame walks the player through the set-up (turn the board on, step off, press A, zero
// setting, step on), reads the board while the player plays, and falls back to the right step
// when the board is lost, its batteries run low or the player steps off. While the player must
// act, the game is in hard pause and a message is shown; the error message offers A to try again
// and B to give up, which also turns the game's Balance Board option off.
//
// All state is class-wide: the library's connect, extension and command callbacks change it
// outside the frame step.
#pragma once
#include "engine/core/zt_singleton.hpp"
#include "game/framework/BalanceBoardData.hpp"
#include "game/framework/HFUtils.hpp"

#include <cstdint>

class HFLabel;

// The messages of the board, each a text ID of the text table (BB_MESSAGE_NONE has none).
enum BalanceBoardMessage
{
    BB_MESSAGE_TURN_ON = 0,   // "BB_TURNO": no board connected
    BB_MESSAGE_INIT = 1,      // "BB_INIT": initialising and zero setting
    BB_MESSAGE_STEP_ON = 2,   // "BB_STEPO": waiting for the player to step on
    BB_MESSAGE_BATTERY = 3,   // "WBCM__02": batteries low
    BB_MESSAGE_SYNCH = 4,     // "BB_SYNCH": no state shows it
    BB_MESSAGE_ERROR = 5,     // "BB_ERROR": A tries again, B gives up
    BB_MESSAGE_OVERLOAD = 6,  // "WBCM__01": load over the allowed range
    BB_MESSAGE_STEP_OFF = 7,  // "TS_STEP_": step off the board and press A
    BB_MESSAGE_NONE = 8
};

class HNBalanceBoard : public zt_singleton<HNBalanceBoard>, public HFObject
{
public:
    // A state of the machine, run once or more per frame by Update.
    typedef void (*StatusFunction)();
    // The hula-hoop turn callback, given the user data of StartHulaHooping.
    typedef void (*HulaHoopCallback)(void* data);

    enum User
    {
        USER_BALANCING = 0,
        USER_HULAHOOPING = 1,
        USER_NONE = 2
    };

    // Clears the board data and the zero points, registers the connect callback of channel 3
    // and starts from InitialStatusUpdate.
    HNBalanceBoard();
    // Deletes the message label.
    ~HNBalanceBoard() override;
    HNBalanceBoard(const HNBalanceBoard&) = delete;
    HNBalanceBoard& operator=(const HNBalanceBoard&) = delete;

    // The gameplays' starts: all sounds paused, the machine from InitialStatusUpdate.
    static void StartBalancing();
    static void StartHulaHooping(HulaHoopCallback callback, void* data);
    // End of a gameplay: the player steps off and presses A.
    static void ProcceedExit();
    // Every frame: the displayed message is cleared, then, while active and not in the player's
    // pause, the machine runs until a step changes no state.
    static void Update();
    // Draws the message printed this frame.
    static void Render();
    // Shares of the weight on the left and right feet while balancing, else 0.5 each.
    static void GetLeftRightRatio(float& left, float& right);
    // Clears the set-up and the readings and leaves the hard pause; the state and the connection
    // stay.
    static void ResetBalanceBoardButDontDisconnect();
    // Takes channel 3 back (after the troubleshooting page) and starts from InitialStatusUpdate.
    static void SetCallback();

    static BalanceBoardMessage GetCurrentBalanceBoardMessage() { return mCurrentDisplayedMessage; }
    static bool IsActive() { return mIsActive; }
    // A board answers on channel 3, or the channel is busy with one.
    static bool IsConnectedOrBusy();
    // Switches the board's use on or off (the pause menus switch it off when leaving a game).
    static void SetActive(bool active) { mIsActive = active; }
    static bool IsBalancing() { return mUpdateLastStatus == BalancingUpdate; }
    static bool IsHulaHooping() { return mUpdateLastStatus == HulaHoopingUpdate; }

    // The library's callbacks: connect (channel, reason), extension (channel, device type), and
    // the completions of the zero-set command (channel, result).
    static void connectCallback(int channel, int reason);
    static void extensionCallback(int channel, int type);
    static void ZeroSetStart(int channel, int result);
    static void ZeroSetStartSecondChance(int channel, int result);
    // Extension types that say nothing about the board: no device, the remote's own extensions
    // and the library's transitional types.
    static bool IsIgnoredExtension(int type);
    // Busy-waits on the console's clock.
    static void WaitMilliTime(int milliseconds);
    // The battery level of a connected board (full without one) and the frames in a row it has
    // read empty, counted up to limit.
    static void ReadBattery(bool connected, uint8_t& level, int& emptyFrames, int limit);

    // The states.
    static void InitialStatusUpdate();
    static void NotConnectedUpdate();
    static void StepOffEnterUpdate();
    static void InitializingUpdate();
    static void SettingZerosUpdate();
    static void StepOnUpdate();
    static void BalancingUpdate();
    static void HulaHoopingUpdate();
    static void LowBatteryUpdate();
    static void ManageError();
    static void StepOffExitUpdate();
    // Also a state: the one step that the B of the error message leads to.
    static void ResetBalanceBoard();

    static StatusFunction mUpdateLastStatus;
    static bool mReUpdate;
    static int mSameStatusCounter;
    static uint8_t mBatteryLevel;
    static int mBatteryLevelTimer;
    static float mOverWeightTimer;
    static uint32_t mControllerType;
    static BalanceBoardData mBalanceBoardData;
    static HulaHoopCallback mHulaHoopCallback;
    static BalanceBoardMessage mCurrentDisplayedMessage;
    static double mZeroPoint[4];
    static int mZeroTimer;
    static int mSampleCount;
    static bool mWaitForCallback;
    static bool mIsActive;
    static HFLabel* mMessageLabel; // owned
    static float mTimer;
    static int mCurrentUser;
    static int mHulaHoopSensorCounter;
    static int mCurrentHeaviestHulaHoopPos;
    static void* mGameplay;
    static int mCursorWasVisibityBeforeError;
    static bool mSoundPaused;
    static bool mWaitingOnAButton;
    static bool mMsgNeedDelayTriggered;
    static bool mIsReupdating;

private:
    static void SetNextStatus(StatusFunction next);
    static void UpdateIndicators();
    static bool IsLowBattery();
    static void ResetAndError();
    static void ClearSetUp();
    static void ClearZeroPoints();
    static void DisconnectBalanceBoard();
    static void StopUsingBalanceBoard();
    static void Start(int user, int cursorVisibility);
    // Adds the frame's duration to the state's time; true on the time-out.
    static bool ElapsedAndTimedOut();
    // Reads the four weights into the array; answers the calibration library's read.
    static int ReadWeights(double weight[4]);
    // The total of the weights, temperature-corrected; false when the correction fails.
    static bool CorrectedTotal(const double weight[4], double& total);
    static void PlayingUpdate();
    static void TurnCounter();
    static void PrintMessage(BalanceBoardMessage message);
    // The label of the first message: centred on the GUI's screen, 250 units wide.
    static void CreateMessageLabel(const unsigned short* text);
    static void ManageInput(BalanceBoardMessage message);
    static void SetPointerVisible(int visible);
    static void ResumeSounds();
};
