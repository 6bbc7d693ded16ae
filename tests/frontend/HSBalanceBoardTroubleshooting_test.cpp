// The Balance Board check page on the controller stand-in: the walk from the intro to the
// verdict, the corners that carry no weight, the retries of the step-on wait, the refused load
// and a page that waits for a board without end.
#include "game/frontend/HSBalanceBoardTroubleshooting.hpp"

#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_sysfield.hpp"
#include "engine/platform/wii/host/host_pad.hpp"
#include "engine/platform/wii/host/host_vi.hpp"
#include "game/framework/HFFont.hpp"
#include "game/framework/HFImage.hpp"
#include "game/framework/HFLabel.hpp"
#include "game/framework/HFSoundManager.hpp"
#include "game/framework/HFSpriteSetManager.hpp"
#include "game/framework/HFSubTitle.hpp"
#include "game/framework/HNBalanceBoard.hpp"
#include "tests/framework/zt_screentest.hpp"

#include <array>
#include <string>

namespace {

using TS = HSBalanceBoardTroubleshooting;
constexpr float kFrame = 20.0f; // ms

std::string line(const std::string& key, const std::string& value)
{
    return "\"" + key + "\", \"" + value + "\", \"\"\n";
}

class TroubleshootingTest : public ZtScreenTest
{
protected:
    void SetUp() override
    {
        ZtScreenTest::SetUp();
        zt_sys::forcetimer(kFrame);
        disc.write("marks.cfg", line("SpriteCount", "3") + line("TextureSize", "256") + line("TextureName", "tex") +
                                    line("SpriteName0", "successMark") + line("Sprite0", "0,0,16,16") +
                                    line("SpriteName1", "failMark") + line("Sprite1", "16,0,16,16") +
                                    line("SpriteName2", "AButton") + line("Sprite2", "32,0,16,16"));
        ASSERT_NE(HFSpriteSetManager::getinstance()->LoadSpriteSet("marks.cfg", nullptr), nullptr);
        page = new HFScreen;
        HFScreenDesc desc;
        desc.mName = "Troubleshoot";
        page->Create(&desc);
        TS::create();
        TS::Start();
    }
    void TearDown() override
    {
        TS::release();
        HNBalanceBoard::release();
        zt_singleton<HFSoundManager>::release();
        zt_singleton<HFSubTitle>::release();
        zt_singleton<HFFont>::release();
        zt_sys::forcetimer(0.0f);
        ZtScreenTest::TearDown();
    }

    // Frames of the menu: input polled, the page's step, the retrace.
    static void step(int frames = 1)
    {
        for (int i = 0; i < frames; i++) {
            zt_lowdriver::readjoystick();
            HFInput::getinstance()->Update();
            TS::Update();
            host_vi_waitforretrace();
        }
    }
    // A pressed for a frame, then let go until the remote reads it up again.
    static void pressA()
    {
        remote({"remote0 press a"});
        step();
        remote({"remote0 release a"});
        step(2);
    }
    static void weights(float w0, float w1, float w2, float w3)
    {
        const std::string text = "board weight " + std::to_string(w0) + " " + std::to_string(w1) + " " +
                                 std::to_string(w2) + " " + std::to_string(w3);
        remote({text.c_str()});
    }
    static bool in(TS::StatusFunction state) { return TS::mUpdateLastStatus == state; }
    static TS::TSMessageList message() { return TS::GetCurrentMessage(); }

    // From the intro to the player asked to stand on a switched-on board.
    void walktostepon()
    {
        ASSERT_EQ(message(), TS::TS_MSG_INTRO);
        pressA();
        ASSERT_EQ(message(), TS::TS_MSG_FLAT);
        pressA();
        ASSERT_TRUE(in(TS::NotConnectedUpdate));
        remote({"board connect"});
        step(2);
        ASSERT_TRUE(in(TS::StepOffUpdate));
        EXPECT_EQ(message(), TS::TS_MSG_STEP);
        EXPECT_EQ(TS::mAButtonSprite->IsVisible(), 1);
        pressA();
        // The zero-set command at the first step, its completion at the retrace, 2 s of samples.
        step(int(2000 / kFrame) + 1);
        ASSERT_TRUE(in(TS::StepOnUpdate));
        step();
        EXPECT_EQ(message(), TS::TS_MSG_ON_IT);
    }

    HFScreen* page = nullptr;
};

TEST_F(TroubleshootingTest, StartHidesTheHintsAndThePointer)
{
    EXPECT_EQ(message(), TS::TS_MSG_INTRO);
    EXPECT_STREQ(TS::mMessageLabel->GetName(), "TroubleshootLbl");
    EXPECT_EQ(TS::mMessageLabel->GetX(), 35.0f);
    EXPECT_EQ(page->GetWidgetByName(zt_string("TroubleshootLbl")), TS::mMessageLabel);
    EXPECT_EQ(TS::mAButtonSprite->IsVisible(), 0);
    EXPECT_EQ(TS::mAButtonLabel->GetX(), TS::mAButtonSprite->GetX() - TS::mAButtonLabel->GetWidth() - 2.0f);
    EXPECT_FALSE(HFCursor::getinstance()->IsEnabled());
    for (int corner = 0; corner < 4; corner++) {
        HFWidget* label = page->GetWidgetByName(zt_string(TS::TS_CORNER[corner]));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->IsVisible(), 0);
        EXPECT_FALSE(TS::mCornerPicts[corner].mVisible);
        EXPECT_FLOAT_EQ(TS::mCornerPicts[corner].GetCenterPosition().x, TS::TS_CORNER_POS[corner].x);
    }
    // Right-hand labels start right of their mark, left-hand ones end left of it.
    EXPECT_EQ(page->GetWidgetByName(zt_string("TS_TOPRI"))->GetX(), 175.0f);
    HFWidget* topleft = page->GetWidgetByName(zt_string("TS_TOPLE"));
    EXPECT_EQ(topleft->GetX() + topleft->GetWidth(), 65.0f);
    step();
    EXPECT_EQ(TS::mAButtonSprite->IsVisible(), 1);

    TS::Stop();
    EXPECT_TRUE(in(TS::EndUpdate));
    EXPECT_TRUE(HFCursor::getinstance()->IsEnabled());
    EXPECT_EQ(TS::mAButtonSprite->IsVisible(), 0);
    EXPECT_EQ(TS::mMessageLabel->IsVisible(), 0);
}

// The verdict: every corner above 2.0 kg works; a foot off leaves its side's corners failing.
TEST_F(TroubleshootingTest, CheckMarksEachCorner)
{
    struct
    {
        std::array<float, 4> load;
        TS::TSMessageList verdict;
        std::array<bool, 4> fails;
    } const cases[] = {
        {{15.0f, 15.0f, 15.0f, 15.0f}, TS::TS_MSG_IS_OK, {false, false, false, false}},
        {{0.0f, 0.0f, 30.0f, 30.0f}, TS::TS_MSG_ERROR, {true, true, false, false}},
        {{30.0f, 1.9f, 30.0f, 2.0f}, TS::TS_MSG_ERROR, {false, true, false, false}},
    };
    HFSprite* success = HFSpriteSetManager::getinstance()->GetSprite("successMark");
    HFSprite* fail = HFSpriteSetManager::getinstance()->GetSprite("failMark");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.load[0]);
        TS::release();
        host_pad_init();
        TS::create();
        TS::Start();
        walktostepon();
        weights(c.load[0], c.load[1], c.load[2], c.load[3]);
        step(int(2000 / kFrame) + 1);
        ASSERT_TRUE(in(TS::CheckUpdate));
        step(149);
        EXPECT_EQ(message(), TS::TS_MSG_CHECK);
        EXPECT_FALSE(TS::mCornerPicts[0].mVisible);
        step();
        EXPECT_EQ(message(), c.verdict);
        EXPECT_TRUE(in(TS::EndUpdate));
        for (int corner = 0; corner < 4; corner++) {
            EXPECT_EQ(TS::mCornerPicts[corner].GetSprite(), c.fails[corner] ? fail : success) << corner;
            EXPECT_TRUE(TS::mCornerPicts[corner].mVisible);
            EXPECT_EQ(page->GetWidgetByName(zt_string(TS::TS_CORNER[corner]))->IsVisible(), 1);
        }
    }
}

// The check refuses 150.0 kg, which the game's driver would take.
TEST_F(TroubleshootingTest, CheckRefusesOneHundredFiftyKilograms)
{
    walktostepon();
    weights(37.5f, 37.5f, 37.5f, 37.5f);
    step(int(2000 / kFrame));
    EXPECT_EQ(message(), TS::TS_MSG_ON_IT);
    step();
    EXPECT_EQ(message(), TS::TS_MSG_OVERLOAD);
    EXPECT_TRUE(in(TS::EndUpdate));
}

// Nobody stands on: two 10 s waits offer a retry with A, the third ends the check.
TEST_F(TroubleshootingTest, ThirdStepOnTimeOutEndsTheCheck)
{
    walktostepon();
    for (int wait = 1; wait <= 3; wait++) {
        SCOPED_TRACE(wait);
        while (in(TS::StepOnUpdate))
            step();
        if (wait == 3)
            break;
        EXPECT_EQ(message(), TS::TS_MSG_RETRY);
        ASSERT_TRUE(in(TS::RetryStandbyUpdate));
        step(5);
        EXPECT_TRUE(in(TS::RetryStandbyUpdate));
        pressA();
        ASSERT_TRUE(in(TS::SettingZerosUpdate));
        step(int(2000 / kFrame) + 1);
        ASSERT_TRUE(in(TS::StepOnUpdate));
    }
    EXPECT_EQ(message(), TS::TS_MSG_ERROR);
    EXPECT_TRUE(in(TS::EndUpdate));
    EXPECT_EQ(TS::mRetryCounter, 3);
}

TEST_F(TroubleshootingTest, WaitsForABoardWithoutEnd)
{
    pressA();
    pressA();
    step(2000);
    EXPECT_EQ(message(), TS::TS_MSG_POWER);
    EXPECT_TRUE(in(TS::NotConnectedUpdate));
}

// Deleting the page hands channel 3 back: the board driver hears the next connection.
TEST_F(TroubleshootingTest, DeletingThePageGivesTheBoardBack)
{
    HNBalanceBoard::create();
    TS::release();
    HNBalanceBoard::mUpdateLastStatus = HNBalanceBoard::StepOnUpdate;
    remote({"board connect"});
    host_vi_waitforretrace();
    EXPECT_EQ(host_pad_boardcalibrationstatus(), 1);
    EXPECT_TRUE(HNBalanceBoard::mUpdateLastStatus == HNBalanceBoard::NotConnectedUpdate);
}

} // namespace
