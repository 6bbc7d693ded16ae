// Vek virtual machine: the global state shared by the runtime and the compiler, the thread
// record of the running script, and the run loop. A class runs from an instruction address;
// every instruction record carries its handler, which the loop calls until one answers
// non-zero; the plain loop (debug mode 0) runs the common forms of its hottest instructions
// inline, as their handlers would, and calls the handler for the rest. The first 384 variables are the registers $dn, $fn and $an (n from 0 to 127) as
// variables 3n, 3n+1 and 3n+2; $d0, $f0 and $a0 carry the arguments and results of runs and
// native calls.
#pragma once
#include <cstdint>

#include "engine/script/zt_vekrecord.hpp"

struct zt_txarray;
struct zt_tvekdeclaration;
struct zt_tvektemplate;
struct zt_tvekifblock;

// Debugger states.
constexpr int ZT_VEK_DEBUGRUN = 0;
constexpr int ZT_VEK_DEBUGTRACEINTO = 1;
constexpr int ZT_VEK_DEBUGTRACEOVER = 2;
constexpr int ZT_VEK_DEBUGRUNTO = 3;

// Answers of the debugger hook (any other value: an address to run to).
constexpr int ZT_VEK_DEBUGGERSTEPINTO = 0;
constexpr int ZT_VEK_DEBUGGERSTEPOVER = -1;
constexpr int ZT_VEK_DEBUGGERRUN = -2;
constexpr int ZT_VEK_DEBUGGERTERMINATE = -3;

constexpr int ZT_VEK_NBREGISTER = 128;
constexpr int ZT_VEK_NBREGISTERVARIABLE = 3 * ZT_VEK_NBREGISTER;
// Return-stack entry that marks the bottom of one run.
constexpr int32_t ZT_VEK_STACKSENTINEL = -1;
// Size of a scratch string buffer of "pushstring".
constexpr int ZT_VEK_STRINGSIZE = 512;
// Colour of script diagnostics.
constexpr int ZT_VEK_ERRORCOLOR = 0xF800;

// Classes loaded together from one file.
struct zt_tveklink
{
    int32_t nbclass;
    zt_tvek** vekclass;
};

struct zt_tvekcontainer
{
    zt_tvek* compileclass;          // class being compiled
    int32_t debuggerstate;          // ZT_VEK_DEBUG*; survives from one run to the next
    zt_tvek* debuggerclass;         // run-to class of state 3
    int32_t debuggermark;           // state 3: run-to address; state 2: return-stack depth
    uint32_t nbexecutedinstruction; // handler calls since the last reset, wraps at 2^32
    int32_t nbclass;                // class registry
    zt_tvek** vekclass;
    int32_t nblink; // link groups
    zt_tveklink* link;
    int32_t nbvariable; // variable table, registers first
    zt_tvekvalue* variable;
    zt_tstringarray* variablename; // index of a name = variable number
    int8_t pluginargument;         // non-zero while arguments travel through the plug-in slots
    int32_t stacksize;             // return stack: instruction addresses and run sentinels
    int32_t* stack;
    int32_t stackpos;
    int32_t stackdatasize; // data stack: entry 0 is the bottom
    zt_tvekvalue* stackdata;
    int32_t stackdatapos;

    // Working state of the compiler; the runtime never touches it.
    zt_ttexteditor* source; // document being compiled
    int32_t sourcepos;      // next document line to read
    int32_t linenumber;     // current line number, 1-based
    int32_t sourceline;     // document lines read so far
    int32_t ifdefskip;
    int32_t ifdefskiplevel;
    int32_t ifdeflevel;
    int32_t stringblocklevel;
    int32_t firstdefine;
    zt_tstringarray* definename;
    zt_txarray* definevalue; // 512-byte replacement texts
    int32_t firstconst;
    zt_tstringarray* constname; // user value: the const's type code
    int32_t enummode;
    int32_t enumvalue;
    int32_t nbpendingline; // generated lines, the last pushed is read first
    int32_t pendingsize;   // bytes of pendingline in use, and bytes it holds
    int32_t pendingcapacity;
    char* pendingline; // each line with its terminator and then its size; kept until the end
    int32_t firsttemplate;
    int32_t nbtemplate;
    zt_tvektemplate* vektemplate;
    zt_tstringarray* templatename;
    int32_t firstdeclaration;
    int32_t nbdeclaration;
    zt_tvekdeclaration* declaration;
    zt_tstringarray* declarationname;
    int32_t currentfunction; // declaration of the open function body, -1 outside
    int32_t functionreturned;
    zt_txarray* localtable; // cells zt_tveklocal of the open body
    int32_t nextdregister;  // registers of locals: 64 to 127
    int32_t nextfregister;
    int32_t nextaregister;
    int32_t nbstringlocal;
    int32_t nexttemporary;
    int32_t error;   // non-zero stops the compilation
    int32_t nblabel; // next generated "label@" number
    int32_t bracketdepth;
    int32_t nbfor; // open loops and if blocks: first label numbers, innermost last
    int32_t* forstack;
    int32_t nbif;
    zt_tvekifblock* ifstack;
    zt_txarray* select; // cells zt_tvekselect; null while no select block is open
    int32_t nbwhile;
    int32_t* whilestack;
    int32_t nbdo;
    int32_t* dostack;
    zt_txarray* grouplist; // 512-byte group names
    int32_t firsttype;
    zt_txarray* type; // cells zt_tvektype
    zt_tstringarray* vektypename;
    zt_tstringarray* typesizename;
    zt_tstringarray* fieldname; // member names: user value the type code, user id the offset
    int32_t currenttype;        // -1 outside a type
    int32_t firstclasstype;
    zt_tstringarray* classtypename;
    zt_tstringarray* classtypetype; // type name of each class type, same index
    int32_t firstclassuse;
    zt_tstringarray* classuse;    // names bound to a class type: user value the class type index
    zt_tstringarray* keywordname; // keyword names, index = keyword-table row
};

extern zt_tvekcontainer ptr_tvekcontainer;

// The running position; class is null between runs.
struct zt_tvekthread
{
    zt_tvek* vekclass;
    int32_t address;
    zt_tvekinstruction* instruction; // always the address-th instruction of vekclass
    zt_txarray* stringstack;         // scratch strings, newest first; null when unused
};

extern zt_tvekthread ptr_tvekthread;

// Clears the whole state: no class, no variable, no stack, debugger state 0.
void zt_vek_install();
// The runtime's side of the system module (its progress hook, its assertion reports), plugged
// in by the shell's composition call (zt_sys_setscripthooks).
struct zt_tsysscripthooks;
extern const zt_tsysscripthooks zt_vek_syshooks;
// Frees the variable table, its names and both stacks.
void zt_vek_uninstall();

// Variable table: appends a variable (value 0) and returns its number. createregisters makes
// the 384 registers when the table is empty; createstacks raises both stacks to at least the
// given capacities (new entries zero-filled).
int zt_vek_addvariable(const char* name, int type);
void zt_vek_createregisters();
void zt_vek_createstacks(int stacksize, int stackdatasize);

// Runs class from address with d, f and a in $d0, $f0 and $a0. 0 when the run ended
// normally, -1 for a null class, an address outside the class, or a failed end-of-run check.
int zt_vek_execute(zt_tvek* vekclass, int address, int d, void* a, float f);
// Script binding "zt_vek_execute": arguments class, address, d, f, a; a null class is
// reported and gives 0, else the result of zt_vek_execute.
int zt_gvek_execute();

// Plugin-argument mode is a plain switch without nesting: begin sets it, end clears it.
// Begin hands back the runtime state, which the plug-in runners pass to their callbacks.
zt_tvekcontainer* zt_vek_pluginargumentbegin();
void zt_vek_pluginargumentend();
int zt_vek_ispluginargument();

void zt_vek_resetnbexecutedinstruction();
int zt_vek_getnbexecutedinstruction();

// Services of the instruction handlers. Advance, jump and the room checks of the stacks are
// inline, their failures and the growth out of line.
// Moves to the next instruction; -1 (with a diagnostic) when the code ends there.
int zt_vek_execendofcode();
inline int zt_vek_execadvance()
{
    zt_tvekthread& thread = ptr_tvekthread;
    if (thread.address + 1 >= thread.vekclass->nbinstruction) [[unlikely]]
        return zt_vek_execendofcode();
    thread.address++;
    thread.instruction++;
    return 0;
}
// Jumps to target, checked against the class; a bad target stops the run with
// "Error: '" + keyword + "' pointer to an invalid address".
int zt_vek_execinvalidjump(const char* keyword);
inline int zt_vek_execjump(int target, const char* keyword)
{
    zt_tvekthread& thread = ptr_tvekthread;
    zt_tvek* vekclass = thread.vekclass;
    if (target < 0 || target >= vekclass->nbinstruction) [[unlikely]]
        return zt_vek_execinvalidjump(keyword);
    thread.address = target;
    thread.instruction = &vekclass->instruction[target];
    return 0;
}
// Diagnostics in red: error = message, "Line:" + source line, class name (always printed);
// warning = the same in debug mode only; stackwarning = message and "Line:0", debug mode only.
void zt_vek_execerror(const char* message);
void zt_vek_execwarning(const char* message);
void zt_vek_execstackwarning(const char* message);
// An error of a handler: prints it, sets the debugger state to trace into, answers -1.
int zt_vek_execfail(const char* message);
// 1 while the running loop is the debugger loop.
int zt_vek_isdebugrun();
// Make room for count more entries; grow by a quarter plus extra, printing warning first in
// debug mode.
void zt_vek_execgrowstack(int count, int extra, const char* warning);
void zt_vek_execgrowstackdata(int count, int extra, const char* warning);
inline void zt_vek_execreservestack(int count, int extra, const char* warning)
{
    if (ptr_tvekcontainer.stackpos + count > ptr_tvekcontainer.stacksize) [[unlikely]]
        zt_vek_execgrowstack(count, extra, warning);
}
inline void zt_vek_execreservestackdata(int count, int extra, const char* warning)
{
    if (ptr_tvekcontainer.stackdatapos + count > ptr_tvekcontainer.stackdatasize) [[unlikely]]
        zt_vek_execgrowstackdata(count, extra, warning);
}
inline void zt_vek_execpushaddress(int address)
{
    zt_vek_execreservestack(1, 0, nullptr);
    ptr_tvekcontainer.stack[ptr_tvekcontainer.stackpos++] = address;
}
// Result registers $d0, $f0 and $a0 from an int, a float or a long/pointer value.
void zt_vek_execsetresultint(int value);
void zt_vek_execsetresultfloat(float value);
void zt_vek_execsetresultlong(int64_t value);
// One result register, k = 0 ($d0), 1 ($f0) or 2 ($a0), by the same rules.
constexpr int ZT_VEK_RESULTREGISTERS = 3;
void zt_vek_execsetresultregisterint(int k, int value);
void zt_vek_execsetresultregisterfloat(int k, float value);
void zt_vek_execsetresultregisterlong(int k, int64_t value);
