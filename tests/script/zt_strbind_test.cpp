/*
 * Tests the string bindings, called by name from C++ and also from a small script. A function that
 * produces text takes the destination buffer as its first argument and changes it in place, while
 * the return value is a status, count or length. Running the installer with null registers the
 * functions for calls by name; the script test runs it again with the script's class. Null
 * pointers lead to a report and a fallback value that differs between functions.
 */
#include <cstring>

#include "engine/bind/zt_strbind.hpp"
#include "engine/core/zt_str.hpp"
#include "tests/support/zt_bindtest.hpp"

namespace {

using StrBind = ZtBindTest;

TEST_F(StrBind, InstallPublishesEveryBindingWithItsKind)
{
    // Text results go into the caller's buffer, so nearly all of these return an int; the 64-bit
    // result of zt_str_dectolong uses the pointer kind.
    const int i = ZT_VEK_TYPEINT;
    const int f = ZT_VEK_TYPEFLOAT;
    const int p = ZT_VEK_TYPEPOINTER;
    checkinstall(zt_str_ginstall, {
                                      {"zt_str_ginstall", i},
                                      {"zt_str_getchar", i},
                                      {"zt_str_setchar", i},
                                      {"zt_str_clear", i},
                                      {"zt_str_copy", i},
                                      {"zt_str_getsize", i},
                                      {"zt_str_getcrc", i},
                                      {"zt_str_getcrccase", i},
                                      {"zt_str_append", i},
                                      {"zt_str_appendcr", i},
                                      {"zt_str_appendtab", i},
                                      {"zt_str_appendchar", i},
                                      {"zt_str_appenddirseparator", i},
                                      {"zt_str_cmp", i},
                                      {"zt_str_cmpcase", i},
                                      {"zt_str_find", i},
                                      {"zt_str_findcase", i},
                                      {"zt_str_findwordonly", i},
                                      {"zt_str_findcasewordonly", i},
                                      {"zt_str_replace", i},
                                      {"zt_str_replacecase", i},
                                      {"zt_str_replacewordonly", i},
                                      {"zt_str_replacecasewordonly", i},
                                      {"zt_str_middle", i},
                                      {"zt_str_ucase", i},
                                      {"zt_str_lcase", i},
                                      {"zt_str_ltrim", i},
                                      {"zt_str_rtrim", i},
                                      {"zt_str_convertunicode", i},
                                      {"zt_str_getfiledirectory", i},
                                      {"zt_str_getfilename", i},
                                      {"zt_str_getfileextension", i},
                                      {"zt_str_dectoint", i},
                                      {"zt_str_dectolong", p},
                                      {"zt_str_dectofloat", f},
                                      {"zt_str_inttodec", i},
                                      {"zt_str_inttohex", i},
                                      {"zt_str_inttobin", i},
                                      {"zt_str_longtodec", i},
                                      {"zt_str_longtohex", i},
                                      {"zt_str_longtobin", i},
                                      {"zt_str_floattodec", i},
                                      {"zt_str_appenddec", i},
                                      {"zt_str_appendhex", i},
                                      {"zt_str_appendbin", i},
                                      {"zt_str_appendlongdec", i},
                                      {"zt_str_appendlonghex", i},
                                      {"zt_str_appendlongbin", i},
                                      {"zt_str_appendfloat", i},
                                  });
}

TEST_F(StrBind, BuffersAreWrittenAndTextsRead)
{
    zt_str_ginstall(nullptr);
    char buffer[ZT_STR_SIZE] = "a.b.c";
    args(buffer, ".", "--");
    // Just the first match is replaced: a.b.c becomes a--b.c, and 1 is returned.
    EXPECT_EQ(runint("zt_str_replace"), 1);
    EXPECT_STREQ(buffer, "a--b.c");
    // Starts at offset 3 and asks for 10 characters, but hello has two left, so the result is lo.
    args(buffer, "hello", 3, 10);
    EXPECT_EQ(runint("zt_str_middle"), 1);
    EXPECT_STREQ(buffer, "lo");
    // Appends behind the lo left by the step before. The value is passed as a 64-bit integer, so
    // -1 prints as 16 digits of f.
    args(buffer, int64_t{-1});
    EXPECT_EQ(runint("zt_str_appendlonghex"), 0);
    EXPECT_STREQ(buffer, "lo0xffffffffffffffff");
    // Both the directory and the extension are dropped, so b/c.txt gives c.
    args(buffer, "b/c.txt");
    EXPECT_EQ(runint("zt_str_getfilename"), 0);
    EXPECT_STREQ(buffer, "c");
    // The cat at offset 2 follows an underscore, which counts as part of a word, so the match is
    // the one at offset 6.
    args("a_cat cat", "cat");
    EXPECT_EQ(runint("zt_str_findwordonly"), 6);
    args("abc");
    // The checksum has its top bit set and arrives as a negative int, hence the cast before
    // comparing.
    EXPECT_EQ(static_cast<uint32_t>(runint("zt_str_getcrc")), 0xCA6598D0u);
    // The 0x prefix is understood, so the text is read as hexadecimal.
    args("0x10");
    EXPECT_EQ(runlong("zt_str_dectolong"), 16);
    args("-2.5");
    EXPECT_EQ(runfloat("zt_str_dectofloat"), -2.5f);
    // The output holds one unsigned short per character, so a char buffer would not do here.
    unsigned short wide[ZT_STR_SIZE] = {};
    args(wide, "hi");
    EXPECT_EQ(runint("zt_str_convertunicode"), 0);
    EXPECT_EQ(wide[1], 'i');
    EXPECT_FALSE(reported("zt_str.cpp"));
}

TEST_F(StrBind, ScriptCallsPassBuffersAndLiterals)
{
    zt_str_ginstall(nullptr);
    char buffer[ZT_STR_SIZE] = "";
    // The script reaches the C++ buffer through register a5, which must hold its address before
    // the script runs.
    zt_veka(5).l = reinterpret_cast<int64_t>(buffer);
    zt_vekbuilder b;
    b.add("callcfunction const::zt_str_copy,$a5,string::Quindral");
    b.add("callcfunction const::zt_str_append,$a5,string::Zt");
    b.add("callcfunction const::zt_str_getsize,$a5").add("end $d0").build();
    // Runs after build and before execute: the script names its functions through const::, and the
    // installer is given the class that uses them.
    zt_str_ginstall(b.vekclass);
    EXPECT_EQ(execute(b.vekclass), 0);
    EXPECT_STREQ(buffer, "QuindralZt");
    // Quindral has 8 characters and Zt adds 2, so the size call yields 10.
    EXPECT_EQ(zt_vek_getvariabledresult(), 10);
}

TEST_F(StrBind, NullBuffersAreReportedWithTheirFallback)
{
    zt_str_ginstall(nullptr);
    char buffer[ZT_STR_SIZE] = "kept";
    // Pairs a function with its fallback for a null first argument. Some give 0 and others -1, so
    // a caller cannot test for one value throughout.
    const struct
    {
        const char* name;
        int result;
    } cases[] = {
        {"zt_str_ginstall", 0}, {"zt_str_getchar", 0},         {"zt_str_clear", -1},
        {"zt_str_copy", -1},    {"zt_str_append", -1},         {"zt_str_appendchar", -1},
        {"zt_str_find", 0},     {"zt_str_replace", 0},         {"zt_str_middle", 0},
        {"zt_str_rtrim", 0},    {"zt_str_convertunicode", -1}, {"zt_str_getfileextension", -1},
        {"zt_str_inttohex", 0}, {"zt_str_floattodec", 0},      {"zt_str_appendlongdec", -1},
    };
    for (const auto& c : cases) {
        // The first argument alone is null; the others are usable, so the report must come from
        // the first.
        args(nullptr, buffer, buffer, 1);
        EXPECT_EQ(runint(c.name), c.result) << c.name;
        EXPECT_TRUE(reported("zt_str.cpp")) << c.name;
    }
    // Here the destination is valid and the source is null, which is reported as well.
    args(buffer, nullptr);
    EXPECT_EQ(runint("zt_str_convertunicode"), -1);
    EXPECT_TRUE(reported("zt_str.cpp"));
    // These two take null as empty text: the size is 0 and two nulls compare equal, with no
    // report.
    args(nullptr, nullptr);
    EXPECT_EQ(runint("zt_str_getsize"), 0);
    EXPECT_EQ(runint("zt_str_cmp"), 0);
    EXPECT_FALSE(reported("zt_str.cpp"));
    // The buffer was passed along in the failing calls above, and none of them may have written to
    // it.
    EXPECT_STREQ(buffer, "kept");
}

} // namespace
