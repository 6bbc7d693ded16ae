// Writes the angle tables of the 3D math library (engine/render3d/zt_eng3dtables.inc) to the file
// given, from their formulas, in 80-bit long double:
// - sines of a quarter turn and tangents of 0 to 2047 units, each correctly rounded to six
//   decimals and written as decimal literals, from which zt_eng3dangle.cpp builds the 8192-entry
//   sine and cosine tables and the 4096-entry tangent table by symmetry when it is compiled;
// - the arc sine, arc cosine and three arc tangent tables as integers, with the seven entries
//   that the engine has always held one unit above their formula.
// Every value is checked to lie clear of the rounding or truncation boundary, so the long double
// result is the exact one. Run once; its output is checked in.
#include "tools/common/toolargs.hpp"

#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const ttool kTool = {"eng3dtables",
                     "usage: eng3dtables engine/render3d/zt_eng3dtables.inc",
                     "Writes the angle tables of the 3D math library to the file, from their formulas.",
                     "",
                     1,
                     1};

constexpr long double kPi = 3.141592653589793238462643383279502884L;
// Radians to angle units: 8192 units per turn.
constexpr long double kUnits = 8192.0L / (2.0L * kPi);
// A value closer than this to a boundary could round the other way in long double.
constexpr long double kMargin = 1e-9L;

[[noreturn]] void fail(const char* what, int index, long double value)
{
    std::fprintf(stderr, "eng3dtables: %s %d is too close to a boundary (%.15Lf)\n", what, index, value);
    std::exit(1);
}

// value rounded to six decimals, as an integer count of millionths.
long long millionths(const char* what, int index, long double value)
{
    long double scaled = value * 1e6L;
    long double fraction = scaled - std::floor(scaled);
    if (std::fabs(fraction - 0.5L) < kMargin)
        fail(what, index, value);
    return std::llround(scaled);
}

std::string decimal(long long millionths)
{
    char text[64];
    unsigned long long magnitude = millionths < 0 ? -millionths : millionths;
    std::snprintf(text, sizeof(text), "%s%llu.%06lluf", millionths < 0 ? "-" : "", magnitude / 1000000,
                  magnitude % 1000000);
    return text;
}

// Truncation toward zero. exact: the true value is an integer (the arguments -1, 0 and 1 of the
// arc sine and arc cosine, 1 of the arc tangent), which long double may miss by a few units in
// its last place.
int truncated(const char* what, int index, long double value, bool exact = false)
{
    long double nearest = std::round(value);
    if (exact)
        return static_cast<int>(nearest);
    if (std::fabs(value - nearest) < kMargin)
        fail(what, index, value);
    return static_cast<int>(std::trunc(value));
}

int rounded(const char* what, int index, long double value)
{
    long double fraction = value - std::floor(value);
    if (std::fabs(fraction - 0.5L) < kMargin)
        fail(what, index, value);
    return static_cast<int>(std::lround(value));
}

// Appends the formatted text to out.
[[gnu::format(printf, 2, 3)]] void print(std::string& out, const char* format, ...)
{
    va_list args, again;
    va_start(args, format);
    va_copy(again, args);
    const int size = std::vsnprintf(nullptr, 0, format, args);
    const size_t end = out.size();
    out.resize(end + static_cast<size_t>(size) + 1);
    std::vsnprintf(out.data() + end, static_cast<size_t>(size) + 1, format, again);
    out.resize(end + static_cast<size_t>(size));
    va_end(again);
    va_end(args);
}

void writefloats(std::string& out, const char* comment, const char* name, const std::vector<long long>& values)
{
    print(out, "\n// %s\nconstexpr float %s[%zu] = {\n", comment, name, values.size());
    for (size_t i = 0; i < values.size(); i++)
        print(out, "%s%s,%s", i % 8 == 0 ? "    " : " ", decimal(values[i]).c_str(),
              i % 8 == 7 || i + 1 == values.size() ? "\n" : "");
    print(out, "};\n");
}

void writeints(std::string& out, const char* comment, const char* name, const std::vector<int>& values)
{
    print(out, "\n// %s\nconstinit const int32_t %s[%zu] = {\n", comment, name, values.size());
    for (size_t i = 0; i < values.size(); i++)
        print(out, "%s%d,%s", i % 16 == 0 ? "    " : " ", values[i],
              i % 16 == 15 || i + 1 == values.size() ? "\n" : "");
    print(out, "};\n");
}

std::vector<long long> quartersine()
{
    std::vector<long long> table(2049);
    for (int i = 0; i <= 2048; i++)
        table[i] = millionths("sine", i, std::sin(2.0L * kPi * i / 8192.0L));
    return table;
}

std::vector<long long> tangent()
{
    std::vector<long long> table(2048);
    for (int i = 0; i < 2048; i++)
        table[i] = millionths("tangent", i, std::tan(2.0L * kPi * i / 8192.0L));
    return table;
}

std::vector<int> arcsine()
{
    std::vector<int> table(4097);
    for (int i = 0; i <= 4096; i++)
        table[i] = truncated("arcsin", i, std::asin((i - 2048) / 2048.0L) * kUnits, i % 2048 == 0);
    return table;
}

std::vector<int> arccosine()
{
    std::vector<int> table(4097);
    for (int i = 0; i <= 4096; i++)
        table[i] = truncated("arccos", i, std::acos((i - 2048) / 2048.0L) * kUnits, i % 2048 == 0);
    return table;
}

// Arguments 0 to 1, rounded; the listed entries lie just below one half above an integer and
// have always held the next integer up.
std::vector<int> arctangent1()
{
    std::vector<int> table(2049);
    for (int i = 0; i <= 2048; i++)
        table[i] = rounded("arctan1", i, std::atan(i / 2048.0L) * kUnits);
    for (int i : {114, 939, 1235, 1287, 1597, 2006}) {
        long double value = std::atan(i / 2048.0L) * kUnits;
        if (value - std::floor(value) < 0.49L)
            fail("arctan1 exception", i, value);
        table[i]++;
    }
    return table;
}

// Arguments 1 to 16 in steps of 1/64, truncated.
std::vector<int> arctangent2()
{
    std::vector<int> table(961);
    for (int i = 0; i <= 960; i++)
        table[i] = truncated("arctan2", i, std::atan(1.0L + i / 64.0L) * kUnits, i == 0);
    return table;
}

// Arguments 16 to 1024 in steps of 63/16, truncated; entry 18 has always held 2033.
std::vector<int> arctangent3()
{
    std::vector<int> table(257);
    for (int i = 0; i <= 256; i++)
        table[i] = truncated("arctan3", i, std::atan(16.0L + i * 63.0L / 16.0L) * kUnits);
    if (table[18] != 2032)
        fail("arctan3 exception", 18, table[18]);
    table[18] = 2033;
    return table;
}

const char kHead[] = R"(// The angle tables of the 3D math library, written by tools/eng3dtables from their formulas:
// do not edit. Included by zt_eng3dangle.cpp, which builds the full sine, cosine and tangent
// tables from the first two by the symmetries of the functions.
// clang-format off
)";

int run(const std::vector<std::string>& args)
{
    std::string out = kHead;
    writefloats(out, "sin(2 pi i / 8192), i = 0 .. 2048, correctly rounded to six decimals.", "kQuarterSine",
                quartersine());
    writefloats(out, "tan(2 pi i / 8192), i = 0 .. 2047, likewise.", "kTangent", tangent());
    writeints(out, "trunc(asin((i - 2048) / 2048) * 8192 / 2 pi).", "zt_eng3d_arcsin", arcsine());
    writeints(out, "trunc(acos((i - 2048) / 2048) * 8192 / 2 pi).", "zt_eng3d_arccos", arccosine());
    writeints(out, "round(atan(i / 2048) * 8192 / 2 pi), six entries one above.", "zt_eng3d_arctan1", arctangent1());
    writeints(out, "trunc(atan(1 + i / 64) * 8192 / 2 pi).", "zt_eng3d_arctan2", arctangent2());
    writeints(out, "trunc(atan(16 + i * 63 / 16) * 8192 / 2 pi), entry 18 one above.", "zt_eng3d_arctan3",
              arctangent3());
    out += "// clang-format on\n";
    tools_writefile(args[0], out.data(), out.size());
    return 0;
}
} // namespace

int main(int argc, char** argv) { return tools_main(kTool, argc, argv, run); }
