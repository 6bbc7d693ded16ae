// Fixture of the game's application tests: the framework's fixture with the game's application
// in place of its least one, made after the language a test chooses.
#pragma once
#include "engine/platform/wii/host/host_events.hpp"
#include "engine/platform/wii/host/host_pad.hpp"
#include "engine/platform/wii/host/host_sc.hpp"
#include "game/frontend/HSTanzeline.hpp"
#include "tests/framework/zt_gametest.hpp"

class ZtTanzelineTest : public ZtGameTest
{
protected:
    void SetUp() override
    {
        ZtGameTest::SetUp();
        delete app;
        app = nullptr;
        tanzeline = HSTanzeline::create();
    }

    void TearDown() override
    {
        HSTanzeline::release();
        host_sc_setlanguage(1);
        // A remote a test pressed is let go again.
        host_events_clear();
        host_pad_init();
        ZtGameTest::TearDown();
    }

    // The application made again, as the launcher makes it on a console set to that language.
    void remake(int language)
    {
        HSTanzeline::release();
        host_sc_setlanguage(language);
        tanzeline = HSTanzeline::create();
    }

    HSTanzeline* tanzeline = nullptr;
};
