// 2D vector of floats: screen positions and sizes in screen units, texture coordinates. Copied by
// value; no base class.
#pragma once
#include "engine/core/zt_driver.hpp"

class zt_vector2d
{
public:
    float x;
    float y;

    zt_vector2d(float vx, float vy) : x(vx), y(vy) {}
    zt_vector2d(const zt_vector2d&) = default;
    zt_vector2d& operator=(const zt_vector2d&) = default;

    zt_vector2d operator+(const zt_vector2d& b) const { return {x + b.x, y + b.y}; }
    zt_vector2d operator-(const zt_vector2d& b) const { return {x - b.x, y - b.y}; }
    zt_vector2d& operator+=(const zt_vector2d& b)
    {
        x += b.x;
        y += b.y;
        return *this;
    }
    zt_vector2d operator*(float f) const { return {x * f, y * f}; }
    // Member-wise product.
    zt_vector2d operator*(const zt_vector2d& b) const { return {x * b.x, y * b.y}; }
    // One reciprocal, two products; dividing by 0.0 gives infinities.
    zt_vector2d operator/(float f) const
    {
        const float r = 1.0f / f;
        return {x * r, y * r};
    }
    float Length() const { return zt_driver::sqrt(x * x + y * y); }
};

inline zt_vector2d operator*(float f, const zt_vector2d& v) { return v * f; }
