/*
 * Publishes the 16-bit text functions to scripts through the table in zt_unicode_ginstall. Most
 * wrappers are one line that hands a text function to a template or helper chosen by the shape of
 * its arguments: one text, two texts, a text and a number, a search, a replacement or a parser.
 * The helper fetches the texts, reports the first null one with the line of the wrapper and
 * returns a fallback without calling the function. The fallback differs between wrappers, 0 for
 * some and -1 for others, so scripts that test it depend on the choice made here.
 */
#include "engine/bind/zt_unicodebind.hpp"

#include <type_traits>

#include "engine/core/zt_unicode.hpp"
#include "engine/script/zt_vekbind.hpp"

namespace {

constexpr const char kFile[] = "zt_unicode.cpp";

using text16 = unsigned short;

// An operation on the text of argument 0 alone.
int edit(int line, int fallback, void (*operation)(text16*))
{
    // Success answers 0. With a fallback of -1 the script can tell a null text from success; with
    // 0, as in the case and trim wrappers, only the report shows it.
    text16* str = zt_vek_requiredargument<text16>(0, kFile, line);
    if (!str)
        return fallback;
    operation(str);
    return 0;
}

// An operation on the texts of arguments 0 and 1; -1 when either is null.
template <typename A, typename B, typename R>
int pair(int line, R (*operation)(A*, const B*))
{
    // A and B are deduced separately, so the source may have another element type than the target.
    // Argument 1 is fetched only when argument 0 is there, so at most one null is reported.
    auto* a = zt_vek_requiredargument<A>(0, kFile, line);
    const auto* b = a ? zt_vek_requiredargument<const B>(1, kFile, line) : nullptr;
    // b is also null when a was null, so one test covers both.
    if (!b)
        return -1;
    // Chosen at compile time, because the result of a void function cannot be returned as an int
    // and the other branch would not compile for it. Void operations answer 0, the others pass on
    // their own result.
    if constexpr (std::is_void_v<R>) {
        operation(a, b);
        return 0;
    } else {
        return operation(a, b);
    }
}

// A number of argument 1 written into (or appended to) the text of argument 0.
template <typename T>
int number(int line, int fallback, void (*operation)(text16*, T), T value)
{
    // The caller has already fetched the value, so a null text skips only the writing. T is
    // deduced from operation and value together, so the two types must agree.
    text16* str = zt_vek_requiredargument<text16>(0, kFile, line);
    if (!str)
        return fallback;
    operation(str, value);
    return 0;
}

// A search reports a null text as 0 and a null sub-text as -1.
int search(int line, int (*operation)(const text16*, const text16*))
{
    // The text is tested first, so when both are null the answer is 0 and there is one report.
    const text16* str = zt_vek_requiredargument<text16>(0, kFile, line);
    if (!str)
        return 0;
    const text16* sub = zt_vek_requiredargument<text16>(1, kFile, line);
    return sub ? operation(str, sub) : -1;
}

int replacement(int line, int (*operation)(text16*, const text16*, const text16*))
{
    // Each argument is fetched only if the one before it was there, so a null newtext stands for
    // any of the three being missing. The operation gets no buffer size, so argument 0 must have
    // room for a text that grows.
    text16* str = zt_vek_requiredargument<text16>(0, kFile, line);
    const text16* oldtext = str ? zt_vek_requiredargument<text16>(1, kFile, line) : nullptr;
    const text16* newtext = oldtext ? zt_vek_requiredargument<text16>(2, kFile, line) : nullptr;
    if (!newtext)
        return -1;
    return operation(str, oldtext, newtext);
}

// A parser of the text of argument 0; fallback when it is null.
template <typename R>
R parse(int line, R fallback, R (*operation)(const text16*))
{
    // R is deduced from both the fallback and the parser, which is why callers write 0u,
    // int64_t{-1} or -1.0f where a plain -1 would not compile.
    const text16* text = zt_vek_requiredargument<text16>(0, kFile, line);
    return text ? operation(text) : fallback;
}

int zt_gunicode_ginstall() { return zt_vek_ginstallbinding(zt_unicode_ginstall, kFile, __LINE__); }

int zt_gunicode_getchar()
{
    const text16* str = zt_vek_requiredargument<text16>(0, kFile, __LINE__);
    // Only the text is checked; the position in argument 1 goes through as it is.
    return str ? zt_unicode_getchar(str, zt_vek_argumentint(1)) : 0;
}

int zt_gunicode_setchar()
{
    text16* str = zt_vek_requiredargument<text16>(0, kFile, __LINE__);
    if (str)
        zt_unicode_setchar(str, zt_vek_argumentint(1), zt_vek_argumentint(2));
    return 0;
}

int zt_gunicode_clear() { return edit(__LINE__, -1, zt_unicode_clear); }
int zt_gunicode_copy() { return pair(__LINE__, zt_unicode_copy); }
int zt_gunicode_getsize() { return parse(__LINE__, -1, zt_unicode_getsize); }
// The unsigned checksum becomes an int with the same bits, so 0xFFFFFFFF arrives as -1.
int zt_gunicode_getcrc() { return static_cast<int>(parse(__LINE__, 0u, zt_unicode_getcrc)); }
int zt_gunicode_getcrccase() { return static_cast<int>(parse(__LINE__, 0u, zt_unicode_getcrccase)); }
int zt_gunicode_append() { return pair(__LINE__, zt_unicode_append); }
int zt_gunicode_appendcr() { return edit(__LINE__, -1, zt_unicode_appendcr); }
int zt_gunicode_appendtab() { return edit(__LINE__, -1, zt_unicode_appendtab); }
// The character arrives as a number, so it takes the same path as the numeric appends, with -1 for
// a null text.
int zt_gunicode_appendchar() { return number(__LINE__, -1, zt_unicode_appendchar, zt_vek_argumentint(1)); }
int zt_gunicode_appenddirseparator() { return edit(__LINE__, -1, zt_unicode_appenddirseparator); }
int zt_gunicode_cmp() { return pair(__LINE__, zt_unicode_cmp); }
int zt_gunicode_cmpcase() { return pair(__LINE__, zt_unicode_cmpcase); }
int zt_gunicode_find() { return search(__LINE__, zt_unicode_find); }
int zt_gunicode_findcase() { return search(__LINE__, zt_unicode_findcase); }
int zt_gunicode_findwordonly() { return search(__LINE__, zt_unicode_findwordonly); }
int zt_gunicode_findcasewordonly() { return search(__LINE__, zt_unicode_findcasewordonly); }
int zt_gunicode_replace() { return replacement(__LINE__, zt_unicode_replace); }
int zt_gunicode_replacecase() { return replacement(__LINE__, zt_unicode_replacecase); }
int zt_gunicode_replacewordonly() { return replacement(__LINE__, zt_unicode_replacewordonly); }
int zt_gunicode_replacecasewordonly() { return replacement(__LINE__, zt_unicode_replacecasewordonly); }

int zt_gunicode_middle()
{
    text16* dst = zt_vek_requiredargument<text16>(0, kFile, __LINE__);
    if (!dst)
        return 0;
    const text16* src = zt_vek_requiredargument<text16>(1, kFile, __LINE__);
    // Uses the same codes as search: 0 when the text of argument 0 is null, -1 when that of
    // argument 1 is.
    return src ? zt_unicode_middle(dst, src, zt_vek_argumentint(2), zt_vek_argumentint(3)) : -1;
}

// A null text answers 0 here, the same as success, whereas clear and appendcr answer -1.
int zt_gunicode_ucase() { return edit(__LINE__, 0, zt_unicode_ucase); }
int zt_gunicode_lcase() { return edit(__LINE__, 0, zt_unicode_lcase); }
int zt_gunicode_ltrim() { return edit(__LINE__, 0, zt_unicode_ltrim); }
int zt_gunicode_rtrim() { return edit(__LINE__, 0, zt_unicode_rtrim); }
// pair takes the source type from the signature of zt_unicode_convertstr, so a different kind of
// source text needs no helper of its own.
int zt_gunicode_convertstr() { return pair(__LINE__, zt_unicode_convertstr); }
int zt_gunicode_getfiledirectory() { return pair(__LINE__, zt_unicode_getfiledirectory); }
int zt_gunicode_getfilename() { return pair(__LINE__, zt_unicode_getfilename); }
int zt_gunicode_getfileextension() { return pair(__LINE__, zt_unicode_getfileextension); }

// The -1 for a null text is also a number that a text can spell, so the answer alone does not
// prove a failure.
int zt_gunicode_dectoint() { return parse(__LINE__, -1, zt_unicode_dectoint); }
int64_t zt_gunicode_dectolong() { return parse(__LINE__, int64_t{-1}, zt_unicode_dectolong); }
float zt_gunicode_dectofloat() { return parse(__LINE__, -1.0f, zt_unicode_dectofloat); }
// The conversions that replace the text answer 0 for a null one; those that append to it answer
// -1.
int zt_gunicode_inttodec() { return number(__LINE__, 0, zt_unicode_inttodec, zt_vek_argumentint(1)); }
int zt_gunicode_inttohex() { return number(__LINE__, 0, zt_unicode_inttohex, zt_vek_argumentint(1)); }
int zt_gunicode_inttobin() { return number(__LINE__, 0, zt_unicode_inttobin, zt_vek_argumentint(1)); }
// The value must be fetched with zt_vek_argumentlong: an int would clash with the function's
// parameter when T is deduced.
int zt_gunicode_longtodec() { return number(__LINE__, 0, zt_unicode_longtodec, zt_vek_argumentlong(1)); }
int zt_gunicode_longtohex() { return number(__LINE__, 0, zt_unicode_longtohex, zt_vek_argumentlong(1)); }
int zt_gunicode_longtobin() { return number(__LINE__, 0, zt_unicode_longtobin, zt_vek_argumentlong(1)); }
int zt_gunicode_floattodec() { return number(__LINE__, 0, zt_unicode_floattodec, zt_vek_argumentfloat(1)); }
int zt_gunicode_appenddec() { return number(__LINE__, -1, zt_unicode_appenddec, zt_vek_argumentint(1)); }
int zt_gunicode_appendhex() { return number(__LINE__, -1, zt_unicode_appendhex, zt_vek_argumentint(1)); }
int zt_gunicode_appendbin() { return number(__LINE__, -1, zt_unicode_appendbin, zt_vek_argumentint(1)); }
int zt_gunicode_appendlongdec() { return number(__LINE__, -1, zt_unicode_appendlongdec, zt_vek_argumentlong(1)); }
int zt_gunicode_appendlonghex() { return number(__LINE__, -1, zt_unicode_appendlonghex, zt_vek_argumentlong(1)); }
int zt_gunicode_appendlongbin() { return number(__LINE__, -1, zt_unicode_appendlongbin, zt_vek_argumentlong(1)); }
int zt_gunicode_appendfloat() { return number(__LINE__, -1, zt_unicode_appendfloat, zt_vek_argumentfloat(1)); }

} // namespace

int zt_unicode_ginstall(zt_tvek* vekclass)
{
    // Static, so the rows stay in place after the return. A wrapper is reachable from scripts only
    // through its row, under the string given there.
    static const zt_tvekbinding bindings[] = {
        {"zt_unicode_ginstall", zt_gunicode_ginstall},
        {"zt_unicode_getchar", zt_gunicode_getchar},
        {"zt_unicode_setchar", zt_gunicode_setchar},
        {"zt_unicode_clear", zt_gunicode_clear},
        {"zt_unicode_copy", zt_gunicode_copy},
        {"zt_unicode_getsize", zt_gunicode_getsize},
        {"zt_unicode_getcrc", zt_gunicode_getcrc},
        {"zt_unicode_getcrccase", zt_gunicode_getcrccase},
        {"zt_unicode_append", zt_gunicode_append},
        {"zt_unicode_appendcr", zt_gunicode_appendcr},
        {"zt_unicode_appendtab", zt_gunicode_appendtab},
        {"zt_unicode_appendchar", zt_gunicode_appendchar},
        {"zt_unicode_appenddirseparator", zt_gunicode_appenddirseparator},
        {"zt_unicode_cmp", zt_gunicode_cmp},
        {"zt_unicode_cmpcase", zt_gunicode_cmpcase},
        {"zt_unicode_find", zt_gunicode_find},
        {"zt_unicode_findcase", zt_gunicode_findcase},
        {"zt_unicode_findwordonly", zt_gunicode_findwordonly},
        {"zt_unicode_findcasewordonly", zt_gunicode_findcasewordonly},
        {"zt_unicode_replace", zt_gunicode_replace},
        {"zt_unicode_replacecase", zt_gunicode_replacecase},
        {"zt_unicode_replacewordonly", zt_gunicode_replacewordonly},
        {"zt_unicode_replacecasewordonly", zt_gunicode_replacecasewordonly},
        {"zt_unicode_middle", zt_gunicode_middle},
        {"zt_unicode_ucase", zt_gunicode_ucase},
        {"zt_unicode_lcase", zt_gunicode_lcase},
        {"zt_unicode_ltrim", zt_gunicode_ltrim},
        {"zt_unicode_rtrim", zt_gunicode_rtrim},
        {"zt_unicode_convertstr", zt_gunicode_convertstr},
        {"zt_unicode_getfiledirectory", zt_gunicode_getfiledirectory},
        {"zt_unicode_getfilename", zt_gunicode_getfilename},
        {"zt_unicode_getfileextension", zt_gunicode_getfileextension},
        {"zt_unicode_dectoint", zt_gunicode_dectoint},
        {"zt_unicode_dectolong", zt_gunicode_dectolong},
        {"zt_unicode_dectofloat", zt_gunicode_dectofloat},
        {"zt_unicode_inttodec", zt_gunicode_inttodec},
        {"zt_unicode_inttohex", zt_gunicode_inttohex},
        {"zt_unicode_inttobin", zt_gunicode_inttobin},
        {"zt_unicode_longtodec", zt_gunicode_longtodec},
        {"zt_unicode_longtohex", zt_gunicode_longtohex},
        {"zt_unicode_longtobin", zt_gunicode_longtobin},
        {"zt_unicode_floattodec", zt_gunicode_floattodec},
        {"zt_unicode_appenddec", zt_gunicode_appenddec},
        {"zt_unicode_appendhex", zt_gunicode_appendhex},
        {"zt_unicode_appendbin", zt_gunicode_appendbin},
        {"zt_unicode_appendlongdec", zt_gunicode_appendlongdec},
        {"zt_unicode_appendlonghex", zt_gunicode_appendlonghex},
        {"zt_unicode_appendlongbin", zt_gunicode_appendlongbin},
        {"zt_unicode_appendfloat", zt_gunicode_appendfloat},
    };
    zt_vek_registerbindings(vekclass, bindings);
    return 0;
}
