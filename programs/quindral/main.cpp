// quindral: the engine shell on this machine. It starts the platform, installs the engine
// (standalone by default), hands it the command line, then shows frames with the pointer until
// the scripted input ends, and stops. Frames can be written as PNG images and shown in a window,
// whose mouse and keyboard then drive remote 0 beside the event file.
#include "engine/files/zt_plugin.hpp"
#include "engine/platform/wii/host/host_audio.hpp"
#include "engine/platform/wii/host/host_disc.hpp"
#include "engine/platform/wii/host/host_events.hpp"
#include "engine/platform/wii/host/host_nand.hpp"
#include "engine/platform/wii/host/host_os.hpp"
#include "engine/platform/wii/host/host_png.hpp"
#include "engine/platform/wii/host/host_vi.hpp"
#include "engine/platform/wii/host/host_window.hpp"
#include "engine/platform/zt_driver.hpp"
#include "engine/platform/zt_keyboard.hpp"
#include "engine/platform/zt_mouse.hpp"
#include "engine/platform/zt_quindral.hpp"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {
constexpr int kHeap = 1048576;
constexpr int kUsage = 2;
constexpr int kRefused = 1;

struct options
{
    std::string disc = ".";
    std::string nand;
    std::string events;
    std::string dump;
    std::string wav;
    std::string command;
    long frames = 0;
    long dumpevery = 0; // 0: not given, every frame
    bool embedded = false;
    bool console = false;
    bool window = false;
};

options g_options;
// Set when the engine's main loop starts: from then on the loop itself ends the run.
bool g_mainloop = false;
// The retrace of the last shown frame.
uint32_t g_lastframe = 0;
// Retraces without a shown frame after which a run whose input is over is taken to wait for
// input that cannot come (a click on a fatal report, a dialog without an event file): ten
// seconds of console time. Waits that pace frames (a video, the main loop's polls) show a
// frame well within it.
constexpr uint32_t kHungRetraces = 500;
// Wall time between two progress lines of a long run.
constexpr std::chrono::seconds kProgressEvery{5};

// The frames a run writes: how many, the retrace of the last one written, and a copy of the
// last shown frame while it is not written (the run's end writes it).
struct dumpstate
{
    uint32_t written = 0;
    uint32_t lastwritten = 0;
    bool pending = false;
    uint32_t pendingcount = 0;
    std::vector<uint16_t> pendingframe; // empty: the screen was black
};
dumpstate g_dump;
bool g_progress = false;
std::chrono::steady_clock::time_point g_nextprogress;

void usage(FILE* out)
{
    std::fputs("usage: quindral [options] [file]\n"
               "Runs the engine on a disc folder, headless, until the event file ends.\n"
               "  --disc DIR     the disc folder (default: the current directory)\n"
               "  --nand DIR     the internal-memory folder (default: nand/ inside the disc folder)\n"
               "  --events FILE  the event file that scripts the input of the run\n"
               "  --frames N     stop after N frames (retraces) at the latest\n"
               "  --dump DIR     write every shown frame as DIR/frame-NNNNN.png (NNNNN: the retrace\n"
               "                 that showed it); the frame-*.png files of an earlier run in DIR\n"
               "                 are removed first\n"
               "  --dump-every N with --dump, write only the first frame shown in each N retraces\n"
               "                 (a frame every Nth retrace when each shows one) and the last one\n"
               "  --wav FILE     write the sound mix as a 16-bit stereo WAV file\n"
               "  --window       also show the frames in a window; its mouse and keyboard drive\n"
               "                 remote 0, and the run lasts until it is closed when no event\n"
               "                 file is given\n"
               "  --embedded     start the engine in embedded mode (no boot files)\n"
               "  --console      run as a text-console program (no splash, no banner)\n"
               "  --help         show this text\n"
               "file: a file on the disc for the engine's command handler\n",
               out);
}

bool fail(const std::string& message)
{
    std::fprintf(stderr, "quindral: %s\n", message.c_str());
    return false;
}

bool value(int argc, char** argv, int& i, std::string* out)
{
    if (i + 1 >= argc)
        return fail(std::string("option ") + argv[i] + " needs a value");
    *out = argv[++i];
    return true;
}

// An option's positive count.
bool count(int argc, char** argv, int& i, long* out)
{
    std::string option = argv[i];
    std::string text;
    if (!value(argc, argv, i, &text))
        return false;
    char* end = nullptr;
    *out = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != 0 || *out < 1)
        return fail(option + " needs a positive number");
    return true;
}

bool parse(int argc, char** argv)
{
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        bool ok = true;
        if (a == "--help") {
            usage(stdout);
            std::exit(0);
        } else if (a == "--disc") {
            ok = value(argc, argv, i, &g_options.disc);
        } else if (a == "--nand") {
            ok = value(argc, argv, i, &g_options.nand);
        } else if (a == "--events") {
            ok = value(argc, argv, i, &g_options.events);
        } else if (a == "--dump") {
            ok = value(argc, argv, i, &g_options.dump);
        } else if (a == "--wav") {
            ok = value(argc, argv, i, &g_options.wav);
        } else if (a == "--dump-every") {
            ok = count(argc, argv, i, &g_options.dumpevery);
        } else if (a == "--frames") {
            ok = count(argc, argv, i, &g_options.frames);
        } else if (a == "--embedded") {
            g_options.embedded = true;
        } else if (a == "--console") {
            g_options.console = true;
        } else if (a == "--window") {
            g_options.window = true;
        } else if (!a.empty() && a[0] == '-') {
            ok = fail("unknown option " + a);
        } else {
            g_options.command = a;
        }
        if (!ok)
            return false;
    }
    if (g_options.dumpevery > 0 && g_options.dump.empty())
        return fail("--dump-every needs --dump");
    return true;
}

bool hasbootscript(const std::string& disc)
{
    for (const char* name : {"init.vez", "init.vex", "init.vek"})
        if (std::filesystem::is_regular_file(disc + "/" + name))
            return true;
    return false;
}

// The names the frame dump gives its files: "frame-", five digits or more, ".png".
bool isframename(const std::string& name)
{
    const std::string head = "frame-", tail = ".png";
    if (name.size() < head.size() + 5 + tail.size() || name.compare(0, head.size(), head) != 0 ||
        name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
        return false;
    for (size_t i = head.size(); i < name.size() - tail.size(); i++)
        if (name[i] < '0' || name[i] > '9')
            return false;
    return true;
}

// A run never mixes its frames with an earlier run's: the frame files of the folder go first,
// and nothing else in it.
bool removeoldframes(const std::string& folder)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_regular_file(error) && isframename(entry.path().filename().string()))
            std::filesystem::remove(entry.path(), error);
        if (error)
            return false;
    }
    return !error;
}

bool check()
{
    std::error_code error;
    if (!std::filesystem::is_directory(g_options.disc, error))
        return fail("the disc folder '" + g_options.disc + "' does not exist");
    if (!g_options.embedded && !hasbootscript(g_options.disc))
        return fail("no boot script (init.vez, init.vex or init.vek) in the disc folder '" + g_options.disc + "'");
    if (g_options.nand.empty())
        g_options.nand = g_options.disc + "/nand";
    std::string message;
    if (!g_options.events.empty() && !host_events_load(g_options.events.c_str(), &message))
        return fail(message);
    if (!g_options.dump.empty()) {
        std::filesystem::create_directories(g_options.dump, error);
        if (error)
            return fail("cannot make the frame folder '" + g_options.dump + "'");
        if (!removeoldframes(g_options.dump))
            return fail("cannot remove the earlier frames of the frame folder '" + g_options.dump + "'");
    }
    if (g_options.window && !host_window_open(&message))
        return fail(message);
    return true;
}

// Whether the run's input is over: the window closed, or the event file ended (a windowed run
// without one lasts until its window closes).
bool inputover(uint32_t count)
{
    if (g_options.window && (host_window_closed() || g_options.events.empty()))
        return host_window_closed();
    return host_events_finished(count);
}

// Whether something scripts the run's input: an event file or a person at the window.
bool scripted() { return !g_options.events.empty() || g_options.window; }

// A headless run in a terminal says every few seconds how far it is.
void progress(uint32_t count)
{
    if (!g_progress || std::chrono::steady_clock::now() < g_nextprogress)
        return;
    g_nextprogress = std::chrono::steady_clock::now() + kProgressEvery;
    if (g_options.dump.empty())
        std::fprintf(stderr, "quindral: retrace %u\n", count);
    else
        std::fprintf(stderr, "quindral: retrace %u, %u frames written\n", count, g_dump.written);
}

// At each retrace the event file moves on, and its key table reaches the engine's.
void retrace(uint32_t count)
{
    // A limit reached before the main loop (during the splash), or the input's end while the
    // boot script still runs (a dialog's loop waiting for a click that will not come), ends the
    // run here, with the sound mix made up to now and its WAV file completed as a normal stop.
    if ((g_options.frames > 0 && count > static_cast<uint32_t>(g_options.frames)) ||
        (!g_mainloop && scripted() && inputover(count))) {
        host_audio_axquit();
        host_os_exit(HOST_EXIT_STOP);
    }
    // Otherwise the screen would stay as it is until the process is killed, as the console's
    // would until it is switched off: the run stops with the status of a screen that halts.
    if (inputover(count) && count - g_lastframe > kHungRetraces) {
        std::fputs("quindral: the engine waits for input, and none can come: the run stops\n", stderr);
        host_audio_axquit();
        host_os_exit(HOST_EXIT_HALT);
    }
    progress(count);
    host_events_apply(count);
    if (g_options.window)
        host_window_poll(count);
    for (int scan = 0; scan < ZT_KEYBOARD_KEYS; scan++)
        ptr_tkeyboard.table[scan] = static_cast<int8_t>(host_events_getkeystate(scan));
}

void writeframe(uint32_t count, const uint16_t* frame)
{
    char name[32];
    std::snprintf(name, sizeof(name), "/frame-%05u.png", count);
    std::string path = g_options.dump + name;
    if (!host_png_write(path.c_str(), frame, host_vi_getstride(), host_vi_getwidth(), host_vi_getheight()))
        std::fprintf(stderr, "quindral: cannot write '%s'\n", path.c_str());
    g_dump.written++;
    g_dump.lastwritten = count;
    g_dump.pending = false;
}

// A frame that is not written now is kept until the next one: the last frame of the run is
// always written.
void keep(uint32_t count)
{
    const uint16_t* frame = host_vi_getshownframe();
    size_t size = frame ? static_cast<size_t>(host_vi_getstride()) * host_vi_getheight() : 0;
    g_dump.pendingframe.assign(frame, frame + size);
    g_dump.pendingcount = count;
    g_dump.pending = true;
}

void writelast()
{
    if (g_dump.pending)
        writeframe(g_dump.pendingcount, g_dump.pendingframe.empty() ? nullptr : g_dump.pendingframe.data());
}

// The first frame shown in each span of N retraces is written.
void dump(uint32_t count)
{
    const uint32_t every = g_options.dumpevery > 0 ? static_cast<uint32_t>(g_options.dumpevery) : 1;
    if (g_dump.written == 0 || count / every != g_dump.lastwritten / every)
        writeframe(count, host_vi_getshownframe());
    else
        keep(count);
}

void frame(uint32_t count)
{
    g_lastframe = count;
    if (!g_options.dump.empty())
        dump(count);
    if (g_options.window)
        host_window_show(host_vi_getshownframe(), host_vi_getstride(), host_vi_getwidth(), host_vi_getheight());
}

// The driver has no keys: the event file's key lines serve the engine's key reads.
int inkey(zt_tvekcontainer*, zt_tplugin*) { return host_events_popkey(); }
int consolemode(zt_tvekcontainer*, zt_tplugin*) { return 1; }

bool running()
{
    uint32_t count = host_vi_getretracecount();
    if (g_options.frames > 0 && count >= static_cast<uint32_t>(g_options.frames))
        return false;
    return !inputover(count);
}
} // namespace

int main(int argc, char** argv)
{
    if (!parse(argc, argv)) {
        usage(stderr);
        return kUsage;
    }
    if (!check())
        return kUsage;
    if (!g_options.wav.empty() && !host_audio_setwavfile(g_options.wav.c_str())) {
        fail("cannot write the sound mix to '" + g_options.wav + "'");
        return kUsage;
    }
    // Every way out of the run (its end, a console event, a limit) passes through exit.
    if (!g_options.dump.empty())
        std::atexit(writelast);
    g_progress = !g_options.window && isatty(STDERR_FILENO);
    g_nextprogress = std::chrono::steady_clock::now() + kProgressEvery;
    host_disc_setroot(g_options.disc.c_str());
    host_nand_setroot(g_options.nand.c_str());
    host_vi_setretraceobserver(retrace);
    host_vi_setframeobserver(frame);
    zt_texternplugin* table =
        zt_driver_start(-1, g_options.command.c_str(), kHeap, nullptr, nullptr, nullptr, nullptr, nullptr);
    zt_driver_setexternplugin(table);
    zt_plugin_callbackinsert("zt_driver_inkeycb", inkey);
    if (g_options.console)
        zt_plugin_callbackinsert("zt_driver_isconsolemodecb", consolemode);
    int mode = g_options.embedded ? zt_quindral_embeddedmode : 0;
    bool started = zt_quindral::install(mode) != 0;
    if (started) {
        zt_quindral_command(g_options.command.c_str());
        g_mainloop = true;
        while (running())
            zt_mouse_displaydynamic();
        zt_quindral::uninstall();
    } else {
        std::fputs("quindral: the boot script refused the start\n", stderr);
    }
    if (g_options.window)
        host_window_close();
    if (started) {
        zt_driver_stop(table, nullptr); // ends the program with status 0
        return 0;
    }
    // A refused start has a status of its own: the stop's exit is caught.
    host_os_setexitthrows(true);
    try {
        zt_driver_stop(table, nullptr);
    } catch (const host_exit&) {}
    return kRefused;
}
