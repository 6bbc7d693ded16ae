// The game headless on one of its sample discs, on the game's 640 x 528 screen: the platform,
// the engine and the application started as the game's entry starts them (the launcher's set-up
// with its start-up screens, which end on their own timers), once for a benchmark program, and
// a mini-game loaded and installed as the application's launch does it.
#pragma once
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/zt_driverbench.hpp"
#include "engine/platform/wii/host/host_disc.hpp"
#include "engine/platform/wii/host/host_nand.hpp"
#include "engine/shell/zt_quindral.hpp"
#include "game/framework/HFMiniGame.hpp"
#include "game/framework/HFScreen.hpp"
#include "game/framework/HFScreenManager.hpp"
#include "game/frontend/HSGameLauncher.hpp"
#include "game/frontend/HSTanzeline.hpp"

// The engine allocator's first heap, as the game's entry gives it.
constexpr int kGameBenchStartHeap = 0x100000;

struct zt_gamebench
{
    HSGameLauncher* launcher = nullptr;
    std::filesystem::path nand;
};

inline zt_gamebench& zt_gamebench_current()
{
    static zt_gamebench game;
    return game;
}

// The platform and the engine in embedded mode, then the launcher's set-up on the disc, the
// internal memory (where the game keeps its save banner) in a scratch folder of that name.
inline HSTanzeline* zt_gamebench_start(const char* disc, const char* nandname)
{
    zt_gamebench& game = zt_gamebench_current();
    if (game.launcher == nullptr) {
        host_os_setsink(zt_driverbench_quiet);
        host_disc_setroot(disc);
        game.nand = std::filesystem::temp_directory_path() / nandname;
        host_nand_setroot(game.nand.c_str());
        zt_quindral_connect();
        zt_driver::setexternplugin(
            zt_driver_start(-1, nullptr, kGameBenchStartHeap, nullptr, nullptr, nullptr, nullptr, nullptr));
        zt_quindral::install(zt_quindral_embeddedmode);
        game.launcher = new HSGameLauncher;
        game.launcher->Init();
    }
    return HSTanzeline::getinstance();
}

// The application's singletons freed and the engine uninstalled; the driver stays, as its stop
// would end the program.
inline void zt_gamebench_release()
{
    zt_gamebench& game = zt_gamebench_current();
    if (game.launcher == nullptr)
        return;
    game.launcher->Release();
    delete game.launcher;
    game.launcher = nullptr;
    std::filesystem::remove_all(game.nand);
}

// The mini-game made current, loaded and installed as the application's launch does it.
inline void zt_gamebench_install(HSTanzeline* app, HFMiniGame* minigame)
{
    app->mMiniGame = minigame;
    minigame->Load();
    app->AfterGameLoad();
    minigame->Install();
}

// The mini-game installed and started with its first screen shown, as the application's launch
// does before its frame loop.
inline void zt_gamebench_launch(HSTanzeline* app, HFMiniGame* minigame)
{
    zt_gamebench_install(app, minigame);
    minigame->Start();
    if (HFScreen* screen = HFScreenManager::getinstance()->mCurrentScreen)
        screen->Display();
}

// The console's frame, in seconds: what the game's frames are measured against.
constexpr double kConsoleFrame = 1.0 / 60.0;

// The share of the console's 16.7 ms frame that one of the benchmark's iterations takes.
inline void zt_gamebench_frameshare(benchmark::State& state)
{
    state.counters["of 16.7 ms"] = benchmark::Counter(static_cast<double>(state.iterations()) * kConsoleFrame,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The mini-game taken down as the application does after its last frame.
inline void zt_gamebench_uninstall(HSTanzeline* app, HFMiniGame* minigame)
{
    minigame->Uninstall();
    delete minigame;
    app->mMiniGame = nullptr;
    app->AfterGameUninstall();
}
