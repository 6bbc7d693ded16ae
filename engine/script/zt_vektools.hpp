// Vek toolchain: drives the script compiler from native code and from scripts, reports script
// errors found by native code and hosts the debugger, and publishes every engine module to
// scripts.
//
// A build collects source text from several files into one compile buffer (following include
// lines), then compiles it as declarations into a precompiled header or as a program into an
// executable; executables can be appended to one another and packed. Scripts loaded by name are
// compiled first when they are source files, and the engine's native functions are bound into
// every new class. The toolchain also gives the engine a small command shell.
//
// Native bindings that receive a null engine record report it with zt_vektools_error: five
// console lines name the script position and the native source position, and the script stops
// in the debugger before its next instruction. The virtual machine calls
// zt_vektools_debugger whenever its debugger state asks for a stop.
#pragma once
#include <cstdint>

struct zt_tvek;

// Toolchain state.
struct zt_tvektools
{
    uint32_t flags;     // ZT_VEKTOOLS_FLAGNOSTANDARDHEADER or 0
    int32_t nberror;    // errors counted since the last zt_vektools_setflag
    uint32_t textsize;  // bytes in the compile buffer
    char* text;         // compile buffer: lines ending in LF, no terminator; null when empty
    int32_t consolline; // paged lines printed since the console was last shown, 0 to 7
};

extern zt_tvektools ptr_tvektools;

// Flag bit 0: compile against the precompiled headers already loaded; the standard header is
// not loaded.
constexpr uint32_t ZT_VEKTOOLS_FLAGNOSTANDARDHEADER = 1;
// Paged output shows the console every this many lines.
constexpr int ZT_VEKTOOLS_PAGELINES = 8;

// Colours of the debugger's notices and of the current instruction's line.
constexpr int ZT_VEKTOOLS_NOTICECOLOR = 0xF800;
constexpr int ZT_VEKTOOLS_CURRENTCOLOR = 0xC400;

// Name of the plug-in hook that takes over every debugger stop: slot 0 holds the class
// (pointer), slot 1 the instruction address (int); its int result is the debugger's result.
constexpr const char* ZT_VEKTOOLS_DEBUGGERHOOK = "zt_vektools_debuggercb";

// The standard precompiled header: the declarations of every native function that the toolchain
// binds, as a single-file package of a precompiled header. It is generated at build time and
// linked into the programs (the engine library itself does not hold it).
using zt_uint8 = uint8_t;
extern zt_uint8 zt_vektools_vhz[];
extern const int zt_vektools_vhzsize;

// Clears the state; uninstall frees the compile buffer.
void zt_vektools_install();
void zt_vektools_uninstall();
// Sets the flags and clears the error count.
void zt_vektools_setflag(int flags);
// Errors the toolchain's build commands counted since the last zt_vektools_setflag.
int zt_vektools_getnberrorfound();

// Paged console output: every eighth line shows the console. printint appends ":" and the value.
void zt_vektools_print(const char* text);
void zt_vektools_printint(const char* text, int value);

// Reads one line from position (advanced) of an open file whose size is end: LF ends the line,
// CR is dropped, at most 511 bytes a call. 0, or -1 at the end or on a read error (line empty).
int zt_vektools_readline(int handle, int end, char* line, int* position);
// Reads a source file with the files its include lines name into a new buffer (the caller frees
// it; null and size 0 for a missing or empty file), through the compiler's source reader
// (zt_vek_readsource) with its "Including:" notices paged.
char* zt_vektools_readvek(const char* name, int* size, char** text);

// A build: the sources collected, then precompiled into a header or compiled into an executable
// (both consume the compile buffer). Errors are counted in the error count.
void zt_vektools_includevek(const char* name);
int zt_vektools_includevph(const char* name);
void zt_vektools_loadstandardprecompiledheader();
void zt_vektools_precompilevph(const char* target);
void zt_vektools_compilevek(const char* target);
// Appends the file source to the end of the file target, replacing target only once whole: 0
// when done or source is missing (a warning), -1 when target could not be written (an error of
// the build).
int zt_vektools_linkvex(const char* target, const char* source);
// Packs the file source into the single-file package target; -1 when source is empty or
// missing or the package cannot be written, else 0.
int zt_vektools_packvez(const char* target, const char* source);
// Prints the memory that loading the executable takes.
void zt_vektools_printvexmemory(const char* name);
// Write the bytes of the file source into target as a C array or as Vek byte data named name: 0,
// or -1 when target could not be written (an error of the build; the old file stays).
int zt_vektools_convertbintoc(const char* source, const char* target, const char* name);
int zt_vektools_convertbintovek(const char* source, const char* target, const char* name);

// Compiles one source file with the files its include lines name (read by the source reader,
// without notices, after the standard header) and binds the natives into the class; 0 when the
// file is empty, missing or does not compile. Reports name the file and its own lines.
zt_tvek* zt_vektools_compile(const char* name);
// A source file (extension "vek") is compiled as zt_vektools_compile does; any other file is
// loaded as an executable and the natives bound into it. The class, or 0.
zt_tvek* zt_vektools_loadvek(const char* name);

// The command shell runs one line: a file or directory command, the start of a process, the
// opening of a file by its kind, or any other line compiled and run as a one-line script. An
// empty line makes the shell interactive: in console mode it reads lines with the prompt "> "
// until "exit" or the end of the input (answering -1 when one of them failed, else 0); without a
// console it opens the console window. A single command answers 0, or -1 when it failed (a script line that does not compile
// or whose run fails, a file that the engine shell could not open...).
int zt_vektools_command(const char* line);
// Entry of the stand-alone compiler: prints its banner, then hands the system command line to
// the engine shell's command handler (which opens a named file by its kind) and, when that does
// not take it, to the command shell. Answers the handler's result (1 done, -1 failed) or the
// shell's.
int zt_vektools_main();

// The engine shell's handlers of the file a line names, which open it by its kind. command: the
// compiler's entry hands it its line (non-zero when it took the line, -1 when that failed; 0
// leaves the line to the command shell). open: the command shell's "open" (0 when the file
// opened and ended well, -1 when it failed or opened nothing, which it says). Plugged in by the
// shell's composition call; without them no file is opened (the shell's "open" fails) and the
// console says so once.
struct zt_tvektoolsopener
{
    int (*command)(const char* line);
    int (*open)(const char* line);
};
void zt_vektools_setopener(const zt_tvektoolsopener& opener);

// Reports a script error found by native code in source file cfile at line cline, and sets the
// debugger to trace into so that the script stops before its next instruction.
void zt_vektools_error(const char* cfile, int cline);

// One disassembled instruction as the debuggers list it: the location, padded to 11 characters
// when shorter than shortlocation; the instruction, the line padded to 21 when shorter than
// shortlocation + 10; the operands; then, when the instruction has source text, " ;" and the
// text, the line first padded to sourcecolumn + 1 when shorter than sourcecolumn. False when the
// address holds no code.
bool zt_vektools_disassemblyline(char* line, zt_tvek* vekclass, int address, int shortlocation, int sourcecolumn);
// The debugger's window, the window toolkit's, plugged in by the shell's composition call: it
// shows the stop at address of vekclass until the user answers as zt_vektools_debugger does.
// Without it a stop outside console mode runs on.
void zt_vektools_setdebuggerwindow(int (*window)(zt_tvek* vekclass, int address));

// Stop of the script at address of vekclass. Answers 0 (trace into), -1 (trace over),
// -2 (run), -3 (terminate), or an address of vekclass to run to when a host hook gives one.
int zt_vektools_debugger(zt_tvek* vekclass, int address);

// Master binding registration: every engine module publishes its script bindings into
// vekclass. A null class registers nothing; the value 1 publishes them all as named callbacks
// of the plug-in registry (class 0 of the modules' registration functions). The result carries
// no meaning.
int zt_vektools_ginstall(zt_tvek* vekclass);
// The binding installers of the engine's modules, called in their order before the toolchain's
// own bindings are published. The engine shell holds the table and hands it over; without it
// only the toolchain's own bindings are published.
using zt_tvektoolsginstall = int (*)(zt_tvek*);
void zt_vektools_setmodules(const zt_tvektoolsginstall* modules, int count);
// zt_vektools_ginstall(1): the plug-in registry calls it when it installs a library, so that
// the library can call every engine function by name.
void zt_vektools_registerplugincallback();

// Script bindings of the toolchain, arguments by position, texts as strings. They answer 0 but
// for readline (the read's result; the new position written back into argument 3), compile and
// loadvek (the class), getnberrorfound (the count), packvez, linkvex, convertbintoc and
// convertbintovek (the operation's answer), ginstall (a null class is reported) and debugger
// (the address of zt_vektools_debugger). readvek writes the size into argument 1 and the buffer
// into argument 2. printfloat and printvoid print text + ":" + the number in decimal; killfile
// prints a notice, deletes the file and answers as zt_file_kill.
int zt_gvektools_install();
int zt_gvektools_uninstall();
int zt_gvektools_ginstall();
int zt_gvektools_command();
int zt_gvektools_registerplugincallback();
int zt_gvektools_readline();
int zt_gvektools_readvek();
void* zt_gvektools_compile();
void* zt_gvektools_loadvek();
int zt_gvektools_setflag();
int zt_gvektools_getnberrorfound();
int zt_gvektools_print();
int zt_gvektools_printint();
int zt_gvektools_printfloat();
int zt_gvektools_printvoid();
int zt_gvektools_includevek();
int zt_gvektools_includevph();
int zt_gvektools_loadstandardprecompiledheader();
int zt_gvektools_precompilevph();
int zt_gvektools_compilevek();
int zt_gvektools_linkvex();
int zt_gvektools_printvexmemory();
int zt_gvektools_packvez();
int zt_gvektools_killfile();
int zt_gvektools_convertbintoc();
int zt_gvektools_convertbintovek();
void* zt_gvektools_debugger();
