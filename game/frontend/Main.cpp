#include "game/frontend/Main.hpp"

#include "engine/core/zt_driver.hpp"
#include "engine/shell/zt_quindral.hpp"
#include "game/framework/HFApp.hpp"
#include "game/framework/HFLaunchScreen.hpp"
#include "game/framework/HFMiniGame.hpp"
#include "game/framework/HNPresentationScreen.hpp"
#include "game/frontend/HSGameLauncher.hpp"

#include <filesystem>

namespace {
// The engine allocator's first heap, before the driver hands it the console's arenas.
constexpr int kStartHeap = 0x100000;
bool g_failed = false;
// The launcher of the game under way, from its creation to its release.
HSGameLauncher* g_launcher = nullptr;

void releaselauncher()
{
    g_launcher->Release();
    delete g_launcher;
    g_launcher = nullptr;
}
} // namespace

bool GameMainFailed() { return g_failed; }

void GameMain()
{
    zt_quindral_connect();
    zt_texternplugin* table = zt_driver_start(-1, nullptr, kStartHeap, nullptr, nullptr, nullptr, nullptr, nullptr);
    zt_driver::setexternplugin(table);
    g_failed = false;
    // A refused install skips the whole game: the driver stops at once.
    if (zt_quindral::install(zt_quindral_embeddedmode) != 0) {
        g_launcher = new HSGameLauncher;
        g_launcher->Init();
        g_failed = !g_launcher->LaunchGame();
        releaselauncher();
    }
    zt_driver_stop(zt_driver::getexternplugin(), nullptr);
}

// The start-up screens go with the run only when it ended while one showed.
void GameMainRelease()
{
    if (g_launcher == nullptr)
        return;
    if (g_pMiniGame != nullptr)
        g_pApp->EndMiniGame(g_pMiniGame);
    zt_singleton<HFLaunchScreen>::release();
    zt_singleton<HNPresentationScreen>::release();
    releaselauncher();
    zt_driver_stop(zt_driver::getexternplugin(), nullptr);
}

bool GameMainSaveFailed()
{
    const int error = zt_driver_extgetint(zt_driverext_saveerror);
    return error == -4 || error == -64;
}

std::string GameMainDiscProblem(const std::string& folder)
{
    for (const char* name : {"config/LocalizationInfo.cfg", "config/Tanzelle.cfg"})
        if (std::filesystem::is_regular_file(folder + "/" + name))
            return "";
    return "holds no game (neither config/LocalizationInfo.cfg nor config/Tanzelle.cfg)";
}
