// 3D vector of floats: level positions, directions, camera placement (y points down). Copied by
// value; no base class.
#pragma once
#include "engine/core/zt_driver.hpp"
#include "engine/render3d/zt_eng3d.hpp"

class zt_vector3d
{
public:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    zt_vector3d() = default;
    zt_vector3d(float vx, float vy, float vz) : x(vx), y(vy), z(vz) {}
    zt_vector3d(const zt_vector3d&) = default;
    zt_vector3d& operator=(const zt_vector3d&) = default;

    zt_vector3d operator+(const zt_vector3d& b) const { return {x + b.x, y + b.y, z + b.z}; }
    zt_vector3d operator-(const zt_vector3d& b) const { return {x - b.x, y - b.y, z - b.z}; }
    zt_vector3d& operator+=(const zt_vector3d& b)
    {
        x += b.x;
        y += b.y;
        z += b.z;
        return *this;
    }
    zt_vector3d& operator-=(const zt_vector3d& b)
    {
        x -= b.x;
        y -= b.y;
        z -= b.z;
        return *this;
    }
    zt_vector3d& operator*=(float f)
    {
        x *= f;
        y *= f;
        z *= f;
        return *this;
    }
    zt_vector3d operator*(float f) const { return {x * f, y * f, z * f}; }
    // Exact equality of all three members.
    bool operator==(const zt_vector3d& b) const { return x == b.x && y == b.y && z == b.z; }

    float GetScalarProduct(const zt_vector3d& b) const { return (y * b.y + x * b.x) + z * b.z; }
    float SquareLength() const { return x * x + y * y + z * z; }
    float Length() const { return IsZero() ? 0.0f : zt_driver::sqrt(SquareLength()); }
    // The zero vector stays as it is, without a division.
    void BetterNormalize()
    {
        if (IsZero())
            return;
        *this *= 1.0f / Length();
    }
    // Replaces the vector by M v, M the 3 x 3 part of the matrix read row by row.
    void MatrixMultiplication(zt_teng3dmatrix* m)
    {
        float c[9];
        for (unsigned int i = 0; i < 9; i++)
            c[i] = zt_eng3d::matrixgetcell(m, i);
        const zt_vector3d v = *this;
        x = c[0] * v.x + c[1] * v.y + c[2] * v.z;
        y = c[3] * v.x + c[4] * v.y + c[5] * v.z;
        z = c[6] * v.x + c[7] * v.y + c[8] * v.z;
    }

private:
    bool IsZero() const { return x == 0.0f && y == 0.0f && z == 0.0f; }
};

inline zt_vector3d operator*(float f, const zt_vector3d& v) { return v * f; }
