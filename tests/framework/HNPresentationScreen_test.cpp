// The logo screens: each logo fades in over 0.75 s and out over the last 0.75 s of its 7 s; the
// second logo's period runs even when its picture is missing.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/zt_sys.hpp"
#include "game/framework/HFTimer.hpp"
#include "game/framework/HNPresentationScreen.hpp"
#include "tests/framework/zt_gametest.hpp"

namespace {

class HNPresentationScreenTest : public ZtGameTest
{
protected:
    void TearDown() override
    {
        // Drops the shared screen before the base teardown, so no timer or logo state reaches the
        // next test.
        zt_singleton<HNPresentationScreen>::release();
        ZtGameTest::TearDown();
    }
};

TEST_F(HNPresentationScreenTest, OpacityFollowsTheLogoTimer)
{
    HNPresentationScreen* screen = zt_singleton<HNPresentationScreen>::getinstance();
    screen->CreateAndStartTimer();
    const struct
    {
        float elapsed, alpha;
    } cases[] = {{0.0f, 0.0f}, {0.375f, 0.5f}, {0.75f, 1.0f}, {3.0f, 1.0f}, {6.25f, 1.0f}, {6.625f, 0.5f}};
    for (const auto& c : cases) {
        // Setting mElapsed directly picks exact moments without running frames. Half of the 0.75 s
        // fade is 0.375 s, so alpha is 0.5 there and again at 6.625 s, when 0.375 s are left.
        screen->mTimer->mElapsed = c.elapsed;
        screen->UpdateDisplayStatus();
        EXPECT_FLOAT_EQ(screen->mAlpha, c.alpha) << c.elapsed;
    }
    // Relies on the table's last row, whose 0.5 must still stand at 7 s.
    screen->mTimer->mElapsed = 7.0f;
    screen->UpdateDisplayStatus();
    EXPECT_FLOAT_EQ(screen->mAlpha, 0.5f) << "unchanged once the time is up";
}

TEST_F(HNPresentationScreenTest, BothLogosRunTheirSevenSecondsEvenWithoutTheSecondPicture)
{
    zt_file_createdirectory("bitmaps");
    writepicture("bitmaps/morvaste_logo.pkd", 64, 32, 255);
    HNPresentationScreen* screen = zt_singleton<HNPresentationScreen>::getinstance();
    screen->LoadBackground();
    EXPECT_EQ(screen->mCurrentScreen, 0);
    EXPECT_EQ(screen->mLogos[1], nullptr);
    screen->CreateAndStartTimer();
    zt_sys_forcetimer(250.0f);
    for (int logo = 0; logo < 2; logo++) {
        int frames = 0;
        uint64_t brightest = 0;
        // The update that ends the period returns non-zero and is not counted: 27 counted frames
        // plus that one make 28. The bound of 100 keeps a period that never ends from hanging the
        // test.
        while (screen->Update() == 0 && frames < 100) {
            frames++;
            brightest = std::max(brightest, zt_testframes().back().brightness);
        }
        EXPECT_EQ(frames + 1, 28) << "7 s of 250 ms frames, logo " << logo;
        // With no picture, the second logo's frames must stay at brightness 0.
        EXPECT_EQ(brightest > 0, logo == 0);
        screen->DisplayNextScreen();
    }
}

} // namespace
