// 3x3 float matrices: rotations, cameras and object orientations of the whole engine. Cell
// r * 3 + c holds row r, column c; a point is transformed as a column vector, out = M v. The
// elementary rotations by an angle a (c, s its table cosine and sine), row by row:
//   Rx(a) = 1 0 0 / 0 c s / 0 -s c;  Ry(a) = c 0 -s / 0 1 0 / s 0 c;  Rz(a) = c s 0 / -s c 0 / 0 0 1.
// Every rotation of the engine follows these signs. This module also projects points with the
// pipeline's projection scale and turns a screen position back into the world.
#pragma once
#include <cstdint>

struct zt_tvek;

struct zt_teng3dmatrix
{
    float m[9];
};

// Row r of m times (x, y, z), summed (first + second) + third in single precision: the one
// evaluation order of every 3x3 transform of the engine.
inline float zt_eng3d_matrixrow(const zt_teng3dmatrix& m, int r, float x, float y, float z)
{
    return (m.m[3 * r] * x + m.m[3 * r + 1] * y) + m.m[3 * r + 2] * z;
}

// 1 / (max(depth, 1) * scale): screen pixels per view-space unit at that depth. Points nearer
// than depth 1, and behind the viewer, are projected as if at depth 1.
inline float zt_eng3d_projectionfactor(float depth, float scale)
{
    return 1.0f / ((depth < 1.0f ? 1.0f : depth) * scale);
}

// The elementary rotations by an angle.
zt_teng3dmatrix zt_eng3d_rotationx(int32_t angle);
zt_teng3dmatrix zt_eng3d_rotationy(int32_t angle);
zt_teng3dmatrix zt_eng3d_rotationz(int32_t angle);

// A zero-filled matrix from the engine allocator, null when memory runs out.
zt_teng3dmatrix* zt_eng3d_newmatrix();
void zt_eng3d_freematrix(zt_teng3dmatrix* matrix);
zt_teng3dmatrix* zt_eng3d_matrixsetidentity(zt_teng3dmatrix* matrix);
// 0.0 and nothing for a null matrix or an index above 8.
float zt_eng3d_matrixgetcell(const zt_teng3dmatrix* matrix, uint32_t index);
void zt_eng3d_matrixsetcell(zt_teng3dmatrix* matrix, uint32_t index, float value);
void zt_eng3d_matrixcopy(const zt_teng3dmatrix* source, zt_teng3dmatrix* destination);
// destination = b x a (a acts first on a point); the destination may be a or b. Nothing when any
// of the three is null.
zt_teng3dmatrix* zt_eng3d_mulmatrix(zt_teng3dmatrix* a, const zt_teng3dmatrix* b, zt_teng3dmatrix* destination);
// destination = source x Rx(angle) (Ry, Rz): the rotation acts on a point before the source.
void zt_eng3d_rotatexmatrix(const zt_teng3dmatrix* source, zt_teng3dmatrix* destination, int32_t angle);
void zt_eng3d_rotateymatrix(const zt_teng3dmatrix* source, zt_teng3dmatrix* destination, int32_t angle);
void zt_eng3d_rotatezmatrix(const zt_teng3dmatrix* source, zt_teng3dmatrix* destination, int32_t angle);
// Euler orders: yzx gives Ry(ay) Rz(az) Rx(ax), zxy gives Ry(ay) Rx(ax) Rz(az), xzy gives
// Rx(ax) Rz(az) Ry(4096 - ay), a half turn about y built in.
zt_teng3dmatrix* zt_eng3d_angletomatrixxzy(zt_teng3dmatrix* matrix, int32_t ax, int32_t ay, int32_t az);
zt_teng3dmatrix* zt_eng3d_angletomatrixyzx(zt_teng3dmatrix* matrix, int32_t ax, int32_t ay, int32_t az);
zt_teng3dmatrix* zt_eng3d_angletomatrixzxy(zt_teng3dmatrix* matrix, int32_t ax, int32_t ay, int32_t az);
// The angles back, within table precision, for angles within 90 degrees; 0, 0, 0 for null.
void zt_eng3d_matrixtoanglexzy(const zt_teng3dmatrix* matrix, int32_t* ax, int32_t* ay, int32_t* az);
void zt_eng3d_matrixtoangleyzx(const zt_teng3dmatrix* matrix, int32_t* ax, int32_t* ay, int32_t* az);
void zt_eng3d_matrixtoanglezxy(const zt_teng3dmatrix* matrix, int32_t* ax, int32_t* ay, int32_t* az);
void zt_eng3d_transform3d(const zt_teng3dmatrix* matrix, float* ox, float* oy, float* oz, float x, float y, float z);
// Rotates and projects: depth is the rotated z, w = max(z, 1) x the projection scale, and sx, sy
// the rotated x and y divided by w (offsets from the projection centre).
void zt_eng3d_transform2d(const zt_teng3dmatrix* matrix, float* sx, float* sy, float* depth, float* w, float x, float y,
                          float z);
// In place; a singular matrix becomes the identity.
void zt_eng3d_invertmatrix(zt_teng3dmatrix* matrix);
// The inverse of m into inverse; 0 (inverse untouched) when m is singular: its determinant, or
// the determinant's ratio to the sum of the magnitudes of its six products, is exactly 0.
int zt_eng3d_matrixinverse(const zt_teng3dmatrix& m, zt_teng3dmatrix* inverse);
// The screen position (sx, sy) at view depth, seen by a camera at (cx, cy, cz) with the angles
// ax, ay, az, back into the world position, in place.
void zt_eng3d_invertcamera2d(int32_t ax, int32_t ay, int32_t az, float* sx, float* sy, float* depth, float cx, float cy,
                             float cz);

int zt_eng3dmatrix_ginstall(zt_tvek* vekclass);
