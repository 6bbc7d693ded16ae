// Gesture models: normalising traces, the distance between traces, a model's score and the
// reading of model records.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "game/framework/HNGestureModel.hpp"
#include "tests/framework/zt_gametest.hpp"

namespace {

typedef HNGestureModel::Trace Trace;

class HNGestureModelTest : public ZtGameTest
{};

// n samples, every one (c, 0, 0): flat on every axis, so loading keeps it as it is.
Trace Constant(float c, int n = 16) { return Trace(n, zt_vector3d(c, 0.0f, 0.0f)); }

// Samples (0, 0, 0), (1, 0, 0), ... (n - 1, 0, 0).
Trace Ramp(int n)
{
    Trace trace;
    for (int i = 0; i < n; i++)
        trace.emplace_back(static_cast<float>(i), 0.0f, 0.0f);
    return trace;
}

void ExpectTrace(const Trace& actual, const Trace& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); i++) {
        EXPECT_FLOAT_EQ(actual[i].x, expected[i].x) << "sample " << i;
        EXPECT_FLOAT_EQ(actual[i].y, expected[i].y) << "sample " << i;
        EXPECT_FLOAT_EQ(actual[i].z, expected[i].z) << "sample " << i;
    }
}

// A model read from the bytes of a set holding that one recording.
void LoadOne(HNGestureModel& model, const HNGestureModel::Recording& recording)
{
    const std::vector<uint8_t> bytes = HNGestureModel::WriteModelSet({recording});
    HNGestureModel::Stream stream(bytes.data() + 4, bytes.size() - 4);
    ASSERT_TRUE(model.Load(stream));
    EXPECT_EQ(stream.GetBytesLeft(), 0u);
}

TEST(HNGestureModelStretch, EachAxisSpansTheRangeOnItsOwnAndAFlatAxisKeepsItsValues)
{
    const struct
    {
        const char* what;
        Trace in;
        Trace out;
    } cases[] = {
        {"empty", {}, {}},
        {"one sample", {{5, -2, 7}}, {{5, -2, 7}}},
        {"two samples", {{0, 0, 0}, {1, 2, 3}}, {{-3.4f, -3.4f, -3.4f}, {3.4f, 3.4f, 3.4f}}},
        {"flat y", {{0, 2, 1}, {4, 2, 3}, {2, 2, 5}}, {{-3.4f, 2, -3.4f}, {3.4f, 2, 0}, {0, 2, 3.4f}}},
        {"all flat", {{1, -1, 9}, {1, -1, 9}}, {{1, -1, 9}, {1, -1, 9}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Trace trace = c.in;
        HNGestureModel::StretchGraph(trace);
        ExpectTrace(trace, c.out);
    }
}

TEST(HNGestureModelMatch, ResamplesBothTracesTo16PointsByIndex)
{
    // Indices k * 20 / 16 of a 20-sample ramp against one sample at the origin: the squares of
    // 0, 1, 2, 3, 5, 6, 7, 8, 10, 11, 12, 13, 15, 16, 17, 18.
    EXPECT_FLOAT_EQ(HNGestureModel::MatchGesture(Ramp(20), Trace{{0, 0, 0}}), 1816.0f);
    EXPECT_FLOAT_EQ(HNGestureModel::MatchGesture(Trace{{0, 0, 0}}, Ramp(20)), 1816.0f);
    // A 3-sample example is read at indices 0, 0, 0, 0, 0, 0, 1, ... : 6 zeros, 5 ones, 5 twos.
    EXPECT_FLOAT_EQ(HNGestureModel::MatchGesture(Constant(0.0f), Ramp(3)), 25.0f);
    EXPECT_EQ(HNGestureModel::MatchGesture(Ramp(40), Ramp(40)), 0.0f);
    // An empty trace has nothing to compare: it is infinitely far, never read.
    EXPECT_EQ(HNGestureModel::MatchGesture(Trace{}, Ramp(4)), std::numeric_limits<float>::infinity());
    EXPECT_EQ(HNGestureModel::MatchGesture(Ramp(4), Trace{}), std::numeric_limits<float>::infinity());
}

TEST_F(HNGestureModelTest, ScoreIsTheMeanOfTheBestQuarterOfTheExamples)
{
    // Against 16 samples at the origin, the example (c, 0, 0) is 16 c^2 away.
    HNGestureModel model;
    LoadOne(model,
            {"eight",
             {Constant(5), Constant(1), Constant(3), Constant(2), Constant(4), Constant(6), Constant(7), Constant(8)}});
    EXPECT_FLOAT_EQ(model.Matches(Constant(0)), (16.0f + 64.0f) / 2.0f);

    HNGestureModel three;
    LoadOne(three, {"three", {Constant(0), Constant(0), Constant(0)}});
    const float score = three.Matches(Constant(0));
    EXPECT_TRUE(std::isnan(score));
    EXPECT_FALSE(score < 144.0f);
}

TEST_F(HNGestureModelTest, AnExampleThatIsNotANumberIsNeverTheBest)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (int at = 0; at < 4; at++) {
        std::vector<Trace> examples = {Constant(3), Constant(2), Constant(4), Constant(5)};
        examples[at] = Constant(nan);
        HNGestureModel model;
        LoadOne(model, {"nan", examples});
        const float expected = at == 1 ? 16.0f * 9.0f : 16.0f * 4.0f;
        EXPECT_FLOAT_EQ(model.Matches(Constant(0)), expected) << "not a number at " << at;
    }
}

TEST_F(HNGestureModelTest, LoadReadsTheNameAndNormalisedExamplesAndActivates)
{
    HNGestureModel model;
    LoadOne(model, {"lift", {Trace{{0, 0, 0}, {1, 2, 3}}, Trace{}, Trace{{7, 8, 9}}}});
    EXPECT_EQ(model.GetName(), "lift");
    EXPECT_TRUE(model.IsActive());
    // The example without samples is dropped.
    ASSERT_EQ(model.GetExamples().size(), 2u);
    ExpectTrace(model.GetExamples()[0], {{-3.4f, -3.4f, -3.4f}, {3.4f, 3.4f, 3.4f}});
    ExpectTrace(model.GetExamples()[1], {{7, 8, 9}});

    // Loading again replaces what the model held.
    model.SetActive(false);
    LoadOne(model, {"", {Constant(1)}});
    EXPECT_EQ(model.GetName(), "");
    EXPECT_TRUE(model.IsActive());
    ASSERT_EQ(model.GetExamples().size(), 1u);
}

TEST_F(HNGestureModelTest, ARecordCutAnywhereLeavesTheModelEmptyAndInactive)
{
    const std::vector<uint8_t> bytes =
        HNGestureModel::WriteModelSet({{"swing", {Ramp(3), Trace{}, Trace{{1, 2, 3}, {4, 5, 6}}}}});
    for (size_t size = 4; size < bytes.size(); size++) {
        HNGestureModel model;
        LoadOne(model, {"old", {Constant(1)}});
        HNGestureModel::Stream stream(bytes.data() + 4, size - 4);
        EXPECT_FALSE(model.Load(stream)) << "cut at " << size;
        EXPECT_FALSE(model.IsActive());
        EXPECT_EQ(model.GetName(), "");
        EXPECT_TRUE(model.GetExamples().empty());
    }
}

TEST_F(HNGestureModelTest, CountsBeyondTheBytesLeftFailAtOnce)
{
    // A name of 200 bytes in 3; 2^32 - 1 examples in 4 bytes; 2^32 - 1 samples in 12 bytes. Each
    // fails before reading what follows the count.
    const struct
    {
        std::vector<uint8_t> record;
        size_t left;
    } cases[] = {
        {{200, 'a', 'b', 'c'}, 3},
        {{1, 'a', 0xff, 0xff, 0xff, 0xff, 0, 0, 0, 0}, 4},
        {{1, 'a', 1, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 12},
    };
    for (const auto& c : cases) {
        HNGestureModel model;
        HNGestureModel::Stream stream(c.record.data(), c.record.size());
        EXPECT_FALSE(model.Load(stream));
        EXPECT_EQ(stream.GetBytesLeft(), c.left);
        EXPECT_TRUE(model.GetExamples().empty());
    }
}

TEST(HNGestureModelWrite, TheSetStartsWithItsCountAndNamesAreCutTo255Bytes)
{
    const std::vector<uint8_t> empty = HNGestureModel::WriteModelSet({});
    EXPECT_EQ(empty, (std::vector<uint8_t>{0, 0, 0, 0}));
    const std::vector<uint8_t> bytes = HNGestureModel::WriteModelSet({{std::string(300, 'n'), {Trace{{1, 0, 0}}}}});
    EXPECT_EQ(bytes.size(), 4u + 1 + 255 + 4 + 4 + 12);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[4], 255);
    // 1.0f is 0x3f800000, little-endian.
    EXPECT_EQ((std::vector<uint8_t>(bytes.end() - 12, bytes.end() - 8)), (std::vector<uint8_t>{0, 0, 0x80, 0x3f}));
}

} // namespace
