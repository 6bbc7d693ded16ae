/*
 * Checks the angle side of the pipeline, where a full turn is 8192 units. The stored tables are
 * compared with their formulas, recomputed in long double and brought to the tables' own rounding;
 * the lookups, arc functions and conversions built around them are then checked at wraps, range
 * ends and NaN. The last tests cover the square roots, which are called through function slots in
 * the global ptr_teng3d: an empty slot is filled on first use and kept afterwards, so what a test
 * sees depends on the slot's state.
 */
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_plugin.hpp"
#include "engine/platform/wii/lqd2_wii.hpp"
#include "tests/render3d/zt_eng3dtest.hpp"
#include "tests/support/zt_vekbuilder.hpp"

namespace {

using Eng3dAngle = Eng3dTest;

constexpr long double kPi = 3.141592653589793238462643383279502884L;
// Units per radian, about 1303.797.
constexpr long double kUnits = 8192.0L / (2.0L * kPi);

// The float nearest to value rounded to six decimals, through its decimal text.
float sixdecimals(long double value)
{
    // Works in whole millionths: the sine of one unit, 0.00076699, becomes 767 and then the text
    // 0.000767. The sign is printed separately because the whole part of -767 millionths is 0 and
    // would lose it; a value rounding to zero gets no minus.
    long long n = std::llround(value * 1e6L);
    char text[64];
    std::snprintf(text, sizeof(text), "%s%lld.%06lld", n < 0 ? "-" : "", std::llabs(n) / 1000000,
                  std::llabs(n) % 1000000);
    return std::strtof(text, nullptr);
}

TEST_F(Eng3dAngle, FloatTablesHoldTheirFormulasRoundedToSixDecimals)
{
    for (int i = 0; i < ZT_ENG3D_ANGLES; i++) {
        const long double a = 2.0L * kPi * i / 8192.0L;
        ASSERT_EQ(zt_eng3d_fsin[i], sixdecimals(std::sin(a))) << i;
        ASSERT_EQ(zt_eng3d_fcos[i], sixdecimals(std::cos(a))) << i;
    }
    // Entry i holds the tangent of i - 2048 units. Entry 0 is the quarter turn, where the tangent
    // has no finite value, so it is left out here and checked below.
    for (int i = 1; i < ZT_ENG3D_TANGENTS; i++)
        ASSERT_EQ(zt_eng3d_ftan[i], sixdecimals(std::tan(2.0L * kPi * (i - 2048) / 8192.0L))) << i;
    // Telling entries; the last tangent is tan(2047 units), which the lookup of 2047 reaches.
    EXPECT_EQ(zt_eng3d_fsin[1], 0.000767f);
    EXPECT_EQ(zt_eng3d_fsin[2048], 1.0f);
    EXPECT_EQ(zt_eng3d_fcos[0], 1.0f);
    EXPECT_EQ(zt_eng3d_ftan[0], -1.6331778e16f);
    EXPECT_EQ(zt_eng3d_ftan[2048], 0.0f);
    EXPECT_EQ(zt_eng3d_ftan[2049], 0.000767f);
    EXPECT_EQ(zt_eng3d_getftan(2047), 1303.797038f);
    EXPECT_EQ(zt_eng3d_getftan(2047 + 4096), zt_eng3d_ftan[4095]);
    // Zero and minus zero compare equal, so the loops above cannot tell them apart and the sign
    // bit is checked here.
    EXPECT_FALSE(std::signbit(zt_eng3d_fsin[4096]));
    EXPECT_FALSE(std::signbit(zt_eng3d_fcos[6144]));
}

// Cuts towards zero after a tiny push away from it, so that a result meant to be 2048 but computed
// as 2047.999... does not drop to 2047.
int truncated(long double value) { return static_cast<int>(std::trunc(value + (value > 0 ? 1e-12L : -1e-12L))); }

TEST_F(Eng3dAngle, IntegerTablesHoldTheirFormulasAndTheSevenExceptions)
{
    // The index maps 0..4096 onto -1..1, with 2048 standing for 0.
    for (int i = 0; i <= 4096; i++) {
        ASSERT_EQ(zt_eng3d_arcsin[i], truncated(std::asin((i - 2048) / 2048.0L) * kUnits)) << i;
        ASSERT_EQ(zt_eng3d_arccos[i], truncated(std::acos((i - 2048) / 2048.0L) * kUnits)) << i;
    }
    for (int i = 0; i <= 2048; i++) {
        // These six entries, with entry 18 of the third table, are one above what the formula
        // gives. The tables are checked as stored, so a regenerated table must keep them.
        const bool up = i == 114 || i == 939 || i == 1235 || i == 1287 || i == 1597 || i == 2006;
        ASSERT_EQ(zt_eng3d_arctan1[i], std::lround(std::atan(i / 2048.0L) * kUnits) + (up ? 1 : 0)) << i;
    }
    // The second table covers 1 to 16 in steps of 1/64 and the third 16 to 1024 in steps of 63/16.
    // Both are cut, while the first, for 0 to 1, is rounded to nearest.
    for (int i = 0; i <= 960; i++)
        ASSERT_EQ(zt_eng3d_arctan2[i], truncated(std::atan(1.0L + i / 64.0L) * kUnits)) << i;
    for (int i = 0; i <= 256; i++)
        ASSERT_EQ(zt_eng3d_arctan3[i], truncated(std::atan(16.0L + i * 63.0L / 16.0L) * kUnits) + (i == 18 ? 1 : 0))
            << i;
    EXPECT_EQ(zt_eng3d_arccos[1], 4055);
    EXPECT_EQ(zt_eng3d_arctan2[64], 1443);
    EXPECT_EQ(zt_eng3d_arctan3[18], 2033);
}

TEST_F(Eng3dAngle, LookupsWrapEveryIntegerAngle)
{
    EXPECT_EQ(zt_eng3d_getfcos(8192), zt_eng3d_getfcos(0));
    EXPECT_EQ(zt_eng3d_getfcos(0), 1.0f);
    EXPECT_EQ(zt_eng3d_getfsin(-2048), -1.0f);
    EXPECT_EQ(zt_eng3d_getfsin(std::numeric_limits<int32_t>::min()), zt_eng3d_fsin[0]);
    EXPECT_EQ(zt_eng3d_getftan(-2048), zt_eng3d_ftan[0]);
    // The largest int is one below a multiple of 4096, so it acts as angle -1, found at entry 2048
    // - 1 = 2047.
    EXPECT_EQ(zt_eng3d_getftan(std::numeric_limits<int32_t>::max()), zt_eng3d_ftan[2047]);
    EXPECT_EQ(zt_eng3d_getftan(1024 + 4096), zt_eng3d_getftan(1024));
}

TEST_F(Eng3dAngle, ArcFunctions)
{
    // Inputs at the joins of the tables (1, 16, 1024), beyond them, and NaN. 17 gives the same
    // 1966 as 16 because the third table steps by almost 4. Arc cosine and sine hold their input
    // to -1..1, and NaN gives the arc cosine of -1.
    const struct
    {
        int32_t (*function)(float);
        float x;
        int32_t expected;
    } cases[] = {
        {zt_eng3d_getarctan, 2.0f, 1443},
        {zt_eng3d_getarctan, 17.0f, 1966},
        {zt_eng3d_getarctan, 5000.0f, 2047},
        {zt_eng3d_getarctan, -3.0f, -1628},
        {zt_eng3d_getarctan, 1.0f, 1024},
        {zt_eng3d_getarctan, 16.0f, 1966},
        {zt_eng3d_getarctan, 1024.0f, 2046},
        {zt_eng3d_getarctan, std::nanf(""), 2047},
        {zt_eng3d_getarccos, 1.0f, 0},
        {zt_eng3d_getarccos, -1.0f, 4096},
        {zt_eng3d_getarccos, 0.0f, 2048},
        {zt_eng3d_getarccos, 0.5f, 1365},
        {zt_eng3d_getarccos, 2.0f, 0},
        {zt_eng3d_getarccos, -0.99f, 3911},
        {zt_eng3d_getarcsin, 0.99f, 1863},
        {zt_eng3d_getarcsin, -1.0f, -2048},
        {zt_eng3d_getarcsin, 1.0f, 2048},
        {zt_eng3d_getarcsin, -5.0f, -2048},
        {zt_eng3d_getarccos, std::nanf(""), 4096},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.function(c.x), c.expected) << c.x;
}

TEST_F(Eng3dAngle, ArgumentOfAVector)
{
    // Results are not brought into one turn: (1, -0.5) gives -605, the same direction as 7587,
    // while (1, -1) gives 7168. The zero vector answers 2048.
    const struct
    {
        float x, y;
        int32_t expected;
    } cases[] = {
        {0.0f, 0.0f, 2048},
        {1.0f, 0.0f, 0},
        {-1.0f, 0.0f, 4096},
        {0.0f, -1.0f, 6144},
        {0.0f, 1.0f, 2048},
        // A tie goes to the second rule; just below +x comes out negative.
        {1.0f, -1.0f, 7168},
        {1.0f, -0.5f, -605},
        {1.0f, 1.0f, 1024},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zt_eng3d_getargument(c.x, c.y), c.expected) << c.x << ", " << c.y;
}

TEST_F(Eng3dAngle, ConversionsAndAbsoluteValues)
{
    // Conversion to degrees wraps into one positive turn, while the conversions to units keep the
    // sign and whole turns: -90 gives -2048 and 720 gives 16384.
    EXPECT_EQ(zt_eng3d_angtodeg(-2048), 270.0f);
    EXPECT_EQ(zt_eng3d_degtoang(-90.0f), -2048);
    EXPECT_EQ(zt_eng3d_degtoang(359.99f), 8191);
    EXPECT_EQ(zt_eng3d_degtoang(720.0f), 16384);
    EXPECT_FLOAT_EQ(zt_eng3d_angtorad(4096), 3.1415927f);
    EXPECT_EQ(zt_eng3d_radtoang(-3.1415927f), -4096);
    EXPECT_EQ(zt_eng3d_radtoang(std::nanf("")), 0);
    EXPECT_EQ(zt_eng3d_fastmodulo(5.5f, 2.0f), 1.5f);
    EXPECT_EQ(zt_eng3d_fastmodulo(-0.5f, 2.0f), 1.5f);
    EXPECT_EQ(zt_eng3d_fastmodulo(1.0f, 0.0f), 0.0f);
    EXPECT_EQ(zt_eng3d_fabsolute(-2.5f), 2.5f);
    EXPECT_EQ(zt_eng3d_iabsolute(-7), 7);
    // The smallest int has no positive counterpart in 32 bits and comes back unchanged.
    EXPECT_EQ(zt_eng3d_iabsolute(std::numeric_limits<int32_t>::min()), std::numeric_limits<int32_t>::min());
}

// Adds the argument to 100, so that 109 shows both that the hook ran and that it received 9.
float fakeroot(zt_tvekcontainer*, zt_tplugin*) { return 100.0f + zt_plugin_callbackgetfloatparameter(0); }

TEST_F(Eng3dAngle, SquareRootsFillTheirSlotOnFirstUse)
{
    zt_plugin_install();
    EXPECT_EQ(zt_eng3d_sqrt(9.0f), 3.0f);
    EXPECT_EQ(ptr_teng3d.render.sqrt, zt_lowdriver_sqrt);
    EXPECT_EQ(zt_eng3d_sqrt(-4.0f), 0.0f);
    EXPECT_EQ(zt_eng3d_fastsqrt(16.0f), 4.0f);
    // The fast root may exceed the true one, here by up to 6.2 percent, but must not fall below
    // it.
    EXPECT_GE(zt_eng3d_fastsqrt(2.0f), std::sqrt(2.0f));
    EXPECT_LE(zt_eng3d_fastsqrt(2.0f), 1.062f * std::sqrt(2.0f));
    EXPECT_EQ(ptr_teng3d.render.fastsqrt, zt_lowdriver_fastsqrt);

    // A host hook is taken through the platform operation; a filled slot stays as it is.
    zt_plugin_callbackinsert("zt_driver_sqrtcb", fakeroot);
    EXPECT_EQ(zt_eng3d_sqrt(9.0f), 3.0f);
    // The slot still holds the root chosen before the hook existed; only once it is emptied does
    // the next call choose again.
    ptr_teng3d.render.sqrt = nullptr;
    EXPECT_EQ(zt_eng3d_sqrt(9.0f), 109.0f);
    EXPECT_EQ(ptr_teng3d.render.sqrt, zt_driver_sqrt);
    zt_plugin_callbackfree();
}

using Eng3dSqrtInstruction = ZtVekTest;

// Deliberately not a square root: 6 gives 3 here but about 2.449 from a real one, so the result
// tells which function ran.
float halfroot(float x) { return 0.5f * x; }

// The script instruction takes the platform's root that the pipeline holds.
TEST_F(Eng3dSqrtInstruction, GoesThroughThePipelinesSquareRoot)
{
    // The pipeline state is global, so it is cleared before the test and again at the end to keep
    // halfroot from reaching later tests.
    ptr_teng3d = {};
    ptr_teng3d.render.sqrt = halfroot;
    zt_vekf(1).f = 6.0f;
    zt_vekbuilder b;
    b.add("sqrt $f1").add("end 0");
    EXPECT_EQ(zt_vek_execute(b.build(), 0, 0, nullptr, 0.0f), 0);
    EXPECT_EQ(zt_vekf(1).f, 3.0f);
    ptr_teng3d = {};
}

} // namespace
