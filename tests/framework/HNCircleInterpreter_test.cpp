// The circle interpreter: its activity gate over the wiimote's acceleration events, and the
// shared circle detector.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/framework/HNCircleInterpreter.hpp"
#include "tests/framework/zt_inputtest.hpp"

namespace {

class HNCircleInterpreterTest : public ZtInputTest
{
protected:
    void SetUp() override
    {
        ZtInputTest::SetUp();
        HNCircleInterpreter::ResetDetector();
        wiimote =
            dynamic_cast<HNWiimote*>(HNInputManager::getinstance()->GetDefaultDevice(HNInputDevice::Device::WIIMOTE));
        ASSERT_NE(wiimote, nullptr);
        circle = new HNCircleInterpreter;
        circle->BindController(*wiimote);
        circle->AddListener(heard);
    }

    void TearDown() override
    {
        delete circle;
        HNCircleInterpreter::ResetDetector();
        ZtInputTest::TearDown();
    }

    void Feed(const zt_vector3d& accel) { wiimote->TriggerEvent(HNWiimote::AccelEvent(*wiimote, accel, true)); }

    // Runs the detector over the samples: the numbers (from 1) of those that closed a circle.
    std::vector<int> Detect(const std::vector<zt_vector3d>& samples)
    {
        std::vector<int> closed;
        for (size_t i = 0; i < samples.size(); i++) {
            circle->Analyze(samples[i]);
            if (!heard.take().empty())
                closed.push_back(static_cast<int>(i) + 1);
        }
        return closed;
    }

    HNWiimote* wiimote = nullptr;
    HNCircleInterpreter* circle = nullptr;
    zt_testlistener heard{[](const HNInputDevice::InputEvent& event) {
        return dynamic_cast<const HNCircleInterpreter::CircleEvent*>(&event) ? std::string("circle") : std::string();
    }};
};

// A first push up, then down and right-to-left: the x extremes 0.8 and -0.3 (a swing of 1.1)
// end the motion, the rise from below 0 clears the peak, and the next push up closes the circle.
const std::vector<zt_vector3d> kCircle = {
    {0.5f, 2.0f, 0},   {1.0f, 1.0f, 0}, {0.8f, 0.5f, 0}, {-0.5f, 0.0f, 0},
    {-0.3f, -0.5f, 0}, {0.0f, 0.5f, 0}, {0.2f, 2.0f, 0}, {0.3f, 1.8f, 0},
};

TEST_F(HNCircleInterpreterTest, DirectionIsTheSignOfEachChange)
{
    const struct
    {
        zt_vector3d from, to, direction;
    } cases[] = {
        {{0, 0, 0}, {0.5f, -0.5f, 9}, {1, -1, 0}},
        {{1, 1, 1}, {1, 1, -3}, {0, 0, 0}},
        {{2, -2, 0}, {-1, 3, 0}, {-1, 1, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(circle->ComputeAccelDirection(c.from, c.to), c.direction);
}

TEST_F(HNCircleInterpreterTest, AFirstPeakCountsAtOnceAndTheNextOnlyAfterASwingAndADownwardPhase)
{
    EXPECT_EQ(Detect(kCircle), (std::vector<int>{1, 8}));

    // Without a swing of 1.0 between the x extremes (0.8 and 0.0) the motion goes on.
    std::vector<zt_vector3d> narrow = kCircle;
    narrow[3].x = -0.1f;
    narrow[4].x = 0.0f;
    HNCircleInterpreter::ResetDetector();
    EXPECT_EQ(Detect(narrow), (std::vector<int>{1}));

    // Without a downward phase (y never below 0) the peak is never cleared.
    std::vector<zt_vector3d> high = kCircle;
    high[3].y = 0.3f;
    high[4].y = 0.2f;
    HNCircleInterpreter::ResetDetector();
    EXPECT_EQ(Detect(high), (std::vector<int>{1}));

    // Two whole circles after the first peak.
    std::vector<zt_vector3d> twice = kCircle;
    twice.insert(twice.end(), kCircle.begin() + 1, kCircle.end());
    HNCircleInterpreter::ResetDetector();
    EXPECT_EQ(Detect(twice), (std::vector<int>{1, 8, 15}));
}

TEST_F(HNCircleInterpreterTest, ThreeSidewaysReversalsCancelTheExtremesAndThePeak)
{
    const std::vector<zt_vector3d> samples = {
        {0.5f, 2.0f, 0}, {1.0f, 1.0f, 0}, {0.8f, 0.9f, 0}, {0.9f, 0.8f, 0}, {0.7f, 0.7f, 0}};
    EXPECT_EQ(Detect(samples), (std::vector<int>{1}));
    const HNCircleInterpreter::Detector& d = HNCircleInterpreter::GetDetector();
    EXPECT_EQ(d.XVariationCount, 3);
    EXPECT_EQ(d.XMin, 0.0f);
    EXPECT_EQ(d.XMax, 0.0f);
    EXPECT_EQ(d.YMax, 0.0f);
    EXPECT_TRUE(d.motionStarted);
}

TEST_F(HNCircleInterpreterTest, TheDetectorIsSharedByEveryInterpreter)
{
    EXPECT_EQ(Detect({kCircle.begin(), kCircle.begin() + 4}), (std::vector<int>{1}));
    // The next interpreter carries on with the circle the first began.
    delete circle;
    circle = new HNCircleInterpreter;
    circle->AddListener(heard);
    EXPECT_EQ(Detect({kCircle.begin() + 4, kCircle.end()}), (std::vector<int>{4}));
}

TEST_F(HNCircleInterpreterTest, ARemoteAtRestNeverActivates)
{
    for (int i = 0; i < 200; i++) {
        Feed({0.0f, 0.0f, 1.0f});
        ASSERT_FALSE(circle->IsActive()) << "sample " << i;
    }
    EXPECT_TRUE(heard.take().empty());
    EXPECT_EQ(HNCircleInterpreter::GetDetector().prevAcc, zt_vector3d());
}

TEST_F(HNCircleInterpreterTest, TheGateOpensAfter17MovingSamplesAndClosesAtRest)
{
    // Strong samples: the smoothed length leaves 0.9 .. 1.1 from the first one.
    for (int i = 1; i <= 17; i++) {
        EXPECT_FALSE(circle->IsActive()) << "sample " << i;
        Feed({0.0f, 3.0f, 0.0f});
    }
    EXPECT_TRUE(circle->IsActive());
    // The first analysed sample is a push up from rest: a circle at once.
    EXPECT_EQ(heard.take(), std::vector<std::string>{"circle"});
    // Back at rest the counter (20 at most) needs to fall below 4.
    int samples = 0;
    while (circle->IsActive() && samples < 100) {
        Feed({0.0f, 0.0f, 1.0f});
        samples++;
    }
    EXPECT_FALSE(circle->IsActive());
    EXPECT_GT(samples, 13);
}

TEST_F(HNCircleInterpreterTest, SamplesWithinTheDeadBandAreNotAnalysed)
{
    for (int i = 0; i < 17; i++)
        Feed({0.0f, 3.0f, 0.0f});
    ASSERT_TRUE(circle->IsActive());
    const zt_vector3d analysed = HNCircleInterpreter::GetDetector().prevAcc;
    // The smoothed acceleration creeps toward (0, 3, 0) by less than 0.2 a sample.
    Feed({0.0f, 3.0f, 0.0f});
    EXPECT_EQ(HNCircleInterpreter::GetDetector().prevAcc, analysed);
    Feed({2.0f, 3.0f, 0.0f});
    EXPECT_NE(HNCircleInterpreter::GetDetector().prevAcc, analysed);
}

} // namespace
