// Sounds: the record every sound of the engine lives in (a named block of signed 16-bit
// samples, mono or stereo, at a frequency, raw or packed at one of five crunch levels), its
// life and fields, the thin wrapper class and the script registration. The rest of the module
// is spread over headers by topic, all included at the end of this one: sound files (the
// engine's "SOUN" chunk and RIFF WAVE), sample packing, sample editing, and playback through
// the platform's channels with the play cache and the music stream.
//
// Every operation that needs samples first brings a packed record to crunch level 0, so a
// record loaded packed becomes raw the first time it is played or edited.
#pragma once
#include <cstdint>

struct zt_tvek;

constexpr int ZT_SOUND_CHANNELS = 16;
constexpr int ZT_SOUND_MAXCRUNCH = 5;
// The largest byte size a record holds: sizes and crunched sizes stay 32-bit fields and every
// sum of them is computed in 64 bits.
constexpr int64_t ZT_SOUND_MAXSIZE = 0x7FFFFFF0;

struct zt_tsound
{
    char name[512];
    void* parentclass;
    void (*deletecallback)(void* parentclass);
    int32_t frequency;  // sample frames per second, at least 1
    int32_t stereo;     // 0 mono, 1 stereo (left, right interleaved)
    int32_t size;       // bytes of raw samples: sample count x 2 x (stereo + 1)
    void* buffer;       // raw samples in the processor's order at level 0, else the packed bytes
    int32_t crunch;     // 0 raw, 1 to 5 packed
    int32_t crunchsize; // bytes held by the buffer; the byte size when raw
};

// The range of a 16-bit sample, and a value held to it.
constexpr int ZT_SOUND_SAMPLEMIN = -32768;
constexpr int ZT_SOUND_SAMPLEMAX = 32767;
inline int zt_sound_clamp16(int64_t v)
{
    return v < ZT_SOUND_SAMPLEMIN   ? ZT_SOUND_SAMPLEMIN
           : v > ZT_SOUND_SAMPLEMAX ? ZT_SOUND_SAMPLEMAX
                                    : static_cast<int>(v);
}

// Bytes of one sample frame: 2 mono, 4 stereo.
inline int zt_sound_framebytes(const zt_tsound* sound) { return 2 << sound->stereo; }
// Bytes of count frames of that layout, in 64 bits.
inline int64_t zt_sound_bytes(int64_t count, int stereo) { return count * (int64_t{2} << stereo); }

// A new zeroed record: frequency at least 1, stereo held to 0..1, a zeroed buffer of count
// frames when count is above 0 (else none). Null when that buffer cannot be had.
zt_tsound* zt_sound_create(const char* name, int frequency, int stereo, int count);
// A copy of every field and of the data as held; no parent class.
zt_tsound* zt_sound_copy(const zt_tsound* sound);
// Frees the buffer, calls the delete callback with the parent class when one is set, frees
// the record.
void zt_sound_free(zt_tsound* sound);
// A new record of that layout with no data, where the readers start.
zt_tsound* zt_sound_newrecord(const char* name, int frequency, int stereo);
// Replaces the record's data by a raw buffer of size bytes (owned from now on); level 0.
void zt_sound_setraw(zt_tsound* sound, void* buffer, int size);

int zt_sound_getfreq(const zt_tsound* sound);
int zt_sound_getstereo(const zt_tsound* sound);
int zt_sound_getsize(const zt_tsound* sound);
void* zt_sound_getbuffer(const zt_tsound* sound);
int zt_sound_getnbsample(const zt_tsound* sound);
int zt_sound_getcrunch(const zt_tsound* sound);
int zt_sound_getcrunchsize(const zt_tsound* sound);
void* zt_sound_getparentclass(const zt_tsound* sound);
void zt_sound_setparentclass(zt_tsound* sound, void* parentclass, void (*deletecallback)(void*));
void zt_sound_setname(zt_tsound* sound, const char* name);
void zt_sound_setfreq(zt_tsound* sound, int frequency);

// Argument index of a binding as a sound; a null one is reported as a script error of this
// module at the binding's line.
zt_tsound* zt_sound_argument(int index, int line);

int zt_sound_ginstall(zt_tvek* vekclass);

// Script bindings of the record.
int zt_gsound_ginstall();
void* zt_gsound_getparentclass();
int zt_gsound_setparentclass();
int zt_gsound_free();
void* zt_gsound_create();
void* zt_gsound_copy();
void* zt_gsound_getname();
int zt_gsound_setname();
int zt_gsound_getsize();
void* zt_gsound_getbuffer();
int zt_gsound_getfreq();
int zt_gsound_getstereo();
int zt_gsound_getnbsample();
int zt_gsound_setfreq();
int zt_gsound_getcrunch();
int zt_gsound_getcrunchsize();

#include "engine/media/zt_soundcrunch.hpp"
#include "engine/media/zt_soundedit.hpp"
#include "engine/media/zt_soundfile.hpp"
#include "engine/media/zt_soundplay.hpp"
#include "engine/media/zt_soundwav.hpp"

// The thin wrapper of the playback operations: every method forwards to the function of the
// same verb.
class zt_sound
{
public:
    static void init() { zt_sound_init(); }
    static void reset() { zt_sound_reset(); }
    static void setstreamblocksize(int bytes) { zt_sound_setstreamblocksize(bytes); }
    static int play2d(const char* name, int volume, int pitch, int panning, int flags)
    {
        return zt_sound_play2d(name, volume, pitch, panning, flags);
    }
    static int resume(int channel) { return zt_sound_resume(channel); }
    static void pauseall() { zt_sound_pauseall(); }
    static void setcachesize(int cells) { zt_sound_setcachesize(cells); }
    static void uncacheall() { zt_sound_uncacheall(); }
    static int stop(int channel) { return zt_sound_stop(channel); }
    static int update2d(int channel, int volume, int pitch, int panning)
    {
        return zt_sound_update2d(channel, volume, pitch, panning);
    }
    static int getstate(int channel) { return zt_sound_getstate(channel); }
    static int getvolume(int channel) { return zt_sound_getvolume(channel); }
    static int getpitch(int channel) { return zt_sound_getpitch(channel); }
    static int getpanning(int channel) { return zt_sound_getpanning(channel); }
};
