// Fixture of the game framework tests: the Wii driver started on the host stand-ins (the game's
// 640 x 528 screen), a fresh disc folder and a test application alive as g_pApp for the test.
#pragma once
#include "engine/files/zt_file.hpp"
#include "game/framework/HFApp.hpp"
#include "tests/support/zt_drivertest.hpp"

// The least application: it makes no mini-game.
class zt_testapp : public HFApp
{
public:
    HFMiniGame* CreateMiniGame() override { return nullptr; }
};

class ZtGameTest : public ZtDriverTest
{
protected:
    void SetUp() override
    {
        ZtDriverTest::SetUp();
        zt_file_setcachesize(8192);
        app = new zt_testapp;
    }

    void TearDown() override
    {
        delete app;
        ZtDriverTest::TearDown();
    }

    zt_testfolder disc;
    zt_testapp* app = nullptr;
};
