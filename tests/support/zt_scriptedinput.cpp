/*
 * Plays a test's list of readings into the engine through three driver callbacks, which all reach
 * the one live object by a file-level pointer. A wait's poll and a screen flush each use up one
 * reading, which overwrites the mouse record and appends its keys to a queue. The key callback
 * drains that queue one key per call. The hooks go in with the constructor and come out with the
 * destructor, so only one object should live at a time.
 */
#include "tests/support/zt_scriptedinput.hpp"

#include "engine/core/zt_plugin.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/platform/zt_mouse.hpp"

#include <algorithm>

namespace {
zt_scriptedinput* g_input = nullptr;

// Down readings in a row give 1, 2, 2; a second click needs an up reading in between.
int buttonstate(bool down, int previous) { return down ? (previous == 0 ? 1 : 2) : 0; }
} // namespace

struct zt_scriptedinputhooks
{
    static int readinput(zt_tvekcontainer*, zt_tplugin*)
    {
        g_input->read();
        return 0;
    }
    static int flush(zt_tvekcontainer*, zt_tplugin*)
    {
        // Hash and observer come before read(), so the last frame is already recorded when a spent
        // script makes read() throw.
        g_input->mFrames.push_back(zt_testscreenhash());
        if (g_input->mObserver)
            g_input->mObserver(static_cast<int>(g_input->mFrames.size()) - 1);
        g_input->read();
        return 0;
    }
    static int inkey(zt_tvekcontainer*, zt_tplugin*)
    {
        auto& keys = g_input->mKeys;
        if (keys.empty())
            return 0;
        const int key = keys.front();
        keys.erase(keys.begin());
        return key;
    }
};

zt_scriptedinput::zt_scriptedinput(std::vector<zt_testreading> readings) : mReadings(std::move(readings))
{
    g_input = this;
    mHooks.push_back(zt_plugin_callbackinsert("zt_driver_readinputcb", zt_scriptedinputhooks::readinput));
    mHooks.push_back(zt_plugin_callbackinsert("zt_driver_screenflush2dcb", zt_scriptedinputhooks::flush));
    mHooks.push_back(zt_plugin_callbackinsert("zt_driver_inkeycb", zt_scriptedinputhooks::inkey));
}

zt_scriptedinput::~zt_scriptedinput()
{
    for (zt_tplugincallback* hook : mHooks)
        zt_plugin_callbackdelete(hook);
    g_input = nullptr;
}

void zt_scriptedinput::read()
{
    if (mNext >= mReadings.size())
        throw zt_testinputend();
    const zt_testreading& r = mReadings[mNext++];
    // The deltas need the old position, so they come first: from x 10 to x 25 gives deltax 15.
    ptr_tmouse.deltax = r.x - ptr_tmouse.posx;
    ptr_tmouse.deltay = r.y - ptr_tmouse.posy;
    ptr_tmouse.posx = r.x;
    ptr_tmouse.posy = r.y;
    ptr_tmouse.left = buttonstate(r.left, ptr_tmouse.left);
    ptr_tmouse.middle = buttonstate(r.middle, ptr_tmouse.middle);
    ptr_tmouse.right = buttonstate(r.right, ptr_tmouse.right);
    ptr_tmouse.deltaz = r.wheel;
    mKeys.insert(mKeys.end(), r.keys.begin(), r.keys.end());
}

uint64_t zt_testscreenhash()
{
    const auto* bytes = static_cast<const unsigned char*>(zt_screen_getbuffer());
    uint64_t hash = 1469598103934665603ull;
    for (int i = 0; bytes != nullptr && i < zt_screen_getsize(); i++)
        hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

zt_testreading zt_testkey(int key)
{
    // The other fields keep their defaults, so a key reading also moves the pointer to 0,0 and
    // releases the buttons.
    zt_testreading r;
    r.keys = {key};
    return r;
}

zt_testreading zt_testpress(int x, int y)
{
    zt_testreading r;
    r.x = x, r.y = y, r.left = true;
    return r;
}

zt_testreading zt_testmove(int x, int y)
{
    zt_testreading r;
    r.x = x, r.y = y;
    return r;
}
