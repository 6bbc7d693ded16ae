// The Wii driver started on the host stand-ins, as a program has it after zt_driver_start: the
// game's 640 x 528 screen mode selected, the mouse installed, every shown frame recorded. The
// plug-in registry starts empty and hooks a test registers are removed afterwards.
#pragma once
#include "engine/core/zt_plugin.hpp"
#include "tests/support/zt_testenv.hpp"

#include <cstdint>
#include <functional>
#include <vector>

// One frame the video stand-in showed: its retrace count, a hash of its pixels and the sum of
// its pixels' red, green and blue (0 for a black frame).
struct zt_testframe
{
    uint32_t retrace;
    uint64_t hash;
    uint64_t brightness;
};

// Frames shown since the fixture's set-up.
std::vector<zt_testframe>& zt_testframes();
// The frame shown now, as recorded.
zt_testframe zt_testshownframe();
// Runs at every retrace (its count given) while a ZtDriverTest runs: the test's stand-in for the
// world outside the console (a button pressed, a disc put back). Empty at each set-up.
std::function<void(uint32_t)>& zt_testonretrace();

class ZtDriverTest : public ZtEngineTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Registers the native callback under the hook name (a host hook or a toolkit dialog's).
    template <class F>
    static void hook(const char* name, F function)
    {
        zt_plugin_callbackinsert(name, function);
    }
};
