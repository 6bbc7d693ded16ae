#include "engine/script/zt_vek.hpp"

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/core/zt_console.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_stringarray.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/script/zt_vekclone.hpp"
#include "engine/script/zt_vekcompiler.hpp"
#include "engine/script/zt_vekexecfamily.hpp"
#include "engine/script/zt_vekoperand.hpp"
#include "engine/script/zt_vektools.hpp"

zt_tvekcontainer ptr_tvekcontainer;
zt_tvekthread ptr_tvekthread;

namespace {

constexpr const char kFile[] = "zt_vek.cpp";

// True while the running loop is the debugger loop; kept and restored by every run.
bool vek_debugloop = false;
// The growth of each stack is warned of once per run: a deep recursion grows them many times.
bool vek_stackwarned = false;
bool vek_stackdatawarned = false;

// A run starts and ends with no growth warned of; outside runs every growth is.
void forgetstackwarnings() { vek_stackwarned = vek_stackdatawarned = false; }

void printred(const char* text) { zt_winbox_printcolorconsol(text, ZT_VEK_ERRORCOLOR); }

void printlinenumber(int line)
{
    char text[ZT_STR_SIZE];
    char number[ZT_STR_SIZE];
    zt_str_copy(text, "Line:");
    zt_str_inttodec(number, line);
    zt_str_append(text, number);
    printred(text);
}

// The full diagnostic form: the message, the instruction's source line and the class name.
void printdiagnostic(const char* message, const zt_tvekinstruction* instruction, const zt_tvek* vekclass)
{
    printred(message);
    printlinenumber(instruction != nullptr ? instruction->linenumber : 0);
    printred(vekclass != nullptr ? vekclass->name : "");
}

// An error that stops a run: a host that names places is told its line first (which file the
// line belongs to is not known at run time).
void printerror(const char* message, const zt_tvekinstruction* instruction, const zt_tvek* vekclass)
{
    zt_vek_reportplace(
        {nullptr, instruction != nullptr ? instruction->linenumber : 0, zt_vek_plainwords(message), ZT_VEK_PLACEERROR});
    printdiagnostic(message, instruction, vekclass);
}

void* reallocate(void* block, int64_t size)
{
    return zt_mem_reallocdebug(block, static_cast<unsigned int>(size), kFile, __LINE__);
}

// New capacity: a quarter more plus extra, and never less than needed.
int grownsize(int capacity, int extra, int needed) { return std::max(capacity + capacity / 4 + extra, needed); }

void growreturnstack(int count, int extra)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    vek.stacksize = grownsize(vek.stacksize, extra, vek.stackpos + count);
    vek.stack = static_cast<int32_t*>(reallocate(vek.stack, int64_t{vek.stacksize} * int64_t{sizeof(int32_t)}));
}

void growdatastack(int count, int extra)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    vek.stackdatasize = grownsize(vek.stackdatasize, extra, vek.stackdatapos + count);
    vek.stackdata =
        static_cast<zt_tvekvalue*>(reallocate(vek.stackdata, int64_t{vek.stackdatasize} * ZT_VEK_VALUESIZE));
}

void setposition(zt_tvek* vekclass, int address)
{
    ptr_tvekthread.vekclass = vekclass;
    ptr_tvekthread.address = address;
    ptr_tvekthread.instruction = vekclass != nullptr ? &vekclass->instruction[address] : nullptr;
}

// The result registers survive the debugger's call.
int calldebugger()
{
    zt_tvekvalue* registers = ptr_tvekcontainer.variable;
    const zt_tvekslot d = registers[0].value, f = registers[1].value, a = registers[2].value;
    const int answer = zt_vektools_debugger(ptr_tvekthread.vekclass, ptr_tvekthread.address);
    registers = ptr_tvekcontainer.variable;
    registers[0].value = d;
    registers[1].value = f;
    registers[2].value = a;
    return answer;
}

// Applies a debugger answer; false when the run must end before the current instruction.
bool applyanswer(int answer, bool beforeinstruction)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    if (answer == ZT_VEK_DEBUGGERSTEPINTO)
        return true;
    if (answer == ZT_VEK_DEBUGGERSTEPOVER) {
        vek.debuggerstate = ZT_VEK_DEBUGTRACEOVER;
        vek.debuggermark = vek.stackpos;
    } else if (answer == ZT_VEK_DEBUGGERRUN) {
        vek.debuggerstate = ZT_VEK_DEBUGRUN;
    } else if (answer == ZT_VEK_DEBUGGERTERMINATE && beforeinstruction) {
        vek.debuggerstate = ZT_VEK_DEBUGRUN;
        return false;
    } else {
        vek.debuggerstate = ZT_VEK_DEBUGRUNTO;
        vek.debuggerclass = ptr_tvekthread.vekclass;
        vek.debuggermark = answer;
    }
    return true;
}

bool atruntomark()
{
    return ptr_tvekthread.vekclass == ptr_tvekcontainer.debuggerclass &&
           ptr_tvekthread.address == ptr_tvekcontainer.debuggermark;
}

// Debugger step before an instruction; false when the run ends here.
bool debuggerstep()
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    for (;;) {
        switch (vek.debuggerstate) {
        case ZT_VEK_DEBUGTRACEINTO: return applyanswer(calldebugger(), true);
        case ZT_VEK_DEBUGTRACEOVER:
            if (vek.stackpos > vek.debuggermark)
                return true;
            vek.debuggerstate = ZT_VEK_DEBUGTRACEINTO;
            return applyanswer(calldebugger(), true);
        case ZT_VEK_DEBUGRUNTO:
            if (!atruntomark())
                return true;
            vek.debuggerstate = ZT_VEK_DEBUGTRACEINTO;
            break;
        default: return true;
        }
    }
}

// Debugger step after a stopping instruction; true when the loop must go on (run-to mark hit).
bool stopstep()
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    switch (vek.debuggerstate) {
    case ZT_VEK_DEBUGTRACEINTO: applyanswer(calldebugger(), false); return false;
    case ZT_VEK_DEBUGTRACEOVER:
        if (vek.stackpos <= vek.debuggermark) {
            vek.debuggerstate = ZT_VEK_DEBUGTRACEINTO;
            applyanswer(calldebugger(), false);
        }
        return false;
    case ZT_VEK_DEBUGRUNTO:
        if (!atruntomark())
            return false;
        vek.debuggerstate = ZT_VEK_DEBUGTRACEINTO;
        return true;
    default: return false;
    }
}

int executeinstruction()
{
    ptr_tvekcontainer.nbexecutedinstruction++;
    zt_tvekinstruction* instruction = ptr_tvekthread.instruction;
    return instruction->execute(instruction);
}

// Keyword-table rows of the instructions the plain loop runs inline.
constexpr int kRowNop = 1;
constexpr int kRowGoto = 2;
constexpr int kRowMov = 20;
constexpr int kRowAdd = 27;
constexpr int kRowSub = 28;
constexpr int kRowMul = 29;
constexpr int kRowIfEqu = 36;
constexpr int kRowIfNotEqu = 37;
constexpr int kRowIfGreat = 38;
constexpr int kRowIfGreatEqu = 39;
constexpr int kRowIfLow = 40;
constexpr int kRowIfLowEqu = 41;

// The position of the plain loop, kept in locals while the instructions it runs inline go;
// the thread record and the counter are brought up to date before any handler runs.
struct zt_tvekrun
{
    zt_tvekinstruction* instruction;
    zt_tvekinstruction* first; // of the running class
    zt_tvekinstruction* last;
    uint32_t nbinstruction;
    uint32_t executed;
    // The last jump taken in this class (at first, a jump to 0): its target and where it led,
    // always a valid pair. A loop's jump back finds its target here: the test is a branch that
    // the processor predicts, so the next instruction is known without waiting for the loads of
    // the operand that names it.
    int lasttarget;
    zt_tvekinstruction* lastdestination;

    void load()
    {
        zt_tvek* vekclass = ptr_tvekthread.vekclass;
        instruction = ptr_tvekthread.instruction;
        first = vekclass->instruction;
        nbinstruction = static_cast<uint32_t>(vekclass->nbinstruction);
        last = first + vekclass->nbinstruction - 1;
        executed = ptr_tvekcontainer.nbexecutedinstruction;
        lasttarget = 0;
        lastdestination = first;
    }

    void store() const
    {
        ptr_tvekthread.address = static_cast<int>(instruction - first);
        ptr_tvekthread.instruction = instruction;
        ptr_tvekcontainer.nbexecutedinstruction = executed;
    }

    // The moves of the handlers' advance and jump, for a step that cannot fail: false when it
    // would, with the position unchanged. An instruction that writes checks its advance first.
    bool canadvance() const { return instruction != last; }

    bool advance()
    {
        if (!canadvance())
            return false;
        instruction++;
        return true;
    }

    bool jump(int target)
    {
        if (target == lasttarget) {
            instruction = lastdestination;
            return true;
        }
        if (static_cast<uint32_t>(target) >= nbinstruction)
            return false;
        instruction = first + target;
        lasttarget = target;
        lastdestination = instruction;
        return true;
    }
};

// The common forms of the hottest instructions, run inline: an instruction whose form or whose
// move is not common is left to its handler untouched, having written nothing.
template <class M>
bool quickcompute(zt_tvekrun& run)
{
    zt_tvekoperand* operand = run.instruction->operand;
    return run.canadvance() && zt_vekfamily::quickcompute<M>(&operand[0], &operand[1]) && run.advance();
}

bool quickmove(zt_tvekrun& run)
{
    zt_tvekoperand* operand = run.instruction->operand;
    return run.canadvance() && zt_vekfamily::quickmove(&operand[0], &operand[1]) && run.advance();
}

template <class C>
bool quickjump(zt_tvekrun& run)
{
    bool taken;
    int target;
    if (!zt_vekfamily::quickjump<C>(run.instruction->operand, &taken, &target))
        return false;
    return taken ? run.jump(target) : run.advance();
}

bool quickgoto(zt_tvekrun& run)
{
    int target;
    return zt_vek_execquickread(&run.instruction->operand[0], &target) && run.jump(target);
}

bool quickstep(zt_tvekrun& run)
{
    using namespace zt_vekfamily;
    switch (run.instruction->opcode) {
    case kRowNop: return run.advance();
    case kRowGoto: return quickgoto(run);
    case kRowMov: return quickmove(run);
    case kRowAdd: return quickcompute<addition>(run);
    case kRowSub: return quickcompute<subtraction>(run);
    case kRowMul: return quickcompute<multiplication>(run);
    case kRowIfEqu: return quickjump<equal>(run);
    case kRowIfNotEqu: return quickjump<notequal>(run);
    case kRowIfGreat: return quickjump<greater>(run);
    case kRowIfGreatEqu: return quickjump<greaterequal>(run);
    case kRowIfLow: return quickjump<lower>(run);
    case kRowIfLowEqu: return quickjump<lowerequal>(run);
    default: return false;
    }
}

// Every instruction counts once, whether it ran inline or through its handler. The loop is a
// function of its own aligned to a cache line, so that its speed does not depend on where the
// linker places the code around it.
[[gnu::noinline, gnu::aligned(64)]] void plainloop()
{
    zt_tvekrun run;
    run.load();
    for (;;) {
        run.executed++;
        if (quickstep(run))
            continue;
        run.store();
        if (run.instruction->execute(run.instruction) != 0)
            return;
        run.load();
    }
}

void debuggerloop()
{
    for (;;) {
        if (!debuggerstep())
            return;
        if (executeinstruction() == 0)
            continue;
        if (!stopstep())
            return;
    }
}

void restoreflag(int8_t kept)
{
    if (kept != 0)
        ptr_tvekcontainer.pluginargument = 1;
}

// End of the outermost run: scratch strings still held are an error and are freed.
int endoutermost(const zt_tvekinstruction* instruction, const zt_tvek* vekclass)
{
    zt_txarray*& strings = ptr_tvekthread.stringstack;
    if (strings == nullptr)
        return 0;
    const int left = zt_xarray_getnbcell(strings);
    if (left > 0)
        printerror("Error: zt_vek_execute() stringstack not empty", instruction, vekclass);
    zt_xarray_freedebug(strings, kFile, __LINE__);
    strings = nullptr;
    return left > 0 ? -1 : 0;
}

// Ends a run: drops its sentinel and puts the outer position back. The outer position is
// restored from what the run kept, so a broken return stack cannot move the outer run.
int endrun(zt_tvek* outer, int outeraddress, int8_t keptflag)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    const zt_tvekinstruction* instruction = ptr_tvekthread.instruction;
    const zt_tvek* ran = ptr_tvekthread.vekclass;
    int result = 0;
    if (vek.stackpos == 0) {
        printerror("Error: zt_vek_execute() stackdata empty", instruction, ran);
        result = -1;
    } else {
        vek.stackpos--;
        if (outer == nullptr) {
            result = endoutermost(instruction, ran);
        } else if (vek.stackpos == 0) {
            printerror("Error: zt_vek_execute() stackdata empty", instruction, ran);
            result = -1;
        } else {
            vek.stackpos--;
        }
    }
    setposition(outer, outeraddress);
    restoreflag(keptflag);
    return result;
}

void nestedoverflowwarning(const zt_tvek* started)
{
    if (zt_sys_getdebugmode() == 0 || std::exchange(vek_stackwarned, true))
        return;
    printred("Warning: zt_vek_execute() stack overflow");
    printlinenumber(ptr_tvekthread.instruction->linenumber);
    printred(started->name);
}

bool registersexist() { return ptr_tvekcontainer.nbvariable >= ZT_VEK_NBREGISTERVARIABLE; }

// The system module's progress hook: the label of the class runs with the text on its data stack.
void runprogress(zt_tvek* vekclass, int function, char* text)
{
    zt_vek_pushvoid(text);
    zt_vek_execute(vekclass, function, 0, nullptr, 0.0f);
}

// A failed assertion reaches the host as a report of no file.
void reportassertion(const char* what, bool fatal)
{
    zt_vek_reportplace({nullptr, 0, what, fatal ? ZT_VEK_PLACEFATAL : ZT_VEK_PLACEERROR});
}

} // namespace

const zt_tsysscripthooks zt_vek_syshooks = {runprogress, reportassertion};

void zt_vek_install()
{
    std::memset(&ptr_tvekcontainer, 0, sizeof(ptr_tvekcontainer));
    std::memset(&ptr_tvekthread, 0, sizeof(ptr_tvekthread));
    vek_debugloop = false;
}

void zt_vek_uninstall()
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    zt_mem_deallocdebug(vek.stack, kFile, __LINE__);
    zt_mem_deallocdebug(vek.stackdata, kFile, __LINE__);
    zt_mem_deallocdebug(vek.variable, kFile, __LINE__);
    if (vek.variablename != nullptr)
        zt_stringarray_free(vek.variablename);
    if (ptr_tvekthread.stringstack != nullptr)
        zt_xarray_freedebug(ptr_tvekthread.stringstack, kFile, __LINE__);
    zt_vek_install();
}

int zt_vek_addvariable(const char* name, int type)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    if (vek.variablename == nullptr)
        vek.variablename = zt_stringarray_new();
    const int index = vek.nbvariable;
    vek.variable = static_cast<zt_tvekvalue*>(reallocate(vek.variable, int64_t{index + 1} * ZT_VEK_VALUESIZE));
    vek.variable[index] = zt_tvekvalue{};
    vek.variable[index].type = type;
    zt_stringarray_insertstring(vek.variablename, name);
    vek.nbvariable = index + 1;
    return index;
}

void zt_vek_createregisters()
{
    if (ptr_tvekcontainer.nbvariable != 0)
        return;
    static const char* const prefix[3] = {"$d", "$f", "$a"};
    char name[ZT_STR_SIZE];
    char number[ZT_STR_SIZE];
    for (int n = 0; n < ZT_VEK_NBREGISTER; n++) {
        zt_str_inttodec(number, n);
        for (int type = ZT_VEK_TYPEINT; type <= ZT_VEK_TYPEPOINTER; type++) {
            zt_str_copy(name, prefix[type]);
            zt_str_append(name, number);
            zt_vek_addvariable(name, type);
        }
    }
}

void zt_vek_createstacks(int stacksize, int stackdatasize)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    if (stacksize > vek.stacksize) {
        vek.stack = static_cast<int32_t*>(reallocate(vek.stack, int64_t{stacksize} * int64_t{sizeof(int32_t)}));
        std::memset(vek.stack + vek.stacksize, 0, sizeof(int32_t) * static_cast<size_t>(stacksize - vek.stacksize));
        vek.stacksize = stacksize;
    }
    if (stackdatasize > vek.stackdatasize) {
        vek.stackdata =
            static_cast<zt_tvekvalue*>(reallocate(vek.stackdata, int64_t{stackdatasize} * ZT_VEK_VALUESIZE));
        for (int i = vek.stackdatasize; i < stackdatasize; i++)
            vek.stackdata[i] = zt_tvekvalue{};
        vek.stackdatasize = stackdatasize;
    }
}

int zt_vek_execute(zt_tvek* vekclass, int address, int d, void* a, float f)
{
    if (vekclass == nullptr || address < 0 || address >= vekclass->nbinstruction || !registersexist())
        return -1;
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    zt_tvek* outer = ptr_tvekthread.vekclass;
    const int outeraddress = ptr_tvekthread.address;
    if (outer == nullptr)
        forgetstackwarnings();
    zt_vek_execreservestackdata(1, 0, "Warning: zt_vek_pushexecute() stackdata overflow");
    if (outer != nullptr) {
        if (vek.stackpos >= vek.stacksize) {
            nestedoverflowwarning(vekclass);
            growreturnstack(1, 0);
        }
        zt_vek_execpushaddress(outeraddress);
    }
    const int8_t keptflag = vek.pluginargument;
    vek.pluginargument = 0;
    zt_vek_execpushaddress(ZT_VEK_STACKSENTINEL);
    setposition(vekclass, address);
    vek.variable[0].value.i = d;
    vek.variable[1].value.f = f;
    vek.variable[2].value.l = reinterpret_cast<int64_t>(a);
    const bool keptloop = vek_debugloop;
    vek_debugloop = zt_sys_getdebugmode() != 0;
    if (vek_debugloop)
        debuggerloop();
    else
        plainloop();
    vek_debugloop = keptloop;
    const int result = endrun(outer, outeraddress, keptflag);
    if (outer == nullptr)
        forgetstackwarnings();
    return result;
}

// Arguments: class, address, d, f, a (f before a, unlike zt_vek_execute), all read before the
// run moves the current instruction.
int zt_gvek_execute()
{
    auto* vekclass = zt_vek_requiredargument<zt_tvek>(0, kFile, __LINE__);
    if (vekclass == nullptr)
        return 0;
    const int address = zt_vek_argumentint(1);
    const int d = zt_vek_argumentint(2);
    const float f = zt_vek_argumentfloat(3);
    void* a = zt_vek_argumentvoid(4);
    return zt_vek_execute(vekclass, address, d, a, f);
}

zt_tvekcontainer* zt_vek_pluginargumentbegin()
{
    ptr_tvekcontainer.pluginargument = 1;
    return &ptr_tvekcontainer;
}

void zt_vek_pluginargumentend() { ptr_tvekcontainer.pluginargument = 0; }

int zt_vek_ispluginargument() { return ptr_tvekcontainer.pluginargument != 0 ? 1 : 0; }

void zt_vek_resetnbexecutedinstruction() { ptr_tvekcontainer.nbexecutedinstruction = 0; }

// The counter wraps at 2^32; its int view keeps the same bits.
int zt_vek_getnbexecutedinstruction() { return static_cast<int>(ptr_tvekcontainer.nbexecutedinstruction); }

int zt_vek_execendofcode() { return zt_vek_execfail("Error: zt_vek_execute() end of code reached"); }

int zt_vek_execinvalidjump(const char* keyword)
{
    char message[ZT_STR_SIZE];
    zt_str_copy(message, "Error: '");
    zt_str_append(message, keyword);
    zt_str_append(message, "' pointer to an invalid address");
    return zt_vek_execfail(message);
}

void zt_vek_execerror(const char* message)
{
    printdiagnostic(message, ptr_tvekthread.instruction, ptr_tvekthread.vekclass);
}

void zt_vek_execwarning(const char* message)
{
    if (zt_sys_getdebugmode() != 0)
        zt_vek_execerror(message);
}

void zt_vek_execstackwarning(const char* message)
{
    if (zt_sys_getdebugmode() == 0)
        return;
    printred(message);
    printlinenumber(0);
}

int zt_vek_execfail(const char* message)
{
    printerror(message, ptr_tvekthread.instruction, ptr_tvekthread.vekclass);
    ptr_tvekcontainer.debuggerstate = ZT_VEK_DEBUGTRACEINTO;
    return -1;
}

int zt_vek_isdebugrun() { return vek_debugloop ? 1 : 0; }

void zt_vek_execgrowstack(int count, int extra, const char* warning)
{
    if (warning != nullptr && !std::exchange(vek_stackwarned, true))
        zt_vek_execwarning(warning);
    growreturnstack(count, extra);
}

void zt_vek_execgrowstackdata(int count, int extra, const char* warning)
{
    if (warning != nullptr && !std::exchange(vek_stackdatawarned, true))
        zt_vek_execstackwarning(warning);
    growdatastack(count, extra);
}

// Register k of $d0, $f0 and $a0 (0, 1, 2), each set from a value by its type's rule.
void zt_vek_execsetresultregisterint(int k, int value)
{
    zt_tvekvalue& result = ptr_tvekcontainer.variable[k];
    switch (k) {
    case 0: result.value.i = value; break;
    case 1: result.value.f = zt_vek_inttofloat(value); break;
    default: result.value.l = zt_vek_inttolong(value); break;
    }
}

void zt_vek_execsetresultregisterfloat(int k, float value)
{
    zt_tvekvalue& result = ptr_tvekcontainer.variable[k];
    switch (k) {
    case 0: result.value.i = zt_vek_floattoint(value); break;
    case 1: result.value.f = value; break;
    default: result.value.l = zt_vek_floattolong(value); break;
    }
}

void zt_vek_execsetresultregisterlong(int k, int64_t value)
{
    zt_tvekvalue& result = ptr_tvekcontainer.variable[k];
    switch (k) {
    case 0: result.value.i = zt_vek_longtoint(value); break;
    case 1: result.value.f = zt_vek_longtofloat(value); break;
    default: result.value.l = value; break;
    }
}

void zt_vek_execsetresultint(int value)
{
    for (int k = 0; k < ZT_VEK_RESULTREGISTERS; k++)
        zt_vek_execsetresultregisterint(k, value);
}

void zt_vek_execsetresultfloat(float value)
{
    for (int k = 0; k < ZT_VEK_RESULTREGISTERS; k++)
        zt_vek_execsetresultregisterfloat(k, value);
}

void zt_vek_execsetresultlong(int64_t value)
{
    for (int k = 0; k < ZT_VEK_RESULTREGISTERS; k++)
        zt_vek_execsetresultregisterlong(k, value);
}
