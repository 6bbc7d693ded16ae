// Fixture of the profile tests: the framework's input fixture (the corrupted-save screen waits
// for A) with the console's save memory in the test's disc folder, and no profile or
// walkthrough manager left behind.
#pragma once
#include "engine/platform/wii/host/host_nand.hpp"
#include "game/progress/HSProfileManager.hpp"
#include "game/progress/HSWalkthroughManager.hpp"
#include "tests/framework/zt_inputtest.hpp"

#include <string>

class ZtProfileTest : public ZtInputTest
{
protected:
    void SetUp() override
    {
        ZtInputTest::SetUp();
        host_nand_setroot((disc.path() + "/nand").c_str());
        zt_singleton<HSProfileManager>::release();
        zt_singleton<HSWalkthroughManager>::release();
    }

    void TearDown() override
    {
        zt_singleton<HSProfileManager>::release();
        zt_singleton<HSWalkthroughManager>::release();
        host_nand_setroot("nand");
        ZtInputTest::TearDown();
    }

    // The save file's bytes as the console's memory holds them ("" when there is none).
    std::string savefile() const { return disc.read("nand/QURN.sav"); }

    static bool warned(const char* text)
    {
        for (const std::string& box : zt_testcapture().messagebox)
            if (box == text)
                return true;
        return false;
    }
};
