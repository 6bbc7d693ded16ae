#include "engine/platform/wii/host/host_os.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {
host_os_sink g_sink = nullptr;
bool g_exitthrows = false;
bool g_inputenabled = true;
bool g_clockscripted = false;
uint32_t g_clock = 0;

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
} // namespace

void host_os_setsink(host_os_sink sink) { g_sink = sink; }
void host_os_report(const char* text) { write_stream(1, text); }
void host_os_messagebox(const char* text) { write_stream(2, text); }

void host_os_setinputenabled(bool enabled) { g_inputenabled = enabled; }

void host_os_readline(char* line, int max)
{
    line[0] = 0;
    if (!g_inputenabled || max < 1 || !std::fgets(line, max, stdin))
        return;
    line[std::strcspn(line, "\r\n")] = 0;
}

void host_os_setexitthrows(bool throws) { g_exitthrows = throws; }

void host_os_exit(int code)
{
    if (g_exitthrows)
        throw host_exit{code};
    std::fflush(nullptr);
    std::exit(code);
}

void host_os_setscriptedclock(bool scripted, uint32_t milliseconds)
{
    g_clockscripted = scripted;
    g_clock = milliseconds;
}

uint32_t host_os_getmilliseconds()
{
    if (g_clockscripted)
        return g_clock;
    static const auto start = std::chrono::steady_clock::now();
    auto elapsed = std::chrono::steady_clock::now() - start;
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

void host_os_sleep(uint32_t milliseconds)
{
    if (g_clockscripted) {
        g_clock += milliseconds;
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
