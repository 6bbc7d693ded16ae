#include "engine/media/zt_sound.hpp"

#include "engine/platform/zt_driver.hpp"

void zt_sound_pauseall()
{
    for (int channel = 0; channel < ZT_SOUND_CHANNELS; channel++)
        if (zt_driver_soundgetstate(channel) == 1)
            zt_driver_soundpause(channel);
}

int zt_sound_resume(int channel) { return zt_driver_soundresume(channel); }
int zt_sound_getstate(int channel) { return zt_driver_soundgetstate(channel); }
int zt_sound_getvolume(int channel) { return zt_driver_soundgetvolume(channel); }
int zt_sound_getpitch(int channel) { return zt_driver_soundgetpitch(channel); }
int zt_sound_getpanning(int channel) { return zt_driver_soundgetpanning(channel); }
void zt_sound_update2d(int channel, int volume, int pitch, int panning)
{
    zt_driver_soundupdate(channel, volume, pitch, panning);
}
