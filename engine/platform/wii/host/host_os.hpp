// Host stand-in for the console's operating-system services: console text, message boxes, the
// tick clock, the two memory arenas, the reset and power buttons and the calls that never
// return. Everything here is headless and deterministic: the clock is virtual time that the
// other stand-ins advance (a retrace adds a video field, a sleep its length, a disc read about a
// microsecond), so the same inputs give the same run. Tests can capture the text output, set the
// clock and turn "never returns" calls into a catchable exception.
#pragma once
#include <cstdint>

// Thrown instead of ending the process when exits are made catchable (tests).
struct host_exit
{
    int code;
};

// Thrown by a wait for input while no input can come (tests, fuzz targets, a program whose
// scripted input is over), and by the wait for the click on a fatal report while nobody watches
// the screen (no window shows it): such a wait would otherwise never end.
struct host_noinput
{};

// Exit statuses of the calls that never return, one per way the console leaves a game.
constexpr int HOST_EXIT_STOP = 0;          // the program stopped the platform
constexpr int HOST_EXIT_EXCEPTION = 3;     // the processor exception raised by the driver
constexpr int HOST_EXIT_PANIC = 70;        // a fatal stop with a text
constexpr int HOST_EXIT_RESTART = 71;      // the reset button or the HOME menu's restart
constexpr int HOST_EXIT_SHUTDOWN = 72;     // the power button
constexpr int HOST_EXIT_RETURNTOMENU = 73; // the HOME menu's return to the system menu
constexpr int HOST_EXIT_DATAMANAGER = 74;  // the data management screen
constexpr int HOST_EXIT_HALT = 75;         // a fatal error screen that stays until power-off

// Where console and message-box text goes: stream 1 is the console (stdout), stream 2 a
// message box (stderr). A null sink writes to the terminal.
using host_os_sink = void (*)(int stream, const char* text);
void host_os_setsink(host_os_sink sink);
// One console line; the text is printed as it is, never read as a format.
void host_os_report(const char* text);
void host_os_messagebox(const char* text);

// Whether input can still come (the default) or not, and whether a person watches the screen
// (a window shows it; nobody by default). A wait for input announces itself through
// host_os_waitinput, which throws host_noinput while none can come; the wait for the click on a
// fatal report also throws it while nobody watches, as nobody would click: scripted input was
// written for the screens it shows, not for a report.
void host_os_setinputcomes(bool comes);
void host_os_setwatched(bool watched);
void host_os_waitinput(bool fatalreport);

// Ends the program with the code; throws host_exit instead while exits are catchable.
[[noreturn]] void host_os_exit(int code);
void host_os_setexitthrows(bool throws);
// The console's fatal stop: the text on the console, then HOST_EXIT_PANIC.
[[noreturn]] void host_os_panic(const char* text);
// From now on SIGINT, SIGTERM and SIGHUP end the program at once with 128 + the signal's number
// (130, 143, 129), as a shell reports a program it interrupted, after removing the temporaries of the
// files still being written (host_tempfile), so that no half-written file is left, and saying
// so on the error output ("PROGRAM: SIGINT ended the run at once"). A signal that the program
// was started with ignored (a shell's background job) stays ignored.
void host_os_endonsignals(const char* program);
// Holds those signals back, in every thread, from host_os_holdsignals until
// host_os_releasesignals, which then lets one that came meanwhile end the program as above: what
// the program does in between (putting several files in their places) is done whole. One hold at
// a time.
void host_os_holdsignals();
void host_os_releasesignals();

// Tick clock: the console's timer runs at a quarter of its 243 MHz bus clock.
constexpr uint64_t HOST_OS_TICKSPERSECOND = 60750000;
constexpr uint64_t HOST_OS_TICKSPERMILLISECOND = HOST_OS_TICKSPERSECOND / 1000;
// The full 64-bit time and its low 32 bits.
uint64_t host_os_gettime();
uint32_t host_os_gettick();
void host_os_settime(uint64_t ticks);
void host_os_advance(uint64_t ticks);
// A sleep lasts exactly its length of virtual time.
void host_os_sleepticks(uint64_t ticks);
uint32_t host_os_getmilliseconds();

// The two memory arenas, each with a 32-bit physical address range of its own (the first at
// 0x00000000, the second at 0x10000000, as on the console). lo and hi bound what is left of an
// arena; a program takes memory by moving lo up. host_os_resetarenas gives both back whole.
void* host_os_getmem1arenalo();
void* host_os_getmem1arenahi();
void host_os_setmem1arenalo(void* lo);
void* host_os_getmem2arenalo();
void* host_os_getmem2arenahi();
void host_os_setmem2arenalo(void* lo);
void host_os_resetarenas();
// Physical address of a byte of an arena; 0 outside both.
uint32_t host_os_virtualtophysical(const void* address);
// The bytes at physical addresses physical .. physical + size - 1; null unless they all lie in
// one arena.
void* host_os_physicaltovirtual(uint32_t physical, uint32_t size);

// Reset and power buttons: a press runs the registered callback (none: nothing).
using host_os_buttoncallback = void (*)();
void host_os_setresetcallback(host_os_buttoncallback callback);
void host_os_setpowercallback(host_os_buttoncallback callback);
void host_os_pressreset();
void host_os_presspower();

// The console's ways out, each ending the run with its own status.
[[noreturn]] void host_os_restart();
[[noreturn]] void host_os_shutdown();
[[noreturn]] void host_os_returntomenu();
[[noreturn]] void host_os_returntodatamanager();
[[noreturn]] void host_os_halt();
