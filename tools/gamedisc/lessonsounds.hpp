// The sounds of the lesson disc, as DSP-ADPCM "SOUN" files of sounds_wii/: the effects of the
// bundles (the mechanics' "mec_..." sounds, the countdown, the ranking's stamp, the buttons and
// the applause) and the lessons' tune, a waltz in 3/4 whose beats place the notes.
#pragma once
#include <vector>

// The tune: kTuneSeconds long, kTuneBars bars of three beats (90 beats a minute).
constexpr const char* kTuneName = "lesson_tune";
constexpr float kTuneSeconds = 40.0f;
constexpr int kTuneBars = 20;
constexpr float kTuneBeat = kTuneSeconds / float(3 * kTuneBars);

// The time of a beat of the tune, in seconds: beat 0 .. 2 of bar 0 .. kTuneBars - 1, or the beat
// that many beats after the bar's downbeat.
float lessonsounds_beat(int bar, int beat);

// The effects' names, each the name of its file (".snd").
extern const std::vector<const char*> g_LessonEffects;

// Writes the effects and the tune; false when one cannot be written.
bool lessonsounds_write();
