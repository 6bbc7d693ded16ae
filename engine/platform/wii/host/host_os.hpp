// Host stand-in for the console's operating-system services that the Wii driver uses:
// console text, message boxes, ticks and the end of the program. Everything here is headless;
// tests can capture the text output, script the clock and turn "never returns" calls into a
// catchable exception.
#pragma once
#include <cstdint>

// Thrown instead of ending the process when exits are made catchable (tests).
struct host_exit
{
    int code;
};

// Where console and message-box text goes: stream 1 is the console (stdout), stream 2 a
// message box (stderr). A null sink writes to the terminal.
using host_os_sink = void (*)(int stream, const char* text);
void host_os_setsink(host_os_sink sink);
void host_os_report(const char* text);
void host_os_messagebox(const char* text);

// One line typed on the terminal (at most max - 1 characters, line end removed); empty when
// standard input is closed or when input was switched off.
void host_os_readline(char* line, int max);
void host_os_setinputenabled(bool enabled);

// Ends the program; throws host_exit instead while exits are catchable.
[[noreturn]] void host_os_exit(int code);
void host_os_setexitthrows(bool throws);

// Monotonic milliseconds since the first call, or the scripted clock while one is set.
uint32_t host_os_getmilliseconds();
void host_os_setscriptedclock(bool scripted, uint32_t milliseconds);
// Waits: the scripted clock moves on by the time given, the real one is waited for.
void host_os_sleep(uint32_t milliseconds);
