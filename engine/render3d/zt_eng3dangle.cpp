#include "engine/render3d/zt_eng3dangle.hpp"

#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_plugin.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/script/zt_vekbind.hpp"

// The tables' data: the sines of a quarter turn, the tangents of 0 to 2047 units and the integer
// tables, written from their formulas by tools/eng3dtables.
#include "engine/render3d/zt_eng3dtables.inc"

namespace {
// sin(2 pi i / 8192) from the quarter turn: sin(pi - a) = sin a and sin(a + pi) = -sin a. The
// exact zeros stay +0.0.
constexpr float sine(int i)
{
    if (i > ZT_ENG3D_HALFTURN)
        return -sine(i - ZT_ENG3D_HALFTURN);
    return kQuarterSine[i <= ZT_ENG3D_QUARTERTURN ? i : ZT_ENG3D_HALFTURN - i];
}

constexpr std::array<float, ZT_ENG3D_ANGLES> sinetable(int shift)
{
    std::array<float, ZT_ENG3D_ANGLES> table{};
    for (int i = 0; i < ZT_ENG3D_ANGLES; i++)
        table[i] = sine((i + shift) & ZT_ENG3D_ANGLEMASK);
    return table;
}

// Entry i holds tan(2 pi (i - 2048) / 8192): tan(-a) = -tan a. Entry 0 (-90 degrees) holds the
// value the engine has always had there, and entry 4095, which the lookup of 2047 units reaches,
// tan(2047 units).
constexpr std::array<float, ZT_ENG3D_TANGENTS> tangenttable()
{
    std::array<float, ZT_ENG3D_TANGENTS> table{};
    table[0] = -1.6331778e16f;
    for (int i = 1; i < ZT_ENG3D_TANGENTS; i++)
        table[i] = i >= ZT_ENG3D_QUARTERTURN ? kTangent[i - ZT_ENG3D_QUARTERTURN] : -kTangent[ZT_ENG3D_QUARTERTURN - i];
    return table;
}

// 2 pi as the engine has always written it.
constexpr float kTwoPi = 6.2831855f;

// The arc cosine and arc sine tables are read directly between these entries; nearer the ends,
// where the curve is steep, they are interpolated.
constexpr int kSteepBelow = 464;
constexpr int kSteepAbove = 3632;
// The entry of x = 1, which has no next entry to interpolate towards.
constexpr int kLastEntry = 4096;

int32_t arcfunction(const int32_t* table, float x)
{
    if (x < -1.0f)
        x = -1.0f;
    else if (x > 1.0f)
        x = 1.0f;
    const float u = 2048.0f + 2048.0f * x;
    const int32_t i = zt_str_floattoint(u);
    if ((i >= kSteepBelow && i <= kSteepAbove) || i == kLastEntry)
        return table[i];
    const int32_t f = zt_str_floattoint(65536.0f * u) - i * 65536;
    if (f == 0)
        return table[i];
    return table[i] + ((f * (table[i + 1] - table[i])) >> 16);
}

// The square root the pipeline's install chooses: the platform operation when the host has
// hooked it, else the Wii driver's own.
using rootfunction = float (*)(float);
rootfunction platformroot(int hook, rootfunction driver, rootfunction lowdriver)
{
    return zt_plugin_gethook(hook) != nullptr ? driver : lowdriver;
}

// 32-bit products as the console computed them: wrapped.
int32_t wrappedproduct(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

float zt_geng3d_getfsin() { return zt_eng3d_getfsin(zt_vek_argumentint(0)); }
float zt_geng3d_getfcos() { return zt_eng3d_getfcos(zt_vek_argumentint(0)); }
float zt_geng3d_getftan() { return zt_eng3d_getftan(zt_vek_argumentint(0)); }
int zt_geng3d_getarctan() { return zt_eng3d_getarctan(zt_vek_argumentfloat(0)); }
int zt_geng3d_getarccos() { return zt_eng3d_getarccos(zt_vek_argumentfloat(0)); }
int zt_geng3d_getarcsin() { return zt_eng3d_getarcsin(zt_vek_argumentfloat(0)); }
int zt_geng3d_getargument() { return zt_eng3d_getargument(zt_vek_argumentfloat(0), zt_vek_argumentfloat(1)); }
float zt_geng3d_fastmodulo() { return zt_eng3d_fastmodulo(zt_vek_argumentfloat(0), zt_vek_argumentfloat(1)); }
float zt_geng3d_sqrt() { return zt_eng3d_sqrt(zt_vek_argumentfloat(0)); }
float zt_geng3d_fastsqrt() { return zt_eng3d_fastsqrt(zt_vek_argumentfloat(0)); }
float zt_geng3d_fabsolute() { return zt_eng3d_fabsolute(zt_vek_argumentfloat(0)); }
int zt_geng3d_iabsolute() { return zt_eng3d_iabsolute(zt_vek_argumentint(0)); }
float zt_geng3d_angtodeg() { return zt_eng3d_angtodeg(zt_vek_argumentint(0)); }
int zt_geng3d_degtoang() { return zt_eng3d_degtoang(zt_vek_argumentfloat(0)); }
float zt_geng3d_angtorad() { return zt_eng3d_angtorad(zt_vek_argumentint(0)); }
int zt_geng3d_radtoang() { return zt_eng3d_radtoang(zt_vek_argumentfloat(0)); }
float zt_geng3d_degtorad() { return kTwoPi * zt_vek_argumentfloat(0) / 360.0f; }
float zt_geng3d_radtodeg() { return 360.0f * zt_vek_argumentfloat(0) / kTwoPi; }

// An animation speed (frames per millisecond in 16.16 fixed point) to frames per second, and back.
int zt_geng3d_convertanimationtofps() { return wrappedproduct(zt_vek_argumentint(0), 1000) >> 16; }
int zt_geng3d_convertfpstoanimation() { return wrappedproduct(zt_vek_argumentint(0), 65536) / 1000; }
} // namespace

constinit const std::array<float, ZT_ENG3D_ANGLES> zt_eng3d_fsin = sinetable(0);
constinit const std::array<float, ZT_ENG3D_ANGLES> zt_eng3d_fcos = sinetable(ZT_ENG3D_QUARTERTURN);
constinit const std::array<float, ZT_ENG3D_TANGENTS> zt_eng3d_ftan = tangenttable();

float zt_eng3d_getfsin(int32_t angle) { return zt_eng3d_fsin[angle & ZT_ENG3D_ANGLEMASK]; }

float zt_eng3d_getfcos(int32_t angle) { return zt_eng3d_fcos[angle & ZT_ENG3D_ANGLEMASK]; }

float zt_eng3d_getftan(int32_t angle)
{
    return zt_eng3d_ftan[(static_cast<uint32_t>(angle) + ZT_ENG3D_QUARTERTURN) & (ZT_ENG3D_TANGENTS - 1)];
}

int32_t zt_eng3d_getarctan(float v)
{
    const bool negative = v < 0.0f;
    const float a = negative ? -v : v;
    int32_t result = 2047;
    if (a <= 1.0f)
        result = zt_eng3d_arctan1[zt_str_floattoint(2048.0f * a)];
    else if (a <= 16.0f)
        result = zt_eng3d_arctan2[zt_str_floattoint(64.0f * (a - 1.0f))];
    else if (a <= 1024.0f)
        result = zt_eng3d_arctan3[zt_str_floattoint((a - 16.0f) * 256.0f / 1008.0f)];
    return negative ? -result : result;
}

int32_t zt_eng3d_getarccos(float x) { return arcfunction(zt_eng3d_arccos, x); }

int32_t zt_eng3d_getarcsin(float x) { return arcfunction(zt_eng3d_arcsin, x); }

// The arc tangent always sees the smaller component over the larger, at most 1 in magnitude;
// directions just below the +x axis come out negative.
int32_t zt_eng3d_getargument(float x, float y)
{
    if (zt_eng3d_fabsolute(x) > zt_eng3d_fabsolute(y))
        return x > 0.0f ? zt_eng3d_getarctan(y / x) : zt_eng3d_getarctan(y / x) + ZT_ENG3D_HALFTURN;
    if (y == 0.0f)
        return ZT_ENG3D_QUARTERTURN;
    if (y > 0.0f)
        return ZT_ENG3D_QUARTERTURN - zt_eng3d_getarctan(x / y);
    return 3 * ZT_ENG3D_QUARTERTURN - zt_eng3d_getarctan(x / y);
}

float zt_eng3d_fastmodulo(float a, float b)
{
    const int32_t n = zt_str_floattoint(a * (65536.0f / b));
    return (b / 65536.0f) * static_cast<float>(n & 0xFFFF);
}

float zt_eng3d_sqrt(float x)
{
    if (ptr_teng3d.render.sqrt == nullptr)
        ptr_teng3d.render.sqrt = platformroot(ZT_PLUGIN_DRIVER_SQRTCB, zt_driver_sqrt, zt_driver_getlowdriver().sqrt);
    return ptr_teng3d.render.sqrt(x);
}

float zt_eng3d_fastsqrt(float x)
{
    if (ptr_teng3d.render.fastsqrt == nullptr)
        ptr_teng3d.render.fastsqrt =
            platformroot(ZT_PLUGIN_DRIVER_FASTSQRTCB, zt_driver_fastsqrt, zt_driver_getlowdriver().fastsqrt);
    return ptr_teng3d.render.fastsqrt(x);
}

float zt_eng3d_fabsolute(float x) { return x < 0.0f ? -x : x; }

int32_t zt_eng3d_iabsolute(int32_t x) { return x < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(x)) : x; }

float zt_eng3d_angtodeg(int32_t angle) { return 360.0f * static_cast<float>(angle & ZT_ENG3D_ANGLEMASK) / 8192.0f; }

int32_t zt_eng3d_degtoang(float degrees) { return zt_str_floattoint(8192.0f * degrees / 360.0f); }

float zt_eng3d_angtorad(int32_t angle) { return kTwoPi * static_cast<float>(angle & ZT_ENG3D_ANGLEMASK) / 8192.0f; }

int32_t zt_eng3d_radtoang(float radians) { return zt_str_floattoint(8192.0f * radians / kTwoPi); }

int zt_eng3dangle_ginstall(zt_tvek* vekclass)
{
    static const zt_tvekbinding bindings[] = {
        {"zt_eng3d_getarctan", zt_geng3d_getarctan},
        {"zt_eng3d_getfcos", zt_geng3d_getfcos},
        {"zt_eng3d_getfsin", zt_geng3d_getfsin},
        {"zt_eng3d_getftan", zt_geng3d_getftan},
        {"zt_eng3d_getarccos", zt_geng3d_getarccos},
        {"zt_eng3d_getarcsin", zt_geng3d_getarcsin},
        {"zt_eng3d_fastmodulo", zt_geng3d_fastmodulo},
        {"zt_eng3d_sqrt", zt_geng3d_sqrt},
        {"zt_eng3d_fastsqrt", zt_geng3d_fastsqrt},
        {"zt_eng3d_fabsolute", zt_geng3d_fabsolute},
        {"zt_eng3d_iabsolute", zt_geng3d_iabsolute},
        {"zt_eng3d_angtodeg", zt_geng3d_angtodeg},
        {"zt_eng3d_degtoang", zt_geng3d_degtoang},
        {"zt_eng3d_angtorad", zt_geng3d_angtorad},
        {"zt_eng3d_radtoang", zt_geng3d_radtoang},
        {"zt_eng3d_degtorad", zt_geng3d_degtorad},
        {"zt_eng3d_radtodeg", zt_geng3d_radtodeg},
        {"zt_eng3d_convertanimationtofps", zt_geng3d_convertanimationtofps},
        {"zt_eng3d_convertfpstoanimation", zt_geng3d_convertfpstoanimation},
        {"zt_eng3d_getargument", zt_geng3d_getargument},
    };
    return zt_vek_registerbindings(vekclass, bindings);
}
