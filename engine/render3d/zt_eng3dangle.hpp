// Angles of the 3D math library: 8192 units per turn (2048 is 90 degrees), the sine read from a
// table of 8192 entries, and the direction of a 2D vector. Every integer is a valid angle:
// negative angles and angles of several turns wrap.
#pragma once
#include <cstdint>

constexpr int ZT_ENG3D_ANGLES = 8192;
constexpr int ZT_ENG3D_ANGLEMASK = ZT_ENG3D_ANGLES - 1;
constexpr int ZT_ENG3D_QUARTERTURN = 2048;
constexpr int ZT_ENG3D_HALFTURN = 4096;

// sin of angle & 8191 units, rounded to six decimals.
float zt_eng3d_getfsin(int32_t angle);
// Direction of (x, y): 0 along +x, 2048 along +y, 4096 along -x, 6144 along -y; 2048 for the
// zero vector.
int32_t zt_eng3d_getargument(float x, float y);
