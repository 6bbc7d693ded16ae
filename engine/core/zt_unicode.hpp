// 16-bit text functions over fixed 512-unit buffers: the mirror of zt_str with every character
// a 16-bit unit (character tests on the full unit, ordering on unsigned units, the CRC over the
// low byte of each unit), plus the conversion of a 16-bit text to 8 bits and the number texts.
#pragma once
#include <cstdint>

// Access and copy.
int zt_unicode_getchar(const unsigned short* str, int index);
void zt_unicode_setchar(unsigned short* str, int index, int unit);
void zt_unicode_clear(unsigned short* str);
void zt_unicode_copy(unsigned short* dst, const unsigned short* src);
int zt_unicode_getsize(const unsigned short* str);

// Append family: the result never passes 511 units.
void zt_unicode_append(unsigned short* dst, const unsigned short* src);
void zt_unicode_appendcr(unsigned short* str);
void zt_unicode_appendtab(unsigned short* str);
void zt_unicode_appendchar(unsigned short* str, int unit);
void zt_unicode_appenddirseparator(unsigned short* str);

// Comparison: cmp gives 0 or -1; cmpcase gives -1, 0 or 1 (units ordered as unsigned numbers).
int zt_unicode_cmp(const unsigned short* a, const unsigned short* b);
int zt_unicode_cmpcase(const unsigned short* a, const unsigned short* b);

// Search: index of the first occurrence, -1 when there is none.
int zt_unicode_find(const unsigned short* str, const unsigned short* sub);
int zt_unicode_findcase(const unsigned short* str, const unsigned short* sub);
int zt_unicode_findwordonly(const unsigned short* str, const unsigned short* sub);
int zt_unicode_findcasewordonly(const unsigned short* str, const unsigned short* sub);

// Replacement of the first occurrence: its index, or -1 with str unchanged.
int zt_unicode_replace(unsigned short* str, const unsigned short* oldtext, const unsigned short* newtext);
int zt_unicode_replacecase(unsigned short* str, const unsigned short* oldtext, const unsigned short* newtext);
int zt_unicode_replacewordonly(unsigned short* str, const unsigned short* oldtext, const unsigned short* newtext);
int zt_unicode_replacecasewordonly(unsigned short* str, const unsigned short* oldtext, const unsigned short* newtext);

// Pieces, case and blanks.
int zt_unicode_middle(unsigned short* dst, const unsigned short* src, int start, int count);
void zt_unicode_ucase(unsigned short* str);
void zt_unicode_lcase(unsigned short* str);
void zt_unicode_ltrim(unsigned short* str);
void zt_unicode_rtrim(unsigned short* str);

// CRC-32 over the low byte of every unit: a widened 8-bit text keeps its 8-bit CRC.
uint32_t zt_unicode_getcrc(const unsigned short* str);
uint32_t zt_unicode_getcrccase(const unsigned short* str);

// 16-bit text to a 512-byte 8-bit buffer: the low byte of each unit, up to the first zero byte.
void zt_unicode_convertstr(char* dst8, const unsigned short* src16);

// File paths; separators are backslash, slash and colon.
void zt_unicode_getfiledirectory(unsigned short* dst, const unsigned short* path);
void zt_unicode_getfilename(unsigned short* dst, const unsigned short* path);
void zt_unicode_getfileextension(unsigned short* dst, const unsigned short* path);

// Number texts, with the rules and results of the zt_str number functions.
int zt_unicode_dectoint(const unsigned short* text);
int64_t zt_unicode_dectolong(const unsigned short* text);
float zt_unicode_dectofloat(const unsigned short* text);
void zt_unicode_inttodec(unsigned short* dst, int value);
void zt_unicode_inttohex(unsigned short* dst, int value);
void zt_unicode_inttobin(unsigned short* dst, int value);
void zt_unicode_longtodec(unsigned short* dst, int64_t value);
void zt_unicode_longtohex(unsigned short* dst, int64_t value);
void zt_unicode_longtobin(unsigned short* dst, int64_t value);
void zt_unicode_floattodec(unsigned short* dst, float value);
void zt_unicode_appenddec(unsigned short* str, int value);
void zt_unicode_appendhex(unsigned short* str, int value);
void zt_unicode_appendbin(unsigned short* str, int value);
void zt_unicode_appendlongdec(unsigned short* str, int64_t value);
void zt_unicode_appendlonghex(unsigned short* str, int64_t value);
void zt_unicode_appendlongbin(unsigned short* str, int64_t value);
void zt_unicode_appendfloat(unsigned short* str, float value);

// Static facade for the engine's class-based code.
class zt_unicode
{
public:
    static int getchar(const unsigned short* str, int index) { return zt_unicode_getchar(str, index); }
    static void clear(unsigned short* str) { zt_unicode_clear(str); }
    static void copy(unsigned short* dst, const unsigned short* src) { zt_unicode_copy(dst, src); }
    static int getsize(const unsigned short* str) { return zt_unicode_getsize(str); }
    static void append(unsigned short* dst, const unsigned short* src) { zt_unicode_append(dst, src); }
    static void appendchar(unsigned short* str, int unit) { zt_unicode_appendchar(str, unit); }
    static int cmp(const unsigned short* a, const unsigned short* b) { return zt_unicode_cmp(a, b); }
    static int cmpcase(const unsigned short* a, const unsigned short* b) { return zt_unicode_cmpcase(a, b); }
    static int find(const unsigned short* str, const unsigned short* sub) { return zt_unicode_find(str, sub); }
    static int dectoint(const unsigned short* text) { return zt_unicode_dectoint(text); }
    static float dectofloat(const unsigned short* text) { return zt_unicode_dectofloat(text); }
    static void appenddec(unsigned short* str, int value) { zt_unicode_appenddec(str, value); }
    static void appendfloat(unsigned short* str, float value) { zt_unicode_appendfloat(str, value); }
    static void convertstr(char* dst, const unsigned short* src) { zt_unicode_convertstr(dst, src); }
};
