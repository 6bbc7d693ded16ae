// 16-bit text functions: where they differ from the 8-bit ones (full-unit character tests,
// unsigned ordering, CRC over low bytes, conversion to 8 bits) and the 512-unit limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/zt_str.hpp"
#include "engine/core/zt_unicode.hpp"

namespace {
// No test uses this unit as text, so a changed guard unit reveals a stray write.
constexpr unsigned short GUARD = 0x5A5A;

// A 512-unit text buffer with guard units behind it, so a write past index 511 is seen.
struct unitbuffer
{
    // Both arrays have the same element type, so guard begins right where text ends and a write to
    // text[512] lands in guard[0].
    unsigned short text[ZT_STR_SIZE];
    unsigned short guard[8];
    // The zero fill comes first and supplies the terminator. The list length is not checked, so it
    // must stay at 511 units or fewer for the text to end in a zero.
    unitbuffer(std::initializer_list<unsigned short> units = {})
    {
        std::fill(std::begin(text), std::end(text), 0);
        std::fill(std::begin(guard), std::end(guard), GUARD);
        std::copy(units.begin(), units.end(), text);
    }
    explicit unitbuffer(const std::string& ascii) : unitbuffer()
    {
        // Going through unsigned char keeps a byte such as 0xE9 at 0x00E9 where char is signed,
        // instead of widening it to 0xFFE9.
        for (size_t i = 0; i < ascii.size() && i < ZT_STR_SIZE; i++)
            text[i] = static_cast<unsigned char>(ascii[i]);
    }
    // Overwrites all 512 units, so with a nonzero unit the text has no terminator left.
    void fill(unsigned short u) { std::fill(std::begin(text), std::end(text), u); }
    bool guardintact() const
    {
        return std::all_of(std::begin(guard), std::end(guard), [](unsigned short g) { return g == GUARD; });
    }
    std::vector<unsigned short> units() const
    {
        // Without a zero the search stops at the end of text, so an unterminated buffer gives 512
        // units and the guard is never read.
        return std::vector<unsigned short>(text, std::find(text, text + ZT_STR_SIZE, 0));
    }
};

std::vector<unsigned short> widen(const std::string& ascii)
{
    std::vector<unsigned short> v;
    for (char c : ascii)
        v.push_back(static_cast<unsigned char>(c));
    return v;
}
} // namespace

TEST(UnicodeAccess, GetSetCopyAndSize)
{
    unitbuffer b({0x4E00, 0x0041});
    EXPECT_EQ(zt_unicode_getchar(b.text, 0), 0x4E00);
    // 512 and -1 lie just outside the buffer on either side and read as 0.
    EXPECT_EQ(zt_unicode_getchar(b.text, 512), 0);
    EXPECT_EQ(zt_unicode_getchar(b.text, -1), 0);
    zt_unicode_setchar(b.text, 1, 0x12345); // low 16 bits
    zt_unicode_setchar(b.text, 512, 1);
    EXPECT_EQ(b.units(), (std::vector<unsigned short>{0x4E00, 0x2345}));
    EXPECT_TRUE(b.guardintact());
    EXPECT_EQ(zt_unicode_getsize(b.text), 2);

    unitbuffer source;
    source.fill(0x3042);
    // The buffer holds 512 units and no zero, yet the size stops at 511, the longest text that
    // leaves room for a terminator.
    EXPECT_EQ(zt_unicode_getsize(source.text), 511);
    unitbuffer copy;
    zt_unicode_copy(copy.text, source.text);
    EXPECT_EQ(copy.units(), std::vector<unsigned short>(511, 0x3042));
    EXPECT_TRUE(copy.guardintact());
    // A null source empties the destination rather than leaving the old text.
    zt_unicode_copy(copy.text, nullptr);
    EXPECT_EQ(zt_unicode_getsize(copy.text), 0);
    zt_unicode_clear(source.text);
    EXPECT_EQ(zt_unicode_getsize(source.text), 0);
}

TEST(UnicodeAppend, CutsAt511Units)
{
    // One unit is still free: x goes to index 510, the terminator to 511, and y and z are dropped.
    unitbuffer b(std::string(510, 'a'));
    unitbuffer xyz(std::string("xyz"));
    zt_unicode_append(b.text, xyz.text);
    EXPECT_EQ(b.units(), widen(std::string(510, 'a') + "x"));
    EXPECT_TRUE(b.guardintact());

    // With 511 units the text is full, so each of the append calls below must leave it as it is.
    std::vector<unsigned short> full(511, 0x0100);
    unitbuffer f;
    std::copy(full.begin(), full.end(), f.text);
    zt_unicode_append(f.text, xyz.text);
    zt_unicode_appendchar(f.text, 'x');
    zt_unicode_appendcr(f.text);
    zt_unicode_appendtab(f.text);
    zt_unicode_appenddirseparator(f.text);
    EXPECT_EQ(f.units(), full);
    EXPECT_TRUE(f.guardintact());

    unitbuffer unterminated;
    unterminated.fill(0x0100);
    // There is no end to append at, so the call only puts a terminator at index 511.
    zt_unicode_append(unterminated.text, xyz.text);
    EXPECT_EQ(unterminated.text[511], 0);
    EXPECT_TRUE(unterminated.guardintact());

    unitbuffer s(std::string("d"));
    // Only the low 16 bits are kept: 0x10441 becomes 0x0441.
    zt_unicode_appendchar(s.text, 0x10441);
    zt_unicode_appendcr(s.text);
    zt_unicode_appendtab(s.text);
    zt_unicode_appenddirseparator(s.text);
    // The text already ends in a separator, so the second call adds none.
    zt_unicode_appenddirseparator(s.text);
    EXPECT_EQ(s.units(), (std::vector<unsigned short>{'d', 0x0441, '\n', '\t', '/'}));
}

TEST(UnicodeCompare, UnitsOrderAsUnsignedNumbers)
{
    unitbuffer e({0x00E9}), a({0x0061}), cap({0x0041}), ab({0x61, 0x62});
    // As whole units 0xE9 is above 0x61, giving 1. The 8-bit function sees 0xE9 as a negative
    // char, so the same letters order the other way.
    EXPECT_EQ(zt_unicode_cmpcase(e.text, a.text), 1);
    EXPECT_EQ(zt_unicode_cmpcase(a.text, e.text), -1);
    EXPECT_EQ(zt_str_cmpcase("\xe9", "a"), -1);
    EXPECT_EQ(zt_unicode_cmpcase(cap.text, a.text), 0);
    // This function answers -1 for different texts whichever is greater; the facade test has the
    // greater text first and expects -1 too.
    EXPECT_EQ(zt_unicode_cmp(cap.text, a.text), -1);
    EXPECT_EQ(zt_unicode_cmp(a.text, a.text), 0);
    // A text that is the beginning of another orders before it.
    EXPECT_EQ(zt_unicode_cmpcase(a.text, ab.text), -1);
    EXPECT_EQ(zt_unicode_cmpcase(ab.text, a.text), 1);
    // Two nulls are equal, but a text against null is not, and neither call may read through the
    // null.
    EXPECT_EQ(zt_unicode_cmpcase(nullptr, nullptr), 0);
    EXPECT_EQ(zt_unicode_cmpcase(a.text, nullptr), -1);
    EXPECT_EQ(zt_unicode_cmp(a.text, nullptr), -1);
}

TEST(UnicodeSearch, WholeUnitsDecideWordsAndCase)
{
    // 0x0441 has the low byte of 'A'. Judged by that byte the word would run on and not match;
    // judged as a whole unit it ends the word, so cat is found at index 1.
    unitbuffer text({0x20, 'c', 'a', 't', 0x0441}), cat(std::string("cat"));
    EXPECT_EQ(zt_unicode_findwordonly(text.text, cat.text), 1);
    EXPECT_EQ(zt_unicode_findcasewordonly(text.text, cat.text), 1);

    unitbuffer big({0x0041}), small({0x0061});
    EXPECT_EQ(zt_unicode_find(small.text, big.text), -1);
    EXPECT_EQ(zt_unicode_findcase(small.text, big.text), 0);

    // 0x0143 has the low byte of 'C' but is no capital: no case match
    unitbuffer odd({0x0143, 'a', 't'});
    EXPECT_EQ(zt_unicode_findcase(odd.text, cat.text), -1);

    unitbuffer words(std::string("a_cat cat")), empty;
    // The underscore belongs to the word, so the cat at index 2 is passed over and the one at
    // index 6 is found.
    EXPECT_EQ(zt_unicode_findwordonly(words.text, cat.text), 6);
    // An empty text contains nothing, not even another empty text, whereas an empty search text is
    // found at index 0 of a text with content.
    EXPECT_EQ(zt_unicode_find(empty.text, empty.text), -1);
    EXPECT_EQ(zt_unicode_find(words.text, empty.text), 0);
}

TEST(UnicodeSearch, AnUnterminatedTextIsNeverFoundInAFullOne)
{
    unitbuffer str(std::string(511, 'q')), sub512;
    sub512.fill('q'); // 512 units, no terminator
    // The four functions share a signature, so one loop covers them. All 511 units of str match,
    // and only the 512th unit of sub512 tells them apart.
    for (auto find : {zt_unicode_find, zt_unicode_findcase, zt_unicode_findwordonly, zt_unicode_findcasewordonly})
        EXPECT_EQ(find(str.text, sub512.text), -1);
    EXPECT_EQ(zt_unicode_find(str.text, str.text), 0);
}

TEST(UnicodeReplace, FirstOccurrenceAndCutOfAFullText)
{
    unitbuffer b(std::string("a.b.c")), dot(std::string(".")), dashes(std::string("--"));
    // The return value is the index of the replaced occurrence; the second dot stays.
    EXPECT_EQ(zt_unicode_replace(b.text, dot.text, dashes.text), 1);
    EXPECT_EQ(b.units(), widen("a--b.c"));

    unitbuffer key(std::string("KEY")), longer(std::string("longerkey"));
    int (*replaces[])(unsigned short*, const unsigned short*, const unsigned short*) = {
        zt_unicode_replace, zt_unicode_replacecase, zt_unicode_replacewordonly, zt_unicode_replacecasewordonly};
    for (int i = 0; i < 4; i++) {
        // 4 and 507 units fill the text to 511. Putting 9 units in place of 3 would make 517, so
        // the last 6 are cut: 10 units up to the blank and 501 of the tail remain.
        unitbuffer full(std::string("KEY ") + std::string(507, 'v'));
        EXPECT_EQ(replaces[i](full.text, key.text, longer.text), 0);
        EXPECT_EQ(full.units(), widen("longerkey " + std::string(501, 'v')));
        EXPECT_TRUE(full.guardintact());
    }
    unitbuffer lower(std::string("key cat"));
    // The exact search does not take key for KEY and leaves the text alone, which the next call
    // relies on.
    EXPECT_EQ(zt_unicode_replace(lower.text, key.text, longer.text), -1);
    EXPECT_EQ(zt_unicode_replacecasewordonly(lower.text, key.text, longer.text), 0);
    EXPECT_EQ(lower.units(), widen("longerkey cat"));
}

TEST(UnicodeChecksum, OnlyLowBytesEnterTheCrc)
{
    // The low bytes of high are 0x61, 0x62 and 0x63, the letters abc, so both texts must give the
    // same checksum.
    unitbuffer abc(std::string("abc")), high({0x0161, 0x0262, 0x0363}), caps(std::string("ABC"));
    EXPECT_EQ(zt_unicode_getcrc(abc.text), 0xCA6598D0u);
    EXPECT_EQ(zt_unicode_getcrc(high.text), zt_str_getcrc("abc"));
    // Capitals are folded to small letters before the checksum, so ABC gives the value of abc.
    EXPECT_EQ(zt_unicode_getcrccase(caps.text), 0xCA6598D0u);
    unitbuffer notcap({0x0141}); // low byte 'A', but the unit is no capital: not folded
    EXPECT_EQ(zt_unicode_getcrccase(notcap.text), zt_str_getcrc("A"));
}

TEST(UnicodePieces, CaseTrimMiddle)
{
    unitbuffer b({'a', 0x00E9, 'Z', 0x0161});
    zt_unicode_ucase(b.text);
    // Only the plain letters a to z change: 0x00E9 stays, and so does 0x0161 although its low byte
    // is that of 'a'.
    EXPECT_EQ(b.units(), (std::vector<unsigned short>{'A', 0x00E9, 'Z', 0x0161}));
    zt_unicode_lcase(b.text);
    EXPECT_EQ(b.units(), (std::vector<unsigned short>{'a', 0x00E9, 'z', 0x0161}));

    unitbuffer r(std::string("a b  ")), l(std::string(" \tab "));
    zt_unicode_rtrim(r.text);
    zt_unicode_ltrim(l.text);
    // The b goes along with the blanks around it, whereas ltrim removes only the leading blank and
    // tab and keeps the one at the end.
    EXPECT_EQ(r.units(), widen("a"));
    EXPECT_EQ(l.units(), widen("ab "));

    unitbuffer src(std::string("hello")), dst(std::string("junk"));
    // Only two units remain from index 3, so a count of 10 is cut to these. A start at the size of
    // the text, 5, fails and empties the destination.
    EXPECT_EQ(zt_unicode_middle(dst.text, src.text, 3, 10), 1);
    EXPECT_EQ(dst.units(), widen("lo"));
    EXPECT_EQ(zt_unicode_middle(dst.text, src.text, 5, 1), 0);
    EXPECT_EQ(dst.units(), widen(""));
}

TEST(UnicodeConvert, ToEightBitsStopsAtAZeroLowByte)
{
    struct
    {
        std::vector<unsigned short> units;
        std::string text;
    } cases[] = {
        {{0x48, 0x0100, 0x49}, "H"},
        {{0x48, 0x4E00, 0x49}, "H"},
        {{0x0141, 0x00E9}, "A\xe9"},
        {{}, ""},
    };
    for (const auto& c : cases) {
        unitbuffer src;
        std::copy(c.units.begin(), c.units.end(), src.text);
        char dst[ZT_STR_SIZE + 4];
        // Filled with a letter so that no zero is there by chance and the terminator must come
        // from the conversion.
        std::fill(std::begin(dst), std::end(dst), 'g');
        zt_unicode_convertstr(dst, src.text);
        EXPECT_EQ(std::string(dst), c.text);
    }
}

TEST(UnicodeConvert, LongSourcesAreTerminatedAt511)
{
    unitbuffer src;
    // The low byte is 0x77, the letter w, and the source has no terminator, so the conversion has
    // to stop by itself.
    src.fill(0x0177);
    char dst[ZT_STR_SIZE + 4];
    std::fill(std::begin(dst), std::end(dst), 'g');
    zt_unicode_convertstr(dst, src.text);
    EXPECT_EQ(std::string(dst), std::string(511, 'w'));
    // The terminator belongs at index 511; the byte behind it must be untouched.
    EXPECT_EQ(dst[512], 'g');

    unitbuffer back;
    zt_str_convertunicode(back.text, dst);
    EXPECT_EQ(back.units(), std::vector<unsigned short>(511, 'w'));
    EXPECT_TRUE(back.guardintact());
}

TEST(UnicodePath, DirectoryNameAndExtension)
{
    // The name ends at the first full stop after the directory and the extension begins after the
    // last one, so the middle part, one, is in neither. The full stop in maps.old plays no part.
    unitbuffer path(std::string("data/maps.old/level.one.bin")), d, n, e;
    zt_unicode_getfiledirectory(d.text, path.text);
    zt_unicode_getfilename(n.text, path.text);
    zt_unicode_getfileextension(e.text, path.text);
    EXPECT_EQ(d.units(), widen("data/maps.old/"));
    EXPECT_EQ(n.units(), widen("level"));
    EXPECT_EQ(e.units(), widen("bin"));

    // 0x012F has the low byte of '/', 0x012E that of '.': neither is a separator or a full stop
    unitbuffer odd({'a', 0x012F, 'b', 0x012E, 'c'});
    zt_unicode_getfiledirectory(d.text, odd.text);
    zt_unicode_getfilename(n.text, odd.text);
    zt_unicode_getfileextension(e.text, odd.text);
    EXPECT_EQ(d.units(), widen(""));
    // With neither separator nor full stop the whole text is the name.
    EXPECT_EQ(n.units(), odd.units());
    EXPECT_EQ(e.units(), widen(""));
}

TEST(UnicodeFacade, ForwardsToTheFunctions)
{
    unitbuffer b, x(std::string("ab"));
    zt_unicode::copy(b.text, x.text);
    zt_unicode::append(b.text, x.text);
    zt_unicode::appendchar(b.text, 'C');
    EXPECT_EQ(zt_unicode::getsize(b.text), 5);
    EXPECT_EQ(zt_unicode::getchar(b.text, 4), 'C');
    EXPECT_EQ(zt_unicode::find(b.text, x.text), 0);
    unitbuffer y(std::string("ABABc"));
    // b holds ababC, so every letter differs from y in case only: equal without case, different
    // with it.
    EXPECT_EQ(zt_unicode::cmpcase(b.text, y.text), 0);
    EXPECT_EQ(zt_unicode::cmp(b.text, y.text), -1);
    char narrow[ZT_STR_SIZE];
    zt_unicode::convertstr(narrow, b.text);
    EXPECT_EQ(std::string(narrow), "ababC");
    zt_unicode::clear(b.text);
    EXPECT_EQ(zt_unicode::getsize(b.text), 0);
}
