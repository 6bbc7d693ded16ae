// Software sound mixer for scripts: up to 16 voices of raw 16-bit samples, kept in a memory pool
// handed out by the range allocator, mixed on demand into one buffer of signed 32-bit left and
// right sums that the script hands on where it wants. The mixer never touches the platform's
// channels; it only asks for the frame time to estimate play positions.
//
// A voice at the mix frequency moves one sample frame per output frame; at another frequency it
// moves by an 8-bit fixed-point step. The sums get headroom from the largest number of voices
// mixed at once since init (shifted right by 2 up to 4 voices, 3 up to 8, 4 up to 16) and are
// never clipped.
#pragma once
#include <cstdint>

struct zt_tvek;
struct zt_tvirtualmem;
struct zt_tvirtualmemblock;

constexpr int ZT_SOUNDMIXER_VOICES = 16;
constexpr int ZT_SOUNDMIXER_MINBUFFER = 1024;

// Voice flags.
constexpr int ZT_SOUNDMIXER_ALLOCATED = 1;
constexpr int ZT_SOUNDMIXER_PLAYING = 2;
constexpr int ZT_SOUNDMIXER_PAUSED = 4;
constexpr int ZT_SOUNDMIXER_LOOP = 8;
constexpr int ZT_SOUNDMIXER_ENDED = 16; // reached the end at least once

struct zt_tsoundmixervoice
{
    int32_t flags;
    int32_t position;  // mix position, bytes from the start of the samples
    int32_t estimated; // play position estimated from the time played
    int32_t frequency;
    int32_t panning; // -255 left .. 255 right
    int32_t volume;  // 0..255
    int32_t stereo;
    int32_t size; // bytes of samples, at least 4 and even
    zt_tvirtualmemblock* block;
    int16_t* data;
};

struct zt_tsoundmixer
{
    int32_t installed;
    int32_t poolsize;
    void* pool;
    zt_tvirtualmem* allocator;
    zt_tsoundmixervoice voice[ZT_SOUNDMIXER_VOICES];
    int32_t channels;
    int32_t frequency;
    int32_t buffersize;
    int32_t* buffer; // buffersize / 8 frames of left and right sums
    int32_t peak;    // the most voices mixed in one update since init
};

extern zt_tsoundmixer ptr_tsoundmixer;

// The mix buffer, or 0 when the mixer is already on or the arguments are refused: a buffer
// below 1024 bytes or not a multiple of 4, channels other than 1 and 2, a frequency or pool
// size below 1.
int32_t* zt_soundmixer_init(int channels, int buffersize, int frequency, int poolsize);
void zt_soundmixer_reset();
// The voice's sample memory (size bytes), or 0.
int16_t* zt_soundmixer_allocvoice(int voice, int stereo, int size);
void zt_soundmixer_freevoice(int voice);
int zt_soundmixer_findfreevoice();
void zt_soundmixer_playvoice(int voice, int start, int frequency, int volume, int panning, int flags);
void zt_soundmixer_stopvoice(int voice);
void zt_soundmixer_pausevoice(int voice, bool pause);
void zt_soundmixer_changevoicestate(int voice, int position, int estimated, int frequency, int volume, int panning,
                                    int flags);
// Position, estimated position, frequency, panning, volume and flags; zeros for a voice that is
// not allocated.
void zt_soundmixer_getvoicestate(int voice, int32_t out[6]);
void zt_soundmixer_update();
void zt_soundmixer_updateestimation();

int zt_soundmixer_ginstall(zt_tvek* vekclass);
