#include "engine/platform/wii/host/host_events.hpp"
#include "engine/platform/wii/host/host_pad.hpp"
#include "engine/platform/wii/host/host_vi.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// What the connect and extension callbacks were told, a line per call.
std::vector<std::string> g_calls;
// Channel that the connect callback disconnects again when it connects (-1: none).
int g_refuse;

void connected(int channel, int reason)
{
    g_calls.push_back("connect " + std::to_string(channel) + " " + std::to_string(reason));
    // Only a connection (reason 0) is refused. The call is logged before the disconnect, so the
    // list shows the connection even though the remote is gone when the callback returns.
    if (reason == 0 && channel == g_refuse)
        host_pad_disconnect(channel);
}

void extension(int channel, int type)
{
    g_calls.push_back("extension " + std::to_string(channel) + " " + std::to_string(type));
}

class HostPadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_calls.clear();
        g_refuse = -1;
        host_pad_init();
        host_events_clear();
        for (int channel = 0; channel < HOST_PAD_REMOTES; channel++) {
            host_pad_setconnectcallback(channel, connected);
            host_pad_setextensioncallback(channel, extension);
        }
    }
    void TearDown() override
    {
        host_events_clear();
        host_pad_init();
    }
    // Applies event lines as the event file does at a retrace.
    static void apply(const char* lines)
    {
        // Each parse starts the events anew, so lines of frame 0 act again although frame 0 was
        // applied before. Lines passed here must carry frame 0, as no later frame is applied. A
        // failed ASSERT leaves only this helper; the calling test goes on.
        std::string error;
        ASSERT_TRUE(host_events_parse(lines, std::string(lines).size(), &error)) << error;
        host_events_apply(0);
    }
    static std::vector<std::string> calls()
    {
        // The swap empties the shared list, so each check sees only the calls made since the one
        // before.
        std::vector<std::string> taken;
        taken.swap(g_calls);
        return taken;
    }
};

TEST_F(HostPadTest, ChangesOfConnectionAndExtensionAreReportedAtTheNextRetrace)
{
    struct change
    {
        const char* lines;
        std::vector<std::string> reported;
    };
    // The cases share one run, so their order matters. The nunchuk attached to remote 2 before its
    // connect is reported right after the connection; the third case detaches it, so the later
    // disconnect is a single line. The last case connects remote 1 again, which is no change and
    // reports nothing.
    const change changes[] = {
        {"0 remote1 connect\n", {"connect 1 0"}},
        {"0 remote2 nunchuk attach\n0 remote2 connect\n", {"connect 2 0", "extension 2 1"}},
        {"0 remote2 nunchuk detach\n", {"extension 2 0"}},
        {"0 remote1 nunchuk attach\n0 remote2 disconnect\n", {"extension 1 1", "connect 2 -1"}},
        {"0 board connect\n", {"connect 3 0", "extension 3 3"}},
        {"0 board disconnect\n", {"connect 3 -1"}},
        {"0 remote1 connect\n0 remote1 accel 0 1 0\n0 remote1 press a\n", {}},
    };
    for (const change& c : changes) {
        apply(c.lines);
        EXPECT_TRUE(calls().empty()) << c.lines;
        host_pad_retrace();
        EXPECT_EQ(calls(), c.reported) << c.lines;
        // A second retrace without a change must stay silent: each change is reported once.
        host_pad_retrace();
        EXPECT_TRUE(calls().empty()) << c.lines;
    }
}

// A remote refused in its connect callback is reported lost at the following retrace, and the
// video's retrace is the one that reports.
TEST_F(HostPadTest, ADisconnectFromACallbackIsReportedAtTheFollowingRetrace)
{
    g_refuse = 1;
    host_vi_init();
    host_pad_getremote(1).connected = true;
    host_vi_waitforretrace();
    EXPECT_EQ(calls(), std::vector<std::string>{"connect 1 0"});
    // The callback's disconnect has already cleared the flag here, while its report with reason -1
    // waits for the next retrace.
    EXPECT_FALSE(host_pad_getremote(1).connected);
    host_vi_waitforretrace();
    EXPECT_EQ(calls(), std::vector<std::string>{"connect 1 -1"});
    host_vi_init();
}

TEST_F(HostPadTest, RemovedCallbacksAndTheStartHearNothing)
{
    host_pad_setconnectcallback(1, nullptr);
    host_pad_setextensioncallback(1, nullptr);
    apply("0 remote1 nunchuk attach\n0 remote1 connect\n");
    host_pad_retrace();
    // Setting the pads back to their start drops remote 1's connection, and the retrace after it
    // must not report that as a change.
    host_pad_init();
    host_pad_retrace();
    EXPECT_TRUE(calls().empty());
}

TEST_F(HostPadTest, CoreReadsMoveNoEdgesOfTheSampleReads)
{
    apply("0 remote0 press home\n0 remote0 press a\n");
    host_pad_corestatus core{};
    host_pad_coreread(0, &core);
    host_pad_coreread(0, &core);
    EXPECT_EQ(core.button, HOST_PAD_HOME | HOST_PAD_A);
    EXPECT_EQ(core.err, 0);
    host_pad_status sample{};
    // This is the first sample read, so both buttons are still fresh presses. Had the two core
    // reads used up the edges, the trigger would be 0.
    ASSERT_EQ(host_pad_read(0, &sample, 1), 1);
    EXPECT_EQ(sample.trigger, HOST_PAD_HOME | HOST_PAD_A);

    apply("0 remote0 error -4\n");
    host_pad_coreread(0, &core);
    EXPECT_EQ(core.err, -4);
    // The same struct is used again, so a failed read has to overwrite the old -4 and clear the
    // buttons. Channel 7 lies past the console's four channels and is answered like an empty one.
    for (int channel : {1, 3, 7}) {
        host_pad_coreread(channel, &core);
        EXPECT_EQ(core.err, HOST_PAD_NOCONTROLLER) << channel;
        EXPECT_EQ(core.button, 0u) << channel;
    }
}

TEST_F(HostPadTest, BatteryLevelsOfRemotesAndTheBoard)
{
    EXPECT_EQ(host_pad_getbattery(0), 4);
    apply("0 remote0 battery 1\n0 remote3 battery 2\n0 board battery 0\n");
    EXPECT_EQ(host_pad_getbattery(0), 1);
    EXPECT_EQ(host_pad_getbattery(3), 2);
    // Channel 3 is shared. Once the board is connected its own level 0, set while it was still
    // away, hides remote 3's level 2.
    apply("0 board connect\n");
    EXPECT_EQ(host_pad_getbattery(3), 0);

    struct badline
    {
        const char* line;
        const char* message;
    };
    const badline bad[] = {{"0 remote0 battery 5", "battery takes a level from 0 to 4"},
                           {"0 board battery -1", "battery takes a level from 0 to 4"},
                           {"0 remote1 battery", "expected 1 value(s)"}};
    for (const badline& b : bad) {
        host_event event{};
        std::string error;
        EXPECT_FALSE(host_events_parseline(b.line, &event, &error)) << b.line;
        EXPECT_EQ(error, b.message) << b.line;
    }
}
} // namespace

// Lines added while a run goes (a test that scripts its input as the screen shows) act at their
// retrace after the lines loaded for it, move the run's end on, and cannot go back before a
// retrace already applied.
TEST(HostEventsAddTest, AddedLinesActAfterTheLoadedOnesOfTheirRetrace)
{
    host_pad_init();
    host_events_clear();
    const char loaded[] = "5 board battery 1\n";
    std::string error;
    // The size leaves out the terminating zero of the array.
    ASSERT_TRUE(host_events_parse(loaded, sizeof loaded - 1, &error)) << error;
    host_event event;
    ASSERT_TRUE(host_events_parseline("5 board battery 2", &event, &error)) << error;
    ASSERT_TRUE(host_events_add(event));
    host_events_apply(5);
    EXPECT_EQ(host_pad_getboard().battery, 2);
    ASSERT_TRUE(host_events_parseline("3 board battery 0", &event, &error)) << error;
    EXPECT_FALSE(host_events_add(event));
    ASSERT_TRUE(host_events_parseline("7 board battery 3", &event, &error)) << error;
    ASSERT_TRUE(host_events_add(event));
    host_events_apply(6);
    EXPECT_EQ(host_pad_getboard().battery, 2);
    // The line for 7 has not acted yet, so the run is over only from 8 on.
    EXPECT_FALSE(host_events_finished(7));
    host_events_apply(7);
    EXPECT_EQ(host_pad_getboard().battery, 3);
    EXPECT_TRUE(host_events_finished(8));
    host_events_clear();
    host_pad_init();
}
