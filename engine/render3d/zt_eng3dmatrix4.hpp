// 4x4 float matrices joining a 3x3 rotation and a translation, reached from scripts. Cell r * 4 + c
// holds row r, column c; cells 0-2, 4-6 and 8-10 hold the 3x3 rotation with the conventions of
// zt_eng3dmatrix, cells 12-14 the translation (the bottom row), cells 3, 7 and 11 are 0 and cell
// 15 is 1. A point is transformed as out r = m[r][0] x + m[r][1] y + m[r][2] z + cell(12 + r).
#pragma once
#include <cstdint>

struct zt_tvek;
struct zt_teng3dmatrix;
struct zt_teng3dquatern;

struct zt_teng3dmatrix4
{
    float m[16];
};

zt_teng3dmatrix4* zt_eng3d_matrix4setidentity(zt_teng3dmatrix4* matrix);
// destination = source x R4, R4 holding Rx(angle) (Ry, Rz) in its rotation cells.
void zt_eng3d_rotatexmatrix4(const zt_teng3dmatrix4* source, zt_teng3dmatrix4* destination, int32_t angle);
void zt_eng3d_rotateymatrix4(const zt_teng3dmatrix4* source, zt_teng3dmatrix4* destination, int32_t angle);
void zt_eng3d_rotatezmatrix4(const zt_teng3dmatrix4* source, zt_teng3dmatrix4* destination, int32_t angle);
// destination = source x T: for a source in the form above, its translation plus (tx, ty, tz).
void zt_eng3d_translatematrix4(const zt_teng3dmatrix4* source, zt_teng3dmatrix4* destination, float tx, float ty,
                               float tz);
// The Euler matrices of zt_eng3dmatrix in the rotation cells, no translation.
zt_teng3dmatrix4* zt_eng3d_angletomatrix4xzy(zt_teng3dmatrix4* matrix, int32_t ax, int32_t ay, int32_t az);
zt_teng3dmatrix4* zt_eng3d_angletomatrix4yzx(zt_teng3dmatrix4* matrix, int32_t ax, int32_t ay, int32_t az);
zt_teng3dmatrix4* zt_eng3d_angletomatrix4zxy(zt_teng3dmatrix4* matrix, int32_t ax, int32_t ay, int32_t az);
void zt_eng3d_matrix4toanglexzy(const zt_teng3dmatrix4* matrix, int32_t* ax, int32_t* ay, int32_t* az);
void zt_eng3d_matrix4toangleyzx(const zt_teng3dmatrix4* matrix, int32_t* ax, int32_t* ay, int32_t* az);
void zt_eng3d_matrix4toanglezxy(const zt_teng3dmatrix4* matrix, int32_t* ax, int32_t* ay, int32_t* az);
void zt_eng3d_setmatrix4scale(zt_teng3dmatrix4* matrix, float sx, float sy, float sz);
// destination = b x a, the full 4x4 product; the destination may be a or b. Nothing when any of
// the three is null.
zt_teng3dmatrix4* zt_eng3d_mulmatrix4(zt_teng3dmatrix4* a, const zt_teng3dmatrix4* b, zt_teng3dmatrix4* destination);
zt_teng3dmatrix4* zt_eng3d_transposmatrix4(zt_teng3dmatrix4* matrix);
// Affine inverse in place; a singular rotation becomes the identity and keeps its translation.
void zt_eng3d_invertmatrix4(zt_teng3dmatrix4* matrix);
// Rotation cells from the key's rotation, translation from its position, cell 15 one; cells 3, 7
// and 11 are left as they were.
const zt_teng3dquatern* zt_eng3d_quaterntomatrix4(const zt_teng3dquatern* key, zt_teng3dmatrix4* matrix);
void zt_eng3d_matrix4toquatern(const zt_teng3dmatrix4* matrix, zt_teng3dquatern* key);
void zt_eng3d_matrix4tomatrix(const zt_teng3dmatrix4* matrix4, float* x, float* y, float* z, zt_teng3dmatrix* matrix3);
void zt_eng3d_matrixtomatrix4(const zt_teng3dmatrix* matrix3, zt_teng3dmatrix4* matrix4, float x, float y, float z);

int zt_eng3dmatrix4_ginstall(zt_tvek* vekclass);
