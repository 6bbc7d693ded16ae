#include "tools/common/motionset.hpp"

#include "engine/platform/wii/host/host_motion.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {
typedef std::vector<host_motion_sample> trace;

// A repeat lasts from 85 % to 115 % of the curve's time.
constexpr float kShortest = 0.85f;
constexpr float kTempoRange = 0.3f;
// The unsteadiness: up to 5 % of the span an axis moves over, either way. An axis that does not
// move stays still: the recogniser stretches every axis that moves to the same span, and would
// blow a little noise on a still axis up into a motion of its own.
constexpr float kUnsteady = 0.05f;
constexpr uint32_t kSeed = 20261215;

// A uniform number from 0 to 1 (1 excluded), from the generator's bits alone, so that every
// library gives the same.
float uniform(std::mt19937& random) { return static_cast<float>(random() >> 8) * (1.0f / 16777216.0f); }

// The curve stretched to that many samples, read between its samples linearly.
trace retimed(const trace& curve, int count)
{
    trace out;
    const float last = static_cast<float>(curve.size() - 1);
    for (int i = 0; i < count; i++) {
        const float at = last * static_cast<float>(i) / static_cast<float>(count - 1);
        const size_t below = std::min(static_cast<size_t>(at), curve.size() - 2);
        const float part = at - static_cast<float>(below);
        host_motion_sample s;
        for (int axis = 0; axis < 3; axis++)
            s[axis] = curve[below][axis] + part * (curve[below + 1][axis] - curve[below][axis]);
        out.push_back(s);
    }
    return out;
}

float span(const trace& curve, int axis)
{
    const auto [low, high] = std::minmax_element(curve.begin(), curve.end(),
                                                 [axis](const auto& a, const auto& b) { return a[axis] < b[axis]; });
    return (*high)[axis] - (*low)[axis];
}

trace jittered(const trace& curve, std::mt19937& random)
{
    const float tempo = kShortest + kTempoRange * uniform(random);
    trace out = retimed(curve, static_cast<int>(std::lround(tempo * static_cast<float>(curve.size()))));
    for (int axis = 0; axis < 3; axis++) {
        const float reach = kUnsteady * span(curve, axis);
        for (host_motion_sample& s : out)
            s[axis] += reach * (2.0f * uniform(random) - 1.0f);
    }
    return out;
}

// A sample as the game reads it from the remote, x and y turned about (the accelerometer's axes
// against the game's): models hold what the game's recogniser records.
host_motion_sample asread(const host_motion_sample& s) { return {-s[0], -s[1], s[2]}; }

void put32(std::string& bytes, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<char>(value >> shift));
}
} // namespace

std::string tools_motionset()
{
    std::mt19937 random(kSeed);
    std::string bytes;
    put32(bytes, static_cast<uint32_t>(host_motion_count()));
    for (int curve = 0; curve < host_motion_count(); curve++) {
        const std::string name = host_motion_getname(curve);
        bytes.push_back(static_cast<char>(name.size()));
        bytes += name;
        put32(bytes, TOOLS_MOTIONEXAMPLES);
        for (int example = 0; example < TOOLS_MOTIONEXAMPLES; example++) {
            const trace copy = jittered(host_motion_getgesture(curve), random);
            put32(bytes, static_cast<uint32_t>(copy.size()));
            for (const host_motion_sample& s : copy)
                for (float value : asread(s))
                    put32(bytes, std::bit_cast<uint32_t>(value));
        }
    }
    return bytes;
}
