// Angles of the 3D math library: 8192 units per turn (2048 is 90 degrees), the constant tables
// from which sines, cosines, tangents and the arc functions are read, the direction of a 2D
// vector, conversions to degrees and radians, absolute values, a quantised float modulo, and the
// two square roots that every distance of the engine goes through (the platform's, held in the
// pipeline's render function table).
//
// Rotation code everywhere reads the sine and cosine tables directly with angle & 0x1FFF, so the
// tables are part of the interface; every integer is a valid angle and negative angles wrap.
#pragma once
#include <array>
#include <cstdint>

struct zt_tvek;

constexpr int ZT_ENG3D_ANGLES = 8192;
constexpr int ZT_ENG3D_ANGLEMASK = ZT_ENG3D_ANGLES - 1;
constexpr int ZT_ENG3D_QUARTERTURN = 2048;
constexpr int ZT_ENG3D_HALFTURN = 4096;
// The tangent repeats every half turn: entry i holds tan(i - 2048 units), the angles -2048 to
// 2047; entry 0 (-90 degrees) holds -1.6331778e16.
constexpr int ZT_ENG3D_TANGENTS = 4096;

// sin and cos of i units, rounded to six decimals.
extern const std::array<float, ZT_ENG3D_ANGLES> zt_eng3d_fsin;
extern const std::array<float, ZT_ENG3D_ANGLES> zt_eng3d_fcos;
extern const std::array<float, ZT_ENG3D_TANGENTS> zt_eng3d_ftan;
// Arc sine and arc cosine of (i - 2048) / 2048 in angle units, truncated: -2048..2048 and 4096..0.
extern const int32_t zt_eng3d_arcsin[4097];
extern const int32_t zt_eng3d_arccos[4097];
// Arc tangents in angle units: of i / 2048 (rounded, 0..1024), of 1 + i / 64 (truncated,
// 1024..1966) and of 16 + i * 63 / 16 (truncated, 1966..2046).
extern const int32_t zt_eng3d_arctan1[2049];
extern const int32_t zt_eng3d_arctan2[961];
extern const int32_t zt_eng3d_arctan3[257];

float zt_eng3d_getfsin(int32_t angle);
float zt_eng3d_getfcos(int32_t angle);
float zt_eng3d_getftan(int32_t angle);
// -2047..2047: each range of the argument reads the table entry at or below it; 2047 above 1024
// in magnitude and for a NaN.
int32_t zt_eng3d_getarctan(float v);
// x is clamped to -1..1; the steep ends of the curve are interpolated in 16.16 fixed point.
int32_t zt_eng3d_getarccos(float x);
int32_t zt_eng3d_getarcsin(float x);
// Direction of (x, y): 0 along +x, 2048 along +y, 2048 for the zero vector; -2047..8191.
int32_t zt_eng3d_getargument(float x, float y);
// a modulo b in 0..b, quantised to b / 65536, for either sign of a (|a / b| below 32768).
float zt_eng3d_fastmodulo(float a, float b);
// The platform's square roots, through the pipeline's render function table; the first call
// before any pipeline install fills the slot as the install does.
float zt_eng3d_sqrt(float x);
float zt_eng3d_fastsqrt(float x);
float zt_eng3d_fabsolute(float x);
// The most negative integer stays as it is.
int32_t zt_eng3d_iabsolute(int32_t x);
float zt_eng3d_angtodeg(int32_t angle);
int32_t zt_eng3d_degtoang(float degrees);
float zt_eng3d_angtorad(int32_t angle);
int32_t zt_eng3d_radtoang(float radians);

// Registers the script bindings of these operations (and of the script-only conversions).
int zt_eng3dangle_ginstall(zt_tvek* vekclass);
