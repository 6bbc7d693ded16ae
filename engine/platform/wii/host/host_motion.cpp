#include "engine/platform/wii/host/host_motion.hpp"

#include "engine/platform/wii/host/host_pad.hpp"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kPi = 3.14159265f;
constexpr host_motion_sample kRest = {0.0f, 1.0f, 0.0f};
// A swing lasts 0.6 s at 60 frames a second and peaks at 2 g beyond rest either way: a brisk
// swing of the forearm, well past what the recognisers take for a remote at rest.
constexpr int kSwingSamples = 36;
constexpr float kSwingPeak = 2.0f;
constexpr float kSwingArc = 0.4f;
// The circle: 48 samples a turn (0.8 s); the arm's pull reads 3.5 g along y at the top and
// bottom and 1.5 g along x at the sides. It starts from an eighth of a turn past the top, where
// the hand first braces for a moment (22 frames, with the sensor's noise): the circle counter
// only watches a remote that has been moving for a while, and the brace gives it that time
// without a push it could take for the start of a turn.
constexpr int kTurnSamples = 48;
constexpr float kTurnPush = 3.5f;
constexpr float kTurnSide = 1.5f;
constexpr float kTurnStart = 0.25f * kPi;
constexpr int kBraceSamples = 22;
// Frames in which the arm brakes from the closing push back to rest.
constexpr int kBrakeSamples = 6;
// The accelerometer's noise at rest, within what the recognisers take for rest.
constexpr float kNoise = 0.004f;

// Gravity and the pull of a circle at an angle from the top.
host_motion_sample pull(float angle) { return {kTurnSide * std::sin(angle), 1.0f - kTurnPush * std::cos(angle), 0.0f}; }

struct curve
{
    const char* name;
    std::vector<host_motion_sample> gesture;
};

// One period of a sine about rest along an axis: the push, then the braking; the other of x and
// y bulges a little, as the hand swings on an arc. Without that bulge the other axis would stay
// still but for what is left of the motion before, which the gesture recogniser, stretching
// every axis to one span, would take for a motion of its own. The bulge leans away from the
// side a circle starts on, so that the recogniser does not take the start of a circle for a
// swing.
std::vector<host_motion_sample> swing(int axis, float sign)
{
    std::vector<host_motion_sample> samples;
    for (int k = 1; k < kSwingSamples; k++) {
        const float t = static_cast<float>(k) / kSwingSamples;
        host_motion_sample s = kRest;
        s[axis] += sign * kSwingPeak * std::sin(2.0f * kPi * t);
        s[1 - axis] -= kSwingArc * std::sin(kPi * t);
        samples.push_back(s);
    }
    return samples;
}

// The brace, the turn round to the top and the braking back to rest. The pull turns so that x
// comes back to rest at the top: the braking leaves no sideways swing that could count towards
// another turn.
std::vector<host_motion_sample> circle()
{
    std::vector<host_motion_sample> samples;
    for (int k = 0; k < kBraceSamples; k++) {
        host_motion_sample s = pull(kTurnStart);
        s[1] += k % 2 == 0 ? -kNoise : kNoise;
        samples.push_back(s);
    }
    const int steps = static_cast<int>(std::lround((2.0f * kPi - kTurnStart) / (2.0f * kPi) * kTurnSamples));
    for (int k = 1; k <= steps; k++)
        samples.push_back(pull(kTurnStart + (2.0f * kPi - kTurnStart) * static_cast<float>(k) / steps));
    const float top = samples.back()[1];
    for (int k = 1; k < kBrakeSamples; k++)
        samples.push_back({0.0f, 1.0f + (top - 1.0f) * static_cast<float>(kBrakeSamples - k) / kBrakeSamples, 0.0f});
    return samples;
}

const std::vector<curve>& curves()
{
    static const std::vector<curve> table = {
        {"swingup", swing(1, 1.0f)},    {"swingdown", swing(1, -1.0f)}, {"swingleft", swing(0, -1.0f)},
        {"swingright", swing(0, 1.0f)}, {"circle", circle()},
    };
    return table;
}

struct playing
{
    int curve = -1;
    uint32_t start = 0; // the frame of the line: the curve's first sample comes a frame later
};
playing g_playing[HOST_PAD_REMOTES];

bool valid(int curve) { return curve >= 0 && curve < host_motion_count(); }
} // namespace

int host_motion_find(const std::string& name)
{
    for (int i = 0; i < host_motion_count(); i++)
        if (name == curves()[i].name)
            return i;
    return -1;
}

int host_motion_count() { return static_cast<int>(curves().size()); }

const char* host_motion_getname(int curve) { return valid(curve) ? curves()[curve].name : ""; }

const std::vector<host_motion_sample>& host_motion_getgesture(int curve)
{
    static const std::vector<host_motion_sample> none;
    return valid(curve) ? curves()[curve].gesture : none;
}

int host_motion_getlength(int curve)
{
    return valid(curve) ? static_cast<int>(host_motion_getgesture(curve).size()) + HOST_MOTION_SETTLE : 0;
}

// The settling alternates about rest and ends on rest itself.
host_motion_sample host_motion_getsample(int curve, int frame)
{
    const std::vector<host_motion_sample>& gesture = host_motion_getgesture(curve);
    const int settle = frame - static_cast<int>(gesture.size());
    if (frame >= 0 && settle < 0)
        return gesture[static_cast<size_t>(frame)];
    host_motion_sample s = kRest;
    if (settle >= 0 && settle < HOST_MOTION_SETTLE - 1)
        s[1] += settle % 2 == 0 ? kNoise : -kNoise;
    return s;
}

void host_motion_play(int remote, int curve, uint32_t frame)
{
    if (remote >= 0 && remote < HOST_PAD_REMOTES)
        g_playing[remote] = valid(curve) ? playing{curve, frame} : playing{};
}

void host_motion_stop(int remote) { host_motion_play(remote, -1, 0); }

void host_motion_step(uint32_t frame)
{
    for (int remote = 0; remote < HOST_PAD_REMOTES; remote++) {
        playing& p = g_playing[remote];
        if (p.curve < 0 || frame <= p.start)
            continue;
        const int length = host_motion_getlength(p.curve);
        const uint64_t played = uint64_t{frame} - p.start - 1;
        const host_motion_sample s =
            host_motion_getsample(p.curve, static_cast<int>(std::min<uint64_t>(played, length - 1)));
        std::copy(s.begin(), s.end(), host_pad_getremote(remote).acc);
        if (played + 1 >= static_cast<uint64_t>(length))
            p = playing{};
    }
}

void host_motion_clear()
{
    for (playing& p : g_playing)
        p = playing{};
}
