// 8-bit text functions over fixed 512-byte buffers: copy, append with a cut at 511 characters,
// exact and case-insensitive comparison and search, whole-word search and replacement,
// sub-strings, case change, trimming, CRC of a text, file-path splitting and the number texts.
// A text holds at most 511 characters and a terminating zero; no function allocates memory.
#pragma once
#include <cstdint>

// Size of every text buffer in characters, terminator included, and the longest text it holds.
constexpr int ZT_STR_SIZE = 512;
constexpr int ZT_STR_MAXLENGTH = ZT_STR_SIZE - 1;

// Float to integer as the console converted: truncation toward zero, saturating at the limits
// of the integer type; a NaN gives 0. Every float-to-int conversion of the engine goes here.
// Inline, as the renderer converts several values per row.
inline int32_t zt_str_floattoint(float value)
{
    if (value != value)
        return 0;
    if (value >= 2147483648.0f)
        return INT32_MAX;
    if (value <= -2147483648.0f)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

inline int64_t zt_str_floattolong(float value)
{
    if (value != value)
        return 0;
    if (value >= 9223372036854775808.0f)
        return INT64_MAX;
    if (value <= -9223372036854775808.0f)
        return INT64_MIN;
    return static_cast<int64_t>(value);
}

// Access and copy.
int zt_str_getchar(const char* str, int index);
void zt_str_setchar(char* str, int index, int c);
void zt_str_clear(char* str);
void zt_str_copy(char* dst, const char* src);
int zt_str_getsize(const char* str);

// Append family: the result never passes 511 characters.
void zt_str_append(char* dst, const char* src);
void zt_str_appendcr(char* str);
void zt_str_appendtab(char* str);
void zt_str_appendchar(char* str, int c);
void zt_str_appenddirseparator(char* str);

// Comparison: cmp gives 0 or -1; cmpcase gives -1, 0 or 1 (bytes ordered as signed numbers).
int zt_str_cmp(const char* a, const char* b);
int zt_str_cmpcase(const char* a, const char* b);

// Search: index of the first occurrence, -1 when there is none.
int zt_str_find(const char* str, const char* sub);
int zt_str_findcase(const char* str, const char* sub);
int zt_str_findwordonly(const char* str, const char* sub);
int zt_str_findcasewordonly(const char* str, const char* sub);
// Whether str begins with the non-empty prefix in any case: zt_str_findcase(str, prefix) == 0,
// reading no further than the prefix's length.
bool zt_str_beginscase(const char* str, const char* prefix);

// Replacement of the first occurrence: its index, or -1 with str unchanged.
int zt_str_replace(char* str, const char* oldtext, const char* newtext);
int zt_str_replacecase(char* str, const char* oldtext, const char* newtext);
int zt_str_replacewordonly(char* str, const char* oldtext, const char* newtext);
int zt_str_replacecasewordonly(char* str, const char* oldtext, const char* newtext);

// Pieces, case and blanks.
int zt_str_middle(char* dst, const char* src, int start, int count);
void zt_str_ucase(char* str);
void zt_str_lcase(char* str);
void zt_str_ltrim(char* str);
void zt_str_rtrim(char* str);

// CRC-32 of the text (reflected table, started from 0, no final inversion).
uint32_t zt_str_getcrc(const char* str);
uint32_t zt_str_getcrccase(const char* str);

// 8-bit text to a 512-unit 16-bit buffer, each byte zero-extended.
void zt_str_convertunicode(unsigned short* dst16, const char* src8);

// File paths; separators are backslash, slash and colon.
void zt_str_getfiledirectory(char* dst, const char* path);
void zt_str_getfilename(char* dst, const char* path);
void zt_str_getfileextension(char* dst, const char* path);

// Number texts. int is 32-bit; long is 64-bit, as the script long that also carries addresses.
int zt_str_dectoint(const char* text);
int64_t zt_str_dectolong(const char* text);
float zt_str_dectofloat(const char* text);
void zt_str_inttodec(char* dst, int value);
void zt_str_inttohex(char* dst, int value);
void zt_str_inttobin(char* dst, int value);
void zt_str_longtodec(char* dst, int64_t value);
void zt_str_longtohex(char* dst, int64_t value);
void zt_str_longtobin(char* dst, int64_t value);
void zt_str_floattodec(char* dst, float value);
void zt_str_appenddec(char* str, int value);
void zt_str_appendhex(char* str, int value);
void zt_str_appendbin(char* str, int value);
void zt_str_appendlongdec(char* str, int64_t value);
void zt_str_appendlonghex(char* str, int64_t value);
void zt_str_appendlongbin(char* str, int64_t value);
void zt_str_appendfloat(char* str, float value);

// Static facade for the engine's class-based code.
class zt_str
{
public:
    static int getchar(const char* str, int index) { return zt_str_getchar(str, index); }
    static void clear(char* str) { zt_str_clear(str); }
    static void copy(char* dst, const char* src) { zt_str_copy(dst, src); }
    static int getsize(const char* str) { return zt_str_getsize(str); }
    static void append(char* dst, const char* src) { zt_str_append(dst, src); }
    static void appendchar(char* str, int c) { zt_str_appendchar(str, c); }
    static int cmp(const char* a, const char* b) { return zt_str_cmp(a, b); }
    static int cmpcase(const char* a, const char* b) { return zt_str_cmpcase(a, b); }
    static int find(const char* str, const char* sub) { return zt_str_find(str, sub); }
    static int dectoint(const char* text) { return zt_str_dectoint(text); }
    static float dectofloat(const char* text) { return zt_str_dectofloat(text); }
    static void inttodec(char* dst, int value) { zt_str_inttodec(dst, value); }
    static void appenddec(char* str, int value) { zt_str_appenddec(str, value); }
    static void appendfloat(char* str, float value) { zt_str_appendfloat(str, value); }
    static void convertunicode(unsigned short* dst, const char* src) { zt_str_convertunicode(dst, src); }
    static void getfilename(char* dst, const char* path) { zt_str_getfilename(dst, path); }
};
