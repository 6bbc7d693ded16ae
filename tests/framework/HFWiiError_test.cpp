// The console's error screens: which message each disc status and controller code shows, the
// 600 ms grace of a lost remote, a disc error winning over the other screens, the icon turning
// every four calls, and the save screens that take A only after 1,100 ms.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/zt_sys.hpp"
#include "engine/platform/wii/host/host_vi.hpp"
#include "game/framework/HFWiiError.hpp"
#include "tests/framework/zt_inputtest.hpp"

namespace {

// Fixes the frame time and fetches the error singleton for each test; the tests read the screens'
// outcome from the class's static members and from the number of captured frames.
class HFWiiErrorTest : public ZtInputTest
{
protected:
    void SetUp() override
    {
        ZtInputTest::SetUp();
        // With every frame counted as 100 ms, time limits become call counts: six calls make 600
        // ms.
        zt_sys_forcetimer(100.0f);
        error = zt_singleton<HFWiiError>::getinstance();
    }

    // Frames the call showed.
    template <class F>
    static size_t shownby(F call)
    {
        // Takes the difference in captured frames, so frames shown earlier in the same test do not
        // count.
        const size_t before = zt_testframes().size();
        call();
        return zt_testframes().size() - before;
    }

    HFWiiError* error = nullptr;
};

TEST_F(HFWiiErrorTest, EachDiscStatusShowsItsScreen)
{
    for (int status : {-1, 2, 4, 6, 11}) {
        EXPECT_EQ(shownby([&] { HFWiiError::dvderrorcallback(status); }), 1u) << status;
        EXPECT_EQ(HFWiiError::mErrorValue, HFWiiError::ERROR_DISC);
    }
    EXPECT_EQ(shownby([] { HFWiiError::dvderrorcallback(3); }), 0u) << "an unknown status shows nothing";
    HFWiiError::clearerrorcallback();
    EXPECT_EQ(HFWiiError::mErrorValue, HFWiiError::ERROR_NONE);
    // Clearing resets the error value but leaves this flag set.
    EXPECT_TRUE(HFWiiError::mIsComingFromAnError);
}

TEST_F(HFWiiErrorTest, TheDiscIconTurnsEveryFourCalls)
{
    error->LoadAnimatedIcon();
    for (zt_tbitmap* icon : error->mIcons)
        ASSERT_NE(icon, nullptr);
    std::vector<uint64_t> hashes;
    for (int call = 0; call < 12; call++) {
        HFWiiError::dvderrorcallback(2);
        hashes.push_back(zt_testframes().back().hash);
    }
    // Twelve calls cover three icon positions: calls 0 to 3, 4 to 7 and 8 to 11. Comparing the
    // neighbours 3 and 4, then 7 and 8, pins the turn to exactly every fourth call.
    const std::set<uint64_t> firsts(hashes.begin(), hashes.begin() + 4);
    EXPECT_EQ(firsts.size(), 1u) << "the same frame four times";
    EXPECT_NE(hashes[3], hashes[4]);
    EXPECT_EQ(hashes[4], hashes[7]);
    EXPECT_NE(hashes[7], hashes[8]);
}

TEST_F(HFWiiErrorTest, ALostRemoteIsShownAfter600Milliseconds)
{
    size_t shown = 0;
    // Six calls reach 600 ms without passing it, so only the seventh, at 700 ms, shows the screen.
    for (int call = 0; call < 6; call++)
        shown += shownby([] { HFWiiError::paderrorcallback(-1); });
    EXPECT_EQ(shown, 0u) << "600 ms of waiting show nothing";
    EXPECT_EQ(shownby([] { HFWiiError::paderrorcallback(-1); }), 1u);
    EXPECT_EQ(HFWiiError::mErrorValue, HFWiiError::ERROR_CONTROLLER);
    for (int code : {0, 1, -4, -7})
        EXPECT_EQ(shownby([&] { HFWiiError::paderrorcallback(code); }), 1u) << code;
    EXPECT_EQ(shownby([] { HFWiiError::paderrorcallback(240); }), 0u) << "a missing Nunchuk is not an error here";
}

TEST_F(HFWiiErrorTest, ADiscErrorWinsOverControllerAndSaveScreens)
{
    HFWiiError::dvderrorcallback(4);
    EXPECT_EQ(shownby([] { HFWiiError::paderrorcallback(-4); }), 0u);
    // The inner check sits in the lambda because shownby drops the call's result.
    EXPECT_EQ(shownby([&] { EXPECT_EQ(error->CorruptedSaveError(), 0); }), 0u);
    EXPECT_EQ(HFWiiError::mErrorValue, HFWiiError::ERROR_DISC);
}

TEST_F(HFWiiErrorTest, TheCorruptedSaveScreenTakesAOnlyAfter1100Milliseconds)
{
    const uint32_t start = host_vi_getretracecount();
    // CorruptedSaveError returns only once its screen has ended, so the buttons must be driven
    // from the retrace hook. The release in frame 5 makes the press in frame 16 a new one.
    zt_testonretrace() = [start](uint32_t count) {
        const uint32_t frame = count - start;
        if (frame == 3 || frame == 16)
            remote({"remote0 press a"});
        if (frame == 5)
            remote({"remote0 release a"});
    };
    EXPECT_EQ(error->CorruptedSaveError(), 0);
    EXPECT_EQ(HFWiiError::mErrorValue, HFWiiError::ERROR_CORRUPTSAVE);
    // At 100 ms a frame, the press in frame 3 falls near 300 ms and the one in frame 16 near 1,600
    // ms; only the second lies between these bounds.
    EXPECT_GT(HFWiiError::m_fCorruptSave, 1100.0f) << "the early press was ignored";
    EXPECT_LT(HFWiiError::m_fCorruptSave, 2000.0f) << "the late press ended the screen";
}

TEST_F(HFWiiErrorTest, SaveStatusesWithoutAScreenAnswerAtOnce)
{
    // These statuses return 1 without drawing a frame, unlike the 0 from CorruptedSaveError.
    EXPECT_EQ(shownby([&] { EXPECT_EQ(error->NormalSaveError(0), 1); }), 0u);
    EXPECT_EQ(shownby([&] { EXPECT_EQ(error->FatalSaveError(-5), 1); }), 0u);
    EXPECT_EQ(shownby([&] { EXPECT_EQ(error->FatalSaveError(-15), 1); }), 0u);
}

} // namespace
