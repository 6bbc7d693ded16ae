/*
 * Exposes the string module to scripts. Buffers that get written to are taken as raw pointers and
 * checked for null, while plain input texts are read through zt_tvekstringargument. Small helpers,
 * one for each argument layout, do the checking and converting and receive the string function as
 * a pointer, so that a binding is often a single line. The helpers also fix what a null buffer
 * returns, which differs between groups of bindings. zt_str_ginstall publishes the whole set.
 */
#include "engine/bind/zt_strbind.hpp"

#include "engine/core/zt_str.hpp"
#include "engine/script/zt_vekbind.hpp"

namespace {

// Goes into the null-argument reports next to the line number that each binding passes along.
constexpr const char kFile[] = "zt_str.cpp";

// An operation on the buffer of argument 0 alone.
int edit(int line, int fallback, void (*operation)(char*))
{
    char* str = zt_vek_requiredargument<char>(0, kFile, line);
    // The caller picks the result for a null buffer: zt_gstr_clear passes -1, but zt_gstr_ucase
    // passes 0, which is also the success value, so there only the report shows the difference.
    if (!str)
        return fallback;
    operation(str);
    return 0;
}

// An operation that writes into the buffer of argument 0 from the text of argument 1.
int fromtext(int line, void (*operation)(char*, const char*))
{
    char* dst = zt_vek_requiredargument<char>(0, kFile, line);
    if (!dst)
        return -1;
    // Converted only once the destination is known to be non-null, and kept as a local so that the
    // text stays valid while the operation reads it.
    const zt_tvekstringargument src(1);
    operation(dst, src.text);
    return 0;
}

// A number of argument 1 written into (or appended to) the buffer of argument 0.
template <typename T>
int number(int line, int fallback, void (*operation)(char*, T), T value)
{
    // The value was already read by the binding, so only the buffer is left to check. T is deduced
    // from the operation and from the value, and both must agree: pairing zt_vek_argumentint with
    // a function that takes a 64-bit value does not compile.
    char* str = zt_vek_requiredargument<char>(0, kFile, line);
    if (!str)
        return fallback;
    operation(str, value);
    return 0;
}

// Argument 0 is taken as a raw buffer pointer and argument 1 as a string. A null buffer is
// reported and answers 0 without running the search.
int search(int line, int (*operation)(const char*, const char*))
{
    const char* str = zt_vek_requiredargument<char>(0, kFile, line);
    if (!str)
        return 0;
    const zt_tvekstringargument sub(1);
    return operation(str, sub.text);
}

// Both arguments are read as strings, so there is no null report here and no line to pass. Any int
// function of two texts fits, which is why the word-only finds use it as well as the comparisons.
int compare(int (*operation)(const char*, const char*))
{
    const zt_tvekstringargument a(0);
    const zt_tvekstringargument b(1);
    return operation(a.text, b.text);
}

// Edits the buffer of argument 0 in place and returns the operation's own result, or 0 after
// reporting a null buffer. Both texts are held as locals because the operation needs them at the
// same time.
int replacement(int line, int (*operation)(char*, const char*, const char*))
{
    char* str = zt_vek_requiredargument<char>(0, kFile, line);
    if (!str)
        return 0;
    const zt_tvekstringargument oldtext(1);
    const zt_tvekstringargument newtext(2);
    return operation(str, oldtext.text, newtext.text);
}

int zt_gstr_ginstall() { return zt_vek_ginstallbinding(zt_str_ginstall, kFile, __LINE__); }

int zt_gstr_getchar()
{
    const char* str = zt_vek_requiredargument<char>(0, kFile, __LINE__);
    // The index is read only when there is a string to look into; a null one gives 0 after the
    // report.
    return str ? zt_str_getchar(str, zt_vek_argumentint(1)) : 0;
}

int zt_gstr_setchar()
{
    char* str = zt_vek_requiredargument<char>(0, kFile, __LINE__);
    // A null buffer skips the write, but the script still gets 0.
    if (str)
        zt_str_setchar(str, zt_vek_argumentint(1), zt_vek_argumentint(2));
    return 0;
}

// __LINE__ is expanded in each binding and not in the helper, so a report points to the binding
// that was called.
int zt_gstr_clear() { return edit(__LINE__, -1, zt_str_clear); }
int zt_gstr_copy() { return fromtext(__LINE__, zt_str_copy); }
int zt_gstr_getsize() { return zt_str_getsize(zt_tvekstringargument(0).text); }
// The cast turns an unsigned checksum into the int that the script receives, so one with the top
// bit set arrives negative: 0xFFFFFFFF becomes -1. Compare such results for equality, not by size.
int zt_gstr_getcrc() { return static_cast<int>(zt_str_getcrc(zt_tvekstringargument(0).text)); }
int zt_gstr_getcrccase() { return static_cast<int>(zt_str_getcrccase(zt_tvekstringargument(0).text)); }
int zt_gstr_append() { return fromtext(__LINE__, zt_str_append); }
int zt_gstr_appendcr() { return edit(__LINE__, -1, zt_str_appendcr); }
int zt_gstr_appendtab() { return edit(__LINE__, -1, zt_str_appendtab); }
int zt_gstr_appendchar() { return number(__LINE__, -1, zt_str_appendchar, zt_vek_argumentint(1)); }
int zt_gstr_appenddirseparator() { return edit(__LINE__, -1, zt_str_appenddirseparator); }
int zt_gstr_cmp() { return compare(zt_str_cmp); }
int zt_gstr_cmpcase() { return compare(zt_str_cmpcase); }
int zt_gstr_find() { return search(__LINE__, zt_str_find); }
int zt_gstr_findcase() { return search(__LINE__, zt_str_findcase); }
// Uses compare where zt_gstr_find uses search, so argument 0 is read as a string here and a null
// one is not reported by this layer.
int zt_gstr_findwordonly() { return compare(zt_str_findwordonly); }
int zt_gstr_findcasewordonly() { return compare(zt_str_findcasewordonly); }
int zt_gstr_replace() { return replacement(__LINE__, zt_str_replace); }
int zt_gstr_replacecase() { return replacement(__LINE__, zt_str_replacecase); }
int zt_gstr_replacewordonly() { return replacement(__LINE__, zt_str_replacewordonly); }
int zt_gstr_replacecasewordonly() { return replacement(__LINE__, zt_str_replacecasewordonly); }

int zt_gstr_middle()
{
    char* dst = zt_vek_requiredargument<char>(0, kFile, __LINE__);
    // Unlike the fromtext bindings, which answer -1, a null destination gives 0 here; otherwise
    // the result is the one of zt_str_middle.
    if (!dst)
        return 0;
    const zt_tvekstringargument src(1);
    return zt_str_middle(dst, src.text, zt_vek_argumentint(2), zt_vek_argumentint(3));
}

// The case and trim bindings pass 0 as fallback, so their result is 0 whether or not the buffer
// was null.
int zt_gstr_ucase() { return edit(__LINE__, 0, zt_str_ucase); }
int zt_gstr_lcase() { return edit(__LINE__, 0, zt_str_lcase); }
int zt_gstr_ltrim() { return edit(__LINE__, 0, zt_str_ltrim); }
int zt_gstr_rtrim() { return edit(__LINE__, 0, zt_str_rtrim); }

int zt_gstr_convertunicode()
{
    auto* dst = zt_vek_requiredargument<unsigned short>(0, kFile, __LINE__);
    // The source is checked only if the destination passed, so a call with two null pointers
    // produces one report. Either failure leaves src null and leads to the single -1 below.
    const char* src = dst ? zt_vek_requiredargument<char>(1, kFile, __LINE__) : nullptr;
    if (!src)
        return -1;
    zt_str_convertunicode(dst, src);
    return 0;
}

// The path functions share the destination and source layout of zt_str_copy and therefore its
// helper: a null destination is reported and answers -1.
int zt_gstr_getfiledirectory() { return fromtext(__LINE__, zt_str_getfiledirectory); }
int zt_gstr_getfilename() { return fromtext(__LINE__, zt_str_getfilename); }
int zt_gstr_getfileextension() { return fromtext(__LINE__, zt_str_getfileextension); }

int zt_gstr_dectoint() { return zt_str_dectoint(zt_tvekstringargument(0).text); }
// The return type has to stay 64 bits wide: a text such as 4294967296 would not fit in an int.
int64_t zt_gstr_dectolong() { return zt_str_dectolong(zt_tvekstringargument(0).text); }
float zt_gstr_dectofloat() { return zt_str_dectofloat(zt_tvekstringargument(0).text); }
// From here to zt_gstr_floattodec the fallback is 0, so a null buffer shows only in the report;
// the appending bindings after them answer -1 instead.
int zt_gstr_inttodec() { return number(__LINE__, 0, zt_str_inttodec, zt_vek_argumentint(1)); }
int zt_gstr_inttohex() { return number(__LINE__, 0, zt_str_inttohex, zt_vek_argumentint(1)); }
int zt_gstr_inttobin() { return number(__LINE__, 0, zt_str_inttobin, zt_vek_argumentint(1)); }
// The long variants must read argument 1 as a long, both to keep the upper 32 bits and to match
// the operation's parameter type.
int zt_gstr_longtodec() { return number(__LINE__, 0, zt_str_longtodec, zt_vek_argumentlong(1)); }
int zt_gstr_longtohex() { return number(__LINE__, 0, zt_str_longtohex, zt_vek_argumentlong(1)); }
int zt_gstr_longtobin() { return number(__LINE__, 0, zt_str_longtobin, zt_vek_argumentlong(1)); }
int zt_gstr_floattodec() { return number(__LINE__, 0, zt_str_floattodec, zt_vek_argumentfloat(1)); }
int zt_gstr_appenddec() { return number(__LINE__, -1, zt_str_appenddec, zt_vek_argumentint(1)); }
int zt_gstr_appendhex() { return number(__LINE__, -1, zt_str_appendhex, zt_vek_argumentint(1)); }
int zt_gstr_appendbin() { return number(__LINE__, -1, zt_str_appendbin, zt_vek_argumentint(1)); }
int zt_gstr_appendlongdec() { return number(__LINE__, -1, zt_str_appendlongdec, zt_vek_argumentlong(1)); }
int zt_gstr_appendlonghex() { return number(__LINE__, -1, zt_str_appendlonghex, zt_vek_argumentlong(1)); }
int zt_gstr_appendlongbin() { return number(__LINE__, -1, zt_str_appendlongbin, zt_vek_argumentlong(1)); }
int zt_gstr_appendfloat() { return number(__LINE__, -1, zt_str_appendfloat, zt_vek_argumentfloat(1)); }

} // namespace

int zt_str_ginstall(zt_tvek* vekclass)
{
    // The left column is the name a script calls and the right one the wrapper behind it. Since
    // many wrappers have the same type, a row pointing to the wrong one still compiles, so check
    // both columns when adding a row.
    static const zt_tvekbinding bindings[] = {
        {"zt_str_ginstall", zt_gstr_ginstall},
        {"zt_str_getchar", zt_gstr_getchar},
        {"zt_str_setchar", zt_gstr_setchar},
        {"zt_str_clear", zt_gstr_clear},
        {"zt_str_copy", zt_gstr_copy},
        {"zt_str_getsize", zt_gstr_getsize},
        {"zt_str_getcrc", zt_gstr_getcrc},
        {"zt_str_getcrccase", zt_gstr_getcrccase},
        {"zt_str_append", zt_gstr_append},
        {"zt_str_appendcr", zt_gstr_appendcr},
        {"zt_str_appendtab", zt_gstr_appendtab},
        {"zt_str_appendchar", zt_gstr_appendchar},
        {"zt_str_appenddirseparator", zt_gstr_appenddirseparator},
        {"zt_str_cmp", zt_gstr_cmp},
        {"zt_str_cmpcase", zt_gstr_cmpcase},
        {"zt_str_find", zt_gstr_find},
        {"zt_str_findcase", zt_gstr_findcase},
        {"zt_str_findwordonly", zt_gstr_findwordonly},
        {"zt_str_findcasewordonly", zt_gstr_findcasewordonly},
        {"zt_str_replace", zt_gstr_replace},
        {"zt_str_replacecase", zt_gstr_replacecase},
        {"zt_str_replacewordonly", zt_gstr_replacewordonly},
        {"zt_str_replacecasewordonly", zt_gstr_replacecasewordonly},
        {"zt_str_middle", zt_gstr_middle},
        {"zt_str_ucase", zt_gstr_ucase},
        {"zt_str_lcase", zt_gstr_lcase},
        {"zt_str_ltrim", zt_gstr_ltrim},
        {"zt_str_rtrim", zt_gstr_rtrim},
        {"zt_str_convertunicode", zt_gstr_convertunicode},
        {"zt_str_getfiledirectory", zt_gstr_getfiledirectory},
        {"zt_str_getfilename", zt_gstr_getfilename},
        {"zt_str_getfileextension", zt_gstr_getfileextension},
        {"zt_str_dectoint", zt_gstr_dectoint},
        {"zt_str_dectolong", zt_gstr_dectolong},
        {"zt_str_dectofloat", zt_gstr_dectofloat},
        {"zt_str_inttodec", zt_gstr_inttodec},
        {"zt_str_inttohex", zt_gstr_inttohex},
        {"zt_str_inttobin", zt_gstr_inttobin},
        {"zt_str_longtodec", zt_gstr_longtodec},
        {"zt_str_longtohex", zt_gstr_longtohex},
        {"zt_str_longtobin", zt_gstr_longtobin},
        {"zt_str_floattodec", zt_gstr_floattodec},
        {"zt_str_appenddec", zt_gstr_appenddec},
        {"zt_str_appendhex", zt_gstr_appendhex},
        {"zt_str_appendbin", zt_gstr_appendbin},
        {"zt_str_appendlongdec", zt_gstr_appendlongdec},
        {"zt_str_appendlonghex", zt_gstr_appendlonghex},
        {"zt_str_appendlongbin", zt_gstr_appendlongbin},
        {"zt_str_appendfloat", zt_gstr_appendfloat},
    };
    zt_vek_registerbindings(vekclass, bindings);
    return 0;
}
