// The pie countdown: slices filled one by one as its timer runs, the hurry-up blink and sound,
// the start sound, pause and resume, a countdown continued from an elapsed time, and reset.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_sysfield.hpp"
#include "game/gameplay/HSCountDown.hpp"
#include "tests/gameplay/zt_gameplaytest.hpp"

namespace {
constexpr char kHurryUp[] = "countdown_hurry_up";
constexpr char kStart[] = "countdown_start";

class HSCountDownTest : public ZtGameplayTest
{
protected:
    void SetUp() override
    {
        ZtGameplayTest::SetUp();
        // Frames of 1/8 s: the timer's times stay exact in binary.
        zt_sys::forcetimer(125.0f);
        addsprite("BigCountDownOutline", 256.0f, 0.0f, 0.0f, 64.0f, 64.0f);
        addsprite("BigCountDownBG", 256.0f, 0.0f, 0.0f, 60.0f, 48.0f);
        addsprite("BigCountDownPiece", 256.0f, 0.0f, 0.0f, 32.0f, 32.0f);
        output().clear();
    }

    // One frame of the owner: the application advances the timer, then the countdown updates.
    static void frame(HSCountDown& countdown)
    {
        countdown.mTimer.Update();
        countdown.Update();
    }
    static void frames(HSCountDown& countdown, int count)
    {
        for (int i = 0; i < count; i++)
            frame(countdown);
    }
    // Alpha of each slice, -1 for a hidden one.
    static std::vector<int> slices(const HSCountDown& countdown)
    {
        std::vector<int> alphas;
        for (const HNPicture* slice : countdown.mPieces)
            alphas.push_back(slice->mVisible ? slice->GetAlpha() : -1);
        return alphas;
    }
    // The first n slices at full, the next at the given alpha, the rest hidden.
    static std::vector<int> filled(int count, int full, int partial)
    {
        std::vector<int> alphas(count, -1);
        for (int i = 0; i < full; i++)
            alphas[i] = 255;
        if (full < count)
            alphas[full] = partial;
        return alphas;
    }
};

HSCountDown* big() { return new HSCountDown(45, "BigCountDownOutline", "BigCountDownBG", "BigCountDownPiece"); }

TEST_F(HSCountDownTest, ANewCountDownShowsItsFirstSliceEmptyWithSlicesTurnedAboutTheCentre)
{
    HSCountDown countdown(8, "BigCountDownOutline", "BigCountDownBG", "BigCountDownPiece");
    countdown.Init(3.0f, zt_vector2d(100.0f, 120.0f), true, 2.5f);
    EXPECT_EQ(slices(countdown), filled(8, 0, 0));
    for (int i = 0; i < 8; i++) {
        EXPECT_EQ(countdown.mPieces[i]->GetAngle(), -1024 * i) << i;
        EXPECT_FLOAT_EQ(countdown.mPieces[i]->GetCenterPosition().x, 100.0f);
    }
    EXPECT_FLOAT_EQ(countdown.mOutline.GetCenterPosition().y, 120.0f);
    EXPECT_FLOAT_EQ(countdown.mPieceDuration, 3.0f / 8.0f);
    EXPECT_FALSE(countdown.mTimer.mRunning);
    EXPECT_EQ(countdown.mTimer.GetTimeLeft(), 3.0f);
    EXPECT_FLOAT_EQ(countdown.GetBackgroundSize().x, countdown.mBackground.GetWidth());
    EXPECT_GT(countdown.GetBackgroundSize().y, 0.0f);

    HSCountDown bare(8, "BigCountDownOutline", "NoSuchSprite", "BigCountDownPiece");
    EXPECT_EQ(bare.GetBackgroundSize().x, 0.0f);
    EXPECT_EQ(bare.GetBackgroundSize().y, 0.0f);
}

TEST_F(HSCountDownTest, EachSliceFadesInOverItsShareAndTheDiscIsFullAtTheEnd)
{
    // 45 slices in 9 s: 0.2 s each, so a frame of 1/8 s fills 5/8 of a slice.
    HSCountDown* countdown = big();
    countdown->Init(9.0f, false, 2.5f);
    countdown->Start();
    frame(*countdown);
    EXPECT_EQ(slices(*countdown), filled(45, 0, 159)); // 255 x 0.625
    frame(*countdown);
    EXPECT_EQ(countdown->mCurrentPiece, 1);
    EXPECT_EQ(slices(*countdown), filled(45, 1, 63)); // 0.05 s of slice 1: 255 x 0.25
    frames(*countdown, 7);                            // 1.125 s
    EXPECT_EQ(countdown->mCurrentPiece, 5);
    EXPECT_EQ(slices(*countdown), filled(45, 5, 159));
    frames(*countdown, 63); // 9.0 s: the timer runs out and stops
    EXPECT_FALSE(countdown->mTimer.mRunning);
    EXPECT_EQ(countdown->mTimer.GetTimeLeft(), 0.0f);
    frames(*countdown, 2);
    EXPECT_EQ(slices(*countdown), filled(45, 45, 0));
    delete countdown;
}

TEST_F(HSCountDownTest, TheLastSecondsBlinkWithTheLoopingHurryUpSoundUntilTheTimeIsOut)
{
    HSCountDown* countdown = big();
    countdown->Init(9.0f, true, 2.5f);
    countdown->Start();
    frames(*countdown, 52); // 2.5 s left: not below the threshold yet
    EXPECT_FALSE(countdown->mBlinking);
    EXPECT_FALSE(played(kHurryUp));
    std::vector<int> toggles;
    bool shown = true;
    for (int i = 53; i <= 72; i++) {
        frame(*countdown);
        if (i < 72) {
            EXPECT_TRUE(countdown->mBlinking) << i;
            EXPECT_TRUE(sounds()->IsPlaying(kHurryUp)) << i;
            EXPECT_EQ(sound(kHurryUp)->mLoop, 1);
        }
        if (countdown->mPiecesShown != shown)
            toggles.push_back(i);
        shown = countdown->mPiecesShown;
    }
    // A toggle every 1/7 s of timer time: every second frame of 1/8 s, the first on the next frame.
    ASSERT_GE(toggles.size(), 2u);
    EXPECT_EQ(toggles.front(), 54);
    for (size_t i = 1; i < toggles.size(); i++)
        EXPECT_EQ(toggles[i] - toggles[i - 1], 2) << i;
    // The time is out: the sound stops and is not started again while the blink goes on.
    EXPECT_FALSE(sounds()->IsPlaying(kHurryUp));
    forgetsounds();
    frames(*countdown, 3);
    EXPECT_FALSE(played(kHurryUp));
    EXPECT_TRUE(countdown->mBlinking);
    delete countdown;
    EXPECT_TRUE(output().messagebox.empty());
}

TEST_F(HSCountDownTest, PauseHoldsTheTimerAndTheHurryUpSoundAndStartResumesWithoutTheStartSound)
{
    HSCountDown* countdown = big();
    countdown->Init(2.0f, true, 2.5f);
    countdown->UseStartSound(true);
    countdown->Start();
    EXPECT_TRUE(sounds()->IsPlaying(kStart));
    EXPECT_EQ(sound(kStart)->mFadingOut, 1);
    EXPECT_EQ(sound(kStart)->mFadeDuration, 4200.0f);
    frames(*countdown, 2);
    ASSERT_TRUE(countdown->mBlinking);
    ASSERT_TRUE(sounds()->IsPlaying(kHurryUp));

    forgetsounds();
    sounds()->PlaySound(kHurryUp, 1, 1, 1.0f, 0, nullptr, 0.0f);
    countdown->Pause();
    EXPECT_EQ(sounds()->IsSoundPaused(kHurryUp), 1);
    frames(*countdown, 3);
    EXPECT_EQ(countdown->mTimer.GetTime(), 0.25f);
    EXPECT_EQ(sounds()->IsSoundPaused(kHurryUp), 1);

    countdown->Start();
    EXPECT_FALSE(played(kStart));
    frame(*countdown);
    EXPECT_EQ(countdown->mTimer.GetTime(), 0.375f);
    EXPECT_EQ(sounds()->IsSoundPaused(kHurryUp), 0);
    EXPECT_TRUE(sounds()->IsPlaying(kHurryUp));
    delete countdown;
    // Deleting the countdown stops its loop.
    EXPECT_FALSE(sounds()->IsPlaying(kHurryUp));
}

TEST_F(HSCountDownTest, AnElapsedStartTimeDrawsTheSlicesAlreadyRunAndUpdateCatchesUp)
{
    HSCountDown* countdown = big();
    countdown->Init(9.0f, false, 2.5f);
    countdown->SetStartTime(4.5f);
    EXPECT_EQ(slices(*countdown), filled(45, 22, 127));
    EXPECT_FALSE(countdown->mTimer.mRunning);
    EXPECT_EQ(countdown->mTimer.GetTimeLeft(), 4.5f);
    EXPECT_EQ(countdown->mCurrentPiece, 0);
    // The current slice moves on one slice a frame through the full ones; slice 22 waits for it.
    countdown->Start();
    frames(*countdown, 2);
    EXPECT_EQ(countdown->mCurrentPiece, 2);
    EXPECT_EQ(slices(*countdown), filled(45, 22, 127));
    delete countdown;
}

TEST_F(HSCountDownTest, ResetEmptiesTheDiscAndStopsTheBlinkAndItsSound)
{
    HSCountDown* countdown = big();
    countdown->Init(1.0f, true, 2.5f);
    countdown->Start();
    frames(*countdown, 4);
    ASSERT_TRUE(countdown->mBlinking);
    ASSERT_TRUE(sounds()->IsPlaying(kHurryUp));
    countdown->Reset();
    EXPECT_EQ(slices(*countdown), filled(45, 0, 0));
    EXPECT_FALSE(countdown->mBlinking);
    EXPECT_TRUE(countdown->mPiecesShown);
    EXPECT_FALSE(sounds()->IsPlaying(kHurryUp));
    EXPECT_FALSE(countdown->mTimer.mRunning);
    EXPECT_EQ(countdown->mTimer.GetTimeLeft(), 1.0f);
    delete countdown;
}

TEST_F(HSCountDownTest, NoSlicesOrNoDurationNeitherDivideByZero)
{
    HSCountDown none(0, "BigCountDownOutline", "BigCountDownBG", "BigCountDownPiece");
    EXPECT_EQ(output().messagebox, std::vector<std::string>{"HSCountDown: invalid piece count, one piece used"});
    ASSERT_EQ(none.mPieces.size(), 1u);
    none.Init(0.0f, false, 2.5f);
    none.Start();
    frame(none);
    EXPECT_EQ(slices(none), std::vector<int>{255});
}

} // namespace
