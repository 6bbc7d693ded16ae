// 8-bit text functions: buffer limits, comparison, search and replacement, pieces, CRC and paths.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/core/zt_str.hpp"

namespace {
// A 512-byte text buffer with guard bytes behind it, so a write past index 511 is seen.
struct textbuffer
{
    char text[ZT_STR_SIZE];
    char guard[16];
    textbuffer(const std::string& s = "")
    {
        std::memset(text, 0, sizeof text);
        std::memset(guard, 0x5A, sizeof guard);
        // Up to 511 bytes of s leave a zero behind them from the memset above; 512 or more fill
        // the array and leave no terminator.
        std::memcpy(text, s.data(), s.size() < sizeof text ? s.size() : sizeof text);
    }
    void fill(char c) { std::memset(text, c, sizeof text); }
    bool guardintact() const
    {
        for (char g : guard) {
            if (g != 0x5A)
                return false;
        }
        return true;
    }
    // strnlen stops after 512 bytes, so an unterminated buffer can be read without running into
    // the guard.
    std::string str() const { return std::string(text, strnlen(text, sizeof text)); }
};

// The longest text that fits: 511 characters plus the terminator make 512 bytes.
const std::string full511(511, 'q');
} // namespace

TEST(StrAccess, GetcharAndSetcharStayInsideTheBuffer)
{
    // Byte 0xE9 must come back as 233. Sign extension of a signed char would give -23.
    textbuffer b("abc\xe9");
    EXPECT_EQ(zt_str_getchar(b.text, 0), 'a');
    EXPECT_EQ(zt_str_getchar(b.text, 3), 233);
    EXPECT_EQ(zt_str_getchar(b.text, -1), 0);
    EXPECT_EQ(zt_str_getchar(b.text, 512), 0);
    zt_str_setchar(b.text, 1, 0x158); // low byte 'X'
    zt_str_setchar(b.text, 512, 'z');
    zt_str_setchar(b.text, -1, 'z');
    EXPECT_EQ(b.str(), "aXc\xe9");
    EXPECT_TRUE(b.guardintact());
    // Index 511 is the last one accepted, even though a nonzero byte there takes the terminator's
    // place.
    zt_str_setchar(b.text, 511, 'z');
    EXPECT_EQ(b.text[511], 'z');
}

TEST(StrAccess, CopyCutsAt511AndNullEmpties)
{
    // The source has no terminator in its 600 bytes, so the copy has to stop by count: 511
    // characters, then a zero at index 511.
    char source[600];
    std::memset(source, 'k', sizeof source);
    textbuffer b;
    zt_str_copy(b.text, source);
    EXPECT_EQ(b.str(), std::string(511, 'k'));
    EXPECT_TRUE(b.guardintact());
    zt_str_copy(b.text, nullptr);
    EXPECT_EQ(zt_str_getsize(b.text), 0);
    zt_str_copy(b.text, full511.c_str());
    EXPECT_EQ(b.str(), full511);
}

TEST(StrAccess, GetsizeCountsAtMost511)
{
    textbuffer b;
    EXPECT_EQ(zt_str_getsize(b.text), 0);
    // With no zero in the 512 bytes, the size is 511, the longest text a buffer can hold, not 512.
    b.fill('x');
    EXPECT_EQ(zt_str_getsize(b.text), 511);
    EXPECT_EQ(zt_str_getsize("hello"), 5);
}

TEST(StrAppend, CutsAt511AndRepairsAFullBuffer)
{
    // One place is free: 'x' goes to index 510, the terminator to 511, and "yz" is dropped.
    textbuffer b(std::string(510, 'a'));
    zt_str_append(b.text, "xyz");
    EXPECT_EQ(b.str(), std::string(510, 'a') + "x");
    EXPECT_TRUE(b.guardintact());

    // No place is free, so each append function in turn must leave the text and the guard as they
    // are.
    textbuffer full(full511);
    zt_str_append(full.text, "xyz");
    zt_str_appendchar(full.text, 'x');
    zt_str_appendcr(full.text);
    zt_str_appendtab(full.text);
    zt_str_appenddirseparator(full.text);
    EXPECT_EQ(full.str(), full511);
    EXPECT_TRUE(full.guardintact());

    // All 512 bytes are nonzero. The append adds nothing, but it puts the missing terminator at
    // index 511, which shortens the text to 511 characters.
    textbuffer unterminated;
    unterminated.fill('u');
    zt_str_append(unterminated.text, "xyz");
    EXPECT_EQ(unterminated.text[511], 0);
    EXPECT_EQ(unterminated.str(), std::string(511, 'u'));
    EXPECT_TRUE(unterminated.guardintact());
}

TEST(StrAppend, SingleCharacters)
{
    textbuffer b("ab");
    zt_str_appendchar(b.text, 'c');
    zt_str_appendcr(b.text);
    zt_str_appendtab(b.text);
    zt_str_appendchar(b.text, 0);     // a zero byte leaves the text as it is
    zt_str_appendchar(b.text, 0x141); // low byte 'A'
    EXPECT_EQ(b.str(), "abc\n\tA");

    textbuffer last(std::string(510, 'a'));
    zt_str_appendchar(last.text, 'z');
    EXPECT_EQ(last.str(), std::string(510, 'a') + "z");
    EXPECT_TRUE(last.guardintact());
}

// Only a trailing '/' counts as a separator already present. A backslash or a colon at the end
// still gets a '/' added, and an empty text becomes "/".
TEST(StrAppend, DirSeparator)
{
    struct
    {
        const char* text;
        const char* result;
    } cases[] = {{"dir/", "dir/"}, {"", "/"}, {"dir\\", "dir\\/"}, {"c:", "c:/"}, {"dir", "dir/"}};
    for (const auto& c : cases) {
        textbuffer b(c.text);
        zt_str_appenddirseparator(b.text);
        EXPECT_EQ(b.str(), c.result) << c.text;
    }
}

TEST(StrCompare, ExactAndCaseInsensitive)
{
    // cmp answers 0 for equal and -1 for different, with no order: both "a","b" and "b","a" give
    // -1. cmpcase orders the texts after folding to lower case: 'Z' becomes 'z' (0x7A) and so
    // ranks above '[' (0x5B), which folding to upper case would reverse. Characters compare as
    // signed values, so 0xE9 (-23) ranks below 'a'.
    struct
    {
        const char* a;
        const char* b;
        int cmp;
        int cmpcase;
    } cases[] = {
        {"abc", "abc", 0, 0}, {"abc", "ABC", -1, 0}, {"b", "a", -1, 1}, {"a", "b", -1, -1},
        {"a", "ab", -1, -1},  {"ab", "a", -1, 1},    {"", "", 0, 0},    {"\xe9", "a", -1, -1},
        {"a", "\xe9", -1, 1}, {"[", "a", -1, -1},    {"Z", "[", -1, 1}, {"", "a", -1, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(zt_str_cmp(c.a, c.b), c.cmp) << c.a << " / " << c.b;
        EXPECT_EQ(zt_str_cmpcase(c.a, c.b), c.cmpcase) << c.a << " / " << c.b;
    }
}

TEST(StrCompare, NullsAndUnterminatedBuffers)
{
    EXPECT_EQ(zt_str_cmp(nullptr, "a"), -1);
    EXPECT_EQ(zt_str_cmp("a", nullptr), -1);
    // The two functions differ on a pair of nulls: cmp calls them different, cmpcase calls them
    // equal.
    EXPECT_EQ(zt_str_cmp(nullptr, nullptr), -1);
    EXPECT_EQ(zt_str_cmpcase(nullptr, nullptr), 0);
    EXPECT_EQ(zt_str_cmpcase("a", nullptr), -1);
    EXPECT_EQ(zt_str_cmpcase(nullptr, "a"), -1);

    textbuffer a, b;
    a.fill('m');
    b.fill('M');
    // A buffer without a terminator does not even equal itself: running through all 512 bytes
    // without meeting a zero counts as different.
    EXPECT_EQ(zt_str_cmp(a.text, a.text), -1);
    EXPECT_EQ(zt_str_cmpcase(a.text, b.text), -1);
}

TEST(StrSearch, FindTable)
{
    // An empty search text is found at 0 in a non-empty string, but not in an empty one, and not
    // by the word searches. For those, '_' belongs to a word, so "a_cat cat" matches at 6 and not
    // at 2, while '.' and byte 0xE9 end one. The last string is written in two parts because
    // "\xe9ca" would otherwise be read as one long hex escape.
    struct
    {
        const char* str;
        const char* sub;
        int find;
        int findcase;
        int wordonly;
        int casewordonly;
    } cases[] = {
        {"hello", "", 0, 0, -1, -1},
        {"", "", -1, -1, -1, -1},
        {"Hello", "LL", -1, 2, -1, -1},
        {"Hello", "ll", 2, 2, -1, -1},
        {"a_cat cat", "cat", 2, 2, 6, 6},
        {"cats", "cat", 0, 0, -1, -1},
        {"the cat", "cat", 4, 4, 4, 4},
        {"CAT cat", "cat", 4, 0, 4, 0},
        {"cat.dog", "cat", 0, 0, 0, 0},
        {"ab", "abc", -1, -1, -1, -1},
        {"x\xe9y", "\xe9", 1, 1, -1, -1},
        {"\xe9"
         "cat\xe9",
         "cat", 1, 1, 1, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(zt_str_find(c.str, c.sub), c.find) << c.str << " / " << c.sub;
        EXPECT_EQ(zt_str_findcase(c.str, c.sub), c.findcase) << c.str << " / " << c.sub;
        EXPECT_EQ(zt_str_findwordonly(c.str, c.sub), c.wordonly) << c.str << " / " << c.sub;
        EXPECT_EQ(zt_str_findcasewordonly(c.str, c.sub), c.casewordonly) << c.str << " / " << c.sub;
        // beginscase must agree with findcase reporting position 0. The check is made for
        // non-empty search texts.
        if (c.sub[0] != 0) {
            EXPECT_EQ(zt_str_beginscase(c.str, c.sub), c.findcase == 0) << c.str << " / " << c.sub;
        }
    }
}

TEST(StrSearch, FindsAtTheEndOfAFullText)
{
    // 507 letters and a space put "end" at 508 to 510, the last place a match can stand. A loop
    // bound one too small would miss it, and the word searches must take the terminator as a word
    // end.
    std::string text = std::string(507, 'a') + " end";
    ASSERT_EQ(text.size(), 511u);
    EXPECT_EQ(zt_str_find(text.c_str(), "end"), 508);
    EXPECT_EQ(zt_str_findwordonly(text.c_str(), "end"), 508);
    EXPECT_EQ(zt_str_findcasewordonly(text.c_str(), "END"), 508);
}

TEST(StrSearch, AnUnterminatedTextIsNeverFoundInAFullOne)
{
    textbuffer str(full511), sub511(full511), sub512;
    sub512.fill('q'); // 512 characters, no terminator
    for (auto find : {zt_str_find, zt_str_findcase, zt_str_findwordonly, zt_str_findcasewordonly}) {
        // 511 equal characters followed by a terminator are a match, but 512 without one are not,
        // although the first 511 agree with the text. A search that stopped comparing at 511 would
        // wrongly report 0.
        EXPECT_EQ(find(str.text, sub511.text), 0);
        EXPECT_EQ(find(str.text, sub512.text), -1);
    }
    EXPECT_EQ(zt_str_replace(str.text, sub512.text, "x"), -1);
    EXPECT_EQ(str.str(), full511);
}

TEST(StrReplace, FirstOccurrenceOfEachSearch)
{
    struct
    {
        // The four replace functions share this signature. They return the position of the
        // replaced text, or -1 when it is not found and the string stays unchanged.
        int (*replace)(char*, const char*, const char*);
        const char* str;
        const char* oldtext;
        const char* newtext;
        int result;
        const char* after;
    } cases[] = {
        {zt_str_replace, "a.b.c", ".", "--", 1, "a--b.c"},
        {zt_str_replace, "abc", "x", "y", -1, "abc"},
        {zt_str_replace, "abc", "abc", "", 0, ""},
        {zt_str_replace, "ABC", "b", "x", -1, "ABC"},
        {zt_str_replacecase, "ABC", "b", "xy", 1, "AxyC"},
        {zt_str_replacewordonly, "cats cat", "cat", "dog", 5, "cats dog"},
        {zt_str_replacewordonly, "cats", "cat", "dog", -1, "cats"},
        {zt_str_replacecasewordonly, "CATS Cat", "cat", "dog", 5, "CATS dog"},
    };
    for (const auto& c : cases) {
        textbuffer b(c.str);
        EXPECT_EQ(c.replace(b.text, c.oldtext, c.newtext), c.result) << c.str;
        EXPECT_EQ(b.str(), c.after) << c.str;
    }
}

TEST(StrReplace, FullTextIsCutAt511)
{
    // The text starts full: 4 + 507 = 511. Replacing 3 characters with 9 needs 6 more, so the last
    // 6 of the 507 'v' fall off and 10 + 501 = 511 remain.
    int (*replaces[])(char*, const char*, const char*) = {zt_str_replace, zt_str_replacecase, zt_str_replacewordonly,
                                                          zt_str_replacecasewordonly};
    for (auto replace : replaces) {
        textbuffer b("key " + std::string(507, 'v'));
        ASSERT_EQ(b.str().size(), 511u);
        EXPECT_EQ(replace(b.text, "key", "longerkey"), 0);
        EXPECT_EQ(b.str(), "longerkey " + std::string(501, 'v'));
        EXPECT_TRUE(b.guardintact());
    }
    // Here the new text itself is cut: it starts at 508, so only "012" fits in 508 to 510 before
    // the terminator.
    textbuffer tail(std::string(507, 'v') + " key");
    EXPECT_EQ(zt_str_replace(tail.text, "key", "0123456789"), 508);
    EXPECT_EQ(tail.str(), std::string(507, 'v') + " 012");
    EXPECT_TRUE(tail.guardintact());
}

TEST(StrPieces, Middle)
{
    // The result is the index of the last character written, not the length: "lo" gives 1. One
    // character and none both give 0, so the text has to be checked as well. Start 1 with count
    // 0x7fffffff would overflow if the two were simply added as 32-bit ints.
    struct
    {
        const char* src;
        int start;
        int count;
        int result;
        const char* dst;
    } cases[] = {
        {"hello", 3, 10, 1, "lo"},           {"hello", 5, 1, 0, ""},  {"hello", 0, 1, 0, "h"},
        {"hello", 1, 3, 2, "ell"},           {"hello", -1, 2, 0, ""}, {"hello", 1, 0, 0, ""},
        {"hello", 1, 0x7fffffff, 3, "ello"}, {"", 0, 1, 0, ""},
    };
    for (const auto& c : cases) {
        // The buffer starts as "junk" so that an empty result shows it was really cleared and not
        // just left alone.
        textbuffer b("junk");
        EXPECT_EQ(zt_str_middle(b.text, c.src, c.start, c.count), c.result) << c.src << " " << c.start;
        EXPECT_EQ(b.str(), c.dst) << c.src << " " << c.start;
    }
    textbuffer b("junk");
    EXPECT_EQ(zt_str_middle(b.text, nullptr, 0, 1), 0);
    EXPECT_EQ(b.str(), "");
    EXPECT_EQ(zt_str_middle(nullptr, "abc", 0, 1), 0);
}

TEST(StrPieces, MiddleOfItsOwnBuffer)
{
    // Source and destination overlap. Characters 6 to 10 move down to 0 to 4, so the destination
    // must not be cleared before the source is read.
    textbuffer b("hello world");
    EXPECT_EQ(zt_str_middle(b.text, b.text, 6, 5), 4);
    EXPECT_EQ(b.str(), "world");
}

TEST(StrPieces, CaseAndTrim)
{
    // Case changes touch the ASCII letters here; punctuation, digits, '_' and byte 0xE9 pass
    // through unchanged.
    textbuffer b("Hello, World_9 \xe9");
    zt_str_ucase(b.text);
    EXPECT_EQ(b.str(), "HELLO, WORLD_9 \xe9");
    zt_str_lcase(b.text);
    EXPECT_EQ(b.str(), "hello, world_9 \xe9");
    // Null must be accepted without a crash; there is no result to check.
    zt_str_ucase(nullptr);
    zt_str_lcase(nullptr);

    struct
    {
        // rtrim is expected to end "a b  " before its first blank, giving "a" and not "a b". ltrim
        // takes off leading spaces and tabs but keeps the trailing blank of " \t ab c ". A text of
        // blanks alone becomes empty.
        void (*trim)(char*);
        const char* text;
        const char* result;
    } cases[] = {
        {zt_str_rtrim, "a b  ", "a"},
        {zt_str_rtrim, "ab", "ab"},
        {zt_str_rtrim, "ab\t", "ab"},
        {zt_str_rtrim, "", ""},
        {zt_str_ltrim, " \t ab c ", "ab c "},
        {zt_str_ltrim, "ab", "ab"},
        {zt_str_ltrim, "   ", ""},
        {zt_str_ltrim, "", ""},
    };
    for (const auto& c : cases) {
        textbuffer t(c.text);
        c.trim(t.text);
        EXPECT_EQ(t.str(), c.result) << '\'' << c.text << '\'';
    }
}

TEST(StrChecksum, CrcOfTextAndCaseFoldedText)
{
    // The case-insensitive checksum equals the exact checksum of the lower-case text, so "ABC" and
    // "aBc" both give the value of "abc". The empty text gives 0.
    EXPECT_EQ(zt_str_getcrc("abc"), 0xCA6598D0u);
    EXPECT_EQ(zt_str_getcrccase("ABC"), 0xCA6598D0u);
    EXPECT_EQ(zt_str_getcrccase("aBc"), zt_str_getcrc("abc"));
    EXPECT_NE(zt_str_getcrc("ABC"), zt_str_getcrc("abc"));
    EXPECT_EQ(zt_str_getcrc(""), 0u);
    textbuffer a, b;
    a.fill('x');
    b.fill('x');
    // b now ends at 511 while a has no terminator. Equal checksums show that byte 511 of a is not
    // counted.
    b.text[511] = 0;
    EXPECT_EQ(zt_str_getcrc(a.text), zt_str_getcrc(b.text));
}

TEST(StrConvert, ToUnicodeZeroExtendsAndTerminatesLongSources)
{
    // Four spare units follow the 512 allowed ones, and 0x7777 marks those that were never
    // written.
    unsigned short units[ZT_STR_SIZE + 4];
    std::fill(std::begin(units), std::end(units), 0x7777);
    zt_str_convertunicode(units, "A\xe9");
    EXPECT_EQ(units[0], 0x41);
    // Sign extension would give 0xFFE9 here.
    EXPECT_EQ(units[1], 0xE9);
    EXPECT_EQ(units[2], 0);
    EXPECT_EQ(units[3], 0x7777);

    textbuffer longsource;
    // The source has 512 characters and no terminator: 511 are converted, unit 511 becomes the
    // zero, and unit 512 must keep its marker.
    longsource.fill('w');
    std::fill(std::begin(units), std::end(units), 0x7777);
    zt_str_convertunicode(units, longsource.text);
    EXPECT_EQ(units[510], 'w');
    EXPECT_EQ(units[511], 0);
    EXPECT_EQ(units[512], 0x7777);
}

TEST(StrPath, DirectoryNameAndExtension)
{
    // The directory runs through the last '/', '\\' or ':' and keeps it. The name stops at the
    // first dot after that, so "level.one.bin" gives "level". The extension starts after the last
    // dot of the whole path, so "a.b/c" gives "b/c".
    struct
    {
        const char* path;
        const char* directory;
        const char* name;
        const char* extension;
    } cases[] = {
        {"data/maps.old/level.one.bin", "data/maps.old/", "level", "bin"},
        {"a.b/c", "a.b/", "c", "b/c"},
        {"c:name", "c:", "name", ""},
        {"plain.txt", "", "plain", "txt"},
        {"plain", "", "plain", ""},
        {"dir\\sub\\", "dir\\sub\\", "", ""},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        textbuffer d("junk"), n("junk"), e("junk");
        zt_str_getfiledirectory(d.text, c.path);
        zt_str_getfilename(n.text, c.path);
        zt_str_getfileextension(e.text, c.path);
        EXPECT_EQ(d.str(), c.directory) << c.path;
        EXPECT_EQ(n.str(), c.name) << c.path;
        EXPECT_EQ(e.str(), c.extension) << c.path;
    }
    // A null destination is ignored, and a null path leaves the destination as it was.
    zt_str_getfileextension(nullptr, "a.b");
    textbuffer e("junk");
    zt_str_getfileextension(e.text, nullptr);
    EXPECT_EQ(e.str(), "junk");
}

TEST(StrPath, FullAndUnterminatedPathsStayInside)
{
    // With '/' at 100 and '.' at 200, the directory is characters 0 to 100 (101 of them), the name
    // 101 to 199 (99) and the extension 201 to 510 (310). Byte 511 is left out because the path
    // has no terminator.
    textbuffer path;
    path.fill('p');
    path.text[100] = '/';
    path.text[200] = '.';
    textbuffer d, n, e;
    zt_str_getfiledirectory(d.text, path.text);
    zt_str_getfilename(n.text, path.text);
    zt_str_getfileextension(e.text, path.text);
    EXPECT_EQ(d.str(), std::string(100, 'p') + "/");
    EXPECT_EQ(n.str(), std::string(99, 'p'));
    EXPECT_EQ(e.str(), std::string(310, 'p'));
    EXPECT_TRUE(d.guardintact() && n.guardintact() && e.guardintact());
}

// Smoke test of the static members of zt_str, run in sequence on one buffer: "name.ext" plus "x"
// and 'y' makes the 10 characters that the later calls examine.
TEST(StrFacade, ForwardsToTheFunctions)
{
    textbuffer b;
    zt_str::copy(b.text, "name.ext");
    zt_str::append(b.text, "x");
    zt_str::appendchar(b.text, 'y');
    EXPECT_EQ(zt_str::getsize(b.text), 10);
    EXPECT_EQ(zt_str::getchar(b.text, 0), 'n');
    EXPECT_EQ(zt_str::find(b.text, "ext"), 5);
    EXPECT_EQ(zt_str::cmp(b.text, "name.extxy"), 0);
    EXPECT_EQ(zt_str::cmpcase(b.text, "NAME.EXTXY"), 0);
    textbuffer n;
    zt_str::getfilename(n.text, b.text);
    EXPECT_EQ(n.str(), "name");
    zt_str::clear(b.text);
    EXPECT_EQ(b.str(), "");
}
