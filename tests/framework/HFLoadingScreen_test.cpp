// The loading screen: drawn once per progress report, its animation cycling through the frames
// that exist; its text left of the animation; nothing drawn while frames after an error are
// skipped; freed pictures and callback at the end.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/zt_sys.hpp"
#include "game/framework/HFLoadingScreen.hpp"
#include "game/framework/HNUtils.hpp"
#include "tests/framework/zt_gametest.hpp"

namespace {

class HFLoadingScreenTest : public ZtGameTest
{
protected:
    void TearDown() override
    {
        zt_singleton<HFLoadingScreen>::release();
        ZtGameTest::TearDown();
    }

    // Goes through the engine's progress call instead of calling the screen, so it draws only
    // while the screen is registered as the callback.
    static void report()
    {
        char step[] = "step";
        zt_sys_launchprogressbar(step);
    }
};

TEST_F(HFLoadingScreenTest, AnimationCyclesThroughTheFramesThatExist)
{
    zt_file_createdirectory("bitmaps");
    writepicture("bitmaps/back.pkd", 64, 32, 40);
    // The files are numbered from 1 to 5 but mCurrentFrame runs from 0 to 4.
    for (int i = 1; i <= 5; i++)
        writepicture(("bitmaps/loading" + std::to_string(i) + ".pkd").c_str(), 16, 16, 255);
    HFLoadingScreen* screen = zt_singleton<HFLoadingScreen>::getinstance();
    EXPECT_EQ(screen->mFramePosition.x, 560.0f);
    EXPECT_EQ(screen->mFramePosition.y, 448.0f);
    screen->LoadBackground(zt_string("bitmaps/back.pkd"));
    // Counted after the background is loaded, so that the difference is due to StartLoadingScreen
    // alone.
    const size_t before = zt_testframes().size();
    screen->StartLoadingScreen();
    EXPECT_EQ(zt_testframes().size(), before + 1) << "the first frame is drawn at once";
    // Drawing moves the counter on, so after the first picture it already stands at the second.
    EXPECT_EQ(screen->mCurrentFrame, 1);
    ASSERT_EQ(screen->mTexts->getnbcell(), 1);
    // The cell holds a pointer to the message, so getcell's result is a pointer to that pointer
    // and is dereferenced once.
    const Message2d* text = *static_cast<Message2d**>(screen->mTexts->getcell(0, 0));
    const int width = zt_font_unicodegettextsize(g_pApp->mErrorFont, text->mText);
    EXPECT_GT(width, 0) << "measured with the application's error font";
    // The animation starts at x 560, so the text must end at 550; a text 100 pixels wide would
    // start at 450.
    EXPECT_EQ(text->mPosition.x, 550.0f - float(width)) << "ends 10 pixels left of the animation";
    // The frame pictures are 16 pixels high, which gives 448 + 8.
    EXPECT_EQ(text->mPosition.y, 456.0f) << "half the first frame down";
    // Starting from 1, the third report reaches the last index, 4, and the fourth wraps to 0.
    const int expected[] = {2, 3, 4, 0, 1, 2};
    for (int next : expected) {
        report();
        EXPECT_EQ(screen->mCurrentFrame, next);
    }
    screen->FreeBackground();
    EXPECT_EQ(screen->mBackground, nullptr);
    EXPECT_EQ(screen->mTexts->getnbcell(), 0);
    const size_t shown = zt_testframes().size();
    report();
    EXPECT_EQ(zt_testframes().size(), shown) << "no longer the progress callback";
}

TEST_F(HFLoadingScreenTest, AMissingBackgroundIsSkipped)
{
    HFLoadingScreen* screen = zt_singleton<HFLoadingScreen>::getinstance();
    screen->LoadBackground(zt_string("bitmaps/none.pkd"));
    screen->StartLoadingScreen();
    // A frame is still shown without the picture, but it is black.
    EXPECT_EQ(zt_testframes().back().brightness, 0u);
    EXPECT_EQ(screen->mCurrentFrame, 0) << "no frame exists";
    screen->FreeBackground();
}

TEST_F(HFLoadingScreenTest, TwoFramesAfterAnErrorAreSkipped)
{
    HFWiiError::mIsComingFromAnError = true;
    EXPECT_FALSE(HNUtils::IsPassedEnoughFramedAfterAnError());
    // The first query after an error answers false; the second answers true and has lowered the
    // flag by the time it returns, so later queries stay true.
    EXPECT_TRUE(HNUtils::IsPassedEnoughFramedAfterAnError());
    EXPECT_FALSE(HFWiiError::mIsComingFromAnError);
    EXPECT_TRUE(HNUtils::IsPassedEnoughFramedAfterAnError());
    // The flag is raised again because the queries above have used it up, and the draw below has
    // to fall in the skipped frame.
    HFWiiError::mIsComingFromAnError = true;
    HFLoadingScreen* screen = zt_singleton<HFLoadingScreen>::getinstance();
    screen->DrawLoadingScreen(nullptr);
    EXPECT_EQ(screen->mCurrentFrame, 0) << "the skipped frame draws nothing";
}

} // namespace
