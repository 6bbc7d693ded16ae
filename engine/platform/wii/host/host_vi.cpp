/*
 * Keeps the state of a simulated television and moves it on one field at a time, without waiting
 * for real time. Both a flush and a wait go through retrace(), which advances the clock, takes up
 * the flushed buffer, updates the pad and then calls the observers. The mode and frame buffers are
 * held as plain pointers, so they must outlive their use here.
 */
#include "engine/platform/wii/host/host_vi.hpp"

#include "engine/platform/wii/host/host_gx.hpp"
#include "engine/platform/wii/host/host_os.hpp"
#include "engine/platform/wii/host/host_pad.hpp"

namespace {
int g_tvformat = HOST_VI_PAL;
int g_scanmode = HOST_VI_INTERLACED;

struct video
{
    const host_gx_rendermode* mode = nullptr;
    void* next = nullptr;
    const void* shown = nullptr;
    bool black = true;
    bool pending = false;   // a flushed buffer waits for its retrace
    bool presented = false; // the last retrace showed a flushed frame and no wait has used it
    uint32_t retraces = 0;
};
video g_video;
host_vi_observer g_retraceobserver = nullptr;
host_vi_observer g_frameobserver = nullptr;

// One field: 1/50 s in PAL, 1/59.94 s in the 60 Hz formats.
constexpr uint64_t kPalField = HOST_OS_TICKSPERSECOND / 50;
// Every format but PAL uses this length; multiplying before dividing keeps the fraction that
// 1001/1000 adds.
constexpr uint64_t kNtscField = HOST_OS_TICKSPERSECOND * 1001 / 60000;

void retrace()
{
    host_os_advance(host_vi_getfieldticks());
    g_video.retraces++;
    // Kept in a local because pending is cleared before the frame observer is reached.
    bool shows = g_video.pending;
    if (shows)
        g_video.shown = g_video.next;
    g_video.pending = false;
    host_pad_retrace();
    if (g_retraceobserver)
        g_retraceobserver(g_video.retraces);
    if (shows && g_frameobserver)
        g_frameobserver(g_video.retraces);
}
} // namespace

void host_vi_settvformat(int format) { g_tvformat = format; }
void host_vi_setscanmode(int mode) { g_scanmode = mode; }
int host_vi_gettvformat() { return g_tvformat; }
int host_vi_getscanmode() { return g_scanmode; }

// The format, scan mode and observers live outside the struct, so they survive this reset; the
// screen is black again.
void host_vi_init() { g_video = video{}; }
void host_vi_configure(const host_gx_rendermode* mode) { g_video.mode = mode; }

void host_vi_setnextframebuffer(void* buffer) { g_video.next = buffer; }

void host_vi_flush()
{
    if (g_video.next == nullptr)
        return;
    g_video.pending = true;
    retrace();
    // A single flag, not a count: two flushes in a row still satisfy only one wait.
    g_video.presented = true;
}

void host_vi_waitforretrace()
{
    if (g_video.presented) {
        g_video.presented = false;
        return;
    }
    retrace();
}

void host_vi_setblack(bool black) { g_video.black = black; }
bool host_vi_isblack() { return g_video.black; }
uint32_t host_vi_getretracecount() { return g_video.retraces; }
// With no retrace yet this gives 1, after the first 0.
int host_vi_getnextfield() { return static_cast<int>((g_video.retraces + 1) % 2); }
uint64_t host_vi_getfieldticks() { return g_tvformat == HOST_VI_PAL ? kPalField : kNtscField; }

const uint16_t* host_vi_getshownframe()
{
    return g_video.black ? nullptr : static_cast<const uint16_t*>(g_video.shown);
}

int host_vi_getwidth() { return g_video.mode ? g_video.mode->fbwidth : 0; }
int host_vi_getheight() { return g_video.mode ? g_video.mode->xfbheight : 0; }
// Rounds the width up to a multiple of 16 pixels: 650 gives 656, 640 stays 640.
int host_vi_getstride() { return (host_vi_getwidth() + 15) / 16 * 16; }

void host_vi_setretraceobserver(host_vi_observer observer) { g_retraceobserver = observer; }
void host_vi_setframeobserver(host_vi_observer observer) { g_frameobserver = observer; }
