// Script error reporter and debugger of the Vek toolchain.
//
// Native bindings that receive a null engine record report it with zt_vektools_error: five
// console lines name the script position and the native source position, and the script stops
// in the debugger before its next instruction. The virtual machine calls
// zt_vektools_debugger whenever its debugger state asks for a stop.
#pragma once

struct zt_tvek;

// Colours of the debugger's notices and of the current instruction's line.
constexpr int ZT_VEKTOOLS_NOTICECOLOR = 0xF800;
constexpr int ZT_VEKTOOLS_CURRENTCOLOR = 0xC400;

// Name of the plug-in hook that takes over every debugger stop: slot 0 holds the class
// (pointer), slot 1 the instruction address (int); its int result is the debugger's result.
constexpr const char* ZT_VEKTOOLS_DEBUGGERHOOK = "zt_vektools_debuggercb";

// Reports a script error found by native code in source file cfile at line cline, and sets the
// debugger to trace into so that the script stops before its next instruction.
void zt_vektools_error(const char* cfile, int cline);

// Stop of the script at address of vekclass. Answers 0 (trace into), -1 (trace over),
// -2 (run), -3 (terminate), or an address of vekclass to run to when a host hook gives one.
int zt_vektools_debugger(zt_tvek* vekclass, int address);

// Compiles one source file into a class bound to every engine function: 0 when the file is
// empty or missing or does not compile (the compiler has printed why).
zt_tvek* zt_vektools_compile(const char* name);
// A script by name: a source (extension "vek", any case) is compiled as zt_vektools_compile
// does; any other file is loaded as an executable, packed or not, and bound. 0 on failure.
zt_tvek* zt_vektools_loadvek(const char* name);
// Sets the build flags and clears the error count.
void zt_vektools_setflag(int flags);
// Errors the toolchain's build commands counted since the last zt_vektools_setflag.
int zt_vektools_getnberrorfound();

// Master binding registration: every engine module publishes its script bindings into
// vekclass. A null class registers nothing; the value 1 publishes them all as named callbacks
// of the plug-in registry (class 0 of the modules' registration functions). The result carries
// no meaning.
int zt_vektools_ginstall(zt_tvek* vekclass);
// zt_vektools_ginstall(1): the plug-in registry calls it when it installs a library, so that
// the library can call every engine function by name.
void zt_vektools_registerplugincallback();

// Script bindings of the toolchain. ginstall reads the class (reported when null);
// debugger answers the address of zt_vektools_debugger.
int zt_gvektools_ginstall();
int zt_gvektools_registerplugincallback();
void* zt_gvektools_compile();
void* zt_gvektools_loadvek();
int zt_gvektools_setflag();
int zt_gvektools_getnberrorfound();
void* zt_gvektools_debugger();
