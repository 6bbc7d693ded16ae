// Sample editing of sounds: per-sample access, resampling and channel conversion, tones,
// mixing, volume, normalisation, smoothing and silence removal. Every operation first unpacks
// a packed record to level 0 and does nothing for a null record. All of them go through the
// two accessors, so indices outside the sound read 0 and writes there are ignored; stored
// values are held to -32768..32767.
#pragma once
#include <cstdint>

struct zt_tsound;

// Frame index: both samples of a stereo frame, the one sample twice for mono; 0 and 0 outside.
void zt_sound_getsample(zt_tsound* sound, int64_t index, int* left, int* right);
// Stereo stores both values, mono their mean ((left + right) >> 1).
void zt_sound_setsample(zt_tsound* sound, int64_t index, int left, int right);
// Resamples to frequency (at least 1) and converts to stereo or mono in place; the record
// keeps its address and name and loses its parent class.
void zt_sound_convert(zt_tsound* sound, int frequency, int stereo);
// Adds a tone of that frequency and amplitude to every sample: a sine, or a square wave that
// adds the amplitude where the sine is negative and takes it off elsewhere.
void zt_sound_generatesinus(zt_tsound* sound, int frequency, int amplitude);
void zt_sound_generatesquare(zt_tsound* sound, int frequency, int amplitude);
// Writes the source's samples into the destination from frame start on.
void zt_sound_copysound(zt_tsound* destination, int64_t start, zt_tsound* source);
// Adds the source to the destination sample by sample (the source reads 0 past its end).
void zt_sound_mixsound(zt_tsound* destination, zt_tsound* source);
// Scales every sample so that the loudest reaches level (held to 0..65535); a silent sound is
// left as it is.
void zt_sound_normalize(zt_tsound* sound, int level);
// Low-pass filters over 5 and 9 taps, each value written back before the next is computed.
void zt_sound_smooth(zt_tsound* sound);
void zt_sound_smoothmore(zt_tsound* sound);
// Cuts the frames whose samples all lie within -2048..2048 at both ends (all of a sound that
// is silent throughout).
void zt_sound_removesilence(zt_tsound* sound);
// Inserts count silent frames before frame index, or removes count frames from it; refused
// (false) outside the sound or beyond the largest record.
bool zt_sound_insertsample(zt_tsound* sound, int64_t count, int64_t index);
bool zt_sound_deletesample(zt_tsound* sound, int64_t count, int64_t index);
// Inserts the source's raw sample bytes before the destination's byte position (0 to its byte
// size), whatever the two formats; the source may be the destination itself. Refused (false)
// for an empty source, a position outside or a result beyond the largest record.
bool zt_sound_appendsound(zt_tsound* destination, zt_tsound* source, int64_t position);

int zt_gsound_convert();
int zt_gsound_insertsample();
int zt_gsound_deletesample();
int zt_gsound_getsample();
int zt_gsound_setsample();
int zt_gsound_clear();
int zt_gsound_generatesinus();
int zt_gsound_generatesquare();
int zt_gsound_copysound();
int zt_gsound_appendsound();
int zt_gsound_changevolume();
int zt_gsound_mixsound();
int zt_gsound_normalize();
int zt_gsound_smooth();
int zt_gsound_smoothmore();
int zt_gsound_removesilence();
