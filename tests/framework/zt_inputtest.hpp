// Test doubles of the input layer: a listener that records every event it gets, and a fixture
// that leaves no input manager (nor any device) behind.
#pragma once
#include "game/framework/HNInputDevice.hpp"
#include "game/framework/HNInputManager.hpp"
#include "tests/framework/zt_gametest.hpp"

#include <functional>
#include <string>
#include <vector>

// Records a line per event, made by the describe function (events it returns "" for are skipped).
class zt_testlistener : public HNInputDevice::InputEventListener
{
public:
    explicit zt_testlistener(std::function<std::string(const HNInputDevice::InputEvent&)> describe)
        : mDescribe(std::move(describe))
    {
    }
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

class ZtInputTest : public ZtGameTest
{
protected:
    void SetUp() override
    {
        ZtGameTest::SetUp();
        HNInputManager::release();
    }
    void TearDown() override
    {
        HNInputManager::release();
        ZtGameTest::TearDown();
    }
};
