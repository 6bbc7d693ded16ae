// Fixture of the game's application tests: the framework's fixture with the game's application
// in place of its least one, made after the language a test chooses, saving into the test's
// folder.
#pragma once
#include "engine/platform/wii/host/host_events.hpp"
#include "engine/platform/wii/host/host_nand.hpp"
#include "engine/platform/wii/host/host_pad.hpp"
#include "engine/platform/wii/host/host_sc.hpp"
#include "game/frontend/HSTanzeline.hpp"
#include "tests/framework/zt_gametest.hpp"

#include <cstdint>
#include <string>

// The player's A on remote 0, pressed at every twentieth retrace and let go ten retraces later:
// it skips the start-up screens and ends pages that wait for it.
inline void zt_pulsea(uint32_t retrace)
{
    const char* line = retrace % 20 == 0 ? "0 remote0 press a" : retrace % 20 == 10 ? "0 remote0 release a" : nullptr;
    host_event event{};
    std::string error;
    if (line != nullptr && host_events_parseline(line, &event, &error))
        host_events_applyone(event);
}

class ZtTanzelineTest : public ZtGameTest
{
protected:
    void SetUp() override
    {
        ZtGameTest::SetUp();
        // The application's saves go to the test's own folder, not to the current one.
        host_nand_setroot((disc.path() + "/nand").c_str());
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
        host_nand_setroot("nand");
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
