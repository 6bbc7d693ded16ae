// The citation page on the game's sample disc, headless on the game's 640 x 528 screen, the
// platform, the engine and the application started as the game's entry starts them (the
// launcher's set-up with its start-up screens, which end on their own timers):
//
// - One frame of the page as the application's frame loop runs it (HFApp::RunFrame): the
//   mini-game's update, the application's update, the level's startmanage, the Balance Board's
//   update, the application's drawing, endmanage and the flush that shows the frame. Counter: the share of
//   the console's 16.7 ms frame that one frame takes here.
// - The page's load: the page made with its configuration "config/Citation/Config.cfg", its
//   Load (configuration and data lists, loading picture and animation, level, sprite set, font,
//   sounds) and its Install (the level and its textures installed, the application's
//   per-mini-game singletons, the font table, the page's screens); its Uninstall and deletion run
//   outside the timing. Beside it, the same files' bytes, each file read once through the file
//   layer in one read. Counters: bytes of those files per second, and in the load how many times
//   the best time of the reads it takes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "bench/zt_gamebench.hpp"
#include "bench/zt_ratio.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/platform/wii/host/host_vi.hpp"
#include "game/career/HSCitation.hpp"
#include "game/framework/HFLoadingScreen.hpp"
#include "game/framework/HFScreen.hpp"
#include "game/framework/HFScreenManager.hpp"

namespace {

constexpr const char kConfig[] = "config/Citation/Config.cfg";
// Passes of the reads whose best time the load is set beside.
constexpr int kReadPasses = 20;

// The files the page's load reads from the disc, each once: its configuration and data lists,
// its loading picture and the loading screen's animation, its level and the level's texture, its
// sprite set and texture, its font's description and texture, and its sounds.
std::vector<std::string> pagefiles()
{
    std::vector<std::string> files = {kConfig, "bitmaps/loadcitation.pkd"};
    for (int i = 1; i <= HFLoadingScreen::FRAME_COUNT; i++)
        files.push_back("bitmaps/loading" + std::to_string(i) + ".pkd");
    for (const char* name : {"levels/citation_wii.wld", "textures/Nullpicture.txc", "config/Citation/SpriteSets.cfg",
                             "config/Citation/CitationSprites.cfg", "textures/CitationSprites.txc",
                             "config/Citation/Fonts.cfg", "config/Font/MenuFont.cfg", "textures/MenuFont.txc",
                             "config/Citation/Bitmaps.cfg", "config/Citation/Sounds.cfg", "sounds_wii/menu_click.snd",
                             "sounds_wii/music_menu.snd", "config/Citation/Particles.cfg"})
        files.push_back(name);
    return files;
}

// The page made as the application makes the mini-game of its state, loaded and installed.
HSCitation* loadpage(HSTanzeline* app)
{
    auto* page = new HSCitation(HFMiniGame::PLAYERCONF_SINGLE);
    page->mConfigFile = kConfig;
    zt_gamebench_install(app, page);
    return page;
}

HSTanzeline* application() { return zt_gamebench_start(ZT_GAMEDISC, "HSCitation_bench_nand"); }

void citation_frame(benchmark::State& state)
{
    HSTanzeline* app = application();
    HSCitation* page = loadpage(app);
    page->Start();
    if (HFScreen* screen = HFScreenManager::getinstance()->mCurrentScreen)
        screen->Display();
    for (auto _ : state) {
        app->RunFrame(-1);
        // The page's clock stays at its start, so that the page never ends.
        page->mElapsed = 0.0f;
    }
    // A screen left black (an error screen's end) showed nothing of the page.
    if (host_vi_getshownframe() == nullptr)
        state.SkipWithError("the frames show nothing");
    zt_gamebench_uninstall(app, page);
    zt_gamebench_frameshare(state);
}

// The page's files with their sizes (0 for a file the disc does not have) and a buffer that
// holds the largest.
struct tpagefiles
{
    std::vector<std::string> names = pagefiles();
    std::vector<int> sizes;
    std::vector<char> buffer;
    int64_t bytes = 0;

    tpagefiles()
    {
        for (const std::string& name : names) {
            sizes.push_back(std::max(zt_file_getsize(name.c_str()), 0));
            bytes += sizes.back();
        }
        buffer.resize(static_cast<size_t>(*std::max_element(sizes.begin(), sizes.end())));
    }

    // Every file read through the file layer in one read; false when one does not read whole.
    bool read()
    {
        bool whole = true;
        for (size_t i = 0; i < names.size(); i++) {
            int handle = -1;
            zt_file_open(names[i].c_str(), &handle, 1);
            whole = whole && handle >= 0 && zt_file_read(handle, buffer.data(), sizes[i]) == sizes[i];
            if (handle >= 0)
                zt_file_close(handle);
        }
        benchmark::DoNotOptimize(buffer.data());
        return whole;
    }
};

void citation_files(benchmark::State& state)
{
    application();
    tpagefiles files;
    for (auto _ : state)
        if (!files.read()) {
            state.SkipWithError("a file of the page does not read whole");
            break;
        }
    state.SetBytesProcessed(int64_t(state.iterations()) * files.bytes);
}

// The processor time of this thread, in seconds: the benchmark's own measure.
double cputime()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The best time of one pass of the reads, in seconds.
double readtime(tpagefiles& files)
{
    double best = 0.0;
    for (int pass = 0; pass < kReadPasses; pass++) {
        const double start = cputime();
        files.read();
        const double time = cputime() - start;
        best = pass == 0 ? time : std::min(best, time);
    }
    return best;
}

void citation_load(benchmark::State& state)
{
    HSTanzeline* app = application();
    tpagefiles files;
    const double reads = readtime(files);
    for (auto _ : state) {
        HSCitation* page = loadpage(app);
        state.PauseTiming();
        const bool loaded = page->mScreen != nullptr;
        zt_gamebench_uninstall(app, page);
        state.ResumeTiming();
        if (!loaded) {
            state.SkipWithError("the page is not built");
            break;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * files.bytes);
    state.counters["x the reads"] = benchmark::Counter(static_cast<double>(state.iterations()) * reads,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(citation_frame)->Unit(benchmark::kMillisecond);
BENCHMARK(citation_files)->Unit(benchmark::kMicrosecond);
BENCHMARK(citation_load)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    const int status = zt_ratiomain(argc, argv, [](zt_ratioreporter& r) {
        r.within("citation_frame", kConsoleFrame);
        r.slower("citation_load", "citation_files", 10);
    });
    zt_gamebench_release();
    return status;
}
