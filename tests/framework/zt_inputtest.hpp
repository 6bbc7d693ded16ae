// Test doubles of the input layer: a listener that records every event it gets, the remote on
// channel 0 driven by lines of the event file and read by the Wii driver as a frame does, and a
// fixture that leaves no input manager (nor any device) behind.
#pragma once
#include "engine/core/zt_driver.hpp"
#include "engine/platform/wii/host/host_events.hpp"
#include "engine/platform/wii/host/host_pad.hpp"
#include "engine/platform/wii/lqd2_wii.hpp"
#include "game/framework/HFInput.hpp"
#include "game/framework/HNInputDevice.hpp"
#include "game/framework/HNInputManager.hpp"
#include "tests/framework/zt_gametest.hpp"

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

// Records a line per event, made by the describe function (events it returns "" for are skipped).
class zt_testlistener : public HNInputDevice::InputEventListener
{
public:
    explicit zt_testlistener(std::function<std::string(const HNInputDevice::InputEvent&)> describe)
        : mDescribe(std::move(describe))
    {}
    void OnEvent(const HNInputDevice::InputEvent& event) override
    {
        std::string line = mDescribe(event);
        if (!line.empty())
            mEvents.push_back(line);
    }
    std::vector<std::string> take()
    {
        std::vector<std::string> events;
        events.swap(mEvents);
        return events;
    }

private:
    std::function<std::string(const HNInputDevice::InputEvent&)> mDescribe;
    std::vector<std::string> mEvents;
};

// The remote on channel 0 as tests drive it, for fixtures of any kind.
struct zt_testremote
{
    // No input front end or manager (nor any device), no pending event, the pads as started;
    // HOME is read by the game, not opened as the console's menu, and the driver leaves remote
    // errors to the game's reads here instead of waiting until they end (the application plays
    // with one remote, whose errors the driver waits out).
    static void reset()
    {
        zt_singleton<HFInput>::release();
        HNInputManager::release();
        host_events_clear();
        host_pad_init();
        zt_driver_extsetint(zt_driverext_homemenuenable, 0);
        zt_driver_extsetint(zt_driverext_remotecount, 0);
    }
    // Applies lines of the event file ("remote0 press a", without the frame) to the remotes.
    static void apply(std::initializer_list<const char*> lines)
    {
        for (const char* line : lines) {
            host_event event{};
            std::string error;
            ASSERT_TRUE(host_events_parseline((std::string("0 ") + line).c_str(), &event, &error)) << line << error;
            host_events_applyone(event);
        }
    }
    // The A button pressed or released, then read by frames until the polled input view shows
    // the change (a release reaches the remote's reading one frame late).
    static void abutton(const char* action)
    {
        apply({(std::string("remote0 ") + action + " a").c_str()});
        const int edge = std::string(action) == "press" ? HFInput::PRESSED : HFInput::RELEASED;
        for (int i = 0; i < 3 && HFInput::getinstance()->GetButtonState(HFInput::WPAD_A) != edge; i++)
            frame();
        ASSERT_EQ(HFInput::getinstance()->GetButtonState(HFInput::WPAD_A), edge) << action;
    }
    // The driver's remote reading of a presented frame, then the poll of every input device.
    static void frame()
    {
        zt_lowdriver::readjoystick();
        zt_lowdriver::readmouse();
        HNInputManager::getinstance()->Service();
    }
};

class ZtInputTest : public ZtGameTest
{
protected:
    void SetUp() override
    {
        ZtGameTest::SetUp();
        zt_testremote::reset();
        // The engine pointer where a still remote at (320, 240) leaves it.
        remote({"remote0 pointer 320 240"});
        for (int i = 0; i < 8; i++)
            zt_lowdriver::readjoystick();
    }
    void TearDown() override
    {
        zt_testremote::reset();
        ZtGameTest::TearDown();
    }
    static void remote(std::initializer_list<const char*> lines) { zt_testremote::apply(lines); }
    static void frame() { zt_testremote::frame(); }
};
