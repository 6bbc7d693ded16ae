#include "engine/script/zt_vekexecflow.hpp"

#include <cstdint>

#include "engine/script/zt_vek.hpp"
#include "engine/script/zt_vekexecfamily.hpp"
#include "engine/script/zt_vekoperand.hpp"

using namespace zt_vekfamily;

namespace {

zt_tvekoperand* op(zt_tvekinstruction* instruction, int index) { return &instruction->operand[index]; }

bool inside(const zt_tvek* vekclass, int address) { return address >= 0 && address < vekclass->nbinstruction; }

void setresult(zt_tvekoperand* value)
{
    switch (zt_vek_execgetparamtype(value)) {
    case ZT_VEK_TYPEINT: zt_vek_execsetresultint(zt_vek_execgetparamint(value)); break;
    case ZT_VEK_TYPEFLOAT: zt_vek_execsetresultfloat(zt_vek_execgetparamfloat(value)); break;
    case ZT_VEK_TYPEPOINTER: zt_vek_execsetresultlong(zt_vek_execgetparamlong(value)); break;
    default: break;
    }
}

// The return step: the run stops on an empty stack or at its own sentinel; otherwise "ret" and
// "return" jump to the popped address and "end" drops it and stops.
int returnstep(bool isend, const char* keyword)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    if (vek.stackpos == 0 || vek.stack[vek.stackpos - 1] == ZT_VEK_STACKSENTINEL)
        return -1;
    const int address = vek.stack[--vek.stackpos];
    return isend ? -1 : zt_vek_execjump(address, keyword);
}

// Calls grow the data stack as soon as its depth plus their operand count n reaches the
// capacity (one entry more than the arguments need), by a quarter plus n entries.
void reservearguments(int n, const char* warning) { zt_vek_execreservestackdata(n + 1, n, warning); }

// Fills data-stack entries from operands first to nboperand - 1, the last one on top.
void pusharguments(zt_tvekinstruction* instruction, int first)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    for (int i = first; i < instruction->nboperand; i++)
        zt_vek_execputstack(&vek.stackdata[vek.stackdatapos++], op(instruction, i));
}

// After a call: the calling class is current again at the address it pushed, and the run goes
// on after the calling instruction.
int resume(zt_tvek* caller, int calleraddress, const char* keyword)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    const int address = vek.stackpos > 0 ? vek.stack[--vek.stackpos] : calleraddress;
    ptr_tvekthread.vekclass = caller;
    const int jumped = zt_vek_execjump(address, keyword);
    return jumped != 0 ? jumped : zt_vek_execadvance();
}

// By the type of a; an operand of another type never jumps.
template <class C>
bool holds(zt_tvekoperand* a, zt_tvekoperand* b)
{
    switch (zt_vek_execgetparamtype(a)) {
    case ZT_VEK_TYPEINT: return C::test(zt_vek_execgetparamint(a), zt_vek_execgetparamint(b));
    case ZT_VEK_TYPEFLOAT:
        if constexpr (C::viaint)
            return C::test(zt_vek_execgetparamint(a), zt_vek_execgetparamint(b));
        else
            return C::test(zt_vek_execgetparamfloat(a), zt_vek_execgetparamfloat(b));
    case ZT_VEK_TYPEPOINTER: return C::test(zt_vek_execgetparamlong(a), zt_vek_execgetparamlong(b));
    default: return false;
    }
}

// Operands of any form: the general test, then the jump or the advance.
template <class C>
[[gnu::noinline]] int conditionaljumpany(zt_tvekinstruction* instruction, const char* keyword)
{
    if (holds<C>(op(instruction, 0), op(instruction, 1)))
        return zt_vek_execjump(zt_vek_execgetparamint(op(instruction, 2)), keyword);
    return zt_vek_execadvance();
}

// Reading the target before the test changes nothing: reading an operand has no effect.
template <class C>
int conditionaljump(zt_tvekinstruction* instruction, const char* keyword)
{
    bool taken;
    int target;
    if (!quickjump<C>(instruction->operand, &taken, &target))
        return conditionaljumpany<C>(instruction, keyword);
    return taken ? zt_vek_execjump(target, keyword) : zt_vek_execadvance();
}

// A native of the pointer kind returns a long or a pointer; each is called through its own type.
int64_t pointerresult(const zt_tvekoperand* function)
{
    if (function->longfunction != nullptr)
        return function->longfunction();
    return reinterpret_cast<int64_t>(reinterpret_cast<zt_vek_voidfunction>(function->pvalue)());
}

} // namespace

int zt_vek_execnop(zt_tvekinstruction*) { return zt_vek_execadvance(); }

int zt_vek_execgoto(zt_tvekinstruction* instruction)
{
    return zt_vek_execjump(zt_vek_execgetparamint(op(instruction, 0)), "goto");
}

int zt_vek_execbreakpoint(zt_tvekinstruction*)
{
    ptr_tvekcontainer.debuggerstate = ZT_VEK_DEBUGTRACEINTO;
    return zt_vek_execadvance();
}

int zt_vek_execgosub(zt_tvekinstruction* instruction)
{
    zt_vek_execreservestack(1, 0, "Warning: 'gosub' stack overflow");
    const int target = zt_vek_execgetparamint(op(instruction, 0));
    if (!inside(ptr_tvekthread.vekclass, target))
        return zt_vek_execjump(target, "gosub");
    zt_vek_execpushaddress(ptr_tvekthread.address + 1);
    return zt_vek_execjump(target, "gosub");
}

int zt_vek_execret(zt_tvekinstruction*) { return returnstep(false, "ret"); }

int zt_vek_execreturn(zt_tvekinstruction* instruction)
{
    setresult(op(instruction, 0));
    return returnstep(false, "return");
}

int zt_vek_execend(zt_tvekinstruction* instruction)
{
    setresult(op(instruction, 0));
    return returnstep(true, "end");
}

int zt_vek_execcallfunction(zt_tvekinstruction* instruction)
{
    const int n = instruction->nboperand;
    zt_vek_execreservestack(1, 0, "Warning: 'callfunction' stack overflow");
    reservearguments(n, "Warning: callfunction() stackdata overflow");
    pusharguments(instruction, 1);
    const int target = zt_vek_execgetparamint(op(instruction, 0));
    if (!inside(ptr_tvekthread.vekclass, target))
        return zt_vek_execjump(target, "callfunction");
    zt_vek_execpushaddress(ptr_tvekthread.address + 1);
    return zt_vek_execjump(target, "callfunction");
}

int zt_vek_execcallvekfunction(zt_tvekinstruction* instruction)
{
    zt_tvek* callee = static_cast<zt_tvek*>(zt_vek_execgetparamvoid(op(instruction, 0)));
    if (callee == nullptr)
        return zt_vek_execadvance();
    const int label = zt_vek_execgetparamint(op(instruction, 1));
    if (!inside(callee, label))
        return zt_vek_execfail("Error: 'callvekfunction' pointer to an invalid address");
    const int n = instruction->nboperand;
    zt_tvek* caller = ptr_tvekthread.vekclass;
    const int calleraddress = ptr_tvekthread.address;
    zt_vek_execreservestack(1, 0, "Warning: 'callvekfunction' stack overflow");
    reservearguments(n, "Warning: callvekfunction() stackdata overflow");
    zt_vek_execpushaddress(calleraddress);
    pusharguments(instruction, 2);
    zt_vek_execute(callee, label, 0, nullptr, 0.0f);
    return resume(caller, calleraddress, "callvekfunction");
}

int zt_vek_execcallcfunction(zt_tvekinstruction* instruction)
{
    zt_tvekoperand* function = op(instruction, 0);
    if (function->pvalue == nullptr)
        return zt_vek_execadvance();
    zt_vek_execreservestack(1, 0, "Warning: 'callcfunction' stack overflow");
    zt_tvek* caller = ptr_tvekthread.vekclass;
    const int calleraddress = ptr_tvekthread.address;
    zt_vek_execpushaddress(calleraddress);
    switch (function->ivalue) {
    case ZT_VEK_TYPEINT: zt_vek_execsetresultint(reinterpret_cast<zt_vek_intfunction>(function->pvalue)()); break;
    case ZT_VEK_TYPEFLOAT: zt_vek_execsetresultfloat(reinterpret_cast<zt_vek_floatfunction>(function->pvalue)()); break;
    case ZT_VEK_TYPEPOINTER: zt_vek_execsetresultlong(pointerresult(function)); break;
    default: break;
    }
    return resume(caller, calleraddress, "callcfunction");
}

int zt_vek_execifequ(zt_tvekinstruction* i) { return conditionaljump<equal>(i, "ifequ"); }
int zt_vek_execifnotequ(zt_tvekinstruction* i) { return conditionaljump<notequal>(i, "ifnotequ"); }
int zt_vek_execifgreat(zt_tvekinstruction* i) { return conditionaljump<greater>(i, "ifgreat"); }
int zt_vek_execifgreatequ(zt_tvekinstruction* i) { return conditionaljump<greaterequal>(i, "ifgreatequ"); }
int zt_vek_execiflow(zt_tvekinstruction* i) { return conditionaljump<lower>(i, "iflow"); }
int zt_vek_execiflowequ(zt_tvekinstruction* i) { return conditionaljump<lowerequal>(i, "iflowequ"); }
int zt_vek_execifor(zt_tvekinstruction* i) { return conditionaljump<anyor>(i, "ifor"); }
int zt_vek_execifnotor(zt_tvekinstruction* i) { return conditionaljump<noneor>(i, "ifnotor"); }
int zt_vek_execifand(zt_tvekinstruction* i) { return conditionaljump<anyand>(i, "ifand"); }
int zt_vek_execifnotand(zt_tvekinstruction* i) { return conditionaljump<noneand>(i, "ifnotand"); }
int zt_vek_execifxor(zt_tvekinstruction* i) { return conditionaljump<anyxor>(i, "ifxor"); }
int zt_vek_execifnotxor(zt_tvekinstruction* i) { return conditionaljump<nonexor>(i, "ifnotxor"); }
