// The console's sound voices, as far as this host has them yet: the module can be switched on
// and off, and no channel ever plays, so every channel reads as free (the voices come with the
// audio stand-in's mixer).
#include "engine/platform/wii/lqd2_wii.hpp"

int zt_lowdriver_issoundenabled() { return ptr_tlowdriverglobal.soundenabled; }

int zt_lowdriver_soundinit()
{
    if (ptr_tlowdriverglobal.soundenabled != 0)
        return -1;
    ptr_tlowdriverglobal.soundenabled = 1;
    return 0;
}

int zt_lowdriver_soundreset()
{
    ptr_tlowdriverglobal.soundenabled = 0;
    return 0;
}

int zt_lowdriver_soundplay(void*, int, int, int, int) { return -1; }
int zt_lowdriver_soundstop(int) { return 0; }
int zt_lowdriver_soundupdate(int, int, int, int) { return 0; }
void zt_lowdriver_soundpause(int) {}
int zt_lowdriver_soundresume(int) { return 0; }
void zt_lowdriver_soundmixer() {}
int zt_lowdriver_soundgetstate(int) { return 0; }
int zt_lowdriver_soundgetpos(int) { return 0; }
int zt_lowdriver_soundgetvolume(int) { return 0; }
int zt_lowdriver_soundgetpitch(int) { return 0; }
int zt_lowdriver_soundgetpanning(int) { return 0; }
int zt_lowdriver_soundinitdoublebuffer(void*, int, int, int, int, int) { return -1; }
int zt_lowdriver_soundwritedoublebuffer(void*, int, int) { return -1; }
void zt_lowdriver_soundresetdoublebuffer() {}
