// The tracing curve: control points and curve points by form and side, a curve whose ends
// coincide, the length measure and the tracing duration, and the spacing of the dot line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/gameplay/HSGamePlayNodeRhythm.hpp"
#include "game/gameplay/HSTracingCurve.hpp"
#include "tests/gameplay/zt_gameplaytest.hpp"

namespace {

class HSTracingCurveTest : public ZtGameplayTest
{
protected:
    void SetUp() override
    {
        ZtGameplayTest::SetUp();
        // 15 pixels of the 640-pixel screen: 6 screen units, so the dots are 21 units apart.
        addsprite("TracingDot", 256.0f, 0.0f, 0.0f, 15.0f, 15.0f);
        output().clear();
    }
    // A straight line along x from (0, 100), its points evenly spread in t: B(t) = P0 + t D.
    static HSTracingCurve line(float length)
    {
        HSTracingCurve curve;
        curve.mP0 = zt_vector2d(0.0f, 100.0f);
        curve.mP3 = zt_vector2d(length, 100.0f);
        curve.mC1 = zt_vector2d(length / 3.0f, 100.0f);
        curve.mC2 = zt_vector2d(2.0f * length / 3.0f, 100.0f);
        return curve;
    }
};

void ExpectPoint(zt_vector2d actual, float x, float y)
{
    EXPECT_NEAR(actual.x, x, 1e-4) << "x";
    EXPECT_NEAR(actual.y, y, 1e-4) << "y";
}

// From (100, 100) to (160, 100) the normal points down the screen: side 0 bends the curve down,
// any other side up. The loop's control points lie as far behind the start as beyond the end.
TEST_F(HSTracingCurveTest, ControlPointsAndMidpointByFormAndSide)
{
    const struct
    {
        int form, side;
        float c1x, c1y, c2x, c2y, midx, midy;
    } cases[] = {
        {TRACING_CURVE, 0, 120, 140, 140, 140, 130, 130},  {TRACING_CURVE, 1, 120, 60, 140, 60, 130, 70},
        {TRACING_REVERSE, 0, 120, 160, 140, 40, 130, 100}, {TRACING_MOUNTAIN, 0, 130, 180, 130, 180, 130, 160},
        {TRACING_MOUNTAIN, -3, 130, 20, 130, 20, 130, 40}, {TRACING_BUBBLE, 0, 60, 180, 200, 180, 130, 160},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.form) + " side " + std::to_string(c.side));
        HSTracingCurve curve;
        curve.mP0 = zt_vector2d(100.0f, 100.0f);
        curve.mP3 = zt_vector2d(160.0f, 100.0f);
        curve.mForm = c.form;
        curve.mSide = c.side;
        curve.GenerateControlPoint();
        ExpectPoint(curve.mC1, c.c1x, c.c1y);
        ExpectPoint(curve.mC2, c.c2x, c.c2y);
        ExpectPoint(curve.GetBezierPosition(0.5f), c.midx, c.midy);
        ExpectPoint(curve.GetBezierPosition(0.0f), 100, 100);
        ExpectPoint(curve.GetBezierPosition(1.0f), 160, 100);
    }
    EXPECT_TRUE(output().messagebox.empty());
}

TEST_F(HSTracingCurveTest, AnUnknownFormLeavesTheControlPointsAndSaysSo)
{
    HSTracingCurve curve;
    curve.mP0 = zt_vector2d(100.0f, 100.0f);
    curve.mP3 = zt_vector2d(160.0f, 100.0f);
    curve.mForm = 4;
    curve.GenerateControlPoint();
    EXPECT_EQ(output().messagebox,
              std::vector<std::string>{"HSMusicalNoteTracing::CalculatecontrolPoint// no form define."});
    ExpectPoint(curve.mC1, 0, 0);
    ExpectPoint(curve.mC2, 0, 0);
}

// The measure covers t from 0 to 19/20 only: 95 of a straight line's 100 units; the duration
// is that measure at 35 units a second.
TEST_F(HSTracingCurveTest, LengthMeasureAndTracingDuration)
{
    HSTracingCurve straight = line(100.0f);
    EXPECT_NEAR(straight.CalculateDistanceOfBezierCurve(20), 95.0f, 1e-3);
    EXPECT_NEAR(straight.CalculateDistanceOfBezierCurve(4), 75.0f, 1e-3);
    for (int samples : {1, 0, -5})
        EXPECT_EQ(straight.CalculateDistanceOfBezierCurve(samples), 0.0f) << samples;
    HSTracingCurve seventy = line(70.0f / 0.95f);
    seventy.CalculateTracingDuration();
    EXPECT_NEAR(seventy.mTracingDuration, 2.0f, 1e-5);

    // Init measures the curve its control points shape, and keeps a duration that is given.
    HSTracingCurve curve;
    curve.Init(zt_vector2d(100.0f, 100.0f), zt_vector2d(160.0f, 100.0f), TRACING_MOUNTAIN, 0, -1.0f);
    EXPECT_FLOAT_EQ(curve.mTracingDuration, curve.CalculateDistanceOfBezierCurve(20) / 35.0f);
    EXPECT_GT(curve.mTracingDuration, 60.0f * 0.95f / 35.0f);
    curve.Init(zt_vector2d(100.0f, 100.0f), zt_vector2d(160.0f, 100.0f), TRACING_MOUNTAIN, 0, 4.5f);
    EXPECT_EQ(curve.mTracingDuration, 4.5f);
}

// Ends that coincide give no direction: the control points lie on P0, the curve is one point of
// no length and no duration, and its line is a single dot on P0.
TEST_F(HSTracingCurveTest, CoincidentEnds)
{
    for (int form : {TRACING_CURVE, TRACING_REVERSE, TRACING_MOUNTAIN, TRACING_BUBBLE}) {
        SCOPED_TRACE(form);
        HSTracingCurve curve;
        curve.Init(zt_vector2d(80.0f, 90.0f), zt_vector2d(80.0f, 90.0f), form, 0, -1.0f);
        ExpectPoint(curve.mC1, 80, 90);
        ExpectPoint(curve.mC2, 80, 90);
        EXPECT_EQ(curve.mTracingDuration, 0.0f);
        ASSERT_EQ(curve.mDots.size(), 1u);
        ExpectPoint(curve.mDotPositions[0], 80, 90);
    }
}

// N whole spacings of 21 units in the measured length give N + 1 dots at t = i / (N + 2); a
// curve shorter than one spacing still gets one dot, in its middle.
TEST_F(HSTracingCurveTest, DotLine)
{
    const struct
    {
        float measured;
        size_t dots;
    } cases[] = {{100.0f, 5}, {20.0f, 1}, {21.5f, 2}, {0.5f, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.measured);
        const float length = c.measured / 0.95f;
        HSTracingCurve curve = line(length);
        curve.GenerateDotLine();
        ASSERT_EQ(curve.mDots.size(), c.dots);
        ASSERT_EQ(curve.mDotPositions.size(), c.dots);
        EXPECT_EQ(curve.mCurrentDot, 0u);
        for (size_t i = 0; i < c.dots; i++) {
            const float x = length * static_cast<float>(i + 1) / static_cast<float>(c.dots + 1);
            ExpectPoint(curve.mDots[i].GetCenterPosition(), x, 100);
            ExpectPoint(curve.mDotPositions[i], x, 100);
            EXPECT_EQ(curve.mDots[i].GetSprite(), HFSpriteSetManager::getinstance()->GetSprite("TracingDot"));
            EXPECT_FLOAT_EQ(curve.mDots[i].GetWidth(), 6.0f);
        }
    }
    // A new line replaces the old one.
    HSTracingCurve curve = line(100.0f / 0.95f);
    curve.GenerateDotLine();
    curve.mCurrentDot = 3;
    curve.GenerateDotLine();
    EXPECT_EQ(curve.mDots.size(), 5u);
    EXPECT_EQ(curve.mCurrentDot, 0u);
}

} // namespace
