// The members of the two instruction families that compute on values of any type, and the
// common forms of their instructions read inline. The arithmetic and logic family (zt_vekexecdata)
// and the conditional jump family (zt_vekexecflow) build their handlers on them; the plain run
// loop takes the common forms of its hottest instructions from here without calling a handler.
//
// A common form is an int or float variable for the first operand (not naming a member) and a
// constant or a variable of the same type for the second. The quick forms answer false, having
// written nothing, for every other form, which the handler takes.
#pragma once
#include <limits>
#include <type_traits>

#include "engine/script/zt_vekoperand.hpp"

namespace zt_vekfamily {

// Integer arithmetic wraps in two's complement; computed in unsigned to stay defined.
template <class T>
using U = std::make_unsigned_t<T>;

template <class T>
T wrapneg(T a)
{
    return static_cast<T>(U<T>{0} - static_cast<U<T>>(a));
}

// The members of the arithmetic family: integer, the form for ints and longs; real, the float
// form, which a member without one computes on the int values ("via int"). The one-operand
// members ignore their second value.
struct complement
{
    template <class T>
    static T integer(T a, T)
    {
        return static_cast<T>(~a);
    }
};

struct bitwiseor
{
    template <class T>
    static T integer(T a, T b)
    {
        return static_cast<T>(a | b);
    }
};

struct bitwiseand
{
    template <class T>
    static T integer(T a, T b)
    {
        return static_cast<T>(a & b);
    }
};

struct bitwisexor
{
    template <class T>
    static T integer(T a, T b)
    {
        return static_cast<T>(a ^ b);
    }
};

struct negation
{
    template <class T>
    static T integer(T a, T)
    {
        return wrapneg(a);
    }
    static float real(float a, float) { return -a; }
};

struct addition
{
    template <class T>
    static T integer(T a, T b)
    {
        return static_cast<T>(static_cast<U<T>>(a) + static_cast<U<T>>(b));
    }
    static float real(float a, float b) { return a + b; }
};

struct subtraction
{
    template <class T>
    static T integer(T a, T b)
    {
        return static_cast<T>(static_cast<U<T>>(a) - static_cast<U<T>>(b));
    }
    static float real(float a, float b) { return a - b; }
};

struct multiplication
{
    template <class T>
    static T integer(T a, T b)
    {
        return static_cast<T>(static_cast<U<T>>(a) * static_cast<U<T>>(b));
    }
    static float real(float a, float b) { return a * b; }
};

struct division
{
    template <class T>
    static T integer(T a, T b)
    {
        if (b == 0)
            return 0;
        if (b == -1)
            return wrapneg(a);
        return static_cast<T>(a / b);
    }
    static float real(float a, float b) { return b == 0.0f ? 0.0f : a / b; }
};

struct modulo
{
    template <class T>
    static T integer(T a, T b)
    {
        if (b == 0 || b == -1)
            return 0;
        return static_cast<T>(a % b);
    }
};

// Shift counts use the low 6 bits; ints shifted by 32 or more give 0 (left) or the sign.
struct shiftleft
{
    template <class T>
    static T integer(T a, T b)
    {
        const int count = static_cast<int>(b & 63);
        if (count >= std::numeric_limits<U<T>>::digits)
            return 0;
        return static_cast<T>(static_cast<U<T>>(a) << count);
    }
};

struct shiftright
{
    template <class T>
    static T integer(T a, T b)
    {
        const int count = static_cast<int>(b & 63);
        if (count >= std::numeric_limits<U<T>>::digits)
            return a < 0 ? -1 : 0;
        return static_cast<T>(a >> count);
    }
};

template <class M>
constexpr bool hasrealform = requires
{
    M::real(0.0f, 0.0f);
};

// The common form of an arithmetic member: destination = member(destination, source).
template <class M>
bool quickcompute(zt_tvekoperand* destination, zt_tvekoperand* source)
{
    if (zt_tvekslot* slot = zt_vek_execplainslot(destination, ZT_VEK_TYPEINT)) {
        int value;
        if (!zt_vek_execquickread(source, &value))
            return false;
        slot->i = M::integer(slot->i, value);
        return true;
    }
    if constexpr (hasrealform<M>) {
        zt_tvekslot* real = zt_vek_execplainslot(destination, ZT_VEK_TYPEFLOAT);
        float value;
        if (real == nullptr || !zt_vek_execquickread(source, &value))
            return false;
        real->f = M::real(real->f, value);
        return true;
    }
    return false;
}

// The common form of "mov".
inline bool quickmove(zt_tvekoperand* destination, zt_tvekoperand* source)
{
    if (zt_tvekslot* slot = zt_vek_execplainslot(destination, ZT_VEK_TYPEINT))
        return zt_vek_execquickread(source, &slot->i);
    zt_tvekslot* real = zt_vek_execplainslot(destination, ZT_VEK_TYPEFLOAT);
    return real != nullptr && zt_vek_execquickread(source, &real->f);
}

// The members of the conditional jump family: test, for ints, longs and floats. The bitwise
// members compare float operands through the int getters.
struct comparison
{
    static constexpr bool viaint = false;
};
struct bitwise
{
    static constexpr bool viaint = true;
};

struct equal : comparison
{
    template <class T>
    static bool test(T a, T b)
    {
        return a == b;
    }
};

struct notequal : comparison
{
    template <class T>
    static bool test(T a, T b)
    {
        return a != b;
    }
};

struct greater : comparison
{
    template <class T>
    static bool test(T a, T b)
    {
        return a > b;
    }
};

struct greaterequal : comparison
{
    template <class T>
    static bool test(T a, T b)
    {
        return a >= b;
    }
};

struct lower : comparison
{
    template <class T>
    static bool test(T a, T b)
    {
        return a < b;
    }
};

struct lowerequal : comparison
{
    template <class T>
    static bool test(T a, T b)
    {
        return a <= b;
    }
};

struct anyor : bitwise
{
    template <class T>
    static bool test(T a, T b)
    {
        return (a | b) != 0;
    }
};

struct noneor : bitwise
{
    template <class T>
    static bool test(T a, T b)
    {
        return (a | b) == 0;
    }
};

struct anyand : bitwise
{
    template <class T>
    static bool test(T a, T b)
    {
        return (a & b) != 0;
    }
};

struct noneand : bitwise
{
    template <class T>
    static bool test(T a, T b)
    {
        return (a & b) == 0;
    }
};

struct anyxor : bitwise
{
    template <class T>
    static bool test(T a, T b)
    {
        return (a ^ b) != 0;
    }
};

struct nonexor : bitwise
{
    template <class T>
    static bool test(T a, T b)
    {
        return (a ^ b) == 0;
    }
};

// The common form of a conditional jump (operands a, b and the target): whether it is taken,
// and its target, which is not checked here.
template <class C>
bool quickjump(zt_tvekoperand* operand, bool* taken, int* target)
{
    if (!zt_vek_execquickread(&operand[2], target))
        return false;
    if (const zt_tvekslot* slot = zt_vek_execplainslot(&operand[0], ZT_VEK_TYPEINT)) {
        int value;
        if (!zt_vek_execquickread(&operand[1], &value))
            return false;
        *taken = C::test(slot->i, value);
        return true;
    }
    if constexpr (!C::viaint) {
        const zt_tvekslot* real = zt_vek_execplainslot(&operand[0], ZT_VEK_TYPEFLOAT);
        float value;
        if (real == nullptr || !zt_vek_execquickread(&operand[1], &value))
            return false;
        *taken = C::test(real->f, value);
        return true;
    }
    return false;
}

} // namespace zt_vekfamily
