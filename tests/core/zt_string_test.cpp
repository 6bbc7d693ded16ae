/*
 * Tests a string that holds its text either as 8-bit characters or as 16-bit units. Text moves
 * between the modes by assignment, append, comparison and search, and the target's mode decides
 * the outcome: a 16-bit target widens the characters, an 8-bit one keeps the low byte of each
 * unit. The helper wide() builds 16-bit strings and units() reads either mode back as ints. Other
 * tests cover the 511-character limit and number conversion.
 */
#include "engine/core/zt_string.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A 16-bit string holding the given units.
zt_string wide(const std::vector<unsigned short>& units)
{
    zt_string string;
    // The switch has to come before the units are added, because an 8-bit string would keep just
    // their low bytes.
    string.converttounicode();
    for (unsigned short unit : units)
        string.appendchar(unit);
    return string;
}

// Reads through operator[] up to getsize(), so one comparison serves both modes. A sign-extended
// unit shows up as 0xFFE9 instead of 0xE9.
std::vector<int> units(const zt_string& string)
{
    std::vector<int> out;
    for (int i = 0; i < string.getsize(); i++)
        out.push_back(string[i]);
    return out;
}

TEST(String, ConstructionModes)
{
    zt_string empty;
    EXPECT_EQ(empty.getsize(), 0);
    EXPECT_EQ(empty.isunicode(), 0);

    zt_string level("Level");
    EXPECT_STREQ(level.getstrbuffer(), "Level");
    // Both getters return the same address: the modes share one buffer, and isunicode() tells
    // which view of it is valid.
    EXPECT_EQ(static_cast<void*>(level.getstrbuffer()), static_cast<void*>(level.getunicodebuffer()));

    zt_string number(-42);
    EXPECT_STREQ(number.getstrbuffer(), "-42");

    zt_string abc = wide({'a', 'b', 'c'});
    zt_string copied(abc);
    zt_string copiedfrompointer(&abc);
    // Copying a string object keeps its 16-bit mode, but building from a bare pointer to units
    // gives an 8-bit string.
    zt_string narrowed(abc.getunicodebuffer());
    EXPECT_EQ(copied.isunicode(), 1);
    EXPECT_EQ(copiedfrompointer.isunicode(), 1);
    EXPECT_EQ(units(copied), (std::vector<int>{'a', 'b', 'c'}));
    EXPECT_EQ(narrowed.isunicode(), 0);
    EXPECT_STREQ(narrowed.getstrbuffer(), "abc");
}

TEST(String, AssignmentKeepsTheTargetMode)
{
    zt_string target = wide({});
    target = "xyz";
    EXPECT_EQ(target.isunicode(), 1);
    EXPECT_EQ(units(target), (std::vector<int>{'x', 'y', 'z'}));
    target = 17;
    EXPECT_EQ(units(target), (std::vector<int>{'1', '7'}));

    zt_string narrow("old");
    // 0x0141 has the low byte 0x41, which is 'A'.
    narrow = wide({'n', 0x0141, 'w'});
    EXPECT_EQ(narrow.isunicode(), 0);
    EXPECT_STREQ(narrow.getstrbuffer(), "nAw") << "units keep their low byte";
    // Self-assignment must not clear the text before reading it.
    zt_string& same = narrow;
    narrow = same;
    EXPECT_STREQ(narrow.getstrbuffer(), "nAw");
}

TEST(String, NarrowingStopsAtAUnitWithZeroLowByte)
{
    // The low byte of 0x0100 is zero, which ends the 8-bit text, so 'b' is lost.
    zt_string text = wide({'a', 0x0100, 'b'});
    zt_string narrow;
    narrow.copy(&text);
    EXPECT_STREQ(narrow.getstrbuffer(), "a");
}

TEST(String, ConvertToUnicodeWidensOnce)
{
    zt_string text("h\xE9llo");
    text.converttounicode();
    EXPECT_EQ(text.isunicode(), 1);
    EXPECT_EQ(units(text), (std::vector<int>{'h', 0xE9, 'l', 'l', 'o'}));
    // A second call must change nothing; widening units as if they were bytes would spoil the
    // text.
    text.converttounicode();
    EXPECT_EQ(units(text), (std::vector<int>{'h', 0xE9, 'l', 'l', 'o'}));
    EXPECT_EQ(text.getsize(), 5);
}

TEST(String, AppendAcrossModes)
{
    zt_string ab("ab");
    // The argument is 16-bit but the target stays 8-bit: 0x0441 is cut to 0x41, 'A'.
    ab.append(wide({0x0063, 0x0441}));
    EXPECT_STREQ(ab.getstrbuffer(), "abcA");
    EXPECT_EQ(ab.isunicode(), 0);

    zt_string accented = wide({});
    // The two overloads widen differently: a text is zero-extended to 0xE9, while a single char is
    // sign-extended to 0xFFE9.
    accented.append("\xE9");
    accented.append('\xE9');
    EXPECT_EQ(units(accented), (std::vector<int>{0xE9, 0xFFE9}));

    zt_string narrow("x");
    narrow.append('\xE9');
    const unsigned short tail[] = {'y', 0x127A, 0};
    narrow.append(tail);
    EXPECT_STREQ(narrow.getstrbuffer(), "x\xE9yz");

    // Integers are appended in decimal and floats with five decimals, so 1.5f becomes "1.50000".
    zt_string sum("n=");
    sum += zt_string(5);
    sum.append(-3);
    sum.append(" f=");
    sum.append(1.5f);
    EXPECT_STREQ(sum.getstrbuffer(), "n=5-3 f=1.50000");

    zt_string widesum = wide({'v'});
    widesum.appenddec(12);
    widesum.appendfloat(-0.5f);
    EXPECT_EQ(zt_string(widesum.getunicodebuffer()), "v12-0.50000");
}

TEST(String, AppendStopsAt511InEitherMode)
{
    // The text is full from the start, so in both modes each append must be dropped whole. Index
    // 511 still holds the terminator, and reading at 600, outside the buffer, gives 0.
    std::string full(511, 'q');
    for (bool unicode : {false, true}) {
        zt_string text(full.c_str());
        if (unicode)
            text.converttounicode();
        text.append("more");
        text.append('x');
        text.appenddec(7);
        text.append(zt_string("tail"));
        EXPECT_EQ(text.getsize(), 511) << "unicode " << unicode;
        EXPECT_EQ(text[510], 'q');
        EXPECT_EQ(text[511], 0);
        EXPECT_EQ(text.getchar(600), 0);
    }
}

// The operators == and != ignore case and mode, while cmp() is exact, so "Level" equals "LEVEL"
// yet cmp() gives -1.
TEST(String, ComparisonIgnoresCaseOnlyForEquality)
{
    zt_string level("Level");
    zt_string upper("LEVEL");
    zt_string widelower = wide({'l', 'e', 'v', 'e', 'l'});
    EXPECT_TRUE(level == upper);
    EXPECT_TRUE(level == widelower);
    EXPECT_TRUE(widelower == level);
    EXPECT_FALSE(level != widelower);
    EXPECT_TRUE(level == "lEvEl");
    EXPECT_TRUE(level != "Levels");
    EXPECT_EQ(level.cmp(&upper), -1);
    EXPECT_EQ(level.cmp(&widelower), -1);
    zt_string same("Level");
    EXPECT_EQ(level.cmp(&same), 0);
    EXPECT_EQ(level.cmpcase(&widelower), 0);
    zt_string other("Lever");
    EXPECT_NE(level.cmpcase(&other), 0);
}

TEST(String, EqualityWithNumbers)
{
    EXPECT_TRUE(zt_string(42) == 42);
    // The number is compared by its decimal text, so "042" differs from 42 although both have the
    // same value.
    EXPECT_FALSE(zt_string("042") == 42);
    EXPECT_TRUE(zt_string("042") != 42);
    EXPECT_TRUE(wide({'-', '7'}) == -7);
}

TEST(String, FindIsExactAndCrossesModes)
{
    zt_string text("Hello world");
    zt_string world("world");
    zt_string upper("WORLD");
    zt_string widelo = wide({'l', 'o'});
    EXPECT_EQ(text.find(&world), 6);
    EXPECT_EQ(text.find(&upper), -1);
    EXPECT_EQ(text.find(&widelo), 3);
    zt_string widetext(text);
    widetext.converttounicode();
    EXPECT_EQ(widetext.find(&world), 6);
}

TEST(String, NumberConversions)
{
    struct Case
    {
        const char* text;
        int integer;
        float real;
    };
    // dectoint() drops the fraction of "1.5", reads "0x10" as hexadecimal 16, and gives 0 for an
    // empty text.
    const Case cases[] = {
        {"42", 42, 42.0f}, {"-17", -17, -17.0f}, {"1.5", 1, 1.5f}, {"0x10", 16, 16.0f}, {"", 0, 0.0f},
    };
    for (const Case& c : cases) {
        zt_string narrow(c.text);
        zt_string widened(narrow);
        widened.converttounicode();
        EXPECT_EQ(narrow.dectoint(), c.integer) << c.text;
        EXPECT_EQ(widened.dectoint(), c.integer) << c.text;
        EXPECT_EQ(narrow.dectofloat(), c.real) << c.text;
        EXPECT_EQ(widened.dectofloat(), c.real) << c.text;
    }
}

TEST(String, ClearKeepsTheMode)
{
    zt_string text = wide({'a'});
    text.clear();
    EXPECT_EQ(text.getsize(), 0);
    EXPECT_EQ(text.isunicode(), 1);
}

} // namespace
