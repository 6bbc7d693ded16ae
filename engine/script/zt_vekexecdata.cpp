/*
 * Runs the data instructions of the script machine: moves, register and data-stack traffic,
 * scratch strings, arithmetic and bit operations. A handler takes one instruction, reads and
 * writes its operands through the getters and setters for int, float and pointer, and ends with
 * zt_vek_execadvance or with the result of a failure. In the arithmetic and the moves the
 * destination's type decides how the source is read, and a quick path is tried before the general
 * one. Data-stack entries carry their own type, so they are converted only when they are stored
 * into an operand. The handlers share the variables, the data stack and its position in
 * ptr_tvekcontainer.
 */
#include "engine/script/zt_vekexecdata.hpp"

#include <cmath>
#include <cstdint>

#include "engine/core/zt_xarray.hpp"
#include "engine/core/zt_driver.hpp"
#include "engine/script/zt_vek.hpp"
#include "engine/script/zt_vekexecfamily.hpp"
#include "engine/script/zt_vekoperand.hpp"

using namespace zt_vekfamily;

namespace {

constexpr const char kFile[] = "zt_vekexecdata.cpp";

zt_tvekoperand* op(zt_tvekinstruction* instruction, int index) { return &instruction->operand[index]; }

zt_tvekvalue* stackentry(int indexfromtop)
{
    // Index 0 is the entry pushed last. With 5 entries on the stack, index 0 is cell 4 and index 4
    // is cell 0; the caller must have checked the range.
    return &ptr_tvekcontainer.stackdata[ptr_tvekcontainer.stackdatapos - 1 - indexfromtop];
}

// Stores a data-stack entry into an operand with the setter of the entry's type.
void storeentry(zt_tvekoperand* target, const zt_tvekvalue& entry)
{
    // The entry's type chooses the setter, and an entry of another type stores nothing.
    switch (entry.type) {
    case ZT_VEK_TYPEINT: zt_vek_execsetparamint(target, entry.value.i); break;
    case ZT_VEK_TYPEFLOAT: zt_vek_execsetparamfloat(target, entry.value.f); break;
    case ZT_VEK_TYPEPOINTER: zt_vek_execsetparamlong(target, entry.value.l); break;
    default: break;
    }
}

// "pop" and "get" drop the entry when their destination is an integer literal.
void storeunlessliteral(zt_tvekoperand* target, const zt_tvekvalue& entry)
{
    // An integer literal has no place to write to, so an instruction such as pop with a plain
    // number just discards the entry.
    if (target->kind != ZT_VEK_KINDINT)
        storeentry(target, entry);
}

// The register triple of number n: variables 3n, 3n+1 and 3n+2.
zt_tvekvalue* registertriple(int n) { return &ptr_tvekcontainer.variable[3 * n]; }

// The cast turns a negative number into a very large one, so a single comparison covers both ends:
// -1 becomes 4294967295 and fails.
bool validregister(int n) { return static_cast<unsigned int>(n) < static_cast<unsigned int>(ZT_VEK_NBREGISTER); }

// A bad register number stops at the same instruction: under the debugger the user meets it
// again before it runs; a plain run ends, as nothing would ever move it on.
int badregister(const char* message)
{
    zt_vek_execfail(message);
    return zt_vek_isdebugrun() ? 0 : -1;
}

// A register as an operand, so that popped entries convert as any variable does.
zt_tvekoperand registeroperand(int variable)
{
    // The operand points at the variable's own value cell, so storing through it changes the
    // register itself and not a copy.
    zt_tvekoperand r{};
    r.kind = variable;
    r.ivalue = ptr_tvekcontainer.variable[variable].type;
    r.pvalue = &ptr_tvekcontainer.variable[variable].value;
    return r;
}

// Applies the member to op0 and source (op1, or op0 itself for the one-operand members), for
// operands of any form.
template <class M>
[[gnu::noinline]] int computeany(zt_tvekinstruction* instruction, zt_tvekoperand* source)
{
    zt_tvekoperand* destination = op(instruction, 0);
    switch (zt_vek_execgetparamtype(destination)) {
    case ZT_VEK_TYPEINT:
        zt_vek_execsetparamint(destination,
                               M::integer(zt_vek_execgetparamint(destination), zt_vek_execgetparamint(source)));
        break;
    case ZT_VEK_TYPEFLOAT:
        // A member without a real form works on a float destination through the int getters and
        // the int setter, so fractions play no part in its result.
        if constexpr (hasrealform<M>)
            zt_vek_execsetparamfloat(destination,
                                     M::real(zt_vek_execgetparamfloat(destination), zt_vek_execgetparamfloat(source)));
        else
            zt_vek_execsetparamint(destination,
                                   M::integer(zt_vek_execgetparamint(destination), zt_vek_execgetparamint(source)));
        break;
    case ZT_VEK_TYPEPOINTER:
        zt_vek_execsetparamlong(destination,
                                M::integer(zt_vek_execgetparamlong(destination), zt_vek_execgetparamlong(source)));
        break;
    default: break;
    }
    return zt_vek_execadvance();
}

template <class M>
int compute(zt_tvekinstruction* instruction, zt_tvekoperand* source)
{
    // A false answer sends the same operands to computeany, which reads op0 again. The quick path
    // must therefore not have changed op0 when it declines.
    if (quickcompute<M>(op(instruction, 0), source))
        return zt_vek_execadvance();
    return computeany<M>(instruction, source);
}

template <class M>
int binary(zt_tvekinstruction* instruction)
{
    // op0 is the left operand and also receives the result, so its old value is gone afterwards.
    return compute<M>(instruction, op(instruction, 1));
}

template <class M>
int unary(zt_tvekinstruction* instruction)
{
    // The single operand is passed as both sides, which lets one-operand members share compute.
    // Both values are read before the result is written.
    return compute<M>(instruction, op(instruction, 0));
}

// "mov" for operands of any form: the destination's type decides the conversion.
[[gnu::noinline]] int moveany(zt_tvekoperand* destination, zt_tvekoperand* source)
{
    switch (zt_vek_execgetparamtype(destination)) {
    case ZT_VEK_TYPEINT: zt_vek_execsetparamint(destination, zt_vek_execgetparamint(source)); break;
    case ZT_VEK_TYPEFLOAT: zt_vek_execsetparamfloat(destination, zt_vek_execgetparamfloat(source)); break;
    case ZT_VEK_TYPEPOINTER: zt_vek_execsetparamlong(destination, zt_vek_execgetparamlong(source)); break;
    default: break;
    }
    return zt_vek_execadvance();
}

} // namespace

int zt_vek_execpushreg(zt_tvekinstruction* instruction)
{
    // Room for all three entries is requested at once, before the first of them is written.
    zt_vek_execreservestackdata(3, 3, "Warning: 'pushreg' stackdata overflow");
    const int n = zt_vek_execgetparamint(op(instruction, 0));
    if (!validregister(n))
        return badregister("Error: 'pushreg' register index not valid");
    const zt_tvekvalue* triple = registertriple(n);
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    // The type number is also the offset in the triple, so the type constants must run in the
    // order int, float, pointer. Register 2 pushes variables 6, 7 and 8, and the pointer entry
    // ends on top.
    for (int type = ZT_VEK_TYPEINT; type <= ZT_VEK_TYPEPOINTER; type++) {
        zt_tvekvalue& entry = vek.stackdata[vek.stackdatapos++];
        entry.type = type;
        entry.value = triple[type].value;
    }
    return zt_vek_execadvance();
}

int zt_vek_execpopreg(zt_tvekinstruction* instruction)
{
    // The entry count and the register number are both checked before anything is popped, so a
    // failure leaves the stack as it was.
    if (ptr_tvekcontainer.stackdatapos < 3)
        return zt_vek_execfail("Error: 'popreg' stackdata empty");
    const int n = zt_vek_execgetparamint(op(instruction, 0));
    if (!validregister(n))
        return badregister("Error: 'popreg' register index not valid");
    // Runs from pointer down to int, the reverse of pushreg, so that each value returns to the
    // variable it came from.
    for (int type = ZT_VEK_TYPEPOINTER; type >= ZT_VEK_TYPEINT; type--) {
        // Storing goes through an operand because the entries need not come from pushreg; an int
        // entry on top, for example, is stored into the pointer variable by the int setter.
        zt_tvekoperand target = registeroperand(3 * n + type);
        storeentry(&target, ptr_tvekcontainer.stackdata[--ptr_tvekcontainer.stackdatapos]);
    }
    return zt_vek_execadvance();
}

int zt_vek_execsetreg(zt_tvekinstruction* instruction)
{
    const int n = zt_vek_execgetparamint(op(instruction, 0));
    if (!validregister(n))
        return badregister("Error: 'setreg' register index not valid");
    zt_tvekoperand* source = op(instruction, 1);
    zt_tvekvalue* triple = registertriple(n);
    // One source fills all three variables, each read with the getter of its own type, so the
    // register can afterwards be used in any of the three forms.
    triple[ZT_VEK_TYPEINT].value.i = zt_vek_execgetparamint(source);
    triple[ZT_VEK_TYPEFLOAT].value.f = zt_vek_execgetparamfloat(source);
    triple[ZT_VEK_TYPEPOINTER].value.l = zt_vek_execgetparamlong(source);
    return zt_vek_execadvance();
}

int zt_vek_execgetstackpointer(zt_tvekinstruction* instruction)
{
    // The position is the number of entries on the stack, and also the index of the next free
    // cell.
    zt_vek_execsetparamint(op(instruction, 0), ptr_tvekcontainer.stackdatapos);
    return zt_vek_execadvance();
}

int zt_vek_execpush(zt_tvekinstruction* instruction)
{
    // The room must be there before the address of the free cell is formed below.
    zt_vek_execreservestackdata(1, 0, "Warning: 'push' stackdata overflow");
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    zt_vek_execputstack(&vek.stackdata[vek.stackdatapos], op(instruction, 0));
    vek.stackdatapos++;
    return zt_vek_execadvance();
}

int zt_vek_execpop(zt_tvekinstruction* instruction)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    if (vek.stackdatapos == 0)
        return zt_vek_execfail("Error: 'pop' stackdata empty");
    // The position is lowered first; the entry stays readable in its cell because nothing is
    // pushed before it has been stored.
    vek.stackdatapos--;
    storeunlessliteral(op(instruction, 0), vek.stackdata[vek.stackdatapos]);
    return zt_vek_execadvance();
}

int zt_vek_execget(zt_tvekinstruction* instruction)
{
    // The index counts from the top, from 0 to one less than the number of entries. An empty stack
    // therefore fails for any index. The entry stays on the stack.
    const int i = zt_vek_execgetparamint(op(instruction, 1));
    if (i < 0 || i >= ptr_tvekcontainer.stackdatapos)
        return zt_vek_execfail("Error: 'get' index out of range");
    storeunlessliteral(op(instruction, 0), *stackentry(i));
    return zt_vek_execadvance();
}

int zt_vek_execput(zt_tvekinstruction* instruction)
{
    const int i = zt_vek_execgetparamint(op(instruction, 1));
    if (i < 0 || i >= ptr_tvekcontainer.stackdatapos)
        return zt_vek_execfail("Error: 'put' index out of range");
    // Replaces the entry in place, so the height of the stack does not change.
    zt_vek_execputstack(stackentry(i), op(instruction, 0));
    return zt_vek_execadvance();
}

// Scratch buffers are handed out zero-filled.
int zt_vek_execpushstring(zt_tvekinstruction* instruction)
{
    // Taken by reference, so that the list made on first use stays in the thread's state for later
    // instructions.
    zt_txarray*& strings = ptr_tvekthread.stringstack;
    if (strings == nullptr)
        strings = zt_xarray_newfreelistdebug(ZT_VEK_STRINGSIZE, kFile, __LINE__);
    // New buffers go in as the first cell and popstring deletes cell 0, which makes the list a
    // stack: the buffer handed out last is released first.
    zt_vek_execsetparamvoid(op(instruction, 0), zt_xarray_insertcellfirstdebug(strings, kFile, __LINE__));
    return zt_vek_execadvance();
}

int zt_vek_execpopstring(zt_tvekinstruction*)
{
    zt_txarray* strings = ptr_tvekthread.stringstack;
    // Unlike pop, an empty list is no error and the instruction simply advances. After a deletion,
    // the address that pushstring stored must no longer be used.
    if (strings != nullptr && zt_xarray_getnbcell(strings) > 0)
        zt_xarray_deletecelldebug(strings, 0, kFile, __LINE__);
    return zt_vek_execadvance();
}

int zt_vek_execmov(zt_tvekinstruction* instruction)
{
    zt_tvekoperand* destination = op(instruction, 0);
    zt_tvekoperand* source = op(instruction, 1);
    // The quick path has to leave the destination alone when it declines, as moveany then does the
    // whole move.
    if (quickmove(destination, source))
        return zt_vek_execadvance();
    return moveany(destination, source);
}

int zt_vek_execxchg(zt_tvekinstruction* instruction)
{
    zt_tvekoperand* a = op(instruction, 0);
    zt_tvekoperand* b = op(instruction, 1);
    // The type of the first operand decides for both directions. If a is an int and b a float
    // holding 2.5, the fraction is lost on the way to a. Both values are read before either is
    // written, so neither is overwritten too soon.
    switch (zt_vek_execgetparamtype(a)) {
    case ZT_VEK_TYPEINT: {
        const int va = zt_vek_execgetparamint(a), vb = zt_vek_execgetparamint(b);
        zt_vek_execsetparamint(a, vb);
        zt_vek_execsetparamint(b, va);
        break;
    }
    case ZT_VEK_TYPEFLOAT: {
        const float va = zt_vek_execgetparamfloat(a), vb = zt_vek_execgetparamfloat(b);
        zt_vek_execsetparamfloat(a, vb);
        zt_vek_execsetparamfloat(b, va);
        break;
    }
    case ZT_VEK_TYPEPOINTER: {
        const int64_t va = zt_vek_execgetparamlong(a), vb = zt_vek_execgetparamlong(b);
        zt_vek_execsetparamlong(a, vb);
        zt_vek_execsetparamlong(b, va);
        break;
    }
    default: break;
    }
    return zt_vek_execadvance();
}

// The handlers from here to sar differ only in their member class; not and neg take one operand,
// the others combine op0 with op1.
int zt_vek_execnot(zt_tvekinstruction* instruction) { return unary<complement>(instruction); }
int zt_vek_execor(zt_tvekinstruction* instruction) { return binary<bitwiseor>(instruction); }
int zt_vek_execand(zt_tvekinstruction* instruction) { return binary<bitwiseand>(instruction); }
int zt_vek_execxor(zt_tvekinstruction* instruction) { return binary<bitwisexor>(instruction); }
int zt_vek_execneg(zt_tvekinstruction* instruction) { return unary<negation>(instruction); }
int zt_vek_execadd(zt_tvekinstruction* instruction) { return binary<addition>(instruction); }
int zt_vek_execsub(zt_tvekinstruction* instruction) { return binary<subtraction>(instruction); }
int zt_vek_execmul(zt_tvekinstruction* instruction) { return binary<multiplication>(instruction); }
int zt_vek_execdiv(zt_tvekinstruction* instruction) { return binary<division>(instruction); }
int zt_vek_execmod(zt_tvekinstruction* instruction) { return binary<modulo>(instruction); }
int zt_vek_execsal(zt_tvekinstruction* instruction) { return binary<shiftleft>(instruction); }
int zt_vek_execsar(zt_tvekinstruction* instruction) { return binary<shiftright>(instruction); }

// Reads only op1 and writes op0, in op0's type.
int zt_vek_execabs(zt_tvekinstruction* instruction)
{
    zt_tvekoperand* destination = op(instruction, 0);
    zt_tvekoperand* source = op(instruction, 1);
    switch (zt_vek_execgetparamtype(destination)) {
    case ZT_VEK_TYPEINT: {
        const int v = zt_vek_execgetparamint(source);
        // A plain minus would overflow for -2147483648, which has no positive counterpart in an
        // int, so the negation goes through wrapneg. The pointer case does the same for 64 bits.
        zt_vek_execsetparamint(destination, v < 0 ? wrapneg(v) : v);
        break;
    }
    case ZT_VEK_TYPEFLOAT: {
        const float v = zt_vek_execgetparamfloat(source);
        // A NaN fails the comparison and takes the second branch, where it remains a NaN.
        zt_vek_execsetparamfloat(destination, v >= 0.0f ? v : -v);
        break;
    }
    case ZT_VEK_TYPEPOINTER: {
        const int64_t v = zt_vek_execgetparamlong(source);
        zt_vek_execsetparamlong(destination, v < 0 ? wrapneg(v) : v);
        break;
    }
    default: break;
    }
    return zt_vek_execadvance();
}

namespace {
// One function for the whole program, set from the start, so zt_vek_sqrt can be called before any
// replacement is installed.
float (*g_sqrt)(float) = zt_driver_sqrt;
} // namespace

// The pointer is stored unchecked and later called without a test, so root must not be null.
void zt_vek_setsqrt(float (*root)(float)) { g_sqrt = root; }
float zt_vek_sqrt(float x) { return g_sqrt(x); }

// Always computed in float and written with the float setter; no root of 0 or below. The root is
// the platform's, through the 3D pipeline, so that a platform may replace it.
int zt_vek_execsqrt(zt_tvekinstruction* instruction)
{
    zt_tvekoperand* destination = op(instruction, 0);
    const float f = zt_vek_execgetparamfloat(destination);
    // A NaN also fails f > 0, so it is tested separately and handed on to the root function
    // instead of becoming 0. Thus 4 gives 2, -4 gives 0 without a call, and NaN is left to the
    // platform.
    const float root = (!(f > 0.0f) && !std::isnan(f)) ? 0.0f : zt_vek_sqrt(f);
    zt_vek_execsetparamfloat(destination, root);
    return zt_vek_execadvance();
}
