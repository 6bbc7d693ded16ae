// 8-bit text functions: the shared text routines over bytes.
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_strwidth.hpp"
#include "engine/core/zt_sys.hpp"

namespace w = zt_strwidth;

// The shared routines work to w::SIZE while callers size their arrays with ZT_STR_SIZE. If the two
// differed, a routine could write past the end of a caller's buffer, so the build stops instead.
static_assert(ZT_STR_SIZE == w::SIZE, "8-bit text buffers are the shared 512-character buffers");

int zt_str_getchar(const char* str, int index) { return w::getchar(str, index); }
void zt_str_setchar(char* str, int index, int c) { w::setchar(str, index, c); }
// Only the first byte is written; the old characters after it stay in the buffer.
void zt_str_clear(char* str) { str[0] = 0; }
void zt_str_copy(char* dst, const char* src) { w::copy(dst, src); }
int zt_str_getsize(const char* str) { return w::getsize(str); }

void zt_str_append(char* dst, const char* src) { w::append(dst, src); }
void zt_str_appendcr(char* str) { w::appendchar(str, '\n'); }
void zt_str_appendtab(char* str) { w::appendchar(str, '\t'); }
// The cast keeps the low 8 bits of c, so 321 (0x141) is appended as 65, 'A'.
void zt_str_appendchar(char* str, int c) { w::appendchar(str, static_cast<char>(c)); }
void zt_str_appenddirseparator(char* str) { w::appenddirseparator(str); }

int zt_str_cmp(const char* a, const char* b) { return w::cmp(a, b); }
int zt_str_cmpcase(const char* a, const char* b) { return w::cmpcase(a, b); }

// The last argument picks the comparison: false matches exactly, true ignores case. The whole-word
// searches below are told apart by the same flag.
int zt_str_find(const char* str, const char* sub) { return w::find(str, sub, false); }
int zt_str_findcase(const char* str, const char* sub) { return w::find(str, sub, true); }
int zt_str_findwordonly(const char* str, const char* sub) { return w::findwordonly(str, sub, false); }
int zt_str_findcasewordonly(const char* str, const char* sub) { return w::findwordonly(str, sub, true); }

bool zt_str_beginscase(const char* str, const char* prefix)
{
    // The prefix alone drives the loop. When str is shorter, its terminator meets a prefix
    // character and ends the test: "ab" against "ABC" fails at index 2, before anything beyond the
    // terminator is read. An empty prefix gives true.
    for (; *prefix != 0; str++, prefix++)
        if (w::fold(w::unit(*str)) != w::fold(w::unit(*prefix)))
            return false;
    return true;
}

int zt_str_replace(char* str, const char* oldtext, const char* newtext)
{
    // The search result is passed on unchecked, -1 included, so replaceat must leave str alone for
    // a negative index. The three variants below rely on the same rule and differ only in the
    // search.
    return w::replaceat(str, zt_str_find(str, oldtext), oldtext, newtext);
}

int zt_str_replacecase(char* str, const char* oldtext, const char* newtext)
{
    return w::replaceat(str, zt_str_findcase(str, oldtext), oldtext, newtext);
}

int zt_str_replacewordonly(char* str, const char* oldtext, const char* newtext)
{
    return w::replaceat(str, zt_str_findwordonly(str, oldtext), oldtext, newtext);
}

int zt_str_replacecasewordonly(char* str, const char* oldtext, const char* newtext)
{
    return w::replaceat(str, zt_str_findcasewordonly(str, oldtext), oldtext, newtext);
}

int zt_str_middle(char* dst, const char* src, int start, int count) { return w::middle(dst, src, start, count); }
void zt_str_ucase(char* str) { w::ucase(str); }
void zt_str_lcase(char* str) { w::lcase(str); }
void zt_str_ltrim(char* str) { w::ltrim(str); }
void zt_str_rtrim(char* str) { w::rtrim(str); }

uint32_t zt_str_getcrc(const char* str) { return w::getcrc(str, false, zt_sys_getcrc); }
uint32_t zt_str_getcrccase(const char* str) { return w::getcrc(str, true, zt_sys_getcrc); }

// dst16 needs room for 512 units, which is 1024 bytes, not 512.
void zt_str_convertunicode(unsigned short* dst16, const char* src8) { w::convert(dst16, src8); }

void zt_str_getfiledirectory(char* dst, const char* path) { w::getfiledirectory(dst, path); }
void zt_str_getfilename(char* dst, const char* path) { w::getfilename(dst, path); }
void zt_str_getfileextension(char* dst, const char* path) { w::getfileextension(dst, path); }
