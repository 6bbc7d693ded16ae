#include "engine/platform/wii/host/host_os.hpp"

#include "engine/platform/wii/host/host_tempfile.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {
host_os_sink g_sink = nullptr;
bool g_exitthrows = false;
bool g_inputcomes = true;
bool g_watched = false;
uint64_t g_time = 0;
host_os_buttoncallback g_reset = nullptr;
host_os_buttoncallback g_power = nullptr;

// Arena sizes of the console: 24 MB of internal memory, 64 MB of external memory.
constexpr uint32_t kMem1Size = 24u << 20;
constexpr uint32_t kMem2Size = 64u << 20;
constexpr uint32_t kMem2Physical = 0x10000000u;

constexpr uintptr_t kHugePage = 2u << 20;

// Maps size bytes, for the life of the process, on a huge-page boundary and asks for huge pages
// there: a program touches a few megabytes of each arena at its start, and the first touch of
// each 2 MB then costs one fault instead of 512. Where the system has no huge pages, the arena
// has small ones.
unsigned char* maparena(size_t size)
{
    void* mapped = mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    const uintptr_t start = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t aligned = (start + kHugePage - 1) & ~(kHugePage - 1);
    if (aligned > start)
        munmap(mapped, aligned - start);
    munmap(reinterpret_cast<void*>(aligned + size), start + kHugePage - aligned);
    madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
    return reinterpret_cast<unsigned char*>(aligned);
}

struct arena
{
    uint32_t size;
    uint32_t physical;
    unsigned char* memory = nullptr;
    unsigned char* lo = nullptr;

    unsigned char* base()
    {
        if (!memory) {
            memory = maparena(size);
            lo = memory;
        }
        return memory;
    }
    unsigned char* hi() { return base() + size; }
};
arena g_arena[2] = {{kMem1Size, 0, nullptr}, {kMem2Size, kMem2Physical, nullptr}};

void write_stream(int stream, const char* text)
{
    if (g_sink) {
        g_sink(stream, text);
        return;
    }
    FILE* out = stream == 2 ? stderr : stdout;
    std::fputs(text, out);
    std::fputc('\n', out);
    std::fflush(out);
}

// The signals that end a run at once, and the line each one's end prints, made when the
// handlers are set.
constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr const char* kEndSignalNames[] = {"SIGINT", "SIGTERM", "SIGHUP"};
constexpr int kEndSignalCount = sizeof kEndSignals / sizeof kEndSignals[0];
char g_signalline[kEndSignalCount][160];

// While signals are held (host_os_holdsignals), the one that came last; held stays set until
// the release. Lock-free atomics are safe in a signal handler.
std::atomic<int> g_held{0};
std::atomic<int> g_heldsignal{0};
sigset_t g_beforehold;

// Only what is safe in a signal handler: the removals, the line's write and _exit.
[[noreturn]] void endnow(int signal)
{
    host_tempfile_removeall();
    int which = 0;
    while (which < kEndSignalCount - 1 && kEndSignals[which] != signal)
        which++;
    const char* line = g_signalline[which];
    const ssize_t written = ::write(STDERR_FILENO, line, std::strlen(line));
    static_cast<void>(written);
    _exit(128 + signal);
}

// A signal taken by a thread that does not hold it while another holds the signals is kept for
// the release; one that comes as the hold ends is acted on here or there, whichever takes it.
void endonsignal(int signal)
{
    if (g_held.load() != 0) {
        g_heldsignal.store(signal);
        if (g_held.load() != 0)
            return;
        signal = g_heldsignal.exchange(0);
        if (signal == 0)
            return;
    }
    endnow(signal);
}

sigset_t endsignals()
{
    sigset_t set;
    sigemptyset(&set);
    for (int signal : kEndSignals)
        sigaddset(&set, signal);
    return set;
}

void* arena_lo(arena& a)
{
    a.base();
    return a.lo;
}

// A lo outside the arena is ignored: the arena keeps its bounds.
void arena_setlo(arena& a, void* lo)
{
    auto* p = static_cast<unsigned char*>(lo);
    if (p >= a.base() && p <= a.hi())
        a.lo = p;
}
} // namespace

void host_os_setsink(host_os_sink sink) { g_sink = sink; }
void host_os_report(const char* text) { write_stream(1, text ? text : ""); }
void host_os_messagebox(const char* text) { write_stream(2, text ? text : ""); }

void host_os_setinputcomes(bool comes) { g_inputcomes = comes; }

void host_os_setwatched(bool watched) { g_watched = watched; }

void host_os_waitinput(bool fatalreport)
{
    if (!g_inputcomes || (fatalreport && !g_watched))
        throw host_noinput{};
}

void host_os_setexitthrows(bool throws) { g_exitthrows = throws; }

void host_os_exit(int code)
{
    if (g_exitthrows)
        throw host_exit{code};
    std::fflush(nullptr);
    std::exit(code);
}

void host_os_panic(const char* text)
{
    host_os_report(text);
    host_os_exit(HOST_EXIT_PANIC);
}

void host_os_endonsignals(const char* program)
{
    struct sigaction action = {};
    action.sa_handler = endonsignal;
    // A handler that keeps a held signal returns: the system calls it cut short go on.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int which = 0; which < kEndSignalCount; which++) {
        std::snprintf(g_signalline[which], sizeof g_signalline[which], "%s: %s ended the run at once\n", program,
                      kEndSignalNames[which]);
        struct sigaction before = {};
        if (sigaction(kEndSignals[which], nullptr, &before) == 0 && before.sa_handler != SIG_IGN)
            sigaction(kEndSignals[which], &action, nullptr);
    }
    // A write past the file-size limit fails (EFBIG) as on a full disc, so that its writer keeps
    // the old file and says why, instead of the program ending with its temporaries left.
    std::signal(SIGXFSZ, SIG_IGN);
}

void host_os_holdsignals()
{
    const sigset_t held = endsignals();
    pthread_sigmask(SIG_BLOCK, &held, &g_beforehold);
    g_held.store(1);
}

void host_os_releasesignals()
{
    g_held.store(0);
    if (const int signal = g_heldsignal.exchange(0))
        endnow(signal);
    pthread_sigmask(SIG_SETMASK, &g_beforehold, nullptr);
}

uint64_t host_os_gettime() { return g_time; }
uint32_t host_os_gettick() { return static_cast<uint32_t>(g_time); }
void host_os_settime(uint64_t ticks) { g_time = ticks; }
void host_os_advance(uint64_t ticks) { g_time += ticks; }
void host_os_sleepticks(uint64_t ticks) { g_time += ticks; }
uint32_t host_os_getmilliseconds() { return static_cast<uint32_t>(g_time / HOST_OS_TICKSPERMILLISECOND); }

void* host_os_getmem1arenalo() { return arena_lo(g_arena[0]); }
void* host_os_getmem1arenahi() { return g_arena[0].hi(); }
void host_os_setmem1arenalo(void* lo) { arena_setlo(g_arena[0], lo); }
void* host_os_getmem2arenalo() { return arena_lo(g_arena[1]); }
void* host_os_getmem2arenahi() { return g_arena[1].hi(); }
void host_os_setmem2arenalo(void* lo) { arena_setlo(g_arena[1], lo); }

void host_os_resetarenas()
{
    for (arena& a : g_arena)
        a.lo = a.base();
}

uint32_t host_os_virtualtophysical(const void* address)
{
    auto* p = static_cast<const unsigned char*>(address);
    for (arena& a : g_arena)
        if (p >= a.base() && p < a.hi())
            return a.physical + static_cast<uint32_t>(p - a.base());
    return 0;
}

void* host_os_physicaltovirtual(uint32_t physical, uint32_t size)
{
    for (arena& a : g_arena)
        if (physical >= a.physical && uint64_t{physical} + size <= uint64_t{a.physical} + a.size)
            return a.base() + (physical - a.physical);
    return nullptr;
}

void host_os_setresetcallback(host_os_buttoncallback callback) { g_reset = callback; }
void host_os_setpowercallback(host_os_buttoncallback callback) { g_power = callback; }

void host_os_pressreset()
{
    if (g_reset)
        g_reset();
}

void host_os_presspower()
{
    if (g_power)
        g_power();
}

void host_os_restart() { host_os_exit(HOST_EXIT_RESTART); }
void host_os_shutdown() { host_os_exit(HOST_EXIT_SHUTDOWN); }
void host_os_returntomenu() { host_os_exit(HOST_EXIT_RETURNTOMENU); }
void host_os_returntodatamanager() { host_os_exit(HOST_EXIT_DATAMANAGER); }
void host_os_halt() { host_os_exit(HOST_EXIT_HALT); }
