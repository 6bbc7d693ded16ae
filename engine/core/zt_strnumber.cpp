// Number texts of the 8-bit and 16-bit text modules: the integer and float parsers (decimal,
// "0x" hexadecimal, "0b" binary, a sign that may also mean bitwise inversion), the fixed-width
// hexadecimal and binary printers and the single-precision float printer with five fraction
// digits. int is 32-bit; long is 64-bit and its hexadecimal and binary texts show all 64 bits.
#include <limits>
#include <type_traits>

#include "engine/core/zt_str.hpp"
#include "engine/core/zt_strwidth.hpp"
#include "engine/core/zt_unicode.hpp"

namespace {
namespace w = zt_strwidth;

enum class numform
{
    decimal,
    hexadecimal,
    binary
};

bool issign(unsigned c) { return c == '-' || c == '+' || c == '~'; }
bool isdigit(unsigned c) { return c >= '0' && c <= '9'; }
bool isexponent(unsigned c) { return c == 'e' || c == 'E'; }

// Value of a digit in the base, -1 when the character is no digit of it.
int digitvalue(unsigned c, unsigned base)
{
    if (isdigit(c))
        return c - '0' < base ? static_cast<int>(c - '0') : -1;
    if (base == 16 && c >= 'a' && c <= 'f')
        return static_cast<int>(c - 'a' + 10);
    if (base == 16 && c >= 'A' && c <= 'F')
        return static_cast<int>(c - 'A' + 10);
    return -1;
}

// A text as the parsers see it: its characters and its length (at most 511); characters at or
// past the end read as 0, so no parser looks beyond the text.
template <class C>
struct numtext
{
    const C* text;
    int size;
    unsigned at(int i) const { return i < size ? w::unit(text[i]) : 0u; }
    numtext after(int i) const { return {text + i, size - i}; }
};

template <class C>
numtext<C> numtextof(const C* text)
{
    return {text, w::getsize(text)};
}

// Form of the number and the index of its first digit. The second hexadecimal test does not
// look at the first character, so "10x5" is hexadecimal from index 2.
template <class C>
numform formof(const numtext<C>& t, int* first)
{
    unsigned s0 = t.at(0), s1 = t.at(1), s2 = t.at(2);
    if ((t.size > 2 && s0 == '0' && s1 == 'x') || (t.size > 3 && s1 == '0' && s2 == 'x')) {
        *first = issign(s0) ? 3 : 2;
        return numform::hexadecimal;
    }
    if ((t.size > 2 && s0 == '0' && s1 == 'b') || (t.size > 3 && s0 == '-' && s1 == '0' && s2 == 'b')) {
        *first = s0 == '-' ? 3 : 2;
        return numform::binary;
    }
    *first = issign(s0) ? 1 : 0;
    return numform::decimal;
}

// Reads digits of the form from *pos on, wrapping around at the width of U; *pos ends on the
// first character that does not fit.
template <class U, class C>
U readdigits(const numtext<C>& t, numform form, int* pos)
{
    unsigned base = form == numform::hexadecimal ? 16u : form == numform::binary ? 2u : 10u;
    U value = 0;
    for (; *pos < t.size; ++*pos) {
        int digit = digitvalue(t.at(*pos), base);
        if (digit < 0)
            break;
        value = static_cast<U>(value * base + static_cast<U>(digit));
    }
    return value;
}

template <class U>
U applysign(U value, unsigned s0)
{
    if (s0 == '-')
        return static_cast<U>(U(0) - value);
    return s0 == '~' ? static_cast<U>(~value) : value;
}

template <class C>
float parsefloat(const numtext<C>& t);

// Integer parser; a text holding a full stop is read as a float and truncated toward zero.
template <class S, class C>
S parseint(const numtext<C>& t, S (*fromfloat)(float))
{
    using U = std::make_unsigned_t<S>;
    for (int i = 0; i < t.size; i++) {
        if (t.at(i) == '.')
            return fromfloat(parsefloat(t));
    }
    int pos = 0;
    numform form = formof(t, &pos);
    U value = readdigits<U>(t, form, &pos);
    return static_cast<S>(applysign(value, t.at(0)));
}

// Exponent of a binary text, in 32-bit integers: times or divided by 10 (truncating), n times.
// After 32 steps of either kind the value is 0 for good, so no more steps are taken.
uint32_t scaleint(uint32_t value, int32_t n)
{
    int64_t steps = n < 0 ? -static_cast<int64_t>(n) : n;
    for (int64_t i = 0; i < steps && i < 32; i++)
        value = n > 0 ? value * 10u : static_cast<uint32_t>(static_cast<int32_t>(value) / 10);
    return value;
}

// Exponent of a decimal text, in single precision. Any finite float has become infinity or 0
// long before 200 steps and then stays there, so no more steps are taken.
float scalefloat(float f, int32_t n)
{
    int64_t steps = n < 0 ? -static_cast<int64_t>(n) : n;
    for (int64_t i = 0; i < steps && i < 200; i++)
        f = n > 0 ? f * 10.0f : f / 10.0f;
    return f;
}

// Decimal float from index pos: integer digits, at most six fraction digits (reading stops on the
// sixth, so an exponent after it is not read) and an exponent, all in single precision.
template <class C>
float parsedecimal(const numtext<C>& t, int pos)
{
    float f = 0.0f;
    for (; isdigit(t.at(pos)); pos++)
        f = f * 10.0f + static_cast<float>(t.at(pos) - '0');
    if (t.at(pos) == '.') {
        pos++;
        float divisor = 10.0f;
        while (isdigit(t.at(pos))) {
            f = f + static_cast<float>(t.at(pos) - '0') / divisor;
            divisor = divisor * 10.0f;
            if (divisor >= 10000000.0f)
                break;
            pos++;
        }
    }
    if (isexponent(t.at(pos)))
        f = scalefloat(f, parseint<int32_t>(t.after(pos + 1), zt_str_floattoint));
    unsigned s0 = t.at(0);
    if (s0 == '-')
        return -f;
    return s0 == '~' ? static_cast<float>(~zt_str_floattoint(f)) : f;
}

template <class C>
float parsefloat(const numtext<C>& t)
{
    int pos = 0;
    numform form = formof(t, &pos);
    if (form == numform::decimal)
        return parsedecimal(t, pos);
    uint32_t value = readdigits<uint32_t>(t, form, &pos);
    if (form == numform::binary && isexponent(t.at(pos)))
        value = scaleint(value, parseint<int32_t>(t.after(pos + 1), zt_str_floattoint));
    return static_cast<float>(static_cast<int32_t>(applysign(value, t.at(0))));
}

template <class C>
int32_t dectoint(const C* text)
{
    return text == nullptr ? 0 : parseint<int32_t>(numtextof(text), zt_str_floattoint);
}

template <class C>
int64_t dectolong(const C* text)
{
    return text == nullptr ? 0 : parseint<int64_t>(numtextof(text), zt_str_floattolong);
}

template <class C>
float dectofloat(const C* text)
{
    return text == nullptr ? 0.0f : parsefloat(numtextof(text));
}

// Decimal text; the most negative value is written with the magnitude of the most positive one.
template <class C, class S>
void writedec(C* dst, S value)
{
    if (dst == nullptr)
        return;
    int n = 0;
    if (value < 0) {
        dst[n++] = static_cast<C>('-');
        value = value == std::numeric_limits<S>::min() ? std::numeric_limits<S>::max() : static_cast<S>(-value);
    }
    C digits[24];
    int count = 0;
    do {
        digits[count++] = static_cast<C>('0' + value % 10);
        value = static_cast<S>(value / 10);
    } while (value != 0);
    while (count > 0)
        dst[n++] = digits[--count];
    dst[n] = 0;
}

// "0x" and every 4-bit digit of the pattern, most significant first, in small letters.
template <class C, class U>
void writehex(C* dst, U pattern)
{
    if (dst == nullptr)
        return;
    int n = 0;
    dst[n++] = static_cast<C>('0');
    dst[n++] = static_cast<C>('x');
    for (int shift = std::numeric_limits<U>::digits - 4; shift >= 0; shift -= 4)
        dst[n++] = static_cast<C>("0123456789abcdef"[(pattern >> shift) & 15u]);
    dst[n] = 0;
}

// "0b" and every bit of the pattern, most significant first.
template <class C, class U>
void writebin(C* dst, U pattern)
{
    if (dst == nullptr)
        return;
    int n = 0;
    dst[n++] = static_cast<C>('0');
    dst[n++] = static_cast<C>('b');
    for (int shift = std::numeric_limits<U>::digits - 1; shift >= 0; shift--)
        dst[n++] = static_cast<C>(((pattern >> shift) & 1u) != 0 ? '1' : '0');
    dst[n] = 0;
}

// Writes the number's text into a temporary buffer and appends it, cut at 511 characters.
template <class C, class V>
void appendnumber(C* str, V value, void (*write)(C*, V))
{
    C text[w::SIZE];
    write(text, value);
    w::append(str, text);
}

// Digit thresholds of the float printer: k * 1,000,000,000 as single-precision values (9e9 is
// held as 8,999,999,488) and the upper bound 10,000,000,000.
constexpr float floatstep[11] = {0.0f, 1e9f, 2e9f, 3e9f, 4e9f, 5e9f, 6e9f, 7e9f, 8e9f, 9e9f, 1e10f};

// The digit 1-9 whose threshold range holds v (taken off v), or 0 when none does.
int takedigit(float* v)
{
    for (int k = 9; k >= 1; k--) {
        if (floatstep[k] <= *v && *v <= floatstep[k + 1]) {
            *v = *v - floatstep[k];
            return k;
        }
    }
    return 0;
}

bool holdsdigit(const char* text) { return text[0] != 0 && zt_str_cmpcase(text, "-") != 0; }
} // namespace

int zt_str_dectoint(const char* text) { return dectoint(text); }
int64_t zt_str_dectolong(const char* text) { return dectolong(text); }
float zt_str_dectofloat(const char* text) { return dectofloat(text); }
void zt_str_inttodec(char* dst, int value) { writedec(dst, value); }
void zt_str_inttohex(char* dst, int value) { writehex(dst, static_cast<uint32_t>(value)); }
void zt_str_inttobin(char* dst, int value) { writebin(dst, static_cast<uint32_t>(value)); }
void zt_str_longtodec(char* dst, int64_t value) { writedec(dst, value); }
void zt_str_longtohex(char* dst, int64_t value) { writehex(dst, static_cast<uint64_t>(value)); }
void zt_str_longtobin(char* dst, int64_t value) { writebin(dst, static_cast<uint64_t>(value)); }

// The value is scaled by 10^9 against the digit thresholds: each step takes one digit off by
// subtraction and multiplies by 10, all in single precision, for 10 integer and 5 fraction
// digits. The digits are truncated and carry the rounding of single precision.
void zt_str_floattodec(char* dst, float value)
{
    if (dst == nullptr)
        return;
    float v = value < 0.0f ? -value : value;
    zt_str_copy(dst, value < 0.0f ? "-" : "");
    if (v > 1e10f) {
        zt_str_append(dst, "10000000000.0");
        return;
    }
    for (int step = 0; step < 10; step++) {
        int digit = takedigit(&v);
        if (digit != 0)
            zt_str_appendchar(dst, '0' + digit);
        else if (0.0f <= v && v <= floatstep[1] && holdsdigit(dst))
            zt_str_appendchar(dst, '0');
        v = v * 10.0f;
    }
    zt_str_append(dst, holdsdigit(dst) ? "." : "0.");
    for (int step = 0; step < 5; step++) {
        zt_str_appendchar(dst, '0' + takedigit(&v));
        v = v * 10.0f;
    }
}

void zt_str_appenddec(char* str, int value) { appendnumber(str, value, zt_str_inttodec); }
void zt_str_appendhex(char* str, int value) { appendnumber(str, value, zt_str_inttohex); }
void zt_str_appendbin(char* str, int value) { appendnumber(str, value, zt_str_inttobin); }
void zt_str_appendlongdec(char* str, int64_t value) { appendnumber(str, value, zt_str_longtodec); }
void zt_str_appendlonghex(char* str, int64_t value) { appendnumber(str, value, zt_str_longtohex); }
void zt_str_appendlongbin(char* str, int64_t value) { appendnumber(str, value, zt_str_longtobin); }
void zt_str_appendfloat(char* str, float value) { appendnumber(str, value, zt_str_floattodec); }

int zt_unicode_dectoint(const unsigned short* text) { return dectoint(text); }
int64_t zt_unicode_dectolong(const unsigned short* text) { return dectolong(text); }
float zt_unicode_dectofloat(const unsigned short* text) { return dectofloat(text); }
void zt_unicode_inttodec(unsigned short* dst, int value) { writedec(dst, value); }
void zt_unicode_inttohex(unsigned short* dst, int value) { writehex(dst, static_cast<uint32_t>(value)); }
void zt_unicode_inttobin(unsigned short* dst, int value) { writebin(dst, static_cast<uint32_t>(value)); }
void zt_unicode_longtodec(unsigned short* dst, int64_t value) { writedec(dst, value); }
void zt_unicode_longtohex(unsigned short* dst, int64_t value) { writehex(dst, static_cast<uint64_t>(value)); }
void zt_unicode_longtobin(unsigned short* dst, int64_t value) { writebin(dst, static_cast<uint64_t>(value)); }

// The float text is made in 8 bits and widened.
void zt_unicode_floattodec(unsigned short* dst, float value)
{
    if (dst == nullptr)
        return;
    char text[ZT_STR_SIZE];
    zt_str_floattodec(text, value);
    zt_str_convertunicode(dst, text);
}

void zt_unicode_appenddec(unsigned short* str, int value) { appendnumber(str, value, zt_unicode_inttodec); }
void zt_unicode_appendhex(unsigned short* str, int value) { appendnumber(str, value, zt_unicode_inttohex); }
void zt_unicode_appendbin(unsigned short* str, int value) { appendnumber(str, value, zt_unicode_inttobin); }
void zt_unicode_appendlongdec(unsigned short* str, int64_t value) { appendnumber(str, value, zt_unicode_longtodec); }
void zt_unicode_appendlonghex(unsigned short* str, int64_t value) { appendnumber(str, value, zt_unicode_longtohex); }
void zt_unicode_appendlongbin(unsigned short* str, int64_t value) { appendnumber(str, value, zt_unicode_longtobin); }
void zt_unicode_appendfloat(unsigned short* str, float value) { appendnumber(str, value, zt_unicode_floattodec); }
