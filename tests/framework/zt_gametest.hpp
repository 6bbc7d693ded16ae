// Fixture of the game framework tests: the Wii driver started on the host stand-ins (the game's
// 640 x 528 screen), a fresh disc folder and a test application alive as g_pApp for the test.
#pragma once
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/font/zt_font.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_bitmapdraw.hpp"
#include "engine/image/zt_bitmappkd.hpp"
#include "game/framework/HFApp.hpp"
#include "game/framework/HFCursor.hpp"
#include "game/framework/HFDebug.hpp"
#include "game/framework/HFEffectManager.hpp"
#include "game/framework/HFFont.hpp"
#include "game/framework/HFInput.hpp"
#include "game/framework/HFLaunchScreen.hpp"
#include "game/framework/HFLoadingScreen.hpp"
#include "game/framework/HFMiniGame.hpp"
#include "game/framework/HFSoundManager.hpp"
#include "game/framework/HFSpriteSetManager.hpp"
#include "game/framework/HFSubTitle.hpp"
#include "game/framework/HFTimer.hpp"
#include "game/framework/HFWiiError.hpp"
#include "game/framework/HNGameController.hpp"
#include "game/framework/HNInputManager.hpp"
#include "game/framework/HNParticle2dManager.hpp"
#include "game/framework/HNPresentationScreen.hpp"
#include "tests/support/zt_drivertest.hpp"

#include <vector>

// The least application: it makes no mini-game.
class zt_testapp : public HFApp
{
public:
    HFMiniGame* CreateMiniGame() override { return nullptr; }
};

// The least mini-game: it records the pause display's calls and says whether it may be paused
// and whether its game is over as the test sets.
class zt_testminigame : public HFMiniGame
{
public:
    void DisplayPause(bool show) override { shown.push_back(show); }
    int GetPausableMinigame() override { return pausable; }
    int IsGameFinished() override { return finished; }

    std::vector<bool> shown;
    int pausable = 1;
    int finished = 0;
};

class ZtGameTest : public ZtDriverTest
{
protected:
    void SetUp() override
    {
        ZtDriverTest::SetUp();
        zt_file_setcachesize(8192);
        // The font module, as the engine's install starts it: the application builds its error
        // font there.
        zt_font_install();
        app = new zt_testapp;
        // The tests ask for the console's error screens where they need them, and start with no
        // message (the application reports the disc's missing title localization).
        zt_singleton<HFWiiError>::release();
        noerror();
        zt_testcapture().clear();
    }

    void TearDown() override
    {
        // Every singleton a test made goes, users before what they use, as a mini-game and then
        // the application release them; the error handler's state is class-wide: back to no
        // error for the next test.
        zt_singleton<HFCursor>::release();
        zt_singleton<HFLoadingScreen>::release();
        zt_singleton<HFLaunchScreen>::release();
        zt_singleton<HNPresentationScreen>::release();
        zt_singleton<HFSoundManager>::release();
        zt_singleton<HFEffectManager>::release();
        zt_singleton<HFFont>::release();
        zt_singleton<HFDebug>::release();
        zt_singleton<HNParticle2dManager>::release();
        zt_singleton<HNGameController>::release();
        zt_singleton<HFInput>::release();
        zt_singleton<HNInputManager>::release();
        zt_singleton<HFSpriteSetManager>::release();
        zt_singleton<HFWiiError>::release();
        zt_singleton<HFSubTitle>::release();
        noerror();
        zt_sys_forcetimer(0.0f);
        delete app;
        zt_font_uninstall();
        ZtDriverTest::TearDown();
    }

    // The error handler's state is class-wide: back to no error (the save banner check of the
    // application's start ends as an error screen would).
    static void noerror()
    {
        HFWiiError::mErrorValue = HFWiiError::ERROR_NONE;
        HFWiiError::mIsComingFromAnError = false;
        HFWiiError::mFrameCountAfterAnError = 0;
        HFWiiError::m_fNoControllerTimer = HFWiiError::m_fCorruptSave = 0.0f;
        HFWiiError::m_fFullMemory = HFWiiError::m_fNoINode = 0.0f;
    }

    // The timers registered with the application besides its own frame counter.
    static std::vector<HFTimer*> gametimers()
    {
        std::vector<HFTimer*> timers;
        for (int i = 0; i < zt_xarray_getnbcell(g_pApp->mTimers); i++)
            if (auto* timer = *static_cast<HFTimer**>(zt_xarray_getcell(g_pApp->mTimers, i, 0));
                timer != g_pApp->mFPSTimer)
                timers.push_back(timer);
        return timers;
    }

    // Writes an opaque picture of one grey level as a .pkd file of the disc.
    static void writepicture(const char* path, int width, int height, int grey)
    {
        zt_tbitmap* picture = zt_bitmap_create("picture", width, height, 16);
        for (int y = 0; y < height; y++)
            for (int x = 0; x < width; x++)
                zt_bitmap_drawpixel(picture, x, y, 255, grey, grey, grey, 0, 255, 255, 255, 255);
        zt_bitmap_save(picture, path);
        zt_bitmap_free(picture);
    }

    zt_testfolder disc;
    zt_testapp* app = nullptr;
};
