// The level editor's view of the levels sample (samples/levels/demo_wii.wld: the level base the
// levels sample builds, in the worlds sample's hall), on the software renderer and the game's
// 640 x 528 screen, with the engine options' defaults (grid, graduations, markers, collision
// volumes, names and the edge pass on) and the toolkit's fonts for the names:
//
// - One four-view frame (zt_baseed_display, then the pipeline's flush and clear) beside the
//   console's 16.7 ms; the counter "of 16.7 ms" is the frame's share of it.
// - The same frame in the one-view layout beside the tree, for the share of the four views.
//
// The platform is started as a program starts it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/zt_driverbench.hpp"
#include "bench/zt_ratio.hpp"
#include "bench/zt_renderbench.hpp"
#include "bench/zt_scn3dbench.hpp"
#include "engine/editors/leveleditor/zt_baseed.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/files/zt_filevirtual.hpp"
#include "engine/font/zt_font.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/platform/wii/host/host_disc.hpp"
#include "engine/render3d/zt_eng3dframe.hpp"
#include "engine/script/zt_vek.hpp"
#include "engine/script/zt_vektools.hpp"
#include "engine/shell/zt_quindral.hpp"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 528;
constexpr int32_t kFaces = 4096; // the engine options' face pool
constexpr const char kArchive[] = "quindral_filebuffer.dsk";
constexpr double kConsoleFrame = 1.0 / 60.0;

std::vector<uint16_t>& screen()
{
    static std::vector<uint16_t> pixels(static_cast<size_t>(kWidth) * kHeight);
    return pixels;
}

// The platform, the engine options, the toolkit with its built-in resources, the pipeline on
// the screen, the script runtime and the editor, once for the program.
void install()
{
    static bool done = [] {
        zt_driverbench_start();
        zt_scn3dbench_settle();
        zt_quindral_updateoption();
        zt_bitmap_install();
        zt_font_install();
        zt_filevirtual_install();
        zt_filememory_directinstall(kArchive, zt_quindral_getfilebufferpointer(), zt_quindral_getfilebuffersize());
        zt_filevirtual_insert(kArchive, 0);
        zt_winbox_install();
        zt_renderbench_install(screen().data(), kWidth, kHeight, kFaces);
        zt_sys_forcetimer(16.0f);
        zt_quindral_connect();
        zt_vek_install();
        zt_vektools_install();
        host_disc_setroot(ZT_SAMPLES "/levels");
        zt_baseed_install();
        return true;
    }();
    (void)done;
}

// Argument: the layout of "quindral_viewmode" (0 four views, 1 one view beside the tree).
void editor_frame(benchmark::State& state)
{
    install();
    zt_tbase* base = zt_base_load("demo_wii.wld");
    if (base == nullptr) {
        state.SkipWithError("the levels sample does not load");
        return;
    }
    zt_field_setnamedkeyvalue(zt_sys_getfield(), "quindral_viewmode", state.range(0) == 0 ? "0" : "1");
    zt_baseed_installdisplay(base);
    for (auto _ : state) {
        zt_baseed_display(base);
        zt_eng3d_flush();
        zt_eng3d_clearscreen();
    }
    zt_baseed_uninstalldisplay(base);
    zt_base_free(base);
    state.counters["of 16.7 ms"] = benchmark::Counter(static_cast<double>(state.iterations()) * kConsoleFrame,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(editor_frame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return zt_ratiomain(argc, argv, [](zt_ratioreporter& r) {
        r.within("editor_frame/0", kConsoleFrame);
        r.figure("editor_frame/0", "editor_frame/1");
    });
}
