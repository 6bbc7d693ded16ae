#include "tools/gamedisc/lessonsounds.hpp"

#include <cmath>
#include <string>

#include "tools/common/soundfile.hpp"
#include "tools/gamedisc/discfiles.hpp"

namespace {
struct teffect
{
    const char* name;
    std::vector<float> hertz; // notes one after the other
    float seconds;            // each
};

const teffect kEffects[] = {
    {"mec_abilties", {523.25f, 783.99f, 1046.5f}, 0.08f},
    {"mec_focus_good", {659.25f, 987.77f}, 0.1f},
    {"mec_focus_bad", {311.13f, 233.08f}, 0.12f},
    {"mec_nervous_particles", {880.0f, 932.33f, 880.0f, 932.33f}, 0.05f},
    {"mec_nervous_particles_wipe", {1174.66f, 880.0f, 659.25f}, 0.05f},
    {"mec_note_nervous", {587.33f}, 0.1f},
    {"mec_note_nervous_perfect", {587.33f, 1174.66f}, 0.08f},
    {"countdown_start", {880.0f}, 0.15f},
    {"countdown_hurry_up", {1318.51f, 0.0f, 1318.51f}, 0.06f},
    {"rkg_reward_stamp", {130.81f, 98.0f}, 0.09f},
    {"btn_valid", {1046.5f}, 0.05f},
    {"applause", {0.0f}, 1.5f},
};

// The applause: noise from a fixed walk, rising and falling.
std::vector<int16_t> applause(float seconds)
{
    const int count = int(seconds * kSoundRate);
    std::vector<int16_t> samples(size_t(count), 0);
    uint32_t seed = 2024;
    for (int i = 0; i < count; i++) {
        seed = seed * 1664525u + 1013904223u;
        const float noise = float(int32_t(seed >> 16) - 32768) / 32768.0f;
        const float swell = std::sin(float(M_PI) * float(i) / float(count));
        samples[size_t(i)] = int16_t(std::lround(5000.0f * swell * noise));
    }
    return samples;
}

std::vector<int16_t> effect(const teffect& e)
{
    return e.hertz.size() == 1 && e.hertz[0] == 0.0f ? applause(e.seconds) : disc_notes(e.hertz, e.seconds, 8000.0f);
}

// A plucked note added to the tune from start seconds on: a sine and its octave dying away.
void pluck(std::vector<float>& tune, float start, float hertz, float seconds, float amplitude)
{
    const size_t first = size_t(std::lround(start * kSoundRate));
    const size_t count = size_t(seconds * kSoundRate);
    for (size_t i = 0; i < count && first + i < tune.size(); i++) {
        const float t = float(i) / kSoundRate;
        const float attack = std::fmin(1.0f, float(i) / 64.0f);
        const float decay = std::exp(-3.0f * t / seconds);
        const float wave = std::sin(2.0f * float(M_PI) * hertz * t) + 0.25f * std::sin(4.0f * float(M_PI) * hertz * t);
        tune[first + i] += amplitude * attack * decay * wave;
    }
}

// Semitones above A 220 Hz.
float tone(int semitones) { return 220.0f * std::pow(2.0f, float(semitones) / 12.0f); }

// The waltz: bar by bar, a chord (root, third, fifth in semitones above A 220) played as the
// bass on the first beat and the third and fifth on the second and third, under a melody of one
// note a beat. Four chords of A minor, C, D minor and E, five times over.
std::vector<int16_t> waltz()
{
    constexpr int kChords[4][3] = {{0, 3, 7}, {3, 7, 10}, {5, 8, 12}, {7, 11, 14}};
    constexpr int kMelody[4][3] = {{12, 15, 19}, {19, 15, 22}, {17, 20, 24}, {19, 23, 26}};
    std::vector<float> tune(size_t(kTuneSeconds * kSoundRate), 0.0f);
    for (int bar = 0; bar < kTuneBars; bar++) {
        const int c = bar % 4;
        pluck(tune, lessonsounds_beat(bar, 0), tone(kChords[c][0] - 12), 3.0f * kTuneBeat, 5000.0f);
        for (int beat = 1; beat < 3; beat++)
            for (int n = 1; n < 3; n++)
                pluck(tune, lessonsounds_beat(bar, beat), tone(kChords[c][n]), kTuneBeat, 1800.0f);
        for (int beat = 0; beat < 3; beat++)
            pluck(tune, lessonsounds_beat(bar, beat), tone(kMelody[c][(beat + bar / 4) % 3]), kTuneBeat, 3500.0f);
    }
    std::vector<int16_t> samples;
    for (const float v : tune)
        samples.push_back(int16_t(std::lround(std::fmax(-32767.0f, std::fmin(32767.0f, v)))));
    return samples;
}
} // namespace

const std::vector<const char*> g_LessonEffects = [] {
    std::vector<const char*> names;
    for (const teffect& e : kEffects)
        names.push_back(e.name);
    return names;
}();

float lessonsounds_beat(int bar, int beat) { return (float(bar) * 3.0f + float(beat)) * kTuneBeat; }

bool lessonsounds_write()
{
    for (const teffect& e : kEffects)
        if (!tools_savesound(("sounds_wii/" + std::string(e.name) + ".snd").c_str(), effect(e), kSoundRate, false))
            return false;
    return tools_savesound((std::string("sounds_wii/") + kTuneName + ".snd").c_str(), waltz(), kSoundRate, false);
}
