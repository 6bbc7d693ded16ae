#include "engine/render3d/zt_eng3dangle.hpp"

#include <array>
#include <cmath>

namespace {
constexpr double kTwoPi = 6.283185307179586;

std::array<float, ZT_ENG3D_ANGLES> sinetable()
{
    std::array<float, ZT_ENG3D_ANGLES> table{};
    for (int i = 0; i < ZT_ENG3D_ANGLES; i++)
        table[i] = static_cast<float>(std::round(std::sin(kTwoPi * i / ZT_ENG3D_ANGLES) * 1e6) / 1e6);
    return table;
}

// The arc tangent of a value of at most 1 in magnitude, in angle units, rounded.
int32_t arctan(float v) { return static_cast<int32_t>(std::lround(std::atan(v) * ZT_ENG3D_ANGLES / kTwoPi)); }
} // namespace

float zt_eng3d_getfsin(int32_t angle)
{
    static const std::array<float, ZT_ENG3D_ANGLES> table = sinetable();
    return table[angle & ZT_ENG3D_ANGLEMASK];
}

// The arc tangent always sees the smaller component over the larger.
int32_t zt_eng3d_getargument(float x, float y)
{
    if (std::fabs(x) > std::fabs(y))
        return x > 0.0f ? arctan(y / x) : arctan(y / x) + ZT_ENG3D_HALFTURN;
    if (y == 0.0f)
        return ZT_ENG3D_QUARTERTURN;
    if (y > 0.0f)
        return ZT_ENG3D_QUARTERTURN - arctan(x / y);
    return 3 * ZT_ENG3D_QUARTERTURN - arctan(x / y);
}
