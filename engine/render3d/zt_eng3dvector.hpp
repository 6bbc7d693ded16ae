// Directions as vectors and as angle pairs, single points rotated by three angles, normalisation,
// a clamped cubic spline sampled through key values, and the height of a thrown object. A
// direction's angle pair (ax, ay) turns by ay about the vertical y axis and tilts by ax; its
// forward vector is F(ax, ay) = (sin ay cos ax, -sin ax, -cos ay cos ax), the viewing direction
// of a camera with those angles.
#pragma once
#include <cstdint>

struct zt_tvek;

// Rz(az) Ry(ay) Rx(ax) (x, y, z): x rotation first, then y, then z.
void zt_eng3d_rotatepoint3d(int32_t ax, int32_t ay, int32_t az, float* ox, float* oy, float* oz, float x, float y,
                            float z);
// A vector of length exactly 0 is left as it is.
void zt_eng3d_normalizevector(float* x, float* y, float* z);
// The angle pair of the direction from point 1 to point 2, not wrapped: ay = argument(dx, dz) +
// 2048; a horizontal direction has ax 0, looking up gives a negative ax, exactly up +2048 and
// exactly down -2048.
void zt_eng3d_vectortoangle(int32_t* ax, int32_t* ay, float x1, float y1, float z1, float x2, float y2, float z2);
// F(ax, ay).
void zt_eng3d_getangletovector(int32_t ax, int32_t ay, float* x, float* y, float* z);
// For an object turned by ay about the vertical, the tilts ax and az that align its up axis with
// the normal n; an upward normal gives 4096 and 4096.
void zt_eng3d_normaltoangle(int32_t* ax, int32_t ay, int32_t* az, float nx, float ny, float nz);
// Coefficients of the cubic spline through n >= 2 values at unit spacing with zero slope at both
// ends: on the segment from key i - 1 to key i the curve is
// values[i] + t (A[i] + t (B[i] + t C[i])), t from -1 to 0. A, B, C hold n floats each.
void zt_eng3d_getsplinecoef(int32_t n, const float* values, float* A, float* B, float* C);
// Samples the spline through n keys (ascending output positions, values) into out[0..count - 1]:
// the first value before the first key, the last value from the last key on. Nothing is written
// outside out.
void zt_eng3d_getspline(int32_t n, const int32_t* keys, const float* values, int32_t count, float* out);
// start + T (gravity T - speed) for the clock T = *t before the call; the clock then advances by
// step.
float zt_eng3d_getgravity(int32_t* t, int32_t step, float start, float speed, float gravity);

int zt_eng3dvector_ginstall(zt_tvek* vekclass);
