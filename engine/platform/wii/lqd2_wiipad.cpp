// Wii Remote reading: the four remotes into the engine's joystick record, remote 0 into the
// pointer, the raw samples and smoothed pointers for the game, and the watch for lost remotes
// and missing Nunchuks.
#include "engine/image/zt_screen.hpp"
#include "engine/platform/wii/host/host_vi.hpp"
#include "engine/platform/wii/lqd2_wii.hpp"
#include "engine/platform/zt_joystick.hpp"
#include "engine/platform/zt_mouse.hpp"

#include <cstring>

namespace {
constexpr int kHeld = 2000;
// Made up by debouncenunchuk and passed to the game's callback like the remote's own errors.
constexpr int kNoNunchuk = -16;
constexpr uint8_t kUnknownDevice = 253;
constexpr int kSmoothing = 64;
constexpr float kAccelerationScale = 127.5f;

// The position in this table is the engine's button number; readmouse relies on A being 0 and B
// being 1.
constexpr uint32_t kButtonMasks[9] = {HOST_PAD_A,     HOST_PAD_B,    HOST_PAD_1, HOST_PAD_2, HOST_PAD_PLUS,
                                      HOST_PAD_MINUS, HOST_PAD_HOME, HOST_PAD_C, HOST_PAD_Z};

bool homeactive() { return ptr_tlowdriverglobal.homestate != 0; }
bool discactive() { return ptr_tlowdriverglobal.dvdcheck != 0; }

// Values 5 to 8 replace the probe's error, and 9 changes only the device type, which then looks
// like a missing Nunchuk. The result still goes through both debounces.
int simulated(int error, uint8_t* type)
{
    switch (ptr_tlowdriverglobal.simulateerror) {
    case 5: return -1;
    case 6: return -3;
    case 7: return -4;
    case 8: return -7;
    case 9: *type = kUnknownDevice; return error;
    default: return error;
    }
}

// Debounce of a lost connection: reported only once it has lasted 2,000 ms of frame time.
int debouncelost(int channel, int error)
{
    auto& d = ptr_tlowdriverglobal;
    // Only -1, -2 and -3 count as a lost connection; any other code restarts the timer and passes
    // through at once.
    if (error != -1 && error != -2 && error != -3) {
        d.losttimer[channel] = 0;
        return error;
    }
    d.losttimer[channel] += d.frameduration;
    // Until the time is up the remote is reported as fine. At 16 ms a frame, the 125th call in a
    // row reaches 2,000 and lets the error through.
    if (d.losttimer[channel] < kHeld)
        return 0;
    // Holding the timer at the limit stops it growing and keeps the error reported on each later
    // poll until the connection returns.
    d.losttimer[channel] = kHeld;
    d.nunchuktimer[channel] = 0;
    return error;
}

int debouncenunchuk(int channel, int error, uint8_t type)
{
    auto& d = ptr_tlowdriverglobal;
    // Only channels below nunchukcount need a Nunchuk, and none is asked for while the HOME menu
    // or a disc error is showing.
    if (error == 0 && type != HOST_PAD_NUNCHUK && !homeactive() && !discactive() && channel < d.nunchukcount)
        error = kNoNunchuk;
    if (error != kNoNunchuk) {
        d.nunchuktimer[channel] = 0;
        return error;
    }
    d.nunchuktimer[channel] += d.frameduration;
    if (d.nunchuktimer[channel] < kHeld)
        return 0;
    d.nunchuktimer[channel] = kHeld;
    return error;
}

// Works on the change between two reads, not on the value itself: a change of 2.0 gives 255, and
// one of 1.0 gives 127 after truncation.
int acceleration(float now, float previous) { return static_cast<int>((now - previous) * kAccelerationScale); }

// The pointer position in pixels, smoothed against the previous one when the move is small.
void pointerposition(const host_pad_status& s, int currentx, int currenty, int* x, int* y)
{
    float w = static_cast<float>(zt_screen::getsizex());
    float h = static_cast<float>(zt_screen::getsizey());
    // Horizontal 0 is the middle of the screen: at width 640, a position of 0.5 gives 160 + 320 =
    // 480.
    int px = static_cast<int>(static_cast<float>(static_cast<int>(s.pos[0] * w * 0.5f)) + w * 0.5f);
    int py = static_cast<int>(s.pos[1] * h);
    auto smooth = [](int target, int current) {
        int distance = target - current;
        if (distance < 0)
            distance = -distance;
        // A move under 64 pixels covers a quarter of the way: from 100 towards 140 gives (140 * 64
        // + 100 * 192) >> 8 = 110. Longer moves jump straight to the target.
        return distance < kSmoothing ? (target * 64 + current * 192) >> 8 : target;
    };
    *x = smooth(px, currentx);
    *y = smooth(py, currenty);
}

void readsticks(int c, const host_pad_status& s)
{
    auto& d = ptr_tlowdriverglobal;
    uint32_t hold = s.hold;
    // The cross gives full deflection, and left wins if both sides are held.
    zt_joystick_setdeltax(c, 0, hold & HOST_PAD_LEFT ? -255 : hold & HOST_PAD_RIGHT ? 255 : 0);
    zt_joystick_setdeltay(c, 0, hold & HOST_PAD_UP ? -255 : hold & HOST_PAD_DOWN ? 255 : 0);
    zt_joystick_setdeltax(c, 1, acceleration(s.acc[1], d.previousacc[c][1]));
    zt_joystick_setdeltay(c, 1, acceleration(s.acc[0], d.previousacc[c][0]));
    zt_joystick_setdeltaz(c, 1, acceleration(s.acc[2], d.previousacc[c][2]));
    // Stored only after the three differences above have been taken, as they need the previous
    // reading.
    std::memcpy(d.previousacc[c], s.acc, sizeof(s.acc));
    if (s.devtype == HOST_PAD_NUNCHUK) {
        zt_joystick_setdeltax(c, 2, static_cast<int>(s.stick[0] * 255.0f));
        // Negated to agree with the cross, where up is negative.
        zt_joystick_setdeltay(c, 2, static_cast<int>(s.stick[1] * -255.0f));
        zt_joystick_setdeltax(c, 3, acceleration(s.nacc[1], d.previousnacc[c][1]));
        zt_joystick_setdeltay(c, 3, acceleration(s.nacc[0], d.previousnacc[c][0]));
        zt_joystick_setdeltaz(c, 3, acceleration(s.nacc[2], d.previousnacc[c][2]));
        std::memcpy(d.previousnacc[c], s.nacc, sizeof(s.nacc));
    } else {
        zt_joystick_setdeltax(c, 2, 0);
        zt_joystick_setdeltay(c, 2, 0);
        zt_joystick_setdeltax(c, 3, 0);
        zt_joystick_setdeltay(c, 3, 0);
        zt_joystick_setdeltaz(c, 3, 0);
        // Without a Nunchuk the old values would linger; after it is plugged in, the first
        // difference is measured from zero.
        std::memset(d.previousnacc[c], 0, sizeof(d.previousnacc[c]));
    }
}

void readpointers(int c, const host_pad_status& s)
{
    auto& d = ptr_tlowdriverglobal;
    int x = 0;
    int y = 0;
    if (c == 0) {
        pointerposition(s, zt_mouse_getposx(), zt_mouse_getposy(), &x, &y);
        // The deltas must be set before the position, which they are measured from.
        zt_mouse_setdeltax(x - zt_mouse_getposx());
        zt_mouse_setdeltay(y - zt_mouse_getposy());
        zt_mouse_setposx(x);
        zt_mouse_setposy(y);
    }
    pointerposition(s, d.pointer[c][0], d.pointer[c][1], &x, &y);
    d.pointer[c][0] = x;
    d.pointer[c][1] = y;
}

void readbuttons(int c, const host_pad_status& s)
{
    for (int b = 0; b < 9; b++) {
        // States are 0 up, 1 just pressed, 2 held and 3 just released: a button held for three
        // reads and then let go gives 1, 2, 2, 3, 0.
        int state = zt_joystick_getbutton(c, b);
        if (s.hold & kButtonMasks[b])
            state = state == 0 ? 1 : 2;
        else
            state = state == 1 || state == 2 ? 3 : 0;
        zt_joystick_setbutton(c, b, state);
    }
}

// Waits while the remote reports an error: the game's callback shows it at each poll.
void waitforremote(int c)
{
    auto& d = ptr_tlowdriverglobal;
    int states[ZT_LOWDRIVER_CHANNELS];
    zt_lowdriver::pauseforinterruption(states);
    // Each poll refills the samples and calls the game's callback, if there is one. Without one,
    // the loop checks the reset and power buttons and waits a retrace itself.
    while (zt_lowdriver_checkpaderror(c, d.samples[c]) < 0) {
        if (d.paderrorcallback == nullptr) {
            zt_lowdriver::checkresetshutdown();
            host_vi_waitforretrace();
        }
    }
    zt_lowdriver::resumeafterinterruption(states);
    if (d.paderrorrunning == 0 && d.clearerrorcallback != nullptr)
        d.clearerrorcallback();
}
} // namespace

int zt_lowdriver_checkpaderror(int c, host_pad_status* status)
{
    auto& d = ptr_tlowdriverglobal;
    host_pad_status read[ZT_LOWDRIVER_SAMPLES];
    int n = host_pad_read(c, read, ZT_LOWDRIVER_SAMPLES);
    // Only the samples actually read are copied, so the earlier ones stay in place when there are
    // none.
    if (n >= 1)
        std::memcpy(status, read, sizeof(host_pad_status) * static_cast<size_t>(n));
    uint32_t type = 0;
    int error = host_pad_probe(c, &type);
    status[0].wpaderr = static_cast<int8_t>(error);
    status[0].devtype = static_cast<uint8_t>(type);
    // A remote that answers the probe but delivers no sample is treated as lost, subject to the
    // debounce.
    if (error == 0 && n < 1)
        error = -3;
    uint8_t devtype = status[0].devtype;
    error = simulated(error, &devtype);
    error = debouncelost(c, error);
    if (devtype != HOST_PAD_NUNCHUK)
        devtype = kUnknownDevice;
    status[0].devtype = devtype;
    error = debouncenunchuk(c, error, devtype);
    // Mode 1 is a call made from within the error callback, 2 one during the menu or a disc error,
    // 0 the normal case. Only mode 0 calls the callback and answers -1, which makes readjoystick
    // wait; the others answer 0 for an error.
    int mode = d.paderrorrunning ? 1 : homeactive() || discactive() ? 2 : 0;
    // Raised before the callback, so that a callback which polls the remotes does not start itself
    // again.
    d.paderrorrunning = 1;
    int result = 1;
    if (error != 0 && c < d.remotecount) {
        if (mode == 0) {
            if (d.paderrorcallback != nullptr)
                d.paderrorcallback(error);
            result = -1;
        } else {
            result = 0;
        }
    }
    // A nested call leaves the flag up for the outer one, which clears it.
    d.paderrorrunning = mode == 1 ? 1 : 0;
    return result;
}

void zt_lowdriver::readjoystick()
{
    auto& d = ptr_tlowdriverglobal;
    if (d.flags & ZT_LOWDRIVER_INPUTFROZEN)
        return;
    // A game callback replaces the whole reading, including the error watch and the HOME button.
    if (d.inputcallback != nullptr) {
        d.inputcallback();
        return;
    }
    for (int c = 0; c < HOST_PAD_REMOTES; c++) {
        if (zt_lowdriver_checkpaderror(c, d.samples[c]) < 0)
            waitforremote(c);
        const host_pad_status& s = d.samples[c][0];
        readsticks(c, s);
        readpointers(c, s);
        readbuttons(c, s);
        if (s.trigger & HOST_PAD_HOME)
            zt_lowdriver_homemenu();
    }
}

void zt_lowdriver::readmouse()
{
    auto& d = ptr_tlowdriverglobal;
    zt_mouse_setmiddlebutton(0);
    zt_mouse_setdeltaz(0);
    if (d.keyboardinstalled == 0) {
        int x = zt_joystick_getdeltax(0, 0);
        int y = zt_joystick_getdeltay(0, 0);
        // The cross reports -255, 0 or 255, so a held direction moves the pointer one pixel per
        // read.
        if (x >= 128 || x <= -128)
            zt_mouse_setposx(zt_mouse_getposx() + (x > 0 ? 1 : -1));
        if (y >= 128 || y <= -128)
            zt_mouse_setposy(zt_mouse_getposy() + (y > 0 ? 1 : -1));
    }
    zt_mouse_setposx(zt_mouse_getposx());
    zt_mouse_setposy(zt_mouse_getposy());
    // An installed keyboard cuts the remote's buttons off from the pointer, which texture upload
    // uses by installing one for its duration.
    zt_mouse_setleftbutton(d.keyboardinstalled == 0 ? zt_joystick_getbutton(0, 0) : 0);
    zt_mouse_setrightbutton(d.keyboardinstalled == 0 ? zt_joystick_getbutton(0, 1) : 0);
}
