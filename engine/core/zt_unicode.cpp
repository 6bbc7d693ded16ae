// 16-bit text functions: the shared text routines over 16-bit units.
#include "engine/core/zt_unicode.hpp"

#include <type_traits>

#include "engine/core/zt_strwidth.hpp"
#include "engine/core/zt_sys.hpp"

namespace w = zt_strwidth;

int zt_unicode_getchar(const unsigned short* str, int index) { return w::getchar(str, index); }
void zt_unicode_setchar(unsigned short* str, int index, int unit) { w::setchar(str, index, unit); }
// Only the terminator is written, so the units behind it keep their old values.
void zt_unicode_clear(unsigned short* str) { str[0] = 0; }
void zt_unicode_copy(unsigned short* dst, const unsigned short* src) { w::copy(dst, src); }
int zt_unicode_getsize(const unsigned short* str) { return w::getsize(str); }

void zt_unicode_append(unsigned short* dst, const unsigned short* src) { w::append(dst, src); }
// The unit type is spelled out because the literal is a plain char while the buffer holds 16-bit
// units.
void zt_unicode_appendcr(unsigned short* str) { w::appendchar<unsigned short>(str, '\n'); }
void zt_unicode_appendtab(unsigned short* str) { w::appendchar<unsigned short>(str, '\t'); }
// The cast keeps the low 16 bits of unit, so 0x10041 is appended as 0x0041.
void zt_unicode_appendchar(unsigned short* str, int unit) { w::appendchar(str, static_cast<unsigned short>(unit)); }
void zt_unicode_appenddirseparator(unsigned short* str) { w::appenddirseparator(str); }

int zt_unicode_cmp(const unsigned short* a, const unsigned short* b) { return w::cmp(a, b); }
int zt_unicode_cmpcase(const unsigned short* a, const unsigned short* b) { return w::cmpcase(a, b); }

// This search and the next differ only in the flag handed to the shared routine, and the word-only
// pair below is split the same way.
int zt_unicode_find(const unsigned short* str, const unsigned short* sub) { return w::find(str, sub, false); }
int zt_unicode_findcase(const unsigned short* str, const unsigned short* sub) { return w::find(str, sub, true); }
int zt_unicode_findwordonly(const unsigned short* str, const unsigned short* sub)
{
    return w::findwordonly(str, sub, false);
}

int zt_unicode_findcasewordonly(const unsigned short* str, const unsigned short* sub)
{
    return w::findwordonly(str, sub, true);
}

int zt_unicode_replace(unsigned short* str, const unsigned short* oldtext, const unsigned short* newtext)
{
    // The search runs on the unchanged text and its index goes straight to replaceat, even when it
    // is -1, so a miss is dealt with there. Replacing "cat" in "a cat" passes index 2. The three
    // variants below differ only in the search they call, which must be given the same oldtext as
    // replaceat.
    return w::replaceat(str, zt_unicode_find(str, oldtext), oldtext, newtext);
}

int zt_unicode_replacecase(unsigned short* str, const unsigned short* oldtext, const unsigned short* newtext)
{
    return w::replaceat(str, zt_unicode_findcase(str, oldtext), oldtext, newtext);
}

int zt_unicode_replacewordonly(unsigned short* str, const unsigned short* oldtext, const unsigned short* newtext)
{
    return w::replaceat(str, zt_unicode_findwordonly(str, oldtext), oldtext, newtext);
}

int zt_unicode_replacecasewordonly(unsigned short* str, const unsigned short* oldtext, const unsigned short* newtext)
{
    return w::replaceat(str, zt_unicode_findcasewordonly(str, oldtext), oldtext, newtext);
}

int zt_unicode_middle(unsigned short* dst, const unsigned short* src, int start, int count)
{
    return w::middle(dst, src, start, count);
}

void zt_unicode_ucase(unsigned short* str) { w::ucase(str); }
void zt_unicode_lcase(unsigned short* str) { w::lcase(str); }
void zt_unicode_ltrim(unsigned short* str) { w::ltrim(str); }
void zt_unicode_rtrim(unsigned short* str) { w::rtrim(str); }

// The CRC step is passed in as a function. It masks its table index with 255, so no bits above the
// low eight of a unit can count: 0x0141 and 0x0041 give the same result.
uint32_t zt_unicode_getcrc(const unsigned short* str) { return w::getcrc(str, false, zt_sys_getcrc); }
uint32_t zt_unicode_getcrccase(const unsigned short* str) { return w::getcrc(str, true, zt_sys_getcrc); }

// A unit whose low byte is zero ends the result although the unit itself is not zero: 0x0041,
// 0x0100, 0x0042 becomes "A".
void zt_unicode_convertstr(char* dst8, const unsigned short* src16) { w::convert(dst8, src16); }

void zt_unicode_getfiledirectory(unsigned short* dst, const unsigned short* path) { w::getfiledirectory(dst, path); }
void zt_unicode_getfilename(unsigned short* dst, const unsigned short* path) { w::getfilename(dst, path); }
void zt_unicode_getfileextension(unsigned short* dst, const unsigned short* path) { w::getfileextension(dst, path); }
