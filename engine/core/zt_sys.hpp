// System module: the engine's global system state (command line, debug mode, console-log flag,
// system field, forced frame timer, progress hook) and small shared services: assertions,
// byte order, random numbers, the CRC-32 step, temporary names and raw memory access. What
// reads or writes the system field's keys (the pack level, the log switches) and the static
// facade zt_sys stand on the field module: engine/files/zt_sysfield.
#pragma once
#include <cstdint>

struct zt_tfield;
struct zt_tvek;

// Bit of zt_tsys.flags: the console log is on.
constexpr uint32_t ZT_SYS_FLAGLOG = 2;

struct zt_tsys
{
    uint32_t flags;    // bit 1: console log to "console.log" is on
    int32_t debugmode; // 0 off, 1 after install, 2 exhaustive allocator checks
    char commandline[512];
    int32_t forcedtimer; // forced frame duration in ms, 0 when not forced
    float forcedftimer;
    zt_tfield* field;       // the system field, holding the engine options
    zt_tvek* progressclass; // script class of the progress hook
    int32_t progressfunction;
    void (*progresscallback)(char* text);
};

extern zt_tsys ptr_tsys;

void zt_sys_install();
void zt_sys_uninstall();
char* zt_sys_getcommandline();
void zt_sys_setcommandline(const char* text);
zt_tfield* zt_sys_getfield();
void zt_sys_setfield(zt_tfield* field);
int zt_sys_getdebugmode();
void zt_sys_setdebugmode(int mode);
int zt_sys_islogenabled();
void zt_sys_forcetimer(float ms);
void zt_sys_setprogressbar(zt_tvek* vekclass, int function, void (*callback)(char*));
void zt_sys_launchprogressbar(char* text);
// What the script runtime does for the module, plugged in by the shell's composition call (a
// null entry does nothing): run the progress hook's label of a class with the text on its data stack, and hand
// a failed assertion's words to the host that names reports, fatal when the assertion ends the
// program.
struct zt_tsysscripthooks
{
    void (*runprogress)(zt_tvek* vekclass, int function, char* text);
    void (*reportassertion)(const char* what, bool fatal);
};
void zt_sys_setscripthooks(const zt_tsysscripthooks& hooks);
// Prints the report on the console; with the debug mode on it also shows a message box and,
// outside console mode, ends the program.
void zt_sys_assert(const char* message, const char* file, int line);
// A fatal report (an allocator error, an assertion that ends the program) is marked before its
// first line, so that a host can tell a program that ended on one from a program that stopped
// and print the report's lines (zt_console_getfatalreport); the install clears the mark.
void zt_sys_setfatalreport();
int zt_sys_getfatalreport();

// Converts an n-byte item between the engine's file byte order (little-endian) and the
// processor's: nothing to do on a little-endian processor.
void zt_sys_invertdata(void* data, int n);
// Reverses the n bytes in place on any processor; nothing for n < 2.
void zt_sys_forceinvertdata(void* data, int n);
// One 32-bit word in the engine's file byte order (little-endian) at p, on any processor.
inline uint32_t zt_sys_readle32(const void* p)
{
    const auto* b = static_cast<const unsigned char*>(p);
    return b[0] | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}
inline void zt_sys_writele32(void* p, uint32_t value)
{
    auto* b = static_cast<unsigned char*>(p);
    for (int i = 0; i < 4; i++)
        b[i] = static_cast<unsigned char>(value >> (8 * i));
}

// Table-driven generator: getrandom advances the state and returns it; getsegmentrandom gives a
// value between min(a, b) and max(a, b) inclusive.
void zt_sys_initrandom(uint32_t seed);
uint32_t zt_sys_getrandom();
int zt_sys_getsegmentrandom(int a, int b);

// One step of the reflected table-driven CRC-32 (polynomial 0xEDB88320); the caller chooses the
// start value and any final inversion.
extern const uint32_t zt_sys_crctable[256];
inline uint32_t zt_sys_getcrc(uint32_t crc, uint32_t byte) { return (crc >> 8) ^ zt_sys_crctable[(crc ^ byte) & 255]; }

// Temporary names from one counter kept for the whole run: "f<n>.tmp" and "n<n>" into a
// 512-byte buffer.
void zt_sys_getfiletmp(char* dst);
void zt_sys_getnametmp(char* dst);

// Raw memory access behind the scripts' typed peeks and pokes: the value at base + offset in the
// processor's byte order, without alignment or range checks. A null base reads 0 and writes
// nothing. The 64-bit integer types move 4 bytes (scripts have no 64-bit integer); long and void
// are pointer-wide.
int zt_sys_getint8(const void* base, int offset);
int zt_sys_getuint8(const void* base, int offset);
int zt_sys_getint16(const void* base, int offset);
int zt_sys_getuint16(const void* base, int offset);
int zt_sys_getint32(const void* base, int offset);
uint32_t zt_sys_getuint32(const void* base, int offset);
int64_t zt_sys_getint64(const void* base, int offset);
uint64_t zt_sys_getuint64(const void* base, int offset);
float zt_sys_getfloat32(const void* base, int offset);
float zt_sys_getfloat64(const void* base, int offset);
int zt_sys_getint(const void* base, int offset);
float zt_sys_getfloat(const void* base, int offset);
int64_t zt_sys_getlong(const void* base, int offset);
void* zt_sys_getvoid(const void* base, int offset);
void zt_sys_setint8(void* base, int offset, int value);
void zt_sys_setint16(void* base, int offset, int value);
void zt_sys_setint32(void* base, int offset, int value);
void zt_sys_setint64(void* base, int offset, int64_t value);
void zt_sys_setfloat32(void* base, int offset, float value);
void zt_sys_setfloat64(void* base, int offset, float value);
void zt_sys_setint(void* base, int offset, int value);
void zt_sys_setfloat(void* base, int offset, float value);
void zt_sys_setlong(void* base, int offset, int64_t value);
void zt_sys_setvoid(void* base, int offset, void* value);

float zt_sys_fabsolute(float value);
// The most negative int stays as it is.
int zt_sys_iabsolute(int value);
