// Text routines shared by the 8-bit (zt_str) and the 16-bit (zt_unicode) text modules. Each
// routine is written once over the character type C (char or unsigned short); the two modules
// publish them under their own names. Every routine keeps to the 512-character buffer: it
// measures at most 511 characters and never writes past index 511.
#pragma once
#include <cstdint>

namespace zt_strwidth {
constexpr int SIZE = 512;
constexpr int MAXLENGTH = SIZE - 1;

// Character value as a number: bytes are unsigned, units are unsigned.
inline unsigned unit(char c) { return static_cast<unsigned char>(c); }
inline unsigned unit(unsigned short c) { return c; }

// Sort value of a character for the case-insensitive ordering: bytes sort as signed numbers,
// units as unsigned ones; a capital sorts as its small letter.
inline int sortvalue(char c)
{
    int v = static_cast<signed char>(c);
    return (v >= 'A' && v <= 'Z') ? v + 32 : v;
}
inline int sortvalue(unsigned short c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }

inline unsigned fold(unsigned u) { return (u >= 'A' && u <= 'Z') ? u + 32 : u; }
inline bool isword(unsigned u)
{
    return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_';
}
inline bool isblank(unsigned u) { return u == ' ' || u == '\t'; }
inline bool isseparator(unsigned u) { return u == '\\' || u == '/' || u == ':'; }

template <class C>
int getsize(const C* str)
{
    int n = 0;
    while (n < MAXLENGTH && str[n] != 0)
        n++;
    return n;
}

template <class C>
int getchar(const C* str, int index)
{
    return static_cast<unsigned>(index) <= static_cast<unsigned>(MAXLENGTH) ? static_cast<int>(unit(str[index])) : 0;
}

template <class C>
void setchar(C* str, int index, int c)
{
    if (static_cast<unsigned>(index) <= static_cast<unsigned>(MAXLENGTH))
        str[index] = static_cast<C>(c);
}

// Copies up to and including the terminator; a source without one among its first 512
// characters is cut at 511. The copy runs forward, so a source later in the same buffer is safe.
template <class C>
void copy(C* dst, const C* src)
{
    if (src == nullptr) {
        dst[0] = 0;
        return;
    }
    for (int i = 0; i < SIZE; i++) {
        dst[i] = src[i];
        if (src[i] == 0)
            return;
    }
    dst[MAXLENGTH] = 0;
}

// Where an append may write: the index of the terminator, or -1 when the text is full (511
// characters) or has no terminator in its buffer (then it gets one at index 511).
template <class C>
int appendstart(C* dst)
{
    int n = 0;
    while (n < SIZE && dst[n] != 0)
        n++;
    if (n == SIZE)
        dst[MAXLENGTH] = 0;
    return n >= MAXLENGTH ? -1 : n;
}

template <class C>
void append(C* dst, const C* src)
{
    int start = appendstart(dst);
    if (start < 0)
        return;
    for (int i = start; i < SIZE; i++) {
        dst[i] = src[i - start];
        if (dst[i] == 0)
            return;
    }
    dst[MAXLENGTH] = 0;
}

template <class C>
void appendchar(C* str, C c)
{
    int start = appendstart(str);
    if (start < 0)
        return;
    str[start] = c;
    str[start + 1] = 0;
}

template <class C>
void appenddirseparator(C* str)
{
    int start = appendstart(str);
    if (start < 0 || (start > 0 && unit(str[start - 1]) == '/'))
        return;
    str[start] = static_cast<C>('/');
    str[start + 1] = 0;
}

template <class C>
int cmp(const C* a, const C* b)
{
    if (a == nullptr || b == nullptr)
        return -1;
    for (int i = 0; i < SIZE; i++) {
        if (a[i] != b[i])
            return -1;
        if (a[i] == 0)
            return 0;
    }
    return -1;
}

template <class C>
int cmpcase(const C* a, const C* b)
{
    if (b == nullptr)
        return a == nullptr ? 0 : -1;
    if (a == nullptr)
        return -1;
    for (int i = 0; i < SIZE; i++) {
        if (b[i] == 0)
            return a[i] != 0 ? 1 : 0;
        if (a[i] == 0)
            return -1;
        int fa = sortvalue(a[i]);
        int fb = sortvalue(b[i]);
        if (fb != fa)
            return fb < fa ? 1 : -1;
    }
    return -1;
}

template <class C>
bool matchat(const C* str, const C* sub, int length, bool nocase)
{
    for (int i = 0; i < length; i++) {
        bool same = nocase ? fold(unit(str[i])) == fold(unit(sub[i])) : str[i] == sub[i];
        if (!same)
            return false;
    }
    return true;
}

// First occurrence of sub in the text that starts at index from of str (an index of str), or
// -1. An empty sub is found at once in a non-empty text; nothing is found in an empty text.
// A sub with no terminator among its first 511 characters is longer than any text and is
// never found.
template <class C>
int findfrom(const C* str, const C* sub, bool nocase, int from)
{
    int subsize = getsize(sub);
    int size = getsize(str);
    if (sub[subsize] != 0 || size - from < subsize || size - from <= 0)
        return -1;
    for (int p = from; p <= size - subsize; p++) {
        if (matchat(str + p, sub, subsize, nocase))
            return p;
    }
    return -1;
}

template <class C>
int find(const C* str, const C* sub, bool nocase)
{
    return findfrom(str, sub, nocase, 0);
}

// First occurrence with a non-word character (or the start) before it and a non-word character
// (or the terminator) after it.
template <class C>
int findwordonly(const C* str, const C* sub, bool nocase)
{
    int subsize = getsize(sub);
    int size = getsize(str);
    int p = findfrom(str, sub, nocase, 0);
    while (p != -1) {
        bool startsword = p == 0 || !isword(unit(str[p - 1]));
        if (startsword && !isword(unit(str[p + subsize])))
            return p;
        if (p + 1 >= size)
            return -1;
        p = findfrom(str, sub, nocase, p + 1);
    }
    return -1;
}

// Puts newtext in place of the oldtext found at index p (nothing when p is -1); the result is
// cut at 511 characters. Returns p.
template <class C>
int replaceat(C* str, int p, const C* oldtext, const C* newtext)
{
    if (p < 0)
        return -1;
    C source[SIZE];
    C result[SIZE];
    copy(source, str);
    copy(result, source);
    result[p] = 0;
    append(result, newtext);
    append(result, source + p + getsize(oldtext));
    copy(str, result);
    return p;
}

// count characters of src from start into dst; returns the number copied minus 1, or 0 when
// nothing was copied. src may lie in dst itself.
template <class C>
int middle(C* dst, const C* src, int start, int count)
{
    if (dst == nullptr)
        return 0;
    int size = (src == nullptr || count < 1) ? 0 : getsize(src);
    if (start < 0 || start >= size) {
        dst[0] = 0;
        return 0;
    }
    int n = count >= size - start ? size - start : count;
    for (int i = 0; i < n; i++)
        dst[i] = src[start + i];
    dst[n] = 0;
    return n - 1;
}

template <class C>
void ucase(C* str)
{
    if (str == nullptr)
        return;
    for (int i = 0, size = getsize(str); i < size; i++) {
        if (unit(str[i]) >= 'a' && unit(str[i]) <= 'z')
            str[i] = static_cast<C>(str[i] - 32);
    }
}

template <class C>
void lcase(C* str)
{
    if (str == nullptr)
        return;
    for (int i = 0, size = getsize(str); i < size; i++)
        str[i] = static_cast<C>(fold(unit(str[i])));
}

// Removes the blanks (space and TAB) at the start of the text.
template <class C>
void ltrim(C* str)
{
    int size = getsize(str);
    int skip = 0;
    while (skip < size && isblank(unit(str[skip])))
        skip++;
    for (int i = skip; i < size; i++)
        str[i - skip] = str[i];
    str[size - skip] = 0;
}

// Every blank from the end down to the start becomes a terminator, so the text ends before its
// first blank wherever it stands.
template <class C>
void rtrim(C* str)
{
    for (int i = getsize(str) - 1; i >= 0; i--) {
        if (isblank(unit(str[i])))
            str[i] = 0;
    }
}

// CRC-32 step of the system module over the low byte of each character of the text. The text
// is measured like every other (at most 511 characters), so a full buffer without a terminator
// is never read past its end.
template <class C>
uint32_t getcrc(const C* str, bool nocase, uint32_t (*step)(uint32_t, uint32_t))
{
    uint32_t crc = 0;
    for (int i = 0; i < MAXLENGTH && str[i] != 0; i++) {
        unsigned u = nocase ? fold(unit(str[i])) : unit(str[i]);
        crc = step(crc, u & 255u);
    }
    return crc;
}

// Copies characters from one width to the other until a character whose narrowed value is 0
// has been stored; a source without one among its first 511 characters is cut at 511, so the
// result always ends with a terminator inside its 512-character buffer and later reads of it
// stay in bounds.
template <class D, class S>
void convert(D* dst, const S* src)
{
    for (int i = 0; i < MAXLENGTH; i++) {
        dst[i] = static_cast<D>(unit(src[i]));
        if (dst[i] == 0)
            return;
    }
    dst[MAXLENGTH] = 0;
}

template <class C>
void getfiledirectory(C* dst, const C* path)
{
    copy(dst, path);
    for (int i = getsize(dst); i >= 0; i--) {
        if (isseparator(unit(dst[i]))) {
            dst[i + 1] = 0;
            return;
        }
    }
    dst[0] = 0;
}

template <class C>
void getfilename(C* dst, const C* path)
{
    int start = 0;
    for (int i = getsize(path); i >= 0; i--) {
        if (isseparator(unit(path[i]))) {
            start = i + 1;
            break;
        }
    }
    for (int i = 0; i < SIZE - start; i++) {
        dst[i] = unit(path[start + i]) == '.' ? static_cast<C>(0) : path[start + i];
        if (dst[i] == 0)
            break;
    }
    dst[MAXLENGTH] = 0;
}

template <class C>
void getfileextension(C* dst, const C* path)
{
    if (dst == nullptr || path == nullptr)
        return;
    int size = getsize(path);
    int stop = size;
    while (stop >= 0 && unit(path[stop]) != '.')
        stop--;
    int n = stop < 0 ? 0 : size - stop - 1;
    for (int i = 0; i < n; i++)
        dst[i] = path[stop + 1 + i];
    dst[n] = 0;
}
} // namespace zt_strwidth
