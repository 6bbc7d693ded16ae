// Pointer, buttons, wheel and keys of the fuzz targets over the toolkit's modal loops: every
// input reading of the platform (a wait's poll or a screen flush) takes the next reading of the
// fuzz bytes through the driver's input hooks, and key reads take the keys it queued.
//
// A reading is a flags byte, then the pointer and maybe a key:
//   bits 0-2  left, middle and right button down (down after up reads 1, down after down 2)
//   bit 3     the pointer moves by two signed bytes; else two 16-bit words place it
//   bit 4     one key byte follows
//   bits 5-6  the wheel: none, +1, -1, +3
//   bit 7     nothing, but alone (a flags byte of 128) it ends the phase
// The phase ends on one flags value of 256, not on every other byte: random bytes rarely end
// a phase, and a stream that reaches the next one (a selector, whose window costs far more to
// build and draw than the readings of the window's event loop) has asked for it.
// The pointer stays inside the mouse's clipping box, as the driver keeps it.
//
// A modal loop must never wait for input that will not come: once the bytes have run out or
// the phase ended, the readings close the window on top. They alternate between every button up
// with an escape key (which ends drags, held scrollers and line inputs) and a left press on the
// phase's close point (the top window's close button), which ends the event loop or the
// selector. A phase whose window the bytes must not move (its position is needed for the close
// point) names its drag zone: left presses there and every right press are left out. A phase
// may also bound the readings and the left presses that the bytes make in it: past them the
// stream stops (the phase closes and the bytes left are not read), so that a long stream cannot
// repeat a costly step (a selector that opens its window again on a press) without end.
#pragma once
#include "engine/core/zt_plugin.hpp"
#include "engine/platform/zt_mouse.hpp"
#include "fuzz/common/zt_fuzzmemory.hpp"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

constexpr int ZT_FUZZINPUT_LEFT = 1, ZT_FUZZINPUT_MIDDLE = 2, ZT_FUZZINPUT_RIGHT = 4, ZT_FUZZINPUT_RELATIVE = 8,
              ZT_FUZZINPUT_KEY = 16, ZT_FUZZINPUT_WHEELUP = 32, ZT_FUZZINPUT_WHEELDOWN = 64,
              ZT_FUZZINPUT_PHASEEND = 128;
// Readings of the closing sequence after which a modal loop counts as hung.
constexpr int ZT_FUZZINPUT_CLOSEMAX = 256;

struct zt_fuzzinputphase
{
    void (*closepoint)(int* x, int* y) = nullptr;
    bool (*dragzone)(int x, int y) = nullptr; // null when the window may move
    int readings = INT_MAX;
    int presses = INT_MAX;
};

struct zt_fuzzinput
{
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t at = 0;
    bool closing = false;
    int closereadings = 0;
    int readings = 0; // of the bytes in this phase
    int presses = 0;
    zt_fuzzinputphase phase;
    std::deque<int> keys;
};

inline zt_fuzzinput& zt_fuzzinput_get()
{
    static zt_fuzzinput input;
    return input;
}

// The next byte of the fuzz input, or -1 once it has run out or the phase is closing.
inline int zt_fuzzinput_takebyte()
{
    zt_fuzzinput& in = zt_fuzzinput_get();
    if (in.closing || in.at >= in.size)
        return -1;
    return in.data[in.at++];
}

inline bool zt_fuzzinput_closing() { return zt_fuzzinput_get().closing; }

// True once every byte has been taken.
inline bool zt_fuzzinput_exhausted()
{
    const zt_fuzzinput& in = zt_fuzzinput_get();
    return in.at >= in.size;
}

// Stops the stream where it stands: the phase closes and the bytes left are not read.
inline void zt_fuzzinput_stop()
{
    zt_fuzzinput& in = zt_fuzzinput_get();
    in.at = in.size;
    in.closing = true;
}

// Starts a phase: its readings come from the bytes until they run out or a reading ends it.
inline void zt_fuzzinput_beginphase(zt_fuzzinputphase phase)
{
    zt_fuzzinput& in = zt_fuzzinput_get();
    in.phase = phase;
    in.closing = zt_fuzzinput_exhausted();
    in.closereadings = 0;
    in.readings = 0;
    in.presses = 0;
}

namespace zt_fuzzinputdetail {
inline int buttonstate(bool down, int previous) { return down ? (previous == 0 ? 1 : 2) : 0; }

inline void place(int x, int y, bool left, bool middle, bool right, int wheel)
{
    ptr_tmouse.deltax = x - ptr_tmouse.posx;
    ptr_tmouse.deltay = y - ptr_tmouse.posy;
    ptr_tmouse.posx = x;
    ptr_tmouse.posy = y;
    ptr_tmouse.left = buttonstate(left, ptr_tmouse.left);
    ptr_tmouse.middle = buttonstate(middle, ptr_tmouse.middle);
    ptr_tmouse.right = buttonstate(right, ptr_tmouse.right);
    ptr_tmouse.deltaz = wheel;
}

inline void closingreading()
{
    zt_fuzzinput& in = zt_fuzzinput_get();
    zt_fuzzmemory_check(++in.closereadings <= ZT_FUZZINPUT_CLOSEMAX);
    int x = ptr_tmouse.posx, y = ptr_tmouse.posy;
    if (in.phase.closepoint != nullptr)
        in.phase.closepoint(&x, &y);
    const bool press = (in.closereadings & 1) == 0;
    if (!press)
        in.keys.push_back(27);
    place(x, y, press, false, false, 0);
}

inline int word()
{
    const int low = zt_fuzzinput_takebyte(), high = zt_fuzzinput_takebyte();
    return std::max(low, 0) | std::max(high, 0) << 8;
}

inline int signedbyte() { return static_cast<int8_t>(std::max(zt_fuzzinput_takebyte(), 0)); }

inline void read()
{
    zt_fuzzinput& in = zt_fuzzinput_get();
    if (!in.closing && in.readings++ == in.phase.readings)
        zt_fuzzinput_stop();
    const int flags = zt_fuzzinput_takebyte();
    if (flags < 0 || flags == ZT_FUZZINPUT_PHASEEND) {
        in.closing = true;
        closingreading();
        return;
    }
    const int xmin = ptr_tmouse.clipxmin, xmax = std::max(ptr_tmouse.clipxmax, xmin);
    const int ymin = ptr_tmouse.clipymin, ymax = std::max(ptr_tmouse.clipymax, ymin);
    int x, y;
    if ((flags & ZT_FUZZINPUT_RELATIVE) != 0) {
        x = ptr_tmouse.posx + signedbyte();
        y = ptr_tmouse.posy + signedbyte();
    } else {
        x = xmin + word() % (xmax - xmin + 1);
        y = ymin + word() % (ymax - ymin + 1);
    }
    x = std::clamp(x, xmin, xmax);
    y = std::clamp(y, ymin, ymax);
    const int key = (flags & ZT_FUZZINPUT_KEY) != 0 ? zt_fuzzinput_takebyte() : 0;
    static constexpr int wheels[4] = {0, 1, -1, 3};
    bool left = (flags & ZT_FUZZINPUT_LEFT) != 0, right = (flags & ZT_FUZZINPUT_RIGHT) != 0;
    if (in.phase.dragzone != nullptr) {
        right = false;
        if (left && ptr_tmouse.left == 0 && in.phase.dragzone(x, y))
            left = false;
    }
    if (left && ptr_tmouse.left == 0 && in.presses++ == in.phase.presses) {
        zt_fuzzinput_stop();
        closingreading();
        return;
    }
    if (key > 0)
        in.keys.push_back(key);
    place(x, y, left, (flags & ZT_FUZZINPUT_MIDDLE) != 0, right, wheels[(flags >> 5) & 3]);
}

inline int readinput(zt_tvekcontainer*, zt_tplugin*)
{
    read();
    return 0;
}

inline int inkey(zt_tvekcontainer*, zt_tplugin*)
{
    auto& keys = zt_fuzzinput_get().keys;
    if (keys.empty())
        return 0;
    const int key = keys.front();
    keys.pop_front();
    return key;
}
} // namespace zt_fuzzinputdetail

// Registers the hooks through which the readings reach the driver; a flush also reads, so that
// a loop that only draws and flushes sees the input move on.
inline void zt_fuzzinput_hooks()
{
    zt_plugin_callbackinsert("zt_driver_readinputcb", zt_fuzzinputdetail::readinput);
    zt_plugin_callbackinsert("zt_driver_screenflush2dcb", zt_fuzzinputdetail::readinput);
    zt_plugin_callbackinsert("zt_driver_inkeycb", zt_fuzzinputdetail::inkey);
}

// Starts a run over the bytes: the pointer at the top-left corner with every button up and no
// key waiting.
inline void zt_fuzzinput_start(const uint8_t* data, size_t size)
{
    zt_fuzzinput& in = zt_fuzzinput_get();
    in = zt_fuzzinput{};
    in.data = data;
    in.size = size;
    zt_fuzzinputdetail::place(ptr_tmouse.clipxmin, ptr_tmouse.clipymin, false, false, false, 0);
    ptr_tmouse.deltax = ptr_tmouse.deltay = 0;
    ptr_tmouse.idle = 0;
}

// Writes a reading in the form above (for seed corpora): the pointer placed at x, y, or moved by
// them with ZT_FUZZINPUT_RELATIVE; key 0 for none.
inline void zt_fuzzinput_encode(std::vector<uint8_t>& out, int flags, int x, int y, int key = 0)
{
    flags = key != 0 ? flags | ZT_FUZZINPUT_KEY : flags & ~ZT_FUZZINPUT_KEY;
    out.push_back(static_cast<uint8_t>(flags));
    if ((flags & ZT_FUZZINPUT_RELATIVE) != 0) {
        out.push_back(static_cast<uint8_t>(x));
        out.push_back(static_cast<uint8_t>(y));
    } else
        for (int v : {x, y}) {
            out.push_back(static_cast<uint8_t>(v));
            out.push_back(static_cast<uint8_t>(v >> 8));
        }
    if (key != 0)
        out.push_back(static_cast<uint8_t>(key));
}
