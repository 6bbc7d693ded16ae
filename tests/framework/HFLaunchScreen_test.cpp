// The strap screen's timing: fade in over 0.5 s, full until 20.5 s, fade out, ended by its 21 s
// timer; a skip starts the fade-out once the fade-in is done; a missing picture draws nothing.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/zt_sys.hpp"
#include "game/framework/HFLaunchScreen.hpp"
#include "tests/framework/zt_gametest.hpp"

namespace {

class HFLaunchScreenTest : public ZtGameTest
{
protected:
    void TearDown() override
    {
        zt_singleton<HFLaunchScreen>::release();
        ZtGameTest::TearDown();
    }

    // Runs the screen in frames of 125 ms until it finishes (skip from the given frame on); the
    // brightness of each frame shown.
    static std::vector<uint64_t> run(int skipfrom)
    {
        HFLaunchScreen* screen = zt_singleton<HFLaunchScreen>::getinstance();
        zt_string language("en"), resolution("640x480");
        screen->LoadBackgrounds(language, resolution);
        screen->CreateAndStartTimer();
        EXPECT_EQ(screen->CreateAndStartTimer(), 0) << "one timer";
        zt_sys_forcetimer(125.0f);
        std::vector<uint64_t> shown;
        for (int frame = 1; frame < 400; frame++) {
            zt_testframes().clear();
            const int finished = screen->Update(frame >= skipfrom ? 1 : 0);
            shown.push_back(zt_testframes().empty() ? 0 : zt_testframes().back().brightness);
            if (finished != 0)
                break;
        }
        return shown;
    }
};

TEST_F(HFLaunchScreenTest, FadesInStaysAndFadesOutUntilItsTimerEnds)
{
    zt_file_createdirectory("bitmaps");
    writepicture("bitmaps/strapa_en.pkd", 64, 32, 255);
    const std::vector<uint64_t> shown = run(1000);
    ASSERT_EQ(shown.size(), 168u) << "21 s of 125 ms frames";
    EXPECT_GT(shown[0], 0u);
    EXPECT_LT(shown[0], shown[1]);
    EXPECT_LT(shown[1], shown[2]);
    EXPECT_LT(shown[2], shown[3]) << "full from 0.5 s";
    for (size_t f = 3; f < 163; f++)
        ASSERT_EQ(shown[f], shown[3]) << f;
    EXPECT_GT(shown[162], shown[163]) << "the fade-out starts at 20.5 s";
    EXPECT_GT(shown[163], shown[164]);
    EXPECT_GT(shown[164], shown[165]);
    EXPECT_EQ(shown[166], 0u) << "transparent at 21 s";
}

TEST_F(HFLaunchScreenTest, ASkipDuringTheFadeInEndsOnceTheFadeInIsDone)
{
    zt_file_createdirectory("bitmaps");
    writepicture("bitmaps/strapa_en.pkd", 64, 32, 255);
    const std::vector<uint64_t> shown = run(3);
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_LT(shown[1], shown[2]) << "the fade-in goes on to 0.5 s";
    EXPECT_EQ(shown[3], 0u) << "then the fade-out starts where the fade-in ended";
}

TEST_F(HFLaunchScreenTest, AMissingPictureDrawsNothingForItsTime)
{
    const std::vector<uint64_t> shown = run(1000);
    ASSERT_EQ(shown.size(), 168u);
    for (uint64_t b : shown)
        EXPECT_EQ(b, 0u);
}

} // namespace
