// Number texts of both widths: the integer and float parsers and the decimal, hexadecimal,
// binary and float printers, with their cut at 511 characters when appended.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/zt_str.hpp"
#include "engine/core/zt_unicode.hpp"

namespace {
// An 8-bit text widened into a 512-unit buffer.
struct widetext
{
    // Zero-filled, and the loop below stops at 511 units, so the last unit stays 0 and every text
    // ends inside the buffer.
    unsigned short units[ZT_STR_SIZE] = {};
    explicit widetext(const std::string& s)
    {
        // The cast goes through unsigned char so that a byte such as 0xE9 becomes unit 0x00E9. A
        // plain signed char would be sign-extended to 0xFFE9.
        for (size_t i = 0; i < s.size() && i < ZT_STR_SIZE - 1; i++)
            units[i] = static_cast<unsigned char>(s[i]);
    }
};

// Stops at the first zero unit, or after 512 units if there is no terminator. A unit of 128 or
// more becomes '?', so a wrong wide character shows up as a mismatch instead of being cut down to
// a matching 8-bit one.
std::string narrow(const unsigned short* units)
{
    std::string s;
    for (int i = 0; i < ZT_STR_SIZE && units[i] != 0; i++)
        s += units[i] < 128 ? static_cast<char>(units[i]) : '?';
    return s;
}

// The return builds a std::string from the local buffer, so the text outlives it.
std::string floattext(float value)
{
    char text[ZT_STR_SIZE];
    zt_str_floattodec(text, value);
    return text;
}

// Comparing bit patterns tells 0.0 from -0.0, which == treats as equal, and allows no rounding
// slack. The memcpy reads the bits without breaking the aliasing rules.
uint32_t bits(float f)
{
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}
} // namespace

// Plain digits wrap at 32 bits, so 4294967295 gives -1, while a text with a point is cut toward
// zero and saturates. The sign ~ is a complement: ~5 is -6, and ~ alone complements an empty
// number, 0, to -1. Prefixes count in lower case only, so 0XFF gives 0. Reading ends at the first
// character that does not fit: 12abc gives 12 and 0b12 gives 1.
TEST(StrNumberParse, IntegerTableInBothWidths)
{
    struct
    {
        const char* text;
        int value;
    } cases[] = {
        {"123", 123},
        {"-123", -123},
        {"+7", 7},
        {"~0", -1},
        {"~", -1},
        {"-", 0},
        {"", 0},
        {"12abc", 12},
        {" 5", 0},
        {"0x1F", 31},
        {"0xff", 255},
        {"0XFF", 0},
        {"-0x10", -16},
        {"~0x0", -1},
        {"10x5", 0},
        {"0b101", 5},
        {"-0b11", -3},
        {"+0b11", 0},
        {"~0b11", -1},
        {"4294967295", -1},
        {"2147483648", std::numeric_limits<int>::min()},
        {"3.9", 3},
        {"-3.9", -3},
        {"~5", -6},
        {"0x", 0},
        {"0b", 0},
        {"0x7fffffff", 2147483647},
        {"0xfffffffff", -1},
        {"99999999999.0", 2147483647},
        {"-99999999999.0", -2147483647 - 1},
        {"1.5e2", 150},
        {"0b12", 1},
    };
    for (const auto& c : cases) {
        // The quotes in the message make the empty text and the one with a leading space visible
        // when a row fails.
        EXPECT_EQ(zt_str_dectoint(c.text), c.value) << '\'' << c.text << '\'';
        EXPECT_EQ(zt_unicode_dectoint(widetext(c.text).units), c.value) << '\'' << c.text << '\'';
    }
    EXPECT_EQ(zt_str_dectoint(nullptr), 0);
    EXPECT_EQ(zt_unicode_dectoint(nullptr), 0);
}

// The same texts as for int can give other values here: 4294967295 stays positive. Plain digits
// now wrap at 64 bits, so 9223372036854775808, which is 2 to the 63rd, becomes the lowest value,
// while 1.0e30 has a point and saturates at the highest.
TEST(StrNumberParse, LongIsSixtyFourBits)
{
    struct
    {
        const char* text;
        int64_t value;
    } cases[] = {
        {"4294967295", 4294967295LL},
        {"-123", -123},
        {"0x00007fff12345678", 0x00007fff12345678LL},
        {"0xffffffffffffffff", -1},
        {"9223372036854775808", std::numeric_limits<int64_t>::min()},
        {"~0", -1},
        {"-0b11", -3},
        {"3.9", 3},
        {"1.0e30", std::numeric_limits<int64_t>::max()},
        {"-1.0e30", std::numeric_limits<int64_t>::min()},
        {"abc", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(zt_str_dectolong(c.text), c.value) << '\'' << c.text << '\'';
        EXPECT_EQ(zt_unicode_dectolong(widetext(c.text).units), c.value) << '\'' << c.text << '\'';
    }
    EXPECT_EQ(zt_str_dectolong(nullptr), 0);
}

// A prefixed or complemented number is expected as a whole number: 0b11e2 is 3 times 100, 0b111e-1
// is 7 / 10 cut to 0, ~2.5 is the complement of 2, and 0xffffffff is -1. The huge exponents must
// still give a result; -2147483648 is the hard one, as its positive counterpart does not fit in an
// int.
TEST(StrNumberParse, FloatTableInBothWidths)
{
    struct
    {
        const char* text;
        float value;
    } cases[] = {
        {"1.5", 1.5f},
        {"-0.25", -0.25f},
        {"2e3", 2000.0f},
        {"1.5e2", 150.0f},
        {"0x10", 16.0f},
        {"0b11e2", 300.0f},
        {"~2.5", -3.0f},
        {".5", 0.5f},
        {"e5", 0.0f},
        {"", 0.0f},
        {"-0b101e1", -50.0f},
        {"0b111e-1", 0.0f},
        {"0xffffffff", -1.0f},
        {"12abc", 12.0f},
        {"1e99", INFINITY},
        {"-1e99", -INFINITY},
        {"1e-99", 0.0f},
        {"0b1e2000000000", 0.0f},
        {"1e-2147483648", 0.0f},
        {"~", -1.0f},
        {"+4", 4.0f},
        {"0.5.5", 0.5f},
    };
    for (const auto& c : cases) {
        // Bit equality also checks the sign of zero: 1e-99 has to come out as +0.0.
        EXPECT_EQ(bits(zt_str_dectofloat(c.text)), bits(c.value)) << '\'' << c.text << '\'';
        EXPECT_EQ(bits(zt_unicode_dectofloat(widetext(c.text).units)), bits(c.value)) << '\'' << c.text << '\'';
    }
    EXPECT_EQ(zt_str_dectofloat(nullptr), 0.0f);
    EXPECT_EQ(zt_unicode_dectofloat(nullptr), 0.0f);
}

// At most six digits after the point are read, and reaching the sixth ends the whole number. So
// 1.234567e3 loses its exponent and stays 1.234567, while 1.12345e2, with five digits, still gets
// it and becomes 112.345.
TEST(StrNumberParse, SixFractionDigitsAndSinglePrecision)
{
    // 2e-2 is computed as 2 / 10 / 10 in single precision
    float twohundredths = 2.0f;
    // The two divisions are kept apart because each one rounds. A single division by 100 could end
    // in a different last bit, and the check below compares bits.
    twohundredths = twohundredths / 10.0f;
    twohundredths = twohundredths / 10.0f;
    // The exponent letter may be upper case, unlike the x of a hexadecimal prefix.
    EXPECT_EQ(bits(zt_str_dectofloat("2E-2")), bits(twohundredths));

    // EXPECT_FLOAT_EQ accepts a difference of a few last-place units, which leaves room for
    // rounding while the digits are added up.
    EXPECT_FLOAT_EQ(zt_str_dectofloat("1.1234567"), 1.123456f);
    EXPECT_FLOAT_EQ(zt_str_dectofloat("1.234567e3"), 1.234567f); // the sixth digit stops the reading
    EXPECT_FLOAT_EQ(zt_str_dectofloat("1.123456e2"), 1.123456f);
    EXPECT_FLOAT_EQ(zt_str_dectofloat("1.12345e2"), 112.345f);
    EXPECT_EQ(zt_str_dectoint("1.5e2"), 150);
}

// Decimal texts have no padding, hexadecimal ones have 8 lower-case digits and binary ones 32, so
// 5 is 29 zeros and 101. The lowest int is expected as -2147483647, the largest magnitude an int
// can hold.
TEST(StrNumberPrint, IntegersInBothWidths)
{
    struct
    {
        // Each row pairs the 8-bit printer with its 16-bit twin, so one expected text covers both.
        void (*print8)(char*, int);
        void (*print16)(unsigned short*, int);
        int value;
        std::string text;
    } cases[] = {
        {zt_str_inttodec, zt_unicode_inttodec, 0, "0"},
        {zt_str_inttodec, zt_unicode_inttodec, 7, "7"},
        {zt_str_inttodec, zt_unicode_inttodec, -42, "-42"},
        {zt_str_inttodec, zt_unicode_inttodec, 2147483647, "2147483647"},
        {zt_str_inttodec, zt_unicode_inttodec, -2147483647 - 1, "-2147483647"},
        {zt_str_inttohex, zt_unicode_inttohex, 255, "0x000000ff"},
        {zt_str_inttohex, zt_unicode_inttohex, -1, "0xffffffff"},
        {zt_str_inttohex, zt_unicode_inttohex, 0x1234abcd, "0x1234abcd"},
        {zt_str_inttobin, zt_unicode_inttobin, 5, "0b" + std::string(29, '0') + "101"},
        {zt_str_inttobin, zt_unicode_inttobin, -2147483647 - 1, "0b1" + std::string(31, '0')},
    };
    for (const auto& c : cases) {
        char text[ZT_STR_SIZE];
        unsigned short units[ZT_STR_SIZE];
        c.print8(text, c.value);
        c.print16(units, c.value);
        EXPECT_EQ(std::string(text), c.text) << c.value;
        EXPECT_EQ(narrow(units), c.text) << c.value;
        // A null destination has to be accepted. There is nothing to compare; the check is that
        // the calls return.
        c.print8(nullptr, c.value);
        c.print16(nullptr, c.value);
    }
}

// The fixed widths double to 16 hexadecimal and 64 binary digits, so 5 is 61 zeros and 101. The
// lowest value again prints the largest magnitude that fits, one less than its own.
TEST(StrNumberPrint, LongsShowAllSixtyFourBits)
{
    struct
    {
        void (*print8)(char*, int64_t);
        void (*print16)(unsigned short*, int64_t);
        int64_t value;
        std::string text;
    } cases[] = {
        {zt_str_longtodec, zt_unicode_longtodec, 1234567890123LL, "1234567890123"},
        {zt_str_longtodec, zt_unicode_longtodec, std::numeric_limits<int64_t>::min(), "-9223372036854775807"},
        {zt_str_longtohex, zt_unicode_longtohex, 255, "0x00000000000000ff"},
        {zt_str_longtohex, zt_unicode_longtohex, -1, "0xffffffffffffffff"},
        {zt_str_longtohex, zt_unicode_longtohex, 0x00007fff12345678LL, "0x00007fff12345678"},
        {zt_str_longtobin, zt_unicode_longtobin, 5, "0b" + std::string(61, '0') + "101"},
    };
    for (const auto& c : cases) {
        char text[ZT_STR_SIZE];
        unsigned short units[ZT_STR_SIZE];
        c.print8(text, c.value);
        c.print16(units, c.value);
        EXPECT_EQ(std::string(text), c.text);
        EXPECT_EQ(narrow(units), c.text);
    }
    char text[ZT_STR_SIZE];
    // Reads a printed text back: the printer's lower-case 0x prefix is the form the parser
    // accepts, and no upper bits are lost on the way.
    zt_str_longtohex(text, 0x00007fff12345678LL);
    EXPECT_EQ(zt_str_dectolong(text), 0x00007fff12345678LL);
}

// Five digits follow the point and the rest is cut, not rounded, so 0.000001 prints as zero. The
// digits come from single-precision steps: -2.25 is exact as a float and still prints -2.24999.
// Values from 2e10 up to infinity share one fixed text with a single fraction digit, and NaN and
// -0.0 print as plain zero.
TEST(StrNumberPrint, FloatPrinterTable)
{
    struct
    {
        float value;
        const char* text;
    } cases[] = {
        {0.0f, "0.00000"},
        {1.5f, "1.50000"},
        {-0.5f, "-0.50000"},
        {123.0f, "123.00000"},
        {0.1f, "0.10000"},
        {3.14159f, "3.14159"},
        {-2.25f, "-2.24999"},
        {12345.678f, "12345.67808"},
        {1000000000.0f, "1000000000.00000"},
        {10000000000.0f, "9.00000"},
        {2e10f, "10000000000.0"},
        {-2e10f, "-10000000000.0"},
        {INFINITY, "10000000000.0"},
        {-INFINITY, "-10000000000.0"},
        {-0.0f, "0.00000"},
        {NAN, "0.00000"},
        {0.000001f, "0.00000"},
        {7.0f, "7.00000"},
        {100.25f, "100.24999"}, // 1,002,500,000 rounds down in single precision
        {-1.0f, "-1.00000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(floattext(c.value), c.text) << c.value;
        unsigned short units[ZT_STR_SIZE];
        zt_unicode_floattodec(units, c.value);
        EXPECT_EQ(narrow(units), c.text) << c.value;
    }
    zt_str_floattodec(nullptr, 1.0f);
    zt_unicode_floattodec(nullptr, 1.0f);
}

// With 509 characters in place there is room for two more before the terminator at index 511, so
// 1234 adds just 12.
TEST(StrNumberAppend, AppendsAreCutAt511)
{
    // The 8 extra bytes, filled with 0x5A, act as a guard: index 512 is the first one past a
    // normal buffer, and a changed value there means an append wrote too far.
    char text[ZT_STR_SIZE + 8];
    std::memset(text, 0x5A, sizeof text);
    std::memset(text, 'a', 509);
    // Ends the text where the appended digits have to start; without it the append would run on
    // into the 0x5A filler.
    text[509] = 0;
    zt_str_appenddec(text, 1234);
    EXPECT_EQ(std::string(text), std::string(509, 'a') + "12");
    EXPECT_EQ(text[512], 0x5A);

    widetext wide(std::string(509, 'a'));
    zt_unicode_appenddec(wide.units, 1234);
    EXPECT_EQ(narrow(wide.units), std::string(509, 'a') + "12");
}

// A text of 511 characters has no room left, so each appender must leave both the text and the
// byte after the buffer as they were.
TEST(StrNumberAppend, FullTextsChangeNothing)
{
    const std::string full(511, 'f');
    // The appenders are grouped by signature, three to an array, so one index in the loop below
    // drives all four arrays. A new entry needs the loop bound changed too.
    void (*intappends8[])(char*, int) = {zt_str_appenddec, zt_str_appendhex, zt_str_appendbin};
    void (*longappends8[])(char*, int64_t) = {zt_str_appendlongdec, zt_str_appendlonghex, zt_str_appendlongbin};
    void (*intappends16[])(unsigned short*, int) = {zt_unicode_appenddec, zt_unicode_appendhex, zt_unicode_appendbin};
    void (*longappends16[])(unsigned short*, int64_t) = {zt_unicode_appendlongdec, zt_unicode_appendlonghex,
                                                         zt_unicode_appendlongbin};
    char text[ZT_STR_SIZE + 8];
    std::memset(text, 0x5A, sizeof text);
    // The extra byte copies the terminator to index 511.
    std::memcpy(text, full.c_str(), full.size() + 1);
    widetext wide(full);
    for (int i = 0; i < 3; i++) {
        intappends8[i](text, 7);
        longappends8[i](text, 7);
        intappends16[i](wide.units, 7);
        longappends16[i](wide.units, 7);
    }
    zt_str_appendfloat(text, 1.5f);
    zt_unicode_appendfloat(wide.units, 1.5f);
    EXPECT_EQ(std::string(text), full);
    EXPECT_EQ(text[512], 0x5A);
    EXPECT_EQ(narrow(wide.units), full);
}

// The pieces join without separators: -5, then 0x00000010, then 5000000000 and so on. 5000000000
// does not fit in 32 bits, so a long cut to an int would show.
TEST(StrNumberAppend, EachAppendAddsItsText)
{
    char text[ZT_STR_SIZE] = "v=";
    zt_str_appenddec(text, -5);
    zt_str_appendhex(text, 16);
    zt_str_appendlongdec(text, 5000000000LL);
    zt_str_appendlonghex(text, 1);
    zt_str_appendfloat(text, 0.5f);
    EXPECT_EQ(std::string(text), "v=-50x000000105000000000"
                                 "0x00000000000000010.50000");

    widetext wide("v=");
    zt_unicode_appenddec(wide.units, -5);
    zt_unicode_appendhex(wide.units, 16);
    zt_unicode_appendlongdec(wide.units, 5000000000LL);
    zt_unicode_appendlonghex(wide.units, 1);
    zt_unicode_appendfloat(wide.units, 0.5f);
    // The 8-bit result was checked against a literal above, so it can serve as the expected text
    // here.
    EXPECT_EQ(narrow(wide.units), std::string(text));

    // An empty text is a valid start. The second append has to find the end of the first: 34
    // characters, then 66 more.
    char bin[ZT_STR_SIZE] = "";
    zt_str_appendbin(bin, 2);
    zt_str_appendlongbin(bin, 1);
    EXPECT_EQ(std::string(bin), "0b" + std::string(30, '0') + "10" + "0b" + std::string(63, '0') + "1");
}

// Converting an out-of-range float or NaN with a plain cast is undefined in C++, so these results
// depend on the functions handling such values themselves. 3e9 shows the two limits apart: it
// saturates as an int but fits a 64-bit value exactly.
TEST(StrNumberSaturate, FloatToIntegerSaturatesAndNanGivesZero)
{
    struct
    {
        float value;
        int32_t asint;
        int64_t aslong;
    } cases[] = {
        {3.9f, 3, 3},
        {-3.9f, -3, -3},
        {3e9f, 2147483647, 3000000000LL},
        {-3e9f, -2147483647 - 1, -3000000000LL},
        {1e30f, 2147483647, std::numeric_limits<int64_t>::max()},
        {-1e30f, -2147483647 - 1, std::numeric_limits<int64_t>::min()},
        {NAN, 0, 0},
        {INFINITY, 2147483647, std::numeric_limits<int64_t>::max()},
        {-INFINITY, -2147483647 - 1, std::numeric_limits<int64_t>::min()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(zt_str_floattoint(c.value), c.asint) << c.value;
        EXPECT_EQ(zt_str_floattolong(c.value), c.aslong) << c.value;
    }
}
