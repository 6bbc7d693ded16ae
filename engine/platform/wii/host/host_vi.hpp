// Host stand-in for the console's video library. The television is PAL, interlaced, unless a
// setting says otherwise. Nothing waits for real time: a retrace advances the tick clock by one
// video field, and a frame buffer handed over with a flush is shown at a retrace of its own, so
// every presented frame is one retrace (a wait for the retrace that follows such a flush is
// already satisfied). Observers see each retrace and each shown frame: the event file is applied
// at the retrace, frame dumps and the window take the frame.
#pragma once
#include <cstdint>

struct host_gx_rendermode;

constexpr int HOST_VI_NTSC = 0;
constexpr int HOST_VI_PAL = 1;
constexpr int HOST_VI_MPAL = 2;
constexpr int HOST_VI_EURGB60 = 5;
constexpr int HOST_VI_INTERLACED = 0;
constexpr int HOST_VI_PROGRESSIVE = 2;

// Settings of the television; PAL and interlaced by default.
void host_vi_settvformat(int format);
void host_vi_setscanmode(int mode);
int host_vi_gettvformat();
int host_vi_getscanmode();

// Back to the state of a machine just switched on (settings kept): no mode, no frame, retrace 0.
void host_vi_init();
void host_vi_configure(const host_gx_rendermode* mode);
void host_vi_setnextframebuffer(void* buffer);
void host_vi_flush();
void host_vi_waitforretrace();
void host_vi_setblack(bool black);
bool host_vi_isblack();
uint32_t host_vi_getretracecount();
// The field (0 or 1) that the next retrace scans: fields alternate from retrace to retrace.
int host_vi_getnextfield();
// Ticks of one field of the current television format.
uint64_t host_vi_getfieldticks();

// The frame shown now: the buffer (RGB565 rows of stride pixels), or null while the screen is
// black or nothing was shown yet.
const uint16_t* host_vi_getshownframe();
int host_vi_getwidth();
int host_vi_getheight();
int host_vi_getstride();

// Observers, one of each kind: retrace(count) runs first at every retrace, frame(count) when a
// new frame is shown by it.
using host_vi_observer = void (*)(uint32_t count);
void host_vi_setretraceobserver(host_vi_observer observer);
void host_vi_setframeobserver(host_vi_observer observer);
