// Sound playback: sounds started by name on the platform's 16 channels through a small play
// cache, background loading of cache misses, 3D placement relative to a listener, a global
// volume, and a WAV file streamed as music through the platform's double buffer. The module
// never mixes samples itself: every channel belongs to the platform.
//
// Channel arguments: volume 0..255, pitch 256 = the sound's own speed, panning -255 (left) to
// 255 (right), flags bit 1 or 2 = the caller keeps the channel (its number is returned), bit 2
// = the sound loops. Every volume is scaled by the global volume (0..256) at each layer it
// passes: twice for a sound played by name, three times for a 3D sound by name.
//
// Every operation but init, reset, setstreamblocksize and setcachesize first asks the platform
// whether sound is enabled and does nothing (-1 for the plays, else 0) when it is not.
#pragma once
#include <cstdint>

struct zt_tsound;
struct zt_tsoundwavinfo;
struct zt_tfileasync;
struct zt_txarray;

constexpr int ZT_SOUND_CACHECELLS = 16;
constexpr int ZT_SOUND_PENDING = 16;
// Age of a cache cell just used; only a cell at age 0 can be taken for another sound.
constexpr int ZT_SOUND_CACHEAGE = 16;
constexpr int ZT_SOUND_MUSICBLOCK = 16384;

struct zt_tsoundcache
{
    char name[512];
    zt_tsound* sound; // null for an empty cell
    int32_t age;
};

// A sound file being read in the background, with the arguments of the play that asked for it.
struct zt_tsoundpending
{
    char name[512];
    int32_t file;
    zt_tfileasync* async;
    void* buffer; // the whole file
    int32_t size;
    int32_t volume;
    int32_t pitch;
    int32_t panning;
    int32_t flags;
};

struct zt_tglobalsound
{
    zt_txarray* cache; // zt_tsoundcache cells; null before init
    void* musicbuffer; // one block; null when no music plays
    zt_tsoundwavinfo* musicinfo;
    int32_t musicblocksize;
    int32_t musicfile;
    int32_t musicposition; // data bytes consumed
    int32_t globalvolume;
    int32_t streamblocksize;   // 0: cache misses load at once
    zt_tsoundpending* pending; // ZT_SOUND_PENDING entries
    int32_t nbpending;
    char filename[512]; // the sound file the sound dialogs loaded or saved last
};

extern zt_tglobalsound ptr_tglobalsound;

void zt_sound_init();
void zt_sound_reset();
void zt_sound_setstreamblocksize(int bytes);
void zt_sound_setcachesize(int cells);
void zt_sound_cache(const char* name);
void zt_sound_uncache(const char* name);
void zt_sound_uncacheall();
int zt_sound_play2d(const char* name, int volume, int pitch, int panning, int flags);
int zt_sound_playvoice2d(zt_tsound* sound, int volume, int pitch, int panning, int flags);
int zt_sound_play3d(const char* name, int anglex, int angley, int anglez, int volume, int pitch, int flags,
                    float listenerx, float listenery, float listenerz, float sourcex, float sourcey, float sourcez,
                    float distance);
int zt_sound_playvoice3d(zt_tsound* sound, int anglex, int angley, int anglez, int volume, int pitch, int flags,
                         float listenerx, float listenery, float listenerz, float sourcex, float sourcey, float sourcez,
                         float distance);
int zt_sound_update2d(int channel, int volume, int pitch, int panning);
int zt_sound_update3d(int channel, int anglex, int angley, int anglez, int volume, int pitch, float listenerx,
                      float listenery, float listenerz, float sourcex, float sourcey, float sourcez, float distance);
int zt_sound_stop(int channel);
int zt_sound_resume(int channel);
void zt_sound_pauseall();
int zt_sound_getstate(int channel);
int zt_sound_getpos(int channel);
int zt_sound_getvolume(int channel);
int zt_sound_getpitch(int channel);
int zt_sound_getpanning(int channel);
// The frame step: one background load looked at, then the platform's own step.
void zt_sound_mixer();
// Music: the WAV data (16-bit, 1 or 2 channels) streamed from the file in blocks, wrapping to
// the start of the data at its end.
void zt_sound_initmusic(const char* name, int volume, int flags);
// One music step: 1 when sound is off, no music plays, or the block handed to the platform
// wrapped to the start of the data; 0 when the platform did not take the block or it did not
// wrap.
int zt_sound_updatemusic(int volume, int flags);
void zt_sound_resetmusic();

int zt_gsound_init();
int zt_gsound_reset();
int zt_gsound_getstreamblocksize();
int zt_gsound_setstreamblocksize();
int zt_gsound_getglobalvolume();
int zt_gsound_setglobalvolume();
int zt_gsound_play2d();
int zt_gsound_play3d();
int zt_gsound_playvoice2d();
int zt_gsound_playvoice3d();
int zt_gsound_pause();
int zt_gsound_resume();
int zt_gsound_pauseall();
int zt_gsound_resumeall();
int zt_gsound_stopall();
int zt_gsound_getcachesize();
int zt_gsound_setcachesize();
int zt_gsound_cache();
int zt_gsound_uncache();
int zt_gsound_uncacheall();
int zt_gsound_stop();
int zt_gsound_update2d();
int zt_gsound_update3d();
int zt_gsound_mixer();
int zt_gsound_getstate();
int zt_gsound_getpos();
int zt_gsound_getvolume();
int zt_gsound_getpitch();
int zt_gsound_getpanning();
int zt_gsound_initmusic();
int zt_gsound_updatemusic();
int zt_gsound_resetmusic();
