// Fixture of the tests that reach the television: the driver started on the stand-ins, with the
// game's screen mode selected, and stopped after each test.
#pragma once
#include "tests/support/zt_testenv.hpp"

#include "engine/image/zt_screen.hpp"
#include "engine/platform/wii/lqd2_wii.hpp"
#include "engine/platform/zt_mouse.hpp"

class ZtDriverTest : public ZtEngineTest
{
protected:
    void SetUp() override
    {
        ZtEngineTest::SetUp();
        ptr_tscreenbase = zt_tscreenbase{};
        zt_mouse_install();
        zt_lowdriver_start(-1, nullptr);
        zt_screen_setmode(640, 528, 16, -1, "");
    }
    void TearDown() override
    {
        zt_lowdriver_stop(nullptr);
        ZtEngineTest::TearDown();
    }
};
