// The window toolkit on the host's 640 x 528 screen, with the skins and fonts of the engine
// shell's built-in archive: the display of a window with a 600 x 400 client beside memcpy of
// the same pixels twice (the client into the back buffer, the save-under out of it); a line
// printed into the console ring beside memmove of the 35,928 bytes (text and colours) a new
// line moves; and one frame of the request and of the system window, headless, with the pointer
// moving at every input read so that each read shows a frame (beside the 16.7 ms of a frame at
// 60 Hz).
#include "bench/zt_driverbench.hpp"
#include "bench/zt_ratio.hpp"

#include "engine/core/zt_plugin.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/files/zt_filevirtual.hpp"
#include "engine/font/zt_font.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/gui/zt_winboxdialog.hpp"
#include "engine/gui/zt_winboxwindow.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/platform/zt_mouse.hpp"
#include "engine/shell/zt_quindral.hpp"

#include <cstring>
#include <vector>

namespace {
constexpr const char kArchive[] = "quindral_filebuffer.dsk";
constexpr int kClientX = 600;
constexpr int kClientY = 400;

void install()
{
    static bool installed = [] {
        zt_driverbench_start();
        zt_bitmap_install();
        zt_font_install();
        zt_filevirtual_install();
        zt_filememory_directinstall(kArchive, zt_quindral_getfilebufferpointer(), zt_quindral_getfilebuffersize());
        zt_filevirtual_insert(kArchive, 0);
        return zt_winbox_install() == 0;
    }();
    (void)installed;
}

void window_display(benchmark::State& state)
{
    install();
    // Client sizes are in layout units of two pixels, the bevel included.
    zt_tbitmap* client =
        zt_winbox_windowcreatebitmap("Bench", kClientX / 2 - 1, kClientY / 2 - 1, nullptr, zt_winbox_getcolor1(),
                                     zt_winbox_getcolor2(), zt_winbox_getcolor3());
    zt_twbwindow* window = zt_winbox_windowcreate("Bench", client, nullptr, 0, -1, -1);
    if (window == nullptr) {
        state.SkipWithError("the toolkit did not install");
        return;
    }
    for (auto _ : state) {
        zt_winbox_windowdisplay(window);
        benchmark::ClobberMemory();
    }
    zt_winbox_windowkill(window);
}

void memcpy_twice(benchmark::State& state)
{
    const size_t bytes = size_t{kClientX} * kClientY * 2;
    std::vector<char> client(bytes, 1), screen(bytes), under(bytes);
    for (auto _ : state) {
        std::memcpy(under.data(), screen.data(), bytes);
        std::memcpy(screen.data(), client.data(), bytes);
        benchmark::ClobberMemory();
    }
}

void console_line(benchmark::State& state)
{
    install();
    for (auto _ : state)
        zt_winbox_printconsol("The dancer turns on the stage, lit by a single bright light");
}

// The ring's move of one new line: 499 lines of 70 bytes and their 499 colours, up by one.
void memmove_line(benchmark::State& state)
{
    std::vector<char> text(35000), colours(1000);
    for (auto _ : state) {
        std::memmove(text.data(), text.data() + 70, text.size() - 70);
        std::memmove(colours.data(), colours.data() + 2, colours.size() - 2);
        benchmark::ClobberMemory();
    }
}

// The input of a dialog's frames: the pointer steps back and forth over the screen's middle at
// every read, and after the frames asked for presses the left button at the answer's button.
struct dialoginput
{
    int frames = 0;
    int okx = 0, oky = 0;
} g_input;

int readinput(zt_tvekcontainer*, zt_tplugin*)
{
    ptr_tmouse.left = 0;
    if (g_input.frames-- > 0) {
        ptr_tmouse.posx = 320 + (g_input.frames & 1);
        ptr_tmouse.posy = 300;
    } else {
        ptr_tmouse.posx = g_input.okx;
        ptr_tmouse.posy = g_input.oky;
        ptr_tmouse.left = 1;
    }
    return 0;
}

constexpr int kDialogFrames = 50;

template <int (*dialog)(), int okx, int oky>
void dialog_frame(benchmark::State& state)
{
    install();
    zt_tplugincallback* hook = zt_plugin_callbackinsert("zt_driver_readinputcb", readinput);
    for (auto _ : state) {
        g_input = {kDialogFrames, okx, oky};
        dialog();
    }
    zt_plugin_callbackdelete(hook);
    ptr_tmouse.left = 0;
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kDialogFrames);
}

int request() { return zt_winbox_request("Open the system window?", -1, -1); }

// The Ok buttons of the centred request and system window on the 640 x 528 screen.
BENCHMARK_TEMPLATE(dialog_frame, request, 56, 332)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(dialog_frame, zt_winbox_system, 101, 491)->Unit(benchmark::kMillisecond);
BENCHMARK(window_display)->Unit(benchmark::kMicrosecond);
BENCHMARK(memcpy_twice)->Unit(benchmark::kMicrosecond);
BENCHMARK(console_line)->Unit(benchmark::kMicrosecond);
BENCHMARK(memmove_line)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    return zt_ratiomain(argc, argv, [](zt_ratioreporter& ratios) {
        ratios.figure("window_display", "memcpy_twice");
        ratios.figure("console_line", "memmove_line");
    });
}
