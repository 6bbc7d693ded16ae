#include "game/frontend/Main.hpp"

#include "engine/core/zt_driver.hpp"
#include "engine/shell/zt_quindral.hpp"
#include "game/frontend/HSGameLauncher.hpp"

namespace {
// The engine allocator's first heap, before the driver hands it the console's arenas.
constexpr int kStartHeap = 0x100000;
bool g_failed = false;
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
        auto* launcher = new HSGameLauncher;
        launcher->Init();
        g_failed = !launcher->LaunchGame();
        launcher->Release();
        delete launcher;
    }
    zt_driver_stop(zt_driver::getexternplugin(), nullptr);
}
