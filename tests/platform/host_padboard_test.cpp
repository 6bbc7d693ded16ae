// The Balance Board of the controller stand-in: its commands and their completions at retraces,
// its status and its calibration library.
#include "engine/platform/wii/host/host_pad.hpp"
#include "engine/platform/wii/host/host_vi.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// One callback as it ran: which, its channel and value, and the retrace it ran at.
struct call
{
    std::string what;
    int channel;
    int32_t value;
    uint32_t retrace;

    // Compares every field, the retrace included, so an expected call also fixes when it ran.
    bool operator==(const call&) const = default;
};
std::vector<call> g_calls;

void record(const char* what, int channel, int32_t value)
{
    g_calls.push_back({what, channel, value, host_vi_getretracecount()});
}
void oncompletion(int channel, int32_t result) { record("completion", channel, result); }
// Sends a new command from inside a completion. That command has to wait for the next retrace
// instead of completing in the one still running.
void resend(int channel, int32_t result)
{
    record("resend", channel, result);
    host_pad_boardcommand(0, oncompletion);
}

class HostPadBoard : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_calls.clear();
        // Starts the retrace count at 0 again; the retrace numbers that the tests expect count
        // from here.
        host_vi_init();
        host_pad_init();
    }
    void TearDown() override { host_pad_init(); }

    static void retraces(int n)
    {
        for (int i = 0; i < n; i++)
            host_vi_waitforretrace();
    }
    static host_pad_boardstatus status()
    {
        // The result is dropped here, so tests that check for a failed read call the function
        // directly.
        host_pad_boardstatus s;
        host_pad_boardreadstatus(&s);
        return s;
    }
    static void setweights(float w0, float w1, float w2, float w3)
    {
        const float w[4] = {w0, w1, w2, w3};
        // Sets the loads in kilograms directly on the board's state; the raw sensor values appear
        // only when the status is read.
        std::memcpy(host_pad_getboard().weight, w, sizeof w);
    }
};

TEST_F(HostPadBoard, CompletionsComeARetraceAfterTheCommand)
{
    host_pad_getboard().connected = true;
    retraces(1);
    // A null callback is accepted: the command succeeds and leaves no entry in the list.
    ASSERT_EQ(host_pad_boardcommand(170, nullptr), 0);
    ASSERT_EQ(host_pad_boardcommand(0, resend), 0);
    EXPECT_TRUE(g_calls.empty());
    retraces(1);
    // The command that the completion sends completes at the retrace after.
    ASSERT_EQ(g_calls.size(), 1u);
    // Sent after retrace 1, completed at retrace 2. The resent command follows at retrace 3.
    EXPECT_EQ(g_calls[0], (call{"resend", 3, 0, 2}));
    retraces(1);
    ASSERT_EQ(g_calls.size(), 2u);
    EXPECT_EQ(g_calls[1], (call{"completion", 3, 0, 3}));
    // Retraces 4 to 6 add nothing, as a completion runs once.
    retraces(3);
    EXPECT_EQ(g_calls.size(), 2u);

    // A board that goes before the completion completes it with an error; without a board a
    // command is refused and completes never.
    host_pad_boardcommand(0, oncompletion);
    // The command above was accepted after retrace 6 and is still pending, so it fails at retrace
    // 7. The next one is refused through its return value alone, which is why the list grows by
    // one entry and not two.
    host_pad_disconnect(HOST_PAD_BOARDCHANNEL);
    EXPECT_EQ(host_pad_boardcommand(0, oncompletion), HOST_PAD_NOCONTROLLER);
    retraces(3);
    ASSERT_EQ(g_calls.size(), 3u);
    EXPECT_EQ(g_calls[2], (call{"completion", 3, HOST_PAD_NOCONTROLLER, 7}));
}

TEST_F(HostPadBoard, DisconnectingChannelThreeTakesTheBoardFirst)
{
    host_pad_getremote(3).connected = true;
    host_pad_getboard().connected = true;
    host_pad_disconnect(3);
    EXPECT_FALSE(host_pad_getboard().connected);
    EXPECT_TRUE(host_pad_getremote(3).connected);
    // Starts as the board's type, so the check passes only if the probe writes the remote's type
    // over it.
    uint32_t type = HOST_PAD_BOARD;
    EXPECT_EQ(host_pad_probe(3, &type), 0);
    EXPECT_EQ(type, HOST_PAD_CORE);
    host_pad_disconnect(3);
    EXPECT_FALSE(host_pad_getremote(3).connected);
}

TEST_F(HostPadBoard, StatusCarriesRawSensorValuesAndTheTemperature)
{
    host_pad_boardstatus s;
    EXPECT_EQ(host_pad_boardreadstatus(&s), HOST_PAD_NOCONTROLLER);
    // Even a failed read fills the status, with the error and a zero sensor value, so a caller
    // finds no leftovers in it.
    EXPECT_EQ(s.err, HOST_PAD_NOCONTROLLER);
    EXPECT_EQ(s.press[0], 0);

    host_pad_getboard().connected = true;
    // A sensor without load does not read zero: 0 kg on the first one gives 2890. Values that
    // would fall outside 0 to 65535 are held at the nearer end.
    setweights(0.0f, 1.0f, -40.0f, 1000.0f);
    // The status passes this value on unchanged, although the temperature correction treats it as
    // no reading.
    host_pad_getboard().temperature = -128;
    ASSERT_EQ(host_pad_boardreadstatus(&s), 0);
    EXPECT_EQ(s.press[0], 2890);
    EXPECT_EQ(s.press[1], 3220);
    EXPECT_EQ(s.press[2], 0);     // no load under the empty reading
    EXPECT_EQ(s.press[3], 65535); // nor over the sensor's range
    EXPECT_EQ(s.temp, -128);
    EXPECT_EQ(s.err, 0);
}

// Weights read back through the calibration, and the loaded answer of the read.
TEST_F(HostPadBoard, CalibrationTurnsRawValuesIntoKilograms)
{
    host_pad_getboard().connected = true;
    double w[4];
    // Until the calibration is set up, both reading weights and setting zero points fail with -1,
    // even with the board connected.
    EXPECT_EQ(host_pad_boardcalibrationstatus(), 0);
    EXPECT_EQ(host_pad_boardread(status(), w), -1);
    EXPECT_EQ(host_pad_boardsetzero(w), -1);
    ASSERT_EQ(host_pad_boardsetupcalibration(), 1);
    EXPECT_EQ(host_pad_boardcalibrationstatus(), 1);

    struct
    {
        float load[4];
        // The result is 1 only when the four loads add up to more than 2 kg: 0.51 + 3 * 0.5 = 2.01
        // counts as loaded. The weights are filled in either way, negative ones included.
        int result;
    } const cases[] = {
        {{0.0f, 0.0f, 0.0f, 0.0f}, 0},     {{0.5f, 0.5f, 0.5f, 0.5f}, 0}, // 2.0 kg is not loaded
        {{0.51f, 0.5f, 0.5f, 0.5f}, 1},    {{15.0f, 15.0f, 15.0f, 15.0f}, 1},
        {{40.0f, 40.0f, 40.0f, 40.0f}, 1}, {{-1.0f, 0.0f, 0.0f, 0.0f}, 0},
    };
    for (const auto& c : cases) {
        setweights(c.load[0], c.load[1], c.load[2], c.load[3]);
        EXPECT_EQ(host_pad_boardread(status(), w), c.result) << c.load[0];
        for (int i = 0; i < 4; i++)
            EXPECT_NEAR(w[i], c.load[i], 1e-6) << i;
    }
}

TEST_F(HostPadBoard, ZeroPointsSetFromRawValuesShiftEveryReading)
{
    host_pad_getboard().connected = true;
    host_pad_boardsetupcalibration();
    setweights(0.4f, 0.3f, 0.2f, 0.1f);
    host_pad_boardstatus s = status();
    // Zero points are raw readings and not kilograms, so the present status is taken as the new
    // empty state.
    const double zero[4] = {double(s.press[0]), double(s.press[1]), double(s.press[2]), double(s.press[3])};
    ASSERT_EQ(host_pad_boardsetzero(zero), 0);
    double w[4];
    // The 1 kg still on the board now counts as nothing, so the answer is 0, not loaded.
    EXPECT_EQ(host_pad_boardread(status(), w), 0);
    for (double v : w)
        EXPECT_NEAR(v, 0.0, 1e-9);
    setweights(15.0f, 15.0f, 15.0f, 15.0f);
    host_pad_boardread(status(), w);
    // Each sensor loses its own zero load: 15 - 0.4 = 14.6 on the first and 15 - 0.1 = 14.9 on the
    // last.
    EXPECT_NEAR(w[0], 14.6, 1e-9);
    EXPECT_NEAR(w[3], 14.9, 1e-9);

    // A board switched off and on again is calibrated afresh, without the old zero points.
    host_pad_disconnect(HOST_PAD_BOARDCHANNEL);
    EXPECT_EQ(host_pad_boardcalibrationstatus(), 0);
    // Setting up without a board answers 0 and gives no calibration, so it has to be called again
    // after the reconnect.
    EXPECT_EQ(host_pad_boardsetupcalibration(), 0);
    host_pad_getboard().connected = true;
    ASSERT_EQ(host_pad_boardsetupcalibration(), 1);
    host_pad_boardread(status(), w);
    EXPECT_NEAR(w[0], 15.0, 1e-9);
}

TEST_F(HostPadBoard, TemperatureCorrectionFailsWithoutAReading)
{
    host_pad_getboard().connected = true;
    struct
    {
        int8_t temperature;
        int result;
    } const cases[] = {{25, 0}, {0, 0}, {-20, 0}, {126, 0}, {127, -1}, {-128, -1}};
    // Both ends of the signed byte, 127 and -128, stand for no reading, while 126 is still a valid
    // temperature.
    for (const auto& c : cases) {
        host_pad_getboard().temperature = c.temperature;
        double corrected = 0.0;
        EXPECT_EQ(host_pad_boardcorrect(61.5, &corrected, status()), c.result) << int(c.temperature);
        // Starting from 0.0 shows that the weight is written even when the correction fails. At
        // each temperature tried here it comes back unchanged.
        EXPECT_DOUBLE_EQ(corrected, 61.5);
    }
}

} // namespace
