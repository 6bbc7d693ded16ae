/*
 * Checks the bindings that give scripts the 16-bit text functions: their published kinds, their
 * work on real buffers, and their answer to null. Texts travel as plain addresses of 16-bit
 * buffers, so the tests build them from narrow literals with text16 and convert a result back to
 * char before comparing it. Arguments set with args() serve the run calls after it until they are
 * replaced, and the run helper follows the result type of the binding.
 */
#include "engine/bind/zt_unicodebind.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_unicode.hpp"
#include "tests/support/zt_bindtest.hpp"

namespace {

using UnicodeBind = ZtBindTest;

// Holds a narrow literal as 16-bit units in a buffer of ZT_STR_SIZE, far more than the literals
// need, so a binding can copy or append into it in place. The object must outlive the run calls,
// since args() is given the address of its units.
struct text16
{
    explicit text16(const char* text) { zt_str_convertunicode(units, text); }
    unsigned short units[ZT_STR_SIZE];
};

TEST_F(UnicodeBind, InstallPublishesEveryBindingWithItsKind)
{
    const int i = ZT_VEK_TYPEINT;
    // Only zt_unicode_dectofloat is published as a float and only zt_unicode_dectolong as a
    // pointer, the kind that carries a 64-bit result; the others return an int, be it a status, a
    // position or a value.
    const int f = ZT_VEK_TYPEFLOAT;
    const int p = ZT_VEK_TYPEPOINTER;
    checkinstall(zt_unicode_ginstall, {
                                          {"zt_unicode_ginstall", i},
                                          {"zt_unicode_getchar", i},
                                          {"zt_unicode_setchar", i},
                                          {"zt_unicode_clear", i},
                                          {"zt_unicode_copy", i},
                                          {"zt_unicode_getsize", i},
                                          {"zt_unicode_getcrc", i},
                                          {"zt_unicode_getcrccase", i},
                                          {"zt_unicode_append", i},
                                          {"zt_unicode_appendcr", i},
                                          {"zt_unicode_appendtab", i},
                                          {"zt_unicode_appendchar", i},
                                          {"zt_unicode_appenddirseparator", i},
                                          {"zt_unicode_cmp", i},
                                          {"zt_unicode_cmpcase", i},
                                          {"zt_unicode_find", i},
                                          {"zt_unicode_findcase", i},
                                          {"zt_unicode_findwordonly", i},
                                          {"zt_unicode_findcasewordonly", i},
                                          {"zt_unicode_replace", i},
                                          {"zt_unicode_replacecase", i},
                                          {"zt_unicode_replacewordonly", i},
                                          {"zt_unicode_replacecasewordonly", i},
                                          {"zt_unicode_middle", i},
                                          {"zt_unicode_ucase", i},
                                          {"zt_unicode_lcase", i},
                                          {"zt_unicode_ltrim", i},
                                          {"zt_unicode_rtrim", i},
                                          {"zt_unicode_convertstr", i},
                                          {"zt_unicode_getfiledirectory", i},
                                          {"zt_unicode_getfilename", i},
                                          {"zt_unicode_getfileextension", i},
                                          {"zt_unicode_dectoint", i},
                                          {"zt_unicode_dectolong", p},
                                          {"zt_unicode_dectofloat", f},
                                          {"zt_unicode_inttodec", i},
                                          {"zt_unicode_inttohex", i},
                                          {"zt_unicode_inttobin", i},
                                          {"zt_unicode_longtodec", i},
                                          {"zt_unicode_longtohex", i},
                                          {"zt_unicode_longtobin", i},
                                          {"zt_unicode_floattodec", i},
                                          {"zt_unicode_appenddec", i},
                                          {"zt_unicode_appendhex", i},
                                          {"zt_unicode_appendbin", i},
                                          {"zt_unicode_appendlongdec", i},
                                          {"zt_unicode_appendlonghex", i},
                                          {"zt_unicode_appendlongbin", i},
                                          {"zt_unicode_appendfloat", i},
                                      });
}

TEST_F(UnicodeBind, TextsArriveAsBuffers)
{
    zt_unicode_ginstall(nullptr);
    text16 str("Hello"), sub("LL"), dst(""), number("-0x10");
    args(str.units, sub.units);
    // The plain search respects case, so "LL" is not found in "Hello" and gives -1. The variant
    // with "case" in its name ignores case and gives 2, the position counted from 0.
    EXPECT_EQ(runint("zt_unicode_find"), -1);
    EXPECT_EQ(runint("zt_unicode_findcase"), 2);
    // The destination comes first. The copy makes dst "Hello", and appending 42 in decimal adds
    // the digits with no separator, giving "Hello42".
    args(dst.units, str.units);
    EXPECT_EQ(runint("zt_unicode_copy"), 0);
    args(dst.units, 42);
    EXPECT_EQ(runint("zt_unicode_appenddec"), 0);
    // Starts uninitialised, because zt_unicode_convertstr writes the whole text; it turns the
    // 16-bit units into chars so that EXPECT_STREQ can compare them.
    char narrow[ZT_STR_SIZE];
    args(narrow, dst.units);
    EXPECT_EQ(runint("zt_unicode_convertstr"), 0);
    EXPECT_STREQ(narrow, "Hello42");
    args(number.units);
    // A sign may stand before a hexadecimal prefix: "-0x10" is minus 16 for the long conversion
    // and for the float one.
    EXPECT_EQ(runlong("zt_unicode_dectolong"), -16);
    EXPECT_EQ(runfloat("zt_unicode_dectofloat"), -16.0f);
    EXPECT_FALSE(reported("zt_unicode.cpp"));
}

TEST_F(UnicodeBind, NullTextsAreReportedWithTheirFallback)
{
    zt_unicode_ginstall(nullptr);
    text16 str("abc");
    const struct
    {
        const char* name;
        const void* first;
        const void* second;
        // The fallback is not uniform. It depends on the function and on which argument is null:
        // zt_unicode_middle gives 0 for a null first argument but -1 for a null second one.
        int result;
    } cases[] = {
        {"zt_unicode_ginstall", nullptr, nullptr, 0},     {"zt_unicode_getsize", nullptr, nullptr, -1},
        {"zt_unicode_getcrc", nullptr, nullptr, 0},       {"zt_unicode_copy", str.units, nullptr, -1},
        {"zt_unicode_cmp", nullptr, str.units, -1},       {"zt_unicode_find", nullptr, str.units, 0},
        {"zt_unicode_findcase", str.units, nullptr, -1},  {"zt_unicode_replace", str.units, nullptr, -1},
        {"zt_unicode_middle", nullptr, str.units, 0},     {"zt_unicode_middle", str.units, nullptr, -1},
        {"zt_unicode_ucase", nullptr, nullptr, 0},        {"zt_unicode_appendcr", nullptr, nullptr, -1},
        {"zt_unicode_dectoint", nullptr, nullptr, -1},    {"zt_unicode_longtobin", nullptr, nullptr, 0},
        {"zt_unicode_appendfloat", nullptr, nullptr, -1},
    };
    for (const auto& c : cases) {
        // The third argument is a valid text in each case, so a report can only come from the
        // nulls in the table.
        args(c.first, c.second, str.units);
        EXPECT_EQ(runint(c.name), c.result) << c.name;
        // The report has to be checked as well as the result, because a fallback such as 0 can
        // also be an ordinary return value.
        EXPECT_TRUE(reported("zt_unicode.cpp")) << c.name;
    }
    // Kept out of the table because its fallback is a float and has to be fetched with runfloat.
    args(nullptr);
    EXPECT_EQ(runfloat("zt_unicode_dectofloat"), -1.0f);
    EXPECT_TRUE(reported("zt_unicode.cpp"));
}

} // namespace
