// The Balance Board's state machine on the controller stand-in: the set-up walk, the load
// limits, stepping off, the error message's A and B, hula-hoop turns, the exit and the message
// label.
#include "game/framework/HNBalanceBoard.hpp"

#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_sysfield.hpp"
#include "engine/platform/wii/host/host_os.hpp"
#include "engine/platform/wii/host/host_pad.hpp"
#include "engine/platform/wii/host/host_vi.hpp"
#include "game/framework/HFCursor.hpp"
#include "game/framework/HFFont.hpp"
#include "game/framework/HFInput.hpp"
#include "game/framework/HFLabel.hpp"
#include "game/framework/HFSoundManager.hpp"
#include "game/framework/HFSpriteSetManager.hpp"
#include "game/framework/HFSubTitle.hpp"
#include "tests/framework/zt_fonttest.hpp"
#include "tests/framework/zt_inputtest.hpp"

#include <string>
#include <vector>

namespace {

constexpr float kFrame = 20.0f; // ms

int g_turns = 0;
void onturn(void* data) { g_turns += *static_cast<int*>(data); }

class BalanceBoardTest : public ZtInputTest
{
protected:
    void SetUp() override
    {
        ZtInputTest::SetUp();
        g_turns = 0;
        zt_sys::forcetimer(kFrame);
        app->mUseBalanceBoard = 1;
        HNBalanceBoard::create();
    }
    void TearDown() override
    {
        HNBalanceBoard::release();
        HFCursor::release();
        HFSpriteSetManager::release();
        HFInput::release();
        zt_singleton<HFSoundManager>::release();
        zt_singleton<HFSubTitle>::release();
        zt_singleton<HFFont>::release();
        zt_sys::forcetimer(0.0f);
        ZtInputTest::TearDown();
    }

    // The first half of a frame: the remote read and polled, the board's step.
    static void update()
    {
        frame();
        HNBalanceBoard::Update();
    }
    // Whole frames: the board's step, then the retrace that ends the frame.
    static void step(int frames = 1)
    {
        for (int i = 0; i < frames; i++) {
            update();
            host_vi_waitforretrace();
        }
    }
    static void weights(float w0, float w1, float w2, float w3)
    {
        const std::string line = "board weight " + std::to_string(w0) + " " + std::to_string(w1) + " " +
                                 std::to_string(w2) + " " + std::to_string(w3);
        remote({line.c_str()});
    }
    static void load(float kg) { weights(kg / 4, kg / 4, kg / 4, kg / 4); }
    // A button pressed for one frame and let go (the remote reads it released two frames
    // later: the engine's button state counts as down in the frame of its release).
    static void click(const char* button)
    {
        remote({(std::string("remote0 press ") + button).c_str()});
        step();
        remote({(std::string("remote0 release ") + button).c_str()});
    }
    static BalanceBoardMessage message() { return HNBalanceBoard::GetCurrentBalanceBoardMessage(); }
    static bool in(HNBalanceBoard::StatusFunction state) { return HNBalanceBoard::mUpdateLastStatus == state; }

    // From a gameplay's start to the player asked to step on: board on, A, zero setting.
    void setup(bool hulahoop = false)
    {
        static int turn = 1;
        if (hulahoop)
            HNBalanceBoard::StartHulaHooping(onturn, &turn);
        else
            HNBalanceBoard::StartBalancing();
        remote({"board connect"});
        step(2);
        ASSERT_TRUE(in(HNBalanceBoard::StepOffEnterUpdate));
        click("a");
        ASSERT_TRUE(in(HNBalanceBoard::SettingZerosUpdate));
        // The completion of the zero-set command at the retrace, then 2 s of samples.
        step(int(2000 / kFrame) + 1);
        ASSERT_TRUE(in(HNBalanceBoard::StepOnUpdate));
    }
    // Frames on the board until the step-on wait is over (more than 2 s above 2 kg).
    void stepon(float kg)
    {
        load(kg);
        step(int(2000 / kFrame) + 1);
    }
};

TEST_F(BalanceBoardTest, SetUpWalksThePlayerFromTurningOnToPlaying)
{
    HNBalanceBoard::StartBalancing();
    EXPECT_TRUE(HNBalanceBoard::IsActive());
    step();
    EXPECT_EQ(message(), BB_MESSAGE_TURN_ON);
    EXPECT_EQ(app->mIsHardPaused, 1);
    EXPECT_EQ(app->mGameSpeed, 0.0f);
    EXPECT_EQ(HFCursor::getinstance()->IsVisible(), 0);

    // The board's connection is reported at the retrace; the board is calibrated then.
    remote({"board connect"});
    step(2);
    EXPECT_EQ(message(), BB_MESSAGE_STEP_OFF);
    EXPECT_EQ(host_pad_boardcalibrationstatus(), 1);

    // A slight load while the zeros are taken is taken off every later reading. The zero-set
    // command completes at the retrace.
    weights(0.3f, 0.2f, 0.1f, 0.0f);
    remote({"remote0 press a"});
    update();
    EXPECT_TRUE(in(HNBalanceBoard::SettingZerosUpdate));
    EXPECT_EQ(message(), BB_MESSAGE_INIT);
    EXPECT_TRUE(HNBalanceBoard::mWaitForCallback);
    host_vi_waitforretrace();
    EXPECT_FALSE(HNBalanceBoard::mWaitForCallback);
    remote({"remote0 release a"});
    step(int(2000 / kFrame));
    EXPECT_TRUE(in(HNBalanceBoard::SettingZerosUpdate));
    EXPECT_EQ(HNBalanceBoard::mSampleCount, int(2000 / kFrame));
    step();
    EXPECT_TRUE(in(HNBalanceBoard::StepOnUpdate));

    // 60 kg: after 2000 ms of readings above 2.0 kg the game goes on in that frame.
    weights(15.3f, 15.2f, 15.1f, 15.0f);
    step(int(2000 / kFrame));
    EXPECT_EQ(message(), BB_MESSAGE_STEP_ON);
    EXPECT_FALSE(HNBalanceBoard::IsBalancing());
    step();
    EXPECT_TRUE(HNBalanceBoard::IsBalancing());
    EXPECT_EQ(message(), BB_MESSAGE_NONE);
    EXPECT_EQ(app->mIsHardPaused, 0);
    EXPECT_EQ(app->mGameSpeed, 1.0f);
    EXPECT_EQ(HFCursor::getinstance()->IsVisible(), 0); // balancing goes on without the pointer
    EXPECT_FALSE(HNBalanceBoard::mSoundPaused);
    for (double w : HNBalanceBoard::mBalanceBoardData.mWeight)
        EXPECT_NEAR(w, 15.0, 1e-6);
    EXPECT_NEAR(HNBalanceBoard::mBalanceBoardData.mTotal, 60.0, 1e-6);
}

// The load limits of stepping on: above 2.0 kg counts, up to 150.0 kg plays, more shows the
// over-weight message once; that message puts the set-up time-out 10 s later, once.
TEST_F(BalanceBoardTest, LoadLimitsOfSteppingOn)
{
    struct
    {
        float kg;
        bool plays;
        BalanceBoardMessage shown;
        int timeoutframe; // frames in the step-on state until the error (0: none)
    } const cases[] = {
        {60.0f, true, BB_MESSAGE_NONE, 0},        {150.0f, true, BB_MESSAGE_NONE, 0},
        {2.1f, true, BB_MESSAGE_NONE, 0},         {160.0f, false, BB_MESSAGE_OVERLOAD, 1001},
        {150.5f, false, BB_MESSAGE_OVERLOAD, 1001}, {2.0f, false, BB_MESSAGE_STEP_ON, 501},
        {0.0f, false, BB_MESSAGE_STEP_ON, 501},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kg);
        HNBalanceBoard::release();
        host_pad_init();
        HNBalanceBoard::create();
        setup();
        stepon(c.kg);
        EXPECT_EQ(HNBalanceBoard::IsBalancing(), c.plays);
        EXPECT_EQ(message(), c.shown);
        if (c.timeoutframe == 0)
            continue;
        // The state's first step came in the frame of the zero setting's end.
        step(c.timeoutframe - int(2000 / kFrame) - 3);
        EXPECT_EQ(message(), c.shown);
        EXPECT_TRUE(host_pad_getboard().connected);
        step();
        EXPECT_EQ(message(), BB_MESSAGE_ERROR);
        EXPECT_TRUE(in(HNBalanceBoard::ManageError));
        EXPECT_FALSE(host_pad_getboard().connected); // the reset disconnects the board
    }
}

// Stepping off returns to the step-on message at once, unless the battery reads 0.
TEST_F(BalanceBoardTest, SteppingOffWhileBalancing)
{
    for (int battery : {1, 0}) {
        SCOPED_TRACE(battery);
        HNBalanceBoard::release();
        host_pad_init();
        HNBalanceBoard::create();
        setup();
        stepon(60.0f);
        ASSERT_TRUE(HNBalanceBoard::IsBalancing());
        remote({battery == 1 ? "board battery 1" : "board battery 0"});
        load(1.5f);
        step();
        EXPECT_EQ(HNBalanceBoard::IsBalancing(), battery == 0);
        EXPECT_EQ(message(), battery == 0 ? BB_MESSAGE_NONE : BB_MESSAGE_STEP_ON);
        EXPECT_EQ(app->mIsHardPaused, battery == 0 ? 0 : 1);
    }
}

TEST_F(BalanceBoardTest, LowBatteryWaitsForTheBatteriesAndStartsAgain)
{
    setup();
    remote({"board battery 0"});
    step(59);
    EXPECT_EQ(message(), BB_MESSAGE_STEP_ON);
    step();
    EXPECT_TRUE(in(HNBalanceBoard::LowBatteryUpdate));
    EXPECT_EQ(message(), BB_MESSAGE_BATTERY);
    step(100);
    EXPECT_EQ(message(), BB_MESSAGE_BATTERY);
    remote({"board battery 3"});
    step();
    EXPECT_TRUE(in(HNBalanceBoard::SettingZerosUpdate));
}

// B on the error message gives up the board, A tries again; both at once do nothing.
TEST_F(BalanceBoardTest, ErrorMessageAnswersAAndB)
{
    struct
    {
        std::vector<const char*> buttons;
        bool active;
        unsigned char option;
        BalanceBoardMessage shown; // the frame after the release
    } const cases[] = {
        {{"b"}, false, 0, BB_MESSAGE_ERROR}, // printed before B was seen
        {{"a"}, true, 1, BB_MESSAGE_TURN_ON},
        {{"a", "b"}, true, 1, BB_MESSAGE_ERROR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.buttons.size() == 2 ? "both" : c.buttons[0]);
        HNBalanceBoard::release();
        host_pad_init();
        HNBalanceBoard::create();
        app->mUseBalanceBoard = 1;
        HNBalanceBoard::StartBalancing();
        // No board turned on for 10 s.
        step(501);
        ASSERT_EQ(message(), BB_MESSAGE_ERROR);
        ASSERT_TRUE(HNBalanceBoard::mWaitingOnAButton);
        for (const char* button : c.buttons)
            remote({(std::string("remote0 press ") + button).c_str()});
        step();
        for (const char* button : c.buttons)
            remote({(std::string("remote0 release ") + button).c_str()});
        step(2);
        EXPECT_EQ(HNBalanceBoard::IsActive(), c.active);
        EXPECT_EQ(app->mUseBalanceBoard, c.option);
        EXPECT_EQ(message(), c.shown);
        if (!c.active) {
            EXPECT_TRUE(in(HNBalanceBoard::NotConnectedUpdate));
            EXPECT_EQ(app->mIsHardPaused, 0);
            step();
            EXPECT_EQ(message(), BB_MESSAGE_NONE);
        }
    }
}

// A board loaded while it gets ready sends the player back to stepping off.
TEST_F(BalanceBoardTest, LoadedBoardDuringTheSetUpAsksToStepOff)
{
    HNBalanceBoard::StartBalancing();
    remote({"board connect"});
    step(2);
    load(20.0f);
    click("a");
    EXPECT_TRUE(in(HNBalanceBoard::StepOffEnterUpdate));
    EXPECT_EQ(message(), BB_MESSAGE_STEP_OFF);
    EXPECT_FALSE(HNBalanceBoard::mWaitForCallback);

    load(0.0f);
    step(2);
    click("a");
    ASSERT_TRUE(in(HNBalanceBoard::SettingZerosUpdate));
    step(10);
    load(20.0f);
    step();
    EXPECT_TRUE(in(HNBalanceBoard::StepOffEnterUpdate));
    EXPECT_EQ(HNBalanceBoard::mSampleCount, 0);
}

// Without a temperature reading at its completion the zero-set command is sent a second time.
TEST_F(BalanceBoardTest, ZeroSetIsSentAgainWithoutATemperature)
{
    HNBalanceBoard::StartBalancing();
    remote({"board connect"});
    step(2);
    remote({"remote0 press a"});
    update();
    ASSERT_TRUE(in(HNBalanceBoard::SettingZerosUpdate));
    host_pad_getboard().temperature = HOST_PAD_BOARDNOTEMPERATURE;
    const uint64_t before = host_os_gettime();
    host_vi_waitforretrace();
    EXPECT_TRUE(HNBalanceBoard::mWaitForCallback);
    EXPECT_LT(host_os_gettime() - before, 200 * HOST_OS_TICKSPERMILLISECOND);
    host_pad_getboard().temperature = 25;
    step();
    EXPECT_FALSE(HNBalanceBoard::mWaitForCallback);
    // The second completion's busy wait of 200 ms passed on the console's clock.
    EXPECT_GE(host_os_gettime() - before, 200 * HOST_OS_TICKSPERMILLISECOND);
    EXPECT_EQ(HNBalanceBoard::mSampleCount, 0);
}

// The heavier half (a share above 0.6) switching front-back-front is one turn.
TEST_F(BalanceBoardTest, HulaHoopCountsOneTurnPerCycle)
{
    struct
    {
        std::vector<int> halves; // 0 front, 1 back, 2 even
        int turns;
    } const cases[] = {
        {{0, 1, 0}, 1},
        {{0, 1}, 0},
        {{0, 2, 1, 2, 0}, 1},
        {{1, 0, 1, 0, 1}, 2},
        {{0, 0, 2, 0}, 0},
    };
    for (const auto& c : cases) {
        HNBalanceBoard::release();
        host_pad_init();
        HNBalanceBoard::create();
        g_turns = 0;
        setup(true);
        weights(20.0f, 10.0f, 20.0f, 10.0f); // front, as the machine starts
        step(int(2000 / kFrame) + 1);
        ASSERT_TRUE(HNBalanceBoard::IsHulaHooping());
        EXPECT_EQ(HFCursor::getinstance()->IsVisible(), 1);
        for (int half : c.halves) {
            if (half == 0)
                weights(20.0f, 5.0f, 20.0f, 5.0f);
            else if (half == 1)
                weights(5.0f, 20.0f, 5.0f, 20.0f);
            else
                weights(10.0f, 10.0f, 10.0f, 10.0f);
            step();
        }
        EXPECT_EQ(g_turns, c.turns) << c.halves.size();
    }
}

TEST_F(BalanceBoardTest, LeftRightRatioOnlyWhileBalancing)
{
    float left = 0.0f, right = 0.0f;
    HNBalanceBoard::GetLeftRightRatio(left, right);
    EXPECT_EQ(left, 0.5f);
    EXPECT_EQ(right, 0.5f);
    setup();
    weights(10.0f, 10.0f, 30.0f, 10.0f);
    step(int(2000 / kFrame));
    HNBalanceBoard::GetLeftRightRatio(left, right);
    EXPECT_EQ(left, 0.5f);
    step();
    HNBalanceBoard::GetLeftRightRatio(left, right);
    EXPECT_FLOAT_EQ(left, 40.0f / 60.0f);
    EXPECT_FLOAT_EQ(right, 20.0f / 60.0f);
}

TEST_F(BalanceBoardTest, ExitWaitsForAnEmptyBoardAndA)
{
    setup();
    stepon(60.0f);
    HNBalanceBoard::ProcceedExit();
    click("a");
    EXPECT_EQ(message(), BB_MESSAGE_STEP_OFF);
    EXPECT_TRUE(HNBalanceBoard::IsActive());
    load(0.0f);
    step(2);
    EXPECT_EQ(message(), BB_MESSAGE_STEP_OFF);
    click("a");
    EXPECT_FALSE(HNBalanceBoard::IsActive());
    // The initial state ran in the same frame: the hard pause is over, the board stays on.
    EXPECT_TRUE(in(HNBalanceBoard::NotConnectedUpdate));
    EXPECT_EQ(app->mIsHardPaused, 0);
    EXPECT_TRUE(host_pad_getboard().connected);
}

TEST_F(BalanceBoardTest, PlayersPauseStopsTheMachine)
{
    HNBalanceBoard::StartBalancing();
    app->mIsSoftPaused = 1;
    step(600);
    EXPECT_EQ(message(), BB_MESSAGE_NONE);
    EXPECT_TRUE(in(HNBalanceBoard::InitialStatusUpdate));
    app->mIsSoftPaused = 0;
    step();
    EXPECT_EQ(message(), BB_MESSAGE_TURN_ON);
}

} // namespace

namespace {

// The message label, with the fonts of a level.
class BalanceBoardMessageTest : public ZtFontTest
{
protected:
    void SetUp() override
    {
        ZtFontTest::SetUp();
        zt_singleton<HFFont>::create()->InsertFont("MenuFont");
        HNBalanceBoard::create();
    }
    void TearDown() override
    {
        HNBalanceBoard::release();
        HFCursor::release();
        HFSpriteSetManager::release();
        zt_singleton<HFSoundManager>::release();
        zt_singleton<HFSubTitle>::release();
        ZtFontTest::TearDown();
    }
};

// The first message makes the label, centred 10 units above the middle of the screen; later
// messages change only its text. Only a message printed this frame is drawn.
TEST_F(BalanceBoardMessageTest, LabelShowsTheMessageOfTheFrame)
{
    HNBalanceBoard::StartBalancing();
    HNBalanceBoard::Update();
    ASSERT_EQ(HNBalanceBoard::GetCurrentBalanceBoardMessage(), BB_MESSAGE_TURN_ON);
    HFLabel* label = HNBalanceBoard::mMessageLabel;
    ASSERT_NE(label, nullptr);
    HFSubTitle* texts = zt_singleton<HFSubTitle>::getinstance();
    EXPECT_EQ(label->GetText(), texts->GetUnicodeFromID("BB_TURNO"));
    EXPECT_STREQ(label->GetName(), "BB_MEssage");
    EXPECT_STREQ(label->GetFontName(), "MenuFont");
    EXPECT_EQ(label->GetCurrentCharSize().x, 14.0f);
    EXPECT_EQ(label->GetCurrentCharSize().y, 16.0f);
    const float height = HFFont::getinstance()->GetHeightText(zt_string("MenuFont"), label->GetText(), 250);
    EXPECT_GT(height, 16.0f); // the text wraps at 250 units
    EXPECT_EQ(label->GetWidth(), 250.0f);
    EXPECT_EQ(label->GetHeight(), height);
    EXPECT_EQ(label->GetX(), 3.0f);
    EXPECT_EQ(label->GetY(), 128.0f - height / 2.0f - 10.0f);
    forgetglyphs();
    HNBalanceBoard::Render();
    EXPECT_NE(lastglyphx(), -1.0f);

    // The board is there but not calibrated: the step-on message, in the same place.
    host_pad_getboard().connected = true;
    HNBalanceBoard::mUpdateLastStatus = HNBalanceBoard::StepOnUpdate;
    HNBalanceBoard::Update();
    ASSERT_EQ(HNBalanceBoard::GetCurrentBalanceBoardMessage(), BB_MESSAGE_STEP_ON);
    EXPECT_EQ(HNBalanceBoard::mMessageLabel, label);
    EXPECT_EQ(label->GetText(), texts->GetUnicodeFromID("BB_STEPO"));
    EXPECT_EQ(label->GetY(), 128.0f - height / 2.0f - 10.0f);
    EXPECT_EQ(label->IsVisible(), 1);

    app->mIsSoftPaused = 1;
    HNBalanceBoard::Update();
    EXPECT_EQ(HNBalanceBoard::GetCurrentBalanceBoardMessage(), BB_MESSAGE_NONE);
    forgetglyphs();
    HNBalanceBoard::Render();
    EXPECT_EQ(lastglyphx(), -1.0f);
    app->mIsSoftPaused = 0;
}

} // namespace
