// Position and rotation keys of animated objects and cameras: seven floats, a position and either
// a rotation quaternion (x, y, z, w; w the scalar part; (sin(t/2), 0, 0, cos(t/2)) is Rx(t)) or
// three Euler angles in angle units stored as floats (an angle key, w unused). The scene
// animation interpolates these keys and turns them into object matrices.
#pragma once
#include <cstdint>

struct zt_tvek;
struct zt_teng3dmatrix;

struct zt_teng3dquatern
{
    float x;
    float y;
    float z;
    float rx;
    float ry;
    float rz;
    float rw;
};

// A zero-filled key from the engine allocator, null when memory runs out.
zt_teng3dquatern* zt_eng3d_quaternnew();
void zt_eng3d_quaternfree(zt_teng3dquatern* key);
void zt_eng3d_quaternsetpos(zt_teng3dquatern* key, float x, float y, float z);
void zt_eng3d_quaterngetang(const zt_teng3dquatern* key, float* x, float* y, float* z, float* w);
void zt_eng3d_quaternsetang(zt_teng3dquatern* key, float x, float y, float z, float w);
// destination rotation = a (x) b, the Hamilton product, whose matrix is (matrix of b) x (matrix
// of a); the destination's position is left as it was. The destination may be a or b.
zt_teng3dquatern* zt_eng3d_mulquatern(zt_teng3dquatern* a, const zt_teng3dquatern* b, zt_teng3dquatern* destination);
// All seven fields a + t (b - a): no normalisation, no spherical path, t not clamped.
void zt_eng3d_interpolquatern(const zt_teng3dquatern* a, const zt_teng3dquatern* b, zt_teng3dquatern* destination,
                              float t);
// Angle keys: the position linearly, the three angles the shortest way round. The sources' angle
// fields are rewritten prepared (0..16383), so interpolating the same keys again gives the same.
void zt_eng3d_interpolquaternposang(zt_teng3dquatern* a, zt_teng3dquatern* b, zt_teng3dquatern* destination, float t);
// The rotation matrix of the key, not normalised.
const zt_teng3dquatern* zt_eng3d_quaterntomatrix(const zt_teng3dquatern* key, zt_teng3dmatrix* matrix);
// The key's rotation fields from a rotation matrix. This gives the key of the transposed
// (inverse) rotation: the two conversions are not each other's inverse.
void zt_eng3d_matrixtoquatern(const zt_teng3dmatrix* matrix, zt_teng3dquatern* key);
// The rotation Rz(az) Ry(ay) Rx(ax), the one zt_eng3d_rotatepoint3d applies.
zt_teng3dquatern* zt_eng3d_angletoquatern(zt_teng3dquatern* key, int32_t ax, int32_t ay, int32_t az);
// Both angles to 0..8191, then 8192 added to the smaller when they lie more than half a turn
// apart, so that interpolating between them goes the short way.
void zt_eng3d_prepinterpolang(int32_t* a, int32_t* b);

int zt_eng3dquatern_ginstall(zt_tvek* vekclass);
