// Sound channels of the engine: the controls and getters of the 16 playing channels, served by
// the platform's sound operations. (Sound objects, files, packing and the mixer complete the
// module.)
#pragma once

constexpr int ZT_SOUND_CHANNELS = 16;

void zt_sound_pauseall();
int zt_sound_resume(int channel);
// 0 stopped, 1 playing, 2 paused.
int zt_sound_getstate(int channel);
int zt_sound_getvolume(int channel);
int zt_sound_getpitch(int channel);
int zt_sound_getpanning(int channel);
void zt_sound_update2d(int channel, int volume, int pitch, int panning);

class zt_sound
{
public:
    static void pauseall() { zt_sound_pauseall(); }
    static int resume(int channel) { return zt_sound_resume(channel); }
    static int getstate(int channel) { return zt_sound_getstate(channel); }
    static int getvolume(int channel) { return zt_sound_getvolume(channel); }
    static int getpitch(int channel) { return zt_sound_getpitch(channel); }
    static int getpanning(int channel) { return zt_sound_getpanning(channel); }
    static void update2d(int channel, int volume, int pitch, int panning)
    {
        zt_sound_update2d(channel, volume, pitch, panning);
    }
};
