// Motion lines of the event file: a curve plays one sample a frame from the frame after its line,
// on its own remote, until it ends, an accel line replaces it or another curve takes its place;
// the run lasts until it has played; a name that is not a curve stops the file at its line.
#include "engine/platform/wii/host/host_events.hpp"
#include "engine/platform/wii/host/host_motion.hpp"
#include "engine/platform/wii/host/host_pad.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {
class HostMotionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host_pad_init();
        host_events_clear();
    }
    void TearDown() override
    {
        host_events_clear();
        host_pad_init();
    }
    static void load(const std::string& lines)
    {
        std::string error;
        ASSERT_TRUE(host_events_parse(lines.data(), lines.size(), &error)) << error;
    }
    // The acceleration of a remote after the event file's frames up to last.
    static host_motion_sample at(int remote, uint32_t last)
    {
        for (uint32_t frame = 0; frame <= last; frame++)
            host_events_apply(frame);
        const float* acc = host_pad_getremote(remote).acc;
        return {acc[0], acc[1], acc[2]};
    }
};

TEST_F(HostMotionTest, ACurvePlaysASampleAFrameFromTheFrameAfterItsLine)
{
    const int swing = host_motion_find("swingleft");
    const int length = host_motion_getlength(swing);
    load("5 remote2 connect\n5 remote2 accel 0 1 0\n5 remote2 motion swingleft\n");
    EXPECT_EQ(at(2, 5), (host_motion_sample{0, 1, 0})) << "the line's own frame keeps the acceleration";
    for (int frame = 0; frame < length; frame++)
        ASSERT_EQ(at(2, 6 + frame), host_motion_getsample(swing, frame)) << frame;
    EXPECT_EQ(at(2, 6 + length + 10), (host_motion_sample{0, 1, 0})) << "a curve ends at rest";
    EXPECT_EQ(at(0, 0), (host_motion_sample{0, 0, 0})) << "the other remotes stay as they were";
    // The run lasts until the curve has played, not just to the line's frame.
    EXPECT_FALSE(host_events_finished(5 + length));
    EXPECT_TRUE(host_events_finished(6 + length));
}

TEST_F(HostMotionTest, AnAccelLineOrAnotherCurveTakesTheCurvesPlace)
{
    const int circle = host_motion_find("circle");
    const int swing = host_motion_find("swingup");
    load("0 remote0 motion circle\n10 remote0 accel 0.5 0.25 -0.5\n");
    EXPECT_EQ(at(0, 9), host_motion_getsample(circle, 8));
    EXPECT_EQ(at(0, 30), (host_motion_sample{0.5f, 0.25f, -0.5f}));
    load("0 remote0 motion circle\n10 remote0 motion swingup\n");
    EXPECT_EQ(at(0, 11), host_motion_getsample(swing, 0)) << "a new curve starts from its beginning";
    // Clearing the events stops what plays.
    host_events_clear();
    const host_motion_sample now = at(0, 0);
    host_events_apply(12);
    EXPECT_EQ(at(0, 0), now);
}

TEST_F(HostMotionTest, EveryCurveIsFoundByItsNameAndReturnsToRestAtTheEnd)
{
    ASSERT_EQ(host_motion_count(), 5);
    for (int curve = 0; curve < host_motion_count(); curve++) {
        const char* name = host_motion_getname(curve);
        EXPECT_EQ(host_motion_find(name), curve) << name;
        const int length = host_motion_getlength(curve);
        EXPECT_EQ(length, static_cast<int>(host_motion_getgesture(curve).size()) + HOST_MOTION_SETTLE) << name;
        EXPECT_EQ(host_motion_getsample(curve, length - 1), (host_motion_sample{0, 1, 0})) << name;
        // Each sample differs from the one before, as the remote only reports changes: a curve
        // that held still would stop the game's recognisers in the middle of it.
        for (int frame = 1; frame < length; frame++)
            ASSERT_NE(host_motion_getsample(curve, frame), host_motion_getsample(curve, frame - 1)) << name << frame;
    }
    EXPECT_EQ(host_motion_find("Circle"), -1);
}

TEST_F(HostMotionTest, AMotionLineNamesACurve)
{
    struct badline
    {
        const char* text;
        const char* message;
    };
    const badline bad[] = {
        {"0 remote0 motion swingup\n3 remote1 motion twirl\n", "line 2: unknown motion 'twirl'"},
        {"# nothing\n3 remote0 motion\n", "line 2: expected 1 value(s)"},
        {"3 remote0 motion swingup circle\n", "line 1: expected 1 value(s)"},
        {"3 board motion circle\n", "line 1: unknown event 'motion'"},
    };
    load("0 remote0 motion circle\n");
    for (const badline& b : bad) {
        std::string error;
        EXPECT_FALSE(host_events_parse(b.text, std::string(b.text).size(), &error)) << b.text;
        EXPECT_EQ(error, b.message) << b.text;
    }
    EXPECT_EQ(host_events_count(), 1) << "a bad file loads nothing";
}
} // namespace
