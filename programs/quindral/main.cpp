// quindral: the engine shell on this machine. It starts the platform, installs the engine
// (standalone by default), hands it the command line, then shows frames with the pointer until
// the scripted input ends, and stops. With --game it runs the ballet game instead, from the
// game's own entry (the engine in embedded mode), until the input ends. With --desktop the engine
// desktop takes the command line in place of the command handler, until its Exit or the input's
// end. Frames can be written as PNG images and shown in a window,
// whose mouse and keyboard then drive remote 0 beside the event file.
//
// Every end of a run comes back to main: the console's ways out throw host_exit (exits are made
// catchable), the ends the shell decides throw runend from its observers, and main then writes
// the last frame kept and puts the frames in place unless the run was refused, and completes the
// sound mix and the hash list unless the run failed. Only a signal or the watchdog end the process at once, leaving no half-written
// file.
#include "game/frontend/Main.hpp"
#include "engine/core/zt_console.hpp"
#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_plugin.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/platform/wii/host/host_audio.hpp"
#include "engine/platform/wii/host/host_disc.hpp"
#include "engine/platform/wii/host/host_events.hpp"
#include "engine/platform/wii/host/host_fileid.hpp"
#include "engine/platform/wii/host/host_nand.hpp"
#include "engine/platform/wii/host/host_os.hpp"
#include "engine/platform/wii/host/host_png.hpp"
#include "engine/platform/wii/host/host_sc.hpp"
#include "engine/platform/wii/host/host_tempfile.hpp"
#include "engine/platform/wii/host/host_vi.hpp"
#include "engine/platform/wii/host/host_window.hpp"
#include "engine/platform/zt_keyboard.hpp"
#include "engine/platform/zt_mouse.hpp"
#include "engine/shell/zt_quindral.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {
constexpr int kHeap = 1048576;
constexpr int kUsage = 2;
// A refused start, a script that does not compile, a file that cannot be written.
constexpr int kFailed = 1;

struct options
{
    std::string disc = ".";
    std::string nand;
    std::string events;
    std::string dump;
    std::string hash;
    std::string wav;
    std::string command;
    long frames = 0;
    long dumpevery = 0; // 0: not given, every frame
    long language = -1; // -1: the settings' own (English)
    bool discgiven = false;
    bool nandgiven = false;
    bool embedded = false;
    bool console = false;
    bool window = false;
    bool keyboard = false;
    bool game = false;
    bool desktop = false;
};

// An end of the run that the shell decides (a limit, the input's end, a failure), thrown from
// its observers through the engine to main as the console's ways out are.
struct runend
{
    int status;
};

options g_options;
// Set when the file argument goes to the engine's command handler.
bool g_command = false;
// Set when the run is refused from inside: the boot script refused the start, or a script of the
// run does not compile or load.
bool g_refused = false;
// Set when the engine's main loop starts: from then on the loop itself ends the run.
bool g_mainloop = false;
// The retrace of the last shown frame.
uint32_t g_lastframe = 0;
// Retraces without a shown frame after which a run whose input is over is taken to wait for
// input that cannot come (a click on a fatal report, a dialog without an event file): ten
// seconds of console time. Waits that pace frames (a video, the main loop's polls) show a
// frame well within it.
constexpr uint32_t kHungRetraces = 500;
// Wall time without a shown frame after which a headless run is taken to loop for ever.
constexpr std::chrono::seconds kNoFrameWall{10};
// Wall time between two progress lines of a long run.
constexpr std::chrono::seconds kProgressEvery{5};

// The frames a run writes (as PNG files, as the lines of their hashes, or both): how many, the
// retrace of the last one written, a copy of the last shown frame while it is not written (the
// run's end writes it), the hash lines so far and the hash list's file, created before the run
// and written at its end, and the folder made in the frame folder that holds the frame files
// until the run's end puts them in their places (the frame folder itself, made under a temporary
// name beside it, when it was missing).
struct dumpstate
{
    std::string hashes;
    std::string staging;
    bool newfolder = false;
    host_tempfile hashfile;
    uint32_t written = 0;
    uint32_t lastwritten = 0;
    bool pending = false;
    uint32_t pendingcount = 0;
    std::vector<uint16_t> pendingframe; // empty: the screen was black
};
dumpstate g_dump;
bool g_progress = false;
std::chrono::steady_clock::time_point g_nextprogress;

// The watchdog of a headless run. A script that loops without showing a frame never comes back
// to the shell's observers, and the engine is single-threaded and not thread-safe: a thread of
// the shell's own watches the wall time of the last frame and touches nothing of the engine. It
// shares with the main thread only that time and the frame dump, under the lock that the frame
// observer and the run's finish hold, so it never meets a frame half-written. When it fires it
// writes the last frame kept, puts the frames in place, removes the temporaries still being written (the sound mix and the
// hash list: such a run has failed, and leaves older ones as they were), says why and ends the
// process with _exit: exit would run the static destructors under the engine, which goes on
// running in the main thread. The console's lines need no flush: each one is flushed as it is
// written.
struct watchdog
{
    std::mutex lock;
    std::condition_variable wake;
    std::chrono::steady_clock::time_point lastframe;
    bool finished = false;
    std::thread thread;
};
watchdog g_watch;

bool fail(const std::string& message)
{
    std::fprintf(stderr, "quindral: %s\n", message.c_str());
    return false;
}

[[noreturn]] void stop(int status, const std::string& message = "")
{
    if (!message.empty())
        fail(message);
    throw runend{status};
}

// The system's reason for a failure, when it gave one.
std::string reason(int error) { return error != 0 ? std::string(" (") + std::strerror(error) + ")" : ""; }

void usage(FILE* out)
{
    std::fputs("usage: quindral [options] [file]\n"
               "Runs the engine on a disc folder, headless until the event file ends, or in a window.\n"
               "  --disc DIR     the disc folder (default: the current directory)\n"
               "  --nand DIR     the internal-memory folder (default: nand/ inside the disc folder)\n"
               "  --events FILE  the event file that scripts the input of the run\n"
               "  --frames N     stop after N frames (retraces) at the latest\n"
               "  --dump DIR     write every shown frame as DIR/frame-NNNNN.png (NNNNN: the retrace\n"
               "                 that showed it), put in place at the run's end, when the frames of\n"
               "                 an earlier run in DIR go (a refused run leaves DIR as it was); an\n"
               "                 event file with \"dump\" lines has only the first frame shown after\n"
               "                 each of them written\n"
               "  --dump-every N with --dump or --hash, write only the first frame shown in each N\n"
               "                 retraces (a frame every Nth retrace when each shows one) and the\n"
               "                 last one\n"
               "  --hash FILE    write the SHA-256 of each frame --dump writes (or would write) to\n"
               "                 FILE, a line \"HASH  frame-NNNNN.png\" each, as sha256sum prints\n"
               "                 them; with or without --dump\n"
               "  --wav FILE     write the sound mix as a 16-bit stereo WAV file\n"
               "  --window       also show the frames in a window; its mouse and keyboard drive\n"
               "                 remote 0, and the run lasts until it is closed when no event\n"
               "                 file is given\n"
               "  --keyboard     with --window, the window's keys type into the engine (the text\n"
               "                 editor's key codes and the key table) instead of pressing remote\n"
               "                 buttons; a text, sound or video file argument implies it\n"
               "  --embedded     start the engine in embedded mode (no boot files)\n"
               "  --desktop      run the engine desktop (menu bar, tree, 3D view) in place of the\n"
               "                 command handler, until the event file ends, the window closes or\n"
               "                 --frames is reached (one of them is needed, but with --console);\n"
               "                 the file, if any, is the desktop's command line; implies --keyboard\n"
               "  --game         run the ballet game on the disc folder (the engine in embedded\n"
               "                 mode, no file argument) until the event file ends, the window\n"
               "                 closes or --frames is reached; one of them is needed\n"
               "  --language N   the console's system language: 0 Japanese, 1 English, 2 German,\n"
               "                 3 French, 4 Spanish, 5 Italian, 6 Dutch, 7 and 8 Chinese, 9 Korean\n"
               "  --console      run as a text-console program (no splash, no banner)\n"
               "  --version      show the engine's name and version\n"
               "  --help         show this text\n"
               "file: a file inside the disc folder for the engine's command handler (a script, a\n"
               "picture)\n"
               "\n"
               "Event file: one line per input, \"<frame> <device> <event> <values>\" (frame: the\n"
               "retrace it acts at; '#' starts a comment); the run ends after the last line's frame\n"
               "or at \"<frame> end\". A file without lines gives no input, as no file does.\n"
               "  remote0..remote3  press|release a|b|1|2|plus|minus|home|c|z|left|right|up|down,\n"
               "                    pointer X Y, accel X Y Z, naccel X Y Z, stick X Y,\n"
               "                    nunchuk attach|detach, connect, disconnect, error CODE,\n"
               "                    battery LEVEL, motion swingup|swingdown|swingleft|\n"
               "                    swingright|circle (a curve, a sample a frame)\n"
               "  board             connect, disconnect, weight W0 W1 W2 W3, battery LEVEL\n"
               "  keyboard          key CODE, down SCAN, up SCAN\n"
               "  mouse             move X Y, press|release left|right|middle, wheel N\n"
               "  disc              status CODE (0 ready, 4 no disc, 6 wrong disc, 11 retry, -1 fatal)\n"
               "  home              select N (1 system menu, 2 or 3 restart, other: back)\n"
               "  console           reset, power (the run lasts until the console acts on it)\n"
               "  dump              (no device, as end) picks a frame for --dump and --hash: with\n"
               "                    such lines, only the first frame shown after each is written\n"
               "\n"
               "Exit status:\n"
               "  0    the run ended: its event file or --frames, the window closed, the engine's stop\n"
               "  1    the boot script refused the start or does not compile; a frame, the sound\n"
               "       mix or the hash list cannot be written, or the frames put in place (also\n"
               "       after 71 to 74), or the desktop's options saved; the game missed files\n"
               "       (each named once) or reached a game state without a mini-game\n"
               "  2    a bad option or argument; an output that is, holds or lies in an input or\n"
               "       another output, under any name; an internal-memory folder that cannot be made\n"
               "       or written (a game's, or one named with --nand); a file in the frame folder\n"
               "       named as a frame that is no frame of an earlier run\n"
               "  3    the engine raised a processor exception (as a failed assertion does once its\n"
               "       report is clicked in the window)\n"
               "  70   the engine stopped on a fatal report (not enough memory, a failed assertion;\n"
               "       with --console an assertion is reported and the run goes on)\n"
               "  71   restart, 72 power off, 73 system menu, 74 data management\n"
               "  75   the engine waits for input that cannot come, shows no frame for ten seconds\n"
               "       of wall time (headless), or shows a fatal error screen\n"
               "  129  SIGHUP, 130 SIGINT, 143 SIGTERM: the run ends at once, without a half-written file\n",
               out);
}

// Whether the run writes its frames: as PNG files, as their hashes, or both.
bool recording() { return !g_options.dump.empty() || !g_options.hash.empty(); }

bool value(int argc, char** argv, int& i, std::string* out)
{
    if (i + 1 >= argc)
        return fail(std::string("option ") + argv[i] + " needs a value");
    if (argv[i + 1][0] == 0)
        return fail(std::string("option ") + argv[i] + " needs a value, not an empty one");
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

// The game starts from its own entry, with no command line, and shows frames.
bool checkgame()
{
    if (!g_options.command.empty())
        return fail("--game takes no file, not '" + g_options.command + "'");
    if (g_options.console)
        return fail("--game cannot run as a text-console program (--console)");
    return true;
}

// The console language's number, 0 to 9.
bool language(int argc, char** argv, int& i, long* out)
{
    std::string text;
    if (!value(argc, argv, i, &text))
        return false;
    char* end = nullptr;
    *out = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != 0 || *out < 0 || *out > 9)
        return fail("--language needs a number from 0 to 9");
    return true;
}

// The options that answer at once (--help, --version) end the program here.
bool parse(int argc, char** argv)
{
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        bool ok = true;
        if (a == "--help") {
            usage(stdout);
            std::exit(0);
        } else if (a == "--version") {
            if (argc > 2)
                return fail("--version takes no other option or file");
            std::printf("%s\n", zt_quindral_getname());
            std::exit(0);
        } else if (a == "--disc") {
            ok = value(argc, argv, i, &g_options.disc);
            g_options.discgiven = true;
        } else if (a == "--nand") {
            ok = value(argc, argv, i, &g_options.nand);
            g_options.nandgiven = true;
        } else if (a == "--events") {
            ok = value(argc, argv, i, &g_options.events);
        } else if (a == "--dump") {
            ok = value(argc, argv, i, &g_options.dump);
        } else if (a == "--hash") {
            ok = value(argc, argv, i, &g_options.hash);
        } else if (a == "--wav") {
            ok = value(argc, argv, i, &g_options.wav);
        } else if (a == "--dump-every") {
            ok = count(argc, argv, i, &g_options.dumpevery);
        } else if (a == "--frames") {
            ok = count(argc, argv, i, &g_options.frames);
        } else if (a == "--language") {
            ok = language(argc, argv, i, &g_options.language);
        } else if (a == "--embedded") {
            g_options.embedded = true;
        } else if (a == "--game") {
            g_options.game = true;
        } else if (a == "--desktop") {
            g_options.desktop = true;
            g_options.keyboard = true;
        } else if (a == "--console") {
            g_options.console = true;
        } else if (a == "--window") {
            g_options.window = true;
        } else if (a == "--keyboard") {
            g_options.keyboard = true;
        } else if (!a.empty() && a[0] == '-') {
            ok = fail("unknown option " + a);
        } else if (!g_options.command.empty()) {
            ok = fail("only one file can be given, not both '" + g_options.command + "' and '" + a + "'");
        } else {
            g_options.command = a;
        }
        if (!ok)
            return false;
    }
    if (g_options.dumpevery > 0 && !recording())
        return fail("--dump-every needs --dump or --hash");
    if (g_options.game && g_options.desktop)
        return fail("--game and --desktop cannot run together");
    return !g_options.game || checkgame();
}

constexpr const char* kBootScripts[] = {"init.vez", "init.vex", "init.vek"};

bool hasbootscript(const std::string& disc)
{
    for (const char* name : kBootScripts)
        if (std::filesystem::is_regular_file(disc + "/" + name))
            return true;
    return false;
}

// A disc without a boot script: most often quindral was started outside the disc folder.
bool nobootscript()
{
    fail("no boot script (init.vez, init.vex or init.vek) in the disc folder '" + g_options.disc + "'");
    if (!g_options.discgiven)
        fail("name the disc folder with --disc, for example: quindral --disc samples/disc");
    return fail("'quindral --help' lists the options");
}

// A folder without the game is refused before the first frame, and nothing is written.
bool holdsgame()
{
    const std::string problem = GameMainDiscProblem(g_options.disc);
    if (problem.empty())
        return true;
    fail("the disc folder '" + g_options.disc + "' " + problem);
    return fail("the build makes the game's sample discs, for example: quindral --game --disc build/samples/game");
}

// The files that the engine opens in its text editor, sound editor or video viewer are typed at:
// their kinds put the window's keys on the keyboard.
bool typedkind()
{
    static const char* const kinds[] = {"txt", "asc", "htm", "xml", "c",   "h",  "cpp",
                                        "hpp", "py",  "ms",  "snd", "wav", "vid"};
    std::string extension = std::filesystem::path(g_options.command).extension().string();
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* kind : kinds)
        if (extension == std::string(".") + kind)
            return true;
    return false;
}

// The file argument names a file inside the disc folder, as the engine's file layer reads it.
bool checkfile()
{
    const std::filesystem::path name(g_options.command);
    bool inside = !name.is_absolute();
    for (const auto& part : name)
        inside = inside && part != "..";
    if (!inside || !std::filesystem::is_regular_file(g_options.disc + "/" + g_options.command))
        return fail("the file '" + g_options.command + "' is not in the disc folder '" + g_options.disc + "'");
    return true;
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

// A frame that an earlier run wrote: a file (not a link) named as a frame, whose contents are
// those of the frame writer's files.
bool isoldframe(const std::filesystem::directory_entry& entry)
{
    std::error_code error;
    return isframename(entry.path().filename().string()) &&
           entry.symlink_status(error).type() == std::filesystem::file_type::regular &&
           host_png_isframe(entry.path().c_str());
}

// Whether the system lets the user remove the file from the frame folder: in a folder with the
// sticky bit (as /tmp), only the owner of the file or of the folder may (the folder's write
// permission is checked as the run's frames are begun there). errno says why not.
bool removable(const std::filesystem::directory_entry& entry)
{
    struct stat folder, file;
    if (::stat(g_options.dump.c_str(), &folder) != 0 || ::lstat(entry.path().c_str(), &file) != 0)
        return false;
    const uid_t user = ::geteuid();
    errno = EPERM;
    return (folder.st_mode & S_ISVTX) == 0 || user == 0 || file.st_uid == user || folder.st_uid == user;
}

// The run replaces the frames of an earlier run in the frame folder: anything else there named as
// a frame is the user's, and is refused before the run, as is an earlier frame that the run could
// not remove.
bool checkoldframes()
{
    std::error_code error;
    if (g_options.dump.empty() || !std::filesystem::is_directory(g_options.dump, error))
        return true;
    for (const auto& entry : std::filesystem::directory_iterator(g_options.dump, error)) {
        const std::string name = entry.path().filename().string();
        if (isframename(name) && !isoldframe(entry))
            return fail("the frame folder '" + g_options.dump + "' holds '" + name +
                        "', which is no frame of an earlier run: a run replaces those, so move it away "
                        "or name another folder with --dump");
        if (isframename(name) && !removable(entry))
            return fail("cannot remove '" + entry.path().string() + "', a frame of an earlier run" + reason(errno) +
                        ": a run replaces those, so move it away or name another folder with --dump");
    }
    return !error || fail("cannot read the frame folder '" + g_options.dump + "'" + reason(error.value()));
}

// The folder that holds the run's frames until its end, listed as a temporary (a signal removes
// it): in the frame folder, or, when that is missing, the frame folder itself, made under a
// temporary name beside it (its parents made first), so that a run that does not end as planned
// leaves no frame folder behind.
bool preparedump()
{
    if (g_options.dump.empty())
        return true;
    while (g_options.dump.size() > 1 && g_options.dump.back() == '/')
        g_options.dump.pop_back();
    // A symbolic link that names no folder yet is written through: the folder is made where it
    // leads, and the link stays.
    g_options.dump = host_fileid_follow(g_options.dump);
    const std::filesystem::path folder(g_options.dump);
    std::error_code error;
    g_dump.newfolder = !std::filesystem::is_directory(folder, error);
    if (g_dump.newfolder) {
        error.clear();
        if (folder.has_parent_path())
            std::filesystem::create_directories(folder.parent_path(), error);
        struct stat there;
        if (!error && ::lstat(g_options.dump.c_str(), &there) == 0)
            error = std::make_error_code(std::errc::not_a_directory);
        else if (!error && errno != ENOENT)
            error = std::error_code(errno, std::generic_category());
    }
    if (error)
        return fail("cannot make the frame folder '" + g_options.dump + "'" + reason(error.value()));
    g_dump.staging = host_tempfile_makefolder(g_dump.newfolder ? g_options.dump : g_options.dump + "/frames");
    return !g_dump.staging.empty() || fail(std::string(g_dump.newfolder ? "cannot make" : "cannot write into") +
                                           " the frame folder '" + g_options.dump + "'" + reason(errno));
}

// The names of the files in a folder; with earlier, only of the frames of an earlier run.
std::vector<std::string> filenames(const std::string& folder, bool earlier, std::error_code& error)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (!earlier || isoldframe(entry))
            names.push_back(entry.path().filename().string());
    return names;
}

// Moves the file of the name from one folder into another, never over a file there.
bool movefile(const std::string& name, const std::string& from, const std::string& to)
{
    return ::renameat2(AT_FDCWD, (from + "/" + name).c_str(), AT_FDCWD, (to + "/" + name).c_str(), RENAME_NOREPLACE) ==
           0;
}

// The first of a set of moves that failed, and whether the files moved before it went back.
struct tmoves
{
    std::string failed;
    int error = 0;
    bool restored = true;
};

// Moves the first count files back; false when one stays where it is.
bool moveback(const std::vector<std::string>& names, size_t count, const std::string& from, const std::string& to)
{
    bool all = true;
    for (size_t i = 0; i < count; i++)
        all = movefile(names[i], from, to) && all;
    return all;
}

// Moves the named files from one folder into another, all of them or none: when one cannot be
// moved, those moved before it go back.
bool moveall(const std::vector<std::string>& names, const std::string& from, const std::string& to, tmoves* moves)
{
    for (size_t i = 0; i < names.size(); i++)
        if (!movefile(names[i], from, to)) {
            moves->error = errno;
            moves->failed = names[i];
            moves->restored = moveback(names, i, to, from);
            return false;
        }
    return true;
}

// The run's frames take their places in the frame folder that was there, all of them or none: the
// frames of an earlier run are moved aside into a folder of their own first, then the run's are
// moved in, and a move that fails moves back those made, so that the folder holds the earlier
// frames or the new ones, never some of each; the earlier frames go once the new ones are in.
bool putframes()
{
    const std::string& folder = g_options.dump;
    std::error_code error;
    const std::vector<std::string> earlier = filenames(folder, true, error);
    const std::vector<std::string> frames =
        error ? std::vector<std::string>() : filenames(g_dump.staging, false, error);
    std::string aside = folder + "/earlier-frames.XXXXXX";
    if (error || ::mkdtemp(aside.data()) == nullptr)
        return fail("cannot write into the frame folder '" + folder + "'" + reason(error ? error.value() : errno));
    tmoves moves;
    const bool moved = moveall(earlier, folder, aside, &moves);
    const bool put = moved && moveall(frames, g_dump.staging, folder, &moves);
    if (moved && !put)
        moves.restored = moveback(earlier, earlier.size(), aside, folder) && moves.restored;
    if (put)
        std::filesystem::remove_all(aside, error);
    else if (!std::filesystem::remove(aside, error))
        fail("the earlier frames that could not be put back are in '" + aside + "'");
    if (put)
        return true;
    const std::string what = moved ? "put the frame '" + folder + "/" + moves.failed + "' in its place"
                                   : "remove the frame '" + folder + "/" + moves.failed + "' of an earlier run";
    return fail("cannot " + what + reason(moves.error) +
                (moves.restored ? ": the frame folder keeps the earlier frames" : ""));
}

// At the run's end its frames take their places: a new frame folder is renamed into its own, and
// in a folder that was there they replace the frames of an earlier run. A refused run drops them,
// and leaves the folder as it was (or missing). False, with a message, when they cannot be put in
// place.
bool endframes()
{
    if (g_dump.staging.empty())
        return true;
    bool put = g_refused;
    bool renamed = false;
    if (!put && g_dump.newfolder)
        put = renamed =
            ::renameat2(AT_FDCWD, g_dump.staging.c_str(), AT_FDCWD, g_options.dump.c_str(), RENAME_NOREPLACE) == 0 ||
            fail("cannot put the frames in the frame folder '" + g_options.dump + "'" + reason(errno));
    else if (!put)
        put = putframes();
    // A folder renamed into its place is gone from its temporary name: only its listing goes, and
    // what another run may have made under that name since stays.
    if (renamed)
        host_tempfile_forgetfolder(g_dump.staging);
    else
        host_tempfile_dropfolder(g_dump.staging);
    g_dump.staging.clear();
    return put;
}

// An event file without any event gives no input, as no event file does: the run is not cut
// short before the boot script has run.
bool loadevents()
{
    std::string message;
    if (!host_events_load(g_options.events.c_str(), &message))
        return fail(message);
    if (host_events_count() == 0)
        g_options.events.clear();
    return true;
}

// Whether something scripts the run's input: an event file or a person at the window.
bool scripted() { return !g_options.events.empty() || g_options.window; }

// A file or folder of the run, as the messages name it.
struct tplace
{
    const char* what;
    std::string path;
};

// The files the run reads by their names: the event file, the disc's boot scripts and the file
// argument.
std::vector<tplace> inputfiles()
{
    std::vector<tplace> inputs;
    if (!g_options.events.empty())
        inputs.push_back({"the event file", g_options.events});
    for (const char* name : kBootScripts)
        if (std::filesystem::is_regular_file(g_options.disc + "/" + name))
            inputs.push_back({"the boot script", g_options.disc + "/" + name});
    if (!g_options.command.empty())
        inputs.push_back({"the file", g_options.disc + "/" + g_options.command});
    return inputs;
}

// False, with a message, when a is b or lies in it (unless inside is allowed), whatever their
// spelling: a link to a file, a hard link of it and a name with "." or ".." parts are that file.
bool apart(const tplace& a, const tplace& b, bool inside = false)
{
    if (a.path.empty() || b.path.empty())
        return true;
    const char* how = host_fileid_same(a.path, b.path)                ? "is"
                      : !inside && host_fileid_within(a.path, b.path) ? "lies in"
                                                                      : nullptr;
    return how == nullptr || fail(std::string(a.what) + " '" + a.path + "' " + how + " " + b.what + " '" + b.path +
                                  "': a run writes no output over its inputs or its other outputs");
}

// Before anything is written: no file output (the hash list, the sound mix) is an input file or
// the other one, none lies in the internal-memory folder, and none is named as a frame in the
// frame folder (a mix or a list beside the frames is allowed: the run removes and writes only
// frames there); no folder output is the disc folder or holds it, nor holds an input file, nor
// is, holds or lies in the other. A folder output inside the disc folder (the internal memory's
// nand/) is allowed.
bool checkoutputs()
{
    const std::vector<tplace> inputs = inputfiles();
    const tplace files[] = {{"the hash list", g_options.hash}, {"the sound mix", g_options.wav}};
    const tplace folders[] = {{"the frame folder", g_options.dump}, {"the internal-memory folder", g_options.nand}};
    const tplace disc = {"the disc folder", g_options.disc};
    for (const tplace& folder : folders) {
        bool ok = apart(disc, folder);
        for (const tplace& input : inputs)
            ok = ok && apart(input, folder);
        for (const tplace& file : files) {
            const bool besideframes =
                &folder == &folders[0] && !isframename(std::filesystem::path(file.path).filename().string());
            ok = ok && apart(file, folder, besideframes);
        }
        if (!ok)
            return false;
    }
    if (!apart(folders[0], folders[1]) || !apart(folders[1], folders[0]) || !apart(files[0], files[1]))
        return false;
    for (const tplace& file : files)
        for (const tplace& input : inputs)
            if (!apart(file, input))
                return false;
    return true;
}

std::string nandproblem();

// A game saves in its internal memory, and a folder named with --nand is named for the saves:
// one that cannot hold them is refused before the run, not at its first save.
bool checknand()
{
    if (!g_options.game && !g_options.nandgiven)
        return true;
    host_nand_setroot(g_options.nand.c_str());
    const std::string problem = nandproblem();
    return problem.empty() || fail(problem + ": the run's saves would fail");
}

bool check()
{
    std::error_code error;
    if (!std::filesystem::is_directory(g_options.disc, error))
        return fail("the disc folder '" + g_options.disc + "' does not exist");
    if (!g_options.embedded && !g_options.game && !g_options.desktop && !hasbootscript(g_options.disc))
        return nobootscript();
    if (!g_options.command.empty() && !checkfile())
        return false;
    if (g_options.nand.empty())
        g_options.nand = g_options.disc + "/nand";
    if (!checkoutputs() || !checkoldframes())
        return false;
    if (!g_options.events.empty() && !loadevents())
        return false;
    // The game loop never returns in play: something has to end the run.
    if (g_options.game && !scripted() && g_options.frames == 0)
        return fail("--game needs an event file with events, --window or --frames: the game would run for ever");
    // The desktop waits for the mouse between its passes.
    if (g_options.desktop && !g_options.console && !scripted() && g_options.frames == 0)
        return fail("--desktop needs an event file with events, --window or --frames: the desktop waits for the mouse");
    if ((g_options.game && !holdsgame()) || !checknand())
        return false;
    std::string message;
    host_window_setkeyboard(g_options.keyboard || typedkind());
    if (g_options.window && !host_window_open(&message))
        return fail(message);
    if (g_options.window && !host_window_hassound())
        std::fprintf(stderr, "quindral: no sound device: the window runs silent\n");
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

// A headless run in a terminal says every few seconds how far it is.
void progress(uint32_t count)
{
    if (!g_progress || std::chrono::steady_clock::now() < g_nextprogress)
        return;
    g_nextprogress = std::chrono::steady_clock::now() + kProgressEvery;
    if (!recording())
        std::fprintf(stderr, "quindral: retrace %u\n", count);
    else
        std::fprintf(stderr, "quindral: retrace %u, %u frames written\n", count, g_dump.written);
}

constexpr const char* kFatal = "the engine stopped on a fatal report (its lines are above)";
constexpr const char* kNoInput = "the engine waits for input, and none can come: the run stops";

// The lines of the fatal report that is up, on the error output: the console's lines go to the
// standard output, and nobody sees the screen of a headless run.
void printreport()
{
    if (zt_sys_getfatalreport())
        std::fputs(zt_console_getfatalreport(), stderr);
}

// A run that ends while a fatal report is up ended on that report, whatever ended it.
int endstatus(int status, const std::string& message)
{
    if (zt_sys_getfatalreport()) {
        printreport();
        fail(kFatal);
        return HOST_EXIT_PANIC;
    }
    if (!message.empty())
        fail(message);
    return status;
}

[[noreturn]] void stoprun(int status, const std::string& message = "") { throw runend{endstatus(status, message)}; }

// A script that does not compile or load (the boot script, or the file argument's) fails the
// run before anything else is shown.
void checkscripts()
{
    const char* name = zt_quindral_getloadfailure();
    if (name == nullptr)
        return;
    const std::string extension = std::filesystem::path(name).extension().string();
    const bool source = extension.size() == 4 && std::tolower(extension[1]) == 'v' &&
                        std::tolower(extension[2]) == 'e' && std::tolower(extension[3]) == 'k';
    g_refused = true;
    stop(kFailed, std::string(g_command ? "script '" : "boot script '") + name +
                      (source ? "' does not compile" : "' does not load"));
}

// Whether the sound mix failed, said once.
bool wavfailed()
{
    static bool said = false;
    const int error = host_audio_getwaverror();
    if (error != 0 && !said) {
        fail("cannot write the sound mix to '" + g_options.wav + "' (" + host_audio_getwavreason() + ")");
        said = true;
    }
    return error != 0;
}

// At each retrace the event file moves on, and its key table reaches the engine's.
void retrace(uint32_t count)
{
    checkscripts();
    if (wavfailed())
        stop(kFailed);
    // A limit reached before the main loop (during the splash), or the input's end while the
    // boot script still runs (a dialog's loop waiting for a click that will not come), ends the
    // run here.
    if ((g_options.frames > 0 && count > static_cast<uint32_t>(g_options.frames)) ||
        (!g_mainloop && scripted() && inputover(count)))
        stoprun(HOST_EXIT_STOP);
    // Otherwise the screen would stay as it is until the process is killed, as the console's
    // would until it is switched off: the run stops with the status of a screen that halts.
    if (inputover(count) && count - g_lastframe > kHungRetraces)
        stoprun(HOST_EXIT_HALT, kNoInput);
    progress(count);
    host_events_apply(count);
    if (g_options.window)
        host_window_poll(count);
    for (int scan = 0; scan < ZT_KEYBOARD_KEYS; scan++)
        ptr_tkeyboard.table[scan] = static_cast<int8_t>(host_events_getkeystate(scan));
}

// False, with a message, when the frame cannot be written.
bool writeframe(uint32_t count, const uint16_t* frame)
{
    char name[32];
    std::snprintf(name, sizeof(name), "frame-%05u.png", count);
    const int stride = host_vi_getstride(), width = host_vi_getwidth(), height = host_vi_getheight();
    if (!g_options.dump.empty()) {
        errno = 0;
        if (!host_png_write((g_dump.staging + "/" + name).c_str(), frame, stride, width, height))
            return fail("cannot write '" + g_options.dump + "/" + name + "'" + reason(errno));
    }
    std::string hash;
    if (!g_options.hash.empty()) {
        errno = 0;
        if (!host_png_hash(frame, stride, width, height, &hash))
            return fail(std::string("cannot encode ") + name + reason(errno));
        g_dump.hashes += hash + "  " + name + "\n";
    }
    g_dump.written++;
    g_dump.lastwritten = count;
    g_dump.pending = false;
    return true;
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

// The last frame kept, which every end of a run writes.
bool writelast()
{
    return !g_dump.pending ||
           writeframe(g_dump.pendingcount, g_dump.pendingframe.empty() ? nullptr : g_dump.pendingframe.data());
}

// The ends of a run that complete its hash list and sound mix: its own end and the console's ways
// out, which a player takes on purpose. Any other end is a failure, which leaves an older list and
// mix of the same names as they were.
bool completes(int status) { return status == 0 || (status >= HOST_EXIT_RESTART && status <= HOST_EXIT_DATAMANAGER); }

// The list of hashes, written whole and put in its name's place, or dropped; false, with a
// message, when it cannot be written.
bool endhashes(bool complete)
{
    if (g_options.hash.empty())
        return true;
    if (!complete) {
        host_tempfile_cancel(&g_dump.hashfile);
        return true;
    }
    host_tempfile_write(&g_dump.hashfile, g_dump.hashes.data(), g_dump.hashes.size());
    return host_tempfile_commit(&g_dump.hashfile) ||
           fail("cannot write '" + g_options.hash + "'" + reason(g_dump.hashfile.error));
}

// The hash list and the sound mix are created (under their temporary names) before the run, so
// that a path that cannot be written is refused at once, not after the whole run.
bool openoutputs()
{
    if (!g_options.hash.empty() && !host_tempfile_open(&g_dump.hashfile, g_options.hash.c_str()))
        return fail("cannot write '" + g_options.hash + "'" + reason(g_dump.hashfile.error));
    if (!g_options.wav.empty() && !host_audio_setwavfile(g_options.wav.c_str()) && wavfailed()) {
        host_tempfile_cancel(&g_dump.hashfile);
        return false;
    }
    return true;
}

// The first frame shown in each span of N retraces is written (with dump lines in the event
// file, only the first shown after each of them); the first that cannot be ends the run.
void dump(uint32_t count)
{
    if (host_events_dumpcount() > 0) {
        if (host_events_takedump() && !writeframe(count, host_vi_getshownframe()))
            stop(kFailed);
        return;
    }
    const uint32_t every = g_options.dumpevery > 0 ? static_cast<uint32_t>(g_options.dumpevery) : 1;
    if (g_dump.written != 0 && count / every == g_dump.lastwritten / every)
        keep(count);
    else if (!writeframe(count, host_vi_getshownframe()))
        stop(kFailed);
}

void fatalsavescreen();

void frame(uint32_t count)
{
    std::lock_guard<std::mutex> guard(g_watch.lock);
    g_watch.lastframe = std::chrono::steady_clock::now();
    g_lastframe = count;
    if (recording())
        dump(count);
    if (g_options.window)
        host_window_show(host_vi_getshownframe(), host_vi_getstride(), host_vi_getwidth(), host_vi_getheight());
    fatalsavescreen();
}

void watch()
{
    std::unique_lock<std::mutex> guard(g_watch.lock);
    while (!g_watch.finished) {
        if (std::chrono::steady_clock::now() - g_watch.lastframe >= kNoFrameWall) {
            host_os_holdsignals();
            writelast();
            endframes();
            host_tempfile_removeall();
            fail("the engine has shown no frame for ten seconds (a script that loops without showing one?): "
                 "the run stops");
            host_os_releasesignals();
            _exit(HOST_EXIT_HALT);
        }
        g_watch.wake.wait_for(guard, std::chrono::milliseconds(200));
    }
}

// A headless run has its watchdog; in a window a person sees the run, and a text-console run
// shows no frames at all. The watchdog's thread takes none of the signals that end the run: the
// main thread takes them, which holds them back while it makes and lists a temporary.
void startwatchdog()
{
    if (g_options.window || g_options.console)
        return;
    g_watch.lastframe = std::chrono::steady_clock::now();
    sigset_t ends, before;
    sigemptyset(&ends);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&ends, signal);
    pthread_sigmask(SIG_BLOCK, &ends, &before);
    g_watch.thread = std::thread(watch);
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

void stopwatchdog()
{
    if (!g_watch.thread.joinable())
        return;
    {
        std::lock_guard<std::mutex> guard(g_watch.lock);
        g_watch.finished = true;
    }
    g_watch.wake.notify_all();
    g_watch.thread.join();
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

// Why the internal-memory folder cannot serve a run, or "" when it looks as it should.
std::string nandproblem()
{
    const std::string folder = "the internal-memory folder '" + g_options.nand + "' ";
    switch (host_nand_getrootstate()) {
    case HOST_NAND_ROOTNOTAFOLDER: return folder + "is not a folder";
    case HOST_NAND_ROOTNOTWRITABLE: return folder + "cannot be written";
    case HOST_NAND_ROOTCANNOTBEMADE: return folder + "cannot be made";
    case HOST_NAND_ROOTLINKLOOP: return folder + "cannot be reached" + reason(ELOOP);
    case HOST_NAND_ROOTSERVES: break;
    }
    return "";
}

// The internal memory's last failure in the run, with its file and the system's reason, after
// the words that lead to it; "" when there was none.
std::string nandfailure(const std::string& lead)
{
    const std::string& failure = host_nand_getfailure();
    return failure.empty() ? "" : lead + failure;
}

// The boot script refuses the start when its main answers 0; an internal-memory folder that
// cannot serve (the sample disc keeps a record there), or a save that failed in it, is the
// likely reason.
void refused()
{
    g_refused = true;
    const std::string cause = nandproblem();
    fail("the boot script refused the start: " +
         (cause.empty() ? "its main answered 0" + nandfailure(", after the internal memory failed: ") : cause));
}

// A headless game run whose internal memory failed for good (the driver's save error -4 or -64)
// shows the console's fatal error screen from then on, until the console is switched off: once
// a frame of it is shown, the run stops, saying why.
void fatalsavescreen()
{
    if (!g_options.game || g_options.window || !GameMainSaveFailed())
        return;
    std::string cause = nandproblem();
    if (cause.empty())
        cause = "the internal memory in '" + g_options.nand + "' cannot be read or written";
    stoprun(HOST_EXIT_HALT, "the console shows a fatal error screen: " + cause + nandfailure(": "));
}

// The files the game reported missing or short, by their path in the disc folder.
std::set<std::string> g_missing;

// A game run whose game could not go on (its loop ended at a game state without a mini-game), or
// that missed files, has failed once it has ended, whatever its screens showed: it says why.
bool gamefailed()
{
    if (!g_options.game)
        return false;
    if (GameMainFailed())
        fail("the game ended at a game state without a mini-game (its line is above)");
    else if (!g_missing.empty())
        fail("the game missed " + std::to_string(g_missing.size()) +
             (g_missing.size() == 1 ? " file (named above)" : " files (named above)"));
    return GameMainFailed() || !g_missing.empty();
}

// The driver's lines that name a disc file the game could not read: one it lacks, and a save
// banner's picture or icon shorter than the banner's part.
struct tfileline
{
    const char* head;
    const char* tail;
};
constexpr tfileline kFileLines[] = {{"File '", "' not found."},
                                    {"zt_lowdriver save banner error: '", "' is too short!"}};

// A game's missing or short file: the driver prints its line on the console twice and shows it in
// a message box; a game run shows it once, on the error output, with the disc folder before the
// name, the first time the game reports it. Every other line goes where it would.
void gamelines(int stream, const char* text)
{
    std::string line = text;
    for (const tfileline& kind : kFileLines) {
        const std::string head = kind.head, tail = kind.tail;
        if (line.size() < head.size() + tail.size() || line.compare(0, head.size(), head) != 0 ||
            line.compare(line.size() - tail.size(), tail.size(), tail) != 0)
            continue;
        if (stream != 2)
            return;
        const std::string name = line.substr(head.size(), line.size() - head.size() - tail.size());
        const std::string path = std::filesystem::path(g_options.disc + "/" + name).lexically_normal().string();
        if (!g_missing.insert(path).second)
            return;
        line = head + path + tail;
        break;
    }
    FILE* out = stream == 2 ? stderr : stdout;
    std::fputs(line.c_str(), out);
    std::fputc('\n', out);
    std::fflush(out);
}

// The platform's stop ends the program; the run's status is the shell's.
void stopplatform(zt_texternplugin* table)
{
    try {
        zt_driver_stop(table, nullptr);
    } catch (const host_exit&) {}
}

int run()
{
    zt_quindral_connect();
    host_disc_setroot(g_options.disc.c_str());
    host_nand_setroot(g_options.nand.c_str());
    host_vi_setretraceobserver(retrace);
    host_vi_setframeobserver(frame);
    if (g_options.language >= 0)
        host_sc_setlanguage(static_cast<int>(g_options.language));
    // The game's entry starts and stops the platform itself; its stop ends the run.
    if (g_options.game) {
        host_os_setsink(gamelines);
        GameMain();
    }
    zt_texternplugin* table =
        zt_driver_start(-1, g_options.command.c_str(), kHeap, nullptr, nullptr, nullptr, nullptr, nullptr);
    zt_driver_setexternplugin(table);
    zt_plugin_callbackinsert("zt_driver_inkeycb", inkey);
    if (g_options.console)
        zt_plugin_callbackinsert("zt_driver_isconsolemodecb", consolemode);
    int mode = g_options.embedded ? zt_quindral_embeddedmode : 0;
    int status = HOST_EXIT_STOP;
    if (zt_quindral::install(mode) != 0) {
        checkscripts();
        g_command = true;
        // The desktop ends the run with its Exit; a file it handled in its place is shown as
        // without it.
        bool shown = true;
        if (g_options.desktop)
            shown = zt_quindral_main() != 0;
        else
            zt_quindral_command(g_options.command.c_str());
        checkscripts();
        g_mainloop = true;
        while (shown && running())
            zt_mouse_displaydynamic();
        if (!zt_quindral_isdesktopsaved()) {
            fail("cannot save the desktop's options to 'quindral.fld' (the console says why)");
            status = kFailed;
        }
    } else {
        refused();
        status = kFailed;
    }
    // A refused start leaves the engine installed, to be taken down as after a run.
    zt_quindral::uninstall();
    stopplatform(table);
    return status;
}

const char* exitreason(int code)
{
    switch (code) {
    case HOST_EXIT_EXCEPTION: return "the engine raised a processor exception";
    case HOST_EXIT_PANIC: return kFatal;
    case HOST_EXIT_RESTART: return "the console restarts (the reset button or the HOME menu's restart)";
    case HOST_EXIT_SHUTDOWN: return "the console is switched off (the power button)";
    case HOST_EXIT_RETURNTOMENU: return "the console returns to the system menu (the HOME menu)";
    case HOST_EXIT_DATAMANAGER: return "the console opens its data management screen";
    case HOST_EXIT_HALT: return "the console shows a fatal error screen until it is switched off";
    default: return nullptr;
    }
}

// The console's ways out say why the run ended; an engine that stops after its fatal report
// has failed.
int consoleexit(int code)
{
    if (code == HOST_EXIT_STOP && zt_sys_getfatalreport())
        code = HOST_EXIT_PANIC;
    printreport();
    if (const char* text = exitreason(code))
        fail(text);
    return code;
}

// A game run ended from outside the game (its frames or its input done, a failure, the console's
// ways out) frees what the game holds, as the game's own end does; frames shown meanwhile are not
// the run's. After a fatal report or a processor exception the engine's state is not to be
// trusted: the run ends without it.
void releasegame(int status)
{
    if (!g_options.game || status == HOST_EXIT_PANIC || status == HOST_EXIT_EXCEPTION)
        return;
    host_vi_setretraceobserver(nullptr);
    host_vi_setframeobserver(nullptr);
    try {
        GameMainRelease();
    } catch (const host_exit&) {}
}

// Every end of a run writes its last frame; a run that has not failed (it ended as planned or by
// one of the console's ways out) then completes its hash list and its sound mix, and a failure of
// any of these writes fails it, so that it keeps the older ones. A signal that comes meanwhile
// waits until all of them are done (the frames, the list and the mix always agree), then ends
// the run as it would have at once.
int finish(int status)
{
    stopwatchdog();
    host_os_holdsignals();
    const auto failed = [&status] {
        if (completes(status))
            status = kFailed;
    };
    if (recording() && !g_refused && !writelast())
        failed();
    if (!endframes())
        failed();
    host_audio_axquit();
    if (wavfailed())
        failed();
    const bool complete = completes(status) && endhashes(true);
    if (!complete && completes(status))
        failed();
    else if (!complete)
        endhashes(false);
    host_audio_endwav(complete);
    if (wavfailed())
        failed();
    host_os_releasesignals();
    if (g_options.window)
        host_window_close();
    return status;
}
} // namespace

int main(int argc, char** argv)
{
    if (!parse(argc, argv)) {
        fail("'quindral --help' lists the options");
        return kUsage;
    }
    if (!check())
        return kUsage;
    host_os_endonsignals("quindral");
    if (!openoutputs())
        return kUsage;
    if (!preparedump()) {
        host_tempfile_removeall();
        return kUsage;
    }
    g_progress = !g_options.window && isatty(STDERR_FILENO);
    g_nextprogress = std::chrono::steady_clock::now() + kProgressEvery;
    host_os_setexitthrows(true);
    // Without an event file or a window no input can come: a wait for some (a dialog) ends the
    // run at once, where it would wait for ever. A fatal report waits for a click only in a
    // window, where a person sees it: a headless run ends on it at once.
    host_os_setinputcomes(scripted());
    host_os_setwatched(g_options.window);
    startwatchdog();
    int status = 0;
    try {
        status = run();
    } catch (const runend& end) {
        status = end.status;
    } catch (const host_exit& exit) {
        status = consoleexit(exit.code);
    } catch (const host_noinput&) {
        status = endstatus(HOST_EXIT_HALT, kNoInput);
    }
    if (status == 0 && gamefailed())
        status = kFailed;
    releasegame(status);
    return finish(status);
}
