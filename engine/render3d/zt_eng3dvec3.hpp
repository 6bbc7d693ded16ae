// Single-precision 3-vectors for the geometry code of the pipeline and the scenes, with sums in
// the engine's order (left to right), so that results match the engine's own arithmetic.
#pragma once
#include "engine/render3d/zt_eng3dvector.hpp"

namespace zt_eng3dvec {

struct vec3
{
    float x, y, z;
};

inline vec3 operator+(vec3 a, vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline vec3 operator-(vec3 a, vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline vec3 operator*(float k, vec3 v) { return {k * v.x, k * v.y, k * v.z}; }
inline float dot(vec3 a, vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline vec3 cross(vec3 u, vec3 v) { return {u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x}; }

// A vector of length 0 stays as it is.
inline vec3 normalized(vec3 v)
{
    zt_eng3d_normalizevector(&v.x, &v.y, &v.z);
    return v;
}

} // namespace zt_eng3dvec
